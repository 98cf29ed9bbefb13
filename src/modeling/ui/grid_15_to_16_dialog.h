#pragma once

#include <QDialog>

#include "modeling/grid/grid_15_conversion.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

// "Orvane15 to Orvane16 Grid Converter": what the user adds to a grid file of
// the previous version before it is written as a new grid file. As in the
// block-model converter, the zones and the datum are chosen by number.
class TGrid15to16 : public QDialog {
  Q_OBJECT
 public:
  explicit TGrid15to16(const TGrid15to16_State& state);
  // The dialog's choices written back into the state.
  void Read_State(TGrid15to16_State& state) const;

  QRadioButton* XY_Feet;
  QRadioButton* XY_Meters;
  QRadioButton* LCS;
  QRadioButton* SPC;
  QRadioButton* UTM;
  QGroupBox* Local_Origin;
  QLineEdit* Longitude;
  QLineEdit* Latitude;
  QSpinBox* SPC_Zone;
  QSpinBox* Datum;
  QSpinBox* UTM_Zone;
  QRadioButton* Z_Feet;
  QRadioButton* Z_Meters;
  QRadioButton* Z_Other;
  QCheckBox* Z_Change;
  QPlainTextEdit* Memo;

 private:
  // The projection and Z-unit buttons' handlers: what they enable, and the
  // check box's caption.
  void Update_Controls();
  TGrid15to16_State Current_Choice() const;
  TGrid15to16_State m_state;
};

// Shows the converter modally; true on OK with the choices in the state.
bool Show_Grid15to16_Dialog(TGrid15to16_State& state);
// Installs it for the grid loader.
void Install_Grid15to16_Dialog();
