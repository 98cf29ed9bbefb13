/*
 * Draws a map whose rows name their vertices by number instead of holding coordinates. The vertex
 * table is loaded into a map first, since every drawn row looks its points up there. The rows are
 * then taken in sheet order, and a group row switches the folder that the following shapes go
 * into. Two pieces of state run through the pass: the name of the open group, which decides
 * whether a folder must be closed, and a flag telling whether anything was drawn.
 */
#include "kml/ge_polymap.h"

#include <cctype>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"

// Adds to the caller's map without clearing it. When a number occurs twice in the table, the later
// row replaces the earlier one.
bool Ge_Load_Poly_Map_Vertices(const std::string& file_name, std::map<std::int32_t, xy_type>& vertices) {
  TSuperGrid table(Generic_Personality);
  if (!table.XML_Load(file_name)) {
    Zardoz_Error("The vertex table \"" + file_name + "\" of the polygon map could not be read.");
    return false;
  }
  for (std::int32_t row = table.FixedRows(); row < table.RowCount(); ++row) {
    const std::string number = Trim_Text(table.Cells(2, row));
    if (number.empty()) continue;
    double x = 0, y = 0;
    // A vertex without a readable position would stand at 0, 0.
    if (!Text_To_Real_Mixed_Local(table.Cells(3, row), x) || !Text_To_Real_Mixed_Local(table.Cells(4, row), y))
      continue;
    // Unreadable numbers all land on key -1, which is erased after the loop. That keeps -1 free to
    // mean "no such vertex" in row_vertices.
    vertices[Text_To_Integer_Def(number, -1)] = {x, y};
  }
  vertices.erase(-1);
  if (!vertices.empty()) return true;
  Zardoz_Error("The vertex table \"" + file_name + "\" of the polygon map holds no vertex.");
  return false;
}

TGE_PolyMap::TGE_PolyMap(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                         const TGePolyMapOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

bool TGE_PolyMap::Process() {
  if (!Ge_Load_Poly_Map_Vertices(o.Vertex_Table_Name, vertex)) {
    Abort();
    return false;
  }
  DefCol(Data_Type, o.Data_Type_Column, true);
  DefCol(Title, o.Title_Column, false);
  // Optional columns are bound only when chosen. Process_Row repeats the tests for the order and
  // second colour columns before it reads those fields, so the two places must agree.
  if (o.Label_Size_Column > 0) DefCol(Label_Size, o.Label_Size_Column, Linear_Meters, false, false);
  if (o.Order_Column > 0) DefCol(Order, o.Order_Column, false);
  if (o.C1_Column > 0)
    DefCol(Fill_Color, o.C1_Column, false);
  else
    DefConst(Fill_Color, static_cast<std::int32_t>(clWhite));
  if (o.C2_Column > 0) DefCol(Line_Color, o.C2_Column, false);
  if (Aborting) return false;
  previous_group_name = "undefined";
  // Runs the row pass, which hands the rows to Process_Row; the checks after it depend on what
  // those rows did.
  if (!TDataGator::Process()) return false;
  // Group rows do not set the flag, so a sheet of nothing but groups ends here too.
  if (!drawn) {
    Zardoz_Error("No row of the polygon map drew a polygon, polyline or text.");
    Abort();
    return false;
  }
  Finalize();
  return true;
}

// Reads the cells directly because the number of vertices differs from row to row. Cells 4, 9, 2,
// empty, 7 give three points; the 7 after the gap is not read.
bool TGE_PolyMap::row_vertices(TKmlPoints& points) {
  for (std::int32_t column = o.Vertex_1_Column; column > 0 && column < GatorGrid.ColCount(); ++column) {
    const std::string cell = Trim_Text(GatorGrid.Cells(column, GatorRow));
    if (cell.empty()) break;
    // An unreadable cell becomes -1, a key the loader removed, so it fails here just like an
    // unknown number.
    const auto found = vertex.find(Text_To_Integer_Def(cell, -1));
    if (found == vertex.end()) {
      Field_Error("vertex", cell, GatorRow);
      return false;
    }
    points.push_back({found->second.x, found->second.y, 0});
  }
  if (!points.empty()) return true;
  Field_Error("VERTEX_1", "", GatorRow);
  return false;
}

void TGE_PolyMap::Process_Row() {
  std::string kind = Trim_Text(Data_Type.Value);
  for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (kind == "G") {
    // The previous folder is closed before the next is opened, so groups lie side by side and not
    // inside each other. Shapes ahead of the first group row stay outside these folders.
    if (previous_group_name != "undefined") close_folder();
    start_folder(Title.Value);
    previous_group_name = Title.Value;
    return;
  }
  if (kind != "P" && kind != "L" && kind != "T") {
    Field_Error("DATA_TYPE", Data_Type.Value, GatorRow);
    return;
  }
  Zardoz_Show_Line("Plotting " + Title.Value + " ...");
  TKmlPoints points;
  if (!row_vertices(points)) return;
  const TColor color = static_cast<TColor>(Fill_Color.Value);
  if (kind == "P") {
    if (points.size() < 3) {
      Field_Error("polygon vertices", std::to_string(points.size()), GatorRow);
      return;
    }
    const std::int32_t order = o.Order_Column > 0 ? Order.Value : 1;
    // Without a second colour column the outline takes the fill colour.
    const TColor line_color = o.C2_Column > 0 ? static_cast<TColor>(Line_Color.Value) : color;
    polygon(Title.Value, points, true, line_color, 100, o.Line_Width, true, color, o.Fill_Opacity,
            Kml_Clamp_To_Ground, false, true, "", order);
  } else if (kind == "L") {
    if (points.size() < 2) {
      Field_Error("polyline vertices", std::to_string(points.size()), GatorRow);
      return;
    }
    polyline(Title.Value, points, true, color, 100, o.Line_Width, false, color, 100, Kml_Clamp_To_Ground, false, true);
  } else {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(Label_Size.Value > 0)) {
      Field_Error("LABEL_SIZE", "", GatorRow);
      return;
    }
    // The centre is the plain mean of the vertices: (0, 0), (4, 0) and (4, 2) give about (2.67,
    // 0.67). row_vertices has already refused an empty list, so the division is never by zero.
    double x = 0, y = 0;
    for (const xyz_type& p : points) x += p.X, y += p.Y;
    x /= static_cast<double>(points.size());
    y /= static_cast<double>(points.size());
    string_to_ground_overlay(x, y, Title.Value, 0, color, 100, false, Label_Size.Value, 1, Kml_Clamp_To_Ground, 0);
  }
  drawn = true;
}

void TGE_PolyMap::Finalize() {
  // The last group's folder is closed before the document's own.
  if (previous_group_name != "undefined") close_folder();
  // Reset so that a second call would not close the same folder again.
  previous_group_name = "undefined";
  kml_writer_object::Finalize();
}
