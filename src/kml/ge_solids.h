#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"
#include "kml/ge_icons.h"
#include "kml/kml_writer.h"

// Where a quantity of a symbol comes from. A scaled value maps the column's
// range over the enabled rows onto [Min, Max]; a spectrum colour places
// the value on the colour ramp over the column's range.
enum class TGeSource : std::int32_t { None, Constant, Column, Scaled };

struct TGeScaledQuantity {
  TGeSource Source = TGeSource::Constant;
  double Constant = 0;
  // The column read as is (Column) or scaled (Scaled).
  std::int32_t Column = 0;
  double Min = 0, Max = 1;
};

struct TGeColorSource {
  // None: no colour (the perimeter or fill is not drawn); Scaled: the
  // spectrum colour of the value column.
  TGeSource Source = TGeSource::Constant;
  TColor Constant = 0;
  std::int32_t Column = 0;
};

// Commands 187 to 189.
struct TGeCirclesOptions {
  std::int32_t X_Column = 0, Y_Column = 0;
  // Metres; a column of lengths is converted to metres.
  TGeScaledQuantity Radius;
  TGeColorSource Perimeter, Fill;
  double Perimeter_Thickness = 1;
  TGeLabelOptions Label;
};

// Commands 195 to 200.
struct TGeCylindersOptions {
  std::int32_t X_Column = 0, Y_Column = 0;
  // 1 cylinder, 2 cone on its point, 3 cone on its base.
  std::int32_t Object_Type = 1;
  TGeScaledQuantity Radius, Height;
  TGeColorSource Color;
  std::int32_t Opacity = 100;
  TGeLabelOptions Label;
};

// Commands 250 and 251.
struct TGeTubesOptions {
  bool Advanced = false;
  std::int32_t Name_Column = 0, Color_Column = 0;
  std::int32_t X1_Column = 0, Y1_Column = 0, Z1_Column = 0, Radius_1_Column = 0;
  std::int32_t X2_Column = 0, Y2_Column = 0, Z2_Column = 0, Radius_2_Column = 0;
  // The simple tubes' colour and radius.
  TColor Color = 0;
  double Radius = 1;
  std::int32_t Altitude_Mode = Kml_Clamp_To_Ground;
};

// Commands 225 to 227.
enum class TGeParabolaKind : std::int32_t { Arrows, Polyline, Tubes };

struct TGeParabolasOptions {
  TGeParabolaKind Kind = TGeParabolaKind::Tubes;
  std::int32_t Name_Column = 0, X1_Column = 0, Y1_Column = 0, X2_Column = 0, Y2_Column = 0;
  std::int32_t Height_Column = 0, Color_Column = 0;
  // Metres, more than 0 (the command refuses another value).
  double Segment_Length = 100;
  // Arrows and tubes.
  std::int32_t Radius_Column = 0;
  // The polyline.
  bool Plot_Polyline = true;
  std::int32_t Thickness = 1;
  bool Extrude = false;
};

// A scaled quantity's column range over the enabled rows, and its value
// for a row: the constant, the row's value or the row's value scaled.
struct TGeScale {
  double Z_Min = 0, Z_Range = 0;
  double Of(const TGeScaledQuantity& quantity, double row_value) const;
};

// Commands 187 to 189: a circle of a radius on the ground at each point.
class TGE_CircAdv : public kml_writer_object {
 public:
  TGE_CircAdv(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
              const TGeCirclesOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeCirclesOptions m_options;
  TGatorXY XY;
  TGatorReal Radius, Perimeter_Z, Fill_Z;
  TGatorInteger Perimeter_Color, Fill_Color;
  TGatorString label_data;
  TGeScale Radius_Scale, Perimeter_Scale, Fill_Scale;
};

// Commands 195 to 200: an upright cylinder or cone at each point.
class TGE_CylAdv : public kml_writer_object {
 public:
  TGE_CylAdv(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
             const TGeCylindersOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeCylindersOptions m_options;
  TGatorXY XY;
  TGatorReal Radius, Height, Interior_Color_Z;
  TGatorInteger Interior_Color;
  TGatorString label_data;
  TGeScale Radius_Scale, Height_Scale, Color_Scale;
};

// Commands 250 and 251: a tube between two 3D points of each row.
class TGE_Tubes : public kml_writer_object {
 public:
  TGE_Tubes(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
            const TGeTubesOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeTubesOptions m_options;
  TGatorInteger Color;
  TGatorString Name;
  TGatorXY XY1, XY2;
  TGatorReal Z1, Z2, Radius1, Radius2;
};

// Commands 225 to 227: an arc between two ground points of each row,
// highest at its middle, drawn in steps of a segment length as arrows,
// one polyline or tubes.
class TGE_Parabolas : public kml_writer_object {
 public:
  TGE_Parabolas(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                const TGeParabolasOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeParabolasOptions m_options;
  TGatorString Name;
  TGatorXY XY1, XY2;
  TGatorReal Height, Radius;
  TGatorInteger Color;
};

// The arc's height at Q: the inverse-distance-squared blend of 0 at P1,
// the height at the middle M and 0 at P2.
double Ge_Parabola_Height(const xy_type& q, const xy_type& p1, const xy_type& m, const xy_type& p2, double height);
