/*
 * Checks that Save_Opaque_Png, which takes rows of pixels directly, gives the same file as the
 * image library's Save_Png_File. Generated pictures are saved both ways and compared byte by byte
 * over several sizes, compressions and thread counts, and the row filter choice is also tested by
 * itself with small hand-made rows. The remaining tests fix the writer's three outcomes: true with
 * a complete file, false with the target untouched when a pixel is not opaque, and an exception
 * when the file cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "graphics_tables/png_row_writer.h"
#include "graphics_tables/raster_functions.h"
#include "platform/errors/ov_error.h"

using ov_test::GraphicsTest;
using ov_test::read_file;

namespace {

// Opaque 0xffRRGGBB pixels with regions where each of the PNG filters wins:
// flat bands (Sub), rows repeating the row above (Paeth), a fine pattern of
// dark and mid bytes (None) and noise that makes the compressed data span
// several chunks in the bigger pictures.
std::vector<std::uint32_t> Mixed_Picture(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // A fixed seed and wrapping unsigned arithmetic give the same noise on every run, so a failure
  // can be repeated.
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t rgb = 0;
      // The kind of row changes every three rows and starts again after twelve: rows 0 to 2 are
      // flat, 3 to 5 a ramp, 6 to 8 alternate, 9 to 11 are noise. A picture needs at least ten
      // rows to contain all four.
      switch ((y / 3) % 4) {
        case 0: rgb = 0x2060A0u + static_cast<std::uint32_t>(y); break;
        case 1: rgb = static_cast<std::uint32_t>(x * 37) & 0xFFFFFFu; break;
        case 2: rgb = (x % 2) ? 0x646464u : 0x000000u; break;
        default:
          noise = noise * 1103515245u + 12345u;
          // The lowest bits of such a generator repeat after a few steps, so the colour is taken
          // from the 24 bits above them.
          rgb = (noise >> 8) & 0xFFFFFFu;
          break;
      }
      // The alpha byte is set to 255 throughout, since a single lower value makes Save_Opaque_Png
      // decline the picture.
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          0xFF000000u | rgb;
    }
  return pixels;
}

// The file the image library writes for the picture, as a drawn map was
// saved before its rows went straight to the file.
std::string Library_Png(const std::vector<std::uint32_t>& pixels, int width, int height, double dpi,
                        TColor background, std::int32_t compression, const std::string& name) {
  TOvGraphic graphic = TOvGraphic::From_ARGB32(width, height, pixels.data());
  // The resolution is stored in the file, so it has to be set before saving for the bytes to
  // match.
  graphic.Set_Dpi(dpi, dpi);
  EXPECT_TRUE(Save_Png_File(graphic, name, false, false, 0, true, background, compression));
  return read_file(name);
}

// Turns one row into the bytes the filters work on, red, green, blue without alpha: 0xFF2060A0
// becomes 20, 60, A0 in hexadecimal. The casts drop the higher bits.
std::vector<std::uint8_t> Rgb_Row(const std::vector<std::uint32_t>& pixels, int width, int y) {
  std::vector<std::uint8_t> row;
  for (int x = 0; x < width; ++x) {
    const std::uint32_t v = pixels[static_cast<std::size_t>(y * width + x)];
    row.insert(row.end(), {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
  }
  return row;
}

}  // namespace

TEST(png_rows, the_filter_is_the_cheapest_of_none_sub_and_paeth_the_earlier_on_a_tie) {
  using TRow = std::vector<std::uint8_t>;
  // The expected filter is the type number of the PNG format: 0 None, 1 Sub, 4 Paeth. The cost of
  // a filter is the sum of its output bytes, each taken as a signed size.
  struct TCase {
    const char* what;
    TRow row, previous;
    std::int32_t height;
    std::uint8_t filter;
  };
  // Three pixels of value 5 cost 45 with None but 15 with Sub, where just the first pixel has
  // nothing to its left. Below a row of zeros Paeth predicts from the left as well and ties with
  // Sub.
  const TRow flat(9, 5), zeros(9, 0);
  // Here None costs 6 * 100 = 600, while Sub sees three jumps of 100 in three channels, 900, and
  // Paeth below zeros the same.
  const TRow dark_and_mid{0, 0, 0, 100, 100, 100, 0, 0, 0, 100, 100, 100};
  const std::vector<TCase> cases{
      {"all zero: every filter costs 0, None comes first", zeros, zeros, 10, 0},
      {"flat below zeros: Sub and Paeth both 15, Sub comes first", flat, zeros, 10, 1},
      {"flat below itself: Paeth 0", flat, flat, 10, 4},
      {"flat below itself in a picture of one row: no Paeth", flat, flat, 1, 1},
      {"dark and mid pixels in turn: None", dark_and_mid, TRow(12, 0), 10, 0},
      {"bytes from 128 count as negative: a 255 costs 1, so None's 6 ties Sub and Paeth",
       TRow{255, 255, 255, 255, 255, 255, 0, 0, 0}, zeros, 10, 0},
      {"one pixel wide: None only", TRow{9, 9, 9}, TRow{9, 9, 9}, 10, 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(png_rows::Row_Filter(c.row.data(), c.previous.data(), c.row.size(), c.height), c.filter) << c.what;
}

TEST_F(GraphicsTest, an_opaque_picture_is_written_byte_for_byte_as_the_image_library_writes_it) {
  struct TSize {
    int width, height;
  };
  // One pixel, one row, one column, blocks of rows cut short, and a picture
  // whose compressed data fills several chunks.
  const std::vector<TSize> sizes{{1, 1}, {23, 1}, {1, 19}, {7, 5}, {41, 37}, {300, 211}};
  for (const TSize& size : sizes) {
    const std::vector<std::uint32_t> pixels = Mixed_Picture(size.width, size.height);
    // The outcome must depend on the compression but not on the threads: one and three threads are
    // held against the same library file.
    for (const std::int32_t compression : {-1, 0, 1, 2})
      for (const std::int32_t threads : {1, 3}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", compression " +
                     std::to_string(compression) + ", threads " + std::to_string(threads));
        const double dpi = compression == 0 ? 0 : 96;  // no resolution: no pHYs chunk
        // One compression uses another background, so that a colour ignored or written with red
        // and blue exchanged shows in the bytes.
        const TColor background = compression == 2 ? 0x3050A0 : 0xFFFFFF;
        const std::string expected =
            Library_Png(pixels, size.width, size.height, dpi, background, compression, file("a.png").string());
        ASSERT_TRUE(Save_Opaque_Png(pixels.data(), size.width, size.height, static_cast<std::size_t>(size.width),
                                    dpi, dpi, background, compression, threads, file("b.png").string()));
        EXPECT_EQ(read_file(file("b.png").string()), expected);
      }
  }
  // The picture above takes every filter, so that a wrong choice shows.
  const int width = 41, height = 37;
  const std::vector<std::uint32_t> pixels = Mixed_Picture(width, height);
  std::set<int> chosen;
  // Starts at row 1 because a row above is needed. The two rows are temporaries that live until
  // the whole expression ends, so their data stays valid during the call.
  for (int y = 1; y < height; ++y)
    chosen.insert(png_rows::Row_Filter(Rgb_Row(pixels, width, y).data(), Rgb_Row(pixels, width, y - 1).data(),
                                       static_cast<std::size_t>(width) * 3, height));
  EXPECT_EQ(chosen, (std::set<int>{0, 1, 4}));
}

TEST_F(GraphicsTest, rows_further_apart_than_their_width_are_read_at_their_stride) {
  const int width = 13, height = 40, stride = 16;
  const std::vector<std::uint32_t> pixels = Mixed_Picture(width, height);
  // The three pixels between the rows have alpha 0 and a colour of their own. Reading one of them
  // would make the writer decline the picture or change the bytes.
  std::vector<std::uint32_t> padded(static_cast<std::size_t>(stride * height), 0x00123456u);
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + y * width, width, padded.begin() + y * stride);
  const std::string expected = Library_Png(pixels, width, height, 96, 0xFFFFFF, -1, file("a.png").string());
  ASSERT_TRUE(Save_Opaque_Png(padded.data(), width, height, stride, 96, 96, 0xFFFFFF, -1, 3, file("b.png").string()));
  EXPECT_EQ(read_file(file("b.png").string()), expected);
}

TEST_F(GraphicsTest, a_picture_with_a_pixel_not_opaque_is_left_to_the_image_library) {
  const int width = 20, height = 50;
  const std::string target = file("map.png").string();
  // The odd pixel in the first row, in a late block, and in the last pixel.
  for (const int at : {3, 45 * width + 7, width * height - 1})
    for (const std::int32_t threads : {1, 3}) {
      SCOPED_TRACE(std::to_string(at) + " on " + std::to_string(threads) + " threads");
      std::vector<std::uint32_t> pixels = Mixed_Picture(width, height);
      // Lowers alpha from 255 to 128 and keeps the colour. In rows of 20, the three places are row
      // 0 column 3, row 45 column 7 and row 49 column 19.
      pixels[static_cast<std::size_t>(at)] &= 0x80FFFFFFu;
      // Tried first without a target, which must not appear, and then over an existing file, which
      // must keep its content even though the odd pixel may be found late.
      std::filesystem::remove(target);
      EXPECT_FALSE(Save_Opaque_Png(pixels.data(), width, height, width, 96, 96, 0xFFFFFF, -1, threads, target));
      EXPECT_FALSE(std::filesystem::exists(target));
      ov_test::write_file(target, "older picture");
      EXPECT_FALSE(Save_Opaque_Png(pixels.data(), width, height, width, 96, 96, 0xFFFFFF, -1, threads, target));
      EXPECT_EQ(read_file(target), "older picture");
    }
  // Names beginning with a dot would be unfinished files left behind by the declined saves.
  for (const auto& entry : std::filesystem::directory_iterator(environment.root()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(GraphicsTest, a_png_that_cannot_be_written_is_an_error_not_a_picture_left_to_another_writer) {
  const std::vector<std::uint32_t> pixels = Mixed_Picture(8, 8);
  // False tells the caller to use the other writer, which could not write here either, so a
  // missing folder has to be reported by an exception.
  EXPECT_THROW(Save_Opaque_Png(pixels.data(), 8, 8, 8, 96, 96, 0xFFFFFF, -1, 2,
                               (environment.root() / "no such folder" / "map.png").string()),
               EOvError);
}
