#pragma once

#include <string>

// Whether a column title names a coordinate axis ('X', 'Y' or 'Z'):
// "Easting", "X", "Northing (m)", "Elev", "Latitude". The first word of the
// title decides, in any case; a title that names nothing names no axis.
bool Title_Names_Axis(const std::string& title, char axis);
