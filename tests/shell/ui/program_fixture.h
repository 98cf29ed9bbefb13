#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/zardoz.h"
#include "database/global_obj.h"
#include "database/new_project_wizard.h"
#include "shell/program/service_assembly.h"
#include "shell/program_start.h"
#include "shell/ui/shell_commands.h"
#include "support/test_environment.h"

namespace ov_test {

// Remembers every message box and answers from a queue (the default answer
// when it is empty), so that no window waits for a click.
class TRecordingMessageFace : public IMessageFace {
 public:
  std::vector<TMessageRequest> requests;
  std::deque<TMessageAnswer> answers;
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return request.default_answer;
    const TMessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool saw(const std::string& part) const {
    for (const TMessageRequest& request : requests)
      if (request.text.find(part) != std::string::npos) return true;
    return false;
  }
};

// Remembers the progress boxes (warnings, errors) and answers Continue.
class TRecordingZardozFace : public IZardozFace {
 public:
  std::vector<TZardozBox> boxes;
  void Show_Line(const std::string&) override {}
  void Progress(int, const std::string&) override {}
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox& box) override {
    boxes.push_back(box);
    return mrOk;
  }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
  bool saw(const std::string& part) const {
    for (const TZardozBox& box : boxes)
      for (const std::string& line : box.lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// Accepts the New Project wizard with its preset choices: an embedded
// database in the folder asked for.
class TAcceptingWizard : public INewProjectWizard {
 public:
  bool Execute(TNewProjectChoices& choices) override {
    choices.Provider = 0;
    return true;
  }
  void Copy_Settings(const std::string&, const TNewProjectChoices&) override {}
  void Copy_Data(const std::string&, const TNewProjectChoices&) override {}
};

// The program brought up once for the whole test program, as main does it,
// in a private home with a project folder "Site": the environment, the
// start-up checks, the data modules and the shell's commands.
class TProgramEnvironment : public ::testing::Environment {
 public:
  static inline TRecordingMessageFace* Face = nullptr;
  static inline TRecordingZardozFace* Boxes = nullptr;
  static inline std::filesystem::path Project;

  void SetUp() override {
    environment = std::make_unique<ScopedEnvironment>();
    environment->set("OV_REGISTRY_FILE", (environment->root() / "none.conf").string());
    Project = environment->root() / "Site";
    std::filesystem::create_directories(Project);
    face = std::make_unique<TRecordingMessageFace>();
    Face = face.get();
    Set_Message_Face(Face);
    Set_New_Project_Wizard(&wizard);
    const TProgramStart start = Start_Program({"-Project:" + Project.string()}, ORVANE16_PROGRAM);
    ASSERT_TRUE(start.Go_On);
    Install_Batch_Services();
    const TProgramStart checked = Finish_Program_Start();
    ASSERT_TRUE(checked.Go_On);
    Register_Shell_Commands();
    boxes = std::make_unique<TRecordingZardozFace>();
    Boxes = boxes.get();
    Set_Zardoz_Face(Boxes);
  }
  void TearDown() override {
    Remove_Services();
    End_Program();
    Set_Zardoz_Face(nullptr);
    Set_New_Project_Wizard(nullptr);
    Boxes = nullptr;
    Set_Message_Face(nullptr);
    Face = nullptr;
    face.reset();
    environment.reset();
  }

 private:
  std::unique_ptr<ScopedEnvironment> environment;
  std::unique_ptr<TRecordingMessageFace> face;
  std::unique_ptr<TRecordingZardozFace> boxes;
  TAcceptingWizard wizard;
};

// Lets events run until the condition holds or the time is up; whether it
// held. (QTRY_ reports to QTestLib, not to GoogleTest.)
inline bool wait_until(const std::function<bool()>& condition, int milliseconds = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

// Closes every top-level window a test left behind.
inline void close_windows() {
  QList<QPointer<QWidget>> windows;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (!window->parentWidget()) windows << window;
  for (const QPointer<QWidget>& window : windows) delete window.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace ov_test
