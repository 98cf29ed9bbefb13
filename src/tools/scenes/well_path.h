#pragma once

// The planner of a horizontal well: a vertical leg from the surface, a
// build arc of constant radius down to the target layer, and a horizontal
// leg steered along the surface halfway between the layer's top and base
// grids. Listed as stations or as a survey, drawn as a section, or shown in
// 3D.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/g_object.h"

class TGrd;
class TSuperGrid;
class S2D_Object;
class s3d_object;

// Section WELL_PATH, read by the command.
struct TWellPathOptions {
  double Initial_X = 0, Initial_Y = 0, Initial_Z = 0;
  double Final_X = 0, Final_Y = 0;
  double Radius = 0, Increment = 0;
  std::int32_t Smoothing = 0;
  std::string Superface, Subface;
  bool Plot_Spheres = false;
  double Sphere_Radius = 0;
  TColor Sphere_Color = 0;
  bool Plot_Tube = false;
  double Tube_Radius = 0;
  TColor Tube_Color = 0;
  bool Plot_Cones = false;
  double Cone_Radius = 0;
  TColor Upper_Cone_Color = 0, Lower_Cone_Color = 0;
  // The section's border (MAP_BORDER PLOT_BORDER), drawn over the
  // document's extents.
  std::optional<TMapBorderSettings> Border;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
};

struct TWellStation {
  xyz_type P{0, 0, 0};
  // Drilled depth along the path and true depth below the surface location.
  double Drilled_Depth = 0, True_Depth = 0;
  double Azimuth = 0;
  // Of the path leaving the station, degrees up (-90 straight down).
  double Inclination = 0;
  // The layer's top and base over and under the station, and its thickness
  // there; null (-1E27) where the station is not between them.
  double Top = -1E27, Base = -1E27, Thickness = -1E27;
};

class Well_Path_Object {
 public:
  explicit Well_Path_Object(const TWellPathOptions& options);
  ~Well_Path_Object();
  // Loads the two grids and computes the stations; false (after the
  // message) when a grid does not load or the path cannot start.
  bool Process();
  // The stations from grids already loaded.
  bool Compute_Stations(const TGrd& superface, const TGrd& subface);
  void Create_XYZ_List(TSuperGrid& sheet) const;
  void Create_Survey_List(TSuperGrid& sheet) const;
  std::unique_ptr<S2D_Object> Create_2D_Diagram();
  std::unique_ptr<s3d_object> Create_3D_Diagram() const;

  std::vector<TWellStation> Stations;
  double Kickoff_Depth = 0;

 private:
  TWellPathOptions m_options;
};
