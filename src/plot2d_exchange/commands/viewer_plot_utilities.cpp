/*
 * Does the plot work behind the border, raster, coordinate conversion, rescaling and DLG import
 * commands, with its settings taken from the program's stored options. The border and conversion
 * functions load a plot file, change it in memory and save it under the same name, so their
 * callers pass a temporary copy. Failures come back in different ways: some functions throw,
 * others return false or an empty name, and callers have to handle each.
 */
#include "plot2d_exchange/commands/viewer_plot_utilities.h"

#include <filesystem>

#include "commands/command_services.h"
#include "coords/commands/projection_output_reader.h"
#include "coords/units.h"
#include "core/composite_options.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "maps/bitmap_plotting.h"
#include "maps/commands/map_border_reader.h"
#include "modeling/plot/plot_rescaling.h"
#include "platform/errors/ov_error.h"
#include "plot2d/dlg_import.h"
#include "plot2d/g_object.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"
#include "plot2d_exchange/map_coordinates.h"

// When Read_Map_Border gives no border, the file is still saved, with only its header recomputed.
// The command that calls this switches PLOT_BORDER on beforehand and restores it afterwards.
void Add_Border_Annotation(const std::string& file_name) {
  Zardoz_Show_Line("Adding border annotation to " + file_name + " ...");
  g_object plot(scUnknown);
  if (!plot.LoadFromFile(file_name)) throw EOvError("The plot " + file_name + " holds no graphics to annotate.");
  // The border frames what the plot holds, whatever extents its file claims.
  plot.Update_Header();
  if (const auto border = Read_Map_Border()) plot.save_perimeter_annotation("Map", *border);
  // Recomputed again so that the saved extents take in the border just added.
  plot.Update_Header();
  if (!plot.SaveToFile(file_name)) throw EOvError("Unable to save the plot to " + file_name + ".");
}

// Changes only the plot in memory; saving or showing it is left to the caller. False means that no
// picture was added.
bool Add_Raster_Image(TGPrime& plot, std::int64_t layer) {
  const std::string image = GetVarFileName("BACKGROUND", "FILE_NAME", "");
  std::error_code ec;
  if (image.empty() || !std::filesystem::is_regular_file(image, ec)) {
    Zardoz_Error("The raster file can't be found.");
    return false;
  }
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  if (!Get_Image_Location(image, x_min, y_min, x_max, y_max)) return false;
  // The whole picture, stretched over its rectangle, opaque and without a
  // transparent colour.
  const LType no_border{};
  const TRect whole{-1, 0, 0, 0};
  const std::int32_t before = plot.Count();
  plot.save_raster(layer, image, x_min, y_min, x_max, y_max, false, whole, false, no_border, true, 100,
                   static_cast<TColor>(-1), true);
  // The item count tells whether the picture was added: if it did not grow, the plot is unchanged
  // and the header needs no update.
  if (plot.Count() == before) {
    Zardoz_Error("The raster file " + image + " holds no picture.");
    return false;
  }
  plot.Update_Header();
  return true;
}

// The checks all come before the conversion and the file is written last, so a plot that is
// refused leaves its file as it was.
void Convert_Plot_File_Map_Coordinates(const std::string& file_name) {
  // The header, diagram kind and coordinate system come from the file.
  g_object copy(scUnknown);
  if (!copy.LoadFromFile(file_name)) throw EOvError("The plot holds no graphics to convert.");
  if (copy.Header().Diagram != scMap) throw EOvError("Only a map diagram can be converted.");
  if (!Is_Convertible_Map_Unit(copy.Header().CoordinateSystem.FCoordUnits))
    throw EOvError("The file must have a coordinate setting to be converted (its diagram type and projection).");
  Convert_Plot_Coordinates(copy, Read_Projection_Output(true, "Undefined Project Type (Scenaro2D)"));
  if (!copy.SaveToFile(file_name)) throw EOvError("Unable to save the plot to " + file_name + ".");
}

// Both the rectangle and the origins with scalers are passed on, along with the SCALE_BASED flag.
// Unset options give origin 0 and scaler 1, and a rectangle from 0 to 100 on each axis.
bool Rescale_Plot_File(const std::string& input_file, const std::string& output_file) {
  const Rectangle_Type rectangle{GetVarFloat("RECTANGLE_DIMENSIONS", "X_MIN", 0),
                                 GetVarFloat("RECTANGLE_DIMENSIONS", "Y_MIN", 0),
                                 GetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", 100),
                                 GetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", 100)};
  return Rescale_2D_Plot_File(input_file, output_file, GetVarBool("RESCALE_2D", "SCALE_BASED", true), rectangle,
                              GetVarFloat("RESCALE_2D", "X_ORIGIN", 0), GetVarFloat("RESCALE_2D", "X_SCALER", 1),
                              GetVarFloat("RESCALE_2D", "Y_ORIGIN", 0), GetVarFloat("RESCALE_2D", "Y_SCALER", 1));
}

// Returns the name of a temporary plot file that the caller must remove, or an empty name when the
// import was not completed.
std::string Import_Dlg_To_Plot_File() {
  const std::string input = GetVarFileName("DLG_IMPORT", "INPUT_FILE", "");
  const bool plot_undefined = GetVarBool("DLG_IMPORT", "PLOT_UNDEFINED_ENTITIED", false);
  const LType undefined_line = GetVarLineType("DLG_IMPORT", "UNDEFINED_LINE_TYPE");
  const std::string imported = Make_Temp_File_Name("~DLG");
  bool done = false;
  try {
    TDlg_To_Vantorel import;
    import.Abort_At_Bad_Value = Command_Services().Ask_Window_Go_On;
    done = import.Process(input, imported, false, plot_undefined, undefined_line, false, false, 0, 0, 0, 0);
  } catch (...) {
    // No name reaches the caller when an exception passes through, so the temporary file has to be
    // removed here before the exception goes on.
    Remove_File(imported);
    throw;
  }
  if (done) return imported;
  Remove_File(imported);
  return {};
}
