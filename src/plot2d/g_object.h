#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/gprime.h"
#include "plot2d/map_border_settings.h"

class TOVMemoryStream;
class TOVSurface;
struct TPerimeter_Annotation_Options;
struct TPlot_Legends;


// A plot document as the generators make it: it draws on a surface of its
// own (made by the installed diagram surface maker), starts with the layer
// "Default" (ID 0), carries the project's coordinate system for maps and
// sections, and adds the composite drawing operations of maps, sections
// and charts. Angles are azimuths in degrees clockwise from north.
class g_object : public TGPrime {
 public:
  explicit g_object(TSCDiagram DiagramType);
  ~g_object() override = default;

  // Plot on every item, in list order.
  virtual void Process_File();

  // A rectangle for a legend beside the diagram: legend_width percent of
  // the project's 2D size (use_proj_dim) or of the diagram's diagonal wide,
  // legend_height percent of its y extent high, x_offset percent of its x
  // extent right of it, centred vertically and raised by y_offset percent.
  Rectangle_Type legend_position(double legend_width, double legend_height, double x_offset, double y_offset,
                                 bool use_proj_dim);

  // A polyline along the arc from min_azimuth to max_azimuth in steps of
  // increment (which must be positive).
  void save_arc(std::int64_t layer, const LType& line_type, double origin_x, double origin_y, double radius,
                double min_azimuth, double max_azimuth, double increment);
  void Save_Arrow(std::int64_t layer, const LType& line_type, double x1, double y1, double x2, double y2,
                  double head_size, bool fill_head);
  // A radial line between two distances along the angle.
  void save_bolt(std::int64_t layer, const LType& line_type, double origin_x, double origin_y, double angle,
                 double min_radius, double max_radius);
  // A leader from the point along the bearing and the caption at its end,
  // radial or horizontal.
  void save_callout(std::int64_t layer, double pt_x, double pt_y, double bearing, double offset, const font2d& font,
                    bool opaque, TColor background, const std::string& caption, bool radial);
  // A borderless polygon of the staged XyList points in the colour.
  void save_colorfill_start(std::int64_t layer, TColor color);
  // The message in a frame at the origin, so that an empty diagram says why.
  void save_error_message(const std::string& error_message);
  // The automatic legend of the type table (named as in the builder table,
  // ignoring case) at its own position, when it is active; an unknown name
  // does nothing. The legends' layouts are those their command read.
  void save_legend_automatic(const std::string& TableName, const TPlot_Legends& legends);
  void save_legend(const std::string& TableName, const Rectangle_Type& position, const TPlot_Legends& legends);
  // Every active automatic legend, side by side and equally wide.
  void save_legends(double vert_exag, const TPlot_Legends& legends);
  void save_strike_and_dip_symbol(std::int64_t layer, const LType& line_type, double x, double y, double strike,
                                  double dip, double symbol_size, bool include_label, double label_size);
  // The edges of the 72-byte triangle records after the first one.
  void save_triangle_network(std::int64_t layer, const LType& line_type, const TOVMemoryStream& triangle_array);
  void save_txt(std::int64_t layer, double origin_x, double origin_y, double text_direction, double text_size,
                std::int32_t horizontal_position, std::int32_t vertical_position, TColor foreground, bool opaque,
                TColor background, const std::string& st);
  // A pie (min_radius 0) or ring sector between the two azimuths.
  void save_wedge(std::int64_t layer, double origin_x, double origin_y, double min_radius, double max_radius,
                  double min_azimuth, double max_azimuth, bool fill_background, TColor background_color,
                  bool plot_border, const LType& border_ltype, bool plot_pattern, std::int16_t pattern_number,
                  const LType& pattern_ltype, double pattern_size);

  // The map border its command read: grid lines, scale bars on the chosen
  // sides, titles and an outer border on layers named after layer_name.
  void save_perimeter_annotation(const std::string& layer_name, const TMapBorderSettings& settings);
  // The area the map border frames, before its margins: the project's
  // dimensions, what the plot holds so far or the border's own extent, as
  // its dimensioning says.
  Rectangle_Type Perimeter_Frame(const TMapBorderSettings& settings);
  // The frame widened by the border's margins (percentages of its diagonal):
  // where the border's scale bars stand.
  static Rectangle_Type With_Border_Margins(Rectangle_Type frame, const TMapBorderSettings& settings);
  // Elevation bars, X and Y axes, the axis caption and the title of a
  // section or profile page, as the page's command gave them.
  void save_profile_and_section_annotation(const TPerimeter_Annotation_Options& o, double section_width, const Rectangle_Type& rect, bool include_y_axis,
                                           double z_min, double z_max, double title_y);
};

// The off-screen surface a new diagram draws on, made from the pattern and
// symbol tables; the drawing module installs it at start-up. Without one a
// new diagram raises EOvError saying that diagram surfaces are not
// available yet.
using TDiagram_Surface_Maker = std::unique_ptr<TOVSurface> (*)(const std::string& pattern_table,
                                                               const std::string& symbol_table);
void Set_Diagram_Surface_Maker(TDiagram_Surface_Maker maker);
TDiagram_Surface_Maker Diagram_Surface_Maker();

// The project's horizontal diagonal and its dimensions (the program's
// default dimensions while no project is open).
double Diagram_Project_Size_2D();
Rectangle_Type Diagram_Project_XY();
void Diagram_Project_Z(double& z_min, double& z_max);
