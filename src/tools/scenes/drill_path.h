#pragma once

// A drillable path through target points: a Catmull-Rom spline through the
// targets, its kinks averaged away until no bend exceeds the largest angle
// allowed, each target attached to its nearest path point; listed as XYZ
// stations or a survey, or shown in 3D.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "core/records.h"

class s3d_object;
class TSuperGrid;

// Section XYZ_2_PATH, with sizes already scaled from percent of the
// project's 3D size.
struct TXyzToPathOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  double Distance_Increment = 0;
  double Max_Angularity = 0;
  double Intercept_Radius = 0;
  TColor Intercept_Color = 0;
  double Tube_Radius = 0;
  TColor Tube_Color = 0;
  std::int32_t Connector_Thickness = 0;
  TColor Connector_Color = 0;
  bool Plot_Intercept_Labels = false, Plot_Intercept_Leaders = false;
  font3d Intercept_Font;
  double Intercept_X_Offset = 0, Intercept_Y_Offset = 0, Intercept_Z_Offset = 0;
  // BH_INCLINATION CONVENTION: listed inclinations are raised by 90 times it.
  std::int32_t Inclination_Convention = 0;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
};

struct TPathPoint {
  xyz_type P{0, 0, 0};
  // Drilled depth along the path, true depth below the first point, and
  // the direction of the segment leaving the point (inclination up).
  double Drilled_Depth = 0, True_Depth = 0, Azimuth = 0, Inclination = 0;
  // The target attached to the point (-1: none), where it lies and how far.
  std::int32_t Target = -1;
  xyz_type Target_Point{0, 0, 0};
  double Distance = 0;
};

// The path through the targets; empty (after the message) when it cannot
// be made or the user cancelled.
std::vector<TPathPoint> Design_Drill_Path(const std::vector<xyz_type>& targets, const TXyzToPathOptions& options);

// The first columns of a path's station listing (2 to 8): drilled depth, X,
// Y, Z, azimuth, inclination and true depth.
void Define_Station_Columns(TSuperGrid& sheet, TOV_Units xy_units, TOV_Units z_units);

class TGU_XYZ_To_Path {
 public:
  explicit TGU_XYZ_To_Path(const TXyzToPathOptions& options);
  ~TGU_XYZ_To_Path();
  // Reads the targets from the datasheet's enabled rows and makes the path
  // and the command's output: the listings (787 XYZ, 788 survey) into the
  // report sheet, the scene (789) into S3D. False with fewer than two
  // targets.
  bool Process(std::int32_t command, TSuperGrid* report);
  std::unique_ptr<s3d_object> S3D;
  std::vector<TPathPoint> Path;
  std::vector<xyz_type> Targets;

 private:
  TXyzToPathOptions m_options;
  void list_stations(TSuperGrid& sheet) const;
  void list_survey(TSuperGrid& sheet) const;
  void build_scene();
};
