/*
 * Reduces a grade model to an ore model of ones and zeros, then sums each column's ore into a grid
 * that the map and the statistics report read. Process drives everything: the rules rewrite the
 * single ore model file one after another, so each works on what the one before it left. Report
 * sections collect in m_lines as the steps finish and go to disk together near the end. The
 * samples in m_points, extracted first, serve the distance filter and the distance classes. The
 * diagrams are left in S2D and S3D.
 */
#include "tools/volumetrics/ore_volumetrics.h"

#include <utility>

#include "core/loop_progress.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/misc_table.h"
#include "maps/ultra_map.h"
#include "modeling/block/block_stats.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_columns.h"
#include "modeling/block/solid_distance_filters.h"
#include "modeling/block/solid_operations.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/grid_statistics.h"
#include "platform/atomic_file.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// "   Label ......... value": three blanks, the label and a blank, dots up
// to the column, a blank and the value.
std::string dotted(const std::string& label, std::size_t column, const std::string& value) {
  // A label of 10 characters makes a prefix of 14, so column 58 adds 44 dots. A prefix already at
  // the column must skip the padding, because the unsigned subtraction would wrap to a huge count.
  std::string line = "   " + label + " ";
  if (line.size() < column) line.append(column - line.size(), '.');
  return line + " " + value;
}

}  // namespace

TVolumetrics::TVolumetrics(TOre_Volumetrics_Options options) : m_options(std::move(options)) {}

// Defined here, where S2D_Object and s3d_object are complete types; the header only declares them,
// and unique_ptr cannot delete an incomplete type.
TVolumetrics::~TVolumetrics() = default;

// With density conversion on, the mass leads and the volume follows in brackets: volume 1000 at a
// factor of 2.5 reads as 2500 mass units, then 1000 cubic units.
std::string TVolumetrics::volume_text(double volume) const {
  const TOre_Volumetrics_Options& o = m_options;
  const std::string cubic = Real_To_Text(o.decimals, volume) + " Cubic " + o.length_units;
  if (!o.density_conversion) return cubic;
  return Real_To_Text(o.decimals, volume * o.density_factor) + " " + o.mass_units + " (" + cubic + ")";
}

// Describes the grade model, not the ore model. If it does not load, the report merely lacks this
// section.
void TVolumetrics::model_dimensions() {
  const TOre_Volumetrics_Options& o = m_options;
  TSolid model;
  std::string name = o.initial_model;
  if (!model.Load_Model(name, true)) return;
  const auto value = [&](double v) { return Real_To_Text(o.decimals, v); };
  const auto length = [&](double v) { return value(v) + " " + o.length_units; };
  const double voxel = model.x_spacing * model.y_spacing * model.z_spacing;
  // The cast makes the whole product floating point. 2000 x 2000 x 1000 nodes are 4,000,000,000
  // voxels, more than a 32-bit integer holds.
  const double voxels = static_cast<double>(model.X_Nodes) * model.Y_Nodes * model.Z_Nodes;
  const auto line = [&](const char* label, const std::string& text) { m_lines.push_back(dotted(label, 58, text)); };
  m_lines.insert(m_lines.end(), {"Model Dimensions", "----------------", ""});
  line("X-Minimum (western-most node)", length(model.x_min));
  line("X-Maximum (eastern-most node)", length(model.x_max));
  line("X-Spacing (east/west node spacing)", length(model.x_spacing));
  line("X-Nodes (east/west points)", value(model.X_Nodes));
  line("Y-Minimum (southern-most node)", length(model.y_min));
  line("Y-Maximum (northern-most node)", length(model.y_max));
  line("Y-Spacing (north/south node spacing)", length(model.y_spacing));
  line("Y-Nodes (north/south points)", value(model.Y_Nodes));
  line("Z-Minimum (lowest node)", length(model.z_min));
  line("Z-Maximum (highest node)", length(model.z_max));
  line("Z-Spacing (vertical)", length(model.z_spacing));
  line("Z-Nodes (vertical points)", value(model.Z_Nodes));
  line("Voxel Volume", value(voxel) + " Cubic " + o.length_units);
  line("Total Voxels", value(voxels));
  // Every node counts as a full voxel, so the volume reaches half a spacing beyond the outer
  // nodes: 11 nodes 10 apart span 100 but count as 110 along that axis.
  line("Model Volume", value(voxel * voxels) + " Cubic " + o.length_units);
  m_lines.push_back("");
}

// The statistics come from the model file as it stands at the call, so a section must follow its
// step before the next one rewrites the file. Without a report it returns before computing
// anything, and failed statistics add no section.
void TVolumetrics::statistics_section(const std::string& model_file, const std::string& caption, bool show_volume) {
  const TOre_Volumetrics_Options& o = m_options;
  if (!o.create_report) return;
  TBlock_Stats stats;
  stats.File_Name = model_file;
  if (!stats.Compute_Stats_From_File()) return;
  const auto value = [&](double v) { return Real_To_Text(o.decimals, v); };
  if (!o.verbose_report) {
    std::string line = caption + " ";
    // "After Polygon Clipping" and its blank take 23 characters, so 38 dots follow and the volumes
    // line up from one step to the next. A caption of 61 characters or more gets no dots.
    if (line.size() < 61) line.append(61 - line.size(), '.');
    // In a model of ones and zeros the non-zero volume is the ore volume, which is why the ore
    // sections show it and the grade model's section does not.
    if (show_volume) line += " " + volume_text(stats.non_zero_volume);
    m_lines.push_back(line);
    return;
  }
  std::string heading = caption + ":";
  if (show_volume) heading += " " + volume_text(stats.non_zero_volume);
  m_lines.push_back(heading);
  m_lines.push_back(std::string(heading.size(), '-'));
  m_lines.push_back("");
  m_lines.push_back("   Minimum node value ....... " + value(stats.min));
  // A minimum above 1E26 is taken to mean that no node above zero was found, and prints as n/a.
  m_lines.push_back("   Minimum node value > 0 ... " +
                    (stats.min_non_zero > 1E26 ? std::string("n/a") : value(stats.min_non_zero)));
  m_lines.push_back("   Maximum node value ....... " + value(stats.max));
  m_lines.push_back("   Mean node value .......... " + value(stats.mean));
  m_lines.push_back("   Mean node value (nodes>0). " + value(stats.non_zero_mean));
  m_lines.push_back("   Sum of all node values ... " + value(stats.Sum));
  m_lines.push_back("   Non-zero nodes ........... " + Integer_To_Grouped_Text(stats.non_zero_nodes));
  m_lines.push_back("   Non-Zero Volume .......... " + value(stats.non_zero_volume) + " Cubic " + o.length_units);
  m_lines.push_back("   Null Voxels .............. " + std::to_string(stats.null_voxels));
  m_lines.push_back("");
}

// Classes the ore that is left in the model, so it belongs after the last rule or clip. If the
// classing fails, the report gets no distance section.
void TVolumetrics::distance_section() {
  const TOre_Volumetrics_Options& o = m_options;
  double proven = 0, probable = 0, inferred = 0, unclassified = 0;
  // The proven result stands before the three cutoffs and the other results after them. All are
  // doubles, so the compiler will not notice two cutoffs or two results exchanged.
  if (!Solid_Distance_Qualification(m_points, o.boolean_model, proven, o.proven_distance, o.probable_distance,
                                    o.inferred_distance, probable, inferred, unclassified))
    return;
  const auto length = [&](double v) { return Real_To_Text(o.decimals, v) + " " + o.length_units; };
  m_lines.insert(
      m_lines.end(),
      {"", "Distance-Qualified Reserves", "---------------------------", "",
       "   Proven Reserves ..... " + volume_text(proven), "   Probable Reserves ... " + volume_text(probable),
       "   Inferred Reserves ... " + volume_text(inferred), "   Unclassified ........ " + volume_text(unclassified), "",
       "   Proven Reserve Cutoff Distance ..... " + length(o.proven_distance),
       "   Probable Reserve Cutoff Distance ... " + length(o.probable_distance),
       "   Inferred Reserve Cutoff Distance ... " + length(o.inferred_distance)});
}

// False when the user chose to abort the run for want of the polygon.
bool TVolumetrics::polygon_clip() {
  const TOre_Volumetrics_Options& o = m_options;
  if (Misc_Table_Exists(o.polygon_name, mttPolygon)) {
    // The clip reads and rewrites the same ore model, as the rules do, so the section below shows
    // what it left.
    Clip_Solid_By_Polygon(o.boolean_model, o.boolean_model, o.polygon_name, 0, false, false);
    statistics_section(o.boolean_model, "After Polygon Clipping", true);
    return true;
  }
  const std::string text = "Unable to locate " + o.polygon_name + " polygon table.  " +
                           "To continue the calculation (without polygon clipping) select the Ignore option below.";
  // Only the window can answer (Continue or Halt, asked here, mid-run). A
  // script, or a run without the window, cannot: reserves that silently miss
  // their clip would be taken for clipped ones, so it stops.
  if (Zardoz_Get_Batch_Mode() || !o.Go_On_Without_Polygon) {
    Zardoz_Error(text);
    return false;
  }
  // The callback is set here: an empty one was turned away above, and calling it would throw. An
  // answer of true leaves the ore unclipped and adds no polygon section to the report.
  return o.Go_On_Without_Polygon(text);
}

// Two makers draw into the same S2D: first the grid diagram, then the composed map around it.
void TVolumetrics::make_map() {
  const TOre_Volumetrics_Options& o = m_options;
  Zardoz_Show_Line("Generating 2D diagram ...");
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  // A copy, so that 2D can be forced on and 3D off here while the run's options stay as given.
  TGrid_Map_Options map = o.Map;
  map.make_2d_diagram = true;
  map.make_3d_diagram = false;
  TGridMap maker(nullptr, S2D.get(), nullptr, map);
  maker.grid_name = o.grid_model;
  maker.layer_name = "Resource Map";
  if (!maker.Make_Grid_Diagram()) {
    // Dropping the object lets the caller see a null S2D instead of a half-made map.
    S2D.reset();
    return;
  }
  TUltra_Map_Options composer_options = o.Composer;
  composer_options.include_color_legend = false;
  TUltraMap composer(S2D.get(), composer_options);
  composer.include_background_image = composer_options.plot_background;
  composer.include_grid_map = true;
  composer.grid_name = o.grid_model;
  composer.include_borehole_locations = composer_options.include_boreholes;
  composer.Process("Reserve Map");
}

// Draws the ore model as the last rule left it, so it must not run before the rules.
void TVolumetrics::make_block_diagram() {
  const TOre_Volumetrics_Options& o = m_options;
  Zardoz_Show_Line("Generating 3D diagram ...");
  S3D = std::make_unique<s3d_object>("", true);
  // Only the ore voxels show: the filter keeps 0.1 .. 1.
  S3D->solid_cold_to_hot(S3D->DataNode, o.boolean_model, "Solid", o.iso_surface, o.voxel_style, 0.5, 1, true, 0.1, 1,
                         o.iso_mesh, -1E27, o.scheme_intervals);
}

bool TVolumetrics::Process() {
  const TOre_Volumetrics_Options& o = m_options;
  if (o.boolean_model.empty()) {
    Report_Run_Warning(std::string(), 1091);
    return false;
  }
  if (o.surface_grid.empty()) {
    Report_Run_Warning(std::string(), 1092);
    return false;
  }
  // The samples are needed only by the distance steps, yet a run that finds none ends here
  // whatever was asked for.
  if (!Extract_IData_Particles(o.Particle_Type, false, "", o.track, extract_all_g_data, o.G_Filter, false, m_points) ||
      m_points.Population == 0)
    return false;
  // A second run on the same object starts a fresh report.
  m_lines.clear();
  // model_dimensions does not check create_report itself, so it is checked here;
  // statistics_section does, so the next line need not.
  if (o.create_report && o.verbose_report) model_dimensions();
  if (o.verbose_report) statistics_section(o.initial_model, "Original Model Statistics", false);

  Zardoz_Show_Line("Converting the grade model to ore and waste ...");
  // Grades inside the window become 1 and the others 0: with 2 to 10, a grade of 5 is ore and 12
  // is waste. Every later step reads this model, so a failure ends the run.
  if (!Solid_Boolean_Filter(o.initial_model, o.boolean_model, o.min_grade, o.max_grade, 1, 0)) return false;
  statistics_section(o.boolean_model,
                     "Ore (1) vs Non-Ore (0) Statistics (" + Real_To_Text(o.decimals, o.min_grade) + " to " +
                         Real_To_Text(o.decimals, o.max_grade) + ")",
                     true);
  // Stopping at this point leaves no new report, since the lines are still only in memory; the ore
  // model file stays as last rewritten.
  if (Zardoz_Stop_Cancelled()) return false;
  // Each rule rewrites the ore model in place; one that fails has said why
  // and leaves it as it was, so its section shows the unchanged model.
  if (o.interburden_filter) {
    // Thin waste is filled before thin ore is removed, and the order matters. Two ore beds of 3
    // split by 1 of waste, with limits of 2 for interbeds and 5 for zones, join into a zone of 7
    // and stay; the other way round, both beds would go.
    Solid_Ore_Filter(o.boolean_model, o.boolean_model, 6, o.surface_grid, true, o.max_interbed_thickness);
    statistics_section(
        o.boolean_model,
        "After Converting Thin (< " + Real_To_Text(6, o.max_interbed_thickness) + ") Interburden Units To Ore", true);
  }
  if (o.zone_thickness_filter) {
    Solid_Ore_Filter(o.boolean_model, o.boolean_model, 4, o.surface_grid, true, o.min_zone_thickness);
    statistics_section(
        o.boolean_model,
        "After Removing Thin (<= " + Real_To_Text(o.decimals, o.min_zone_thickness) + ") Ore Zones To Waste", true);
  }
  if (o.total_ore_filter) {
    // Counts only the ore the zone rule kept. With a zone minimum of 2 and a total minimum of 5,
    // zones of 4 and 1 leave 4 and the column loses its ore, though together they made 5.
    Solid_Ore_Filter(o.boolean_model, o.boolean_model, 5, o.surface_grid, true, o.total_ore_filter_min);
    statistics_section(
        o.boolean_model,
        "After Removing Ore Where Total Ore Thickness is less than " + Real_To_Text(o.decimals, o.total_ore_filter_min),
        true);
  }
  if (o.overburden_filter) {
    // The kind of ratio comes from the options, unlike the fixed rule numbers above. It is
    // measured on the ore and waste as the earlier rules left them.
    Solid_Ore_Filter(o.boolean_model, o.boolean_model, o.overburden_filter_type, o.surface_grid, true,
                     o.max_stripping_ratio);
    statistics_section(o.boolean_model,
                       "After implementing " + Real_To_Text(6, o.max_stripping_ratio) +
                           ":1 overburden/interburden (stripping ratio) filter",
                       true);
  }
  if (Zardoz_Stop_Cancelled()) return false;
  if (o.polygon_clipping && !polygon_clip()) return false;
  if (o.distance_filter) {
    Solid_Distance_Filter(m_points, o.boolean_model, o.boolean_model, o.distance_cutoff);
    statistics_section(o.boolean_model, "After distance (" + Real_To_Text(6, o.distance_cutoff) + ") filter", true);
  }
  if (Zardoz_Stop_Cancelled()) return false;

  // The ore model no longer changes from here on, so the grid, the distance classes and the block
  // diagram all describe the same ore.
  if (!Solid_Column_Sum_To_Grid(o.boolean_model, o.grid_model)) return false;
  if (o.density_conversion) {
    Zardoz_Show_Line("Converting node values from thicknesses to mass units ...");
    // The grid lies on the model's XY lattice, so its cell is the column's.
    if (!Grid_Density_Conversion(o.grid_model, o.grid_model, o.density_factor)) return false;
  }
  if (o.create_report && o.distance_qual) distance_section();
  if (o.create_report) {
    std::string text;
    for (const std::string& line : m_lines) text += line + "\r\n";
    // Any section added to m_lines after this write would be missing from the report. A stop just
    // below still leaves the finished report on disk.
    platform::Write_File_Atomically(o.Report_Name, text);
  }
  if (Zardoz_Stop_Cancelled()) return false;
  if (o.make_map) make_map();
  if (o.grid_report) Grid_Statistics_Report(o.grid_model, o.directional_analyses, o.Grid_Stat_Name);
  if (o.create_block_diagram) make_block_diagram();
  return true;
}
