#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

#include "core/records.h"
#include "graphics_tables/raster_image.h"

class QOpenGLContext;
class QPrinter;

// Off-screen rendering of the 3D view at any size. One OpenGL viewport (and
// one framebuffer object) cannot exceed the implementation's limits, so the
// picture is cut into a grid of equal tiles; each tile is drawn by the
// viewer's normal drawing routine with an orthographic box that shows only
// that tile's part of the view, and copied into the big image or stretched
// onto the printer page. The tiles' boxes meet exactly at pixel borders, so
// the seams do not show.

// The largest tile: the maximum viewport (and renderbuffer) size read once
// from OpenGL when the viewer first makes its context.
struct TMaxTileSize {
  std::int32_t Width = 4096;
  std::int32_t Height = 4096;
};
TMaxTileSize& Max_Tile_Size();
// Reads the limits from the current context into Max_Tile_Size.
void Read_Max_Tile_Size();

// One tile as the owner draws it: the viewport size in pixels and the part
// of the unit view box (left, right, bottom, top of -1..1) it shows.
struct TTileView {
  std::int32_t Width = 0, Height = 0;
  double Left = -1, Right = 1, Bottom = -1, Top = 1;
};

// What the renderers need of the viewer that owns them.
class ITileRenderOwner {
 public:
  virtual ~ITileRenderOwner() = default;
  // The on-screen panel's size in pixels.
  virtual std::int32_t PanelWidth() const = 0;
  virtual std::int32_t PanelHeight() const = 0;
  // Set while rendering off screen (the panel is not repainted then) and
  // the factor by which texts and symbols grow with the output.
  virtual void SetPrinting(bool printing) = 0;
  virtual void SetTextScaler(float scaler) = 0;
  // Draws the whole picture into the current context with the tile's
  // viewport and projection box; false when it could not.
  virtual bool DrawTile(const TTileView& tile) = 0;
  // The panel's context, whose display lists and textures the off-screen
  // context shares; nullptr when the panel has none.
  virtual QOpenGLContext* PanelContext() const = 0;
  // The light positions are set inside the drawing routine itself.
};

// How a picture of Width x Height pixels is cut: the tile size is halved
// until it fits the limit; the tiles cover AdjWidth x AdjHeight pixels, so
// the last columns or rows of a size that is no multiple stay background.
struct TTileLayout {
  std::int32_t TileWd = 0, TileHt = 0, TilesX = 0, TilesY = 0, AdjWidth = 0, AdjHeight = 0;
};
TTileLayout Calculate_Image_Tiles(std::int32_t width, std::int32_t height, const TMaxTileSize& limit);

// How a print is cut: the printed size keeps the view's aspect and fills the
// printable area in one direction; tiles are rendered at TileRes dots per
// inch (the printer's resolution halved down to MaxRes) and each is
// stretched to PrnAdjWd x PrnAdjHt printer pixels.
struct TPrintLayout {
  std::int32_t PrnWidth = 0, PrnHeight = 0, TileRes = 0;
  std::int32_t TileWd = 0, TileHt = 0, TilesX = 0, TilesY = 0, PrnAdjWd = 0, PrnAdjHt = 0;
};
TPrintLayout Calculate_Print_Tiles(std::int32_t printable_width, std::int32_t printable_height, std::int32_t dpi_x,
                                   std::int32_t dpi_y, double view_aspect, std::int32_t max_res,
                                   const TMaxTileSize& limit);

// Renders the view to an image file. Calling order: create, set the
// properties, CalculateTileSize, and only when it succeeded Render, then
// Save.
class TXBitmap {
 public:
  explicit TXBitmap(ITileRenderOwner& AnOwner);
  virtual ~TXBitmap();
  TXBitmap(const TXBitmap&) = delete;
  TXBitmap& operator=(const TXBitmap&) = delete;

  std::int32_t Width = 0, Height = 0;
  std::string FileName;
  TColor BkColor = 0xFFFFFF;
  TPixelFormat PixelFormat = pf24bit;
  bool Silent = false;

  std::int32_t TileWd = 0, TileHt = 0, TilesX = 0, TilesY = 0, AdjWidth = 0, AdjHeight = 0;

  bool CalculateTileSize();
  // Failures are shown as "<reason> - unable to create output bitmap." and
  // give false with no image.
  bool Render();
  virtual bool Save();
  // The rendered picture (24-bit), empty before Render.
  TOvGraphic& DIB() { return m_dib; }

 protected:
  void progress(const std::string& text) const;
  ITileRenderOwner& Owner;
  TOvGraphic m_dib;
};

class TXJPEG : public TXBitmap {
 public:
  using TXBitmap::TXBitmap;
  std::int32_t Quality = 80;
  bool Save() override;
};

enum class TPngCompression { pcLow, pcMedium, pcHigh };

class TXPNG : public TXBitmap {
 public:
  using TXBitmap::TXBitmap;
  TPngCompression Compression = TPngCompression::pcLow;
  bool Transparent = false;
  TColor TransparentColor = 0;
  bool ProgressiveSave = false;
  bool Save() override;
};

class TXTIFF : public TXBitmap {
 public:
  using TXBitmap::TXBitmap;
  TTiffCompression Compression = tcPackBits;
  TImageFormat Format = ifTrueColor;
  bool Save() override;
};

// Prints the view on a printer (or a PDF file through a PDF printer).
class TXPrint {
 public:
  TXPrint(ITileRenderOwner& AnOwner, QPrinter& APrinter);
  std::int32_t MaxRes = 300;
  TPrintLayout Layout;
  // "No printers are installed." when the printer is a system printer and
  // there is none; other failures "<reason> - unable to calculate the tile size.".
  bool CalculateTileSize();
  // Raises EOvError on a rendering failure after restoring the owner.
  bool Print();

 private:
  ITileRenderOwner& Owner;
  QPrinter& Printer;
};

// Renders tiles through an off-screen context and framebuffer object; the
// renderers above share it.
class TTileRenderer {
 public:
  TTileRenderer(ITileRenderOwner& owner, std::int32_t tile_width, std::int32_t tile_height);
  ~TTileRenderer();
  TTileRenderer(const TTileRenderer&) = delete;
  TTileRenderer& operator=(const TTileRenderer&) = delete;
  // Draws the tile in column `column` (from the left) and row `row` (from the
  // top) of a tiles_x x tiles_y grid and returns its picture.
  QImage RenderTile(std::int32_t column, std::int32_t row, std::int32_t tiles_x, std::int32_t tiles_y);

 private:
  struct TState;
  ITileRenderOwner& m_owner;
  std::unique_ptr<TState> m_state;
};
