#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "import_export/dispatch/assay_import.h"

class TInputBlock;

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TMappingDragDrop;

// "Assay Import": the user opens a text file or a workbook, picks the block
// or worksheet, and assigns each input column a target (the borehole, the
// depths, the sample date, a data type, or a unit's top or base). OK gives
// the column map, as the names of the script variable BM_EXCHANGE
// ASSAY_FIELDS_MAP, and the other choices to the import.
class TfrmAssayImport : public QDialog {
  Q_OBJECT
 public:
  TfrmAssayImport(TAssayImportType type, TImportReaderType reader, const TAssayImportSettings& settings,
                  QWidget* parent);
  ~TfrmAssayImport() override;

  // Opens the file: its blocks or sheets and the columns of the first.
  void SetFile(const std::string& file);
  // The columns of the chosen block, assigned where their titles say.
  void Read_Columns();
  // A target onto the current row ("&Add"); false ("Select an available
  // field.") when none is chosen.
  bool Add(const std::string& target);
  void Remove();
  void Clear();
  // The delimiter of a text file; the button shows it by its display name.
  void Set_Reader_Delim(char delimiter);
  char ReaderDelim() const { return fDelim; }
  // "&Type Table": the type table of the targets edited, the available
  // list refilled.
  void Edit_Type_Table();
  // The settings as chosen, the column map included.
  TAssayImportSettings Settings() const;
  // OK: the form closes only with a file, the borehole of a one-borehole
  // import found in the project and every fixed target of the import type
  // assigned; otherwise it says why and stays open.
  void accept() override;
  // The help topic of the import type.
  int Help_Topic() const;

  QLineEdit* edtFileName = nullptr;
  QComboBox* cbWorksheet = nullptr;
  QPushButton* btnDelimiter = nullptr;
  QCheckBox* cbxTitles = nullptr;
  QComboBox* cbBorehole = nullptr;
  QCheckBox* cbxOneBorehole = nullptr;
  QRadioButton *rbInclude = nullptr, *rbDiscard = nullptr, *rbReplace = nullptr;
  QDoubleSpinBox* edtNewValue = nullptr;
  QCheckBox* cbxMultiply = nullptr;
  QDoubleSpinBox* edtMultiplier = nullptr;
  QGroupBox *gbDate = nullptr, *gbStrat = nullptr;
  QDateEdit* dtpDefault = nullptr;
  QRadioButton *rbDepths = nullptr, *rbElevations = nullptr;
  QCheckBox *cbxTopsAlone = nullptr, *cbxCalcBases = nullptr;
  QGroupBox* gbNegative = nullptr;
  QCheckBox* cbxAppend = nullptr;
  QTableWidget* vleTracks = nullptr;
  QListWidget* lbAvailable = nullptr;
  QPushButton *btnTypeTable = nullptr, *btnAdd = nullptr, *btnRemove = nullptr, *btnClear = nullptr, *btnOK = nullptr,
              *btnHelp = nullptr;
  // Drag and drop between the column list and the available targets.
  TMappingDragDrop* DragDrop = nullptr;

 private:
  void Take_Depth_Unit(const TInputBlock& block);
  TAssayImportType fType;
  TImportReaderType fReaderType;
  char fDelim = ',';
  TAssayImportSettings fSettings;
  std::unique_ptr<TCustomReader> fReader;
  std::string fOpenFile;  // the file of the reader, as named
  std::vector<std::string> fFixed;  // the fixed targets of the import type
  void Fill_Available();
  std::vector<std::string> Type_Names() const;
  std::string Row_Target(int row) const;
};

void Install_Assay_Import_Form();
