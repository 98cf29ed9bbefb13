#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TAssistFrame;

// "Compute Local Coordinate System Origin": the longitude and latitude of a
// local system's origin from one calibration point known in both systems.
// The entries are kept in settings section LOCAL_ORIGIN.
class TLocal_Origin_Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit TLocal_Origin_Dialog(QWidget* parent = nullptr);

  QLineEdit* Calibration_Latitude = nullptr;
  QLineEdit* Calibration_Longitude = nullptr;
  QLineEdit* Calibration_Easting = nullptr;
  QLineEdit* Calibration_Northing = nullptr;
  QRadioButton* Feet_Button = nullptr;
  QRadioButton* Meters_Button = nullptr;
  QPushButton* Show_Input_Button = nullptr;
  QLineEdit* Origin_Latitude = nullptr;
  QLineEdit* Origin_Longitude = nullptr;
  QPushButton* Show_Output_Button = nullptr;
  QPushButton* Copy_Button = nullptr;
  QPushButton* Compute_Button = nullptr;
  QPushButton* Close_Button = nullptr;
  TAssistFrame* Assist = nullptr;

  void Compute_Click();
  void Show_Location(QObject* sender);
  void Copy_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool m_help_opened = false;
};

void Show_Local_Origin_Dialog(QWidget* parent = nullptr);
void Register_Local_Origin_Command();
