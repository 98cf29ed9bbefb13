/*
 * Checks the two ways of changing a project's coordinate system: reprojecting, which converts the
 * stored data, and reassigning, which changes just the labels. Each test opens the sample project,
 * installs a function in place of the units dialog, calls the data module and reads the tables
 * back. Conversion and settings must change together or not at all, so the failure test looks at
 * rows, properties and the transaction. The last test covers the menu command built on these
 * operations and the question it asks afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/message_boxes.h"
#include "database_tools/commands/database_commands.h"
#include "database/project_db_fixture.h"
#include "database/project_units_dialog.h"

namespace {

using ov_test::ProjectDbTest;

// The sample project is local metres with depths in metres.
class Reproject : public ProjectDbTest {
 protected:
  ov_test::TSampleProject p;
  // Holds the request as the program filled it in, copied before Answer changes it, so tests can
  // check the caption, the warning and the old units.
  TProjectUnitsRequest shown;

  void TearDown() override {
    // The installed function captures the fixture, so it has to be removed before the fixture goes
    // away.
    Set_Project_Units_Dialog({});
    ProjectDbTest::TearDown();
  }

  // The dialog answers OK with local feet, or Cancel.
  void Answer(bool ok) {
    // The request is edited even when the answer is Cancel, so the cancel test also shows that
    // edited fields are ignored without an OK.
    Set_Project_Units_Dialog([this, ok](TProjectUnitsRequest& request) {
      shown = request;
      request.Coord_Type = XY_LCS_Feet;
      request.Z_Units = Linear_Feet;
      request.Out_XY_Units = XY_LCS_Feet;
      return ok;
    });
  }
  double Value(const std::string& sql, int bh) { return Scalar(sql, {{"b", TDbValue::Integer(bh)}}).AsFloat(); }
  // NeedXYZCalc marks a borehole whose positions must be computed again.
  bool Stale(int bh) {
    return Scalar("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(bh)}})
        .AsBoolean();
  }
};

TEST_P(Reproject, metres_to_feet_converts_collars_depths_and_settings_together) {
  p = Open_Sample();
  // A survey depth of 1 turns into the conversion factor itself, which makes rounding to 3.281
  // visible.
  db.Execute("UPDATE [Orientation] SET [Depth] = 1 WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.C3)}});
  Answer(true);
  ASSERT_TRUE(dm->GetProjUnitsReproject());
  EXPECT_EQ(shown.Caption, "Reproject Coordinate System");
  EXPECT_EQ(shown.Warning, "This will change the coordinate system or units and convert the data in the database.");
  EXPECT_EQ(shown.Z_Units, Linear_Meters);

  // Worked values: a collar at 100 m goes to about 328.084 ft, and a total depth of 30 m gives
  // 98.42519..., stored as 98.425.
  const double ft = 3.2808398950131235;
  EXPECT_NEAR(Value("SELECT [Easting] FROM [Location] WHERE [BhId] = :b", p.B1), 100 * ft, 1e-3);
  EXPECT_NEAR(Value("SELECT [Northing] FROM [Location] WHERE [BhId] = :b", p.B1), 200 * ft, 1e-3);
  // Depths and elevations rounded to 3 decimals; survey depths keep every digit.
  EXPECT_DOUBLE_EQ(Value("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", p.B1), 98.425);
  EXPECT_DOUBLE_EQ(Value("SELECT [Elevation] FROM [Location] WHERE [BhId] = :b", p.B1), 164.042);
  EXPECT_DOUBLE_EQ(Value("SELECT Max([Depth2]) FROM [Interval] WHERE [BhId] = :b", p.B1), 32.808);
  EXPECT_DOUBLE_EQ(Value("SELECT [Depth] FROM [Orientation] WHERE [BhId] = :b", p.C3), ft);
  EXPECT_TRUE(Stale(p.B1) && Stale(p.A2) && Stale(p.C3));
  EXPECT_EQ(dm->ZUnits(), Linear_Feet);
  EXPECT_EQ(dm->CoordType(), XY_LCS_Feet);
  EXPECT_EQ(Stored("DBUnits", "Z Units").AsString(), "Linear_Feet");
  EXPECT_FALSE(dm->ADOConnection1.InTransaction());
}

TEST_P(Reproject, cancel_or_a_failure_leaves_everything_as_it_was) {
  p = Open_Sample();
  Answer(false);
  EXPECT_FALSE(dm->GetProjUnitsReproject());
  EXPECT_EQ(Value("SELECT [Easting] FROM [Location] WHERE [BhId] = :b", p.B1), 100);

  // The trigger uses SQLite's own syntax, so this half runs for that provider alone.
  if (!Server()) {
    // The interval depths cannot be written: nothing at all is kept.
    db.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON [Interval] BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Answer(true);
    EXPECT_FALSE(dm->GetProjUnitsReproject());
    ASSERT_FALSE(face.boxes.empty());
    // rfind with position 0 tests just the beginning, since the text after it may vary.
    EXPECT_EQ(box_messages().back().rfind("Error occured: all updates were cancelled!", 0), 0u) << box_messages().back();
    EXPECT_EQ(Value("SELECT [Easting] FROM [Location] WHERE [BhId] = :b", p.B1), 100);
    EXPECT_EQ(Value("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", p.B1), 30);
    EXPECT_FALSE(Stale(p.B1));
    // The property in memory has to keep the old units along with the row; otherwise unconverted
    // metres would be treated as feet.
    EXPECT_EQ(dm->ZUnits(), Linear_Meters);
    EXPECT_EQ(Stored("DBUnits", "Z Units").AsString(), "Linear_Meters");
    EXPECT_FALSE(dm->ADOConnection1.InTransaction());
  }
}

// Collars moved between projected systems land where PROJ puts the same
// points: WGS 84 / UTM 13N to NAD83 / Colorado Central (EPSG:26954) and on to
// WGS 84 / UTM 12N (EPSG:32612), datums taken as equal. An XY-only change
// leaves depths alone and flags nothing stale.
TEST_P(Reproject, collars_follow_the_projection_change) {
  p = Open_Sample();
  dm->SetCoordType(XY_UTM_Meters);
  dm->SetUTMDatum(22);
  dm->SetUTMZone(13);
  struct {
    int bh;
    double utm13_x, utm13_y, spc_x, spc_y, utm12_x, utm12_y;
  } const collars[] = {
      // (-105, 40), (-104.123456, 39.5), (-108.1, 39)
      {p.B1, 500000.0000, 4427757.2187, 957101.0628, 545448.3348, 1012321.6238, 4445034.6403},
      {p.A2, 575364.9564, 4372631.2154, 1032793.8304, 490712.7185, 1091510.1929, 4394902.7623},
      {p.C3, 231538.0582, 4321349.5644, 689218.0092, 437531.3786, 751138.6080, 4320778.2140},
  };
  for (const auto& c : collars)
    db.Execute("UPDATE [Location] SET [Easting] = :e, [Northing] = :n WHERE [BhId] = :b",
               {{"e", TDbValue::Real(c.utm13_x)}, {"n", TDbValue::Real(c.utm13_y)}, {"b", TDbValue::Integer(c.bh)}});
  // Taken before the reprojections so that it can be compared with the depth after both of them.
  const double total_depth = Value("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", p.B1);
  // A borehole without a collar position gets none from the reprojection.
  db.Execute("INSERT INTO [Location] ([Name], [Enabled]) VALUES ('U-4', 1)");
  const int unplaced = static_cast<int>(Scalar("SELECT [BhId] FROM [Location] WHERE [Name] = 'U-4'").AsInteger());
  // Tests for NULL and not for 0, because a pair of zeros would be a real position in the new
  // system.
  auto unplaced_is_null = [&] {
    return Scalar("SELECT [Easting] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(unplaced)}})
               .IsNull() &&
           Scalar("SELECT [Northing] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(unplaced)}}).IsNull();
  };

  auto reproject_to = [&](TOV_Units kind, int spc_zone, int utm_zone) {
    // Captures by value because the function stays installed after reproject_to returns. It leaves
    // the Z units of the request alone, which makes this a change of XY only.
    Set_Project_Units_Dialog([=](TProjectUnitsRequest& request) {
      request.Coord_Type = kind;
      request.Out_XY_Units = kind;
      request.SPC_Zone = spc_zone;
      request.UTM_Zone = utm_zone;
      return true;
    });
    // In a lambda a failed ASSERT leaves just the lambda, so the test would go on to the
    // comparisons.
    ASSERT_TRUE(dm->GetProjUnitsReproject());
  };
  reproject_to(XY_SPC_Meters, 502, 13);
  for (const auto& c : collars) {
    EXPECT_NEAR(Value("SELECT [Easting] FROM [Location] WHERE [BhId] = :b", c.bh), c.spc_x, 0.002) << c.bh;
    EXPECT_NEAR(Value("SELECT [Northing] FROM [Location] WHERE [BhId] = :b", c.bh), c.spc_y, 0.002) << c.bh;
  }
  // Starts from the state plane values that the first step stored, so this result depends on both
  // conversions.
  reproject_to(XY_UTM_Meters, 502, 12);
  for (const auto& c : collars) {
    EXPECT_NEAR(Value("SELECT [Easting] FROM [Location] WHERE [BhId] = :b", c.bh), c.utm12_x, 0.02) << c.bh;
    EXPECT_NEAR(Value("SELECT [Northing] FROM [Location] WHERE [BhId] = :b", c.bh), c.utm12_y, 0.02) << c.bh;
  }
  EXPECT_EQ(dm->UTMZone(), 12);
  EXPECT_TRUE(unplaced_is_null());
  EXPECT_EQ(Value("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", p.B1), total_depth);
  EXPECT_FALSE(Stale(p.B1));
}

TEST_P(Reproject, reassign_relabels_without_touching_data) {
  p = Open_Sample();
  Answer(true);
  ASSERT_TRUE(dm->GetProjUnitsReassign());
  EXPECT_EQ(shown.Caption, "Reassign Coordinate System");
  EXPECT_EQ(dm->ZUnits(), Linear_Feet);
  EXPECT_EQ(dm->OutXYUnits(), XY_LCS_Feet);
  // The number stays 100 but now counts as feet, which is the difference from a reprojection.
  EXPECT_EQ(Value("SELECT [Easting] FROM [Location] WHERE [BhId] = :b", p.B1), 100);
  EXPECT_EQ(Value("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", p.B1), 30);
  EXPECT_FALSE(Stale(p.B1));

  // Without a dialog the operation says so.
  Set_Project_Units_Dialog({});
  EXPECT_FALSE(dm->GetProjUnitsReassign());
  EXPECT_EQ(box_messages().back(), "The project units dialog is not available yet.");
}

TEST_P(Reproject, the_project_coordinates_menu_asks_about_a_scan_after_a_change) {
  p = Open_Sample();
  // Answers No to each box and records its text.
  struct TNo : IMessageFace {
    std::vector<std::string> asked;
    TMessageAnswer Show(const TMessageRequest& request) override {
      asked.push_back(request.text);
      return TMessageAnswer::No;
    }
  } no;
  // The face is a local object, so it has to be uninstalled before the test ends.
  Set_Message_Face(&no);
  Answer(false);
  EXPECT_FALSE(Change_Project_Coordinates(false));
  EXPECT_TRUE(no.asked.empty());
  Answer(true);
  // Answering No declines the scan and not the change: the call still returns true and the new
  // units stay. The argument chooses between "Borehole" and "Boreholes" in the question.
  EXPECT_TRUE(Change_Project_Coordinates(false));
  EXPECT_TRUE(Change_Project_Coordinates(true));
  Set_Message_Face(nullptr);
  EXPECT_EQ(no.asked, (std::vector<std::string>{"Scan Borehole for this change of units?",
                                                "Scan Boreholes for this change of units?"}));
  EXPECT_EQ(dm->CoordType(), XY_LCS_Feet);
}

// TEST_P bodies run only through an instantiation; this one runs each of them once per provider.
INSTANTIATE_TEST_SUITE_P(Providers, Reproject, ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         ::ov_test::Provider_Test_Name);

}  // namespace
