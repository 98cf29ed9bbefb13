/*
 * Estimates the reserves of a seam by gridding its thickness samples and then zeroing the nodes
 * that fail each chosen filter. Process calls run, which works on one grid file, grid_name: a
 * filter makes a grid of ones and zeros on the same lattice and multiplies it into that file.
 * After a successful step statistics_section reads the file back and adds its volume to m_lines,
 * which Process writes out as the report. The order matters: the first gridding settles m_lattice
 * for all later grids, and the density conversion follows the last volume figure. The diagrams
 * come last and show the finished grid.
 */
#include "tools/volumetrics/grid_reserves.h"

#include <cmath>
#include <utility>

#include "core/file_utilities.h"
#include "core/loop_progress.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/misc_table.h"
#include "datasheet/super_grid.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"
#include "platform/atomic_file.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Grid_Grid_Math: a null in either grid gives null.
constexpr std::int32_t Null_Gives_Null = 0;
constexpr std::int32_t Multiply = 3, Divide = 4;

// Pads a label with dots up to the column so that the values line up. A label of 6 characters and
// its space leave 41 dots for column 48; a label that is already longer gets none and pushes its
// value to the right.
std::string dotted(const std::string& label, std::size_t column) {
  std::string line = label + " ";
  if (line.size() < column) line.append(column - line.size(), '.');
  return line;
}

}  // namespace

TGrid_Reserves::TGrid_Reserves(TGrid_Reserves_Options options, TSuperGrid* data_grid)
    : m_options(std::move(options)), m_data_grid(data_grid) {}

// Defined here, where the diagram classes are complete types, as the owning pointers need in order
// to delete them.
TGrid_Reserves::~TGrid_Reserves() = default;

std::string TGrid_Reserves::volume_text(double volume) const {
  const TGrid_Reserves_Options& o = m_options;
  // With density conversion the mass comes first and the volume follows in parentheses: 1000 cubic
  // units at a factor of 2.5 give 2500 mass units. The argument must therefore be a plain volume,
  // not yet multiplied by the factor.
  const std::string cubic = Real_To_Text(o.decimals, volume) + " " + "Cubic " + o.length_units;
  if (!o.density_conversion) return cubic;
  return Real_To_Text(o.decimals, volume * o.density_factor) + " " + o.mass_units + " (" + cubic + ")";
}

bool TGrid_Reserves::extract(std::int32_t z_column, TParticles& points) const {
  points.Initialize(XYZ_Particles);
  return Extract_XYZ_Particles(m_options.x_column, m_options.y_column, z_column, -1, -1, false, 3, false, points,
                               m_options.Threads);
}

// An attribute gridded on the thickness grid's lattice, so that the two
// combine node by node.
bool TGrid_Reserves::grid_on_lattice(TParticles points, const std::string& file) {
  // The gridding call gets a copy, so whatever it does to its lattice argument leaves m_lattice as
  // the thickness grid set it.
  blok_type lattice = m_lattice;
  return Grid_Particles_To_File(std::move(points), m_options.Gridding, lattice, false, file);
}

// RGR3: each node's distance to the nearest thickness sample.
bool TGrid_Reserves::distance_grid() {
  TParticles points;
  if (!extract(m_options.thickness_column, points)) return false;
  // Starts from the user's gridding options and turns off what would alter a distance:
  // declustering would change the set of samples, and smoothing or a logarithmic scale would
  // change the node values.
  TGridding_Options distance = m_options.Gridding;
  distance.METHOD = gmDistance_To_Point;
  distance.DECLUSTER = false;
  distance.LOGARITHMIC = distance.HIGH_FIDELITY = distance.POLYENHANCE = distance.SMOOTH = distance.DENSIFY = false;
  blok_type lattice = m_lattice;
  return Grid_Particles_To_File(std::move(points), distance, lattice, false, m_rgr3);
}

void TGrid_Reserves::parameter(const std::string& label, double value, bool with_units) {
  std::string line = dotted("   " + label, 48) + " " + Real_To_Text(m_options.decimals, value);
  if (with_units) line += " " + m_options.length_units;
  m_lines.push_back(line);
}

// Needs m_lattice and m_filter_names, so it can run only after the thickness grid has been made.
// Skipped filters keep their place in the array, so k still picks the right name.
void TGrid_Reserves::verbose_sections(const TParticles& points) {
  const TGrid_Reserves_Options& o = m_options;
  if (o.thickness_filter) parameter("Minimum acceptable thickness", o.min_thickness, true);
  if (o.stripping_filter) parameter("Maximum acceptable stripping ratio", o.stripping_ratio, false);
  for (std::size_t k = 0; k < o.filters.size(); ++k) {
    if (!o.filters[k].active) continue;
    parameter("Minimum acceptable " + m_filter_names[k], o.filters[k].minimum, false);
    parameter("Maximum acceptable " + m_filter_names[k], o.filters[k].maximum, false);
  }
  if (o.distance_filter) parameter("Minimum acceptable distance from drill hole", o.distance_cutoff, true);
  if (o.distance_qual) {
    parameter("\"Proven Reserves\" cutoff distance", o.proven_distance, true);
    parameter("\"Probable Reserves\" cutoff distance", o.probable_distance, true);
    parameter("\"Inferred Reserves\" cutoff distance", o.inferred_distance, true);
  }
  if (o.polygon_clipping) {
    m_lines.push_back("");
    m_lines.push_back("   Polygon clipping based on vertices within " + o.polygon_name + " file.");
  }
  m_lines.insert(m_lines.end(), {"", "Raw Data (XYZ Input)", "--------------------", ""});
  parameter("X-Minimum (western-most coordinate)", points.X3.Min, true);
  parameter("X-Maximum (eastern-most coordinate)", points.X3.Max, true);
  parameter("Y-Minimum (southern-most coordinate)", points.Y3.Min, true);
  parameter("Y-Maximum (northern-most coordinate)", points.Y3.Max, true);
  parameter("Z-Minimum (minimum observed thickness)", points.Z3.Min, true);
  parameter("Z-Maximum (maximum observed thickness)", points.Z3.Max, true);
  m_lines.insert(m_lines.end(), {"", "Grid Dimensions", "---------------", ""});
  parameter("X-Minimum (western-most node)", m_lattice.x_min, true);
  parameter("X-Maximum (eastern-most node)", m_lattice.x_max, true);
  parameter("X-Spacing (east/west node spacing)", m_lattice.x_spacing, true);
  parameter("Y-Minimum (southern-most node)", m_lattice.y_min, true);
  parameter("Y-Maximum (northern-most node)", m_lattice.y_max, true);
  parameter("Y-Spacing (north/south node spacing)", m_lattice.y_spacing, true);
  m_lines.push_back("");
}

void TGrid_Reserves::statistics_section(const std::string& caption) {
  const TGrid_Reserves_Options& o = m_options;
  if (!o.create_report) return;
  TGrid_Statistics s;
  // The figures are read from the grid file and not carried along, so the call must come after the
  // step has written its result. If the file gives no statistics, the section is left out.
  if (!Grid_File_Statistics(o.grid_name, s)) return;
  if (!o.verbose_report) {
    m_lines.push_back(dotted(caption, 45) + " " + volume_text(s.Volume));
    return;
  }
  const std::string heading = caption + ":" + " " + volume_text(s.Volume);
  const auto length = [&](double v) { return Real_To_Text(o.decimals, v) + " " + o.length_units; };
  m_lines.insert(m_lines.end(),
                 {heading, std::string(heading.size(), '-'), "", "   Minimum node value ....... " + length(s.Minimum),
                  "   Minimum node value > 0 ... " + length(s.Smallest_Positive),
                  "   Maximum node value ....... " + length(s.Maximum),
                  "   Mean node value .......... " + length(s.Mean), "   Sum of all node values ... " + length(s.Sum),
                  "   Standard Deviation ....... " + length(s.Standard_Deviation),
                  "   Null nodes ............... " + std::to_string(s.Null_Count), ""});
}

// False when the user chose to abort the run for want of the polygon.
bool TGrid_Reserves::polygon_clip() {
  const TGrid_Reserves_Options& o = m_options;
  if (Misc_Table_Exists(o.polygon_name, mttPolygon)) {
    // Operation 2: every node outside the polygon takes the outer value.
    if (Clip_Grid_By_Polygon(o.grid_name, o.grid_name, o.polygon_name, "", "", 0, 0, 2))
      statistics_section("After Polygon Clipping");
    return true;
  }
  const std::string text = "Unable to locate " + o.polygon_name + " polygon file.  " +
                           "To continue the calculation (without polygon clipping) select the Ignore option below.";
  // Only the window can answer (Continue or Halt, asked here, mid-run). A
  // script, or a run without the window, cannot: reserves that silently miss
  // their clip would be taken for clipped ones, so it stops.
  if (Zardoz_Get_Batch_Mode() || !o.Go_On_Without_Polygon) {
    Zardoz_Error(text);
    return false;
  }
  // The user's answer becomes the result: true goes on with the unclipped grid, false ends the
  // run.
  return o.Go_On_Without_Polygon(text);
}

bool TGrid_Reserves::make_map() {
  const TGrid_Reserves_Options& o = m_options;
  // The range starts inside out, so the first real node value replaces both limits.
  double z_min = 1E27, z_max = -1E27;
  std::string scanned;
  Scan_Grid_Z_Range(o.grid_name, z_min, z_max, scanned, o.Threads);
  if (scanned.empty()) return false;
  // A grid with a single value has no range to divide into contours. The run then ends with a note
  // and without diagrams.
  if (std::fabs(z_max - z_min) < 1E-6) {
    Report_Run_Note("", 1114);
    return false;
  }
  // Only the diagrams asked for are created. The other pointer stays null, and the caller relies
  // on that to decide which outputs to add.
  if (o.make_2d) S2D = std::make_unique<S2D_Object>(scMap, true, "");
  if (o.make_3d) S3D = std::make_unique<s3d_object>("", true);
  TGrid_Map_Options map = o.Map;
  map.make_2d_diagram = o.make_2d;
  map.make_3d_diagram = o.make_3d;
  map.include_faults = false;
  TGridMap maker(m_data_grid, S2D.get(), S3D.get(), map);
  maker.z_min = z_min;
  maker.z_max = z_max;
  maker.grid_name = o.grid_name;
  maker.image_name.clear();
  maker.layer_name = "Resource Map";
  // The diagram is drawn only after the contour intervals have been confirmed.
  return maker.Confirm_Contour_Intervals(o.make_2d) && maker.Create_Diagram();
}

bool TGrid_Reserves::Process() {
  // The lines are collected in a member, so a second call would otherwise repeat the first report.
  m_lines.clear();
  const bool made = run();
  if (!made) {
    // A run that failed or was cancelled may have left a diagram half drawn; dropping both keeps
    // the caller from showing it.
    S2D.reset();
    S3D.reset();
  }
  // The report holds what was done, also when a step stopped the run.
  if (m_options.create_report) {
    std::string text;
    for (const std::string& line : m_lines) text += line + "\r\n";
    platform::Write_File_Atomically(m_options.Report_File_Name, text);
  }
  return made;
}

bool TGrid_Reserves::run() {
  const TGrid_Reserves_Options& o = m_options;
  // Working files: m_rgr1 holds an attribute and then its mask, m_rgr2 the stripping ratio, m_rgr3
  // the distances and m_rgr4 their mask. Steps reuse them, so none keeps its content for a later
  // filter.
  m_rgr1 = Make_Temp_File_Name("RGR1");
  m_rgr2 = Make_Temp_File_Name("RGR2");
  m_rgr3 = Make_Temp_File_Name("RGR3");
  m_rgr4 = Make_Temp_File_Name("RGR4");
  for (std::size_t k = 0; k < o.filters.size(); ++k)
    if (m_data_grid) m_filter_names[k] = m_data_grid->Column_Name(o.filters[k].column);
  if (o.create_report) m_lines.insert(m_lines.end(), {"Orvane 2D Volumetric Report", std::string(30, '-'), ""});

  TParticles samples;
  if (!extract(o.thickness_column, samples)) return false;
  m_lattice = o.Lattice;
  {
    // Gridding consumes its points, and the samples are needed again for the raw data section, so
    // a copy goes in. Here m_lattice itself is passed, unlike in the later griddings, so these
    // nodes are the ones the others share.
    TParticles points = samples;
    if (!Grid_Particles_To_File(std::move(points), o.Gridding, m_lattice, true, o.grid_name)) return false;
  }
  if (o.create_report && o.verbose_report) verbose_sections(samples);
  statistics_section("Initial Thickness Model");
  if (Zardoz_Stop_Cancelled()) return false;

  if (o.thickness_filter && Grid_Range_Filter(o.grid_name, o.grid_name, false, 0, 0, true, o.min_thickness, 0))
    statistics_section("After Applying Thickness Filter");

  if (o.stripping_filter) {
    // A zero thickness gives a ratio of 0: it passes, and adds nothing.
    TParticles overburden;
    // The ratio is overburden over thickness, and m_rgr1 is overwritten by the mask once the ratio
    // is in m_rgr2. With a limit of 10, an overburden of 30 over a thickness of 5 gives 6, mask 1,
    // and the thickness stays 5; over a thickness of 2 it gives 15, mask 0, and the thickness
    // becomes 0.
    if (extract(o.overburden_column, overburden) && grid_on_lattice(std::move(overburden), m_rgr1) &&
        Grid_Grid_Math(Divide, m_rgr1, o.grid_name, Null_Gives_Null, m_rgr2) &&
        Grid_Boolean_Filter(m_rgr2, m_rgr1, 0, o.stripping_ratio, 1, 0) &&
        Grid_Grid_Math(Multiply, o.grid_name, m_rgr1, Null_Gives_Null, o.grid_name))
      statistics_section("After Implementing Stripping Ratio Filter");
  }
  if (Zardoz_Stop_Cancelled()) return false;

  // Each active filter multiplies its mask into the same grid, so a node keeps its thickness only
  // if it passes them all. With limits 2 and 5, an attribute of 3 leaves the thickness as it is
  // and one of 6 makes it 0.
  for (std::size_t k = 0; k < o.filters.size(); ++k) {
    const TReserve_Attribute_Filter& f = o.filters[k];
    if (!f.active) continue;
    TParticles attribute;
    if (!extract(f.column, attribute)) continue;
    attribute.Decluster_XYZ(static_cast<TDeclustering_Method>(2), 10, false);
    if (grid_on_lattice(std::move(attribute), m_rgr1) &&
        Grid_Boolean_Filter(m_rgr1, m_rgr1, f.minimum, f.maximum, 1, 0) &&
        Grid_Grid_Math(Multiply, o.grid_name, m_rgr1, Null_Gives_Null, o.grid_name))
      statistics_section("After Implementing " + m_filter_names[k] + " Filter");
    if (Zardoz_Stop_Cancelled()) return false;
  }

  if (o.polygon_clipping && !polygon_clip()) return false;

  // Works like the attribute filters, with the distance to the nearest sample as the attribute: at
  // a cutoff of 100, a node 80 away is kept and one 120 away becomes 0.
  if (o.distance_filter && distance_grid() && Grid_Boolean_Filter(m_rgr3, m_rgr4, 0, o.distance_cutoff, 1, 0) &&
      Grid_Grid_Math(Multiply, o.grid_name, m_rgr4, Null_Gives_Null, o.grid_name))
    statistics_section("After Implementing Distance-Cutoff Filter");
  if (Zardoz_Stop_Cancelled()) return false;

  if (o.create_report && o.distance_qual && distance_grid()) {
    double proven = 0, probable = 0, inferred = 0, unclassified = 0;
    if (Grid_Distance_Qualification(o.grid_name, m_rgr3, o.proven_distance, o.probable_distance, o.inferred_distance,
                                    proven, probable, inferred, unclassified)) {
      // The four sums are thicknesses added over nodes, so the area of one cell turns them into
      // volumes: a sum of 40 on a spacing of 10 by 10 is 4000.
      const double cell = m_lattice.x_spacing * m_lattice.y_spacing;
      m_lines.insert(m_lines.end(), {"", "Distance-Qualified Reserves", "---------------------------", "",
                                     "   Proven Reserves ..... " + volume_text(proven * cell),
                                     "   Probable Reserves ... " + volume_text(probable * cell),
                                     "   Inferred Reserves ... " + volume_text(inferred * cell),
                                     "   Unclassified ........ " + volume_text(unclassified * cell)});
    }
  }
  // This must stay behind every volume line, since volume_text applies the density factor itself
  // and a converted grid would have it counted twice. From here on the file holds masses, and the
  // map shows those.
  if (o.density_conversion) {
    Zardoz_Show_Line("Converting node values from thicknesses to mass units ...");
    if (!Grid_Density_Conversion(o.grid_name, o.grid_name, o.density_factor)) return false;
  }
  if (Zardoz_Stop_Cancelled()) return false;
  return make_map();
}
