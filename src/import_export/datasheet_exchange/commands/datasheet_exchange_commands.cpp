#include "import_export/datasheet_exchange/commands/datasheet_exchange_commands.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "core/option_read_record.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "datasheet/super_grid.h"
#include "import_export/datasheet_exchange/datasheet_dbase.h"
#include "import_export/datasheet_exchange/datasheet_shapefile.h"
#include "import_export/datasheet_exchange/datasheet_source_import.h"
#include "import_export/datasheet_exchange/datasheet_text_import.h"
#include "import_export/datasheet_exchange/time_merge.h"
#include "import_export/datasheet_exchange/instrument_imports.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/readers/refusal_report.h"
#include "core/text_conversions.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/db/connection_string.h"
#include "platform/text_lines.h"
#include "platform/errors/ov_error.h"
#include "shapefile/dbf_table.h"

bool Exchange_Script_Run() { return DNA && DNA->Batch_Mode(); }

TXlsOptions Read_Xls_Options() {
  TXlsOptions o;
  o.Xls_File_name = GetVarFileName("XLS2DATAGRID", "INPUT_FILE", "");
  o.Xls_Output_File_name = GetVarFileName("DATAGRID2XLS", "OUTPUT_FILE", "");
  o.Xls_File_Has_Header = GetVarBool("XLS2DATAGRID", "INCLUDES_HEADER", false);
  o.Use_Header_Information = GetVarBool("XLS2DATAGRID", "PROCESS_HEADER", false);
  o.One_Header_Row = GetVarBool("XLS2DATAGRID", "ONE_ROW", false);
  o.Sheet_Number = GetVarInt("XLS2DATAGRID", "DATASHEET", 1);
  o.Xls_export_include_header = GetVarBool("DATAGRID2XLS", "HEADER", false);
  o.Xls_include_units = GetVarBool("DATAGRID2XLS", "INCLUDE_UNITS", false);
  o.Xls_Export_Edit_File = GetVarBool("EXPORT_TXT", "EDIT_FILE", false);
  return o;
}

void Export_Dbf_From_Settings(TSuperGrid& sheet) {
  const std::string file = GetVarFileName(Dbf_Export_Section, Dbf_File_Key, "");
  if (const std::string problem = Dbf_Export_File_Problem(file); !problem.empty()) {
    Zardoz_Error(problem + " (" + Dbf_Export_Section + " " + Dbf_File_Key + ")");
    return;
  }
  // No one is there to ask: a row that cannot be written is skipped and said.
  Export_Datasheet_Dbf(sheet, file, Default_Dbf_Export_Fields(sheet), [](std::int32_t row, const std::string& message) {
    Zardoz_Show_Line("Unable to save the data in row " + std::to_string(row) + ": " + message);
    return TDbfRowFailure::Skip;
  });
}

// A table that cannot be opened (missing, a folder, empty, not a dBase
// table, its header claiming more records than the file holds) or whose
// records do not read fails the command with the sheet as it was; the
// reason goes to the screen (a script's stderr) and the import log.
namespace {

// Opens an import's file; false, with the refusal reported as every import
// reports one (and in the import log), when it cannot be opened.
bool opened(const std::string& file, const std::function<void()>& open) {
  try {
    open();
    return true;
  } catch (const EImportFault& refusal) {
    const TSheetImportLog log;
    TImportReport(file).Nothing_Imported(refusal.Reason());
  } catch (const EOvError& error) {
    const TSheetImportLog log;
    TImportReport(file).Nothing_Imported(Import_File_Name(file) + ": " + error.what());
  }
  return false;
}

}  // namespace

bool Import_Dbf_From_Settings(TSuperGrid& sheet) {
  const std::string file = GetVarFileName(Dbf_Import_Section, Dbf_File_Key, "");
  TDbfReader table;
  if (!opened(file, [&] {
        Check_Import_File(file);
        table.SetFilename(file);
        table.Open();
      }))
    return false;
  return Import_Datasheet_Dbf(sheet, table, Dbf_Import_Fields(table)) >= 0;
}

void Remember_Shapefile_Name(const std::string& shp_file) {
  SetVarFileName("GENERAL", "ATD_FILE_NAME", std::filesystem::path(shp_file).replace_extension(".ovDat").string());
}

bool Import_Shapefile_From_Settings(TSuperGrid& sheet) {
  const std::string file = GetVarFileName(Shp_Import_Section, Dbf_File_Key, "");
  const bool attributes = GetVarBool(Shp_Import_Section, Shp_Attributes_Key, true);
  std::unique_ptr<TShapefileSource> source;
  if (!opened(file, [&] {
        Check_Import_File(Import_Format(Shapefile_Format_Name()), file);
        source = std::make_unique<TShapefileSource>(file);
      }))
    return false;
  if (const std::string problem = Shapefile_Import_Problem(sheet, attributes, source->Fields()); !problem.empty()) {
    Zardoz_Error(problem);
    return false;
  }
  Remember_Shapefile_Name(file);
  return source->Import(sheet, attributes, source->Fields()) >= 0;
}

void Remember_Source(const std::string& connection_string, const std::string& table) {
  SetVarString(Source_Import_Section, Source_Connection_Key, Db_Connection_String_Without_Password(connection_string));
  SetVarString(Source_Import_Section, Source_Table_Key, table);
}

bool Import_Source_From_Settings(TSuperGrid& sheet, std::string& table_name) {
  const std::string connection = GetVarString(Source_Import_Section, Source_Connection_Key, "");
  const std::string table = GetVarString(Source_Import_Section, Source_Table_Key, "");
  if (Trim_Text(connection).empty() || Trim_Text(table).empty()) {
    Zardoz_Error("No data source or table is named (ADO2DATAGRID CONNECTION, TABLE).");
    return false;
  }
  TSourceImport source;
  try {
    source.Connect(connection);
  } catch (const EOvError& error) {
    Zardoz_Error(std::string("Could not open Data Source.  \r\n") + error.what());
    return false;
  }
  const std::vector<TSourceField> fields = source.Open_Table(table, "", "");
  if (!source.Import(sheet, table, fields)) {
    Zardoz_Error("The table " + table + " has no field of a kind the import copies (texts and numbers).");
    return false;
  }
  table_name = table;
  return true;
}

TTime_Merge_Options Read_Time_Merge_Options() {
  const char* const s = "TIME_MERGE";
  TTime_Merge_Options o;
  o.TIME_COORD_FILE = GetVarFileName(s, "TIME_COORD_FILE", "");
  o.TIME_COLUMN = GetVarInt(s, "TIME_COLUMN", 2);
  o.X_COLUMN = GetVarInt(s, "X_COLUMN", 3);
  o.Y_COLUMN = GetVarInt(s, "Y_COLUMN", 4);
  o.DECIMALS = GetVarInt(s, "DECIMALS", 2);
  o.HOUR_OFFSET = GetVarInt(s, "HOUR_OFFSET", 0);
  o.MINUTE_OFFSET = GetVarInt(s, "MINUTE_OFFSET", 0);
  o.SECOND_OFFSET = GetVarFloat(s, "SECOND_OFFSET", 0);
  return o;
}

namespace {

TGsm19_Options read_gsm19() {
  const char* const s = "GSM_IMPORT";
  TGsm19_Options o;
  o.INPUT_FILE = GetVarFileName(s, "INPUT_FILE", "");
  o.INCLUDE_IDS = GetVarBool(s, "INCLUDE_IDS", true);
  o.ID_COLUMN = GetVarInt(s, "ID_COLUMN", 2);
  o.INCLUDE_TIME = GetVarBool(s, "INCLUDE_TIME", true);
  o.TIME_COLUMN = GetVarInt(s, "TIME_COLUMN", 3);
  o.INCLUDE_MAG1 = GetVarBool(s, "INCLUDE_MAG1", true);
  o.MAG1_COLUMN = GetVarInt(s, "MAG1_COLUMN", 4);
  o.INCLUDE_MAG2 = GetVarBool(s, "INCLUDE_MAG2", true);
  o.MAG2_COLUMN = GetVarInt(s, "MAG2_COLUMN", 5);
  return o;
}

TModpath_Options read_modpath() {
  const char* const s = "MODPATH_IMPORT";
  TModpath_Options o;
  o.INPUT_FILE = GetVarFileName(s, "INPUT_FILE", "");
  o.X_OFFSET = GetVarFloat(s, "X_OFFSET", 0);
  o.Y_OFFSET = GetVarFloat(s, "Y_OFFSET", 0);
  o.XY_DECIMALS = GetVarInt(s, "XY_DECIMALS", 2);
  o.TIME_DECIMALS = GetVarInt(s, "TIME_DECIMALS", 2);
  o.MAX_TIME = GetVarFloat(s, "MAX_TIME", 1000);
  o.SPHERE_SIZE = GetVarFloat(s, "SPHERE_SIZE", 1);
  return o;
}

TNeic_Options read_neic() {
  const char* const s = "NEIC";
  TNeic_Options o;
  o.INPUT_FILE = GetVarFileName(s, "INPUT_FILE", "");
  const auto field = [&](const char* start, const char* length, int& first, int& count) {
    first = GetVarInt(s, start, first);
    count = GetVarInt(s, length, count);
  };
  field("LAT_START", "LAT_LENGTH", o.LAT_START, o.LAT_LENGTH);
  field("LON_START", "LON_LENGTH", o.LON_START, o.LON_LENGTH);
  field("DEPTH_START", "DEPTH_LENGTH", o.DEPTH_START, o.DEPTH_LENGTH);
  field("MB_START", "MB_LENGTH", o.MB_START, o.MB_LENGTH);
  field("MS_START", "MS_LENGTH", o.MS_START, o.MS_LENGTH);
  field("MAG1_START", "MAG1_LENGTH", o.MAG1_START, o.MAG1_LENGTH);
  field("MAG2_START", "MAG2_LENGTH", o.MAG2_START, o.MAG2_LENGTH);
  // "number/colour": the number is the symbol drawn.
  std::string symbol = GetVarString(s, "SYMBOL", "14/0");
  o.SYMBOL = Text_To_Integer_Def(Cut_Field(symbol, '/'), 14);
  o.MAX_DEPTH = GetVarInt(s, "MAX_DEPTH", 700);
  return o;
}

TSegP1_Options read_seg_p1() {
  const char* const s = "SEG_P1_IMPORT";
  TSegP1_Options o;
  o.INPUT_FILE = GetVarFileName(s, "INPUT_FILE", "");
  o.MINIMUM_DISTANCE = GetVarFloat(s, "MINIMUM_DISTANCE", 1000);
  o.STARTING_POINT_SYMBOL = GetVarString(s, "STARTING_POINT_SYMBOL", o.STARTING_POINT_SYMBOL);
  o.LABELED_POINTS_SYMBOL = GetVarString(s, "LABELED_POINTS_SYMBOL", o.LABELED_POINTS_SYMBOL);
  o.UNLABELED_POINTS_SYMBOL = GetVarString(s, "UNLABELED_POINTS_SYMBOL", o.UNLABELED_POINTS_SYMBOL);
  o.ENDPOINT_SYMBOL = GetVarString(s, "ENDPOINT_SYMBOL", o.ENDPOINT_SYMBOL);
  return o;
}

TCommandResult time_merge(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  if (!Input_File_Exists("TIME_MERGE", "TIME_COORD_FILE", "timed-position")) return TCommandResult::Failed();
  const TTime_Merge_Options options = Read_Time_Merge_Options();
  // A column beyond the sheet would read no time or take no position, and
  // the merge would change nothing while seeming to have run.
  const std::pair<const char*, std::int32_t> columns[] = {
      {"TIME_COLUMN", options.TIME_COLUMN}, {"X_COLUMN", options.X_COLUMN}, {"Y_COLUMN", options.Y_COLUMN}};
  for (const auto& [name, column] : columns)
    if (column < 2 || column >= context.SuperGrid->ColCount()) {
      Zardoz_Error("TIME_MERGE " + std::string(name) + " " + std::to_string(column) +
                   " is not a data column of the datasheet (2 to " +
                   std::to_string(context.SuperGrid->ColCount() - 1) + ").");
      return TCommandResult::Failed();
    }
  const std::int32_t written = Time_Merge_Datasheet(*context.SuperGrid, options);
  Zardoz_Show_Line(std::to_string(written) + " row(s) were given a position.");
  if (context.SuperGrid->View()) context.SuperGrid->View()->Repaint();
  Keep_Batch_Datasheet(*context.SuperGrid);
  return TCommandResult{};
}

}  // namespace

void Install_Datasheet_Exchange_Engine_Services() {
  Register_Command(time_merge_command, &time_merge);
  TDatasheet_Engine_Services& services = Datasheet_Engine_Services();
  services.Export_Datasheet_Excel = [](TSuperGrid& sheet) { TXlsObject(sheet, Read_Xls_Options()).Export_Data(); };
  services.Import_Delimited_Text = &Import_Datasheet_Text;
  services.Import_Datasheet_Excel = [](TSuperGrid& sheet) { return TXlsObject(sheet, Read_Xls_Options()).Import_Data(); };
  services.Show_Dbf_Export = &Export_Dbf_From_Settings;
  services.Show_Dbf_Import = &Import_Dbf_From_Settings;
  services.Show_Shapefile_Import = &Import_Shapefile_From_Settings;
  services.Show_Ado_Datasheet_Import = &Import_Source_From_Settings;
  // Each import reads its file whole before it writes a cell; a file it
  // refuses is reported (on screen, in a script on stderr, and in the
  // import log) and the command fails with the sheet as it was.
  services.Import_Geonics_EM38_File = [](const std::string& file, TSuperGrid& sheet) {
    return Import_Geonics_EM38_File(file, sheet).Imported;
  };
  services.Import_Gsm19_File = [](TSuperGrid& sheet) {
    return Import_Gsm19_File(sheet, read_gsm19()).Imported;
  };
  services.Import_Modpath_File = [](TSuperGrid& sheet) {
    return Import_Modpath_File(sheet, read_modpath()).Imported;
  };
  services.Import_Neic_File = [](TSuperGrid& sheet) {
    return Import_Neic_File(sheet, read_neic()).Imported;
  };
  services.Import_Seg_P1_File = [](TSuperGrid& sheet) {
    return Import_Seg_P1_File(sheet, read_seg_p1()).Imported;
  };
}
