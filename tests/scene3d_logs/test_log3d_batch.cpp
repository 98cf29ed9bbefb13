// The 3D strip logs run by the built program from an .ocl script on a small
// project that the script itself fills: the scene files are read back and
// the cylinders, curves and labels are checked against the database's
// depths along each borehole path; the files read back in the viewer's
// scene reader too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_solids.h"
#include "database/worm.h"
#include "graphics_tables/graphics_fixture.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// BH-1: vertical, collar (100, 200) at 50 m, 30 m deep: sand 0-10 (fills
// 100 %), clay 10-25 (50 %), gravel 25-30; units Upper 0-12 and Lower
// 12-30; a casing 0-20 of 0.4 m and a screen 20-28 of 0.1 to 0.2 m; gold
// 2, 5 and 8 over 0-10, 10-20, 20-30; temperatures 10, 20, 30 at 5, 15, 25.
// C-3: collar (0, 0) at 10 m, 20 m deep, straight at azimuth 90 (east) and
// inclination -30: sand 0-8, clay 8-20. Sizes are percentages of a 100 m
// project, so one percent is one metre.
const std::string Project_Script = std::string(ov_test::Metres_Units_Script) + R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-1', 1, 1, 100, 200, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('C-3', 1, 1, 0, 0, 10, 10, 20, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, -30 FROM [Location] WHERE [Name] = 'C-3'
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('D-4', 1, 1, 0, 100, 20, 20, 10, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 0, -90 FROM [Location] WHERE [Name] = 'D-4'
SQL-END:
SQL:
INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 10, 90, -45 FROM [Location] WHERE [Name] = 'D-4'
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES ('Sand', 5, 3, 1, 65535, 0, 100, 1, 1)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES ('Clay', 9, 3, 1, 8421504, 0, 50, 1, 2)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES ('Gravel', 12, 3, 1, 33023, 0, 100, 1, 3)
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) SELECT L.[BhId], 0, 10, T.[LithTypeId], 'fine' FROM [Location] L, [LithType] T WHERE T.[Name] = 'Sand' AND L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 10, 25, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Clay' AND L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 25, 30, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Gravel' AND L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 0, 8, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Sand' AND L.[Name] = 'C-3'
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 8, 20, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Clay' AND L.[Name] = 'C-3'
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 0, 3.5, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Sand' AND L.[Name] = 'D-4'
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
INSERT INTO [WellConstructionType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES ('Casing', 0, 3, 1, 12632256, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [WellConstructionType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES ('Screen', 20, 3, 1, 16777215, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [WellConstruction] ([BhId], [Depth1], [Depth2], [WellConstTypeId], [Offset], [Diameter1], [Diameter2]) SELECT L.[BhId], 0, 20, T.[WellConstTypeId], 0, 0, 0.4 FROM [Location] L, [WellConstructionType] T WHERE T.[Name] = 'Casing' AND L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [WellConstruction] ([BhId], [Depth1], [Depth2], [WellConstTypeId], [Offset], [Diameter1], [Diameter2]) SELECT L.[BhId], 20, 28, T.[WellConstTypeId], 0, 0.1, 0.2 FROM [Location] L, [WellConstructionType] T WHERE T.[Name] = 'Screen' AND L.[Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [IntervalType] ([IntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Gold', 1, 0)
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 0, 10, 2 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 10, 20, 5 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 20, 30, 8 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [PointType] ([PointTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Temperature', 1, 0)
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 5, 10 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 15, 20 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 25, 30 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination], [Radius], [Aperture], [Color]) SELECT [BhId], 12, 90, 45, 1.5, 0.2, 255 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color]) SELECT [BhId], 0, 30, 255 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [AquiferType] ([AquiferTypeId], [Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES (3, 'Water', 0, 3, 1, 16764057, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId]) SELECT [BhId], -2, -1, 3 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId]) SELECT [BhId], -2, 5, 3 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Vector] ([BhId], [Depth], [Azimuth], [Inclination], [Color], [Value]) SELECT [BhId], 3, 45, 10, 255, 0 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
SQL:
INSERT INTO [Vector] ([BhId], [Depth], [Azimuth], [Inclination], [Color], [Value]) SELECT [BhId], 6, 45, 10, 255, 50 FROM [Location] WHERE [Name] = 'BH-1'
SQL-END:
EXECUTE: refresh_database
DIMENSIONS: 0 200 10 0 300 10 0 100 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DEFINE: SYS USE_CUSTOM_SIZE Yes
DEFINE: SYS CUSTOM_DIAGRAM_SIZE 100
DEFINE: WORM AUTOMATIC No
DEFINE: WORM MANUAL_SPACING 1
DEFINE: LOG3D PLOT_TITLE Yes
DEFINE: LOG3D TITLE_AUTO_OFFSET No
DEFINE: LOG3D TITLE_OFFSET 5
DEFINE: LOG3D PLOT_AXIS No
DEFINE: LOG3D DEPTHBAR_PLOT Yes
DEFINE: LOG3D AUTOMATIC_DEPTHBAR No
DEFINE: LOG3D DEPTHBAR_INTERVAL 10
DEFINE: LOG3D LITH_PLOT Yes
DEFINE: LOG3D LITH_OFFSET_DISTANCE 0
DEFINE: LOG3D LITH_COLUMN_RADIUS 2
DEFINE: LOG3D LITH_COLUMN_TITLE Lithology
DEFINE: LOG3D STRAT_PLOT Yes
DEFINE: LOG3D STRAT_OFFSET_DIRECTION 90
DEFINE: LOG3D STRAT_OFFSET_DISTANCE 5
DEFINE: LOG3D STRAT_COLUMN_RADIUS 1
DEFINE: LOG3D CONSTRUCTION_PLOT Yes
DEFINE: LOG3D CONSTRUCTION_OFFSET_DISTANCE 0
DEFINE: LOG3D CONSTRUCTION_COLUMN_RADIUS 2
DEFINE: LOG3D IDATA_1_PLOT Yes
DEFINE: LOG3D IDATA_1_OFFSET_DIRECTION 180
DEFINE: LOG3D IDATA_1_OFFSET_DISTANCE 8
DEFINE: LOG3D IDATA_1_COLUMN_RADIUS 2
DEFINE: LOG3D IDATA_1_SCALE_TYPE 1
DEFINE: LOG3D IDATA_1_MIN 0
DEFINE: LOG3D IDATA_1_MAX 10
DEFINE: LOG3D IDATA_1_FILL_STYLE 1
DEFINE: LOG3D IDATA_1_SHAPE 2
DEFINE: LOG3D IDATA_2_PLOT Yes
DEFINE: LOG3D IDATA_2_OFFSET_DIRECTION 0
DEFINE: LOG3D IDATA_2_OFFSET_DISTANCE 10
DEFINE: LOG3D IDATA_2_COLUMN_RADIUS 2
DEFINE: LOG3D IDATA_2_SCALE_TYPE 1
DEFINE: LOG3D IDATA_2_MIN 0
DEFINE: LOG3D IDATA_2_MAX 10
DEFINE: LOG3D IDATA_2_FILL_STYLE 1
DEFINE: LOG3D IDATA_2_SHAPE 1
DEFINE: LOG3D IDATA_2_TUBE_LEFT_TO_RIGHT Yes
DEFINE: LOG3D IDATA_2_LABEL_INTERVALS Yes
DEFINE: LOG3D IDATA_2_DECIMALS 1
DEFINE: LOG3D PDATA_1_PLOT Yes
DEFINE: LOG3D PDATA_1_OFFSET_DIRECTION 270
DEFINE: LOG3D PDATA_1_OFFSET_DISTANCE 12
DEFINE: LOG3D PDATA_1_COLUMN_RADIUS 2
DEFINE: LOG3D PDATA_1_AUTOSCALE No
DEFINE: LOG3D PDATA_1_MIN 0.3
DEFINE: LOG3D PDATA_1_MAX 39.6
DEFINE: LOG3D PDATA_1_LINE Yes
DEFINE: LOG3D PDATA_1_DISCS Yes
DEFINE: LOG3D PDATA_1_DISC_COLOR_SCHEME 1
DEFINE: LOG3D PDATA_1_AUTO_THICKNESS Yes
DEFINE: LOG3D PDATA_2_PLOT Yes
DEFINE: LOG3D PDATA_2_OFFSET_DIRECTION 90
DEFINE: LOG3D PDATA_2_OFFSET_DISTANCE 12
DEFINE: LOG3D PDATA_2_COLUMN_RADIUS 2
DEFINE: LOG3D PDATA_2_AUTOSCALE Yes
DEFINE: LOG3D PDATA_2_LOGARITHMIC Yes
DEFINE: LOG3D PDATA_2_LINE Yes
DEFINE: LOG3D PDATA_2_FILL_STYLE 0
DEFINE: LOG3D PDATA_2_DISCS No
DEFINE: LOG3D FRACTURE_PLOT Yes
DEFINE: LOG3D COLOR_PLOT Yes
DEFINE: LOG3D AQUIFER_PLOT Yes
DEFINE: LOG3D CLIP_AQUIFERS Yes
DEFINE: LOG3D AQUIFER_FILL_COLUMN Yes
DEFINE: LOG3D AQUIFER_PLOT_SYMBOL No
DEFINE: LOG3D VECTOR_PLOT Yes
DEFINE: 3D_LITH_LEGEND INCLUDE Yes
DEFINE: GENERAL BOREHOLE_NAME c-3
DEFINE: GENERAL 3D_OUTPUT Single.du3z
EXECUTE: log_3d
DEFINE: 3D_LOGS GROUP_TITLE Logs
DEFINE: GENERAL 3D_OUTPUT All.du3z
EXECUTE: log_fence
DEFINE: 3D_LOG_CLIP ACTIVE Yes
DEFINE: 3D_LOG_CLIP Z_CLIPPING Yes
DEFINE: 3D_LOG_CLIP Z_MIN 0
DEFINE: 3D_LOG_CLIP Z_MAX 45
DEFINE: LOG3D LITH_LABEL_INTERVALS Yes
DEFINE: LOG3D LITH_PLOT_KEYWORDS Yes
DEFINE: GENERAL BOREHOLE_NAME BH-1
DEFINE: GENERAL 3D_OUTPUT Clipped.du3z
EXECUTE: log_3d
DEFINE: 3D_LOG_CLIP ACTIVE No
DEFINE: LOG3D TITLE_AUTO_OFFSET Yes
DEFINE: LOG3D STRAT_COLUMN_TITLE Stratigraphy
DEFINE: GENERAL 3D_OUTPUT Titles.du3z
EXECUTE: log_fence
)";

// The program runs in the fixture's private home; the scene reader of this
// process reports into the fixture's recorded message boxes.
class Log3DBatchTest : public ov_test::GraphicsTest {
 protected:
  fs::path project;
  int exit_code = -1;
  std::string errors;

  void SetUp() override {
    GraphicsTest::SetUp();
    project = environment.root() / "Site";
    fs::create_directories(project);
    ov_test::write_file(project / "logs.ocl", Project_Script);
    // Script lines name tracks by the project's track names, which the
    // batch program cannot look up yet: the settings name them by number.
    fs::create_directories(project / "System");
    ov_test::write_file(project / "System" / "Menus.Ini", "[LOG3D]\r\nIDATA_1_TRACK=7\r\nIDATA_2_TRACK=7\r\nPDATA_1_TRACK=7\r\nPDATA_2_TRACK=7\r\n");
    const ov_test::batch_result run = ov_test::Run_Program_Script(project / "logs.ocl", 120000);
    ASSERT_TRUE(run.finished);
    exit_code = run.exit_code;
    errors = run.errors;
  }

  static pugi::xml_node group(pugi::xml_node parent, const std::string& name) {
    for (pugi::xml_node child : parent.children("GROUP"))
      if (name == child.attribute("Name").value()) return child;
    return {};
  }
  // Every CYLINDER below the element.
  static std::vector<pugi::xml_node> cylinders(pugi::xml_node parent) {
    std::vector<pugi::xml_node> out;
    for (const pugi::xpath_node& c : parent.select_nodes(".//CYLINDER")) out.push_back(c.node());
    return out;
  }
  struct point {
    double x, y, z;
  };
  static point vertex(pugi::xml_node v) {
    return {std::stod(v.child_value("X")), std::stod(v.child_value("Y")), std::stod(v.child_value("Z"))};
  }
  static std::vector<point> ends(pugi::xml_node cylinder) {
    std::vector<point> out;
    for (pugi::xml_node v : cylinder.children("VERTEX_3D")) out.push_back(vertex(v));
    return out;
  }
  static void expect_near(const point& got, const point& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1E-6) << what;
    EXPECT_NEAR(got.y, want.y, 1E-6) << what;
    EXPECT_NEAR(got.z, want.z, 1E-6) << what;
  }
};

TEST_F(Log3DBatchTest, cylinders_stand_at_the_database_depths_along_each_path_and_the_scene_reads_back) {
  ASSERT_EQ(exit_code, 0) << errors;
  const std::string deg30 = "inclined 30 degrees below east";
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);

  // The single log of C-3 (named in another case) stands straight in the
  // scene's data group; its lithology follows the inclined path.
  pugi::xml_document single;
  ASSERT_TRUE(single.load_file((project / "Single.du3z").c_str())) << errors;
  pugi::xml_node data = single.child("S3D").child("GROUP");
  pugi::xml_node c3 = group(data, "C-3");
  ASSERT_TRUE(c3);
  EXPECT_FALSE(group(data, "BH-1"));
  const std::vector<pugi::xml_node> c3_lith = cylinders(group(c3, "Lithology"));
  ASSERT_EQ(c3_lith.size(), 2u);
  const double c3_depths[][2] = {{0, 8}, {8, 20}};
  for (int k = 0; k < 2; ++k) {
    const std::vector<point> e = ends(c3_lith[k]);
    ASSERT_EQ(e.size(), 2u);
    for (int j = 0; j < 2; ++j) {
      const double d = c3_depths[k][j];
      expect_near(e[j], {d * c30, 0, 10 - d * s30}, deg30 + " at depth " + std::to_string(d));
    }
  }
  // Sand fills the column, clay half of it.
  EXPECT_DOUBLE_EQ(std::stod(c3_lith[0].child_value("RADIUS")), 2);
  EXPECT_DOUBLE_EQ(std::stod(c3_lith[1].child_value("RADIUS")), 1);
  // The title stands 5 % (5 m) above the collar.
  pugi::xml_node title;
  for (pugi::xml_node t : c3.children("BMPTEXT"))
    if (std::string(t.child_value("NAME")) == "C-3") title = t;
  ASSERT_TRUE(title);
  EXPECT_STREQ(title.child("TEXT_DATA").child_value("CAPTION"), "C-3");
  expect_near(vertex(title.child("TEXT_DATA").child("VERTEX_3D")), {0, 0, 15}, "title");

  // All enabled boreholes under the group title.
  pugi::xml_document all;
  ASSERT_TRUE(all.load_file((project / "All.du3z").c_str())) << errors;
  pugi::xml_node logs = group(all.child("S3D").child("GROUP"), "Logs");
  ASSERT_TRUE(logs);
  pugi::xml_node bh1 = group(logs, "BH-1");
  ASSERT_TRUE(bh1);
  ASSERT_TRUE(group(logs, "C-3"));

  struct want_cylinder {
    const char* group;
    double top, base, radius;
    point offset;
  };
  // Lithology on the path; stratigraphy 5 m east; interval data 8 m south,
  // radius value / 10 of 2 m; casing and screen scaled by the largest
  // diameter (0.4 m) within the 2 m column; rock colours in their default
  // place, 3 m to the north-east.
  const want_cylinder wanted[] = {
      {"Lithology", 0, 10, 2, {0, 0, 0}},     {"Lithology", 10, 25, 1, {0, 0, 0}},
      {"Lithology", 25, 30, 2, {0, 0, 0}},    {"Stratigraphy", 0, 12, 1, {5, 0, 0}},
      {"Stratigraphy", 12, 30, 1, {5, 0, 0}}, {"I-Data #1", 0, 10, 0.4, {0, -8, 0}},
      {"I-Data #1", 10, 20, 1, {0, -8, 0}},   {"I-Data #1", 20, 30, 1.6, {0, -8, 0}},
      {"Well Construction", 0, 20, 1, {0, 0, 0}}, {"Well Construction", 20, 28, 0.5, {0, 0, 0}},
      {"Colors", 0, 30, 0, {3 * std::sin(M_PI / 4), 3 * std::cos(M_PI / 4), 0}},
  };
  std::map<std::string, std::size_t> next;
  for (const want_cylinder& w : wanted) {
    const std::vector<pugi::xml_node> found = cylinders(group(bh1, w.group));
    const std::size_t k = next[w.group]++;
    ASSERT_LT(k, found.size()) << w.group;
    const std::vector<point> e = ends(found[k]);
    ASSERT_EQ(e.size(), 2u);
    const std::string what = std::string(w.group) + " " + std::to_string(w.top) + "-" + std::to_string(w.base);
    expect_near(e[0], {100 + w.offset.x, 200 + w.offset.y, 50 - w.top}, what + " top");
    expect_near(e[1], {100 + w.offset.x, 200 + w.offset.y, 50 - w.base}, what + " base");
    if (w.radius > 0) {
      EXPECT_NEAR(std::stod(found[k].child_value("RADIUS")), w.radius, 1E-9) << what;
    }
  }
  EXPECT_EQ(cylinders(group(bh1, "Lithology")).size(), 3u);

  // The same values as tubes, from the column's near edge (8 m north)
  // outward by twice their share of the 2 m radius, as thick as their
  // interval, labelled with one decimal at the interval's middle on the near side.
  pugi::xml_node tubes = group(bh1, "I-Data #2");
  const std::vector<pugi::xml_node> bars = cylinders(tubes);
  ASSERT_EQ(bars.size(), 3u);
  expect_near(ends(bars[1])[0], {100, 208, 35}, "tube start");
  expect_near(ends(bars[1])[1], {100, 210, 35}, "tube end");  // 5 of 10: 2 x 1 m
  EXPECT_DOUBLE_EQ(std::stod(bars[1].child_value("RADIUS")), 5);
  std::vector<std::string> bar_labels;
  for (const pugi::xpath_node& l : group(tubes, "Interval Labels").select_nodes("BMPTEXT/NAME"))
    bar_labels.push_back(l.node().child_value());
  EXPECT_EQ(bar_labels, (std::vector<std::string>{"2.0", "5.0", "8.0"}));

  // C-3 has no rock colours: its column is an empty group.
  pugi::xml_node c3_colours = group(group(logs, "C-3"), "Colors");
  ASSERT_TRUE(c3_colours);
  EXPECT_TRUE(cylinders(c3_colours).empty());

  // D-4 is surveyed: its path is a chain of 1 m steps, and the sand from 0
  // to 3.5 m follows it in four segments whose ends lie on that path.
  TWorm path(1, 10);
  path.Add_Survey_Point(0, 0, -90);
  path.Add_Survey_Point(10, 90, -45);
  path.BuildWorm();
  path.Convert_Worm(1, {0, 100, 20}, 0);
  const std::vector<pugi::xml_node> segments = cylinders(group(group(logs, "D-4"), "Lithology"));
  ASSERT_EQ(segments.size(), 4u);
  const double segment_ends[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 3.5}};
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 2; ++j) {
      TWormRec at{};
      path.Depth_To_XYZ(segment_ends[k][j], at);
      expect_near(ends(segments[k])[j], {at.x, at.y, at.z}, "deviated segment at " + std::to_string(segment_ends[k][j]));
    }
  TWormRec bottom{};
  path.Depth_To_XYZ(3.5, bottom);
  EXPECT_GT(bottom.x, 1E-3);  // the path has turned east by then

  // The temperature trace: a manual scale of 0.3 .. 39.6 becomes 0 .. 40;
  // the column's near edge is 10 m west of the path and each value moves
  // the curve by twice its share of the 2 m radius.
  pugi::xml_node pdata = group(bh1, "P-Data #1");
  ASSERT_TRUE(pdata);
  pugi::xml_node trace = pdata.select_node(".//*[NAME='Log Trace']").node();
  ASSERT_TRUE(trace);
  std::vector<point> curve;
  for (const pugi::xpath_node& v : trace.select_nodes(".//VERTEX_3D")) curve.push_back(vertex(v.node()));
  ASSERT_EQ(curve.size(), 3u);
  const double depths[] = {5, 15, 25}, values[] = {10, 20, 30};
  for (int k = 0; k < 3; ++k)
    expect_near(curve[k], {100 - (10 + 2 * values[k] / 40 * 2), 200, 50 - depths[k]}, "trace");
  // Discs: 10 m apart, so 10 m thick around each sample.
  const std::vector<pugi::xml_node> discs = cylinders(pdata);
  ASSERT_EQ(discs.size(), 3u);
  expect_near(ends(discs[0])[0], {100 - 12, 200, 50}, "first disc top");
  expect_near(ends(discs[0])[1], {100 - 12, 200, 40}, "first disc base");

  // The same temperatures on an automatic logarithmic scale: 10 .. 30
  // spans the decade 10 .. 100, so each value moves the curve 10 m east of
  // the path by twice its share log10(v) - 1 of the 2 m radius, inside the
  // column.
  pugi::xml_node log_trace = group(bh1, "P-Data #2").select_node(".//*[NAME='Log Trace']").node();
  ASSERT_TRUE(log_trace);
  std::vector<point> log_curve;
  for (const pugi::xpath_node& v : log_trace.select_nodes(".//VERTEX_3D")) log_curve.push_back(vertex(v.node()));
  ASSERT_EQ(log_curve.size(), 3u);
  for (int k = 0; k < 3; ++k)
    expect_near(log_curve[k], {100 + 10 + 2 * (std::log10(values[k]) - 1) * 2, 200, 50 - depths[k]}, "log trace");

  // Depth labels every 10 m down to the total depth.
  // They stand beyond the ticks: depth bar 1 m west, ticks 0.5 m, labels 0.5 m more.
  std::vector<std::string> labels;
  pugi::xml_node depth_labels;
  for (pugi::xml_node t : group(bh1, "Depth Bar").children("BMPTEXT"))
    if (std::string(t.child_value("NAME")) == "Depth Labels") depth_labels = t;
  ASSERT_TRUE(depth_labels);
  for (pugi::xml_node t : depth_labels.children("TEXT_DATA")) labels.push_back(t.child_value("CAPTION"));
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "10", "20", "30"}));
  expect_near(vertex(depth_labels.child("TEXT_DATA").child("VERTEX_3D")), {98, 200, 50}, "first depth label");

  // Aquifers cut at the collar: the one wholly above it is left out, the
  // other runs from the collar to 5 m, in the column 3 m south.
  const std::vector<pugi::xml_node> aquifers = cylinders(group(bh1, "Aquifers"));
  ASSERT_EQ(aquifers.size(), 1u);
  expect_near(ends(aquifers[0])[0], {100, 197, 50}, "aquifer top");
  expect_near(ends(aquifers[0])[1], {100, 197, 45}, "aquifer base");
  // A vector of value 0 is not drawn.
  const pugi::xpath_node_set arrows = group(bh1, "Vectors").select_nodes(".//ARROW");
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_STREQ(arrows.first().node().child_value("NAME"), "6.0");

  // The automatic lithology legend is wanted; the others are not.
  std::size_t pattern_legends = 0;
  for (pugi::xml_node legend : all.child("S3D").child("LEGENDS").children("PATLEGEND")) {
    ++pattern_legends;
    EXPECT_STREQ(legend.attribute("Type").value(), "Lithology");
  }
  EXPECT_EQ(pattern_legends, 1u);

  // The viewer's reader takes the file: every cylinder list becomes a
  // boring object, with the file's (east, north, up) as (x, z, y).
  TS3DScene scene;
  TSceneDocumentState state;
  pugi::xml_document document;
  Load_Scene_File((project / "All.du3z").string(), document);
  Read_Scene_Document(document, scene, state);
  // Pattern legends are kept for viewers that draw them; nothing else is
  // left unread.
  for (const std::string& warning : state.Warnings) {
    EXPECT_NE(warning.find("<PATLEGEND>"), std::string::npos) << warning;
  }
  std::size_t borings = 0;
  const T3DRadiusBoring* first_lith = nullptr;
  std::function<void(const TSceneTreeItem&)> walk = [&](const TSceneTreeItem& item) {
    if (const auto* b = dynamic_cast<const T3DRadiusBoring*>(item.Data())) {
      ++borings;
      if (!first_lith && b->Count == 1 && std::fabs(b->Data[0].Radius - 1) < 1E-9 &&
          std::fabs(b->Data[0].Top.y - 40) < 1E-6 && std::fabs(b->Data[0].Top.x - 100) < 1E-6)
        first_lith = b;
    }
    for (std::int32_t i = 0; i < item.Count(); ++i) walk(*item.Child(i));
  };
  walk(*Scene_Roots(scene).Data);
  // (A list that stayed empty, such as the interval track of C-3, which
  // has no interval data, is no object of the viewer.)
  EXPECT_EQ(borings, all.select_nodes("//CYLINDERS[CYLINDER]").size());
  ASSERT_NE(first_lith, nullptr) << "the clay cylinder of BH-1";
  EXPECT_NEAR(first_lith->Data[0].Base.y, 25, 1E-6);
  EXPECT_NEAR(first_lith->Data[0].Top.z, 200, 1E-6);
}

TEST_F(Log3DBatchTest, a_clipping_box_cuts_intervals_and_their_names_and_labels_follow) {
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document clipped;
  ASSERT_TRUE(clipped.load_file((project / "Clipped.du3z").c_str())) << errors;
  pugi::xml_node bh1 = group(clipped.child("S3D").child("GROUP"), "BH-1");
  ASSERT_TRUE(bh1);
  // The box ends at elevation 45: sand (0-10 m below a 50 m collar) is cut
  // to 5-10 m and named so; the other intervals lie inside.
  pugi::xml_node lithology = group(bh1, "Lithology");
  std::vector<std::string> names;
  for (pugi::xml_node c : lithology.children("CYLINDERS")) names.push_back(c.child_value("NAME"));
  EXPECT_EQ(names, (std::vector<std::string>{"5.0 - 10.0", "10.0 - 25.0", "25.0 - 30.0"}));
  const std::vector<pugi::xml_node> cut = cylinders(lithology);
  ASSERT_EQ(cut.size(), 3u);
  expect_near(ends(cut[0])[0], {100, 200, 45}, "cut top");
  expect_near(ends(cut[0])[1], {100, 200, 40}, "cut base");
  // Interval labels with the lithology names stand at the middle of what
  // is drawn, beyond the column's radius and the label offset.
  std::vector<std::string> captions;
  for (pugi::xml_node l : lithology.children("BMPTEXT"))
    if (std::string(l.child_value("NAME")) != "Lithology") captions.push_back(l.child_value("NAME"));
  EXPECT_EQ(captions, (std::vector<std::string>{"Sand", "Clay", "Gravel"}));
  pugi::xml_node sand;
  for (pugi::xml_node l : lithology.children("BMPTEXT"))
    if (std::string(l.child_value("NAME")) == "Sand") sand = l;
  // (2 m radius and the default 1 m label offset east of the path.)
  expect_near(vertex(sand.child("TEXT_DATA").child("VERTEX_3D")), {103, 200, 42.5}, "sand label");
  // The title: the first path point inside the box is 5 m down, raised by
  // one path step (1 m), then 5 m for the title offset.
  pugi::xml_node title;
  for (pugi::xml_node t : bh1.children("BMPTEXT"))
    if (std::string(t.child_value("NAME")) == "BH-1") title = t;
  ASSERT_TRUE(title);
  expect_near(vertex(title.child("TEXT_DATA").child("VERTEX_3D")), {100, 200, 51}, "clipped title");
}

// With the title's automatic offset (1 %, 1 m) and the column titles' own
// (1 m), the lithology's title, on the path, and the borehole's would be one
// over the other: the borehole's stands a column-title step above them.
TEST_F(Log3DBatchTest, the_borehole_title_stands_above_the_column_titles) {
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((project / "Titles.du3z").c_str())) << errors;
  pugi::xml_node logs = group(scene.child("S3D").child("GROUP"), "Logs");
  ASSERT_TRUE(logs);
  const struct {
    const char* name;
    double collar;
  } holes[] = {{"BH-1", 50}, {"C-3", 10}, {"D-4", 20}};
  for (const auto& hole : holes) {
    SCOPED_TRACE(hole.name);
    pugi::xml_node log = group(logs, hole.name);
    ASSERT_TRUE(log);
    pugi::xml_node title;
    for (pugi::xml_node t : log.children("BMPTEXT"))
      if (std::string(t.child_value("NAME")) == hole.name) title = t;
    ASSERT_TRUE(title);
    const double title_z = vertex(title.child("TEXT_DATA").child("VERTEX_3D")).z;
    EXPECT_NEAR(title_z, hole.collar + 2, 1E-6);
    std::vector<std::string> column_titles;
    for (const pugi::xpath_node& found : log.select_nodes(".//GROUP[@Name='Column Title']/BMPTEXT")) {
      pugi::xml_node label = found.node();
      column_titles.emplace_back(label.child_value("NAME"));
      EXPECT_NEAR(vertex(label.child("TEXT_DATA").child("VERTEX_3D")).z, hole.collar + 1, 1E-6) << column_titles.back();
    }
    EXPECT_NE(std::find(column_titles.begin(), column_titles.end(), "Lithology"), column_titles.end());
    if (std::string(hole.name) == "BH-1")  // the one with stratigraphy
      EXPECT_NE(std::find(column_titles.begin(), column_titles.end(), "Stratigraphy"), column_titles.end());
  }
}

}  // namespace
