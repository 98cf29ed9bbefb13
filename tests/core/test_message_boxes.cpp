#include <gtest/gtest.h>

#include <vector>

#include "core/message_boxes.h"

namespace {

class TRecordingFace_message_boxes : public IMessageFace {
 public:
  std::vector<TMessageRequest> seen;
  TMessageAnswer answer = TMessageAnswer::Ok;
  TMessageAnswer Show(const TMessageRequest& request) override {
    seen.push_back(request);
    return answer;
  }
};

std::vector<std::string> heard;
void listen(const TMessageRequest& r) { heard.push_back(r.text); }

}  // namespace

TEST(message_boxes, console_face_answers_the_default_without_blocking) {
  Set_Message_Face(nullptr);
  EXPECT_TRUE(AskYesNo("Title", "Go on?", true));
  EXPECT_FALSE(AskYesNo("Title", "Go on?", false));
}

TEST(message_boxes, installed_face_and_listener_see_every_message) {
  TRecordingFace_message_boxes face;
  face.answer = TMessageAnswer::Yes;
  Set_Message_Face(&face);
  heard.clear();
  Set_Message_Listener(&listen);
  ShowError("CopyFile Error", "Unable to copy");
  EXPECT_TRUE(AskYesNo("Q", "Sure?"));
  Set_Message_Listener(nullptr);
  Set_Message_Face(nullptr);
  ASSERT_EQ(face.seen.size(), 2u);
  EXPECT_EQ(face.seen[0].kind, TMessageKind::Error);
  EXPECT_EQ(face.seen[0].title, "CopyFile Error");
  EXPECT_TRUE(face.seen[1].yes_no);
  EXPECT_EQ(heard, (std::vector<std::string>{"Unable to copy", "Sure?"}));
}
