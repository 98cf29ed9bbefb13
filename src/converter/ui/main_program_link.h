#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

#include "converter/conversion_script.h"

// Keeps the messages the main program sends about the script it runs for
// this converter (the signal Script_Message of its automation object).
class TScriptMessageCollector : public QObject {
  Q_OBJECT
 public:
  std::vector<TScriptMessage> Messages;

 public Q_SLOTS:
  void Received(const QString& place, const QString& kind, const QString& text);
};

// The converter's one connection to the main program: its automation object
// on the user's session bus (service Orvane16.OV_OCL, object /OV_OCL,
// interface Orvane16.IOV_OCL). The connection is made at the first
// conversion, by attaching to a running main program or by starting one, and
// kept for the rest of the converter's run.
//
// Every call's answer is tested: a failure raises std::runtime_error with
// the bus's (or the system's) text.
class TMainProgramLink {
 public:
  // program: the main program to start when the bus cannot start it itself
  // (no service file has been registered); by default "orvane16" in the
  // converter's own folder.
  explicit TMainProgramLink(QString program = Default_Program());

  // The main program beside the converter's program file.
  static QString Default_Program();

  // Connects when not yet connected: notes whether the main program was
  // running, attaches to it, or else has the bus start it (or starts it
  // here) and waits until it serves the object. True once connected.
  bool Connect();
  bool Connected() const { return fConnected; }
  // Whether the main program (and so its window) was there before the
  // first connection.
  bool Window_Existed_Before() const { return fExisted; }

  // WindowState: 0 normal, 1 minimised, 2 maximised.
  void Set_Window_State(int state);
  // Runs the script in the main program and answers its success. The run
  // may take long: it is waited for without a time limit while the
  // converter's own events go on. messages, when given, receives what the
  // main program said about the conversion script's lines while it ran.
  bool Run_Ocl(const QString& script, bool prompt, std::vector<TScriptMessage>* messages = nullptr);

  // How long a started main program may take to offer its object.
  int Start_Timeout_Ms = 120000;

 private:
  void start_main_program();

  QString fProgram;
  bool fConnected = false;
  bool fExisted = false;
};
