/*
 * Turns one downhole data track into map points, grids them and draws the grid as a plan-view map.
 * The map routine calls Create_Grid first and stops if that fails, because it depends on the
 * Grid_Name and Track_Title left behind in the object. Track and statistic come from the section
 * of the data kind, while the grid's file name comes from the STATMAP section shared by the three
 * kinds.
 */
#include "modeling/building/lith_grids/stat_map.h"

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "maps/ultra_map.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "plot2d/s2d_object.h"

namespace {

// Doubles as the check of the data kind: a null result makes Create_Grid return before it reads a
// setting or extracts a point.
const char* statmap_section(TParticle_Type kind) {
  switch (kind) {
    case IData_Particles: return "IDATA_STATMAP";
    case PData_Particles: return "PDATA_STATMAP";
    case TData_Particles: return "TDATA_STATMAP";
    default: return nullptr;
  }
}

// The title prefix of each per-borehole statistic; every sample has none.
const char* statistic_prefix(std::int32_t conversion) {
  switch (conversion) {
    case 1: return "Lowest ";
    case 2: return "Highest ";
    case 3: return "Sum ";
    case 4: return "Average ";
    default: return "";
  }
}

}  // namespace

TStatMap::TStatMap() = default;
TStatMap::~TStatMap() = default;

bool TStatMap::Create_Grid(TParticle_Type Data_Type) {
  Zardoz_Show_Line("Extracting data ...");
  const char* section = statmap_section(Data_Type);
  if (!section) return false;
  const std::int32_t track = GetVarInt(section, "TRACK", 0);
  std::int32_t conversion = GetVarInt(section, "CONVERSION_TYPE", 0);
  // An out-of-range choice from an old settings file maps every sample.
  if (conversion < 0 || conversion > 4) conversion = 0;
  // Only three kinds get past the section check, so whatever is neither I-data nor P-data is
  // T-data here and in the filter choice below.
  const TDataTrackType kind = Data_Type == IData_Particles   ? dttIData
                              : Data_Type == PData_Particles ? dttPData
                                                             : dttTData;
  // With conversion 4 and a track titled "Gamma" the map is headed "Average Gamma"; with 0 the
  // track title stands alone.
  Track_Title = statistic_prefix(conversion) + dm->Track_Title(kind, track);
  // The cast relies on the enumeration using the same numbers 0 to 4 as statistic_prefix; if
  // either is reordered, titles and values no longer agree.
  const auto statistic = static_cast<T_Gvalue_Extraction_Type>(conversion);
  TG_Filter filter;
  Read_G_Filter_Settings(Data_Type == IData_Particles ? "IDATA" : Data_Type == PData_Particles ? "PDATA" : "TDATA",
                         filter);
  TParticles points;
  const bool extracted =
      Data_Type == PData_Particles
          ? Extract_PData_Particles(false, "", track, statistic, filter, false, points)
          : Extract_IData_Particles(Data_Type, false, "", track, statistic, filter, false, points);
  if (!extracted) return false;
  XYZ.Initialize(XYZ_Particles);
  // The statistic G goes in as the third coordinate, so the gridding treats it as the height of
  // the surface.
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const TParticle p = points.Get_Particle(i);
    XYZ.Add_XYZ(-1, p.X3, p.Y3, p.G);
  }
  if (!XYZ.Finalize(0, false)) return false;
  Grid_Name = GetVarFileName("STATMAP", "GRID_NAME", "");
  blok_type lattice = Grid_Dimensions;
  if (Grid_Particles_To_File(XYZ, Read_Gridding_Options(), lattice, true, Grid_Name)) return true;
  Zardoz_Error("Unable to create the grid: " + Grid_Name);
  return false;
}

bool TStatMap::create_2d_diagram(TParticle_Type Data_Type) {
  if (!Create_Grid(Data_Type)) return false;
  Zardoz_Show_Line("Generating 2D diagram ...");
  // Made only once the grid exists. The map below draws into it through a plain pointer, while S2D
  // keeps the ownership.
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  TUltraMap map(S2D.get());
  map.include_background_image = GetVarBool("BACKGROUND", "PLOT_BACKGROUND", false);
  map.include_grid_map = true;
  map.grid_name = Grid_Name;
  map.include_borehole_locations = GetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  map.Process(Track_Title);
  return true;
}
