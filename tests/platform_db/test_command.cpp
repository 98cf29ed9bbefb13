#include <gtest/gtest.h>

#include "platform/db/db_command.h"
#include "platform/db/db_error.h"
#include "platform_db/db_fixture.h"
#include "platform_db/project_schema.h"

namespace {

class DbCommandTest : public ov_test::DbProviderTest {
 protected:
  void SetUp() override {
    DbProviderTest::SetUp();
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
  EXPECT_THROW(create.Execute(), EDbError);
  TDbCommand two(db, "DELETE FROM [Point]; DELETE FROM [Location]");
  EXPECT_THROW(two.Execute(), EDbError);
}

OV_DB_PROVIDERS(DbCommandTest);

}  // namespace
