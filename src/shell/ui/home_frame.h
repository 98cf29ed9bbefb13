#pragma once

#include <QWidget>

class QGroupBox;
class TAssistFrame;

// The Welcome page: the program's introduction page of the help, with its
// links into the rest of the help.
class THome_Frame : public QWidget {
  Q_OBJECT

 public:
  explicit THome_Frame(QWidget* parent = nullptr);
  // Makes the help pane, hides its Refresh and Index, shows
  // "introduction.htm". Called once by the main window.
  void Initialize();

  QGroupBox* Information_Group = nullptr;
  QWidget* Help_Panel = nullptr;
  TAssistFrame* InstructionsFrame = nullptr;
};
