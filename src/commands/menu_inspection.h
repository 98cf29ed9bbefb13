#pragma once

#include <string>

// The developer check of the menu table: variables declared again more than
// 15 lines after an earlier declaration (an unrelated menu that reuses a
// name by mistake). Writes "Menu_Test_Results.txt" into the project folder
// and opens it; returns the report's file name.
std::string Inspect_Menus();
