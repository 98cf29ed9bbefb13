/*
 * Checks two functions that work on SQL text alone, with no database. One cuts a script into
 * statements at the semicolons that really end them; the other tells whether a statement begins,
 * commits or rolls back a transaction. Both are driven by tables of cases, so a new spelling needs
 * only a new row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/sql_statements.h"

namespace {

using Statements = std::vector<std::string>;

TEST(sql_statements, a_text_splits_at_the_semicolons_between_statements) {
  struct TCase {
    const char* name;
    std::string text;
    Statements statements;
  };
  // Returned statements lose their closing semicolon and outer blanks but keep their comments,
  // unless nothing else is left. In the trigger case the END after CASE closes only the CASE; the
  // body lasts until the END that pairs with BEGIN. A dollar quote ends only at its own tag, so $$
  // inside $body$ is ordinary text, while $1 opens nothing.
  const std::vector<TCase> cases = {
      {"one statement without a semicolon", "SELECT 1", {"SELECT 1"}},
      {"blank and empty statements dropped", " ;\r\nSELECT 1;;\r\n ; SELECT 2 ;\r\n", {"SELECT 1", "SELECT 2"}},
      {"semicolons inside literals and names", "INSERT INTO [a;b] VALUES ('x;y', \"z;w\");SELECT 3",
       {"INSERT INTO [a;b] VALUES ('x;y', \"z;w\")", "SELECT 3"}},
      {"a doubled quote stays inside its literal", "SELECT 'it''s; one'; SELECT 4", {"SELECT 'it''s; one'", "SELECT 4"}},
      {"semicolons in comments", "SELECT 1 -- first; still a comment\nFROM t; /* ; */ SELECT 2",
       {"SELECT 1 -- first; still a comment\nFROM t", "/* ; */ SELECT 2"}},
      {"a trigger body holds its statements",
       "CREATE TEMP TRIGGER t AFTER INSERT ON a BEGIN UPDATE a SET n = CASE WHEN 1 THEN 2 END; DELETE FROM b; END;"
       "SELECT 5",
       {"CREATE TEMP TRIGGER t AFTER INSERT ON a BEGIN UPDATE a SET n = CASE WHEN 1 THEN 2 END; DELETE FROM b; END",
        "SELECT 5"}},
      {"a trigger without a body ends at its semicolon",
       "CREATE TRIGGER t AFTER INSERT ON a FOR EACH ROW EXECUTE FUNCTION f(); SELECT 6",
       {"CREATE TRIGGER t AFTER INSERT ON a FOR EACH ROW EXECUTE FUNCTION f()", "SELECT 6"}},
      {"nothing but a comment", " \r\n-- only a comment;\r\n/* and another */", {}},
      {"a dollar-quoted function body stays whole",
       "CREATE FUNCTION f() RETURNS trigger AS $$ BEGIN NEW.n := 1; -- it's set\r\nRETURN NEW; END; $$ "
       "LANGUAGE plpgsql; SELECT 7",
       {"CREATE FUNCTION f() RETURNS trigger AS $$ BEGIN NEW.n := 1; -- it's set\r\nRETURN NEW; END; $$ "
        "LANGUAGE plpgsql",
        "SELECT 7"}},
      {"a tagged body may hold $$", "DO $body$ BEGIN PERFORM '$$;'; END $body$; SELECT 8",
       {"DO $body$ BEGIN PERFORM '$$;'; END $body$", "SELECT 8"}},
      {"a positional parameter or a lone dollar is no quote", "SELECT $1; SELECT $x; SELECT 9",
       {"SELECT $1", "SELECT $x", "SELECT 9"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Split_Sql_Statements(c.text), c.statements);
  }
}

TEST(sql_statements, transaction_statements_are_recognised_in_every_spelling) {
  using T = TSqlTransactionControl;
  // The leading words decide. END TRANSACTION is a commit, but a rollback to a savepoint leaves
  // the transaction open and so counts as None, with or without WORK. START_DATE shows that whole
  // words are compared, and the last two rows that names and comments do not count.
  const std::vector<std::pair<const char*, T>> cases = {
      {"BEGIN", T::Begin},
      {"begin transaction", T::Begin},
      {"Begin Work", T::Begin},
      {"START TRANSACTION ISOLATION LEVEL SERIALIZABLE", T::Begin},
      {"COMMIT", T::Commit},
      {"commit work", T::Commit},
      {"END TRANSACTION", T::Commit},
      {"ROLLBACK", T::Rollback},
      {"rollback transaction", T::Rollback},
      {"ROLLBACK TO SAVEPOINT s1", T::None},
      {"ROLLBACK WORK TO s1", T::None},
      {"SAVEPOINT s1", T::None},
      {"START_DATE", T::None},
      {"INSERT INTO [Begin] VALUES (1)", T::None},
      {"-- BEGIN\nSELECT 1", T::None},
  };
  for (const auto& [statement, control] : cases) {
    SCOPED_TRACE(statement);
    EXPECT_EQ(Sql_Transaction_Control(statement), control);
  }
}

}  // namespace
