#include "import_export/las/las_datasheet_import.h"

#include <charconv>
#include <filesystem>
#include <memory>

#include "coords/units.h"
#include "core/format_settings.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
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

}  // namespace

TImportLAS::TImportLAS(const std::string& LASfn, TSuperGrid& ASuperGrid) : LASName(LASfn), SuperGrid(ASuperGrid) {
  LASReader.Set_Filename(LASfn);
}

int TImportLAS::ExtractData() {
  ColCnt = static_cast<int>(LASReader.DataCols.size());
  if (ColCnt == 0) return 0;
  // A datasheet holds a column per curve after its two fixed columns, and
  // one spare: a file with more curves is not cut to fit.
  if (ColCnt + 3 > TSuperGrid::Max_Columns)
    Refuse_File(LASName, "the file has " + std::to_string(ColCnt) + " curves, and a datasheet holds at most " +
                             std::to_string(TSuperGrid::Max_Columns - 3));
  for (auto& curve : LASReader.DataCols) curve->Include = true;
  return LASReader.ExtractData(Data);
}

bool TImportLAS::DataToGrid() {
  SuperGrid.Clear(2, 3);
  SuperGrid.Set_ColCount(ColCnt + 3);
  for (int i = 0; i < ColCnt; ++i) {
    const TLASColVar& curve = *LASReader.DataCols[i];
    SuperGrid.Define_Column(i + 2, curve.Name, ctZValue, Curve_Unit(curve.Units), 60);
  }
  SuperGrid.Set_RowCount(DCount + 3);
  const size_t n = static_cast<size_t>(ColCnt);
  for (int r = 0; r < DCount && (static_cast<size_t>(r) + 1) * n <= Data.size(); ++r)
    for (int col = 2; col <= ColCnt + 1; ++col)
      SuperGrid.Set_Cells(col, r + 2, Cell_Text(Data[static_cast<size_t>(r) * n + static_cast<size_t>(col - 2)]));
  return true;
}

bool Las_To_Grid(TSuperGrid& sheet, const TLasToGridOptions& options) {
  // The format's own check: a text of another kind is named as such, not
  // read as a header that fails somewhere.
  Check_Import_File(options.InputFile, &Las_Import_Format());
  std::unique_ptr<TImportLAS> import;
  try {
    import = std::make_unique<TImportLAS>(options.InputFile, sheet);
  } catch (const ELASException& error) {
    Refuse_File(options.InputFile, error.what());
  }
  TLASReader& las = import->LASReader;
  las.ConvertNullVals = options.ConvertNulls;
  if (options.ConvertNulls) las.NullConversion = options.NullValue;
  las.FilterDepths = options.FilterDepth;
  if (options.FilterDepth) {
    las.FilterMin = options.MinDepth;
    las.FilterMax = options.MaxDepth;
  }
  import->DCount = import->ExtractData();
  if (import->DCount == 0)
    Refuse_File(options.InputFile,
                "No data extracted from [" + std::filesystem::path(options.InputFile).filename().string() + "].");
  for (const std::string& warning : las.Warnings)
    Report_Run_Warning(std::filesystem::path(options.InputFile).filename().string() + ": " + warning);
  return import->DataToGrid();
}
