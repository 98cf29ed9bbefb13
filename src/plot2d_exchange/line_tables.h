#pragma once

#include <string>
#include <vector>

#include "database/misc_table.h"

class TSCBase;
class TDbConnection;

// Selected lines of a 2D plot written into the project's lookup tables: XY
// polylines (mttXy), line pairs (mttXyPair), faults (mttFaults), profiles
// (mttProfile) and polygons (mttPolygon).

// The table's default name ("XY Polyline", "Lines", "Faults", "Profile",
// "XY Polygon") and the kind word the name dialog shows ("Polyline", "Line",
// "Fault", "Profile", "Polygon"); empty for other kinds.
std::string Line_Table_Default_Name(TMTableType kind);
std::string Line_Table_Kind_Word(TMTableType kind);

// The default name, or when a table of that name exists (ignoring case) the
// first of the name followed by 1, 2, 3, ... that does not.
std::string Proposed_Line_Table_Name(TMTableType kind, const std::vector<std::string>& existing);

// The rows of the lines in table order, each as the values of its fields:
// X, Y per vertex (polyline, polygon); X1, Y1, X2, Y2 per segment (line
// pairs, faults; a filled polygon adds its closing segment); X1, Y1, X2, Y2,
// Swath from each line's first two vertices (profile). SortOrder is not part
// of a row: Write_Line_Table numbers them from 1.
std::vector<std::vector<double>> Line_Table_Rows(TMTableType kind, const std::vector<const TSCBase*>& lines,
                                                 double swath);

// Writes the rows into the named table of the kind on the connection,
// creating it when it does not exist and emptying it first when replace is
// set. A profile table takes a row for every line too. Returns the number of rows written.
int Write_Line_Table(TDbConnection& connection, TMTableType kind, const std::string& name, bool replace,
                     const std::vector<std::vector<double>>& rows);
