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

}  // namespace
