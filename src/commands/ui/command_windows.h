#pragma once

class QWidget;

// The window side of the command layer, installed once by the program after
// its main window exists: the options form of ExecuteCommand, the text-file
// window of Show_Text_File, the folder browser of the folder prompts and the
// include-all question of script listings. The main window owns the options
// forms and text windows made from then on.
void Install_Command_Windows(QWidget* main_window);

// The main window given at installation; null before it or after that
// window is gone.
QWidget* Command_Main_Window();
