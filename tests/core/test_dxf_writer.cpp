#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/dxf_writer.h"

namespace {

// The group codes of what the writer wrote, in order, with each entity's
// name in place of its code 0.
std::string Codes(const TDxfGroupWriter& writer) {
  std::istringstream in(writer.Bytes());
  std::string code, value, out;
  while (std::getline(in, code) && std::getline(in, value)) {
    code = code.substr(code.find_first_not_of(' '));
    code.pop_back();  // the CR of the line end
    value.pop_back();
    if (!out.empty()) out += ' ';
    out += code == "0" ? value : code;
  }
  return out;
}

}  // namespace

// Each export keeps the group order its files have always had, so that one
// writer serves the 2D plot, scene and grid mesh exports with their files
// unchanged; the optional groups appear only when given.
TEST(dxf_writer, polyline_vertex_and_face_groups_keep_each_exports_order) {
  struct Case {
    const char* name;
    TDxfPolyline polyline;
    TDxfPolylineOrder order;
    const char* codes;
  };
  const Case cases[] = {
      {"plot polyline", {"L", 3, 128, 5.0, "DASHED", 0.5}, TDxfPolylineOrder::Plot,
       "POLYLINE 8 10 20 70 30 62 6 40 41 66"},
      {"plot polyline without elevation", {"L", 3, 129, std::nullopt, "CONTINUOUS", 0.0}, TDxfPolylineOrder::Plot,
       "POLYLINE 8 10 20 70 62 6 40 41 66"},
      {"plot disc", {"L", 1, 1, std::nullopt, {}, 2.0}, TDxfPolylineOrder::Plot_Colour_First,
       "POLYLINE 8 62 10 20 70 40 41 66"},
      {"scene polyline", {"L", 7, 8, 0.0, {}, 1.5}, TDxfPolylineOrder::Scene, "POLYLINE 8 62 66 10 20 30 70 40 41"},
      {"grid mesh", {"L", 7, 16, 0.0, {}, std::nullopt, 4, 5}, TDxfPolylineOrder::Scene,
       "POLYLINE 8 62 66 10 20 30 70 71 72"},
  };
  for (const Case& c : cases) {
    TDxfGroupWriter writer;
    writer.Polyline(c.polyline, c.order);
    EXPECT_EQ(Codes(writer), c.codes) << c.name;
  }

  TDxfGroupWriter writer(TDxfFileForm{true, TDxfRealForm::Fixed15});
  writer.Vertex({"L", std::nullopt, 1, 2});
  writer.Vertex({"L", 7, 1, 2, 3.0, 32});
  writer.Sequence_End();
  const xyz_type corners[4] = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {1, 1, 3}};
  writer.Face("L", 7, corners);
  writer.Face("L", 7, corners, 8);
  EXPECT_EQ(Codes(writer),
            "VERTEX 8 10 20 VERTEX 8 62 10 20 30 70 SEQEND "
            "3DFACE 8 62 10 20 30 11 21 31 12 22 32 13 23 33 3DFACE 8 62 10 20 30 11 21 31 12 22 32 13 23 33 70");
  // The values stand under their codes: the third corner's Z, the flags.
  EXPECT_NE(writer.Bytes().find(" 32\r\n3.000000000000000\r\n"), std::string::npos);
  EXPECT_NE(writer.Bytes().find(" 70\r\n32\r\n"), std::string::npos);
}

// The 2D plot colour takes the palette's own colours and greys first and
// otherwise the hue and saturation rule the scenes use for every colour.
TEST(dxf_writer, plot_colours_fall_back_on_the_scene_rule) {
  EXPECT_EQ(Dxf_Color_Index(0x0000FF), 1);   // palette red
  EXPECT_EQ(Dxf_Colour_Number(0x0000FF), 10);
  EXPECT_EQ(Dxf_Color_Index(0x8C8C8C), 253);  // a grey by level
  EXPECT_EQ(Dxf_Colour_Number(0x8C8C8C), 7);
  for (const TColor colour : {0x1020F0, 0x30A040, 0xC08020, 0x7F7FFE, 0x404050})
    EXPECT_EQ(Dxf_Color_Index(colour), Dxf_Colour_Number(colour)) << std::hex << colour;
}
