// The viewer frame's documents (reading, appending, saving, recent files),
// its scene-tree edits and the stand-alone viewer window.

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Scenaro3D/slice.h"
#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/cutout.h"
#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/scene_file.h"
#include "Scenaro3D/scene_images.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_tree_writer.h"
#include "Scenaro3D/strat_unit.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/scene_text_file.h"
#include "Scenaro3D/ui/dialogs/object_dialogs.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"

#include <functional>
#include "commands/command_outputs.h"
#include "commands/command_services.h"
#include "commands/ui/file_dialogs.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/save_question.h"
#include "core/text_utilities.h"
#include "core/ui/interface_conveniences.h"
#include "core/ui/viewer_window_services.h"
#include "core/zardoz.h"
#include "platform/zip_archive.h"
#include "platform/run_journal.h"

namespace fs = std::filesystem;

namespace s3d_documents_detail {

// History() passes this to the recent-file list as its capacity.
constexpr std::size_t Recent_Capacity = 10;

// Only the file name counts, not its folder: "My Untitled 2.Du3Z" matches, "C:/untitled/a.Du3Z"
// does not. The word may stand anywhere in the name, unlike in OpenFile() and SaveAs(), which test
// for a leading "untitled".
bool name_has_untitled(const std::string& name) {
  return Contains_Ignoring_Case(fs::path(name).filename().string(), "untitled");
}

// 1 scene XML, 2 older scene XML, 3 old tagged text, 0 unknown.
int kind_of(const std::string& name) {
  // Lower-cased so that ".Du3Z" and ".DU3Z" compare equal. Only the last extension counts:
  // "model.v2.Du3Z" gives ".du3z".
  const std::string ext = Lower_Case(fs::path(name).extension().string());
  if (ext == ".du3z") return 1;
  if (ext == ".s3dxml" || ext == ".xml") return 2;
  if (ext == ".s3d") return 3;
  return 0;
}

// Made absolute first, so that a bare "a.Du3Z" gives the current directory and not an empty
// folder.
std::string folder_of(const std::string& name) {
  const fs::path parent = fs::absolute(fs::path(name)).parent_path();
  return parent.string();
}

// The error_code form does not throw when the file is missing or locked, so this can be called
// before a file exists and from a catch block.
void remove_quietly(const std::string& name) {
  std::error_code ec;
  fs::remove(name, ec);
}

// The scene save dialog. A name typed without an extension gets ".Du3Z":
// without it the file would be missing from the Project Manager, could not
// be opened by its extension, and a later Save would write the old text
// format into it. The chosen filter is returned for the format choice.
QString ask_scene_save_name(QWidget* parent, const std::string& folder, const std::string& proposed,
                            QString* filter) {
  TCommandFileRequest request;
  request.Title = "Save As";
  request.Folder = QString::fromStdString(folder);
  request.File_Name = QString::fromStdString(proposed);
  request.Filter = "Scenaro3D (*.Du3Z)|*.Du3Z|All Files (*.*)|*.*";
  request.Default_Suffix = "Du3Z";
  std::string chosen;
  // A cancelled dialog gives an empty string, which callers must test for. The filter pointer may
  // be null when the caller has no use for the choice.
  return Ask_Save_File_Name(parent, request, chosen, filter) ? QString::fromStdString(chosen) : QString();
}

}  // namespace s3d_documents_detail

// --- Reading --------------------------------------------------------------------------------------------

bool TS3DFrm::IsEmptyScene() const { return m_roots.Data->Count() == 0 && m_roots.Legends->Count() == 0; }

// Empties the scene but keeps the two root items. The dialogs go first, because they belong to
// items that are deleted just below.
void TS3DFrm::ClearTree() {
  Close_Object_Options(*this, nullptr);
  CloseItemDialogs(m_roots.Data);
  CloseItemDialogs(m_roots.Legends);
  while (m_roots.Data->Count() > 0) m_roots.Data->DeleteChild(m_roots.Data->Child(m_roots.Data->Count() - 1));
  // Taken from the end, so that no remaining child changes its index during the loop.
  while (m_roots.Legends->Count() > 0)
    m_roots.Legends->DeleteChild(m_roots.Legends->Child(m_roots.Legends->Count() - 1));
  // While m_filling_tree is set, tree_item_changed() ignores changes to the controls. The earlier
  // value is put back instead of false, so that a caller that had already set it stays muted.
  const bool was = m_filling_tree;
  m_filling_tree = true;
  // takeChildren() only detaches the controls; they then belong to nobody and must be deleted
  // here.
  qDeleteAll(m_views->takeChildren());
  m_filling_tree = was;
  m_bookmarks.clear();
  m_state.Bookmarks.clear();
  // The controls still hold pointers to the deleted items until this rebuild replaces them, so it
  // has to come before anything looks an item up through the tree.
  ShowSceneTree();
  if (FileLb) FileLb->clear();
}

// Appends its problems to LastWarnings without clearing it; after_read() relies on that to tell
// the new ones from the old.
void TS3DFrm::load_grid_data(TSceneTreeItem& parent) { Load_Scene_Item_Data(parent, LastWarnings); }

// Shared last stage of read_scene() and display_graphic(). It runs after a failed read as well, so
// that extent, tree and file list agree with whatever did arrive.
void TS3DFrm::after_read() {
  // Objects whose data did not load are left out of the scene; the user is
  // told which and why, in the run log and at once.
  const std::size_t earlier = LastWarnings.size();
  load_grid_data(*m_roots.Data);
  // Only the entries added by the data load are shown: with 2 earlier warnings and 5 now, entries
  // 2, 3 and 4. The earlier ones were logged by LoadXmlScene().
  if (LastWarnings.size() > earlier) {
    std::string text;
    for (std::size_t k = earlier; k < LastWarnings.size(); ++k) {
      Zardoz_Log_Line(LastWarnings[k]);
      text += (text.empty() ? "" : "\r") + LastWarnings[k];
    }
    ShowMessage(text);
  }
  // The box of every object now in the scene: after an append to a scene
  // that was not empty this is the box enclosing both.
  TWorldDim dim = TWorldDim::Empty();
  Add_Item_Extent(*m_roots.Data, dim);
  FileWorldDim = dim;
  // The box comes from the items alone, so the exaggeration set by the loader is carried over
  // before WorldDim is overwritten on the next line. Swapping the two lines would lose it.
  FileWorldDim.VertExag = WorldDim.VertExag;
  WorldDim = FileWorldDim;
  CalculateWorldScaleAndTranslation(false);
  AddBookmark("Default View", true);
  ShowSceneTree();
  if (m_data_control) m_data_control->setExpanded(true);
  RebuildFileList();
}

// Common frame for both file formats. The read callback does the format's own work and reports
// failure by throwing; the name, saved flag, extent and display are handled here.
bool TS3DFrm::read_scene(const std::string& file_name, bool append, const std::function<void()>& read) {
  Lock();
  bool result = false;
  // The old scene is dropped before reading starts, so any question about unsaved changes has to
  // be put by the caller, as open_dialog() and HistoryItemClick() do.
  if (!append) ClearTree();
  try {
    // Set before read() runs, so that the reader already works with the folder of the file being
    // read.
    m_curr_dir = s3d_documents_detail::folder_of(file_name);
    m_scene.CurrDir = m_curr_dir;
    read();
    // An append changes the open document, which keeps its own name and becomes modified. A plain
    // read takes over the name and starts out as saved.
    if (append) {
      SetSaved(false);
    } else {
      m_file_name = file_name;
      SetSaved(true);
    }
    result = true;
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", "Error reading \"" + file_name + "\" - " + failure.what());
  }
  // Outside the try block, so it also follows a failure that has just been reported.
  after_read();
  // Surfaces that read their grid files showed the grid load's progress;
  // nothing else would close it once the scene is open.
  Zardoz_Close();
  // After an append the user keeps the view he was working in.
  if (result && !append) Show_Last_View();
  UpdateCaption();
  UnLock();
  Render();
  return result;
}

// Reads kinds 1 and 2. Anything thrown inside the lambda, by the file or the document reader, ends
// up in the error message of read_scene().
bool TS3DFrm::LoadXmlScene(const std::string& file_name, bool append) {
  return read_scene(file_name, append, [&] {
    pugi::xml_document document;
    Load_Scene_File(file_name, document);
    m_state.Warnings.clear();
    // Reset first, so that a file without an exaggeration does not inherit that of the previous
    // scene.
    WorldDim.VertExag = 1;
    // The reader gets the question as a callback, so the user decides before the current tables
    // are overwritten.
    Read_Scene_Document(document, m_scene, m_state, append, [this] {
      return AskYesNo("Scenaro3D", "Do you want to overwrite the current Stratigraphy, \r\nLithology and Well "
                                   "Construction tables?");
    });
    // Replaces the warnings of the previous read. after_read() later adds the data problems behind
    // these and logs only its own, which is why these are logged here.
    LastWarnings = m_state.Warnings;
    for (const std::string& warning : LastWarnings) Zardoz_Log_Line(warning);
    // A stored value of zero or less is ignored and the scene stays at 1; a stored 5 is taken
    // over.
    if (m_state.HasVertExag && m_state.VertExag > 0) WorldDim.VertExag = m_state.VertExag;
    apply_document_state(append);
  });
}

bool TS3DFrm::LoadTextScene(const std::string& file_name, bool append) {
  return read_scene(file_name, append, [&] {
    TS3DFile reader(m_scene);
    // Lets the user stop at a problem or carry on with the rest of the file.
    reader.Ask_Abort = [](const std::string& problem) {
      return AskYesNo("Error", problem + "\r\n\r\nDo you want to abort?", false);
    };
    // The result is kept instead of tested at once, so that the problems reach the log even when
    // the read failed.
    const bool read = reader.LoadToTree(file_name, append);
    for (const std::string& problem : reader.Problems) Zardoz_Log_Line(problem);
    // Turned into an exception so that read_scene() handles it like a failed XML read: message
    // shown, name and saved flag left alone.
    if (!read) throw EOvError(reader.Error.empty() ? std::string("The file could not be read.") : reader.Error);
    WorldDim.VertExag = 1;
  });
}

// Opens or appends a file of any known kind. Older kinds that are opened, not appended, are saved
// under a new .Du3Z name straight away. The return value tells whether the scene was read, not
// whether that save succeeded; the saved flag tells the latter.
bool TS3DFrm::OpenSceneFile(const std::string& file_name, int kind, bool append) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on every way out, of which there are several below.
  struct TRestore {
    ~TRestore() { QApplication::restoreOverrideCursor(); }
  } restore;
  // Kind 1 is an order to read the file as scene XML whatever its extension; any other value is
  // replaced by what the extension says.
  if (kind != 1) kind = s3d_documents_detail::kind_of(file_name);
  std::string target = file_name;
  // The new name is asked for before anything is loaded, so that declining or cancelling leaves
  // the current scene untouched.
  if ((kind == 2 || kind == 3) && !append) {
    if (!AskYesNo("Scenaro3D", file_name + " is an older file type. Do you want to rename and save?")) return false;
    const QString chosen =
        s3d_documents_detail::ask_scene_save_name(this, fs::path(file_name).parent_path().string(),
                                                  fs::path(file_name).replace_extension(".Du3Z").string(), nullptr);
    if (chosen.isEmpty()) return false;
    target = chosen.toStdString();
  }
  bool ok = false;
  switch (kind) {
    case 1:
    case 2:
      ok = LoadXmlScene(file_name, append);
      break;
    case 3:
      ok = LoadTextScene(file_name, append);
      break;
    default:
      ShowError("Scenaro3D", file_name + " is of an unknown file type.");
      return false;
  }
  if (!ok) return false;
  // read_scene() has stored the old file's name and marked the scene saved. Both are corrected:
  // the document is now the target, and it counts as saved only if writing it worked.
  if ((kind == 2 || kind == 3) && !append) {
    m_file_name = target;
    SetSaved(SaveScene(target, true));
    UpdateCaption();
  }
  if (!append) {
    // The target may lie in another folder than the file that was read, so the current folder is
    // derived again from the final name.
    m_curr_dir = s3d_documents_detail::folder_of(m_file_name);
    m_scene.CurrDir = m_curr_dir;
  }
  return true;
}

// Reads the file as scene XML without looking at its extension and asks nothing about the scene it
// replaces. The KMZ export and the coordinate conversion use it to reload their scratch files.
void TS3DFrm::OpenFile(const std::string& file_name) {
  Lock();
  LoadXmlScene(file_name, false);
  m_file_name = file_name;
  // A scene handed over by another viewer or a conversion: shown as new
  // work and its scratch file removed.
  if (fs::path(file_name).filename().string().rfind("untitled", 0) == 0) {
    // Marked unsaved because the file is about to be gone. The "untitled" name stays, so Save()
    // will ask for a real one. The test is on the start of the name: "untitled_orig.Du3Z" is
    // treated as scratch, "site untitled.Du3Z" is not.
    SetSaved(false);
    s3d_documents_detail::remove_quietly(file_name);
  } else {
    AddRecentFile(file_name);
    SetSaved(true);
  }
  UpdateCaption();
  UnLock();
  Render();
}

// Shows a document held in memory. No file stands behind it, so the project folder serves as the
// current folder and the result is unsaved under an "untitled" name.
void TS3DFrm::display_graphic(const pugi::xml_document& document) {
  ClearTree();
  m_curr_dir = Current_Project_Folder();
  m_scene.CurrDir = m_curr_dir;
  Lock();
  try {
    m_state.Warnings.clear();
    // No question callback is passed here, unlike in LoadXmlScene().
    Read_Scene_Document(document, m_scene, m_state, false);
    LastWarnings = m_state.Warnings;
    apply_document_state(false);
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", failure.what());
  }
  UnLock();
  // Must precede after_read(), which carries WorldDim.VertExag into the new extent.
  WorldDim.VertExag = 1;
  after_read();
  m_file_name = "untitled.Du3Z";
  SetSaved(false);
  Render();
}

// Takes ownership of the scene and frees it on return; a null pointer does nothing. The process id
// in the scratch name keeps two running viewers from writing the same file.
void TS3DFrm::display_graphic(std::unique_ptr<IScene3D> scene) {
  if (!scene) return;
  // The engine's scene reaches the viewer the way every scene does: as a
  // document read from the file it writes.
  const std::string scratch =
      (fs::temp_directory_path() / ("untitled_" + std::to_string(QApplication::applicationPid()) + ".Du3Z")).string();
  try {
    scene->Save_To_File(scratch);
    pugi::xml_document document;
    Load_Scene_File(scratch, document);
    display_graphic(document);
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", failure.what());
  }
  // Reached after success and failure alike, since the catch block does not leave the method. A
  // companion file with ".old" added is removed as well.
  s3d_documents_detail::remove_quietly(scratch);
  s3d_documents_detail::remove_quietly(scratch + ".old");
}

// --- Saving ---------------------------------------------------------------------------------------------

bool TS3DFrm::SaveScene(const std::string& file_name, bool as_xml) {
  try {
    if (as_xml) {
      Store_Last_View();
      pugi::xml_document document;
      // Once a scene has an exaggeration it keeps one. A new scene at 1 records none; at 5 it
      // records 5; set back to 1 later, it records 1, because HasVertExag stays true.
      if (m_state.HasVertExag || WorldDim.VertExag != 1) {
        m_state.HasVertExag = true;
        m_state.VertExag = WorldDim.VertExag;
      }
      // Has to run before the writer, which takes coordinates, reference and bookmarks from
      // m_state.
      take_document_state();
      TXMLWrite writer(m_state.HasVertExag ? m_state.VertExag : WorldDim.VertExag);
      writer.ProcessTree(&m_scene, m_state.Coordinates, m_state.Reference, m_state.Bookmarks);
      writer.SaveToFile(file_name);
    } else {
      // The older text format; no exaggeration and no last view are gathered for it here.
      TS3DFile writer(m_scene);
      // The reference block is the viewer's own.
      take_document_state();
      writer.Reference = m_state.Reference;
      if (!writer.SaveTreeAsText(file_name))
        throw EOvError(writer.Error.empty() ? "The scene could not be written." : writer.Error);
    }
    return true;
  } catch (const std::exception& failure) {
    // The user has been told by the time false is returned, so callers only need to set the saved
    // flag and must not report again.
    ShowError("Scenaro3D", "Error saving \"" + file_name + "\" - " + failure.what());
    return false;
  }
}

// Saves under the current name, or hands over to SaveAs() when that name cannot be used. Callers
// learn the outcome from fSaved, which stays false after a failure or a cancelled dialog.
void TS3DFrm::Save() {
  if (Lower_Case(fs::path(m_file_name).extension().string()) == ".s3dxml") {
    ShowMessage("Modifications to this file can't be saved in the S3DXML format.\r\nSave as Du3Z instead.");
    SaveAs();
    return;
  }
  if (s3d_documents_detail::name_has_untitled(m_file_name)) {
    SaveAs();
    return;
  }
  const std::string ext = Lower_Case(fs::path(m_file_name).extension().string());
  // The format follows the extension: .du3z and .xml are written as XML, any other name as text.
  const bool saved = SaveScene(m_file_name, ext == ".du3z" || ext == ".xml");
  SetSaved(saved);
  if (saved) SavePreview(m_file_name);
}

// With a name given, no dialog appears and the file is written as XML. Without one, the dialog
// returns until the name is acceptable or the user cancels.
bool TS3DFrm::SaveAs(const std::string& file_name) {
  std::string name = file_name;
  bool as_xml = true;
  while (name.empty()) {
    QString filter;
    const QString chosen = s3d_documents_detail::ask_scene_save_name(this, m_curr_dir, "", &filter);
    if (chosen.isEmpty()) return false;
    // OpenFile() deletes files whose name starts with "untitled" once they are read, so a user's
    // own scene must not be called that. Case is ignored: "Untitled 3" is refused too.
    if (Lower_Case(fs::path(chosen.toStdString()).filename().string()).rfind("untitled", 0) == 0) {
      ShowMessage("You should not save your file as \"untitled.Du3Z\".\r\nEnter another name.");
      continue;
    }
    name = chosen.toStdString();
    // Choosing "All Files" selects the text format; the Scenaro3D filter selects XML.
    as_xml = !filter.startsWith("All Files");
  }
  const bool ok = SaveScene(name, as_xml);
  SetSaved(ok);
  if (ok) {
    // Taken over only after a successful save, so a failed one leaves the document under its
    // former name.
    m_file_name = name;
    AddRecentFile(name);
    SavePreview(name);
  }
  UpdateCaption();
  return ok;
}

void TS3DFrm::New() {
  if (!fSaved && !IsEmptyScene()) {
    const int answer = Ask_Save_Changes(m_file_name, "scene", 0);
    // Answer 2 cancels and 6 saves first; any other answer goes on and drops the changes.
    if (answer == 2) return;
    if (answer == 6) {
      Save();
      // Save() may have failed or its dialog may have been cancelled; the scene is then kept.
      if (!fSaved) return;
    }
  }
  ClearTree();
  m_file_name = "untitled";
  // Unsaved from the start, yet closing it raises no question, because Needs_Save_Question()
  // passes over an empty scene.
  SetSaved(false);
  Render();
}

bool TS3DFrm::Needs_Save_Question() const {
  // Reminders are on until the user turns them off: a setting never read
  // before must not let a modified scene close without a question.
  if (!GetVarBool("SYS", "REMINDERS", true) || IsEmptyScene()) return false;
  // An untitled scene is asked about even when it is flagged as saved.
  return !fSaved || s3d_documents_detail::name_has_untitled(m_file_name);
}

// Returns true when the current scene may be replaced or closed. Callers must stop on false.
bool TS3DFrm::QuerySaveChanges() {
  if (!Needs_Save_Question()) return true;
  // Generated names such as "untitled_123.Du3Z" are shown simply as "untitled".
  const int answer = Ask_Save_Changes(s3d_documents_detail::name_has_untitled(m_file_name) ? "untitled" : m_file_name, "scene", 0);
  if (answer == 2) return false;
  // A save that failed or whose Save As was cancelled must keep the scene:
  // closing or replacing it now would lose the changes the user meant to keep.
  if (answer == 6) {
    Save();
    return fSaved;
  }
  return true;
}

// --- Zip ------------------------------------------------------------------------------------------------

bool TS3DFrm::ZipAllLinkedFiles(const std::string& zip_file) {
  // The scene goes beside the zip under the same base name: "site.zip" gives "site.Du3Z".
  const std::string scene_file = fs::path(zip_file).replace_extension(".Du3Z").string();
  bool ok = false;
  // The archive is built under this name and renamed when complete, so an existing zip stays as it
  // was if anything fails on the way.
  const std::string temporary = zip_file + ".tmp";
  s3d_documents_detail::remove_quietly(temporary);
  try {
    if (!SaveScene(scene_file, true)) throw EOvError("The scene could not be saved");
    // The scene file, then every data file its objects name that exists,
    // each once, stored by its place relative to the zip file's folder.
    const fs::path root = fs::absolute(fs::path(zip_file)).parent_path();
    std::vector<platform::TZipSource> sources;
    std::set<std::string> taken;
    // Adds one file if it exists. Empty names and missing files are passed over without stopping
    // the zip.
    const auto add = [&](const std::string& name) {
      std::error_code ec;
      if (name.empty() || !fs::is_regular_file(name, ec)) return;
      const fs::path full = fs::absolute(fs::path(name));
      fs::path entry = full.lexically_relative(root);
      // With the zip in C:/p, C:/p/data/a.grd is stored as data/a.grd. A file outside that folder,
      // such as C:/q/b.grd, is stored as plain b.grd, so that no entry leads out of the folder. An
      // empty result means that no relative path exists, for instance on another drive.
      if (entry.empty() || *entry.begin() == "..") entry = full.filename();
      // Entry names are compared without case, so A.grd and a.grd in one folder count as the same
      // entry; the first one added stays.
      if (!taken.insert(Lower_Case(entry.generic_string())).second) return;
      sources.push_back({entry.generic_string(), full.string()});
    };
    add(scene_file);
    for (const std::string& name : TS3DFile(m_scene).LinkedDataFiles()) add(name);
    platform::Write_Zip(temporary, sources, std::string(), {});
    fs::rename(temporary, zip_file);
    platform::Flush_Folder_Of(fs::path(zip_file).string());
    ok = true;
  } catch (const std::exception& failure) {
    s3d_documents_detail::remove_quietly(temporary);
    ShowError("Scenaro3D", std::string(failure.what()) + " - unable to create the zip file.");
  }
  // The scene file was written only for the archive, unless it is the open document itself. In
  // that case it stays, and a finished zip means the document has been saved too.
  if (Lower_Case(fs::absolute(scene_file).string()) !=
      Lower_Case(fs::absolute(m_file_name).string()))
    s3d_documents_detail::remove_quietly(scene_file);
  else if (ok)
    SetSaved(true);
  UpdateCaption();
  return ok;
}

// --- Linked files and recent files ----------------------------------------------------------------------

std::vector<std::string> TS3DFrm::LinkedFiles() const {
  // TS3DFile takes a modifiable scene, hence the cast; here it is only used to list names.
  TS3DFile lister(const_cast<TS3DScene&>(m_scene));
  std::vector<std::string> names = lister.CreateZipList(m_file_name);
  // The first name is the scene file itself.
  if (!names.empty()) names.erase(names.begin());
  std::vector<std::string> shown;
  for (const std::string& name : names) {
    const std::string only = fs::path(name).filename().string();
    // Objects without a data file can yield an empty name or the word "undefined"; neither is
    // shown.
    if (only.empty() || Lower_Case(only) == "undefined") continue;
    // Files are shown by bare name, so equal names from different folders appear once. The linear
    // search keeps the order in which they were found.
    if (std::find(shown.begin(), shown.end(), only) == shown.end()) shown.push_back(only);
  }
  return shown;
}

void TS3DFrm::RebuildFileList() {
  if (!FileLb) return;
  FileLb->clear();
  for (const std::string& name : LinkedFiles()) FileLb->addItem(QString::fromStdString(name));
}

// Created on first use, when the program environment is looked up for the path of the list.
// Without an environment the path is empty.
THistoryList& TS3DFrm::History() {
  if (!m_history) {
    const std::string file = DNA ? DNA->DU3Z_History_Path : std::string();
    m_history = std::make_unique<THistoryList>(static_cast<std::int32_t>(s3d_documents_detail::Recent_Capacity),
                                               nullptr, file);
  }
  return *m_history;
}

// Reloaded on every call. The reference points into the shared list, whose entries change with the
// next load or added name, so copy it to keep it.
const std::vector<std::string>& TS3DFrm::RecentFiles() {
  History().Load();
  return History().Entries;
}

void TS3DFrm::load_recent_files() { History().Load(); }

void TS3DFrm::AddRecentFile(const std::string& file_name) {
  // Other viewers may have added names meanwhile.
  THistoryList& history = History();
  history.Load();
  try {
    // Stored as an absolute path, so the entry still works from another current directory. A
    // failure is only logged, because the scene itself has been opened or saved by then.
    history.AddFile(fs::absolute(file_name).string());
  } catch (const std::exception& failure) {
    Zardoz_Log_Line(std::string("The recent scene list was not saved: ") + failure.what());
  }
}

// False means that nothing was opened: the file is missing, the save question was cancelled or the
// read failed. The file is checked first, so that a vanished entry does not raise the save
// question for nothing.
bool TS3DFrm::HistoryItemClick(const std::string& file_name, bool append) {
  std::error_code ec;
  if (!fs::is_regular_file(file_name, ec)) return false;
  if (!append && !QuerySaveChanges()) return false;
  if (!OpenSceneFile(file_name, 0, append)) return false;
  AddRecentFile(file_name);
  return true;
}

void TS3DFrm::refresh_recent_menus() {
  THistoryList& history = History();
  history.Load();
  // Runs parallel to Entries: caption i belongs to entry i.
  const std::vector<std::string> captions = history.MenuCaptions();
  for (QMenu* menu : {OpenRecentMenu, AppendRecentMenu}) {
    if (!menu) continue;
    menu->clear();
    const bool append = menu == AppendRecentMenu;
    for (std::size_t i = 0; i < history.Entries.size(); ++i) {
      // Copied for the lambda, because a click can reload the history and change Entries while the
      // action still needs its name.
      const std::string name = history.Entries[i];
      QAction* action = menu->addAction(QString::fromStdString(captions[i]), this,
                                        [this, name, append] { HistoryItemClick(name, append); });
      action->setData(static_cast<int>(i));
      action->setToolTip(QString::fromStdString(name));
    }
    menu->setEnabled(!history.Entries.empty());
  }
}

void TS3DFrm::open_dialog(bool append) {
  // Asked before the file dialog opens. An append keeps the current scene, so it needs no
  // question.
  if (!append && !QuerySaveChanges()) return;
  QString filter;
  const QString chosen = QFileDialog::getOpenFileName(
      this, append ? "Append Du3Z File" : "Open Du3Z File", QString::fromStdString(Current_Project_Folder()),
      "Scenaro3D (*.Du3Z);;Orvane 15 (*.s3dxml);;Scenaro3D (*.s3d);;All Files (*.*)", &filter);
  if (chosen.isEmpty()) return;
  // With the Du3Z filter the file is read as scene XML whatever its extension; with the others, 0
  // leaves the choice to the extension.
  const int kind = filter.contains("*.Du3Z") ? 1 : 0;
  // m_file_name and not the chosen name: an older file has been renamed to .Du3Z while it was
  // opened.
  if (OpenSceneFile(chosen.toStdString(), kind, append) && !append) AddRecentFile(m_file_name);
  Render();
}

// --- Scene tree -----------------------------------------------------------------------------------------

TSceneTreeItem* TS3DFrm::SceneItem(const QTreeWidgetItem* control) const {
  if (!control) return nullptr;
  // Bookmarks and reference switches carry no pointer and give null, which is how callers tell
  // them from scene objects.
  return static_cast<TSceneTreeItem*>(control->data(0, TS3DFrm::Scene_Item_Role).value<void*>());
}

// Searches the whole tree and returns null if the item has no control. Do not pass null: the first
// control without a scene item would match.
QTreeWidgetItem* TS3DFrm::ControlItem(const TSceneTreeItem* item) const {
  for (QTreeWidgetItemIterator it(DataTV); *it; ++it)
    if (SceneItem(*it) == item) return *it;
  return nullptr;
}

// Adds a control for each descendant, depth first. Callers set m_filling_tree beforehand, since
// every setting below counts as a change of the control.
void TS3DFrm::add_scene_items(TSceneTreeItem& item, QTreeWidgetItem* control) {
  for (std::int32_t i = 0; i < item.Count(); ++i) {
    TSceneTreeItem* child = item.Child(i);
    auto* node = new QTreeWidgetItem(control, QStringList(QString::fromStdString(child->Text)));
    // A plain pointer without ownership. It is valid only while the item lives, so the tree must
    // be rebuilt after items are deleted.
    node->setData(0, TS3DFrm::Scene_Item_Role, QVariant::fromValue<void*>(child));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    if (child->ShowCheckBox) {
      node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
      node->setCheckState(0, child->Checked ? Qt::Checked : Qt::Unchecked);
    }
    add_scene_items(*child, node);
  }
}

// Rebuilds the controls from the scene. Only the roots keep their expanded state; the nodes below
// are new and start collapsed.
void TS3DFrm::ShowSceneTree() {
  if (!DataTV) return;
  const bool was = m_filling_tree;
  m_filling_tree = true;
  for (QTreeWidgetItem* root : {m_legends_control, m_data_control}) {
    if (!root) continue;
    const bool expanded = root->isExpanded();
    qDeleteAll(root->takeChildren());
    add_scene_items(*SceneItem(root), root);
    root->setExpanded(expanded || root == m_data_control);
  }
  m_filling_tree = was;
}

void TS3DFrm::tree_item_changed(QTreeWidgetItem* control, int) {
  // Changes made by the code itself arrive here too and must not be taken for edits by the user.
  if (m_filling_tree || !control) return;
  TSceneTreeItem* item = SceneItem(control);
  if (!item) {
    // A saved view renamed in place: the view takes the name and is shown.
    if (control->parent() == m_views) {
      const int index = m_views->indexOfChild(control);
      // The children of m_views and the entries of m_bookmarks correspond by index; the range
      // check covers a control that has no entry yet.
      if (index >= 0 && static_cast<std::size_t>(index) < m_bookmarks.size() &&
          m_bookmarks[static_cast<std::size_t>(index)].Name != control->text(0).toStdString()) {
        m_bookmarks[static_cast<std::size_t>(index)].Name = control->text(0).toStdString();
        FileModified();
        GoToViewItem(control);
        return;
      }
    }
    // A reference switch: the picture changes, the scene does not.
    Render();
    return;
  }
  // The signal does not say what changed. The check mark is compared first, and if it agrees with
  // the item, the text is compared below.
  if (control->flags() & Qt::ItemIsUserCheckable) {
    const bool on = control->checkState(0) == Qt::Checked;
    if (on != item->Checked) {
      SetItemChecked(item, on);
      return;
    }
  }
  const std::string text = control->text(0).toStdString();
  if (text != item->Text) RenameItem(item, text);
}

// Returns true only if the state really changed, so repeated calls neither mark the file modified
// nor redraw.
bool TS3DFrm::SetItemChecked(TSceneTreeItem* item, bool on) {
  if (!item || !item->ShowCheckBox || item->Checked == on) return false;
  item->Checked = on;
  // A cutout switched on or off changes which nodes of its model show.
  if (auto* cutout = item->Data() && item->Data()->Key == tdCutout ? dynamic_cast<T3DCutout*>(item->Data()) : nullptr;
      cutout && cutout->ModelParent)
    cutout->ModelParent->UpdateGridColors();
  // The call may not come from the tree, so the control is brought into line. The flag keeps this
  // from coming back through tree_item_changed().
  if (QTreeWidgetItem* control = ControlItem(item)) {
    const bool was = m_filling_tree;
    m_filling_tree = true;
    control->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    m_filling_tree = was;
  }
  FileModified();
  Render();
  return true;
}

bool TS3DFrm::RenameItem(TSceneTreeItem* item, const std::string& text) {
  if (!item || item == m_roots.Data || item == m_roots.Legends) return false;
  // An empty caption would leave an item nobody can find or name again.
  if (text.empty()) {
    // Rebuilding the tree puts the old caption back into the control that was edited to nothing.
    ShowSceneTree();
    return false;
  }
  item->Text = text;
  // The object's ID follows the caption, so both must change together.
  if (item->Data()) item->Data()->ID = text;
  if (QTreeWidgetItem* control = ControlItem(item)) {
    const bool was = m_filling_tree;
    m_filling_tree = true;
    control->setText(0, QString::fromStdString(text));
    m_filling_tree = was;
  }
  FileModified();
  return true;
}

// Selected controls that stand for no scene object, and the two roots, are left out, so the result
// can go straight to DeleteItems() or GroupItems().
std::vector<TSceneTreeItem*> TS3DFrm::SelectedSceneItems() const {
  std::vector<TSceneTreeItem*> items;
  for (QTreeWidgetItem* control : DataTV->selectedItems()) {
    TSceneTreeItem* item = SceneItem(control);
    if (item && item != m_roots.Data && item != m_roots.Legends) items.push_back(item);
  }
  return items;
}

// Deletes the items with everything below them. Roots and null entries are skipped; each item may
// appear only once in the list.
bool TS3DFrm::DeleteItems(const std::vector<TSceneTreeItem*>& items) {
  // Items inside another item that goes too are freed with it.
  std::vector<TSceneTreeItem*> doomed;
  for (TSceneTreeItem* item : items) {
    if (!item || item == m_roots.Data || item == m_roots.Legends || !item->Parent()) continue;
    bool inside = false;
    // Looks through all ancestors, not just the parent: with a group and a grandchild of it both
    // selected, only the group is deleted directly.
    for (TSceneTreeItem* up = item->Parent(); up; up = up->Parent())
      if (std::find(items.begin(), items.end(), up) != items.end()) inside = true;
    if (!inside) doomed.push_back(item);
  }
  if (doomed.empty()) return false;
  // Goes through the whole branch, since cutouts may lie deep inside it. Each one is taken out of
  // its model first, so that the model does not keep a pointer to a freed object.
  const std::function<void(TSceneTreeItem*)> leave_models = [&](TSceneTreeItem* item) {
    if (auto* cutout = item->Data() && item->Data()->Key == tdCutout ? dynamic_cast<T3DCutout*>(item->Data()) : nullptr;
        cutout && cutout->ModelParent)
      cutout->ModelParent->DeleteCutout(cutout);
    for (std::int32_t i = 0; i < item->Count(); ++i) leave_models(item->Child(i));
  };
  // A separate pass over all items before the first deletion: a cutout and its model may lie in
  // different doomed branches, and ModelParent must still be alive here.
  for (TSceneTreeItem* item : doomed) {
    Close_Object_Options(*this, item);
    CloseItemDialogs(item);
    leave_models(item);
  }
  for (TSceneTreeItem* item : doomed) item->Parent()->DeleteChild(item);
  ShowSceneTree();
  RebuildFileList();
  FileModified();
  Render();
  return true;
}

// Puts the items under a new group at the place of the topmost one. Returns null and changes
// nothing if they are not data items with one common parent.
TSceneTreeItem* TS3DFrm::GroupItems(const std::vector<TSceneTreeItem*>& items, const std::string& name) {
  if (items.empty()) return nullptr;
  TSceneTreeItem* parent = items.front()->Parent();
  if (!parent) return nullptr;
  // Only data objects of one parent group together; legends stay on the screen.
  for (TSceneTreeItem* up = parent; up != m_roots.Data; up = up->Parent())
    if (!up) return nullptr;
  for (TSceneTreeItem* item : items)
    if (item->Parent() != parent || item == m_roots.Data) return nullptr;
  // The smallest index among the items. With items 2 and 4 of 6 chosen, the group is added at the
  // end and then moved to index 2.
  std::int32_t first = parent->Count();
  for (TSceneTreeItem* item : items) first = std::min(first, parent->IndexOf(item));
  TSceneTreeItem* group = parent->AddChild(name);
  SetTreeItemCheckBox(*group, true);
  group->SetData(std::make_unique<T3DGroup>(tdGroup, name, group));
  parent->MoveChild(group, parent, first);
  // Kept in tree order.
  std::vector<TSceneTreeItem*> ordered(items);
  // The list comes in selection order. It is sorted before anything moves, because each move
  // shifts the indices the comparison uses.
  std::sort(ordered.begin(), ordered.end(),
            [parent](TSceneTreeItem* a, TSceneTreeItem* b) { return parent->IndexOf(a) < parent->IndexOf(b); });
  for (TSceneTreeItem* item : ordered) parent->MoveChild(item, group);
  ShowSceneTree();
  FileModified();
  Render();
  return group;
}

bool TS3DFrm::UngroupItem(TSceneTreeItem* group) {
  if (!group || !group->Data() || group->Data()->Key != tdGroup || !group->Parent()) return false;
  TSceneTreeItem* parent = group->Parent();
  // Children are placed directly behind the group in their old order. With the group at 3, its two
  // children go to 4 and 5 and slide to 3 and 4 when the group is deleted.
  std::int32_t at = parent->IndexOf(group);
  while (group->Count() > 0) group->MoveChild(group->Child(0), parent, ++at);
  // The group is empty by now; deleting it earlier would free its children with it.
  parent->DeleteChild(group);
  ShowSceneTree();
  FileModified();
  Render();
  return true;
}

// --- The stand-alone window -----------------------------------------------------------------------------

TSC3DMainFrm::TSC3DMainFrm(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("SC3DMainFrm");
  setWindowTitle("Scenaro3D");
  // The window deletes itself when closed, so a pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty(Window_Kind_Property, "3D viewer");
  resize(775, 506);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  S3DFrm = new TS3DFrm(this);
  layout->addWidget(S3DFrm);
}

QString TSC3DMainFrm::Document_File() const {
  return S3DFrm ? QString::fromStdString(S3DFrm->FileName()) : QString();
}

void TSC3DMainFrm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt also sends this event when a hidden window is shown again; the setup must run only once.
  if (m_shown) return;
  m_shown = true;
  S3DFrm->StatusLbl->hide();
  if (S3DFrm->CopyToNewWindowAction) S3DFrm->CopyToNewWindowAction->setVisible(false);
  if (S3DFrm->NewCopyBtn) S3DFrm->NewCopyBtn->setVisible(false);
  // Initialised here and not in the constructor, when the window is being shown.
  if (!S3DFrm->Ready()) S3DFrm->InitScenaro3D();
  S3DFrm->OpenGLResize();
  S3DFrm->OpenGL->setFocus();
}

void TSC3DMainFrm::closeEvent(QCloseEvent* event) {
  // An ignored event keeps the window open, so a cancelled question or a failed save loses
  // nothing.
  if (!S3DFrm->QuerySaveChanges()) {
    event->ignore();
    return;
  }
  S3DFrm->Save_Data();
  event->accept();
}

QWidget* Open_Scene_Viewer_Window(const std::string& file_name) {
  TSC3DMainFrm* window = nullptr;
  try {
    window = new TSC3DMainFrm(Main_Window());
    window->show();
    // Normally done by showEvent() already; Ready() prevents a second initialisation.
    if (!window->S3DFrm->Ready()) window->S3DFrm->InitScenaro3D();
    std::error_code ec;
    // An empty or missing name leaves an empty viewer open instead of failing.
    if (!file_name.empty() && fs::is_regular_file(file_name, ec)) window->S3DFrm->OpenFile(file_name);
    window->S3DFrm->Render();
    return window;
  } catch (const std::exception& failure) {
    // Harmless if the constructor threw, as the pointer is then still null.
    delete window;
    Zardoz_Error(failure.what());
    return nullptr;
  }
}

namespace s3d_documents_detail {

QWidget* open_viewer_window(const std::string& file_name) { return Open_Scene_Viewer_Window(file_name); }

}  // namespace s3d_documents_detail

// Connects the viewer with the rest of the program, which calls it only through these hooks. It
// must run before any of them is used.
void Install_3D_Viewer() {
  Set_Open_3D_Viewer_Window(&s3d_documents_detail::open_viewer_window);
  Command_Services().Show_Scene_File = [](const std::string& file_name) { Show_Scene_File(file_name); };
  Options_Form_Frames().Create_3D_Viewer_Frame = [](QWidget* page) -> IViewer3DFrame* {
    auto* frame = new TS3DFrm(page);
    // A frame embedded in an options page has no TSC3DMainFrm whose showEvent() would initialise
    // it, so it is done at once.
    frame->InitScenaro3D();
    return frame;
  };
}
