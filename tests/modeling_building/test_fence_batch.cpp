// Fence diagrams run by the built program from .ocl scripts on the section
// sample: the scenes are read back and the panels checked against the
// database's contacts at the boreholes where the panels meet.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>
#include <sstream>

#include "modeling_building/section_batch_site.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_base.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// Serves both for vertices read back and for the expected ones. Value-initialised it is 0, 0, 0,
// which some tables below use to fill a slot that is not compared.
struct TFencePoint {
  double x, y, z;
};

// The base fixture supplies the site folder, the database, run() and the exit code and error text
// that run() leaves behind. This class adds the fence table's SQL and the readers for the XML
// scenes.
class FenceBatchTest : public SectionBatchSiteTest {
 protected:

  // A skip inside the base SetUp returns from that function alone, so the flag has to be tested
  // here before the site is made.
  void SetUp() override {
    SectionBatchSiteTest::SetUp();
    if (IsSkipped()) return;
    Make_Site("Fence");
  }

  // Builds script lines that empty the fence table before filling it, so a second call in the same
  // script replaces the earlier panels instead of adding to them. The shapefile test relies on
  // that. An empty list leaves just the DELETE. Coordinates are written with the six decimals of
  // std::to_string.
  static std::string fence(const std::vector<xy_line_type>& panels) {
    std::string lines = "SQL:\nDELETE FROM [Fence]\nSQL-END:\n";
    for (const xy_line_type& p : panels)
      lines += "SQL:\nINSERT INTO [Fence] ([X1], [Y1], [X2], [Y2]) VALUES (" + std::to_string(p.x1) + ", " +
               std::to_string(p.y1) + ", " + std::to_string(p.x2) + ", " + std::to_string(p.y2) + ")\nSQL-END:\n";
    return lines;
  }

  // Looks at direct children and returns the first match. With no match it returns a null node, on
  // which further pugixml calls also give null or empty results, so lookups can be chained and
  // checked once at the end.
  static pugi::xml_node group(pugi::xml_node parent, const std::string& name) {
    for (pugi::xml_node child : parent.children("GROUP"))
      if (name == child.attribute("Name").value()) return child;
    return {};
  }
  // Keeps document order, which the tests rely on when they index vertices. A vertex lacking a
  // coordinate makes std::stod throw on the empty text, so it fails the test rather than reading
  // as 0.
  static std::vector<TFencePoint> vertices(pugi::xml_node element) {
    std::vector<TFencePoint> out;
    for (pugi::xml_node v : element.children("VERTEX_3D"))
      out.push_back({std::stod(v.child_value("X")), std::stod(v.child_value("Y")), std::stod(v.child_value("Z"))});
    return out;
  }
  // A missing colour reads as 0, which matches none of the unit codes 1 to 3.
  static int red_of(pugi::xml_node element) { return element.child("COLOR").attribute("Red").as_int(); }
};

// Sand red 1, Clay red 2, Rock red 3, so that each band names its unit.
const char* const fence_project_lines =
    "DIMENSIONS: 0 400 50 0 300 50 40 120 10\n"
    "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
    "SQL:\nUPDATE [StratType] SET [Background] = 1 WHERE [Name] = 'Sand'\nSQL-END:\n"
    "SQL:\nUPDATE [StratType] SET [Background] = 2 WHERE [Name] = 'Clay'\nSQL-END:\n"
    "SQL:\nUPDATE [StratType] SET [Background] = 3 WHERE [Name] = 'Rock'\nSQL-END:\n"
    "DEFINE: FENCE_OPTIONS PLOT_OUTLINE Yes\n"
    // The sample's rows carry no downhole XYZ yet; the program computes them.
    "SQL:\nUPDATE [Location] SET [NeedXYZCalc] = 1\nSQL-END:\n";

// The fence walks S-1, S-2, S-4 and S-3 (the rectangle's corners); one more
// panel of zero length holds nothing.
const std::vector<xy_line_type> four_borehole_fence{
    {50, 50, 350, 50}, {350, 50, 350, 250}, {350, 250, 50, 250}, {50, 250, 50, 250}};

// Plan position alone. The tests work out elevations from the ground at x, less a unit's depth.
struct TFenceCorner {
  double x, y;
};
// Listed in the order the fence walks them, so the first and the last are its two free ends.
const TFenceCorner fence_corners[] = {{50, 50}, {350, 50}, {350, 250}, {50, 250}};
// Each S borehole: Sand 0-10, Clay 10-25, Rock 25-40 below its ground.
const double unit_tops[] = {0, 10, 25}, unit_bases[] = {10, 25, 40};

// Runs the fence cut from interpolated surfaces and compares it with the contacts at the boreholes
// themselves, where surface and database should agree to within 1e-6.
TEST_P(FenceBatchTest, AStratigraphyFenceMeetsAtTheBoreholesWithTheDatabaseContacts) {
  run(std::string(fence_project_lines) + fence(four_borehole_fence) +
      "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\n"
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: GENERAL 3D_OUTPUT Strat_Fence.du3z\n"
      "EXECUTE: strat_fence\n");
  // Stops here on failure, since the scene read next would be absent or left incomplete. The
  // program's error text is printed with it.
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Strat_Fence.du3z").c_str())) << errors;
  // The scene nests as S3D, then its first GROUP, then the named fence group. Any missing level
  // ends in a null node, which the next assertion catches.
  pugi::xml_node top = group(scene.child("S3D").child("GROUP"), "Stratigraphy Fence");
  ASSERT_TRUE(top);

  // Bands per panel, named by its ends with 2 decimals; none for the
  // zero-length panel.
  std::map<std::string, int> bands_per_panel;
  // Counts start at 0 on first use of a name. Because the whole map is compared, a band from the
  // zero-length panel would show up as an extra key and fail.
  for (pugi::xml_node band : top.children("TRI_LIST")) ++bands_per_panel[band.child_value("NAME")];
  EXPECT_EQ(bands_per_panel, (std::map<std::string, int>{{"50.00 50.00 350.00 50.00", 3},
                                                         {"350.00 50.00 350.00 250.00", 3},
                                                         {"350.00 250.00 50.00 250.00", 3}}));

  // At every corner the two panels that meet there hold each unit from the
  // database's top to its base below the tilted ground.
  for (const TFenceCorner& c : fence_corners) {
    // The expected ground changes with x alone. With ground 100 at x 50, for example, Clay should
    // run from 100 - 10 = 90 down to 100 - 25 = 75.
    const double ground = Sample_Ground(true, c.x);
    for (int unit = 0; unit < 3; ++unit) {
      int panels_here = 0;
      for (pugi::xml_node band : top.children("TRI_LIST")) {
        // Bands carry the panel's name and not the unit's, so the red value set in the project
        // lines is what tells the units apart.
        if (red_of(band) != unit + 1) continue;
        // Finds the highest and lowest vertex of this band at the corner. The extreme starting
        // values mark that nothing has been found yet.
        double hi = -1e30, lo = 1e30;
        for (const TFencePoint& v : vertices(band))
          if (std::fabs(v.x - c.x) < 1e-6 && std::fabs(v.y - c.y) < 1e-6) hi = std::max(hi, v.z), lo = std::min(lo, v.z);
        // Still at its starting value, so the band belongs to a panel that does not touch this
        // corner.
        if (hi < -1e29) continue;
        ++panels_here;
        EXPECT_NEAR(hi, ground - unit_tops[unit], 1e-6) << c.x << "," << c.y << " unit " << unit;
        EXPECT_NEAR(lo, ground - unit_bases[unit], 1e-6) << c.x << "," << c.y << " unit " << unit;
      }
      // The two ends of the fence touch one real panel each, while the corners between join two.
      // The zero-length panel at 50, 250 must not raise that count.
      const bool end_of_fence = (c.x == 50 && c.y == 50) || (c.x == 50 && c.y == 250);
      // Without this count the loop above would pass even if no band reached the corner, as its
      // checks would never run.
      EXPECT_EQ(panels_here, end_of_fence ? 1 : 2) << c.x << "," << c.y;
    }
  }
  // Each real panel is outlined over the project's elevations.
  int outlines = 0;
  // Goes through children of any tag and picks the outlines by their NAME.
  for (pugi::xml_node outline : top.children()) {
    if (std::string(outline.child_value("NAME")) != "Outline") continue;
    ++outlines;
    const std::vector<TFencePoint> v = vertices(outline);
    // Must hold before v[0] and v[1] are read. Their expected 40 and 120 are the lower and upper Z
    // limits in the DIMENSIONS line.
    ASSERT_EQ(v.size(), 5u);
    EXPECT_DOUBLE_EQ(v[0].z, 40);
    EXPECT_DOUBLE_EQ(v[1].z, 120);
  }
  // Four panels were entered, and the one of no length gets no outline.
  EXPECT_EQ(outlines, 3);
}

// The vertices must lie at the boreholes and not at the panel ends as entered: 345, 52 and 352, 55
// both have to resolve to the borehole at 350, 50.
TEST_P(FenceBatchTest, ACorrelatedFenceJoinsTheContactsOfTheBoreholesNearestThePanelEnds) {
  // Panel ends a little off the collars still pick S-1, S-2 and S-4.
  run(std::string(fence_project_lines) + fence({{55, 45, 345, 52}, {352, 55, 349, 245}}) +
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: GENERAL 3D_OUTPUT X_Fence.du3z\n"
      "EXECUTE: strat_xfence\n");
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "X_Fence.du3z").c_str())) << errors;
  pugi::xml_node top = group(scene.child("S3D").child("GROUP"), "Stratigraphy Fence");
  ASSERT_TRUE(top);
  const char* names[] = {"Sand", "Clay", "Rock"};
  // The pair of boreholes expected for each panel, in the order the panels were entered.
  const TFenceCorner ends[][2] = {{{50, 50}, {350, 50}}, {{350, 50}, {350, 250}}};
  for (int unit = 0; unit < 3; ++unit) {
    // In this scene each unit has a group of its own under the fence group, unlike the
    // surface-based fence, whose bands hang directly under it.
    pugi::xml_node g = group(top, names[unit]);
    ASSERT_TRUE(g) << names[unit];
    std::vector<pugi::xml_node> polygons;
    for (pugi::xml_node p : g.children("TRI_LIST")) polygons.push_back(p);
    // One polygon per panel. The loop below indexes this list by panel, so the count has to hold
    // first and the order matters.
    ASSERT_EQ(polygons.size(), 2u) << names[unit];
    for (int k = 0; k < 2; ++k) {
      EXPECT_STREQ(polygons[k].child_value("NAME"), "Polygon");
      EXPECT_EQ(red_of(polygons[k]), unit + 1);
      const std::vector<TFencePoint> v = vertices(polygons[k]);
      ASSERT_EQ(v.size(), 4u);
      // SW, NW at the first borehole, SE, NE at the second.
      const TFenceCorner& a = ends[k][0];
      const TFenceCorner& b = ends[k][1];
      // For Clay between grounds of 100 and 115 the four elevations are 75, 90, 90 and 105. This
      // zigzag is a strip's order, not a walk round the outline.
      const TFencePoint want[] = {{a.x, a.y, Sample_Ground(true, a.x) - unit_bases[unit]},
                                  {a.x, a.y, Sample_Ground(true, a.x) - unit_tops[unit]},
                                  {b.x, b.y, Sample_Ground(true, b.x) - unit_bases[unit]},
                                  {b.x, b.y, Sample_Ground(true, b.x) - unit_tops[unit]}};
      for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, want[i].x, 1e-6) << names[unit] << " " << k << " " << i;
        EXPECT_NEAR(v[i].y, want[i].y, 1e-6) << names[unit] << " " << k << " " << i;
        EXPECT_NEAR(v[i].z, want[i].z, 1e-6) << names[unit] << " " << k << " " << i;
      }
    }
  }
}

// One feature of ogrinfo's listing: its attributes and its ring.
struct TOgrFeature {
  // Keyed by the bare field name, without the type that ogrinfo prints after it. Values stay text.
  std::map<std::string, std::string> fields;
  // Points in the order listed, with the closing point kept, so a ring of four corners has five
  // entries.
  std::vector<TFencePoint> ring;
};

// Runs ogrinfo, which must be on the path, and parses its text line by line. The geometry type
// goes to the second argument. A function that returns a value cannot use ASSERT macros, so a
// failing tool is recorded by EXPECT and parsing goes on; callers then stop on the number of
// features.
std::vector<TOgrFeature> Ogr_Features(const fs::path& shapefile, std::string& geometry) {
  QProcess tool;
  // Opens the file read-only and lists all features. Passing the arguments as a list keeps a path
  // with spaces in one piece.
  tool.start("ogrinfo", {"-ro", "-al", QString::fromStdString(shapefile.string())});
  // Allows up to 60 seconds. The exit code and output are read after the process has ended, so the
  // listing is complete.
  EXPECT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  const std::string listing = tool.readAllStandardOutput().toStdString();
  std::istringstream out(listing);
  std::vector<TOgrFeature> features;
  for (std::string line; std::getline(out, line);) {
    // The 10 is the length of the "Geometry: " prefix.
    if (line.rfind("Geometry: ", 0) == 0) geometry = line.substr(10);
    // Starts a new entry, and the attribute and ring lines that follow go to this last one.
    if (line.rfind("OGRFeature(", 0) == 0) features.emplace_back();
    // The layer header comes before any feature. Its lines have to be passed over, because back()
    // on an empty vector is undefined.
    if (features.empty()) continue;
    const std::size_t eq = line.find(" = ");
    // An attribute line such as "  Panel_Name (String) = S-1 to S-2" gives the key Panel_Name,
    // from column 2 to the next space, and the value S-1 to S-2, everything after the equals sign.
    // The geometry line is kept out of the fields.
    if (line.rfind("  ", 0) == 0 && eq != std::string::npos && line.find("POLYGON") == std::string::npos) {
      const std::string key = line.substr(2, line.find(' ', 2) - 2);
      features.back().fields[key] = line.substr(eq + 3);
    }
    const std::size_t open = line.find("((");
    if (line.find("POLYGON") != std::string::npos && open != std::string::npos) {
      // Takes the text between the double brackets. The length is the closing position less the
      // opening one, less the two opening brackets already skipped.
      std::string body = line.substr(open + 2, line.find("))") - open - 2);
      std::istringstream points(body);
      // Commas part the points and blanks part the numbers within a point. Three numbers are taken
      // from each, so a measure value following z stays unread.
      for (std::string point; std::getline(points, point, ',');) {
        std::istringstream xyz(point);
        // Zeroed first, so a point listed without z gets 0 and not an undefined value.
        TFencePoint p{};
        xyz >> p.x >> p.y >> p.z;
        features.back().ring.push_back(p);
      }
    }
  }
  return features;
}

// One script makes both files. The second fence() empties the table again, so the contact
// shapefile is drawn from one panel, not three.
TEST_P(FenceBatchTest, StratigraphicFenceShapefilesHoldOnePolygonZPerUnitAndPanel) {
  run(std::string(fence_project_lines) + fence({{50, 50, 350, 50}, {350, 50, 350, 250}}) +
      "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\n"
      "DEFINE: STRAT_EFENCE ESRI_FILE Strat_Fence.shp\n"
      "EXECUTE: strat_efence\n" +
      fence({{55, 45, 345, 52}}) +
      "DEFINE: STRAT_EXFENCE ESRI_FILE Contacts.shp\n"
      "EXECUTE: strat_exfence\n");
  ASSERT_EQ(exit_code, 0) << errors;

  // Grid-based: units in order, panels in order within a unit; each ring
  // runs along the top grid and back along the base grid.
  std::string geometry;
  const std::vector<TOgrFeature> grid_based = Ogr_Features(site / "Strat_Fence.shp", geometry);
  EXPECT_EQ(geometry, "3D Measured Polygon");
  // Three units times two panels. The index unit * 2 + panel below follows from units being the
  // outer order.
  ASSERT_EQ(grid_based.size(), 6u);
  const char* units[] = {"Sand", "Clay", "Rock"};
  for (int unit = 0; unit < 3; ++unit)
    for (int panel = 0; panel < 2; ++panel) {
      // For the first panel, "50.000,50.000 to " takes 17 characters, which leaves room for just
      // the 350 of the far end.
      const TOgrFeature& f = grid_based[unit * 2 + panel];
      // Names longer than 20 characters are cut to 20.
      EXPECT_EQ(f.fields.at("Panel_Name"), panel == 0 ? "50.000,50.000 to 350" : "350.000,50.000 to 35");
      // The field holds the grid's name, starting with the unit. The next check requires it to
      // come without a file extension.
      EXPECT_EQ(f.fields.at("Upper_Grid").rfind(units[unit], 0), 0u) << f.fields.at("Upper_Grid");
      EXPECT_EQ(f.fields.at("Upper_Grid").find('.'), std::string::npos);
      // 300 and 200 long at a step of 50: 7 (5) regular samples, the end
      // sample again, both ways, and the closing point.
      const std::size_t samples = panel == 0 ? 8 : 6;
      // For the first panel 300 / 50 + 1 = 7, plus the repeated end, is 8 samples and 17 points: 0
      // to 7 along the top, 8 to 15 back along the base, 16 closing. The second has 6 samples and
      // 13 points.
      ASSERT_EQ(f.ring.size(), 2 * samples + 1);
      // The two far points are neighbours in the ring, since it turns from top to base there. The
      // near base point is therefore the last before the closing one.
      const TFencePoint start = f.ring.front(), far_top = f.ring[samples - 1], far_base = f.ring[samples];
      // The second panel runs north at x 350, so both its ends have the same ground.
      const double x1 = panel == 0 ? 50 : 350, x2 = 350;
      EXPECT_NEAR(start.x, x1, 1e-9);
      EXPECT_NEAR(start.z, Sample_Ground(true, x1) - unit_tops[unit], 1e-6);
      EXPECT_NEAR(far_top.x, x2, 1e-9);
      EXPECT_NEAR(far_top.z, Sample_Ground(true, x2) - unit_tops[unit], 1e-6);
      EXPECT_NEAR(far_base.z, Sample_Ground(true, x2) - unit_bases[unit], 1e-6);
      EXPECT_NEAR(f.ring[2 * samples - 1].z, Sample_Ground(true, x1) - unit_bases[unit], 1e-6);
      EXPECT_DOUBLE_EQ(f.ring.back().z, start.z);
    }

  // Borehole contacts: one five-point ring per unit between S-1 and S-2.
  const std::vector<TOgrFeature> contacts = Ogr_Features(site / "Contacts.shp", geometry);
  EXPECT_EQ(geometry, "3D Measured Polygon");
  // Must hold before the features are matched to units by index.
  ASSERT_EQ(contacts.size(), 3u);
  for (int unit = 0; unit < 3; ++unit) {
    const TOgrFeature& f = contacts[unit];
    EXPECT_EQ(f.fields.at("Panel_Name"), "S-1 to S-2");
    EXPECT_EQ(f.fields.at("Strat_Unit"), units[unit]);
    // The ring goes up at S-1, across the top, down at S-2 and back. For Sand the elevations are
    // 90, 100, 115, 105 and 90. This differs from the scene's strips, where the far base comes
    // before the far top.
    const TFencePoint want[] = {{50, 50, 100 - unit_bases[unit]},
                                {50, 50, 100 - unit_tops[unit]},
                                {350, 50, 115 - unit_tops[unit]},
                                {350, 50, 115 - unit_bases[unit]},
                                {50, 50, 100 - unit_bases[unit]}};
    ASSERT_EQ(f.ring.size(), 5u);
    for (int k = 0; k < 5; ++k) {
      EXPECT_NEAR(f.ring[k].x, want[k].x, 1e-6) << units[unit] << " " << k;
      EXPECT_NEAR(f.ring[k].y, want[k].y, 1e-6) << units[unit] << " " << k;
      EXPECT_NEAR(f.ring[k].z, want[k].z, 1e-6) << units[unit] << " " << k;
    }
  }
}

// A script has no one to answer whether to go on without a unit whose grid
// is missing: it writes the warning on its console and fences the others.
TEST_P(FenceBatchTest, AScriptLeavesOutAUnitWhoseGridIsMissingWithTheWarningOnItsConsole) {
  // The first run is there to leave a full set of surface grids in the site folder, one of which
  // is then taken away.
  run(std::string(fence_project_lines) + fence({{50, 50, 350, 50}}) +
      "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\n"
      "DEFINE: STRAT_EFENCE ESRI_FILE Made.shp\n"
      "EXECUTE: strat_efence\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::vector<fs::path> clay_base;
  for (const fs::directory_entry& entry : fs::directory_iterator(site)) {
    std::string name = entry.path().filename().string();
    // Lower-cases the name so the search does not depend on how the file is capitalised. The cast
    // to unsigned char matters because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.rfind("clay", 0) == 0 && name.find("base") != std::string::npos) clay_base.push_back(entry.path());
  }
  // Exactly one match, so the removal below takes the intended grid and no other. The removal also
  // waits until the folder has been walked.
  ASSERT_EQ(clay_base.size(), 1u);
  fs::remove(clay_base.front());

  // Interpolation is off this time, so the fence has to work from the grids in the folder. The new
  // output name keeps the result apart from the first run's shapefile.
  run(std::string(fence_project_lines) + fence({{50, 50, 350, 50}}) +
      "DEFINE: STRATMOD INTERPOLATE_SURFACES No\n"
      "DEFINE: SYS MISSING_GRID_WARNING Yes\n"
      "DEFINE: STRAT_EFENCE ESRI_FILE Kept.shp\n"
      "EXECUTE: strat_efence\n");
  // Leaving out a unit is a warning and not a failure, so the script still ends with 0.
  EXPECT_EQ(exit_code, 0) << errors;
  EXPECT_NE(errors.find("warning: The \"" + (site / "Clay_base.OvGrd").string() +
                        "\" grid model does not exist in this project folder."),
            std::string::npos)
      << errors;
  std::string geometry;
  const std::vector<TOgrFeature> kept = Ogr_Features(site / "Kept.shp", geometry);
  // With Clay gone, Sand and Rock keep their order.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].fields.at("Upper_Grid").rfind("Sand", 0), 0u) << kept[0].fields.at("Upper_Grid");
  EXPECT_EQ(kept[1].fields.at("Upper_Grid").rfind("Rock", 0), 0u) << kept[1].fields.at("Upper_Grid");
}

// Both shapefile commands get an ESRI_FILE line with an empty value and must end with exit code 1
// and the numbered message.
TEST_P(FenceBatchTest, AShapefileFenceWithoutAFileNameSaysSoAndWritesNothing) {
  for (const auto& [section, command] :
       {std::pair{"STRAT_EFENCE", "strat_efence"}, std::pair{"STRAT_EXFENCE", "strat_exfence"}}) {
    run(std::string(fence_project_lines) + fence({{50, 50, 350, 50}}) + "DEFINE: " + section +
        " ESRI_FILE \nEXECUTE: " + command + "\n");
    EXPECT_EQ(exit_code, 1) << command;
    EXPECT_NE(errors.find("(1025)"), std::string::npos) << command << ": " << errors;
    // An extension joined to an empty name would give files called just .shp, .shx and .dbf, so
    // those are the ones looked for.
    for (const char* nameless : {".shp", ".shx", ".dbf"}) EXPECT_FALSE(fs::exists(site / nameless)) << command;
  }
}

// Boreholes and the map border are switched off in the script so that the panel traces are the
// lines left on the map to compare.
TEST_P(FenceBatchTest, TheFenceLocationIndexMapComesFirstAndTracesEveryPanel) {
  run(std::string(fence_project_lines) + fence({{50, 50, 350, 50}, {350, 50, 350, 250}}) +
      "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\n"
      "DEFINE: PROFILE_MAP INCLUDE Yes\n"
      "DEFINE: BM_MAP INCLUDE_BOREHOLES No\n"
      "DEFINE: MAP_BORDER PLOT_BORDER No\n"
      "DEFINE: GENERAL 2D_OUTPUT Fence_Map.Ov2D\n"
      "DEFINE: GENERAL 3D_OUTPUT Mapped_Fence.du3z\n"
      "EXECUTE: strat_fence\n");
  ASSERT_EQ(exit_code, 0) << errors;
  ASSERT_TRUE(fs::exists(site / "Mapped_Fence.du3z"));
  ASSERT_TRUE(fs::exists(site / "Fence_Map.Ov2D"));
  S2D_Object map(scUnknown, false, (site / "Fence_Map.Ov2D").string());
  std::vector<std::vector<double>> lines;
  // Keeps the line items and reduces each to its start and end. Comparing the full list also
  // checks the order and direction of the panels, and fails on any additional line.
  for (TSCBase* item : map.Items())
    if (std::string("TSCLine") == item->ClassName())
      lines.push_back({item->Vertices()[0].x, item->Vertices()[0].y, item->Vertices()[1].x, item->Vertices()[1].y});
  EXPECT_EQ(lines, (std::vector<std::vector<double>>{{50, 50, 350, 50}, {350, 50, 350, 250}}));
}

// A plane z = a + b x over the project area (0-400 by 0-300, spacing 50).
void Save_Plane_Grid(const fs::path& file, double a, double b) {
  TGrd grid;
  // Each axis is given as minimum, maximum, spacing and node count, and the count includes both
  // ends: 400 / 50 + 1 = 9 and 300 / 50 + 1 = 7.
  grid.AllocateNewGrid(blok_type{0, 400, 50, 9, 0, 300, 50, 7});
  // Node i lies at x = 50 * i. With a = 100 and b = 0.05, node 1 gets 102.5 and node 7 gets 117.5.
  // The value does not change with j.
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) grid.Save_Node(i, j, a + b * 50 * i);
  ASSERT_TRUE(grid.Save(file.string()));
}

TEST_P(FenceBatchTest, AGridBasedFenceBandsEveryGridPairOfTheDatasheetAlongEachPanel) {
  // Three surfaces that never cross: Top rises from 100 to 120 over the area, while Mid and Base
  // are flat at 80 and 60.
  Save_Plane_Grid(site / "Top.OvGrd", 100, 0.05);
  Save_Plane_Grid(site / "Mid.OvGrd", 80, 0);
  Save_Plane_Grid(site / "Base.OvGrd", 60, 0);
  // Title, upper grid, lower grid and colour per row; a row naming a grid
  // that is not there is passed over.
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(10, 10);
  // The colours are single numbers with red in the lowest byte and green in the next: 255 must
  // come back as red 255, and 65280 = 255 * 256 as green 255.
  const std::vector<std::vector<std::string>> rows{{"Upper", "Top.OvGrd", "Mid.OvGrd", "255"},
                                                   {"Gone", "Missing.OvGrd", "Base.OvGrd", "16711680"},
                                                   {"Lower", "Mid.OvGrd", "Base.OvGrd", "65280"}};
  // The first field goes to column 2 and the colour to column 5, matching the column numbers the
  // script defines below. Changing the offset means changing those too.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Add(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1), rows[r][c]);
  // Has to be on disk before the run, as the script opens it by name.
  sheet.XML_Save((site / "Grids.ovDat").string(), false);

  run(std::string(fence_project_lines) + fence({{50, 50, 350, 50}, {350, 50, 350, 250}, {200, 200, 200, 200}}) +
      "DATASHEET: Grids.ovDat\n"
      "DEFINE: GRIDS_TO_STRAT TITLE_COLUMN 2\n"
      "DEFINE: GRIDS_TO_STRAT SUPERFACE_COLUMN 3\n"
      "DEFINE: GRIDS_TO_STRAT SUBFACE_COLUMN 4\n"
      "DEFINE: GRIDS_TO_STRAT COLOR_COLUMN 5\n"
      "DEFINE: GRIDS_TO_FENCE SMOOTHING 0\n"
      "DEFINE: SNIP ACTIVE No\n"
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: GENERAL 3D_OUTPUT Grid_Fence.du3z\n"
      "EXECUTE: grids_to_fence\n");
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Grid_Fence.du3z").c_str())) << errors;
  pugi::xml_node top = group(scene.child("S3D").child("GROUP"), "Stratigraphy Fence");
  ASSERT_TRUE(top);

  struct TBand {
    std::string name;
    int red, green;
    std::vector<TFencePoint> v;
  };
  std::vector<TBand> bands;
  for (pugi::xml_node band : top.children("TRI_LIST"))
    bands.push_back({band.child_value("NAME"), red_of(band), band.child("COLOR").attribute("Green").as_int(),
                     vertices(band)});
  // Per panel the pairs in datasheet order; nothing for the panel of no length.
  ASSERT_EQ(bands.size(), 4u);
  const char* names[] = {"50.00 50.00 350.00 50.00", "350.00 50.00 350.00 250.00"};
  for (int panel = 0; panel < 2; ++panel)
    for (int pair = 0; pair < 2; ++pair) {
      const TBand& b = bands[panel * 2 + pair];
      EXPECT_EQ(b.name, names[panel]);
      EXPECT_EQ(b.red, pair == 0 ? 255 : 0);
      EXPECT_EQ(b.green, pair == 0 ? 0 : 255);
      // The strip alternates upper and lower samples from the panel start.
      ASSERT_GE(b.v.size(), 4u);
      const double x1 = panel == 0 ? 50 : 350;
      // The sloping Top gives 102.5 at the start of the first panel and 117.5 at the start of the
      // second. The lower pair is flat throughout.
      const double upper = pair == 0 ? 100 + 0.05 * x1 : 80, lower = pair == 0 ? 80 : 60;
      EXPECT_NEAR(b.v[0].x, x1, 1e-9);
      EXPECT_NEAR(b.v[0].y, 50, 1e-9);
      EXPECT_NEAR(b.v[0].z, upper, 1e-6);
      EXPECT_NEAR(b.v[1].z, lower, 1e-6);
      // With upper and lower alternating, the last two vertices are the far end's upper and lower
      // samples. Both panels end at x 350, where Top is 100 + 0.05 * 350 = 117.5.
      const TFencePoint& last_upper = b.v[b.v.size() - 2];
      EXPECT_NEAR(last_upper.x, 350, 1e-9);
      EXPECT_NEAR(last_upper.y, panel == 0 ? 50 : 250, 1e-9);
      EXPECT_NEAR(last_upper.z, pair == 0 ? 117.5 : 80, 1e-6);
      EXPECT_NEAR(b.v.back().z, lower, 1e-6);
    }
  // Each real panel is outlined over the project's elevations.
  int outlines = 0;
  for (pugi::xml_node outline : top.children())
    if (std::string(outline.child_value("NAME")) == "Outline") ++outlines;
  // The third panel has no length and adds no outline.
  EXPECT_EQ(outlines, 2);
}

// P-1 (50, 150) has no clay: Sand 0-10 and Rock 10-40 below its ground at
// 100. S-1's casing stands 2 above its ground. The contacts must lie where
// the project measures depths from (ground or casing top), in the output
// units, alike in the correlated fence and in the contact shapefile.
TEST_P(FenceBatchTest, CorrelatedContactsFollowTheDepthReferenceAndOutputUnitsAndPinchOutAMissingUnit) {
  add_borehole("P-1", 50, 150, {{s.Sand, 0, 10}, {s.Rock, 10, 40}});
  db.Execute("UPDATE [Location] SET [CollarElevation] = 102 WHERE [Name] = 'S-1'", {});
  // SetUp has already made a site, but before the borehole was added and the collar changed.
  // Making it again after both changes brings them into the site the script runs on.
  Make_Site("Fence");

  // Each option is tried by itself against the plain case. All cases share one site, so each
  // script sets both options outright and inherits nothing from the case before.
  const struct {
    bool from_casing, feet;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const auto& c : cases) {
    const std::string label = std::string(c.from_casing ? "casing" : "ground") + (c.feet ? " feet" : " metres");
    // Output units per metre. Expected values are kept in metres and multiplied by this, so 50
    // becomes about 164.04 in feet.
    const double f = c.feet ? 1 / 0.3048 : 1;
    // In feet a second DIMENSIONS line follows the shared one, which is in metres. Its 120 to 400
    // takes in the contacts at 60 to 100 metres, about 197 to 328 feet. The fence is then drawn
    // twice, with and without pinch-outs, into separate files so both can be examined.
    run(std::string("SQL:\nUPDATE [ProjectInfo] SET [Value] = '") + (c.from_casing ? "1" : "0") +
        "' WHERE [Category] = 'DepthsMeasure' AND [Item] = 'Stratigraphy'\nSQL-END:\n"
        "SQL:\nUPDATE [ProjectInfo] SET [Value] = '" + (c.feet ? "XY_LCS_Feet" : "XY_LCS_Meters") +
        "' WHERE [Category] = 'Units' AND [Item] = 'Output Units'\nSQL-END:\n" + fence_project_lines +
        (c.feet ? "DIMENSIONS: 0 1400 50 0 1000 50 120 400 10\n" : "") + fence({{50 * f, 50 * f, 50 * f, 150 * f}}) +
        "DEFINE: PROFILE_MAP INCLUDE No\n"
        "DEFINE: STRAT_PREF PINCHOUT Yes\n"
        "DEFINE: GENERAL 3D_OUTPUT X_Fence.du3z\n"
        "EXECUTE: strat_xfence\n"
        "DEFINE: STRAT_PREF PINCHOUT No\n"
        "DEFINE: GENERAL 3D_OUTPUT Whole_Panels.du3z\n"
        "EXECUTE: strat_xfence\n"
        "DEFINE: STRAT_EXFENCE ESRI_FILE Contacts.shp\n"
        "EXECUTE: strat_exfence\n");
    ASSERT_EQ(exit_code, 0) << label << ": " << errors;

    const double top = c.from_casing ? 102 : 100;  // depth 0 at S-1
    // Indexed by unit like the other three tables. Measured from the casing, the bases at S-1 move
    // to 92, 77 and 62, while P-1's elevations stay the same in all cases.
    const TFencePoint a_base[] = {{50, 50, top - 10}, {50, 50, top - 25}, {50, 50, top - 40}};
    const TFencePoint a_top[] = {{50, 50, top}, {50, 50, top - 10}, {50, 50, top - 25}};
    // The empty middle entry stands for the Clay that P-1 lacks and keeps Rock at index 2. The
    // checks below do not read it.
    const TFencePoint b_base[] = {{50, 150, 90}, {}, {50, 150, 60}};
    const TFencePoint b_top[] = {{50, 150, 100}, {}, {50, 150, 90}};
    // Takes the found point in output units and the wanted one in metres, and scales the latter on
    // all three axes.
    auto expect_at = [&](const TFencePoint& got, const TFencePoint& want, const std::string& what) {
      EXPECT_NEAR(got.x, want.x * f, 1e-6) << label << " " << what;
      EXPECT_NEAR(got.y, want.y * f, 1e-6) << label << " " << what;
      EXPECT_NEAR(got.z, want.z * f, 1e-6) << label << " " << what;
    };

    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_file((site / "X_Fence.du3z").c_str())) << label;
    pugi::xml_node top_group = group(scene.child("S3D").child("GROUP"), "Stratigraphy Fence");
    const char* names[] = {"Sand", "Clay", "Rock"};
    for (int unit = 0; unit < 3; ++unit) {
      std::vector<pugi::xml_node> strips;
      for (pugi::xml_node strip : group(top_group, names[unit]).children("TRI_LIST")) strips.push_back(strip);
      // Also catches a missing fence or unit group, since a null node has no children to collect.
      ASSERT_EQ(strips.size(), 1u) << label << " " << names[unit];
      const std::vector<TFencePoint> v = vertices(strips[0]);
      EXPECT_EQ(red_of(strips[0]), unit + 1);
      if (unit == 1) {
        // The clay ends half-way to P-1 at its mid-depth: the mean of the
        // mid-depth's elevations in both boreholes.
        EXPECT_STREQ(strips[0].child_value("NAME"), "Triangle") << label;
        ASSERT_EQ(v.size(), 3u) << label;
        expect_at(v[0], a_base[1], "clay base");
        expect_at(v[1], a_top[1], "clay top");
        // Clay's mid-depth is (10 + 25) / 2 = 17.5. From the ground that is 82.5 in both
        // boreholes, so the tip is at 82.5; from the casing it is 84.5 at S-1, giving (84.5 +
        // 82.5) / 2 = 83.5. The y of 100 is midway between 50 and 150.
        expect_at(v[2], {50, 100, (top - 17.5 + 100 - 17.5) / 2}, "clay pinch-out");
      } else {
        EXPECT_STREQ(strips[0].child_value("NAME"), "Polygon") << label;
        ASSERT_EQ(v.size(), 4u) << label;
        expect_at(v[0], a_base[unit], std::string(names[unit]) + " SW");
        expect_at(v[1], a_top[unit], std::string(names[unit]) + " NW");
        expect_at(v[2], b_base[unit], std::string(names[unit]) + " SE");
        expect_at(v[3], b_top[unit], std::string(names[unit]) + " NE");
      }
    }
    // Without pinch-outs the clay panel is left out, the whole ones stay.
    pugi::xml_document whole;
    ASSERT_TRUE(whole.load_file((site / "Whole_Panels.du3z").c_str())) << label;
    pugi::xml_node whole_top = group(whole.child("S3D").child("GROUP"), "Stratigraphy Fence");
    // Passes whether the Clay group is absent or merely empty. The Rock check that follows shows
    // that the scene does hold panels.
    EXPECT_TRUE(group(whole_top, "Clay").children("TRI_LIST").empty()) << label;
    EXPECT_FALSE(group(whole_top, "Rock").children("TRI_LIST").empty()) << label;

    // The shapefile joins the same contacts and skips the clay.
    std::string geometry;
    const std::vector<TOgrFeature> contacts = Ogr_Features(site / "Contacts.shp", geometry);
    ASSERT_EQ(contacts.size(), 2u) << label;
    for (int k = 0; k < 2; ++k) {
      // Skips index 1, so the two features are compared with Sand and Rock.
      const int unit = k == 0 ? 0 : 2;
      EXPECT_EQ(contacts[k].fields.at("Panel_Name"), "S-1 to P-1") << label;
      EXPECT_EQ(contacts[k].fields.at("Strat_Unit"), names[unit]) << label;
      ASSERT_EQ(contacts[k].ring.size(), 5u) << label;
      const TFencePoint want[] = {a_base[unit], a_top[unit], b_top[unit], b_base[unit], a_base[unit]};
      for (int i = 0; i < 5; ++i) expect_at(contacts[k].ring[i], want[i], std::string(names[unit]) + " ring");
    }
  }
}

// A block-model panel holds, node by node, the voxel nearest to its point;
// the lithology volumes count the model's voxels.
TEST_P(FenceBatchTest, BlockModelPanelsHoldTheNearestVoxelsAndLithologyVolumesCountThem) {
  // One panel along each axis and one oblique. The oblique one passes between model nodes, so it
  // puts the choice of the nearest voxel to the test.
  const std::vector<xy_line_type> panels{{50, 50, 50, 150}, {50, 50, 350, 50}, {20, 280, 390, 10}};
  run(std::string(fence_project_lines) + fence(panels) +
      "DEFINE: PROFILE_MAP INCLUDE No\n"
      "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\n"
      "DEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
      "DEFINE: MOD LITH_ALGORITHM 12\n"
      "DEFINE: LITHOMOD INCLUDE_VOLUMETRICS Yes\n"
      "DEFINE: GENERAL 3D_OUTPUT Lith_Fence.du3z\n"
      "EXECUTE: lith_fence\n"
      "DEFINE: PDATA_SOLID NEW_MODEL Yes\n"
      "DEFINE: PDATA_SOLID NEW_MODEL_NAME Heat.OvMod\n"
      "DEFINE: PDATA_SOLID TRACK " + std::to_string(p.Temperature) + "\n"
      "DEFINE: MOD ALGORITHM 9\n"
      "DEFINE: GENERAL 3D_OUTPUT Heat_Fence.du3z\n"
      "EXECUTE: pdata_fence\n");
  ASSERT_EQ(exit_code, 0) << errors;

  // The lithology fence takes Fence_1, _3, _5; the P-data fence the numbers
  // between.
  for (const auto& [model_file, first] : {std::pair{"Lith.OvMod", 1}, std::pair{"Heat.OvMod", 2}}) {
    // The panels are compared with the model file the same run saved, so the test needs no
    // expected voxel values of its own.
    TSolid model;
    std::string name = (site / model_file).string();
    ASSERT_TRUE(model.Load_Model(name, false)) << model_file;
    for (std::size_t k = 0; k < panels.size(); ++k) {
      const xy_line_type& p = panels[k];
      TGrd panel;
      std::string grid_file = (site / ("Fence_" + std::to_string(first + 2 * static_cast<int>(k)) + ".OvGrd")).string();
      ASSERT_TRUE(panel.Load(grid_file, "")) << grid_file;
      // A panel's rows are the model's Z levels one for one, which is why j serves directly as the
      // voxel's Z index below.
      ASSERT_EQ(panel.Y_Nodes, model.Z_Nodes);
      // Also keeps the divisor X_Nodes - 1 from being zero.
      ASSERT_GE(panel.X_Nodes, 3);
      // Turns a coordinate into the index of the closest node and holds it within the model. With
      // nodes every 50 from 0, 20 gives 0.4 and so index 0, while 390 gives 7.8 and so index 8.
      auto nearest = [](double v, double lo, double step, int count) {
        return std::clamp(static_cast<int>(std::lround((v - lo) / step)), 0, count - 1);
      };
      for (int i = 0; i < panel.X_Nodes; ++i)
        for (int j = 0; j < panel.Y_Nodes; ++j) {
          // Runs from 0 at the panel's start to 1 at its end, so the columns are evenly spaced in
          // plan whatever the panel's direction.
          const double t = static_cast<double>(i) / (panel.X_Nodes - 1);
          const double x = p.x1 + t * (p.x2 - p.x1), y = p.y1 + t * (p.y2 - p.y1);
          const float voxel = model.node(nearest(x, model.x_min, model.x_spacing, model.X_Nodes),
                                         nearest(y, model.y_min, model.y_spacing, model.Y_Nodes), j);
          // Compared without a tolerance, because a panel node should be a copy of a voxel and not
          // a blend of several.
          EXPECT_EQ(panel.Node(i, j), static_cast<double>(voxel))
              << model_file << " panel " << k << " " << i << "," << j;
        }
    }
  }

  TSolid lith;
  std::string lith_file = (site / "Lith.OvMod").string();
  ASSERT_TRUE(lith.Load_Model(lith_file, false));
  // Tallies every voxel by its value cut to a whole number, which serves as the lithology code.
  std::map<int, int> voxels;
  for (int x = 0; x < lith.X_Nodes; ++x)
    for (int y = 0; y < lith.Y_Nodes; ++y)
      for (int z = 0; z < lith.Z_Nodes; ++z) ++voxels[static_cast<int>(lith.node(x, y, z))];
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Lith_Fence.du3z").c_str())) << errors;
  std::vector<std::string> notes;
  // The volumetrics are plain text notes. Their order matters, as a lithology's volume is looked
  // for in the note right after its title.
  for (pugi::xml_node info : group(scene.child("S3D").child("GROUP"), "Lithology Volumetrics").children("INFO"))
    notes.push_back(info.child_value());
  const std::string volume_lead = "   Volume: ";
  for (const auto& [title, code] : {std::pair{"Gravel (1.0)", 1}, std::pair{"Silt (2.0)", 2}}) {
    const auto at = std::find(notes.begin(), notes.end(), title);
    // The first test guards the second: stepping past end() is undefined, so at + 1 is formed once
    // a title has been found.
    ASSERT_TRUE(at != notes.end() && at + 1 != notes.end()) << title;
    ASSERT_EQ((at + 1)->rfind(volume_lead, 0), 0u) << *(at + 1);
    std::string number = (at + 1)->substr(volume_lead.size());
    // Thousands separators have to go, because std::stod stops at the first comma and would read
    // 1,250,000 as 1.
    number.erase(std::remove(number.begin(), number.end(), ','), number.end());
    // One voxel is 50 * 50 * 10 = 25000, so 40 voxels of a lithology would have to be reported as
    // 1000000.
    EXPECT_NEAR(std::stod(number), voxels[code] * 50.0 * 50 * 10, 1e-6) << title;
    // Without this, a lithology missing from the model would pass with a volume of 0.
    EXPECT_GT(voxels[code], 0) << title;
  }
}

// Parameterised tests run only for the values listed here, so this line is what makes the suite
// run, once, on SQLite.
INSTANTIATE_TEST_SUITE_P(SQLite, FenceBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
