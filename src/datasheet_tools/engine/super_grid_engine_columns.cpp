// The column commands of the datasheet engine. Each takes its options, shows
// its message in the progress window, visits every data row and ends with the
// cursor on its output column. Numbers are read in the user's locale, a text
// that is not a number giving -1.7E308, and anything below -9.99999E26 counts
// as null; results are written in the user's locale at the option's DECIMALS
// (grouped, trailing zeros trimmed).

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/loop_progress.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"

namespace {

double cell_value(const TSuperGrid& sheet, std::int32_t col, std::int32_t row) {
  return Text_To_Real_Def(std::string(sheet.Cell(col, row)), Failed_Conversion_Value);
}

bool is_null(double value) { return value < -Null_Threshold; }

// Division that gives 0 for a zero divisor, as every column operation does.
double quotient(double a, double b) { return b == 0 ? 0 : a / b; }

// The gauge of a column command's pass over the rows. A cancelled pass keeps
// the rows it has written, leaves the cursor on the output column and ends
// the command as not done.
class TColumn_Pass {
 public:
  TColumn_Pass(TSuperGrid& sheet, std::int32_t column)
      : m_sheet(sheet), m_column(column), m_progress(sheet.First_Data_Row(), sheet.RowCount()) {}
  void Step(std::int32_t row) {
    if (m_progress.Step(row)) return;
    // As TSuperGrid_Engine::End_Column_Command ends a whole pass.
    m_sheet.Renew(false, false, m_column, 0, true);
    Zardoz_Show_Aborted();
    throw EZardozAbort();
  }

 private:
  TSuperGrid& m_sheet;
  std::int32_t m_column;
  TZardozLoopProgress m_progress;
};

// A column named by an option must lie in the sheet. A script can name any
// number: a column past the last one would take no result, and the Use column
// would have its switches overwritten by numbers, while the command counted as
// done. Inputs may read the Use column; results go to data columns only.
constexpr std::int32_t Any_Column = 1;
constexpr std::int32_t Data_Column = 2;

bool column_in_sheet(const TSuperGrid& sheet, int column, const char* section, const char* key,
                     std::int32_t first = Data_Column) {
  const std::int32_t last = sheet.ColCount() - 1;
  if (column >= first && column <= last) return true;
  Zardoz_Error("Column " + std::to_string(column) + " (" + section + " " + key + ") is not a " +
               (first == Data_Column ? "data " : "") + "column of the datasheet (" + std::to_string(first) + " to " +
               std::to_string(last) + "); the datasheet is unchanged.");
  return false;
}

// A colour component or decimal colour: the cell read as a whole integer.
// An empty cell, a text or a fraction is no colour and leaves the row alone
// (reading them as 0 would write black over the row's colours).
bool read_colour_integer(const std::string& text, int& value) {
  const std::string trimmed = Trim_Text(text);
  value = 0;
  if (trimmed.empty()) return false;
  int status = 0;
  Text_To_Integer_Status(trimmed, value, status);
  return status == 0;
}

struct TColourColumn {
  const char* key;
  int column;
};

// A colour conversion that found no whole number to convert says so: the
// columns are often right for another sheet, and silence would pass for a
// done conversion.
bool colours_converted(TSuperGrid& sheet, bool was_modified, std::int32_t converted, const char* section,
                       std::initializer_list<TColourColumn> inputs) {
  if (converted > 0) return true;
  // Nothing was written: a question to save the sheet later would be about
  // nothing.
  sheet.Set_Modified(was_modified);
  std::int32_t rows = 0;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
    for (std::int32_t column = 2; column < sheet.ColCount(); ++column)
      if (!Trim_Text(sheet.Cells(column, row)).empty()) {
        ++rows;
        break;
      }
  std::string columns;
  std::size_t n = 0;
  for (const TColourColumn& input : inputs) {
    if (n > 0) columns += n + 1 == inputs.size() ? " and " : ", ";
    const std::string title = Trim_Text(sheet.Cells(input.column, 0));
    columns += "column " + std::to_string(input.column) + (title.empty() ? "" : " \"" + title + "\"") + " (" +
               section + " " + input.key + ")";
    ++n;
  }
  Zardoz_Error(rows == 0 ? "Nothing was converted: the datasheet has no rows of data."
                         : "Nothing was converted: none of the datasheet's " + Integer_To_Grouped_Text(rows) +
                               " rows of data holds " +
                               (inputs.size() > 1 ? "whole numbers in each of " : "a whole number in ") + columns +
                               "; the datasheet is unchanged.");
  return false;
}

// Closes the progress window when the translation ends, also by an error.
struct TProgressClose {
  ~TProgressClose() { Zardoz_Close(); }
};

}  // namespace

void TSuperGrid_Engine::End_Column_Command(std::int32_t column, std::int32_t row) {
  SuperGrid->Renew(false, false, column, row, true);
}

bool TSuperGrid_Engine::Column_Absolute(const TColumn_Absolute_Options& options) {
  const int input = options.INPUT_COLUMN, output = options.OUTPUT_COLUMN, decimals = options.DECIMALS;
  if (!column_in_sheet(*SuperGrid, input, "COLUMN_ABSOLUTE", "INPUT_COLUMN", Any_Column) ||
      !column_in_sheet(*SuperGrid, output, "COLUMN_ABSOLUTE", "OUTPUT_COLUMN"))
    return false;
  Zardoz_Show_Line("Computing absolute values ...");
  TSuperGrid& sheet = *SuperGrid;
  TColumn_Pass pass(sheet, output);
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    pass.Step(row);
    if (sheet.Cell_Is_Empty(input, row)) continue;
    const double value = cell_value(sheet, input, row);
    sheet.Add(output, row, is_null(value) ? std::string() : Real_To_Text(decimals, std::fabs(value)));
  }
  End_Column_Command(output);
  return true;
}

bool TSuperGrid_Engine::Column_And_Column_Math(const TColumn_Math_Options& options) {
  const int column_a = options.COLUMN_A, column_b = options.COLUMN_B, operation = options.OPERATION;
  const int column_c = options.COLUMN_C, decimals = options.DECIMALS;
  if (!column_in_sheet(*SuperGrid, column_a, "COLUMN_MATH", "COLUMN_A", Any_Column) ||
      !column_in_sheet(*SuperGrid, column_b, "COLUMN_MATH", "COLUMN_B", Any_Column) ||
      !column_in_sheet(*SuperGrid, column_c, "COLUMN_MATH", "COLUMN_C"))
    return false;
  Zardoz_Show_Line("Performing column & column math ...");
  TSuperGrid& sheet = *SuperGrid;
  TColumn_Pass pass(sheet, column_c);
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    pass.Step(row);
    const double a = cell_value(sheet, column_a, row), b = cell_value(sheet, column_b, row);
    if (is_null(a) || is_null(b)) {
      sheet.Add(column_c, row, "");
      continue;
    }
    double result = 0;
    switch (operation) {
      case 1: result = a + b; break;
      case 2: result = a - b; break;
      case 3: result = a * b; break;
      case 4: result = quotient(a, b); break;
      default: break;
    }
    sheet.Add(column_c, row, Real_To_Text(decimals, result));
  }
  End_Column_Command(column_c);
  return true;
}

bool TSuperGrid_Engine::Column_And_Constant_Math(const TColumn_Constant_Math_Options& options) {
  const int column_a = options.COLUMN_A, operation = options.OPERATION;
  const double k = options.CONSTANT;
  const int column_b = options.COLUMN_B, decimals = options.DECIMALS;
  if (!column_in_sheet(*SuperGrid, column_a, "COLUMN_AND_CONSTANT_MATH", "COLUMN_A", Any_Column) ||
      !column_in_sheet(*SuperGrid, column_b, "COLUMN_AND_CONSTANT_MATH", "COLUMN_B"))
    return false;
  Zardoz_Show_Line("Performing column & constant math ...");
  TSuperGrid& sheet = *SuperGrid;
  TColumn_Pass pass(sheet, column_b);
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    pass.Step(row);
    double a = 0;
    // Bearings, hemisphere letters and mixed fractions are numbers here.
    if (!Text_To_Real_Mixed_Local(std::string(sheet.Cell(column_a, row)), a)) {
      sheet.Add(column_b, row, "");
      continue;
    }
    double result = 0;
    switch (operation) {
      case 1: result = a + k; break;
      case 2: result = a - k; break;
      case 3: result = a * k; break;
      case 4: result = quotient(a, k); break;
      case 13: result = k - a; break;
      case 14: result = quotient(k, a); break;
      default: break;
    }
    sheet.Add(column_b, row, Real_To_Text(decimals, result));
  }
  End_Column_Command(column_b);
  return true;
}

bool TSuperGrid_Engine::Column_Filter(const TColumn_Filter_Options& options) {
  const char* const section = "COLUMN_FILTER";
  const int column = options.COLUMN;
  const bool low_filter = options.LOW_STOP_FILTER;
  const double low_cutoff = options.LOW_STOP_CUTOFF;
  const std::string& low_replacement = options.LOW_STOP_REPLACEMENT;
  const bool high_filter = options.HIGH_STOP_FILTER;
  const double high_cutoff = options.HIGH_STOP_CUTOFF;
  const std::string& high_replacement = options.HIGH_STOP_REPLACEMENT;
  if (!column_in_sheet(*SuperGrid, column, section, "COLUMN")) return false;
  Zardoz_Show_Line("Filtering column data ...");
  TSuperGrid& sheet = *SuperGrid;
  TColumn_Pass pass(sheet, column);
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    pass.Step(row);
    double value = 0;
    if (!Try_Text_To_Real(std::string(sheet.Cell(column, row)), value)) continue;
    // Both tests look at the value as read, before any replacement.
    if (low_filter && value < low_cutoff) sheet.Add(column, row, low_replacement);
    if (high_filter && value > high_cutoff) sheet.Add(column, row, high_replacement);
  }
  End_Column_Command(column);
  return true;
}

bool TSuperGrid_Engine::Column_Fix(const TColumn_Fix_Options& options) {
  const int first = options.STARTING_COLUMN, last = options.ENDING_COLUMN, decimals = options.DECIMALS;
  // An ending column before the starting one fixes nothing, as asked.
  if (first <= last && (!column_in_sheet(*SuperGrid, first, "COLUMN_FIX", "STARTING_COLUMN") ||
                        !column_in_sheet(*SuperGrid, last, "COLUMN_FIX", "ENDING_COLUMN")))
    return false;
  Zardoz_Show_Line("Fixing column(s) ...");
  TSuperGrid& sheet = *SuperGrid;
  for (std::int32_t col = first; col <= last; ++col) {
    TColumn_Pass pass(sheet, first);
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
      pass.Step(row);
      if (sheet.Cell_Is_Empty(col, row)) continue;
      // Blanks, tabs and commas go whatever the locale's separators are.
      std::string text;
      for (char c : sheet.Cell(col, row))
        if (c != ' ' && c != '\t' && c != ',') text += c;
      const double value = text.empty() ? Failed_Conversion_Value : Text_To_Real_Def(text, Failed_Conversion_Value);
      sheet.Add(col, row, is_null(value) ? std::string() : Real_To_Text(decimals, value));
    }
  }
  End_Column_Command(first);
  return true;
}

bool TSuperGrid_Engine::Column_Increment(const TColumn_Increment_Options& options) {
  const int column = options.COLUMN, starting_row = options.STARTING_ROW, ending_row = options.ENDING_ROW;
  double value = options.INITIAL_VALUE;
  const double increment = options.INCREMENT;
  const int decimals = options.DECIMALS;
  if (!column_in_sheet(*SuperGrid, column, "INCREMENT", "COLUMN")) return false;
  Zardoz_Show_Line("Initializing data column # " + Integer_To_Grouped_Text(column) + " ...");
  TSuperGrid& sheet = *SuperGrid;
  // Rows count data rows from 1; the starting row is written even when the
  // ending row lies before it. A starting row below 1 (a script may set one)
  // keeps the series' values where they fall, but the rows before the first
  // data row hold the titles and units: they are not written.
  int data_row = starting_row;
  TZardozLoopProgress progress(starting_row, static_cast<std::int64_t>(ending_row) + 1);
  do {
    if (!progress.Step(data_row)) {
      End_Column_Command(column, std::max(sheet.Grid_Row_Of(starting_row), sheet.First_Data_Row()));
      Zardoz_Show_Aborted();
      throw EZardozAbort();
    }
    const std::int32_t row = sheet.Grid_Row_Of(data_row);
    while (row >= sheet.RowCount() - 1) sheet.Set_RowCount(sheet.RowCount() + 10);
    if (row >= sheet.First_Data_Row()) sheet.Add(column, row, Real_To_Text(decimals, value));
    value += increment;
    ++data_row;
  } while (data_row <= ending_row);
  End_Column_Command(column, std::max(sheet.Grid_Row_Of(starting_row), sheet.First_Data_Row()));
  return true;
}

bool TSuperGrid_Engine::Column_Merge(const TColumn_Merge_Options& options) {
  const int column_a = options.COLUMN_A, column_b = options.COLUMN_B, column_c = options.COLUMN_C;
  const std::string& separator = options.SEPARATOR;
  if (!column_in_sheet(*SuperGrid, column_a, "COLUMN_MERGE", "COLUMN_A", Any_Column) ||
      !column_in_sheet(*SuperGrid, column_b, "COLUMN_MERGE", "COLUMN_B", Any_Column) ||
      !column_in_sheet(*SuperGrid, column_c, "COLUMN_MERGE", "COLUMN_C"))
    return false;
  TSuperGrid& sheet = *SuperGrid;
  TColumn_Pass pass(sheet, column_c);
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    pass.Step(row);
    if (sheet.Cell_Is_Empty(column_a, row) && sheet.Cell_Is_Empty(column_b, row)) continue;
    sheet.Add(column_c, row, sheet.Cells(column_a, row) + separator + sheet.Cells(column_b, row));
  }
  End_Column_Command(column_c);
  return true;
}

bool TSuperGrid_Engine::Column_Translate(const TColumn_Translate_Options& options) {
  const int input = options.INPUT_COLUMN, output = options.OUTPUT_COLUMN;
  const std::string& table_name = options.TRANSLATION_TABLE;
  if (!column_in_sheet(*SuperGrid, input, "COLUMN_TRANSLATE", "INPUT_COLUMN", Any_Column) ||
      !column_in_sheet(*SuperGrid, output, "COLUMN_TRANSLATE", "OUTPUT_COLUMN"))
    return false;
  TSynonym synonyms;
  try {
    if (!dm) throw EOvError("The project database is not available.");
    synonyms.Load(table_name, &dm->ADOConnection1);
    synonyms.Open();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
  TProgressClose close;
  Zardoz_Show_Line("Translating ...");
  TSuperGrid& sheet = *SuperGrid;
  // The table is read once, its targets in upper case; the first of equal
  // targets wins, as a walk down the table would find it.
  std::unordered_map<std::string, std::string> replacements;
  TClientDataSet& rows = *synonyms.Dataset();
  for (rows.First(); !rows.Eof(); rows.Next())
    replacements.emplace(Upper_Case(rows.FieldByName("Target").AsString()), rows.FieldByName("Replacement").AsString());
  TColumn_Pass pass(sheet, output);
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    pass.Step(row);
    const std::string key = Upper_Case(sheet.Cells(input, row));
    if (key.empty()) continue;
    const auto found = replacements.find(key);
    if (found != replacements.end()) sheet.Add(output, row, found->second);
  }
  End_Column_Command(output);
  return true;
}

bool TSuperGrid_Engine::Decimal_To_RGB(const TColor_Columns& options) {
  const int decimal = options.DECIMAL_COLUMN, red = options.RED_COLUMN, green = options.GREEN_COLUMN,
            blue = options.BLUE_COLUMN;
  if (!column_in_sheet(*SuperGrid, decimal, "DECIMAL_TO_RGB", "DECIMAL_COLUMN", Any_Column) ||
      !column_in_sheet(*SuperGrid, red, "DECIMAL_TO_RGB", "RED_COLUMN") ||
      !column_in_sheet(*SuperGrid, green, "DECIMAL_TO_RGB", "GREEN_COLUMN") ||
      !column_in_sheet(*SuperGrid, blue, "DECIMAL_TO_RGB", "BLUE_COLUMN"))
    return false;
  Zardoz_Show_Line("Converting decimal colors to RGB ...");
  TSuperGrid& sheet = *SuperGrid;
  const bool was_modified = sheet.Modified();
  TColumn_Pass pass(sheet, red);
  std::int32_t converted = 0;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    pass.Step(row);
    int value = 0;
    if (!read_colour_integer(sheet.Cells(decimal, row), value)) continue;
    sheet.Add(red, row, value & 255);
    sheet.Add(green, row, (value >> 8) & 255);
    sheet.Add(blue, row, (value >> 16) & 255);
    ++converted;
  }
  End_Column_Command(red);
  return colours_converted(sheet, was_modified, converted, "DECIMAL_TO_RGB", {{"DECIMAL_COLUMN", decimal}});
}

bool TSuperGrid_Engine::RGB_To_Decimal(const TColor_Columns& options) {
  const int red = options.RED_COLUMN, green = options.GREEN_COLUMN, blue = options.BLUE_COLUMN,
            decimal = options.DECIMAL_COLUMN;
  if (!column_in_sheet(*SuperGrid, red, "RGB_TO_DECIMAL", "RED_COLUMN", Any_Column) ||
      !column_in_sheet(*SuperGrid, green, "RGB_TO_DECIMAL", "GREEN_COLUMN", Any_Column) ||
      !column_in_sheet(*SuperGrid, blue, "RGB_TO_DECIMAL", "BLUE_COLUMN", Any_Column) ||
      !column_in_sheet(*SuperGrid, decimal, "RGB_TO_DECIMAL", "DECIMAL_COLUMN"))
    return false;
  Zardoz_Show_Line("Converting RGB to decimal colors ...");
  TSuperGrid& sheet = *SuperGrid;
  const bool was_modified = sheet.Modified();
  TColumn_Pass pass(sheet, decimal);
  std::int32_t converted = 0;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    pass.Step(row);
    int r = 0, g = 0, b = 0;
    if (!read_colour_integer(sheet.Cells(red, row), r) || !read_colour_integer(sheet.Cells(green, row), g) ||
        !read_colour_integer(sheet.Cells(blue, row), b))
      continue;
    sheet.Add(decimal, row, (r & 255) + 256 * (g & 255) + 65536 * (b & 255));
    ++converted;
  }
  End_Column_Command(decimal);
  return colours_converted(sheet, was_modified, converted, "RGB_TO_DECIMAL",
                           {{"RED_COLUMN", red}, {"GREEN_COLUMN", green}, {"BLUE_COLUMN", blue}});
}

bool TSuperGrid_Engine::Numbers_To_Colors(const TNumbers_To_Colors_Options& options) {
  const int number = options.NUMBER_COLUMN, color = options.COLOR_COLUMN;
  if (!column_in_sheet(*SuperGrid, number, "NUMBERS_TO_COLORS", "NUMBER_COLUMN", Any_Column) ||
      !column_in_sheet(*SuperGrid, color, "NUMBERS_TO_COLORS", "COLOR_COLUMN"))
    return false;
  Zardoz_Show_Line("Performing number to color conversion ...");
  TSuperGrid& sheet = *SuperGrid;
  double minimum = 0, maximum = 0;
  Init_Min_Max(minimum, maximum);
  TZardozLoopProgress range_progress(sheet.First_Data_Row(), sheet.RowCount());
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    range_progress.Step_Or_Abort(row);
    if (!sheet.Cell_Is_Empty(number, row)) Update_Min_Max(minimum, maximum, cell_value(sheet, number, row));
  }
  const double range = std::fabs(maximum - minimum);
  TColumn_Pass pass(sheet, color);
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    pass.Step(row);
    if (!sheet.Cell_Is_Empty(number, row))
      sheet.Add(color, row, static_cast<std::int64_t>(Spectrum_Color(cell_value(sheet, number, row), minimum, range)));
  }
  End_Column_Command(color);
  return true;
}

bool TSuperGrid_Engine::Row_Sort(const TRow_Sort_Options& options) {
  // A key outside the sheet compares every row equal, and the sort would
  // shuffle tied rows while counting as done. The Use column is a key (the
  // frame sorts switched-on rows first by it).
  const char* const column_keys[] = {"INDEX_COLUMN", "INDEX_COLUMN2", "INDEX_COLUMN3"};
  std::vector<TSortCol> keys;
  for (std::size_t k = 0; k < options.Keys.size(); ++k) {
    if (!options.Used[k]) continue;
    if (!column_in_sheet(*SuperGrid, options.Keys[k].ColIndex, "ROW_SORT", column_keys[k], Any_Column)) return false;
    keys.push_back(options.Keys[k]);
  }
  SuperGrid->Sort_Rows(keys, 2);
  return true;
}

bool TSuperGrid_Engine::Filter_Columns_In_Sheet(const TRange_Filter_Options& options) {
  // A test on a column outside the sheet reads nothing, passes every row and
  // would leave the sheet unfiltered while the command counted as done.
  const char letters[] = "ABCDE";
  for (std::size_t k = 0; k < options.Tests.size(); ++k) {
    if (!options.Tests[k].FILTER) continue;
    const std::string key = std::string("COLUMN_") + letters[k];
    if (!column_in_sheet(*SuperGrid, options.Tests[k].COLUMN, "TV_FILTER", key.c_str(), Any_Column)) return false;
  }
  return true;
}
