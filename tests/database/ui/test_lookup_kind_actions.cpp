/*
 * Tests the actions that belong to single kinds of lookup table, such as the palette maker,
 * borehole and polygon picks, the colour system filter, the polygon plot and the land grid import.
 * The fixture opens a table, hands it to the tools and lets each test call the command handlers
 * directly, then looks at the dataset, the stored variables, the host window's title and the
 * messages. Modal dialogs and questions are answered by handlers and answers queued before the
 * command runs. The options form hook, the command attributes and the system data module are
 * shared by the whole program, so the fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "commands/command_run.h"
#include "commands/command_table.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "coords/ui/generate_land_grid_dialog.h"
#include "database/misc_table_kinds.h"
#include "database/misc_table_maker.h"
#include "database_tools/ui/borehole_selector.h"
#include "database_tools/ui/lookup_kind_actions.h"
#include "fk_editor_fixture.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/system_tables.h"
#include "graphics_tables/ui/color_filter_dialog.h"
#include "graphics_tables/ui/palette_maker.h"

namespace ov_test {
namespace {

// An options form that stands for a command's form: Show_Modal runs what
// the test gives it and answers its result.
class TStandInForm : public IOptionsForm {
 public:
  // Must be set before Show_Modal is called: an empty std::function throws when it is called.
  std::function<bool()> on_show;
  void load_menu() override {}
  bool Show_Modal() override { return on_show(); }
  // The form deletes itself, so it must have been made with new and the caller must have given up
  // ownership before this call.
  void Show_Modeless() override { delete this; }
  void Hide() override {}
  bool Save_Location_Frame() override { return true; }
  void Save_Designer_Settings() override {}
  void Close_Options_Form(int) override {}
  void Update_Data_Window_Actions() override {}
  void Hide_Output_Tabs() override {}
  void Show_2D_Output(std::unique_ptr<IPlotDocument2D>, const std::string&, double) override {}
  void Show_3D_Output(std::unique_ptr<IScene3D>, const std::string&, bool) override {}
  void Show_Report(const std::string&, int) override {}
  void Show_Report_Grid(std::unique_ptr<IReportGrid>, const std::string&) override {}
};

// Holds the tools with the objects they work on. The tools get plain pointers to the table and the
// maker, while the fixture owns both.
class LookupKindActionsTest : public EditorProjectTest {
 protected:
  // Host window for the tools: their windows become its children and the filter state shows in its
  // title. Declared first, so it is destroyed last.
  QWidget form;
  std::unique_ptr<TLookupKindActions> tools;
  std::unique_ptr<TMTableMaker> maker;
  std::unique_ptr<TCustomMiscTable> table;

  void SetUp() override {
    EditorProjectTest::SetUp();
    if (IsSkipped()) return;
    tools = std::make_unique<TLookupKindActions>(&form);
    // The base SetUp has to run first, because the project's connection is taken from dm.
    maker = std::make_unique<TMTableMaker>(dm->ADOConnection1);
  }
  void TearDown() override {
    // The land grid test installs a hook that refers to its own local variables, which are gone by
    // now, so the hook must not stay behind.
    Command_Services().Create_Options_Form = nullptr;
    for (TOvCommandType command : {land_import_command, landgrid_import_command})
      Set_Command_Attributes(command, 0, 0, 0, 0, 0, 0);
    // The borehole window keeps its settings in the project's file as it goes.
    qDeleteAll(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The tools go before the table and maker they point to, and the table goes before the system
    // module whose connection it may have been loaded with.
    tools.reset();
    table.reset();
    maker.reset();
    Free_System_Data_Module();
    EditorProjectTest::TearDown();
  }

  // Opens a table as the editor does and shows the kind's tools.
  TClientDataSet& Open(TMTableType kind, const std::string& name) {
    table = TMTableMaker::CreateTable(kind);
    // Picks the source by kind and name. A system kind uses the system database if one was
    // created; of the others, "Heat" uses the project's connection, while a name with a dot, such
    // as a path ending in lease.tab, is a file and gets no connection.
    if (Is_System_Table_Type(kind))
      table->LoadSys(name, dmSys ? &dmSys->ADOConnection1() : nullptr);
    else
      table->Load(name, name.find('.') == std::string::npos ? &dm->ADOConnection1 : nullptr);
    // A file table is not opened here; the polygon plot test starts from a path for which it has
    // made no file.
    if (name.find('.') == std::string::npos) table->Open();
    tools->SetTable(table.get(), maker.get());
    // The filter works on the tools' current table, so it can be loaded only after SetTable.
    if (kind == mttColorName) tools->LoadColorSystemFilter();
    return *table->Dataset();
  }
  // Has to run before Open is called for a system kind, because Open looks at dmSys to choose the
  // connection.
  void Open_System_Database() {
    const std::string file = (environment->root() / "ov_system.sqlite").string();
    std::string error;
    ASSERT_TRUE(Build_System_Database(file, std::getenv("OV_TABLES"), error)) << error;
    Create_System_Data_Module(file);
  }
  // Texts of the questions asked since the test began, oldest first; they add up over several
  // commands.
  std::vector<std::string> Message_Texts() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : messages.seen) texts.push_back(request.text);
    return texts;
  }
};

TEST_P(LookupKindActionsTest, the_palette_maker_fills_a_colour_table_after_the_replace_warning) {
  TClientDataSet& rows = Open(mttMinMaxColor, "Heat");
  // One existing row is enough to make the palette command warn before it replaces anything.
  rows.Append();
  rows.FieldByName("MinValue").SetAsFloat(1);
  rows.FieldByName("MaxValue").SetAsFloat(2);
  rows.Post();
  // Queues the answer for one showing of the palette maker. The values are captured by copy
  // because the inner function runs later, when these parameters no longer exist.
  auto answer_palette = [](const char* minimum, const char* maximum, const char* interval) {
    Answer_Modal<TColorMakerForm>([=](TColorMakerForm& maker) {
      maker.z_minimum->setText(minimum);
      maker.z_maximum->setText(maximum);
      maker.z_increment->setText(interval);
      maker.OkButton->click();
    });
  };
  answer_palette("0", "95", "10");
  messages.answers = {TMessageAnswer::Cancel};
  tools->cmdPalette_Execute();
  EXPECT_EQ(Message_Texts(),
            (std::vector<std::string>{"Proceeding with Color Palette will replace your existing color fill data."}));
  // Cancel at the warning keeps the old row, although the palette maker itself was closed with OK.
  EXPECT_EQ(Rows(rows, {"MinValue", "MaxValue"}), (std::vector<std::string>{"1|2"}));

  // The first answer was used up by the cancelled run, so the dialog needs a new one.
  answer_palette("0", "95", "10");
  messages.answers = {TMessageAnswer::Ok};
  tools->cmdPalette_Execute();
  EXPECT_EQ(rows.RecNo(), 1);
  // A second table object reads the rows from the database, which shows that they were stored and
  // not just changed in the open dataset.
  auto stored = TMTableMaker::CreateTable(mttMinMaxColor);
  stored->Load("Heat", &dm->ADOConnection1);
  stored->Open();
  const std::vector<std::string> written = Rows(*stored->Dataset(), {"SortOrder", "MinValue", "MaxValue"});
  // From 0 to 95 in steps of 10 there are nine whole intervals, 0-10 up to 80-90. The remaining
  // 90-95 is shorter than a step and gets no row.
  ASSERT_EQ(written.size(), 9u);
  EXPECT_EQ(written.front(), "1|0|10");
  EXPECT_EQ(written.back(), "9|80|90");

  // A cancelled palette maker changes nothing and asks nothing.
  Answer_Modal<TColorMakerForm>([](TColorMakerForm& maker) { maker.CancelButton->click(); });
  tools->cmdPalette_Execute();
  // The two messages are the warnings from the earlier runs; the cancelled palette maker added
  // none.
  EXPECT_EQ(messages.seen.size(), 2u);
  EXPECT_EQ(rows.RecordCount(), 9);
}

TEST_P(LookupKindActionsTest, double_clicked_boreholes_fill_an_empty_xy_table_row_by_row) {
  SetVarBool("GENERAL", "HIDE_DISABLED", false);
  TClientDataSet& rows = Open(mttXy, "Wells");
  tools->cmdSelectBoreholeExecute();
  TSelectBHFrm* selector = tools->SelectBHFrm;
  ASSERT_NE(selector, nullptr);
  EXPECT_TRUE(selector->isVisible());
  // The window must not block the editor, as it stays open for one pick after another.
  EXPECT_FALSE(selector->isModal());
  for (int row : {1, 0, 2}) {  // B-1, A-2, C-3 in name order A-2, B-1, C-3
    selector->lbBorehole->setCurrentRow(row);
    // Raises the list's signal directly, which runs the same handler as a real double click.
    emit selector->lbBorehole->itemDoubleClicked(selector->lbBorehole->item(row));
  }
  // Rows stand in the order of the clicks, B-1, A-2, C-3, and not in the order of the list.
  EXPECT_EQ(Rows(rows, {"X", "Y"}), (std::vector<std::string>{"100|200", "300|100", "0|0"}));
  tools->cmdSelectBoreholeExecute();
  EXPECT_EQ(tools->SelectBHFrm, selector) << "the window is made once";
  // Each pick is already stored in the project; the test has called no save.
  EXPECT_EQ(Count(Misc_Data_Table_Name(mttXy)), 3);
}

TEST_P(LookupKindActionsTest, a_polygon_list_picks_a_polygon_table_not_yet_listed) {
  for (const char* name : {"Lease", "Pond"}) {
    auto polygon = TMTableMaker::CreateTable(mttPolygon);
    // Loading is enough to make the name known to the picker: the table is neither opened nor
    // given rows, and the object is dropped at once.
    polygon->Load(name, &dm->ADOConnection1);
  }
  TClientDataSet& rows = Open(mttPolygons, "Areas");
  rows.Append();
  // Written in lower case on purpose: Lease must count as listed already, so the comparison has to
  // ignore case.
  rows.FieldByName("Caption").SetAsString("lease");
  rows.Post();
  std::vector<std::string> offered;
  // Takes the place of the pick list dialog. It returns the choice through target, and true means
  // that the user accepted.
  tools->Pick_From_List = [&](const std::vector<std::string>& items, const std::string& caption, std::string& target) {
    offered = items;
    EXPECT_EQ(caption, "Pick a Polygon");
    target = items.front();
    return true;
  };
  tools->cmdAddPolyTableExecute();
  EXPECT_EQ(offered, (std::vector<std::string>{"Pond"}));
  EXPECT_EQ(rows.State(), TDataSetState::dsInsert) << "the user finishes the row";
  EXPECT_EQ(rows.FieldByName("Caption").AsString(), "Pond");
  // Ends the insert, so that Pond is a row of the list when the command runs again.
  rows.Post();

  // Emptied so that a second call of the picker would show. With Lease and Pond both listed
  // nothing is left to offer, and a message appears instead.
  offered.clear();
  tools->cmdAddPolyTableExecute();
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(Message_Texts(), (std::vector<std::string>{"No polygons to show"}));
}

TEST_P(LookupKindActionsTest, the_colour_names_follow_the_stored_filter_and_the_filter_dialog) {
  Open_System_Database();
  // Stored before the table is opened, because Open applies the stored filter.
  SetVarString("SYS", "COLORSYSTEMFILTER", "2");
  TClientDataSet& rows = Open(mttColorName, "ColorNames");
  EXPECT_EQ(form.windowTitle().toStdString(), "Color Names ( Filtered )");
  // Without any rows the loop below would pass without checking anything.
  ASSERT_GT(rows.RecordCount(), 0);
  for (rows.First(); !rows.Eof(); rows.Next()) ASSERT_EQ(rows.FieldByName("ColorSystem").AsInteger(), 2);

  // Nothing ticked: the filter is dropped with a word.
  Answer_Modal<TdlgColorFilter>([](TdlgColorFilter& dialog) {
    dialog.Clear_All();
    dialog.OkButton->click();
  });
  tools->cmdColorFilter_Execute();
  EXPECT_EQ(Message_Texts(), (std::vector<std::string>{"No Color Systems were selected. Filter will be ignored."}));
  EXPECT_FALSE(rows.Filtered());
  EXPECT_EQ(GetVarString("SYS", "COLORSYSTEMFILTER", "?"), "");
  EXPECT_EQ(form.windowTitle().toStdString(), "Color Names");
  // The unfiltered count, against which the filtered and the cleared table are measured below.
  const int all = rows.RecordCount();

  // Only system 1 ticked.
  Answer_Modal<TdlgColorFilter>([](TdlgColorFilter& dialog) {
    // Ticks the entry for system 1 and unticks the rest. The bracket and the equals sign are part
    // of the search so that a number such as 11, shown as "(11=", does not match.
    for (int i = 0; i < dialog.clbSystems->count(); ++i)
      dialog.clbSystems->item(i)->setCheckState(dialog.clbSystems->item(i)->text().contains("(1=") ? Qt::Checked
                                                                                                     : Qt::Unchecked);
    dialog.OkButton->click();
  });
  tools->cmdColorFilter_Execute();
  EXPECT_EQ(GetVarString("SYS", "COLORSYSTEMFILTER", "?"), "1");
  EXPECT_EQ(form.windowTitle().toStdString(), "Color Names ( Filtered )");
  EXPECT_LT(rows.RecordCount(), all);
  for (rows.First(); !rows.Eof(); rows.Next()) ASSERT_EQ(rows.FieldByName("ColorSystem").AsInteger(), 1);

  // An import into the table first shows every row and forgets the filter.
  tools->Clear_Color_System_Filter();
  // One call has to undo all three traces of the filter: the hidden rows, the stored variable and
  // the addition to the title.
  EXPECT_EQ(rows.RecordCount(), all);
  EXPECT_EQ(GetVarString("SYS", "COLORSYSTEMFILTER", "?"), "");
  EXPECT_EQ(form.windowTitle().toStdString(), "Color Names");
}

TEST_P(LookupKindActionsTest, a_polygon_plot_names_the_table_saves_it_and_runs_the_plot_command) {
  const std::string file = (project / "lease.tab").string();
  TClientDataSet& rows = Open(mttPolygon, file);
  rows.Append();
  rows.FieldByName("X").SetAsFloat(1);
  rows.FieldByName("Y").SetAsFloat(2);
  rows.Post();
  // The command stores the table's path for the plot and saves the rows before it runs the plot,
  // so both can be checked even though no form opens.
  tools->cmdPlotPolygon_Execute();
  EXPECT_EQ(GetVarString("TABLES", "POLYGON_TABLE", ""), file);
  EXPECT_TRUE(std::filesystem::exists(file)) << "the plot reads the table as saved";
  // No options form for the plot in this program: the run says so.
  ASSERT_FALSE(box_messages().empty());
  EXPECT_NE(box_messages().back().find("not available yet"), std::string::npos) << box_messages().back();
}

TEST_P(LookupKindActionsTest, a_land_grid_import_asks_to_save_first_runs_modally_and_reads_the_table_again) {
  // Needed before Open, since the land grid is a system table.
  Open_System_Database();
  // The imports have option forms, as the menu table declares.
  for (TOvCommandType command : {land_import_command, landgrid_import_command})
    Set_Command_Attributes(command, 1, 0, 0, 0, 0, 0);
  TClientDataSet& rows = Open(mttLandGrid, "LandGrid");
  const int before = rows.RecordCount();
  std::vector<std::string> steps;
  // Records the call instead of writing a file, so that its place among the steps can be checked.
  tools->Export = [&] { steps.push_back("export"); };
  // Called once for each import that gets as far as running. The inner function copies command, a
  // parameter that is gone when the form is shown, and refers to steps, which outlives it.
  Command_Services().Create_Options_Form = [&](TOvCommandType command, TSuperGrid*) {
    auto form = std::make_unique<TStandInForm>();
    form->on_show = [&, command] {
      // The format is read while the form is showing, so the step proves that it was set before
      // the command ran.
      steps.push_back("run " + std::to_string(command) + " source " + std::to_string(Land_Import_Format));
      // Adds a row straight through the connection, past the open dataset, so the row can appear
      // there only if the table is read again.
      dmSys->ADOConnection1().Execute(
          "INSERT INTO [LandGrid] ([Meridian], [Range], [Township], [Section]) VALUES (6, '3W', '2N', 7)");
      return true;
    };
    return std::unique_ptr<IOptionsForm>(std::move(form));
  };

  messages.answers = {TMessageAnswer::Cancel};
  tools->LandImport(litTMC);
  // Cancel stops everything: nothing is exported and no form is made.
  EXPECT_TRUE(steps.empty());

  messages.answers = {TMessageAnswer::Yes};
  tools->LandImport(litWhiteStar);
  messages.answers = {TMessageAnswer::No};
  tools->LandImport(litVantorel);
  // Yes exports first and then imports, No imports at once, so there is one export but two runs.
  EXPECT_EQ(steps, (std::vector<std::string>{"export", "run 386 source 4", "run 388 source 5"}));
  EXPECT_EQ(messages.seen.front().title, "Save warning...");
  EXPECT_EQ(messages.seen.front().text, "Do you want to save the current data to a file before importing new data?");
  // Each of the two runs inserted one row; the cancelled one inserted none.
  EXPECT_EQ(rows.RecordCount(), before + 2) << "the imported rows are read again";

  // Set only inside the dialog's answer, so it stays false if the builder never opens or has
  // another title.
  bool builder_shown = false;
  Answer_Modal<TdlgGenLandGrid>([&](TdlgGenLandGrid& builder) {
    builder_shown = builder.windowTitle() == "Generate Land Grid files from Imported data";
    builder.reject();
  });
  tools->cmdBuildPlattoraExecute();
  EXPECT_TRUE(builder_shown);
}

OV_DB_PROVIDERS(LookupKindActionsTest);

}  // namespace
}  // namespace ov_test
