// The on-screen digitizer without its window: a picture's calibration to
// map coordinates (rectangle, file, three clicked control points) at any
// zoom, and the datasheet rows that clicks in each mode write, read back by
// value.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "core/zardoz_fixture.h"
#include "datasheet/super_grid.h"
#include "import_export/conversions/map_digitizer.h"
#include "platform/mem_ini_file.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

struct TRecordingCanvas : IDigitizerCanvas {
  std::vector<std::string> drawn;
  void Draw_Line(int x1, int y1, int x2, int y2) override {
    drawn.push_back("line " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
                    std::to_string(y2));
  }
  void Draw_Mark(int x, int y, TMarkKind kind) override {
    drawn.push_back("mark" + std::to_string(kind) + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

class MapDigitizerTest : public ov_test::ZardozTest {
 protected:
  TSuperGrid sheet{Generic_Personality};
  TRecordingCanvas canvas;
  TMapDigitizer digitizer{sheet, canvas};

  // A 100 x 100 picture over the map square (0, 0) - (100, 100): the pixel
  // (px, py) is the map point (px, 100 - py).
  void square_calibration() {
    digitizer.Set_Picture_Size(100, 100);
    digitizer.Calibration.calibration_type = 1;
    digitizer.Calibration.x_min = 0, digitizer.Calibration.x_max = 100;
    digitizer.Calibration.y_min = 0, digitizer.Calibration.y_max = 100;
    digitizer.Output.xy_decimals = 1;
  }
  // A click on the picture point of the map point, at 100 %.
  void click_map(double x, double y) { digitizer.Click(x, 100 - y, 1); }

  // The written rows: column 2 (label) to 8, empty cells trailing trimmed.
  std::vector<std::string> rows() const {
    std::vector<std::string> found;
    for (std::int32_t row = sheet.First_Data_Row(); row < digitizer.Row(); ++row) {
      std::string text = sheet.Cells(2, row);
      std::string tail;
      for (std::int32_t col = 3; col <= 8; ++col) {
        tail += "|" + sheet.Cells(col, row);
        if (!sheet.Cells(col, row).empty()) text += tail, tail.clear();
      }
      found.push_back(text);
    }
    return found;
  }
  std::string said() const {
    std::string text;
    for (const auto& box : face.boxes)
      for (const auto& line : box.lines) text += line + "\n";
    return text;
  }
};

TEST_F(MapDigitizerTest, a_rectangle_calibration_reads_the_same_point_at_any_zoom) {
  digitizer.Set_Picture_Size(200, 100);
  TDigitizerCalibration& c = digitizer.Calibration;
  c.calibration_type = 1;
  c.x_min = 0, c.x_max = 100, c.y_min = 0, c.y_max = 50;
  digitizer.Set_Mode(Point_Mode);
  for (const double zoom : {1.0, 2.0, 0.5}) {
    digitizer.Move_Pointer(50 * zoom, 25 * zoom, zoom);
    EXPECT_EQ(digitizer.Pointer_Local().X, 50) << zoom;
    EXPECT_EQ(digitizer.Pointer_Local().Y, 25) << zoom;
    EXPECT_DOUBLE_EQ(digitizer.Pointer_Global().x, 25) << zoom;
    EXPECT_DOUBLE_EQ(digitizer.Pointer_Global().y, 37.5) << zoom;
  }
  double px = 0, py = 0;
  ASSERT_TRUE(digitizer.Map_To_Picture(25, 37.5, px, py));
  EXPECT_DOUBLE_EQ(px, 50);
  EXPECT_DOUBLE_EQ(py, 25);
  // The corners of the picture shown at 200 %, and its edges' bearings.
  digitizer.Output.xy_decimals = 1;
  digitizer.Bitmap_Coordinates(400, 200, 2);
  EXPECT_EQ(rows(), (std::vector<std::string>{"SW:|0.0|0.0", "NW:|0.0|50.0", "NE:|100.0|50.0", "SE:|100.0|0.0",
                                              "SW->NW:|0.0", "SE->NE:|0.0"}));
}

TEST_F(MapDigitizerTest, three_clicked_control_points_calibrate_a_turned_and_scaled_picture) {
  // The picture's top faces east: map x = 1000 + 2 py, y = 5000 + 2 px.
  digitizer.Set_Picture_Size(300, 200);
  TDigitizerCalibration& c = digitizer.Calibration;
  c.calibration_type = 3;
  c.global = {xy_type{1020, 5020}, xy_type{1020, 5220}, xy_type{1120, 5020}};
  digitizer.Output.xy_decimals = 2;
  digitizer.Set_Mode(Calibrate_1_Mode);
  EXPECT_EQ(digitizer.Prompt(), "3-Point Calibration: Click on calibration point #1 ( X = 1,020.0 , Y = 5,020.0 )");
  // Clicked at 200 %: the pixels (10, 10), (110, 10), (10, 60).
  digitizer.Click(20, 20, 2);
  EXPECT_EQ(digitizer.Current_Mode(), Calibrate_2_Mode);
  digitizer.Click(220, 20, 2);
  digitizer.Click(20, 120, 2);
  EXPECT_EQ(digitizer.Current_Mode(), Ready_Mode);
  EXPECT_DOUBLE_EQ(c.slope_a, 0);
  EXPECT_DOUBLE_EQ(c.intercept_a, 2);
  EXPECT_DOUBLE_EQ(c.slope_c, 2);
  EXPECT_DOUBLE_EQ(c.intercept_c, 0);
  EXPECT_NE(said().find("Horizontal (X) Accuracy +/- 0.0"), std::string::npos) << said();
  EXPECT_NE(said().find("Vertical (Y) Accuracy +/- 0.0"), std::string::npos) << said();
  EXPECT_EQ(canvas.drawn, (std::vector<std::string>{"mark3 10,10", "mark3 110,10", "mark3 10,60"}));

  digitizer.Set_Mode(Point_Mode);
  digitizer.Click(250, 75, 1);
  digitizer.Click(501, 151, 2);  // the pixel (250.5, 75.5), not rounded
  EXPECT_EQ(rows(), (std::vector<std::string>{"Point:|1,150.0|5,500.0", "Point:|1,151.0|5,501.0"}));
  // Go to finds the pixel of a map point through the same calibration.
  TPoint pixel{};
  ASSERT_TRUE(digitizer.Go_To(1150, 5500, pixel));
  EXPECT_EQ(pixel.X, 250);
  EXPECT_EQ(pixel.Y, 75);

  // Control points on one line are refused and the calibration stays.
  face.boxes.clear();
  digitizer.Set_Mode(Calibrate_1_Mode);
  for (const double p : {10.0, 20.0, 30.0}) digitizer.Click(p, p, 1);
  EXPECT_NE(said().find("Check your points and recalibrate."), std::string::npos);
  EXPECT_EQ(digitizer.Current_Mode(), Ready_Mode);
  EXPECT_DOUBLE_EQ(c.intercept_a, 2);
  EXPECT_DOUBLE_EQ(c.slope_c, 2);
}

TEST_F(MapDigitizerTest, polylines_and_polygons_write_vertices_lengths_areas_and_perimeters) {
  square_calibration();
  digitizer.Set_Mode(PolyLine_Mode);
  click_map(0, 0);
  EXPECT_TRUE(digitizer.Stop_Panel_Shown());
  EXPECT_EQ(digitizer.Stop_Panel_Caption(), "End Polyline");
  click_map(3, 4);
  click_map(3, 10);
  // A second click within 2 pixels of the last vertex ends the polyline.
  digitizer.Click(4, 91, 1);
  EXPECT_FALSE(digitizer.Stop_Panel_Shown());
  EXPECT_TRUE(digitizer.First_Point());

  digitizer.Set_Mode(Polygon_Mode);
  click_map(0, 0);
  EXPECT_EQ(digitizer.Stop_Panel_Caption(), "Close Polygon");
  click_map(4, 0);
  click_map(4, 3);
  digitizer.Finalize_Mode();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Polyline:", "|0.0|0.0", "|3.0|4.0", "|3.0|10.0", "End-Polyline:",
                                              "Length:|11.0", "Polygon:", "|0.0|0.0", "|4.0|0.0", "|4.0|3.0",
                                              "End-Polygon:", "Area:|6.0", "Perimeter:|12.0"}));
  // The closing side is drawn back to the first vertex.
  EXPECT_EQ(canvas.drawn.back(), "line 4,97 0,100");
  // The stop panel of a figure not begun writes nothing.
  const std::int32_t row = digitizer.Row();
  digitizer.Finalize_Mode();
  EXPECT_EQ(digitizer.Row(), row);
}

TEST_F(MapDigitizerTest, the_save_choices_decide_which_rows_a_figure_writes) {
  struct TCase {
    const char* name;
    bool coordinates, lengths, bearings;
    std::vector<std::string> expected;
  } cases[] = {
      {"lengths only", false, true, false, {"Length:|5.0"}},
      {"nothing", false, false, false, {}},
      {"everything", true, true, true,
       {"Polyline:", "|0.0|0.0", "|3.0|4.0", "End-Polyline:", "Length:|5.0", "Line:|0.0|0.0|3.0|4.0",
        "Length:|5.0", "Bearing:|36.9"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    sheet.Clear(10, 10);
    TRecordingCanvas fresh;
    TMapDigitizer d(sheet, fresh);
    d.Set_Picture_Size(100, 100);
    d.Calibration.x_max = 100, d.Calibration.y_max = 100;
    d.Output.xy_decimals = 1;
    d.Output.save_coordinates = c.coordinates;
    d.Output.save_lengths = c.lengths;
    d.Output.save_bearings = c.bearings;
    d.Set_Mode(PolyLine_Mode);
    d.Click(0, 100, 1);
    d.Click(3, 96, 1);
    d.Finalize_Mode();
    if (c.coordinates) {
      d.Set_Mode(Line_Mode);
      d.Click(0, 100, 1);
      d.Click(3, 96, 1);
    }
    std::vector<std::string> found;
    for (std::int32_t row = sheet.First_Data_Row(); row < d.Row(); ++row) {
      std::string text = sheet.Cells(2, row), tail;
      for (std::int32_t col = 3; col <= 8; ++col) {
        tail += "|" + sheet.Cells(col, row);
        if (!sheet.Cells(col, row).empty()) text += tail, tail.clear();
      }
      found.push_back(text);
    }
    EXPECT_EQ(found, c.expected);
  }
}

TEST_F(MapDigitizerTest, a_line_with_elevations_moves_its_end_one_column_right) {
  square_calibration();
  digitizer.Output.save_lengths = digitizer.Output.save_bearings = false;
  digitizer.Set_Mode(Line_Mode);
  click_map(10, 20);
  click_map(30, 40);
  digitizer.Output.include_z = true;
  digitizer.Output.elevation = "125.5";
  digitizer.Define_Columns();
  click_map(1, 2);
  click_map(3, 4);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Line:|10.0|20.0|30.0|40.0", "Line:|1.0|2.0|125.5|3.0|4.0|125.5"}));
}

TEST_F(MapDigitizerTest, a_calibration_file_holds_four_numbers_one_a_line) {
  const fs::path folder = environment.root();
  ov_test::write_file(folder / "good.txt", "100.5\r\n200\r\n\r\n300\r\n400.25\r\n");
  ov_test::write_file(folder / "short.txt", "1\n2\n3\n");
  ov_test::write_file(folder / "words.txt", "1\nabc\n3\n4\n");
  double x_min = -1, y_min = -1, x_max = -1, y_max = -1;
  ASSERT_TRUE(Read_Digitizer_Calibration_File((folder / "good.txt").string(), x_min, y_min, x_max, y_max));
  EXPECT_EQ(x_min, 100.5);
  EXPECT_EQ(y_min, 200);
  EXPECT_EQ(x_max, 300);
  EXPECT_EQ(y_max, 400.25);
  for (const char* name : {"short.txt", "words.txt", "gone.txt"}) {
    double a = 7, b = 7, c = 7, d = 7;
    EXPECT_FALSE(Read_Digitizer_Calibration_File((folder / name).string(), a, b, c, d)) << name;
    EXPECT_EQ(a, 7) << name;
  }
}

}  // namespace

namespace {

class MapDigitizerBatchTest : public ov_test::ZardozTest {};

// A script sets the digitizer's calibration and options through their
// commands, which the project keeps for the window; the window itself
// cannot open in a batch run and says so.
TEST_F(MapDigitizerBatchTest, a_script_keeps_the_calibration_and_cannot_open_the_window) {
  const fs::path project = environment.root() / "Site";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  ov_test::write_file(project / "calibrate.ocl",
                      "DEFINE: FIELDMAP CALIBRATION_TYPE 3\r\n"
                      "DEFINE: FIELDMAP X1 1020.5\r\nDEFINE: FIELDMAP Y1 5020\r\n"
                      "EXECUTE: digitize_calibrate\r\n"
                      "DEFINE: FIELDMAP XY_DECIMALS 4\r\nDEFINE: FIELDMAP INCLUDE_Z Yes\r\n"
                      "EXECUTE: digitize_options\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "calibrate.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  platform::TMemIniFile settings(project / "System" / "Menus.Ini");
  EXPECT_EQ(settings.ReadString("FIELDMAP", "CALIBRATION_TYPE", ""), "3");
  double x1 = 0;
  ASSERT_TRUE(Try_Text_To_Real_Settings(settings.ReadString("FIELDMAP", "X1", ""), US_Format_Settings(), x1));
  EXPECT_EQ(x1, 1020.5);
  EXPECT_EQ(settings.ReadString("FIELDMAP", "XY_DECIMALS", ""), "4");

  ov_test::write_file(project / "window.ocl", "EXECUTE: dig_bitmap\r\n");
  const ov_test::batch_result window = ov_test::Run_Program_Script(project / "window.ocl", 120000);
  ASSERT_TRUE(window.finished);
  EXPECT_NE(window.exit_code, 0);
  EXPECT_NE(window.errors.find("\"dig_bitmap\" works in the program's window only"), std::string::npos)
      << window.errors;
}

}  // namespace
