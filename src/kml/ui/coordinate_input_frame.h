#pragma once

#include <QDialog>
#include <QWidget>
#include <vector>

#include "coords/universal_coordinate.h"

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TOvDatumBtn;
class TOvMeridianBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;
class TPageControl;
class TTabSheet;

// One location entered in any of the five coordinate systems: longitude and
// latitude (decimal degrees, degrees and decimal minutes, or degrees,
// minutes and seconds), a local system, the land grid, State Plane or UTM.
// The page whose tab image is chosen is the primary system, the one the
// record is in; showing another page only shows it. The frame edits
// Input_Coord: Initialize fills the controls from it, Update_Input_Rec
// copies them back.
class TCoordinate_Input_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TCoordinate_Input_Frame(QWidget* owner);

  // 1 Lon/Lat, 2 Local, 3 PLSS, 4 State Plane, 5 UTM.
  int Primary_Type = 1;
  bool initializing = true;
  TUniversal_Coordinate_Type Input_Coord;

  void Initialize(const QString& title);
  void Update_Input_Rec();

  // Event handlers.
  void Google_Earth_Button_Click();
  void PageControlMouseDown(int x, int y);
  void PLS_Description_ControlChange();
  void Update_Labels();

  QGroupBox* Main_Group = nullptr;
  QPushButton* Google_Earth_Button = nullptr;
  TPageControl* PageControl = nullptr;
  TTabSheet *LonLat_Page = nullptr, *LCS_Page = nullptr, *PLS_Page = nullptr, *SPC_Page = nullptr,
            *UTM_Page = nullptr;

  QRadioButton *DD_Button = nullptr, *DDM_Button = nullptr, *DMS_Button = nullptr;
  QStackedWidget* LonLatPageControl = nullptr;
  QWidget *DD_Page = nullptr, *DDM_Page = nullptr, *DMS_Page = nullptr;
  QLineEdit *DD_X = nullptr, *DD_Y = nullptr;
  QSpinBox *DDM_Longitude_Degrees = nullptr, *DDM_Latitude_Degrees = nullptr;
  QDoubleSpinBox *DDM_Longitude_Minutes = nullptr, *ddm_latitude_minutes = nullptr;
  QSpinBox *DMS_Longitude_Degrees = nullptr, *DMS_Longitude_Minutes = nullptr, *DMS_Latitude_Degrees = nullptr,
           *DMS_Latitude_Minutes = nullptr;
  QDoubleSpinBox *DMS_Longitude_Seconds = nullptr, *DMS_Latitude_Seconds = nullptr;

  QDoubleSpinBox *LCS_X = nullptr, *LCS_Y = nullptr;
  QComboBox* LCS_Units = nullptr;
  QDoubleSpinBox *LCS_Origin_Longitude = nullptr, *LCS_Origin_Latitude = nullptr;

  TOvMeridianBtn* Meridian_Button = nullptr;
  QSpinBox *PLS_Range = nullptr, *PLS_Township = nullptr, *PLS_Section = nullptr;
  QComboBox *Range_Direction = nullptr, *Township_Direction = nullptr;
  QRadioButton *PLS_Footage = nullptr, *PLS_Quarter = nullptr;
  QTabWidget* PLS_Description_Control = nullptr;
  QWidget *Offset_Page = nullptr, *Quarter_Page = nullptr;
  QDoubleSpinBox *PLS_Easting = nullptr, *PLS_Northing = nullptr;
  QComboBox *Xoffset_Direction = nullptr, *Yoffset_Direction = nullptr;
  QLineEdit* PLS_Description = nullptr;

  TOvSPCZoneBtn* SPC_Zone_Button = nullptr;
  QDoubleSpinBox *SPC_X = nullptr, *SPC_Y = nullptr;
  QComboBox* SPC_Units = nullptr;

  TOvDatumBtn* UTM_Datum_Button = nullptr;
  TOvUTMZoneBtn* UTM_Zone_Button = nullptr;
  QDoubleSpinBox *UTM_X = nullptr, *UTM_Y = nullptr;
  QComboBox* UTM_Units = nullptr;

 private:
  std::vector<TTabSheet*> pages() const;
};

// Command 241: the frame on the last-used single-point settings, saved back
// when the dialog closes.
class TQuickLocatorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TQuickLocatorForm(QWidget* owner);
  QWidget* InputPanel = nullptr;
  QWidget* BasalButtonPanel = nullptr;
  QPushButton* FinishedButton = nullptr;
  QPushButton* HelpButton = nullptr;
  TCoordinate_Input_Frame* CF = nullptr;
};

// Shows the quick locator modally, then stores what its frame holds.
void Show_Quick_Locator();
