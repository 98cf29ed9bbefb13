#pragma once

#include <QDialog>

#include <string>

#include "Scenaro3D/pattern_table.h"
#include "Scenaro3D/scene_types.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The editor of a scene's lithology, stratigraphy, well-construction and
// aquifer tables: names, colours and legend flags of the entries, their
// order, new entries and deletions. It works on a copy, so Cancel leaves the
// scene's table as it was.
class TTableEditFrm : public QDialog {
  Q_OBJECT
 public:
  TTableEditFrm(QWidget* owner, const std::string& title, const TPatternTableList& table);

  QListWidget* PatList = nullptr;
  QLineEdit* CaptionEd = nullptr;
  QPushButton* ColorBtn = nullptr;
  QCheckBox* ShowCb = nullptr;
  QPushButton* NewBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* SortBtn = nullptr;
  QRadioButton* SortNamesRb = nullptr;
  QRadioButton* SortValuesRb = nullptr;

  // The working copy.
  TPatternTableList Table{true, ""};

  TColor ButtonColor() const { return m_colour; }
  void SetButtonColor(TColor colour);
  void SelectEntry(int row);
  // Writes the edit controls into the selected entry and its line.
  void StoreSelected();
  void NewEntry();
  void DeleteEntry();
  void Sort();

 public slots:
  void accept() override;

 private:
  void fill_list();
  TColor m_colour = 0;
  bool m_showing = false;
};

// Edits the table in place; true when confirmed (the table then holds copies
// of the edited entries in the edited order). The kind only picks the help.
bool Edit_Legend_Table(QWidget* owner, const std::string& title, TPatternTableList& table, TColorType kind);
