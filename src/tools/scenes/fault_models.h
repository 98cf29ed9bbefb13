#pragma once

// Faults observed along a line of dips turned into fault surfaces: the
// strip between the down-dip and up-dip edges of the dips' ribbon is
// marked into a block model (its nodes set to 1) or cut into triangles of
// a fault file, for the datasheet or for every datasheet file it lists.

#include <cstdint>

#include "datasheet/data_gator.h"
#include "tools/scenes/dip_ribbons.h"

class TSolid;
class TFault_Triangle_List;

// The strip of a ribbon: for each index the down point (the down-dip edge
// when projected, else the centre line) and the up point likewise.
struct TFaultStrip {
  std::vector<xyz_type> Down, Up;
};
TFaultStrip Fault_Strip(const TRibbonEdges& edges, const TDipRibbonOptions& options);

// Sets to 1 every node of the model that the strip passes through: the
// strip is walked in steps of half the model's z spacing across it and half
// its x spacing along it, and each point marks its nearest node.
void Mark_Fault_Strip(const TFaultStrip& strip, TSolid& model);

// The dips of a sheet marked into the model it is given.
class TGU_Single_Fault_Model : public TDataGator {
 public:
  TGU_Single_Fault_Model(TSuperGrid& datasheet, const TDipRibbonOptions& options, TSolid& model);
  bool Process() override;

 private:
  TDipRibbonOptions m_options;
  TSolid& m_model;
};

// The dips of the sheet cut into triangles added to the list it is given:
// two for each segment of the strip with width.
class TSingle_Fault : public TDataGator {
 public:
  TSingle_Fault(TSuperGrid& datasheet, const TDipRibbonOptions& options, TFault_Triangle_List& triangles);
  bool Process() override;

 private:
  TDipRibbonOptions m_options;
  TFault_Triangle_List& m_triangles;
};

// Every datasheet file of dips the sheet lists (a file column), each made
// into a fault of the shared model or triangle list.
class TGU_Multi_Fault : public TDataGator {
 public:
  TGU_Multi_Fault(TSuperGrid& datasheet, std::int32_t file_column, const TDipRibbonOptions& options, TSolid* model,
                  TFault_Triangle_List* triangles);
  bool Process() override;
  void Process_Row() override;

 private:
  std::int32_t m_file_column;
  TDipRibbonOptions m_options;
  TSolid* m_model;
  TFault_Triangle_List* m_triangles;
  TGatorFile File;
};
