// The Google Earth tools run from the Globrix page's menus as a user runs
// them: the item, its options form, Execute, and the package in the project
// folder, read back by OGR.

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "datasheet/ui/super_grid_frame.h"
#include "kml/kml_fixture.h"
#include "kml/ui/coordinate_input_frame.h"
#include "options/ui/option_tabs.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

namespace fs = std::filesystem;

class GoogleEarthMenuTest : public ProgramTest {
 protected:
  // Runs the command from its menu item and its form's Execute; the package
  // the run made (empty when none).
  fs::path run_from_menu(TOvCommandType command) {
    const fs::path folder = Current_Project_Folder();
    std::vector<fs::path> before;
    for (const auto& entry : fs::directory_iterator(folder)) before.push_back(entry.path());
    QAction* item = command_action(command);
    EXPECT_NE(item, nullptr) << command;
    if (!item) return {};
    EXPECT_TRUE(item->isEnabled()) << command;
    item->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
    EXPECT_NE(form, nullptr) << command;
    if (!form) return {};
    form->process_action_Execute();
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    form->close();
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
  sheet.Define_Column(2, "Lon", ctXY, XY_DD);
  sheet.Define_Column(3, "Lat", ctXY, XY_DD);
  sheet.Define_Column(4, "Value");
  sheet.Define_Column(5, "Name");
  sheet.Define_Column(6, "Height", ctZValue, Linear_Meters);
  const char* rows[2][5] = {{"-105", "40", "1", "Camp", "20"}, {"-104.5", "40.5", "3", "Pit", "40"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  SetVarInt("GE", "X_COLUMN", 2);
  SetVarInt("GE", "Y_COLUMN", 3);
  SetVarInt("GE", "Z_COLUMN", 4);
  SetVarBool("GE", "LABEL_INCLUDE", true);
  SetVarInt("GE", "LABEL_COLUMN", 5);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  SetVarBool("GE_ICONS_ADVANCED", "ALTITUDE_UNIFORM", false);
  SetVarInt("GE_ICONS_ADVANCED", "ALTITUDE_COLUMN", 6);
  for (const TOvCommandType command :
       {ge_icons_simple_command, ge_icons_proportional_command, ge_icons_advanced_command}) {
    SCOPED_TRACE(command);
    const fs::path kmz = run_from_menu(command);
    const auto features = kml_test::Read_With_Ogr(kmz);
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[1].name, "Pit");
    EXPECT_NEAR(features[1].points[0].X, -104.5, 1e-12);
    EXPECT_NEAR(features[1].points[0].Y, 40.5, 1e-12);
    EXPECT_NEAR(features[1].points[0].Z, command == ge_icons_advanced_command ? 40 : 0, 1e-12);
  }
  SetVarInt("GE_RASTER_LABELS", "LABEL_COLUMN", 5);
  SetVarInt("GE_RASTER_LABELS", "COLOR_COLUMN", 4);
  SetVarInt("GE_RASTER_LABELS", "SIZE_COLUMN", 6);
  SetVarInt("GE_RASTER_LABELS", "X_COLUMN", 2);
  SetVarInt("GE_RASTER_LABELS", "Y_COLUMN", 3);
  const fs::path labels = run_from_menu(ge_raster_labels_command);
  EXPECT_EQ(kml_test::Package_Entry_Names(labels),
            (std::vector<std::string>{labels.stem().string() + ".kml", "F_Camp.png", "F_Pit.png"}));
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
  const char* rows[3][4] = {{"-105", "40", "-104.99", "40"}, {"-104.99", "40", "-104.99", "40.01"},
                            {"-105", "40.01", "-105", "40"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  for (const char* section : {"GE_POLYLINE", "GE_POLYGON", "GE_PIPELINE"}) {
    SetVarInt(section, "X_COLUMN", 2);
    SetVarInt(section, "Y_COLUMN", 3);
  }
  SetVarInt("GE_LINES_2D", "X1_COLUMN", 2);
  SetVarInt("GE_LINES_2D", "Y1_COLUMN", 3);
  SetVarInt("GE_LINES_2D", "X2_COLUMN", 4);
  SetVarInt("GE_LINES_2D", "Y2_COLUMN", 5);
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
  const char* rows[2][6] = {{"-105", "40", "10", "-105", "40.001", "20"},
                            {"-104.99", "40", "10", "-104.99", "40.001", "20"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  SetVarInt("GE", "X_COLUMN", 2);
  SetVarInt("GE", "Y_COLUMN", 3);
  SetVarBool("GE", "LABEL_INCLUDE", false);
  const char* keys[] = {"X1_COLUMN", "Y1_COLUMN", "Z1_COLUMN", "X2_COLUMN", "Y2_COLUMN", "Z2_COLUMN"};
  for (int k = 0; k < 6; ++k) SetVarInt("GE_TUBES_SIMPLE", keys[k], k + 2);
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
  const char* row[7] = {"1", "-105", "40", "1", "2", "0", "1000"};
  for (int c = 0; c < 7; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(1), row[c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  const char* keys[] = {"POINT_NUMBER_COLUMN", "X_COLUMN", "Y_COLUMN", "SURVEY_FROM_COLUMN", "SURVEY_TO_COLUMN",
                        "SURVEY_BEARING_COLUMN", "SURVEY_DISTANCE_COLUMN"};
  for (int k = 0; k < 7; ++k) SetVarInt("GE_SURVEY_TO_POINTS", keys[k], k + 2);
  SetVarInt("GE_SURVEY_TO_POINTS", "DESCRIPTION_COLUMN", 0);
  const fs::path kmz = run_from_menu(ge_survey_to_points_command);
  const auto features = kml_test::Read_With_Ogr(kmz);
  ASSERT_EQ(features.size(), 2u);
  EXPECT_EQ(features[1].name, "2");
  EXPECT_NEAR(features[1].points[0].X, -105, 1e-12);
  EXPECT_NEAR(features[1].points[0].Y, 40 + 0.0089830557, 1e-8);
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// The quick locator from the Points menu: a location typed in degrees goes
// to Google Earth with the dialog's button, and Finished keeps it for the
// next time.
TEST_F(GoogleEarthMenuTest, the_quick_locator_shows_a_location_and_keeps_it) {
  open_window();
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  SetVarBool("GE", "CONFIRM_AUTOLAUNCH", false);
  const fs::path package = fs::path(Current_Project_Folder()) / "Globrix_000.kmz";
  ASSERT_FALSE(fs::exists(package));
  bool shown = false;
  dialogs.expect([&shown, &package](QWidget* dialog) {
    auto* form = qobject_cast<TQuickLocatorForm*>(dialog);
    if (!form) return false;
    TCoordinate_Input_Frame* frame = form->CF;
    frame->PageControl->SetActivePage(frame->LonLat_Page);
    const QPoint image = frame->PageControl->Tab_Point(frame->LonLat_Page, 8);
    frame->PageControl->Press_At(image.x(), image.y());
    frame->DD_Button->setChecked(true);
    frame->DD_X->setText(QStringLiteral("-106.25"));
    frame->DD_Y->setText(QStringLiteral("38.5"));
    frame->Google_Earth_Button->click();
    shown = fs::exists(package);
    form->FinishedButton->click();
    return true;
  });
  QAction* item = command_action(ge_quick_locator_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(shown);
  const auto features = kml_test::Read_With_Ogr(package);
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].name, "-106.25,38.5");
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
  for (const auto& f : kml_test::Read_With_Ogr(kmz))
    if (f.geometry_kind == "POLYGON") wests.push_back(f.points[0].X);
  EXPECT_EQ(wests, (std::vector<double>{0.5, 1.5}));
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// A picture of the project folder draped around its centre from the Globrix
// Images menu.
TEST_F(GoogleEarthMenuTest, a_picture_is_draped_from_the_images_menu) {
  TOV& window = open_window();
  window.Change_Page(Globrix_Page_Index);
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
  for (int c = 8; c <= 11; ++c) sheet.Define_Column(c, "V" + std::to_string(c - 7));
  const char* row[6] = {"P", "Lot", "1", "2", "3", "4"};
  const int columns[6] = {2, 3, 8, 9, 10, 11};
  for (int c = 0; c < 6; ++c) sheet.Set_Cells(columns[c], sheet.Grid_Row_Of(1), row[c]);
  SetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false);
  SetVarString("GE_POLYMAP", "VERTEX_TABLE_NAME", vertices.string());
  SetVarInt("GE_POLYMAP", "DATA_TYPE_COLUMN", 2);
  SetVarInt("GE_POLYMAP", "TITLE_COLUMN", 3);
  SetVarInt("GE_POLYMAP", "VERTEX_1_COLUMN", 8);
  const fs::path kmz = run_from_menu(ge_polymap_command);
  const auto features = kml_test::Read_With_Ogr(kmz);
  ASSERT_EQ(features.size(), 1u);
  EXPECT_EQ(features[0].name, "Lot");
  EXPECT_EQ(features[0].points.size(), 5u);
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

// The project's boreholes from the Borehole Manager's Map menu, and their
// stratigraphy as logs from the Globrix Points menu's strat log item.
TEST_F(GoogleEarthMenuTest, boreholes_and_strat_logs_run_from_their_menus) {
  open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  for (const char* row : {"('DBUnits', 'LCS Lon', '-105')", "('DBUnits', 'LCS Lat', '40')"})
    db.Execute(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ") + row);
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES "
      "('MW-2', 1, 1, 0, 0, 30, 30, 20, 1, 0, 0, 0, 0)");
  db.Execute(
      "INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], "
      "[FillPercent], [ShowInLegend], [GValue]) VALUES ('Alluvium', 3, 3, 1, 255, 0, 100, 1, 1)");
  db.Execute(
      "INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 0, 20, T.[StratTypeId] "
      "FROM [Location] L, [StratType] T");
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
  SetVarBool("GE_OFFSET", "AUTO_OFFSET", false);
  SetVarFloat("GE_OFFSET", "EXAGGERATION", 1);
  SetVarFloat("GE_OFFSET", "VERTICAL_OFFSET", 0);
  const fs::path logs = run_from_menu(ge_strat_logs_advanced_command);
  double low = 1e300, high = -1e300;
  for (const auto& f : kml_test::Read_With_Ogr(logs))
    if (f.geometry_kind == "POLYGON" && f.name == "Alluvium")
      for (const xyz_type& p : f.points) low = std::min(low, p.Z), high = std::max(high, p.Z);
  EXPECT_NEAR(high, 30, 1e-6);
  EXPECT_NEAR(low, 10, 1e-6);
}

}  // namespace
}  // namespace ov_program
