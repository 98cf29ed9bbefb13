#pragma once

#include <string>

#include "import_export/datasheet_exchange/datasheet_workbook.h"

class TSuperGrid;

// The options of the datasheet's exchange commands, read once from the
// program variables, and the hooks the datasheet commands call.

TXlsOptions Read_Xls_Options();
struct TTime_Merge_Options;
TTime_Merge_Options Read_Time_Merge_Options();

// The dBase table the export last wrote and the import last read; their
// dialogs keep them there, and scripts name them so.
inline constexpr const char* Dbf_Export_Section = "DATAGRID2DBF";
inline constexpr const char* Dbf_Import_Section = "DBF2DATAGRID";
inline constexpr const char* Dbf_File_Key = "FILE_NAME";

// The dBase export and import without their dialogs: every column the
// export's field list selects at first, every field but memos of the table.
void Export_Dbf_From_Settings(TSuperGrid& sheet);
bool Import_Dbf_From_Settings(TSuperGrid& sheet);

// The shapefile the import last read and whether it brings the attributes.
inline constexpr const char* Shp_Import_Section = "SHP2DATAGRID";
inline constexpr const char* Shp_Attributes_Key = "INCLUDE_ATTRIBUTES";

// The shapefile import without its dialog: every attribute field but memos.
bool Import_Shapefile_From_Settings(TSuperGrid& sheet);
// What the import does once its choices are made: the shapefile's name
// becomes the datasheet's name to come (GENERAL ATD_FILE_NAME).
void Remember_Shapefile_Name(const std::string& shp_file);

// The outside data source and table the data-source import last read. The
// connection string is kept without its password.
inline constexpr const char* Source_Import_Section = "ADO2DATAGRID";
inline constexpr const char* Source_Connection_Key = "CONNECTION";
inline constexpr const char* Source_Table_Key = "TABLE";

// The data-source import without its dialog: the fields checked at first.
// True with the table's name when rows were copied.
bool Import_Source_From_Settings(TSuperGrid& sheet, std::string& table_name);
// Keeps the source and table for the next import.
void Remember_Source(const std::string& connection_string, const std::string& table);

// Whether a script runs: the dialogs then step aside for the settings.
bool Exchange_Script_Run();

// Sets the datasheet engine's hooks of the workbook, dBase, shapefile and
// data-source exchange to their engines, which take their choices from the
// program variables: what a script runs. The program's window puts its
// dialogs in front of them afterwards (ui/).
void Install_Datasheet_Exchange_Engine_Services();
