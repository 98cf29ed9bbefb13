#pragma once

#include <cstdint>
#include <string>

#include "commands/command_type.h"

class TSuperGrid;

// The commands that work on one datasheet as a whole: column arithmetic and
// clean-up, colour conversions, the row filters, the search for the row
// nearest a point, text imports, the wrappers around the imports and
// exports of the data-exchange subsystem, and the transfers into the
// borehole database. The command switch hands it a command number and the
// target sheet after the command's options are stored; every option is read
// from the program variables when the command runs. An engine lives for one
// command and does not own the sheet.
//
// Sheet geometry: column 0 holds row numbers, column 1 is the row switch,
// data columns start at 2; row 0 holds the titles, row 1 the units, the data
// rows follow. Column numbers read from options are these grid indices.
// Column commands treat every data row whatever its switch, and end with the
// cursor on their output column and the sheet marked modified.
class TSuperGrid_Engine {
 public:
  explicit TSuperGrid_Engine(TSuperGrid& sheet) : SuperGrid(&sheet) {}

  TSuperGrid* SuperGrid;

  // One command; a number the engine does not know does nothing. False when
  // the command could not run (a service it needs is not available yet, or
  // an option names a column outside the sheet; the user has been told),
  // true otherwise.
  bool Process(TOvCommandType command);

  // Outside batch mode, asks whether the project dimensions should follow the
  // new data and opens the dimensions dialog on Yes.
  void Offer_Dimension_Update();
  // An untitled sheet's file-name panel shows the source name with the
  // extension ".ovDat" instead.
  void Name_Untitled_Sheet(const std::string& source_name);
  // Selects the row whose X and Y cells lie nearest the LOCATE_POINT point.
  void Locate_Nearest_Row();
  // Reads a delimited text file into the sheet (see delimited_text_import.cpp).
  void Import_Delimited_Text(const std::string& file_name, char delimiter, bool includes_header, bool process_header,
                             bool one_row_header, int header_lines_to_skip, int decimation, bool collapse_delimiters);
  // The transfers into the borehole database (location_transfer.cpp and
  // stratigraphy_transfer.cpp).
  void Copy_Sheet_To_Locations();
  void Copy_Sheet_To_Locations_And_Stratigraphy();

  // The column commands (super_grid_engine_columns.cpp). False when an option
  // names a column outside the sheet or the translation table cannot be
  // opened (the user has been told; the sheet is unchanged).
  bool Column_Absolute();
  bool Column_And_Column_Math();
  bool Column_And_Constant_Math();
  bool Column_Filter();
  bool Column_Fix();
  bool Column_Increment();
  bool Column_Merge();
  bool Column_Translate();
  bool Decimal_To_RGB();
  bool RGB_To_Decimal();
  bool Numbers_To_Colors();
  // The sheet's sort on the keys of the ROW_SORT settings.
  bool Row_Sort();
  // Whether every value-range test that is on names a column of the sheet.
  bool Filter_Columns_In_Sheet();

 private:
  bool Run_Filter(TOvCommandType command);
  bool Run_Exchange(TOvCommandType command);
  void End_Column_Command(std::int32_t column, std::int32_t row = 0);
};

// Makes an engine for the sheet, runs the command and frees the engine.
bool Run_Datasheet_Engine(TOvCommandType command, TSuperGrid& sheet);
// Whether the service an import or export of the datasheet works through is
// installed; true for the commands the engine does itself.
bool Datasheet_Engine_Service_Present(TOvCommandType command);
