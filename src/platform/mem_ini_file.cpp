#include "platform/mem_ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/errors/ov_error.h"
#include "platform/atomic_file.h"
#include "platform/text_lines.h"

namespace platform {
namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_text(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string lower_text(std::string text) {
  for (char& c : text) c = lower(c);
  return text;
}

// Two searches for one character each: a search for either of a set tests
// the set for every character, which a file of thousands of entries feels.
bool has_line_end(const std::string& text) {
  return text.find('\r') != std::string::npos || text.find('\n') != std::string::npos;
}

bool blank_at_an_end(const std::string& text) {
  return !text.empty() && (static_cast<unsigned char>(text.front()) <= ' ' ||
                           static_cast<unsigned char>(text.back()) <= ' ');
}

// Whether "[name]" reads back as a section of this name.
bool section_line_reads_back(const std::string& name) { return !has_line_end(name) && !blank_at_an_end(name); }

// Whether "name=value" reads back as this entry: reading trims the line and
// the name, drops a line beginning with ";", takes a line in square brackets
// for a section and splits at the first "=".
bool entry_line_reads_back(const std::string& name, const std::string& value) {
  if (has_line_end(name) || has_line_end(value) || blank_at_an_end(name)) return false;
  if (name.find('=') != std::string::npos) return false;
  if (!value.empty() && static_cast<unsigned char>(value.back()) <= ' ') return false;
  if (!name.empty() && name.front() == ';') return false;
  return !(!name.empty() && name.front() == '[' && !value.empty() && value.back() == ']');
}

}  // namespace

bool Ini_Text_To_Integer(const std::string& stored, int& value) {
  const std::string text = Trim_Text(stored);
  if (text.empty()) return false;
  std::string_view digits = text;
  bool negative = false;
  if (digits.front() == '-' || digits.front() == '+') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  } else if (digits.size() > 1 && digits[0] == '$') {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return false;
  long long magnitude = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  const long long signed_value = negative ? -magnitude : magnitude;
  // Hex texts name bit patterns, so 0xFFFFFFFF reads as -1 as it did when
  // these files were written by 32-bit programs.
  if (base == 16 && signed_value >= 0 && signed_value <= 0xFFFFFFFFLL) {
    value = static_cast<int>(static_cast<unsigned int>(signed_value));
    return true;
  }
  if (signed_value < -2147483648LL || signed_value > 2147483647LL) return false;
  value = static_cast<int>(signed_value);
  return true;
}

namespace {

[[noreturn]] void raise_os_error(const std::string& what, const std::filesystem::path& file, int error) {
  throw EOsError(what + " \"" + file.string() + "\": " + std::generic_category().message(error));
}

}  // namespace

TMemIniFile::TMemIniFile(std::filesystem::path file_name) : m_file_name(std::move(file_name)) { load(); }

void TMemIniFile::Rename(std::filesystem::path file_name, bool reload) {
  m_file_name = std::move(file_name);
  m_written.clear();
  if (reload) {
    m_sections.clear();
    m_index.clear();
    load();
  } else {
    m_replaced = true;
  }
}

void TMemIniFile::read_file_sections(std::vector<TSection>& sections) const {
  std::ifstream in(m_file_name, std::ios::binary | std::ios::ate);
  if (!in) raise_os_error("Cannot open", m_file_name, errno);
  std::string text;
  const std::streamoff size = in.tellg();
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (!m_parsed || m_parsed->bytes != text) {
    TMemIniFile parsed_file{std::filesystem::path()};
    std::string_view lines = text;
    if (lines.starts_with(utf8_bom)) lines.remove_prefix(utf8_bom.size());
    parsed_file.parse_text(lines);
    m_parsed = std::make_shared<const TParsed>(TParsed{std::move(text), std::move(parsed_file.m_sections)});
  }
  sections = m_parsed->sections;
}

void TMemIniFile::load() {
  forget_changes();
  m_written.clear();
  std::error_code ec;
  if (m_file_name.empty() || !std::filesystem::exists(m_file_name, ec)) return;
  read_file_sections(m_sections);
  reindex();
  // A file in the very form UpdateFile writes is as good as our own last
  // write: until someone else changes it, saving need not merge with it,
  // and a save without changes finds it unchanged at once.
  bool reads_back = false;
  std::string text = file_text(reads_back);
  if (reads_back && text == m_parsed->bytes) m_written = std::move(text);
}

std::string TMemIniFile::file_text(bool& reads_back) const {
  std::size_t size = utf8_bom.size();
  for (const TSection& section : m_sections) {
    size += section.name.size() + 6;
    for (const TEntry& entry : section.entries) size += entry.name.size() + entry.value.size() + 3;
  }
  // The lines GetStrings gives, each ended by CR LF, straight into the text.
  std::string text;
  text.reserve(size);
  text += utf8_bom;
  reads_back = true;
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += '[';
    text += m_sections[i].name;
    text += "]\r\n";
    reads_back = reads_back && section_line_reads_back(m_sections[i].name);
    for (const auto& entry : m_sections[i].entries) {
      text += entry.name;
      text += '=';
      text += entry.value;
      text += "\r\n";
      reads_back = reads_back && entry_line_reads_back(entry.name, entry.value);
    }
  }
  return text;
}

void TMemIniFile::reindex() {
  m_index.clear();
  for (std::size_t i = 0; i < m_sections.size(); ++i) m_index.emplace(lower_text(m_sections[i].name), i);
}

void TMemIniFile::forget_changes() {
  m_changed.clear();
  m_erased.clear();
  m_replaced = false;
  m_keys_deleted = false;
}

std::size_t TMemIniFile::TChangeHash::operator()(const std::pair<std::string, std::string>& change) const {
  const std::size_t section = std::hash<std::string>()(change.first);
  return section ^ (std::hash<std::string>()(change.second) + 0x9e3779b97f4a7c15ULL + (section << 6) + (section >> 2));
}

void TMemIniFile::touch(const std::string& section, const std::string& name) {
  if (!m_replaced) m_changed.emplace(lower_text(section), lower_text(name));
}

void TMemIniFile::SetStrings(const std::vector<std::string>& lines) {
  parse(lines);
  m_replaced = true;
}

void TMemIniFile::parse(const std::vector<std::string>& lines) {
  m_written.clear();
  m_sections.clear();
  m_index.clear();
  TSection* current = nullptr;
  for (const auto& raw : lines) parse_line(raw, current);
}

void TMemIniFile::parse_text(std::string_view text) {
  m_written.clear();
  m_sections.clear();
  m_index.clear();
  TSection* current = nullptr;
  // The lines Split_Text_Lines gives, read in place.
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    parse_line(text.substr(begin, i - begin), current);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  if (begin < text.size()) parse_line(text.substr(begin), current);
}

void TMemIniFile::parse_line(std::string_view raw, TSection*& current) {
  const std::string_view line = Trim_View(raw);
  if (line.empty() || line.front() == ';') return;
  if (line.front() == '[' && line.back() == ']') {
    current = &add_section(Trim_Text(line.substr(1, line.size() - 2)));
    return;
  }
  if (!current) return;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos)
    current->entries.push_back({std::string(line), std::string()});
  else
    current->entries.push_back({Trim_Text(line.substr(0, equals)), std::string(line.substr(equals + 1))});
}

std::vector<std::string> TMemIniFile::GetStrings() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    if (i > 0) lines.emplace_back();
    lines.push_back("[" + m_sections[i].name + "]");
    for (const auto& entry : m_sections[i].entries) lines.push_back(entry.name + "=" + entry.value);
  }
  return lines;
}

const TMemIniFile::TSection* TMemIniFile::find_section(const std::string& section) const {
  // Names are looked up by their ASCII letters in lower case, as same_text
  // compares them; a store holds each name once (add_section joins a
  // section written twice).
  const auto found = m_index.find(lower_text(section));
  return found == m_index.end() ? nullptr : &m_sections[found->second];
}

TMemIniFile::TSection* TMemIniFile::find_section(const std::string& section) {
  return const_cast<TSection*>(std::as_const(*this).find_section(section));
}

TMemIniFile::TSection& TMemIniFile::add_section(const std::string& section) {
  // A section written twice in a file is one section: later entries join it.
  if (TSection* existing = find_section(section)) return *existing;
  m_sections.push_back({section, {}});
  m_index.emplace(lower_text(section), m_sections.size() - 1);
  return m_sections.back();
}

bool TMemIniFile::SectionExists(const std::string& section) const { return find_section(section) != nullptr; }

bool TMemIniFile::ValueExists(const std::string& section, const std::string& name) const {
  const TSection* s = find_section(section);
  if (!s) return false;
  for (const auto& entry : s->entries)
    if (same_text(entry.name, name)) return true;
  return false;
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& name,
                                    const std::string& default_value) const {
  if (const TSection* s = find_section(section))
    for (const auto& entry : s->entries)
      if (same_text(entry.name, name)) return entry.value;
  return default_value;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& name, const std::string& value) {
  touch(section, name);
  TSection& s = add_section(section);
  for (auto& entry : s.entries)
    if (same_text(entry.name, name)) {
      entry.value = value;
      return;
    }
  s.entries.push_back({name, value});
}

int TMemIniFile::ReadInteger(const std::string& section, const std::string& name, int default_value) const {
  int value = 0;
  return Ini_Text_To_Integer(ReadString(section, name, std::string()), value) ? value : default_value;
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& name, int value) {
  WriteString(section, name, std::to_string(value));
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& name, bool default_value) const {
  return ReadInteger(section, name, default_value ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& name, bool value) {
  WriteString(section, name, value ? "1" : "0");
}

std::vector<std::string> TMemIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const auto& s : m_sections) names.push_back(s.name);
  return names;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> names;
  if (const TSection* s = find_section(section))
    for (const auto& entry : s->entries) names.push_back(entry.name);
  return names;
}

std::vector<std::string> TMemIniFile::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> lines;
  if (const TSection* s = find_section(section))
    for (const auto& entry : s->entries) lines.push_back(entry.name + "=" + entry.value);
  return lines;
}

void TMemIniFile::EraseSection(const std::string& section) {
  if (!m_replaced) {
    const std::string key = lower_text(section);
    m_erased.insert(key);
    std::erase_if(m_changed, [&](const auto& change) { return change.first == key; });
  }
  std::erase_if(m_sections, [&](const TSection& s) { return same_text(s.name, section); });
  reindex();
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& name) {
  touch(section, name);
  m_keys_deleted = true;
  if (TSection* s = find_section(section))
    std::erase_if(s->entries, [&](const TEntry& entry) { return same_text(entry.name, name); });
}

void TMemIniFile::Clear() {
  m_written.clear();
  m_sections.clear();
  m_index.clear();
  m_replaced = true;
}

std::vector<TMemIniFile::TSection> TMemIniFile::merged_with_file() const {
  TMemIniFile present{std::filesystem::path()};
  present.m_file_name = m_file_name;
  std::error_code ec;
  if (std::filesystem::exists(m_file_name, ec)) {
    read_file_sections(present.m_sections);
    present.reindex();
  }
  for (const std::string& section : m_erased) present.EraseSection(section);
  // Written in this store's order, so that new entries keep it; what the
  // store no longer holds was deleted here.
  if (!m_changed.empty())
    for (const TSection& section : m_sections) {
      const std::string section_key = lower_text(section.name);
      for (const TEntry& entry : section.entries)
        if (m_changed.count({section_key, lower_text(entry.name)}))
          present.WriteString(section.name, entry.name, entry.value);
    }
  for (const auto& [section, name] : m_changed)
    if (!ValueExists(section, name)) present.DeleteKey(section, name);
  return std::move(present.m_sections);
}

bool TMemIniFile::file_holds_our_last_write() const {
  return !m_written.empty() && !m_keys_deleted && File_Holds(m_file_name.string(), m_written);
}

void TMemIniFile::UpdateFile() {
  const std::filesystem::path folder = m_file_name.has_parent_path() ? m_file_name.parent_path() : ".";
  // The folder's lock keeps another program from writing the file between
  // our reading it and our replacing it.
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0)
    while (::flock(folder_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  struct TUnlock {
    int fd;
    ~TUnlock() {
      if (fd >= 0) ::close(fd);
    }
  } unlock{folder_fd};

  // A file that is gone (or cannot be read) is written from this store alone.
  std::error_code ec;
  const bool file_present = !m_replaced && std::filesystem::is_regular_file(m_file_name, ec);
  const bool ours = file_present && file_holds_our_last_write();
  // Nothing changed since the file held our last write, and it still does:
  // what would be written is what it holds.
  if (ours && m_changed.empty() && m_erased.empty()) return;
  if (file_present && !ours) {
    try {
      m_sections = merged_with_file();
      reindex();
    } catch (const EOsError&) {
    }
  }
  m_written.clear();

  bool reads_back = true;
  std::string text = file_text(reads_back);
  // The program saves its settings at several points of a run (opening a
  // project, closing its database, ending), mostly without a change: a file
  // that already holds these very bytes is not replaced, which spares a
  // flush to the disk each time.
  Write_File_If_Changed(m_file_name.string(), text);
  forget_changes();
  if (reads_back) m_written = std::move(text);
}

}  // namespace platform
