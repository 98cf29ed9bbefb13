/*
 * Maps a requested font face to a substitute family through a fixed table; a name without a row
 * passes through unchanged.
 */
#include "plot2d/text_measurer.h"

#include <array>
#include <utility>

#include "core/text_utilities.h"

std::string Plot_Font_Family(const std::string& FontName) {
  // The array size must match the rows: with fewer rows the rest would be null pointers, which the
  // loop would compare.
  static const std::array<std::pair<const char*, const char*>, 16> Families = {{
      {"Arial", "Liberation Sans"},
      {"Helvetica", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Microsoft Sans Serif", "Liberation Sans"},
      {"Arial Narrow", "Liberation Sans Narrow"},
      {"Times New Roman", "Liberation Serif"},
      {"Times", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},
      {"Lucida Sans Typewriter", "DejaVu Sans Mono"},
      {"Lucida Console", "DejaVu Sans Mono"},
      {"Consolas", "DejaVu Sans Mono"},
      {"Segoe UI", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"},
      {"Georgia", "DejaVu Serif"},
  }};
  for (const auto& [face, family] : Families)
    if (Texts_Equal(FontName, face, false)) return family;
  // An empty name gets the sans family.
  return FontName.empty() ? std::string("Liberation Sans") : FontName;
}
