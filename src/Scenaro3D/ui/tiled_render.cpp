/*
 * Draws a scene larger than one OpenGL buffer as a grid of tiles and joins them into an image or a
 * printed page. CalculateTileSize picks the grid from the shared limits in Max_Tile_Size and sets
 * the owner's text scale; Render or Print then makes a TTileRenderer, whose off-screen context has
 * the owner draw each tile. For images Save comes last, as it writes the bitmap Render left in
 * m_dib. The text scale goes back to 1 after a render, so a further one has to follow a new
 * CalculateTileSize.
 */
#include "Scenaro3D/ui/tiled_render.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"

namespace tiled_render_detail {

std::string gl_error_text(GLenum code) {
  const GLubyte* text = gluErrorString(code);
  return text ? reinterpret_cast<const char*>(text) : std::to_string(code);
}

// Round half to even, as the printer layout asks.
std::int32_t round_even(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

std::int32_t screen_dpi() {
  if (QGuiApplication::primaryScreen()) return std::max(1, qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
  return 96;
}

// Sets the owner's printing state for the life of a render and gives it back
// in every case.
class TPrintingScope {
 public:
  explicit TPrintingScope(ITileRenderOwner& owner) : m_owner(owner) { m_owner.SetPrinting(true); }
  ~TPrintingScope() {
    m_owner.SetTextScaler(1);
    m_owner.SetPrinting(false);
  }
  TPrintingScope(const TPrintingScope&) = delete;
  TPrintingScope& operator=(const TPrintingScope&) = delete;

 private:
  ITileRenderOwner& m_owner;
};

}  // namespace tiled_render_detail

TMaxTileSize& Max_Tile_Size() {
  static TMaxTileSize size;
  return size;
}

// Needs a current OpenGL context. A query that fails leaves its zero in place, and zeros are
// ignored, so the former limits stand.
void Read_Max_Tile_Size() {
  GLint dims[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  GLint renderbuffer = 0;
  // The tiles are drawn into a framebuffer object, whose size is limited too.
  constexpr GLenum Max_Renderbuffer_Size = 0x84E8;
  glGetIntegerv(Max_Renderbuffer_Size, &renderbuffer);
  (void)glGetError();
  if (dims[0] > 0 && dims[1] > 0) {
    Max_Tile_Size().Width = dims[0];
    Max_Tile_Size().Height = dims[1];
  }
  if (renderbuffer > 0) {
    Max_Tile_Size().Width = std::min<std::int32_t>(Max_Tile_Size().Width, renderbuffer);
    Max_Tile_Size().Height = std::min<std::int32_t>(Max_Tile_Size().Height, renderbuffer);
  }
}

// Halves each side until it fits, then counts the whole tiles that go into it. A width of 5000
// with a limit of 2048 goes 5000, 2500, 1250 and gives 4 tiles. Halving drops odd pixels, so the
// grid may cover less than asked: 1023 with a limit of 100 ends at 63, and 16 tiles cover 1008,
// the AdjWidth.
TTileLayout Calculate_Image_Tiles(std::int32_t width, std::int32_t height, const TMaxTileSize& limit) {
  TTileLayout t;
  if (width <= 0 || height <= 0) return t;
  // The loop raises the limit to at least 1; with a limit of 0 the tile would shrink to 0 and the
  // division after it would fail.
  t.TileWd = width;
  while (t.TileWd > std::max(limit.Width, 1)) t.TileWd /= 2;
  t.TilesX = width / t.TileWd;
  t.AdjWidth = t.TileWd * t.TilesX;
  t.TileHt = height;
  while (t.TileHt > std::max(limit.Height, 1)) t.TileHt /= 2;
  t.TilesY = height / t.TileHt;
  t.AdjHeight = t.TileHt * t.TilesY;
  return t;
}

// Prn values are printer pixels, Tile values are pixels of the rendered tile. For 4800 x 6400 at
// 600 dpi, aspect 1.5, max_res 300 and a limit of 2048, the height shrinks to 3200, TileRes falls
// to 300, and the tile width of 2400 is halved to 1200. That makes 2 x 1 tiles of 1200 x 1600,
// each printed at 2400 x 3200.
TPrintLayout Calculate_Print_Tiles(std::int32_t printable_width, std::int32_t printable_height, std::int32_t dpi_x,
                                   std::int32_t dpi_y, double view_aspect, std::int32_t max_res,
                                   const TMaxTileSize& limit) {
  using tiled_render_detail::round_even;
  TPrintLayout p;
  if (printable_width <= 0 || printable_height <= 0 || dpi_x <= 0 || dpi_y <= 0 || view_aspect <= 0)
    throw EOvError("The printer reports no printable area");
  p.PrnWidth = printable_width;
  p.PrnHeight = printable_height;
  if (p.PrnHeight * view_aspect > p.PrnWidth) p.PrnHeight = round_even(p.PrnWidth / view_aspect);
  else p.PrnWidth = round_even(p.PrnHeight * view_aspect);
  p.TileRes = std::max(dpi_x, dpi_y);
  while (p.TileRes > std::max(max_res, 1)) p.TileRes /= 2;
  p.TileWd = round_even(static_cast<double>(p.TileRes) * p.PrnWidth / dpi_x);
  while (p.TileWd > std::max(limit.Width, 1)) p.TileWd /= 2;
  p.TilesX = std::max(1, round_even(static_cast<double>(p.PrnWidth) * p.TileRes / (static_cast<double>(dpi_x) * p.TileWd)));
  // Integer division gives all tiles the same whole size, so they meet without gaps when Print
  // steps by it; a remainder of fewer than TilesX pixels is left unprinted.
  p.PrnAdjWd = p.PrnWidth / p.TilesX;
  p.TileHt = round_even(static_cast<double>(p.TileRes) * p.PrnHeight / dpi_y);
  while (p.TileHt > std::max(limit.Height, 1)) p.TileHt /= 2;
  p.TilesY = std::max(1, round_even(static_cast<double>(p.PrnHeight) * p.TileRes / (static_cast<double>(dpi_y) * p.TileHt)));
  p.PrnAdjHt = p.PrnHeight / p.TilesY;
  return p;
}

// --- The off-screen tile renderer ------------------------------------------------------------------------

struct TTileRenderer::TState {
  // Members are destroyed from the last to the first, so the buffer goes before the context and
  // the context before its surface.
  QOffscreenSurface surface;
  QOpenGLContext context;
  std::unique_ptr<QOpenGLFramebufferObject> fbo;
  QOpenGLContext* previous = nullptr;
  QSurface* previous_surface = nullptr;
  std::int32_t width = 0, height = 0;
};

TTileRenderer::TTileRenderer(ITileRenderOwner& owner, std::int32_t tile_width, std::int32_t tile_height)
    : m_owner(owner), m_state(std::make_unique<TState>()) {
  using tiled_render_detail::gl_error_text;
  TState& s = *m_state;
  s.width = tile_width;
  s.height = tile_height;
  s.previous = QOpenGLContext::currentContext();
  s.previous_surface = s.previous ? s.previous->surface() : nullptr;
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(24);
  // With a panel its format replaces the one built above, and sharing gives this context the
  // panel's textures and display lists. The share context has to be set before create(), which is
  // when it takes effect.
  if (QOpenGLContext* panel = owner.PanelContext()) {
    format = panel->format();
    s.context.setShareContext(panel);
  }
  s.surface.setFormat(format);
  s.surface.create();
  if (!s.surface.isValid()) throw EOvError("Create context failed - no off-screen surface");
  s.context.setFormat(format);
  if (!s.context.create()) throw EOvError("Create context failed ");
  if (!s.context.makeCurrent(&s.surface)) throw EOvError("MakeCurrent rendering context failed ");
  QOpenGLFramebufferObjectFormat fbo_format;
  fbo_format.setAttachment(QOpenGLFramebufferObject::Depth);
  s.fbo = std::make_unique<QOpenGLFramebufferObject>(tile_width, tile_height, fbo_format);
  if (!s.fbo->isValid() || !s.fbo->bind()) {
    // The buffer is deleted while its context is still current, as its OpenGL objects can only be
    // freed there.
    s.fbo.reset();
    s.context.doneCurrent();
    throw EOvError(Format_Text("GL setup failed - no %d x %d drawing buffer", tile_width, tile_height));
  }
  // A fresh context takes its viewport from the off-screen surface, not from the buffer, so it is
  // set to the tile size.
  glViewport(0, 0, tile_width, tile_height);
  if (const GLenum code = glGetError(); code != GL_NO_ERROR) throw EOvError("GL setup failed " + gl_error_text(code));
}

TTileRenderer::~TTileRenderer() {
  TState& s = *m_state;
  if (s.fbo) {
    // Releasing and deleting the buffer need its own context, and another one may be current by
    // now.
    s.context.makeCurrent(&s.surface);
    s.fbo->release();
    s.fbo.reset();
  }
  s.context.doneCurrent();
  // The context that was current before (a panel drawing) is current again.
  if (s.previous && s.previous_surface) s.previous->makeCurrent(s.previous_surface);
}

QImage TTileRenderer::RenderTile(std::int32_t column, std::int32_t row, std::int32_t tiles_x, std::int32_t tiles_y) {
  using tiled_render_detail::gl_error_text;
  TState& s = *m_state;
  if (!s.context.makeCurrent(&s.surface)) throw EOvError("MakeCurrent rendering context failed ");
  s.fbo->bind();
  // The whole view is the box from -1 to 1 on both axes, with columns counted from the left and
  // rows from the top. With 4 x 2 tiles dx is 0.5 and dy is 1, so column 1, row 0 spans -0.5 to 0
  // across and 1 down to 0.
  const double dx = 2.0 / tiles_x, dy = 2.0 / tiles_y;
  TTileView tile;
  tile.Width = s.width;
  tile.Height = s.height;
  tile.Left = -1 + column * dx;
  tile.Right = tile.Left + dx;
  tile.Top = 1 - row * dy;
  tile.Bottom = tile.Top - dy;
  // The last tile ends exactly at the box's edge.
  if (column == tiles_x - 1) tile.Right = 1;
  if (row == tiles_y - 1) tile.Bottom = -1;
  (void)glGetError();
  const bool drawn = m_owner.DrawTile(tile);
  // Blending a translucent object also lowers the buffer's alpha, which the
  // screen ignores; read back with it, the picture would lighten every
  // translucent pixel, to white over a white background. The tile is made
  // opaque so that the picture shows what the window shows.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The mask is context state; left closed, it would keep the next tile's colours from being
  // written.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glFinish();
  if (const GLenum code = glGetError(); code != GL_NO_ERROR || !drawn)
    throw EOvError(Format_Text("Drawing to tile %d,%d failed %s", column + 1, row + 1,
                               code != GL_NO_ERROR ? gl_error_text(code) : std::string("(nothing drawn)")));
  // OpenGL rows start at the bottom; passing true flips them, so the image is top-down like the
  // picture or page it is drawn onto.
  return s.fbo->toImage(true).convertToFormat(QImage::Format_RGB32);
}

// --- Image files -------------------------------------------------------------------------------------------

TXBitmap::TXBitmap(ITileRenderOwner& AnOwner) : Owner(AnOwner) {}
TXBitmap::~TXBitmap() = default;

void TXBitmap::progress(const std::string& text) const {
  if (!Silent) Zardoz_Show_Line(text);
}

bool TXBitmap::CalculateTileSize() {
  progress("Calculating tile size...");
  if (Width <= 0 || Height <= 0) return false;
  // A picture 3000 pixels high against a panel of 600 gives a text scale of 5.
  Owner.SetTextScaler(static_cast<float>(Height) / std::max(Owner.PanelHeight(), 1));
  const TTileLayout t = Calculate_Image_Tiles(Width, Height, Max_Tile_Size());
  TileWd = t.TileWd;
  TileHt = t.TileHt;
  TilesX = t.TilesX;
  TilesY = t.TilesY;
  AdjWidth = t.AdjWidth;
  AdjHeight = t.AdjHeight;
  return true;
}

bool TXBitmap::Render() {
  if (Width <= 0 || Height <= 0 || TileWd <= 0 || TileHt <= 0) return false;
  try {
    // Made inside the try block and before the renderer, so the renderer is gone before the
    // owner's state is given back, and both are done before a failure is reported.
    tiled_render_detail::TPrintingScope printing(Owner);
    QImage picture(Width, Height, QImage::Format_RGB32);
    // This colour stays visible where the tiles stop short of the full size, at the right and
    // bottom edges when AdjWidth or AdjHeight is smaller.
    picture.fill(QColor(BkColor & 0xFF, (BkColor >> 8) & 0xFF, (BkColor >> 16) & 0xFF));
    progress("Preparing to render...");
    TTileRenderer renderer(Owner, TileWd, TileHt);
    QPainter painter(&picture);
    const std::int32_t total = TilesX * TilesY;
    std::int32_t number = 0;
    for (std::int32_t column = 0; column < TilesX; ++column) {
      for (std::int32_t row = 0; row < TilesY; ++row) {
        ++number;
        if (!Silent) Zardoz_Show_Line_Fmt("Rendering tile %d of %d", number, total);
        const QImage tile = renderer.RenderTile(column, row, TilesX, TilesY);
        if (!Silent) Zardoz_Show_Line_Fmt("Copying tile %d of %d", number, total);
        painter.drawImage(column * TileWd, row * TileHt, tile);
      }
    }
    painter.end();
    // RGB32 takes four bytes a pixel, so rows have no padding and the picture can be read as one
    // array.
    m_dib = TOvGraphic::From_ARGB32(Width, Height, reinterpret_cast<const std::uint32_t*>(picture.constBits()));
    return true;
  } catch (const std::exception& failure) {
    // Drops the result of an earlier render, so that a Save after this failure can't write an old
    // picture.
    m_dib = TOvGraphic();
    Zardoz_Error(std::string(failure.what()) + " - unable to create output bitmap.");
    return false;
  }
}

bool TXBitmap::Save() {
  progress("Saving bitmap to disk...");
  return Save_Bmp_File(m_dib, FileName, PixelFormat);
}

bool TXJPEG::Save() {
  progress("Saving Jpg to disk...");
  return Save_Jpeg_File(m_dib, FileName, Quality, ifTrueColor);
}

bool TXPNG::Save() {
  progress("Saving Png to disk...");
  return Save_Png_File(m_dib, FileName, ProgressiveSave, Transparent, TransparentColor, true,
                       Transparent ? TransparentColor : clWhite, static_cast<std::int32_t>(Compression));
}

bool TXTIFF::Save() {
  progress("Saving Tiff to disk...");
  return Save_Tiff_File(m_dib, FileName, Compression, Format, tiled_render_detail::screen_dpi());
}

// --- Printing --------------------------------------------------------------------------------------------

TXPrint::TXPrint(ITileRenderOwner& AnOwner, QPrinter& APrinter) : Owner(AnOwner), Printer(APrinter) {}

bool TXPrint::CalculateTileSize() {
  // Only native output needs an installed printer; output to a PDF file goes ahead without one.
  if (Printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinters().isEmpty()) {
    Zardoz_Warning("No printers are installed.");
    return false;
  }
  Zardoz_Show_Line("Calculating tile size...");
  try {
    const QRect printable = Printer.pageLayout().paintRectPixels(Printer.resolution());
    const double aspect = static_cast<double>(std::max(Owner.PanelWidth(), 1)) / std::max(Owner.PanelHeight(), 1);
    Layout = Calculate_Print_Tiles(printable.width(), printable.height(), Printer.logicalDpiX(), Printer.logicalDpiY(),
                                   aspect, MaxRes, Max_Tile_Size());
    Owner.SetTextScaler(static_cast<float>(Layout.TileRes) / tiled_render_detail::screen_dpi());
    return true;
  } catch (const std::exception& failure) {
    Zardoz_Error(std::string(failure.what()) + " - unable to calculate the tile size.");
    return false;
  }
}

// Unlike Render, it lets exceptions from the renderer reach the caller. The renderer is made
// before the painter begins, so a failed OpenGL setup shows before a print job is started.
bool TXPrint::Print() {
  if (Layout.TileWd <= 0 || Layout.TileHt <= 0) return false;
  tiled_render_detail::TPrintingScope printing(Owner);
  TTileRenderer renderer(Owner, Layout.TileWd, Layout.TileHt);
  Zardoz_Show_Line("Preparing to render...");
  Printer.setDocName(QGuiApplication::applicationDisplayName().isEmpty() ? QString("Scenaro3D")
                                                                         : QGuiApplication::applicationDisplayName());
  QPainter painter;
  if (!painter.begin(&Printer)) throw EOvError("The printer could not start the job.");
  const QRect page = Printer.pageLayout().paintRectPixels(Printer.resolution());
  const std::int32_t total = Layout.TilesX * Layout.TilesY;
  std::int32_t number = 0;
  // Centres the picture in the printable area: an area 4960 wide and a picture of 4800 leave 80 on
  // the left. The vertical start is worked out the same way and taken anew for each column.
  std::int32_t x = (page.width() - Layout.PrnWidth) / 2;
  for (std::int32_t column = 0; column < Layout.TilesX; ++column) {
    std::int32_t y = (page.height() - Layout.PrnHeight) / 2;
    for (std::int32_t row = 0; row < Layout.TilesY; ++row) {
      ++number;
      Zardoz_Show_Line_Fmt("Rendering tile %d of %d", number, total);
      const QImage tile = renderer.RenderTile(column, row, Layout.TilesX, Layout.TilesY);
      Zardoz_Show_Line_Fmt("Printing tile %d of %d", number, total);
      painter.drawImage(QRect(x, y, Layout.PrnAdjWd, Layout.PrnAdjHt), tile);
      y += Layout.PrnAdjHt;
    }
    x += Layout.PrnAdjWd;
  }
  painter.end();
  return true;
}
