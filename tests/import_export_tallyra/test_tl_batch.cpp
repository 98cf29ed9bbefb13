// bm_2_tl and tallyra_2_bm run by the built program from an .ocl script:
// the boreholes a script made are written as .dat files, the project's
// borehole rows removed, the files imported and written again; both
// exports are read by value.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/batch_program.h"
#include "support/project_rows.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

const std::string Data = std::string(ov_test::Metres_Units_Script) + R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-1', 1, 1, 100, 200, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-2', 0, 1, 300, 100, 40, 40, 20, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [Density], [GValue]) VALUES ('Sand', 5, 3, 1, 65535, 0, 100, 1, 2.5, 1)
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) SELECT L.[BhId], 0, 10, T.[LithTypeId], 'wet' FROM [Location] L, [LithType] T WHERE L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [IntervalType] ([IntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Gold', 1, 0)
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 2, 10, 2.5 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
)";

std::vector<std::string> Lines(const fs::path& file) {
  const std::string text = ov_test::read_file(file);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  return lines;
}

std::vector<std::string> Block(const std::vector<std::string>& lines, const std::string& first) {
  std::vector<std::string> block;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == first) {
      for (size_t j = i; j < lines.size() && !lines[j].empty(); ++j) block.push_back(lines[j]);
      break;
    }
  return block;
}

TEST(TallyraBatch, boreholes_written_as_dat_files_import_back_with_their_values) {
  ov_test::ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  fs::create_directories(project / "System");
  fs::create_directories(project / "First");
  fs::create_directories(project / "Second");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  const std::string script = Data + R"(EXECUTE: refresh_database
DEFINE: TALLYRA_EXPORT BOREHOLES 2
DEFINE: TALLYRA_EXPORT OUTPUT_FOLDER First
DEFINE: TALLYRA_EXPORT SYMBOL_SIZE 2.5
EXECUTE: bm_2_tl
SQL:
DELETE FROM [Interval]
SQL-END:
SQL:
DELETE FROM [Lithology]
SQL-END:
SQL:
DELETE FROM [Location]
SQL-END:
SQL:
DELETE FROM [IntervalType]
SQL-END:
DEFINE: TALLYRA_IMPORT INPUT_FILES First
EXECUTE: tallyra_2_bm
DEFINE: TALLYRA_EXPORT BOREHOLES 2
DEFINE: TALLYRA_EXPORT OUTPUT_FOLDER Second
DEFINE: TALLYRA_EXPORT POSITIVE_DEPTHS True
EXECUTE: bm_2_tl
)";
  ov_test::write_file(project / "round.ocl", script);
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "round.ocl", 180000);
  ASSERT_EQ(run.exit_code, 0) << run.errors;

  const std::vector<std::string> first = Lines(project / "First" / "BH-1.dat");
  ASSERT_FALSE(first.empty()) << run.errors;
  EXPECT_EQ(first[5], "SETUP:\t0\t-30.00\t100.00\t200.00\t50.00\t");
  EXPECT_EQ(Block(first, "LITH:\tLithology"),
            (std::vector<std::string>{"LITH:\tLithology", "0\t-10\tSand", "wet^", "END-DATA:"}));
  EXPECT_EQ(Block(first, "HISTOGRAM:\tGold"),
            (std::vector<std::string>{"HISTOGRAM:\tGold", "-2.00\t-10.00\t2.5", "END-DATA:"}));
  EXPECT_EQ(first.back(), "END-LOG:");
  EXPECT_TRUE(fs::exists(project / "First" / "BH-2.dat"));  // all boreholes, the disabled one too

  // Imported from the files, both boreholes have their collars and data
  // again; written with positive depths.
  const std::vector<std::string> second = Lines(project / "Second" / "BH-1.dat");
  ASSERT_FALSE(second.empty()) << run.errors;
  EXPECT_EQ(second[5], "SETUP:\t0\t30.00\t100.00\t200.00\t50.00\t");
  EXPECT_EQ(Block(second, "LITH:\tLithology"),
            (std::vector<std::string>{"LITH:\tLithology", "0\t10\tSand", "wet^", "END-DATA:"}));
  EXPECT_EQ(Block(second, "HISTOGRAM:\tGold"),
            (std::vector<std::string>{"HISTOGRAM:\tGold", "2.00\t10.00\t2.5", "END-DATA:"}));
  // The files' free-text lines became the borehole's comments.
  const std::vector<std::string> note = Block(second, "NOTE-TEXT:\tBorehole Comments");
  EXPECT_NE(std::find(note.begin(), note.end(), "Horizontal units: Local Meters."), note.end());
  EXPECT_EQ(Lines(project / "Second" / "BH-2.dat")[5], "SETUP:\t0\t20.00\t300.00\t100.00\t40.00\t");
}

// A lithology record whose base lies above its top (the product's depths
// count by their size) is refused naming its line and both depths, not
// stored with its depths swapped; SKIP_BAD_ROWS imports the others. A data
// file that cannot be imported at all is named in the import log as well.
TEST(TallyraBatch, an_inverted_record_is_refused_with_its_line_and_both_depths) {
  ov_test::ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  ov_test::write_file(project / "BH-9.dat",
                      ":a log\r\nSETUP:\t0\t-30\t100\t200\t50\t\r\n\r\nLITH:\tLithology\r\n0\t-5\tClay^\r\n"
                      "-12\t-5\tSand^\r\n-12\t-30\tGravel^\r\nEND-DATA:\r\n\r\nEND-LOG:\r\n");
  const auto run = [&](const std::string& lines) {
    ov_test::write_file(project / "import.ocl", lines + "DEFINE: TALLYRA_IMPORT INPUT_FILES BH-9.dat\r\nEXECUTE: tallyra_2_bm\r\n");
    return ov_test::Run_Program_Script(project / "import.ocl", 120000);
  };
  const auto lithology = [&] {
    return ov_test::Project_Rows("Provider=SQLite;Data Source=" + (project / "Wells.sqlite").string(),
                                 "SELECT a.[Depth1], a.[Depth2], t.[Name] FROM [Lithology] a INNER JOIN [LithType] t ON "
                                 "a.[LithTypeId] = t.[LithTypeId] ORDER BY 1");
  };
  const auto log = [&] { return ov_test::read_file(project / "ImportError.log"); };
  const std::string said =
      "BH-9.dat, line 6, column 2 (Base): \"-5\" lies above the interval's top, \"-12\" (Top, column 1)";

  const ov_test::batch_result refused = run(ov_test::Metres_Units_Script);
  EXPECT_EQ(refused.exit_code, 1) << refused.errors;
  EXPECT_NE(refused.errors.find(said), std::string::npos) << refused.errors;
  EXPECT_NE(log().find(said), std::string::npos) << log();
  EXPECT_TRUE(lithology().empty());

  const ov_test::batch_result skipped = run("DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\n");
  EXPECT_EQ(skipped.exit_code, 0) << skipped.errors;
  EXPECT_NE(skipped.errors.find("warning: Rows skipped: 1 row of BH-9.dat"), std::string::npos) << skipped.errors;
  EXPECT_EQ(lithology(), (std::vector<std::string>{"0|5|Clay", "12|30|Gravel"}));

  // Without a template the first data file names the entities: an empty
  // one, a missing one and a folder without data files are refused as the
  // import refuses them, on stderr and in the log.
  fs::create_directories(project / "none");
  const struct {
    std::string file, said;
  } unreadable[] = {{"empty.dat", "empty.dat: the file is empty. Nothing was imported."},
                    {"gone.dat", "gone.dat: the file does not exist (TALLYRA_IMPORT INPUT_FILES). Nothing was imported."},
                    {"none", "none: the folder holds no data file (.dat). Nothing was imported."}};
  ov_test::write_file(project / "empty.dat", "");
  for (const auto& c : unreadable) {
    fs::remove(project / "ImportError.log");
    ov_test::write_file(project / "import.ocl",
                        "DEFINE: TALLYRA_IMPORT INPUT_FILES " + c.file + "\r\nEXECUTE: tallyra_2_bm\r\n");
    const ov_test::batch_result result = ov_test::Run_Program_Script(project / "import.ocl", 120000);
    EXPECT_EQ(result.exit_code, 1) << c.file << result.errors;
    EXPECT_NE(result.errors.find("import.ocl:2: error: Import refused: " + c.said), std::string::npos) << result.errors;
    ASSERT_TRUE(fs::exists(project / "ImportError.log")) << c.file;
    EXPECT_NE(log().find(c.said), std::string::npos) << log();
  }
}

}  // namespace
