// Off-screen tiled rendering: how pictures and prints are cut into tiles,
// that a picture drawn in many tiles equals the one drawn in one (no seams),
// and that a print reaches a PDF printer tile by tile.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QImage>
#include <QPrinter>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Scenaro3D/ui/tiled_render.h"
#include "core/zardoz_fixture.h"

namespace fs = std::filesystem;

namespace {

// Draws a smooth gradient over the whole view: red grows to the right,
// green upwards; the top half gets some blue, so that the halves differ.
class TGradientOwner : public ITileRenderOwner {
 public:
  int width = 200, height = 150;
  bool printing = false;
  float scaler = 1;
  int draws = 0;
  std::int32_t PanelWidth() const override { return width; }
  std::int32_t PanelHeight() const override { return height; }
  void SetPrinting(bool value) override { printing = value; }
  void SetTextScaler(float value) override { scaler = value; }
  QOpenGLContext* PanelContext() const override { return nullptr; }
  // The view spans -1 to 1 both ways, and the whole picture is drawn for every tile. Only the
  // projection changes, so a pixel's colour depends on its place in the view and not on the tile
  // it falls in.
  bool DrawTile(const TTileView& tile) override {
    ++draws;
    glViewport(0, 0, tile.Width, tile.Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(tile.Left, tile.Right, tile.Bottom, tile.Top, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    glColor3f(0, 0, 0);
    glVertex2d(-1, -1);
    glColor3f(1, 0, 0);
    glVertex2d(1, -1);
    glColor3f(1, 1, 0);
    glVertex2d(1, 0);
    glColor3f(0, 1, 0);
    glVertex2d(-1, 0);
    // Green starts again from 0 here, although the lower quad reached full green at the same
    // height. This leaves a sharp edge across the middle of the view, which the seam check has to
    // skip.
    glColor3f(0, 0, 0.5f);
    glVertex2d(-1, 0);
    glColor3f(1, 0, 0.5f);
    glVertex2d(1, 0);
    glColor3f(1, 1, 0.5f);
    glVertex2d(1, 1);
    glColor3f(0, 1, 0.5f);
    glVertex2d(-1, 1);
    glEnd();
    return true;
  }
};

// Max_Tile_Size() hands out a reference to a shared setting, so the old limit is put back before
// returning. The checks are EXPECT because ASSERT needs a void function; a failed one therefore
// still reaches the restore.
QImage render(TGradientOwner& owner, int width, int height, TMaxTileSize limit, int& tiles) {
  const TMaxTileSize saved = Max_Tile_Size();
  Max_Tile_Size() = limit;
  TXBitmap bitmap(owner);
  bitmap.Silent = true;
  bitmap.Width = width;
  bitmap.Height = height;
  EXPECT_TRUE(bitmap.CalculateTileSize());
  tiles = bitmap.TilesX * bitmap.TilesY;
  EXPECT_TRUE(bitmap.Render());
  Max_Tile_Size() = saved;
  const std::vector<std::uint32_t> pixels = bitmap.DIB().Pixels_ARGB32();
  // This QImage constructor only wraps the vector's memory, so copy() is needed to give the result
  // its own pixels before the vector is destroyed.
  return QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height, QImage::Format_RGB32).copy();
}

int channel_difference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

class TiledRenderTest : public ov_test::ZardozTest {};

TEST(TileLayout, ImagesAreCutIntoHalvedTiles) {
  struct TCase {
    int width, height, tile_wd, tile_ht, tiles_x, tiles_y, adj_width;
  };
  // Each side is halved on its own until it fits in 4096: 10000 goes to 5000 and then 2500, giving
  // 4 tiles, while 5000 needs one halving and gives 2. An odd 5001 halves to 2500, and two such
  // tiles cover only 5000.
  const TCase cases[] = {
      {3000, 2000, 3000, 2000, 1, 1, 3000},
      {10000, 5000, 2500, 2500, 4, 2, 10000},
      // The last pixel column stays background.
      {5001, 100, 2500, 100, 2, 1, 5000},
  };
  for (const TCase& c : cases) {
    const TTileLayout t = Calculate_Image_Tiles(c.width, c.height, {4096, 4096});
    EXPECT_EQ(t.TileWd, c.tile_wd) << c.width;
    EXPECT_EQ(t.TileHt, c.tile_ht) << c.width;
    EXPECT_EQ(t.TilesX, c.tiles_x) << c.width;
    EXPECT_EQ(t.TilesY, c.tiles_y) << c.width;
    EXPECT_EQ(t.AdjWidth, c.adj_width) << c.width;
  }
  // An empty picture gives zero tiles and no exception, unlike an empty print page, which throws.
  EXPECT_EQ(Calculate_Image_Tiles(0, 100, {4096, 4096}).TilesX, 0);
}

TEST(TileLayout, PrintsKeepTheViewsShapeAndRenderAtMostMaxRes) {
  // A view twice as wide as high on a page of 8000 x 10000 printer pixels.
  const TPrintLayout p = Calculate_Print_Tiles(8000, 10000, 600, 600, 2.0, 300, {4096, 4096});
  EXPECT_EQ(p.PrnWidth, 8000);
  EXPECT_EQ(p.PrnHeight, 4000);
  EXPECT_EQ((10000 - p.PrnHeight) / 2, 3000);
  EXPECT_EQ(p.TileRes, 300);
  // 8000 printer pixels at 600 dpi are 4000 pixels at the 300 dpi render resolution, which fits
  // within 4096, so a single tile is enough.
  EXPECT_EQ(p.TileWd, 4000);
  EXPECT_EQ(p.TilesX, 1);
  EXPECT_EQ(p.PrnAdjWd, 8000);
  for (const auto& [dpi, res] : {std::pair{600, 300}, std::pair{300, 300}, std::pair{1200, 300}})
    EXPECT_EQ(Calculate_Print_Tiles(2400, 2400, dpi, dpi, 1.0, 300, {4096, 4096}).TileRes, res) << dpi;
  // Tiles printed larger than rendered follow each other without gaps.
  const TPrintLayout small = Calculate_Print_Tiles(6000, 6000, 600, 600, 1.0, 300, {1000, 1000});
  EXPECT_EQ(small.TileRes, 300);
  // 6000 printer pixels at 600 dpi need 3000 rendered ones, halved to 1500 and then 750 to fit in
  // 1000. Each of the 4 tiles then covers 1500 printer pixels on paper.
  EXPECT_EQ(small.TileWd, 750);
  EXPECT_EQ(small.TilesX, 4);
  EXPECT_EQ(small.PrnAdjWd * small.TilesX, 6000);
  EXPECT_THROW(Calculate_Print_Tiles(0, 100, 300, 300, 1.0, 300, {4096, 4096}), std::exception);
}

TEST_F(TiledRenderTest, ManyTilesMakeThePictureOneTileMakes) {
  TGradientOwner owner;
  int one_tile = 0, many_tiles = 0;
  const QImage whole = render(owner, 512, 384, {4096, 4096}, one_tile);
  const QImage tiled = render(owner, 512, 384, {128, 128}, many_tiles);
  EXPECT_EQ(one_tile, 1);
  // The height is halved from 384 to 192 to 96, since 192 is still over the limit of 128. That
  // makes 4 tiles each way.
  EXPECT_EQ(many_tiles, 16);  // 128 x 96 tiles
  EXPECT_FALSE(owner.printing);
  EXPECT_EQ(owner.scaler, 1.0f);
  int worst = 0;
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 512; ++x) worst = std::max(worst, channel_difference(whole.pixel(x, y), tiled.pixel(x, y)));
  // Two levels out of 255 leave room for rounding in the colour interpolation.
  EXPECT_LE(worst, 2);
  // Across every tile border the gradient steps no more than inside a tile.
  for (int y = 4; y < 384; y += 37)
    for (int x = 127; x < 511; x += 128)
      EXPECT_LE(std::abs(qRed(tiled.pixel(x + 1, y)) - qRed(tiled.pixel(x, y))), 2) << x << "," << y;
  for (int x = 5; x < 512; x += 41)
    for (int y = 95; y < 383; y += 96) {
      // Rows 191 and 192 meet at the middle of the view, where green jumps by nearly its full
      // range by design. The borders below rows 95 and 287 lie inside a smooth gradient of about
      // 1.3 levels a row.
      if (y == 191) continue;
      EXPECT_LE(std::abs(qGreen(tiled.pixel(x, y + 1)) - qGreen(tiled.pixel(x, y))), 2) << x << "," << y;
    }
  // The top half of the view fills the top half of the picture.
  EXPECT_GT(qBlue(tiled.pixel(256, 10)), 100);
  EXPECT_LT(qBlue(tiled.pixel(256, 370)), 20);
  // Red runs left to right, green bottom to top.
  EXPECT_LT(qRed(tiled.pixel(2, 200)), 5);
  EXPECT_GT(qRed(tiled.pixel(509, 200)), 250);
  EXPECT_GT(qGreen(tiled.pixel(200, 2)), 250);
}

TEST_F(TiledRenderTest, ProgressLinesUnlessSilentAndTheTextScaleGrowsWithTheOutput) {
  TGradientOwner owner;
  const TMaxTileSize saved = Max_Tile_Size();
  Max_Tile_Size() = {64, 64};
  TXBitmap bitmap(owner);
  bitmap.Width = 128;
  bitmap.Height = 64;
  ASSERT_TRUE(bitmap.CalculateTileSize());
  // Texts scale with the output's height over the panel's.
  EXPECT_FLOAT_EQ(owner.scaler, 64.0f / 150.0f);
  ASSERT_TRUE(bitmap.Render());
  Max_Tile_Size() = saved;
  const std::vector<std::string> expected = {"Calculating tile size...", "Preparing to render...",
                                             "Rendering tile 1 of 2",    "Copying tile 1 of 2",
                                             "Rendering tile 2 of 2",    "Copying tile 2 of 2"};
  EXPECT_EQ(face.lines, expected);
  // CalculateTileSize() set the text scale for the output, and Render() must return it to 1 so
  // that the panel's own drawing is not affected.
  EXPECT_EQ(owner.scaler, 1.0f);
  EXPECT_EQ(owner.draws, 2);

  // Without a width and height both steps report failure by returning false.
  TXBitmap empty(owner);
  EXPECT_FALSE(empty.CalculateTileSize());
  EXPECT_FALSE(empty.Render());
}

TEST_F(TiledRenderTest, PrintsTileByTileOnAPdfPrinter) {
  TGradientOwner owner;
  owner.width = 200;
  owner.height = 100;
  // The process id keeps test runs going on at the same time from writing to the same file.
  const fs::path pdf = fs::temp_directory_path() / ("ov_tiles_" + std::to_string(::getpid()) + ".pdf");
  const TMaxTileSize saved = Max_Tile_Size();
  Max_Tile_Size() = {256, 256};
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setResolution(300);
    TXPrint print(owner, printer);
    // Rendering at 75 dpi for a 300 dpi printer means each tile is enlarged fourfold on the page.
    print.MaxRes = 75;
    ASSERT_TRUE(print.CalculateTileSize());
    EXPECT_EQ(print.Layout.TileRes, 75);
    EXPECT_NEAR(static_cast<double>(print.Layout.PrnWidth) / print.Layout.PrnHeight, 2.0, 0.01);
    // With a single tile the test would not show that tiles are joined on the page, so it stops
    // here.
    ASSERT_GT(print.Layout.TilesX * print.Layout.TilesY, 1);
    ASSERT_TRUE(print.Print());
    EXPECT_EQ(owner.draws, print.Layout.TilesX * print.Layout.TilesY);
  }
  Max_Tile_Size() = saved;
  EXPECT_FALSE(owner.printing);
  std::ifstream in(pdf, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // file's signature.
  EXPECT_EQ(text.str().rfind("%PDF", 0), 0u);
  EXPECT_NE(text.str().find("/Image"), std::string::npos);
  fs::remove(pdf);
}

TEST_F(TiledRenderTest, PngCompressionLevelsChangeTheFileNotThePicture) {
  TGradientOwner owner;
  std::uintmax_t sizes[2] = {0, 0};
  QImage pictures[2];
  for (int i = 0; i < 2; ++i) {
    TXPNG png(owner);
    png.Silent = true;
    png.Width = 400;
    png.Height = 300;
    png.Compression = i == 0 ? TPngCompression::pcLow : TPngCompression::pcHigh;
    png.FileName = (fs::temp_directory_path() / ("ov_tiles_" + std::to_string(::getpid()) + "_" + std::to_string(i) + ".png")).string();
    // The calls must run in this order, and && stops at the first that fails.
    ASSERT_TRUE(png.CalculateTileSize() && png.Render() && png.Save());
    sizes[i] = fs::file_size(png.FileName);
    // Both files are brought to one pixel format, so the comparison below is about colours alone.
    // The picture is fully in memory before its file is removed.
    pictures[i] = QImage(QString::fromStdString(png.FileName)).convertToFormat(QImage::Format_RGB32);
    fs::remove(png.FileName);
  }
  // PNG is lossless, so the higher level may only shrink the file and must leave every pixel
  // equal.
  EXPECT_LT(sizes[1], sizes[0]);
  EXPECT_EQ(pictures[0], pictures[1]);
}
