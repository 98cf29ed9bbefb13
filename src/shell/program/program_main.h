#pragma once

#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TOV;
class TSingleInstance;
class TAutomationObject;

// The program's main, in the steps a test can run one by one: main() only
// calls Program_Main, and the tests of the running program call these same
// steps with their own application object and their own event handling.
class TProgramMain {
 public:
  TProgramMain(std::vector<std::string> arguments, std::filesystem::path program_file);
  // Ends the program when End has not run yet.
  ~TProgramMain();
  TProgramMain(const TProgramMain&) = delete;
  TProgramMain& operator=(const TProgramMain&) = delete;

  // Before the application object: the once-per-process set-up and the
  // program environment from the command line. False when the program must
  // end now with Exit_Code (a refused folder prompt, registering the
  // automation service).
  bool Start();
  // A script named on the command line runs without windows.
  bool Batch() const;
  // With the application object: the services of the program's face, the
  // start-up checks and the data modules. False when the program must end now.
  bool Assemble();
  // Batch face: runs the script of the command line; its exit status.
  int Run_Script();
  // Batch face with a display: the viewer windows the script opened
  // (GENERAL 2D_DISPLAY, 3D_DISPLAY) stay on screen, and this returns when
  // the user has closed the last of them; at once when none is open.
  void Wait_For_Viewer_Windows();
  // Window face: the single-instance check, the main window made, its
  // services installed, shown, and its project set (the command-line script
  // or file run or opened). False when the program must end now: another
  // copy took the arguments, no project folder was chosen, or a script
  // closed the program.
  bool Open_Main_Window();
  TOV* Main_Window() const;
  // Runs the event loop until the main window closes; its result.
  int Run_Event_Loop();
  // Closes the main window, empties the services and ends the program.
  // Returns the exit code to give: the result passed in, or Exit_Code when
  // a step ended the program early.
  int End(int result);
  int Exit_Code() const { return m_exit_code; }
  // What a later start of the program handed over (its file and project
  // folder): opened as that start would have opened it, once the window
  // stands.
  void Open_Handed_Over(const QStringList& texts);

 private:
  std::vector<std::string> m_arguments;
  std::filesystem::path m_program_file;
  bool m_batch = false;
  bool m_started = false;
  bool m_ended = false;
  int m_exit_code = 0;
  std::unique_ptr<TSingleInstance> m_instance;
  std::unique_ptr<TOV> m_window;
  std::unique_ptr<TAutomationObject> m_automation;
  bool m_window_ready = false;
  std::vector<QStringList> m_handed_over;
};

// The whole program: what main() does.
int Program_Main(int argc, char** argv);
