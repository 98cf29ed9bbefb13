#pragma once

#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "import_export/ags/ags_dm.h"
#include "import_export/ags/ags_import_table.h"
#include "import_export/ags/ags_reader.h"
#include "import_export/external_db/ado_import_wizard.h"
#include "import_export/external_db/import_template.h"

class TDbConnection;

// The set-up of one AGS import as the wizard "Import from AGS Data File"
// holds it, and as a script replays it from a template: the open file's
// reader and groups, the file's coordinate system, and one page per project
// table with its importer, the group chosen for it and the mapping of the
// group's headings onto the table's fields. Every table is imported on its
// own; the borehole list that the Location page leaves lets the other pages
// find the new boreholes. Headless; the window is in ui/.

// One table page: the project table, the group chosen, the mapping rows
// (the importer's map) and the headings of the group still unmapped; the
// value tables also have the assay frame the outside-database wizard's
// value pages have: the data layout and the headings or names to import.
class TAgsTablePage {
 public:
  TAgsTablePage(std::string table, TAgsRowSource& source);

  const std::string& Table() const { return fTable; }
  TImportTable& Importer() { return *fImporter; }
  TImportIPTable* Values() { return dynamic_cast<TImportIPTable*>(fImporter.get()); }
  bool Is_Location() const;
  // The value tables' assay frame; none for other tables.
  TAssayFrame* Assay() { return fAssay.get(); }

  std::string Group;
  std::vector<std::string> Available;

  // A group chosen (empty: none): loaded, its headings offered, the file's
  // hole-id heading mapped onto the first row at once; with `propose`, the
  // headings the AGS standard names the table's fields by are mapped too
  // (LOCA_NATE onto Easting, GEOL_TOP onto the top depth, GEOL_LEG onto the
  // lithology's code ...), as a user choosing the group wants them. A
  // template's page maps what the template says instead.
  void SetGroup(const std::string& group, bool propose = false);
  void Clear();
  // A heading onto a row ("<"); a heading already there goes back.
  void Map(int row, const std::string& heading);
  // A row's heading back to the available list (">").
  void Unmap(int row);
  void Clear_Mapping();
  // A template's Table element: the importer's map and value columns, the
  // mapped headings off the available list, the assay frame as the importer.
  void SetFromTemplate(const TXMLTableType& Table);
  // The assay frame's choices into the importer; false, with the reason,
  // when a value page cannot import.
  bool SetupImport(std::string& why);

 private:
  void propose_mapping();
  std::string fTable;
  TAgsRowSource& fSource;
  std::unique_ptr<TImportTable> fImporter;
  std::unique_ptr<TAssayFrame> fAssay;
};

class TAgsImportWizard {
 public:
  // The project tables of the pages, in page order.
  static const std::vector<std::string>& Page_Tables();

  // `project`: the project connection; the dictionary works in the
  // program-data folder.
  explicit TAgsImportWizard(TDbConnection* project);
  ~TAgsImportWizard();
  TAgsImportWizard(const TAgsImportWizard&) = delete;
  TAgsImportWizard& operator=(const TAgsImportWizard&) = delete;

  TdmAGS Dictionary;
  TAgsRowSource Source;
  std::shared_ptr<TAGSReader> Reader;
  std::vector<std::string> lstImportTableNames;
  std::vector<std::unique_ptr<TAgsTablePage>> Pages;
  std::string FileName;
  TTemplateCoordinates Coordinates;

  // The project's units become the proposal.
  void Units_From_Project();
  // Opens a file through the AGS row of the import formats: its reader and
  // groups (an empty or missing file leaves none); every page is cleared.
  // A file the row refuses (no AGS file, or one the AGS rules keep from
  // being read whole) leaves its reason in Open_Fault and, when `report`,
  // goes to the import reporter as "Error assigning table"; false then.
  bool Open_File(const std::string& file, bool report = true);
  std::string Open_Fault;
  bool Usable() const;
  bool Is_Ags4() const { return Reader && Reader->Version() == 4; }
  // The file's coordinate system into the converter's input, the project's
  // into its output; depths are metres.
  void ApplyUnits();
  // Loads a template: its file (when it names one and `its_file` is set),
  // its units and every table's mapping. Raises EOvError with the message
  // the user is shown.
  void Open_Template(const std::string& file, bool its_file = true);
  // Writes the set-up; the file name only when asked.
  void Save_Template(const std::string& file, bool include_file_name);
  TAgsTablePage* Page(const std::string& table);
  // Imports pages' tables in one run (the Location page's first); nothing
  // imported, the reason reported.
  TImportOutcome Import_Pages(const std::vector<TAgsTablePage*>& pages, const TImportOptions& options);

 private:
  TDbConnection* fProject = nullptr;
};

// The wizard's window, installed by the window face of the program; scripts
// run a saved template instead.
using TAgsImportWizardWindow = void (*)();
void Set_Ags_Import_Wizard_Window(TAgsImportWizardWindow window);
TAgsImportWizardWindow Ags_Import_Wizard_Window();
