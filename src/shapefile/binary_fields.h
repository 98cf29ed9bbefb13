#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The fixed-width numbers of the shapefile and dBase layouts, each in the
// byte order its field has in the file whatever the machine's: the writers
// append them, the readers take them from a position the caller has checked
// to be inside the bytes. Reals are IEEE doubles, little-endian.

namespace binary_fields {

inline void Put_LE16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

inline void Put_LE32(std::string& out, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

inline void Put_BE32(std::string& out, std::uint32_t value) {
  for (int k = 3; k >= 0; --k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

inline void Put_LE_Double(std::string& out, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, 8);
  for (int k = 0; k < 8; ++k) out += static_cast<char>((bits >> (8 * k)) & 0xFF);
}

inline std::uint16_t Get_LE16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

inline std::uint32_t Get_LE32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 4; k-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

inline std::uint32_t Get_BE32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < 4; ++k) value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

inline double Get_LE_Double(std::string_view bytes, std::size_t at) {
  std::uint64_t bits = 0;
  for (std::size_t k = 8; k-- > 0;) bits = (bits << 8) | static_cast<unsigned char>(bytes[at + k]);
  double value = 0;
  std::memcpy(&value, &bits, 8);
  return value;
}

}  // namespace binary_fields
