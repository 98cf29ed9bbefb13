#pragma once

#include <cstdint>
#include <string>

#include "kml/ge_icons.h"
#include "kml/kml_writer.h"

// How a row's direction becomes a strike azimuth: the column holds strikes
// or dip directions (the strike is 90 degrees left of the dip direction),
// measured from a north the declination correction turns to true north.
struct TGeDirectionOptions {
  bool Direction_Is_Strike = true;
  double Declination_Correction = 0;
};

// The strike azimuth of a direction value; a result above 360 is reduced
// by 360, one below 0 is left as it is.
double Ge_Strike_Azimuth(double direction, const TGeDirectionOptions& options);

// Command 245.
struct TGeStrikeDipOptions {
  std::int32_t Direction_Column = 0, Dip_Column = 0, X_Column = 0, Y_Column = 0;
  std::int32_t Label_Column = 0;
  TGatorHotlinkOptions Hotlink;
  TGeDirectionOptions Direction;
  std::int32_t Dipping_Plane_Symbol = 1, Vertical_Plane_Symbol = 1, Horizontal_Plane_Symbol = 1;
  bool Label_Include = false;
  TColor Label_Color = 0xFFFFFF;
  double Label_Size = 1, Symbol_Scale = 1;
};

// Commands 246 (one size and colour) and 247 (size and colour from each
// row).
struct TGeStrikeDipDiskOptions {
  bool Per_Row = false;
  std::int32_t Direction_Column = 0, Dip_Column = 0, X_Column = 0, Y_Column = 0;
  double Radius = 10, Thickness = 1;
  TColor Color = 0xFFFFFF;
  std::int32_t Color_Column = 0, Radius_Column = 0, Thickness_Column = 0;
  TGeDirectionOptions Direction;
};

// Command 245: a strike-and-dip symbol at each row's point, turned to the
// strike; the symbol of a horizontal, vertical or dipping plane.
class TGE_SD_Syms : public kml_writer_object {
 public:
  TGE_SD_Syms(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
              const TGeStrikeDipOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeStrikeDipOptions m_options;
  TGatorReal Azimuth, Inclination;
  TGatorHotlink Hotlink;
  TGatorXY XY;
  TGatorString SymLab;
};

// Commands 246 and 247: a disk of a radius and thickness at each row's
// point, tilted to the row's dip.
class TGE_SD_Disks : public kml_writer_object {
 public:
  TGE_SD_Disks(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
               const TGeStrikeDipDiskOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeStrikeDipDiskOptions m_options;
  TGatorReal Azimuth, Inclination, Radius, Thickness;
  TGatorInteger Color;
  TGatorXY XY;
};
