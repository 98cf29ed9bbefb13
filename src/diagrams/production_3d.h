#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "diagrams/production_wells.h"
#include "datasheet/data_gator.h"

class s3d_object;
class TSuperGrid;

// The options of the 3D production plot, as its command reads them; lengths
// in map units, dates as day numbers.
struct TProduction3D_Options {
  TProduction_Columns Columns;
  std::int32_t File_Column = 0, X_Column = 0, Y_Column = 0;
  TOV_Units Output_XY_Units = Units_Undefined;
  // 1 oil per day, 2 cumulative oil, 3 gravity, 4 gas per day, 5 cumulative
  // gas, 6 BTU, 7 BOE per day, 8 cumulative BOE, 9 water per day, 10
  // cumulative water.
  std::int32_t Graph_Type = 1;
  double Base_Elevation = 0, Max_Radius = 0, Max_Height = 0;
  bool Monochrome = false;
  TColor Monochrome_Color = clBlack;
  bool Plot_Title = false;
  font3d Title_Font{};
  double Axis_Radius = 0;
  TColor Axis_Color = clBlack;
  bool Manual_X_Range = false;
  double Starting_Date = 0, Ending_Date = 0;
};

// Command 514: every well of the datasheet as a stack of horizontal discs
// on a vertical axis at the well: height is time, each month's disc as wide
// as its production against all the wells' range.
class TGU_Production_3D : public TDataGator {
 public:
  TGU_Production_3D(TSuperGrid& datasheet, const TProduction3D_Options& options);
  ~TGU_Production_3D() override;
  bool Process() override;
  void Process_Row() override;
  std::unique_ptr<s3d_object> S3D;

 private:
  TProduction3D_Options m_options;
  TGatorFile File_Name;
  TGatorXY XY;
  double Date_Min = 0, Date_Range = 0, Y_Min = 0, Y_Range = 0;
  pugi::xml_node m_wells;
};

// The value of a month for a graph type (1 for a type without a curve).
double Production_Value(const TProduction_Record& month, std::int32_t graph_type);
