/*
 * Runs whole OCL scripts through RunOclScript, and single commands through ExecuteCommand and
 * process_data, with fake engines, outputs and forms. A script is written to the project folder,
 * its lines set variables or execute commands, and what an engine returns is routed to the files
 * the GENERAL variables name or to the options form. Results are judged by the return value, the
 * error total, the run log and the files left behind. Engines, services, batch mode and the
 * program-end request are global state, so the fixture sets up a known start and drops the
 * services and the request after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "commands/command_execution.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/command_table.h"
#include "commands/menu_inspection.h"
#include "commands/program_commands.h"
#include "commands/script_processor.h"
#include "commands/usage_counter.h"
#include "platform/errors/ov_error.h"
#include "core/output_contents.h"
#include "core/program_variables.h"
#include "core/safe_save.h"
#include "core/run_log.h"
#include "platform/atomic_file.h"
#include "settings_fixture.h"

using ov_test::SettingsTest;
using Lines = std::vector<std::string>;

namespace {

// Variables the scripts below set, besides those of the shared test table.
const char* const Script_Menu_Table = R"(
[SCRIPT_VARIABLES] Script Variables, script.htm
BOOL, 0, No, Show_Help, SYS, SHOW_HELP, No
BOOL, 0, No, Show_Errors, OCL, SHOW_ERRORS, No
BOOL, 0, No, Summary, OCL, SHOW_ERROR_SUMMARY, No
BOOL, 0, No, Ignore_Prompts, OCL, IGNORE_PROMPTS, No
INPUT, 0, No, Script, OCL, FILE_NAME, OCL, Script.ocl
OUTPUT, 0, No, Plot, GENERAL, 2D_OUTPUT, OV2D, Undefined.Ov2D
BOOL, 0, No, Show_Plots, GENERAL, 2D_DISPLAY, No
OUTPUT, 0, No, Scene, GENERAL, 3D_OUTPUT, DU3Z, untitled.du3z
BOOL, 0, No, Show_Scenes, GENERAL, 3D_DISPLAY, No
OUTPUT, 0, No, Report, GENERAL, REPORT_OUTPUT, TEXT,
BOOL, 0, No, Show_Reports, GENERAL, REPORT_DISPLAY, No
OUTPUT, 0, No, Table, GENERAL, DATASHEET_OUTPUT, OVDAT,
END
)";

// Outputs that write a line naming themselves.
class TFakePlot : public IPlotDocument2D {
 public:
  void SaveToFile(const std::string& file_name) override { ov_test::write_file(file_name, "plot"); }
};
// Writes "caged" or "open" depending on whether cage was called before saving, so the saved file
// shows the order of the two calls.
class TFakeScene : public IScene3D {
 public:
  bool caged = false;
  void cage(const s3d_cage_settings&) override { caged = true; }
  void Save_To_File(const std::string& file_name) override { ov_test::write_file(file_name, caged ? "caged" : "open"); }
};

// Adds the scripts' variables to the shared menu table and a fake map engine to the command table.
// Tests start in batch mode; those about forms switch it off. A test may register its own gridmap
// engine, which then takes the place of this one.
class ScriptTest : public SettingsTest {
 protected:
  std::vector<int> runs;  // commands the fake engines ran

  void SetUp() override {
    SettingsTest::SetUp();
    // Appended rather than joined with operator+, which GCC 12 misreads as
    // copying past the end of the first string (-Warray-bounds).
    std::string table = ov_test::Test_Menu_Table;
    table.append(Script_Menu_Table);
    write_table(table);
    Define_Command_Attributes();
    Register_Program_Commands();
    // The cage's options are read when a scene is shown with its cage; with
    // no colour table here, its font colour is given by number.
    SetVarString("CAGE", "FONT", "Arial/10/0/90");
    // A map engine: a plot, a scene with its cage and a report.
    Register_Command(gridmap_command, [this](TCommandContext& context) {
      // Report_File_1 is set by the run before the engine starts, so the engine writes to whatever
      // name the script gave. The three outputs differ in kind so that one run exercises the plot,
      // scene and report routes.
      runs.push_back(context.Command);
      ov_test::write_file(Report_File_1, "report");
      TCommandResult result;
      result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TFakePlot>(), "Grid Map (2D)", 1));
      result.Outputs.push_back(TCommandOutput::Scene_3D(std::make_unique<TFakeScene>(), "Grid Map (3D)", true));
      result.Outputs.push_back(TCommandOutput::Report("Grid Statistics", 1));
      return result;
    });
    DNA->Set_Batch_Mode(true);
  }
  // The services hold lambdas that capture locals of the test, so they are dropped here; an end
  // request left standing would be seen by the next test.
  void TearDown() override {
    Command_Services() = TCommandServices();
    Clear_Program_End_Request();
    SettingsTest::TearDown();
  }
  // Scripts are put in the project folder, so one script can name another without a path, as
  // Outer.ocl does with Inner.ocl.
  std::string script(const std::string& name, const std::string& text) {
    const auto file = project / name;
    ov_test::write_file(file, text);
    return file.string();
  }
  static bool has(const Lines& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // The OCL errors of the log, without their line prefix, as "<line>: <text>".
  Lines script_errors() const {
    Lines found;
    for (const std::string& entry : entries()) {
      const auto at = entry.find("-- OCL Error (Line #");
      // The marker is 20 characters long, so the cut starts at the line number and stops before
      // the next closing bracket: "-- OCL Error (Line #7): ..." gives "7".
      if (at != std::string::npos) found.push_back(entry.substr(at + 20, entry.find(')', at) - at - 20));
    }
    return found;
  }
};

TEST_F(ScriptTest, a_script_defines_executes_and_counts_its_errors_by_line) {
  const std::string file = script("Run.ocl",
                                  ":Section One\r\n"
                                  "define: GENERAL CUE_CARDS Yes\r\n"
                                  "Define:  GRIDMAP   TITLE   Two  words\r\n"
                                  "no colon here\r\n"
                                  "EXECUTE: 2d_structure\r\n"
                                  "execute : gridmap\r\n"
                                  "BOGUS: something\r\n"
                                  "EXECUTE: nosuch\r\n"
                                  ":: end\r\n");
  int total = -1;
  EXPECT_TRUE(RunOclScript(file, false, &total));
  EXPECT_EQ(total, 6);  // the four script errors, the unbuilt engine and the unnamed plot

  // Set by the line that names GENERAL CUE_CARDS: the value goes to the new variable.
  EXPECT_TRUE(GetVarBool("SYS", "SHOW_HELP", false));
  // The value as written: only the separators before it collapse.
  EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", ""), "Two  words");
  EXPECT_EQ(runs, (std::vector<int>{gridmap_command}));
  EXPECT_EQ(Command_Use_Count(gridmap_command), 1);
  // A use is counted even if the engine is not there, and an unknown name such as nosuch is
  // counted under undefined_command.
  EXPECT_EQ(Command_Use_Count(structure_2d_command), 1);
  EXPECT_EQ(Command_Use_Count(undefined_command), 1);

  const Lines log = messages();
  EXPECT_TRUE(has(log, "-- OCL (Orvane Command Language) Processor --"));
  EXPECT_TRUE(has(log, "-- Line:2  Primary Command = \"DEFINE:\""));
  EXPECT_TRUE(has(log, "-- Line:6  Primary Command = \"EXECUTE:\""));
  EXPECT_FALSE(has(log, "-- Line:1  Primary Command = \":\""));
  EXPECT_TRUE(has(log, "Executing: \"structure_2d\" ..."));
  EXPECT_TRUE(has(log, "ERROR: structure_2d_command is not available yet in this build."));
  EXPECT_TRUE(has(log, "-- Total OCL Errors = 6"));
  EXPECT_EQ(script_errors(), (Lines{"2", "5", "7", "8"}));
  const std::string text = ov_test::read_file(log_path);
  EXPECT_NE(text.find("Replaced vestigial parameter (GENERAL CUE_CARDS) with new parameter (SYS SHOW_HELP)."),
            std::string::npos);
  EXPECT_NE(text.find("Replaced vestigial command (2D_STRUCTURE) with new command (STRUCTURE_2D)."), std::string::npos);
  EXPECT_NE(text.find("Unknown OCL command = BOGUS:"), std::string::npos);
  EXPECT_NE(text.find("Unrecognized Command: NOSUCH"), std::string::npos);
  EXPECT_TRUE(DNA->Batch_Mode());
}

// Covers scripts that do nothing, are missing or stop early. What they do to batch mode differs: a
// run to the end keeps it, while a missing file and an EXIT: line switch it off, so it is set
// again before the EXIT: case.
TEST_F(ScriptTest, comments_only_missing_files_and_exit_lines) {
  EXPECT_TRUE(RunOclScript(script("Notes.ocl", ": one\r\nplain words\r\n:Header\r\n"), false));
  Lines log = messages();
  EXPECT_TRUE(has(log, "-- Done reading OCL file: " + (project / "Notes.ocl").string() + " ---"));
  // Text after a leading colon and text without a colon are both taken as comments, so no line is
  // logged as a command.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& m) { return m.starts_with("-- Line:"); }), 0);
  EXPECT_GT(face.closes, 0);
  EXPECT_TRUE(has(face.lines, "-- OCL (Orvane Command Language) Processor --"));

  // With /HIDE the processor's own lines go to the run log only.
  DNA->Arguments = {"/hide"};
  // The first run has already put the heading on the face; without this the check below would find
  // that one.
  face.lines.clear();
  EXPECT_TRUE(RunOclScript(script("Quiet.ocl", ": nothing\r\n"), false));
  EXPECT_FALSE(has(face.lines, "-- OCL (Orvane Command Language) Processor --"));
  EXPECT_TRUE(has(face.lines, "-- Done reading OCL file: " + (project / "Quiet.ocl").string() + " ---"));
  EXPECT_TRUE(has(messages(), "-- OCL (Orvane Command Language) Processor --"));
  DNA->Arguments.clear();

  const std::string missing = (project / "Missing.ocl").string();
  int total = 0;
  EXPECT_FALSE(RunOclScript(missing, false, &total));
  EXPECT_EQ(total, 1);
  EXPECT_FALSE(DNA->Batch_Mode());
  EXPECT_TRUE(has(messages(), "ERROR: Could not find the OCL file: " + missing));

  DNA->Set_Batch_Mode(true);
  EXPECT_FALSE(RunOclScript(script("Exit.ocl", "EXIT:\r\nDEFINE: GRIDMAP TITLE Late\r\n"), false));
  EXPECT_FALSE(DNA->Batch_Mode());
  // The DEFINE: after EXIT: is not carried out, so the title is the menu table's default and not
  // Late.
  EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", "none"), "Contour Map");
}

TEST_F(ScriptTest, a_halt_line_ends_the_run_as_done_and_asks_for_the_program_end) {
  // Directly, and from a script that the script command runs: in both the
  // outer run ends at once, with success, and no later line is carried out.
  script("Inner.ocl", "DEFINE: GRIDMAP TITLE Inner\r\nHALT:\r\nDEFINE: GRIDMAP TITLE Late\r\n");
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Halt.ocl", "DEFINE: GRIDMAP TITLE Inner\r\nHALT:\r\nDEFINE: GRIDMAP TITLE Late\r\n"},
      {"Outer.ocl", "DEFINE: OCL FILE_NAME Inner.ocl\r\nEXECUTE: ocl\r\nDEFINE: GRIDMAP TITLE Late\r\n"},
  };
  for (const auto& [name, text] : cases) {
    // The request is a global flag; left standing from the case before, it would let the next one
    // pass for the wrong reason.
    Clear_Program_End_Request();
    int total = -1;
    EXPECT_TRUE(RunOclScript(script(name, text), false, &total)) << name;
    EXPECT_EQ(total, 0) << name;
    EXPECT_TRUE(Program_End_Requested()) << name;
    EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", ""), "Inner") << name;
  }
  // A program end asked for by anyone else still stops the script short.
  Clear_Program_End_Request();
  // Here the engine asks for the end, not a HALT: line: the script stops before Late as well, but
  // the run reports failure.
  Register_Command(gridmap_command, [](TCommandContext&) {
    Request_Program_End(false);
    return TCommandResult{};
  });
  EXPECT_FALSE(RunOclScript(script("Closed.ocl", "EXECUTE: gridmap\r\nDEFINE: GRIDMAP TITLE Late\r\n"), false));
  EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", ""), "Inner");
}

TEST_F(ScriptTest, an_obsolete_parameter_ends_the_script) {
  // A parameter without a replacement ends the run, unlike the renamed ones, which are translated
  // and let it go on.
  int total = 0;
  EXPECT_FALSE(RunOclScript(script("Old.ocl", "DEFINE: BM_EXCHANGE LOC_FIELD_MAP 1\r\nDEFINE: GRIDMAP TITLE X\r\n"),
                            false, &total));
  EXPECT_EQ(total, 2);  // the notice and the abandoned line
  EXPECT_TRUE(has(messages(), "ERROR: Operation aborted - DEFINE::  BM_EXCHANGE LOC_FIELD_MAP 1"));
  EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", ""), "Contour Map");
}

// The scripts run one after another on the same settings. The 3D and report files named by the
// first stay named, so the later totals count errors of the plot alone.
TEST_F(ScriptTest, batch_outputs_go_to_the_files_of_the_general_variables) {
  const std::string file = script("Map.ocl",
                                  "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n"
                                  "DEFINE: GENERAL 3D_OUTPUT Map.Du3Z\r\n"
                                  "DEFINE: GENERAL REPORT_OUTPUT Stats.txt\r\n"
                                  "EXECUTE: GRIDMAP\r\n");
  int total = -1;
  EXPECT_TRUE(RunOclScript(file, false, &total));
  EXPECT_EQ(total, 0);
  EXPECT_EQ(ov_test::read_file(project / "Map.Ov2D"), "plot");
  EXPECT_EQ(ov_test::read_file(project / "Map.Du3Z"), "caged");
  EXPECT_EQ(ov_test::read_file(project / "Stats.txt"), "report");
  // The second report's name comes from the first: _A goes in before the extension.
  EXPECT_EQ(Report_File_2, (project / "Stats_A.txt").string());

  // The default plot name saves nothing; asking to show it needs a display,
  // which a run off screen lacks.
  std::filesystem::remove(project / "Map.Ov2D");
  EXPECT_TRUE(RunOclScript(script("Show.ocl",
                                  "DEFINE: GENERAL 2D_OUTPUT Undefined.Ov2D\r\n"
                                  "DEFINE: GENERAL 2D_DISPLAY Yes\r\n"
                                  "EXECUTE: gridmap\r\n"),
                           false, &total));
  // Asked to show the plot, a run without a display counts an error for it; the script itself
  // still returns true.
  EXPECT_EQ(total, 1);
  EXPECT_FALSE(std::filesystem::exists(project / "Map.Ov2D"));
  EXPECT_TRUE(has(messages(), "ERROR: The 2D plot \"Grid Map (2D)\" is not shown: " + No_Display_Text("2D_DISPLAY") +
                                  " Name its file with DEFINE: GENERAL 2D_OUTPUT to keep it."));
  // Saved, the plot is kept; that it is not shown is a warning.
  EXPECT_TRUE(RunOclScript(script("Saved.ocl",
                                  "DEFINE: GENERAL 2D_OUTPUT Shown.Ov2D\r\n"
                                  "DEFINE: GENERAL 2D_DISPLAY Yes\r\n"
                                  "EXECUTE: gridmap\r\n"),
                           false, &total));
  // A warning does not add to the total, unlike an error.
  EXPECT_EQ(total, 0);
  EXPECT_TRUE(std::filesystem::exists(project / "Shown.Ov2D"));
  EXPECT_TRUE(has(messages(), "WARNING: The 2D plot " + (project / "Shown.Ov2D").string() +
                                  " is saved but not shown: " + No_Display_Text("2D_DISPLAY")));

  // Neither named nor shown, the plot is lost: the run must not say it is done.
  EXPECT_TRUE(RunOclScript(script("Lost.ocl",
                                  "DEFINE: GENERAL 2D_OUTPUT Undefined.Ov2D\r\n"
                                  "DEFINE: GENERAL 2D_DISPLAY No\r\n"
                                  "EXECUTE: gridmap\r\n"),
                           false, &total));
  EXPECT_EQ(total, 1);
  EXPECT_FALSE(std::filesystem::exists(project / "Undefined.Ov2D"));
  EXPECT_TRUE(has(messages(), "ERROR: The 2D plot \"Grid Map (2D)\" is neither saved nor shown: a script names its "
                              "file with DEFINE: GENERAL 2D_OUTPUT (or shows it with DEFINE: GENERAL 2D_DISPLAY Yes)."));
}

// A grid command's product is its grid file; the map of it is made only when
// the script keeps plots, so a script that names none still ends done.
TEST_F(ScriptTest, a_grid_command_maps_its_grid_only_where_the_plot_is_kept) {
  // The engine just names the grid in its result, so the file has to be there beforehand.
  ov_test::write_file(project / "Slope.OvGrd", "grid");
  Register_Command(gridmap_command, [this](TCommandContext&) {
    TCommandResult result;
    result.Outputs.push_back(TCommandOutput::Grid_File("Slope", (project / "Slope.OvGrd").string()));
    return result;
  });
  std::vector<bool> asked_2d;
  // Records whether a 2D map was asked for. It supplies a plot only on request, so a Slope.Ov2D
  // file shows that the plot went all the way to disk.
  Command_Services().Make_Grid_Diagram = [&](TSuperGrid*, const std::string&, const std::string&, bool make_2d,
                                             bool, std::unique_ptr<IPlotDocument2D>& plot,
                                             std::unique_ptr<IScene3D>&) {
    asked_2d.push_back(make_2d);
    if (make_2d) plot = std::make_unique<TFakePlot>();
    return true;
  };
  int total = -1;
  // With 2D wanted and 3D not, whether a map is made depends on the script's plot output alone.
  SetVarBool("GRIDMAP", "2D", true);
  SetVarBool("GRIDMAP", "3D", false);
  EXPECT_TRUE(RunOclScript(script("Grid.ocl", "EXECUTE: gridmap\r\n"), false, &total));
  EXPECT_EQ(total, 0);
  EXPECT_TRUE(asked_2d.empty());  // with no 3D scene either, no map is made at all
  EXPECT_TRUE(RunOclScript(script("Kept.ocl", "DEFINE: GENERAL 2D_OUTPUT Slope.Ov2D\r\nEXECUTE: gridmap\r\n"), false,
                           &total));
  EXPECT_EQ(total, 0);
  EXPECT_EQ(asked_2d, (std::vector<bool>{true}));
  EXPECT_EQ(ov_test::read_file(project / "Slope.Ov2D"), "plot");
}

TEST_F(ScriptTest, services_of_later_modules_are_reported_until_they_are_there) {
  // Eight lines but six errors: SQL:, its statement and SQL-END: form one block and count once.
  const std::string text =
      "BACKUP:\r\nDATASHEET: Wells.ovDat\r\nDIMENSIONS: 0 100 10 0 50 5\r\nSQL:\r\nDELETE FROM X\r\nSQL-END:\r\n"
      "LOAD_DIMENSIONS: a.dim\r\nSAVE_DIMENSIONS: b.dim\r\n";
  int total = 0;
  EXPECT_TRUE(RunOclScript(script("Later.ocl", text), false, &total));
  EXPECT_EQ(total, 6);
  const std::string log = ov_test::read_file(log_path);
  EXPECT_NE(log.find("SQL: needs the project database, which is not available yet in this build."), std::string::npos);
  EXPECT_NE(log.find("BACKUP: needs the current project's backup, which is not available yet in this build."),
            std::string::npos);

  // With the services there: dimensions, SQL blocks and their terminator.
  TProject_Output_Dimensions dimensions;
  // The Z values are set so that a line of six numbers can be seen to leave them alone.
  dimensions.Z_Minimum = -5;
  dimensions.Z_Maximum = 5;
  dimensions.Z_Spacing = 1;
  dimensions.Z_Nodes = 11;
  std::vector<std::string> statements;
  TCommandServices& services = Command_Services();
  services.Read_Project_Dimensions = [&] { return dimensions; };
  services.Save_Project_Dimensions = [&](const TProject_Output_Dimensions& d) { dimensions = d; };
  services.Process_Sql_Statement = [&](const std::string& statement, std::string& message) {
    statements.push_back(statement);
    message = "1 Record Affected";
    return true;
  };
  // X gets 100 / 10 + 1 = 11 nodes and Y 50 / 2.5 + 1 = 21. Statement lines are trimmed, the blank
  // one is dropped and the rest are joined by a line break; the terminator is accepted in small
  // letters and without its colon. The second block has no terminator, so it is not run and counts
  // as the one error.
  EXPECT_TRUE(RunOclScript(script("Dims.ocl",
                                  "DIMENSIONS: 0 100 10 0 50 2.5\r\nSQL:\r\n  UPDATE A\r\n\r\nSET B = 1\r\nsql-end\r\n"
                                  "SQL:\r\nDELETE FROM C\r\n"),
                           false, &total));
  EXPECT_EQ(dimensions.X_Nodes, 11);
  EXPECT_EQ(dimensions.Y_Nodes, 21);
  EXPECT_EQ(dimensions.Z_Minimum, -5);
  EXPECT_EQ(dimensions.Z_Nodes, 11);
  EXPECT_EQ(statements, (Lines{"UPDATE A\r\nSET B = 1"}));
  EXPECT_EQ(total, 1);
  EXPECT_NE(ov_test::read_file(log_path).find("Command terminator 'SQL-END:' was not found."), std::string::npos);

  EXPECT_TRUE(RunOclScript(script("Dims9.ocl", "DIMENSIONS: 0 100 10 0 50 5 0 30 0\r\n"), false));
  // Nine numbers set Z too, and a Z spacing of 0 gives a single node.
  EXPECT_EQ(dimensions.Z_Maximum, 30);
  EXPECT_EQ(dimensions.Z_Nodes, 1);

  // A range of 2.5 or 3.5 spacings rounds half to even, as every grid and
  // model of the project counts its nodes: 3 and 5 nodes, not 4 and 5.
  EXPECT_TRUE(RunOclScript(script("Halves.ocl", "DIMENSIONS: 0 25 10 0 35 10 0 45 10\r\n"), false));
  EXPECT_EQ(dimensions.X_Nodes, 3);
  EXPECT_EQ(dimensions.Y_Nodes, 5);
  // Half to even once more: 4.5 spacings round to 4, which gives 5 nodes, just as 3.5 rounded to 4
  // does for Y.
  EXPECT_EQ(dimensions.Z_Nodes, 5);
}

TEST_F(ScriptTest, html_reports_are_written_in_the_project_folder) {
  std::vector<std::string> opened;
  Command_Services().Open_Document = [&](const std::string& file) { opened.push_back(file); };
  // An HTML_END: with no report open does not stop the script. HTML_START: has no end line after
  // it, so the report is closed and opened for viewing when the script finishes.
  EXPECT_TRUE(RunOclScript(script("Html.ocl",
                                  "HTML_END:\r\nHTML_START: report.htm\r\nHTML_TEXT: Wells & grids\r\n"
                                  "HTML_PIC:  maps/site map.png \r\n"),
                           false));
  // The text after the colon is used as it stands, so the file name begins with a blank.
  const std::string file = (project / " report.htm").string();
  EXPECT_EQ(opened, (Lines{file}));  // finished when the outermost script ended
  const Lines lines = Split_Message_Lines(ov_test::read_file(file));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "<html>");
  EXPECT_EQ(lines[4], "<title>" + file + "</title>");
  EXPECT_EQ(lines[8], "<p align=\"center\">&nbsp;</p>");
  EXPECT_EQ(lines[9], "<p align=\"center\"> Wells & grids</p>");
  EXPECT_EQ(lines[10], "<hr>");
  // The picture's path, in contrast, is trimmed, and its inner blank is written as %20.
  EXPECT_EQ(lines[11], "<p align=\"center\"><img src=\"maps/site%20map.png\"></p>");
  EXPECT_EQ(lines[13], "</html>");
}

TEST_F(ScriptTest, the_menu_check_lists_variables_declared_again_far_apart) {
  std::vector<std::string> opened;
  Command_Services().Open_Document = [&](const std::string& file) { opened.push_back(file); };
  EXPECT_TRUE(RunOclScript(script("Check.ocl", "EXECUTE: inspect_menus\r\n"), false));
  const std::string report = (project / "Menu_Test_Results.txt").string();
  EXPECT_TRUE(opened.empty());  // a script names the report; the window shows it
  // Called directly and outside batch mode, the check opens its report as well as returning the
  // path.
  DNA->Set_Batch_Mode(false);
  EXPECT_EQ(Inspect_Menus(), report);
  EXPECT_EQ(opened, (Lines{report}));
  // GRIDDING METHOD is declared on lines 4 and 21 (counted from 0); the two
  // radio buttons of a variable stand next to each other.
  EXPECT_EQ(ov_test::read_file(report), "Possible Duplicates:\r\n\r\n   21: GRIDDING,METHOD\r\n");
}

TEST_F(ScriptTest, a_script_run_by_the_script_command_adds_its_errors_to_its_caller) {
  script("Inner.ocl", "BOGUS:\r\nDEFINE: GRIDMAP TITLE Inner\r\n");
  int total = 0;
  EXPECT_TRUE(RunOclScript(
      script("Outer.ocl", "DEFINE: OCL FILE_NAME Inner.ocl\r\nEXECUTE: ocl\r\nDEFINE: GRIDDING SPACING 2\r\n"), false,
      &total));
  // The one error is BOGUS: in Inner.ocl. It does not stop the inner script, whose next line still
  // sets the title, nor the outer one.
  EXPECT_EQ(total, 1);
  EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", ""), "Inner");
  // The inner run must hand back batch mode and the nesting depth as it found them.
  EXPECT_TRUE(DNA->Batch_Mode());
  EXPECT_EQ(Ocl_Nesting_Depth(), 0);
}

// The second argument of RunOclScript marks an unattended run: prompts and menus are then skipped
// and not counted as errors.
TEST_F(ScriptTest, prompts_and_menus_need_someone_to_answer) {
  int total = 0;
  EXPECT_TRUE(RunOclScript(script("Quiet.ocl", "PROMPT: Go on?\r\nMENU: gridmap\r\nDEFINE: GRIDMAP TITLE Q\r\n"), true,
                           &total));
  EXPECT_EQ(total, 0);
  EXPECT_TRUE(has(messages(), "-- Unattended run: the MENU: line is skipped."));

  // Attended, a menu needs the options form, which this build lacks.
  EXPECT_FALSE(RunOclScript(script("Menu.ocl", "MENU: gridmap\r\nDEFINE: GRIDMAP TITLE M\r\n"), false));
  // The menu that could not be shown ends the script, so the title is still Q from the script
  // before.
  EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", ""), "Q");
  EXPECT_TRUE(has(box_messages(), "The options form of \"gridmap\" is not available yet in this build."));
  EXPECT_TRUE(DNA->Batch_Mode());
}

TEST_F(ScriptTest, lines_that_name_nothing_are_errors_and_full_paths_name_their_file) {
  std::vector<std::string> folders, datasheets;
  TCommandServices& services = Command_Services();
  services.Change_Project_Folder = [&](const std::string& folder) {
    folders.push_back(folder);
    return true;
  };
  services.Load_Datasheet = [&](const std::string& file) { datasheets.push_back(file); };
  // Lies outside the project folder, to show that a full path is passed on unchanged.
  const std::string elsewhere = (environment.root() / "Data" / "Wells.ovDat").string();
  struct TCase {
    const char* line;
    std::string error;  // empty: the line is carried out
  };
  const std::vector<TCase> cases = {
      {"EXECUTE:", "EXECUTE: names no command."},
      {"execute :   ", "EXECUTE: names no command."},
      {"MENU:", "MENU: names no command."},
      {"MENU: nosuch", "Unrecognized Command: NOSUCH"},
      {"PROJECT:  ", "PROJECT: names no folder; the project folder is unchanged."},
      {"DATASHEET: Wells.ovDat", ""},
  };
  std::string text;
  // A good line after each case shows that a bad one does not end the script.
  for (const TCase& c : cases) text += std::string(c.line) + "\r\nDEFINE: GRIDMAP TITLE After\r\n";
  text += "DATASHEET: " + elsewhere + "\r\n";
  int total = 0;
  // A line that names nothing neither ends the script nor opens a form.
  EXPECT_TRUE(RunOclScript(script("Nothing.ocl", text), false, &total));
  Lines expected_errors;
  int line = 0;
  for (const TCase& c : cases) {
    // Steps to the good line after the case; the case itself is one line above. The third case,
    // MENU:, gives 6 - 1 = 5, and the five bad cases together give 1, 3, 5, 7 and 9.
    line += 2;
    if (!c.error.empty()) expected_errors.push_back(std::to_string(line - 1));
  }
  EXPECT_EQ(script_errors(), expected_errors);
  EXPECT_EQ(total, static_cast<int>(expected_errors.size()));
  const std::string log = ov_test::read_file(log_path);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    if (!c.error.empty()) {
      EXPECT_NE(log.find(c.error), std::string::npos);
    }
  }
  EXPECT_EQ(std::count(runs.begin(), runs.end(), gridmap_command), 0);
  EXPECT_TRUE(box_messages().empty());
  EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", ""), "After");
  // Only the script's own folder was opened: an empty PROJECT: line does not
  // fall back to the default project.
  EXPECT_EQ(folders, (Lines{project.string()}));
  const std::string folder = Current_Project_Folder();
  EXPECT_EQ(datasheets, (Lines{folder + "/Wells.ovDat", elsewhere}));
}

// An options form that records what the run asked of it.
class TFakeForm_script_processor : public IOptionsForm {
 public:
  // Points to the test's list, which has to outlive the form; forms come and go with the calls
  // while the record stays.
  Lines* calls;
  bool modal_answer = true;
  bool location_ok = true;
  bool cancel_loading = false;
  explicit TFakeForm_script_processor(Lines* record) : calls(record) {}
  void load_menu() override {
    calls->push_back("load_menu");
    // Thrown after the call is recorded, so the list ends with load_menu.
    if (cancel_loading) throw ECancelledXYZCalc("XYZ calculation cancelled");
  }
  bool Show_Modal() override {
    calls->push_back("Show_Modal");
    return modal_answer;
  }
  // Nobody else owns a form once it is shown modeless, so it deletes itself. The code that shows
  // it must have given up its pointer and may not touch the form afterwards, and the form must
  // have been made with new or make_unique.
  void Show_Modeless() override {
    calls->push_back("Show_Modeless");
    delete this;
  }
  void Hide() override { calls->push_back("Hide"); }
  bool Save_Location_Frame() override { return location_ok; }
  void Save_Designer_Settings() override { calls->push_back("Save_Designer_Settings"); }
  void Close_Options_Form(int result) override { calls->push_back("Close " + std::to_string(result)); }
  void Update_Data_Window_Actions() override {}
  void Hide_Output_Tabs() override { calls->push_back("Hide_Output_Tabs"); }
  void Show_2D_Output(std::unique_ptr<IPlotDocument2D>, const std::string& caption, double) override {
    calls->push_back("2D " + caption);
  }
  void Show_3D_Output(std::unique_ptr<IScene3D>, const std::string& caption, bool) override {
    calls->push_back("3D " + caption);
  }
  void Show_Report(const std::string& caption, int which) override {
    calls->push_back("Report " + std::to_string(which) + " " + caption);
  }
  void Show_Report_Grid(std::unique_ptr<IReportGrid>, const std::string&) override {}
};

TEST_F(ScriptTest, commands_with_a_menu_show_their_form_and_others_run_at_once) {
  DNA->Set_Batch_Mode(false);
  Lines calls;
  bool modal_answer = false;
  bool cancel_loading = false;
  // The flags are captured by reference and copied into each new form, so changing them between
  // calls changes the next form.
  Command_Services().Create_Options_Form = [&](TOvCommandType, TSuperGrid*) {
    auto form = std::make_unique<TFakeForm_script_processor>(&calls);
    form->modal_answer = modal_answer;
    form->cancel_loading = cancel_loading;
    return std::unique_ptr<IOptionsForm>(std::move(form));
  };
  // The last argument chooses a modal form, whose answer becomes the result; a modeless one gives
  // true as soon as it is shown. A cancelled load gives true as well, though a message appears and
  // the form is not shown.
  EXPECT_FALSE(ExecuteCommand(gridmap_command, nullptr, true));
  EXPECT_EQ(calls, (Lines{"load_menu", "Show_Modal"}));
  calls.clear();
  EXPECT_TRUE(ExecuteCommand(gridmap_command, nullptr, false));
  EXPECT_EQ(calls, (Lines{"load_menu", "Show_Modeless"}));
  calls.clear();
  cancel_loading = true;
  EXPECT_TRUE(ExecuteCommand(gridmap_command, nullptr, true));
  EXPECT_EQ(calls, (Lines{"load_menu"}));
  EXPECT_TRUE(has(box_messages(), "XYZ calculation cancelled"));
  // The engine has not run: with a menu, ExecuteCommand leaves the start to the form, and the fake
  // one starts nothing.
  EXPECT_TRUE(runs.empty());

  // Without a menu the command runs at once on its unseen form; a command
  // with Keep_Borehole finds its borehole again afterwards.
  calls.clear();
  std::vector<int> moves;
  Command_Services().Current_Borehole_Id = [] { return 42; };
  Command_Services().Go_To_Borehole = [&](int id) { moves.push_back(id); };
  Register_Command(about_command, [&](TCommandContext& context) {
    runs.push_back(context.Command);
    return TCommandResult{true, {}};
  });
  Register_Command(aq_section_command, [&](TCommandContext& context) {
    EXPECT_EQ(context.Form, nullptr);
    runs.push_back(context.Command);
    return TCommandResult{true, {}};
  });
  EXPECT_TRUE(ExecuteCommand(about_command, nullptr, true));
  EXPECT_EQ(calls, (Lines{"Hide_Output_Tabs", "Save_Designer_Settings", "Close 1"}));
  // With no factory the context has no form, which the handler above checks.
  Command_Services().Create_Options_Form = nullptr;
  DNA->Set_Batch_Mode(true);
  EXPECT_TRUE(ExecuteCommand(aq_section_command, nullptr, true));
  EXPECT_EQ(runs, (std::vector<int>{about_command, aq_section_command}));
  // Two commands ran but the borehole was restored once, so the move depends on the command.
  EXPECT_EQ(moves, (std::vector<int>{42}));
}

TEST_F(ScriptTest, the_run_routes_outputs_to_the_form_and_reports_unbuilt_engines) {
  DNA->Set_Batch_Mode(false);
  Lines calls;
  TFakeForm_script_processor form(&calls);
  TCommandContext context;
  context.Command = gridmap_command;
  context.Form = &form;
  EXPECT_TRUE(process_data(context));
  // The settings are saved before an output is shown, and the outputs reach the form in the order
  // the engine added them.
  EXPECT_EQ(calls, (Lines{"Hide_Output_Tabs", "Save_Designer_Settings", "2D Grid Map (2D)", "3D Grid Map (3D)",
                          "Report 1 Grid Statistics"}));  // gridmap keeps its form open
  // No report file is named in the settings, so the run picks a name in the project folder.
  EXPECT_EQ(Report_File_1, (project / "Untitled1.txt").string());

  calls.clear();
  context.Command = contour_3_points_command;
  EXPECT_FALSE(process_data(context));
  EXPECT_TRUE(has(box_messages(), "contour_3_points_command is not available yet in this build."));
  context.Command = a_test_command;  // no case: nothing to run, nothing missing
  EXPECT_TRUE(process_data(context));
  EXPECT_TRUE(has(messages(), "Executing: \"a_test\" ..."));

  calls.clear();
  // A location frame that cannot be saved stops the run before the designer settings are saved and
  // before an output is shown.
  form.location_ok = false;
  context.Command = gridmap_command;
  EXPECT_FALSE(process_data(context));
  EXPECT_EQ(calls, (Lines{"Hide_Output_Tabs"}));
}

TEST_F(ScriptTest, values_that_do_not_read_as_their_kind_are_errors_and_change_nothing) {
  // Six bad lines, the last without a value. The O in 2O8.08 is a letter, and the text must be
  // refused as a whole, not read as 2 up to the letter.
  const std::vector<std::string> bad = {"GRIDDING METHOD banana", "GRIDDING METHOD 2.5", "GRIDDING SPACING 2O8.08",
                                        "GRIDMAP PLOT_CONTOURS maybe", "SYS START_DATE 13/45/2016x",
                                        "GRIDDING SPACING"};
  // Good values come first, so that keeping a value can be told from falling back to the default:
  // METHOD stays 3 and does not return to the table's 5.
  std::string text = "DEFINE: GRIDDING METHOD 3\r\nDEFINE: GRIDMAP PLOT_CONTOURS No\r\n";
  for (const std::string& line : bad) text += "DEFINE: " + line + "\r\n";
  int total = 0;
  EXPECT_TRUE(RunOclScript(script("Values.ocl", text), false, &total));
  EXPECT_EQ(total, static_cast<int>(bad.size()));
  EXPECT_EQ(GetVarInt("GRIDDING", "METHOD", -1), 3);
  // No good line set SPACING, so the table's default is what remains.
  EXPECT_EQ(GetVarFloat("GRIDDING", "SPACING", -1), 1.5);
  EXPECT_FALSE(GetVarBool("GRIDMAP", "PLOT_CONTOURS", true));
  const std::string log = ov_test::read_file(log_path);
  EXPECT_NE(log.find("The value 'banana' of GRIDDING METHOD is not a whole number; the variable keeps its value."),
            std::string::npos);
  EXPECT_NE(log.find("The value 'maybe' of GRIDMAP PLOT_CONTOURS is not Yes or No"), std::string::npos);
  EXPECT_NE(log.find("The value '2O8.08' of GRIDDING SPACING is not a number"), std::string::npos);
}

TEST_F(ScriptTest, a_script_that_runs_itself_is_stopped_at_a_fixed_depth) {
  int total = 0;
  // The script names itself and runs itself, so each level opens the next until the limit of 20
  // refuses one. That refusal is an error but not a failed run, and the depth has to return to 0
  // as the levels end.
  EXPECT_TRUE(RunOclScript(script("Self.ocl", "DEFINE: OCL FILE_NAME Self.ocl\r\nEXECUTE: ocl\r\n"), false, &total));
  EXPECT_GE(total, 1);
  EXPECT_EQ(Ocl_Nesting_Depth(), 0);
  const std::string log = ov_test::read_file(log_path);
  EXPECT_NE(log.find("scripts are already nested 20 deep"), std::string::npos);
  EXPECT_EQ(log.find("nested 21 deep"), std::string::npos);
}

TEST_F(ScriptTest, sql_blocks_end_only_outside_text_literals) {
  std::vector<std::string> statements;
  Command_Services().Process_Sql_Statement = [&](const std::string& statement, std::string& message) {
    statements.push_back(statement);
    message = "1 Record Affected";
    return true;
  };
  int total = -1;
  // The first literal holds the terminator within one line. The second spans two lines and has a
  // doubled quote, which stands for a quote character and does not end the literal, so the SQL-END
  // before it is still text. The line break inside the literal is kept.
  EXPECT_TRUE(RunOclScript(script("Sql.ocl",
                                  "SQL:\r\nUPDATE Notes SET Memo = 'stops at SQL-END: here'\r\nSQL-END:\r\n"
                                  "SQL:\r\nUPDATE Notes SET Memo = 'two\r\nlines SQL-END'' still' WHERE Id = 1\r\n"
                                  "sql-end\r\nDEFINE: GRIDMAP TITLE After\r\n"),
                           false, &total));
  EXPECT_EQ(total, 0);
  EXPECT_EQ(statements, (Lines{"UPDATE Notes SET Memo = 'stops at SQL-END: here'",
                               "UPDATE Notes SET Memo = 'two\r\nlines SQL-END'' still' WHERE Id = 1"}));
  EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", ""), "After");
}

TEST_F(ScriptTest, dimensions_that_are_not_numbers_or_ask_for_too_many_nodes_are_refused) {
  TProject_Output_Dimensions dimensions;
  // No refused line gives this X maximum, so a save of a refused line would show.
  dimensions.X_Maximum = 7;
  TCommandServices& services = Command_Services();
  services.Read_Project_Dimensions = [&] { return dimensions; };
  services.Save_Project_Dimensions = [&](const TProject_Output_Dimensions& d) { dimensions = d; };
  // Nodes are range / spacing + 1, held to limits per axis, per grid and per model. 4800000 / 1 +
  // 1 is 4,800,001, over the axis limit; 1e300 / 1e-300 overflows to infinity; 50,001 x 50,001
  // passes on each axis but not as a grid; 2001 x 2001 passes as a grid, but times 1001 it exceeds
  // the model's 200,000,000.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0 100 nan 0 100 10", "'nan' is not a number"},
      {"0 100 10 0 100 x", "'x' is not a number"},
      {"0 100 10 0 100", "needs six numbers"},
      {"0 4800000 1 0 100 10", "gives 4,800,001 nodes"},
      {"0 1e300 1e-300 0 100 10", "gives countless nodes; at most 100,000"},
      {"0 50000 1 0 50000 1", "at most 50,000,000 grid nodes"},
      {"0 2000 1 0 2000 1 0 1000 1", "200,000,000 model nodes"},
      {"100 0 10 0 100 10", "gives no nodes"},
      {"0 100 -10 0 100 10", "gives no nodes"},
  };
  for (const auto& [numbers, message] : cases) {
    int total = 0;
    EXPECT_TRUE(RunOclScript(script("Dims.ocl", "DIMENSIONS: " + numbers + "\r\n"), false, &total));
    EXPECT_EQ(total, 1) << numbers;
    EXPECT_EQ(dimensions.X_Maximum, 7) << numbers;
    EXPECT_NE(ov_test::read_file(log_path).find(message), std::string::npos) << numbers;
  }
  EXPECT_TRUE(RunOclScript(script("Good.ocl", "DIMENSIONS: 0 999.99 0.01 0 10 10\r\n"), false));
  // 999.99 / 0.01 rounds to 99,999 and one more makes 100,000: the limit itself is allowed.
  EXPECT_EQ(dimensions.X_Nodes, 100000);  // the most one axis may have
}

TEST_F(ScriptTest, long_runs_of_blanks_are_read_in_linear_time) {
  // 1 << 20 is 1,048,576 tabs. Long runs stand before the section, the name and the value and also
  // inside the value, so both skipping blanks and copying them are timed.
  const std::string blanks(1 << 20, '\t');
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunOclScript(script("Blanks.ocl", "DEFINE:" + blanks + "GRIDMAP" + blanks + "TITLE" + std::string(1 << 20, ' ') +
                                                    "Wide" + blanks + "Gaps\r\n"),
                           false));
  // Quadratic reading takes minutes; the bound leaves room for a busy machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
  // The value keeps its tabs as written.
  EXPECT_EQ(GetVarString("GRIDMAP", "TITLE", ""), "Wide" + blanks + "Gaps");
}

TEST_F(ScriptTest, batch_messages_reach_the_console_with_the_script_place) {
  // The capture has to begin before the run, and GetCapturedStderr ends it, after which stderr is
  // back to normal.
  testing::internal::CaptureStderr();
  int total = 0;
  EXPECT_TRUE(RunOclScript(script("Place.ocl",
                                  ": first\r\nDEFINE: GRIDMAP THREE_D Yes\r\nBOGUS:\r\nDEFINE: GRIDDING METHOD x\r\n"),
                           false, &total));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(total, 3);
  EXPECT_NE(errors.find("Place.ocl:2: error: OCL Error: Undefined variable: \"GRIDMAP, THREE_D\"\n"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Place.ocl:3: error: Unknown OCL command = BOGUS:\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Place.ocl:4: error: The value 'x' of GRIDDING METHOD"), std::string::npos) << errors;
  // The run log keeps its own form.
  EXPECT_NE(ov_test::read_file(log_path).find("-- OCL Error (Line #3): "), std::string::npos);
}

TEST_F(ScriptTest, a_failed_engine_fails_the_run_and_routes_none_of_its_outputs) {
  ov_test::write_file(project / "Map.Ov2D", "earlier map");
  Register_Command(gridmap_command, [](TCommandContext&) {
    // Marked as failed yet carrying a plot, so that the outputs of a failed engine can be seen to
    // be ignored.
    TCommandResult result = TCommandResult::Failed();
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TFakePlot>(), "Grid Map (2D)", 1));
    return result;
  });
  int total = 0;
  EXPECT_TRUE(RunOclScript(script("Fail.ocl", "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\nEXECUTE: gridmap\r\n"
                                              "EXECUTE: a_test\r\n"),
                           false, &total));
  // The failed engine counts once, with no second error for its plot, and the script goes on to
  // a_test, which is the other error.
  EXPECT_EQ(total, 2);
  EXPECT_EQ(ov_test::read_file(project / "Map.Ov2D"), "earlier map");
  const std::string log = ov_test::read_file(log_path);
  EXPECT_NE(log.find("ERROR: The command \"gridmap\" failed."), std::string::npos);
  EXPECT_NE(log.find("ERROR: \"a_test\" is a test of the program's developers"), std::string::npos);
}

// Files a command commits that plainly hold nothing, whichever engine wrote
// them, and an engine that says it found no data: each run is an error with
// its reason, the earlier file keeps its bytes and no outputs are routed. A
// file of one record, a dBase table that counts one, and an empty file
// beside one of data are kept.
TEST_F(ScriptTest, an_output_without_a_data_item_is_an_error_and_the_earlier_file_stays) {
  const std::string dbf_header_of = "\x03\x7e\x0c\x1f";
  // The count fills the byte after the four of the prefix, and 27 zero bytes complete a header of
  // 32. It is added as a std::string of length 1 because a count of 0 taken as a C string would be
  // empty.
  const auto dbf = [&](char records) { return dbf_header_of + std::string(1, records) + std::string(27, '\0') + "\r"; };
  // The shapefile contents repeat one byte, so their length decides: 100 bytes, the length of a
  // shapefile's header, hold no shape, while 128 do.
  const struct {
    const char* name;
    const char* file;
    // A std::string, since the table bytes contain zeros that would end a C string.
    std::string bytes;
    const char* no_data;  // what the engine reports, or nothing
    const char* error;    // empty: the run succeeds and the file is written
    // Null means that no second file is written, while an empty text writes an empty one.
    const char* beside = nullptr;  // a second file the engine writes
  } cases[] = {
      {"an empty export", "Export.txt", "", nullptr, "Export.txt (the file is empty); it is not kept."},
      {"a shapefile without a shape", "Shape.shp", std::string(100, '\x01'), nullptr,
       "Shape.shp (the shapefile holds no shape)"},
      {"its index", "Shape.shx", std::string(100, '\x01'), nullptr, "Shape.shx (the shapefile holds no shape)"},
      {"a table without a record", "Shape.dbf", dbf('\0'), nullptr, "Shape.dbf (the table holds no record)"},
      {"an empty file of an engine that said why", "Export.txt", "", "no enabled borehole",
       "The command has nothing to write: no enabled borehole; no file is written or replaced."},
      {"a header written where the engine found no data", "Export.txt", "Bore\tDepth\r\n", "every value is null",
       "The command has nothing to write: every value is null; no file is written or replaced."},
      {"a table of one record", "Shape.dbf", dbf('\x01'), nullptr, ""},
      {"a shapefile of one shape", "Shape.shp", std::string(128, '\x01'), nullptr, ""},
      {"an export of one line", "Export.txt", "BH-1\t2.5\r\n", nullptr, ""},
      // One file of a set may hold no item when another holds some.
      {"an empty file beside one of data", "Shape.shp", std::string(100, '\x01'), nullptr, "", "BH-1\r\n"},
      {"two empty files", "Shape.shp", std::string(100, '\x01'), nullptr, "Shape.shp (the shapefile holds no shape)",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = (project / c.file).string();
    // Written again in each round, because the cases that succeed replace it.
    ov_test::write_file(target, "earlier file");
    ov_test::write_file(project / "Map.Ov2D", "earlier map");
    // The engine captures target and c by reference; both live until the run in this round is
    // over, and the next round registers a new engine.
    Register_Command(gridmap_command, [&](TCommandContext&) {
      // The save does not settle the file by itself: whether the new bytes take the target's place
      // depends on the engine's other files and on Report_No_Data, which is why that report may
      // come after the save.
      Save_File_Safely(target, c.bytes);
      if (c.beside) Save_File_Safely((project / "Beside.txt").string(), c.beside);
      if (c.no_data) Report_No_Data(c.no_data);
      TCommandResult result;
      result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TFakePlot>(), "Grid Map (2D)", 1));
      return result;
    });
    int total = 0;
    EXPECT_TRUE(RunOclScript(script("Empty.ocl", "DEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\nEXECUTE: gridmap\r\n"), false,
                             &total));
    const std::string log = ov_test::read_file(log_path);
    if (*c.error) {
      // One error for the missing data; the plot that goes with it adds none.
      EXPECT_EQ(total, 1);
      EXPECT_NE(log.find(c.error), std::string::npos) << log;
      EXPECT_EQ(ov_test::read_file(target), "earlier file");
      // The plot of a run without data is neither saved nor kept.
      EXPECT_EQ(ov_test::read_file(project / "Map.Ov2D"), "earlier map");
    } else {
      EXPECT_EQ(total, 0) << log;
      EXPECT_EQ(ov_test::read_file(target), c.bytes);
      EXPECT_EQ(ov_test::read_file(project / "Map.Ov2D"), "plot");
    }
  }
}

// Settings a script defined that cannot be written at its end (a full disk)
// are an error of the run: counted in its total and logged, never a run
// without errors.
TEST_F(ScriptTest, settings_that_cannot_be_written_at_the_end_are_an_error_of_the_run) {
  // Written before the failure scope begins, as the script itself has to reach the disk.
  const std::string file = script("Settings.ocl", "DEFINE: GRIDMAP TITLE Kept\r\n");
  int total = -1;
  {
    // The project's settings at the start and the global ones at the end.
    platform::TScopedWriteFailure full_disk(0);
    // The failed writes must become errors of the run and not exceptions that leave it.
    EXPECT_NO_THROW(RunOclScript(file, false, &total));
  }
  // One error for each settings file, the project's and the global one.
  EXPECT_EQ(total, 2);
  const std::string log = ov_test::read_file(log_path);
  EXPECT_NE(log.find("ERROR: Unable to write " + (project / "System" / "Menus.Ini").string() +
                     ": No space left on device"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Orvane_Menus.ini: No space left on device"), std::string::npos) << log;
  EXPECT_NE(log.find("-- Total OCL Errors = 2"), std::string::npos) << log;
}

// A dot counts only in the file name itself: in /out.txt/Report a plain search for the last dot
// would find the folder's and give /out_A.txt/Report.
TEST(second_report_name, only_the_file_names_own_extension_counts) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"/out/Report.txt", "/out/Report_A.txt"},
                                                                  {"/out/Report", "/out/Report_A"},
                                                                  {"/out.txt/Report.txt", "/out.txt/Report_A.txt"},
                                                                  {"/out.txt/Report", "/out.txt/Report_A"}};
  for (const auto& [name, second] : cases) EXPECT_EQ(Second_Report_Name(name), second) << name;
}

}  // namespace
