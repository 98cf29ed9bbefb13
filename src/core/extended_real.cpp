#include "core/extended_real.h"

#include <bit>
#include <cmath>
#include <limits>

TExtendedBytes Double_To_Extended(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  std::uint16_t out_exponent = 0;
  std::uint64_t mantissa = 0;
  if (exponent == 0x7FF) {
    out_exponent = 0x7FFF;
    mantissa = (std::uint64_t{1} << 63) | (fraction << 11);
    // A NaN keeps a quiet bit so that it never reads back as infinity.
    if (fraction != 0) mantissa |= std::uint64_t{1} << 62;
  } else if (exponent != 0 || fraction != 0) {
    std::int32_t unbiased = exponent - 1023;
    if (exponent == 0) {
      // Subnormal doubles are normal extended values.
      unbiased = -1022;
      while ((fraction & (std::uint64_t{1} << 52)) == 0) {
        fraction <<= 1;
        --unbiased;
      }
      fraction &= (std::uint64_t{1} << 52) - 1;
    }
    out_exponent = static_cast<std::uint16_t>(unbiased + 16383);
    mantissa = (std::uint64_t{1} << 63) | (fraction << 11);
  }
  if (negative) out_exponent |= 0x8000;
  TExtendedBytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(out_exponent);
  bytes[9] = static_cast<std::uint8_t>(out_exponent >> 8);
  return bytes;
}

double Extended_To_Double(const TExtendedBytes& bytes) {
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  const std::uint16_t word = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
  const bool negative = (word & 0x8000) != 0;
  const std::int32_t exponent = word & 0x7FFF;
  double magnitude = 0;
  if (exponent == 0x7FFF) {
    magnitude = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
  } else if (mantissa != 0) {
    // The mantissa rounds to 53 bits (to nearest, halves to even) as it
    // becomes a double; the scaling is exact unless the result leaves the
    // double's range.
    const std::int32_t scale = (exponent == 0 ? 1 : exponent) - 16383 - 63;
    magnitude = std::ldexp(static_cast<double>(mantissa), scale);
  }
  return negative ? -magnitude : magnitude;
}
