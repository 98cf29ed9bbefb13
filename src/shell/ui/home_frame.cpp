/*
 * Lays out an empty help panel in the constructor and fills it later in Initialize, so the page
 * can be placed in the window before its help pane exists. Initialize makes the pane, sets it up
 * and then opens the introduction page.
 */
#include "shell/ui/home_frame.h"

#include <QAction>
#include <QGroupBox>
#include <QVBoxLayout>

#include "core/program_environment.h"
#include "core/ui/assist_frame.h"
#include "core/ui/form_style.h"

THome_Frame::THome_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Home_Frame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Information_Group = new QGroupBox(QStringLiteral("Information"), this);
  auto* group_layout = new QVBoxLayout(Information_Group);
  group_layout->setContentsMargins(2, 2, 2, 2);
  Help_Panel = new QWidget(Information_Group);
  Help_Panel->setObjectName(QStringLiteral("Help_Panel"));
  auto* panel_layout = new QVBoxLayout(Help_Panel);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  group_layout->addWidget(Help_Panel);
  layout->addWidget(Information_Group);
}

void THome_Frame::Initialize() {
  // A second call would otherwise put another pane into Help_Panel.
  if (InstructionsFrame) return;
  InstructionsFrame = new TAssistFrame(Help_Panel);
  Help_Panel->layout()->addWidget(InstructionsFrame);
  // The pane is handed to SetAssist before Nav uses its Help_File_Path.
  if (DNA)
    DNA->SetAssist(InstructionsFrame->Batch_Mode, InstructionsFrame->Tables_Folder, InstructionsFrame->Help_File_Path,
                   InstructionsFrame->Help_URL);
  InstructionsFrame->RefreshAction->setVisible(false);
  InstructionsFrame->IndexAction->setVisible(false);
  InstructionsFrame->Nav(InstructionsFrame->Help_File_Path, "introduction.htm");
  Apply_Frame_Style(this);
}
