#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <cmath>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

#include "Scenaro/ui/sc2d_find_closest.h"
#include "commands/command_services.h"
#include "commands/command_table.h"
#include "commands/menu_node.h"
#include "commands/menu_tree.h"
#include "commands/ui/command_windows.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "model_building/ui/fence_location_frame.h"
#include "modeling_building/diagram_sample_project.h"

namespace ov_test {
namespace {

// The fence frame on the diagram sample (X 0-400, Y 0-300; S-1 at
// (50, 50) ... S-4 at (350, 250)), clicked as a user clicks the map.
class FenceFrameTest : public DiagramProjectTest {
 protected:
  std::unique_ptr<TFenceLocationFrame> make_frame() {
    auto frame = std::make_unique<TFenceLocationFrame>(nullptr);
    frame->resize(900, 600);
    frame->show();
    frame->Initialize();
    QCoreApplication::processEvents();
    return frame;
  }
  static void click(TIndexMapFrame& frame, double x, double y) {
    QTest::mouseClick(frame.MapImage, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::lround(frame.x_local(x))),
                             static_cast<int>(std::lround(frame.y_local(y)))));
  }
  QAction* template_action(TFenceLocationFrame& frame, const QString& caption) {
    for (QAction* a : frame.FenceToolBar->actions())
      if (a->text() == caption) return a;
    return nullptr;
  }
};

TEST_P(FenceFrameTest, ClickPairsAndTemplatesMakePanelsThatSaveToTheFenceTable) {
  dm->WriteFence({});
  SetVarBool("FENCELOC", "SNAP", true);
  auto frame = make_frame();
  EXPECT_EQ(frame->PromptPanel->text(), "Click on point that represents start of panel ...");
  EXPECT_EQ(frame->VertexGroup->title(), "Panels (0)");
  EXPECT_EQ(frame->VertexGrid->rowCount(), 2);
  frame->SnapCb->setChecked(true);

  // Near S-1, then near S-2: the panel snaps onto both collars.
  click(*frame, 60, 45);
  EXPECT_EQ(frame->PromptPanel->text(), "Click on panel end-point ...");
  click(*frame, 340, 60);
  EXPECT_EQ(frame->PromptPanel->text(), "Click on panel starting-point ...");
  // Two clicks snapping onto the same borehole add nothing.
  click(*frame, 340, 240);
  click(*frame, 355, 255);
  ASSERT_EQ(frame->panels.size(), 1u);
  EXPECT_DOUBLE_EQ(frame->panels[0].x1, 50);
  EXPECT_DOUBLE_EQ(frame->panels[0].y1, 50);
  EXPECT_DOUBLE_EQ(frame->panels[0].x2, 350);
  EXPECT_DOUBLE_EQ(frame->panels[0].y2, 50);

  frame->SnapCb->setChecked(false);
  QAction* cross = template_action(*frame, "Cross");
  ASSERT_NE(cross, nullptr);
  cross->trigger();
  ASSERT_EQ(frame->panels.size(), 3u);
  EXPECT_EQ(frame->VertexGroup->title(), "Panels (3)");
  EXPECT_EQ(frame->VertexGrid->item(3, 0)->text(), "    3");

  frame->UndoAction->trigger();
  ASSERT_TRUE(frame->save_data());
  const std::vector<xy_line_type> stored = dm->ReadFence();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_DOUBLE_EQ(stored[1].x1, 0);
  EXPECT_DOUBLE_EQ(stored[1].y1, 150);
  EXPECT_DOUBLE_EQ(stored[1].x2, 400);

  // A new frame shows the stored panels; clearing and saving is refused.
  auto again = make_frame();
  EXPECT_EQ(again->panels.size(), 2u);
  again->ClearAction->trigger();
  EXPECT_FALSE(again->save_data());
  EXPECT_EQ(dm->ReadFence().size(), 2u);
}

// The dark pixels of the map: the collar symbols and their names.
int Dark_Pixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (const QColor c = image.pixelColor(x, y); c.red() < 60 && c.green() < 60 && c.blue() < 60) ++count;
  return count;
}

// Options is the location map's own option menu, shown modal: what the user
// confirms there is what the map draws and how the templates space panels.
TEST_P(FenceFrameTest, TheOptionsButtonEditsTheMapOptionsAndTheFrameRedrawsWithThem) {
  const char* tables = std::getenv("OV_TABLES");
  ASSERT_TRUE(tables && *tables);
  DNA->Orvane_Tables_Folder = tables;
  Define_Command_Attributes();
  Install_Command_Windows(nullptr);
  dm->WriteFence({});
  SetVarBool("SECLOC_OPTIONS", "INCLUDE_BOREHOLES", true);
  SetVarBool("FENCELOC", "SNAP", false);
  SetVarBool("PANEL_SPACING", "FIXED", true);
  SetVarInt("PANEL_SPACING", "COUNTER", 5);
  auto frame = make_frame();
  EXPECT_TRUE(frame->include_borehole_symbols);
  const int with_boreholes = Dark_Pixels(frame->MapImage->grab().toImage());
  EXPECT_GT(with_boreholes, 20);

  bool shown = false;
  auto* timer = new QTimer();
  QObject::connect(timer, &QTimer::timeout, [&shown, timer] {
    auto* form = qobject_cast<TSuperMenuForm*>(QApplication::activeModalWidget());
    if (!form) return;
    timer->stop();
    timer->deleteLater();
    shown = true;
    for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes()) {
      if (node->Caption == "Boreholes") node->Set_Checked(false);
      if (node->Caption == "Number_of_Panels" || node->Caption == "Number of Panels") {
        EXPECT_TRUE(form->TreeFrame->Model->setData(form->TreeFrame->Model->Index_Of(node, 1), "3"));
      }
    }
    form->RedrawButton->click();
  });
  timer->start(10);
  frame->OptionsAction->trigger();
  std::string boxes;
  for (const auto& box : face.boxes)
    for (const std::string& line : box.lines) boxes += line + "\n";
  ASSERT_TRUE(shown) << "the options form did not come up: " << boxes;

  EXPECT_FALSE(frame->include_borehole_symbols);
  EXPECT_EQ(Dark_Pixels(frame->MapImage->grab().toImage()), 0);
  // Three vertical panels now span the project from west to east.
  QAction* verticals = template_action(*frame, "Verticals");
  ASSERT_NE(verticals, nullptr);
  verticals->trigger();
  ASSERT_EQ(frame->panels.size(), 3u);
  EXPECT_DOUBLE_EQ(frame->panels[1].x1, 200);
}

// A point picked in a 2D view goes to the nearest enabled collar, which the
// Borehole Manager then makes current.
TEST_P(FenceFrameTest, TheClosestBoreholeOfAPickedPointBecomesTheCurrentOne) {
  std::vector<int> shown;
  Command_Services().Go_To_Borehole = [&shown](int id) { shown.push_back(id); };
  EXPECT_EQ(Find_Closest_Borehole(340, 240), s.S4);
  EXPECT_EQ(Find_Closest_Borehole(60, 240), s.S3);
  EXPECT_EQ(shown, (std::vector<int>{s.S4, s.S3}));
  // Switched off, S-4 is passed over.
  db.Execute("UPDATE [Location] SET [Enabled] = 0 WHERE [BhId] = :b", {{"b", TDbValue::Integer(s.S4)}});
  EXPECT_EQ(Find_Closest_Borehole(340, 240), s.S2);
  Command_Services().Go_To_Borehole = nullptr;
}

INSTANTIATE_TEST_SUITE_P(SQLite, FenceFrameTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
