// Survey traverses reduced from control stations and shots by the built
// program from scripts: the station table, the 3D diagram, panels, tubes,
// the map and the cavern model read back by value.

#include <cmath>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/block/solid.h"
#include "plot2d/sc_base.h"
#include "scene_tool_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;
using namespace tool_test::sheet_columns;

const std::vector<std::string> survey_keys = {
    "STATION_NUMBER_COLUMN", "STATION_DESCRIPTION_COLUMN", "STATION_X_COLUMN", "STATION_Y_COLUMN",
    "STATION_Z_COLUMN",      "FROM_COLUMN",                "TO_COLUMN",        "BEARING_COLUMN",
    "INCLINATION_COLUMN",    "DISTANCE_COLUMN",            "INSTRUMENT_HEIGHT_COLUMN", "TARGET_HEIGHT_COLUMN",
    "INITIAL_RADIUS_COLUMN", "FINAL_RADIUS_COLUMN",        "COLOR_COLUMN",     "PANEL_POINT_1_COLUMN",
    "PANEL_POINT_2_COLUMN",  "PANEL_POINT_3_COLUMN",       "PANEL_POINT_4_COLUMN"};

class SurveyBatchTest : public ToolBatchTest {
 protected:
  // Control station 1 at (100, 100, 50). Shots: 1 to 2 east, level, 10
  // (instrument and target heights 1.5 each); a backward shot from 2 to 3,
  // bearing 0, 60 from the vertical, 20; 6 to 7 and 4 to 6 before 2 to 4
  // in the sheet, so two runs reach 6 and not 7; a closing shot 1 to 3;
  // station 10 named only. Panel rows: 2, 3, 4 (a triangle) and 1, 2, 4, 3.
  void write_survey(const std::vector<std::vector<std::string>>& rows) {
    Write_Typed_Sheet(site / "Survey.ovDat",
                      {angle, text, x, y, z, angle, angle, angle, angle, z, z, z, z, z, colour, angle, angle, angle,
                       angle},
                      rows);
  }
  void write_standard_survey() {
    write_survey({{"1", "Benchmark", "100", "100", "50"},
                  {"", "", "", "", "", "1", "2", "90", "90", "10", "1.5", "1.5", "2", "4", "255"},
                  {"", "", "", "", "", "3", "2", "0", "60", "20", "", "", "", "", "65280"},
                  {"", "", "", "", "", "6", "7", "90", "90", "10"},
                  {"", "", "", "", "", "4", "6", "90", "90", "10"},
                  {"", "", "", "", "", "2", "4", "0", "90", "10"},
                  {"", "", "", "", "", "1", "3", "0", "90", "99"},
                  {"10", "Lost marker"},
                  {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "2", "3", "4", ""},
                  {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "1", "2", "4", "3"}});
  }
  std::string run_survey(const std::string& command, const std::string& extra, const std::string& dimensions =
                                                                                    "0 200 10 0 200 10 0 100 10") {
    const ov_test::batch_run result =
        run(dimensions, "DEFINE: SYS USE_CUSTOM_SIZE Yes\r\nDEFINE: SYS CUSTOM_DIAGRAM_SIZE 100\r\n"
                        "DATASHEET: Survey.ovDat\r\n" +
                            Column_Lines("SURVEY", survey_keys) + "DEFINE: SURVEY NORMAL_INCLINATION No\r\n" +
                            extra +
                            "DEFINE: GENERAL DATASHEET_OUTPUT Table.ovDat\r\nDEFINE: GENERAL 2D_OUTPUT Map.Ov2D\r\n"
                            "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n"
                            "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\r\nDEFINE: GENERAL 3D_OUTPUT Survey.Du3Z\r\n"
                            "EXECUTE: " +
                            command + "\r\n");
    return result.errors;
  }
  pugi::xml_document scene() {
    pugi::xml_document document;
    Load_Scene_File((site / "Survey.Du3Z").string(), document);
    return document;
  }
};

// A forward shot and a backward shot place their stations as a forward
// shot would; heights add and subtract; stations beyond two runs of the
// sheet, and numbers with no data, are listed as not computed.
TEST_F(SurveyBatchTest, the_station_table_lists_every_number_up_to_the_highest) {
  write_standard_survey();
  const std::string errors = run_survey("survey_to_xyz", "");
  auto table = load_sheet(site / "Table.ovDat");
  EXPECT_EQ(table->Cells(3, 0), "X (Easting)") << errors;
  const double h = 20 * std::cos(M_PI / 6);
  const struct {
    int station;
    double x, y, z;
  } expected[] = {{1, 100, 100, 50}, {2, 110, 100, 50}, {3, 110, 100 - h, 40}, {4, 110, 110, 50}, {6, 120, 110, 50}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.station);
    EXPECT_EQ(table->Cells(2, table->Grid_Row_Of(e.station)), std::to_string(e.station));
    // Written with the decimals of the output units (none here).
    EXPECT_NEAR(Cell_Number(*table, 3, e.station), e.x, 0.5);
    EXPECT_NEAR(Cell_Number(*table, 4, e.station), e.y, 0.5);
    EXPECT_NEAR(Cell_Number(*table, 5, e.station), e.z, 0.5);
  }
  EXPECT_EQ(table->Cells(6, table->Grid_Row_Of(1)), "Benchmark");
  for (const int lost : {5, 7, 8, 9, 10})
    EXPECT_EQ(table->Cells(4, table->Grid_Row_Of(lost)), "Error: Unable to compute XYZ for this point.") << lost;
  EXPECT_EQ(table->Cells(6, table->Grid_Row_Of(10)), "");
}

// A declination turns every shot by its angle about the station it is shot
// from: 90 degrees east puts station 2 south of station 1 and the backward
// shot's station 3 west of station 2. The menu offers the value, so it must
// not be read and dropped.
TEST_F(SurveyBatchTest, the_declination_turns_every_bearing_before_the_stations_are_placed) {
  write_standard_survey();
  const std::string errors = run_survey("survey_to_xyz", "DEFINE: SURVEY DECLINATION 90\r\n");
  auto table = load_sheet(site / "Table.ovDat");
  const double h = 20 * std::cos(M_PI / 6);
  const struct {
    int station;
    double x, y;
  } expected[] = {{2, 100, 90}, {3, 100 - h, 90}, {4, 110, 90}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.station);
    EXPECT_NEAR(Cell_Number(*table, 3, e.station), e.x, 0.5) << errors;
    EXPECT_NEAR(Cell_Number(*table, 4, e.station), e.y, 0.5);
  }
}

// The diagram's legs (four computed shots, the closing one left out) as
// cylinders from their from-stations, their labels at the midpoints, and
// a sphere at every station reached, control stations in their colour.
TEST_F(SurveyBatchTest, the_3d_diagram_draws_the_computed_legs_and_stations) {
  write_standard_survey();
  const std::string errors = run_survey(
      "survey_to_diagram",
      "DEFINE: SURVEY_3D PLOT_SPHERES Yes\r\nDEFINE: SURVEY_3D SPHERE_RADIUS 1\r\n"
      "DEFINE: SURVEY_3D CONTROL_COLOR 255\r\nDEFINE: SURVEY_3D STATION_COLOR 16711680\r\n"
      "DEFINE: SURVEY_3D PLOT_TRAVERSE_LINES Yes\r\nDEFINE: SURVEY_3D TRAVERSE_LINE_RADIUS 0.5\r\n"
      "DEFINE: SURVEY_3D PLOT_TRAVERSE_LABELS Yes\r\nDEFINE: SURVEY_3D TRAVERSE_X_OFFSET 0\r\n"
      "DEFINE: SURVEY_3D TRAVERSE_Y_OFFSET 0\r\nDEFINE: SURVEY_3D TRAVERSE_Z_OFFSET 2\r\n"
      "DEFINE: SURVEY_3D PLOT_STATION_LABELS Yes\r\nDEFINE: SURVEY_3D PLOT_STATION_NUMBERS Yes\r\n"
      "DEFINE: SURVEY_3D PLOT_ELEVATIONS No\r\nDEFINE: SURVEY_3D PLOT_COORDINATES No\r\n"
      "DEFINE: SURVEY_3D PLOT_OBSERVATIONS No\r\n");
  pugi::xml_document document = scene();
  const auto legs = Select(document, "//CYLINDERS[NAME='Traverse Lines']/CYLINDER");
  ASSERT_EQ(legs.size(), 4u) << errors;
  Expect_Points(Vertices_Of(legs[0]), {{100, 100, 50}, {110, 100, 50}}, 1e-6);
  const auto labels = Select(document, "//BMPTEXT[NAME='Traverse Labels']/TEXT_DATA");
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_STREQ(labels[0].child_value("CAPTION"), "A=90.0 I=0.0 D=10.0");
  Expect_Points(Vertices_Of(labels[0]), {{105, 100, 52}, {105, 100, 50}}, 1e-6);
  // The backward shot keeps its negated inclination.
  EXPECT_STREQ(labels[1].child_value("CAPTION"), "A=0.0 I=-30.0 D=20.0");
  const auto spheres = Select(document, "//OBLATES[NAME='Points']/SPHERE");
  ASSERT_EQ(spheres.size(), 5u);
  EXPECT_EQ(spheres[0].child("COLOR").attribute("Red").as_int(), 255);
  EXPECT_EQ(spheres[1].child("COLOR").attribute("Blue").as_int(), 255);
  EXPECT_EQ(Select(document, "//BMPTEXT[NAME='Station Numbers']/TEXT_DATA").size(), 5u);
  EXPECT_TRUE(Select(document, "//BMPTEXT[NAME='Elevations']").empty());
}

// Panels of stations (a row without a fourth point is a triangle), tapered
// tubes named by their stations, and the map's legs and station symbols.
TEST_F(SurveyBatchTest, panels_tubes_and_the_map) {
  write_standard_survey();
  std::string errors = run_survey("survey_to_panels", "DEFINE: SURVEY_3D PANEL_COLOR 255\r\n");
  pugi::xml_document panels = scene();
  const auto strips = Select(panels, "//GROUP[@Name='Panels']/TRI_LIST");
  ASSERT_EQ(strips.size(), 2u) << errors;
  EXPECT_STREQ(strips[0].child_value("NAME"), "2/3/4/4");
  EXPECT_STREQ(strips[1].child_value("NAME"), "1/2/4/3");
  // Written p1, p2, p4, p3 as a strip.
  const double h = 20 * std::cos(M_PI / 6);
  Expect_Points(Vertices_Of(strips[0]), {{110, 100, 50}, {110, 100 - h, 40}, {110, 110, 50}, {110, 110, 50}}, 1e-6);

  errors = run_survey("survey_to_tubes", "DEFINE: SURVEY_3D FILL Yes\r\nDEFINE: SURVEY_3D CAPPED Yes\r\n");
  pugi::xml_document tubes = scene();
  const auto group = Select(tubes, "//GROUP[@Name='Tubes']");
  ASSERT_EQ(group.size(), 1u) << errors;
  std::vector<std::string> names;
  for (pugi::xml_node frustum : group[0].children("GROUP")) names.push_back(frustum.attribute("Name").value());
  EXPECT_EQ(names, (std::vector<std::string>{"1-2", "3-2", "2-4", "4-6"}));

  errors = run_survey("survey_to_map", "DEFINE: SURVEY_2D PLOT_SYMBOLS Yes\r\nDEFINE: SURVEY_2D SYMBOL_SIZE 1\r\n"
                                       "DEFINE: SURVEY_2D PLOT_TRAVERSE_LINES Yes\r\n"
                                       "DEFINE: SURVEY_2D PLOT_TRAVERSE_LABELS Yes\r\n"
                                       "DEFINE: SURVEY_2D PLOT_STATION_NUMBERS Yes\r\n"
                                       "DEFINE: SURVEY_2D PLOT_ELEVATION_LABELS No\r\n"
                                       "DEFINE: SURVEY_2D PLOT_COORDINATE_LABELS No\r\n"
                                       "DEFINE: SURVEY_2D PLOT_OBSERVATION_LABELS No\r\n");
  const auto map = ov_test::Load_Plot(site / "Map.Ov2D");
  ASSERT_NE(map, nullptr) << errors;
  int lines = 0, symbols = 0, texts = 0;
  for (const TSCBase* item : map->Items()) {
    lines += item->Kind() == TSCKind::Line;
    symbols += item->Kind() == TSCKind::Symbol;
    texts += item->Kind() == TSCKind::Text;
  }
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(symbols, 5);
  EXPECT_EQ(texts, 4 + 5);
}

// The cavern model: nodes within a leg's tube take the interior value, the
// rest the exterior value; a tube of one radius, and one widening from 0 to
// 20 (measured, as the system's tube test does, from the point that divides
// the leg as the node's distances to its ends do) whose last two
// cross-sections take in the four nodes beside the axis.
TEST_F(SurveyBatchTest, the_cavern_model_marks_the_nodes_inside_the_tubes) {
  write_survey({{"1", "Portal", "100", "100", "50"},
                {"", "", "", "", "", "1", "2", "90", "90", "30", "", "", "5", "5"},
                {"", "", "", "", "", "2", "3", "0", "90", "30", "", "", "0", "20"}});
  const std::string errors =
      run_survey("survey_to_cavern", "DEFINE: SURVEY_TO_CAVERN SOLID_NAME Cavern.OvMod\r\n"
                                     "DEFINE: SURVEY_TO_CAVERN INTERIOR_VALUE 1\r\nDEFINE: SURVEY_TO_CAVERN EXTERIOR_VALUE 0\r\n");
  TSolid model;
  std::string name = (site / "Cavern.OvMod").string();
  ASSERT_TRUE(model.Load_Model(name, true)) << errors;
  std::vector<std::array<int, 3>> inside;
  for (int i = 0; i < model.X_Nodes; ++i)
    for (int j = 0; j < model.Y_Nodes; ++j)
      for (int k = 0; k < model.Z_Nodes; ++k)
        if (model.model[i][j][k] == 1.0f) inside.push_back({i, j, k});
  const std::vector<std::array<int, 3>> expected = {
      {10, 10, 5}, {11, 10, 5}, {12, 10, 5}, {12, 12, 5}, {12, 13, 5}, {13, 10, 5}, {13, 11, 5}, {13, 12, 4},
      {13, 12, 5}, {13, 12, 6}, {13, 13, 4}, {13, 13, 5}, {13, 13, 6}, {14, 12, 5}, {14, 13, 5}};
  EXPECT_EQ(inside, expected);
}

}  // namespace
