#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

#include "database/location_field_map.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QTableWidget;
class TSuperGrid;

// "Coordinate System Fields Selector": which coordinate systems' fields to
// offer as well. The five system boxes start from the Borehole Manager's
// settings, which the dialog does not store.
class TdlgCoordFieldsSelect : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgCoordFieldsSelect(QWidget* parent = nullptr);
  std::array<QCheckBox*, 5> Systems{};  // local, lon/lat, land grid, State Plane, UTM
  QCheckBox* cbAll = nullptr;
  std::array<bool, 5> Checked() const;
};

// "Map Utility Fields to Location Fields": one row per datasheet data column
// with its title and the label of the Location field it goes to, chosen in
// a drop-down laid over the current cell of the second column.
class TdlgLocFieldMap : public QDialog {
  Q_OBJECT
 public:
  TdlgLocFieldMap(TLocationFieldMap& map, QWidget* parent = nullptr);

  TLocationFieldMap& Map;
  QTableWidget* grdHeader = nullptr;
  QComboBox* cbxFields = nullptr;
  QPushButton* btnAddCoordinates = nullptr;
  QDialogButtonBox* Buttons = nullptr;

  // Shows the map's rows in the grid.
  void Show_Rows();
  // The drop-down closed on item `index` for the current row.
  void Choose_Item(int index);
  // Lays the drop-down over the current cell of the second column.
  void Place_Drop_Down();
  // "Add Coordinate Fields": the selector, then the chosen systems' fields.
  void Add_Coordinate_Fields();
  // Replaceable for tests: runs the selector; true on OK.
  std::function<bool(TdlgCoordFieldsSelect&)> Run_Selector;

  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool fShowing = false;
  int Current_Row() const;
};

// The hook of the datasheet's copy into the Location table: shows the
// dialog for the sheet's columns. name_column is the sheet column of the
// borehole name (or -1), in and out. True when the user pressed OK.
bool Map_Datasheet_Fields_To_Location(TSuperGrid& sheet, std::vector<int>& entries, int last_index, int& name_column);
