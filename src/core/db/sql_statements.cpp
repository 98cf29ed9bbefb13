/*
 * Cuts a script into statements and tells what a statement does to its transaction. Both work on
 * the tokens of Tokenize_Sql, so semicolons and keywords inside literals, bracketed names or
 * comments do not count. The splitter collects tokens until a semicolon ends the statement, and
 * looks at the collected leading words to know whether it is inside a trigger.
 */
#include "core/db/sql_statements.h"

#include "core/db/sql_tokens.h"

namespace {

std::string Trimmed_Statement(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The first significant words of a statement, lower-cased, at most `count`.
std::vector<std::string> Leading_Words(const std::vector<TSqlToken>& tokens, size_t count) {
  std::vector<std::string> words;
  for (const TSqlToken& token : tokens) {
    if (token.Kind == TSqlTokenKind::Space) continue;
    // A name in brackets or a symbol ends the list as well, so CREATE TRIGGER [t] gives two words.
    if (token.Kind != TSqlTokenKind::Word || words.size() == count) break;
    words.push_back(Sql_Lower(token.Text));
  }
  return words;
}

bool Is_Trigger_Start(const std::vector<std::string>& words) {
  // CREATE [TEMP | TEMPORARY] TRIGGER
  if (words.empty() || words[0] != "create") return false;
  // Allows one word between CREATE and TRIGGER, which is why the caller asks for three leading
  // words.
  for (size_t i = 1; i < words.size() && i <= 2; ++i) {
    if (words[i] == "trigger") return true;
    if (words[i] != "temp" && words[i] != "temporary") return false;
  }
  return false;
}

}  // namespace

std::vector<std::string> Split_Sql_Statements(std::string_view sql) {
  const std::vector<TSqlToken> tokens = Tokenize_Sql(sql);
  std::vector<std::string> statements;
  std::vector<TSqlToken> current;
  // BEGIN and CASE open a part that END closes; a trigger's body holds
  // semicolons of its own until its END.
  int open_parts = 0;
  auto finish = [&] {
    std::string text;
    bool says_something = false;  // more than blanks and comments
    for (const TSqlToken& token : current) {
      text += token.Text;
      says_something = says_something || token.Kind != TSqlTokenKind::Space;
    }
    if (says_something) statements.push_back(Trimmed_Statement(text));
    current.clear();
    // Starts the next statement from zero, so the BEGIN of a plain BEGIN; is not carried into it.
    open_parts = 0;
  };
  for (const TSqlToken& token : tokens) {
    // An open part alone does not hold back the split: BEGIN; is a statement of its own. Only in a
    // trigger is the semicolon kept as text.
    if (token.Kind == TSqlTokenKind::Symbol && token.Text == ";" &&
        (open_parts <= 0 || !Is_Trigger_Start(Leading_Words(current, 3)))) {
      finish();
      continue;
    }
    // CASE has to count too, or its END inside a trigger body would bring the count to 0 and the
    // next semicolon would cut the body.
    if (Sql_Is_Word(token, "begin") || Sql_Is_Word(token, "case")) ++open_parts;
    if (Sql_Is_Word(token, "end")) --open_parts;
    current.push_back(token);
  }
  // The last statement may lack a semicolon.
  finish();
  return statements;
}

TSqlTransactionControl Sql_Transaction_Control(std::string_view statement) {
  const std::vector<std::string> words = Leading_Words(Tokenize_Sql(statement), 3);
  if (words.empty()) return TSqlTransactionControl::None;
  const std::string& first = words[0];
  if (first == "begin" || (first == "start" && words.size() > 1 && words[1] == "transaction"))
    return TSqlTransactionControl::Begin;
  if (first == "commit" || first == "end") return TSqlTransactionControl::Commit;
  if (first == "rollback") {
    // ROLLBACK [TRANSACTION | WORK] TO [SAVEPOINT] name undoes part of the
    // transaction and keeps it going.
    size_t next = 1;
    // Steps over the optional word so that TO is looked for in the right place: in ROLLBACK WORK
    // TO s it is words[2].
    if (next < words.size() && (words[next] == "transaction" || words[next] == "work")) ++next;
    if (next < words.size() && words[next] == "to") return TSqlTransactionControl::None;
    return TSqlTransactionControl::Rollback;
  }
  return TSqlTransactionControl::None;
}
