/*
 * Keeps one use count per command in a binary file of fixed-size records, where the command's
 * number is the record's position. Every change reads the whole file into a string, alters records
 * there and hands the full contents to Save_File_Safely. The functions treat a file of the wrong
 * length differently: counting starts over, merging pads its own file but refuses the other, and
 * the report refuses. The report joins the run log with a table of counts and shares.
 */
#include "commands/usage_counter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "commands/command_table.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/safe_save.h"

namespace {

constexpr std::size_t record_size = 4;
// The length of a complete file. It follows Command_Count, so a file written for fewer commands
// counts as short.
constexpr std::size_t file_size = Command_Count * record_size;

// The file's bytes; empty when it does not exist.
std::string read_counter_bytes(const std::string& file_name) {
  std::error_code ec;
  // A missing file gives an empty string, not an error, so callers that must tell missing from
  // empty check for existence themselves.
  if (!std::filesystem::exists(file_name, ec)) return {};
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOsError("Unable to read " + file_name);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EOsError("Unable to read " + file_name);
  return bytes;
}

// Puts the number together from its lowest byte up, so the file reads the same on any machine: 2C
// 01 00 00 is 44 + 1 * 256 = 300. Going through unsigned char keeps bytes from 80 hex up from
// turning negative. The caller must make sure the record lies within bytes.
std::int32_t read_record(const std::string& bytes, std::size_t index) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * record_size;
  const std::uint32_t value = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                              static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  return static_cast<std::int32_t>(value);
}

// The reverse of read_record, with the same byte order; record 3 occupies bytes 12 to 15. The
// string must already be long enough, as nothing is appended.
void write_record(std::string& bytes, std::size_t index, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < record_size; ++i)
    bytes[index * record_size + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

std::string Usage_Counter_File() {
  if (!DNA) throw EOvError("The usage counter file needs the program environment.");
  return DNA->Usage_Recorder_Path;
}

void Reset_Usage_Counter_File() { Save_File_Safely(Usage_Counter_File(), std::string(file_size, '\0')); }

void Count_Command_Use(TOvCommandType command) {
  // The command number becomes a byte position, so one outside the table is dropped before the
  // file is touched.
  if (command < 0 || command >= Command_Count) return;
  const std::string file_name = Usage_Counter_File();
  std::string bytes = read_counter_bytes(file_name);
  // A short file cannot be trusted record by record: all counts start again.
  if (bytes.size() < file_size) bytes.assign(file_size, '\0');
  const auto index = static_cast<std::size_t>(command);
  // Adding as unsigned makes a full counter wrap instead of overflowing a signed number, which
  // would be undefined.
  write_record(bytes, index, static_cast<std::int32_t>(static_cast<std::uint32_t>(read_record(bytes, index)) + 1u));
  Save_File_Safely(file_name, bytes);
}

int Command_Use_Count(TOvCommandType command) {
  if (command < 0 || command >= Command_Count) return 0;
  const std::string bytes = read_counter_bytes(Usage_Counter_File());
  const auto index = static_cast<std::size_t>(command);
  // Only this command's record has to be present: an 8-byte file still answers for commands 0 and
  // 1 and gives 0 for the rest.
  return bytes.size() >= (index + 1) * record_size ? read_record(bytes, index) : 0;
}

void Merge_Usage_History(const std::string& file_name) {
  std::error_code ec;
  if (!std::filesystem::exists(file_name, ec)) {
    ShowError("Error", "File to merge does not exist.\r" + file_name);
    return;
  }
  const std::string own_file = Usage_Counter_File();
  if (!std::filesystem::exists(own_file, ec)) {
    ShowError("Error", "Usage File does not exist.\r" + own_file);
    return;
  }
  const std::string merged = read_counter_bytes(file_name);
  // Records carry no command number and are matched by position alone, so only a file of exactly
  // the expected length is added.
  if (merged.size() != file_size) {
    ShowError("Error", Format_Text("File to merge has a different number of records (%d but expecting %d).",
                                   static_cast<int>(merged.size() / record_size), static_cast<int>(Command_Count)));
    return;
  }
  std::string own = read_counter_bytes(own_file);
  // Unlike Count_Command_Use, this keeps the counts a short file does hold and fills the missing
  // records with zeros.
  if (own.size() < file_size) own.resize(file_size, '\0');
  for (std::size_t index = 0; index < static_cast<std::size_t>(Command_Count); ++index)
    write_record(own, index,
                 static_cast<std::int32_t>(static_cast<std::uint32_t>(read_record(own, index)) +
                                           static_cast<std::uint32_t>(read_record(merged, index))));
  Save_File_Safely(own_file, own);
}

bool Write_Usage_History_Report(const std::string& report_file, const std::string& log_file) {
  const std::string own_file = Usage_Counter_File();
  const std::string counts = read_counter_bytes(own_file);
  if (counts.size() < file_size) {
    ShowError("Error", Format_Text("The usage file holds %d of the %d command counts; no history report was written.",
                                   static_cast<int>(counts.size() / record_size), static_cast<int>(Command_Count)) +
                           "\r" + own_file);
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::exists(log_file, ec)) {
    ShowError("Error", "The run log does not exist; no history report was written.\r" + log_file);
    return false;
  }
  // A double keeps the sum from overflowing and makes the share below a fractional division.
  double total = 0;
  for (std::size_t index = 0; index < static_cast<std::size_t>(Command_Count); ++index)
    total += read_record(counts, index);
  std::string text;
  // The log is copied as it stands, whatever its line ends.
  const std::string log = read_counter_bytes(log_file);
  std::size_t start = 0;
  // Ends every log line with CR LF, whether it ended in CR, LF or both. For "a\r\nb" the first
  // pass writes "a" and steps over both characters, and the second writes "b" although no line end
  // follows it.
  while (start < log.size()) {
    std::size_t end = log.find_first_of("\r\n", start);
    if (end == std::string::npos) end = log.size();
    text.append(log, start, end - start).append("\r\n");
    if (end < log.size() && log[end] == '\r' && end + 1 < log.size() && log[end + 1] == '\n') ++end;
    start = end + 1;
  }
  text += "\r\nCommand Usage:\r\n\r\n";
  for (std::int32_t n = 0; n < Command_Count; ++n) {
    std::string name = Command_Name_Of(static_cast<TOvCommandType>(n)) + " ";
    // Dots fill the name and its space up to 34 characters so that the counts line up; a name of
    // 10 letters gets 23 dots. Longer names are not cut and push their count to the right.
    if (name.size() < 34) name.append(34 - name.size(), '.');
    std::string line = Format_Text("%4d ", n) + name;
    const std::int32_t count = read_record(counts, static_cast<std::size_t>(n));
    // A count of 3 in a total of 12 prints as 3 and 25.0%. Commands never used show only their
    // name, so a file of all zeros does not lead to a division by zero.
    if (count >= 1) line += Format_Text("%5d%6.1f%%", count, count / total * 100);
    text += line + "\r\n";
  }
  Save_File_Safely(report_file, text);
  return true;
}
