#include "plot2d_exchange/commands/viewer_plot_commands.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "commands/command_run.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"
#include "plot2d_exchange/commands/exchange_options.h"
#include "plot2d_exchange/commands/metafile_commands.h"
#include "plot2d_exchange/commands/plot_kmz_exports.h"
#include "plot2d_exchange/commands/viewer_plot_utilities.h"
#include "plot2d_exchange/mapinfo_surface.h"
#include "plot2d_exchange/plot_format_drivers.h"
#include "platform/text_lines.h"

// The 2D viewer's option commands run from a script: each works on the plot
// file its section's INPUT_FILE names, with the options the viewer's dialog
// stores, through the code the viewer runs on what it shows. Plots made go
// to the run's outputs (GENERAL 2D_OUTPUT), files other programs read are
// written by the format's writer.

namespace viewer_plot_detail {

// The plot a command works on; null after the reason was reported.
std::unique_ptr<TGPrime> script_plot(const char* section) {
  if (!Input_File_Exists(section, "INPUT_FILE", "plot")) return nullptr;
  return Read_Plot_Document(GetVarFileName(section, "INPUT_FILE", ""));
}

// A temporary copy of the plot file a command works on: the file the
// options name stays as it is.
struct TScriptCopy {
  std::string file;
  ~TScriptCopy() {
    if (!file.empty()) Remove_File(file);
  }
};

bool copy_input(const char* section, const char* stem, TScriptCopy& copy) {
  if (!Input_File_Exists(section, "INPUT_FILE", "plot")) return false;
  copy.file = Make_Temp_File_Name(stem);
  std::error_code error;
  std::filesystem::copy_file(GetVarFileName(section, "INPUT_FILE", ""), copy.file,
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    Zardoz_Error("Unable to copy the plot " + GetVarFileName(section, "INPUT_FILE", "") + ": " + error.message());
    return false;
  }
  return true;
}

// The plot file a command made, as the run's 2D output.
TCommandResult plot_output(std::unique_ptr<S2D_Object> plot, const std::string& caption) {
  if (!plot || plot->Count() == 0) {
    Zardoz_Error("The " + caption + " holds no graphics.");
    return TCommandResult::Failed();
  }
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), caption, 1));
  return result;
}

TCommandResult plot_file_output(const std::string& file_name, const std::string& caption) {
  return plot_output(std::make_unique<S2D_Object>(scUnknown, false, file_name), caption);
}

TCommandResult failed_unless(bool done) { return done ? TCommandResult{} : TCommandResult::Failed(); }

// Commands 565 and 566: the plot as MapInfo MIF/MID or as shapefiles.
TCommandResult mapinfo_export(TCommandContext& context) {
  const std::unique_ptr<TGPrime> plot = script_plot("SC2D_MIF_EXPORT");
  if (!plot) return TCommandResult::Failed();
  if (const std::string refusal = MapInfo_Export_Refusal(*plot); !refusal.empty()) {
    Zardoz_Error(refusal);
    return TCommandResult::Failed();
  }
  if (!Output_File_Named("SC2D_MIF_EXPORT", "FILE_NAME", "MapInfo")) return TCommandResult::Failed();
  return failed_unless(
      Plot_Writer_For(context.Command)->Write(*plot, Read_MapInfo_Export_Options(), Qt_Text_Measurer()));
}

TCommandResult shapefile_export(TCommandContext& context) {
  const std::unique_ptr<TGPrime> plot = script_plot("SC2D_SHAPE_EXPORT");
  if (!plot) return TCommandResult::Failed();
  return failed_unless(
      Plot_Writer_For(context.Command)->Write(*plot, Read_Shape_Export_Options(), Qt_Text_Measurer()));
}

// Commands 525 and 526 (a chart flat or upright), 527 (a section's panel)
// and 550 (a map): Google Earth packages.
TCommandResult kmz_export(TCommandContext& context) {
  const bool map = context.Command == orv2ge_g_command;
  const std::unique_ptr<TGPrime> plot = script_plot(map ? "GE" : "S2DGRM");
  if (!plot) return TCommandResult::Failed();
  const TPlotPictureView view = Script_Plot_Picture_View(*plot, 1);
  std::string written;
  switch (context.Command) {
    case orv2ge_g_command: written = Export_Plot_KMZ_Map(*plot, view); break;
    case s2_section_profile_to_ge_command: written = Export_Plot_KMZ_Section(*plot, view); break;
    default: written = Export_Plot_KMZ_Chart(*plot, view, context.Command == s2_dgrm_vert_to_ge_command); break;
  }
  return failed_unless(!written.empty());
}

// Command 442: the plot with the map border of the BORDER options drawn
// into it.
TCommandResult border_annotation(TCommandContext&) {
  TScriptCopy copy;
  if (!copy_input("MAP_BORDER", "ann", copy)) return TCommandResult::Failed();
  // The border is what the command is for, whether or not the maps of other
  // commands draw one.
  const bool remembered = GetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  SetVarBool("MAP_BORDER", "PLOT_BORDER", true);
  try {
    Add_Border_Annotation(copy.file);
  } catch (const std::exception& error) {
    SetVarBool("MAP_BORDER", "PLOT_BORDER", remembered);
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
  SetVarBool("MAP_BORDER", "PLOT_BORDER", remembered);
  return plot_file_output(copy.file, "Annotated Diagram");
}

// Command 443: the map converted into the OV2D_PROJ system.
TCommandResult map_coordinate_conversion(TCommandContext&) {
  TScriptCopy copy;
  if (!copy_input("OV2D_PROJ", "~UTM", copy)) return TCommandResult::Failed();
  try {
    Convert_Plot_File_Map_Coordinates(copy.file);
  } catch (const std::exception& error) {
    Zardoz_Error(std::string("Unable to process conversion - ") + error.what());
    return TCommandResult::Failed();
  }
  return plot_file_output(copy.file, "Converted Map");
}

// Command 531: the picture placed on the first layer of the plot
// RASTER2ORV INPUT_FILE names, or into a new plot (no plot named, or
// NEW_SCENARO set).
TCommandResult raster_import(TCommandContext&) {
  const std::string host = Trim_Text(GetVarFileName("RASTER2ORV", "INPUT_FILE", ""));
  std::unique_ptr<S2D_Object> plot;
  if (host.empty() || GetVarBool("RASTER2ORV", "NEW_SCENARO", false)) {
    plot = std::make_unique<S2D_Object>(scUnknown, true, "TRAS");
  } else {
    if (!Input_File_Exists("RASTER2ORV", "INPUT_FILE", "plot")) return TCommandResult::Failed();
    plot = std::make_unique<S2D_Object>(scUnknown, false, host);
  }
  const std::int64_t layer = plot->Header().Layers.empty() ? 0 : plot->Header().Layers.front()->ID;
  try {
    if (!Add_Raster_Image(*plot, layer)) return TCommandResult::Failed();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
  return plot_output(std::move(plot), "Raster Image");
}

// Commands 539 and 540: the plot rescaled by the RESCALE_2D options.
TCommandResult rescale(TCommandContext&) {
  if (!Input_File_Exists("RESCALE_2D", "INPUT_FILE", "plot")) return TCommandResult::Failed();
  TScriptCopy output;
  output.file = Make_Temp_File_Name("Rescale_Output");
  // The name is reserved by an empty file, which the plot must not be saved over.
  Remove_File(output.file);
  try {
    if (!Rescale_Plot_File(GetVarFileName("RESCALE_2D", "INPUT_FILE", ""), output.file))
      return TCommandResult::Failed();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
  return plot_file_output(output.file, "Rescaled Diagram");
}

// Command 114: a USGS Digital Line Graph as a plot.
TCommandResult dlg_import(TCommandContext&) {
  if (!Input_File_Exists("DLG_IMPORT", "INPUT_FILE", "DLG")) return TCommandResult::Failed();
  TScriptCopy imported;
  try {
    imported.file = Import_Dlg_To_Plot_File();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return TCommandResult::Failed();
  }
  if (imported.file.empty()) return TCommandResult::Failed();
  return plot_file_output(imported.file, "Imported DLG Diagram");
}

// Commands 563 and 568: metafile pictures of the plot SC2D_EMF (SC2D_WMF)
// INPUT_FILE names.
TCommandResult metafile_export(TCommandContext& context) {
  return failed_unless(Export_Plot_File_To_Metafile(context.Command == sc2d_emf_command));
}

}  // namespace viewer_plot_detail

void Register_Viewer_Plot_Commands() {
  using namespace viewer_plot_detail;
  Register_Viewer_Option_Command(sc2d_mif_export_command, &mapinfo_export);
  Register_Viewer_Option_Command(sc2d_shape_export_command, &shapefile_export);
  for (const TOvCommandType command : {s2_dgrm_to_ge_command, s2_dgrm_vert_to_ge_command,
                                       s2_section_profile_to_ge_command, orv2ge_g_command})
    Register_Viewer_Option_Command(command, &kmz_export);
  Register_Viewer_Option_Command(map_border_command, &border_annotation);
  Register_Viewer_Option_Command(map_coord_converter_command, &map_coordinate_conversion);
  Register_Viewer_Option_Command(raster_to_sc2d_command, &raster_import);
  Register_Viewer_Option_Command(rescale_2d_command, &rescale);
  Register_Viewer_Option_Command(rescale_2d_g_command, &rescale);
  Register_Viewer_Option_Command(sc2d_emf_command, &metafile_export);
  Register_Viewer_Option_Command(sc2d_wmf_command, &metafile_export);
  // The window's own DLG import (which shows the plot in the viewer that
  // asked) takes this number's place in the window.
  Register_Command(dlg_import_command, &dlg_import);
}
