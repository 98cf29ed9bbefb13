/*
 * Runs the logarithm computation in-process against a real project database and checks what it
 * leaves in the output track. The fixture adds two tracks, fills them with points and sets the
 * program variables that the computation reads, so a test only has to call the run and read the
 * rows back. One suite checks that old output is replaced, the other that a failed run leaves it
 * untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "model_building/log_computations/commands/log_computation_runs.h"
#include "model_building/log_computations/log_object.h"
#include "modeling_building/diagram_sample_project.h"
#include "core/db/db_query.h"

namespace ov_test {
namespace {

// The log computations run in-process on each database provider: S-1 has
// the values 1, 10 and 100 of a point track "Raw", and one old row of the
// output track "Computed".
class LogEnginesDbTest : public DiagramProjectTest {
 protected:
  int raw = 0, out = 0;
  int type(const std::string& name) {
    db.Execute("INSERT INTO [PointType] ([Name], [SortOrder], [Page], [Visible]) VALUES (:n, 5, 1, :v)",
               {{"n", TDbValue::Text(name)}, {"v", TDbValue::Boolean(true)}});
    // Reads the new id back as the highest one, so it must follow the insert directly.
    return static_cast<int>(Scalar("SELECT Max([PointTypeId]) FROM [PointType]").AsInteger());
  }
  void point(int track, double depth, double value) {
    db.Execute("INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value], [X], [Y], [Z]) "
               "VALUES (:t, :b, :d, :v, 0, 0, 0)",
               {{"t", TDbValue::Integer(track)},
                {"b", TDbValue::Integer(s.S1)},
                {"d", TDbValue::Real(depth)},
                {"v", TDbValue::Real(value)}});
  }
  void SetUp() override {
    DiagramProjectTest::SetUp();
    // A skip in the base SetUp only returns from that function, so the inserts below would still
    // run without this check.
    if (IsSkipped()) return;
    raw = type("Raw");
    out = type("Computed");
    point(raw, 1, 1);
    point(raw, 2, 10);
    point(raw, 3, 100);
    // Depth 9 matches no input depth, so a leftover old row shows up as an extra row.
    point(out, 9, 123);
    SetVarInt("PDATA_LOGARITHM", "INPUT_TRACK", raw);
    SetVarInt("PDATA_LOGARITHM", "OUTPUT_TRACK", out);
    SetVarInt("PDATA_LOGARITHM", "COMPUTATION", 3);
    SetVarBool("PDATA_LOGARITHM", "ALL_BOREHOLES", true);
  }
  // Sorted by depth, so tests can compare rows by position.
  std::vector<std::pair<double, double>> output() {
    TDbQuery q(db);
    q.SetSQL("SELECT [Depth], [Value] FROM [Point] WHERE [PointTypeId] = " + std::to_string(out) +
             " ORDER BY [Depth]");
    q.Open();
    std::vector<std::pair<double, double>> rows;
    for (; !q.Eof(); q.Next()) rows.emplace_back(q.Fields(0).AsFloat(), q.Fields(1).AsFloat());
    return rows;
  }
};

TEST_P(LogEnginesDbTest, ALogarithmReplacesTheOutputTrackOfTheBorehole) {
  ASSERT_TRUE(Run_Pdata_Logarithm());
  const auto rows = output();
  ASSERT_EQ(rows.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(rows[i].first, i + 1);
    // The inputs 1, 10 and 100 at depths 1, 2 and 3 give 0, 1 and 2, the same as the loop index.
    EXPECT_NEAR(rows[i].second, i, 1e-12);
  }
}

OV_DB_PROVIDERS(LogEnginesDbTest);

// The database refuses the third new value: the borehole's output track
// must stay as it was, not cleared and half rewritten.
using LogEnginesRollbackTest = LogEnginesDbTest;

TEST_P(LogEnginesRollbackTest, ABoreholeThatFailsHalfwayKeepsItsOldRows) {
  // Results 0 and 1 pass the limit and 2 aborts. The old value 123 is above it too, but SetUp
  // stored it before the trigger existed.
  db.Execute("CREATE TRIGGER refuse_large BEFORE INSERT ON [Point] WHEN NEW.[Value] > 1.5 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_ANY_THROW(Run_Pdata_Logarithm());
  EXPECT_EQ(output(), (std::vector<std::pair<double, double>>{{9, 123}}));
}

// The trigger uses SQLite syntax, so this suite has its own name and runs on that provider alone.
INSTANTIATE_TEST_SUITE_P(SQLite, LogEnginesRollbackTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
