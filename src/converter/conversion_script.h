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
// missing, then the names, unquoted, blanks kept.
std::vector<std::string> Conversion_Script_Lines(const TTickedFiles& ticked, int page, const std::string& input_folder,
                                                 const std::string& output_folder);

inline constexpr const char* Conversion_Script_Name = "convert_15_to_16.ocl";

// The script's path in the output folder.
std::filesystem::path Conversion_Script_Path(const std::string& output_folder);

// Writes the lines, each ended by CR LF, without a byte-order mark, over
// any earlier script: into a temporary file beside it that then takes its
// place, so that a failed write leaves the earlier script whole. Raises
// std::runtime_error with the system's reason.
void Save_Conversion_Script(const std::filesystem::path& file, const std::vector<std::string>& lines);
