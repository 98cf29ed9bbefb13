/*
 * Tests the grid frame that shows a borehole's track data as a wide table, with one column per
 * track, and the datasheet editor that loads from it and writes back. A test opens a frame for one
 * table, acts through its model, grid, actions or dialogs, and then queries the stored rows, which
 * hold one value per track and depth. The borehole located in SetUp decides whose data is shown.
 * Two small frames over single tables cover memo cells and pattern drawing, which the track tables
 * do not exercise here. Handlers for modal dialogs are queued before the call that opens them.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/text_editor_frame.h"
#include "core/ui/date_dialog.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/edit_fields.h"
#include "database/track_kinds.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/edit_grid.h"
#include "database_tools/ui/multi_bob.h"
#include "database_tools/ui/track_name_dialog.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "fk_editor_fixture.h"
#include "core/db/db_error.h"

namespace ov_test {
namespace {

// Owns the frame and the datasheet editor loaded from it. Its helpers find columns by field name,
// so the tests do not depend on column positions.
class MultiBobTest : public EditorProjectTest {
 protected:
  std::unique_ptr<TdbMultiBob> frame;
  std::unique_ptr<TfrmEditGrid> editor;

  void SetUp() override {
    EditorProjectTest::SetUp();
    // A skip in the base SetUp returns here like a normal call, so it has to be checked before the
    // database is used.
    if (IsSkipped()) return;
    dm->qLocNames.Open();
    // Makes B1 the current borehole; the frames opened later show its rows.
    ASSERT_TRUE(dm->qLocNames.Locate("BhId", {TDbValue::Integer(sample.B1)}));
  }
  void TearDown() override {
    // The editor was loaded from the frame, so it goes first, and both go before the base closes
    // the project beneath them.
    editor.reset();
    frame.reset();
    EditorProjectTest::TearDown();
  }
  // The frame as the Borehole Manager sets one up for a track table.
  TdbMultiBob& Open_Frame(const std::string& table) {
    // The table name and the names dataset are set before the refresh, since the frame refuses a
    // dataset while either is missing. Calling this again replaces the earlier frame, which lets a
    // test check what a newly built one reads.
    frame = std::make_unique<TdbMultiBob>();
    frame->SetTableName(table);
    frame->SetNamesTable(dm->TrackNames(Track_Kind_Of_Table(table)));
    frame->RefreshDataset();
    frame->resize(900, 300);
    frame->show();
    return *frame;
  }
  // Captions of the visible columns in model order; hidden ones, such as the value ids, are left
  // out.
  QStringList Titles() {
    QStringList titles;
    for (int i = 0; i < frame->Model().columnCount(); ++i)
      if (!frame->Grid->isColumnHidden(i)) titles << frame->Model().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
  }
  // The grid column of a field of the wide table.
  int Column(const std::string& field) {
    const auto& columns = frame->Model().Columns();
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field) return static_cast<int>(i);
    // The failure is recorded without stopping the test, and 0 is returned so that callers still
    // have an index to work with.
    ADD_FAILURE() << "no column " << field;
    return 0;
  }
  // Whether the tool bar holds the button in view.
  bool Shown(QWidget* button) {
    // A tool bar shows and hides an inserted widget through its action, so the action is asked and
    // not the button. A button that is not on the bar counts as not shown.
    for (QAction* item : frame->ToolBar->actions())
      if (frame->ToolBar->widgetForAction(item) == button) return item->isVisible();
    return false;
  }
  TSuperGrid& Load_Sheet() {
    editor = std::make_unique<TfrmEditGrid>();
    editor->Load(*frame, "sheet");
    return editor->SGF->SuperGrid();
  }
  // The sheet column of a field, found by the title its grid column carries.
  std::int32_t Sheet_Col(TSuperGrid& sheet, const std::string& field) {
    const std::string title = frame->Model().Columns()[Column(field)].Title;
    // Row 0 of the sheet holds the titles, and the search for fields starts at column 2.
    for (std::int32_t c = 2; c < sheet.ColCount(); ++c)
      if (sheet.Cells(c, 0) == title) return c;
    ADD_FAILURE() << "no sheet column " << title;
    return 2;
  }
  std::vector<std::string> Points(int bhid) {
    // Reads the stored values rather than the grid, one string per row such as "Temperature|2|12".
    // The fixed sort order makes the results comparable as whole lists.
    return Rows("SELECT [t].[Name], [p].[Depth], [p].[Value] FROM [Point] [p] INNER JOIN [PointType] [t] ON "
                "[t].[PointTypeId] = [p].[PointTypeId] WHERE [p].[BhId] = :b ORDER BY [t].[Name], [p].[Depth]",
                {{"b", TDbValue::Integer(bhid)}});
  }
};

TEST_P(MultiBobTest, the_dataset_needs_its_table_and_names_first_and_the_frame_shows_one_column_per_track) {
  TClientDataSet& wide = dm->ReLoadTable("Interval");
  TdbMultiBob bare;
  try {
    bare.SetDataSet(&wide);
    ADD_FAILURE() << "taken without a table name";
  } catch (const EDbError& error) {
    EXPECT_STREQ(error.what(), "TableName property must be set before the DataSet property");
  }
  // With the name in place the same call gets one check further and now asks for the names
  // dataset. A refused dataset is not kept, so TrackData() is still null after both attempts.
  bare.SetTableName("Interval");
  try {
    bare.SetDataSet(&wide);
    ADD_FAILURE() << "taken without a names dataset";
  } catch (const EDbError& error) {
    EXPECT_STREQ(error.what(), "NamesTable property must be set before the DataSet property");
  }
  EXPECT_EQ(bare.TrackData(), nullptr);

  Open_Frame("Interval");
  // Open_Frame has refreshed once already. The second refresh is there for the count below, which
  // would be 2 if each refresh added the menu item again.
  frame->RefreshDataset();
  EXPECT_EQ(Titles().mid(0, 2), (QStringList{"Top Depth", "Base Depth"})) << "the saved captions";
  EXPECT_TRUE(Titles().contains("Gold (ppm)")) << Titles().join(",").toStdString();
  EXPECT_TRUE(Titles().contains("Copper"));
  EXPECT_FALSE(Titles().contains("GoldId")) << "the value ids stay hidden";
  EXPECT_EQ(frame->Model().rowCount(), 2);
  EXPECT_EQ(frame->Popup->actions().first()->text(), "Show Column Names dialog...");
  int items = 0;
  // The comparison yields 0 or 1, so the sum is the number of items with that object name.
  for (QAction* action : frame->Popup->actions()) items += action->objectName() == "mmiShowNameDlg";
  EXPECT_EQ(items, 1) << "added once per frame";
}

TEST_P(MultiBobTest, a_value_typed_in_the_grid_is_stored_and_shown_by_a_new_frame) {
  Open_Frame("Interval");
  // Row 1 is the interval from 5 to 10. The edit must reach the database as a Copper row for those
  // depths and leave 0 to 5 at 0.25.
  const QModelIndex cell = frame->Model().index(1, Column("Copper"));
  ASSERT_TRUE(frame->Model().setData(cell, "0.75", Qt::EditRole));
  EXPECT_EQ(Rows("SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE [IntervalTypeId] = :t ORDER BY [Depth1]",
                 {{"t", TDbValue::Integer(sample.Copper)}}),
            (std::vector<std::string>{"0|5|0.25", "5|10|0.75"}));
  Open_Frame("Interval");
  EXPECT_EQ(frame->Model().data(frame->Model().index(1, Column("Copper")), Qt::DisplayRole).toString(), "0.75");
}

TEST_P(MultiBobTest, the_datasheet_replaces_the_boreholes_values_of_the_tracks_shown_only) {
  // A hidden track with a value at depth 7. The sheet does not show it, so saving has to leave it
  // alone although the borehole's other values are replaced.
  db.Execute("INSERT INTO [PointType] ([Name], [Visible], [SortOrder]) VALUES ('Pressure', :v, 2)",
             {{"v", TDbValue::Boolean(false)}});
  const auto pressure = Scalar("SELECT [PointTypeId] FROM [PointType] WHERE [Name] = 'Pressure'").AsInteger();
  db.Execute("INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) VALUES (:b, :t, 7, 70)",
             {{"b", TDbValue::Integer(sample.B1)}, {"t", TDbValue::Integer(pressure)}});
  Open_Frame("Point");
  TSuperGrid& sheet = Load_Sheet();
  const std::int32_t depth = Sheet_Col(sheet, "Depth"), value = Sheet_Col(sheet, "Temperature");
  // The title row plus the two depths that have a Temperature value.
  ASSERT_EQ(sheet.RowCount(), 3);
  EXPECT_EQ(sheet.Cells(value, 1), "10");
  // Each row takes a different path on saving. Row 1 is switched off and its value 10 disappears;
  // row 2 keeps depth 2 but its text is stored as -1.7e308; rows 3 and 4 lack a depth or a value
  // and store nothing; row 5 becomes 1234.5 at depth 4.25.
  sheet.Set_Row(1, false);                // switched off: its value goes
  sheet.Set_Cells(value, 2, "warm");      // not a number
  sheet.Add_Row();
  sheet.Set_Cells(value, 3, "5");         // no depth: skipped
  sheet.Add_Row();
  sheet.Set_Cells(depth, 4, "3.5");       // no value: nothing stored
  sheet.Add_Row();
  sheet.Set_Cells(depth, 5, "4.25");
  sheet.Set_Cells(value, 5, "1,234.5");  // the user's grouping character is dropped
  // Saving asks before it replaces anything; this is the answer to that question.
  messages.answers = {TMessageAnswer::Yes};
  ASSERT_TRUE(editor->cmdSaveExecute()) << (messages.seen.empty() ? "" : messages.seen.back().text);
  EXPECT_EQ(editor->result(), TfrmEditGrid::Yes);
  EXPECT_EQ(Points(sample.B1),
            (std::vector<std::string>{"Pressure|7|70", "Temperature|2|" + TDbValue::Real(-1.7e308).AsString(),
                                      "Temperature|4.25|1234.5"}));
  EXPECT_EQ(Points(sample.A2), (std::vector<std::string>{"Temperature|3|-1"})) << "other boreholes are untouched";
  EXPECT_EQ(frame->Model().rowCount(), 2) << "the frame reads the table again";
}

TEST_P(MultiBobTest, dated_and_text_tracks_survive_the_round_trip_and_text_keeps_its_blanks) {
  const std::string levels = "SELECT [Depth1], [Depth2], [SampleDate], [Value] FROM [TmInterval] ORDER BY [SampleDate]";
  // Sorting by date keeps the comparison independent of the order in which the save writes the
  // rows back.
  const std::vector<std::string> before = Rows(levels);
  Open_Frame("TmInterval");
  Load_Sheet();
  messages.answers = {TMessageAnswer::Yes};
  ASSERT_TRUE(editor->cmdSaveExecute()) << (messages.seen.empty() ? "" : messages.seen.back().text);
  EXPECT_EQ(Rows(levels), before);

  Open_Frame("IText");
  TSuperGrid& sheet = Load_Sheet();
  const std::int32_t note = Sheet_Col(sheet, "Note");
  // The blanks around this text must survive, while the blank-only text in row 2 counts as no
  // value. Row 2 therefore stores nothing in spite of its valid depths 5 and 6.
  sheet.Set_Cells(note, 1, " coarse sand ");
  sheet.Add_Row();
  sheet.Set_Cells(Sheet_Col(sheet, "Depth1"), 2, "5");
  sheet.Set_Cells(Sheet_Col(sheet, "Depth2"), 2, "6");
  sheet.Set_Cells(note, 2, "   ");
  messages.answers = {TMessageAnswer::Yes};
  ASSERT_TRUE(editor->cmdSaveExecute());
  EXPECT_EQ(Rows("SELECT [Depth1], [Depth2], [Value] FROM [IText] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}}),
            (std::vector<std::string>{"0|5| coarse sand "}));
}

TEST_P(MultiBobTest, a_sheet_without_its_depth_column_or_a_no_to_the_question_changes_nothing) {
  const std::vector<std::string> before = Points(sample.B1);
  Open_Frame("Point");
  TSuperGrid& sheet = Load_Sheet();
  sheet.Set_Cells(Sheet_Col(sheet, "Temperature"), 1, "99");
  messages.answers = {TMessageAnswer::No};
  EXPECT_FALSE(editor->cmdSaveExecute());
  EXPECT_EQ(Points(sample.B1), before);

  // Saving finds its columns by title, so a changed heading makes the Depth column unknown. The
  // failure is the only message, which shows that the save stops before it asks its question.
  sheet.Set_Cells(Sheet_Col(sheet, "Depth"), 0, "Depth (ft)");
  messages.seen.clear();
  EXPECT_FALSE(editor->cmdSaveExecute());
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].text, "Could not complete writing changes.\rCannot find the Depth column");
  EXPECT_EQ(Points(sample.B1), before);
  // The result must not be Yes, or a caller would take the sheet as saved.
  EXPECT_NE(editor->result(), TfrmEditGrid::Yes);
}

TEST_P(MultiBobTest, after_the_track_name_editor_the_tracks_keep_their_order_and_widths) {
  Open_Frame("Interval");
  // This is a copy: the swap takes effect only when the columns are handed back through
  // SetColumns.
  std::vector<TDbGridColumn> columns = frame->Model().Columns();
  const int gold = Column("Gold"), copper = Column("Copper");
  // The later order check means something only if Gold came first to begin with.
  ASSERT_LT(gold, copper);
  std::swap(columns[gold], columns[copper]);
  frame->Model().SetColumns(columns);
  // `copper` is the old index, and after the swap Gold stands there. The width of 150 therefore
  // belongs to Gold and has to follow it when the columns are built again.
  frame->Grid->setColumnWidth(copper, 150);  // now Gold's place
  Answer_Modal<TdlgName>([](TdlgName& names) { names.btnOkClick(); });
  frame->ShowNameDlg();
  // Both positions are looked up again, since the indexes taken before the dialog need not hold
  // after it.
  EXPECT_LT(Column("Copper"), Column("Gold"));
  EXPECT_EQ(frame->Grid->columnWidth(Column("Gold")), 150);

  Answer_Modal<TdlgName>([](TdlgName& names) {
    ASSERT_TRUE(names.Names()->Locate("Name", {TDbValue::Text("Copper")}));
    names.Names()->Edit();
    // The change goes through the dialog's own dataset and is posted before the dialog is
    // accepted, so the frame finds it when it rebuilds its columns.
    names.Names()->FieldByName("Visible").SetAsBoolean(false);
    names.Names()->Post();
    names.done(QDialog::Accepted);
  });
  frame->ShowNameDlg();
  EXPECT_FALSE(Titles().contains("Copper")) << "a track switched off loses its column";
  EXPECT_TRUE(Titles().contains("Gold (ppm)"));
}

TEST_P(MultiBobTest, a_date_cell_is_picked_in_the_date_dialog) {
  Open_Frame("TmInterval");
  // The button handler works on the current cell, so the date cell is selected first.
  frame->Grid->setCurrentIndex(frame->Model().index(0, Column("SampleDate")));
  Answer_Modal<TdlgDate>([](TdlgDate& dialog) {
    dialog.edtDate->setDate(QDate(2021, 3, 4));
    dialog.accept();
  });
  frame->GridEditButtonClick();
  // 4 March 2021 is day 44259.
  EXPECT_EQ(Rows("SELECT [Value] FROM [TmInterval] WHERE [SampleDate] >= :d", {{"d", TDbValue::DateTime(44259)}}),
            (std::vector<std::string>{"3"}))
      << "the first sample (2020-01-01) moved";
  EXPECT_EQ(Count("TmInterval"), 2);
}

TEST_P(MultiBobTest, the_tool_bar_shows_what_the_host_filled_and_pick_lists_learn_new_values) {
  Open_Frame("Point");
  // A button with nothing behind it is hidden. The clean-up is repeated after the menus are filled
  // because it judges the bar as it stands at that moment; export is still empty then and stays
  // hidden.
  frame->CleanupToolBar();
  EXPECT_FALSE(Shown(frame->btnImport));
  EXPECT_FALSE(Shown(frame->btnExport));
  EXPECT_FALSE(Shown(frame->btnTypes));
  frame->Import_Popup->addAction(QStringLiteral("LAS Files"));
  frame->SetTypesButton("Columns", "Point Names");
  bool tab_manager = false;
  frame->SetTabManagerButton([&tab_manager] { tab_manager = true; });
  frame->CleanupToolBar();
  EXPECT_TRUE(Shown(frame->btnImport));
  EXPECT_FALSE(Shown(frame->btnExport));
  EXPECT_TRUE(Shown(frame->btnTypes));
  EXPECT_EQ(frame->btnTypes->toolTip(), "Edit Point Names");
  bool names_shown = false;
  Answer_Modal<TdlgName>([&names_shown](TdlgName& names) {
    names_shown = true;
    names.btnOkClick();
  });
  frame->btnTypes->click();
  EXPECT_TRUE(names_shown) << "the Types button opens the track-name editor";
  frame->btnTabManager->click();
  EXPECT_TRUE(tab_manager);

  const int depth = Column("Depth"), value = Column("Temperature");
  // Columns() gives access to the model's own list, so the assignment reaches the grid. The
  // non-empty list makes Depth a column with a pick list.
  frame->Model().Columns()[depth].PickList = {"x"};
  // Moves through the Depth cell holding 1 twice. The list gains "1" on the way, and the second
  // pass must not add it again.
  for (int pass = 0; pass < 2; ++pass) {
    frame->Grid->setCurrentIndex(frame->Model().index(0, depth));
    frame->Grid->setCurrentIndex(frame->Model().index(0, value));
  }
  EXPECT_EQ(frame->Model().Columns()[depth].PickList, (std::vector<std::string>{"x", "1"}));
}

TEST_P(MultiBobTest, delete_clears_the_cells_text_and_the_clipboard_carries_a_cell) {
  Open_Frame("Point");
  const int depth = Column("Depth"), value = Column("Temperature");
  frame->Grid->setFocus();
  frame->Grid->setCurrentIndex(frame->Model().index(0, value));
  // Deleting opens the cell with empty text and does not write yet; the move to another cell
  // further down stores it.
  frame->cmdEditDelete->trigger();
  auto* editor = frame->Grid->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "the cell is opened for editing";
  EXPECT_EQ(editor->text(), "");
  frame->Grid->setCurrentIndex(frame->Model().index(1, value));  // leaving the cell stores it
  EXPECT_EQ(Points(sample.B1), (std::vector<std::string>{"Temperature|2|12"})) << "the value went, not the row's key";
  // The depth 1 row stays in the grid without a value, even though the table has no value row for
  // it any more.
  EXPECT_EQ(frame->Model().rowCount(), 2);

  // Copies the depth 2 of the second row over its value 12, so the stored value becomes 2.
  frame->Grid->setCurrentIndex(frame->Model().index(1, depth));
  frame->cmdEditCopy->trigger();
  frame->Grid->setCurrentIndex(frame->Model().index(1, value));
  frame->cmdEditPaste->trigger();
  EXPECT_EQ(Points(sample.B1), (std::vector<std::string>{"Temperature|2|2"}));
}

// The single-table frame of the Borehole Manager, kept small here.
class TLithologyFrame : public TAbstractDbBob {
 public:
  // Owns the dataset; the base class gets only a plain pointer to it.
  std::unique_ptr<TDictDataSet> query;
  // The dataset and its persistent fields have to exist before the grid columns are made from
  // them. Opening comes last, through this class's own RefreshDataset().
  TLithologyFrame() {
    fTableName = "Lithology";
    query = dmDict->CreateDataSet(fTableName, dm->ADOConnection1, [](TDbQuery& d) { dm->DataSetAfterInsert(d); });
    dmDict->CreatePersistentFields(fTableName, *query);
    fDataSet = query.get();
    CreateGridColumns(true);
    RefreshDataset();
  }
  void RefreshDataset() override {
    query->Close();
    // The parameter is set while the query is closed, so that opening it fetches the rows of the
    // current borehole.
    query->ParamByName("BhId").Value = TDbValue::Integer(dm->current_log());
    query->Open();
    fModel->SetDataSet(query.get());
    Reload_Grid();
  }
  void ShowNameDlg() override {}
};

TEST_P(MultiBobTest, a_letter_typed_on_a_memo_cell_opens_the_memo_editor_instead) {
  TLithologyFrame lithology;
  lithology.show();
  int comment = -1;
  for (size_t i = 0; i < lithology.Model().Columns().size(); ++i)
    if (lithology.Model().Columns()[i].FieldName == "Comment") comment = static_cast<int>(i);
  ASSERT_GE(comment, 0);
  // The column is made visible first, because the test needs the memo cell as the grid's current
  // cell.
  lithology.Grid->setColumnHidden(comment, false);
  lithology.Grid->setCurrentIndex(lithology.Model().index(0, comment));
  std::string caption;
  Answer_Modal<TEditTextDialog>([&caption](TEditTextDialog& dialog) {
    caption = dialog.windowTitle().toStdString();
    dialog.Editor->Memo->setPlainText(QString(60, QChar('w')));
    dialog.accept();
  });
  // The key press opens the modal editor, which the handler above fills and accepts before
  // keyClick returns.
  QTest::keyClick(lithology.Grid, Qt::Key_X);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(caption.rfind("Editing Lithology.", 0), 0u) << caption;
  EXPECT_EQ(Scalar("SELECT [Comment] FROM [Lithology] WHERE [BhId] = :b AND [Depth1] = 0",
                   {{"b", TDbValue::Integer(sample.B1)}})
                .AsString(),
            std::string(60, 'w'))
      << "the typed letter is not put into the cell";
  // The table holds all 60 characters, but the cell displays no more than the first 50.
  EXPECT_EQ(lithology.Model().data(lithology.Model().index(0, comment), Qt::DisplayRole).toString().size(), 50);
}

// A type table's frame, as the type-table editor shows one.
class TLithTypeFrame : public TAbstractDbBob {
 public:
  std::unique_ptr<TDictDataSet> query;
  TLithTypeFrame() {
    fTableName = "LithType";
    query = dmDict->CreateDataSet(fTableName, dm->ADOConnection1, nullptr);
    dmDict->CreatePersistentFields(fTableName, *query);
    fDataSet = query.get();
    CreateGridColumns(true);
    RefreshDataset();
  }
  // The type table does not depend on a borehole, so there is no parameter to set between closing
  // and opening.
  void RefreshDataset() override {
    query->Close();
    query->Open();
    fModel->SetDataSet(query.get());
    Reload_Grid();
  }
  void ShowNameDlg() override {}
};

TEST_P(MultiBobTest, a_pattern_cell_is_drawn_across_its_rows_fill_percentage) {
  // Fixes each drawing setting of one type, so that both the cell's picture text and the painted
  // width are known.
  db.Execute("UPDATE [LithType] SET [PatternTypeId] = 3, [PatternSize] = 2, [Background] = 16777215, "
             "[Foreground] = 0, [PatternThick] = 1, [FillPercent] = 50 WHERE [Name] = 'Clay'");
  TLithTypeFrame types;
  types.resize(900, 300);
  types.show();
  int pattern = -1, row = -1;
  for (size_t c = 0; c < types.Model().Columns().size(); ++c)
    if (types.Model().Columns()[c].FieldName == "PatternTypeId") pattern = static_cast<int>(c);
  ASSERT_GE(pattern, 0);
  for (int r = 0; r < types.Model().rowCount(); ++r)
    if (types.Model().Value(r, pattern).AsString() == "3") row = r;  // Clay
  ASSERT_GE(row, 0);
  const QModelIndex cell = types.Model().index(row, pattern);
  // The text joins the pattern's id, size, background, foreground and thickness in that order. The
  // fill percentage is not part of it and shows only in the painting.
  EXPECT_EQ(types.Model().data(cell, TDbGridModel::Picture_Text_Role).toString(), "3/2/16777215/0/1");
  types.Grid->setColumnHidden(pattern, false);
  types.Grid->setColumnWidth(pattern, 120);
  types.Grid->scrollTo(cell);
  // Without a selection or a current cell, no highlight colour gets into the pixels that are
  // compared.
  types.Grid->clearSelection();
  types.Grid->setCurrentIndex(QModelIndex());
  // The picture is taken of the viewport because visualRect() gives its rectangle in viewport
  // coordinates.
  const QImage picture = types.Grid->viewport()->grab().toImage();
  const QRect rect = types.Grid->visualRect(cell);
  const QColor shading = types.Model().data(cell, Qt::BackgroundRole).value<QColor>();
  const int y = rect.center().y();
  // At a width of 120 the fill ends near 60. The checks start at 66 here and stop before 54 below,
  // so rounding at the edge does not matter, and the last pixels are left out because of the cell
  // border.
  for (int x = rect.left() + rect.width() * 55 / 100; x < rect.right() - 2; x += 5)
    EXPECT_EQ(picture.pixelColor(x, y), shading) << "beyond the fill at x " << x - rect.left();
  bool drawn = false;
  // A pattern has gaps, so a single line could miss it. Seven pixel rows around the middle are
  // searched, and one pixel that differs from the shading is enough.
  for (int x = rect.left() + 2; x < rect.left() + rect.width() * 45 / 100; ++x)
    for (int dy = -3; dy <= 3; ++dy) drawn = drawn || picture.pixelColor(x, y + dy) != shading;
  EXPECT_TRUE(drawn) << "the left half holds the pattern";
}

// Track names changed elsewhere rebuild the kind's wide table as a new
// object: the frame lets go of the old one at once and shows the new one.
TEST_P(MultiBobTest, a_track_table_replaced_elsewhere_is_followed_by_the_frame) {
  Open_Frame("Point");
  TClientDataSet* old_table = frame->TrackData();
  ASSERT_NE(old_table, nullptr);
  dm->TrackNames(dttPData)->Close();  // as the track-name editor leaves it
  TClientDataSet& fresh = dm->ReLoadTable("Point");
  // The old pointer is only compared and not followed, since the table behind it may be gone by
  // now.
  EXPECT_NE(frame->TrackData(), old_table);
  // Lets pending events run before the frame is expected to hold the new table.
  QApplication::processEvents();
  EXPECT_EQ(frame->TrackData(), &fresh);
  EXPECT_GT(frame->Model().rowCount(), 0);
}

OV_DB_PROVIDERS(MultiBobTest);

}  // namespace
}  // namespace ov_test
