/*
 * Turns command lines, program paths, environment variables and a settings file into TDNA objects
 * and compares their switches, folder paths and dates with fixed expectations. The fixture
 * supplies a private home and a small installation, and make() builds a new TDNA from whatever is
 * in place at that moment, so a test arranges files and variables first and constructs afterwards.
 * Start_Main_Window and the folder-browse callback lie outside the object and outlive it, which is
 * why the fixture resets them around the tests.
 */
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>

#include "core/date_time.h"
#include "core/program_environment.h"
#include "core/text_utilities.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

namespace {

// choose_folder captures nothing, so a test passes the user's answer through this variable and
// must set it before the TDNA is built.
std::string chosen_folder;
bool choose_folder(const std::string&, bool, std::string& folder) {
  folder = chosen_folder;
  return true;
}

// A private home, an installation under <root>/install with its program in
// bin/, no machine-wide settings file and no tables override.
class ProgramEnvironmentTest : public ::testing::Test {
 protected:
  // Must stay the first member: the paths below are initialised from environment.root(), and
  // members are initialised in the order they are declared.
  ov_test::ScopedEnvironment environment;
  fs::path install = environment.root() / "install";
  fs::path program = install / "bin" / "orvane16";
  fs::path registry_file = environment.root() / "Orvane16.conf";

  void SetUp() override {
    fs::create_directories(program.parent_path());
    ov_test::write_file(program, "");
    environment.set("OV_REGISTRY_FILE", registry_file.string());
    environment.set("OV_TABLES", "");
    Start_Main_Window = true;
  }
  void TearDown() override {
    Start_Main_Window = true;
    Set_Browse_For_Folder(nullptr);
  }
  std::string home() const { return environment.home().string(); }
  TDNA make(const Arguments& arguments = {}) { return TDNA(arguments, program); }
};

}  // namespace

// The cases show a ranking rather than first come, first served: "-diag -unregserver" registers
// and leaves Diag false just as "/Regserver /Diag" does. A bare Project switch needs a folder
// after it, so "-Project -Diag" sets only Diag. "/Diagnostics" matches no switch in full and is
// taken as a file path. Of two files the last is kept, and Batch_Mode needs a script that exists,
// so absent.ocl keeps its name but gives false.
TEST_F(ProgramEnvironmentTest, command_line_switches_form_one_chain_and_slash_paths_are_files) {
  const std::string script = (environment.root() / "Run.OCL").string();
  const std::string notes = (environment.root() / "notes.txt").string();
  ov_test::write_file(script, "");
  ov_test::write_file(notes, "");
  struct TCase {
    Arguments arguments;
    bool registering, diag, embedding, project;
    std::string project_folder, batch_file;
    bool batch_mode;
  };
  const std::vector<TCase> cases{
      // The folder after a bare Project switch is its folder, not a file to open.
      {{"/Project", "/data/Site"}, false, false, false, true, "/data/Site", "", false},
      {{"-Project", "/data/Site", notes}, false, false, false, true, "/data/Site", notes, false},
      {{"-project:/data/Site"}, false, false, false, true, "/data/Site", "", false},
      {{"/PROJECT:/data/Site"}, false, false, false, true, "/data/Site", "", false},
      {{"-Project", "-Diag"}, false, true, false, false, "", "", false},
      {{"/Regserver", "/Diag"}, true, false, false, false, "", "", false},
      {{"-diag", "-unregserver"}, true, false, false, false, "", "", false},
      {{"-Embedding"}, false, false, true, false, "", "", false},
      {{"/Diagnostics"}, false, false, false, false, "", "/Diagnostics", false},
      {{script}, false, false, false, false, "", script, true},
      {{script, notes}, false, false, false, false, "", notes, false},
      {{script, "/HIDE"}, false, false, false, false, "", script, true},
      // A relative name is the file in the folder the program was started from.
      {{"maps/../Demo_Map.Ov2D"}, false, false, false, false, "", (fs::current_path() / "Demo_Map.Ov2D").string(),
       false},
      {{(environment.root() / "absent.ocl").string()},
       false,
       false,
       false,
       false,
       "",
       (environment.root() / "absent.ocl").string(),
       false},
  };
  for (const auto& c : cases) {
    // A Diag case leaves this global false; without the reset the next case would inherit it.
    Start_Main_Window = true;
    const TDNA dna = make(c.arguments);
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(dna.Registering, c.registering);
    EXPECT_EQ(dna.Diag, c.diag);
    EXPECT_EQ(Start_Main_Window, !c.diag);
    EXPECT_EQ(dna.OvCOM, c.embedding);
    EXPECT_EQ(dna.Prjct, c.project);
    EXPECT_EQ(dna.Prjct_Folder, c.project_folder);
    EXPECT_EQ(dna.Batch_File_Name, c.batch_file);
    EXPECT_EQ(dna.Batch_Mode(), c.batch_mode);
  }
  // A dash makes even an unknown word a switch. A slash also begins an absolute path, so the
  // environment's root has to come back as a file.
  EXPECT_TRUE(Is_Switch_Argument("-anything"));
  EXPECT_TRUE(Is_Switch_Argument("/embedding"));
  EXPECT_FALSE(Is_Switch_Argument(environment.root().string()));
  EXPECT_FALSE(Is_Switch_Argument("relative/file.ocl"));
}

// This installation is not in the standard place, so program data goes below the per-user data
// folder while help and tables stay with the program. Documents_Folder and PrgData_Folder end in a
// slash; the folders built from them do not.
TEST_F(ProgramEnvironmentTest, folders_follow_the_installation_and_the_known_folders) {
  const TDNA dna = make();
  const std::string root = install.string();
  const std::string data = home() + "/.local/share/";
  EXPECT_EQ(dna.Vantorel_Folder, root);
  EXPECT_EQ(dna.Help_File_Path, root + "/Help/Orvane16.chm");
  EXPECT_EQ(dna.Orvane_Tables_Folder, root + "/Orvane16/Tables");
  EXPECT_EQ(dna.Documents_Folder, home() + "/Documents/");
  EXPECT_EQ(dna.User_Root_Folder, home() + "/Documents/Orvane16 Data");
  EXPECT_EQ(dna.PrgData_Folder, data);
  EXPECT_EQ(dna.Orvane_PrgData_Folder, data + "Vantorel/Orvane16");
  EXPECT_EQ(dna.Orvane_Tutorials_Folder, data + "Vantorel/Orvane16/Tutorials");
  EXPECT_EQ(dna.Version_File_Path, data + "Vantorel/Orvane16/Version.txt");
  EXPECT_EQ(dna.Orvane_SystemDb_Folder, data + "Vantorel/Orvane16");
  EXPECT_EQ(dna.Raster_Symbols_Folder, data + "Vantorel/RasterSymbols");
  EXPECT_EQ(dna.OvLandgrid, data + "Vantorel/Landgrid");
  EXPECT_EQ(dna.Landgrid_Folder(), dna.OvLandgrid);
  EXPECT_EQ(dna.Orvane_Config_Folder, data + "Vantorel/Orvane16");
  EXPECT_EQ(dna.Global_INI_Path, data + "Vantorel/Orvane16/Orvane_Menus.ini");
  EXPECT_EQ(dna.Flight_Recorder_Path, data + "Vantorel/Orvane16/Orvane_Log.txt");
  EXPECT_EQ(dna.Temp_Folder, data + "Vantorel/Orvane16/Temp");
  EXPECT_FALSE(dna.admin_mode);
  EXPECT_FALSE(dna.Geek_Mode);

  environment.set("OV_TABLES", "/srv/tables");
  EXPECT_EQ(make().Orvane_Tables_Folder, "/srv/tables");
}

TEST_F(ProgramEnvironmentTest, standard_install_folder_in_any_case_keeps_program_data_in_its_system_folder) {
  ov_test::write_file(environment.home() / "Documents" / "OV_EXPERIMENTAL.txt", "");
  // The path is used as text: the test creates nothing under /OPT, and the results keep its
  // capitals although the match ignores case.
  const TDNA dna({}, "/OPT/vantorel/bin/orvane16");
  EXPECT_EQ(dna.Orvane_Folder, "/OPT/vantorel/Orvane16");
  EXPECT_EQ(dna.Orvane_PrgData_Folder, "/OPT/vantorel/Orvane16/System");
  EXPECT_EQ(dna.Orvane_SystemDb_Folder, "/OPT/vantorel/Orvane16/System");
  EXPECT_EQ(dna.Version_File_Path, "/OPT/vantorel/Orvane16/System/Version.txt");
  EXPECT_EQ(dna.Orvane_Tutorials_Folder, home() + "/.local/share/Vantorel/Orvane16/Tutorials");
  EXPECT_EQ(dna.OvCopyTutorials, 1);
  EXPECT_TRUE(dna.Geek_Mode);
  EXPECT_TRUE(dna.admin_mode);
}

TEST_F(ProgramEnvironmentTest, machine_wide_overrides_are_read_until_the_first_bad_value) {
  environment.set("OV_TEST_SITE", "/srv/site");
  // Spaces around a value are dropped and a name between percent signs is replaced from the
  // environment, so with OV_TEST_SITE at /srv/site the OvData line gives /srv/site/projects.
  ov_test::write_file(registry_file,
                      "[Orvane16]\nOvSymbols=  /srv/sym.sym  \nOvData=%OV_TEST_SITE%/projects\nOvSystem=/srv/db\n"
                      "OvLandgrid=/srv/grid\nOvColors=3\nOvCopyTutorials=2\n");
  const TDNA full = make();
  EXPECT_EQ(full.OvSymbols, "/srv/sym.sym");
  EXPECT_EQ(full.OvData, "/srv/site/projects");
  EXPECT_EQ(full.User_Root_Folder, "/srv/site/projects");  // the documents folder is not consulted
  EXPECT_EQ(full.Orvane_SystemDb_Folder, "/srv/db");
  EXPECT_EQ(full.OvLandgrid, "/srv/grid");
  EXPECT_EQ(full.OvColors, 3);
  EXPECT_EQ(full.OvCopyTutorials, 2);

  // A missing number stops the read just as "many" does, so OvCopyTutorials=2 after it is not
  // applied and stays 0, while OvPatterns, read earlier, is kept. A missing path does not stop it:
  // the file above has no OvPatterns and its OvColors still arrives.
  for (const std::string colours : {"", "OvColors=many\n"}) {
    ov_test::write_file(registry_file, "[Orvane16]\nOvPatterns=/srv/p.OvPat\n" + colours + "OvCopyTutorials=2\n");
    const TDNA partial = make();
    EXPECT_EQ(partial.OvPatterns, "/srv/p.OvPat");
    EXPECT_EQ(partial.OvColors, 0);
    EXPECT_EQ(partial.OvCopyTutorials, 0);
  }
}

TEST_F(ProgramEnvironmentTest, missing_known_folders_are_asked_for_and_a_refusal_ends_the_program) {
  // Documents that cannot exist: the project root must be chosen.
  environment.set("XDG_DOCUMENTS_DIR", "/proc/no-such-folder");
  // No browse callback is installed yet, which counts as a refusal. The constructor throws instead
  // of ending the process, so the exit code and text can be checked here.
  try {
    make();
    FAIL() << "expected the program to end";
  } catch (const EProgramTermination& e) {
    EXPECT_EQ(e.Exit_Code, 1);
    EXPECT_STREQ(e.what(), "A Root of the Project folders is necessary for the execution of the program");
  }
  chosen_folder = environment.root().string() + "/Projects/";
  Set_Browse_For_Folder(&choose_folder);
  EXPECT_EQ(make().User_Root_Folder, chosen_folder);
  // No prompt while registering: the root stays empty.
  Set_Browse_For_Folder(nullptr);
  EXPECT_EQ(make({"-Regserver"}).User_Root_Folder, "");

  // The per-user data folder is created rather than asked for.
  environment.set("XDG_DOCUMENTS_DIR", (environment.home() / "Documents").string());
  fs::remove_all(environment.home() / ".local");
  EXPECT_EQ(make().Vantorel_Config_Folder, home() + "/.local/share/Vantorel");
  EXPECT_TRUE(fs::is_directory(environment.home() / ".local" / "share"));
}

TEST_F(ProgramEnvironmentTest, program_date_version_file_and_folder_report) {
  std::tm local{};
  local.tm_year = 2016 - 1900;
  // Months count from 0, so 2 is March.
  local.tm_mon = 2;
  local.tm_mday = 5;
  // Noon keeps the stamp on the same day whatever daylight saving does, and -1 in tm_isdst lets
  // mktime decide on that.
  local.tm_hour = 12;
  local.tm_isdst = -1;
  const std::time_t stamp = std::mktime(&local);
  const utimbuf times{stamp, stamp};
  ASSERT_EQ(::utime(program.c_str(), &times), 0);

  TDNA dna = make({"-project", "/data/Site", "/data/Site/Map.Ov2D"});
  double expected = 0;
  Try_Encode_Date(2016, 3, 5, expected);
  EXPECT_EQ(dna.Orvane_Exe_Date, static_cast<int>(expected));
  EXPECT_EQ(dna.Orvane_Exe_Version(), "Revision 2016.3.5");

  EXPECT_EQ(dna.Last_Installation_Date(), 0);  // no version file yet
  fs::create_directories(dna.Orvane_PrgData_Folder);
  dna.Set_Last_Installation_Date(42000);
  EXPECT_EQ(ov_test::read_file(dna.Version_File_Path), "42000\n");
  // A new object shows that the date comes back from the file; text that is no number reads as 0,
  // like a missing file.
  EXPECT_EQ(make().Last_Installation_Date(), 42000);
  ov_test::write_file(dna.Version_File_Path, "not a number\n");
  EXPECT_EQ(make().Last_Installation_Date(), 0);

  const std::string report = dna.FolderReport();
  // Rebuilds one report line. The leading newline ties a match to the start of a line, and the
  // indent counts towards the 33 columns before the value: the OvCopyTutorials line below has 5
  // spaces, 18 characters of label, a space, 8 dots and a space.
  auto item = [](int indent, const std::string& label, const std::string& value) {
    return "\n" + Pad_With_Dot_Leader(std::string(indent, ' ') + label, 33) + value + "\n";
  };
  EXPECT_TRUE(report.starts_with("           Variable Name        \n" + std::string(32, '-') + "\nProgram Files\n"));
  EXPECT_NE(report.find(item(1, "Vantorel_Folder", install.string())), std::string::npos) << report;
  EXPECT_NE(report.find(item(3, "User_Root_Folder", dna.User_Root_Folder)), std::string::npos);
  EXPECT_NE(report.find("\n     OvCopyTutorials is ........ (0) Overwrite all Tutorials files\n"), std::string::npos);
  EXPECT_NE(report.find(item(0, "Batch File Name", "/data/Site/Map.Ov2D")), std::string::npos);
  // Without machine-wide settings only the land-grid folder, which always
  // has a value, and the colour number are listed.
  EXPECT_NE(
      report.find("\nOverrides" + item(1, "OvLandgrid", dna.OvLandgrid) + Pad_With_Dot_Leader(" OvColors", 33) + "0\n"),
      std::string::npos);
  EXPECT_EQ(report.find("Global_INI_Path"), std::string::npos);  // only in the administrator's report
}
