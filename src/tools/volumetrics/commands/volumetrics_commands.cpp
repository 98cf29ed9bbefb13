/*
 * Runs the volumetrics commands: each function reads its options from named sections of the
 * program variables, hands them to a calculation engine and wraps what the engine made as command
 * outputs. The three block-model commands share read_common and run and differ in how they list
 * components, each a name, a value range and a density. The grid-surface, ore and seam commands
 * fill option records of their own. Options must be complete before an engine is built, since it
 * takes them over, and outputs are collected only after the engine has succeeded. A missing input
 * or a failed calculation gives TCommandResult::Failed.
 */
#include "tools/volumetrics/commands/volumetrics_commands.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/report_sheet.h"
#include "core/db/db_query.h"
#include "core/output_contents.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "datasheet/super_grid.h"
#include "maps/commands/grid_map_options_reader.h"
#include "maps/commands/plot_document_output.h"
#include "maps/commands/ultra_map_options_reader.h"
#include "modeling/block/layer_loops.h"
#include "modeling/extraction/formations.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/grid_statistics.h"
#include "modeling/gridding/gridding_threads.h"
#include "modeling/points/commands/g_filter_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "options/output_dimensions.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"
#include "scene3d_output/writer/s3d_object.h"
#include "tools/volumetrics/grid_reserves.h"
#include "tools/volumetrics/ore_volumetrics.h"
#include "tools/volumetrics/solid_volumetrics.h"
#include "tools/volumetrics/strata_volumetrics.h"

namespace volumetrics_commands_detail {

// " (m3)": the abbreviation of the project's output unit of the kind, or
// of the unit the volumes and masses fall back to without one.
std::string unit_suffix(TReportUnitKind kind, TOV_Units unit, TOV_Units fallback) {
  // The lookup is tried twice, first with the project's unit and then with the fallback. If
  // neither is a known choice the suffix is empty, so a heading simply carries no unit.
  const TReportUnitChoice* choice = Report_Unit_Choice(kind, unit);
  if (!choice) choice = Report_Unit_Choice(kind, fallback);
  return choice ? std::string(" (") + choice->Abbreviation + ")" : std::string();
}

// The options the three commands share, from their section.
TSolid_Volumetrics_Options read_common(const std::string& s, TOV_Units density_units) {
  // Only the options common to the block-model commands are set here. The minimum, maximum,
  // average and grade suffix keep their defaults unless the caller sets them, as block_mod_stats
  // does. The density units come in as an argument because the commands keep them in different
  // sections.
  TSolid_Volumetrics_Options o;
  o.model_name = GetVarFileName(s, "INPUT_FILE", "");
  o.threads = Parallel_Layer_Workers();
  o.show_nodes = GetVarBool(s, "SHOW_NODES", false);
  o.show_volume = GetVarBool(s, "SHOW_VOLUME", false);
  o.show_mass = GetVarBool(s, "SHOW_MASS", false);
  o.show_percent = GetVarBool(s, "SHOW_PERCENT", false);
  o.all_layers = GetVarBool(s, "ALL_LAYERS", false);
  o.top_elevation = GetVarFloat(s, "TOP_ELEVATION", 0);
  o.base_elevation = GetVarFloat(s, "BASE_ELEVATION", 0);
  o.bench_height = GetVarFloat(s, "INTERVAL", 0);
  o.decimals = GetVarInt(s, "DECIMALS", 0);
  o.Density_Units = density_units;
  o.Coordinate_Kind = dm->CoordType();
  o.Z_Units = dm->OutZUnits();
  // The coordinate kind decides only the fallback volume unit. A project in UTM feet without a
  // volume unit of its own gets the suffix of cubic feet, one in a metric system that of cubic
  // meters; the mass falls back to kilograms in both cases.
  const bool feet =
      o.Coordinate_Kind == XY_LCS_Feet || o.Coordinate_Kind == XY_SPC_Feet || o.Coordinate_Kind == XY_UTM_Feet;
  o.volume_suffix = unit_suffix(TReportUnitKind::Volume, dm->Volume(), feet ? Volume_Cubic_Feet : Volume_Cubic_Meters);
  o.mass_suffix = unit_suffix(TReportUnitKind::Mass, dm->Mass(), Mass_Kilograms);
  return o;
}

// The last step of the three block-model commands: the engine must already hold its components.
// Compute writes into the sheet of a report that is still owned here, and ownership passes to the
// output only on success, so a failed run discards the half-filled sheet. No option is read into
// the spatial filter, which goes in as constructed.
TCommandResult run(Solid_Volumetrics_Object& engine, const char* title) {
  auto report = std::make_unique<TReport_Sheet>();
  TVolSpatialFilter filter;
  if (!engine.Compute(report->Sheet(), &filter)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report_Grid(std::move(report), title));
  return result;
}

// The value ranges come from one of two places: a single range typed into the options, or a
// datasheet with one range per row. Only the second needs a datasheet, so its absence is an error
// only in that branch.
TCommandResult block_mod_stats(TCommandContext& context) {
  const std::string s = "BLOCK_MOD_STATS";
  if (!Input_File_Exists(s, "INPUT_FILE", "block model")) return TCommandResult::Failed();
  TSolid_Volumetrics_Options o = read_common(s, GetVarUnits(s, "DENSITY_UNITS"));
  o.show_minimum = GetVarBool(s, "SHOW_MINIMUM", false);
  o.show_maximum = GetVarBool(s, "SHOW_MAXIMUM", false);
  o.show_average = GetVarBool(s, "SHOW_AVERAGE", false);
  o.grade_suffix = GetVarString(s, "GRADE_SUFFIX", "");
  Solid_Volumetrics_Object engine(o);
  if (GetVarBool(s, "SINGLE_CUTOFF", false)) {
    engine.Add_Component(GetVarString(s, "SINGLE_TITLE", ""), GetVarFloat(s, "MINIMUM_G", 0),
                         GetVarFloat(s, "MAXIMUM_G", 0), GetVarFloat(s, "DENSITY", 0));
  } else {
    if (!context.SuperGrid) {
      Zardoz_Error("There is no datasheet to list the value ranges of the block model volumetrics.");
      return TCommandResult::Failed();
    }
    const TSuperGrid& sheet = *context.SuperGrid;
    const int name_column = GetVarInt(s, "NAME_COLUMN", 0), minimum_column = GetVarInt(s, "MINIMUM_COLUMN", 0),
              maximum_column = GetVarInt(s, "MAXIMUM_COLUMN", 0), density_column = GetVarInt(s, "DENSITY_COLUMN", 0);
    std::int32_t used_columns = 0, used_rows = 0;
    sheet.Get_Used_Cols_Rows(used_columns, used_rows);
    // used_rows is taken as the index of the last used row and is therefore included, while
    // RowCount is one past the last index. The second test keeps the row inside the sheet: with
    // used_rows 20 and RowCount 20, the loop ends after row 19.
    for (std::int32_t row = sheet.First_Data_Row(); row <= used_rows && row < sheet.RowCount(); ++row) {
      // A cell that is not a number becomes Failed_Conversion_Value and not 0, so an empty limit
      // stays distinct from a limit typed as 0. The row is still handed to the engine.
      const auto real = [&](int column) { return Text_To_Real_Def(sheet.Cells(column, row), Failed_Conversion_Value); };
      engine.Add_Component(sheet.Cells(name_column, row), real(minimum_column), real(maximum_column),
                           real(density_column));
    }
  }
  return run(engine, "Volumetrics By Level");
}

// Lists one component per lithology type. A block model stores lithology as a number, the type's
// GValue, so Class_Window turns that value into the range of node values that count as the type.
TCommandResult lith_volume(TCommandContext&) {
  const std::string s = "LITH_VOLUME";
  if (!Input_File_Exists(s, "INPUT_FILE", "block model")) return TCommandResult::Failed();
  // The density units belong to the lithology table, where the densities are entered, and not to
  // this command's section. The stratigraphy commands read theirs from STRAT_TABLE in the same
  // way.
  Solid_Volumetrics_Object engine(read_common(s, GetVarUnits("LITH_TABLE", "DENSITY_UNITS")));
  const bool all = GetVarBool(s, "SHOW_ALL_UNITS", false);
  // Filled only when the report is limited to the types that occur in the Lithology table. With
  // all types shown it stays empty and is not consulted.
  std::set<long long> in_use;
  if (!all) {
    TDbQuery used(dm->ADOConnection1);
    used.SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT DISTINCT [LithTypeId] FROM [Lithology]"));
    used.Open();
    // Intervals without a type give a null id, which matches no type and is left out.
    for (; !used.Eof(); used.Next())
      if (!used.Fields(0).IsNull()) in_use.insert(used.Fields(0).AsInteger());
  }
  // The components are added in the order of this query, so the sort key chosen here, name or
  // GValue, is the order in which the engine receives them.
  std::unique_ptr<TDbQuery> types = dm->GetLithUnits(true, GetVarBool(s, "SORT_BY_NAME", false) ? "Name" : "GValue");
  for (types->First(); !types->Eof(); types->Next()) {
    if (!all && !in_use.count(types->FieldByName("LithTypeId").AsInteger())) continue;
    double minimum = 0, maximum = 0;
    Class_Window(types->FieldByName("GValue").AsFloat(), minimum, maximum);
    const TDbField& density = types->FieldByName("Density");
    // A type without a density is passed on with 0, so the field is not read as a number while it
    // is null.
    engine.Add_Component(types->FieldByName("Name").AsString(), minimum, maximum,
                         density.IsNull() ? 0 : density.AsFloat());
  }
  return run(engine, "Lithology Volumetrics");
}

// Works like lith_volume with the formations as classes, but without a filter for units in use:
// each formation of the project becomes a component, whether or not the model contains it.
TCommandResult stratvol(TCommandContext&) {
  const std::string s = "STRATVOL";
  if (!Input_File_Exists(s, "INPUT_FILE", "block model")) return TCommandResult::Failed();
  Solid_Volumetrics_Object engine(read_common(s, GetVarUnits("STRAT_TABLE", "DENSITY_UNITS")));
  const TFormations formations;
  for (std::int32_t k = 0; k < formations.Count(); ++k) {
    const Formation_Type unit = formations.Formation(k);
    double minimum = 0, maximum = 0;
    Class_Window(unit.G, minimum, maximum);
    engine.Add_Component(unit.Name, minimum, maximum, unit.Rock_Density);
  }
  return run(engine, "Stratigraphy Volumetrics (Based On Solid Model)");
}

// This command works from pairs of grid surfaces, so it checks for no block model and uses neither
// read_common nor run. Decimals are read separately for elevations, volumes and masses.
TCommandResult stratavolume(TCommandContext&) {
  const std::string s = "STRATAVOLUME";
  TStrata_Volumetrics_Options o;
  o.top_elevation = GetVarFloat(s, "TOP_ELEVATION", 0);
  o.base_elevation = GetVarFloat(s, "BASE_ELEVATION", 0);
  o.bench_height = GetVarFloat(s, "INTERVAL", 0);
  o.show_volume = GetVarBool(s, "SHOW_VOLUME", false);
  o.show_mass = GetVarBool(s, "SHOW_MASS", false);
  o.elevation_decimals = GetVarInt(s, "ELEVATION_DECIMALS", 0);
  o.volume_decimals = GetVarInt(s, "VOLUME_DECIMALS", 0);
  o.mass_decimals = GetVarInt(s, "MASS_DECIMALS", 0);
  o.threads = Parallel_Layer_Workers();
  o.Density_Units = GetVarUnits("STRAT_TABLE", "DENSITY_UNITS");
  o.Coordinate_Kind = dm->CoordType();
  o.Z_Units = dm->OutZUnits();
  std::vector<TStrata_Volume_Unit> units;
  const TFormations formations;
  for (std::int32_t k = 0; k < formations.Count(); ++k) {
    const Formation_Type unit = formations.Formation(k);
    // A unit carries only the names of its top and base grids, built from the formation name.
    // Whether those files exist is tested below, so a formation that was not modelled is still in
    // the list.
    units.push_back({unit.Name, unit.Rock_Density, Project_Grid_File_Name(unit.Name, "Top"),
                     Project_Grid_File_Name(unit.Name, "Base")});
  }
  // Benches of 0 volume would stand for strata that were never modelled.
  const bool any_modelled = std::any_of(units.begin(), units.end(), [](const TStrata_Volume_Unit& u) {
    // With an error code, exists reports a path it cannot query as absent and does not throw. A
    // unit counts as modelled only if both of its surfaces are there, and one such unit is enough.
    std::error_code ec;
    return std::filesystem::exists(u.top_grid, ec) && std::filesystem::exists(u.base_grid, ec);
  });
  // The two texts tell apart a project without formations from one whose formations have no
  // complete pair of grids, because the user has to do something different in each case.
  if (!any_modelled)
    Report_No_Data(units.empty() ? "the project has no stratigraphic unit"
                                 : "no stratigraphic unit has its top and base grids (a stratigraphic model makes "
                                   "them)");
  strata_volumetrics_object engine(o, std::move(units));
  auto report = std::make_unique<TReport_Sheet>();
  TVolSpatialFilter filter;
  if (!engine.Compute(report->Sheet(), &filter)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Report_Grid(std::move(report), "Stratigraphy Volumetrics (Based On Grid Surfaces)"));
  return result;
}

// Commands 358 and 729: the ore reserves of a grade model of interval
// (I-data) or time-interval (T-data) samples; both filter the samples by the
// IDATA value filter.
TCommandResult ore_volumetrics(const std::string& section, TParticle_Type kind, const std::string& data) {
  // Nearly all settings come from RESERVES, which the I-data and T-data commands share. The
  // section passed in supplies only the solid model and the track, so a change to a RESERVES key
  // affects both commands.
  const std::string r = "RESERVES";
  TOre_Volumetrics_Options o;
  o.surface_grid = GetVarFileName(r, "SURFACE_GRID", "");
  o.boolean_model = GetVarFileName(r, "BOOLEAN_MODEL", "");
  o.grid_model = GetVarFileName(r, "GRID_NAME", "");
  o.min_grade = GetVarFloat(r, "MIN_GRADE", 0);
  o.max_grade = GetVarFloat(r, "MAX_GRADE", 0);
  o.interburden_filter = GetVarBool(r, "INTERBURDEN_FILTER", false);
  o.max_interbed_thickness = GetVarFloat(r, "MAX_INTERBED_THICKNESS", 0);
  o.zone_thickness_filter = GetVarBool(r, "ZONE_THICKNESS_FILTER", false);
  // Some keys and fields go by different names: WASTE_CUTOFF fills the minimum zone thickness, and
  // the STRIPPING_RATIO keys fill the overburden filter. Search for both when tracing an option.
  o.min_zone_thickness = GetVarFloat(r, "WASTE_CUTOFF", 0);
  o.total_ore_filter = GetVarBool(r, "TOTAL_ORE_FILTER", false);
  o.total_ore_filter_min = GetVarFloat(r, "TOTAL_ORE_FILTER_MIN", 0);
  o.overburden_filter = GetVarBool(r, "STRIPPING_RATIO_FILTER", false);
  o.max_stripping_ratio = GetVarFloat(r, "MAX_STRIPPING_RATIO", 0);
  o.overburden_filter_type = GetVarInt(r, "STRIPPING_RATIO_METHOD", 0);
  o.polygon_clipping = GetVarBool(r, "POLYGON_CLIPPING", false);
  o.polygon_name = GetVarString("TABLES", "POLYGON_TABLE", "");
  o.distance_filter = GetVarBool(r, "DISTANCE_FILTER", false);
  o.distance_cutoff = GetVarFloat(r, "DISTANCE_CUTOFF", 0);
  o.create_report = GetVarBool(r, "CREATE_REPORT", false);
  o.verbose_report = GetVarBool(r, "VERBOSE_REPORT", false);
  o.distance_qual = GetVarBool(r, "DISTANCE_QUALIFICATIONS", false);
  o.proven_distance = GetVarFloat(r, "PROVEN_DISTANCE", 0);
  o.probable_distance = GetVarFloat(r, "PROBABLE_DISTANCE", 0);
  o.inferred_distance = GetVarFloat(r, "INFERRED_DISTANCE", 0);
  o.decimals = GetVarInt(r, "DECIMALS", 0);
  o.length_units = GetVarString(r, "LENGTH_UNITS", "");
  o.mass_units = GetVarString(r, "MASS_UNITS", "");
  o.density_conversion = GetVarBool(r, "DENSITY_CONVERSION", false);
  o.density_factor = GetVarFloat(r, "DENSITY_FACTOR", 0);
  o.create_block_diagram = GetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", false);
  o.voxel_style = GetVarInt("BLOCK_DIAGRAM", "VOXEL_STYLE", 0);
  o.iso_mesh = Read_Isomesh_Options();
  o.scheme_intervals = Read_Scheme_Intervals();
  o.iso_surface = GetVarBool("BLOCK_DIAGRAM", "ISOSURFACE", false);
  o.initial_model = GetVarFileName(section, "SOLID_MODEL", "");
  o.Particle_Type = kind;
  o.track = GetVarInt(section, "TRACK", 0);
  Read_G_Filter_Settings("IDATA", o.G_Filter);
  // The volumetric report goes to the first report file and the grid statistics to the second,
  // matching the numbers 1 and 2 given to the outputs below.
  o.Report_Name = Report_File_1;
  o.Grid_Stat_Name = Report_File_2;
  o.make_map = GetVarBool("GRIDMAP", "2D", false);
  o.grid_report = GetVarBool("GRIDMAP", "REPORT", false);
  o.directional_analyses = GetVarBool("GRID_STATS", "DIRECTIONAL_ANALYSES", false);
  // The map sections are read only when a map is wanted; otherwise Map and Composer keep their
  // defaults.
  if (o.make_map) {
    o.Map = Read_Grid_Map_Options();
    o.Composer = Read_Ultra_Map_Options();
  }
  if (!Input_File_Exists(section, "SOLID_MODEL", "block model")) return TCommandResult::Failed();
  // The engine may have to ask in the middle of a run whether to go on without its clipping
  // polygon. It is handed the question as a callback, so it needs no knowledge of the window.
  o.Go_On_Without_Polygon = Command_Services().Ask_Window_Go_On_Or_Halt;
  TVolumetrics engine(std::move(o));
  if (!engine.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // The options were moved into the engine, so o must not be read any more. What was asked for is
  // looked up in the engine's own copy.
  const TOre_Volumetrics_Options& done = engine.Options();
  if (done.create_report) result.Outputs.push_back(TCommandOutput::Report(data + " Volumetric Report", 1));
  if (done.grid_report) result.Outputs.push_back(TCommandOutput::Report(data + " Thickness Report", 2));
  // A diagram pointer is null when the engine made none, so the pointer itself decides whether
  // there is an output. Moving it out leaves the engine without the diagram, which is fine only
  // because Process has finished.
  if (engine.S2D)
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                     data + " Thickness Map", 1));
  if (engine.S3D)
    result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(engine.S3D), data + " Resource Diagram",
                                                      GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

// A registered command receives nothing but the context, so these two wrappers fix the section,
// the kind of particles and the prefix of the output titles.
TCommandResult idata_volume(TCommandContext&) { return ore_volumetrics("IDATA_VOLUME", IData_Particles, "I-Data"); }
TCommandResult tdata_volume(TCommandContext&) { return ore_volumetrics("TDATA_VOLUME", TData_Particles, "T-Data"); }

// Command 542: reserves of a seam gridded from the datasheet's thickness
// samples.
TCommandResult reserves_2d(TCommandContext& context) {
  const std::string s = "RES2D";
  TGrid_Reserves_Options o;
  o.Report_File_Name = Report_File_1;
  o.x_column = GetVarInt(s, "X_COLUMN", 0);
  o.y_column = GetVarInt(s, "Y_COLUMN", 0);
  o.thickness_column = GetVarInt(s, "THICKNESS_COLUMN", 0);
  o.thickness_filter = GetVarBool(s, "THICKNESS_FILTER", false);
  o.min_thickness = GetVarFloat(s, "THICKNESS_CUTOFF", 0);
  o.stripping_filter = GetVarBool(s, "STRIPPING_FILTER", false);
  o.overburden_column = GetVarInt(s, "OVERBURDEN_COLUMN", 0);
  o.stripping_ratio = GetVarFloat(s, "STRIPPING_CUTOFF", 0);
  // Each letter builds the four keys of one attribute filter. For k = 1 they are FILTER_B,
  // B_COLUMN, FILTER_B_MIN and FILTER_B_MAX, and they fill filters[1]; the position in the array
  // is what ties a filter to its name in the report.
  const char* const letters[5] = {"A", "B", "C", "D", "E"};
  for (std::size_t k = 0; k < 5; ++k) {
    const std::string l = letters[k];
    TReserve_Attribute_Filter& f = o.filters[k];
    f.active = GetVarBool(s, "FILTER_" + l, false);
    f.column = GetVarInt(s, l + "_COLUMN", 0);
    f.minimum = GetVarFloat(s, "FILTER_" + l + "_MIN", 0);
    f.maximum = GetVarFloat(s, "FILTER_" + l + "_MAX", 0);
  }
  o.polygon_clipping = GetVarBool(s, "POLYCLIP", false);
  o.polygon_name = GetVarString("TABLES", "POLYGON_TABLE", "");
  o.distance_filter = GetVarBool(s, "DISTANCE_FILTER", false);
  o.distance_cutoff = GetVarFloat(s, "DISTANCE_CUTOFF", 0);
  o.grid_name = GetVarFileName(s, "GRID_NAME", "");
  o.create_report = GetVarBool(s, "CREATE_REPORT", false);
  // Verbose has a meaning only inside a report, so it is switched off when no report is made.
  o.verbose_report = o.create_report && GetVarBool(s, "VERBOSE_REPORT", false);
  o.distance_qual = GetVarBool(s, "DISTANCE_REPORT", false);
  o.proven_distance = GetVarFloat(s, "PROVEN_DISTANCE", 0);
  o.probable_distance = GetVarFloat(s, "PROBABLE_DISTANCE", 0);
  o.inferred_distance = GetVarFloat(s, "INFERRED_DISTANCE", 0);
  o.decimals = GetVarInt(s, "DECIMALS", 0);
  o.length_units = GetVarString(s, "LENGTH_UNITS", "");
  o.mass_units = GetVarString(s, "MASS_UNITS", "");
  o.density_conversion = GetVarBool(s, "DENSITY_CONVERSION", false);
  o.density_factor = GetVarFloat(s, "DENSITY_FACTOR", 0);
  o.Gridding = Read_Gridding_Options();
  // The options get a copy of the program-wide grid dimensions. The gridding options must be read
  // before the thread count, which depends on their NUMBER_PROCESSORS.
  o.Lattice = Grid_Dimensions;
  o.Threads = Gridding_Processor_Count(o.Gridding.NUMBER_PROCESSORS);
  o.make_2d = GetVarBool("GRIDMAP", "2D", false);
  o.make_3d = GetVarBool("GRIDMAP", "3D", false);
  if (o.make_2d || o.make_3d) o.Map = Read_Grid_Map_Options();
  // The thickness grid is both the result and the working file that each filter rewrites, so
  // nothing can start without a name for it.
  if (o.grid_name.empty()) {
    Zardoz_Error("The reserves need the name of their thickness grid (RES2D GRID_NAME).");
    return TCommandResult::Failed();
  }
  o.Go_On_Without_Polygon = Command_Services().Ask_Window_Go_On_Or_Halt;
  // The datasheet is passed as a pointer that the context still owns, and it may be null, as the
  // test in block_mod_stats shows.
  TGrid_Reserves engine(std::move(o), context.SuperGrid);
  if (!engine.Process()) return TCommandResult::Failed();
  const TGrid_Reserves_Options& done = engine.Options();
  TCommandResult result;
  if (engine.S2D)
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                     "Volumetric Model (2D)", 1));
  if (engine.S3D)
    result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(engine.S3D), "Volumetric Model (3D)",
                                                      GetVarBool("CAGE", "PLOT_CAGE", false)));
  if (done.create_report) result.Outputs.push_back(TCommandOutput::Report("Volumetric Report", 1));
  // The statistics are made here and not by the engine, so they describe the grid as the last step
  // left it, with filters and any density conversion applied. The output is added only if the
  // report could be written; the && keeps that order.
  if (GetVarBool("GRIDMAP", "REPORT", false) &&
      Grid_Statistics_Report(done.grid_name, GetVarBool("GRID_STATS", "DIRECTIONAL_ANALYSES", false), Report_File_2))
    result.Outputs.push_back(TCommandOutput::Report("Grid Statistics", 2));
  return result;
}

}  // namespace volumetrics_commands_detail

// Ties each command constant to its function. A new command needs its function in the namespace
// above and a row here, and both I-data and T-data have their own row although they share one
// implementation.
void Register_Volumetrics_Commands() {
  namespace v = volumetrics_commands_detail;
  Register_Command(block_mod_stats_command, &v::block_mod_stats);
  Register_Command(lith_volume_command, &v::lith_volume);
  Register_Command(stratvol_command, &v::stratvol);
  Register_Command(stratavolume_command, &v::stratavolume);
  Register_Command(idata_volume_command, &v::idata_volume);
  Register_Command(tdata_volume_command, &v::tdata_volume);
  Register_Command(reserves_2d_command, &v::reserves_2d);
}
