#pragma once

#include <QDialog>
#include <string>

#include "plot2d/coordinate_dialog.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TOvDatumBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;

// "Set the Diagram Type and Coordinate Units": the diagram kind of a plot
// and the kind and units of its XY coordinates, with the parameters of the
// chosen kind (local origin, UTM datum and zone, State Plane zone). Only
// the groups that matter for the choices are shown; a map or section whose
// units stay undefined is closed only after the user agrees.
class TSetCoordSys : public QDialog {
  Q_OBJECT
 public:
  // With an empty summary the summary page and the tabs are hidden.
  TSetCoordSys(const TCoordinateDialogValues& values, const std::string& summary, QWidget* parent = nullptr);

  // The values as chosen; the depth units follow the XY kind (degrees,
  // feet or metres; undefined for the others).
  TCoordinateDialogValues Values() const;

  QTabWidget* Pages = nullptr;
  QComboBox* Diagram = nullptr;
  QComboBox* XYUnits = nullptr;
  QGroupBox* XYGroup = nullptr;
  QGroupBox* LocalGroup = nullptr;
  QGroupBox* UTMGroup = nullptr;
  QGroupBox* SPCGroup = nullptr;
  QLineEdit* Longitude = nullptr;
  QLineEdit* Latitude = nullptr;
  TOvDatumBtn* Datum = nullptr;
  TOvUTMZoneBtn* UTMZone = nullptr;
  TOvSPCZoneBtn* SPCZone = nullptr;
  QPlainTextEdit* Summary = nullptr;

  void done(int result) override;

 private:
  void Show_Groups();
  TCoordinateDialogValues m_values;
};

// The dialog over the active window; true with the values written back on OK.
bool Run_Coordinate_System_Dialog(TCoordinateDialogValues& values, const std::string& summary);

// Hands the 2D plot's dialogs to the plot document.
void Install_Plot2d_Dialogs();
