// Reading a row's cells by the kinds of the fields they fill, in a file's
// own notation: what reads, what is no value, and what is refused and why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format_settings.h"
#include "import_export/import_layer/row_validation.h"

namespace {

// Builds the rule of one field, reading cell 0 unless a test sets another. A length of 0 sets no
// limit: the text tests below read through it whatever the cell's length.
TFieldRule field(TValueKind kind, bool required = false, std::size_t length = 0) {
  TFieldRule rules;
  rules.Caption = "Value";
  rules.Kind = kind;
  rules.Required = required;
  rules.Cell = 0;
  rules.Max_Length = length;
  return rules;
}

// The cell read as the field: "=number", "=text", "null" or "refused: reason".
std::string read(const std::string& text, const TFieldRule& rules, const TImportNotation& notation = {}) {
  // The row number 7 shows in no expected result: Read_Cell gives the bare reason, and the line,
  // column and caption are put around it by Bad_Row_Text.
  TRawRow row(7);
  row.Add(text);
  TFieldValue value;
  std::string reason;
  if (!Read_Cell(row, rules, notation, value, reason)) return "refused: " + reason;
  // Asked before the kind, so that a cell without a value is told apart from an empty text or a
  // zero.
  if (value.Null) return "null";
  if (rules.Kind == TValueKind::Text) return "=" + std::string(value.Text);
  char number[32];
  // 17 significant digits tell any two doubles apart, while exact values stay short: 523200 prints
  // without a point. The longest result, sign and exponent included, is 24 characters and fits the
  // buffer.
  std::snprintf(number, sizeof number, "%.17g", value.Number);
  return std::string("=") + number;
}

TEST(RowValidation, each_kind_reads_its_cells_strictly_and_says_why_it_refuses_one) {
  TImportNotation comma;
  comma.Decimal_Separator = ",";
  TImportNotation logging;
  // Markers match in any case: "null" meets "NULL". The text -999.25 is no value only under this
  // notation; under the default one it reads as a number.
  logging.Null_Markers = {"-999.25", "NULL"};
  // Borders the cases hold: 12.0 is whole but 12.5 is not, 3000000000 is beyond a signed 32-bit
  // integer, and 1e999 is beyond a double. The length limit counts characters, not bytes: the last
  // text has 5 bytes in UTF-8 but 3 characters, and fits a limit of 3. The separator is named in
  // the refusal of "523200,00" but not in that of "1,234.5".
  const struct {
    std::string text;
    TFieldRule rules;
    // Null stands for the default notation, whose decimal separator is a point.
    const TImportNotation* notation;
    std::string read;
  } cases[] = {
      {"1.5", field(TValueKind::Real), nullptr, "=1.5"},
      {"-2.5E3", field(TValueKind::Real), nullptr, "=-2500"},
      {"+.5", field(TValueKind::Real), nullptr, "=0.5"},
      {"523200,00", field(TValueKind::Real), nullptr,
       "refused: is not a number (the file's decimal separator is \".\")"},
      {"523200,00", field(TValueKind::Real), &comma, "=523200"},
      {"1.5", field(TValueKind::Real), &comma, "refused: is not a number (the file's decimal separator is \",\")"},
      {"1,234.5", field(TValueKind::Real), nullptr, "refused: is not a number"},
      {"four point three", field(TValueKind::Real), nullptr, "refused: is not a number"},
      {"1e999", field(TValueKind::Real), nullptr, "refused: is not a number"},
      {"nan", field(TValueKind::Real), nullptr, "refused: is not a number"},
      {"", field(TValueKind::Real), nullptr, "null"},
      {"", field(TValueKind::Real, true), nullptr, "refused: is empty, and the field needs a value"},
      {"-999.25", field(TValueKind::Real), &logging, "null"},
      {"null", field(TValueKind::Real, true), &logging, "refused: means no value, and the field needs one"},
      {"-999.25", field(TValueKind::Real), nullptr, "=-999.25"},
      {"12", field(TValueKind::Integer), nullptr, "=12"},
      {"12.0", field(TValueKind::Integer), nullptr, "=12"},
      {"12.5", field(TValueKind::Integer), nullptr, "refused: is not a whole number"},
      {"3000000000", field(TValueKind::Integer), nullptr, "refused: is not a whole number"},
      {"Yes", field(TValueKind::Boolean), nullptr, "=1"},
      {"-1", field(TValueKind::Boolean), nullptr, "=1"},
      {"false", field(TValueKind::Boolean), nullptr, "=0"},
      {"perhaps", field(TValueKind::Boolean), nullptr, "refused: is neither true nor false (True, False, Yes, No, 1 or 0)"},
      {"Sand", field(TValueKind::Text, false, 4), nullptr, "=Sand"},
      {"Sands", field(TValueKind::Text, false, 4), nullptr,
       "refused: is longer than the 4 characters the field holds"},
      {"\xC3\xA9t\xC3\xA9", field(TValueKind::Text, false, 3), nullptr, "=\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read(c.text, c.rules, c.notation ? *c.notation : TImportNotation{}), c.read) << "\"" << c.text << "\"";
}

TEST(RowValidation, dates_read_in_the_notation_of_the_file) {
  TFormatSettings iso;
  iso.ShortDateFormat = "yyyy-mm-dd";
  iso.DateSeparator = "-";
  TImportNotation notation;
  // The notation keeps a pointer, so the settings must outlive each read made with it.
  notation.Dates = &iso;
  // A date reads as a count of days from 30 December 1899, which makes 31 January 2020 day 43861.
  EXPECT_EQ(read("2020-01-31", field(TValueKind::DateTime), notation), "=43861");
  EXPECT_EQ(read("31 January", field(TValueKind::DateTime), notation),
            "refused: is not a date (dates are written as yyyy-mm-dd)");
}

TEST(RowValidation, a_row_gives_every_refused_cell_and_a_missing_cell_is_no_value) {
  TRawRow row(12);
  // Four cells for six rules: cell 2 is there but empty, cell 5 lies past the end of the row. Both
  // are refused when required, one as empty and the other as missing.
  for (const char* text : {"B-1", "x", "", "7"}) row.Add(text);
  TRowRules rules = {field(TValueKind::Text, true), field(TValueKind::Real), field(TValueKind::Real, true),
                   field(TValueKind::Integer), field(TValueKind::Real), field(TValueKind::Real, true)};
  for (std::size_t i = 0; i < rules.size(); ++i) rules[i].Cell = static_cast<int>(i);
  // The field is not required, so it comes out null and adds no refusal.
  rules[4].Cell = -1;  // a field the user left unmapped
  rules[1].Caption = "Easting";
  rules[2].Caption = "Depth1";
  rules[5].Caption = "Depth2";
  std::vector<TFieldValue> values;
  std::vector<TCellRefusal> refusals;
  // Reading goes on past a refused cell: fields 1, 2 and 5 are all listed, and field 3 after them
  // still gets its 7.
  EXPECT_FALSE(Read_Row(row, rules, {}, values, &refusals));
  ASSERT_EQ(refusals.size(), 3u);
  EXPECT_TRUE(values[4].Null);
  EXPECT_DOUBLE_EQ(values[3].Number, 7);
  TRawFile file;
  file.File = "/data/blocks.txt";
  TRawGroup group;
  // The text gives the file's name without its folder and counts columns from 1, so cell 5 is
  // column 6.
  EXPECT_EQ(Bad_Row_Text(file, group, row, rules, refusals),
            "blocks.txt, line 12, column 2 (Easting): \"x\" is not a number; blocks.txt, line 12, column 3 (Depth1): "
            "\"\" is empty, and the field needs a value; blocks.txt, line 12, column 6 (Depth2): \"\" is missing, and "
            "the field needs a value");
}

// An interval whose base lies above its top is a bad row naming both
// depths; an open depth, a zero thickness and a depth that does not read
// leave the interval unjudged.
TEST(RowValidation, an_inverted_interval_is_refused_with_both_depths) {
  const struct {
    std::string top, base;
    // When set, depths are compared by size without their sign: -2 to -1 is then inverted, since 1
    // is less than 2, and -1 to -2 is in order.
    bool absolute;
    std::string said;  // empty: the row reads
  } cases[] = {
      {"5", "10", false, ""},
      {"5", "5", false, ""},
      {"10", "4.5", false,
       "blocks.txt, line 9, column 3 (Depth2): \"4.5\" lies above the interval's top, \"10\" (Depth1, column 2): the "
       "base of an interval is not above its top"},
      {"-2", "-1", false, ""},
      {"-2", "-1", true, "\"-1\" lies above the interval's top, \"-2\""},
      {"-1", "-2", true, ""},
      {"", "4", false, ""},
      {"10", "", false, ""},
      {"x", "4", false, "\"x\" is not a number"},
  };
  for (const auto& c : cases) {
    TRawRow row(9);
    for (const std::string& text : {std::string("B-1"), c.top, c.base}) row.Add(text);
    // The base's rule knows its top by the index 1 only, so the captions set afterwards still
    // appear in the message.
    TRowRules rules = {field(TValueKind::Text), field(TValueKind::Real), Interval_Base(field(TValueKind::Real), 1, c.absolute)};
    for (std::size_t i = 0; i < rules.size(); ++i) rules[i].Cell = static_cast<int>(i);
    rules[1].Caption = "Depth1";
    rules[2].Caption = "Depth2";
    std::vector<TFieldValue> values;
    std::vector<TCellRefusal> refusals;
    const bool good = Read_Row(row, rules, {}, values, &refusals);
    EXPECT_EQ(good, c.said.empty()) << c.top << " " << c.base;
    if (c.said.empty()) continue;
    TRawFile file;
    file.File = "/data/blocks.txt";
    const std::string text = Bad_Row_Text(file, TRawGroup(), row, rules, refusals);
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    // An inverted interval counts once, against its base; an unreadable top is refused for itself
    // and brings no second refusal for the interval.
    EXPECT_EQ(refusals.size(), 1u) << text;
  }
}

// A workbook's number cell is read as its value, its text cells as text.
TEST(RowValidation, typed_workbook_cells_keep_their_values) {
  TRawRow row(3);
  row.Add(TRawKind::Number, 523200.5, "523200.5");
  row.Add(TRawKind::Boolean, 1, "True");
  row.Add(TRawKind::DateTime, 43861.5, "1/31/2020 12:00:00 PM");
  TRowRules rules = {field(TValueKind::Real), field(TValueKind::Real), field(TValueKind::DateTime),
                   field(TValueKind::Text)};
  for (std::size_t i = 0; i < rules.size(); ++i) rules[i].Cell = static_cast<int>(i);
  std::vector<TFieldValue> values;
  std::vector<TCellRefusal> refusals;
  EXPECT_FALSE(Read_Row(row, rules, {}, values, &refusals));
  EXPECT_DOUBLE_EQ(values[0].Number, 523200.5);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].Field, 1u);  // a Boolean cell is no number
  EXPECT_DOUBLE_EQ(values[2].Number, 43861.5);
  // A text field takes a number cell as it is written, here "523200.5". Until now this field
  // pointed at cell 3, which the row lacks, and was null without a refusal.
  rules[3].Cell = 0;
  // Without a list to fill, the Boolean cell still makes the result false, and the fields after it
  // are still read.
  EXPECT_FALSE(Read_Row(row, rules, {}, values, nullptr));
  EXPECT_EQ(values[3].Text, "523200.5");
}

}  // namespace
