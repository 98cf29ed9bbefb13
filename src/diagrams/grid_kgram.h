#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "diagrams/scattergram.h"
#include "modeling/points/particles.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TGrd;

// KGRAM: the datasheet's coordinate and observed-value columns and the
// grid they are compared with; the scattergram options draw the result.
struct TGrid_Kgram_Options {
  std::int32_t x_column = 0, y_column = 0, z_column = 0;
  std::string grid_name;
  // The project's XY unit, which the points are converted to.
  TOV_Units output_xy_units = Units_Undefined;
  TScattergram_Options scattergram;
};

// How well a grid honours its data: each datasheet point's observed value
// against the value of the grid node nearest to it, with their Pearson
// correlation, drawn as a scattergram (observed along x, grid along y) with
// its regression line.
class TGU_GridKgram : public TDataGator {
 public:
  TGU_GridKgram(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet, const TGrid_Kgram_Options& options);
  ~TGU_GridKgram() override;

  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  TGatorXY XY;
  TGatorReal Z;
  // Pairs: ID the datasheet row, X3 the observed value, Y3 the grid's.
  TParticles Particles;
  double sum_x = 0, sum_y = 0, sum_x2 = 0, sum_y2 = 0, sum_xy = 0;
  // The signed correlation of the pairs, after Finalize.
  double correlation = 0;
  std::unique_ptr<S2D_Object> S2D;

 private:
  TGrid_Kgram_Options m_options;
  std::unique_ptr<TGrd> m_grid;
};
