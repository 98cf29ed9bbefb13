/*
 * Turns one bracket-dialect statement into SQL for SQLite or PostgreSQL by editing a flat token
 * list and then joining it to text. Translate classifies the statement by its first token, runs
 * the rewrite passes over one shared TTokenList in a fixed order, and hands the result to Render,
 * which replaces the dialect's quoting, dates, Booleans and parameters. The list helpers at the
 * top are the navigation layer of the passes: blanks stay in the list and are stepped over, and
 * npos or an index past the end means "no such token". Positions are plain indexes, so a
 * replacement shifts the ones behind it.
 */
#include "core/db/sql_translator.h"

#include <algorithm>
#include <set>

#include "core/date_time.h"
#include "core/db/db_error.h"
#include "core/db/sql_rewrite.h"

namespace sql_rewrite {

TSqlToken Word(std::string text) { return {TSqlTokenKind::Word, std::move(text)}; }
TSqlToken Sym(std::string text) { return {TSqlTokenKind::Symbol, std::move(text)}; }
TSqlToken Blank() { return {TSqlTokenKind::Space, " "}; }

// Passing npos starts the search at token 0. When nothing but blanks follows, the result is the
// list size, which the Is_ tests accept and answer with false, so calls can be chained without a
// check.
size_t TTokenList::Next(size_t i) const {
  size_t j = i == npos ? 0 : i + 1;
  while (j < t.size() && t[j].Kind == TSqlTokenKind::Space) ++j;
  return j;
}

// Also takes the list size as its argument, to find the last token that is not blank. Unlike Next,
// it reports failure as npos.
size_t TTokenList::Prev(size_t i) const {
  if (i == npos || i == 0) return npos;
  size_t j = i - 1;
  while (true) {
    if (t[j].Kind != TSqlTokenKind::Space) return j;
    if (j == 0) return npos;
    --j;
  }
}

// Expects `open` to be at a "(". In "( a ( b ) )" the depth goes 1, 2, 1, 0, so the last
// parenthesis is returned. Parentheses inside text literals do not count, since those are Text
// tokens and not symbols.
size_t TTokenList::Match(size_t open) const {
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (Is_Sym(i, "(")) ++depth;
    if (Is_Sym(i, ")") && --depth == 0) return i;
  }
  return npos;
}

size_t TTokenList::Match_Back(size_t close) const {
  int depth = 0;
  // The decrement sits in the condition, so the scan starts at `close` itself, still visits token
  // 0, and ends without the unsigned index wrapping round inside the body.
  for (size_t i = close + 1; i-- > 0;) {
    if (Is_Sym(i, ")")) ++depth;
    if (Is_Sym(i, "(") && --depth == 0) return i;
  }
  return npos;
}

// The range test comes first, so npos and the list size give false instead of reading outside the
// vector. Is_Word and Is_Name keep the same rule.
bool TTokenList::Is_Sym(size_t i, std::string_view text) const {
  return i < t.size() && t[i].Kind == TSqlTokenKind::Symbol && t[i].Text == text;
}

bool TTokenList::Is_Word(size_t i, std::string_view keyword) const {
  return i < t.size() && Sql_Is_Word(t[i], keyword);
}

// A bracketed name is a name even when it spells a keyword, as [order] does; a bare word must not
// be a keyword. This is what stops WHERE in "FROM a WHERE" from being read as an alias of a.
bool TTokenList::Is_Name(size_t i) const {
  if (i >= t.size()) return false;
  if (t[i].Kind == TSqlTokenKind::BracketName) return true;
  return t[i].Kind == TSqlTokenKind::Word && !Is_Keyword(t[i].Text);
}

// Both ends are inclusive, and `to` is cut back to the last token. A bound of npos, or a reversed
// range, gives an empty list.
std::vector<TSqlToken> TTokenList::Slice(size_t from, size_t to) const {
  if (from == npos || to == npos || from > to || from >= t.size()) return {};
  return {t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(std::min(to, t.size() - 1)) + 1};
}

// Replaces the inclusive range; an empty `with` deletes it. Nothing is clamped here, so both ends
// must be real positions. Positions after `to` move by the difference in length, so callers must
// edit from right to left or look later positions up again.
void TTokenList::Replace(size_t from, size_t to, std::vector<TSqlToken> with) {
  t.erase(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(to) + 1);
  t.insert(t.begin() + static_cast<long>(from), with.begin(), with.end());
}

std::string TTokenList::Joined(size_t from, size_t to) const {
  std::string text;
  for (size_t i = from; i <= to && i < t.size(); ++i) text += t[i].Text;
  return text;
}

bool Is_Keyword(std::string_view word) {
  static const std::set<std::string> keywords = {
      "add",   "all",     "alter",      "and",    "as",     "asc",     "between", "by",   "case",
      "check", "column",  "constraint", "create", "cross",  "default", "delete",  "desc", "distinct",
      "drop",  "else",    "end",        "escape", "exists", "false",   "foreign", "from", "full",
      "group", "having",  "in",         "index",  "inner",  "insert",  "into",    "is",   "join",
      "key",   "left",    "like",       "limit",  "not",    "null",    "on",      "or",   "order",
      "outer", "primary", "references", "right",  "select", "set",     "table",   "then", "top",
      "true",  "union",   "unique",     "update", "values", "when",    "where",   "with"};
  return keywords.count(Sql_Lower(word)) != 0;
}

// Returns inclusive ranges that still carry their blanks. Commas inside parentheses do not split:
// "a, f(b, c)" gives two parts. A reversed range, as from an empty "()", gives no parts at all.
std::vector<std::pair<size_t, size_t>> Split_Commas(const TTokenList& list, size_t from, size_t to) {
  std::vector<std::pair<size_t, size_t>> parts;
  if (from == npos || to == npos || from > to) return parts;
  int depth = 0;
  size_t start = from;
  for (size_t i = from; i <= to; ++i) {
    if (list.Is_Sym(i, "(")) ++depth;
    if (list.Is_Sym(i, ")")) --depth;
    if (depth == 0 && list.Is_Sym(i, ",")) {
      parts.emplace_back(start, i - 1);
      start = i + 1;
    }
  }
  parts.emplace_back(start, to);
  return parts;
}

std::vector<TSqlToken> Trimmed_Slice(const TTokenList& list, size_t from, size_t to) {
  while (from <= to && from < list.Size() && list.t[from].Kind == TSqlTokenKind::Space) ++from;
  while (to > from && to < list.Size() && list.t[to].Kind == TSqlTokenKind::Space) --to;
  return list.Slice(from, to);
}

// PostgreSQL does not compare a boolean with an integer, so it needs the keywords. For SQLite true
// is written as 1, which also turns the dialect's -1 into 1.
std::string Boolean_Literal(TDbProvider provider, bool value) {
  if (provider == TDbProvider::PostgreSQL) return value ? "TRUE" : "FALSE";
  return value ? "1" : "0";
}

namespace {

// Leaves pos on the first character not taken. The digit limit keeps the value small, and a digit
// too many stays behind to fail the caller's separator test. Returns false when there is no digit.
bool Read_Number(std::string_view text, size_t& pos, int& value, int max_digits) {
  const size_t start = pos;
  value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < static_cast<size_t>(max_digits)) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos > start;
}

// #mm/dd/yyyy[ hh:nn[:ss][ AM|PM]]# (time parts joined by ":" or ".", as
// the Access adjustment writes them) or #yyyy-mm-dd[ hh:nn[:ss]]#.
std::string Date_Literal(std::string_view literal, TDbProvider provider) {
  const std::string_view body = literal.substr(1, literal.size() - 2);
  size_t pos = 0;
  while (pos < body.size() && body[pos] == ' ') ++pos;
  int a = 0, b = 0, c = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Up to four digits are read because this number is the year in the dash form and the month in
  // the slash form; the separator after it decides.
  bool ok = Read_Number(body, pos, a, 4);
  if (ok && pos < body.size() && body[pos] == '-') {
    year = a;
    ok =
        Read_Number(body, ++pos, month, 2) && pos < body.size() && body[pos] == '-' && Read_Number(body, ++pos, day, 2);
  } else {
    ok = ok && pos < body.size() && body[pos] == '/' && Read_Number(body, ++pos, b, 2) && pos < body.size() &&
         body[pos] == '/' && Read_Number(body, ++pos, c, 4);
    month = a, day = b, year = c;
    // Two-digit years below 30 fall in the 2000s and the rest in the 1900s: 29 gives 2029 and 30
    // gives 1930. The dash form takes its year as written.
    if (ok && year < 100) year += year < 30 ? 2000 : 1900;
  }
  while (ok && pos < body.size() && body[pos] == ' ') ++pos;
  if (ok && pos < body.size()) {
    ok = Read_Number(body, pos, hour, 2) && pos < body.size() && (body[pos] == ':' || body[pos] == '.') &&
         Read_Number(body, ++pos, minute, 2);
    if (ok && pos < body.size() && (body[pos] == ':' || body[pos] == '.')) ok = Read_Number(body, ++pos, second, 2);
    while (ok && pos < body.size() && body[pos] == ' ') ++pos;
    if (ok && pos < body.size()) {
      const std::string rest = Sql_Lower(body.substr(pos));
      // 2 pm becomes 14, 12 pm stays 12 and 12 am becomes 0. Any other trailing text makes the
      // literal invalid.
      if (rest == "pm" && hour < 12)
        hour += 12;
      else if (rest == "am" && hour == 12)
        hour = 0;
      else if (rest != "am" && rest != "pm")
        ok = false;
    }
  }
  // The encoded values are not used; the two calls only serve to reject impossible dates and times
  // that the digit parsing lets through.
  double date = 0, time = 0;
  if (!ok || !Try_Encode_Date(year, month, day, date) || !Try_Encode_Time(hour, minute, second, 0, time))
    throw EDbError("Invalid date literal " + std::string(literal));
  auto digits = [](int value, int width) {
    std::string text = std::to_string(value);
    return std::string(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, '0') + text;
  };
  // The time is written even when the literal has none, and each part is zero-padded, so that
  // SQLite's text dates sort in date order. #3/5/24 2:07 pm# becomes '2024-03-05 14:07:00'.
  const std::string text = "'" + digits(year, 4) + "-" + digits(month, 2) + "-" + digits(day, 2) + " " +
                           digits(hour, 2) + ":" + digits(minute, 2) + ":" + digits(second, 2) + "'";
  return provider == TDbProvider::PostgreSQL ? "TIMESTAMP " + text : text;
}

bool Is_Boolean_Word(const TTokenList& list, size_t i, bool& value) {
  if (list.t[i].Kind != TSqlTokenKind::Word) return false;
  if (list.Is_Word(i, "true"))
    value = true;
  else if (list.Is_Word(i, "false"))
    value = false;
  else
    return false;
  // Not a qualified column name nor a function.
  return !list.Is_Sym(list.Prev(i), ".") && !list.Is_Sym(list.Next(i), "(");
}

}  // namespace

std::string Render(const TTokenList& list, const TSqlTranslator& translator, std::vector<std::string>* parameters) {
  std::string out;
  for (size_t i = 0; i < list.t.size(); ++i) {
    const TSqlToken& token = list.t[i];
    bool boolean = false;
    switch (token.Kind) {
      case TSqlTokenKind::BracketName:
        out += translator.Quote_Name(Sql_Token_Name(token));
        break;
      case TSqlTokenKind::QuotedName:
        // Double quotes would mark an identifier in the provider's SQL, so the text is quoted
        // again with single quotes.
        out += Sql_Quote_Text(Sql_Text_Value(token.Text));
        break;
      case TSqlTokenKind::DateLiteral:
        out += Date_Literal(token.Text, translator.Provider());
        break;
      case TSqlTokenKind::Parameter: {
        const std::string name = token.Text.substr(1);
        size_t index = 0;
        if (parameters) {
          // A name used again, in whatever case, shares its marker: :a, :B, :A gives markers 1, 2,
          // 1 and the list a, B.
          auto found = std::find_if(parameters->begin(), parameters->end(),
                                    [&](const std::string& p) { return Sql_Same_Name(p, name); });
          if (found == parameters->end()) {
            parameters->push_back(name);
            found = parameters->end() - 1;
          }
          index = static_cast<size_t>(found - parameters->begin()) + 1;
        }
        out += (translator.Provider() == TDbProvider::PostgreSQL ? "$" : "?") + std::to_string(index);
        break;
      }
      case TSqlTokenKind::Word:
        if (Is_Boolean_Word(list, i, boolean))
          out += Boolean_Literal(translator.Provider(), boolean);
        else
          out += token.Text;
        break;
      default:
        out += token.Text;
    }
  }
  return out;
}

}  // namespace sql_rewrite

using namespace sql_rewrite;

namespace {

// Sub-queries are searched too and aliases are not kept, so the result is one flat list of table
// names for the whole statement. In "FROM a INNER JOIN b" the FROM step stops at INNER, and b is
// found through JOIN.
std::vector<std::string> Statement_Tables(const TTokenList& list) {
  std::vector<std::string> tables;
  for (size_t i = list.First(); i < list.Size(); i = list.Next(i)) {
    if (!(list.Is_Word(i, "from") || list.Is_Word(i, "join") || list.Is_Word(i, "update") || list.Is_Word(i, "into")))
      continue;
    const bool from = list.Is_Word(i, "from");
    size_t j = list.Next(i);
    while (list.Is_Name(j)) {
      tables.push_back(Sql_Token_Name(list.t[j]));
      if (!from) break;
      // FROM a [AS] x, b ...
      size_t k = list.Next(j);
      if (list.Is_Word(k, "as")) k = list.Next(k);
      if (list.Is_Name(k)) k = list.Next(k);
      if (!list.Is_Sym(k, ",")) break;
      j = list.Next(k);
    }
  }
  return tables;
}

// An integer literal -1, 0 or 1 (with its sign) starting at i; the last token in `end`.
bool Small_Integer_At(const TTokenList& list, size_t i, int& value, size_t& end) {
  // The sign is a token of its own, so -1 spans two tokens and `end` points at the digit. Both
  // outputs are set only on success.
  int sign = 1;
  if (list.Is_Sym(i, "-") || list.Is_Sym(i, "+")) {
    sign = list.Is_Sym(i, "-") ? -1 : 1;
    i = list.Next(i);
  }
  if (i >= list.Size() || list.t[i].Kind != TSqlTokenKind::Number) return false;
  if (list.t[i].Text != "0" && list.t[i].Text != "1") return false;
  value = sign * (list.t[i].Text == "1" ? 1 : 0);
  end = i;
  return true;
}

void Replace_With_Boolean(TTokenList& list, size_t from, size_t to, bool value, TDbProvider provider) {
  // Written as a symbol so that Render copies it unchanged.
  list.Replace(from, to, {Sym(Boolean_Literal(provider, value))});
}

void Rewrite_Boolean_Columns(TTokenList& list, TDbProvider provider, const TSqlColumnTest& columns) {
  if (!columns) return;
  auto test = [&](const std::vector<std::string>& tables, const std::string& column) {
    for (const std::string& table : tables)
      if (columns(table, column) == TSqlColumnKind::Boolean) return true;
    return false;
  };
  const std::vector<std::string> tables = Statement_Tables(list);
  if (tables.empty()) return;
  for (size_t i = list.First(); i < list.Size(); i = list.Next(i)) {
    // The "=" of a SET assignment is caught here as well as comparisons. With a Boolean column,
    // "[Active] = -1" becomes "[Active] = TRUE" on PostgreSQL. The replaced tokens lie after i, so
    // the forward walk stays valid.
    if (!(list.Is_Sym(i, "=") || list.Is_Sym(i, "<>") || list.Is_Sym(i, "!="))) continue;
    const size_t left = list.Prev(i);
    if (left == npos || !list.Is_Name(left)) continue;
    int value = 0;
    size_t end = 0;
    const size_t right = list.Next(i);
    if (!Small_Integer_At(list, right, value, end)) continue;
    if (list.Is_Sym(list.Next(end), ".")) continue;  // 1.5 is a number token already; guard anyway
    if (test(tables, Sql_Token_Name(list.t[left]))) Replace_With_Boolean(list, right, end, value != 0, provider);
  }
  // INSERT INTO t (a, b) VALUES (-1, 0)
  const size_t first = list.First();
  if (!list.Is_Word(first, "insert")) return;
  size_t into = list.Next(first);
  if (list.Is_Word(into, "into")) into = list.Next(into);
  const size_t open = list.Next(into);
  if (!list.Is_Sym(open, "(")) return;
  const size_t close = list.Match(open);
  if (close == npos || !list.Is_Word(list.Next(close), "values")) return;
  const size_t values_open = list.Next(list.Next(close));
  if (!list.Is_Sym(values_open, "(")) return;
  const size_t values_close = list.Match(values_open);
  if (values_close == npos) return;
  const auto names = Split_Commas(list, open + 1, close - 1);
  auto values = Split_Commas(list, values_open + 1, values_close - 1);
  const std::vector<std::string> table{Sql_Token_Name(list.t[into])};
  // Right to left, so that replacing keeps the earlier positions valid.
  for (size_t k = std::min(names.size(), values.size()); k-- > 0;) {
    // Next(first - 1) gives the first token at or after `first` that is not blank.
    const size_t column = list.Next(names[k].first - 1);
    const size_t start = list.Next(values[k].first - 1);
    int value = 0;
    size_t end = 0;
    if (!list.Is_Name(column) || !Small_Integer_At(list, start, value, end)) continue;
    if (list.Next(end) <= values[k].second) continue;  // more than the literal
    if (test(table, Sql_Token_Name(list.t[column]))) Replace_With_Boolean(list, start, end, value != 0, provider);
  }
}

// The titles of the outer select list: an alias, or the last part of a
// column reference, spelt as the statement spells it.
std::vector<std::pair<std::string, std::string>> Select_Titles(const TTokenList& list) {
  std::vector<std::pair<std::string, std::string>> titles;
  size_t select = list.First();
  if (!list.Is_Word(select, "select")) return titles;
  size_t start = list.Next(select);
  if (list.Is_Word(start, "distinct") || list.Is_Word(start, "all")) start = list.Next(start);
  // The depth count keeps the FROM of a sub-query in the select list from ending the list early.
  int depth = 0;
  size_t from = npos;
  for (size_t i = start; i < list.Size(); i = list.Next(i)) {
    if (list.Is_Sym(i, "(")) ++depth;
    if (list.Is_Sym(i, ")")) --depth;
    if (depth == 0 && list.Is_Word(i, "from")) {
      from = i;
      break;
    }
  }
  const size_t end = from == npos ? list.Size() - 1 : list.Prev(from);
  for (auto [first, last] : Split_Commas(list, start, end)) {
    const size_t tail = list.t[last].Kind == TSqlTokenKind::Space ? list.Prev(last) : last;
    if (tail == npos || tail < first) continue;
    const TSqlToken& token = list.t[tail];
    if (token.Kind != TSqlTokenKind::BracketName && token.Kind != TSqlTokenKind::Word) continue;
    if (token.Kind == TSqlTokenKind::Word && Is_Keyword(token.Text)) continue;
    const std::string name = Sql_Token_Name(token);
    // Only names that folding changes need an entry: "Count(*) AS Total" gives (total, Total),
    // while an expression without an alias ends in ")" and gives none.
    if (name != Sql_Lower(name)) titles.emplace_back(Sql_Lower(name), name);
  }
  return titles;
}

}  // namespace

TSqlTranslator::TSqlTranslator(TDbProvider provider, TSqlColumnTest columns)
    : m_provider(provider), m_columns(std::move(columns)) {}

std::string TSqlTranslator::Quote_Name(std::string_view name) const {
  // PostgreSQL folds unquoted words to lower case itself, so folding here lets [Name] and a bare
  // Name reach the same column.
  const std::string spelled = m_provider == TDbProvider::PostgreSQL ? Sql_Lower(name) : std::string(name);
  std::string quoted = "\"";
  for (char c : spelled) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string TSqlTranslator::Index_Storage_Name(std::string_view table, std::string_view index) const {
  return std::string(table) + "_" + std::string(index);
}

std::string TSqlTranslator::Index_Name_From_Storage(std::string_view table, std::string_view stored) {
  // The length test demands at least one character after the underscore and makes the index below
  // valid. The prefix is compared without case because the stored name may have been folded:
  // "orders_bydate" of table Orders gives "bydate".
  if (stored.size() > table.size() + 1 && Sql_Same_Name(stored.substr(0, table.size()), table) &&
      stored[table.size()] == '_')
    return std::string(stored.substr(table.size() + 1));
  return std::string(stored);
}

TSqlTranslation TSqlTranslator::Translate(std::string_view sql) const {
  TSqlTranslation translation;
  TTokenList list{Tokenize_Sql(sql)};
  const size_t first = list.First();
  // Empty input, or nothing but blanks and comments, gives a translation with empty Text.
  if (first >= list.Size()) return translation;

  const bool ddl = list.Is_Word(first, "create") || list.Is_Word(first, "alter") || list.Is_Word(first, "drop");
  translation.ChangesSchema = ddl;
  translation.IsDataChange =
      list.Is_Word(first, "insert") || list.Is_Word(first, "update") || list.Is_Word(first, "delete");
  translation.ReturnsRows = list.Is_Word(first, "select") || list.Is_Word(first, "with") ||
                            list.Is_Word(first, "values") || list.Is_Word(first, "pragma") || list.Is_Sym(first, "(");

  if (ddl) {
    Rewrite_Ddl(list, *this, translation);
    // The connection rebuilds the table from the Change fields, so no text is rendered.
    if (translation.TableChange != TSqlTableChange::None) return translation;
  }
  if (list.Is_Word(first, "insert")) {
    size_t into = list.Next(first);
    if (list.Is_Word(into, "into")) into = list.Next(into);
    if (list.Is_Name(into)) {
      translation.InsertTable = Sql_Token_Name(list.t[into]);
      const size_t open = list.Next(into);
      const size_t close = list.Is_Sym(open, "(") ? list.Match(open) : npos;
      if (close != npos)
        for (auto [from, to] : Split_Commas(list, open + 1, close - 1)) {
          const size_t name = list.Next(from - 1);
          if (name <= to && list.Is_Name(name)) translation.InsertColumns.push_back(Sql_Token_Name(list.t[name]));
        }
    }
  }
  // Runs before the other passes because it may rebuild the whole token list; the tokens it copies
  // are still in the dialect, so the later passes treat them as usual.
  if (list.Is_Word(first, "update")) Rewrite_Update_Join(list, m_columns);
  {
    Rewrite_Top(list);
    Rewrite_IsNull(list);
    Rewrite_IIf(list, m_provider);
    Rewrite_Round(list, m_provider);
    Rewrite_Power(list, m_provider);
    Rewrite_Concatenation(list, m_provider);
    Rewrite_Like(list, m_provider);
    if (!ddl) Rewrite_Boolean_Columns(list, m_provider, m_columns);
    if (m_provider == TDbProvider::PostgreSQL && translation.ReturnsRows) translation.Titles = Select_Titles(list);
  }
  // Rendering comes last, so parameters are numbered in the order of the rewritten text. In
  // "UPDATE a INNER JOIN b ON a.k = :k SET x = :v" the ON condition moves behind SET, and :v gets
  // marker 1.
  translation.Text = Render(list, *this, &translation.Parameters);
  return translation;
}
