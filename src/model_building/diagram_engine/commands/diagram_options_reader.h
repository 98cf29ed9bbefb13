#pragma once

#include <functional>
#include <string>

#include "model_building/diagram_engine/diagram_options.h"

// The diagram options as the program variables give them now; each
// command that builds a section, profile, fence, plan or model diagram
// reads them once, when it makes its engine.
TDiagram_Options Read_Diagram_Options();
// With the options only sections and profiles use: the page range and
// index map, the snip window and the fills of their slices.
TDiagram_Options Read_Section_Diagram_Options();
// The title, elevation bars and axes of section and profile pages.
TPerimeter_Annotation_Options Read_Perimeter_Annotation_Options();
// A grid's surface line along a traverse from its section (SURFACE_PROFILE
// for the ground line of sections, GRID_PROFILE for the grid profile).
TSurface_Profile_Options Read_Surface_Line_Options(const std::string& section);

// The question an engine's Go_On_Without_Unit asks about a unit whose grid
// is missing: the window's warning box, whose Cancel ends the run. A script
// has no one to answer: empty, so the engine reports the warning and leaves
// the unit out.
std::function<bool(const std::string& warning)> Missing_Unit_Grid_Question();
