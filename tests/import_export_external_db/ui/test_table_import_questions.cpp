// Rows that cannot be read are the wizard's question; a script's options
// ask nothing and keep the setting's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "import_export/external_db/ui/table_import_questions.h"

namespace {

class TAnsweringFace : public IMessageFace {
 public:
  explicit TAnsweringFace(TMessageAnswer answer) : m_before(Message_Face()), m_answer(answer) {
    Set_Message_Face(this);
  }
  ~TAnsweringFace() override { Set_Message_Face(&m_before); }
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    return m_answer;
  }
  std::vector<TMessageRequest> requests;

 private:
  IMessageFace& m_before;
  TMessageAnswer m_answer;
};

TEST(table_import_questions, only_the_window_asks_whether_to_leave_out_rows_that_cannot_be_read) {
  EXPECT_FALSE(Table_Import_Options(TExistingData::Skip, true).Ask_Skip_Bad_Rows);
  const TImportOptions window = Window_Table_Import_Options(TExistingData::Skip, false);
  ASSERT_TRUE(window.Ask_Skip_Bad_Rows);
  EXPECT_FALSE(window.Skip_Bad_Rows);

  struct TCase {
    std::size_t count;
    std::vector<std::string> first;
    TMessageAnswer answer;
    bool skips;
    std::string text;
  };
  const std::string question = "\n\nImport the other rows and leave these out? (No imports nothing.)";
  const std::vector<TCase> cases = {
      {1, {"row 4: Depth 'x'"}, TMessageAnswer::Yes, true, "1 row cannot be read:\nrow 4: Depth 'x'" + question},
      // More rows than the list shows: the list ends in an ellipsis.
      {7, {"row 2: a", "row 3: b"}, TMessageAnswer::No, false, "7 rows cannot be read:\nrow 2: a\nrow 3: b\n..." + question},
  };
  for (const TCase& c : cases) {
    TAnsweringFace face(c.answer);
    EXPECT_EQ(window.Ask_Skip_Bad_Rows(c.count, c.first), c.skips) << c.count;
    ASSERT_EQ(face.requests.size(), 1u);
    const TMessageRequest& asked = face.requests[0];
    EXPECT_EQ(asked.kind, TMessageKind::Question);
    EXPECT_EQ(asked.title, "Rows that cannot be read");
    EXPECT_EQ(asked.text, c.text);
    EXPECT_TRUE(asked.yes_no);
    EXPECT_EQ(asked.default_answer, TMessageAnswer::No);
  }
}

// A script that adds the file's rows keeps the boreholes the project has;
// the window asks instead, and without its dialogs keeps the preset.
TEST(table_import_questions, existing_groups_follow_the_preset_without_the_windows_dialogs) {
  const TImportOptions script = Table_Import_Options(TExistingData::Create, false);
  ASSERT_TRUE(script.Ask_Existing_Data);
  bool for_all = false;
  EXPECT_EQ(script.Ask_Existing_Data({"B-1", "Location"}, for_all), TExistingData::Skip);
  EXPECT_EQ(script.Ask_Existing_Data({"B-1", "Interval"}, for_all), TExistingData::Create);
  EXPECT_FALSE(Table_Import_Options(TExistingData::Replace, false).Ask_Existing_Data);

  const TImportOptions window = Window_Table_Import_Options(TExistingData::Replace, false);
  ASSERT_TRUE(window.Ask_Existing_Data);
  EXPECT_EQ(window.Ask_Existing_Data({"B-1", "Interval"}, for_all), TExistingData::Replace);
}

}  // namespace
