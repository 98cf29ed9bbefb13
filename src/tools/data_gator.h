#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_type.h"
#include "coords/units.h"
#include "tools/gator_variables.h"

class TSuperGrid;

// The base of the tools that process a datasheet row by row (the row
// filters, the point loaders and the other datasheet tools). A tool declares
// its column variables from its options (DefCol), lets Process visit the
// rows and decides what to do with each in Process_Row; it ends with
// Finalize, or with Abort when it was stopped.
//
// Process visits the data rows from the first: a row switched off ("0" in
// the Use column) and a row without any text from column 2 on are passed
// over; the variables are read in the order of their declaration and the
// first required one that cannot be read skips the row. The global cancel
// flag is tested after every row.
class TDataGator {
 public:
  // A new sheet is cleared to 100 columns and 100 rows. Tools that run
  // outside a command receive undefined_command.
  TDataGator(TOvCommandType command, bool new_sheet, TSuperGrid& sheet);
  virtual ~TDataGator();
  TDataGator(const TDataGator&) = delete;
  TDataGator& operator=(const TDataGator&) = delete;

  bool Aborting = false;
  TSuperGrid* GatorGrid;
  TOvCommandType op_type;
  std::vector<std::unique_ptr<TGatorVariable>> DatList;
  bool new_datasheet;
  bool Show_Errors = true;
  // Per-row problems collected for the summary.
  std::vector<std::string> Errors;
  // The grid row being processed.
  std::int32_t GatorRow = 0;

  // Frees the collected state; a new sheet gets its untitled name back and
  // fitted columns; the errors are shown under "Error Summary ...".
  virtual void Finalize();
  // Stops the tool: clears the cancel flag, marks it aborting, closes the
  // progress window and shows the error summary. Finalize must not follow.
  virtual void Abort();
  // False at once when aborting, and when the pass was cancelled; true
  // after the last row.
  virtual bool Process();
  // The step of one row; the variables hold the row's values.
  virtual void Process_Row() {}

  // A real column: the column number is the option (section, key). With
  // units required and a column without a unit, "Units Must Be Specified
  // For Column: <title> (<n>)" goes to the error box and the tool aborts.
  void DefCol(TGatorReal*& variable, const std::string& section, const std::string& key, TOV_Units output_units,
              bool units_required, bool required);
  // An XY column pair, converted into the project's coordinate system of
  // kind output_units; the X column's unit is the input kind.
  void DefCol(TGatorXY*& variable, const std::string& section, const std::string& x_key, const std::string& y_key,
              bool required, bool units_required, TOV_Units output_units);

 private:
  void Show_Error_Summary();
};
