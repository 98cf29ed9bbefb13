#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/command_type.h"
#include "import_export/loader/block_export.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// One setting of the dialog: its BM_EXCHANGE variable, its value as text
// (Booleans as -1 and 0, the borehole choice as 1 to 3, the file as its
// name) and the control that shows it.
struct TExchangeItem {
  std::string Flag;
  std::string Value;
  QWidget* Control = nullptr;
  bool IsTbl = false;
  bool IsTypes = false;
  TExchangeStorage StoreAs = TExchangeStorage::Boolean;

  // Ticks or clears the item's box when it is a table (a type table).
  void Select(bool value);
  void SelectType(bool value);
};

// "Export Options": what the text or workbook export of the borehole
// database writes. It edits the BM_EXCHANGE variables, which change only
// when it closes with OK, and shows, saves and loads them as script lines.
class TfrmExport : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmExport(QWidget* parent = nullptr);

  // Text (bm_2_txt) or workbook (bm_2_xls): builds the items from the
  // stored values.
  void SetPersonality(TOvCommandType command);
  // The DEFINE lines of every item, an empty line and the EXECUTE line.
  std::vector<std::string> Script_Lines();
  // Takes the BM_EXCHANGE values of a script file onto the controls; other
  // lines are ignored. A value that does not convert raises EOvError, the
  // values before it staying on the controls.
  void Load_Script(const std::string& file_name);
  void Save_Script(const std::string& file_name);
  // Stores every item in BM_EXCHANGE.
  void Save_Exchange_Items();

  std::vector<TExchangeItem> ExchangeItems;
  QButtonGroup* rgBoreholeData = nullptr;
  QLineEdit* edtFilename = nullptr;
  QCheckBox* chkHeaders = nullptr;
  QCheckBox* chkEditFile = nullptr;
  QToolButton* btnOCL = nullptr;
  QCheckBox* Check_Box(const std::string& flag) const;

  void btnEnableAllClick();
  void btnDisableAllClick();
  void btnSelectTypesClick();
  void btnDeSelectTypesClick();

 protected:
  void done(int result) override;

 private:
  void Build_Exchange_Items();
  void Read_Exchange_Items();
  void Apply_Exchange_Items();
  void Browse_File();

  TOvCommandType fExportType = bm_2_txt_command;
  std::vector<QCheckBox*> fBoxes;
  QLabel* fFileLabel = nullptr;
};

// The dialog as the command layer shows it: modal, true on OK.
bool Show_Export_Options_Dialog(TOvCommandType command);
void Install_Export_Options_Dialog();
