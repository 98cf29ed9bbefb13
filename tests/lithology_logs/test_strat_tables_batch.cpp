// Stratigraphy from grids into the borehole database, the stratigraphy of
// the boreholes out into the datasheet and lithology into an I-data track,
// run by the built program from scripts on the diagram sample (S-1 at
// (50, 50), S-2 at (350, 50), S-3 at (50, 250), S-4 at (350, 250), ground
// 100; Sand 0-10, Clay 10-25, Rock 25-40; Gravel 0-20, Silt 20-40; B-1 and
// C-3 enabled without stratigraphy, A-2 disabled).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/dialog_types.h"
#include "core/project_file_names.h"
#include "datasheet/super_grid.h"
#include "lithology_logs/batch_project.h"
#include "model_building/strat_tables/strat_tables.h"

namespace ov_test {
namespace {

class StratTablesBatchTest : public LogsBatchTest {
 protected:
  int marl = 0;
  void add_rows() override {
    // Lithology in the disabled A-2, and a type the lookup table lacks.
    db.Execute("INSERT INTO [LithType] ([Name], [GValue], [ShowInLegend]) VALUES ('Marl', 3, 1)");
    marl = static_cast<int>(Scalar("SELECT Max([LithTypeId]) FROM [LithType]").AsInteger());
    auto lith = [&](int bhid, int type, double d1, double d2) {
      db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
                 {{"b", TDbValue::Integer(bhid)},
                  {"t", TDbValue::Integer(type)},
                  {"d1", TDbValue::Real(d1)},
                  {"d2", TDbValue::Real(d2)}});
    };
    lith(p.A2, s.Silt, 0, 4);
    lith(p.C3, marl, 0, 3);
    // The sample's layers have no coordinates yet: the first command that
    // needs them works them out.
    db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :x", {{"x", TDbValue::Boolean(true)}});
  }

  // A grid over x 200 to 400 and y 0 to 300, every node at the value: it
  // covers S-2 and S-4 only. In the script's folder unless told.
  void save_grid(const std::string& name, double value, std::filesystem::path folder = {}) {
    if (folder.empty()) folder = site;
    TGrd grid;
    grid.AllocateNewGrid(blok_type{200, 400, 50, 5, 0, 300, 50, 7});
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 7; ++y) grid.Save_Node(x, y, value);
    ASSERT_TRUE(grid.Save((folder / name).string()));
  }

  void save_units(const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(6, static_cast<std::int32_t>(rows.size()) + 4);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                        rows[r][c]);
    sheet.XML_Save((site / "Units.ovDat").string(), false);
  }

  // Depth1 and Depth2 of the borehole's row of the unit (NAN for null), and
  // how many rows it has.
  std::vector<std::vector<double>> strata(int bhid, int type) {
    return numbers("SELECT [Depth1], [Depth2] FROM [Stratigraphy] WHERE [BhId] = " + std::to_string(bhid) +
                   " AND [StratTypeId] = " + std::to_string(type));
  }
};

const std::string Grid_Lines =
    "DATASHEET: Units.ovDat\nDEFINE: GRIDS_2_LOGS UNIT_NAME_COLUMN 2\nDEFINE: GRIDS_2_LOGS SUPERFACE_COLUMN 3\n"
    "DEFINE: GRIDS_2_LOGS SUBFACE_COLUMN 4\nDEFINE: GRIDS_2_LOGS PROMPT No\n";

// The grids give a Sand top at 98 and a Clay base at 70 under S-2 and S-4:
// with OVERWRITE they replace the depths there (2 and 30), S-1 and S-3 lie
// outside the grids and keep theirs; every unit of every enabled borehole
// ends as one row, null where nothing is known; without OVERWRITE nothing
// that was known changes.
TEST_P(StratTablesBatchTest, GridsSampledAtTheCollarsBecomeUnitDepths) {
  save_grid("SandTop.OvGrd", 98);
  save_grid("ClayBase.OvGrd", 70);
  save_units({{"Sand", "SandTop.OvGrd", ""}, {"Clay", "", "ClayBase.OvGrd"}});
  run(std::string(Logs_Project_Lines) + Grid_Lines + "DEFINE: GRIDS_2_LOGS OVERWRITE No\nEXECUTE: grids_to_logs\n");
  ASSERT_EQ(exit_code, 0) << errors;
  for (const int bh : {s.S1, s.S2}) {
    EXPECT_EQ(strata(bh, s.Sand), (std::vector<std::vector<double>>{{0, 10}}));
    EXPECT_EQ(strata(bh, s.Clay), (std::vector<std::vector<double>>{{10, 25}}));
  }
  run(std::string(Logs_Project_Lines) + Grid_Lines + "DEFINE: GRIDS_2_LOGS OVERWRITE Yes\nEXECUTE: grids_to_logs\n");
  ASSERT_EQ(exit_code, 0) << errors;
  for (const int bh : {s.S2, s.S4}) {
    EXPECT_EQ(strata(bh, s.Sand), (std::vector<std::vector<double>>{{2, 10}}));
    EXPECT_EQ(strata(bh, s.Clay), (std::vector<std::vector<double>>{{10, 30}}));
    EXPECT_EQ(strata(bh, s.Rock), (std::vector<std::vector<double>>{{25, 40}}));
  }
  for (const int bh : {s.S1, s.S3}) EXPECT_EQ(strata(bh, s.Sand), (std::vector<std::vector<double>>{{0, 10}}));
  for (const int type : {s.Sand, s.Clay, s.Rock}) {
    const auto rows = strata(p.B1, type);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(std::isnan(rows[0][0]) || rows[0][0] == 0);
  }
  EXPECT_TRUE(strata(p.A2, s.Sand).empty()) << "the disabled borehole is not written";
  // The contacts written have their coordinates: S-2's Sand top lies 2 below
  // its collar at 100.
  const auto z = numbers("SELECT [z1] FROM [Stratigraphy] WHERE [BhId] = " + std::to_string(s.S2) +
                         " AND [StratTypeId] = " + std::to_string(s.Sand));
  ASSERT_EQ(z.size(), 1u);
  EXPECT_NEAR(z[0][0], -2, 1e-9);

  // A unit the type table does not know stops the run before anything is
  // written, says so and fails.
  save_units({{"Sand", "ClayBase.OvGrd", ""}, {"Granite", "SandTop.OvGrd", ""}});
  run(std::string(Logs_Project_Lines) + Grid_Lines + "DEFINE: GRIDS_2_LOGS OVERWRITE Yes\nEXECUTE: grids_to_logs\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("Unable to locate \"Granite\" within stratigraphy table."), std::string::npos) << errors;
  EXPECT_EQ(strata(s.S2, s.Sand), (std::vector<std::vector<double>>{{2, 10}}));
}

// With OVERWRITE and PROMPT each depth to be replaced is asked, in this
// process as the window asks it (the command hands in its box with Yes to
// All): S-2 and S-4 each have a Sand top and a Clay base the grids replace.
// Without the window's box nobody can answer and nothing is replaced; a No
// keeps that depth only; Yes to All replaces it and every later one without
// asking again.
TEST_P(StratTablesBatchTest, EachReplacedDepthIsAskedAndYesToAllAnswersTheRest) {
  save_grid("SandTop.OvGrd", 98, Current_Project_Folder());
  save_grid("ClayBase.OvGrd", 70, Current_Project_Folder());
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 6);
  const std::vector<std::vector<std::string>> units = {{"Sand", "SandTop.OvGrd", ""}, {"Clay", "", "ClayBase.OvGrd"}};
  for (std::size_t r = 0; r < units.size(); ++r)
    for (std::size_t c = 0; c < units[r].size(); ++c)
      sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                      units[r][c]);
  using Rows = std::vector<std::vector<double>>;
  const Rows sand_kept = {{0, 10}}, sand_new = {{2, 10}}, clay_kept = {{10, 25}}, clay_new = {{10, 30}};
  // The cases run in turn on the same project: each starts where the last left it.
  struct {
    const char* name;
    bool with_window;
    std::vector<int> answers;
    std::size_t asked;
    const char* first_old;  // S-2's Sand top in the first question
    Rows s2_sand, s2_clay, s4_sand, s4_clay;
  } const cases[] = {
      {"no window", false, {}, 0, "", sand_kept, clay_kept, sand_kept, clay_kept},
      {"Yes, then No", true, {mrYes, mrNo, mrNo, mrNo}, 4, "0.0", sand_new, clay_kept, sand_kept, clay_kept},
      {"Yes to All", true, {mrYesToAll}, 1, "2.0", sand_new, clay_new, sand_new, clay_new},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGrids_To_Logs_Options o;
    o.overwrite = true;
    o.prompt = true;
    std::vector<std::string> asked;
    if (c.with_window)
      o.Replace_Depth = [&](const std::string& question) {
        asked.push_back(question);
        return asked.size() <= c.answers.size() ? c.answers[asked.size() - 1] : mrNo;
      };
    ASSERT_TRUE(grids_to_logs(sheet, o));
    EXPECT_EQ(asked.size(), c.asked);
    auto rows = [&](int bhid, int type) {
      return numbers_of(ConnectionString(), "SELECT [Depth1], [Depth2] FROM [Stratigraphy] WHERE [BhId] = " +
                                                std::to_string(bhid) + " AND [StratTypeId] = " + std::to_string(type));
    };
    EXPECT_EQ(rows(s.S2, s.Sand), c.s2_sand);
    EXPECT_EQ(rows(s.S2, s.Clay), c.s2_clay);
    EXPECT_EQ(rows(s.S4, s.Sand), c.s4_sand);
    EXPECT_EQ(rows(s.S4, s.Clay), c.s4_clay);
    if (!asked.empty())
      EXPECT_EQ(asked[0], std::string("Log: S-2\rUnit = Sand (TOP)\rOld Depth = ") + c.first_old +
                              "\rNew Top = 2.0\rReplace old depth with new depth?");
  }
}

// One row per enabled borehole with its collar and each unit's top and base
// elevation; a borehole without stratigraphy leaves its unit cells empty.
TEST_P(StratTablesBatchTest, TheStratigraphyOfEveryBoreholeFillsTheDatasheet) {
  run(std::string(Logs_Project_Lines) + "DEFINE: GENERAL DATASHEET_OUTPUT Strata.ovDat\nEXECUTE: bm_2_gu\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load((site / "Strata.ovDat").string()));
  const std::vector<std::string> titles = {"Borehole",  "Easting",   "Northing",  "Elevation", "Symbol",
                                           "Top:Sand",  "Base:Sand", "Top:Clay",  "Base:Clay", "Top:Rock",
                                           "Base:Rock"};
  for (std::size_t c = 0; c < titles.size(); ++c) EXPECT_EQ(sheet.Column_Name(static_cast<int>(c) + 2), titles[c]);
  bool seen_s2 = false, seen_b1 = false;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount() && !sheet.Cells(2, row).empty(); ++row) {
    const std::string name = sheet.Cells(2, row);
    EXPECT_NE(name, "A-2");
    if (name == "S-2") {
      seen_s2 = true;
      EXPECT_DOUBLE_EQ(std::stod(sheet.Cells(3, row)), 350);
      EXPECT_DOUBLE_EQ(std::stod(sheet.Cells(4, row)), 50);
      const double expected[6] = {100, 90, 90, 75, 75, 60};
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(std::stod(sheet.Cells(7 + k, row)), expected[k], 1e-9) << k;
    }
    if (name == "B-1") {
      seen_b1 = true;
      for (int c = 7; c <= 12; ++c) EXPECT_EQ(sheet.Cells(c, row), "") << c;
    }
  }
  EXPECT_TRUE(seen_s2);
  EXPECT_TRUE(seen_b1);
}

// Lithology through the table into the Copper track of every borehole,
// disabled ones included; names match without regard to case and the Marl
// the table lacks leaves a gap; the track's earlier intervals are gone.
TEST_P(StratTablesBatchTest, LithologyBecomesAnIntervalTrack) {
  std::ofstream(site / "Values.txt") << "gravel\t7\r\nSILT\t3.5\r\n";
  run(std::string(Logs_Project_Lines) + "DEFINE: LITH2IDATA TABLE_NAME Values.txt\nDEFINE: LITH2IDATA TRACK " +
      std::to_string(p.Copper) + "\nEXECUTE: lith_2_idata\n");
  ASSERT_EQ(exit_code, 0) << errors;
  auto track = [&](int bhid) {
    return numbers("SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE [IntervalTypeId] = " +
                   std::to_string(p.Copper) + " AND [BhId] = " + std::to_string(bhid) + " ORDER BY [Depth1]");
  };
  EXPECT_EQ(track(s.S3), (std::vector<std::vector<double>>{{0, 20, 7}, {20, 40, 3.5}}));
  EXPECT_EQ(track(p.A2), (std::vector<std::vector<double>>{{0, 4, 3.5}}));
  EXPECT_TRUE(track(p.C3).empty());
  EXPECT_TRUE(track(p.B1).empty()) << "B-1's copper interval is replaced by its (missing) lithology";
  // The new intervals have their coordinates: S-3's first lies from the
  // ground down.
  const auto z = numbers("SELECT [z1], [z2] FROM [Interval] WHERE [IntervalTypeId] = " + std::to_string(p.Copper) +
                         " AND [BhId] = " + std::to_string(s.S3) + " ORDER BY [Depth1]");
  ASSERT_EQ(z.size(), 2u);
  EXPECT_NEAR(z[0][1], -20, 1e-9);

  // A table saved with a byte-order mark reads its first name; one whose
  // value is no number is refused before any track changes.
  std::ofstream(site / "Marked.txt") << "\xEF\xBB\xBFMarl\t9\n";
  run(std::string(Logs_Project_Lines) + "DEFINE: LITH2IDATA TABLE_NAME Marked.txt\nDEFINE: LITH2IDATA TRACK " +
      std::to_string(p.Copper) + "\nEXECUTE: lith_2_idata\n");
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_EQ(track(p.C3), (std::vector<std::vector<double>>{{0, 3, 9}}));
  std::ofstream(site / "Wrong.txt") << "Gravel\t7\nSilt\tlow\n";
  run(std::string(Logs_Project_Lines) + "DEFINE: LITH2IDATA TABLE_NAME Wrong.txt\nDEFINE: LITH2IDATA TRACK " +
      std::to_string(p.Copper) + "\nEXECUTE: lith_2_idata\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("Line 2 of the lithology table"), std::string::npos) << errors;
  EXPECT_EQ(track(p.C3), (std::vector<std::vector<double>>{{0, 3, 9}}));
}

// The flow table of a valley down the diagonal, kept to the segments whose
// ends both lie where a stratigraphy grid holds Clay (G 2): the west half.
TEST_P(StratTablesBatchTest, FlowSegmentsKeepToOneStratigraphicUnit) {
  TGrd valley, strat;
  for (TGrd* g : {&valley, &strat}) g->AllocateNewGrid(blok_type{0, 130, 10, 14, 0, 100, 10, 11});
  for (int x = 0; x < 14; ++x)
    for (int y = 0; y < 11; ++y) {
      valley.Save_Node(x, y, 10.0 + x + y + 3.0 * std::abs(x - y));
      strat.Save_Node(x, y, x <= 6 ? 2 : 1);
    }
  ASSERT_TRUE(valley.Save((site / "Valley.OvGrd").string()));
  ASSERT_TRUE(strat.Save((site / "Strat.OvGrd").string()));
  TSuperGrid empty(Generic_Personality);
  empty.Clear(10, 10);
  empty.XML_Save((site / "Empty.ovDat").string(), false);
  const std::string flow =
      std::string(Logs_Project_Lines) +
      "DATASHEET: Empty.ovDat\nDEFINE: FLOW INPUT_FILE Valley.OvGrd\nDEFINE: FLOW FILL_SINKS No\n"
      "DEFINE: FLOW SMOOTH No\nDEFINE: FLOW GRADIENT_FILTER No\nDEFINE: FLOW MIN_DISCHARGE_FILTER No\n"
      "DEFINE: FLOW ISOLATE_WATERSHED No\nDEFINE: FLOW STRAT_FILTER Yes\nDEFINE: FLOW STRAT_FILTER_GRID Strat.OvGrd\n"
      "DEFINE: GENERAL DATASHEET_OUTPUT Table.ovDat\n";
  run(flow + "DEFINE: FLOW STRAT_FILTER_UNIT Clay\nEXECUTE: flow_table\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TSuperGrid table(Generic_Personality);
  ASSERT_TRUE(table.XML_Load((site / "Table.ovDat").string()));
  int rows = 0;
  for (std::int32_t row = table.First_Data_Row(); row < table.RowCount() && !table.Cells(2, row).empty(); ++row) {
    ++rows;
    EXPECT_LE(std::stod(table.Cells(2, row)), 60) << row;
    EXPECT_LE(std::stod(table.Cells(5, row)), 60) << row;
  }
  EXPECT_GT(rows, 20);
  EXPECT_LT(rows, 110);

  std::filesystem::remove(site / "Table.ovDat");
  run(flow + "DEFINE: FLOW STRAT_FILTER_UNIT Granite\nEXECUTE: flow_table\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("\"Granite\""), std::string::npos) << errors;
}

// The project's depths kept in feet and its output in metres: the collars at
// 100 feet stand 30.48 m high, a grid at 0 lies 30.48 m below them and gives
// a depth of 100 feet; the feet already stored come back as they were.
class StratTablesFeetBatchTest : public StratTablesBatchTest {
 protected:
  void add_rows() override {
    StratTablesBatchTest::add_rows();
    db.Execute("UPDATE [ProjectInfo] SET [Value] = 'Linear_Feet' WHERE [Category] = 'DBUnits' AND [Item] = 'Z Units'");
  }
};

TEST_P(StratTablesFeetBatchTest, GridDepthsInMetresAreStoredInFeet) {
  save_grid("ClayBase.OvGrd", 0);
  save_units({{"Clay", "", "ClayBase.OvGrd"}});
  run(std::string(Logs_Project_Lines) + Grid_Lines + "DEFINE: GRIDS_2_LOGS OVERWRITE Yes\nEXECUTE: grids_to_logs\n");
  ASSERT_EQ(exit_code, 0) << errors;
  for (const auto& [bh, base] : {std::pair{s.S2, 100.0}, std::pair{s.S1, 25.0}}) {
    const auto clay = strata(bh, s.Clay);
    ASSERT_EQ(clay.size(), 1u);
    EXPECT_NEAR(clay[0][0], 10, 1e-9);
    EXPECT_NEAR(clay[0][1], base, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, StratTablesBatchTest, ::testing::Values(TDbProvider::SQLite));
INSTANTIATE_TEST_SUITE_P(SQLite, StratTablesFeetBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
