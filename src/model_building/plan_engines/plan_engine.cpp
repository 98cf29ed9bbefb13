/*
 * Builds plan maps in a fresh 2D document, which Process creates, fills through one plan method
 * chosen by command number, and frees again if that method fails. Block models are sliced to a
 * grid file that the map composer draws; lithology and stratigraphy slices go to the discrete
 * class map instead; thickness maps subtract one gridded surface from another and pass the result
 * to Compose_Grid_Plan. The steps hand grids on by file name, so each file must be saved before
 * the next step reads it. The drawing methods use S2D without testing it, so it must exist before
 * they run.
 */
#include "model_building/plan_engines/plan_engine.h"

#include "core/db/db_query.h"
#include "core/file_utilities.h"
#include "core/option_read_record.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "maps/contour_confirmation.h"
#include "maps/ultra_map.h"
#include "model_building/plan_engines/discrete_class_map.h"
#include "model_building/section_engines/aquifers.h"
#include "modeling/block/slice_picker.h"
#include "modeling/block/solid.h"
#include "modeling/extraction/layer_surfaces.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/points/particles.h"
#include "plot2d/s2d_object.h"

// Defined here, where S2D_Object is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TMake_Plan_Object::~TMake_Plan_Object() = default;

// Uses the same command numbers as Process, so a new plan kind needs a case in both.
std::string TMake_Plan_Object::Plan_Name(TOvCommandType command) {
  switch (static_cast<int>(command)) {
    case 21: return "Aquifer";
    case 82: return "Color";
    case 165: return "Fracture";
    case 351: return "I-Data";
    case 375: return "Isopach";
    case 418: return "Lithology Isopach";
    case 411: return "Lithology";
    case 483: return "P-Data";
    case 692: return "Stratigraphy";
    case 723: return "T-Data";
    default: return {};
  }
}

bool TMake_Plan_Object::Process(TOvCommandType command) {
  // Replaces, and so frees, the document of an earlier run.
  S2D = std::make_unique<S2D_Object>(scMap, true, "PLAN_MAP");
  bool drawn = false;
  // Takes over the model and releases it once the plan is drawn; a null model counts as a failed
  // plan.
  const auto from_solid = [&](std::unique_ptr<TSolid> model, const std::string& layer) {
    if (!model) return false;
    return Generic_Plan_From_Solid(*model, layer, Plan.grid_name);
  };
  switch (static_cast<int>(command)) {
    case 82: drawn = from_solid(Get_Color_Solid(false), "Color Model"); break;
    case 165: drawn = from_solid(Get_Frac_Solid(), "Fracture Model"); break;
    case 351:
      drawn = from_solid(Get_Idata_Solid(IData_Particles),
                         dm->Track_Title(dttIData, Options.models.idata_track) + " Model");
      break;
    case 483:
      drawn = from_solid(Get_Pdata_Solid(), dm->Track_Title(dttPData, Options.models.pdata_track) + " Model");
      break;
    case 723:
      // T-data shares the I-data model builder and differs in the particle set and the track
      // title.
      drawn = from_solid(Get_Idata_Solid(TData_Particles),
                         dm->Track_Title(dttTData, Options.models.tdata_track) + " Model");
      break;
    case 21: drawn = Aquifer_Plan(); break;
    case 375: drawn = Isopach_Plan(); break;
    case 418: drawn = Lithology_Isopach_Plan(); break;
    case 411: drawn = Lithology_Plan(); break;
    case 692: drawn = Stratigraphy_Plan(); break;
    default: break;
  }
  // Also reached by a command without a case, which therefore returns false with S2D empty.
  if (!drawn) S2D.reset();
  return drawn;
}

bool TMake_Plan_Object::Slice_To_Grid(const TSolid& model, const std::string& grid_name) {
  // A plan is horizontal whatever axis the slice options were last left on.
  TModel_Slice_Options horizontal = Plan.slice;
  // Set on a copy, so the stored slice options keep their own orientation.
  horizontal.orientation = 1;
  std::int32_t slice = 0;
  // The 1 passed here and to extract_slice must stay the same axis, as the slice index only has
  // meaning along it. A false ends the plan before the grid file is written.
  if (!Pick_Model_Slice(&model, 1, horizontal, slice)) return false;
  TGrd grid;
  model.extract_slice(grid, 1, slice);
  if (!grid.Save(grid_name)) {
    Zardoz_Error("The slice grid (" + grid_name + ") could not be saved.");
    return false;
  }
  // The extents are the project's, not those of the slice grid.
  S2D->save_project_dimensions(Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max);
  return true;
}

bool TMake_Plan_Object::Generic_Plan_From_Solid(TSolid& model, const std::string& layer_name,
                                                const std::string& grid_name) {
  Zardoz_Show_Line("Creating Plan from Solid...");
  const std::string layer = layer_name + " Horizontal Slice";
  // The range is asked of the whole model rather than of the slice, so plans at different levels
  // of one model start from the same limits.
  model.get_g_range(g_min, g_max);
  // Comes before the slicing: when it returns false, no slice is asked for and no grid is saved.
  if (!Confirm_Contour_Settings(true, g_min, g_max, Options.contours)) return false;
  if (!Slice_To_Grid(model, grid_name)) return false;
  TUltraMap map(S2D.get(), Options.map);
  map.include_background_image = Options.map.plot_background;
  map.include_grid_map = true;
  map.grid_name = grid_name;
  map.include_borehole_locations = include_borehole_map;
  return map.Process(layer);
}

void TMake_Plan_Object::Finish_Class_Map(const std::string& border_layer, const std::string& legend) {
  if (include_borehole_map) {
    // Only the boreholes: the composer would otherwise add the border that
    // follows here a second time, on its own layers.
    TUltraMap map(S2D.get(), Options.map);
    map.Options.include_perimeter_annotation = false;
    map.include_borehole_locations = true;
    // The result is not tested, so the border and the legend follow whether or not the borehole
    // layer was drawn.
    map.Process("Borehole Locations");
  }
  // Reads the plan's own Options.map, not the composer's options, in which the border was just
  // switched off.
  if (Options.map.include_perimeter_annotation) S2D->save_perimeter_annotation(border_layer, Options.map.border);
  S2D->save_legend_automatic(legend, Options.legends_2d);
}

bool TMake_Plan_Object::Lithology_Plan() {
  Zardoz_Show_Line("Extracting grid from model...");
  std::unique_ptr<TSolid> model = Get_Lith_Solid(Plan.new_lith_model);
  if (!model) return false;
  const std::string& grid_name = Plan.grid_name;
  if (!Slice_To_Grid(*model, grid_name)) return false;
  Zardoz_Show_Line("Generating lithology map ...");
  std::unique_ptr<TDbQuery> classes = dm->GetLithUnits(true, "Name");
  // A cancelled drawing fails the whole plan and Process drops the document, unlike in
  // Stratigraphy_Plan, which keeps the partial map.
  if (!Create_Discrete_Lith_Map(grid_name, *classes, *S2D, Discrete_Map)) return false;
  Finish_Class_Map("Lithology-Plan", "Lithology");
  return true;
}

bool TMake_Plan_Object::Stratigraphy_Plan() {
  // The model passes through a temporary file: strat_mod is given its name and the file is then
  // loaded back for slicing.
  const std::string model_name = Make_Temp_File_Name("STRATMOD");
  Zardoz_Show_Line("Creating Stratigraphy model...");
  if (!strat_mod(Plan.interpolate_surfaces, true, model_name, Plan.all_strata_types))
    return false;
  TSolid model;
  std::string name = model_name;
  if (!model.Load_Model(name, false)) return false;
  Zardoz_Show_Line("Extracting grid from model...");
  const std::string& grid_name = Plan.grid_name;
  if (!Slice_To_Grid(model, grid_name)) return false;
  Zardoz_Show_Line("Generating stratigraphy map ...");
  // Once the slice grid is saved the map stands; a class drawing that stops
  // leaves the regions drawn so far, without borehole layer, border or legend.
  if (Create_Discrete_Lith_Map(grid_name, *StratUnitData, *S2D, Discrete_Map)) Finish_Class_Map("Strat-Plan", "Stratigraphy");
  return true;
}

namespace {

// The name of a type-table row as the table spells it, matched ignoring
// letter case; empty when no row has it.
std::string plan_type_row_name(TDbQuery& types, const std::string& name, double* g_value = nullptr) {
  // The first matching row wins. g_value is written only on a match, so the caller's starting
  // value survives a miss. Since an empty result means not found, a row whose own name is empty
  // cannot be told from a miss.
  if (!types.Active()) types.Open();
  for (types.First(); !types.Eof(); types.Next()) {
    const std::string stored = types.FieldByName("Name").AsString();
    if (!Texts_Equal(stored, name, false)) continue;
    if (g_value) *g_value = types.FieldByName("GValue").AsFloat();
    return stored;
  }
  return {};
}

}  // namespace

bool TMake_Plan_Object::Compose_Grid_Plan(const std::string& grid_name, bool grid_map, bool color_legend,
                                          const std::string& layer) {
  TUltraMap map(S2D.get(), Options.map);
  map.include_background_image = Options.map.plot_background;
  // An empty grid name switches the grid layer off, so the background image and the boreholes can
  // still be drawn without a grid.
  map.include_grid_map = grid_map && !grid_name.empty();
  map.grid_name = grid_name;
  // The caller's choice replaces whatever the map options say about the colour legend.
  map.Options.include_color_legend = color_legend;
  map.include_borehole_locations = include_borehole_map;
  return map.Process(layer);
}

bool TMake_Plan_Object::Aquifer_Plan() {
  Zardoz_Show_Line("Creating grid model(s) ...");
  std::unique_ptr<TDbQuery> types = dm->GetAquiferUnits(true, "Name");
  // Point extraction matches the aquifer's name letter for letter, so the
  // table's own spelling is handed on.
  const std::string aquifer = plan_type_row_name(*types, Plan.aquifer);
  std::string grid_name;
  std::string layer = "Aquifer Isopach";
  if (aquifer.empty()) {
    // An unknown aquifer is a warning and not a failure: grid_name stays empty and the map is
    // composed without a grid.
    Report_Run_Warning(No_Aquifer_Text(false, Plan.aquifer) + " The map has no aquifer grid.");
  } else {
    std::string top, base, isopach;
    // One call names all three grids; the map type only picks which of them is drawn.
    if (!aquifer_grids(aquifer, top, base, isopach)) return false;
    switch (Plan.aquifer_map_type) {
      case 1: grid_name = top, layer = "Aquifer Superface"; break;
      case 2: grid_name = base, layer = "Aquifer Subface"; break;
      default: grid_name = isopach; break;
    }
  }
  return Compose_Grid_Plan(grid_name, true, false, layer);
}

bool TMake_Plan_Object::Grid_Unit_Contact(const std::string& unit, bool top, bool superface, blok_type& lattice,
                                          const std::string& file) {
  // Looks up the unit's stored spelling, extracts its contact points and grids them into the file.
  // The flags top and superface are independent: top picks the contact of the unit, superface says
  // which side of the isopach it forms, so the base of one unit may serve as the superface.
  std::unique_ptr<TDbQuery> types = dm->GetStratUnits(true, "Name");
  const std::string name = plan_type_row_name(*types, unit);
  if (name.empty()) {
    Zardoz_Error(Type_Not_Found_Text("stratigraphic unit", "stratigraphy types", unit, {mntStrat},
                                     superface ? "ISOPACH SUPERFACE" : "ISOPACH SUBFACE"));
    return false;
  }
  Zardoz_Show_Line("Extracting xyz data for " + name + (superface ? " superface ..." : " subface ..."));
  TParticles particles;
  if (!Extract_Stratigraphy_Particles(name, top ? 1 : 2, 3, true, Options.strata.contacts, particles)) return false;
  // Reported before the particles are moved into the gridding call, after which they must not be
  // read.
  Zardoz_Show_Line(name + " population = " + Integer_To_Grouped_Text(particles.Population));
  // A copy, so the change to Z_EQUALS_COLOR holds for this contact only.
  TGridding_Options options = Gridding;
  options.Z_EQUALS_COLOR = false;
  return Grid_Particles_To_File(std::move(particles), options, lattice, superface, file);
}

bool TMake_Plan_Object::Isopach_Plan() {
  const std::string output =
      Plan.save_isopach_grid ? Plan.isopach_grid_name : Project_Grid_File_Name("isopach", "");
  const std::string top_file = Make_Temp_File_Name("TOP"), base_file = Make_Temp_File_Name("BASE");
  if (!set_dimensions_for_all_grids()) return false;
  // One local lattice is passed by reference to both contacts. The superface has to go first,
  // because only its call may size the lattice, and the subface then uses the same nodes, so the
  // two grids can be subtracted node by node.
  blok_type lattice = Grid_Dimensions;
  if (!Grid_Unit_Contact(Plan.superface, Plan.superface_top, true, lattice, top_file)) return false;
  if (!Grid_Unit_Contact(Plan.subface, Plan.subface_top, false, lattice, base_file)) return false;
  // Null where either contact is null: a thickness needs both surfaces.
  if (!Grid_Grid_Math(2, top_file, base_file, 0, output)) return false;
  if (Plan.filter_negative) {
    TGrd isopach;
    std::string name = output;
    if (!isopach.Load(name, "")) return false;
    for (std::int32_t i = 0; i < isopach.X_Nodes; ++i)
      for (std::int32_t j = 0; j < isopach.Y_Nodes; ++j) {
        // Nulls are tested first so that a missing thickness stays missing; only real negatives,
        // such as -5 where the contacts cross, become 0.
        const double v = isopach.data[i][j];
        if (!Is_No_Data(v) && v < 0) isopach.Save_Node(i, j, 0);
      }
    // Written back under the same name, because the composer reads the grid from the file and not
    // from this object.
    if (!isopach.Save(output)) return false;
  }
  return Compose_Grid_Plan(output, true, Options.color_legend, "Isopach");
}

bool TMake_Plan_Object::Lithology_Isopach_Plan() {
  TSolid model;
  std::string model_name = Plan.lith_isopach_model;
  if (!model.Load_Model(model_name, false)) return false;
  // This starting value is never searched for: a name without a row returns before the surfaces
  // are built.
  double g = 0;
  std::unique_ptr<TDbQuery> types = dm->GetLithUnits(true, "Name");
  const std::string& lith = Plan.lith_isopach_unit;
  // A name that is no type has no blocks: searching some stand-in code would
  // map the thickness of whatever holds it (the undefined nodes, or another
  // type) under this lithology's name.
  if (plan_type_row_name(*types, lith, &g).empty()) {
    Zardoz_Error("The lithology \"" + lith + "\" is not in the lithology types table.");
    return false;
  }
  const std::string upper = Make_Temp_File_Name("LITH_ISOPACH_UPPER");
  const std::string lower = Make_Temp_File_Name("LITH_ISOPACH_LOWER");
  Zardoz_Show_Line("Generating grids...");
  // Both surfaces come from blocks of the same code g; if the upper one fails, the lower one is
  // not tried.
  if (!block_to_surface(model, g, upper, true) || !block_to_surface(model, g, lower, false)) return false;
  Zardoz_Show_Line("Calculating isopach...");
  const std::string& output = Plan.lith_isopach_grid;
  if (!Grid_Grid_Math(2, upper, lower, 0, output)) return false;
  // With neither contour lines nor colour fill there is nothing to draw from the grid, so its
  // layer is left out. The isopach file has been written by then all the same.
  const bool grid_map = Options.contours.lines.include_contours || Options.contours.fill.include_colorfill;
  return Compose_Grid_Plan(output, grid_map, false, "Lithology Isopach");
}
