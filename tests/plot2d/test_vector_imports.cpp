#include <gtest/gtest.h>

#include <filesystem>

#include "core/program_environment.h"
#include "core/zardoz.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/system_tables.h"
#include "plot2d/coordinate_dialog.h"
#include "plot2d/dlg_import.h"
#include "plot2d/e00_import.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_polyline.h"
#include "plot_fixture.h"

using ov_test::PlotTest;
using ov_test::read_file;
using ov_test::write_file;

namespace {

int coordinate_dialogs = 0;

std::filesystem::path test_data(const std::string& name) {
  const char* folder = std::getenv("OV_TEST_DATA");
  return std::filesystem::path(folder ? folder : "tests/data") / "plot2d" / name;
}

}  // namespace

class VectorImportTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Set_Plot_Document_Factory([this] { return Create_Plot_Document("", symbol_file()); });
    // Each import shows the coordinate dialog on the new plot.
    coordinate_dialogs = 0;
    Set_Coordinate_System_Dialog_Face(+[](TCoordinateDialogValues& values, const std::string&) {
      ++coordinate_dialogs;
      values.diagram = scMap;
      return true;
    });
  }
  void TearDown() override {
    Set_Coordinate_System_Dialog_Face(nullptr);
    Free_System_Data_Module();
    Set_Plot_Document_Factory(nullptr);
    PlotTest::TearDown();
  }
  void open_system_database() {
    std::string error;
    const std::string database = file("ov_system.sqlite").string();
    ASSERT_TRUE(Build_System_Database(database, ov_test::tables_folder().string(), error)) << error;
    Create_System_Data_Module(database);
  }
  std::string target() const { return file("import.Ov2D").string(); }
  std::unique_ptr<TGPrime> Reloaded() {
    auto document = Create_Plot_Document("", symbol_file());
    document->LoadFromFile(target());
    return document;
  }
  static TSCPolyline* Polyline(TGPrime& document, int index) {
    auto* line = dynamic_cast<TSCPolyline*>(document.Item(index));
    EXPECT_NE(line, nullptr);
    return line;
  }
  bool Import_Dlg(const std::string& source, const std::string& dest, bool plot_undefined, bool warn,
                  bool filter = false, double x_min = 0, double x_max = 0) {
    return TDlg_To_Vantorel().Process(source, dest, false, plot_undefined, Make_LType(0x123456, 2, psDot), warn, filter,
                                      x_min, x_max, 0, 1E9);
  }
};

TEST_F(VectorImportTest, dlg_lines_become_polylines_styled_by_their_attribute_codes) {
  open_system_database();
  ASSERT_TRUE(Import_Dlg(test_data("sample.dlg").string(), target(), true, true));
  auto document = Reloaded();
  ASSERT_EQ(document->Count(), 3);
  auto* first = Polyline(*document, 0);
  ASSERT_EQ(first->Count(), 4);
  EXPECT_EQ(first->GetVertex(0).x, 550400);
  EXPECT_EQ(first->GetVertex(3).y, 5081400);
  // 20/202 lies in two rows of the table: the later one (dashed) decides.
  EXPECT_EQ(first->fLineStyle.style, psDash);
  // Lower-case record types are read; a line without codes takes the default line.
  auto* second = Polyline(*document, 1);
  EXPECT_EQ(second->GetVertex(1).x, 550800);
  EXPECT_EQ(second->fLineStyle.color, 0x123456);
  EXPECT_EQ(second->fLineStyle.style, psDot);
  EXPECT_EQ(Polyline(*document, 2)->fLineStyle.color, 0x123456);
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines.front(), "1,999/1,234 not defined.");
}

TEST_F(VectorImportTest, dlg_undefined_codes_and_the_filter_window_leave_lines_out) {
  open_system_database();
  ASSERT_TRUE(Import_Dlg(test_data("sample.dlg").string(), target(), false, false, true, 550650, 551000));
  auto document = Reloaded();
  // Line 1 keeps one vertex in the window, line 3 has undefined codes.
  ASSERT_EQ(document->Count(), 1);
  EXPECT_EQ(Polyline(*document, 0)->GetVertex(0).x, 550700);
  EXPECT_TRUE(face.boxes.empty());
}

TEST_F(VectorImportTest, dlg_report_mode_writes_the_header_report_only) {
  const std::string report = (std::filesystem::path(DNA->Orvane_Config_Folder) / "dlg.rep").string();
  ASSERT_TRUE(Import_Dlg(test_data("sample.dlg").string(), report, false, false));
  const std::string text = read_file(report);
  EXPECT_NE(text.find("Map Name ............................ SAMPLE QUADRANGLE, OREGON\r\n"), std::string::npos);
  EXPECT_NE(text.find("Map Scale ........................... 1:24000\r\n"), std::string::npos);
  EXPECT_NE(text.find("Central Meridian (based on zone) .... -100\r\n"), std::string::npos);
  EXPECT_NE(text.find("Ground Reference Units .............. METERS\r\n"), std::string::npos);
  EXPECT_NE(text.find(" Southwest Corner   -122.125000 45.875000 550333.25 5081355.11\r\n"), std::string::npos) << text;
  EXPECT_EQ(Dlg_Central_Meridian(10), -123);
  EXPECT_EQ(Dlg_Central_Meridian(19), -69);
  EXPECT_FALSE(std::filesystem::exists(target()));
}

TEST_F(VectorImportTest, dlg_files_that_are_not_dlg_or_are_cut_short_fail_with_a_message) {
  write_file(file("other.dlg"), "NOT A LINE GRAPH\r\n");
  EXPECT_FALSE(Import_Dlg(file("other.dlg").string(), target(), true, false));
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines.front(), file("other.dlg").string() + " is not a valid DLG file.");

  open_system_database();
  std::string bytes = read_file(test_data("sample.dlg"));
  bytes.resize(bytes.find("   550700.00  5081400.00\r\n"));  // inside the first line's coordinates
  write_file(file("short.dlg"), bytes);
  EXPECT_FALSE(Import_Dlg(file("short.dlg").string(), target(), true, false));
  ASSERT_EQ(face.boxes.size(), 2u);
  EXPECT_EQ(face.boxes[1].lines.front(), "The DLG file ends inside a line's coordinates.");
  EXPECT_FALSE(std::filesystem::exists(target()));
}

TEST_F(VectorImportTest, e00_arcs_become_polylines_in_single_precision) {
  TOVArcImport import(test_data("sample.e00").string(), target(), 0xFF0000, psDash, 2);
  ASSERT_TRUE(import.ProcessE00File());
  auto document = Reloaded();
  ASSERT_EQ(document->Count(), 2);
  auto* first = Polyline(*document, 0);
  ASSERT_EQ(first->Count(), 5);
  EXPECT_EQ(first->GetVertex(4).x, 9);
  EXPECT_EQ(first->GetVertex(4).y, 10);
  EXPECT_EQ(first->fLineStyle.color, 0xFF0000);
  EXPECT_EQ(coordinate_dialogs, 1);
  EXPECT_EQ(document->Header().Diagram, scMap);
  EXPECT_EQ(first->fLineStyle.style, psDash);
  auto* second = Polyline(*document, 1);
  EXPECT_EQ(second->GetVertex(0).x, static_cast<double>(123456.78f));
  EXPECT_EQ(second->GetVertex(0).y, -25);
  EXPECT_EQ(import.CurLine, 15);
}

TEST_F(VectorImportTest, e00_keys_precision_and_damaged_files) {
  struct Case {
    const char* name;
    std::string text;
    bool result;
    int items;
    std::string error;
  };
  const std::string double_arc =
      "EXP  0 X\nARC  3\n 1 1 1 2 0 0 3\n 1.000000000000000E+00 2.000000000000000E+00\n"
      " 3.000000000000000E+00 4.000000000000000E+00\n 5.000000000000000E+00 6.000000000000000E+00\n"
      " -1 0 0 0 0 0 0\nEOS\n";
  const Case cases[] = {
      {"no_arc", "EXP  0 X\nLAB  2\n 1 0 1.0E+00 1.0E+00\nEOS\n", true, 0, ""},
      {"lower_case", "EXP  0 X\narc  2\n 1 1 1 2 0 0 2\n 1.0E+00 1.0E+00 2.0E+00 2.0E+00\nEOS\n", true, 0, ""},
      {"double", double_arc, true, 1, ""},
      {"bad_precision", "EXP  0 X\nARC  7\n", false, 0, "1001 on line 2 of file "},
      {"truncated", "EXP  0 X\nARC  2\n 1 1 1 2 0 0 5\n 1.0E+00 2.0E+00 3.0E+00 4.0E+00\n", false, 0,
       "1002 on line 4 of file "},
  };
  for (const Case& c : cases) {
    face.boxes.clear();
    const std::string source = file(std::string(c.name) + ".e00").string();
    write_file(source, c.text);
    std::filesystem::remove(target());
    TOVArcImport import(source, target(), 0, psSolid, 1);
    EXPECT_EQ(import.ProcessE00File(), c.result) << c.name;
    // The document read so far is saved in every case.
    EXPECT_EQ(Reloaded()->Count(), c.items) << c.name;
    if (c.error.empty()) {
      EXPECT_TRUE(face.boxes.empty()) << c.name;
    } else {
      ASSERT_EQ(face.boxes.size(), 1u) << c.name;
      EXPECT_EQ(face.boxes[0].lines.front().rfind(c.error + source, 0), 0u) << face.boxes[0].lines.front();
    }
  }
  // A double-precision coverage keeps every digit of a UTM northing, which a
  // single-precision one rounds to a quarter metre.
  write_file(file("utm.e00"), "EXP  0 X\nARC  3\n 1 1 1 2 0 0 2\n 5.001234560000000E+05 4.000345830000000E+06\n"
                              " 5.001244560000000E+05 4.000346830000000E+06\n -1 0 0 0 0 0 0\nEOS\n");
  std::filesystem::remove(target());
  TOVArcImport utm(file("utm.e00").string(), target(), 0, psSolid, 1);
  ASSERT_TRUE(utm.ProcessE00File());
  EXPECT_EQ(Polyline(*Reloaded(), 0)->GetVertex(0).y, 4000345.83);
  EXPECT_EQ(Polyline(*Reloaded(), 0)->GetVertex(0).x, 500123.456);

  TOVArcImport missing(file("absent.e00").string(), target(), 0, psSolid, 1);
  EXPECT_EQ(missing.ErrorCode, 1003);
  EXPECT_FALSE(missing.ProcessE00File());

  // Any other file, or a compressed export, is refused by its first line
  // and leaves no plot behind.
  const struct {
    const char* name;
    std::string text;
    int code;
  } refused[] = {{"other.e00", "Name,Easting,Northing\nB-1,1,2\n", 1005},
                 {"empty.e00", "", 1005},
                 {"no_flag.e00", "EXPORT of something\n", 1005},
                 {"compressed.e00", "EXP  1 /DATA/ROADS.E00\nARC  2\n", 1006}};
  for (const auto& c : refused) {
    face.boxes.clear();
    std::filesystem::remove(target());
    write_file(file(c.name), c.text);
    TOVArcImport import(file(c.name).string(), target(), 0, psSolid, 1);
    EXPECT_EQ(import.ErrorCode, c.code) << c.name;
    EXPECT_FALSE(import.ProcessE00File()) << c.name;
    EXPECT_FALSE(std::filesystem::exists(target())) << c.name;
    ASSERT_EQ(face.boxes.size(), 1u) << c.name;
    EXPECT_NE(face.boxes[0].lines.front().find(E00_Error_Message(c.code)), std::string::npos);
  }
}
