/*
 * Turns the datasheet's dip measurements into strike-and-dip symbols on a new map, with the
 * drawing loop kept as a free function that takes a plot and layer, so it can also add symbols to
 * another map.
 */
#include "tools/maps/strike_dip_map.h"

#include <cmath>

#include "modeling/extraction/datasheet_shapes.h"
#include "plot2d/s2d_object.h"

void Save_Strike_Dip_Symbols(S2D_Object& plot, std::int64_t layer, const TParticles& dips,
                             const TStrikeDipMapOptions& options) {
  const Rectangle_Type project = Diagram_Project_XY();
  // One percent of the diagonal: a project of 3000 by 4000 gives 50, so a symbol size of 2 becomes
  // 100 map units.
  const double percent = std::hypot(project.X_Max - project.X_Min, project.Y_Max - project.Y_Min) / 100;
  for (std::int32_t n = 0; n < dips.Population; ++n) {
    const TParticle p = dips.Get_Particle(n);
    // Strike lies 90 degrees counterclockwise of the dip direction, wrapped to stay non-negative:
    // 200 gives 110, while 30 gives -60 and so 300.
    double strike = p.Azi1 - 90;
    if (strike < 0) strike += 360;
    // The extractor keeps dips downward (negative).
    plot.save_strike_and_dip_symbol(layer, LType{psSolid, options.Line_Thickness, static_cast<TColor>(p.Color)},
                                    p.X3, p.Y3, strike, -p.Dip1, options.Symbol_Size * percent, true,
                                    options.Font_Size * percent);
  }
}

TGU_StrikeDipMap::TGU_StrikeDipMap(TSuperGrid& datasheet, const TStrikeDipMapOptions& options)
    : m_sheet(datasheet), m_options(options) {}

TGU_StrikeDipMap::~TGU_StrikeDipMap() = default;

bool TGU_StrikeDipMap::Process() {
  TExtract_Dips_From_DataSheet_To_Particles dips(sd_map_command, m_sheet, false, m_options.Dips);
  // The plot is created only after this test, so a failed read leaves S2D unchanged.
  if (!dips.Process() || !dips.Particles.Finalize(1, false)) return false;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  Save_Strike_Dip_Symbols(*S2D, 0, dips.Particles, m_options);
  return true;
}
