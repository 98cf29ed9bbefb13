#pragma once

#include <cstdint>
#include <memory>

#include "core/drawing_attributes.h"
#include "modeling/extraction/panel_and_grid_points.h"

class TSuperGrid;
class s3d_object;

struct TVPanel_Points_Options {
  // The datasheet columns of the panels' corners and image files.
  TVPanel_Columns Columns;
  std::int32_t X_Increment = 0, Y_Increment = 0;
  bool Filter = false;
  TColor Filter_Color = 0;
  std::int32_t Filter_Tolerance = 0;
  bool Create_Diagram = false;
  // Percent of the project's 3D size.
  double Sphere_Radius = 0;
  // The project's 3D size (its box diagonal), which the radius is a part of.
  double Project_Size_3D = 0;
};

// The pictures of vertical panels (sections, outcrop faces) turned into
// coloured points: every sampled pixel becomes a point at its place in
// space with its colour as the value. The points replace the contents of
// the datasheet and, when asked, become a scene of coloured spheres.
class TVpanel_Particles_To_SuperGrid_And_Diagram {
 public:
  explicit TVpanel_Particles_To_SuperGrid_And_Diagram(const TVPanel_Points_Options& options);
  ~TVpanel_Particles_To_SuperGrid_And_Diagram();

  // The sphere scene, when made; the command layer takes it over.
  std::unique_ptr<s3d_object> S3D;

  // False, the sheet unchanged, when the images give no points.
  bool Process(TSuperGrid& sheet);

 private:
  TVPanel_Points_Options o;
};
