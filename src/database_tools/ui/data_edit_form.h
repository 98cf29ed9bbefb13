#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/misc_table.h"
#include "database_tools/ui/table_name_question.h"
#include "core/db/db_value.h"

class QAction;
class QMenu;
class QMenuBar;
class QTableView;
class QToolBar;
class TClientDataSet;
class TDbConnection;
class TMTableMaker;
class TMiscTableModel;
class TSelectBHFrm;
class TfrmDataEdit;

// The commands some kinds of lookup table add to the editor: the colour
// palette of colour-fill tables, the polygon plot, borehole coordinates for
// XY tables, polygon picking for polygon lists, the colour-system filter of
// the colour names and the land-grid commands. The module that builds them
// installs them when the program starts; while one is empty its action
// says that it is not available yet.
struct TLookupEditorKindTools {
  std::function<void(TfrmDataEdit&)> Palette;
  std::function<void(TfrmDataEdit&)> PlotPolygon;
  std::function<void(TfrmDataEdit&)> SelectBorehole;
  std::function<void(TfrmDataEdit&)> AddPolygonTable;
  std::function<void(TfrmDataEdit&)> ColorFilter;
  // Applies the stored colour-system filter on opening; true when a filter
  // is in force (the caption then says so).
  std::function<bool(TfrmDataEdit&)> ApplyColorFilter;
  // Unfilters the dataset and forgets the stored filter (before an import).
  std::function<void(TfrmDataEdit&)> ClearColorFilter;
  std::function<void(TfrmDataEdit&)> BuildLandGrid;
  // Source 0 to 5, in the order of the land-grid import actions.
  std::function<void(TfrmDataEdit&, int source)> ImportLandGrid;
  // Opens a help page ("table_colorfill.htm") of the program's help.
  std::function<void(const std::string& page)> ShowHelp;
};
TLookupEditorKindTools& Lookup_Editor_Kind_Tools();

// "Table Edit": one lookup table at a time in a grid, from the project
// database, a table file or the system database. Every change to a cell is
// posted at once; a file table is written back when the form closes or
// opens another table.
class TfrmDataEdit : public QDialog {
  Q_OBJECT
 public:
  static constexpr int Ok = 1;

  // project: the connection project tables are opened on (none for a
  // system form); system: the form edits system tables.
  TfrmDataEdit(TDbConnection* project, bool system, QWidget* parent = nullptr);
  ~TfrmDataEdit() override;

  // --- The table ---
  std::unique_ptr<TCustomMiscTable> fTable;
  TClientDataSet* fDataSet = nullptr;
  std::unique_ptr<TMTableMaker> TableMaker;
  bool fIsSysDb = false;
  std::vector<int> fSystemFilter;
  // Made by the borehole-coordinates tool on first use; a child of the form.
  TSelectBHFrm* SelectBHFrm = nullptr;
  TMTableType TableType() const { return fTable ? fTable->TableType() : mttUnknown; }
  TDbConnection* ProjectConnection() const { return fProject; }

  // --- The window ---
  QTableView* Grid = nullptr;
  TMiscTableModel& Model() const { return *fModel; }
  QMenuBar* MainMenu = nullptr;
  QMenu* mmiFile = nullptr;
  QMenu* mmiLandGridImport = nullptr;  // "&Import Commercial Land-Grid Data ..."
  QMenu* mmiEdit = nullptr;
  QMenu* mmiRows = nullptr;
  QMenu* mmiGoTo = nullptr;
  QMenu* mmiHelp = nullptr;
  QMenu* DatasheetPopup = nullptr;
  QToolBar* ToolBar = nullptr;
  QAction* SelectSeparator = nullptr;      // the File menu's separator before Select
  QAction* PopupPolySeparator = nullptr;   // shown with Add a Polygon Table
  QAction* btnBuildPlattora = nullptr;     // the tool-bar button of cmdBuildPlattora

  QAction *cmdNew = nullptr, *cmdOpen = nullptr, *cmdSaveAsDb = nullptr, *cmdSaveAsTab = nullptr,
          *cmdImport = nullptr, *cmdExit = nullptr, *cmdClearSort = nullptr;
  QAction *cmdEditCut = nullptr, *cmdEditCopy = nullptr, *cmdEditPaste = nullptr, *cmdEditUndo = nullptr,
          *cmdEditDelete = nullptr;
  QAction *cmdDataSetInsert = nullptr, *cmdDataSetDelete = nullptr, *cmdDataSetFirst = nullptr,
          *cmdDataSetLast = nullptr;
  QAction *cmdRenumber_ = nullptr, *cmdPalette_ = nullptr, *cmdPlotPolygon_ = nullptr, *cmdSelectBorehole = nullptr,
          *cmdAddPolyTable = nullptr, *cmdColorFilter_ = nullptr, *cmdBuildPlattora = nullptr, *cmdHelp_ = nullptr;
  // IHS, TMC, GII, Tobin, Whitestar, Plattora: the land-grid imports 0 to 5.
  QAction* cmdImportLandGrid[6] = {};

  // --- What the form asks; replaceable so that tests answer ---
  TTableNameQuestion AskName = Ask_Table_Name;
  // A file name for Export (save) or a cell's file (open); true on OK.
  std::function<bool(bool save, const std::string& filter, std::string& file_name)> AskFile;
  // The clipboard's text for Paste.
  std::function<std::string()> ClipboardText;

  // Adds an action to a menu (and the tool bar when asked), calling the
  // handler with the form.
  QAction* Add_Action(QMenu* menu, const std::string& caption, const std::string& hint,
                      const std::function<void(TfrmDataEdit&)>& handler, bool tool_button = false);

  // Saves and frees the current table, then binds and opens the named table
  // of the kind (a file table without a connection); opening errors are
  // shown and the form goes on with the unopened table.
  void OpenMiscTable(const std::string& name, TMTableType kind, TDbConnection* connection);
  // Shows the actions of the current kind and hides the others.
  void Show_Kind_Actions();
  // Rebuilds the grid's columns from the table's declared columns.
  void BuildGridColumns();
  // Reads the rows into the grid again (after a tool changed them).
  void RefreshGrid();

  void cmdNewExecute();
  void cmdOpenExecute();
  void cmdSaveAsDbExecute();
  void cmdSaveAsTabExecute();
  void cmdImportExecute();
  void cmdEditPasteExecute();
  void cmdRenumberExecute();
  void cmdClearSortExecute();
  void cmdDataSetInsertExecute();
  void cmdDataSetDeleteExecute();
  void cmdHelpExecute();
  // Orders the rows by the column (not memo columns).
  void GridTitleClick(int column);
  // The picker of the cell's kind; the value is stored when it changes.
  void GridEditButtonClick(int row, int column);
  void cmdExitExecute();

  void done(int result) override;

 private:
  TDbConnection* fProject = nullptr;
  TMiscTableModel* fModel = nullptr;
  void Build_Actions();
  void Build_Menus();
  void Kind_Tool(const std::function<void(TfrmDataEdit&)>& tool, const std::string& what);
  bool Editing_Cell() const;
  void Paste_Table(const std::string& text);
  // The raster log calibration of an image just named in the row; the
  // depths and rows it gives, and whether it succeeded, join the values to store.
  void Calibrate_Image(int row, const std::string& file, std::vector<std::pair<std::string, TDbValue>>& store);
  void Edit_Point_Stream(const TDbValue& value, std::vector<std::pair<std::string, TDbValue>>& store);
};

// Opens the editor on a project table (a name holding "." is a table file)
// of the kind; on OK the name becomes the table the user ended on.
// connection: the project connection when none is given.
bool Edit_Misc_Table_Dialog(std::string& table_name, TMTableType table_kind, TDbConnection* connection = nullptr);
// Opens the editor on a system table of the system database.
bool Edit_System_Table_Dialog(std::string& table_name, TMTableType table_kind, TDbConnection& system_connection);
