#pragma once

#include <functional>
#include <string>
#include <vector>

class TSuperGrid;

// What csv_2_tv and txt_2_tv read a delimited text by.
struct TDatasheet_Text_Import {
  std::string File;
  char Delimiter = ',';
  // The file begins with header lines: with Process_Header they are the
  // titles line and, unless One_Row, the units line; otherwise
  // Header_Lines_To_Skip lines are passed over.
  bool Includes_Header = false;
  bool Process_Header = false;
  bool One_Row = false;
  int Header_Lines_To_Skip = 0;
  // Every n-th data line is kept, the first among them.
  int Decimation = 1;
  // A run of delimiters is one (columns aligned with blanks).
  bool Collapse_Delimiters = false;
};

// What the datasheet commands use of subsystems built elsewhere: the imports
// and exports of the data-exchange subsystem, the project-dimensions dialog
// and the Borehole Manager's field-mapping dialog. The owning subsystem sets
// each hook when it starts. A command whose hook is empty says that the
// service is not available yet and leaves the sheet as it was.
struct TDatasheet_Engine_Services {
  // --- Imports and exports (each reads its own options and reports its own failures) ---
  // "Import from an ADO Source": true with the table name on success.
  std::function<bool(TSuperGrid& sheet, std::string& table_name)> Show_Ado_Datasheet_Import;
  std::function<void(TSuperGrid& sheet)> Show_Dbf_Import;
  std::function<void(TSuperGrid& sheet)> Show_Dbf_Export;
  // One conversion by operation number (128: DXF to XYZ); false, with its
  // reason reported, when it failed.
  std::function<bool(int operation, TSuperGrid& sheet)> Run_Datasheet_Conversion;
  // The instrument and catalogue imports: true when the file was read and
  // written; false, with the reason reported and the sheet as it was, when
  // the file could not be read whole (or the user cancelled). NEIC and
  // SEG-P1 clear the sheet themselves once their file was read.
  std::function<bool(const std::string& file_name, TSuperGrid& sheet)> Import_Geonics_EM38_File;
  std::function<bool(TSuperGrid& sheet)> Import_Gsm19_File;
  std::function<bool(TSuperGrid& sheet)> Import_Modpath_File;
  std::function<bool(TSuperGrid& sheet)> Import_Neic_File;
  std::function<bool(TSuperGrid& sheet)> Import_Seg_P1_File;
  // True when the LAS file was read and the sheet filled; false, with the
  // reason reported and the sheet as it was, when it could not be read.
  std::function<bool(TSuperGrid& sheet)> Las_To_Grid;
  std::function<void(TSuperGrid& sheet)> Show_Shapefile_Import;
  // Delimited text into a fresh sheet: true when the file was read whole;
  // false, with the reason reported and the sheet as it was, when not.
  std::function<bool(TSuperGrid& sheet, const TDatasheet_Text_Import& options)> Import_Delimited_Text;
  // delimiter is a character code.
  std::function<void(TSuperGrid& sheet, const std::string& file_name, int delimiter, bool quotes, bool column_titles,
                     bool remove_commas, bool open_in_editor)>
      Export_Datasheet_Text;
  std::function<void(TSuperGrid& sheet)> Export_Datasheet_Excel;
  // True when the worksheet was read whole into a fresh sheet; false, with
  // the reason reported and the sheet as it was, when it was refused.
  std::function<bool(TSuperGrid& sheet)> Import_Datasheet_Excel;
  std::function<void(TSuperGrid& sheet)> Show_Datasheet_Print_Dialog;

  // --- Project dimensions ---
  // The "Output Units & Dimensions" dialog with its datasheet scan enabled.
  std::function<void(TSuperGrid& sheet)> Show_Output_Dimensions_For_Scan;

  // --- Borehole Manager ---
  // "Map Utility Fields to Location Fields": entries holds, per data column
  // (column 2 first), the index of the Location field it supplies or -1;
  // the user may change them and the name column. False when cancelled.
  std::function<bool(TSuperGrid& sheet, std::vector<int>& entries, int last_index, int& name_column)>
      Map_Datasheet_Fields_To_Location;
  // Adds optional Location fields that may have appeared to the Borehole
  // Manager's location page; empty while no Borehole Manager is open.
  std::function<void()> Add_Optional_Location_Fields;
};

// The one set of hooks.
TDatasheet_Engine_Services& Datasheet_Engine_Services();
