#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <tuple>

#include "commands/command_run.h"
#include "datasheet/sheet_clipboard.h"
#include "datasheet_tools/ui/pick_list_form.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "datasheet_tools/ui/super_grid_model.h"
#include "datasheet_tools/ui/super_grid_view.h"
#include "sheet_window_fixture.h"

namespace {

using ov_test::on_next_modal;
using ov_test::SheetWindowTest;

void trigger(TSuperGridFrame& frame, const char* name) {
  QAction* action = frame.Action(name);
  ASSERT_NE(action, nullptr) << name;
  action->trigger();
}

void select(TSuperGridFrame& frame, TGridRect block) {
  frame.Grid_View()->Set_Grid_Mode(rgmSelection);
  frame.SuperGrid().Col = block.Left;
  frame.SuperGrid().Row = block.Top;
  frame.SuperGrid().Selection = block;
  frame.Grid_View()->Sync_From_Sheet();
}

// Every cell of the data columns and rows, with the column definitions.
std::string sheet_dump(const TSuperGrid& sheet) {
  std::int32_t columns = 0, last_row = 0;
  sheet.Get_Used_Cols_Rows(columns, last_row);
  std::string dump;
  for (std::int32_t col = 1; col <= columns; ++col)
    dump +=
        sheet.Cells(col, 0) + ":" + std::to_string(sheet.ColType(col)) + ":" + std::to_string(sheet.ColUnit(col)) + "|";
  // A row without data keeps no switch in the file.
  for (std::int32_t row = sheet.First_Data_Row(); row <= last_row; ++row) {
    dump += "\n";
    if (sheet.Row_Is_Blank(row)) continue;
    for (std::int32_t col = 1; col <= columns; ++col) dump += sheet.Cells(col, row) + "|";
  }
  return dump;
}

TEST_F(SheetWindowTest, the_frame_edits_a_file_through_cells_pick_lists_clipboard_rows_and_columns) {
  TSuperGridFrame frame(nullptr, Generic_Personality);
  frame.resize(900, 500);
  frame.show();
  TSuperGrid& sheet = frame.SuperGrid();
  TSuperGridView& view = *frame.Grid_View();
  dialogs.files.push_back(sheet_file);
  trigger(frame, "File_Open_");
  ASSERT_EQ(sheet.Cells(3, 2), "10.5");
  EXPECT_FALSE(sheet.Modified());
  EXPECT_EQ(frame.Notes_Memo->toPlainText(), "Field notes");
  EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Lithology");
  EXPECT_EQ(view.model()->headerData(2, Qt::Horizontal, TSuperGridModel::Units_Role).toString(), "Meters");
  EXPECT_EQ(view.model()->data(view.model()->index(2, 2)).toString(), "1,234.5");

  // A pick-list cell: the list opens on the current value; a double click picks.
  select(frame, {2, 3, 2, 3});
  std::string title;
  on_next_modal([&title](QWidget* modal) {
    auto* form = dynamic_cast<TPickListForm*>(modal);
    ASSERT_NE(form, nullptr);
    title = form->Application_Title->text().toStdString();
    EXPECT_EQ(form->List_Box->currentRow(), 1);
    auto* other = form->List_Box->item(3);
    form->List_Box->setCurrentItem(other);
    emit form->List_Box->itemDoubleClicked(other);
  });
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(title, "Lithology");
  EXPECT_EQ(sheet.Cells(2, 3), "B");
  EXPECT_TRUE(sheet.Modified());

  // A plain cell: typing overwrites it in place; Escape gives the old text back.
  select(frame, {5, 2, 5, 2});
  QTest::keyClick(&view, 'x');
  ASSERT_NE(view.Editor(), nullptr);
  QTest::keyClicks(view.Editor(), "yz");
  QTest::keyClick(view.Editor(), Qt::Key_Return);
  QApplication::processEvents();  // the editor commits on the next turn of the loop
  EXPECT_EQ(sheet.Cells(5, 2), "xyz");
  EXPECT_EQ(view.Editor(), nullptr);
  QTest::keyClick(&view, 'q');
  ASSERT_NE(view.Editor(), nullptr);
  QTest::keyClick(view.Editor(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(sheet.Cells(5, 2), "xyz");
  view.Set_Grid_Mode(rgmSelection);

  // Copy a 2 x 2 block, paste it below the data.
  select(frame, {3, 2, 4, 3});
  trigger(frame, "Edit_Copy_");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "10.5\t255\r\n12\t\r\n");
  select(frame, {3, 6, 3, 6});
  trigger(frame, "Edit_Paste_");
  EXPECT_EQ(sheet.Cells(3, 6), "10.5");
  EXPECT_EQ(sheet.Cells(4, 6), "255");
  EXPECT_EQ(sheet.Cells(3, 7), "12");
  EXPECT_EQ(sheet.Col, 3);
  EXPECT_EQ(sheet.Row, 6);

  // Insert two rows before data row 2, then delete the Colour column.
  dialogs.answers.push_back({sheet.Grid_Row_Of(2), 2});
  trigger(frame, "Row_Insert_");
  EXPECT_EQ(sheet.Cells(3, 5), "12");
  EXPECT_EQ(sheet.Cells(3, 3), "");
  EXPECT_EQ(view.model()->data(view.model()->index(3, 2)).toString(), "12");
  dialogs.answers.push_back({4, 4});
  trigger(frame, "Column_Delete_");
  EXPECT_EQ(sheet.Cells(4, 0), "Notes");
  EXPECT_EQ(view.model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Notes");
  dialogs.answers.push_back({4, 0});
  trigger(frame, "Column_Insert_");
  EXPECT_EQ(sheet.Cells(5, 0), "Notes");

  // Cut empties the block; the status bar follows the cursor.
  select(frame, {5, 2, 5, 2});
  trigger(frame, "Edit_Cut_");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "xyz\r\n");
  EXPECT_EQ(sheet.Cells(5, 2), "");
  EXPECT_EQ(sheet.Status_Panels()[0], "Column: 5");

  trigger(frame, "File_Save_");
  EXPECT_FALSE(sheet.Modified());
  TSuperGrid reloaded(Generic_Personality);
  ASSERT_TRUE(reloaded.XML_Load(sheet_file));
  EXPECT_EQ(sheet_dump(reloaded), sheet_dump(sheet));
  EXPECT_EQ(reloaded.Notes, "Field notes");

  // A paste wider than the sheet goes in as far as the sheet reaches and
  // says so in a warning, not an error box with Halt.
  QString wide;
  for (int c = 0; c < 250; ++c) wide += QString::number(c) + '\t';
  QApplication::clipboard()->setText(wide + "\r\n");
  select(frame, {2, 8, 2, 8});
  face.boxes.clear();
  trigger(frame, "Edit_Paste_");
  EXPECT_EQ(sheet.Cells(2, 8), "0");
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines.front(), Too_Many_Columns_Text());
  EXPECT_EQ(face.boxes[0].type, mtWarning);
  EXPECT_FALSE(face.boxes[0].halt_button);
}

TEST_F(SheetWindowTest, keys_and_clicks_toggle_switches_and_the_filter_removes_disabled_rows) {
  TSuperGridFrame frame(nullptr, Generic_Personality);
  frame.resize(900, 500);
  frame.show();
  TSuperGrid& sheet = frame.SuperGrid();
  TSuperGridView& view = *frame.Grid_View();
  ASSERT_TRUE(sheet.XML_Load(sheet_file));
  view.Refresh();

  // Space with rows 5 to 9 of the Use column selected toggles all five.
  select(frame, {1, sheet.Grid_Row_Of(5), 1, sheet.Grid_Row_Of(9)});
  QTest::keyClick(&view, Qt::Key_Space);
  for (int row = 4; row <= 10; ++row)
    EXPECT_EQ(sheet.Cells(1, sheet.Grid_Row_Of(row)), row >= 5 && row <= 9 ? "0" : "1") << row;

  // A click on one Use cell toggles its row.
  const QRect cell = view.visualRect(view.Grid_Model()->Index_Of(1, sheet.Grid_Row_Of(2)));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(sheet.Cells(1, sheet.Grid_Row_Of(2)), "0");

  // A click on a title selects the column's data rows.
  const int title_x = view.horizontalHeader()->sectionViewportPosition(2) + 5;
  QTest::mouseClick(view.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(title_x, 5));
  EXPECT_EQ(sheet.Selection.Left, 3);
  EXPECT_EQ(sheet.Selection.Right, 3);
  EXPECT_EQ(sheet.Selection.Top, sheet.First_Data_Row());
  EXPECT_EQ(sheet.Selection.Bottom, sheet.RowCount() - 1);

  // Delete empties the selection while the sheet has the focus, and not otherwise.
  select(frame, {5, 2, 5, 3});
  frame.Notes_Memo->setFocus();
  frame.FrmEdit(ecDelete);
  EXPECT_EQ(sheet.Cells(5, 2), "clay");
  QApplication::setActiveWindow(&frame);
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Delete);
  EXPECT_EQ(sheet.Cells(5, 2), "");
  EXPECT_EQ(sheet.Cells(5, 3), "");

  // Rows 1 on, 2 off, 3 on: rows 1 and 3 become rows 1 and 2, row 3 empties.
  trigger(frame, "Filter_Remove_Disabled_");
  EXPECT_EQ(sheet.Cells(2, sheet.Grid_Row_Of(1)), "A");
  EXPECT_EQ(sheet.Cells(2, sheet.Grid_Row_Of(2)), "B");
  EXPECT_EQ(row_text(sheet, sheet.Grid_Row_Of(3)), "1");
  EXPECT_TRUE(sheet.Modified());

  trigger(frame, "Edit_Disable_All_");
  EXPECT_EQ(sheet.Cells(1, sheet.Grid_Row_Of(1)), "0");
  EXPECT_EQ(sheet.Cells(1, sheet.RowCount() - 1), "0");
}

TEST_F(SheetWindowTest, personalities_decide_the_menus_and_the_information_panel) {
  TSuperGridFrame dispatcher(nullptr, Dispatcher_Personality);
  for (const char* missing : {"File_Open_", "File_Recent_", "File_New_Blank_", "Import_CSV_", "Transfer_Locations_",
                              "View_Column_Properties_"})
    EXPECT_EQ(dispatcher.Action(missing), nullptr) << missing;
  EXPECT_NE(dispatcher.Action("File_Save_"), nullptr);
  EXPECT_EQ(dispatcher.findChild<QWidget*>("File_Open_Button"), nullptr);
  EXPECT_FALSE(dispatcher.Info_Panel->isHidden());

  TSuperGridFrame table(nullptr, Table_Personality);
  EXPECT_TRUE(table.Info_Panel->isHidden());
  EXPECT_FALSE(table.SuperGrid().Auto_Column_Add);
  EXPECT_EQ(table.Action("Transfer_Locations_"), nullptr);

  TSuperGridFrame generic(nullptr, Generic_Personality);
  EXPECT_NE(generic.Action("Transfer_Stratigraphy_"), nullptr);
  EXPECT_EQ(generic.Action("Import_CSV_")->property("command").toInt(), 98);
  EXPECT_EQ(generic.Action("File_Print_")->property("command").toInt(), 590);
  EXPECT_EQ(generic.Action("Row_Sort_")->property("command").toInt(), 593);

  // Two characters typed make the first the separator; an empty box gets it back.
  generic.Decimal_Separator_Edit->clear();
  QTest::keyClicks(generic.Decimal_Separator_Edit, ";:");
  EXPECT_EQ(generic.SuperGrid().NumericFormat.DecimalSeparator, ";");
  generic.Decimal_Separator_Edit->selectAll();
  QTest::keyClick(generic.Decimal_Separator_Edit, Qt::Key_Backspace);
  EXPECT_EQ(generic.Decimal_Separator_Edit->text(), ";");

  // The item of a command that is not built stays in place, disabled, and
  // its tip says why; triggering it runs nothing.
  QAction* statistics = generic.Action("Column_Statistics_");
  EXPECT_FALSE(statistics->isEnabled());
  EXPECT_EQ(statistics->toolTip().toStdString(), Not_Built_Tip);
  const std::size_t boxes = face.boxes.size();
  statistics->trigger();
  EXPECT_EQ(face.boxes.size(), boxes);
  // So are the GPX items, which choose one of two commands by the page; they
  // once opened an options form that found no menu.
  for (const auto& [name, one, other] :
       {std::tuple{"Import_GPX_Track_", gpx_gu_track_import_command, gpx_gq_track_import_command},
        std::tuple{"Import_GPX_Waypoints_", gpx_gu_waypoint_import_command, gpx_gq_waypoint_import_command}}) {
    QAction* gpx = generic.Action(name);
    ASSERT_NE(gpx, nullptr) << name;
    const bool built = Command_Built(one) || Command_Built(other);
    EXPECT_EQ(gpx->isEnabled(), built) << name;
    if (!built) {
      EXPECT_EQ(gpx->toolTip().toStdString(), Not_Built_Tip) << name;
    }
  }
}

TEST_F(SheetWindowTest, a_million_row_sheet_shows_and_scrolls_at_once) {
  using clock = std::chrono::steady_clock;
  TSuperGridFrame frame(nullptr, Generic_Personality);
  TSuperGrid& sheet = frame.SuperGrid();
  const std::int32_t rows = 1'000'000;
  sheet.Set_RowCount(rows + sheet.FixedRows());
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    sheet.Set_Cells(1, row, "1");
    sheet.Set_Cells(2, row, std::to_string(row));
    sheet.Set_Cells(3, row, "Sandstone, grey");
  }
  frame.resize(900, 600);
  const auto start = clock::now();
  frame.Grid_View()->Refresh();
  frame.show();
  QApplication::processEvents();
  TSuperGridView& view = *frame.Grid_View();
  QScrollBar* bar = view.verticalScrollBar();
  for (int value : {bar->maximum(), bar->maximum() / 2, 0, bar->maximum()}) {
    bar->setValue(value);
    view.viewport()->repaint();
  }
  trigger(frame, "Row_GoTo_Last_");
  view.viewport()->repaint();
  const double seconds = std::chrono::duration<double>(clock::now() - start).count();
  EXPECT_LT(seconds, 0.8);
  EXPECT_EQ(view.model()->rowCount(), rows);
  const QModelIndex last = view.indexAt(QPoint(5, view.viewport()->height() - 20));
  EXPECT_GT(last.row(), rows - 100);
  EXPECT_EQ(sheet.Status_Panels()[1], "Row: 1,000,000");
}

TEST_F(SheetWindowTest, the_frame_draws_its_sheet) {
  TSuperGridFrame frame(nullptr, Generic_Personality);
  ASSERT_TRUE(frame.SuperGrid().XML_Load(sheet_file));
  frame.Update_MetaData(false);
  frame.Show_Speed_Buttons(true);
  frame.Info_Check->setChecked(true);
  frame.Show_Info_Panel(true);
  frame.resize(1000, 420);
  frame.show();
  frame.Grid_View()->Refresh();
  QApplication::processEvents();
  const QImage image = frame.grab().toImage();
  ASSERT_FALSE(image.isNull());
  // The Colour cell of data row 1 (255: pure red) shows its colour.
  TSuperGridView& view = *frame.Grid_View();
  const QRect colour_cell = view.visualRect(view.Grid_Model()->Index_Of(4, 2));
  const QPoint inside = view.viewport()->mapTo(&frame, colour_cell.center());
  EXPECT_EQ(image.pixelColor(inside), QColor(255, 0, 0));
  // The row switch's title "Use" is wider than its narrow column at the
  // usual font: it is drawn smaller, not cut at the column's edges.
  QHeaderView& header = *view.horizontalHeader();
  const QImage titles = header.grab().toImage();
  const int left = header.sectionViewportPosition(0), width = header.sectionSize(0);
  ASSERT_LE(width, 24);
  const QColor plain = titles.pixelColor(left + 1, 1);
  int inked = 0;
  for (int y = 2; y < titles.height() / 2; ++y) {
    for (const int x : {left, left + 1, left + width - 3}) EXPECT_EQ(titles.pixelColor(x, y), plain) << x << "," << y;
    for (int x = left + 2; x < left + width - 3; ++x) inked += titles.pixelColor(x, y) != plain;
  }
  EXPECT_GT(inked, 20);

  // Numbers wider than a narrow column keep their first digits: 4000100 and
  // 9000100 (rows of one shading) must not both show as their last digits.
  TSuperGrid& sheet = frame.SuperGrid();
  sheet.Set_Cells(5, sheet.Grid_Row_Of(1), "4000100");
  sheet.Set_Cells(5, sheet.Grid_Row_Of(3), "9000100");
  int notes = 0;
  while (view.Grid_Model()->Grid_Col(notes) != 5) ++notes;
  header.resizeSection(notes, 34);
  view.Refresh();
  QApplication::processEvents();
  const QImage cells = view.viewport()->grab().toImage();
  const QRect first = view.visualRect(view.Grid_Model()->Index_Of(5, sheet.Grid_Row_Of(1)));
  const QRect second = view.visualRect(view.Grid_Model()->Index_Of(5, sheet.Grid_Row_Of(3)));
  ASSERT_EQ(first.size(), second.size());
  const QImage one = cells.copy(first), other = cells.copy(second);
  int differing = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width() / 2; ++x) differing += one.pixelColor(x, y) != other.pixelColor(x, y);
  EXPECT_GT(differing, 5) << "the cells' left halves look alike: their numbers were cut at the left";
  if (const char* folder = std::getenv("OV_SCREENSHOT_FOLDER"))
    image.save(QString::fromLocal8Bit(folder) + "/datasheet.png");
}

}  // namespace
