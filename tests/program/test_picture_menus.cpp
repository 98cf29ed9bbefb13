// Pictures on maps from the Utilities > Imagery items: an image appended to
// a plot file, and the on-screen digitizer, which loads a picture, is
// calibrated by three clicks and records clicked points in map coordinates.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_execution.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "import_export/conversions/ui/map_digitizer_form.h"
#include "plot2d/s2d_object.h"
#include "program/program_harness.h"

namespace ov_program {
namespace {

TEST_F(ProgramTest, an_image_is_appended_over_a_plot_from_its_menu) {
  open_window();
  const std::filesystem::path folder = Current_Project_Folder();
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(QString::fromStdString((folder / "photo.png").string())));
  {
    S2D_Object host(scMap, true, (folder / "host.Ov2D").string());
    host.Save_Line(host.save_layer("Roads", true, false, -1), LType{}, 0, 0, 50, 20, true);
    host.Update_Header();
    host.SaveToFile((folder / "host.Ov2D").string(), false);
  }
  SetVarString("APPEND_RASTER", "HOST", "host.Ov2D");
  SetVarString("APPEND_RASTER", "APPENDAGE", "photo.png");
  SetVarString("APPEND_RASTER", "OUTPUT", "with_photo.Ov2D");
  SetVarBool("APPEND_RASTER", "PLOT_RASTER_FIRST", false);
  SetVarFloat("RECTANGLE_DIMENSIONS", "X_MIN", 0);
  SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MIN", 0);
  SetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", 160);
  SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", 80);
  TSuperMenuForm* form = run_from_menu(append_raster_command);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  {
    S2D_Object written(scMap, false, (folder / "with_photo.Ov2D").string());
    ASSERT_EQ(written.Count(), 2);
    EXPECT_EQ(written.Item(1)->GetVertex(1).x, 160);
  }
  dialogs.click("Do you want to save changes to the Appended Raster", "No");
  form->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.unexpected().empty());
}

TEST_F(ProgramTest, the_digitizer_records_points_of_a_picture_calibrated_by_three_clicks) {
  open_window();
  const std::filesystem::path folder = Current_Project_Folder();
  QImage scan(300, 200, QImage::Format_RGB32);
  scan.fill(Qt::white);
  ASSERT_TRUE(scan.save(QString::fromStdString((folder / "scan.png").string())));
  // The picture's top faces east: map x = 1000 + 2 py, y = 5000 + 2 px.
  SetVarString("FIELDMAP", "IMAGE_NAME", "scan.png");
  SetVarInt("FIELDMAP", "CALIBRATION_TYPE", 3);
  const double map[6] = {1020, 5020, 1020, 5220, 1120, 5020};
  for (int k = 0; k < 3; ++k) {
    SetVarFloat("FIELDMAP", "X" + std::to_string(k + 1), map[2 * k]);
    SetVarFloat("FIELDMAP", "Y" + std::to_string(k + 1), map[2 * k + 1]);
  }
  SetVarInt("FIELDMAP", "XY_DECIMALS", 1);
  SetVarBool("FIELDMAP", "INCLUDE_Z", false);
  SetVarBool("FIELDMAP", "SAVE_COORDINATES", true);

  QAction* item = command_action(dig_bitmap_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  QApplication::processEvents();
  TCrtDigForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TCrtDigForm*>(widget); shown && shown->isVisible()) form = shown;
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->Point_Action->isEnabled());

  const auto confirm_options = [](QWidget* window) {
    auto* options = qobject_cast<TSuperMenuForm*>(window);
    if (!options) return false;
    options->process_action_Execute();
    return true;
  };
  // A file that is no picture is refused and leaves the window as it was.
  ov_test::write_file(folder / "broken.png", "no picture at all");
  SetVarString("FIELDMAP", "IMAGE_NAME", "broken.png");
  dialogs.expect(confirm_options);
  QString refusal;
  dialogs.expect([&refusal](QWidget* window) {
    const TSeenDialog seen = Describe_Dialog(window);
    if (!seen.text.contains("not a valid bitmap image")) return false;
    refusal = seen.text;
    return Click_Button(window, "Continue") || Click_Button(window, "OK");
  });
  form->Load_Bitmap_Action->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(refusal.contains("broken.png is not a valid bitmap image.")) << refusal.toStdString();
  EXPECT_TRUE(form->Working_Picture().isNull());
  EXPECT_FALSE(form->Point_Action->isEnabled());

  // File > Load Bitmap & Calibrate: its options form is confirmed as it is.
  SetVarString("FIELDMAP", "IMAGE_NAME", "scan.png");
  dialogs.expect(confirm_options);
  form->Load_And_Calibrate_Action->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_EQ(form->Working_Picture().size(), QSize(300, 200));
  EXPECT_EQ(form->Prompt->text(),
            "3-Point Calibration: Click on calibration point #1 ( X = 1,020.0 , Y = 5,020.0 )");

  // The control points clicked at 200 %: the pixels (10, 10), (110, 10), (10, 60).
  form->Size->setValue(200);
  QString accuracy;
  dialogs.expect([&accuracy](QWidget* window) {
    const TSeenDialog seen = Describe_Dialog(window);
    if (!seen.text.contains("Accuracy")) return false;
    accuracy = seen.text;
    return Click_Button(window, "OK") || Click_Button(window, "Continue");
  });
  for (const QPoint& pixel : {QPoint(10, 10), QPoint(110, 10), QPoint(10, 60)})
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, pixel * 2);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(accuracy.contains("Horizontal (X) Accuracy +/- 0.0")) << accuracy.toStdString();
  EXPECT_TRUE(form->Point_Action->isEnabled());
  EXPECT_DOUBLE_EQ(GetVarFloat("FIELDMAP", "INTERCEPT_A", 0), 2);
  EXPECT_DOUBLE_EQ(GetVarFloat("FIELDMAP", "SLOPE_C", 0), 2);

  form->Point_Action->trigger();
  EXPECT_EQ(form->Prompt->text(), "Point Mode: Click on a point.");
  // A Shift click zooms in by the zoom step and digitizes nothing.
  QTest::mouseClick(form->Image, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 100));
  EXPECT_EQ(form->Size->value(), 210);
  form->Size->setValue(200);
  EXPECT_EQ(form->Grid_Frame->SuperGrid().Cells(2, form->Grid_Frame->SuperGrid().Grid_Row_Of(1)), "");
  for (const QPoint& pixel : {QPoint(250, 75), QPoint(40, 150)}) QTest::mouseClick(form->Image, Qt::LeftButton, {}, pixel * 2);
  const TSuperGrid& sheet = form->Grid_Frame->SuperGrid();
  std::vector<std::string> rows;
  for (int r = 1; r <= 2; ++r) {
    const std::int32_t row = sheet.Grid_Row_Of(r);
    rows.push_back(sheet.Cells(2, row) + "|" + sheet.Cells(3, row) + "|" + sheet.Cells(4, row));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Point:|1,150.0|5,500.0", "Point:|1,300.0|5,080.0"}));
  // The marks are drawn into the picture: the plus of the first point.
  EXPECT_NE(form->Working_Picture().pixelColor(250, 75), QColor(Qt::white));

  // Calibrate > a rectangle from a file: x min, y min, x max, y max.
  ov_test::write_file(folder / "corners.txt", "0\r\n0\r\n600\r\n400\r\n");
  SetVarInt("FIELDMAP", "CALIBRATION_TYPE", 2);
  SetVarString("FIELDMAP", "MIN_MAX_CALIBRATION_FILE", "corners.txt");
  dialogs.expect(confirm_options);
  form->Calibrate_Action->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  form->Point_Action->trigger();
  QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(150, 50) * 2);
  const std::int32_t third = sheet.Grid_Row_Of(3);
  EXPECT_EQ(sheet.Cells(3, third) + "|" + sheet.Cells(4, third), "300.0|300.0");

  dialogs.click("Save Digitized Data?", "No");
  form->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.saw("Save Digitized Data?"));
  EXPECT_TRUE(dialogs.unexpected().empty());
}

TEST_F(ProgramTest, the_digitizer_settings_forms_close_when_processed) {
  open_window();
  for (const TOvCommandType command : {digitize_options_command, digitize_calibrate_command}) {
    SCOPED_TRACE(command);
    dialogs.expect([](QWidget* window) {
      auto* options = qobject_cast<TSuperMenuForm*>(window);
      if (!options) return false;
      options->process_action_Execute();
      return true;
    });
    EXPECT_TRUE(ExecuteCommand(command, nullptr, true));
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TSuperMenuForm*>(widget)) EXPECT_FALSE(shown->isVisible());
  }
  EXPECT_TRUE(dialogs.unexpected().empty());
}

}  // namespace
}  // namespace ov_program
