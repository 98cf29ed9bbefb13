#pragma once

// Token-list helpers shared by the parts of the translator; not installed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/sql_tokens.h"
#include "core/db/sql_translator.h"

namespace sql_rewrite {

inline constexpr size_t npos = static_cast<size_t>(-1);

TSqlToken Word(std::string text);
TSqlToken Sym(std::string text);
TSqlToken Blank();

class TTokenList {
 public:
  std::vector<TSqlToken> t;

  size_t Size() const { return t.size(); }
  // Next / previous significant token (not Space), or Size() / npos.
  size_t Next(size_t i) const;
  size_t Prev(size_t i) const;
  size_t First() const { return Next(npos); }
  // The ")" matching the "(" at open (npos when unbalanced), and back.
  size_t Match(size_t open) const;
  size_t Match_Back(size_t close) const;

  bool Is_Sym(size_t i, std::string_view text) const;
  bool Is_Word(size_t i, std::string_view keyword) const;
  // An identifier: a bracketed name or a bare word that is no keyword.
  bool Is_Name(size_t i) const;
  // The tokens from..to (inclusive).
  std::vector<TSqlToken> Slice(size_t from, size_t to) const;
  void Replace(size_t from, size_t to, std::vector<TSqlToken> with);
  std::string Joined(size_t from, size_t to) const;
};

bool Is_Keyword(std::string_view word);

// Splits from..to (inclusive) at commas outside parentheses into ranges.
std::vector<std::pair<size_t, size_t>> Split_Commas(const TTokenList& list, size_t from, size_t to);
// The tokens from..to without the blanks at either end.
std::vector<TSqlToken> Trimmed_Slice(const TTokenList& list, size_t from, size_t to);

// The expression rewrites (sql_expressions.cpp).
void Rewrite_Top(TTokenList& list);
void Rewrite_IsNull(TTokenList& list);
void Rewrite_IIf(TTokenList& list, TDbProvider provider);
void Rewrite_Power(TTokenList& list, TDbProvider provider);
void Rewrite_Concatenation(TTokenList& list, TDbProvider provider);
void Rewrite_Like(TTokenList& list, TDbProvider provider);
void Rewrite_Round(TTokenList& list, TDbProvider provider);

// UPDATE with joins (sql_update_join.cpp).
void Rewrite_Update_Join(TTokenList& list, const TSqlColumnTest& columns);

// DDL (sql_ddl.cpp); fills the schema fields of the translation.
void Rewrite_Ddl(TTokenList& list, const TSqlTranslator& translator, TSqlTranslation& translation);

// The provider's Boolean literal.
std::string Boolean_Literal(TDbProvider provider, bool value);

// The final pass over tokens (sql_translator.cpp): identifiers, literals,
// parameters. Parameters are numbered into `parameters`.
std::string Render(const TTokenList& list, const TSqlTranslator& translator, std::vector<std::string>* parameters);

}  // namespace sql_rewrite
