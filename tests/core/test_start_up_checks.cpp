/*
 * Runs the start-up steps against a private folder tree: choosing the project folder, finding the
 * table files, filling the Global INI, checking folders and processors, copying tutorials and
 * writing the diagnostics report. The fixture builds a new TDNA with an empty Global INI for each
 * test and installs an open-file dialog that replies from a script. Tests then arrange files and
 * settings, call one step, and read the outcome from the INI, the disk or the recorded prompts.
 * Failures that end the program arrive as an EProgramTermination exception.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/program_environment.h"
#include "core/program_information.h"
#include "core/program_variables.h"
#include "core/start_up_checks.h"
#include "core/variable_table.h"
#include "platform/mem_ini_file.h"
#include "zardoz_fixture.h"

namespace fs = std::filesystem;

namespace {

// Declares no variable: every setting takes its caller's default.
class TNoVariables : public IVariableTable {
 public:
  void Scan(const std::function<void(TVariableItem&)>&) override {}
  std::unique_ptr<TVariableItem> Find(const std::string&, const std::string&) override { return nullptr; }
};

// The open-file dialog: records each prompt and answers with `answer`
// (empty: cancelled).
std::vector<TOpenFilePrompt> prompts;
// Shared by the dialog function and the tests, since a free function cannot reach the fixture.
// SetUp empties both variables, so no reply carries over from an earlier test.
std::string answer;
bool open_file_dialog(const TOpenFilePrompt& prompt, std::string& file_name) {
  prompts.push_back(prompt);
  // On cancel `file_name` is left untouched.
  if (answer.empty()) return false;
  file_name = answer;
  return true;
}

// A program environment in a private home with its configuration folder and
// an open, empty Global INI; the tables folder holds no shipped files.
class StartUpChecksTest : public ov_test::ZardozTest {
 protected:
  TNoVariables table;
  // Built from the base class's `environment`, which exists before this member is initialised.
  fs::path program = environment.root() / "install" / "bin" / "orvane16";

  void SetUp() override {
    ZardozTest::SetUp();
    // The variables are set before TDNA is constructed. Neither the registry file nor the tables
    // folder is created here; a test that needs shipped tables makes the folder itself.
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    environment.set("OV_TABLES", (environment.root() / "tables").string());
    fs::create_directories(program.parent_path());
    ov_test::write_file(program, "");
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, program);
    fs::create_directories(DNA->Orvane_Config_Folder);
    // Opened on the real path, so code that saves the INI writes a file that a test can load
    // again.
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
    Set_Variable_Table(&table);
    Set_Open_File_Dialog(&open_file_dialog);
    prompts.clear();
    answer.clear();
  }
  void TearDown() override {
    // Both hooks are global, and the variable table is a member of this fixture: left registered,
    // it would be a dangling pointer once the test object is gone.
    Set_Open_File_Dialog(nullptr);
    Set_Variable_Table(nullptr);
    DNA.reset();
    ZardozTest::TearDown();
  }
  fs::path user_root() const { return DNA->User_Root_Folder; }
  void make_files(const fs::path& folder, int count) {
    fs::create_directories(folder);
    // The one-letter content "x" lets the tutorial test tell a copied file from an edited one.
    for (int i = 0; i < count; ++i) ov_test::write_file(folder / ("f" + std::to_string(i) + ".txt"), "x");
  }
  // The marker tells a missing key from one stored with an empty value.
  std::string sys(const std::string& name) { return DNA->Global_INI->ReadString("SYS", name, "<absent>"); }
};

}  // namespace

TEST_F(StartUpChecksTest, default_project_folder_is_samples_or_the_first_folder_with_more_than_two_files) {
  EXPECT_EQ(Default_Folder(*DNA), "");  // no user root yet
  fs::create_directories(user_root());
  EXPECT_EQ(Default_Folder(*DNA), "");
  // Two files are too few, three are enough. B is made after C yet wins, so the order is by name
  // and not by creation or by number of files. D holds nothing but nested folders, and these do
  // not count as files.
  make_files(user_root() / "A", 2);
  make_files(user_root() / "C", 5);
  make_files(user_root() / "B", 3);
  fs::create_directories(user_root() / "D" / "x" / "y" / "z");
  EXPECT_EQ(Default_Folder(*DNA), (user_root() / "B").string());
  // Samples is preferred even though it is empty.
  fs::create_directories(user_root() / "Samples");
  EXPECT_EQ(Default_Folder(*DNA), (user_root() / "Samples").string());
}

TEST_F(StartUpChecksTest, table_files_are_kept_when_full_names_else_replaced_or_asked_for) {
  const fs::path installed = fs::path(DNA->Vantorel_PrgData_Folder) / "Toolvane.OvPat";
  const fs::path override_file = environment.root() / "mine.OvPat";
  const fs::path chosen = environment.root() / "chosen.OvPat";
  const fs::path bare = "bare.OvPat";
  // A file of the bare name in the working folder does not make it valid.
  const fs::path previous_folder = fs::current_path();
  fs::current_path(environment.root());
  ov_test::write_file(environment.root() / bare, "");
  ov_test::write_file(override_file, "");
  ov_test::write_file(chosen, "");
  // `current` is the stored setting before the call and `expected` the one after it; `answer` is
  // the dialog's reply, empty for cancel.
  struct TCase {
    std::string current;
    bool installed_exists;
    std::string override_name;
    std::string answer;
    std::string expected;
    bool asked;
  };
  // The rows show the order of choice. A stored full name of an existing file wins even when an
  // installed file is there; next comes the override in OvPatterns, then the installed file, and
  // the user is asked only when none of these is found.
  const std::vector<TCase> cases{
      {override_file.string(), true, "", "", override_file.string(), false},
      {bare.string(), true, "", "", installed.string(), false},
      {bare.string(), true, override_file.string(), "", override_file.string(), false},
      {"", false, "", "", "", true},                        // cancelled: stays
      {bare.string(), false, "", "", bare.string(), true},  // cancelled: stays
      {"", false, "", chosen.string(), chosen.string(), true},
  };
  for (const auto& c : cases) {
    // Each row starts without the installed file. fs::remove does not treat a missing file as an
    // error, so the first pass needs no check.
    fs::remove(installed);
    if (c.installed_exists) {
      fs::create_directories(installed.parent_path());
      ov_test::write_file(installed, "");
    }
    DNA->OvPatterns = c.override_name;
    DNA->Global_INI->WriteString("SYS", "PATTERN_TABLE", c.current);
    prompts.clear();
    answer = c.answer;
    TestPatternFile(*DNA);
    EXPECT_EQ(sys("PATTERN_TABLE"), c.expected) << c.current;
    // Asserted, not just expected, because `prompts[0]` is read next.
    ASSERT_EQ(prompts.size(), c.asked ? 1u : 0u) << c.current;
    if (c.asked) {
      EXPECT_EQ(prompts[0].Title, "Open a Pattern File");
      EXPECT_EQ(prompts[0].Filter, "Pattern File (*.OvPat)|*.OvPat|All Files (*.*)|*.*");
      EXPECT_EQ(prompts[0].Initial_Folder, installed.parent_path().string());
    }
  }
  // The working folder belongs to the whole process, not to this test.
  fs::current_path(previous_folder);

  DNA->Global_INI->WriteString("SYS", "SYMBOL_TABLE", "");
  TestSymbolFile(*DNA);
  // The prompts are not cleared after the loop: the last row left one, so the symbol prompt is the
  // second, at index 1.
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[1].Title, "Open a Symbol File");
  EXPECT_EQ(prompts[1].Default_Extension, "sym");
}

TEST_F(StartUpChecksTest, a_new_global_ini_holds_its_defaults_and_is_saved_at_once) {
  // The step has to start from a configuration with no stored INI.
  fs::remove(DNA->Global_INI_Path);
  // Three files are the fewest that make Site the default project folder.
  make_files(user_root() / "Site", 3);
  fs::create_directories(environment.root() / "tables");
  ov_test::write_file(environment.root() / "tables" / "Toolvane.OvPat", "patterns");
  ov_test::write_file(environment.root() / "tables" / "ov_sym.sym", "symbols");
  // Comes before Set_Global_INI, so that the table files are already in the program data folder
  // when their settings are filled in. With neither found, the dialog would open and `prompts`
  // would not stay empty.
  Install_Shipped_Table_Files(*DNA);
  Set_Global_INI(*DNA);
  // A second INI object reads the file from disk, which proves the values were saved and not
  // merely held in memory.
  platform::TMemIniFile saved(DNA->Global_INI_Path);
  EXPECT_EQ(saved.ReadString("SYS", "PROJECT_FOLDER", ""), (user_root() / "Site").string());
  EXPECT_EQ(saved.ReadString("SYS", "PATTERN_TABLE", ""), DNA->Vantorel_PrgData_Folder + "/Toolvane.OvPat");
  EXPECT_EQ(saved.ReadString("SYS", "SYMBOL_TABLE", ""), DNA->Vantorel_PrgData_Folder + "/ov_sym.sym");
  EXPECT_EQ(saved.ReadString("COLORSYSTEM", "1", ""), "Vantorel Default Colors");
  EXPECT_EQ(saved.ReadString("COLORSYSTEM", "2", ""), "Munsell Colors");
  EXPECT_EQ(ov_test::read_file(DNA->Vantorel_PrgData_Folder + "/ov_sym.sym"), "symbols");
  EXPECT_TRUE(prompts.empty());
}

TEST_F(StartUpChecksTest, missing_configuration_or_documents_folder_ends_the_program) {
  fs::remove_all(DNA->Orvane_Config_Folder);
  // Caught by hand instead of with EXPECT_THROW, as the exit code has to be checked too.
  try {
    Set_Global_INI(*DNA);
    FAIL() << "no termination";
  } catch (const EProgramTermination& e) {
    EXPECT_EQ(e.Exit_Code, 1);
  }
  // Given with a trailing slash, which the expected message does not show.
  DNA->Documents_Folder = (environment.root() / "no documents").string() + "/";
  try {
    Check_Folders(*DNA);
    FAIL() << "no termination";
  } catch (const EProgramTermination& e) {
    EXPECT_EQ(e.Exit_Code, 1);
    EXPECT_EQ(std::string(e.what()), "The Windows \"CSIDL_Personal\" folder does not exist.\n(" +
                                         (environment.root() / "no documents").string() + ")\n");
  }
}

TEST_F(StartUpChecksTest, processor_count_replaces_a_stored_count_of_one_or_less) {
  // The expected value depends on the machine, so it is asked for instead of written down.
  const int cores = Get_Processor_Count(true);
  ASSERT_GE(cores, 1);
  struct TCase {
    std::string stored;
    int expected;
  };
  // A stored 4 is kept whatever the machine has. The empty string stands for a missing key, which
  // is treated like a count of one or less.
  for (const auto& c : std::vector<TCase>{{"0", cores}, {"1", cores}, {"-1", cores}, {"4", 4}, {"", cores}}) {
    if (c.stored.empty())
      DNA->Global_INI->DeleteKey("SYS", "NUMBER_PROCESSORS");
    else
      DNA->Global_INI->WriteString("SYS", "NUMBER_PROCESSORS", c.stored);
    Check_Folders(*DNA);
    EXPECT_EQ(DNA->NumberOfProcessors, c.expected) << c.stored;
    // The corrected count must reach the INI as well as the DNA field.
    EXPECT_EQ(sys("NUMBER_PROCESSORS"), std::to_string(c.expected)) << c.stored;
  }
}

TEST_F(StartUpChecksTest, tutorials_are_copied_by_the_installation_mode) {
  const fs::path tutorials = DNA->Orvane_Tutorials_Folder;
  make_files(tutorials / "Lesson1", 2);
  make_files(tutorials / "Lesson2", 1);

  // Mode 2: nothing is created or copied, but the installation date is kept.
  DNA->OvCopyTutorials = 2;
  Check_Folders(*DNA);
  EXPECT_FALSE(fs::exists(user_root() / "Lesson1"));
  EXPECT_EQ(DNA->Last_Installation_Date(), DNA->Orvane_Exe_Date);
  // The mode 1 step below builds on this flag still being set.
  EXPECT_TRUE(DNA->System_Files_Are_Current);

  // Mode 1, installation current: a deleted tutorial comes back, a changed
  // newer copy in the user root stays.
  DNA->OvCopyTutorials = 1;
  // Lesson1 is put in place by hand, because mode 2 copied nothing. Its f0.txt is then changed
  // after the tutorial's own file was written, which makes it the newer one, while Lesson2 is left
  // missing.
  make_files(user_root() / "Lesson1", 2);
  ov_test::write_file(user_root() / "Lesson1" / "f0.txt", "edited");
  Check_Folders(*DNA);
  EXPECT_EQ(ov_test::read_file(user_root() / "Lesson1" / "f0.txt"), "edited");
  EXPECT_TRUE(fs::exists(user_root() / "Lesson2" / "f0.txt"));

  // Mode 0 on a new installation: every file overwritten.
  DNA->OvCopyTutorials = 0;
  // The earlier calls ran with an installation that counted as current; clearing the flag makes
  // this one count as new.
  DNA->System_Files_Are_Current = false;
  Check_Folders(*DNA);
  // The edit is lost here on purpose: "x" is the tutorial's own content.
  EXPECT_EQ(ov_test::read_file(user_root() / "Lesson1" / "f0.txt"), "x");
}

TEST_F(StartUpChecksTest, diagnostics_report_goes_to_the_documents_folder_with_a_byte_order_mark) {
  DNA->Diag = true;
  Show_Diagnostics_Report("", false);
  const std::string report = ov_test::read_file(Diagnostics_Report_Path());
  // These three bytes are the UTF-8 byte order mark, so the text proper starts at offset 3.
  EXPECT_EQ(report.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(report.substr(3, 19), "date/time        : ");
  EXPECT_NE(report.find("Orvane Revision "), std::string::npos);
  EXPECT_NE(report.find("\n\n\n           Variable Name"), std::string::npos);
  // Outside the report-only start a heading comes before the folder report.
  DNA->Diag = false;
  EXPECT_NE(Diagnostics_Report_Text("Version Info").find("\n\n\nVersion Info\n\n\n"), std::string::npos);
}
