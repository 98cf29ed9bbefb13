#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "modeling/grid/grd.h"

class s3d_object;
struct s3d_isomesh_options;

// A growable list of 2D polyline points with a near-fault flag per point,
// and a moving-average smoother.
class polystream_object {
 public:
  struct polypoint_type {
    double x = 0, y = 0;
    bool near_fault = false;
  };

  void start() { points.clear(); }
  void add(double x, double y, bool near_fault) { points.push_back({x, y, near_fault}); }
  void get(std::int32_t rec_num, double& x, double& y, bool& near_fault) const;
  std::int32_t counter() const { return static_cast<std::int32_t>(points.size()); }
  // Takes over the points of `poly`, which is left empty.
  void Copy(polystream_object& poly);
  // Each pass replaces every inner point by the mean of it and its two
  // neighbours; the ends of an open line stay, a ring stays closed.
  void smooth(std::int32_t passes);

 private:
  std::vector<polypoint_type> points;
};

// The iso-mesh of a block model: one value level contoured on regularly
// spaced horizontal, east-west and north-south slices, each contour a line
// or polyline of the scene. The contours are traced cell by cell, each cell
// cut into four triangles around its centre.
class hoop_object {
 public:
  hoop_object(s3d_object& scene, std::string model_name);

  std::string solid_model_name;
  double contour_level = 0;
  TColor contour_color = 0;
  std::int32_t contour_thickness = 1;
  std::int32_t horizontal_interval = 1;
  std::int32_t vertical_interval = 1;
  std::int32_t smoothing_passes = 0;

  // Contours the whole model into the group "Iso-Mesh"; false when the
  // model does not load or a slice interval cannot advance.
  bool contour_solid();

  // Contours one grid as a slice of the given orientation (1 horizontal at
  // slice_z, 2 east-west at slice_y, 3 north-south at slice_x) into the
  // parent element.
  void contour_grid(const TGrd& slice, std::int32_t orientation, double fixed, pugi::xml_node parent);

 private:
  s3d_object& S3D;
};

// The iso-mesh entry of the block-model writer: the contours of the model
// into the scene as its command's options ask.
bool Iso_Mesh_Into_Scene(const std::string& model_file, s3d_object& scene, const s3d_isomesh_options& options);
