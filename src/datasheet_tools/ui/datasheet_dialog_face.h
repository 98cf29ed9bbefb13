#pragma once

#include "datasheet/datasheet_dialogs.h"

// The window side of the datasheet's dialogs: the row and column dialogs,
// the program's file dialogs and the recent-files list.
class TDatasheetDialogFace : public IDatasheetDialogs {
 public:
  bool Ask_Delete_Columns(TSuperGrid& sheet, std::int32_t& first, std::int32_t& last) override;
  bool Ask_Insert_Column(TSuperGrid& sheet, std::int32_t& column) override;
  bool Ask_Insert_Rows(TSuperGrid& sheet, std::int32_t& first, std::int32_t& count) override;
  bool Ask_Row_Number(TSuperGrid& sheet, const std::string& caption, std::int32_t& row) override;
  bool Ask_Row_Range(TSuperGrid& sheet, const std::string& caption, std::int32_t& first, std::int32_t& last) override;
  bool Open_File(const TDatasheetFileRequest& request, std::string& file_name) override;
  bool Save_File(const TDatasheetFileRequest& request, std::string& file_name) override;
  bool Select_Recent_Item(const std::string& title, const std::string& history_file, std::string& item) override;
};

// Installs one program-wide face (user-interface thread).
void Install_Datasheet_Dialogs();
