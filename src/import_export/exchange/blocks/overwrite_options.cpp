/*
 * Puts the import's questions about existing boreholes, data and files to the installed windows
 * and turns the replies into answers. The window functions are file-wide pointers, null until a
 * Set function fills them, and without one the preset answer is used. The borehole choice stays in
 * its TdlgOverwriteOpt from one duplicate to the next, while the file question keeps nothing
 * between calls.
 */
#include "import_export/exchange/blocks/overwrite_options.h"

#include <filesystem>

#include "core/service_slots.h"

namespace {

TDuplicateBoreholeDialog duplicate_dialog = nullptr;
TFileExistsDialog file_exists_dialog = nullptr;
TExistingDataDialog existing_data_dialog = nullptr;

// The tests read the pointers when they are called, so a window installed after this registration
// is still seen.
const bool duplicate_slot = Register_Window_Slot("Duplicate Borehole dialog", [] { return duplicate_dialog != nullptr; });
const bool file_exists_slot = Register_Window_Slot("File Exists dialog", [] { return file_exists_dialog != nullptr; });
const bool existing_data_slot =
    Register_Window_Slot("Existing Data dialog", [] { return existing_data_dialog != nullptr; });

// Without a loader there are no names to compare with, and the text comes back unchanged.
std::string unique_name(const std::string& name) { return dmLoad ? dmLoad->GetNewBhName(name) : name; }

}  // namespace

void Set_Duplicate_Borehole_Dialog(TDuplicateBoreholeDialog dialog) { duplicate_dialog = dialog; }

void Set_File_Exists_Dialog(TFileExistsDialog dialog) { file_exists_dialog = dialog; }

void Set_Existing_Data_Dialog(TExistingDataDialog dialog) { existing_data_dialog = dialog; }

std::function<TExistingData(const TExistingGroup&, bool&)> Existing_Data_Question(TExistingData preset) {
  if (!existing_data_dialog) return {};
  // The preset is captured by value, so one answer does not become the preset of the next
  // question. The window has to stay installed while this function is in use.
  return [preset](const TExistingGroup& group, bool& for_all) {
    TExistingDataRequest request;
    request.Borehole = group.Borehole;
    request.Group = group.Group;
    request.Option = preset;
    existing_data_dialog(request);
    for_all = request.ForAll;
    return request.Option;
  };
}

void TdlgOverwriteOpt::SetOverwriteOption(TOverWriteOption value) {
  fSelection = value == owoCreateNew || value == owoReplace || value == owoUpdate ? value : owoSkip;
}

TOverWriteOption TdlgOverwriteOpt::ShowDupDlg(const std::string& aName) {
  BhName = aName;
  TDuplicateBoreholeRequest request;
  request.BhName = aName;
  request.Option = fSelection;
  request.NewName = fSelection == owoCreateNew ? unique_name(aName) : std::string();
  request.Unique_Name = unique_name;
  if (!SupressDlg && duplicate_dialog) {
    duplicate_dialog(request);
    // The answer is stored and so becomes the preset for the next duplicate; with ApplyToAll it is
    // also the last one asked for.
    SetOverwriteOption(request.Option);
    if (request.ApplyToAll) SupressDlg = true;
  }
  if (fSelection == owoCreateNew) {
    // Whatever was typed, the new borehole gets a name no borehole has.
    std::string name = request.NewName.empty() ? aName : request.NewName;
    // For the other choices this step is skipped and BhName stays the name that was passed in.
    name = unique_name(name);
    if (name != BhName) BhName = name;
  }
  return fSelection;
}

int OverwriteIt(const std::string& FileName, int Opt) {
  TFileExistsRequest request;
  request.FileName = std::filesystem::path(FileName).filename().string();
  request.Option = Opt;
  if (file_exists_dialog) {
    file_exists_dialog(request);
  } else {
    request.Accepted = true;
    request.ForAll = true;
  }
  // Closing without OK skips this one file, whatever ForAll says.
  if (!request.Accepted) return 7;
  const int choice = request.Option;
  // Without a window, Opt 0 gives 13, 1 gives 12 and 2 gives 14.
  if (request.ForAll) return choice == 0 ? 13 : choice == 1 ? 12 : 14;
  return choice == 0 ? 7 : choice == 1 ? 1 : 6;
}
