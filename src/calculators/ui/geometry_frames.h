#pragma once

#include <string>

#include "calculators/ui/calculators_window.h"

class QGridLayout;
class QLineEdit;
class QTableWidget;

// A calculator of input edits (designed "0") and read-only results
// (designed "?"): every change of an input's text recomputes the results,
// written with three decimals. A result that does not come out as a number
// keeps its previous text.
class TFigureFrame : public TBaseFrame {
  Q_OBJECT
 public:
  explicit TFigureFrame(QWidget* parent);

 protected:
  QLineEdit* Add_Input(const char* label, const char* name, const char* designed = "0");
  QLineEdit* Add_Result(const char* label, const char* name);
  // Unreadable text reads as -1.7E308.
  static double Value(const QLineEdit* edit);
  static void Show(QLineEdit* edit, double value, int decimals = 3);
  // A caption over the rows that follow (a group's title).
  void Add_Heading(const char* text);
  QGridLayout* Grid;

 private:
  int m_rows = 0;
};

class TBoxCubeCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TBoxCubeCalcFrame(QWidget* parent);
  void UpdateBoxCubeCalc();
  QLineEdit *BoxWidth, *BoxHeight, *BoxDepth, *BoxArea, *BoxVolume;
};

// All four values are inputs: typing one rewrites the other three.
class TCircleCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TCircleCalcFrame(QWidget* parent);
  void change_area();
  void change_circumference();
  void change_diameter();
  void change_radius();
  QLineEdit *CircleArea, *CircleCircumference, *CircleDiameter, *CircleRadius;
  double area = 0, radius = 0, diameter = 0, circumference = 0;

 private:
  void show_all(QLineEdit* typed);
  bool m_writing = false;
};

class TConeCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TConeCalcFrame(QWidget* parent);
  void updateConeCalc();
  QLineEdit *ConeHeight, *ConeRadius, *ConeSideLength, *ConeSurfaceArea, *ConeVolume;
};

class TCylinderCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TCylinderCalcFrame(QWidget* parent);
  void UpdateCylinderCalc();
  QLineEdit *CylinderRadius, *CylinderLength, *CylinderArea, *CylinderVolume;
};

class TEllipseCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TEllipseCalcFrame(QWidget* parent);
  void UpdateEllipseCalc();
  QLineEdit *EllipseMinRadius, *EllipseMaxRadius, *EllipseArea, *EllipsePerimeter;
};

// The regular polygons of 3 to 12 sides of one side length in a read-only
// table.
class TPolygonCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TPolygonCalcFrame(QWidget* parent);
  void updatePolygonCalc();
  QLineEdit* PolygonSideLength;
  QTableWidget* PolygonGrid;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class TPyramidCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TPyramidCalcFrame(QWidget* parent);
  void On_Show() override { UpdatePyramid(); }
  void UpdatePyramid();
  QLineEdit *BoxWidth, *BoxDepth, *BoxHeight, *PyramidVolume;
};

class TRectangleCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TRectangleCalcFrame(QWidget* parent);
  void UpdateRectangleCalc();
  QLineEdit *RectangleHeight, *RectangleWidth, *RectangleArea, *RectanglePerimeter, *RectangleDiagonal;
};

class TSphereCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TSphereCalcFrame(QWidget* parent);
  void UpdateSphereCalc();
  QLineEdit *SphereRadius, *SphereArea, *SphereVolume;
};

class TToroidCalcFrame : public TFigureFrame {
  Q_OBJECT
 public:
  explicit TToroidCalcFrame(QWidget* parent);
  void updateToroidCalc();
  QLineEdit *ToroidXsectRadius, *ToroidRadius, *ToroidSurfaceArea, *ToroidVolume;
};
