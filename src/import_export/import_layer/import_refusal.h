#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/ov_error.h"

// A file an import cannot read whole is refused as a whole: nothing of it is
// stored. What a reader cannot read is not guessed (never a 0, a neighbour's
// value or a shifted column): it is named with its place in the file.
//
// Every import raises the same EImportFault for such a file, whether it reads
// through the layer's formats (import_formats.h) or with a reader of its own,
// so that one handler reports every refusal.

// One value, line or file a reader could not take.
struct TReadRefusal {
  long long Line = 0;    // 1-based; 0 for the file as a whole
  long long Column = 0;  // 1-based character (or field) position; 0 when it does not apply
  std::string Field;     // the name of the value's field, curve or column; may be empty
  std::string Value;     // the text found there; may be empty
  // Why: "is not a number", "is missing: the row ends after 3 of 5 values" ...
  // With a value the text reads "'value' reason", without one "reason".
  std::string Reason;
  // The file the place is in when it is not the refused file itself (a
  // companion file, such as a tops list beside its well list).
  std::string Source;

  // "line 12, column 18 (RHOB): '2,45' is not a number"
  std::string Text() const;
};

// A file that cannot be read whole: truncated, a quote left open, a row with
// the wrong number of fields, a block left open; or no file at all, a
// folder, an empty file, a file of another kind. Nothing of such a file is
// imported.
//
// Raised either with one message that names the file and, where there is
// one, the line; or with the refusals a reader listed, when the message names
// the file and the first of them, Refusals holds up to TRefusalList::Kept of
// them and Total counts all.
class EImportFault : public EOvError {
 public:
  explicit EImportFault(const std::string& message);
  EImportFault(std::string file, std::vector<TReadRefusal> refusals, std::size_t total);

  // The refused file; empty for a fault raised with a message only.
  const std::string& File() const { return fFile; }
  const std::vector<TReadRefusal>& Refusals() const { return fRefusals; }
  std::size_t Total() const { return fTotal; }
  // Why the file was refused, without saying that nothing was imported, for
  // a report that says so itself (TImportReport::Nothing_Imported):
  // "gone.las: the file does not exist (LAS_TO_GRID LAS_INPUT_FILE)".
  std::string Reason() const;
  // For the import log: every kept refusal on a line of its own, and how
  // many more there were.
  std::string Full_Text() const;

 private:
  std::string fFile;
  std::vector<TReadRefusal> fRefusals;
  std::size_t fTotal = 0;
};

// The refusals of one file as a reader finds them: the reader goes on to
// the end of the file, so that the user learns of every problem at once,
// and then calls Refuse_If_Any. Memory stays bounded whatever the file holds.
class TRefusalList {
 public:
  static constexpr std::size_t Kept = 100;

  explicit TRefusalList(std::string file) : fFile(std::move(file)) {}
  void Add(TReadRefusal refusal);
  void Add(long long line, long long column, std::string field, std::string value, std::string reason);
  bool Empty() const { return fTotal == 0; }
  std::size_t Total() const { return fTotal; }
  const std::string& File() const { return fFile; }
  const std::vector<TReadRefusal>& Items() const { return fRefusals; }
  // Raises EImportFault when a refusal was added.
  void Refuse_If_Any() const;
  [[noreturn]] void Refuse() const;

 private:
  std::string fFile;
  std::vector<TReadRefusal> fRefusals;
  std::size_t fTotal = 0;
};

// Refuses, as a whole, the file of a reader: one reason and no position.
[[noreturn]] void Refuse_File(const std::string& file, const std::string& reason);

// A number as outside text files write it: "." decimals whatever the
// locale, an optional sign and exponent, leading and trailing blanks
// allowed, nothing else; finite only (no "nan", "inf" or overflow).
bool Read_File_Number(std::string_view text, double& value);
