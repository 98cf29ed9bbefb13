#pragma once

#include <string>

class S2D_Object;
class TDbQuery;

// Draws a grid of class codes (the G values of a lithology or stratigraphy
// type table) as filled class regions, either as square cells centred on
// the nodes or as bevelled regions whose boundaries cut the cells through
// the edge midpoints (section DISCRETE_MAP). The type table stays the
// caller's. False when the grid cannot be loaded or the user cancels; the
// regions drawn before a cancel stay in the document.
bool Create_Discrete_Lith_Map(const std::string& grid_file, TDbQuery& classes, S2D_Object& S2D);
