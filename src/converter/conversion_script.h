#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

// What the project converter does without its window: list a previous-
// version project's files of the five kinds and write the command script
// that has the main program convert the ticked ones. The converter shares no
// code with the main program; the script is their whole contract.

// One page of the converter's window: a kind of file, how the window shows
// it and the lines the script converts each file of the kind with.
struct TConverterPage {
  const char* Caption;         // the page's tab
  const char* Extension;       // of the old files, listed without regard to case
  const char* Button_Caption;  // of "Convert Page" while the page is active
  const char* Section;         // the script's header line of the kind
  const char* Input_Define;    // "DEFINE: <section> <name> " before the old file's path
  const char* Output_Define;   // the same before the new file's path
  const char* Execute;         // the command line
  const char* New_Extension;   // of the converted files
};

inline constexpr int Converter_Page_Count = 5;
extern const std::array<TConverterPage, Converter_Page_Count> Converter_Pages;

// The page-button caption of a page index; any index above 3 is the last
// page's.
const char* Page_Button_Caption(int page);

// The names (no folder) of the folder's files whose extension is the given
// one without regard to case, in the order in which the file system lists
// them. A folder that does not exist, or cannot be read, gives none.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension);

// Whether the folder holds a "System" folder, as every current project does.
bool IsProjectFolder(const std::string& folder);

// The name with its extension, from the last ".", replaced ("a.b.grd" ->
// "a.b.OvGrd"); a name without one gets the extension added.
std::string New_File_Name(const std::string& name, const std::string& extension);

// The ticked names of each page, top to bottom.
using TTickedFiles = std::array<std::vector<std::string>, Converter_Page_Count>;

// The script's lines: for "Convert All" (page < 0) every page's section in
// page order, else the section of that page (any index above 3 is the last).
// A section is its header, written even when nothing on the page is ticked,
// then three lines per ticked file: the input path, the output path and the
// command. Paths are the folders as typed with a separator added when
// missing, then the names, unquoted, blanks kept. A name holding a control
// character (a line end above all) gets no lines: it is listed in files as
// left out. A folder holding one raises std::runtime_error.
// One file of the script: the lines that convert it (numbered from 1, as
// the main program numbers them in its messages), its old name and the file
// its conversion writes.
struct TScriptFile {
  int First_Line = 0;
  int Last_Line = 0;
  std::string Name;
  std::filesystem::path Output;
  // Not in the script: its name holds a control character.
  bool Left_Out = false;
};

// The name as the user is shown it: control characters as \xHH.
std::string Shown_Name(const std::string& name);

// files, when given, receives every ticked file with its lines, in script
// order.
std::vector<std::string> Conversion_Script_Lines(const TTickedFiles& ticked, int page, const std::string& input_folder,
                                                 const std::string& output_folder,
                                                 std::vector<TScriptFile>* files = nullptr);

inline constexpr const char* Conversion_Script_Name = "convert_15_to_16.ocl";

// The script's path in the output folder.
std::filesystem::path Conversion_Script_Path(const std::string& output_folder);

// Writes the lines, each ended by CR LF, without a byte-order mark, over
// any earlier script: into a temporary file beside it that then takes its
// place, so that a failed write leaves the earlier script whole. Raises
// std::runtime_error with the system's reason.
void Save_Conversion_Script(const std::filesystem::path& file, const std::vector<std::string>& lines);

// --- What the run did, file by file ----------------------------------------------------------

// A message of the main program about the script it runs: the line it was
// at (0 when none), its kind ("error", "warning", "note" or "question") and
// its text.
struct TScriptMessage {
  int Line = 0;
  std::string Kind;
  std::string Text;
};

// The line of a message's place ("convert_15_to_16.ocl:12") when it is in
// the conversion script; 0 for a place in another script or none.
int Conversion_Script_Line(const std::string& place);

// An output file as it was before the run, so that what the run wrote shows.
struct TOutputState {
  bool Exists = false;
  std::filesystem::file_time_type Written{};
  std::uintmax_t Size = 0;
};
TOutputState Output_State(const std::filesystem::path& file);

enum class TFileOutcome { Converted, Skipped, Failed };

struct TFileReport {
  std::string Name;
  std::string New_Name;
  TFileOutcome Outcome = TFileOutcome::Failed;
  // Why a file was skipped or failed: the main program's own words.
  std::string Reason;
};

// For each file (`before` holds its output's state before the run, in the
// same order): skipped when it was left out of the script; failed when an error names one of its lines; converted when
// the run wrote its output; skipped when a note or warning says why it was
// not written; failed without a word otherwise.
std::vector<TFileReport> Conversion_Report(const std::vector<TScriptFile>& files,
                                           const std::vector<TOutputState>& before,
                                           const std::vector<TScriptMessage>& messages);

// The report for the user: a count of each outcome, then a line per file,
// the reasons with the files skipped and failed.
std::string Conversion_Report_Text(const std::vector<TFileReport>& report);
