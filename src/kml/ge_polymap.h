#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/records.h"
#include "kml/kml_writer.h"

// Command 235: a grouped polygon map. The vertices are kept in a datasheet
// file of their own (vertex number, longitude, latitude in its columns 2, 3
// and 4); each row of the map names its kind, its title and the numbers of
// its vertices (from the first vertex column rightwards to the first empty
// cell):
//   G  a group: the rows after it go into a folder of the title;
//   P  a polygon through the vertices, filled in the row's colour (C1) and
//      outlined in its second colour (C2), drawn in the row's order;
//   L  a polyline through the vertices in the row's colour (C1);
//   T  the title as a text draped at the centre of the vertices, of the
//      row's label size (metres) in its colour (C1).
struct TGePolyMapOptions {
  std::string Vertex_Table_Name;
  std::int32_t Data_Type_Column = 0, Title_Column = 0, Label_Size_Column = 0, Order_Column = 0;
  std::int32_t C1_Column = 0, C2_Column = 0, Vertex_1_Column = 0;
  std::int32_t Fill_Opacity = 100;
  double Line_Width = 1;
};

// The vertices of a vertex table by number; false (after its message) when
// the file cannot be read or holds no vertex.
bool Ge_Load_Poly_Map_Vertices(const std::string& file_name, std::map<std::int32_t, xy_type>& vertices);

class TGE_PolyMap : public kml_writer_object {
 public:
  TGE_PolyMap(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
              const TGePolyMapOptions& options);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

 private:
  TGePolyMapOptions o;
  std::map<std::int32_t, xy_type> vertex;
  std::string previous_group_name = "undefined";
  TGatorString Data_Type, Title;
  TGatorReal Label_Size;
  TGatorInteger Order, Fill_Color, Line_Color;
  bool drawn = false;
  // The row's vertices in order; false (after a row error) when a number is
  // not in the vertex table or there is none.
  bool row_vertices(TKmlPoints& points);
};
