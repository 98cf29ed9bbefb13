#pragma once

#include <string>

// What a run left out that its user should hear of without being stopped
// (entities or rows passed over): a progress line in the window, a warning
// of the script in batch mode, which its reader sees on the console.
void Zardoz_Show_Passed_Over(const std::string& text);
