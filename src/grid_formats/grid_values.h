#pragma once

#include <bit>
#include <cstdint>

#include "core/ranges.h"

// The exchange formats test nodes with the program's own no-data test
// (core/ranges.h) and write nulls as No_Data_Value; their own blanks are
// these.

// The blank of Surfer grids: 1.70141E38, exactly these bits in 8 and in 4
// bytes.
inline constexpr double Surfer_Blank_Double = std::bit_cast<double>(std::uint64_t{0x47DFFFFDBD19D02CULL});
inline constexpr float Surfer_Blank_Single = std::bit_cast<float>(std::uint32_t{0x7EFFFFEEU});
