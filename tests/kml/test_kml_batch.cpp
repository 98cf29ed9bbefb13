#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands/menu_variables.h"
#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "platform/mem_ini_file.h"
#include "kml/kml_fixture.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// A project folder made here with the sample survey and a script; the
// built program runs the script in batch mode on a fresh account.
class KmlBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Kml";
  int exit_code = -1;
  std::string errors;

  void SetUp() override {
    fs::create_directories(project);
    fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", project / "Survey.ovDat");
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    // Reading the written datasheet files here needs settings of its own.
    Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
    Register_Menu_Variable_Table();
  }
  void TearDown() override { Project_INI.reset(); }

  void run(const std::string& script) {
    ov_test::write_file(project / "run.ocl", script);
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "run.ocl").string())});
    ASSERT_TRUE(program.waitForFinished(120000));
    exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    errors = program.readAllStandardError().toStdString();
  }

  // The survey's points in its UTM metres (zone 13, WGS 84): the rows of the
  // file's data block, tab-separated after the row switch.
  std::vector<xy_type> survey_points() {
    const std::string text = ov_test::read_file(project / "Survey.ovDat");
    const std::size_t start = text.find("<![CDATA[", text.find("<ROWDATA>")) + 9;
    std::istringstream rows(text.substr(start, text.find("]]>", start) - start));
    std::vector<xy_type> points;
    std::string row;
    while (std::getline(rows, row)) {
      xy_type p{0, 0};
      int use = 0;
      if (std::sscanf(row.c_str(), "%d\t%lf\t%lf", &use, &p.x, &p.y) == 3) points.push_back(p);
    }
    return points;
  }
};

// The project's coordinates are set to UTM metres through its database,
// then the demo's grid-based map is drawn and sent to Google Earth.
const char* const kml_demo_to_kmz = R"(SQL:
UPDATE [ProjectInfo] SET [Value] = 'XY_UTM_Meters' WHERE [Category] = 'DBUnits' AND [Item] = 'Coordinate Type'
SQL-END:
SQL:
UPDATE [ProjectInfo] SET [Value] = 'XY_UTM_Meters' WHERE [Category] = 'Units' AND [Item] = 'Output Units'
SQL-END:
EXECUTE: refresh_database
DIMENSIONS: 500000 501000 20 4000000 4001000 20 0 400 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DATASHEET: Survey.ovDat
DEFINE: GRIDDING METHOD 2
DEFINE: GRIDMAP CREATE_NEW_GRID Yes
DEFINE: GRIDMAP NEW_GRID_NAME Demo_Elevation.OvGrd
DEFINE: GRIDMAP DATAGRID_BASED Yes
DEFINE: MAP X_COLUMN 2
DEFINE: MAP Y_COLUMN 3
DEFINE: MAP Z_COLUMN 4
DEFINE: GRIDMAP 2D Yes
DEFINE: GRIDMAP 3D No
DEFINE: GRIDMAP REPORT No
DEFINE: CONTOURS INCLUDE_CONTOURS Yes
DEFINE: CONTOURS CONTOURING_STYLE 1
DEFINE: CONTOURS INCLUDE_LABELS No
DEFINE: COLORFILL INCLUDE_COLORFILL No
DEFINE: 2D_COLOR_LEGEND ACTIVE No
DEFINE: SYMAP PLOT_SYMBOLS Yes
DEFINE: RADLAB PLOT_LABELS No
DEFINE: MAP_BORDER PLOT_BORDER No
DEFINE: GENERAL 2D_OUTPUT Demo_Map.Ov2D
EXECUTE: gridmap
DEFINE: ORV2GE INPUT_FILE Demo_Map.Ov2D
DEFINE: ORV2GE REPLACE_SYMBOLS Yes
DEFINE: ORV2GE SYMBOL_NUMBER -1
EXECUTE: orv2ge
)";

TEST_F(KmlBatchTest, DemoMapContoursAndPointsGoToKmz) {
  run(kml_demo_to_kmz);
  ASSERT_EQ(exit_code, 0) << errors;
  const auto features = kml_test::Read_With_Ogr(project / "Globrix_000.kmz");
  std::vector<xy_type> symbols;
  std::size_t contours = 0;
  for (const auto& f : features) {
    if (f.name == "Symbol" && f.geometry_kind == "POINT") symbols.push_back({f.points[0].X, f.points[0].Y});
    if (f.name == "Grid-Based.Contours" && f.geometry_kind == "LINESTRING") {
      ++contours;
      for (const xyz_type& p : f.points) {
        // Within the gridded square of zone 13 (about 105 W, 36.15 N).
        EXPECT_GT(p.X, -105.001);
        EXPECT_LT(p.X, -104.988);
        EXPECT_GT(p.Y, 36.144);
        EXPECT_LT(p.Y, 36.154);
      }
    }
  }
  EXPECT_GE(contours, 5u);
  const std::vector<xy_type> expected = kml_test::Utm_To_Lon_Lat_By_Gdal(13, survey_points());
  ASSERT_EQ(expected.size(), 60u);
  ASSERT_EQ(symbols.size(), 60u);
  for (const xy_type& want : expected) {
    const auto found = std::find_if(symbols.begin(), symbols.end(), [&](const xy_type& got) {
      return std::fabs(got.x - want.x) < 1e-7 && std::fabs(got.y - want.y) < 1e-7;
    });
    EXPECT_NE(found, symbols.end()) << want.x << " " << want.y;
  }
}

TEST_F(KmlBatchTest, KmlFromGdalIsExtractedIntoDatasheetFiles) {
  ov_test::write_file(project / "in.geojson", R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"Name":"Road"},"geometry":{"type":"LineString","coordinates":[[-105.0,40.0],[-105.1,40.1],[-105.2,40.15]]}},
{"type":"Feature","properties":{"Name":"Lot"},"geometry":{"type":"Polygon","coordinates":[[[-104.0,39.0],[-103.9,39.0],[-103.9,39.1],[-104.0,39.0]]]}}
]})");
  int code = -1;
  kml_test::Run_Tool("ogr2ogr", {"-f", "KML", (project / "gdal.kml").string(), (project / "in.geojson").string()},
                     &code);
  ASSERT_EQ(code, 0);
  const std::string settings =
      "DEFINE: KML_EXTRACT INPUT_FILE gdal.kml\n"
      "DEFINE: UNITZ XY_UNITS 4\n"
      "DEFINE: UNITZ UTM_ZONE 13\n"
      "DEFINE: UNITZ UTM_DATUM 22\n"
      "DEFINE: KML_EXTRACT POLYLINE_XYZ_FILE_PREFIX Road_\n";
  // One run each: a second extraction would first ask to save the
  // datasheet that the first one filled.
  run(settings + "EXECUTE: kml_extract_polylines\n");
  ASSERT_EQ(exit_code, 0) << errors;
  run(settings + "EXECUTE: kml_extract_polygons\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TSuperGrid road(Generic_Personality), lot(Generic_Personality);
  ASSERT_TRUE(road.XML_Load((project / "Road_0001.OvDat").string()));
  ASSERT_TRUE(lot.XML_Load((project / "Polygon_0001.OvDat").string()));
  EXPECT_EQ(road.ColUnit(2), XY_UTM_Meters);
  // Convert the extracted UTM vertices back with GDAL and compare with the input.
  std::vector<xy_type> utm;
  for (int row = road.First_Data_Row(); row < road.RowCount() && !road.Cells(2, row).empty(); ++row)
    utm.push_back({kml_test::Sheet_Number(road.Cells(2, row)), kml_test::Sheet_Number(road.Cells(3, row))});
  ASSERT_EQ(utm.size(), 3u);
  const auto lon_lat = kml_test::Utm_To_Lon_Lat_By_Gdal(13, utm);
  ASSERT_EQ(lon_lat.size(), 3u);
  // UTM metres are kept to 2 decimals: 0.005 m is below 1e-7 degrees.
  EXPECT_NEAR(lon_lat[2].x, -105.2, 1e-7);
  EXPECT_NEAR(lon_lat[2].y, 40.15, 1e-7);
  std::size_t ring = 0;
  for (int row = lot.First_Data_Row(); row < lot.RowCount() && !lot.Cells(2, row).empty(); ++row) ++ring;
  EXPECT_EQ(ring, 4u) << "three corners and the first again, as in the file";
}

// An output system that cannot take the points is refused before anything
// is written: a datum index that the catalogue does not hold, or a system
// number outside 1 to 4 (which left degrees rounded to whole ones).
TEST_F(KmlBatchTest, ExtractionIntoAnUnusableSystemFailsAndWritesNothing) {
  ov_test::write_file(project / "road.kml",
                      "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><name>Road</name>"
                      "<LineString><coordinates>-105.5,40.25 -105,40</coordinates></LineString></Placemark></kml>");
  struct {
    const char* settings;
    const char* message;
  } const cases[] = {
      {"DEFINE: UNITZ XY_UNITS 4\nDEFINE: UNITZ UTM_ZONE 13\nDEFINE: UNITZ UTM_DATUM 77\n", "UTM datum 77"},
      {"DEFINE: UNITZ XY_UNITS 7\n", "XY_UNITS 7"},
  };
  for (const auto& c : cases) {
    run(std::string("DEFINE: KML_EXTRACT INPUT_FILE road.kml\n") + c.settings + "EXECUTE: kml_extract_polylines\n");
    EXPECT_EQ(exit_code, 1) << c.settings;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(project / "Polyline_0001.OvDat")) << c.settings;
  }
}

// A file that holds nothing the command extracts fails the run with a
// reason, so that later lines do not go on with an empty sheet.
TEST_F(KmlBatchTest, ExtractionThatFindsNothingFails) {
  ov_test::write_file(project / "road.kml",
                      "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><name>Road</name>"
                      "<LineString><coordinates>-105.5,40.25 -105,40</coordinates></LineString></Placemark></kml>");
  run("DEFINE: KML_EXTRACT INPUT_FILE road.kml\nDEFINE: UNITZ XY_UNITS 1\nEXECUTE: kml_extract_points\n");
  EXPECT_EQ(exit_code, 1);
  EXPECT_NE(errors.find("No points were found in"), std::string::npos) << errors;
}

// Two extractions in one script: the second replaces the untitled sheet the
// first filled without a save question nobody can answer, and the export
// after it writes the second file's points, not the first's.
TEST_F(KmlBatchTest, ASecondExtractionReplacesTheUntitledSheetWithoutAskingToSaveIt) {
  const auto point_file = [&](const char* name, double lon) {
    ov_test::write_file(project / name,
                        std::string("<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><name>P</name>"
                                    "<Point><coordinates>") +
                            std::to_string(lon) + ",40,0</coordinates></Point></Placemark></kml>");
  };
  point_file("first.kml", -105.5);
  point_file("second.kml", -104.25);
  const std::string head =
      "DEFINE: UNITZ XY_UNITS 1\n"
      "DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES No\n"
      "DEFINE: KML_EXTRACT INPUT_FILE first.kml\n"
      "EXECUTE: kml_extract_points\n";
  const std::string export_lines =
      "DEFINE: EXPORT_TXT REPORT_NAME points.txt\n"
      "EXECUTE: tv_2_txt\n";
  run(head + "DEFINE: KML_EXTRACT INPUT_FILE second.kml\nEXECUTE: kml_extract_points\n" + export_lines);
  ASSERT_EQ(exit_code, 0) << errors;
  const std::string points = ov_test::read_file(project / "points.txt");
  EXPECT_NE(points.find("-104.25"), std::string::npos) << points;
  EXPECT_EQ(points.find("-105.5"), std::string::npos) << points;
  EXPECT_FALSE(fs::exists(project / "Untitled.ovDat"));

}

// A tour on an empty datasheet stops before any package, naming the
// coordinate column that the sheet does not have.
TEST_F(KmlBatchTest, ATourNeedsCoordinateUnits) {
  run("EXECUTE: ge_flyover1\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("X_COLUMN) does not exist: the datasheet has no data columns."), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(project / "Globrix_000.kmz"));
}

}  // namespace
