#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Chooses between the installed and the custom land-grid files, writes the
// custom files from the LandGrid table and shows statistics of either set.
class TdlgGenLandGrid : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgGenLandGrid(QWidget* parent = nullptr);

  QRadioButton* rbtnUseOVLandGrid = nullptr;
  QRadioButton* rbtnUseImported = nullptr;
  QWidget* pnlOvLandGrid = nullptr;
  QLabel* lblovLandGrid = nullptr;
  QWidget* pnlLandGridFiles = nullptr;
  QLineEdit* edtLandGridFolder = nullptr;
  QPushButton* btnGenerate = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnStats = nullptr;

  // Shows the installed folder and the SYS settings (done when shown).
  void FormShow();
  void rbtnUseImportedClick();
  // Writes SYS USE_IMPORTED_LANDGRID and IMPORTED_LANDGRID_FOLDER.
  void Save_Settings();
  void btnStatsClick();
  void btnGenerateClick();

 protected:
  void showEvent(QShowEvent* event) override;
};
