/*
 * Splits the lines of well-data files into typed fields and keeps the file's text next to the
 * parsed values. A tokenizer's GetRecordType has to come first: it stores the line and moves past
 * the code, and ReadValues goes on from there through the record's fields in order. Number and
 * date fields throw EIhsError for text they cannot take. Set_Field catches that and, depending on
 * the tokenizer's settings, throws anew, collects a refusal or notes a problem on the record.
 * Missing numbers and dates share the marker Failed_Conversion_Value.
 */
#include "import_export/vendor/ihs_records.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "import_export/exchange/error_obj.h"
#include "platform/text_lines.h"

// Does nothing, and reports nothing, for a field that is not numeric, so a field meant to take a
// computed number has to be declared as one.
void Set_Field_Number(TIhsField& field, double value) {
  if (auto* number = dynamic_cast<TIhsNumField*>(&field)) number->SetValue(value);
}

// Text that is not a number gives the same marker that a missing numeric field holds, so callers
// need one test for both.
double Field_Number(const TIhsField& field) {
  if (const auto* number = dynamic_cast<const TIhsNumField*>(&field)) return number->Value();
  return Text_To_Real_Def(Trim_Text(field.AsString()), Failed_Conversion_Value);
}

// West is stored as negative whichever way the file wrote it: 97.5 and -97.5 both become -97.5,
// but the second is reported. The missing marker is not tested for here, so pass a real longitude.
void Set_West_Longitude(TCustomIhsRecord& record, TIhsField& field, double degrees) {
  if (degrees < 0) {
    const std::string where = field.Line > 0 ? "line " + std::to_string(field.Line) + ": " : std::string();
    record.Report_Warning("Longitude", where + "the longitude '" + Trim_Text(field.Raw) +
                                           "' is written with a sign; the format's longitudes are degrees west, "
                                           "so it is read as " + Format_Text("%g", degrees) + " (west)");
  }
  Set_Field_Number(field, -std::fabs(degrees));
}

// --- Fields --------------------------------------------------------------------------------

void TIhsStringField::SetAsString(const std::string& text) {
  const std::string value = Trim_Text(text);
  if (value != fValue) fValue = value;
}

bool TIhsNumField::Missing() const { return fValue == Failed_Conversion_Value; }

std::string TIhsNumField::AsString() const {
  if (Missing()) return {};
  return Format_Text("%g", fValue);
}

// Empty text means a missing value and is no error. For a bad number the exception leaves before
// fValue is touched, so the earlier value stays.
void TIhsNumField::SetAsString(const std::string& text) {
  const std::string value = Trim_Text(text);
  if (value.empty()) {
    fValue = Failed_Conversion_Value;
    return;
  }
  double number = 0;
  if (!Read_File_Number(value, number))
    throw EIhsError("'" + text + "' is not a valid number for " + DisplayName);
  if (number != fValue) fValue = number;
}

// The limit itself still counts as a value: 99990 is kept, 99991 becomes missing.
void TGdsNumField::SetAsString(const std::string& text) {
  TIhsNumField::SetAsString(text);
  if (fValue != Failed_Conversion_Value && fValue > 99990) fValue = Failed_Conversion_Value;
}

// The text follows the process's short date format and not the file's yyyymmdd, so it need not
// read back through SetAsString.
std::string TIhsDateField::AsString() const {
  if (fValue == Failed_Conversion_Value) return {};
  return Date_To_Short_Text(fValue, Process_Format_Settings());
}

void TIhsDateField::SetAsString(const std::string& text) {
  const std::string value = Trim_Text(text);
  if (value.empty()) {
    fValue = Failed_Conversion_Value;
    return;
  }
  int year = 0, month = 0, day = 0;
  double date = 0;
  // The length test comes first because substr throws when its start lies beyond the text.
  // "19870315" splits into 1987, 03 and 15; characters after the eighth are ignored.
  const bool ok = value.size() >= 8 && Try_Val_Integer(value.substr(0, 4), year) &&
                  Try_Val_Integer(value.substr(4, 2), month) && Try_Val_Integer(value.substr(6, 2), day) &&
                  Try_Encode_Date(year, month, day, date);
  if (!ok) throw EIhsError("'" + value + "' is not a valid date for " + DisplayName);
  fValue = date;
}

// --- Records -------------------------------------------------------------------------------

void TCustomIhsRecord::Keep_Cells() {
  // The cells hold the line's text and not the parsed values, so later changes to a field's value
  // do not reach them. Clearing first keeps a second read from doubling them.
  Cells.clear();
  Cells.reserve(Fields.size());
  for (const auto& field : Fields)
    Cells.push_back({Trim_Text(field->Raw), field->DisplayName,
                     field->FieldType == IhsFtNum || field->FieldType == IhsFtNumGds, field->Column});
}

TCustomIhsRecord::TCustomIhsRecord(std::string aRecordName, std::string aRecordType, std::string aTableName)
    : RecordName(std::move(aRecordName)), RecordType(std::move(aRecordType)), TableName(std::move(aTableName)) {}

// The returned reference stays valid while more fields are added, since the list holds pointers
// and the fields themselves do not move. It ends when RemoveField destroys the field.
TIhsField& TCustomIhsRecord::AddField(const std::string& DisplayName, int FieldSize, TIhsFieldType FieldType,
                                      TIhsFieldMap FieldMap, const std::string& DataFieldName) {
  std::unique_ptr<TIhsField> field;
  switch (FieldType) {
    case IhsFtNum:
      field = std::make_unique<TIhsNumField>();
      break;
    case IhsFtDate:
      field = std::make_unique<TIhsDateField>();
      break;
    case IhsFtNumGds:
      field = std::make_unique<TGdsNumField>();
      break;
    default:
      // The WCS and KGS date kinds keep the file's text.
      field = std::make_unique<TIhsStringField>();
      break;
  }
  field->DisplayName = DisplayName;
  field->FieldSize = FieldSize;
  field->FieldType = FieldType;
  // A field to be saved without a target name has nowhere to go, so it is ignored.
  field->FieldMap = FieldMap == IhsFmField && DataFieldName.empty() ? IhsFmIgnore : FieldMap;
  field->DataFieldName = DataFieldName;
  Fields.push_back(std::move(field));
  return *Fields.back();
}

// The first match wins and FieldMap is not looked at, so ignored fields are found too.
int TCustomIhsRecord::FindDataField(const std::string& name) const {
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (Texts_Equal(Fields[i]->DataFieldName, name, false)) return static_cast<int>(i);
  return -1;
}

TIhsField* TCustomIhsRecord::FieldByName(const std::string& DisplayName) const {
  for (const auto& field : Fields)
    if (Texts_Equal(field->DisplayName, DisplayName, false)) return field.get();
  return nullptr;
}

// Compares addresses, so a null or foreign pointer removes nothing. Fields behind the removed one
// move up, which changes their positions for code that reaches them by index.
void TCustomIhsRecord::RemoveField(const TIhsField* field) {
  std::erase_if(Fields, [field](const std::unique_ptr<TIhsField>& f) { return f.get() == field; });
}

// Without an ErrorObj the warning is dropped.
void TCustomIhsRecord::Report_Warning(const std::string& caption, const std::string& message) const {
  if (ErrorObj) ErrorObj->ReportError(esWarning, caption, message, -1);
}

// --- Tokenizers ----------------------------------------------------------------------------

namespace {

// The result is a view into the caller's text and must not outlive it; text of blanks and tabs
// alone gives an empty view.
std::string_view trimmed_view(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}

}  // namespace

// The line is copied, so the caller may reuse its buffer while fields are still being read.
void TIhsTokenizer::Set_Line(std::string_view line, long long number) {
  fLine.assign(line);
  fPos = 0;
  fLineNumber = number;
  Line_Set();
}

bool TIhsTokenizer::Rest_Blank() const { return trimmed_view(Rest()).empty(); }

// Starts wherever the last token ended and does not rewind. The cells are kept after the loop
// because they need each field's raw text, and a new problem is joined to one the record already
// has.
void TIhsTokenizer::ReadValues(TCustomIhsRecord& record) {
  fProblem.clear();
  for (const auto& field : record.Fields) ReadField(*field);
  record.Line = fLineNumber;
  record.Keep_Cells();
  if (!fProblem.empty()) record.Problem = record.Problem.empty() ? fProblem : record.Problem + "; " + fProblem;
}

// Without a Refusals list the first bad value ends the read with an exception. With one, the entry
// is added and the call returns, so the code after it has to cope with a field that got no value.
void TIhsTokenizer::Refuse(long long column, const std::string& field, const std::string& value,
                           const std::string& reason) {
  if (!Refusals) {
    const TReadRefusal refusal{fLineNumber, column, field, value, reason, {}};
    throw EIhsError(refusal.Text());
  }
  Refusals->Add(fLineNumber, column, field, value, reason);
}

void TIhsTokenizer::Set_Field(TIhsField& field, const std::string& text, long long column) {
  // Place and raw text are stored before parsing, so the cells have them even when the value is
  // refused.
  field.Line = fLineNumber;
  field.Column = column;
  field.Raw = text;
  try {
    field.SetAsString(text);
  } catch (const EIhsError&) {
    const char* kind = field.FieldType == IhsFtDate ? "is not a date (yyyymmdd)" : "is not a number";
    if (!Values_To_Records) {
      Refuse(column, field.DisplayName, Trim_Text(text), kind);
      return;
    }
    // A number the import's check refuses too is named there, by its cell;
    // any other value the field cannot take refuses the record here, so
    // that no field is ever left without the value its cell holds.
    double number = 0;
    // A bad date is noted whatever its text, because the first test skips the number parsing for
    // it.
    if (field.FieldType != IhsFtDate && !Parse_Real(Trim_Text(text), ".", number)) return;
    if (!fProblem.empty()) fProblem += "; ";
    fProblem += "column " + std::to_string(column) + " (" + field.DisplayName + "): \"" + Trim_Text(text) + "\" " + kind;
  }
}

std::string TIhsCommaTokenizer::NextToken() {
  // Reset on each call, so an open quote is refused once: the line counts as ended by then and
  // later fields read as empty.
  fOpenQuote = false;
  if (fEnded) {
    ++fMissing;
    // One past the last character, where the missing value would have begun.
    fTokenColumn = static_cast<long long>(fLine.size()) + 1;
    return {};
  }
  ++fValues;
  std::size_t start = fPos;
  while (start < fLine.size() && fLine[start] == ' ') ++start;
  fTokenColumn = static_cast<long long>(start) + 1;
  // "A,12," holds three values: the empty one after the last comma still counts, and only tokens
  // asked for after it are missing.
  if (start >= fLine.size()) {
    fPos = fLine.size();
    fEnded = true;
    return {};
  }
  std::string_view token;
  std::size_t after = 0;  // the first character after the token's text
  if (fLine[start] == '"') {
    const std::size_t close = fLine.find('"', start + 1);
    if (close == std::string::npos) {
      // Everything after the quote would be one value cut short: the line
      // ends here, and the reader refuses it.
      fOpenQuote = true;
      fPos = fLine.size();
      fEnded = true;
      return Trim_Text(std::string_view(fLine).substr(start));
    }
    // The search for the closing quote ignores commas, so a quoted "a,b" stays one value.
    token = std::string_view(fLine).substr(start + 1, close - start - 1);
    after = close + 1;
  } else {
    const std::size_t comma = fLine.find(',', start);
    token = std::string_view(fLine).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    after = comma == std::string::npos ? fLine.size() : comma;
  }
  // Searching from behind the token steps over whatever stands between a closing quote and the
  // next comma.
  const std::size_t comma = fLine.find(',', after);
  fPos = comma == std::string::npos ? fLine.size() : comma + 1;
  fEnded = comma == std::string::npos;
  return Trim_Text(token);
}

// The code is the line's first value, and the position is left at the second, where ReadValues
// goes on. "START" comes back as "STA".
std::string TIhsCommaTokenizer::GetRecordType(std::string_view aLine, long long number) {
  Set_Line(aLine, number);
  const std::string first = NextToken();
  if (fOpenQuote) Refuse(fTokenColumn, "record code", first, "opens a quote that the line does not close");
  return Upper_Case(Trim_Text(first.substr(0, 3)));
}

void TIhsCommaTokenizer::ReadField(TIhsField& field) {
  const std::string token = NextToken();
  if (fOpenQuote) {
    // If this returns, the field gets its place and raw text below but no parsed value.
    Refuse(fTokenColumn, field.DisplayName, token, "opens a quote that the line does not close");
    field.Line = fLineNumber;
    field.Column = fTokenColumn;
    field.Raw = token;
    return;
  }
  // A value the line does not hold reads as empty: the field is missing.
  Set_Field(field, token, fTokenColumn);
}

std::string TIhsFixedTokenizer::NextToken(int width) {
  if (fPos >= fLine.size() || width <= 0) return {};
  // A line that ends early gives a shorter token and then empty ones. The width is tested above
  // because a negative one would become a huge count in this cast.
  const std::size_t count = std::min(fLine.size() - fPos, static_cast<std::size_t>(width));
  const std::string_view token = std::string_view(fLine).substr(fPos, count);
  fPos += count;
  return Trim_Text(token);
}

std::string TIhsFixedTokenizer::GetRecordType(std::string_view aLine, long long number) {
  Set_Line(aLine, number);
  std::string code = NextToken(1);
  if (code.empty()) throw EIhsError("Bad record in input file");
  // These codes are complete with one letter, so their fields start at column 2. Any other code
  // takes the second column too: for an H followed by a blank, the blank is trimmed away and the
  // fields start at column 3.
  static const std::string single = "ACJKLMNT";
  if (single.find(static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])))) != std::string::npos &&
      code.size() == 1)
    return Upper_Case(code);
  code += NextToken(1);
  const std::string two = Upper_Case(code);
  // V3 and V4 take a third character. ST and EN take 28 more columns, so the fields of a start
  // line begin at column 31 although only "STA" is returned.
  if (two == "V3" || two == "V4")
    code += NextToken(1);
  else if (two == "ST" || two == "EN")
    code += NextToken(28);
  return Upper_Case(Trim_Text(code.substr(0, 3)));
}

void TIhsFixedTokenizer::ReadField(TIhsField& field) {
  // Taken first, because NextToken moves the position.
  const long long column = Column();
  Set_Field(field, NextToken(field.FieldSize), column);
}

// The code fills four columns, so fields start at column 5. A blank code comes back empty, where
// TIhsFixedTokenizer throws.
std::string TGdsFixedTokenizer::GetRecordType(std::string_view aLine, long long number) {
  Set_Line(aLine, number);
  return Upper_Case(NextToken(4));
}

// The character is not put in upper case, so callers have to compare it as the file has it.
std::string TWcsFixedTokenizer::GetRecordType(std::string_view aLine, long long number) {
  Set_Line(aLine, number);
  return NextToken(1);
}
