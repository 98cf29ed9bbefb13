#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TSolid;

// The block-model value operations: each loads one or two block-model files,
// changes the voxel values by a rule and saves the result (input and output
// may be the same file). A model that cannot be loaded is reported by the
// loader and the operation returns false without writing anything.

// 1 c + v, 2 v - c, 3 c * v, 4 v / c, 5 the polynomial a + b v + ... + e v^4
// with the coefficients a..e in `polynomial` (SOLID_CONSTANT_MATH POLY_A to
// POLY_E), 13 c - v, 14 c / v; any other code copies. Null voxels stay null;
// a division by zero gives null.
bool Solid_Constant_Math(std::int32_t operation, const std::string& input, const std::string& output,
                         double constant, const std::array<double, 5>& polynomial = {});
// 1 a + b, 2 a - b, 3 a * b, 4 a / b (null for b = 0), 6 mean, 7 |a - b|,
// 8 maximum, 9 minimum, 10 and, 11 or, 12 differs (1 meaning true); any
// other code copies a. A null input voxel gives null. False when the
// lattices differ (the comparison has said how).
bool Solid_Solid_Math(std::int32_t operation, const std::string& input_a, const std::string& input_b,
                      const std::string& output);
// A density model becomes a mass per voxel.
bool Solid_Density_Conversion(const std::string& input, const std::string& output, double density_factor);
// The non-null values rescaled linearly so that the smallest becomes minimum
// and the range spans |maximum - minimum|; a model of one value gives nulls.
bool Normalize_Solid_File(const std::string& input, const std::string& output, double minimum, double maximum);
// z-scores of the non-null values (sample deviation); with absolutes |z|;
// with background to zero, z below the threshold becomes 0. A model without
// spread gives nulls.
bool Standardize_Solid_File(const std::string& input, const std::string& output, bool absolutes,
                            double background_threshold, bool background_to_zero);
// Every voxel, nulls included: true value inside lower..upper, else false.
bool Solid_Boolean_Filter(const std::string& input, const std::string& output, double lower_threshold,
                          double upper_threshold, double true_value, double false_value);
// Non-null voxels: above the low-pass threshold take the low-pass
// replacement, then below the high-pass threshold the high-pass replacement.
bool Solid_Range_Filter(const std::string& input, const std::string& output, bool low_pass_filter,
                        double low_pass_threshold, double low_pass_replacement, bool high_pass_filter,
                        double high_pass_threshold, double high_pass_replacement);
// Model A's voxels replaced by model B's (matched by index, 0 outside B):
// type 1 where b is non-null, type 2 where B_MIN <= b <= B_MAX; other types
// copy A.
bool Solid_Replacement_Filter(const std::string& model_a, const std::string& model_b, const std::string& model_c,
                              std::int32_t filter_type, double b_min, double b_max);
// Against one surface grid, matched by node index. 1: times the lower
// multiplier below the surface, else the upper; 2: the upper value above it;
// 3: the lower value below it. False when the grid cannot be loaded.
bool Solid_Single_Grid_Filter(const std::string& model, const std::string& grid, const std::string& output,
                              double lower_value, double upper_value, double lower_multiplier,
                              double upper_multiplier, std::int32_t operation);
// Three zones between two surfaces (a voxel on the upper surface is in the
// upper zone, one on the lower surface in the lower zone); per zone type 0
// keeps, 1 nulls, 2 replaces. Columns with a null surface node are left.
bool Solid_Double_Grid_Filter(const std::string& model, const std::string& upper_grid,
                              const std::string& lower_grid, double lower_replacement, std::int32_t lower_type,
                              double middle_replacement, std::int32_t middle_type, double upper_replacement,
                              std::int32_t upper_type, const std::string& output);
// The SOLID_G_FILTER_0 options: replaces non-null values at or above
// (UPPER_*) and at or below (LOWER_*, last word) a surface grid; a selective
// side replaces only values strictly between its MIN and MAX.
struct TSolid_Surface_Filter_Options {
  std::string INPUT_SOLID, INPUT_GRID, OUTPUT_FILE;
  bool UPPER_FILTER = false;
  double UPPER_REPLACEMENT = 0;
  bool UPPER_SELECTIVE = false;
  double UPPER_MIN = 0, UPPER_MAX = 0;
  bool LOWER_FILTER = false;
  double LOWER_REPLACEMENT = 0;
  bool LOWER_SELECTIVE = false;
  double LOWER_MIN = 0, LOWER_MAX = 0;
};
// The output value range is returned for the display. False when the grid
// cannot be loaded or does not share the model's XY lattice.
bool Solid_Surface_Value_Filter(const TSolid_Surface_Filter_Options& options, double& g_min, double& g_max);
// Whole columns outside (with zero_interior: inside) the project polygon
// table take the replacement (null with use_null).
bool Clip_Solid_By_Polygon(const std::string& input, const std::string& output, const std::string& polygon_table,
                           double replacement, bool use_null, bool zero_interior);
// The plane of GRID_INIT: horizontal at DEFAULT_Z, or through the reference
// point dipping DIP_AMOUNT degrees toward DIP_DIRECTION.
struct TPlane_Grid_Options {
  bool HORIZONTAL = false;
  double DEFAULT_Z = 0, DIP_DIRECTION = 0, DIP_AMOUNT = 0, REFERENCE_X = 0, REFERENCE_Y = 0, REFERENCE_Z = 0;
};
// The MODEL_MERGE options: the base model below a surface grid (with PLANE,
// a plane written to Grid_Name on the top model's lattice), the top model
// above it. Grid_Name is GRID_SURFACE_NAME, or GRID_INIT GRID_NAME with
// PLANE.
struct TModel_Merge_Options {
  std::string TOP_SOLID, BASE_SOLID, MERGED_SOLID;
  bool PLANE = false;
  std::string Grid_Name;
  TPlane_Grid_Options Plane;
};
// Numbered error 1109 when the lattices do not agree.
bool Merge_Solid_Models(const TModel_Merge_Options& options);

// The defined voxel values of a block model in x, y, z order, for its
// histogram; false when the model could not be loaded (which says why).
bool Solid_Histogram_Values(const std::string& model_file, std::vector<double>& values);

// The statistics report of a block model (the model loaded, or given).
// False, writing nothing, when the model could not be loaded (which says why).
bool Show_Solid_Statistics(const std::string& model_file, bool nodes_equal_percent, const std::string& report_file,
                           double percentage_converter);
void Solid_Statistics_Report(const std::string& model_file, const TSolid& solid, bool nodes_equal_percent,
                             double percentage_converter, const std::string& report_file);
