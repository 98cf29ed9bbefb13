// The Google Earth tools run from the Globrix page's menus as a user runs
// them: the item, its options form, Execute, and the package in the project
// folder, read back by OGR.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "kml/kml_fixture.h"
#include "kml/ui/coordinate_input_frame.h"
#include "options/ui/option_tabs.h"
#include "platform/zip_archive.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

namespace fs = std::filesystem;

// Drives the Google Earth commands through the real main window and checks the packages they
// write. A typical test fills the datasheet, the clipboard or the database, sets the program
// variables that map columns to a tool's inputs, calls the fixture's helper, and reads the
// returned package back as features or tours. The input and the variables have to be in place
// before the helper is called, because it triggers the item and executes the form in one go. The
// helper recognises a package by its being new in the project folder, so several commands can run
// in one test without clearing up between them. The quick locator, which opens its own dialog, and
// the scripts run as a separate process bypass the helper and look for packages by fixed names.
class GoogleEarthMenuTest : public ProgramTest {
 protected:
  // Runs the command from its menu item and its form's Execute; the package
  // the run made (empty when none).
  fs::path run_from_menu(TOvCommandType command) {
    // The folder is listed before the item is triggered, so that packages left by earlier runs in
    // the same test can be told from the one this run makes.
    const fs::path folder = Current_Project_Folder();
    std::vector<fs::path> before;
    for (const auto& entry : fs::directory_iterator(folder)) before.push_back(entry.path());
    QAction* item = command_action(command);
    // The expectations here are of the nonfatal kind because the fatal ASSERT macros need a
    // function returning void. The explicit null checks do the stopping instead, and the caller
    // gets an empty path.
    EXPECT_NE(item, nullptr) << command;
    if (!item) return {};
    EXPECT_TRUE(item->isEnabled()) << command;
    item->trigger();
    // Lets events posted by the trigger run, so that the form is on screen before the top-level
    // widgets are searched.
    QApplication::processEvents();
    TSuperMenuForm* form = nullptr;
    // The options form is found by type and visibility, since triggering the item returns no
    // pointer to it. If several were visible, the last one in the list would be taken.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
    EXPECT_NE(form, nullptr) << command;
    if (!form) return {};
    form->process_action_Execute();
    // Execute may raise dialogs that the test has arranged answers for. Waiting until none is
    // pending keeps the folder from being searched while one is still open.
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    // Closed so that the next call in the same test does not find this form still visible and
    // execute it in place of the new one.
    form->close();
    // Takes a .kmz whose path was not in the earlier listing. A run that overwrote an existing
    // package would therefore count as having made none, and ends in the failure below.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".kmz" &&
          std::find(before.begin(), before.end(), entry.path()) == before.end())
        return entry.path();
    ADD_FAILURE() << "no package from " << command;
    return {};
  }
};

// The points of the Globrix datasheet as icons, proportional icons and
// icons on stalks, and its texts as draped labels.
TEST_F(GoogleEarthMenuTest, icon_and_label_tools_run_from_the_globrix_menus) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(8, 6);
  // Data columns start at 2 in these tests, and the numbers given here are the ones the column
  // variables below refer to. Units belong to the column definition: decimal degrees for the
  // coordinates, metres for the height.
  sheet.Define_Column(2, "Lon", ctXY, XY_DD);
  sheet.Define_Column(3, "Lat", ctXY, XY_DD);
  sheet.Define_Column(4, "Value");
  sheet.Define_Column(5, "Name");
  sheet.Define_Column(6, "Height", ctZValue, Linear_Meters);
  const char* rows[2][5] = {{"-105", "40", "1", "Camp", "20"}, {"-104.5", "40.5", "3", "Pit", "40"}};
  // The arrays count from zero while the data begins in grid column 2 and data row 1. So
  // rows[1][3], "Pit", goes to column 5 of data row 2, and Grid_Row_Of turns the data row into the
  // grid's own row number.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  SetVarInt("GE", "X_COLUMN", 2);
  SetVarInt("GE", "Y_COLUMN", 3);
  SetVarInt("GE", "Z_COLUMN", 4);
  SetVarBool("GE", "LABEL_INCLUDE", true);
  SetVarInt("GE", "LABEL_COLUMN", 5);
  // Turned off so that the test depends on the package alone and not on an installed Google Earth.
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  // With a uniform altitude the height column would not matter. Switching it off makes the
  // advanced tool read column 6, which the altitude check in the loop relies on.
  SetVarBool("GE_ICONS_ADVANCED", "ALTITUDE_UNIFORM", false);
  SetVarInt("GE_ICONS_ADVANCED", "ALTITUDE_COLUMN", 6);
  for (const TOvCommandType command :
       {ge_icons_simple_command, ge_icons_proportional_command, ge_icons_advanced_command}) {
    SCOPED_TRACE(command);
    const fs::path kmz = run_from_menu(command);
    const auto features = kml_test::Read_With_Ogr(kmz);
    // Fatal, because the lines below index the second feature.
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[1].name, "Pit");
    EXPECT_NEAR(features[1].points[0].X, -104.5, 1e-12);
    EXPECT_NEAR(features[1].points[0].Y, 40.5, 1e-12);
    // Pit has 40 in the Height column. The advanced icons stand at that altitude, while the simple
    // and proportional ones are expected at 0 although the same column is filled.
    EXPECT_NEAR(features[1].points[0].Z, command == ge_icons_advanced_command ? 40 : 0, 1e-12);
  }
  // The raster label tool reads its own section, so the columns set under GE do not serve it and
  // are given again.
  SetVarInt("GE_RASTER_LABELS", "LABEL_COLUMN", 5);
  SetVarInt("GE_RASTER_LABELS", "COLOR_COLUMN", 4);
  SetVarInt("GE_RASTER_LABELS", "SIZE_COLUMN", 6);
  SetVarInt("GE_RASTER_LABELS", "X_COLUMN", 2);
  SetVarInt("GE_RASTER_LABELS", "Y_COLUMN", 3);
  const fs::path labels = run_from_menu(ge_raster_labels_command);
  // The comparison covers order as well as content: the document comes first, named after the
  // package's stem, then one picture for each label, named from the text in column 5.
  EXPECT_EQ(kml_test::Package_Entry_Names(labels),
            (std::vector<std::string>{labels.stem().string() + ".kml", "F_Camp.png", "F_Pit.png"}));
  // Filling cells leaves the datasheet with unsaved changes, so the answer to the save question is
  // arranged here. It comes after the last run because the helper waits for no dialog to be
  // pending, and this question is not part of a run.
  dialogs.click("Do you want to save changes to the datasheet", "No");
}


// The Globrix datasheet's points as a line, a polyline, a polygon and a
// pipeline, each from its item of the Lines or Polygons menu.
TEST_F(GoogleEarthMenuTest, line_and_polygon_tools_run_from_the_globrix_menus) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(8, 6);
  sheet.Define_Column(2, "Lon", ctXY, XY_DD);
  sheet.Define_Column(3, "Lat", ctXY, XY_DD);
  sheet.Define_Column(4, "Lon2", ctXY, XY_DD);
  sheet.Define_Column(5, "Lat2", ctXY, XY_DD);
  // Each row is a segment from its first coordinate pair to its second. The first pairs alone give
  // three corners of a triangle, so the same sheet also serves the tools that take one point from
  // each row.
  const char* rows[3][4] = {{"-105", "40", "-104.99", "40"}, {"-104.99", "40", "-104.99", "40.01"},
                            {"-105", "40.01", "-105", "40"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  // These three tools share the names of their column keys but keep them in separate sections. The
  // two-ended line tool below needs four keys instead.
  for (const char* section : {"GE_POLYLINE", "GE_POLYGON", "GE_PIPELINE"}) {
    SetVarInt(section, "X_COLUMN", 2);
    SetVarInt(section, "Y_COLUMN", 3);
  }
  SetVarInt("GE_LINES_2D", "X1_COLUMN", 2);
  SetVarInt("GE_LINES_2D", "Y1_COLUMN", 3);
  SetVarInt("GE_LINES_2D", "X2_COLUMN", 4);
  SetVarInt("GE_LINES_2D", "Y2_COLUMN", 5);
  // The counts follow from the three rows. The line tool draws one line for each row, giving 3;
  // the polyline and the polygon join the three points into one shape; the pipeline spans the two
  // gaps between three points, giving 2 x (32 + 2) = 68 panels.
  const struct {
    TOvCommandType command;
    const char* kind;
    std::size_t count;
  } cases[] = {{ge_lines_2d_simple_command, "LINESTRING", 3},
               {ge_polyline_command, "LINESTRING", 1},
               {ge_polygon_command, "POLYGON", 1},
               // Two tubes of 32 side panels and two caps each.
               {ge_pipeline_command, "POLYGON", 68}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const fs::path kmz = run_from_menu(c.command);
    std::size_t count = 0;
    // Counting just the expected kind keeps a feature of another geometry in the package from
    // upsetting the total.
    for (const auto& f : kml_test::Read_With_Ogr(kmz)) count += f.geometry_kind == c.kind ? 1 : 0;
    EXPECT_EQ(count, c.count);
  }
  dialogs.click("Do you want to save changes to the datasheet", "No");
}


// Circles, cylinders and tubes of the Globrix datasheet's points, each from
// its item of the Points or Lines menu.
TEST_F(GoogleEarthMenuTest, circle_cylinder_and_tube_tools_run_from_the_globrix_menus) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(10, 6);
  sheet.Define_Column(2, "Lon", ctXY, XY_DD);
  sheet.Define_Column(3, "Lat", ctXY, XY_DD);
  sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
  sheet.Define_Column(5, "Lon2", ctXY, XY_DD);
  sheet.Define_Column(6, "Lat2", ctXY, XY_DD);
  sheet.Define_Column(7, "Z2", ctZValue, Linear_Meters);
  // In each row the second end lies 0.001 degree north of the first and 10 m higher, so the tubes
  // have a length and a slope. The circles and cylinders are placed by columns 2 and 3.
  const char* rows[2][6] = {{"-105", "40", "10", "-105", "40.001", "20"},
                            {"-104.99", "40", "10", "-104.99", "40.001", "20"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  SetVarInt("GE", "X_COLUMN", 2);
  SetVarInt("GE", "Y_COLUMN", 3);
  // This sheet has no column of names, so labels are switched off.
  SetVarBool("GE", "LABEL_INCLUDE", false);
  const char* keys[] = {"X1_COLUMN", "Y1_COLUMN", "Z1_COLUMN", "X2_COLUMN", "Y2_COLUMN", "Z2_COLUMN"};
  // The keys are listed in the order of the columns, so key k belongs to column k + 2: X1_COLUMN
  // is 2 and Z2_COLUMN is 7. Reordering either list alone would swap coordinates.
  for (int k = 0; k < 6; ++k) SetVarInt("GE_TUBES_SIMPLE", keys[k], k + 2);
  // Two rows give two circles of one polygon each. A cylinder or a tube has 32 side panels and two
  // ends, so two of them give 2 x 34 = 68 polygons.
  const struct {
    TOvCommandType command;
    std::size_t polygons;
  } cases[] = {{ge_circles_simple_command, 2}, {ge_cylinders_simple_command, 68}, {ge_tubes_simple_command, 68}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const fs::path kmz = run_from_menu(c.command);
    std::size_t count = 0;
    for (const auto& f : kml_test::Read_With_Ogr(kmz)) count += f.geometry_kind == "POLYGON" ? 1 : 0;
    EXPECT_EQ(count, c.polygons);
  }
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// A survey of the Globrix datasheet from the Survey menu: the known station
// and the one its leg places, as placemarks.
TEST_F(GoogleEarthMenuTest, survey_to_points_runs_from_the_survey_menu) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(10, 6);
  sheet.Define_Column(2, "Point");
  sheet.Define_Column(3, "Lon", ctXY, XY_DD);
  sheet.Define_Column(4, "Lat", ctXY, XY_DD);
  sheet.Define_Column(5, "From");
  sheet.Define_Column(6, "To");
  sheet.Define_Column(7, "Bearing");
  sheet.Define_Column(8, "Distance", ctZValue, Linear_Meters);
  // One row carries both the known station and the leg: point 1 at -105, 40, then from 1 to 2 on
  // bearing 0 for 1000 m.
  const char* row[7] = {"1", "-105", "40", "1", "2", "0", "1000"};
  for (int c = 0; c < 7; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(1), row[c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  const char* keys[] = {"POINT_NUMBER_COLUMN", "X_COLUMN", "Y_COLUMN", "SURVEY_FROM_COLUMN", "SURVEY_TO_COLUMN",
                        "SURVEY_BEARING_COLUMN", "SURVEY_DISTANCE_COLUMN"};
  for (int k = 0; k < 7; ++k) SetVarInt("GE_SURVEY_TO_POINTS", keys[k], k + 2);
  // Zero stands for no column here, as the sheet has no descriptions.
  SetVarInt("GE_SURVEY_TO_POINTS", "DESCRIPTION_COLUMN", 0);
  const fs::path kmz = run_from_menu(ge_survey_to_points_command);
  const auto features = kml_test::Read_With_Ogr(kmz);
  ASSERT_EQ(features.size(), 2u);
  EXPECT_EQ(features[1].name, "2");
  EXPECT_NEAR(features[1].points[0].X, -105, 1e-12);
  // Bearing 0 is due north, so the longitude stays and the latitude grows by 1000 m. At about
  // 111,321 m to a degree that is 0.0089830557 degree, and the tolerance of 1e-8 degree is about a
  // millimetre on the ground.
  EXPECT_NEAR(features[1].points[0].Y, 40 + 0.0089830557, 1e-8);
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// The quick locator from the Points menu: a location typed in degrees goes
// to Google Earth with the dialog's button, and Finished keeps it for the
// next time.
TEST_F(GoogleEarthMenuTest, the_quick_locator_shows_a_location_and_keeps_it) {
  TOV& window = open_window();
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  SetVarBool("GE", "CONFIRM_AUTOLAUNCH", false);
  const fs::path package = fs::path(Current_Project_Folder()) / "Globrix_000.kmz";
  // The package must not exist yet, otherwise finding it later would not show that the dialog's
  // button wrote it.
  ASSERT_FALSE(fs::exists(package));
  bool shown = false;
  // The handler is registered before the item is triggered, so it is ready when the dialog opens.
  // It returns false for a dialog of another type, which leaves it waiting for the locator, and
  // true once it has worked through the form.
  dialogs.expect([&shown, &package](QWidget* dialog) {
    auto* form = qobject_cast<TQuickLocatorForm*>(dialog);
    if (!form) return false;
    TCoordinate_Input_Frame* frame = form->CF;
    frame->PageControl->SetActivePage(frame->LonLat_Page);
    // The page is chosen a second time through a press on its tab, at a point the control reports,
    // so the path of a mouse press is exercised too.
    const QPoint image = frame->PageControl->Tab_Point(frame->LonLat_Page, 8);
    frame->PageControl->Press_At(image.x(), image.y());
    frame->DD_Button->setChecked(true);
    frame->DD_X->setText(QStringLiteral("-106.25"));
    frame->DD_Y->setText(QStringLiteral("38.5"));
    // Pictures for the documentation when asked for: the dialog filled in.
    if (const char* pictures = std::getenv("OV_GE_SCREENSHOTS"))
      EXPECT_TRUE(form->grab().save(QString::fromUtf8(pictures) + "/quick_locator.png"));
    frame->Google_Earth_Button->click();
    // Sampled between the two buttons, while the dialog is still open. This ties the package to
    // the Google Earth button and not to Finished.
    shown = fs::exists(package);
    form->FinishedButton->click();
    return true;
  });
  // Runs just when the environment variable names a folder for the pictures. Without it the window
  // stays on the page it opened with, so the test must not depend on the Globrix page being shown.
  if (const char* pictures = std::getenv("OV_GE_SCREENSHOTS")) {
    window.Change_Page(Globrix_Page_Index);
    EXPECT_TRUE(window.grab().save(QString::fromUtf8(pictures) + "/globrix_page.png"));
  }
  QAction* item = command_action(ge_quick_locator_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  // The handler holds references to local variables, so the test waits for it to finish before
  // reading them.
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(shown);
  const auto features = kml_test::Read_With_Ogr(package);
  ASSERT_EQ(features.size(), 1u);
  // The placemark is named from the typed longitude and latitude joined by a comma.
  EXPECT_EQ(features[0].name, "-106.25,38.5");
  // After Finished, the typed text and the chosen unit are expected in the program variables,
  // which is where the location is kept for the next time. The unit is stored by its name in the
  // unit table.
  EXPECT_EQ(GetVarString("CONVERTOMATIC", "DD_LONGITUDE", ""), "-106.25");
  EXPECT_EQ(GetVarString("CONVERTOMATIC", "CONVERSION_TYPE", ""), Unit_Table[XY_DD].Name);
}

// Strike-and-dip disks from the Globrix Points menu.
TEST_F(GoogleEarthMenuTest, strike_dip_disks_run_from_the_points_menu) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(16, 6);
  sheet.Define_Column(2, "Lon", ctXY, XY_DD);
  sheet.Define_Column(3, "Lat", ctXY, XY_DD);
  sheet.Define_Column(4, "Direction");
  sheet.Define_Column(5, "Dip");
  const char* row[4] = {"-105", "40", "30", "45"};
  for (int c = 0; c < 4; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(1), row[c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  const char* keys[] = {"X_COLUMN", "Y_COLUMN", "DIRECTION_COLUMN", "DIP_COLUMN"};
  // Key k belongs to column k + 2, so the direction of 30 is read from column 4 and the dip of 45
  // from column 5.
  for (int k = 0; k < 4; ++k) SetVarInt("GE_STRIKE_DIP_DISKS_1", keys[k], k + 2);
  const fs::path disks = run_from_menu(ge_strike_dip_disks_1_command);
  std::size_t panels = 0;
  for (const auto& f : kml_test::Read_With_Ogr(disks)) panels += f.geometry_kind == "POLYGON" ? 1 : 0;
  EXPECT_EQ(panels, 34u) << "a disk of 32 side panels and two faces";
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// Cells of the Globrix datasheet's points from the Cell-Map menu: the
// frequency of a 2 x 1 lattice of one-degree cells.
TEST_F(GoogleEarthMenuTest, a_cell_map_runs_from_the_cell_map_menu) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(8, 6);
  sheet.Define_Column(2, "Lon", ctXY, XY_DD);
  sheet.Define_Column(3, "Lat", ctXY, XY_DD);
  sheet.Define_Column(4, "Value");
  // The longitudes are chosen around the cell edges: 0.5 and 0.6 share the cell that starts at
  // 0.5, and 1.5 opens the next one. The latitudes are equal, so there is a single row of cells.
  const char* rows[3][3] = {{"0.5", "0.5", "1"}, {"0.6", "0.5", "2"}, {"1.5", "0.5", "3"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  SetVarInt("GE_CELLMAP", "X_COLUMN", 2);
  SetVarInt("GE_CELLMAP", "Y_COLUMN", 3);
  SetVarInt("GE_CELLMAP", "Z_COLUMN", 4);
  SetVarInt("GE_CELLMAP", "DIMENSIONING", 0);
  SetVarInt("GE_CELLMAP", "SPACING_TYPE", 1);
  SetVarFloat("GE_CELLMAP", "LON_SPACING", 1);
  SetVarFloat("GE_CELLMAP", "LAT_SPACING", 1);
  const fs::path kmz = run_from_menu(ge_cellmap_frequency_command);
  std::vector<double> wests;
  // The first vertex of a polygon is taken as its western edge, and other features are passed
  // over.
  for (const auto& f : kml_test::Read_With_Ogr(kmz))
    if (f.geometry_kind == "POLYGON") wests.push_back(f.points[0].X);
  // Exact comparison of doubles works here because 0.5 and 1.5 have exact binary forms. It also
  // fixes the number of cells and their order.
  EXPECT_EQ(wests, (std::vector<double>{0.5, 1.5}));
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// A picture of the project folder draped around its centre from the Globrix
// Images menu.
TEST_F(GoogleEarthMenuTest, a_picture_is_draped_from_the_images_menu) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
  // The row below names the picture without a folder, so the file has to be in the project folder
  // before the command runs.
  kml_test::Write_Bitmap(fs::path(Current_Project_Folder()) / "Outcrop.bmp");
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(10, 6);
  sheet.Define_Column(2, "File");
  sheet.Define_Column(3, "Name");
  sheet.Define_Column(4, "Lon", ctXY, XY_DD);
  sheet.Define_Column(5, "Lat", ctXY, XY_DD);
  sheet.Define_Column(6, "Width", ctZValue, Linear_Meters);
  sheet.Define_Column(7, "Height", ctZValue, Linear_Meters);
  const char* row[6] = {"Outcrop.bmp", "Outcrop", "-105", "40", "50", "50"};
  for (int c = 0; c < 6; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(1), row[c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  // The settings of this one command are spread over several sections: file and name in the first,
  // position in the second, size in the fourth.
  SetVarInt("GE_PICS_1", "FILE_NAME_COLUMN", 2);
  SetVarInt("GE_PICS_1", "NAME_COLUMN", 3);
  SetVarInt("GE_PICS_2", "X_COLUMN", 4);
  SetVarInt("GE_PICS_2", "Y_COLUMN", 5);
  SetVarInt("GE_PICS_4", "WIDTH_COLUMN", 6);
  SetVarInt("GE_PICS_4", "HEIGHT_COLUMN", 7);
  const fs::path kmz = run_from_menu(ge_drape_centered_images_command);
  const auto features = kml_test::Read_With_Ogr(kmz);
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].name, "Outcrop");
  // The picture travels inside the package under its own file name, as the last entry.
  EXPECT_EQ(kml_test::Package_Entry_Names(kmz).back(), "Outcrop.bmp");
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// A polygon map of the Globrix datasheet from the Polygons menu: one lot
// over four vertices of a vertex table in the project folder.
TEST_F(GoogleEarthMenuTest, a_polygon_map_runs_from_the_polygons_menu) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
  const fs::path vertices = fs::path(Current_Project_Folder()) / "Vertices.ovDat";
  {
    // The vertex table is built in a grid of its own, inside a block, and saved to a file. The
    // main datasheet then holds just references to vertices by number.
    TSuperGrid table(Generic_Personality);
    table.Clear(6, 8);
    table.Define_Column(2, "Vertex");
    table.Define_Column(3, "Lon", ctXY, XY_DD);
    table.Define_Column(4, "Lat", ctXY, XY_DD);
    const char* rows[4][3] = {{"1", "-105", "40"}, {"2", "-104.99", "40"}, {"3", "-104.99", "40.01"}, {"4", "-105", "40.01"}};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) table.Set_Cells(c + 2, table.Grid_Row_Of(r + 1), rows[r][c]);
    table.XML_Save(vertices.string(), false);
  }
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(12, 6);
  sheet.Define_Column(2, "Type");
  sheet.Define_Column(3, "Title");
  // The vertex columns run from 8 to 11 and are titled V1 to V4, since the title number is c - 7.
  // Columns 4 to 7 are left undefined.
  for (int c = 8; c <= 11; ++c) sheet.Define_Column(c, "V" + std::to_string(c - 7));
  const char* row[6] = {"P", "Lot", "1", "2", "3", "4"};
  // The values do not lie side by side as in the other tests, so each has its column listed: type
  // and title in 2 and 3, the vertex numbers from 8 on.
  const int columns[6] = {2, 3, 8, 9, 10, 11};
  for (int c = 0; c < 6; ++c) sheet.Set_Cells(columns[c], sheet.Grid_Row_Of(1), row[c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  SetVarString("GE_POLYMAP", "VERTEX_TABLE_NAME", vertices.string());
  SetVarInt("GE_POLYMAP", "DATA_TYPE_COLUMN", 2);
  SetVarInt("GE_POLYMAP", "TITLE_COLUMN", 3);
  // Just the first vertex column is set; the tool takes the further vertices from the columns
  // after it.
  SetVarInt("GE_POLYMAP", "VERTEX_1_COLUMN", 8);
  const fs::path kmz = run_from_menu(ge_polymap_command);
  const auto features = kml_test::Read_With_Ogr(kmz);
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].name, "Lot");
  // Four vertices give five points because a polygon's ring repeats its first point to close.
  EXPECT_EQ(features[0].points.size(), 5u);
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// The tours of a package: its document read back, after OGR has opened it.
std::vector<kml_test::TTour> Tours_Of(const fs::path& kmz) {
  // Checks that OGR can open the package as well, since the tours themselves are read by a
  // separate parser. The check is nonfatal because this function returns a value.
  EXPECT_FALSE(kml_test::Ogr_Layer_Names(kmz).empty()) << kmz;
  platform::TZipReader reader(kmz.string());
  // Takes the first entry with the .kml extension, whatever its name, as the document is named
  // after the package. Its contents are fetched by the same index.
  for (std::size_t k = 0; k < reader.Entries().size(); ++k)
    if (fs::path(reader.Entries()[k].Name).extension() == ".kml") return kml_test::Read_Tours(reader.Read(k));
  ADD_FAILURE() << "no document in " << kmz;
  return {};
}

// The tours of the Flyover menu on the Globrix datasheet's points: along
// them, round each, from space down onto a centre, a virtual tour of them
// as sites, and a golf shot; each package's flights counted and checked.
TEST_F(GoogleEarthMenuTest, tours_run_from_the_flyover_menu) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(10, 6);
  sheet.Define_Column(2, "Lon", ctXY, XY_DD);
  sheet.Define_Column(3, "Lat", ctXY, XY_DD);
  sheet.Define_Column(4, "Elev", ctZValue, Linear_Meters);
  sheet.Define_Column(5, "Radius", ctZValue, Linear_Meters);
  for (int c = 6; c <= 8; ++c) sheet.Define_Column(c, "V" + std::to_string(c));
  // No column variables are set for these tools, so the order of the columns matters: position,
  // elevation and radius first, then the three numeric columns 6 to 8.
  const char* rows[3][7] = {{"-105", "40", "1800", "300", "-30", "5", "36"},
                            {"-104.99", "40", "1850", "200", "-40", "5", "36"},
                            {"-104.98", "40.01", "1900", "250", "-50", "5", "36"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 7; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  // This tour flies to a centre given by variables and not by the sheet. It is the position of the
  // first row, which lets the loop check the same starting longitude for each command.
  SetVarFloat("GE_FLYOVER4", "LONGITUDE", -105);
  SetVarFloat("GE_FLYOVER4", "LATITUDE", 40);
  const struct {
    TOvCommandType command;
    std::size_t flights;
  } runs[] = {{ge_flyover2_command, 3}, {ge_flyover3_command, 3}, {ge_flyover5_command, 111},
              {ge_flyover4_command, 116}, {ge_virtual_tour_command, 23}};
  for (const auto& run : runs) {
    const std::vector<kml_test::TTour> tours = Tours_Of(run_from_menu(run.command));
    ASSERT_EQ(tours.size(), 1u) << run.command;
    const auto flights = tours[0].flights();
    // Fatal, so that a tour without flights does not reach the access to the first one.
    ASSERT_EQ(flights.size(), run.flights) << run.command;
    EXPECT_NEAR(flights[0]->longitude, -105, 1e-9) << run.command;
  }

  // The scripted tour and the golf shot read columns of their own.
  sheet.Clear(10, 6);
  sheet.Define_Column(2, "Command");
  sheet.Define_Column(3, "Lon", ctXY, XY_DD);
  sheet.Define_Column(4, "Lat", ctXY, XY_DD);
  // The scripted tour reads a command word in each row. START and CIRCLE at the same place are
  // expected to give 37 flights together.
  const char* script[2][3] = {{"START", "-105", "40"}, {"CIRCLE", "-105", "40"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), script[r][c]);
  const std::vector<kml_test::TTour> scripted = Tours_Of(run_from_menu(ge_flyover1_command));
  ASSERT_EQ(scripted.size(), 1u);
  EXPECT_EQ(scripted[0].flights().size(), 37u);

  sheet.Clear(10, 6);
  sheet.Define_Column(2, "Hole");
  sheet.Define_Column(3, "Tee lon", ctXY, XY_DD);
  sheet.Define_Column(4, "Tee lat", ctXY, XY_DD);
  sheet.Define_Column(5, "Tee elev", ctZValue, Linear_Meters);
  sheet.Define_Column(6, "Pin lon", ctXY, XY_DD);
  sheet.Define_Column(7, "Pin lat", ctXY, XY_DD);
  sheet.Define_Column(8, "Pin elev", ctZValue, Linear_Meters);
  // Tee and pin share their longitude and elevation and lie 0.003 degree of latitude apart, a shot
  // of about 334 m due north.
  const char* hole[7] = {"1", "-105", "40", "1600", "-105", "40.003", "1600"};
  for (int c = 0; c < 7; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(1), hole[c]);
  const fs::path golf = run_from_menu(ge_golfsim01_command);
  const std::vector<kml_test::TTour> shot = Tours_Of(golf);
  ASSERT_EQ(shot.size(), 1u);
  // A lower bound and not an exact count, so the number of steps in the shot may change without
  // breaking the test.
  EXPECT_GT(shot[0].flights().size(), 8u);
  const auto tee = kml_test::Read_With_Ogr(golf);
  // The tour does not appear among the features OGR reads, so the one feature left is the
  // placemark, named from the Hole column.
  ASSERT_EQ(tee.size(), 1u);
  EXPECT_EQ(tee[0].name, "Hole #1");
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// What the user copied in Google Earth: a placemark circled and a path
// flown from the Flyover menu, and a path flown by a script run beside the
// window on the same display.
TEST_F(GoogleEarthMenuTest, clipboard_fly_overs_read_what_was_copied) {
  open_window();
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  // The duration is chosen for easy numbers: 72 seconds over 36 steps of 10 degrees gives the 2
  // seconds expected of each smooth flight below.
  SetVarFloat("GE_CLIP2CIRC", "RADIUS", 400);
  SetVarFloat("GE_CLIP2CIRC", "DURATION", 72);
  // The Placemark and kml elements are left open here. Each text put on the clipboard has to add
  // its geometry and both closing tags.
  const QString head = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark>"
      "<name>Copied</name>");
  QGuiApplication::clipboard()->setText(head +
                                        "<Point><coordinates>-106.25,39.75,0</coordinates></Point></Placemark></kml>");
  const std::vector<kml_test::TTour> circle = Tours_Of(run_from_menu(ge_clip2circ_command));
  ASSERT_EQ(circle.size(), 1u);
  const auto round = circle[0].flights();
  // The 38 flights are one jump to the starting point and then 37 positions, as a full circle in
  // steps of 10 degrees counts both 0 and 360.
  ASSERT_EQ(round.size(), 38u);
  EXPECT_EQ(round[0]->mode, "bounce");
  EXPECT_EQ(round[0]->duration, 0);
  EXPECT_EQ(round[0]->altitude_mode, "relativeToGround");
  EXPECT_NEAR(round[0]->longitude, -106.25, 1e-9);
  // The circle starts south of the placemark: 400 m is about 0.0036 degree, so the latitude is
  // near 39.7464. The tolerance of 1e-4 degree is about 11 m.
  EXPECT_NEAR(round[0]->latitude, 39.75 - 400 / 111320.0, 1e-4) << "due south";
  for (std::size_t k = 1; k < round.size(); ++k) {
    EXPECT_EQ(round[k]->mode, "smooth");
    EXPECT_EQ(round[k]->duration, 2);
  }

  const QString path = head +
                       "<LineString><coordinates>-106,39 -105.99,39 -105.98,39.01 -105.97,39.02</coordinates>"
                       "</LineString></Placemark></kml>";
  // Replaces the copied point before the next command runs, as each command reads whatever the
  // clipboard holds at that moment.
  QGuiApplication::clipboard()->setText(path);
  const std::vector<kml_test::TTour> flown = Tours_Of(run_from_menu(ge_clip2fly_command));
  ASSERT_EQ(flown.size(), 1u);
  // One flight for each of the four vertices, in their order, so index 2 is the vertex at -105.98.
  ASSERT_EQ(flown[0].flights().size(), 4u);
  EXPECT_EQ(flown[0].flights()[3]->tilt, 0) << "the last flight looks straight down";
  EXPECT_NEAR(flown[0].flights()[2]->longitude, -105.98, 1e-9);

  // The script's program reads the display's clipboard, which this process
  // owns and serves while the script runs.
  const fs::path scripted = account.root() / "Scripted";
  fs::create_directories(scripted);
  // The DEFINE lines come before EXECUTE because the command uses the values set by then.
  ov_test::write_file(scripted / "fly.ocl",
                      "DEFINE: GE LAUNCH_GOOGLE_EARTH No\r\nDEFINE: GE_CLIP2FLY TILT -45\r\nEXECUTE: ge_clip2fly\r\n");
  QProcess script;
  // The child process gets the test account's environment, so it works with the same isolated
  // settings as the window.
  script.setEnvironment(account.process_environment());
  script.start(QStringLiteral(ORVANE16_PROGRAM), {QString::fromStdString((scripted / "fly.ocl").string())});
  // Polled, and not a blocking wait on the process, because this process has to go on handling
  // events to answer the child's requests for the clipboard.
  ASSERT_TRUE(Wait_Until([&script] { return script.state() == QProcess::NotRunning; }, 120000));
  EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
  const std::vector<kml_test::TTour> by_script = Tours_Of(scripted / "Globrix_000.kmz");
  ASSERT_EQ(by_script.size(), 1u);
  ASSERT_EQ(by_script[0].flights().size(), 4u);
  // The variable counts from the horizontal and the tour's tilt from straight down, so -45 becomes
  // 90 - 45 = 45.
  EXPECT_EQ(by_script[0].flights()[0]->tilt, 45);
  EXPECT_NEAR(by_script[0].flights()[3]->latitude, 39.02, 1e-9);

  // The copied placemark circled by a script: its own radius and tilt.
  QGuiApplication::clipboard()->setText(head +
                                        "<Point><coordinates>-106.5,39.5,0</coordinates></Point></Placemark></kml>");
  ov_test::write_file(scripted / "circle.ocl",
                      "DEFINE: GE LAUNCH_GOOGLE_EARTH No\r\nDEFINE: GE_CLIP2CIRC RADIUS 200\r\n"
                      "DEFINE: GE_CLIP2CIRC TILT -30\r\nEXECUTE: ge_clip2circ\r\n");
  QProcess circling;
  circling.setEnvironment(account.process_environment());
  circling.start(QStringLiteral(ORVANE16_PROGRAM), {QString::fromStdString((scripted / "circle.ocl").string())});
  ASSERT_TRUE(Wait_Until([&circling] { return circling.state() == QProcess::NotRunning; }, 120000));
  EXPECT_EQ(circling.exitCode(), 0) << circling.readAllStandardError().toStdString();
  const std::vector<kml_test::TTour> circled = Tours_Of(scripted / "Globrix_001.kmz");
  ASSERT_EQ(circled.size(), 1u);
  const auto steps = circled[0].flights();
  ASSERT_EQ(steps.size(), 38u);
  // The script's tilt of -30 becomes 90 - 30 = 60.
  EXPECT_EQ(steps[0]->tilt, 60);
  EXPECT_NEAR(steps[0]->latitude, 39.5 - 200 / 111320.0, 1e-4) << "due south";
  // Flight 0 is the jump and flight 1 repeats the southern point, so flight 10 is nine steps of 10
  // degrees on, a quarter circle to the west. A degree of longitude shrinks with the cosine of the
  // latitude, so 200 m is about 0.00233 degree here against 0.0018 for latitude.
  EXPECT_NEAR(steps[10]->longitude, -106.5 - 200 / (111320.0 * std::cos(39.5 * M_PI / 180)), 1e-4) << "due west";
}

// The project's boreholes from the Borehole Manager's Map menu, and their
// stratigraphy as logs from the Globrix Points menu's strat log item.
TEST_F(GoogleEarthMenuTest, boreholes_and_strat_logs_run_from_their_menus) {
  open_window();
  TDbConnection& db = dm->ADOConnection1;
  // Boreholes are placed in local metres. The two ProjectInfo rows below tie the local origin to
  // longitude -105 and latitude 40.
  Use_Local_Metres();
  for (const char* row : {"('DBUnits', 'LCS Lon', '-105')", "('DBUnits', 'LCS Lat', '40')"})
    db.Execute(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ") + row);
  // The borehole sits at easting 0 and northing 0, so it is expected exactly on the origin's
  // longitude and latitude. Its collar at 30 and depth of 20 give the altitudes checked at the
  // end.
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES "
      "('MW-2', 1, 1, 0, 0, 30, 30, 20, 1, 0, 0, 0, 0)");
  db.Execute(
      "INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], "
      "[FillPercent], [ShowInLegend], [GValue]) VALUES ('Alluvium', 3, 3, 1, 255, 0, 100, 1, 1)");
  // The tables are joined without a condition to pick up the generated ids. That yields a single
  // interval because there is one borehole and one type; a second of either would add a row for
  // each pair.
  db.Execute(
      "INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 0, 20, T.[StratTypeId] "
      "FROM [Location] L, [StratType] T");
  // Opened after the direct inserts, so that the program's own tables include the new rows.
  dm->OpenDatabase();
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  SetVarBool("GE_BOREHOLE_MAP", "INCLUDE_STRATIGRAPHY", true);
  const fs::path map = run_from_menu(ge_borehole_map_advanced_command);
  const auto placed = kml_test::Read_With_Ogr(map);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].name, "MW-2");
  EXPECT_NEAR(placed[0].points[0].X, -105, 1e-9);
  EXPECT_NEAR(placed[0].points[0].Y, 40, 1e-9);

  SetVarBool("GE_STRAT_LOGS_ADVANCED", "ALL_BOREHOLES", true);
  // Without automatic offset, with an exaggeration of 1 and no vertical offset, altitudes in the
  // package equal the real elevations, which the limits below depend on.
  SetVarBool("GE_OFFSET", "AUTO_OFFSET", false);
  SetVarFloat("GE_OFFSET", "EXAGGERATION", 1);
  SetVarFloat("GE_OFFSET", "VERTICAL_OFFSET", 0);
  const fs::path logs = run_from_menu(ge_strat_logs_advanced_command);
  // The starting values are far out of range, so if no polygon matches the name both checks at the
  // end fail.
  double low = 1e300, high = -1e300;
  for (const auto& f : kml_test::Read_With_Ogr(logs))
    if (f.geometry_kind == "POLYGON" && f.name == "Alluvium")
      for (const xyz_type& p : f.points) low = std::min(low, p.Z), high = std::max(high, p.Z);
  // The layer runs from depth 0 to 20 below a collar at 30, so its top is at 30 - 0 = 30 and its
  // base at 30 - 20 = 10.
  EXPECT_NEAR(high, 30, 1e-6);
  EXPECT_NEAR(low, 10, 1e-6);
}

}  // namespace
}  // namespace ov_program
