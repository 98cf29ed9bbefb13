#pragma once

#include <array>
#include <cstdint>

// The 10-byte x87 extended real of older binary files (1 sign bit, a 15-bit
// exponent biased by 16383 and a 64-bit mantissa with its integer bit
// explicit), little-endian, converted without `long double`, whose layout
// differs between machines. Every double has an exact extended form; an
// extended value becomes the nearest double (halves to even), infinite when
// it is too large for one.
using TExtendedBytes = std::array<std::uint8_t, 10>;

TExtendedBytes Double_To_Extended(double value);
double Extended_To_Double(const TExtendedBytes& bytes);
