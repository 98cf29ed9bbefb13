#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class S2D_Object;
class TSuperGrid;

// The scale bands of the annotation file, in drawing order.
inline constexpr std::array<const char*, 11> Sieve_Annotation_Blocks = {
    "MILLIMETER_LABELS_MINOR", "MILLIMETER_LABELS_MAJOR", "MICRON_LABELS_MINOR",
    "MICRON_LABELS_MAJOR",     "ASTM_E11_MESH_SIZES",     "BS_410_MESH_SIZES",
    "TYLER_MESH_SIZES",        "UDDEN_WENTWORTH_MINOR",   "UDDEN_WENTWORTH_MAJOR",
    "UDDEN_WENTWORTH_ROCK_TYPES", "USCS_CLASSIFICATION"};

// The options of the sieve analysis (section SIEVE).
struct TSieve_Options {
  std::int32_t sample_id_column = 2, symbol_column = 3, line_style_column = 4, total_mass_column = 5;
  std::int32_t first_sieve_column = 6, last_sieve_column = 10, remainder_column = 11;
  double symbol_size = 1;
  std::int32_t symbol_thickness = 1;
  double horizontal_scaler = 10;
  // 1: 0.001 to 500 mm; 2: the smallest to the largest sieve; otherwise
  // min_value to max_value.
  std::int32_t data_range = 1;
  double min_value = 0.001, max_value = 500;
  bool x_increases_left_to_right = false;
  bool y_increases_bottom_to_top = true;
  bool generate_report = true;
  bool include_unreferenced_sieves = false;
  bool used_sieves_reference_lines = false;
  LType used_sieves_line_style;
  double used_sieves_font_size = 1;
  std::string used_sieves_title = "Sieves Used";
  bool sieves_used_upper = false, sieves_used_lower = false;
  // Per block of Sieve_Annotation_Blocks: drawn above or below the chart.
  std::array<bool, Sieve_Annotation_Blocks.size()> upper{}, lower{};
  // The annotation file "sieve_annotation.txt" of the tables folder.
  std::string annotation_file;
  // Whether to abort at a value of the annotation file that cannot be read
  // (core/token_reader.h: TAskii::Abort_At_Bad_Value).
  std::function<bool(const std::string& question)> Abort_At_Bad_Value;
};

// One sieve of the table: a sieve column of the datasheet.
struct mesh_type {
  std::string name;
  double size = 0;
  bool used = false;
  double mass_retained = 0, percent_retained = 0, cumulative_retained = 0, percent_finer = 0;
  std::int32_t references = 0;
};

// The grain size (mm) at which the curve of the used sieves passes the
// percent finer, interpolated on the logarithm of the size between the two
// sieves that bracket it; NaN when the curve does not reach it.
double Sieve_Grain_Size_At(const std::vector<mesh_type>& used, double percent_finer);

// Sieve (grain-size) test results of datasheet rows turned into a grain-size
// distribution diagram, percent finer by weight against grain size on a
// logarithmic axis, with scale bands above and below the chart drawn from
// the annotation file, and a report of each sample.
class TSieve_Analysis {
 public:
  TSuperGrid* DataGrid = nullptr;
  std::unique_ptr<S2D_Object> S2D;
  std::string report_file_name;

  TSieve_Analysis();
  ~TSieve_Analysis();
  TSieve_Analysis(const TSieve_Analysis&) = delete;
  TSieve_Analysis& operator=(const TSieve_Analysis&) = delete;

  // False, after an error box, for a sieve column title without a size in
  // parentheses, for sieve columns outside 2 to 49 of the sieve table, or
  // when the user cancels; the diagram is then not made. A sample whose
  // total mass is missing or not above 0, or whose sieve or pan cell holds
  // something other than a mass of 0 or more (text, NaN, a negative
  // number), is left out of the report and the diagram; the samples left
  // out are named in one error, and the run says how many were drawn.
  bool Process(const TSieve_Options& options);

  // By column number; filled by Process.
  std::array<mesh_type, 50> Sieve_Table;
};
