#include "import_export/import_layer/datasheet_target.h"

#include <algorithm>
#include <filesystem>

#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/data_gator.h"
#include "datasheet/super_grid.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/import_layer/import_report.h"

namespace {

// The sheet's data columns begin right of the row numbers and the Use column.
constexpr std::int32_t First_Sheet_Column = 2;

// A units-row text as a column kind, ignoring case; 0 when it names none.
std::int32_t kind_of_name(const std::string& name) {
  for (std::int32_t code = 1; code <= Column_Type_Count; ++code)
    if (Texts_Equal(Column_Type_Name(code), name, false)) return code;
  return 0;
}

}  // namespace

TValueKind Sheet_Column_Kind(std::int32_t column_type) {
  switch (column_type) {
    case ctArea:
    case ctDensity:
    case ctMass:
    case ctTransmissivity:
    case ctVolume:
    case ctXY:
    case ctZValue:
      return TValueKind::Real;
    case ctDate:
      return TValueKind::DateTime;
    case ctBoolean:
      return TValueKind::Boolean;
    default:
      return TValueKind::Text;
  }
}

// --- The datasheet target -------------------------------------------------------------

TDatasheetTarget::TDatasheetTarget(TSuperGrid& sheet) : m_sheet(sheet) {}
TDatasheetTarget::~TDatasheetTarget() = default;

bool TDatasheetTarget::Prepare_Group(const TRawFile& file, const TRawGroup& group, TRowRules& rules) {
  std::vector<TSheetColumn> columns;
  if (!Sheet_Columns(file, group, columns) || columns.empty()) {
    m_left.push_back(group.Name);
    return false;
  }
  const auto most = static_cast<std::size_t>(TSuperGrid::Max_Columns - First_Sheet_Column);
  if (columns.size() > most)
    Refuse_File(file.File, Row_Place(file, group, group.Titles_Line > 0 ? group.Titles_Line : group.Line) + ": " +
                               std::to_string(columns.size()) + " columns, and a datasheet holds at most " +
                               std::to_string(most));
  if (m_columns.empty()) {
    m_columns = columns;
    m_first_group = group.Name;
  } else if (columns.size() != m_columns.size()) {
    // Rows of other columns under these titles would be shifted data.
    Refuse_File(file.File, group.Name + " has " + std::to_string(columns.size()) + " columns and " + m_first_group +
                               " " + std::to_string(m_columns.size()) + ": their rows cannot share one datasheet");
  }
  m_taken.push_back(group.Name);
  for (TSheetColumn& column : columns) {
    if (column.Type == 0) column.Type = column.Unit != Units_Undefined ? Column_Type_Of_Unit(column.Unit) : ctText;
    if (column.Field.Caption.empty()) column.Field.Caption = column.Title;
    rules.push_back(column.Field);
  }
  return true;
}

void TDatasheetTarget::Write_Group(TImportRows& rows) {
  TSuperGrid& fresh = [&]() -> TSuperGrid& {
    if (m_fresh) return *m_fresh;
    m_fresh = std::make_unique<TSuperGrid>(m_sheet.Personality);
    m_fresh->Units_Row = 1;
    m_fresh->Clear(static_cast<std::int32_t>(m_columns.size()) + 1, 0);
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
      const TSheetColumn& column = m_columns[k];
      m_fresh->Define_Column(First_Sheet_Column + static_cast<std::int32_t>(k), column.Title,
                             column.Type == 0 ? ctText : column.Type, Accepted_Column_Unit(column.Type, column.Unit));
    }
    return *m_fresh;
  }();
  const std::string& separator = fresh.NumericFormat.DecimalSeparator;
  std::int32_t row = fresh.First_Data_Row() + m_rows;
  fresh.Set_RowCount(row + static_cast<std::int32_t>(rows.Count()));
  std::string text;
  while (rows.Next()) {
    const TRawRow& raw = rows.Row();
    fresh.Set_Cells(0, row, std::to_string(fresh.Data_Row_Of(row)));
    fresh.Set_Cells(TSuperGrid::Use_Column, row, "1");
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
      const TFieldValue& value = rows[k];
      if (value.Null) continue;
      const TFieldRule& field = rows.Rules()[k];
      const auto col = First_Sheet_Column + static_cast<std::int32_t>(k);
      const auto cell = static_cast<std::size_t>(field.Cell);
      const bool number = field.Kind == TValueKind::Real || field.Kind == TValueKind::Integer;
      if (number && raw.Kind(cell) == TRawKind::Text) {
        // The file's own digits, every one of them, with the sheet's
        // separator: the sheet's readers take its numbers so.
        text.assign(raw.Text(cell));
        if (const std::string& from = rows.Write().Options().Notation.Decimal_Separator; from != separator)
          if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), separator);
        fresh.Set_Cells(col, row, text);
      } else {
        fresh.Set_Cells(col, row, raw.Text(cell));
      }
    }
    rows.Write().Count_Written();
    ++row;
    ++m_rows;
  }
}

void TDatasheetTarget::Before_Commit() {
  if (!m_fresh) return;
  m_sheet.Take_Contents(*m_fresh);
  m_fresh.reset();
}

// --- A table into the datasheet ------------------------------------------------------

void TTableSheetTarget::Take_Units_Rows(TRawFile& raw) {
  m_units.assign(raw.Groups.size(), {});
  TRefusalList refusals(raw.File);
  for (std::size_t g = 0; g < raw.Groups.size(); ++g) {
    TRawGroup& group = raw.Groups[g];
    if (group.Rows.empty()) {
      refusals.Add(group.Titles_Line, 0, group.Name, "", "the units row is missing: the table ends after its titles");
      continue;
    }
    const TRawRow units = std::move(group.Rows.front());
    group.Rows.erase(group.Rows.begin());
    for (std::size_t c = 0; c < units.Size(); ++c) {
      const std::string name(units.Text(c));
      std::int32_t type = ctText;
      TOV_Units unit = Units_Undefined;
      if (!name.empty()) {
        unit = Units_From_Enum_Name(name);
        type = unit != Units_Undefined ? Column_Type_Of_Unit(unit) : kind_of_name(name);
      }
      if (type == 0) {
        const std::string title = c < group.Titles.size() ? group.Titles[c] : std::string();
        const char* const why =
            "is neither a unit nor a column kind (the units row names each column's unit, such as XY_UTM_METERS, or "
            "its kind, such as DATE or TEXT)";
        // A worksheet's cell is named as the spreadsheet names it.
        if (group.Worksheet)
          refusals.Add(0, 0, "", "", Cell_Place(raw, group, units, c, title) + ": '" + name + "' " + why);
        else
          refusals.Add(units.Line, units.Column(c) > 0 ? units.Column(c) : static_cast<long long>(c + 1), title, name,
                       why);
        continue;
      }
      m_units[g].emplace_back(type, unit);
    }
  }
  refusals.Refuse_If_Any();
}

bool TTableSheetTarget::Sheet_Columns(const TRawFile& file, const TRawGroup& group,
                                      std::vector<TSheetColumn>& columns) {
  std::size_t width = group.Titles.size();
  for (const TRawRow& row : group.Rows) width = std::max(width, row.Size());
  const std::vector<std::pair<std::int32_t, TOV_Units>>* units = nullptr;
  // The units rows were taken from this file's groups, which the run may
  // have moved since: a group is known by its place among them.
  if (m_units.size() == file.Groups.size() && !file.Groups.empty()) {
    const auto g = static_cast<std::size_t>(&group - file.Groups.data());
    if (g < m_units.size()) units = &m_units[g];
  }
  for (std::size_t c = 0; c < width; ++c) {
    TSheetColumn column;
    column.Title = c < group.Titles.size() ? group.Titles[c] : std::to_string(First_Sheet_Column + c);
    if (units && c < units->size()) {
      column.Type = (*units)[c].first;
      column.Unit = (*units)[c].second;
    } else {
      column.Type = ctText;
    }
    column.Field.Kind = Sheet_Column_Kind(column.Type);
    column.Field.Cell = static_cast<int>(c);
    columns.push_back(std::move(column));
  }
  return true;
}

// --- Rows an import computes ------------------------------------------------------------

namespace {

// The rows of the computed sheet from its first data row, as raw rows of
// its columns 2 to the last one holding a title or a cell (`last`).
TRawFile computed_raw(const std::string& file, const TSuperGrid& computed, std::int32_t rows, std::int32_t& last) {
  const std::int32_t first = computed.First_Data_Row();
  last = 1;
  for (std::int32_t col = First_Sheet_Column; col < computed.ColCount(); ++col)
    for (std::int32_t row = 0; row < first + rows && last < col; ++row)
      if (row != 1 && !computed.Cell_Is_Empty(col, row)) last = col;
  TRawFile raw;
  raw.File = file;
  TRawGroup& group = raw.Groups.emplace_back();
  group.Name = Import_File_Name(file);
  for (std::int32_t row = first; row < first + rows; ++row) {
    TRawRow& out = group.Rows.emplace_back(static_cast<int>(row - first + 1));
    for (std::int32_t col = First_Sheet_Column; col <= last; ++col) out.Add(computed.Cell(col, row));
  }
  return raw;
}

class TComputedSheetTarget : public TDatasheetTarget {
 public:
  TComputedSheetTarget(TSuperGrid& sheet, const TSuperGrid& computed, const std::int32_t& last)
      : TDatasheetTarget(sheet), m_computed(computed), m_last(last) {}
  bool Sheet_Columns(const TRawFile&, const TRawGroup&, std::vector<TSheetColumn>& columns) override {
    for (std::int32_t col = First_Sheet_Column; col <= m_last; ++col) {
      TSheetColumn& column = columns.emplace_back();
      column.Title = m_computed.Cells(col, 0);
      if (column.Title.empty()) column.Title = std::to_string(col);
      column.Type = m_computed.ColType(col);
      column.Unit = m_computed.ColUnit(col);
      column.Field.Kind = TValueKind::Text;
      column.Field.Cell = col - First_Sheet_Column;
    }
    return !columns.empty();
  }

 private:
  const TSuperGrid& m_computed;
  const std::int32_t& m_last;
};

}  // namespace

TImportOutcome Import_Computed_Into_Sheet(const TImportFormat& format, const std::string& file, TSuperGrid& sheet,
                                          const std::function<std::int32_t(TSuperGrid& computed)>& fill) {
  TSuperGrid computed(sheet.Personality);
  computed.Clear(2, 100);
  // Every column an import may fill, untitled: the last one titled or
  // filled is the last the rows hold.
  computed.Set_ColCount(TSuperGrid::Max_Columns);
  std::int32_t last = 1;
  TImportReport report(file);
  TComputedSheetTarget target(sheet, computed, last);
  return Import_Into_Sheet(format, file, target, {}, report,
                           [&] { return computed_raw(file, computed, fill(computed), last); });
}

bool Import_Into_Tool_Sheet(TDataGator& tool, const TImportFormat& format, const std::string& file,
                            const std::function<std::int32_t(TSuperGrid& computed)>& fill) {
  if (!Import_Computed_Into_Sheet(format, file, tool.GatorGrid, fill).Imported) return false;
  tool.New_Datasheet = true;
  tool.Finalize();
  return true;
}

// --- The run ---------------------------------------------------------------------------

TSheetImportLog::TSheetImportLog() {
  if (ErrorObj) return;
  ErrorObj = std::make_unique<TErrorObj>((std::filesystem::path(Current_Project_Folder()) / "ImportError.log").string());
  m_own = true;
  try {
    ErrorObj->SetMode(elmFile);
  } catch (const EOvError& error) {
    // The import still tells the user everything on screen.
    Report_Run_Warning(error.what());
  }
}

TSheetImportLog::~TSheetImportLog() {
  if (m_own) ErrorObj.reset();
}

TImportOutcome Import_Into_Sheet(const TImportFormat& format, const std::string& file, TDatasheetTarget& target,
                                 const TImportOptions& options, TImportReport& report,
                                 const std::function<TRawFile()>& read) {
  const TSheetImportLog log;
  TImportOutcome outcome;
  TRawFile raw;
  if (!Read_Import_File(format, file, read ? read : [&] { return format.Read(file, options.Read); }, report, raw,
                        outcome))
    return outcome;
  return Import_Into_Sheet(raw, target, options, report);
}

TImportOutcome Import_Into_Sheet(const TRawFile& raw, TDatasheetTarget& target, const TImportOptions& options,
                                 TImportReport& report) {
  const TSheetImportLog log;
  return Import_Raw_File(raw, target, options, report);
}
