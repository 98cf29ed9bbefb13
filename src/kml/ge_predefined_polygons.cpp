/*
 * Draws named shapes, one per datasheet row, from vertex files kept in a folder. Before the rows
 * are read, the chosen colour and elevation schemes are bound to a column or a constant, and the
 * column ranges they scale over are measured. Each row then finds its file, reads it line by line
 * and writes the parts, plus an optional label, into a KML folder of its own. A row whose file
 * cannot be opened is added to the error list and the run goes on.
 */
#include "kml/ge_predefined_polygons.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"

namespace fs = std::filesystem;

namespace {

// The first tab- (or blank-) separated field of a line and the rest.
void split_vertex_line(const std::string& line, std::string& first, std::string& second) {
  // A line without a tab goes whole into the first field and leaves the second empty, as a lone
  // -999 separator does. Anything after a second tab is dropped.
  const std::size_t cut = line.find('\t');
  if (cut == std::string::npos) {
    first = Trim_Text(line);
    second.clear();
    return;
  }
  first = Trim_Text(line.substr(0, cut));
  second = Trim_Text(line.substr(cut + 1));
  const std::size_t more = second.find('\t');
  if (more != std::string::npos) second = Trim_Text(second.substr(0, more));
}

}  // namespace

// Returns an empty string for a refused name as well as for a file that is not there; the caller
// treats both as not found.
std::string Predefined_Polygon_File(const std::string& folder, const std::string& prefix, const std::string& name) {
  const std::string file = prefix + Trim_Text(name) + ".xy";
  // A name from the datasheet names a file of the folder, never one beside
  // or above it.
  if (Trim_Text(name).empty() || file.find_first_of("/\\") != std::string::npos || file.find("..") != std::string::npos)
    return {};
  // The error code overloads keep an unreadable or absent folder from throwing; it simply yields
  // no match.
  std::error_code ec;
  const fs::path exact = fs::path(folder) / file;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  // Needed where the file system tells upper from lower case. If several files differ only in
  // case, the first one the directory listing yields is taken.
  const std::string wanted = Lower_Case(file);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (Lower_Case(it->path().filename().string()) == wanted && it->is_regular_file(ec)) return it->path().string();
  return {};
}

TGE_PreDefPoly::TGE_PreDefPoly(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                               const TGePredefPolyOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_PreDefPoly::Process() {
  const TGePredefPolyOptions& o = m_options;
  DefCol(Name, o.Name_Column, true);
  switch (o.Color_Scheme) {
    case 2: DefCol(Color, o.Color_Column, true); break;
    case 3: {
      DefCol(Color_Z, o.Color_Z_Column, Units_Undefined, false, true);
      // The range covers the whole column and must be known before the first row, because each
      // row's colour depends on its place between the lowest and highest value. A column without
      // values gives a range of 0.
      const TUniStats& stats = Compute_Column_Stats(o.Color_Z_Column, false, 0, false, 0);
      Color_Z_Min = stats.Population > 0 ? stats.Min : 0;
      Color_Z_Range = stats.Population > 0 ? stats.Max - stats.Min : 0;
      break;
    }
    default: DefConst(Color, static_cast<std::int32_t>(o.Fixed_Color)); break;
  }
  switch (o.Elevation_Scheme) {
    case 2: DefConst(Elevation_Z, o.Elevation); break;
    case 3: DefCol(Elevation_Z, o.Elevation_Column, Linear_Meters, true, true); break;
    case 4: {
      DefCol(Elevation_Z, o.Z_Column, Units_Undefined, false, true);
      const TUniStats& stats = Compute_Column_Stats(o.Z_Column, false, 0, false, 0);
      Elevation_Z_Min = stats.Population > 0 ? stats.Min : 0;
      Elevation_Z_Range = stats.Population > 0 ? stats.Max - stats.Min : 0;
      break;
    }
    default: DefConst(Elevation_Z, 0.0); break;
  }
  if (o.Label_Include) DefCol(label_data, o.Label_Column, false);
  if (Aborting) return false;
  // The document is finalized only after a complete row pass.
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_PreDefPoly::Process_Row() {
  const TGePredefPolyOptions& o = m_options;
  const std::string name = Trim_Text(Name.Value);
  Zardoz_Show_Line(name);
  TColor fill = static_cast<TColor>(Color.Value);
  // Under scheme 3 the Color field is not bound, so the value taken from it above is replaced
  // here.
  if (o.Color_Scheme == 3) fill = Spectrum_Color(Color_Z.Value, Color_Z_Min, Color_Z_Range);
  const TColor outline = o.Auto_Perimeter ? fill : o.Perimeter_Color;
  double elevation = Elevation_Z.Value;
  if (o.Elevation_Scheme == 4) {
    // Every value alike leaves no range to scale over: the lowest altitude.
    const double share = Elevation_Z_Range > 0 ? (Elevation_Z.Value - Elevation_Z_Min) / Elevation_Z_Range : 0;
    // With column values from 10 to 50 and altitudes from 100 to 500, a value of 20 has a share of
    // 0.25 and is drawn at 100 + 400 * 0.25 = 200.
    elevation = o.Min_Altitude + std::fabs(o.Max_Altitude - o.Min_Altitude) * share;
  }
  const std::string file = Predefined_Polygon_File(o.Tables_Folder, o.File_Prefix, name);
  std::ifstream in;
  if (!file.empty()) in.open(file, std::ios::binary);
  if (file.empty() || !in) {
    Error_List.push_back("Unable to find " + (fs::path(o.Tables_Folder) / (o.File_Prefix + name + ".xy")).string() +
                         " file.  Row#" + std::to_string(Data_Row() - 1));
    // Leaves before the folder is started, so a missing file adds no empty folder to the document.
    return;
  }
  // Only scheme 1 lies on the terrain; the other schemes draw at the elevation worked out above.
  const std::int32_t altitude_mode = o.Elevation_Scheme == 1 ? Kml_Clamp_To_Ground : Kml_Absolute;
  start_folder(name);
  TKmlPoints part;
  // The label's longitude is also summed east of Greenwich, for a place
  // astride the 180th meridian (Fiji), whose plain mean lies half a world
  // away from it.
  double sum_x = 0, sum_y = 0, sum_x_east = 0, x_min = 1E300, x_max = -1E300;
  // Counts the vertices of all parts together, so the label sits at their common mean and a part
  // with more vertices pulls it harder.
  std::size_t count = 0;
  const auto close_part = [&] {
    // A part of fewer than three vertices has no area to fill.
    if (part.size() >= 3)
      polygon(name, part, true, outline, o.Opacity, o.Perimeter_Width, true, fill, o.Opacity, altitude_mode, true,
              true, "", 2);
    // Cleared even when the part was too small to draw, or its points would run into the next
    // part.
    part.clear();
  };
  std::string line, first, second;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so a Windows line end leaves its carriage return in the
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    split_vertex_line(line, first, second);
    if (first.empty() && second.empty()) continue;
    if (first == "-999") {
      close_part();
      continue;
    }
    const double x = Text_To_Real_Def(first, Failed_Conversion_Value);
    const double y = Text_To_Real_Def(second, Failed_Conversion_Value);
    part.push_back({x, y, elevation});
    sum_x += x;
    sum_x_east += x < 0 ? x + 360 : x;
    x_min = std::min(x_min, x);
    x_max = std::max(x_max, x);
    sum_y += y;
    ++count;
  }
  // The last part needs no separator after it. If the file does end with one, the list is empty
  // here and nothing is drawn twice.
  close_part();
  // A file without a vertex has no place for a label.
  if (o.Label_Include && count > 0) {
    const std::string text = o.Polyname_Prefix ? name + "(" + label_data.Value + ")" : label_data.Value;
    say("<Placemark>");
    set_name(text);
    say("<Style>");
    set_label_style(o.Label_Color, 100, o.Label_Size);
    set_icon_style(true, 0xFFFFFF, 100, 0, 0, 0);
    say("</Style>");
    double label_x = sum_x / static_cast<double>(count);
    // A span over 180 degrees is taken as crossing the 180th meridian. Vertices at 179 and -177
    // have a plain mean of 1, but summed eastward they give (179 + 183) / 2 = 181, which is
    // brought back to -179.
    if (x_max - x_min > 180) {
      label_x = sum_x_east / static_cast<double>(count);
      if (label_x > 180) label_x -= 360;
    }
    // Uses the polygon's altitude mode and elevation, so the label stays level with the shape.
    set_point(false, altitude_mode, label_x, sum_y / static_cast<double>(count),
              o.Elevation_Scheme == 1 ? 0 : elevation);
    say("</Placemark>");
  }
  close_folder();
}
