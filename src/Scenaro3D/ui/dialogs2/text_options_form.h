/*
 * Declares the form that edits one 3D text and the function that shows it.
 */
#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class T3DText;
class TS3DFrm;

// "Text Options - ": the style, size and opacity of 3D text.
class TTextOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TTextOpsFrm(TS3DFrm& frame, T3DText& text);
  QRadioButton* WireFrameRb = nullptr;
  QRadioButton* SolidRb = nullptr;
  QDoubleSpinBox* ScalerEd = nullptr;
  QSpinBox* OpacityEd = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  void Apply();

 private:
  // Both are references that can't be rebound, so a form serves the same text for its whole life.
  TS3DFrm& m_frame;
  T3DText& m_text;
};

TTextOpsFrm* Show_Text_Options(TS3DFrm& frame, T3DText& text);
