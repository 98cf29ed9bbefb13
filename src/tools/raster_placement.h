#pragma once

#include <cstdint>
#include <memory>

#include "coords/units.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSuperGrid;

// The columns of the raster placement: the image file (in the project
// folder) and the lower-left and upper-right corners it is stretched over.
struct TRaster2OrvOptions {
  std::int32_t Input_Column = 0;
  std::int32_t Min_X_Column = 0, Min_Y_Column = 0, Max_X_Column = 0, Max_Y_Column = 0;
  TOV_Units Output_XY_Units = Units_Undefined;
};

// Command 34: the georeferenced images of the datasheet's rows placed into
// one map, each stretched over its corners, later rows over earlier ones.
class TGU_Raster2Orv : public TDataGator {
 public:
  TGU_Raster2Orv(TSuperGrid& datasheet, const TRaster2OrvOptions& options);
  ~TGU_Raster2Orv() override;
  bool Process() override;
  void Process_Row() override;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TRaster2OrvOptions m_options;
  TGatorFile File_Name;
  TGatorXY Min, Max;
};
