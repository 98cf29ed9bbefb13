// Worksheets as groups of raw rows: the used range row by row, a row's
// number and a cell's column those of the sheet, the first row the titles
// (an empty title named after its column's letters, as a spreadsheet shows
// it); rows without any value are passed over, since a sheet keeps no blank
// lines apart from its empty rows.
#include <memory>

#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "import_export/exchange/workbook_reader.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/text_rows.h"
#include "import_export/import_layer/workbook_cells.h"
#include "platform/text_lines.h"

TRawKind Workbook_Raw_Kind(TWorkbookCell::TKind kind) {
  switch (kind) {
    case TWorkbookCell::TKind::Number:
      return TRawKind::Number;
    case TWorkbookCell::TKind::Boolean:
      return TRawKind::Boolean;
    case TWorkbookCell::TKind::DateTime:
      return TRawKind::DateTime;
    default:
      return TRawKind::Text;
  }
}

namespace {

std::unique_ptr<TWorkbookReader> open_workbook(const std::string& file) {
  try {
    return TWorkbookReader::Open(file);
  } catch (const EOvError& error) {
    throw EImportFault(error.what());
  }
}

TRawGroup read_sheet(TWorkbookReader& workbook, int index, const TReadOptions& options, const TRawFile& file) {
  TRawGroup group;
  group.Name = workbook.Sheet_Names()[static_cast<std::size_t>(index)];
  group.Worksheet = true;
  TWorkbookValues sheet;
  try {
    sheet = workbook.Used_Values(index);
  } catch (const EOvError& error) {
    throw EImportFault(std::string(error.what()) + " (sheet " + group.Name + ")");
  }
  group.First_Column = sheet.First_Column + 1;
  bool titles_done = !options.Column_Titles;
  std::string scratch;
  // A sheet's rows are alike: each row's texts are given the room the one
  // before needed.
  std::size_t text_bytes = 0;
  const std::vector<TWorkbookValue>& values = sheet.Values;
  std::size_t next = 0;
  for (int r = 0; r < sheet.Rows; ++r) {
    if ((r & 4095) == 0 && Zardoz_Cancelled) throw EZardozAbort();
    const long long sheet_row = static_cast<long long>(sheet.First_Row) + r;
    // A row without values is left out, unless it holds the titles; the
    // first row of the range never lacks one.
    if (titles_done && (next == values.size() || values[next].Row != sheet_row)) continue;
    TRawRow row(sheet.First_Row + r + 1);
    row.Reserve(static_cast<std::size_t>(sheet.Columns), text_bytes);
    // The row's cells from the range's first column, the empty ones between
    // values as empty texts; after its last value a data row ends, since
    // empty cells at a row's end are dropped anyway, while the titles take
    // the range's whole width.
    const long long width = titles_done ? -1 : sheet.Columns;
    for (long long c = 0; c < width || (next < values.size() && values[next].Row == sheet_row); ++c) {
      const long long column = sheet.First_Column + c;
      if (next < values.size() && values[next].Row == sheet_row && values[next].Column == column) {
        const TWorkbookValue& value = values[next++];
        row.Add(Workbook_Raw_Kind(value.Kind), value.Number, Trim_View(Workbook_Value_View(value, scratch)));
      } else {
        row.Add(TRawKind::Text, 0, {});
      }
    }
    text_bytes = row.Text_Bytes();
    if (!titles_done) {
      for (std::size_t c = 0; c < row.Size(); ++c) {
        const std::string title(row.Text(c));
        group.Titles.push_back(title.empty() ? "Column " + Column_Letters(group.First_Column + static_cast<int>(c))
                                             : title);
      }
      group.Titles_Line = row.Line;
      titles_done = true;
      continue;
    }
    row.Trim_Empty_End();
    if (row.Size() > 0) group.Rows.push_back(std::move(row));
  }
  Check_Row_Widths(file, group, "the sheet " + group.Name);
  return group;
}

}  // namespace

TRawFile Read_Workbook_Blocks(const std::string& file, const TReadOptions& options) {
  const std::unique_ptr<TWorkbookReader> workbook = open_workbook(file);
  return Read_Workbook_Blocks(*workbook, file, options);
}

TRawFile Read_Workbook_Blocks(TWorkbookReader& workbook, const std::string& file, const TReadOptions& options) {
  TRawFile result;
  result.File = file;
  for (int i = 0; i < static_cast<int>(workbook.Sheet_Names().size()); ++i)
    result.Groups.push_back(read_sheet(workbook, i, options, result));
  return result;
}

TRawFile Read_Workbook_Table(const std::string& file, const TReadOptions& options) {
  TRawFile result;
  result.File = file;
  const std::unique_ptr<TWorkbookReader> workbook = open_workbook(file);
  const std::vector<std::string>& sheets = workbook->Sheet_Names();
  if (sheets.empty()) throw EImportFault("The workbook " + file + " has no worksheet.");
  int index = options.Sheet.empty() ? 0 : -1;
  for (int i = 0; index < 0 && i < static_cast<int>(sheets.size()); ++i)
    if (Texts_Equal(sheets[static_cast<std::size_t>(i)], options.Sheet, false)) index = i;
  if (index < 0) throw EImportFault("The workbook " + file + " has no worksheet named \"" + options.Sheet + "\".");
  result.Groups.push_back(read_sheet(*workbook, index, options, result));
  return result;
}
