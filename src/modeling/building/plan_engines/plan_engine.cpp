/*
 * Cuts a horizontal slice out of a block model and draws it as a plan map on an S2D page. Process
 * chooses by command number: colour, fracture and the three data-track models go through
 * Generic_Plan_From_Solid as grid maps, while lithology and stratigraphy are drawn as regions of
 * discrete classes. Both ways meet in Slice_To_Grid, which saves the slice as a grid file; the map
 * is then drawn from that file by its name, so the save has to come first. The steps share S2D,
 * which Process creates before it calls them.
 */
#include "modeling/building/plan_engines/plan_engine.h"

#include "core/file_utilities.h"
#include "core/project_file_names.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "maps/contour_confirmation.h"
#include "maps/ultra_map.h"
#include "modeling/block/slice_picker.h"
#include "modeling/block/solid.h"
#include "modeling/building/plan_engines/discrete_class_map.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"
#include "platform/db/db_query.h"
#include "plot2d/s2d_object.h"

TMake_Plan_Object::~TMake_Plan_Object() = default;

// The case numbers must stay in step with those in Process. A command outside the list gives an
// empty string, so a caller can tell it from a plan command.
std::string TMake_Plan_Object::Plan_Name(TOvCommandType command) {
  switch (static_cast<int>(command)) {
    case 82: return "Color";
    case 165: return "Fracture";
    case 351: return "I-Data";
    case 411: return "Lithology";
    case 483: return "P-Data";
    case 692: return "Stratigraphy";
    case 723: return "T-Data";
    default: return {};
  }
}

// Returns true only when a plan was drawn. An unknown command passes through the default case and
// ends like a failed plan.
bool TMake_Plan_Object::Process(TOvCommandType command) {
  S2D = std::make_unique<S2D_Object>(scMap, true, "PLAN_MAP");
  bool drawn = false;
  // A null model ends the plan before the grid name is looked up. The model is owned by the lambda
  // and freed as soon as the plan is drawn.
  const auto from_solid = [&](std::unique_ptr<TSolid> model, const std::string& layer, const char* section) {
    if (!model) return false;
    return Generic_Plan_From_Solid(*model, layer, GetVarFileName(section, "GRID_NAME", ""));
  };
  switch (static_cast<int>(command)) {
    case 82: drawn = from_solid(Get_Color_Solid(false), "Color Model", "COLOR_PLAN"); break;
    case 165: drawn = from_solid(Get_Frac_Solid(), "Fracture Model", "FRAC_PLAN"); break;
    case 351:
      drawn = from_solid(Get_Idata_Solid(IData_Particles),
                         dm->Track_Title(dttIData, GetVarInt("IDATA_SOLID", "TRACK", 0)) + " Model", "IDATA_PLAN");
      break;
    case 483:
      drawn = from_solid(Get_Pdata_Solid(),
                         dm->Track_Title(dttPData, GetVarInt("PDATA_SOLID", "TRACK", 0)) + " Model", "PDATA_PLAN");
      break;
    case 723:
      drawn = from_solid(Get_Idata_Solid(TData_Particles),
                         dm->Track_Title(dttTData, GetVarInt("TDATA_SOLID", "TRACK", 0)) + " Model", "TDATA_PLAN");
      break;
    case 411: drawn = Lithology_Plan(); break;
    case 692: drawn = Stratigraphy_Plan(); break;
    default: break;
  }
  // A failed or declined plan may have left layers on the page, so the page is dropped and S2D is
  // either a drawn map or null.
  if (!drawn) S2D.reset();
  return drawn;
}

// Returns false when no slice is picked or the grid cannot be saved; only the second case reports
// an error here.
bool TMake_Plan_Object::Slice_To_Grid(const TSolid& model, const std::string& grid_name) {
  // A script names the slice by MODEL_SLICE; a plan is horizontal whatever
  // axis that section was last left on.
  const std::int32_t axis = GetVarInt("MODEL_SLICE", "ORIENTATION", 1);
  SetVarInt("MODEL_SLICE", "ORIENTATION", 1);
  std::int32_t slice = 0;
  const bool picked = Pick_Model_Slice(&model, 1, slice);
  // Restored before the result of the pick is tested, so that a cancelled pick also leaves the
  // variable as it was found.
  SetVarInt("MODEL_SLICE", "ORIENTATION", axis);
  if (!picked) return false;
  TGrd grid;
  model.extract_slice(grid, 1, slice);
  if (!grid.Save(grid_name)) {
    Zardoz_Error("The slice grid (" + grid_name + ") could not be saved.");
    return false;
  }
  S2D->save_project_dimensions(Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max);
  return true;
}

// Draws a slice of a model with numeric values. The boreholes are part of the same TUltraMap pass
// here, whereas the class plans add them in Finish_Class_Map.
bool TMake_Plan_Object::Generic_Plan_From_Solid(TSolid& model, const std::string& layer_name,
                                                const std::string& grid_name) {
  Zardoz_Show_Line("Creating Plan from Solid...");
  const std::string layer = layer_name + " Horizontal Slice";
  // The range comes from the model before a slice is chosen, so the contour settings are confirmed
  // against the model and not against one level. A refusal returns before any grid is written.
  model.get_g_range(g_min, g_max);
  if (!Confirm_Contour_Settings(true, g_min, g_max)) return false;
  if (!Slice_To_Grid(model, grid_name)) return false;
  TUltraMap map(S2D.get());
  map.include_background_image = GetVarBool("BACKGROUND", "PLOT_BACKGROUND", false);
  map.include_grid_map = true;
  map.grid_name = grid_name;
  map.include_borehole_locations = GetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  return map.Process(layer);
}

// Adds what goes on top of the class regions. It has to run after the class map is drawn, for the
// boreholes to be saved later than the regions.
void TMake_Plan_Object::Finish_Class_Map(const std::string& border_layer, const std::string& legend) {
  if (GetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false)) {
    TUltraMap map(S2D.get());
    map.include_borehole_locations = true;
    map.Process("Borehole Locations");
  }
  S2D->save_perimeter_annotation(border_layer);
  S2D->save_legend_automatic(legend);
}

// Unlike the stratigraphy plan, a class map that fails here fails the whole plan, and Process then
// discards the page.
bool TMake_Plan_Object::Lithology_Plan() {
  Zardoz_Show_Line("Extracting grid from model...");
  std::unique_ptr<TSolid> model = Get_Lith_Solid(GetVarBool("LITHOMOD", "CREATE_NEW_MODEL", false));
  if (!model) return false;
  const std::string grid_name = GetVarFileName("LITH_PLAN", "GRID_NAME", "");
  if (!Slice_To_Grid(*model, grid_name)) return false;
  Zardoz_Show_Line("Generating lithology map ...");
  std::unique_ptr<TDbQuery> classes = dm->GetLithUnits(true, "Name");
  if (!Create_Discrete_Lith_Map(grid_name, *classes, *S2D)) return false;
  Finish_Class_Map("Lithology-Plan", "Lithology");
  return true;
}

// The model is handed over through a temporary file: strat_mod builds it under model_name and
// Load_Model reads it back. A failure in either step ends the plan before a slice is asked for.
bool TMake_Plan_Object::Stratigraphy_Plan() {
  const std::string model_name = Make_Temp_File_Name("STRATMOD");
  Zardoz_Show_Line("Creating Stratigraphy model...");
  if (!strat_mod(GetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false), true, model_name,
                 GetVarBool("STRATMOD", "ALL_STRATA_TYPES", false)))
    return false;
  TSolid model;
  std::string name = model_name;
  if (!model.Load_Model(name, false)) return false;
  Zardoz_Show_Line("Extracting grid from model...");
  const std::string grid_name = GetVarFileName("STRAT_PLAN", "GRID_NAME", "");
  if (!Slice_To_Grid(model, grid_name)) return false;
  Zardoz_Show_Line("Generating stratigraphy map ...");
  // Once the slice grid is saved the map stands; a class drawing that stops
  // leaves the regions drawn so far, without borehole layer, border or legend.
  if (Create_Discrete_Lith_Map(grid_name, *StratUnitData, *S2D)) Finish_Class_Map("Strat-Plan", "Stratigraphy");
  return true;
}
