#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "diagrams/hydrograph.h"
#include "modeling/points/particles.h"

class S2D_Object;

// One track of a time graph: a T-data type drawn as a curve, symbols and
// bars against its own value axis (BM_TIMEGRAPH Dn_... options).
struct gtype {
  bool include = false;
  std::int32_t track = 0;
  bool manual_scale = false;
  double min_val = 0, max_val = 0;
  bool logarithmic = false;
  // The curve's colour, also the track's axis and labels.
  TColor color = clBlack;
  bool plot_points = false;
  symbol_rec symbol{14, clBlack};
  bool plot_curve = false;
  std::int32_t curve_width = 0;
  bool plot_histogram = false;
  pattern_rec pattern{};
  bool tilt_labels = false;
};

// BM_TIMEGRAPH as the command reads it. The size presets pick 1, 2 or 4
// percent of the chart's diagonal for texts and symbols and 2, 4 or 8 for
// bars; any other preset takes the custom size. The date styles are those
// of Hydrograph_Time_Steps.
struct TTime_Graph_Options {
  bool auto_decimals = false;
  std::int32_t decimals = 0;
  gtype d1, d2;
  std::int32_t label_dimension = 0, symbol_dimension = 0, bar_dimension = 0;
  double label_size = 0, symbol_size = 0, bar_size = 0;
  std::int32_t label_interval_style = 0, tick_interval_style = 0;
  double label_increments = 0, tick_increments = 0;
  // The TDATA value filter of the samples.
  TG_Filter value_filter;
};

// Time graphs of boreholes' T-data: one chart per borehole with one or two
// tracks against a shared time axis (the first track's values at the left
// and its dates below, the second's at the right and above), and a map of
// the charts in call-out boxes beside the boreholes.
class TTime_Graph {
 public:
  explicit TTime_Graph(const TTime_Graph_Options& options);
  ~TTime_Graph();

  std::unique_ptr<S2D_Object> S2D_Single;
  std::unique_ptr<S2D_Object> S2D_Map;
  // The chart frame in drawing units (the map's charts are rescaled into
  // their boxes afterwards).
  double diagram_width = 0, diagram_height = 0;

  // The samples of a borehole's track, latest first (by default its T-data
  // through the value filter), and the track's title.
  std::function<TDate_Amount_Dat(const std::string& borehole, std::int32_t track)> Read_Samples;
  std::function<std::string(std::int32_t track)> Track_Title;

  // Always builds S2D_Single; populated tells whether a track had samples.
  bool make_diagram(const std::string& borehole_name, bool include_perimeter, bool& populated);
  // Every enabled borehole with samples gets its chart in a call-out box
  // (the map's width and height are percent of the project's 2D size).
  bool make_map(const THydrograph_Map_Options& map);
  // The charts the last make_map placed.
  std::int32_t Charts_Placed = 0;

 private:
  struct axis;
  void draw_track(const TDate_Amount_Dat& samples, const gtype& d, bool secondary, double date_min, double date_max,
                  double value_min, double value_max, double ls, double ss, double bs);
  TTime_Graph_Options o;
};

// The value axis of a logarithmic track: the decades that hold the samples
// (floor and ceiling of their logarithms; -1 and 0 when no value is
// positive) with every amount replaced by its logarithm, or by the lower
// bound when it is not positive.
void Time_Graph_Log_Range(TDate_Amount_Dat& samples, double& value_min, double& value_max);
