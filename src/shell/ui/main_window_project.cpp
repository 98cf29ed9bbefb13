// The main window's operations on the project folder (choose, set, move,
// rename, the project drop-down), its hooks into the download component and
// its help entries.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "commands/command_services.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/folder_copy.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/ui/help_window.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "datasheet/super_grid.h"
#include "platform/mem_ini_file.h"
#include "platform/zip_archive.h"
#include "shell/shell_services.h"
#include "commands/ui/hosted_pages.h"
#include "shell/ui/main_window.h"
#include "shell/ui/update_form.h"
#include "shell/update_answer.h"
#include "shell/url_grabber.h"

namespace fs = std::filesystem;

namespace {

// Changes which project folder is open, relocates or renames that folder, and handles what the
// download component delivers. A choice from the drop-down or the folder browser ends in
// Set_Project_Folder, which asks the child windows before it switches. Moving and renaming share
// one sequence: check everything, close database, dictionary and settings, move the folder, then
// hand the new path to GlobalObj. GlobalObj keeps the old path until that last step, and the
// recovery after a failed move depends on it. Downloads go through a single grabber, made on first
// use, whose callbacks lead back into this window.
constexpr const char* Browse_Entry = "Browse for project folder";
// Where the eight parts of the land-grid dataset are published.
constexpr const char* Landgrid_Path = "orvane/revisions/downloadables/";
// This path, like the land-grid one, is appended to TUrlGrabber::Server_Root(), whereas the video
// below is a complete address.
constexpr const char* Revisions_Page = "orvane/revisions/current_revisions.htm";
constexpr const char* Introductory_Video = "https://www.vantorel.com/videos/orvane_introduction.htm";

// Gives a folder one spelling, so that paths compare as equal and joining or taking the parent
// works: "/data/p1//" becomes "/data/p1". The last character is never removed, which keeps the
// root "/" intact.
std::string without_trailing_slash(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// The text with its first occurrence of what (compared ignoring case)
// replaced by with.
std::string replace_first_ignoring_case(const std::string& text, const std::string& what, const std::string& with) {
  // An empty search text would be found at position 0 and put the replacement in front of the
  // text.
  if (what.empty()) return text;
  // The position found in the lowered copy is used on the original, which relies on Lower_Case
  // keeping the length unchanged.
  const std::size_t at = Lower_Case(text).find(Lower_Case(what));
  if (at == std::string::npos) return text;
  return text.substr(0, at) + with + text.substr(at + what.size());
}

std::string replace_all_ignoring_case(const std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return text;
  std::string result;
  const std::string lowered = Lower_Case(text), wanted = Lower_Case(what);
  std::size_t from = 0;
  // The search resumes behind the match in the original text, never inside the replacement, so it
  // ends even when the new name contains the old. With "p1" to "p10", "p1_p1.zip" matches at 0 and
  // 3 and becomes "p10_p10.zip".
  for (std::size_t at; (at = lowered.find(wanted, from)) != std::string::npos; from = at + what.size())
    result += text.substr(from, at - from) + with;
  return result + text.substr(from);
}

// Every provider except SQL Server counts as embedded, meaning that the connection string holds a
// file path which must follow the folder. Without dm the answer is false.
bool embedded_project() { return dm && dm->ProviderSupp().ProviderType() != ptSqlServer; }

// Moves a folder, across file systems too (copy, then remove the source).
void move_folder(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return;
  // Only the cross-device error leads to the copy. Any other failure is thrown with the source
  // still in place, so the callers can reopen the project there.
  if (error != std::errc::cross_device_link) throw EOsError(error.message());
  fs::copy(from, to, fs::copy_options::recursive, error);
  if (error) throw EOsError(error.message());
  // The copy is complete by now, so trouble in removing the source is not reported and the move
  // counts as done.
  fs::remove_all(from, error);
}

// Extracts every entry into the folder, keeping the entries' folder names
// and replacing files that exist. An entry whose name would leave the folder
// (an absolute name or "..") refuses the whole archive before anything is
// written.
void Extract_Archive_Into(const std::string& archive, const std::string& folder) {
  platform::TZipReader reader(archive);
  const fs::path root = fs::path(folder).lexically_normal();
  std::vector<fs::path> targets;
  for (const platform::TZipEntry& entry : reader.Entries()) {
    std::string name = entry.Name;
    // Backslashes become slashes before the path is split, because outside Windows they are
    // ordinary characters and ".." would not be seen as a part of its own.
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path relative = fs::path(name).lexically_normal();
    // The test sees the normalised name: "a/../b" becomes "b" and passes, "a/../../b" becomes
    // "../b" and is refused. An empty name is refused too.
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
      throw EOvError("The archive entry " + entry.Name + " leaves its folder.");
    targets.push_back(root / relative);
  }
  // Targets were added in entry order, one per entry, so the same index serves both lists.
  for (std::size_t index = 0; index < targets.size(); ++index) {
    Zardoz_Show_Line("Extracting: " + reader.Entries()[index].Name);
    if (reader.Entries()[index].Directory) {
      fs::create_directories(targets[index]);
      continue;
    }
    // An archive may hold files without separate entries for their folders, so the parent is
    // created for each file.
    fs::create_directories(targets[index].parent_path());
    reader.Extract(index, targets[index].string());
  }
}

}  // namespace

// --- Choosing and setting the project folder ---------------------------------------------------

void TOV::define_project_folder() {
  // Without a project history the recent-projects list has nothing to offer
  // and only says so; the folder browser lets the user choose or make one.
  std::error_code no_history;
  const bool history = DNA && std::filesystem::exists(DNA->Project_History_Path, no_history);
  if (!history || GetVarBool("SYS", "PROMPT_FOR_ROOT_FOLDER", false)) {
    std::string folder = DNA ? DNA->User_Root_Folder : std::string();
    // The browser comes back after a folder that fails validation, starting from that choice,
    // until one is accepted or the user cancels.
    while (Browse_For_Folder("Choose a Project Folder", true, folder)) {
      if (TGlobalObj::ValidateFolder(without_trailing_slash(folder))) {
        Set_Project_Folder(without_trailing_slash(folder));
        return;
      }
    }
    return;
  }
  Command_Entry(recent_projects_command, Datasheet(), false);
}

// Nothing happens without GlobalObj or when the folder is already the current one. A refusal from
// any child window leaves the current project open.
void TOV::Set_Project_Folder(const std::string& folder_text) {
  const std::string folder = without_trailing_slash(folder_text);
  if (!GlobalObj || Texts_Equal(folder, GlobalObj->project_folder(), false)) return;
  bool CanClose = true;
  Close_Query_Children(CanClose, false);
  if (!CanClose) return;
  Zardoz_Log_Line("Changing project folder ...");
  if (BM) BM->Show_Location_Page(Active_Page() == 4);
  GlobalObj->Set_project_folder(folder);
}

// Reduces the list to this one entry; the full history is read again when the list is dropped
// down.
void TOV::Show_Project_Label(const std::string& text) {
  Project_Label->clear();
  Project_Label->addItem(QString::fromStdString(text));
  Project_Label->setCurrentIndex(0);
}

void TOV::Project_LabelDropDown() {
  Project_Label->clear();
  if (DNA) {
    std::ifstream history(DNA->Project_History_Path);
    for (std::string line; std::getline(history, line);) {
      // A history file with Windows line ends leaves a carriage return on each line elsewhere, and
      // the folder would then not be found.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) Project_Label->addItem(QString::fromStdString(line));
    }
  }
  // Project_LabelChange recognises this entry by its text, so list and comparison must share the
  // constant.
  Project_Label->addItem(QString::fromUtf8(Browse_Entry));
  // No entry is preselected, so picking the first one also counts as a change.
  Project_Label->setCurrentIndex(-1);
}

void TOV::Project_LabelChange(const QString& text) {
  const std::string chosen = text.toStdString();
  const std::string current = GlobalObj ? GlobalObj->project_folder() : std::string();
  std::error_code error;
  if (Texts_Equal(chosen, Browse_Entry, false)) {
    define_project_folder();
  } else if (fs::is_directory(chosen, error)) {
    Set_Project_Folder(chosen);
  } else {
    Zardoz_Warning("The selected project does not exist: \r\n [" + chosen + "]. " + "\r\n" + "\r\n" +
                   "Please select another project.");
  }
  // The label is taken from GlobalObj rather than from the choice, so a cancelled, refused or
  // missing folder puts the project still open back on display.
  Show_Project_Label(GlobalObj ? GlobalObj->project_folder() : current);
}

// --- Moving and renaming ---------------------------------------------------------------------------

void TOV::Move_Project_Folder() {
  // All questions and checks come before the database is closed, so each early return leaves the
  // project open; only a failure of the move itself needs undoing.
  if (!GlobalObj || GlobalObj->project_folder().empty()) return;
  bool CanClose = true;
  Close_Query_Children(CanClose, false);
  if (!CanClose) return;
  std::string parent = GlobalObj->project_folder();
  if (!Browse_For_Folder("Select a parent folder to move this folder to.", true, parent)) return;
  const std::string project = GlobalObj->project();
  const std::string old_folder = GlobalObj->project_folder();
  // The project keeps its own folder name below the chosen parent: moving "/data/p1" to "/archive"
  // gives "/archive/p1".
  const std::string new_folder = (fs::path(without_trailing_slash(parent)) / project).string();
  std::error_code error;
  if (fs::exists(new_folder, error)) {
    Zardoz_Warning("The destination folder already exists.\r\n" + new_folder);
    return;
  }
  // A folder cannot be moved into itself.
  if (Is_Subfolder_Path(new_folder, old_folder)) {
    Zardoz_Warning("The destination folder is a subfolder of the source folder.\r\n  Source: " + old_folder + "\r\n" +
                   "  Destination: " + new_folder);
    return;
  }
  if (Texts_Equal(new_folder, old_folder, false)) {
    Zardoz_Warning("You cannot move to the same directory as you are using.\r\n" + new_folder);
    return;
  }
  if (!TGlobalObj::ValidateFolder(new_folder)) return;
  if (!Zardoz_Confirm_Fmt("You are about to move your \"%s\" project to:\r\n%s\r\n\r\nAre you sure?", project,
                          new_folder))
    return;

  // The old values are taken before anything is closed, because the failure path puts them back.
  const std::string old_source = GetVarString("GENERAL", "DATA_SOURCE", dm ? dm->ConnectionString() : "");
  const std::string old_sheet = RU ? Datasheet()->File_Name : std::string();
  const bool embedded = embedded_project();
  dm->CloseDatabase();
  dmDict->CloseDictionary();
  // Only an embedded source contains the folder's path; a server connection string stays as it is.
  if (embedded) SetVarString("GENERAL", "DATA_SOURCE", replace_first_ignoring_case(old_source, old_folder, new_folder));
  // A datasheet file stored outside the project has no match and keeps its name.
  if (RU) Datasheet()->File_Name = replace_first_ignoring_case(old_sheet, old_folder, new_folder);
  // The changed settings are written and the settings object released before the folder moves, so
  // that the file travels with its new contents.
  Project_INI->UpdateFile();
  Project_INI.reset();
  try {
    move_folder(old_folder, new_folder);
  } catch (const std::exception& failure) {
    if (RU) Datasheet()->File_Name = old_sheet;
    // The settings must be loaded again from the old folder before DATA_SOURCE is set back, and
    // both must be done before the project is reopened.
    Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(old_folder, ""));
    SetVarString("GENERAL", "DATA_SOURCE", old_source);
    Reopen_Project_After_Rename_Error(failure.what());
    return;
  }
  // The working directory leaves the old folder first, as Windows does not remove a directory that
  // a process is using as its current one.
  fs::current_path(new_folder, error);
  // fs::remove deletes a directory only when it is empty, so an old folder that still holds files
  // remains.
  if (fs::exists(old_folder, error)) fs::remove(old_folder, error);
  GlobalObj->Set_project_folder(new_folder);
}

void TOV::Rename_Project_Folder() {
  if (!GlobalObj || GlobalObj->project_folder().empty()) return;
  bool CanClose = true;
  Close_Query_Children(CanClose, false);
  if (!CanClose) return;
  // The parent ends in a slash so that names can simply be appended: "/data/p1" gives "/data/",
  // and parent + old_name is the full folder again.
  const std::string parent = fs::path(GlobalObj->project_folder()).parent_path().string() + "/";
  const std::string old_name = GlobalObj->project();
  bool accepted = false;
  const std::string new_name = Trim_Text(QInputDialog::getText(this, QStringLiteral("New name for this project"),
                                                               QStringLiteral("Name"), QLineEdit::Normal,
                                                               QString::fromStdString(old_name), &accepted)
                                             .toStdString());
  if (!accepted || new_name.empty() || Texts_Equal(new_name, old_name, false)) return;
  std::error_code error;
  if (fs::exists(parent + new_name, error)) {
    Zardoz_Error("Directory " + parent + new_name + " already exists.");
    return;
  }
  if (!TGlobalObj::ValidateFolder(parent + new_name)) return;

  const bool embedded = embedded_project();
  const std::string old_source = GetVarString("GENERAL", "DATA_SOURCE", dm->ConnectionString());
  const std::string old_sheet = RU ? Datasheet()->File_Name : std::string();
  dm->CloseDatabase();
  dmDict->CloseDictionary();
  if (RU) Datasheet()->File_Name = replace_first_ignoring_case(old_sheet, parent + old_name, parent + new_name);
  std::string source = old_source;
  if (embedded) {
    // Only the path of the database file changes, never the keywords.
    source = replace_first_ignoring_case(source, parent + old_name, parent + new_name);
    // The folder part was replaced just above, the file name follows here: "/data/p1/p1.sqlite"
    // becomes "/data/p2/p1.sqlite", then "/data/p2/p2.sqlite". The slash and the extension keep
    // the match to the database file.
    source = replace_first_ignoring_case(source, "/" + old_name + ".sqlite", "/" + new_name + ".sqlite");
  }
  SetVarString("GENERAL", "DATA_SOURCE", source);
  Project_INI->UpdateFile();
  Project_INI.reset();
  // Restores the names and settings but not the folder. The folder must bear its old name again
  // before this is called, since the settings file is opened there.
  auto give_back = [&] {
    if (RU) Datasheet()->File_Name = old_sheet;
    Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(parent + old_name, ""));
    SetVarString("GENERAL", "DATA_SOURCE", old_source);
  };
  Zardoz_Show_Line("Renaming Directory \r\n" + parent + old_name + "\r\n" + "   to " + "\r\n" + parent + new_name);
  try {
    move_folder(parent + old_name, parent + new_name);
  } catch (const std::exception& failure) {
    give_back();
    Reopen_Project_After_Rename_Error(
        "\r\n ** Make sure you do not have the directory or any of the files open in another window. **\r\n ** "
        "Renaming Directory FAILED **\r\n" +
        std::string(failure.what()));
    return;
  }
  if (!embedded) {
    Zardoz_Error(
        "The database will not be renamed! Do this through the database server then edit the connection. (Project "
        "Folder | Database Settings)");
  } else {
    // The folder already has its new name at this point while the database file inside still has
    // the old one.
    const std::string old_database = parent + new_name + "/" + old_name + ".sqlite";
    Zardoz_Log_Line("Looking for: " + old_database);
    // A project without a database file of that name skips this step and goes on to the backups.
    if (fs::exists(old_database, error)) {
      const std::string new_database = parent + new_name + "/" + new_name + ".sqlite";
      Zardoz_Show_Line("Renaming Database \r\n  " + old_database + "\r\n   to \r\n  " + new_database);
      fs::rename(old_database, new_database, error);
      if (error) {
        // The folder goes back first, because give_back and the reopening both look for files
        // under the old name.
        fs::rename(parent + new_name, parent + old_name, error);
        give_back();
        Reopen_Project_After_Rename_Error(
            "\r\n ** Make sure you do not have the database open in another window. **\r\n ** Renaming Database "
            "FAILED **");
        return;
      }
    }
  }
  // Backups keep their contents; their names and database entries follow the project's name.
  const fs::path backups = fs::path(parent + new_name) / "Backup";
  // A missing Backup folder sets the error and ends the loop before its first pass; backups are
  // optional.
  for (fs::directory_iterator it(backups, error), end; !error && it != end; it.increment(error)) {
    if (!Texts_Equal(it->path().extension().string(), ".zip", false)) continue;
    const std::string old_file = it->path().filename().string();
    const std::string new_file = replace_all_ignoring_case(old_file, old_name, new_name);
    Zardoz_Show_Line("Renaming Backup \r\n  " + backups.string() + "/" + old_file + " to \r\n  " + backups.string() +
                     "/" + new_file);
    // A separate error variable keeps one failed backup from ending the loop, whose condition
    // tests the outer one.
    std::error_code rename_error;
    fs::rename(it->path(), backups / new_file, rename_error);
    if (rename_error) {
      Zardoz_Show_Line(" ** Renaming Backup FAILED **");
      continue;
    }
    // The archive's file name has already changed here. A failure inside one archive is shown and
    // the next is tried; the project rename stands either way.
    try {
      const std::string archive = (backups / new_file).string();
      platform::TZipReader reader(archive);
      Zardoz_Log_Line("Looking at Backup: " + archive + " (" + std::to_string(reader.Entries().size()) + " files)");
      for (const platform::TZipEntry& entry : reader.Entries()) Zardoz_Log_Line("Looking at file entry: " + entry.Name);
      platform::Rename_Zip_Entries(archive, [&](const std::string& name) {
        // Entries other than databases are returned unchanged and so keep their names.
        if (!Texts_Equal(fs::path(name).extension().string(), ".sqlite", false)) return name;
        const std::string renamed = replace_all_ignoring_case(name, old_name, new_name);
        Zardoz_Show_Line("Renaming in Backup (" + archive + ")\r\n  Database " + name + " to " + renamed);
        return renamed;
      });
    } catch (const std::exception& failure) {
      Zardoz_Show_Line(std::string(" ** UNSUCCESSFUL - error: ") + failure.what());
    }
  }
  fs::current_path(parent + new_name, error);
  if (fs::exists(parent + old_name, error)) fs::remove(parent + old_name, error);
  // Comes last, when folder, database and backups have their final names, because from here on
  // GlobalObj reports the new path.
  GlobalObj->Set_project_folder(parent + new_name);
}

// Serves a failed move as well as a failed rename. It relies on GlobalObj still holding the old
// folder and on the caller having restored DATA_SOURCE, from which the connection is made.
void TOV::Reopen_Project_After_Rename_Error(const std::string& text) {
  Zardoz_Error(text);
  const std::string folder = GlobalObj->project_folder();
  try {
    dmDict->OpenDictionary(folder + "/System");
    if (!Project_INI) Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(folder, ""));
    dm->SetConnectionString(GetVarString("GENERAL", "DATA_SOURCE", std::string()));
    dm->OpenDatabase();
  } catch (const std::exception& failure) {
    // A second failure is reported, not thrown, and the remaining steps are skipped, so the
    // project may stay closed.
    Zardoz_Error(failure.what());
  }
}

// --- Downloads ---------------------------------------------------------------------------------------

TUrlGrabber* TOV::Get_Url_Grabber() {
  // The guarded pointer becomes null when the grabber is destroyed, so the next call makes a new
  // one.
  if (fGrabber) return fGrabber;
  fGrabber = new TUrlGrabber(this);
  fGrabber->OnFoundNewer = [this](TUrlGrabber* grabber, bool& AContinue, const std::string& DownDir) {
    Newer_Version_Found(grabber, AContinue, DownDir);
  };
  fGrabber->OnFileReady = [this](const std::string& path) { Open_Downloaded_File(path); };
  // Mode 1, also the default, leaves the proxy untouched. The settings are read only when a
  // grabber is made, so later changes do not reach an existing one.
  const int mode = GetVarInt("SYS", "USE_PROXY", 1);
  if (mode != 1)
    fGrabber->SetProxy(mode, GetVarString("SYS", "PROXY_ADDRESSES", ""), GetVarString("SYS", "PROXY_IGNORELIST", ""),
                       GetVarString("SYS", "PROXY_USERNAME", ""), GetVarString("SYS", "PROXY_PASSWORD", ""));
  return fGrabber;
}

// The install information is read before each check, from the same section that
// Open_Downloaded_File saves to after an installation.
void TOV::Check_For_Update(bool SilentMode) {
  TUrlGrabber* grabber = Get_Url_Grabber();
  grabber->ReadInstallInfo(DNA ? DNA->Global_INI.get() : nullptr, "GENERAL");
  grabber->CheckforUpdate(SilentMode, "Orvane16", std::string());
}

void TOV::Newer_Version_Found(TUrlGrabber* grabber, bool& AContinue, const std::string& DownDir) {
  TUpdateFormOV form(this);
  // The box means the opposite of the stored setting, hence the negation here and again when
  // saving. With CHECK_VERSION unset the box starts ticked.
  form.Disable_Check->setChecked(!GetVarBool("SYS", "CHECK_VERSION", false));
  form.Show_Page(TUrlGrabber::Server_Root() + Revisions_Page);
  grabber->ShowUpdateForm(form, AContinue, DownDir);
  SetVarBool("SYS", "CHECK_VERSION", !form.Disable_Check->isChecked());
}

void TOV::download_landgrid() {
  const std::string folder = DNA ? DNA->Landgrid_Folder() : std::string();
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Download Plattora...";
  request.text = Format_Text(
      "The Vantorel Plattora (350+MB) has not been installed within the \"%s\" folder on this machine.\r\nDo you "
      "want to download and install it now?",
      folder);
  request.with_cancel = true;
  // Cancel is the default, so pressing Enter by accident does not start a large download.
  request.default_answer = TMessageAnswer::Cancel;
  if (Show_Message_Request(request) != TMessageAnswer::Ok) return;
  const TLandgridDownload parts = Missing_Landgrid_Parts(folder, TUrlGrabber::Server_Root() + Landgrid_Path);
  // Nothing is requested when no part is missing.
  if (!parts.Urls.empty()) Get_Url_Grabber()->DownloadFiles(parts.Urls, &parts.Destinations);
  Zardoz_Information("Please try the Coordinate conversion when the download is complete.");
}

void TOV::download_samples() {
  // Without a connection the command ends silently.
  if (Shell_Services().Is_Internet_Connected()) Get_Url_Grabber()->ShowDownloadList(std::string());
}

void TOV::Open_Downloaded_File(const std::string& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return;
  // The installer is recognised by file name before the extension is looked at, so it is never
  // unpacked or opened as an ordinary document.
  if (fGrabber && Texts_Equal(fs::path(path).filename().string(), fGrabber->InstFilename, false)) {
    fGrabber->InstallNewVersion(true);
    fGrabber->SaveInstallInfo(DNA ? DNA->Global_INI.get() : nullptr, "GENERAL");
    return;
  }
  if (Texts_Equal(fs::path(path).extension().string(), ".zip", false)) {
    const std::string root = DNA ? DNA->User_Root_Folder : std::string();
    try {
      Extract_Archive_Into(path, root);
    } catch (const std::exception& failure) {
      // The detailed reason goes to the log while the user sees only a general warning.
      Zardoz_Log_Line(failure.what());
      Zardoz_Warning("Error Extracting files.");
    }
    Zardoz_Close();
    return;
  }
  // Whatever is neither the installer nor a zip archive is opened as a document.
  Open_Document_Minimize(path, false);
}

// --- Help ---------------------------------------------------------------------------------------------

void TOV::Help_Contents() { Show_Help_Topic("index.htm"); }

void TOV::Tutorials() { Show_Help_Topic("what_would_you_like_to_do.htm"); }

void TOV::Globrix_Video_Button_Click() { Open_Document_Minimize(Introductory_Video, false); }
