#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"
#include "modeling/extraction/spatial_filter.h"

class TSolid;
class TSuperGrid;

// The spatial filter of the volumetrics: the point tests of the extraction
// filter turned into clipping of ranges, so that a voxel or a column cut by
// a window or a surface counts with the part that remains.
class TVolSpatialFilter : public TSpatial_Filter {
 public:
  // Each returns true (and counts the removal) when the range lies wholly
  // outside the window, otherwise clips the range to the window.
  bool XFilter(double& low, double& high);
  bool YFilter(double& low, double& high);
  bool ZFilter(double& low, double& high);
  // The column at (x, y) from bottom to top: true when it lies wholly above
  // the upper surface, wholly below the lower surface, or on the removed
  // side of the polygon; otherwise its ends are clipped to the surfaces.
  bool XYZFilter(double& top, double& bottom, double x, double y);
  // Whether XYZFilter can remove or clip anything: the filter is active
  // with a surface or the polygon. Without, a caller may leave it out.
  bool Tests_Columns() const;
};

// One class of values measured in the model: voxels whose value lies in
// [min, max] (both included), with the density of their material.
struct component_type {
  std::string name;
  double min = 0, max = 0;
  double density = 0;
};

// The value window of a class code g in a lithology or stratigraphy model:
// g within 1E-4, widened to take the code as a single-precision node holds
// it (20000.3 is stored as 20000.30078), so that each voxel belongs to
// exactly its own class.
void Class_Window(double g, double& minimum, double& maximum);

// One cell of the level-by-component table.
struct reserves_type {
  std::int64_t nodes = 0;
  double volume = 0, Density = 0, Mass = 0, percent = 0;
  double minimum = 1E28, maximum = -1E28;
  // The sum of the values until the average is written.
  double average = 0;
};

struct interval_type {
  double max_elevation = 0, min_elevation = 0;
};

// What a volumetrics run is asked to measure and write.
struct TSolid_Volumetrics_Options {
  std::string model_name;
  std::int32_t decimals = 2;
  // Threads the levels are shared out among (without a filter at the
  // voxels); the table is the same on any number.
  std::int32_t threads = 1;
  bool show_nodes = false, show_volume = false, show_mass = false, show_percent = false;
  bool show_minimum = false, show_maximum = false, show_average = false;
  // Appended to the row captions: " (Nodes)", " (m3)", " (t)", " (%)" and
  // the grade rows' suffix.
  std::string node_suffix = " (Nodes)", volume_suffix, mass_suffix, percent_suffix = " (%)", grade_suffix;
  // One level per model layer, or benches from the top elevation down by
  // the bench height while above the base.
  bool all_layers = false;
  double top_elevation = 0, base_elevation = 0, bench_height = 0;
  TOV_Units Density_Units = Units_Undefined;
  // The project's coordinate kind (feet kinds measure volumes in cubic
  // feet) and its output Z unit for the elevation columns.
  TOV_Units Coordinate_Kind = Units_Undefined;
  TOV_Units Z_Units = Units_Undefined;
};

// Volume, mass and share of value classes of a block model, level by level
// and in total, written into a report datasheet. The last component is
// always "Undefined": the voxels no other component holds.
class Solid_Volumetrics_Object {
 public:
  explicit Solid_Volumetrics_Object(TSolid_Volumetrics_Options options);

  TSolid_Volumetrics_Options options;
  std::vector<component_type> component_list;
  std::int32_t total_columns = 0;
  std::vector<interval_type> levels;
  // levels x components, filled by Measure.
  std::vector<std::vector<reserves_type>> table;

  // An empty name is ignored.
  void Add_Component(const std::string& name, double minimum, double maximum, double density);

  // Loads the model and fills the report; false (after saying why) when the
  // bench height cannot end the bench list or the run was cancelled. A
  // model that cannot be loaded leaves the headings alone.
  bool Compute(TSuperGrid& report, TVolSpatialFilter* filter);

  // The levels of the options for a model (the benches, or its layers).
  static std::vector<interval_type> Levels(const TSolid& solid, const TSolid_Volumetrics_Options& options);
  // Counts the model's voxels into the table, level by level; volumes in
  // the model's cubic unit. False when cancelled. The values are read from
  // `file_levels` when given (the model's values in its file's order, as
  // TSolid::Load_Model puts them there), else from the model's node block.
  bool Measure(const TSolid& solid, TVolSpatialFilter* filter, const float* file_levels = nullptr);
  // Converts the volumes into the output unit, computes masses and percents
  // and writes the table into the report.
  void Write_Report(TSuperGrid& report);

 private:
  void add_undefined();
};
