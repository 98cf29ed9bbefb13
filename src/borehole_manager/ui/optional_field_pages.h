#pragma once

#include <QTabWidget>

#include <string>
#include <vector>

class QWidget;

// The pages of optional Location fields under the Location page, laid out
// at run time from the data dictionary: one page per tab-column caption of
// the Location sheet (captions equal ignoring case share a page), one row
// per displayed, editable field that the Location record has. Each editor
// is bound to the current borehole's Location record (dm->qLocData): it
// shows the record's value and writes an accepted edit back at once.
class TOptionalFieldPages : public QTabWidget {
  Q_OBJECT
 public:
  explicit TOptionalFieldPages(QWidget* parent = nullptr);

  // One editor of a field on a page.
  struct TFieldEditor {
    std::string Field;
    std::string Type;  // the dictionary's column type name
    QWidget* Editor = nullptr;
  };
  const std::vector<TFieldEditor>& Editors() const { return fEditors; }
  QWidget* Editor(const std::string& field) const;

  // Rebuilds the pages from the dictionary (and brings the Location sheet's
  // tab columns in line with the Location fields first). Raises EOvError
  // "'Location' table not found in Tables.xml" without a Location table.
  void AddOptionalFields();
  void ClearOptionalFields();
  // Shows the current record's values.
  void Load();

 private:
  std::vector<TFieldEditor> fEditors;
  std::vector<int> fRowCount;  // rows of each page
  bool fLoading = false;
  void Sync_Tab_Columns();
  void Add_Field(const std::string& caption, const std::string& field, int width);
  void Store(const TFieldEditor& editor);
};
