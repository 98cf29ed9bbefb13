#pragma once

#include <cstdint>

#include <QDialog>

class QComboBox;
class TSuperGrid;

// From a point picked in a 2D view to the nearest borehole of the project or
// the nearest row of a datasheet.

// The enabled borehole whose collar lies nearest (x, y), in the project's
// output XY units, made the Borehole Manager's current borehole; its BhId,
// or -1 when the project has no enabled borehole.
int Find_Closest_Borehole(double x, double y);

// The grid row of the data row nearest (x, y) by its X and Y columns; the
// first of equally near rows wins. Rows switched off ("0" in the Use column)
// and rows whose X or Y cell is empty or no number are passed over. -1 when
// no row is left.
std::int32_t Closest_Datasheet_Row(const TSuperGrid& sheet, std::int32_t x_column, std::int32_t y_column, double x,
                                   double y);

// Asks for the X and Y columns (LOCATE_POINT X_COLUMN, Y_COLUMN), then makes
// the nearest row current and selects it whole; false when the dialog was
// cancelled or no row holds numbers in both columns.
bool Find_Closest_Datasheet_Point(double x, double y, TSuperGrid& datasheet);

// The column dialog of the datasheet search.
class TPointOpsForm : public QDialog {
  Q_OBJECT
 public:
  TPointOpsForm(TSuperGrid& datasheet, QWidget* parent);
  QComboBox* XColumn = nullptr;
  QComboBox* Ycolumn = nullptr;
  std::int32_t x_column = 0, y_column = 0;

 protected:
  // Every close, OK or Cancel, keeps the columns shown.
  void done(int result) override;
};
