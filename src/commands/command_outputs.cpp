#include "commands/command_outputs.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/script_processor.h"
#include "core/composite_options.h"
#include "core/file_utilities.h"
#include "core/menu_settings.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"

std::string Report_File_1;
std::string Report_File_2;
std::string Datasheet_Output_Name;

TCommandOutput TCommandOutput::Plot_2D(std::unique_ptr<IPlotDocument2D> plot, std::string caption,
                                       double exaggeration) {
  TCommandOutput output;
  output.Kind = TKind::Plot_2D;
  output.Plot = std::move(plot);
  output.Caption = std::move(caption);
  output.Exaggeration = exaggeration;
  return output;
}

TCommandOutput TCommandOutput::Scene_3D(std::unique_ptr<IScene3D> scene, std::string caption, bool cage) {
  TCommandOutput output;
  output.Kind = TKind::Scene_3D;
  output.Scene = std::move(scene);
  output.Caption = std::move(caption);
  output.Cage = cage;
  return output;
}

TCommandOutput TCommandOutput::Report(std::string caption, int which) {
  TCommandOutput output;
  output.Kind = TKind::Report;
  output.Caption = std::move(caption);
  output.Which = which;
  return output;
}

TCommandOutput TCommandOutput::Report_Grid(std::unique_ptr<IReportGrid> grid, std::string caption) {
  TCommandOutput output;
  output.Kind = TKind::Report_Grid;
  output.Grid = std::move(grid);
  output.Caption = std::move(caption);
  return output;
}

TCommandOutput TCommandOutput::Grid_File(std::string kind, std::string grid_file_name) {
  TCommandOutput output;
  output.Kind = TKind::Grid_File;
  output.Caption = std::move(kind);
  output.Grid_File_Name = std::move(grid_file_name);
  return output;
}

void Route_Command_Outputs(std::vector<TCommandOutput>& outputs, ICommandOutputSink& sink, TSuperGrid* datasheet) {
  for (TCommandOutput& output : outputs) {
    switch (output.Kind) {
      case TCommandOutput::TKind::Plot_2D:
        sink.Show_2D_Output(std::move(output.Plot), output.Caption, output.Exaggeration);
        break;
      case TCommandOutput::TKind::Scene_3D:
        sink.Show_3D_Output(std::move(output.Scene), output.Caption, output.Cage);
        break;
      case TCommandOutput::TKind::Report:
        sink.Show_Report(output.Caption, output.Which);
        break;
      case TCommandOutput::TKind::Report_Grid:
        sink.Show_Report_Grid(std::move(output.Grid), output.Caption);
        break;
      case TCommandOutput::TKind::Grid_File:
        Show_Grid_Output(sink, datasheet, output.Caption, output.Grid_File_Name);
        break;
    }
  }
}

namespace {

// The 2D plot file a script names, empty when it names none (the default
// "Undefined.Ov2D" stands for none).
std::string batch_plot_file() {
  const std::string file_name = GetVarFileName("GENERAL", "2D_OUTPUT", "Undefined.Ov2D");
  return Texts_Equal(std::filesystem::path(file_name).filename().string(), "Undefined.Ov2D", false) ? std::string()
                                                                                                    : file_name;
}

// In batch mode a 2D plot is kept when a file is named for it or a viewer
// is asked to show it.
bool batch_plot_kept() { return !batch_plot_file().empty() || GetVarBool("GENERAL", "2D_DISPLAY", false); }

}  // namespace

void TBatchOutputRouting::Show_2D_Output(std::unique_ptr<IPlotDocument2D> plot, const std::string& caption,
                                         double exaggeration) {
  if (!plot) return;
  if (plot->Draws_Nothing()) {
    Zardoz_Error("The 2D plot \"" + caption + "\" has nothing drawn in it: the command found nothing to draw, and " +
                 "no plot is saved or shown.");
    return;
  }
  const std::string file_name = batch_plot_file();
  const bool display = GetVarBool("GENERAL", "2D_DISPLAY", false);
  const TCommandServices& services = Command_Services();
  if (file_name.empty()) {
    if (!display) {
      // Neither saved nor shown, the plot would be made for nothing while the
      // run said it was done.
      Zardoz_Error("The 2D plot \"" + caption +
                   "\" is neither saved nor shown: a script names its file with DEFINE: GENERAL 2D_OUTPUT (or shows "
                   "it with DEFINE: GENERAL 2D_DISPLAY Yes).");
      return;
    }
    if (services.Open_2D_Viewer_With_Document)
      services.Open_2D_Viewer_With_Document(std::move(plot), exaggeration);
    else
      // Nothing keeps the plot then: the run did not give what it was asked.
      Zardoz_Error("The 2D plot \"" + caption + "\" is not shown: " + No_Display_Text("2D_DISPLAY") +
                   " Name its file with DEFINE: GENERAL 2D_OUTPUT to keep it.");
    return;
  }
  const std::string saved_name = Nth_Output_Name(file_name, plots_saved_++);
  const bool replacing = std::filesystem::exists(saved_name);
  plot->SaveToFile(saved_name);
  // GENERAL 2D_OUTPUT outlives the script that set it: a later command's
  // map takes the place of an earlier one, and the run log says so.
  if (replacing) Zardoz_Show_Line("The 2D plot \"" + caption + "\" replaced " + saved_name + " (GENERAL 2D_OUTPUT).");
  if (!display) return;
  if (services.Open_2D_Viewer_With_File)
    services.Open_2D_Viewer_With_File(saved_name, exaggeration);
  else
    Zardoz_Warning("The 2D plot " + saved_name + " is saved but not shown: " + No_Display_Text("2D_DISPLAY"));
}

void TBatchOutputRouting::Show_3D_Output(std::unique_ptr<IScene3D> scene, const std::string& caption, bool cage) {
  if (!scene) return;
  // Asked before the cage is added: a cage around nothing is no result.
  if (scene->Draws_Nothing()) {
    Zardoz_Error("The 3D scene \"" + caption + "\" has nothing drawn in it: the command found nothing to draw, and " +
                 "no scene is saved or shown.");
    return;
  }
  if (cage) scene->cage(Read_Cage_Settings());
  const std::string file_name =
      Nth_Output_Name(GetVarFileName("GENERAL", "3D_OUTPUT", "untitled.du3z"), scenes_saved_++);
  const bool replacing = std::filesystem::exists(file_name);
  scene->Save_To_File(file_name);
  if (replacing) Zardoz_Show_Line("The 3D scene \"" + caption + "\" replaced " + file_name + " (GENERAL 3D_OUTPUT).");
  if (!GetVarBool("GENERAL", "3D_DISPLAY", false)) return;
  if (const auto& show = Command_Services().Show_Scene_File)
    show(file_name);
  else
    Zardoz_Warning("The 3D scene " + file_name + " is saved but not shown: " + No_Display_Text("3D_DISPLAY"));
}

std::string No_Display_Text(const std::string& switch_name) {
  return "this run has no display to open a viewer window on (GENERAL " + switch_name +
         " asks for one; run the script where DISPLAY or WAYLAND_DISPLAY names a display, or open the file in the "
         "program's window).";
}

void TBatchOutputRouting::Show_Report(const std::string&, int which) {
  const std::string& file_name = which == 2 ? Report_File_2 : Report_File_1;
  std::error_code ec;
  if (file_name.empty() || !std::filesystem::is_regular_file(file_name, ec)) return;
  if (GetVarBool("GENERAL", "REPORT_DISPLAY", false)) Show_Text_File(file_name);
}

void TBatchOutputRouting::Show_Report_Grid(std::unique_ptr<IReportGrid> grid, const std::string& caption) {
  if (!grid) return;
  // Without a file the table would be made for nothing: no window is there
  // to show it.
  if (grid->Holds_No_Row()) {
    Zardoz_Error("The table \"" + caption + "\" has no data row: the command found nothing to list, and no table " +
                 "is saved.");
    return;
  }
  if (Datasheet_Output_Name.empty()) {
    Zardoz_Error("The table \"" + caption +
                 "\" is not saved: a script names its file with DEFINE: GENERAL DATASHEET_OUTPUT.");
    return;
  }
  grid->XML_Save(Datasheet_Output_Name);
}

bool Sheet_Has_Data_Row(const TSuperGrid& sheet) {
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
    if (!sheet.Row_Is_Blank(row)) return true;
  return false;
}

void Keep_Batch_Datasheet(TSuperGrid& sheet) {
  if (Program_Window_Present() || Datasheet_Output_Name.empty()) return;
  // A sheet of column titles alone would replace the table of an earlier
  // run with an empty one; the failed command then takes back its files.
  if (!Sheet_Has_Data_Row(sheet)) {
    Zardoz_Error("The datasheet has no data row (every row is blank): the command has nothing to write, and " +
                 Datasheet_Output_Name + " is not written or replaced.");
    return;
  }
  sheet.XML_Save(Datasheet_Output_Name, false);
}

void Show_Grid_Output(ICommandOutputSink& sink, TSuperGrid* datasheet, const std::string& kind,
                      const std::string& grid_file_name) {
  const TCommandServices& services = Command_Services();
  // A map of a grid that was not made would replace the map of an earlier
  // run with an empty one.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(grid_file_name, ec)) {
    Zardoz_Error("The " + kind + " grid \"" + grid_file_name + "\" was not made; it is neither reported nor mapped.");
    return;
  }
  if (GetVarBool("GRIDMAP", "REPORT", false)) {
    if (services.Grid_Statistics_Report) {
      if (services.Grid_Statistics_Report(grid_file_name, GetVarBool("GRID_STATS", "DIRECTIONAL_ANALYSES", false),
                                          Report_File_1))
        sink.Show_Report("Grid Statistics", 1);
    } else {
      Zardoz_Error(Not_Available_Text("The grid statistics report (for \"" + grid_file_name + "\")"));
    }
  }
  // The grid is what the command makes; its map is made only where it is
  // kept, so that a script that names no plot file still ends done.
  const bool make_2d = GetVarBool("GRIDMAP", "2D", false) &&
                       (!dynamic_cast<TBatchOutputRouting*>(&sink) || batch_plot_kept());
  const bool make_3d = GetVarBool("GRIDMAP", "3D", false);
  if (!make_2d && !make_3d) return;
  if (!services.Make_Grid_Diagram) {
    Zardoz_Error(Not_Available_Text("The grid map (for \"" + grid_file_name + "\")"));
    return;
  }
  const std::string layer = kind + " Grid";
  std::unique_ptr<IPlotDocument2D> plot;
  std::unique_ptr<IScene3D> scene;
  if (!services.Make_Grid_Diagram(datasheet, grid_file_name, layer, make_2d, make_3d, plot, scene)) return;
  if (plot) sink.Show_2D_Output(std::move(plot), layer + " (2D)", 1);
  if (scene) sink.Show_3D_Output(std::move(scene), layer + " (3D)", GetVarBool("CAGE", "PLOT_CAGE", false));
}

namespace {
bool remembered_symbols = false;
bool remembered_labels = false;
}  // namespace

void Suspend_Symbols_And_Labels() {
  remembered_symbols = GetVarBool("SYMAP", "PLOT_SYMBOLS", false);
  remembered_labels = GetVarBool("RADLAB", "PLOT_LABELS", false);
  SetVarBool("SYMAP", "PLOT_SYMBOLS", false);
  SetVarBool("RADLAB", "PLOT_LABELS", false);
}

void Restore_Symbols_And_Labels() {
  SetVarBool("SYMAP", "PLOT_SYMBOLS", remembered_symbols);
  SetVarBool("RADLAB", "PLOT_LABELS", remembered_labels);
}

std::string Second_Report_Name(const std::string& name) { return Nth_Output_Name(name, 1); }

std::string Nth_Output_Name(const std::string& name, int index) {
  if (index <= 0) return name;
  const std::string extension = std::filesystem::path(name).extension().string();
  const std::string letter(1, static_cast<char>('A' + std::min(index - 1, 25)));
  return name.substr(0, name.size() - extension.size()) + "_" + letter + extension;
}

namespace {

// The report files that kept reports took during the command now running.
std::set<std::string> kept_reports;

// A report an engine made in a temporary file would be gone when the run
// ends. It goes to the first of the run's report names after report file 1
// (report file 2, then "_B", "_C", ...) that no kept report of this command
// has taken: report file 1 is the command's own report, which it may write
// after this one (the grid statistics after the kriging report).
void keep_batch_report(const std::string& file_name, const std::string& caption) {
  std::string target;
  for (int index = 1;; ++index) {
    target = index == 1 ? Report_File_2 : Nth_Output_Name(Report_File_1, index);
    if (kept_reports.insert(target).second) break;
  }
  try {
    Copy_File_Checked(file_name, target);
  } catch (const std::exception& failure) {
    Zardoz_Error("The " + caption + " could not be kept in " + target + ": " + failure.what());
    Show_Text_File(file_name);
    return;
  }
  Zardoz_Show_Line("The " + caption + " is kept in " + target + " (GENERAL REPORT_OUTPUT).");
  Show_Text_File(target);
}

}  // namespace

void Set_Run_Report_Names(bool batch_mode) {
  kept_reports.clear();
  Set_Report_Keeper(batch_mode ? &keep_batch_report : nullptr);
  const std::string folder = Current_Project_Folder();
  Report_File_1 = folder + "/Untitled1.txt";
  Report_File_2 = folder + "/Untitled2.txt";
  if (!batch_mode) return;
  // The settings outlive the script that set them: a name left by an
  // earlier run would have this run's sheets replace that run's result.
  Datasheet_Output_Name = Script_Named_Variable("GENERAL", "DATASHEET_OUTPUT")
                              ? GetVarFileName("GENERAL", "DATASHEET_OUTPUT", std::string())
                              : std::string();
  // Without a report file named, engines still need somewhere to write their
  // reports: the names of an interactive run, kept on disk as batch reports are.
  const std::string report = GetVarFileName("GENERAL", "REPORT_OUTPUT", std::string());
  if (report.empty()) return;
  Report_File_1 = report;
  Report_File_2 = Second_Report_Name(report);
}

s3d_cage_settings Read_Cage_Settings() {
  s3d_cage_settings c;
  const char* s = "CAGE";
  auto face = [s](const std::string& name) {
    s3d_cage_settings::face f;
    f.panel = GetVarBool(s, name + "_PANEL", false);
    f.panel_colour = static_cast<TColor>(GetVarInt(s, name + "_PANEL_COLOR", 0));
    f.grid = GetVarBool(s, name + "_GRID", false);
    return f;
  };
  c.west = face("WEST");
  c.east = face("EAST");
  c.south = face("SOUTH");
  c.north = face("NORTH");
  c.base = face("BASE");
  c.top = face("TOP");
  c.line = GetVarLineType(s, "GRID_LTYPE");
  c.sw_labels = GetVarBool(s, "SW_LABELS", false);
  c.nw_labels = GetVarBool(s, "NW_LABELS", false);
  c.ne_labels = GetVarBool(s, "NE_LABELS", false);
  c.se_labels = GetVarBool(s, "SE_LABELS", false);
  c.base_west_labels = GetVarBool(s, "BASE_WEST_LABELS", false);
  c.base_north_labels = GetVarBool(s, "BASE_NORTH_LABELS", false);
  c.base_east_labels = GetVarBool(s, "BASE_EAST_LABELS", false);
  c.base_south_labels = GetVarBool(s, "BASE_SOUTH_LABELS", false);
  c.top_west_labels = GetVarBool(s, "TOP_WEST_LABELS", false);
  c.top_north_labels = GetVarBool(s, "TOP_NORTH_LABELS", false);
  c.top_east_labels = GetVarBool(s, "TOP_EAST_LABELS", false);
  c.top_south_labels = GetVarBool(s, "TOP_SOUTH_LABELS", false);
  c.font = GetVarFont3D(s, "FONT");
  c.label_offset = GetVarFloat(s, "LABEL_OFFSET", 0);
  c.leaders = GetVarBool(s, "PLOT_LEADERS", false);
  c.dimension_method = GetVarInt(s, "DIMENSION_METHOD", 0);
  c.x_min = GetVarFloat(s, "X_MIN", 0);
  c.x_max = GetVarFloat(s, "X_MAX", 0);
  c.y_min = GetVarFloat(s, "Y_MIN", 0);
  c.y_max = GetVarFloat(s, "Y_MAX", 0);
  c.z_min = GetVarFloat(s, "Z_MIN", 0);
  c.z_max = GetVarFloat(s, "Z_MAX", 0);
  c.auto_horizontal_decimals = GetVarBool(s, "AUTOMATIC_HORIZONTAL_DECIMALS", false);
  c.horizontal_decimals = GetVarInt(s, "HORIZONTAL_DECIMALS", 0);
  c.auto_vertical_decimals = GetVarBool(s, "AUTOMATIC_VERTICAL_DECIMALS", false);
  c.vertical_decimals = GetVarInt(s, "VERTICAL_DECIMALS", 0);
  c.manual_xy_interval = GetVarBool(s, "MANUAL_XY_INTERVAL", false);
  c.xy_interval = GetVarFloat(s, "XY_INTERVAL", 0);
  c.manual_z_interval = GetVarBool(s, "MANUAL_Z_INTERVAL", false);
  c.z_interval = GetVarFloat(s, "Z_INTERVAL", 0);
  return c;
}
