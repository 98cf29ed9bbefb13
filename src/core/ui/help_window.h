#pragma once

#include <string>

// The program's help outside any form: one window with the help pane,
// reused for every topic (the contents page "index.htm", the tutorials page,
// the viewers' overviews and the pages that commands and dialogs name).
void Show_Help_Topic(const std::string& page);
