/*
 * Turns one log track into a gridded map or a 3D surface. Create_Grid does the shared work: it
 * extracts the points, stores them in XYZ with the statistic as the third coordinate, and grids
 * them into the file named by Grid_Name. Both diagram methods call it first and stop when it
 * fails, so callers need not run it themselves. They then draw from the grid file, not from XYZ,
 * and leave the result in S2D or S3D.
 */
#include "model_building/lith_grids/stat_map.h"

#include "core/zardoz.h"
#include "database/dm.h"
#include "maps/ultra_map.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/gridding/grid_file_operations.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// The title prefix of each per-borehole statistic; every sample has none.
const char* statistic_prefix(std::int32_t conversion) {
  // The trailing space joins the prefix to the track's title: 4 with a track titled "Gamma" gives
  // "Average Gamma".
  switch (conversion) {
    case 1: return "Lowest ";
    case 2: return "Highest ";
    case 3: return "Sum ";
    case 4: return "Average ";
    default: return "";
  }
}

}  // namespace

TStatMap::TStatMap(const TStat_Map_Options& options, const TUltra_Map_Options& map_options)
    : Options(options), Map_Options(map_options) {}
// Defined here because the header only declares S2D_Object, and the unique_ptr needs the complete
// type to delete it.
TStatMap::~TStatMap() = default;

bool TStatMap::Create_Grid(TParticle_Type Data_Type) {
  Zardoz_Show_Line("Extracting data ...");
  if (Data_Type != IData_Particles && Data_Type != PData_Particles && Data_Type != TData_Particles) return false;
  const std::int32_t track = Options.track;
  std::int32_t conversion = Options.conversion;
  // An out-of-range choice from an old settings file maps every sample.
  if (conversion < 0 || conversion > 4) conversion = 0;
  // T-data can be the fallback only because the test above has already refused other kinds.
  const TDataTrackType kind = Data_Type == IData_Particles   ? dttIData
                              : Data_Type == PData_Particles ? dttPData
                                                             : dttTData;
  Track_Title = statistic_prefix(conversion) + dm->Track_Title(kind, track);
  // The cast relies on the enumeration keeping the order of the option's numbers, 0 to 4.
  const auto statistic = static_cast<T_Gvalue_Extraction_Type>(conversion);
  TG_Filter filter = Options.filter;
  TParticles points;
  // P-data has its own extractor; I- and T-data share one that is told the kind.
  const bool extracted =
      Data_Type == PData_Particles
          ? Extract_PData_Particles(false, "", track, statistic, filter, false, points)
          : Extract_IData_Particles(Data_Type, false, "", track, statistic, filter, false, points);
  if (!extracted) return false;
  XYZ.Initialize(XYZ_Particles);
  // The value G goes in as Z, so the gridding interpolates the statistic over the map as it would
  // an elevation.
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const TParticle p = points.Get_Particle(i);
    XYZ.Add_XYZ(-1, p.X3, p.Y3, p.G);
  }
  if (!XYZ.Finalize(0, false)) return false;
  Grid_Name = Options.grid_name;
  blok_type lattice = Grid_Dimensions;
  if (Grid_Particles_To_File(XYZ, Options.gridding, lattice, true, Grid_Name)) return true;
  Zardoz_Error("Unable to create the grid: " + Grid_Name);
  return false;
}

bool TStatMap::create_2d_diagram(TParticle_Type Data_Type) {
  if (!Create_Grid(Data_Type)) return false;
  Zardoz_Show_Line("Generating 2D diagram ...");
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  // The map draws into S2D through a plain pointer; S2D keeps the drawing after the map object is
  // gone.
  TUltraMap map(S2D.get(), Map_Options);
  map.include_background_image = Map_Options.plot_background;
  map.include_grid_map = true;
  map.grid_name = Grid_Name;
  map.include_borehole_locations = Map_Options.include_boreholes;
  map.Process(Track_Title);
  return true;
}

bool TStatMap::create_3d_diagram(TParticle_Type Data_Type) {
  if (!Create_Grid(Data_Type)) return false;
  Zardoz_Show_Line("Generating 3D diagram ...");
  const s3d_colour_args& colours = Options.colours;
  // The colours span the nodes as gridded, which reach beyond the borehole
  // values wherever the gridding method extrapolates.
  double z_min = 1E27, z_max = -1E27;
  std::string scanned;
  Scan_Grid_Z_Range(Grid_Name, z_min, z_max, scanned);
  // An empty name is the sign of a failed scan. It is tested before S3D is replaced, so a failure
  // leaves an earlier scene in place.
  if (scanned.empty()) {
    Zardoz_Error("Unable to read the grid: " + Grid_Name);
    return false;
  }
  S3D = std::make_unique<s3d_object>("", true);
  const std::int32_t solid_fill = 0;
  const TColor fill_colour = 255;
  S3D->surface(S3D->DataNode, Track_Title, Grid_Name, Options.flat_surface, Options.flat_surface_elevation, colours,
               solid_fill, fill_colour, z_min, z_max, Options.surface_parts, false);
  return true;
}
