// The expression forms of the bracket dialect that the providers write
// differently: TOP, IsNull, IIF, ROUND, ^, & and LIKE.

#include <set>

#include "core/db/db_error.h"
#include "core/db/sql_rewrite.h"

namespace sql_rewrite {

namespace {

// Edits a tokenised SQL statement in place, turning dialect forms into ones the chosen provider
// takes. A pass scans the significant tokens for its form, works out the index range that the form
// covers and puts new tokens there, largely copied from the old ones. Such an edit can shift the
// tokens behind it, so where a scan resumes matters as much as what it replaces. The operand
// helpers also accept a Symbol made of letters as a function name, because the passes emit names
// such as power and concat that way. Input that cannot be read as an operand or a call ends in
// EDbError.
bool Is_Function_Name(const TTokenList& list, size_t i) {
  if (i == npos || i >= list.Size()) return false;
  const TSqlToken& token = list.t[i];
  if (token.Kind == TSqlTokenKind::Word) return !Is_Keyword(token.Text);
  if (token.Kind != TSqlTokenKind::Symbol || token.Text.empty()) return false;
  for (char c : token.Text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
  return true;
}

// A token that can be an operand by itself. The words null, true and false are tested apart from
// Is_Name, which refuses keywords.
bool Is_Primary(const TTokenList& list, size_t i) {
  if (i >= list.Size()) return false;
  switch (list.t[i].Kind) {
    case TSqlTokenKind::BracketName:
    case TSqlTokenKind::QuotedName:
    case TSqlTokenKind::Text:
    case TSqlTokenKind::Number:
    case TSqlTokenKind::DateLiteral:
    case TSqlTokenKind::Parameter:
      return true;
    case TSqlTokenKind::Word:
      return list.Is_Name(i) || list.Is_Word(i, "null") || list.Is_Word(i, "true") || list.Is_Word(i, "false");
    default:
      return false;
  }
}

// Where the operand ending at `end` (a primary, a qualified name, a
// parenthesised group or a function call) begins.
size_t Operand_Start(const TTokenList& list, size_t end) {
  // Prev gives npos when nothing stands before the operator, so this test has to come before the
  // index is used.
  if (end == npos) throw EDbError("An operator lacks its left operand");
  size_t start = end;
  if (list.Is_Sym(end, ")")) {
    start = list.Match_Back(end);
    if (start == npos) throw EDbError("Unbalanced parentheses");
    // In f(x)^2 the name belongs to the operand, so the start moves from the parenthesis to f. A
    // keyword before the parenthesis is no function name and stays outside.
    if (Is_Function_Name(list, list.Prev(start))) start = list.Prev(start);
    return start;
  }
  if (!Is_Primary(list, end)) throw EDbError("An operator lacks its left operand");
  // Goes back two tokens per round, a dot and the name before it: for t.c the start moves from c
  // to t. A sign is not taken, so -2^2 becomes -power(2,2).
  while (list.Is_Sym(list.Prev(start), ".") && Is_Primary(list, list.Prev(list.Prev(start))))
    start = list.Prev(list.Prev(start));
  return start;
}

// Where the operand beginning at `start` ends; a leading sign belongs to it.
size_t Operand_End(const TTokenList& list, size_t start) {
  // Makes 2^-1 readable as power(2,-1). The caller slices from its own index of the sign, so
  // moving start here does not lose it.
  if (list.Is_Sym(start, "-") || list.Is_Sym(start, "+")) start = list.Next(start);
  if (start >= list.Size()) throw EDbError("An operator lacks its right operand");
  // Match gives npos for an unclosed parenthesis, here and for a function call below, and that
  // value is passed on. The caller has to test for it.
  if (list.Is_Sym(start, "(")) return list.Match(start);
  if (Is_Function_Name(list, start) && list.Is_Sym(list.Next(start), "(")) return list.Match(list.Next(start));
  if (!Is_Primary(list, start)) throw EDbError("An operator lacks its right operand");
  size_t end = start;
  while (list.Is_Sym(list.Next(end), ".") && Is_Primary(list, list.Next(list.Next(end))))
    end = list.Next(list.Next(end));
  return end;
}

// Tells whether token i ends an operand of &. Arithmetic signs are missing from the set on purpose
// of precedence: in a & b + 1 the second operand is b + 1. Parentheses are not listed either, as
// the callers handle them by depth. The token is indexed directly, so i must be below Size().
bool Is_Concat_Boundary(const TTokenList& list, size_t i) {
  static const std::set<std::string> symbols = {",", "=", "<>", "<", ">", "<=", ">=", "!=", ";", "=="};
  static const std::set<std::string> words = {
      "and",  "or",   "not",   "like",  "between", "is",    "in",   "select", "from",   "where",  "on",
      "then", "else", "when",  "case",  "end",     "as",    "set",  "by",     "having", "values", "escape",
      "asc",  "desc", "union", "order", "group",   "limit", "into", "join",   "inner",  "left",   "right"};
  const TSqlToken& token = list.t[i];
  if (token.Kind == TSqlTokenKind::Symbol) return symbols.count(token.Text) != 0;
  if (token.Kind == TSqlTokenKind::Word) return words.count(Sql_Lower(token.Text)) != 0;
  return false;
}

// The "(" of a call of `name` at or after `from`, as the index of the name.
size_t Find_Call(const TTokenList& list, std::string_view name, size_t from) {
  // A name after a dot is skipped, since it is part of a qualified name. Without a match the
  // result is Size(), which ends the callers' loops.
  for (size_t i = from; i < list.Size(); i = list.Next(i))
    if (list.Is_Word(i, name) && list.Is_Sym(list.Next(i), "(") && !list.Is_Sym(list.Prev(i), ".")) return i;
  return list.Size();
}

void Append(std::vector<TSqlToken>& to, const std::vector<TSqlToken>& tokens) {
  to.insert(to.end(), tokens.begin(), tokens.end());
}

}  // namespace

// Moves the row count of TOP to a LIMIT at the end of the same SELECT: SELECT TOP 5 a FROM t
// becomes SELECT a FROM t LIMIT 5. Both edits lie behind s, so the scan goes on from there and
// reaches the SELECTs of subqueries in turn.
void Rewrite_Top(TTokenList& list) {
  for (size_t s = list.First(); s < list.Size(); s = list.Next(s)) {
    if (!list.Is_Word(s, "select")) continue;
    size_t top = list.Next(s);
    if (list.Is_Word(top, "distinct") || list.Is_Word(top, "all")) top = list.Next(top);
    if (!list.Is_Word(top, "top")) continue;
    const size_t count = list.Next(top);
    // Only a literal number is taken; a parameter or a parenthesised count throws.
    if (count >= list.Size() || list.t[count].Kind != TSqlTokenKind::Number)
      throw EDbError("TOP needs a number of rows");
    if (list.Is_Word(list.Next(count), "percent")) throw EDbError("SELECT TOP n PERCENT is not supported");
    const std::string rows = list.t[count].Text;
    // The end of this SELECT: the ")" that closes its parentheses, a ";" or
    // the end of the text.
    int depth = 0;
    size_t end = list.Size();
    for (size_t i = count; i < list.Size(); i = list.Next(i)) {
      if (list.Is_Sym(i, "(")) ++depth;
      // Counting starts inside this SELECT, so the first ")" without a "(" of its own takes depth
      // to -1 and closes the subquery that holds it.
      if (list.Is_Sym(i, ")") && --depth < 0) {
        end = i;
        break;
      }
      if (depth == 0 && list.Is_Sym(i, ";")) {
        end = i;
        break;
      }
    }
    // LIMIT goes right behind the last significant token. Put at end instead, it could land behind
    // a trailing -- comment and become part of it.
    const size_t last = list.Prev(end);
    list.t.insert(list.t.begin() + static_cast<long>(last) + 1, {Blank(), Word("LIMIT"), Blank(), Sym(rows)});
    // TOP is removed after the insertion, because the insertion lies further back and leaves top
    // and count valid. The range runs up to the token after the number, so the blanks between go
    // too.
    list.Replace(top, list.Next(count) - 1, {});
  }
}

void Rewrite_IsNull(TTokenList& list) {
  // The search resumes at i, not behind the replacement, so an IsNull nested in the argument is
  // found next. It ends because each round removes one call.
  for (size_t i = Find_Call(list, "isnull", 0); i < list.Size(); i = Find_Call(list, "isnull", i)) {
    const size_t open = list.Next(i);
    const size_t close = list.Match(open);
    if (close == npos) throw EDbError("Unbalanced parentheses after IsNull");
    // IsNull(a) becomes ((a) IS NULL). The inner pair keeps an argument such as a = b together,
    // the outer pair keeps the test whole beside other operators.
    std::vector<TSqlToken> with{Sym("("), Sym("(")};
    Append(with, list.Slice(open + 1, close - 1));
    Append(with, {Sym(")"), Blank(), Word("IS"), Blank(), Word("NULL"), Sym(")")});
    list.Replace(i, close, with);
  }
}

void Rewrite_IIf(TTokenList& list, TDbProvider provider) {
  if (provider != TDbProvider::PostgreSQL) return;  // SQLite has iif()
  // Resuming at i finds an IIF nested in any of the three arguments, which are copied into the
  // CASE unchanged.
  for (size_t i = Find_Call(list, "iif", 0); i < list.Size(); i = Find_Call(list, "iif", i)) {
    const size_t open = list.Next(i);
    const size_t close = list.Match(open);
    if (close == npos) throw EDbError("Unbalanced parentheses after IIF");
    const auto args = Split_Commas(list, open + 1, close - 1);
    if (args.size() != 3) throw EDbError("IIF needs three arguments");
    std::vector<TSqlToken> with{Word("CASE"), Blank(), Word("WHEN"), Blank()};
    Append(with, Trimmed_Slice(list, args[0].first, args[0].second));
    Append(with, {Blank(), Word("THEN"), Blank()});
    Append(with, Trimmed_Slice(list, args[1].first, args[1].second));
    Append(with, {Blank(), Word("ELSE"), Blank()});
    Append(with, Trimmed_Slice(list, args[2].first, args[2].second));
    Append(with, {Blank(), Word("END")});
    list.Replace(i, close, with);
  }
}

void Rewrite_Round(TTokenList& list, TDbProvider provider) {
  // The server rounds to a number of digits only numerics.
  if (provider != TDbProvider::PostgreSQL) return;
  // Resumes at i + 1, since a call with one argument is left as it stands and would be found at i
  // again without end. A ROUND nested in the arguments lies behind i and is still reached.
  for (size_t i = Find_Call(list, "round", 0); i < list.Size(); i = Find_Call(list, "round", i + 1)) {
    const size_t open = list.Next(i);
    const size_t close = list.Match(open);
    if (close == npos) throw EDbError("Unbalanced parentheses after ROUND");
    const auto args = Split_Commas(list, open + 1, close - 1);
    if (args.size() != 2) continue;
    // round(x, 2) becomes round(CAST(x AS numeric), 2).
    std::vector<TSqlToken> with{Sym("round"), Sym("("), Word("CAST"), Sym("(")};
    Append(with, list.Slice(args[0].first, args[0].second));
    Append(with, {Blank(), Word("AS"), Blank(), Sym("numeric"), Sym(")"), Sym(",")});
    Append(with, list.Slice(args[1].first, args[1].second));
    with.push_back(Sym(")"));
    list.Replace(i, close, with);
  }
}

void Rewrite_Power(TTokenList& list, TDbProvider provider) {
  if (provider != TDbProvider::SQLite) return;  // the server knows ^
  for (size_t i = list.First(); i < list.Size(); i = list.Next(i)) {
    if (!list.Is_Sym(i, "^")) continue;
    const size_t left = Operand_Start(list, list.Prev(i));
    const size_t right_start = list.Next(i);
    const size_t right = Operand_End(list, right_start);
    // Operand_End hands on npos for an unclosed group, which must not reach Slice or Replace.
    if (right == npos) throw EDbError("Unbalanced parentheses after ^");
    std::vector<TSqlToken> with{Sym("power"), Sym("(")};
    Append(with, list.Slice(left, list.Prev(i)));
    with.push_back(Sym(","));
    Append(with, list.Slice(right_start, right));
    with.push_back(Sym(")"));
    list.Replace(left, right, with);
    // Back to the start of the new call, so the copied right operand is scanned too, as in
    // 2^(3^2). Chains group from the left: 2^3^2 first gives power(2,3)^2, then that call is the
    // left operand and the result is power(power(2,3),2).
    i = left;
  }
}

void Rewrite_Concatenation(TTokenList& list, TDbProvider provider) {
  for (size_t i = list.First(); i < list.Size(); i = list.Next(i)) {
    if (!list.Is_Sym(i, "&")) continue;
    // The chain a & b & c, each operand reaching to the nearest operator of
    // lower precedence than & at its own depth.
    size_t start = npos;
    // Walks back from the & and moves start as far left as the operand reaches. A parenthesised
    // group is crossed in one step, so commas and comparisons inside it do not end the operand.
    for (size_t j = list.Prev(i); j != npos;) {
      size_t group_start = j;
      if (list.Is_Sym(j, ")")) {
        group_start = list.Match_Back(j);
        if (group_start == npos) throw EDbError("Unbalanced parentheses before &");
      } else if (list.Is_Sym(j, "(") || Is_Concat_Boundary(list, j)) {
        break;
      }
      // Two primaries with no operator between them cannot be one operand, so the walk stops
      // before the second.
      if (start != npos && Is_Primary(list, start) && (Is_Primary(list, j) || list.Is_Sym(j, ")"))) break;
      start = group_start;
      j = list.Prev(group_start);
    }
    if (start == npos) throw EDbError("& lacks its left operand");
    std::vector<std::pair<size_t, size_t>> operands{{start, list.Prev(i)}};
    size_t operand_start = list.Next(i), last = npos, end = npos;
    // Runs to k == Size() inclusive, so that the end of the text passes through the stop branch
    // and closes the last operand.
    for (size_t k = operand_start; k <= list.Size(); k = list.Next(k)) {
      // The Size() test must come first, as Is_Concat_Boundary indexes the token. The last
      // condition ends the chain before an alias without AS: in a & b c the operand is b.
      const bool stop = k >= list.Size() || list.Is_Sym(k, ")") || Is_Concat_Boundary(list, k) ||
                        (last != npos && Is_Primary(list, k) && (Is_Primary(list, last) || list.Is_Sym(last, ")")));
      if (stop || list.Is_Sym(k, "&")) {
        if (last == npos) throw EDbError("& lacks its right operand");
        operands.emplace_back(operand_start, last);
        // The range to replace ends at the last significant token, so blanks behind the chain
        // survive.
        end = last;
        if (stop) break;
        operand_start = list.Next(k);
        last = npos;
        continue;
      }
      if (list.Is_Sym(k, "(")) k = list.Match(k);
      if (k == npos) throw EDbError("Unbalanced parentheses after &");
      last = k;
    }
    std::vector<TSqlToken> with;
    if (provider == TDbProvider::PostgreSQL) {
      // concat() skips Nulls and takes values of any type, as & does.
      with = {Sym("concat"), Sym("(")};
      for (size_t n = 0; n < operands.size(); ++n) {
        if (n) with.push_back(Sym(", "));
        Append(with, list.Slice(operands[n].first, operands[n].second));
      }
      with.push_back(Sym(")"));
    } else {
      // In SQLite || gives NULL as soon as one side is NULL, hence the COALESCE: a & b becomes
      // (COALESCE(a, '') || COALESCE(b, '')).
      with = {Sym("(")};
      for (size_t n = 0; n < operands.size(); ++n) {
        if (n) with.push_back(Sym(" || "));
        Append(with, {Sym("COALESCE"), Sym("(")});
        Append(with, list.Slice(operands[n].first, operands[n].second));
        Append(with, {Sym(", "), Sym("''"), Sym(")")});
      }
      with.push_back(Sym(")"));
    }
    list.Replace(start, end, with);
    // Scanning on from start reaches an & inside a copied group, as in a & (b & c).
    i = start;
  }
}

void Rewrite_Like(TTokenList& list, TDbProvider provider) {
  // LIKE refuses the case-blind collation of the text columns; ILIKE under
  // the default collation compares the same way.
  if (provider != TDbProvider::PostgreSQL) return;
  for (size_t i = list.First(); i < list.Size(); i = list.Next(i)) {
    if (!list.Is_Word(i, "like")) continue;
    list.t[i] = Sym("ILIKE");
    // COLLATE belongs to the left operand and so has to precede NOT: a NOT LIKE b becomes a
    // COLLATE "default" NOT ILIKE b.
    const size_t at = list.Is_Word(list.Prev(i), "not") ? list.Prev(i) : i;
    list.t.insert(list.t.begin() + static_cast<long>(at), {Sym("COLLATE"), Blank(), Sym("\"default\""), Blank()});
    // Four tokens went in at or before i, so i + 4 is the ILIKE again and the scan continues
    // behind it.
    i += 4;
  }
}

}  // namespace sql_rewrite
