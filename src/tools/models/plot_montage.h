#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "maps/ultra_map_options.h"
#include "datasheet/data_gator.h"
#include "tools/models/spool_records.h"

class S2D_Object;

// Command 452, as its command reads the options.
struct TMontageOptions {
  // The plot file and the corners of the rectangle it is scaled into.
  std::int32_t File_Column = 0;
  std::int32_t X_Min_Column = 0, Y_Min_Column = 0, X_Max_Column = 0, Y_Max_Column = 0;
};

// Existing 2D plot files listed in the datasheet pasted into one new plot,
// each scaled into the rectangle its row gives. The rows are spooled during
// the walk and the plots combined once all are known.
class TGU_Montage : public TDataGator {
 public:
  TGU_Montage(TSuperGrid& datasheet, const TMontageOptions& options);
  ~TGU_Montage() override;
  // False when the run was cancelled or the spool could not be made.
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;
  // The plots pasted by the last Process.
  std::int32_t Plots_Added = 0;

 private:
  TMontageOptions m_options;
  TGatorFile File_Name;
  TGatorXY XY1, XY2;
  TRecordSpool Spool;
};

// Command 10, as its command reads the options.
struct TAnomalyMapOptions {
  std::int32_t Grid_Column = 0, Weight_Column = 0;
  std::string Grid_Name;
  // The minimum-area filter: patches at or above the minimum value smaller
  // than the minimum area become 0.
  bool Filter = false;
  double Min_Value = 0, Min_Area = 0;
  // The map of the anomalies, with the project dimensions stored in it.
  bool Make_2D = false;
  TUltra_Map_Options Map;
  double Project_X_Min = 0, Project_X_Max = 0, Project_Y_Min = 0, Project_Y_Max = 0, Project_Z_Min = 0,
         Project_Z_Max = 0;
};

// Several grids combined into one anomaly grid: each listed grid becomes
// the absolute standard scores of its nodes times its row's weight, the
// grids are added node by node, the sum is standardised again with scores
// below 1 set to 0, small patches are optionally removed, and the result
// optionally mapped.
class TGU_AnomalyMap : public TDataGator {
 public:
  TGU_AnomalyMap(TSuperGrid& datasheet, const TAnomalyMapOptions& options);
  ~TGU_AnomalyMap() override;
  // False when the run was cancelled or no anomaly grid was saved.
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  std::unique_ptr<S2D_Object> S2D;
  // Whether the anomaly grid was saved, and whether every listed grid
  // went into it.
  bool Saved = false, Complete = false;

 private:
  TAnomalyMapOptions m_options;
  TGatorFile File_Name;
  TGatorReal Weight;
  TRecordSpool Spool;

  bool combine();
};
