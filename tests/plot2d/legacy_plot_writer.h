#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plot2d/bin_file.h"

namespace ov_test {

// The payload of one record of an older plot file, written field by field at
// the byte offsets of its layout.
class TPayload {
 public:
  explicit TPayload(std::size_t size) : m_bytes(size, 0) {}
  template <typename T>
  TPayload& at(std::size_t offset, T value) {
    std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
    return *this;
  }
  TPayload& b(std::size_t offset, bool value) { return at<std::uint8_t>(offset, value ? 1 : 0); }
  TPayload& d(std::size_t offset, double value) { return at<double>(offset, value); }
  TPayload& i32(std::size_t offset, std::int32_t value) { return at<std::int32_t>(offset, value); }
  TPayload& i64(std::size_t offset, std::int64_t value) { return at<std::int64_t>(offset, value); }
  // A short string: length byte and characters.
  TPayload& text(std::size_t offset, const std::string& value) {
    m_bytes[offset] = static_cast<std::uint8_t>(value.size());
    std::memcpy(m_bytes.data() + offset + 1, value.data(), value.size());
    return *this;
  }
  // The packed 9-byte line type.
  TPayload& pltype(std::size_t offset, int style, std::int32_t width, std::int32_t color) {
    m_bytes[offset] = static_cast<std::uint8_t>(style);
    return i32(offset + 1, width).i32(offset + 5, color);
  }
  // The 12-byte line type.
  TPayload& ltype12(std::size_t offset, int style, std::int32_t width, std::int32_t color) {
    m_bytes[offset] = static_cast<std::uint8_t>(style);
    return i32(offset + 4, width).i32(offset + 8, color);
  }
  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

struct TLegacyRecord {
  std::uint16_t type;
  TPayload payload;
  // The trailing block, not counted by the size word.
  std::string tail;
};

inline std::string Points_Block(std::initializer_list<std::pair<double, double>> points) {
  std::string block;
  for (const auto& [x, y] : points) {
    block.append(reinterpret_cast<const char*>(&x), 8);
    block.append(reinterpret_cast<const char*>(&y), 8);
  }
  return block;
}

// An older plot file of the version ("OV32D", "OV32E", "OV32F") written
// through the record file's writing half: the version record, the header
// record with the extents (unless with_header is false) and the records.
inline void Write_Legacy_Plot(const std::string& file_name, const std::string& version,
                              const std::vector<TLegacyRecord>& records, double x_min = 0, double x_max = 100,
                              double y_min = 0, double y_max = 100, bool with_header = true) {
  file_object file;
  file.binary_file_name = file_name;
  file.start_new_file();
  char tag[8] = {};
  std::memcpy(tag, version.data(), std::min<std::size_t>(version.size(), 8));
  file.save(0, tag, 8);
  if (with_header) {
    TPayload header(52);
    header.d(0, x_min).d(8, x_max).d(16, y_min).d(24, y_max);
    file.save(11, header.bytes().data(), 52);
  }
  for (const TLegacyRecord& record : records) {
    file.save(record.type, record.payload.bytes().data(), static_cast<std::uint16_t>(record.payload.bytes().size()));
    file.save_huge(record.tail.data(), static_cast<std::int32_t>(record.tail.size()));
  }
  file.close_file();
}

}  // namespace ov_test
