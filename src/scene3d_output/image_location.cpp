#include "scene3d_output/image_location.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/outfo.h"
#include "graphics_tables/raster_functions.h"
#include "coords/world_file.h"

namespace {

// The file of this name, or, when there is none, the one in the same folder
// whose name differs only in case; empty when neither exists. World files
// come from many tools: "photo.jgw", "PHOTO.JGW" and "photo.jgW" all belong
// to photo.jpg, and a case-sensitive file system must not hide them.
std::string Existing_File_Ignoring_Case(const std::string& file_name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_regular_file(file_name, ec)) return file_name;
  const fs::path path(file_name);
  const std::string wanted = Upper_Case(path.filename().string());
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::string found;
  for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
    if (Upper_Case(entry->path().filename().string()) != wanted || !entry->is_regular_file(ec)) continue;
    // Of several spellings the first in name order, so that the choice does
    // not depend on the order the folder lists them in.
    const std::string candidate = (path.parent_path() / entry->path().filename()).string();
    if (found.empty() || candidate < found) found = candidate;
  }
  return found;
}

}  // namespace

bool Read_World_File_Corners(const std::string& image_file, const std::string& world_file, xy_type& south_west,
                             xy_type& north_west, xy_type& north_east, xy_type& south_east) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(image_file, ec)) {
    Zardoz_Error("Unable to find " + image_file + " image file.");
    return false;
  }
  if (!std::filesystem::is_regular_file(world_file, ec)) {
    Zardoz_Error("Unable to find " + world_file + " \"World\" file.");
    return false;
  }
  Zardoz_Show_Line("Loading " + image_file + " ...");
  std::int32_t width = 0, height = 0;
  if (!Get_Graphic_File_Size(image_file, width, height) || width <= 0 || height <= 0) {
    Zardoz_Error(std::filesystem::path(image_file).filename().string() + " is not a valid bitmap image.");
    return false;
  }
  std::ifstream in(world_file);
  double terms[6] = {0, 0, 0, 0, 0, 0};
  std::string line;
  for (double& term : terms) {
    // World files are written with a point as the decimal mark, whatever
    // the user's conventions.
    const std::string text = std::getline(in, line) ? Trim_Text(line) : std::string();
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), term);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
      Zardoz_Error(world_file + " is not a valid \"World\" file.");
      return false;
    }
  }
  const double a = terms[0], d = terms[1], b = terms[2], e = std::fabs(terms[3]), c = terms[4], f = terms[5];
  if (std::fabs(b) > 1E-7 || std::fabs(d) > 1E-7)
    Report_Run_Warning("This program does not support rotations within \"World\" files.");
  // C and F place the centre of the upper-left pixel, as the program's own
  // world files and those of other tools write them: the image's corner
  // lies half a pixel further out, or every placed image would sit half a
  // pixel east and south of its place.
  const double left = c - a / 2, top = f + e / 2;
  north_west = {left, top};
  north_east = {left + width * a, top};
  south_east = {left + width * a, top - height * e};
  south_west = {left, top - height * e};
  return true;
}

bool Scene_Image_Location(const TImage_Location_Options& options, const std::string& image_file, double& x_min,
                          double& y_min, double& x_max, double& y_max) {
  const std::int32_t method = options.method;
  if (method == 1) {
    if (!Outfo) return false;
    x_min = Outfo->X_Min;
    x_max = Outfo->X_Max;
    y_min = Outfo->Y_Min;
    y_max = Outfo->Y_Max;
    return true;
  }
  if (method == 2) {
    std::string world;
    if (options.automatic) {
      // The long name first, then the short one, then the ".wld" that
      // other tools write.
      const std::string long_name = World_File_Name(image_file, true);
      const std::string short_name = World_File_Name(image_file, false);
      const std::string generic_name = Generic_World_File_Name(image_file);
      for (const std::string& name : {long_name, short_name, generic_name}) {
        world = Existing_File_Ignoring_Case(name);
        if (!world.empty()) break;
      }
      if (world.empty()) {
        Zardoz_Error("Unable to locate a \"World\" file that corresponds with the following raster image:\r   " +
                     image_file + "\r\rNeither World file naming conventions (see below) were found.\r   " +
                     long_name + "\r   " + short_name + "\r   " + generic_name);
        return false;
      }
    } else {
      world = options.world_file;
    }
    xy_type sw{}, nw{}, ne{}, se{};
    if (!Read_World_File_Corners(image_file, world, sw, nw, ne, se)) return false;
    x_min = sw.x;
    y_min = sw.y;
    x_max = ne.x;
    y_max = ne.y;
    return true;
  }
  if (method == 3) {
    x_min = options.x_min;
    x_max = options.x_max;
    y_min = options.y_min;
    y_max = options.y_max;
    return true;
  }
  // Any other method names no place for the image.
  Zardoz_Error("The image location method " + std::to_string(method) + " is not one of 1, 2 or 3.");
  return false;
}
