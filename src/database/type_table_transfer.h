#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db_value.h"
#include "core/drawing_attributes.h"

class TDbQuery;

// One imported row of a layer type table (AquiferType, BitmapType, LithType,
// StratType, WellConstructionType).
struct geo_unit_type {
  std::string Name = "unknown";
  pattern_rec Pattern;
  int Percent = 100;
  double Rock_Density = 1.0;
  double G = -1.0;  // -1: not given
};

void Init_Geo_Unit(geo_unit_type& unit);
// "number/size/background/foreground/thickness", split at "/" when the text
// holds one, else at tabs; missing or empty parts keep number 0, size 3,
// white, black and thickness 1.
void Parse_Pattern_Text(const std::string& text, pattern_rec& pattern);
// A type without a pattern and with a black foreground whose name begins
// with three digits a takes pattern a div 10 and a shade from a mod 100.
void Pattern_From_Name_Code(geo_unit_type& unit);
// One line of a type file: name, pattern text, fill percentage, density and
// G-value, separated by tabs.
geo_unit_type ParseTabLine(const std::string& line);
// One type line of a keyword file: the name, a tab, then number, size,
// background, foreground, percentage, "Y" and thickness separated by "/".
geo_unit_type ParseTallyraKeyLine(const std::string& line);
// Writes a geologic type row's columns (name, fill percentage, density, G
// value, pattern and the legend switch, which a written type always has on)
// into the dataset's row in edit or insert. The name is stored as given.
void Write_Geo_Type_Fields(TDbQuery& DataSet, const std::string& name, const pattern_rec& pattern, int percent,
                           double rock_density, double g);
// The same columns as (field, value) pairs, for a writer that names its fields.
std::vector<std::pair<std::string, TDbValue>> Geo_Type_Fields(const std::string& name, const pattern_rec& pattern,
                                                              int percent, double rock_density, double g);
// The stored pattern of the dataset's current row.
void Read_Pattern_Fields(TDbQuery& DataSet, pattern_rec& pattern);

// The answer of the "Choose Pattern" dialog for a name that the table holds
// already: keep the stored row, or replace it with the imported one; for_all
// says that the answer holds for every further such name.
struct TPatternChoice {
  bool Keep = true;
  bool For_All = false;
};
using TChoosePattern = std::function<TPatternChoice(const std::string& caption, const pattern_rec& stored,
                                                     const pattern_rec& imported)>;

// Moves the rows of an open, editable type-table dataset to and from the
// type file (.tab) and the log-plotting keyword file (.key). Rows are
// merged by name, ignoring case: a new name is inserted, a known one kept or
// replaced as the chooser says.
class TTypeTableTransfer {
 public:
  TTypeTableTransfer(TDbQuery& DataSet, TChoosePattern Choose);

  // Merges one unit: Ask and Keep start true for a file and carry the
  // chooser's answer given "for all".
  void MergeUnit(const geo_unit_type& unit, bool& Ask, bool& Keep);
  void ImportTabFile(const std::string& FileName);
  // False, after an error message, when the file is not a keyword file.
  bool ImportTallyraKeys(const std::string& FileName);
  // Nothing happens for a blank file name; an existing file is replaced.
  void ExportTabFile(const std::string& FileName);
  void ExportTallyraKeys(const std::string& FileName);
  // Merges the rows of the same type table of the project in the folder:
  // every column of this table after its key takes the other's value of
  // the same name (GValue also from "G-Value"). Errors are shown; the rows
  // merged before one stay. Nothing happens when that project has no such table.
  void ImportFromProject(const std::string& Folder, const std::string& TableName);

  double MaxGValue = 0;  // the largest GValue of the table; new rows without one follow it

 private:
  TDbQuery& fDataSet;
  TChoosePattern fChoose;
};
