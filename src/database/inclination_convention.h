#pragma once

#include <string>

// How a project measures survey inclinations, by its OrientationOffset
// setting: 0 from the horizontal with straight down at -90 degrees, 90 from
// the vertical with straight down at 0, 180 from the horizontal with
// straight down at +90. The sentence the program shows for each; any other
// value is no convention the program knows.
std::string Inclination_Convention_Text(int offset);
