/*
 * Turns the raw cells of a row into typed values and words the reason when one does not fit.
 * TSchemaFields derives a rule from a table column, Read_Row applies a list of such rules through
 * Read_Cell and then compares interval depths, and Bad_Row_Text puts the refusals into a message.
 * A refusal holds an index into the rules, so reading and wording must be given the same rules and
 * row. A text value is a view of its cell, so the row has to outlive the values read from it.
 */
#include "import_export/import_layer/row_validation.h"

#include <cmath>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/db/db_connection.h"
#include "platform/text_lines.h"

namespace {

// A column type not named here is read as text, and Columns then takes its declared size as the
// length limit.
TValueKind kind_of_column(TDbFieldType type) {
  switch (type) {
    case TDbFieldType::ftInteger:
      return TValueKind::Integer;
    case TDbFieldType::ftBoolean:
      return TValueKind::Boolean;
    case TDbFieldType::ftFloat:
    case TDbFieldType::ftBCD:
      return TValueKind::Real;
    case TDbFieldType::ftDateTime:
      return TValueKind::DateTime;
    default:
      return TValueKind::Text;
  }
}

// The table's name as a key of the column cache: names ignore case.
std::string table_key(const std::string& table) {
  std::string key = table;
  // Folds a to z alone, which leaves the bytes of multi-byte UTF-8 characters intact.
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

// A marker has to match the whole text, and as text, not as a number: the marker "-999.25" does
// not match "-999.250".
bool is_null_marker(std::string_view text, const TImportNotation& notation) {
  if (text.empty()) return true;
  for (const std::string& marker : notation.Null_Markers)
    if (Texts_Equal(std::string(text), marker, false)) return true;
  return false;
}

// The number of characters of a UTF-8 text.
std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is C3 A9, of which C3
  // counts and A9 does not, giving 1.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// A text that holds the other common decimal separator reads as a number
// to a reader with it: the refusal says which one this file uses.
std::string number_reason(std::string_view text, const TImportNotation& notation, const char* what) {
  std::string reason = std::string("is not ") + what;
  const std::string other = notation.Decimal_Separator == "." ? "," : ".";
  double ignored = 0;
  std::string swapped(text);
  // With "." in use, "12,5" becomes "12.5", which parses, so the hint is added; "abc" holds no
  // comma and gets the bare reason. The parsed number is dropped: it decides the wording and never
  // becomes the cell's value.
  if (const auto at = swapped.find(other); at != std::string::npos) {
    swapped.replace(at, other.size(), notation.Decimal_Separator);
    if (Parse_Real(swapped, notation.Decimal_Separator, ignored))
      reason += " (the file's decimal separator is \"" + notation.Decimal_Separator + "\")";
  }
  return reason;
}

bool read_boolean(std::string_view text, double& value) {
  static const char* const truths[] = {"true", "yes", "1", "-1", "t", "y", "on"};
  static const char* const falsehoods[] = {"false", "no", "0", "f", "n", "off"};
  const std::string given(text);
  // The comma expression stores the value and returns true; a text in neither list leaves `value`
  // untouched.
  for (const char* word : truths)
    if (Texts_Equal(given, word, false)) return value = 1, true;
  for (const char* word : falsehoods)
    if (Texts_Equal(given, word, false)) return value = 0, true;
  return false;
}

}  // namespace

// --- The schema's fields ----------------------------------------------------------

const std::vector<TSchemaFields::TColumn>& TSchemaFields::Columns(const std::string& table) {
  const std::string key = table_key(table);
  auto found = m_tables.find(key);
  if (found != m_tables.end()) return found->second;
  std::vector<TColumn> columns;
  for (const TDbColumnInfo& info : m_connection.Columns(table)) {
    const TValueKind kind = kind_of_column(info.FieldType);
    // A column that the database can fill itself, by a default or by auto-increment, is not
    // required even when it is NOT NULL. A negative size becomes 0, which means no limit.
    columns.push_back({info.Name, kind, !info.Nullable && !info.HasDefault && !info.AutoIncrement,
                       kind == TValueKind::Text ? static_cast<std::size_t>(std::max(info.Size, 0)) : 0});
  }
  // Later inserts into a std::map do not move its entries, so a reference returned earlier stays
  // valid while other tables are added.
  return m_tables.emplace(key, std::move(columns)).first->second;
}

// Lets a caller ask about an optional column first, since Field raises for one that is absent.
bool TSchemaFields::Has_Column(const std::string& table, const std::string& column) {
  for (const TColumn& c : Columns(table))
    if (Texts_Equal(c.Name, column, false)) return true;
  return false;
}

// The rule leaves here with no interval set; Interval_Base adds that to a base depth.
TFieldRule TSchemaFields::Field(const std::string& table, const std::string& column, const std::string& caption,
                                int cell) {
  for (const TColumn& c : Columns(table)) {
    if (!Texts_Equal(c.Name, column, false)) continue;
    TFieldRule rules;
    rules.Caption = caption.empty() ? column : caption;
    rules.Kind = c.Kind;
    rules.Required = c.Required;
    rules.Max_Length = c.Size;
    rules.Cell = cell;
    return rules;
  }
  throw EOvError("The table " + table + " of the project has no column " + column + ".");
}

// --- Reading cells --------------------------------------------------------------------

bool Read_Cell(const TRawRow& row, const TFieldRule& field, const TImportNotation& notation, TFieldValue& value,
               std::string& reason) {
  // Read_Row reuses its values from row to row, so the previous row's value is cleared before any
  // return.
  value = TFieldValue();
  // A row too short for the cell is treated like a file without the column: with 3 cells, cell 3
  // is missing.
  if (field.Cell < 0 || static_cast<std::size_t>(field.Cell) >= row.Size()) {
    if (!field.Required) return true;
    reason = "is missing, and the field needs a value";
    return false;
  }
  const auto cell = static_cast<std::size_t>(field.Cell);
  const std::string_view text = row.Text(cell);
  const TRawKind kind = row.Kind(cell);
  // Markers are compared with text cells only; a cell that arrives as a number, date or boolean
  // goes on to the switch.
  if (kind == TRawKind::Text && is_null_marker(text, notation)) {
    if (!field.Required) return true;
    reason = text.empty() ? "is empty, and the field needs a value" : "means no value, and the field needs one";
    return false;
  }
  switch (field.Kind) {
    case TValueKind::Text:
      // The limit is in characters, not bytes: ten "é" take 20 bytes and still fit a limit of 10.
      if (field.Max_Length > 0 && characters(text) > field.Max_Length) {
        reason = "is longer than the " + std::to_string(field.Max_Length) + " characters the field holds";
        return false;
      }
      value.Text = text;
      break;
    case TValueKind::Real:
    case TValueKind::Integer: {
      const bool whole = field.Kind == TValueKind::Integer;
      double number = 0;
      // A typed cell gives its number directly, so the decimal separator matters for text alone. A
      // boolean cell is refused rather than read as 1 or 0.
      if (kind == TRawKind::Number || kind == TRawKind::DateTime) {
        number = row.Number(cell);
      } else if (kind == TRawKind::Boolean || !Parse_Real(text, notation.Decimal_Separator, number)) {
        reason = number_reason(text, notation, whole ? "a whole number" : "a number");
        return false;
      }
      // Infinity and NaN are refused for both kinds. For a whole number 12.0 passes and 12.5 does
      // not, and the size may not exceed 2147483647 on either side of zero.
      if (!std::isfinite(number) || (whole && (number != std::floor(number) || std::fabs(number) > 2147483647.0))) {
        reason = whole ? "is not a whole number" : "is not a number";
        return false;
      }
      value.Number = number;
      break;
    }
    case TValueKind::Boolean:
      // Any number but 0 counts as true here, while a text must be one of the listed words: a
      // numeric 2 is true, the text "2" is refused.
      if (kind == TRawKind::Boolean || kind == TRawKind::Number) {
        value.Number = row.Number(cell) != 0 ? 1 : 0;
      } else if (!read_boolean(text, value.Number)) {
        reason = "is neither true nor false (True, False, Yes, No, 1 or 0)";
        return false;
      }
      break;
    case TValueKind::DateTime: {
      if (kind == TRawKind::DateTime || kind == TRawKind::Number) {
        value.Number = row.Number(cell);
        break;
      }
      // The same settings read the date and supply the format quoted in the refusal.
      const TFormatSettings& dates = notation.Dates ? *notation.Dates : Process_Format_Settings();
      if (kind == TRawKind::Boolean || !Try_Text_To_DateTime_Settings(std::string(text), dates, value.Number)) {
        reason = "is not a date (dates are written as " + dates.ShortDateFormat + ")";
        return false;
      }
      break;
    }
  }
  // Cleared only after a successful read, so a refused cell stays without a value.
  value.Null = false;
  return true;
}

namespace {

std::string cell_text(const TRawRow& row, const TFieldRule& field) {
  const int cell = field.Cell;
  return cell >= 0 && static_cast<std::size_t>(cell) < row.Size() ? std::string(row.Text(static_cast<std::size_t>(cell)))
                                                                    : std::string();
}

// Why the interval whose base is field `base` cannot be taken; empty when
// it can (either depth open, or the base not above the top).
std::string interval_reason(const TRawRow& row, const TRowRules& rules, const std::vector<TFieldValue>& values,
                            std::size_t base) {
  const TFieldRule& rule = rules[base];
  // The offset is checked before the subtraction, which is unsigned: for base 1 an offset of 1
  // gives field 0, while 2 would wrap round to a huge index.
  if (rule.Interval_Top_Before == 0 || rule.Interval_Top_Before > base) return {};
  const std::size_t top = base - rule.Interval_Top_Before;
  if (values[top].Null || values[base].Null) return {};
  // Depths -2 and -5 compare as 2 and 5 when absolute, a valid interval; taken with their signs,
  // -5 is less than -2 and the row is refused. Equal depths pass either way.
  const double top_depth = rule.Absolute_Depths ? std::fabs(values[top].Number) : values[top].Number;
  const double base_depth = rule.Absolute_Depths ? std::fabs(values[base].Number) : values[base].Number;
  if (base_depth >= top_depth) return {};
  const TFieldRule& top_rule = rules[top];
  std::string where = top_rule.Caption;
  if (top_rule.Cell >= 0) where += ", column " + std::to_string(top_rule.Cell + 1);
  return "lies above the interval's top, \"" + cell_text(row, top_rule) + "\" (" + where +
         "): the base of an interval is not above its top";
}

}  // namespace

// Refusals are appended and the list is not emptied here, so a caller that reuses it must clear it
// between rows. Without a list only the result tells that the row is bad.
bool Read_Row(const TRawRow& row, const TRowRules& rules, const TImportNotation& notation,
              std::vector<TFieldValue>& values, std::vector<TCellRefusal>* refusals) {
  values.resize(rules.size());
  bool good = true;
  std::string reason;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (Read_Cell(row, rules[i], notation, values[i], reason)) continue;
    good = false;
    if (refusals) refusals->push_back({i, cell_text(row, rules[i]), reason});
  }
  // The intervals once every depth has read, so that a refused depth is
  // named for what it is, not compared.
  for (std::size_t i = 0; good && i < rules.size(); ++i) {
    // Stops at the first inverted interval, unlike the loop above, which gathers every refused
    // cell.
    reason = interval_reason(row, rules, values, i);
    if (reason.empty()) continue;
    good = false;
    if (refusals) refusals->push_back({i, cell_text(row, rules[i]), reason});
  }
  return good;
}

std::string Bad_Row_Text(const TRawFile& file, const TRawGroup& group, const TRawRow& row, const TRowRules& rules,
                         const std::vector<TCellRefusal>& refusals) {
  std::string text;
  for (const TCellRefusal& refusal : refusals) {
    const TFieldRule& field = rules[refusal.Field];
    if (!text.empty()) text += "; ";
    // A field without a cell has no column to point at, so its message gives the row's place and
    // the caption.
    const std::string place =
        field.Cell >= 0 ? Cell_Place(file, group, row, static_cast<std::size_t>(field.Cell), field.Caption)
                        : Row_Place(file, group, row.Line) + " (" + field.Caption + ")";
    // Reasons begin with a verb so that they read on from the quoted value, as in "abc" is not a
    // number.
    text += place + ": \"" + refusal.Value + "\" " + refusal.Reason;
  }
  return text;
}
