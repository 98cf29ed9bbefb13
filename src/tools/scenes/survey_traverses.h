#pragma once

// Field survey traverses reduced from the datasheet: control stations with
// known coordinates and shots from one station to another (bearing,
// inclination, distance, instrument and target heights) give the
// coordinates of every station reached; listed, mapped, shown in 3D as
// stations, panels or tapered tubes, or made into a cavern block model.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/composite_options.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/g_object.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class s3d_object;

struct Survey_Point_Type {
  bool defined = false, control = false;
  double x = 0, y = 0, z = 0;
  std::string description;
  std::int32_t number = 0;
};

struct Survey_Traverse_Type {
  std::int32_t p1 = 0, p2 = 0;
  double bearing = 0, inclination = 0, distance = 0;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  double radius_1 = 0, radius_2 = 0;
  TColor color = 0;
};

struct Survey_Panel_Type {
  std::string name;
  Survey_Point_Type p1, p2, p3, p4;
};

// Section SURVEY_2D, sizes already scaled from percent of the project's 2D
// size.
struct TSurveyMapOptions {
  bool Plot_Symbols = false;
  TSizeColor Control_Symbol, Station_Symbol;
  double Symbol_Size = 0;
  bool Plot_Station_Numbers = false, Plot_Elevation_Labels = false, Plot_Coordinate_Labels = false,
       Plot_Observation_Labels = false;
  font2d Station_Number_Font, Elevation_Label_Font, Coordinate_Label_Font, Observation_Label_Font;
  double Station_Number_Offset = 0, Elevation_Label_Offset = 0, Coordinate_Label_Offset = 0,
         Observation_Label_Offset = 0;
  bool Plot_Traverse_Lines = false, Plot_Traverse_Labels = false;
  LType Traverse_Line_Style;
  font2d Traverse_Label_Font;
  std::optional<TMapBorderSettings> Border;
};

// A group of 3D labels: its switch, font and offsets (scaled).
struct TSurveyLabels3D {
  bool Plot = false;
  font3d Font;
  double X_Offset = 0, Y_Offset = 0, Z_Offset = 0;
};

// Section SURVEY_3D, sizes already scaled from percent of the project's 3D
// size.
struct TSurveyScene_Options {
  bool Plot_Spheres = false;
  double Sphere_Radius = 0;
  TColor Control_Color = 0, Station_Color = 0;
  bool Plot_Leader_Lines = false;
  TSurveyLabels3D Elevations, Coordinates, Station_Numbers, Observations, Traverse_Labels;
  bool Plot_Traverse_Lines = false;
  TColor Traverse_Line_Color = 0;
  double Traverse_Line_Radius = 0;
  TColor Panel_Color = 0;
  bool Fill = false, Capped = false;
};

struct TSurveyCavernOptions {
  std::string Solid_Name;
  double Interior_Value = 0, Exterior_Value = 0;
  // The project's lattice.
  double X_Min = 0, Y_Min = 0, Z_Min = 0, X_Spacing = 0, Y_Spacing = 0, Z_Spacing = 0;
  std::int32_t X_Nodes = 0, Y_Nodes = 0, Z_Nodes = 0;
};

// Section SURVEY and the output's options.
struct TSurveyOptions {
  std::int32_t Station_Number_Column = 0, Station_Description_Column = 0, Station_X_Column = 0,
               Station_Y_Column = 0, Station_Z_Column = 0, From_Column = 0, To_Column = 0, Bearing_Column = 0,
               Inclination_Column = 0, Distance_Column = 0, Instrument_Height_Column = 0,
               Target_Height_Column = 0, Initial_Radius_Column = 0, Final_Radius_Column = 0, Color_Column = 0;
  std::int32_t Panel_Point_Column[4] = {0, 0, 0, 0};
  // The inclination column holds angles above the horizontal; otherwise
  // angles from the upward vertical.
  bool Normal_Inclination = false;
  // Degrees added to every bearing read (east declination positive), so
  // that shots taken with a magnetic compass are laid out on true north.
  double Declination = 0;
  TSurveyMapOptions Map;
  TSurveyScene_Options Scene;
  TSurveyCavernOptions Cavern;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
};

class TGU_Survey : public TDataGator {
 public:
  // The command (705 to 710) chooses the columns read and the output.
  TGU_Survey(TOvCommandType command, TSuperGrid& datasheet, const TSurveyOptions& options);
  ~TGU_Survey() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  // The station coordinates are written here for 710 (the caller clears it).
  TSuperGrid* XyzGrid = nullptr;
  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<s3d_object> S3D;
  // Whether 705 saved its model.
  bool Model_Saved = false;

  std::vector<Survey_Point_Type> Points;
  std::vector<Survey_Traverse_Type> Traverses;
  std::vector<Survey_Panel_Type> Panels;

 private:
  TSurveyOptions m_options;
  std::int32_t m_pass = 0;
  std::int32_t m_highest = 0;
  TGatorInteger Station_Number, From, To, Color, Panel_Point[4];
  TGatorString Description;
  TGatorXY Station_XY;
  TGatorReal Station_Z, Bearing, Inclination, Distance, Instrument_Height, Target_Height, Initial_Radius,
      Final_Radius;

  bool declare();
  void shoot();
  void xyz_table();
  void map_2d();
  void scene_3d();
  void panels_3d();
  void tubes_3d();
  void cavern_model();
};
