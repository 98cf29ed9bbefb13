// The Tobin WCS import into the datasheet: each fixed field decoded as the
// record layout places it, and a run writing the chosen attributes of every
// well into a fresh sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "import_export/vendor/wcs_datasheet.h"
#include "import_export_vendor/vendor_files.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

// A type 2 well with every field set; `changes` overwrite cells of it.
std::string Wcs_Well(std::initializer_list<std::pair<int, std::string>> changes = {}) {
  std::string line = Fixed({{1, "2"}, {2, "42"}, {4, "329"}, {7, "31234"}, {12, "00"}, {14, "A"},
                            {15, "ACME OIL"}, {45, "SMITH RANCH"}, {75, "7"}, {81, "SPRABERRY TREND"},
                            {111, "990102"}, {117, "NE"}, {120, "B"}, {140, "870315"}, {146, " 8000"},
                            {151, "OIL"}, {154, "3"}, {155, "I"}, {156, "GRID0001"}, {166, Right("2145000", 10)},
                            {176, Right("10250000", 10)}, {186, "3245678"}, {193, " 9812345"}, {201, "G"},
                            {202, " 2500"}});
  for (const auto& [column, text] : changes) line.replace(static_cast<std::size_t>(column) - 1, text.size(), text);
  return line;
}

double Date(int year, int month, int day) {
  double date = 0;
  EXPECT_TRUE(Try_Encode_Date(year, month, day, date));
  return date;
}

TEST(WcsDatasheet, every_field_of_a_well_line_decodes_from_its_positions) {
  const TTobinWcsWell w = TTobinWcs::Decode(Wcs_Well());
  EXPECT_EQ(w.state, "Texas");
  EXPECT_EQ(w.county, "329");
  EXPECT_EQ(w.api, "31234");
  EXPECT_EQ(w.generation, "Original Well");
  EXPECT_EQ(w.operatr, "ACME OIL");
  EXPECT_EQ(w.lease, "SMITH RANCH");
  EXPECT_EQ(w.well_number, "7");
  EXPECT_EQ(w.well_name, "SMITH RANCH 7");
  EXPECT_EQ(w.field, "SPRABERRY TREND");
  EXPECT_EQ(w.area, "NE");
  EXPECT_EQ(w.location_type, "Block Survey");
  EXPECT_EQ(w.status, "OIL");
  EXPECT_EQ(w.data_source, "State");
  EXPECT_EQ(w.metadata, "Location within 25FT of another well");
  EXPECT_EQ(w.grid, "GRID0001");
  EXPECT_EQ(w.total_depth, 8000);
  EXPECT_EQ(w.easting, 2145000);
  EXPECT_EQ(w.northing, 10250000);
  EXPECT_DOUBLE_EQ(w.latitude, 32.45678);
  EXPECT_DOUBLE_EQ(w.longitude, -98.12345);
  EXPECT_EQ(w.elevation_type, "Ground Only");
  ASSERT_TRUE(w.elevation_ok);
  EXPECT_EQ(w.elevation, 2500);
  ASSERT_TRUE(w.completion_ok && w.last_update_ok);
  EXPECT_EQ(w.completion, Date(1987, 3, 15));
  EXPECT_EQ(w.last_update, Date(1999, 1, 2));
}

TEST(WcsDatasheet, codes_centuries_and_missing_values) {
  struct TCase {
    std::pair<int, std::string> cell;
    const char* what;
  };
  // Century: "A" is the 1900s, anything else the 2000s; an update year
  // above 84 is in the 1900s, 84 and below in the 2000s.
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{14, "B"}, {140, "030315"}})).completion, Date(2003, 3, 15));
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{111, "850101"}})).last_update, Date(1985, 1, 1));
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{111, "840101"}})).last_update, Date(2084, 1, 1));
  EXPECT_FALSE(TTobinWcs::Decode(Wcs_Well({{140, "      "}})).completion_ok);
  EXPECT_FALSE(TTobinWcs::Decode(Wcs_Well({{140, "871399"}})).completion_ok);
  // Generations past the second sidetrack keep their text.
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{12, "02"}})).generation, "2nd Sidetrack");
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{12, "05"}})).generation, "05");
  // A blank data source counts as code 0; an empty location type is a Texas survey.
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{154, " "}})).data_source, "HIS");
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{120, " "}})).location_type, "Texas Survey");
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{155, "a"}})).metadata, "Differential GPS");
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{2, "99"}})).state, "n/a");
  EXPECT_EQ(TTobinWcs::Decode(Wcs_Well({{201, "K"}})).elevation_type, "n/a");
  const TTobinWcsWell unknown = TTobinWcs::Decode(Wcs_Well({{202, "99999"}}));
  EXPECT_FALSE(unknown.elevation_ok);
  // A line cut short gives the fields past its end nothing.
  const TTobinWcsWell cut = TTobinWcs::Decode(Wcs_Well().substr(0, 170));
  EXPECT_EQ(cut.easting, 21);  // the part of its field the line holds
  const TTobinWcsWell shorter = TTobinWcs::Decode(Wcs_Well().substr(0, 165));
  EXPECT_TRUE(Is_No_Data(shorter.easting));
  EXPECT_TRUE(Is_No_Data(shorter.northing));
  EXPECT_TRUE(Is_No_Data(shorter.latitude));
  EXPECT_EQ(shorter.grid, "GRID0001");
}

// Keeps the boxes a run shows.
class TRecordingZardoz : public IZardozFace {
 public:
  std::vector<TZardozBox> boxes;
  void Show_Line(const std::string&) override {}
  void Progress(int, const std::string&) override {}
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox& box) override {
    boxes.push_back(box);
    return mrOk;
  }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
};

class WcsSheetRun : public ::testing::Test {
 protected:
  ScopedEnvironment environment;
  std::filesystem::path file = environment.root() / "wells.txt";
  TRecordingZardoz zardoz;

  std::filesystem::path log = environment.root() / "ImportError.log";
  static std::string& root_folder() {
    static std::string folder;
    return folder;
  }
  static std::string project_folder() { return root_folder(); }

  void SetUp() override {
    root_folder() = environment.root().string();
    Set_Project_Folder_Source(&project_folder);
    Zardoz_Create("", (environment.root() / "run.log").string());
    Set_Zardoz_Face(&zardoz);
  }
  void TearDown() override {
    Set_Project_Folder_Source(nullptr);
    Set_Zardoz_Face(nullptr);
    Zardoz_Destroy();
  }

  TTobinSheetOptions all_on() const {
    TTobinSheetOptions o;
    o.Input_File = file.string();
    for (std::size_t k = 0; k < Tobin_Sheet_Output_Count; ++k) {
      o.On[k] = true;
      o.Column[k] = static_cast<std::int32_t>(k) + 2;
    }
    return o;
  }
};

// Lines of other types and blank lines bring no row; the sheet's columns
// are titled in the options' columns, the symbol column typed so; an
// attribute switched off leaves its column untitled and empty.
TEST_F(WcsSheetRun, a_row_per_well_in_the_chosen_columns) {
  write_file(file, Lines({"1 header line", Wcs_Well(), "", "9 trailer",
                          Wcs_Well({{1, "3"}, {45, "JONES         "}, {202, "99999"}, {12, "05"}})}));
  TTobinSheetOptions o = all_on();
  o.On[tsoCounty] = false;
  o.Column[tsoWellName] = 40;
  TSuperGrid sheet(Generic_Personality);
  TGU_Tobin2GU tool(sheet, o);
  ASSERT_TRUE(tool.Process());
  auto cell = [&](TTobinSheetOutput output, int data_row) {
    return sheet.Cells(o.Column[output], sheet.Grid_Row_Of(data_row));
  };
  EXPECT_EQ(sheet.Column_Name(o.Column[tsoApiNumber]), "API#");
  EXPECT_EQ(sheet.Column_Name(o.Column[tsoTotalDepth]), "TD");
  EXPECT_EQ(sheet.Column_Name(o.Column[tsoLocationType]), "Loc.Type");
  EXPECT_EQ(sheet.Column_Name(40), "Well Name");
  EXPECT_EQ(sheet.Column_Name(o.Column[tsoSymbol]), "Symbol");
  EXPECT_EQ(sheet.ColType(o.Column[tsoSymbol]), ctSymbol);
  EXPECT_NE(sheet.Column_Name(o.Column[tsoCounty]), "County");
  EXPECT_EQ(cell(tsoCounty, 1), "");
  EXPECT_EQ(cell(tsoApiNumber, 1), "31234");
  EXPECT_EQ(cell(tsoWellName, 1), "SMITH RANCH 7");
  EXPECT_EQ(cell(tsoWellName, 2), "JONES 7");
  EXPECT_EQ(cell(tsoGeneration, 2), "05");
  EXPECT_EQ(cell(tsoElevation, 1), "2,500.0");
  EXPECT_EQ(cell(tsoElevation, 2), "n/a");
  EXPECT_EQ(cell(tsoLatitude, 1), "32.45678");
  EXPECT_EQ(cell(tsoLongitude, 1), "-98.12345");
  EXPECT_EQ(cell(tsoCompletionDate, 1), Date_To_Short_Text(Date(1987, 3, 15), Local_Format_Settings()));
  // No system database here: every status is the plain symbol in black.
  EXPECT_EQ(cell(tsoSymbol, 1), "14/0");
  EXPECT_EQ(cell(tsoApiNumber, 3), "");
}

// A missing file, one without well records and one whose number field
// holds text are refused, and the sheet keeps its cells.
TEST_F(WcsSheetRun, files_that_cannot_be_read_whole_are_refused_and_the_sheet_stays) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(5, 5);
  sheet.Set_Cells(2, sheet.First_Data_Row(), "keep");
  const std::string bad_depth = Fixed({{1, "2"}, {2, "42"}, {45, "SMITH"}, {146, " 8O00"}});
  struct Case {
    std::vector<std::string> lines;  // none: the file is missing
    const char* problem;
    // The file ends with this, without a line end: a copy that stopped.
    std::string cut = {};
  };
  const Case cases[] = {
      {{}, "wells.txt: the file does not exist. Nothing was imported."},
      {{"1 header", "9 trailer"}, "wells.txt: the file holds no well records (types 2 and 3). Nothing was imported."},
      {{bad_depth}, "line 1, column 146 (Total Depth): '8O00' is not a number."},
      // Cut inside the longitude: " 9812345" is left as " 98", which reads.
      {{Wcs_Well()}, "line 2: is the file's last line, and it has no line end: the file is cut short", Wcs_Well().substr(0, 195)},
      {{Wcs_Well({{140, "871399"}})}, "line 1, column 140 (Completion Date): '871399' is not a date (yymmdd)."},
      {{Wcs_Well({{186, "    nan"}})}, "line 1, column 186 (Latitude): 'nan' is not a number."},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(log);
    if (c.lines.empty())
      std::filesystem::remove(file);
    else
      write_file(file, Lines(c.lines) + c.cut);
    TGU_Tobin2GU tool(sheet, all_on());
    EXPECT_FALSE(tool.Process()) << c.problem;
    // The import layer's one outcome, in the project's import log.
    ASSERT_TRUE(std::filesystem::exists(log)) << c.problem;
    const std::string said = read_file(log);
    EXPECT_NE(said.find("Import refused"), std::string::npos) << said;
    EXPECT_NE(said.find(c.problem), std::string::npos) << said;
    EXPECT_EQ(sheet.Cells(2, sheet.First_Data_Row()), "keep") << c.problem;
  }
}

}  // namespace
}  // namespace ov_test
