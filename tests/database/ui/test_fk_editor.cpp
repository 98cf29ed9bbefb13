/*
 * Exercises the type table editor on a sample project with the types Clay, Gravel and Sand, of
 * which Gravel is not used by a layer. The tests open the editor through the fixture, act on its
 * grid, menus or close paths, and then read the type table with SQL to see what was really stored.
 * Modal dialogs run inside the call that opens them, so their handlers are registered first and
 * leave what they saw in captured locals. Message answers are used up in order. Direct changes to
 * the tables are made before the editor opens, or are followed by a refresh.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <map>

#include "core/program_variables.h"
#include "database/dm.h"
#include "database/edit_fields.h"
#include "database/fk_type_table.h"
#include "database_tools/ui/db_grid_model.h"
#include <QCheckBox>
#include <QPushButton>

#include "commands/option_node_dialogs.h"
#include "database_tools/ui/choose_pattern_dialog.h"
#include "database_tools/ui/fk_editor.h"
#include "database_tools/ui/type_table_dialogs_install.h"
#include "datasheet/super_grid.h"
#include "fk_editor_fixture.h"

namespace ov_test {
namespace {

class FkEditorTest : public EditorProjectTest {
 protected:
  std::unique_ptr<TdlgFkEditor> editor;

  // The editor must be gone before the base class takes down the project it works on.
  void TearDown() override {
    editor.reset();
    EditorProjectTest::TearDown();
  }

  // The reference is good until the next Open or reset. The new editor is built before the
  // assignment destroys the old one, so tests that reopen reset the pointer first and never have
  // two at once.
  TdlgFkEditor& Open(TLayerTrackType kind = lttLith, bool allow_deletes = true, const std::string& name = "") {
    editor = Create_Fk_Editor(kind, name, allow_deletes);
    editor->show();
    return *editor;
  }
  TdbFkBob& frame() { return *editor->frmDbFkBob; }
  // Ignores case and gives -1 when the field has no column, which callers check where a wrong
  // index would mislead.
  int Column_Of(const std::string& field) {
    const auto& columns = frame().Model().Columns();
    for (size_t i = 0; i < columns.size(); ++i)
      if (QString::fromStdString(columns[i].FieldName).compare(QString::fromStdString(field), Qt::CaseInsensitive) == 0)
        return static_cast<int>(i);
    return -1;
  }
  // Puts the grid on the row of that type and deletes it as Ctrl+Del does.
  void Delete_Type(const std::string& name) {
    TDictDataSet& data = *frame().DataSet();
    ASSERT_TRUE(data.Locate("Name", {TDbValue::Text(name)}));
    // RecNo counts from 1 and grid rows from 0.
    frame().SetCurrentRow(data.RecNo() - 1);
    frame().cmdDataSetDelete->trigger();
  }
  // Lists what a user would see: hidden items and separators are left out, so the first and last
  // entries can be compared for every kind of table.
  QStringList Menu_Texts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->isVisible()) texts << action->text();
    return texts;
  }
};

TEST_P(FkEditorTest, deleting_a_type_in_use_asks_what_becomes_of_its_entries) {
  Open();
  QString caption, warning;
  QStringList offered;
  Answer_Modal<TdlgFkDeletes>([&](TdlgFkDeletes& dialog) {
    caption = dialog.windowTitle();
    warning = dialog.lblWarning->text();
    // The whole warning can be read: its label is as tall as its wrapped text.
    QLabel& label = *dialog.lblWarning;
    EXPECT_GE(label.height(), label.heightForWidth(label.width()));
    EXPECT_GE(label.height(), QFontMetrics(label.font())
                                  .boundingRect(label.contentsRect(), Qt::TextWordWrap, label.text())
                                  .height());
    for (int i = 0; i < dialog.cbxNewValue->count(); ++i) offered << dialog.cbxNewValue->itemText(i);
    // The list of replacement types is live only while the "change" choice is selected.
    EXPECT_FALSE(dialog.cbxNewValue->isEnabled());
    dialog.rbChange->setChecked(true);
    EXPECT_TRUE(dialog.cbxNewValue->isEnabled());
    dialog.cbxNewValue->setCurrentIndex(offered.indexOf("Sand"));
    dialog.accept();
  });
  Delete_Type("Clay");
  EXPECT_EQ(caption, "Delete Clay Dialog");
  EXPECT_EQ(warning, "There are 3 Lithology entries for 'Clay'.");
  // Clay itself is not offered as its own replacement.
  EXPECT_EQ(offered, (QStringList{"Gravel", "Sand"}));
  EXPECT_EQ(Types({"[Name]"}), (std::vector<std::string>{"Gravel", "Sand"}));
  // Sand had one layer and takes over Clay's three.
  EXPECT_EQ(Uses(sand), 4);
  EXPECT_EQ(frame().Model().rowCount(), 2);
}

TEST_P(FkEditorTest, deleting_the_entries_with_their_type_and_cancelling_keeps_both) {
  Open();
  // Cancelling must leave both the type and its three layers in place.
  Answer_Modal<TdlgFkDeletes>([](TdlgFkDeletes& dialog) { dialog.reject(); });
  Delete_Type("Clay");
  EXPECT_EQ(Uses(clay), 3);
  EXPECT_EQ(Types({"[Name]"}).size(), 3u);

  Answer_Modal<TdlgFkDeletes>([](TdlgFkDeletes& dialog) { dialog.accept(); });  // "Delete all the entries"
  Delete_Type("Clay");
  EXPECT_EQ(Uses(clay), 0);
  // Of the four layers in the sample, the three of Clay went with their type.
  EXPECT_EQ(Count("Lithology"), 1);
  EXPECT_EQ(Types({"[Name]"}), (std::vector<std::string>{"Gravel", "Sand"}));
}

TEST_P(FkEditorTest, an_unused_type_goes_without_a_question_and_refused_deletes_keep_the_row) {
  // Deletes are switched off for this editor, so even an unused type stays and the user is told
  // where to delete instead.
  Open(lttLith, false);
  Delete_Type("Gravel");
  EXPECT_EQ(Types({"[Name]"}).size(), 3u);
  ASSERT_EQ(face.boxes.size(), 1u);
  ASSERT_GE(face.boxes[0].lines.size(), 2u);
  EXPECT_EQ(face.boxes[0].lines[0], "You may not delete from here.");
  EXPECT_EQ(face.boxes[0].lines[1], "Use the Borehole Manager or Tables tab");

  // The flag is read at the time of the delete, so the open editor obeys the change at once.
  frame().AllowDeletes = true;
  Delete_Type("Gravel");
  EXPECT_EQ(Types({"[Name]"}), (std::vector<std::string>{"Clay", "Sand"}));
  // Still the one box from the refusal: deleting an unused type adds no message.
  EXPECT_EQ(face.boxes.size(), 1u);
}

TEST_P(FkEditorTest, cells_edited_in_the_grid_are_stored_and_read_back) {
  Open();
  const int name = Column_Of("Name");
  const int legend = Column_Of("ShowInLegend");
  ASSERT_GE(name, 0);
  ASSERT_GE(legend, 0);
  ASSERT_GE(Column_Of("LithTypeId"), 0);
  EXPECT_TRUE(frame().Grid->isColumnHidden(Column_Of("LithTypeId"))) << "the key is not shown";
  TDbGridModel& model = frame().Model();
  // The row is looked up by its name, so the test does not depend on how the grid is sorted.
  int gravel_row = -1;
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.index(row, name).data().toString() == "Gravel") gravel_row = row;
  ASSERT_GE(gravel_row, 0);
  EXPECT_TRUE(model.setData(model.index(gravel_row, name), "Pebbles", Qt::EditRole));
  EXPECT_TRUE(model.setData(model.index(gravel_row, legend), Qt::Unchecked, Qt::CheckStateRole));
  // The editor is destroyed without going through done(), so the values read next were stored by
  // the cell edits themselves.
  editor.reset();
  EXPECT_EQ(Types("[Name], [ShowInLegend]")[1], "Pebbles|False");

  Open();
  QStringList shown;
  for (int row = 0; row < frame().Model().rowCount(); ++row)
    shown << frame().Model().index(row, Column_Of("Name")).data().toString();
  EXPECT_TRUE(shown.contains("Pebbles")) << shown.join(",").toStdString();
}

// A row inserted and left without a name is dropped when the window closes,
// by Escape or by OK, without a database error; a named one is stored.
TEST_P(FkEditorTest, a_new_row_left_empty_is_dropped_when_the_editor_closes) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "OK");
    messages.seen.clear();
    TdlgFkEditor& dialog = Open();
    frame().cmdDataSetInsert->trigger();
    // Three sample types and the new row, which is not in the table yet.
    ASSERT_EQ(frame().Model().rowCount(), 4);
    if (escape)
      QTest::keyClick(&dialog, Qt::Key_Escape);
    else
      dialog.done(TdlgFkEditor::Ok);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages.seen.empty()) << messages.seen.front().text;
    EXPECT_EQ(Types({"[Name]"}), (std::vector<std::string>{"Clay", "Gravel", "Sand"}));
    editor.reset();
  }

  TdlgFkEditor& dialog = Open();
  frame().cmdDataSetInsert->trigger();
  TDbGridModel& model = frame().Model();
  ASSERT_GE(model.Pending_Row(), 0);
  // Only the name is typed. The 4 in "Till|4" is filled in by the program, one above the highest
  // GValue of 3.
  ASSERT_TRUE(model.setData(model.index(model.Pending_Row(), Column_Of("Name")), "Till", Qt::EditRole));
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(messages.seen.empty());
  EXPECT_EQ(Types(), (std::vector<std::string>{"Clay|1", "Gravel|3", "Sand|2", "Till|4"}));
}

TEST_P(FkEditorTest, boolean_cells_toggle_by_a_click_or_the_space_bar) {
  Open();
  TDbGridModel& model = frame().Model();
  const int legend = Column_Of("ShowInLegend");
  int gravel_row = -1;
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.index(row, Column_Of("Name")).data().toString() == "Gravel") gravel_row = row;
  ASSERT_GE(gravel_row, 0);
  const QModelIndex cell = model.index(gravel_row, legend);
  // The signal is emitted by hand in place of a mouse click. It turns the value from True to
  // False, and the space bar below turns it back.
  emit frame().Grid->clicked(cell);
  EXPECT_EQ(Types("[Name], [ShowInLegend]")[1], "Gravel|False");
  frame().Grid->setCurrentIndex(cell);
  QTest::keyClick(frame().Grid, Qt::Key_Space);
  EXPECT_EQ(Types("[Name], [ShowInLegend]")[1], "Gravel|True");
  // Without the editable flag the view opens no text editor on the cell, so toggling is the way to
  // change it.
  EXPECT_FALSE(model.flags(cell) & Qt::ItemIsEditable) << "never typed into";
}

// With Sand left at 2, the GValues are 2, 5 and 7. Renumbering closes the gaps and keeps the
// order: Sand 1, Gravel 2, Clay 3.
TEST_P(FkEditorTest, renumbering_follows_the_g_values_and_legend_switches_follow_use) {
  db.Execute("UPDATE [LithType] SET [GValue] = 7 WHERE [Name] = 'Clay'");
  db.Execute("UPDATE [LithType] SET [GValue] = 5 WHERE [Name] = 'Gravel'");
  db.Execute("UPDATE [LithType] SET [ShowInLegend] = :f", {{"f", TDbValue::Boolean(false)}});
  TdlgFkEditor& dialog = Open();
  EXPECT_EQ(dialog.MaxGValue(), 7);
  dialog.Renumber();
  EXPECT_EQ(Types(), (std::vector<std::string>{"Clay|3", "Gravel|2", "Sand|1"}));
  EXPECT_EQ(dialog.GetSortField(), "GValue");

  // Starts with every switch off, so this shows that the call also turns on the types in use and
  // does not merely turn off the others.
  dialog.TurnOffUnusedClick();
  EXPECT_EQ(Types("[Name], [ShowInLegend]"), (std::vector<std::string>{"Clay|True", "Gravel|False", "Sand|True"}));
  dialog.TurnOnAllClick();
  EXPECT_EQ(Types("[Name], [ShowInLegend]"), (std::vector<std::string>{"Clay|True", "Gravel|True", "Sand|True"}));

  dialog.mmiUCaseClick();
  EXPECT_EQ(Types({"[Name]"}), (std::vector<std::string>{"CLAY", "GRAVEL", "SAND"}));
  dialog.mmiPCaseClick();
  EXPECT_EQ(Types({"[Name]"}), (std::vector<std::string>{"Clay", "Gravel", "Sand"}));

  dialog.Re_Color();
  for (const std::string& colour : Types("[Background]")) {
    // Mixing a channel evenly with white gives at least (0 + 255) / 2 = 127, which is 0x7F. The
    // lowest and the third byte are checked.
    const int c = std::stoi(colour);  // each channel halfway to white at least
    EXPECT_GE(c & 0xFF, 0x7F);
    EXPECT_GE((c >> 16) & 0xFF, 0x7F);
  }
  // Renumbering left the dataset sorted by GValue. A fresh editor must start with another
  // statement, or the sort would have leaked out of the closed one.
  const std::string sorted_sql = frame().DataSet()->SQL();
  editor.reset();
  Open();
  EXPECT_NE(frame().DataSet()->SQL(), sorted_sql) << "the title-click sort ends with the editor";
}

TEST_P(FkEditorTest, closing_with_duplicate_g_values_asks_and_yes_keeps_the_editor_open) {
  // All types share one GValue, which is what makes closing ask.
  db.Execute("UPDATE [LithType] SET [GValue] = 1");
  TdlgFkEditor& dialog = Open();
  // Yes to the first close means "fix it now" and keeps the window; No to the second lets it close
  // with the result Ok.
  messages.answers = {TMessageAnswer::Yes, TMessageAnswer::No};
  dialog.done(TdlgFkEditor::Ok);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(messages.seen.size(), 1u);
  // The expected text is put together from the captions the editor itself shows, so it follows the
  // column title and not the field name.
  const std::string g = dialog.frmDbFkBob->Model().Columns()[Column_Of("GValue")].Title;
  const std::string p = Fk_Plural(dialog.GetNameCaption());
  EXPECT_EQ(messages.seen[0].title, "Duplicate " + g + " values");
  EXPECT_EQ(messages.seen[0].text, "There are " + p + " with duplicate values for " + g +
                                       ".  Do you want to fix this now?\r\n(Hint: There is a renumber option on the "
                                       "edit menu.)");
  dialog.done(TdlgFkEditor::Ok);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), TdlgFkEditor::Ok);
}

// Types typed into the editor get fill colours of their own, none white and
// no two alike, so that a model of new types tells them apart.
TEST_P(FkEditorTest, new_types_get_fill_colours_of_their_own) {
  TdlgFkEditor& dialog = Open();
  TDbGridModel& model = frame().Model();
  for (const char* name : {"Till", "Marl", "Chert", "Tuff"}) {
    frame().cmdDataSetInsert->trigger();
    // The pending row is asked for anew for each type, as its index belongs to the row just
    // inserted.
    ASSERT_GE(model.Pending_Row(), 0);
    ASSERT_TRUE(model.setData(model.index(model.Pending_Row(), Column_Of("Name")), name, Qt::EditRole));
  }
  // Closing with OK comes before the query, so that the last row typed is stored as well.
  dialog.done(TdlgFkEditor::Ok);
  std::vector<std::string> fills;
  for (const std::string& row : Rows("SELECT [Background] FROM [LithType] WHERE [Name] IN "
                                     "('Till', 'Marl', 'Chert', 'Tuff')"))
    fills.push_back(row);
  ASSERT_EQ(fills.size(), 4u);
  for (const std::string& fill : fills) {
    EXPECT_NE(fill, "") << "no fill colour";
    EXPECT_NE(fill, std::to_string(0xFFFFFF)) << "white";
    // A count of 1 is the colour finding itself; 2 would mean that two new types look alike.
    EXPECT_EQ(std::count(fills.begin(), fills.end(), fill), 1) << fill << " twice";
  }
}

TEST_P(FkEditorTest, menus_follow_the_kind_and_the_density_unit_is_kept) {
  // What the menus should hold for one kind of table. The first edit item is compared by its
  // beginning only, the last one in full, including its trailing blank.
  struct Case {
    TLayerTrackType kind;
    bool tallyra, export_sheet, density;
    QString first_edit_item, last_edit_item;
  };
  const Case cases[] = {
      {lttLith, true, true, true, "Turn on all Lithology", "Set Pattern Background to Random Color "},
      {lttStrat, true, true, true, "Turn on all Stratigraphy", "Set Pattern Background to Random Color "},
      {lttBitmap, false, false, false, "Change ", "Renumber Bitmap's Order "},
      {lttWellConst, true, false, false, "Turn on all Well Construction Materials", "Renumber Material Order "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    TdlgFkEditor& dialog = Open(c.kind);
    EXPECT_EQ(dialog.mmiImportTallyra->isVisible(), c.tallyra);
    EXPECT_EQ(dialog.mmiExportTallyra->isVisible(), c.tallyra);
    EXPECT_EQ(dialog.mmiExportToUtilitiesDatasheet->isVisible(), c.export_sheet);
    // Kinds without a density have no such menu at all: the pointer is null, so it must be tested
    // before use.
    EXPECT_EQ(dialog.mmiDensity != nullptr, c.density);
    const QStringList edit = Menu_Texts(dialog.mmiEdit);
    ASSERT_FALSE(edit.isEmpty());
    EXPECT_TRUE(edit.first().startsWith(c.first_edit_item)) << edit.first().toStdString();
    EXPECT_EQ(edit.last(), c.last_edit_item);
    EXPECT_EQ(dialog.mmiChangeCaseOfNameTo->title().toStdString(), "Change " + dialog.GetNameCaption() + "'s case to");
    editor.reset();
  }

  TdlgFkEditor& dialog = Open(lttLith);
  EXPECT_EQ(dialog.mmiDensity->title(), "Density Units: Undefined");
  // Picking a unit changes the menu title straight away. The stored variable is checked after
  // closing, and then a new editor has to show the same unit.
  for (QAction* item : dialog.mmiDensity->actions())
    if (item->text() == "Pounds Per Cubic Foot") item->trigger();
  EXPECT_EQ(dialog.mmiDensity->title(), "Density Units: Pounds Per Cubic Foot");
  dialog.done(TdlgFkEditor::Ok);
  EXPECT_EQ(GetVarString("LITH_TABLE", "DENSITY_UNITS", ""), "Pounds Per Cubic Foot");
  editor.reset();
  EXPECT_EQ(Open(lttLith).mmiDensity->title(), "Density Units: Pounds Per Cubic Foot");
}

TEST_P(FkEditorTest, picking_by_double_click_returns_the_type_name) {
  // The name goes in as the type to start on and comes out as the type picked. The lower case
  // spelling still has to land on "Sand".
  std::string name = "sand";
  Answer_Modal<TdlgFkEditor>([this](TdlgFkEditor& dialog) {
    EXPECT_EQ(dialog.frmDbFkBob->DataSet()->FieldByName("Name").AsString(), "Sand");
    // The user moves to Gravel and double-clicks its name.
    TDictDataSet& data = *dialog.frmDbFkBob->DataSet();
    ASSERT_TRUE(data.Locate("Name", {TDbValue::Text("Gravel")}));
    dialog.frmDbFkBob->SetCurrentRow(data.RecNo() - 1);
    const auto& columns = dialog.frmDbFkBob->Model().Columns();
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == "Name")
        dialog.frmDbFkBob->Grid->setCurrentIndex(dialog.frmDbFkBob->Model().index(data.RecNo() - 1, int(i)));
    // Emits the view's own signal, so the editor reacts as it would to a real double click on the
    // current cell.
    dialog.frmDbFkBob->Grid->doubleClicked(dialog.frmDbFkBob->Grid->currentIndex());
  });
  // Returns only once the handler above has closed the dialog by its double click.
  Show_Fk_Editor_And_Pick(lttLith, name, false);
  EXPECT_EQ(name, "Gravel");
}

// The project manager and the option nodes reach the editor through the
// installed hooks: a settings key names the kind, a picker gives the name
// back, and a key without an editor is said so.
TEST_P(FkEditorTest, the_installed_hooks_open_the_editor_of_the_kind_a_key_names) {
  Install_Type_Table_Dialogs();
  // A reference to the shared set of hooks, not a copy, so the reset at the end of the test clears
  // it for everyone.
  TOptionNodeDialogs& dialogs = Option_Node_Dialogs();
  ASSERT_TRUE(dialogs.Edit_Type_Table && dialogs.Show_Fk_Editor_And_Pick && dialogs.Pick_Track_Name_Dialog);
  // The lower case key shows that the case of a settings key does not matter.
  for (const auto& [key, table] : {std::pair{"STRATIGRAPHY_TYPE_TABLE", "StratType"},
                                   {"lithology_type_table", "LithType"},
                                   {"CONSTRUCTION_TYPE_TABLE", "WellConstructionType"}}) {
    std::string shown;
    Answer_Modal<TdlgFkEditor>([&shown](TdlgFkEditor& dialog) {
      // The table name is noted while the dialog is alive and compared after it has closed.
      shown = dialog.frmDbFkBob->TableName();
      dialog.done(TdlgFkEditor::Ok);
    });
    dialogs.Edit_Type_Table(key, true);
    EXPECT_EQ(shown, table) << key;
  }
  std::string name = "sand";
  Answer_Modal<TdlgFkEditor>([](TdlgFkEditor& dialog) {
    ASSERT_TRUE(dialog.frmDbFkBob->DataSet()->Locate("Name", {TDbValue::Text("Clay")}));
    // Closing with Yes is what counts as a pick; the name then comes from the row the dataset
    // stands on, here Clay.
    dialog.done(TdlgFkEditor::Yes);
  });
  EXPECT_TRUE(dialogs.Show_Fk_Editor_And_Pick(lttLith, name, false));
  EXPECT_EQ(name, "Clay");
  // The key names no type table, so this throws before a dialog opens, and no handler is needed.
  EXPECT_THROW(Edit_Type_Table("ROCK_TABLE", true), EOvError);
  // Empties the shared hooks so that later tests do not find this test's dialogs installed.
  dialogs = TOptionNodeDialogs();
}

TEST_P(FkEditorTest, lithology_types_export_to_the_utilities_datasheet_with_their_legend_switches) {
  db.Execute("UPDATE [LithType] SET [ShowInLegend] = :f WHERE [Name] = 'Gravel'", {{"f", TDbValue::Boolean(false)}});
  db.Execute("UPDATE [LithType] SET [Density] = 2.5, [PatternTypeId] = 12, [PatternSize] = 3, [Background] = 255, "
             "[Foreground] = 0, [PatternThick] = 1, [FillPercent] = 50 WHERE [Name] = 'Clay'");
  TdlgFkEditor& dialog = Open();
  // With no datasheet source set, the export says so and does nothing else.
  dialog.mmiExportToUtilitiesDatasheetClick();
  ASSERT_EQ(message_texts().size(), 1u);
  EXPECT_EQ(message_texts()[0], "The Utilities datasheet of the main window is not available yet.");

  TSuperGrid sheet(Generic_Personality);
  Set_Utilities_Datasheet_Source([&sheet] { return &sheet; });
  dialog.mmiExportToUtilitiesDatasheetClick();
  // The source hands out the address of a local sheet, so it is taken away before that sheet goes
  // out of scope.
  Set_Utilities_Datasheet_Source(nullptr);
  std::map<std::string, std::int32_t> rows;
  // The three types fill rows 2 to 4. Rows are kept by name, so a map of three entries also proves
  // that the names differ.
  for (std::int32_t row = 2; row < 5; ++row) rows[sheet.Cells(2, row)] = row;
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_TRUE(rows.count("Clay"));
  const std::int32_t clay_row = rows["Clay"];
  EXPECT_EQ(sheet.Cells(3, clay_row), "2.5");
  // The pattern columns are joined into one text: pattern 12, size 3, background 255, foreground
  // 0, thickness 1.
  EXPECT_EQ(sheet.Cells(5, clay_row), "12/3/255/0/1");
  EXPECT_EQ(sheet.Cells(6, clay_row), "50");
  // ShowInLegend travels as the row's on or off state: Clay is on and Gravel, switched off above,
  // is not.
  EXPECT_TRUE(sheet.RowEnabled(clay_row));
  EXPECT_FALSE(sheet.RowEnabled(rows["Gravel"]));
}

TEST_P(FkEditorTest, an_emptied_type_table_gets_its_undefined_row_back) {
  // The layers go first, because they refer to the types.
  db.Execute("DELETE FROM [Lithology]");
  db.Execute("DELETE FROM [LithType]");
  Open();
  // Opening the editor is enough to put the row back, as nothing else has been done.
  EXPECT_EQ(Types(), (std::vector<std::string>{"Undefined|1"}));
  EXPECT_EQ(frame().Model().rowCount(), 1);
}

TEST_P(FkEditorTest, the_depth_reference_is_stored_and_kept_when_the_same_one_is_picked) {
  Open();
  // The reference is stored under the frame's table name, so the frame is pointed at the layers'
  // table and not at the type table it was opened on.
  frame().SetTableName("Lithology");
  frame().Depths_Measure_Click(frame().cmdElevation);
  // Elevation is stored as 0 and collar as 1. The default of -1 tells a stored 0 from a missing
  // setting.
  EXPECT_EQ(dm->GetInt("DepthsMeasure", "Lithology", -1), 0);
  frame().btnMeasureClick(frame().cmdElevation);
  EXPECT_TRUE(messages.seen.empty()) << "the reference shown asks nothing";

  messages.answers = {TMessageAnswer::No};
  // A different reference asks first, and No leaves the stored 0 as it was.
  frame().btnMeasureClick(frame().cmdCollar);
  EXPECT_EQ(dm->GetInt("DepthsMeasure", "Lithology", -1), 0);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].title, "Depths Measure Reference Change");

  messages.answers = {TMessageAnswer::Yes};
  frame().btnMeasureClick(frame().cmdCollar);
  EXPECT_EQ(dm->GetInt("DepthsMeasure", "Lithology", -1), 1);
  EXPECT_EQ(frame().btnMeasure->text(), "From Collar");
}


TEST_P(FkEditorTest, a_type_file_round_trip_asks_which_pattern_to_keep) {
  Open();
  const std::string file = (project / "lith.tab").string();
  // The file is written while all three patterns are 0. Sand then becomes 9 in the table, so the
  // import has a difference to settle.
  editor->ExportTabFile(file);
  db.Execute("UPDATE [LithType] SET [PatternTypeId] = 9 WHERE [Name] = 'Sand'");
  // The change was made behind the editor's back, so its rows are fetched again before the import
  // compares them.
  frame().RefreshDataset();
  // Written back: the first name asked about takes the file's pattern, and
  // that answer holds for every further name.
  QString caption, replace;
  // One handler is enough for three types: ticking "for all" with the first answer keeps the
  // dialog from opening for Gravel and Sand.
  Answer_Modal<TfrmChoosePattern>([&](TfrmChoosePattern& dialog) {
    caption = dialog.windowTitle();
    replace = dialog.btnUseTL->text();
    dialog.cbForAll->setChecked(true);
    dialog.btnUseTL->click();
  });
  editor->ImportTabFile(file);
  EXPECT_EQ(caption, "Choose Which Value to Use for: Clay");
  EXPECT_EQ(replace, "Replace With Imported " + QString::fromStdString(editor->GetNameCaption()));
  // Sand is back from 9 to the 0 in the file.
  EXPECT_EQ(Types("[Name], [PatternTypeId]"), (std::vector<std::string>{"Clay|0", "Gravel|0", "Sand|0"}));
}

OV_DB_PROVIDERS(FkEditorTest);

TEST(FkTypeTableText, sort_statements_and_plurals) {
  // The statement comes out in upper case while the sort field keeps its spelling. An existing
  // ORDER BY is replaced, and one is added where there was none.
  EXPECT_EQ(Fk_Sorted_SQL("select [a] from [T] order by [b]", "GValue"), "SELECT [A] FROM [T] ORDER BY [GValue]");
  EXPECT_EQ(Fk_Sorted_SQL("select [a] from [T]", "Name"), "SELECT [A] FROM [T] ORDER BY [Name]");
  EXPECT_EQ(Fk_Sort_Field("SELECT [A] FROM [T] ORDER BY [GVALUE]"), "GVALUE");
  EXPECT_EQ(Fk_Sort_Field("SELECT [A] FROM [T]"), "");
  // A name that already ends in s is left alone; others simply get an s, with no rule for a final
  // y.
  EXPECT_EQ(Fk_Plural("Units"), "Units");
  EXPECT_EQ(Fk_Plural("Lithology"), "Lithologys");
  // A closing bracket in the field name would end the quoted name early, so it is refused.
  EXPECT_THROW(Fk_Sorted_SQL("SELECT 1", "a]b"), EOvError);
}

}  // namespace
}  // namespace ov_test
