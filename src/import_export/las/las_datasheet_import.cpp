#include "import_export/las/las_datasheet_import.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "coords/units.h"
#include "core/format_settings.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/las/las_import_format.h"

namespace {

TOV_Units Curve_Unit(const std::string& units) {
  if (units.empty()) return Units_Undefined;
  switch (units[0]) {
    case 'F': case 'f': return Linear_Feet;
    case 'I': case 'i': return Linear_Inches;
    case 'M': case 'm': return Linear_Meters;
    case 'C': case 'c': return Linear_Centimeters;
    default: return Units_Undefined;
  }
}

// Up to 15 significant digits in the general form, with the user's
// decimal separator.
std::string Cell_Text(double value) {
  char buffer[40];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  const std::string& separator = Local_Format_Settings().DecimalSeparator;
  const size_t dot = text.find('.');
  if (dot != std::string::npos && separator != ".") text.replace(dot, 1, separator);
  const size_t e = text.find('e');
  if (e != std::string::npos) {
    // "1e+20" as "1E20", "1e-07" as "1E-7".
    std::string exponent = text.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.erase(0, 1);
    exponent.erase(0, exponent.find_first_not_of('0') == std::string::npos ? exponent.size() - 1
                                                                           : exponent.find_first_not_of('0'));
    text = text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
  }
  return text;
}

// A number as LAS files write it ("." decimals, an optional sign and
// exponent), finite; anything else is left to the layer's refusal.
bool Las_Number(std::string_view text, double& value) {
  if (text.empty()) return false;
  if (text[0] == '+') text.remove_prefix(1);
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.' || text[0] == '-')) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// One column per curve, each cell read by its curve's kind; a row whose
// depth is the file's null value has no place in a log. The curves are
// those of the import the layer's read made.
class TLasSheetTarget : public TDatasheetTarget {
 public:
  TLasSheetTarget(TSuperGrid& sheet, const std::unique_ptr<TImportLAS>& import)
      : TDatasheetTarget(sheet), fImport(import) {}
  bool Sheet_Columns(const TRawFile&, const TRawGroup&, std::vector<TSheetColumn>& columns) override {
    const TLASReader& las = fImport->LASReader;
    for (size_t i = 0; i < las.DataCols.size(); ++i) {
      const TLASColVar& curve = *las.DataCols[i];
      TSheetColumn column;
      column.Title = curve.Name;
      const bool text = curve.Text && i > 0;
      column.Type = text ? ctText : ctZValue;
      column.Unit = text ? Units_Undefined : Curve_Unit(curve.Units);
      column.Field.Kind = text ? TValueKind::Text : TValueKind::Real;
      column.Field.Required = i == 0;
      column.Field.Cell = static_cast<int>(i);
      columns.push_back(column);
    }
    return true;
  }
  bool Check_Row(const TRawGroup&, const std::vector<TFieldValue>& values, std::string& reason) override {
    if (values[0].Null || values[0].Number != fImport->LASReader.NullVal) return true;
    reason = "is the file's null value: the row has no depth";
    return false;
  }

 private:
  const std::unique_ptr<TImportLAS>& fImport;
};

}  // namespace

TImportLAS::TImportLAS(const std::string& LASfn, TSuperGrid& ASuperGrid) : LASName(LASfn), SuperGrid(ASuperGrid) {
  LASReader.Set_Filename(LASfn);
}

TRawFile TImportLAS::Read_Rows(const TLasToGridOptions& options) {
  ColCnt = static_cast<int>(LASReader.DataCols.size());
  // A datasheet holds a column per curve after its two fixed columns, and
  // one spare: a file with more curves is not cut to fit.
  if (ColCnt + 3 > TSuperGrid::Max_Columns)
    Refuse_File(LASName, "the file has " + std::to_string(ColCnt) + " curves, and a datasheet holds at most " +
                             std::to_string(TSuperGrid::Max_Columns - 3));
  TRawFile raw = Read_Las_Rows(LASReader, LASName);
  TLASReader& las = LASReader;
  std::vector<TRawRow>& rows = raw.Groups.front().Rows;
  size_t kept = 0;
  for (TRawRow& row : rows) {
    double depth = 0;
    const bool has_depth = Las_Number(row.Text(0), depth);
    // A depth that does not read stays, so that the layer names it.
    if (has_depth && options.FilterDepth && (depth > options.MaxDepth || depth < options.MinDepth)) continue;
    TRawRow cells(row.Line);
    for (size_t i = 0; i < row.Size(); ++i) {
      double v = 0;
      if (las.DataCols[i]->Text && i > 0) {
        cells.Add_At(row.Text(i), row.Column(i));
      } else if (Las_Number(row.Text(i), v)) {
        if (i > 0 && options.ConvertNulls && std::fabs(v - las.NullVal) < 1E-300) v = options.NullValue;
        cells.Add(TRawKind::Number, v, Cell_Text(v));
      } else {
        cells.Add_At(row.Text(i), row.Column(i));
      }
    }
    rows[kept++] = std::move(cells);
  }
  rows.resize(kept);
  DCount = static_cast<int>(kept);
  if (DCount == 0)
    Refuse_File(LASName, "No data extracted from [" + std::filesystem::path(LASName).filename().string() + "].");
  return raw;
}

bool Las_To_Grid(TSuperGrid& sheet, const TLasToGridOptions& options) {
  TImportReport report(options.InputFile);
  TImportOptions layer;
  layer.Notation.Decimal_Separator = ".";
  std::unique_ptr<TImportLAS> import;
  TLasSheetTarget target(sheet, import);
  const std::string name = std::filesystem::path(options.InputFile).filename().string();
  const TImportOutcome outcome = Import_Into_Sheet(Las_Import_Format(), options.InputFile, target, layer, report, [&] {
    try {
      import = std::make_unique<TImportLAS>(options.InputFile, sheet);
    } catch (const ELASException& error) {
      Refuse_File(options.InputFile, Las_Header_Reason(error));
    }
    TRawFile raw = import->Read_Rows(options);
    for (const std::string& warning : import->LASReader.Warnings) Report_Run_Warning(name + ": " + warning);
    return raw;
  });
  if (!outcome.Imported) return false;
  // A curve whose unit names no length (GAPI, US/M) is a plain value: the
  // sheet must not take it for metres, which a unit conversion would scale.
  const TLASReader& las = import->LASReader;
  for (size_t i = 0; i < las.DataCols.size(); ++i) {
    const TLASColVar& curve = *las.DataCols[i];
    if ((i == 0 || !curve.Text) && Curve_Unit(curve.Units) == Units_Undefined)
      sheet.Define_Column(static_cast<std::int32_t>(i) + 2, curve.Name, ctZValue, Units_Undefined);
  }
  return true;
}
