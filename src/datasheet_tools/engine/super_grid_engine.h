#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/command_type.h"
#include "datasheet_tools/engine/super_filters.h"
#include "datasheet/super_grid.h"

// The options of the column commands and of the point search, each field
// named after the variable its command reads (section in the comment).
// Column numbers are grid indices (see below).
struct TColumn_Absolute_Options {  // COLUMN_ABSOLUTE
  std::int32_t INPUT_COLUMN = 0, OUTPUT_COLUMN = 0, DECIMALS = 0;
};
struct TColumn_Math_Options {  // COLUMN_MATH: C = A (OPERATION) B
  std::int32_t COLUMN_A = 0, COLUMN_B = 0, OPERATION = 0, COLUMN_C = 0, DECIMALS = 0;
};
struct TColumn_Constant_Math_Options {  // COLUMN_AND_CONSTANT_MATH: B = A (OPERATION) CONSTANT
  std::int32_t COLUMN_A = 0, OPERATION = 0;
  double CONSTANT = 0;
  std::int32_t COLUMN_B = 0, DECIMALS = 0;
};
struct TColumn_Filter_Options {  // COLUMN_FILTER
  std::int32_t COLUMN = 0;
  bool LOW_STOP_FILTER = false;
  double LOW_STOP_CUTOFF = 0;
  std::string LOW_STOP_REPLACEMENT;
  bool HIGH_STOP_FILTER = false;
  double HIGH_STOP_CUTOFF = 0;
  std::string HIGH_STOP_REPLACEMENT;
};
struct TColumn_Fix_Options {  // COLUMN_FIX
  std::int32_t STARTING_COLUMN = 0, ENDING_COLUMN = 0, DECIMALS = 0;
};
struct TColumn_Increment_Options {  // INCREMENT
  std::int32_t COLUMN = 0, STARTING_ROW = 0, ENDING_ROW = 0;
  double INITIAL_VALUE = 0, INCREMENT = 0;
  std::int32_t DECIMALS = 0;
};
struct TColumn_Merge_Options {  // COLUMN_MERGE: C = A SEPARATOR B
  std::int32_t COLUMN_A = 0, COLUMN_B = 0, COLUMN_C = 0;
  std::string SEPARATOR;
};
struct TColumn_Translate_Options {  // COLUMN_TRANSLATE, the table from TABLES TRANSLATION_TABLE
  std::int32_t INPUT_COLUMN = 0, OUTPUT_COLUMN = 0;
  std::string TRANSLATION_TABLE;
};
struct TColor_Columns {  // DECIMAL_TO_RGB and RGB_TO_DECIMAL
  std::int32_t DECIMAL_COLUMN = 0, RED_COLUMN = 0, GREEN_COLUMN = 0, BLUE_COLUMN = 0;
};
struct TNumbers_To_Colors_Options {  // NUMBERS_TO_COLORS
  std::int32_t NUMBER_COLUMN = 0, COLOR_COLUMN = 0;
};
struct TLocate_Point_Options {  // LOCATE_POINT
  std::int32_t X_COLUMN = 0, Y_COLUMN = 0;
  double EASTING = 0, NORTHING = 0;
};
// ROW_SORT: the first key always, the second and third when switched on
// (SORT_COLUMN2, SORT_COLUMN3).
struct TRow_Sort_Options {
  std::array<TSortCol, 3> Keys{};
  std::array<bool, 3> Used{true, false, false};
};

// The engine of the commands that work on one datasheet as a whole: column
// arithmetic and clean-up, colour conversions, the search for the row
// nearest a point, text imports and the transfers into the borehole
// database. Its command rows (datasheet_tools/engine/commands) read each
// command's options and hand them over; the engine reads no settings. An
// engine lives for one command and does not own the sheet.
//
// Sheet geometry: column 0 holds row numbers, column 1 is the row switch,
// data columns start at 2; row 0 holds the titles, row 1 the units, the data
// rows follow. Column numbers in options are these grid indices.
// Column commands treat every data row whatever its switch, and end with the
// cursor on their output column and the sheet marked modified.
class TSuperGrid_Engine {
 public:
  explicit TSuperGrid_Engine(TSuperGrid& sheet) : SuperGrid(&sheet) {}

  TSuperGrid* SuperGrid;

  // Outside batch mode, asks whether the project dimensions should follow the
  // new data and opens the dimensions dialog on Yes.
  void Offer_Dimension_Update();
  // An untitled sheet's file-name panel shows the source name with the
  // extension ".ovDat" instead.
  void Name_Untitled_Sheet(const std::string& source_name);
  // Selects the row whose X and Y cells lie nearest the point.
  void Locate_Nearest_Row(const TLocate_Point_Options& options);
  // The transfers into the borehole database (location_transfer.cpp and
  // stratigraphy_transfer.cpp).
  void Copy_Sheet_To_Locations();
  void Copy_Sheet_To_Locations_And_Stratigraphy();

  // The column commands (super_grid_engine_columns.cpp). False when an option
  // names a column outside the sheet or the translation table cannot be
  // opened (the user has been told, naming the option; the sheet is
  // unchanged).
  bool Column_Absolute(const TColumn_Absolute_Options& options);
  bool Column_And_Column_Math(const TColumn_Math_Options& options);
  bool Column_And_Constant_Math(const TColumn_Constant_Math_Options& options);
  bool Column_Filter(const TColumn_Filter_Options& options);
  bool Column_Fix(const TColumn_Fix_Options& options);
  bool Column_Increment(const TColumn_Increment_Options& options);
  bool Column_Merge(const TColumn_Merge_Options& options);
  bool Column_Translate(const TColumn_Translate_Options& options);
  bool Decimal_To_RGB(const TColor_Columns& options);
  bool RGB_To_Decimal(const TColor_Columns& options);
  bool Numbers_To_Colors(const TNumbers_To_Colors_Options& options);
  // The sheet's sort on the keys that are used.
  bool Row_Sort(const TRow_Sort_Options& options);
  // Whether every value-range test that is on names a column of the sheet.
  bool Filter_Columns_In_Sheet(const TRange_Filter_Options& options);

  void End_Column_Command(std::int32_t column, std::int32_t row = 0);
};

// Makes an engine for the sheet, reads the command's options, runs the
// command and frees the engine (datasheet_tools/engine/commands). A number the
// engine does not know does nothing. False when the command could not run (a
// service it needs is not available yet, or an option names a column outside
// the sheet; the user has been told), true otherwise.
bool Run_Datasheet_Engine(TOvCommandType command, TSuperGrid& sheet);
// Whether the service an import or export of the datasheet works through is
// installed; true for the commands the engine does itself.
bool Datasheet_Engine_Service_Present(TOvCommandType command);
