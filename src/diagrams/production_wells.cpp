/*
 * Reads one well's datasheet into dated monthly records and draws them as a production graph. The
 * loader's Process sets up the columns and hands over to the base class, which feeds the rows to
 * Process_Row; that method appends a record, advances the running totals and widens Range. The
 * totals are carried from row to row without sorting, so they follow the order of the sheet. The
 * graph's Process runs a loader of its own, picks the scales, lends the records to
 * TProduction_Graph and keeps the finished chart in S2D.
 */
#include "diagrams/production_wells.h"

#include <filesystem>

#include "core/date_time.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "plot2d/s2d_object.h"

TProduction_Range Empty_Production_Range() {
  TProduction_Range r;
  for (double* minimum : {&r.Oil_Min, &r.COil_Min, &r.Grav_Min, &r.Gas_Min, &r.CGas_Min, &r.BTU_Min, &r.BOE_Min,
                          &r.CBOE_Min, &r.H2O_Min, &r.CH2O_Min, &r.Date_Min})
    *minimum = 1E27;
  for (double* maximum : {&r.Oil_Max, &r.COil_Max, &r.Grav_Max, &r.Gas_Max, &r.CGas_Max, &r.BTU_Max, &r.BOE_Max,
                          &r.CBOE_Max, &r.H2O_Max, &r.CH2O_Max, &r.Date_Max})
    *maximum = -1E27;
  return r;
}

TGU_One_Well_Production_Loader::TGU_One_Well_Production_Loader(TSuperGrid& datasheet,
                                                               const TProduction_Columns& columns)
    : TDataGator(undefined_command, false, datasheet), Range(Empty_Production_Range()), m_columns(columns) {}

bool TGU_One_Well_Production_Loader::Process() {
  // Records, range and totals are cleared first, so that a second run does not add to the first.
  Production.clear();
  Range = Empty_Production_Range();
  Cumulative_Oil = Cumulative_Gas = Cumulative_BOE = Cumulative_Water = 0;
  DefCol(Year, m_columns.Year, true);
  DefCol(Month, m_columns.Month, true);
  DefCol(Days, m_columns.Days, true);
  // The amounts are optional: a well may report no gas, or no gravity; a
  // column not chosen (below the first data column) is not read at all.
  const std::pair<TGatorReal*, std::int32_t> amounts[] = {
      {&Oil, m_columns.Oil}, {&Gravity, m_columns.Gravity}, {&Gas, m_columns.Gas},
      {&BTU, m_columns.BTU}, {&Water, m_columns.Water}};
  for (const auto& [variable, column] : amounts)
    if (column >= 2) DefCol(*variable, column, Units_Undefined, false, false);
  return TDataGator::Process();
}

void TGU_One_Well_Production_Loader::Process_Row() {
  TProduction_Record r;
  r.Year = Year.Value;
  r.Month = Month.Value;
  r.Days = Days.Value;
  // A month that is no calendar month (13, or 0) has no place on the time
  // axis; the row is left out rather than drawn at a made-up date.
  if (!Try_Encode_Date(r.Year, r.Month, 15, r.Date)) return;
  // Unreported amounts stay at No_Data_Value, which tells them from a true zero. BOE_Per_Day
  // starts at 0 instead, because gas is added to it even when no oil was found.
  for (double* value : {&r.Oil, &r.Oil_Per_Day, &r.Cumulative_Oil, &r.Gravity, &r.Gas, &r.Gas_Per_Day,
                        &r.Cumulative_Gas, &r.BTU, &r.Cumulative_BOE, &r.Water, &r.Water_Per_Day,
                        &r.Cumulative_Water})
    *value = No_Data_Value;
  r.BOE_Per_Day = 0;
  // Without producing days the rates would divide by zero: the amounts stay unset and the totals
  // do not move, but the record is still kept.
  if (r.Days > 0) {
    const double days = r.Days;
    if (Oil.Found) {
      r.Oil = Oil.Value;
      r.Oil_Per_Day = Oil.Value / days;
      Cumulative_Oil += Oil.Value;
      r.BOE_Per_Day = r.Oil_Per_Day;
    }
    if (Gravity.Found) r.Gravity = Gravity.Value;
    if (Gas.Found) {
      r.Gas = Gas.Value;
      r.Gas_Per_Day = Gas.Value / days;
      Cumulative_Gas += Gas.Value;
      // With 300 of oil and 6000 of gas in 30 days and a factor of 0.2, the rates are 10 and 200,
      // so BOE_Per_Day is 10 + 40 = 50 and the month adds 1500 to Cumulative_BOE.
      r.BOE_Per_Day += r.Gas_Per_Day * m_columns.BOE_Conversion_Factor;
    }
    // The running BOE total adds the month's barrels of oil equivalent
    // (oil plus gas times the factor), as the other totals add the month's
    // amounts, so that it never counts a month's oil twice.
    Cumulative_BOE += r.BOE_Per_Day * days;
    if (BTU.Found) r.BTU = BTU.Value;
    if (Water.Found) {
      r.Water = Water.Value;
      r.Water_Per_Day = Water.Value / days;
      Cumulative_Water += Water.Value;
    }
  }
  // Copied after the month has been added, so a record's totals include its own month.
  r.Cumulative_Oil = Cumulative_Oil;
  r.Cumulative_Gas = Cumulative_Gas;
  r.Cumulative_BOE = Cumulative_BOE;
  r.Cumulative_Water = Cumulative_Water;
  Production.push_back(r);

  TProduction_Range& g = Range;
  Update_Min_Max(g.Oil_Min, g.Oil_Max, r.Oil_Per_Day);
  Update_Min_Max(g.COil_Min, g.COil_Max, r.Cumulative_Oil);
  Update_Min_Max(g.Grav_Min, g.Grav_Max, r.Gravity);
  Update_Min_Max(g.Gas_Min, g.Gas_Max, r.Gas_Per_Day);
  Update_Min_Max(g.CGas_Min, g.CGas_Max, r.Cumulative_Gas);
  Update_Min_Max(g.BTU_Min, g.BTU_Max, r.BTU);
  Update_Min_Max(g.BOE_Min, g.BOE_Max, r.BOE_Per_Day);
  Update_Min_Max(g.CBOE_Min, g.CBOE_Max, r.Cumulative_BOE);
  Update_Min_Max(g.H2O_Min, g.H2O_Max, r.Water_Per_Day);
  Update_Min_Max(g.CH2O_Min, g.CH2O_Max, r.Cumulative_Water);
  Update_Min_Max(g.Date_Min, g.Date_Max, r.Date);
}

bool TGU_One_Well_Production_Graph::Process(TSuperGrid& datasheet) {
  TGU_One_Well_Production_Loader loader(datasheet, m_columns);
  if (!loader.Process()) return false;
  if (loader.Production.empty()) {
    Zardoz_Error("No month of production has been found: every row needs a year, a month and its producing days.");
    return false;
  }
  // Range is public and overwritten here, so the caller can read the scales that were used.
  if (Auto_Range) Range = loader.Range;
  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  TProduction_Graph graph;
  graph.Options = m_graph;
  graph.Master_Title = std::filesystem::path(datasheet.File_Name).stem().string();
  // The graph holds a pointer to the records, so loader has to outlive graph.Process.
  graph.Production = &loader.Production;
  graph.S2D = S2D.get();
  if (graph.Process(Range)) return true;
  Zardoz_Error("No production curve has been drawn: the graph layout names no curve that holds data.");
  // The chart without curves is dropped, which leaves S2D null.
  S2D.reset();
  return false;
}
