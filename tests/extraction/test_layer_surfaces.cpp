/*
 * Checks the points that stratigraphy and aquifer records yield for a unit's top, base and
 * thickness. The tests insert depth intervals into a database, extract one kind of value and
 * compare it with figures worked out from the collar elevation. Contact inference, the depth
 * measure and the time filter change the outcome between calls. The tests are parameterised, so
 * they run against the database providers named at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "database/worm.h"
#include "extraction/extraction_db_fixture.h"
#include "modeling/extraction/formations.h"
#include "modeling/extraction/layer_surfaces.h"
#include "modeling/points/particles.h"

namespace ov_test {
namespace {

class LayerSurfaceTest : public StratigraphyTest {
 protected:
  TParticles particles;
  TContact_Inference contacts;
  double collar_z(int bhid) {
    double conversion = 1;
    return dm->GetAnOutputWorm(conversion, bhid, -1)->Origin().z;
  }
  // Extracts one value per interval of the unit: kind 0 gives the depth to its top, 1 the
  // elevation of the top, 2 the elevation of the base, 3 the thickness. The minimum count is 0, so
  // finding nothing is a success with an empty list; -999 marks a failed extraction and can't be
  // mistaken for that.
  std::vector<double> z3(const std::string& unit, int kind) {
    std::vector<double> values;
    if (!Extract_Stratigraphy_Particles(unit, kind, 0, false, contacts, particles)) return {-999};
    for (int i = 0; i < particles.Population; ++i) values.push_back(particles.Z3.Dat[static_cast<std::size_t>(i)]);
    return values;
  }
};

TEST_P(LayerSurfaceTest, StratigraphyKindsWithAndWithoutPartialContacts) {
  add_row(p.B1, A, 10.0, 20.0);
  add_row(p.B1, C, 20.0, 24.0);
  add_row(p.B1, A, 24.0, {});  // the unit again, its base not stored
  const double top = collar_z(p.B1);
  // Lower case finds the unit too. The open interval at 24 has a top, so it counts for kinds 0 and
  // 1, but it has no base for kinds 2 and 3.
  EXPECT_EQ(z3("a", 0), (std::vector<double>{10, 24}));
  EXPECT_EQ(z3("A", 1), (std::vector<double>{top - 10, top - 24}));
  EXPECT_EQ(z3("A", 2), (std::vector<double>{top - 20}));
  EXPECT_EQ(z3("A", 3), (std::vector<double>{10}));
  EXPECT_EQ(z3("A", 7), (std::vector<double>{}));
  ASSERT_TRUE(Extract_Stratigraphy_Particles("A", 1, 1, false, contacts, particles));
  EXPECT_EQ(particles.ID.Dat[0], p.B1);
  EXPECT_NEAR(particles.X3.Dat[0], 100, 1E-9);
  EXPECT_DOUBLE_EQ(particles.D1.Dat[0], 10);
  EXPECT_DOUBLE_EQ(particles.D2.Dat[0], 20);
  EXPECT_DOUBLE_EQ(particles.Azi1.Dat[0], -1E27);

  // Inferred, the open base reaches the total depth.
  contacts.Infer_Partial = true;
  // The hole ends at 30, so the second interval gets its base there and a thickness of 30 - 24 =
  // 6.
  EXPECT_EQ(z3("A", 2), (std::vector<double>{top - 20, top - 30}));
  EXPECT_EQ(z3("A", 3), (std::vector<double>{10, 6}));
}

TEST_P(LayerSurfaceTest, MadeUpContactsOnlyWhenMissingContactsAreInferred) {
  add_row(p.B1, A, 10.0, 20.0);
  add_row(p.B1, C, {}, 20.0);  // shares A's interval: A's base becomes a made-up 15
  contacts.Infer_Partial = true;
  // Inferring partial contacts alone does not accept the made-up base, halfway between 10 and 20.
  EXPECT_EQ(z3("A", 2), (std::vector<double>{}));
  contacts.Infer_Missing = true;
  EXPECT_EQ(z3("A", 2), (std::vector<double>{collar_z(p.B1) - 15}));
}

TEST_P(LayerSurfaceTest, MeasuredDepthsLoseTheStickup) {
  add_row(p.B1, A, 10.0, 20.0);
  Set_Depths_Measure("Stratigraphy", 1);
  // B-1's collar stands 1 above the ground.
  EXPECT_EQ(z3("A", 0), (std::vector<double>{9}));
  EXPECT_EQ(z3("A", 3), (std::vector<double>{10}));
  EXPECT_EQ(z3("A", 1), (std::vector<double>{collar_z(p.B1) - 9}));
}

TEST_P(LayerSurfaceTest, AquiferRecordsByExactNameAndDate) {
  db.Execute("INSERT INTO [AquiferType] ([Name]) VALUES ('Perched')");
  const int type = static_cast<int>(Scalar("SELECT Max([AquiferTypeId]) FROM [AquiferType]").AsInteger());
  auto record = [&](int bhid, double d1, double d2, double date) {
    db.Execute(
        "INSERT INTO [Aquifer] ([BhId], [AquiferTypeId], [Depth1], [Depth2], [SampleDate]) VALUES (:b, :t, :d1, "
        ":d2, :s)",
        {{"b", TDbValue::Integer(bhid)},
         {"t", TDbValue::Integer(type)},
         {"d1", TDbValue::Real(d1)},
         {"d2", TDbValue::Real(d2)},
         {"s", TDbValue::DateTime(date)}});
  };
  record(p.B1, 5, 8, 43831);   // 2020-01-01
  record(p.B1, 6, 9, 44197);   // 2021-01-01
  record(p.C3, 2, 6, 43831);
  record(p.A2, 1, 2, 43831);   // disabled borehole
  ASSERT_TRUE(Extract_Aquifer_Particles("Perched", 3, 1, false, particles));
  EXPECT_EQ(particles.Z3.Title, "Thickness");
  // Two records of the first hole and one of the dipping hole; the disabled one gives none. The
  // dipping interval is 6 - 2 = 4 long, and 4 * sin 30 = 2 thick.
  ASSERT_EQ(particles.Population, 3);
  EXPECT_NEAR(particles.Z3.Dat[0], 3, 1E-9);
  EXPECT_NEAR(particles.Z3.Dat[2], 2, 1E-9);  // 4 along a hole dipping 30 degrees
  EXPECT_DOUBLE_EQ(particles.Time.Dat[1], 44197);
  ASSERT_TRUE(Extract_Aquifer_Particles("Perched", 0, 1, false, particles));
  EXPECT_DOUBLE_EQ(particles.Z3.Dat[0], 5);
  ASSERT_TRUE(Extract_Aquifer_Particles("Perched", 2, 1, false, particles));
  EXPECT_NEAR(particles.Z3.Dat[0], collar_z(p.B1) - 8, 1E-9);

  // Unlike stratigraphic units, aquifer names must match in case.
  EXPECT_FALSE(Extract_Aquifer_Particles("perched", 1, 1, false, particles));
  SetVarBool("TIME", "FILTER", true);
  SetVarFloat("TIME", "MIN_DATE", 44000);
  SetVarFloat("TIME", "MAX_DATE", 44300);
  ASSERT_TRUE(Extract_Aquifer_Particles("Perched", 1, 1, false, particles));
  EXPECT_EQ(particles.Population, 1);
  // 44197 now falls outside the window and 43831 is still too early, so no record is left to meet
  // the minimum of 3.
  SetVarFloat("TIME", "MAX_DATE", 44100);
  EXPECT_FALSE(Extract_Aquifer_Particles("Perched", 1, 3, false, particles));
  EXPECT_EQ(face.boxes.back().lines.front(), "This program requires at least 3 data points.");
}

OV_DB_PROVIDERS(LayerSurfaceTest);

}  // namespace
}  // namespace ov_test
