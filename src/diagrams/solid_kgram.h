#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "diagrams/scattergram.h"
#include "modeling/points/particles.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSolid;

// SOLID_KGRAM: the datasheet's coordinate and measured-value columns, the
// block model they are compared with and the symbol of the pairs; the
// scattergram options draw the rest.
struct TSolid_Kgram_Options {
  std::int32_t x_column = 0, y_column = 0, z_column = 0, g_column = 0;
  std::string solid_name;
  symbol_rec symbol{14, clBlack};
  double symbol_size = 0;
  // The project's output units, which the points are converted to.
  TOV_Units output_xy_units = Units_Undefined, output_z_units = Units_Undefined;
  TScattergram_Options scattergram;
};

// How well a block model honours its samples: each datasheet sample's
// measured value against the value of the voxel nearest to it (samples
// outside the model take the nearest edge voxel), with their Pearson
// correlation in the chart's top title, drawn as a scattergram (measured
// along x, model along y) with its regression line. Samples on null voxels
// take part in neither the chart nor the correlation.
class TSolid_Kgram : public TDataGator {
 public:
  TSolid_Kgram(TOvCommandType op_type, TSuperGrid& datasheet, const TSolid_Kgram_Options& options);
  ~TSolid_Kgram() override;

  // False when the model does not load, a column is missing or the user
  // stopped; an empty chart when no sample lies on a defined voxel.
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  TGatorXY XY;
  TGatorReal Z, G;
  // Pairs: ID the datasheet row, X3 the measured value, Y3 the model's.
  TParticles Particles;
  double sum_g = 0, sum_m = 0, sum_g2 = 0, sum_m2 = 0, sum_gm = 0;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TSolid_Kgram_Options m_options;
  std::unique_ptr<TSolid> m_model;
};

// "Correlation Coefficient = " and r with 6 decimals; "undefined" when there
// are no pairs or either set of values does not vary.
std::string Kgram_Correlation_Title(double n, double sum_x, double sum_y, double sum_x2, double sum_y2, double sum_xy);
