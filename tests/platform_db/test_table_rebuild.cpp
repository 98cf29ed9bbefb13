/*
 * Rebuilds tables of a small SQLite project and checks what must survive: rows, numbering,
 * indexes, views, foreign keys and, after a failure, the old table itself. The fixture gives a
 * test its own database file with the tables Location and Point, where points refer to boreholes.
 * Changes go either through TTableRebuild, which collects column changes until Run, or through
 * ALTER TABLE statements passed to Execute.
 */
#include <gtest/gtest.h>

#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "core/db/table_rebuild.h"
#include "platform_db/project_schema.h"
#include "support/test_environment.h"

namespace {

class TableRebuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string file = (m_folder / "p.sqlite").string();
    TDbConnection::Create_Database(file);
    db.Open(file);
    ov_test::Create_Project_Tables(db);
    ov_test::Add_Boreholes(db);
  }
  // Reads the first field of the first row, so the SQL has to yield a row, as Count(*) does on an
  // empty table too.
  std::int64_t Integer(const std::string& sql) {
    TDbQuery query(db);
    query.SetSQL(sql);
    query.Open();
    return query.Fields(0).AsInteger();
  }
  ov_test::TempFolder m_folder;
  // Declared after m_folder and so destroyed before it: the connection is gone before the folder
  // object that holds its file.
  TDbConnection db;
};

TEST_F(TableRebuildTest, new_shape_keeps_rows_numbering_indexes_and_keys) {
  // The fixture has two boreholes, so this finds no C to delete. The next C takes number 3 and is
  // deleted again; D must later get 4, while numbering from the highest remaining row would give 3
  // again.
  db.Execute("DELETE FROM [Location] WHERE [Name] = 'C'");
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('C')");
  db.Execute("DELETE FROM [Location] WHERE [Name] = 'C'");  // the highest number used is 3
  db.Execute("CREATE VIEW [Enabled Holes] AS SELECT [Name] FROM [Location] WHERE [Enabled] = True");
  TTableRebuild rebuild(db, "location");
  rebuild.Drop_Column("Notes");
  rebuild.Add_Column(R"("Elevation" REAL DEFAULT 0)");
  rebuild.Replace_Column("Easting", R"("Easting" REAL NOT NULL)", false);
  EXPECT_NE(rebuild.New_Definition().find(R"("Elevation" REAL DEFAULT 0)"), std::string::npos);
  EXPECT_EQ(rebuild.Run(), 2);

  std::vector<std::string> names;
  for (const TDbColumnInfo& column : db.Columns("Location")) names.push_back(column.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"BhId", "Name", "Enabled", "NeedXYZCalc", "Easting", "Orientation",
                                             "Drilled", "Log", "Elevation"}));
  EXPECT_FALSE(db.Columns("Location")[4].Nullable);
  EXPECT_EQ(Integer("SELECT Count(*) FROM [Location] WHERE [Elevation] = 0"), 2);
  EXPECT_EQ(Integer("SELECT Count(*) FROM [Enabled Holes]"), 1);
  EXPECT_EQ(db.Indexes("Location").size(), 2u);
  db.Execute("INSERT INTO [Location] ([Name], [Easting]) VALUES ('D', 1)");
  EXPECT_EQ(Integer("SELECT [BhId] FROM [Location] WHERE [Name] = 'D'"), 4);
  EXPECT_THROW(db.Execute("DELETE FROM [Location] WHERE [Name] = 'A'"), EDbError);  // its points still refer to it
  EXPECT_EQ(Integer("PRAGMA foreign_keys"), 1);
}

TEST_F(TableRebuildTest, a_failed_rebuild_leaves_the_table_as_it_was) {
  TTableRebuild rebuild(db, "Location");
  // Copying the rows breaks the NOT NULL rule midway. Afterwards no transaction may be open, no
  // helper table may remain among the table names, and foreign key checks must be on again.
  rebuild.Replace_Column("Notes", R"("Notes" TEXT NOT NULL)", false);  // the rows hold no notes
  EXPECT_THROW(rebuild.Run(), EDbError);
  EXPECT_FALSE(db.InTransaction());
  EXPECT_TRUE(db.Columns("Location")[8].Nullable);
  EXPECT_EQ(Integer("SELECT Count(*) FROM [Location]"), 2);
  EXPECT_EQ(db.TableNames(), (std::vector<std::string>{"Location", "Point"}));
  EXPECT_EQ(Integer("PRAGMA foreign_keys"), 1);
  EXPECT_THROW(TTableRebuild(db, "Nothing"), EDbError);
}

TEST_F(TableRebuildTest, inside_a_transaction_a_table_others_refer_to_is_refused) {
  db.BeginTrans();
  EXPECT_THROW(db.Execute("ALTER TABLE [Location] ALTER COLUMN [Name] TEXT(100)"), EDbError);
  // A table nothing refers to is rebuilt within the transaction, and rolls back with it.
  db.Execute("ALTER TABLE [Point] ALTER COLUMN [Value] TEXT(10)");
  EXPECT_EQ(db.Columns("Point")[4].FieldType, TDbFieldType::ftString);
  db.RollbackTrans();
  EXPECT_EQ(db.Columns("Point")[4].FieldType, TDbFieldType::ftFloat);
  EXPECT_EQ(Integer("SELECT Count(*) FROM [Point]"), 3);
}

}  // namespace
