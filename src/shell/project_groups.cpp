/*
 * Gives the project manager its fixed lists of file groups, lookup table kinds and remembered
 * branches, and sorts a folder's files into those groups. Each list is built on first use, kept
 * for the life of the program and handed out as a const reference. The position in the group list
 * is itself the result of the two search functions, so changing the order changes what their
 * callers get. File extensions are put into lower case before they are compared.
 */
#include "shell/project_groups.h"
#include "core/text_utilities.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

#include "database/misc_table.h"

namespace {

// ".atd|.ovdat" gives ".atd" and ".ovdat". There is one part more than there are bars, so an empty
// list gives one empty part, not none.
std::vector<std::string> split_extensions(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = list.find('|', start);
    parts.push_back(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

}  // namespace

// Write the extensions in lower case and with their dot: the searches below fold the file's
// extension but not this text. Where two groups could match, the earlier one wins.
const std::vector<TProjectFileGroup>& Project_File_Groups() {
  static const std::vector<TProjectFileGroup> groups = {
      {"Datasheet Files", ".atd|.ovdat", 335, "EXPAND_ATD_FILES"},
      {"Grid Models", ".ovgrd", 7, "EXPAND_GRD_FILES"},
      {"Solid Models", ".ovmod", 8, "EXPAND_MOD_FILES"},
      {"2-D Diagrams", ".ov2d", 91, "EXPAND_VQ6_FILES"},
      {"3-D Diagrams", ".du3z|.s3dxml", 92, "EXPAND_XML_FILES"},
      {"Folivane Diagrams", ".ovrpt|.ov6", 94, "EXPAND_RPT_FILES"},
      {"Google Earth Files", ".kmz|.kml", 690, "EXPAND_KMZ_FILES"},
      {"LAS Files", ".las", 255, "EXPAND_LAS_FILES"},
      {"OCL Files", ".ocl", 330, "EXPAND_OCL_FILES"}};
  return groups;
}

// A folder that cannot be opened gives an empty list, and an error on the way ends the loop with
// the names found so far. An empty part in the extension list matches files that have no
// extension.
std::vector<std::string> List_Group_Files(const std::string& folder, const std::string& extension_list) {
  const std::vector<std::string> extensions = split_extensions(Lower_Case(extension_list));
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    if (it->is_directory(kind_error)) continue;
    const std::string name = it->path().filename().string();
    const std::string extension = Lower_Case(it->path().extension().string());
    if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) names.push_back(name);
  }
  // Names that differ only in case are different files here, and each is
  // listed: folding them into one would hide a user's file.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // The exact comparison breaks ties between names that fold to the same text, which makes the
    // order definite: "b.las", "a.las", "A.las" come out as "A.las", "a.las", "b.las".
    const std::string la = Lower_Case(a), lb = Lower_Case(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

std::string Group_Caption_With_Count(const std::string& caption, std::size_t count) {
  return caption + " (" + std::to_string(count) + " " + (count == 1 ? "File)" : "Files)");
}

// Compares whole extensions, so "x.ov2" gives -1 although ".ov2d" is listed.
int Group_Of_File(const std::string& file_name) {
  const std::string extension = Lower_Case(std::filesystem::path(file_name).extension().string());
  if (extension.empty()) return -1;
  const auto& groups = Project_File_Groups();
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const std::vector<std::string> extensions = split_extensions(groups[k].Extn);
    if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) return static_cast<int>(k);
  }
  return -1;
}

// Searches inside the joined text: "x.ov2" is found within ".ov2d" and gives 3. A short piece
// falls to the first group that has it, so "x.ov" gives 0 by way of ".ovdat".
int Group_Containing_Extension(const std::string& file_name) {
  const std::string extension = Lower_Case(std::filesystem::path(file_name).extension().string());
  if (extension.empty()) return -1;
  const auto& groups = Project_File_Groups();
  for (std::size_t k = 0; k < groups.size(); ++k)
    if (groups[k].Extn.find(extension) != std::string::npos) return static_cast<int>(k);
  return -1;
}

const std::vector<TLookupKind>& Lookup_Kinds() {
  // The captions and type names are the lookup tables' own; the project tree
  // adds only the icon of each kind.
  static const std::vector<TLookupKind> kinds = [] {
    // Indexed by kind minus 1: kind 1 takes 6 and kind 24 takes 294. A kind inserted in the
    // enumeration needs its icon at the same place here.
    constexpr int icons[] = {6,   293, 282, 199, 209, 11,  209, 629, 231, 349, 759, 267,
                             524, 626, 588, 265, 276, 283, 286, 175, 193, 157, 284, 294};
    // Stops the build when the number of icons and the number of kinds differ; it cannot notice
    // icons in the wrong order.
    static_assert(std::size(icons) == Misc_Table_Type_Count - 1);
    std::vector<TLookupKind> made;
    for (int kind = mttMinMaxColor; kind <= mttWellStatus; ++kind) {
      const auto type = static_cast<TMTableType>(kind);
      made.push_back({kind, Table_Type_Caption(type), Table_Type_Name(type), icons[kind - 1]});
    }
    return made;
  }();
  return kinds;
}

// The pointer leads into the static list, so it stays valid and must not be deleted. An unknown
// kind, such as 0, gives nullptr.
const TLookupKind* Lookup_Kind(int kind) {
  for (const TLookupKind& entry : Lookup_Kinds())
    if (entry.Kind == kind) return &entry;
  return nullptr;
}

// The nine file groups appear here with the same captions and variables as in Project_File_Groups,
// between two table branches. Nothing ties the two lists together, so a change to one must be made
// in the other by hand.
const std::vector<std::pair<std::string, std::string>>& Expansion_Branches() {
  static const std::vector<std::pair<std::string, std::string>> branches = {
      {"Project Tables", "EXPAND_BM_FILES"},       {"Datasheet Files", "EXPAND_ATD_FILES"},
      {"Grid Models", "EXPAND_GRD_FILES"},         {"Solid Models", "EXPAND_MOD_FILES"},
      {"2-D Diagrams", "EXPAND_VQ6_FILES"},        {"3-D Diagrams", "EXPAND_XML_FILES"},
      {"Folivane Diagrams", "EXPAND_RPT_FILES"},   {"Google Earth Files", "EXPAND_KMZ_FILES"},
      {"LAS Files", "EXPAND_LAS_FILES"},           {"OCL Files", "EXPAND_OCL_FILES"},
      {"System Tables", "EXPAND_TAB_FILES"}};
  return branches;
}
