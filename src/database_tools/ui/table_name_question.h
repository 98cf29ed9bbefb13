#pragma once

#include <functional>
#include <string>

// The input box through which the lookup-table dialogs ask for a table
// name: caption, prompt and the text in and out; true on OK. Each dialog
// holds one as a member so that a test or a script can answer in place of
// the user.
using TTableNameQuestion =
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& text)>;

// The program's input box, owned by the active window.
bool Ask_Table_Name(const std::string& caption, const std::string& prompt, std::string& text);

