/*
 * Ties each Google Earth command number to the code that serves it and runs that code on request.
 * A fixed table gives the serving name and the folder title, while a registry filled at run time
 * holds the makers and procedures under the same names, so the two meet only by equal text. A run
 * finds the table entry, copies the callable out of the registry under its lock, releases the lock
 * and only then calls it. Registration has to come before the run, or the command is reported as
 * not available.
 */
#include "kml/ge_command_switch.h"

#include <map>
#include <mutex>

#include "commands/command_table.h"
#include "core/zardoz.h"

namespace {

// Tools and procedures sit in separate maps, and the table entry's Procedure flag decides which
// one is searched. Every reader and writer of either map takes the lock first.
struct TGoogleEarthMakers {
  std::mutex lock;
  std::map<std::string, TGoogleEarthToolMaker> tools;
  std::map<std::string, TGoogleEarthProcedure> procedures;
};

TGoogleEarthMakers& ge_makers() {
  // Built on the first call, so a registration made from another source file's static initialiser
  // finds a live registry whatever order the files are initialised in.
  static TGoogleEarthMakers makers;
  return makers;
}

}  // namespace

// Several commands can share one tool name, as the eight cell-map commands do. They share one
// registered maker, which tells them apart by the command number it is handed. Entries with three
// fields leave Procedure false. A name changed here must also change where it is registered, or
// the lookup no longer finds it.
const std::vector<TGoogleEarthCommand>& Google_Earth_Commands() {
  static const std::vector<TGoogleEarthCommand> table = {
      {ge_borehole_map_advanced_command, "TGE_BoreMap", "Boreholes"},
      {ge_borehole_map_simple_command, "TGE_BoreMap", "Boreholes"},
      {ge_cellmap_advanced_command, "TGE_CellMap", "Cell-Map"},
      {ge_cellmap_average_command, "TGE_CellMap", "Cell-Map"},
      {ge_cellmap_cumulative_command, "TGE_CellMap", "Cell-Map"},
      {ge_cellmap_distance_command, "TGE_CellMap", "Cell-Map"},
      {ge_cellmap_frequency_command, "TGE_CellMap", "Cell-Map"},
      {ge_cellmap_maximum_command, "TGE_CellMap", "Cell-Map"},
      {ge_cellmap_minimum_command, "TGE_CellMap", "Cell-Map"},
      {ge_cellmap_weighted_command, "TGE_CellMap", "Cell-Map"},
      {ge_circles_advanced_command, "TGE_CircAdv", "Circles"},
      {ge_circles_proportional_command, "TGE_CircAdv", "Circles"},
      {ge_circles_simple_command, "TGE_CircAdv", "Circles"},
      {ge_claim_map_advanced_command, "TGE_ClaimMap", "Claims"},
      {ge_claim_map_simple_command, "TGE_ClaimMap", "Claims"},
      {ge_clip2circ_command, "Clip to circle", "", true},
      {ge_clip2fly_command, "Clip to fly-over", "", true},
      {ge_cones_advanced_command, "TGE_CylAdv", "Cones"},
      {ge_cones_proportional_command, "TGE_CylAdv", "Cones"},
      {ge_cones_simple_command, "TGE_CylAdv", "Cones"},
      {ge_cylinders_advanced_command, "TGE_CylAdv", "Cylinders"},
      {ge_cylinders_prop_command, "TGE_CylAdv", "Cylinders"},
      {ge_cylinders_simple_command, "TGE_CylAdv", "Cylinders"},
      {ge_drape_animation_command, "TGE_Drape_Animation", "Drape"},
      {ge_drape_centered_images_command, "TGE_Drape_CentPics", "Draped Img."},
      {ge_drape_rect_images_command, "TGE_Drape_RectPics", "Draped Img."},
      {ge_float_animation_command, "TGE_Float_Animation", "Float.Img."},
      {ge_float_centered_images_command, "TGE_Float_CentPics", "Float.Img."},
      {ge_float_rect_images_command, "TGE_Float_RectPics", "Float.Img."},
      {ge_float_sea_level_command, "TGE_Float_Sea_Level", "Sea Level"},
      {ge_flyover1_command, "TGE_Fly1", "Fly-Over"},
      {ge_flyover2_command, "TGE_Fly2", "Fly-Over"},
      {ge_flyover3_command, "TGE_Fly2", "Fly-Over"},
      {ge_flyover4_command, "TGE_Fly4", "Fly-Over"},
      {ge_flyover5_command, "TGE_Fly5", "Fly-Over"},
      {ge_golfsim01_command, "TGE_GolfSim01", "Fly-Over"},
      {ge_icons_advanced_command, "TGE_IconAdv", "Points"},
      {ge_icons_proportional_command, "TGE_IconProp", "Prop.Icons"},
      {ge_icons_simple_command, "TGE_IconSimp", "Icons"},
      {ge_lease_map_advanced_command, "TGE_Lease_Map", "Leases"},
      {ge_lease_map_simple_command, "TGE_Lease_Map", "Leases"},
      {ge_legend_command, "TGE_Legend", "Legend"},
      {ge_lines_2d_simple_command, "TGE_Lines", "Lines"},
      {ge_lines_3d_simple_command, "TGE_Lines", "Lines"},
      {ge_lines_advanced_command, "TGE_Lines", "Lines"},
      {ge_ninety_degree_images_command, "TGE_NDimages", "Images"},
      {ge_parabolic_arrows_command, "TGE_Parabolas", "Parabolas"},
      {ge_parabolic_polylines_command, "TGE_Parabolas", "Parabolas"},
      {ge_parabolic_tubes_command, "TGE_Parabolas", "Parabolas"},
      {ge_pipeline_command, "TGE_Pipeline", "Pipeline"},
      {ge_pipelines_command, "TGE_Pipelines", "Pipelines"},
      {ge_polygon_command, "TGE_Polygon", "Polygon"},
      {ge_polygons_command, "TGE_Polygons", "Polygons"},
      {ge_polyline_command, "TGE_Polyline", "Polyline"},
      {ge_polylines_command, "TGE_Polylines", "Polylines"},
      {ge_polymap_command, "TGE_PolyMap", "PolyMap"},
      {ge_perimeter_drape_command, "TGE_ProjDim", "Project"},
      {ge_perimeter_float_command, "TGE_ProjDim", "Project"},
      {ge_perimeter_simple_command, "TGE_ProjDim", "Project"},
      {ge_predef_poly_advanced_command, "TGE_PreDefPoly", "Polygons"},
      {ge_predef_poly_simple_command, "TGE_PreDefPoly", "Polygons"},
      {ge_quick_locator_command, "Quick locator", "", true},
      {ge_raster_labels_command, "TGE_RasLab", "Labels"},
      {ge_strat_logs_advanced_command, "TGE_StratLogs", "Strat.Logs"},
      {ge_strat_logs_simple_command, "TGE_StratLogs", "Strat.Logs"},
      {ge_strike_dip_command, "TGE_SD_Syms", "SD Symbols"},
      {ge_strike_dip_disks_1_command, "TGE_SD_Disks", "Disks"},
      {ge_strike_dip_disks_2_command, "TGE_SD_Disks", "Disks"},
      {ge_survey_to_polygons_command, "TGE_SurvPoly", "Polygons"},
      {ge_tubes_advanced_command, "TGE_Tubes", "Tubes"},
      {ge_tubes_simple_command, "TGE_Tubes", "Tubes"},
      {ge_virtual_tour_command, "TGE_VirtualTour", "Tour"},
      {ge_vpics_1_command, "TGE_Vpics", "Vert.Pics"},
      {ge_vpics_2_command, "TGE_Vpics", "Vert.Pics"},
      {ge_vpics_3_command, "TGE_Vpics", "Vert.Pics"},
  };
  return table;
}

// A linear scan that does not rely on the table's order. The pointer returned refers into the
// static table, so it stays valid after the call and must not be freed.
const TGoogleEarthCommand* Google_Earth_Command(TOvCommandType command) {
  for (const TGoogleEarthCommand& entry : Google_Earth_Commands())
    if (entry.Command == command) return &entry;
  return nullptr;
}

void Register_Google_Earth_Tool(const std::string& tool_class, TGoogleEarthToolMaker maker) {
  TGoogleEarthMakers& makers = ge_makers();
  std::lock_guard guard(makers.lock);
  // Registering the same name again replaces the earlier maker.
  makers.tools[tool_class] = std::move(maker);
}

void Register_Google_Earth_Procedure(const std::string& procedure, TGoogleEarthProcedure procedure_body) {
  TGoogleEarthMakers& makers = ge_makers();
  std::lock_guard guard(makers.lock);
  makers.procedures[procedure] = std::move(procedure_body);
}

// A command number outside the table gives false here, although Run_Google_Earth_Command returns
// true for the same number.
bool Google_Earth_Tool_Available(TOvCommandType command) {
  const TGoogleEarthCommand* entry = Google_Earth_Command(command);
  if (!entry) return false;
  TGoogleEarthMakers& makers = ge_makers();
  std::lock_guard guard(makers.lock);
  // The maps are keyed by std::string, so the table's text is compared by content and letter case
  // counts.
  return entry->Procedure ? makers.procedures.count(entry->Tool) != 0 : makers.tools.count(entry->Tool) != 0;
}

bool Run_Google_Earth_Command(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                              const TKmzLaunchOptions& launch) {
  const TGoogleEarthCommand* entry = Google_Earth_Command(user_op_type);
  // An unknown number counts as success, so a caller cannot take true to mean that a package was
  // written.
  if (!entry) return true;
  TGoogleEarthToolMaker maker;
  TGoogleEarthProcedure procedure;
  {
    // The callable is copied and the lock dropped at the end of this block. The mutex is not
    // recursive, so a tool that registered something or asked for availability while running under
    // the lock would deadlock, and a long run would hold up every other user of the registry.
    TGoogleEarthMakers& makers = ge_makers();
    std::lock_guard guard(makers.lock);
    if (entry->Procedure) {
      const auto found = makers.procedures.find(entry->Tool);
      if (found != makers.procedures.end()) procedure = found->second;
    } else {
      const auto found = makers.tools.find(entry->Tool);
      if (found != makers.tools.end()) maker = found->second;
    }
  }
  // At most one of the two can be filled, since the Procedure flag chose a single map. An empty
  // std::function tests false, so this catches a name that was not found.
  if (!maker && !procedure) {
    Zardoz_Error("The Google Earth tool of \"" + Command_Name_Of(user_op_type) + "\" (" + entry->Tool +
                 ") is not available yet in this build.");
    return false;
  }
  // Procedures are not given the launch options; those reach only tools. The procedure's own
  // result becomes the command's result.
  if (procedure) return procedure(user_op_type, user_datagrid);
  // The tool is freed however Process ends; an exception passes on to the
  // command's run, which reports it. A tool that stopped (a cancel, a column
  // it could not use) has built no package, and the command fails.
  const std::unique_ptr<kml_writer_object> tool = maker(user_op_type, user_datagrid, entry->Title);
  // Launch must be set before Process, because the tools finish their package inside Process and a
  // later assignment would come after that.
  tool->Launch = launch;
  const bool processed = tool->Process();
  // Both answers are needed: the row tools return how the pass over the rows went and do not look
  // at what Finalize achieved, so a completed pass alone does not prove that a package exists.
  return processed && tool->Package_Written();
}
