/*
 * Carries out the datasheet's file commands on the grid and reads numbered polygon vertices from a
 * datasheet file. Commands that replace the sheet first ask Can_Continue, then a dialog for a
 * file, and only then call XML_Load, so a refusal at either step leaves the sheet as it was.
 * Saving goes through File_Save, which hands over to File_Save_As when the name or format does not
 * allow writing in place. File_Name is shared by these commands and decides where a save goes.
 * Without installed dialogs, the commands that need one do nothing further.
 */
#include <algorithm>
#include <cctype>

#include "core/message_boxes.h"
#include "core/polygon_list.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/save_question.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "datasheet/datasheet_dialogs.h"
#include "datasheet/super_grid.h"

// The file commands of the datasheet: new, open, recent, save, save as and
// templates, the question before unsaved changes are dropped, and the polygon
// reader. The dialogs come through datasheet/datasheet_dialogs.h.

namespace {

const char* const Datasheet_Filter = "Datasheet Files (*.ovDat)|*.ovdat|All Files (*.*)|*.*";
const char* const Template_Filter = "Template files (*.ovDatTemplate)|*.ovdatTemplate|All Files (*.*)|*.*";

std::string bare_name_super_grid_commands(const std::string& file_name) {
  const auto cut = file_name.find_last_of("/\\");
  return cut == std::string::npos ? file_name : file_name.substr(cut + 1);
}

// Gives an empty text for a name without a folder, which File_Open uses as the sign to fall back
// on the project folder.
std::string folder_of(const std::string& file_name) {
  const auto cut = file_name.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : file_name.substr(0, cut);
}

std::string program_data_folder() { return DNA ? DNA->Orvane_PrgData_Folder : std::string(); }

}  // namespace

bool TSuperGrid::Can_Continue() {
  if (!m_modified) return true;
  switch (Ask_Save_Changes(File_Name, Place_Caption.empty() ? "datasheet" : Place_Caption, 0)) {
    case mrYes:
      File_Save();
      // File_Save returns nothing, so the flag decides: a sheet still marked modified after it
      // counts as unsaved, and the command that asked is given up.
      return !m_modified;
    case mrNo:
      return true;
    // Any answer other than yes or no, such as cancelling, stops the command.
    default:
      return false;
  }
}

bool TSuperGrid::File_New() {
  if (!Can_Continue()) return false;
  // Keeps the present number of columns and starts with 100 rows.
  Clear(ColCount(), 100);
  return true;
}

bool TSuperGrid::File_New_From_File() {
  if (!Can_Continue()) return false;
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  TDatasheetFileRequest request;
  request.Title = "Select existing Datasheet file to use as template ...";
  request.Initial_Folder = Current_Project_Folder();
  request.Default_Extension = "ovDat";
  request.Filter = Datasheet_Filter;
  request.File_Must_Exist = true;
  std::string chosen;
  if (!dialogs || !dialogs->Open_File(request, chosen)) return false;
  if (!XML_Load(chosen)) return false;
  // If File_Name still named the chosen file, the next File_Save would write over the sheet that
  // served as the model.
  Reset_File_Name();
  // Clear_From empties the cells without changing the column's count, so the new sheet keeps the
  // model's rows. The heading rows above First_Data_Row and the columns before Use_Column are not
  // touched.
  for (auto col = Use_Column; col < ColCount(); ++col)
    m_columns[static_cast<std::size_t>(col)].cells.Clear_From(First_Data_Row());
  Renew(true, true, Use_Column, First_Data_Row(), false);
  Update_Status(true, true, true, true);
  return true;
}

bool TSuperGrid::File_New_From_Template() {
  if (!Can_Continue()) return false;
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  TDatasheetFileRequest request;
  request.Title = "Select existing Template file ...";
  request.Initial_Folder = program_data_folder();
  request.Default_Extension = "ovDatTemplate";
  request.Filter = Template_Filter;
  request.File_Must_Exist = true;
  std::string chosen;
  if (!dialogs || !dialogs->Open_File(request, chosen)) return false;
  if (!XML_Load(chosen)) return false;
  // Unlike File_New_From_File, the cells are kept as loaded, so whatever data the template holds
  // appears in the new sheet.
  Reset_File_Name();
  return true;
}

bool TSuperGrid::File_Open() {
  if (!Can_Continue()) return false;
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  TDatasheetFileRequest request;
  request.Title = "Select existing Orvane data file";
  request.File_Name = GetVarFileName("GENERAL", "ATD_FILE_NAME", "");
  request.Initial_Folder = folder_of(request.File_Name);
  // A project without a datasheet yet starts the search in the project.
  if (request.Initial_Folder.empty()) request.Initial_Folder = Current_Project_Folder();
  request.Default_Extension = "ovDat";
  request.Filter = Datasheet_Filter;
  request.File_Must_Exist = true;
  std::string chosen;
  if (!dialogs || !dialogs->Open_File(request, chosen)) return false;
  return XML_Load(chosen);
}

bool TSuperGrid::File_Recent() {
  if (!Can_Continue()) return false;
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  // The present file is passed in with the request, and the dialog replaces it with the one
  // chosen.
  std::string chosen = File_Name;
  const std::string history = DNA ? DNA->ATD_History_Path : std::string();
  if (!dialogs || !dialogs->Select_Recent_Item("Recent Datasheet Files ...", history, chosen)) return false;
  return XML_Load(chosen);
}

void TSuperGrid::File_Save() {
  // A bare name is placed in the project folder before anything is written. An empty name becomes
  // the folder and a slash, whose bare part is empty again, and so ends in Save As below.
  if (!Has_Folder_Part(File_Name)) File_Name = Current_Project_Folder() + "/" + File_Name;
  const std::string name = bare_name_super_grid_commands(File_Name);
  const auto dot = name.find_last_of('.');
  // Compared in capitals, so "wells.atd" is caught as well as "WELLS.ATD".
  if (dot != std::string::npos && Upper_Case(name.substr(dot)) == ".ATD") {
    Zardoz_Warning(
        "Modifications to this file can't be saved in the ATD format used by older versions of Orvane. In the next "
        "window, save the file using the new OvDat format.\n\nBe sure to use Columns | Column Properties to define "
        "units and coordinate systems for any spatial data.");
    File_Save_As();
  } else if (name.empty() || Upper_Case(name).starts_with("UNTITLED")) {
    File_Save_As();
  } else {
    XML_Save(File_Name, false);
    Add_To_History(File_Name);
  }
  Update_Status(false, false, false, true);
}

void TSuperGrid::File_Save_As() {
  File_Name = bare_name_super_grid_commands(File_Name);
  // A placeholder name is not offered in the dialog; the user starts with an empty field.
  if (Upper_Case(File_Name).starts_with("UNTITLED")) File_Name.clear();
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  TDatasheetFileRequest request;
  request.Title = "Save DataSheet As ...";
  request.Initial_Folder = Current_Project_Folder();
  request.File_Name = File_Name;
  request.Default_Extension = "ovDat";
  request.Filter = Datasheet_Filter;
  request.Confirm_Overwrite = true;
  request.Folder_Must_Exist = true;
  std::string chosen;
  if (!dialogs || !dialogs->Save_File(request, chosen)) return;
  // Set before the write and the history entry, since both take the name from here.
  File_Name = chosen;
  XML_Save(File_Name, false);
  Add_To_History(File_Name);
  // File_Open reads this variable to propose the last file saved this way and its folder.
  SetVarFileName("GENERAL", "ATD_FILE_NAME", File_Name);
  Update_Status(false, false, false, true);
}

void TSuperGrid::File_Save_Template() {
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  TDatasheetFileRequest request;
  request.Title = "Save Template As ...";
  request.Initial_Folder = program_data_folder();
  request.Default_Extension = "ovDatTemplate";
  request.Filter = Template_Filter;
  request.Confirm_Overwrite = true;
  request.Folder_Must_Exist = true;
  std::string chosen;
  if (!dialogs || !dialogs->Save_File(request, chosen)) return;
  // Only the bare name is searched, so a dot in a folder does not count: "/data.v2/wells" gets the
  // extension, while "wells.v2" stays as it is.
  if (bare_name_super_grid_commands(chosen).find('.') == std::string::npos) chosen += ".ovDatTemplate";
  // File_Name, the history and ATD_FILE_NAME are left alone: the open sheet goes on belonging to
  // its own file.
  XML_Save(chosen, true);
}

// Works in two passes, because rows may come in any order: the first finds the largest vertex
// number, the second stores each point under its number. The file replaces the sheet without a
// question about unsaved changes. A file without vertex numbers returns true and adds no points.
bool TSuperGrid::Load_XY_List(TxyList& xy_list, const std::string& file_name, std::int32_t vertex_number_column,
                              std::int32_t x_column, std::int32_t y_column) {
  if (!XML_Load(file_name)) return false;
  std::int32_t largest = 0;
  bool any = false;
  for (auto row = 1; row < m_row_count; ++row) {
    // The first number found replaces the starting 0, so a column of negative numbers alone gives
    // a negative largest. With -5 the loop below runs to -3 and adds nothing.
    if (Cell_Is_Empty(vertex_number_column, row)) continue;
    largest = any ? std::max(largest, Text_To_Integer_Def(Trim_Text(Cell(vertex_number_column, row)), 0))
                  : Text_To_Integer_Def(Trim_Text(Cell(vertex_number_column, row)), 0);
    any = true;
  }
  if (!any) return true;
  // Fills the list before points are saved by number. Vertices 1, 2 and 4 add six points; number 3
  // has no row and stays at 0, 0. Nothing here empties the list first.
  for (std::int32_t k = 0; k < largest + 2; ++k) xy_list.Add(xy_type{0, 0});
  for (auto row = 1; row < m_row_count; ++row) {
    if (Cell_Is_Empty(vertex_number_column, row)) continue;
    // A vertex cell that is not a whole number counts as 0, so its row is saved as vertex 0 rather
    // than skipped.
    const std::int32_t vertex = Text_To_Integer_Def(Trim_Text(Cell(vertex_number_column, row)), 0);
    if (vertex < 0) continue;
    double x = 0, y = 0;
    // An unreadable coordinate becomes 0 and the vertex is still saved, so the numbering of the
    // others does not shift.
    if (!Text_To_Real_Mixed_Local(Cells(x_column, row), x)) x = 0;
    if (!Text_To_Real_Mixed_Local(Cells(y_column, row), y)) y = 0;
    xy_list.Save(vertex, xy_type{x, y});
  }
  return true;
}
