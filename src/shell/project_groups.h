#pragma once

#include <string>
#include <vector>

// What the project manager lists: the file groups of a project folder and
// the kinds of lookup table, with their captions and pictures.

struct TProjectFileGroup {
  std::string Caption;     // "Grid Models"
  std::string Extn;        // ".ovgrd"; several joined by "|": ".atd|.ovdat"
  int Icon = -1;
  std::string Expansion;   // the SYS Boolean that remembers the branch's expansion
};

// The nine groups in their order: datasheets, grids, solid models, 2-D and
// 3-D diagrams, page files, Google Earth, LAS and command-script files.
const std::vector<TProjectFileGroup>& Project_File_Groups();

// The names (without folder) of the folder's files that match one of the
// extensions, ignoring case, sorted ignoring case (names that differ only in
// case, which are different files, in byte order); folders are left out.
std::vector<std::string> List_Group_Files(const std::string& folder, const std::string& extension_list);

// "Grid Models (1 File)", "OCL Files (0 Files)".
std::string Group_Caption_With_Count(const std::string& caption, std::size_t count);

// The first group (index into Project_File_Groups) one of whose extensions
// is the file's extension, ignoring case; -1 when none is.
int Group_Of_File(const std::string& file_name);
// The first group whose extension list text holds the file's lower-case
// extension anywhere (so ".a" falls into ".atd|.ovdat"); -1 for a name
// without extension or no match.
int Group_Containing_Extension(const std::string& file_name);

// The kinds of lookup table: 1 to 19 live in the project database, 20 to 24
// in the system database.
struct TLookupKind {
  int Kind = 0;
  std::string Caption;    // "Color Fill Table"
  std::string Type_Name;  // "MinMaxColor"
  int Icon = -1;
};
const std::vector<TLookupKind>& Lookup_Kinds();
const TLookupKind* Lookup_Kind(int kind);

// The branches whose expansion is remembered, in the order their captions
// are tested, with their SYS variables.
const std::vector<std::pair<std::string, std::string>>& Expansion_Branches();
