/*
 * Remembers which option gave which value while a command runs, so that an error message can name
 * the option behind a wrong column, file or type name. Each TOptionReadRecord pushes a record on a
 * shared stack and pops it at its end; Note_Option_Read writes to the top record and the lookups
 * search only that one. The lookups go from the value back to its options, and the text functions
 * at the end build their messages from them.
 */
#include "core/option_read_record.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "core/project_file_names.h"
#include "core/variable_table.h"

namespace {

struct TRead {
  std::string Section, Name, Value;
};

// Reads keeps the order of first reading, which the lookups preserve; Index finds an option's
// entry in it when the option is read again.
struct TRecord {
  std::vector<TRead> Reads;
  std::unordered_map<std::string, std::size_t> Index;  // section NUL name -> read
};

std::mutex record_mutex;
std::vector<TRecord> records;  // the innermost record last

std::string option_text(const TRead& read) { return read.Section + " " + read.Name; }

// Whether the table declares the option as a datasheet column, or as a
// variable of one of the kinds.
bool declared_as(const TRead& read, bool column, std::initializer_list<TMenuNodeType> kinds = {}) {
  try {
    // The value alone is not enough: a 6 may be a column or a plain count, and only the variable
    // table tells which.
    const auto item = Variable_Table().Find(read.Section, read.Name);
    if (!item) return false;
    if (column) return item->Item_Is_Column();
    for (const TMenuNodeType kind : kinds)
      if (item->Item_Node_Type() == kind) return true;
    return false;
  } catch (const std::exception&) {
    return false;  // no table: nothing can be told
  }
}

std::vector<TRead> reads_valued(const std::string& value) {
  std::vector<TRead> found;
  // The matches are copied out under the lock, so the callers can search the variable table after
  // it is released.
  std::lock_guard lock(record_mutex);
  if (records.empty()) return found;
  for (const TRead& read : records.back().Reads)
    if (read.Value == value) found.push_back(read);
  return found;
}

std::string joined_options(const std::vector<std::string>& options) {
  std::string text;
  for (const std::string& option : options) text += (text.empty() ? "" : " or ") + option;
  return text;
}

std::string normal(const std::string& path) {
  // Works on the text alone, so the file need not exist: "data/./x/../a.csv" becomes "data/a.csv"
  // with the platform's separators.
  return std::filesystem::path(path).lexically_normal().string();
}

}  // namespace

TOptionReadRecord::TOptionReadRecord() {
  std::lock_guard lock(record_mutex);
  records.emplace_back();
}

TOptionReadRecord::~TOptionReadRecord() {
  std::lock_guard lock(record_mutex);
  // Removes the top record, whichever it is, so records must end in the reverse order of their
  // making, as local objects do.
  records.pop_back();
}

void Note_Option_Read(const std::string& section, const std::string& name, const std::string& value) {
  std::lock_guard lock(record_mutex);
  if (records.empty()) return;
  TRecord& record = records.back();
  // The NUL keeps pairs apart that would join to the same text, such as "AB" + "C" and "A" + "BC".
  const std::string key = section + '\0' + name;
  // A repeated read keeps its place in the order but takes the newest value, so a search matches
  // what the command last got.
  const auto [at, added] = record.Index.try_emplace(key, record.Reads.size());
  if (added)
    record.Reads.push_back({section, name, value});
  else
    record.Reads[at->second].Value = value;
}

std::vector<std::string> Column_Options_Of(int column) {
  std::vector<std::string> options;
  for (const TRead& read : reads_valued(std::to_string(column)))
    if (declared_as(read, true)) options.push_back(option_text(read));
  return options;
}

std::vector<std::string> Empty_Options_Of(std::initializer_list<TMenuNodeType> kinds) {
  std::vector<std::string> options;
  for (const TRead& read : reads_valued(std::string()))
    if (declared_as(read, false, kinds)) options.push_back(option_text(read));
  return options;
}

std::string Type_Not_Found_Text(const std::string& what, const std::string& table, const std::string& name,
                                std::initializer_list<TMenuNodeType> kinds, const std::string& option) {
  if (!name.empty()) return "The " + what + " \"" + name + "\" is not in the " + table + " table.";
  const std::string named = option.empty() ? joined_options(Empty_Options_Of(kinds)) : option;
  return "No " + what + " is named" + (named.empty() ? std::string() : " (" + named + ")") + ": choose one of the " +
         table + " table.";
}

std::string File_Option_Of(const std::string& file_name) {
  if (file_name.empty()) return {};
  const std::string wanted = normal(file_name);
  // Needed for options that hold a bare name: with the project folder "/work/p", the value "a.csv"
  // matches the file "/work/p/a.csv".
  const std::string project = Current_Project_Folder();
  std::lock_guard lock(record_mutex);
  if (records.empty()) return {};
  for (const TRead& read : records.back().Reads) {
    if (read.Value.empty()) continue;
    if (normal(read.Value) == wanted ||
        (!project.empty() && !Has_Folder_Part(read.Value) && normal(project + "/" + read.Value) == wanted))
      return option_text(read);
  }
  return {};
}

std::string Missing_Input_File_Text(const std::string& file_name, const std::string& kind, const std::string& option) {
  // An option given by the caller wins; the record is searched only without one.
  const std::string named = option.empty() ? File_Option_Of(file_name) : option;
  return "The input " + (kind.empty() ? std::string() : kind + " ") + "file \"" + file_name + "\"" +
         (named.empty() ? std::string() : " (" + named + ")") + " does not exist.";
}
