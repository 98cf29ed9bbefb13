#include "plot2d/bin_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/errors/ov_error.h"
#include "core/ov_memory_stream.h"
#include "core/safe_save.h"
#include "core/zardoz.h"

namespace {

// Little-endian bytes of an unsigned value; the host may be either way round.
template <typename T>
void put_le(std::uint8_t* out, T value, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k)
    out[k] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * k));
}

std::uint64_t get_le(const std::uint8_t* in, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < count; ++k) value |= static_cast<std::uint64_t>(in[k]) << (8 * k);
  return value;
}

}  // namespace

file_object::file_object() : m_stream(std::make_unique<TOVMemoryStream>("bin_file", "create")) {}

file_object::~file_object() {
  if (!file_is_open) return;
  try {
    close_file();
  } catch (const std::exception& error) {
    Zardoz_Log_Line(error.what());
  }
}

void file_object::start_new_file() {
  m_stream->Clear();
  file_is_open = true;
  m_modified = true;
}

void file_object::open() {
  std::ifstream in(binary_file_name, std::ios::binary);
  if (!in) throw EOsError("Cannot open file \"" + binary_file_name + "\". " + std::strerror(errno));
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EOsError("Unable to read " + binary_file_name);
  m_stream->Clear();
  m_stream->Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  m_stream->Set_Position(0);
  previous_percent = 0;
  file_is_open = true;
  m_modified = false;
}

void file_object::close_file() {
  if (m_modified) {
    Save_File_Safely(binary_file_name, std::string_view(reinterpret_cast<const char*>(m_stream->Memory()),
                                                        static_cast<std::size_t>(m_stream->Get_Size())));
  }
  m_modified = false;
  file_is_open = false;
}

void file_object::write(const void* data, std::int64_t count) {
  if (count <= 0) return;
  m_stream->Write(data, count);
  m_modified = true;
}

void file_object::save(std::uint16_t identifier, const void* variable, std::uint16_t record_size) {
  save_word(identifier);
  save_word(record_size);
  write(variable, record_size);
}

void file_object::save_word(std::uint16_t w) {
  std::uint8_t bytes[8] = {};
  put_le(bytes, w, 2);
  write(bytes, word_size);
}

void file_object::save_integer(std::uint16_t i) {
  std::uint8_t bytes[8] = {};
  put_le(bytes, i, 2);
  write(bytes, Integer_size);
}

void file_object::save_r_type(double r) {
  std::uint64_t bits;
  std::memcpy(&bits, &r, sizeof bits);
  std::uint8_t bytes[8];
  put_le(bytes, bits, 8);
  write(bytes, real_size);
}

void file_object::save_huge(const void* mem, std::int32_t size) { write(mem, size); }

void file_object::save_stream(TOVMemoryStream& s) { write(s.Memory(), s.Get_Size()); }

void file_object::retrieve(void* variable, std::uint16_t record_size) { m_stream->Read(variable, record_size); }

void file_object::retrieve_memorystream(void* mem, std::int32_t stream_size) {
  if (stream_size > 0) m_stream->Read(mem, stream_size);
}

std::vector<std::uint8_t> file_object::retrieve_huge(std::int32_t size) {
  std::vector<std::uint8_t> block(static_cast<std::size_t>(std::max(size, 0)), 0);
  if (!block.empty()) m_stream->Read(block.data(), size);
  return block;
}

std::unique_ptr<TOVMemoryStream> file_object::get_stream(std::int64_t Size) {
  auto result = std::make_unique<TOVMemoryStream>("bin_file", "get_stream");
  const std::int64_t available = std::max<std::int64_t>(0, FileSize() - FilePos());
  const std::int64_t count = std::clamp<std::int64_t>(Size, 0, available);
  if (count > 0) {
    result->Write(m_stream->Memory() + FilePos(), count);
    m_stream->Seek(count, TSeekOrigin::Current);
  }
  result->Set_Position(0);
  return result;
}

std::uint16_t file_object::get_word() {
  std::uint8_t bytes[8] = {};
  m_stream->Read(bytes, word_size);
  return static_cast<std::uint16_t>(get_le(bytes, 2));
}

std::uint16_t file_object::get_integer() {
  std::uint8_t bytes[8] = {};
  m_stream->Read(bytes, Integer_size);
  return static_cast<std::uint16_t>(get_le(bytes, 2));
}

std::int32_t file_object::get_Int32() {
  std::uint8_t bytes[4] = {};
  m_stream->Read(bytes, 4);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(get_le(bytes, 4)));
}

double file_object::get_real() {
  std::uint8_t bytes[8] = {};
  m_stream->Read(bytes, real_size);
  const std::uint64_t bits = get_le(bytes, 8);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void file_object::skip(std::uint16_t record_size) { m_stream->Set_Position(m_stream->Get_Position() + record_size); }

void file_object::seek(std::int64_t Position) { m_stream->Set_Position(Position); }

bool file_object::eof() const { return m_stream->Get_Position() >= m_stream->Get_Size(); }

std::int64_t file_object::FilePos() const { return m_stream->Get_Position(); }

std::int64_t file_object::FileSize() const { return m_stream ? m_stream->Get_Size() : 0; }
