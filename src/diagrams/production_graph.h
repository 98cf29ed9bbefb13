#pragma once

#include <cstdint>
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

// Applies PRODUCTION GRAPH_TYPE 1 to 17 to the curves' graph options and to
// the stack layout (PRODUCTION LAYER01A ... LAYER10B); other values change
// nothing.
void Apply_Production_Graph_Type();

// A well's monthly production as a stack of up to ten time-series graphs,
// one or two curves each, on one chart.
class TProduction_Graph {
 public:
  std::string Master_Title;
  const std::vector<TProduction_Record>* Production = nullptr;
  S2D_Object* S2D = nullptr;

  // True when anything was drawn.
  bool Process(const TProduction_Range& range);
};
