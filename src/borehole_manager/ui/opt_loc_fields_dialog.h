#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "borehole_manager/opt_loc_fields.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TdmDict;
class TdlgNewField;
class TfrmOptTemplate;

// "Optional Fields for <table>": which fields of a project table are shown
// and how they are labelled; for the Location table also the page (group),
// the order within it and the display width of each field. Fields can be
// added (a new user field, or fields from the template catalogue),
// relabelled and deleted. The caller reads FieldsModified and AddedField
// afterwards: after OK it builds new columns with the dictionary's database
// check; after Cancel it removes dictionary rows the table never got.
class TdlgOptLocFields : public QDialog {
  Q_OBJECT
 public:
  enum Column { colVisible = 0, colLabel = 1, colOrder = 2, colWidth = 3, colGroup = 4 };

  explicit TdlgOptLocFields(TdmDict& dict, QWidget* parent = nullptr);
  ~TdlgOptLocFields() override;

  void SetTableName(const std::string& name);
  const std::string& TableName() const { return fFields.TableName(); }
  bool IsLocTable() const { return fFields.IsLocTable(); }
  TOptLocFields& Fields() { return fFields; }
  const std::vector<TOptField>& Opts() const { return fFields.Opts; }
  bool FieldsModified() const { return fFields.FieldsModified; }
  bool AddedField() const { return fFields.AddedField; }

  QTableWidget* Grid = nullptr;
  QLabel* lblHint = nullptr;
  QPushButton *btnOk = nullptr, *btnCancel = nullptr, *btnHelp = nullptr;
  QPushButton *btnEnableAll = nullptr, *btnDisableAll = nullptr, *btnNewField = nullptr, *btnDeleteField = nullptr,
              *btnEditField = nullptr, *btnRefresh = nullptr, *btnTemplateAdd = nullptr;
  // The template catalogue file Template Add opens (the program's own when empty).
  std::string TemplateFile;

  // Loads the entries (raises "Table name was not set." without a table).
  void Load();
  // The grid's labels, orders, widths and groups into the entries; an
  // order or width that is not a whole number leaves the value it had.
  void Read_Grid();
  void Fill_Grid();
  // The groups a pick list offers: the known ones and every group typed
  // into a row of an enabled entry, sorted.
  QStringList Group_Pick_List();
  // Toggles the check of an enabled entry's row.
  void Toggle_Visible(int row);

  void EnableAll(bool enable);
  void btnRefreshClick();
  void btnEditFieldClick();
  void btnNewFieldClick();
  void btnDeleteFieldClick();
  void btnOkClick();
  void btnTemplateAddClick();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TOptLocFields fFields;
  TdmDict& fDict;
  bool fFilling = false;
  int Current_Entry() const;
  void Set_Row(int row, const TOptField& entry);
  void Set_Check(int row, bool visible);
};
