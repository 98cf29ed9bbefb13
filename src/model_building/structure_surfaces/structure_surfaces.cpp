#include "model_building/structure_surfaces/structure_surfaces.h"

#include <filesystem>
#include <system_error>

#include "core/file_utilities.h"
#include "core/option_read_record.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/outfo.h"
#include "database/track_kinds.h"
#include "maps/ultra_map.h"
#include "modeling/extraction/formations.h"
#include "modeling/extraction/layer_surfaces.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/points/particles.h"
#include "plot2d/s2d_object.h"

namespace {

namespace fs = std::filesystem;

// A surface needs three contacts that are not in one place.
constexpr std::int32_t minimum_contacts = 3;

// The folder of the raised copies of an exploded model, removed with
// whatever is left in it however the run ends.
struct TOffset_Folder {
  fs::path path;
  ~TOffset_Folder() {
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
  }
};

// The stratigraphy type of that name (ignoring case); false after saying so
// when there is none.
bool find_unit(const std::string& name, Formation_Type& unit) {
  const TFormations formations;
  const std::int32_t index = formations.IndexOf(name);
  if (index < 0) {
    Zardoz_Error(Type_Not_Found_Text("stratigraphic unit", "stratigraphy types", name, {mntStrat}));
    return false;
  }
  unit = formations.GetFormation(index);
  return true;
}

}  // namespace

TStructure_Object::TStructure_Object(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
                                     const TDiagram_Options& options)
    : e2_object(gridding, block_modeling, options) {}

TStructure_Object::~TStructure_Object() = default;

bool TStructure_Object::grids_to_strat_b() {
  if (!SuperGrid) {
    Zardoz_Error("The stratigraphic model reads its grid pairs from the Utilities datasheet; no datasheet is open.");
    return false;
  }
  TGU_Grids_To_List list(grids_to_strat_command, false, *SuperGrid, Strat_Model.columns);
  if (!list.Process()) return false;
  if (list.Grid_List.empty()) {
    Zardoz_Error("The datasheet lists no unit with both of its grids in the project folder (GRIDS_TO_STRAT).");
    return false;
  }
  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node group = S3D->group("Stratigraphic Model");
  if (!add_strat_units(group, list.Grid_List)) {
    S3D.reset();
    return false;
  }
  add_3d_logs(*S3D, S3D->DataNode, false);
  S3D->add_legend_auto(lttStrat, Pattern_Legends);
  return true;
}

bool TStructure_Object::add_strat_units(pugi::xml_node group, const std::vector<TGrid_Item>& list) {
  const bool explode = Strat_Model.explode;
  // The raised copies keep the names of their sources (the scene shows
  // them) in a temporary folder of their own: written into the project
  // folder they would replace a user's grid of that name. The base copies
  // have a folder apart, since a unit's two grids may be one file.
  TOffset_Folder folder;
  if (explode) {
    folder.path = Make_Temp_File_Name_Ext("strat_model", ".dir");
    std::error_code error;
    fs::create_directories(folder.path / "top", error);
    fs::create_directories(folder.path / "base", error);
    if (error) {
      Zardoz_Error("The folder for the raised grids (" + folder.path.string() + ") could not be made: " +
                   error.message());
      return false;
    }
  }
  double offset = 0;
  for (std::size_t n = 0; n < list.size(); ++n) {
    const TGrid_Item& item = list[n];
    Zardoz_Progress(static_cast<double>(n), static_cast<double>(list.size()));
    if (Zardoz_Cancelled) return false;
    // The list was made from files present then; one may have gone since.
    std::error_code error;
    if (!fs::exists(item.SuperFace, error)) {
      Zardoz_Error("The \"" + item.SuperFace + "\" superface grid model does not exist in this project folder.");
      return false;
    }
    if (!fs::exists(item.SubFace, error)) {
      Zardoz_Error("The \"" + item.SubFace + "\" subface grid model does not exist in this project folder.");
      return false;
    }
    std::string top = item.SuperFace, base = item.SubFace;
    if (explode) {
      offset += Strat_Model.uniform_spacing ? Strat_Model.separation_distance : item.Offset;
      const std::string raised_top = (folder.path / "top" / (fs::path(top).stem().string() + "_offset.OvGrd")).string();
      const std::string raised_base =
          (folder.path / "base" / (fs::path(base).stem().string() + "_offset.OvGrd")).string();
      if (!Grid_Constant_Math(1, top, raised_top, offset) || !Grid_Constant_Math(1, base, raised_base, offset))
        return false;
      top = raised_top;
      base = raised_base;
    }
    S3D->stratunit(group, item.Title, top, base, true, item.Color, 0, true, 1.0, item.Cutoff, 0.0, explode,
                   explode);
  }
  Zardoz_Progress(1, 1);
  return true;
}

bool TStructure_Object::structural_contacts_3d() {
  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node group = S3D->group("Stratigraphic Contacts");
  const TFormations formations;
  blok_type lattice = Grid_Dimensions;
  bool sized = false;
  std::vector<std::string> written;
  // A stopped run leaves none of its grids: the set would be part old,
  // part new.
  const auto stopped = [&] {
    for (const std::string& file : written) {
      std::error_code error;
      fs::remove(file, error);
    }
    S3D.reset();
    return false;
  };
  std::int32_t drawn = 0;
  for (std::int32_t u = 0; u < formations.Count(); ++u) {
    Zardoz_Progress(u, formations.Count());
    if (Zardoz_Cancelled) return stopped();
    const Formation_Type unit = formations.GetFormation(u);
    Zardoz_Show_Line("Extracting the top contacts of " + unit.Name + " ...");
    TParticles points;
    const bool extracted =
        Extract_Stratigraphy_Particles(unit.Name, 1, 0, true, Options.strata.contacts, points);
    if (Zardoz_Cancelled) return stopped();
    // Declustered here rather than by the gridding, so that a unit left with
    // too few points is passed over with its count instead of stopping the
    // run with the gridding's error.
    if (extracted && Gridding.DECLUSTER &&
        !points.Decluster_XYZ(static_cast<TDeclustering_Method>(Gridding.DECLUSTER_METHOD),
                              Gridding.DECLUSTER_RESOLUTION, Gridding.DECLUSTER_REPORT))
      return stopped();
    if (!extracted || points.Population < minimum_contacts) {
      Report_Run_Warning("Unable to generate surface for " + unit.Name + ".  Only " +
                         std::to_string(extracted ? points.Population : 0) + " point(s) after declustering.");
      continue;
    }
    TGridding_Options gridding = Gridding;
    gridding.Z_EQUALS_COLOR = false;
    gridding.DECLUSTER = false;
    const std::string file = Project_Grid_File_Name(unit.Name, "");
    TGrd grid;
    // The first surface sizes the lattice; the others share it.
    if (!Grid_Particles(std::move(points), gridding, lattice, !sized, grid, file)) {
      if (Zardoz_Cancelled) return stopped();
      continue;
    }
    sized = true;
    if (!grid.Save(file)) continue;
    written.push_back(file);
    const TGrid_Statistics range = Compute_Grid_Statistics(grid);
    s3d_colour_args colours = Colours;
    colours.code = 4;  // the unit's own colour
    S3D->surface(group, unit.Name, file, false, 0, colours, 1, unit.Pattern.Background, range.Minimum,
                 range.Maximum, {}, false);
    ++drawn;
  }
  Zardoz_Progress(1, 1);
  if (drawn == 0) {
    Zardoz_Error("No stratigraphic unit has enough top contacts for a surface.");
    S3D.reset();
    return false;
  }
  return true;
}

bool TStructure_Object::structure_surface(const std::string& formation, bool superface,
                                          const std::string& grid_file_name) {
  Formation_Type unit;
  if (!find_unit(formation, unit)) return false;
  Zardoz_Show_Line("Extracting the " + std::string(superface ? "top" : "base") + " contacts of " + unit.Name +
                   " ...");
  TParticles points;
  // Point extraction matches the name letter for letter: the table's own
  // spelling is handed on.
  if (!Extract_Stratigraphy_Particles(unit.Name, superface ? 1 : 2, minimum_contacts, true, Options.strata.contacts,
                                      points))
    return false;
  TGridding_Options gridding = Gridding;
  gridding.Z_EQUALS_COLOR = false;
  blok_type lattice = Grid_Dimensions;
  return Grid_Particles_To_File(std::move(points), gridding, lattice, true, grid_file_name);
}

std::unique_ptr<S2D_Object> TStructure_Object::structure_surface_2d(const std::string& formation, bool superface,
                                                                    const std::string& grid_file_name) {
  if (!structure_surface(formation, superface, grid_file_name)) return nullptr;
  auto document = std::make_unique<S2D_Object>(scMap, true, "");
  document->save_project_dimensions(Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min,
                                    Outfo->Z_Max);
  TUltraMap map(document.get(), Options.map);
  map.include_background_image = Options.map.plot_background;
  map.include_grid_map = true;
  map.grid_name = grid_file_name;
  map.include_borehole_locations = Options.map.include_boreholes;
  map.Process("Structure");
  return document;
}

std::unique_ptr<s3d_object> TStructure_Object::structure_surface_3d(const std::string& formation, bool superface,
                                                                    const std::string& grid_file_name) {
  if (!structure_surface(formation, superface, grid_file_name)) return nullptr;
  Formation_Type unit;
  if (!find_unit(formation, unit)) return nullptr;
  double z_min = 0, z_max = 0;
  std::string name;
  Scan_Grid_Z_Range(grid_file_name, z_min, z_max, name);
  if (name.empty()) return nullptr;  // the loader has said why
  auto scene = std::make_unique<s3d_object>("", true);
  s3d_surface_parts parts;
  parts.skirt = Structure_Scene.skirt;
  scene->surface(scene->DataNode, unit.Name + " Structure", grid_file_name, Structure_Scene.flat,
                 Structure_Scene.flat_elevation, Colours, 0, unit.Pattern.Background, z_min, z_max, parts, false);
  return scene;
}
