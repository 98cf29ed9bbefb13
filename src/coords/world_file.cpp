/*
 * Names the small text file that places a raster image on the map and writes it, with the pixel
 * sizes worked out from the image's extent.
 */
#include "coords/world_file.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/errors/ov_error.h"
#include "core/safe_save.h"

std::string World_File_Name(const std::string& image_file_name, bool long_naming) {
  if (long_naming) return image_file_name + "w";
  const std::filesystem::path image(image_file_name);
  const std::string extension = image.extension().string();  // with its "."
  std::string short_extension = ".";
  // For ".jpg" this picks "j" and "g", giving ".jgw". A one-letter extension is used twice, and a
  // name without one ends in ".w".
  if (extension.size() > 1) {
    short_extension += extension[1];
    short_extension += extension.back();
  }
  short_extension += "w";
  std::filesystem::path world = image;
  world.replace_extension(short_extension);
  return world.string();
}

std::string Generic_World_File_Name(const std::string& image_file_name) {
  std::filesystem::path world(image_file_name);
  world.replace_extension(".wld");
  return world.string();
}

namespace {

std::string Fixed_10(double value) {
  // to_chars ignores the locale, so the decimal separator is a point everywhere. A value too long
  // for the buffer raises the error instead of being cut.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
  if (result.ec != std::errc()) throw EOvError("A world-file value is out of range.");
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string Write_World_File(const std::string& image_file_name, bool long_naming, std::int32_t width,
                             std::int32_t height, double x_min, double x_max, double y_min, double y_max) {
  if (width <= 0 || height <= 0) throw EOvError("A world file needs an image of at least one pixel.");
  const double a = (x_max - x_min) / width;
  const double e = (y_max - y_min) / height;
  // Rows run downwards, hence the negated y size, and half a pixel leads from the corner to the
  // pixel's centre: 200 pixels over x 0 to 100 give size 0.5 and a first centre at 0.25.
  const std::string text = Fixed_10(a) + "\n0.0\n0.0\n" + Fixed_10(-e) + "\n" + Fixed_10(x_min + a / 2) + "\n" +
                           Fixed_10(y_max - e / 2) + "\n";
  const std::string name = World_File_Name(image_file_name, long_naming);
  Save_File_Safely(name, text);
  return name;
}
