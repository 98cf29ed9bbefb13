/*
 * Runs the operations that rewrite a project's data in bulk: merging touching layers, converting
 * depths and elevations to another unit, and compacting the database file. Each test starts with
 * Open_Sample, which yields the ids in p, adds further rows by SQL through db, runs the operation
 * through dm, and reads the tables back by SQL. Besides the data, the tests look at what the
 * operation leaves behind: which boreholes are marked for recomputation, the lines and messages
 * reported, and whether the module is still connected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "database/project_db_fixture.h"

namespace {

namespace fs = std::filesystem;
using ov_test::ProjectDbTest;

class ProjectMaintenance : public ProjectDbTest {
 protected:
  // Ids of the sample's boreholes and types. They are valid only after the test has assigned the
  // result of Open_Sample.
  ov_test::TSampleProject p;

  // Reads the mark that a borehole's path has to be computed again. It fails to tell who set it,
  // so a test that cares clears the marks first.
  bool Stale(int bh) {
    return Scalar("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(bh)}})
        .AsBoolean();
  }
  // Looks for an exact, whole line anywhere in the report; its position does not matter.
  bool Line_Shown(const std::string& line) {
    return std::find(face.lines.begin(), face.lines.end(), line) != face.lines.end();
  }
};

TEST_P(ProjectMaintenance, consolidation_merges_touching_intervals_of_one_unit) {
  p = Open_Sample();
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('A')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('B')");
  const TDbValue a = Scalar("SELECT [LithTypeId] FROM [LithType] WHERE [Name] = 'A'");
  const TDbValue b = Scalar("SELECT [LithTypeId] FROM [LithType] WHERE [Name] = 'B'");
  auto layer = [&](int bh, const TDbValue& type, double d1, double d2) {
    db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(bh)}, {"t", type}, {"d1", TDbValue::Real(d1)}, {"d2", TDbValue::Real(d2)}});
  };
  // In B-1 the two A layers meet at 5 and become 0 to 8, and the first two B layers meet at 12 and
  // become 8 to 15. A and B also meet, at 8, but are different units and stay apart.
  layer(p.B1, a, 0, 5);
  layer(p.B1, a, 5, 8);
  layer(p.B1, b, 8, 12);
  layer(p.B1, b, 12, 15);
  layer(p.B1, b, 20, 25);  // a gap is not bridged
  layer(p.C3, a, 0, 4);    // nothing to merge in C-3
  layer(p.C3, b, 4, 10);
  // The layers' own inserts marked their boreholes; which ones the
  // consolidation marks is what is looked at.
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :s", {{"s", TDbValue::Boolean(false)}});
  dm->Consolidate("Lithology", "LithTypeId", 3, 0);
  EXPECT_EQ(Rows("SELECT T.[Name], L.[Depth1], L.[Depth2] FROM [Lithology] L INNER JOIN [LithType] T ON "
                 "T.[LithTypeId] = L.[LithTypeId] WHERE L.[BhId] = :b ORDER BY L.[Depth1]",
                 {{"b", TDbValue::Integer(p.B1)}}),
            (std::vector<std::string>{"A|0|8", "B|8|15", "B|20|25"}));
  // The two layers of C-3 touch at 4 but differ in unit, so both rows remain. Nothing changed
  // there, and the borehole must therefore not be marked, while B-1 must be.
  EXPECT_EQ(Count("Lithology", "[BhId] = :b", {{"b", TDbValue::Integer(p.C3)}}), 2);
  EXPECT_TRUE(Stale(p.B1));
  EXPECT_FALSE(Stale(p.C3));
  EXPECT_TRUE(dm->Connected());
}

// A row lying inside the kept interval must not cut it short, and a blank
// stratigraphic base stays an unknown base.
TEST_P(ProjectMaintenance, consolidation_keeps_the_deepest_base_of_the_merged_rows) {
  p = Open_Sample();
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('A')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('B')");
  db.Execute("INSERT INTO [StratType] ([Name]) VALUES ('S')");
  // An empty d2 is stored as NULL, an unknown base, which is not the same as a depth of 0.
  auto layer = [&](const std::string& table, const std::string& type, double d1, std::optional<double> d2) {
    const bool lith = table == "Lithology";
    const std::string type_table = lith ? "LithType" : "StratType", type_id = lith ? "LithTypeId" : "StratTypeId";
    // Table and column names cannot be bound as parameters, so they are joined into the text,
    // while the values are bound. The SELECT looks up the type's key by its name; a name not in
    // the type table would insert no row.
    db.Execute("INSERT INTO [" + table + "] ([BhId], [" + type_id + "], [Depth1], [Depth2]) SELECT :b, [" + type_id +
                   "], :d1, :d2 FROM [" + type_table + "] WHERE [Name] = :t",
               {{"b", TDbValue::Integer(p.B1)},
                {"d1", TDbValue::Real(d1)},
                {"d2", d2 ? TDbValue::Real(*d2) : TDbValue::Null()},
                {"t", TDbValue::Text(type)}});
  };
  // Sorted by top, A from 2 to 5 follows A from 0 to 10. Taking the base of the last row would
  // give 0 to 5, so the deeper base, 10, has to win. B from 5 to 7 overlaps A but is another unit
  // and stays.
  layer("Lithology", "A", 0, 10);
  layer("Lithology", "A", 2, 5);  // inside 0 to 10
  layer("Lithology", "B", 5, 7);
  layer("Lithology", "B", 20, 30);
  layer("Stratigraphy", "S", 0, 12);
  layer("Stratigraphy", "S", 3, 4);
  // This layer starts at 12, where the merged one ends, so it joins it. Its unknown base then
  // replaces 12, and one row from 0 with a blank base is left.
  layer("Stratigraphy", "S", 12, std::nullopt);
  dm->Consolidate("Lithology", "LithTypeId", 3, 0);
  dm->Consolidate("Stratigraphy", "StratTypeId", 3, 0);
  EXPECT_EQ(Rows("SELECT T.[Name], L.[Depth1], L.[Depth2] FROM [Lithology] L INNER JOIN [LithType] T ON "
                 "T.[LithTypeId] = L.[LithTypeId] WHERE L.[BhId] = :b ORDER BY L.[Depth1]",
                 {{"b", TDbValue::Integer(p.B1)}}),
            (std::vector<std::string>{"A|0|10", "B|5|7", "B|20|30"}));
  EXPECT_EQ(Rows("SELECT [Depth1], [Depth2] FROM [Stratigraphy] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.B1)}}),
            (std::vector<std::string>{"0|"}));
}

TEST_P(ProjectMaintenance, depth_conversion_of_one_borehole_in_one_transaction) {
  p = Open_Sample();
  std::string error;
  // Option 3 converts depths, the 1 limits the work to the borehole whose id follows, and the last
  // number is the count of decimals kept. The total depth of 20 gives 6.096, stored as 6.1; a
  // depth of 3 gives 0.9144, stored as 0.91.
  ASSERT_TRUE(dm->ConvertLocationFieldValue(3, "", 0.3048, 1, p.A2, 2, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_DOUBLE_EQ(Scalar("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}})
                       .AsFloat(),
                   6.1);
  EXPECT_DOUBLE_EQ(
      Scalar("SELECT [Depth] FROM [Point] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}}).AsFloat(), 0.91);
  EXPECT_DOUBLE_EQ(
      Scalar("SELECT [Depth2] FROM [Interval] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}}).AsFloat(), 3.05);
  // Changed depths make the computed path outdated, so the converted borehole is marked and the
  // others are not.
  EXPECT_TRUE(Stale(p.A2));
  EXPECT_FALSE(Stale(p.B1));
  // B-1 keeps its depths.
  EXPECT_EQ(Scalar("SELECT Max([Depth2]) FROM [Interval] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.B1)}})
                .AsFloat(),
            10);
  // The wording follows the count: One with a singular, No with a plural. A table without matching
  // rows still gets its line.
  EXPECT_TRUE(Line_Shown("One Point record was updated."));
  EXPECT_TRUE(Line_Shown("No Lithology records were updated."));
  EXPECT_EQ(box_messages().back(), "One borehole was updated.");
}

TEST_P(ProjectMaintenance, elevation_and_depth_conversion_of_the_enabled_boreholes) {
  p = Open_Sample();
  std::string error;
  // Option 2 converts elevations together with depths, and scope 2 takes the enabled boreholes, so
  // the id given is 0.
  ASSERT_TRUE(dm->ConvertLocationFieldValue(2, "", 2, 2, 0, 3, error)) << error;
  // A-2 is disabled and keeps 40 and 20. B-1 doubles from 50 and 30, and C-3 from 10 and 10.
  EXPECT_EQ(Rows("SELECT [Name], [Elevation], [TotalDepth] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"A-2|40|20", "B-1|100|60", "C-3|20|20"}));
  EXPECT_EQ(Rows("SELECT [Depth1], [Depth2] FROM [Interval] WHERE [IntervalTypeId] = :t ORDER BY [BhId], [Depth1]",
                 {{"t", TDbValue::Integer(p.Gold)}}),
            (std::vector<std::string>{"0|10", "10|20", "0|10", "4|8"}));
  EXPECT_EQ(box_messages().back(), "2 boreholes were updated.");
}

// Survey stations, hydro-stratigraphy and the depths of an image's first and
// last pixel rows change unit with the other depths.
TEST_P(ProjectMaintenance, depth_conversion_reaches_surveys_hydro_layers_and_images) {
  p = Open_Sample();
  const TDbValue b1 = TDbValue::Integer(p.B1);
  db.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (:b, 20.5, 45, -80)",
             {{"b", b1}});
  // The layer and the image refer to a type, so the type rows come first; Max then picks the key
  // of the newest one.
  db.Execute("INSERT INTO [HydroStratType] ([Name]) VALUES ('H')");
  db.Execute("INSERT INTO [BitmapType] ([Name]) VALUES ('I')");
  db.Execute("INSERT INTO [HydroStratigraphy] ([BhId], [Depth1], [Depth2], [HydroStratTypeId]) SELECT :b, 2.5, 12.5, "
             "Max([HydroStratTypeId]) FROM [HydroStratType]",
             {{"b", b1}});
  db.Execute("INSERT INTO [Bitmap] ([BhId], [Depth1], [Depth2], [Depth1Adj], [Depth2Adj], [BitmapTypeId]) SELECT :b, 2, "
             "4, 1.75, 4.25, Max([BitmapTypeId]) FROM [BitmapType]",
             {{"b", b1}});
  std::string error;
  // Three decimals are asked for: the image's top at 2 gives 0.6096, stored as 0.61, and its
  // adjusted base at 4.25 gives 1.2954, stored as 1.295. The station at 20.5 is exempt and keeps
  // 6.2484 where rounding would leave 6.248.
  ASSERT_TRUE(dm->ConvertLocationFieldValue(3, "", 0.3048, 1, p.B1, 3, error)) << error;
  // Survey stations keep every digit.
  EXPECT_NEAR(Scalar("SELECT [Depth] FROM [Orientation] WHERE [BhId] = :b", {{"b", b1}}).AsFloat(), 6.2484, 1E-12);
  // Angles have no length unit, so the factor must not touch them.
  EXPECT_EQ(Rows("SELECT [Azimuth], [Inclination] FROM [Orientation] WHERE [BhId] = :b", {{"b", b1}}),
            std::vector<std::string>{"45|-80"});
  EXPECT_EQ(Rows("SELECT [Depth1], [Depth2] FROM [HydroStratigraphy] WHERE [BhId] = :b", {{"b", b1}}),
            std::vector<std::string>{"0.762|3.81"});
  EXPECT_EQ(Rows("SELECT [Depth1], [Depth2], [Depth1Adj], [Depth2Adj] FROM [Bitmap] WHERE [BhId] = :b", {{"b", b1}}),
            std::vector<std::string>{"0.61|1.219|0.533|1.295"});
  // The other boreholes' survey stations stay.
  EXPECT_EQ(Rows("SELECT [Depth] FROM [Orientation] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.C3)}}),
            std::vector<std::string>{"0"});
  EXPECT_TRUE(Line_Shown("One Orientation record was updated."));
  EXPECT_TRUE(Line_Shown("One HydroStratigraphy record was updated."));
}

TEST_P(ProjectMaintenance, refused_conversions_change_nothing) {
  p = Open_Sample();
  const auto before = Rows("SELECT [Name], [Elevation], [TotalDepth] FROM [Location] ORDER BY [Name]");
  struct TCase {
    int option;
    const char* field;
    double factor;
    const char* error;
  } cases[] = {
      {3, "", 0, "The conversion factor cannot be equal to zero."},
      {0, "Name", 2, "The field 'Name' does not contain floating point numbers."},
      {0, "Nothing", 2, "The field 'Nothing' was not found in the Location table."},
      {9, "", 2, "Unknown conversion request (9)."},
  };
  // A zero factor would wipe out every depth, Name is a text column, Nothing is no column, and 9
  // is no known option. Each has to be refused with its own message and leave no transaction open.
  for (const TCase& c : cases) {
    std::string error;
    EXPECT_FALSE(dm->ConvertLocationFieldValue(c.option, c.field, c.factor, 3, 0, 2, error));
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(dm->ADOConnection1.InTransaction());
  }
  EXPECT_EQ(Rows("SELECT [Name], [Elevation], [TotalDepth] FROM [Location] ORDER BY [Name]"), before);
  // One column of reals.
  std::string error;
  // Option 0 converts the one column named, and the name is matched whatever its case. The
  // elevation of B-1 goes from 50 to 25.
  ASSERT_TRUE(dm->ConvertLocationFieldValue(0, "elevation", 0.5, 1, p.B1, 2, error)) << error;
  EXPECT_EQ(Scalar("SELECT [Elevation] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.B1)}})
                .AsFloat(),
            25);
}

TEST_P(ProjectMaintenance, compaction_keeps_the_old_file_as_backup) {
  p = Open_Sample();
  if (Server()) {
    // A server database has no file of its own to compact, so the call answers an empty path and
    // no savings.
    EXPECT_EQ(dm->CompactDatabase(""), "");
    EXPECT_EQ(dm->GetSpaceSavings(), 0u);
    return;
  }
  // Space to reclaim.
  for (int i = 0; i < 300; ++i) dm->InsertITValue(p.Note, p.A2, i, i + 1, std::string(400, 'x'));
  db.Execute("DELETE FROM [IText] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}});
  // This second connection has to let go of the file before compaction puts another in its place.
  db.Close();
  const std::string file = ov_test::Sqlite_File_Of(ConnectionString());
  // With an empty target the project's own file is compacted, and the path returned is that of the
  // old file, now in Backup under the same name.
  const std::string backup = dm->CompactDatabase("");
  EXPECT_EQ(fs::path(backup), project / "Backup" / fs::path(file).filename());
  EXPECT_TRUE(fs::exists(backup));
  EXPECT_GT(dm->GetSpaceSavings(), 0u);
  EXPECT_LT(fs::file_size(file), fs::file_size(backup));
  // The module has to be connected again, now to the smaller file, and still find its data there.
  ASSERT_TRUE(dm->Connected());
  EXPECT_EQ(dm->GetBhName(p.B1), "B-1");

  // A copy elsewhere, in a folder made for it; the project stays on its file.
  const fs::path copy = project / "Compacted" / "copy.sqlite";
  // With a target named, the path returned is the new copy and not a backup.
  EXPECT_EQ(dm->CompactDatabase(copy.string()), copy.string());
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_EQ(ov_test::Sqlite_File_Of(dm->ConnectionString()), file);
  // Gives the fixture back the connection that was closed for the compaction.
  db.Open(ConnectionString());
}

// Runs every test of the suite once for each provider; the last argument builds the test's name
// from the provider.
INSTANTIATE_TEST_SUITE_P(Providers, ProjectMaintenance,
                         ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         ::ov_test::Provider_Test_Name);

}  // namespace
