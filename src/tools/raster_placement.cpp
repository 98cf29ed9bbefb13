/*
 * Places the image of each datasheet row into one shared 2D map. Process creates the map before
 * the walk, because Process_Row draws straight into it.
 */
#include "tools/raster_placement.h"

#include "plot2d/s2d_object.h"

TGU_Raster2Orv::TGU_Raster2Orv(TSuperGrid& datasheet, const TRaster2OrvOptions& options)
    : TDataGator(undefined_command, false, datasheet), m_options(options) {}

TGU_Raster2Orv::~TGU_Raster2Orv() = default;

bool TGU_Raster2Orv::Process() {
  const TRaster2OrvOptions& o = m_options;
  DefCol(File_Name, o.Input_Column, true);
  if (!DefCol(Min, o.Min_X_Column, o.Output_XY_Units, true, true, o.Min_Y_Column)) return false;
  if (!DefCol(Max, o.Max_X_Column, o.Output_XY_Units, true, true, o.Max_Y_Column)) return false;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  const bool done = TDataGator::Process();
  // The map is not cleared when the walk fails, so the return value must be checked before S2D is
  // used.
  if (done) Finalize();
  return done;
}

void TGU_Raster2Orv::Process_Row() {
  // The whole picture, stretched over its rectangle, opaque and without a
  // transparent colour.
  const TRect whole{-1, 0, 0, 0};
  S2D->save_raster(0, File_Name.Value, Min.X, Min.Y, Max.X, Max.Y, false, whole, false, LType{}, true, 100,
                   static_cast<TColor>(-1), true);
}
