/*
 * Drives the lookup-table dialogs without a user. Each provider test opens a dialog on the
 * fixture's project, queues answers in `names` and `messages`, calls the command handlers
 * directly, and then compares the list on screen with what the database holds. The name prompt is
 * replaced through `AskName`, and the table editor through `EditTable`, so a handler runs to its
 * end within the test. The last two tests need no project: they check the pick list's preselection
 * and its reading of a text file.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include <fstream>
#include <memory>

#include "database_tools/ui/data_edit_form.h"
#include "database_tools/ui/open_table_dialog.h"
#include "database_tools/ui/pick_list_dialog.h"
#include "database_tools/ui/table_list_dialog.h"
#include "lookup_fixture.h"

namespace ov_test {
namespace {

class TableListTest : public LookupEditorTest {
 protected:
  std::unique_ptr<TfrmTableList> list;
  std::vector<std::string> edited;

  // The dialog was built on the base fixture's project, so it has to go before the base takes that
  // project down.
  void TearDown() override {
    list.reset();
    LookupEditorTest::TearDown();
  }
  // The table kind, initial name and prompts are set before show(), so the dialog has them when it
  // fills its list. Unless `real_editor` is true, editing only records "name kind", such as "Fresh
  // MinMaxColor", and reports success without touching the database.
  TfrmTableList& Open(const std::string& name, bool real_editor = false) {
    list = std::make_unique<TfrmTableList>(Project());
    list->fTableType = mttMinMaxColor;
    list->fTableName = name;
    list->AskName = Answers();
    if (!real_editor)
      list->EditTable = [this](std::string& table, TMTableType kind) {
        edited.push_back(table + " " + Table_Type_Name(kind));
        return true;
      };
    list->show();
    return *list;
  }
  // The match is exact, including case. A name that is not listed leaves the current row as it
  // was.
  void Select(const std::string& name) {
    for (int i = 0; i < list->lbTables->count(); ++i)
      if (list->lbTables->item(i)->text().toStdString() == name) list->lbTables->setCurrentRow(i);
  }
};

TEST_P(TableListTest, a_name_not_listed_selects_nothing_and_ok_is_refused_until_one_is_picked) {
  TfrmTableList& form = Open("Missing");
  EXPECT_EQ(Items(*form.lbTables).size(), 3u);
  EXPECT_EQ(Selected(*form.lbTables), "(none)");
  // done() is a request here: with nothing selected the dialog reports it and stays open, so the
  // same form can be accepted later in the test.
  form.done(QDialog::Accepted);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"Please select a table."}));
  Select("Cold");
  form.done(QDialog::Accepted);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.fTableName, "Cold");
}

TEST_P(TableListTest, rename_refuses_a_listed_name_in_any_case_and_renames_in_place_otherwise) {
  TfrmTableList& form = Open("Heat");
  // The first name differs from the selected table only in case and still counts as taken. The
  // second shows that surrounding blanks are cut before the name is used.
  names = {"HEAT", "  Hot  "};
  form.cmdRenameExecute();
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"'HEAT' already exists."}));
  form.cmdRenameExecute();
  EXPECT_EQ(Selected(*form.lbTables), "Hot");
  EXPECT_EQ(form.fTableName, "Hot");
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Cold", "Hot", "Warm"}));
  EXPECT_EQ(Stored_Rows("Hot").size(), 2u);
}

TEST_P(TableListTest, deleting_selects_the_entry_before_or_none_after_the_first) {
  TfrmTableList& form = Open("Warm");
  const std::vector<std::string> order = Items(*form.lbTables);
  // The position is looked up because the expected neighbour depends on the list's order. With
  // Cold, Heat, Warm the index is 2 and Heat must be selected afterwards; at index 0 nothing would
  // be.
  const size_t warm = std::find(order.begin(), order.end(), "Warm") - order.begin();
  // One Cancel is queued, so the first delete leaves all three tables in place. The second finds
  // no queued answer and goes through.
  messages.answers = {TMessageAnswer::Cancel};
  form.cmdDeleteTableExecute();
  EXPECT_EQ(Registered().size(), 3u);
  form.cmdDeleteTableExecute();
  EXPECT_EQ(message_texts().back(), "Delete the table \"Warm\" from the database, are you sure?");
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Cold", "Heat"}));
  EXPECT_EQ(Selected(*form.lbTables), warm == 0 ? "(none)" : order[warm - 1]);
  Select(Items(*form.lbTables).front());
  // The name is copied before the delete, because the dialog clears `fTableName` along with the
  // selection and the last check still needs it.
  const std::string first = form.fTableName;
  form.cmdDeleteTableExecute();
  EXPECT_EQ(Selected(*form.lbTables), "(none)");
  EXPECT_EQ(form.fTableName, "");
  EXPECT_EQ(Registered().size(), 1u);
  EXPECT_EQ(Stored_Rows(first).size(), 0u);
}

TEST_P(TableListTest, duplicate_copies_the_rows_under_a_new_name_and_refuses_the_same_name) {
  TfrmTableList& form = Open("Heat");
  names = {"heat"};
  form.cmdDuplicateExecute();  // the name as it was, in other case
  form.cmdDuplicateExecute();  // Cancel
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"'heat' already exists."}));
  // A clash with another table is refused just like a clash with the source itself, while " Heat 2
  // " is trimmed and accepted.
  names = {"Cold", " Heat 2 "};
  form.cmdDuplicateExecute();
  form.cmdDuplicateExecute();
  EXPECT_EQ(box_messages().back(), "'Cold' already exists.");
  EXPECT_EQ(Selected(*form.lbTables), "Heat 2");
  EXPECT_EQ(Stored_Rows("Heat 2"), Stored_Rows("Heat"));
  EXPECT_EQ(Stored_Rows("Heat 2").size(), 2u);
}

TEST_P(TableListTest, a_new_table_is_listed_selected_and_opened_in_the_editor) {
  TfrmTableList& form = Open("Heat");
  // One answer for each of the three calls: "cold" clashes with Cold in another case, the blank
  // name is dropped without a message or an editor, and "Fresh" reaches the editor.
  names = {"cold", "   ", "Fresh"};
  form.cmdAddATableExecute();
  form.cmdAddATableExecute();
  form.cmdAddATableExecute();
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"'cold' already exists."}));
  EXPECT_EQ(edited, (std::vector<std::string>{"Fresh MinMaxColor"}));
  // The fake editor registered nothing, so the reloaded list drops it again.
  EXPECT_EQ(Items(*form.lbTables).size(), 3u);
  EXPECT_EQ(form.fTableName, "Fresh");
}

TEST_P(TableListTest, a_new_table_made_through_the_editor_is_registered_and_stays_listed) {
  TfrmTableList& form = Open("Heat", true);
  // The handler is set up before the command, because the real editor is modal and the command
  // does not return until it closes. Leaving it at once is enough to register the new table.
  Answer_Modal<TfrmDataEdit>([](TfrmDataEdit& edit) { edit.cmdExitExecute(); });
  names = {"Fresh"};
  form.cmdAddATableExecute();
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Cold", "Fresh", "Heat", "Warm"}));
  EXPECT_EQ(Items(*form.lbTables).size(), 4u);
  EXPECT_EQ(Selected(*form.lbTables), "Fresh");
}

TEST_P(TableListTest, without_a_selection_edit_delete_and_rename_warn) {
  // No table matches an empty name, so the form starts without a selection.
  TfrmTableList& form = Open("");
  form.cmdEditTableExecute();
  form.cmdDeleteTableExecute();
  form.cmdRenameExecute();
  EXPECT_EQ(box_messages(), (std::vector<std::string>(3, "Please select a table.")));
  EXPECT_TRUE(edited.empty());
  // Duplicating nothing reports the loading error.
  names = {"Copy"};
  form.cmdDuplicateExecute();
  EXPECT_EQ(message_texts().back(), "No table specified to load.");
}

OV_DB_PROVIDERS(TableListTest);

class OpenTableTest : public LookupEditorTest {};

TEST_P(OpenTableTest, kinds_are_sorted_and_the_initial_kind_lists_its_tables) {
  TMTableMaker maker(Project());
  TdlgOpenTable dialog;
  dialog.AskName = Answers();
  dialog.SetTableMaker(&maker);
  dialog.SetInitialTableType(mttMinMaxColor);
  dialog.show();
  ASSERT_EQ(dialog.cbTableType->count(), 19);
  // The strict comparison also rules out two kinds with the same caption.
  for (int i = 1; i < dialog.cbTableType->count(); ++i)
    EXPECT_LT(dialog.cbTableType->itemText(i - 1), dialog.cbTableType->itemText(i));
  EXPECT_EQ(dialog.SelectedTableType(), mttMinMaxColor);
  EXPECT_EQ(Items(*dialog.lbTables).size(), 3u);
  EXPECT_EQ(dialog.SelectedTable(), Items(*dialog.lbTables).front());

  // The contour kind has no tables in this project. The close-up handler is called by hand because
  // changing the kind in code does not drop down and close the combo box.
  dialog.SetInitialTableType(mttContour);
  dialog.cbTableTypeCloseUp();
  EXPECT_TRUE(Items(*dialog.lbTables).empty());
  dialog.done(QDialog::Accepted);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"No table was selected."}));

  dialog.SetInitialTableType(mttMinMaxColor);
  dialog.cbTableTypeCloseUp();
  names = {" WARM ", " Levels "};
  dialog.btnNewTableClick();
  EXPECT_EQ(box_messages().back(), "'WARM' already exists.");
  // A new, trimmed name closes the dialog as accepted, and the caller reads it from
  // SelectedTable().
  dialog.btnNewTableClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.SelectedTable(), "Levels");
}

OV_DB_PROVIDERS(OpenTableTest);

TEST(PickList, the_first_item_not_less_than_the_target_is_preselected_without_regard_to_case) {
  // In the order Alpha, beta, Gamma, "b" stops at beta, the first item not less than it. "z" lies
  // beyond the last item and falls back to the first, and an empty target stops at the first
  // straight away.
  for (const auto& [target, expected] : std::vector<std::pair<std::string, std::string>>{
           {"b", "beta"}, {"z", "Alpha"}, {"", "Alpha"}, {"GAMMA", "Gamma"}}) {
    TUniformFPickForm form;
    form.SetItems({"Gamma", "beta", "Alpha"});
    form.target = target;
    form.show();
    EXPECT_EQ(Items(*form.ItemList), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(form.Selected(), expected) << target;
  }
}

TEST(PickList, a_file_list_offers_its_lines_and_a_missing_file_is_reported) {
  TempFolder folder;
  const std::string file = (folder.path() / "units.txt").string();
  // The stream is a temporary, so the file is flushed and closed when the statement ends. The
  // carriage returns must not show up in the items.
  std::ofstream(file) << "Feet\r\nMeters\r\n";
  Answer_Modal<TUniformFPickForm>([](TUniformFPickForm& form) {
    EXPECT_EQ(Items(*form.ItemList), (std::vector<std::string>{"Feet", "Meters"}));
    form.ItemList->setCurrentRow(1);
    form.done(QDialog::Accepted);
  });
  std::string value = "feet";
  EXPECT_TRUE(Pick_From_List_File_Dialog(file, "Units", value));
  EXPECT_EQ(value, "Meters");

  TRecordingZardozFace face;
  // The recording face is a local object: it is installed before the error handler starts and
  // removed after the handler is destroyed, so nothing points to it once the test ends.
  Set_Zardoz_Face(&face);
  Zardoz_Create((folder.path() / "errors.txt").string(), (folder.path() / "run.log").string());
  value = "kept";
  EXPECT_FALSE(Pick_From_List_File_Dialog(file + ".gone", "Units", value));
  Zardoz_Destroy();
  Set_Zardoz_Face(nullptr);
  // A failed call leaves the caller's value alone.
  EXPECT_EQ(value, "kept");
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines[0], "Unable to open " + file + ".gone file.");
}

}  // namespace
}  // namespace ov_test
