#include "tools/commands/plot_file_exports.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <system_error>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/option_reads.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/freeimage_library.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "platform/processor_count.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"

namespace {

struct TImageExport {
  const char* section;
  const char* output_key;
  std::int32_t format;
};

std::int32_t round_half_even(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

// Every picture is written through the image library, a dozen shared
// objects that take tens of milliseconds to load: they load on a thread of
// their own while the plot is read and drawn. A library that cannot be
// opened is reported by its first call, as ever; the caller's end waits for
// the loading to finish. Without a thread to spare it loads at that call.
std::future<void> load_image_library_ahead() {
  try {
    return std::async(std::launch::async, [] {
      try {
        FreeImage_Library();
      } catch (const std::exception&) {
      }
    });
  } catch (const std::system_error&) {
    return {};
  }
}

// Reads the plot file's extents (5% margin on every side), sizes the image
// from the resolution and the scales, and hands the rest of the options to
// the raster renderer. False, writing nothing, when the plot file is
// missing or no picture is named (each said).
bool export_plot_file(const TImageExport& kind) {
  if (!Input_File_Exists(kind.section, "ORV_FILE_NAME", "plot") ||
      !Output_File_Named(kind.section, kind.output_key, "picture"))
    return false;
  const std::string input = GetVarFileName(kind.section, "ORV_FILE_NAME", "");
  const std::future<void> image_library = load_image_library_ahead();
  TRasterRenderRequest r;
  r.resolution = GetVarInt("BITMAP_OPTIONS", "RESOLUTION", 0);
  r.scale = GetVarFloat("BITMAP_OPTIONS", "SCALE", 0);
  r.vert_exag = GetVarFloat("BITMAP_OPTIONS", "VERT_EXAG", 0);
  // A scale or exaggeration of 0 is left to the plot (Resolve_Raster_Scale);
  // a negative one, or no resolution, leaves the image size undefined.
  if (!(r.scale >= 0) || !(r.vert_exag >= 0) || r.resolution <= 0) {
    Zardoz_Error("The bitmap scale and vertical exaggeration must be 0 (from the plot) or greater, and the "
                 "resolution greater than 0.");
    return false;
  }
  // The program's processor option, never more than the processors the
  // program may run on (a count stored on a larger machine, or the process
  // pinned to a few cores); 0 stands for all of those.
  r.threads = platform::Worker_Count_For(option_reads::processors());
  {
    // Read once, as the renderer reads it, and handed on with the request.
    std::shared_ptr<TGPrime> document;
    std::unique_ptr<S2D_Object> diagram;
    if (Plot_Document_Factory_Installed()) {
      document = Read_Plot_Document(input, r.threads);
      if (!document) return false;  // the load has said why
    } else {
      diagram = std::make_unique<S2D_Object>(scMap, false, input);
    }
    TGPrime& plot = document ? *document : *diagram;
    double x_min, y_min, x_max, y_max;
    plot.GetExtents(x_min, y_min, x_max, y_max);
    const double margin_x = (x_max - x_min) * 0.05, margin_y = (y_max - y_min) * 0.05;
    r.extents = {x_min - margin_x, y_min - margin_y, x_max + margin_x, y_max + margin_y};
    // A section keeps the exaggeration it was drawn at; without it the
    // picture of a section a few hundred units long was a flat strip.
    Resolve_Raster_Scale(r, plot.Header().Vexag);
    r.document = std::move(document);
  }
  const double width = r.extents.X_Max - r.extents.X_Min, height = r.extents.Y_Max - r.extents.Y_Min;
  r.scale_over_exaggeration = r.scale / r.vert_exag;
  try {
    Check_Raster_Size(r.resolution * width / r.scale, r.resolution * height / r.scale_over_exaggeration);
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  r.width = round_half_even(r.resolution * width / r.scale);
  r.height = round_half_even(r.resolution * height / r.scale_over_exaggeration);
  r.format = kind.format;
  r.jpg_quality = kind.format == 1 ? 100 : 80;
  r.png_transparent_color = 16777215;
  r.png_background_color = 16777215;
  switch (kind.format) {
    case 1:
      r.bmp_pixel_format = GetVarInt("BMP_OPTIONS", "PIXEL_FORMAT", 0);
      break;
    case 4:
      r.jpg_quality = GetVarInt("JPG_OPTIONS", "QUALITY", 80);
      break;
    case 6:
      r.png_compression = GetVarInt("PNG_OPTIONS", "COMPRESSION", 0);
      r.png_progressive = GetVarBool("PNG_OPTIONS", "PROGRESSIVE", false);
      r.png_transparent = GetVarBool("PNG_OPTIONS", "TRANSPARENT", false);
      r.png_transparent_color = GetVarInt("PNG_OPTIONS", "TRANS_COLOR", 16777215);
      r.png_background = GetVarBool("PNG_OPTIONS", "BG", false);
      r.png_background_color = GetVarInt("PNG_OPTIONS", "BG_COLOR", 16777215);
      break;
    case 8:
      r.tif_compression = GetVarInt("TIF_OPTIONS", "COMPRESSION", 0);
      r.tif_format = GetVarInt("TIF_OPTIONS", "FORMAT", 0);
      break;
  }
  r.dynamic_pattern_scaling = GetVarBool("SYS", "RASTER_DYNAMIC_PATTERN_SCALING", false);
  r.horizontal_pattern_scaler = GetVarFloat("SYS", "RASTER_HORIZONTAL_PATTERN_SCALER", 1);
  r.vertical_pattern_scaler = GetVarFloat("SYS", "RASTER_VERTICAL_PATTERN_SCALER", 1);
  r.create_world_file = GetVarBool("WORLD_OUTPUT", "CREATE_WORLD_FILE", false);
  r.add_w = GetVarBool("WORLD_OUTPUT", "ADD_W", false);
  r.plot_file = input;
  r.image_file = GetVarFileName(kind.section, kind.output_key, "");
  const TRaster_Renderer renderer = Plot_Raster_Renderer();
  if (!renderer) {
    Zardoz_Error("Rendering plot files to images is not available yet in this build.");
    return false;
  }
  if (!renderer(r)) return false;
  if (GetVarBool("RASTER", "DISPLAY", false)) {
    if (const auto& open = Command_Services().Open_Document)
      open(r.image_file);
    else
      Open_Document(r.image_file);
  }
  return true;
}

TCommandRunner exporter(TImageExport kind) {
  return [kind](TCommandContext&) { return TCommandResult{export_plot_file(kind), {}}; };
}

}  // namespace

void Register_Plot_File_Export_Commands() {
  Register_Command(orv2bmp_command, exporter({"ORV2BMP", "BMP_FILE_NAME", 1}));
  Register_Command(orv2jpg_command, exporter({"ORV2JPG", "JPG_FILE_NAME", 4}));
  Register_Command(orv2png_command, exporter({"ORV2PNG", "PNG_FILE_NAME", 6}));
  Register_Command(orv2tiff_command, exporter({"ORV2TIFF", "TIFF_FILE_NAME", 8}));
}
