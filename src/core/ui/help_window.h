#pragma once

#include <string>

// The program's help outside any form: one window with the help pane,
// reused for every topic (the contents page "index.htm", the tutorials page,
// the viewers' overviews and the pages that commands and dialogs name).
void Show_Help_Topic(const std::string& page);

// The help page of a dialog's help context number with the anchor of the
// dialog's section ("sc2d_attributes.htm#circle"); empty for a number no
// page of the help describes.
std::string Help_Page_Of_Context(int context);
