#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/records.h"

class TCustomMiscTable;

// The vertices of a section or profile traverse in click order, as the
// location frames edit them before they are stored in the Section table.
class ov_point_object : public std::vector<xy_type> {
 public:
  // With snap the point moves to the nearest enabled collar first. A point
  // equal to the last one (within 1e-7 in x and y) is refused.
  bool add_point(double x, double y, bool snap);
  // The stored traverse, each vertex through add_point.
  void load_from_section_table(bool snap);
};

// The vertices with every repeat of the vertex before it (within 1e-7 in x
// and y, as add_point refuses them) left out: a stretch of no length adds no
// distance and has no direction to offset a band from.
std::vector<xy_type> Distinct_Traverse_Vertices(const std::vector<xy_type>& traverse);

// Clips every segment, in order, to the rectangle; a cut segment moves both
// of its vertices (the next segment starts from the moved one). True when
// anything was cut.
bool Truncate_Traverse(std::vector<xy_type>& points, const Rectangle_Type& area);

// Stores the traverse in the Section table: refuses fewer than two vertices
// ("Less than 2 points selected."), pulls vertices outside the project area
// onto its border (with a warning when warn_user), then replaces the rows.
bool Save_Traverse(ov_point_object& points, bool warn_user);

// The vertices as an XY points table named "Temp Section", for saving
// under a name of the user's; none when the table cannot be prepared.
std::unique_ptr<TCustomMiscTable> Vertices_To_Table(const ov_point_object& points);
// Replaces the Section rows by the X, Y rows of the table.
void Load_Vertices_From_Table(TCustomMiscTable& table);
