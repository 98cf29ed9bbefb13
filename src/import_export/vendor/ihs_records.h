#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/ov_error.h"
#include "import_export/readers/read_refusal.h"

// The small framework every vendor well-data import (IHS 297, GDS, Kansas
// Geological Survey, Tobin WCS) reads its files with: a record is an ordered
// list of typed fields, each knowing its width in a fixed-width line, how
// its text becomes a value and where the value goes when the well is saved;
// a tokenizer cuts one line into the values of a record's fields.

// Raised by fields, tokenizers and savers of the vendor imports.
class EIhsError : public EOvError {
 public:
  using EOvError::EOvError;
};

enum TIhsFieldType { IhsFtString, IhsFtNum, IhsFtDate, IhsFtNumGds, IhsFtDateWcs, IhsFtDateKgs };

// Where a value goes when the well is saved: nowhere, into the Location
// column named by DataFieldName, or into a line of the borehole comment.
enum TIhsFieldMap { IhsFmIgnore, IhsFmField, IhsFmComment };

class TIhsField {
 public:
  virtual ~TIhsField() = default;

  // The caption in the vendor's documentation; also the key by which the
  // controller, the name builder and post-processing find the field.
  std::string DisplayName;
  TIhsFieldType FieldType = IhsFtString;
  int FieldSize = 0;
  TIhsFieldMap FieldMap = IhsFmIgnore;
  std::string DataFieldName;
  // Where the value stood in the file and its text as read (the raw cell):
  // line 0 for a value the program set itself.
  long long Line = 0;
  long long Column = 0;
  std::string Raw;

  virtual std::string AsString() const = 0;
  // Raises EIhsError when the text is no value of the field's kind.
  virtual void SetAsString(const std::string& text) = 0;
};

class TIhsStringField : public TIhsField {
 public:
  std::string AsString() const override { return fValue; }
  void SetAsString(const std::string& text) override;

 private:
  std::string fValue;
};

// A number written with "." decimals whatever the locale; an empty text is
// the missing value (-1.7E308), which reads back as an empty text. A new
// field holds 0 until a text is written.
class TIhsNumField : public TIhsField {
 public:
  std::string AsString() const override;
  void SetAsString(const std::string& text) override;
  double Value() const { return fValue; }
  void SetValue(double value) { fValue = value; }
  bool Missing() const;

 protected:
  double fValue = 0;
};

// GDS numbers: values above 99990 are the vendor's blanks.
class TGdsNumField : public TIhsNumField {
 public:
  void SetAsString(const std::string& text) override;
};

// A date written yyyymmdd.
class TIhsDateField : public TIhsField {
 public:
  std::string AsString() const override;
  void SetAsString(const std::string& text) override;
  double Value() const { return fValue; }

 private:
  double fValue = 0;
};

// Sets a number field's value; other fields are left alone.
void Set_Field_Number(TIhsField& field, double value);
// A number field's value (missing: -1.7E308); another field's text read as
// a number (-1.7E308 when it is none).
double Field_Number(const TIhsField& field);

class TCustomIhsRecord;
// GDS and Tobin longitudes are degrees west written without a sign; the
// field takes the signed longitude. One written negative is west already:
// it stays west (never turned east), and the user is told.
void Set_West_Longitude(TCustomIhsRecord& record, TIhsField& field, double degrees);

class TCustomIhsRecord {
 public:
  TCustomIhsRecord(std::string RecordName, std::string RecordType, std::string TableName);
  virtual ~TCustomIhsRecord() = default;
  TCustomIhsRecord(const TCustomIhsRecord&) = delete;
  TCustomIhsRecord& operator=(const TCustomIhsRecord&) = delete;

  std::string RecordName;
  std::string RecordType;
  // The project table the values belong to: Location, Stratigraphy,
  // Orientation, Pattern or WellConstruction.
  std::string TableName;
  // In line order.
  std::vector<std::unique_ptr<TIhsField>> Fields;

  // Appends a field of the type's class; a field mapped to a column with no
  // column name is not saved.
  TIhsField& AddField(const std::string& DisplayName, int FieldSize, TIhsFieldType FieldType, TIhsFieldMap FieldMap,
                      const std::string& DataFieldName = {});
  // Index of the first field whose DataFieldName is the name (ignoring
  // case); -1 when none.
  int FindDataField(const std::string& name) const;
  // The first field of that display name (ignoring case); nullptr when none.
  TIhsField* FieldByName(const std::string& DisplayName) const;
  TIhsField& Field(std::size_t index) const { return *Fields.at(index); }
  void RemoveField(const TIhsField* field);
  // Corrects or completes the values once they are read.
  virtual void PostProcessData() {}
  // A warning of post-processing, to the running import's reporter.
  void Report_Warning(const std::string& caption, const std::string& message) const;

  // The record's values as the line gave them, kept once the tokenizer has
  // read them and before post-processing changes or adds fields: what the
  // import checks cell by cell, with each cell's caption and whether it
  // holds a number.
  struct TCell {
    std::string Text;
    std::string Caption;
    bool Number = false;
    // Its column in the record's line; 0 for a line joined from several.
    long long Column = 0;
  };
  std::vector<TCell> Cells;
  // The line the record was read from (the first, for lines read as one),
  // and the file when it is not the import's own (a tops list).
  long long Line = 0;
  std::string File;
  // Why the record cannot be taken although the file could be read whole
  // (a date that is none, values post-processing refuses): the import
  // refuses its row, and only its row.
  std::string Problem;
  void Keep_Cells();
};

// Cuts a line into the values of a record's fields. The tokenizer keeps the
// whole line and the position of the next value, so that reading a line is
// linear in its length. A value its field cannot take is refused with the
// line, the column and the text (the field takes no value from it), and so
// is a quote that the line does not close: the refusals go to Refusals, the
// driver's list for the file, and a refused file imports nothing.
class TIhsTokenizer {
 public:
  virtual ~TIhsTokenizer() = default;

  TRefusalList* Refusals = nullptr;
  // A value its field cannot take is the record's Problem instead of a
  // refusal of the file, and a number is left to the import's own check
  // of the cells: one bad value costs its row, not the file.
  bool Values_To_Records = false;

  // The line to read from its start, and its number in the file (1-based).
  void Set_Line(std::string_view line, long long number = 0);
  // The part of the line not read yet.
  std::string_view Rest() const { return std::string_view(fLine).substr(fPos); }
  bool Rest_Blank() const;
  long long Line_Number() const { return fLineNumber; }
  // The column (1-based) of the next character to read.
  long long Column() const { return static_cast<long long>(fPos) + 1; }

  // Sets the line, takes the record code off its front and returns it.
  virtual std::string GetRecordType(std::string_view aLine, long long number = 0) = 0;
  // Reads the next value into the field.
  virtual void ReadField(TIhsField& field) = 0;
  void ReadValues(TCustomIhsRecord& record);
  // A refusal at a column of the current line (to Refusals; without a list
  // it is raised as EIhsError).
  void Refuse(long long column, const std::string& field, const std::string& value, const std::string& reason);

 protected:
  std::string fLine;
  std::size_t fPos = 0;
  long long fLineNumber = 0;
  // A new line was set: what a tokenizer keeps of the line read before goes.
  virtual void Line_Set() {}
  // Writes the text through the field, refusing what it cannot take; the
  // field keeps the cell's place and text either way.
  void Set_Field(TIhsField& field, const std::string& text, long long column);
  // What Set_Field found wrong with the record being read (Values_To_Records).
  std::string fProblem;
};

// Comma-separated lines; a value may be enclosed in double quotes (a
// doubled quote is no escape).
class TIhsCommaTokenizer : public TIhsTokenizer {
 public:
  // The next value, trimmed; after a quote that is not closed, the rest of
  // the line (refused, and the line is read to its end).
  std::string NextToken();
  // The first value's first three characters, trimmed and upper-cased.
  std::string GetRecordType(std::string_view aLine, long long number = 0) override;
  void ReadField(TIhsField& field) override;
  // The fields read since the line was set that the line had no value for
  // (it ended before them); an empty value between commas is a value.
  int Missing() const { return fMissing; }
  // The values the line held, once a record has read them all.
  int Values_Read() const { return fValues; }

 private:
  // Where the last value began (1-based) and whether its quote was open.
  long long fTokenColumn = 0;
  bool fOpenQuote = false;
  // The line's last value was read: no comma followed it.
  bool fEnded = false;
  int fMissing = 0, fValues = 0;
  void Line_Set() override {
    fEnded = false;
    fMissing = 0;
    fValues = 0;
  }
};

// Fixed-width lines: each field takes its FieldSize characters.
class TIhsFixedTokenizer : public TIhsTokenizer {
 public:
  // The next `width` characters, trimmed.
  std::string NextToken(int width);
  // The IHS 297 code: one character (A, C, J-N, T), two, three for V3/V4,
  // and the 30-column start and end labels as STA and END. A blank first
  // column raises "Bad record in input file".
  std::string GetRecordType(std::string_view aLine, long long number = 0) override;
  void ReadField(TIhsField& field) override;
};

// GDSII lines: a four-character key (HDR1, DEL1, TOP2, ...).
class TGdsFixedTokenizer : public TIhsFixedTokenizer {
 public:
  std::string GetRecordType(std::string_view aLine, long long number = 0) override;
};

// Tobin WCS lines: a one-character record type.
class TWcsFixedTokenizer : public TIhsFixedTokenizer {
 public:
  std::string GetRecordType(std::string_view aLine, long long number = 0) override;
};
