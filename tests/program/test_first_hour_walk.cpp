// A map-maker's first hour, walked through the running program's window on
// a fresh account: a survey sheet opened and the project dimensions scanned
// from it; grid-based maps by inverse distance, by kriging with the
// variogram editor and by triangulation; the map refused by the MapInfo
// export until it has a projection, then exported with its coordinate
// system; a stereonet, a rose diagram and a histogram of an orientation
// sheet; a 3D surface; the map saved, closed and reopened in a viewer
// window. With OV_WALK_SCREENSHOTS naming a folder, every step leaves its
// picture there (docs/first_hour holds them).

#include <QAction>
#include <QApplication>
#include <QDialog>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_window.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "database/global_obj.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "modeling/grid/grd.h"
#include "modeling/ui/variogram_editor.h"
#include "options/ui/output_info_frame.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"
#include "program/program_harness.h"
#include "program/walk_steps.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// Fifteen planes as a geologist logs them, by dip direction and dip, with a
// grade for the histogram (15 values from 1.1 to 4.0).
std::string orientation_sheet() {
  const char* rows[] = {"120\t60\t1.1", "125\t55\t1.3", "115\t62\t1.6", "130\t58\t1.8", "118\t65\t2.0",
                        "123\t50\t2.2", "128\t63\t2.5", "112\t57\t2.7", "290\t40\t2.9", "200\t75\t3.1",
                        "121\t61\t3.3", "127\t54\t3.5", "119\t59\t3.7", "124\t66\t3.9", "116\t52\t4.0"};
  std::string data;
  for (const char* row : rows) data += std::string("1\t") + row + "\n";
  auto column = [](const char* title, const char* type) {
    return std::string("<COLUMN><TITLE>") + title + "</TITLE><WIDTH>80</WIDTH><TYPE>" + type +
           "</TYPE><UNIT>Units_Undefined</UNIT></COLUMN>";
  };
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<OVDAT version=\"1.0\"><HEADER><NUMERIC_FORMAT>"
         "<DECIMAL_SEPARATOR>.</DECIMAL_SEPARATOR><THOUSANDS_SEPARATOR>,</THOUSANDS_SEPARATOR></NUMERIC_FORMAT>"
         "<COLUMNS>" +
         column("", "STATUS") + column("Dip Direction", "ZVALUE") + column("Dip", "ZVALUE") +
         column("Grade", "ZVALUE") + "</COLUMNS></HEADER><ROWDATA><![CDATA[" + data + "]]></ROWDATA></OVDAT>\n";
}

class FirstHourWalk : public OpenWindowTest {
 protected:
  void SetUp() override {
    OpenWindowTest::SetUp();
    main->Change_Page(Utilities_Page_Index);
    QCoreApplication::processEvents();
    open_sheet(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", project / "Survey.ovDat");
    auto* dimensions = main->findChild<TOutputInfoFrame*>();
    ASSERT_NE(dimensions, nullptr);
    dialogs.expect([](QWidget* dialog) {
      auto* scan = qobject_cast<TSuperMenuForm*>(dialog);
      if (!scan) return false;
      scan->process_action_Execute();
      return true;
    });
    dimensions->Scan_Datasheet_Button->click();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  }

  void open_sheet(const fs::path& source, const fs::path& file) {
    if (source != file) fs::copy_file(source, file, fs::copy_options::overwrite_existing);
    dialogs.choose_file(file);
    main->RU->Action("File_Open_")->trigger();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    ASSERT_EQ(main->RU->SuperGrid().File_Name, file.string());
  }

  // The command's options form from the main window's menus, processed as
  // the user presses Process; the form, which shows the result in its tabs.
  TSuperMenuForm* run_form(TOvCommandType command) {
    QAction* item = command_action(command);
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<TSuperMenuForm*>(widget); found && found->isVisible()) form = found;
    if (!form) return nullptr;
    form->resize(1500, 900);
    form->process_action_Execute();
    QApplication::processEvents();
    return form;
  }

  // Closes the form without saving its output (saved where the walk needs it).
  void close_form(TSuperMenuForm& form) {
    dialogs.click("Do you want to save changes", "No");
    form.close();
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); })) << "no save question";
  }

  static TSC2DFrame* plot_frame(TSuperMenuForm& form) { return dynamic_cast<TSC2DFrame*>(form.SC2DFrame1); }

  // A grid-based map by the gridding method; its form.
  TSuperMenuForm* grid_map(int method, const std::string& grid_name, bool two_d = true) {
    SetVarInt("GRIDDING", "METHOD", method);
    SetVarBool("GRIDMAP", "CREATE_NEW_GRID", true);
    SetVarString("GRIDMAP", "NEW_GRID_NAME", grid_name);
    SetVarBool("GRIDMAP", "2D", two_d);
    SetVarBool("GRIDMAP", "3D", !two_d);
    return run_form(gridmap_command);
  }

  void expect_grid(const std::string& grid_name) {
    TGrd grid;
    std::string name = (project / grid_name).string();
    ASSERT_TRUE(grid.Load(name, "")) << grid_name;
    EXPECT_GE(grid.X_Nodes, 30) << grid_name;
    // The survey's elevations run from about 150 to 240 m.
    EXPECT_GT(grid.z_min, 100) << grid_name;
    EXPECT_LT(grid.z_max, 300) << grid_name;
  }
};

TEST_F(FirstHourWalk, maps_diagrams_and_a_3d_surface_are_made_saved_and_reopened) {
  // Inverse distance.
  TSuperMenuForm* idw = grid_map(2, "Walk_IDW.OvGrd");
  ASSERT_NE(idw, nullptr);
  ASSERT_TRUE(idw->Tab_Shown(idw->Scenaro2DSheet1));
  expect_grid("Walk_IDW.OvGrd");
  TSC2DFrame* map = plot_frame(*idw);
  ASSERT_NE(map, nullptr);
  EXPECT_GT(map->OrvList->Count(), 10);
  Save_Walk_Picture(*idw, "inverse_distance_map.png");

  // The MapInfo export names where a projection is given, then writes the
  // map with its coordinate system once the map has one.
  TCoordSys& system = map->OrvList->Header().CoordinateSystem;
  system.FCoordUnits = Units_Undefined;
  dialogs.click("Utilities > Diagram + Projection Info...", "OK");
  map->Export_MapInfo();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_FALSE(dialogs.saw("Halt"));
  system.FCoordUnits = XY_UTM_Meters;
  system.FUTMZone = 13;
  system.FUTMDatum = 22;
  const fs::path mif = project / "Walk_Map.MIF";
  SetVarString("SC2D_MIF_EXPORT", "FILE_NAME", mif.string());
  dialogs.expect([](QWidget* dialog) {
    auto* options = qobject_cast<TSuperMenuForm*>(dialog);
    if (!options) return false;
    options->process_action_Execute();
    return true;
  });
  map->Export_MapInfo();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(fs::exists(mif));
  EXPECT_NE(ov_test::read_file(mif).find("CoordSys Earth Projection 1, 104\r\n"), std::string::npos)
      << ov_test::read_file(mif).substr(0, 200);

  // Saved, closed and reopened in a viewer window: the same items.
  const fs::path saved = project / "Walk_Map.Ov2D";
  ASSERT_TRUE(map->Save_To_File(saved.string()));
  const std::int32_t items = map->OrvList->Count();
  close_form(*idw);
  QWidget* reopened = Open_2D_Viewer_Window(saved.string(), 1, 0.8, 0.8);
  ASSERT_NE(reopened, nullptr);
  auto* viewer = qobject_cast<TSC2DFrm*>(reopened);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->SCFrame->OrvList->Count(), items);
  Save_Walk_Picture(*reopened, "reopened_map.png");
  reopened->close();

  // Kriging through the variogram editor, whose plot has its axes.
  SetVarBool("VARIO", "EDIT_VARIOGRAMS", true);
  bool edited = false;
  dialogs.expect([&edited](QWidget* dialog) {
    auto* editor = qobject_cast<TVariogramEditor*>(dialog);
    if (!editor) return false;
    edited = true;
    editor->resize(900, 600);
    Save_Walk_Picture(*editor, "variogram_editor.png");
    editor->accept();
    return true;
  });
  TSuperMenuForm* kriged = grid_map(5, "Walk_Kriging.OvGrd");
  ASSERT_NE(kriged, nullptr);
  EXPECT_TRUE(edited);
  ASSERT_TRUE(kriged->Tab_Shown(kriged->Scenaro2DSheet1));
  expect_grid("Walk_Kriging.OvGrd");
  Save_Walk_Picture(*kriged, "kriging_map.png");
  close_form(*kriged);
  SetVarBool("VARIO", "EDIT_VARIOGRAMS", false);

  TSuperMenuForm* triangulated = grid_map(1, "Walk_Triangulation.OvGrd");
  ASSERT_NE(triangulated, nullptr);
  ASSERT_TRUE(triangulated->Tab_Shown(triangulated->Scenaro2DSheet1));
  expect_grid("Walk_Triangulation.OvGrd");
  Save_Walk_Picture(*triangulated, "triangulation_map.png");
  close_form(*triangulated);

  // The 3D surface of the same data.
  TSuperMenuForm* surface = grid_map(2, "Walk_Surface.OvGrd", false);
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(surface->Tab_Shown(surface->Scenaro3DSheet1));
  Save_Walk_Picture(*surface, "surface_3d.png");
  // The scene is new: closing its form asks whether to keep it.
  dialogs.click("save changes to the scene", "No");
  surface->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.saw("Do you want to save changes to the scene?"));

  // Diagrams of an orientation sheet logged by dip direction and dip.
  const fs::path orientations = project / "Orientations.ovDat";
  std::ofstream(orientations) << orientation_sheet();
  open_sheet(orientations, orientations);
  SetVarInt("STEREO", "DATA_TYPE", 1);
  SetVarBool("STEREO", "RIGHT_HAND_RULE", false);
  SetVarInt("STEREO", "STRIKE_COLUMN", 2);
  SetVarInt("STEREO", "DIP_COLUMN", 3);
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", true);
  SetVarBool("2D_COLOR_LEGEND", "ACTIVE", true);
  TSuperMenuForm* net = run_form(stereo_command);
  ASSERT_NE(net, nullptr);
  ASSERT_TRUE(net->Tab_Shown(net->Scenaro2DSheet1));
  EXPECT_FALSE(dialogs.saw("is empty at every point"));
  Save_Walk_Picture(*net, "stereonet.png");
  close_form(*net);

  SetVarInt("ROSE", "STRIKE_COLUMN", 2);
  TSuperMenuForm* rose = run_form(rose_from_azi_command);
  ASSERT_NE(rose, nullptr);
  ASSERT_TRUE(rose->Tab_Shown(rose->Scenaro2DSheet1));
  Save_Walk_Picture(*rose, "rose_diagram.png");
  close_form(*rose);

  SetVarInt("HISTOGRAM", "INPUT_COLUMN", 4);
  SetVarBool("HISTOGRAM", "CONFIRM_RANGE", false);
  SetVarBool("HISTOGRAM", "LOG_SCALE", false);
  SetVarBool("HISTOGRAM", "LINEAR_AUTO_BINS", true);
  TSuperMenuForm* histogram = run_form(histogram_command);
  ASSERT_NE(histogram, nullptr);
  ASSERT_TRUE(histogram->Tab_Shown(histogram->Scenaro2DSheet1));
  Save_Walk_Picture(*histogram, "histogram.png");
  close_form(*histogram);

  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
}

}  // namespace
}  // namespace ov_program
