#pragma once

// Shared by the raster sources of this module only: it brings in the image
// library's header, which no other header may.

#include "core/freeimage_library.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics_tables/raster_image.h"

namespace platform {
class TAtomicFile;
}

namespace raster_internal {

// The image library's last message (cleared by Clear_Last_Error).
std::string Last_Error();
void Clear_Last_Error();
// Routes the image and TIFF libraries' messages into Last_Error instead of
// the console.
void Install_Message_Handlers();

FIBITMAP* Bitmap_Of(const TOvGraphic& graphic);
TOvGraphic Graphic_Of(FIBITMAP* bitmap, TRasterStyle kind);

// Runs `write` on a file that takes the place of `file_name` only when every
// byte reached the disk. False, the old file kept, when `write` gives up by
// itself; EOsError with the system's reason when a write failed, also when
// the image library did not notice (some of its writers ignore failed writes).
bool Write_Safely(const std::string& file_name, const std::function<bool(platform::TAtomicFile& file)>& write);

// The image library's stream functions over a platform::TAtomicFile, which
// is the handle to pass with them.
FreeImageIO Atomic_File_IO();

// Text tags of each directory of a TIFF file (by the names of TOvGraphic::Tags),
// added to the TIFF being written into `file`.
void Write_Tiff_Tags(platform::TAtomicFile& file, const std::vector<std::map<std::string, std::string>>& tags);
std::vector<std::map<std::string, std::string>> Read_Tiff_Tags(const std::string& file_name);
// The compression of the first directory of a TIFF file.
int Read_Tiff_Compression(const std::string& file_name);

// A new bitmap of the image format, dithered from a true-colour copy of the source.
FIBITMAP* Converted_Bitmap(FIBITMAP* source, TImageFormat format);

}  // namespace raster_internal
