#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/project_db_fixture.h"

namespace {

using ov_test::ProjectDbTest;

class ProjectLimits : public ProjectDbTest {
 protected:
  void Expect_Near(const xyz_type& a, const xyz_type& b, const char* what) {
    EXPECT_NEAR(a.X, b.X, 1E-9) << what;
    EXPECT_NEAR(a.Y, b.Y, 1E-9) << what;
    EXPECT_NEAR(a.Z, b.Z, 1E-9) << what;
  }
};

TEST_P(ProjectLimits, the_extent_counts_collars_bottoms_and_computed_paths) {
  dm->OpenDatabase();
  xyz_type max{}, min{};
  ASSERT_TRUE(dm->GetProjLimits(max, min, XY_LCS_Meters, true));  // no boreholes
  Expect_Near(min, {0, 0, 0}, "empty");
  Expect_Near(max, {100, 100, 100}, "empty");

  const ov_test::TSampleProject p = ov_test::Build_Sample_Project(db);
  dm->OpenDatabase();
  // C-3 counts with its collar and with its bottom, 10 along azimuth 90 and
  // 30 degrees below the horizontal (5 lower).
  ASSERT_TRUE(dm->GetProjLimits(max, min, XY_LCS_Meters, true));
  Expect_Near(min, {0, 0, 5}, "all");
  Expect_Near(max, {300, 200, 50}, "all");
  ASSERT_TRUE(dm->GetProjLimits(max, min, XY_LCS_Meters, false));  // A-2 is disabled
  Expect_Near(max, {100, 200, 50}, "enabled");
  // A cancel during the scan (after the first borehole, as the progress
  // window's button does) answers nothing and leaves the caller's values.
  struct TCancelAfterFirst : ov_test::TRecordingZardozFace {
    void Progress(int percent, const std::string& caption) override {
      TRecordingZardozFace::Progress(percent, caption);
      if (percent > 0) Zardoz_Cancelled = true;
    }
  } cancelling;
  IZardozFace& before = Zardoz_Face();
  Set_Zardoz_Face(&cancelling);
  EXPECT_FALSE(dm->GetProjLimits(max, min, XY_LCS_Meters, true));
  Set_Zardoz_Face(&before);
  EXPECT_FALSE(cancelling.progress.empty());
  Zardoz_Cancelled = false;
  Expect_Near(max, {100, 200, 50}, "cancelled");

  // A negative total depth reaches up; a deviated borehole counts with its
  // computed path, which the stale borehole gets first; an inclined
  // borehole without a station and an unknown survey kind count for nothing.
  SetVarBool("WORM", "AUTOMATIC", false);
  SetVarFloat("WORM", "MANUAL_SPACING", 1);
  db.Execute("UPDATE [Location] SET [TotalDepth] = -30 WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.B1)}});
  const std::string add =
      "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Orientation], "
      "[NeedXYZCalc]) VALUES (:n, :e, 50, 0, 10, :o, :s)";
  db.Execute(add, {{"n", TDbValue::Text("D-4")},
                   {"e", TDbValue::Real(50)},
                   {"o", TDbValue::Integer(1)},
                   {"s", TDbValue::Boolean(true)}});
  const int d4 = static_cast<int>(Scalar("SELECT Max([BhId]) FROM [Location]").AsInteger());
  for (const double depth : {0.0, 10.0})
    db.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (:b, :d, 0, -90)",
               {{"b", TDbValue::Integer(d4)}, {"d", TDbValue::Real(depth)}});
  for (const auto& [name, orientation] : {std::pair{"E-5", 2}, std::pair{"F-6", 7}})
    db.Execute(add, {{"n", TDbValue::Text(name)},
                     {"e", TDbValue::Real(-500)},
                     {"o", TDbValue::Integer(orientation)},
                     {"s", TDbValue::Boolean(false)}});
  ASSERT_TRUE(dm->GetProjLimits(max, min, XY_LCS_Meters, true));
  EXPECT_EQ(
      Scalar("SELECT [Orientation] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(d4)}}).AsInteger(), 3);
  // D-4's path lies straight below its collar (50, 50, 0).
  const double deepest =
      Scalar("SELECT Min([Z]) FROM [Ouroboros] WHERE [BhId] = :b", {{"b", TDbValue::Integer(d4)}}).AsFloat();
  EXPECT_LE(deepest, -10);
  Expect_Near(min, {0, 0, deepest}, "all");
  Expect_Near(max, {300, 200, 80}, "all");
}

// A straight borehole reaches out along its first station that the path
// takes: one without an inclination, or inclined without an azimuth, would
// lay it flat or turn it north.
TEST_P(ProjectLimits, a_straight_borehole_reaches_along_its_first_usable_station) {
  dm->OpenDatabase();
  dm->SetCoordType(XY_LCS_Meters);
  dm->SetZUnits(Linear_Meters);
  db.Execute(
      "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Orientation], "
      "[NeedXYZCalc]) VALUES ('G-7', 1000, 50, 0, 10, 2, :s)",
      {{"s", TDbValue::Boolean(false)}});
  const int g7 = static_cast<int>(Scalar("SELECT Max([BhId]) FROM [Location]").AsInteger());
  const TDbValue blank = TDbValue::Null();
  // Stored deepest first, so that the order of the rows decides nothing.
  for (const auto& [depth, azimuth, inclination] :
       {std::tuple{4.0, TDbValue::Real(0), TDbValue::Real(-90)}, std::tuple{2.0, blank, TDbValue::Real(-30)},
        std::tuple{0.0, TDbValue::Real(90), blank}})
    db.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (:b, :d, :a, :i)",
               {{"b", TDbValue::Integer(g7)}, {"d", TDbValue::Real(depth)}, {"a", azimuth}, {"i", inclination}});
  // The stations came with the borehole, whose paths were computed then:
  // the database marked it for the recomputation, which is not this test's.
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :s", {{"s", TDbValue::Boolean(false)}});
  xyz_type max{}, min{};
  ASSERT_TRUE(dm->GetProjLimits(max, min, XY_LCS_Meters, true));
  Expect_Near(min, {1000, 50, -10}, "min");
  Expect_Near(max, {1000, 50, 0}, "max");
}

// Lines between titles in the order the database gives them, sorted.
std::vector<std::string> Sorted_Sections(std::vector<std::string> lines) {
  auto begin = lines.begin();
  for (auto at = lines.begin(); at != lines.end(); ++at) {
    if (!at->empty() && (*at)[0] != ' ') {
      std::sort(begin, at);
      begin = at + 1;
    }
  }
  std::sort(begin, lines.end());
  return lines;
}

TEST_P(ProjectLimits, the_statistics_report_gives_the_dimensions_and_every_numeric_track) {
  ov_test::Build_Sample_Project(db);
  dm->OpenDatabase();
  const std::vector<std::string> expected = {
      "Project Dimensions",
      "  X (Easting)   : Min =         0.00, Max =       300.00",
      "  Y (Northing)  : Min =         0.00, Max =       200.00",
      "  Z (Elevation) : Min =         5.00, Max =        50.00",
      "Diagonal Distance = 360.56",
      "",
      "Interval Data",
      "         Copper : Min =         0.25, Max =         0.25, Population =      1, Average =         0.25",
      "           Gold : Min =         0.60, Max =         4.00, Population =      4, Average =         2.15",
      "",
      "Time Interval Data",
      "          Level : Min =         3.00, Max =         5.00, Population =      2, Average =         4.00",
      "",
      "Point Data",
      "    Temperature : Min =        -1.00, Max =        12.00, Population =      3, Average =         7.00",
  };
  EXPECT_EQ(Sorted_Sections(dm->Statistics()), Sorted_Sections(expected));
}

TEST_P(ProjectLimits, users_and_server_catalogues_are_listed) {
  dm->OpenDatabase();
  const std::string users = dm->GetUsers();
  ASSERT_GE(users.size(), 6u);
  EXPECT_EQ(users.substr(0, 2), "  ");
  EXPECT_NE(users.find(" on "), std::string::npos);
  EXPECT_EQ(users.substr(users.size() - 2), "\r\n");

  EXPECT_FALSE(dm->IsDatabasesOnServer("", "postgres"));
  if (!Server()) {
    EXPECT_FALSE(dm->IsDatabasesOnServer(ConnectionString(), "postgres"));  // an embedded database has no server
    EXPECT_TRUE(messages.seen.empty());
    return;
  }
  EXPECT_TRUE(dm->IsDatabasesOnServer(ConnectionString() + ";Initial Catalog=ov_elsewhere", "POSTGRES"));
  EXPECT_FALSE(dm->IsDatabasesOnServer(ConnectionString(), "ov_no_such_database"));
  EXPECT_TRUE(messages.seen.empty());
  EXPECT_FALSE(dm->IsDatabasesOnServer("Provider=PostgreSQL;Server=127.0.0.1;Port=1", "postgres"));
  ASSERT_EQ(messages.seen.size(), 1u);  // the connection error, shown
  EXPECT_EQ(messages.seen[0].kind, TMessageKind::Error);
}

OV_DB_PROVIDERS(ProjectLimits);

}  // namespace
