#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/zardoz.h"
#include "database/update_query.h"
#include "database/worm.h"
#include "xyz_fixture.h"

namespace {

using ov_test::XyzTest;

constexpr double kTol_sample_xyz = 1E-9;

void Expect_At(const std::vector<double>& stored, const TWormRec& at, size_t first = 0) {
  EXPECT_NEAR(stored[first], at.x, kTol_sample_xyz);
  EXPECT_NEAR(stored[first + 1], at.y, kTol_sample_xyz);
  EXPECT_NEAR(stored[first + 2], at.z, kTol_sample_xyz);
}

TWormRec On(const TWorm& worm, double depth) {
  TWormRec at{};
  worm.Depth_To_XYZ(depth, at);
  return at;
}

const std::vector<std::string> kXYZ = {"X", "Y", "Z"};
const std::vector<std::string> kXYZ12 = {"X1", "Y1", "Z1", "X2", "Y2", "Z2"};

// Stops the run when the progress window reaches a borehole, as the
// window's Cancel button does.
class TCancellingFace : public ov_test::TRecordingZardozFace {
 public:
  std::string cancel_at;
  void Show_Line(const std::string& text) override {
    TRecordingZardozFace::Show_Line(text);
    if (!cancel_at.empty() && text == "Calculating XYZ Values for '" + cancel_at + "'.") Zardoz_Cancelled = true;
  }
};

class SampleXyzTest : public XyzTest {
 protected:
  // A fingerprint of every stored row version of a table: the server's row
  // version, or on the embedded database a count kept by a trigger.
  std::string Writes(const std::string& table, const std::string& key) {
    if (Server()) {
      TDbQuery query(db);
      query.SetSQL("SELECT CAST(xmin AS TEXT) FROM [" + table + "] ORDER BY [" + key + "]");
      query.Open();
      std::string versions;
      for (; !query.Eof(); query.Next()) versions += query.Fields(0).AsString() + ",";
      return versions;
    }
    return Scalar("SELECT [N] FROM [Writes] WHERE [T] = :t", {{"t", TDbValue::Text(table)}}).AsString();
  }
  void Count_Writes(const std::string& table) {
    if (Server()) return;
    if (!db.TableExists("Writes")) db.Execute("CREATE TABLE [Writes] ([T] TEXT(40), [N] LONG)");
    db.Execute("INSERT INTO [Writes] ([T], [N]) VALUES (:t, 0)", {{"t", TDbValue::Text(table)}});
    db.Execute("CREATE TRIGGER count_" + table + " AFTER UPDATE ON " + table +
               " BEGIN UPDATE Writes SET N = N + 1 WHERE T = '" + table + "'; END");
  }
};

TEST_P(SampleXyzTest, stale_boreholes_get_sample_coordinates_path_cache_and_orientation) {
  Open_Project();
  dm->SetInt("DepthsMeasure", "Point", 1);  // point depths are measured from the collar
  const int vertical = Add_Borehole("Vertical", 100);
  const int v_point = Add_Point(vertical, 30);
  const int inclined = Add_Borehole("Inclined", 20);
  Add_Station(inclined, 0, 90, -45);
  const int i_point = Add_Point(inclined, 10);
  const int deviated = Add_Borehole("Deviated", 60, 100, 102, 5000, 7000);
  Add_Station(deviated, 0, 10, -80);
  Add_Station(deviated, 25, 50, -65);
  Add_Station(deviated, 50, 70, -50);
  const int d_point = Add_Point(deviated, 32);
  const int d_lith = Add_Lith(deviated, 10, TDbValue::Real(20));
  const int d_open = Add_Lith(deviated, 40, TDbValue::Null());

  ASSERT_TRUE(dm->CheckXYZValues(true));

  // The path of the deviated hole at the origin in database units.
  const std::unique_ptr<TWorm> path = dm->MakeAWorm(deviated, 60, 0, 0, 1);
  Expect_At(Stored("Point", "PointId", v_point, kXYZ), {0, 0, -30, 0, 0, 0});
  Expect_At(Stored("Point", "PointId", i_point, kXYZ), {10 * std::sqrt(0.5), 0, -10 * std::sqrt(0.5), 0, 0, 0});
  Expect_At(Stored("Point", "PointId", d_point, kXYZ), On(*path, 30));  // 32 below the collar, 2 above ground
  const std::vector<double> lith = Stored("Lithology", "LithId", d_lith, kXYZ12);
  Expect_At(lith, On(*path, 10));
  Expect_At(lith, On(*path, 20), 3);
  const std::vector<double> open = Stored("Lithology", "LithId", d_open, kXYZ12);
  Expect_At(open, On(*path, 40));
  EXPECT_TRUE(std::isnan(open[3]) && std::isnan(open[4]) && std::isnan(open[5]));

  const std::map<int, int> orientation = {{vertical, 1}, {inclined, 2}, {deviated, 3}};
  for (const auto& [bhid, code] : orientation) {
    const TDbParams b = {{"b", TDbValue::Integer(bhid)}};
    EXPECT_EQ(Scalar("SELECT [Orientation] FROM [Location] WHERE [BhId] = :b", b).AsInteger(), code);
    EXPECT_FALSE(Stale(bhid));
    EXPECT_EQ(Count("Ouroboros", "[BhId] = :b", b), code == 3 ? path->WormCount() : 0);
  }
  TDbQuery cache(db);
  cache.SetSQL("SELECT [Depth], [X], [Y], [Z], [Azimuth], [Inclination] FROM [Ouroboros] ORDER BY [Depth]");
  cache.Open();
  for (int k = 0; !cache.Eof(); cache.Next(), ++k) {
    const TWormRec rec = path->WormRec(k);
    EXPECT_NEAR(cache.Fields(0).AsFloat(), rec.Depth, kTol_sample_xyz);
    EXPECT_NEAR(cache.Fields(1).AsFloat(), rec.x, kTol_sample_xyz);
    EXPECT_NEAR(cache.Fields(3).AsFloat(), rec.z, kTol_sample_xyz);
    EXPECT_NEAR(cache.Fields(5).AsFloat(), rec.Inclination, kTol_sample_xyz);
  }

  // A table without a depth-measure entry gets one of 0, said in the progress window.
  EXPECT_EQ(Scalar("SELECT [Value] FROM [ProjectInfo] WHERE [Category] = 'DepthsMeasure' AND [Item] = 'Lithology'")
                .AsString(),
            "0");
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(), "No 'DepthsMeasure' found for 'Lithology'"),
            face.lines.end());

  // Recomputing what is right writes no sample row.
  Count_Writes("Point");
  Count_Writes("Lithology");
  const std::string points = Writes("Point", "PointId"), liths = Writes("Lithology", "LithId");
  dm->SetNeedXYZCalc({vertical, inclined, deviated}, true);
  ASSERT_TRUE(dm->CheckXYZValues(true));
  EXPECT_EQ(Writes("Point", "PointId"), points);
  EXPECT_EQ(Writes("Lithology", "LithId"), liths);
  EXPECT_FALSE(Stale(deviated));
}

// A borehole drawn (its row read into the collar query) and then edited:
// the recomputation and the collar follow the row as it is now, not as the
// query last read it.
TEST_P(SampleXyzTest, a_recomputation_reads_the_borehole_row_as_edited) {
  Open_Project();
  const int hole = Add_Borehole("Edited", 20, 0, 0, 100, 200);
  Add_Station(hole, 0, 90, -60);
  Add_Station(hole, 10, 120, -40);
  const int deep = Add_Point(hole, 30);
  double z_conversion = 0;
  ASSERT_NE(dm->GetAnOutputWorm(z_conversion, hole, -1), nullptr);
  ASSERT_FALSE(Stale(hole));

  const TDbParams b = {{"b", TDbValue::Integer(hole)}};
  db.Execute("UPDATE [Location] SET [TotalDepth] = 40 WHERE [BhId] = :b", b);
  dm->SetNeedXYZCalc(hole, true);
  ASSERT_TRUE(dm->CheckXYZValues(true));
  const std::unique_ptr<TWorm> path = dm->MakeAWorm(hole, 40, 0, 0, 1);
  EXPECT_EQ(Count("Ouroboros", "[BhId] = :b", b), path->WormCount());
  Expect_At(Stored("Point", "PointId", deep, kXYZ), On(*path, 30));

  ASSERT_NE(dm->GetAnOutputWorm(z_conversion, hole, -1), nullptr);
  db.Execute("UPDATE [Location] SET [Easting] = 150, [TotalDepth] = 45 WHERE [BhId] = :b", b);
  double x = 0, y = 0, z = 0, td = 0, ce = 0;
  ASSERT_TRUE(dm->Compute_Collar(hole, x, y, z, td, ce));
  EXPECT_DOUBLE_EQ(x, 150);
  EXPECT_DOUBLE_EQ(td, 45);
}

// A command that walks its boreholes brings each one's samples up to date
// as it reads them: a cancel given while that runs, or before it, is still
// there afterwards for the command's own loop to stop on.
TEST_P(SampleXyzTest, a_cancel_stays_for_the_operation_whose_reading_refreshed_the_paths) {
  Open_Project();
  std::vector<int> boreholes;
  for (int n = 1; n <= 3; ++n) {
    const int bhid = Add_Borehole("B" + std::to_string(n), 40);
    Add_Station(bhid, 0, 20.0 * n, -70);
    Add_Point(bhid, 12);
    boreholes.push_back(bhid);
  }
  TCancellingFace cancelling;
  cancelling.cancel_at = "B2";
  Set_Zardoz_Face(&cancelling);
  dm->CalcXYZValues("Point", boreholes);
  EXPECT_TRUE(Zardoz_Cancelled) << "a cancel during the refresh";
  EXPECT_TRUE(Stale(boreholes[2]));

  cancelling.cancel_at.clear();
  dm->CalcXYZValues("Point", {boreholes[2]});
  EXPECT_TRUE(Zardoz_Cancelled) << "a cancel given before the refresh";
  EXPECT_TRUE(Stale(boreholes[2]));

  Zardoz_Cancelled = false;
  dm->CalcXYZValues("Point", {boreholes[2]});
  EXPECT_FALSE(Zardoz_Cancelled);
  EXPECT_FALSE(Stale(boreholes[2]));
  Set_Zardoz_Face(&face);
}

TEST_P(SampleXyzTest, a_cancel_rolls_back_the_borehole_in_work_and_keeps_the_ones_done) {
  Open_Project();
  std::vector<int> boreholes, points;
  for (int n = 1; n <= 5; ++n) {
    const int bhid = Add_Borehole("B" + std::to_string(n), 40);
    Add_Station(bhid, 0, 20.0 * n, -70);
    Add_Station(bhid, 30, 20.0 * n, -60);
    boreholes.push_back(bhid);
    points.push_back(Add_Point(bhid, 12));
  }
  // An earlier path of the third borehole stays when its update is cancelled.
  db.Execute(
      "INSERT INTO [Ouroboros] ([BhId], [X], [Y], [Z], [Depth], [Azimuth], [Inclination]) "
      "VALUES (:b, 0, 0, -999, 999, 0, -90)",
      {{"b", TDbValue::Integer(boreholes[2])}});
  TCancellingFace cancelling;
  cancelling.cancel_at = "B3";
  Set_Zardoz_Face(&cancelling);

  EXPECT_FALSE(dm->CheckXYZValues(true));
  std::vector<std::string> boxes;
  for (const TZardozBox& box : cancelling.boxes) boxes.push_back(box.lines.empty() ? "" : box.lines.front());
  EXPECT_EQ(boxes, (std::vector<std::string>{"Operation Canceled. No XYZ Values were changed for 'B3'.",
                                             "Calculation of XYZ Values was canceled."}));
  EXPECT_FALSE(Zardoz_Cancelled);
  for (size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k + 1);
    const bool done = k < 2;
    EXPECT_EQ(Stale(boreholes[k]), !done);
    EXPECT_EQ(std::isnan(Stored("Point", "PointId", points[k], {"Z"})[0]), !done);
    const TDbParams b = {{"b", TDbValue::Integer(boreholes[k])}};
    EXPECT_EQ(Scalar("SELECT [Orientation] FROM [Location] WHERE [BhId] = :b", b).AsInteger(), done ? 3 : 1);
    EXPECT_EQ(Count("Ouroboros", "[BhId] = :b", b), done ? 42 : k == 2 ? 1 : 0);
  }
  EXPECT_EQ(Count("Ouroboros", "[Depth] = 999"), 1);

  // Without a dialog the cancel ends the command; uncancelled, the rest is done.
  cancelling.cancel_at = "B4";
  EXPECT_THROW(dm->CheckXYZValues(false), ECancelledXYZCalc);
  EXPECT_FALSE(Stale(boreholes[2]));
  EXPECT_TRUE(Stale(boreholes[3]));
  // The cancel stays until its command ends; the next command starts afresh.
  EXPECT_TRUE(Zardoz_Cancelled);
  cancelling.cancel_at.clear();
  {
    TZardozCommandScope next_command;
    EXPECT_TRUE(dm->CheckXYZValues(false));
  }
  for (int bhid : boreholes) EXPECT_FALSE(Stale(bhid));
  Set_Zardoz_Face(&face);
}

TEST_P(SampleXyzTest, a_saved_sample_row_takes_its_position_from_the_path_cache) {
  Open_Project();
  const int vertical = Add_Borehole("Vertical", 100, 0, 0, 0, 0, false);
  const int inclined = Add_Borehole("Inclined", 20, 0, 0, 0, 0, false);
  Add_Station(inclined, 0, 90, -45);
  const int deviated = Add_Borehole("Deviated", 60);
  Add_Station(deviated, 0, 10, -80);
  Add_Station(deviated, 25, 50, -65);
  Add_Station(deviated, 50, 70, -50);
  ASSERT_TRUE(dm->CheckXYZValues(true));
  const std::unique_ptr<TWorm> path = dm->MakeAWorm(deviated, 60, 0, 0, 1);

  struct Case {
    int bhid;
    double depth;
    TWormRec expected;
  };
  const Case cases[] = {
      {deviated, 17.3, On(*path, 17.3)},
      {deviated, 25, On(*path, 25)},
      {inclined, 10, {10 * std::sqrt(0.5), 0, -10 * std::sqrt(0.5), 0, 0, 0}},
      {vertical, 30, {0, 0, -30, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    const int id = Add_Point(c.bhid, c.depth);
    TDbQuery row(dm->ADOConnection1);
    row.SetSQL("SELECT * FROM [Point] WHERE [PointId] = :id");
    row.ParamByName("id").Value = TDbValue::Integer(id);
    row.Open();
    row.FieldByName("X").ReadOnly = true;
    row.Edit();
    dm->SetRowXYZFromSnake(row);
    row.Post();
    EXPECT_TRUE(row.FieldByName("X").ReadOnly);
    Expect_At(Stored("Point", "PointId", id, kXYZ), c.expected);
  }

  const int lith = Add_Lith(deviated, 5, TDbValue::Null());
  TDbQuery row(dm->ADOConnection1);
  row.SetSQL("SELECT * FROM [Lithology] WHERE [LithId] = :id");
  row.ParamByName("id").Value = TDbValue::Integer(lith);
  row.Open();
  row.Edit();
  dm->SetRowXYZFromSnake(row);
  row.Post();
  const std::vector<double> stored = Stored("Lithology", "LithId", lith, kXYZ12);
  Expect_At(stored, On(*path, 5));
  EXPECT_TRUE(std::isnan(stored[3]) && std::isnan(stored[5]));
}

// A saved row of a table whose depths are measured from the collar lies
// where the full recomputation puts it: down the path less the stickup, and
// straight above the ground point when it lies within the stickup.
TEST_P(SampleXyzTest, a_saved_row_measured_from_the_collar_lies_where_the_recomputation_puts_it) {
  Open_Project();
  dm->SetInt("DepthsMeasure", "Point", 1);
  const int deviated = Add_Borehole("Deviated", 60, 100, 102);
  Add_Station(deviated, 0, 10, -80);
  Add_Station(deviated, 25, 50, -65);
  Add_Station(deviated, 50, 70, -50);
  const int inclined = Add_Borehole("Inclined", 20, 100, 102);
  Add_Station(inclined, 0, 90, -45);
  const int vertical = Add_Borehole("Vertical", 20, 100, 103);
  ASSERT_TRUE(dm->CheckXYZValues(true));
  const std::unique_ptr<TWorm> path = dm->MakeAWorm(deviated, 60, 0, 0, 1);

  struct Case {
    int bhid;
    double depth;
    TWormRec expected;
  };
  const Case cases[] = {
      {deviated, 32, On(*path, 30)},
      {deviated, 17.3, On(*path, 15.3)},
      {deviated, 1.5, {0, 0, 0.5, 0, 0, 0}},
      {inclined, 12, {10 * std::sqrt(0.5), 0, -10 * std::sqrt(0.5), 0, 0, 0}},
      {vertical, 13, {0, 0, -10, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    const int id = Add_Point(c.bhid, c.depth);
    TDbQuery row(dm->ADOConnection1);
    row.SetSQL("SELECT * FROM [Point] WHERE [PointId] = :id");
    row.ParamByName("id").Value = TDbValue::Integer(id);
    row.Open();
    row.Edit();
    dm->SetRowXYZFromSnake(row);
    row.Post();
    const std::vector<double> saved = Stored("Point", "PointId", id, kXYZ);
    Expect_At(saved, c.expected);
    // The full recomputation finds nothing to change.
    dm->SetNeedXYZCalc(c.bhid, true);
    ASSERT_TRUE(dm->CheckXYZValues(true));
    Expect_At(Stored("Point", "PointId", id, kXYZ), {saved[0], saved[1], saved[2], 0, 0, 0});
  }
}

// Boreholes without survey stations are located many at once: in a table
// measured from the collar each row lies below its own borehole's stickup,
// whether the boreholes share a few stickups or each has its own (a collar
// without an elevation of its own has none), and a table measured from the
// ground ignores it.
TEST_P(SampleXyzTest, straight_boreholes_lie_below_their_own_stickups_few_or_many) {
  struct Case {
    const char* name;
    int boreholes;
    int distinct;  // the first boreholes have stickups of their own, the others share one
  };
  Open_Project();
  dm->SetInt("DepthsMeasure", "Point", 1);
  dm->SetInt("DepthsMeasure", "Lithology", 0);
  // Each case's boreholes are the stale ones of its computation.
  for (const Case c : {Case{"few", 12, 3}, Case{"many", 40, 40}}) {
    SCOPED_TRACE(c.name);
    struct Hole {
      int bhid, point, lith;
      double stickup;
    };
    std::vector<Hole> holes;
    for (int k = 0; k < c.boreholes; ++k) {
      const double stickup = k < c.distinct ? 0.25 * (k + 1) : 1.5;
      const int bhid = Add_Borehole(std::string(c.name) + std::to_string(k), 50, 100, 100 + stickup);
      holes.push_back({bhid, Add_Point(bhid, 5), Add_Lith(bhid, 3, TDbValue::Real(8)), stickup});
    }
    db.Execute("UPDATE [Location] SET [CollarElevation] = NULL WHERE [BhId] = :b",
               {{"b", TDbValue::Integer(holes.back().bhid)}});
    holes.back().stickup = 0;
    ASSERT_TRUE(dm->CheckXYZValues(true));
    for (const Hole& hole : holes) {
      SCOPED_TRACE(hole.bhid);
      Expect_At(Stored("Point", "PointId", hole.point, kXYZ), {0, 0, -(5 - hole.stickup), 0, 0, 0});
      const std::vector<double> lith = Stored("Lithology", "LithId", hole.lith, kXYZ12);
      Expect_At(lith, {0, 0, -3, 0, 0, -8});
      Expect_At(lith, {0, 0, -8, 0, 0, 0}, 3);
      EXPECT_FALSE(Stale(hole.bhid));
    }
  }
}

TEST_P(SampleXyzTest, track_runs_select_their_tracks_and_skip_missing_tables) {
  Open_Project();
  const int bhid = Add_Borehole("B", 50);
  const int point = Add_Point(bhid, 20);

  bool success = false;
  dm->CalculateXYZValues(dttPData, {bhid}, {-1}, success);
  EXPECT_TRUE(success);
  EXPECT_TRUE(std::isnan(Stored("Point", "PointId", point, {"Z"})[0]));  // type -1 selects nothing

  dm->CalculateXYZValues(dttPData, {bhid}, {-5, point_type}, success);
  EXPECT_TRUE(success);
  EXPECT_EQ(Stored("Point", "PointId", point, {"Z"})[0], -20);

  std::unique_ptr<TUpdateQueryCustom> updater = dm->CreateUpdateQuery("Point");
  updater->SetForTracks({3, -1, 7});
  EXPECT_NE(updater->QueryText().find("AND ([PointTypeId] in (3,7)) ORDER BY"), std::string::npos);

  db.Execute("DROP TABLE [Vector]");
  const size_t lines = face.lines.size();
  const TUpdateQueryList list = dm->BuildUpdateQueryList();
  EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const auto& u) { return u->TableName() == "Vector"; }));
  EXPECT_EQ(list.size(), 15u);
  for (size_t k = lines; k < face.lines.size(); ++k) EXPECT_EQ(face.lines[k].find("Vector"), std::string::npos);
}

// A station with a blank inclination, or inclined with a blank azimuth, says
// nothing about the path: the hole runs on as the other stations lay it,
// neither flat nor turned north, and each skipped station is named once. A
// vertical station's blank azimuth changes nothing.
TEST_P(SampleXyzTest, survey_stations_without_an_angle_are_skipped_by_the_path) {
  Open_Project();
  const TDbValue blank = TDbValue::Null();
  auto real = [](double value) { return TDbValue::Real(value); };
  struct TStation {
    double depth;
    TDbValue azimuth, inclination;
  };
  struct Case {
    std::string name;
    std::vector<TStation> stations, same_as;
    int warnings;
  };
  const std::vector<Case> cases = {
      {"Flat", {{0, real(90), real(-60)}, {20, real(90), blank}}, {{0, real(90), real(-60)}}, 1},
      {"North", {{0, real(90), real(-60)}, {20, blank, real(-45)}}, {{0, real(90), real(-60)}}, 1},
      {"Upright",
       {{0, blank, real(-90)}, {20, real(90), real(-60)}},
       {{0, real(0), real(-90)}, {20, real(90), real(-60)}},
       0},
      {"Unsurveyed", {{0, real(90), blank}, {10, blank, blank}}, {}, 2},
  };
  struct THoles {
    int hole, reference, point, reference_point;
  };
  std::vector<THoles> holes;
  for (const Case& c : cases) {
    THoles h{};
    h.hole = Add_Borehole(c.name, 40);
    h.reference = Add_Borehole(c.name + " reference", 40);
    for (const auto& [bhid, stations] : {std::pair{h.hole, c.stations}, std::pair{h.reference, c.same_as}})
      for (const TStation& s : stations)
        db.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (:b, :d, :a, :i)",
                   {{"b", TDbValue::Integer(bhid)}, {"d", real(s.depth)}, {"a", s.azimuth}, {"i", s.inclination}});
    h.point = Add_Point(h.hole, 35);
    h.reference_point = Add_Point(h.reference, 35);
    holes.push_back(h);
  }
  ASSERT_TRUE(dm->CheckXYZValues(true));

  auto cache_of = [&](int bhid) {
    std::vector<double> rows;
    TDbQuery cache(db);
    cache.SetSQL(
        "SELECT [Depth], [X], [Y], [Z], [Azimuth], [Inclination] FROM [Ouroboros] WHERE [BhId] = :b ORDER BY "
        "[Depth]");
    cache.ParamByName("b").Value = TDbValue::Integer(bhid);
    cache.Open();
    for (; !cache.Eof(); cache.Next())
      for (int k = 0; k < 6; ++k) rows.push_back(cache.Fields(k).AsFloat());
    return rows;
  };
  auto orientation_of = [&](int bhid) {
    return Scalar("SELECT [Orientation] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(bhid)}})
        .AsInteger();
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const THoles& h = holes[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(orientation_of(h.hole), orientation_of(h.reference));
    const std::vector<double> path = cache_of(h.hole), reference_path = cache_of(h.reference);
    EXPECT_EQ(path.size(), reference_path.size());
    for (std::size_t k = 0; k < std::min(path.size(), reference_path.size()); ++k)
      EXPECT_NEAR(path[k], reference_path[k], kTol_sample_xyz) << k;
    const std::vector<double> at = Stored("Point", "PointId", h.point, kXYZ);
    const std::vector<double> reference_at = Stored("Point", "PointId", h.reference_point, kXYZ);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(at[k], reference_at[k], kTol_sample_xyz);
    // The same path when it is built for a drawing.
    const std::unique_ptr<TWorm> drawn = dm->MakeAWorm(h.hole, 40, 0, 0, 1);
    const std::unique_ptr<TWorm> reference_drawn = dm->MakeAWorm(h.reference, 40, 0, 0, 1);
    EXPECT_EQ(drawn->Orientation(), reference_drawn->Orientation());
    const TWormRec end = On(*reference_drawn, 40);
    Expect_At({end.x, end.y, end.z}, On(*drawn, 40));
  }
  // Each skipped station is named with its borehole and depth, once per reading.
  auto warnings_about = [&](const std::string& text) {
    int count = 0;
    for (const TZardozBox& box : face.boxes)
      for (const std::string& line : box.lines)
        if (line.find(text) != std::string::npos) ++count;
    return count;
  };
  for (const Case& c : cases)
    EXPECT_EQ(warnings_about("of the borehole " + c.name + " at depth"), 2 * c.warnings) << c.name;
  EXPECT_EQ(warnings_about("The survey station of the borehole Flat at depth 20 has no inclination; it was skipped."),
            2);
  EXPECT_EQ(warnings_about("The survey station of the borehole North at depth 20 has no azimuth; it was skipped."), 2);
}

OV_DB_PROVIDERS(SampleXyzTest);

}  // namespace
