#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <cmath>

#include "core/program_variables.h"
#include "database/dm.h"
#include "modeling/building/ui/fence_location_frame.h"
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

INSTANTIATE_TEST_SUITE_P(SQLite, FenceFrameTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
