#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

#include "coords/land_import.h"

class QWidget;
class TCustomMiscTable;
class TMTableMaker;
class TSelectBHFrm;

// What the lookup editor's commands for particular kinds of table do: the
// colour palette of colour-fill tables, the plot of a polygon table, collar
// coordinates from picked boreholes for XY coordinate tables, picking
// polygon tables for a polygon list, the colour-system filter of the colour
// names and the land-grid import and builder of the land grid. The editor
// owns the actions and shows them by kind; it keeps one of these per form
// (a child of the form) and hands over its current table before each command.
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

  // The colour systems shown; empty for all.
  std::vector<int> fSystemFilter;
  // Reads the stored filter and applies it to the current table; true when
  // it filters (the form's caption then says so).
  bool LoadColorSystemFilter();
  // Stores the filter and sets the form's caption (" ( Filtered )" when filtering).
  void SaveColorSystemFilter();
  // Before an import fills the table: a filtered table shows every row again
  // and the stored filter is cleared.
  void Clear_Color_System_Filter();

  // The borehole selection window, made on first use, owned by the form.
  TSelectBHFrm* SelectBHFrm = nullptr;
  // The selection window's double-click: the borehole's collar into the table.
  void InsertXYCoord(int BhId);

  void cmdPalette_Execute();
  void cmdPlotPolygon_Execute();
  void cmdSelectBoreholeExecute();
  void cmdAddPolyTableExecute();
  void cmdColorFilter_Execute();
  void cmdBuildPlattoraExecute();
  void LandImport(TLandImportType source);

  // Writes the current rows to a file the user names; asked for before a
  // land-grid import replaces them. The editor's Export.
  std::function<void()> Export;
  // Offers the items; true with the picked one in target. The program's
  // pick list unless replaced.
  std::function<bool(const std::vector<std::string>& items, const std::string& caption, std::string& target)>
      Pick_From_List;
  // Called after a command changed the rows, so that the grid shows them.
  std::function<void()> Rows_Changed;
  // Hands over the editor's table as it stands now. The borehole window
  // stays open while the user opens other tables, so each pick asks again
  // rather than writing into a table the editor has let go.
  std::function<void()> Refresh_Table;

  // Runs a command as a window action does: a database or file error ends
  // it with an error box rather than reaching the event loop; a silent abort
  // (a rule that has already said why) ends it without a word.
  static void Guarded(const std::function<void()>& command);

 private:
  QWidget* m_form;
  void set_form_caption(const std::string& caption);
  void rows_changed();
};
