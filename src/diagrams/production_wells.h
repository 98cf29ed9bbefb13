#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagrams/production_graph.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSuperGrid;

// Where a well's datasheet keeps its months: the grid columns of the year,
// month and producing days (required) and of the monthly amounts (optional:
// a column below 2 is not read), and the gas-to-BOE factor.
struct TProduction_Columns {
  std::int32_t Year = 0, Month = 0, Days = 0;
  std::int32_t Oil = 0, Gravity = 0, Gas = 0, BTU = 0, Water = 0;
  double BOE_Conversion_Factor = 0;
};

// A range that no value has widened yet: every minimum +1E27, every
// maximum -1E27.
TProduction_Range Empty_Production_Range();

// One well's datasheet as monthly production records, in row order, with
// running totals and the value range of every curve.
class TGU_One_Well_Production_Loader : public TDataGator {
 public:
  TGU_One_Well_Production_Loader(TSuperGrid& datasheet, const TProduction_Columns& columns);
  // False when the user cancelled.
  bool Process() override;
  void Process_Row() override;

  TGatorInteger Year, Month, Days;
  TGatorReal Oil, Gravity, Gas, BTU, Water;
  double Cumulative_Oil = 0, Cumulative_Gas = 0, Cumulative_BOE = 0, Cumulative_Water = 0;
  std::vector<TProduction_Record> Production;
  TProduction_Range Range;

 private:
  TProduction_Columns m_columns;
};

// Command 515: the production graph of the well whose months the datasheet
// holds, as a chart titled with the datasheet's file name.
class TGU_One_Well_Production_Graph {
 public:
  TGU_One_Well_Production_Graph(const TProduction_Columns& columns, const TProduction_Graph_Options& graph)
      : m_columns(columns), m_graph(graph) {}
  // With Auto_Range the loaded well's own ranges scale the curves,
  // otherwise Range as given (the shared scales of several wells).
  bool Auto_Range = true;
  TProduction_Range Range;
  std::unique_ptr<S2D_Object> S2D;
  // False when nothing was drawn: no month read, or no curve with data.
  bool Process(TSuperGrid& datasheet);

 private:
  TProduction_Columns m_columns;
  TProduction_Graph_Options m_graph;
};
