/*
 * Brings the program up once for the whole test run and takes it down again. SetUp registers
 * recording message, HTML and progress faces, starts the program on a new project folder under a
 * private root, and ends with a shown main window. Tests reach these objects through the static
 * pointers, which alias what the unique_ptr members own.
 */
#include "shell/flows/flow_fixture.h"

#include "commands/ui/command_windows.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "datasheet/ui/datasheet_dialog_face.h"
#include "graphics_tables/ui/color_dialog.h"
#include "maps/ui/contour_options_dialog.h"
#include "plot2d/render/plot_file_rendering.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/ui/coordinate_system_dialog.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "shell/program_start.h"
#include "shell/project_services.h"
#include "shell/ui/output_info_hosting.h"
#include "shell/ui/shell_commands.h"

namespace ov_test {

// The installs of the window face of the program, in main's order.
void TFlowEnvironment::SetUp() {
  // Comes first because the registry file and the project folder lie under its root.
  environment = std::make_unique<ScopedEnvironment>();
  environment->set("OV_REGISTRY_FILE", (environment->root() / "none.conf").string());
  Project = environment->root() / "Fresh";
  std::filesystem::create_directories(Project);
  messages = std::make_unique<TRecordingMessageFace>();
  Messages = messages.get();
  Set_Message_Face(Messages);
  html = std::make_unique<TRecordingHtmlFace>();
  Html = html.get();
  Set_Html_Message_Face(Html);
  Set_New_Project_Wizard(&wizard);
  // The message faces and the wizard are registered before this call, so what the start asks them
  // is answered without a user.
  const TProgramStart start = Start_Program({"-Project:" + Project.string()}, ORVANE16_PROGRAM);
  ASSERT_TRUE(start.Go_On);
  progress = std::make_unique<TFlowZardozFace>();
  Progress = progress.get();
  Set_Zardoz_Face(Progress);
  Install_Plot_Document_Factory();
  Install_Diagram_Surface_Maker();
  Install_Plot_Raster_Renderer();
  Install_Graphics_Tables_Faces();
  Install_Plot2d_Dialogs();
  Install_2D_Viewer_Frame();
  Install_Contour_Interval_Dialog();
  Install_Datasheet_Dialogs();
  // The project's dimensions and tables, which the scans and gridding read.
  Install_Project_Services();
  const TProgramStart checked = Finish_Program_Start();
  ASSERT_TRUE(checked.Go_On);
  // The Utilities page and its Map pull-down, as the settings dialog
  // switches them on.
  SetVarBool("SYS", "SHOW_UTILITIES", true);
  SetVarBool("SYS", "SHOW_UTIL_MAP", true);
  Register_Shell_Commands();
  Install_Output_Dimensions();
  window = std::make_unique<TOV>();
  Window = window.get();
  Install_Command_Windows(Window);
  Window->resize(1200, 800);
  Window->show();
  ASSERT_TRUE(Window->FormShow());
}

void TFlowEnvironment::TearDown() {
  // window is still empty if an ASSERT in SetUp returned early; TearDown runs even then.
  if (window) window->close();
  window.reset();
  Window = nullptr;
  Remove_Project_Services();
  End_Program();
  // Unregistered first and destroyed second, so that the registered face does not point at a freed
  // object.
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
