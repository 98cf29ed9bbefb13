#pragma once

// 3D surfaces built as a stack of level lines joined by strips: from
// datasheet points lying on contour lines of a surface (a fault), and from
// a scattered point cloud (a lidar scan of an outcrop) cut into slabs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"

class s3d_object;
struct TParticles;

// Sections CONTOURS_TO_FAULT and OUTCROP_LIDAR, and the XYZG_INPUT columns.
struct TLevelSurfaceOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  std::string Group_Name;
  bool Fill = false;
  TColor Fill_Color = 0;
  bool Mesh = false;
  TColor Mesh_Color = 0;
  std::int32_t Mesh_Thickness = 0;
};

// A level line: its elevation and its points in plan.
struct TLevelLine {
  double Level = 0;
  std::vector<xy_type> Points;
};

// The contour line's points resampled at a hundredth of its length, as
// the contour surface steps along it.
std::vector<xy_type> Resample_Contour_Line(const std::vector<xy_type>& line);

// Command 88: the datasheet's points grouped by elevation (within 1E-7)
// into contour lines, resampled and joined level to level. Null (after
// the message) when there are too few points, too many levels or a level
// of one point.
std::unique_ptr<s3d_object> Fault_Contours_To_Fault_Surface(const TLevelSurfaceOptions& options);
// The same from points already extracted.
std::unique_ptr<s3d_object> Contours_To_Surface(const TParticles& points, const TLevelSurfaceOptions& options);

// The pair of points farthest apart in plan, i < j, the first such pair in
// the order (i, j) among equal distances; (0, 0) for fewer than two points.
std::pair<std::size_t, std::size_t> Determine_Endpoints(const std::vector<xy_type>& points);

// The points of one slab of a cloud strung into a chain from one endpoint
// to the other, each step to the nearest point not yet taken (the first of
// equally near ones); points left over are joined on at the chain's nearer
// end, the joint point taken twice.
std::vector<xy_type> Chain_Points(std::vector<xy_type> points);

// Command 468: the cloud cut into 100 slabs from the top down, each slab's
// points chained, resampled to at most 100 points and smoothed, and the
// levels joined one to the next below. Null (after the message) with too
// few points.
std::unique_ptr<s3d_object> Point_Cloud_To_Surface(const TLevelSurfaceOptions& options);
std::unique_ptr<s3d_object> Cloud_To_Surface(const TParticles& points, const TLevelSurfaceOptions& options);
