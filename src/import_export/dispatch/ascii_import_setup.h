#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "coords/units.h"
#include "core/run_messages.h"
#include "import_export/exchange/import_readers.h"

class TDbConnection;
class TOVLocation;
class TdmLoad;

// The set-up of a block import (text file, workbook or penetrometer file):
// the reader on the chosen file, which block of the file goes to which
// project table, the coordinate system and vertical unit of the file's data,
// and which Location column fills which Location field. The import wizard's
// window shows and edits this state page by page; a script run (and every
// penetrometer run) goes through BatchForm without a window. On Finish the
// choices become the reader's expected-block list, each Location field's
// input column and the coordinate converter's input system.
class TdlgAsciiImport {
 public:
  TdlgAsciiImport();
  ~TdlgAsciiImport();
  TdlgAsciiImport(const TdlgAsciiImport&) = delete;
  TdlgAsciiImport& operator=(const TdlgAsciiImport&) = delete;

  // One row of the block page: a block of the file and the display name of
  // the project table it goes to (empty: not imported).
  struct TBlockRow {
    std::string Block;
    std::string Table;
  };
  // One row of the Location page: a column of the Location block and the
  // caption of the field it fills (empty: not imported).
  struct TFieldRow {
    std::string Title;
    std::string Caption;
  };

  // --- What the controller sets and reads -------------------------------------------
  TImportReaderType ReaderType = irtAscii;
  std::string Caption = "Text File Import Wizard";
  std::string FileFilter;
  int HelpTopic = 0;
  std::string FileName;
  bool ColumnTitles = true;
  // Workbooks always have titles: the box is not offered.
  bool ColumnTitlesShown = true;
  bool MultiplyDepths = false;
  double DepthMultiplier = 1.0;
  int OverWriteOpt = 0;
  bool WarnOnExisting = true;
  // The controller's Location field list (not owned); none for penetrometer files.
  TOVLocation* LocationRec = nullptr;
  bool FieldAdded = false;
  bool UnitsSetFromData = false;
  bool UniqueMapping = true;
  // A script without a field map: the Location block's titles name the
  // fields, as the window proposes them.
  bool MatchTitlesInBatch = false;

  // The reader on the file, owned; rebuilt with the file or the title box.
  std::unique_ptr<TCustomReader> Reader;

  // --- Units of the imported data -------------------------------------------------------
  TOV_Units XY_Units() const { return fXY_Units; }
  void SetXY_Units(TOV_Units value);
  TOV_Units ZUnits() const { return fZUnits; }
  // Equal to the project's unit: multiplier 1; otherwise the box is ticked
  // and the multiplier converts the file's unit into the project's.
  void SetZUnits(TOV_Units value);
  double LCSLon = 0, LCSLat = 0;
  int SPCZone = 0, UTMDatum = 0, UTMZone = 0;
  // The settings page the coordinate system asks for: "Local", "State
  // Plane", "UTM" or "No Settings".
  std::string Settings_Page() const;
  // The items of the coordinate-system choice, with their units.
  static const std::vector<std::pair<std::string, TOV_Units>>& Coordinate_Systems();

  // --- Grids and choices ------------------------------------------------------------------
  std::vector<TBlockRow> BlockRows;
  std::vector<TFieldRow> FieldRows;
  // Display name -> table key of the tables offered.
  std::vector<std::pair<std::string, std::string>> OvTableNames;
  // The items of the table choice (" " first) and of the field choice.
  std::vector<std::string> TableItems, FieldItems;

  // The form is shown: the project's units become the proposal, the
  // coordinate fields are offered, the reader is built on the file. False
  // (after "The project must have a value for linear value's units to
  // continue") when the project has no vertical unit.
  bool Prepare_From_Project();
  // Builds the reader anew on FileName, as a change of the file or of the
  // title box does; nothing when the file does not exist. Gives what
  // SetupReader gives, for the window to show.
  TRunMessage Rebuild();
  // The reader on the file, its blocks mapped where their names allow; the
  // Units block read, the Location block's columns listed. A synonym table
  // renames expected blocks in a script run. A failure leaves the set-up
  // without a reader or with empty grids and is given back as the "Error"
  // box's message; empty when there was none.
  TRunMessage SetupReader(const std::string& SynonymTable, TDbConnection* Connection);
  // Script runs: the set-up without a window, its failure reported. Always 1 (OK).
  int BatchForm(const std::string& SynonymTable, TDbConnection* Connection);

  // Maps a block row to a table (by display name; empty clears). A table
  // takes at most one block; Location lists its columns, Units is read.
  void SetBlockMapping(std::size_t row, const std::string& display_name);
  // Maps a Location column to a field caption (empty clears); a caption
  // other than "Comments" names one column only while UniqueMapping holds.
  void SetLocMapping(std::size_t row, const std::string& caption);
  bool ShowLocationBlock(const std::string& block_name);
  void ReadUnitsBlock(const std::string& block_name);
  void AutoMatchFields();
  void ClearProjectTables();
  void ClearAllMappings();
  void ClearAllFields();

  // The coordinate converter takes the file's system as input and the
  // project's as output.
  void ApplyUnits();
  // The choices become the reader's expected blocks and the fields' input columns.
  void ApplyMappings();
  // The units question as HTML; empty when nothing needs confirming.
  std::string Confirm_Units_Text() const;
  // Finish: the reader (set up again when there is none) and the mappings.
  // False keeps the wizard open. `failure` is what the window shows first,
  // also when the set-up went on; the window then asks Confirm_Units_Text.
  bool Finish(TRunMessage& failure);

  // --- Templates ------------------------------------------------------------------------
  // The template file of the template edit; the data file goes into a saved
  // template only when IncludeFileInTemplate is set.
  std::string TemplateFile;
  bool IncludeFileInTemplate = false;
  // Writes the units and the block mappings (with the Location column
  // mappings) as an import template; the template edit then names the file.
  void SaveAsTempate(const std::string& file);
  // Applies a template's file, units and mappings. False when the template
  // cannot be read or names no data file while none is set (the wizard then
  // goes back to its first page). `message` is what the window shows: why
  // it was refused, or why the template's data file could not be read.
  bool OpenFromTemplate(const std::string& file, TRunMessage& message);

  // "< new field >" chosen for a Location column: the New Field dialog adds
  // a field to the dictionary (its column follows when the import starts)
  // and the column is mapped onto it. False when it was cancelled.
  bool AddNewLocationField(std::size_t row);

  // The key of a display name; empty when none.
  std::string Table_Key(const std::string& display_name) const;
  std::string Display_Name(const std::string& key) const;

 private:
  void Fill_Table_Names();
  void Add_Coordinate_Fields();
  int Block_Row(const std::string& block) const;

  // A template is being applied: the Location columns are taken from it,
  // not matched by their titles.
  bool fApplyingTemplate = false;
  TOV_Units fXY_Units = XY_LCS_Meters;
  TOV_Units fZUnits = Linear_Meters;
};

// The window of the wizard: shows the set-up, lets the user edit it and
// gives 1 when Finish was confirmed. Installed by the window face.
using TAsciiImportWizardWindow = int (*)(TdlgAsciiImport& wizard);
void Set_Ascii_Import_Wizard_Window(TAsciiImportWizardWindow window);
TAsciiImportWizardWindow Ascii_Import_Wizard_Window();
