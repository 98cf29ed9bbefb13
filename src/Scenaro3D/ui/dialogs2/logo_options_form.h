#pragma once

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class T3DLogo;
class TS3DFrm;
class TovColorButton;

// "Logo Options": the image of a logo drawn on the screen over the scene,
// its keyed-out colour, size, corner and offsets.
class TLogoOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TLogoOpsFrm(TS3DFrm& frame, T3DLogo& logo);
  QLineEdit* FileEd = nullptr;
  QPushButton* LoadImageBtn = nullptr;
  QCheckBox* TransparentCb = nullptr;
  TovColorButton* TransparentBtn = nullptr;
  QDoubleSpinBox* ScalerEd = nullptr;
  // Upper-left 0 ... lower-right 8, row by row.
  QRadioButton* PositionRb[9] = {};
  QDoubleSpinBox* HorzOffsetEd = nullptr;
  QDoubleSpinBox* VertOffsetEd = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  // The picture dialog, starting at the current file; true when a file was
  // chosen (it then shows in the file box).
  bool LoadImage();
  // Stores the controls into the logo; a missing image file stores nothing
  // and asks for another. True when stored.
  bool Apply();
  // Applies and closes; a missing image file keeps the window open.
  bool CloseForm();

 private:
  void update_transparent();
  TS3DFrm& m_frame;
  T3DLogo& m_logo;
};

TLogoOpsFrm* Show_Logo_Options(TS3DFrm& frame, T3DLogo& logo);
