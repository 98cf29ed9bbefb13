#include "import_export/vendor/ihs_records.h"

#include <algorithm>
#include <cctype>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "import_export/exchange/error_obj.h"
#include "platform/text_lines.h"

std::string Upper_Ascii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void Set_Field_Number(TIhsField& field, double value) {
  if (auto* number = dynamic_cast<TIhsNumField*>(&field)) number->SetValue(value);
}

double Field_Number(const TIhsField& field) {
  if (const auto* number = dynamic_cast<const TIhsNumField*>(&field)) return number->Value();
  return Text_To_Real_Def(Trim_Text(field.AsString()), Failed_Conversion_Value);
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

void TIhsNumField::SetAsString(const std::string& text) {
  const std::string value = Trim_Text(text);
  if (value.empty()) {
    fValue = Failed_Conversion_Value;
    return;
  }
  double number = 0;
  if (!Try_Text_To_Real(value, number))
    throw EIhsError("'" + text + "' is not a valid number for " + DisplayName);
  if (number != fValue) fValue = number;
}

void TGdsNumField::SetAsString(const std::string& text) {
  TIhsNumField::SetAsString(text);
  if (fValue != Failed_Conversion_Value && fValue > 99990) fValue = Failed_Conversion_Value;
}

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
  const bool ok = value.size() >= 8 && Try_Val_Integer(value.substr(0, 4), year) &&
                  Try_Val_Integer(value.substr(4, 2), month) && Try_Val_Integer(value.substr(6, 2), day) &&
                  Try_Encode_Date(year, month, day, date);
  if (!ok) throw EIhsError("'" + value + "' is not a valid date for " + DisplayName);
  fValue = date;
}

// --- Records -------------------------------------------------------------------------------

TCustomIhsRecord::TCustomIhsRecord(std::string aRecordName, std::string aRecordType, std::string aTableName)
    : RecordName(std::move(aRecordName)), RecordType(std::move(aRecordType)), TableName(std::move(aTableName)) {}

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
  field->FieldMap = FieldMap == IhsFmField && DataFieldName.empty() ? IhsFmIgnore : FieldMap;
  field->DataFieldName = DataFieldName;
  Fields.push_back(std::move(field));
  return *Fields.back();
}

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

void TCustomIhsRecord::RemoveField(const TIhsField* field) {
  std::erase_if(Fields, [field](const std::unique_ptr<TIhsField>& f) { return f.get() == field; });
}

void TCustomIhsRecord::Report_Warning(const std::string& caption, const std::string& message) const {
  if (ErrorObj) ErrorObj->ReportError(esWarning, caption, message, -1);
}

// --- Tokenizers ----------------------------------------------------------------------------

void TIhsTokenizer::ReadValues(TCustomIhsRecord& record) {
  for (const auto& field : record.Fields) ReadField(*field);
}

void TIhsTokenizer::DoError(const std::string& caption, const std::string& message) const {
  if (OnError) OnError(caption, message);
}

void TIhsTokenizer::Set_Field(TIhsField& field, const std::string& text) {
  try {
    field.SetAsString(text);
  } catch (const EIhsError& error) {
    DoError("Error Setting Value", std::string(error.what()) + " for '" + field.DisplayName + "'");
  }
}

std::string TIhsCommaTokenizer::NextToken() {
  if (Line.empty()) return {};
  std::size_t start = 0;
  while (start < Line.size() && Line[start] == ' ') ++start;
  std::string token;
  std::size_t after = 0;  // first character after the token's text
  if (start < Line.size() && Line[start] == '"') {
    const std::size_t close = Line.find('"', start + 1);
    if (close == std::string::npos) throw EIhsError("Missing terminator (\") in input file");
    token = Line.substr(start + 1, close - start - 1);
    after = close + 1;
  } else {
    const std::size_t comma = Line.find(',', start);
    token = Line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    after = comma == std::string::npos ? Line.size() : comma;
  }
  const std::size_t comma = Line.find(',', after);
  Line = comma == std::string::npos ? std::string() : Line.substr(comma + 1);
  return Trim_Text(token);
}

std::string TIhsCommaTokenizer::GetRecordType(const std::string& aLine) {
  Line = aLine;
  return Upper_Ascii(Trim_Text(NextToken().substr(0, 3)));
}

void TIhsCommaTokenizer::ReadField(TIhsField& field) {
  std::string token;
  try {
    token = NextToken();
  } catch (const EIhsError& error) {
    DoError("Error Setting Value", std::string(error.what()) + " for '" + field.DisplayName + "'");
    return;
  }
  Set_Field(field, token);
}

std::string TIhsFixedTokenizer::NextToken(int width) {
  if (Line.empty() || width <= 0) return {};
  const std::size_t count = std::min(Line.size(), static_cast<std::size_t>(width));
  std::string token = Line.substr(0, count);
  Line.erase(0, count);
  return Trim_Text(token);
}

std::string TIhsFixedTokenizer::GetRecordType(const std::string& aLine) {
  Line = aLine;
  std::string code = NextToken(1);
  if (code.empty()) throw EIhsError("Bad record in input file");
  static const std::string single = "ACJKLMNT";
  if (single.find(static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])))) != std::string::npos &&
      code.size() == 1)
    return Upper_Ascii(code);
  code += NextToken(1);
  const std::string two = Upper_Ascii(code);
  if (two == "V3" || two == "V4")
    code += NextToken(1);
  else if (two == "ST" || two == "EN")
    code += NextToken(28);
  return Upper_Ascii(Trim_Text(code.substr(0, 3)));
}

void TIhsFixedTokenizer::ReadField(TIhsField& field) { Set_Field(field, NextToken(field.FieldSize)); }

std::string TGdsFixedTokenizer::GetRecordType(const std::string& aLine) {
  Line = aLine;
  return Upper_Ascii(NextToken(4));
}

std::string TWcsFixedTokenizer::GetRecordType(const std::string& aLine) {
  Line = aLine;
  return NextToken(1);
}
