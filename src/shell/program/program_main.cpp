#include "shell/program/program_main.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <system_error>
#include <utility>

#include "commands/command_services.h"
#include "core/program_environment.h"
#include "core/ui/viewer_window_services.h"
#include "core/zardoz.h"
#include "platform/known_folders.h"
#include "platform/large_buffers.h"
#include "shell/automation_adaptor.h"
#include "shell/automation_server.h"
#include "shell/crash_report.h"
#include "shell/program/ov_application.h"
#include "shell/program/service_assembly.h"
#include "shell/program_start.h"
#include "shell/single_instance.h"
#include "shell/ui/main_window.h"

TProgramMain::TProgramMain(std::vector<std::string> arguments, std::filesystem::path program_file)
    : m_arguments(std::move(arguments)), m_program_file(std::move(program_file)) {}

TProgramMain::~TProgramMain() {
  if (m_started) End(m_exit_code);
}

bool TProgramMain::Start() {
  m_started = true;
  const TProgramStart start = Start_Program(m_arguments, m_program_file);
  m_batch = start.Batch;
  m_exit_code = start.Exit_Code;
  return start.Go_On;
}

bool TProgramMain::Batch() const { return m_batch; }

bool TProgramMain::Assemble() {
  QApplication::setApplicationName(QStringLiteral("Orvane16"));
  QApplication::setApplicationDisplayName(QStringLiteral("Orvane 16"));
  if (m_batch)
    Install_Batch_Services();
  else
    Install_Window_Services();
  const TProgramStart checked = Finish_Program_Start();
  m_exit_code = checked.Exit_Code;
  Update_Crash_Report_Context();
  return checked.Go_On;
}

int TProgramMain::Run_Script() { return Run_Batch_Script(); }

void TProgramMain::Wait_For_Viewer_Windows() {
  const auto viewer_open = [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      const QString kind = window->property(Window_Kind_Property).toString();
      if (window->isVisible() && (kind == QStringLiteral("2D viewer") || kind == QStringLiteral("3D viewer")))
        return true;
    }
    return false;
  };
  if (!viewer_open()) return;
  std::cout << "The script's viewer windows stay open; the program ends when the last of them is closed."
            << std::endl;
  QEventLoop loop;
  QTimer watch;
  // Closing a window may leave others (a dialog of the viewer) behind:
  // only the viewers count.
  QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
    if (!viewer_open()) loop.quit();
  });
  watch.start(200);
  loop.exec();
}

namespace {

// What a start asks the program to open, as the running copy reads it: the
// file of the command line and the project folder of its Project switch,
// each with its full path (the running copy works in another folder).
QStringList hand_over_texts() {
  auto full_path = [](const std::string& name) {
    if (name.empty()) return QString();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    return QString::fromStdString(error ? name : absolute.lexically_normal().string());
  };
  const QString file = full_path(DNA->Batch_File_Name);
  const QString project = DNA->Prjct ? full_path(DNA->Prjct_Folder) : QString();
  if (file.isEmpty() && project.isEmpty()) return {};
  return {file, project};
}

}  // namespace

void TProgramMain::Open_Handed_Over(const QStringList& texts) {
  TOV* window = m_window.get();
  if (!window) return;
  if (!m_window_ready) {
    // The window is still being shown (a project prompt may be open): what
    // arrives meanwhile is opened once it stands.
    m_handed_over.push_back(texts);
    return;
  }
  Zardoz_Log_Line("Another start of the program handed over: " + texts.join(QStringLiteral(" | ")).toStdString());
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->raise();
  window->activateWindow();
  const std::string file = texts.value(0).toStdString();
  const std::string project = texts.value(1).toStdString();
  try {
    // The same steps as a first start with these arguments: the project
    // folder first (the open windows are asked to close as for any change of
    // project; a folder that is not there leaves the current one), then the
    // file, which reports a name it cannot open.
    std::error_code error;
    if (!project.empty() && std::filesystem::is_directory(project, error))
      window->Set_Project_Folder(project);
    else if (!project.empty())
      Zardoz_Log_Line("The handed-over project folder " + project + " does not exist; the project stays.");
    if (!file.empty()) {
      window->DragDropHandle = nullptr;
      window->LoadFile(file);
      if (QWidget* opened = window->DragDropHandle) {
        opened->raise();
        opened->activateWindow();
      }
    }
  } catch (const std::exception& failure) {
    Handle_Unexpected_Exception(failure.what());
  }
}

bool TProgramMain::Open_Main_Window() {
  // A second copy of the same program file hands what it was asked to open
  // to the first copy and ends; the experimental mode lets copies run side
  // by side. A script run never gets here: it runs on its own.
  m_instance = std::make_unique<TSingleInstance>(QString::fromStdString(m_program_file.string()));
  if (!DNA->Geek_Mode && m_instance->CheckPreviousInstance(hand_over_texts())) {
    // Started from a terminal or a launcher, the user would otherwise see
    // nothing happen here and not know where the request went.
    std::cout << "Orvane16 is already running: its open window took this request and was brought to the front."
              << std::endl;
    m_exit_code = 0;
    return false;
  }

  m_window = std::make_unique<TOV>();
  Install_Main_Window_Services(*m_window);
  m_instance->Set_Hand_Over([this](const QStringList& texts) { Open_Handed_Over(texts); });
  // Clients of the same user reach the program through their session bus; a
  // start without one (or a second server) runs without the service.
  QString automation_error;
  if (!Start_Automation_Server(QDBusConnection::sessionBus(), m_automation, automation_error))
    Zardoz_Log_Line("The automation service is not running: " + automation_error.toStdString());
  m_window->show();
  // Without a project folder the program cannot go on; a command-line
  // script that closed the program ends it here.
  if (!m_window->FormShow()) {
    m_exit_code = 1;
    return false;
  }
  Update_Crash_Report_Context();
  if (Program_End_Requested()) {
    m_exit_code = 0;
    return false;
  }
  m_window_ready = true;
  for (const QStringList& texts : std::exchange(m_handed_over, {})) Open_Handed_Over(texts);
  return true;
}

TOV* TProgramMain::Main_Window() const { return m_window.get(); }

int TProgramMain::Run_Event_Loop() { return QApplication::exec(); }

int TProgramMain::End(int result) {
  if (m_ended) return result;
  m_ended = true;
  if (m_automation) {
    QDBusConnection::sessionBus().unregisterService(QString::fromLatin1(Automation_Service_Name));
    QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(Automation_Object_Path));
    m_automation.reset();
  }
  if (m_window) {
    m_window->close();
    m_window.reset();
  }
  Remove_Services();
  result = End_Program(result);
  m_instance.reset();
  return result;
}

int Program_Main(int argc, char** argv) {
  platform::Keep_Freed_Heap_Memory();
  Install_Crash_Handlers();
  TProgramMain program(std::vector<std::string>(argv + 1, argv + argc), platform::Executable_Path());
  // Before the window is open an unexpected error ends the start with its
  // message (and the crash report); once it is open the window stays and
  // the error is handled as in the event loop.
  try {
    if (!program.Start()) return program.End(program.Exit_Code());
  } catch (const std::exception& failure) {
    std::cerr << "Orvane16 could not start: " << failure.what() << "\n";
    return program.End(1);
  }
  // A script run needs no display; it draws off screen when none is there.
  if (program.Batch() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto application = std::make_unique<TOvApplication>(argc, argv);
  try {
    if (!program.Assemble()) return program.End(program.Exit_Code());
    if (program.Batch()) {
      const int status = program.Run_Script();
      program.Wait_For_Viewer_Windows();
      const int exit_code = program.End(status);
      // Everything of the run is saved and closed by now. Off screen the
      // application's teardown only frees memory the process gives back
      // anyway, and its font database, which a script without lettering
      // never loaded, would read the whole font configuration first just to
      // free it again (a few milliseconds of every script run). With a
      // display the teardown stays: it hands the clipboard over.
      if (QGuiApplication::platformName() == QStringLiteral("offscreen")) (void)application.release();
      return exit_code;
    }
    if (!program.Open_Main_Window()) return program.End(program.Exit_Code());
  } catch (const std::exception& failure) {
    Handle_Unexpected_Exception(failure.what());
    if (!program.Main_Window()) return program.End(1);
  }
  return program.End(program.Run_Event_Loop());
}
