#include "shell/program/program_main.h"

#include <QDBusConnection>

#include <cstdlib>
#include <exception>
#include <iostream>

#include "commands/command_services.h"
#include "core/program_environment.h"
#include "core/zardoz.h"
#include "platform/known_folders.h"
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

bool TProgramMain::Open_Main_Window() {
  // A second copy of the same program file hands its first argument to the
  // first copy and ends; the experimental mode lets copies run side by side.
  m_instance = std::make_unique<TSingleInstance>(QString::fromStdString(m_program_file.string()));
  if (!DNA->Geek_Mode && m_instance->CheckPreviousInstance(
                             m_arguments.empty() ? QString() : QString::fromStdString(m_arguments.front()))) {
    m_exit_code = 0;
    return false;
  }

  m_window = std::make_unique<TOV>();
  Install_Main_Window_Services(*m_window);
  TOV* window = m_window.get();
  m_instance->Set_Hand_Over([window](const QString& argument) {
    Zardoz_Log_Line("Another start of the program handed over: " + argument.toStdString());
    window->showNormal();
    window->raise();
    window->activateWindow();
  });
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
  End_Program();
  m_instance.reset();
  return result;
}

int Program_Main(int argc, char** argv) {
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
  TOvApplication application(argc, argv);
  try {
    if (!program.Assemble()) return program.End(program.Exit_Code());
    if (program.Batch()) return program.End(program.Run_Script());
    if (!program.Open_Main_Window()) return program.End(program.Exit_Code());
  } catch (const std::exception& failure) {
    Handle_Unexpected_Exception(failure.what());
    if (!program.Main_Window()) return program.End(1);
  }
  return program.End(program.Run_Event_Loop());
}
