#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plot2d/s2d_object.h"

// One month of a well's production. Missing values hold the no-data value.
struct TProduction_Record {
  std::int32_t Year = 0, Month = 0, Days = 0;
  // The 15th of the month.
  double Date = 0;
  double Oil = 0, Oil_Per_Day = 0, Cumulative_Oil = 0, Gravity = 0;
  double Gas = 0, Gas_Per_Day = 0, Cumulative_Gas = 0, BTU = 0;
  double BOE_Per_Day = 0, Cumulative_BOE = 0;
  double Water = 0, Water_Per_Day = 0, Cumulative_Water = 0;
};

// The value range of each curve and the date range of the records.
struct TProduction_Range {
  double Oil_Min = 0, Oil_Max = 0, COil_Min = 0, COil_Max = 0, Grav_Min = 0, Grav_Max = 0;
  double Gas_Min = 0, Gas_Max = 0, CGas_Min = 0, CGas_Max = 0, BTU_Min = 0, BTU_Max = 0;
  double BOE_Min = 0, BOE_Max = 0, CBOE_Min = 0, CBOE_Max = 0, H2O_Min = 0, H2O_Max = 0;
  double CH2O_Min = 0, CH2O_Max = 0, Date_Min = 0, Date_Max = 0;
};

// The curve names of the stack layout, "-none-" first.
const std::vector<std::string>& Production_Curve_Names();

// The stack layout: the one or two curves of each of the ten levels, from
// the top level (index 0, PRODUCTION LAYER01A/B) down; "-none-" for none.
using TProduction_Layout = std::array<std::array<std::string, 2>, 10>;
TProduction_Layout Empty_Production_Layout();

// The preset graph types 1 to 17: writes the preset's curve options into
// the curves' graph option files and gives the stack layout the preset
// sets; other types change nothing and give no layout.
std::optional<TProduction_Layout> Apply_Production_Graph_Type(int type);

// The chart's own options (section PRODUCTION).
struct TProduction_Graph_Options {
  TProduction_Layout layout = Empty_Production_Layout();  // LAYER01A ... LAYER10B
  // MANUAL_X_RANGE: the dates STARTING_DATE to ENDING_DATE, else the
  // records' own first and last months.
  bool manual_x_range = false;
  double starting_date = 0, ending_date = 0;
  std::int32_t date_frequency = 5;  // DATE_FREQUENCY, a TLabel_Frequency (5: annual)
  bool plot_master_title = false;   // PLOT_MASTER_TITLE
  bool use_file_name = false;       // USE_FILE_NAME: the caller's title stays
  std::string master_title;         // MASTER_TITLE
  double master_title_size = 0;     // MASTER_TITLE_SIZE, percent of the chart's diagonal
};

// A well's monthly production as a stack of up to ten time-series graphs,
// one or two curves each, on one chart.
class TProduction_Graph {
 public:
  TProduction_Graph_Options Options;
  std::string Master_Title;
  const std::vector<TProduction_Record>* Production = nullptr;
  S2D_Object* S2D = nullptr;

  // True when anything was drawn.
  bool Process(const TProduction_Range& range);
};
