#pragma once

#include <QObject>
#include <vector>

#include "core/command_type.h"

class QAction;

// The shared import and export actions that several menus offer: each runs
// one command through ExecuteCommand on the Utilities datasheet, modeless.
class TAction_Module : public QObject {
  Q_OBJECT

 public:
  explicit TAction_Module(QObject* parent = nullptr);

  // Runs the action's command; an action not in the list does nothing.
  void Execute_Action(QAction* action);
  // The action named in the list ("Strat_2_Util_"), or null.
  QAction* Action(const char* name) const;
  TOvCommandType Command_Of(const QAction* action) const;

  std::vector<QAction*> Action_List;
};
