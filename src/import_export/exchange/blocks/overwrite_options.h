#pragma once

#include <functional>
#include <string>

#include "import_export/import_layer/import_run.h"
#include "import_export/loader/load_dm.h"

// The three questions an import asks about things that exist already: what
// to do with a borehole of the same name ("Duplicate Borehole"), with the
// rows the project holds of a group the file brings ("Existing Data") and
// with an image file of the same name ("File Exists"). The engine keeps the answers
// of one import; the windows are installed faces, and without one (batch
// mode) the preset answers hold without asking.

// What the "Duplicate Borehole" window is shown and gives back.
struct TDuplicateBoreholeRequest {
  std::string BhName;
  TOverWriteOption Option = owoCreateNew;  // in: preset; out: chosen
  std::string NewName;                      // in: proposed; out: edited
  bool ApplyToAll = false;                  // out: "Apply for Any Remaining Duplicate Boreholes"
  // The loader's unique name for a text (the window proposes it for the edit).
  std::function<std::string(const std::string&)> Unique_Name;
};
using TDuplicateBoreholeDialog = void (*)(TDuplicateBoreholeRequest& request);
// Installed by the window face; nullptr removes it.
void Set_Duplicate_Borehole_Dialog(TDuplicateBoreholeDialog dialog);

// The "Duplicate Borehole" choice of one import.
class TdlgOverwriteOpt {
 public:
  // The choice for a borehole that exists; after owoCreateNew, BhName holds
  // the new (unique) name. Asks the user unless SupressDlg is set.
  TOverWriteOption ShowDupDlg(const std::string& aName);

  TOverWriteOption OverwriteOption() const { return fSelection; }
  // owoCreateNew, owoReplace and owoUpdate select themselves; anything else Skip.
  void SetOverwriteOption(TOverWriteOption value);

  std::string BhName;
  // Set by "Apply for Any Remaining Duplicate Boreholes", and by the
  // controllers in batch mode or while the reporter hides its dialogs.
  bool SupressDlg = false;

 private:
  TOverWriteOption fSelection = owoCreateNew;
};

// What the "Existing Data" window is shown and gives back: the project
// holds rows of a borehole's group (its lithology, its values of one track)
// that the file brings too.
struct TExistingDataRequest {
  std::string Borehole;
  std::string Group;
  TExistingData Option = TExistingData::Skip;  // in: preset; out: chosen
  bool ForAll = false;                         // out: "Apply to Every Remaining Group"
};
using TExistingDataDialog = void (*)(TExistingDataRequest& request);
void Set_Existing_Data_Dialog(TExistingDataDialog dialog);
// The question for the import layer's options (TImportOptions::
// Ask_Existing_Data), the preset answer chosen when it opens; empty when no
// window is installed, so that the preset holds.
std::function<TExistingData(const TExistingGroup&, bool&)> Existing_Data_Question(TExistingData preset);

// What the "File Exists" window is shown and gives back.
struct TFileExistsRequest {
  std::string FileName;  // without its folder
  int Option = 0;        // 0 skip, 1 create a new file, anything else overwrite
  bool ForAll = false;
  bool Accepted = false;  // closed with OK
};
using TFileExistsDialog = void (*)(TFileExistsRequest& request);
void Set_File_Exists_Dialog(TFileExistsDialog dialog);

// The answer codes of the "File Exists" question: 7 skip, 6 overwrite, 1
// create; with "Repeat this action for all files." 13, 14 and 12; 7 when
// the window is not closed with OK. Without a window the preset option
// holds for all files.
int OverwriteIt(const std::string& FileName, int Opt);
