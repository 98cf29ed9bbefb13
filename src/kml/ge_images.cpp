/*
 * Places pictures on the map as ground overlays, floating images or upright panels, and animates a
 * rising or falling water surface. The row tools bind their columns in Process and hand over to
 * one shared helper that runs the rows and finishes the package. Draped and floating variants
 * share the same code and differ by a flag, while the upright panels choose their layout from the
 * command number. Process and Process_Row must test these flags alike, because a field that one
 * leaves unbound must not be relied on by the other. The sea-level tool reads no rows and loops
 * over computed elevations instead.
 */
#include "kml/ge_images.h"

#include <cmath>
#include <filesystem>

#include "core/angles.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/great_circle.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "coords/coordinate_converter.h"
#include "coords/utm_projection.h"

namespace {

// Rows name their pictures; a row without a name column gets none.
void define_name(TDataGator& tool, TGatorString& name, std::int32_t column) {
  // A column number of 0 or less means no name column, and then no binding is made that could stop
  // the tool.
  if (column > 0) tool.DefCol(name, column, false);
}

// Every row tool here ends its Process with this call, after all its bindings, so one check of
// Aborting covers them all.
bool run_rows(kml_writer_object& tool) {
  if (tool.Aborting) return false;
  // The qualified name bypasses virtual dispatch. A plain tool.Process() would enter the tool's
  // own override, which calls this helper again, without end.
  const bool processed = tool.TDataGator::Process();
  if (processed) tool.Finalize();
  return processed;
}

// The bare file name a panel is called by when its row gives no name.
std::string file_part(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A date of the sea-level captions as the user's locale writes a date and
// time: whole days only, or the time too when it is not midnight.
std::string caption_date(double value, bool date_only) {
  const TFormatSettings& local = Local_Format_Settings();
  // Whole-day captions round to the nearest day instead of cutting the time off: 45000.6 is shown
  // as day 45001. With times allowed, the same value gives day 45000 and the time 14:24.
  if (date_only) return Date_To_Short_Text(std::round(value), local);
  // floor, unlike truncation, keeps the remainder between 0 and 1 for negative dates too, so it
  // can serve as a time of day.
  const double day = std::floor(value);
  std::string text = Date_To_Short_Text(day, local);
  if (value - day > 0) text += " " + Time_To_Long_Text(value - day, local);
  return text;
}

}  // namespace

// --- Animations -----------------------------------------------------------------------------------

TGE_Drape_Animation::TGE_Drape_Animation(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                                         const std::string& title, const TGeImageOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

TGE_Float_Animation::TGE_Float_Animation(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                                         const std::string& title, const TGeImageOptions& options)
    : TGE_Drape_Animation(user_op_type, user_datagrid, title, options) {
  // This flag is the whole difference from the draped version: it makes the base class bind the
  // elevation column and write absolute altitudes.
  floating = true;
}

bool TGE_Drape_Animation::Process() {
  DefCol(End_Date, o.End_Date_Column, true);
  DefCol(File_Name, o.File_Name_Column, true);
  define_name(*this, Name, o.Name_Column);
  DefCol(Start_Date, o.Start_Date_Column, true);
  DefCol(SW, o.X1_Column, XY_DD, true, true, o.Y1_Column);
  DefCol(NE, o.X2_Column, XY_DD, true, true, o.Y2_Column);
  // Z1 is bound only when floating; Process_Row passes 0 in its place otherwise.
  if (floating) DefCol(Z1, o.Elevation_Column, Linear_Meters, true, true);
  return run_rows(*this);
}

// Both dates are read as text and converted before anything is written, so a row with an
// unreadable date reports the field and its row and leaves no half-written overlay behind.
void TGE_Drape_Animation::Process_Row() {
  double start = 0, end = 0;
  int status = 0;
  Text_To_DateTime_Status(Start_Date.Value, start, status);
  if (status != 0) {
    Field_Error("starting date", Start_Date.Value, GatorRow);
    return;
  }
  Text_To_DateTime_Status(End_Date.Value, end, status);
  if (status != 0) {
    Field_Error("ending date", End_Date.Value, GatorRow);
    return;
  }
  // The bounds go in as west, east, south, north, so the two corners are split up: both X values
  // first, then both Y values. The corners are not sorted, so the first pair of columns must hold
  // the south-west one.
  set_ground_overlay(Name.Value, "", File_Name.Value, SW.X, NE.X, SW.Y, NE.Y,
                     floating ? Kml_Absolute : Kml_Clamp_To_Ground, floating ? Z1.Value : 0, clWhite, o.Opacity, 1,
                     true, start, end);
}

// --- Centred pictures -----------------------------------------------------------------------------

TGE_Drape_CentPics::TGE_Drape_CentPics(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                                       const std::string& title, const TGeImageOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

TGE_Float_CentPics::TGE_Float_CentPics(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                                       const std::string& title, const TGeImageOptions& options)
    : TGE_Drape_CentPics(user_op_type, user_datagrid, title, options) {
  // Selects the float_image branch of Process_Row and the extra elevation column in Process.
  floating = true;
}

bool TGE_Drape_CentPics::Process() {
  DefCol(File_Name, o.File_Name_Column, true);
  DefCol(Height, o.Height_Column, Linear_Meters, true, true);
  define_name(*this, Name, o.Name_Column);
  DefCol(Width, o.Width_Column, Linear_Meters, true, true);
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  if (floating) DefCol(Z1, o.Elevation_Column, Linear_Meters, true, true);
  return run_rows(*this);
}

void TGE_Drape_CentPics::Process_Row() {
  // The skirt options have no effect on a draped picture, which is written without them.
  if (!floating) {
    drape_centered_image(File_Name.Value, Name.Value, XY.X, XY.Y, Width.Value, Height.Value);
    return;
  }
  const TGeImageSkirt& s = o.Skirt;
  // The centre fills both coordinate pairs, and the true before them marks the picture as centred,
  // so its extent comes from the width and height. The rectangular tool makes the opposite call:
  // false, two real corners, and zeros for width and height.
  float_image(File_Name.Value, Name.Value, true, XY.X, XY.Y, XY.X, XY.Y, Width.Value, Height.Value, Z1.Value,
              s.Include, s.Type, s.Line_Color, 100, s.Line_Thickness, s.Fill_Panels, s.Fill_Color, 100);
}

// --- Rectangular pictures -------------------------------------------------------------------------

TGE_Drape_RectPics::TGE_Drape_RectPics(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                                       const std::string& title, const TGeImageOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

TGE_Float_RectPics::TGE_Float_RectPics(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                                       const std::string& title, const TGeImageOptions& options)
    : TGE_Drape_RectPics(user_op_type, user_datagrid, title, options) {
  // Set after the base constructor has run and before Process can be called, which is when the
  // flag is first needed.
  floating = true;
}

bool TGE_Drape_RectPics::Process() {
  DefCol(File_Name, o.File_Name_Column, true);
  define_name(*this, Name, o.Name_Column);
  DefCol(XY1, o.X1_Column, XY_DD, true, true, o.Y1_Column);
  DefCol(XY2, o.X2_Column, XY_DD, true, true, o.Y2_Column);
  if (floating) DefCol(Z1, o.Elevation_Column, Linear_Meters, true, true);
  return run_rows(*this);
}

void TGE_Drape_RectPics::Process_Row() {
  if (!floating) {
    drape_rectilinear_image(File_Name.Value, Name.Value, XY1.X, XY1.Y, XY2.X, XY2.Y);
    return;
  }
  const TGeImageSkirt& s = o.Skirt;
  // The two corners fix the extent, so width and height are passed as 0.
  float_image(File_Name.Value, Name.Value, false, XY1.X, XY1.Y, XY2.X, XY2.Y, 0, 0, Z1.Value, s.Include, s.Type,
              s.Line_Color, 100, s.Line_Thickness, s.Fill_Panels, s.Fill_Color, 100);
}

// --- Upright pictures -----------------------------------------------------------------------------

TGE_NDimages::TGE_NDimages(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                           const TGeImageOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

bool TGE_NDimages::Process() {
  DefCol(File_Name, o.File_Name_Column, true);
  DefCol(Height, o.Height_Column, Linear_Meters, true, true);
  DefCol(Width, o.Width_Column, Linear_Meters, true, true);
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  return run_rows(*this);
}

// Stands the same picture up twice, once west to east and once south to north, crossing at the
// row's point so that it can be seen from any side. A width of 100 m puts each panel's ends 50 m
// from the point. Both panels start at the ground and rise to the row's height.
void TGE_NDimages::Process_Row() {
  const double w = Width.Value / 2;
  xy_type west{}, east{}, south{}, north{};
  Great_Circle_Destination(west.x, west.y, XY.X, XY.Y, 270, w);
  Great_Circle_Destination(east.x, east.y, XY.X, XY.Y, 90, w);
  Great_Circle_Destination(south.x, south.y, XY.X, XY.Y, 180, w);
  Great_Circle_Destination(north.x, north.y, XY.X, XY.Y, 0, w);
  vertical_image("", File_Name.Value, west.x, west.y, east.x, east.y, false, 0, Height.Value);
  vertical_image("", File_Name.Value, south.x, south.y, north.x, north.y, false, 0, Height.Value);
}

TGE_Vpics::TGE_Vpics(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                     const TGeImageOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {
  // At most one of the two flags is set, as a command has one number. With neither, the panel runs
  // between two given points and stands on the ground with a given height.
  absolute_mode = user_op_type == ge_vpics_2_command;
  midpoint_mode = user_op_type == ge_vpics_3_command;
}

// Each mode binds only the columns it uses, and Process_Row has to follow the same split: absolute
// mode has a name and two elevations but no height, midpoint mode has an azimuth and a width but
// no second point.
bool TGE_Vpics::Process() {
  if (absolute_mode) define_name(*this, Name, o.Name_Column);
  DefCol(File_Name, o.File_Name_Column, true);
  if (midpoint_mode) {
    DefCol(Azimuth, o.Direction_Column, Units_Undefined, false, true);
    DefCol(XY1, o.X_Column, XY_DD, true, true, o.Y_Column);
    DefCol(Width, o.Width_Column, Linear_Meters, true, true);
  } else {
    DefCol(XY1, o.X1_Column, XY_DD, true, true, o.Y1_Column);
    DefCol(XY2, o.X2_Column, XY_DD, true, true, o.Y2_Column);
  }
  if (absolute_mode) {
    DefCol(Base_Elevation, o.Z1_Column, Linear_Meters, true, true);
    DefCol(Top_Elevation, o.Z2_Column, Linear_Meters, true, true);
  } else {
    DefCol(Height, o.Height_Column, Linear_Meters, true, true);
  }
  return run_rows(*this);
}

void TGE_Vpics::Process_Row() {
  // In midpoint mode XY2 is not bound; the values copied from it here are replaced below before
  // they are used.
  double x1 = XY1.X, y1 = XY1.Y, x2 = XY2.X, y2 = XY2.Y;
  if (midpoint_mode) {
    // The panel's ends half its width behind and ahead of the centre along
    // the azimuth, laid out in the centre's UTM zone.
    const std::int32_t zone = Lon_To_UTM_Zone(XY1.Y, XY1.X);
    // UTM coordinates are in metres, so half the width can be laid off directly. The conversions
    // there and back must share their first two arguments, even if an end falls across a zone
    // border, or the ends would be read in a different grid.
    double e = 0, n = 0, e1 = 0, n1 = 0, e2 = 0, n2 = 0;
    Lon_Lat_To_UTM_For_Datum(22, zone, XY1.X, XY1.Y, e, n);
    // With an azimuth of 90 and a width of 40 m, the first end lies 20 m west of the centre and
    // the second 20 m east. The order matters, as it decides which end the picture starts from.
    Move_Along_Azimuth(e1, n1, e, n, Azimuth.Value + 180, Width.Value / 2);
    Move_Along_Azimuth(e2, n2, e, n, Azimuth.Value, Width.Value / 2);
    UTM_To_Lon_Lat_For_Datum(22, zone, e1, n1, x1, y1);
    UTM_To_Lon_Lat_For_Datum(22, zone, e2, n2, x2, y2);
  }
  double top = Height.Value, base = 0;
  if (absolute_mode) {
    // The offset is added before the exaggeration, so it is stretched as well: elevation 100,
    // offset 20 and exaggeration 3 give 360, not 320. Top and base must be treated alike to keep
    // the panel's proportions.
    top = (Top_Elevation.Value + o.Offset) * o.Exaggeration;
    base = (Base_Elevation.Value + o.Offset) * o.Exaggeration;
  }
  // Name is bound only in absolute mode, so the other modes use the file name without its folders.
  const std::string name = absolute_mode ? Name.Value : file_part(File_Name.Value);
  vertical_image(name, File_Name.Value, x1, y1, x2, y2, absolute_mode, base, top);
}

// --- Sea level ------------------------------------------------------------------------------------

std::vector<double> Ge_Sea_Levels(double start, double end, double increment) {
  std::vector<double> levels;
  // An increment of 0 would never reach the end, and NaN fails this test too. The empty list tells
  // the caller that no animation is possible.
  if (!(std::fabs(increment) > 0)) return levels;
  // The direction comes from the two elevations and the increment's sign is ignored. From 0 to 10
  // by 4 gives 0, 4, 8; from 10 to 0 by 4 gives 10, 6, 2. Equal ends give the single starting
  // level.
  const double h = end > start ? std::fabs(increment) : -std::fabs(increment);
  // Counted from the start in whole steps, so that no sum drifts past the
  // last level; the tolerance keeps a level that lands on the end.
  const double tolerance = std::fabs(h) * 1e-9;
  for (std::int64_t k = 0;; ++k) {
    const double e = start + static_cast<double>(k) * h;
    // From 0 to 0.3 by 0.1 the fourth level computes as slightly more than 0.3; without the
    // tolerance it would be dropped.
    if (h > 0 ? e > end + tolerance : e < end - tolerance) break;
    levels.push_back(e);
  }
  return levels;
}

TGE_Float_Sea_Level::TGE_Float_Sea_Level(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                                         const std::string& title, const TGeSeaLevelOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), o(options) {}

// Checks the levels before any output, so a bad increment leaves nothing written. The empty test
// also protects the division by their number below.
bool TGE_Float_Sea_Level::Process() {
  const std::vector<double> levels = Ge_Sea_Levels(o.Starting_Elevation, o.Ending_Elevation, o.Elevation_Increments);
  if (levels.empty()) {
    Zardoz_Error("The sea-level animation needs an elevation increment other than 0.");
    Abort();
    return false;
  }
  // Each level gets an equal share of the period: ten days over five levels gives two days each.
  // One level's end is the next one's start, so the water surfaces follow each other without gap
  // or overlap.
  const double span = (o.Ending_Date - o.Starting_Date) / static_cast<double>(levels.size());
  double t = o.Starting_Date;
  for (std::size_t k = 0; k < levels.size(); ++k, t += span) {
    const double e = levels[k];
    const std::string level = Real_To_Text(1, e) + " Meters";
    set_ground_overlay("Level = " + level, "", o.Water_Image, o.Lon_Min, o.Lon_Max, o.Lat_Min, o.Lat_Max, Kml_Absolute,
                       e, clWhite, o.Opacity, 1, true, t, t + span);
    if (o.Annotation) {
      std::string caption;
      if (o.Show_Starting_Time) caption += caption_date(t, o.Date_Only);
      // The separators depend on which parts are shown: " to " needs both times, and the dash
      // before the level needs at least one time in front of it.
      if (o.Show_Starting_Time && o.Show_Ending_Time) caption += " to ";
      if (o.Show_Ending_Time) caption += caption_date(t + span, o.Date_Only);
      if (o.Show_Sea_Level) caption += (o.Show_Starting_Time || o.Show_Ending_Time ? " - " : "") + level;
      string_to_screen_overlay(0, 0, caption, o.Foreground_Color, o.Background_Color, false, o.Font_Size, true, t,
                               t + span);
    }
    // Counting from k + 1 makes the last level report full progress.
    Zardoz_Progress(static_cast<double>(k + 1), static_cast<double>(levels.size()));
    // A cancel is noticed once per level, after that level's overlays are written. Returning
    // before Finalize means that no package is built from the partial animation.
    if (Zardoz_Cancelled) {
      Abort();
      return false;
    }
  }
  Finalize();
  return true;
}
