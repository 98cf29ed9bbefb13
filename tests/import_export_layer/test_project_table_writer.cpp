// The one writer of the project's table rows: each row holds the fields
// its caller names and no value of an earlier row, an update writes the
// fields given into the keyed row only, and a borehole's copy takes every
// column but the table's counter, the fields given in place of theirs.
// The bulk form holds its rows for a group statement: the table still gets
// every row of all the forms in the order given, and rows held by a form
// that goes unflushed are never written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/db_error.h"
#include "database/project_writers/project_table_writer.h"
#include "platform_db/db_fixture.h"
#include "platform_db/project_schema.h"
#include "support/project_rows.h"

namespace {

class ProjectTableWriter : public ov_test::ProjectTablesTest {
 protected:
  std::vector<std::string> rows(const std::string& sql) const { return ov_test::Project_Rows(ConnectionString(), sql); }
};

TEST_P(ProjectTableWriter, a_row_holds_the_fields_named_for_it_and_no_value_of_an_earlier_row) {
  TProjectTableWriter location(db, "Location");
  location.Set("Name", TDbValue::Text("C")).Set("Easting", TDbValue::Real(1.5)).Set("Enabled", TDbValue::Boolean(false));
  location.Insert();
  // Fewer fields: the easting of C is not D's.
  location.Clear();
  location.Set("Name", TDbValue::Text("D")).Insert();
  // Other fields in another order, named in any case.
  location.Clear();
  location.Set("easting", TDbValue::Real(-2)).Set("NAME", TDbValue::Text("E")).Insert();
  // No Clear: the row's fields stay, a value kept by reference changes.
  TDbValue& name = location.Field("Name");
  name = TDbValue::Text("F");
  location.Insert();
  EXPECT_EQ(rows("SELECT [Name], [Easting], [Enabled] FROM [Location] WHERE [Name] > 'B' ORDER BY [Name]"),
            (std::vector<std::string>{"C|1.5|False", "D||True", "E|-2|True", "F|-2|True"}));
  // A value of a text is bound, never spliced into the statement.
  location.Clear();
  location.Set("Name", TDbValue::Text("G'); DELETE FROM [Location]; --")).Insert();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Location]"), (std::vector<std::string>{"7"}));

  EXPECT_THROW(TProjectTableWriter(db, "Location]; DROP TABLE [Point"), EDbError);
  EXPECT_THROW(location.Field("Name] = 1; --"), EDbError);
  location.Clear();
  EXPECT_THROW(location.Insert(), EDbError);  // a row of no field
}

TEST_P(ProjectTableWriter, an_update_writes_the_fields_given_into_the_keyed_row_only) {
  const std::int64_t a = std::stoll(rows("SELECT [BhId] FROM [Location] WHERE [Name] = 'A'").at(0));
  TProjectTableWriter location(db, "Location");
  location.Set("Easting", TDbValue::Real(7.25));
  EXPECT_EQ(location.Update("BhId", TDbValue::Integer(a)), 1);
  location.Clear();
  EXPECT_EQ(location.Update("BhId", TDbValue::Integer(a)), 0);  // nothing given: nothing written
  EXPECT_EQ(rows("SELECT [Name], [Easting], [Enabled] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"A|7.25|True", "B|200.25|False"}));
  // Many keys in one statement: the rows listed only.
  const std::int64_t b = std::stoll(rows("SELECT [BhId] FROM [Location] WHERE [Name] = 'B'").at(0));
  location.Set("Easting", TDbValue::Real(-1));
  EXPECT_EQ(location.Update("BhId", std::vector<TDbValue>{TDbValue::Integer(b), TDbValue::Integer(b + a + 100)}), 1);
  EXPECT_EQ(location.Update("BhId", std::vector<TDbValue>{}), 0);
  EXPECT_EQ(rows("SELECT [Name], [Easting] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"A|7.25", "B|-1"}));
}

TEST_P(ProjectTableWriter, a_copy_takes_every_column_but_the_counter_with_the_fields_given_in_place_of_theirs) {
  TProjectTableWriter location(db, "Location");
  const std::string a = rows("SELECT [BhId] FROM [Location] WHERE [Name] = 'A'").at(0);
  location.Set("Name", TDbValue::Text("A_1")).Set("NeedXYZCalc", TDbValue::Boolean(true));
  location.Insert_Copy("BhId", TDbValue::Integer(std::stoll(a)));
  EXPECT_EQ(rows("SELECT [Name], [Enabled], [Easting], [NeedXYZCalc], [Orientation] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"A|True|100.5|False|1", "A_1|True|100.5|True|1", "B|False|200.25|False|1"}));
  const std::string copy = rows("SELECT [BhId] FROM [Location] WHERE [Name] = 'A_1'").at(0);
  EXPECT_NE(copy, a);

  // The key itself is written when the row gives it: every row of A's points
  // is copied onto the copy, each with a counter of its own.
  TProjectTableWriter points(db, "Point");
  points.Set("BhId", TDbValue::Integer(std::stoll(copy))).Insert_Copy("BhId", TDbValue::Integer(std::stoll(a)));
  EXPECT_EQ(rows("SELECT l.[Name], p.[Depth] FROM [Point] p INNER JOIN [Location] l ON p.[BhId] = l.[BhId] ORDER BY 1, 2"),
            (std::vector<std::string>{"A|1", "A|2", "A_1|1", "A_1|2", "B|3"}));
  EXPECT_EQ(rows("SELECT COUNT(DISTINCT [PointId]) FROM [Point]"), (std::vector<std::string>{"5"}));

  // A field the table lacks is not dropped from a copy without a word.
  points.Clear();
  points.Set("Colour", TDbValue::Integer(3));
  EXPECT_THROW(points.Insert_Copy("BhId", TDbValue::Integer(std::stoll(a))), EDbError);
}

TEST_P(ProjectTableWriter, bulk_rows_reach_the_table_in_the_order_given_and_held_rows_of_a_dropped_form_never) {
  const std::int64_t a = std::stoll(rows("SELECT [BhId] FROM [Location] WHERE [Name] = 'A'").at(0));
  TProjectTableWriter points(db, "Point");
  auto bulk = points.Bulk({"BhId", "Depth"});
  auto other = points.Bulk({"Depth", "BhId"});
  auto add = [&](TProjectTableWriter::TBulk& form, double depth, bool depth_first) {
    form.Row()[depth_first ? 0 : 1] = TDbValue::Real(depth);
    form.Row()[depth_first ? 1 : 0] = TDbValue::Integer(a);
    form.Add();
  };
  add(*bulk, 10, false);
  add(*bulk, 11, false);
  EXPECT_EQ(bulk->Pending(), bulk->Group_Rows() > 1 ? 2u : 0u);
  points.Set("BhId", TDbValue::Integer(a)).Set("Depth", TDbValue::Real(12)).Insert();  // after 10 and 11
  EXPECT_EQ(bulk->Pending(), 0u);
  add(*bulk, 13, false);
  add(*other, 14, true);  // after 13
  add(*bulk, 15, false);  // after 14
  bulk->Flush();
  other->Flush();
  EXPECT_EQ(rows("SELECT [Depth] FROM [Point] WHERE [Depth] >= 10 ORDER BY [PointId]"),
            (std::vector<std::string>{"10", "11", "12", "13", "14", "15"}));

  // A caller that stops on an error drops its form: what it held stays out,
  // and the writer's next row does not write it either.
  add(*other, 99, true);
  other.reset();
  points.Clear();
  points.Set("BhId", TDbValue::Integer(a)).Set("Depth", TDbValue::Real(16)).Insert();
  EXPECT_EQ(rows("SELECT [Depth] FROM [Point] WHERE [Depth] >= 16 ORDER BY [PointId]"),
            (std::vector<std::string>{"16"}));
  EXPECT_THROW(points.Bulk({"BhId", "Depth]) VALUES (1, 1); --"}), EDbError);
}

OV_DB_PROVIDERS(ProjectTableWriter);

}  // namespace
