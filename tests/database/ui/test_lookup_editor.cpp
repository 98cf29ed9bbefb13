/*
 * Works the lookup table editor as a user would and checks both sides of it: grid_rows reads what
 * the grid shows, Stored_Rows what the project database holds. Most tests open the form through
 * the fixture's Open and call its command methods; others go through the modal dialog function.
 * Names, message answers, files and clipboard text come from replaceable sources, which have to be
 * filled before the command that asks for them. The last fixture opens the form in its system mode
 * on table files, with no project.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMenu>
#include <QApplication>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "database_tools/ui/data_edit_form.h"
#include "database_tools/ui/edit_grid.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "database_tools/ui/import_misc_table_dialog.h"
#include "database_tools/ui/open_table_dialog.h"
#include "database_tools/ui/misc_table_model.h"
#include "graphics_tables/color_helpers.h"
#include "lookup_fixture.h"

namespace fs = std::filesystem;

namespace ov_test {
namespace {

// Every row the grid shows, chosen columns "a|b|c".
std::vector<std::string> grid_rows(TfrmDataEdit& form, const std::vector<std::string>& fields) {
  std::vector<std::string> rows;
  TMiscTableModel& model = form.Model();
  for (int r = 0; r < model.rowCount(); ++r) {
    std::string row;
    for (const std::string& field : fields) {
      // Columns are found by field name, so the result does not depend on their order in the grid.
      // A null is written as empty text.
      const TDbValue value = model.Value(r, model.Column_Of(field));
      row += (row.empty() ? "" : "|") + (value.IsNull() ? std::string() : value.AsString());
    }
    rows.push_back(row);
  }
  return rows;
}

std::string file_text(const std::string& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

bool set_cell(TfrmDataEdit& form, int row, const std::string& field, const QString& text) {
  TMiscTableModel& model = form.Model();
  // Writing with the edit role takes the path of a cell editor, so a refused value shows up as
  // false.
  return model.setData(model.index(row, model.Column_Of(field)), text, Qt::EditRole);
}

class LookupEditorFormTest : public LookupEditorTest {
 protected:
  std::unique_ptr<TfrmDataEdit> form;

  void TearDown() override {
    // The form holds a pointer to the project, so it goes before the base fixture takes the
    // project down.
    form.reset();
    LookupEditorTest::TearDown();
  }
  TfrmDataEdit& Open(const std::string& name, TMTableType kind = mttMinMaxColor, bool file = false) {
    // A second Open destroys the form before it, so a reference returned earlier is no longer
    // valid then.
    form = std::make_unique<TfrmDataEdit>(&Project(), false);
    // Questions for a name are answered from the fixture's list instead of a dialog.
    form->AskName = Answers();
    // A null project makes the name a file path.
    form->OpenMiscTable(name, kind, file ? nullptr : &Project());
    form->show();
    return *form;
  }
};

TEST_P(LookupEditorFormTest, the_dialog_edits_a_project_table_saves_it_and_reads_it_back) {
  std::string name = "Heat";
  Answer_Modal<TfrmDataEdit>([this](TfrmDataEdit& edit) {
    EXPECT_EQ(edit.windowTitle().toStdString(), Table_Type_Caption(mttMinMaxColor) + ": Heat");
    EXPECT_TRUE(set_cell(edit, 1, "MaxValue", "25.5"));
    EXPECT_FALSE(set_cell(edit, 0, "MinValue", "warm"));  // not a number: refused with the error
    edit.cmdDataSetInsertExecute();
    // The appended row is still pending at this point; its values reach the table when the form
    // exits.
    EXPECT_TRUE(edit.Model().Pending_Insert_Row(2));
    EXPECT_TRUE(set_cell(edit, 2, "MinValue", "30"));
    EXPECT_TRUE(set_cell(edit, 2, "MaxValue", "40"));
    edit.cmdExitExecute();
  });
  ASSERT_TRUE(Edit_Misc_Table_Dialog(name, mttMinMaxColor));
  EXPECT_EQ(name, "Heat");
  // The one message comes from the refused text "warm".
  EXPECT_EQ(message_texts().size(), 1u);
  // The new row was given order 3 by the form. Its colour was not entered and stays null, hence
  // the empty last part.
  EXPECT_EQ(Stored_Rows("Heat"), (std::vector<std::string>{"1|0|10|255", "2|10|25.5|65280", "3|30|40|"}));

  TfrmDataEdit& again = Open("Heat");
  EXPECT_EQ(grid_rows(again, {"SortOrder", "MinValue", "MaxValue"}),
            (std::vector<std::string>{"1|0|10", "2|10|25.5", "3|30|40"}));
}

TEST_P(LookupEditorFormTest, a_name_with_a_dot_is_a_table_file_written_when_the_form_closes) {
  TempFolder folder;
  const std::string file = (folder.path() / "ramp.tab").string();
  // Opening a stream and dropping it at once leaves an empty file for the form to load.
  std::ofstream{file};
  {
    TfrmDataEdit& edit = Open(file, mttMinMaxColor, true);
    edit.cmdDataSetInsertExecute();
    set_cell(edit, 0, "MinValue", "1");
    set_cell(edit, 0, "MaxValue", "2");
    edit.done(QDialog::Accepted);
  }
  // Editing a file must not add a name to the project's list of tables.
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Cold", "Heat", "Warm"}));
  // A separate table object reads the file back, so the check covers what was written and not what
  // the form still holds in memory.
  TMinMaxColor read;
  read.Load(file, nullptr);
  read.Open();
  ASSERT_EQ(read.Dataset()->RecordCount(), 1);
  EXPECT_EQ(read.Dataset()->FieldByName("MaxValue").AsFloat(), 2);

  // A bare name is a project table, registered when it is new.
  std::string name = "Fresh";
  Answer_Modal<TfrmDataEdit>([](TfrmDataEdit& edit) { edit.cmdExitExecute(); });
  EXPECT_TRUE(Edit_Misc_Table_Dialog(name, mttMinMaxColor));
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Cold", "Fresh", "Heat", "Warm"}));
  // No name at all reaches the caller as the loading error.
  name.clear();
  try {
    Edit_Misc_Table_Dialog(name, mttMinMaxColor);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& error) {
    EXPECT_EQ(std::string(error.what()), "No table specified to load.");
  }
}

TEST_P(LookupEditorFormTest, new_refuses_an_existing_name_in_any_case_and_opens_a_free_one) {
  TfrmDataEdit& edit = Open("Heat");
  // The names are used in turn. "COLD" clashes with Cold despite its case, and the blanks around
  // "Fresh" are trimmed before it is used.
  names = {"COLD", "  Fresh "};
  edit.cmdNewExecute();
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"'COLD' already exists."}));
  // After the refusal the form is still on the table it had open.
  EXPECT_EQ(edit.fTable->SourceTableName(), "Heat");
  edit.cmdNewExecute();
  EXPECT_EQ(edit.fTable->SourceTableName(), "Fresh");
  EXPECT_EQ(edit.Model().rowCount(), 0);
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Cold", "Fresh", "Heat", "Warm"}));
}

TEST_P(LookupEditorFormTest, pasting_tab_lines_replaces_the_rows_in_line_order) {
  TfrmDataEdit& edit = Open("Heat");
  edit.ClipboardText = [] { return std::string("5\t6\t100\r\n1\t2\t200\r\n3\t4\t300\r\n"); };
  // Answering No must leave the two original rows in place.
  messages.answers = {TMessageAnswer::No};
  edit.cmdEditPasteExecute();
  EXPECT_EQ(Stored_Rows("Heat").size(), 2u);
  messages.answers = {TMessageAnswer::Yes};
  edit.cmdEditPasteExecute();
  EXPECT_EQ(message_texts().back(),
            "Pasting will replace the current contents of the table.\r\nDo you want to continue?");
  // The order number comes from a line's position in the text, not from its values: the line
  // starting with 5 is first and gets 1.
  EXPECT_EQ(Stored_Rows("Heat"), (std::vector<std::string>{"1|5|6|100", "2|1|2|200", "3|3|4|300"}));
  EXPECT_TRUE(edit.Grid->isEnabled());
}

TEST_P(LookupEditorFormTest, renumbering_numbers_the_rows_by_order_then_the_indexed_columns) {
  // There is no WHERE clause here, so the rows of other tables get order 5 as well. Cold still has
  // it at the end, which shows that renumbering stays within the open table.
  db.Execute("UPDATE [tMinMaxColor] SET [SortOrder] = 5");
  // With 99 here, sorting by MaxValue would put this row second. It comes out first, so the title
  // click below does not decide the numbering.
  db.Execute("UPDATE [tMinMaxColor] SET [MaxValue] = 99 WHERE [MinValue] = 0");
  TfrmDataEdit& edit = Open("Heat");
  edit.GridTitleClick(edit.Model().Column_Of("MaxValue"));
  edit.cmdRenumberExecute();
  // Equal orders fall back on the indexed MinValue.
  EXPECT_EQ(Stored_Rows("Heat"), (std::vector<std::string>{"1|0|99|255", "2|10|20|65280"}));
  EXPECT_EQ(grid_rows(edit, {"SortOrder", "MinValue"}), (std::vector<std::string>{"1|0", "2|10"}));
  EXPECT_EQ(Stored_Rows("Cold"), (std::vector<std::string>{"5|-5|0|16711680"}));
  EXPECT_EQ(edit.cmdRenumber_->toolTip(), "Renumber the Order column");
}

TEST_P(LookupEditorFormTest, save_as_copies_the_rows_and_export_writes_a_tab_file) {
  TfrmDataEdit& edit = Open("Heat");
  // The first save is refused, since "heat" matches Heat without regard to case; the second makes
  // the copy.
  names = {"heat", "Heat Copy"};
  edit.cmdSaveAsDbExecute();
  edit.cmdSaveAsDbExecute();
  EXPECT_EQ(Stored_Rows("Heat Copy"), Stored_Rows("Heat"));
  EXPECT_EQ(edit.fTable->SourceTableName(), "Heat");
  // Three tables at the start and one copy make four, so the refused save registered nothing.
  EXPECT_EQ(Registered().size(), 4u);

  TempFolder folder;
  edit.AskFile = [&](bool save, const std::string& filter, std::string& file) {
    EXPECT_TRUE(save);
    EXPECT_EQ(filter, "Tab Files (*.tab)|*.tab|All Files (*.*)|*.*");
    // The chosen name has no extension; the export adds .tab, as the reading below shows.
    file = (folder.path() / "heat").string();
    return true;
  };
  edit.cmdSaveAsTabExecute();
  TMinMaxColor read;
  read.Load((folder.path() / "heat.tab").string(), nullptr);
  read.Open();
  EXPECT_EQ(read.Dataset()->RecordCount(), 2);
}

TEST_P(LookupEditorFormTest, deleting_a_row_asks_first_and_a_colour_cell_takes_the_picked_colour) {
  TfrmDataEdit& edit = Open("Heat");
  // Deleting works on the grid's current row, so one is made current first.
  edit.Grid->setCurrentIndex(edit.Model().index(0, edit.Model().Column_Of("MinValue")));
  messages.answers = {TMessageAnswer::No};
  edit.cmdDataSetDeleteExecute();
  EXPECT_EQ(message_texts().back(), "Delete record?");
  EXPECT_EQ(Stored_Rows("Heat").size(), 2u);
  messages.answers = {TMessageAnswer::Yes};
  edit.cmdDataSetDeleteExecute();
  // The remaining row keeps order 2: deleting does not renumber.
  EXPECT_EQ(Stored_Rows("Heat"), (std::vector<std::string>{"2|10|20|65280"}));

  // The replaced colour dialog picks a fixed colour and reports acceptance. It is shared beyond
  // this form, so it is put back right after use.
  Set_Color_Dialog_Face([](TColor, TCustomColors&, TColor& chosen) {
    chosen = 0x123456;
    return true;
  });
  edit.GridEditButtonClick(0, edit.Model().Column_Of("Color"));
  Set_Color_Dialog_Face(nullptr);
  // The picked colour is already stored, with no save command in between.
  EXPECT_EQ(Stored_Rows("Heat"), (std::vector<std::string>{"2|10|20|" + std::to_string(0x123456)}));
}

TEST_P(LookupEditorFormTest, each_kind_shows_its_own_tools) {
  struct TCase {
    TMTableType kind;
    std::vector<std::string> shown;
  };
  const std::vector<TCase> cases = {
      {mttMinMaxColor, {"Palette", "Renumber"}},
      {mttXy, {"Select", "Renumber"}},
      {mttPolygon, {"Plot", "Renumber"}},
      {mttPolygons, {"Select", "Add a Polygon Table", "Renumber"}},
      {mttSynonym, {"Renumber"}},
  };
  for (const TCase& c : cases) {
    TfrmDataEdit& edit = Open("Shapes", c.kind);
    std::vector<std::string> shown;
    // The actions are visited in this fixed order, and the expected lists follow it. The select
    // action serves two kinds, with a tooltip of its own for polygon tables.
    for (QAction* action : {edit.cmdPalette_, edit.cmdSelectBorehole, edit.cmdPlotPolygon_, edit.cmdAddPolyTable,
                            edit.cmdColorFilter_, edit.cmdBuildPlattora, edit.cmdRenumber_})
      if (action->isVisible()) shown.push_back(action->text().toStdString());
    EXPECT_EQ(shown, c.shown) << Table_Type_Name(c.kind);
    EXPECT_EQ(edit.PopupPolySeparator->isVisible(), c.kind == mttPolygons);
    if (c.kind == mttPolygons) {
      EXPECT_EQ(edit.cmdSelectBorehole->toolTip(), "Select a polygon table");
    }
  }
  // A tool the build does not have yet says so.
  Open("Heat").cmdPalette_->trigger();
  EXPECT_EQ(box_messages().back(), "The colour palette is not available yet in this build.");
}

TEST_P(LookupEditorFormTest, open_and_import_reach_their_dialogs_on_the_current_kind) {
  TfrmDataEdit& edit = Open("Heat");
  Answer_Modal<TdlgOpenTable>([](TdlgOpenTable& dialog) {
    EXPECT_EQ(dialog.SelectedTableType(), mttMinMaxColor);
    // The table is picked from the list by its exact name, then accepting the dialog makes the
    // form switch to it.
    dialog.lbTables->setCurrentItem(dialog.lbTables->findItems(QStringLiteral("Cold"), Qt::MatchExactly).first());
    dialog.done(QDialog::Accepted);
  });
  edit.cmdOpenExecute();
  EXPECT_EQ(edit.fTable->SourceTableName(), "Cold");
  EXPECT_EQ(grid_rows(edit, {"MinValue", "MaxValue"}), (std::vector<std::string>{"-5|0"}));

  Answer_Modal<TdlgImportMTable>([this](TdlgImportMTable& dialog) {
    // The import dialog works on the form's own table object, not on a copy, and starts in the
    // project folder.
    EXPECT_EQ(dialog.CurrentTable(), form->fTable.get());
    EXPECT_EQ(dialog.edtDir->text().toStdString(), project.string());
    EXPECT_FALSE(dialog.rbProject->isHidden());
    dialog.done(QDialog::Rejected);
  });
  edit.cmdImportExecute();
}

TEST_P(LookupEditorFormTest, line_cells_are_drawn_in_the_rows_line_colour) {
  // The row is written through a separate table object before the form opens, so the form loads it
  // like stored data.
  TContour levels;
  levels.Load("Levels", &Project());
  levels.Open();
  levels.Dataset()->Append();
  levels.Dataset()->FieldByName("Level").SetAsFloat(10);
  levels.Dataset()->FieldByName("LineStyle").SetAsInteger(0);
  levels.Dataset()->FieldByName("LineWidth").SetAsInteger(3);
  levels.Dataset()->FieldByName("LineColor").SetAsInteger(255);  // red
  levels.Dataset()->Post();
  TfrmDataEdit& edit = Open("Levels", mttContour);
  edit.resize(700, 300);
  // The cell's rectangle is in viewport coordinates, which is why the viewport is grabbed below
  // and not the grid.
  const QRect cell = edit.Grid->visualRect(edit.Model().index(0, edit.Model().Column_Of("LineStyle")));
  ASSERT_FALSE(cell.isEmpty());
  const QImage image = edit.Grid->viewport()->grab(cell).toImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Limits on the three channels are used instead of pure red, so blended pixels at the edge
      // of the line can count too.
      red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
    }
  EXPECT_GT(red, 10);
}

OV_DB_PROVIDERS(LookupEditorFormTest);

// The system kinds, on table files in place of the system database.
class SystemTableEditorTest : public LookupEditorFormTest {};

TEST_P(SystemTableEditorTest, a_system_form_pastes_colour_names_and_offers_no_project_commands) {
  TempFolder folder;
  const std::string file = (folder.path() / "colors.txt").string();
  std::ofstream{file};
  // The form is built with no project and the system flag set, which hides the commands for
  // project tables.
  form = std::make_unique<TfrmDataEdit>(nullptr, true);
  form->OpenMiscTable(file, mttColorName, nullptr);
  form->show();
  EXPECT_EQ(form->windowTitle().toStdString(), Table_Type_Caption(mttColorName));
  for (QAction* action : {form->cmdNew, form->cmdOpen, form->cmdSaveAsDb, form->SelectSeparator})
    EXPECT_FALSE(action->isVisible());
  EXPECT_TRUE(form->cmdColorFilter_->isVisible());
  EXPECT_FALSE(form->cmdRenumber_->isVisible());
  // Plain line feeds are accepted here, and the last line counts although no line break ends it.
  form->ClipboardText = [] { return std::string("Ochre\t4227327\t3\nSlate\t9474192\t3"); };
  messages.answers = {TMessageAnswer::Yes};
  form->cmdEditPasteExecute();
  EXPECT_EQ(grid_rows(*form, {"Caption", "Color", "ColorSystem"}),
            (std::vector<std::string>{"Ochre|4227327|3", "Slate|9474192|3"}));
  // Closing the form writes the file, so the text is read afterwards.
  form->done(QDialog::Accepted);
  EXPECT_NE(file_text(file).find("Slate"), std::string::npos);

  const std::string grid_file = (folder.path() / "land.txt").string();
  std::ofstream{grid_file};
  form = std::make_unique<TfrmDataEdit>(nullptr, true);
  form->OpenMiscTable(grid_file, mttLandGrid, nullptr);
  EXPECT_TRUE(form->cmdBuildPlattora->isVisible());
  EXPECT_TRUE(form->mmiLandGridImport->menuAction()->isVisible());
  for (QAction* action : form->cmdImportLandGrid) EXPECT_TRUE(action->isVisible());

  // A section's outline points are edited as a sheet of points and come back
  // closed into a ring, with the point count beside them.
  TClientDataSet& rows = *form->fDataSet;
  // The row goes straight into the dataset behind the grid, so the grid has to be refreshed before
  // its button is used.
  rows.Append();
  rows.FieldByName("Meridian").SetAsInteger(6);
  rows.FieldByName("Range").SetAsString("68W");
  rows.FieldByName("Township").SetAsString("5S");
  rows.FieldByName("Section").SetAsString("12");
  // A stream has one number per line, x and y in turn, so these six lines are three points.
  rows.FieldByName("PointStream").SetAsString("-105.1\r\n40.1\r\n-105.0\r\n40.1\r\n-105.0\r\n40.2\r\n");
  rows.Post();
  form->RefreshGrid();
  std::string title;
  // The edit button opens a modal editor and blocks, so the typing is queued beforehand.
  QTimer::singleShot(50, [&title] {
    auto* editor = qobject_cast<TfrmEditGrid*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    title = editor->windowTitle().toStdString();
    // Three points fill the first three data rows, so offset 3 is the next free one; columns 2 and
    // 3 take x and y.
    editor->SGF->SuperGrid().Set_Cells(2, editor->SGF->SuperGrid().FixedRows() + 3, "-105.1");
    editor->SGF->SuperGrid().Set_Cells(3, editor->SGF->SuperGrid().FixedRows() + 3, "40.2");
    editor->cmdSaveExecuteList();
  });
  form->GridEditButtonClick(0, form->Model().Column_Of("PointStream"));
  EXPECT_EQ(title, "Points for 6th Principal, R68W T5S Section 12");
  // The dataset is put on its first row before the fields are read back.
  rows.First();
  // Three points, the one typed in and a repeat of the first to close the ring make five.
  EXPECT_EQ(rows.FieldByName("PointStream").AsString(),
            "-105.1\r\n40.1\r\n-105.0\r\n40.1\r\n-105.0\r\n40.2\r\n-105.1\r\n40.2\r\n-105.1\r\n40.1\r\n");
  EXPECT_EQ(rows.FieldByName("Points").AsInteger(), 5);
}

OV_DB_PROVIDERS(SystemTableEditorTest);

}  // namespace
}  // namespace ov_test
