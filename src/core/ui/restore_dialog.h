#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// "Restore Database Backup": the project's backup files, the last (newest)
// one selected when the dialog shows. A click on an entry chooses it at once.
class TdlgRestore : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgRestore(QWidget* parent = nullptr);

  void Set_Files(const std::vector<std::string>& files);
  // The selected entry; empty when none is.
  std::string Selected_File() const;

  QListWidget* lbxFiles = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void lbxFilesClick();
  void btnOkClick();
};

// Shows the dialog on the files; true with the chosen one on OK.
bool Choose_Backup_Dialog(const std::vector<std::string>& files, std::string& chosen);
