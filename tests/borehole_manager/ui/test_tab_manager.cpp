/*
 * Exercises the tab manager dialog, the new-table and field editors it opens, and the command that
 * runs it, on a frame with the project's pages. The dialog's list is compared with the rows of
 * dmDict->cdTabSheet before and after accept() or reject(): accepting writes order and visibility,
 * rejecting takes posted changes back. Tests and dialogs share dmDict and its current row, so a
 * row is positioned before its fields are read. An On_Modal handler has to be registered before
 * the call that opens the modal dialog, because that call returns after the dialog has closed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "borehole_manager/ui/frame_fixture.h"
#include "borehole_manager/ui/new_table_dialog.h"
#include "borehole_manager/ui/opt_loc_fields_dialog.h"
#include "borehole_manager/ui/tab_manager_dialog.h"
#include "borehole_manager/ui/table_page.h"
#include "commands/command_run.h"
#include "database/client_dataset.h"
#include "database_tools/ui/track_name_dialog.h"

namespace ov_test {
namespace {

class TabManager : public ManagerFrameTest {
 protected:
  // Opens the manager without a modal loop, so the test can go on to drive it. The frame and the
  // start table are set before show(), since the tests expect a filled list with the start table's
  // row current right afterwards.
  std::unique_ptr<TdlgTabView> Open_Manager(const std::string& start = "Location") {
    auto dialog = std::make_unique<TdlgTabView>(frame.get());
    dialog->bm = frame.get();
    dialog->StartTable = start;
    dialog->show();
    return dialog;
  }
  // The list in its order, with "+" for a checked item and "-" for any other state, such as
  // "Location+" or "Hydrostratigraphy-".
  static std::vector<std::string> Items(const TdlgTabView& dialog) {
    std::vector<std::string> items;
    for (int i = 0; i < dialog.lstTabs->count(); ++i)
      items.push_back(dialog.lstTabs->item(i)->text().toStdString() +
                      (dialog.lstTabs->item(i)->checkState() == Qt::Checked ? "+" : "-"));
    return items;
  }
  // Returns nullptr when no item has exactly this text, and the first one when several do. The
  // list keeps ownership of the item.
  static QListWidgetItem* Item(const TdlgTabView& dialog, const std::string& text) {
    const auto found = dialog.lstTabs->findItems(QString::fromStdString(text), Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  // "Caption:TabIndex:Visible" of a table's tab sheet.
  static std::string Sheet(const std::string& table) {
    // Moves the current row of the shared dataset, and throws when the table has no tab sheet row.
    // Code that edits cdTabSheet after a call to Sheet has to position it again.
    dmDict->PositionCdTabSheet(table);
    TClientDataSet& s = dmDict->cdTabSheet;
    return s.FieldByName("Caption").AsString() + ":" + s.FieldByName("TabIndex").AsString() + ":" +
           (s.FieldByName("Visible").AsBoolean() ? "1" : "0");
  }
  std::vector<std::string> Page_Captions() {
    std::vector<std::string> captions;
    for (int i = 0; i < frame->Data_Page_Control->count(); ++i)
      captions.push_back(frame->Data_Page_Control->tabText(i).toStdString());
    return captions;
  }
};

TEST_P(TabManager, TheListShowsThePagesAndKeepsLocationChecked) {
  auto dialog = Open_Manager("lithology");
  const std::vector<std::string> items = Items(*dialog);
  ASSERT_GE(items.size(), 8u);
  EXPECT_EQ(items[0], "Location+");
  EXPECT_EQ(items[1], "Orientation+");
  // The start table is given in lower case and its row is still found. The current item shows the
  // caption, not the table name.
  EXPECT_EQ(dialog->lstTabs->currentItem()->text(), QStringLiteral("Lithology"));
  // A hidden row is listed unchecked; a multi-track row is listed too.
  EXPECT_NE(std::find(items.begin(), items.end(), "Hydrostratigraphy-"), items.end());
  EXPECT_NE(Item(*dialog, "I-Data"), nullptr);
  EXPECT_EQ(dialog->LocationCaption, "Location");

  // The manager checks the Location item again at once, so the next line already sees it checked.
  Item(*dialog, "Location")->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Item(*dialog, "Location")->checkState(), Qt::Checked);
  dialog->HideAllClick();
  // Starts at 1 because row 0 is Location, which hiding everything leaves checked.
  for (int i = 1; i < dialog->lstTabs->count(); ++i) EXPECT_EQ(dialog->lstTabs->item(i)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Item(*dialog, "Location")->checkState(), Qt::Checked);
  dialog->ShowAllClick();
  EXPECT_EQ(Item(*dialog, "Hydrostratigraphy")->checkState(), Qt::Checked);

  // At the top there is nothing to change places with, so moving up leaves the list as it is. The
  // same holds below for moving the last row down.
  dialog->lstTabs->setCurrentRow(0);
  dialog->MoveUpClick();
  EXPECT_EQ(Items(*dialog)[0], "Location+");
  const int last = dialog->lstTabs->count() - 1;
  const std::string last_text = dialog->lstTabs->item(last)->text().toStdString();
  dialog->lstTabs->setCurrentRow(last);
  dialog->MoveDownClick();
  EXPECT_EQ(dialog->lstTabs->item(last)->text().toStdString(), last_text);
  dialog->MoveUpClick();
  EXPECT_EQ(dialog->lstTabs->item(last - 1)->text().toStdString(), last_text);
  // The selection travels with the moved item, so repeated clicks keep moving the same tab.
  EXPECT_EQ(dialog->lstTabs->currentRow(), last - 1);
  dialog->reject();
}

TEST_P(TabManager, OkWritesOrderAndVisibilityAndCancelDropsTabChanges) {
  auto dialog = Open_Manager();
  dialog->lstTabs->setCurrentItem(Item(*dialog, "Lithology"));
  // The row before the move. The TabIndex written on OK is the row in the list: if Lithology stood
  // at row 3, it is written 2, and Stratigraphy, which stood just above it, is written 3.
  const int lithology = dialog->lstTabs->currentRow();
  dialog->MoveUpClick();
  Item(*dialog, "Fractures")->setCheckState(Qt::Unchecked);
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Sheet("Lithology"), "Lithology:" + std::to_string(lithology - 1) + ":1");
  EXPECT_EQ(Sheet("Stratigraphy"), "Stratigraphy:" + std::to_string(lithology) + ":1");
  // Compares just the last two characters, the visible flag, because the position of Fracture is
  // not the point here.
  EXPECT_EQ(Sheet("Fracture").substr(Sheet("Fracture").size() - 2), ":0");
  EXPECT_EQ(Sheet("Location"), "Location:0:1");

  // The tab sheet editor's change, posted while the manager is open, goes on Cancel.
  dialog = Open_Manager();
  dialog->lstTabs->setCurrentItem(Item(*dialog, "Aquifers"));
  On_Modal<TdlgTabSheet>([this](TdlgTabSheet& editor) {
    EXPECT_EQ(editor.edtCaption->text(), QStringLiteral("Aquifers"));
    editor.edtCaption->clear();
    editor.accept();  // refused: stays open
    EXPECT_TRUE(editor.isVisible());
    ASSERT_FALSE(messages.seen.empty());
    EXPECT_EQ(messages.seen.back().text, "The Caption must have a value.");
    editor.edtCaption->setText(QStringLiteral("Water"));
    editor.chkVisible->setChecked(false);
    editor.accept();
  });
  dialog->EditTabClick();
  // The accepted editor has changed the list item as well: it is found under the new caption and
  // is unchecked.
  EXPECT_EQ(Item(*dialog, "Water")->checkState(), Qt::Unchecked);
  // The new caption is in the dataset while the manager is still open, and it is the reject()
  // below that brings "Aquifers" back.
  EXPECT_EQ(Sheet("Aquifer").substr(0, 6), "Water:");
  dialog->reject();
  EXPECT_EQ(Sheet("Aquifer").substr(0, 9), "Aquifers:");
  // The manager has to be destroyed, not just closed, before the next post is tried.
  dialog.reset();
  // The tab sheets apply their posts again once the manager is gone.
  dmDict->PositionCdTabSheet("Aquifer");
  dmDict->cdTabSheet.Edit();
  dmDict->cdTabSheet.FieldByName("HelpContext").SetAsInteger(5);
  dmDict->cdTabSheet.Post();
  // No pending change is left, so the post above was applied straight away and could not be taken
  // back by a later cancel.
  EXPECT_EQ(dmDict->cdTabSheet.ChangeCount(), 0);
}

TEST_P(TabManager, UnmatchedItemsAreSkippedAndOneTabMustStayChecked) {
  // The Location row's caption differs from the Location page's.
  dmDict->PositionCdTabSheet("Location");
  dmDict->cdTabSheet.Edit();
  dmDict->cdTabSheet.FieldByName("Caption").SetAsString("Collars");
  dmDict->cdTabSheet.Post();
  auto dialog = Open_Manager();
  EXPECT_EQ(dialog->LocationCaption, "Collars");
  // The item to keep checked is found by LocationCaption. No item is called "Collars", so nothing
  // stays checked and the accept() below is refused.
  dialog->HideAllClick();
  dialog->accept();
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_FALSE(messages.seen.empty());
  EXPECT_EQ(messages.seen.back().text, "At least one Tab must be checked!");
  Item(*dialog, "Orientation")->setCheckState(Qt::Checked);
  dialog->accept();
  EXPECT_FALSE(dialog->isVisible());
  // "Location" matches no row: Orientation, second in the list, is written 1.
  EXPECT_EQ(Sheet("Orientation"), "Orientation:1:1");
  // The last character is the visible flag. Lithology was unchecked by HideAllClick and not
  // checked again.
  EXPECT_EQ(Sheet("Lithology").back(), '0');
}

TEST_P(TabManager, TheCommandRebuildsThePagesAndWritesTheTabFile) {
  // Makes sure the page exists beforehand, so that the -1 after the command is the command's
  // doing.
  ASSERT_GE(frame->TabSheetByTable("Fracture"), 0);
  On_Modal<TdlgTabView>([](TdlgTabView& dialog) {
    dialog.lstTabs->findItems(QStringLiteral("Fractures"), Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
    dialog.lstTabs->findItems(QStringLiteral("Hydrostratigraphy"), Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    dialog.accept();
  });
  TCommandContext context;
  context.Command = tab_manager_command;
  Run_Command_Case(context);
  // The command has rebuilt the pages when it returns: the unchecked table has lost its page and
  // the formerly hidden one has got one.
  EXPECT_EQ(frame->TabSheetByTable("Fracture"), -1);
  EXPECT_GE(frame->TabSheetByTable("HydroStratigraphy"), 0);
  // The tab sheets reached their file.
  std::ifstream in(project / "System" / "TabSheet.xml");
  std::stringstream text;
  text << in.rdbuf();
  // A separate dataset loaded from the file's text, so the check sees what was written to disk and
  // not what dmDict holds in memory.
  TClientDataSet copy("copy");
  copy.LoadFromString(text.str());
  ASSERT_TRUE(copy.Locate("TableName", {TDbValue::Text("Fracture")}));
  EXPECT_FALSE(copy.FieldByName("Visible").AsBoolean());
}

TEST_P(TabManager, TheNewTableDialogCompletesItsInputsAndRegistersTheTable) {
  TdlgNewTable dialog;
  dialog.show();
  // The table name is derived from the label. The leading digit, the blanks and the "!" cannot
  // stand in an identifier, so "2nd Core Run!" gives "ndCoreRun", while caption and description
  // keep the label as typed.
  dialog.edtDisplayLabel->setText(QStringLiteral("2nd Core Run!"));
  dialog.rbInterval->setChecked(true);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.edtTableName->text(), QStringLiteral("ndCoreRun"));
  EXPECT_EQ(dialog.memDescription->toPlainText(), QStringLiteral("2nd Core Run!"));
  dmDict->PositionCdTabSheet("ndCoreRun");
  EXPECT_EQ(dmDict->cdTabSheet.FieldByName("Caption").AsString(), "2nd Core Run!");
  dmDict->PositionCdTable("ndCoreRun");
  // An interval table gets a second depth field. The table is positioned first because the lookup
  // in cdField is meant for its fields.
  EXPECT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("Depth2")}));

  // Leaving the name makes it an identifier and fills the label.
  TdlgNewTable typed;
  typed.edtTableName->setText(QStringLiteral("my table"));
  // Called directly in place of moving the focus, as this dialog is not shown. The label receives
  // the text as typed, blank included, and the name loses the blank.
  typed.TableNameExit();
  EXPECT_EQ(typed.edtTableName->text(), QStringLiteral("mytable"));
  EXPECT_EQ(typed.edtDisplayLabel->text(), QStringLiteral("my table"));

  // Nothing typed: the label is asked for.
  TdlgNewTable empty;
  empty.show();
  empty.accept();
  EXPECT_TRUE(empty.isVisible());
  EXPECT_EQ(messages.seen.back().text, "You must enter a Display Label.");
  empty.reject();

  // A dictionary that cannot take the table: said, nothing written, still open.
  dmDict->PositionCdTable("Location");
  ASSERT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("Name")}));
  dmDict->cdField.Edit();
  dmDict->cdField.FieldByName("FieldName").SetAsString("Title");
  dmDict->cdField.Post();
  TdlgNewTable broken;
  broken.show();
  broken.edtDisplayLabel->setText(QStringLiteral("Gauges"));
  broken.accept();
  EXPECT_TRUE(broken.isVisible());
  const std::vector<std::string> boxes = box_messages();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "Name field was not found in Location table in dictionary");
  // The failure left no row for the table behind, so the user can correct the dictionary and try
  // again.
  EXPECT_FALSE(dmDict->cdTable.Locate("TableName", {TDbValue::Text("Gauges")}));
  broken.reject();
}

TEST_P(TabManager, ANameOfAnExistingTableAsksBeforeGivingItATab) {
  dmDict->PositionCdTabSheet("Vector");
  // Removes just the tab sheet row. The table stays in the database, and that is what makes the
  // dialog ask.
  dmDict->cdTabSheet.Delete();
  TdlgNewTable dialog;
  dialog.show();
  // Spelled in capitals to show that an existing table is recognised whatever the case of the
  // typed name.
  dialog.edtTableName->setText(QStringLiteral("VECTOR"));
  dialog.edtDisplayLabel->setText(QStringLiteral("Arrows"));
  // Answers are set before accept(), because the question comes up inside that call. No keeps the
  // dialog open and creates no row, so the same dialog can be accepted again with Yes.
  messages.answers = {TMessageAnswer::No};
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(messages.seen.back().text,
            "The table already exists in the database.  \r\nWould you like to create a tab for it?");
  EXPECT_THROW(dmDict->PositionCdTabSheet("Vector"), std::exception);
  messages.answers = {TMessageAnswer::Yes};
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  dmDict->PositionCdTabSheet("Vector");
  EXPECT_EQ(dmDict->cdTabSheet.FieldByName("Caption").AsString(), "Arrows");
}

TEST_P(TabManager, ANewTabJoinsTheListAndCancelDropsOnlyItsTabSheet) {
  // The frame's own button opens the manager.
  TDbBob* page = frame->TablePage("Lithology");
  ASSERT_NE(page, nullptr);
  // Found by its object name, so renaming the button would break this lookup.
  auto* button = page->ToolBar->findChild<QToolButton*>(QStringLiteral("btnTabManager"));
  ASSERT_NE(button, nullptr);
  bool opened = false;
  On_Modal<TdlgTabView>([&opened](TdlgTabView& dialog) {
    opened = true;
    dialog.reject();
  });
  // Runs the whole modal manager and returns once the handler has rejected it.
  button->click();
  EXPECT_TRUE(opened);

  auto dialog = Open_Manager();
  const int before = dialog->lstTabs->count();
  On_Modal<TdlgNewTable>([](TdlgNewTable& table) {
    table.edtDisplayLabel->setText(QStringLiteral("Core Runs"));
    table.accept();
  });
  dialog->NewTabClick();
  ASSERT_EQ(dialog->lstTabs->count(), before + 1);
  // A new table's tab is added at the end of the list and is checked.
  EXPECT_EQ(Items(*dialog).back(), "Core Runs+");
  dialog->reject();
  // The positioning throws because the cancelled manager took the tab sheet row back. The table's
  // own dictionary row, looked up next, stays.
  EXPECT_THROW(dmDict->PositionCdTabSheet("CoreRuns"), std::exception);
  dmDict->PositionCdTable("CoreRuns");
  EXPECT_EQ(dmDict->cdTable.FieldByName("ShortDesc").AsString(), "Core Runs");
}

OV_DB_PROVIDERS(TabManager);

}  // namespace
}  // namespace ov_test

namespace ov_test {
namespace {

// Adds the means to replace the field editor, so that a test can decide what an editing run
// reports without showing a dialog.
class TabManagerFields : public TabManager {
 protected:
  void TearDown() override {
    // The replacement is set through a free function and not on the dialog. An empty one takes it
    // out again, so that it does not reach into later tests.
    Set_Table_Field_Editor({});
    TabManager::TearDown();
  }
  // Moves the current rows of the dictionary's table and field datasets, so callers must not count
  // on their position afterwards.
  bool Dictionary_Has(const std::string& table, const std::string& field) {
    dmDict->PositionCdTable(table);
    return dmDict->cdField.Locate("FieldName", {TDbValue::Text(field)});
  }
};

TEST_P(TabManagerFields, EditFieldsRunsTheFieldEditorOfTheTable) {
  auto dialog = Open_Manager();
  dialog->lstTabs->setCurrentItem(Item(*dialog, "Fractures"));
  // The optional-fields editor of the table; OK lists the table.
  bool shown = false;
  On_Modal<TdlgOptLocFields>([&shown](TdlgOptLocFields& editor) {
    shown = true;
    EXPECT_EQ(editor.TableName(), "Fracture");
    editor.btnOk->click();
  });
  dialog->EditFieldsClick();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(dialog->FieldsModified);
  // The list holds table names, not captions: the item "Fractures" is entered as "Fracture".
  EXPECT_EQ(dialog->TableLst, std::vector<std::string>{"Fracture"});
  // Cleared by hand so that the next run's result is not mistaken for what this one left.
  dialog->FieldsModified = false;
  dialog->TableLst.clear();

  // A cancelled editor that defined a field not in the table takes it back.
  Set_Table_Field_Editor([](TTableFieldEditing& run, QWidget*) {
    EXPECT_EQ(run.TableName, "Fracture");
    ASSERT_TRUE(dmDict->AddAField("Fracture", "Roughness", "Roughness", "", "Float", true, 8, false));
    // Read right after the field was added, while cdField still stands on it. The positioning in
    // the next line moves it away.
    run.FieldIds.push_back(dmDict->cdField.FieldByName("FieldId").AsInteger());
    dmDict->PositionCdTable("Fracture");
    ASSERT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("Azimuth")}));
    run.FieldIds.push_back(dmDict->cdField.FieldByName("FieldId").AsInteger());
    run.AddedField = true;
    run.FieldsModified = true;
  });
  dialog->EditFieldsClick();
  // The flag stays set after a cancel, but the table is not listed, as the next checks show.
  EXPECT_TRUE(dialog->FieldsModified);
  EXPECT_FALSE(Dictionary_Has("Fracture", "Roughness"));
  EXPECT_TRUE(Dictionary_Has("Fracture", "Azimuth"));
  EXPECT_TRUE(dialog->TableLst.empty());

  // A multi-track table's fields are its track names.
  bool names = false;
  On_Modal<TdlgName>([&names](TdlgName& editor) {
    names = true;
    editor.reject();
  });
  dialog->lstTabs->setCurrentItem(Item(*dialog, "I-Data"));
  // The replacement editor is still installed and would fail on any table other than Fracture, so
  // this also shows that it is passed over for a multi-track table.
  dialog->EditFieldsClick();
  EXPECT_TRUE(names);
  dialog->lstTabs->setCurrentItem(Item(*dialog, "Fractures"));

  // OK: the table is listed once for re-binding.
  Set_Table_Field_Editor([](TTableFieldEditing& run, QWidget*) { run.Accepted = true; });
  dialog->EditFieldsClick();
  dialog->EditFieldsClick();
  EXPECT_EQ(dialog->TableLst, std::vector<std::string>{"Fracture"});
  dialog->reject();
}

OV_DB_PROVIDERS(TabManagerFields);

}  // namespace
}  // namespace ov_test
