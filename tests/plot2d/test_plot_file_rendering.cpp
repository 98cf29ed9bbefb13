/*
 * Renders a small plot saved on disk to PNG, BMP, TIFF, JPEG and EMF, and checks the results by
 * reading the written files back. The fixture saves a plot whose two halves differ in colour, so a
 * wrong scale, offset or channel order shows up as a wrong pixel. The raster and metafile calls
 * take the path of the saved plot, not the plot in memory, so a test that changes the plot must
 * save it again before rendering. Further tests check the size limit, failed writes, extents,
 * world file names and metafile scales, where the numbers follow from the plot's 10 x 5 units.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <filesystem>

#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/plot_extents.h"
#include "plot2d/render/plot_file_rendering.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot_fixture.h"
#include "coords/world_file.h"

using ov_test::pixel_color;
using ov_test::PlotTest;
using ov_test::read_file;

namespace {

// Red is in the lowest byte, then green, then blue, so 0x00FFFF is red plus green, which makes
// yellow.
constexpr TColor Red_plot_file_rendering = 0x0000FF, Yellow_plot_file_rendering = 0x00FFFF;

}  // namespace

// A plot 10 x 5 units: the left half red, the right half yellow.
class PlotFileRenderingTest : public PlotTest {
 protected:
  std::string plot_file;

  void SetUp() override {
    PlotTest::SetUp();
    // The two squares share the edge x = 5, so the colour changes there with no background between
    // them.
    Stage({{0, 0}, {5, 0}, {5, 5}, {0, 5}});
    plot->save_polyfill(0, true, Red_plot_file_rendering, false, LType{}, false, 1, LType{}, 1, 100, true);
    Stage({{5, 0}, {10, 0}, {10, 5}, {5, 5}});
    plot->save_polyfill(0, true, Yellow_plot_file_rendering, false, LType{}, false, 1, LType{}, 1, 100, true);
    plot_file = file("halves.Ov2D").string();
    // A fatal failure in SetUp keeps the test body from running, so no test renders from a plot
    // file that was not saved.
    ASSERT_TRUE(plot->SaveToFile(plot_file));
  }

  // 2 units per inch at 300 pixels per inch over the plot's own extents.
  TPlotRasterOptions Options(std::int32_t kind) const {
    // Width, Height, scale and Resolution depend on each other: 10 units / 2 units per inch * 300
    // pixels per inch = 1500 pixels, and 5 / 2 * 300 = 750. A test that changes one of them alone
    // changes which part of the plot fits in the picture.
    TPlotRasterOptions options;
    options.Kind = kind;
    options.Width = 1500;
    options.Height = 750;
    options.X_Scale = options.Y_Scale = 2;
    options.Resolution = 300;
    options.Rectangle = Make_Rectangle(0, 0, 10, 5);
    return options;
  }
};

// The expected world file follows from the page: a pixel is 10 / 1500 = 0.0066666667 units wide,
// and the y step is negative because rows run downwards. The last two lines are the centre of the
// top left pixel, half a pixel in from the corner (0, 5): x = 0.0033333333 and y = 5 -
// 0.0033333333 = 4.9966666667.
TEST_F(PlotFileRenderingTest, png_holds_the_resolution_in_pixels_per_plotted_inch_with_its_world_file) {
  const std::string png = file("halves.png").string();
  TPlotRasterOptions options = Options(prkPng);
  options.CreateWorldFile = true;
  Render_Plot_File_To_Raster(plot_file, png, options);

  QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(1500, 750));
  // x = 5 units falls on pixel column 750: 2.5 inches at 300 pixels each.
  for (const auto& [x, colour] : {std::pair{5, Red_plot_file_rendering}, std::pair{740, Red_plot_file_rendering}, std::pair{760, Yellow_plot_file_rendering}, std::pair{1490, Yellow_plot_file_rendering}})
    EXPECT_EQ(pixel_color(image, x, 375), static_cast<int>(colour)) << "column " << x;
  // Rows 5 and 745 lie close to the top and bottom edges, so the fill must span the full height
  // and not just the middle row.
  EXPECT_EQ(pixel_color(image, 20, 5), static_cast<int>(Red_plot_file_rendering));
  EXPECT_EQ(pixel_color(image, 20, 745), static_cast<int>(Red_plot_file_rendering));

  // Three-character convention: .png -> .pgw.
  EXPECT_EQ(read_file(file("halves.pgw")),
            "0.0066666667\n0.0\n0.0\n-0.0066666667\n0.0033333333\n4.9966666667\n");
}

// The PNG options' compression (Low, Medium, High) reaches the file: the
// same pixels, fewer bytes the higher it is.
TEST_F(PlotFileRenderingTest, png_compression_chosen_sizes_the_file_and_keeps_the_pixels) {
  std::vector<std::uintmax_t> sizes;
  std::vector<QImage> images;
  // Both ends of the compression range go to files of their own, so index 0 holds the Low result
  // and index 1 the High one.
  for (const std::int32_t compression : {0, 2}) {
    const std::string png = file("halves" + std::to_string(compression) + ".png").string();
    TPlotRasterOptions options = Options(prkPng);
    options.PngCompression = compression;
    Render_Plot_File_To_Raster(plot_file, png, options);
    sizes.push_back(std::filesystem::file_size(png));
    images.emplace_back(QString::fromStdString(png));
  }
  EXPECT_LT(sizes[1], sizes[0]);
  // Both pictures are brought to one pixel format first, so that the comparison is about colours
  // and not about how a file stores them.
  EXPECT_EQ(images[0].convertToFormat(QImage::Format_RGB32), images[1].convertToFormat(QImage::Format_RGB32));
}

// At 150 pixels per unit the world file puts row r from 5 - r / 150 down to
// 5 - (r + 1) / 150; a line drawn in the plot lies in the row that holds it.
TEST_F(PlotFileRenderingTest, lines_lie_on_the_rows_their_world_file_gives_them) {
  struct Case {
    double y;
    int row;
  };
  // Each y is the middle of its row: (5 - y) * 150 gives 374.5, 749.5 and 0.5, so rounding noise
  // cannot push a line into a neighbouring row. The last two cases are the bottom and top rows of
  // the picture.
  const Case cases[] = {{2.5 + 1.0 / 300, 374}, {1.0 / 300, 749}, {5 - 1.0 / 300, 0}};
  for (const Case& c : cases) plot->Save_Line(0, LType{}, 0, c.y, 10, c.y, true);
  // The lines exist only in memory until this save, and the renderer reads the file.
  ASSERT_TRUE(plot->SaveToFile(plot_file));
  const std::string png = file("lines.png").string();
  TPlotRasterOptions options = Options(prkPng);
  options.CreateWorldFile = true;
  Render_Plot_File_To_Raster(plot_file, png, options);

  QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(1500, 750));
  for (const Case& c : cases) {
    EXPECT_EQ(pixel_color(image, 20, c.row), static_cast<int>(clBlack)) << "y " << c.y;
    // The rows above and below must not be black, which proves the line is one pixel thick. Rows 0
    // and 749 have one neighbour outside the picture, hence the range check.
    for (const int next : {c.row - 1, c.row + 1})
      if (next >= 0 && next < image.height())
        EXPECT_NE(pixel_color(image, 20, next), static_cast<int>(clBlack)) << "y " << c.y << " row " << next;
  }
  EXPECT_EQ(read_file(file("lines.pgw")),
            "0.0066666667\n0.0\n0.0\n-0.0066666667\n0.0033333333\n4.9966666667\n");
}

TEST_F(PlotFileRenderingTest, transparent_png_leaves_undrawn_pixels_transparent) {
  const std::string png = file("half.png").string();
  TPlotRasterOptions options = Options(prkPng);
  options.Width = 3000;  // twice the plot's width: the right half stays empty
  options.PngTransparent = true;
  options.PngTransparentColor = 0xFFFFFF;
  Render_Plot_File_To_Raster(plot_file, png, options);
  QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.width(), 3000);
  // At 150 pixels per unit column 2500 is x = 16.7, beyond the plot's end at 10, while column 100
  // is x = 0.67, inside the red half.
  EXPECT_EQ(qAlpha(image.pixel(2500, 375)), 0);
  EXPECT_EQ(qAlpha(image.pixel(100, 375)), 255);
}

TEST_F(PlotFileRenderingTest, kinds_and_pixel_formats_are_written_as_asked) {
  struct Case {
    std::int32_t kind, pixel_format;
    std::string name;
    std::int32_t bits;
  };
  // Kind 99 is none of the named kinds used here and is expected to give the same picture as a
  // JPEG request. The bits column is compared for the BMP cases alone.
  for (const Case& c : {Case{prkBmp, 1, "a.bmp", 8}, Case{prkBmp, 7, "b.bmp", 4}, Case{prkBmp, 3, "c.bmp", 24},
                        Case{prkTiff, 0, "d.tif", 24}, Case{prkJpeg, 3, "e.jpg", 24}, Case{99, 3, "f.jpg", 24}}) {
    TPlotRasterOptions options = Options(c.kind);
    options.PixelFormat = c.pixel_format;
    // The page stays 5 x 2.5 inches: 5 * 30 = 150 and 2.5 * 30 = 75 pixels, so the whole plot
    // still fits.
    options.Width = 150;
    options.Height = 75;
    options.Resolution = 30;
    Render_Plot_File_To_Raster(plot_file, file(c.name).string(), options);
    const auto graphic = Load_Graphic_File(file(c.name).string());
    ASSERT_NE(graphic, nullptr) << c.name;
    EXPECT_EQ(graphic->Width(), 150) << c.name;
    if (c.kind == prkBmp) {
      EXPECT_EQ(graphic->Bits_Per_Pixel(), c.bits) << c.name;
    }
    if (c.kind == prkJpeg || c.kind == 99) {
      // Lossy, but the halves keep their colours.
      const TColor left = graphic->Pixel(30, 37), right = graphic->Pixel(120, 37);
      // Columns 30 and 120 are x = 2 and x = 8, well away from the colour change at 5, where lossy
      // compression blurs most. Limits stand in for exact values: strong red with little green on
      // the left, strong green on the right.
      EXPECT_GT(left & 0xFF, 200u);
      EXPECT_LT((left >> 8) & 0xFF, 60u);
      EXPECT_GT((right >> 8) & 0xFF, 200u);
    }
  }
  // TIFF format 0 is black and white.
  TPlotRasterOptions options = Options(prkTiff);
  options.TiffFormat = 0;
  options.TiffCompression = 1;
  options.Width = 150;
  options.Height = 75;
  options.Resolution = 30;
  Render_Plot_File_To_Raster(plot_file, file("bw.tif").string(), options);
  const auto bw = Load_Graphic_File(file("bw.tif").string());
  ASSERT_NE(bw, nullptr);
  EXPECT_EQ(bw->Bits_Per_Pixel(), 1);
}

TEST_F(PlotFileRenderingTest, pictures_beyond_the_size_limit_are_refused_before_drawing) {
  const struct {
    double width, height;
    // Two limits show here. 32768 x 2 is refused for its side although it has few pixels, and
    // 20000 x 20000 for its 400 million pixels although both sides are allowed; 32767 x 8192,
    // about 268 million, still passes. NaN, infinity and negative sizes must be refused too, which
    // is why the sizes are doubles.
    bool allowed;
  } cases[] = {{32767, 8192, true},   {1, 1, true},     {216587, 1200, false}, {32768, 2, false},
               {20000, 20000, false}, {NAN, 10, false}, {10, HUGE_VAL, false}, {-1E300, 10, false}};
  for (const auto& c : cases) {
    if (c.allowed)
      EXPECT_NO_THROW(Check_Raster_Size(c.width, c.height)) << c.width << " " << c.height;
    else
      EXPECT_THROW(Check_Raster_Size(c.width, c.height), EOvError) << c.width << " " << c.height;
  }
  TPlotRasterOptions options = Options(prkPng);
  options.Width = 216587;
  EXPECT_THROW(Render_Plot_File_To_Raster(plot_file, file("wide.png").string(), options), EOvError);
  // The refusal must come before the output is created, so no partial picture is left behind.
  EXPECT_FALSE(std::filesystem::exists(file("wide.png")));
}

TEST_F(PlotFileRenderingTest, a_missing_plot_file_renders_nothing_and_says_so) {
  EXPECT_THROW(Render_Plot_File_To_Raster(file("none.Ov2D").string(), file("none.png").string(), Options(prkPng)),
               EOvError);
  EXPECT_FALSE(std::filesystem::exists(file("none.png")));
}

TEST_F(PlotFileRenderingTest, an_image_that_cannot_be_written_leaves_the_world_file_as_it_was) {
  // A folder in the picture's place: the picture cannot be written.
  const std::string png = file("blocked.png").string();
  // A directory of the same name makes opening the picture for writing fail without relying on
  // file permissions.
  std::filesystem::create_directory(png);
  ov_test::write_file(file("blocked.pgw"), "earlier picture\n");
  TPlotRasterOptions options = Options(prkPng);
  options.CreateWorldFile = true;
  EXPECT_THROW(Render_Plot_File_To_Raster(plot_file, png, options), EOvError);
  // The old text survives only if the world file is written after the picture has succeeded; the
  // other order would leave a world file that describes no picture.
  EXPECT_EQ(read_file(file("blocked.pgw")), "earlier picture\n");

  // The same options work at a free path, so the failure above came from the blocked name.
  Render_Plot_File_To_Raster(plot_file, file("free.png").string(), options);
  EXPECT_TRUE(std::filesystem::exists(file("free.png")));
  EXPECT_TRUE(std::filesystem::exists(file("free.pgw")));
}

TEST_F(PlotFileRenderingTest, simple_image_follows_the_plot_proportions_and_the_extension) {
  const std::string bmp = file("simple.bmp").string();
  Render_Plot_File_To_Image(plot_file, bmp, 440, 0.05, true);
  QImage image(QString::fromStdString(bmp));
  // 11 x 5.5 units with the margins: 440 x 220 pixels.
  ASSERT_EQ(image.size(), QSize(440, 220));
  // The scale is 440 / 11 = 40 pixels per unit and the left margin is 0.5 units, or 20 pixels.
  // Column 5 is therefore margin, column 100 is x = 2 and column 350 is x = 8.25.
  EXPECT_EQ(pixel_color(image, 5, 110), 0xFFFFFF);  // margin
  EXPECT_EQ(pixel_color(image, 100, 110), static_cast<int>(Red_plot_file_rendering));
  EXPECT_EQ(pixel_color(image, 350, 110), static_cast<int>(Yellow_plot_file_rendering));
  EXPECT_TRUE(std::filesystem::exists(file("simple.bpw")));
}

TEST_F(PlotFileRenderingTest, extents_are_measured_with_and_without_margin) {
  Rectangle_Type r{};
  double width = 0, height = 0, diagonal = 0;
  // The results come back through the reference arguments, with the diagonal before the height.
  // Mind this order, since all three are doubles and a swap would compile.
  Get_Plot_Extents_And_Size(*plot, r, width, diagonal, height);
  EXPECT_EQ(r, Make_Rectangle(0, 0, 10, 5));
  EXPECT_DOUBLE_EQ(diagonal, std::sqrt(125.0));
  Fit_Plot_Extents_With_Margin(*plot, r, width, 0.05, diagonal, height);
  // The margin is a share of each side's own length, added at both ends: 0.05 * 10 = 0.5 in x and
  // 0.05 * 5 = 0.25 in y.
  EXPECT_EQ(r, Make_Rectangle(-0.5, -0.25, 10.5, 5.25));
  EXPECT_DOUBLE_EQ(width, 11);
  EXPECT_DOUBLE_EQ(height, 5.5);

  auto point = New_Plot();
  point->Save_Line(0, LType{}, 3, 4, 3, 4, true);
  // This plot is never saved, so its header is brought up to date explicitly before it is
  // measured.
  point->Update_Header();
  Get_Plot_Extents_And_Size(*point, r, width, diagonal, height);
  // A plot that is a single point has a diagonal of exactly 0, so a caller that divides by it has
  // to check first.
  EXPECT_EQ(diagonal, 0);
}

TEST(WorldFile, names_and_six_lines) {
  // With true a "w" is appended to the full name. With false the extension becomes its first and
  // last letters plus "w", so tiff gives tfw.
  EXPECT_EQ(World_File_Name("/a/photo.jpg", true), "/a/photo.jpgw");
  EXPECT_EQ(World_File_Name("/a/photo.jpg", false), "/a/photo.jgw");
  EXPECT_EQ(World_File_Name("/a/map.tiff", false), "/a/map.tfw");
  EXPECT_EQ(World_File_Name("/a/map.png", false), "/a/map.pgw");
  EXPECT_EQ(Generic_World_File_Name("/a/map.png"), "/a/map.wld");
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("ov_world_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string image = (folder / "m.png").string();
  // The pixel size is 1000 / 100 = 10 by 500 / 50 = 10, and the top left pixel centre is (0 + 5,
  // 500 - 5). The call returns the path it wrote.
  EXPECT_EQ(Write_World_File(image, true, 100, 50, 0, 1000, 0, 500), image + "w");
  EXPECT_EQ(read_file(image + "w"), "10.0000000000\n0.0\n0.0\n-10.0000000000\n5.0000000000\n495.0000000000\n");
  std::filesystem::remove_all(folder);
}

namespace {

struct TEmfRecord {
  std::uint32_t type;
  std::string data;  // after type and size
};

std::uint32_t U32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Reads four bytes as a little-endian number, highest byte first. The cast to unsigned char
  // stops bytes above 0x7F from being sign-extended, and at() throws when the offset runs past the
  // end.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

std::vector<TEmfRecord> Emf_Records(const std::string& bytes) {
  std::vector<TEmfRecord> records;
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    const std::uint32_t type = U32(bytes, at), size = U32(bytes, at + 4);
    // A size below 8 would make the subtraction below wrap, and a size of 0 would never advance.
    // Stopping here leaves fewer records than the header counts, which the metafile test notices.
    if (size < 8 || at + size > bytes.size()) break;
    records.push_back({type, bytes.substr(at + 8, size - 8)});
    at += size;
  }
  return records;
}

}  // namespace

TEST(MetafileScales, follow_the_scaling_mode) {
  // 100 x 50 units widened by 1/200 on each side, on an 8 x 10 inch page.
  const Rectangle_Type extents = Make_Rectangle(-0.5, -0.25, 100.5, 50.25);
  double sx = 0, sy = 0;
  // The page height comes before its width in the arguments. The extents are 101 x 50.5 units: 101
  // / 8 = 12.625 and 50.5 / 10 = 5.05 units per inch. Keeping proportions takes the larger for
  // both axes, stretching gives y its own 5.05, and an exaggeration of 2 makes the x scale twice
  // the y scale, 10.1.
  ASSERT_TRUE(Metafile_Scales(extents, msKeepProportions, 1, 10, 8, sx, sy));
  EXPECT_FLOAT_EQ(sx, 12.625f);
  EXPECT_FLOAT_EQ(sy, 12.625f);
  ASSERT_TRUE(Metafile_Scales(extents, msStretch, 1, 10, 8, sx, sy));
  EXPECT_FLOAT_EQ(sy, 5.05f);
  ASSERT_TRUE(Metafile_Scales(extents, msExaggeration, 2, 10, 8, sx, sy));
  EXPECT_FLOAT_EQ(sx, 10.1f);
  EXPECT_FLOAT_EQ(sy, 5.05f);
}

TEST_F(PlotFileRenderingTest, metafile_holds_the_fills_in_page_pixels) {
  const std::string emf = file("halves.emf").string();
  Render_Plot_File_To_Metafile(plot_file, emf, msKeepProportions, true, 1, 10, 8);
  const std::string bytes = read_file(emf);
  const auto records = Emf_Records(bytes);
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records.front().type, 1u);
  EXPECT_EQ(U32(bytes, 40), 0x464D4520u);        // " EMF"
  EXPECT_EQ(U32(bytes, 48), bytes.size());        // total size
  EXPECT_EQ(U32(bytes, 52), records.size());      // record count
  EXPECT_EQ(U32(bytes, 72), 768u);                // 10.1 units at 1.2625 per inch, 96 pixels each
  EXPECT_EQ(U32(bytes, 76), 384u);
  EXPECT_EQ(records.back().type, 14u);
  std::vector<std::uint32_t> brushes;
  std::vector<std::uint32_t> left_edges;
  for (const TEmfRecord& record : records) {
    // Offsets into data leave out the eight bytes of type and size, so the brush colour at byte 16
    // of its record is read at 8, and the left edge at byte 8 is read at 0.
    if (record.type == 39) brushes.push_back(U32(record.data, 8));
    if (record.type == 8) left_edges.push_back(U32(record.data, 0));
  }
  EXPECT_EQ(brushes, (std::vector<std::uint32_t>{Red_plot_file_rendering, Yellow_plot_file_rendering}));
  ASSERT_EQ(left_edges.size(), 2u);
  // The margin is 0.05 / 1.2625 * 96 = 3.8 pixels and x = 5 falls at 5.05 / 1.2625 * 96 = 384. One
  // pixel of tolerance allows for rounding.
  EXPECT_NEAR(left_edges[0], 4, 1);    // x = 0 after the 0.05-unit margin
  EXPECT_NEAR(left_edges[1], 384, 1);  // x = 5

  // Exaggeration 0 in that mode writes nothing.
  Render_Plot_File_To_Metafile(plot_file, file("none.emf").string(), msExaggeration, true, 0, 10, 8);
  EXPECT_FALSE(std::filesystem::exists(file("none.emf")));
  // This refusal arrives as a message box and not as an exception, unlike the raster errors above.
  EXPECT_EQ(box_texts().back(), "The vertical exaggeration must be greater than 0.");
  // A Windows metafile request writes an enhanced one.
  Render_Plot_File_To_Metafile(plot_file, file("old.wmf").string(), msStretch, false, 1, 10, 8);
  // The extension follows the format really written: old.wmf is asked for and old.emf appears.
  EXPECT_TRUE(std::filesystem::exists(file("old.emf")));
}
