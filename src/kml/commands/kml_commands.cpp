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
  opt::rows(label, {
      {&TGeLabelOptions::Column, "GE", "LABEL_COLUMN", 0},
      {&TGeLabelOptions::Color, "GE", "LABEL_COLOR", 0},
      {&TGeLabelOptions::Size, "GE", "LABEL_SIZE", 0.0},
  });
  return label;
}

// Command 217.
TGeIconSimpleOptions Read_Ge_Icon_Simple_Options() {
  TGeIconSimpleOptions o;
  opt::rows(o, {
      {&TGeIconSimpleOptions::X_Column, "GE", "X_COLUMN", 0},
      {&TGeIconSimpleOptions::Y_Column, "GE", "Y_COLUMN", 0},
      {&TGeIconSimpleOptions::Icon_Number, "GE_ICONS_SIMPLE", "ICON_NUMBER", 0},
  });
  o.Label = Read_Ge_Label_Options();
  return o;
}

// Command 216.
TGeIconPropOptions Read_Ge_Icon_Prop_Options() {
  TGeIconPropOptions o;
  opt::rows(o, {
      {&TGeIconPropOptions::X_Column, "GE", "X_COLUMN", 0},
      {&TGeIconPropOptions::Y_Column, "GE", "Y_COLUMN", 0},
      {&TGeIconPropOptions::Z_Column, "GE", "Z_COLUMN", 0},
      {&TGeIconPropOptions::Icon_Number, "GE_ICONS_PROPORTIONAL", "ICON_NUMBER", 0},
      {&TGeIconPropOptions::Icon_Min_Scale, "GE_ICONS_PROPORTIONAL", "ICON_MIN_SCALE", 0.0},
      {&TGeIconPropOptions::Icon_Max_Scale, "GE_ICONS_PROPORTIONAL", "ICON_MAX_SCALE", 0.0},
  });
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
  opt::rows(o, {
      {&TGeIconAdvOptions::X_Column, "GE", "X_COLUMN", 0},
      {&TGeIconAdvOptions::Y_Column, "GE", "Y_COLUMN", 0},
      {&TGeIconAdvOptions::Icon_Uniform, section, "ICON_UNIFORM", false},
  });
  if (o.Icon_Uniform)
    o.Icon_Number = opt::integer(section, "ICON_NUMBER");
  else
    o.Icon_Column = opt::integer(section, "ICON_COLUMN");
  o.Size_Scheme = opt::integer(section, "SIZE_SCHEME");
  switch (o.Size_Scheme) {
    case 1: o.Size = opt::real(section, "SIZE"); break;
    case 2: o.Size_Column = opt::integer(section, "SIZE_COLUMN"); break;
    case 3:
      opt::rows(o, {
          {&TGeIconAdvOptions::Size_Z_Column, section, "SIZE_Z_COLUMN", 0},
          {&TGeIconAdvOptions::Size_Min, section, "SIZE_MIN", 0.0},
          {&TGeIconAdvOptions::Size_Max, section, "SIZE_MAX", 0.0},
      });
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
  opt::rows(o, {
      {&TGeRasterLabelOptions::Label_Column, section, "LABEL_COLUMN", 0},
      {&TGeRasterLabelOptions::Color_Column, section, "COLOR_COLUMN", 0},
      {&TGeRasterLabelOptions::Size_Column, section, "SIZE_COLUMN", 0},
      {&TGeRasterLabelOptions::X_Column, section, "X_COLUMN", 0},
      {&TGeRasterLabelOptions::Y_Column, section, "Y_COLUMN", 0},
  });
  return o;
}

// Commands 221, 222 and 223: the simple forms are the advanced one with a
// fixed colour and width and no names.
TGeLinesOptions Read_Ge_Lines_Options(TOvCommandType command) {
  TGeLinesOptions o;
  const std::string section = command == ge_lines_2d_simple_command   ? "GE_LINES_2D"
                              : command == ge_lines_3d_simple_command ? "GE_LINES_3D"
                                                                      : "GE_LINES";
  opt::rows(o, {
      {&TGeLinesOptions::X1_Column, section, "X1_COLUMN", 0},
      {&TGeLinesOptions::Y1_Column, section, "Y1_COLUMN", 0},
      {&TGeLinesOptions::X2_Column, section, "X2_COLUMN", 0},
      {&TGeLinesOptions::Y2_Column, section, "Y2_COLUMN", 0},
  });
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
    opt::rows(o, {
        {&TGePolylineOptions::Extrude, "GE", "EXTRUDE", false},
        {&TGePolylineOptions::Fill_Color, section, "FILL_COLOR", 0},
        {&TGePolylineOptions::Opacity, section, "OPACITY", 0},
    });
  }
  o.Line_Thickness = opt::real("GE", "LINE_THICKNESS");
  o.Line_Color = opt::integer("GE", "LINE_COLOR");
  return o;
}

// Command 234.
TGePolylinesOptions Read_Ge_Polylines_Options() {
  const std::string section = "GE_POLYLINES";
  TGePolylinesOptions o;
  opt::rows(o, {
      {&TGePolylinesOptions::Name_Column, section, "NAME_COLUMN", 0},
      {&TGePolylinesOptions::File_Column, section, "FILE_COLUMN", 0},
      {&TGePolylinesOptions::Line_Thickness, "GE", "LINE_THICKNESS", 0.0},
      {&TGePolylinesOptions::Line_Color, "GE", "LINE_COLOR", 0},
      {&TGePolylinesOptions::Altitude_Mode, "GE", "ALTITUDE_MODE", 0},
      {&TGePolylinesOptions::Extrude, "GE", "EXTRUDE", false},
      {&TGePolylinesOptions::Fill_Color, section, "FILL_COLOR", 0},
      {&TGePolylinesOptions::Override_Elevations, section, "OVERRIDE_ELEVATIONS", false},
      {&TGePolylinesOptions::Elevation, section, "ELEVATION", 0.0},
  });
  return o;
}

// Command 231.
TGePolygonOptions Read_Ge_Polygon_Options() {
  TGePolygonOptions o;
  opt::rows(o, {
      {&TGePolygonOptions::X_Column, "GE_POLYGON", "X_COLUMN", 0},
      {&TGePolygonOptions::Y_Column, "GE_POLYGON", "Y_COLUMN", 0},
      {&TGePolygonOptions::Include_Line, "GE", "INCLUDE_LINE", false},
      {&TGePolygonOptions::Line_Color, "GE", "LINE_COLOR", 0},
      {&TGePolygonOptions::Line_Thickness, "GE", "LINE_THICKNESS", 0.0},
      {&TGePolygonOptions::Polyfill, "GE", "POLYFILL", false},
      {&TGePolygonOptions::Polyfill_Color, "GE", "POLYFILL_COLOR", 0},
      {&TGePolygonOptions::Polyfill_Opacity, "GE", "POLYFILL_OPACITY", 0},
      {&TGePolygonOptions::Altitude_Mode, "GE", "ALTITUDE_MODE", 0},
      {&TGePolygonOptions::Extrude, "GE", "EXTRUDE", false},
      {&TGePolygonOptions::Altitude, "GE", "ALTITUDE", 0.0},
  });
  return o;
}

// Command 232.
TGePolygonsOptions Read_Ge_Polygons_Options() {
  const std::string section = "GE_POLYGONS";
  TGePolygonsOptions o;
  opt::rows(o, {
      {&TGePolygonsOptions::Name_Column, section, "NAME_COLUMN", 0},
      {&TGePolygonsOptions::File_Name_Column, section, "FILE_NAME_COLUMN", 0},
      {&TGePolygonsOptions::Perimeter_Color_Column, section, "PERIMETER_COLOR_COLUMN", 0},
      {&TGePolygonsOptions::Fill_Color_Column, section, "FILL_COLOR_COLUMN", 0},
      {&TGePolygonsOptions::Perimeter_Thickness, section, "PERIMETER_THICKNESS", 0.0},
      {&TGePolygonsOptions::Fill_Opacity, section, "FILL_OPACITY", 0},
      {&TGePolygonsOptions::Altitude_Mode, "GE", "ALTITUDE_MODE", 0},
      {&TGePolygonsOptions::Extrude, "GE", "EXTRUDE", false},
      {&TGePolygonsOptions::Override_Elevations, section, "OVERRIDE_ELEVATIONS", false},
      {&TGePolygonsOptions::Elevation, section, "ELEVATION", 0.0},
  });
  o.Hotlink = Read_Hotlink_Options();
  return o;
}

// Command 228.
TGePipelineOptions Read_Ge_Pipeline_Options() {
  const std::string section = "GE_PIPELINE";
  TGePipelineOptions o;
  opt::rows(o, {
      {&TGePipelineOptions::X_Column, section, "X_COLUMN", 0},
      {&TGePipelineOptions::Y_Column, section, "Y_COLUMN", 0},
      {&TGePipelineOptions::Color, section, "COLOR", 0},
      {&TGePipelineOptions::Radius, section, "RADIUS", 0.0},
      {&TGePipelineOptions::Smoothing, section, "SMOOTHING", 0},
  });
  return o;
}

// Command 229.
TGePipelinesOptions Read_Ge_Pipelines_Options() {
  const std::string section = "GE_PIPELINES";
  TGePipelinesOptions o;
  opt::rows(o, {
      {&TGePipelinesOptions::Name_Column, section, "NAME_COLUMN", 0},
      {&TGePipelinesOptions::File_Column, section, "FILE_COLUMN", 0},
      {&TGePipelinesOptions::Color_Column, section, "COLOR_COLUMN", 0},
      {&TGePipelinesOptions::Radius_Column, section, "RADIUS_COLUMN", 0},
      {&TGePipelinesOptions::Smoothing, section, "SMOOTHING", 0},
      {&TGePipelinesOptions::Elevation_Mode, section, "ELEVATION_MODE", 0},
      {&TGePipelinesOptions::Elevation, section, "ELEVATION", 0.0},
  });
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
  opt::rows(o, {
      {&TGeTubesOptions::X1_Column, section, "X1_COLUMN", 0},
      {&TGeTubesOptions::Y1_Column, section, "Y1_COLUMN", 0},
      {&TGeTubesOptions::Z1_Column, section, "Z1_COLUMN", 0},
      {&TGeTubesOptions::X2_Column, section, "X2_COLUMN", 0},
      {&TGeTubesOptions::Y2_Column, section, "Y2_COLUMN", 0},
      {&TGeTubesOptions::Z2_Column, section, "Z2_COLUMN", 0},
  });
  if (o.Advanced) {
    opt::rows(o, {
        {&TGeTubesOptions::Name_Column, section, "NAME_COLUMN", 0},
        {&TGeTubesOptions::Color_Column, section, "COLOR_COLUMN", 0},
        {&TGeTubesOptions::Radius_1_Column, section, "RADIUS_1_COLUMN", 0},
        {&TGeTubesOptions::Radius_2_Column, section, "RADIUS_2_COLUMN", 0},
    });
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
  opt::rows(o, {
      {&TGeParabolasOptions::Name_Column, section, "NAME_COLUMN", 0},
      {&TGeParabolasOptions::X1_Column, section, "X1_COLUMN", 0},
      {&TGeParabolasOptions::Y1_Column, section, "Y1_COLUMN", 0},
      {&TGeParabolasOptions::X2_Column, section, "X2_COLUMN", 0},
      {&TGeParabolasOptions::Y2_Column, section, "Y2_COLUMN", 0},
      {&TGeParabolasOptions::Height_Column, section, "HEIGHT_COLUMN", 0},
      {&TGeParabolasOptions::Color_Column, section, "COLOR_COLUMN", 0},
      {&TGeParabolasOptions::Segment_Length, section, "SEGMENT_LENGTH", 0.0},
  });
  switch (command) {
    case ge_parabolic_arrows_command:
      o.Kind = TGeParabolaKind::Arrows;
      o.Radius_Column = opt::integer("GE_PARABOLIC_ARROWS", "RADIUS_COLUMN");
      break;
    case ge_parabolic_polylines_command:
      o.Kind = TGeParabolaKind::Polyline;
      opt::rows(o, {
          {&TGeParabolasOptions::Plot_Polyline, "GE_PARABOLIC_POLYLINES", "PLOT_POLYLINE", false},
          {&TGeParabolasOptions::Thickness, "GE_PARABOLIC_POLYLINES", "THICKNESS", 0},
          {&TGeParabolasOptions::Extrude, "GE_PARABOLIC_POLYLINES", "EXTRUDE", false},
      });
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
  opt::rows(o, {
      {&TGeStrikeDipOptions::Direction_Column, section, "DIRECTION_COLUMN", 0},
      {&TGeStrikeDipOptions::Dip_Column, section, "DIP_COLUMN", 0},
      {&TGeStrikeDipOptions::X_Column, section, "X_COLUMN", 0},
      {&TGeStrikeDipOptions::Y_Column, section, "Y_COLUMN", 0},
      {&TGeStrikeDipOptions::Label_Column, "GE", "LABEL_COLUMN", 0},
  });
  o.Hotlink = Read_Hotlink_Options();
  o.Direction = Read_Ge_Direction_Options();
  opt::rows(o, {
      {&TGeStrikeDipOptions::Dipping_Plane_Symbol, section, "DIPPING_PLANE_SYMBOL", 0},
      {&TGeStrikeDipOptions::Vertical_Plane_Symbol, section, "VERTICAL_PLANE_SYMBOL", 0},
      {&TGeStrikeDipOptions::Horizontal_Plane_Symbol, section, "HORIZONTAL_PLANE_SYMBOL", 0},
      {&TGeStrikeDipOptions::Label_Include, "GE", "LABEL_INCLUDE", false},
      {&TGeStrikeDipOptions::Label_Color, "GE", "LABEL_COLOR", 0},
      {&TGeStrikeDipOptions::Label_Size, "GE", "LABEL_SIZE", 0.0},
      {&TGeStrikeDipOptions::Symbol_Scale, "GE", "SYMBOL_SCALE", 0.0},
  });
  return o;
}

// Commands 246 and 247.
TGeStrikeDipDiskOptions Read_Ge_Strike_Dip_Disk_Options(TOvCommandType command) {
  TGeStrikeDipDiskOptions o;
  o.Per_Row = command == ge_strike_dip_disks_2_command;
  const std::string section = o.Per_Row ? "GE_STRIKE_DIP_DISKS_2" : "GE_STRIKE_DIP_DISKS_1";
  opt::rows(o, {
      {&TGeStrikeDipDiskOptions::Direction_Column, section, "DIRECTION_COLUMN", 0},
      {&TGeStrikeDipDiskOptions::Dip_Column, section, "DIP_COLUMN", 0},
      {&TGeStrikeDipDiskOptions::X_Column, section, "X_COLUMN", 0},
      {&TGeStrikeDipDiskOptions::Y_Column, section, "Y_COLUMN", 0},
  });
  if (o.Per_Row) {
    opt::rows(o, {
        {&TGeStrikeDipDiskOptions::Color_Column, section, "COLOR_COLUMN", 0},
        {&TGeStrikeDipDiskOptions::Radius_Column, section, "RADIUS_COLUMN", 0},
        {&TGeStrikeDipDiskOptions::Thickness_Column, section, "THICKNESS_COLUMN", 0},
    });
  } else {
    opt::rows(o, {
        {&TGeStrikeDipDiskOptions::Radius, section, "RADIUS", 0.0},
        {&TGeStrikeDipDiskOptions::Thickness, section, "THICKNESS", 0.0},
        {&TGeStrikeDipDiskOptions::Color, section, "COLOR", 0},
    });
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
  opt::rows(o, {
      {&TGePredefPolyOptions::Color_Scheme, section, "COLOR_SCHEME", 0},
      {&TGePredefPolyOptions::Fixed_Color, section, "FIXED_COLOR", 0},
      {&TGePredefPolyOptions::Color_Column, section, "COLOR_COLUMN", 0},
      {&TGePredefPolyOptions::Color_Z_Column, section, "COLOR_Z_COLUMN", 0},
      {&TGePredefPolyOptions::Auto_Perimeter, section, "AUTO_PERIMETER", false},
      {&TGePredefPolyOptions::Perimeter_Color, section, "PERIMETER_COLOR", 0},
      {&TGePredefPolyOptions::Perimeter_Width, section, "PERIMETER_WIDTH", 0},
      {&TGePredefPolyOptions::Elevation_Scheme, section, "ELEVATION_SCHEME", 0},
      {&TGePredefPolyOptions::Elevation, section, "ELEVATION", 0.0},
      {&TGePredefPolyOptions::Elevation_Column, section, "ELEVATION_COLUMN", 0},
      {&TGePredefPolyOptions::Z_Column, section, "Z_COLUMN", 0},
      {&TGePredefPolyOptions::Min_Altitude, section, "MIN_ALTITUDE", 0.0},
      {&TGePredefPolyOptions::Max_Altitude, section, "MAX_ALTITUDE", 0.0},
      {&TGePredefPolyOptions::Opacity, section, "OPACITY", 0},
      {&TGePredefPolyOptions::Label_Include, "GE", "LABEL_INCLUDE", false},
      {&TGePredefPolyOptions::Label_Column, "GE", "LABEL_COLUMN", 0},
      {&TGePredefPolyOptions::Label_Color, "GE", "LABEL_COLOR", 0},
      {&TGePredefPolyOptions::Label_Size, "GE", "LABEL_SIZE", 0.0},
      {&TGePredefPolyOptions::Polyname_Prefix, section, "POLYNAME_PREFIX", false},
  });
  return o;
}

// Command 249.
TGeSurveyPolygonsOptions Read_Ge_Survey_Polygons_Options() {
  const std::string section = "GE_SURVEY_TO_POLYGONS";
  TGeSurveyPolygonsOptions o;
  TSurveyColumns& c = o.Survey;
  opt::rows(c, {
      {&TSurveyColumns::Point_Number, section, "POINT_NUMBER_COLUMN", 0},
      {&TSurveyColumns::X, section, "X_COLUMN", 0},
      {&TSurveyColumns::Y, section, "Y_COLUMN", 0},
      {&TSurveyColumns::Description, section, "DESCRIPTION_COLUMN", 0},
      {&TSurveyColumns::From, section, "SURVEY_FROM_COLUMN", 0},
      {&TSurveyColumns::To, section, "SURVEY_TO_COLUMN", 0},
      {&TSurveyColumns::Bearing, section, "SURVEY_BEARING_COLUMN", 0},
      {&TSurveyColumns::Distance, section, "SURVEY_DISTANCE_COLUMN", 0},
  });
  c.Required = true;
  c.Zero_Is_Unknown = true;
  o.Name_Column = opt::integer(section, "POLYGON_NAME_COLUMN");
  o.Color_Column = opt::integer(section, "POLYGON_COLOR_COLUMN");
  for (std::size_t k = 0; k < 4; ++k)
    o.Vertex_Columns[k] = opt::integer(section, ("POLYGON_VERTEX_" + std::to_string(k + 1) + "_COLUMN").c_str());
  opt::rows(o, {
      {&TGeSurveyPolygonsOptions::Opacity, "QMAP", "OPACITY", 0},
      {&TGeSurveyPolygonsOptions::Titles, "QMAP", "GE_TITLES", false},
      {&TGeSurveyPolygonsOptions::Perimeter, "QMAP", "GE_PERIMETER", false},
      {&TGeSurveyPolygonsOptions::Perimeter_Color, "QMAP", "GE_PERIMETER_COLOR", 0},
  });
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
  opt::rows(o, {
      {&TGePerimeterOptions::Fill, section, "FILL", false},
      {&TGePerimeterOptions::Fill_Color, section, "FILL_COLOR", 0},
      {&TGePerimeterOptions::Fill_Buffer, section, "FILL_BUFFER", false},
      {&TGePerimeterOptions::East_West_Buffer_Size, section, "EAST_WEST_BUFFER_SIZE", 0.0},
      {&TGePerimeterOptions::North_South_Buffer_Size, section, "NORTH_SOUTH_BUFFER_SIZE", 0.0},
      {&TGePerimeterOptions::Perimeter, section, "PERIMETER", false},
      {&TGePerimeterOptions::Perimeter_Color, section, "PERIMETER_COLOR", 0},
      {&TGePerimeterOptions::Perimeter_Thickness, section, "PERIMETER_THICKNESS", 0.0},
      {&TGePerimeterOptions::Grid, section, "GRID", false},
      {&TGePerimeterOptions::Exterior_Ticks, section, "EXTERIOR_TICKS", false},
      {&TGePerimeterOptions::Interior_Ticks, section, "INTERIOR_TICKS", false},
      {&TGePerimeterOptions::Major_Interval, section, "MAJOR_INTERVAL", 0.0},
      {&TGePerimeterOptions::Major_Color, section, "MAJOR_COLOR", 0},
      {&TGePerimeterOptions::Major_Thickness, section, "MAJOR_THICKNESS", 0.0},
      {&TGePerimeterOptions::Minor_Interval, section, "MINOR_INTERVAL", 0.0},
      {&TGePerimeterOptions::Minor_Color, section, "MINOR_COLOR", 0},
      {&TGePerimeterOptions::Minor_Thickness, section, "MINOR_THICKNESS", 0.0},
      {&TGePerimeterOptions::Perimeter_Labels, section, "PERIMETER_LABELS", false},
      {&TGePerimeterOptions::Decimation_Factor, section, "DECIMATION_FACTOR", 0},
      {&TGePerimeterOptions::Automatic_Label_Height, section, "AUTOMATIC_LABEL_HEIGHT", false},
      {&TGePerimeterOptions::Label_Height, section, "LABEL_HEIGHT", 0.0},
      {&TGePerimeterOptions::Label_Color, section, "LABEL_COLOR", 0},
      {&TGePerimeterOptions::Automatic_XY_Intervals, section, "AUTOMATIC_XY_INTERVALS", false},
  });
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
  opt::rows(o, {
      {&TGeBoreMapOptions::Symbol_Size, section, "SYMBOL_SIZE", 0.0},
      {&TGeBoreMapOptions::Include_Labels, section, "INCLUDE_LABELS", false},
      {&TGeBoreMapOptions::Label_Color, section, "LABEL_COLOR", 0},
      {&TGeBoreMapOptions::Label_Size, section, "LABEL_SIZE", 0.0},
      {&TGeBoreMapOptions::Include_Paths, section, "INCLUDE_PATHS", false},
      {&TGeBoreMapOptions::Path_Color, section, "PATH_COLOR", 0},
      {&TGeBoreMapOptions::Path_Thickness, section, "PATH_THICKNESS", 0},
      {&TGeBoreMapOptions::Include_TD_Symbol, section, "INCLUDE_TD_SYMBOL", false},
      {&TGeBoreMapOptions::TD_Symbol, section, "TD_SYMBOL", 0},
      {&TGeBoreMapOptions::TD_Symbol_Scale, section, "TD_SYMBOL_SCALE", 0.0},
      {&TGeBoreMapOptions::Include_Optionals, section, "INCLUDE_OPTIONALS", false},
      {&TGeBoreMapOptions::Include_Lithology, section, "INCLUDE_LITHOLOGY", false},
      {&TGeBoreMapOptions::Include_Stratigraphy, section, "INCLUDE_STRATIGRAPHY", false},
      {&TGeBoreMapOptions::Include_Aquifers, section, "INCLUDE_AQUIFERS", false},
      {&TGeBoreMapOptions::Include_Comments, section, "INCLUDE_COMMENTS", false},
      {&TGeBoreMapOptions::Include_Images, section, "INCLUDE_IMAGES", false},
      {&TGeBoreMapOptions::Image_Width, section, "IMAGE_WIDTH", 0},
  });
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
  opt::rows(o, {
      {&TGeStratLogOptions::All_Boreholes, section, "ALL_BOREHOLES", false},
      {&TGeStratLogOptions::Radius, section, "RADIUS", 0.0},
      {&TGeStratLogOptions::Fixed_Radius, section, "FIXED_RADIUS", false},
      {&TGeStratLogOptions::Plot_Titles, section, "PLOT_TITLES", false},
      {&TGeStratLogOptions::Label_Scale, section, "LABEL_SCALE", 0.0},
      {&TGeStratLogOptions::Plot_Symbols, section, "PLOT_SYMBOLS", false},
      {&TGeStratLogOptions::Symbol_Scale, section, "SYMBOL_SCALE", 0.0},
      {&TGeStratLogOptions::Title_Offset, section, "TITLE_OFFSET", 0.0},
      {&TGeStratLogOptions::Plot_Connectors, section, "PLOT_CONNECTORS", false},
      {&TGeStratLogOptions::Connector_Color, section, "CONNECTOR_COLOR", 0},
      {&TGeStratLogOptions::Connector_Thickness, section, "CONNECTOR_THICKNESS", 0.0},
      {&TGeStratLogOptions::Auto_Offset, "GE_OFFSET", "AUTO_OFFSET", false},
      {&TGeStratLogOptions::Vertical_Offset, "GE_OFFSET", "VERTICAL_OFFSET", 0.0},
      {&TGeStratLogOptions::Exaggeration, "GE_OFFSET", "EXAGGERATION", 0.0},
  });
  return o;
}

// Commands 179 to 186. The fixed statistics build a new model in a
// temporary file; the advanced command keeps it in a file of the user's, or
// draws such a file again.
TGeCellMapOptions Read_Ge_Cell_Map_Options(TOvCommandType command) {
  const std::string section = "GE_CELLMAP";
  TGeCellMapOptions o;
  opt::rows(o, {
      {&TGeCellMapOptions::X_Column, section, "X_COLUMN", 0},
      {&TGeCellMapOptions::Y_Column, section, "Y_COLUMN", 0},
      {&TGeCellMapOptions::Z_Column, section, "Z_COLUMN", 0},
      {&TGeCellMapOptions::Dimensioning, section, "DIMENSIONING", 0},
      {&TGeCellMapOptions::Ignore, section, "IGNORE", false},
      {&TGeCellMapOptions::Lon_Min, section, "LON_MIN", 0.0},
      {&TGeCellMapOptions::Lon_Max, section, "LON_MAX", 0.0},
      {&TGeCellMapOptions::Lat_Min, section, "LAT_MIN", 0.0},
      {&TGeCellMapOptions::Lat_Max, section, "LAT_MAX", 0.0},
      {&TGeCellMapOptions::Filter, section, "FILTER", false},
      {&TGeCellMapOptions::Filter_Min, section, "FILTER_MIN", 0.0},
      {&TGeCellMapOptions::Filter_Max, section, "FILTER_MAX", 0.0},
      {&TGeCellMapOptions::Spacing_Type, section, "SPACING_TYPE", 0},
      {&TGeCellMapOptions::Lon_Spacing, section, "LON_SPACING", 0.0},
      {&TGeCellMapOptions::Lat_Spacing, section, "LAT_SPACING", 0.0},
      {&TGeCellMapOptions::X_Spacing, section, "X_SPACING", 0.0},
      {&TGeCellMapOptions::Y_Spacing, section, "Y_SPACING", 0.0},
      {&TGeCellMapOptions::X_Nodes, section, "X_NODES", 0},
      {&TGeCellMapOptions::Y_Nodes, section, "Y_NODES", 0},
  });
  TKmlCellMapStyle& style = o.Style;
  opt::rows(style, {
      {&TKmlCellMapStyle::Opacity, section, "OPACITY", 0},
      {&TKmlCellMapStyle::Extrude, section, "EXTRUDE", false},
      {&TKmlCellMapStyle::Min_Elevation, section, "MIN_ELEVATION", 0.0},
      {&TKmlCellMapStyle::Max_Elevation, section, "MAX_ELEVATION", 0.0},
      {&TKmlCellMapStyle::Auto_Color, section, "AUTO_COLOR", false},
  });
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
  opt::rows(style, {
      {&TKmlCellMapStyle::Negative_Distances, section, "NEGATIVE_DISTANCES", false},
      {&TKmlCellMapStyle::Include_Descriptions, section, "INCLUDE_DESCRIPTIONS", false},
      {&TKmlCellMapStyle::Distance_Filter, section, "DISTANCE_FILTER", false},
      {&TKmlCellMapStyle::Cutoff_Distance, section, "CUTOFF_DISTANCE", 0.0},
  });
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
    opt::rows(o, {
        {&TGeImageOptions::X_Column, "GE_PICS_2", "X_COLUMN", 0},
        {&TGeImageOptions::Y_Column, "GE_PICS_2", "Y_COLUMN", 0},
        {&TGeImageOptions::Width_Column, "GE_PICS_4", "WIDTH_COLUMN", 0},
        {&TGeImageOptions::Height_Column, "GE_PICS_4", "HEIGHT_COLUMN", 0},
    });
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
    opt::rows(o, {
        {&TGeImageOptions::Start_Date_Column, section, "START_DATE_COLUMN", 0},
        {&TGeImageOptions::End_Date_Column, section, "END_DATE_COLUMN", 0},
        {&TGeImageOptions::Opacity, section, "OPACITY", 0},
    });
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
      opt::rows(o, {
          {&TGeImageOptions::File_Name_Column, section, "IMAGE_COLUMN", 0},
          {&TGeImageOptions::X_Column, section, "X_COLUMN", 0},
          {&TGeImageOptions::Y_Column, section, "Y_COLUMN", 0},
          {&TGeImageOptions::Width_Column, section, "WIDTH_COLUMN", 0},
          {&TGeImageOptions::Height_Column, section, "HEIGHT_COLUMN", 0},
      });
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
        opt::rows(o, {
            {&TGeImageOptions::Name_Column, section, "NAME_COLUMN", 0},
            {&TGeImageOptions::Z1_Column, section, "Z1_COLUMN", 0},
            {&TGeImageOptions::Z2_Column, section, "Z2_COLUMN", 0},
            {&TGeImageOptions::Offset, section, "OFFSET", 0.0},
            {&TGeImageOptions::Exaggeration, section, "EXAGGERATION", 0.0},
        });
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
  opt::rows(o, {
      {&TGeSeaLevelOptions::Lon_Min, section, "LON_MIN", 0.0},
      {&TGeSeaLevelOptions::Lat_Min, section, "LAT_MIN", 0.0},
      {&TGeSeaLevelOptions::Lon_Max, section, "LON_MAX", 0.0},
      {&TGeSeaLevelOptions::Lat_Max, section, "LAT_MAX", 0.0},
      {&TGeSeaLevelOptions::Starting_Elevation, section, "STARTING_ELEVATION", 0.0},
      {&TGeSeaLevelOptions::Ending_Elevation, section, "ENDING_ELEVATION", 0.0},
      {&TGeSeaLevelOptions::Elevation_Increments, section, "ELEVATION_INCREMENTS", 0.0},
  });
  o.Water_Image = opt::file(section, "WATER_IMAGE");
  o.Opacity = opt::integer(section, "OPACITY");
  o.Starting_Date = GetVarDate(section, "STARTING_DATE", 0);
  o.Ending_Date = GetVarDate(section, "ENDING_DATE", 0);
  opt::rows(o, {
      {&TGeSeaLevelOptions::Annotation, section, "ANNOTATION", false},
      {&TGeSeaLevelOptions::Show_Starting_Time, section, "SHOW_STARTING_TIME", false},
      {&TGeSeaLevelOptions::Show_Ending_Time, section, "SHOW_ENDING_TIME", false},
      {&TGeSeaLevelOptions::Show_Sea_Level, section, "SHOW_SEA_LEVEL", false},
      {&TGeSeaLevelOptions::Date_Only, section, "DATE_ONLY", false},
      {&TGeSeaLevelOptions::Font_Size, section, "FONT_SIZE", 0},
      {&TGeSeaLevelOptions::Background_Color, section, "BACKGROUND_COLOR", 0},
      {&TGeSeaLevelOptions::Foreground_Color, section, "FOREGROUND_COLOR", 0},
  });
  return o;
}

// Command 235.
TGePolyMapOptions Read_Ge_Poly_Map_Options() {
  const std::string section = "GE_POLYMAP";
  TGePolyMapOptions o;
  o.Vertex_Table_Name = opt::file(section, "VERTEX_TABLE_NAME");
  opt::rows(o, {
      {&TGePolyMapOptions::Data_Type_Column, section, "DATA_TYPE_COLUMN", 0},
      {&TGePolyMapOptions::Title_Column, section, "TITLE_COLUMN", 0},
      {&TGePolyMapOptions::Label_Size_Column, section, "LABEL_SIZE_COLUMN", 0},
      {&TGePolyMapOptions::Order_Column, section, "ORDER_COLUMN", 0},
      {&TGePolyMapOptions::C1_Column, section, "C1_COLUMN", 0},
      {&TGePolyMapOptions::C2_Column, section, "C2_COLUMN", 0},
      {&TGePolyMapOptions::Vertex_1_Column, section, "VERTEX_1_COLUMN", 0},
      {&TGePolyMapOptions::Fill_Opacity, section, "FILL_OPACITY", 0},
      {&TGePolyMapOptions::Line_Width, section, "LINE_WIDTH", 0.0},
  });
  return o;
}

// Command 209.
TGeFly1Options Read_Ge_Fly1_Options() {
  const std::string section = "GE_FLYOVER1";
  TGeFly1Options o;
  opt::rows(o, {
      {&TGeFly1Options::Command_Column, section, "COMMAND_COLUMN", 0},
      {&TGeFly1Options::X_Column, section, "X_COLUMN", 0},
      {&TGeFly1Options::Y_Column, section, "Y_COLUMN", 0},
      {&TGeFly1Options::Elevation_Column, section, "ELEVATION_COLUMN", 0},
      {&TGeFly1Options::Heading_Column, section, "HEADING_COLUMN", 0},
      {&TGeFly1Options::Inclination_Column, section, "INCLINATION_COLUMN", 0},
      {&TGeFly1Options::Fly_Duration_Column, section, "FLY_DURATION", 0},
      {&TGeFly1Options::Tour_Title, section, "TOUR_TITLE", ""},
      {&TGeFly1Options::Circle_Duration, section, "CIRCLE_DURATION", 0.0},
      {&TGeFly1Options::Circle_Radius, section, "CIRCLE_RADIUS", 0.0},
  });
  return o;
}

// Commands 210 and 211 (section GE_FLYOVER2) and 193 (GE_CLIP2FLY).
TGePathTourOptions Read_Ge_Path_Tour_Options(const std::string& section) {
  TGePathTourOptions o;
  if (section == "GE_FLYOVER2") {
    o.X_Column = opt::integer(section, "X_COLUMN");
    o.Y_Column = opt::integer(section, "Y_COLUMN");
  }
  opt::rows(o, {
      {&TGePathTourOptions::Tour_Title, section, "TOUR_TITLE", ""},
      {&TGePathTourOptions::Duration, section, "DURATION", 0.0},
      {&TGePathTourOptions::Altitude, section, "ALTITUDE", 0.0},
      {&TGePathTourOptions::Tilt, section, "TILT", 0.0},
      {&TGePathTourOptions::Smoothing, section, "SMOOTHING_FACTOR", 0},
  });
  return o;
}

// Command 212.
TGeFly4Options Read_Ge_Fly4_Options() {
  const std::string section = "GE_FLYOVER4";
  TGeFly4Options o;
  opt::rows(o, {
      {&TGeFly4Options::Tour_Title, section, "TOUR_TITLE", ""},
      {&TGeFly4Options::Longitude, section, "LONGITUDE", 0.0},
      {&TGeFly4Options::Latitude, section, "LATITUDE", 0.0},
      {&TGeFly4Options::Ground_Elevation, section, "GROUND_ELEVATION", 0.0},
      {&TGeFly4Options::Project_Radius, section, "PROJECT_RADIUS", 0.0},
  });
  return o;
}

// Command 213.
TGeFly5Options Read_Ge_Fly5_Options() {
  const std::string section = "GE_FLYOVER5";
  TGeFly5Options o;
  opt::rows(o, {
      {&TGeFly5Options::X_Column, section, "X_COLUMN", 0},
      {&TGeFly5Options::Y_Column, section, "Y_COLUMN", 0},
      {&TGeFly5Options::Elevation_Column, section, "ELEVATION_COLUMN", 0},
      {&TGeFly5Options::Radius_Column, section, "RADIUS_COLUMN", 0},
      {&TGeFly5Options::Tilt_Column, section, "TILT_COLUMN", 0},
      {&TGeFly5Options::Transition_Column, section, "TRANSITION_COLUMN", 0},
      {&TGeFly5Options::Rotation_Column, section, "ROTATION_COLUMN", 0},
      {&TGeFly5Options::Tour_Title, section, "TOUR_TITLE", ""},
  });
  return o;
}

// Command 192.
TGeClipCircleOptions Read_Ge_Clip_Circle_Options() {
  const std::string section = "GE_CLIP2CIRC";
  TGeClipCircleOptions o;
  opt::rows(o, {
      {&TGeClipCircleOptions::Tour_Title, section, "TOUR_TITLE", ""},
      {&TGeClipCircleOptions::Duration, section, "DURATION", 0.0},
      {&TGeClipCircleOptions::Altitude, section, "ALTITUDE", 0.0},
      {&TGeClipCircleOptions::Tilt, section, "TILT", 0.0},
      {&TGeClipCircleOptions::Radius, section, "RADIUS", 0.0},
  });
  return o;
}

// Command 252.
TGeVirtualTourOptions Read_Ge_Virtual_Tour_Options() {
  const std::string section = "GE_VIRTUAL_TOUR";
  TGeVirtualTourOptions o;
  opt::rows(o, {
      {&TGeVirtualTourOptions::X_Column, section, "X_COLUMN", 0},
      {&TGeVirtualTourOptions::Y_Column, section, "Y_COLUMN", 0},
      {&TGeVirtualTourOptions::Z_Column, section, "Z_COLUMN", 0},
      {&TGeVirtualTourOptions::Offset_Column, section, "OFFSET", 0},
      {&TGeVirtualTourOptions::Name_Column, section, "NAME_COLUMN", 0},
      {&TGeVirtualTourOptions::URL_Column, section, "URL_COLUMN", 0},
      {&TGeVirtualTourOptions::Tour_Title, section, "TOUR_TITLE", ""},
  });
  return o;
}

// Command 214.
TGeGolfOptions Read_Ge_Golf_Options() {
  const std::string section = "GE_GOLFSIM01";
  TGeGolfOptions o;
  opt::rows(o, {
      {&TGeGolfOptions::ID_Column, section, "ID_COLUMN", 0},
      {&TGeGolfOptions::X1_Column, section, "X1_COLUMN", 0},
      {&TGeGolfOptions::Y1_Column, section, "Y1_COLUMN", 0},
      {&TGeGolfOptions::Z1_Column, section, "Z1_COLUMN", 0},
      {&TGeGolfOptions::X2_Column, section, "X2_COLUMN", 0},
      {&TGeGolfOptions::Y2_Column, section, "Y2_COLUMN", 0},
      {&TGeGolfOptions::Z2_Column, section, "Z2_COLUMN", 0},
      {&TGeGolfOptions::Tour_Title, section, "TOUR_TITLE", ""},
  });
  return o;
}

// Command 248.
TGeSurveyPointsOptions Read_Ge_Survey_Points_Options() {
  const std::string section = "GE_SURVEY_TO_POINTS";
  TGeSurveyPointsOptions o;
  opt::rows(o, {
      {&TGeSurveyPointsOptions::Point_Number_Column, section, "POINT_NUMBER_COLUMN", 0},
      {&TGeSurveyPointsOptions::X_Column, section, "X_COLUMN", 0},
      {&TGeSurveyPointsOptions::Y_Column, section, "Y_COLUMN", 0},
      {&TGeSurveyPointsOptions::Description_Column, section, "DESCRIPTION_COLUMN", 0},
      {&TGeSurveyPointsOptions::Survey_From_Column, section, "SURVEY_FROM_COLUMN", 0},
      {&TGeSurveyPointsOptions::Survey_To_Column, section, "SURVEY_TO_COLUMN", 0},
      {&TGeSurveyPointsOptions::Survey_Bearing_Column, section, "SURVEY_BEARING_COLUMN", 0},
      {&TGeSurveyPointsOptions::Survey_Distance_Column, section, "SURVEY_DISTANCE_COLUMN", 0},
      {&TGeSurveyPointsOptions::Include_Descriptions, section, "INCLUDE_DESCRIPTIONS", false},
  });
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
