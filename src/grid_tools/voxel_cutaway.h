#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/records.h"

class TSolid;

// The voxel editor's picture of a block model: a stack of bricks seen
// obliquely from the south, one corner cut away down to a bench column, row
// and level so that the inside shows. Headless: the faces and the outline
// come out in the plane of the oblique projection, in painting order, for a
// window to map onto its pixels.

// The projection's factors and the cut. The cut removes the voxels above
// level z_bench, at or south of row y_bench, and east of column x_bench
// (skew 0 or more, the east side facing the viewer) or west of it (skew
// below 0). A y_bench of -1 removes nothing.
struct TVoxel_View {
  double skew = 0.25, exag = 0.75, tilt = 0.25;
  std::int32_t x_bench = 0, y_bench = 0, z_bench = 0;
};

// A colour of a lithology or stratigraphy type.
struct TRock_Unit {
  double g = 0;
  TColor color = 0;
  std::string name;
};

// One painted face: its four corners projected (u, v), its fill, and the
// voxel it belongs to.
struct TVoxel_Face {
  std::array<xy_type, 4> corners{};
  TColor fill = 0;
  std::int32_t x = 0, y = 0, z = 0;
};

struct TVoxel_Segment {
  xyz_type a{}, b{};
};

class TVoxel_Cutaway {
 public:
  // model_type 1 and 2 colour by the type table, the others by the value
  // ramp over the model's range of defined values at this moment.
  TVoxel_Cutaway(const TSolid& solid, std::int32_t model_type, std::vector<TRock_Unit> units = {});

  double g_min = 0, g_max = 0, g_range = 0;
  double half_x = 0, half_y = 0, half_z = 0;
  // The outer box: south-west, north-west, north-east, south-east corners
  // at the bottom, then the same at the top.
  std::array<xyz_type, 8> box{};

  // u = X + Y skew, v = Z exag + Y tilt.
  static xy_type Project(const TVoxel_View& view, const xyz_type& p);
  // The projected outer box's extents (u minimum, v minimum, u maximum, v maximum).
  Rectangle_Type Extents(const TVoxel_View& view) const;
  // The faces of the cut block in painting order (farther faces first).
  std::vector<TVoxel_Face> Faces(const TVoxel_View& view) const;
  // The model's outline with the cut's edges: eighteen segments.
  std::vector<TVoxel_Segment> Outline(const TVoxel_View& view) const;
  // Whether a point lies in the cut-away part (logs and titles are drawn
  // only there).
  bool In_Cut(const TVoxel_View& view, const xyz_type& p) const;
  // The fill of a value: white for a null, the type's colour (white off the
  // table) for model types 1 and 2, else the value ramp.
  TColor Value_Color(double value) const;
  // New type colours (after the type table was edited); the value range
  // stays as it was measured.
  void Set_Units(std::vector<TRock_Unit> units) { m_units = std::move(units); }
  // The voxel centre of indices (x, y, z).
  xyz_type Centre(std::int32_t x, std::int32_t y, std::int32_t z) const;

 private:
  const TSolid& m_solid;
  std::int32_t m_type = 0;
  std::vector<TRock_Unit> m_units;
};

// Of face or bar centres in pixels, the index of the one nearest to (x, y)
// (the first of equal distances); -1 for none.
std::int32_t Nearest_Voxel_Record(const std::vector<std::array<std::int32_t, 2>>& centres, std::int32_t x,
                                  std::int32_t y);
