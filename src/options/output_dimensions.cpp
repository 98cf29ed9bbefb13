/*
 * Computes everything about the output dimensions that needs no window. Axes_Of copies the
 * project's values into three axis records, Check_Dimensions tests them and can refill their node
 * counts, and Store_Axes copies them back; the resulting check is turned into a status line or an
 * HTML message. A second group maps coordinate units to captions, to their feet or metre partner
 * and to the report unit lists. The summary functions turn axes and units into text lines and save
 * them. No state is kept between calls apart from the constant unit lists.
 */
#include "options/output_dimensions.h"

#include <algorithm>
#include <cmath>

#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "database/outfo.h"

namespace {

// Indexed like TDimensionAxes, so the order must follow Axis_X, Axis_Y, Axis_Z.
const char* const axis_letters[3] = {"X", "Y", "Z"};

// Grid and block-model sizes are products of node counts and spacings; a
// value that is not a finite number (an unreadable edit) counts as 0.
double finite_or_zero(double value) { return std::isfinite(value) ? value : 0; }

std::string with_units(TOV_Units unit, double value) {
  std::string text;
  Format_Value_With_Units(unit, value, text);
  return text;
}

// Degrees, areas, volumes and undefined units are neither metric nor imperial here, so both tests
// can be false for one unit.
bool metric_length(TOV_Units units) {
  return units == XY_LCS_Meters || units == XY_SPC_Meters || units == XY_UTM_Meters || units == Linear_Meters;
}
bool imperial_length(TOV_Units units) {
  return units == XY_LCS_Feet || units == XY_SPC_Feet || units == XY_UTM_Feet || units == Linear_Feet;
}

}  // namespace

// The checks do not stop at the first problem: one bad axis can add several messages, grouped by
// kind of check and then by axis. Axes with equal ends at 5 report both the max <= min problem and
// the zero range.
TDimensionCheck Check_Dimensions(TDimensionAxes& axes, bool dynamic) {
  TDimensionCheck check;
  auto problem = [&check](const std::string& text) {
    check.Good = false;
    check.Errors.push_back(text);
  };
  // The comparisons are written as negations so that a NaN, for which every comparison is false,
  // counts as a problem instead of passing.
  for (int k = 0; k < 3; ++k)
    if (!(axes[k].Spacing > 0)) problem(std::string(axis_letters[k]) + "spacing <= 0");
  for (int k = 0; k < 3; ++k)
    if (!(axes[k].Minimum < axes[k].Maximum))
      problem(std::string(axis_letters[k]) + "max <= " + axis_letters[k] + "min");
  // Must come before the node checks, which then judge the recomputed counts. The clamp to 0 makes
  // a reversed range fail the "nodes < 2" check.
  if (dynamic)
    for (TDimensionAxis& axis : axes)
      // A maximum below the minimum spans no nodes; counting them from the
      // spacing gave a negative count such as -592.
      axis.Nodes = std::max(0, Nodes_From_Spacing(axis.Minimum, axis.Maximum, axis.Spacing));
  for (int k = 0; k < 3; ++k)
    if (axes[k].Nodes < 2) problem(std::string(axis_letters[k]) + "nodes < 2");
  for (int k = 0; k < 3; ++k)
    if (axes[k].Nodes > Maximum_Axis_Nodes)
      problem(std::string(axis_letters[k]) + "nodes > " + std::to_string(Maximum_Axis_Nodes));
  // Uses the absolute width, so a reversed range such as 10 to 0 is reported only by the max <=
  // min check. A range of 1E-8 passes that check and is caught here.
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(axes[k].Maximum - axes[k].Minimum) > 1E-7))
      problem(std::string(axis_letters[k]) + "-Range Equals Zero");
  return check;
}

// A spacing of 0 on X alone, with its node count still valid, gives "Error: Xspacing <= 0.  ",
// including the two trailing spaces.
std::string Dimension_Status_Text(const TDimensionCheck& check) {
  if (check.Good) return {};
  std::string text = "Error: ";
  for (const std::string& error : check.Errors) text += error + ".  ";
  return text;
}

std::string Invalid_Dimensions_Html(const TDimensionCheck& check) {
  // The problems hold "<" and ">", which would open tags.
  const auto escaped = [](const std::string& text) {
    std::string out;
    // Each branch builds a std::string so that the nested conditional has a single type. Only the
    // angle brackets are replaced, the one kind of special character that Check_Dimensions puts in
    // its messages.
    for (char c : text) out += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
    return out;
  };
  std::string html = "<p><b>Output dimensions are invalid:</b></p>";
  for (const std::string& error : check.Errors) html += "<p>&#160;&#160;" + escaped(error) + "</p>";
  html += "<p>Unable to proceed until problem(s) are resolved.</p>";
  return html;
}

// The braces fill TDimensionAxis by position: minimum, maximum, spacing, nodes. Reordering the
// struct's fields would silently mix up the values.
TDimensionAxes Axes_Of(const TOutfo& d) {
  return {TDimensionAxis{d.X_Min, d.X_Max, d.x_spacing, d.x_nodes},
          TDimensionAxis{d.Y_Min, d.Y_Max, d.y_spacing, d.y_nodes},
          TDimensionAxis{d.Z_Min, d.Z_Max, d.z_spacing, d.z_nodes}};
}

// Copies without checking, so run Check_Dimensions first if only valid dimensions may reach the
// project. Mirrors Axes_Of: a field added to one belongs in the other as well.
void Store_Axes(const TDimensionAxes& axes, TOutfo& d) {
  d.X_Min = axes[Axis_X].Minimum, d.X_Max = axes[Axis_X].Maximum;
  d.x_spacing = axes[Axis_X].Spacing, d.x_nodes = axes[Axis_X].Nodes;
  d.Y_Min = axes[Axis_Y].Minimum, d.Y_Max = axes[Axis_Y].Maximum;
  d.y_spacing = axes[Axis_Y].Spacing, d.y_nodes = axes[Axis_Y].Nodes;
  d.Z_Min = axes[Axis_Z].Minimum, d.Z_Max = axes[Axis_Z].Maximum;
  d.z_spacing = axes[Axis_Z].Spacing, d.z_nodes = axes[Axis_Z].Nodes;
}

// --- Coordinate system and units -----------------------------------------------------

TCoordinateSystemCaption Coordinate_System_Caption(TOV_Units units) {
  switch (units) {
    case XY_DD:
      return {"Longitude/Latitude (Degrees)", "Deg.", TProjectionPanel::None};
    case XY_LCS_Feet:
      return {"Local Coordinate Origin", "Feet", TProjectionPanel::Local};
    case XY_LCS_Meters:
      return {"Local Coordinate Origin", "Meters", TProjectionPanel::Local};
    case XY_SPC_Feet:
      return {"State Plane Coordinates", "Feet", TProjectionPanel::State_Plane};
    case XY_SPC_Meters:
      return {"State Plane Coordinates", "Meters", TProjectionPanel::State_Plane};
    case XY_UTM_Feet:
      return {"UTM Coordinates", "Feet", TProjectionPanel::UTM};
    case XY_UTM_Meters:
      return {"UTM Coordinates", "Meters", TProjectionPanel::UTM};
    // Any other unit, undefined included, takes its caption from its own entry in Unit_Table,
    // which is indexed by the enum value.
    default:
      return {"Output Coordinates", Unit_Table[units].Name, TProjectionPanel::None};
  }
}

// Applying it twice returns the starting unit for the six paired values. Output_Units_Changeable
// relies on Units_Undefined meaning "no partner", so a new feet and metre pair needs both
// directions here.
TOV_Units Swapped_Output_Units(TOV_Units units) {
  switch (units) {
    case XY_LCS_Feet:
      return XY_LCS_Meters;
    case XY_LCS_Meters:
      return XY_LCS_Feet;
    case XY_SPC_Feet:
      return XY_SPC_Meters;
    case XY_SPC_Meters:
      return XY_SPC_Feet;
    case XY_UTM_Feet:
      return XY_UTM_Meters;
    case XY_UTM_Meters:
      return XY_UTM_Feet;
    default:
      return Units_Undefined;
  }
}

// Everything that is not a feet unit reads "Meters to Feet", degrees too, so the text has a
// meaning only for units that Swapped_Output_Units can swap.
std::string Output_Units_Change_Text(TOV_Units units) {
  return imperial_length(units) ? "Feet to Meters" : "Meters to Feet";
}

bool Output_Units_Changeable(TOV_Units coordinate_type, TOV_Units z_units) {
  // Rules out Linear_Feet and Linear_Meters as coordinate types, which the length tests below
  // would accept. XY_UTM_Meters with Linear_Feet gives true, XY_UTM_Meters with Linear_Meters
  // gives false, and XY_DD is always false.
  const bool projected = Swapped_Output_Units(coordinate_type) != Units_Undefined;
  if (!projected) return false;
  return (metric_length(coordinate_type) && z_units == Linear_Feet) ||
         (imperial_length(coordinate_type) && z_units == Linear_Meters);
}

std::string Output_Units_Change_Html(TOV_Units units) {
  return std::string("<br><p><font color=\"blue\" size=\"1\"> Please confirm the change of Output Units:</font></p>") +
         "<hr>" + "<p></p><p>Current units are: <b>" + Unit_Table[units].Name + "</b><br>" +
         "<br>This will change the Output units from <b>" + Output_Units_Change_Text(units) + "</b></p><br>" +
         "<hr>" + "<p></p><p><font color=\"blue\" size=\"0\"><i>Do you wish to change these settings?</i></font></p>";
}

// The lists are built once, on the first call, and live until the program ends, so references and
// pointers into them stay valid. Entries are in alphabetical order of their captions.
const std::vector<TReportUnitChoice>& Report_Unit_Choices(TReportUnitKind kind) {
  static const std::vector<TReportUnitChoice> areas = {
      {Area_Acres, "ac", "Acres ( ac )"},
      {Area_Hectares, "ha", "Hectares ( ha )"},
      {Area_Square_Feet, "ft\u00b2", "Square Feet ( ft\u00b2 )"},
      {Area_Square_Kilometers, "km\u00b2", "Square Kilometers ( km\u00b2 )"},
      {Area_Square_Meters, "m\u00b2", "Square Meters ( m\u00b2 )"},
      {Area_Square_Miles, "mi\u00b2", "Square Miles ( mi\u00b2 )"},
      {Area_Square_Yards, "yd\u00b2", "Square Yards ( yd\u00b2 )"},
  };
  static const std::vector<TReportUnitChoice> volumes = {
      {Volume_Acre_Feet, "af", "Acre Feet ( af )"},
      {Volume_Cubic_Feet, "ft\u00b3", "Cubic Feet ( ft\u00b3 )"},
      {Volume_Cubic_Kilometers, "km\u00b3", "Cubic Kilometers ( km\u00b3 )"},
      {Volume_Cubic_Meters, "m\u00b3", "Cubic Meters ( m\u00b3 )"},
      {Volume_Cubic_Miles, "mi\u00b3", "Cubic Miles ( mi\u00b3 )"},
      {Volume_Cubic_Yards, "yd\u00b3", "Cubic Yards ( yd\u00b3 )"},
  };
  static const std::vector<TReportUnitChoice> masses = {
      {Mass_Kilograms, "kg", "Kilograms ( kg )"},
      {Mass_Long_Tons, "LT", "Long Tons ( LT ) - 2,240 Pounds"},
      {Mass_Pounds, "lb", "Pounds ( lb )"},
      {Mass_Short_Tons, "T", "Short Tons ( T ) - 2,000 Pounds"},
      {Mass_Tonnes, "mt", "Tonnes ( mt ) - 1,000 Kilograms"},
  };
  switch (kind) {
    case TReportUnitKind::Area:
      return areas;
    case TReportUnitKind::Volume:
      return volumes;
    // Mass, and any value outside the enum, ends here, so the function always has a list to
    // return.
    default:
      return masses;
  }
}

// The pointer leads into the static list: callers must not delete it, and must test it for nullptr
// before use.
const TReportUnitChoice* Report_Unit_Choice(TReportUnitKind kind, TOV_Units unit) {
  for (const TReportUnitChoice& choice : Report_Unit_Choices(kind))
    if (choice.Unit == unit) return &choice;
  return nullptr;
}

// --- Summary ---------------------------------------------------------------------------

std::vector<std::string> Dimension_Summary_Lines(const TDimensionAxes& axes, const TDimensionUnits& units) {
  const TDimensionAxis &x = axes[Axis_X], &y = axes[Axis_Y], &z = axes[Axis_Z];
  // The differences are taken minimum minus maximum; the sign disappears when they are squared.
  // Widths of 3 and 4 give a 2-D diagonal of 5.
  const double dx = x.Minimum - x.Maximum, dy = y.Minimum - y.Maximum, dz = z.Minimum - z.Maximum;
  const double diagonal_2d = finite_or_zero(std::sqrt(dx * dx + dy * dy));
  const double sum_3d = dx * dx + dy * dy + dz * dz;
  const double diagonal_3d = sum_3d != 0 ? finite_or_zero(std::sqrt(sum_3d)) : 0;
  // The cast makes this and the solid product floating point. At 2500 nodes on each axis the solid
  // has 15,625,000,000 nodes, more than a 32-bit integer holds.
  const double grid_nodes = static_cast<double>(x.Nodes) * y.Nodes;
  double cell_area = finite_or_zero(x.Spacing * y.Spacing);
  // Every node counts as one full cell. A range of 0 to 10 with spacing 1 and 11 nodes on both
  // axes gives 121 cells of area 1, thus 121 and not 100.
  double grid_area = finite_or_zero(grid_nodes * cell_area);
  const double solid_nodes = grid_nodes * z.Nodes;
  double voxel_volume = finite_or_zero(x.Spacing * y.Spacing * z.Spacing);
  double solid_volume = finite_or_zero(solid_nodes * voxel_volume);

  // Areas and volumes are measured in the output length unit; they are
  // reported in the project's own area and volume units.
  TOV_Units area_from = Units_Undefined, volume_from = Units_Undefined;
  if (units.Z == Linear_Feet) {
    area_from = Area_Square_Feet;
    volume_from = Volume_Cubic_Feet;
  } else if (units.Z == Linear_Meters) {
    area_from = Area_Square_Meters;
    volume_from = Volume_Cubic_Meters;
  }
  // Both ends of the conversion must be known: a recognised length unit and a target that really
  // is an area unit. Otherwise the two figures keep their unconverted numbers. Volumes follow the
  // same rule below.
  if (area_from != Units_Undefined && Unit_Kind(units.Area) == TUnit_Kind::Area) {
    cell_area = Convert_Unit_Value(area_from, units.Area, cell_area);
    grid_area = Convert_Unit_Value(area_from, units.Area, grid_area);
  }
  if (volume_from != Units_Undefined && Unit_Kind(units.Volume) == TUnit_Kind::Volume) {
    voxel_volume = Convert_Unit_Value(volume_from, units.Volume, voxel_volume);
    solid_volume = Convert_Unit_Value(volume_from, units.Volume, solid_volume);
  }
  // Counts of absurd dimensions can exceed any integer type; they are shown
  // as the real number they are.
  const auto count = [](double nodes) {
    // The limit of 9E18 lies just under the largest long long, about 9.22E18; casting a double
    // beyond that range is undefined behaviour.
    return std::fabs(nodes) < 9E18 ? Integer_To_Grouped_Text(static_cast<long long>(nodes)) : Real_To_Text(0, nodes);
  };
  // The dotted labels are padded by hand to one width so that the values line up in a fixed-width
  // font. The lines carry no line ends; Write_Dimension_Summary adds them.
  return {
      "Output Dimensions Summary",
      "",
      "Output Units:",
      "   Horizontal (XY) ... " + std::string(Unit_Table[units.XY].Name),
      "   Vertical (Z) ...... " + std::string(Unit_Table[units.Z].Name),
      "",
      "Midpoint:",
      "   X (Easting) ....... " + with_units(units.XY, finite_or_zero((x.Minimum + x.Maximum) / 2)),
      "   Y (Northing) ...... " + with_units(units.XY, finite_or_zero((y.Minimum + y.Maximum) / 2)),
      "   Z (Elevation) ..... " + with_units(units.Z, finite_or_zero((z.Minimum + z.Maximum) / 2)),
      "",
      "Distances:",
      "   2-D Diagonal ...... " + with_units(units.XY, diagonal_2d),
      "   3-D Diagonal ...... " + with_units(units.XY, diagonal_3d),
      "",
      "Grid Properties:",
      "   Nodes ............. " + count(grid_nodes),
      "   Cell Area ......... " + with_units(units.Area, cell_area),
      "   Grid Area ......... " + with_units(units.Area, grid_area),
      "",
      "Solid Properties:",
      "   Nodes ............. " + count(solid_nodes),
      "   Voxel Volume ...... " + with_units(units.Volume, voxel_volume),
      "   Solid Volume ...... " + with_units(units.Volume, solid_volume),
      "",
  };
}

// The name is fixed, so each summary replaces the previous one in that folder. The folder is
// joined with a slash and is expected without one at its end.
std::string Write_Dimension_Summary(const std::string& folder, const std::vector<std::string>& lines) {
  const std::string file_name = folder + "/Untitled.txt";
  std::string text;
  // The last line gets a line end too, so the file always closes with CR LF if there are any
  // lines.
  for (const std::string& line : lines) text += line + "\r\n";
  Save_File_Safely(file_name, text);
  return file_name;
}
