#include "import_export/datasheet_exchange/datasheet_text_import.h"

#include <algorithm>

#include "core/format_settings.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/import_layer/import_formats.h"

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
  return true;
}
