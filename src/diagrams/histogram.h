#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "core/statistics_report.h"
#include "diagrams/statistics_table.h"
#include "plot2d/s2d_object.h"

class TRealList;
class TSuperGrid;

// What the "Set Histogram Range" dialog shows and returns: the value range
// and the bin size of a linear histogram.
struct THistogramRange {
  double minimum = 0, maximum = 0, bin_size = 0;
};
// The dialog belongs to the windows, which install it; true on OK (the
// range then holds the user's values). Without one the proposed range is
// taken as it is.
using THistogramRangeDialog = bool (*)(THistogramRange& range);
void Set_Histogram_Range_Dialog(THistogramRangeDialog dialog);
// The dialog's rule for OK: the range is checked and either accepted (true,
// values stored in `accepted`), or refused with the reason in `problem`:
// "minimum" (not below the maximum), "bin size" (does not divide a range
// that covers the data) or "narrower" (a range narrower than the data,
// which the user must confirm; the bin size then stays the original).
struct THistogramRangeCheck {
  bool accepted = false;
  std::string problem;
};
THistogramRangeCheck Check_Histogram_Range(const THistogramRange& original, const THistogramRange& entered);

// The bin of a histogram: [lower, lower + width) and its count (or its
// fraction of all values with percentages).
struct THistogramBin {
  double lower = 0, width = 0, count = 0;
};

// What a histogram draws: the HISTOGRAM options (and the general filters
// of the univariate statistics), named as the variables are, read by the
// command (diagrams/commands/diagram_options_readers.h).
struct THistogram_Options {
  // UNIVARIATE MIN_FILTER, MIN_FILTER_CUTOFF, MAX_FILTER, MAX_FILTER_CUTOFF
  bool min_filter = false;
  double min_cutoff = 0;
  bool max_filter = false;
  double max_cutoff = 0;
  bool log_scale = false;
  bool log_automatic_bins = false;
  double log_bin_size = 0;
  bool linear_auto_bins = false;
  double linear_bin_size = 0;
  std::string primary_title;
  font2d primary_title_font;
  std::string secondary_title;
  font2d secondary_title_font;
  bool plot_statistics = false;
  font2d statistics_font;
  bool plot_x_axis_labels = false;
  font2d x_axis_font;
  bool plot_y_axis_labels = false;
  font2d y_axis_font;
  bool percent = false;
  std::int32_t color_scheme = 0;
  TColor monochromatic_color = 0;
  TColor background_color = 0, slight_color = 0, moderate_color = 0, strong_color = 0;
  bool verbose_statistics = false;
  bool confirm_range = false;
  bool fixed_size_ratio = false;
  double width_height_ratio = 1;

  bool statistical_legend = false;  // STATISTICAL_LEGEND
  // Read only when statistical_legend is on.
  TStatistics_Table_Options statistics_table;
  bool auto_y_scale = true;    // AUTO_Y_SCALE
  double manual_y_scale = 0;   // MANUAL_Y_SCALE, read only without auto_y_scale
};

// A histogram of a list of values on a linear or logarithmic value axis
// with its annotation, statistics markers, range brackets, titles, border
// and an optional table of univariate statistics.
class histogram_object : public THistogram_Options {
 public:
  explicit histogram_object(const THistogram_Options& options);

  TRealList* DataList = nullptr;
  S2D_Object* plt = nullptr;
  // What the last Process computed: the statistics, the axis range, the
  // bin width and the bins drawn.
  TUniStats stats;
  double lower = 0, upper = 0, bin_width = 0, tallest = 0;
  std::vector<THistogramBin> bins;

  bool Process();

 private:
  double axis_length = 0, vertical_scale = 0, tick = 0, decades = 0;
  double x_of(double v) const;
  void draw();
  void draw_x_axis();
  void draw_y_axis();
  void draw_columns();
  void draw_markers_and_brackets();
  void draw_titles_and_border();
  void add_statistics_table();
};

// A new chart document with the histogram of `values` drawn as the options
// say; null when the histogram drew nothing (its reason, if any, is
// reported). The grid, block-model and datasheet histograms share it.
std::unique_ptr<S2D_Object> Histogram_Chart(TRealList& values, const THistogram_Options& options);

// Command 336: the histogram of the datasheet column HISTOGRAM INPUT_COLUMN.
class TDataGrid_To_Histogram {
 public:
  TSuperGrid* DataGrid = nullptr;
  THistogram_Options Options;
  std::int32_t input_column = 0;
  std::unique_ptr<S2D_Object> S2D;
  bool Process();
};

// The MULTIHIST options: which columns, how many diagrams a row, the
// diagrams' width to height and the spacing between them in percent.
struct TMultiHist_Options {
  std::int32_t starting_column = 0, ending_column = 0;  // STARTING_COLUMN, ENDING_COLUMN
  std::int32_t diagrams_per_row = 0;                    // DIAGRAMS_PER_ROW
  double width_height_ratio = 0;                        // WIDTH_HEIGHT_RATIO
  double x_spacing = 0, y_spacing = 0;                  // X_SPACING, Y_SPACING
  THistogram_Options histogram;
};

// Command 457: one histogram per datasheet column, in rows on one chart.
class TMultiHist {
 public:
  TSuperGrid* DataGrid = nullptr;
  std::unique_ptr<S2D_Object> S2D;
  std::int32_t starting_column = 0, ending_column = 0, diagrams_per_row = 1;
  double diagram_width = 100, diagram_height = 100, X_Spacing = 0, Y_Spacing = 0;
  double width_height_ratio = 0;
  THistogram_Options histogram;
  void Create(const TMultiHist_Options& options);
  bool Process();
};
