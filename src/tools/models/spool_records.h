#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// The rows a tool accepts during its row walk, kept in a temporary file of
// fixed-size records until the tool combines them at the end: the grid
// row, a file name as a short text (at most 255 single-byte characters; a
// longer name is cut) and a fixed number of reals. The file is deleted
// when the spool goes.
class TRecordSpool {
 public:
  struct TRecord {
    std::int32_t Row = 0;
    std::string File_Name;
    std::vector<double> Values;
  };

  // A new file named with the stem in the temporary folder; false when it
  // cannot be made.
  bool Create(const std::string& stem, std::size_t value_count);
  ~TRecordSpool();
  void Add(std::int32_t row, const std::string& file_name, const std::vector<double>& values);
  std::int32_t Count() const { return m_count; }
  // Reading from the first record on.
  void Rewind();
  bool Next(TRecord& record);
  // Closes and deletes the file.
  void Close();

  static constexpr std::size_t Short_Text_Length = 255;

 private:
  std::string m_name;
  std::fstream m_file;
  std::size_t m_values = 0;
  std::int32_t m_count = 0;
  std::size_t record_size() const { return 4 + 1 + Short_Text_Length + 8 * m_values; }
};
