#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"

// Raster kinds of the plot renderer; any other value is written as JPEG.
enum TPlotRasterKind : std::int32_t { prkBmp = 1, prkJpeg = 4, prkPng = 6, prkTiff = 8 };

// How a plot file becomes a raster image. The defaults give a true-colour
// PNG at 96 pixels per inch with no world file.
struct TPlotRasterOptions {
  std::int32_t Kind = prkPng;
  // BMP: 0 4 bits, 1 8 bits, 2 16 bits, 3 24 bits, 4 32 bits per pixel; any
  // other index 4 bits.
  std::int32_t PixelFormat = 3;
  std::int32_t Width = 0;   // pixels
  std::int32_t Height = 0;  // pixels
  // Plot units per inch of the picture.
  double X_Scale = 1, Y_Scale = 1;
  // Pixels per plotted inch.
  std::int32_t Resolution = 96;
  // The part of the plot drawn; its lower left corner is the image's.
  Rectangle_Type Rectangle{};
  std::int32_t JpegQuality = 80;
  std::int32_t PngCompression = 0;
  bool PngProgressive = false;
  // Filled with the transparent colour, which the PNG then leaves out.
  bool PngTransparent = false;
  TColor PngTransparentColor = 0xFFFFFF;
  bool PngBackground = false;
  TColor PngBackgroundColor = 0xFFFFFF;
  // 0 CCITT Group 3 1D, 1 CCITT Group 4, 2 none, 3 PackBits, 4 LZW.
  std::int32_t TiffCompression = 4;
  // 0 black and white, 1 16 greys, 2 256 greys, 3 16 colours, 4 256
  // colours, 5 true colour.
  std::int32_t TiffFormat = 5;
  double VertExag = 1;
  bool DynamicPatternScaling = true;
  double HorzPatternScaler = 1, VertPatternScaler = 1;
  bool CreateWorldFile = false;
  // World file named by appending "W" to the image's name, else by the
  // three-character convention.
  bool WorldFileAddW = false;
  // Open the picture with the desktop's program afterwards.
  bool ShowResult = false;
  // The world file spans factor times the rectangle from its lower left
  // corner.
  double WorldFileExtentFactor = 1;
  // Threads that may share the drawing (at least 1).
  std::int32_t Threads = 1;
};

// Draws the plot file onto a white (or, for a transparent PNG, a
// transparent-coloured) image of Width x Height pixels and writes it by
// kind. The surface works at 96 pixels per inch with the scales times
// 96 / Resolution, so the image holds Resolution pixels per plotted inch.
// Raises EOvError when the file does not exist or cannot be loaded, or the
// image cannot be made or written.
void Render_Plot_File_To_Raster(const std::string& plot_file, const std::string& output_file,
                                const TPlotRasterOptions& options);

// The simple form the map commands use: the whole plot (its header's
// extents widened by margin on every side) as a picture width pixels wide at
// 96 pixels per inch, its height following the plot's proportions at the
// vertical exaggeration; the kind follows the output's extension (.bmp,
// .jpg/.jpeg, .png, .tif/.tiff; anything else PNG).
void Render_Plot_File_To_Image(const std::string& plot_file, const std::string& output_file, std::int32_t width,
                               double margin = 0.05, bool create_world_file = false);

// Makes this renderer the one through which diagrams render their saved
// plot files (S2D_Object::Create_Bitmap); the program calls it once at
// start-up. Of the request's three fixed values the first is the world
// file's extent factor and the third shows the result when not 0; the second
// plays no part here.
void Install_Plot_Raster_Renderer();

// Scaling of a plot onto a metafile page.
enum TMetafileScaling : std::int32_t { msKeepProportions = 0, msStretch = 1, msExaggeration = 2 };

// The x and y scales (plot units per inch) that put the extents on a page
// of page_width x page_height inches: keep proportions takes the larger of
// the two fits for both, stretch keeps them apart, exaggeration makes
// x / y = vert_exag. False, after the error box, for an exaggeration of 0
// or less in that mode.
bool Metafile_Scales(const Rectangle_Type& extents, std::int32_t scaling, double vert_exag, double page_height,
                     double page_width, double& x_scale, double& y_scale);

// The file a metafile request writes: the name itself for an enhanced
// metafile, else the name with the extension ".emf" (see below).
std::string Metafile_Output_Name(const std::string& output_file, bool enhanced);

// Draws the plot file onto an enhanced metafile: the plot's extents widened
// by 1/200 on every side, scaled onto the page by the scaling mode, at 96
// pixels per inch. Linux has no Windows metafiles: a request for one
// (enhanced false) writes an enhanced metafile under the name with the
// extension ".emf" and says so. False, writing nothing, when the scaling
// mode refuses the exaggeration (after its error box). Raises EOvError when
// the plot file cannot be loaded, holds nothing visible or the file cannot
// be written.
bool Render_Plot_File_To_Metafile(const std::string& plot_file, const std::string& output_file,
                                  std::int32_t scaling, bool enhanced, double vert_exag, double page_height,
                                  double page_width);
