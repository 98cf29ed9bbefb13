#pragma once

#include <string>

#include "datasheet_tools/ui/tablet_base.h"

class QLineEdit;
class QTableWidget;
class QToolButton;
class TSuperGrid;

// The row editor: one datasheet row at a time in large type, turned on its
// side: a line per column with the column's title on the left and the row's
// value on the right, drawn and edited by the column's type. Every change
// goes straight into the sheet; the navigation buttons move the sheet's
// current row.
//
// Editor row r shows sheet column r: row 0 is the header ("Record#" and the
// data-row number), row 1 the Use column, the following rows the data
// columns.
class TDatasheet_Row_Editor : public TTabletBase {
  Q_OBJECT

 public:
  explicit TDatasheet_Row_Editor(QWidget* parent = nullptr);

  QWidget* Button_Panel = nullptr;
  QToolButton* Start_Button = nullptr;
  QToolButton* Back_Button = nullptr;
  QToolButton* Forward_Button = nullptr;
  QToolButton* End_Button = nullptr;
  QToolButton* GPS_Button = nullptr;
  QTableWidget* DataGrid = nullptr;
  QLineEdit* Cell_Editor = nullptr;
  // The sheet being edited, set before showing; not owned.
  TSuperGrid* SuperGrid = nullptr;
  std::string Editor_Original;
  int Editor_Row = -1;

  void Button_Click(QObject* sender) override;
  void Form_Activate() override;
  void Form_Redraw() override;

  void Cell_Click(int row, int column);
  void Cell_Double_Click(int row, int column);
  void Edit_Cell(int column, int row);
  // Commits the edit box into the sheet.
  void Cell_Editor_Exit();
  // The column type a value row is drawn and edited as.
  int Row_Type(int row) const;
  // The text a value row shows.
  std::string Row_Text(int row) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
