#include "kml/commands/kml_commands.h"

#include <algorithm>
#include <cmath>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/option_reads.h"
#include "coords/datum_catalogue.h"
#include "coords/units.h"
#include "core/file_utilities.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "kml/census_boundaries.h"
#include "kml/ge_boreholes.h"
#include "kml/ge_cellmap.h"
#include "kml/ge_claim_map.h"
#include "kml/ge_command_switch.h"
#include "kml/ge_icons.h"
#include "kml/ge_images.h"
#include "kml/ge_lines.h"
#include "kml/ge_perimeter.h"
#include "kml/ge_points.h"
#include "kml/ge_polymap.h"
#include "kml/ge_predefined_polygons.h"
#include "kml/ge_solids.h"
#include "kml/ge_strike_dip.h"
#include "kml/ge_survey_polygons.h"
#include "kml/ge_tours.h"
#include "kml/kml_extract.h"
#include "kml/plot_to_kml.h"
#include "modeling/extraction/time_filter.h"
#include "modeling/modeling_services.h"
#include "plot2d/render/qt_text_measurer.h"

namespace {

// The coordinate system of section UNITZ.
TUnitz Read_Unitz_Options() {
  TUnitz unitz;
  switch (GetVarInt("UNITZ", "XY_UNITS", 1)) {
    case 1: unitz.XY_Units = XY_DD; break;
    case 2: unitz.XY_Units = GetVarBool("UNITZ", "LCS_FEET", false) ? XY_LCS_Feet : XY_LCS_Meters; break;
    case 3: unitz.XY_Units = GetVarBool("UNITZ", "SPC_FEET", false) ? XY_SPC_Feet : XY_SPC_Meters; break;
    case 4: unitz.XY_Units = GetVarBool("UNITZ", "UTM_FEET", false) ? XY_UTM_Feet : XY_UTM_Meters; break;
    default: unitz.XY_Units = Units_Undefined; break;
  }
  unitz.Z_Units = GetVarBool("UNITZ", "Z_FEET", false) ? Linear_Feet : Linear_Meters;
  unitz.LCS_Lon = GetVarFloat("UNITZ", "LCS_LON", 0);
  unitz.LCS_Lat = GetVarFloat("UNITZ", "LCS_LAT", 0);
  Datum_Record_By_Index(GetVarInt("UNITZ", "UTM_DATUM", 22), unitz.Datum);
  unitz.SPC_Zone = GetVarInt("UNITZ", "SPC_ZONE", 0);
  unitz.UTM_Zone = GetVarInt("UNITZ", "UTM_ZONE", 0);
  return unitz;
}

TKmlExtractOptions Read_Kml_Extract_Options() {
  TKmlExtractOptions options;
  options.Import_From_Clipboard = GetVarBool("KML_EXTRACT", "IMPORT_FROM_CLIPBOARD", false);
  options.Input_File = GetVarFileName("KML_EXTRACT", "INPUT_FILE", "");
  options.Unitz = Read_Unitz_Options();
  options.XY_Units_Setting = GetVarInt("UNITZ", "XY_UNITS", 1);
  options.UTM_Datum_Setting = GetVarInt("UNITZ", "UTM_DATUM", 22);
  options.Polygon_File_Prefix = GetVarString("KML_EXTRACT", "POLYGON_XYZ_FILE_PREFIX", "Polygon_");
  options.Polyline_File_Prefix = GetVarString("KML_EXTRACT", "POLYLINE_XYZ_FILE_PREFIX", "Polyline_");
  options.Output_Folder = Current_Project_Folder();
  return options;
}

TKmzLaunchOptions Read_Kmz_Launch_Options() {
  return {GetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false), GetVarBool("GE", "CONFIRM_AUTOLAUNCH", false)};
}

// The balloon of the Google Earth tools that give each placemark one.
TGatorHotlinkOptions Read_Hotlink_Options() {
  TGatorHotlinkOptions o;
  o.Include = GetVarBool("GE_HOTLINK", "INCLUDE", false);
  o.Include_Description = GetVarBool("GE_HOTLINK", "INCLUDE_DESCRIPTIONS", false);
  o.Description_Start = GetVarInt("GE_HOTLINK", "DESCRIPTION_START_COLUMN", 0);
  o.Description_End = GetVarInt("GE_HOTLINK", "DESCRIPTION_END_COLUMN", 0);
  o.Include_Titles = GetVarBool("GE_HOTLINK", "INCLUDE_COLUMN_TITLES", false);
  o.Include_Images = GetVarBool("GE_HOTLINK", "INCLUDE_IMAGES", false);
  o.Image_Column = GetVarInt("GE_HOTLINK", "IMAGE_COLUMN", 0);
  o.Include_Links = GetVarBool("GE_HOTLINK", "INCLUDE_LINKS", false);
  o.Link_Column = GetVarInt("GE_HOTLINK", "LINK_COLUMN", 0);
  o.Link_Caption_Column = GetVarInt("GE_HOTLINK", "LINK_CAPTION_COLUMN", 0);
  return o;
}

// Commands 190 and 191.
TGeClaimMapOptions Read_Ge_Claim_Map_Options(TOvCommandType command) {
  TGeClaimMapOptions o;
  o.Advanced = command == ge_claim_map_advanced_command;
  const std::string section = o.Advanced ? "GE_CLAIM_MAP_ADVANCED" : "GE_CLAIM_MAP_SIMPLE";
  o.Title_Column = GetVarInt(section, "TITLE_COLUMN", 0);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    o.X_Columns[i] = GetVarInt(section, "X" + n + "_COLUMN", 0);
    o.Y_Columns[i] = GetVarInt(section, "Y" + n + "_COLUMN", 0);
  }
  if (!o.Advanced) return o;
  o.Color_Column = GetVarInt(section, "COLOR_COLUMN", 0);
  o.Date_Column = GetVarInt(section, "DATE_COLUMN", 0);
  o.Hotlink = Read_Hotlink_Options();
  o.Dates = Time_Filter_Window();
  o.Opacity = GetVarInt("QMAP", "OPACITY", 0);
  o.Titles = GetVarBool("QMAP", "GE_TITLES", false);
  o.Perimeter = GetVarBool("QMAP", "GE_PERIMETER", false);
  o.Perimeter_Color = GetVarInt("QMAP", "GE_PERIMETER_COLOR", 0);
  return o;
}

// Commands 218 and 219.
TGeLeaseMapOptions Read_Ge_Lease_Map_Options(TOvCommandType command) {
  TGeLeaseMapOptions o;
  o.Advanced = command == ge_lease_map_advanced_command;
  const std::string section = o.Advanced ? "GE_LEASE_MAP_ADVANCED" : "GE_LEASE_MAP_SIMPLE";
  o.Title_Column = GetVarInt(section, "TITLE_COLUMN", 0);
  o.Meridian_Column = GetVarInt(section, "MERIDIAN_COLUMN", 0);
  o.Range_Column = GetVarInt(section, "RANGE_COLUMN", 0);
  o.Township_Column = GetVarInt(section, "TOWNSHIP_COLUMN", 0);
  o.Section_Column = GetVarInt(section, "SECTION_COLUMN", 0);
  o.Legal_Column = GetVarInt(section, "LEGAL_COLUMN", 0);
  if (o.Advanced) {
    o.Color_Column = GetVarInt(section, "COLOR_COLUMN", 0);
    o.Date_Column = GetVarInt(section, "DATE_COLUMN", 0);
    o.Hotlink = Read_Hotlink_Options();
    o.Dates = Time_Filter_Window();
  }
  o.Opacity = GetVarInt("QMAP", "OPACITY", 0);
  o.Titles = GetVarBool("QMAP", "GE_TITLES", false);
  o.Perimeter = GetVarBool("QMAP", "GE_PERIMETER", false);
  o.Perimeter_Color = GetVarInt("QMAP", "GE_PERIMETER_COLOR", 0);
  return o;
}

namespace opt = option_reads;

TGeLabelOptions Read_Ge_Label_Options() {
  TGeLabelOptions label;
  label.Include = opt::flag("GE", "LABEL_INCLUDE");
  if (!label.Include) return label;
  label.Column = opt::integer("GE", "LABEL_COLUMN");
  label.Color = opt::integer("GE", "LABEL_COLOR");
  label.Size = opt::real("GE", "LABEL_SIZE");
  return label;
}

// Command 217.
TGeIconSimpleOptions Read_Ge_Icon_Simple_Options() {
  TGeIconSimpleOptions o;
  o.X_Column = opt::integer("GE", "X_COLUMN");
  o.Y_Column = opt::integer("GE", "Y_COLUMN");
  o.Icon_Number = opt::integer("GE_ICONS_SIMPLE", "ICON_NUMBER");
  o.Label = Read_Ge_Label_Options();
  return o;
}

// Command 216.
TGeIconPropOptions Read_Ge_Icon_Prop_Options() {
  TGeIconPropOptions o;
  o.X_Column = opt::integer("GE", "X_COLUMN");
  o.Y_Column = opt::integer("GE", "Y_COLUMN");
  o.Z_Column = opt::integer("GE", "Z_COLUMN");
  o.Icon_Number = opt::integer("GE_ICONS_PROPORTIONAL", "ICON_NUMBER");
  o.Icon_Min_Scale = opt::real("GE_ICONS_PROPORTIONAL", "ICON_MIN_SCALE");
  o.Icon_Max_Scale = opt::real("GE_ICONS_PROPORTIONAL", "ICON_MAX_SCALE");
  o.Label = Read_Ge_Label_Options();
  o.Filter = opt::flag("GE", "FILTER");
  if (o.Filter) {
    o.Filter_Min = opt::real("GE", "FILTER_MIN");
    o.Filter_Max = opt::real("GE", "FILTER_MAX");
  }
  return o;
}

// Command 215.
TGeIconAdvOptions Read_Ge_Icon_Adv_Options() {
  const std::string section = "GE_ICONS_ADVANCED";
  TGeIconAdvOptions o;
  o.X_Column = opt::integer("GE", "X_COLUMN");
  o.Y_Column = opt::integer("GE", "Y_COLUMN");
  o.Icon_Uniform = opt::flag(section, "ICON_UNIFORM");
  if (o.Icon_Uniform)
    o.Icon_Number = opt::integer(section, "ICON_NUMBER");
  else
    o.Icon_Column = opt::integer(section, "ICON_COLUMN");
  o.Size_Scheme = opt::integer(section, "SIZE_SCHEME");
  switch (o.Size_Scheme) {
    case 1: o.Size = opt::real(section, "SIZE"); break;
    case 2: o.Size_Column = opt::integer(section, "SIZE_COLUMN"); break;
    case 3:
      o.Size_Z_Column = opt::integer(section, "SIZE_Z_COLUMN");
      o.Size_Min = opt::real(section, "SIZE_MIN");
      o.Size_Max = opt::real(section, "SIZE_MAX");
      break;
    default: break;
  }
  o.Altitude_Uniform = opt::flag(section, "ALTITUDE_UNIFORM");
  if (o.Altitude_Uniform)
    o.Altitude = opt::real(section, "ALTITUDE");
  else
    o.Altitude_Column = opt::integer(section, "ALTITUDE_COLUMN");
  o.Label = Read_Ge_Label_Options();
  o.Hotlink = Read_Hotlink_Options();
  return o;
}

// Command 242.
TGeRasterLabelOptions Read_Ge_Raster_Label_Options() {
  const std::string section = "GE_RASTER_LABELS";
  TGeRasterLabelOptions o;
  o.Label_Column = opt::integer(section, "LABEL_COLUMN");
  o.Color_Column = opt::integer(section, "COLOR_COLUMN");
  o.Size_Column = opt::integer(section, "SIZE_COLUMN");
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  return o;
}

// Commands 221, 222 and 223: the simple forms are the advanced one with a
// fixed colour and width and no names.
TGeLinesOptions Read_Ge_Lines_Options(TOvCommandType command) {
  TGeLinesOptions o;
  const std::string section = command == ge_lines_2d_simple_command   ? "GE_LINES_2D"
                              : command == ge_lines_3d_simple_command ? "GE_LINES_3D"
                                                                      : "GE_LINES";
  o.X1_Column = opt::integer(section, "X1_COLUMN");
  o.Y1_Column = opt::integer(section, "Y1_COLUMN");
  o.X2_Column = opt::integer(section, "X2_COLUMN");
  o.Y2_Column = opt::integer(section, "Y2_COLUMN");
  if (command != ge_lines_advanced_command) {
    o.Color = opt::integer(section, "COLOR");
    o.Width = opt::integer(section, "WIDTH");
    if (command == ge_lines_3d_simple_command) {
      o.Altitude_Mode = opt::flag(section, "RELATIVE_ELEVATION") ? Kml_Relative_To_Ground : Kml_Absolute;
      o.Z1_Column = opt::integer(section, "Z1_COLUMN");
      o.Z2_Column = opt::integer(section, "Z2_COLUMN");
    }
    return o;
  }
  o.Name_Column = opt::integer(section, "NAME_COLUMN");
  o.Fixed_Color = opt::flag(section, "FIXED_COLOR");
  if (o.Fixed_Color)
    o.Color = opt::integer(section, "COLOR");
  else
    o.Color_Column = opt::integer(section, "COLOR_COLUMN");
  o.Fixed_Width = opt::flag(section, "FIXED_WIDTH");
  if (o.Fixed_Width)
    o.Width = opt::integer(section, "WIDTH");
  else
    o.Width_Column = opt::integer(section, "WIDTH_COLUMN");
  o.Opacity = opt::integer(section, "OPACITY");
  if (opt::flag(section, "CLAMPED_TO_GROUND")) return o;
  o.Altitude_Mode = opt::flag(section, "RELATIVE_ELEVATION") ? Kml_Relative_To_Ground : Kml_Absolute;
  o.Fixed_Elevations = opt::flag(section, "FIXED_ELEVATIONS");
  if (o.Fixed_Elevations) {
    o.Fixed_Elevation = opt::real(section, "FIXED_ELEVATION");
  } else {
    o.Z1_Column = opt::integer(section, "Z1_COLUMN");
    o.Z2_Column = opt::integer(section, "Z2_COLUMN");
  }
  o.Extrude = opt::flag(section, "EXTRUDE");
  return o;
}

// Command 233.
TGePolylineOptions Read_Ge_Polyline_Options() {
  const std::string section = "GE_POLYLINE";
  TGePolylineOptions o;
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  if (!opt::flag(section, "CLAMPED_TO_GROUND")) {
    o.Fixed_Elevations = opt::flag(section, "FIXED_ELEVATIONS");
    if (o.Fixed_Elevations)
      o.Fixed_Elevation = opt::real(section, "FIXED_ELEVATION");
    else
      o.Z_Column = opt::integer(section, "Z_COLUMN");
    o.Altitude_Mode = opt::flag(section, "RELATIVE_ELEVATION") ? Kml_Relative_To_Ground : Kml_Absolute;
    o.Extrude = opt::flag("GE", "EXTRUDE");
    o.Fill_Color = opt::integer(section, "FILL_COLOR");
    o.Opacity = opt::integer(section, "OPACITY");
  }
  o.Line_Thickness = opt::real("GE", "LINE_THICKNESS");
  o.Line_Color = opt::integer("GE", "LINE_COLOR");
  return o;
}

// Command 234.
TGePolylinesOptions Read_Ge_Polylines_Options() {
  const std::string section = "GE_POLYLINES";
  TGePolylinesOptions o;
  o.Name_Column = opt::integer(section, "NAME_COLUMN");
  o.File_Column = opt::integer(section, "FILE_COLUMN");
  o.Line_Thickness = opt::real("GE", "LINE_THICKNESS");
  o.Line_Color = opt::integer("GE", "LINE_COLOR");
  o.Altitude_Mode = opt::integer("GE", "ALTITUDE_MODE");
  o.Extrude = opt::flag("GE", "EXTRUDE");
  o.Fill_Color = opt::integer(section, "FILL_COLOR");
  o.Override_Elevations = opt::flag(section, "OVERRIDE_ELEVATIONS");
  o.Elevation = opt::real(section, "ELEVATION");
  return o;
}

// Command 231.
TGePolygonOptions Read_Ge_Polygon_Options() {
  TGePolygonOptions o;
  o.X_Column = opt::integer("GE_POLYGON", "X_COLUMN");
  o.Y_Column = opt::integer("GE_POLYGON", "Y_COLUMN");
  o.Include_Line = opt::flag("GE", "INCLUDE_LINE");
  o.Line_Color = opt::integer("GE", "LINE_COLOR");
  o.Line_Thickness = opt::real("GE", "LINE_THICKNESS");
  o.Polyfill = opt::flag("GE", "POLYFILL");
  o.Polyfill_Color = opt::integer("GE", "POLYFILL_COLOR");
  o.Polyfill_Opacity = opt::integer("GE", "POLYFILL_OPACITY");
  o.Altitude_Mode = opt::integer("GE", "ALTITUDE_MODE");
  o.Extrude = opt::flag("GE", "EXTRUDE");
  o.Altitude = opt::real("GE", "ALTITUDE");
  return o;
}

// Command 232.
TGePolygonsOptions Read_Ge_Polygons_Options() {
  const std::string section = "GE_POLYGONS";
  TGePolygonsOptions o;
  o.Name_Column = opt::integer(section, "NAME_COLUMN");
  o.File_Name_Column = opt::integer(section, "FILE_NAME_COLUMN");
  o.Perimeter_Color_Column = opt::integer(section, "PERIMETER_COLOR_COLUMN");
  o.Fill_Color_Column = opt::integer(section, "FILL_COLOR_COLUMN");
  o.Perimeter_Thickness = opt::real(section, "PERIMETER_THICKNESS");
  o.Fill_Opacity = opt::integer(section, "FILL_OPACITY");
  o.Altitude_Mode = opt::integer("GE", "ALTITUDE_MODE");
  o.Extrude = opt::flag("GE", "EXTRUDE");
  o.Override_Elevations = opt::flag(section, "OVERRIDE_ELEVATIONS");
  o.Elevation = opt::real(section, "ELEVATION");
  o.Hotlink = Read_Hotlink_Options();
  return o;
}

// Command 228.
TGePipelineOptions Read_Ge_Pipeline_Options() {
  const std::string section = "GE_PIPELINE";
  TGePipelineOptions o;
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  o.Color = opt::integer(section, "COLOR");
  o.Radius = opt::real(section, "RADIUS");
  o.Smoothing = opt::integer(section, "SMOOTHING");
  return o;
}

// Command 229.
TGePipelinesOptions Read_Ge_Pipelines_Options() {
  const std::string section = "GE_PIPELINES";
  TGePipelinesOptions o;
  o.Name_Column = opt::integer(section, "NAME_COLUMN");
  o.File_Column = opt::integer(section, "FILE_COLUMN");
  o.Color_Column = opt::integer(section, "COLOR_COLUMN");
  o.Radius_Column = opt::integer(section, "RADIUS_COLUMN");
  o.Smoothing = opt::integer(section, "SMOOTHING");
  o.Elevation_Mode = opt::integer(section, "ELEVATION_MODE");
  o.Elevation = opt::real(section, "ELEVATION");
  return o;
}

// Commands 187 to 189.
TGeCirclesOptions Read_Ge_Circles_Options(TOvCommandType command) {
  TGeCirclesOptions o;
  o.X_Column = opt::integer("GE", "X_COLUMN");
  o.Y_Column = opt::integer("GE", "Y_COLUMN");
  o.Label = Read_Ge_Label_Options();
  if (command == ge_circles_simple_command) {
    const std::string section = "GE_CIRCLES_SIMPLE";
    o.Radius.Constant = opt::real(section, "RADIUS");
    o.Perimeter.Constant = opt::integer(section, "PERIMETER_COLOR");
    o.Perimeter_Thickness = 1;
    if (opt::flag(section, "FILL"))
      o.Fill.Constant = opt::integer(section, "FILL_COLOR");
    else
      o.Fill.Source = TGeSource::None;
    return o;
  }
  if (command == ge_circles_proportional_command) {
    const std::string section = "GE_CIRCLES_PROPORTIONAL";
    const std::int32_t z_column = opt::integer(section, "Z_COLUMN");
    o.Radius = {TGeSource::Scaled, 0, z_column, opt::real(section, "RADIUS_MIN"), opt::real(section, "RADIUS_MAX")};
    const TGeColorSource by_value{TGeSource::Scaled, 0, z_column};
    const TGeColorSource none{TGeSource::None, 0, 0};
    const bool filled = opt::flag(section, "FILLED");
    o.Fill = filled ? by_value : none;
    o.Perimeter = filled ? none : by_value;
    o.Perimeter_Thickness = opt::real(section, "PERIMETER_THICKNESS");
    return o;
  }
  const std::string section = "GE_CIRCLES_ADVANCED";
  switch (opt::integer(section, "RADIUS_SCHEME")) {
    case 1: o.Radius = {TGeSource::Column, 0, opt::integer(section, "RADIUS_COLUMN")}; break;
    case 2:
      o.Radius = {TGeSource::Scaled, 0, opt::integer(section, "RADIUS_Z_COLUMN"), opt::real(section, "RADIUS_MIN"),
                  opt::real(section, "RADIUS_MAX")};
      break;
    default: o.Radius.Constant = opt::real(section, "RADIUS"); break;
  }
  // The perimeter and the fill: 0 none, 1 one colour, 2 a colour column,
  // 3 the spectrum colour of a value column.
  const auto color_source = [&section](const std::string& what) {
    switch (opt::integer(section, (what + "_SCHEME").c_str())) {
      case 0: return TGeColorSource{TGeSource::None, 0, 0};
      case 2: return TGeColorSource{TGeSource::Column, 0, opt::integer(section, (what + "_COLOR_COLUMN").c_str())};
      case 3: return TGeColorSource{TGeSource::Scaled, 0, opt::integer(section, (what + "_Z_COLUMN").c_str())};
      default:
        return TGeColorSource{TGeSource::Constant,
                              static_cast<TColor>(opt::integer(section, (what + "_COLOR").c_str())), 0};
    }
  };
  o.Perimeter = color_source("PERIMETER");
  o.Fill = color_source("FILL");
  o.Perimeter_Thickness = opt::real(section, "PERIMETER_THICKNESS");
  return o;
}

// Commands 195 to 200.
TGeCylindersOptions Read_Ge_Cylinders_Options(TOvCommandType command) {
  TGeCylindersOptions o;
  o.X_Column = opt::integer("GE", "X_COLUMN");
  o.Y_Column = opt::integer("GE", "Y_COLUMN");
  o.Label = Read_Ge_Label_Options();
  const bool cone = command == ge_cones_advanced_command || command == ge_cones_proportional_command ||
                    command == ge_cones_simple_command;
  o.Object_Type = !cone ? 1 : opt::flag("GE_CONES", "DOWNWARDS") ? 2 : 3;
  if (command == ge_cones_simple_command || command == ge_cylinders_simple_command) {
    const std::string section = "GE_C_SIMPLE";
    o.Radius.Constant = opt::real(section, "RADIUS");
    o.Height.Constant = opt::real(section, "HEIGHT");
    o.Color.Constant = opt::integer(section, "COLOR");
    return o;
  }
  if (command == ge_cones_proportional_command || command == ge_cylinders_prop_command) {
    const std::string section = "GE_PROPSYM";
    const std::int32_t z_column = opt::integer("GE", "Z_COLUMN");
    if (opt::flag(section, "RADIUS_UNIFORM"))
      o.Radius.Constant = opt::real(section, "RADIUS");
    else
      o.Radius = {TGeSource::Scaled, 0, z_column, opt::real(section, "RADIUS_MIN"), opt::real(section, "RADIUS_MAX")};
    if (opt::flag(section, "HEIGHT_UNIFORM"))
      o.Height.Constant = opt::real(section, "HEIGHT");
    else
      o.Height = {TGeSource::Scaled, 0, z_column, opt::real(section, "HEIGHT_MIN"), opt::real(section, "HEIGHT_MAX")};
    if (opt::flag(section, "FILL_COLOR_UNIFORM"))
      o.Color.Constant = opt::integer(section, "FILL_COLOR");
    else
      o.Color = {TGeSource::Scaled, 0, z_column};
    return o;
  }
  const std::string section = "GE_C_ADVANCED";
  // 1 one value, 2 a column (lengths in metres), 3 a value column scaled.
  const auto quantity = [&section](const std::string& what) {
    switch (opt::integer(section, (what + "_SCHEME").c_str())) {
      case 2: return TGeScaledQuantity{TGeSource::Column, 0, opt::integer(section, (what + "_COLUMN").c_str())};
      case 3:
        return TGeScaledQuantity{TGeSource::Scaled, 0, opt::integer(section, (what + "_Z_COLUMN").c_str()),
                                 opt::real(section, (what + "_MIN").c_str()),
                                 opt::real(section, (what + "_MAX").c_str())};
      default: return TGeScaledQuantity{TGeSource::Constant, opt::real(section, what.c_str())};
    }
  };
  o.Radius = quantity("RADIUS");
  o.Height = quantity("HEIGHT");
  switch (opt::integer(section, "COLOR_SCHEME")) {
    case 2: o.Color = {TGeSource::Column, 0, opt::integer(section, "COLOR_COLUMN")}; break;
    case 3: o.Color = {TGeSource::Scaled, 0, opt::integer(section, "COLOR_Z_COLUMN")}; break;
    default: o.Color.Constant = opt::integer(section, "COLOR"); break;
  }
  o.Opacity = opt::integer(section, "Opacity");
  return o;
}

// Commands 250 and 251.
TGeTubesOptions Read_Ge_Tubes_Options(TOvCommandType command) {
  TGeTubesOptions o;
  o.Advanced = command == ge_tubes_advanced_command;
  const std::string section = o.Advanced ? "GE_TUBES_ADVANCED" : "GE_TUBES_SIMPLE";
  o.X1_Column = opt::integer(section, "X1_COLUMN");
  o.Y1_Column = opt::integer(section, "Y1_COLUMN");
  o.Z1_Column = opt::integer(section, "Z1_COLUMN");
  o.X2_Column = opt::integer(section, "X2_COLUMN");
  o.Y2_Column = opt::integer(section, "Y2_COLUMN");
  o.Z2_Column = opt::integer(section, "Z2_COLUMN");
  if (o.Advanced) {
    o.Name_Column = opt::integer(section, "NAME_COLUMN");
    o.Color_Column = opt::integer(section, "COLOR_COLUMN");
    o.Radius_1_Column = opt::integer(section, "RADIUS_1_COLUMN");
    o.Radius_2_Column = opt::integer(section, "RADIUS_2_COLUMN");
  } else {
    o.Color = opt::integer(section, "COLOR");
    o.Radius = opt::real(section, "RADIUS");
  }
  o.Altitude_Mode = opt::integer("GE", "ALTITUDE_MODE");
  return o;
}

// Commands 225 to 227.
TGeParabolasOptions Read_Ge_Parabolas_Options(TOvCommandType command) {
  const std::string section = "GE_PARABOLAS";
  TGeParabolasOptions o;
  o.Name_Column = opt::integer(section, "NAME_COLUMN");
  o.X1_Column = opt::integer(section, "X1_COLUMN");
  o.Y1_Column = opt::integer(section, "Y1_COLUMN");
  o.X2_Column = opt::integer(section, "X2_COLUMN");
  o.Y2_Column = opt::integer(section, "Y2_COLUMN");
  o.Height_Column = opt::integer(section, "HEIGHT_COLUMN");
  o.Color_Column = opt::integer(section, "COLOR_COLUMN");
  o.Segment_Length = opt::real(section, "SEGMENT_LENGTH");
  switch (command) {
    case ge_parabolic_arrows_command:
      o.Kind = TGeParabolaKind::Arrows;
      o.Radius_Column = opt::integer("GE_PARABOLIC_ARROWS", "RADIUS_COLUMN");
      break;
    case ge_parabolic_polylines_command:
      o.Kind = TGeParabolaKind::Polyline;
      o.Plot_Polyline = opt::flag("GE_PARABOLIC_POLYLINES", "PLOT_POLYLINE");
      o.Thickness = opt::integer("GE_PARABOLIC_POLYLINES", "THICKNESS");
      o.Extrude = opt::flag("GE_PARABOLIC_POLYLINES", "EXTRUDE");
      break;
    default:
      o.Kind = TGeParabolaKind::Tubes;
      o.Radius_Column = opt::integer("GE_PARABOLIC_TUBES", "RADIUS_COLUMN");
      break;
  }
  return o;
}

TGeDirectionOptions Read_Ge_Direction_Options() {
  return {opt::flag("GE_STRIKE_DIP", "DIRECTION_IS_STRIKE"), opt::real("GE_STRIKE_DIP", "DECLINATION_CORRECTION")};
}

// Command 245.
TGeStrikeDipOptions Read_Ge_Strike_Dip_Options() {
  const std::string section = "GE_STRIKE_DIP";
  TGeStrikeDipOptions o;
  o.Direction_Column = opt::integer(section, "DIRECTION_COLUMN");
  o.Dip_Column = opt::integer(section, "DIP_COLUMN");
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  o.Label_Column = opt::integer("GE", "LABEL_COLUMN");
  o.Hotlink = Read_Hotlink_Options();
  o.Direction = Read_Ge_Direction_Options();
  o.Dipping_Plane_Symbol = opt::integer(section, "DIPPING_PLANE_SYMBOL");
  o.Vertical_Plane_Symbol = opt::integer(section, "VERTICAL_PLANE_SYMBOL");
  o.Horizontal_Plane_Symbol = opt::integer(section, "HORIZONTAL_PLANE_SYMBOL");
  o.Label_Include = opt::flag("GE", "LABEL_INCLUDE");
  o.Label_Color = static_cast<TColor>(opt::integer("GE", "LABEL_COLOR"));
  o.Label_Size = opt::real("GE", "LABEL_SIZE");
  o.Symbol_Scale = opt::real("GE", "SYMBOL_SCALE");
  return o;
}

// Commands 246 and 247.
TGeStrikeDipDiskOptions Read_Ge_Strike_Dip_Disk_Options(TOvCommandType command) {
  TGeStrikeDipDiskOptions o;
  o.Per_Row = command == ge_strike_dip_disks_2_command;
  const std::string section = o.Per_Row ? "GE_STRIKE_DIP_DISKS_2" : "GE_STRIKE_DIP_DISKS_1";
  o.Direction_Column = opt::integer(section, "DIRECTION_COLUMN");
  o.Dip_Column = opt::integer(section, "DIP_COLUMN");
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  if (o.Per_Row) {
    o.Color_Column = opt::integer(section, "COLOR_COLUMN");
    o.Radius_Column = opt::integer(section, "RADIUS_COLUMN");
    o.Thickness_Column = opt::integer(section, "THICKNESS_COLUMN");
  } else {
    o.Radius = opt::real(section, "RADIUS");
    o.Thickness = opt::real(section, "THICKNESS");
    o.Color = static_cast<TColor>(opt::integer(section, "COLOR"));
  }
  o.Direction = Read_Ge_Direction_Options();
  return o;
}

// Commands 239 and 240.
TGePredefPolyOptions Read_Ge_Predef_Poly_Options(TOvCommandType command) {
  const std::string section = "PREDEF_POLY";
  TGePredefPolyOptions o;
  o.Name_Column = opt::integer(section, "NAME_COLUMN");
  switch (opt::integer(section, "POLY_SCHEME")) {
    case 1: o.File_Prefix = "COUNTRY_"; break;
    case 2: o.File_Prefix = "US_STATE_"; break;
    default: break;
  }
  o.Tables_Folder = DNA ? DNA->Orvane_Tables_Folder : std::string();
  if (command == ge_predef_poly_simple_command) {
    // The value column colours the polygons, raises them and labels them.
    const std::string simple = "PREDEF_POLY_SIMPLE";
    o.Color_Scheme = 3;
    o.Color_Z_Column = o.Z_Column = o.Label_Column = opt::integer(simple, "Z_COLUMN");
    o.Elevation_Scheme = 4;
    o.Min_Altitude = opt::real(simple, "MIN_ALTITUDE");
    o.Max_Altitude = opt::real(simple, "MAX_ALTITUDE");
    o.Auto_Perimeter = true;
    o.Perimeter_Width = 1;
    o.Opacity = 100;
    o.Label_Include = true;
    o.Label_Color = clWhite;
    o.Label_Size = 1;
    o.Polyname_Prefix = true;
    return o;
  }
  o.Color_Scheme = opt::integer(section, "COLOR_SCHEME");
  o.Fixed_Color = static_cast<TColor>(opt::integer(section, "FIXED_COLOR"));
  o.Color_Column = opt::integer(section, "COLOR_COLUMN");
  o.Color_Z_Column = opt::integer(section, "COLOR_Z_COLUMN");
  o.Auto_Perimeter = opt::flag(section, "AUTO_PERIMETER");
  o.Perimeter_Color = static_cast<TColor>(opt::integer(section, "PERIMETER_COLOR"));
  o.Perimeter_Width = opt::integer(section, "PERIMETER_WIDTH");
  o.Elevation_Scheme = opt::integer(section, "ELEVATION_SCHEME");
  o.Elevation = opt::real(section, "ELEVATION");
  o.Elevation_Column = opt::integer(section, "ELEVATION_COLUMN");
  o.Z_Column = opt::integer(section, "Z_COLUMN");
  o.Min_Altitude = opt::real(section, "MIN_ALTITUDE");
  o.Max_Altitude = opt::real(section, "MAX_ALTITUDE");
  o.Opacity = opt::integer(section, "OPACITY");
  o.Label_Include = opt::flag("GE", "LABEL_INCLUDE");
  o.Label_Column = opt::integer("GE", "LABEL_COLUMN");
  o.Label_Color = static_cast<TColor>(opt::integer("GE", "LABEL_COLOR"));
  o.Label_Size = opt::real("GE", "LABEL_SIZE");
  o.Polyname_Prefix = opt::flag(section, "POLYNAME_PREFIX");
  return o;
}

// Command 249.
TGeSurveyPolygonsOptions Read_Ge_Survey_Polygons_Options() {
  const std::string section = "GE_SURVEY_TO_POLYGONS";
  TGeSurveyPolygonsOptions o;
  TSurveyColumns& c = o.Survey;
  c.Point_Number = opt::integer(section, "POINT_NUMBER_COLUMN");
  c.X = opt::integer(section, "X_COLUMN");
  c.Y = opt::integer(section, "Y_COLUMN");
  c.Description = opt::integer(section, "DESCRIPTION_COLUMN");
  c.From = opt::integer(section, "SURVEY_FROM_COLUMN");
  c.To = opt::integer(section, "SURVEY_TO_COLUMN");
  c.Bearing = opt::integer(section, "SURVEY_BEARING_COLUMN");
  c.Distance = opt::integer(section, "SURVEY_DISTANCE_COLUMN");
  c.Required = true;
  c.Zero_Is_Unknown = true;
  o.Name_Column = opt::integer(section, "POLYGON_NAME_COLUMN");
  o.Color_Column = opt::integer(section, "POLYGON_COLOR_COLUMN");
  for (std::size_t k = 0; k < 4; ++k)
    o.Vertex_Columns[k] = opt::integer(section, ("POLYGON_VERTEX_" + std::to_string(k + 1) + "_COLUMN").c_str());
  o.Opacity = opt::integer("QMAP", "OPACITY");
  o.Titles = opt::flag("QMAP", "GE_TITLES");
  o.Perimeter = opt::flag("QMAP", "GE_PERIMETER");
  o.Perimeter_Color = static_cast<TColor>(opt::integer("QMAP", "GE_PERIMETER_COLOR"));
  return o;
}

// The project's output units and the coordinate system they are in.
TUnitz Read_Project_Output_Unitz() {
  TUnitz project;
  const TModeling_Project_Units units = Modeling_Services().Project_Units();
  project.XY_Units = units.Out_XY_Units;
  project.LCS_Lon = units.LCS_Origin.x;
  project.LCS_Lat = units.LCS_Origin.y;
  Datum_Record_By_Index(units.UTM_Datum, project.Datum);
  project.SPC_Zone = units.SPC_Zone;
  project.UTM_Zone = units.UTM_Zone;
  project.Z_Units = units.Out_Z_Units;
  return project;
}

// Commands 236 to 238: the project's box and coordinate system, and the
// frame's settings (the simple frame takes only the decimals).
TGePerimeterOptions Read_Ge_Perimeter_Options(TOvCommandType command) {
  const std::string section = "GE_PERIMETER";
  TGePerimeterOptions o;
  const TModeling_Project_Dimensions box = Modeling_Services().Project_Dimensions();
  o.X_Min = box.X_Min, o.X_Max = box.X_Max, o.Y_Min = box.Y_Min, o.Y_Max = box.Y_Max;
  o.Project = Read_Project_Output_Unitz();
  o.XY_Decimals = opt::integer(section, "XY_DECIMALS");
  if (command == ge_perimeter_simple_command) return Ge_Simple_Perimeter_Options(o);
  o.Fill = opt::flag(section, "FILL");
  o.Fill_Color = static_cast<TColor>(opt::integer(section, "FILL_COLOR"));
  o.Fill_Buffer = opt::flag(section, "FILL_BUFFER");
  o.East_West_Buffer_Size = opt::real(section, "EAST_WEST_BUFFER_SIZE");
  o.North_South_Buffer_Size = opt::real(section, "NORTH_SOUTH_BUFFER_SIZE");
  o.Perimeter = opt::flag(section, "PERIMETER");
  o.Perimeter_Color = static_cast<TColor>(opt::integer(section, "PERIMETER_COLOR"));
  o.Perimeter_Thickness = opt::real(section, "PERIMETER_THICKNESS");
  o.Grid = opt::flag(section, "GRID");
  o.Exterior_Ticks = opt::flag(section, "EXTERIOR_TICKS");
  o.Interior_Ticks = opt::flag(section, "INTERIOR_TICKS");
  o.Major_Interval = opt::real(section, "MAJOR_INTERVAL");
  o.Major_Color = static_cast<TColor>(opt::integer(section, "MAJOR_COLOR"));
  o.Major_Thickness = opt::real(section, "MAJOR_THICKNESS");
  o.Minor_Interval = opt::real(section, "MINOR_INTERVAL");
  o.Minor_Color = static_cast<TColor>(opt::integer(section, "MINOR_COLOR"));
  o.Minor_Thickness = opt::real(section, "MINOR_THICKNESS");
  o.Perimeter_Labels = opt::flag(section, "PERIMETER_LABELS");
  o.Decimation_Factor = opt::integer(section, "DECIMATION_FACTOR");
  o.Automatic_Label_Height = opt::flag(section, "AUTOMATIC_LABEL_HEIGHT");
  o.Label_Height = opt::real(section, "LABEL_HEIGHT");
  o.Label_Color = static_cast<TColor>(opt::integer(section, "LABEL_COLOR"));
  o.Automatic_XY_Intervals = opt::flag(section, "AUTOMATIC_XY_INTERVALS");
  if (command != ge_perimeter_float_command) return o;
  const std::string floating = "GE_PERIMETER_FLOAT";
  o.Float = true;
  o.Float_Min_Elevation = opt::real(floating, "FLOAT_MIN_ELEVATION");
  o.Float_Max_Elevation = opt::real(floating, "FLOAT_MAX_ELEVATION");
  o.Plot_Legs = opt::flag(floating, "PLOT_LEGS");
  o.Leg_Color = static_cast<TColor>(opt::integer(floating, "LEG_COLOR"));
  o.Leg_Thickness = opt::real(floating, "LEG_THICKNESS");
  o.Plot_Elevations = opt::flag(floating, "PLOT_ELEVATIONS");
  o.Major_Elevation_Interval = opt::real(floating, "MAJOR_ELEVATION_INTERVAL");
  o.Minor_Elevation_Interval = opt::real(floating, "MINOR_ELEVATION_INTERVAL");
  return o;
}

// A frame needs a box and intervals that advance; so many ticks that the
// package could not be opened are refused too.
bool Ge_Perimeter_Options_Serve(TOvCommandType command) {
  const TGePerimeterOptions o = Read_Ge_Perimeter_Options(command);
  if (!(o.X_Max > o.X_Min) || !(o.Y_Max > o.Y_Min)) {
    Zardoz_Error("The project dimensions enclose no area: set the project's X and Y extents first.");
    return false;
  }
  if (!o.Automatic_XY_Intervals) {
    if (!(o.Major_Interval > 0) || !(o.Minor_Interval > 0)) {
      Zardoz_Error("The major and minor intervals of the project perimeter (GE_PERIMETER MAJOR_INTERVAL, "
                   "MINOR_INTERVAL) must be more than 0.");
      return false;
    }
    const double span = std::max(o.X_Max - o.X_Min, o.Y_Max - o.Y_Min);
    if (span / std::min(o.Major_Interval, o.Minor_Interval) > 10000) {
      Zardoz_Error("The intervals of the project perimeter would draw more than 10,000 lines along an edge.");
      return false;
    }
  }
  if (o.Float && o.Plot_Legs && o.Plot_Elevations) {
    if (!(o.Major_Elevation_Interval > 0) || !(o.Minor_Elevation_Interval > 0)) {
      Zardoz_Error("The elevation intervals of the floating perimeter (GE_PERIMETER_FLOAT MAJOR_ELEVATION_INTERVAL, "
                   "MINOR_ELEVATION_INTERVAL) must be more than 0.");
      return false;
    }
    const double height = std::fabs(o.Float_Max_Elevation) + std::fabs(o.Float_Min_Elevation);
    if (height / std::min(o.Major_Elevation_Interval, o.Minor_Elevation_Interval) > 10000) {
      Zardoz_Error("The elevation intervals of the floating perimeter would draw more than 10,000 dividers.");
      return false;
    }
  }
  return true;
}

// Commands 177 and 178.
TGeBoreMapOptions Read_Ge_Bore_Map_Options(TOvCommandType command) {
  if (command == ge_borehole_map_simple_command)
    return Ge_Simple_Bore_Map_Options(opt::flag("GE_BOREHOLE_MAP_SIMPLE", "INCLUDE_LABELS"),
                                      Read_Project_Output_Unitz());
  const std::string section = "GE_BOREHOLE_MAP";
  TGeBoreMapOptions o;
  o.Symbol_Size = opt::real(section, "SYMBOL_SIZE");
  o.Include_Labels = opt::flag(section, "INCLUDE_LABELS");
  o.Label_Color = static_cast<TColor>(opt::integer(section, "LABEL_COLOR"));
  o.Label_Size = opt::real(section, "LABEL_SIZE");
  o.Include_Paths = opt::flag(section, "INCLUDE_PATHS");
  o.Path_Color = static_cast<TColor>(opt::integer(section, "PATH_COLOR"));
  o.Path_Thickness = opt::integer(section, "PATH_THICKNESS");
  o.Include_TD_Symbol = opt::flag(section, "INCLUDE_TD_SYMBOL");
  o.TD_Symbol = opt::integer(section, "TD_SYMBOL");
  o.TD_Symbol_Scale = opt::real(section, "TD_SYMBOL_SCALE");
  o.Include_Optionals = opt::flag(section, "INCLUDE_OPTIONALS");
  o.Include_Lithology = opt::flag(section, "INCLUDE_LITHOLOGY");
  o.Include_Stratigraphy = opt::flag(section, "INCLUDE_STRATIGRAPHY");
  o.Include_Aquifers = opt::flag(section, "INCLUDE_AQUIFERS");
  o.Include_Comments = opt::flag(section, "INCLUDE_COMMENTS");
  o.Include_Images = opt::flag(section, "INCLUDE_IMAGES");
  o.Image_Width = opt::integer(section, "IMAGE_WIDTH");
  o.Balloon = true;
  o.Project = Read_Project_Output_Unitz();
  o.Project_Folder = Current_Project_Folder();
  return o;
}

// Commands 243 and 244: the project's elevation range comes in its output
// Z unit and is handed on in metres.
TGeStratLogOptions Read_Ge_Strat_Log_Options(TOvCommandType command) {
  const TModeling_Project_Dimensions box = Modeling_Services().Project_Dimensions();
  const TOV_Units z_units = Modeling_Services().Project_Units().Out_Z_Units;
  const auto metres = [z_units](double v) {
    return z_units == Linear_Feet ? Convert_Unit_Value(Linear_Feet, Linear_Meters, v) : v;
  };
  if (command == ge_strat_logs_simple_command)
    return Ge_Simple_Strat_Log_Options(metres(box.Z_Min), metres(box.Z_Max));
  const std::string section = "GE_STRAT_LOGS_ADVANCED";
  TGeStratLogOptions o;
  o.Project_Z_Min = metres(box.Z_Min);
  o.Project_Z_Max = metres(box.Z_Max);
  o.All_Boreholes = opt::flag(section, "ALL_BOREHOLES");
  o.Radius = opt::real(section, "RADIUS");
  o.Fixed_Radius = opt::flag(section, "FIXED_RADIUS");
  o.Plot_Titles = opt::flag(section, "PLOT_TITLES");
  o.Label_Scale = opt::real(section, "LABEL_SCALE");
  o.Plot_Symbols = opt::flag(section, "PLOT_SYMBOLS");
  o.Symbol_Scale = opt::real(section, "SYMBOL_SCALE");
  o.Title_Offset = opt::real(section, "TITLE_OFFSET");
  o.Plot_Connectors = opt::flag(section, "PLOT_CONNECTORS");
  o.Connector_Color = static_cast<TColor>(opt::integer(section, "CONNECTOR_COLOR"));
  o.Connector_Thickness = opt::real(section, "CONNECTOR_THICKNESS");
  o.Auto_Offset = opt::flag("GE_OFFSET", "AUTO_OFFSET");
  o.Vertical_Offset = opt::real("GE_OFFSET", "VERTICAL_OFFSET");
  o.Exaggeration = opt::real("GE_OFFSET", "EXAGGERATION");
  return o;
}

// Commands 179 to 186. The fixed statistics build a new model in a
// temporary file; the advanced command keeps it in a file of the user's, or
// draws such a file again.
TGeCellMapOptions Read_Ge_Cell_Map_Options(TOvCommandType command) {
  const std::string section = "GE_CELLMAP";
  TGeCellMapOptions o;
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  o.Z_Column = opt::integer(section, "Z_COLUMN");
  o.Dimensioning = opt::integer(section, "DIMENSIONING");
  o.Ignore = opt::flag(section, "IGNORE");
  o.Lon_Min = opt::real(section, "LON_MIN");
  o.Lon_Max = opt::real(section, "LON_MAX");
  o.Lat_Min = opt::real(section, "LAT_MIN");
  o.Lat_Max = opt::real(section, "LAT_MAX");
  o.Filter = opt::flag(section, "FILTER");
  o.Filter_Min = opt::real(section, "FILTER_MIN");
  o.Filter_Max = opt::real(section, "FILTER_MAX");
  o.Spacing_Type = opt::integer(section, "SPACING_TYPE");
  o.Lon_Spacing = opt::real(section, "LON_SPACING");
  o.Lat_Spacing = opt::real(section, "LAT_SPACING");
  o.X_Spacing = opt::real(section, "X_SPACING");
  o.Y_Spacing = opt::real(section, "Y_SPACING");
  o.X_Nodes = opt::integer(section, "X_NODES");
  o.Y_Nodes = opt::integer(section, "Y_NODES");
  TKmlCellMapStyle& style = o.Style;
  style.Opacity = opt::integer(section, "OPACITY");
  style.Extrude = opt::flag(section, "EXTRUDE");
  style.Min_Elevation = opt::real(section, "MIN_ELEVATION");
  style.Max_Elevation = opt::real(section, "MAX_ELEVATION");
  style.Auto_Color = opt::flag(section, "AUTO_COLOR");
  style.Color_Table_Name = GetVarString("TABLES", "GE_CELLMAP_COLOR_TABLE", "");
  style.Auto_Elevation = opt::flag(section, "AUTO_ELEVATION");
  style.Elevation_Table_Name = GetVarString("TABLES", "GE_CELLMAP_ELEVATION_TABLE", "");
  if (command != ge_cellmap_advanced_command) {
    o.Operation = command;
    o.Model_Name = Make_Temp_File_Name("CELLMOD");
    return o;
  }
  o.New_Model = opt::flag(section, "NEW_MODEL");
  o.Model_Name = o.New_Model ? opt::file(section, "NEW_MODEL_NAME") : opt::file(section, "OLD_MODEL_NAME");
  const std::int32_t op = std::clamp(opt::integer(section, "ADVANCED_OP_TYPE"), 1, 7);
  o.Operation = static_cast<TOvCommandType>(ge_cellmap_average_command + op - 1);
  style.Negative_Distances = opt::flag(section, "NEGATIVE_DISTANCES");
  style.Include_Descriptions = opt::flag(section, "INCLUDE_DESCRIPTIONS");
  style.Distance_Filter = opt::flag(section, "DISTANCE_FILTER");
  style.Cutoff_Distance = opt::real(section, "CUTOFF_DISTANCE");
  return o;
}

// The model file of the advanced cell map: an earlier one must be there,
// a new one needs a name.
bool Ge_Cell_Model_File_Serves() {
  if (!GetVarBool("GE_CELLMAP", "NEW_MODEL", true)) return Input_File_Exists("GE_CELLMAP", "OLD_MODEL_NAME", "cell model");
  if (!opt::file("GE_CELLMAP", "NEW_MODEL_NAME").empty()) return true;
  Zardoz_Error("The advanced cell map needs the name of the model file to write (GE_CELLMAP NEW_MODEL_NAME).");
  return false;
}

// The columns of the picture tools (commands 202 to 207, 224, 253 to 255),
// each from the section that holds it; a tool declares only its own.
TGeImageOptions Read_Ge_Image_Options(TOvCommandType command) {
  TGeImageOptions o;
  const auto files = [&o] {
    o.File_Name_Column = opt::integer("GE_PICS_1", "FILE_NAME_COLUMN");
    o.Name_Column = opt::integer("GE_PICS_1", "NAME_COLUMN");
  };
  const auto centre = [&o] {
    o.X_Column = opt::integer("GE_PICS_2", "X_COLUMN");
    o.Y_Column = opt::integer("GE_PICS_2", "Y_COLUMN");
    o.Width_Column = opt::integer("GE_PICS_4", "WIDTH_COLUMN");
    o.Height_Column = opt::integer("GE_PICS_4", "HEIGHT_COLUMN");
  };
  const auto corners = [&o](const std::string& section, const char* x1, const char* y1, const char* x2,
                            const char* y2) {
    o.X1_Column = opt::integer(section, x1);
    o.Y1_Column = opt::integer(section, y1);
    o.X2_Column = opt::integer(section, x2);
    o.Y2_Column = opt::integer(section, y2);
  };
  const auto skirt = [&o] {
    TGeImageSkirt& s = o.Skirt;
    s.Include = opt::flag("GE", "IMAGE_SKIRT");
    s.Type = opt::integer("GE", "IMAGE_SKIRT_TYPE");
    s.Line_Color = static_cast<TColor>(opt::integer("GE", "IMAGE_SKIRT_LINE_COLOR"));
    s.Line_Thickness = opt::integer("GE", "IMAGE_SKIRT_LINE_THICKNESS");
    s.Fill_Panels = opt::flag("GE", "IMAGE_SKIRT_FILL_PANELS");
    s.Fill_Color = static_cast<TColor>(opt::integer("GE", "IMAGE_SKIRT_FILL_COLOR"));
  };
  const auto dated = [&o](const std::string& section) {
    o.Start_Date_Column = opt::integer(section, "START_DATE_COLUMN");
    o.End_Date_Column = opt::integer(section, "END_DATE_COLUMN");
    o.Opacity = opt::integer(section, "OPACITY");
  };
  switch (command) {
    case ge_drape_animation_command:
      files();
      dated("GE_DRAPE_ANIMATION");
      corners("GE_DRAPE_ANIMATION", "SW_X_COLUMN", "SW_Y_COLUMN", "NE_X_COLUMN", "NE_Y_COLUMN");
      break;
    case ge_float_animation_command:
      files();
      dated("GE_FLOAT_ANIMATION");
      corners("GE_PICS_3", "X1_COLUMN", "Y1_COLUMN", "X2_COLUMN", "Y2_COLUMN");
      o.Elevation_Column = opt::integer("GE_FLOAT_ANIMATION", "ELEVATION_COLUMN");
      break;
    case ge_drape_centered_images_command:
    case ge_float_centered_images_command:
      files();
      centre();
      if (command == ge_float_centered_images_command) {
        o.Elevation_Column = opt::integer("GE_FLOAT_CENTERED_IMAGES", "ELEVATION_COLUMN");
        skirt();
      }
      break;
    case ge_drape_rect_images_command:
    case ge_float_rect_images_command:
      files();
      corners("GE_PICS_3", "X1_COLUMN", "Y1_COLUMN", "X2_COLUMN", "Y2_COLUMN");
      if (command == ge_float_rect_images_command) {
        o.Elevation_Column = opt::integer("GE_FLOAT_RECT_IMAGES", "ELEVATION_COLUMN");
        skirt();
      }
      break;
    case ge_ninety_degree_images_command:
    case ge_vpics_3_command: {
      const std::string section = command == ge_vpics_3_command ? "GE_VPICS_3" : "GE_NINETY_DEGREE_IMAGES";
      o.File_Name_Column = opt::integer(section, "IMAGE_COLUMN");
      o.X_Column = opt::integer(section, "X_COLUMN");
      o.Y_Column = opt::integer(section, "Y_COLUMN");
      o.Width_Column = opt::integer(section, "WIDTH_COLUMN");
      o.Height_Column = opt::integer(section, "HEIGHT_COLUMN");
      if (command == ge_vpics_3_command) o.Direction_Column = opt::integer(section, "DIRECTION_COLUMN");
      break;
    }
    case ge_vpics_1_command:
    case ge_vpics_2_command: {
      const std::string section = command == ge_vpics_1_command ? "GE_VPICS_1" : "GE_VPICS_2";
      o.File_Name_Column = opt::integer(section, "IMAGE_COLUMN");
      corners(section, "X1_COLUMN", "Y1_COLUMN", "X2_COLUMN", "Y2_COLUMN");
      if (command == ge_vpics_1_command) {
        o.Height_Column = opt::integer(section, "HEIGHT_COLUMN");
      } else {
        o.Name_Column = opt::integer(section, "NAME_COLUMN");
        o.Z1_Column = opt::integer(section, "Z1_COLUMN");
        o.Z2_Column = opt::integer(section, "Z2_COLUMN");
        o.Offset = opt::real(section, "OFFSET");
        o.Exaggeration = opt::real(section, "EXAGGERATION");
      }
      break;
    }
    default: break;
  }
  return o;
}

// Command 208.
TGeSeaLevelOptions Read_Ge_Sea_Level_Options() {
  const std::string section = "GE_FLOAT_SEA_LEVEL";
  TGeSeaLevelOptions o;
  o.Lon_Min = opt::real(section, "LON_MIN");
  o.Lat_Min = opt::real(section, "LAT_MIN");
  o.Lon_Max = opt::real(section, "LON_MAX");
  o.Lat_Max = opt::real(section, "LAT_MAX");
  o.Starting_Elevation = opt::real(section, "STARTING_ELEVATION");
  o.Ending_Elevation = opt::real(section, "ENDING_ELEVATION");
  o.Elevation_Increments = opt::real(section, "ELEVATION_INCREMENTS");
  o.Water_Image = opt::file(section, "WATER_IMAGE");
  o.Opacity = opt::integer(section, "OPACITY");
  o.Starting_Date = GetVarDate(section, "STARTING_DATE", 0);
  o.Ending_Date = GetVarDate(section, "ENDING_DATE", 0);
  o.Annotation = opt::flag(section, "ANNOTATION");
  o.Show_Starting_Time = opt::flag(section, "SHOW_STARTING_TIME");
  o.Show_Ending_Time = opt::flag(section, "SHOW_ENDING_TIME");
  o.Show_Sea_Level = opt::flag(section, "SHOW_SEA_LEVEL");
  o.Date_Only = opt::flag(section, "DATE_ONLY");
  o.Font_Size = opt::integer(section, "FONT_SIZE");
  o.Background_Color = static_cast<TColor>(opt::integer(section, "BACKGROUND_COLOR"));
  o.Foreground_Color = static_cast<TColor>(opt::integer(section, "FOREGROUND_COLOR"));
  return o;
}

// Command 235.
TGePolyMapOptions Read_Ge_Poly_Map_Options() {
  const std::string section = "GE_POLYMAP";
  TGePolyMapOptions o;
  o.Vertex_Table_Name = opt::file(section, "VERTEX_TABLE_NAME");
  o.Data_Type_Column = opt::integer(section, "DATA_TYPE_COLUMN");
  o.Title_Column = opt::integer(section, "TITLE_COLUMN");
  o.Label_Size_Column = opt::integer(section, "LABEL_SIZE_COLUMN");
  o.Order_Column = opt::integer(section, "ORDER_COLUMN");
  o.C1_Column = opt::integer(section, "C1_COLUMN");
  o.C2_Column = opt::integer(section, "C2_COLUMN");
  o.Vertex_1_Column = opt::integer(section, "VERTEX_1_COLUMN");
  o.Fill_Opacity = opt::integer(section, "FILL_OPACITY");
  o.Line_Width = opt::real(section, "LINE_WIDTH");
  return o;
}

// Command 209.
TGeFly1Options Read_Ge_Fly1_Options() {
  const std::string section = "GE_FLYOVER1";
  TGeFly1Options o;
  o.Command_Column = opt::integer(section, "COMMAND_COLUMN");
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  o.Elevation_Column = opt::integer(section, "ELEVATION_COLUMN");
  o.Heading_Column = opt::integer(section, "HEADING_COLUMN");
  o.Inclination_Column = opt::integer(section, "INCLINATION_COLUMN");
  o.Fly_Duration_Column = opt::integer(section, "FLY_DURATION");
  o.Tour_Title = opt::text(section, "TOUR_TITLE");
  o.Circle_Duration = opt::real(section, "CIRCLE_DURATION");
  o.Circle_Radius = opt::real(section, "CIRCLE_RADIUS");
  return o;
}

// Commands 210 and 211 (section GE_FLYOVER2) and 193 (GE_CLIP2FLY).
TGePathTourOptions Read_Ge_Path_Tour_Options(const std::string& section) {
  TGePathTourOptions o;
  if (section == "GE_FLYOVER2") {
    o.X_Column = opt::integer(section, "X_COLUMN");
    o.Y_Column = opt::integer(section, "Y_COLUMN");
  }
  o.Tour_Title = opt::text(section, "TOUR_TITLE");
  o.Duration = opt::real(section, "DURATION");
  o.Altitude = opt::real(section, "ALTITUDE");
  o.Tilt = opt::real(section, "TILT");
  o.Smoothing = opt::integer(section, "SMOOTHING_FACTOR");
  return o;
}

// Command 212.
TGeFly4Options Read_Ge_Fly4_Options() {
  const std::string section = "GE_FLYOVER4";
  TGeFly4Options o;
  o.Tour_Title = opt::text(section, "TOUR_TITLE");
  o.Longitude = opt::real(section, "LONGITUDE");
  o.Latitude = opt::real(section, "LATITUDE");
  o.Ground_Elevation = opt::real(section, "GROUND_ELEVATION");
  o.Project_Radius = opt::real(section, "PROJECT_RADIUS");
  return o;
}

// Command 213.
TGeFly5Options Read_Ge_Fly5_Options() {
  const std::string section = "GE_FLYOVER5";
  TGeFly5Options o;
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  o.Elevation_Column = opt::integer(section, "ELEVATION_COLUMN");
  o.Radius_Column = opt::integer(section, "RADIUS_COLUMN");
  o.Tilt_Column = opt::integer(section, "TILT_COLUMN");
  o.Transition_Column = opt::integer(section, "TRANSITION_COLUMN");
  o.Rotation_Column = opt::integer(section, "ROTATION_COLUMN");
  o.Tour_Title = opt::text(section, "TOUR_TITLE");
  return o;
}

// Command 192.
TGeClipCircleOptions Read_Ge_Clip_Circle_Options() {
  const std::string section = "GE_CLIP2CIRC";
  TGeClipCircleOptions o;
  o.Tour_Title = opt::text(section, "TOUR_TITLE");
  o.Duration = opt::real(section, "DURATION");
  o.Altitude = opt::real(section, "ALTITUDE");
  o.Tilt = opt::real(section, "TILT");
  o.Radius = opt::real(section, "RADIUS");
  return o;
}

// Command 252.
TGeVirtualTourOptions Read_Ge_Virtual_Tour_Options() {
  const std::string section = "GE_VIRTUAL_TOUR";
  TGeVirtualTourOptions o;
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  o.Z_Column = opt::integer(section, "Z_COLUMN");
  o.Offset_Column = opt::integer(section, "OFFSET");
  o.Name_Column = opt::integer(section, "NAME_COLUMN");
  o.URL_Column = opt::integer(section, "URL_COLUMN");
  o.Tour_Title = opt::text(section, "TOUR_TITLE");
  return o;
}

// Command 214.
TGeGolfOptions Read_Ge_Golf_Options() {
  const std::string section = "GE_GOLFSIM01";
  TGeGolfOptions o;
  o.ID_Column = opt::integer(section, "ID_COLUMN");
  o.X1_Column = opt::integer(section, "X1_COLUMN");
  o.Y1_Column = opt::integer(section, "Y1_COLUMN");
  o.Z1_Column = opt::integer(section, "Z1_COLUMN");
  o.X2_Column = opt::integer(section, "X2_COLUMN");
  o.Y2_Column = opt::integer(section, "Y2_COLUMN");
  o.Z2_Column = opt::integer(section, "Z2_COLUMN");
  o.Tour_Title = opt::text(section, "TOUR_TITLE");
  return o;
}

// Command 248.
TGeSurveyPointsOptions Read_Ge_Survey_Points_Options() {
  const std::string section = "GE_SURVEY_TO_POINTS";
  TGeSurveyPointsOptions o;
  o.Point_Number_Column = opt::integer(section, "POINT_NUMBER_COLUMN");
  o.X_Column = opt::integer(section, "X_COLUMN");
  o.Y_Column = opt::integer(section, "Y_COLUMN");
  o.Description_Column = opt::integer(section, "DESCRIPTION_COLUMN");
  o.Survey_From_Column = opt::integer(section, "SURVEY_FROM_COLUMN");
  o.Survey_To_Column = opt::integer(section, "SURVEY_TO_COLUMN");
  o.Survey_Bearing_Column = opt::integer(section, "SURVEY_BEARING_COLUMN");
  o.Survey_Distance_Column = opt::integer(section, "SURVEY_DISTANCE_COLUMN");
  o.Include_Descriptions = opt::flag(section, "INCLUDE_DESCRIPTIONS");
  return o;
}

TCommandResult survey_to_points_run(TCommandContext& context) {
  if (!context.SuperGrid) {
    Zardoz_Error("There is no datasheet that holds the survey.");
    return TCommandResult::Failed();
  }
  return TCommandResult{
      Survey_To_GE_Points(*context.SuperGrid, Read_Ge_Survey_Points_Options(), Read_Kmz_Launch_Options()), {}};
}

// The files a tool reads whole before its rows and the options no row could
// use, checked before any document is begun: the command stops by the
// option at fault.
bool Ge_Tool_Inputs_Exist(TOvCommandType command) {
  switch (command) {
    case ge_legend_command: return Input_File_Exists("GE_LEGEND", "IMAGE_NAME", "legend image");
    // An arc walked in steps of no length would never reach its end.
    case ge_parabolic_arrows_command:
    case ge_parabolic_polylines_command:
    case ge_parabolic_tubes_command:
      if (opt::real("GE_PARABOLAS", "SEGMENT_LENGTH") > 0) return true;
      Zardoz_Error("The segment length of the parabolas (GE_PARABOLAS SEGMENT_LENGTH) must be more than 0.");
      return false;
    case ge_cellmap_advanced_command: return Ge_Cell_Model_File_Serves();
    case ge_polymap_command: return Input_File_Exists("GE_POLYMAP", "VERTEX_TABLE_NAME", "vertex table");
    // The levels of nothing would never end; the water picture is read whole.
    case ge_float_sea_level_command:
      if (opt::real("GE_FLOAT_SEA_LEVEL", "ELEVATION_INCREMENTS") == 0) {
        Zardoz_Error("The elevation increment of the sea-level animation (GE_FLOAT_SEA_LEVEL ELEVATION_INCREMENTS) "
                     "must not be 0.");
        return false;
      }
      return Input_File_Exists("GE_FLOAT_SEA_LEVEL", "WATER_IMAGE", "water image");
    case ge_perimeter_drape_command:
    case ge_perimeter_float_command:
    case ge_perimeter_simple_command: return Ge_Perimeter_Options_Serve(command);
    default: return true;
  }
}

// A Google Earth tool whose options the command reads as the tool is made.
template <typename TTool, typename TReadOptions>
void Register_Ge_Tool(const std::string& tool_class, TReadOptions read_options) {
  Register_Google_Earth_Tool(tool_class, [read_options](TOvCommandType command, TSuperGrid* datasheet,
                                                        const std::string& title) -> std::unique_ptr<kml_writer_object> {
    return std::make_unique<TTool>(command, datasheet, title, read_options(command));
  });
}

TCommandResult kml_extract_run(TCommandContext& context) {
  if (!context.SuperGrid) {
    Zardoz_Error("There is no datasheet to receive the KML data.");
    return TCommandResult::Failed();
  }
  if (!GetVarBool("KML_EXTRACT", "IMPORT_FROM_CLIPBOARD", false) &&
      !Input_File_Exists("KML_EXTRACT", "INPUT_FILE", "KML"))
    return TCommandResult::Failed();
  if (!Extract_KML_To_Datasheet(context.Command, Read_Kml_Extract_Options(), *context.SuperGrid))
    return TCommandResult::Failed();
  if (const auto& show = Command_Services().Show_Utilities_Datasheet) show();
  return {};
}

// Command 549.
TCommandResult plot_to_kml_run(TCommandContext&) {
  if (!Input_File_Exists("ORV2GE", "INPUT_FILE", "plot")) return TCommandResult::Failed();
  const bool written = Convert_2D_Plot_To_KML(
      GetVarFileName("ORV2GE", "INPUT_FILE", ""), GetVarInt("ORV2GE", "OPACITY", 100),
      GetVarBool("ORV2GE", "REPLACE_SYMBOLS", false), GetVarString("SYS", "SYMBOL_TABLE", ""),
      GetVarString("SYS", "PATTERN_TABLE", ""), GetVarInt("ORV2GE", "SYMBOL_NUMBER", 1),
      GetVarFloat("ORV2GE", "SYMBOL_SCALE", 1), Qt_Text_Measurer(), Read_Kmz_Launch_Options());
  return TCommandResult{written, {}};
}

}  // namespace

void Register_Kml_Commands() {
  // The tools' options are read here, when the command runs, and handed to
  // the tool as it is made.
  Register_Ge_Tool<TGE_ClaimMap>("TGE_ClaimMap", &Read_Ge_Claim_Map_Options);
  Register_Ge_Tool<TGE_Lease_Map>("TGE_Lease_Map", &Read_Ge_Lease_Map_Options);
  Register_Ge_Tool<TGE_IconSimp>("TGE_IconSimp", [](TOvCommandType) { return Read_Ge_Icon_Simple_Options(); });
  Register_Ge_Tool<TGE_IconProp>("TGE_IconProp", [](TOvCommandType) { return Read_Ge_Icon_Prop_Options(); });
  Register_Ge_Tool<TGE_IconAdv>("TGE_IconAdv", [](TOvCommandType) { return Read_Ge_Icon_Adv_Options(); });
  Register_Ge_Tool<TGE_RasLab>("TGE_RasLab", [](TOvCommandType) { return Read_Ge_Raster_Label_Options(); });
  Register_Ge_Tool<TGE_Legend>("TGE_Legend", [](TOvCommandType) { return opt::file("GE_LEGEND", "IMAGE_NAME"); });
  Register_Ge_Tool<TGE_Lines>("TGE_Lines", &Read_Ge_Lines_Options);
  Register_Ge_Tool<TGE_Polyline>("TGE_Polyline", [](TOvCommandType) { return Read_Ge_Polyline_Options(); });
  Register_Ge_Tool<TGE_Polylines>("TGE_Polylines", [](TOvCommandType) { return Read_Ge_Polylines_Options(); });
  Register_Ge_Tool<TGE_Polygon>("TGE_Polygon", [](TOvCommandType) { return Read_Ge_Polygon_Options(); });
  Register_Ge_Tool<TGE_Polygons>("TGE_Polygons", [](TOvCommandType) { return Read_Ge_Polygons_Options(); });
  Register_Ge_Tool<TGE_Pipeline>("TGE_Pipeline", [](TOvCommandType) { return Read_Ge_Pipeline_Options(); });
  Register_Ge_Tool<TGE_Pipelines>("TGE_Pipelines", [](TOvCommandType) { return Read_Ge_Pipelines_Options(); });
  Register_Ge_Tool<TGE_CircAdv>("TGE_CircAdv", &Read_Ge_Circles_Options);
  Register_Ge_Tool<TGE_CylAdv>("TGE_CylAdv", &Read_Ge_Cylinders_Options);
  Register_Ge_Tool<TGE_Tubes>("TGE_Tubes", &Read_Ge_Tubes_Options);
  Register_Ge_Tool<TGE_Parabolas>("TGE_Parabolas", &Read_Ge_Parabolas_Options);
  Register_Ge_Tool<TGE_PreDefPoly>("TGE_PreDefPoly", &Read_Ge_Predef_Poly_Options);
  Register_Ge_Tool<TGE_SurvPoly>("TGE_SurvPoly", [](TOvCommandType) { return Read_Ge_Survey_Polygons_Options(); });
  Register_Google_Earth_Tool("TGE_ProjDim", [](TOvCommandType command, TSuperGrid* datasheet,
                                                const std::string&) -> std::unique_ptr<kml_writer_object> {
    return std::make_unique<TGE_ProjDim>(command, datasheet, Read_Ge_Perimeter_Options(command));
  });
  Register_Ge_Tool<TGE_BoreMap>("TGE_BoreMap", &Read_Ge_Bore_Map_Options);
  Register_Ge_Tool<TGE_Drape_Animation>("TGE_Drape_Animation", &Read_Ge_Image_Options);
  Register_Ge_Tool<TGE_Float_Animation>("TGE_Float_Animation", &Read_Ge_Image_Options);
  Register_Ge_Tool<TGE_Drape_CentPics>("TGE_Drape_CentPics", &Read_Ge_Image_Options);
  Register_Ge_Tool<TGE_Float_CentPics>("TGE_Float_CentPics", &Read_Ge_Image_Options);
  Register_Ge_Tool<TGE_Drape_RectPics>("TGE_Drape_RectPics", &Read_Ge_Image_Options);
  Register_Ge_Tool<TGE_Float_RectPics>("TGE_Float_RectPics", &Read_Ge_Image_Options);
  Register_Ge_Tool<TGE_NDimages>("TGE_NDimages", &Read_Ge_Image_Options);
  Register_Ge_Tool<TGE_Vpics>("TGE_Vpics", &Read_Ge_Image_Options);
  Register_Ge_Tool<TGE_Float_Sea_Level>("TGE_Float_Sea_Level",
                                        [](TOvCommandType) { return Read_Ge_Sea_Level_Options(); });
  Register_Ge_Tool<TGE_PolyMap>("TGE_PolyMap", [](TOvCommandType) { return Read_Ge_Poly_Map_Options(); });
  Register_Ge_Tool<TGE_CellMap>("TGE_CellMap", &Read_Ge_Cell_Map_Options);
  Register_Ge_Tool<TGE_Fly1>("TGE_Fly1", [](TOvCommandType) { return Read_Ge_Fly1_Options(); });
  Register_Ge_Tool<TGE_Fly2>("TGE_Fly2", [](TOvCommandType) { return Read_Ge_Path_Tour_Options("GE_FLYOVER2"); });
  Register_Ge_Tool<TGE_Fly4>("TGE_Fly4", [](TOvCommandType) { return Read_Ge_Fly4_Options(); });
  Register_Ge_Tool<TGE_Fly5>("TGE_Fly5", [](TOvCommandType) { return Read_Ge_Fly5_Options(); });
  Register_Ge_Tool<TGE_VirtualTour>("TGE_VirtualTour", [](TOvCommandType) { return Read_Ge_Virtual_Tour_Options(); });
  Register_Ge_Tool<TGE_GolfSim01>("TGE_GolfSim01", [](TOvCommandType) { return Read_Ge_Golf_Options(); });
  // The clipboard fly-overs read the KML that the user copied, not rows.
  Register_Google_Earth_Procedure("Clip to circle", [](TOvCommandType, TSuperGrid*) {
    return Ge_Clip_To_Circle(Read_Ge_Clip_Circle_Options(), Read_Kmz_Launch_Options());
  });
  Register_Google_Earth_Procedure("Clip to fly-over", [](TOvCommandType, TSuperGrid*) {
    return Ge_Clip_To_Flyover(Read_Ge_Path_Tour_Options("GE_CLIP2FLY"), Read_Kmz_Launch_Options());
  });
  Register_Ge_Tool<TGE_StratLogs>("TGE_StratLogs", &Read_Ge_Strat_Log_Options);
  Register_Ge_Tool<TGE_SD_Syms>("TGE_SD_Syms", [](TOvCommandType) { return Read_Ge_Strike_Dip_Options(); });
  Register_Ge_Tool<TGE_SD_Disks>("TGE_SD_Disks", &Read_Ge_Strike_Dip_Disk_Options);
  for (const TGoogleEarthCommand& entry : Google_Earth_Commands()) {
    const TOvCommandType command = entry.Command;
    // The quick locator is a dialog: a script is told that it needs the
    // program's window.
    if (command == ge_quick_locator_command) {
      Register_Window_Command_With_Service(
          command,
          [](TCommandContext& context) {
            return TCommandResult{
                Run_Google_Earth_Command(context.Command, context.SuperGrid, Read_Kmz_Launch_Options()), {}};
          },
          [command] { return Google_Earth_Tool_Available(command); });
      continue;
    }
    // A tool whose class is not in this build keeps its menu item disabled;
    // a script that names it is told that it is not available yet.
    Register_Command(
        command,
        [](TCommandContext& context) {
          if (!Ge_Tool_Inputs_Exist(context.Command)) return TCommandResult::Failed();
          return TCommandResult{
              Run_Google_Earth_Command(context.Command, context.SuperGrid, Read_Kmz_Launch_Options()), {}};
        },
        [command] { return Google_Earth_Tool_Available(command); });
  }
  for (const TOvCommandType command :
       {kml_extract_lineations_command, kml_extract_points_command, kml_extract_polygon_command,
        kml_extract_polygons_command, kml_extract_poly_corners_command, kml_extract_polyline_command,
        kml_extract_polylines_command})
    Register_Command(command, &kml_extract_run);
  Register_Command(orv2ge_command, &plot_to_kml_run);
  Register_Command(ge_survey_to_points_command, &survey_to_points_run);
  // Command 60: the boundary files are kept in "Census Data" of the user's
  // root folder; the lists go where the Google Earth tools are developed.
  Register_Command(census_to_xy_command, [](TCommandContext&) {
    const std::string root = DNA ? DNA->User_Root_Folder : std::string();
    return TCommandResult{
        Convert_Census_Files_All_States(root + "/Census Data", root + "/Google Earth Development"), {}};
  });
}

bool Show_Point_In_Google_Earth_With_Options(int symbol_index, double longitude, double latitude) {
  return Show_Point_In_Google_Earth(symbol_index, longitude, latitude, Read_Kmz_Launch_Options());
}
