#pragma once

#include <QDialog>

#include "modeling/block/solid_15_conversion.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

// "Orvane15 to Orvane16 Block Model (Solid) Converter": what the user adds
// to a previous-version block model before it is written as a new file. The
// zone and datum are chosen by number here.
class TSolid15to16 : public QDialog {
  Q_OBJECT
 public:
  explicit TSolid15to16(const TSolid15to16_State& state);
  // The dialog's choices written back into the state.
  void Read_State(TSolid15to16_State& state) const;

  QRadioButton* Feet;
  QRadioButton* Meters;
  QRadioButton* Local_Coordinates;
  QRadioButton* State_Plane_Coordinates;
  QRadioButton* UTM_Coordinates;
  QGroupBox* Local_Origin;
  QLineEdit* Longitude;
  QLineEdit* Latitude;
  QSpinBox* SPC_Zone;
  QSpinBox* Datum;
  QSpinBox* UTM_Zone;
  QPlainTextEdit* Memo;

 private:
  void Update_Enabled();
  TSolid15to16_State::TProjection Projection() const;
  TSolid15to16_State m_state;
};

// Shows the converter modally; true on OK with the choices in the state.
bool Show_Solid15to16_Dialog(TSolid15to16_State& state);
// Asks for the new file's name when one of that name exists already.
bool Ask_Solid15to16_File_Name(std::string& file_name);
// Installs both for the block-model loader.
void Install_Solid15to16_Dialogs();
