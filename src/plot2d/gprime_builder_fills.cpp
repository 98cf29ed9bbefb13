/*
 * Builds the filled items of a plot: single-colour triangles and quads, colour fills made of many
 * triangles, and pictures. A colour fill takes its triangles from what was staged on the plot
 * beforehand, in one of three forms, and its thread count from staged_threads for two of them. A
 * picture named by file is read whole into a memory stream and passed to save_raster_b, which
 * callers holding the bytes already can use directly. Calls with nothing to draw return without
 * adding an item.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/errors/ov_error.h"
#include "core/ov_memory_stream.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_raster.h"
#include "plot2d/sc_triangle_fill.h"

void TGPrime::save_triangle_fill(double p1_x, double p1_y, double p2_x, double p2_y, double p3_x, double p3_y,
                                 TColor color, std::int64_t layer) {
  TSCTriangleFill* fill = Create_Item<TSCTriangleFill>(this, Builder_Layer(layer));
  fill->AddVertex(xy_type{p1_x, p1_y});
  fill->AddVertex(xy_type{p2_x, p2_y});
  fill->AddVertex(xy_type{p3_x, p3_y});
  // Both colours are set alike, so the triangle has one colour whichever of the two is used to
  // draw it.
  fill->fBackground = color;
  fill->fForeground = color;
  AddItem(fill);
}

void TGPrime::save_quad_fill(double p1_x, double p1_y, double p2_x, double p2_y, double p3_x, double p3_y,
                             double p4_x, double p4_y, TColor color, std::int64_t layer) {
  TSCQuadFill* fill = Create_Item<TSCQuadFill>(this, Builder_Layer(layer));
  fill->AddVertex(xy_type{p1_x, p1_y});
  fill->AddVertex(xy_type{p2_x, p2_y});
  fill->AddVertex(xy_type{p3_x, p3_y});
  fill->AddVertex(xy_type{p4_x, p4_y});
  fill->fBackground = color;
  fill->fForeground = color;
  AddItem(fill);
}

void TGPrime::save_colorcon(std::int64_t layer, double z_min, double z_max, std::int32_t color_scheme,
                            double contour_interval, TColor false_color, TColor true_color, TColor min_color,
                            TColor max_color, TColor mmm_min_color, TColor mmm_mid_color, TColor mmm_max_color,
                            std::int32_t cycles, const std::string& contour_table_name,
                            const TColorfill_Array& custom_colors, bool filter_low_values, double low_value_cutoff,
                            bool filter_high_values, double high_value_cutoff, bool shaded_relief,
                            std::int32_t illumination_angle, std::int32_t illumination, std::int32_t opacity, bool) {
  // All three sources must be empty for the call to be dropped; any one of them is enough to make
  // a fill.
  if (TriangleList.Population() == 0 && staged_triangles.empty() && !staged_lattice) return;
  TSCColorFill* fill = Create_Item<TSCColorFill>(this, Builder_Layer(layer));
  fill->fZMin = z_min;
  fill->fZMax = z_max;
  fill->SetColorScheme(color_scheme);
  fill->FContourInterval = contour_interval;
  fill->fFalseColor = false_color;
  fill->fTrueColor = true_color;
  fill->fMinColor = min_color;
  fill->fMaxColor = max_color;
  fill->fmmmMinColor = mmm_min_color;
  fill->fmmmMidColor = mmm_mid_color;
  fill->fmmmMaxColor = mmm_max_color;
  fill->fCycles = cycles;
  fill->SetTableName(contour_table_name);
  fill->CustomColors = custom_colors;
  fill->fLoFilter = filter_low_values;
  fill->fLoCutOff = low_value_cutoff;
  fill->fHiFilter = filter_high_values;
  fill->fHiCutOff = high_value_cutoff;
  fill->fShadedRelief = shaded_relief;
  fill->fIlluminationAngle = illumination_angle;
  fill->fIllumination = illumination;
  fill->fOpacity = opacity;
  // The sources have a fixed precedence: lattice, then staged triangles, then TriangleList. They
  // are not combined, so with a lattice and ten staged triangles the fill gets the lattice and the
  // ten are discarded.
  if (staged_lattice) {
    fill->Tris = TFill_Triangles(std::move(staged_lattice));
    // Counted from the fill, because the lattice has just been moved out of the stage.
    fill->tricnt = static_cast<std::int32_t>(fill->Tris.size());
    fill->Set_Threads(staged_threads);
    // Empties the stage and puts the thread count back to 1, so that the next fill does not pick
    // up this one's triangles or threads.
    staged_lattice.reset();
    staged_triangles.clear();
    staged_threads = 1;
    TriangleList.Clear();
  } else if (!staged_triangles.empty()) {
    // The count has to be read before the move on the next line, which may leave staged_triangles
    // empty.
    fill->tricnt = static_cast<std::int32_t>(staged_triangles.size());
    fill->Tris = std::move(staged_triangles);
    fill->Set_Threads(staged_threads);
    // A moved-from container is valid but its contents are unspecified; clearing it makes the
    // emptiness test of the next call reliable.
    staged_triangles.clear();
    staged_threads = 1;
    TriangleList.Clear();
  } else {
    fill->CopyTriangles(TriangleList, true);
  }
  AddItem(fill);
}

void TGPrime::save_raster(std::int64_t layer, const std::string& file_name, double x_min, double y_min, double x_max,
                          double y_max, bool clipped, const TRect& clipping_rectangle, bool border,
                          const LType& border_ltype, bool Stretch, std::int32_t, TColor TransparentColor,
                          bool visible) {
  std::error_code error;
  // A missing file, a directory or a file of zero length is skipped silently; only a file that is
  // there but cannot be read raises an error.
  if (!std::filesystem::is_regular_file(file_name, error) || std::filesystem::file_size(file_name, error) == 0) return;
  std::ifstream in(file_name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without end of file, so it is caught here.
  if (!in.good() && !in.eof()) throw EOvError("Unable to read the picture file \"" + file_name + "\".");
  // The size was not zero a moment ago, so getting no bytes means that the read failed or the file
  // changed in between.
  if (bytes.empty()) throw EOvError("Unable to read the picture file \"" + file_name + "\".");
  TOVMemoryStream ms("VecPrima7", "save_raster");
  ms.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // Opacity is fixed at 100 on this path; the unnamed integer argument of save_raster is not used.
  save_raster_b(layer, file_name, x_min, y_min, x_max, y_max, clipped, clipping_rectangle, border, border_ltype,
                Stretch, ms, 100, TransparentColor, visible);
}

void TGPrime::save_raster_b(std::int64_t layer, const std::string& file_name, double x_min, double y_min,
                            double x_max, double y_max, bool clipped, const TRect& clipping_rectangle, bool border,
                            const LType& border_ltype, bool Stretch, TOVMemoryStream& ms, std::int32_t Opacity,
                            TColor TransparentColor, bool) {
  if (ms.Get_Size() == 0) return;
  TSCRaster* raster = Create_Item<TSCRaster>(this, Builder_Layer(layer));
  raster->AddVertex(xy_type{x_min, y_min});
  raster->AddVertex(xy_type{x_max, y_max});
  // Rewinds the stream, since writing the bytes leaves the position behind them and the picture is
  // decoded from the start.
  ms.Set_Position(0);
  raster->fClippingRect = clipping_rectangle;
  raster->Set_Picture(Graphic_From_Stream(ms));
  // Only recorded with the item: the picture itself comes from the stream, and this name is not
  // opened here.
  raster->fFilename = file_name;
  raster->fClipped = clipped;
  raster->fBorder = border;
  raster->fBorderLtype = border_ltype;
  raster->fStretch = Stretch;
  // Narrowed to eight bits, so values must lie in 0 to 255: 100 is kept, while 256 would become 0.
  raster->FOpacity = static_cast<std::uint8_t>(Opacity);
  raster->FTransparentColor = TransparentColor;
  AddItem(raster);
}
