#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "coords/units.h"
#include "modeling/block/solid_dimensions.h"
#include "datasheet/data_gator.h"

class TSolid;

// Command 506, as its command reads the options.
struct TPolyBlockOptions {
  // A datasheet file of the polygon's X and Y, the elevation it applies at
  // and its lithology value.
  std::int32_t File_Column = 0, Elevation_Column = 0, Lithotype_Column = 0;
  std::string Solid_Name;
  // In project length units; nodes farther from every painted node stay
  // empty.
  double Cutoff_Distance = 0;
  // The project's box, which the model covers.
  double X_Min = 0, X_Max = 0, Y_Min = 0, Y_Max = 0, Z_Min = 0, Z_Max = 0;
  TOV_Units Output_XY_Units = Units_Undefined, Output_Z_Units = Units_Undefined;
  TSolid_Size_Options Size;
};

// A lithology block model from mapped outlines: each row's polygon paints
// its value into the model level nearest its elevation (exactly the nodes
// whose centres lie inside, later rows over earlier ones); the empty nodes
// then take the value of the nearest painted node within the cut-off,
// measured in nodes, and the model is saved.
class TPolyBlock : public TDataGator {
 public:
  TPolyBlock(TSuperGrid& datasheet, const TPolyBlockOptions& options);
  ~TPolyBlock() override;
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  // Whether the last Process saved the model.
  bool Saved = false;

 private:
  TPolyBlockOptions m_options;
  TGatorFile File;
  TGatorReal Elevation, Lithotype;
  std::unique_ptr<TSolid> m_model;
};

// The model's empty nodes filled from the nearest non-empty node within r
// nodes along every axis (distance in node units; among equally near
// nodes the one of the smallest x, then y, then z index). False when the
// user cancelled.
bool Fill_Solid_From_Nearest_Node(const TSolid& painted, TSolid& filled, std::int32_t r);
