#pragma once

#include "modeling/building/diagram_engine/diagram_options.h"

// The diagram options as the program variables give them now; each
// command that builds a section, profile, fence, plan or model diagram
// reads them once, when it makes its engine.
TDiagram_Options Read_Diagram_Options();
