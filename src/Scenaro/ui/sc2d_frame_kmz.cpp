// The viewer's Google Earth packages: a map as a picture on the ground or
// floating above it, a section or profile as an upright picture panel
// standing along its traverse.
#include <QApplication>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/command_execution.h"
#include "coords/coordinate_converter.h"
#include "coords/units.h"
#include "core/angles.h"
#include "core/errors/ov_error.h"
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

namespace sc2d_kmz {

// Google Earth pictures are drawn at this many pixels per plotted inch.
constexpr double Pixels_Per_Inch = 120;

bool Is_Placeable_Map_Unit(TOV_Units units) {
  return units == XY_DD || units == XY_LCS_Feet || units == XY_LCS_Meters || units == XY_SPC_Feet ||
         units == XY_SPC_Meters || units == XY_UTM_Feet || units == XY_UTM_Meters;
}

// Removes the export's temporary files and restores the cursor however the
// export ends; the viewer redraws, since the renderer drew on its document's
// saved copy but the wait cursor hid the view.
struct TTemporaries {
  TSC2DFrame& frame;
  std::vector<std::string> files;
  ~TTemporaries() {
    QApplication::restoreOverrideCursor();
    for (const std::string& file : files) Remove_File(file);
    frame.plot_file();
  }
};

// A temporary name reserved with the extension; the ".tmp" twin that
// reserved the number is dropped by the caller's list.
std::string Temporary_With_Extension(TTemporaries& temporaries, const std::string& stem, const std::string& ext) {
  const std::string reserved = Make_Temp_File_Name(stem);
  temporaries.files.push_back(reserved);
  std::string named = fs::path(reserved).replace_extension(ext).string();
  temporaries.files.push_back(named);
  return named;
}

void Render_Png(const std::string& plot_file, const std::string& png, const Rectangle_Type& rectangle,
                double x_scale, double y_scale, double vertical_exaggeration, bool transparent) {
  const double dx = rectangle.X_Max - rectangle.X_Min, dy = rectangle.Y_Max - rectangle.Y_Min;
  const double width = dx * Pixels_Per_Inch / x_scale, height = dy * Pixels_Per_Inch / y_scale;
  if (!(width >= 1) || !(height >= 1)) throw EOvError("The plot is too small to be placed in Google Earth.");
  Check_Raster_Size(width, height);
  TPlotRasterOptions options;
  options.Kind = prkPng;
  options.Width = static_cast<std::int32_t>(std::nearbyint(width));
  options.Height = static_cast<std::int32_t>(std::nearbyint(height));
  options.X_Scale = x_scale;
  options.Y_Scale = y_scale;
  options.Resolution = static_cast<std::int32_t>(Pixels_Per_Inch);
  options.Rectangle = rectangle;
  options.PngTransparent = transparent;
  options.PngTransparentColor = 0xFFFFFF;
  options.VertExag = vertical_exaggeration;
  options.CreateWorldFile = false;
  options.ShowResult = false;
  Render_Plot_File_To_Raster(plot_file, png, options);
  std::error_code ec;
  if (!fs::is_regular_file(png, ec)) throw EOvError("Unable to draw the picture " + png + ".");
}

// How the finished package is opened: the program's Google Earth options.
TKmzLaunchOptions Launch_Options() {
  return {GetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false), GetVarBool("GE", "CONFIRM_AUTOLAUNCH", false)};
}

// The package's name once it exists, else empty.
std::string Finished_Package(kml_writer_object& ge) {
  ge.Finalize();
  std::error_code ec;
  return fs::is_regular_file(ge.kmz_file_name, ec) ? ge.kmz_file_name : std::string();
}

}  // namespace sc2d_kmz

std::string TSC2DFrame::KMZ_Map_Refusal() const {
  if (OrvList->Count() == 0) return "There are no graphics to export.";
  if (OrvList->Header().Diagram != scMap ||
      !sc2d_kmz::Is_Placeable_Map_Unit(OrvList->Header().CoordinateSystem.FCoordUnits))
    return "This file has no projection information.\r\n\r\nGive the map its projection with Utilities > Diagram + "
           "Projection Info... in the 2D viewer, or use the Diagram export.";
  return std::string();
}

void TSC2DFrame::Export_KMZ_Map() {
  if (const std::string refusal = KMZ_Map_Refusal(); !refusal.empty()) {
    Show_Export_Refusal(refusal);
    return;
  }
  if (!ExecuteCommand(orv2ge_g_command, nullptr, true)) return;
  Export_KMZ_Map_With_Settings();
}

std::string TSC2DFrame::Export_KMZ_Map_With_Settings() {
  if (const std::string refusal = KMZ_Map_Refusal(); !refusal.empty()) {
    Show_Export_Refusal(refusal);
    return std::string();
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  sc2d_kmz::TTemporaries temporaries{*this, {}};
  try {
    const std::string plot_copy = Make_Temp_File_Name("~GE");
    temporaries.files.push_back(plot_copy);
    OrvList->Update_Header();
    if (!OrvList->SaveToFile(plot_copy)) throw EOvError("Unable to save the plot to " + plot_copy + ".");
    Rectangle_Type bounds = OrvList->Header().GetBounds();
    double scale = std::min(x_scale, y_scale);
    const TCoordSys system = OrvList->Header().CoordinateSystem;
    if (system.FCoordUnits != XY_DD) {
      // Google Earth places pictures by longitude and latitude: a copy of the
      // map goes to degrees, the viewer's own map stays as it is.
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
      copy.Header().CoordinateSystem.FCoordUnits = XY_DD;
      copy.Update_Header();
      if (!copy.SaveToFile(plot_copy)) throw EOvError("Unable to save the plot to " + plot_copy + ".");
      bounds = copy.Header().GetBounds();
      // The picture keeps the size the map has on the screen.
      const double ppi = Ppi();
      const double sx = (bounds.X_Max - bounds.X_Min) / (std::max(1, x_pixels) / ppi);
      const double sy = (bounds.Y_Max - bounds.Y_Min) / (std::max(1, y_pixels) / ppi);
      scale = std::min(sx, sy);
    }
    const std::string png = sc2d_kmz::Temporary_With_Extension(temporaries, "~GE", ".png");
    sc2d_kmz::Render_Png(plot_copy, png, bounds, scale, scale, 1, GetVarBool("GE", "TRANSPARENT", false));
    kml_writer_object ge(orv2ge_command, nullptr, "Ov2D Graphic");
    ge.Launch = sc2d_kmz::Launch_Options();
    if (GetVarBool("GE", "ALTITUDE_MODE2", true)) {
      ge.drape_rectilinear_image(png, "Ov2D", bounds.X_Min, bounds.Y_Min, bounds.X_Max, bounds.Y_Max);
    } else {
      ge.float_image(png, "Ov2D", false, bounds.X_Min, bounds.Y_Min, bounds.X_Max, bounds.Y_Max, 0, 0,
                     GetVarFloat("GE", "ALTITUDE", 0), false, 1, 0, 100, 1, false, clWhite, 100);
    }
    return sc2d_kmz::Finished_Package(ge);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return std::string();
  }
}

void TSC2DFrame::Export_KMZ_Section() {
  if (OrvList->Count() == 0) {
    Zardoz_Error("There are no graphics to export.");
    return;
  }
  if (!ExecuteCommand(s2_section_profile_to_ge_command, nullptr, true)) return;
  Export_KMZ_Section_With_Settings();
}

std::string TSC2DFrame::Export_KMZ_Section_With_Settings() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  sc2d_kmz::TTemporaries temporaries{*this, {}};
  try {
    const double dx = header.X_Max - header.X_Min, dy = header.Y_Max - header.Y_Min;
    if (!(dx > 0) || !(dy > 0)) throw EOvError("There are no graphics to export.");
    const std::string png = sc2d_kmz::Temporary_With_Extension(temporaries, "ov2d_ge ", ".png");
    const std::string plot_copy = Make_Temp_File_Name("~export");
    temporaries.files.push_back(plot_copy);
    if (!OrvList->SaveToFile(plot_copy)) throw EOvError("Unable to save the plot to " + plot_copy + ".");
    sc2d_kmz::Render_Png(plot_copy, png, header, x_scale, y_scale, vertical_exaggeration,
                         GetVarBool("S2DGRM", "TRANSPARENT", false));

    const double v_exag = GetVarFloat("S2DGRM", "V_EXAG", 1);
    const double v_offset = GetVarFloat("S2DGRM", "V_OFFSET", 0);
    kml_writer_object ge(s2_section_profile_to_ge_command, nullptr, "Scenaro2D Diagram");
    ge.Launch = sc2d_kmz::Launch_Options();
    xy_type start{}, end{};
    if (GetVarBool("S2DGRM", "END_POINTS", false)) {
      start = {GetVarFloat("S2DGRM", "POINT_X1", 0), GetVarFloat("S2DGRM", "POINT_Y1", 0)};
      end = {GetVarFloat("S2DGRM", "POINT_X2", 0), GetVarFloat("S2DGRM", "POINT_Y2", 0)};
    } else {
      const std::vector<xy_type>& profile = OrvList->Header().ProfilePoints;
      if (profile.size() < 2) {
        ge.Abort();
        Zardoz_Error("This diagram is not a profile. Enter the endpoints manually.");
        return std::string();
      }
      start = profile[0];
      end = profile[1];
      // The panel spans the plotted distance axis, which may begin before the
      // first traverse point and end past the second.
      const double length = std::hypot(end.x - start.x, end.y - start.y);
      const double theta = Azimuth_Between_XY(start, end) * Radians_Per_Degree;
      const Rectangle_Type extents = OrvList->Header().GetBounds();
      const xy_type direction{std::sin(theta), std::cos(theta)};
      start = {start.x + extents.X_Min * direction.x, start.y + extents.X_Min * direction.y};
      end = {end.x + (extents.X_Max - length) * direction.x, end.y + (extents.X_Max - length) * direction.y};
      TCoordSys project;
      if (!Plot_Project_Coordinate_System(project))
        throw EOvError("The traverse of the diagram needs the open project's coordinate system.");
      if (project.FCoordUnits != XY_DD) {
        TCoordinateConverter converter;
        converter.InDat = Unitz_Of(project);
        converter.OutDat = converter.InDat;
        converter.OutDat.XY_Units = XY_DD;
        for (xy_type* point : {&start, &end}) {
          converter.X = point->x;
          converter.Y = point->y;
          if (!converter.Process()) throw EOvError("The traverse of the diagram cannot be converted to degrees.");
          *point = {converter.X, converter.Y};
        }
      }
    }
    const TSCHeader7& plot_header = OrvList->Header();
    double range = plot_header.y_max - plot_header.y_min;
    const TOV_Units depth_units = plot_header.CoordinateSystem.FDepthUnits;
    if (depth_units != Linear_Meters && Unit_Kind(depth_units) == TUnit_Kind::Linear)
      range = Convert_Unit_Value(depth_units, Linear_Meters, range);
    const double top = range * v_exag + v_offset, bottom = v_offset;
    // The writer leaves its COLLADA model beside the picture.
    temporaries.files.push_back(png + ".dae");
    ge.vertical_image("Ov2D", png, start.x, start.y, end.x, end.y, false, bottom, top);
    return sc2d_kmz::Finished_Package(ge);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return std::string();
  }
}

void TSC2DFrame::Export_KMZ_Chart(bool upright) {
  if (OrvList->VisibleCount() == 0) {
    Zardoz_Error("There are no graphics to export.");
    return;
  }
  if (!ExecuteCommand(upright ? s2_dgrm_vert_to_ge_command : s2_dgrm_to_ge_command, nullptr, true)) return;
  Export_KMZ_Chart_With_Settings(upright);
}

std::string TSC2DFrame::Export_KMZ_Chart_With_Settings(bool upright) {
  if (OrvList->VisibleCount() == 0) {
    Zardoz_Error("There are no graphics to export.");
    return std::string();
  }
  // The placement is checked before anything is drawn: a picture of no
  // width or height would make a package that shows nothing.
  const bool single_point = !upright && GetVarBool("S2DGRM", "SINGLE_POINT", false);
  const double width = GetVarFloat("S2DGRM", "WIDTH", 0), height = GetVarFloat("S2DGRM", "HEIGHT", 0);
  const double x1 = GetVarFloat("S2DGRM", "POINT_X1", 0), y1 = GetVarFloat("S2DGRM", "POINT_Y1", 0);
  const double x2 = GetVarFloat("S2DGRM", "POINT_X2", 0), y2 = GetVarFloat("S2DGRM", "POINT_Y2", 0);
  const double elevation = GetVarFloat("S2DGRM", "ELEVATION", 0);
  if (upright) {
    if (x1 == x2 && y1 == y2) {
      Zardoz_Error("The start and end points of the chart in Google Earth are the same point.");
      return std::string();
    }
    if (!(height > 0)) {
      Zardoz_Error("The height of the chart in Google Earth must be greater than 0.");
      return std::string();
    }
  } else if (single_point ? !(width > 0) || !(height > 0) : x1 == x2 || y1 == y2) {
    Zardoz_Error(single_point ? "The width and height of the chart in Google Earth must be greater than 0."
                              : "The rectangle of the chart in Google Earth has no width or height.");
    return std::string();
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  sc2d_kmz::TTemporaries temporaries{*this, {}};
  try {
    const double dx = header.X_Max - header.X_Min, dy = header.Y_Max - header.Y_Min;
    if (!(dx > 0) || !(dy > 0)) throw EOvError("There are no graphics to export.");
    const std::string png = sc2d_kmz::Temporary_With_Extension(temporaries, "ov2d_ge ", ".png");
    const std::string plot_copy = Make_Temp_File_Name("~export");
    temporaries.files.push_back(plot_copy);
    if (!OrvList->SaveToFile(plot_copy)) throw EOvError("Unable to save the plot to " + plot_copy + ".");
    // The picture fits 4 by 5.25 inches at the viewer's exaggeration.
    const double scale = std::max(dx / 4, dy / 5.25);
    sc2d_kmz::Render_Png(plot_copy, png, header, scale, scale / vertical_exaggeration, vertical_exaggeration,
                         GetVarBool("S2DGRM", "TRANSPARENT", false));
    kml_writer_object ge(upright ? s2_dgrm_vert_to_ge_command : s2_dgrm_to_ge_command, nullptr,
                         "Scenaro2D Diagram");
    ge.Launch = sc2d_kmz::Launch_Options();
    if (upright) {
      // The writer leaves its COLLADA model beside the picture.
      temporaries.files.push_back(png + ".dae");
      ge.vertical_image("Ov2D", png, x1, y1, x2, y2, false, elevation, elevation + height);
    } else {
      const double west = std::min(x1, x2), east = std::max(x1, x2);
      const double south = std::min(y1, y2), north = std::max(y1, y2);
      const double lon = GetVarFloat("S2DGRM", "LONGITUDE", 0), lat = GetVarFloat("S2DGRM", "LATITUDE", 0);
      if (GetVarBool("S2DGRM", "ELEVATION_MODE", true)) {
        if (single_point)
          ge.drape_centered_image(png, "Ov2D", lon, lat, width, height);
        else
          ge.drape_rectilinear_image(png, "Ov2D", west, south, east, north);
      } else if (single_point) {
        ge.float_image(png, "Ov2D", true, lon, lat, 0, 0, width, height, elevation, false, 1, 0, 100, 1, false,
                       clWhite, 100);
      } else {
        ge.float_image(png, "Ov2D", false, west, south, east, north, 0, 0, elevation, false, 1, 0, 100, 1, false,
                       clWhite, 100);
      }
    }
    return sc2d_kmz::Finished_Package(ge);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return std::string();
  }
}
