/*
 * Makes temporary, backup and unique file names, copies, renames and deletes files, and reads
 * small text files. The temporary names are the state kept between calls: temp_name and
 * remember_temp_name add to one list of a mutex-guarded registry, Remove_Temp_File_At_Exit adds to
 * the other, and Delete_Temp_Files takes both and unlinks the files. Temporary files still in use
 * must therefore be finished with before Delete_Temp_Files runs. Failures are told in different
 * ways, by an error box, an exception, an empty name or a returned false, so a caller has to know
 * which one it gets.
 */
#include "core/file_utilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "platform/errors/ov_error.h"
#include "core/legacy_code_page.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "platform/known_folders.h"
#include "platform/process.h"
#include "platform/run_journal.h"
#include "platform/trash.h"

namespace fs = std::filesystem;

namespace {

// symlink_status looks at the link itself, so a link whose target is gone still counts as a taken
// name.
bool file_exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

char lower_ascii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// An empty folder comes out as "/", the root, which is why Make_Safe_File_Name and the
// program-files case test for emptiness first.
std::string with_delimiter(const fs::path& folder) {
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// "<folder>/<stem><number text><extension>" for the first free number.
template <typename NumberText>
std::string first_free_name(const std::string& file_name, int first, int last, NumberText number_text) {
  // Only the last extension is split off: "/a/x.tar.gz" with the number text "_1" becomes
  // "/a/x.tar_1.gz". The file is not created here.
  const fs::path p(file_name);
  const fs::path folder = p.parent_path();
  const std::string stem = p.stem().string();
  const std::string extension = p.extension().string();
  for (int n = first; n <= last; ++n) {
    const std::string candidate = (folder / (stem + number_text(n) + extension)).string();
    if (!file_exists(candidate)) return candidate;
  }
  // Empty text means that every number from first to last is taken; Make_Backup_File_Name turns it
  // into an exception.
  return {};
}

// The temporary names this process handed out: the clean-up at exit removes
// these and nothing else, since the temporary folder is shared with other
// running copies of the program (and other users' programs).
struct TTemp_Registry {
  std::mutex lock;
  std::vector<std::string> names;
  std::vector<std::string> removed_at_exit;
};

// Built at the first call, which C++ guarantees to happen once even when several threads arrive
// together.
TTemp_Registry& temp_registry() {
  static TTemp_Registry registry;
  return registry;
}

void remember_temp_name(const std::string& name) {
  TTemp_Registry& registry = temp_registry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  registry.names.push_back(name);
}

// The first numbered name that is neither on disk nor handed out before by
// this process: two callers asking before either writes get two files.
std::string temp_name(const std::string& middle_and_number_stem, const std::string& extension) {
  const std::string folder = Get_Temp_Folder();
  TTemp_Registry& registry = temp_registry();
  // The lock spans both the test and the push_back; released in between, two threads could find
  // the same name free. With OV_1.tmp on disk and OV_2.tmp already handed out, the answer is
  // OV_3.tmp. A name stays listed after its file is deleted, so it is not given out again until
  // Delete_Temp_Files empties the list.
  const std::lock_guard<std::mutex> guard(registry.lock);
  for (long n = 1;; ++n) {
    const std::string candidate = folder + middle_and_number_stem + std::to_string(n) + extension;
    if (file_exists(candidate) ||
        std::find(registry.names.begin(), registry.names.end(), candidate) != registry.names.end())
      continue;
    registry.names.push_back(candidate);
    return candidate;
  }
}

// "/" is among the dropped characters, so the text cannot add a folder level to a path. The set is
// plain ASCII, so the bytes of a longer UTF-8 character all pass.
std::string drop_unsafe(const std::string& text) {
  static const std::string unsafe = "\"&'*/:<>\\|";
  std::string out;
  for (char c : text)
    if (unsafe.find(c) == std::string::npos) out += c;
  return out;
}

std::string trim_blanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Blanks at either end and a comment after "|" go; runs of blanks become one.
// One pass, so that a line of a megabyte of blanks costs no more than reading it.
void clean_line(std::string& line) {
  // Past this test line[first] is a character to keep, and the rest relies on it: a bar can only
  // lie after first, so bar - 1 does not wrap, and find_last_not_of stops at first at the latest.
  const auto first = line.find_first_not_of(' ');
  if (first == std::string::npos || line[first] == '|') {
    line = "BLANK:";
    return;
  }
  const auto bar = line.find('|', first);
  const auto end = line.find_last_not_of(' ', bar == std::string::npos ? std::string::npos : bar - 1);
  std::string cleaned;
  cleaned.reserve(end + 1 - first);
  // The first character is not a blank, so back() is not reached while cleaned is empty. "  a   b
  // | note" becomes "a b".
  for (std::size_t i = first; i <= end; ++i)
    if (line[i] != ' ' || cleaned.back() != ' ') cleaned += line[i];
  line = std::move(cleaned);
}

// The whole file, or the errno of the failed open or read.
int read_whole_file(const std::string& name, std::string& bytes) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[65536];
  int error = 0;
  for (;;) {
    // Opening a folder for reading succeeds and only read fails, with EISDIR, so errors from here
    // matter as well as those from open. A read interrupted by a signal (EINTR) is repeated; after
    // another error, bytes keeps what was read so far.
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      // Copied before close, which may change errno.
      if (got < 0) error = errno;
      break;
    }
  }
  ::close(fd);
  return error;
}

bool at_end(std::istream& file) { return file.peek() == std::char_traits<char>::eof(); }

// After a carriage return, the line feed of a CR LF pair belongs to it.
void take_line_feed(std::istream& file) {
  if (file.peek() == '\n') file.get();
}

}  // namespace

// --- Temporary files -------------------------------------------------------

// The process's own folder under the system's temporary folder (see
// platform/run_journal.h), with owner-only access. The system's folder is
// shared by every user: there, names that can be guessed can be taken first
// or planted as links by another program.
std::string Get_Temp_Folder() {
  const std::filesystem::path folder = platform::Run_Temp_Folder();
  // An unwritable folder fails where it is used.
  return with_delimiter(folder.empty() ? platform::Temp_Folder() : folder);
}

std::string Make_Numbered_Temp_File_Name() { return temp_name("OV_", ".tmp"); }

std::string Make_Temp_File_Name_Ext(const std::string& stem, const std::string& extension) {
  std::string ext = extension.empty() ? ".tmp" : extension;
  if (ext.front() != '.') ext.insert(0, ".");
  return temp_name("OV_" + stem + "_", ext);
}

std::string Make_Temp_File_Name(const std::string& stem) { return Make_Temp_File_Name_Ext(stem, ".tmp"); }

std::string Make_System_Temp_File_Name(const std::string& prefix) {
  std::string pattern = Get_Temp_Folder() + drop_unsafe(prefix) + "XXXXXX.tmp";
  // mkstemps overwrites the six X's in place and creates the file in the same step, so the name
  // cannot belong to an existing file. The 4 is the length of ".tmp", the part after the X's, and
  // must change with it.
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  remember_temp_name(pattern);
  return pattern;
}

std::string Save_Stream_To_Temp_File(std::string_view bytes, const std::string& extension) {
  // The empty stem causes the double underscore: "OV_" + "" + "_" and then the number.
  const std::string name = Make_Temp_File_Name_Ext("", extension);
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so a full disk may show only here; the test has to
  // come after it.
  out.close();
  if (!out) throw EOvError("Cannot write the temporary file " + name);
  return name;
}

void Remove_Temp_File_At_Exit(const std::string& file_name) {
  TTemp_Registry& registry = temp_registry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  registry.removed_at_exit.push_back(file_name);
}

void Delete_Temp_Files() {
  std::vector<std::string> names, removed;
  {
    TTemp_Registry& registry = temp_registry();
    const std::lock_guard<std::mutex> guard(registry.lock);
    // Swapping empties both lists under the lock and leaves the slow unlinking outside it. A
    // second call does not delete the same names again.
    names.swap(registry.names);
    removed.swap(registry.removed_at_exit);
  }
  // Some names may never have become files, which Remove_File ignores. OV_1.tmp fits the mask, as
  // case is ignored; OV_x_1.txt does not, and stays unless it is also on the second list.
  for (const std::string& name : names)
    if (Matches_File_Mask("ov_*.tmp", fs::path(name).filename().string())) Remove_File(name);
  for (const std::string& name : removed) Remove_File(name);
  // The process's own folder goes when nothing else is left in it.
  platform::Release_Run_Temp_Folder();
}

void Delete_Files_By_Mask(const std::string& folder_prefix, const std::string& mask) {
  const fs::path mask_path(mask);
  const fs::path folder = mask_path.has_parent_path() ? mask_path.parent_path() : fs::path(".");
  const std::string pattern = mask_path.filename().string();
  std::error_code ec;
  std::vector<std::string> doomed;
  // Names are gathered first and deleted afterwards, because it is unspecified whether a running
  // directory_iterator notices changes to its folder.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code type_ec;
    if (!it->is_directory(type_ec) && Matches_File_Mask(pattern, name)) doomed.push_back(folder_prefix + name);
  }
  for (const auto& file : doomed) Remove_File(file);
}

// unlink removes a link rather than the file it points to, and its result is dropped, so a missing
// file is no error.
void Remove_File(const std::string& file_name) { ::unlink(file_name.c_str()); }

// --- File names -------------------------------------------------------------

std::string Make_Backup_File_Name(const std::string& file_name) {
  // Numbers are padded to three digits but not cut: 7 gives "007" and 1234 stays "1234". For
  // "/a/plan.ovgrd" the first candidate is "/a/plan000.ovgrd".
  std::string name = first_free_name(file_name, 0, 9999, [](int n) {
    std::string digits = std::to_string(n);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
  });
  if (name.empty()) throw EOvError("Could not make a file backup name");
  return name;
}

std::string Make_Unique_Numbered_File_Name(const std::string& file_name) {
  return first_free_name(file_name, 1, 0x7FFFFFFF, [](int n) { return "_" + std::to_string(n); });
}

std::string Make_Safe_File_Name(const std::string& folder, const std::string& name, const std::string& suffix,
                                const std::string& extension) {
  std::string result = folder.empty() ? std::string() : with_delimiter(folder);
  result += drop_unsafe(name);
  // Blanks are trimmed only for the test; a suffix that is used keeps its outer blanks.
  if (!trim_blanks(suffix).empty()) result += "_" + drop_unsafe(suffix);
  // The dot is added here and is not among the dropped characters, so the extension is passed as
  // "txt", not ".txt".
  return result + "." + drop_unsafe(extension);
}

std::string Get_Long_Path_Name(const std::string& path) {
  std::error_code ec;
  // canonical resolves links as well as "." and "..", so the result may name another folder than
  // path does.
  const fs::path canonical = fs::canonical(path, ec);
  return ec ? std::string() : canonical.string();
}

std::string Get_Special_Folder(int csidl) {
  switch (csidl) {
    case CSIDL_PERSONAL:
      return with_delimiter(platform::Documents_Folder());
    case CSIDL_LOCAL_APPDATA:
      return with_delimiter(platform::Local_App_Data_Folder());
    case CSIDL_COMMON_APPDATA:
      return with_delimiter(platform::Common_App_Data_Folder());
    case CSIDL_COMMON_DOCUMENTS:
      return with_delimiter(platform::Common_Documents_Folder());
    case CSIDL_PROGRAM_FILES: {
      // An unknown folder stays empty text here instead of turning into "/".
      const fs::path root = platform::Program_Files_Folder();
      return root.empty() ? std::string() : with_delimiter(root);
    }
    default:
      return {};
  }
}

std::string Exe_Base_Name() { return Upper_Case(platform::Executable_Path().stem().string()); }

std::string Upper_Extension(const std::string& file_name) {
  return Upper_Case(fs::path(file_name).extension().string());
}

bool Is_Next_Version_Exe() { return Texts_Equal(Exe_Base_Name(), "Orvane17", false); }

std::string Exe_Build_Date_Text() {
  struct stat st {};
  const fs::path exe = platform::Executable_Path();
  if (exe.empty() || ::stat(exe.c_str(), &st) != 0) return {};
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, hence the additions below. Month and day get no
  // leading zero.
  localtime_r(&st.st_mtime, &local);
  return std::to_string(local.tm_year + 1900) + "." + std::to_string(local.tm_mon + 1) + "." +
         std::to_string(local.tm_mday);
}

// --- File operations and readers -----------------------------------------------

void Copy_File_Checked(const std::string& source, const std::string& target) {
  if (Texts_Equal(source, target, false)) return;
  if (!file_exists(source)) {
    Show_Error_Task_Dialog(
        "No Source", "Unable to copy " + source + " file to " + target + ".  " + source + " file does not exist.");
    return;
  }
  std::error_code ec;
  // Replacing the target would replace the source itself.
  if (fs::equivalent(source, target, ec)) return;
  // The copy replaces the target only when whole: a disk that fills up
  // leaves the old file, or no file, never an empty or cut one that a later
  // start would take for the real thing.
  try {
    Copy_File_Safely(source, target);
  } catch (const EOsError& failure) {
    std::string reason = failure.what();
    // The box text already names the target, so this opening is cut from the reason: "Unable to
    // write /b: disk full" is shown as "Unable to copy /a to /b. disk full". A reason that begins
    // otherwise is shown whole.
    const std::string prefix = "Unable to write " + target + ": ";
    if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
    Show_Error_Task_Dialog("CopyFile Error", "Unable to copy " + source + " to " + target + ". " + reason);
    return;
  }
  // perm_options::add keeps the other permission bits, so mode 0444 becomes 0644. A failure only
  // lands in ec and the copy still counts as done.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

bool Delete_To_Recycle_Bin(const std::string& path, std::string* error) { return platform::Move_To_Trash(path, error); }

bool Rename_File_Without_Replacing(const std::string& from, const std::string& to, std::string* error) {
  auto failed = [error](int code) {
    if (error) *error = platform::System_Error_Message(code);
    return false;
  };
  // The kernel refuses a taken name in the same step as the rename, so a
  // file another program writes meanwhile under that name is not replaced.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two codes can mean that the flag is not supported, so the other ways are tried; any
  // other code, such as EEXIST for a taken name, is final.
  if (errno != EINVAL && errno != ENOSYS) return failed(errno);
  // A file system without that flag: a hard link fails on a taken name just
  // as well; only where links are not possible either is the name tested
  // first.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    // Saved before the next unlink can change errno. That unlink takes back the new link, so the
    // file keeps just its old name.
    const int code = errno;
    ::unlink(to.c_str());
    return failed(code);
  }
  if (errno == EEXIST) return failed(EEXIST);
  struct stat taken {};
  // Folders come this way, since Linux refuses hard links to them. lstat also counts a link
  // without a target as a taken name.
  if (::lstat(to.c_str(), &taken) == 0) return failed(EEXIST);
  if (::rename(from.c_str(), to.c_str()) != 0) return failed(errno);
  return true;
}

void Skip_Line_Text_File(std::istream& file, bool& end_of_file) {
  // Only this test sets the flag. A last line without a line end is skipped with the flag
  // untouched, and the next call reports the end.
  if (at_end(file)) {
    end_of_file = true;
    return;
  }
  for (int c = file.get(); c != std::char_traits<char>::eof(); c = file.get()) {
    if (c == '\n') return;
    if (c == '\r') {
      take_line_feed(file);
      return;
    }
  }
}

void Read_Tab_Field(std::istream& file, std::string& field, bool& end_of_line, bool& end_of_file) {
  field.clear();
  if (at_end(file)) {
    end_of_line = end_of_file = true;
    return;
  }
  // at_end has been ruled out before each get, so c is a real byte. "a<tab>b<LF>" at the end of a
  // file gives "a" with both flags false, then "b" with both true. If more lines follow, the line
  // end leaves end_of_file as it was, so the caller has to set it to false before the first call.
  for (;;) {
    const int c = file.get();
    if (c == '\t') {
      end_of_line = end_of_file = false;
      return;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r') take_line_feed(file);
      end_of_line = true;
      if (at_end(file)) end_of_file = true;
      return;
    }
    field += static_cast<char>(c);
    if (at_end(file)) {
      end_of_line = end_of_file = true;
      return;
    }
  }
}

int Load_Cleaned_Text_Lines(const std::string& file_name, std::vector<std::string>& lines) {
  std::error_code ec;
  // A folder gives -1 as well, and lines is then left unchanged.
  if (!fs::is_regular_file(file_name, ec)) return -1;
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOvError("Cannot open " + file_name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  lines = Split_Text_Lines(Decode_Text_Bytes(bytes.str()));
  for (auto& line : lines) clean_line(line);
  return 0;
}

bool Read_UDL_Connection_String(const std::string& file_name, std::string& connection_string) {
  connection_string.clear();
  auto fail = [](const std::string& text) {
    Show_Error_Task_Dialog("File Open Error", text);
    return false;
  };
  if (file_name.empty()) return fail("No file name was given");
  // c_str() would end at the embedded zero, and a different, shorter name would be opened.
  if (file_name.find('\0') != std::string::npos) return fail("Invalid file name");
  std::string raw;
  if (const int error = read_whole_file(file_name, raw)) {
    switch (error) {
      case ENOENT:
      case ENOTDIR:
        return fail("File name was not found");
      case EACCES:
      case EPERM:
      case EISDIR:
        return fail("Could not open UDL file, isufficient permissions or the file is locked");
      case ENAMETOOLONG:
        return fail("Invalid file name");
      default:
        return fail("Could not open UDL file");
    }
  }
  // The two bytes are the UTF-16LE byte-order mark. They are left out of the conversion below, or
  // they would stand before "[oledb]" and spoil the comparison.
  if (raw.compare(0, 2, "\xFF\xFE") != 0) return fail("File is not a UDL format file");
  const auto lines = Split_Text_Lines(Utf16_To_Utf8(std::string_view(raw).substr(2), false));
  if (lines.empty() || !Texts_Equal(trim_blanks(lines.front()), "[oledb]", false))
    return fail("File is not a UDL format file");
  // The first line that is neither empty nor a comment is taken, and later ones are ignored. When
  // there is none, the result is true with an empty connection string.
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i].front() == ';') continue;
    connection_string = lines[i];
    break;
  }
  return true;
}

// --- System and messages -----------------------------------------------------

void Show_Error_Task_Dialog(const std::string& title, const std::string& text) { Report_Run_Error(title, text); }

std::string Escape_Ampersands(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

std::string Strip_Grouping_If_Number(const std::string& text) {
  const TFormatSettings& local = Local_Format_Settings();
  std::string rest = text;
  // An empty separator has to be skipped: find would match it at once and erase nothing, without
  // end. Where "," is the separator, "1,234,567" becomes "1234567", while "a,b" does not read as a
  // number and comes back with its comma.
  if (const std::string& separator = local.ThousandSeparator; !separator.empty())
    for (auto at = rest.find(separator); at != std::string::npos; at = rest.find(separator, at))
      rest.erase(at, separator.size());
  double value = 0;
  return Try_Text_To_Real_Settings(rest, local, value) ? rest : text;
}

bool Matches_File_Mask(std::string_view mask, std::string_view name) {
  // star is the place of the last "*" met in the mask and resume the place in name where the text
  // after it was last tried. Both run over bytes, so "?" takes one byte, not a whole UTF-8
  // character.
  size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || lower_ascii(mask[m]) == lower_ascii(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last "*" takes one more byte and the mask restarts just after it. With
      // "ov_*.tmp" and "OV_a.tmp.tmp" the first ".tmp" fits but leaves name unfinished, so the
      // star grows until the second one ends it.
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Once name is used up, only stars may remain in the mask: "a*" fits "a", "a?" does not.
  return m == mask.size();
}
