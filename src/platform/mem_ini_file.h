#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// A settings file held in memory: sections in square brackets, then one
// "name=value" line per entry. Section and name look-ups ignore case (ASCII
// letters); sections and entries keep the order in which the file held them
// or in which they were first written. Nothing reaches the disk until
// UpdateFile, which writes UTF-8 with a byte-order mark to a temporary file
// beside the target and renames it over the target, so a failed save never
// leaves half a file.
//
// Several programs may hold the same file (two instances on one project):
// UpdateFile reads the file again and writes the entries this store changed
// or deleted over what the file holds now, so that neither program loses
// what the other wrote. A store that was emptied or refilled whole (Clear,
// SetStrings, or pointed at another file without reloading) is written as
// it is.
//
// Reading accepts a UTF-8 byte-order mark or none, and CR LF, LF or CR line
// ends. Lines are trimmed; empty lines and lines beginning with ";" are
// dropped; a line without "=" inside a section is kept as an entry with an
// empty value. Lines before the first section header are dropped.
namespace platform {

class TMemIniFile {
 public:
  // Loads the file when it exists; an absent file gives an empty settings
  // store that UpdateFile creates. An unreadable existing file raises EOsError.
  explicit TMemIniFile(std::filesystem::path file_name);

  const std::filesystem::path& FileName() const { return m_file_name; }
  // Points the store at another file, optionally reloading from it.
  void Rename(std::filesystem::path file_name, bool reload);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& name) const;

  // The stored text, or the default when the entry is absent.
  std::string ReadString(const std::string& section, const std::string& name, const std::string& default_value) const;
  // Adds the entry at the end of its section (the section at the end of the
  // file) when absent; otherwise replaces its value in place.
  void WriteString(const std::string& section, const std::string& name, const std::string& value);

  // Decimal integers; also "0x"/"$" followed by hex digits on reading. Text
  // that is no integer gives the default.
  int ReadInteger(const std::string& section, const std::string& name, int default_value) const;
  void WriteInteger(const std::string& section, const std::string& name, int value);
  // "1"/"0"; on reading any integer other than 0 is true.
  bool ReadBool(const std::string& section, const std::string& name, bool default_value) const;
  void WriteBool(const std::string& section, const std::string& name, bool value);

  // Section names in file order.
  std::vector<std::string> ReadSections() const;
  // Entry names of a section in order.
  std::vector<std::string> ReadSection(const std::string& section) const;
  // "name=value" lines of a section in order.
  std::vector<std::string> ReadSectionValues(const std::string& section) const;

  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& name);
  // Empties the store (the file is untouched until UpdateFile).
  void Clear();

  // The whole store as the lines UpdateFile writes, and the reverse.
  std::vector<std::string> GetStrings() const;
  void SetStrings(const std::vector<std::string>& lines);

  // Writes the store to its file (see above), after which the store holds
  // what the file holds; raises EOsError on failure.
  void UpdateFile();

 private:
  struct TEntry {
    std::string name;
    std::string value;
  };
  struct TSection {
    std::string name;
    std::vector<TEntry> entries;
  };

  const TSection* find_section(const std::string& section) const;
  TSection* find_section(const std::string& section);
  TSection& add_section(const std::string& section);
  // The place of every section by its name in lower case, rebuilt whenever
  // sections go or the whole list is replaced.
  void reindex();
  // The file's bytes as last read and what they parse to: a file read
  // again unchanged (UpdateFile reads it before every write) is not parsed
  // again.
  struct TParsed {
    std::string bytes;
    std::vector<TSection> sections;
  };
  // The sections of the file's present bytes; false when it cannot be read.
  void read_file_sections(std::vector<TSection>& sections) const;
  void load();
  void parse(const std::vector<std::string>& lines);
  // The same for a file's text (without its byte-order mark).
  void parse_text(std::string_view text);
  void parse_line(std::string_view line, TSection*& current);
  // What UpdateFile writes for the sections held; reads_back tells whether
  // every line reads back as the entry or section it was written from.
  std::string file_text(bool& reads_back) const;
  void touch(const std::string& section, const std::string& name);
  void forget_changes();
  // The file's present entries with this store's changes on top.
  std::vector<TSection> merged_with_file() const;
  // Whether the file still holds the bytes of our last write, which read
  // back as the sections we held then, and we changed nothing since but by
  // writing entries and erasing sections: the merge would then give the
  // sections we hold now, in their order, and need not be made.
  bool file_holds_our_last_write() const;

  std::filesystem::path m_file_name;
  std::vector<TSection> m_sections;
  std::unordered_map<std::string, std::size_t> m_index;
  mutable std::shared_ptr<const TParsed> m_parsed;
  // What changed since the file was read or written: (section, name) in
  // lower case, and erased sections in lower case.
  struct TChangeHash {
    std::size_t operator()(const std::pair<std::string, std::string>& change) const;
  };
  // Unordered: a new project's defaults are thousands of writes, and
  // nothing here depends on the order of the changes.
  std::unordered_set<std::pair<std::string, std::string>, TChangeHash> m_changed;
  std::set<std::string> m_erased;
  bool m_replaced = false;
  // A key deleted and written again stands at the end of its section here
  // but in its old place after a merge.
  bool m_keys_deleted = false;
  // The bytes of our last write when they read back as exactly the sections
  // we held then; empty otherwise (a written file holds at least its mark).
  std::string m_written;
};

// Reads an integer as the settings files store it: decimal, or "0x"/"$"
// followed by hex digits (a 32-bit pattern), blanks around it allowed.
bool Ini_Text_To_Integer(const std::string& text, int& value);

}  // namespace platform
