/*
 * Measures a grid file, writes the result as a text report, collects node values for histograms,
 * and builds flat or tilted plane grids. For a report, the grid is loaded and its figures are kept
 * in the statistics object's fields, which the line builder then formats, so the computing step
 * must succeed before any lines are asked for. Slope, aspect and strike come from one three-node
 * calculation shared by the report and the histogram, so both leave out the same nodes. The plane
 * builder works apart from these: it sizes a grid from points, fills it, may shift it to a
 * reference height, and saves it.
 */
#include "modeling/gridding/grid_statistics.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/units.h"
#include "core/angles.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/menu_settings.h"
#include "core/plane_orientation.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/points/particles.h"
#include "platform/errors/ov_error.h"

namespace {


// The length word is expected to bring its own leading space, so " Feet" becomes " Square Feet". A
// unit without a length word gives an empty text, and the number is then printed bare.
std::string area_word(TOV_Units u) {
  const std::string length = XY_Length_Word(u);
  return length.empty() ? "" : " Square" + length;
}

// Only the two linear z units give a word; with any other z unit the volume is printed without
// one.
std::string volume_word(TOV_Units z) {
  if (z == Linear_Feet) return " Cubic Feet";
  if (z == Linear_Meters) return " Cubic Meters";
  return "";
}

std::string r6(double v) { return Real_To_Text(6, v); }

// The date follows the process format settings, while the time is fixed as 24-hour hh:mm:ss. Those
// eight characters and the terminator fit well within the 16-byte buffer.
std::string local_date_time(double value) {
  const TDateTimeParts p = Decode_Date_Time(value);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", p.Hour, p.Minute, p.Second);
  return Date_To_Short_Text(value, Process_Format_Settings()) + " " + time;
}

}  // namespace

// Strike is a line without a sense of direction, so angles half a turn apart are folded together.
// For aspects from 0 to 360 the result is above 0 and at most 180: aspect 300 gives 390, then 210,
// then 30, while aspect 90 stays at 180 because the test is strictly greater.
double Strike_From_Aspect(double aspect) {
  double strike = aspect + 90;
  while (strike > 180) strike -= 180;
  return strike;
}

// Fits a plane through the node, one neighbour along x and one along y. When it returns false,
// slope and aspect have not been set, so callers must skip the node rather than read them.
bool Node_Slope_Aspect(const TGrd& grid, std::int32_t x, std::int32_t y, double& slope, double& aspect) {
  // The next node is used, except in the last column or row, which looks back instead: with 5
  // columns, node 4 pairs with node 3. A grid only one node wide gives -1 here, which the
  // following test rejects.
  const std::int32_t x1 = x + 1 < grid.X_Nodes ? x + 1 : x - 1;
  const std::int32_t y2 = y + 1 < grid.Y_Nodes ? y + 1 : y - 1;
  if (x1 < 0 || y2 < 0) return false;
  const double z0 = grid.data[x][y], z1 = grid.data[x1][y], z2 = grid.data[x][y2];
  // One null among the three rejects the node, even if the neighbour on the opposite side is
  // defined.
  if (Is_No_Data(z0) || Is_No_Data(z1) || Is_No_Data(z2)) return false;
  Three_Point_Dip_Direction({grid.X_Global(x), grid.Y_Global(y), z0}, {grid.X_Global(x1), grid.Y_Global(y), z1},
                            {grid.X_Global(x), grid.Y_Global(y2), z2}, slope, aspect);
  return true;
}

// Fills the fields that Report_Lines prints. A failed load returns false before any of them is
// changed, so the object then holds no new results.
bool TGrid_Stats::Compute_Stats_From_File() {
  Zardoz_Show_Line("Evaluating " + File_Name + " grid statistics...");
  TGrd grid;
  // Load is given a local copy, so File_Name stays as the caller set it and is what the report
  // shows.
  std::string name = File_Name;
  if (!grid.Load(name, "")) return false;
  Date_Created = File_Date_Local(name);
  x_nodes = grid.X_Nodes;
  x_min = grid.X_Min;
  x_max = grid.X_Max;
  x_spacing = grid.x_spacing;
  y_nodes = grid.Y_Nodes;
  y_min = grid.Y_Min;
  y_max = grid.Y_Max;
  y_spacing = grid.y_spacing;
  total_nodes = x_nodes * y_nodes;
  cell_area = x_spacing * y_spacing;
  // Counts a full cell for every node, nulls included, so it exceeds the map area in the report,
  // which spans only from outer node to outer node. With 11 by 11 nodes at a spacing of 10, this
  // is 121 * 100 = 12100, against 100 * 100 = 10000.
  grid_area = total_nodes * cell_area;
  // -1.7E308 in both fields marks a centre that could not be found. Report_Lines compares with the
  // same literal exactly and prints "n/a", so the two places must change together.
  if (!grid.CenterOfMass(center_of_mass_x, center_of_mass_y)) center_of_mass_x = center_of_mass_y = -1.7E308;
  XY_Units = grid.XY_Units;
  Z_Units = grid.Z_Units;
  LCS_Lon = grid.LCS_Lon;
  LCS_Lat = grid.LCS_Lat;
  SPC_Zone = grid.SPC_Zone;
  UTM_Datum = grid.UTM_Datum;
  UTM_Zone = grid.UTM_Zone;
  Notes = grid.Notes;
  Node_Stats.Initialize();
  Node_Stats.Report_Title = "Univariate Node Statistics:";
  for (std::int32_t x = 0; x < x_nodes; ++x)
    for (std::int32_t y = 0; y < y_nodes; ++y) Node_Stats.Add(grid.data[x][y]);
  Node_Stats.Process();
  // Volume: the sum of value times cell area over the defined nodes (nulls
  // hold none). A flat grid has one too: a layer of one thickness everywhere
  // (an ore thickness, an isopach) holds that thickness times the cell area
  // at every node, not nothing.
  volume = non_zero_node_area = 0;
  for (std::int32_t x = 0; x < x_nodes; ++x)
    for (std::int32_t y = 0; y < y_nodes; ++y) {
      const double v = grid.data[x][y];
      if (Is_No_Data(v)) continue;
      // Negative values take away from the volume but still count as non-zero area. With a cell
      // area of 100 and nodes 2, -0.5, 0 and null, the volume is 200 - 50 = 150 and the non-zero
      // area is 200.
      volume += v * cell_area;
      if (std::fabs(v) > 1E-8) non_zero_node_area += cell_area;
    }
  // These three sets are filled only under this flag, and Report_Lines tests the same flag before
  // printing them, so it must not be switched on between the two calls.
  if (Directional_Analyses) {
    Zardoz_Show_Line("Evaluating slope/aspect ...");
    Slope_Stats.Initialize();
    Aspect_Stats.Initialize();
    Strike_Stats.Initialize();
    Slope_Stats.Report_Title = "Univariate Slope* Statistics:";
    Aspect_Stats.Report_Title = "Univariate Aspect* Statistics:";
    Strike_Stats.Report_Title = "Univariate Strike* Statistics:";
    for (std::int32_t x = 0; x < x_nodes; ++x) {
      for (std::int32_t y = 0; y < y_nodes; ++y) {
        double slope, aspect;
        if (!Node_Slope_Aspect(grid, x, y, slope, aspect)) continue;
        Slope_Stats.Add(slope);
        Aspect_Stats.Add(aspect);
        Strike_Stats.Add(Strike_From_Aspect(aspect));
      }
      Zardoz_Progress(x + 1, x_nodes);
    }
    Slope_Stats.Process();
    Aspect_Stats.Process();
    Strike_Stats.Process();
  }
  return true;
}

// Formats what Compute_Stats_From_File stored and reads nothing from the grid file itself.
std::vector<std::string> TGrid_Stats::Report_Lines() {
  const std::string xu = XY_Length_Word(XY_Units), au = area_word(XY_Units), vu = volume_word(Z_Units);
  std::vector<std::string> out{"Grid Model Statistics", "---------------------", ""};
  out.push_back("   Grid Name ................................. " + File_Name);
  out.push_back("      File date .............................. " + local_date_time(Date_Created));
  out.insert(out.end(), {"", "   Dimensions:", ""});
  out.push_back("      X-Minimum (western-most node) .......... " + r6(x_min) + xu);
  out.push_back("      X-Maximum (eastern-most node) .......... " + r6(x_max) + xu);
  out.push_back("      X-Spacing (east/west node spacing) ..... " + r6(x_spacing) + xu);
  out.push_back("      X-Nodes (east/west points) ............. " + Integer_To_Grouped_Text(x_nodes) + " Nodes");
  out.push_back("");
  out.push_back("      Y-Minimum (southern-most node) ......... " + r6(y_min) + xu);
  out.push_back("      Y-Maximum (northern-most node) ......... " + r6(y_max) + xu);
  out.push_back("      Y-Spacing (north/south node spacing) ... " + r6(y_spacing) + xu);
  out.push_back("      Y-Nodes (north/south points) ........... " + Integer_To_Grouped_Text(y_nodes) + " Nodes");
  out.push_back("");
  out.push_back("      Total Nodes ............................ " + Integer_To_Grouped_Text(total_nodes) + " Nodes");
  out.push_back("");
  for (const std::string& line : Node_Stats.Report()) out.push_back("   " + line);
  out.insert(out.end(), {"   Area/Volume:", ""});
  out.push_back("      Center of Mass (x,y) ................... " +
                (center_of_mass_x == -1.7E308 || center_of_mass_y == -1.7E308
                     ? std::string("n/a")
                     : r6(center_of_mass_x) + xu + " , " + r6(center_of_mass_y) + xu));
  out.push_back("      Cell Area .............................. " + r6(cell_area) + au);
  out.push_back("      Map Area (X*Y) ......................... " + r6((x_max - x_min) * (y_max - y_min)) + au);
  out.push_back("      Grid Area (Sum(Cell Area)).............. " + r6(grid_area) + au);
  // The trailing asterisk points to the footnote near the end of the report, as do those in the
  // slope, aspect and strike titles.
  out.push_back("      Model Volume (Sum(Cell Area*Z)) ........ " + r6(volume) + vu + "*");
  out.push_back("      Non-Zero node area ..................... " + r6(non_zero_node_area) + au);
  out.push_back("");
  if (Directional_Analyses)
    for (TUniStats* s : {&Slope_Stats, &Aspect_Stats, &Strike_Stats})
      for (const std::string& line : s->Report()) out.push_back("   " + line);
  out.insert(out.end(), {"   Projection Information:", ""});
  out.push_back("      XY (Horizontal) Units .................. " + std::string(Unit_Table[XY_Units].Name));
  out.push_back("      Z (Vertical) Units ..................... " + std::string(Unit_Table[Z_Units].Name));
  out.push_back("");
  // Only local, state plane and UTM units have origin or zone details; for other units this block
  // adds nothing.
  if (XY_Units == XY_LCS_Feet || XY_Units == XY_LCS_Meters) {
    out.push_back("      LCS (Local Coordinate System) Origin:");
    out.push_back("         Longitude ........................... " + r6(LCS_Lon) + " Degrees");
    out.push_back("         Latitude ............................ " + r6(LCS_Lat) + " Degrees");
  } else if (XY_Units == XY_SPC_Feet || XY_Units == XY_SPC_Meters) {
    out.push_back("      SPC (State Plane Coordinate) Zone ...... " + SPC_Zone_Caption(SPC_Zone, true));
  } else if (XY_Units == XY_UTM_Feet || XY_Units == XY_UTM_Meters) {
    out.push_back("      UTM (Universal Transverse Mercator):");
    out.push_back("         Datum (Spheriod) .................... " + Datum_Caption(UTM_Datum, true));
    out.push_back("         Zone ................................ " + UTM_Zone_Caption(UTM_Zone, true));
  }
  out.push_back("");
  out.push_back(
      "* Volumetric, slope, aspect, and strike computations assume that the z-values for the grid nodes represent "
      "linear dimensions (i.e. elevations or depths in meters or feet).  These numbers do not apply to grids in which "
      "the z-values represent geochemical, geophysical, geotechnical, etc. properties.");
  out.insert(out.end(), {"", "Notes (Metadata)", "", "   " + Notes});
  return out;
}

// The whole text is assembled first, with CR LF after each line, and handed over in a single save.
void TGrid_Stats::Create_Report(const std::string& Report_File_Name) {
  Zardoz_Show_Line("Generating report ...");
  std::string text;
  for (const std::string& line : Report_Lines()) text += line + "\r\n";
  Save_File_Safely(Report_File_Name, text);
}

bool Grid_Statistics_Report(const std::string& grid_file, bool directional, const std::string& report_file) {
  // The report was asked for this grid, so a missing one is named whatever
  // the missing-grid preference says (the grid loader names it only when the
  // preference is set); a damaged file says what is wrong with it as it is
  // read.
  std::error_code error;
  // The error-code overload does not throw on a file system failure; such a failure reads as a
  // missing file and is reported the same way.
  if (!std::filesystem::exists(grid_file, error)) {
    Zardoz_Error("Unable to locate grid file (" + grid_file + ").");
    return false;
  }
  TGrid_Stats stats;
  stats.File_Name = grid_file;
  stats.Directional_Analyses = directional;
  const bool computed = stats.Compute_Stats_From_File();
  if (computed) stats.Create_Report(report_file);
  Zardoz_Close();
  return computed;
}

// The report name is fixed, so each successful run replaces the previous report in the project
// folder. Nothing is shown when the statistics could not be computed.
void Show_Grid_Statistics(const std::string& grid_file, bool directional) {
  const std::string report = (std::filesystem::path(Current_Project_Folder()) / "Untitled.Txt").string();
  if (Grid_Statistics_Report(grid_file, directional, report)) Show_Text_File(report);
}

// data_type 1 collects the defined node values, 2 slope, 3 aspect and 4 strike; any other number
// leaves the list empty yet still returns true. The list is cleared only after a successful load,
// so on false it keeps its old contents.
bool Grid_Histogram_Values(const std::string& grid_file, std::int32_t data_type, std::vector<double>& values) {
  TGrd grid;
  std::string name = grid_file;
  if (!grid.Load(name, "")) return false;
  values.clear();
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      if (data_type == 1) {
        if (!Is_No_Data(grid.data[x][y])) values.push_back(grid.data[x][y]);
        continue;
      }
      if (data_type < 2 || data_type > 4) continue;
      double slope, aspect;
      if (!Node_Slope_Aspect(grid, x, y, slope, aspect)) continue;
      values.push_back(data_type == 2 ? slope : data_type == 3 ? aspect : Strike_From_Aspect(aspect));
    }
    Zardoz_Progress(x + 1, grid.X_Nodes);
  }
  return true;
}

// Sizing comes first, so a failure there ends the run before a grid is allocated. Every false
// return ahead of Save leaves the grid file unwritten.
bool grid_initialize_object::Process(const TParticles& Particles) {
  if (!Grid_Dimensions_From_Particles(grid_size, Particles)) return false;
  TGrd grid;
  grid.AllocateNewGrid(Grid_Dimensions);
  grid.Initialize(horizontal ? default_z : 0);
  if (!horizontal) {
    // The tangent grows without bound towards 90 degrees, so no finite drop per unit exists there.
    // The absolute value applies the same limit to negative dips.
    if (std::fabs(dip_amount) >= 90) {
      Zardoz_Error("A plane dipping 90 degrees cannot be a grid surface.", 0);
      return false;
    }
    // The plane descends toward its dip direction, as dip directions are
    // measured everywhere else (the slope and aspect of this very grid give
    // back the direction and the amount): tan(apparent dip) is the drop per
    // unit of distance along each axis.
    const double tan_north = std::tan(Apparent_Dip(dip_amount, dip_direction, 0) * Radians_Per_Degree);
    const double tan_east = std::tan(Apparent_Dip(dip_amount, dip_direction, 90) * Radians_Per_Degree);
    // Heights are measured from node (0, 0), which gets zero; default_z plays no part in a tilted
    // plane. A 45 degree dip towards 90 has an east tangent of 1 and a north tangent of about 0,
    // so with a spacing of 10 column 3 lies at -30.
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
      for (std::int32_t j = 0; j < grid.Y_Nodes; ++j)
        grid.Save_Node(i, j, -(i * grid.x_spacing * tan_east + j * grid.y_spacing * tan_north));
  }
  if (pivot) {
    // The reference point is turned into node indices, so the reference height is met at that
    // node. A point outside the grid only raises a warning, and the grid is still saved unshifted.
    const std::int32_t x = grid.X_Local(reference_x), y = grid.Y_Local(reference_y);
    if (x < 0 || x >= grid.X_Nodes || y < 0 || y >= grid.Y_Nodes) {
      Report_Run_Warning("Warning: Reference point is not within grid.", 0);
    } else {
      // Taken once before the loop, because the loop rewrites the reference node too. If that node
      // is at -30 and reference_z is 100, every node rises by 130 and the slope is unchanged. On a
      // horizontal grid this cancels default_z, leaving all nodes at reference_z.
      const double shift = reference_z - grid.data[x][y];
      for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
        for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) grid.Save_Node(i, j, grid.data[i][j] + shift);
    }
  }
  return grid.Save(grid_name);
}

// Carries the arguments into the object and runs it. The dip values matter only when horizontal is
// false, default_z only when it is true, and the reference values only with pivot.
bool Initialize_Grid_File(const TParticles& points, const TGrid_Size_Options& grid_size, const std::string& grid_file,
                          bool horizontal, double default_z, double dip_direction, double dip_amount, bool pivot,
                          double reference_x, double reference_y, double reference_z) {
  grid_initialize_object object;
  object.grid_name = grid_file;
  object.grid_size = grid_size;
  object.horizontal = horizontal;
  object.default_z = default_z;
  object.dip_direction = dip_direction;
  object.dip_amount = dip_amount;
  object.pivot = pivot;
  object.reference_x = reference_x;
  object.reference_y = reference_y;
  object.reference_z = reference_z;
  return object.Process(points);
}
