#pragma once

#include <cstdint>

class TOvGraphic;

// Sharpens the picture in place by an amount of 0 (unchanged) to 100: each
// colour channel becomes p + f (4 p - n - s - e - w) with f = amount / 50,
// the four neighbours taken at the border as the pixel itself, clamped to
// 0..255. Alpha is kept.
void Sharpen_Graphic(TOvGraphic& graphic, std::int32_t amount);
