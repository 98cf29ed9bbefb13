#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/project_db_fixture.h"
#include "database_tools/commands/database_commands.h"

namespace {

using ov_test::ProjectDbTest;

struct TRow {
  std::int64_t BhId;
  double Depth1, Depth2, Value;
};

class IntervalComposite : public ProjectDbTest {
 protected:
  ov_test::TSampleProject p;
  int d = 0;  // borehole D, vertical, ground 0, total depth 6

  void Open() {
    p = Open_Sample();
    db.Execute(
        "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled]) "
        "VALUES ('D', 0, 0, 0, 6, :t)",
        {{"t", TDbValue::Boolean(true)}});
    d = static_cast<int>(Scalar("SELECT [BhId] FROM [Location] WHERE [Name] = 'D'").AsInteger());
    dm->InsertIValue(p.Gold, d, 0, 2, 10);
    dm->InsertIValue(p.Gold, d, 2, 6, 20);
    dm->RefreshDatabase();
  }

  // The composite as its command runs it: the options from the settings
  // store, the overwrite question, then the composite.
  void Composite(int in, int out, int method, const std::string& unit, double elevation, double elevation_step,
                 double depth_step, int boreholes) {
    Register_Database_Commands();
    SetVarInt("IDATA_COMPOSITE", "INTRACK", in);
    SetVarInt("IDATA_COMPOSITE", "OUTTRACK", out);
    SetVarInt("IDATA_COMPOSITE", "COMPOSITE_BY", method);
    SetVarString("IDATA_COMPOSITE", "STRAT_UNIT", unit);
    SetVarFloat("IDATA_COMPOSITE", "ELEVATION", elevation);
    SetVarFloat("IDATA_COMPOSITE", "E_INCREMENT", elevation_step);
    SetVarFloat("IDATA_COMPOSITE", "D_INCREMENT", depth_step);
    SetVarInt("BM_EXCHANGE", "EXPORT_ALL_LOGS", boreholes);
    TCommandContext context;
    context.Command = idata_composite_command;
    Run_Command_Case(context);
  }

  // The rows of a track, ordered by borehole and depth.
  std::vector<TRow> Track(int type) {
    TDbQuery query(db);
    query.SetSQL(
        "SELECT [BhId], [Depth1], [Depth2], [Value] FROM [Interval] WHERE [IntervalTypeId] = :t "
        "ORDER BY [BhId], [Depth1]");
    query.ParamByName("t").Value = TDbValue::Integer(type);
    query.Open();
    std::vector<TRow> rows;
    for (; !query.Eof(); query.Next())
      rows.push_back({query.Fields(0).AsInteger(), query.Fields(1).AsFloat(), query.Fields(2).AsFloat(),
                      query.Fields(3).AsFloat()});
    return rows;
  }

  void Expect_Track(int type, const std::vector<TRow>& expected, const std::string& what) {
    const std::vector<TRow> rows = Track(type);
    ASSERT_EQ(rows.size(), expected.size()) << what;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].BhId, expected[i].BhId) << what << " row " << i;
      EXPECT_NEAR(rows[i].Depth1, expected[i].Depth1, 1e-9) << what << " row " << i;
      EXPECT_NEAR(rows[i].Depth2, expected[i].Depth2, 1e-9) << what << " row " << i;
      EXPECT_NEAR(rows[i].Value, expected[i].Value, 1e-9) << what << " row " << i;
    }
  }

  void Yes() { messages.answers = {TMessageAnswer::Yes}; }
};

TEST_P(IntervalComposite, depth_steps_weigh_each_sample_by_its_overlap) {
  Open();
  Yes();
  Composite(p.Gold, p.Copper, 2, "", 0, 0, 4, 3);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].title, "Overwrite?");
  EXPECT_EQ(messages.seen[0].text,
            "All of the data for \"Copper\" track will be deleted. Do you wish to continue?");
  // B-1 (30 deep): 0-5 1.5, 5-10 2.5. A-2 (20): 0-10 4. C-3 (10): 2-4 0.6.
  // D (6): 0-2 10, 2-6 20; its last step reaches 8 but gathers only 2 units.
  // Steps without samples are not written; Copper's own row is gone.
  Expect_Track(p.Copper,
               {{p.B1, 0, 4, 1.5},
                {p.B1, 4, 8, (1.5 * 1 + 2.5 * 3) / 4},
                {p.B1, 8, 12, 2.5},
                {p.A2, 0, 4, 4},
                {p.A2, 4, 8, 4},
                {p.A2, 8, 12, 4},
                {p.C3, 0, 4, 0.6},
                {d, 0, 4, 15},
                {d, 4, 8, 20}},
               "depth step 4");
  // The input track is untouched.
  EXPECT_EQ(Track(p.Gold).size(), 6u);

  // The composite itself asks nothing: the question is its command's.
  messages.seen.clear();
  dm->IDataComposite(p.Gold, p.Copper, 3, "", 0, 0, 0, 3);
  EXPECT_TRUE(messages.seen.empty());
  EXPECT_EQ(Track(p.Copper).size(), 4u);
}

// A script line that runs the composite asks for it: nobody is there to
// answer the overwrite question, and a silent No would leave the output
// track as it was while the run reports success.
TEST_P(IntervalComposite, a_script_run_composites_without_an_answer) {
  Open();
  messages.answers.clear();
  Zardoz_Set_Batch_Mode(true);
  Composite(p.Gold, p.Copper, 3, "", 0, 0, 0, 3);
  Zardoz_Set_Batch_Mode(false);
  Expect_Track(p.Copper,
               {{p.B1, 0, 30, 2.0}, {p.A2, 0, 20, 4}, {p.C3, 0, 10, 0.6}, {d, 0, 6, (10 * 2 + 20 * 4) / 6.0}},
               "script run");
  // Outside a script an unanswered question still leaves the track alone.
  const std::vector<TRow> composited = Track(p.Copper);
  Composite(p.Gold, p.Copper, 2, "", 0, 0, 4, 3);
  EXPECT_EQ(Track(p.Copper).size(), composited.size());
}

TEST_P(IntervalComposite, whole_borehole_of_the_enabled_and_stratigraphic_units) {
  Open();
  Yes();
  Composite(p.Gold, p.Copper, 3, "", 0, 0, 0, 2);
  // A-2 is disabled.
  Expect_Track(p.Copper, {{p.B1, 0, 30, 2.0}, {p.C3, 0, 10, 0.6}, {d, 0, 6, (10 * 2 + 20 * 4) / 6.0}},
               "whole borehole");

  db.Execute("INSERT INTO [StratType] ([Name], [GValue]) VALUES ('Sand', 1)");
  const auto sand = Scalar("SELECT [StratTypeId] FROM [StratType] WHERE [Name] = 'Sand'");
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :s, 2, 6)",
             {{"b", TDbValue::Integer(p.B1)}, {"s", sand}});
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :s, 8, 12)",
             {{"b", TDbValue::Integer(p.B1)}, {"s", sand}});
  Yes();
  Composite(p.Gold, p.Copper, 0, "sand", 0, 0, 0, 3);
  Expect_Track(p.Copper, {{p.B1, 2, 6, (1.5 * 3 + 2.5 * 1) / 4}, {p.B1, 8, 12, 2.5}}, "stratigraphic unit");
}

TEST_P(IntervalComposite, elevation_steps_follow_the_absolute_grid) {
  Open();
  dm->GoToBorehole(p.B1);
  ASSERT_EQ(dm->current_log(), p.B1);
  Yes();
  // B-1: ground 50, 30 deep. The grid 5 + 10k starts at 55 above the ground
  // and ends at 15 above the bottom (20): depths -5 to 5, 5 to 15, 15 to 25
  // and 25 to 35. Only the current borehole is composited, yet the output
  // track is emptied everywhere.
  Composite(p.Gold, p.Copper, 1, "", 5, 10, 0, 1);
  Expect_Track(p.Copper, {{p.B1, -5, 5, 1.5}, {p.B1, 5, 15, 2.5}}, "elevation step");
}

TEST_P(IntervalComposite, refusals_change_nothing) {
  Open();
  const std::vector<TRow> copper = Track(p.Copper);
  struct TCase {
    const char* name;
    int in, out, method;
    const char* unit;
    double step;
    bool ask;
    TMessageAnswer answer;
    const char* error;  // the error box's text; empty: none
  };
  const TCase cases[] = {
      {"same tracks", p.Gold, p.Gold, 2, "", 4, false, TMessageAnswer::Yes,
       "Input and Output tracks are the same.  You must choose or create a separate track for the output."},
      {"answered no", p.Gold, p.Copper, 2, "", 4, true, TMessageAnswer::No, ""},
      {"unknown method", p.Gold, p.Copper, 7, "", 4, true, TMessageAnswer::Yes,
       "Unknown Composition method requested (7)."},
      {"unknown unit", p.Gold, p.Copper, 0, "Clay", 4, true, TMessageAnswer::Yes,
       "The stratigraphic unit \"Clay\" is not in the stratigraphy types table."},
      {"zero depth step", p.Gold, p.Copper, 2, "", 0, true, TMessageAnswer::Yes,
       "The composite interval must be greater than zero."},
  };
  for (const TCase& c : cases) {
    messages.seen.clear();
    face.boxes.clear();
    messages.answers = {c.answer};
    Composite(c.in, c.out, c.method, c.unit, 0, 0, c.step, 3);
    EXPECT_EQ(messages.seen.size(), c.ask ? 1u : 0u) << c.name;
    if (*c.error) {
      ASSERT_EQ(box_messages().size(), 1u) << c.name;
      EXPECT_EQ(box_messages()[0], c.error) << c.name;
    } else {
      EXPECT_TRUE(face.boxes.empty()) << c.name;
    }
    EXPECT_EQ(Track(p.Copper).size(), copper.size()) << c.name;
    EXPECT_EQ(Track(p.Gold).size(), 6u) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Providers, IntervalComposite,
                         ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         ::ov_test::Provider_Test_Name);

}  // namespace
