#include "calculators/commands/image_commands.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "calculators/picture_show.h"
#include "calculators/raster_to_plot.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/s2d_object.h"

namespace {

TCommandResult plot_output(std::unique_ptr<S2D_Object> plot, const char* caption) {
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), caption, 1));
  return result;
}

// Command 33.
TCommandResult raster_to_plot(TCommandContext&) {
  // A missing image would give a plot with an empty layer and no word why.
  if (!Input_File_Exists("BACKGROUND", "FILE_NAME", "image")) return TCommandResult::Failed();
  TRaster2Orv engine;
  engine.Input_File = GetVarFileName("BACKGROUND", "FILE_NAME", "");
  try {
    std::unique_ptr<S2D_Object> plot = engine.Process();
    if (!plot) return TCommandResult::Failed();
    return plot_output(std::move(plot), "Raster Image");
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    return TCommandResult::Failed();
  }
}

// Command 66.
TCommandResult clip_plot(TCommandContext&) {
  if (!Input_File_Exists("CLIP", "INPUT_FILE", "plot")) return TCommandResult::Failed();
  TS2D_Rectangular_Clip engine;
  engine.File_Name = GetVarFileName("CLIP", "INPUT_FILE", "");
  engine.X_Min = GetVarFloat("RECTANGLE_DIMENSIONS", "X_MIN", 0);
  engine.Y_Min = GetVarFloat("RECTANGLE_DIMENSIONS", "Y_MIN", 0);
  engine.X_Max = GetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", 0);
  engine.Y_Max = GetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", 0);
  if (!(engine.X_Min < engine.X_Max && engine.Y_Min < engine.Y_Max)) {
    Zardoz_Error("The clipping rectangle (RECTANGLE_DIMENSIONS) is empty.");
    return TCommandResult::Failed();
  }
  if (!engine.Process()) {
    // The loader has reported its own failure.
    if (!engine.Loaded) return TCommandResult::Failed();
    Zardoz_Error("Nothing of " + engine.File_Name + " lies inside the clipping rectangle.");
    return TCommandResult::Failed();
  }
  return plot_output(std::move(engine.S2D), "Clipped Diagram");
}

// The pictures that the datasheet's PICSHOW FILE_COLUMN lists, in row order,
// as the picture show plays them. False after saying why.
bool listed_pictures(TCommandContext& context, std::vector<std::string>& files) {
  if (!context.SuperGrid) {
    Zardoz_Error("There is no datasheet to list the pictures.");
    return false;
  }
  TGU_PicShow list(context.Command, *context.SuperGrid, GetVarInt("PICSHOW", "FILE_COLUMN", 2));
  list.List_Only();
  if (!list.Process()) return false;
  files = list.File_List();
  return true;
}

// Commands 498 and 499 from a script: the listed pictures written as the
// picture show's "Create AVI File" and "Create Animated GIF File" write
// them, with the same options.
TCommandResult picture_show_video(TCommandContext& context) {
  std::vector<std::string> files;
  if (!listed_pictures(context, files) || !Output_File_Named("PICSHOW", "AVI_FILE", "video"))
    return TCommandResult::Failed();
  const bool written =
      Write_PicShow_AVI(files, GetVarFileName("PICSHOW", "AVI_FILE", ""), GetVarInt("PICSHOW", "FPS", 2));
  return written ? TCommandResult{} : TCommandResult::Failed();
}

TCommandResult picture_show_gif(TCommandContext& context) {
  std::vector<std::string> files;
  if (!listed_pictures(context, files) || !Output_File_Named("PICSHOW", "GIF_FILE", "GIF"))
    return TCommandResult::Failed();
  TPicShowGif gif;
  const bool written =
      Write_PicShow_GIF(files, GetVarFileName("PICSHOW", "GIF_FILE", ""), GetVarInt("PICSHOW", "GIF_FPS", 10), gif);
  return written ? TCommandResult{} : TCommandResult::Failed();
}

}  // namespace

void Register_Calculator_Image_Commands() {
  Register_Command(bitmap_single_2_orv_command, &raster_to_plot);
  Register_Command(clip_command, &clip_plot);
  // The picture-show window writes these itself after their option menus.
  Register_Viewer_Option_Command(picshow_avi_command, &picture_show_video);
  Register_Viewer_Option_Command(picshow_gif_command, &picture_show_gif);
}
