#include "import_export/datasheet_exchange/datasheet_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coords/units.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/general_real_text.h"
#include "core/option_read_record.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet_tools/engine/delimited_text_export.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/import_layer/import_formats.h"
#include "core/loop_progress.h"
#include "datasheet/super_grid.h"
#include "import_export/exchange/workbook_reader.h"
#include "import_export/import_layer/workbook_cells.h"
#include "platform/atomic_file.h"
#include "platform/desktop_open.h"

namespace {

// The number under which every failure of the workbook exchange is shown.
constexpr int Workbook_Error_Number = 1096;
// A worksheet's rows.
constexpr std::int64_t Max_Sheet_Rows = 1048576;

bool script_run() { return DNA && DNA->Batch_Mode(); }

// A whole number: digits with an optional sign, or "$" and hexadecimal
// digits. Only values a double holds exactly count, so that no digit is lost.
bool whole_number(std::string_view text, double& value) {
  if (text.empty()) return false;
  long long read = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  int base = 10;
  bool negative = false;
  if (*first == '-' || *first == '+') {
    negative = *first == '-';
    ++first;
  }
  if (first < last && *first == '$') {
    base = 16;
    ++first;
  }
  if (first == last || *first == '-' || *first == '+') return false;
  const auto [end, error] = std::from_chars(first, last, read, base);
  if (error != std::errc() || end != last) return false;
  if (read > (1LL << 53)) return false;
  value = negative ? -static_cast<double>(read) : static_cast<double>(read);
  return true;
}

// A cell as it goes to the worksheet; a number with the format code that
// shows it as the datasheet did ("0.00" for 12.50), when the general format
// would not.
struct TExportCell {
  enum TKind { Empty, Number, Date, Text } Kind = Empty;
  double Value = 0;
  std::string Format;
};

// Whether a format code is one the datasheet writes and reads: "0"s, "#"s
// and "," before an optional "." and "0"s.
bool simple_number_format(std::string_view code) {
  if (code.empty()) return false;
  const std::size_t point = code.find('.');
  const std::string_view whole = code.substr(0, point);
  if (whole.find_first_not_of("#0,") != std::string_view::npos) return false;
  if (point == std::string_view::npos) return whole.find('0') != std::string_view::npos;
  return code.substr(point + 1).find_first_not_of('0') == std::string_view::npos;
}

// A number cell's text in the datasheet: through its format when that shows
// every digit of the value (the "12.50" a "0.00" cell shows), else in the
// general format, so that a format of fewer decimals never cuts a value.
std::string number_text(double value, const std::string& format, const TFormatSettings& settings) {
  if (simple_number_format(format)) {
    const std::string shown = Format_Float_Pattern(value, format, settings);
    double back = 0;
    if (Try_Text_To_Real_Settings(shown, settings, back) && back == value) return shown;
  }
  return Real_To_General_Text_Settings(value, settings);
}

// The format code that shows the value as the text writes it: its digits
// before the point ("0", "000" for a leading-zero "007", "#" for none, or
// grouped "#,##0"), then exactly its decimals; empty when none does.
std::string format_of_text(std::string_view text, double value, const TFormatSettings& settings) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  const std::size_t point = settings.DecimalSeparator.empty() ? std::string_view::npos
                                                              : digits.find(settings.DecimalSeparator);
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : digits.substr(point + settings.DecimalSeparator.size());
  if (fraction.find_first_not_of("0123456789") != std::string_view::npos) return {};
  std::string code;
  if (whole.empty())
    code = "#";
  else if (whole.find_first_not_of("0123456789") != std::string_view::npos)
    code = "#,##0";
  else if (whole.size() > 1 && whole.front() == '0')
    code.assign(whole.size(), '0');
  else
    code = "0";
  if (point != std::string_view::npos) code += "." + std::string(fraction.size(), '0');
  return Format_Float_Pattern(value, code, settings) == text ? code : std::string();
}

// No thousands separator that could join unrelated digits ("1,2,3").
bool without_grouping(std::string_view text, const TFormatSettings& settings) {
  return settings.ThousandSeparator.empty() || text.find(settings.ThousandSeparator) == std::string_view::npos;
}

TExportCell classify(std::string_view text, bool date_column) {
  TExportCell cell;
  if (text.empty()) return cell;
  const std::string trimmed = Trim_Text(text);
  const TFormatSettings& settings = Local_Format_Settings();
  // "$" and hexadecimal digits go as their whole number.
  if (trimmed.find('$') != std::string::npos && whole_number(trimmed, cell.Value)) {
    cell.Kind = TExportCell::Number;
    return cell;
  }
  double real = 0;
  if (!trimmed.empty() && Try_Text_To_Real(trimmed, real) && std::isfinite(real)) {
    // A number goes as a number when it comes back as the same text: in the
    // general format, or through the format code of its own digits. Others
    // that read as the same value ("+5", "1e3") go as numbers too; digits
    // a double cannot hold (an account number of 20 digits) stay text.
    const std::string general = Real_To_General_Text_Settings(real, settings);
    double back = 0;
    if (general == trimmed) {
      cell.Kind = TExportCell::Number;
    } else if (std::string code = format_of_text(trimmed, real, settings); !code.empty()) {
      cell.Kind = TExportCell::Number;
      cell.Format = std::move(code);
    } else if (without_grouping(trimmed, settings) && Try_Text_To_Real_Settings(general, settings, back) &&
               back == real) {
      cell.Kind = TExportCell::Number;
    }
    if (cell.Kind == TExportCell::Number) {
      cell.Value = real;
      return cell;
    }
  }
  // Dates travel as dates: a DATE column's cells, and any text the user's
  // locale writes as that very date, so that reading it back gives the same
  // text.
  double date = 0;
  int status = -1;
  Text_To_DateTime_Status(trimmed, date, status);
  if (status == 0 && date > 0 && (date_column || Date_Time_Local_Text(date) == trimmed)) {
    cell.Kind = TExportCell::Date;
    cell.Value = date;
    return cell;
  }
  cell.Kind = TExportCell::Text;
  return cell;
}

void check(lxw_error error, const std::string& file) {
  if (error != LXW_NO_ERROR) throw EOvError("Unable to write " + file + ": " + lxw_strerror(error));
}

// A cell's text in the datasheet, trimmed: numbers in the user's locale.
std::string trimmed_cell_text(const TWorkbookCell& cell) {
  if (cell.Kind == TWorkbookCell::TKind::Number) return number_text(cell.Number, cell.Format, Local_Format_Settings());
  return Trim_Text(Workbook_Cell_Text(cell));
}

}  // namespace

TXlsObject::TXlsObject(TSuperGrid& sheet, TXlsOptions options) : SuperGrid(sheet), m(std::move(options)) {}

std::string TXlsObject::Worksheet_Name(const std::string& sheet_file_name) {
  if (sheet_file_name.empty() || Lower_Case(sheet_file_name).find("untitled") != std::string::npos) return "Orvane Data";
  std::string name = std::filesystem::path(sheet_file_name).stem().string();
  for (char& c : name)
    if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) c = '_';
  // Cut at 31 characters without splitting a UTF-8 character.
  std::size_t characters = 0, end = 0;
  while (end < name.size() && characters < 31) {
    ++end;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    ++characters;
  }
  name.resize(end);
  if (name.empty() || name.front() == '\'' || name.back() == '\'') name = "Orvane Data";
  return name;
}

bool TXlsObject::Export_Data() {
  Zardoz_Show_Line("Counting used rows ...");
  std::int32_t last_column = 0, last_row = 0;
  SuperGrid.Get_Used_Cols_Rows(last_column, last_row);
  Zardoz_Show_Line("Used Rows = " + Integer_To_Grouped_Text(last_row - 2));

  std::string file = m.Xls_Output_File_name;
  if (Trim_Text(file).empty()) {
    Zardoz_Error("The datasheet was not exported: no workbook file is named.", Workbook_Error_Number);
    return false;
  }
  if (!std::filesystem::path(file).has_extension()) file += ".xlsx";

  try {
    Zardoz_Show_Line("Opening Excel ...");
    platform::TAtomicFile target(file);
    if (target.Failed()) throw EOvError(target.Error_Text());
    const std::string temp_folder = Get_Temp_Folder();
    lxw_workbook_options options{};
    // Rows go to the file as they are written: a sheet of a million rows is
    // never held twice in memory.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(temp_folder.c_str());
    options.use_zip64 = LXW_TRUE;
    struct TWorkbook {
      lxw_workbook* book;
      ~TWorkbook() {
        if (book) lxw_workbook_free(book);
      }
    } workbook{workbook_new_opt(target.Temporary_Name().c_str(), &options)};
    if (!workbook.book) throw EOvError("Unable to write " + file + ": the workbook cannot be created");
    lxw_format* date_format = workbook_add_format(workbook.book);
    format_set_num_format(date_format, "yyyy-mm-dd");
    lxw_format* date_time_format = workbook_add_format(workbook.book);
    format_set_num_format(date_time_format, "yyyy-mm-dd hh:mm:ss");
    // One format per code the cells need.
    std::map<std::string, lxw_format*> formats;
    const auto number_format = [&](const std::string& code) -> lxw_format* {
      if (code.empty()) return nullptr;
      lxw_format*& format = formats[code];
      if (!format) {
        format = workbook_add_format(workbook.book);
        format_set_num_format(format, code.c_str());
      }
      return format;
    };
    const std::string name = Worksheet_Name(SuperGrid.File_Name);
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook.book, name.c_str());
    if (!worksheet) throw EOvError("'" + name + "' cannot name a worksheet.");

    Zardoz_Show_Line("Copying data ...");
    lxw_row_t out_row = 0;
    const auto put_text = [&](lxw_col_t column, const std::string& text) {
      if (!text.empty()) check(worksheet_write_string(worksheet, out_row, column, text.c_str(), nullptr), file);
    };
    if (m.Xls_export_include_header) {
      for (std::int32_t col = 2; col <= last_column; ++col)
        put_text(static_cast<lxw_col_t>(col - 2), SuperGrid.Cells(col, 0));
      ++out_row;
      if (m.Xls_include_units) {
        for (std::int32_t col = 2; col <= last_column; ++col)
          put_text(static_cast<lxw_col_t>(col - 2), Units_Row_Text(SuperGrid, col));
        ++out_row;
      }
    }
    std::vector<bool> date_column(static_cast<std::size_t>(last_column) + 1, false);
    for (std::int32_t col = 2; col <= last_column; ++col)
      date_column[static_cast<std::size_t>(col)] = SuperGrid.ColType(col) == Column_Type_Of_Name("DATE");
    TZardozLoopProgress progress(SuperGrid.First_Data_Row(), last_row + 1);
    for (std::int32_t row = SuperGrid.First_Data_Row(); row <= last_row; ++row) {
      progress.Step_Or_Abort(row);
      if (!SuperGrid.RowEnabled(row)) continue;
      if (row > Max_Sheet_Rows) break;
      if (out_row >= Max_Sheet_Rows) {
        Zardoz_Error(Format_Text("The maximum number of Excel rows (%d) has been exceeded: the rows after datasheet "
                                 "row %d are not in the workbook.",
                                 static_cast<int>(Max_Sheet_Rows), static_cast<int>(SuperGrid.Data_Row_Of(row) - 1)),
                     Workbook_Error_Number);
        break;
      }
      for (std::int32_t col = 2; col <= last_column; ++col) {
        const std::string_view text = SuperGrid.Cell(col, row);
        const TExportCell cell = classify(text, date_column[static_cast<std::size_t>(col)]);
        const auto column = static_cast<lxw_col_t>(col - 2);
        switch (cell.Kind) {
          case TExportCell::Empty:
            break;
          case TExportCell::Number:
            check(worksheet_write_number(worksheet, out_row, column, cell.Value, number_format(cell.Format)), file);
            break;
          case TExportCell::Date: {
            const bool with_time = cell.Value != std::floor(cell.Value);
            check(worksheet_write_number(worksheet, out_row, column, cell.Value,
                                         with_time ? date_time_format : date_format),
                  file);
            break;
          }
          case TExportCell::Text:
            check(worksheet_write_string(worksheet, out_row, column, std::string(text).c_str(), nullptr), file);
            break;
        }
      }
      ++out_row;
    }
    Zardoz_Show_Line("Copying Data to Excel ...");
    const lxw_error closed = workbook_close(workbook.book);
    workbook.book = nullptr;
    if (closed != LXW_NO_ERROR) throw EOvError("Unable to write " + file + ": " + lxw_strerror(closed));
    target.Commit();
  } catch (const EZardozAbort&) {
    throw;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what(), Workbook_Error_Number);
    return false;
  }
  if (m.Xls_Export_Edit_File && !script_run()) platform::Open_With_Default_Application(file);
  return true;
}

namespace {

// The chosen worksheet as the layer's rows, from cell A1 so that values
// further in keep their columns: numbers through their format when it shows
// every digit, dates in the user's locale. The other worksheets are named
// in `left`.
TRawFile read_worksheet(const std::string& file, int sheet_number, std::string& read, std::string& left) {
  std::unique_ptr<TWorkbookReader> workbook;
  TWorkbookRange range;
  try {
    workbook = TWorkbookReader::Open(file);
    const std::vector<std::string>& names = workbook->Sheet_Names();
    const int count = static_cast<int>(names.size());
    if (sheet_number < 1 || count < sheet_number)
      Refuse_File(file, Format_Text("the worksheet number %d (XLS2DATAGRID DATASHEET) is not among its %d worksheets",
                                    sheet_number, count));
    read = names[static_cast<std::size_t>(sheet_number - 1)];
    for (int k = 0; k < count; ++k)
      if (k != sheet_number - 1) left += (left.empty() ? "" : ", ") + names[static_cast<std::size_t>(k)];
    Zardoz_Show_Line("Copying to memory ...");
    range = workbook->Used_Range(sheet_number - 1);
  } catch (const EImportFault&) {
    throw;
  } catch (const EOvError& error) {
    Refuse_File(file, error.what());
  }
  TRawFile raw;
  raw.File = file;
  TRawGroup& group = raw.Groups.emplace_back();
  group.Name = read;
  group.Worksheet = true;
  const int rows = range.Empty() ? 0 : range.First_Row + range.Rows;
  const int columns = range.Empty() ? 0 : range.First_Column + range.Columns;
  TZardozLoopProgress progress(0, rows);
  for (int r = 0; r < rows; ++r) {
    progress.Step_Or_Abort(r);
    TRawRow& row = group.Rows.emplace_back(r + 1);
    for (int c = 0; c < columns; ++c) {
      const int rr = r - range.First_Row, cc = c - range.First_Column;
      if (rr < 0 || cc < 0 || rr >= range.Rows || cc >= range.Columns) {
        row.Add(std::string_view());
        continue;
      }
      const TWorkbookCell& cell = range.At(rr, cc);
      row.Add(Workbook_Raw_Kind(cell.Kind), cell.Number, trimmed_cell_text(cell));
    }
    row.Trim_Empty_End();
  }
  return raw;
}

}  // namespace

bool TXlsObject::Import_Data() {
  const std::string& file = m.Xls_File_name;
  const TSheetImportLog log;
  TImportReport report(file);
  TTableSheetTarget target(SuperGrid);
  TImportOptions options;
  const bool header = m.Xls_File_Has_Header && m.Use_Header_Information;
  std::string read, left;
  Zardoz_Show_Line("Opening Excel (" + file + ") ...");
  const TImportOutcome outcome =
      Import_Into_Sheet(Import_Format(Workbook_Table_Format), file, target, options, report, [&] {
        TRawFile raw = read_worksheet(file, m.Sheet_Number, read, left);
        TRawGroup& group = raw.Groups.front();
        if (header && !group.Rows.empty()) {
          // The first row holds the titles, and the next the units unless
          // the sheet has one header row only.
          const TRawRow& titles = group.Rows.front();
          group.Titles_Line = titles.Line;
          for (std::size_t c = 0; c < titles.Size(); ++c) group.Titles.emplace_back(titles.Text(c));
          group.Rows.erase(group.Rows.begin());
          if (!m.One_Header_Row) target.Take_Units_Rows(raw);
        }
        return raw;
      });
  if (!outcome.Imported) return false;
  // A workbook of several sheets gives one: the user learns which, and
  // which were not read.
  report.Note("Worksheets", "Read the worksheet \"" + read + "\" of " + Import_File_Name(file) +
                                (left.empty() ? "." : "; not read: " + left + " (XLS2DATAGRID DATASHEET chooses one)."));
  Zardoz_Show_Line(std::to_string(outcome.Rows_Written) + " rows of " + Import_File_Name(file) + " read.");
  SuperGrid.Optimize();
  return true;
}
