#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPushButton;
class TBM;

// One run of the field editor of a table, as the tab manager starts it and
// reads it back.
struct TTableFieldEditing {
  std::string TableName;
  bool Accepted = false;        // the editor ended with OK
  bool AddedField = false;      // a field was defined while it was open
  bool FieldsModified = false;  // the editor's own flag
  std::vector<std::int64_t> FieldIds;  // the dictionary rows of its fields
};
using TTableFieldEditor = std::function<void(TTableFieldEditing& run, QWidget* owner)>;
// The optional-fields editor of the table, modal.
void Run_Optional_Fields_Editor(TTableFieldEditing& run, QWidget* owner);
// Replaces that editor (an empty one restores it); for scripted runs.
void Set_Table_Field_Editor(TTableFieldEditor editor);

// The tab manager: the Borehole Manager's tabs with a check mark for the
// shown ones, reordered, shown, hidden, captioned and coloured. Changes to
// the dictionary's tab sheets stay pending while it is open; OK writes the
// order and visibility, Cancel drops every tab-sheet change made meanwhile.
class TdlgTabView : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgTabView(QWidget* parent = nullptr);
  ~TdlgTabView() override;

  TBM* bm = nullptr;
  // The caption of the page that was active; its item starts selected.
  std::string StartTable;
  // The Location row's caption: its item is always checked.
  std::string LocationCaption;
  // A field editor ended with OK (or added a field and was cancelled): the
  // caller checks the database against the dictionary.
  bool FieldsModified = false;
  // The tables whose field editor ended with OK, each once.
  std::vector<std::string> TableLst;

  QListWidget* lstTabs = nullptr;
  QMenuBar* MenuBar = nullptr;
  QMenu* Popup = nullptr;
  QAction* actEditTab = nullptr;
  QAction* actEditFields = nullptr;
  QAction* actNewTab = nullptr;
  QAction* actUp = nullptr;
  QAction* actDown = nullptr;
  QAction* actShowAll = nullptr;
  QAction* actHideAll = nullptr;
  QAction* actOk = nullptr;
  QAction* actCancel = nullptr;

  // Fills the list (once, when first shown).
  void FormShow();
  void EditTabClick();
  void EditFieldsClick();
  void NewTabClick();
  void MoveUpClick();
  void MoveDownClick();
  void ShowAllClick();
  void HideAllClick();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool fShown = false;
  bool fAfterPostDetached = false;
  std::string fPendingFrom;  // the tab sheets as they were when shown
  void Add_Item(const std::string& caption, bool checked);
  bool Is_Location_Item(const QListWidgetItem* item) const;
  bool OkExit();
  void Swap_Items(int a, int b);
  void Edit_Table_Fields(const std::string& table);
};

// The editor of the dictionary's current tab sheet: caption, visibility
// and background colour. OK posts the row, Cancel drops its changes.
class TdlgTabSheet : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgTabSheet(QWidget* parent = nullptr);

  QLineEdit* edtCaption = nullptr;
  QCheckBox* chkVisible = nullptr;
  QPushButton* Swatch = nullptr;
  QComboBox* cbTableName = nullptr;  // hidden
  QComboBox* cbCreateTab = nullptr;  // hidden

  // Shows the current row.
  void Load();
  void SwatchClick();
  void CreateTabChange(int index);
  int Background() const { return fBackground; }
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int fBackground = 0;
  void Show_Swatch();
  void Put_In_Edit();
};
