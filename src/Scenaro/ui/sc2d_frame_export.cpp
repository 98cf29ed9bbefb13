// The viewer's raster exports: a picture file, a paint program and Google Earth.
#include <QApplication>
#include <QScrollBar>
#include <QScrollArea>

#include <cctype>
#include <cmath>
#include <filesystem>

#include "Scenaro/ui/ov2paint_form.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "commands/command_execution.h"
#include "commands/ui/file_dialogs.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_file_rendering.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d_exchange/commands/exchange_options.h"
#include "plot2d_exchange/commands/viewer_plot_utilities.h"
#include "plot2d_exchange/mapinfo_surface.h"
#include "plot2d_exchange/plot_format_drivers.h"
#include "plot2d_exchange/scene_surface.h"
#include "scene3d_output/writer/s3d_object.h"
#include "core/ui/viewer_window_services.h"
#include "plot2d/s2d_object.h"
#include "Scenaro/ui/sc2d_window.h"
#include "Scenaro/ui/sc2d_clip_dialog.h"
#include "modeling/plot/plot_rescaling.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/ui/bitmap_export_options.h"

namespace fs = std::filesystem;

namespace {

// Turns the shown plot into pictures, DXF, shapefiles, MapInfo files or a 3D scene, and opens
// imported, clipped or rescaled plots. Interactive methods first ask for settings, and the working
// step then reads many of these back from stored program variables. Some exports write straight
// from the open document, while others save it to a temporary file and work on that. A scope guard
// ends several of the exports by restoring the cursor, deleting the temporary file if there is one
// and redrawing the viewer, also on early returns and exceptions.
struct TExportKind {
  const char* extension;
  const char* filter;
};

// Numbers other than 1, 4 and 6 fall through to TIFF, so kind 2 gives the extension "tif".
TExportKind Export_Kind(std::int32_t kind) {
  switch (kind) {
    case 1: return {"bmp", "Windows bitmap (*.bmp)|*.bmp|All files (*.*)|*.*"};
    case 4: return {"jpg", "JPEG (*.jpg)|*.jpg|All files (*.*)|*.*"};
    case 6: return {"png", "PNG (*.png)|*.png|All files (*.*)|*.*"};
    default: return {"tif", "TIFF (*.tif,*.tiff)|*.tif;*.tiff|All files (*.*)|*.*"};
  }
}

// Deletes the temporary plot file and redraws the viewer however the export ends.
struct TExportCleanup {
  // Set the wait cursor before building this guard: Qt stacks override cursors and the destructor
  // takes one off.
  TSC2DFrame& frame;
  std::string temporary;
  ~TExportCleanup() {
    QApplication::restoreOverrideCursor();
    // The name is empty when an export writes directly from the document, or when saving the
    // temporary plot threw before the name was assigned.
    if (!temporary.empty()) Remove_File(temporary);
    frame.plot_file();
  }
};

// Failure is thrown, not returned, so a returned name means a saved plot. The caller has to remove
// the file.
std::string Save_Temporary_Plot(TGPrime& document, const std::string& stem) {
  const std::string file_name = Make_Temp_File_Name(stem);
  if (!document.SaveToFile(file_name)) throw EOvError("Unable to save the plot to " + file_name + ".");
  return file_name;
}

}  // namespace

// Returns the extent to export with a thin border, while dx and dy receive its size without the
// border.
Rectangle_Type TSC2DFrame::Export_Rectangle(double& dx, double& dy) {
  Rectangle_Type r{};
  if (Zoom != 1) {
    const int h = ScrollBox1->horizontalScrollBar()->value(), v = ScrollBox1->verticalScrollBar()->value();
    const QSize client = ScrollBox1->viewport()->size();
    // When zoomed, only the part visible in the scroll box is exported. Screen rows count
    // downwards, so the lower edge v + client.height() gives the smallest Y and v the largest.
    r = Make_Rectangle(Screen_To_X(h), Screen_To_Y(v + client.height()), Screen_To_X(h + client.width()),
                       Screen_To_Y(v));
  } else {
    // The bounds come from the header, which must first be brought up to date with the items.
    OrvList->Update_Header();
    r = OrvList->Header().GetBounds();
  }
  dx = r.X_Max - r.X_Min;
  dy = r.Y_Max - r.Y_Min;
  // Adds half a percent on each side. An extent from 0 to 1000 becomes -5 to 1005, so the picture
  // is 1010 wide while dx stays 1000.
  r.X_Min -= dx * 0.005;
  r.X_Max += dx * 0.005;
  r.Y_Min -= dy * 0.005;
  r.Y_Max += dy * 0.005;
  return r;
}

// Swaps the extension of a saved plot, so "map.ov2d" with "png" gives "map.png". Other names give
// an empty string, which Export_Page_Editor also uses as its test for an unsaved plot.
std::string TSC2DFrame::Proposed_Export_Name(const std::string& extension) const {
  const std::string shown = Lower_Case(fs::path(graphic_file_name).extension().string());
  if (shown == ".ov2d" || shown == ".vq6" || shown == ".orv")
    return fs::path(graphic_file_name).replace_extension("." + extension).string();
  return std::string();
}

void TSC2DFrame::Export_Raster(std::int32_t kind) {
  double dx = 0, dy = 0;
  // The dialog sizes the picture of the extent the picture shows, its thin
  // border included, so that 4 inches at 300 pixels per inch are 1200
  // pixels and not 1212.
  const Rectangle_Type shown = Export_Rectangle(dx, dy);
  double x_scale_out = 0, y_scale_out = 0;
  int pixel_format = 0, quality = 0, resolution = 0;
  bool display = false;
  if (!Show_Bitmap_Export_Options(kind, shown.X_Max - shown.X_Min, shown.Y_Max - shown.Y_Min, vertical_exaggeration,
                                  x_scale_out, y_scale_out, pixel_format, quality, resolution, display))
    return;
  const TExportKind names = Export_Kind(kind);
  TCommandFileRequest request;
  request.Title = QStringLiteral("Export");
  const std::string proposed = Proposed_Export_Name(names.extension);
  request.File_Name = QString::fromStdString(proposed);
  // An empty proposal has no folder to offer, so the dialog then starts in the project folder.
  request.Folder = QString::fromStdString(proposed.empty() ? Current_Project_Folder()
                                                           : fs::path(proposed).parent_path().string());
  request.Filter = QString::fromLatin1(names.filter);
  request.Default_Suffix = QString::fromLatin1(names.extension);
  std::string file_name;
  if (!Ask_Save_File_Name(this, request, file_name)) return;
  Export_Raster_To(file_name, kind, x_scale_out, y_scale_out, pixel_format, quality, resolution, display);
}

void TSC2DFrame::Export_Raster_To(const std::string& file_name, std::int32_t kind, double x_scale_out,
                                  double y_scale_out, std::int32_t pixel_format, std::int32_t jpeg_quality,
                                  std::int32_t resolution, bool display) {
  double dx = 0, dy = 0;
  // Worked out again from the current zoom and scroll position, which lets this method run without
  // the options dialog.
  const Rectangle_Type rectangle = Export_Rectangle(dx, dy);
  // Written as "not greater" so that NaN is refused along with zero and negative scales, all of
  // which would spoil the divisions below.
  if (!(x_scale_out > 0) || !(y_scale_out > 0)) throw EOvError("The scales of the picture must be greater than 0.");
  const double width = rectangle.X_Max - rectangle.X_Min, height = rectangle.Y_Max - rectangle.Y_Min;
  // Checked before the cursor changes and the temporary file exists, so a refused size leaves
  // nothing to undo.
  Check_Raster_Size(resolution * width / x_scale_out, resolution * height / y_scale_out);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TExportCleanup cleanup{*this, {}};
  Zardoz_Show_Line("Exporting " + file_name + "....");
  cleanup.temporary = Save_Temporary_Plot(*OrvList, "~export");
  TPlotRasterOptions options;
  options.Kind = kind;
  options.PixelFormat = pixel_format;
  // Scale is plot units per inch: 1010 units at 252.5 per inch make 4 inches, and at 300 pixels
  // per inch 1200 pixels. nearbyint rounds to a whole pixel where a plain cast would cut the
  // fraction off.
  options.Width = static_cast<std::int32_t>(std::nearbyint(resolution * width / x_scale_out));
  options.Height = static_cast<std::int32_t>(std::nearbyint(resolution * height / y_scale_out));
  options.X_Scale = x_scale_out;
  options.Y_Scale = y_scale_out;
  options.Resolution = resolution;
  options.Rectangle = rectangle;
  options.JpegQuality = jpeg_quality;
  // From here, choices without a parameter come from stored settings, with 0 or false where
  // nothing is stored.
  options.PngCompression = GetVarInt("PNG_OPTIONS", "COMPRESSION", 0);
  options.PngProgressive = GetVarBool("PNG_OPTIONS", "PROGRESSIVE", false);
  options.PngTransparent = GetVarBool("PNG_OPTIONS", "TRANSPARENT", false);
  options.PngTransparentColor = GetVarInt("PNG_OPTIONS", "TRANS_COLOR", 0);
  options.PngBackground = GetVarBool("PNG_OPTIONS", "BG", false);
  options.PngBackgroundColor = GetVarInt("PNG_OPTIONS", "BG_COLOR", 0);
  options.TiffCompression = GetVarInt("TIF_OPTIONS", "COMPRESSION", 0);
  options.TiffFormat = GetVarInt("TIF_OPTIONS", "FORMAT", 0);
  options.VertExag = vertical_exaggeration;
  options.DynamicPatternScaling = GetVarBool("SYS", "RASTER_DYNAMIC_PATTERN_SCALING", false);
  options.HorzPatternScaler = GetVarFloat("SYS", "RASTER_HORIZONTAL_PATTERN_SCALER", 0);
  options.VertPatternScaler = GetVarFloat("SYS", "RASTER_VERTICAL_PATTERN_SCALER", 0);
  options.CreateWorldFile = GetVarBool("WORLD_OUTPUT", "CREATE_WORLD_FILE", false);
  options.WorldFileAddW = GetVarBool("WORLD_OUTPUT", "ADD_W", false);
  options.ShowResult = display;
  options.WorldFileExtentFactor = 1;
  // Rendering reads the saved copy, so the guard may delete it only when this call has ended.
  Render_Plot_File_To_Raster(cleanup.temporary, file_name, options);
}

void TSC2DFrame::Export_Paint_Program() {
  const std::string temporary = Save_Temporary_Plot(*OrvList, "~PAINT");
  struct TRemove {
    std::string name;
    // Deletes the copy when the method ends, including by an exception; unlike TExportCleanup it
    // neither touches the cursor nor redraws.
    ~TRemove() { Remove_File(name); }
  } remove{temporary};
  Export_To_Paint_Program(temporary, header, vertical_exaggeration);
}

void TSC2DFrame::Google_Earth_ButtonClick() {
  // Charts and plots of unknown type share the flat chart export; diagram types not listed do
  // nothing.
  switch (OrvList->Header().Diagram) {
    case scMap: Export_KMZ_Map(); break;
    case scSection: Export_KMZ_Section(); break;
    case scChart:
    case scUnknown: KmzDiagram1Click(); break;
    default: break;
  }
}

void TSC2DFrame::KmzDiagram1Click() { Export_KMZ_Chart(false); }

void TSC2DFrame::Export_DXF() {
  if (OrvList->Count() == 0) {
    QApplication::beep();
    Zardoz_Error("There are no graphics to export.");
    return;
  }
  // Stored before the settings command runs, so that it can start from the viewer's current
  // exaggeration.
  SetVarFloat("ORV2DXF", "EXAGGERATION", vertical_exaggeration);
  if (!ExecuteCommand(orv2dxf_g_command, nullptr, true)) return;
  Export_DXF_With_Settings();
}

bool TSC2DFrame::Export_DXF_With_Settings() {
  // Tested again because this method can be called without going through Export_DXF.
  if (OrvList->Count() == 0) {
    Zardoz_Error("There are no graphics to export.");
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TExportCleanup cleanup{*this, {}};
  const TPlotExportOptions options = Read_Dxf_Export_Options();
  if (!Plot_Writer_For(orv2dxf_g_command)->Write(*OrvList, options, Qt_Text_Measurer())) return false;
  // Reached only after a successful write, so a failed export does not open the file.
  if (GetVarBool("ORV2DXF", "PROCESS_OUTPUT", false)) Shell_Open(options.File);
  return true;
}

void TSC2DFrame::Export_Shapefiles() {
  if (!ExecuteCommand(sc2d_shape_export_command, nullptr, true)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // No temporary name is set, since the writer reads the open document; the guard only restores
  // the cursor and redraws.
  TExportCleanup cleanup{*this, {}};
  Plot_Writer_For(sc2d_shape_export_command)->Write(*OrvList, Read_Shape_Export_Options(), Qt_Text_Measurer());
}

void TSC2DFrame::Show_Export_Refusal(const std::string& refusal) { ShowError("Error", refusal); }

void TSC2DFrame::Export_MapInfo() {
  // Tested before the settings are asked for, so the user does not fill them in for a plot that
  // cannot be exported.
  if (const std::string refusal = MapInfo_Export_Refusal(*OrvList); !refusal.empty()) {
    Show_Export_Refusal(refusal);
    return;
  }
  if (!ExecuteCommand(sc2d_mif_export_command, nullptr, true)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TExportCleanup cleanup{*this, {}};
  Plot_Writer_For(sc2d_mif_export_command)->Write(*OrvList, Read_MapInfo_Export_Options(), Qt_Text_Measurer());
}

void TSC2DFrame::Import_Shapefile() {
  if (!ExecuteCommand(shape2orv_g_command, nullptr, true)) return;
  std::string imported;
  try {
    std::unique_ptr<S2D_Object> plot;
    if (!Plot_Reader_For(shape2orv_g_command)->Read(Read_Shape_Import_Options(), {}, plot)) return;
    // The temporary name is made only after a successful read, so a failed read leaves no file
    // behind.
    imported = Make_Temp_File_Name("~SHP");
    if (!plot->SaveToFile(imported)) throw EOvError("Unable to save the plot to " + imported + ".");
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return;
  }
  // An empty viewer takes the imported plot itself. One that already holds graphics keeps them,
  // and the import opens in another window.
  if (OrvList->Count() == 0) {
    OpenFile(imported, true);
    return;
  }
  Open_2D_Viewer_Window(imported, 1, 0.8, 0.8);
  Remove_File(imported);
}

void TSC2DFrame::Export_3D_Scene() {
  if (!ExecuteCommand(sc2d_to_sc3d_command, nullptr, true)) return;
  std::string scene_file;
  {
    // The enclosing block ends the guard before the 3D viewer opens, so by then the cursor is
    // back, the copy is deleted and the 2D view redrawn. scene_file is declared outside it to
    // outlive the block.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TExportCleanup cleanup{*this, {}};
    cleanup.temporary = Save_Temporary_Plot(*OrvList, "~S3D");
    std::unique_ptr<s3d_object> scene;
    try {
      if (!Convert_2D_Plot_To_Scene(cleanup.temporary, Read_Plot_To_Scene_Options(), scene, Qt_Text_Measurer()))
        return;
      // The name is fixed, so a later export in the same project folder goes to the same file.
      scene_file = (fs::path(Current_Project_Folder()) / "untitled.Du3Z").string();
      scene->Save_To_File(scene_file);
    } catch (const std::exception& error) {
      Zardoz_Error(error.what());
      return;
    }
  }
  Open_3D_Viewer_Window(scene_file);
}

void TSC2DFrame::Export_Page_Editor() {
  // The extension passed does not matter here, only whether a name comes back. A .vq6 or .orv plot
  // passes too and goes to the editor without being saved again.
  if (Proposed_Export_Name("Ov2D").empty()) {
    Save_As_Command();
    // A cancelled save or another format leaves a different extension, and the page editor is then
    // not opened.
    if (Upper_Extension(graphic_file_name) != ".OV2D") return;
  }
  Open_Page_Layout_Editor(graphic_file_name);
}

void TSC2DFrame::Clip_By_Coordinates() {
  const Rectangle_Type bounds = OrvList->GetBounds();
  // The dialog starts from the full extent of the plot and changes these four values in place.
  double xmin = bounds.X_Min, ymin = bounds.Y_Min, xmax = bounds.X_Max, ymax = bounds.Y_Max;
  if (!Clip_Rectangle_Dialog(xmin, ymin, xmax, ymax)) return;
  Show_Clipped_Copy({xmin, ymin, xmax, ymax});
}

bool TSC2DFrame::Show_Clipped_Copy(const Rectangle_Type& rectangle) {
  // The viewer's own document stays as it is: the clip works on a saved copy.
  const std::string copy = Save_Temporary_Plot(*OrvList, "~CLIP");
  const std::string clipped = Make_Temp_File_Name("~CLIPPED");
  const bool any = Clip_Plot_File_To_Rectangle(copy, clipped, rectangle.X_Min, rectangle.Y_Min, rectangle.X_Max,
                                               rectangle.Y_Max);
  // The copy has served its purpose once the clip has run, whether or not anything was left inside
  // the rectangle.
  Remove_File(copy);
  if (!any) {
    Zardoz_Error("Empty file: Invalid clipping points.");
    return false;
  }
  Open_2D_Viewer_Window(clipped, vertical_exaggeration, 0.8, 0.8);
  Remove_File(clipped);
  return true;
}

void TSC2DFrame::Rescale_Command() {
  if (!ExecuteCommand(rescale_2d_g_command, nullptr, true)) return;
  Show_Rescaled_Copy();
}

bool TSC2DFrame::Show_Rescaled_Copy() {
  // Saved outside the try block, so a failure here goes to the caller, while errors from the
  // rescaling itself are shown below.
  const std::string input = Save_Temporary_Plot(*OrvList, "Rescale_Input");
  const std::string output = Make_Temp_File_Name("Rescale_Output");
  // The name is reserved by an empty file, which the plot must not be saved over.
  Remove_File(output);
  bool done = false;
  try {
    done = Rescale_Plot_File(input, output);
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
  // The input goes in both cases; done is still false if the rescaling threw or returned false,
  // and no window opens then.
  Remove_File(input);
  if (!done) return false;
  Open_2D_Viewer_Window(output, vertical_exaggeration, 0.8, 0.8);
  Remove_File(output);
  return true;
}
