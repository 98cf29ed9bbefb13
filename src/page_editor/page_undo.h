#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Undo in the page editor restores whole pages: each time the editor marks
// its page modified the complete page is written as a page file into the
// snapshot folder, and Undo reloads the newest one.
namespace page_editor {

class TOVPage;

// Empties the selection, frees every object and removes every layer entry.
void Clear_Page(TOVPage& page);

class TUndo {
 public:
  // The snapshot folder "Vantorel/Folivane14" under the user's local
  // application-data folder, made when missing; `levels` snapshots are kept
  // (0 keeps none). Raises EOsError "Unable to find the LOCAL APPDATA folder"
  // when there is no such folder to make it in.
  explicit TUndo(std::int32_t levels);
  // Deletes every snapshot file of this list.
  ~TUndo();
  TUndo(const TUndo&) = delete;
  TUndo& operator=(const TUndo&) = delete;

  // "Levels" of the "Undo" settings when "Enabled" is set, else 0.
  static std::int32_t Levels_From_Settings();

  std::string AppData;
  std::int32_t MAX_UNDO = 10;
  // Snapshot file names without folder, newest first.
  std::vector<std::string> Items;

  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  // Writes the page as a new snapshot at the front and drops (deleting their
  // files) the ones beyond MAX_UNDO.
  void PushPage(const TOVPage& page);
  // Replaces the page by the newest snapshot and drops it; false (the page
  // untouched) when there is none.
  bool PopPage(TOVPage& page);
  void Delete(std::int32_t index);
  void Clear();

 private:
  std::string New_Name() const;
};

}  // namespace page_editor
