#pragma once

#include <cstdint>
#include <string>

#include "coords/coordinate_converter.h"
#include "kml/kml_writer.h"

// Commands 236 (drape), 237 (float) and 238 (simple): the project's box as a
// map frame in Google Earth.
struct TGePerimeterOptions {
  // The project box in its output units and the coordinate system they are in.
  double X_Min = 0, X_Max = 0, Y_Min = 0, Y_Max = 0;
  TUnitz Project;

  bool Fill = false;
  TColor Fill_Color = clWhite;
  bool Fill_Buffer = false;
  double East_West_Buffer_Size = 0, North_South_Buffer_Size = 0;  // percent of the diagonal
  bool Perimeter = true;
  TColor Perimeter_Color = clWhite;
  double Perimeter_Thickness = 1;
  bool Grid = true, Exterior_Ticks = true, Interior_Ticks = false;
  bool Automatic_XY_Intervals = true;
  double Major_Interval = 0, Minor_Interval = 0;  // project units
  TColor Major_Color = clBlack, Minor_Color = clBlack;
  double Major_Thickness = 2, Minor_Thickness = 1;
  bool Perimeter_Labels = true;
  std::int32_t Decimation_Factor = 1;
  bool Automatic_Label_Height = true;
  double Label_Height = 0;  // metres
  TColor Label_Color = clWhite;
  std::int32_t XY_Decimals = 0;

  // The raised frame with its legs and elevation marks (command 237).
  bool Float = false;
  double Float_Min_Elevation = 0, Float_Max_Elevation = 0;  // metres
  bool Plot_Legs = false;
  TColor Leg_Color = clWhite;
  double Leg_Thickness = 1;
  bool Plot_Elevations = false;
  double Major_Elevation_Interval = 0, Minor_Elevation_Interval = 0;
};

// The frame settings of command 238: everything fixed but the decimals.
TGePerimeterOptions Ge_Simple_Perimeter_Options(TGePerimeterOptions options);

// A point of the project's output system (X, Y in its units) as longitude
// and latitude; Z is kept.
xyz_type Ge_Project_To_Lon_Lat(const TUnitz& project, double x, double y, double z);

// The frame is laid out in project coordinates and each point converted to
// longitude and latitude; long lines get a vertex at every step so that
// they follow the globe. No datasheet row is read.
class TGE_ProjDim : public kml_writer_object {
 public:
  TGE_ProjDim(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const TGePerimeterOptions& options);
  bool Process() override;

 private:
  TGePerimeterOptions o;
  double D = 0, K = 0, L = 0;
  double label_height = 0;  // metres
  double label_offset = 0;  // project units
  double step = 0;          // project units between the vertices of a line
  double minor = 0, major = 0;

  xyz_type geo(double x, double y, double z);
  void we_line(double x1, double x2, double y, TColor color, double width, std::int32_t mode, double z);
  void sn_line(double y1, double y2, double x, TColor color, double width, std::int32_t mode, double z);
  void segment(const std::string& name, double x1, double y1, double x2, double y2, double z, TColor color,
               double width, std::int32_t mode);
  void fill(std::int32_t mode, double z);
  void grid(std::int32_t mode, double z);
  void ticks(bool exterior, std::int32_t mode, double z);
  void labels();
  void perimeter(std::int32_t mode, double z);
  void floating_extras();
};

// The multiples of the interval within [low, high], in order; none for an
// interval that is not positive.
std::vector<double> Ge_Interval_Ticks(double low, double high, double interval);
