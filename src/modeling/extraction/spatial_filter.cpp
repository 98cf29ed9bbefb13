/*
 * Decides whether extracted points lie in the region the user has set, and works out and formats
 * the value ranges of log tracks. The filter's constructor reads the settings and loads the grids
 * and the polygon; each point is then tested by Is_Spatially_Filtered, which raises one of four
 * counters per removal for ReportRemovals to print. Report shows the flags as they stand after
 * loading, so a surface test whose grid failed to load appears as False. The track functions share
 * no state with the filter: Get_Track_Depth_Limits completes a TData_Info, and Format_Data_Range
 * turns it into text.
 */
#include "modeling/extraction/spatial_filter.h"

#include <algorithm>
#include <cmath>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "database/dm.h"
#include "modeling/grid/grd.h"
#include "modeling/streams/point_streams.h"

namespace {

constexpr const char* Section = "SPATIAL_FILTER";
constexpr const char* CRLF = "\r\n";

std::string Boolean_Text(bool value) { return value ? "True" : "False"; }

// A surface grid; null (with the loader's message) when it cannot be loaded.
std::unique_ptr<TGrd> Load_Surface(const std::string& file_name, const std::string& message) {
  auto grid = std::make_unique<TGrd>();
  std::string name = file_name;
  if (!grid->Load(name, message)) return nullptr;
  return grid;
}

}  // namespace

TSpatial_Filter::TSpatial_Filter() {
  active = GetVarBool(Section, "ACTIVE", false);
  filter_x = GetVarBool(Section, "X_FILTER", false);
  x_min_filter = GetVarFloat(Section, "X_MIN", 0);
  x_max_filter = GetVarFloat(Section, "X_MAX", 0);
  filter_y = GetVarBool(Section, "Y_FILTER", false);
  y_min_filter = GetVarFloat(Section, "Y_MIN", 0);
  y_max_filter = GetVarFloat(Section, "Y_MAX", 0);
  filter_z = GetVarBool(Section, "Z_FILTER", false);
  z_min_filter = GetVarFloat(Section, "Z_MIN", 0);
  z_max_filter = GetVarFloat(Section, "Z_MAX", 0);
  Upper_Filter = GetVarBool(Section, "UPPER_SURFACE_FILTER", false);
  Upper_Filter_Grid_Name = GetVarFileName(Section, "UPPER_SURFACE_GRID", "");
  Lower_Filter = GetVarBool(Section, "LOWER_SURFACE_FILTER", false);
  Lower_Filter_Grid_Name = GetVarFileName(Section, "LOWER_SURFACE_GRID", "");
  polygon_filter = GetVarBool(Section, "POLYGON_FILTER", false);
  polygon_name = GetVarString(Section, "POLYGON_TABLE", "");
  polygon_inside = GetVarBool(Section, "POLYGON_INSIDE", false);
  // The settings have been read by now, so Report shows them for an inactive filter too; only the
  // loading is skipped.
  if (!active) return;
  if (Upper_Filter) {
    SuperFace = Load_Surface(Upper_Filter_Grid_Name, "Missing Upper Grid Filter");
    // Is_Spatially_Filtered dereferences the grid without a null check, so this flag may be true
    // only while SuperFace is set. The same goes for Lower_Filter and SubFace.
    Upper_Filter = SuperFace != nullptr;
  }
  if (Lower_Filter) {
    SubFace = Load_Surface(Lower_Filter_Grid_Name, "Missing Lower Grid Filter");
    Lower_Filter = SubFace != nullptr;
  }
  if (polygon_filter) {
    polystream = std::make_unique<polystream_object>();
    polystream->load_from_db(polygon_name);
  }
}

// Defined here because the header only forward-declares the grid and polygon classes, and
// unique_ptr needs the complete types to delete them.
TSpatial_Filter::~TSpatial_Filter() = default;

bool Remove_Duplicate_Points() { return GetVarBool(Section, "REMOVE_DUPLICATES", false); }

bool TSpatial_Filter::Is_Spatially_Filtered(double x, double y, double z) {
  if (!active) return false;
  // With X limits 10 and 20, the points at 10 and 20 stay and 20.5 is removed. The limits of an
  // axis that is switched off are ignored.
  const bool outside_window = (filter_x && (x < x_min_filter || x > x_max_filter)) ||
                              (filter_y && (y < y_min_filter || y > y_max_filter)) ||
                              (filter_z && (z < z_min_filter || z > z_max_filter));
  if (outside_window) {
    ++xyz_removals;
    return true;
  }
  // Outside a surface grid's lattice the node is the null value -1E27, so
  // the upper test removes every point there and the lower test none.
  if (Upper_Filter && z > SuperFace->Node(SuperFace->X_Local(x), SuperFace->Y_Local(y))) {
    ++upper_removals;
    return true;
  }
  // Both surface comparisons are strict, so a point lying exactly on a surface is kept.
  if (Lower_Filter && z < SubFace->Node(SubFace->X_Local(x), SubFace->Y_Local(y))) {
    ++lower_removals;
    return true;
  }
  // The point is removed when its side differs from the wanted one: with polygon_inside true a
  // point outside goes, with false a point inside goes.
  if (polygon_filter && polystream && polystream->Inside(x, y) != polygon_inside) {
    ++poly_removals;
    return true;
  }
  return false;
}

std::string TSpatial_Filter::Report(int indent) const {
  // A negative indent counts as 0; cast to size_t unchanged, it would ask for an enormous string.
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  std::string text;
  auto line = [&](const char* label, const std::string& value) { text += pad + label + value + CRLF; };
  auto real = [](double value) { return Real_To_Text(6, value); };
  line("Spatial (XYZ) Filtering ........... ", Boolean_Text(active));
  line("   X (Easting) Filter ............. ", Boolean_Text(filter_x));
  line("      Minimum X ................... ", real(x_min_filter));
  line("      Maximum X ................... ", real(x_max_filter));
  line("   Y (Northing) Filter ............ ", Boolean_Text(filter_y));
  line("      Minimum Y ................... ", real(y_min_filter));
  line("      Maximum Y ................... ", real(y_max_filter));
  line("   Z (Elevation) Filter ........... ", Boolean_Text(filter_z));
  line("      Minimum Z ................... ", real(z_min_filter));
  line("      Maximum Z ................... ", real(z_max_filter));
  line("   Upper Surface Filter ........... ", Boolean_Text(Upper_Filter));
  line("      Grid File ................... ", Upper_Filter_Grid_Name);
  line("   Lower Surface Filter ........... ", Boolean_Text(Lower_Filter));
  line("      Grid File ................... ", Lower_Filter_Grid_Name);
  return text + CRLF;
}

std::string TSpatial_Filter::ReportRemovals(int indent) const {
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  std::string text = pad + "Points Removed By Filters:" + CRLF + CRLF;
  text += pad + "   XYZ Filters ........ " + std::to_string(xyz_removals) + CRLF;
  text += pad + "   Upper-Surface ...... " + std::to_string(upper_removals) + CRLF;
  text += pad + "   Lower-Surface ...... " + std::to_string(lower_removals) + CRLF;
  text += pad + "   Polygon ............ " + std::to_string(poly_removals) + CRLF;
  return text + CRLF;
}

// --- Track scales -----------------------------------------------------------------------------

bool Get_Track_Depth_Limits(std::int32_t track_kind, TData_Info& info) {
  // A manual scale skips the database lookup and keeps its Title, Min and Max, but still goes
  // through the logarithm and range steps below.
  if (info.Scale_Type != Manual_Scale_Type) {
    info.Title.clear();
    if (info.Scale_Type != Automatic_Scale_Type && info.Scale_Type != Table_Scale_Type) return false;
    bool found = false;
    switch (track_kind) {
      case 0:
        found = dm->GetILimits(info.Track, info.Logarithmic, info.Title, info.Min, info.Max, -1);
        break;
      case 1:
        found = dm->GetTLimits(info.Track, info.Logarithmic, info.Title, info.Min, info.Max, -1);
        break;
      case 2:
        found = dm->GetPLimits(info.Track, info.Logarithmic, info.Title, info.Min, info.Max, -1);
        break;
      default:
        return false;
    }
    if (!found) {
      // The inverted range marks that nothing was found. An unknown track kind returns earlier and
      // leaves Min and Max untouched.
      info.Min = 1E27;
      info.Max = -1E27;
      info.Title.clear();
      return false;
    }
  }
  // Limits of 1 and 1000 become 0 and 3, with a Range of 3. The logarithms overwrite Min and Max
  // in place, so a second call on the same manual record would take logarithms of logarithms: 100
  // becomes 2, then about 0.3.
  if (info.Logarithmic) {
    info.Min = info.Min > 0 ? std::log10(info.Min) : 0;
    info.Max = info.Max > 0 ? std::log10(info.Max) : 0;
  }
  // The absolute value keeps Range positive for a manual scale entered in reverse: 20 to 5 gives
  // 15.
  info.Range = std::fabs(info.Max - info.Min);
  return true;
}

std::string Format_Data_Range(const TData_Info& info, bool ascending, int decimals) {
  // Expects the limits as Get_Track_Depth_Limits leaves them, that is, already as logarithms when
  // Logarithmic is set: 2 is written as 100. A limit that was not above 0 was stored as 0 and
  // therefore appears as 1.
  const double low = info.Logarithmic ? std::pow(10.0, info.Min) : info.Min;
  const double high = info.Logarithmic ? std::pow(10.0, info.Max) : info.Max;
  const std::string low_text = Real_To_Text(decimals, low), high_text = Real_To_Text(decimals, high);
  return ascending ? low_text + " to " + high_text : high_text + " to " + low_text;
}
