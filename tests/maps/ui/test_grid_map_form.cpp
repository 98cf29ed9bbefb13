/*
 * Runs the grid map command through its options form, from a sample datasheet to the finished map
 * in a 2D tab. The fixture installs the services that the command looks up globally and removes
 * them again, since they point to members of the fixture. The test then checks for a written grid
 * file and for enough strong colour in a picture of the form.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/command_services.h"
#include "commands/command_table.h"
#include "commands/settings_fixture.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "database/plot_project_sources.h"
#include "datasheet/super_grid.h"
#include "maps/commands/grid_map_commands.h"
#include "modeling/modeling_services.h"
#include "plot2d/g_object.h"
#include "plot2d/render/plot_file_rendering.h"
#include "plot2d/render/plot_rendering.h"

namespace {

// The demo's survey in UTM metres.
class TMetreProject : public IModeling_Services {
 public:
  TModeling_Project_Units Project_Units() override {
    TModeling_Project_Units units;
    units.Out_XY_Units = units.Coord_Type = XY_UTM_Meters;
    units.Out_Z_Units = Linear_Meters;
    return units;
  }
  TModeling_Project_Dimensions Project_Dimensions() override {
    // Each direction gives minimum, maximum, spacing and number of nodes, which must agree: 1000 /
    // 20 + 1 = 51 across, and 400 / 10 + 1 = 41 vertically.
    return {500000, 501000, 20, 51, 4000000, 4001000, 20, 51, 0, 400, 10, 41};
  }
  // The project has no fault tables, and the two questions below are answered with yes, so the
  // command never waits for a user.
  bool Fault_Table_Exists(const std::string&) override { return false; }
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override { return {}; }
  bool Confirm_No_Points_In_Window() override { return true; }
  bool Show_Declustering_Report(const TDeclustering_Report&) override { return true; }
};

// The grid-based map command run from its options form with the shipped
// menus on the demo's datasheet: Process grids the points and shows the map
// in a 2D tab. With OV_SCREENSHOT set the form is saved there as a picture.
class GridMapFormTest : public ov_test::SettingsTest {
 protected:
  // Registered by address in SetUp, so it has to live until TearDown clears the registration.
  TMetreProject metres;
  TSuperGrid sheet{Generic_Personality};
  // Read before the settings fixture points OV_TABLES at its own folder.
  const std::string shipped = std::getenv("OV_TABLES");

  void SetUp() override {
    SettingsTest::SetUp();
    write_table(ov_test::read_file(shipped + "/menus.txt"));
    SetVarString("SYS", "SYMBOL_TABLE", shipped + "/ov_sym.sym");
    SetVarString("SYS", "PATTERN_TABLE", shipped + "/Toolvane.OvPat");
    Define_Command_Attributes();
    Set_Modeling_Services(&metres);
    Install_Diagram_Surface_Maker();
    Install_Plot_Project_Services();
    Install_Plot_Raster_Renderer();
    Install_2D_Viewer_Frame();
    Register_Grid_Map_Commands();
    // A failed load ends SetUp here, and the test body is then not run.
    ASSERT_TRUE(sheet.XML_Load(std::string(OV_SAMPLES_FOLDER) + "/Survey.ovDat"));
    // Gives the command the fixture's own sheet. The function holds this fixture's pointer, so
    // TearDown replaces the services with empty ones.
    Command_Services().Utilities_Datasheet = [this]() -> TSuperGrid* { return &sheet; };
  }
  void TearDown() override {
    // Windows go first, while the sheet and services they may still use exist. The next line
    // carries out deletions that Qt has only queued.
    for (QWidget* window : QApplication::topLevelWidgets()) delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Command_Services() = TCommandServices();
    Options_Form_Frames() = TOptionsFormFrames();
    // Registering a null handler takes the command out again.
    Register_Command(gridmap_command, nullptr);
    Register_Command(gridmap_2_command, nullptr);
    Set_Diagram_Surface_Maker(nullptr);
    Set_Modeling_Services(nullptr);
    SettingsTest::TearDown();
  }
};

TEST_F(GridMapFormTest, process_grids_the_datasheet_and_shows_the_map_in_a_2d_tab) {
  // Puts the grid in the test's project folder, where its existence is checked after the run.
  SetVarString("GRIDMAP", "NEW_GRID_NAME", (project / "Survey.OvGrd").string());
  SetVarBool("RADLAB", "PLOT_LABELS", true);
  SetVarInt("RADLAB", "COLUMN_1", 4);
  TSuperMenuForm form(gridmap_command, &sheet, nullptr);
  form.load_menu();
  form.resize(1100, 750);
  form.show();

  form.process_action_Execute();
  // The text after the check is evaluated only when it fails, that is when there is a box, so
  // front() is not called on an empty list.
  EXPECT_TRUE(face.boxes.empty()) << face.boxes.front().lines.front();
  ASSERT_TRUE(form.Tab_Shown(form.Scenaro2DSheet1));
  EXPECT_EQ(form.PageControl->tabText(form.PageControl->indexOf(form.Scenaro2DSheet1)), "Grid-Based Map (2D)");
  EXPECT_EQ(form.PageControl->currentWidget(), form.Scenaro2DSheet1);
  EXPECT_TRUE(std::filesystem::exists(project / "Survey.OvGrd"));

  // Lets pending layout and paint events run, so that the picture shows the new tab.
  QApplication::processEvents();
  const QImage shot = form.grab().toImage();
  // The tab shows the map: plenty of band colours, not a blank page.
  int coloured = 0;
  // Looks at every seventh pixel both ways. At 1100 x 750 that is 158 * 108, about 17000 samples,
  // of which 500 are roughly 3 %.
  for (int y = 0; y < shot.height(); y += 7)
    for (int x = 0; x < shot.width(); x += 7) {
      const QColor c = shot.pixelColor(x, y);
      // The spread between the strongest and weakest channel is 0 for greys, black and white, so
      // ordinary text and background do not count; a red of 200, 60, 60 has 140 and does.
      if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80) ++coloured;
    }
  EXPECT_GT(coloured, 500);
  if (const char* target = std::getenv("OV_SCREENSHOT")) shot.save(QString::fromUtf8(target));
}

}  // namespace
