#pragma once

#include <string>

class QComboBox;
class QPlainTextEdit;
class QWidget;

// Small conveniences between the program variables and the user.

// The program's main window, registered by the program when it makes it; no
// main window until then (and in scripts and tests). Not owned.
void Set_Main_Window(QWidget* window);
QWidget* Main_Window();

// Shows a hint in the main window's status bar; nothing without a main window.
void Show_Application_Hint(const std::string& hint);

// Empties the memo and fills it with the named block of "memos.txt" in the
// tables folder (core/memo_file.h, which reports a missing tag), then
// scrolls it back to its left edge.
void Load_Memo_Text(QPlainTextEdit* memo, const std::string& name);

// The busy state: the hourglass cursor over every window and the main
// window disabled; Hide_Busy gives back the default cursor and the main
// window. Like one program-wide cursor setting, Show_Busy twice and
// Hide_Busy once leaves nothing busy.
void Show_Busy();
void Hide_Busy();

// Writes "Loading Scenaro3D ..." to the run log and opens the scene in a new
// 3D viewer window; an empty name stands for "untitled.Du3Z" in the project
// folder.
void Show_Scene_File(const std::string& scene_file);

// The datasheet column of a column combo's choice: its item index + 2 (the
// datasheet's fixed column and row-switch column come first). Without a
// choice the column stays.
void Combo_Column_Index(QComboBox* combo, int& column);
