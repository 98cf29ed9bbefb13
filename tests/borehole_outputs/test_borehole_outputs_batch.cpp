// The borehole tools run by the built program from an .ocl script on a
// small project that the script itself fills; every output is read back
// and checked by value: the survey listing and tubes, the 3D shapefiles
// through OGR, the summary report, the cell scan, the wide text export and
// the point exports.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_conversions.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// BH-1: vertical, collar (100, 200), ground 50, 30 m. BH-2: straight hole
// from (103, 201), ground 40, dipping 45 degrees east, 20 m. BH-3: disabled,
// in the same cell as the other two. Sand 0-10 and clay 10-30 in BH-1,
// units Upper 0-12 and Lower 12-30 and a Lower top at 30 without a base;
// temperatures at 5, 15, 25 and copper at
// 15 (ppm, twice: 99 then 55); gold 2.5 over 0-10; nitrate 3.5 over 2-4
// sampled 2020-01-15; a fracture at 12; water 8-30 sampled 2020-01-15.
const std::string Project_Script = std::string(ov_test::Metres_Units_Script) + R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-1', 1, 1, 100, 200, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-2', 1, 1, 103, 201, 40, 40, 20, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-3', 0, 1, 100.5, 200.5, 45, 45, 10, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, -45 FROM [Location] WHERE [Name] = 'BH-2'
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [Density], [GValue]) VALUES ('Sand', 5, 3, 1, 65535, 0, 100, 1, 2.5, 1)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [Density], [GValue]) VALUES ('Clay', 9, 3, 1, 8421504, 0, 50, 1, 1.8, 2)
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 0, 10, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Sand' AND L.[Name] <> 'BH-2'
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 10, 30, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Clay' AND L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES ('Upper', 3, 3, 1, 16776960, 0, 100, 1, 1)
SQL-END:
SQL:
INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES ('Lower', 4, 3, 1, 16711935, 0, 100, 1, 2)
SQL-END:
SQL:
INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 0, 12, T.[StratTypeId] FROM [Location] L, [StratType] T WHERE T.[Name] = 'Upper' AND L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 12, 30, T.[StratTypeId] FROM [Location] L, [StratType] T WHERE T.[Name] = 'Lower' AND L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Stratigraphy] ([BhId], [Depth1], [StratTypeId]) SELECT L.[BhId], 30, T.[StratTypeId] FROM [Location] L, [StratType] T WHERE T.[Name] = 'Lower' AND L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [PointType] ([PointTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Temperature', 1, 0)
SQL-END:
SQL:
INSERT INTO [PointType] ([PointTypeId], [Name], [Visible], [RangeChecking], [Units]) VALUES (8, 'Cu', 1, 0, 'ppm')
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 5, 10 FROM [Location] WHERE [Name] <> 'BH-2'
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 15, 20 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 25, 30 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 8, 15, 99 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 8, 15, 55 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 8, 10, 7 FROM [Location] WHERE [Name] = 'BH-2'
SQL-END:
SQL:
INSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination], [Radius], [Aperture]) SELECT [BhId], 12, 90, 45, 1.5, 0.25 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [IntervalType] ([IntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Gold', 1, 0)
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 0, 10, 2.5 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [TmIntervalType] ([TmIntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (4, 'Nitrate', 1, 0)
SQL-END:
SQL:
INSERT INTO [TmInterval] ([BhId], [TmIntervalTypeId], [Depth1], [Depth2], [SampleDate], [Value]) SELECT [BhId], 4, 2, 4, '2020-01-15', 3.5 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [AquiferType] ([AquiferTypeId], [Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES (3, 'Water', 0, 3, 1, 16764057, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT [BhId], 8, 30, 3, '2020-01-15' FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [ITextType] ([ITextTypeId], [Name], [Visible]) VALUES (5, 'Log note', 1)
SQL-END:
SQL:
INSERT INTO [IText] ([BhId], [ITextTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 5, 0, 10, 'sand, fine' FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [IText] ([BhId], [ITextTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 5, 10, 30, 'clay "stiff"' FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [IText] ([BhId], [ITextTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 5, 0, 20, 'plain' FROM [Location] WHERE [Name] = 'BH-2'
SQL-END:
EXECUTE: refresh_database
DIMENSIONS: 0 200 10 0 300 10 0 100 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DEFINE: WORM AUTOMATIC No
DEFINE: WORM MANUAL_SPACING 1
)";

// Each family's lines after the project's.
const char* const Tools_Script = R"(DEFINE: GENERAL BOREHOLE_NAME BH-2
DEFINE: BOREHOLE_SURVEY INCREMENT 6
DEFINE: BOREHOLE_SURVEY DECIMALS 4
DEFINE: BOREHOLE_SURVEY MAKE_PROFILE No
DEFINE: GENERAL DATASHEET_OUTPUT Survey.ovDat
DEFINE: GENERAL 2D_OUTPUT Plan.Ov2D
DEFINE: GENERAL 3D_OUTPUT Tubes.du3z
EXECUTE: bore_survey
DEFINE: STRAT_2_SHAPE SHAPE_NAME Strat.shp
DEFINE: STRAT_2_SHAPE POLYLINE Yes
EXECUTE: strat_2_shape
DEFINE: STRAT_2_SHAPE SHAPE_NAME StratPoints.shp
DEFINE: STRAT_2_SHAPE POLYLINE No
DEFINE: STRAT_2_SHAPE NULL_VALUE -999
EXECUTE: strat_2_shape
DEFINE: LITH_2_SHAPE SHAPE_NAME Lith.shp
DEFINE: LITH_2_SHAPE POLYLINE No
EXECUTE: lith_2_shape
DEFINE: PDATA_2_SHAPE SHAPE_NAME Temperature.shp
EXECUTE: pdata_2_shape
DEFINE: IDATA_2_SHAPE SHAPE_NAME Gold.shp
EXECUTE: idata_2_shape
DEFINE: TDATA_2_SHAPE SHAPE_NAME Nitrate.shp
DEFINE: TDATA_2_SHAPE POLYLINE Yes
EXECUTE: tdata_2_shape
DEFINE: AQ_2_SHAPE SHAPE_NAME Water.shp
DEFINE: AQ_2_SHAPE POLYLINE Yes
EXECUTE: aq_2_shape
DEFINE: FRAC_2_SHAPE SHAPE_NAME Fractures.shp
EXECUTE: frac_2_shape
DEFINE: GENERAL REPORT_OUTPUT Summary.txt
EXECUTE: bh_summary
DEFINE: GENERAL DATASHEET_OUTPUT Cells.ovDat
EXECUTE: cell_pop
DEFINE: EXPORT_TXT REPORT_NAME Wide.txt
DEFINE: EXPORT_TXT DELIMITER 44
DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes
DEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 2
EXECUTE: pdata_2_csv
EXECUTE: pdata_2_csv
DEFINE: EXPORT_TXT REPORT_NAME Notes.txt
EXECUTE: itext_2_csv
DEFINE: EXPORT_TXT REPORT_NAME Points.txt
DEFINE: EXPORT_TXT DELIMITER 9
EXECUTE: pdata_2_txt
DEFINE: EXPORT_TXT REPORT_NAME Lower.txt
DEFINE: STRAT_TYPE TARGET Lower
DEFINE: HORIZON DATA_TYPE 0
EXECUTE: strat_2_txt
DEFINE: GENERAL DATASHEET_OUTPUT Fractures.ovDat
EXECUTE: frac_2_tv
)";

// ST-1 stands at (10, 20) on ground at 50 with its collar at 52. Its
// lithology and point depths are measured from the collar, its stratigraphy
// from the ground; each shape must lie at the elevation its depth names.
// The stratigraphic type has no density. Last, an interval export names a
// track the project does not have, onto the temperature files.
const std::string Stickup_Script = std::string(ov_test::Metres_Units_Script) + R"(SQL:
DELETE FROM [ProjectInfo] WHERE [Category] = 'DepthsMeasure'
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', 'Lithology', '1')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', 'Point', '1')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', 'Stratigraphy', '0')
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('ST-1', 1, 1, 10, 20, 50, 52, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [Density], [GValue]) VALUES ('Sand', 5, 3, 1, 65535, 0, 100, 1, 2.5, 1)
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 0, 12, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Sand'
SQL-END:
SQL:
INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES ('Upper', 3, 3, 1, 16776960, 0, 100, 1, 1)
SQL-END:
SQL:
INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 0, 10, T.[StratTypeId] FROM [Location] L, [StratType] T WHERE T.[Name] = 'Upper'
SQL-END:
SQL:
INSERT INTO [PointType] ([PointTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Temperature', 1, 0)
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 2, 10 FROM [Location]
SQL-END:
EXECUTE: refresh_database
DIMENSIONS: 0 200 10 0 300 10 0 100 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DEFINE: WORM AUTOMATIC No
DEFINE: WORM MANUAL_SPACING 1
DEFINE: LITH_2_SHAPE SHAPE_NAME Lith.shp
DEFINE: LITH_2_SHAPE POLYLINE Yes
EXECUTE: lith_2_shape
DEFINE: STRAT_2_SHAPE SHAPE_NAME Strat.shp
DEFINE: STRAT_2_SHAPE POLYLINE Yes
EXECUTE: strat_2_shape
DEFINE: PDATA_2_SHAPE SHAPE_NAME Temperature.shp
EXECUTE: pdata_2_shape
DEFINE: IDATA_2_SHAPE SHAPE_NAME Temperature.shp
EXECUTE: idata_2_shape
)";

// Runs the built program on a script without a display; the exit code is
// -1 when it did not end normally.
struct TProgram_Run {
  int exit_code = -1;
  std::string output;
};
TProgram_Run run_program(const fs::path& script) {
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
  program.setProcessEnvironment(variables);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString(script.string())});
  const bool finished = program.waitForFinished(180000);
  TProgram_Run run;
  run.output = program.readAllStandardError().toStdString() + program.readAllStandardOutput().toStdString();
  if (finished && program.exitStatus() == QProcess::NormalExit) run.exit_code = program.exitCode();
  return run;
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A datasheet file as the program saved it: the column titles (index 0 is
// the row-number column, as in the sheet) and the data rows' cells.
struct TSavedSheet {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> rows;
  // Column as in the sheet (2 the first data column), data row from 0.
  std::string cell(std::size_t col, std::size_t row) const {
    if (row >= rows.size() || col == 0 || col - 1 >= rows[row].size()) return std::string();
    return rows[row][col - 1];
  }
  double number(std::size_t col, std::size_t row) const { return Text_To_Real_Def(cell(col, row), -1E30); }
};

TSavedSheet load_sheet(const fs::path& file) {
  TSavedSheet sheet;
  pugi::xml_document doc;
  if (!doc.load_file(file.c_str())) return sheet;
  const pugi::xml_node root = doc.child("OVDAT");
  sheet.titles.emplace_back();  // the row-number column is not stored
  for (const pugi::xml_node column : root.child("HEADER").child("COLUMNS").children("COLUMN"))
    sheet.titles.emplace_back(column.child_value("TITLE"));
  std::istringstream lines(root.child("ROWDATA").text().get());
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    sheet.rows.push_back(cells);
  }
  return sheet;
}

// What OGR reads from a shapefile, feature by feature.
std::string ogr_dump(const fs::path& shapefile) {
  QProcess ogr;
  ogr.start("ogrinfo", {"-al", "-q", QString::fromStdString(shapefile.string())});
  if (!ogr.waitForFinished(60000)) return "ogrinfo did not finish";
  return ogr.readAllStandardOutput().toStdString() + ogr.readAllStandardError().toStdString();
}

class BoreholeToolsBatchTest : public ::testing::Test {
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
    ov_test::write_file(project / "tools.ocl", std::string(Project_Script) + Tools_Script);
    // Track variables name tracks by number; a script run cannot look the
    // project's track names up, so the settings name them before the run.
    ov_test::write_file(project / "System" / "Menus.Ini",
                        "[PDATA_2_SHAPE]\r\nTRACK=7\r\n[PDATA_EXPORT]\r\nTRACK=7\r\n[IDATA_2_SHAPE]\r\nTRACK=7\r\n"
                        "[TDATA_2_SHAPE]\r\nTRACK=4\r\n");
    const TProgram_Run run = run_program(project / "tools.ocl");
    exit_code = run.exit_code;
    errors = run.output;
  }
  static void TearDownTestSuite() {
    delete environment;
    environment = nullptr;
  }
  void SetUp() override { ASSERT_EQ(exit_code, 0) << errors; }

};

TEST_F(BoreholeToolsBatchTest, the_survey_of_an_inclined_hole_lists_and_tubes_its_straight_path) {
  const TSavedSheet sheet = load_sheet(project / "Survey.ovDat");
  ASSERT_GE(sheet.titles.size(), 10u);
  EXPECT_EQ(sheet.titles[2], "Depth");
  EXPECT_EQ(sheet.titles[6], "H-Distance");
  // 20 m stepped by 6: 0, 6, 12, 18; 45 degrees down to the east.
  const double c = std::sqrt(0.5);
  std::size_t row = 0;
  for (int k = 0; k < 4; ++k, ++row) {
    const double d = 6.0 * k;
    EXPECT_NEAR(sheet.number(2, row), d, 1E-4);
    EXPECT_NEAR(sheet.number(3, row), 103 + d * c, 1E-4);
    EXPECT_NEAR(sheet.number(4, row), 201, 1E-4);
    EXPECT_NEAR(sheet.number(5, row), 40 - d * c, 1E-4);
    EXPECT_NEAR(sheet.number(6, row), d * c, 1E-4);
    EXPECT_NEAR(sheet.number(7, row), d * c, 1E-4);
    EXPECT_EQ(sheet.cell(8, row), "90.0");
    EXPECT_EQ(sheet.cell(9, row), "-45.0");
  }
  EXPECT_TRUE(Trim_Text(sheet.cell(2, row)).empty());
  const std::string scene = read_text(project / "Tubes.du3z");
  EXPECT_NE(scene.find("<NAME>12.0 - 18.0</NAME>"), std::string::npos);
  EXPECT_EQ(scene.find("18.0 - 24.0"), std::string::npos);
  EXPECT_TRUE(fs::exists(project / "Plan.Ov2D"));
}

TEST_F(BoreholeToolsBatchTest, shapefiles_carry_their_z_values_and_attributes_into_ogr) {
  const std::string strat = ogr_dump(project / "Strat.shp");
  // Three-vertex lines from top through middle to base, enabled holes only;
  // every measure (M) is the depth along the hole, never the elevation again.
  EXPECT_NE(strat.find("LINESTRING ZM (100 200 50 0,100 200 44 6,100 200 38 12)"), std::string::npos) << strat;
  EXPECT_NE(strat.find("LINESTRING ZM (100 200 38 12,100 200 29 21,100 200 20 30)"), std::string::npos) << strat;
  EXPECT_NE(strat.find("STRAT (String) = Upper"), std::string::npos);
  EXPECT_NE(strat.find("DEPTH2 (Real) = 12.000000"), std::string::npos);
  EXPECT_NE(strat.find("GVALUE (Real) = 2.000000"), std::string::npos);
  // A line needs both ends: the unit without a base is left out.
  EXPECT_EQ(strat.find("OGRFeature(Strat):2"), std::string::npos);
  // As a point it stands at its top, its missing end written as the null value.
  const std::string strat_points = ogr_dump(project / "StratPoints.shp");
  EXPECT_NE(strat_points.find("OGRFeature(StratPoints):2"), std::string::npos) << strat_points;
  EXPECT_NE(strat_points.find("POINT ZM (100 200 20 30)"), std::string::npos);
  EXPECT_NE(strat_points.find("DEPTH2 (Real) = -999.000000"), std::string::npos);
  EXPECT_NE(strat_points.find("Z2 (Real) = -999.000000"), std::string::npos);

  const std::string lith = ogr_dump(project / "Lith.shp");
  // Points at the interval middles; BH-3 is disabled.
  EXPECT_NE(lith.find("POINT ZM (100 200 45 5)"), std::string::npos) << lith;
  EXPECT_NE(lith.find("DENSITY (Real) = 2.500000"), std::string::npos);
  EXPECT_EQ(lith.find("BH-3"), std::string::npos);
  EXPECT_EQ(lith.find("OGRFeature(Lith):2"), std::string::npos);

  const std::string points = ogr_dump(project / "Temperature.shp");
  EXPECT_NE(points.find("PDATA (String) = Temperature"), std::string::npos) << points;
  EXPECT_NE(points.find("POINT ZM (100 200 25 25)"), std::string::npos);
  EXPECT_NE(points.find("VALUE (Real) = 30.000000"), std::string::npos);
  EXPECT_NE(points.find("Z (Real) = 25.000000"), std::string::npos);

  const std::string gold = ogr_dump(project / "Gold.shp");
  EXPECT_NE(gold.find("IDATA (String) = Gold"), std::string::npos) << gold;
  EXPECT_NE(gold.find("VALUE (Real) = 2.500000"), std::string::npos);
  EXPECT_NE(gold.find("POINT ZM (100 200 45 5)"), std::string::npos);

  const std::string nitrate = ogr_dump(project / "Nitrate.shp");
  EXPECT_NE(nitrate.find("TDATA (String) = Nitrate"), std::string::npos) << nitrate;
  EXPECT_NE(nitrate.find("SAMPLEDATE (Date) = 2020/01/15"), std::string::npos);
  EXPECT_NE(nitrate.find("LINESTRING ZM (100 200 48 2,100 200 47 3,100 200 46 4)"), std::string::npos);

  const std::string water = ogr_dump(project / "Water.shp");
  EXPECT_NE(water.find("SAMPLEDATE (Date) = 2020/01/15"), std::string::npos) << water;
  EXPECT_NE(water.find("LINESTRING ZM (100 200 42 8,100 200 31 19,100 200 20 30)"), std::string::npos);

  const std::string fractures = ogr_dump(project / "Fractures.shp");
  EXPECT_NE(fractures.find("INCLINATIO (Real) = 45.00"), std::string::npos) << fractures;
  EXPECT_NE(fractures.find("RADIUS (Real) = 1.50"), std::string::npos);
  EXPECT_NE(fractures.find("POINT ZM (100 200 38 12)"), std::string::npos);
}

TEST_F(BoreholeToolsBatchTest, the_summary_reports_the_current_borehole_and_its_tables) {
  const std::string report = read_text(project / "Summary.txt");
  EXPECT_NE(report.find("Well Name ................... BH-1\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Total Depth .................      30.000000\r\n"), std::string::npos);
  EXPECT_NE(report.find("Orientation ................. Vertical\r\n"), std::string::npos);
  EXPECT_NE(report.find("      Z (Elevation) .........      20.000000\r\n"), std::string::npos);
  // Two point tracks, each with its own rows in depth order.
  const std::size_t cu = report.find("   Cu\r\n"), temperature = report.find("   Temperature\r\n");
  ASSERT_NE(cu, std::string::npos);
  ASSERT_NE(temperature, std::string::npos);
  EXPECT_LT(cu, temperature);
  EXPECT_NE(report.find("      Maximum Value ......... 30.000000\r\n", temperature), std::string::npos);
  EXPECT_NE(report.find("Water Level Data"), std::string::npos);
  EXPECT_NE(report.find("   Minimum Date"), std::string::npos);
  EXPECT_NE(report.find("Version Info - Program"), std::string::npos);
}

TEST_F(BoreholeToolsBatchTest, the_cell_scan_lists_the_cell_with_two_enabled_collars) {
  const TSavedSheet sheet = load_sheet(project / "Cells.ovDat");
  ASSERT_GE(sheet.titles.size(), 6u);
  EXPECT_EQ(sheet.titles[2], "NodeX");
  EXPECT_EQ(sheet.titles[5], "Borehole");
  ASSERT_EQ(sheet.rows.size(), 2u);
  EXPECT_NEAR(sheet.number(2, 0), 100, 1E-9);
  EXPECT_NEAR(sheet.number(3, 0), 200, 1E-9);
  EXPECT_EQ(sheet.cell(4, 0), "2");
  EXPECT_EQ(sheet.cell(5, 0), "BH-1");
  // The disabled BH-3 in the same cell is not counted.
  EXPECT_EQ(sheet.cell(5, 1), "BH-2");
}

// The second export to Wide.txt replaces the first, as a script answers;
// its console says so in the words the window asks with.
TEST_F(BoreholeToolsBatchTest, an_export_replaces_its_file_and_says_so) {
  const std::string said =
      "question: Overwrite?: The file \"" + (project / "Wide.txt").string() + "\" exists, delete it? (answered Yes)";
  EXPECT_NE(errors.find(said), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Notes.txt\" exists"), std::string::npos) << errors;
}

TEST_F(BoreholeToolsBatchTest, tables_and_points_are_written_as_text_and_into_the_datasheet) {
  // One line per depth of each enabled borehole, the tracks by name; of two
  // copper rows at 15 m the first fills the field.
  EXPECT_EQ(read_text(project / "Wide.txt"),
            "Bore,Depth,Cu,Temperature\r\n,Meters,ppm,\r\n"
            "BH-1,5,,10\r\nBH-1,15,99,20\r\nBH-1,25,,30\r\n"
            "BH-2,10,7,\r\n");
  // Interval texts that hold the delimiter or quotes are quoted, so that
  // each line keeps one field per column.
  EXPECT_EQ(read_text(project / "Notes.txt"),
            "Bore,Depth1,Depth2,Log note\r\n,Meters,Meters,\r\n"
            "BH-1,0,10,\"sand, fine\"\r\nBH-1,10,30,\"clay \"\"stiff\"\"\"\r\n"
            "BH-2,0,20,plain\r\n");
  // Temperature points of the enabled holes, tab-separated.
  const std::string points = read_text(project / "Points.txt");
  EXPECT_EQ(points.substr(0, points.find("\r\n")).find("Depth"), points.find("Depth"));
  EXPECT_NE(points.find("BH-1\t5.0\t100.0\t200.0\t45.0\t10.0\r\n"), std::string::npos) << points;
  EXPECT_NE(points.find("BH-1\t25.0\t100.0\t200.0\t25.0\t30.0\r\n"), std::string::npos) << points;
  EXPECT_EQ(points.find("BH-3"), std::string::npos);

  const TSavedSheet fractures = load_sheet(project / "Fractures.ovDat");
  ASSERT_EQ(fractures.rows.size(), 1u);
  EXPECT_EQ(fractures.cell(2, 0), "BH-1");
  bool depth_found = false;
  for (std::size_t col = 3; col < fractures.titles.size(); ++col)
    if (fractures.titles[col].find("Depth") != std::string::npos)
      depth_found = std::fabs(fractures.number(col, 0) - 12) < 1E-9;
  EXPECT_TRUE(depth_found);
}

// The unit Lower of BH-1 occurs twice: 12 to 30, and from 30 without a base.
// The second occurrence's missing base has no depth, place or orientation:
// the export leaves those fields blank, never a base at 0 on the origin nor
// the in-memory no-data value spelled out as a number.
TEST_F(BoreholeToolsBatchTest, a_unit_without_a_base_exports_its_missing_end_as_null) {
  const std::string text = read_text(project / "Lower.txt");
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    // Every delimiter ends a field, so a blank last field is kept.
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(fields);
  }
  ASSERT_EQ(rows.size(), 3u) << text;
  const std::vector<std::string>& titles = rows[0];
  ASSERT_EQ(titles.size(), 16u) << text;
  for (const auto& row : rows) ASSERT_EQ(row.size(), titles.size()) << text;
  // Borehole, D1, D2, X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, Azi1, Dip1, Azi2, Dip2.
  auto value = [&](std::size_t row, std::size_t col) { return std::stod(rows[row].at(col)); };
  const bool null = true;
  const struct {
    std::size_t col;
    bool is_null;
    double expected;
  } whole[] = {{1, !null, 12}, {2, !null, 30}, {5, !null, 38}, {8, !null, 20}, {11, !null, 12}},
    open[] = {{1, !null, 30}, {2, null, 0}, {3, !null, 100}, {5, !null, 20}, {6, null, 0},
              {7, null, 0},   {8, null, 0}, {11, !null, 30}, {14, null, 0},  {15, null, 0}};
  for (const auto& [row, cases] : {std::pair{std::size_t{1}, std::vector(std::begin(whole), std::end(whole))},
                                   std::pair{std::size_t{2}, std::vector(std::begin(open), std::end(open))}})
    for (const auto& c : cases) {
      SCOPED_TRACE(titles[c.col] + " of row " + std::to_string(row));
      if (c.is_null)
        EXPECT_EQ(rows[row].at(c.col), "") << text;
      else
        EXPECT_NEAR(value(row, c.col), c.expected, 1E-9) << text;
    }
}

// Depths measured from a collar above the ground put the shapes at the
// elevations those depths name, not a stickup higher.
TEST(BoreholeShapefileStickup, shapes_of_collar_measured_tables_stand_at_their_depths_below_the_collar) {
  ov_test::ScopedEnvironment environment;
  const fs::path project = environment.root() / "Stickup";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  ov_test::write_file(project / "stickup.ocl", Stickup_Script);
  ov_test::write_file(project / "System" / "Menus.Ini",
                      "[PDATA_2_SHAPE]\r\nTRACK=7\r\n[IDATA_2_SHAPE]\r\nTRACK=99\r\n");
  // The unknown track is the run's one error.
  const auto [exit_code, output] = run_program(project / "stickup.ocl");
  ASSERT_NE(exit_code, -1) << output;
  EXPECT_EQ(exit_code, 1) << output;
  EXPECT_NE(output.find("The track 99"), std::string::npos) << output;

  // Sand 0-12 below the collar at 52: from 52 down to 40; its depths stay
  // as stored.
  const std::string lith = ogr_dump(project / "Lith.shp");
  EXPECT_NE(lith.find("LINESTRING ZM (10 20 52 0,10 20 46 6,10 20 40 12)"), std::string::npos) << lith;
  EXPECT_NE(lith.find("Z1 (Real) = 52.000000"), std::string::npos);
  EXPECT_NE(lith.find("DEPTH2 (Real) = 12.000000"), std::string::npos);
  // Upper 0-10 below the ground at 50.
  const std::string strat = ogr_dump(project / "Strat.shp");
  EXPECT_NE(strat.find("LINESTRING ZM (10 20 50 0,10 20 45 5,10 20 40 10)"), std::string::npos) << strat;
  // Its type has no density: the field stays blank rather than reading 0.
  EXPECT_NE(strat.find("DENSITY (Real) = (null)"), std::string::npos) << strat;
  EXPECT_NE(strat.find("GVALUE (Real) = 1.000000"), std::string::npos);
  // A temperature 2 m below the collar lies at the ground.
  const std::string points = ogr_dump(project / "Temperature.shp");
  EXPECT_NE(points.find("POINT ZM (10 20 50 2)"), std::string::npos) << points;
  EXPECT_NE(points.find("Z (Real) = 50.000000"), std::string::npos);
  // The failed export left them as they were.
  EXPECT_NE(points.find("PDATA (String) = Temperature"), std::string::npos);
}

// A water level and a nitrate sample of DW-1 were stored without a sample
// date, beside dated ones. The point exports leave those dates empty, in the
// text file and in the datasheet, rather than writing day 0 of the calendar
// (30 December 1899) as if it had been measured.
TEST(BoreholePointExportDates, a_sample_without_a_date_is_exported_without_one) {
  ov_test::ScopedEnvironment environment;
  const fs::path project = environment.root() / "Dates";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  ov_test::write_file(project / "dates.ocl", std::string(ov_test::Metres_Units_Script) + R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('DW-1', 1, 1, 100, 200, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [AquiferType] ([AquiferTypeId], [Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES (3, 'Water', 0, 3, 1, 16764057, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId]) SELECT [BhId], 2, 6, 3 FROM [Location]
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT [BhId], 8, 30, 3, '2020-01-15' FROM [Location]
SQL-END:
SQL:
INSERT INTO [TmIntervalType] ([TmIntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (4, 'Nitrate', 1, 0)
SQL-END:
SQL:
INSERT INTO [TmInterval] ([BhId], [TmIntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 4, 6, 7, 1.5 FROM [Location]
SQL-END:
EXECUTE: refresh_database
DIMENSIONS: 0 200 10 0 300 10 0 100 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DEFINE: EXPORT_TXT DELIMITER 44
DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES No
DEFINE: AQ_UNITS TRACK Water
DEFINE: HORIZON DATA_TYPE 0
DEFINE: EXPORT_TXT REPORT_NAME Water.txt
EXECUTE: aq_2_txt
DEFINE: EXPORT_TXT REPORT_NAME Nitrate.txt
EXECUTE: tdata_2_txt
DEFINE: GENERAL DATASHEET_OUTPUT Water.ovDat
EXECUTE: aq_2_util
)");
  ov_test::write_file(project / "System" / "Menus.Ini", "[TDATA_EXPORT]\r\nTRACK=4\r\n");
  const auto [exit_code, output] = run_program(project / "dates.ocl");
  ASSERT_EQ(exit_code, 0) << output;

  // Borehole, X, Y, depth, date.
  EXPECT_EQ(read_text(project / "Water.txt"), "DW-1,100.0,200.0,2.0,\r\nDW-1,100.0,200.0,8.0,1/15/2020\r\n");
  const std::string nitrate = read_text(project / "Nitrate.txt");
  EXPECT_EQ(nitrate.find("1899"), std::string::npos) << nitrate;
  EXPECT_NE(nitrate.find(",1.5,\r\n"), std::string::npos) << nitrate;
  const TSavedSheet sheet = load_sheet(project / "Water.ovDat");
  ASSERT_EQ(sheet.rows.size(), 2u);
  EXPECT_TRUE(Trim_Text(sheet.cell(6, 0)).empty()) << sheet.cell(6, 0);
  EXPECT_EQ(sheet.cell(6, 1), "1/15/2020");
}

}  // namespace
