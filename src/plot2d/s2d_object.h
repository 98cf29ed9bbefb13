#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plot2d/g_object.h"

// What a diagram hands the raster renderer: the saved plot file, the image
// to write and how (format code BMP 1, JPG 4, PNG 6, TIF 8), the pixel size,
// the scales, resolution and extents, and the format, pattern-scaling and
// world-file settings of the bitmap options.
struct TRasterRenderRequest {
  std::string plot_file;
  // The plot file as the caller has already read it to measure it, so that
  // a large plot is not read twice; empty: the renderer reads plot_file.
  std::shared_ptr<TGPrime> document;
  std::string image_file;
  std::int32_t format = 0;
  std::int32_t bmp_pixel_format = 0;
  std::int32_t width = 0, height = 0;
  double scale = 0;
  double scale_over_exaggeration = 0;
  std::int32_t resolution = 0;
  Rectangle_Type extents{};
  std::int32_t jpg_quality = 0;
  std::int32_t png_compression = 0;
  bool png_progressive = false;
  bool png_transparent = false;
  TColor png_transparent_color = 0;
  bool png_background = false;
  TColor png_background_color = 0;
  std::int32_t tif_compression = 0;
  std::int32_t tif_format = 0;
  double vert_exag = 1;
  bool dynamic_pattern_scaling = false;
  double horizontal_pattern_scaler = 0, vertical_pattern_scaler = 0;
  bool create_world_file = false;
  bool add_w = false;
  // Three fixed values whose roles the renderer defines.
  std::int32_t fixed1 = 1, fixed2 = 1, fixed3 = 0;
  // Threads the drawing may use (at least 1).
  std::int32_t threads = 1;
};

// The largest picture the raster exports draw: 32,767 pixels on a side and
// 2^28 pixels (1 GiB of colour) in all.
inline constexpr double Max_Raster_Side = 32767;
inline constexpr double Max_Raster_Pixels = 268435456;
// Raises EOvError, naming the size and the limits, when a picture size
// computed in real numbers is not finite or beyond the limits: one stray
// vertex far from the rest of a plot would otherwise ask for gigabytes.
// Sizes that pass may be rounded to 32-bit integers.
void Check_Raster_Size(double width, double height);

// A picture's scale left to the plot: a scale of 0 fits the extents, with
// their height exaggerated, into Auto_Raster_Inches along the longer side
// (whatever the plot's units, a diagram of a few units and a map of
// kilometres alike), and an exaggeration of 0 is the plot's own (its
// header's, 1 when it keeps none). Other values stay as they are.
inline constexpr double Auto_Raster_Inches = 10;
void Resolve_Raster_Scale(TRasterRenderRequest& request, double plot_exaggeration);

// The raster renderer of the map module, installed by it; true when the
// image was written.
using TRaster_Renderer = bool (*)(const TRasterRenderRequest& request);
void Set_Plot_Raster_Renderer(TRaster_Renderer renderer);
// The installed renderer; nullptr while none is.
TRaster_Renderer Plot_Raster_Renderer();

// The 2D viewer's opener (file, vertical exaggeration, width and height as
// fractions of the work area), installed by the viewer.
using TViewer_Opener = void (*)(const std::string& file_name, double vert_exag, double width_fraction,
                                double height_fraction);
void Set_2D_Viewer_Opener(TViewer_Opener opener);

// The diagram through which a generator produces a plot file: made with a
// diagram kind and a file name, filled through the builder operations and
// closed, which saves the file (the previous one kept as ".old") and opens
// it in the 2D viewer when asked.
class S2D_Object : public g_object {
 public:
  // new_file false reads the named plot file (its errors are reported).
  // new_file true names the output: a name with a "." as given; in batch
  // mode (GENERAL, 2D_OUTPUT); otherwise the first free
  // "OV_<name>_<n>.tmp" in the temporary folder.
  S2D_Object(TSCDiagram DiagramType, bool new_file, const std::string& file_name);

  // update: the header extents recomputed; then the file saved with a
  // backup; display: the 2D viewer opens it at 0.9 x 0.9 of the work area.
  void Close(bool update, bool display, double v_exag);
  // Renders the saved plot file into the image by its extension through
  // the raster renderer, with the scale, resolution, exaggeration, format,
  // pattern-scaling and world-file options of its command (the other
  // fields of options are worked out here); false for an empty document or
  // an unknown format.
  bool Create_Bitmap(const std::string& bitmap_name, const TRasterRenderRequest& options);
  // x' = x * ScaleX + OriginX, y' = y * ScaleY + OriginY. Raises EOvError
  // for a scale of zero or less.
  bool Rescale(double OriginX, double OriginY, double ScaleX, double ScaleY);
  // The current extents onto the rectangle. Raises EOvError for an empty
  // or inverted rectangle.
  bool Rescale(const Rectangle_Type& rect);
  // False (header untouched) when nothing remains inside.
  bool Rectangular_Clip(double x_min, double y_min, double x_max, double y_max);
};

// Clips a plot file into another file; false, writing nothing, when the
// input cannot be read or nothing remains.
bool Clip_Plot_File_To_Rectangle(const std::string& input_file, const std::string& output_file, double x_min,
                                 double y_min, double x_max, double y_max);
