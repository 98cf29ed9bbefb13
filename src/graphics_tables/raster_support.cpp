#include <tiffio.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "core/errors/ov_error.h"
#include "graphics_tables/raster_internal.h"

namespace raster_internal {

namespace {

std::mutex error_mutex;
std::string last_error;

void Record(const std::string& text) {
  std::lock_guard<std::mutex> lock(error_mutex);
  last_error = text;
}

void Image_Message(FREE_IMAGE_FORMAT, const char* message) { Record(message ? message : ""); }

void Tiff_Error(const char* module, const char* format, va_list arguments) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, arguments);
  Record(std::string(module ? module : "TIFF") + ": " + text);
}

void Tiff_Warning(const char*, const char*, va_list) {}

// The names of TOvGraphic::Tags and their TIFF tag numbers.
const std::map<std::string, ttag_t>& Tag_Numbers() {
  static const std::map<std::string, ttag_t> numbers{{"DocumentName", TIFFTAG_DOCUMENTNAME},
                                                     {"ImageDescription", TIFFTAG_IMAGEDESCRIPTION},
                                                     {"Make", TIFFTAG_MAKE},
                                                     {"Model", TIFFTAG_MODEL},
                                                     {"PageName", TIFFTAG_PAGENAME},
                                                     {"Software", TIFFTAG_SOFTWARE},
                                                     {"DateTime", TIFFTAG_DATETIME},
                                                     {"Artist", TIFFTAG_ARTIST},
                                                     {"HostComputer", TIFFTAG_HOSTCOMPUTER},
                                                     {"Copyright", TIFFTAG_COPYRIGHT}};
  return numbers;
}

}  // namespace

std::string Last_Error() {
  std::lock_guard<std::mutex> lock(error_mutex);
  return last_error;
}

void Clear_Last_Error() { Record(""); }

void Install_Message_Handlers() {
  FreeImage_SetOutputMessage(&Image_Message);
  TIFFSetErrorHandler(&Tiff_Error);
  TIFFSetWarningHandler(&Tiff_Warning);
}

FIBITMAP* Bitmap_Of(const TOvGraphic& graphic) { return static_cast<FIBITMAP*>(graphic.Handle()); }

TOvGraphic Graphic_Of(FIBITMAP* bitmap, TRasterStyle kind) {
  TOvGraphic graphic;
  graphic.Attach(bitmap);
  graphic.Kind = kind;
  return graphic;
}

bool Write_Safely(const std::string& file_name, const std::function<bool(const std::string& temporary)>& write) {
  static std::atomic<int> counter{0};
  const std::filesystem::path target(file_name);
  const std::filesystem::path temporary =
      target.parent_path() / ("." + target.filename().string() + ".OV_" + std::to_string(::getpid()) + "_" +
                              std::to_string(++counter) + ".tmp");
  bool written = false;
  try {
    written = write(temporary.string());
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
  std::error_code error;
  if (!written) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw EOsError("Unable to write " + file_name + ": " + error.message());
  }
  return true;
}

void Write_Tiff_Tags(const std::string& file_name, const std::vector<std::map<std::string, std::string>>& tags) {
  bool any = false;
  for (const auto& page : tags) any = any || !page.empty();
  if (!any) return;
  TIFF* tiff = TIFFOpen(file_name.c_str(), "r+");
  if (!tiff) throw EOvError("Unable to add tags to " + file_name + ": " + Last_Error());
  for (std::size_t page = 0; page < tags.size(); ++page) {
    if (tags[page].empty()) continue;
    if (!TIFFSetDirectory(tiff, static_cast<tdir_t>(page))) break;
    for (const auto& [name, value] : tags[page]) {
      const auto found = Tag_Numbers().find(name);
      if (found != Tag_Numbers().end()) TIFFSetField(tiff, found->second, value.c_str());
    }
    TIFFRewriteDirectory(tiff);
  }
  TIFFClose(tiff);
}

std::vector<std::map<std::string, std::string>> Read_Tiff_Tags(const std::string& file_name) {
  std::vector<std::map<std::string, std::string>> tags;
  TIFF* tiff = TIFFOpen(file_name.c_str(), "r");
  if (!tiff) return tags;
  do {
    std::map<std::string, std::string> page;
    for (const auto& [name, number] : Tag_Numbers()) {
      char* value = nullptr;
      if (TIFFGetField(tiff, number, &value) && value) page[name] = value;
    }
    tags.push_back(std::move(page));
  } while (TIFFReadDirectory(tiff));
  TIFFClose(tiff);
  return tags;
}

int Read_Tiff_Compression(const std::string& file_name) {
  TIFF* tiff = TIFFOpen(file_name.c_str(), "r");
  if (!tiff) return COMPRESSION_NONE;
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFClose(tiff);
  return compression;
}

}  // namespace raster_internal
