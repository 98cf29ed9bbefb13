/*
 * Turns the text lines of the data window into plot items, clipboard text or file text. Plot
 * building and copying first split a line into words, while the file text is made character by
 * character. The plot builder walks the lines with one index, and a polyline or polygon block
 * moves that index to its own end so that its vertex lines are not taken for entries. Vertices
 * reach the plot through its XyList, which is filled just before the save call and cleared after
 * it.
 */
#include "plot2d_exchange/data_window.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <sstream>

#include "core/composite_options.h"
#include "plot2d/gprime.h"

namespace {

// Tabs and runs of blanks count as one separator, and a blank line gives an empty list, so callers
// test for that before they look at words[0].
std::vector<std::string> data_window_words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The whole word has to be used up: "12.5" is read, "12.5m" and "1,234" are not. The decimal sign
// is a point whatever the locale.
std::optional<double> data_window_number(const std::string& word) {
  double value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// An empty text passes, which lets "1,234" through below with its empty fraction.
bool all_digits(const std::string& text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "1,234,567.5" -> "1234567.5": only a word that is a number with its
// thousands grouped by commas loses them.
std::string without_thousands(const std::string& word) {
  const std::size_t sign = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
  const std::size_t point = std::min(word.find('.'), word.size());
  const std::string whole = word.substr(sign, point - sign);
  const std::string fraction = point < word.size() ? word.substr(point + 1) : std::string();
  const std::size_t first = whole.find(',');
  // The first group holds one to three digits, so "1234,567" stays as it is.
  if (first == std::string::npos || first == 0 || first > 3 || !all_digits(whole.substr(0, first)) ||
      !all_digits(fraction))
    return word;
  // After the first group: ",ddd" repeated to the end of the whole part.
  if ((whole.size() - first) % 4 != 0) return word;
  // In "1,234,567" k stops at the commas 1 and 5; the length test before makes sure that three
  // characters follow each.
  for (std::size_t k = first; k < whole.size(); k += 4)
    if (whole[k] != ',' || !all_digits(whole.substr(k + 1, 3))) return word;
  std::string plain;
  for (char c : word)
    if (c != ',') plain += c;
  return plain;
}

std::string copied_text(const std::vector<std::string>& lines, bool numeric) {
  std::string text;
  for (const std::string& line : lines) {
    std::string joined;
    for (const std::string& word : data_window_words(line)) {
      if (numeric && word.find(':') != std::string::npos) continue;
      if (!joined.empty()) joined += numeric ? '\t' : ' ';
      joined += without_thousands(word);
    }
    // A line that is blank, or loses all its words to the numeric filter, leaves no empty line
    // behind.
    if (!joined.empty()) text += joined + "\r\n";
  }
  return text;
}

bool block_ends(const std::vector<std::string>& words, const char* end_word) {
  return words.empty() || words[0] == end_word;
}

}  // namespace

int Data_Window_To_Plot(const std::vector<std::string>& lines, TGPrime& plot, const TDataWindowStyles& styles) {
  const std::int64_t layer = plot.Layer_Number("Default");
  const int before = plot.Count();
  // On failure out may hold some of the values, so v is used only after a true result; surplus
  // words are ignored.
  auto numbers = [](const std::vector<std::string>& words, std::size_t from, std::size_t count,
                    std::vector<double>& out) {
    out.clear();
    if (words.size() < from + count) return false;
    for (std::size_t k = from; k < from + count; ++k) {
      const std::optional<double> value = data_window_number(words[k]);
      if (!value) return false;
      out.push_back(*value);
    }
    return true;
  };
  std::vector<double> v;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = data_window_words(lines[i]);
    if (words.empty()) continue;
    if (words[0] == "Point:") {
      if (!numbers(words, 1, 2, v)) continue;
      const double s = styles.point_size;
      const LType cross{psSolid, 1, styles.point_color};
      // Two diagonals make the cross: size 2 at (10, 20) draws (8, 18)-(12, 22) and (8, 22)-(12,
      // 18).
      plot.Save_Line(layer, cross, v[0] - s, v[1] - s, v[0] + s, v[1] + s, true);
      plot.Save_Line(layer, cross, v[0] - s, v[1] + s, v[0] + s, v[1] - s, true);
    } else if (words[0] == "Line:") {
      if (numbers(words, 1, 4, v)) plot.Save_Line(layer, styles.endpoint_ltype, v[0], v[1], v[2], v[3], true);
    } else if (words[0] == "Polyline:" || words[0] == "Polygon:") {
      const bool polygon = words[0] == "Polygon:";
      const char* end_word = polygon ? "End-Polygon:" : "End-Polyline:";
      std::vector<xy_type> points;
      // A bad vertex does not end the scan, since the remaining vertex lines still have to be
      // consumed.
      bool readable = true;
      std::size_t j = i + 1;
      for (; j < lines.size(); ++j) {
        const std::vector<std::string> vertex = data_window_words(lines[j]);
        if (block_ends(vertex, end_word)) break;
        if (numbers(vertex, 0, 2, v))
          points.push_back({v[0], v[1]});
        else
          readable = false;
      }
      // i rests on the line that ended the block, and the loop's ++i then steps past it.
      i = j;
      if (!readable || points.empty()) continue;
      // A polygon already closed in the text does not get its first vertex twice.
      if (polygon && !(points.front().x == points.back().x && points.front().y == points.back().y))
        points.push_back(points.front());
      plot.XyList.Clear();
      for (const xy_type& p : points) plot.XyList.Add(p);
      if (!polygon) {
        plot.save_polyline(layer, styles.polyline_ltype, "", 0, 0, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
      } else {
        const bool white = styles.polygon_fill_color == clWhite;
        plot.save_polyfill(layer, !white, styles.polygon_fill_color, white, styles.polygon_ltype, false, 0, LType{}, 0,
                           100, true);
      }
      plot.XyList.Clear();
    }
  }
  return plot.Count() - before;
}

std::string Data_Window_Copy_All(const std::vector<std::string>& lines) { return copied_text(lines, false); }

std::string Data_Window_Copy_Numeric(const std::vector<std::string>& lines) { return copied_text(lines, true); }

std::string Data_Window_File_Text(const std::vector<std::string>& lines) {
  std::string text;
  // The line is a copy, so the caller's text keeps its blanks.
  for (std::string line : lines) {
    for (char& c : line)
      if (c == ' ') c = '\t';
    text += line + "\n";
  }
  return text;
}
