/*
 * Translates statements in the Access and SQL Server manner into the SQL of SQLite and of
 * PostgreSQL and compares the text written for them. The translator gets a provider and, where the
 * meaning of a value depends on its column, a catalogue function to ask about column kinds. Most
 * statements become new text; table changes that SQLite cannot make in place come back as a
 * description of the change. The remaining cases cover the column titles for the server and the
 * statements that must be refused.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "core/db/sql_translator.h"

namespace {

// A catalogue of two tables for the translations that depend on it:
// Location with the Boolean columns Enabled and NeedXYZCalc, Point with Depth.
TSqlColumnKind Test_Catalogue(const std::string& table, const std::string& column) {
  // Names are kept in lower case because the lookup below lowers the column name first; an entry
  // with a capital would never be found. The sets are static, so they are built on the first call
  // only.
  static const std::set<std::string> location_booleans = {"enabled", "needxyzcalc", "showinlegend"};
  static const std::set<std::string> location = {"bhid", "name", "value", "orientation"};
  static const std::set<std::string> point = {"bhid", "depth", "pointid"};
  const std::string name = Sql_Lower(column);
  // A table other than Point is answered as if it were Location. Absent matters as much as the
  // kind: Depth is absent from Location and present in Point, which is how an UPDATE over both can
  // tell that Point is the table to change.
  if (Sql_Same_Name(table, "point")) return point.count(name) ? TSqlColumnKind::Other : TSqlColumnKind::Absent;
  // Asked before the plain columns, and only these answers let -1, 0 and 1 be rewritten as truth
  // values.
  if (location_booleans.count(name)) return TSqlColumnKind::Boolean;
  return location.count(name) ? TSqlColumnKind::Other : TSqlColumnKind::Absent;
}

// One statement with the exact text expected for each of the two providers.
struct TCase {
  const char* input;
  const char* sqlite;
  const char* server;
};

// Parameters are numbered by first appearance, so :BhId and :BHID share marker 1 and :name gets 2.
// Dates are read month first: #03/02/2015# becomes 2015-03-02. Next to a Boolean column -1 becomes
// 1 or TRUE, while [Value] = -1 stays a number. For the server, bracketed names are written in
// lower case and quoted; names without brackets keep their spelling, because PostgreSQL folds
// those itself and so reaches the same column. In an UPDATE over joins the other tables move to
// FROM and the join conditions into WHERE, in parentheses so that an OR inside one cannot spill
// over.
const TCase kCases[] = {
    // identifiers, parameters (one marker per name, names ignore case)
    {"SELECT [Name] FROM [Location] WHERE [BhId] = :BhId and Name = :name or :BHID = 1",
     R"(SELECT "Name" FROM "Location" WHERE "BhId" = ?1 and Name = ?2 or ?1 = 1)",
     R"(SELECT "name" FROM "location" WHERE "bhid" = $1 and Name = $2 or $1 = 1)"},
    // date literals, with "." as the time separator the Access adjustment writes
    {"SELECT * FROM [Aquifer] WHERE [SampleDate] BETWEEN #03/02/2015# AND #03/02/2015 10.30.00#",
     R"(SELECT * FROM "Aquifer" WHERE "SampleDate" BETWEEN '2015-03-02 00:00:00' AND '2015-03-02 10:30:00')",
     R"(SELECT * FROM "aquifer" WHERE "sampledate" BETWEEN TIMESTAMP '2015-03-02 00:00:00' AND TIMESTAMP '2015-03-02 10:30:00')"},
    {"SELECT * FROM [t] WHERE [d] < #2015-12-31 23:59#", R"(SELECT * FROM "t" WHERE "d" < '2015-12-31 23:59:00')",
     R"(SELECT * FROM "t" WHERE "d" < TIMESTAMP '2015-12-31 23:59:00')"},
    // TOP in the statement and in a sub-query
    {"SELECT TOP 1 * FROM [Interval] ORDER BY [Depth1]", R"(SELECT * FROM "Interval" ORDER BY "Depth1" LIMIT 1)",
     R"(SELECT * FROM "interval" ORDER BY "depth1" LIMIT 1)"},
    {"SELECT [a], (SELECT TOP 1 [c] FROM [t] WHERE [t].[k] = [u].[k]) AS [First C] FROM [u]",
     R"(SELECT "a", (SELECT "c" FROM "t" WHERE "t"."k" = "u"."k" LIMIT 1) AS "First C" FROM "u")",
     R"(SELECT "a", (SELECT "c" FROM "t" WHERE "t"."k" = "u"."k" LIMIT 1) AS "first c" FROM "u")"},
    // Booleans: words, and -1/0/1 against Boolean columns only
    {"SELECT * FROM [Location] WHERE ShowInLegend = True AND [Enabled] = -1 AND [Value] = -1 AND [NeedXYZCalc] <> 0",
     R"(SELECT * FROM "Location" WHERE ShowInLegend = 1 AND "Enabled" = 1 AND "Value" = -1 AND "NeedXYZCalc" <> 0)",
     R"(SELECT * FROM "location" WHERE ShowInLegend = TRUE AND "enabled" = TRUE AND "value" = -1 AND "needxyzcalc" <> FALSE)"},
    {"Update Location Set NeedXYZCalc = -1 WHERE Orientation = 3",
     "Update Location Set NeedXYZCalc = 1 WHERE Orientation = 3",
     "Update Location Set NeedXYZCalc = TRUE WHERE Orientation = 3"},
    {"INSERT INTO [Location] ([Name], [Enabled], [Orientation]) VALUES ('a', -1, 1)",
     R"(INSERT INTO "Location" ("Name", "Enabled", "Orientation") VALUES ('a', 1, 1))",
     R"(INSERT INTO "location" ("name", "enabled", "orientation") VALUES ('a', TRUE, 1))"},
    // ^ (the server has the operator), IsNull, IIF (SQLite has iif), ROUND
    {"SELECT [x]^2 + ([a]+1)^0.5, f([y])^-1 FROM [t]",
     R"(SELECT power("x",2) + power(("a"+1),0.5), power(f("y"),-1) FROM "t")",
     R"(SELECT "x"^2 + ("a"+1)^0.5, f("y")^-1 FROM "t")"},
    {"SELECT * FROM [Stratigraphy] WHERE Not IsNull([Comment])",
     R"(SELECT * FROM "Stratigraphy" WHERE Not (("Comment") IS NULL))",
     R"(SELECT * FROM "stratigraphy" WHERE Not (("comment") IS NULL))"},
    {"SELECT IIF([a] > 0, 'p', IIF([a] < 0, 'n', 'z')) AS [Sign] FROM [t]",
     R"(SELECT IIF("a" > 0, 'p', IIF("a" < 0, 'n', 'z')) AS "Sign" FROM "t")",
     R"(SELECT CASE WHEN "a" > 0 THEN 'p' ELSE CASE WHEN "a" < 0 THEN 'n' ELSE 'z' END END AS "sign" FROM "t")"},
    {"SELECT ROUND([Depth] * 3.28, 2) FROM [Point]", R"(SELECT ROUND("Depth" * 3.28, 2) FROM "Point")",
     R"(SELECT round(CAST("depth" * 3.28 AS numeric), 2) FROM "point")"},
    // & joins texts and treats Null as empty; an alias without AS ends the operand
    {"SELECT [First] & ' ' & [Last] AS [Full Name], [Name] Short FROM [People] WHERE [a] & 'x' = 'bx'",
     R"(SELECT (COALESCE("First", '') || COALESCE(' ', '') || COALESCE("Last", '')) AS "Full Name", "Name" Short FROM "People" WHERE (COALESCE("a", '') || COALESCE('x', '')) = 'bx')",
     R"(SELECT concat("first", ' ', "last") AS "full name", "name" Short FROM "people" WHERE concat("a", 'x') = 'bx')"},
    // LIKE ignores case on the server through ILIKE
    {"SELECT [Name] FROM [Location] WHERE [Name] LIKE 'a%' AND [Name] NOT LIKE '%b'",
     R"(SELECT "Name" FROM "Location" WHERE "Name" LIKE 'a%' AND "Name" NOT LIKE '%b')",
     R"(SELECT "name" FROM "location" WHERE "name" COLLATE "default" ILIKE 'a%' AND "name" COLLATE "default" NOT ILIKE '%b')"},
    // "text" and N'text' are text literals
    {R"(SELECT * FROM [Location] WHERE [Name] = "it's" AND [Kind] = N'x')",
     R"(SELECT * FROM "Location" WHERE "Name" = 'it''s' AND "Kind" = 'x')",
     R"(SELECT * FROM "location" WHERE "name" = 'it''s' AND "kind" = 'x')"},
    // UPDATE over joins: the table updated holds the column set
    {"UPDATE [Location] INNER JOIN [Point] ON Location.BhId = Point.BhId  SET [Depth] = 2 WHERE [Location].[Enabled] = "
     "-1",
     R"(UPDATE "Point" SET "Depth" = 2 FROM "Location" WHERE (Location.BhId = Point.BhId) AND ("Location"."Enabled" = 1))",
     R"(UPDATE "point" SET "depth" = 2 FROM "location" WHERE (Location.BhId = Point.BhId) AND ("location"."enabled" = TRUE))"},
    {"UPDATE ( [Location] L INNER JOIN [Lithology] Lt ON L.BhId=Lt.BhId  ) INNER JOIN [Stratigraphy] S ON "
     "L.BhId=S.BhId "
     "SET L.[Enabled] = -1 WHERE Lt.LithTypeId = 3",
     R"(UPDATE "Location" AS L SET "Enabled" = 1 FROM "Lithology" AS Lt, "Stratigraphy" AS S WHERE (L.BhId=Lt.BhId) AND (L.BhId=S.BhId) AND (Lt.LithTypeId = 3))",
     R"(UPDATE "location" AS L SET "enabled" = TRUE FROM "lithology" AS Lt, "stratigraphy" AS S WHERE (L.BhId=Lt.BhId) AND (L.BhId=S.BhId) AND (Lt.LithTypeId = 3))"},
    // the other server form names the target again in FROM: not a self-join
    {"UPDATE [Point] SET [Depth] = 1 FROM Point INNER JOIN [Location] ON Point.BhId = Location.BhId WHERE [Name] = 'a'",
     R"(UPDATE "Point" SET "Depth" = 1 FROM "Location" WHERE (Point.BhId = Location.BhId) AND ("Name" = 'a'))",
     R"(UPDATE "point" SET "depth" = 1 FROM "location" WHERE (Point.BhId = Location.BhId) AND ("name" = 'a'))"},
    // Jet DDL
    {"CREATE TABLE [T] ([Id] COUNTER, [Name] TEXT(50) NOT NULL, [Memo] MEMO, [Flag] YESNO DEFAULT -1, [When] DATETIME, "
     "[Pic] OLEOBJECT, [X] DOUBLE, [N] LONG DEFAULT 0, CONSTRAINT [PrimaryKey] PRIMARY KEY ([Id]))",
     "CREATE TABLE \"T\" (\n  \"Id\" INTEGER PRIMARY KEY AUTOINCREMENT,\n  \"Name\" VARCHAR(50) COLLATE NOCASE NOT "
     "NULL,\n"
     "  \"Memo\" TEXT COLLATE NOCASE,\n  \"Flag\" BOOLEAN DEFAULT 1,\n  \"When\" DATETIME,\n  \"Pic\" BLOB,\n  \"X\" "
     "REAL,\n"
     "  \"N\" INTEGER DEFAULT 0\n)",
     "CREATE TABLE \"t\" (\n  \"id\" integer GENERATED BY DEFAULT AS IDENTITY,\n"
     "  \"name\" varchar(50) COLLATE ov_nocase NOT NULL,\n  \"memo\" text COLLATE ov_nocase,\n  \"flag\" boolean "
     "DEFAULT TRUE,\n"
     "  \"when\" timestamp,\n  \"pic\" bytea,\n  \"x\" double precision,\n  \"n\" integer DEFAULT 0,\n  PRIMARY KEY "
     "(\"id\")\n)"},
    // the server DDL script's spelling
    {"CREATE TABLE [WellPick] ( [WellPickId] INT IDENTITY NOT NULL, [Shown] BIT NOT NULL DEFAULT (1), [Note] NTEXT "
     "NULL, "
     "CONSTRAINT [WellPick_PK] PRIMARY KEY ( [WellPickId] ))",
     "CREATE TABLE \"WellPick\" (\n  \"WellPickId\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\n"
     "  \"Shown\" BOOLEAN NOT NULL DEFAULT 1,\n  \"Note\" TEXT COLLATE NOCASE NULL\n)",
     "CREATE TABLE \"wellpick\" (\n  \"wellpickid\" integer GENERATED BY DEFAULT AS IDENTITY NOT NULL,\n"
     "  \"shown\" boolean NOT NULL DEFAULT TRUE,\n  \"note\" text COLLATE ov_nocase NULL,\n  PRIMARY KEY ( "
     "\"wellpickid\" )\n)"},
    // index names are kept per table by Access, per database by the providers
    {"CREATE UNIQUE INDEX [BhId] ON [Point] ([BhId]  ASC,[Depth]  DESC)",
     R"(CREATE UNIQUE INDEX "Point_BhId" ON "Point" ("BhId"  ASC,"Depth"  DESC))",
     R"(CREATE UNIQUE INDEX "point_bhid" ON "point" ("bhid"  ASC,"depth"  DESC))"},
    {"DROP INDEX [Name] ON [Location]", R"(DROP INDEX "Location_Name")", R"(DROP INDEX "location_name")"},
    {"ALTER TABLE [Point] ADD [Note] TEXT(20)", R"(ALTER TABLE "Point" ADD COLUMN "Note" VARCHAR(20) COLLATE NOCASE)",
     R"(ALTER TABLE "point" ADD COLUMN "note" varchar(20) COLLATE ov_nocase)"},
    // columns are altered in place on the server (SQLite rebuilds: see below)
    {"ALTER TABLE [Location] ALTER COLUMN [Orientation] INT NOT NULL", "",
     R"(ALTER TABLE "location" ALTER COLUMN "orientation" TYPE integer USING "orientation"::integer, ALTER COLUMN "orientation" SET NOT NULL)"},
    {"ALTER TABLE [Point] ADD CONSTRAINT [fk_LocationPoint] FOREIGN KEY ([BhId]) REFERENCES [Location] ([BhId])", "",
     R"(ALTER TABLE "point" ADD FOREIGN KEY ("bhid") REFERENCES "location" ("bhid"))"},
};

// The fixture keeps no state; it only ties the rows of the table above to the test below.
class SqlTranslatorTest : public ::testing::TestWithParam<TCase> {};

TEST_P(SqlTranslatorTest, writes_each_provider_its_own_sql) {
  const TCase& c = GetParam();
  // The comparison is exact down to blanks and line breaks, so spacing taken over from the input
  // counts too, as in the index case with two blanks before ASC. The input is printed on failure
  // because a row carries no name of its own.
  EXPECT_EQ(TSqlTranslator(TDbProvider::SQLite, Test_Catalogue).Translate(c.input).Text, c.sqlite) << c.input;
  EXPECT_EQ(TSqlTranslator(TDbProvider::PostgreSQL, Test_Catalogue).Translate(c.input).Text, c.server) << c.input;
}

// Turns each row of kCases into a test of its own, so one wrong translation does not hide the
// others.
INSTANTIATE_TEST_SUITE_P(Dialect, SqlTranslatorTest, ::testing::ValuesIn(kCases));

TEST(sql_translator, embedded_database_rebuilds_for_alter_column_and_add_constraint) {
  // No catalogue is passed: nothing in these statements depends on the kind of a column. One
  // translator serves several statements, and each call returns its own result.
  const TSqlTranslator translator(TDbProvider::SQLite);
  TSqlTranslation widen = translator.Translate("ALTER TABLE [Location] ALTER COLUMN [Name] TEXT( 100 )");
  // SQLite has no statement to change a column's type, so the result names the table, the column
  // and the new definition from which the table can be rebuilt.
  EXPECT_EQ(widen.TableChange, TSqlTableChange::AlterColumn);
  EXPECT_EQ(widen.ChangeTable, "Location");
  EXPECT_EQ(widen.ChangeColumn, "Name");
  // The definition is already in SQLite's spelling: TEXT( 100 ) becomes VARCHAR(100) with the
  // collation that ignores case, ready to stand in a CREATE TABLE.
  EXPECT_EQ(widen.ChangeDefinition, R"("Name" VARCHAR(100) COLLATE NOCASE)");
  // The statement gives a type and nothing else, so the constraints the column already has are to
  // be carried over.
  EXPECT_TRUE(widen.ChangeKeepsConstraints);
  // Here NOT NULL is spelled out, so the statement sets the column's constraints itself and the
  // old ones are not kept.
  EXPECT_FALSE(translator.Translate("ALTER TABLE [t] ALTER COLUMN [c] LONG NOT NULL").ChangeKeepsConstraints);

  TSqlTranslation key = translator.Translate(
      "ALTER TABLE [Point] ADD CONSTRAINT [fk_LP] FOREIGN KEY ([BhId]) REFERENCES [Location] ([BhId])");
  // A foreign key needs a rebuild as well, since SQLite accepts one only in the table's
  // definition.
  EXPECT_EQ(key.TableChange, TSqlTableChange::AddConstraint);
  // The constraint keeps its name here, unlike in the server text of the table above, where ADD
  // FOREIGN KEY is written without one.
  EXPECT_EQ(key.ChangeDefinition, R"(CONSTRAINT "fk_LP" FOREIGN KEY ("BhId") REFERENCES "Location" ("BhId"))");
}

TEST(sql_translator, server_titles_restore_the_select_list_spelling) {
  // The server returns names in lower case, so the translation keeps the spelling of the select
  // list to title the columns with.
  const TSqlTranslation t = TSqlTranslator(TDbProvider::PostgreSQL)
                                .Translate("SELECT s.StratTypeId, [Name] AS [Depth at Top], Count(*) n, * FROM [s]");
  // Pairs of the server's name and the written one. The qualifier is left out: s.StratTypeId is
  // found as strattypeid. The alias n is in lower case already and * spells no column, so neither
  // adds a pair.
  const std::vector<std::pair<std::string, std::string>> expected = {{"strattypeid", "StratTypeId"},
                                                                     {"depth at top", "Depth at Top"}};
  EXPECT_EQ(t.Titles, expected);
  EXPECT_TRUE(t.ReturnsRows);
}

TEST(sql_translator, refuses_what_it_cannot_translate) {
  // In order: month 13 and day 45 do not exist; a share of the rows cannot be written as a LIMIT
  // with a fixed number; moving an outer join's condition into WHERE would lose the rows without a
  // match; and SQLite numbers rows automatically only in the primary key, which here is Name and
  // not Id.
  for (const char* sql : {"SELECT * FROM [t] WHERE [d] = #13/45/2015#", "SELECT TOP 5 PERCENT * FROM [t]",
                          "UPDATE [a] LEFT JOIN [b] ON a.k = b.k SET [x] = 1",
                          "CREATE TABLE [t] ([Id] COUNTER, [Name] TEXT(10), PRIMARY KEY ([Name]))"}) {
    // Refusing is the point: a statement passed on half translated could run and change the wrong
    // rows.
    EXPECT_THROW(TSqlTranslator(TDbProvider::SQLite).Translate(sql), EDbError) << sql;
  }
  // Tried for the server, where IIF is rewritten as CASE WHEN, THEN and ELSE: with two arguments
  // there is nothing to put after ELSE.
  EXPECT_THROW(TSqlTranslator(TDbProvider::PostgreSQL).Translate("SELECT IIF([a], 1) FROM [t]"), EDbError);
}

}  // namespace
