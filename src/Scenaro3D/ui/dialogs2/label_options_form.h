#pragma once

#include <QFont>
#include <QWidget>

#include "core/records.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class T3DLabel;
class TS3DFrm;

// "Label Options": the caption, font, corner and offsets of a label drawn
// on the screen over the scene.
class TLabelOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TLabelOpsFrm(TS3DFrm& frame, T3DLabel& label);
  QLineEdit* CaptionEd = nullptr;
  QPushButton* FontBtn = nullptr;
  QCheckBox* AutoColorCb = nullptr;
  // Upper-left 0 ... lower-right 8, row by row.
  QRadioButton* PositionRb[9] = {};
  QDoubleSpinBox* HorzOffsetEd = nullptr;
  QDoubleSpinBox* VertOffsetEd = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  QFont LabelFont;
  TColor LabelColor = 0;

  void SetLabelFont(const QFont& font, TColor colour);
  void Apply();
  // Applies and closes; a blank caption keeps the window open.
  bool CloseForm();

 private:
  TS3DFrm& m_frame;
  T3DLabel& m_label;
};

TLabelOpsFrm* Show_Label_Options(TS3DFrm& frame, T3DLabel& label);
