/*
 * Turns ticked file names into a command script and, after the script has run, works out what
 * became of each file. Conversion_Script_Lines builds the text and, beside it, a record of which
 * lines belong to which file. Save_Conversion_Script puts that text on disk. Conversion_Report
 * then matches messages to files by those line numbers and compares each output with its state
 * before the run, so Output_State has to be taken for the outputs before the script is started.
 * The functions keep nothing between calls; the table of pages is the one thing they share, and it
 * is constant.
 */
#include "converter/conversion_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

// The row number is the page number everywhere: it picks the tab, the list of ticked names and the
// script section, so rows can't be reordered without the arrays that run parallel to them. The two
// DEFINE texts end in a blank because the path is appended to them directly.
const std::array<TConverterPage, Converter_Page_Count> Converter_Pages = {{
    {"Grid Model (grd)", ".grd", "Convert Grids", ":GRIDS", "DEFINE: GRID_CONVERT GRID_INPUT ",
     "DEFINE: GRID_CONVERT GRID_OUTPUT ", "EXECUTE: GRID_15_TO_16", ".OvGrd"},
    {"Solid Model (mod)", ".mod", "Convert Models", ":MODELS", "DEFINE: SOLID_CONVERT SOLID_INPUT ",
     "DEFINE: SOLID_CONVERT SOLID_OUTPUT ", "EXECUTE: SOLID_15_TO_16", ".OvMod"},
    {"Data Sheet (atd)", ".atd", "Convert OvDat", ":Data Sheets", "DEFINE: CONVERT ATD_IN ", "DEFINE: CONVERT ATD_OUT ",
     "EXECUTE: ATD_TO_OVDAT", ".OvDat"},
    {"Scenaro2D (vq6)", ".vq6", "Convert Ov2D", ":Scenaro2D", "DEFINE: CONVERT VQ6_INPUT ",
     "DEFINE: CONVERT OV2D_OUTPUT ", "EXECUTE: VQ6_TO_OV2D", ".Ov2D"},
    {"Scenaro3D (s3dxml)", ".s3dxml", "Convert Du3Z", ":Scenaro3D", "DEFINE: CONVERT S3DXML_IN ",
     "DEFINE: CONVERT DU3Z_OUT ", "EXECUTE: S3DXML_TO_DU3Z", ".Du3Z"},
}};

namespace {

// Keeps any number inside the table: -1 gives 0 and 9 gives 4. A caller for whom a negative page
// means all pages has to test for that before coming here.
int page_index(int page) { return std::clamp(page, 0, Converter_Page_Count - 1); }

// The length test comes first because text.end() - end.size() would otherwise point before the
// start of a shorter text. The casts matter too: std::tolower is undefined for the negative values
// a plain char can have, as in the bytes of a UTF-8 name.
bool ends_with_ignoring_case(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// An empty folder becomes "/", so callers for whom empty means "none chosen" test for it
// themselves.
std::string with_separator(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// A script line ends at a line end, so a path holding one (Linux allows any
// byte but "/" and NUL in a name) would add lines the main program runs; the
// other control characters cannot be typed back into a script either.
bool holds_control_character(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

// Works byte by byte: a tab (9) becomes \x09 and byte 127 becomes \x7F, from 127 >> 4 = 7 and 127
// & 15 = 15. Bytes from 0x80 up pass unchanged, which keeps UTF-8 letters readable.
std::string Shown_Name(const std::string& name) {
  static const char digits[] = "0123456789ABCDEF";
  std::string shown;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      shown += "\\x";
      shown += digits[byte >> 4];
      shown += digits[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

const char* Page_Button_Caption(int page) { return Converter_Pages[page_index(page)].Button_Caption; }

// Uses the error_code forms of the file system calls throughout, so a half-typed or unreadable
// folder gives a short or empty list instead of an exception.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? fs::path() : fs::path(folder), error);
  if (error) return names;
  // A folder that goes away or turns unreadable while it is read ends the
  // list where it is, as one that cannot be opened gives none.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::directory_entry& entry = *entries;
    // A folder with such a name is no file the main program could convert.
    std::error_code kind;
    // When the kind can't be found out, is_directory returns false and the entry stays in the
    // list.
    if (entry.is_directory(kind)) continue;
    const std::string name = entry.path().filename().string();
    // ".grd" alone is a hidden file, not a grid without a name.
    if (name.size() > extension.size() && ends_with_ignoring_case(name, extension)) names.push_back(name);
  }
  return names;
}

// The test for an empty folder is needed because with_separator would turn it into "/", and the
// "System" folder looked for would then be one in the root.
bool IsProjectFolder(const std::string& folder) {
  std::error_code error;
  return !folder.empty() && fs::is_directory(fs::path(with_separator(folder) + "System"), error);
}

std::string New_File_Name(const std::string& name, const std::string& extension) {
  const std::size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + extension;
}

// Checks both folders before building anything, since either would end up in every line pair of
// the script. The line numbers put in files are positions in the returned list, so they hold only
// if the lines are saved just as returned, with nothing added in front.
std::vector<std::string> Conversion_Script_Lines(const TTickedFiles& ticked, int page, const std::string& input_folder,
                                                 const std::string& output_folder, std::vector<TScriptFile>* files) {
  for (const std::string* folder : {&input_folder, &output_folder})
    if (holds_control_character(*folder))
      throw std::runtime_error("The folder " + Shown_Name(*folder) +
                               " holds a control character, which a script line cannot carry: nothing was converted.");
  const std::string in = with_separator(input_folder);
  const std::string out = with_separator(output_folder);
  std::vector<std::string> lines;
  // Page -1 runs k from 0 to 4, page 2 runs only 2, and page 9 is held to 4.
  const int first = page < 0 ? 0 : page_index(page);
  const int last = page < 0 ? Converter_Page_Count - 1 : first;
  for (int k = first; k <= last; ++k) {
    const TConverterPage& kind = Converter_Pages[k];
    lines.emplace_back(kind.Section);
    for (const std::string& name : ticked[k]) {
      const std::string new_name = New_File_Name(name, kind.New_Extension);
      if (holds_control_character(name)) {
        if (files) files->push_back({0, 0, name, fs::path(out + new_name), true});
        continue;
      }
      lines.push_back(kind.Input_Define + in + name);
      lines.push_back(kind.Output_Define + out + new_name);
      lines.emplace_back(kind.Execute);
      if (files) {
        const int last = static_cast<int>(lines.size());
        files->push_back({last - 2, last, name, fs::path(out + new_name)});
      }
    }
  }
  return lines;
}

fs::path Conversion_Script_Path(const std::string& output_folder) {
  return fs::path(with_separator(output_folder) + Conversion_Script_Name);
}

// The order of steps is what protects an earlier script: write everything, flush it to the disk,
// and only then rename over the old name. Renaming before the flush could leave the final name on
// incomplete contents after a power loss.
void Save_Conversion_Script(const fs::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // Throws and so never returns. It takes the error code as an argument because the clean-up calls
  // made before it can change errno.
  const auto fail = [&](int code) {
    throw std::runtime_error("Unable to write " + file.string() + ": " + std::strerror(code));
  };
  // The temporary file lies in the target's own folder since rename can't move a file to another
  // file system. mkstemp overwrites the six X's in place, so the string then holds the real name.
  std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) fail(errno);
  std::size_t written = 0;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
  // interrupted by a signal is simply repeated.
  while (written < text.size()) {
    const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(descriptor);
      ::unlink(temporary.c_str());
      fail(code);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    fail(code);
  }
  // mkstemp makes the file readable by its owner only; a script is an
  // ordinary document of the project.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temporary.c_str(), 0666 & ~mask);
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    fail(code);
  }
  // The new name must outlive a power loss as the bytes do.
  const std::string folder = fs::path(file).has_parent_path() ? fs::path(file).parent_path().string() : ".";
  // A folder that can't be opened is no error here: the script already has its final name.
  if (const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

// --- What the run did, file by file ----------------------------------------------------------

int Conversion_Script_Line(const std::string& place) {
  // Only a place that is exactly the script's name, a colon and digits counts:
  // "convert_15_to_16.ocl:12" gives 12, while a name with a folder in front gives 0.
  const std::size_t colon = place.rfind(':');
  if (colon == std::string::npos || place.substr(0, colon) != Conversion_Script_Name) return 0;
  int line = 0;
  for (std::size_t k = colon + 1; k < place.size(); ++k) {
    // The limit is tested before multiplying: the largest value let through, 100000000, grows to
    // at most 1000000009, which still fits an int.
    if (place[k] < '0' || place[k] > '9' || line > 100000000) return 0;
    line = line * 10 + (place[k] - '0');
  }
  return line;
}

// A missing file, or something that is not a regular file, keeps the default state with Exists
// false.
TOutputState Output_State(const fs::path& file) {
  TOutputState state;
  std::error_code error;
  state.Exists = fs::is_regular_file(file, error);
  if (!state.Exists) return state;
  state.Written = fs::last_write_time(file, error);
  state.Size = fs::file_size(file, error);
  return state;
}

namespace {

// An output that was there already counts as written only if its time or size changed, so a
// leftover from an earlier run is not taken for a new result.
bool written_by_the_run(const TOutputState& before, const TOutputState& after) {
  return after.Exists && (!before.Exists || after.Written != before.Written || after.Size != before.Size);
}

}  // namespace

// Reads the outputs' present state itself, so it must be called after the run has ended. The tests
// go in order of weight: an error on a file's lines makes it failed even if an output was written,
// and notes decide only when nothing was.
std::vector<TFileReport> Conversion_Report(const std::vector<TScriptFile>& files,
                                           const std::vector<TOutputState>& before,
                                           const std::vector<TScriptMessage>& messages) {
  std::vector<TFileReport> report;
  for (std::size_t k = 0; k < files.size(); ++k) {
    const TScriptFile& file = files[k];
    TFileReport entry;
    entry.Name = file.Name;
    entry.New_Name = file.Output.filename().string();
    if (file.Left_Out) {
      entry.Outcome = TFileOutcome::Skipped;
      entry.Reason = "its name holds a control character, which a script line cannot carry; rename it to convert it.";
      report.push_back(std::move(entry));
      continue;
    }
    std::string errors, notes;
    for (const TScriptMessage& message : messages) {
      if (message.Line < file.First_Line || message.Line > file.Last_Line) continue;
      std::string& to = message.Kind == "error" ? errors : notes;
      to += (to.empty() ? "" : " ") + message.Text;
    }
    const TOutputState now = Output_State(file.Output);
    if (!errors.empty()) {
      entry.Outcome = TFileOutcome::Failed;
      entry.Reason = errors;
    } else if (written_by_the_run(k < before.size() ? before[k] : TOutputState{}, now)) {
      entry.Outcome = TFileOutcome::Converted;
    } else if (!notes.empty()) {
      entry.Outcome = TFileOutcome::Skipped;
      entry.Reason = notes;
    } else {
      entry.Outcome = TFileOutcome::Failed;
      entry.Reason = "Orvane 16 wrote no " + entry.New_Name + " and gave no reason.";
    }
    report.push_back(std::move(entry));
  }
  return report;
}

std::string Conversion_Report_Text(const std::vector<TFileReport>& report) {
  if (report.empty()) return "No file was ticked: nothing was converted.";
  // Indexed by the outcome's number, so the order Converted, Skipped, Failed in the enum must
  // match the order in which the counts are printed below.
  std::size_t counts[3] = {0, 0, 0};
  std::string lines;
  for (const TFileReport& entry : report) {
    ++counts[static_cast<int>(entry.Outcome)];
    switch (entry.Outcome) {
      case TFileOutcome::Converted:
        lines += "\r\nConverted: " + Shown_Name(entry.Name) + " to " + Shown_Name(entry.New_Name);
        break;
      case TFileOutcome::Skipped: lines += "\r\nSkipped: " + Shown_Name(entry.Name) + ": " + entry.Reason; break;
      case TFileOutcome::Failed: lines += "\r\nFailed: " + Shown_Name(entry.Name) + ": " + entry.Reason; break;
    }
  }
  return std::to_string(counts[0]) + " converted, " + std::to_string(counts[1]) + " skipped, " +
         std::to_string(counts[2]) + " failed of " + std::to_string(report.size()) + (report.size() == 1 ? " file." : " files.") +
         "\r\n" + lines;
}
