#pragma once

#include "core/command_type.h"

class TSuperGrid;

// The one entry through which a command is started (menu item, tool button,
// datasheet or viewer menu, script line, automation call). Counts the
// command's use, posts pending database edits, and then:
// - a command with an option menu, outside batch mode, gets its options form,
//   shown modally (the result is false when the user closed it without
//   processing) or modelessly; a cancelled XYZ calculation while the menu
//   loads is reported and gives true without a form;
// - any other command, and every command in batch mode, runs at once; the
//   result is false when it did not run or its engine failed.
// A null datasheet means the datasheet of the Utilities page. Always ends by
// showing the memory status and closing the progress window. A usage file
// that cannot be written raises EOsError before the command runs.
bool ExecuteCommand(TOvCommandType command, TSuperGrid* datasheet, bool modal);
