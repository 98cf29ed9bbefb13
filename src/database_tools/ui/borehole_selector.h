#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDbQuery;

// Receives the BhId of the borehole the user chose.
using TDblClickCallback = std::function<void(int id)>;

// "Select Borehole": the project's boreholes by name, searchable, optionally
// without the disabled ones. Shown modeless, it hands every chosen borehole
// to its owner's callback and stays open; shown modally it closes after a
// choice. Enter released anywhere in the window chooses and closes.
class TSelectBHFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectBHFrm(QWidget* owner = nullptr);
  ~TSelectBHFrm() override;

  QListWidget* lbBorehole = nullptr;
  QCheckBox* cbHideDisabled = nullptr;
  QLineEdit* edtSearch = nullptr;
  QPushButton* btnClose = nullptr;
  // BhIds parallel to the list's items.
  std::vector<int> points;
  TDblClickCallback DblClickCallback;

  // Reads the boreholes again into the list; database errors propagate.
  void Fill_List();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search_Changed(const QString& text);
  // The selected borehole goes to the callback; false when none was given.
  bool Choose();
};

// The modal borehole-name list behind Pick_Borehole_Name.
class TfrmLogName : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLogName(QWidget* owner = nullptr);

  QListWidget* ListBox = nullptr;
  QLineEdit* Edit1 = nullptr;
  QCheckBox* Enabled = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // The names of the boreholes (only the enabled ones while that box is
  // ticked); the last name equal to the edit's text, ignoring case, is
  // selected.
  void Fill_List();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Lets the user pick a borehole name; Name holds the suggestion on entry and
// the chosen (or typed) name afterwards. False when cancelled.
bool Pick_Borehole_Name(const std::string& Caption, std::string& Name);

// Which of two boreholes to use: Chosen is Name1, Name2, a borehole picked
// from the list, or empty when the user cancelled.
void Choose_Borehole_Dialog(const std::string& Name1, const std::string& Name2, std::string& Chosen);

// What to do with imported data for a borehole that already exists:
// 1 create a new record, 2 skip, 3 replace, 0 cancelled. ForAll tells
// whether the answer applies to the remaining duplicates too.
int Ask_Borehole_Overwrite_Option(const std::string& Name, bool& ForAll);

// The question form of the two routines above: three choices (modal
// results 3, 4 and 5) and a repeat box shown on request.
class TdlgBoreholeSelect : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgBoreholeSelect(QWidget* owner = nullptr);

  class QLabel* Label1 = nullptr;
  QPushButton* btnDoor1 = nullptr;
  QPushButton* btnDoor2 = nullptr;
  QPushButton* btnDoor3 = nullptr;
  QCheckBox* cbSuppressDlg = nullptr;
};
