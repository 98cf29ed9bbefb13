// colog_2_pdata, fugro_2_lith and fugro_2_pdata run by the built program
// from a script, into the borehole GENERAL BOREHOLE_NAME names; the
// project's rows are read back by value; the rows the boreholes hold are
// replaced (BM_EXCHANGE EXISTING_DATA 2). A malformed CPT line fails its
// command and leaves the borehole's rows alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Each test drives the built program through a script and then opens the project database itself,
// so the assertions rest on the stored rows and not on what the program reports.
class LogImportBatch : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  // Built from environment.root(), so it must stay declared after environment: members are
  // initialised in declaration order.
  fs::path site = environment.root() / "Cpt";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    // The three lines before the data match STARTING_ROW 3 in the scripts, which therefore counts
    // from 0: the fourth line is the first one read.
    ov_test::write_file(site / "cpt.out", "Date: 12-03-2021\r\nJob: 77\r\nCPT: 4\r\n"
                                          "0.5 1.5 0.01 2.0 0.1 Sand\r\n1.5 3.5 0.02 4.0 0.2 Sand\r\n"
                                          "2.5 0.8 0.05 6.0 0.4 Clay\r\n");
    // The depths are out of order on purpose of no assertion, since the query sorts them; the
    // -99999 reading is what MISSING_VALUE -1 turns into -1.
    ov_test::write_file(site / "log.txt", "DEPTH T G\r\n3 12.5 40 \r\n1 10.5 30 \r\n2 -99999 35 \r\n");
  }

  // Overwrites run.ocl on each call, while the project database in the folder stays, so a second
  // run works on what the first one left.
  ov_test::batch_result run(const std::string& script) {
    ov_test::write_file(site / "run.ocl", script);
    return ov_test::Run_Program_Script(site / "run.ocl", 120000);
  }

  // Opens a connection of its own for each call and joins the fields with "|", as in
  // "Sand|0|2|-2". A query without rows gives an empty vector.
  std::vector<std::string> rows(const std::string& sql) const {
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + (site / "Cpt.sqlite").string());
    TDbQuery query(db);
    query.SetSQL(sql);
    query.Open();
    std::vector<std::string> result;
    for (; !query.Eof(); query.Next()) {
      std::string row;
      for (int i = 0; i < query.FieldCount(); ++i) row += (i ? "|" : "") + query.Fields(i).AsString();
      result.push_back(row);
    }
    return result;
  }
};

// Both boreholes first get a point of value 99 at depth 9, which only a replacing import removes.
// BOREHOLE_NAME holds until it is defined again, so both Fugro commands write to B and the COLOG
// one to A.
TEST_F(LogImportBatch, cpt_and_colog_files_replace_the_named_boreholes_rows) {
  const std::string project = std::string(ov_test::Metres_Units_Script) + R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('A', 1, 0, 10, 20, 100, 100, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('B', 1, 0, 50, 60, 80, 80, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [PointType] ([PointTypeId], [Name], [SortOrder], [Visible]) VALUES (5, 'Tip', 1, 1)
SQL-END:
SQL:
INSERT INTO [PointType] ([PointTypeId], [Name], [SortOrder], [Visible]) VALUES (6, 'Gamma', 2, 1)
SQL-END:
SQL:
INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value]) SELECT 5, [BhId], 9, 99 FROM [Location]
SQL-END:
EXECUTE: refresh_database
DEFINE: BM_EXCHANGE EXISTING_DATA 2
DEFINE: GENERAL BOREHOLE_NAME B
DEFINE: FUGRO2LITH FILE_NAME cpt.out
DEFINE: FUGRO2LITH STARTING_ROW 3
EXECUTE: fugro_2_lith
DEFINE: FUGRO2PDATA FILE_NAME cpt.out
DEFINE: FUGRO2PDATA STARTING_ROW 3
DEFINE: FUGRO2PDATA INCLUDE_TIP_DATA Yes
DEFINE: FUGRO2PDATA TIP_TRACK 5
DEFINE: FUGRO2PDATA INCLUDE_PIEZO_DATA Yes
DEFINE: FUGRO2PDATA PIEZO_TRACK 6
EXECUTE: fugro_2_pdata
DEFINE: GENERAL BOREHOLE_NAME A
DEFINE: COLOG_IMPORT INPUT_FILE log.txt
DEFINE: COLOG_IMPORT HEADER_LINES 1
DEFINE: COLOG_IMPORT MISSING_VALUE -1
EXECUTE: colog_2_pdata
)";
  const ov_test::batch_result result = run(project);
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // Samples at 0.5, 1.5 and 2.5 become layers: the two Sand samples merge, the first layer starts
  // at 0, the change to Clay falls midway at (1.5 + 2.5) / 2 = 2, and the last layer ends at its
  // sample, 2.5.
  EXPECT_EQ(rows("SELECT T.[Name], L.[Depth1], L.[Depth2], L.[Z2] FROM ([Lithology] L INNER JOIN [LithType] T ON "
                 "L.[LithTypeId] = T.[LithTypeId]) INNER JOIN [Location] B ON L.[BhId] = B.[BhId] WHERE B.[Name] = "
                 "'B' ORDER BY 2"),
            (std::vector<std::string>{"Sand|0|2|-2", "Clay|2|2.5|-2.5"}));
  // Neither borehole may still show the 99 at depth 9. For B, type 5 holds the second field of
  // each CPT line and type 6 the fifth; for A, the two log columns fill types 5 and 6 in turn.
  EXPECT_EQ(rows("SELECT B.[Name], P.[PointTypeId], P.[Depth], P.[Value], P.[X], P.[Z] FROM [Point] P INNER JOIN "
                 "[Location] B ON P.[BhId] = B.[BhId] ORDER BY 1, 2, 3"),
            (std::vector<std::string>{"A|5|1|10.5|0|-1", "A|5|2|-1|0|-2", "A|5|3|12.5|0|-3", "A|6|1|30|0|-1",
                                      "A|6|2|35|0|-2", "A|6|3|40|0|-3", "B|5|0.5|1.5|0|-0.5", "B|5|1.5|3.5|0|-1.5",
                                      "B|5|2.5|0.8|0|-2.5", "B|6|0.5|0.1|0|-0.5", "B|6|1.5|0.2|0|-1.5",
                                      "B|6|2.5|0.4|0|-2.5"}));

  // A line whose number is no number: the command fails, the rows stay.
  ov_test::write_file(site / "cpt.out", "a: 1\r\nb: 2\r\nc: 3\r\n0.5 x 0.01 2.0 0.1 Silt\r\n");
  const ov_test::batch_result bad = run("DEFINE: GENERAL BOREHOLE_NAME B\nDEFINE: FUGRO2LITH FILE_NAME cpt.out\n"
                                        "DEFINE: FUGRO2LITH STARTING_ROW 3\nEXECUTE: fugro_2_lith\n");
  ASSERT_TRUE(bad.finished);
  EXPECT_NE(bad.exit_code, 0);
  // The two layers are the Sand and Clay of the first run; a cleared or extended table would
  // change the count.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Lithology]"), (std::vector<std::string>{"2"}));
}

}  // namespace
