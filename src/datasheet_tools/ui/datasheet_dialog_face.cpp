/*
 * Adapts the datasheet's dialog interface to the program's real windows. The row and column
 * questions go to the global Ask_ procedures, the file questions are first turned into a Qt-string
 * request by command_request, and the recent-item question goes to the shared list.
 * Install_Datasheet_Dialogs must run before the datasheet can reach these windows through the
 * interface.
 */
#include "datasheet_tools/ui/datasheet_dialog_face.h"

#include "commands/ui/file_dialogs.h"
#include "commands/ui/recent_form.h"
#include "datasheet_tools/ui/row_column_dialogs.h"

namespace {

TCommandFileRequest command_request(const TDatasheetFileRequest& request) {
  TCommandFileRequest asked;
  asked.Title = QString::fromStdString(request.Title);
  asked.Folder = QString::fromStdString(request.Initial_Folder);
  asked.File_Name = QString::fromStdString(request.File_Name);
  asked.Filter = QString::fromStdString(request.Filter);
  asked.Default_Suffix = QString::fromStdString(request.Default_Extension);
  return asked;
}

}  // namespace

bool TDatasheetDialogFace::Ask_Delete_Columns(TSuperGrid& sheet, std::int32_t& first, std::int32_t& last) {
  // The leading :: picks the global procedure. Without it the name would find this method itself,
  // which would then call itself without end.
  return ::Ask_Delete_Columns(sheet, first, last);
}
bool TDatasheetDialogFace::Ask_Insert_Column(TSuperGrid& sheet, std::int32_t& column) {
  return ::Ask_Insert_Column(sheet, column);
}
bool TDatasheetDialogFace::Ask_Insert_Rows(TSuperGrid& sheet, std::int32_t& first, std::int32_t& count) {
  return ::Ask_Insert_Rows(sheet, first, count);
}
bool TDatasheetDialogFace::Ask_Row_Number(TSuperGrid& sheet, const std::string& caption, std::int32_t& row) {
  return ::Ask_Row_Number(sheet, caption, row);
}
bool TDatasheetDialogFace::Ask_Row_Range(TSuperGrid& sheet, const std::string& caption, std::int32_t& first,
                                         std::int32_t& last) {
  return ::Ask_Row_Range(sheet, caption, first, last);
}

// The program's own file dialogs: filters list files whatever the case of
// their extension and show their captions, not the case-free patterns.
bool TDatasheetDialogFace::Open_File(const TDatasheetFileRequest& request, std::string& file_name) {
  return Ask_Open_File_Name(nullptr, command_request(request), file_name);
}

bool TDatasheetDialogFace::Save_File(const TDatasheetFileRequest& request, std::string& file_name) {
  return Ask_Save_File_Name(nullptr, command_request(request), file_name);
}

bool TDatasheetDialogFace::Select_Recent_Item(const std::string& title, const std::string& history_file,
                                              std::string& item) {
  // The copy keeps the incoming text apart from item, which is passed in the same call, so a write
  // to item there cannot change the current value.
  const std::string current = item;
  return ::Select_Recent_Item(title, history_file, true, item, current);
}

void Install_Datasheet_Dialogs() {
  // The static object lives until the program ends, so the pointer handed over stays valid, and a
  // repeated call hands over the same object.
  static TDatasheetDialogFace face;
  Set_Datasheet_Dialogs(&face);
}
