/*
 * Answers each question by reading the desktop files anew; nothing is cached between calls.
 * Look-ups walk a folder list that puts the user's folder before the system ones, so order decides
 * which file or application takes precedence. read_group turns a file's group into a map, and the
 * application identifiers taken from it pass through add_unique, which keeps the order of first
 * appearance. A caller goes from extension to MIME type, to identifiers, to a .desktop file and
 * last to its command line.
 */
#include "platform/mime_associations.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/known_folders.h"
#include "platform/text_lines.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative char values, which
// bytes from 0x80 up have where char is signed.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Empty parts are dropped, so "a.desktop;;b.desktop;" gives two parts and a closing separator adds
// none. Positions in the result therefore count non-empty fields only.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// A variable that is set but empty counts as unset. The home folder is put first, and callers rely
// on that for precedence.
std::vector<fs::path> folder_list(const char* home_variable, const fs::path& home_default, const char* dirs_variable,
                                  const char* dirs_default) {
  std::vector<fs::path> folders;
  const char* home = std::getenv(home_variable);
  folders.push_back((home && *home) ? fs::path(home) : home_default);
  const char* dirs = std::getenv(dirs_variable);
  for (const auto& d : split((dirs && *dirs) ? dirs : dirs_default, ':')) folders.emplace_back(d);
  return folders;
}

std::vector<fs::path> data_folders() {
  return folder_list("XDG_DATA_HOME", Home_Folder() / ".local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::vector<fs::path> config_folders() {
  return folder_list("XDG_CONFIG_HOME", Home_Folder() / ".config", "XDG_CONFIG_DIRS", "/etc/xdg");
}

// The "key=value" lines of one [group] of an INI-style file.
std::map<std::string, std::string> read_group(const fs::path& file, const std::string& group) {
  std::map<std::string, std::string> values;
  // A file that cannot be opened makes the first getline fail, so callers get an empty map and
  // need no check of their own.
  std::ifstream in(file);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    line = Trim_Text(line);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Every header decides anew, so a group that appears twice in the file is read as one.
      inside = line == "[" + group + "]";
      continue;
    }
    const auto eq = line.find('=');
    // The line is cut at its first "=", so "Exec=env A=1 app" gives the value "env A=1 app".
    // emplace leaves an existing key alone: the first of repeated keys counts.
    if (inside && eq != std::string::npos) values.emplace(Trim_Text(line.substr(0, eq)), Trim_Text(line.substr(eq + 1)));
  }
  return values;
}

// The disk look-up stands last, so it is made only for identifiers not yet listed. Appending keeps
// the caller's order of preference.
void add_unique(std::vector<std::string>& list, const std::string& id) {
  if (!id.empty() && std::find(list.begin(), list.end(), id) == list.end() && !Find_Desktop_File(id).empty())
    list.push_back(id);
}

// All files are searched for one group before the caller asks for the next, so a default from a
// system folder still comes ahead of an association the user added.
void add_from_list_files(const std::string& mime_type, const char* group, std::vector<std::string>& found) {
  std::vector<fs::path> lists;
  for (const auto& c : config_folders()) lists.push_back(c / "mimeapps.list");
  for (const auto& d : data_folders()) lists.push_back(d / "applications" / "mimeapps.list");
  for (const auto& list : lists) {
    const auto values = read_group(list, group);
    if (auto it = values.find(mime_type); it != values.end())
      for (const auto& id : split(it->second, ';')) add_unique(found, id);
  }
}

// Desktop-entry string values escape \s \n \t \r and \\.
std::string unescape_value(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        // An unknown escape keeps its backslash, so that \" reaches split_exec intact and is
        // resolved there.
        out += '\\';
        out += value[i];
        break;
    }
  }
  return out;
}

// Splits an Exec value: blanks separate words, double quotes group, and
// inside quotes a backslash escapes the next character.
std::vector<std::string> split_exec(const std::string& exec) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted && c == '\\' && i + 1 < exec.size()) {
      word += exec[++i];
    } else if (c == '"') {
      quoted = !quoted;
      // Marks a word even when nothing stands between the quotes, so "" yields an empty argument
      // instead of vanishing.
      in_word = true;
    } else if (c == ' ' && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

}  // namespace

std::string Mime_Type_Of_Extension(std::string_view extension) {
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  if (extension.empty()) return {};
  // The whole extension is compared: "tar.gz" looks for "*.tar.gz" and does not fall back to
  // "*.gz".
  const std::string wanted = "*." + lower(extension);
  std::string best;
  int best_weight = -1;
  for (const auto& d : data_folders()) {
    std::ifstream in(d / "mime" / "globs2");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      // weight:type:glob[:flags[:...]]
      const auto parts = split(line, ':');
      if (parts.size() < 3) continue;
      const bool case_sensitive = parts.size() > 3 && parts[3].find("cs") != std::string::npos;
      // A glob flagged "cs" is compared with the extension as the caller wrote it, so "*.C"
      // matches "C" but not "c"; other globs ignore case.
      const bool match = case_sensitive ? parts[2] == "*." + std::string(extension) : lower(parts[2]) == wanted;
      const int weight = std::atoi(parts[0].c_str());
      // Strictly greater keeps the first of equal weights: at 50 against 50 the user's folder
      // wins, while a 60 from a later folder replaces it. Starting at -1 lets a glob of weight 0
      // win too.
      if (match && weight > best_weight) {
        best = parts[1];
        best_weight = weight;
      }
    }
  }
  return best;
}

std::vector<std::string> Applications_For_Mime_Type(const std::string& mime_type) {
  std::vector<std::string> found;
  if (mime_type.empty()) return found;
  add_from_list_files(mime_type, "Default Applications", found);
  add_from_list_files(mime_type, "Added Associations", found);
  for (const auto& d : data_folders()) {
    const fs::path applications = d / "applications";
    const fs::path cache = applications / "mimeinfo.cache";
    std::error_code ec;
    if (fs::exists(cache, ec)) {
      const auto values = read_group(cache, "MIME Cache");
      if (auto it = values.find(mime_type); it != values.end())
        for (const auto& id : split(it->second, ';')) add_unique(found, id);
      // An existing cache stands in for the scan of its folder, even when it does not name this
      // type.
      continue;
    }
    // The error code makes a missing or unreadable folder end the loop instead of throwing.
    // Subfolders are not entered.
    for (fs::directory_iterator it(applications, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".desktop") continue;
      const auto entry = read_group(it->path(), "Desktop Entry");
      if (auto mt = entry.find("MimeType"); mt != entry.end()) {
        const auto types = split(mt->second, ';');
        if (std::find(types.begin(), types.end(), mime_type) != types.end())
          add_unique(found, it->path().filename().string());
      }
    }
  }
  return found;
}

// An identifier with a slash is refused, which confines the look-up to files directly inside the
// applications folders. The first folder holding the name wins, so a user's entry hides a system
// one of the same name.
fs::path Find_Desktop_File(const std::string& desktop_id) {
  if (desktop_id.empty() || desktop_id.find('/') != std::string::npos) return {};
  for (const auto& d : data_folders()) {
    const fs::path candidate = d / "applications" / desktop_id;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

std::vector<std::string> Desktop_Entry_Command(const fs::path& desktop_file, const std::string& file) {
  const auto entry = read_group(desktop_file, "Desktop Entry");
  const auto exec = entry.find("Exec");
  if (exec == entry.end()) return {};
  std::vector<std::string> command;
  bool file_given = false;
  // Unescaping must come before splitting, as both take away backslashes: four inside quotes
  // become two, then one. The file is put in after splitting, so a path with blanks stays one
  // argument.
  for (const auto& word : split_exec(unescape_value(exec->second))) {
    if (word == "%F" || word == "%U" || word == "%f" || word == "%u") {
      command.push_back(file);
      file_given = true;
      continue;
    }
    std::string expanded;
    bool dropped = false;
    for (size_t i = 0; i < word.size(); ++i) {
      if (word[i] != '%' || i + 1 == word.size()) {
        expanded += word[i];
        continue;
      }
      const char code = word[++i];
      if (code == '%') {
        expanded += '%';
      } else if (code == 'f' || code == 'u' || code == 'F' || code == 'U') {
        expanded += file;
        file_given = true;
      } else {
        dropped = true;
      }
    }
    // A word made only of dropped codes, such as "%i", disappears, whereas a quoted empty argument
    // is kept and "--name=%c" becomes "--name=".
    if (!(dropped && expanded.empty())) command.push_back(expanded);
  }
  // This test must precede the appending of the file, or the file itself would become the program
  // to start.
  if (command.empty()) return {};
  if (!file_given) command.push_back(file);
  // Comes last so that the terminal stands ahead of the finished command. Only the exact text
  // "true" asks for it.
  if (auto t = entry.find("Terminal"); t != entry.end() && t->second == "true")
    command.insert(command.begin(), {"x-terminal-emulator", "-e"});
  return command;
}

}  // namespace platform
