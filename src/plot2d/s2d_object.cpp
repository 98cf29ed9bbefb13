/*
 * Names, loads, saves, rescales, clips and rasterises plot documents. Rendering and viewing are
 * reached through two function pointers that other modules install, so each use tests for null
 * first. A bitmap request is completed step by step: extents with margins, then scale, then format
 * and pixel size, and only then does it go to the renderer. Rescaling runs a coordinate converter
 * over the document, while clipping passes a rectangle to the clipper and then refreshes the
 * header.
 */
#include "plot2d/s2d_object.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "plot2d/clip_orv.h"
#include "plot2d/gconvert.h"
#include "plot2d/sc_header7.h"

namespace {

TRaster_Renderer raster_renderer = nullptr;
TViewer_Opener viewer_opener = nullptr;
// These constants exist for the registration done while they are initialised. The lambdas read the
// pointer when called, so a function installed later is still noticed.
[[maybe_unused]] const bool plot_raster_renderer_slot =
    Register_Batch_Slot("Plot_Raster_Renderer", [] { return raster_renderer != nullptr; });
[[maybe_unused]] const bool viewer_2d_viewer_opener_slot =
    Register_Window_Slot("2D_Viewer_Opener", [] { return viewer_opener != nullptr; });

// x' = (x - source.X_Min) / sx + target.X_Min, likewise y; heights divide
// by sy and widths by sx; z stays.
class TRescaleConverter : public TGConvert {
 public:
  // The scales are divisors, source units per target unit, and must not be zero. With source
  // origin 100, scale 2 and target origin 10, x = 140 becomes (140 - 100) / 2 + 10 = 30.
  TRescaleConverter(double source_x, double source_y, double sx, double sy, double target_x, double target_y)
      : m_sx0(source_x), m_sy0(source_y), m_sx(sx), m_sy(sy), m_tx(target_x), m_ty(target_y) {}

  bool ConvertXY(xy_type& xy) override {
    xy.x = X(xy.x);
    xy.y = Y(xy.y);
    return true;
  }
  bool ConvertXYZ(xyz_type& xyz) override {
    xyz.X = X(xyz.X);
    xyz.Y = Y(xyz.Y);
    return true;
  }
  bool ConvertXYZ(std::array<double, 3>& xyz) override { return ConvertXYZ(xyz[0], xyz[1], xyz[2]); }
  bool ConvertXYZ(std::array<float, 3>& xyz) override { return ConvertXYZ(xyz[0], xyz[1], xyz[2]); }
  bool ConvertXYZ(double& x, double& y, double&) override {
    x = X(x);
    y = Y(y);
    return true;
  }
  bool ConvertXYZ(float& x, float& y, float&) override {
    x = static_cast<float>(X(x));
    y = static_cast<float>(Y(y));
    return true;
  }
  bool ConvertZ(double&) override { return true; }
  // Heights and widths are lengths, so they are only scaled; adding the origins would be wrong for
  // them.
  bool ConvertHeight(double& ht) override {
    ht /= m_sy;
    return true;
  }
  bool ConvertHeight(float& ht) override {
    ht = static_cast<float>(ht / m_sy);
    return true;
  }
  bool ConvertWidth(double& wd) override {
    wd /= m_sx;
    return true;
  }

 private:
  double X(double x) const { return (x - m_sx0) / m_sx + m_tx; }
  double Y(double y) const { return (y - m_sy0) / m_sy + m_ty; }
  double m_sx0, m_sy0, m_sx, m_sy, m_tx, m_ty;
};

bool Batch_Mode() { return DNA && DNA->Batch_Mode(); }

std::string Output_File_Name(const std::string& file_name) {
  // A dot anywhere in the name settles it, before batch mode is looked at.
  if (file_name.find('.') != std::string::npos) return file_name;
  if (Batch_Mode()) return GetVarFileName("GENERAL", "2D_OUTPUT", "");
  return Make_Temp_File_Name(file_name);
}

// The match is exact: the extension needs its dot and upper case. ".JPEG" or ".TIFF" gives 0,
// which Create_Bitmap refuses.
std::int32_t Raster_Format(const std::string& extension) {
  if (extension == ".BMP") return 1;
  if (extension == ".JPG") return 4;
  if (extension == ".PNG") return 6;
  if (extension == ".TIF") return 8;
  return 0;
}

// In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4. The value
// must fit 32 bits before the cast.
std::int32_t Banker_Round(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

void Check_Raster_Size(double width, double height) {
  // Sides and area are tested separately: 20,000 x 20,000 passes on each side but its 400,000,000
  // pixels exceed the total. The finite tests come first, so NaN and infinity go to the error.
  if (std::isfinite(width) && std::isfinite(height) && std::fabs(width) <= Max_Raster_Side &&
      std::fabs(height) <= Max_Raster_Side && std::fabs(width) * std::fabs(height) <= Max_Raster_Pixels)
    return;
  auto size_text = [](double value) {
    // Very large values are written as reals, since llround has no valid result beyond the range
    // of long long.
    return std::isfinite(value) && std::fabs(value) < 1E15 ? Integer_To_Grouped_Text(std::llround(value))
                                                           : Real_To_Text(6, value);
  };
  throw EOvError("The picture would be " + size_text(width) + " x " + size_text(height) +
                 " pixels, more than a picture may have (" +
                 Integer_To_Grouped_Text(static_cast<long long>(Max_Raster_Side)) + " pixels on a side, " +
                 Integer_To_Grouped_Text(static_cast<long long>(Max_Raster_Pixels)) +
                 " in all). Choose a larger scale or a lower resolution, or look for stray points far from the "
                 "rest of the plot.");
}

void Set_Plot_Raster_Renderer(TRaster_Renderer renderer) { raster_renderer = renderer; }
TRaster_Renderer Plot_Raster_Renderer() { return raster_renderer; }
void Set_2D_Viewer_Opener(TViewer_Opener opener) { viewer_opener = opener; }

S2D_Object::S2D_Object(TSCDiagram DiagramType, bool new_file, const std::string& file_name) : g_object(DiagramType) {
  if (new_file) {
    FileName = Output_File_Name(file_name);
  } else {
    FileName = file_name;
    LoadFromFile(file_name);
  }
}

void S2D_Object::Close(bool update, bool display, double v_exag) {
  // Must precede the save, so that the file carries the new extents.
  if (update) Update_Header();
  SaveToFile(FileName, true);
  if (!display) return;
  // The plot is already on disk here, so a missing viewer only changes the message and loses
  // nothing.
  if (viewer_opener)
    viewer_opener(FileName, v_exag, 0.9, 0.9);
  else if (Zardoz_Get_Batch_Mode())
    Zardoz_Show_Line("The plot was saved to \"" + FileName + "\"; a script run does not open the 2D viewer.");
  else
    Report_Run_Information("The 2D viewer is not available yet; the plot was saved to \"" + FileName + "\".");
}

void Resolve_Raster_Scale(TRasterRenderRequest& r, double plot_exaggeration) {
  // The exaggeration is settled before the scale, because the fitted height depends on it. Extents
  // of 2000 x 500 with exaggeration 5 count as 2000 x 2500, so a scale of 0 becomes 2500 / 10 =
  // 250.
  if (r.vert_exag == 0) r.vert_exag = plot_exaggeration > 0 && std::isfinite(plot_exaggeration) ? plot_exaggeration : 1;
  if (r.scale != 0) return;
  const double width = r.extents.X_Max - r.extents.X_Min;
  const double height = (r.extents.Y_Max - r.extents.Y_Min) * (r.vert_exag > 0 ? r.vert_exag : 1);
  const double longer = std::max(std::fabs(width), std::fabs(height));
  // A plot of no extent (one point) keeps a scale that draws it at all.
  r.scale = longer > 0 && std::isfinite(longer) ? longer / Auto_Raster_Inches : 1;
}

bool S2D_Object::Create_Bitmap(const std::string& bitmap_name, const TRasterRenderRequest& options) {
  Zardoz_Show_Line("Creating " + bitmap_name + " bitmap ...");
  if (Count() == 0) return false;
  TRasterRenderRequest r = options;
  double x_min, y_min, x_max, y_max;
  GetExtents(x_min, y_min, x_max, y_max);
  // Five percent is added on each side: 0 to 100 becomes -5 to 105. The scale is worked out from
  // these widened extents.
  const double margin_x = (x_max - x_min) * 0.05, margin_y = (y_max - y_min) * 0.05;
  r.extents.X_Min = x_min - margin_x;
  r.extents.X_Max = x_max + margin_x;
  r.extents.Y_Min = y_min - margin_y;
  r.extents.Y_Max = y_max + margin_y;
  const double w = r.extents.X_Max - r.extents.X_Min, h = r.extents.Y_Max - r.extents.Y_Min;
  Resolve_Raster_Scale(r, Header().Vexag);

  const std::string extension = Upper_Extension(bitmap_name);
  r.format = Raster_Format(extension);
  if (r.format == 0) {
    Zardoz_Error("Undefined Bitmap Format (" + extension + ").");
    return false;
  }

  try {
    // Tested in real numbers before the casts below, which could not hold a huge size. The error
    // is reported and turned into false, so it does not leave this method.
    Check_Raster_Size(r.resolution * w / r.scale + 1, r.resolution * h / r.scale);
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  r.width = Banker_Round(r.resolution * w / r.scale) + 1;
  r.height = Banker_Round(r.resolution * h / r.scale);
  r.scale_over_exaggeration = r.scale / r.vert_exag;
  // The renderer gets the name of the file, so edits made since the last save are not in that
  // file.
  r.plot_file = FileName;
  r.image_file = bitmap_name;
  if (!raster_renderer) {
    Zardoz_Error("Rendering plot files to images is not available yet.");
    return false;
  }
  raster_renderer(r);
  return true;
}

bool S2D_Object::Rescale(double OriginX, double OriginY, double ScaleX, double ScaleY) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(ScaleX > 0) || !(ScaleY > 0)) throw EOvError("Error rescaling: The scale must be greater than 0.");
  // The converter divides, so it is given reciprocals. With ScaleX 2 and OriginX 10, x = 3 becomes
  // 3 / 0.5 + 10 = 16.
  TRescaleConverter converter(0, 0, 1 / ScaleX, 1 / ScaleY, OriginX, OriginY);
  ConvertCoords(converter);
  Header().Diagram = scUnknown;
  return true;
}

bool S2D_Object::Rescale(const Rectangle_Type& rect) {
  if (rect.X_Max <= rect.X_Min || rect.Y_Max <= rect.Y_Min)
    throw EOvError("Error rescaling: The new coordinate range must be greater than 0.0");
  // The source range is read from the header, not measured from the items, so the header extents
  // must be current. For 0 to 100 mapped onto 100 to 150, sx is 2 and x = 40 becomes 40 / 2 + 100
  // = 120.
  const TSCHeader7& h = Header();
  const double sx = (h.x_max - h.X_Min) / (rect.X_Max - rect.X_Min);
  const double sy = (h.y_max - h.y_min) / (rect.Y_Max - rect.Y_Min);
  // Takes its numbers by value, so later changes to the header cannot alter a conversion under
  // way.
  TRescaleConverter converter(h.X_Min, h.y_min, sx, sy, rect.X_Min, rect.Y_Min);
  ConvertCoords(converter);
  Header().Diagram = scUnknown;
  return true;
}

bool S2D_Object::Rectangular_Clip(double x_min, double y_min, double x_max, double y_max) {
  TClipOrv clipper;
  clipper.clipping_region_style = 1;
  clipper.ClipRect.X_Min = x_min;
  clipper.ClipRect.Y_Min = y_min;
  clipper.ClipRect.X_Max = x_max;
  clipper.ClipRect.Y_Max = y_max;
  // Leaves before the header update; otherwise the extents would be recomputed from a plot with
  // nothing in it.
  if (ClipItems(clipper) == 0) return false;
  Update_Header();
  return true;
}

bool Clip_Plot_File_To_Rectangle(const std::string& input_file, const std::string& output_file, double x_min,
                                 double y_min, double x_max, double y_max) {
  S2D_Object plot(scUnknown, false, input_file);
  if (!plot.Rectangular_Clip(x_min, y_min, x_max, y_max)) return false;
  std::error_code ignored;
  // Done only after the clip has succeeded, so a clip that leaves nothing keeps an earlier output
  // file. The error code keeps a failed removal from throwing.
  std::filesystem::remove(output_file, ignored);
  plot.SaveToFile(output_file, false);
  return true;
}
