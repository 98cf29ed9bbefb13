#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "database/track_kinds.h"
#include "database_tools/ui/abstract_db_bob.h"

class QActionGroup;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QRadioButton;
class TDbQuery;
class TSuperGrid;
class TTypeTableTransfer;
class TfrmChoosePattern;

// The grid of the type-table editor: one type table, whose rows the data
// table fkTableName refers to by key. A type still in use is deleted only
// after the user has said what becomes of its data rows.
class TdbFkBob : public TAbstractDbBob {
  Q_OBJECT
 public:
  explicit TdbFkBob(QWidget* parent = nullptr);
  ~TdbFkBob() override;

  std::string fkTableName;
  bool AllowDeletes = true;

  void SetTableName(const std::string& value) { fTableName = value; }
  // Takes the dataset: guards its deletes, builds the columns, reopens it.
  // EDbError when no table name is set yet.
  void SetDataSet(TDictDataSet* value);
  // Data rows of fkTableName that use the current type.
  int CountRelatedRecs();
  // The dataset's before-delete handler.
  void FkBeforeDelete(TDbQuery& DataSet);
  // The key field: the type table's first field.
  std::string KeyField();

  void RefreshDataset() override;
  void ShowNameDlg() override {}
};

// What becomes of the data rows of a type being deleted.
class TdlgFkDeletes : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgFkDeletes(QWidget* parent = nullptr);

  QLabel* lblWarning = nullptr;
  QRadioButton* rbDelete = nullptr;
  QRadioButton* rbChange = nullptr;
  QComboBox* cbxNewValue = nullptr;
  void rbClick();
};

// The type-table editor ("Foreign Key Editor"): edits one type table of a
// layer kind and serves as a picker of a type name. Edits are posted row by
// row; nothing is undone by closing.
class TdlgFkEditor : public QDialog {
  Q_OBJECT
 public:
  static constexpr int Ok = 1;
  static constexpr int Yes = 6;

  explicit TdlgFkEditor(QWidget* parent = nullptr);
  ~TdlgFkEditor() override;

  TdbFkBob* frmDbFkBob = nullptr;
  QMenuBar* MainMenu = nullptr;
  QMenu* mmiFile = nullptr;
  QMenu* mmiEdit = nullptr;
  QMenu* mmiDensity = nullptr;  // only for Lithology and Stratigraphy
  QMenu* mmiChangeCaseOfNameTo = nullptr;
  QAction* mmiExportToUtilitiesDatasheet = nullptr;
  QAction* mmiImportTallyra = nullptr;
  QAction* mmiExportTallyra = nullptr;
  bool CloseOnDblClick = true;
  // The current row's name when the editor was closed with Yes.
  std::string PickedName;

  TLayerTrackType fTrackType = lttUnknown;
  // The query built for a kind; the editor frees it.
  std::unique_ptr<TDictDataSet> fOwnedQuery;

  double MaxGValue() const { return fMaxGValue; }
  const std::string& OriginalSQL() const { return fOriginalSQL; }

  void FormShow();
  // False keeps the editor open (duplicate G-values that the user wants to fix).
  bool FormCloseQuery();
  void FormClose();
  void mmiPCaseClick();
  void mmiUCaseClick();
  void mmiLCaseClick();
  void Renumber();
  void Re_Color();
  void TurnOnAllClick();
  void TurnOffUnusedClick();
  void DensityUnitsClick(QAction* item);
  void frmDbFkBobGridDblClick();
  void frmDbFkBobGridTitleClick(int column);
  std::string GetSortField() const;
  std::string GetNameCaption() const;
  // The checked density item's caption; "Undefined" when none.
  std::string DensityUnitsCaption() const;
  void mmiExportToUtilitiesDatasheetClick();
  // Moving types in and out: from the same table of the project in a
  // folder, and from and to the type file and the keyword file.
  void ImportFromProject(const std::string& Folder);
  void ImportTabFile(const std::string& FileName);
  void ImportTallyraKeys(const std::string& FileName);
  void ExportTabFile(const std::string& FileName);
  void ExportTallyraKeys(const std::string& FileName);
  // Asked when an imported name is in the table already; made on first need.
  TfrmChoosePattern& ChoosePattern();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string fOriginalSQL;
  double fMaxGValue = 1;
  bool fShown = false;
  QActionGroup* fDensityGroup = nullptr;

  void Add_Kind_Items();
  void Add_Density_Menu(const std::string& section);
  void Bulk(const std::function<void(TDbQuery&)>& change);
  std::string Column_Title(const std::string& field_name) const;
  void FormDestroy();
  TfrmChoosePattern* fChoosePattern = nullptr;
  // A transfer on the editor's dataset that asks through ChoosePattern.
  void Transfer(const std::function<void(TTypeTableTransfer&)>& work);
  void Ask_File(bool save, const std::string& title, const std::string& filter, const std::string& extension,
                const std::string& name, const std::function<void(const std::string&)>& work);
};

// The editor of the kind's type table on a query of its own, not yet shown:
// deletes allowed or not, and with Name not empty that row current and a
// double click picking it.
std::unique_ptr<TdlgFkEditor> Create_Fk_Editor(TLayerTrackType kind, const std::string& Name, bool AllowDeletes);
// Opens the editor of the kind's type table; when Name is not empty its row
// is current and a double click picks a row, whose Name comes back.
void Show_Fk_Editor_And_Pick(TLayerTrackType kind, std::string& Name, bool AllowDeletes);
void Show_Fk_Editor(TLayerTrackType kind, bool AllowDeletes);

// The main window's Utilities datasheet, started as a new blank sheet, to
// which the editor exports a type table; installed by the main window.
using TUtilitiesSheetSource = std::function<TSuperGrid*()>;
void Set_Utilities_Datasheet_Source(TUtilitiesSheetSource source);
