#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One value read from or sent to a database. Dates are day numbers (days
// since 30 December 1899, the fraction the time of day), the program's
// date-time representation; blobs are byte strings.
enum class TDbValueKind { Null, Integer, Real, Text, Boolean, DateTime, Blob };

class TDbValue {
 public:
  TDbValue() = default;

  static TDbValue Null() { return {}; }
  static TDbValue Integer(std::int64_t value);
  static TDbValue Real(double value);
  static TDbValue Text(std::string value);
  static TDbValue Boolean(bool value);
  static TDbValue DateTime(double day_number);
  static TDbValue Blob(std::string bytes);

  TDbValueKind Kind() const { return m_kind; }
  bool IsNull() const { return m_kind == TDbValueKind::Null; }

  // Conversions follow what a dataset field does: numbers and Booleans
  // convert freely, texts are read strictly with "." decimals, and a value
  // that cannot convert raises EConvertError. Null gives 0, "" or False.
  std::int64_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  double AsDateTime() const;
  // Reals are written shortest-exact with "."; Booleans as "True"/"False";
  // dates as "yyyy-mm-dd hh:nn:ss".
  std::string AsString() const;
  const std::string& AsBlob() const { return m_text; }

  // Same kind and same content (reals compared exactly).
  bool operator==(const TDbValue& other) const;

 private:
  TDbValueKind m_kind = TDbValueKind::Null;
  std::int64_t m_integer = 0;
  double m_real = 0;
  std::string m_text;
};

// Date-times as the databases store them: "yyyy-mm-dd hh:nn:ss", with
// ".zzz" when there are milliseconds. The text sorts in date order, which is
// why the embedded database keeps dates this way.
std::string Day_Number_To_Db_Text(double day_number);
// Reads "yyyy-mm-dd", "yyyy-mm-dd hh:nn[:ss[.f...]]" (a "T" may stand for the
// blank; a trailing zone offset or "Z" is ignored). False when the text is
// not such a date.
bool Db_Text_To_Day_Number(std::string_view text, double& day_number);
