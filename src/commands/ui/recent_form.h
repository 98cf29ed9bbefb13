#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QListWidget;
class QPushButton;

// The recent-items list over a history file (one folder or file name a
// line): the entries that still exist, except the current one. A folder list
// also offers Browse; Clear deletes the history file.
class TRecentForm : public QDialog {
  Q_OBJECT

 public:
  TRecentForm(const std::string& caption, const std::string& history_file, bool file_based, const std::string& current,
              QWidget* owner = nullptr);

  // Fills the list again, sorted when SortBox is checked.
  void Fill_List();
  // The selected entry; empty for none.
  std::string Selected() const;

  QListWidget* List = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* ClearButton = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* BrowseButton = nullptr;  // folder lists only
  QCheckBox* SortBox = nullptr;

  bool FileBased = false;
  std::string History_File_Name;
  std::string Current_Setting;

 private:
  void browse();
  void clear_history();
};

// Clears chosen and closes the progress window; then, for an existing
// history file, shows the list modally: true with the chosen entry on OK.
// A missing history file, or a file list without an entry to show, shows
// "History list is empty." and gives false.
bool Select_Recent_Item(const std::string& caption, const std::string& history_file, bool file_based,
                        std::string& chosen, const std::string& current);
