#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class TDbGridModel;
class TDictDataSet;
class TEditField;
struct TDbGridColumn;

// The frame of a borehole table editor: a grid over one dataset of the
// project database with a tool bar above it. The columns come from the
// data dictionary's tab settings of the table (or from the dataset's fields
// when the table has fewer than three saved columns); typed cells open
// their pickers; the table's depth reference is shown and changed here.
// The frame owns none of its datasets.
class TAbstractDbBob : public QWidget {
  Q_OBJECT
 public:
  explicit TAbstractDbBob(QWidget* parent = nullptr);
  ~TAbstractDbBob() override;

  const std::string& TableName() const { return fTableName; }
  TDictDataSet* DataSet() const { return fDataSet; }

  QTableView* Grid = nullptr;
  QToolBar* ToolBar = nullptr;
  QToolButton* btnMeasure = nullptr;
  QToolButton* btnOrientation = nullptr;  // hidden unless the host shows it
  QMenu* Popup = nullptr;
  QAction* cmdElevation = nullptr;
  QAction* cmdCollar = nullptr;
  QAction* cmdDataSetInsert = nullptr;
  QAction* cmdDataSetDelete = nullptr;
  QAction* cmdDataSetFirst = nullptr;
  QAction* cmdDataSetLast = nullptr;
  QAction* cmdEditDatasheet = nullptr;
  TDbGridModel& Model() { return *fModel; }

  // The grid's own colour (a TColor, blue in the high byte).
  void SetGridColor(int colour);

  virtual void CreateGridColumns(bool Reset);
  virtual void ResetTabColumns() { CreateGridColumns(true); }
  virtual void RefreshDataset() = 0;
  virtual void SaveTabSettings();
  virtual void ShowNameDlg() = 0;

  // Shows and stores the depth reference of the action (cmdElevation: 0,
  // cmdCollar: 1) in the project information "DepthsMeasure".
  void Depths_Measure_Click(QAction* action);
  // The user picked a reference: asks, recomputes the table's sample
  // coordinates and keeps the new one only when that succeeded.
  void btnMeasureClick(QAction* picked);
  bool MeasuredFromCollar() const { return fFromCollar; }
  // The inclination convention shown (0, 90 or 180), with its description
  // as the button's hint.
  void Set_Orientation_Format(int fmt);
  int Orientation_Format() const { return fOrientation; }
  // The survey-format dialog on the convention shown; OK shows the new one.
  void btnOrientationClick();

  void cmdEditDatasheetExecute();
  // The picker of the current cell's field; double click on a lookup cell
  // opens the type-table editor on its lookup dataset.
  virtual void GridEditButtonClick();
  virtual void GridDblClick();
  // The grid row of the dataset's current row.
  int CurrentRow() const;
  void SetCurrentRow(int row);
  // The persistent field of the grid's current column; null when none.
  TEditField* SelectedField() const;

 protected:
  std::string fTableName;
  TDictDataSet* fDataSet = nullptr;
  TDbGridModel* fModel = nullptr;
  bool fFromCollar = false;
  int fOrientation = 0;

  // A column for the field, unless it is hidden (tag 1) or already shown.
  bool Add_Field_Column(std::vector<TDbGridColumn>& columns, TEditField& field);
  void Apply_Column_Looks();
  // The dataset is read again into the grid, which keeps its current row.
  void Reload_Grid();
  void Delete_Current_Row();
  void Insert_Row();
};
