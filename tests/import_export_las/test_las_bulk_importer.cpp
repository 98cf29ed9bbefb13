#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "borehole_manager/borehole_operations.h"
#include "borehole_manager/manager_fixture.h"
#include "database/dm.h"
#include "import_export/las/las_bulk_importer.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

std::string Las(const std::string& well_items, const std::string& curves, const std::string& rows) {
  return "~V\nVERS. 2.0 : v\n~W\nSTRT.M 0 : s\nSTOP.M 10 : s\nSTEP.M 5 : s\nNULL. -999.25 : n\n" + well_items +
         "~C\nDEPT.M : d\n" + curves + "~A\n" + rows;
}

class LasBulkTest : public ManagerProjectTest {
 protected:
  TempFolder folder;

  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    Ensure_Well_Identifier_Fields(db);
  }
  void Write(const std::string& name, const std::string& text) { write_file(folder / name, text); }
  TLasBulkOptions Options() {
    TLasBulkOptions o;
    o.Folder = folder.path().string();
    return o;
  }
  std::vector<std::string> Points_Of(const std::string& type) {
    return Rows("SELECT L.[Name], P.[Depth], P.[Value] FROM ([Point] P INNER JOIN [PointType] T ON P.[PointTypeId] = "
                "T.[PointTypeId]) INNER JOIN [Location] L ON L.[BhId] = P.[BhId] WHERE T.[Name] = :t "
                "ORDER BY L.[Name], P.[Depth]",
                {{"t", TDbValue::Text(type)}});
  }
};

// A folder of files matched by name: a file without a borehole and one
// without a requested curve are reported; the survey is written for the
// file that has both of its curves only; point types are added with the
// units and descriptions the scan found.
TEST_P(LasBulkTest, ImportsFolderAndReportsFailures) {
  Write("1_b1.las", Las("WELL. B-1 : w\n", "GR.GAPI : gamma\nAZI.DEG : az\nINC.DEG : inc\n",
                        "0 10 0 -90\n5 -999.25 0 -90\n10 12 -999.25 -90\n"));
  Write("2_new.LAS", Las("WELL. NEW-1 : w\nAPI. 42-001 : api\n", "GR.GAPI : gamma\nAZI.DEG : az\n",
                         "0 20 45\n10 22 45\n"));
  Write("3_other.las", Las("WELL. A-2 : w\n", "SP.MV : sp\n", "0 1\n"));
  Write("readme.txt", "not a LAS file");

  std::vector<TLasCurveEntry> curves{{"INC", false, "", ""}};
  const std::vector<TLasScanRow> scan = Scan_Las_Files(db, folder.path().string(), 0, true, curves);
  ASSERT_EQ(scan.size(), 3u);
  EXPECT_EQ(scan[0].BoreholeId, sample.B1);
  EXPECT_EQ(scan[0].Curves, "GR, AZI, INC");
  EXPECT_EQ(scan[1].Api, "42-001");
  EXPECT_EQ(scan[1].BoreholeId, -1);
  std::vector<std::string> names;
  for (const TLasCurveEntry& c : curves) names.push_back(c.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"AZI", "GR", "INC", "SP"}));
  curves.erase(curves.begin() + 3);  // SP not wanted

  TLasBulkOptions o = Options();
  o.AddCurves = true;
  o.ImportOrientation = true;
  o.Bearing = "azi";
  o.Inclination = "INC";
  const TLasBulkResult result = Import_Las_Files(db, o, curves);
  EXPECT_EQ(result.Files, 3);
  EXPECT_EQ(result.Imported, 1);
  EXPECT_EQ(result.Problems, (std::vector<std::string>{"Name: \"NEW-1\" [2_new.LAS] borehole not found.",
                                                       "Name: \"A-2\" [3_other.las] no requested curve(s) found."}));
  EXPECT_EQ(Points_Of("GR"), (std::vector<std::string>{"B-1|0|10", "B-1|10|12"}));
  EXPECT_EQ(Rows("SELECT [Units], [Description] FROM [PointType] WHERE [Name] = 'GR'"),
            (std::vector<std::string>{"GAPI|gamma"}));
  // The survey curves are no point types.
  EXPECT_EQ(Rows("SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation] WHERE [BhId] = :b ORDER BY [Depth]",
                 {{"b", TDbValue::Integer(sample.B1)}}),
            (std::vector<std::string>{"0|0|-90", "5|0|-90"}));
  EXPECT_TRUE(Rows("SELECT [PointTypeId] FROM [PointType] WHERE [Name] = 'AZI'").empty());
}

// Linking on the API number takes APIN over API and adds missing
// boreholes, but not for a file without an API number; with only the
// azimuth curve listed no survey is written and it is imported as a
// plain curve.
TEST_P(LasBulkTest, LinksOnApiNumberAddsBoreholesAndPlainAzimuth) {
  db.Execute("UPDATE [Location] SET [API] = '77' WHERE [Name] = 'C-3'");
  Write("c3.las", Las("WELL. SOMETHING : w\nAPI. 11 : api\nAPIN. 77 : apin\n", "AZI.DEG : az\n", "0 30\n10 31\n"));
  Write("new.las", Las("WELL. NEW-2 : w\nAPI. 99 : api\nUWI. U7 : uwi\n", "AZI.DEG : az\n", "0 40\n"));
  Write("noapi.las", Las("WELL. NEW-3 : w\n", "AZI.DEG : az\n", "0 50\n"));
  TLasBulkOptions o = Options();
  o.NameMap = 1;
  o.AddWells = true;
  o.AddCurves = true;
  o.ImportOrientation = true;
  o.Bearing = "AZI";
  const TLasBulkResult result = Import_Las_Files(db, o, {{"AZI", false, "", ""}});
  EXPECT_EQ(result.Problems, (std::vector<std::string>{"API: \"NEW-3\" [noapi.las] borehole not found."}));
  EXPECT_EQ(Points_Of("AZI"), (std::vector<std::string>{"C-3|0|30", "C-3|10|31", "NEW-2|0|40"}));
  EXPECT_EQ(Rows("SELECT [API], [UWI], [Easting] FROM [Location] WHERE [Name] = 'NEW-2'"),
            (std::vector<std::string>{"99|U7|0"}));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Orientation] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.C3)}}),
            (std::vector<std::string>{"1"}));
}

// A file whose data cannot be read whole is listed with its first problem
// and adds nothing, not even its borehole; the other files are imported.
TEST_P(LasBulkTest, FileThatCannotBeReadAddsNothing) {
  Write("good.las", Las("WELL. NEW-4 : w\n", "GR.GAPI : g\n", "0 10\n5 11\n10 12\n"));
  Write("short.las", Las("WELL. NEW-5 : w\n", "GR.GAPI : g\nSP.MV : s\n", "0 10 1\n5 11\n"));
  TLasBulkOptions o = Options();
  o.AddWells = true;
  o.AddCurves = true;
  const TLasBulkResult result = Import_Las_Files(db, o, {{"GR", false, "", ""}});
  EXPECT_EQ(result.Problems, (std::vector<std::string>{"Name: \"NEW-5\" [short.las] could not be read (1 problem, the "
                                                       "first: line 15, column 5 (SP): is missing: the row ends after 2 "
                                                       "of the 3 curves' values)."}));
  EXPECT_EQ(Points_Of("GR"), (std::vector<std::string>{"NEW-4|0|10", "NEW-4|5|11", "NEW-4|10|12"}));
  EXPECT_TRUE(Rows("SELECT [BhId] FROM [Location] WHERE [Name] = 'NEW-5'").empty());
}

OV_DB_PROVIDERS(LasBulkTest);

}  // namespace
}  // namespace ov_test
