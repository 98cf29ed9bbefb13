// UPDATE statements over joined tables. Access writes
//   UPDATE a INNER JOIN b ON a.k = b.k SET x = ... WHERE ...
// and the other server form repeats the target in its FROM list
//   UPDATE a SET x = ... FROM a INNER JOIN b ON a.k = b.k WHERE ...
// Both providers take UPDATE a SET x = ... FROM b WHERE a.k = b.k AND (...),
// where a listed in FROM again would join the table to itself and update
// every row.

#include "core/db/db_error.h"
#include "core/db/sql_rewrite.h"

namespace sql_rewrite {

namespace {

struct TJoinedTable {
  std::string Name;
  std::string Alias;
  std::vector<TSqlToken> Tokens;  // name [AS alias]
};

struct TJoinParse {
  std::vector<TJoinedTable> Tables;
  std::vector<std::vector<TSqlToken>> Conditions;
};

class TJoinParser {
 public:
  TJoinParser(const TTokenList& list, size_t end) : m_list(list), m_end(end) {}

  // Parses the join expression from `pos`; false when it is not one (a
  // sub-query, say), which leaves the statement as written.
  bool Parse(size_t pos, TJoinParse& result) {
    m_result = &result;
    m_pos = pos;
    return Expression() && m_pos > m_end;
  }

 private:
  const TTokenList& m_list;
  size_t m_end;
  size_t m_pos = 0;
  TJoinParse* m_result = nullptr;

  bool At_Join() const {
    return m_pos <= m_end &&
           (m_list.Is_Word(m_pos, "inner") || m_list.Is_Word(m_pos, "join") || m_list.Is_Word(m_pos, "left") ||
            m_list.Is_Word(m_pos, "right") || m_list.Is_Word(m_pos, "full") || m_list.Is_Word(m_pos, "cross") ||
            m_list.Is_Sym(m_pos, ","));
  }

  bool Expression() {
    if (!Primary()) return false;
    while (At_Join()) {
      if (m_list.Is_Sym(m_pos, ",")) {
        m_pos = m_list.Next(m_pos);
        if (!Primary()) return false;
        continue;
      }
      if (!m_list.Is_Word(m_pos, "inner") && !m_list.Is_Word(m_pos, "join"))
        throw EDbError("Only inner joins can take part in an UPDATE statement");
      if (m_list.Is_Word(m_pos, "inner")) m_pos = m_list.Next(m_pos);
      if (!m_list.Is_Word(m_pos, "join")) return false;
      m_pos = m_list.Next(m_pos);
      if (!Primary() || !m_list.Is_Word(m_pos, "on")) return false;
      const size_t start = m_list.Next(m_pos);
      size_t last = npos;
      m_pos = start;
      while (m_pos <= m_end && !At_Join() && !m_list.Is_Sym(m_pos, ")")) {
        if (m_list.Is_Sym(m_pos, "(")) m_pos = m_list.Match(m_pos);
        if (m_pos == npos) return false;
        last = m_pos;
        m_pos = m_list.Next(m_pos);
      }
      if (last == npos) return false;
      m_result->Conditions.push_back(m_list.Slice(start, last));
    }
    return true;
  }

  bool Primary() {
    if (m_pos > m_end) return false;
    if (m_list.Is_Sym(m_pos, "(")) {
      m_pos = m_list.Next(m_pos);
      if (!Expression() || !m_list.Is_Sym(m_pos, ")")) return false;
      m_pos = m_list.Next(m_pos);
      return true;
    }
    if (!m_list.Is_Name(m_pos)) return false;
    TJoinedTable table;
    table.Name = Sql_Token_Name(m_list.t[m_pos]);
    table.Tokens.push_back(m_list.t[m_pos]);
    m_pos = m_list.Next(m_pos);
    if (m_list.Is_Word(m_pos, "as")) m_pos = m_list.Next(m_pos);
    if (m_pos <= m_end && m_list.Is_Name(m_pos)) {
      table.Alias = Sql_Token_Name(m_list.t[m_pos]);
      table.Tokens.insert(table.Tokens.end(), {Blank(), Word("AS"), Blank(), m_list.t[m_pos]});
      m_pos = m_list.Next(m_pos);
    }
    m_result->Tables.push_back(std::move(table));
    return true;
  }
};

// The first token at depth 0 from `from` that is the keyword, or Size().
size_t Find_At_Depth0(const TTokenList& list, size_t from, std::string_view keyword) {
  int depth = 0;
  for (size_t i = from; i < list.Size(); i = list.Next(i)) {
    if (list.Is_Sym(i, "(")) ++depth;
    if (list.Is_Sym(i, ")")) --depth;
    if (depth == 0 && list.Is_Word(i, keyword)) return i;
  }
  return list.Size();
}

// The end of the statement: before a closing ";" and blanks.
size_t Statement_Last(const TTokenList& list) {
  size_t last = list.Prev(list.Size());
  if (list.Is_Sym(last, ";")) last = list.Prev(last);
  return last;
}

void Append_sql_update_join(std::vector<TSqlToken>& to, const std::vector<TSqlToken>& tokens) {
  to.insert(to.end(), tokens.begin(), tokens.end());
}

// UPDATE target SET assignments FROM others WHERE conditions AND (where).
void Build(TTokenList& list, const std::vector<TSqlToken>& target, std::vector<TSqlToken> assignments,
           const std::vector<const TJoinedTable*>& others, const std::vector<std::vector<TSqlToken>>& conditions,
           const std::vector<TSqlToken>& where) {
  std::vector<TSqlToken> out{Word("UPDATE"), Blank()};
  Append_sql_update_join(out, target);
  Append_sql_update_join(out, {Blank(), Word("SET"), Blank()});
  Append_sql_update_join(out, assignments);
  if (!others.empty()) {
    Append_sql_update_join(out, {Blank(), Word("FROM"), Blank()});
    for (size_t i = 0; i < others.size(); ++i) {
      if (i) out.push_back(Sym(", "));
      Append_sql_update_join(out, others[i]->Tokens);
    }
  }
  std::vector<std::vector<TSqlToken>> parts = conditions;
  if (!where.empty()) parts.push_back(where);
  for (size_t i = 0; i < parts.size(); ++i) {
    Append_sql_update_join(out, {Blank(), Word(i ? "AND" : "WHERE"), Blank(), Sym("(")});
    Append_sql_update_join(out, parts[i]);
    out.push_back(Sym(")"));
  }
  list.t = std::move(out);
}

// Assignments with the table qualifier taken off the assigned columns (the
// providers name the target's columns bare); the qualifier found, if any,
// and the first column assigned.
std::vector<TSqlToken> Bare_Assignments(const TTokenList& list, size_t from, size_t to, std::string& qualifier,
                                        std::string& column) {
  TTokenList copy{list.Slice(from, to)};
  const auto parts = Split_Commas(copy, 0, copy.Size() - 1);
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    const size_t name = copy.Next(it->first - 1);
    const size_t dot = copy.Next(name);
    if (copy.Is_Name(name) && copy.Is_Sym(dot, ".") && copy.Is_Name(copy.Next(dot))) {
      qualifier = Sql_Token_Name(copy.t[name]);
      column = Sql_Token_Name(copy.t[copy.Next(dot)]);
      copy.Replace(name, dot, {});
    } else if (copy.Is_Name(name)) {
      column = Sql_Token_Name(copy.t[name]);
    }
  }
  return copy.t;
}

}  // namespace

void Rewrite_Update_Join(TTokenList& list, const TSqlColumnTest& columns) {
  const size_t update = list.First();
  const size_t set = Find_At_Depth0(list, update, "set");
  if (set >= list.Size()) return;
  const size_t last = Statement_Last(list);
  const size_t where = Find_At_Depth0(list, set, "where");
  const std::vector<TSqlToken> where_tokens =
      where < list.Size() ? list.Slice(list.Next(where), last) : std::vector<TSqlToken>{};

  bool access_form = false;
  for (size_t i = list.Next(update); i < set; i = list.Next(i))
    if (list.Is_Word(i, "join")) access_form = true;

  if (access_form) {
    TJoinParse parse;
    if (!TJoinParser(list, list.Prev(set)).Parse(list.Next(update), parse)) return;
    std::string qualifier, column;
    const size_t assignments_end = where < list.Size() ? list.Prev(where) : last;
    auto assignments = Bare_Assignments(list, list.Next(set), assignments_end, qualifier, column);
    // The table updated: the one the assigned columns name, else the one
    // that has the first of them, else the first table.
    size_t target = parse.Tables.size();
    for (size_t i = 0; i < parse.Tables.size() && target == parse.Tables.size(); ++i)
      if (!qualifier.empty() && (Sql_Same_Name(parse.Tables[i].Alias, qualifier) ||
                                 (parse.Tables[i].Alias.empty() && Sql_Same_Name(parse.Tables[i].Name, qualifier))))
        target = i;
    for (size_t i = 0; i < parse.Tables.size() && target == parse.Tables.size() && columns; ++i) {
      const TSqlColumnKind kind = columns(parse.Tables[i].Name, column);
      if (kind == TSqlColumnKind::Boolean || kind == TSqlColumnKind::Other) target = i;
    }
    if (target == parse.Tables.size()) target = 0;
    std::vector<const TJoinedTable*> others;
    for (size_t i = 0; i < parse.Tables.size(); ++i)
      if (i != target) others.push_back(&parse.Tables[i]);
    Build(list, parse.Tables[target].Tokens, std::move(assignments), others, parse.Conditions, where_tokens);
    return;
  }

  // UPDATE t SET ... FROM <t joined with others> WHERE ...
  const size_t target = list.Next(update);
  if (!list.Is_Name(target) || list.Next(target) != set) return;
  const size_t from = Find_At_Depth0(list, set, "from");
  if (from >= list.Size() || (where < list.Size() && where < from)) return;
  TJoinParse parse;
  const size_t from_end = where < list.Size() ? list.Prev(where) : last;
  if (!TJoinParser(list, from_end).Parse(list.Next(from), parse)) return;
  const std::string target_name = Sql_Token_Name(list.t[target]);
  std::vector<const TJoinedTable*> others;
  bool repeated = false;
  for (const TJoinedTable& table : parse.Tables) {
    if (!repeated && Sql_Same_Name(table.Name, target_name) && table.Alias.empty())
      repeated = true;
    else
      others.push_back(&table);
  }
  if (!repeated) return;
  std::string qualifier, column;
  auto assignments = Bare_Assignments(list, list.Next(set), list.Prev(from), qualifier, column);
  Build(list, {list.t[target]}, std::move(assignments), others, parse.Conditions, where_tokens);
}

}  // namespace sql_rewrite
