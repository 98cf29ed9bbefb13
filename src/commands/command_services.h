#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/command_type.h"

class TSuperGrid;
class IDatasheetColumns;
class IOptionsForm;
class IPlotDocument2D;
class IScene3D;

// The services of other subsystems that command runs and script lines call:
// the current project, the project database and its dimensions, the
// datasheet, the Borehole Manager's borehole list, the main window, the
// viewers and the options form. Each module sets the hooks it provides when
// it starts; while a hook is empty, whoever needs it reports plainly that the
// service is not available yet in this build.

// The project's output dimensions (x, y and z extents, spacings and node
// counts).
struct TProject_Output_Dimensions {
  double X_Minimum = 0, X_Maximum = 0, X_Spacing = 0;
  double Y_Minimum = 0, Y_Maximum = 0, Y_Spacing = 0;
  double Z_Minimum = 0, Z_Maximum = 0, Z_Spacing = 0;
  int X_Nodes = 1, Y_Nodes = 1, Z_Nodes = 1;
};

struct TCommandServices {
  // --- The current project ---
  // Makes the folder the project folder: validates it, opens its database,
  // dictionary and settings file, stores it in SYS PROJECT_FOLDER and the
  // history; false when it was refused.
  std::function<bool(const std::string& folder)> Change_Project_Folder;
  // Backs the project up (asking first when told): 6 backed up, 7 declined,
  // 2 cancelled.
  std::function<int(bool ask_first)> Backup_Database;

  // --- The project database ---
  // Posts every dataset being edited or inserted.
  std::function<void()> Post_Connection;
  // Runs one statement; false with the database's message on failure, the
  // "<n> Records Affected" text on success.
  std::function<bool(const std::string& statement, std::string& message)> Process_Sql_Statement;
  std::function<void()> Refresh_Database;
  // Whether the project database's connection to its server broke; a
  // script stops at the line where that happened instead of failing at
  // every line after it.
  std::function<bool()> Project_Database_Lost;
  std::function<TProject_Output_Dimensions()> Read_Project_Dimensions;
  // Stores the dimensions in the project.
  std::function<void(const TProject_Output_Dimensions&)> Save_Project_Dimensions;
  // Reads a dimensions file and stores it in the project; false when unreadable.
  std::function<bool(const std::string& file_name)> Load_Dimensions_File;
  // Writes the project dimensions and units to a file.
  std::function<void(const std::string& file_name)> Save_Dimensions_File;
  // The main window's output units and dimensions frame shows the project
  // dimensions again, after a scan or a dialog changed them.
  std::function<void()> Refresh_Dimensions_Frame;
  // Appends to the project notes a bold heading line (after an empty line
  // when the notes hold text) and one line per item: its label in italics,
  // ": " and its text; the notes are stored and shown again.
  std::function<void(const std::string& heading, const std::vector<std::pair<std::string, std::string>>& items)>
      Append_Project_Notes;

  // --- The datasheet ---
  // The datasheet of the main window's Utilities page.
  std::function<TSuperGrid*()> Utilities_Datasheet;
  // The column titles of a datasheet, for the column selectors of option
  // trees; null while the datasheet module does not provide them.
  std::function<const IDatasheetColumns*(TSuperGrid* datasheet)> Datasheet_Columns;
  // Loads a datasheet file into the Utilities datasheet.
  std::function<void(const std::string& file_name)> Load_Datasheet;
  // Shows the Utilities datasheet page with what its datasheet now holds.
  std::function<void()> Show_Utilities_Datasheet;

  // --- Output files ---
  // The window asks whether an output file that exists may be replaced
  // ("The file "<path>" exists, delete it?"); unset in a script, whose
  // outputs are made anew on every run.
  std::function<bool(const std::string& path)> Confirm_Replace_Output;

  // --- The Borehole Manager's borehole list ---
  // The BhId of the current borehole; -1 when none.
  std::function<int()> Current_Borehole_Id;
  std::function<void(bool enabled)> Enable_Borehole_List;
  // Moves to the borehole (the first one when it is gone or not positive).
  std::function<void(int borehole_id)> Go_To_Borehole;
  // Turns the main window to its Borehole Manager page.
  std::function<void()> Show_Borehole_Manager;
  // Stores the column layout of the Borehole Manager's page of that table in
  // the data dictionary, so that what reads the layout sees the page as shown.
  std::function<void(const std::string& table)> Save_Borehole_Tab_Settings;

  // --- Google Earth ---
  // Writes one longitude/latitude point (decimal degrees) in a raster symbol
  // as a package and offers or opens it as the Google Earth options say;
  // false when no package was made.
  std::function<bool(int symbol_index, double longitude, double latitude)> Show_Point_In_Google_Earth;

  // --- Analysis commands ---
  // Adds the counts of another usage counter file to the program's own.
  std::function<void(const std::string& file_name)> Merge_Usage_History;

  // --- The main window ---
  std::function<void()> Show_Memory_Status;
  // Closes the main window; restore_mode after a reset of the global settings.
  std::function<void(bool restore_mode)> Close_Main_Window;

  // --- Viewers ---
  std::function<void(std::unique_ptr<IPlotDocument2D> document, double exaggeration)> Open_2D_Viewer_With_Document;
  std::function<void(const std::string& file_name, double exaggeration)> Open_2D_Viewer_With_File;
  std::function<void(const std::string& file_name)> Show_Scene_File;
  // Asks the window's user a Yes/No question (No by default) before a
  // command changes data the user may not have meant it to.
  std::function<bool(const std::string& title, const std::string& question)> Ask_Window_Question;
  // Shows a warning in the window's warning box, whose Cancel ends the run:
  // true when the user chose OK to go on.
  std::function<bool(const std::string& warning)> Ask_Window_Warning;
  // Asks a Yes/No question (No by default) in the progress window's
  // confirmation box: whether a run that would be slow or heavy goes on, or
  // whether a read stops at a value it cannot read. True on Yes.
  std::function<bool(const std::string& question)> Ask_Window_Go_On;
  // Shows a warning in the progress window's warning box with Continue (the
  // default) and Halt, for a run that can go on without something it lacks:
  // true on Continue.
  std::function<bool(const std::string& warning)> Ask_Window_Go_On_Or_Halt;
  // Asks in the progress window's confirmation box with Yes, No and Yes to
  // All, for a question repeated through a run: mrYes, mrNo or mrYesToAll.
  std::function<int(const std::string& question)> Ask_Window_Yes_To_All;
  // Opens a document with the desktop's program for it (core Open_Document
  // when empty).
  std::function<void(const std::string& file_name)> Open_Document;

  // --- Grids and block models ---
  // Writes the statistics report of a grid file (with the directional
  // analyses when asked) into the report file; false, writing nothing, when
  // the grid could not be read.
  std::function<bool(const std::string& grid_file, bool directional, const std::string& report_file)>
      Grid_Statistics_Report;
  // Loads a block model and writes its statistics report into the report
  // file; false, writing nothing, when the model could not be loaded.
  std::function<bool(const std::string& model_file, bool nodes_equal_percent, const std::string& report_file,
                     double percentage_converter)>
      Solid_Statistics_Report;
  // The grid-map maker: draws a grid file on the datasheet's map as a 2D plot
  // and/or a 3D scene (each only when asked) under the layer name; false when
  // it made nothing. What it made is left in plot and scene.
  std::function<bool(TSuperGrid* datasheet, const std::string& grid_file, const std::string& layer_name, bool make_2d,
                     bool make_3d, std::unique_ptr<IPlotDocument2D>& plot, std::unique_ptr<IScene3D>& scene)>
      Make_Grid_Diagram;

  // --- The options form ---
  // Makes the options form of a command for a datasheet.
  std::function<std::unique_ptr<IOptionsForm>(TOvCommandType command, TSuperGrid* datasheet)> Create_Options_Form;
};

// The one set of hooks.
TCommandServices& Command_Services();

// The text "<what> is not available yet in this build." of a missing service.
std::string Not_Available_Text(const std::string& what);

// Makes the folder the project folder through Change_Project_Folder. Until
// the current-project module sets that hook, only the folder's settings file
// (System/Menus.Ini) is opened, so that scripts can set and read the
// project's variables; the run log then says that the project database is
// not available yet. False when the folder is refused or does not exist.
bool Change_Project_Folder(const std::string& folder);

// The program-wide request to end (HALT: lines, a reset of the global
// settings): the main window closes when there is one, otherwise the request
// stays set for the program main to act on.
void Request_Program_End(bool restore_mode);
bool Program_End_Requested();
void Clear_Program_End_Request();
