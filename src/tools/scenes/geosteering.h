#pragma once

// A planned horizontal well against the well drilled: a 2D profile of
// elevation against measured depth with the pay zone around the planned
// axis and the resistivity, gamma and gas logs above it as coloured bars,
// and a 3D comparison of the two paths with connectors between equal
// measured depths and ribbons at the top and base of the pay zone. The
// surveys and logs are datasheet files (measured depth in column 2).

#include <cstdint>
#include <memory>
#include <string>

#include "coords/units.h"
#include "core/drawing_attributes.h"

class S2D_Object;
class TWorm;
class s3d_object;

// The two surveys and where the well starts, common to both commands.
struct TGeoSteerWell {
  std::string Survey_1_Table, Survey_2_Table;  // planned and actual (depth, azimuth, inclination)
  double X_Initial = 0, Y_Initial = 0, Z_Initial = 0;
  double Planned_Depth = 0, Current_Depth = 0;
  TOV_Units XY_Units = Units_Undefined, Z_Units = Units_Undefined;
  double Increment = 1;            // station spacing of the paths
  std::int32_t Dip_Convention = 0;  // BH_INCLINATION CONVENTION
};

// Section GEOSTEER_1.
struct TGeoSteer1Options {
  TGeoSteerWell Well;
  std::string Report_Title;
  double Min_Depth = 0, Max_Depth = 0;
  double Payzone_Top = 0, Payzone_Base = 0;
  bool Resistivity_Annotation = true, Gamma_Annotation = true, Gas_Annotation = true;
  double Resistivity_Interval = 10, Gamma_Interval = 10, Gas_Interval = 10;
  double Resistivity_Font_Size = 1, Gamma_Font_Size = 1, Gas_Font_Size = 1;
  double Depth_Interval = 100, Depth_Font_Size = 1;
  double Major_Elevation_Interval = 10, Minor_Elevation_Interval = 5;
  std::string Geophysics_1_Table;  // gamma in column 3, resistivity in column 4
  std::string Gas_1_Table;         // gas in column 3
};

// Section GEOSTEER_2.
struct TGeoSteer2Options {
  TGeoSteerWell Well;
  bool Depth_Filter = false;
  double Minimum_Depth = 0, Maximum_Depth = 0;
  bool Planned_Wellpath = true;
  TColor Planned_Color = 65280;
  double Planned_Radius = 1;
  bool Actual_Wellpath = true;
  TColor Actual_Color = 255;
  double Actual_Radius = 1;
  bool Depth_Connectors = true;
  double Connector_Interval = 50;
  TColor Connector_Color = 8421504;
  std::int32_t Connector_Thickness = 1;
  bool Payzone = true;
  TColor Payzone_Top_Color = 65535;
  double Payzone_Top_Offset = 5;
  TColor Payzone_Base_Color = 65535;
  double Payzone_Base_Offset = 5;
  double Payzone_Width = 20, Payzone_Increment = 10;
};

// A survey datasheet file as a path from the well head; null when the file
// does not load or the path cannot be built.
std::unique_ptr<TWorm> GeoSteer_Path(const TGeoSteerWell& well, const std::string& survey_file, double total_depth,
                                     std::int32_t command);

// The profile's scale ratio: the elevation range over the depth window,
// never above 0.01.
double GeoSteer_Scale_Ratio(double z_min, double z_max, double min_depth, double max_depth);

// The connector's name: depth and distance with one decimal, "1250.0/3.2".
std::string GeoSteer_Connector_Name(double depth, double distance);

class TGeoSteer1 {
 public:
  explicit TGeoSteer1(const TGeoSteer1Options& options);
  ~TGeoSteer1();
  // False, without a message of its own, when a file does not load or a
  // path or log cannot be made.
  bool Process(std::int32_t command);
  std::unique_ptr<S2D_Object> S2D_Profile;
  // The elevation window and scale ratio of the last run.
  double Z_Min = 0, Z_Max = 0, Ratio = 0;

 private:
  TGeoSteer1Options m_options;
};

class TGeoSteer2 {
 public:
  explicit TGeoSteer2(const TGeoSteer2Options& options);
  ~TGeoSteer2();
  bool Process(std::int32_t command);
  std::unique_ptr<s3d_object> S3D;

 private:
  TGeoSteer2Options m_options;
};
