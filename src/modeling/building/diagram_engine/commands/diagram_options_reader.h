#pragma once

#include "modeling/building/diagram_engine/diagram_options.h"

// The diagram options as the program variables give them now; each
// command that builds a section, profile, fence, plan or model diagram
// reads them once, when it makes its engine.
TDiagram_Options Read_Diagram_Options();
// With the options only sections and profiles use: the page range and
// index map, the snip window and the fills of their slices.
TDiagram_Options Read_Section_Diagram_Options();
