#pragma once

#include <string>

#include <QStringList>

class QLineEdit;

// The open-file and save-file prompts of file variables in option forms and
// datasheet tools. Both are the program's own (not the desktop's) file
// dialogs, owned by the active window, with the title followed by " ...", and
// they show "Previous File Name = <name>" in the main window's status bar.
// Name filters match without regard to case, as file names on the other
// systems that wrote the user's data do.

// The open prompt for an existing file of the extension (lower-cased
// first). "bmp" and "jpg" get the picture dialog (object name
// "OpenPictureDialog", filter JPEG and BMP pictures, starting in the project
// folder); any other extension the file dialog (object name "OpenDialog"),
// starting in the project folder for "tem" and otherwise in the folder of
// the last datasheet (GENERAL ATD_FILE_NAME). On OK the chosen full name
// replaces file_name and the result is true; otherwise file_name stays.
bool Prompt_Input_File_Name(std::string& file_name, const std::string& title, const std::string& extension);

// The save prompt (object name "SaveDialog") in the project folder, starting
// with the bare name of the file the edit names when that file exists. It
// asks before overwriting; on OK the edit receives the chosen full name.
void Prompt_Output_File_Name(QLineEdit* edit, const std::string& title, const std::string& extension);

// Qt name filters from a filter text of description and mask pairs
// separated by "|" ("Text files|*.txt;*.csv|All Files (*.*)|*.*"). A mask of
// "*.*" matches every file, as it does on the systems the texts come from.
QStringList Dialog_Name_Filters(const std::string& filter);
