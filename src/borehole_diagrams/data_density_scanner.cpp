/*
 * Derives the project's extents, spacing and node counts from borehole collars or datasheet points
 * and saves them. Either scan loads the current project into the TScanner members, replaces the
 * extents it measured, and lets Horizontal_Spacing choose the horizontal spacing. Finish_Scan then
 * sets the vertical spacing, pads flat axes, optionally rounds everything to neat values and
 * stores the result. The steps work on the members alone, and the project is written only in the
 * last one, so a scan that fails or is cancelled earlier leaves it unchanged.
 */
#include "borehole_diagrams/data_density_scanner.h"

#include <cmath>
#include <string>
#include <vector>

#include "commands/command_services.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "modeling/extraction/datasheet_extractors.h"

namespace {

const char* const No_Distance_Message = "The average minimum distance is 0.\r\nCheck your resolution settings.";

// Refining towards 50 by 50 nodes shrinks the spacing by a tenth a step;
// an axis without extent never gains nodes, so it is left out, and the
// steps are bounded all the same.
constexpr int Most_Refinements = 200;

// Returns an open database or throws, so the caller needs no test of its own.
Tdm& project_database() {
  if (!dm || !dm->Connected()) throw EOvError("No project database is open: the boreholes cannot be scanned.");
  return *dm;
}

// A negative count rounds to tens and above: with -1, 1234 becomes 123.4, then 123, then 1230.
double rounded_to(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// The step of 1, 2, 2.5 or 5 times a power of ten nearest the spacing (by
// ratio), so that rounding changes the node count by as little as it can.
double nearest_nice_step(double spacing) {
  const double size = std::fabs(spacing);
  // Zero, NaN and infinity have no power of ten to start from and come back as given. For a
  // negative spacing the step is positive.
  if (!(size > 0) || !std::isfinite(size)) return spacing;
  // For 37 the decade is 10 and the candidates are 10, 20, 25, 50 and 100. By ratio 50 wins (50 /
  // 37 = 1.35 against 37 / 25 = 1.48), although 25 is closer by difference.
  const double decade = std::pow(10.0, std::floor(std::log10(size)));
  double best = decade;
  // The entry 10 is the start of the next decade; without it 8 would fall to 5 instead of rising
  // to 10.
  for (const double mantissa : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    const double step = mantissa * decade;
    if (std::fabs(std::log(step / size)) < std::fabs(std::log(best / size))) best = step;
  }
  return best;
}

struct TCollar {
  double x, y;
};

// The collars in BhId order in the output units.
std::vector<TCollar> borehole_collars(Tdm& module, bool all_holes) {
  TDbQuery query(module.ADOConnection1);
  query.SetSQL(module.ProviderSupp().AdjustQueryString(
      std::string("SELECT * FROM [Location] ") + (all_holes ? "" : "WHERE [Enabled] = :val ") + "ORDER BY [BhId]"));
  // The parameter exists only in the query that is limited to enabled holes.
  if (!all_holes) query.ParamByName("val").Value = TDbValue::Boolean(true);
  query.Open();
  std::vector<TCollar> collars;
  for (; !query.Eof(); query.Next()) {
    double x = 0, y = 0, z = 0, td = 0, ce = 0;
    // A hole whose collar cannot be computed is left out, so the list can be empty even when the
    // query has rows.
    if (module.Compute_Collar(query, module.OutXYUnits(), x, y, z, td, ce)) collars.push_back({x, y});
  }
  return collars;
}

// A fixed spacing the user typed is stored as it is, so it must give a
// lattice: a negative one would store negative node counts, a zero
// horizontal one collapse the project to one node across. A zero vertical
// spacing is the project without a third dimension and stays allowed.
bool fixed_spacings_usable(std::int32_t xy_method, double xy_spacing, std::int32_t z_method, double z_spacing) {
  std::string wrong;
  // Only a spacing that its method will use is tested: the horizontal one for method 1, the
  // vertical one for method 0. The negated comparison refuses NaN too. When both are wrong, the
  // horizontal one is reported.
  if (xy_method == 1 && !(xy_spacing > 0 && std::isfinite(xy_spacing)))
    wrong = "The fixed horizontal spacing (" + Real_To_US_Text(6, xy_spacing) + ") must be positive.";
  else if (z_method == 0 && !(z_spacing >= 0 && std::isfinite(z_spacing)))
    wrong = "The fixed vertical spacing (" + Real_To_US_Text(6, z_spacing) + ") must not be negative.";
  if (wrong.empty()) return true;
  Zardoz_Error(wrong + "\r\nCheck your resolution settings: the project dimensions are unchanged.");
  return false;
}

}  // namespace

// --- Options and the project ----------------------------------------------------------

TScanner::TScanner(const TScan_Options& o)
    : x_column(o.x_column),
      y_column(o.y_column),
      z_column(o.z_column),
      scan_z(o.scan_z),
      User_Scan_All_Logs(o.Scan_All_Logs),
      User_XY_Method(o.XY_Method),
      User_XY_Multiplier(o.XY_Multiplier),
      User_XY_Spacing(o.XY_Spacing),
      User_X_Nodes(o.X_Nodes),
      User_Y_Nodes(o.Y_Nodes),
      User_Z_Method(o.Z_Method),
      User_Z_Spacing(o.Z_Spacing),
      User_Z_Nodes(o.Z_Nodes),
      User_Clean_Data(o.Clean_Data),
      User_H_Margin(o.H_Margin),
      User_V_Margin(o.V_Margin),
      m_xy_50x50(o.XY_50x50) {}

// Gives each member the project's present value, so whatever a scan does not measure or set stays
// as it was, such as the elevations of a datasheet scan without Z. It has to run before the
// extents are assigned, or it would overwrite them.
void TScanner::Start_From_Project() {
  if (!Outfo) throw EOvError("The project dimensions are not available.");
  const TOutfo& o = *Outfo;
  x_min = o.X_Min, x_max = o.X_Max, x_spacing = o.x_spacing, x_nodes = o.x_nodes;
  y_min = o.Y_Min, y_max = o.Y_Max, y_spacing = o.y_spacing, y_nodes = o.y_nodes;
  z_min = o.Z_Min, z_max = o.Z_Max, z_spacing = o.z_spacing, z_nodes = o.z_nodes;
  ave_min_dist = 0;
}

// Expects the new horizontal extents in the members already, since the node counts depend on them.
// Method 0 uses the measured distance, 1 the typed spacing and 2 the typed node counts; other
// values keep the project's spacing. Only method 0 can fail.
bool TScanner::Horizontal_Spacing(double average_minimum_distance) {
  switch (User_XY_Method) {
    case 0: {
      const double spacing = average_minimum_distance;
      // Written as a negated test so that NaN is refused along with zero.
      if (!(std::fabs(spacing) > 1E-7)) {
        Zardoz_Error(No_Distance_Message);
        return false;
      }
      x_spacing = y_spacing = spacing;
      x_nodes = Nodes_From_Spacing(x_min, x_max, x_spacing);
      y_nodes = Nodes_From_Spacing(y_min, y_max, y_spacing);
      return true;
    }
    case 1:
      x_spacing = y_spacing = User_XY_Spacing;
      x_nodes = Nodes_From_Spacing(x_min, x_max, x_spacing);
      y_nodes = Nodes_From_Spacing(y_min, y_max, y_spacing);
      return true;
    case 2:
      // A count below 1 is replaced by 10.
      x_nodes = User_X_Nodes < 1 ? 10 : User_X_Nodes;
      y_nodes = User_Y_Nodes < 1 ? 10 : User_Y_Nodes;
      // One node spans nothing; its spacing stays as it was.
      if (x_nodes > 1) x_spacing = Spacing_From_Nodes(x_nodes, x_min, x_max);
      if (y_nodes > 1) y_spacing = Spacing_From_Nodes(y_nodes, y_min, y_max);
      return true;
    default:
      return true;
  }
}

// --- The scans ---------------------------------------------------------------------------

bool TScanner::scan_boreholes() {
  Zardoz_Show_Line("Scanning logs ...");
  // Tested first, before any data are read, because no scan result could make a bad typed spacing
  // usable.
  if (!fixed_spacings_usable(User_XY_Method, User_XY_Spacing, User_Z_Method, User_Z_Spacing)) {
    Zardoz_Close();
    return false;
  }
  Start_From_Project();
  Tdm& module = project_database();
  const std::vector<TCollar> collars = borehole_collars(module, User_Scan_All_Logs);
  if (collars.empty()) {
    // A click that changes nothing must say why.
    Zardoz_Error(User_Scan_All_Logs ? "The project holds no boreholes to scan: the project dimensions are unchanged."
                                    : "The project holds no enabled boreholes to scan: the project dimensions are "
                                      "unchanged.");
    Zardoz_Close();
    return false;
  }
  xyz_type high{}, low{};
  // The extents come from this call, not from the collar list, which serves only for the empty
  // check and the distances.
  if (!module.GetProjLimits(high, low, module.OutXYUnits(), User_Scan_All_Logs)) {
    Zardoz_Close();
    return false;
  }
  x_min = low.X, x_max = high.X, y_min = low.Y, y_max = high.Y, z_min = low.Z, z_max = high.Z;

  double distance = 0;
  if (User_XY_Method == 0) {
    Zardoz_Show_Line("Computing average minimum distance between boreholes ...");
    double sum = 0;
    int count = 0;
    const std::size_t n = collars.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Each hole is compared only with the holes after it, so each pair is measured once and the
      // result depends on the BhId order. Collars at 0, 10 and 13 on a line give 10 and 3, an
      // average of 6.5.
      double smallest = 1E27;
      for (std::size_t j = i + 1; j < n; ++j) {
        const double d = std::hypot(collars[j].x - collars[i].x, collars[j].y - collars[i].y);
        // Holes at the same place are passed over; a distance of zero would pull the average down.
        if (d > 1E-7 && d < smallest) smallest = d;
      }
      // The start value 1E27 remains when no later hole lies apart from this one, as for the last
      // hole, which is therefore not counted.
      if (smallest < 1E26) {
        sum += smallest;
        ++count;
      }
      Zardoz_Progress(static_cast<double>(i + 1), static_cast<double>(n));
      // Leaving here is enough to cancel, since nothing has been stored yet.
      if (Zardoz_Cancelled) {
        Zardoz_Close();
        return false;
      }
    }
    // A single hole, or holes all in one place, give 0, which Horizontal_Spacing then refuses.
    ave_min_dist = count > 0 ? sum / count * User_XY_Multiplier : 0;
    distance = ave_min_dist;
  }
  if (!Horizontal_Spacing(distance)) {
    Zardoz_Close();
    return false;
  }
  if (User_XY_Method == 0 && m_xy_50x50) {
    const bool x_grows = x_max - x_min > 1E-7, y_grows = y_max - y_min > 1E-7;
    // Both spacings shrink by the same factor, so they stay equal, and the loop runs until each
    // axis with an extent has 50 nodes. Ten steps bring the spacing to about 0.35 of its start.
    for (int step = 0; step < Most_Refinements && ((x_grows && x_nodes < 50) || (y_grows && y_nodes < 50)); ++step) {
      x_spacing *= 0.9;
      y_spacing *= 0.9;
      x_nodes = Nodes_From_Spacing(x_min, x_max, x_spacing);
      y_nodes = Nodes_From_Spacing(y_min, y_max, y_spacing);
    }
  }
  Finish_Scan();
  Zardoz_Close();
  return true;
}

bool TScanner::scan_datagrid(TSuperGrid& datasheet) {
  Zardoz_Show_Line("Scanning datasheet ...");
  if (!fixed_spacings_usable(User_XY_Method, User_XY_Spacing, User_Z_Method, User_Z_Spacing)) {
    Zardoz_Close();
    return false;
  }
  Start_From_Project();
  // The last argument asks for the average distance only with method 0, the one method that uses
  // it.
  TDatasheetScanner reader(datasheet, x_column, y_column, z_column, scan_z, User_XY_Method == 0);
  const bool read = reader.Process();
  if (!read || reader.Particles.Population == 0) {
    // Only a completed read without points is reported here; when Process itself fails, no message
    // is added.
    if (read) Zardoz_Error("The datasheet holds no usable X and Y coordinates: the project dimensions are unchanged.");
    Zardoz_Close();
    return false;
  }
  x_min = reader.Particles.X3.Min, x_max = reader.Particles.X3.Max;
  y_min = reader.Particles.Y3.Min, y_max = reader.Particles.Y3.Max;
  // Without scan_z the particles all carry Z = 0, so the project's elevations are kept instead.
  if (scan_z) z_min = reader.Particles.Z3.Min, z_max = reader.Particles.Z3.Max;
  ave_min_dist = reader.amhd * User_XY_Multiplier;
  const bool spaced = Horizontal_Spacing(ave_min_dist);
  if (spaced) Finish_Scan();
  Zardoz_Close();
  return spaced;
}

// --- Finishing --------------------------------------------------------------------------

void TScanner::Finish_Scan() {
  // The order of the steps counts: the spacing comes from the measured range, padding must precede
  // cleaning so that margins have a range to work on, and storing comes last. Methods other than 0
  // and 1 keep the project's vertical spacing.
  switch (User_Z_Method) {
    case 0:
      z_spacing = User_Z_Spacing;
      break;
    case 1: {
      // A spacing needs at least two nodes, so smaller counts become 10.
      const std::int32_t n = User_Z_Nodes < 2 ? 10 : User_Z_Nodes;
      z_spacing = Spacing_From_Nodes(n, z_min, z_max);
      break;
    }
    default:
      break;
  }
  z_nodes = Nodes_From_Spacing(z_min, z_max, z_spacing);
  Pad_Flat_Extents();
  if (User_Clean_Data) Clean_Extents();
  Store_Project_Dimensions();
}

void TScanner::Pad_Flat_Extents() {
  // The ranges are taken once, before any widening, so an axis that has just been padded does not
  // lend its new extent to the next.
  const double dx = x_max - x_min, dy = y_max - y_min, dz = z_max - z_min;
  auto widen = [](double& minimum, double& maximum, double by) {
    minimum -= by / 2;
    maximum += by / 2;
  };
  // A flat axis borrows the extent of another, centered on its own value: x at 500 with a y range
  // of 200 becomes 400 to 600. Horizontal axes borrow from each other first and from z second; z
  // tries x before y.
  if (dx < 1E-6) {
    if (dy > 1E-6)
      widen(x_min, x_max, dy);
    else if (dz > 1E-6)
      widen(x_min, x_max, dz);
  }
  if (dy < 1E-6) {
    if (dx > 1E-6)
      widen(y_min, y_max, dx);
    else if (dz > 1E-6)
      widen(y_min, y_max, dz);
  }
  if (dz < 1E-6) {
    if (dx > 1E-6)
      widen(z_min, z_max, dx);
    else if (dy > 1E-6)
      widen(z_min, z_max, dy);
  }
  // Reached when no axis had an extent to lend, as with a single point; the box then becomes 2
  // units wide on each axis around it.
  if (x_max - x_min < 1E-6 && y_max - y_min < 1E-5 && z_max - z_min < 1E-6) {
    x_min -= 1, y_min -= 1, z_min -= 1;
    x_max += 1, y_max += 1, z_max += 1;
  }
  // A widened axis spans nodes it did not before.
  x_nodes = Nodes_From_Spacing(x_min, x_max, x_spacing);
  y_nodes = Nodes_From_Spacing(y_min, y_max, y_spacing);
  z_nodes = Nodes_From_Spacing(z_min, z_max, z_spacing);
}

void TScanner::Clean_Extents() {
  // Bounds or a spacing at or below -Null_Threshold count as no vertical axis, and z then passes
  // through unchanged.
  const bool three_d = z_min > -Null_Threshold && z_max > -Null_Threshold && z_spacing > -Null_Threshold;
  // Each axis is widened by its share of its own range: a share of the
  // whole diagonal put fifty metres of margin around a hundred metres of
  // elevations, and 7 % instead of 5 % on the sides of a square area.
  const double hx = User_H_Margin * (x_max - x_min) / 100, hy = User_H_Margin * (y_max - y_min) / 100;
  // A margin of 5 turns 0 to 200 into -10 to 210: the percentage is added on each side.
  x_min -= hx, x_max += hx, y_min -= hy, y_max += hy;
  if (three_d) {
    const double v = User_V_Margin * (z_max - z_min) / 100;
    z_min -= v, z_max += v;
  }
  // The decimals are chosen from the widened range, before either bound is rounded, so both bounds
  // get the same precision.
  const int x_decimals = Decimals_For_Range(x_min, x_max);
  x_min = rounded_to(x_min, x_decimals), x_max = rounded_to(x_max, x_decimals);
  const int y_decimals = Decimals_For_Range(y_min, y_max);
  y_min = rounded_to(y_min, y_decimals), y_max = rounded_to(y_max, y_decimals);
  if (three_d) {
    const int z_decimals = Decimals_For_Range(z_min, z_max);
    z_min = rounded_to(z_min, z_decimals), z_max = rounded_to(z_max, z_decimals);
  }
  // Node counts the user typed stand as typed; a spacing the user typed
  // stands too, the bounds snapped out to it. Only a spacing the scan found
  // itself becomes a nice value near it, so that the node count stays close
  // to the one found (a nice step for twice the nodes doubled them).
  if (User_XY_Method == 2) {
    // The bounds have moved, so the spacing is derived again while the count stays.
    if (x_nodes > 1) x_spacing = Spacing_From_Nodes(x_nodes, x_min, x_max);
    if (y_nodes > 1) y_spacing = Spacing_From_Nodes(y_nodes, y_min, y_max);
  } else {
    // One step, found from x, serves both axes.
    if (User_XY_Method != 1) y_spacing = x_spacing = nearest_nice_step(x_spacing);
    // Snapping needs the final step, and the nodes are counted afterwards because it moves the
    // bounds.
    Snap_Range_To_Step(x_min, x_max, x_spacing);
    Snap_Range_To_Step(y_min, y_max, y_spacing);
    x_nodes = Nodes_From_Spacing(x_min, x_max, x_spacing);
    y_nodes = Nodes_From_Spacing(y_min, y_max, y_spacing);
  }
  if (!three_d) return;
  // A spacing of practically zero cannot serve as a step to snap to, so it is set to exactly 0 and
  // the bounds stay as rounded.
  if (std::fabs(z_spacing) <= 1E-7) {
    z_spacing = 0;
  } else if (User_Z_Method == 1) {
    // Pad_Flat_Extents recounted the nodes from the spacing, so the typed count is put back and
    // the spacing fitted to the cleaned bounds.
    z_nodes = User_Z_Nodes < 2 ? 10 : User_Z_Nodes;
    z_spacing = Spacing_From_Nodes(z_nodes, z_min, z_max);
  } else {
    // Method 0 keeps the typed spacing exactly; only one taken over from the project is changed to
    // a nice step.
    if (User_Z_Method != 0) z_spacing = nearest_nice_step(z_spacing);
    Snap_Range_To_Step(z_min, z_max, z_spacing);
    z_nodes = Nodes_From_Spacing(z_min, z_max, z_spacing);
  }
}

void TScanner::Store_Project_Dimensions() {
  // Outfo is not tested here because Start_From_Project, which both scans call first, throws when
  // it is null.
  TOutfo& o = *Outfo;
  o.X_Min = x_min, o.X_Max = x_max, o.x_spacing = x_spacing, o.x_nodes = x_nodes;
  o.Y_Min = y_min, o.Y_Max = y_max, o.y_spacing = y_spacing, o.y_nodes = y_nodes;
  o.Z_Min = z_min, o.Z_Max = z_max, o.z_spacing = z_spacing, o.z_nodes = z_nodes;
  o.Save();
  // The callback is optional and comes after the save, when the project already holds the new
  // dimensions.
  if (const auto& refresh = Command_Services().Refresh_Dimensions_Frame) refresh();
}

// --- TDatasheetScanner --------------------------------------------------------------------

TDatasheetScanner::TDatasheetScanner(TSuperGrid& datasheet, std::int32_t x_column, std::int32_t y_column,
                                     std::int32_t z_column, bool scan_z_values, bool compute_distance)
    : TDataGator(undefined_command, false, datasheet),
      scan_z(scan_z_values),
      compute_amhd(compute_distance),
      m_x_column(x_column),
      m_y_column(y_column),
      m_z_column(z_column) {}

// The columns must be defined before the rows are read, because Process_Row takes its coordinates
// from XY and Z1. Without a connected database the units are passed as undefined, so a datasheet
// can be scanned with no project database open.
bool TDatasheetScanner::Process() {
  const TOV_Units xy_units = dm && dm->Connected() ? dm->OutXYUnits() : Units_Undefined;
  const TOV_Units z_units = dm && dm->Connected() ? dm->OutZUnits() : Units_Undefined;
  if (!DefCol(XY, m_x_column, xy_units, true, true, m_y_column)) return false;
  // Z1 is defined only when elevations are wanted, which is why Process_Row tests scan_z before
  // reading it.
  if (scan_z && !DefCol(Z1, m_z_column, z_units, false, true)) return false;
  Particles.Initialize(XYZ_Particles);
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

void TDatasheetScanner::Process_Row() {
  TParticle p{};
  p.ID = Data_Row();
  p.X3 = XY.X;
  p.Y3 = XY.Y;
  p.Z3 = scan_z ? Z1.Value : 0;
  Particles.Add(p);
}

// The distance is computed only for a set that has points and was finalized successfully, and only
// when the constructor asked for it; otherwise amhd is not assigned here.
void TDatasheetScanner::Finalize() {
  // An empty set has no extent; the scan says so itself.
  if (Particles.Population > 0 && Particles.Finalize(1, false) && compute_amhd)
    amhd = Particles.Average_Minimum_Horizontal_Distance(Command_Services().Ask_Window_Go_On);
  // The base class is finalized in each case, also for an empty set.
  TDataGator::Finalize();
}

// --- Entries and commands ------------------------------------------------------------------

bool Scan_Borehole_Spacing(const TScan_Options& options) {
  // Each call builds its own scanner, so nothing carries over from one scan to the next.
  TScanner scanner(options);
  return scanner.scan_boreholes();
}

bool Scan_Datasheet_Spacing(const TScan_Options& options, TSuperGrid& datasheet) {
  TScanner scanner(options);
  return scanner.scan_datagrid(datasheet);
}
