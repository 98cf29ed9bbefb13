/*
 * Turns strike-and-dip rows into a saved grid and a 2D map of it, stopping at the first step that
 * fails. The extracted dips serve twice, for the gridding and for the optional symbols.
 */
#include "tools/models/strike_dip_grid.h"

#include "modeling/extraction/datasheet_shapes.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/interpolation_methods.h"
#include "plot2d/s2d_object.h"

TGU_StrikeDip_to_Grid::TGU_StrikeDip_to_Grid(TSuperGrid& datasheet, const TStrikeDipGridOptions& options)
    : m_sheet(datasheet), m_options(options) {}

TGU_StrikeDip_to_Grid::~TGU_StrikeDip_to_Grid() = default;

bool TGU_StrikeDip_to_Grid::Process() {
  const TStrikeDipGridOptions& o = m_options;
  TExtract_Dips_From_DataSheet_To_Particles dips(sd_to_grid_command, m_sheet, false, o.Dips);
  // Must be set before the extraction runs, since the planes need elevations.
  dips.Include_Z = true;
  if (!dips.Process() || !dips.Particles.Finalize(1, false)) return false;
  const std::unique_ptr<TGrd> grid =
      Grid_From_Strike_And_Dip(dips.Particles, o.Use_All, o.Max_Points, o.Distance_Cutoff, o.Use_Distance);
  if (!grid || !grid->Save(o.Grid_Name)) return false;

  auto plot = std::make_unique<S2D_Object>(scMap, true, "");
  // A copy, so that forcing 2D output leaves the caller's options alone.
  TGrid_Map_Options map = o.Map;
  map.make_2d_diagram = true;
  map.make_3d_diagram = false;
  TGridMap maker(&m_sheet, plot.get(), nullptr, map);
  maker.grid_name = o.Grid_Name;
  maker.layer_name = "Structure Grid";
  if (!maker.Make_Grid_Diagram()) return false;
  if (o.Include_Symbols)
    Save_Strike_Dip_Symbols(*plot, plot->Layer_Number("S + D Symbols"), dips.Particles, o.Symbols);
  // Handed over last: a failed run leaves S2D as it was.
  S2D = std::move(plot);
  return true;
}
