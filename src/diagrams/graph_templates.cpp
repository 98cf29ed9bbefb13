/*
 * Reads a graph template from XML and draws it into an S2D_Object, or keeps its classification
 * polygons for looking up points. graftype_object walks the elements of the matching graphs in
 * file order and parses each into a member record; grafplot_object extends those steps, letting
 * the base version parse first and then drawing from the record. DIMENSIONS has to come before the
 * elements that depend on it, because it sets the log flags, the x scale and the diagonal from
 * which text sizes, tick sizes and the corner tolerance follow. Classification polygons are
 * collected while reading and finished in one pass after the last element.
 */
#include "diagrams/graph_templates.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/color_text.h"
#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "platform/text_lines.h"
#include "plot2d/s2d_object.h"

namespace {

std::string value_of(const pugi::xml_node& node) { return node.text().get(); }

double real_of(const pugi::xml_node& node) { return Val_Real_Strict(Trim_Text(value_of(node))); }

std::int32_t integer_of(const pugi::xml_node& node) { return Text_To_Integer_Strict(value_of(node)); }

// Accepts true and false in any letter case, or else a number, where anything but zero counts as
// true: "0" gives false and "2" gives true. Text that is neither, such as "yes", raises
// EConvertError, so a misspelt flag stops the template instead of passing as false.
bool boolean_of(const pugi::xml_node& node) {
  std::string text = Trim_Text(value_of(node));
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  double number = 0;
  if (Try_Val_Real(text, number)) return number != 0;
  throw EConvertError("'" + text + "' is not a valid Boolean value");
}

// White is both the starting value and the default handed to the conversion.
TColor colour_of(const pugi::xml_node& node) {
  int colour = clWhite;
  String_To_Color(Trim_Text(value_of(node)), colour, clWhite);
  return static_cast<TColor>(colour);
}

// The match is exact and case-sensitive, and callers ignore names they don't know, so an element
// written in lower case leaves its default in place without any message.
bool named(const pugi::xml_node& node, const char* name) { return std::string(node.name()) == name; }

}  // namespace

// Letter case doesn't matter but blanks do, since the text isn't trimmed here. Anything
// unrecognised, an empty text included, gives a solid line instead of an error.
TPenStyle Line_Style_From_Text(const std::string& text) {
  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (upper == "DASHED") return psDash;
  if (upper == "DOTTED") return psDot;
  if (upper == "DASH_DOT") return psDashDot;
  if (upper == "DASH_DOT_DOT") return psDashDotDot;
  return psSolid;
}

graftype_object::graftype_object() = default;
graftype_object::~graftype_object() = default;

void graftype_object::process(const std::string& template_name, bool polyclass_file) {
  // Without a DNA environment the folder is empty, so the path shrinks to the bare file name and
  // is resolved against the current directory.
  const std::string folder = DNA ? DNA->Orvane_Tables_Folder : std::string();
  process_file((std::filesystem::path(folder) / (polyclass_file ? "polyclass.xml" : "graftypes.xml")).string(),
               template_name);
}

// Reports failure through its result instead of throwing: an empty string means the document is
// loaded, anything else is a finished message for the user. Callers must test the result before
// they touch the document.
std::string Load_Graph_Template_File(const std::string& file_name, pugi::xml_document& document) {
  // A folder opens as a file of an endless size, for which the XML parser
  // would ask a buffer no memory holds.
  std::error_code status;
  // Built before the checks because each failure message starts with it. The checks below use the
  // error_code overloads, so a path that can't be examined ends as a message too and not as a
  // filesystem exception.
  const std::string file = "The graph template file \"" + file_name + "\" could not be read: ";
  if (!std::filesystem::is_regular_file(file_name, status))
    return file + (std::filesystem::is_directory(file_name, status) ? "it is a folder, not a file."
                                                                    : "the file does not exist.");
  const pugi::xml_parse_result parsed = document.load_file(file_name.c_str());
  if (!parsed) return file + parsed.description() + ".";
  return std::string();
}

void graftype_object::process_file(const std::string& file_name, const std::string& template_name) {
  pugi::xml_document document;
  if (const std::string failure = Load_Graph_Template_File(file_name, document); !failure.empty())
    throw EOvError(failure);
  const pugi::xml_node root = document.document_element();
  if (!named(root, "VGF")) {
    Zardoz_Error("Invalid VGF (Vantorel Graph File)");
  } else {
    for (const pugi::xml_node graph : root.children()) {
      if (!named(graph, "GRAPH")) continue;
      // A graph is skipped when its NAME differs from the requested one, letter case included. A
      // graph with no NAME attribute therefore matches every request, and several matching graphs
      // are all processed, one after another. If none matches, no element is processed and no
      // error is raised.
      bool wanted = true;
      for (const pugi::xml_attribute attribute : graph.attributes())
        if (std::string(attribute.name()) == "NAME" && template_name != attribute.value()) wanted = false;
      if (!wanted) continue;
      for (const pugi::xml_node element : graph.children()) {
        const std::string name = element.name();
        if (name == "DIMENSIONS") process_dimensions(element);
        else if (name == "HLINES") process_hlines(element);
        else if (name == "LINE") process_line(element);
        else if (name == "POLYCLASS") process_polyclass(element);
        else if (name == "POLYGON") process_polygon(element);
        else if (name == "POLYLINE") process_polyline(element);
        else if (name == "RECTANGLE") process_rectangle(element);
        else if (name == "TEXT") process_text(element);
        else if (name == "VLINES") process_vlines(element);
        else if (name == "XAXIS") process_xaxis(element);
        else if (name == "YAXIS") process_yaxis(element);
      }
    }
  }
  // The parsed tree can go at this point because the steps above copied what they need into
  // members. Any node handle is invalid from here on.
  document.reset();
  // Has to wait until all elements are read, since snapping compares the corners of each class
  // with those of the classes before it.
  process_polyclasses();
}

// Resets the axes, the scale and the class count before reading, so nothing carries over from an
// earlier graph. Classes read before this element are dropped by the count going back to 0.
void graftype_object::process_dimensions(const pugi::xml_node& node) {
  x_logarithmic = y_logarithmic = false;
  x_min = y_min = 0;
  x_max = y_max = 100;
  x_scale = 1;
  polyclasses = 0;
  for (const pugi::xml_node child : node.children()) {
    if (named(child, "XLOG")) x_logarithmic = boolean_of(child);
    else if (named(child, "YLOG")) y_logarithmic = boolean_of(child);
    else if (named(child, "XMIN")) x_min = real_of(child);
    else if (named(child, "XMAX")) x_max = real_of(child);
    else if (named(child, "YMIN")) y_min = real_of(child);
    else if (named(child, "YMAX")) y_max = real_of(child);
    else if (named(child, "XSCALE")) x_scale = real_of(child);
  }
  // Turns a limit into a whole power of ten, rounding to the nearest: 1000 gives 3, 0.1 gives -1,
  // and 4 gives 1 because its logarithm is 0.602. The negated test also catches NaN.
  const auto decade = [](double value, const char* what) {
    if (!(value > 0))
      throw EOvError(std::string("A logarithmic graph axis needs a ") + what + " above 0 (the template gives " +
                     Real_To_Text(6, value) + ").");
    return std::nearbyint(std::log10(value));
  };
  // From here on the limits of a logarithmic axis are exponents, not data values. The default
  // minimum is 0, so a logarithmic axis whose template gives no minimum ends in the error above.
  if (x_logarithmic) x_min = decade(x_min, "minimum"), x_max = decade(x_max, "maximum");
  if (y_logarithmic) y_min = decade(y_min, "minimum"), y_max = decade(y_max, "maximum");
  // The diagonal is measured in plot units, hence the scale on x alone. With both ranges 0 to 100
  // and a scale of 2, dx is -200, dy is -100 and size is about 223.6. The absolute value keeps a
  // mirrored axis from mattering.
  const double dx = std::fabs(x_scale) * x_min - std::fabs(x_scale) * x_max, dy = y_min - y_max;
  const double sum = dx * dx + dy * dy;
  size = sum == 0 ? 0 : std::sqrt(sum);
  // Must follow the computation of size, from which the plotter derives its text and tick sizes.
  initialize_graph();
}

// Leaves the result in the shared member point, which add_vertex and process_polyclass pick up
// straight afterwards. A vertex that lacks X or Y keeps that coordinate from the previous one.
void graftype_object::read_vertex(const pugi::xml_node& node) {
  for (const pugi::xml_node child : node.children()) {
    if (named(child, "X")) point.x = real_of(child);
    else if (named(child, "Y")) point.y = real_of(child);
  }
}

void graftype_object::process_hlines(const pugi::xml_node& node) {
  hlines = hlines_type{};
  for (const pugi::xml_node c : node.children()) {
    if (named(c, "XMIN")) hlines.x_min = real_of(c);
    else if (named(c, "YMIN")) hlines.y_min = real_of(c);
    else if (named(c, "XMAX")) hlines.x_max = real_of(c);
    else if (named(c, "YMAX")) hlines.y_max = real_of(c);
    else if (named(c, "SPACING")) hlines.spacing = real_of(c);
    else if (named(c, "COLOR")) hlines.color = colour_of(c);
    else if (named(c, "STYLE")) hlines.style = Line_Style_From_Text(value_of(c));
  }
}

void graftype_object::process_vlines(const pugi::xml_node& node) {
  vlines = vlines_type{};
  for (const pugi::xml_node c : node.children()) {
    if (named(c, "XMIN")) vlines.x_min = real_of(c);
    else if (named(c, "YMIN")) vlines.y_min = real_of(c);
    else if (named(c, "XMAX")) vlines.x_max = real_of(c);
    else if (named(c, "YMAX")) vlines.y_max = real_of(c);
    else if (named(c, "SPACING")) vlines.spacing = real_of(c);
    else if (named(c, "STYLE")) vlines.style = Line_Style_From_Text(value_of(c));
  }
}

void graftype_object::process_line(const pugi::xml_node& node) {
  line = line_type{};
  for (const pugi::xml_node c : node.children()) {
    if (named(c, "X1")) line.x1 = real_of(c);
    else if (named(c, "Y1")) line.y1 = real_of(c);
    else if (named(c, "X2")) line.x2 = real_of(c);
    else if (named(c, "Y2")) line.y2 = real_of(c);
    else if (named(c, "COLOR")) line.color = colour_of(c);
    else if (named(c, "STYLE")) line.style = Line_Style_From_Text(value_of(c));
  }
}

void graftype_object::process_polygon(const pugi::xml_node& node) {
  polygon = polygon_type{};
  // The corners don't go into the polygon record: they pass one at a time through point to
  // add_vertex, which decides where they are kept. The list is emptied first so that corners of an
  // earlier shape can't join this one.
  start_new_vertex_list();
  for (const pugi::xml_node c : node.children()) {
    if (named(c, "BACKGROUND")) polygon.background = colour_of(c);
    else if (named(c, "FOREGROUND")) polygon.foreground = colour_of(c);
    else if (named(c, "VERTEX")) {
      read_vertex(c);
      add_vertex();
    }
  }
}

void graftype_object::process_polyline(const pugi::xml_node& node) {
  polyline = polyline_type{};
  start_new_vertex_list();
  for (const pugi::xml_node c : node.children()) {
    if (named(c, "STYLE")) polyline.style = Line_Style_From_Text(value_of(c));
    else if (named(c, "VERTEX")) {
      read_vertex(c);
      add_vertex();
    }
  }
}

void graftype_object::process_rectangle(const pugi::xml_node& node) {
  rectangle = rectangle_type{};
  for (const pugi::xml_node c : node.children()) {
    if (named(c, "XMIN")) rectangle.x_min = real_of(c);
    else if (named(c, "YMIN")) rectangle.y_min = real_of(c);
    else if (named(c, "XMAX")) rectangle.x_max = real_of(c);
    else if (named(c, "YMAX")) rectangle.y_max = real_of(c);
    else if (named(c, "STYLE")) rectangle.style = Line_Style_From_Text(value_of(c));
  }
}

void graftype_object::process_text(const pugi::xml_node& node) {
  text = text_type{};
  for (const pugi::xml_node c : node.children()) {
    if (named(c, "X")) text.x = real_of(c);
    else if (named(c, "Y")) text.y = real_of(c);
    else if (named(c, "CAPTION")) text.caption = value_of(c);
    else if (named(c, "ANGLE")) text.angle = real_of(c);
    else if (named(c, "SIZE")) text.size = real_of(c);
    else if (named(c, "VPOS")) text.vertical_position = integer_of(c);
    else if (named(c, "HPOS")) text.horizontal_position = integer_of(c);
  }
}

// Shared by both axes. The record is reset first, so an element missing from the template falls
// back to the default of axis_type and not to a value from an earlier axis.
void graftype_object::read_axis(const pugi::xml_node& node, axis_type& axis) {
  axis = axis_type{};
  for (const pugi::xml_node c : node.children()) {
    if (named(c, "MINLAB")) axis.min_label = real_of(c);
    else if (named(c, "MAXLAB")) axis.max_label = real_of(c);
    else if (named(c, "TICKSPACING")) axis.tick_increment = real_of(c);
    else if (named(c, "LABELSPACING")) axis.label_increment = real_of(c);
    else if (named(c, "DECIMALS")) axis.decimals = integer_of(c);
    else if (named(c, "TITLE")) axis.title = value_of(c);
  }
}

void graftype_object::process_xaxis(const pugi::xml_node& node) { read_axis(node, xaxis); }
void graftype_object::process_yaxis(const pugi::xml_node& node) { read_axis(node, yaxis); }

void graftype_object::process_polyclass(const pugi::xml_node& node) {
  if (polyclasses >= Max_Classes) {
    // The template is read as far as the program holds classes: a warning,
    // the diagram is still drawn with the classes that fit.
    Report_Run_Warning("A graph template holds at most " + std::to_string(Max_Classes) +
                       " classification polygons; the class after them is left out.");
    return;
  }
  // The slot may still hold a class from an earlier graph, so name, midpoint and corners are
  // cleared before reading.
  polyclass_type& c = polyclass[static_cast<std::size_t>(polyclasses)];
  c.name.clear();
  c.midpoint = xy_type{};
  c.list.Clear();
  for (const pugi::xml_node child : node.children()) {
    if (named(child, "ID")) c.name = value_of(child);
    else if (named(child, "XMID")) c.midpoint.x = real_of(child) * x_scale;
    else if (named(child, "YMID")) c.midpoint.y = real_of(child);
    else if (named(child, "VERTEX")) {
      read_vertex(child);
      c.list.Add(xy_type{point.x * x_scale, point.y});
    }
  }
  // Counted last, so a class whose reading throws halfway stays outside the range that the other
  // methods loop over.
  ++polyclasses;
}

// Converts the stored classes in place, so it must run once per reading; a second pass would take
// logarithms of logarithms. Corners are first brought to axis units and then snapped, because the
// tolerance is a fraction of the diagonal in those units.
void graftype_object::process_polyclasses() {
  // A value with no logarithm is sent far beyond the low end of the axis instead of being dropped,
  // so the polygon keeps its number of corners.
  const auto logarithm = [](double v) { return v > 0 ? std::log10(v) : -1E27; };
  // Distinct corners: classes that share a border share its vertices exactly.
  std::vector<xy_type> distinct;
  for (std::int32_t k = 0; k < polyclasses; ++k) {
    polyclass_type& c = polyclass[static_cast<std::size_t>(k)];
    if (x_logarithmic) c.midpoint.x = logarithm(c.midpoint.x);
    if (y_logarithmic) c.midpoint.y = logarithm(c.midpoint.y);
    for (std::int32_t n = 0; n < c.list.Population(); ++n) {
      xy_type p{};
      c.list.Load(n, p);
      if (x_logarithmic) p.x = logarithm(p.x);
      if (y_logarithmic) p.y = logarithm(p.y);
      bool snapped = false;
      for (const xy_type& d : distinct)
        if (std::hypot(d.x - p.x, d.y - p.y) < 0.004 * size) {
          p = d;
          snapped = true;
          break;
        }
      if (!snapped) distinct.push_back(p);
      c.list.Save(n, p);
    }
    // Snapping may have moved corners, so the range is computed after the last one is saved.
    c.list.compute_range();
  }
}

// Takes the point in data values and converts its own copy to the logarithms in which the classes
// are stored. Classes are tried in template order, so where two overlap the earlier one is
// returned; no hit gives an empty string. It relies on process_polyclasses having run.
std::string graftype_object::point_in_polygon(xy_type p) {
  if (x_logarithmic) p.x = p.x > 0 ? std::log10(p.x) : -1E27;
  if (y_logarithmic) p.y = p.y > 0 ? std::log10(p.y) : -1E27;
  for (std::int32_t k = 0; k < polyclasses; ++k) {
    polyclass_type& c = polyclass[static_cast<std::size_t>(k)];
    if (c.list.Population() >= 3 && c.list.inside(p) == 1) return c.name;
  }
  return {};
}

// --- The plotter ---------------------------------------------------------------------------------

bool grafplot_object::plot_x(double x, double& X) const {
  // Returns false and leaves X untouched for a value that a logarithmic axis can't show. The scale
  // is applied after the logarithm: with a scale of 2, x = 1000 becomes 6 on a logarithmic axis
  // and 2000 on a linear one.
  if (x_logarithmic) {
    if (!(x > 0)) return false;
    x = std::log10(x);
  }
  X = x * x_scale;
  return true;
}

bool grafplot_object::plot_y(double y, double& Y) const {
  if (y_logarithmic) {
    if (!(y > 0)) return false;
    y = std::log10(y);
  }
  Y = y;
  return true;
}

void grafplot_object::initialize_graph() {
  // Sizes follow the diagonal so that text keeps its proportion to the graph whatever the data
  // range: a diagonal of 141.4 gives numbers of about 2.83 and titles of about 3.54.
  number_size = 0.02 * size;
  title_size = 0.025 * size;
  tick_size = 0.5;
  x_axis_tick_size = y_axis_tick_size = 0.005 * size;
}

// The plot's own XyList serves as the working buffer for polygons, polylines and classes alike,
// which is why each of them empties it again after drawing.
void grafplot_object::start_new_vertex_list() { plt->XyList.Clear(); }

void grafplot_object::add_vertex() {
  double X = 0, Y = 0;
  // A corner that can't be placed on a logarithmic axis is left out, so a shape can end up with
  // fewer corners than its template lists. The drawing steps therefore check the population again.
  if (plot_x(point.x, X) && plot_y(point.y, Y)) plt->XyList.Add(xy_type{X, Y});
}

namespace {

// The values a line box steps through: from the first while not beyond the
// last, the first always; a step of 0 or less gives the first alone
// instead of never ending.
template <typename Draw>
void Step_Through(double first, double last, double step, Draw&& draw) {
  draw(first);
  if (!(step > 0)) return;
  for (std::int64_t k = 1;; ++k) {
    // Multiplying by the count instead of adding the step repeatedly keeps rounding errors from
    // building up over many lines.
    const double v = first + static_cast<double>(k) * step;
    // The small allowance saves the final line: from 0 to 0.3 by 0.1 the third step computes
    // slightly more than 0.3 and would otherwise be lost.
    if (v > last + 1E-9 * std::fabs(step)) break;
    draw(v);
  }
}

}  // namespace

void grafplot_object::process_hlines(const pugi::xml_node& node) {
  graftype_object::process_hlines(node);
  double x1 = 0, x2 = 0;
  if (!plot_x(hlines.x_min, x1) || !plot_x(hlines.x_max, x2)) return;
  const LType pen{hlines.style, 1, hlines.color};
  // Steps are taken in data values and converted one by one, so on a logarithmic axis the lines
  // draw closer together: 10, 20 and 30 land at 1, 1.30 and 1.48. A line at 0 is skipped there
  // while the rest are still drawn.
  Step_Through(hlines.y_min, hlines.y_max, hlines.spacing, [&](double y) {
    double Y = 0;
    if (plot_y(y, Y)) plt->Save_Line(0, pen, x1, Y, x2, Y, true);
  });
}

void grafplot_object::process_vlines(const pugi::xml_node& node) {
  graftype_object::process_vlines(node);
  double y1 = 0, y2 = 0;
  if (!plot_y(vlines.y_min, y1) || !plot_y(vlines.y_max, y2)) return;
  const LType pen{vlines.style, 1, clBlack};
  Step_Through(vlines.x_min, vlines.x_max, vlines.spacing, [&](double x) {
    double X = 0;
    if (plot_x(x, X)) plt->Save_Line(0, pen, X, y1, X, y2, true);
  });
}

void grafplot_object::process_line(const pugi::xml_node& node) {
  graftype_object::process_line(node);
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  // All four coordinates must be plottable; a line with one end off a logarithmic axis is left out
  // whole, not shortened.
  if (plot_x(line.x1, X1) && plot_y(line.y1, Y1) && plot_x(line.x2, X2) && plot_y(line.y2, Y2))
    plt->Save_Line(0, LType{line.style, 1, line.color}, X1, Y1, X2, Y2, true);
}

void grafplot_object::process_polygon(const pugi::xml_node& node) {
  graftype_object::process_polygon(node);
  // Black and white turns off the background flag alone; the foreground outline is passed either
  // way.
  if (plt->XyList.Population() >= 3)
    plt->save_polyfill(0, !black_and_white, polygon.background, true, LType{psSolid, 1, polygon.foreground}, false, 0,
                       LType{}, 0, 100, true);
  plt->XyList.Clear();
}

void grafplot_object::process_polyline(const pugi::xml_node& node) {
  graftype_object::process_polyline(node);
  if (plt->XyList.Population() >= 2)
    plt->save_polyline(0, LType{polyline.style, 1, clBlack}, "", 0, 0, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
  plt->XyList.Clear();
}

void grafplot_object::process_rectangle(const pugi::xml_node& node) {
  graftype_object::process_rectangle(node);
  Rectangle_Type r{};
  // The tests also fill the rectangle, so r is complete once all four have passed.
  if (!plot_x(rectangle.x_min, r.X_Min) || !plot_x(rectangle.x_max, r.X_Max) || !plot_y(rectangle.y_min, r.Y_Min) ||
      !plot_y(rectangle.y_max, r.Y_Max))
    return;
  plt->save_rectangle(0, LType{rectangle.style, 1, clBlack}, r, false, clWhite, false, 0, LType{}, 0, 100, true);
}

void grafplot_object::process_text(const pugi::xml_node& node) {
  graftype_object::process_text(node);
  double X = 0, Y = 0;
  if (!plot_x(text.x, X) || !plot_y(text.y, Y)) return;
  // The template gives the text size as a percentage of the diagonal: 2 with a diagonal of 141.4
  // gives about 2.83 plot units.
  plt->save_txt(0, X, Y, text.angle, text.size * 0.01 * size, text.horizontal_position, text.vertical_position,
                clBlack, false, clWhite, text.caption);
}

void grafplot_object::process_xaxis(const pugi::xml_node& node) {
  graftype_object::process_xaxis(node);
  // The axis runs along the bottom edge. Its ends take the scale but skip plot_x, because the
  // limits of a logarithmic axis are exponents already and would be converted twice. The label
  // values come from the template's own MINLAB and MAXLAB, independent of the range in DIMENSIONS.
  plt->save_scalebar(0, x_min * x_scale, y_min, x_max * x_scale, y_min, xaxis.min_label, xaxis.max_label, false, 0,
                     size, LType{}, clBlack, false, clWhite, true, "", number_size, true, x_axis_tick_size, true,
                     xaxis.tick_increment, xaxis.label_increment, clBlack, false, clWhite, title_size, true,
                     xaxis.title, true, true, xaxis.decimals, false, 1, true);
}

void grafplot_object::process_yaxis(const pugi::xml_node& node) {
  graftype_object::process_yaxis(node);
  // Runs up the left edge, at the scaled x minimum for both ends; y has no scale factor.
  plt->save_scalebar(0, x_min * x_scale, y_min, x_min * x_scale, y_max, yaxis.min_label, yaxis.max_label, false, 0,
                     size, LType{}, clBlack, false, clWhite, false, "", number_size, false, y_axis_tick_size, true,
                     yaxis.tick_increment, yaxis.label_increment, clBlack, false, clWhite, title_size, true,
                     yaxis.title, true, true, yaxis.decimals, false, 1, true);
}

void grafplot_object::process_polyclasses() {
  // The base version must run first, so that the outlines drawn are the snapped ones and
  // neighbouring classes meet exactly.
  graftype_object::process_polyclasses();
  for (std::int32_t k = 0; k < polyclasses; ++k) {
    TxyList& list = polyclass[static_cast<std::size_t>(k)].list;
    plt->XyList.Clear();
    for (std::int32_t n = 0; n < list.Population(); ++n) {
      xy_type p{};
      list.Load(n, p);
      // Added directly and not through add_vertex, since these corners already carry the scale and
      // the logarithm.
      plt->XyList.Add(p);
    }
    if (plt->XyList.Population() >= 3)
      plt->save_polyfill(0, false, clWhite, true, LType{psSolid, 3, 255}, false, 0, LType{}, 0, 100, true);
    plt->XyList.Clear();
  }
}

void Plot_Graph_Template(const std::string& template_name, S2D_Object& plot, bool black_and_white) {
  grafplot_object maker;
  // The plot must be set before processing starts, as the drawing steps use the pointer without
  // testing it. It stays the caller's object; the maker merely writes into it.
  maker.plt = &plot;
  maker.black_and_white = black_and_white;
  maker.process(template_name, false);
}
