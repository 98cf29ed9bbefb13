#pragma once

#include <string>
#include <vector>

#include "core/command_type.h"

// The main window's command menus as data: every pull-down of the four page
// tool bars, the project panel's pop-ups and the project speed buttons. A
// row's caption carries one leading blank per nesting level; a row without
// a command is a separator ("-") or a sub-menu heading.

struct TMenuRow {
  std::string Caption;
  TOvCommandType Command = undefined_command;
};

// Which switch decides whether a pull-down is built.
enum class TPulldownCondition { Always, Sys_Switch, Experimental_Mode };

// One button of a page tool bar: it either drops a pull-down or, for the
// four action buttons of the Welcome bar, runs a project action.
struct TPageButton {
  std::string Name;      // "gPointsButton"
  std::string Caption;   // "Points"
  std::string Pulldown;  // "gPoints"; empty for an action button
  TPulldownCondition Condition = TPulldownCondition::Always;
  std::string Switch;  // SYS variable of a Sys_Switch pull-down
  std::string Action;  // the project action of an action button ("Scenaro2D_Action_")
  std::string Hint;
  std::vector<TMenuRow> Rows;
};

enum TMainPage : int { Welcome_Page_Index = 0, Globrix_Page_Index = 1, Utilities_Page_Index = 2, BM_Page_Index = 4 };

struct TPageBar {
  std::string Name;  // "Globrix_Bar"
  TMainPage Page = Welcome_Page_Index;
  std::vector<TPageButton> Buttons;  // left to right
};

// The four page bars, in the order their pull-downs are built: Welcome,
// Globrix, Borehole Manager, Utilities.
const std::vector<TPageBar>& Main_Page_Bars();

// Rows the builder appends to the Preferences pop-up after its designed first
// item; the Window pop-up's rows (with or without the command-language
// compiler); the Help pop-up's rows.
const std::vector<TMenuRow>& Preferences_Rows();
std::vector<TMenuRow> Window_Rows(bool show_ocl);
const std::vector<TMenuRow>& Help_Rows();

// The project speed buttons: hint and command.
const std::vector<TMenuRow>& Project_Button_Rows();

// Whether a page's tab is shown: SYS SHOW_BOREHOLE_MANAGER for
// borehole_manager_command, SHOW_GLOBRIX for globrix_command,
// SHOW_UTILITIES for utilities_command, SHOW_WELCOME for welcome_command
// (each read with the default false); true for any other command.
bool Product_Tab_Visible(TOvCommandType command);
