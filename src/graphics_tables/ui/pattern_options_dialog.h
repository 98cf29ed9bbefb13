#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QPoint;
class QSpinBox;
class TBaseGraphic;

// "Options" of one pattern element: line width, the size of circles and
// rectangles, solid fill and smoothing, each shown only for the kinds that
// have it. "&Apply" applies and repaints the paint box, "OK" applies and
// closes, "&Close" closes without further change.
class TPatGxOptionsFrm : public QDialog {
  Q_OBJECT
 public:
  TPatGxOptionsFrm(TBaseGraphic& element, QWidget* paint_box, QWidget* parent = nullptr);

  QSpinBox* LineWidthEd = nullptr;
  QDoubleSpinBox* WidthEd = nullptr;
  QDoubleSpinBox* HeightEd = nullptr;
  QCheckBox* SolidFillCb = nullptr;
  QCheckBox* SmoothCb = nullptr;

  void Apply();

 private:
  TBaseGraphic& m_element;
  QWidget* m_paint_box;
};

// Opens the dialog at the screen point; true when closed with OK.
bool Pattern_Element_Options(TBaseGraphic& element, const QPoint& at, QWidget* paint_box);
