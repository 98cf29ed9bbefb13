#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

#include "coords/land_import.h"

class QAction;
class QMenu;
class QWidget;
class TCustomMiscTable;
class TMTableMaker;
class TSelectBHFrm;

// The lookup editor's commands for particular kinds of table: the colour
// palette of colour-fill tables, the plot of a polygon table, collar
// coordinates from picked boreholes for XY coordinate tables, picking
// polygon tables for a polygon list, the colour-system filter of the colour
// names and the land-grid import and builder of the land grid. The editor
// puts the actions on its menus and tool bar, hands over its current table
// whenever it opens one and calls Show_For_Kind; every action is hidden
// until the table's kind shows it.
class TLookupKindActions : public QObject {
  Q_OBJECT
 public:
  // form: the editor window, parent of every dialog; its caption tells
  // whether the colour names are filtered.
  explicit TLookupKindActions(QWidget* form);
  ~TLookupKindActions() override;

  // The editor's current table (none before the first) and the register of
  // the project's tables.
  void SetTable(TCustomMiscTable* table, TMTableMaker* maker);
  TCustomMiscTable* fTable = nullptr;
  TMTableMaker* TableMaker = nullptr;

  // Hides every kind tool, then shows those of the current table's kind; a
  // colour-names table gets the stored colour-system filter.
  void Show_For_Kind();

  // The colour systems shown; empty for all.
  std::vector<int> fSystemFilter;
  // Reads the stored filter and applies it to the current table.
  void LoadColorSystemFilter();
  // Stores the filter and sets the form's caption (" ( Filtered )" when filtering).
  void SaveColorSystemFilter();
  // Before an import fills the table: a filtered table shows every row again
  // and the stored filter is cleared.
  void Clear_Color_System_Filter();

  // The borehole selection window, made on first use, owned by the form.
  TSelectBHFrm* SelectBHFrm = nullptr;
  // The selection window's double-click: the borehole's collar into the table.
  void InsertXYCoord(int BhId);

  QAction* cmdPalette_ = nullptr;
  QAction* cmdPlotPolygon_ = nullptr;
  QAction* cmdSelectBorehole = nullptr;
  QAction* cmdAddPolyTable = nullptr;
  QAction* cmdColorFilter_ = nullptr;
  QAction* cmdBuildPlattora = nullptr;
  QAction* cmdImport_ihs_land_grid_ = nullptr;
  QAction* cmdImport_tmc_land_grid_ = nullptr;
  QAction* cmdImport_gii_land_grid_ = nullptr;
  QAction* cmdImport_tobin_land_grid_ = nullptr;
  QAction* cmdImport_whitestar_land_grid_ = nullptr;
  QAction* cmdImport_vantorel_plattora_ = nullptr;
  // "&Import Commercial Land-Grid Data ..." with the six imports, for the File menu.
  QMenu* mnuLandGridImport = nullptr;
  // The separator before Add a Polygon Table in the popup menu.
  QAction* PolygonSeparator = nullptr;

  void cmdPalette_Execute();
  void cmdPlotPolygon_Execute();
  void cmdSelectBoreholeExecute();
  void cmdAddPolyTableExecute();
  void cmdColorFilter_Execute();
  void cmdBuildPlattoraExecute();
  void LandImport(TLandImportType source);

  // Writes the current rows to a file the user names; asked for before a
  // land-grid import replaces them. The editor installs its own Export.
  std::function<void()> Export;
  // Offers the items; true with the picked one in target. The editor's
  // pick list unless replaced.
  std::function<bool(const std::vector<std::string>& items, const std::string& caption, std::string& target)>
      Pick_From_List;

 private:
  QWidget* m_form;
  QAction* make_action(const char* caption, const char* hint, void (TLookupKindActions::*handler)());
  QAction* make_import(const char* caption, TLandImportType source);
  void Export_To_Tab_File();
  void set_form_caption(const std::string& caption);
};
