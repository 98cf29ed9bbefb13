#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"

// A colour fill table: value intervals in increasing order, each with a
// colour, built from a colour scheme for a value range and contour interval.
//
// Schemes: 0 a two-colour ramp (min_color to max_color), 1 a three-colour
// ramp (mmm_min_color to mmm_mid_color to mmm_max_color), 2 true/false
// (false_color on [-1.5, 0.5], true_color on [0.5, 1.5]), 3 a named
// colour-range table of the project database; any other scheme gives an
// empty table. Ramps run in hue, saturation and value, the hue as a plain
// number from one end's hue to the other's.
class TColorFill {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(colorfill_array.size()); }
  TColorfill_Array colorfill_array;

  // Rebuilds the table. The cut-off arguments are accepted and do not change
  // the table. For scheme 3 a non-empty `colors` is copied; otherwise the
  // named table is read and a copy handed back in `colors`.
  void Create_Color_Table(std::int32_t color_scheme, double z_min, double z_max, double contour_interval,
                          bool skip_low_values, double low_cutoff, bool skip_high_values, double high_cutoff,
                          TColor false_color, TColor true_color, TColor min_color, TColor max_color,
                          TColor mmm_min_color, TColor mmm_mid_color, TColor mmm_max_color, std::int32_t cycles,
                          const std::string& color_table_name, TColorfill_Array& colors);

  // The colour of the first interval with min <= z <= max, else of the last
  // interval. An empty table shows "Color scheme has not been initialized."
  // and answers black.
  TColor color(double z) const;
  // White for scheme 2 or an empty table; otherwise the first colour counting
  // down from white that no interval uses; -1 when every colour is used.
  TColor GetTransparentColor(std::int32_t color_scheme) const;
  // Appends every interval of colors.
  void CopyColorTable(const TColorfill_Array& colors);

 private:
  void Ramp(TColor from, TColor to, double& z, double end, double width);
};

// The project database's colour-range table of that name (one of the data
// dictionary services): one interval per row; an empty array when there is no
// such table. Installed by the database side; until then a call raises
// EOvError saying that colour-range tables are not available yet.
using TLoadMinMaxColorArray = void (*)(const std::string& table_name, bool sorted, TColorfill_Array& colors);
void Set_Load_MinMaxColor_Array(TLoadMinMaxColorArray loader);
void Load_MinMaxColor_Array(const std::string& table_name, bool sorted, TColorfill_Array& colors);
