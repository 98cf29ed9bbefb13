#pragma once

#include <QDialog>

#include <array>
#include <limits>

#include "datasheet/tablet_sensors.h"
#include "datasheet_tools/ui/tablet_base.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TOvDatumBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;
class TSuperGrid;

// The "Sensor Detector" tablet: reads the machine's position and
// orientation sensors, shows the date, time, coordinates, elevation,
// azimuth, dip and land-grid position they give, and writes the chosen ones
// into columns of the datasheet's current row. A machine without sensors
// (every Linux desktop) says so on the Acquire page; date and time still
// work.
class TSensorsDialog : public TTabletBase {
  Q_OBJECT

 public:
  explicit TSensorsDialog(QWidget* parent = nullptr);

  bool Auto_Sample = false;
  int Sampling_Interval = 1;
  double Sensor_Longitude = std::numeric_limits<double>::quiet_NaN();
  double Sensor_Latitude = std::numeric_limits<double>::quiet_NaN();
  double Sensor_Error = std::numeric_limits<double>::quiet_NaN();
  double Sensor_Elevation = std::numeric_limits<double>::quiet_NaN();
  double Sensor_Azimuth = std::numeric_limits<double>::quiet_NaN();
  double Sensor_Tilt_X = std::numeric_limits<double>::quiet_NaN();
  double Sensor_Tilt_Y = std::numeric_limits<double>::quiet_NaN();
  double Sensor_Tilt_Z = std::numeric_limits<double>::quiet_NaN();
  // The datasheet to write to; not owned.
  TSuperGrid* SuperGrid = nullptr;

  QTabWidget* Page_Control = nullptr;
  QToolButton* Ok_Button = nullptr;
  QToolButton* Refresh_Data_Button = nullptr;
  QToolButton* Map_Button = nullptr;
  QToolButton* Setup_Button = nullptr;
  QToolButton* Decrease_Time_Button = nullptr;
  QLabel* Sampling_Interval_Label = nullptr;
  QToolButton* Increase_Time_Button = nullptr;
  QToolButton* Auto_Sample_Button = nullptr;
  QLabel* Sensor_State_Label = nullptr;
  QLabel* Dpanel = nullptr;
  std::array<QLabel*, Sensor_Value_Count> Value_Labels{};
  std::array<QLabel*, Sensor_Value_Count> Value_Panels{};
  std::array<QComboBox*, Sensor_Value_Count> Column_Lists{};
  QToolButton* Refresh_Connections_Button = nullptr;
  QToolButton* Diagnostics_Button = nullptr;
  // Longitude, latitude, elevation, azimuth and the three tilts.
  std::array<QComboBox*, 7> Connection_Lists{};
  QLineEdit* LCS_Origin_Latitude = nullptr;
  QLineEdit* LCS_Origin_Longitude = nullptr;
  TOvSPCZoneBtn* SPC_Zone_Button = nullptr;
  TOvDatumBtn* Datum_Button = nullptr;
  TOvUTMZoneBtn* UTM_Zone_Button = nullptr;
  QToolButton* Load_Project_Button = nullptr;
  QMenu* Map_Popup = nullptr;
  QMenu* Sensor_Configuration_Popup = nullptr;
  // The options pull-down's items.
  std::array<QAction*, 8> Visible_Items{};
  std::array<QAction*, 9> Output_Items{};
  QAction* Feet_Item = nullptr;
  QAction* Meters_Item = nullptr;
  QAction* US_Date_Item = nullptr;
  QAction* Day_First_Item = nullptr;
  QAction* Twelve_Hour_Item = nullptr;
  QAction* Twenty_Four_Hour_Item = nullptr;
  QTimer* Timer = nullptr;

  void Button_Click(QObject* sender) override;
  void Form_Activate() override;
  void Form_Redraw() override;
  void Configure_Sampling();
  void Refresh_Connections();
  void Update_Data();
  void Update_Field_List();
  void Show_Sampling_State();
  bool Group_Visible(TSensorValue value) const;

 private:
  void Fill_Column_Lists();
  void Store_Datum_Settings();
};

// The sensors' raw statistics, read twice (one activation, then one per
// pass) and saved as "Sensor_Diagnostics.txt" in the project folder.
class TTabletDiagnostics : public QDialog {
  Q_OBJECT

 public:
  explicit TTabletDiagnostics(QWidget* parent = nullptr);
  QPlainTextEdit* Memo = nullptr;
  QPushButton* Resample_Button = nullptr;
  void Resample();

 protected:
  void showEvent(QShowEvent* event) override;
};

void Show_Sensor_Detector(TSuperGrid& sheet, QWidget* parent = nullptr);
void Show_Sensor_Diagnostics(QWidget* parent = nullptr);
