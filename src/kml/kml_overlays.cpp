/*
 * Adds pictures to the KML document that the writer builds up through say(): overlays draped on
 * the ground or floating above it, overlays fixed to the screen, text labels, and upright picture
 * panels. The ground variants work out a west/east/south/north box in degrees and end in
 * set_ground_overlay. The text variants first have the Render_Text_Png service draw a PNG and then
 * treat it like another picture. What is written refers to files by their package entry name, so
 * each file referred to is also handed to add_file, or the reference would lead nowhere.
 */
#include <cmath>
#include <filesystem>

#include "coords/coordinate_converter.h"
#include "coords/utm_projection.h"
#include "core/great_circle.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "kml/kml_writer.h"

namespace {

// Used for the way into UTM and the way back in kml_metric_box. Both ways must use the same datum,
// or the box would shift away from its point.
constexpr std::int32_t kml_overlay_datum = 22;

// The box of a size in metres centred on a longitude/latitude point, through
// UTM metres of the point's zone: west, east, south, north in degrees.
struct TKmlBox {
  // float_image fills this by position as {x1, x2, y1, y2}, so the order west, east, south, north
  // is part of the contract: reordering the fields would silently swap sides there.
  double west = 0, east = 0, south = 0, north = 0;
};

// The offsets are signed metres, west and south negative for a box around the point. The
// south-west and north-east corners are converted back to degrees and the other two follow from
// them, so the sides run along meridians and parallels rather than along the UTM grid. A box of
// 200 by 100 metres is asked for with -100, 100, -50, 50.
TKmlBox kml_metric_box(double lon, double lat, double west_m, double east_m, double south_m, double north_m,
                       bool offsets_from_point) {
  // One zone, that of the point, serves both corners even if a corner lies across the zone border;
  // eastings from two zones could not be combined.
  const std::int32_t zone = Lon_To_UTM_Zone(lat, lon);
  double e = 0, n = 0;
  Lon_Lat_To_UTM_For_Datum(kml_overlay_datum, zone, lon, lat, e, n);
  // With the flag off, the four values are UTM coordinates in the point's zone rather than
  // distances from the point, which then serves to choose the zone.
  if (!offsets_from_point) e = n = 0;
  TKmlBox box;
  UTM_To_Lon_Lat_For_Datum(kml_overlay_datum, zone, e + west_m, n + south_m, box.west, box.south);
  UTM_To_Lon_Lat_For_Datum(kml_overlay_datum, zone, e + east_m, n + north_m, box.east, box.north);
  return box;
}

}  // namespace

// Writes one complete GroundOverlay and registers its picture. The four limits are degrees in the
// order x_min, x_max, y_min, y_max, which differs from the corner order some callers receive. The
// dates matter only when time_spanned is true.
void kml_writer_object::set_ground_overlay(const std::string& name, const std::string& description,
                                           const std::string& file_name, double x_min, double x_max, double y_min,
                                           double y_max, std::int32_t altitude_mode, double altitude, TColor color,
                                           std::int32_t opacity, std::int32_t draw_order, bool time_spanned,
                                           double start_date, double end_date) {
  say("<GroundOverlay>");
  set_name(name);
  if (time_spanned) set_timespan(start_date, end_date);
  set_description(description);
  set_color(color, opacity);
  say("<drawOrder>" + std::to_string(draw_order) + "</drawOrder>");
  // The document names the picture by its entry in the package, while add_file below needs the
  // place on disk.
  set_icon(Kml_Entry_Name(file_name));
  set_altitude(altitude);
  set_altitude_mode(altitude_mode);
  set_lat_lon_box(x_min, x_max, y_min, y_max, 0);
  say("</GroundOverlay>");
  // A bare file name is taken to lie in the output folder. The two strings are simply joined, so
  // Output_Path has to end with its separator.
  add_file(Has_Folder_Part(file_name) ? file_name : Output_Path + file_name);
}

void kml_writer_object::set_ground_overlay(const std::string& name, const std::string& description,
                                           const std::string& file_name, double x_min, double x_max, double y_min,
                                           double y_max, std::int32_t altitude_mode, double altitude, TColor color,
                                           std::int32_t opacity, std::int32_t draw_order) {
  // Without a time span the two dates are not looked at, so the zeros are placeholders and not
  // dates.
  set_ground_overlay(name, description, file_name, x_min, x_max, y_min, y_max, altitude_mode, altitude, color, opacity,
                     draw_order, false, 0, 0);
}

// Writes one ScreenOverlay, which stays in place on the screen while the view moves, and registers
// its picture. Unlike a ground overlay it takes no coordinates; the place on the screen is fixed
// below.
void kml_writer_object::set_screen_overlay(const std::string& name, const std::string& file_name, bool time_spanned,
                                           double start_date, double end_date) {
  say("<ScreenOverlay>");
  set_name(name);
  if (time_spanned) set_timespan(start_date, end_date);
  // The picture is packed under its bare name, so the document refers to it
  // by that name: a path of this computer would not resolve in the package.
  set_icon(Kml_Entry_Name(file_name));
  // KML measures these fractions from the lower left corner. The point 1% across and 4% up the
  // picture is laid on the point 1% across and 4% up the screen, which puts the picture near the
  // lower left corner of the view.
  say("<overlayXY x=\"0.01\" y=\"0.04\" xunits=\"fraction\" yunits=\"fraction\"/>");
  say("<screenXY x=\"0.01\" y=\"0.04\" xunits=\"fraction\" yunits=\"fraction\"/>");
  say("<size x=\"0\" y=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>");
  say("</ScreenOverlay>");
  add_file(file_name);
}

// Draws the text as a picture and lays it on the ground so that a line of text is font_height
// metres tall. The pixel size decides only how sharp the label is: the size on the ground comes
// from proportions. Nothing is added to the document when the opacity is zero, the service is
// absent, no file name is obtained or the rendering fails.
void kml_writer_object::string_to_ground_overlay(double x, double y, const std::string& st, std::int32_t position,
                                                 TColor color, std::int32_t opacity, bool bold, double font_height,
                                                 std::int32_t order, std::int32_t altitude_mode, double altitude,
                                                 bool time_spanned, double start_date, double end_date) {
  // Tested first, so that an invisible label costs neither a rendered file nor an entry in the
  // package.
  if (opacity == 0) return;
  const auto& render = Kml_Services().Render_Text_Png;
  if (!render) {
    Zardoz_Error("Rendering text labels for Google Earth is not available in this build.");
    return;
  }
  std::string png = st;
  // The name starts out as the label text and is turned in place into that of the PNG. The text
  // itself stays in st, since the renderer needs it unchanged.
  if (!addenda_name(png, ".png")) return;
  std::int32_t width = 0, height = 0, line_height = 0;
  // The renderer reports its sizes through the last three arguments. A line height of zero or less
  // is refused here because the next lines divide by it.
  if (!render(st, png, 72, color, 0x808080, bold, width, height, line_height) || line_height <= 0) return;
  // Pixels become metres by way of the line height. A picture 200 pixels wide with lines of 20
  // pixels and a font_height of 50 becomes 200 / 20 * 50 = 500 metres wide. The cast keeps the
  // division from dropping its fraction.
  const double width_m = static_cast<double>(width) / line_height * font_height;
  const double height_m = static_cast<double>(height) / line_height * font_height;
  double west = -width_m / 2, east = width_m / 2, south = -height_m / 2, north = height_m / 2;
  // Moves the box along one axis and leaves it centred on the other: 1 puts the label east of the
  // point, 2 west, 3 south and 4 north. For a label 500 metres wide, position 1 runs from 0 to 500
  // instead of from -250 to 250.
  switch (position) {
    case 1: west = 0; east = width_m; break;
    case 2: west = -width_m; east = 0; break;
    case 3: south = -font_height; north = 0; break;
    case 4: south = 0; north = font_height; break;
    default: break;  // 0 and anything else: centred on the point
  }
  const TKmlBox box = kml_metric_box(x, y, west, east, south, north, true);
  // KML draws overlays with a higher draw order on top, so order + 1 puts the label above an
  // overlay drawn with order itself.
  set_ground_overlay("Label", "", png, box.west, box.east, box.south, box.north, altitude_mode, altitude, color,
                     opacity, order + 1, time_spanned, start_date, end_date);
}

void kml_writer_object::string_to_ground_overlay(double x, double y, const std::string& st, std::int32_t position,
                                                 TColor color, std::int32_t opacity, bool bold, double font_height,
                                                 std::int32_t order, std::int32_t altitude_mode, double altitude) {
  string_to_ground_overlay(x, y, st, position, color, opacity, bold, font_height, order, altitude_mode, altitude, false,
                           0, 0);
}

// The first two parameters have no names because the position is not used: set_screen_overlay puts
// the picture at its fixed place. The font size is handed to the renderer as it is, with no
// conversion to metres.
void kml_writer_object::string_to_screen_overlay(double, double, const std::string& st, TColor foreground_color,
                                                 TColor background_color, bool bold, std::int32_t font_size,
                                                 bool time_spanned, double start_date, double end_date) {
  const auto& render = Kml_Services().Render_Text_Png;
  if (!render) {
    Zardoz_Error("Rendering text labels for Google Earth is not available in this build.");
    return;
  }
  std::string png = st;
  if (!addenda_name(png, ".png")) return;
  std::int32_t width = 0, height = 0, line_height = 0;
  // The spaces give the text a margin in the background colour at both ends. The overlay itself is
  // named by the plain text.
  if (!render(" " + st + " ", png, font_size, foreground_color, background_color, bold, width, height, line_height))
    return;
  set_screen_overlay(st, png, time_spanned, start_date, end_date);
}

// Here x1 and y1 are the centre in degrees, while width and height are metres. Half of each goes
// to either side, so a width of 300 gives offsets of -150 and 150.
void kml_writer_object::drape_centered_image(const std::string& image_file, const std::string& name, double x1,
                                             double y1, double width, double height) {
  const TKmlBox box = kml_metric_box(x1, y1, -width / 2, width / 2, -height / 2, height / 2, true);
  set_ground_overlay(name, "", image_file, box.west, box.east, box.south, box.north, Kml_Clamp_To_Ground, 0, clWhite,
                     100, 1);
}

// The limits are already degrees and need no conversion. They arrive as two corners and are passed
// on as two ranges, so the middle two change places.
void kml_writer_object::drape_rectilinear_image(const std::string& image_file, const std::string& name, double x_min,
                                                double y_min, double x_max, double y_max) {
  set_ground_overlay(name, "", image_file, x_min, x_max, y_min, y_max, Kml_Clamp_To_Ground, 0, clWhite, 100, 1);
}

// Places a picture level at an absolute altitude and, if asked, a skirt that ties it visually to
// the ground. With centered set, x1 and y1 are the centre, width and height are metres, and x2 and
// y2 are ignored; otherwise the two points are the south-west and north-east corners and width and
// height are ignored.
void kml_writer_object::float_image(const std::string& image_file, const std::string& name, bool centered, double x1,
                                    double y1, double x2, double y2, double width, double height, double altitude,
                                    bool include_image_skirt, std::int32_t image_skirt_type,
                                    TColor image_skirt_line_color, std::int32_t image_skirt_line_opacity,
                                    double image_skirt_line_thickness, bool image_skirt_fill_panels,
                                    TColor image_skirt_fill_color, std::int32_t image_skirt_fill_opacity) {
  TKmlBox box{x1, x2, y1, y2};
  if (centered) box = kml_metric_box(x1, y1, -width / 2, width / 2, -height / 2, height / 2, true);
  const double mid_x = (box.west + box.east) / 2, mid_y = (box.south + box.north) / 2;
  set_ground_overlay(name, "", image_file, box.west, box.east, box.south, box.north, Kml_Absolute, altitude, clWhite,
                     100, 1);
  // Must come before start_folder, which needs the close_folder at the end of the method.
  if (!include_image_skirt) return;
  start_folder("Skirt");
  const double a = altitude, w = box.west, e = box.east, s = box.south, n = box.north;
  // The four sides share their line and fill settings and differ in letter and corners. Altitudes
  // are absolute, so a 0 in the points is sea level and not the terrain.
  auto panel = [&](const char* letter, const TKmlPoints& points) {
    polygon(letter, points, true, image_skirt_line_color, image_skirt_line_opacity, image_skirt_line_thickness,
            image_skirt_fill_panels, image_skirt_fill_color, image_skirt_fill_opacity, Kml_Absolute, false, true, "",
            1);
  };
  switch (image_skirt_type) {
    // Four upright walls, each going from altitude 0 up to the edge of the picture and back down.
    // With the picture at 1000, the west wall covers 0 to 1000 along the west side.
    case 1:
      panel("W", {{w, s, 0}, {w, s, a}, {w, n, a}, {w, n, 0}});
      panel("N", {{w, n, 0}, {w, n, a}, {e, n, a}, {e, n, 0}});
      panel("E", {{e, n, 0}, {e, n, a}, {e, s, a}, {e, s, 0}});
      panel("S", {{e, s, 0}, {e, s, a}, {w, s, a}, {w, s, 0}});
      break;
    // Four triangles that meet at altitude 0 below the centre and open up to the four edges, like
    // a pyramid standing on its tip.
    case 2:
      panel("W", {{mid_x, mid_y, 0}, {w, s, a}, {w, n, a}});
      panel("N", {{mid_x, mid_y, 0}, {w, n, a}, {e, n, a}});
      panel("E", {{mid_x, mid_y, 0}, {e, n, a}, {e, s, a}});
      panel("S", {{mid_x, mid_y, 0}, {e, s, a}, {w, s, a}});
      break;
    // A single upright line from altitude 0 to the centre of the picture.
    case 3:
      line("Mid", mid_x, mid_y, 0, mid_x, mid_y, altitude, image_skirt_line_color, image_skirt_line_opacity,
           image_skirt_line_thickness, Kml_Absolute, false);
      break;
    default:
      break;
  }
  close_folder();
}

// Stands a picture upright between two points. KML overlays lie flat, so the picture becomes the
// texture of a small COLLADA model, written next to it, and the placemark stretches, turns and
// places that model. The model is the same for each picture except for the texture name; length,
// height and direction are in the placemark alone.
void kml_writer_object::vertical_image(const std::string& name, const std::string& file_name, double x1, double y1,
                                       double x2, double y2, bool absolute_mode, double z_base, double z_top) {
  // The suffix is added to the whole name, so "a.png" gives "a.png.dae", and pictures that differ
  // only in extension keep separate models.
  const std::string model = file_name + ".dae";
  std::string dae;
  auto add = [&dae](const std::string& text) {
    dae += text;
    dae += "\r\n";
  };
  add("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>");
  add("<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">");
  // The mesh is a unit square from 0 to 1 in X and Y, and the matrix swaps Y and Z so that it
  // stands up. Its corners are listed twice, and the last two of the four triangles run in the
  // opposite direction, which gives the panel a front and a back. Texture coordinates equal the
  // corner's X and Y, so the picture's lower left corner falls on the model's origin. One unit is
  // one metre. The list stops inside the image element, because the texture name that follows is
  // the variable part.
  for (const char* text : {
           "    <asset>",
           "        <contributor><authoring_tool>Orvane16</authoring_tool></contributor>",
           "        <unit meter=\"1.0\" name=\"inch\" />",
           "        <up_axis>Z_UP</up_axis>",
           "    </asset>",
           "    <library_visual_scenes>",
           "        <visual_scene id=\"ID1\">",
           "            <node name=\"SketchUp\">",
           "                <node id=\"ID2\" name=\"image_0\">",
           "                    <matrix>1 0 0 0 0 0 1 0 0 1 0 0 0 0 0 1</matrix>",
           "                    <instance_geometry url=\"#ID3\">",
           "                        <bind_material>",
           "                            <technique_common>",
           "                                <instance_material symbol=\"Material2\" target=\"#ID4\">",
           "                                    <bind_vertex_input semantic=\"UVSET0\" input_semantic=\"TEXCOORD\" "
           "input_set=\"0\" />",
           "                                </instance_material>",
           "                            </technique_common>",
           "                        </bind_material>",
           "                    </instance_geometry>",
           "                </node>",
           "            </node>",
           "        </visual_scene>",
           "    </library_visual_scenes>",
           "    <library_geometries>",
           "        <geometry id=\"ID3\">",
           "            <mesh>",
           "                <source id=\"ID9\">",
           "                    <float_array id=\"ID13\" count=\"24\">0 1 0 0 0 0 1 1 0 1 0 0 1 1 0 0 0 0 0 1 0 1 0 "
           "0</float_array>",
           "                    <technique_common>",
           "                        <accessor count=\"8\" source=\"#ID13\" stride=\"3\">",
           "                            <param name=\"X\" type=\"float\" />",
           "                            <param name=\"Y\" type=\"float\" />",
           "                            <param name=\"Z\" type=\"float\" />",
           "                        </accessor>",
           "                    </technique_common>",
           "                </source>",
           "                <source id=\"ID12\">",
           "                    <float_array id=\"ID15\" count=\"8\">0 1 0 0 1 1 1 0</float_array>",
           "                    <technique_common>",
           "                        <accessor count=\"4\" source=\"#ID15\" stride=\"2\">",
           "                            <param name=\"S\" type=\"float\" />",
           "                            <param name=\"T\" type=\"float\" />",
           "                        </accessor>",
           "                    </technique_common>",
           "                </source>",
           "                <vertices id=\"ID11\">",
           "                    <input semantic=\"POSITION\" source=\"#ID9\" />",
           "                </vertices>",
           "                <triangles count=\"4\" material=\"Material2\">",
           "                    <input offset=\"0\" semantic=\"VERTEX\" source=\"#ID11\" />",
           "                    <input offset=\"1\" semantic=\"TEXCOORD\" source=\"#ID12\" />",
           "                    <p>0 0 1 1 2 2 3 3 2 2 1 1 4 2 5 1 6 0 5 1 4 2 7 3</p>",
           "                </triangles>",
           "            </mesh>",
           "        </geometry>",
           "    </library_geometries>",
           "    <library_materials>",
           "        <material id=\"ID4\" name=\"material_0\">",
           "            <instance_effect url=\"#ID5\" />",
           "        </material>",
           "    </library_materials>",
           "    <library_effects>",
           "        <effect id=\"ID5\">",
           "            <profile_COMMON>",
           "                <newparam sid=\"ID7\">",
           "                    <surface type=\"2D\">",
           "                        <init_from>ID6</init_from>",
           "                    </surface>",
           "                </newparam>",
           "                <newparam sid=\"ID8\">",
           "                    <sampler2D>",
           "                        <source>ID7</source>",
           "                    </sampler2D>",
           "                </newparam>",
           "                <technique sid=\"COMMON\">",
           "                    <lambert>",
           "                        <diffuse>",
           "                            <texture texture=\"ID8\" texcoord=\"UVSET0\" />",
           "                        </diffuse>",
           "                    </lambert>",
           "                </technique>",
           "            </profile_COMMON>",
           "        </effect>",
           "    </library_effects>",
           "    <library_images>",
           "        <image id=\"ID6\">",
       })
    add(text);
  // Inside the package the model finds its picture by the entry name.
  add("            <init_from>" + Kml_Escape(Kml_Entry_Name(file_name)) + "</init_from>");
  for (const char* text : {"        </image>", "    </library_images>", "    <scene>",
                           "        <instance_visual_scene url=\"#ID1\" />", "    </scene>", "</COLLADA>"})
    add(text);
  Save_File_Safely(model, dae);

  // Distance and direction go from the first point to the second, as the model is placed at the
  // first and extends along its own X axis.
  const double length = Great_Circle_Distance(x1, y1, x2, y2);
  const double bearing = Great_Circle_Bearing(x1, y1, x2, y2);
  say("<Placemark>");
  set_name(name);
  say("<Style id=\"default\"></Style>");
  say("<Model id=\"Vertical_Image\">");
  set_tessellate(true);
  say(absolute_mode ? "<altitudeMode>absolute</altitudeMode>" : "<altitudeMode>relativeToGround</altitudeMode>");
  say("<Location>");
  say("<longitude>" + Kml_Real(x1) + "</longitude>");
  say("<latitude>" + Kml_Real(y1) + "</latitude>");
  say("<altitude>" + Kml_Real(z_base) + "</altitude>");
  say("</Location>");
  say("<Orientation>");
  // Unturned, the model's X axis points east, which is bearing 90. A line due east therefore needs
  // heading 0, and one due north gets 0 - 90 = -90.
  say("<heading>" + Kml_Real(bearing - 90) + "</heading>");
  say("<tilt>0</tilt>");
  say("<roll>" + Kml_Real(-0.33) + "</roll>");
  say("</Orientation>");
  say("<Scale>");
  // The unit square makes the scale factors the size itself: a base of -200 and a top of 50 give a
  // Z factor of 250. The panel has no thickness, so Y can be 0.
  say("<x>" + Kml_Real(length) + "</x>");
  say("<y>0</y>");
  say("<z>" + Kml_Real(std::fabs(z_top - z_base)) + "</z>");
  say("</Scale>");
  say("<Link><href>" + Kml_Escape(Kml_Entry_Name(model)) + "</href></Link>");
  say("</Model>");
  say("</Placemark>");
  // Both files have to be registered, as the document refers to the model and the model to the
  // picture.
  add_file(model);
  add_file(file_name);
}
