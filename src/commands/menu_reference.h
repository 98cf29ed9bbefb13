#pragma once

#include <string>

class TMenuTable;

// An HTML page that describes a command menu from the menu table itself: its
// caption, the comment lines written above it in the table, the script line
// that runs it, and every option with its kind, its program variable and its
// default. The options form shows it in its instructions pane where no help
// page of its own was written for the menu, so that every option is explained
// by what it sets. Empty when the table has no such menu.
std::string Menu_Reference_Page(const TMenuTable& table, const std::string& menu_name, bool is_command);
