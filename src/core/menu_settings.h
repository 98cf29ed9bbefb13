#pragma once

#include <functional>
#include <string>

#include "core/message_boxes.h"

// The three menu-settings commands: export, import and reset of the Global
// INI and the project settings file. Each returns true when the program must
// end (after a reset of the global settings).

// MENU_EXPORT GLOBAL / PROJECT: flushes the file and copies it to
// MENU_EXPORT FILE_NAME / PROJ_FILE_NAME.
bool Export_Menu_Settings();
// MENU_IMPORT GLOBAL / PROJECT: takes from MENU_IMPORT FILE_NAME /
// PROJ_FILE_NAME every value whose section and name the target file already
// holds; the others are listed in "Menu_Import_Errors.txt" in the
// configuration folder, which is then shown. A missing import file raises
// EOsError.
bool Import_Menu_Settings();
// MENU_RESET GLOBAL / PROJECT, after the user confirms: the global settings
// are rebuilt (the program must then end); the project settings get their
// table defaults back while the project's database connection is kept.
// confirm asks the question (Yes resets), as the command hands it in: the
// window's box, or in a script the console's default No. Without it nobody
// can answer: the question is reported with its default and nothing is reset.
bool Reset_Menu_Settings(const std::function<TMessageAnswer(const TMessageRequest& question)>& confirm);

// Empties the project settings file and writes the table defaults of every
// non-SYS variable into it, keeping the project's database connection
// (GENERAL DATA_SOURCE, LOGIN_PROMPT, EXECUTE_SCRIPTS); then writes it to disk.
void Restore_Project_Default_Settings();

// The text-file window of the command subsystem; without one installed the
// text goes to an information message (a run message: a command's window
// shows it once its engine has returned).
using TShowTextFile = void (*)(const std::string& file_name);
void Set_Show_Text_File(TShowTextFile viewer);
void Show_Text_File(const std::string& file_name);

// A report that an engine wrote into a file of its own (a temporary file,
// removed at exit): shown as Show_Text_File shows it, unless a keeper is
// installed. The command layer installs one while a script's command runs,
// which has no window to show the report in: it keeps the report in the
// script's report files and shows that copy.
using TReportKeeper = void (*)(const std::string& file_name, const std::string& caption);
void Set_Report_Keeper(TReportKeeper keeper);
void Show_Report_File(const std::string& file_name, const std::string& caption);
