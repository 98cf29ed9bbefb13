#pragma once

#include "core/db/db_connection.h"
#include "platform_db/db_fixture.h"

namespace ov_test {

// Two tables of a project database in the program's dialect: boreholes and
// their point values, with a key between them and indexes of both kinds.
inline void Create_Project_Tables(TDbConnection& db) {
  db.BeginTrans();  // one commit to wait for, not one per statement
  db.Execute(
      "CREATE TABLE [Location] ([BhId] COUNTER, [Name] TEXT(80) NOT NULL, [Enabled] YESNO DEFAULT -1, "
      "[NeedXYZCalc] YESNO DEFAULT 0, [Easting] DOUBLE, [Orientation] LONG DEFAULT 1, [Drilled] DATETIME, "
      "[Log] OLEOBJECT, [Notes] MEMO, CONSTRAINT [PrimaryKey] PRIMARY KEY ([BhId]))");
  db.Execute(
      "CREATE TABLE [Point] ([PointId] COUNTER, [BhId] LONG NOT NULL, [PointTypeId] LONG, [Depth] DOUBLE, "
      "[Value] DOUBLE, CONSTRAINT [PrimaryKey] PRIMARY KEY ([PointId]), "
      "CONSTRAINT [fk_LocationPoint] FOREIGN KEY ([BhId]) REFERENCES [Location] ([BhId]))");
  db.Execute("CREATE INDEX [BhId] ON [Point] ([BhId] ASC, [Depth] DESC)");
  db.Execute("CREATE UNIQUE INDEX [Name] ON [Location] ([Name])");
  db.CommitTrans();
}

// Boreholes A (enabled, points at 1 and 2) and B (disabled, a point at 3).
inline void Add_Boreholes(TDbConnection& db) {
  db.BeginTrans();
  db.Execute("INSERT INTO [Location] ([Name], [Enabled], [Easting]) VALUES ('A', True, 100.5)");
  db.Execute("INSERT INTO [Location] ([Name], [Enabled], [Easting]) VALUES ('B', False, 200.25)");
  db.Execute("INSERT INTO [Point] ([BhId], [Depth]) SELECT [BhId], 1 FROM [Location] WHERE [Name] = 'A'");
  db.Execute("INSERT INTO [Point] ([BhId], [Depth]) SELECT [BhId], 2 FROM [Location] WHERE [Name] = 'A'");
  db.Execute("INSERT INTO [Point] ([BhId], [Depth]) SELECT [BhId], 3 FROM [Location] WHERE [Name] = 'B'");
  db.CommitTrans();
}

// A test's database holding the two tables and boreholes A and B.
class ProjectTablesTest : public DbProviderTest {
 protected:
  void SetUp() override {
    DbProviderTest::SetUp();
    if (IsSkipped()) return;
    Create_Project_Tables(db);
    Add_Boreholes(db);
  }
};

}  // namespace ov_test
