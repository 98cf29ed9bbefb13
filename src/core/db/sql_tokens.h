#pragma once

#include <string>
#include <string_view>
#include <vector>

// The tokens of an SQL text in the bracket dialect the program writes:
// [name] identifiers, 'text' and "text" literals, #date# literals and :name
// parameters, and PostgreSQL's dollar-quoted texts ($$...$$, $tag$...$tag$),
// which pass through as they stand. Joining the texts of all tokens gives the
// input back.
enum class TSqlTokenKind {
  Space,        // blanks, line ends and comments
  Word,         // keyword or bare identifier
  BracketName,  // [name]
  QuotedName,   // "..." : a text literal in this dialect; identifiers of the providers' own SQL once translated
  Text,         // '...' (an N'...' prefix is dropped), or $tag$...$tag$
  Number,
  DateLiteral,  // #...#
  Parameter,    // :name
  Symbol        // operators and punctuation; "<>", "<=", ">=", "!=", "||", "::" are one token
};

struct TSqlToken {
  TSqlTokenKind Kind = TSqlTokenKind::Space;
  std::string Text;
};

std::vector<TSqlToken> Tokenize_Sql(std::string_view sql);

// The length of the dollar-quote delimiter ($$ or $tag$) that begins at `at`;
// 0 when none begins there.
size_t Sql_Dollar_Quote_Length(std::string_view sql, size_t at);

// The identifier a Word, BracketName or translated QuotedName stands for,
// without its quotes.
std::string Sql_Token_Name(const TSqlToken& token);

// The value of a '...' text token, quotes removed and doubled quotes undone.
std::string Sql_Text_Value(std::string_view quoted);
// A text as a '...' literal.
std::string Sql_Quote_Text(std::string_view value);

// ASCII case folding for names and keywords.
std::string Sql_Lower(std::string_view text);
bool Sql_Same_Name(std::string_view a, std::string_view b);
bool Sql_Is_Word(const TSqlToken& token, std::string_view keyword);
