/*
 * Matches a column title to an axis by its first run of letters, lower-cased and compared whole
 * with that axis's word list.
 */
#include "core/axis_titles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

bool Title_Names_Axis(const std::string& title, char axis) {
  std::string word;
  for (const char c : title) {
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      // Leading digits, blanks and signs are skipped; later ones end the word, so "2 Northing (m)"
      // gives "northing" and "X1" gives "x".
      if (word.empty()) continue;
      break;
    }
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static constexpr std::array<std::string_view, 7> x_words = {"x",         "easting", "eastings", "east",
                                                              "longitude", "lon",     "long"};
  static constexpr std::array<std::string_view, 6> y_words = {"y", "northing", "northings", "north", "latitude", "lat"};
  static constexpr std::array<std::string_view, 5> z_words = {"z", "elevation", "elevations", "elev", "altitude"};
  auto listed = [&word](const auto& words) { return std::find(words.begin(), words.end(), word) != words.end(); };
  switch (axis) {
    case 'X':
      return listed(x_words);
    case 'Y':
      return listed(y_words);
    case 'Z':
      return listed(z_words);
    // The axis must be a capital: 'x' matches nothing.
    default:
      return false;
  }
}
