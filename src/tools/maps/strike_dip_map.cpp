#include "tools/maps/strike_dip_map.h"

#include <cmath>

#include "modeling/extraction/datasheet_shapes.h"
#include "plot2d/s2d_object.h"

TGU_StrikeDipMap::TGU_StrikeDipMap(TSuperGrid& datasheet, const TStrikeDipMapOptions& options)
    : m_sheet(datasheet), m_options(options) {}

TGU_StrikeDipMap::~TGU_StrikeDipMap() = default;

bool TGU_StrikeDipMap::Process() {
  TExtract_Dips_From_DataSheet_To_Particles dips(sd_map_command, m_sheet, false);
  if (!dips.Process() || !dips.Particles.Finalize(1, false)) return false;
  const Rectangle_Type project = Diagram_Project_XY();
  const double percent = std::hypot(project.X_Max - project.X_Min, project.Y_Max - project.Y_Min) / 100;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  for (std::int32_t n = 0; n < dips.Particles.Population; ++n) {
    const TParticle p = dips.Particles.Get_Particle(n);
    double strike = p.Azi1 - 90;
    if (strike < 0) strike += 360;
    // The extractor keeps dips downward (negative).
    S2D->save_strike_and_dip_symbol(0, LType{psSolid, m_options.Line_Thickness, static_cast<TColor>(p.Color)}, p.X3,
                                    p.Y3, strike, -p.Dip1, m_options.Symbol_Size * percent, true,
                                    m_options.Font_Size * percent);
  }
  return true;
}
