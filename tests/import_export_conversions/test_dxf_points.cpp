// DXF vertices as XYZ points: the writing rule (repeats, decimation, points
// added along segments) on small hand-written drawings, drawings written by
// ezdxf in R12 and R2000 form giving the same points, damaged files refused,
// and both commands run by the built program from scripts, their sheet and
// text file read back by value.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/zardoz_fixture.h"
#include "datasheet/super_grid.h"
#include "import_export/conversions/dxf_points.h"
#include "platform/mem_ini_file.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// A DXF file of an ENTITIES section holding the given groups ("code",
// "value", ...).
std::string entities(const std::vector<std::string>& groups) {
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (const std::string& g : groups) text += g + "\n";
  return text + "0\nENDSEC\n0\nEOF\n";
}

std::vector<std::string> line(double x1, double y1, double z1, double x2, double y2, double z2) {
  auto n = [](double v) { return std::to_string(v); };
  return {"0", "LINE", "8", "0", "10", n(x1), "20", n(y1), "30", n(z1), "11", n(x2), "21", n(y2), "31", n(z2)};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DxfPointsTest : public ov_test::ZardozTest {
 protected:
  fs::path folder = environment.root();

  // The points extracted as "x y z" lines, through the text output.
  std::vector<std::string> points(const std::string& dxf, TDxfPointOptions options = {},
                                  TDxfPointCounts* counts = nullptr) {
    ov_test::write_file(folder / "in.dxf", dxf);
    options.Input_File = (folder / "in.dxf").string();
    options.Text_Output = true;
    options.Text_File = (folder / "out.txt").string();
    options.Delimiter = ' ';
    fs::remove(options.Text_File);
    if (!Extract_DXF_Points(nullptr, options, counts)) return {"failed"};
    std::vector<std::string> lines;
    std::istringstream text(ov_test::read_file(options.Text_File));
    for (std::string l; std::getline(text, l);) lines.push_back(l);
    return lines;
  }
};

TEST_F(DxfPointsTest, points_along_segments_repeats_and_decimation) {
  TDxfPointOptions spaced;
  spaced.Spacing = 1;
  // The end of a line is written once, after the points added before it.
  EXPECT_EQ(points(entities(line(0, 0, 2, 3, 0, 2)), spaced),
            (std::vector<std::string>{"0.0 0.0 2.0", "1.0 0.0 2.0", "2.0 0.0 2.0", "3.0 0.0 2.0"}));
  // Spacing is measured along the line in three dimensions.
  EXPECT_EQ(points(entities(line(0, 0, 0, 0, 3, 4)), spaced)[1], "0.0 0.6 0.8");
  // A spacing as long as the line adds nothing; no spacing neither.
  spaced.Spacing = 5;
  EXPECT_EQ(points(entities(line(0, 0, 0, 3, 4, 0)), spaced).size(), 2u);
  EXPECT_EQ(points(entities(line(0, 0, 0, 3, 4, 0))).size(), 2u);

  // Ten points, the third and fourth at one place: 1, 4, 7, 10 of the nine
  // that remain are kept.
  std::vector<std::string> groups;
  for (int k = 1; k <= 10; ++k) {
    const std::string x = std::to_string(k == 4 ? 3 : k);
    groups = groups + std::vector<std::string>{"0", "POINT", "10", x, "20", "7.5", "30", std::to_string(k)};
  }
  TDxfPointOptions decimated;
  decimated.Decimation_Interval = 3;
  EXPECT_EQ(points(entities(groups), decimated),
            (std::vector<std::string>{"1.0 7.5 1.0", "5.0 7.5 5.0", "8.0 7.5 8.0"}));
  // No decimation interval keeps every point.
  decimated.Decimation_Interval = 0;
  EXPECT_EQ(points(entities(groups), decimated).size(), 9u);
}

TEST_F(DxfPointsTest, closed_outlines_get_points_on_every_side_and_their_first_corner_once) {
  const std::vector<std::string> square = {"0", "LWPOLYLINE", "8", "0", "90", "4", "70", "1", "38", "12.5",
                                           "10", "0",  "20", "0", "10", "2", "20", "0", "10", "2", "20", "2",
                                           "10", "0",  "20", "2"};
  TDxfPointOptions spaced;
  spaced.Spacing = 1;
  EXPECT_EQ(points(entities(square), spaced),
            (std::vector<std::string>{"0.0 0.0 12.5", "1.0 0.0 12.5", "2.0 0.0 12.5", "2.0 1.0 12.5", "2.0 2.0 12.5",
                                      "1.0 2.0 12.5", "0.0 2.0 12.5", "0.0 1.0 12.5"}));
  // The same outline as an old-style polyline: the same points.
  const std::vector<std::string> old_style = {
      "0",  "POLYLINE", "8",  "0", "66", "1", "10", "0", "20", "0", "30", "12.5", "70", "1",
      "0",  "VERTEX",   "10", "0", "20", "0", "0",  "VERTEX", "10", "2", "20", "0",
      "0",  "VERTEX",   "10", "2", "20", "2", "0",  "VERTEX", "10", "0", "20", "2", "0", "SEQEND"};
  EXPECT_EQ(points(entities(old_style), spaced), points(entities(square), spaced));
}

TEST_F(DxfPointsTest, old_style_polylines_take_z_by_their_kind_and_mesh_faces_give_no_points) {
  // An old-style polyline of the given flags at header elevation 4.5, its
  // vertices given as (x, y, z, vertex flags).
  const auto polyline = [](const std::string& flags, const std::vector<std::array<std::string, 4>>& vertices) {
    std::vector<std::string> groups = {"0", "POLYLINE", "66", "1", "10", "0", "20", "0", "30", "4.5", "70", flags};
    for (const auto& [x, y, z, vertex_flags] : vertices)
      groups = groups + std::vector<std::string>{"0", "VERTEX", "10", x, "20", y, "30", z, "70", vertex_flags};
    return groups + std::vector<std::string>{"0", "SEQEND"};
  };
  struct TCase {
    const char* what;
    std::vector<std::string> groups;
    std::vector<std::string> expected;
  };
  const TCase cases[] = {
      {"a 2D polyline lies at its elevation, whatever its vertices say",
       polyline("0", {{{"1", "2", "99", "0"}}, {{"3", "4", "0", "0"}}}),
       {"1.0 2.0 4.5", "3.0 4.0 4.5"}},
      {"a 3D polyline keeps each vertex's z",
       polyline("8", {{{"1", "2", "7.25", "32"}}, {{"3", "4", "-2", "32"}}}),
       {"1.0 2.0 7.25", "3.0 4.0 -2.0"}},
      {"a polyface mesh gives its vertices, not its face records",
       polyline("64", {{{"1", "2", "3", "192"}}, {{"5", "6", "7", "192"}}, {{"0", "0", "0", "128"}}}),
       {"1.0 2.0 3.0", "5.0 6.0 7.0"}},
      {"an entity after the vertices ends the polyline without SEQEND",
       std::vector<std::string>{"0", "POLYLINE", "66", "1", "30",    "1",  "70", "0",  "0", "VERTEX", "10",
                                "8", "20",       "9",  "0", "POINT", "10", "5",  "20", "5", "30",     "5"},
       {"8.0 9.0 1.0", "5.0 5.0 5.0"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(points(entities(c.groups)), c.expected) << c.what;
}

TEST_F(DxfPointsTest, other_entities_add_nothing_and_damaged_files_write_nothing) {
  const std::vector<std::string> others = {"0", "CIRCLE", "10", "5",  "20", "5", "40", "1",
                                           "0", "ARC",    "10", "1",  "20", "1", "40", "2", "50", "0", "51", "90",
                                           "0", "TEXT",   "10", "3",  "20", "3", "1",  "label",
                                           "0", "POINT",  "10", "9",  "20", "8"};
  TDxfPointCounts counts;
  EXPECT_EQ(points(entities(others), {}, &counts), (std::vector<std::string>{"9.0 8.0 0.0"}));
  EXPECT_EQ(counts.Skipped_Entities, 3);
  EXPECT_EQ(counts.Written, 1);
  // A point without a readable y is left out and counted.
  EXPECT_EQ(points(entities({"0", "POINT", "10", "1", "20", "north"}), {}, &counts).size(), 0u);
  EXPECT_EQ(counts.Unreadable, 1);
  // No ENTITIES section: no points, no message.
  face.boxes.clear();
  EXPECT_TRUE(points("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n").empty());
  EXPECT_TRUE(face.boxes.empty());

  // A group code that is no number, and a file cut off inside its entities.
  const std::string bad = entities(line(0, 0, 0, 1, 1, 1)) ;
  EXPECT_EQ(points("0\nSECTION\n2\nENTITIES\n0\nPOINT\nten\n1.0\n0\nENDSEC\n"),
            std::vector<std::string>{"failed"});
  EXPECT_FALSE(fs::exists(folder / "out.txt"));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_NE(face.boxes.back().lines.front().find("Invalid or missing DXF Group Code on line 7"), std::string::npos);
  EXPECT_EQ(points(bad.substr(0, bad.find("0\nENDSEC"))), std::vector<std::string>{"failed"});
  EXPECT_FALSE(fs::exists(folder / "out.txt"));

  // The sheet output grows the sheet and writes from the starting row.
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 3);
  ov_test::write_file(folder / "in.dxf", entities(line(1234.5, 2, 3.456, 10, 20, 30)));
  TDxfPointOptions into_sheet;
  into_sheet.Input_File = (folder / "in.dxf").string();
  into_sheet.First_Row = sheet.Grid_Row_Of(2);
  ASSERT_TRUE(Extract_DXF_Points(&sheet, into_sheet));
  EXPECT_EQ(sheet.Cells(2, sheet.Grid_Row_Of(2)), "1234.5");
  EXPECT_EQ(sheet.Cells(4, sheet.Grid_Row_Of(2)), "3.46");
  EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(3)), "20.0");
}

// The same drawing written by ezdxf in R12 (old-style polylines) and R2000
// (lightweight polylines), with a block reference and a text.
const char* const ezdxf_drawing = R"(import sys, ezdxf
doc = ezdxf.new(sys.argv[2])
block = doc.blocks.new(name='WELL')
block.add_circle((0, 0), 1)
msp = doc.modelspace()
msp.add_line((0, 0, 5), (10, 0, 5))
if sys.argv[2] == 'R12':
    msp.add_polyline2d([(20, 20), (30, 20), (30, 30)], close=True, dxfattribs={'elevation': (0, 0, 7)})
else:
    msp.add_lwpolyline([(20, 20), (30, 20), (30, 30)], close=True, dxfattribs={'elevation': 7})
msp.add_polyline3d([(100, 100, 1), (110, 100, 2)])
msp.add_point((-105.5, 39.25, 1650.75))
msp.add_text('Well 1', dxfattribs={'insert': (3, 3)})
msp.add_blockref('WELL', (50, 50))
doc.saveas(sys.argv[1])
)";

class DxfPointsBatchTest : public ov_test::ZardozTest {
 protected:
  fs::path project = environment.root() / "Site";
  void SetUp() override {
    ZardozTest::SetUp();
    fs::create_directories(project / "System");
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }
  void write_drawing(const fs::path& dxf, const char* version) {
    ov_test::write_file(project / "make.py", ezdxf_drawing);
    QProcess python;
    python.start("/usr/bin/python3", {QString::fromStdString((project / "make.py").string()),
                                      QString::fromStdString(dxf.string()), version});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  }
};

TEST_F(DxfPointsBatchTest, scripts_extract_r12_and_r2000_drawings_into_the_sheet_and_a_text_file) {
  write_drawing(project / "r12.dxf", "R12");
  write_drawing(project / "r2000.dxf", "R2000");
  ov_test::write_file(project / "points.ocl",
                      "DEFINE: DXF2XYZ INPUT_FILE r12.dxf\r\n"
                      "DEFINE: DXF2XYZ EXTRA_POINTS Yes\r\nDEFINE: DXF2XYZ LINE_DIST 4\r\n"
                      "DEFINE: GENERAL DATASHEET_OUTPUT Points.ovDat\r\n"
                      "EXECUTE: dxf_xyz_2_tv\r\n"
                      "DEFINE: DXF2XYZ_ASCII INPUT_FILE r2000.dxf\r\n"
                      "DEFINE: DXF2XYZ_ASCII ASCII_FILE points.txt\r\n"
                      "DEFINE: DXF2XYZ_ASCII DELIMITER 44\r\n"
                      "EXECUTE: dxf_xyz_2_ascii\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "points.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // What holds no points is counted in a warning of the script, once for
  // each drawing.
  const std::string skipped = "2 entities without points skipped (INSERT, TEXT).";
  const std::size_t first = run.errors.find(skipped);
  ASSERT_NE(first, std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(skipped, first + 1), std::string::npos) << run.errors;

  // Line 0..10 at z 5 with points 4 apart, the closed triangle at 7 with its
  // three sides (14.14 long: 3 added points), the 3D polyline (10.05 long in
  // space), the point;
  // the text and the block reference hold no points.
  const std::vector<std::string> expected = {
      "0.0,0.0,5.0",   "4.0,0.0,5.0",   "8.0,0.0,5.0",  "10.0,0.0,5.0",
      "20.0,20.0,7.0", "24.0,20.0,7.0", "28.0,20.0,7.0", "30.0,20.0,7.0", "30.0,24.0,7.0", "30.0,28.0,7.0",
      "30.0,30.0,7.0", "27.171573,27.171573,7.0", "24.343146,24.343146,7.0", "21.514719,21.514719,7.0",
      "100.0,100.0,1.0", "103.980149,100.0,1.398015", "107.960298,100.0,1.79603", "110.0,100.0,2.0",
      "-105.5,39.25,1650.75"};
  std::vector<std::string> text_points;
  std::istringstream text(ov_test::read_file(project / "points.txt"));
  for (std::string l; std::getline(text, l);) text_points.push_back(l);
  EXPECT_EQ(text_points, expected);

  Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
  struct TDropSettings {
    ~TDropSettings() { Project_INI.reset(); }
  } drop_settings;
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load((project / "Points.ovDat").string())) << run.errors << face.boxes.size();
  std::vector<std::string> sheet_points;
  for (int row = 1; !sheet.Cells(2, sheet.Grid_Row_Of(row)).empty(); ++row) {
    auto number = [&](int col) {
      return Real_To_US_Text(6, Text_To_Real_Def_Settings(sheet.Cells(col, sheet.Grid_Row_Of(row)),
                                                          sheet.NumericFormat, 0));
    };
    sheet_points.push_back(number(2) + "," + number(3) + "," + number(4));
  }
  // The R12 drawing gives the same points (z to two decimals in the sheet).
  std::vector<std::string> expected_sheet = expected;
  expected_sheet[15] = "103.980149,100.0,1.4";
  expected_sheet[16] = "107.960298,100.0,1.8";
  EXPECT_EQ(sheet_points, expected_sheet);

  // A damaged drawing fails the run and writes no file.
  ov_test::write_file(project / "damaged.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n1O\n5\n");
  ov_test::write_file(project / "damaged.ocl",
                      "DEFINE: DXF2XYZ_ASCII INPUT_FILE damaged.dxf\r\n"
                      "DEFINE: DXF2XYZ_ASCII ASCII_FILE damaged.txt\r\nEXECUTE: dxf_xyz_2_ascii\r\n");
  const ov_test::batch_result failed = ov_test::Run_Program_Script(project / "damaged.ocl", 120000);
  ASSERT_TRUE(failed.finished);
  EXPECT_NE(failed.exit_code, 0);
  EXPECT_NE(failed.errors.find("Invalid or missing DXF Group Code on line 7"), std::string::npos) << failed.errors;
  EXPECT_FALSE(fs::exists(project / "damaged.txt"));
}

}  // namespace
