#pragma once

#include <QDialog>

#include "import_export/external_db/ado_import_table.h"

class QLabel;
class QProgressBar;
class QPushButton;

// "Status": the progress of a table import, an overall bar and a bar for
// the data type in progress; Cancel stops the import after its current row.
class TdlgDualStatus : public QDialog, public IDualStatus {
  Q_OBJECT
 public:
  explicit TdlgDualStatus(QWidget* parent = nullptr);

  void InitDlgSingle() override;
  void InitDlgDouble() override;
  void Show() override;
  // Repaints and lets Cancel be pressed before it returns.
  void UpdateStatus(int overall, int detail, const std::string& text, bool& cancelled) override;
  bool Cancelled() const { return fCancelled; }

  QLabel* lblFieldProgress = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbFields = nullptr;
  QProgressBar* pbData = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  bool fDouble = true;
  bool fCancelled = false;
};

// The window's faces of the outside-database imports: the status dialog and
// the question of a borehole that exists already.
void Install_External_Db_Import_Dialogs();
void Remove_External_Db_Import_Dialogs();
