#pragma once

#include <string>

struct TFormatSettings;

// The general format of a real with the settings' decimal separator and no
// grouping: the shortest text of up to 15 significant digits, in exponent
// form ("1E-5", "1.5E20") only before the fourth decimal or beyond 15 integer
// digits. How a number read from another program's file is shown.
std::string Real_To_General_Text_Settings(double value, const TFormatSettings& settings);
