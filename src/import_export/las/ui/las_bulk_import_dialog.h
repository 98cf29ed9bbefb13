#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "import_export/las/las_bulk_importer.h"

class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TDbConnection;

// "List of files": what a scan of the folder found, file by file, with the
// borehole each file links to.
class TfrmScan : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmScan(const std::vector<TLasScanRow>& rows, QWidget* parent = nullptr);
  QTableWidget* sg1 = nullptr;
  // The whole grid, titles included, as tab-separated lines, to the clipboard.
  void cmdCopyAll();
  void cmdClearGrid();
};

// "Set Orientation Import Options": the survey curves and the inclination
// convention of the files.
class TdlgSetOrientOptions : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgSetOrientOptions(QWidget* parent = nullptr);
  QCheckBox* chkImport = nullptr;
  QComboBox* cbxInclination = nullptr;
  QComboBox* cbxAzimuth = nullptr;
  QLabel* lblConversion = nullptr;
  QPushButton* btnConvert = nullptr;
  int CurrentIncl = 0;
  int ConvertIncl = 0;
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Convert_Inclination();
};

// "LAS Bulk Curve Importer": a folder, the curves to import, how files link
// to boreholes, and the survey options; "Import Curves" runs the import and
// shows the files it left out.
class TfrmLasBulkImporter : public QDialog {
  Q_OBJECT
 public:
  TfrmLasBulkImporter(TDbConnection* connection, QWidget* parent = nullptr);

  QLineEdit* edtLasDir = nullptr;
  QListWidget* lbxCurves = nullptr;
  QCheckBox* cbAddWells = nullptr;
  QCheckBox* cbAddCurves = nullptr;
  QCheckBox* cbListCurves = nullptr;
  QRadioButton* rgLinkOn[3] = {nullptr, nullptr, nullptr};
  QPushButton* btnImport = nullptr;
  QPushButton* btnScan = nullptr;
  QPushButton* btnOrientation = nullptr;

  std::string Bearing = "BEARING";
  std::string Inclination = "INCLINATION";
  bool ImportOrientation = false;
  int CurrInclin = 0;
  int NewInclin = 0;

  int NameMap() const;
  void SetNameMap(int value);
  // Adds an entry (sorted in); false and a message when it is listed.
  bool Add_Curve(const std::string& name);
  void Delete_Curve(int row);
  // An entry of the curve list dropped at `at` (a point of the form): dropped
  // anywhere but on the list itself, it is deleted. True when it was.
  bool Curve_Dropped_At(int row, const QPoint& at);
  void Check_Ready();
  void ScanFiles();
  void ImportCurves();
  // The problems of the last import.
  const std::vector<std::string>& Problems() const { return fProblems; }
  const std::vector<TLasCurveEntry>& Curves() const { return fCurves; }

 protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TDbConnection* fConnection;
  std::vector<TLasCurveEntry> fCurves;
  std::vector<std::string> fProblems;
  void Show_Curves();
  void Orientation_Options();
};
