#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/variable_table.h"
#include "core/zardoz_fixture.h"
#include "platform/mem_ini_file.h"

namespace ov_test {

// Remembers every message request and answers from a queue (the request's
// default when the queue is empty).
class TRecordingMessageFace : public IMessageFace {
 public:
  std::vector<TMessageRequest> seen;
  std::vector<TMessageAnswer> answers;
  TMessageAnswer Show(const TMessageRequest& request) override {
    seen.push_back(request);
    if (answers.empty()) return request.default_answer;
    const TMessageAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
};

// A variable table that declares nothing: every variable takes the caller's default.
class TEmptyVariableTable : public IVariableTable {
 public:
  void Scan(const std::function<void(TVariableItem&)>&) override {}
  std::unique_ptr<TVariableItem> Find(const std::string&, const std::string&) override { return nullptr; }
};

// A program environment in a private home, its tables folder
// "<root>/tables" and its Global INI open, an empty variable table, the
// progress procedures and the message boxes recording.
class ProgramTest : public ZardozTest {
 protected:
  std::filesystem::path tables = environment.root() / "tables";
  TRecordingMessageFace messages;
  TEmptyVariableTable variables;

  void SetUp() override {
    ZardozTest::SetUp();
    std::filesystem::create_directories(tables);
    environment.set("OV_TABLES", tables.string());
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, environment.root() / "install" / "bin" / "orvane16");
    std::filesystem::create_directories(DNA->Orvane_Config_Folder);
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
    Set_Message_Face(&messages);
    Set_Variable_Table(&variables);
  }
  void TearDown() override {
    Set_Variable_Table(nullptr);
    Set_Message_Face(nullptr);
    DNA.reset();
    ZardozTest::TearDown();
  }
  // The first line of every progress-window box shown so far.
  std::vector<std::string> box_messages() const {
    std::vector<std::string> texts;
    for (const auto& box : face.boxes) texts.push_back(box.lines.empty() ? std::string() : box.lines.front());
    return texts;
  }
};

}  // namespace ov_test
