#pragma once

#include <cstdint>
#include <memory>

#include "modeling/extraction/extraction_summary.h"
#include "modeling/extraction/xyzg_rules.h"
#include "modeling/points/particle_proximity.h"
#include "modeling/points/particles.h"
#include "datasheet/data_gator.h"

class TSpatial_Filter;

// Datasheet tools that read chosen columns of every enabled datasheet row
// into a point set. Column numbers are datasheet grid columns (column 1 is
// the row switch); each point's ID is the data-row number of its row.

// X and Y (in the project's output XY units, units required), optionally Z
// (output Z units) and an orientation (azimuth and dip; the azimuth column
// holds strikes with Direction_Is_Strike). Unset columns are -1.
class TExtract_XYZ : public TDataGator {
 public:
  using TDataGator::TDataGator;
  ~TExtract_XYZ() override;

  std::int32_t X_Column = -1, Y_Column = -1;
  std::int32_t Z_Column = -1;
  std::int32_t azi_column = -1;
  bool Direction_Is_Strike = false;
  std::int32_t dip_column = -1;
  TGatorXY XY;
  TGatorReal Z1, Azi1, Dip1;
  TParticles Particles;
  std::unique_ptr<TSpatial_Filter> Spatial_Filter;

  void Finalize() override;
  // False when a units error or the user stopped the run.
  bool Process() override;
  void Process_Row() override;
};

// X, Y, Z and a value G, with the value rules, duplicate removal (only
// while the spatial filter is active), decimation of accepted rows and the
// extraction summary report.
class TXYZG_Extract : public TDataGator, public TXYZG_Rules {
 public:
  using TDataGator::TDataGator;
  ~TXYZG_Extract() override;

  std::int32_t X_Column = -1, Y_Column = -1, Z_Column = -1, G_Column = -1;
  TGatorXY XY;
  TGatorReal Z1, G1;
  std::int32_t decimation_counter = 0;
  TWarnings_File error_file;
  std::unique_ptr<TSpatial_Filter> spatial_filter;
  std::unique_ptr<TParticle_Proximity> loaded_points;
  TParticles Particles;

  void Finalize() override;
  bool Process() override;
  void Process_Row() override;
};

// Run on the main window's datasheet and finish the set with
// TParticles::Finalize(Minimum_Points, Check_ProDim). A units error or a
// cancel leaves the XYZ set partial or empty (the finishing step judges it);
// the XYZG extraction gives false at once then. Up to `threads` threads
// read the cells' numbers ahead of the rows.
bool Extract_XYZ_Particles(std::int32_t X_Column, std::int32_t Y_Column, std::int32_t Z_Column, std::int32_t azi_column,
                           std::int32_t dip_column, bool Direction_Is_Strike, std::int32_t Minimum_Points,
                           bool Check_ProDim, TParticles& Particles, std::int32_t threads = 1);
bool Extract_XYZG_Particles(std::int32_t X_Column, std::int32_t Y_Column, std::int32_t Z_Column,
                            std::int32_t G_Column, const TXYZG_Rules& rules, std::int32_t Minimum_Points,
                            bool Check_ProDim, TParticles& Particles);
// The same with the settings one by one, as the block modeller passes its options.
bool Extract_XYZG_Particles(std::int32_t X_Column, std::int32_t Y_Column, std::int32_t Z_Column,
                            std::int32_t G_Column, bool remove_duplicates, bool filter_g, bool discard_lows,
                            double discard_lows_cutoff, bool discard_highs, double discard_highs_cutoff,
                            bool replace_lows, double replace_lows_cutoff, double replace_lows_replacement,
                            bool replace_highs, double replace_highs_cutoff, double replace_highs_replacement,
                            std::int32_t decimation_interval, bool show_report, std::int32_t Minimum_Points,
                            bool Check_ProDim, TParticles& Particles);

// The datasheet of the main window's Utilities page; raises EOvError saying
// that it is not available yet while the shell provides none.
TSuperGrid& Main_Window_Datasheet();
