/*
 * Leads from a point picked in a 2D view to the nearest borehole or the nearest datasheet row. The
 * frame's command turns the last mouse position into plot coordinates, then either asks the
 * database for the borehole or lets the user name the coordinate columns and scans the sheet.
 * Other windows are reached through the command services, whose entries may be empty and are
 * tested before use. The viewer is minimised on the way so that the result is not covered.
 */
#include "Scenaro/ui/sc2d_find_closest.h"

#include "Scenaro/ui/sc2d_frame.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

#include <cmath>
#include <string>

#include "commands/command_services.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"

int Find_Closest_Borehole(double x, double y) {
  if (!dm) return -1;
  std::string name;
  const int id = dm->GetClosestPoint(x, y, dm->OutXYUnits(), true, name);
  if (id < 0) {
    Zardoz_Show_Line("The project holds no enabled borehole.");
    return -1;
  }
  const TCommandServices& services = Command_Services();
  // Without this service the borehole is only named in a message, but its id is still returned, so
  // a result of 0 or more does not prove that the list has moved.
  if (!services.Go_To_Borehole) {
    Zardoz_Error("The Borehole Manager's borehole list is not available: the nearest borehole is " + name + ".");
    return id;
  }
  services.Go_To_Borehole(id);
  return id;
}

std::int32_t Closest_Datasheet_Row(const TSuperGrid& sheet, std::int32_t x_column, std::int32_t y_column, double x,
                                   double y) {
  double best = 1E27;
  std::int32_t found = -1;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    // Only the text "0" switches a row off; an empty Use cell leaves it in the search.
    if (sheet.Cell(TSuperGrid::Use_Column, row) == "0") continue;
    if (sheet.Cell_Is_Empty(x_column, row) || sheet.Cell_Is_Empty(y_column, row)) continue;
    double px = 0, py = 0;
    if (!Try_Text_To_Real(sheet.Cells(x_column, row), px) || !Try_Text_To_Real(sheet.Cells(y_column, row), py))
      continue;
    // For the point (0, 0), a row at (3, 4) has distance 5 and beats one at (6, 8) with 10. A
    // distance that is not a number fails the comparison and is never chosen.
    const double distance = std::hypot(px - x, py - y);
    if (distance < best) {
      best = distance;
      found = row;
    }
  }
  return found;
}

TPointOpsForm::TPointOpsForm(TSuperGrid& datasheet, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Search Options ..."));
  XColumn = new QComboBox(this);
  XColumn->setToolTip(QStringLiteral("Defined datasheet column that contains x-coordinates."));
  Ycolumn = new QComboBox(this);
  Ycolumn->setToolTip(QStringLiteral("Define datasheet column that contains y-coordinate."));
  std::int32_t last = 0, rows = 0;
  datasheet.Get_Used_Cols_Rows(last, rows);
  for (std::int32_t col = 1; col <= last; ++col) {
    const std::string title = datasheet.Column_Name(col);
    const QString item = title.empty() ? QStringLiteral("Column %1").arg(col) : QString::fromStdString(title);
    XColumn->addItem(item);
    Ycolumn->addItem(item);
  }
  // Columns are stored counted from 1 and list entries from 0, so the default column 2 selects
  // entry 1. A stored column beyond the present sheet falls back to an early entry.
  const int x_index = GetVarInt("LOCATE_POINT", "X_COLUMN", 2) - 1;
  const int y_index = GetVarInt("LOCATE_POINT", "Y_COLUMN", 3) - 1;
  XColumn->setCurrentIndex(x_index >= 0 && x_index < XColumn->count() ? x_index : 0);
  Ycolumn->setCurrentIndex(y_index >= 0 && y_index < Ycolumn->count() ? y_index : std::min(1, Ycolumn->count() - 1));
  auto* layout = new QFormLayout(this);
  layout->addRow(new QLabel(QStringLiteral("X-Column"), this), XColumn);
  layout->addRow(new QLabel(QStringLiteral("Y-Column"), this), Ycolumn);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
}

// Both accept() and reject() pass through here, so the public column fields are filled before
// exec() returns. An empty list has index -1 and gives column 0.
void TPointOpsForm::done(int result) {
  x_column = XColumn->currentIndex() + 1;
  y_column = Ycolumn->currentIndex() + 1;
  SetVarInt("LOCATE_POINT", "X_COLUMN", x_column);
  SetVarInt("LOCATE_POINT", "Y_COLUMN", y_column);
  QDialog::done(result);
}

bool Find_Closest_Datasheet_Point(double x, double y, TSuperGrid& datasheet) {
  TPointOpsForm form(datasheet, nullptr);
  if (form.exec() != QDialog::Accepted) return false;
  const std::int32_t row = Closest_Datasheet_Row(datasheet, form.x_column, form.y_column, x, y);
  if (row < 0) {
    Zardoz_Show_Line("No row of the datasheet holds numbers in both columns.");
    return false;
  }
  datasheet.Move_Cursor(form.x_column, row);
  datasheet.Selection = TGridRect{1, row, datasheet.ColCount() - 1, row};
  return true;
}

// --- The viewer's right-click entries ------------------------------------------------------

void TSC2DFrame::Find_Closest_Command(bool borehole) {
  // Taken first, because the messages and window changes below can alter the view these
  // conversions depend on.
  const double x = Screen_To_X(LastX), y = Screen_To_Y(LastY);
  // Modality only brings a warning; the search goes on afterwards.
  if (OwnerIsModal()) {
    if (borehole)
      Zardoz_Warning("The options dialog is modal: the Borehole Manager shows the borehole, but to work with it the "
                     "dialog must be set to non-modal.",
                     1103);
    else
      Zardoz_Warning("To edit the data the dialog must be set to non-modal.");
  }
  const TCommandServices& services = Command_Services();
  if (borehole) {
    if (services.Show_Borehole_Manager) services.Show_Borehole_Manager();
    if (window() != this) window()->showMinimized();
    Find_Closest_Borehole(x, y);
    return;
  }
  TSuperGrid* datasheet = services.Utilities_Datasheet ? services.Utilities_Datasheet() : nullptr;
  if (!datasheet) {
    Zardoz_Error("The Utilities datasheet is not available: the program's main window is not open.");
    return;
  }
  // Minimised only once the datasheet is known to exist, so the error above leaves the viewer as
  // it was.
  if (window() != this) window()->showMinimized();
  if (services.Show_Utilities_Datasheet) services.Show_Utilities_Datasheet();
  // The datasheet page shows the chosen row once it is found.
  if (Find_Closest_Datasheet_Point(x, y, *datasheet) && services.Show_Utilities_Datasheet)
    services.Show_Utilities_Datasheet();
}
