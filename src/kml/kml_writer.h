#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/command_type.h"
#include "platform/zip_archive.h"
#include "core/records.h"
#include "datasheet/super_grid.h"
#include "datasheet/data_gator.h"

class TSuperGrid;

// A point set as the writer takes it: longitude in X, latitude in Y,
// altitude (metres) in Z, in drawing order.
using TKmlPoints = std::vector<xyz_type>;

// Altitude-mode codes of every writer operation.
inline constexpr std::int32_t Kml_Clamp_To_Ground = 1;
inline constexpr std::int32_t Kml_Relative_To_Ground = 2;
inline constexpr std::int32_t Kml_Absolute = 3;

// The services of the KML writer and reader that live above them: the
// window's notifier, the clipboard and the text renderer. Installed by the
// program's assembly.
struct TKmlServices {
  // The "KMZ File Saved" notifier for the package; true when it was closed
  // with OK and Google Earth is to be launched.
  std::function<bool(const std::string& kmz_file)> Confirm_Kmz_Saved;
  // The clipboard's text (empty when it holds none).
  std::function<std::string()> Clipboard_Text;
  // Renders the lines of a text ("^" between lines) into a PNG with an alpha
  // channel: Tahoma at point_size in the colour on the background colour,
  // which becomes transparent. Gives the image's width and height and the
  // height of one text line in pixels; false when the file was not written.
  std::function<bool(const std::string& text, const std::string& png_file, std::int32_t point_size, TColor color,
                     TColor background, bool bold, std::int32_t& width, std::int32_t& height,
                     std::int32_t& line_height)>
      Render_Text_Png;
};
TKmlServices& Kml_Services();

// What becomes of a finished package: opened in Google Earth, and asked
// first in the window (GE LAUNCH_GOOGLE_EARTH and CONFIRM_AUTOLAUNCH, read
// by the command that makes the writer).
struct TKmzLaunchOptions {
  bool Launch_Google_Earth = false;
  bool Confirm_Autolaunch = false;
};

// How cellmap draws a cell model: the statistic's value gives each cell its
// colour (the spectrum over the statistic's range, or a min/max colour table
// of the project) and, raised, its height (spread over the elevation range,
// or a bar-graph scale table of the project).
struct TKmlCellMapStyle {
  bool Negative_Distances = false;
  bool Extrude = false;
  double Min_Elevation = 0, Max_Elevation = 0;  // metres
  std::int32_t Opacity = 100;
  bool Include_Descriptions = false;
  // Cells farther than the cutoff (metres) from every point are left out.
  bool Distance_Filter = false;
  double Cutoff_Distance = 0;
  bool Auto_Color = true;
  std::string Color_Table_Name;
  bool Auto_Elevation = true;
  std::string Elevation_Table_Name;
};

// The empty datasheet of a writer fed by a drawing rather than by rows; a
// base class so that it exists before the row tool is built on it.
struct TKmlWriterSheet {
  std::unique_ptr<TSuperGrid> Own_Sheet;
};

// The one KML 2.2 writer: every Google Earth tool derives from it. Operations
// append whole lines (CR LF) in the order they are called; the caller keeps
// the nesting. The document is kept in memory and saved once by Finalize,
// then packed with every attached file into the numbered KMZ package of the
// project folder, so that a cancelled or failed run leaves no half-written
// document behind. The package holds the tool's attachment files
// (GatorFileList), the document first.
class kml_writer_object : private TKmlWriterSheet, public TDataGator {
 public:
  // datasheet may be null (a writer fed by a drawing, not by rows).
  kml_writer_object(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& main_group_title);
  ~kml_writer_object() override;

  // Closes the top folder and the document, saves the KML, builds the KMZ
  // package, offers or launches Google Earth, then ends the row tool. The
  // KML beside the package links copies of the attached files in the
  // addenda folder, the package's own document the package's entries.
  void Finalize() override;
  // Stops: nothing is saved and no package is built.
  void Abort() override;

  bool DestIsOpen = false;
  TKmzLaunchOptions Launch;
  std::string kmz_file_name;
  std::string main_group_name;
  std::string addenda_folder;
  std::string kml_file_name;

  // The document text written so far.
  const std::string& Text() const { return m_text; }
  // Whether Finalize made the package: a tool that drew nothing (an empty
  // datasheet, every row skipped) makes none and has said why.
  bool Package_Written() const { return m_package_written; }

  void say(const std::string& st);
  // Turns a label into the path of a new, empty file in the addenda folder;
  // false (after its error box) when the folder or file cannot be made.
  bool addenda_name(std::string& file_name, const std::string& extension);

  // --- Element writers ---
  void start_folder(const std::string& folder_name);
  void close_folder();
  void set_name(const std::string& name);
  void set_description(const std::string& description);
  void add_to_description(std::string& description, const std::string& st) const;
  void set_style_url(const std::string& style_url);
  void set_color(TColor color, std::int32_t opacity);
  void set_scale(double scale);
  void set_heading(double heading);
  void set_altitude(double altitude);
  void set_altitude_mode(std::int32_t altitude_mode);
  void set_extrude(bool extrude);
  void set_tessellate(bool tessellate);
  void set_href(const std::string& href);
  void set_icon(const std::string& st);
  void set_coordinate(double longitude, double latitude, double altitude);
  void set_coordinates(const TKmlPoints& Particles, bool close_polygon);
  void set_point(bool extrude, std::int32_t altitude_mode, double longitude, double latitude, double altitude);
  void set_line_string(const TKmlPoints& Particles, bool extrude, bool tessellate, std::int32_t altitude_mode,
                       bool close_polygon);
  void set_linear_ring(const TKmlPoints& Particles, bool extrude, bool tessellate, std::int32_t altitude_mode);
  void set_line_style(TColor color, std::int32_t opacity, double width);
  void set_poly_style(TColor color, std::int32_t opacity, bool line, bool area);
  void set_label_style(TColor color, std::int32_t opacity, double scale);
  void set_icon_style(bool change_color, TColor color, std::int32_t opacity, double scale, double heading,
                      std::int32_t symbol_number);
  void set_balloon_style(TColor background_color, TColor title_color, double title_size);
  void set_lat_lon_box(double x_min, double x_max, double y_min, double y_max, double rotation);
  // Dates are day numbers (days since 30 December 1899, fraction = time).
  void set_timespan(double start_date, double end_date);
  void FlyTo(double duration, bool smooth, double longitude, double latitude, std::int32_t altitude_mode,
             double altitude, double heading, double tilt);
  void wait(double duration);

  // --- Shapes ---
  void icon(const std::string& name, std::int32_t altitude_mode, double altitude, double x, double y,
            bool change_color, TColor color, std::int32_t opacity, double scale, double heading,
            std::int32_t symbol_number);
  // A placemark that shows only its name, at a point on the ground: white
  // balloon with a black title, the label in its colour and scale, the icon
  // scaled to nothing. Parcel maps put one in each parcel's folder.
  void caption_placemark(const std::string& name, const std::string& description, TColor label_color,
                         double label_scale, double longitude, double latitude);
  void line(const std::string& name, double x1, double y1, double z1, double x2, double y2, double z2, TColor color,
            std::int32_t opacity, double thickness, std::int32_t altitude_mode, bool extrude);
  void polyline(const std::string& name, const TKmlPoints& Particles, bool line, TColor line_color,
                std::int32_t line_opacity, double line_width, bool area, TColor area_color, std::int32_t area_opacity,
                std::int32_t altitude_mode, bool extrude, bool tessellate);
  void polygon(const std::string& name, const TKmlPoints& Particles, bool line, TColor line_color,
               std::int32_t line_opacity, double line_width, bool area, TColor area_color, std::int32_t area_opacity,
               std::int32_t altitude_mode, bool extrude, bool tessellate, const std::string& description,
               std::int32_t draw_order);
  void circle(const std::string& name, double x, double y, double z, double radius, bool fill, TColor fill_color,
              bool plot_perimeter, TColor perimeter_color, double perimeter_width, std::int32_t altitude_mode,
              bool include_label, TColor label_color, double label_size);
  void disk(const std::string& name, double x, double y, double z, double dip_direction, double dip_angle,
            double radius, TColor color, std::int32_t altitude_mode);
  void tube(const std::string& name, double x1, double y1, double z1, double radius1, double x2, double y2, double z2,
            double radius2, TColor color, bool cap, std::int32_t altitude_mode, bool include_label,
            const std::string& label_caption, TColor label_color, double label_size, double label_x,
            double label_y, double label_z, std::int32_t Opacity);
  void tube(const std::string& name, double x, double y, double z, double dip_direction, double dip_angle,
            double radius, double thickness, TColor color, std::int32_t Opacity);

  // --- Overlays and images ---
  void set_ground_overlay(const std::string& name, const std::string& description, const std::string& file_name,
                          double x_min, double x_max, double y_min, double y_max, std::int32_t altitude_mode,
                          double altitude, TColor color, std::int32_t opacity, std::int32_t draw_order,
                          bool time_spanned, double start_date, double end_date);
  void set_ground_overlay(const std::string& name, const std::string& description, const std::string& file_name,
                          double x_min, double x_max, double y_min, double y_max, std::int32_t altitude_mode,
                          double altitude, TColor color, std::int32_t opacity, std::int32_t draw_order);
  void set_screen_overlay(const std::string& name, const std::string& file_name, bool time_spanned,
                          double start_date, double end_date);
  void string_to_ground_overlay(double x, double y, const std::string& st, std::int32_t position, TColor color,
                                std::int32_t opacity, bool bold, double font_height, std::int32_t order,
                                std::int32_t altitude_mode, double altitude, bool time_spanned, double start_date,
                                double end_date);
  void string_to_ground_overlay(double x, double y, const std::string& st, std::int32_t position, TColor color,
                                std::int32_t opacity, bool bold, double font_height, std::int32_t order,
                                std::int32_t altitude_mode, double altitude);
  void string_to_screen_overlay(double x, double y, const std::string& st, TColor foreground_color,
                                TColor background_color, bool bold, std::int32_t font_size, bool time_spanned,
                                double start_date, double end_date);
  void drape_centered_image(const std::string& image_file, const std::string& name, double x1, double y1,
                            double width, double height);
  void drape_rectilinear_image(const std::string& image_file, const std::string& name, double x_min, double y_min,
                               double x_max, double y_max);
  void float_image(const std::string& image_file, const std::string& name, bool centered, double x1, double y1,
                   double x2, double y2, double width, double height, double altitude, bool include_image_skirt,
                   std::int32_t image_skirt_type, TColor image_skirt_line_color,
                   std::int32_t image_skirt_line_opacity, double image_skirt_line_thickness,
                   bool image_skirt_fill_panels, TColor image_skirt_fill_color,
                   std::int32_t image_skirt_fill_opacity);
  // --- Cell map ---
  // A "Statistics" folder with the ranges of every statistic, then one
  // square per cell coloured (and raised) by the statistic of op_type (a
  // cell-map command number). False when cancelled; an unreadable model
  // file or colour table raises.
  bool cellmap(const std::string& file_name, TOvCommandType op_type, const TKmlCellMapStyle& style);

  void vertical_image(const std::string& name, const std::string& file_name, double x1, double y1, double x2,
                      double y2, bool absolute_mode, double z_base, double z_top);

 private:
  // The package's entries: the attached files by bare name, the first of
  // each name.
  std::vector<platform::TZipSource> package_sources() const;
  // The document as written beside the package (see Finalize).
  std::string loose_document(const std::vector<platform::TZipSource>& sources) const;

  // Why a document without a single feature is not saved.
  std::string nothing_drawn_reason() const;

  std::string m_text;
  // Placemarks, overlays and tour steps: what Google Earth shows.
  std::int64_t m_features = 0;
  bool m_package_written = false;
};

// The name under which a file is packed, and by which the document links to
// it: the bare file name without "#", "?" and "%", which in a link would
// start a fragment or a query or an escape instead of naming the entry.
std::string Kml_Entry_Name(const std::string& path);
// "&", "<", ">" and the double quote as XML entities.
std::string Kml_Escape(const std::string& text);
// The real as the KML writer writes it: the shortest plain decimal that
// reads back as the value ("1.5", "-105.25", "0").
std::string Kml_Real(double value);
