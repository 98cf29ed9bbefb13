#pragma once

#include <cstdint>
#include <string>

class TSuperGrid;

// What an open or save dialog is asked to show. Filters are written
// "Caption|pattern|Caption|pattern".
struct TDatasheetFileRequest {
  std::string Title;
  std::string Initial_Folder;
  std::string File_Name;
  std::string Default_Extension;
  std::string Filter;
  bool File_Must_Exist = false;
  bool Confirm_Overwrite = false;
  bool Folder_Must_Exist = false;
};

// The dialogs the datasheet asks its arguments through. The window side of
// the program installs them (datasheet_tools/ui); without them every dialog counts
// as cancelled, so a sheet without a display never waits. Rows come back as
// grid rows and columns as grid columns. Each returns true for OK.
class IDatasheetDialogs {
 public:
  virtual ~IDatasheetDialogs() = default;
  virtual bool Ask_Delete_Columns(TSuperGrid& sheet, std::int32_t& first, std::int32_t& last) = 0;
  virtual bool Ask_Insert_Column(TSuperGrid& sheet, std::int32_t& column) = 0;
  virtual bool Ask_Insert_Rows(TSuperGrid& sheet, std::int32_t& first, std::int32_t& count) = 0;
  virtual bool Ask_Row_Number(TSuperGrid& sheet, const std::string& caption, std::int32_t& row) = 0;
  virtual bool Ask_Row_Range(TSuperGrid& sheet, const std::string& caption, std::int32_t& first,
                             std::int32_t& last) = 0;
  virtual bool Open_File(const TDatasheetFileRequest& request, std::string& file_name) = 0;
  virtual bool Save_File(const TDatasheetFileRequest& request, std::string& file_name) = 0;
  // The recent-items list of a history file; `item` proposes an entry and
  // receives the chosen one.
  virtual bool Select_Recent_Item(const std::string& title, const std::string& history_file, std::string& item) = 0;
};

// Installs the dialogs (not owned); nullptr removes them.
void Set_Datasheet_Dialogs(IDatasheetDialogs* dialogs);
IDatasheetDialogs* Datasheet_Dialogs();
