/*
 * Writes the value of each grid node as text centred on a lattice of cells, with optional frames.
 * A first pass over the nodes finds the value range, which settles the decimals, a common starting
 * text size and the colour scale. The second pass draws column by column, shrinking single texts
 * where needed, and can be cancelled between columns.
 */
#include "maps/cell_map.h"

#include <algorithm>
#include <cmath>

#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_surface.h"

namespace {

bool is_null(double v) { return v < -Null_Threshold; }

// Measures a text at a trial size against the largest box allowed. It holds a reference to the
// plot, so it must not outlive it.
struct text_fit {
  TGPrime& plt;
  std::int32_t angle;
  double box_width, box_height;  // the largest allowed text box
  xy_type origin;                // where the text is measured

  bool fits(const std::string& text, double size) const {
    const Rectangle_Type r =
        plt.OVSurface->get_ov_text_metrics(size, plt.Font.name, angle, 1, 1, text, origin, 1);
    return std::fabs(r.X_Max - r.X_Min) <= box_width && std::fabs(r.Y_Max - r.Y_Min) <= box_height;
  }
  // Shrinks the size by tenths until the text fits; a size that has
  // vanished ends the search (a lattice without extent).
  double shrink(const std::string& text, double size) const {
    while (size > 1E-300 && !fits(text, size)) size *= 0.9;
    // With a zero spacing no text of any extent fits, and the lower bound is what makes the loop
    // end.
    return size;
  }
};

}  // namespace

bool cellmap_object::process(TGPrime& plt, const std::string& layer_name, const TCell_Map_Options& o) {
  const std::int32_t font_angle = o.font_angle;
  Zardoz_Show_Line("Generating cell map ...");
  const std::int64_t labels = plt.Layer_Number(layer_name + ".CellMap.Labels");
  const std::int64_t borders = plt.Layer_Number(layer_name + ".CellMap.Borders");
  double v_min = 1E300, v_max = -1E300;
  for (std::int32_t i = 0; i < X_Nodes; ++i)
    for (std::int32_t j = 0; j < Y_Nodes; ++j) {
      const double v = Node(i, j);
      if (is_null(v)) continue;
      v_min = std::min(v_min, v);
      v_max = std::max(v_max, v);
    }
  // The start values cross over only if every node was null; the range then collapses to 0 so that
  // the decimals and sizing work on ordinary numbers.
  if (v_min > v_max) v_min = v_max = 0;  // no value at all
  const std::int32_t decimals = o.automatic_decimals ? Decimals_For_Range(v_min, v_max) : o.decimals;
  // A text may fill 80 percent of a cell: spacings of 100 and 50 give a box of 80 by 40 and a
  // first trial size of 40.
  const text_fit fit{plt, font_angle, 0.8 * x_spacing, 0.8 * y_spacing, {x_spacing / 2, y_spacing / 2}};
  // The text size is fitted once to the longer of the two range ends; a
  // node's own text may only shrink from there.
  const std::string low = Real_To_Text(decimals, v_min), high = Real_To_Text(decimals, v_max);
  // For a range of -5 to 120 without decimals, "120" is measured, being longer than "-5".
  const double fitted = fit.shrink(low.size() > high.size() ? low : high, 0.8 * y_spacing);
  const double range = v_max - v_min;
  for (std::int32_t i = 0; i < X_Nodes; ++i) {
    for (std::int32_t j = 0; j < Y_Nodes; ++j) {
      const double v = Node(i, j);
      // Skipping comes before any drawing, so a node left out here or by the null test below gets
      // no frame either.
      if (o.no_zeroes && std::fabs(v) < 1E-9) continue;
      if (o.no_nulls && is_null(v)) continue;
      const std::string text = is_null(v) ? std::string("NULL") : Real_To_Text(decimals, v);
      // Needed because "NULL", or a value inside the range, can be wider than both range ends.
      const double size = fit.shrink(text, fitted);
      const TColor spectrum = Spectrum_Color(v, v_min, range);
      const double x = X_Global(i), y = Y_Global(j);
      Rectangle_Type box{};
      plt.save_text(labels, x, y, font_angle, size, 1, 1, o.monochrome_font ? o.font_color : spectrum, o.opaque,
                    o.opaque_color, text, box, true);
      if (o.plot_borders) {
        Rectangle_Type cell{};
        // The frame is centred on the node, so cells of the outermost nodes reach half a spacing
        // beyond the lattice.
        cell.X_Min = x - x_spacing / 2;
        cell.X_Max = x + x_spacing / 2;
        cell.Y_Min = y - y_spacing / 2;
        cell.Y_Max = y + y_spacing / 2;
        const LType pen{psSolid, 1, o.monochrome_borders ? o.border_color : spectrum};
        plt.save_rectangle(borders, pen, cell, false, clWhite, false, 0, pen, 0, 100, true);
      }
    }
    Zardoz_Progress(i + 1, X_Nodes);
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

bool Cell_Map_Grid_File_Into_Diagram(const std::string& layer_name, const std::string& grid_file,
                                     const TCell_Map_Options& options, TGPrime& plt) {
  cellmap_object grid;
  std::string name = grid_file;
  if (!grid.Load(name, "")) return false;
  return grid.process(plt, layer_name, options);
}
