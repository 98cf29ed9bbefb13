// Vendor well-data files imported into the sample project as a script runs
// them (the wizard's set-up without its window): every format's fixture is
// written from the vendor's record layout, imported, and its wells read
// back by value; malformed files are refused with their reasons in the
// import log.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_environment.h"
#include "database/dm.h"
#include "import_export/vendor/other_programs.h"
#include "import_export/vendor/vendor_imports.h"
#include "import_export_vendor/vendor_files.h"
#include "import_export_vendor/vendor_fixture.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

class VendorImport : public VendorProjectTest {
 protected:
  void SetUp() override {
    VendorProjectTest::SetUp();
    if (IsSkipped()) return;
    // UTM zone 14 on WGS 84 (the reference positions below are GDAL's);
    // depths in feet.
    dm->SetCoordType(XY_UTM_Meters);
    dm->SetUTMZone(14);
    dm->SetUTMDatum(22);
    dm->SetZUnits(Linear_Feet);
    DNA->Set_Batch_Mode(true);
  }
  void TearDown() override {
    Set_Loc_Field_Map_Window(nullptr);
    if (DNA) DNA->Set_Batch_Mode(false);
    VendorProjectTest::TearDown();
  }

  std::string File(const std::string& name, const std::string& text) {
    const std::filesystem::path path = project / name;
    write_file(path, text);
    return path.string();
  }
  std::string Log() const {
    const std::filesystem::path log = project / "ImportError.log";
    return std::filesystem::exists(log) ? read_file(log) : std::string();
  }
  std::vector<std::string> Strat(const std::string& name) {
    return Rows("SELECT t.[Name], s.[Depth1], s.[Depth2] FROM ([Stratigraphy] s INNER JOIN [Location] L ON "
                "s.[BhId] = L.[BhId]) INNER JOIN [StratType] t ON s.[StratTypeId] = t.[StratTypeId] WHERE "
                "L.[Name] = :n ORDER BY s.[Depth1]",
                {{"n", TDbValue::Text(name)}});
  }
  std::string Comment(const std::string& name) {
    const std::vector<std::string> rows = Rows("SELECT [Comments] FROM [Location] WHERE [Name] = :n",
                                               {{"n", TDbValue::Text(name)}});
    return rows.empty() ? std::string() : rows.front();
  }
  // The well's position against GDAL's transformation of its longitude and
  // latitude (EPSG:4326 to EPSG:32614), and the longitude and latitude kept.
  void Expect_Position(const std::string& name, double lon, double lat, double easting, double northing) {
    const std::vector<std::string> rows = Rows("SELECT [Easting], [Northing], [dd_lon], [dd_lat] FROM [Location] "
                                               "WHERE [Name] = :n",
                                               {{"n", TDbValue::Text(name)}});
    ASSERT_EQ(rows.size(), 1u) << name;
    double e = 0, n = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(rows[0].c_str(), "%lf|%lf|%lf|%lf", &e, &n, &x, &y), 4) << rows[0];
    EXPECT_NEAR(e, easting, 0.05) << name;
    EXPECT_NEAR(n, northing, 0.05) << name;
    EXPECT_DOUBLE_EQ(x, lon) << name;
    EXPECT_DOUBLE_EQ(y, lat) << name;
  }
  std::vector<std::string> Names() { return Rows("SELECT [Name] FROM [Location] WHERE [BhId] > 3 ORDER BY [Name]"); }
};

TEST_P(VendorImport, an_ihs_fixed_file_brings_its_wells_with_tops_casing_and_survey) {
  TVendorImportSettings settings;
  settings.FileName = File("wells.97f", Lines({Ihs_Header("Fixed", 3), Ihs_Label(true, "42001000010000"),
                                               Ihs_A("42001000010000", "31.5", "-102.25", "OIL", "2500", "8000",
                                                     "20210315"),
                                               Ihs_C("ACME OIL", "SMITH", "2"), "", Ihs_Top("CHASE", "250"),
                                               Ihs_Top("ADMIRE", "100"), Ihs_Top("COUNCIL", "400"),
                                               Ihs_Casing("8 5/8", "1200"), Ihs_Survey("0", "0", "0"),
                                               Ihs_Survey("1000", "3", "45"), "Q9 an unknown record",
                                               Ihs_Label(false, "42001000010000"), Ihs_Label(true, "42001000020000"),
                                               Ihs_A("42001000020000", "31.75", "-102.5", "Gas", "2600", "9000",
                                                     "20230228"),
                                               Ihs_C("BETA GAS", "JONES", "7"), Ihs_Label(false, "42001000020000"),
                                               Ihs_Label(true, "42001000030000"),
                                               Ihs_A("42001000030000", "32", "-103", "DRY", "2700", "7000", ""),
                                               Ihs_Label(false, "42001000030000")}));
  settings.CleanStrat = true;
  settings.SetSymbol = true;
  settings.WellName = "Lease Name;Well Number";
  settings.Delimiter = '-';
  ASSERT_TRUE(ImportIHS(settings)) << Log();
  EXPECT_TRUE(settings.Confirmed);
  // The third well has no operator record: it keeps the name the file gives it.
  EXPECT_EQ(Names(), (std::vector<std::string>{"42001000030000", "JONES-7", "SMITH-2"}));
  EXPECT_EQ(Rows("SELECT [API], [Elevation], [CollarElevation], [TotalDepth], [WellStatus], [SymbolTypeId] FROM "
                 "[Location] WHERE [Name] <> '42001000030000' AND [BhId] > 3 ORDER BY [Name]"),
            (std::vector<std::string>{"42001000020000|2600|2600|9000|Gas|21", "42001000010000|2500|2500|8000|OIL|20"}));
  Expect_Position("SMITH-2", -102.25, 31.5, 191290.253, 3489594.427);
  Expect_Position("JONES-7", -102.5, 31.75, 168419.749, 3518058.978);
  EXPECT_EQ(Strat("SMITH-2"),
            (std::vector<std::string>{"ADMIRE|100|250", "CHASE|250|400", "COUNCIL|400|"}));
  // An 8 5/8 casing is 17.25 across; its inner diameter comes from the
  // wizard's wall thickness and its top is the collar.
  EXPECT_EQ(Rows("SELECT w.[Depth1], w.[Depth2], w.[Diameter1], w.[Diameter2], t.[Name] FROM [WellConstruction] w "
                 "INNER JOIN [WellConstructionType] t ON w.[WellConstTypeId] = t.[WellConstTypeId] WHERE w.[BhId] > 3"),
            (std::vector<std::string>{"0|1200|16.25|17.25|Casing"}));
  EXPECT_EQ(Rows("SELECT o.[Depth], o.[Azimuth], o.[Inclination] FROM [Orientation] o INNER JOIN [Location] L ON "
                 "o.[BhId] = L.[BhId] WHERE L.[Name] = 'SMITH-2' ORDER BY o.[Depth]"),
            (std::vector<std::string>{"0|0|-90", "1000|45|-87"}));
  const std::string comment = Comment("SMITH-2");
  for (const char* line : {"Formation at Total Depth .... WOLFCAMP", "Elevation Reference ......... Kelley Bushing (KB)",
                           "Operator Name ............... ACME OIL", "Lease Name .................. SMITH"})
    EXPECT_NE(comment.find(line), std::string::npos) << line << " in\n" << comment;
}

TEST_P(VendorImport, an_ihs_comma_file_with_quoted_values) {
  TVendorImportSettings settings;
  settings.FileName = File("wells.97c", Lines({Ihs_Header("comma", 1), "START LABEL,4200100005",
                                               "A,4200100005,31.5,-102.25,\"WOLF, CAMP\",SPRA,D,D,OIL,2500,KB,8000,,G",
                                               "ET,CHASE,250", "EB,CHASE,300", "END LABEL,4200100005"}));
  ASSERT_TRUE(ImportIHS(settings)) << Log();
  // Named by the API number, the wizard's default.
  EXPECT_EQ(Names(), (std::vector<std::string>{"4200100005"}));
  std::vector<std::string> strat = Strat("4200100005");
  std::sort(strat.begin(), strat.end());
  EXPECT_EQ(strat, (std::vector<std::string>{"CHASE|250|", "CHASE||300"}));
  EXPECT_NE(Comment("4200100005").find("WOLF, CAMP"), std::string::npos);
}

// A file the reader cannot read whole imports nothing, whatever it holds
// before the fault; the refusal names the line, column and value.
TEST_P(VendorImport, ihs_files_that_cannot_be_read_whole_import_nothing) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  };
  const std::string a = Ihs_A("1", "31.5", "-102.25", "OIL", "1", "1", "");
  const std::vector<std::string> well = {Ihs_Label(true, "W0"), Ihs_A("9", "31.5", "-102.25", "OIL", "1", "1", ""),
                                         Ihs_Label(false, "W0")};
  const auto after_well = [&well](std::vector<std::string> header, std::vector<std::string> rest) {
    header.insert(header.end(), well.begin(), well.end());
    header.insert(header.end(), rest.begin(), rest.end());
    return header;
  };
  const Case cases[] = {
      {{Ihs_Header("Fixed", 1, "297", "1.2")}, "line 1, column 53 (header): '1.2' is no file version this import reads (1.1)"},
      {{Ihs_Header("Fixed", 1, "0297")}, "line 1, column 41 (header): '0297' is no file format this import reads (297)"},
      {{Ihs_Header("Tab", 1)}, "line 1, column 57 (header): 'Tab' is no file type of the format (Comma or Fixed)"},
      {after_well({Ihs_Header("Fixed", 2)}, {a}), "line 5, column 1: 'A1 "},
      {after_well({Ihs_Header("Fixed", 2)}, {Ihs_Label(true, "W1"), a}),
       "line 5: begins the well W1, which the file cuts short: its END LABEL is missing"},
      {after_well({Ihs_Header("Fixed", 2)}, {Ihs_Label(true, "UW1"), a, Ihs_Label(false, "uw1")}),
       "line 7, column 31 (UWI): 'uw1' closes the well UW1 begun on line 5"},
      {after_well({Ihs_Header("Fixed", 2)}, {" A starts with a blank"}), "line 5, column 1: is no record: it begins with a blank"},
      // The header's count and the wells the file holds must agree.
      {after_well({Ihs_Header("Fixed", 2)}, {}), "the header line announces 2 wells, but the file ends after 1: it was cut short"},
      {after_well({Ihs_Header("Fixed", 0)}, {}), "line 2, column 1: begins more than the 0 wells the header line announces"},
      {after_well({Ihs_Header("Fixed", 2)}, {Ihs_Label(true, "W2"), Ihs_A("2", "31.5", "-102.25", "OIL", "25x0", "1", "20230231"),
                                             Ihs_Label(false, "W2")}),
       "bad.97f, line 6, column 59 (Elevation): \"25x0\" is not a number"},
      {after_well({Ihs_Header("Fixed", 2)}, {Ihs_Label(true, "W2"), Ihs_A("2", "31.5", "-102.25", "OIL", "1", "1", "20230231"),
                                             Ihs_Label(false, "W2")}),
       "bad.97f, line 6: column 71 (Completion Date): \"20230231\" is not a date (yyyymmdd)"},
      {{Ihs_Header("Comma", 1), "START LABEL,W2", "A,2,31.5,\"-102.25", "END LABEL,W2"},
       "line 3, column 10 (Longitude): '\"-102.25' opens a quote that the line does not close"},
      {{Ihs_Header("Comma", 1), "START LABEL,W2", "ET,CHASE,250,S,Y,x,y", "END LABEL,W2"},
       "line 3, column 18 (Formation Tops): 'x,y' is more than the record's fields"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(project / "ImportError.log");
    TVendorImportSettings settings;
    settings.FileName = File("bad.97f", Lines(c.lines));
    EXPECT_FALSE(ImportIHS(settings)) << c.message;
    EXPECT_NE(Log().find(c.message), std::string::npos) << c.message << "\n" << Log();
    EXPECT_TRUE(Names().empty()) << c.message;
  }
}

TEST_P(VendorImport, a_gdsii_file_with_a_deleted_well_and_footage_calls) {
  const auto header = [](const std::string& seq, const std::string& name, const std::string& number,
                         const std::string& lat, const std::string& lon, const std::string& locator,
                         const std::string& legal) {
    return std::vector<std::string>{
        Fixed({{1, "HDR1"}, {5, Right(seq, 5)}, {10, "G0000001"}, {18, "3500100001"}, {32, "OK"}, {34, "GRADY"},
               {46, name}, {66, number}}),
        Fixed({{1, "HDR2"}, {5, "ACME OIL"}, {40, "WILDCAT"}}),
        Fixed({{1, "HDR3"}, {5, "1200"}, {9, "KB"}, {11, " 5000"}, {16, "200101"}, {22, "OIL"}, {30, lat},
               {38, lon}}),
        Fixed({{1, "LOC1"}, {5, locator}, {25, "  10"}, {29, legal}})};
  };
  std::vector<std::string> lines = header("0", "SMITH", "1", "3550000", "009725000", "C 12N       5W", "1980 FNL 660 FEL");
  lines.push_back(Fixed({{1, "TOP1"}, {5, "CHSE  250  -1000"}, {20, "ADMR99999  -2000"}}));
  lines.push_back(Fixed({{1, "DEL1"}, {5, "gone"}}));
  lines.push_back(Fixed({{1, "DEL2"}}));
  lines.push_back(Fixed({{1, "DEL3"}}));
  for (const std::string& line : header("1", "JONES", "2", "35.75", "97.5", "C 11N       4W", "NE SW FSL"))
    lines.push_back(line);
  TVendorImportSettings settings;
  settings.FileName = File("wells.dat", Lines(lines));
  settings.SetSymbol = true;
  settings.WellName = "Well Name";
  ASSERT_TRUE(ImportGDS(settings)) << Log();
  EXPECT_EQ(Names(), (std::vector<std::string>{"JONES 2", "SMITH 1"}));
  EXPECT_EQ(Rows("SELECT [SymbolTypeId], [pls_meridian], [pls_township], [pls_range], [pls_section], "
                 "[pls_y_offset], [pls_fsl], [pls_x_offset], [pls_fwl], [pls_offset_based] FROM [Location] WHERE "
                 "[Name] = 'SMITH 1'"),
            (std::vector<std::string>{"20|11|12|-5|10|1980|False|660|False|True"}));
  Expect_Position("SMITH 1", -97.25, 35.5, 658721.029, 3929901.296);
  // A description with quarter calls and footages is reported and not offset-based.
  EXPECT_EQ(Rows("SELECT [pls_offset_based] FROM [Location] WHERE [Name] = 'JONES 2'"),
            (std::vector<std::string>{"False"}));
  Expect_Position("JONES 2", -97.5, 35.75, 635621.796, 3957257.726);
  EXPECT_NE(Log().find("Header Information contains both quarter calls and footages"), std::string::npos);
  // The 99999 depth is the vendor's blank: that top is not written; the
  // deleted group does not count in the sequence.
  EXPECT_EQ(Strat("SMITH 1"), (std::vector<std::string>{"CHSE|250|"}));
  EXPECT_TRUE(Strat("JONES 2").empty());
  EXPECT_EQ(Log().find("Missing sequence number"), std::string::npos) << Log();
}

// A meridian that names none ("nan", "1e309", another state's letter)
// would place the well on meridian -1: its well is refused with the text,
// in the flat file and in the GDSII locator alike, and nothing is stored.
TEST_P(VendorImport, a_gds_meridian_that_names_none_refuses_its_well) {
  const auto flat = [](const std::string& meridian) {
    return "0,3503512345,ACME,SMITH 1,1200,KB,5000,20200101,OIL,N,3550000,9725000,12,N,5,W,10," + meridian +
           ",OK,GRADY,,1980 FNL 660 FEL,WILDCAT,G1,WOLF,CHSE,250,ADMR,400";
  };
  const auto gdsii = [](const std::string& locator) {
    return std::vector<std::string>{
        Fixed({{1, "HDR1"}, {5, "    0"}, {10, "G0000001"}, {18, "3500100001"}, {32, "OK"}, {34, "GRADY"},
               {46, "SMITH"}, {66, "1"}}),
        Fixed({{1, "HDR2"}, {5, "ACME OIL"}, {40, "WILDCAT"}}),
        Fixed({{1, "HDR3"}, {5, "1200"}, {9, "KB"}, {11, " 5000"}, {16, "200101"}, {22, "OIL"}, {30, "3550000"},
               {38, "009725000"}}),
        Fixed({{1, "LOC1"}, {5, locator}, {25, "  10"}, {29, "1980 FNL 660 FEL"}})};
  };
  for (const char* meridian : {"nan", "1e309", "K"}) {
    TVendorImportSettings settings;
    settings.FileName = File("land.csv", Lines({flat(meridian)}));
    EXPECT_FALSE(ImportGDSCsv(settings, false)) << meridian;
    EXPECT_TRUE(Names().empty()) << meridian;
    EXPECT_NE(Log().find(std::string("Meridian \"") + meridian + "\" is no principal meridian"), std::string::npos)
        << Log();
  }
  for (const char* locator : {"na 12N       5W", "1e309N      5W"}) {
    TVendorImportSettings settings;
    settings.FileName = File("wells.dat", Lines(gdsii(locator)));
    EXPECT_FALSE(ImportGDS(settings)) << locator;
    EXPECT_TRUE(Names().empty()) << locator;
    EXPECT_NE(Log().find("Meridian \"" + std::string(locator).substr(0, 2) + "\" is no principal meridian"),
              std::string::npos)
        << Log();
  }
}

TEST_P(VendorImport, gds_flat_files_of_land_grid_and_texas_wells) {
  TVendorImportSettings settings;
  settings.FileName =
      File("land.csv", Lines({"0,3503512345,ACME,SMITH 1,1200,KB,5000,20200101,OIL,N,3550000,9725000,12,N,5,W,10,C,"
                              "OK,GRADY,,1980 FNL 660 FEL,WILDCAT,G1,WOLF,CHSE,250,ADMR,400"}));
  settings.SetSymbol = true;
  ASSERT_TRUE(ImportGDSCsv(settings, false)) << Log();
  EXPECT_EQ(Rows("SELECT [pls_meridian], [pls_township], [pls_range], [pls_y_offset], [pls_offset_based] FROM "
                 "[Location] WHERE [Name] = 'SMITH 1'"),
            (std::vector<std::string>{"11|12|-5|1980|True"}));
  Expect_Position("SMITH 1", -97.25, 35.5, 658721.029, 3929901.296);
  EXPECT_EQ(Strat("SMITH 1"), (std::vector<std::string>{"CHSE|250|", "ADMR|400|"}));

  settings.FileName = File("texas.csv", Lines({"0,4200100002,ACME,JONES 2,1000,GL,4000,20200101,GAS,N,31.5,102.25,"
                                               "SURVEY A,BLK 7,12,TX,MIDLAND,NE/4,,PERMIAN,G2,CHSE,300"}));
  ASSERT_TRUE(ImportGDSCsv(settings, true)) << Log();
  EXPECT_EQ(Rows("SELECT [pls_description] FROM [Location] WHERE [Name] = 'JONES 2'"),
            (std::vector<std::string>{"NE/4"}));
  Expect_Position("JONES 2", -102.25, 31.5, 191290.253, 3489594.427);
  EXPECT_NE(Comment("JONES 2").find("Survey ...................... SURVEY A"), std::string::npos);

  // A longitude written with its sign is west already: it stays west, and
  // the log says how it was read. Without symbols from the well status, the
  // status (mapped onto the symbol column) goes to the comment: the well is
  // imported rather than refused by the numeric column.
  settings.SetSymbol = false;
  settings.FileName = File("signed.csv", Lines({"0,4200100003,ACME,BROWN 3,1000,GL,4000,20200101,GAS,N,31.5,-102.25,"
                                                "SURVEY A,BLK 7,12,TX,MIDLAND,NE/4,,PERMIAN,G2"}));
  ASSERT_TRUE(ImportGDSCsv(settings, true)) << Log();
  Expect_Position("BROWN 3", -102.25, 31.5, 191290.253, 3489594.427);
  EXPECT_NE(Comment("BROWN 3").find("Well Status ................."), std::string::npos) << Comment("BROWN 3");
  EXPECT_NE(Comment("BROWN 3").find("(GAS)"), std::string::npos) << Comment("BROWN 3");
  EXPECT_NE(Log().find("line 1: the longitude '-102.25' is written with a sign"), std::string::npos) << Log();
}

TEST_P(VendorImport, gds_files_that_cannot_be_read_whole_import_nothing) {
  const std::string place = ",12,N,5,W,10,C,OK,GRADY,,1980 FNL 660 FEL,WILDCAT,G1,WOLF";
  const std::string well = "0,1,ACME,SMITH 1,1200,KB,5000,20200101,OIL,N,35.5,97.25" + place;
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  };
  const Case cases[] = {
      // One line whose quote is never closed: read to its end once, refused.
      {{"0,1,\"ACME,SMITH 1,1200"}, "line 1, column 5 (Operator): '\"ACME,SMITH 1,1200' opens a quote that the line does not close"},
      {{well, "2,2,ACME,JONES 2,1200,KB,5000,20200101,OIL,N,35.5,97.25" + place},
       "line 2, column 1 (Sequence Number): '2' is not the well's place in the file (1): a record was lost"},
      {{well, "1,2,ACME,JONES 2,12O0,KB,5000,20200101,OIL,N,35.5,97.25" + place},
       "bad.csv, line 2, column 18 (Elevation): \"12O0\" is not a number"},
      // The header's 25 values, then a formation without its depth, or
      // the line ends before it.
      {{well + ",CHSE,"}, "(Formation Depth): is missing: the formation CHSE has no depth"},
      {{well + ",CHSE"}, "(Formation Depth): is missing: the row has 26 fields where a well's line has 25 and two for "
                         "each formation top"},
      // A line cut inside the header, and a last line without its end.
      {{"0,1,ACME,SMITH 1,1200,KB"}, "line 1, column 25 (well's header): is missing: the line ends after 6 of the 25"},
      {{}, "is the file's last line, and it has no line end: the file is cut short"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(project / "ImportError.log");
    TVendorImportSettings settings;
    // No lines: the well's line without its line end.
    settings.FileName = File("bad.csv", c.lines.empty() ? well : Lines(c.lines));
    EXPECT_FALSE(ImportGDSCsv(settings, false)) << c.message;
    EXPECT_NE(Log().find(c.message), std::string::npos) << c.message << "\n" << Log();
    EXPECT_TRUE(Names().empty()) << c.message;
  }
  // A GDSII header group cut short, and one whose value its field cannot
  // take, named at its own line and column of the four.
  const std::vector<std::string> header = {Fixed({{1, "HDR1"}, {5, "    0"}, {46, "SMITH"}}), Fixed({{1, "HDR2"}}),
                                           Fixed({{1, "HDR3"}, {5, "12x0"}}), Fixed({{1, "LOC1"}})};
  const Case gdsii[] = {
      {{header[0], header[1]}, "line 1, column 1: begins a group that the file cuts short: its HDR3 line is missing"},
      {{header[0], header[2]}, "line 2, column 1: 'HDR3' stands where the group of line 1 needs its HDR2 line"},
      {header, "line 3, column 5 (Elevation): '12x0' is not a number"},
  };
  for (const Case& c : gdsii) {
    std::filesystem::remove(project / "ImportError.log");
    TVendorImportSettings settings;
    settings.FileName = File("bad.dat", Lines(c.lines));
    EXPECT_FALSE(ImportGDS(settings)) << c.message;
    EXPECT_NE(Log().find(c.message), std::string::npos) << c.message << "\n" << Log();
    EXPECT_TRUE(Names().empty()) << c.message;
  }
}

// Wells the import cannot place (no longitude and latitude) are rows it
// cannot read: the file is refused with each of them by line, or, with
// bad rows skipped, the others are imported in one transaction.
TEST_P(VendorImport, wells_without_a_position_are_bad_rows) {
  const std::string place = ",12,N,5,W,10,C,OK,GRADY,,1980 FNL 660 FEL,WILDCAT,G1,WOLF";
  TVendorImportSettings settings;
  settings.FileName = File("half.csv", Lines({"0,1,ACME,SMITH 1,1200,KB,5000,20200101,OIL,N,35.5,97.25" + place,
                                              "1,2,ACME,JONES 2,1200,KB,5000,20200101,OIL,N,," + place}));
  EXPECT_FALSE(ImportGDSCsv(settings, false));
  EXPECT_TRUE(Names().empty());
  EXPECT_NE(Log().find("half.csv, line 2: the well JONES 2 has no longitude and latitude"), std::string::npos)
      << Log();

  settings.SkipBadRows = true;
  EXPECT_TRUE(ImportGDSCsv(settings, false)) << Log();
  EXPECT_EQ(Names(), (std::vector<std::string>{"SMITH 1"}));
  EXPECT_NE(Log().find("1 row of half.csv could not be read and was skipped"), std::string::npos) << Log();
}

TEST_P(VendorImport, kansas_wells_with_their_tops_from_a_second_file) {
  TVendorImportSettings settings;
  settings.FileName = File(
      "wells.txt",
      Lines({"KID,API_NUMBER,API_NUM_NODASH,LEASE,WELL,FIELD,LATITUDE,LONGITUDE,TOWNSHIP,TWN_DIR,RANGE,RANGE_DIR,"
             "SECTION,SPOT,FEET_NORTH,FEET_EAST,ELEVATION,ELEV_REF,DEPTH,STATUS",
             "1001,15-001-00001,1500100001,SMITH,1,WILDCAT,38.5,-98.25,12,S,5,W,10,NE,-330,990,1800,KB,3500,OIL",
             "1002,15-001-00002,1500100002,JONES,2,WILDCAT,38.75,-98.5,13,S,6,W,11,SW,,,1850,GL,3600,GAS",
             "1003,15-001-00003,1500100003,BROWN,3,WILDCAT,38.8,-98.6,13,S,6,W,11,SW,,,1850,GL,3600,DRY"}));
  const std::string tops_names = "\"KID\",\"API\",\"FORMATION\",\"TOP\",\"BASE\"";
  settings.StratFile = File("tops.txt", Lines({tops_names, "1001,x,Lansing,3000,3100", "1001,x,Arbuckle,3400,",
                                               "1002,x,Lansing,3060,", "1003,x,Lansing,3050,"}));
  settings.WellName = "Lease Name;Well Number";
  settings.Delimiter = '-';
  ASSERT_TRUE(ImportKGS(settings)) << Log();
  EXPECT_EQ(Names(), (std::vector<std::string>{"BROWN-3", "JONES-2", "SMITH-1"}));
  EXPECT_EQ(Rows("SELECT [Name], [API], [pls_meridian], [pls_township], [pls_range], [pls_y_offset], [pls_fsl], "
                 "[pls_x_offset], [pls_fwl], [pls_offset_based], [Elevation], [TotalDepth] FROM [Location] WHERE "
                 "[BhId] > 3 ORDER BY [API]"),
            (std::vector<std::string>{"SMITH-1|15-001-00001|6|-12|-5|330|False|990|True|True|1800|3500",
                                      "JONES-2|15-001-00002|6|-13|-6||False||False|False|1850|3600",
                                      "BROWN-3|15-001-00003|6|-13|-6||False||False|False|1850|3600"}));
  Expect_Position("SMITH-1", -98.25, 38.5, 565398.830, 4261559.893);
  Expect_Position("BROWN-3", -98.6, 38.8, 534734.061, 4294658.723);
  EXPECT_EQ(Strat("SMITH-1"), (std::vector<std::string>{"Lansing|3000|3100", "Arbuckle|3400|"}));
  EXPECT_EQ(Strat("JONES-2"), (std::vector<std::string>{"Lansing|3060|"}));
  EXPECT_EQ(Strat("BROWN-3"), (std::vector<std::string>{"Lansing|3050|"}));

  // Tops that no well takes (out of the wells' order), a tops list that
  // does not exist and a value that is no number: nothing is imported.
  const std::string wells = settings.FileName;
  struct Case {
    std::string tops;
    const char* message;
  };
  const Case cases[] = {
      {File("order.txt", Lines({tops_names, "1001,x,Lansing,3000,3100", "1003,x,Lansing,3050,", "1002,x,Lansing,3060,"})),
       "order.txt, line 4, column 1 (KID): '1002' names no well of the well list at its place"},
      {(project / "none.txt").string(), "none.txt: the file does not exist"},
      {File("bad.txt", Lines({tops_names, "1001,x,Lansing,3O00,"})),
       "bad.txt, line 2, column 16 (Top Depth): \"3O00\" is not a number"},
      {File("short.txt", Lines({tops_names, "1001,x,Lansing"})),
       "short.txt, line 2, column 15 (tops list's columns): is missing: the line ends after 3 of the tops list's 5 columns"},
      // A tops list whose header lost the top-depth column (a separator
      // typed into its name) would give every top no depth.
      {File("nodepth.txt", Lines({"KID,API,FORMATION,T;OP,BASE", "1001,x,Lansing,3000,3100"})),
       "nodepth.txt, line 1 (TOP): is not among the tops list's columns"},
      // Cut inside its header: the wells would come without any top.
      {File("cut.txt", "\"KID\",\"API\",\"FO"), "cut.txt, line 1: is the file's last line, and it has no line end"},
  };
  const std::vector<std::string> strat = Rows("SELECT [BhId], [Depth1] FROM [Stratigraphy] ORDER BY 1, 2");
  for (const Case& c : cases) {
    std::filesystem::remove(project / "ImportError.log");
    TVendorImportSettings again = settings;
    again.FileName = wells;
    again.StratFile = c.tops;
    again.ReplaceMode = 2;  // Replace: a run that went ahead would rewrite the wells
    EXPECT_FALSE(ImportKGS(again)) << c.message;
    EXPECT_NE(Log().find(c.message), std::string::npos) << c.message << "\n" << Log();
    EXPECT_EQ(Rows("SELECT [BhId], [Depth1] FROM [Stratigraphy] ORDER BY 1, 2"), strat) << c.message;
  }
}

TEST_P(VendorImport, tobin_wells_and_a_directional_well_surveyed_from_its_bottom_hole) {
  const auto well = [](const std::string& type, const std::string& lease, const std::string& depth,
                       const std::string& easting, const std::string& northing) {
    return Fixed({{1, type}, {2, "42"}, {4, "001"}, {7, "00001"}, {12, "00"}, {15, "ACME OIL"}, {45, lease},
                  {75, "1"}, {81, "WILDCAT"}, {120, "S"}, {146, Right(depth, 5)}, {151, "OIL"}, {154, "2"},
                  {155, "a"}, {166, Right(easting, 10)}, {176, Right(northing, 10)}, {186, "3150000"},
                  {193, "10225000"}, {201, "G"}, {202, " 2500"}});
  };
  std::string directional = well("3", "JONES", "1000", "1000000", "500000");
  directional = Fixed({{1, directional}, {242, Right("1000300", 10)}, {252, Right("500400", 10)}});
  std::string too_far = well("3", "BROWN", "100", "1000000", "500000");
  too_far = Fixed({{1, too_far}, {242, Right("1000300", 10)}, {252, Right("500400", 10)}});
  TVendorImportSettings settings;
  settings.FileName = File("wells.wcs", Lines({well("2", "SMITH", "8000", "1000000", "500000"),
                                               Fixed({{1, "1 a line of another type"}}), directional, too_far}));
  settings.CleanStrat = true;
  settings.WellName = "Lease Name;Well Number";
  // The well whose values contradict each other is a bad row.
  settings.SkipBadRows = true;
  ASSERT_TRUE(ImportTobin(settings)) << Log();
  EXPECT_EQ(Names(), (std::vector<std::string>{"JONES 1", "SMITH 1"}));
  EXPECT_EQ(Rows("SELECT [API], [Elevation], [TotalDepth], [WellStatus] FROM [Location] WHERE [Name] = 'SMITH 1'"),
            (std::vector<std::string>{"00001|2500|8000|OIL"}));
  Expect_Position("SMITH 1", -102.25, 31.5, 191290.253, 3489594.427);
  const std::string comment = Comment("SMITH 1");
  for (const char* line : {"State ....................... Texas", "Side Track .................. Original Well",
                           "Data Source ................. PI (Petroleum Information)",
                           "Meta Data ................... Differential GPS", "Elevation Ref ............... Ground Only"})
    EXPECT_NE(comment.find(line), std::string::npos) << line << " in\n" << comment;
  // 300 ft east and 400 ft north over a depth of 1000: azimuth 36.87,
  // offset 500, so 30 degrees off vertical (stored as -60).
  const std::vector<std::string> station =
      Rows("SELECT o.[Depth], o.[Azimuth], o.[Inclination] FROM [Orientation] o INNER JOIN [Location] L ON "
           "o.[BhId] = L.[BhId] WHERE L.[Name] = 'JONES 1'");
  ASSERT_EQ(station.size(), 1u);
  const std::size_t bar = station[0].find('|'), second = station[0].rfind('|');
  EXPECT_EQ(station[0].substr(0, bar), "0");
  EXPECT_NEAR(std::stod(station[0].substr(bar + 1, second - bar - 1)), 36.87, 0.005);
  EXPECT_NEAR(std::stod(station[0].substr(second + 1)), -60, 1e-9);
  // The well whose bottom hole lies farther than its depth is reported by line and left out.
  EXPECT_NE(Log().find("wells.wcs, line 4: Well BROWN 1:"), std::string::npos) << Log();
}

TEST_P(VendorImport, the_wizard_decides_what_is_imported_and_a_cancel_imports_nothing) {
  static int shown = 0;
  shown = 0;
  Set_Loc_Field_Map_Window([](TfrmLocFieldMap& wizard) {
    ++shown;
    // Untick the well status; send the elevation to the comments; name the
    // borehole after the well name and number.
    for (std::size_t i = 0; i < wizard.Rows.size(); ++i) {
      if (wizard.Rows[i].InputField == "Well Status") wizard.ChooseItem(static_cast<int>(i) + 1, " ");
      if (wizard.Rows[i].InputField == "Elevation") wizard.ChooseItem(static_cast<int>(i) + 1, "Comments");
    }
    wizard.SetNameFields({"Well Name and Number"}, "");
    return shown == 1 ? 1 : 2;
  });
  DNA->Set_Batch_Mode(false);
  TVendorImportSettings settings;
  settings.FileName = File("flat.csv", Lines({"0,1,ACME,SMITH 1,1200,KB,5000,20200101,OIL,N,35.5,97.25,12,N,5,W,10,"
                                              "6,KS,ELLIS,NE,,WILDCAT,G1,WOLF"}));
  ASSERT_TRUE(ImportGDSCsv(settings, false)) << Log();
  EXPECT_EQ(Rows("SELECT [Name], [Elevation], [SymbolTypeId] FROM [Location] WHERE [BhId] > 3"),
            (std::vector<std::string>{"SMITH 1|0|14"}));
  EXPECT_NE(Comment("SMITH 1").find("Elevation ................... 1200"), std::string::npos);
  EXPECT_EQ(settings.WellName, "Well Name and Number");
  EXPECT_TRUE(settings.Confirmed);

  TVendorImportSettings again;
  again.FileName = File("flat2.csv", Lines({"0,1,ACME,JONES 2,1200,KB,5000,20200101,OIL,N,35.5,97.25"}));
  EXPECT_FALSE(ImportGDSCsv(again, false));
  EXPECT_FALSE(again.Confirmed);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(Rows("SELECT [Name] FROM [Location] WHERE [Name] = 'JONES 2'").empty());
}

TEST_P(VendorImport, a_replace_mode_outside_the_options_stops_before_the_wizard) {
  TVendorImportSettings settings;
  settings.FileName = File("flat.csv", Lines({"0,1,ACME,SMITH 1,1200,KB,5000,20200101,OIL,N,35.5,97.25"}));
  settings.ReplaceMode = 4;
  EXPECT_FALSE(ImportGDSCsv(settings, false));
  EXPECT_NE(Log().find("Invalid Replace Mode option."), std::string::npos) << Log();
  EXPECT_TRUE(Names().empty());
}

// A Halvek database made by the statements given, as an SQLite file.
void write_halvek_database(const std::filesystem::path& file, std::initializer_list<const char*> statements) {
  TDbConnection::Create_Database("Provider=SQLite;Data Source=" + file.string());
  TDbConnection halvek;
  halvek.Open("Provider=SQLite;Data Source=" + file.string());
  for (const char* sql : statements) halvek.Execute(sql);
}

TEST_P(VendorImport, a_halvek_assay_database_brings_collars_surveys_and_numeric_assays) {
  const std::filesystem::path source = project / "assays.sqlite";
  {
    TDbConnection::Create_Database("Provider=SQLite;Data Source=" + source.string());
    TDbConnection halvek;
    halvek.Open("Provider=SQLite;Data Source=" + source.string());
    for (const char* sql :
         {"CREATE TABLE Collar (Hole_Id TEXT, Easting REAL, Northing REAL, Elevation REAL, Td REAL)",
          "INSERT INTO Collar VALUES ('DH-1', 1000, 2000, 300, 50)",
          "CREATE TABLE Survey (Hole_Id TEXT, Depth REAL, Azimuth REAL, Inclination REAL)",
          "INSERT INTO Survey VALUES ('DH-1', 0, 90, -60)", "INSERT INTO Survey VALUES ('dh-1', 40, 95, -58)",
          "INSERT INTO Survey VALUES ('DH-2', 0, 0, -90)",
          "CREATE TABLE Assays (Hole_Id TEXT, Sample TEXT, [From] REAL, [To] REAL, Lab TEXT, gold REAL, Cu REAL, "
          "Note TEXT)",
          "INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', 1.5, NULL, 'x')",
          "INSERT INTO Assays VALUES ('DH-1', 'S2', 2, 4, 'A', 2.5, 0.25, 'y')",
          "INSERT INTO Assays VALUES ('DH-3', 'S3', 0, 1, 'A', 3.5, 0.5, 'z')"})
      halvek.Execute(sql);
  }
  ASSERT_TRUE(ImportHalvek(source.string()));
  EXPECT_EQ(Rows("SELECT [Name], [Enabled], [Easting], [Northing], [Elevation], [TotalDepth] FROM [Location] WHERE "
                 "[BhId] > 3 ORDER BY [Name]"),
            (std::vector<std::string>{"DH-1|True|1000|2000|300|50", "DH-2|False|0|0|0|0", "DH-3|False|0|0|0|0"}));
  // The two spellings of DH-1 are one hole.
  EXPECT_EQ(Rows("SELECT L.[Name], o.[Depth], o.[Azimuth], o.[Inclination] FROM [Orientation] o INNER JOIN "
                 "[Location] L ON o.[BhId] = L.[BhId] WHERE L.[BhId] > 3 ORDER BY 1, 2"),
            (std::vector<std::string>{"DH-1|0|90|-60", "DH-1|40|95|-58", "DH-2|0|0|-90"}));
  // gold meets the project's Gold type whatever its case; Cu is new; the
  // text columns and the empty cell are left out.
  EXPECT_EQ(Rows("SELECT L.[Name], t.[Name], i.[Depth1], i.[Depth2], i.[Value] FROM ([Interval] i INNER JOIN "
                 "[Location] L ON i.[BhId] = L.[BhId]) INNER JOIN [IntervalType] t ON i.[IntervalTypeId] = "
                 "t.[IntervalTypeId] WHERE L.[BhId] > 3 ORDER BY 1, 3, 2"),
            (std::vector<std::string>{"DH-1|Gold|0|2|1.5", "DH-1|Cu|2|4|0.25", "DH-1|Gold|2|4|2.5",
                                      "DH-3|Cu|0|1|0.5", "DH-3|Gold|0|1|3.5"}));

  // A database without its Survey table imports nothing at all.
  const std::filesystem::path broken = project / "broken.sqlite";
  {
    TDbConnection::Create_Database("Provider=SQLite;Data Source=" + broken.string());
    TDbConnection halvek;
    halvek.Open("Provider=SQLite;Data Source=" + broken.string());
    halvek.Execute("CREATE TABLE Collar (Hole_Id TEXT, Easting REAL, Northing REAL, Elevation REAL, Td REAL)");
    halvek.Execute("INSERT INTO Collar VALUES ('DH-9', 1, 2, 3, 4)");
  }
  EXPECT_FALSE(ImportHalvek(broken.string()));
  EXPECT_TRUE(Rows("SELECT [Name] FROM [Location] WHERE [Name] = 'DH-9'").empty());
  // Without a database named and no window to ask, nothing happens.
  EXPECT_FALSE(ImportHalvek(""));
}

// A source whose cells the project cannot take imports nothing: each is
// named in ImportError.log by its table, row and column, and no borehole,
// survey or assay of the source is stored.
TEST_P(VendorImport, a_halvek_database_with_a_cell_that_does_not_read_imports_nothing) {
  struct Case {
    const char* name;
    std::vector<const char*> rows;  // replacing the good database's rows of one table
    const char* problem;
  };
  const Case cases[] = {
      {"text", {"INSERT INTO Collar VALUES ('DH-1', '1000,5', 2000, 300, 50)"},
       "line 1, column 2 (Collar.Easting): \"1000,5\" is not a number"},
      {"blank", {"INSERT INTO Collar VALUES ('DH-1', 1000, NULL, 300, 50)"},
       "line 1, column 3 (Collar.Northing): \"\" is empty, and the field needs a value"},
      {"infinite", {"INSERT INTO Collar VALUES ('DH-1', 1000, 2000, 1e999, 50)"},
       "line 1, column 4 (Collar.Elevation): \"inf\" is not a number"},
      {"hole", {"INSERT INTO Survey VALUES (' ', 0, 90, -60)"}, "line 1, column 1 (Survey.Hole_Id): \"\" is empty, and the field needs a value"},
      // A text in a REAL column (SQLite keeps it as the text it is) is named
      // as it stands, never taken for no value or its leading digits.
      {"survey", {"INSERT INTO Survey VALUES ('DH-1', 0, 'east', -60)"}, "line 1, column 3 (Survey.Azimuth): \"east\" is not a number"},
      {"digits", {"INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', '2,5')"},
       "line 1, column 6 (Assays.gold): \"2,5\" is not a number"},
      {"inverted", {"INSERT INTO Assays VALUES ('DH-1', 'S1', 4, 2, 'A', 1.5)"},
       "line 1, column 4 (Assays.To): \"2\" lies above the interval's top, \"4\" (Assays.From, column 3)"},
      {"value", {"INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', -1e999)"},
       "line 1, column 6 (Assays.gold): \"-inf\" is not a number"},
      // Without the sample column every column after it would be read as
      // its neighbour: the To as the top, the lab as the base.
      {"column",
       {"INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', 1.5)", "ALTER TABLE Assays DROP COLUMN Sample"},
       "column.sqlite: its Assays table must hold the interval From and To as its third and fourth columns, with the "
       "assays from the sixth on; its columns are Hole_Id, From, To, Lab, gold: one is missing or out of order"},
      // A second collar of a hole would either be dropped or move the hole.
      {"collar", {"INSERT INTO Collar VALUES ('DH-1', 1000, 2000, 300, 50)", "INSERT INTO Collar VALUES ('dh-1', 1010, 2000, 300, 50)"},
       "line 2: the hole \"dh-1\" has its collar at line 1 already"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path source = project / (std::string(c.name) + ".sqlite");
    {
      TDbConnection::Create_Database("Provider=SQLite;Data Source=" + source.string());
      TDbConnection halvek;
      halvek.Open("Provider=SQLite;Data Source=" + source.string());
      for (const char* sql : {// Eastings as texts, as a source typed loosely has them.
                              "CREATE TABLE Collar (Hole_Id TEXT, Easting TEXT, Northing REAL, Elevation REAL, Td REAL)",
                              "CREATE TABLE Survey (Hole_Id TEXT, Depth REAL, Azimuth REAL, Inclination REAL)",
                              "CREATE TABLE Assays (Hole_Id TEXT, Sample TEXT, [From] REAL, [To] REAL, Lab TEXT, gold REAL)"})
        halvek.Execute(sql);
      const std::string table = std::string(c.rows.front()).substr(12, 6);
      if (table != "Collar") halvek.Execute("INSERT INTO Collar VALUES ('DH-1', 1000, 2000, 300, 50)");
      if (table != "Survey") halvek.Execute("INSERT INTO Survey VALUES ('DH-1', 0, 90, -60)");
      if (table != "Assays") halvek.Execute("INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', 1.5)");
      for (const char* sql : c.rows) halvek.Execute(sql);
    }
    EXPECT_FALSE(ImportHalvek(source.string())) << c.name;
    EXPECT_TRUE(Rows("SELECT [Name] FROM [Location] WHERE [Name] = 'DH-1'").empty()) << c.name;
    EXPECT_TRUE(Rows("SELECT [BhId] FROM [Orientation] WHERE [BhId] > 3").empty()) << c.name;
    EXPECT_NE(Log().find(c.problem), std::string::npos) << c.name << "\n" << Log();
    // A table whose layout is wrong is refused whole; a row that cannot be
    // read is counted as one.
    const bool layout = std::string(c.name) == "column";
    EXPECT_NE(Log().find(layout ? ": one is missing or out of order. Nothing was imported."
                                : "cannot be read. Nothing was imported."),
              std::string::npos)
        << Log();
  }
}

// With bad rows skipped, a collar that cannot be read takes its hole's
// surveys and assays with it: they make no borehole at 0, 0 of their own,
// and every row left out is named; the other hole comes in whole.
TEST_P(VendorImport, a_halvek_collar_left_out_takes_its_holes_rows_with_it) {
  const std::filesystem::path source = project / "skipped.sqlite";
  write_halvek_database(source,
                        {"CREATE TABLE Collar (Hole_Id TEXT, Easting REAL, Northing REAL, Elevation REAL, Td REAL)",
                         "INSERT INTO Collar VALUES ('DH-1', 'ten', 2000, 300, 50)", "INSERT INTO Collar VALUES ('DH-2', 1, 2, 3, 40)",
                         "CREATE TABLE Survey (Hole_Id TEXT, Depth REAL, Azimuth REAL, Inclination REAL)",
                         "INSERT INTO Survey VALUES ('dh-1', 0, 90, -60)",
                         "CREATE TABLE Assays (Hole_Id TEXT, Sample TEXT, [From] REAL, [To] REAL, Lab TEXT, gold REAL)",
                         "INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', 1.5)", "INSERT INTO Assays VALUES ('DH-2', 'S2', 0, 4, 'A', 2.5)"});
  TImportOptions options;
  options.Skip_Bad_Rows = true;
  ASSERT_TRUE(ImportHalvek(source.string(), options));
  EXPECT_EQ(Rows("SELECT [Name], [Easting], [TotalDepth] FROM [Location] WHERE [BhId] > 3"),
            (std::vector<std::string>{"DH-2|1|40"}));
  EXPECT_TRUE(Rows("SELECT [BhId] FROM [Orientation] WHERE [BhId] > 3").empty());
  EXPECT_EQ(Rows("SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE [BhId] > 3"),
            (std::vector<std::string>{"0|4|2.5"}));
  for (const char* left_out :
       {"line 1, column 2 (Collar.Easting): \"ten\" is not a number",
        "skipped.sqlite, line 1: the collar of the hole \"dh-1\" (Collar, line 1) cannot be read, and the hole's rows",
        "skipped.sqlite, line 1: the collar of the hole \"DH-1\" (Collar, line 1) cannot be read"})
    EXPECT_NE(Log().find(left_out), std::string::npos) << left_out << "\n" << Log();
}

// The window's answers to a hole the project holds: a new borehole beside
// the project's takes the file's collar, surveys and assays under a free
// name, and the answer asked of each group is the group's own.
TEST_P(VendorImport, a_halvek_hole_the_project_holds_may_come_in_beside_it_as_a_new_borehole) {
  const std::filesystem::path source = project / "again.sqlite";
  write_halvek_database(source,
                        {"CREATE TABLE Collar (Hole_Id TEXT, Easting REAL, Northing REAL, Elevation REAL, Td REAL)",
                         "INSERT INTO Collar VALUES ('DH-1', 1000, 2000, 300, 50)",
                         "CREATE TABLE Survey (Hole_Id TEXT, Depth REAL, Azimuth REAL, Inclination REAL)",
                         "INSERT INTO Survey VALUES ('DH-1', 0, 90, -60)",
                         "CREATE TABLE Assays (Hole_Id TEXT, Sample TEXT, [From] REAL, [To] REAL, Lab TEXT, gold REAL)",
                         "INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', 1.5)"});
  ASSERT_TRUE(ImportHalvek(source.string()));
  std::vector<std::string> asked;
  TImportOptions options;
  options.Ask_Existing_Data = [&asked](const TExistingGroup& group, bool&) {
    asked.push_back(group.Borehole + ": " + group.Group);
    return TExistingData::Create;
  };
  ASSERT_TRUE(ImportHalvek(source.string(), options));
  EXPECT_EQ(asked, (std::vector<std::string>{"DH-1: Location"}));
  EXPECT_EQ(Rows("SELECT L.[Name], L.[Easting], o.[Depth], o.[Azimuth], i.[Depth1], i.[Depth2], i.[Value] FROM "
                 "([Location] L INNER JOIN [Orientation] o ON o.[BhId] = L.[BhId]) INNER JOIN [Interval] i ON "
                 "i.[BhId] = L.[BhId] WHERE L.[BhId] > 3 ORDER BY 1"),
            (std::vector<std::string>{"DH-1|1000|0|90|0|2|1.5", "DH-1_1|1000|0|90|0|2|1.5"}));
}

// The Halvek row of the format table: its reader gives the three tables as
// groups of records in the order they are written, numbers as typed cells
// and no value as a blank one; the first bytes tell a database from any
// other file, and the dialog offers the row's files.
TEST_P(VendorImport, the_halvek_row_reads_its_tables_and_knows_its_files) {
  const std::filesystem::path source = project / "row.sqlite";
  {
    TDbConnection::Create_Database("Provider=SQLite;Data Source=" + source.string());
    TDbConnection halvek;
    halvek.Open("Provider=SQLite;Data Source=" + source.string());
    for (const char* sql :
         {"CREATE TABLE Collar (Hole_Id TEXT, Easting REAL, Northing REAL, Elevation REAL, Td REAL)",
          "INSERT INTO Collar VALUES ('DH-2', 1.25, 2, 3, 4)", "INSERT INTO Collar VALUES ('DH-1', 1000, NULL, 300, 50)",
          "CREATE TABLE Survey (Hole_Id TEXT, Depth REAL, Azimuth REAL, Inclination REAL)",
          "CREATE TABLE Assays (Hole_Id TEXT, Sample TEXT, [From] REAL, [To] REAL, Lab TEXT, gold REAL, Note TEXT)",
          "INSERT INTO Assays VALUES ('DH-1', 'S2', 2, 4, 'A', 2.5, 'y')",
          "INSERT INTO Assays VALUES ('DH-1', 'S1', 0, 2, 'A', 1.5, 'x')"})
      halvek.Execute(sql);
  }
  const TRawFile raw = Read_Halvek_Database(source.string(), {});
  ASSERT_EQ(raw.Groups.size(), 3u);
  EXPECT_EQ(raw.Groups[0].Name, "Collar");
  EXPECT_EQ(raw.Groups[0].Titles, (std::vector<std::string>{"Hole_Id", "Easting", "Northing", "Elevation", "Td"}));
  const TRawRow& first = raw.Groups[0].Rows.at(0);
  EXPECT_EQ(first.Line, 1);
  EXPECT_EQ(first.Text(0), "DH-1");
  EXPECT_EQ(first.Kind(1), TRawKind::Number);
  EXPECT_EQ(first.Number(1), 1000);
  EXPECT_TRUE(first.Empty(2));
  EXPECT_EQ(raw.Groups[0].Rows.at(1).Number(1), 1.25);
  EXPECT_TRUE(raw.Groups[1].Rows.empty());
  // Assays from the top down; the text columns are no tracks.
  ASSERT_EQ(raw.Groups[2].Rows.size(), 2u);
  EXPECT_EQ(raw.Groups[2].Rows[0].Text(1), "S1");
  EXPECT_EQ(std::any_cast<std::vector<bool>>(raw.Reader_Result),
            (std::vector<bool>{false, false, true, true, false, true, false}));

  const TImportFormat& row = Halvek_Import_Format();
  EXPECT_TRUE(row.Looks_Like(std::string_view("SQLite format 3\0rest", 20)));
  EXPECT_TRUE(row.Looks_Like(std::string_view("\0\1\0\0Standard Jet DB\0", 20)));
  EXPECT_TRUE(row.Looks_Like(std::string_view("\0\1\0\0Standard ACE DB\0", 20)));
  EXPECT_FALSE(row.Looks_Like("Hole_Id,Easting,Northing"));
  EXPECT_EQ(Import_Dialog_Filter(row),
            "Halvek Assay Database (*.mdb,*.accdb,*.sqlite,*.db)|*.mdb;*.accdb;*.sqlite;*.db|All Files (*.*)|*.*");

  // A text file under a database's name is refused by its first bytes and
  // brings nothing.
  const std::filesystem::path text = project / "collars.mdb";
  write_file(text, "Hole_Id,Easting\nDH-7,1000\n");
  EXPECT_FALSE(ImportHalvek(text.string()));
  EXPECT_TRUE(Rows("SELECT [Name] FROM [Location] WHERE [Name] = 'DH-7'").empty());
  EXPECT_NE(Log().find("collars.mdb"), std::string::npos) << Log();
}

OV_DB_PROVIDERS(VendorImport);

}  // namespace
}  // namespace ov_test
