/*
 * Reads a block model one vertical column at a time. One function turns the highest or lowest
 * block of a given value into a surface grid; the other counts how often each listed value occurs
 * in a column and writes the shares as text. Both work on node values held in memory and write
 * their result only after the last column.
 */
#include "model_building/sections/block_columns.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/format_text.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/grid/grd.h"

namespace {

constexpr double Null_Value = No_Data_Value;

bool Is_Null_block_columns(double value) { return Is_No_Data(value); }

std::string Fixed(double value, std::int32_t decimals) { return Format_Text("%.*f", decimals, value); }

}  // namespace

// Columns without a matching node keep the null value set by Initialize.
bool block_to_surface(const TSolid& model, double g, const std::string& grid_name, bool top) {
  TGrd grid;
  Copy_Solid_Header_To_Grid(model, grid);
  grid.Reset_Range();
  grid.Initialize(Null_Value);
  Zardoz_Show_Line(top ? "Locating highest nodes ..." : "Locating lowest nodes ...");
  for (std::int32_t i = 0; i < model.X_Nodes; ++i) {
    for (std::int32_t j = 0; j < model.Y_Nodes; ++j) {
      for (std::int32_t n = 0; n < model.Z_Nodes; ++n) {
        // The search starts at the wanted end, so the first match is the answer and the loop can
        // stop. With 10 levels and top set, n = 0 looks at level 9.
        const std::int32_t k = top ? model.Z_Nodes - 1 - n : n;
        if (!Node_Holds_Class(model.node(i, j, k), g)) continue;
        const double half = model.z_spacing / 2;
        // Nodes lie at block centres, so half a block is added or taken off: a node at 100 with a
        // spacing of 2 gives a top of 101 or a bottom of 99.
        grid.Save_Node(i, j, model.Z_Global(k) + (top ? half : -half));
        break;
      }
    }
    Zardoz_Progress(i + 1, model.X_Nodes);
    if (Zardoz_Cancelled) return false;
  }
  return grid.Save(grid_name);
}

bool lithology_xy_analysis(const std::string& lith_solid, const std::string& report_name, bool Include_Header,
                           std::int32_t delimiter, std::int32_t gvalue_col, std::int32_t decimals,
                           const TSuperGrid& grid) {
  std::error_code error;
  // The error_code overload reports a path that cannot be examined as false instead of throwing,
  // so it ends in the same message as a missing file.
  if (!std::filesystem::is_regular_file(lith_solid, error)) {
    Zardoz_Error("Unable to find the model [" + lith_solid + "].");
    return false;
  }
  // Each G value once, in the order the rows first give it: a value listed
  // again would get a second column that always reads 0, since a node counts
  // for the first value it matches.
  std::vector<float> g_values;
  for (std::int32_t row = 2; row < grid.RowCount(); ++row) {
    if (!grid.RowEnabled(row)) continue;
    double value = 0;
    if (!Try_Text_To_Real(grid.Cells(gvalue_col, row), value)) continue;
    // The nodes are floats, so the listed value is rounded the same way before comparing. As a
    // double, 10.1 differs from its float by about 4e-7, more than the 1E-7 tolerance, and would
    // never match.
    const float g = static_cast<float>(value);
    const bool listed = std::any_of(g_values.begin(), g_values.end(), [g](float earlier) {
      return std::fabs(static_cast<double>(earlier) - g) <= 1E-7;
    });
    if (!listed) g_values.push_back(g);
  }
  if (g_values.empty()) {
    Zardoz_Error("There are no G Values in the Datasheet.");
    return false;
  }
  TSolid model;
  std::string name = lith_solid;
  if (!model.Load_Model(name, false)) return false;

  const std::string separator(1, static_cast<char>(delimiter));
  std::string text;
  if (Include_Header) {
    text += "X\tY";
    for (const float g : g_values) text += "\t" + Fixed(g, decimals);
    text += "\tMisc.\tTotal\r\n";
  }
  // One counter per G value plus a last one for defined nodes that match none of them; the order
  // is that of the header's columns.
  std::vector<std::int64_t> counts(g_values.size() + 1);
  for (std::int32_t i = 0; i < model.X_Nodes; ++i) {
    for (std::int32_t j = 0; j < model.Y_Nodes; ++j) {
      std::string line = Fixed(model.X_Global(i), decimals) + separator + Fixed(model.Y_Global(j), decimals);
      std::fill(counts.begin(), counts.end(), 0);
      for (std::int32_t k = 0; k < model.Z_Nodes; ++k) {
        const float v = model.node(i, j, k);
        // Null nodes enter neither a counter nor the total, so the shares refer to defined nodes
        // only.
        if (Is_Null_block_columns(v)) continue;
        std::size_t slot = g_values.size();  // "Misc."
        for (std::size_t n = 0; n < g_values.size(); ++n)
          if (std::fabs(static_cast<double>(g_values[n]) - v) <= 1E-7) {
            slot = n;
            break;
          }
        ++counts[slot];
      }
      std::int64_t total = 0;
      for (const std::int64_t c : counts) total += c;
      // The shares are fractions, not percentages: 5 matches among 20 defined nodes give 0.25. A
      // column with no defined node writes NULL for each share, which avoids dividing by zero, and
      // 0 as its total.
      for (const std::int64_t c : counts)
        line += separator + (total == 0 ? std::string("NULL") : Fixed(static_cast<double>(c) / total, decimals));
      line += separator + std::to_string(total);
      text += line + "\r\n";
    }
  }
  Save_File_Safely(report_name, text);
  return true;
}
