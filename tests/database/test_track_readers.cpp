/*
 * Checks the readers that turn stored track and borehole rows into in-memory datasets, using a
 * sample project plus one extra borehole that Open adds. The tests write known rows through the
 * data module or plain SQL, read them back through a reader, and compare the result as text rows
 * joined with "|". The filter tests follow a value through removal, replacement and resampling;
 * the later ones cover value limits, layers, counts and collar positions. Edits to returned
 * datasets are followed by a count on the stored table, which shows that readers hand out detached
 * copies. Open must come first in a test, because the ids in p and f are not set before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "database/project_db_fixture.h"
#include "core/db/db_error.h"

namespace {

using ov_test::ProjectDbTest;

// Adds to the project fixture a borehole whose contents each test decides for itself, so expected
// rows do not depend on what the sample project stores.
class TrackReaders : public ProjectDbTest {
 protected:
  // Ids of the sample project's boreholes and tracks, filled in by Open.
  ov_test::TSampleProject p;
  int f = 0;  // borehole F, total depth 10

  // F sits at the origin with elevation 0 and is 10 deep, the depth at which the resampling cases
  // stop. Its key is assigned on insert, so it is looked up by name afterwards.
  void Open() {
    p = Open_Sample();
    db.Execute(
        "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [NeedXYZCalc]) "
        "VALUES ('F', 0, 0, 0, 10, :t)",
        {{"t", TDbValue::Boolean(true)}});
    f = static_cast<int>(Scalar("SELECT [BhId] FROM [Location] WHERE [Name] = 'F'").AsInteger());
  }
};

// The fields after name stand in the order of filter_pdata's arguments, so a case can be passed
// straight through.
struct TCutoffCase {
  const char* name;
  bool remove_lows, replace_lows;
  // The first two numbers are cutoffs to compare with; the third is the value written in place of
  // a low one.
  double low_remove, low_replace, low_replacement;
  bool remove_highs, replace_highs;
  double high_remove, high_replace, high_replacement;
  std::vector<std::string> rows;  // Depth|Value
};

TEST_P(TrackReaders, filters_remove_in_the_query_and_replace_in_memory) {
  Open();
  // The cutoffs used below are 5 and 10, so the values lie below, on, between, on and above them.
  const double values[] = {4, 5, 6, 10, 11};
  for (int i = 0; i < 5; ++i) dm->InsertPValue(p.Temperature, f, i + 1, values[i]);
  // A single removal is strict: with a low cutoff of 5, the 5 itself goes. With both removals set
  // the range is inclusive, so 5 and 10 stay. Replacement leaves values equal to a cutoff alone.
  // In the last case the low rule turns 4 into 50, and the high rule, which runs second, finds 50
  // above 10 and turns it into 99.
  const TCutoffCase cases[] = {
      {"nothing", false, false, 0, 0, 0, false, false, 0, 0, 0, {"1|4", "2|5", "3|6", "4|10", "5|11"}},
      {"low removal drops its cutoff", true, false, 5, 0, 0, false, false, 0, 0, 0, {"3|6", "4|10", "5|11"}},
      {"high removal drops its cutoff", false, false, 0, 0, 0, true, false, 10, 0, 0, {"1|4", "2|5", "3|6"}},
      {"both removals keep both cutoffs", true, false, 5, 0, 0, true, false, 10, 0, 0, {"2|5", "3|6", "4|10"}},
      {"replacements beyond the cutoffs",
       false,
       true,
       0,
       5,
       -1,
       false,
       true,
       0,
       10,
       99,
       {"1|-1", "2|5", "3|6", "4|10", "5|99"}},
      // A low replacement above the high replace cutoff is replaced again.
      {"low value replaced twice",
       false,
       true,
       0,
       5,
       50,
       false,
       true,
       0,
       10,
       99,
       {"1|99", "2|5", "3|6", "4|10", "5|99"}},
  };
  for (const TCutoffCase& c : cases) {
    auto data = dm->filter_pdata(f, p.Temperature, c.remove_lows, c.replace_lows, c.low_remove, c.low_replace,
                                 c.low_replacement, c.remove_highs, c.replace_highs, c.high_remove, c.high_replace,
                                 c.high_replacement, false, false, 0);
    // Without the coordinate flag the result holds just depth and value.
    EXPECT_EQ(data->FieldCount(), 2) << c.name;
    EXPECT_EQ(Rows(*data, {"Depth", "Value"}), c.rows) << c.name;
  }

  // The result is a copy: editing it writes nothing.
  auto copy = dm->filter_pdata(f, p.Temperature, false, false, 0, 0, 0, false, false, 0, 0, 0, true, false, 0);
  // The first of the three trailing arguments asks for coordinates, which adds Z.
  EXPECT_NE(copy->FindField("Z"), nullptr);
  copy->First();
  copy->Edit();
  copy->FieldByName("Value").SetAsFloat(1000);
  copy->Post();
  EXPECT_EQ(Count("Point", "[Value] = 1000"), 0);

  // BhId -1 reads the current borehole.
  dm->qLocNames.Open();
  dm->GoToBorehole(p.B1);
  auto current = dm->filter_pdata(-1, p.Temperature, false, false, 0, 0, 0, false, false, 0, 0, 0, false, false, 0);
  EXPECT_EQ(Rows(*current, {"Depth", "Value"}), (std::vector<std::string>{"1|10", "2|12"}));
}

TEST_P(TrackReaders, resampling_steps_from_the_top_to_the_total_depth_by_inverse_distance) {
  Open();
  // Two adjoining samples with centres at depths 1 and 3, so the distances used below are whole
  // numbers.
  dm->InsertIValue(p.Gold, f, 0, 2, 1);
  dm->InsertIValue(p.Gold, f, 2, 4, 3);
  const struct {
    double ri;
    std::vector<std::string> steps;
  } cases[] = {
      {3, {"0|3", "3|6", "6|9"}},  // the next centre, 10.5, is past the total depth
      {4, {"0|4", "4|8", "8|10"}},
  };
  for (const auto& c : cases) {
    auto data = dm->filter_idata(f, p.Gold, false, false, 0, 0, 0, false, false, 0, 0, 0, true, true, c.ri);
    EXPECT_EQ(Rows(*data, {"Depth1", "Depth2"}), c.steps) << c.ri;
    EXPECT_NE(data->FindField("X1"), nullptr);
    data->First();
    // Resampled steps have the coordinate columns when asked for, but no coordinates in them.
    EXPECT_TRUE(data->FieldByName("X1").IsNull());
  }
  // The step 0-4 is centred on 2: both samples (centres 1 and 3) weigh 1.
  auto four = dm->filter_idata(f, p.Gold, false, false, 0, 0, 0, false, false, 0, 0, 0, false, true, 4);
  four->First();
  EXPECT_DOUBLE_EQ(four->FieldByName("Value").AsFloat(), 2);
  // Later steps weigh every sample, not only those inside them: centre 6
  // lies 5 from the first and 3 from the second.
  four->Next();
  // The weight is one over the squared distance: (0.04 + 0.3333) / (0.04 + 0.1111) is about 2.47,
  // closer to the nearer sample's 3.
  EXPECT_DOUBLE_EQ(four->FieldByName("Value").AsFloat(), (1 / 25.0 + 3 / 9.0) / (1 / 25.0 + 1 / 9.0));

  // A point sample on a step's centre dominates that step.
  dm->InsertPValue(p.Temperature, f, 1.5, 100);
  dm->InsertPValue(p.Temperature, f, 5, 0);
  auto points = dm->filter_pdata(f, p.Temperature, false, false, 0, 0, 0, false, false, 0, 0, 0, false, true, 3);
  // Resampled points are placed at the step centres, not at the step tops.
  EXPECT_EQ(Rows(*points, {"Depth"}), (std::vector<std::string>{"1.5", "4.5", "7.5"}));
  points->First();
  // The distance here is zero, so a plain inverse square would divide by zero; the tolerance
  // allows for a very large but finite weight.
  EXPECT_NEAR(points->FieldByName("Value").AsFloat(), 100, 1E-5);

  // Nothing passes the filters: no steps.
  auto none = dm->filter_pdata(f, p.Temperature, true, false, 1000, 0, 0, false, false, 0, 0, 0, false, true, 3);
  EXPECT_TRUE(none->IsEmpty());
  // An interval of zero could never advance down the hole, so it is refused with an error.
  EXPECT_THROW(dm->filter_pdata(f, p.Temperature, false, false, 0, 0, 0, false, false, 0, 0, 0, false, true, 0),
               EOvError);
}

TEST_P(TrackReaders, time_interval_filters_select_sample_dates) {
  Open();
  // Dates are day numbers whose fraction is the time of day: 43831 is 1 January 2020 and 43862 is
  // 1 February.
  const double jan = 43831, feb = 43862;
  dm->InsertTValue(p.Level, p.B1, 0, 1, jan + 0.25, 4);  // 1 January, 6 o'clock
  const struct {
    const char* name;
    double beg, end;
    std::vector<std::string> values;
  } cases[] = {
      {"no dates", 0, 0, {"3", "4", "5"}},
      {"equal dates select that date", jan, jan, {"3"}},
      {"a start date is excluded", jan, 0, {"4", "5"}},
      {"an end date is included", 0, jan, {"3"}},
      {"between both, both included", jan, feb, {"3", "4", "5"}},
      {"without the time of day a date is its day's beginning", jan + 0.5, 0, {"4", "5"}},
  };
  for (const auto& c : cases) {
    auto data = dm->filter_tdata(p.B1, p.Level, c.beg, c.end, false, false, 0, 0, 0, false, false, 0, 0, 0, false,
                                 false, false, 0);
    EXPECT_EQ(Rows(*data, {"Value"}), c.values) << c.name;
  }
  // With the time-of-day flag set, the start stays at noon, so the 4 from 6 o'clock now falls
  // before it.
  auto timed = dm->filter_tdata(p.B1, p.Level, jan + 0.5, 0, false, false, 0, 0, 0, false, false, 0, 0, 0, false, true,
                                false, 0);
  EXPECT_EQ(Rows(*timed, {"Value"}), (std::vector<std::string>{"5"}));
  // Resampled steps carry the last sample's date.
  auto steps =
      dm->filter_tdata(p.B1, p.Level, 0, 0, false, false, 0, 0, 0, false, false, 0, 0, 0, false, false, true, 10);
  // B-1 is 30 deep, giving three steps of 10. They all carry the February date, although two of
  // the three samples are from January.
  EXPECT_EQ(
      Rows(*steps, {"Depth1", "Depth2", "SampleDate"}),
      (std::vector<std::string>{"0|10|2020-02-01 00:00:00", "10|20|2020-02-01 00:00:00", "20|30|2020-02-01 00:00:00"}));
}

TEST_P(TrackReaders, readers_return_a_tracks_values_with_its_name_in_depth_order) {
  Open();
  auto gold = dm->Get_idata(p.B1, p.Gold);
  EXPECT_EQ(Rows(*gold, {"Name", "Depth1", "Depth2", "Value", "Z2"}),
            (std::vector<std::string>{"Gold|0|5|1.5|-5", "Gold|5|10|2.5|-10"}));
  auto level = dm->Get_tdata(p.B1, p.Level);
  EXPECT_EQ(Rows(*level, {"SampleDate", "Value"}),
            (std::vector<std::string>{"2020-01-01 00:00:00|3", "2020-02-01 00:00:00|5"}));
  auto note = dm->Get_itext(p.B1, p.Note);
  EXPECT_EQ(Rows(*note, {"Name", "Value"}), (std::vector<std::string>{"Note|sand"}));
  auto temperature = dm->Get_pdata(p.A2, p.Temperature);
  EXPECT_EQ(Rows(*temperature, {"Depth", "Value"}), (std::vector<std::string>{"3|-1"}));
  auto tag = dm->Get_ptext(p.B1, p.Tag);
  EXPECT_EQ(Rows(*tag, {"Name", "Depth", "Value"}), (std::vector<std::string>{"Tag|4|top"}));

  // Value ranges of a track: the enabled boreholes, or one borehole.
  std::string name;
  double low = 0, high = 0;
  EXPECT_TRUE(dm->GetILimits(p.Gold, false, name, low, high, -1));
  EXPECT_EQ(name, "Gold");
  EXPECT_EQ(low, 0.6);  // A-2's 4 is not counted: A-2 is disabled
  EXPECT_EQ(high, 2.5);
  // Naming a borehole reads it even when it is disabled.
  EXPECT_TRUE(dm->GetPLimits(p.Temperature, false, name, low, high, p.A2));
  EXPECT_EQ(low, -1);
  // With the flag set, A-2's only temperature, -1, does not count. The call then returns false,
  // clears the name and leaves low above high, so callers must test the result before using the
  // limits.
  EXPECT_FALSE(dm->GetPLimits(p.Temperature, true, name, low, high, p.A2));
  EXPECT_EQ(name, "");
  EXPECT_EQ(low, 1E27);
  EXPECT_EQ(high, -1E27);
  EXPECT_TRUE(dm->GetTLimits(p.Level, true, name, low, high, -1));
  EXPECT_EQ(high, 5);
}

TEST_P(TrackReaders, borehole_readers_give_layers_counts_and_rows) {
  Open();
  // The layers below refer to these types as 1 and 2, which relies on keys being handed out from 1
  // in this order.
  db.Execute("INSERT INTO [StratType] ([Name], [GValue]) VALUES ('Upper', 1)");
  db.Execute("INSERT INTO [StratType] ([Name], [GValue]) VALUES ('Lower', 2)");
  // Inserted out of both unit and depth order, so insertion order cannot pass for sorted output.
  for (const auto& [type, d1, d2] : {std::tuple{2, 0.0, 4.0}, std::tuple{1, 8.0, 9.0}, std::tuple{1, 4.0, 8.0}})
    db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(p.B1)},
                {"t", TDbValue::Integer(type)},
                {"d1", TDbValue::Real(d1)},
                {"d2", TDbValue::Real(d2)}});
  auto strat = dm->StratData();  // in unit order
  EXPECT_EQ(Rows(*strat, {"Name"}), (std::vector<std::string>{"Upper", "Upper", "Lower"}));
  strat->First();
  strat->Edit();
  strat->FieldByName("Depth1").SetAsFloat(99);
  strat->Post();
  EXPECT_EQ(Count("Stratigraphy", "[Depth1] = 99"), 0);
  // This project has no well-pick table: it has no picks, and reading them makes none.
  EXPECT_EQ(dm->StratPicks()->RecordCount(), 0);
  EXPECT_FALSE(dm->ADOConnection1.TableExists("WellPick"));

  // The top of a unit where its dip and position are known, in enabled boreholes or all.
  db.Execute("UPDATE [Stratigraphy] SET [D1DipDirection] = 45, [D1DipAngle] = 10, [X1] = 0");
  db.Execute("UPDATE [Stratigraphy] SET [X1] = NULL WHERE [Depth1] = 4");
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2], [D1DipDirection], "
             "[D1DipAngle], [X1]) VALUES (:b, 1, 0, 1, 90, 5, 0)",
             {{"b", TDbValue::Integer(p.A2)}});
  // The unit name matches whatever its case.
  EXPECT_EQ(Rows(*dm->GetStratStructure("upper", false, true), {"D1DipDirection", "BhId"}),
            (std::vector<std::string>{"45|" + std::to_string(p.B1)}));
  EXPECT_EQ(dm->GetStratStructure("Upper", true, true)->RecordCount(), 2);
  EXPECT_TRUE(dm->GetStratStructure("Upper", true, false)->IsEmpty());  // no base dips


  db.Execute("INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color], [ColorText]) VALUES (:b, 0, 1, 255, 'red')",
             {{"b", TDbValue::Integer(p.A2)}});
  EXPECT_EQ(Rows(*dm->ColorData(p.A2), {"ColorText"}), (std::vector<std::string>{"red"}));
  EXPECT_TRUE(dm->ColorData(p.B1)->IsEmpty());
  // Here -1 also takes in the disabled A-2, unlike the value limits, where -1 means enabled
  // boreholes only.
  EXPECT_EQ(Rows(*dm->ColorData(-1), {"Color"}), (std::vector<std::string>{"255"}));

  int population = 0;
  double low = 0, high = 0, first = 0, last = 0;
  // Both values are 1, so the 0 and 20 expected below can only be depths: the smallest top and the
  // largest bottom, even past the total depth of 10.
  dm->InsertIValue(p.Copper, f, 0, 10, 1);
  dm->InsertIValue(p.Copper, f, 5, 20, 1);
  dm->GetPopMinMaxInterval("Interval", f, population, low, high, first, last, false);
  EXPECT_EQ(population, 2);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 20);
  // The last argument asks for the first and last sample dates as well.
  dm->GetPopMinMaxInterval("TmInterval", p.B1, population, low, high, first, last, true);
  EXPECT_EQ(first, 43831);
  EXPECT_EQ(last, 43862);
  dm->GetPopMinMaxPoint("Point", p.B1, population, low, high);
  EXPECT_EQ(population, 2);
  EXPECT_EQ(high, 2);
  dm->GetPopMinMaxPoint("Point", 9999, population, low, high);
  EXPECT_EQ(population, 0);
  // The table name becomes part of the SQL text, where a bracket would end the quoted name, so
  // such a name is rejected.
  EXPECT_THROW(dm->GetPopMinMaxPoint("Point]", p.B1, population, low, high), EOvError);

  auto row = dm->load_index(p.B1);
  // Stops the test here on null, since the next line dereferences the row.
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->FieldByName("Name").AsString(), "B-1");
  EXPECT_EQ(dm->load_index(9999), nullptr);
  EXPECT_EQ(dm->ZUnitCaption(), "Meters");

  dm->qLocNames.Open();
  dm->EnableAllBoreholes(false);
  EXPECT_TRUE(dm->qLocNames.Active());
  EXPECT_EQ(dm->enabled_logs(), 0);
  dm->EnableAllBoreholes(true);
  // The count is 4, not 3, because enabling all includes A-2, which the sample leaves disabled.
  EXPECT_EQ(dm->enabled_logs(), 4);
}

TEST_P(TrackReaders, borehole_lists_carry_their_collars_in_output_units) {
  Open();
  const size_t plain = 16;  // BhId, ten stored columns, five collar columns
  // A listed column is not repeated, however the caller cases its name.
  for (const char* listed : {"Name", "name", "BHID", "totaldepth"})
    EXPECT_EQ(static_cast<size_t>(dm->BoreHoleData(false, listed, "")->FieldCount()), plain) << listed;
  EXPECT_EQ(static_cast<size_t>(dm->BoreHoleData(false, "GEIcon", "")->FieldCount()), plain + 1);
  EXPECT_THROW(dm->BoreHoleData(false, "GEIcon] FROM [Location", ""), EOvError);

  auto enabled = dm->BoreHoleData(true, "", "");
  EXPECT_EQ(Rows(*enabled, {"Name", "ProjectX", "ProjectY", "ProjectZ", "ProjectTD", "ProjectCE"}),
            (std::vector<std::string>{"B-1|100|200|50|30|51", "C-3|0|0|10|10|10", "F|0|0|0|10|0"}));
  auto named = dm->BoreHoleData(true, "", "A-2");  // by name, disabled or not
  EXPECT_EQ(Rows(*named, {"Name", "ProjectX", "ProjectTD"}), (std::vector<std::string>{"A-2|300|20"}));
  named->First();
  named->Edit();
  named->FieldByName("Easting").SetAsFloat(1);
  named->Post();
  EXPECT_EQ(Count("Location", "[Easting] = 1"), 0);
  auto degrees = dm->BoreHoleData_dd(-1);
  EXPECT_EQ(Rows(*degrees, {"Name", "ProjectTD"}), (std::vector<std::string>{"B-1|30", "C-3|10", "F|10"}));
  EXPECT_NE(degrees->FindField("GEIcon"), nullptr);
  EXPECT_EQ(Rows(*dm->BoreHoleData_dd(p.C3), {"Name"}), (std::vector<std::string>{"C-3"}));
  EXPECT_EQ(dm->BoreHolePicks()->RecordCount(), 0);  // this project has no well-pick table

  double x = 0, y = 0, z = 0, td = 0, ce = 0;
  dm->GetXYZValues(p.B1, x, y, z, td, ce);
  EXPECT_EQ((std::vector<double>{x, y, z, td, ce}), (std::vector<double>{100, 200, 50, 30, 51}));
  // An unknown borehole sets all five outputs to zero instead of leaving B-1's figures in them.
  dm->GetXYZValues(9999, x, y, z, td, ce);
  EXPECT_EQ((std::vector<double>{x, y, z, td, ce}), (std::vector<double>{0, 0, 0, 0, 0}));

  std::string name;
  // C-3 and F both lie at the origin, so this is a tie as well, and C-3 comes first.
  EXPECT_EQ(dm->GetClosestPoint(1, 1, XY_LCS_Meters, false, name), p.C3);
  EXPECT_EQ(name, "C-3");
  // B-1 and A-2 lie equally far from (200, 150): the first delivered wins.
  EXPECT_EQ(dm->GetClosestPoint(200, 150, XY_LCS_Meters, false, name), p.B1);
  // The point is exactly on A-2, but with enabled boreholes only, B-1 at about 224 beats the two
  // at the origin at about 316.
  EXPECT_EQ(dm->GetClosestPoint(300, 100, XY_LCS_Meters, true, name), p.B1);  // A-2 is disabled
  x = 290, y = 110;
  // With false the coordinates come back unchanged; with true they are replaced by the nearest
  // enabled collar, passing over A-2 although it is closer.
  dm->ClosestPoint(x, y, false);
  EXPECT_EQ((std::pair{x, y}), (std::pair{290.0, 110.0}));
  dm->ClosestPoint(x, y, true);
  EXPECT_EQ((std::pair{x, y}), (std::pair{100.0, 200.0}));
  EXPECT_FALSE(dm->qLocCollar.Active());

  // A name that merely lies inside a listed one is a field of its own, not
  // one already there: an optional "Elev" is read beside "Elevation". Last,
  // because an update moves the row on a server, and with it the order in
  // which the ties above are delivered.
  db.Execute("ALTER TABLE [Location] ADD COLUMN [Elev] REAL");
  db.Execute("UPDATE [Location] SET [Elev] = 7 WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.B1)}});
  auto elev = dm->BoreHoleData(false, "Elev", "B-1");
  EXPECT_EQ(static_cast<size_t>(elev->FieldCount()), plain + 1);
  EXPECT_EQ(Rows(*elev, {"Name", "Elev", "Elevation"}), (std::vector<std::string>{"B-1|7|50"}));
}

OV_DB_PROVIDERS(TrackReaders);

}  // namespace
