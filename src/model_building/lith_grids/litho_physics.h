#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class S2D_Object;
class TGrd;

// One value of each of two point logs measured at the same depth inside an
// interval of a lithology.
struct TLitho_Pair {
  double value1 = 0, value2 = 0;
  std::int32_t type_id = 0;
};

// A lithology type as the cross-plot and the model use it (types not shown
// in the legend are left out).
struct TLitho_Type {
  std::int32_t id = 0;
  std::string name;
  std::int32_t background = 0, foreground = 0, pattern = 0, pattern_thick = 1;
  double pattern_size = 1;
};

// The cross-plot's logs, its size in plot units, the model's file and what
// the plot shows. symbol_size: 1 to 3 a half, one or two hundredths of the
// plot's diagonal, 4 other_size percent of it.
struct TLitho_Physics_Options {
  std::int32_t p1_track = 0, p2_track = 0;
  double width = 0, height = 0;
  double pattern_density = 0;
  std::string model_name;
  std::int32_t symbol_size = 0;
  double other_size = 0;
  bool show_model = false;
  bool include_patterns = false, include_borders = false;
  bool show_points = false;
};

// Relates lithology to two P-data logs: collects the value pairs of every
// lithology, builds a 100 by 100 predictive model over the two value ranges
// (each node the most frequent lithology, empty nodes filled from the
// nearest classified node), reports how well the model reproduces the
// samples and draws a cross-plot of model, samples and legend.
class TLitho_Physics {
 public:
  explicit TLitho_Physics(const TLitho_Physics_Options& options);
  ~TLitho_Physics();
  TLitho_Physics(const TLitho_Physics&) = delete;
  TLitho_Physics& operator=(const TLitho_Physics&) = delete;

  TLitho_Physics_Options Options;
  std::unique_ptr<S2D_Object> S2D;

  // False only when no pair at all was collected (no model can be made);
  // the report then says "Error: No Data.".
  bool Process(const std::string& report_file_name);

  // The steps, open for the tests.
  std::vector<TLitho_Type> types;
  std::vector<TLitho_Pair> pairs;
  double min1 = 1E27, max1 = -1E27, min2 = 1E27, max2 = -1E27;
  void Collect_Pairs(std::int32_t p1_track, std::int32_t p2_track);
  std::unique_ptr<TGrd> Build_Model() const;
  std::string Accuracy_Report(TGrd& model) const;
};

// The lithology types in name order, those shown in the legend only.
std::vector<TLitho_Type> Read_Litho_Types();

// The two logs, the depth step of the predicted intervals and the saved
// predictive model.
struct TLitho_Prediction_Options {
  std::int32_t p1_track = 0, p2_track = 0;
  double interval = 0;
  std::string model_name;
};

// Replaces the lithology of every enabled borehole by the intervals a saved
// predictive model gives its two logs; false (nothing changed) when the
// model cannot be loaded or the interval is not positive.
bool Run_Lithophysical_Prediction(const TLitho_Prediction_Options& options);
