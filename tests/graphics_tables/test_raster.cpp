/*
 * Tests the raster functions from recognising an image kind to saving, loading, turning,
 * converting and drawing pictures. Most file tests save a generated picture, load it again and
 * compare pixels, tags or the reported format, so a saver and its loader are checked as a pair.
 * Failures come in two forms that the tests keep apart: false or a null pointer for a kind or
 * request that is not supported, and EOvError for broken input or a failed write. Drawing tests
 * paint on a white image and then read single pixels just inside and outside the expected area.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <filesystem>
#include <functional>

#include "platform/errors/ov_error.h"
#include "core/ov_memory_stream.h"
#include "graphics_fixture.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/png_row_writer.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/render/raster_drawing.h"
#include "platform/atomic_file.h"

using ov_test::GraphicsTest;
using ov_test::pixel_color;
using ov_test::read_file;
using ov_test::white_image;

namespace {

// A TColor holds red in its lowest byte and blue in its third, the reverse of the usual RRGGBB
// notation.
constexpr TColor Red_raster = 0x0000FF;
constexpr TColor Blue_raster = 0xFF0000;

// A small picture whose every pixel differs.
TOvGraphic Test_Picture(int width, int height, int seed = 0) {
  // The seed shifts red alone, which is enough to tell two pictures of one size apart. Tests that
  // compare pixels keep the picture small so that the channels stay within a byte: at 6 x 3 with
  // seed 5, red reaches 40 * 5 + 5 = 205.
  TOvGraphic picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.Set_Pixel(x, y, RGB_Color(40 * x + seed, 60 * y, 200 - 10 * x));
  return picture;
}

void Expect_Same_Pixels(const TOvGraphic& a, const TOvGraphic& b) {
  // Different sizes end the helper here, before a pixel outside the smaller picture is asked for.
  // The ASSERT leaves this function alone; the calling test goes on.
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) EXPECT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
}

// The stream is cleared first, so that bytes of a longer earlier sample cannot remain behind a
// shorter one.
void Fill_Stream(TOVMemoryStream& stream, const std::string& bytes) {
  stream.Clear();
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

TEST(raster_kinds, extensions_and_signatures_name_the_image_kind) {
  struct TCase {
    const char* name;
    TRasterStyle kind;
  };
  // The mixed spellings show that upper and lower case do not matter, and the last entry that an
  // unfamiliar extension gives rsUnknown and no error.
  for (const TCase& c : std::vector<TCase>{{"photo.Jpeg", rsJpeg},
                                           {"map.tif", rsTiff},
                                           {"map.TIFF", rsTiff},
                                           {"a.gif", rsGif},
                                           {"b.BMP", rsBmp},
                                           {"c.pcx", rsPcx},
                                           {"d.wmf", rsWmf},
                                           {"e.emf", rsEmf},
                                           {"f.tga", rsTga},
                                           {"g.png", rsPng},
                                           {"h.txt", rsUnknown}})
    EXPECT_EQ(Image_Type_From_Extension(c.name), c.kind) << c.name;
  struct TStreamCase {
    std::string bytes;
    TRasterStyle kind;
  };
  TOVMemoryStream stream("test", "signatures");
  // The samples carry their length of 10 because they contain zero bytes, at which a plain literal
  // would end. The JPEG ones are split after \x10, since a following A or E would be read as part
  // of the hexadecimal number. The ABCD sample shows that the first JPEG bytes alone are not
  // enough.
  for (const TStreamCase& c :
       std::vector<TStreamCase>{{"GIF89a....", rsGif},
                                {std::string("\xFF\xD8\xFF\xE0\x00\x10"
                                             "JFIF",
                                             10),
                                 rsJpeg},
                                {std::string("\xFF\xD8\xFF\xE1\x00\x10"
                                             "Exif",
                                             10),
                                 rsJpeg},
                                {std::string("\xFF\xD8\xFF\xE0\x00\x10"
                                             "ABCD",
                                             10),
                                 rsUnknown},
                                {std::string("II*\x00\x08\x00\x00\x00\x00\x00", 10), rsTiff},
                                {std::string("MM\x00*\x00\x00\x00\x08\x00\x00", 10), rsTiff},
                                {std::string("\x89PNG\r\n\x1a\n\x00\x00", 10), rsPng},
                                {std::string("BM\x00\x00\x00\x00\x00\x00\x00\x00", 10), rsBmp},
                                {std::string("\x0A\x05\x01\x08\x00\x00\x00\x00\x00\x00", 10), rsPcx},
                                {std::string("\xD7\xCD\xC6\x9A\x00\x00\x00\x00\x00\x00", 10), rsWmf}}) {
    Fill_Stream(stream, c.bytes);
    EXPECT_EQ(Image_Type_From_Stream(stream), c.kind) << c.bytes;
    // All samples are 10 bytes long, so the position must be at the end of the stream after the
    // check.
    EXPECT_EQ(stream.Get_Position(), 10);
  }
  Fill_Stream(stream, "GIF89a....");
  // The signature is known but a GIF is not read as a single picture. Graphic_From_Stream answers
  // with null, while Load_Graphic_From_Stream turns the same case into an exception.
  EXPECT_EQ(Graphic_From_Stream(stream), nullptr);
  try {
    Load_Graphic_From_Stream(stream);
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "Unknown image type.");
  }
  // Both exchange the outer colour bytes, 12 and 56, and keep the middle 34. Swap_Red_Blue is also
  // shown to clear the top byte, here 80.
  EXPECT_EQ(Color_To_BGR(0x00123456), 0x00563412);
  EXPECT_EQ(Swap_Red_Blue(static_cast<TColor>(0x80123456)), 0x00563412);
}

TEST_F(GraphicsTest, pictures_round_trip_through_png_bmp_pcx_and_streams) {
  const TOvGraphic picture = Test_Picture(5, 4);
  // The extension selects the format. These four store 24-bit pixels without loss, so exact
  // equality can be asked for; a JPEG would not pass.
  for (const char* name : {"p.png", "p.bmp", "p.pcx", "p.tga"}) {
    ASSERT_TRUE(Save_Graphic_File(file(name).string(), &picture, 90, ifTrueColor, tcLZW, ifTrueColor, pf24bit)) << name;
    const auto loaded = Load_Graphic_File(file(name).string());
    ASSERT_NE(loaded, nullptr) << name;
    Expect_Same_Pixels(picture, *loaded);
  }
  TOVMemoryStream stream("test", "png");
  // Uses the p.png saved in the loop above, so the stream holds the same picture.
  Fill_Stream(stream, read_file(file("p.png")));
  const auto from_stream = Load_Graphic_From_Stream(stream);
  ASSERT_NE(from_stream, nullptr);
  Expect_Same_Pixels(picture, *from_stream);

  // Kinds the system does not write give false and no file.
  EXPECT_FALSE(Save_Graphic_File(file("p.gif").string(), &picture, 90, ifTrueColor, tcLZW, ifTrueColor, pf24bit));
  EXPECT_FALSE(std::filesystem::exists(file("p.gif")));
  // A missing picture gives false and a missing file gives null; neither throws.
  EXPECT_FALSE(Save_Graphic_File(file("q.png").string(), nullptr, 90, ifTrueColor, tcLZW, ifTrueColor, pf24bit));
  EXPECT_EQ(Load_Graphic_File(file("absent.png").string()), nullptr);
  // No stray temporary files are left beside the saved ones.
  for (const auto& entry : std::filesystem::directory_iterator(environment.root()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();

  // A bitmap saved in fewer bits reports its pixel format; 1 bit dithers to black and white.
  TImageFormat jpeg = ifColor16, tiff_format = ifColor16;
  TTiffCompression compression = tcJPEG;
  // The pairs are the format asked for and the one reported on loading. 32 bits come back as 24,
  // the others unchanged.
  for (const auto& [format, expected] : std::vector<std::pair<TPixelFormat, TPixelFormat>>{
           {pf1bit, pf1bit}, {pf4bit, pf4bit}, {pf8bit, pf8bit}, {pf32bit, pf24bit}}) {
    ASSERT_TRUE(Save_Bmp_File(picture, file("bits.bmp").string(), format));
    // Set back for each format, so that a value left from the turn before cannot pass as the
    // answer.
    TPixelFormat reported = pfDevice;
    ASSERT_NE(Load_Graphic_File_Info(file("bits.bmp").string(), jpeg, compression, tiff_format, reported), nullptr);
    EXPECT_EQ(reported, expected) << format;
  }
  EXPECT_EQ(jpeg, ifColor16);  // untouched for a bitmap
}

TEST_F(GraphicsTest, tiff_pages_keep_their_pixels_and_tags) {
  // The pages differ by 5 in red, so pages loaded in the wrong order would be noticed.
  std::vector<TOvGraphic> pages{Test_Picture(6, 3, 0), Test_Picture(6, 3, 5)};
  pages[0].Tags["ImageDescription"] = "Section A-A'";
  pages[1].Tags["ImageDescription"] = "Section B-B'";
  pages[1].Tags["Artist"] = "Orvane16";
  ASSERT_TRUE(Save_Multipage_Graphic_File(file("pages.tif").string(), pages, tcLZW));
  const std::vector<TOvGraphic> loaded = Load_Multipage_Graphic_File(file("pages.tif").string());
  ASSERT_EQ(loaded.size(), 2u);
  Expect_Same_Pixels(pages[0], loaded[0]);
  Expect_Same_Pixels(pages[1], loaded[1]);
  EXPECT_EQ(loaded[0].Tags.at("ImageDescription"), "Section A-A'");
  EXPECT_EQ(loaded[1].Tags.at("ImageDescription"), "Section B-B'");
  EXPECT_EQ(loaded[1].Tags.at("Artist"), "Orvane16");

  // One page with Group 4 compression is black and white whatever was asked.
  ASSERT_TRUE(Save_Tiff_File(pages[0], file("fax.tif").string(), tcGroup4, ifTrueColor, 300));
  // The starting values differ from the expected ones, so the checks on compression and format
  // pass only if the loader really fills them in.
  TImageFormat jpeg = ifTrueColor, tiff_format = ifTrueColor;
  TTiffCompression compression = tcNone;
  TPixelFormat bits = pfDevice;
  const auto fax = Load_Graphic_File_Info(file("fax.tif").string(), jpeg, compression, tiff_format, bits);
  ASSERT_NE(fax, nullptr);
  EXPECT_EQ(compression, tcGroup4);
  EXPECT_EQ(tiff_format, ifBlackWhite);
  EXPECT_DOUBLE_EQ(fax->Dpi_Y(), 300);
  // Still the starting value: the pixel format is not reported for a TIFF.
  EXPECT_EQ(bits, pfDevice);
}

TEST_F(GraphicsTest, animated_gif_frames_round_trip) {
  std::vector<TOvGraphic> frames;
  // A GIF frame is limited to a palette of 256 colours. Frames of one plain colour fit exactly, so
  // the pixels can be compared without tolerance.
  for (const TColor colour : {Red_raster, Blue_raster, RGB_Color(0, 255, 0)}) {
    TOvGraphic frame(8, 6);
    frame.Fill(colour);
    frames.push_back(frame);
  }
  ASSERT_TRUE(Save_Multipage_Graphic_File(file("show.gif").string(), frames, tcNone, 250, true));
  EXPECT_EQ(read_file(file("show.gif")).substr(0, 6), "GIF89a");
  const std::vector<TOvGraphic> loaded = Load_Multipage_Graphic_File(file("show.gif").string());
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0].Pixel(3, 3), Red_raster);
  EXPECT_EQ(loaded[1].Pixel(7, 5), Blue_raster);
  EXPECT_EQ(loaded[2].Pixel(0, 0), RGB_Color(0, 255, 0));
  // The extension decides here as well: PNG is not accepted for several pages, so the call returns
  // false.
  EXPECT_FALSE(Save_Multipage_Graphic_File(file("show.png").string(), frames));
  EXPECT_EQ(Load_Graphic_File(file("show.gif").string()), nullptr);  // single pictures are not read from GIF
}

TEST_F(GraphicsTest, a_full_disk_keeps_the_previous_picture_in_every_format) {
  const TOvGraphic picture = Test_Picture(40, 30);
  const TOvGraphic other = Test_Picture(40, 30, 7);
  // The multipage savers catch this vector by reference and ignore the picture passed to them, so
  // it has to outlive the list of savers.
  std::vector<TOvGraphic> pages{picture, other};
  using TSave = std::function<bool(const std::string&, const TOvGraphic&)>;
  const std::vector<std::pair<std::string, TSave>> savers{
      {"p.png",
       [](const std::string& f, const TOvGraphic& g) {
         // The graphic comes in as const and serves the other savers too, so Save_Png_File gets a
         // copy of its own.
         TOvGraphic c(g);
         return Save_Png_File(c, f, false, false, 0, false, 0);
       }},
      {"q.png",
       [](const std::string& f, const TOvGraphic& g) {
         const std::vector<std::uint32_t> pixels = g.Pixels_ARGB32();
         return Save_Opaque_Png(pixels.data(), g.Width(), g.Height(), static_cast<std::size_t>(g.Width()), 96, 96,
                                0xFFFFFF, -1, 2, f);
       }},
      {"p.bmp", [](const std::string& f, const TOvGraphic& g) { return Save_Bmp_File(g, f, pf24bit); }},
      {"p.jpg", [](const std::string& f, const TOvGraphic& g) { return Save_Jpeg_File(g, f, 90, ifTrueColor); }},
      {"p.tif", [](const std::string& f, const TOvGraphic& g) { return Save_Tiff_File(g, f, tcLZW, ifTrueColor, 96); }},
      {"p.tga",
       [](const std::string& f, const TOvGraphic& g) {
         return Save_Graphic_File(f, &g, 90, ifTrueColor, tcLZW, ifTrueColor, pf24bit);
       }},
      {"p.pcx",
       [](const std::string& f, const TOvGraphic& g) {
         return Save_Graphic_File(f, &g, 90, ifTrueColor, tcLZW, ifTrueColor, pf24bit);
       }},
      {"m.tif", [&](const std::string& f, const TOvGraphic&) { return Save_Multipage_Graphic_File(f, pages, tcLZW); }},
      {"m.gif", [&](const std::string& f,
                    const TOvGraphic&) { return Save_Multipage_Graphic_File(f, pages, tcNone, 100, true); }},
  };
  for (const auto& [name, save] : savers) {
    SCOPED_TRACE(name);
    const std::string target = file(name).string();
    // The first save runs with room enough and gives the file that the failed saves must leave as
    // it is. Its size also sets where the second failure happens.
    ASSERT_TRUE(save(target, picture));
    const std::string before = read_file(target);
    // The disk is full, or fills up halfway through the new picture: the
    // save fails with the disk's reason and the old picture stays whole.
    for (const std::uint64_t room : {std::uint64_t{0}, std::uint64_t{before.size() / 2}}) {
      // The limit lasts until the end of this turn of the loop. With room 0 the first write fails;
      // with half the old size the failure comes after part of the data has gone out.
      platform::TScopedWriteFailure full_disk(room);
      try {
        save(target, other);
        // Reached whenever the save returns, with true or false alike: a full disk must come out
        // as an exception.
        ADD_FAILURE() << "a save on a full disk reported success";
      } catch (const EOvError& error) {
        EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
      }
    }
    // Both failures have happened by now, so a saver that wrote straight into the target would
    // show a cut or emptied file here.
    EXPECT_EQ(read_file(target), before);
  }
  // Neither temporary files beside the pictures nor scratch pages are left.
  for (const auto& folder : {environment.root(), environment.temp()})
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_TRUE(entry.path().filename().string().front() != '.' &&
                  entry.path().filename().string().find("multipage") == std::string::npos)
          << entry.path();
}

TEST(raster_transform, rotation_modes_and_resize_errors) {
  TOvGraphic wide(200, 100);
  wide.Fill(Red_raster);
  struct TCase {
    int mode, width, height;
  };
  // Turned by 90 degrees, 200 x 100 becomes 100 x 200 in mode 0, which lets the picture grow. Mode
  // 1 shrinks the result to the old height of 100, which halves the width to 50.
  for (const TCase& c : std::vector<TCase>{{0, 100, 200}, {1, 50, 100}}) {
    const auto rotated = Rotate_Graphic(wide, c.mode, Blue_raster, 90);
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->Width(), c.width) << c.mode;
    EXPECT_EQ(rotated->Height(), c.height) << c.mode;
  }
  // Mode 3 is not a known mode and gives null, but an angle of 0 is answered with a copy whatever
  // the mode, as the next check shows.
  EXPECT_EQ(Rotate_Graphic(wide, 3, Blue_raster, 90), nullptr);
  EXPECT_EQ(Rotate_Graphic(wide, 3, Blue_raster, 0)->Width(), 200);  // angle 0: a copy
  TOvGraphic square(60, 60);
  square.Fill(Red_raster);
  // Mode 2 keeps the original size. The sides of the turned square lie 30 pixels from the centre,
  // while a corner of the picture is about 42 away, so the corner shows the background colour.
  const auto cropped = Rotate_Graphic(square, 2, Blue_raster, 45);
  ASSERT_NE(cropped, nullptr);
  EXPECT_EQ(cropped->Width(), 60);
  EXPECT_EQ(cropped->Height(), 60);
  EXPECT_EQ(cropped->Pixel(30, 30), Red_raster);
  EXPECT_EQ(cropped->Pixel(0, 0), Blue_raster);  // a corner uncovered by the turned square
  try {
    // A default graphic has no pixels to resize. The message carries the requested size, so the
    // failing call can be recognised.
    Resized_Graphic_Copy(TOvGraphic(), 10, 12, rfMitchell);
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "The image is empty - output width=10 height=12");
  }
  TOvGraphic grey;
  Convert_Image_Format(Test_Picture(5, 4), grey, ifGray16);
  // Sixteen greys need 4 bits per pixel, as 2 to the power of 4 is 16.
  EXPECT_EQ(grey.Format(), ifGray16);
  EXPECT_EQ(grey.Bits_Per_Pixel(), 4);
}

TEST(raster_drawing, blending_fitting_and_strips_draw_where_asked) {
  TOvGraphic red(20, 10);
  red.Fill(Red_raster);
  QImage canvas_image = white_image(100, 100);
  TRect used{};
  {
    // The block ends the painter before the image is read and later replaced by a new one.
    QPainter painter(&canvas_image);
    Draw_Graphic_Blended(painter, red, {0, 0, 100, 100}, false, 50, -1, used);
  }
  // The 20 x 10 picture is enlarged five times to the full width of 100, which makes it 50 high
  // and leaves the lower half of the area white.
  EXPECT_EQ(used.Right, 100);
  EXPECT_EQ(used.Bottom, 50);  // fitted to the 2:1 picture
  const QRgb half = canvas_image.pixel(10, 10);
  EXPECT_EQ(qRed(half), 255);
  // Red at half strength over white keeps red at 255 and lowers green to 255 - 128 = 127; the
  // tolerance of 1 allows for rounding.
  EXPECT_NEAR(qGreen(half), 127, 1);  // source alpha 128 of 255
  EXPECT_EQ(pixel_color(canvas_image, 10, 60), 0xFFFFFF);

  canvas_image = white_image(100, 100);
  {
    QPainter painter(&canvas_image);
    Draw_Graphic_Fitted(painter, red, {0, 0, 40, 100}, false, used);
  }
  EXPECT_EQ(red.Width(), 40);  // the picture itself was resized
  EXPECT_EQ(red.Height(), 20);
  // At 40 x 20 the last covered row is 19, so this pixel and the one below it mark the exact edge.
  EXPECT_EQ(pixel_color(canvas_image, 39, 19), Red_raster);
  EXPECT_EQ(pixel_color(canvas_image, 39, 20), 0xFFFFFF);

  TOvGraphic halves(10, 20);
  // The upper ten rows are red and the lower ten blue, so a strip taken from the wrong part of the
  // picture would have the wrong colour.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) halves.Set_Pixel(x, y, y < 10 ? Red_raster : Blue_raster);
  QImage tall = white_image(30, 3000);
  {
    QPainter painter(&tall);
    Draw_Graphic_In_Strips(painter, halves, {0, 0, 30, 3000}, 30, 3000);
  }
  // One source row covers 3000 / 20 = 150 rows here. Row 100 belongs to source row 0 and row 2900
  // to source row 19, both far from the change of colour at 1500.
  EXPECT_EQ(pixel_color(tall, 5, 100), Red_raster);
  EXPECT_EQ(pixel_color(tall, 5, 2900), Blue_raster);
}
