#include <gtest/gtest.h>

#include <filesystem>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/script_data_services.h"
#include "core/script_variables.h"
#include "core/text_conversions.h"
#include "settings_fixture.h"

using ov_test::SettingsTest;
using Lines = std::vector<std::string>;

namespace {

// The project database and grid model as a script sees them.
class TFakeDataServices : public IScriptDataServices {
 public:
  std::vector<std::string> stored;
  std::vector<std::pair<int, std::string>> Track_Names(int track_kind) override {
    if (track_kind == 1) return {{3, "Gold"}, {7, "Copper"}};
    return {};
  }
  bool Misc_Table_Exists(const std::string& table, TScriptTableKind kind) override {
    return table == "Traverse" && kind == TScriptTableKind::XY_Table;
  }
  void Store_Table_From_File(TScriptTableKind kind, const std::string& file_name) override {
    stored.push_back("file " + std::to_string(static_cast<int>(kind)) + " " + file_name);
  }
  void Store_Table_From_Project(TScriptTableKind kind, const std::string& table) override {
    stored.push_back("table " + std::to_string(static_cast<int>(kind)) + " " + table);
  }
  TProjectConnectionSettings Project_Connection() override { return {}; }
};

class ScriptVariablesTest : public SettingsTest {
 protected:
  std::shared_ptr<var_bin_object> variables;
  void SetUp() override {
    SettingsTest::SetUp();
    variables = var_bin_object::Create();
  }
  void TearDown() override {
    variables.reset();
    Set_Script_Data_Services(nullptr);
    SettingsTest::TearDown();
  }
  void define(const std::string& text) {
    std::string line = text;
    variables->define_item(line);
  }
  // The run log's entries after the look-up table was built.
  Lines define_log() const {
    Lines texts = messages();
    std::erase(texts, "Creating variable lookup-table ...");
    std::erase_if(texts, [](const std::string& t) { return t.starts_with("ERROR: "); });
    return texts;
  }
};

}  // namespace

TEST_F(ScriptVariablesTest, script_lines_give_their_upper_case_command) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases{
      {"\t  define:\t  SYS   FLAG  1", "DEFINE:", "\t  SYS   FLAG  1"},
      {"Execute: run.ocl", "EXECUTE:", " run.ocl"},
      {"Execute : run.ocl", "EXECUTE:", " run.ocl"},
      {":Section", ":", "Section"},
      {"no command here", "", "no command here"},
  };
  for (const auto& [text, command, rest] : cases) {
    std::string line = text;
    EXPECT_EQ(variables->extract_command(line), command) << text;
    EXPECT_EQ(line, rest) << text;
  }
}

TEST_F(ScriptVariablesTest, define_lines_convert_the_value_by_the_variables_kind) {
  double march_5 = 0;
  Try_Encode_Date(2016, 3, 5, march_5);
  struct TCase {
    std::string line, section, name, stored, log;
  };
  const std::vector<TCase> cases{
      {"GRIDDING METHOD 3", "GRIDDING", "METHOD", "3", "DEFINE GRIDDING METHOD 3 (Integer)"},
      {"  gridmap   PLOT_CONTOURS", "GRIDMAP", "PLOT_CONTOURS", "0", "DEFINE gridmap PLOT_CONTOURS False (Boolean)"},
      {"GRIDMAP LOG_SCALE yes", "GRIDMAP", "LOG_SCALE", "1", "DEFINE GRIDMAP LOG_SCALE True (Boolean)"},
      {"GRIDDING SPACING 1234.5", "GRIDDING", "SPACING", "1.23450000000000E+0003",
       "DEFINE GRIDDING SPACING 1,234.5 (Real)"},
      {"GRIDMAP LINE_COLOR 16777215", "GRIDMAP", "LINE_COLOR", "16777215",
       "DEFINE GRIDMAP LINE_COLOR 16,777,215 (Color)"},
      {"GRIDMAP TITLE  Big  Map ", "GRIDMAP", "TITLE", "Big  Map ", "DEFINE GRIDMAP TITLE Big  Map  (String)"},
      {"\t GRIDMAP\t\tTITLE \t North  Pit\tA", "GRIDMAP", "TITLE", "North  Pit\tA",
       "DEFINE GRIDMAP TITLE North  Pit\tA (String)"},
      {"SYS START_DATE 3/5/2016", "SYS", "START_DATE", Real_To_Str_Text(march_5),
       "DEFINE SYS START_DATE 3/5/2016 (Date)"},
      {"GRIDMAP GRID " + project.string() + "/Wells.OvGrd", "GRIDMAP", "GRID", "Wells.OvGrd",
       "DEFINE GRIDMAP GRID Wells.OvGrd (File)"},
      {"GRIDMAP GRID /elsewhere/Wells.OvGrd", "GRIDMAP", "GRID", "/elsewhere/Wells.OvGrd",
       "DEFINE GRIDMAP GRID /elsewhere/Wells.OvGrd (File)"},
      {"GRIDMAP X_COLUMN 4", "GRIDMAP", "X_COLUMN", "4", "DEFINE GRIDMAP X_COLUMN 4 (Integer)"},
      {"GRIDMAP SIDE", "GRIDMAP", "SIDE", "0", "DEFINE GRIDMAP SIDE 0 (Integer)"},
      {"GRIDMAP NOT_DECLARED hello", "GRIDMAP", "NOT_DECLARED", "hello", "DEFINE GRIDMAP NOT_DECLARED hello (String)"},
  };
  for (const auto& c : cases) {
    define(c.line);
    EXPECT_EQ(Settings_File_Of(c.section).ReadString(c.section, c.name, "absent"), c.stored) << c.line;
    ASSERT_FALSE(define_log().empty());
    EXPECT_EQ(define_log().back(), c.log);
  }
  EXPECT_EQ(box_messages(), Lines{"OCL Error: Undefined variable: \"GRIDMAP, NOT_DECLARED\""});
}

TEST_F(ScriptVariablesTest, malformed_define_lines_are_reported_and_store_nothing) {
  define("NOSECTION");
  define("GRIDDING ");
  const auto before = project_file().GetStrings();
  EXPECT_EQ(box_messages(), (Lines{"Missing first delimiter (NOSECTION).",
                                   "Missing second delimiter (GRIDDING ).  Primary delimiter = \"GRIDDING\"."}));
  EXPECT_EQ(project_file().GetStrings(), before);
  // A value that does not read as the variable's kind is an error too.
  define("GRIDDING SPACING twelve");
  EXPECT_EQ(box_messages().back(), "The value 'twelve' of GRIDDING SPACING is not a number; the variable keeps its value.");
  EXPECT_EQ(project_file().GetStrings(), before);
}

TEST_F(ScriptVariablesTest, grouping_separators_count_only_between_groups_of_three_digits) {
  // The value each line leaves; "kept" lines are refused and leave the one before.
  struct TCase {
    std::string line;
    double spacing;
    int method;
    bool refused;
  };
  const std::vector<TCase> cases{
      {"GRIDDING SPACING 12,345.5", 12345.5, 3, false},
      {"GRIDDING SPACING 1,5", 12345.5, 3, true},
      {"GRIDDING SPACING 1,23,456", 12345.5, 3, true},
      {"GRIDDING SPACING 2.5,0", 12345.5, 3, true},
      {"GRIDDING SPACING ,5", 12345.5, 3, true},
      {"GRIDDING SPACING 1,000e2", 12345.5, 3, true},
      {"GRIDDING METHOD 1,000", 12345.5, 1000, false},
      {"GRIDDING METHOD -2,000,000", 12345.5, -2000000, false},
      {"GRIDDING METHOD 1,5", 12345.5, -2000000, true},
      {"GRIDDING METHOD 1,2,3", 12345.5, -2000000, true},
      {"GRIDDING METHOD 10,00", 12345.5, -2000000, true},
  };
  define("GRIDDING METHOD 3");
  for (const auto& c : cases) {
    const std::size_t errors_before = box_messages().size();
    define(c.line);
    EXPECT_DOUBLE_EQ(GetVarFloat("GRIDDING", "SPACING", -1), c.spacing) << c.line;
    EXPECT_EQ(GetVarInt("GRIDDING", "METHOD", -1), c.method) << c.line;
    EXPECT_EQ(box_messages().size(), errors_before + (c.refused ? 1 : 0)) << c.line;
  }

  // Where the comma is the decimal separator, 1,5 is the number it looks like.
  const TFormatSettings saved = Local_Format_Settings();
  TFormatSettings comma = saved;
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  Set_Local_Format_Settings(comma);
  define("GRIDDING SPACING 1,5");
  Set_Local_Format_Settings(saved);
  EXPECT_DOUBLE_EQ(GetVarFloat("GRIDDING", "SPACING", -1), 1.5);
}

TEST_F(ScriptVariablesTest, numbers_outside_the_range_of_the_table_are_refused_and_change_nothing) {
  variables.reset();
  write_table(std::string(ov_test::Test_Menu_Table) +
              "[LIMITS] Limits, limits.htm\n"
              "INTEGER, 0, No, Sectors, GRIDDING, TOTAL_SECTORS, 4, 1, 24\n"
              "REAL, 0, No, Exponent, GRIDDING, INVERSE_EXPONENT, 2.0, 0, 10\n"
              "END\n");
  variables = var_bin_object::Create();
  const auto stored = [this](const std::string& name) { return project_file().ReadString("GRIDDING", name, "absent"); };
  define("GRIDDING TOTAL_SECTORS 8");
  define("GRIDDING INVERSE_EXPONENT 10");  // the limits belong to the range
  for (const char* line : {"GRIDDING TOTAL_SECTORS 100000", "GRIDDING TOTAL_SECTORS 0",
                           "GRIDDING INVERSE_EXPONENT 1E308", "GRIDDING INVERSE_EXPONENT -0.5"})
    define(line);
  EXPECT_EQ(stored("TOTAL_SECTORS"), "8");
  EXPECT_EQ(stored("INVERSE_EXPONENT"), "1.00000000000000E+0001");
  EXPECT_EQ(
      box_messages(),
      (Lines{"DEFINE GRIDDING TOTAL_SECTORS: 100000 is outside the range 1 to 24; the setting was not changed.",
             "DEFINE GRIDDING TOTAL_SECTORS: 0 is outside the range 1 to 24; the setting was not changed.",
             "DEFINE GRIDDING INVERSE_EXPONENT: 1E308 is outside the range 0 to 10; the setting was not changed.",
             "DEFINE GRIDDING INVERSE_EXPONENT: -0.5 is outside the range 0 to 10; the setting was not changed."}));
  // Equal limits on a line set none.
  define("GRIDDING METHOD 100000");
  EXPECT_EQ(stored("METHOD"), "100000");
}

TEST_F(ScriptVariablesTest, track_and_table_variables_go_through_the_project_data) {
  define("GRIDMAP TRACK copper");
  define("PROFILE XY_TABLE Traverse");
  EXPECT_EQ(box_messages(),
            (Lines{"I-Track values need the project database, which is not available yet (GRIDMAP TRACK).",
                   "Loading the XY Table 'Traverse' needs the grid model and the project database, which are not "
                   "available yet."}));
  EXPECT_FALSE(project_file().ValueExists("GRIDMAP", "TRACK"));
  EXPECT_EQ(project_file().ReadString("PROFILE", "XY_TABLE", ""), "Traverse");

  face.boxes.clear();
  TFakeDataServices services;
  Set_Script_Data_Services(&services);
  define("GRIDMAP TRACK copper");
  EXPECT_EQ(project_file().ReadString("GRIDMAP", "TRACK", ""), "7");
  EXPECT_EQ(define_log().back(), "DEFINE GRIDMAP TRACK  7 (I-Track = Copper)");
  define("GRIDMAP TRACK 3");
  EXPECT_EQ(define_log().back(), "DEFINE GRIDMAP TRACK  3 (I-Track = Gold)");
  define("GRIDMAP TRACK 9");
  EXPECT_EQ(project_file().ReadString("GRIDMAP", "TRACK", ""), "3");

  const std::string points = (environment.root() / "points.txt").string();
  ov_test::write_file(points, "1 2\n");
  define("PROFILE XY_TABLE " + points);
  define("PROFILE XY_TABLE Traverse");
  define("PROFILE XY_TABLE Nothing");
  EXPECT_EQ(services.stored, (Lines{"file 5 " + points, "table 5 Traverse"}));
  EXPECT_EQ(box_messages(), (Lines{"I-Track = '9' is invalid!", "Unable to find the XY Table 'Nothing'."}));

  // A relative name is a file of the project folder, not of the folder the
  // program was started from.
  static std::string project;
  project = (environment.root() / "Site").string();
  Set_Project_Folder_Source([] { return project; });
  std::filesystem::create_directories(environment.root() / "Site" / "sub");
  ov_test::write_file(environment.root() / "Site" / "sub" / "pairs.txt", "1 2 3 4\n");
  ov_test::write_file(std::filesystem::current_path() / "elsewhere.txt", "1 2 3 4\n");
  services.stored.clear();
  face.boxes.clear();
  define("PROFILE XY_TABLE sub/pairs.txt");
  define("PROFILE XY_TABLE elsewhere.txt");
  std::filesystem::remove(std::filesystem::current_path() / "elsewhere.txt");
  Set_Project_Folder_Source(nullptr);
  EXPECT_EQ(services.stored, (Lines{"file 5 " + project + "/sub/pairs.txt"}));
  EXPECT_EQ(box_messages(), (Lines{"Unable to find the XY Table 'elsewhere.txt'."}));
}

TEST_F(ScriptVariablesTest, the_lookup_table_is_shared_until_its_last_holder_lets_go) {
  TMenuNodeType type = mntUndefined;
  ASSERT_TRUE(variables->Find_Kind("gridmap", "line_color", type));
  EXPECT_EQ(type, mntColor);
  EXPECT_TRUE(variables->Find_Kind("GRIDMAP", "X_COLUMN", type));
  EXPECT_EQ(type, mntUInt);
  EXPECT_TRUE(variables->Find_Kind("GRIDDING", "METHOD", type));
  EXPECT_EQ(type, mntInteger);  // the first declaration's kind

  write_table("[M] M\nREAL, 0, No, Size, NEW, SIZE, 1\nEND\n");
  EXPECT_EQ(var_bin_object::Create(), variables);  // still held: not rebuilt
  variables.reset();
  variables = var_bin_object::Create();
  EXPECT_FALSE(variables->Find_Kind("GRIDMAP", "LINE_COLOR", type));
  EXPECT_TRUE(variables->Find_Kind("NEW", "SIZE", type));
}
