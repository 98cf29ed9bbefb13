#pragma once

#include <cstdint>
#include <functional>
#include <string>

// How legends and text tables fit their texts: a size derived from the row
// or entry height, multiplied by 0.95 until the measured width fits. A
// width that no size can satisfy (nothing available, or a text that
// measures wide at any size) stops after 600 steps, when the size has
// fallen below a ten-billionth of where it started.

inline constexpr int Text_Fit_Steps = 600;

// Shrinks size while width(size) > available (or >= with `or_equal`).
double Shrink_To_Fit(const std::function<double(double size)>& width, double size, double available, bool or_equal);

// The number of characters (code points) of a UTF-8 text.
std::int32_t Character_Count(const std::string& text);
