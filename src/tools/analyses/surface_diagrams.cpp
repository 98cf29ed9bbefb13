/*
 * Draws a map of what a block model holds along a ground surface. Process picks the model by
 * command and passes it to one of three routines, which differ in how they match a surface
 * elevation to a model level. Each routine fills a 2D grid from the model, saves it under
 * Surface.grid_name, and has the map drawn from that saved grid. Borehole locations go on top
 * afterwards. All of them draw into S2D, which Process creates first and discards on failure.
 */
#include "tools/analyses/surface_diagrams.h"

#include <cmath>
#include <limits>

#include "core/file_utilities.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "maps/contour_confirmation.h"
#include "maps/ultra_map.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"

TMake_Surface_Diagram_Object::~TMake_Surface_Diagram_Object() = default;

// The same seven command numbers appear here, in Surface_Section and in Process, so a new surface
// command has to be added to all three. Any other command gives an empty string.
std::string TMake_Surface_Diagram_Object::Surface_Title(TOvCommandType command) {
  switch (static_cast<int>(command)) {
    case 81: return "Color";
    case 169: return "Fracture";
    case 357: return "I-Data";
    case 489: return "P-Data";
    case 728: return "T-Data";
    case 415: return "Lithology";
    case 696: return "Stratigraphy";
    default: return {};
  }
}

std::string TMake_Surface_Diagram_Object::Surface_Section(TOvCommandType command) {
  switch (static_cast<int>(command)) {
    case 81: return "COLOR_SURFACE";
    case 169: return "FRAC_SURFACE";
    case 357: return "IDATA_SURFACE";
    case 489: return "PDATA_SURFACE";
    case 728: return "TDATA_SURFACE";
    case 415: return "LITH_SURFACE";
    case 696: return "STRAT_SURFACE";
    default: return {};
  }
}

bool TMake_Surface_Diagram_Object::Process(TOvCommandType command) {
  // The drawing routines use S2D without checking it, so it must exist before any of them runs.
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  bool drawn = false;
  // Takes over the model and keeps it alive until the surface is drawn; a null model counts as not
  // drawn.
  const auto value_model = [&](std::unique_ptr<TSolid> model, const std::string& title) {
    if (!model) return false;
    return Simple_Surface(*model, title, Surface.grid_name, Surface.surface_grid);
  };
  switch (static_cast<int>(command)) {
    case 81: drawn = value_model(Get_Color_Solid(false), "Color"); break;
    case 169: drawn = value_model(Get_Frac_Solid(), "Fractures"); break;
    // I-Data and T-Data share one model builder; the particle kind and the track title tell them
    // apart.
    case 357:
      drawn = value_model(Get_Idata_Solid(IData_Particles), dm->Track_Title(dttIData, Options.models.idata_track));
      break;
    case 489: drawn = value_model(Get_Pdata_Solid(), dm->Track_Title(dttPData, Options.models.pdata_track)); break;
    case 728:
      drawn = value_model(Get_Idata_Solid(TData_Particles), dm->Track_Title(dttTData, Options.models.tdata_track));
      break;
    case 415: drawn = Lithology_Surface(); break;
    case 696: drawn = Stratigraphy_Surface(); break;
    default: break;
  }
  // Callers never get a half-drawn diagram. The grid file may already have been saved by then and
  // is not removed.
  if (!drawn) S2D.reset();
  return drawn;
}

// Needs S2D to hold the surface map already. The grid map is switched off here so that the
// boreholes are added without drawing the surface a second time.
void TMake_Surface_Diagram_Object::Borehole_Locations() {
  if (!include_borehole_map) return;
  TUltraMap map(S2D.get(), Options.map);
  map.Options.include_perimeter_annotation = false;
  map.include_background_image = false;
  map.include_grid_map = false;
  map.include_borehole_locations = true;
  map.Process("Borehole Locations");
}

bool TMake_Surface_Diagram_Object::Simple_Surface(TSolid& model, const std::string& title,
                                                  const std::string& grid_name,
                                                  const std::string& surface_grid_name) {
  const std::string layer = "Surface." + title;
  TGrd surface;
  std::string surface_name = surface_grid_name;
  if (surface_name.empty() || !surface.Load(surface_name, "")) return false;
  TGrd output;
  // The output takes its layout from the model and starts as null, so every node skipped in the
  // loop below stays null.
  Copy_Solid_Header_To_Grid(model, output);
  output.Initialize(No_Data_Value);
  Zardoz_Clear();
  // Shifts the lookup by half a level down, not at all, or half a level up. With z_min 100,
  // spacing 2 and ground 106.4, the level is 3 (from 2.7), 3 (from 3.2) or 4 (from 3.7).
  const double offset = Surface.height_adjust == 0   ? -model.z_spacing / 2
                        : Surface.height_adjust == 1 ? 0
                                                     : model.z_spacing / 2;
  const double total = static_cast<double>(surface.X_Nodes) * surface.Y_Nodes;
  double done = 0;
  for (std::int32_t i = 0; i < surface.X_Nodes; ++i)
    for (std::int32_t j = 0; j < surface.Y_Nodes; ++j) {
      Zardoz_Progress(done++, total);
      if (Zardoz_Cancelled) return false;
      const double ground = surface.Node(i, j);
      // A null surface node has no elevation to look at.
      if (Is_No_Data(ground) || model.z_spacing == 0) continue;
      const double k = std::nearbyint((ground + offset - model.z_min) / model.z_spacing);
      // Ground that falls outside the model's levels is left null rather than given the top or
      // bottom level. The test is made on the double, before the cast to an index.
      if (k < 0 || k >= model.Z_Nodes) continue;
      output.Save_Node(i, j, model.node(i, j, static_cast<std::int32_t>(k)));
    }
  // The grid has to be saved before the map is made, because the map gets it by name.
  if (!output.Save(grid_name)) {
    Zardoz_Error("The surface grid (" + grid_name + ") could not be saved.");
    return false;
  }
  double g_low = 0, g_high = 0;
  // The contour range comes from the whole model, not just from the nodes that the surface meets.
  // A false answer ends the diagram here.
  model.get_g_range(g_low, g_high);
  if (!Confirm_Contour_Settings(true, g_low, g_high, Options.contours)) return false;
  S2D->save_project_dimensions(Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max);
  TUltraMap map(S2D.get(), Options.map);
  map.Options.include_perimeter_annotation = false;
  map.include_background_image = false;
  map.include_grid_map = true;
  map.grid_name = grid_name;
  map.include_borehole_locations = false;
  if (!map.Process(layer)) return false;
  Borehole_Locations();
  return true;
}

bool TMake_Surface_Diagram_Object::Lithology_Surface() {
  std::unique_ptr<TSolid> model = Get_Lith_Solid(Surface.new_lith_model);
  if (!model) return false;
  TGrd surface;
  std::string surface_name = Surface.surface_grid;
  if (surface_name.empty() || !surface.Load(surface_name, "")) return false;
  // The loop below reads the surface with the model's own i and j, which is valid only if both
  // have the same horizontal layout.
  if (!Grid_And_Solid_Same_XY(surface, Surface.surface_grid, *model, "lithology model")) return false;
  TGrd output;
  Copy_Solid_Header_To_Grid(*model, output);
  // Unlike the other two surfaces, nodes without a ground elevation hold 0 here, not the null
  // value.
  output.Initialize(0);
  Zardoz_Show_Line("Locating nodes that are closest to surface ...");
  for (std::int32_t i = 0; i < model->X_Nodes; ++i) {
    Zardoz_Progress(i, model->X_Nodes);
    if (Zardoz_Cancelled) return false;
    for (std::int32_t j = 0; j < model->Y_Nodes; ++j) {
      const double ground = surface.Node(i, j);
      if (Is_No_Data(ground)) continue;
      // The nearest level wins however far away it is, so ground above the model takes the top
      // level. The strict comparison keeps the first level on a tie: ground 11 between level 4 at
      // 10 and level 5 at 12 takes level 4.
      std::int32_t best = -1;
      double best_distance = std::numeric_limits<double>::infinity();
      for (std::int32_t k = 0; k < model->Z_Nodes; ++k) {
        const double distance = std::fabs(model->Z_Global(k) - ground);
        if (distance < best_distance) {
          best_distance = distance;
          best = k;
        }
      }
      // best is still -1 if no level was accepted, and must not be used as an index then.
      if (best >= 0) output.Save_Node(i, j, model->node(i, j, best));
    }
  }
  if (!output.Save(Surface.grid_name)) {
    Zardoz_Error("The surface grid (" + Surface.grid_name + ") could not be saved.");
    return false;
  }
  S2D->save_project_dimensions(Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max);
  Zardoz_Show_Line("Generating lithology map ...");
  std::unique_ptr<TDbQuery> classes = dm->GetLithUnits(true, "Name");
  if (!Create_Discrete_Lith_Map(Surface.grid_name, *classes, *S2D, Surface.discrete_map)) return false;
  Borehole_Locations();
  // The perimeter is drawn once here, after both maps; Borehole_Locations switches it off for its
  // own map.
  if (Options.map.include_perimeter_annotation) S2D->save_perimeter_annotation("Lithology-Surface", Options.map.border);
  S2D->save_legend_automatic("Lithology", Options.legends_2d);
  return true;
}

// Builds the stratigraphy model under a temporary name and loads it back before clipping it to the
// surface. The ground surface is loaded only after that, so a missing surface grid is noticed once
// the model has been built.
bool TMake_Surface_Diagram_Object::Stratigraphy_Surface() {
  const std::string model_name = Make_Temp_File_Name("STRATMOD");
  Zardoz_Show_Line("Creating Stratigraphy model...");
  if (!strat_mod(Surface.interpolate_surfaces, true, model_name, Surface.all_strata_types)) return false;
  TSolid model;
  std::string name = model_name;
  if (!model.Load_Model(name, false)) return false;
  TGrd surface;
  std::string surface_name = Surface.surface_grid;
  if (surface_name.empty() || !surface.Load(surface_name, "")) return false;
  TGrd output;
  Copy_Solid_Header_To_Grid(model, output);
  output.Initialize(No_Data_Value);
  Zardoz_Show_Line("Clipping model ...");
  const double dz = model.z_spacing;
  // Levels from the bottom up: a higher level that also meets the surface
  // overwrites a lower one. The band reaches a whole level above the
  // level's elevation, so the top level takes surfaces above the model too.
  for (std::int32_t k = 0; k < model.Z_Nodes; ++k) {
    Zardoz_Progress(k, model.Z_Nodes);
    if (Zardoz_Cancelled) return false;
    const double c = model.Z_Global(k);
    for (std::int32_t i = 0; i < model.X_Nodes; ++i)
      for (std::int32_t j = 0; j < model.Y_Nodes; ++j) {
        const float voxel = model.node(i, j, k);
        // A null voxel writes nothing, so it does not erase a value already set by a lower level.
        if (Is_No_Data(voxel)) continue;
        // The surface is looked up through map coordinates instead of shared indices, so its nodes
        // need not match the model's.
        const double ground = surface.Node(surface.X_Local(model.X_Global(i)), surface.Y_Local(model.Y_Global(j)));
        if (Is_No_Data(ground)) continue;
        // With spacing 2, the level at 10 covers ground from 9 to 12 and the level at 12 covers 11
        // to 14. Ground at 11.5 meets both and ends with the value of the level at 12, unless that
        // voxel is null.
        if (ground >= c - dz / 2 && ground <= c + dz) output.Save_Node(i, j, voxel);
      }
  }
  if (!output.Save(Surface.grid_name)) {
    Zardoz_Error("The surface grid (" + Surface.grid_name + ") could not be saved.");
    return false;
  }
  S2D->save_project_dimensions(Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max);
  Zardoz_Show_Line("Generating stratigraphy map ...");
  // The classes come from StratUnitData, where the lithology map queries its own from the
  // database.
  if (!Create_Discrete_Lith_Map(Surface.grid_name, *StratUnitData, *S2D, Surface.discrete_map)) return false;
  Borehole_Locations();
  if (Options.map.include_perimeter_annotation) S2D->save_perimeter_annotation("Strat-Surface", Options.map.border);
  S2D->save_legend_automatic("Stratigraphy", Options.legends_2d);
  return true;
}
