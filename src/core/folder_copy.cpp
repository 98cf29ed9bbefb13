#include "core/folder_copy.h"

#include "core/file_utilities.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/run_log.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace fs = std::filesystem;

namespace {

char upper_folder_copy(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string lower_text(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// "*" and "?" wildcards, letters compared ignoring case; "*.*" is every name,
// as it has always been for folder masks.
bool mask_matches(std::string_view mask, std::string_view name) {
  if (mask == "*.*" || mask == "*") return true;
  return Matches_File_Mask(mask, name);
}

std::string with_delimiter(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool same_folder(const std::string& a, const std::string& b) {
  if (Texts_Equal(a, b, false)) return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

struct TWalk {
  TFolderProgress& progress;
  bool include_subfolders;
  bool overwrite;
  bool internationalize;
  bool update;
  std::string mask;
  std::string top_destination;

  void Run(const std::string& source, const std::string& destination) {
    std::error_code ec;
    // A read-only destination folder would refuse every file.
    if (const fs::perms perms = fs::status(destination, ec).permissions();
        !ec && perms != fs::perms::unknown && (perms & fs::perms::owner_write) == fs::perms::none)
      fs::permissions(destination, fs::perms::owner_write, fs::perm_options::add, ec);

    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
      if (Zardoz_Cancelled) return;
      const std::string name = it->path().filename().string();
      if (!mask_matches(mask, name)) continue;
      std::error_code type_ec;
      if (it->is_directory(type_ec)) {
        if (!include_subfolders) continue;
        // A destination inside the source would otherwise be copied into
        // itself again and again until the disk is full.
        if (same_folder(source + name + "/", top_destination)) continue;
        const std::string sub_destination = destination + name + "/";
        fs::create_directory(sub_destination, type_ec);
        Run(source + name + "/", sub_destination);
      } else if (update) {
        Update_File(source + name, destination + name, destination);
      } else {
        progress.Transfer_File(source + name, destination, internationalize, overwrite);
      }
    }
  }

  void Update_File(const std::string& file, const std::string& target, const std::string& destination) {
    std::error_code ec, target_ec;
    const fs::file_time_type target_time = fs::last_write_time(target, target_ec);
    if (!target_ec && target_time >= fs::last_write_time(file, ec) && !ec) return;
    progress.Transfer_File(file, destination, internationalize, true);
  }
};

void copy_tree(const std::string& source_folder, const std::string& destination_folder, bool include_subfolders,
               bool overwrite, bool internationalize, const std::string& mask, bool update) {
  const std::string source = with_delimiter(source_folder), destination = with_delimiter(destination_folder);
  if (same_folder(source, destination)) return;
  TFolderProgress progress;
  TWalk walk{progress, include_subfolders, overwrite, internationalize, update, mask, destination};
  progress.Set_Counting(true);
  walk.Run(source, destination);
  progress.Set_Counting(false);
  walk.Run(source, destination);
}

}  // namespace

void TFolderProgress::Set_Counting(bool counting) {
  fCounting = counting;
  Total = counting ? 0 : Count;
  Count = 0;
}

void TFolderProgress::Transfer_File(const std::string& source, const std::string& destination_folder,
                                    bool internationalize, bool overwrite) {
  ++Count;
  if (fCounting) return;
  const std::string target = with_delimiter(destination_folder) + fs::path(source).filename().string();
  std::error_code ec;
  if (!overwrite && fs::exists(fs::symlink_status(target, ec))) return;
  Zardoz_Show_Line("Copying " + source + " to " + target + " ...");
  Zardoz_Progress(Count, Total);
  if (!fs::exists(source, ec)) {
    Zardoz_Error("No source: Unable to copy " + source + " file to " + target + ".  " + source +
                 " file does not exist.");
    return;
  }
  const TFormatSettings& local = Local_Format_Settings();
  const std::string lower_source = lower_text(source);
  if (internationalize && (local.ThousandSeparator != "," || local.DecimalSeparator != ".") &&
      (lower_source.find(".atd") != std::string::npos || lower_source.find(".ovdat") != std::string::npos)) {
    Internationalize(source, target);
    return;
  }
  // A copy cut short by a full disk must not stay under the real name.
  try {
    Copy_File_Safely(source, target);
  } catch (const EOsError& failure) {
    Zardoz_Error("CopyFile Error: Unable to copy " + source + " to " + target + ".\r\n" + failure.what());
    return;
  }
  // A copy keeps the source's date, as Update_Folder expects.
  if (const fs::file_time_type time = fs::last_write_time(source, ec); !ec) fs::last_write_time(target, time, ec);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

void TFolderProgress::Internationalize(const std::string& source, const std::string& destination) {
  Zardoz_Show_Line("Internationalizing " + destination + " ...");
  std::ifstream file(source, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.is_open()) {
    Zardoz_Error("CopyFile Error: Unable to copy " + source + " to " + destination + ".\r\nThe file cannot be read.");
    return;
  }
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  // The rewritten file keeps the line ends of the sample.
  const std::string line_end = bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::string localized;
  for (const std::string& line : Split_Message_Lines(bytes)) localized += Localize_Number_Text(line) + line_end;
  try {
    Save_File_Safely(destination, localized);
  } catch (const EOvError& error) {
    Zardoz_Error("CopyFile Error: Unable to copy " + source + " to " + destination + ".\r\n" + error.what());
  }
}

void Copy_Folder(const std::string& source_folder, const std::string& destination_folder, bool include_subfolders,
                 bool overwrite, bool internationalize, const std::string& mask) {
  copy_tree(source_folder, destination_folder, include_subfolders, overwrite, internationalize, mask, false);
}

void Update_Folder(const std::string& source_folder, const std::string& destination_folder, bool include_subfolders,
                   bool internationalize, const std::string& mask) {
  copy_tree(source_folder, destination_folder, include_subfolders, true, internationalize, mask, true);
}

bool Is_Subfolder_Path(const std::string& path, const std::string& other_path) {
  if (other_path.size() < path.size()) return false;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (upper_folder_copy(path[i]) != upper_folder_copy(other_path[i])) return false;
  return true;
}
