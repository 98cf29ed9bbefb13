#include <QApplication>
#include <QDBusConnection>
#include <QInputDialog>
#include <QLineEdit>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_services.h"
#include "commands/ui/command_windows.h"
#include "coords/ui/coordinate_dialogs.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/ui/avi_compression_dialog.h"
#include "core/ui/html_message_window.h"
#include "core/ui/interface_conveniences.h"
#include "core/ui/message_box_face.h"
#include "core/ui/restore_dialog.h"
#include "core/ui/zardoz_window.h"
#include "core/zardoz.h"
#include "borehole_manager/ui/bm_frame.h"
#include "database/collar_conversions.h"
#include "database/data_modules.h"
#include "database/new_project_wizard.h"
#include "database/ui/ado_connection_dialog.h"
#include "database/ui/edit_connection_dialog.h"
#include "database/ui/new_project_wizard_dialog.h"
#include "database/ui/project_units_window.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/ui/color_dialog.h"
#include "modeling/ui/pick_slice_form.h"
#include "maps/ui/contour_options_dialog.h"
#include "platform/known_folders.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "plot2d/render/plot_file_rendering.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/ui/coordinate_system_dialog.h"
#include "shell/automation_adaptor.h"
#include "shell/lookup_table_hooks.h"
#include "shell/program_start.h"
#include "shell/single_instance.h"
#include "shell/ui/hosted_pages.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_commands.h"

namespace {

bool ask_archive_password(std::string& password) {
  bool accepted = false;
  const QString text = QInputDialog::getText(Main_Window(), QStringLiteral("Archive Password"),
                                             QStringLiteral("Password:"), QLineEdit::Password, QString(), &accepted);
  password = text.toStdString();
  return accepted;
}

const TProject_Origin_Access project_origin{&Project_LCS_Origin, &Set_Project_LCS_Origin};

// The dialogs through which the data modules ask the user.
void install_data_module_dialogs() {
  Set_Choose_Backup_Dialog(&Choose_Backup_Dialog);
  Set_Archive_Password_Prompt(&ask_archive_password);
  Set_Project_Origin_Access(&project_origin);
  Set_Location_Default_Writer(&Write_Location_Field_Default);
  Set_LCS_Origin_Prompt(&Set_LCS_Origin_Dialog);
}

// The main window as the automation object sees it.
void install_automation_window(TOV* window) {
  TAutomationWindow& hooks = Automation_Window();
  hooks.Window_State = [window] {
    const Qt::WindowStates state = window->windowState();
    if (state & Qt::WindowMinimized) return 1;
    return (state & Qt::WindowMaximized) ? 2 : 0;
  };
  hooks.Set_Window_State = [window](int state) {
    if (state == 1)
      window->showMinimized();
    else if (state == 2)
      window->showMaximized();
    else
      window->showNormal();
  };
  hooks.Window_Handle = [window] { return static_cast<std::uint64_t>(window->winId()); };
  // Viewers, options forms and page editors, the most recent first.
  hooks.Close_Viewer_Windows = [] {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
      if ((*it)->inherits("TSC2DFrm") || (*it)->inherits("TSC3DMainFrm") || (*it)->inherits("TSuperMenuForm") ||
          (*it)->inherits("TOVReportFrm"))
        (*it)->close();
  };
  hooks.Set_Project_Folder = [window](const std::string& folder) { window->Set_Project_Folder(folder); };
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const TProgramStart start = Start_Program(arguments, platform::Executable_Path());
  if (!start.Go_On) {
    End_Program();
    return start.Exit_Code;
  }

  // A script run needs no display; draw off screen when none is there.
  if (start.Batch && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane16"));
  QApplication::setApplicationDisplayName(QStringLiteral("Orvane 16"));
  TMessageBoxFace face;
  TZardozWindowFace progress_face;
  THtmlMessageWindowFace html_face;
  // Converters and imports build plot documents in batch runs too.
  Install_Plot_Document_Factory();

  // Diagrams draw on QPainter surfaces, with or without a display, and
  // render their plot files to pictures.
  Install_Diagram_Surface_Maker();
  Install_Plot_Raster_Renderer();
  if (!start.Batch) {
    // Windows answer questions; a script run keeps the console faces, which
    // never wait for a click.
    Set_Message_Face(&face);
    Set_Zardoz_Face(&progress_face);
    Set_Html_Message_Face(&html_face);
    Install_Graphics_Tables_Faces();
    install_data_module_dialogs();
    Install_Plot2d_Dialogs();
    Install_2D_Viewer_Frame();
    Install_Project_Units_Dialog();
    Install_Edit_Database_Settings();
    Install_New_Project_Wizard();
    Install_Connection_Dialog();
    Install_Lookup_Table_Hooks();
    Install_Pick_Slice_Form();
    Install_Contour_Interval_Dialog();
  }
  const TProgramStart checked = Finish_Program_Start();
  if (!checked.Go_On) {
    End_Program();
    return checked.Exit_Code;
  }

  // Registered in both faces, so that a script learns that a command needs
  // the window instead of finding it missing.
  Register_Shell_Commands();
  Register_Borehole_Manager_Commands();
  if (start.Batch) {
    const int status = Run_Batch_Script();
    End_Program();
    return status;
  }

  // A second copy of the same program file hands its first argument to the
  // first copy and ends; the experimental mode lets copies run side by side.
  TSingleInstance instance(QString::fromStdString(platform::Executable_Path().string()));
  if (!DNA->Geek_Mode &&
      instance.CheckPreviousInstance(arguments.empty() ? QString() : QString::fromStdString(arguments.front()))) {
    End_Program();
    return 0;
  }

  Register_Borehole_Manager();
  Register_Borehole_Manager_Frame([](QWidget* parent) -> IBoreholeManagerFrame* { return new TBM(parent); });
  // The window goes before the data modules it watches are freed.
  auto window = std::make_unique<TOV>();
  Install_Command_Windows(window.get());
  instance.Set_Hand_Over([&window](const QString& argument) {
    Zardoz_Log_Line("Another start of the program handed over: " + argument.toStdString());
    window->showNormal();
    window->raise();
    window->activateWindow();
  });
  install_automation_window(window.get());
  // Clients of the same user reach the program through their session bus; a
  // start without one (or a second server) runs without the service.
  std::unique_ptr<TAutomationObject> automation;
  QString automation_error;
  if (!Start_Automation_Server(QDBusConnection::sessionBus(), automation, automation_error))
    Zardoz_Log_Line("The automation service is not running: " + automation_error.toStdString());
  window->show();
  Install_AVI_Compression_Dialog();
  progress_face.Window()->Set_Popup_Parent(window.get());
  // Without a project folder the program cannot go on; a command-line
  // script that closed the program ends it here.
  int result = 1;
  if (window->FormShow()) result = Program_End_Requested() ? 0 : QApplication::exec();
  if (automation) {
    QDBusConnection::sessionBus().unregisterService(QString::fromLatin1(Automation_Service_Name));
    QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(Automation_Object_Path));
    automation.reset();
  }
  Automation_Window() = TAutomationWindow();
  window->close();
  window.reset();
  Free_Global_Pattern_List();
  Set_Html_Message_Face(nullptr);
  Set_Zardoz_Face(nullptr);
  Set_Message_Face(nullptr);
  End_Program();
  return result;
}
