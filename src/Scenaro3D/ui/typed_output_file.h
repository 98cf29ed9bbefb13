#pragma once

#include <string>

class QWidget;

// The file an export dialog's name box stands for, whether the name was
// typed or picked with the "..." button: blanks around it dropped, a name
// without a folder taken in the dialog's start folder, and the format's
// extension (without its dot) added when the name has none. Empty when the
// box holds nothing.
std::string Typed_Output_File(const std::string& typed, const std::string& folder, const std::string& extension);

// Whether a typed file may be written: true when no file of that name
// exists, or when it is the name the save dialog (which asked already) last
// gave, or on a Yes to the question whether to replace it.
bool Replace_Accepted(QWidget* dialog, const std::string& caption, const std::string& file,
                      const std::string& confirmed);
