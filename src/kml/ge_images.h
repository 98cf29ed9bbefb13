#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kml/kml_writer.h"

// Pictures named in datasheet rows placed in Google Earth: draped on the
// ground, floated at an elevation, shown over time spans or set upright.

// The frame hung below a floating picture (section GE).
struct TGeImageSkirt {
  bool Include = false;
  std::int32_t Type = 1;
  TColor Line_Color = clWhite;
  double Line_Thickness = 1;
  bool Fill_Panels = false;
  TColor Fill_Color = clWhite;
};

// The columns and settings of the picture tools (commands 202 to 207, 224
// and 253 to 255); each tool reads the ones it declares.
struct TGeImageOptions {
  std::int32_t File_Name_Column = 0, Name_Column = 0;
  // Centre of a picture, or the south-west (1) and north-east (2) corners,
  // or the two ends of an upright panel.
  std::int32_t X_Column = 0, Y_Column = 0;
  std::int32_t X1_Column = 0, Y1_Column = 0, X2_Column = 0, Y2_Column = 0;
  std::int32_t Width_Column = 0, Height_Column = 0;  // metres
  std::int32_t Elevation_Column = 0;                 // metres
  std::int32_t Start_Date_Column = 0, End_Date_Column = 0;
  std::int32_t Opacity = 100;
  TGeImageSkirt Skirt;
  // Upright panels: the azimuth of a panel through its centre (255), the
  // base and top elevations (254) raised by the offset and stretched.
  std::int32_t Direction_Column = 0, Z1_Column = 0, Z2_Column = 0;
  double Offset = 0, Exaggeration = 1;
};

// Command 202: pictures draped over their box for their time span.
class TGE_Drape_Animation : public kml_writer_object {
 public:
  TGE_Drape_Animation(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                      const TGeImageOptions& options);
  bool Process() override;
  void Process_Row() override;

 protected:
  TGeImageOptions o;
  TGatorString End_Date;
  TGatorFile File_Name;
  TGatorString Name, Start_Date;
  TGatorXY SW, NE;
  TGatorReal Z1;
  bool floating = false;
};

// Command 205: the same pictures floated at each row's elevation.
class TGE_Float_Animation : public TGE_Drape_Animation {
 public:
  TGE_Float_Animation(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                      const TGeImageOptions& options);
};

// Commands 203 and 206: pictures of a width and height (metres) around their
// centre, on the ground or floated at an elevation with an optional skirt.
class TGE_Drape_CentPics : public kml_writer_object {
 public:
  TGE_Drape_CentPics(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                     const TGeImageOptions& options);
  bool Process() override;
  void Process_Row() override;

 protected:
  TGeImageOptions o;
  TGatorFile File_Name;
  TGatorReal Height;
  TGatorString Name;
  TGatorReal Width;
  TGatorXY XY;
  TGatorReal Z1;
  bool floating = false;
};

class TGE_Float_CentPics : public TGE_Drape_CentPics {
 public:
  TGE_Float_CentPics(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                     const TGeImageOptions& options);
};

// Commands 204 and 207: pictures over the box of two corners.
class TGE_Drape_RectPics : public kml_writer_object {
 public:
  TGE_Drape_RectPics(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                     const TGeImageOptions& options);
  bool Process() override;
  void Process_Row() override;

 protected:
  TGeImageOptions o;
  TGatorFile File_Name;
  TGatorString Name;
  TGatorXY XY1, XY2;
  TGatorReal Z1;
  bool floating = false;
};

class TGE_Float_RectPics : public TGE_Drape_RectPics {
 public:
  TGE_Float_RectPics(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                     const TGeImageOptions& options);
};

// Command 224: each picture as two upright panels crossed at right angles
// over its centre, from the ground to its height.
class TGE_NDimages : public kml_writer_object {
 public:
  TGE_NDimages(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
               const TGeImageOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeImageOptions o;
  TGatorFile File_Name;
  TGatorReal Height, Width;
  TGatorXY XY;
};

// Commands 253 (two ends, relative), 254 (two ends, absolute elevations,
// named) and 255 (centre and azimuth, relative): one upright panel a row.
class TGE_Vpics : public kml_writer_object {
 public:
  TGE_Vpics(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
            const TGeImageOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeImageOptions o;
  TGatorReal Azimuth, Base_Elevation;
  TGatorFile File_Name;
  TGatorReal Height;
  TGatorString Name;
  TGatorReal Top_Elevation, Width;
  TGatorXY XY1, XY2;
  bool absolute_mode = false, midpoint_mode = false;
};

// Command 208: a water picture stacked at rising or falling sea levels, each
// shown for its share of the date range.
struct TGeSeaLevelOptions {
  double Lon_Min = 0, Lat_Min = 0, Lon_Max = 0, Lat_Max = 0;
  double Starting_Elevation = 0, Ending_Elevation = 0, Elevation_Increments = 0;  // metres
  std::string Water_Image;
  std::int32_t Opacity = 100;
  double Starting_Date = 0, Ending_Date = 0;  // day numbers
  bool Annotation = false, Show_Starting_Time = false, Show_Ending_Time = false, Show_Sea_Level = false,
       Date_Only = false;
  std::int32_t Font_Size = 12;
  TColor Background_Color = clBlack, Foreground_Color = clWhite;
};

// The levels from the start past which the end is not yet passed, stepping
// by the increment's size toward the end. An increment of 0 gives none.
std::vector<double> Ge_Sea_Levels(double start, double end, double increment);

class TGE_Float_Sea_Level : public kml_writer_object {
 public:
  TGE_Float_Sea_Level(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                      const TGeSeaLevelOptions& options);
  bool Process() override;

 private:
  TGeSeaLevelOptions o;
};
