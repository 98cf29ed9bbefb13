#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "core/polygon_list.h"
#include "core/records.h"

namespace pugi {
class xml_document;
class xml_node;
}

// Reads a graph template file (graftypes.xml, polyclass.xml) into document.
// Empty when it was read; otherwise the reason, naming the file: a missing
// file, a folder, or XML that does not parse.
std::string Load_Graph_Template_File(const std::string& file_name, pugi::xml_document& document);
class S2D_Object;

// Fixed diagram artwork read at run time from the template files of the
// tables folder: graftypes.xml (drawing templates) and polyclass.xml (named
// classification polygons), both a VGF root of GRAPH elements named by
// their NAME attribute. The reader keeps the last values of each element
// kind and calls a hook per element; by itself it collects the class
// polygons and says which one holds a point, and grafplot_object draws each
// element as it is read.
class graftype_object {
 public:
  static constexpr std::int32_t Max_Classes = 21;

  struct hlines_type {
    double x_min = 0, y_min = 0, x_max = 100, y_max = 100, spacing = 10;
    TColor color = clBlack;
    TPenStyle style = psSolid;
  };
  struct line_type {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    TColor color = clBlack;
    TPenStyle style = psSolid;
  };
  struct polygon_type {
    TColor background = clWhite, foreground = clBlack;
  };
  struct polyline_type {
    TPenStyle style = psSolid;
  };
  struct rectangle_type {
    double x_min = 0, y_min = 0, x_max = 100, y_max = 100;
    TPenStyle style = psSolid;
  };
  struct text_type {
    double x = 0, y = 0;
    std::string caption = "Undefined";
    double size = 1, angle = 90;
    std::int32_t vertical_position = 1, horizontal_position = 1;
  };
  struct vlines_type {
    double x_min = 0, y_min = 0, x_max = 100, y_max = 100, spacing = 10;
    TPenStyle style = psSolid;
  };
  struct axis_type {
    double min_label = 0, max_label = 100, tick_increment = 5, label_increment = 10;
    std::int32_t decimals = 1;
    std::string title;
  };
  struct polyclass_type {
    std::string name;
    xy_type midpoint{};
    TxyList list;
  };

  graftype_object();
  virtual ~graftype_object();
  graftype_object(const graftype_object&) = delete;
  graftype_object& operator=(const graftype_object&) = delete;

  bool x_logarithmic = false, y_logarithmic = false;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  double x_scale = 0;
  // The graph's diagonal in plot units.
  double size = 0;
  hlines_type hlines;
  line_type line;
  polygon_type polygon;
  polyline_type polyline;
  rectangle_type rectangle;
  text_type text;
  vlines_type vlines;
  axis_type xaxis, yaxis;
  xy_type point{};
  std::int32_t polyclasses = 0;
  std::array<polyclass_type, Max_Classes> polyclass;

  // Reads every GRAPH of that name (and every GRAPH without a name) of
  // polyclass.xml or graftypes.xml in the tables folder, in document order.
  // A missing or malformed file, or a value that does not read, raises
  // EOvError; a root other than VGF is reported and reads nothing.
  void process(const std::string& template_name, bool polyclass_file);
  // The same from a file named in full.
  void process_file(const std::string& file_name, const std::string& template_name);
  // The first class whose polygon holds the point strictly inside (x
  // already times x_scale); empty when none does.
  std::string point_in_polygon(xy_type point);

  virtual void initialize_graph() {}
  virtual void start_new_vertex_list() {}
  virtual void add_vertex() {}
  virtual void process_hlines(const pugi::xml_node& node);
  virtual void process_line(const pugi::xml_node& node);
  virtual void process_polyclass(const pugi::xml_node& node);
  virtual void process_polygon(const pugi::xml_node& node);
  virtual void process_polyline(const pugi::xml_node& node);
  virtual void process_rectangle(const pugi::xml_node& node);
  virtual void process_text(const pugi::xml_node& node);
  virtual void process_vlines(const pugi::xml_node& node);
  virtual void process_xaxis(const pugi::xml_node& node);
  virtual void process_yaxis(const pugi::xml_node& node);
  virtual void process_polyclasses();

 protected:
  void process_dimensions(const pugi::xml_node& node);
  // Sets `point` from a VERTEX element; a missing coordinate keeps its value.
  void read_vertex(const pugi::xml_node& node);

 private:
  void read_axis(const pugi::xml_node& node, axis_type& axis);
};

// Pen style words: SOLID, DASHED, DOTTED, DASH_DOT, DASH_DOT_DOT (any case);
// any other text is solid.
TPenStyle Line_Style_From_Text(const std::string& text);

// Draws each template element into a 2D plot on layer 0 as it is read, so
// the template's order is the drawing order.
class grafplot_object : public graftype_object {
 public:
  S2D_Object* plt = nullptr;
  bool black_and_white = false;
  double number_size = 0, title_size = 0, tick_size = 0;
  double x_axis_tick_size = 0, y_axis_tick_size = 0;

  void initialize_graph() override;
  void start_new_vertex_list() override;
  void add_vertex() override;
  void process_hlines(const pugi::xml_node& node) override;
  void process_line(const pugi::xml_node& node) override;
  void process_polygon(const pugi::xml_node& node) override;
  void process_polyline(const pugi::xml_node& node) override;
  void process_rectangle(const pugi::xml_node& node) override;
  void process_text(const pugi::xml_node& node) override;
  void process_vlines(const pugi::xml_node& node) override;
  void process_xaxis(const pugi::xml_node& node) override;
  void process_yaxis(const pugi::xml_node& node) override;
  void process_polyclasses() override;

  // Template coordinates to plot coordinates: logarithms on a log axis,
  // x times x_scale. False for a value with no logarithm.
  bool plot_x(double x, double& X) const;
  bool plot_y(double y, double& Y) const;
};

// Draws the named graph of graftypes.xml into the plot; polygons without
// fill when black_and_white.
void Plot_Graph_Template(const std::string& template_name, S2D_Object& plot, bool black_and_white);
