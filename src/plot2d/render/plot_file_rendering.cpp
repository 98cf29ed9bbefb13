/*
 * Turns saved plot files into pictures on disk, as raster images or as enhanced metafiles. Raster
 * requests end in Render_To_Raster, which has Draw_Plot_File paint a QImage, hands that to
 * Write_Image and then adds the world file where one is wanted. Render_Plot_File_To_Image first
 * measures the plot to work out its scales and height and then takes the same way. Metafiles go a
 * way of their own, from the loaded document through a TEmfDevice to Save. Pages are laid out at
 * Surface_Ppi, so another raster resolution is expressed through the scales. Failures to load,
 * draw or write leave as EOvError.
 */
#include "plot2d/render/plot_file_rendering.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "graphics_tables/png_row_writer.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/ov_surface.h"
#include "plot2d/plot_extents.h"
#include "plot2d/render/emf_writer.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "coords/world_file.h"

namespace {

// The surface's own resolution: the scales it is given are per 96 pixels.
constexpr std::int32_t Surface_Ppi = 96;

// The document comes with a QPainter surface of its own, which Draw_Plot requires. A failed load
// raises here, so callers need not test the result.
std::unique_ptr<TGPrime> Load_Plot(const std::string& plot_file) {
  auto document =
      Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  if (!document->LoadFromFile(plot_file)) throw EOvError("The plot file " + plot_file + " could not be loaded.");
  return document;
}

TPixelFormat Bmp_Pixel_Format(std::int32_t index) {
  switch (index) {
    case 1: return pf8bit;
    case 2: return pf16bit;
    case 3: return pf24bit;
    case 4: return pf32bit;
    default: return pf4bit;
  }
}

// LZW, index 4, has no case of its own: it shares the default with every index out of range, so a
// bad index still gives a compressed file and no error.
TTiffCompression Tiff_Compression(std::int32_t index) {
  switch (index) {
    case 0: return tcGroup3_1D;
    case 1: return tcGroup4;
    case 2: return tcNone;
    case 3: return tcPackBits;
    default: return tcLZW;
  }
}

// True colour, index 5, is the default too, so an unknown index loses no colours.
TImageFormat Tiff_Format(std::int32_t index) {
  switch (index) {
    case 0: return ifBlackWhite;
    case 1: return ifGray16;
    case 2: return ifGray256;
    case 3: return ifColor16;
    case 4: return ifColor256;
    default: return ifTrueColor;
  }
}

// TColor holds red in its lowest byte: 0xFF8000 gives red 0x00, green 0x80 and blue 0xFF. Bits
// above the lower 24 are dropped and the result is opaque.
QColor To_QColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// loaded: the plot file as the caller has read it, or nullptr to read it here.
QImage Draw_Plot_File(const std::string& plot_file, const TPlotRasterOptions& options, TGPrime* loaded) {
  // The size is checked before memory is taken for the image. The test after it also refuses sizes
  // of zero or less, and an allocation that failed, which QImage reports as a null image and not
  // by an exception.
  Check_Raster_Size(options.Width, options.Height);
  QImage image(options.Width, options.Height, QImage::Format_RGB32);
  if (options.Width <= 0 || options.Height <= 0 || image.isNull())
    throw EOvError("Unable to make an image of " + std::to_string(options.Width) + " x " +
                   std::to_string(options.Height) + " pixels.");
  // Qt keeps an image's resolution in dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780. It
  // stays at this value whatever options.Resolution is.
  const int dots_per_meter = static_cast<int>(std::lround(Surface_Ppi / 0.0254));
  image.setDotsPerMeterX(dots_per_meter);
  image.setDotsPerMeterY(dots_per_meter);
  const bool transparent = options.Kind == prkPng && options.PngTransparent;
  image.fill(transparent ? To_QColor(options.PngTransparentColor) : QColor(Qt::white));

  // Declared outside the branch so that a document read here lives until the drawing is done. One
  // passed in stays the caller's and is not freed.
  std::unique_ptr<TGPrime> read;
  if (loaded == nullptr) read = Load_Plot(plot_file);
  TGPrime* document = loaded != nullptr ? loaded : read.get();
  // The flag is turned round: dynamic scaling on means manual scaling off. These settings must be
  // in place before Draw_Plot, and they stay on a document the caller passed in.
  document->Header().manual_pattern_scaling = !options.DynamicPatternScaling;
  document->OVSurface->horz_pattern_scaler = options.HorzPatternScaler;
  document->OVSurface->vert_pattern_scaler = options.VertPatternScaler;

  // The page is the whole image: the surface puts a point on the pixel row
  // that holds it, counting up from the page's last row, which must then be
  // the image's last row, as the world file has it. A page a row short of
  // the image draws the whole plot a row above its world file.
  TPlotPage page;
  page.Width = options.Width;
  page.Height = options.Height;
  page.Dpi = Surface_Ppi;
  // At 300 pixels per inch and 100 units per inch the scale becomes 100 * 96 / 300 = 32. A 300
  // pixel image is 3.125 surface inches wide and so still shows 3.125 * 32 = 100 units.
  page.X_Scale = options.X_Scale * Surface_Ppi / options.Resolution;
  page.Y_Scale = options.Y_Scale * Surface_Ppi / options.Resolution;
  page.VertExag = options.VertExag;
  page.View = options.Rectangle;
  page.Threads = options.Threads;
  QPainter painter(&image);
  Draw_Plot(*document, painter, page);
  // Drawing is finished and the painter lets go of the image before the image is handed on.
  painter.end();
  return image;
}

void Write_Image(const QImage& image, const std::string& output_file, const TPlotRasterOptions& options) {
  // A plain PNG goes from the drawing straight to the file, its rows made
  // ready on the drawing's threads while the first rows are compressed; the
  // same bytes as through the picture below, which is still made for the
  // other kinds and for a picture with alpha.
  const bool plain_png = options.Kind == prkPng && !options.PngProgressive && !options.PngTransparent &&
                         (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
  // The stride is passed in pixels, hence the division by the 4 bytes of a pixel. A false result
  // is not yet an error: the code falls through and writes the PNG by way of the picture below.
  if (plain_png && Save_Opaque_Png(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(),
                                   image.height(), static_cast<std::size_t>(image.bytesPerLine()) / 4, Surface_Ppi,
                                   Surface_Ppi, options.PngBackgroundColor, options.PngCompression, options.Threads,
                                   output_file))
    return;
  // No row length is passed: the rows of a 32-bit QImage follow one another without padding, so
  // width and height describe the memory fully.
  TOvGraphic graphic = TOvGraphic::From_ARGB32(image.width(), image.height(),
                                               reinterpret_cast<const std::uint32_t*>(image.constBits()));
  graphic.Set_Dpi(Surface_Ppi, Surface_Ppi);
  bool written = false;
  switch (options.Kind) {
    case prkBmp: written = Save_Bmp_File(graphic, output_file, Bmp_Pixel_Format(options.PixelFormat)); break;
    case prkPng:
      written = Save_Png_File(graphic, output_file, options.PngProgressive, options.PngTransparent,
                              options.PngTransparentColor, options.PngBackground, options.PngBackgroundColor,
                              options.PngCompression);
      break;
    case prkTiff:
      written = Save_Tiff_File(graphic, output_file, Tiff_Compression(options.TiffCompression),
                               Tiff_Format(options.TiffFormat), Surface_Ppi);
      break;
    default: written = Save_Jpeg_File(graphic, output_file, options.JpegQuality, ifTrueColor); break;
  }
  if (!written) throw EOvError("Unable to write the image " + output_file + ".");
}

// Common end of the file and the request forms. The plot file must exist even when loaded is
// given, although the drawing then does not read it.
void Render_To_Raster(const std::string& plot_file, const std::string& output_file, const TPlotRasterOptions& options,
                      TGPrime* loaded) {
  // With an error_code, exists returns false where the file system cannot be asked, in place of
  // throwing, so that case is also reported as a missing plot file.
  std::error_code error;
  // Returning quietly would let the caller report a picture that was never
  // written.
  if (!std::filesystem::exists(plot_file, error)) throw EOvError("The plot file " + plot_file + " does not exist.");
  const QImage image = Draw_Plot_File(plot_file, options, loaded);
  Zardoz_Close();
  // The image first: a world file is written only beside the image it
  // describes, never left to place an older picture of that name.
  Write_Image(image, output_file, options);
  if (options.CreateWorldFile) {
    const Rectangle_Type& r = options.Rectangle;
    const double factor = options.WorldFileExtentFactor;
    // Only the upper right corner moves with the factor: for X from 100 to 300 a factor of 0.5
    // gives 100 to 200. The pixel counts remain those of the whole image.
    Write_World_File(output_file, options.WorldFileAddW, options.Width, options.Height, r.X_Min,
                     r.X_Min + factor * (r.X_Max - r.X_Min), r.Y_Min, r.Y_Min + factor * (r.Y_Max - r.Y_Min));
  }
  // Comes last, so that the picture and its world file are complete when the desktop's program
  // opens them.
  if (options.ShowResult) Shell_Open(output_file);
}

}  // namespace

void Render_Plot_File_To_Raster(const std::string& plot_file, const std::string& output_file,
                                const TPlotRasterOptions& options) {
  Render_To_Raster(plot_file, output_file, options, nullptr);
}

// The plot file is read twice: once here to measure it, and again by Render_Plot_File_To_Raster to
// draw it. The block below frees the first document before the second is loaded.
void Render_Plot_File_To_Image(const std::string& plot_file, const std::string& output_file, std::int32_t width,
                               double margin, bool create_world_file) {
  std::error_code error;
  if (!std::filesystem::exists(plot_file, error)) throw EOvError("The plot file " + plot_file + " does not exist.");
  // The width is a divisor in the scale below, so zero has to be refused first.
  if (width <= 0) throw EOvError("The picture of a plot needs a width of at least one pixel.");
  TPlotRasterOptions options;
  switch (Image_Type_From_Extension(output_file)) {
    case rsBmp: options.Kind = prkBmp; break;
    case rsJpeg: options.Kind = prkJpeg; break;
    case rsTiff: options.Kind = prkTiff; break;
    default: options.Kind = prkPng; break;
  }
  double plot_width = 0, plot_height = 0, diagonal = 0;
  {
    auto document = Load_Plot(plot_file);
    Fit_Plot_Extents_With_Margin(*document, options.Rectangle, plot_width, margin, diagonal, plot_height);
    // An exaggeration of zero or less counts as 1, since Y_Scale is divided by it.
    options.VertExag = document->Header().Vexag > 0 ? document->Header().Vexag : 1;
  }
  // Written as a negated comparison so that a NaN is refused as well; a test for <= 0 would let it
  // pass.
  if (!(plot_width > 0) || !(plot_height > 0))
    throw EOvError("This diagram has 0 width and/or height and cannot be displayed.");
  options.Width = width;
  options.Resolution = Surface_Ppi;
  // A width of 960 pixels is 10 inches, so a plot 2000 units wide gets X_Scale 200. With an
  // exaggeration of 10, Y_Scale is 20, and a plot height of 100 units becomes 5 inches or 480
  // pixels.
  options.X_Scale = plot_width / (static_cast<double>(width) / Surface_Ppi);
  options.Y_Scale = options.X_Scale / options.VertExag;
  // Comes before the cast below, because converting a double beyond the range of int32 is
  // undefined.
  Check_Raster_Size(width, plot_height / options.Y_Scale * Surface_Ppi);
  // A very flat plot can round to 0 rows; it still gets one, as an image without rows cannot be
  // made.
  options.Height = std::max<std::int32_t>(
      1, static_cast<std::int32_t>(std::nearbyint(plot_height / options.Y_Scale * Surface_Ppi)));
  options.CreateWorldFile = create_world_file;
  Render_Plot_File_To_Raster(plot_file, output_file, options);
}

namespace {

// Copies the request field by field into the options. The y scale arrives with the exaggeration
// already divided out, so it is not divided again. The result is true whenever the function
// returns; failures leave as exceptions.
bool Render_Request(const TRasterRenderRequest& request) {
  TPlotRasterOptions options;
  options.Kind = request.format;
  options.PixelFormat = request.bmp_pixel_format;
  options.Width = request.width;
  options.Height = request.height;
  options.X_Scale = request.scale;
  options.Y_Scale = request.scale_over_exaggeration;
  options.Resolution = request.resolution;
  options.Rectangle = request.extents;
  options.JpegQuality = request.jpg_quality;
  options.PngCompression = request.png_compression;
  options.PngProgressive = request.png_progressive;
  options.PngTransparent = request.png_transparent;
  options.PngTransparentColor = request.png_transparent_color;
  options.PngBackground = request.png_background;
  options.PngBackgroundColor = request.png_background_color;
  options.TiffCompression = request.tif_compression;
  options.TiffFormat = request.tif_format;
  options.VertExag = request.vert_exag;
  options.DynamicPatternScaling = request.dynamic_pattern_scaling;
  options.HorzPatternScaler = request.horizontal_pattern_scaler;
  options.VertPatternScaler = request.vertical_pattern_scaler;
  options.CreateWorldFile = request.create_world_file;
  options.WorldFileAddW = request.add_w;
  options.WorldFileExtentFactor = request.fixed1;
  options.ShowResult = request.fixed3 != 0;
  options.Threads = std::max(request.threads, 1);
  // The request keeps its document; when it holds none, the pointer is null and the plot file is
  // read instead.
  Render_To_Raster(request.plot_file, request.image_file, options, request.document.get());
  return true;
}

}  // namespace

void Install_Plot_Raster_Renderer() { Set_Plot_Raster_Renderer(&Render_Request); }

// Note that the page height comes before the width. When the result is false, x_scale and y_scale
// are left untouched.
bool Metafile_Scales(const Rectangle_Type& extents, std::int32_t scaling, double vert_exag, double page_height,
                     double page_width, double& x_scale, double& y_scale) {
  const double w = extents.X_Max - extents.X_Min, h = extents.Y_Max - extents.Y_Min;
  // Single precision, as the page sizes are kept.
  float sx = static_cast<float>(w / page_width), sy = static_cast<float>(h / page_height);
  // Extents of 1000 x 100 units on a page 10 x 5 inches give fits of 100 and 20. Both scales
  // become 100, and the plot takes 10 x 1 inches. A mode that matches neither test, such as
  // stretch, keeps the two fits apart.
  if (scaling == msKeepProportions) {
    sx = sy = std::max(sx, sy);
  } else if (scaling == msExaggeration) {
    if (!(vert_exag > 0)) {
      Zardoz_Error("The vertical exaggeration must be greater than 0.");
      return false;
    }
    if (sx < sy * vert_exag)
      sy = static_cast<float>(sx / vert_exag);
    else
      sx = static_cast<float>(sy * vert_exag);
  }
  x_scale = sx;
  y_scale = sy;
  return true;
}

// Only the last extension is exchanged, so "map.wmf" becomes "map.emf"; a name without one has it
// appended. An enhanced name is kept whatever its extension.
std::string Metafile_Output_Name(const std::string& output_file, bool enhanced) {
  return enhanced ? output_file : std::filesystem::path(output_file).replace_extension(".emf").string();
}

bool Render_Plot_File_To_Metafile(const std::string& plot_file, const std::string& output_file,
                                  std::int32_t scaling, bool enhanced, double vert_exag, double page_height,
                                  double page_width) {
  const std::string output = Metafile_Output_Name(output_file, enhanced);
  if (!enhanced) Zardoz_Show_Line("Windows metafiles are written as enhanced metafiles: " + output);
  Zardoz_Show_Line("Converting " + plot_file + " to " + output + " ...");
  // Load_Plot is not used here: it raises on a failed load before the visible objects can be
  // counted, and an empty plot would get the wrong message.
  auto document =
      Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  const bool loaded = document->LoadFromFile(plot_file);
  // A plot of nothing loads as a failure; an empty picture would be a valid
  // file of nothing, so both are refused with the reason.
  if (document->VisibleCount() == 0) throw EOvError("The plot " + plot_file + " holds no graphics to export.");
  if (!loaded) throw EOvError("The plot file " + plot_file + " could not be loaded.");
  Rectangle_Type extents = document->Header().GetBounds();
  // Both steps are taken from the extents before they are widened. A plot 1000 units wide gains 5
  // on each side and becomes 1010.
  const double dx = (extents.X_Max - extents.X_Min) / 200, dy = (extents.Y_Max - extents.Y_Min) / 200;
  extents.X_Min -= dx;
  extents.X_Max += dx;
  extents.Y_Min -= dy;
  extents.Y_Max += dy;
  double sx = 0, sy = 0;
  if (!Metafile_Scales(extents, scaling, vert_exag, page_height, page_width, sx, sy)) return false;
  // Guards the divisions below: extents without width or height give a scale of 0.
  if (!(sx > 0) || !(sy > 0)) throw EOvError("This diagram has 0 width and/or height and cannot be displayed.");
  const double w = extents.X_Max - extents.X_Min, h = extents.Y_Max - extents.Y_Min;
  // The scales went through single precision, so the quotient can fall just below a whole pixel
  // count; rounding takes that up where truncation would lose a pixel.
  const std::int32_t width = Round_Half_Even(w * Surface_Ppi / sx);
  const std::int32_t height = Round_Half_Even(h * Surface_Ppi / sy);
  TEmfDevice metafile(width, height, Surface_Ppi);
  TPlotPage page;
  page.Width = width;
  page.Height = height;
  page.Dpi = Surface_Ppi;
  page.X_Scale = sx;
  page.Y_Scale = sy;
  // The modes other than exaggeration accept a value of zero or less, which is replaced by 1 for
  // the page.
  page.VertExag = vert_exag > 0 ? vert_exag : 1;
  page.View = extents;
  QPainter painter(&metafile);
  Draw_Plot(*document, painter, page);
  // The painter has to end before Save, so that the drawing is complete when the records are
  // written out.
  painter.end();
  metafile.Save(output);
  Zardoz_Close();
  return true;
}
