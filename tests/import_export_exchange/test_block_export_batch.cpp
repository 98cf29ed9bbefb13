// The block exports and the project archive run by the built program from
// an .ocl script on a project the script fills; the text file, the workbook
// (through openpyxl) and the archive's exchange file are read back by value.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange_fixture.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// BH-1: vertical, collar (100, 200), ground 50, sand 0-10 with a two-line
// comment and gold 2.5 over 0-10; BH-2: disabled, ground 40. Both need
// their sample coordinates computed.
const std::string Script = std::string(ov_test::Metres_Units_Script) + R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-1', 1, 1, 100, 200, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-2', 0, 1, 300, 100, 40, 40, 20, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [Density], [GValue]) VALUES ('Sand', 5, 3, 1, 65535, 0, 100, 1, 2.5, 1)
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) SELECT L.[BhId], 0, 10, T.[LithTypeId], 'wet' || char(13) || char(10) || 'loose' FROM [Location] L, [LithType] T WHERE L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [IntervalType] ([IntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Gold', 1, 0)
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 0, 10, 2.5 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
DEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 2
DEFINE: BM_EXCHANGE INCLUDE_XYZ True
DEFINE: BM_EXCHANGE REPORT_NAME Wells.txt
DEFINE: BM_EXCHANGE XLS_FILE_NAME Wells.xlsx
EXECUTE: bm_2_txt
EXECUTE: bm_2_xls
EXECUTE: send_2_ov
)";

class BlockExportBatchTest : public ::testing::Test {
 protected:
  static inline ov_test::ScopedEnvironment* environment = nullptr;
  static inline fs::path project;
  static inline int exit_code = -1;
  static inline std::string errors;

  // One run of the program serves every test of the suite.
  static void SetUpTestSuite() {
    environment = new ov_test::ScopedEnvironment();
    project = environment->root() / "Wells";
    fs::create_directories(project / "System");
    environment->set("OV_REGISTRY_FILE", (environment->root() / "none.conf").string());
    ov_test::write_file(project / "export.ocl", Script);
    const ov_test::batch_result run = ov_test::Run_Program_Script(project / "export.ocl", 180000);
    exit_code = run.exit_code;
    errors = run.errors;
  }
  static void TearDownTestSuite() {
    delete environment;
    environment = nullptr;
  }
  void SetUp() override { ASSERT_EQ(exit_code, 0) << errors; }
};

TEST_F(BlockExportBatchTest, the_text_export_writes_the_enabled_boreholes_with_absolute_coordinates) {
  const std::string text = ov_test::read_file(project / "Wells.txt");
  EXPECT_NE(text.find("<LOCATIONS>\r\nBore\tEnabled\tSymbol\tColor\tGEIcon\tEasting\tNorthing\tElevation\t"
                      "CollarElevation\tTotalDepth\t"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("BH-2"), std::string::npos) << text;
  // The memo's two lines repeat the row; Z from the ground elevation.
  EXPECT_NE(text.find("<LITHOLOGY>\r\nBore\tDepth1\tDepth2\tLithology\tComment\tX-Top\tY-Top\tZ-Top\tX-Base\tY-Base\t"
                      "Z-Base\r\nBH-1\t0\t10\tSand\twet\t100\t200\t50\t100\t200\t40\r\nBH-1\t0\t10\tSand\tloose\t100\t"
                      "200\t50\t100\t200\t40\r\n</LITHOLOGY>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<INTERVAL>\r\nBore\tType\tDepth1\tDepth2\tValue\tX-Top\tY-Top\tZ-Top\tX-Base\tY-Base\tZ-Base\r\n"
                      "BH-1\tGold\t0\t10\t2.5\t100\t200\t50\t100\t200\t40\r\n</INTERVAL>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<UNIT SYSTEM>\r\nCoordinate Type\tZ Units\t"), std::string::npos);
}

TEST_F(BlockExportBatchTest, the_workbook_has_a_sheet_per_block_with_native_values) {
  const auto cells = ov_test::Openpyxl_Cells(project / "Wells.xlsx", project);
  std::vector<std::string> sheets;
  for (const auto& line : cells)
    if (line.find('|') == std::string::npos) sheets.push_back(line);
  // The Location sheet is written last, after the type tables and blocks.
  ASSERT_FALSE(sheets.empty());
  EXPECT_EQ(sheets.back(), "Location");
  for (const char* sheet : {"Dimensions", "Unit System", "Lith Type", "Lithology", "Interval"})
    EXPECT_NE(std::find(sheets.begin(), sheets.end(), sheet), sheets.end()) << sheet;
  for (const char* cell : {"Lithology|2|5|str|'wet\\nloose'", "Lithology|2|8|int|50", "Interval|2|5|float|2.5", "Interval|2|11|int|40",
                           "Location|2|1|str|'BH-1'", "Location|2|2|bool|True"})
    EXPECT_NE(std::find(cells.begin(), cells.end(), cell), cells.end()) << cell;
}

TEST_F(BlockExportBatchTest, the_archive_carries_the_exchange_file_of_every_borehole) {
  fs::path zip;
  for (const auto& entry : fs::directory_iterator(project / "Backup"))
    if (entry.path().extension() == ".zip" && entry.path().filename().string().rfind("Archive", 0) == 0) zip = entry.path();
  ASSERT_FALSE(zip.empty());
  const fs::path script = project / "entry.py", listing = project / "entry.txt";
  ov_test::write_file(script,
                      "import sys, zipfile\n"
                      "open(sys.argv[2], 'wb').write(zipfile.ZipFile(sys.argv[1]).read('Backup/Archive.txt'))\n");
  QProcess python;
  python.start("/usr/bin/python3", {QString::fromStdString(script.string()), QString::fromStdString(zip.string()),
                                    QString::fromStdString(listing.string())});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const std::string text = ov_test::read_file(listing);
  // Every borehole, the disabled one too, without XYZ columns.
  EXPECT_NE(text.find("\r\nBH-2\t"), std::string::npos) << text;
  EXPECT_NE(text.find("<LITHOLOGY>\r\nBore\tDepth1\tDepth2\tLithology\tComment\r\n"), std::string::npos) << text;
  // The archive's copy is removed from the project's backup folder.
  EXPECT_FALSE(fs::exists(project / "Backup" / "Archive.txt"));
}

}  // namespace

namespace {

// The program's own export read back by its own import: the project's
// borehole data written as text blocks, the tables emptied, the file
// imported, and a second export equal to the first, block for block.
TEST(BlockExchangeRoundTrip, an_exported_project_imported_into_emptied_tables_exports_the_same_blocks) {
  ov_test::ScopedEnvironment environment;
  const fs::path project = environment.root() / "Wells";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  const std::string data = Script.substr(0, Script.find("DEFINE:"));
  std::string script = data + R"(DEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 3
DEFINE: BM_EXCHANGE INCLUDE_XYZ False
DEFINE: BM_EXCHANGE INCLUDE_PROJECT_DIMENSIONS False
DEFINE: BM_EXCHANGE REPORT_NAME First.txt
EXECUTE: bm_2_txt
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
SQL:
DELETE FROM [LithType]
SQL-END:
EXECUTE: txt_2_bm
DEFINE: BM_EXCHANGE REPORT_NAME Second.txt
EXECUTE: bm_2_txt
)";
  ov_test::write_file(project / "round.ocl", script);
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "round.ocl", 180000);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::string first = ov_test::read_file(project / "First.txt");
  const std::string second = ov_test::read_file(project / "Second.txt");
  EXPECT_NE(first.find("<INTERVAL>\r\nBore\tType\tDepth1\tDepth2\tValue\r\nBH-1\tGold\t0\t10\t2.5\r\n"), std::string::npos)
      << first;
  EXPECT_EQ(second, first);
}

}  // namespace
