#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TOVMemoryStream;

// A whole-file binary record container: the file is loaded into memory at
// open, read and written there value by value at a current position, and the
// memory image is written back to the same file at close. It carries the
// older 2D plot files, whose records are framed as type (word), size (word)
// and size bytes of payload.
//
// Encodings, little-endian without padding: word 2 bytes unsigned; integer
// 4 bytes of which the first two hold an unsigned 16-bit value; Int32 4
// bytes signed; real an 8-byte IEEE double.
//
// Reads that meet the end copy what remains (the rest of the value reads as
// zero bytes) and leave the position at the end; skips and seeks may move
// beyond the end, where eof is true.
class file_object {
 public:
  file_object();
  // Closes an open file first (see close_file); a failure to write it then
  // is written to the run log, since a destructor cannot raise.
  virtual ~file_object();
  file_object(const file_object&) = delete;
  file_object& operator=(const file_object&) = delete;

  std::uint16_t Integer_size = 4;
  std::uint16_t real_size = 8;
  std::uint16_t word_size = 2;
  std::string binary_file_name;
  bool file_is_open = false;
  // Progress bookkeeping for the users of the class.
  double previous_percent = 0;

  // Empties the memory image; the file is open for writing.
  virtual void start_new_file();
  // Loads the whole of binary_file_name; raises EOsError when it cannot be
  // read, and then nothing changes.
  virtual void open();
  // Writes the memory image to binary_file_name when it was started new or
  // changed since open; an image only read leaves the file untouched (so a
  // read-only file can be read). Raises EOsError when the file cannot be
  // written; the object then stays open.
  void close_file();

  // One framed record: identifier, record_size, then record_size bytes.
  void save(std::uint16_t identifier, const void* variable, std::uint16_t record_size);
  virtual void save_word(std::uint16_t w);
  // The upper two bytes of the field are written as zeros.
  void save_integer(std::uint16_t i);
  void save_r_type(double r);
  void save_huge(const void* mem, std::int32_t size);
  // The whole content of s, from its start.
  void save_stream(TOVMemoryStream& s);

  void retrieve(void* variable, std::uint16_t record_size);
  virtual void retrieve_memorystream(void* mem, std::int32_t stream_size);
  // A zero-filled block of size bytes with as many bytes read into it as remain.
  std::vector<std::uint8_t> retrieve_huge(std::int32_t size);
  // A new stream of the next Size bytes (fewer when the data ends first), at position 0.
  std::unique_ptr<TOVMemoryStream> get_stream(std::int64_t Size);
  std::uint16_t get_word();
  std::uint16_t get_integer();
  std::int32_t get_Int32();
  double get_real();
  virtual void skip(std::uint16_t record_size);
  void seek(std::int64_t Position);
  bool eof() const;
  std::int64_t FilePos() const;
  std::int64_t FileSize() const;

  // The memory image, for readers that take a whole block at once.
  TOVMemoryStream& gfx_stream() { return *m_stream; }

 private:
  void write(const void* data, std::int64_t count);
  std::unique_ptr<TOVMemoryStream> m_stream;
  bool m_modified = false;
};
