#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "coords/units.h"

class TGrd;
class TSuperGrid;
class TVolSpatialFilter;

// What a run of the stratigraphic volumetrics from grid surfaces writes.
struct TStrata_Volumetrics_Options {
  double top_elevation = 0, base_elevation = 0, bench_height = 0;
  bool show_volume = false, show_mass = false;
  std::int32_t elevation_decimals = 2, volume_decimals = 2, mass_decimals = 2;
  // Threads the benches are shared out among; the volumes are the same on
  // any number.
  std::int32_t threads = 1;
  TOV_Units Density_Units = Units_Undefined;
  // The project's coordinate kind (feet kinds measure in cubic feet) and
  // its output Z unit for the elevation columns.
  TOV_Units Coordinate_Kind = Units_Undefined;
  TOV_Units Z_Units = Units_Undefined;
};

// A stratigraphic unit with its rock density and its top and base grids.
struct TStrata_Volume_Unit {
  std::string name;
  double density = 0;
  std::string top_grid, base_grid;
};

// Bench by bench, the volume and mass of every unit between its top and
// base grids, written into a report datasheet: the bench elevations, one
// column per unit in the given order and the row totals.
class strata_volumetrics_object {
 public:
  strata_volumetrics_object(TStrata_Volumetrics_Options options, std::vector<TStrata_Volume_Unit> units);

  // True when every unit with both grids was measured. A unit without both
  // grid files is skipped and its column stays empty; a grid that does not
  // load, or a base grid on another lattice than its top grid, ends the run
  // with the rows written so far.
  bool Compute(TSuperGrid& report, TVolSpatialFilter* filter);

 private:
  TStrata_Volumetrics_Options m_options;
  std::vector<TStrata_Volume_Unit> m_units;
};

// The volume between a unit's top and base grids (one lattice) inside each
// bench (top, bottom; the benches run down from the top, each below the one
// before), the filter's windows and surfaces applied as for the report, in
// one pass over the nodes on up to `threads` threads; each bench sums its
// nodes column after column, row after row, on any number of threads.
// False when cancelled.
bool Strata_Bench_Volumes(const TGrd& top, const TGrd& base, const std::vector<std::pair<double, double>>& benches,
                          TVolSpatialFilter* filter, std::int32_t threads, std::vector<double>& volumes);
