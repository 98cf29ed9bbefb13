#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"
#include "kml/kml_writer.h"

// Longitudes and latitudes of the inner vertices each the mean of their
// own and their neighbours', as many times as asked.
void Ge_Smooth_Points(TKmlPoints& points, std::int32_t smoothing);

// The straight-line tools (commands 221, 222, 223) in one form: the 2D and
// 3D simple forms are the advanced one with fixed colour and width.
struct TGeLinesOptions {
  // 0: no name column (every line unnamed).
  std::int32_t Name_Column = 0;
  std::int32_t X1_Column = 0, Y1_Column = 0, X2_Column = 0, Y2_Column = 0;
  bool Fixed_Color = true;
  TColor Color = 0;
  std::int32_t Color_Column = 0;
  bool Fixed_Width = true;
  double Width = 1;
  std::int32_t Width_Column = 0;
  std::int32_t Opacity = 100;
  // Clamped lines lie on the ground at both ends.
  std::int32_t Altitude_Mode = Kml_Clamp_To_Ground;
  bool Fixed_Elevations = false;
  double Fixed_Elevation = 0;
  std::int32_t Z1_Column = 0, Z2_Column = 0;
  bool Extrude = false;
};

struct TGePolylineOptions {
  std::int32_t X_Column = 0, Y_Column = 0;
  std::int32_t Altitude_Mode = Kml_Clamp_To_Ground;
  // Not clamped: one elevation for every vertex, or a column of them.
  bool Fixed_Elevations = true;
  double Fixed_Elevation = 0;
  std::int32_t Z_Column = 0;
  bool Extrude = false;
  TColor Fill_Color = 0;
  std::int32_t Opacity = 100;
  double Line_Thickness = 1;
  TColor Line_Color = 0;
};

struct TGePolylinesOptions {
  std::int32_t Name_Column = 0, File_Column = 0;
  double Line_Thickness = 1;
  TColor Line_Color = 0;
  std::int32_t Altitude_Mode = Kml_Clamp_To_Ground;
  bool Extrude = false;
  TColor Fill_Color = 0;
  bool Override_Elevations = false;
  double Elevation = 0;
};

struct TGePolygonOptions {
  std::int32_t X_Column = 0, Y_Column = 0;
  bool Include_Line = true;
  TColor Line_Color = 0;
  double Line_Thickness = 1;
  bool Polyfill = true;
  TColor Polyfill_Color = 0;
  std::int32_t Polyfill_Opacity = 100;
  std::int32_t Altitude_Mode = Kml_Clamp_To_Ground;
  bool Extrude = false;
  // The elevation of every vertex.
  double Altitude = 0;
};

struct TGePolygonsOptions {
  std::int32_t Name_Column = 0, File_Name_Column = 0;
  std::int32_t Perimeter_Color_Column = 0, Fill_Color_Column = 0;
  double Perimeter_Thickness = 1;
  std::int32_t Fill_Opacity = 100;
  std::int32_t Altitude_Mode = Kml_Clamp_To_Ground;
  bool Extrude = false;
  bool Override_Elevations = false;
  double Elevation = 0;
  TGatorHotlinkOptions Hotlink;
};

struct TGePipelineOptions {
  std::int32_t X_Column = 0, Y_Column = 0;
  TColor Color = 0;
  double Radius = 1;
  std::int32_t Smoothing = 0;
};

struct TGePipelinesOptions {
  std::int32_t Name_Column = 0, File_Column = 0, Color_Column = 0, Radius_Column = 0;
  std::int32_t Smoothing = 0;
  // 0: every pipe one radius above the ground; otherwise at the elevation.
  std::int32_t Elevation_Mode = 0;
  double Elevation = 0;
};

// Commands 221 to 223: one straight line per row between its two points.
class TGE_Lines : public kml_writer_object {
 public:
  TGE_Lines(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
            const TGeLinesOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeLinesOptions m_options;
  TGatorInteger Color;
  TGatorString Name;
  TGatorReal Thickness;
  TGatorXY XY1, XY2;
  TGatorReal Z1, Z2;
};

// Command 233: one polyline through the rows' points, in row order.
class TGE_Polyline : public kml_writer_object {
 public:
  TGE_Polyline(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
               const TGePolylineOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGePolylineOptions m_options;
  TGatorXY XY;
  TGatorReal Z1;
  TKmlPoints Particles;
};

// Command 234: each row names a datasheet file of points drawn as one
// polyline in a folder of the row's name.
class TGE_Polylines : public kml_writer_object {
 public:
  TGE_Polylines(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                const TGePolylinesOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGePolylinesOptions m_options;
  TGatorString Name;
  TGatorFile File_Name;
};

// Command 231: one polygon through the rows' points.
class TGE_Polygon : public kml_writer_object {
 public:
  TGE_Polygon(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
              const TGePolygonOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGePolygonOptions m_options;
  TGatorXY xy;
  TKmlPoints Particles;
};

// Command 232: each row names a datasheet file of a polygon's corners,
// drawn in the row's colours in a folder of the row's name.
class TGE_Polygons : public kml_writer_object {
 public:
  TGE_Polygons(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
               const TGePolygonsOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGePolygonsOptions m_options;
  TGatorString Name;
  TGatorFile File_Name;
  TGatorInteger Perimeter_Color, Fill_Color;
  TGatorHotlink Hotlink;
};

// Command 228: the rows' points as one pipeline of tubes lying one radius
// above the ground, optionally smoothed.
class TGE_Pipeline : public kml_writer_object {
 public:
  TGE_Pipeline(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
               const TGePipelineOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGePipelineOptions m_options;
  TGatorXY XY;
  TKmlPoints Particles;
};

// Command 229: each row names a datasheet file of a pipeline's path, drawn
// as tubes of the row's colour and radius in a folder of the row's name.
class TGE_Pipelines : public kml_writer_object {
 public:
  TGE_Pipelines(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                const TGePipelinesOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGePipelinesOptions m_options;
  TGatorString Name;
  TGatorFile File_Name;
  TGatorInteger Color;
  TGatorReal Radius;
};
