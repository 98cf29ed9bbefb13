#pragma once

// What the scene-building datasheet tools' script tests share: a datasheet
// of typed columns written for the program to read, and the written scene
// read back element by element.

#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Scenaro3D/scene_document.h"
#include "tool_batch_fixture.h"

namespace tool_test {

struct Sheet_Column {
  std::string title;
  std::int32_t type;
  TOV_Units unit;
};

// The column kinds of the tests' sheets.
namespace sheet_columns {
inline const Sheet_Column text{"Name", ctText, Units_Undefined};
inline const Sheet_Column colour{"Color", ctColor, Units_Undefined};
inline const Sheet_Column x{"X", ctXY, XY_LCS_Meters};
inline const Sheet_Column y{"Y", ctXY, XY_LCS_Meters};
inline const Sheet_Column z{"Z", ctZValue, Linear_Meters};
inline const Sheet_Column file{"File", ctFile, Units_Undefined};
// Angles and other plain numbers.
inline const Sheet_Column angle{"Angle", ctText, Units_Undefined};
}  // namespace sheet_columns

// Columns 2, 3, ... of a new datasheet file with their types and units,
// and the rows' texts in them.
inline void Write_Typed_Sheet(const std::filesystem::path& file, const std::vector<Sheet_Column>& columns,
                              const std::vector<std::vector<std::string>>& rows) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(static_cast<std::int32_t>(columns.size()) + 3, static_cast<std::int32_t>(rows.size()) + 4);
  for (std::size_t c = 0; c < columns.size(); ++c)
    sheet.Define_Column(static_cast<std::int32_t>(c) + 2, columns[c].title, columns[c].type, columns[c].unit);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                      rows[r][c]);
  sheet.XML_Save(file.string(), false);
}

// The script lines that set each key of a section to a column (2, 3, ...
// in the order given).
inline std::string Column_Lines(const std::string& section, const std::vector<std::string>& keys) {
  std::string lines;
  for (std::size_t k = 0; k < keys.size(); ++k)
    lines += "DEFINE: " + section + " " + keys[k] + " " + std::to_string(k + 2) + "\r\n";
  return lines;
}

inline xyz_type Vertex_Of(pugi::xml_node vertex) {
  return {vertex.child("X").text().as_double(), vertex.child("Y").text().as_double(),
          vertex.child("Z").text().as_double()};
}

// The VERTEX_3D children of an element, in order.
inline std::vector<xyz_type> Vertices_Of(pugi::xml_node element) {
  std::vector<xyz_type> points;
  for (pugi::xml_node v : element.children("VERTEX_3D")) points.push_back(Vertex_Of(v));
  return points;
}

inline void Expect_Points(const std::vector<xyz_type>& actual, const std::vector<xyz_type>& expected,
                          double tolerance = 1e-6) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(actual[k].X, expected[k].X, tolerance) << "point " << k;
    EXPECT_NEAR(actual[k].Y, expected[k].Y, tolerance) << "point " << k;
    EXPECT_NEAR(actual[k].Z, expected[k].Z, tolerance) << "point " << k;
  }
}

inline std::vector<pugi::xml_node> Select(const pugi::xml_document& scene, const std::string& xpath) {
  std::vector<pugi::xml_node> nodes;
  for (const pugi::xpath_node& n : scene.select_nodes(xpath.c_str())) nodes.push_back(n.node());
  return nodes;
}

}  // namespace tool_test
