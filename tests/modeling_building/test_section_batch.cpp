#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "modeling_building/section_batch_site.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"
#include "plot2d/sc_text.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// The section sample's database copied into a project folder of its own,
// where the built program runs a script on it in batch mode.
class SectionBatchTest : public SectionBatchSiteTest {
 protected:

  void SetUp() override {
    SectionBatchSiteTest::SetUp();
    if (IsSkipped()) return;
    Make_Site("Cut");
  }

  static std::string traverse(const std::vector<xy_type>& vertices) {
    std::string lines = "SQL:\nDELETE FROM [Section]\nSQL-END:\n";
    for (const xy_type& v : vertices)
      lines += "SQL:\nINSERT INTO [Section] ([X], [Y]) VALUES (" + std::to_string(v.x) + ", " + std::to_string(v.y) +
               ")\nSQL-END:\n";
    return lines;
  }

  std::unique_ptr<S2D_Object> page(const std::string& name) {
    const fs::path file = site / name;
    EXPECT_TRUE(fs::exists(file)) << file;
    return std::make_unique<S2D_Object>(scUnknown, false, file.string());
  }
};

const char* const project_lines =
    "DIMENSIONS: 0 400 50 0 300 50 40 120 10\n"
    "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
    "DEFINE: BM_MAP INCLUDE_BOREHOLES No\n"
    "DEFINE: MAP_BORDER PLOT_BORDER No\n";

TEST_P(SectionBatchTest, AStratigraphicSectionScriptDrawsTheContactsWithItsIndexMapBelow) {
  run(std::string(project_lines) + traverse({{50, 50}, {200, 50}, {350, 50}, {350, 250}}) +
      "DEFINE: PROFILE_MAP INCLUDE Yes\n"
      "DEFINE: PROFILE_OPTIONS APPEND_INDEX_MAP Yes\n"
      "DEFINE: PROFILE_OPTIONS INDEX_MAP_POSITION 3\n"
      "DEFINE: PROFILE_OPTIONS LEFT_LABEL West\n"
      "DEFINE: PROFILE_OPTIONS RIGHT_LABEL North\n"
      "DEFINE: GENERAL 2D_OUTPUT Strat_Section.Ov2D\n"
      "EXECUTE: strat_section\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> section = page("Strat_Section.Ov2D");
  EXPECT_EQ(section->Header().Diagram, scSection);
  const auto sand = Section_Items_Of(*section, "TSCPolyfill", section->Layer_Number("Sand"));
  const auto rock = Section_Items_Of(*section, "TSCPolyfill", section->Layer_Number("Rock"));
  // At S-1, S-5, S-2 and S-4: the ground, the sand base and the rock base
  // from the database (elevation minus depth).
  struct {
    double x, ground, sand_base;
  } const boreholes[] = {{0, 100, 10}, {150, 107.5, 4}, {300, 115, 10}, {500, 115, 10}};
  const double tolerance = 1e-6 * 80;
  for (const auto& b : boreholes) {
    EXPECT_NEAR(Section_Band_At(sand, b.x).first, b.ground, tolerance) << b.x;
    EXPECT_NEAR(Section_Band_At(sand, b.x).second, b.ground - b.sand_base, tolerance) << b.x;
    EXPECT_NEAR(Section_Band_At(rock, b.x).second, b.ground - 40, tolerance) << b.x;
  }
  std::map<std::string, xy_type> labels;
  for (TSCBase* item : section->Items())
    if (std::string("TScText") == item->ClassName()) labels[static_cast<TScText*>(item)->fText] = item->Vertices()[0];
  ASSERT_TRUE(labels.count("West") && labels.count("North"));
  EXPECT_LT(labels["West"].y, 40) << "the index map lies below the page";
  EXPECT_LT(labels["West"].y, labels["North"].y) << "the traverse runs east, then north";
}

TEST_P(SectionBatchTest, ASeparateIndexMapIsSavedBesideTheSectionInsteadOfOverTheSamePage) {
  run(std::string(project_lines) + traverse({{50, 50}, {200, 50}, {350, 50}}) +
      "DEFINE: PROFILE_MAP INCLUDE Yes\n"
      "DEFINE: PROFILE_OPTIONS SEPARATE_INDEX_MAP Yes\n"
      "DEFINE: GENERAL 2D_OUTPUT Split_Section.Ov2D\n"
      "EXECUTE: strat_section\n");
  ASSERT_EQ(exit_code, 0) << errors;
  // The section comes first and keeps the name; the map goes to "_A".
  std::unique_ptr<S2D_Object> section = page("Split_Section.Ov2D");
  EXPECT_EQ(section->Header().Diagram, scSection);
  EXPECT_NE(section->Header().FindLayer("Sand"), nullptr);
  std::unique_ptr<S2D_Object> map = page("Split_Section_A.Ov2D");
  EXPECT_NE(map->Header().Diagram, scSection);
  EXPECT_EQ(map->Header().FindLayer("Sand"), nullptr) << "the map holds no section bands";
}

TEST_P(SectionBatchTest, TheIndexMapOfASectionShowsEveryEnabledBoreholeAtItsCollar) {
  const std::vector<xy_type> line{{50, 50}, {200, 50}, {350, 50}, {350, 250}};
  run(std::string(project_lines) + traverse(line) +
      "DEFINE: BM_MAP INCLUDE_BOREHOLES Yes\n"
      "DEFINE: PROFILE_MAP INCLUDE Yes\n"
      "DEFINE: PROFILE_OPTIONS APPEND_INDEX_MAP Yes\n"
      "DEFINE: PROFILE_OPTIONS INDEX_MAP_POSITION 3\n"
      "DEFINE: GENERAL 2D_OUTPUT Indexed_Section.Ov2D\n"
      "EXECUTE: strat_section\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> section = page("Indexed_Section.Ov2D");
  // The map is scaled into place below the page: its traverse, found by its
  // shape, gives the scale and offset that the collars went through.
  const TSCBase* drawn_line = nullptr;
  for (TSCBase* item : Section_Items_Of(*section, "TSCPolyline", 0)) {
    const xy_type* v = item->Vertices();
    if (item->Count() == 4 && v[0].y == v[1].y && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y > v[2].y)
      drawn_line = item;
  }
  ASSERT_NE(drawn_line, nullptr);
  const xy_type* v = drawn_line->Vertices();
  const double sx = (v[2].x - v[0].x) / 300, sy = (v[3].y - v[2].y) / 200;
  ASSERT_GT(sx, 0);
  EXPECT_NEAR(sx, sy, 1e-9) << "the map keeps its aspect";
  std::vector<xy_type> expected;
  TDbQuery collars(db);
  collars.SetSQL("SELECT [Easting], [Northing] FROM [Location] WHERE [Enabled] <> 0 ORDER BY [Easting], [Northing]");
  for (collars.Open(); !collars.Eof(); collars.Next())
    expected.push_back({v[0].x + (collars.Fields(0).AsFloat() - 50) * sx, v[0].y + (collars.Fields(1).AsFloat() - 50) * sy});
  ASSERT_GE(expected.size(), 6u);
  std::vector<xy_type> symbols;
  for (TSCBase* item :
       Section_Items_Of(*section, "TSCSymbol", section->Layer_Number("Location Map.Boreholes.Symbols")))
    symbols.push_back(item->Vertices()[0]);
  std::sort(symbols.begin(), symbols.end(),
            [](const xy_type& a, const xy_type& b) { return a.x < b.x - 1e-9 || (std::fabs(a.x - b.x) <= 1e-9 && a.y < b.y); });
  ASSERT_EQ(symbols.size(), expected.size());
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    EXPECT_NEAR(symbols[i].x, expected[i].x, 1e-6 * sx) << i;
    EXPECT_NEAR(symbols[i].y, expected[i].y, 1e-6 * sx) << i;
  }
}

TEST_P(SectionBatchTest, APolylineProfileScriptPicksExactlyTheBoreholesInItsSwath) {
  // The collar offsets of a profile along y, 60 either side.
  auto offsets_along = [&](double y) {
    run(std::string(project_lines) + traverse({{40, y}, {360, y}}) +
        "DEFINE: PROFILE_MAP INCLUDE No\n"
        "DEFINE: LOG_PROFILE CLIP_DISTANCE 60\n"
        "DEFINE: ADD_2D_LOGS PLOT_LOGS Yes\n"
        "DEFINE: COLLARDIST SHOW Yes\n"
        "DEFINE: COLLARDIST DECIMALS 2\n"
        "DEFINE: GENERAL 2D_OUTPUT Lith_Profile.Ov2D\n"
        "EXECUTE: strat_polypro\n");
    std::map<long, std::string> offsets;
    EXPECT_EQ(exit_code, 0) << errors;
    if (exit_code != 0) return offsets;
    std::unique_ptr<S2D_Object> profile = page("Lith_Profile.Ov2D");
    for (TSCBase* item : Section_Items_Of(*profile, "TScText", profile->Layer_Number("Collar Offsets")))
      offsets[std::lround(item->Vertices()[0].x)] = static_cast<TScText*>(item)->fText;
    return offsets;
  };
  // A band 60 either side of y = 60.25 holds S-1, S-5 and S-2 (10.25 off
  // the line) but not B-1 (139.75 off) or S-3, S-4, S-6 (189.75 off).
  EXPECT_EQ(offsets_along(60.25), (std::map<long, std::string>{{10, "10.25"}, {160, "10.25"}, {310, "10.25"}}));
  // Along y = 190, S-3, S-6 and S-4 (y 250) stand exactly on the band's
  // north edge and are in it, as is B-1 (100, 200).
  EXPECT_EQ(offsets_along(190),
            (std::map<long, std::string>{{10, "60.0"}, {60, "10.0"}, {160, "60.0"}, {310, "60.0"}}));
}

TEST_P(SectionBatchTest, ALogSectionScriptCorrelatesTheUnitsAndHangsTheStripLogsAtTheStations) {
  const std::string lines = std::string(project_lines) + traverse({{50, 50}, {200, 50}, {350, 50}}) +
                            "DEFINE: LOG_SECTION INCLUDE_CORRELATIONS Yes\n"
                            "DEFINE: LOG_SECTION STRAT_CORRELATION_TYPE 3\n"
                            "DEFINE: GENERAL 2D_OUTPUT Log_Section.Ov2D\n";
  run(lines + "DEFINE: LOG_SECTION INCLUDE_STRIPLOGS Yes\nEXECUTE: log_section\n");
  ASSERT_EQ(exit_code, 0) << errors;
  // S-1, S-5 and S-2 at their stations 0, 150 and 300, each log's axis from
  // its collar (ground 100, 107.5, 115) down its 50 of depth.
  EXPECT_EQ(Strip_Log_Axes(*page("Log_Section.Ov2D")),
            (std::map<std::string, std::vector<xy_type>>{{"Log.S-1", {{0, 100}, {0, 50}}},
                                                         {"Log.S-5", {{150, 107.5}, {150, 57.5}}},
                                                         {"Log.S-2", {{300, 115}, {300, 65}}}}));

  run(lines + "DEFINE: LOG_SECTION INCLUDE_STRIPLOGS No\nEXECUTE: log_section\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> section = page("Log_Section.Ov2D");
  EXPECT_TRUE(Strip_Log_Axes(*section).empty());
  const auto clay = Section_Items_Of(*section, "TSCPolyfill", section->Layer_Number("Clay"));
  ASSERT_EQ(clay.size(), 2u);
  // The clay between S-5 (107.5: 4 to 30) and S-2 (115: 10 to 25).
  EXPECT_EQ(std::vector<xy_type>(clay[1]->Vertices(), clay[1]->Vertices() + 4),
            (std::vector<xy_type>{{150, 77.5}, {150, 103.5}, {300, 105}, {300, 90}}));
}

// A project that keeps feet in its database and draws in metres: the swath,
// the distances along the line, the collar offsets and the logs' elevations
// all come out in metres. S-1, S-5 and S-2 stand at x 50, 200 and 350 ft
// (15.24, 60.96, 106.68 m) on y 50 ft (15.24 m), grounds 100, 107.5 and 115 ft,
// 50 ft (15.24 m) deep; the line runs 3 m north of them from x 12 m.
TEST_P(SectionBatchTest, AFeetProjectDrawnInMetresPlacesItsProfileAndSectionLogsInMetres) {
  const std::string units =
      "SQL:\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = "
      "'Output Units')\nSQL-END:\n"
      "SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', "
      "'XY_LCS_Feet')\nSQL-END:\n"
      "SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', 'Linear_Feet')\n"
      "SQL-END:\n"
      "SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Output Units', "
      "'XY_LCS_Meters')\nSQL-END:\n";
  run(units + "DIMENSIONS: 0 122 15 0 92 15 10 40 3\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n" +
      traverse({{12, 18.24}, {110, 18.24}}) +
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: ADD_2D_LOGS PLOT_LOGS Yes\n"
      "DEFINE: LOG_PROFILE CLIP_DISTANCE 18\n"
      "DEFINE: COLLARDIST SHOW Yes\n"
      "DEFINE: COLLARDIST DECIMALS 2\n"
      "DEFINE: GENERAL 2D_OUTPUT Profile.Ov2D\nEXECUTE: strat_polypro\n"
      "DEFINE: GENERAL 2D_OUTPUT Section.Ov2D\nEXECUTE: strat_section\n");
  ASSERT_EQ(exit_code, 0) << errors;
  const double ft = 0.3048;
  struct TLog {
    std::string layer;
    double x, collar;
  };
  auto check_logs = [&](const S2D_Object& plot, const std::vector<TLog>& expected) {
    const auto axes = Strip_Log_Axes(plot);
    ASSERT_EQ(axes.size(), expected.size());
    for (const TLog& log : expected) {
      ASSERT_TRUE(axes.count(log.layer)) << log.layer;
      const std::vector<xy_type>& axis = axes.at(log.layer);
      EXPECT_NEAR(axis[0].x, log.x, 1e-6) << log.layer;
      EXPECT_NEAR(axis[0].y, log.collar * ft, 1e-6) << log.layer;
      EXPECT_NEAR(axis[1].y, (log.collar - 50) * ft, 1e-6) << log.layer;
    }
  };
  // The profile projects every collar of its 18 m swath onto the line.
  std::unique_ptr<S2D_Object> profile = page("Profile.Ov2D");
  check_logs(*profile, {{"Log.S-1", 50 * ft - 12, 100}, {"Log.S-5", 200 * ft - 12, 107.5}, {"Log.S-2", 350 * ft - 12, 115}});
  std::map<long, std::string> offsets;
  for (TSCBase* item : Section_Items_Of(*profile, "TScText", profile->Layer_Number("Collar Offsets")))
    offsets[std::lround(item->Vertices()[0].x * 100)] = static_cast<TScText*>(item)->fText;
  EXPECT_EQ(offsets, (std::map<long, std::string>{{324, "3.0"}, {4896, "3.0"}, {9468, "3.0"}}));
  // The section hangs the hole nearest each end of the line at that end.
  check_logs(*page("Section.Ov2D"), {{"Log.S-1", 0, 100}, {"Log.S-2", 98, 115}});
}

// Stratigraphy measured from the top of the casing in a feet project drawn in
// metres: S-5's casing stands 6 ft above its ground of 107.5 ft, so its units
// hang 6 ft higher, as its strip log shows them, with every corner of the
// correlation panels in metres. S-2 (ground 115 ft) has no stickup.
TEST_P(SectionBatchTest, ALogSectionInAFeetProjectDrawnInMetresRaisesPanelsByTheStickupInMetres) {
  run(std::string(
          "SQL:\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = "
          "'Output Units') OR ([Category] = 'DepthsMeasure' AND [Item] = 'Stratigraphy')\nSQL-END:\n"
          "SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', "
          "'XY_LCS_Feet')\nSQL-END:\n"
          "SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', "
          "'Linear_Feet')\nSQL-END:\n"
          "SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Output Units', "
          "'XY_LCS_Meters')\nSQL-END:\n"
          "SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', 'Stratigraphy', "
          "'1')\nSQL-END:\n"
          "SQL:\nUPDATE [Location] SET [CollarElevation] = [Elevation] + 6 WHERE [Name] = 'S-5'\nSQL-END:\n"
          "DIMENSIONS: 0 122 15 0 92 15 10 40 3\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n") +
      traverse({{15.24, 15.24}, {60.96, 15.24}, {106.68, 15.24}}) +
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: LOG_SECTION INCLUDE_CORRELATIONS Yes\n"
      "DEFINE: LOG_SECTION CORRELATION_TYPE 0\n"
      "DEFINE: LOG_SECTION STRAT_CORRELATION_TYPE 3\n"
      "DEFINE: LOG_SECTION INCLUDE_STRIPLOGS Yes\n"
      "DEFINE: GENERAL 2D_OUTPUT Log_Section.Ov2D\nEXECUTE: log_section\n");
  ASSERT_EQ(exit_code, 0) << errors;
  const double ft = 0.3048;
  std::unique_ptr<S2D_Object> section = page("Log_Section.Ov2D");
  // Sand (S-5 0-4, S-2 0-10) hangs from each log's top; clay (S-5 4-30,
  // S-2 10-25) follows: south-west, north-west, north-east, south-east.
  const struct {
    const char* unit;
    std::vector<xy_type> corners;
  } cases[] = {
      {"Sand", {{150 * ft, 109.5 * ft}, {150 * ft, 113.5 * ft}, {300 * ft, 115 * ft}, {300 * ft, 105 * ft}}},
      {"Clay", {{150 * ft, 83.5 * ft}, {150 * ft, 109.5 * ft}, {300 * ft, 105 * ft}, {300 * ft, 90 * ft}}},
  };
  for (const auto& c : cases) {
    const auto fills = Section_Items_Of(*section, "TSCPolyfill", section->Layer_Number(c.unit));
    ASSERT_EQ(fills.size(), 2u) << c.unit;
    ASSERT_GE(fills[1]->Count(), 4) << c.unit;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(fills[1]->Vertices()[k].x, c.corners[k].x, 1e-6) << c.unit << " corner " << k;
      EXPECT_NEAR(fills[1]->Vertices()[k].y, c.corners[k].y, 1e-6) << c.unit << " corner " << k;
    }
  }
}

// The contact pickers need the user's clicks: a script says so for each and
// fails, instead of passing over them in silence.
TEST_P(SectionBatchTest, TheContactPickersSayInAScriptThatTheyNeedTheWindow) {
  run(std::string(project_lines) + traverse({{50, 50}, {350, 50}}) +
      "EXECUTE: pick_contacts\nEXECUTE: pick_lith_contacts\n");
  EXPECT_EQ(exit_code, 1) << errors;
  for (const char* name : {"pick_contacts", "pick_lith_contacts"})
    EXPECT_NE(errors.find(std::string("\"") + name +
                          "\" works in the program's window only; it cannot run in batch mode"),
              std::string::npos)
        << errors;
}

// A script whose section has no unit grids to cut fails with the reason and
// leaves the plot file of an earlier run as it was.
TEST_P(SectionBatchTest, AStratigraphicSectionWithoutUnitGridsFailsAndKeepsTheEarlierFile) {
  std::ofstream(site / "Strat_Section.Ov2D", std::ios::binary) << "earlier";
  run(std::string(project_lines) + traverse({{50, 50}, {350, 50}}) +
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: STRATMOD INTERPOLATE_SURFACES No\n"
      "DEFINE: GENERAL 2D_OUTPUT Strat_Section.Ov2D\n"
      "EXECUTE: strat_section\n");
  EXPECT_EQ(exit_code, 1) << errors;
  EXPECT_NE(errors.find("No stratigraphic unit could be drawn"), std::string::npos) << errors;
  std::ifstream kept(site / "Strat_Section.Ov2D", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier");
}

// A stratigraphic section with its strip logs hung at the boreholes, saved
// and turned into a picture by orv2png with scale and exaggeration left to
// the plot. The logs' design is sized from the project (400 x 300 x 80):
// at those sizes the three logs reached 130 each beside panels 300 long.
// Together they now take at most half the section's length, the header
// extents (what the viewer's Best Fit frames) hold the panels and the logs,
// and the picture shows the drawing across its width and height.
TEST_P(SectionBatchTest, ASectionWithHungLogsKeepsItsPanelsTheLargerPartOfItsPageAndPicture) {
  run(std::string(project_lines) + traverse({{50, 50}, {200, 50}, {350, 50}}) +
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: ADD_2D_LOGS PLOT_LOGS Yes\n"
      "DEFINE: GENERAL 2D_OUTPUT Logs_Section.Ov2D\n"
      "EXECUTE: strat_section\n"
      "DEFINE: ORV2PNG ORV_FILE_NAME Logs_Section.Ov2D\n"
      "DEFINE: ORV2PNG PNG_FILE_NAME Logs_Section.png\n"
      "DEFINE: BITMAP_OPTIONS SCALE 0\n"
      "DEFINE: BITMAP_OPTIONS VERT_EXAG 0\n"
      "DEFINE: BITMAP_OPTIONS RESOLUTION 50\n"
      "EXECUTE: orv2png\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> section = page("Logs_Section.Ov2D");
  const double length = 300;

  // The panels run the traverse's length.
  Rectangle_Type panels{1e30, 1e30, -1e30, -1e30};
  for (const char* unit : {"Sand", "Clay", "Rock"})
    for (TSCBase* item : Section_Items_Of(*section, "TSCPolyfill", section->Layer_Number(unit)))
      for (int i = 0; i < item->Count(); ++i) {
        panels.X_Min = std::min(panels.X_Min, item->Vertices()[i].x);
        panels.X_Max = std::max(panels.X_Max, item->Vertices()[i].x);
      }
  EXPECT_NEAR(panels.X_Min, 0, 1e-6);
  EXPECT_NEAR(panels.X_Max, length, 1e-6);

  // Each log's columns, its title aside, within a sixth of the length.
  const auto axes = Strip_Log_Axes(*section);
  ASSERT_EQ(axes.size(), 3u);
  for (const auto& [layer, axis] : axes) {
    double left = 1e30, right = -1e30;
    for (TSCBase* item : Section_Items_Of(*section, "TSCPolyline", section->Layer_Number(layer)))
      for (int i = 0; i < item->Count(); ++i) {
        left = std::min(left, item->Vertices()[i].x);
        right = std::max(right, item->Vertices()[i].x);
      }
    EXPECT_LE(left, axis[0].x) << layer;
    EXPECT_GT(right - left, length / 60) << layer << ": the log is still drawn";
    EXPECT_LE(right - left, length / 6 * 1.001) << layer;
  }

  // Best Fit frames the header extents: they hold every item, and the panels
  // are at least three quarters of their width.
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  section->GetExtents(x_min, y_min, x_max, y_max);
  const TSCHeader7& header = section->Header();
  EXPECT_LE(header.X_Min, x_min + 1e-9);
  EXPECT_GE(header.x_max, x_max - 1e-9);
  EXPECT_LE(header.y_min, y_min + 1e-9);
  EXPECT_GE(header.y_max, y_max - 1e-9);
  EXPECT_GE(length / (header.x_max - header.X_Min), 0.75) << header.X_Min << " to " << header.x_max;

  // The picture: the extents and a 5% margin at 10 inches along the longer
  // side, drawn from margin to margin both ways (within a few pixels).
  QImage picture(QString::fromStdString((site / "Logs_Section.png").string()));
  ASSERT_FALSE(picture.isNull());
  if (const char* pictures = std::getenv("OV_SECTION_PICTURES"))
    picture.save(QString::fromUtf8(pictures) + "/section_with_logs_batch.png");
  EXPECT_EQ(std::max(picture.width(), picture.height()), 500);
  const QRgb background = picture.pixel(0, 0);
  int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
  for (int row = 0; row < picture.height(); ++row)
    for (int column = 0; column < picture.width(); ++column)
      if (picture.pixel(column, row) != background) {
        left = std::min(left, column), right = std::max(right, column);
        top = std::min(top, row), bottom = std::max(bottom, row);
      }
  const double margin_x = picture.width() / 22.0, margin_y = picture.height() / 22.0;
  EXPECT_NEAR(left, margin_x, 4);
  EXPECT_NEAR(picture.width() - 1 - right, margin_x, 4);
  EXPECT_NEAR(top, margin_y, 4);
  EXPECT_NEAR(picture.height() - 1 - bottom, margin_y, 4);
}

// The saved section of a script, read back: the widest hung log takes
// between a tenth and a sixth of the 300 m section (a log without some of
// the columns less), its units' names are at least a 160th of the
// section's length high and the hole's name half as high again (readable
// when the section fills a window), the last log (S-2 at A') hangs its
// columns before its axis, which stays at the hole, and the page has its
// elevation axes and A and A' labels by default.
TEST_P(SectionBatchTest, HungLogsOfAScriptHaveReadableTextAndTheLastEndsAtTheSectionsEnd) {
  run(std::string(project_lines) + traverse({{50, 50}, {200, 50}, {350, 50}}) +
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: ADD_2D_LOGS PLOT_LOGS Yes\n"
      "DEFINE: PROFILE_OPTIONS VERTICAL_EXAGGERATION 4\n"
      "DEFINE: GENERAL 2D_OUTPUT Hung_Logs.Ov2D\n"
      "EXECUTE: strat_section\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<S2D_Object> section = page("Hung_Logs.Ov2D");
  const double length = 300;
  const auto axes = Strip_Log_Axes(*section);
  ASSERT_EQ(axes.size(), 3u);
  EXPECT_NEAR(axes.at("Log.S-2")[0].x, length, 1e-6) << "the last hole's axis stays at its station";
  double widest = 0;
  for (const auto& [layer, axis] : axes) {
    double left = 1e30, right = -1e30;
    std::vector<double> sizes;
    double title = 0;
    for (TSCBase* item : section->Items()) {
      if (item->fLayer != section->Layer_Number(layer)) continue;
      if (std::string("TScText") == item->ClassName()) {
        auto* text = static_cast<TScText*>(item);
        // The units' names; the column titles are fitted into their
        // columns' widths instead.
        for (const char* unit : {"Sand", "Clay", "Rock", "Gravel", "Silt"})
          if (text->fText == unit) sizes.push_back(text->Size());
        if (text->fText == layer.substr(4)) title = text->Size();
        continue;
      }
      for (int i = 0; i < item->Count(); ++i) {
        left = std::min(left, item->Vertices()[i].x);
        right = std::max(right, item->Vertices()[i].x);
      }
    }
    widest = std::max(widest, right - left);
    EXPECT_LE(right - left, length / 6 * 1.001) << layer;
    EXPECT_LE(right, length * 1.002) << layer << ": within the section";
    ASSERT_GE(sizes.size(), 3u) << layer;
    for (double size : sizes) EXPECT_GE(size, length / 160) << layer;
    EXPECT_GE(title, 1.5 * *std::min_element(sizes.begin(), sizes.end()) * 0.999) << layer;
  }
  EXPECT_GE(widest, length / 10);
  double s2_left = 1e30;
  for (TSCBase* item : Section_Items_Of(*section, "TSCPolyline", section->Layer_Number("Log.S-2")))
    for (int i = 0; i < item->Count(); ++i) s2_left = std::min(s2_left, item->Vertices()[i].x);
  EXPECT_LE(s2_left, length - length / 10) << "S-2's columns lie before its axis";
  for (const char* layer : {"Annotation.Left Elevation Bar", "Annotation.Right Elevation Bar"})
    EXPECT_FALSE(Section_Items_Of(*section, "TSCScalebar", section->Layer_Number(layer)).empty()) << layer;
  std::set<std::string> labels;
  for (TSCBase* item : section->Items())
    if (std::string("TScText") == item->ClassName()) labels.insert(static_cast<TScText*>(item)->fText);
  EXPECT_TRUE(labels.count("A") && labels.count("A'"));
}

INSTANTIATE_TEST_SUITE_P(SQLite, SectionBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
