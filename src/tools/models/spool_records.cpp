/*
 * Stores rows as fixed-size binary records in a temporary file and reads them back in order.
 * Create must come before Add, and Rewind before the first Next, since writing and reading share
 * one stream.
 */
#include "tools/models/spool_records.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <filesystem>

#include "core/file_utilities.h"

namespace {

// Shifts put the lowest byte first whatever the machine's byte order. Only types of 4 or 8 bytes
// compile.
template <typename T>
void put_le(std::vector<char>& out, T value) {
  const auto bits = std::bit_cast<std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>>(value);
  for (std::size_t k = 0; k < sizeof(T); ++k) out.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
}

template <typename T>
T get_le(const char* in) {
  using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  U bits = 0;
  // Without the unsigned step, a byte above 127 could be sign-extended and spoil the higher bits.
  for (std::size_t k = 0; k < sizeof(T); ++k) bits |= static_cast<U>(static_cast<unsigned char>(in[k])) << (8 * k);
  return std::bit_cast<T>(bits);
}

}  // namespace

bool TRecordSpool::Create(const std::string& stem, std::size_t value_count) {
  Close();
  m_values = value_count;
  m_count = 0;
  m_name = Make_Temp_File_Name(stem);
  m_file.open(m_name, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
  return m_file.is_open();
}

TRecordSpool::~TRecordSpool() { Close(); }

void TRecordSpool::Add(std::int32_t row, const std::string& file_name, const std::vector<double>& values) {
  std::vector<char> record;
  record.reserve(record_size());
  put_le<std::int32_t>(record, row);
  const std::size_t length = std::min(file_name.size(), Short_Text_Length);
  record.push_back(static_cast<char>(length));
  record.insert(record.end(), file_name.begin(), file_name.begin() + static_cast<std::ptrdiff_t>(length));
  record.resize(4 + 1 + Short_Text_Length, '\0');
  // Missing values are written as 0 and surplus ones dropped, which keeps the record size fixed.
  for (std::size_t k = 0; k < m_values; ++k) put_le<double>(record, k < values.size() ? values[k] : 0.0);
  // With 3 values a record takes 4 + 1 + 255 + 24 = 284 bytes, so the third one starts at byte
  // 568.
  m_file.seekp(static_cast<std::streamoff>(record_size()) * m_count);
  m_file.write(record.data(), static_cast<std::streamsize>(record.size()));
  ++m_count;
}

void TRecordSpool::Rewind() {
  m_file.flush();
  // Reading past the end leaves the stream in a failed state, in which seekg would do nothing.
  m_file.clear();
  m_file.seekg(0);
}

bool TRecordSpool::Next(TRecord& record) {
  std::vector<char> bytes(record_size());
  if (!m_file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  record.Row = get_le<std::int32_t>(bytes.data());
  const auto length = static_cast<unsigned char>(bytes[4]);
  record.File_Name.assign(bytes.data() + 5, length);
  record.Values.resize(m_values);
  for (std::size_t k = 0; k < m_values; ++k)
    record.Values[k] = get_le<double>(bytes.data() + 5 + Short_Text_Length + 8 * k);
  return true;
}

void TRecordSpool::Close() {
  if (m_file.is_open()) m_file.close();
  if (m_name.empty()) return;
  std::error_code ignored;
  // The file is closed first, because Windows may refuse to delete an open one. Errors are
  // swallowed, as the destructor comes through here too.
  std::filesystem::remove(m_name, ignored);
  m_name.clear();
}
