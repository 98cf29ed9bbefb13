/*
 * Turns SQL text into tokens and offers the helpers that read names and literals out of them or
 * compare words. The tokenizer goes through the text once, and the order of its branches decides
 * how a character is read. Comments become Space tokens, so code that skips blanks skips them as
 * well. Apart from the N dropped before a wide-text literal, the joined token texts give the input
 * back, which lets callers rebuild statements from them.
 */
#include "core/db/sql_tokens.h"

#include <cctype>

namespace {

// Bytes from 0x80 up count as letters, which keeps a multi-byte UTF-8 name in one word. The
// parameter is unsigned because isalpha is undefined for negative values.
bool Is_Word_Start(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
// A $ may stand inside a word but not begin one, so a$b$ is a word and opens no dollar quote.
bool Is_Word_Char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

size_t Sql_Dollar_Quote_Length(std::string_view sql, size_t at) {
  // $$ or $tag$ with a tag that cannot begin with a digit ($1 is a
  // parameter of the server's own SQL).
  if (at >= sql.size() || sql[at] != '$') return 0;
  // Gives the length of the opening tag with both signs: 2 for $$, 4 for $fn$, and 0 for $1 or a
  // tag that is never closed.
  size_t end = at + 1;
  if (end < sql.size() && Is_Digit(sql[end])) return 0;
  while (end < sql.size() && sql[end] != '$') {
    const unsigned char c = static_cast<unsigned char>(sql[end]);
    if (!(std::isalnum(c) || c == '_' || c >= 0x80)) return 0;
    ++end;
  }
  if (end >= sql.size()) return 0;
  return end + 1 - at;
}

std::vector<TSqlToken> Tokenize_Sql(std::string_view sql) {
  std::vector<TSqlToken> tokens;
  size_t i = 0;
  const size_t n = sql.size();
  auto push = [&](TSqlTokenKind kind, size_t start, size_t end) {
    tokens.push_back({kind, std::string(sql.substr(start, end - start))});
  };
  while (i < n) {
    const size_t start = i;
    const char c = sql[i];
    const unsigned char uc = static_cast<unsigned char>(c);
    if (uc <= ' ') {
      while (i < n && static_cast<unsigned char>(sql[i]) <= ' ') ++i;
      push(TSqlTokenKind::Space, start, i);
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
      push(TSqlTokenKind::Space, start, i);
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const size_t end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? n : end + 2;
      push(TSqlTokenKind::Space, start, i);
    } else if ((c == 'N' || c == 'n') && i + 1 < n && sql[i + 1] == '\'') {
      // N'...' is the server's wide-text literal; both providers keep
      // Unicode in plain literals.
      ++i;
      // The token starts at the quote, which leaves out the N. This branch must precede the one
      // for words, or N would become a word of its own.
      const size_t quote = i++;
      while (i < n) {
        if (sql[i] == '\'') {
          // A doubled quote is part of the literal: 'it''s' stays one token.
          if (i + 1 < n && sql[i + 1] == '\'') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      push(TSqlTokenKind::Text, quote, i);
    } else if (const size_t tag = Sql_Dollar_Quote_Length(sql, i);
               tag > 0 && sql.find(sql.substr(i, tag), i + tag) != std::string_view::npos) {
      // A dollar-quoted text runs to the same tag: a function's body with
      // its own semicolons, quotes and comments stays one literal.
      i = sql.find(sql.substr(i, tag), i + tag) + tag;
      // The token keeps its tags. Without a closing tag the branch is not entered and the $ ends
      // up as a Symbol.
      push(TSqlTokenKind::Text, start, i);
    } else if (Is_Word_Start(uc)) {
      while (i < n && Is_Word_Char(static_cast<unsigned char>(sql[i]))) ++i;
      push(TSqlTokenKind::Word, start, i);
    } else if (Is_Digit(c) || (c == '.' && i + 1 < n && Is_Digit(sql[i + 1]))) {
      while (i < n && Is_Digit(sql[i])) ++i;
      if (i < n && sql[i] == '.') {
        ++i;
        while (i < n && Is_Digit(sql[i])) ++i;
      }
      if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
        // The exponent is taken only when a digit follows: 1e5 is one number, while 1e gives the
        // number 1 and the word e.
        if (j < n && Is_Digit(sql[j])) {
          i = j;
          while (i < n && Is_Digit(sql[i])) ++i;
        }
      }
      push(TSqlTokenKind::Number, start, i);
    } else if (c == '[') {
      // The first ] ends the name, as no doubling is looked for; without one the name takes the
      // rest of the text.
      const size_t end = sql.find(']', i + 1);
      i = end == std::string_view::npos ? n : end + 1;
      push(TSqlTokenKind::BracketName, start, i);
    } else if (c == '\'' || c == '"') {
      ++i;
      while (i < n) {
        if (sql[i] == c) {
          if (i + 1 < n && sql[i + 1] == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      push(c == '\'' ? TSqlTokenKind::Text : TSqlTokenKind::QuotedName, start, i);
    } else if (c == '#' && sql.find('#', i + 1) != std::string_view::npos &&
               sql.substr(i + 1, sql.find('#', i + 1) - i - 1).find_first_of("\r\n'") == std::string_view::npos) {
      // Reached only if the closing # comes before any line break or single quote; otherwise the #
      // is a plain Symbol.
      i = sql.find('#', i + 1) + 1;
      push(TSqlTokenKind::DateLiteral, start, i);
    } else if (c == ':' && i + 1 < n && Is_Word_Start(static_cast<unsigned char>(sql[i + 1])) &&
               (i == 0 || sql[i - 1] != ':')) {
      // The token keeps its colon. In a::int the first colon is followed by another, so both go to
      // the branch below as one :: symbol.
      ++i;
      while (i < n && Is_Word_Char(static_cast<unsigned char>(sql[i]))) ++i;
      push(TSqlTokenKind::Parameter, start, i);
    } else {
      static const char* const pairs[] = {"<>", "<=", ">=", "!=", "||", "::", "=="};
      // An operator from the list must stay in one token, as later code compares whole symbols
      // such as <>.
      size_t length = 1;
      for (const char* pair : pairs)
        if (i + 1 < n && sql[i] == pair[0] && sql[i + 1] == pair[1]) length = 2;
      i += length;
      push(TSqlTokenKind::Symbol, start, i);
    }
  }
  return tokens;
}

std::string Sql_Token_Name(const TSqlToken& token) {
  // An unclosed [ at the end of the text is a token of one character and is returned as it stands.
  if ((token.Kind == TSqlTokenKind::BracketName || token.Kind == TSqlTokenKind::QuotedName) && token.Text.size() >= 2) {
    std::string name = token.Text.substr(1, token.Text.size() - 2);
    if (token.Kind == TSqlTokenKind::QuotedName) {
      // Searching on from p + 1 passes the quote that was kept. From p it would pair up again with
      // the next one, and four quotes would shrink to one instead of two.
      for (size_t p = name.find("\"\""); p != std::string::npos; p = name.find("\"\"", p + 1)) name.erase(p, 1);
    }
    return name;
  }
  return token.Text;
}

std::string Sql_Text_Value(std::string_view quoted) {
  if (quoted.size() < 2) return {};
  std::string value;
  const char quote = quoted.front();
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    value += quoted[i];
    // The bound i + 2 keeps the closing quote from counting as half of a pair: '''' gives a single
    // quote.
    if (quoted[i] == quote && i + 2 < quoted.size() && quoted[i + 1] == quote) ++i;
  }
  return value;
}

// The reverse of Sql_Text_Value for single quotes: it's becomes 'it''s', and an empty value
// becomes a pair of quotes.
std::string Sql_Quote_Text(std::string_view value) {
  std::string quoted = "'";
  for (char c : value) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

// Changes only A to Z, whatever the locale, so UTF-8 bytes and the length stay as they are.
std::string Sql_Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Ignores case by the same A to Z rule as Sql_Lower, but without building copies; É and é remain
// different.
bool Sql_Same_Name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The kind is tested as well, so a name written [end] is not taken for the keyword.
bool Sql_Is_Word(const TSqlToken& token, std::string_view keyword) {
  return token.Kind == TSqlTokenKind::Word && Sql_Same_Name(token.Text, keyword);
}
