#pragma once

#include <QDialog>
#include <QPoint>
#include <string>

#include "coords/units.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

// What the column dialog needs of a datasheet (the datasheet implements it).
// Columns are grid columns: 0 holds the row numbers, 1 the row switch, data
// columns begin at 2; row 0 holds the titles.
class IColumnConfigGrid {
 public:
  virtual ~IColumnConfigGrid() = default;
  virtual int Column_Count() const = 0;
  virtual int Current_Column() const = 0;
  virtual void Set_Current_Column(int column) = 0;
  // Selects the whole column.
  virtual void Select_Column(int column) = 0;
  virtual std::string Column_Title(int column) const = 0;
  virtual void Set_Column_Title(int column, const std::string& title) = 0;
  // The datasheet file format's column type code.
  virtual int Column_Type(int column) const = 0;
  virtual void Set_Column_Type(int column, int type_code) = 0;
  virtual TOV_Units Column_Unit(int column) const = 0;
  virtual void Set_Column_Unit(int column, TOV_Units unit) = 0;
  // Makes the first data row the current row.
  virtual void Go_To_First_Data_Row() = 0;
  // Redraws the units row and repaints.
  virtual void Renew() = 0;
  // Where the dialog goes: the grid's client origin on the screen, the sizes
  // of its fixed cells and its line width.
  virtual QPoint Client_Origin() const = 0;
  virtual int Column_Width(int column) const = 0;
  virtual int Row_Height(int row) const = 0;
  virtual int Grid_Line_Width() const = 0;
};

// The column-properties dialog: title, content type and unit of each data
// column, one column at a time (Left and Right move between columns). The
// current column's settings are stored whenever the dialog closes.
class TColConfig : public QDialog {
  Q_OBJECT

 public:
  explicit TColConfig(IColumnConfigGrid& datasheet, QWidget* owner = nullptr);

  // Loads the datasheet's current column (column 2 when it is before that).
  void Load_Column();
  // Stores title, type and unit in the current column.
  void Store_Column();
  void Move_Left();
  void Move_Right();
  // Enables each unit list only while its type is checked.
  void Update_Enabling();
  // The pick-list names: "Pik_*.txt" files of the tables folder without
  // "Pik_" and extension, sorted.
  static QStringList Pick_List_Names();

  IColumnConfigGrid& SuperGrid;
  QToolButton* Left_Button = nullptr;
  QToolButton* Right_Button = nullptr;
  QLineEdit* Column_Title = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* Select_PickList = nullptr;
  QMenu* PickList_Popup = nullptr;
  QButtonGroup* Types = nullptr;  // the radio buttons, each with its type code as id
  QComboBox* Area_List = nullptr;
  QComboBox* Density_List = nullptr;
  QComboBox* Linear_List = nullptr;
  QComboBox* Mass_List = nullptr;
  QComboBox* Transmissivity_List = nullptr;
  QComboBox* Volume_List = nullptr;
  QComboBox* XY_List = nullptr;

  QRadioButton* Type_Button(int type_code) const;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build_types(class QHBoxLayout* page);
  void place_over_datasheet();
  void rebuild_pick_lists();
};

// Shows the dialog modally on the datasheet; true when it was closed with OK.
bool Show_Column_Config(IColumnConfigGrid& datasheet);
