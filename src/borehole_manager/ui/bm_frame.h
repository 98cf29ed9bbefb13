#pragma once

#include <QPoint>
#include <QWidget>

#include <string>
#include <vector>

#include "commands/ui/hosted_pages.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;
class TAbstractDbBob;
class TAction_Module;
class TBoreNamesModel;
class TDbBob;
class TLocationPage;

// The Borehole Manager: the page of the main window that lists the
// project's boreholes (with a counter, a search box and the option to hide
// the disabled ones), edits the current borehole's Location record and
// carries its own File, Edit and View pull-downs and a strip of speed
// buttons. It owns no data: it works on the project data module dm.
class TBM : public QWidget, public IBoreholeManagerFrame {
  Q_OBJECT
 public:
  explicit TBM(QWidget* parent = nullptr);
  ~TBM() override;

  // --- What the main window calls ------------------------------------------------------
  QWidget* Widget() override { return this; }
  void UpdateOnOpenDatabase() override;
  void SaveAllTabSettings() override;
  void ClearOptionalFields() override;
  void FormCloseQuery(bool& CanClose) override;
  void SetMenusAndButtons() override;
  void ReSetFloatDisplay() override;
  void Show_Location_Page(bool focus) override;
  void ImportLASFiles() override;
  void Set_Show_Buttons(bool shown) override;

  // --- Components -----------------------------------------------------------------------
  QToolButton* bmFileButton = nullptr;
  QToolButton* bmEditButton = nullptr;
  QToolButton* bmViewButton = nullptr;
  QMenu* FileMenu = nullptr;
  QMenu* EditMenu = nullptr;
  QMenu* ViewMenu = nullptr;
  QLabel* lblBoreholeCounter = nullptr;
  QWidget* Buttons_Panel = nullptr;
  QCheckBox* Show_Buttons = nullptr;
  QToolBar* SpeedBar = nullptr;
  QTableView* dbgBoreList = nullptr;
  TBoreNamesModel* Names = nullptr;
  QLineEdit* edtSearch = nullptr;
  QToolButton* btnSearch = nullptr;
  QMenu* pmLocationOptions = nullptr;
  QAction* pmiHideDisabled = nullptr;
  QAction* HideDisabled = nullptr;  // the View pull-down's item
  QTabWidget* Main_Page_Control = nullptr;
  QTabWidget* Data_Page_Control = nullptr;
  TLocationPage* Location_Page = nullptr;

  // --- Behaviour ------------------------------------------------------------------------
  // Reads the names list again and shows the counter; the list stays on
  // its borehole.
  void RefreshNames();
  void UpdateCounter();
  // Makes the list's current row follow the names list's borehole and
  // loads the Location page.
  void Sync_Current();
  // The borehole's row becomes current (the names list moves with it).
  bool Select_Row(int row);
  // Reopens the project database; the frame follows through
  // UpdateOnOpenDatabase.
  void RefreshDatabaseExecute();
  void pmiHideDisabledClick(bool checked);
  void Show_Buttons_Click();
  void edtSearchChange(const QString& text);
  void btnSearchClick();
  // Posts, and on Escape cancels, pending edits of the list and the record.
  void Post_Pending();
  void Cancel_Pending();

  // --- Table pages ----------------------------------------------------------------------
  // The page of a table's frame; -1 when the table has none.
  int TabSheetByTable(const std::string& table) const;
  TDbBob* TablePage(const std::string& table) const;
  // The frame of a table's page, single-table or multi-track; null when none.
  TAbstractDbBob* TableFrame(const std::string& table) const;
  // Builds the table pages from the dictionary's tab rows (ShowAll makes
  // every row with a page kind visible first).
  void SetAllTabSettings(bool ShowAll);
  // The active table page reads the current borehole's rows again.
  void Refresh_Active_Page();
  // A table page's rows read again, its X, Y, Z columns shown or hidden and
  // the tool buttons without work hidden.
  void Refresh_Page(QWidget* page);
  // Saves one table's page (nothing when it has none).
  void SaveTabSettings(const std::string& table);
  // The tab manager; the pages are rebuilt after it.
  void pmiTabViewClick();
  // Every row with a page kind visible again, and the pages rebuilt.
  void pmiResetTabsClick();
  // The active table page's columns from the table's fields.
  void pmiResetTabColumnsClick();
  // Moves the active page to the tab under a point of the tab bar, or to
  // the end when no tab is there.
  void Drop_Active_Page(const QPoint& at);
  QMenu* pmTabView = nullptr;
  QAction* pmiTabView = nullptr;
  QAction* pmiResetTabs = nullptr;
  QAction* pmiResetTabColumns = nullptr;
  // The help of the page in front: its section of the Borehole Manager's
  // help page ("borehole_manager.htm#orientation"), shown by F1 and by the
  // tables' pop-ups.
  std::string Page_Help_Topic() const;
  void Show_Page_Help();
  QAction* pmiPageHelp = nullptr;
  // Builds the Location page's optional field pages from the dictionary.
  void AddOptionalFields();

  // --- Borehole operations ---------------------------------------------------------------
  // Recomputes the current borehole's sample coordinates and stays on it.
  void CalculateXYZValuesCurrent_Execute();
  // The selection dialog in select or filter mode; the list is read again
  // after OK.
  void SelectByLocation_Execute();
  void FilterByLocation_Execute();
  // The two database checks with their HTML reports.
  void CheckDatabase_Execute();
  void CheckDatabaseFull();
  // The total-depth check alone: the lines of its "Total Depth Change
  // Report", plain text.
  std::vector<std::string> AdjustTotalDepths_Execute();

  // --- Operations on whole boreholes (bm_operations.cpp) --------------------------------
  // A new borehole: the names list starts an insert (with FromSender) and
  // the Location page takes the new record; it is stored once its name and
  // collar values are entered.
  void btnNewLogClick(bool FromSender = true);
  // Stores the borehole being inserted once its required values are set.
  void Complete_New_Borehole();
  // Erase the current borehole or every disabled one, after asking.
  void DeleteBhLog();
  void DeleteBhLogs();
  // Copies the current borehole and moves to the copy.
  void pmiDupLog_Execute();
  // "Select Borehole"; the chosen borehole becomes current.
  void pmiFindLogClick();
  // Statistics.txt in the project folder, opened with the desktop's program.
  void Statistics_Execute();
  // The active table page's rows in the grid editor, or the Locations in
  // the Utilities datasheet when the Location page is active.
  void EditData_Execute();
  // Shows or hides the computed X, Y, Z columns of the table pages.
  void ShowXYZValues_Execute();
  bool ShowXYZValues() const { return fShowXYZValues; }
  void Apply_XYZ_Columns();
  void Apply_XYZ_Columns(TAbstractDbBob& page);
  // Symbols and colours from a well-status field (which: 0 all, 1 the
  // borehole named by GENERAL BOREHOLE_NAME, 2 the enabled ones).
  void UpdateSymbolStatus(const std::string& StatusField, bool UseDefault, int Which, int DefaultSymbol,
                          int DefaultColor);
  // The LAS importers, after the project's units and well identifiers are
  // made sure of. The project manager's action (ImportLASFiles) starts the
  // wizard on the file it names in LAS_IMPORTER INPUT_FILE.
  void Import_LAS_File(bool FromProjectManager);
  void ImportBulkLASFiles();
  void CreateEmptyDB_Execute();
  // --- Optional Location fields ----------------------------------------------------------
  // The optional fields editor for the Location table; after OK the
  // database gains the new columns and is reopened.
  void pmiChooseOptionalFieldsClick();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TAction_Module* fActions = nullptr;
  bool edFromCode = false;
  bool fMenusBuilt = false;
  bool fShowXYZValues = false;
  QAction* fOptionalFieldsButton = nullptr;
  QAction* fChooseOptionalFields = nullptr;
  void Build_Components();
  void Selection_Dialog(int mode);
  void UpdateNeedXYZCalc();

  // Table pages (bm_tab_pages.cpp).
  std::string fProjectFolder;
  QPoint fDragStart;
  bool fDragging = false;
  bool fPressed = false;
  void Build_Tab_Pages_Controls();
  // A page of kind 1 (one table) or 2 (tracks); null when it cannot be made.
  TAbstractDbBob* Create_Table_Page(int kind, const std::string& table, const std::string& caption, int background,
                                    int help, int tab_index);
  void ReSetTablePagesFloatDisplay();
  bool Tab_Bar_Event(QEvent* event);
};

// The one Borehole Manager of the program (null before the main window
// made it).
TBM* Borehole_Manager();

// Registers the Borehole Manager's commands with the command layer, with
// or without the window: those that work on the database alone run in batch
// mode too, the frame's own operations say that they need the window.
void Register_Borehole_Manager_Commands();
// The commands and the dialogs through which the Borehole Manager's
// services ask the user (window mode); the program registers the frame
// itself with its main window.
void Register_Borehole_Manager();
