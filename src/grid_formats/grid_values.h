#pragma once

#include <bit>
#include <cstdint>

#include "core/ranges.h"

// The no-data conventions of the exchange formats beside the program's own:
// a node at or below -9.99999E26 is null, and nulls are written as -1E27.
inline bool Is_Null_Node(double value) { return value <= -Null_Threshold; }

// The blank of Surfer grids: 1.70141E38, exactly these bits in 8 and in 4
// bytes.
inline constexpr double Surfer_Blank_Double = std::bit_cast<double>(std::uint64_t{0x47DFFFFDBD19D02CULL});
inline constexpr float Surfer_Blank_Single = std::bit_cast<float>(std::uint32_t{0x7EFFFFEEU});
