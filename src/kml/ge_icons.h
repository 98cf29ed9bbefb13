#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"
#include "kml/kml_writer.h"

// The label that the point tools put on each placemark (section GE): the
// text from a column, in a colour and a label scale.
struct TGeLabelOptions {
  bool Include = false;
  std::int32_t Column = 0;
  TColor Color = 0;
  double Size = 1;
};

struct TGeIconSimpleOptions {
  std::int32_t X_Column = 0, Y_Column = 0;
  std::int32_t Icon_Number = 1;
  TGeLabelOptions Label;
};

struct TGeIconPropOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  std::int32_t Icon_Number = 1;
  double Icon_Min_Scale = 0.5, Icon_Max_Scale = 2;
  TGeLabelOptions Label;
  // Values outside the limits are left out, of the scaling and of the map.
  bool Filter = false;
  double Filter_Min = 0, Filter_Max = 0;
};

struct TGeIconAdvOptions {
  std::int32_t X_Column = 0, Y_Column = 0;
  bool Icon_Uniform = true;
  std::int32_t Icon_Number = 1, Icon_Column = 0;
  // 1 one scale, 2 the scale from a column, 3 scaled from a value column.
  std::int32_t Size_Scheme = 1;
  double Size = 1;
  std::int32_t Size_Column = 0, Size_Z_Column = 0;
  double Size_Min = 0.5, Size_Max = 2;
  bool Altitude_Uniform = true;
  double Altitude = 0;
  std::int32_t Altitude_Column = 0;
  TGeLabelOptions Label;
  TGatorHotlinkOptions Hotlink;
};

struct TGeRasterLabelOptions {
  std::int32_t Label_Column = 0, Color_Column = 0, Size_Column = 0, X_Column = 0, Y_Column = 0;
};

// Declares the label text column when labels are on.
void Ge_Define_Label(TDataGator& tool, TGatorString& label_data, const TGeLabelOptions& label);

// The scale of a value within a range: the minimum scale at the least
// value and the maximum at the greatest. A range of nothing (every value
// alike) gives the minimum scale rather than a division by zero.
double Ge_Proportional_Scale(double value, double value_min, double value_range, double scale_min,
                             double scale_max);

// Command 217: one icon placemark per row, clamped to the ground.
class TGE_IconSimp : public kml_writer_object {
 public:
  TGE_IconSimp(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
               const TGeIconSimpleOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeIconSimpleOptions m_options;
  TGatorXY XY;
  TGatorString label_data;
};

// Command 216: icons scaled between two scales by a value column, with an
// optional window of accepted values.
class TGE_IconProp : public kml_writer_object {
 public:
  TGE_IconProp(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
               const TGeIconPropOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeIconPropOptions m_options;
  TGatorXY XY;
  TGatorReal Zdata;
  TGatorString label_data;
  double z_min = 0, z_range = 0;
};

// Command 215: icons whose symbol, scale and altitude are fixed or read per
// row, raised above the ground on a stalk, each with the row's balloon.
class TGE_IconAdv : public kml_writer_object {
 public:
  TGE_IconAdv(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
              const TGeIconAdvOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeIconAdvOptions m_options;
  TGatorHotlink Hotlink;
  TGatorXY XY;
  TGatorReal icon_data, Size, altitude_data;
  TGatorString label_data;
  double Size_Z_Min = 0, Size_Z_Range = 0;
};

// Command 242: each row's text rendered as a picture and draped on the
// ground at its point, the text's height in metres from the row.
class TGE_RasLab : public kml_writer_object {
 public:
  TGE_RasLab(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
             const TGeRasterLabelOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeRasterLabelOptions m_options;
  TGatorString Caption;
  TGatorInteger Color;
  TGatorReal Size;
  TGatorXY XY;
};

// Command 220: a picture shown as a legend in the lower left corner of the
// screen; no row is read.
class TGE_Legend : public kml_writer_object {
 public:
  TGE_Legend(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
             const std::string& image_name);
  bool Process() override;

 private:
  std::string m_image_name;
};
