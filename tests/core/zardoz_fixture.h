#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/date_time.h"
#include "core/run_log.h"
#include "core/zardoz.h"
#include "scoped_format_settings.h"
#include "support/test_environment.h"

namespace ov_test {

// A progress face that remembers what it was asked to show and answers the
// boxes from a queue (Continue when the queue is empty). It notes a call from
// any thread but the one that made it: the program's progress window lives
// on the user-interface thread, and worker threads must leave it alone.
class TRecordingZardozFace : public IZardozFace {
 public:
  const std::thread::id owner = std::this_thread::get_id();
  std::atomic<bool> used_from_another_thread{false};
  std::vector<std::string> lines;
  std::vector<std::pair<int, std::string>> progress;
  std::vector<TZardozBox> boxes;
  std::vector<std::string> halt_questions;
  int clears = 0, closes = 0;
  std::deque<int> answers;
  int halt_answer = mrCancel;

  void Show_Line(const std::string& text) override {
    note_thread();
    lines.push_back(text);
  }
  void Progress(int percent, const std::string& caption) override {
    note_thread();
    progress.emplace_back(percent, caption);
  }
  void Clear() override {
    note_thread();
    ++clears;
  }
  void Close() override {
    note_thread();
    ++closes;
  }
  int Show_Box(const TZardozBox& box) override {
    note_thread();
    boxes.push_back(box);
    if (answers.empty()) return mrOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  int Confirm_Halt(const std::string& text) override {
    note_thread();
    halt_questions.push_back(text);
    return halt_answer;
  }

 private:
  void note_thread() {
    if (std::this_thread::get_id() != owner) used_from_another_thread = true;
  }
};

// The run log's clock, moved by the test.
inline double fake_now = 0;
inline double read_fake_now() { return fake_now; }
inline void set_fake_clock(int hour, int minute, int second, int millisecond) {
  double date = 0, time = 0;
  Try_Encode_Date(2024, 3, 5, date);
  Try_Encode_Time(hour, minute, second, millisecond, time);
  fake_now = date + time;
}

// A private environment, the fixed number format, a recording face, a fake
// clock and a Zardoz whose log is "run/Orvane_Log.txt" in a temporary folder.
class ZardozTest : public ::testing::Test {
 protected:
  ScopedEnvironment environment;
  ScopedFormatSettings format{us_settings()};
  TRecordingZardozFace face;
  std::filesystem::path log_path = environment.root() / "run" / "Orvane_Log.txt";
  std::filesystem::path error_path = environment.root() / "errors.txt";

  void SetUp() override {
    Set_Zardoz_Face(&face);
    set_fake_clock(9, 15, 0, 0);
    Set_Run_Log_Clock(&read_fake_now);
    Zardoz_Create(error_path.string(), log_path.string());
  }
  void TearDown() override {
    EXPECT_FALSE(face.used_from_another_thread) << "the progress window was used from a worker thread";
    Zardoz_Destroy();
    Set_Zardoz_Face(nullptr);
    Set_Run_Log_Clock(nullptr);
    Zardoz_Cancelled = false;
  }
  // The log's entries after its five header lines.
  std::vector<std::string> entries() const {
    std::vector<std::string> lines = Split_Message_Lines(read_file(log_path));
    if (lines.size() <= 5) return {};
    return std::vector<std::string>(lines.begin() + 5, lines.end());
  }
  // The texts of the entries, without the 24 characters of their times.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts = entries();
    for (std::string& text : texts) text = text.substr(24);
    return texts;
  }
};

}  // namespace ov_test
