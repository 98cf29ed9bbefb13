#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "database/dict_data.h"
#include "database/project_questions.h"
#include "support/test_environment.h"

namespace ov_test {

// The dictionary files shipped with the program.
inline std::filesystem::path Shipped_Dictionary() {
  const char* tables = std::getenv("OV_TABLES");
  return std::filesystem::path(tables ? tables : "tables") / "Dictionary";
}

inline const std::vector<std::string>& Dictionary_File_Names() {
  static const std::vector<std::string> names = {"Table",    "Field",    "Index",     "IndexField",
                                                 "FieldType", "TabSheet", "TabColumn", "Key"};
  return names;
}

inline void Copy_Dictionary(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  for (const std::string& name : Dictionary_File_Names())
    std::filesystem::copy_file(from / (name + ".xml"), to / (name + ".xml"),
                               std::filesystem::copy_options::overwrite_existing);
}

// Remembers every message and answers questions with `answer`.
class TRecordingMessages : public IMessageFace {
 public:
  TRecordingMessages() { Set_Message_Face(this); }
  ~TRecordingMessages() override { Set_Message_Face(nullptr); }
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    if (request.yes_no) return answer;
    return request.with_cancel ? ok_cancel_answer : TMessageAnswer::Ok;
  }
  std::vector<TMessageRequest> requests;
  TMessageAnswer answer = TMessageAnswer::No;
  // The answer to OK/Cancel questions.
  TMessageAnswer ok_cancel_answer = TMessageAnswer::Ok;
};

// While it lives, the database's questions are asked in the message box, as
// the window's hook asks them; without it they take their default answer.
class TWindowProjectQuestions {
 public:
  TWindowProjectQuestions() { Set_Project_Question(&Ask); }
  ~TWindowProjectQuestions() { Set_Project_Question(nullptr); }
  TWindowProjectQuestions(const TWindowProjectQuestions&) = delete;
  TWindowProjectQuestions& operator=(const TWindowProjectQuestions&) = delete;

 private:
  static TMessageAnswer Ask(const TMessageRequest& question) { return Show_Message_Request(question); }
};

// A dictionary module without folders whose master copy is a copy of the
// shipped dictionary in a temporary folder, and a project System folder.
class DictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master = folder / "master";
    system = folder / "Project" / "System";
    Copy_Dictionary(Shipped_Dictionary(), master);
    dict = TdmDict::CreateMstr();
    dict->Config_Folder = master.string();
  }
  void TearDown() override { dict.reset(); }

  // The project's System folder seeded from the master, then opened.
  void Open_Project_Dictionary() {
    Copy_Dictionary(master, system);
    dict->OpenDictionary(system.string());
  }

  TempFolder folder;
  std::filesystem::path master;
  std::filesystem::path system;
  TRecordingMessages messages;
  std::unique_ptr<TdmDict> dict;
};

}  // namespace ov_test
