#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "maps/ultra_map_options.h"
#include "plot2d/g_object.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSuperGrid;

// One dated amount of a series (a water level, a rainfall, a pumping rate).
struct TDate_Amount_Rec {
  std::string Date_String;
  // Days, the program's date-time value.
  double Sample_Date = 0;
  double Amount = 0;
};

// A series of dated amounts with the ranges of its dates and amounts.
struct TDate_Amount_Dat {
  std::vector<TDate_Amount_Rec> List;
  double X_Min = 1E27, X_Max = -1E27, Y_Min = 1E27, Y_Max = -1E27;

  void Init();
  // Appends a copy; nulls do not widen the ranges.
  void Add(const TDate_Amount_Rec& record);
  // The latest sample first.
  void Sort();
};

// A date column and an amount column of a datasheet read into a series:
// rows whose date is empty or whose amount does not read are left out, a
// date that does not read as a date in the user's conventions is listed in
// the error summary.
class TDate_Amount_Extractor : public TDataGator {
 public:
  TDate_Amount_Extractor(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet);
  ~TDate_Amount_Extractor() override;

  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  std::int32_t X_Column = 0, Y_Column = 0;
  TDate_Amount_Dat Dat;
  TGatorString Date;
  TGatorReal Amount;
};

// One series of a hydrograph as the HYDROGRAPH options draw it.
struct THydrograph_Series_Options {
  std::int32_t column = 0;
  TColor color = clBlack;
  std::string title;
  bool plot_points = false;
  symbol_rec symbol{14, clBlack};
  bool plot_curve = false;
  TPenStyle curve_style = psSolid;
  std::int32_t curve_width = 1;
  bool plot_histogram = false;
  pattern_rec pattern{};
  bool tilt_labels = false;
};

// HYDROGRAPH, named as the variables are, read by the command
// (diagrams/commands/hydrograph_commands.cpp). Sizes are plot units.
struct THydrograph_Options {
  std::string main_title;
  bool main_title_include_bh = false;
  TColor axis_color = clBlack;
  std::int32_t date_column = 0;
  THydrograph_Series_Options d1, d2;
  TColor main_title_color = clBlack;
  std::int32_t label_and_point_size = 2;
  std::int32_t histogram_column_size = 2;
  double diagram_width = 0, diagram_height = 0;
  // Time steps of the date labels and of the ticks: 1 the samples' dates,
  // 2 minutes, 3 hours, 4 days, 5 months; an interval of 0 or less (or a
  // month step rounding to 0) gives none.
  std::int32_t label_interval_style = 0;
  double label_increments = 0;
  std::int32_t tick_interval_style = 0;
  double tick_increments = 0;
  // AQ_UNITS TRACK: the aquifer whose water levels a borehole's hydrograph
  // draws as its right-hand series.
  std::string aquifer_name;
};

// The hydrograph map's boxes and call-outs (HYDROGRAPH WIDTH, HEIGHT, the
// CALLOUT options, BM_MAP INCLUDE_BOREHOLES and the map border), sizes in
// percent of the project's 2D size.
struct THydrograph_Map_Options {
  double project_size = 0;
  double width = 0, height = 0;
  bool include_boreholes = false;
  TUltra_Map_Options borehole_map;  // read only with include_boreholes
  // 0 automatic, 1 centred, 2 .. 17 round the location.
  std::int32_t position = 0;
  TColor perimeter_color = clBlack;
  bool opaque_background = false;
  TColor background_color = clWhite;
  double offset = 0;
  // 0 box, 1 balloon with a pointer, 2 box with a leader line.
  std::int32_t leader_style = 0;
  std::optional<TMapBorderSettings> border;
};

// A chart of one or two dated series against one time axis: the first
// series (D1) on a value axis at the left with its dates along the bottom,
// the second (D2) on the right with its dates along the top, each as a
// curve, symbols and bars, in a frame with keys and titles.
class THydrograph : public THydrograph_Options {
 public:
  explicit THydrograph(const THydrograph_Options& options);
  ~THydrograph();

  TSuperGrid* DataGrid = nullptr;
  bool borehole_based = false;
  bool plot_perimeter = true;
  std::unique_ptr<S2D_Object> S2D;
  TDate_Amount_Dat Water_Levels;
  // The borehole of a borehole hydrograph (the Borehole Manager's current one).
  std::int32_t BhId = -1;

  bool Make_Diagram();
  // Every enabled borehole's hydrograph in a call-out box by its location.
  bool Make_Map(const THydrograph_Map_Options& map);
  std::unique_ptr<S2D_Object> S2D_Map;
  // The borehole's water levels of the aquifer (elevations: the interval
  // tops' vertical offsets from the collar, or from the ground when depths
  // are measured from there, in the output Z units), latest first, and its
  // name. False when the project has no such borehole.
  bool Load_Water_Levels(std::int32_t bh_id, std::string& borehole_name);

 private:
  struct scale;
  void plot_series(const TDate_Amount_Dat& series, const THydrograph_Series_Options& o, bool right, double ls,
                   double point_size, double bar_width);
  void plot_frame_keys_and_titles(const std::string& title, double ls, double bar_width);
};

// The times of a hydrograph's ticks or date labels between x_min and x_max
// (days), with the text a label writes at each; see THydrograph_Options for
// the styles. Minute and hour steps that would give more than 10000 steps
// become hours and days of the same number, and a day step is doubled until
// there are at most 10000.
struct THydrograph_Step {
  double time = 0;
  std::string text;
};
std::vector<THydrograph_Step> Hydrograph_Time_Steps(std::int32_t style, double interval, double x_min, double x_max,
                                                    const TDate_Amount_Dat& series);
// The date of a day number, with its time of day unless it is a midnight,
// in the user's conventions.
std::string Date_Time_Text_Of(double t);

// The call-out frame of a box for the location p: the box's outline, or
// with style 1 a balloon whose pointer runs from the boundary point nearest
// to p (16 points round the box) out to p; empty for an unknown style. With
// style 2 and p outside, leader_from is the nearest boundary point (a leader
// is drawn from it to p); otherwise it stays unset.
std::vector<xy_type> Hydrograph_Callout(const Rectangle_Type& box, const xy_type& p, std::int32_t style,
                                        std::optional<xy_type>& leader_from);
// The w by h box of a call-out placement code round the location (x, y): 1
// centred on it, 2 to 17 round it clockwise from above, o away; any other
// code centres it (the automatic placement starts there).
Rectangle_Type Callout_Box(std::int32_t code, double x, double y, double w, double h, double o);
