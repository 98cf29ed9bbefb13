#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "coords/units.h"
#include "diagrams/production_wells.h"
#include "plot2d/g_object.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSuperGrid;

// The wells listed in a datasheet (one well datasheet file a row) loaded one
// by one, their value ranges merged so that every well's graph can share
// one scale.
class TGU_MultiWell_Production_Scan : public TDataGator {
 public:
  TGU_MultiWell_Production_Scan(TSuperGrid& datasheet, const TProduction_Columns& columns, std::int32_t file_column);
  bool Process() override;
  void Process_Row() override;
  TProduction_Range Range;
  // Wells whose months were read.
  std::int32_t Wells = 0;

 private:
  TProduction_Columns m_columns;
  std::int32_t m_file_column;
  TGatorFile File_Name;
};

// The options of the production map, as its command reads them. Sizes in
// percent of the project's 2D size.
struct TProductionMapOptions {
  TProduction_Columns Columns;
  TProduction_Graph_Options Graph;
  std::int32_t File_Column = 0, X_Column = 0, Y_Column = 0, X_Offset_Column = 0, Y_Offset_Column = 0;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
  double Project_Size = 0;
  double Width = 0, Height = 0, Offset = 0;
  std::int32_t Opacity = 0;
  TColor Background_Color = clWhite;
  std::optional<TMapBorderSettings> Border;
};

// Command 516: a small production graph hanging below every well of the
// datasheet (moved by the well's offsets), all graphs on the scales of all
// the wells together.
class TGU_Production_Map : public TDataGator {
 public:
  TGU_Production_Map(TSuperGrid& datasheet, const TProductionMapOptions& options);
  ~TGU_Production_Map() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TProductionMapOptions m_options;
  TProduction_Range Range;
  TGatorFile File_Name;
  TGatorXY XY;
  TGatorReal X_Offset, Y_Offset;
};
