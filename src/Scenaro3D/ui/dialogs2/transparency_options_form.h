#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QPushButton;
class T3DBase;
class TS3DFrm;

// "Transparency Options": the opacity of any scene object; a group hands it
// down to everything inside it.
class TTranspOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TTranspOpsFrm(TS3DFrm& frame, T3DBase& object);
  QDoubleSpinBox* OpacityEd = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  void Apply();

 private:
  TS3DFrm& m_frame;
  T3DBase& m_object;
};

TTranspOpsFrm* Show_Transparency_Options(TS3DFrm& frame, T3DBase& object);
