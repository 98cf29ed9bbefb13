#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/html_message.h"
#include "core/ui/zardoz_window.h"
#include "database/new_project_wizard.h"
#include "shell/ui/main_window.h"
#include "shell/ui/program_fixture.h"

namespace ov_test {

// The real progress window. A test names the progress line at which the
// user presses its Cancel button; message boxes are recorded and answered
// with their default (Yes for questions), so no box waits for a click.
class TFlowZardozFace : public TZardozWindowFace {
 public:
  std::vector<TZardozBox> boxes;
  std::string cancel_at;
  bool cancelled = false;

  void Show_Line(const std::string& text) override {
    TZardozWindowFace::Show_Line(text);
    if (cancel_at.empty() || text.find(cancel_at) == std::string::npos) return;
    cancel_at.clear();
    cancelled = true;
    Window()->CancelButton->click();
  }
  int Show_Box(const TZardozBox& box) override {
    boxes.push_back(box);
    return box.type == mtConfirmation ? mrYes : mrOk;
  }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
  bool saw(const std::string& part) const {
    for (const TZardozBox& box : boxes)
      for (const std::string& line : box.lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

class TRecordingHtmlFace : public IHtmlMessageFace {
 public:
  std::vector<std::string> shown;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return 6;
  }
};

// The new project as a user sets it up for survey data in UTM metres.
class TUtmProjectWizard : public INewProjectWizard {
 public:
  bool Execute(TNewProjectChoices& choices) override {
    choices.Provider = 0;
    choices.Coord_Type = choices.Out_XY_Units = XY_UTM_Meters;
    choices.Z_Units = Linear_Meters;
    choices.UTM_Zone = 13;
    return true;
  }
  void Copy_Settings(const std::string&, const TNewProjectChoices&) override {}
  void Copy_Data(const std::string&, const TNewProjectChoices&) override {}
};

// The program started as main starts it, in a private home, on a project
// folder that does not exist yet: the window faces, the program's dialogs,
// the data modules, the shell's commands and the main window on the new
// project.
class TFlowEnvironment : public ::testing::Environment {
 public:
  static inline TRecordingMessageFace* Messages = nullptr;
  static inline TFlowZardozFace* Progress = nullptr;
  static inline TRecordingHtmlFace* Html = nullptr;
  static inline TOV* Window = nullptr;
  static inline std::filesystem::path Project;

  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<ScopedEnvironment> environment;
  std::unique_ptr<TRecordingMessageFace> messages;
  std::unique_ptr<TFlowZardozFace> progress;
  std::unique_ptr<TRecordingHtmlFace> html;
  std::unique_ptr<TOV> window;
  TUtmProjectWizard wizard;
};

// Runs the action on the modal dialog that the next call opens.
inline void on_next_modal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

// Chooses the file in the next file dialog.
inline void choose_file_next(const std::filesystem::path& file) {
  on_next_modal([file](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
    dialog->selectFile(QString::fromStdString(file.string()));
    static_cast<QDialog*>(dialog)->accept();
  });
}

}  // namespace ov_test
