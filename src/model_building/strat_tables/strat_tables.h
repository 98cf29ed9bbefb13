#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TSuperGrid;

// Stratigraphy and lithology moved between the borehole database and other
// forms: unit tops and bases sampled from surface grids at the collars,
// every borehole's unit tops and bases as a datasheet, and lithology turned
// into an interval-value track through a lookup table.

// The datasheet columns of the unit list of grids_to_logs and what to do
// with a unit that already has a depth.
struct TGrids_To_Logs_Options {
  std::int32_t unit_name_column = 2, superface_column = 3, subface_column = 4;
  bool overwrite = false;
  // Asks before a depth is replaced (Yes replaces, anything else keeps it).
  bool prompt = false;
  // How it asks: the window's confirmation box with Yes to All, handed in by
  // the command (mrYes, mrNo or mrYesToAll). Without it nobody can answer
  // while the boreholes are written: each question is reported with its
  // default No, as a script's console writes it, and the old depth stays.
  std::function<int(const std::string& question)> Replace_Depth;
};

// For every enabled borehole, each enabled datasheet row names a unit and
// the grids of its top and base (file names in the project folder); the
// grids' nodes nearest to the collar become the unit's top and base depth
// below the collar, and the borehole's stratigraphy is rewritten with one
// row per unit of the type table. False, after saying why, when the units
// cannot be converted, a grid does not load or a unit name is not in the
// type table (found at the first borehole, before anything is written).
// With overwrite and prompt each replacement is asked for: Yes replaces,
// Yes to All replaces this one and every later one without asking.
bool grids_to_logs(TSuperGrid& sheet, const TGrids_To_Logs_Options& options);

// One row per enabled borehole: name, collar in output units, symbol, and
// the top and base elevation of every stratigraphic unit. False when the
// coordinate check is cancelled. Raises EOvError for a layer of an unknown
// unit, layers out of unit order, or depths without their coordinates.
bool strat_to_datagrid(TSuperGrid& sheet);

// The lithology of every borehole as intervals of the I-data type `track`,
// each valued from the lookup table (a line per lithology name: the name, a
// tab and the value; names compared without regard to case). Lithology
// that the table does not name is left out. Raises EOvError, changing no
// track, when the table cannot be read or a value in it is not a number.
void lith_to_idata(const std::string& table_file, std::int32_t track);
