#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include "commands/ui/option_tree_delegate.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "windows_fixture.h"

namespace {

class OptionTreeTest : public ov_test::WindowsTest {
 protected:
  QWidget* host = nullptr;
  TovMenuFram* frame = nullptr;
  ov_test::TFakeColumns columns;

  void SetUp() override {
    WindowsTest::SetUp();
    host = new QWidget();
    new QVBoxLayout(host);
    frame = new TovMenuFram(host, Dispatcher_Menu_Type);
    frame->Set_Data_Grid(&columns);
    host->resize(700, 500);
    host->show();
  }

  QModelIndex find(const QString& caption, const QModelIndex& parent = QModelIndex()) const {
    const QAbstractItemModel* model = frame->Tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex item = model->index(row, 0, parent);
      if (item.data().toString() == caption) return item;
      if (const QModelIndex below = find(caption, item); below.isValid()) return below;
    }
    return {};
  }
  // Opens the value editor of an item and returns it.
  template <typename T>
  T* open_editor(const QString& caption) {
    const QModelIndex item = find(caption);
    for (QModelIndex parent = item.parent(); parent.isValid(); parent = parent.parent()) frame->Tree->expand(parent);
    frame->Tree->setCurrentIndex(item);
    frame->Edit_Item(item);
    return qobject_cast<T*>(frame->Tree->indexWidget(item.siblingAtColumn(1)));
  }
  void commit(QWidget* editor) {
    QAbstractItemDelegate* delegate = frame->Tree->itemDelegate();
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
  }
  QString value_cell(const QString& caption) const { return find(caption).siblingAtColumn(1).data().toString(); }
  template <typename T>
  std::vector<T*> panel_controls(QWidget* panel) const {
    const QList<T*> found = panel->findChildren<T*>();
    return std::vector<T*>(found.begin(), found.end());
  }
};

TEST_F(OptionTreeTest, the_tree_shows_nesting_indicators_and_column_selectors) {
  ASSERT_TRUE(frame->load_menu("gridmap", false));
  frame->set_initial_expansion_levels();
  QTreeView* tree = frame->Tree;
  EXPECT_TRUE(tree->isVisible());

  // Levels 0, 1, 2 and back: Interval lies under Plot Contours under Contours.
  const QModelIndex contours = find("Contours");
  const QModelIndex plot = find("Plot Contours");
  const QModelIndex interval = find("Interval");
  EXPECT_EQ(plot.parent(), contours);
  EXPECT_EQ(interval.parent(), plot);
  EXPECT_EQ(find("Left").parent(), contours);
  EXPECT_FALSE(find("Posts").parent().isValid());
  EXPECT_EQ(tree->model()->rowCount(), 8);
  // Show-children switches: Contours opens, Plot Contours stays closed.
  EXPECT_TRUE(tree->isExpanded(contours));
  EXPECT_FALSE(tree->isExpanded(plot));

  EXPECT_EQ(plot.data(TOptionTreeModel::Indicator_Role).toInt(), TOptionTreeModel::Check_Indicator);
  EXPECT_TRUE(plot.data(TOptionTreeModel::Checked_Role).toBool());
  EXPECT_EQ(find("Left").data(TOptionTreeModel::Indicator_Role).toInt(), TOptionTreeModel::Radio_Indicator);
  EXPECT_TRUE(find("Right").data(TOptionTreeModel::Checked_Role).toBool());
  EXPECT_EQ(contours.data(TOptionTreeModel::Indicator_Role).toInt(), TOptionTreeModel::No_Indicator);
  EXPECT_EQ(value_cell("Title"), "Contour Map");
  EXPECT_EQ(value_cell("Z Column"), "Northing");  // column 3 shows its title
  EXPECT_TRUE(find("Line Color").siblingAtColumn(1).data(TOptionTreeModel::Owner_Drawn_Role).toBool());
  EXPECT_EQ(frame->Expand_Action->toolTip(), "Expand All: Show all (14) menu options.");

  // Column selectors: a stored column past the titles selects the last one,
  // a stored 0 the first one; either choice is stored at once.
  EXPECT_TRUE(frame->InputColumnsPanel->isVisible());
  EXPECT_TRUE(frame->OutputColumnsPanel->isVisible());
  const auto inputs = panel_controls<QGroupBox>(frame->InputColumnsPanel);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[1]->findChild<QComboBox*>()->currentText(), "Grade");
  EXPECT_EQ(inputs[1]->toolTip(), "Y_Column Column = Grade");
  EXPECT_EQ(stored("GRIDMAP", "Y_COLUMN"), "5");
  EXPECT_EQ(panel_controls<QGroupBox>(frame->OutputColumnsPanel)[0]->findChild<QComboBox*>()->currentText(), "Easting");
  EXPECT_EQ(stored("GRIDMAP", "Z_OUT"), "2");
  inputs[0]->findChild<QComboBox*>()->setCurrentIndex(2);
  EXPECT_EQ(stored("GRIDMAP", "X_COLUMN"), "4");

  // Reloading keeps one heading label per heading line.
  message_face.answers.push_back(TMessageAnswer::Yes);
  frame->load_default_menu_settings_Execute();
  int headings = 0;
  for (QLabel* label : frame->OutputColumnsPanel->findChildren<QLabel*>()) headings += label->text() == "Results";
  EXPECT_EQ(headings, 1);
  EXPECT_EQ(message_face.requests.back().title, "Reset to Defaults Confirmation");
  EXPECT_EQ(stored("GRIDMAP", "X_COLUMN"), "2");
}

TEST_F(OptionTreeTest, a_menu_of_column_selectors_only_hides_the_tree_and_its_expansion) {
  ASSERT_TRUE(frame->load_menu("columns_only", false));
  EXPECT_FALSE(frame->Tree->isVisible());
  EXPECT_TRUE(frame->InputColumnsPanel->isVisible());
  EXPECT_FALSE(frame->OutputColumnsPanel->isVisible());
  EXPECT_FALSE(frame->Expand_Action->isEnabled());
  EXPECT_FALSE(frame->Collapse_Action->isVisible());
  EXPECT_FALSE(frame->Menu_Divider_4->isVisible());
}

TEST_F(OptionTreeTest, values_are_edited_in_the_editor_of_their_kind_and_stored_at_once) {
  ASSERT_TRUE(frame->load_menu("gridmap", false));
  struct TCase {
    const char* caption;
    std::function<bool(QWidget*)> edit;  // false when the editor is not of the kind's class
    const char* key;
    const char* stored;
    const char* shown;
  };
  const TCase cases[] = {
      {"Title",
       [](QWidget* e) {
         auto* line = qobject_cast<QLineEdit*>(e);
         if (line) line->setText("Wells");
         return line != nullptr;
       },
       "TITLE", "Wells", "Wells"},
      {"Interval",
       [](QWidget* e) {
         auto* spin = qobject_cast<QSpinBox*>(e);
         if (spin) spin->setValue(25);
         return spin && spin->minimum() == 1 && spin->maximum() == 100;
       },
       "INTERVAL", "25", "25"},
      {"Spacing",
       [](QWidget* e) {
         auto* line = qobject_cast<TRealLineEdit*>(e);
         if (line) line->setText("1,234.5");
         return line != nullptr;
       },
       "SPACING", "1234.5", "1,234.5"},
      {"Azimuth",
       [](QWidget* e) {
         auto* spin = qobject_cast<QDoubleSpinBox*>(e);
         if (spin) spin->setValue(-12.5);
         return spin && spin->minimum() == -360 && spin->decimals() == 5;
       },
       "AZIMUTH", "-12.5", "-12.5 degrees"},
      {"Line Color",
       [](QWidget* e) {
         auto* box = qobject_cast<QComboBox*>(e);
         if (box) box->setCurrentIndex(box->findText("Blue"));
         return box && box->isEditable();
       },
       "LINE_COLOR", "16711680", ""},
      {"Start",
       [](QWidget* e) {
         auto* picker = qobject_cast<QDateTimeEdit*>(e);
         if (picker) picker->setDate(QDate(2020, 12, 31));
         return picker && picker->date() == QDate(2020, 12, 31);
       },
       "START_DATE", "44196.0", "12/31/2020"},
      {"Z Column",
       [](QWidget* e) {
         auto* box = qobject_cast<QComboBox*>(e);
         if (box) box->setCurrentIndex(box->findText("Grade"));
         return box && !box->isEditable() && box->count() == 4;
       },
       "Z_COLUMN", "5", "Grade"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.caption);
    QWidget* editor = open_editor<QWidget>(c.caption);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(c.edit(editor));
    commit(editor);
    EXPECT_EQ(stored("GRIDMAP", c.key), c.stored);
    EXPECT_EQ(value_cell(c.caption), c.shown);
  }

  // A text the node refuses leaves the value, and a second separator only
  // moves the caret.
  auto* spacing = open_editor<TRealLineEdit>("Spacing");
  ASSERT_NE(spacing, nullptr);
  spacing->setText("12.5");
  spacing->setCursorPosition(1);
  QTest::keyClicks(spacing, ".7");
  EXPECT_EQ(spacing->text(), "12.75");
  spacing->setText("lots");
  commit(spacing);
  EXPECT_EQ(stored("GRIDMAP", "SPACING"), "1234.5");
}

TEST_F(OptionTreeTest, clicks_on_indicators_switch_check_boxes_and_radio_groups) {
  ASSERT_TRUE(frame->load_menu("gridmap", false));
  frame->set_initial_expansion_levels();
  auto click_indicator = [this](const QString& caption) {
    const QModelIndex item = find(caption);
    QStyleOptionViewItem option;
    option.rect = frame->Tree->visualRect(item);
    const bool radio = item.data(TOptionTreeModel::Indicator_Role).toInt() == TOptionTreeModel::Radio_Indicator;
    const QPoint at = TOptionTreeDelegate::Indicator_Rect(option, frame->Tree, radio).center();
    QTest::mouseClick(frame->Tree->viewport(), Qt::LeftButton, {}, at);
  };
  click_indicator("Left");
  EXPECT_EQ(stored("GRIDMAP", "SIDE"), "1");
  EXPECT_FALSE(find("Right").data(TOptionTreeModel::Checked_Role).toBool());
  click_indicator("Left");  // a radio button is not switched off by itself
  EXPECT_TRUE(find("Left").data(TOptionTreeModel::Checked_Role).toBool());
  click_indicator("Posts");
  EXPECT_EQ(stored("GRIDMAP", "POSTS"), "1");
  click_indicator("Posts");
  EXPECT_EQ(stored("GRIDMAP", "POSTS"), "0");
  // A click beside the indicator does not switch.
  QTest::mouseClick(frame->Tree->viewport(), Qt::LeftButton, {}, frame->Tree->visualRect(find("Posts")).center());
  EXPECT_EQ(stored("GRIDMAP", "POSTS"), "0");
}

TEST_F(OptionTreeTest, an_item_focused_for_a_moment_opens_its_editor) {
  ASSERT_TRUE(frame->load_menu("gridmap", false));
  host->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host));
  frame->Tree->setFocus();
  const QModelIndex title = find("Title");
  frame->Tree->setCurrentIndex(title);
  EXPECT_EQ(frame->Tree->indexWidget(title.siblingAtColumn(1)), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QLineEdit*>(frame->Tree->indexWidget(title.siblingAtColumn(1))) != nullptr; }, 5000));
}

TEST_F(OptionTreeTest, validation_selects_the_first_failing_node_of_an_active_group) {
  Settings_File_Of("GRIDMAP").WriteString("GRIDMAP", "INTERVAL", "500");
  Settings_File_Of("GRIDMAP").WriteString("GRIDMAP", "POST_SIZE", "9");
  ASSERT_TRUE(frame->load_menu("gridmap", false));
  frame->set_initial_expansion_levels();
  ASSERT_FALSE(frame->Tree->isExpanded(find("Plot Contours")));
  EXPECT_FALSE(frame->shut_down());
  EXPECT_EQ(frame->Tree->currentIndex(), find("Interval"));
  EXPECT_TRUE(frame->Tree->isExpanded(find("Plot Contours")));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "Error for menu item: Interval ");

  // Post Size is out of range too, but its switch is off.
  QSpinBox* interval = open_editor<QSpinBox>("Interval");
  ASSERT_NE(interval, nullptr);
  interval->setValue(50);
  commit(interval);
  EXPECT_TRUE(frame->shut_down());
}

TEST_F(OptionTreeTest, the_pop_up_offers_a_file_viewer_for_existing_text_files_and_the_script_syntax) {
  ASSERT_TRUE(frame->load_menu("gridmap", false));
  frame->Tree->setCurrentIndex(find("Report File"));
  emit frame->Tree->customContextMenuRequested(QPoint(5, 5));
  EXPECT_FALSE(frame->show_text_file_->isVisible());  // Out.TXT is not there yet
  frame->Popup->close();
  ov_test::write_file(project / "Out.TXT", "report\n");
  emit frame->Tree->customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(frame->show_text_file_->isVisible());
  EXPECT_FALSE(frame->show_grid_stats_->isVisible());
  frame->Popup->close();

  frame->Tree->setCurrentIndex(find("Title"));
  frame->show_ocl_syntax_->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "DEFINE: GRIDMAP TITLE");
}

TEST_F(OptionTreeTest, swell_and_sizes_set_the_columns_and_the_host_follows) {
  ASSERT_TRUE(frame->load_menu("gridmap", false));
  const int first = frame->Tree_Column_Width(0), second = frame->Tree_Column_Width(1);
  const int host_width = host->width();
  frame->Swell_Columns_Action->trigger();
  EXPECT_EQ(frame->Tree_Column_Width(0), first + 20);
  EXPECT_EQ(frame->Tree_Column_Width(1), second + 10);
  EXPECT_EQ(host->width(), host_width + 30);
  frame->Large_Columns_Action->trigger();
  EXPECT_EQ(frame->Tree_Column_Width(0), 400);
  EXPECT_EQ(frame->Tree_Column_Width(1), 200);

  // The widths outlive the frame in their settings.
  delete frame;
  frame = nullptr;
  EXPECT_EQ(GetVarInt("SYS", "DISPATCHER_TREE_WIDTH_1", 0), 400);
  EXPECT_EQ(GetVarInt("SYS", "INPUT_COLUMNS_PANEL_WIDTH", 0), 120);
}

TEST_F(OptionTreeTest, a_menu_of_hundreds_of_nodes_loads_and_expands_quickly) {
  std::string menu = "[BIG_MENU] Big Menu, big.htm\n";
  for (int group = 0; group < 60; ++group) {
    menu += "BOOL, 0, Yes, Group_" + std::to_string(group) + ", BIG, G" + std::to_string(group) + ", Yes\n";
    for (int option = 0; option < 9; ++option)
      menu += "UINT, 0, No, _Option_" + std::to_string(option) + ", BIG, V" + std::to_string(group) + "_" +
              std::to_string(option) + ", " + std::to_string(option) + "\n";
  }
  write_table(std::string(ov_test::Test_Menu_Table) + ov_test::Windows_Menu_Table + menu + "END\n");
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(frame->load_menu("big_menu", false));
  frame->set_initial_expansion_levels();
  frame->Expand_Action->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(frame->shut_down());
  EXPECT_EQ(frame->Tree_Model().Node_Count(), 600u);
  EXPECT_LT(clock.elapsed(), 3000);
}

}  // namespace
