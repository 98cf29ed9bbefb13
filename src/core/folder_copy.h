#pragma once

#include <string>

// Copies a folder tree with progress: a counting pass that only counts the
// source files, then a copying pass that shows each file in the progress
// window with the gauge. Sample datasheets copied onto a computer whose
// number format is not "." decimals with "," grouping are rewritten into the
// user's format on the way. Failures are reported per file through the
// progress window's error box, whose Cancel stops the walk; nothing is raised.

class TFolderProgress {
 public:
  bool Get_Counting() const { return fCounting; }
  // True starts a counting pass (Total 0); false ends it (Total := Count).
  // Both start Count again from 0.
  void Set_Counting(bool counting);

  // Counts the file; in the copying pass copies it into the folder (an
  // existing target stays without overwrite), rewriting sample datasheets
  // when internationalize is set and the user's format differs.
  void Transfer_File(const std::string& source, const std::string& destination_folder, bool internationalize,
                     bool overwrite);
  // Rewrites every line of the source with Localize_Number_Text into the
  // destination, in UTF-8.
  void Internationalize(const std::string& source, const std::string& destination);

  int Total = 0;  // files found by the counting pass
  int Count = 0;  // files met so far in the current pass

 private:
  bool fCounting = false;
};

// Every entry of the source folder whose name matches the mask ("*" and "?",
// ignoring case; "*.*" matches every name) is copied, and with subfolders
// each matching folder is created in the destination and walked in turn.
// Nothing happens when both folders are the same (names equal ignoring case,
// or one folder reached by two names).
void Copy_Folder(const std::string& source_folder, const std::string& destination_folder, bool include_subfolders,
                 bool overwrite, bool internationalize, const std::string& mask);
// As Copy_Folder, but only files missing in the destination or older there
// are copied (and counted).
void Update_Folder(const std::string& source_folder, const std::string& destination_folder, bool include_subfolders,
                   bool internationalize, const std::string& mask);

// True when the upper-cased other path begins with the upper-cased path.
bool Is_Subfolder_Path(const std::string& path, const std::string& other_path);
