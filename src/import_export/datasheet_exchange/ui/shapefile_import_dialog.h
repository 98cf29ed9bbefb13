#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TShapefileSource;
class TSuperGrid;

// "Shapefile Import": a shapefile, whether its attributes come along and
// which; OK fills the datasheet with its points or vertices.
class TShpImportFrm : public QDialog {
  Q_OBJECT
 public:
  TShpImportFrm(TSuperGrid& sheet, QWidget* parent = nullptr);
  ~TShpImportFrm() override;

  QLineEdit* edtFilename = nullptr;
  QCheckBox* chkIncludeAttribs = nullptr;
  QGroupBox* grpAttributes = nullptr;
  QTreeWidget* lvwFieldList = nullptr;
  QPushButton* btnAll = nullptr;
  QPushButton* btnNone = nullptr;
  QPushButton* OkButton = nullptr;

  // Opens the named shapefile (when it exists) and lists its attributes.
  void File_Changed();

 private:
  void Ok();
  TSuperGrid& SuperGrid;
  std::unique_ptr<TShapefileSource> shp;
};
