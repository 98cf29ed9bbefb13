#pragma once

#include <deque>
#include <string>
#include <vector>

#include "commands/settings_fixture.h"
#include "core/message_boxes.h"
#include "datasheet/datasheet_dialogs.h"
#include "datasheet/super_grid.h"

namespace ov_test {

// Dialogs that answer from queues: each Ask_ takes the next answer (Cancel
// when its queue is empty) and records that it was asked.
class TScriptedDialogs : public IDatasheetDialogs {
 public:
  struct TAnswer {
    std::int32_t a = 0;
    std::int32_t b = 0;
  };
  std::deque<TAnswer> answers;
  std::deque<std::string> files;
  std::vector<std::string> asked;

  bool Ask_Delete_Columns(TSuperGrid&, std::int32_t& first, std::int32_t& last) override {
    return take("delete columns", first, last);
  }
  bool Ask_Insert_Column(TSuperGrid&, std::int32_t& column) override {
    std::int32_t unused = 0;
    return take("insert column", column, unused);
  }
  bool Ask_Insert_Rows(TSuperGrid&, std::int32_t& first, std::int32_t& count) override {
    return take("insert rows", first, count);
  }
  bool Ask_Row_Number(TSuperGrid&, const std::string& caption, std::int32_t& row) override {
    std::int32_t unused = 0;
    return take(caption, row, unused);
  }
  bool Ask_Row_Range(TSuperGrid&, const std::string& caption, std::int32_t& first, std::int32_t& last) override {
    return take(caption, first, last);
  }
  bool Open_File(const TDatasheetFileRequest& request, std::string& file_name) override {
    return take_file(request, file_name);
  }
  bool Save_File(const TDatasheetFileRequest& request, std::string& file_name) override {
    return take_file(request, file_name);
  }
  bool Select_Recent_Item(const std::string& title, const std::string&, std::string& item) override {
    asked.push_back(title);
    if (files.empty()) return false;
    item = files.front();
    files.pop_front();
    return true;
  }

 private:
  bool take(const std::string& what, std::int32_t& a, std::int32_t& b) {
    asked.push_back(what);
    if (answers.empty()) return false;
    a = answers.front().a;
    b = answers.front().b;
    answers.pop_front();
    return true;
  }
  bool take_file(const TDatasheetFileRequest& request, std::string& file_name) {
    asked.push_back(request.Title);
    if (files.empty()) return false;
    file_name = files.front();
    files.pop_front();
    return true;
  }
};

// A message face that answers questions from a queue and records them.
class TScriptedMessages : public IMessageFace {
 public:
  std::deque<TMessageAnswer> answers;
  std::vector<TMessageRequest> requests;
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return request.default_answer;
    const TMessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// A progress face that presses Cancel once the gauge has reached a percent
// (never by default), as a user watching a long command would.
class TCancellingFace : public TRecordingZardozFace {
 public:
  int cancel_at = 101;
  void Progress(int percent, const std::string& caption) override {
    TRecordingZardozFace::Progress(percent, caption);
    if (percent >= cancel_at) Zardoz_Cancelled = true;
  }
};

// A project with its settings files open, the progress procedures recording
// and scripted dialogs and messages installed.
class DatasheetTest : public SettingsTest {
 protected:
  TScriptedDialogs dialogs;
  TScriptedMessages messages;

  void SetUp() override {
    SettingsTest::SetUp();
    Set_Datasheet_Dialogs(&dialogs);
    Set_Message_Face(&messages);
  }
  void TearDown() override {
    Set_Message_Face(nullptr);
    Set_Datasheet_Dialogs(nullptr);
    SettingsTest::TearDown();
  }
  // Row k of the sheet's data as one text: the cells of columns 1 .. last
  // joined by "|", trailing empty cells dropped.
  static std::string row_text(const TSuperGrid& sheet, std::int32_t row) {
    std::string text;
    std::int32_t last = sheet.ColCount() - 1;
    while (last > 1 && sheet.Cell_Is_Empty(last, row)) --last;
    for (std::int32_t col = 1; col <= last; ++col) {
      if (col > 1) text += "|";
      text += sheet.Cells(col, row);
    }
    return text;
  }
};

}  // namespace ov_test
