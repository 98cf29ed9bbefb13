/*
 * Runs the borehole extractors on the sample project's database and checks the points they leave
 * in a particle set. Each test inserts its own rows, calls an extractor and reads the fixture's
 * one particles member, whose contents the next call replaces. Expected elevations are measured
 * down from the collar of the borehole path that dm supplies. Some calls also depend on state
 * outside the database, namely the spatial filter variables, Outfo->Z_Max and the stereonet
 * projection, which has to be in place before the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/errors/ov_error.h"
#include "database/outfo.h"
#include "database/worm.h"
#include "extraction/extraction_db_fixture.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/extraction/stereonet_projection.h"

namespace ov_test {
namespace {

// Lithology (Sand G 1, Clay G 2), rock colour, fracture and vector rows on
// the sample project. B-1 is vertical with its collar at (100, 200, 51).
class BoreholeExtractorTest : public ExtractionDbTest {
 protected:
  // Ids of the two types made in SetUp; the tests pass them to lith, while the extracted G is the
  // type's GValue, 1 or 2.
  int sand = 0, clay = 0;
  TParticles particles;

  void SetUp() override {
    ExtractionDbTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this test the inserts
    // below would run with no project open.
    if (IsSkipped()) return;
    sand = add_lith_type("Sand", 1);
    clay = add_lith_type("Clay", 2);
  }
  int add_lith_type(const std::string& name, double g) {
    db.Execute("INSERT INTO [LithType] ([Name], [GValue]) VALUES (:n, :g)",
               {{"n", TDbValue::Text(name)}, {"g", TDbValue::Real(g)}});
    // Reads the new id back as the highest one, which holds because nothing else inserts types
    // between the two statements.
    return static_cast<int>(Scalar("SELECT Max([LithTypeId]) FROM [LithType]").AsInteger());
  }
  void lith(int bhid, int type, double d1, double d2) {
    db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(bhid)},
                {"t", TDbValue::Integer(type)},
                {"d1", TDbValue::Real(d1)},
                {"d2", TDbValue::Real(d2)}});
  }
  // A copy of B-1 under another name: its samples coincide with B-1's.
  int twin_of_b1() {
    db.Execute(
        "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
        "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('D-4', :e, :x, 100, 200, 50, 51, 30, 1)",
        {{"e", TDbValue::Boolean(true)}, {"x", TDbValue::Boolean(false)}});
    return static_cast<int>(Scalar("SELECT Max([BhId]) FROM [Location]").AsInteger());
  }
  // The Z where the borehole's output path starts. B-1 is vertical, so a point at depth d on it is
  // expected at collar_z(p.B1) - d.
  double collar_z(int bhid) {
    double conversion = 1;
    return dm->GetAnOutputWorm(conversion, bhid, -1)->Origin().z;
  }
};

TEST_P(BoreholeExtractorTest, LithologyIntervalsAtTheirMiddles) {
  lith(p.B1, sand, 0, 5);
  lith(p.B1, clay, 5, 5);  // no length: no point
  lith(p.B1, clay, 5, 12);
  lith(p.A2, sand, 0, 10);  // disabled borehole
  lith(p.C3, clay, 0, 4);
  ASSERT_TRUE(Extract_Lithology_Particles(false, false, "", false, 1, 0, 0, 1, false, particles));
  ASSERT_EQ(particles.Population, 3);
  EXPECT_EQ(particles.G.Title, "G (LithoCode)");
  // Points on borehole paths are in the project's output units (a grid made of
  // them says so); a lithology code has no unit.
  EXPECT_EQ(particles.XY_Units, XY_LCS_Meters);
  EXPECT_EQ(particles.Z_Units, Units_Undefined);
  const double top = collar_z(p.B1);
  // Points follow borehole and depth here: B-1's sand is 0, its clay 1 and C-3's clay 2. The clay
  // runs from 5 to 12, so its middle is 8.5.
  const TParticle second = particles.Get_Particle(1);
  EXPECT_EQ(second.ID, p.B1);
  EXPECT_DOUBLE_EQ(second.D1, 5);
  EXPECT_DOUBLE_EQ(second.D2, 12);
  EXPECT_DOUBLE_EQ(second.D3, 8.5);
  EXPECT_NEAR(second.X3, 100, 1E-9);
  EXPECT_NEAR(second.Y3, 200, 1E-9);
  EXPECT_NEAR(second.Z1, top - 5, 1E-9);
  EXPECT_NEAR(second.Z2, top - 12, 1E-9);
  EXPECT_NEAR(second.Z3, top - 8.5, 1E-9);
  EXPECT_DOUBLE_EQ(second.G, 2);
  const TParticle inclined = particles.Get_Particle(2);
  EXPECT_EQ(inclined.ID, p.C3);
  // C-3's clay from 0 to 4 has its middle 2 along the path. The path starts at X 0 and gains cos
  // 30° per metre, so X is about 1.732.
  EXPECT_NEAR(inclined.X3, 2 * std::cos(std::acos(-1.0) / 6), 1E-6);
}

TEST_P(BoreholeExtractorTest, LithologyResamplesOnProjectElevations) {
  lith(p.B1, sand, 0, 5);
  lith(p.B1, clay, 5, 12);
  const double top = collar_z(p.B1);
  // The collar 2.5 below the project's top: depths -2.5, -1.5, -0.5, 0.5, ...
  Outfo->Z_Max = top + 2.5;
  // Samples are taken at project levels one apart, counted down from Z_Max, and those above the
  // collar or below the last interval give no point.
  ASSERT_TRUE(Extract_Lithology_Particles(true, false, "", false, 1, 0, 0, 1, false, particles));
  ASSERT_EQ(particles.Population, 12);  // 0.5 .. 11.5
  EXPECT_DOUBLE_EQ(particles.D3.Dat[0], 0.5);
  // A resampled point keeps the top of its interval in D1, while D3 holds the depth sampled.
  EXPECT_DOUBLE_EQ(particles.D1.Dat[0], 0);
  EXPECT_NEAR(particles.Z3.Dat[0], top - 0.5, 1E-9);
  // From the collar: depth 5 lies on the contact and goes to the upper interval.
  Outfo->Z_Max = top;
  ASSERT_TRUE(Extract_Lithology_Particles(true, false, "", false, 1, 0, 0, 1, false, particles));
  // Both ends count: the collar at 0 and the base of the clay at 12 each give a point, hence 13
  // and not 12.
  ASSERT_EQ(particles.Population, 13);  // 0 .. 12
  EXPECT_DOUBLE_EQ(particles.D3.Dat[5], 5);
  EXPECT_DOUBLE_EQ(particles.G.Dat[5], 1);
  EXPECT_DOUBLE_EQ(particles.G.Dat[6], 2);

  // The G range is 2 to 2, which drops the sand. Depth 5 belongs to the sand, so the clay's points
  // start at 6. Z_Max is still level with the collar from the step above.
  ASSERT_TRUE(Extract_Lithology_XYZG_Particles(true, "", false, 1, 1, 2, 2, false, particles));
  EXPECT_EQ(particles.Population, 7);  // only clay, 6 .. 12
  EXPECT_DOUBLE_EQ(particles.G.Min, 2);
}

TEST_P(BoreholeExtractorTest, LithologyFiltersDuplicatesAndReports) {
  // The twin's sand has the same middle as B-1's, 2.5, but its clay ends at 10 and not 12, so the
  // middles 7.5 and 8.5 differ and both clay points stay.
  const int twin = twin_of_b1();
  lith(p.B1, sand, 0, 5);
  lith(p.B1, clay, 5, 12);
  lith(twin, sand, 0, 5);
  lith(twin, clay, 5, 10);
  SetVarBool("SPATIAL_FILTER", "ACTIVE", true);
  SetVarBool("SPATIAL_FILTER", "REMOVE_DUPLICATES", true);
  // The range keeps its bounds: both G 1 and G 2 pass.
  ASSERT_TRUE(Extract_Lithology_Particles(false, true, "", true, 1, 1, 2, 1, false, particles));
  EXPECT_EQ(particles.Population, 3);  // the twin's sand interval coincides with B-1's
  const std::string report = read_file(report_file());
  // rfind with position 0 matches only at the start of the text, so this checks that the report
  // begins with its heading.
  EXPECT_EQ(report.rfind("Lithology Data Extraction Summary\r\n", 0), 0u);
  EXPECT_NE(report.find("         G-Filter ........... 0\r\n         Duplicates ......... 1\r\n"), std::string::npos);
  EXPECT_NE(report.find("   Duplicate Point Removed: Borehole ID = D-4\r\n"), std::string::npos);
  EXPECT_NE(report.find("      Resample At Regular Intervals ..... False\r\n"), std::string::npos);

  // A named report is written and the range counts what it drops.
  const std::string named = (project / "lith.txt").string();
  // The range 1.5 to 2 drops the sand of both boreholes, which gives the count of 2 in the report
  // and leaves the two clay points.
  ASSERT_TRUE(Extract_Lithology_Particles(false, true, named, true, 1, 1.5, 2, 1, false, particles));
  EXPECT_EQ(particles.Population, 2);
  EXPECT_NE(read_file(named).find("         G-Filter ........... 2\r\n"), std::string::npos);

  // Without an active spatial filter there is no report at all.
  std::filesystem::remove(named);
  // The file from the previous call was removed just above, so finding none afterwards shows that
  // this call wrote nothing.
  SetVarBool("SPATIAL_FILTER", "ACTIVE", false);
  // The second argument is false here, so the range 0 to 0 is not applied; four rows less the one
  // duplicate leave three.
  ASSERT_TRUE(Extract_Lithology_Particles(false, false, named, true, 1, 0, 0, 1, false, particles));
  EXPECT_FALSE(std::filesystem::exists(named));
  EXPECT_EQ(particles.Population, 3);  // lithology duplicates go whether the filter is active or not
}

TEST_P(BoreholeExtractorTest, ColourPointsAtMiddlesOrResampledFromTheCollar) {
  for (const auto& [d1, d2, color] : {std::tuple{0.0, 4.0, 255}, std::tuple{4.0, 6.0, 65280}})
    db.Execute("INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color]) VALUES (:b, :d1, :d2, :c)",
               {{"b", TDbValue::Integer(p.B1)},
                {"d1", TDbValue::Real(d1)},
                {"d2", TDbValue::Real(d2)},
                {"c", TDbValue::Integer(color)}});
  ASSERT_TRUE(Extract_Color_Particles(false, 1, false, 1, false, particles));
  ASSERT_EQ(particles.Population, 2);
  EXPECT_EQ(particles.G.Title, "G (Color)");
  // The second interval runs from 4 to 6, so its middle is at depth 5.
  EXPECT_NEAR(particles.Z3.Dat[1], collar_z(p.B1) - 5, 1E-9);
  EXPECT_DOUBLE_EQ(particles.G.Dat[1], 65280);
  ASSERT_TRUE(Extract_Color_Particles(true, 1, false, 2, false, particles));
  ASSERT_EQ(particles.Population, 4);  // 0, 2, 4 (upper interval), 6
  // With a step of 2, index 2 is depth 4, the contact between the colours, and takes the upper
  // interval's 255; index 3 is depth 6, the base of the lower one.
  EXPECT_DOUBLE_EQ(particles.G.Dat[2], 255);
  EXPECT_DOUBLE_EQ(particles.G.Dat[3], 65280);
}

TEST_P(BoreholeExtractorTest, FracturesAndVectors) {
  db.Execute("INSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination], [Radius], [Aperture], [Color]) "
             "VALUES (:b, 3, 120, 40, 2, 0.5, 7)",
             {{"b", TDbValue::Integer(p.B1)}});
  ASSERT_TRUE(Extract_Fracture_Particles(1, false, particles));
  ASSERT_EQ(particles.Population, 1);
  const TParticle f = particles.Get_Particle(0);
  EXPECT_DOUBLE_EQ(f.D3, 3);
  EXPECT_NEAR(f.Z3, collar_z(p.B1) - 3, 1E-9);
  EXPECT_DOUBLE_EQ(f.Azi1, 120);
  EXPECT_DOUBLE_EQ(f.Dip1, 40);
  EXPECT_DOUBLE_EQ(f.Radius, 2);
  EXPECT_DOUBLE_EQ(f.Aperture, 0.5);
  EXPECT_EQ(f.Color, 7);
  EXPECT_EQ(f.Sym, 14);  // the collar has no symbol type
  EXPECT_EQ(f.Thickness, 1);

  // Only a vector with a positive value becomes a particle, so of these three just the 4 survives.
  for (const double value : {4.0, 0.0, -1.0})
    db.Execute("INSERT INTO [Vector] ([BhId], [Depth], [Azimuth], [Inclination], [Value]) VALUES (:b, 2, 90, 0, :v)",
               {{"b", TDbValue::Integer(p.B1)}, {"v", TDbValue::Real(value)}});
  ASSERT_TRUE(Extract_Vector_Particles(1, false, particles));
  ASSERT_EQ(particles.Population, 1);
  const TParticle v = particles.Get_Particle(0);
  EXPECT_DOUBLE_EQ(v.D1, 2);
  EXPECT_NEAR(v.X1, 100, 1E-9);
  // The value is the arrow's length in metres: azimuth 90 and inclination 0 carry it from X 100 to
  // 104 at the same Z, with the third point halfway at 102.
  EXPECT_NEAR(v.X2, 104, 1E-9);
  EXPECT_NEAR(v.X3, 102, 1E-9);
  EXPECT_NEAR(v.Z2, v.Z1, 1E-9);
  EXPECT_DOUBLE_EQ(v.G, 4);
}

TEST_P(BoreholeExtractorTest, Locations) {
  // Mode 0 gives collars, mode 1 bottoms and mode 2 the elevation held in the named field. B-1 and
  // C-3 are the enabled boreholes, hence two points.
  ASSERT_TRUE(Extract_Location_Particles(0, "", 1, false, particles));
  ASSERT_EQ(particles.Population, 2);
  EXPECT_NEAR(particles.X3.Dat[0], 100, 1E-9);
  EXPECT_NEAR(particles.Y3.Dat[0], 200, 1E-9);
  EXPECT_DOUBLE_EQ(particles.Azi1.Dat[0], 0);
  ASSERT_TRUE(Extract_Location_Particles(1, "", 1, false, particles));
  // Finds B-1's place by id; with two points, 1 - b1 is then C-3's.
  const int b1 = particles.ID.Dat[0] == p.B1 ? 0 : 1;
  EXPECT_NEAR(particles.Z3.Dat[static_cast<std::size_t>(b1)], collar_z(p.B1) - 30, 1E-6);
  EXPECT_NEAR(particles.X3.Dat[static_cast<std::size_t>(1 - b1)], 10 * std::cos(std::acos(-1.0) / 6), 1E-6);
  EXPECT_THROW(Extract_Location_Particles(2, "  ", 1, false, particles), EOvError);
  ASSERT_TRUE(Extract_Location_Particles(2, "Elevation", 1, false, particles));
  // The Elevation field holds 50, not the collar's 51. The index found for the bottoms is reused,
  // so both modes have to list the boreholes in the same order.
  EXPECT_DOUBLE_EQ(particles.Z3.Dat[static_cast<std::size_t>(b1)], 50);

  db.Execute("UPDATE [Location] SET [Enabled] = :f", {{"f", TDbValue::Boolean(false)}});
  // With no enabled borehole the call fails and shows a message box, even though the minimum asked
  // for is 0.
  EXPECT_FALSE(Extract_Location_Particles(0, "", 0, false, particles));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front().rfind("Unable to extract XYZ data from borehole locations.", 0), 0u);
}

// Stands in for the program's projection on a net of radius 500 centred at (500, 500), with angles
// in radians and azimuth clockwise from up. Dip 0 falls on the centre, and a dip of 90° falls on
// the rim either way: √2 · 500 · sin 45° and 500 · tan 45° are both 500.
void Test_Projection(bool equal_area, double& x, double& y, double azimuth, double dip) {
  const double r = equal_area ? std::sqrt(2.0) * 500 * std::sin(dip / 2) : 500 * std::tan(dip / 2);
  x = 500 + r * std::sin(azimuth);
  y = 500 + r * std::cos(azimuth);
}

TEST_P(BoreholeExtractorTest, FractureStereonetPoles) {
  db.Execute("INSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination], [Color]) VALUES (:b, 3, 180, 90, 5)",
             {{"b", TDbValue::Integer(p.B1)}});
  db.Execute("INSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination], [Color]) VALUES (:b, 1, 0, 0, 5)",
             {{"b", TDbValue::Integer(p.A2)}});
  // Has to come before the projection is set, since it checks that extraction throws without one.
  EXPECT_THROW(Extract_Borehole_Orientation_Particles(0, false, true, false, 0, particles), EOvError);
  Set_Stereonet_Projection(&Test_Projection);
  ASSERT_TRUE(Extract_Borehole_Orientation_Particles(0, true, true, false, 0, particles));
  ASSERT_EQ(particles.Population, 1);  // A-2 is disabled
  const double pi = std::acos(-1.0);
  EXPECT_NEAR(particles.Azi1.Dat[0], pi / 2, 1E-12);  // right-hand rule: azimuth - 90
  EXPECT_NEAR(particles.Dip1.Dat[0], pi / 2, 1E-12);
  // Azimuth 180 less 90 points right, and the dip of 90° puts the pole on the rim, so X is 500 +
  // 500 and Y stays at 500.
  EXPECT_NEAR(particles.X3.Dat[0], 1000, 1E-9);
  EXPECT_NEAR(particles.Y3.Dat[0], 500, 1E-9);
  EXPECT_EQ(particles.Color.Dat[0], 5);
  EXPECT_EQ(particles.XY_Units, Units_Undefined);  // places on the net, not in the project
  // Naming A-2 does not bring in a disabled borehole: the call succeeds with an empty set.
  ASSERT_TRUE(Extract_Borehole_Orientation_Particles(0, false, false, true, p.A2, particles));
  EXPECT_EQ(particles.Population, 0);
  // The projection outlives the test, so leaving it set would break the throw check above when the
  // suite runs again on another provider.
  Set_Stereonet_Projection(nullptr);
}

TEST_P(BoreholeExtractorTest, NumericTracksThroughTheHandler) {
  TG_Filter filter;
  filter.filter_g = true;
  filter.discard_lows = true;
  filter.discard_lows_cutoff = 2;
  ASSERT_TRUE(Extract_IData_Particles(IData_Particles, false, "", p.Gold, extract_all_g_data, filter, false,
                                      particles));
  // The low cutoff of 2 leaves a single gold value, 2.5.
  ASSERT_EQ(particles.Population, 1);
  EXPECT_DOUBLE_EQ(particles.G.Dat[0], 2.5);
  ASSERT_TRUE(Extract_PData_Particles(true, "B-1", p.Temperature, extract_average_g_data, TG_Filter{}, false,
                                      particles));
  // Averaging turns B-1's temperature rows into one point.
  ASSERT_EQ(particles.Population, 1);
  EXPECT_DOUBLE_EQ(particles.G.Dat[0], 11);
  EXPECT_DOUBLE_EQ(particles.D3.Dat[0], 2);  // at the last row read
  EXPECT_EQ(particles.XY_Units, XY_LCS_Meters);
}

// TEST_P only defines the tests; this line makes them run, once for each database provider.
OV_DB_PROVIDERS(BoreholeExtractorTest);

}  // namespace
}  // namespace ov_test
