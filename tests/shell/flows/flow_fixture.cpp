#include "shell/flows/flow_fixture.h"

#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "shell/program/service_assembly.h"
#include "shell/program_start.h"

namespace ov_test {

// The window face of the program as main() assembles it, with the faces
// that answer and record messages, progress and the new-project wizard put
// over the program's own.
void TFlowEnvironment::SetUp() {
  environment = std::make_unique<ScopedEnvironment>();
  environment->set("OV_REGISTRY_FILE", (environment->root() / "none.conf").string());
  Project = environment->root() / "Fresh";
  std::filesystem::create_directories(Project);
  messages = std::make_unique<TRecordingMessageFace>();
  Messages = messages.get();
  html = std::make_unique<TRecordingHtmlFace>();
  Html = html.get();
  progress = std::make_unique<TFlowZardozFace>();
  Progress = progress.get();
  const auto record = [this] {
    Set_Message_Face(Messages);
    Set_Html_Message_Face(Html);
    Set_New_Project_Wizard(&wizard);
  };
  record();
  const TProgramStart start = Start_Program({"-Project:" + Project.string()}, ORVANE16_PROGRAM);
  ASSERT_TRUE(start.Go_On);
  Install_Window_Services();
  record();
  Set_Zardoz_Face(Progress);
  const TProgramStart checked = Finish_Program_Start();
  ASSERT_TRUE(checked.Go_On);
  // The Utilities page and its Map pull-down, as the settings dialog
  // switches them on.
  SetVarBool("SYS", "SHOW_UTILITIES", true);
  SetVarBool("SYS", "SHOW_UTIL_MAP", true);
  window = std::make_unique<TOV>();
  Window = window.get();
  Install_Main_Window_Services(*Window);
  Window->resize(1200, 800);
  Window->show();
  ASSERT_TRUE(Window->FormShow());
}

void TFlowEnvironment::TearDown() {
  if (window) window->close();
  window.reset();
  Window = nullptr;
  Remove_Services();
  End_Program();
  Set_Zardoz_Face(nullptr);
  progress.reset();
  Progress = nullptr;
  Set_New_Project_Wizard(nullptr);
  Set_Html_Message_Face(nullptr);
  Set_Message_Face(nullptr);
  Messages = nullptr;
  environment.reset();
}

}  // namespace ov_test
