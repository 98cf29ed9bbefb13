#include "page_editor/page_undo.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/safe_save.h"
#include "page_editor/page.h"
#include "page_editor/page_settings.h"
#include "platform/known_folders.h"

namespace page_editor {

namespace fs = std::filesystem;

void Clear_Page(TOVPage& page) {
  page.Selecteds.ClearAll();
  page.GObjects.Clear();
  Clear_Layers(page.Layers);
}

TUndo::TUndo(std::int32_t levels) : MAX_UNDO(std::max(levels, 0)) {
  const fs::path local = platform::Local_App_Data_Folder();
  std::error_code error;
  if (local.empty()) throw EOsError("Unable to find the LOCAL APPDATA folder");
  const fs::path folder = local / "Vantorel" / "Folivane14";
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) throw EOsError("Unable to find the LOCAL APPDATA folder");
  AppData = folder.string() + "/";
}

TUndo::~TUndo() { Clear(); }

std::int32_t TUndo::Levels_From_Settings() {
  const TEditorSettings& settings = Editor_Settings();
  return settings.UndoEnabled ? settings.UndoLevels : 0;
}

std::string TUndo::New_Name() const {
  // Named from the millisecond tick as ever, but never onto a snapshot that
  // is still there (two edits within one tick, or another editor window
  // sharing the folder): the next free number is taken instead.
  using namespace std::chrono;
  auto tick = static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() % 100000000);
  std::error_code error;
  for (;;) {
    char name[32];
    std::snprintf(name, sizeof name, "%8u.vq6", static_cast<unsigned>(tick));
    if (!fs::exists(AppData + name, error)) return name;
    tick = (tick + 1) % 100000000;
  }
}

void TUndo::PushPage(const TOVPage& page) {
  if (MAX_UNDO <= 0) return;
  const std::string name = New_Name();
  Save_File_Safely(AppData + name, page.SaveToBytes());
  Items.insert(Items.begin(), name);
  while (Count() > MAX_UNDO) Delete(Count() - 1);
}

bool TUndo::PopPage(TOVPage& page) {
  if (Items.empty()) return false;
  Clear_Page(page);
  const std::string name = Items.front();
  // Snapshots are written in the current format; the page keeps the header
  // it was read with, so that saving a page of an older file still asks.
  const TOVHeader header = page.Header;
  page.LoadFromFile(AppData + name, false);
  page.Header = header;
  Delete(0);
  return true;
}

void TUndo::Delete(std::int32_t index) {
  if (index < 0 || index >= Count()) return;
  std::error_code error;
  fs::remove(AppData + Items[static_cast<std::size_t>(index)], error);
  Items.erase(Items.begin() + index);
}

void TUndo::Clear() {
  while (!Items.empty()) Delete(Count() - 1);
}

}  // namespace page_editor
