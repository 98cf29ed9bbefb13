/*
 * Turns a 2D plot into a Google Earth package by drawing it to a PNG and handing that picture,
 * with its position, to a kml writer. The three exports share one path: check the plot and
 * options, save the plot to a temporary file, render that file, place the picture, then finalize
 * the writer through Finished_Package. The map takes its position from its own bounds, the section
 * from its traverse or entered points, and the chart from the S2DGRM options. Exceptions raised
 * while drawing or placing are shown to the user and become an empty result. Temporary files are
 * listed in an object that outlives the writer, so they stay until the package is finished.
 */
#include "plot2d_exchange/commands/plot_kmz_exports.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "coords/coordinate_converter.h"
#include "coords/units.h"
#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "kml/kml_writer.h"
#include "plot2d/g_object.h"
#include "plot2d/gprime.h"
#include "plot2d/map_coord_converter.h"
#include "plot2d/plot_project.h"
#include "plot2d/render/plot_file_rendering.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d_exchange/map_coordinates.h"

namespace fs = std::filesystem;

namespace plot_kmz_detail {

// Google Earth pictures are drawn at this many pixels per plotted inch.
constexpr double Pixels_Per_Inch = 120;

// Degrees are placed as they are; the other units listed are converted to degrees by
// Export_Plot_KMZ_Map. A map in a unit outside this list is refused before anything is drawn.
bool Is_Placeable_Map_Unit(TOV_Units units) {
  return units == XY_DD || units == XY_LCS_Feet || units == XY_LCS_Meters || units == XY_SPC_Feet ||
         units == XY_SPC_Meters || units == XY_UTM_Feet || units == XY_UTM_Meters;
}

// The export's temporary files, removed however the export ends.
struct TTemporaries {
  // Names may be listed before their files exist, as the ".dae" models are, so an entry does not
  // prove that a file was written. Pass this struct by reference: a copy would remove the files
  // when it went out of scope.
  std::vector<std::string> files;
  ~TTemporaries() {
    for (const std::string& file : files) Remove_File(file);
  }
};

// A temporary name reserved with the extension; the ".tmp" twin that
// reserved the number is removed with it.
std::string Temporary_With_Extension(TTemporaries& temporaries, const std::string& stem, const std::string& ext) {
  const std::string reserved = Make_Temp_File_Name(stem);
  temporaries.files.push_back(reserved);
  // Only the extension changes, so a reserved "~GE1.tmp" gives "~GE1.png". Both names go on the
  // list, since the reserved file and the picture are separate files.
  std::string named = fs::path(reserved).replace_extension(ext).string();
  temporaries.files.push_back(named);
  return named;
}

// The renderer reads a plot file, not the document in memory, so the current state is written out
// first. The name is listed before the save, so a save that fails midway is cleaned up too.
std::string Saved_Copy(TTemporaries& temporaries, TGPrime& plot, const std::string& stem) {
  const std::string copy = Make_Temp_File_Name(stem);
  temporaries.files.push_back(copy);
  if (!plot.SaveToFile(copy)) throw EOvError("Unable to save the plot to " + copy + ".");
  return copy;
}

// Draws the rectangle of the plot file at the given scales, in plot units per inch. The pixel size
// follows from them: 800 units at 100 units per inch are 8 inches, hence 960 pixels at 120 per
// inch. The y scale must already include the exaggeration, which is not applied to the height
// here.
void Render_Png(const std::string& plot_file, const std::string& png, const Rectangle_Type& rectangle,
                double x_scale, double y_scale, double vertical_exaggeration, bool transparent) {
  const double dx = rectangle.X_Max - rectangle.X_Min, dy = rectangle.Y_Max - rectangle.Y_Min;
  const double width = dx * Pixels_Per_Inch / x_scale, height = dy * Pixels_Per_Inch / y_scale;
  // The negated comparisons also catch NaN, which 0 / 0 gives when both the extent and the scale
  // are zero. Both size checks stand before the casts below, because converting a double outside
  // the int32 range is undefined.
  if (!(width >= 1) || !(height >= 1)) throw EOvError("The plot is too small to be placed in Google Earth.");
  Check_Raster_Size(width, height);
  TPlotRasterOptions options;
  options.Kind = prkPng;
  options.Width = static_cast<std::int32_t>(std::nearbyint(width));
  options.Height = static_cast<std::int32_t>(std::nearbyint(height));
  options.X_Scale = x_scale;
  options.Y_Scale = y_scale;
  // The same constant gave the width and height above, so pixel size and drawing scale agree: 960
  // pixels at 120 per inch are 8 inches again.
  options.Resolution = static_cast<std::int32_t>(Pixels_Per_Inch);
  options.Rectangle = rectangle;
  options.PngTransparent = transparent;
  options.PngTransparentColor = 0xFFFFFF;
  options.VertExag = vertical_exaggeration;
  // A world file would be one more file beside the picture, and it is not on the caller's list of
  // temporaries.
  options.CreateWorldFile = false;
  options.ShowResult = false;
  Render_Plot_File_To_Raster(plot_file, png, options);
  std::error_code ec;
  // The file on disk is the test of success here. The error_code form keeps a failed lookup from
  // throwing a filesystem error in place of this message.
  if (!fs::is_regular_file(png, ec)) throw EOvError("Unable to draw the picture " + png + ".");
}

// How the finished package is opened: the program's Google Earth options.
TKmzLaunchOptions Launch_Options() {
  return {GetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false), GetVarBool("GE", "CONFIRM_AUTOLAUNCH", false)};
}

// The package's name once it exists, else empty.
std::string Finished_Package(kml_writer_object& ge) {
  // Finalize has to come before the lookup, since the package counts as written only if its file
  // exists afterwards. Callers run this while their temporaries are still alive.
  ge.Finalize();
  std::error_code ec;
  const std::string written = fs::is_regular_file(ge.kmz_file_name, ec) ? ge.kmz_file_name : std::string();
  if (!written.empty()) Zardoz_Show_Line("The Google Earth package " + written + " was written.");
  return written;
}

// A reversed rectangle or one with NaN bounds also counts as having no extent, because the
// comparisons are then false.
bool Has_Extent(const Rectangle_Type& shown) {
  return shown.X_Max - shown.X_Min > 0 && shown.Y_Max - shown.Y_Min > 0;
}

// The two ends of a section's panel in longitude and latitude: the end
// points entered, or the plot's traverse stretched over its plotted distance
// axis (which may begin before the first traverse point and end past the
// second), converted from the project's coordinates.
bool Section_Panel_Ends(TGPrime& plot, xy_type& start, xy_type& end) {
  // Entered points are taken as longitude and latitude without conversion, and the traverse is not
  // looked at, so a diagram without profile points can be placed this way.
  if (GetVarBool("S2DGRM", "END_POINTS", false)) {
    start = {GetVarFloat("S2DGRM", "POINT_X1", 0), GetVarFloat("S2DGRM", "POINT_Y1", 0)};
    end = {GetVarFloat("S2DGRM", "POINT_X2", 0), GetVarFloat("S2DGRM", "POINT_Y2", 0)};
    return true;
  }
  const std::vector<xy_type>& profile = plot.Header().ProfilePoints;
  // Only the first two points are used. This case reports its own message and returns false, while
  // the failures further down throw, so the caller must handle both.
  if (profile.size() < 2) {
    Zardoz_Error("This diagram is not a profile. Enter the endpoints manually.");
    return false;
  }
  start = profile[0];
  end = profile[1];
  const double length = std::hypot(end.x - start.x, end.y - start.y);
  const double theta = Azimuth_Between_XY(start, end) * Radians_Per_Degree;
  const Rectangle_Type extents = plot.Header().GetBounds();
  // The azimuth runs clockwise from north, so the sine belongs to x and the cosine to y. For a
  // traverse from (0, 0) to (0, 1000) with an axis from -50 to 1100, the direction is (0, 1), the
  // start moves to (0, -50) and the end, 100 past its point, to (0, 1100).
  const xy_type direction{std::sin(theta), std::cos(theta)};
  start = {start.x + extents.X_Min * direction.x, start.y + extents.X_Min * direction.y};
  end = {end.x + (extents.X_Max - length) * direction.x, end.y + (extents.X_Max - length) * direction.y};
  TCoordSys project;
  if (!Plot_Project_Coordinate_System(project))
    throw EOvError("The traverse of the diagram needs the open project's coordinate system.");
  // The stretching above is done in project coordinates, so conversion comes last, and a project
  // already in degrees needs none.
  if (project.FCoordUnits == XY_DD) return true;
  TCoordinateConverter converter;
  converter.InDat = Unitz_Of(project);
  // The output starts as a copy of the input and differs only in its horizontal unit; the rest of
  // the coordinate description stays the same on both sides.
  converter.OutDat = converter.InDat;
  converter.OutDat.XY_Units = XY_DD;
  for (xy_type* point : {&start, &end}) {
    converter.X = point->x;
    converter.Y = point->y;
    if (!converter.Process()) throw EOvError("The traverse of the diagram cannot be converted to degrees.");
    *point = {converter.X, converter.Y};
  }
  return true;
}

// The chart's placement options, checked before anything is drawn: a picture
// of no width or height would make a package that shows nothing.
struct TChartPlacement {
  bool Single_Point = false;
  double Width = 0, Height = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Elevation = 0;
};

// Reads the options into p and returns false after showing the reason when they describe no area.
// An upright chart ignores SINGLE_POINT and needs two distinct points and a height; a flat one
// needs either a width and height or a rectangle.
bool Read_Chart_Placement(bool upright, TChartPlacement& p) {
  p.Single_Point = !upright && GetVarBool("S2DGRM", "SINGLE_POINT", false);
  p.Width = GetVarFloat("S2DGRM", "WIDTH", 0);
  p.Height = GetVarFloat("S2DGRM", "HEIGHT", 0);
  p.X1 = GetVarFloat("S2DGRM", "POINT_X1", 0);
  p.Y1 = GetVarFloat("S2DGRM", "POINT_Y1", 0);
  p.X2 = GetVarFloat("S2DGRM", "POINT_X2", 0);
  p.Y2 = GetVarFloat("S2DGRM", "POINT_Y2", 0);
  p.Elevation = GetVarFloat("S2DGRM", "ELEVATION", 0);
  if (upright) {
    // Both coordinates must match to be refused: a panel running due north has equal X values and
    // is still valid. The flat rectangle is stricter, since one equal pair already leaves it
    // without area.
    if (p.X1 == p.X2 && p.Y1 == p.Y2) {
      Zardoz_Error("The start and end points of the chart in Google Earth are the same point.");
      return false;
    }
    if (!(p.Height > 0)) {
      Zardoz_Error("The height of the chart in Google Earth must be greater than 0.");
      return false;
    }
  } else if (p.Single_Point ? !(p.Width > 0) || !(p.Height > 0) : p.X1 == p.X2 || p.Y1 == p.Y2) {
    Zardoz_Error(p.Single_Point ? "The width and height of the chart in Google Earth must be greater than 0."
                                : "The rectangle of the chart in Google Earth has no width or height.");
    return false;
  }
  return true;
}

// Expects options that Read_Chart_Placement accepted. ELEVATION_MODE chooses between draping on
// the ground, where the elevation is not used, and floating at the elevation.
void Place_Chart(kml_writer_object& ge, const std::string& png, const TChartPlacement& p, bool upright) {
  if (upright) {
    // The points keep their entered order, unlike the rectangle's corners. An elevation of 200
    // with a height of 50 gives a panel from 200 to 250.
    ge.vertical_image("Ov2D", png, p.X1, p.Y1, p.X2, p.Y2, false, p.Elevation, p.Elevation + p.Height);
    return;
  }
  // The corners may be entered in either order: X values of -100 and -105 give west -105 and east
  // -100.
  const double west = std::min(p.X1, p.X2), east = std::max(p.X1, p.X2);
  const double south = std::min(p.Y1, p.Y2), north = std::max(p.Y1, p.Y2);
  const double lon = GetVarFloat("S2DGRM", "LONGITUDE", 0), lat = GetVarFloat("S2DGRM", "LATITUDE", 0);
  if (GetVarBool("S2DGRM", "ELEVATION_MODE", true)) {
    if (p.Single_Point)
      ge.drape_centered_image(png, "Ov2D", lon, lat, p.Width, p.Height);
    else
      ge.drape_rectilinear_image(png, "Ov2D", west, south, east, north);
  } else if (p.Single_Point) {
    ge.float_image(png, "Ov2D", true, lon, lat, 0, 0, p.Width, p.Height, p.Elevation, false, 1, 0, 100, 1, false,
                   clWhite, 100);
  } else {
    ge.float_image(png, "Ov2D", false, west, south, east, north, 0, 0, p.Elevation, false, 1, 0, 100, 1, false,
                   clWhite, 100);
  }
}

}  // namespace plot_kmz_detail

// The larger of the two fits wins, so the plot stays within the page both ways. Extents of 800 by
// 210 at exaggeration 5 give max(100, 100) = 100, a y scale of 20, and a picture of 768 by 1008
// pixels.
TPlotPictureView Script_Plot_Picture_View(TGPrime& plot, double exaggeration) {
  plot.Update_Header();
  TPlotPictureView view;
  view.Shown = plot.Header().GetBounds();
  // Zero, negative and NaN exaggerations become 1, and a scale of zero from empty extents becomes
  // 1 below, so the divisions that follow have a usable divisor.
  view.Exaggeration = exaggeration > 0 ? exaggeration : 1;
  const double dx = view.Shown.X_Max - view.Shown.X_Min, dy = view.Shown.Y_Max - view.Shown.Y_Min;
  const double scale = std::max(dx / 8, dy * view.Exaggeration / 10.5);
  view.X_Scale = scale > 0 ? scale : 1;
  view.Y_Scale = view.X_Scale / view.Exaggeration;
  view.Pixels_Per_Inch = 96;
  view.Width_Pixels = static_cast<int>(std::lround(dx / view.X_Scale * view.Pixels_Per_Inch));
  view.Height_Pixels = static_cast<int>(std::lround(dy / view.Y_Scale * view.Pixels_Per_Inch));
  return view;
}

// Returns the reason instead of showing it, so a caller can test a plot without a message
// appearing; Export_Plot_KMZ_Map shows the text itself.
std::string Plot_KMZ_Map_Refusal(TGPrime& plot) {
  if (plot.Count() == 0) return "There are no graphics to export.";
  if (plot.Header().Diagram != scMap ||
      !plot_kmz_detail::Is_Placeable_Map_Unit(plot.Header().CoordinateSystem.FCoordUnits))
    return "This file has no projection information.\r\n\r\nGive the map its projection with Utilities > Diagram + "
           "Projection Info... in the 2D viewer, or use the Diagram export.";
  return std::string();
}

std::string Export_Plot_KMZ_Map(TGPrime& plot, const TPlotPictureView& view) {
  namespace detail = plot_kmz_detail;
  if (const std::string refusal = Plot_KMZ_Map_Refusal(plot); !refusal.empty()) {
    Zardoz_Error(refusal);
    return std::string();
  }
  detail::TTemporaries temporaries;
  try {
    plot.Update_Header();
    const std::string plot_copy = detail::Saved_Copy(temporaries, plot, "~GE");
    Rectangle_Type bounds = plot.Header().GetBounds();
    // A map is drawn without exaggeration, so one scale serves both axes. The smaller one gives
    // the larger picture: scales of 100 and 50 become 50.
    double scale = std::min(view.X_Scale, view.Y_Scale);
    const TCoordSys system = plot.Header().CoordinateSystem;
    if (system.FCoordUnits != XY_DD) {
      // Google Earth places pictures by longitude and latitude: a copy of the
      // map goes to degrees, the plot itself stays as it is.
      Zardoz_Show_Line("Converting to degrees...");
      // The header, diagram kind and coordinate system come from the file.
      g_object copy(scUnknown);
      if (!copy.LoadFromFile(plot_copy)) throw EOvError("Unable to load the plot " + plot_copy + ".");
      TUnitz from = Unitz_Of(system);
      from.Z_Units = system.FDepthUnits;
      TUnitz to = from;
      to.XY_Units = XY_DD;
      TMapCoordConverter converter(from, to, copy.GetBounds());
      copy.ConvertCoords(converter);
      // The unit in the header must change together with the coordinates, and the header must be
      // recomputed before its bounds are read, because those bounds in degrees both frame the
      // drawing and place it.
      copy.Header().CoordinateSystem.FCoordUnits = XY_DD;
      copy.Update_Header();
      if (!copy.SaveToFile(plot_copy)) throw EOvError("Unable to save the plot to " + plot_copy + ".");
      bounds = copy.Header().GetBounds();
      // The picture keeps the size the map has on the screen.
      const double sx = (bounds.X_Max - bounds.X_Min) / (std::max(1, view.Width_Pixels) / view.Pixels_Per_Inch);
      // A width of 0.5 degrees shown on 480 pixels at 96 per inch is 5 inches, so 0.1 degrees per
      // inch. A pixel count of zero is raised to 1 to avoid dividing by zero.
      const double sy = (bounds.Y_Max - bounds.Y_Min) / (std::max(1, view.Height_Pixels) / view.Pixels_Per_Inch);
      scale = std::min(sx, sy);
    }
    const std::string png = detail::Temporary_With_Extension(temporaries, "~GE", ".png");
    // The rectangle drawn is the rectangle placed below; if the two differed, the map would be
    // shifted or stretched on the ground.
    detail::Render_Png(plot_copy, png, bounds, scale, scale, 1, GetVarBool("GE", "TRANSPARENT", false));
    kml_writer_object ge(orv2ge_command, nullptr, "Ov2D Graphic");
    ge.Launch = detail::Launch_Options();
    if (GetVarBool("GE", "ALTITUDE_MODE2", true)) {
      ge.drape_rectilinear_image(png, "Ov2D", bounds.X_Min, bounds.Y_Min, bounds.X_Max, bounds.Y_Max);
    } else {
      ge.float_image(png, "Ov2D", false, bounds.X_Min, bounds.Y_Min, bounds.X_Max, bounds.Y_Max, 0, 0,
                     GetVarFloat("GE", "ALTITUDE", 0), false, 1, 0, 100, 1, false, clWhite, 100);
    }
    return detail::Finished_Package(ge);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return std::string();
  }
}

// Draws the shown part of the plot with its own x and y scales and stands it between the panel
// ends. The view's exaggeration shapes the picture, while V_EXAG stretches the height of the panel
// in Google Earth.
std::string Export_Plot_KMZ_Section(TGPrime& plot, const TPlotPictureView& view) {
  namespace detail = plot_kmz_detail;
  detail::TTemporaries temporaries;
  try {
    if (plot.Count() == 0 || !detail::Has_Extent(view.Shown)) throw EOvError("There are no graphics to export.");
    const std::string png = detail::Temporary_With_Extension(temporaries, "ov2d_ge ", ".png");
    const std::string plot_copy = detail::Saved_Copy(temporaries, plot, "~export");
    detail::Render_Png(plot_copy, png, view.Shown, view.X_Scale, view.Y_Scale, view.Exaggeration,
                       GetVarBool("S2DGRM", "TRANSPARENT", false));
    const double v_exag = GetVarFloat("S2DGRM", "V_EXAG", 1);
    const double v_offset = GetVarFloat("S2DGRM", "V_OFFSET", 0);
    kml_writer_object ge(s2_section_profile_to_ge_command, nullptr, "Scenaro2D Diagram");
    ge.Launch = detail::Launch_Options();
    xy_type start{}, end{};
    // The reason was already shown, so the writer is given up with Abort and no package is
    // finalized.
    if (!detail::Section_Panel_Ends(plot, start, end)) {
      ge.Abort();
      return std::string();
    }
    const TSCHeader7& header = plot.Header();
    double range = header.y_max - header.y_min;
    const TOV_Units depth_units = header.CoordinateSystem.FDepthUnits;
    // Only linear depth units are converted; a range in any other kind of unit keeps its number
    // and is used as metres.
    if (depth_units != Linear_Meters && Unit_Kind(depth_units) == TUnit_Kind::Linear)
      range = Convert_Unit_Value(depth_units, Linear_Meters, range);
    // A range of 1000 feet is 304.8 metres; with V_EXAG 2 and V_OFFSET 100 the panel stands from
    // 100 to 709.6.
    const double top = range * v_exag + v_offset, bottom = v_offset;
    // The writer leaves its COLLADA model beside the picture.
    temporaries.files.push_back(png + ".dae");
    ge.vertical_image("Ov2D", png, start.x, start.y, end.x, end.y, false, bottom, top);
    return detail::Finished_Package(ge);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return std::string();
  }
}

// Counts visible items only, and checks the placement options before any temporary file is made,
// so a refused request draws nothing.
std::string Export_Plot_KMZ_Chart(TGPrime& plot, const TPlotPictureView& view, bool upright) {
  namespace detail = plot_kmz_detail;
  if (plot.VisibleCount() == 0) {
    Zardoz_Error("There are no graphics to export.");
    return std::string();
  }
  detail::TChartPlacement placement;
  if (!detail::Read_Chart_Placement(upright, placement)) return std::string();
  detail::TTemporaries temporaries;
  try {
    const double dx = view.Shown.X_Max - view.Shown.X_Min, dy = view.Shown.Y_Max - view.Shown.Y_Min;
    if (!(dx > 0) || !(dy > 0)) throw EOvError("There are no graphics to export.");
    const std::string png = detail::Temporary_With_Extension(temporaries, "ov2d_ge ", ".png");
    const std::string plot_copy = detail::Saved_Copy(temporaries, plot, "~export");
    // The picture fits 4 by 5.25 inches at the exaggeration.
    const double scale = std::max(dx / 4, dy / 5.25);
    // With extents of 400 by 105 and no exaggeration, the scale is max(100, 20) = 100 and the
    // picture measures 4 by 1.05 inches, or 480 by 126 pixels.
    detail::Render_Png(plot_copy, png, view.Shown, scale, scale / view.Exaggeration, view.Exaggeration,
                       GetVarBool("S2DGRM", "TRANSPARENT", false));
    kml_writer_object ge(upright ? s2_dgrm_vert_to_ge_command : s2_dgrm_to_ge_command, nullptr, "Scenaro2D Diagram");
    ge.Launch = detail::Launch_Options();
    // The writer leaves an upright chart's COLLADA model beside the picture.
    if (upright) temporaries.files.push_back(png + ".dae");
    detail::Place_Chart(ge, png, placement, upright);
    return detail::Finished_Package(ge);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return std::string();
  }
}
