#include "import_export/datasheet_exchange/datasheet_text_import.h"

#include <algorithm>

#include "core/axis_titles.h"
#include "core/format_settings.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/import_layer/import_formats.h"

namespace {

// A header of titles alone gives no column a unit, and every map and scan
// refuses coordinates without one. The columns whose titles name the
// coordinates (Easting, Northing, Elevation, X, Y, Z ...) take the sheet's
// coordinate settings, so that a plain file of stations maps at once;
// Column Properties shows and changes them. A sheet that has no settings of
// its own takes the open project's; without a project the units are left to
// the user, and the tools say which to set.
void adopt_coordinate_units(TSuperGrid& sheet) {
  if (sheet.Unitz.XY_Units == Units_Undefined && dm && dm->Connected()) dm->SetUnitzFromDB(sheet.Unitz);
  // Columns 0 and 1 hold the row numbers and the row switch.
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col) {
    if (sheet.ColUnit(col) != Units_Undefined) continue;
    const std::string title = sheet.Cells(col, 0);
    TOV_Units unit = Units_Undefined;
    if (Title_Names_Axis(title, 'X') || Title_Names_Axis(title, 'Y'))
      unit = sheet.Unitz.XY_Units;
    else if (Title_Names_Axis(title, 'Z'))
      unit = sheet.Unitz.Z_Units;
    if (unit != Units_Undefined) sheet.Define_Column(col, title, TSuperGrid::Get_ColType(unit), unit, sheet.ColWidths(col));
  }
}

}  // namespace

bool Import_Datasheet_Text(TSuperGrid& sheet, const TDatasheet_Text_Import& o) {
  TImportReport report(o.File);
  TTableSheetTarget target(sheet);
  TImportOptions options;
  options.Read.Delimiter = o.Delimiter;
  options.Read.Collapse_Delimiters = o.Collapse_Delimiters;
  const bool titles = o.Includes_Header && o.Process_Header;
  options.Read.Column_Titles = titles;
  if (o.Includes_Header && !o.Process_Header) options.Read.Skip_Lines = std::max(o.Header_Lines_To_Skip, 0);
  // The program's own text export writes numbers as the sheet shows them,
  // in the user's locale; a comma-delimited file cannot hold decimal commas.
  const std::string& local = Local_Format_Settings().DecimalSeparator;
  options.Notation.Decimal_Separator = local.size() == 1 && local[0] == o.Delimiter ? "." : local;
  const int every = std::max(o.Decimation, 1);
  const TImportOutcome outcome =
      Import_Into_Sheet(Import_Format(Delimited_Table_Format), o.File, target, options, report, [&] {
        TRawFile raw = Import_Format(Delimited_Table_Format).Read(o.File, options.Read);
        if (titles && !o.One_Row) target.Take_Units_Rows(raw);
        if (every > 1) {
          // The rows left out are not read: a decimated file is taken as
          // the lines it keeps.
          std::vector<TRawRow>& rows = raw.Groups.front().Rows;
          std::size_t kept = 0;
          for (std::size_t k = 0; k < rows.size(); k += static_cast<std::size_t>(every), ++kept)
            if (k != kept) rows[kept] = std::move(rows[k]);
          rows.resize(kept);
        }
        return raw;
      });
  if (!outcome.Imported) return false;
  Zardoz_Show_Line(std::to_string(outcome.Rows_Written) + " rows of " + Import_File_Name(o.File) + " read.");
  sheet.Optimize();
  sheet.UpdateUnits(sheet.Unitz);
  adopt_coordinate_units(sheet);
  return true;
}
