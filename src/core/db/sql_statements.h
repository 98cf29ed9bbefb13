#pragma once

#include <string>
#include <string_view>
#include <vector>

// A text of several statements (a script's SQL block) taken apart, so that
// each statement is translated for the provider on its own: the translator
// reads one statement, and a text that begins with BEGIN; would otherwise
// reach the server as it was written.

// The statements of a text, split at the semicolons that stand outside text
// literals, bracketed names and comments; each without its semicolon and
// trimmed; those of only blanks and comments left out. A CREATE TRIGGER
// statement with a body runs to the semicolon after the body's END, as the
// body holds statements of its own.
std::vector<std::string> Split_Sql_Statements(std::string_view sql);

// What a statement does to the transaction it runs in.
enum class TSqlTransactionControl {
  None,      // an ordinary statement (SAVEPOINT, RELEASE and ROLLBACK TO included)
  Begin,     // BEGIN [TRANSACTION | WORK], START TRANSACTION ...
  Commit,    // COMMIT [TRANSACTION | WORK], END [TRANSACTION | WORK]
  Rollback,  // ROLLBACK [TRANSACTION | WORK], without TO
};
TSqlTransactionControl Sql_Transaction_Control(std::string_view statement);
