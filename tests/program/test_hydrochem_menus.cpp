// Water chemistry from the Utilities HydroChem menu as a user runs it: the
// options form, Execute, and the result in the Utilities datasheet or in the
// form's 2D tab.

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_window.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "maps/contour_checks.h"
#include "plot2d/sc_symbol.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

TEST_F(ProgramTest, water_samples_are_balanced_and_drawn_on_piper_durov_and_stiff_diagrams_from_the_hydrochem_menu) {
  TOV& window = open_window();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(14, 10);
  // Name, then Na, Ca, Cl and HCO3 in mg/l.
  const char* rows[2][5] = {{"Spring", "23", "", "35.45", ""}, {"Well 2", "", "40", "", "122"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::string(rows[r][c]));
  sheet.Set_Modified(false);
  SetVarInt("HYDROCHEM", "ID_COLUMN", 2);
  SetVarInt("HYDROCHEM", "SYMBOL_COLUMN", 0);
  SetVarInt("HYDROCHEM", "NA_COLUMN", 3);
  SetVarInt("HYDROCHEM", "CA_COLUMN", 4);
  SetVarInt("HYDROCHEM", "CL_COLUMN", 5);
  SetVarInt("HYDROCHEM", "HCO3_COLUMN", 6);
  // The ions not analysed point at empty columns: no ion there.
  SetVarInt("HYDROCHEM", "K_COLUMN", 8);
  SetVarInt("HYDROCHEM", "MG_COLUMN", 9);
  SetVarInt("HYDROCHEM", "CO3_COLUMN", 10);
  SetVarInt("HYDROCHEM", "SO4_COLUMN", 11);
  SetVarInt("IONBAL", "OUTPUT_COLUMN", 7);

  // 1.0005 meq/l of sodium against 1.0000445 of chloride; 1.996 of calcium
  // against 1.99958 of bicarbonate.
  TSuperMenuForm* balance = run_from_menu(ionbal_command);
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(std::string(sheet.Cell(7, sheet.Grid_Row_Of(1))), "0.0");
  EXPECT_EQ(std::string(sheet.Cell(7, sheet.Grid_Row_Of(2))), "-0.1");
  balance->close();
  QApplication::processEvents();

  SetVarBool("PIPER", "PLOT_POINTS", true);
  TSuperMenuForm* piper = run_from_menu(piper_command);
  ASSERT_NE(piper, nullptr);
  ASSERT_TRUE(piper->Tab_Shown(piper->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(piper->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  std::vector<xy_type> points;
  const TSCLayer* layer = viewer->OrvList->Header().FindLayer("Piper.Point Symbols");
  ASSERT_NE(layer, nullptr);
  for (TSCBase* item : viewer->OrvList->Items())
    if (item->Kind() == TSCKind::Symbol && item->fLayer == layer->ID) points.push_back(item->Vertices()[0]);
  // The spring at the sodium and chloride corners and the diamond's right
  // corner, the well at the calcium and carbonate corners and its left one.
  ASSERT_EQ(points.size(), 6u);
  const double diamond_y = 0.175 + 0.8660254037844386;
  const double expected[6][2] = {{1, 0}, {2.2, 0}, {1.6, diamond_y}, {0, 0}, {1.2, 0}, {0.6, diamond_y}};
  for (int n = 0; n < 6; ++n) {
    EXPECT_NEAR(points[n].x, expected[n][0], 1e-4) << n;
    EXPECT_NEAR(points[n].y, expected[n][1], 1e-4) << n;
  }
  if (const char* pictures = std::getenv("OV_WALK_SCREENSHOTS")) {
    piper->resize(1100, 800);
    QApplication::processEvents();
    EXPECT_TRUE(piper->grab().save(QString::fromUtf8(pictures) + "/piper_diagram.png"));
  }
  dialogs.click("Do you want to save changes", "No");
  piper->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // The Durov square: the spring at its lower left corner, the well at its
  // upper right.
  SetVarBool("DUROV", "PLOT_POINTS", true);
  SetVarBool("DUROV", "CONTOUR_DATA", false);
  TSuperMenuForm* durov = run_from_menu(durov_command);
  ASSERT_NE(durov, nullptr);
  ASSERT_TRUE(durov->Tab_Shown(durov->Scenaro2DSheet1));
  auto* square = dynamic_cast<TSC2DFrame*>(durov->SC2DFrame1);
  ASSERT_NE(square, nullptr);
  ASSERT_NE(square->OrvList, nullptr);
  const TSCLayer* durov_points = square->OrvList->Header().FindLayer("Durov.Point Symbols");
  ASSERT_NE(durov_points, nullptr);
  points.clear();
  for (TSCBase* item : square->OrvList->Items())
    if (item->Kind() == TSCKind::Symbol && item->fLayer == durov_points->ID) points.push_back(item->Vertices()[0]);
  ASSERT_EQ(points.size(), 6u);
  EXPECT_NEAR(points[2].x, 0, 1e-9);
  EXPECT_NEAR(points[2].y, 0, 1e-9);
  EXPECT_NEAR(points[5].x, 1, 1e-9);
  EXPECT_NEAR(points[5].y, 1, 1e-9);
  dialogs.click("Do you want to save changes", "No");
  durov->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  // Stiff diagrams, one sample a page: each page in a 2D viewer window of
  // its own, holding its sample's polygon.
  SetVarInt("STIFF", "POLYGONS_PER_PAGE", 1);
  SetVarBool("STIFF", "MULTIPAGE_WARNING", true);
  dialogs.click("2 polygons to be plotted", "OK");
  TSuperMenuForm* stiff = run_from_menu(stiff_command);
  ASSERT_NE(stiff, nullptr);
  EXPECT_TRUE(dialogs.saw("Therefore, the program will create 2 separate diagrams."));
  std::vector<std::string> page_layers;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* page = qobject_cast<TSC2DFrm*>(widget); page && page->SCFrame && page->SCFrame->OrvList) {
      for (const char* name : {"Spring", "Well 2"})
        if (page->SCFrame->OrvList->Header().FindLayer(name)) page_layers.push_back(name);
      // A new page: closing it asks whether to keep it.
      dialogs.click("Do you want to save changes", "No");
      page->close();
      EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    }
  std::sort(page_layers.begin(), page_layers.end());
  EXPECT_EQ(page_layers, (std::vector<std::string>{"Spring", "Well 2"}));
  stiff->close();
  QApplication::processEvents();

  // The Stiff map: each sample's small diagram on its own layer.
  sheet.Add(8, sheet.Grid_Row_Of(1), std::string("100"));
  sheet.Add(9, sheet.Grid_Row_Of(1), std::string("200"));
  sheet.Add(8, sheet.Grid_Row_Of(2), std::string("300"));
  sheet.Add(9, sheet.Grid_Row_Of(2), std::string("400"));
  SetVarInt("STIFFMAP", "X_COLUMN", 8);
  SetVarInt("STIFFMAP", "Y_COLUMN", 9);
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  TSuperMenuForm* stiff_map = run_from_menu(stiffmap_command);
  ASSERT_NE(stiff_map, nullptr);
  ASSERT_TRUE(stiff_map->Tab_Shown(stiff_map->Scenaro2DSheet1));
  auto* map_view = dynamic_cast<TSC2DFrame*>(stiff_map->SC2DFrame1);
  ASSERT_NE(map_view, nullptr);
  ASSERT_NE(map_view->OrvList, nullptr);
  EXPECT_NE(map_view->OrvList->Header().FindLayer("Spring"), nullptr);
  EXPECT_NE(map_view->OrvList->Header().FindLayer("Well 2"), nullptr);
  dialogs.click("Do you want to save changes", "No");
  stiff_map->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // The balances were written for this run only: ending asks nothing.
  EXPECT_TRUE(sheet.Modified());
  sheet.Set_Modified(false);
}

}  // namespace
}  // namespace ov_program
