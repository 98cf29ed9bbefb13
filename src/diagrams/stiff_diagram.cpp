#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/file_utilities.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "diagrams/hydrochem.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "platform/text_lines.h"

namespace {

struct TStiff_Vertex {
  double value;  // meq/l, negative on the cation side
  std::int32_t row;
  std::string name;
};

std::string column_title(const TSuperGrid& sheet, std::int32_t col) {
  return col >= 0 && col < sheet.ColCount() ? std::string(sheet.Cell(col, 0)) : std::string();
}

// The value axis: from min (cations, negative) to max (anions) in whole
// label increments, and the drawing units per meq/l.
struct TStiff_Scale {
  double min = 0, max = 0, scale = 1;
};

TStiff_Scale stiff_scale(const TStiff_Options& o, const std::vector<ion_type>& ions, double ion_min,
                         double ion_max) {
  Zardoz_Show_Line("Extracting data ...");
  double min = 1E27, max = -1E27;
  if (o.autoscale && o.autoscale_all) {
    min = ion_min, max = ion_max;
  } else if (o.autoscale) {
    for (const ion_type& ion : ions)
      for (const double v : {-(ion.na_a + ion.k_a), -ion.ca_a, -ion.mg_a, ion.cl_a, ion.hco3_a + ion.co3_a, ion.so4_a}) {
        min = std::min(min, v);
        max = std::max(max, v);
      }
  }
  // Nothing to scale by (no sample with ions): an empty range at 0.
  if (o.autoscale && min > max) min = max = 0;

  Zardoz_Show_Line("Adjust scale ranges ...");
  if (o.autoscale && o.equiscale) {
    max = std::max(max, std::fabs(min));
    if (std::fabs(min) < max) min = -max;
  }
  if (!o.autoscale) min = -o.cation_max, max = o.anion_max;
  const double width = std::fabs(max - min);
  const double i = o.label_increment;
  // Outwards to whole increments, at least one on each side of 0.
  double low = -i, high = i;
  for (std::int32_t k = 1; -k * i > min; ++k) low = -(k + 1) * i;
  for (std::int32_t k = 1; k * i < max; ++k) high = (k + 1) * i;
  // A range of no width (every value 0) takes its scale from the rounded
  // range instead of dividing by 0.
  return TStiff_Scale{low, high, 6 / (width > 0 ? width : high - low)};
}

// The layers the parts of the diagram go to: each part its own, or all the
// diagram's one layer on a map.
struct TStiff_Layers {
  std::int64_t vertical_axis = 0, primary = 0, secondary = 0, header = 0, axis = 0, axis_labels = 0, border = 0;
};

TStiff_Layers stiff_layers(S2D_Object& plot, bool map_mode, const std::string& diagram_name) {
  TStiff_Layers l;
  if (map_mode) {
    l.vertical_axis = l.primary = l.secondary = l.header = l.axis = l.axis_labels = l.border =
        plot.Layer_Number(diagram_name);
  } else {
    l.vertical_axis = plot.Layer_Number("Vertical Axis");
    l.primary = plot.Layer_Number("Primary Title");
    l.secondary = plot.Layer_Number("Secondary Title");
    l.header = plot.Layer_Number("Header Text");
    l.axis = plot.Layer_Number("Horizontal Axis");
    l.axis_labels = plot.Layer_Number("Horizontal Axis Labels");
    l.border = plot.Layer_Number("Border");
  }
  return l;
}

// Draws the parts of one Stiff diagram: titles, the value axis, one
// polygon per sample stacked downwards, and the border.
class TStiff_Drawer {
 public:
  TStiff_Drawer(S2D_Object& plot, const TStiff_Options& o, const TStiff_Scale& scale, const TStiff_Layers& layers)
      : m_plot(plot), m_o(o), m_min(scale.min), m_max(scale.max), m_scale(scale.scale), m_layers(layers) {}

  void titles() {
    const double s = m_o.scaler;
    if (!m_o.primary_title.empty())
      text(m_layers.primary, 0, 0.9 * s, 0.25 * s, 1, m_o.primary_title_color, m_o.primary_title);
    if (!m_o.secondary_title.empty())
      text(m_layers.secondary, 0, 0.7 * s, 0.2 * s, 1, m_o.secondary_title_color, m_o.secondary_title);
    if (m_o.plot_column_titles) {
      text(m_layers.header, m_min / 2 * m_scale, 0.43 * s, 0.15 * s, 1, m_o.column_title_color, m_o.left_title);
      text(m_layers.header, 0, 0.43 * s, 0.15 * s, 1, m_o.column_title_color, m_o.center_title);
      text(m_layers.header, m_max / 2 * m_scale, 0.43 * s, 0.15 * s, 1, m_o.column_title_color, m_o.right_title);
    }
  }

  void horizontal_axis() {
    const double s = m_o.scaler, i = m_o.label_increment, min = m_min, max = m_max, scale = m_scale;
    const std::int64_t axis = m_layers.axis;
    if (!m_o.plot_horizontal_axis) {
      // White marks keep the plot as wide as the axis would be.
      const LType white{psSolid, 1, clWhite};
      m_plot.Save_Line(axis, white, min * scale, 0.2 * s, min * scale, 0.2 * s - 1E-6, true);
      m_plot.Save_Line(axis, white, max * scale, 0.2 * s, max * scale, 0.2 * s - 1E-6, true);
      return;
    }
    const std::int32_t steps = static_cast<std::int32_t>(std::lround((max - min) / i));
    const LType pen{psSolid, 1, m_o.horizontal_axis_color};
    m_plot.Save_Line(axis, pen, min * scale, 0.2 * s, max * scale, 0.2 * s, true);
    for (std::int32_t k = 0; k <= steps; ++k)
      m_plot.Save_Line(axis, pen, (min + k * i) * scale, 0.1 * s, (min + k * i) * scale, 0.2 * s, true);
    // Numbers closer than they are wide would run together: every k-th
    // tick is numbered then, counted from 0 so that both sides match.
    double widest = 0;
    for (std::int32_t k = 0; k <= steps; ++k)
      widest = std::max(widest, text_width(Real_To_Text(0, std::fabs(min + k * i)), 0.1 * s));
    const double spacing = i * scale;
    const auto every = static_cast<std::int64_t>(spacing > 0 ? std::ceil(1.25 * widest / spacing) : 1);
    for (std::int32_t k = 0; k <= steps; ++k) {
      const double v = min + k * i;
      if (std::llabs(std::llround(v / i)) % std::max<std::int64_t>(every, 1) != 0) continue;
      // Both sides read as positive numbers, and 0 is not written.
      const std::string label = Real_To_Text(0, std::fabs(v));
      if (label != "0") text(m_layers.axis_labels, v * scale, 0.25 * s, 0.1 * s, 1, clBlack, label);
    }
  }

  // A sample's polygon with its top at `base`, ring ordered anion side
  // first; returns the base of the next one.
  double sample(const ion_type& ion, std::int64_t layer, const std::vector<TStiff_Vertex>& vertices,
                std::size_t anion_count, double base) {
    const double s = m_o.scaler, vps = m_o.point_spacing, scale = m_scale;
    double lowest = base, highest = base;
    // Where the anion side's names end: the sample's name stands beyond.
    double right_edge = m_max * scale;
    m_plot.XyList.Clear();
    for (const TStiff_Vertex& v : vertices) m_plot.XyList.Add(xy_type{v.value * scale, base - vps * v.row});
    m_plot.save_polyfill(layer, m_o.fill_polygons, m_o.monochrome_polygons ? m_o.polygon_color : ion.color, true,
                         LType{}, false, 1, LType{}, 3.0, 100, true);
    for (std::size_t n = 0; n < vertices.size(); ++n) {
      const TStiff_Vertex& v = vertices[n];
      const double x = v.value * scale, y = base - vps * v.row;
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
      if (m_o.plot_points)
        m_plot.Save_Symbol(layer, LType{psSolid, 1, m_o.point_color}, x, y, 5, 0.05 * s, 0.05 * s, 0, true);
      if (m_o.plot_labels) {
        // The ring runs down the anion side first.
        const bool anion_side = n < anion_count;
        const double side = anion_side ? 1 : -1;
        const double dy = v.row == 0 ? 0 : v.row == 1 ? -0.05 * s : -0.1 * s;
        text(layer, x + side * 0.5 * 0.05 * s, y + dy, 0.1 * s, anion_side ? 0 : 2, m_o.label_color, v.name);
        if (anion_side) right_edge = std::max(right_edge, x + 0.5 * 0.05 * s + text_width(v.name, 0.1 * s));
      }
    }
    // At the right end, the name starts beyond the axis and the anions'
    // names, which reach past the axis on the widest polygons.
    if (m_o.plot_ids && m_o.centered_ids)
      text(layer, 0, highest - vps - 0.5 * 0.15 * s, 0.15 * s, 1, m_o.id_color, ion.id);
    else if (m_o.plot_ids)
      text(layer, right_edge + 0.1 * s, highest - vps - 0.5 * 0.15 * s, 0.15 * s, 0, m_o.id_color, ion.id);
    // The zero line joins the polygon above, or the axis over the first one.
    if (m_o.plot_vertical_axis)
      m_plot.Save_Line(m_layers.vertical_axis, LType{psSolid, 1, m_o.vertical_axis_color}, 0,
                       std::min(highest + vps, 0.2 * s), 0, highest, true);
    return lowest - vps;
  }

  void border() {
    Zardoz_Show_Line("Adding border ...");
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    m_plot.GetExtents(x_min, y_min, x_max, y_max);
    Rectangle_Type box{};
    box.X_Min = x_min - 0.1, box.Y_Min = y_min - 0.1, box.X_Max = x_max + 0.1, box.Y_Max = y_max + 0.1;
    m_plot.save_rectangle(m_layers.border, LType{}, box, false, clWhite, false, 1, LType{}, 3.0, 100, true);
  }

 private:
  void text(std::int64_t layer, double x, double y, double size, std::int32_t alignment, TColor color,
            const std::string& caption) {
    m_plot.save_txt(layer, x, y, 90, size, alignment, 2, color, false, clWhite, caption);
  }
  double text_width(const std::string& caption, double size) {
    double w = 0, h = 0;
    if (m_plot.OVSurface) m_plot.OVSurface->get_text_size(caption, m_plot.Font.name, size, w, h, 1.0);
    return w;
  }

  S2D_Object& m_plot;
  const TStiff_Options& m_o;
  const double m_min, m_max, m_scale;
  const TStiff_Layers m_layers;
};

}  // namespace

bool THydroChem::create_stiff_diagram(const TStiff_Options& o, bool map_mode, const std::string& diagram_name) {
  const THydroChem_Columns& c = m_columns;
  const TStiff_Scale scale = stiff_scale(o, ion_list, ion_min, ion_max);
  S2D = std::make_unique<S2D_Object>(scChart, true, Make_Temp_File_Name("Stiff"));
  S2D_Object& plot = *S2D;
  const TStiff_Layers layers = stiff_layers(plot, map_mode, diagram_name);
  TStiff_Drawer drawer(plot, o, scale, layers);

  Zardoz_Show_Line("Plotting annotation ...");
  drawer.titles();
  drawer.horizontal_axis();

  Zardoz_Show_Line("Plotting data ...");
  std::array<std::string, 4> cation_names, anion_names;
  for (std::size_t n = 0; n < 4; ++n) {
    cation_names[n] = column_title(*DataGrid, c.cation_column[n]);
    anion_names[n] = column_title(*DataGrid, c.anion_column[n]);
  }
  const std::size_t anion_count =
      3 + static_cast<std::size_t>(std::count(c.anion_include.begin(), c.anion_include.end(), true));
  double base = 0;
  for (const ion_type& ion : ion_list) {
    const std::int64_t layer = map_mode ? layers.vertical_axis : plot.Layer_Number(ion.id);
    std::vector<TStiff_Vertex> vertices = {
        {ion.cl_a, 0, "Cl"}, {ion.hco3_a + ion.co3_a, 1, "HCO3+CO3"}, {ion.so4_a, 2, "SO4"}};
    for (std::size_t n = 0; n < 4; ++n)
      if (c.anion_include[n]) vertices.push_back({ion.a_a[n], 3 + static_cast<std::int32_t>(n), anion_names[n]});
    for (std::size_t n = 4; n-- > 0;)
      if (c.cation_include[n]) vertices.push_back({-ion.c_a[n], 3 + static_cast<std::int32_t>(n), cation_names[n]});
    vertices.push_back({-ion.mg_a, 2, "Mg"});
    vertices.push_back({-ion.ca_a, 1, "Ca"});
    vertices.push_back({-(ion.na_a + ion.k_a), 0, "Na+K"});
    base = drawer.sample(ion, layer, vertices, anion_count, base);
  }

  if (o.include_border) drawer.border();
  return true;
}

std::int32_t Count_Stiff_Polygons(TSuperGrid& datasheet, const THydroChem_Columns& columns) {
  THydroChem engine(columns);
  engine.DataGrid = &datasheet;
  engine.create_full_ion_list();
  return static_cast<std::int32_t>(engine.ion_list.size());
}

std::vector<std::unique_ptr<S2D_Object>> Create_Stiff_Diagram_Pages(TSuperGrid& datasheet,
                                                                    const THydroChem_Columns& columns,
                                                                    const TStiff_Options& options,
                                                                    std::int32_t polygons_per_page) {
  // The samples of the whole sheet, polygons_per_page to a page, every page
  // scaled by the range of them all when asked; refused samples take no
  // place on a page.
  THydroChem all(columns);
  all.DataGrid = &datasheet;
  all.compute_ion_ranges();
  std::vector<std::unique_ptr<S2D_Object>> pages;
  const std::size_t per_page = static_cast<std::size_t>(std::max(polygons_per_page, 1));
  for (std::size_t first = 0; first < all.ion_list.size(); first += per_page) {
    Zardoz_Show_Line("Creating page " + std::to_string(pages.size() + 1) + " ...");
    THydroChem engine(columns);
    engine.DataGrid = &datasheet;
    engine.ion_min = all.ion_min;
    engine.ion_max = all.ion_max;
    const auto from = all.ion_list.begin() + static_cast<std::ptrdiff_t>(first);
    engine.ion_list.assign(from, from + static_cast<std::ptrdiff_t>(std::min(per_page, all.ion_list.size() - first)));
    engine.create_stiff_diagram(options, false, "");
    engine.S2D->Update_Header();
    pages.push_back(std::move(engine.S2D));
  }
  all.report_samples("drawn", all.ion_list.size(), {});
  return pages;
}

bool THydroChem::create_stiff_map(const TStiff_Options& options, std::int32_t x_column, std::int32_t y_column,
                                  double half_width, double half_height) {
  Zardoz_Show_Line("Creating map of Stiff diagrams ...");
  S2D_Map = std::make_unique<S2D_Object>(scMap, true, "");
  TStiff_Options o = options;
  o.primary_title.clear();
  o.secondary_title.clear();
  const TSuperGrid& sheet = *DataGrid;
  // The rows a polygon spans: Cl to SO4 and the extra ions of the longer side.
  const auto extra = [](const std::array<bool, 4>& included) {
    return static_cast<double>(std::count(included.begin(), included.end(), true));
  };
  const double rows = 2 + std::max(extra(m_columns.anion_include), extra(m_columns.cation_include));
  // The range over every sample of the sheet, for the diagrams scaled by all.
  compute_ion_ranges();
  m_refused.clear();
  m_empty.clear();
  std::size_t drawn = 0;
  // Why rows placed no diagram, for a map on which none is placed.
  std::size_t rows_seen = 0, without_position = 0, bad_position = 0;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    if (!sheet.RowEnabled(row) || sheet.Row_Is_Blank(row)) continue;
    ++rows_seen;
    const std::string x_text = Trim_Text(sheet.Cell(x_column, row)), y_text = Trim_Text(sheet.Cell(y_column, row));
    if (x_text.empty() || y_text.empty()) {
      ++without_position;
      continue;
    }
    const double x = Text_To_Real_Def_Settings(x_text, sheet.NumericFormat, Failed_Conversion_Value);
    const double y = Text_To_Real_Def_Settings(y_text, sheet.NumericFormat, Failed_Conversion_Value);
    // A position that is not a number would put the diagram at -1.7E308.
    if (x == Failed_Conversion_Value || y == Failed_Conversion_Value) {
      ++bad_position;
      Zardoz_Log_Line("Row " + std::to_string(sheet.Data_Row_Of(row)) + ": the position (" + x_text + ", " + y_text +
                      ") is not a number; no Stiff diagram is placed there.");
      continue;
    }
    create_ion_list(row, 1);
    // A sample refused for a cell that is no concentration has no diagram.
    if (ion_list.empty()) continue;
    const std::string name =
        m_columns.id_column >= 0 && m_columns.id_column < sheet.ColCount() ? std::string(sheet.Cell(m_columns.id_column, row)) : "";
    create_stiff_diagram(o, true, name);
    S2D->Update_Header();
    // The diagram keeps its proportions, fitted into the rectangle round
    // the sample: stretched to fill it, its texts (sized by the height)
    // ran into each other along the squeezed width. Its rows are spaced
    // out instead until it is as tall for its width as the rectangle, so
    // that the polygon still fills the rectangle.
    double width = S2D->Header().x_max - S2D->Header().X_Min, height = S2D->Header().y_max - S2D->Header().y_min;
    const double wanted = width * half_height / half_width;
    if (height > 0 && wanted > height && rows > 0) {
      TStiff_Options spaced = o;
      spaced.point_spacing += (wanted - height) / rows;
      create_stiff_diagram(spaced, true, name);
      S2D->Update_Header();
      width = S2D->Header().x_max - S2D->Header().X_Min;
      height = S2D->Header().y_max - S2D->Header().y_min;
    }
    const double fit = std::min(width > 0 ? 2 * half_width / width : 0, height > 0 ? 2 * half_height / height : 0);
    if (!(fit > 0)) {
      S2D.reset();
      continue;
    }
    Rectangle_Type target{};
    target.X_Min = x - width * fit / 2, target.X_Max = x + width * fit / 2;
    target.Y_Min = y - height * fit / 2, target.Y_Max = y + height * fit / 2;
    S2D->Rescale(target);
    S2D_Map->Append(*S2D);
    S2D.reset();
    ++drawn;
  }
  report_samples("drawn", drawn, {});
  if (drawn > 0) return true;
  // A map without a diagram would pass for the result.
  std::string why;
  if (rows_seen == 0)
    why = "the datasheet has no data rows (every row is blank or switched off)";
  else if (without_position == rows_seen)
    why = "no row has a position in the columns STIFFMAP X_COLUMN and Y_COLUMN name (" + std::to_string(x_column) +
          ", " + std::to_string(y_column) + ")";
  else if (without_position + bad_position == rows_seen)
    why = "no row's position (STIFFMAP X_COLUMN, Y_COLUMN) reads as a number";
  else
    why = "every sample with a position was left out for its concentrations";
  Zardoz_Error("No Stiff diagram was placed on the map: " + why + ".");
  S2D_Map.reset();
  return false;
}
