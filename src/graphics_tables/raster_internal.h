#pragma once

// Shared by the raster sources of this module only: it brings in the image
// library's header, which no other header may.

#include <FreeImage.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics_tables/raster_image.h"

namespace raster_internal {

// The image library's last message (cleared by Clear_Last_Error).
std::string Last_Error();
void Clear_Last_Error();
// Routes the image and TIFF libraries' messages into Last_Error instead of
// the console.
void Install_Message_Handlers();

FIBITMAP* Bitmap_Of(const TOvGraphic& graphic);
TOvGraphic Graphic_Of(FIBITMAP* bitmap, TRasterStyle kind);

// Runs `write` on a temporary file beside `file_name` and renames it over the
// target when it succeeded; false (and no file) otherwise.
bool Write_Safely(const std::string& file_name, const std::function<bool(const std::string& temporary)>& write);

// Text tags of each directory of a TIFF file (by the names of TOvGraphic::Tags).
void Write_Tiff_Tags(const std::string& file_name, const std::vector<std::map<std::string, std::string>>& tags);
std::vector<std::map<std::string, std::string>> Read_Tiff_Tags(const std::string& file_name);
// The compression of the first directory of a TIFF file.
int Read_Tiff_Compression(const std::string& file_name);

// A new bitmap of the image format, dithered from a true-colour copy of the source.
FIBITMAP* Converted_Bitmap(FIBITMAP* source, TImageFormat format);

}  // namespace raster_internal
