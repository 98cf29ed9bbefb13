// Directional data drawn as 3D symbols by the built program from scripts:
// pointers, UrchinGram spikes, PrismGram prisms and oriented discs, their
// scenes read back by value.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "scene_tool_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;
using namespace tool_test::sheet_columns;


// L along (azimuth, inclination) from p.
xyz_type along(const xyz_type& p, double azimuth, double inclination, double length) {
  const double a = azimuth * M_PI / 180, i = inclination * M_PI / 180;
  return {p.X + length * std::cos(i) * std::sin(a), p.Y + length * std::cos(i) * std::cos(a),
          p.Z + length * std::sin(i)};
}

class OrientedSymbolsBatchTest : public ToolBatchTest {
 protected:
  // Sizes in percent are then percent of 100 units.
  ov_test::batch_run run_on(const std::string& sheet, const std::string& defines, const std::string& command) {
    return run("0 100 10 0 100 10 0 100 10",
               "DEFINE: SYS USE_CUSTOM_SIZE Yes\r\nDEFINE: SYS CUSTOM_DIAGRAM_SIZE 100\r\nDATASHEET: " + sheet +
                   "\r\n" + defines + "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: GENERAL 3D_OUTPUT " + command +
                   ".Du3Z\r\nEXECUTE: " + command + "\r\n");
  }
  pugi::xml_document scene_of(const std::string& sheet, const std::string& defines, const std::string& command) {
    const ov_test::batch_run result = run_on(sheet, defines, command);
    const fs::path out = site / (command + ".Du3Z");
    pugi::xml_document scene;
    EXPECT_TRUE(fs::exists(out)) << command << ": " << result.errors;
    if (fs::exists(out)) Load_Scene_File(out.string(), scene);
    return scene;
  }
};

// An arrow's tip lies its length times the multiplier from its point: the
// shaft runs from where the cone starts back to the point. A cone taller
// than the arrow turns the shaft backwards (straight up here, so the shaft
// starts below the point). Colours run along the spectrum of the lengths.
TEST_F(OrientedSymbolsBatchTest, pointers_end_their_length_from_the_point) {
  Write_Typed_Sheet(site / "Arrows.ovDat", {text, x, y, z, angle, angle, z},
                    {{"A", "10", "20", "30", "90", "0", "10"}, {"B", "0", "0", "0", "0", "90", "2"}});
  pugi::xml_document scene = scene_of(
      "Arrows.ovDat",
      Column_Lines("POINTERS", {"ID_COLUMN", "X_COLUMN", "Y_COLUMN", "Z_COLUMN", "DIRECTION_COLUMN",
                                "INCLINATION_COLUMN", "LENGTH_COLUMN"}) +
          "DEFINE: POINTERS FIXED_COLOR No\r\nDEFINE: POINTERS PLOT_LABELS Yes\r\n"
          "DEFINE: POINTERS LENGTH_MULTIPLIER 2\r\nDEFINE: POINTERS TUBE_RADIUS 0.5\r\n"
          "DEFINE: POINTERS CONE_RADIUS 1\r\nDEFINE: POINTERS CONE_HEIGHT 5\r\n"
          "DEFINE: POINTERS X_OFFSET 0\r\nDEFINE: POINTERS Y_OFFSET 0\r\nDEFINE: POINTERS Z_OFFSET 1\r\n"
          "DEFINE: POINTERS GROUP_NAME Arrows\r\n",
      "pointers");
  const auto a_shaft = Select(scene, "//GROUP[@Name='Arrows']/GROUP[@Name='A']/CYLINDERS[NAME='Cylinder']/CYLINDER");
  ASSERT_EQ(a_shaft.size(), 1u);
  Expect_Points(Vertices_Of(a_shaft[0]), {{25, 20, 30}, {10, 20, 30}});
  EXPECT_NEAR(a_shaft[0].child("RADIUS").text().as_double(), 0.5, 1e-9);
  const auto a_cone = Select(scene, "//GROUP[@Name='A']/CONES[NAME='Cone']");
  ASSERT_EQ(a_cone.size(), 1u);
  EXPECT_NEAR(a_cone[0].child("RADIUS").text().as_double(), 1, 1e-9);
  Expect_Points(Vertices_Of(a_cone[0].child("CONE").child("BASE")), {{25, 20, 30}});
  Expect_Points(Vertices_Of(a_cone[0].child("CONE").child("TOP")), {{30, 20, 30}});
  // The longest arrow is red, the shortest magenta.
  const pugi::xml_node red = a_cone[0].child("CONE").child("COLOR");
  EXPECT_EQ(red.attribute("Red").as_int(), 255);
  EXPECT_EQ(red.attribute("Blue").as_int(), 0);
  const auto b_shaft = Select(scene, "//GROUP[@Name='B']/CYLINDERS/CYLINDER");
  ASSERT_EQ(b_shaft.size(), 1u);
  Expect_Points(Vertices_Of(b_shaft[0]), {{0, 0, -1}, {0, 0, 0}});
  const auto b_cone = Select(scene, "//GROUP[@Name='B']/CONES/CONE");
  ASSERT_EQ(b_cone.size(), 1u);
  Expect_Points(Vertices_Of(b_cone[0].child("TOP")), {{0, 0, 4}});
  EXPECT_EQ(b_cone[0].child("COLOR").attribute("Blue").as_int(), 255);
  const auto label = Select(scene, "//GROUP[@Name='A']/BMPTEXT/TEXT_DATA");
  ASSERT_EQ(label.size(), 1u);
  Expect_Points(Vertices_Of(label[0]), {{10, 20, 31}, {10, 20, 30}});
}

// Spikes from the origin, sized in percent of the longest; a bidirectional
// row at direction 200 adds a spike at 20 with the inclination negated.
TEST_F(OrientedSymbolsBatchTest, urchingram_spikes_and_their_opposites) {
  Write_Typed_Sheet(site / "Spikes.ovDat", {angle, angle, z}, {{"200", "30", "10"}, {"90", "0", "5"}});
  pugi::xml_document scene = scene_of(
      "Spikes.ovDat",
      Column_Lines("URCHINGRAM", {"DIRECTION_COLUMN", "INCLINATION_COLUMN", "LENGTH_COLUMN"}) +
          "DEFINE: URCHINGRAM MULTIPLIER 1\r\nDEFINE: URCHINGRAM TUBE_RADIUS 2\r\n"
          "DEFINE: URCHINGRAM CONE_RADIUS 5\r\nDEFINE: URCHINGRAM CONE_HEIGHT 10\r\n"
          "DEFINE: URCHINGRAM FIXED_COLOR No\r\nDEFINE: URCHINGRAM BIDIRECTIONAL Yes\r\n",
      "urchingram");
  const auto shafts = Select(scene, "//GROUP[@Name='UrchinGram']/GROUP[@Name='Azi=200.0 Inc=30.0']/CYLINDERS/CYLINDER");
  ASSERT_EQ(shafts.size(), 2u);
  Expect_Points(Vertices_Of(shafts[0]), {along({0, 0, 0}, 200, 30, 10), {0, 0, 0}});
  Expect_Points(Vertices_Of(shafts[1]), {along({0, 0, 0}, 20, -30, 10), {0, 0, 0}});
  EXPECT_NEAR(shafts[0].child("RADIUS").text().as_double(), 0.2, 1e-9);
  const auto tips = Select(scene, "//GROUP[@Name='Azi=200.0 Inc=30.0']/CONES/CONE/TOP");
  ASSERT_EQ(tips.size(), 2u);
  Expect_Points(Vertices_Of(tips[0]), {along({0, 0, 0}, 200, 30, 11)});
  EXPECT_EQ(Select(scene, "//GROUP[@Name='Azi=90.0 Inc=0.0']/CYLINDERS/CYLINDER").size(), 2u);
}

// A prism over azimuths 0 to 90 and inclinations 0 to 30: four sides from
// the origin and a flat top of two triangles; bevelled, a top of four to
// the bevel point; bidirectional, the same again half a turn round and
// below the horizontal.
TEST_F(OrientedSymbolsBatchTest, prismgram_prisms_span_their_angular_ranges) {
  Write_Typed_Sheet(site / "Prisms.ovDat", {angle, angle, angle, angle, angle},
                    {{"0", "30", "0", "90", "10"}});
  const std::string columns = Column_Lines("PRISMGRAM", {"MIN_INCLINATION_COLUMN", "MAX_INCLINATION_COLUMN",
                                                         "MIN_AZIMUTH_COLUMN", "MAX_AZIMUTH_COLUMN",
                                                         "LENGTH_COLUMN"}) +
                              "DEFINE: PRISMGRAM MULTIPLIER 1\r\nDEFINE: PRISMGRAM FIXED_COLOR No\r\n";
  const char* group = "//GROUP[@Name='PrismGram']/GROUP[@Name='Inc=0.0 to 30.0 Azi=0.0 to 90.0']/TRIANGLE";
  const xyz_type o{0, 0, 0}, c1 = along(o, 0, 0, 10), c2 = along(o, 0, 30, 10), c3 = along(o, 90, 30, 10),
                 c4 = along(o, 90, 0, 10);

  pugi::xml_document flat = scene_of(
      "Prisms.ovDat", columns + "DEFINE: PRISMGRAM BIDIRECTIONAL No\r\nDEFINE: PRISMGRAM BEVEL_TOP No\r\n", "prismgram");
  const auto faces = Select(flat, group);
  ASSERT_EQ(faces.size(), 6u);
  Expect_Points(Vertices_Of(faces[0]), {o, c1, c2});
  Expect_Points(Vertices_Of(faces[3]), {o, c4, c1});
  Expect_Points(Vertices_Of(faces[5]), {c1, c3, c4});

  pugi::xml_document bevelled = scene_of(
      "Prisms.ovDat",
      columns + "DEFINE: PRISMGRAM BIDIRECTIONAL Yes\r\nDEFINE: PRISMGRAM BEVEL_TOP Yes\r\n"
                "DEFINE: PRISMGRAM BEVEL_FACTOR 1.5\r\n",
      "prismgram");
  const auto both = Select(bevelled, group);
  ASSERT_EQ(both.size(), 16u);
  Expect_Points(Vertices_Of(both[4]), {along(o, 45, 15, 15), c1, c2});
  // The opposite prism: azimuths 180 to 270, inclinations 0 to -30.
  Expect_Points(Vertices_Of(both[8]), {o, along(o, 180, 0, 10), along(o, 180, -30, 10)});
}

// A disc per dip at its point, turned to the dip direction and dip, with
// the fixed radius and thickness and named by the title column; a sheet
// without a readable dip draws nothing and says why.
TEST_F(OrientedSymbolsBatchTest, disc_plot_turns_each_disc_to_its_dip) {
  Write_Typed_Sheet(site / "Dips.ovDat", {x, y, z, angle, angle, text},
                    {{"10", "20", "30", "120", "40", "Joint"}, {"50", "50", "0", "", "10", "Lost"}});
  const std::string defines =
      Column_Lines("DIPS", {"X_COLUMN", "Y_COLUMN", "Z_COLUMN", "DIRECTION_COLUMN", "DIP_COLUMN"}) +
      "DEFINE: DIPS DIRECTION_IS_STRIKE No\r\nDEFINE: DIPS DECLINATION_CORRECTION 0\r\n"
      "DEFINE: DIPS FIXED_COLOR Yes\r\nDEFINE: DIPS COLOR_VALUE 255\r\nDEFINE: DIPS FIXED_RADII Yes\r\n"
      "DEFINE: DIPS RADIUS_VALUE 5\r\nDEFINE: DIPS FIXED_APERTURE Yes\r\nDEFINE: DIPS APERTURE_VALUE 0.5\r\n"
      "DEFINE: DISC_PLOT TITLE_COLUMN 7\r\nDEFINE: DISC_PLOT GROUP_NAME Joints\r\n";
  pugi::xml_document scene = scene_of("Dips.ovDat", defines, "disc_plot");
  const auto discs = Select(scene, "//GROUP[@Name='Joints']/DISKS");
  ASSERT_EQ(discs.size(), 1u);
  EXPECT_STREQ(discs[0].child_value("NAME"), "Joint");
  const pugi::xml_node disc = discs[0].child("DISK");
  Expect_Points(Vertices_Of(disc), {{10, 20, 30}});
  EXPECT_NEAR(disc.child("AZIMUTH").text().as_double(), 120, 1e-9);
  // The scene keeps the plunge of the disc's pole.
  EXPECT_NEAR(disc.child("PLUNGE").text().as_double(), 50, 1e-9);
  EXPECT_NEAR(disc.child("RADIUS").text().as_double(), 5, 1e-9);
  EXPECT_NEAR(disc.child("THICKNESS").text().as_double(), 0.5, 1e-9);

  Write_Typed_Sheet(site / "NoDips.ovDat", {x, y, z, angle, angle, text}, {{"10", "20", "30", "", "", "None"}});
  fs::remove(site / "disc_plot.Du3Z");
  const ov_test::batch_run none = run_on("NoDips.ovDat", defines, "disc_plot");
  EXPECT_NE(none.errors.find("This program requires at least 1 data points."), std::string::npos) << none.errors;
  EXPECT_FALSE(fs::exists(site / "disc_plot.Du3Z"));
}

}  // namespace
