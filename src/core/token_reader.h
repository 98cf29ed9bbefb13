#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"

// Raised when the user chooses to abort after a value could not be read;
// the message is the reading's own complaint.
class EParserError : public EOvError {
 public:
  using EOvError::EOvError;
};

enum TParseMode : std::uint8_t { pmDelim = 0, pmPosition = 1 };

// Reads a text file line by line and hands its content out as typed values:
// in delimited mode each line is split into tokens and each typed read takes
// the next token; in positional mode the reads take fixed character columns
// of the current line. A value that is missing or unreadable is reported with
// the file name, line number and line, and the user chooses whether to abort
// (EParserError) or go on with the read's default (Abort_At_Bad_Value).
//
// Token grammar: characters below 32 are dropped (except the delimiter and,
// with the blank delimiter, the tab); a line starting with ":" has no tokens;
// a token in double quotes may hold delimiters ("" stands for one quote);
// with the blank delimiter runs of blanks and tabs separate tokens, with any
// other delimiter each delimiter does (so ",," encloses an empty token); "{"
// starts a comment to the end of the line while RemoveComments is on.
class TAskii {
 public:
  char Delim = ' ';
  bool RemoveComments = true;
  // Asks whether to abort at a value that cannot be read (the question names
  // the value, the file and the line): true aborts. The window's command
  // hands in its confirmation box. Without it nobody can answer while the
  // file is read: the question is reported with its default No, as a
  // script's console writes it, and the read goes on with its default.
  std::function<bool(const std::string& question)> Abort_At_Bad_Value;

  // Loads the file's lines (encoding from a byte-order mark, else UTF-8 when
  // valid, else the legacy code page) and restarts before the first line. An
  // empty name shows message 1025 and keeps what was loaded; a file that
  // cannot be opened raises EOsError.
  void LoadFromFile(const std::string& FileName, char Delimiter = ' ');
  // With TestCDFormat a text without any CR LF is cut into 80-character card
  // lines, each trimmed.
  void LoadFromFile(const std::string& FileName, bool TestCDFormat, char Delimiter);
  // True when the load is refused (empty name).
  bool Begin_Load(const std::string& FileName, char Delimiter);

  // Moves to the next line (splitting it in delimited mode); false at the end.
  bool MoveNext();
  // The next token in upper case; empty when none is left.
  std::string Command();
  std::string Next_Token();
  // The tokens after the last one taken, joined by the delimiter.
  std::string ToEOL() const;
  // Characters Start..Stop (1-based, inclusive) of the current line, trimmed
  // of blanks; Start = Stop = 0 takes the next token.
  std::string Field_Text(int Start, int Stop);

  // Typed reads: the next token, or the columns Start..Stop.
  std::string S(const std::string& FieldName = "");
  std::string S(int Start, int Stop, const std::string& FieldName = "");
  char32_t C(const std::string& FieldName = "");
  char32_t C(int Start, int Stop, const std::string& FieldName = "");
  bool B(const std::string& FieldName = "");
  bool B(int Start, int Stop, const std::string& FieldName = "");
  std::int32_t I(const std::string& FieldName = "");
  std::int32_t I(int Start, int Stop, const std::string& FieldName = "");
  // Also reads month/day/year and "*yyyymmdd" dates (as day numbers),
  // degrees-minutes-seconds with the degree sign or D, M, S, quadrant
  // bearings, compass suffixes, and "-" as -1E26.
  double R(const std::string& FieldName = "");
  double R(int Start, int Stop, const std::string& FieldName = "");

  // The current line as stored; empty before the first line.
  std::string Get_Current() const;
  TParseMode Get_Mode() const { return fMode; }
  // Applies from the next MoveNext.
  void Set_Mode(TParseMode mode) { fMode = mode; }
  // The current line's index, the first line being 0.
  std::int32_t Get_LineNo() const { return fIndex; }
  const std::vector<std::string>& Tokens() const { return vals; }

 private:
  void Split_Line(const std::string& line);
  // Asks whether to abort; raises EParserError with Msg when the answer is to.
  void Parse_Error(const std::string& Msg, const std::string& FieldName);
  std::string Read_S(const std::string& text);
  char32_t Read_C(const std::string& text, const std::string& FieldName);
  bool Read_B(const std::string& text, const std::string& FieldName);
  std::int32_t Read_I(const std::string& text, const std::string& FieldName);
  double Read_R(const std::string& text, const std::string& FieldName);

  std::int32_t fIndex = -1;
  std::optional<std::vector<std::string>> fList;
  std::string fFilename;
  TParseMode fMode = pmDelim;
  std::vector<std::string> vals;
  std::int32_t valIndex = -1;
};
