#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// A small list from which one item is picked: sorted, the item at or after
// the current value preselected, and leaving the form across its left edge
// accepts the selected item.
class TUniformFPickForm : public QDialog {
  Q_OBJECT
 public:
  explicit TUniformFPickForm(QWidget* parent = nullptr);

  std::string target;
  QListWidget* ItemList = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

  void SetItems(const std::vector<std::string>& items);
  // Sorts the items and selects the first one not less than target.
  void FormShow();
  // The selected item; empty when none.
  std::string Selected() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool fShown = false;
};

// The lines of the file as items; a missing file is reported and the
// target stays unchanged. True when an item was picked.
bool Pick_From_List_File_Dialog(const std::string& file_name, const std::string& caption, std::string& target);
bool Pick_From_List_Dialog(const std::vector<std::string>& items, const std::string& caption, std::string& target);
