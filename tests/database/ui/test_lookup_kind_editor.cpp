/*
 * Tests the kind tools from inside the lookup table editor, through its own buttons and menu
 * actions. The fixture installs the tools into the editor's global hooks, and each test then opens
 * a table in a form, queues answers for the dialogs and triggers an action. The checks look at the
 * grid's row count as well as the stored rows, because the model has to follow changes that the
 * tools make to the dataset.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "coords/land_import.h"
#include "database_tools/ui/borehole_selector.h"
#include "database_tools/ui/data_edit_form.h"
#include "database_tools/ui/import_misc_table_dialog.h"
#include "database_tools/ui/lookup_kind_install.h"
#include "database_tools/ui/misc_table_model.h"
#include "database_tools/ui/pick_list_dialog.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/system_tables.h"
#include "graphics_tables/ui/palette_maker.h"
#include "lookup_fixture.h"

namespace ov_test {
namespace {

// The lookup table editor with the kind tools installed, as the program
// starts it; the hooks are put back as they were afterwards.
class LookupKindEditorTest : public LookupEditorTest {
 protected:
  std::unique_ptr<TfrmDataEdit> form;
  TLookupEditorKindTools saved_hooks;

  void SetUp() override {
    LookupEditorTest::SetUp();
    if (IsSkipped()) return;
    // The hooks are global, so the copy must be taken before the next call changes them.
    saved_hooks = Lookup_Editor_Kind_Tools();
    Install_Lookup_Kind_Tools();
  }
  void TearDown() override {
    // The form goes first, while the hooks and the system module it was opened with still exist.
    form.reset();
    Free_System_Data_Module();
    Lookup_Editor_Kind_Tools() = saved_hooks;
    LookupEditorTest::TearDown();
  }
  // Opens a project table. Tests of system tables build the form themselves, with no project
  // connection and true as the second argument.
  TfrmDataEdit& Open(const std::string& name, TMTableType kind) {
    form = std::make_unique<TfrmDataEdit>(&dm->ADOConnection1, false);
    form->OpenMiscTable(name, kind, &dm->ADOConnection1);
    form->show();
    return *form;
  }
  int Grid_Rows() { return form->Model().rowCount(); }
};

TEST_P(LookupKindEditorTest, palette_and_borehole_picks_change_the_rows_the_grid_shows) {
  TfrmDataEdit& edit = Open("Heat", mttMinMaxColor);
  Answer_Modal<TColorMakerForm>([](TColorMakerForm& maker) {
    maker.z_minimum->setText("0");
    maker.z_maximum->setText("100");
    maker.z_increment->setText("20");
    maker.OkButton->click();
  });
  // Heat already has rows, so the palette command warns first and needs this answer.
  messages.answers = {TMessageAnswer::Ok};
  edit.cmdPalette_->trigger();
  // From 0 to 100 in steps of 20 gives five rows, which take the place of the old ones.
  EXPECT_EQ(Stored_Rows("Heat").size(), 5u);
  EXPECT_EQ(Grid_Rows(), 5) << "the grid shows the new rows";

  SetVarBool("GENERAL", "HIDE_DISABLED", false);
  edit.OpenMiscTable("Wells", mttXy, &dm->ADOConnection1);
  edit.cmdSelectBorehole->trigger();
  ASSERT_NE(edit.SelectBHFrm, nullptr);
  for (int row : {0, 2}) {
    edit.SelectBHFrm->lbBorehole->setCurrentRow(row);
    emit edit.SelectBHFrm->lbBorehole->itemDoubleClicked(edit.SelectBHFrm->lbBorehole->item(row));
  }
  EXPECT_EQ(Grid_Rows(), 2) << "the grid follows every pick";

  // The window stays open while another table is opened: a pick then goes
  // to that table, which refuses it.
  edit.OpenMiscTable("Cold", mttMinMaxColor, &dm->ADOConnection1);
  // Uses the same selector window as before, now with a colour table open in the editor.
  emit edit.SelectBHFrm->lbBorehole->itemDoubleClicked(edit.SelectBHFrm->lbBorehole->item(1));
  EXPECT_EQ(box_messages().back(), "You are only able to select boreholes for an XY Coordinate table.");
  // The refused pick has added nothing to the single row of Cold.
  EXPECT_EQ(Stored_Rows("Cold").size(), 1u);
}

TEST_P(LookupKindEditorTest, the_select_button_of_a_polygon_list_picks_from_the_pick_list) {
  // Created in the opposite order to the one expected in the pick list, which shows that the list
  // is sorted; row 1 is therefore Pond.
  for (const char* name : {"Pond", "Lease"}) {
    TPolygon polygon;
    polygon.Load(name, &dm->ADOConnection1);
  }
  TfrmDataEdit& edit = Open("Areas", mttPolygons);
  Answer_Modal<TUniformFPickForm>([](TUniformFPickForm& pick) {
    EXPECT_EQ(pick.windowTitle(), "Pick a Polygon");
    EXPECT_EQ(Items(*pick.ItemList), (std::vector<std::string>{"Lease", "Pond"}));
    pick.ItemList->setCurrentRow(1);
    pick.btnOk->click();
  });
  edit.cmdSelectBorehole->trigger();
  // The picked name waits in an unposted row for the user to finish.
  EXPECT_EQ(edit.fDataSet->State(), TDataSetState::dsInsert);
  EXPECT_EQ(edit.fDataSet->FieldByName("Caption").AsString(), "Pond");
}

TEST_P(LookupKindEditorTest, the_colour_names_open_filtered_and_an_import_drops_the_filter) {
  const std::string file = (environment->root() / "ov_system.sqlite").string();
  std::string error;
  ASSERT_TRUE(Build_System_Database(file, std::getenv("OV_TABLES"), error)) << error;
  Create_System_Data_Module(file);
  // Must be stored before the form opens the table, as the filter is read at that point.
  SetVarString("SYS", "COLORSYSTEMFILTER", "1");
  form = std::make_unique<TfrmDataEdit>(nullptr, true);
  form->OpenMiscTable("ColorNames", mttColorName, &dmSys->ADOConnection1());
  EXPECT_EQ(form->windowTitle().toStdString(), "Color Names ( Filtered )");
  EXPECT_EQ(form->fSystemFilter, (std::vector<int>{1}));
  const int filtered = Grid_Rows();

  // The import is turned down, yet the filter is gone afterwards: it is cleared whether or not
  // anything is imported.
  Answer_Modal<TdlgImportMTable>([](TdlgImportMTable& dialog) { dialog.done(QDialog::Rejected); });
  form->cmdImportExecute();
  EXPECT_FALSE(form->fDataSet->Filtered());
  EXPECT_GT(Grid_Rows(), filtered);
  EXPECT_EQ(GetVarString("SYS", "COLORSYSTEMFILTER", "?"), "");
  EXPECT_EQ(form->windowTitle().toStdString(), "Color Names");
}

TEST_P(LookupKindEditorTest, saving_before_a_land_grid_import_uses_the_editors_export) {
  const std::string file = (environment->root() / "ov_system.sqlite").string();
  std::string error;
  ASSERT_TRUE(Build_System_Database(file, std::getenv("OV_TABLES"), error)) << error;
  Create_System_Data_Module(file);
  form = std::make_unique<TfrmDataEdit>(nullptr, true);
  form->OpenMiscTable("LandGrid", mttLandGrid, &dmSys->ADOConnection1());
  const std::string exported = (project / "grid before import.tab").string();
  // Takes the place of the file dialog. The check on save makes sure that the editor asks for a
  // name to write to, not for a file to read.
  form->AskFile = [&](bool save, const std::string&, std::string& name) {
    EXPECT_TRUE(save);
    name = exported;
    return true;
  };
  messages.answers = {TMessageAnswer::Yes};
  // Entry 5 of the actions selects the format checked below. The Yes queued above makes the editor
  // export the grid before the import goes on.
  form->cmdImportLandGrid[5]->trigger();
  EXPECT_TRUE(std::filesystem::exists(exported));
  EXPECT_EQ(Land_Import_Format, litVantorel);
}

OV_DB_PROVIDERS(LookupKindEditorTest);

}  // namespace
}  // namespace ov_test
