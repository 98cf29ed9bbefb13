#pragma once

#include <QApplication>
#include <string>

// The program's application object. No exception may end the program: one
// that leaves an event handler, a slot or a timer reaches the event loop
// here, is shown to the user (who may ask for a crash report) and the
// program goes on with its data in memory.
class TOvApplication : public QApplication {
  Q_OBJECT

 public:
  TOvApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// What the program does with an exception that no code of its own caught:
// the run log gets it; a script run writes the crash report and goes on; with
// windows the unexpected-error dialog asks, and unless the user chose to
// ignore it, the crash report is written and its place shown. An exception
// met while the dialog of an earlier one is open is only logged.
void Handle_Unexpected_Exception(const std::string& message);
