/*
 * Checks prepared commands and grouped row insertion through the database itself, on each provider
 * the suite is instantiated for. Every test starts from the two project tables holding boreholes A
 * and B and their three points. The first test keeps one insert and one select command alive while
 * their values, the rows and the connection change under them. The second fills an inserter's row
 * buffer again and again, then reads the table back to see which rows were stored and in what
 * order.
 */
#include <gtest/gtest.h>

#include "core/db/db_command.h"
#include "core/db/db_error.h"
#include "core/db/db_row_inserter.h"
#include "platform_db/db_fixture.h"
#include "platform_db/project_schema.h"

namespace {

class DbCommandTest : public ov_test::DbProviderTest {
 protected:
  void SetUp() override {
    DbProviderTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so without this check the
    // table creation would run on a connection that was never set up.
    if (IsSkipped()) return;
    ov_test::Create_Project_Tables(db);
    ov_test::Add_Boreholes(db);
  }
};

TEST_P(DbCommandTest, one_prepared_statement_runs_again_with_new_values_and_after_a_reconnect) {
  TDbCommand insert(db,
                    "INSERT INTO [Point] ([BhId], [Depth], [Value]) SELECT [BhId], :Depth, :Depth * 2 "
                    "FROM [Location] WHERE [Name] = :Name");
  ASSERT_EQ(insert.Parameters().size(), 2u);  // a name used twice is one parameter
  TDbCommand points(db,
                    "SELECT [Depth], [Value] FROM [Point] p INNER JOIN [Location] l ON p.[BhId] = l.[BhId] "
                    "WHERE l.[Name] = :Name AND [Depth] >= :From ORDER BY [Depth]");
  db.BeginTrans();
  for (int n = 10; n < 20; ++n) {
    insert.ParamByName("depth").Value = TDbValue::Real(n);
    // Odd depths go to A and even ones to B, so A gets 11, 13, 15, 17 and 19. Names are unique, so
    // the SELECT yields one borehole and each run inserts one row.
    insert.ParamByName("Name").Value = TDbValue::Text(n % 2 ? "A" : "B");
    EXPECT_EQ(insert.Execute(), 1);
  }
  db.CommitTrans();
  auto read = [&](const std::string& name, double from) {
    points.ParamByName("Name").Value = TDbValue::Text(name);
    points.ParamByName("From").Value = TDbValue::Real(from);
    points.Open();
    std::vector<double> depths;
    std::vector<TDbValue> row;
    while (points.Fetch(row)) {
      // Holds only for rows the insert command wrote: the fixture's points at 1, 2 and 3 have a
      // null Value, so callers pass a lower bound above 3.
      EXPECT_EQ(row[1].AsFloat(), 2 * row[0].AsFloat());
      depths.push_back(row[0].AsFloat());
    }
    return depths;
  };
  EXPECT_EQ(read("A", 12), (std::vector<double>{13, 15, 17, 19}));
  EXPECT_EQ(read("B", 15), (std::vector<double>{16, 18}));
  // A run stopped half way does not hold the next one up.
  points.ParamByName("From").Value = TDbValue::Real(0);
  points.Open();
  std::vector<TDbValue> row;
  ASSERT_TRUE(points.Fetch(row));
  EXPECT_EQ(read("A", 18), (std::vector<double>{19}));

  // The connection closing takes the prepared statements with it; the
  // commands prepare again on the next run.
  db.Close();
  db.Open(ConnectionString());
  insert.ParamByName("Depth").Value = TDbValue::Real(30);
  insert.ParamByName("Name").Value = TDbValue::Text("A");
  EXPECT_EQ(insert.Execute(), 1);
  EXPECT_EQ(read("A", 19), (std::vector<double>{19, 30}));

  EXPECT_THROW(insert.ParamByName("Other"), EDbError);
  TDbCommand create(db, "CREATE TABLE [T] ([N] LONG)");
  // The command is constructed outside the expectation, so the refusal must come from Execute; the
  // same goes for the two-statement text below.
  EXPECT_THROW(create.Execute(), EDbError);
  TDbCommand two(db, "DELETE FROM [Point]; DELETE FROM [Location]");
  EXPECT_THROW(two.Execute(), EDbError);
}

// Rows written a group at a time come out as row-by-row writing would
// leave them: every row in order, the partial last group by Flush, and on a
// failing row the rows before it stored, the error raised, nothing after.
TEST_P(DbCommandTest, a_row_inserter_writes_groups_and_stops_at_a_failing_row_as_single_rows_would) {
  auto bh = [&](const std::string& name) {
    TDbQuery query(db);
    query.SetSQL("SELECT [BhId] FROM [Location] WHERE [Name] = '" + name + "'");
    query.Open();
    return query.Fields(0).AsInteger();
  };
  const std::int64_t a = bh("A");
  db.Execute("DELETE FROM [Point]");
  auto depths = [&] {
    TDbQuery query(db);
    // PointId is numbered by the database, so ordering by it shows the order of insertion rather
    // than of depth.
    query.SetSQL("SELECT [Depth], [Value] FROM [Point] ORDER BY [PointId]");
    std::vector<double> result;
    for (query.Open(); !query.Eof(); query.Next()) {
      EXPECT_EQ(query.Fields(1).AsFloat(), query.Fields(0).AsFloat() / 4);
      result.push_back(query.Fields(0).AsFloat());
    }
    return result;
  };
  auto add = [&](TDbRowInserter& insert, std::int64_t borehole, int depth) {
    std::vector<TDbValue>& row = insert.Row();
    row[0] = TDbValue::Integer(borehole);
    row[1] = TDbValue::Real(depth);
    row[2] = TDbValue::Real(depth / 4.0);
    insert.Add();
  };

  TDbRowInserter insert(db, "Point", {"BhId", "Depth", "Value"});
  ASSERT_GT(insert.Group_Rows(), 1u);
  // With groups of 10 this makes 25 rows: Add writes two full groups and 5 rows stay pending until
  // Flush. The count of 5 needs a group larger than 5.
  const int rows = static_cast<int>(2 * insert.Group_Rows() + 5);
  std::vector<double> expected;
  for (int n = 0; n < rows; ++n) {
    add(insert, a, n);
    expected.push_back(n);
  }
  EXPECT_EQ(insert.Pending(), 5u);
  EXPECT_EQ(depths().size(), 2 * insert.Group_Rows());
  insert.Flush();
  EXPECT_EQ(insert.Pending(), 0u);
  EXPECT_EQ(depths(), expected);

  // Row 3 of the next group names no borehole: its key fails.
  db.Execute("DELETE FROM [Point]");
  TDbRowInserter failing(db, "Point", {"BhId", "Depth", "Value"});
  bool raised = false;
  try {
    // With groups of 10, the row with n = 7 carries the unknown borehole 999999, so depths 0 to 6
    // must remain. Running past the group's end makes sure a full group is sent without calling
    // Flush.
    for (int n = 0; n < static_cast<int>(failing.Group_Rows()) + 10; ++n)
      add(failing, n == static_cast<int>(failing.Group_Rows()) - 3 ? 999999 : a, n);
  } catch (const EDbError&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
  std::vector<double> before;
  for (int n = 0; n < static_cast<int>(failing.Group_Rows()) - 3; ++n) before.push_back(n);
  EXPECT_EQ(depths(), before);
}

OV_DB_PROVIDERS(DbCommandTest);

}  // namespace
