#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class TSuperGrid;
// What one command run hands over to the user: 2D plot documents, 3D scenes,
// text reports written to the run's report files, and a table report. In
// interactive use they go to the output tabs of the options form; in batch
// mode (a script running) to the files named by GENERAL variables, and into
// viewer windows only when the matching GENERAL display switch is set.

// A 2D plot document (the 2D plot module's document implements it).
class IPlotDocument2D {
 public:
  virtual ~IPlotDocument2D() = default;
  // Saves the plot without keeping a copy of an older file.
  virtual void SaveToFile(const std::string& file_name) = 0;
  // True when not one item is drawn in the plot: saved, it would replace
  // a map with a blank page.
  virtual bool Draws_Nothing() const { return false; }
};

// The reference cage's settings (option section CAGE), read by the command
// layer when a scene is shown or saved with its cage. The box is replaced
// by the one in use when the cage is written.
struct s3d_cage_settings {
  struct face {
    bool panel = false;
    TColor panel_colour = 0;
    bool grid = false;
  };
  face west, east, south, north, base, top;
  LType line;
  bool sw_labels = false, nw_labels = false, ne_labels = false, se_labels = false;
  bool base_west_labels = false, base_north_labels = false, base_east_labels = false, base_south_labels = false;
  bool top_west_labels = false, top_north_labels = false, top_east_labels = false, top_south_labels = false;
  font3d font;
  double label_offset = 0;
  bool leaders = false;
  // 0 the project's box, 1 the scene's extents, otherwise the box below.
  std::int32_t dimension_method = 0;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0, z_min = 0, z_max = 0;
  bool auto_horizontal_decimals = false, auto_vertical_decimals = false;
  std::int32_t horizontal_decimals = 0, vertical_decimals = 0;
  bool manual_xy_interval = false, manual_z_interval = false;
  double xy_interval = 0, z_interval = 0;
};
// The CAGE options as the program variables give them now.
s3d_cage_settings Read_Cage_Settings();

// A 3D scene writer (the 3D scene module's writer implements it).
class IScene3D {
 public:
  virtual ~IScene3D() = default;
  // Adds the reference cage.
  virtual void cage(const s3d_cage_settings& settings) = 0;
  virtual void Save_To_File(const std::string& file_name) = 0;
  // True when the scene holds no drawn element, only its tables, legends
  // and empty groups: saved, it would replace a scene with an empty one.
  virtual bool Draws_Nothing() const { return false; }
};

// A filled table-report grid (the datasheet implements it).
class IReportGrid {
 public:
  virtual ~IReportGrid() = default;
  // Saves the grid's data as a datasheet file.
  virtual void XML_Save(const std::string& file_name) = 0;
  // True when the grid holds its column titles alone: saved, it would
  // replace a table of data with an empty one.
  virtual bool Holds_No_Row() const { return false; }
};

// True when a row of the sheet below its titles holds a value.
bool Sheet_Has_Data_Row(const TSuperGrid& sheet);

// One result of a run, in the order the engine made them.
struct TCommandOutput {
  enum class TKind { Plot_2D, Scene_3D, Report, Report_Grid, Grid_File };
  TKind Kind = TKind::Report;
  // The tab caption: a data-kind word and a diagram word. For a grid file,
  // the kind word alone ("Slope", "Drawdown Surface").
  std::string Caption;
  std::unique_ptr<IPlotDocument2D> Plot;
  // Vertical exaggeration of a plot (1 for maps and charts).
  double Exaggeration = 1;
  std::unique_ptr<IScene3D> Scene;
  bool Cage = false;
  // The report file (1 or 2) of a report.
  int Which = 1;
  std::unique_ptr<IReportGrid> Grid;
  // A grid file the command wrote, shown through the grid-map options.
  std::string Grid_File_Name;

  static TCommandOutput Plot_2D(std::unique_ptr<IPlotDocument2D> plot, std::string caption, double exaggeration);
  static TCommandOutput Scene_3D(std::unique_ptr<IScene3D> scene, std::string caption, bool cage);
  static TCommandOutput Report(std::string caption, int which);
  static TCommandOutput Report_Grid(std::unique_ptr<IReportGrid> grid, std::string caption);
  static TCommandOutput Grid_File(std::string kind, std::string grid_file_name);
};

// What a command's engine returns: whether it did its work (an engine that
// failed has already said why) and its results.
struct TCommandResult {
  bool Success = true;
  std::vector<TCommandOutput> Outputs;

  static TCommandResult Failed() { return TCommandResult{false, {}}; }
};

// Where the outputs of a run go: the output tabs of the options form, or the
// batch routing below. Each routine takes over the document it is given.
class ICommandOutputSink {
 public:
  virtual ~ICommandOutputSink() = default;
  // Hides the output tabs of the previous run.
  virtual void Hide_Output_Tabs() = 0;
  virtual void Show_2D_Output(std::unique_ptr<IPlotDocument2D> plot, const std::string& caption,
                              double exaggeration) = 0;
  virtual void Show_3D_Output(std::unique_ptr<IScene3D> scene, const std::string& caption, bool cage) = 0;
  // Shows report file 1 or 2 (nothing when the engine wrote none).
  virtual void Show_Report(const std::string& caption, int which) = 0;
  virtual void Show_Report_Grid(std::unique_ptr<IReportGrid> grid, const std::string& caption) = 0;
};

// Hands each output to its routine, in order. Grid files are drawn on the
// datasheet's map.
void Route_Command_Outputs(std::vector<TCommandOutput>& outputs, ICommandOutputSink& sink,
                           TSuperGrid* datasheet = nullptr);

// Shows a grid file a command has written, as the GRIDMAP options ask:
// REPORT writes the grid's statistics into report file 1 and shows it as
// "Grid Statistics" (directional analyses per GRID_STATS
// DIRECTIONAL_ANALYSES); 2D and 3D draw the grid map of layer "<kind> Grid",
// shown as "<kind> Grid (2D)" (exaggeration 1) and "<kind> Grid (3D)" (with
// the cage of CAGE PLOT_CAGE). A missing engine is reported as not available.
void Show_Grid_Output(ICommandOutputSink& sink, TSuperGrid* datasheet, const std::string& kind,
                      const std::string& grid_file_name);

// Around a grid map that must carry no data symbols and labels: remembers
// SYMAP PLOT_SYMBOLS and RADLAB PLOT_LABELS and switches both off; Restore
// writes the remembered values back.
void Suspend_Symbols_And_Labels();
void Restore_Symbols_And_Labels();

// The outputs of a run in batch mode:
// - a 2D plot in which nothing is drawn, or a 3D scene that holds no drawn
//   element, is an error and is not saved;
// - a 2D plot is saved under GENERAL 2D_OUTPUT (default "Undefined.Ov2D",
//   which means: do not save) and shown in a new 2D viewer window when
//   2D_DISPLAY is set (from memory when it was not saved);
// - a 3D scene gets its cage when asked, is saved under GENERAL 3D_OUTPUT
//   (default "untitled.du3z") and opened in the 3D viewer when 3D_DISPLAY is
//   set;
// - a report stays in its file and opens in a text window when
//   REPORT_DISPLAY is set;
// - a table report is saved under GENERAL DATASHEET_OUTPUT, when the script
//   named it (Datasheet_Output_Name).
// File names without a folder lie in the project folder. A viewer that is
// not available yet is reported as such.
// One object serves one run. A run may deliver two plots (a profile and its
// separate index map) or two scenes: the first goes to the file GENERAL
// 2D_OUTPUT / 3D_OUTPUT names, a later one to that name with "_A", "_B", ...
// before its extension, so no result of the run overwrites another.
class TBatchOutputRouting : public ICommandOutputSink {
 public:
  void Hide_Output_Tabs() override {}
  void Show_2D_Output(std::unique_ptr<IPlotDocument2D> plot, const std::string& caption, double exaggeration) override;
  void Show_3D_Output(std::unique_ptr<IScene3D> scene, const std::string& caption, bool cage) override;
  void Show_Report(const std::string& caption, int which) override;
  void Show_Report_Grid(std::unique_ptr<IReportGrid> grid, const std::string& caption) override;

 private:
  int plots_saved_ = 0;
  int scenes_saved_ = 0;
};

// Why a script's GENERAL 2D_DISPLAY or 3D_DISPLAY (switch_name) shows
// nothing: the run has no display (a script run off screen has no viewer).
std::string No_Display_Text(const std::string& switch_name);

// The file of the run's output number `index` (0 first): the name itself, then
// the name with "_A", "_B", ... before its extension.
std::string Nth_Output_Name(const std::string& name, int index);

// --- Run-scoped names -----------------------------------------------------------------

// The files into which engines write their text reports, set at the start of
// every run: "Untitled1.txt" and "Untitled2.txt" in the project folder, or in
// batch mode GENERAL REPORT_OUTPUT and its Second_Report_Name when it names a
// file.
extern std::string Report_File_1;
extern std::string Report_File_2;
// Batch mode: GENERAL DATASHEET_OUTPUT, the file of a table report and of
// the sheets commands keep, when a DEFINE: line of the running script named
// it; empty otherwise, also when an earlier run left a name in the settings.
extern std::string Datasheet_Output_Name;

// A command that wrote into a datasheet leaves its cells there for the user;
// a script has no window to keep them in, so the sheet goes to the file the
// script names as its datasheet output (nothing when it names none).
void Keep_Batch_Datasheet(TSuperGrid& sheet);

// The name without its extension, "_A", then the extension: /out/Report.txt
// gives /out/Report_A.txt; /out/Report gives /out/Report_A. Only the file
// name's own extension counts (/out.txt/Report gives /out.txt/Report_A).
std::string Second_Report_Name(const std::string& name);

// Sets the run-scoped names for the current mode.
void Set_Run_Report_Names(bool batch_mode);
