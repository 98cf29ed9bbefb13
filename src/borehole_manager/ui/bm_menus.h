#pragma once

#include <string>
#include <vector>

#include "core/command_type.h"

class QMenu;
class QToolBar;
class TAction_Module;
class TMenuMakerObject;

// One row of a Borehole Manager pull-down: a caption whose leading blanks
// give the nesting, and either a command, a shared action (by name) or
// neither (a heading or a separator "-").
struct TBmMenuRow {
  std::string Caption;
  TOvCommandType Command = undefined_command;
  const char* Action = nullptr;
};

const std::vector<TBmMenuRow>& BM_File_Rows();
const std::vector<TBmMenuRow>& BM_Edit_Rows();
const std::vector<TBmMenuRow>& BM_View_Rows();
// The speed buttons, top to bottom: hint and command.
const std::vector<TBmMenuRow>& BM_Speed_Buttons();

// Adds the rows to the menu with the builder; action rows take the shared
// action of that name.
void Add_BM_Rows(TMenuMakerObject& maker, QMenu* menu, const std::vector<TBmMenuRow>& rows, TAction_Module& actions);
