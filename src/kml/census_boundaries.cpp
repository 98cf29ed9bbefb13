#include "kml/census_boundaries.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

// A number as the boundary files write it; a field that does not read is
// the failed-conversion value, written on unchanged.
double field_value(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end ? value : Failed_Conversion_Value;
}

std::string value_text(double value) {
  const std::string text = Real_To_Str_Text(value);
  return value >= 0 ? " " + text : text;
}

}  // namespace

std::vector<std::string> Census_State_Names() {
  return {"Alabama",        "Alaska",        "Arizona",       "Arkansas",       "California",     "Colorado",
          "Connecticut",    "Delaware",      "DC",            "Florida",        "Georgia",        "Hawaii",
          "Idaho",          "Illinois",      "Indiana",       "Iowa",           "Kansas",         "Kentucky",
          "Louisiana",      "Maine",         "Maryland",      "Massachusetts",  "Michigan",       "Minnesota",
          "Mississippi",    "Missouri",      "Montana",       "Nebraska",       "Nevada",         "New_Hampshire",
          "New_Jersey",     "New_Mexico",    "New_York",      "North_Carolina", "North_Dakota",   "Ohio",
          "Oklahoma",       "Oregon",        "Pennsylvania",  "Rhode_Island",   "South_Carolina", "South_Dakota",
          "Tennessee",      "Texas",         "Utah",          "Vermont",        "Virginia",       "Washington",
          "West_Virginia",  "Wisconsin",     "Wyoming",       "Puerto_Rico",    "USA"};
}

std::string Census_Boundary_To_XY(const std::string& boundary_text) {
  std::string out;
  std::istringstream lines(boundary_text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Tabs count as blanks: the files are padded either way.
    for (char& c : line)
      if (c == '\t') c = ' ';
    if (line == "END") {
      out += "-999\t-999\r\n";
      continue;
    }
    const std::size_t first = line.find_first_not_of(' ');
    line = first == std::string::npos ? std::string() : line.substr(first);
    for (std::size_t twice; (twice = line.find("  ")) != std::string::npos;) line.erase(twice, 1);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (std::count(line.begin(), line.end(), ' ') == 2) continue;
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    out += value_text(field_value(line.substr(0, blank))) + "\t" + value_text(field_value(line.substr(blank + 1))) +
           "\r\n";
  }
  return out;
}

bool Convert_Census_Files_All_States(const std::string& raw_folder, const std::string& output_folder) {
  const std::vector<std::string> names = Census_State_Names();
  std::error_code error;
  std::filesystem::create_directories(output_folder, error);
  if (error) {
    Zardoz_Error("The folder \"" + output_folder + "\" for the converted census files cannot be made: " +
                 error.message());
    return false;
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (Zardoz_Cancelled) return false;
    Zardoz_Show_Line(names[k]);
    const std::filesystem::path input = std::filesystem::path(raw_folder) / (names[k] + ".dat");
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      Zardoz_Error("The census boundary file \"" + input.string() + "\" cannot be opened.");
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Save_File_Safely((std::filesystem::path(output_folder) / (names[k] + ".xy")).string(),
                     Census_Boundary_To_XY(text.str()));
    Zardoz_Progress(static_cast<int>(k + 1), static_cast<int>(names.size()));
  }
  Zardoz_Close();
  return true;
}
