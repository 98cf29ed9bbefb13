#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The editor of one field's pick list: the values one a line, loaded from
// or saved to a text file.
class TdlgEditList : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgEditList(QWidget* parent = nullptr);

  QPlainTextEdit* Memo = nullptr;
  QLabel* lblCount = nullptr;
  QPushButton* btnLoad = nullptr;
  QPushButton* btnSave = nullptr;

  void SetLines(const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;
  // Replaces the memo with a text file's lines.
  void LoadFromFile(const std::string& file_name);
  // Writes the memo's lines; an existing file is replaced only after the
  // user agreed. False when nothing was written.
  bool SaveToFile(const std::string& file_name);

 private:
  void Update_Count();
  void Load_Click();
  void Save_Click();
};

// The values the editor starts with: the stored ones (sorted), then the
// given ones that are not among them.
std::vector<std::string> Pick_List_Start(std::vector<std::string> stored, const std::vector<std::string>& given);
// The lines kept on OK: empty ones (after trimming) and repeats differing
// only in case dropped, the first spelling kept untrimmed.
std::vector<std::string> Pick_List_Values(const std::vector<std::string>& lines);

// Edits the pick list of a table's field. On OK, List takes the kept lines
// and the stored list of (TableName, FieldName) is made equal to it; true.
// Cancel changes nothing and gives false.
bool Edit_Pick_List(const std::string& TableName, const std::string& FieldName, std::vector<std::string>& List);
