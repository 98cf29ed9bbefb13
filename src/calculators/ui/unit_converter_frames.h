#pragma once

#include <string>
#include <vector>

#include "calculators/ui/calculators_window.h"

class QLineEdit;
class QTableWidget;

// Every unit of one quantity from the unit-conversion table: a value typed
// beside any unit is shown in every other unit at once, each in scientific
// notation, grouped decimals and words. The row being typed in keeps the
// user's text; text that is no number is refused in place (marked, with the
// reason as its tip) and the other rows keep what they showed.
class TConversionTableFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TConversionTableFrame(QWidget* parent);

  // Reads the key's section of the table into the grid; a missing or damaged
  // table is reported and the grid keeps what it had.
  void load(const std::string& key);
  // Recomputes every row from the text typed in the row's first column.
  void GridSetEditText(int row, const QString& text);

  QTableWidget* Grid;
  // The first column's edit of each unit row.
  std::vector<QLineEdit*> Edits;
  std::vector<double> Factors;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void set_text(int row, int column, const QString& text);
};

// A converter of one section of the table, reloaded on every resize.
class TTableConverterFrame : public TBaseFrame {
  Q_OBJECT
 public:
  TTableConverterFrame(QWidget* parent, std::string key);
  TConversionTableFrame* ConversionTableFrame1;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::string m_key;
};

#define OV_TABLE_CONVERTER(Name, Key)                                                  \
  class Name : public TTableConverterFrame {                                           \
   public:                                                                             \
    explicit Name(QWidget* parent) : TTableConverterFrame(parent, Key) {}              \
  };
OV_TABLE_CONVERTER(TAngleCalcFrame, "ANGLE:")
OV_TABLE_CONVERTER(TAngularVelocityFrame, "ANGULAR VELOCITY:")
OV_TABLE_CONVERTER(TAreaCalcFrame, "AREA:")
OV_TABLE_CONVERTER(TDensityCalcFrame, "DENSITY:")
OV_TABLE_CONVERTER(TEnergyCalcFrame, "ENERGY:")
OV_TABLE_CONVERTER(TFlowCalcFrame, "FLOW:")
OV_TABLE_CONVERTER(TForceCalcFrame, "FORCE:")
OV_TABLE_CONVERTER(TLengthCalcFrame, "LENGTH:")
OV_TABLE_CONVERTER(TMassCalcFrame, "MASS:")
OV_TABLE_CONVERTER(TPowerCalcFrame, "POWER:")
OV_TABLE_CONVERTER(TPressureCalcFrame, "PRESSURE:")
OV_TABLE_CONVERTER(TTimeCalcFrame, "TIME:")
OV_TABLE_CONVERTER(TVelocityCalcFrame, "VELOCITY:")
OV_TABLE_CONVERTER(TVolumeCalcFrame, "VOLUME:")
#undef OV_TABLE_CONVERTER

// Quadrant bearing, azimuth and radians: leaving an edit whose text the user
// changed rewrites the other two; an azimuth or radians text that is no
// number is refused in place and changes nothing.
class TBearingCalcFrame : public TBaseFrame {
  Q_OBJECT
 public:
  explicit TBearingCalcFrame(QWidget* parent);
  void quadrant_left();
  void azimuth_left();
  void radians_left();
  QLineEdit *CompassQuadrant, *CompassAzimuth, *CompassRadians;
};

// Celsius, Fahrenheit and Kelvin: leaving an edit whose text the user
// changed rewrites the other two (three decimals). Text that is no number,
// or a temperature below absolute zero, is refused in place and changes
// nothing.
class TTemperatureCalcFrame : public TBaseFrame {
  Q_OBJECT
 public:
  explicit TTemperatureCalcFrame(QWidget* parent);
  void centigrade_left();
  void fahrenheit_left();
  void kelvin_left();
  QLineEdit *Centigrade, *Fahrenheit, *Kelvin;
  static constexpr double Kelvin_At_Zero_Celsius = 273.15;

 private:
  void show_from_kelvin(QLineEdit* typed_edit, double kelvin);
};
