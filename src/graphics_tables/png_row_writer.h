#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/records.h"

// A drawn picture of 0xAARRGGBB pixels (rows top to bottom, `stride` pixels
// apart) saved as a true-colour PNG, byte for byte the file that
// Save_Png_File writes for the same picture made into a TOvGraphic of that
// resolution (not progressive, not transparent, the background colour
// recorded, compression 0, 1, 2 or the writer's default). The rows are put in
// the file's colour order on `threads` threads while the calling thread
// compresses the rows already done: compressing is the one step that must
// stay in order. With more than one thread each row's filter is also chosen
// there, as the PNG library chooses it; with one the library chooses.
//
// False, writing nothing, when a pixel is not opaque: such a picture is kept
// with its alpha, which only Save_Png_File writes. EOvError or EOsError when
// the file cannot be written.
bool Save_Opaque_Png(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::size_t stride,
                     double dpi_x, double dpi_y, TColor background_color, std::int32_t compression,
                     std::int32_t threads, const std::string& file_name);

namespace png_rows {

// The PNG library's filter for one row of `bytes` bytes of 3-byte pixels:
// the one of None, Sub and Paeth (those the image library asks for) whose
// bytes have the smallest sum of distances from zero, the earlier on a tie;
// `previous` is the row above. A picture one pixel wide has only None, one
// row high None and Sub. The filter's number as in the file (0 None, 1 Sub,
// 4 Paeth).
std::uint8_t Row_Filter(const std::uint8_t* row, const std::uint8_t* previous, std::size_t bytes,
                        std::int32_t image_height);

}  // namespace png_rows
