#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/errors/ov_error.h"
#include "graphics_tables/raster_internal.h"
#include "platform/atomic_file.h"
#include "platform/loaded_library.h"

namespace {

// The TIFF library is opened when a TIFF file is first read or written,
// instead of being linked: with its codecs it is some eight shared objects
// that every start of every program would map and relocate. The functions
// keep the names and types of tiffio.h.
// clang-format off
#define OV_LIBTIFF_FUNCTIONS(X) X(TIFFClientOpen) X(TIFFClose) X(TIFFFlush) X(TIFFGetField)             \
  X(TIFFGetFieldDefaulted) X(TIFFOpen) X(TIFFReadDirectory) X(TIFFRewriteDirectory) X(TIFFSetDirectory) \
  X(TIFFSetErrorHandler) X(TIFFSetField) X(TIFFSetWarningHandler)
// clang-format on

struct TTiff_Library {
  OV_LIBRARY_FUNCTION_MEMBERS(OV_LIBTIFF_FUNCTIONS)
};

// The opened library; EOvError when it cannot be used.
const TTiff_Library& Tiff_Library() {
  static const platform::TLibrary_Table<TTiff_Library> opened = platform::Open_Library_Table<TTiff_Library>(
      "The TIFF library", "libtiff.so.6",
      [](platform::TLoaded_Library& library, TTiff_Library& table) { OV_LIBRARY_FUNCTION_FIND(OV_LIBTIFF_FUNCTIONS) });
  if (!opened.failure.empty()) throw EOvError(opened.failure);
  return opened.table;
}

}  // namespace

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
  Tiff_Library().TIFFSetErrorHandler(&Tiff_Error);
  Tiff_Library().TIFFSetWarningHandler(&Tiff_Warning);
}

FIBITMAP* Bitmap_Of(const TOvGraphic& graphic) { return static_cast<FIBITMAP*>(graphic.Handle()); }

TOvGraphic Graphic_Of(FIBITMAP* bitmap, TRasterStyle kind) {
  TOvGraphic graphic;
  graphic.Attach(bitmap);
  graphic.Kind = kind;
  return graphic;
}

bool Write_Safely(const std::string& file_name, const std::function<bool(platform::TAtomicFile& file)>& write) {
  platform::TAtomicFile file(file_name);
  if (!write(file)) {
    // A library that gives up after a failed write has the file's reason,
    // which says more than its own message.
    if (file.Failed()) throw EOsError(file.Error_Text());
    return false;
  }
  file.Commit();
  return true;
}

namespace {

platform::TAtomicFile& File_Of(fi_handle handle) { return *static_cast<platform::TAtomicFile*>(handle); }

unsigned DLL_CALLCONV Image_Read(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  if (size == 0) return 0;
  return static_cast<unsigned>(File_Of(handle).Read(buffer, static_cast<std::size_t>(size) * count) / size);
}

unsigned DLL_CALLCONV Image_Write(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return File_Of(handle).Write(buffer, static_cast<std::size_t>(size) * count) ? count : 0;
}

int DLL_CALLCONV Image_Seek(fi_handle handle, long offset, int origin) {
  return File_Of(handle).Seek(offset, origin) ? 0 : -1;
}

long DLL_CALLCONV Image_Tell(fi_handle handle) { return static_cast<long>(File_Of(handle).Tell()); }

tsize_t Tiff_Read(thandle_t handle, tdata_t buffer, tsize_t size) {
  return static_cast<tsize_t>(File_Of(handle).Read(buffer, static_cast<std::size_t>(size)));
}

tsize_t Tiff_Write(thandle_t handle, tdata_t buffer, tsize_t size) {
  return File_Of(handle).Write(buffer, static_cast<std::size_t>(size)) ? size : -1;
}

toff_t Tiff_Seek(thandle_t handle, toff_t offset, int whence) {
  platform::TAtomicFile& file = File_Of(handle);
  return file.Seek(static_cast<std::int64_t>(offset), whence) ? static_cast<toff_t>(file.Tell())
                                                              : static_cast<toff_t>(-1);
}

int Tiff_Close(thandle_t) { return 0; }

toff_t Tiff_Size(thandle_t handle) {
  platform::TAtomicFile& file = File_Of(handle);
  const std::int64_t at = file.Tell();
  file.Seek(0, SEEK_END);
  const std::int64_t size = file.Tell();
  file.Seek(at, SEEK_SET);
  return static_cast<toff_t>(size);
}

int Tiff_Map(thandle_t, tdata_t*, toff_t*) { return 0; }
void Tiff_Unmap(thandle_t, tdata_t, toff_t) {}

}  // namespace

FreeImageIO Atomic_File_IO() {
  FreeImageIO io{};
  io.read_proc = &Image_Read;
  io.write_proc = &Image_Write;
  io.seek_proc = &Image_Seek;
  io.tell_proc = &Image_Tell;
  return io;
}

void Write_Tiff_Tags(platform::TAtomicFile& file, const std::vector<std::map<std::string, std::string>>& tags) {
  bool any = false;
  for (const auto& page : tags) any = any || !page.empty();
  if (!any) return;
  // The TIFF library reads the header where the stream stands.
  file.Seek(0, SEEK_SET);
  TIFF* tiff = Tiff_Library().TIFFClientOpen(file.Target().c_str(), "r+", &file, &Tiff_Read, &Tiff_Write, &Tiff_Seek,
                                             &Tiff_Close, &Tiff_Size, &Tiff_Map, &Tiff_Unmap);
  if (!tiff) throw EOvError("Unable to add tags to " + file.Target() + ": " + Last_Error());
  bool written = true;
  for (std::size_t page = 0; page < tags.size() && written; ++page) {
    if (tags[page].empty()) continue;
    if (!Tiff_Library().TIFFSetDirectory(tiff, static_cast<tdir_t>(page))) break;
    for (const auto& [name, value] : tags[page]) {
      const auto found = Tag_Numbers().find(name);
      if (found != Tag_Numbers().end()) Tiff_Library().TIFFSetField(tiff, found->second, value.c_str());
    }
    written = Tiff_Library().TIFFRewriteDirectory(tiff) != 0;
  }
  written = Tiff_Library().TIFFFlush(tiff) != 0 && written;
  Tiff_Library().TIFFClose(tiff);
  if (!written && !file.Failed()) throw EOvError("Unable to add tags to " + file.Target() + ": " + Last_Error());
}

std::vector<std::map<std::string, std::string>> Read_Tiff_Tags(const std::string& file_name) {
  std::vector<std::map<std::string, std::string>> tags;
  TIFF* tiff = Tiff_Library().TIFFOpen(file_name.c_str(), "r");
  if (!tiff) return tags;
  do {
    std::map<std::string, std::string> page;
    for (const auto& [name, number] : Tag_Numbers()) {
      char* value = nullptr;
      if (Tiff_Library().TIFFGetField(tiff, number, &value) && value) page[name] = value;
    }
    tags.push_back(std::move(page));
  } while (Tiff_Library().TIFFReadDirectory(tiff));
  Tiff_Library().TIFFClose(tiff);
  return tags;
}

int Read_Tiff_Compression(const std::string& file_name) {
  TIFF* tiff = Tiff_Library().TIFFOpen(file_name.c_str(), "r");
  if (!tiff) return COMPRESSION_NONE;
  std::uint16_t compression = COMPRESSION_NONE;
  Tiff_Library().TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  Tiff_Library().TIFFClose(tiff);
  return compression;
}

}  // namespace raster_internal
