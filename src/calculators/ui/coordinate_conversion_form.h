#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCoordinate_Input_Frame;
class TOvDatumBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;

// "Coordinate Converter (Single Point)": one location typed in any system
// through the coordinate input frame comes back in every system at once,
// each pair ready to copy. Which local origin, State Plane zone and UTM
// datum and zone the outputs use is either the input's own or a custom one;
// those choices live in settings section CONVERTOMATIC beside the frame's
// last entry.
class TCoordinateConversion : public QDialog {
  Q_OBJECT

 public:
  explicit TCoordinateConversion(QWidget* owner = nullptr);

  QWidget* InputPanel = nullptr;
  TCoordinate_Input_Frame* CF = nullptr;

  QTabWidget* Output_Parameters = nullptr;
  QRadioButton *LCS_Same_Button = nullptr, *LCS_Custom_Button = nullptr;
  QGroupBox* LCS_Origin_Group = nullptr;
  QLineEdit *LCS_Origin_Longitude = nullptr, *LCS_Origin_Latitude = nullptr;
  QRadioButton *SPC_Same_Button = nullptr, *SPC_Custom_Button = nullptr;
  TOvSPCZoneBtn* SPC_Zone_Button = nullptr;
  QRadioButton *UTM_Same_Button = nullptr, *UTM_Custom_Button = nullptr;
  TOvDatumBtn* UTM_Datum_Button = nullptr;
  TOvUTMZoneBtn* UTM_Zone_Button = nullptr;

  QLineEdit *Longitude = nullptr, *Latitude = nullptr;
  QLineEdit *DDM_Longitude = nullptr, *DDM_Latitude = nullptr;
  QLineEdit *DMS_Longitude = nullptr, *DMS_Latitude = nullptr;
  QLineEdit *LCS_Feet_Easting = nullptr, *LCS_Feet_Northing = nullptr;
  QLineEdit *LCS_Meters_Easting = nullptr, *LCS_Meters_Northing = nullptr;
  QLineEdit *SPC_Feet_Easting = nullptr, *SPC_Feet_Northing = nullptr;
  QLineEdit *SPC_Meters_Easting = nullptr, *SPC_Meters_Northing = nullptr;
  QLineEdit *UTM_Feet_Easting = nullptr, *UTM_Feet_Northing = nullptr;
  QLineEdit *UTM_Meters_Easting = nullptr, *UTM_Meters_Northing = nullptr;
  QGroupBox* ComputePLS = nullptr;
  QLineEdit *PLS_Meridian = nullptr, *PLS_Range = nullptr, *PLS_Township = nullptr, *PLS_Section = nullptr,
            *PLS_Description = nullptr;
  // One per output row in the order shown, the land-grid row last.
  std::array<QPushButton*, 10> Copy_Buttons{};

  QPushButton* Convert_Button = nullptr;
  QPushButton* Close_Button = nullptr;
  QPushButton* Help_Button = nullptr;

  void ProcessButtonClick();
  void CopyClick(int row);
  void update_menu();
  void clear_output();
  void save_variables();
  void Help_Button_Click();

 protected:
  void done(int result) override;

 private:
  std::array<std::array<QLineEdit*, 2>, 9> pair_rows() const;
  // The UTM page shows the datum and zone the conversion will use: the
  // input's while "Same As Input" is chosen, the user's own while "Custom"
  // is. The custom pair is kept aside meanwhile, to be shown (and stored)
  // again.
  void show_utm_output();
  int m_custom_datum = 0, m_custom_zone = 0;
  bool m_showing_input_utm = false;
};

// The window, modal, on the active window.
void Show_Coordinate_Converter();
void Register_Coordinate_Converter_Command();
