/*
 * Works the strip-log designer through clicks on its labels and drags on its column panels, and
 * checks the LOG2D variables this leaves behind. On loading, the frame sorts the plotted columns
 * by stored position, packs their panels edge to edge and stores the new left edges, so a position
 * is both an order and a pixel offset. Most tests therefore clear the layout, switch on the
 * columns they need and only then call Initialize. The last one passes the stored design to the
 * strip-log renderer, while the bargraph preview and the miscellaneous pop-down are tested without
 * the frame.
 */
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "commands/ui/ov_menu_frame.h"
#include "options/ui/log_2d_misc_popdown.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/striplog_designer_frame.h"

namespace {

class StriplogDesignerTest : public ov_test::OptionSettingsTest {
 protected:
  // Every column off and at 0, the title off.
  void clear_layout() {
    SetVarBool("LOG2D", "PLOT_TITLE", false);
    SetVarBool("LOG2D", "PLOT_BOREHOLE_SYMBOL", false);
    // The constructor already fills the column table, so the probe supplies the keys without
    // Initialize, which would store positions of its own. A key such as LITH gives the variables
    // PLOT_LITH and LITH_COLUMN_POSITION.
    TStriplogDesignerFrame probe(nullptr);
    for (const auto& column : probe.Columns) {
      SetVarBool("LOG2D", "PLOT_" + column.key, false);
      SetVarInt("LOG2D", column.key + "_COLUMN_POSITION", 0);
    }
  }
  // The reference points into the frame's own table, so the frame must outlive it. An unknown key
  // throws, which fails the test at once.
  static const TStriplogDesignerFrame::TColumn& column_of(const TStriplogDesignerFrame& frame, const std::string& key) {
    for (const auto& column : frame.Columns)
      if (column.key == key) return column;
    throw std::runtime_error(key);
  }
};

TEST_F(StriplogDesignerTest, columns_load_packed_in_the_order_of_their_stored_left_edges) {
  clear_layout();
  SetVarBool("LOG2D", "PLOT_LITH", true);
  SetVarBool("LOG2D", "PLOT_STRAT_TEXT", true);
  SetVarInt("LOG2D", "LITH_COLUMN_POSITION", 100);
  // The text has the smaller position, 40 against 100, and so comes first. Packing then closes the
  // gaps: the text moves to 0 and the lithology to the text's right edge.
  SetVarInt("LOG2D", "STRAT_TEXT_COLUMN_POSITION", 40);
  TStriplogDesignerFrame frame(nullptr);
  frame.Initialize();
  EXPECT_EQ(frame.Columns.size(), 48u);
  const auto& lith = column_of(frame, "LITH");
  const auto& text = column_of(frame, "STRAT_TEXT");
  EXPECT_EQ(text.Panel->x(), 0);
  EXPECT_EQ(lith.Panel->x(), text.Panel->width());
  // Initialize itself writes the packed positions back; nothing has been saved explicitly here.
  EXPECT_EQ(GetVarInt("LOG2D", "STRAT_TEXT_COLUMN_POSITION", -1), 0);
  EXPECT_EQ(GetVarInt("LOG2D", "LITH_COLUMN_POSITION", -1), text.Panel->width());
  // Not even the axis shows while its switch is off.
  EXPECT_FALSE(column_of(frame, "AXIS").Panel->isVisibleTo(frame.Preview));
  EXPECT_FALSE(column_of(frame, "DEPTHBAR").Panel->isVisibleTo(frame.Preview));
  // Loading selects the axis: its options are in the tree.
  EXPECT_EQ(frame.Layout_Box->title(), "Axis Options");
  EXPECT_TRUE(frame.TreeFrame->MenuLoaded());
  EXPECT_EQ(frame.TreeFrame->menu_name(), "<LOG2D_AXIS>");

  // A click on a column's label brings its own options.
  QTest::mouseClick(column_of(frame, "IDATA_2_TEXT").List_Label, Qt::LeftButton);
  EXPECT_EQ(frame.Layout_Box->title(), "I-Data Bargraph #2 Text Options");
  EXPECT_EQ(frame.TreeFrame->menu_name(), "<LOG2D_IDATA_2_TEXT>");
  EXPECT_TRUE(frame.TreeFrame->MenuLoaded());
  // Refresh loads the design again and with it returns the selection to the axis.
  frame.Refresh->trigger();
  EXPECT_EQ(frame.Layout_Box->title(), "Axis Options");
}

TEST_F(StriplogDesignerTest, every_column_menu_of_the_designer_loads) {
  clear_layout();
  TStriplogDesignerFrame frame(nullptr);
  frame.Initialize();
  for (const auto& column : frame.Columns) {
    // Each click replaces the menu in the one shared tree, so the checks must follow directly,
    // before the next click.
    QTest::mouseClick(column.List_Label, Qt::LeftButton);
    EXPECT_TRUE(frame.TreeFrame->MenuLoaded()) << column.menu.toStdString();
    EXPECT_EQ(frame.Layout_Box->title(), column.caption);
  }
  QTest::mouseClick(frame.Title_Label, Qt::LeftButton);
  EXPECT_EQ(frame.Layout_Box->title(), "Title Options");
  EXPECT_TRUE(frame.TreeFrame->MenuLoaded());
  QTest::mouseClick(frame.BoreSym_Label, Qt::LeftButton);
  EXPECT_TRUE(frame.TreeFrame->MenuLoaded());
}

TEST_F(StriplogDesignerTest, check_all_and_uncheck_all) {
  clear_layout();
  TStriplogDesignerFrame frame(nullptr);
  frame.Initialize();
  frame.check_all_Execute();
  // Running sum of the widths so far, which is where the next panel has to start. As clear_layout
  // left every position at 0, the ties fall back to the order of the table.
  int x = 0;
  for (const auto& column : frame.Columns) {
    EXPECT_TRUE(GetVarBool("LOG2D", "PLOT_" + column.key, false)) << column.key;
    EXPECT_EQ(column.Panel->x(), x) << column.key;  // table order
    x += column.Panel->width();
  }
  EXPECT_TRUE(GetVarBool("LOG2D", "PLOT_TITLE", false));
  // The title is centred on the axis but never starts left of the preview.
  EXPECT_GE(frame.Log_Title->x(), 0);
  // For example, an axis at 30 and a title 100 wide would give 30 - 50 = -20, which becomes 0.
  EXPECT_EQ(frame.Log_Title->x(), std::max(0, column_of(frame, "AXIS").Panel->x() - frame.Log_Title->width() / 2));

  frame.uncheck_all_Execute();
  // The axis is the exception: it stays plotted when everything else is switched off.
  for (const auto& column : frame.Columns)
    EXPECT_EQ(GetVarBool("LOG2D", "PLOT_" + column.key, true), column.key == "AXIS") << column.key;
  EXPECT_FALSE(GetVarBool("LOG2D", "PLOT_TITLE", true));
  EXPECT_EQ(frame.Layout_Box->title(), "Axis Options");
}

TEST_F(StriplogDesignerTest, dragging_a_panel_moves_the_column_and_shift_sizes_it_but_not_below_21) {
  clear_layout();
  for (const char* key : {"DEPTHBAR", "AXIS", "LITH"}) SetVarBool("LOG2D", std::string("PLOT_") + key, true);
  // The positions 0, 1 and 2 only fix the order; loading replaces them with real pixel edges.
  SetVarInt("LOG2D", "DEPTHBAR_COLUMN_POSITION", 0);
  SetVarInt("LOG2D", "AXIS_COLUMN_POSITION", 1);
  SetVarInt("LOG2D", "LITH_COLUMN_POSITION", 2);
  TStriplogDesignerFrame frame(nullptr);
  frame.Initialize();
  frame.resize(1200, 500);
  frame.show();
  QFrame* depths = column_of(frame, "DEPTHBAR").Panel;
  const int width = depths->width(), height = depths->height();
  // Shift-drag to 15 by 15 inside the panel: neither size changes.
  QTest::mousePress(depths, Qt::LeftButton, {}, QPoint(5, 5));
  // QTest::mouseMove takes neither buttons nor modifiers, so the moves are built by hand. The left
  // button is given as held down, and the button that caused the event is NoButton, as for any
  // move.
  QMouseEvent shifted(QEvent::MouseMove, QPointF(15, 15), depths->mapToGlobal(QPointF(15, 15)), Qt::NoButton,
                      Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(depths, &shifted);
  // 15 is under the limit of 21, and the size asked for is ignored: the panel keeps its old width.
  EXPECT_EQ(depths->width(), width);
  EXPECT_EQ(depths->height(), height);
  QMouseEvent wider(QEvent::MouseMove, QPointF(60, 15), depths->mapToGlobal(QPointF(60, 15)), Qt::NoButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(depths, &wider);
  // Width and height are judged separately: 60 is accepted as the new width while 15 is still
  // refused as a height.
  EXPECT_EQ(depths->width(), 60);
  EXPECT_EQ(depths->height(), height);
  // Dragged past the lithology column, the depths come last.
  QMouseEvent moved(QEvent::MouseMove, QPointF(200, 5), depths->mapToGlobal(QPointF(200, 5)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  // This continues the same drag from the press at (5, 5), now without Shift, so the panel moves
  // instead of being resized.
  QApplication::sendEvent(depths, &moved);
  QTest::mouseRelease(depths, Qt::LeftButton, {}, QPoint(200, 5));
  EXPECT_EQ(column_of(frame, "AXIS").Panel->x(), 0);
  EXPECT_GT(GetVarInt("LOG2D", "DEPTHBAR_COLUMN_POSITION", 0), GetVarInt("LOG2D", "LITH_COLUMN_POSITION", 0));
  // Pressing the panel also selected its column, just as a click on its label would.
  EXPECT_EQ(frame.Layout_Box->title(), "Depth Bar Options");
}

TEST_F(StriplogDesignerTest, bargraph_previews_follow_their_fill_colour_and_direction) {
  QLabel picture;
  picture.resize(50, 60);
  // The colour number holds red in its lowest byte and green in the next: 255 is pure red, and
  // 65280 = 255 * 256 is pure green.
  TStriplogDesignerFrame::draw_bargraph_preview(&picture, 255, true);
  QImage image = picture.pixmap().toImage();
  EXPECT_EQ(image.pixelColor(2, 5), QColor(255, 0, 0));       // bar 0, 3 long, from the left
  EXPECT_EQ(image.pixelColor(45, 5), QColor(Qt::white));
  TStriplogDesignerFrame::draw_bargraph_preview(&picture, 65280, false);
  image = picture.pixmap().toImage();
  // A bar 3 long drawn from the right edge of a picture 50 wide covers x from 47 to 49, so this is
  // its inner end.
  EXPECT_EQ(image.pixelColor(47, 5), QColor(0, 255, 0));      // from the right
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(StriplogDesignerTest, the_miscellaneous_pop_down_stores_at_once_and_fits_on_the_screen) {
  // The right edge would be 1000 + 200 = 1200, past 1100, so x becomes 1100 - 200 = 900; likewise
  // 700 + 100 passes 750 and y becomes 650. The second call fits and keeps its point.
  EXPECT_EQ(Fit_Below_Point(QPoint(1000, 700), QSize(200, 100), QSize(1100, 750)), QPoint(900, 650));
  EXPECT_EQ(Fit_Below_Point(QPoint(10, 20), QSize(200, 100), QSize(1100, 750)), QPoint(10, 20));
  SetVarBool("LOG2D", "OMIT_ZERO_THICKNESS_DATA", false);
  SetVarBool("LOG2D", "OMIT_BARREN_COLUMNS", true);
  TLog_2D_Misc_PopDown popdown(nullptr);
  EXPECT_TRUE(popdown.Expand->isChecked());
  EXPECT_TRUE(popdown.Thickness_Panel->isEnabled());
  // isHidden tells whether the box itself was hidden, which holds even though the pop-down is
  // never shown here.
  EXPECT_TRUE(popdown.Omit_Barren_Columns->isHidden());  // outside the experimental mode
  popdown.Omit->click();
  EXPECT_TRUE(GetVarBool("LOG2D", "OMIT_ZERO_THICKNESS_DATA", false));
  EXPECT_FALSE(popdown.Thickness_Panel->isEnabled());
  // Choosing Expand comes first because Omit has just disabled the thickness panel.
  popdown.Expand->click();
  popdown.Thickness->setText("0.75");
  EXPECT_DOUBLE_EQ(GetVarFloat("LOG2D", "ZERO_THICKNESS_REPLACEMENT", 0), 0.75);
  // The hidden box leaves its variable as it was set above.
  EXPECT_TRUE(GetVarBool("LOG2D", "OMIT_BARREN_COLUMNS", false));
}

}  // namespace

#include "commands/menu_node.h"
#include "commands/ui/option_tree_model.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/commands/strip_log_design_reader.h"

namespace {

// Searches depth first and returns the first node whose caption contains the text, with upper and
// lower case told apart. A parent is tested before its children, and an invalid index means that
// nothing matched, both for the caller and for the recursion.
QModelIndex find_node(TOptionTreeModel* model, const QModelIndex& parent, const std::string& caption) {
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (const TMenuNode* node = model->Node(index); node && node->Caption.find(caption) != std::string::npos)
      return index;
    const QModelIndex inside = find_node(model, index, caption);
    if (inside.isValid()) return inside;
  }
  return {};
}

// The design the designer leaves is the one the strip-log renderer lays out.
TEST_F(StriplogDesignerTest, the_renderer_draws_the_columns_in_the_designed_order_and_width) {
  // Clearing leaves the depth bar at 0, ahead of the lithology at 50, so the drag below has an
  // order to reverse. The axis stays off.
  clear_layout();
  SetVarBool("LOG2D", "PLOT_DEPTHBAR", true);
  SetVarBool("LOG2D", "PLOT_LITH", true);
  SetVarInt("LOG2D", "LITH_COLUMN_POSITION", 50);
  SetVarFloat("LOG2D", "DEPTHBAR_COLUMN_WIDTH", 2);
  // With no margins, the distance from left to right of a drawn column is its width setting times
  // the scaler.
  SetVarFloat("LOG2D", "DEPTHBAR_COLUMN_MARGIN", 0);
  SetVarFloat("LOG2D", "LITH_COLUMN_MARGIN", 0);
  TStriplogDesignerFrame frame(nullptr);
  frame.Initialize();
  frame.resize(1200, 500);
  frame.show();
  // The depth bar dragged to the right of the lithology.
  QFrame* depths = column_of(frame, "DEPTHBAR").Panel;
  QTest::mousePress(depths, Qt::LeftButton, {}, QPoint(5, 5));
  QMouseEvent moved(QEvent::MouseMove, QPointF(150, 5), depths->mapToGlobal(QPointF(150, 5)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(depths, &moved);
  QTest::mouseRelease(depths, Qt::LeftButton, {}, QPoint(150, 5));
  // The lithology's width set in its own option tree.
  QTest::mouseClick(column_of(frame, "LITH").List_Label, Qt::LeftButton);
  const QModelIndex width = find_node(frame.TreeFrame->Model, {}, "Width");
  ASSERT_TRUE(width.isValid());
  // Captions are in column 0 and values in column 1. Setting the value through the model with the
  // edit role changes it the way an editor in the tree does.
  ASSERT_TRUE(frame.TreeFrame->Model->setData(width.siblingAtColumn(1), QStringLiteral("3"), Qt::EditRole));

  borehole_object_2d logs;
  // The design is read from the variables and not from the frame, so the drag and the new width
  // must be stored by now.
  ASSERT_TRUE(logs.Initialize(Read_Strip_Log_Design(), true, false));
  // The pointers refer into logs.Column and hold only while that container is left unchanged.
  std::vector<const column_type*> shown;
  for (const column_type& column : logs.Column)
    if (column.Visible) shown.push_back(&column);
  // Sorted by left edge, so the indexes below are the drawn order from left to right.
  std::sort(shown.begin(), shown.end(), [](const column_type* a, const column_type* b) { return a->left < b->left; });
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NEAR(shown[0]->right - shown[0]->left, 3 * logs.scaler, 1e-9);  // the lithology first
  EXPECT_NEAR(shown[1]->right - shown[1]->left, 2 * logs.scaler, 1e-9);  // then the depths
}

}  // namespace
