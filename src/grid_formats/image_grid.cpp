// A raster image read as a grid of colour values (red + 256 green + 65536
// blue), placed on the map by the image-location options. Every pixel is one
// node, at the pixel's centre: the location gives the image's outer edges
// (a world file places the centre of the upper-left pixel, half a pixel in
// from them), and grid row 0 is the bottom pixel row.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/ranges.h"
#include "core/loop_progress.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"

namespace image_grid_detail {

// The image decoders hand back a picture from a file cut short: a BMP with
// its missing rows in one colour and no word, a TIFF or JPEG with no more
// than a warning. A grid made from it would pass for the whole image, so the
// file is first checked to hold all the pixel data its header promises.
// Formats whose decoders refuse a short file themselves (PNG, GIF) pass.
class TImageBytes {
 public:
  explicit TImageBytes(const std::string& file_name) : m_in(file_name, std::ios::binary) {
    std::error_code error;
    m_size = std::filesystem::file_size(file_name, error);
    if (error) m_size = 0;
  }
  std::uint64_t Size() const { return m_size; }
  // False when the file does not hold `count` bytes at `offset`.
  bool Read(std::uint64_t offset, void* target, std::size_t count) {
    if (offset > m_size || count > m_size - offset) return false;
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>(offset));
    m_in.read(static_cast<char*>(target), static_cast<std::streamsize>(count));
    return m_in.gcount() == static_cast<std::streamsize>(count);
  }
  // An unsigned integer of `bytes` bytes (at most 8) in the file's order.
  bool Unsigned(std::uint64_t offset, int bytes, bool big_endian, std::uint64_t& value) {
    std::array<unsigned char, 8> b{};
    if (!Read(offset, b.data(), static_cast<std::size_t>(bytes))) return false;
    value = 0;
    for (int k = 0; k < bytes; ++k)
      value |= std::uint64_t(b[static_cast<std::size_t>(big_endian ? bytes - 1 - k : k)]) << (8 * k);
    return true;
  }

 private:
  std::ifstream m_in;
  std::uint64_t m_size = 0;
};

// BMP: the pixel array starts at the header's offset; uncompressed rows are
// padded to four bytes, compressed data has its size in the header.
bool bmp_complete(TImageBytes& file) {
  std::uint64_t pixels_at = 0, header_size = 0;
  if (!file.Unsigned(10, 4, false, pixels_at) || !file.Unsigned(14, 4, false, header_size)) return false;
  std::uint64_t width = 0, height = 0, bits = 0, compression = 0, data_size = 0;
  if (header_size == 12) {
    if (!file.Unsigned(18, 2, false, width) || !file.Unsigned(20, 2, false, height) ||
        !file.Unsigned(24, 2, false, bits))
      return false;
  } else {
    if (!file.Unsigned(18, 4, false, width) || !file.Unsigned(22, 4, false, height) ||
        !file.Unsigned(28, 2, false, bits) || !file.Unsigned(30, 4, false, compression) ||
        !file.Unsigned(34, 4, false, data_size))
      return false;
    // A negative height (rows stored top down) counts by its size.
    height = static_cast<std::uint64_t>(std::llabs(static_cast<std::int32_t>(height)));
  }
  std::uint64_t needed = data_size;
  if (compression == 0 || compression == 3 || compression == 6) needed = (width * bits + 31) / 32 * 4 * height;
  return pixels_at + needed <= file.Size();
}

// TIFF: every strip or tile of the first image lies inside the file.
bool tiff_complete(TImageBytes& file, bool big_endian) {
  std::uint64_t version = 0;
  if (!file.Unsigned(2, 2, big_endian, version)) return false;
  const bool big_tiff = version == 43;
  const int offset_bytes = big_tiff ? 8 : 4, count_bytes = big_tiff ? 8 : 2, entry_bytes = big_tiff ? 20 : 12;
  std::uint64_t directory = 0, entries = 0;
  if (!file.Unsigned(big_tiff ? 8 : 4, offset_bytes, big_endian, directory) ||
      !file.Unsigned(directory, count_bytes, big_endian, entries))
    return false;
  if (entries > file.Size() / static_cast<std::uint64_t>(entry_bytes)) return false;
  std::vector<std::uint64_t> offsets, counts;
  for (std::uint64_t e = 0; e < entries; ++e) {
    const std::uint64_t entry = directory + static_cast<std::uint64_t>(count_bytes) + e * entry_bytes;
    std::uint64_t tag = 0, type = 0, n = 0;
    if (!file.Unsigned(entry, 2, big_endian, tag) || !file.Unsigned(entry + 2, 2, big_endian, type) ||
        !file.Unsigned(entry + 4, offset_bytes, big_endian, n))
      return false;
    std::vector<std::uint64_t>* list = tag == 273 || tag == 324   ? &offsets
                                       : tag == 279 || tag == 325 ? &counts
                                                                  : nullptr;
    if (!list) continue;
    const int value_bytes = type == 3 ? 2 : type == 4 ? 4 : type == 16 ? 8 : 0;
    if (value_bytes == 0 || n > file.Size()) return false;
    std::uint64_t at = entry + 4 + static_cast<std::uint64_t>(offset_bytes);
    if (n * static_cast<std::uint64_t>(value_bytes) > static_cast<std::uint64_t>(offset_bytes) &&
        !file.Unsigned(at, offset_bytes, big_endian, at))
      return false;
    list->resize(static_cast<std::size_t>(n));
    for (std::uint64_t k = 0; k < n; ++k)
      if (!file.Unsigned(at + k * static_cast<std::uint64_t>(value_bytes), value_bytes, big_endian,
                         (*list)[static_cast<std::size_t>(k)]))
        return false;
  }
  // Without byte counts the decoder works the strips out itself.
  if (counts.size() != offsets.size()) return counts.empty();
  for (std::size_t k = 0; k < offsets.size(); ++k)
    if (offsets[k] > file.Size() || counts[k] > file.Size() - offsets[k]) return false;
  return true;
}

// JPEG: the end-of-image marker follows the first scan. Inside the coded
// data a 0xFF byte is followed by 0 or a restart marker, so 0xFF 0xD9 there
// is the end itself.
bool jpeg_complete(TImageBytes& file) {
  std::uint64_t at = 2;
  for (;;) {
    std::uint64_t marker = 0, length = 0;
    if (!file.Unsigned(at, 2, true, marker)) return false;
    if (marker == 0xFFDA) break;
    if (marker == 0xFFFF) {  // a fill byte before a marker
      ++at;
      continue;
    }
    if ((marker & 0xFF00) != 0xFF00 || !file.Unsigned(at + 2, 2, true, length)) return false;
    at += 2 + length;
  }
  std::vector<char> block(1 << 16);
  bool after_ff = false;
  for (std::uint64_t from = at; from < file.Size(); from += block.size()) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), file.Size() - from));
    if (!file.Read(from, block.data(), n)) return false;
    for (std::size_t k = 0; k < n; ++k) {
      const auto byte = static_cast<unsigned char>(block[k]);
      if (after_ff && byte == 0xD9) return true;
      after_ff = byte == 0xFF;
    }
  }
  return false;
}

bool image_file_complete(const std::string& file_name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error)) return true;  // the loader says why
  TImageBytes file(file_name);
  std::array<unsigned char, 4> magic{};
  if (!file.Read(0, magic.data(), magic.size())) return false;
  if (magic[0] == 'B' && magic[1] == 'M') return bmp_complete(file);
  if (magic[0] == 'I' && magic[1] == 'I' && magic[3] == 0) return tiff_complete(file, false);
  if (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0) return tiff_complete(file, true);
  if (magic[0] == 0xFF && magic[1] == 0xD8) return jpeg_complete(file);
  return true;
}

double colour_value(const TOvGraphic& image, std::int32_t x, std::int32_t row_from_top) {
  const TColor colour = image.Pixel(x, row_from_top);
  return static_cast<double>(colour & 0xFFFFFF);
}

}  // namespace image_grid_detail

bool Read_Image_Grid(grid_import_object& import) {
  Zardoz_Show_Line_Fmt("Converting %s (bitmap) to %s (grid model) ...", import.input_file(), import.output_file());
  if (!image_grid_detail::image_file_complete(import.input_file())) {
    Zardoz_Error("The image " + import.input_file() + " is cut short or damaged: it holds less than its pixels need.");
    return false;
  }
  const std::unique_ptr<TOvGraphic> image = Load_Graphic_File(import.input_file());
  if (!image || image->Empty()) {
    Zardoz_Show_Line("Error: Unable to load file [" + import.input_file() + "].");
    return false;
  }
  const std::int32_t W = image->Width();
  const std::int32_t H = image->Height();
  if (!import.image_locator) {
    Zardoz_Error("Placing images by their location options is not available yet.");
    return false;
  }
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  if (!import.image_locator(import.input_file(), x_min, y_min, x_max, y_max)) return false;

  const TGridImportOptions& options = import.options;
  double minimum = 0, maximum = 0;
  if (options.bitmap_normalize) {
    Zardoz_Show_Line("Scanning image to compute z-range ...");
    Init_Min_Max(minimum, maximum);
    for (std::int32_t x = 0; x < image->Width(); ++x) {
      for (std::int32_t y = 0; y < image->Height(); ++y)
        Update_Min_Max(minimum, maximum, image_grid_detail::colour_value(*image, x, y));
      Zardoz_Progress(x + 1, image->Width());
    }
  }
  const double range = std::fabs(maximum - minimum);
  const double target = std::fabs(options.bitmap_normal_max - options.bitmap_normal_min);

  TGrd& grid = *import.grid;
  grid.x_spacing = (x_max - x_min) / W;
  grid.y_spacing = (y_max - y_min) / H;
  grid.X_Min = x_min + grid.x_spacing / 2;
  grid.Y_Min = y_min + grid.y_spacing / 2;
  grid.X_Max = grid.X_Min + (W - 1) * grid.x_spacing;
  grid.Y_Max = grid.Y_Min + (H - 1) * grid.y_spacing;
  grid.X_Nodes = W;
  grid.Y_Nodes = H;
  if (!import.Check_Lattice()) return false;
  if (import.Confirm_Large_Grid(static_cast<std::int64_t>(W) * H)) return false;
  import.initialize_nodes(0);
  Zardoz_Show_Line("Converting pixels ...");
  for (std::int32_t x = 0; x < W; ++x) {
    Zardoz_Check_Cancel();
    for (std::int32_t y = 0; y < H; ++y) {
      double v = image_grid_detail::colour_value(*image, x, H - 1 - y);
      // An image of one colour has no range to stretch: every node takes
      // the low end of the target.
      if (options.bitmap_normalize)
        v = range > 0 ? (v - minimum) / range * target + options.bitmap_normal_min : options.bitmap_normal_min;
      import.save_node(x, y, v);
    }
    Zardoz_Progress(x + 1, W);
  }
  return true;
}
