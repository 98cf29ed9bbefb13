#pragma once

#include <string>
#include <utility>
#include <vector>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "import_export/tallyra/tl_importer.h"

class Tdm;

// What the user decides about a template's entities before an import, as
// the Configure page of the import wizard holds it (a script gives the same
// through its variables). Entity names of "None" (any case) choose nothing.
struct TTlImportChoices {
  std::string Lithology = "None", Stratigraphy = "None", Well = "None", DateField = "None";
  // (page, entity): page "Interval-Data", "Interval-Text" or "Time-Data".
  std::vector<std::pair<std::string, std::string>> Intervals;
  // (page, entity): page "Point-Data" or "Point-Text".
  std::vector<std::pair<std::string, std::string>> Points;
  std::vector<std::string> Symbols, Patterns, Bitmaps;  // the ticked ones
  std::string Fractures = "none", Vectors = "none";
  int EditText = 0;  // 0 ignored, 1 added to the comments, 2 mapped to fields
  // (Edit-Text name, caption of the Location field it fills).
  std::vector<std::pair<std::string, std::string>> EditTextFields;
  std::vector<std::string> EditTexts;  // the template's Edit-Text names

  // Maps every Edit-Text name to the Location field of the same caption.
  void Map_Edit_Text_By_Caption();
  // Moves the entity's row to another page ("Interval-Text", "Time-Data").
  void Set_Interval_Page(const std::string& entity, const std::string& page);
};

// The proposal for a freshly read template: the first lithology entity as
// lithology and the second as stratigraphy, the first well column, the last
// interval entity whose name holds "date" as the date field, every interval
// and point entity on its data page (text columns as point texts), every
// symbol, pattern and picture column, the first tadpole as fractures and
// the second as vectors, Edit-Text ignored.
TTlImportChoices Tl_Default_Choices(const TTLImporter& importer);

// Marks the chosen entities in the importer, in the order of the wizard's
// Finish; each inclusion counts in the importer's Items.
void Tl_Apply_Choices(TTLImporter& importer, const TTlImportChoices& choices);

// The data files' units and the run's other settings.
struct TTlImportSettings {
  TOV_Units XY_Units = XY_LCS_Meters;
  double LCS_Lon = 0, LCS_Lat = 0;
  int Datum = 0, SPC_Zone = 0, UTM_Zone = 0;
  double DepthMultiplier = 1.0;
  TDuplicate Duplicates = dSkip;
  int SymbolNumber = 1;
  TColor SymbolColor = clBlack;
  std::string KeywordFile;
  int ProjectSurvey = 0, FileSurvey = 0;
  std::string Terminator = "^";
};
// Hands the settings to the importer: its depth multiplier, duplicates,
// symbol, keyword file, inclination conventions, terminator and the
// coordinate systems of the files and of the project.
void Tl_Apply_Settings(TTLImporter& importer, const TTlImportSettings& settings, Tdm& project);

// The coordinate systems the import offers, by item: 0 local feet, 1 local
// metres, 2 longitude/latitude, 3 and 4 State Plane feet and metres, 5 and
// 6 UTM feet and metres; 7 (the empty item) stands for local metres, any
// other item for `fallback`.
TOV_Units Tl_Coordinate_System_Units(int item, TOV_Units fallback);
// The item of a unit; 0 for any unit not listed.
int Tl_Coordinate_System_Item(TOV_Units units);
