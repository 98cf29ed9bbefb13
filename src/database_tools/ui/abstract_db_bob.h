#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QModelIndex;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class TDbGridModel;
class TDictDataSet;
class TEditField;
class TField;
struct TDbGridColumn;

// The frame of a borehole table editor: a grid over one dataset of the
// project database with a tool bar above it. The columns come from the
// data dictionary's tab settings of the table (or from the dataset's fields
// when the table has fewer than three saved columns); typed cells open
// their pickers; the table's depth reference is shown and changed here.
// The frame owns none of its datasets.
class TAbstractDbBob : public QWidget {
  Q_OBJECT
 public:
  explicit TAbstractDbBob(QWidget* parent = nullptr);
  ~TAbstractDbBob() override;

  const std::string& TableName() const { return fTableName; }
  TDictDataSet* DataSet() const { return fDataSet; }

  QTableView* Grid = nullptr;
  QToolBar* ToolBar = nullptr;
  QToolButton* btnImport = nullptr;
  QToolButton* btnExport = nullptr;
  QToolButton* btnDatasheet = nullptr;
  QToolButton* btnTypes = nullptr;
  QToolButton* btnTabManager = nullptr;
  QMenu* Import_Popup = nullptr;  // filled by the host
  QMenu* Export_Popup = nullptr;
  QToolButton* btnMeasure = nullptr;
  QToolButton* btnOrientation = nullptr;  // hidden unless the host shows it
  QMenu* Popup = nullptr;
  QAction* cmdElevation = nullptr;
  QAction* cmdCollar = nullptr;
  QAction* cmdDataSetInsert = nullptr;
  QAction* cmdDataSetDelete = nullptr;
  QAction* cmdDataSetFirst = nullptr;
  QAction* cmdDataSetLast = nullptr;
  QAction* cmdEditDatasheet = nullptr;
  QAction* cmdEditCut = nullptr;
  QAction* cmdEditCopy = nullptr;
  QAction* cmdEditPaste = nullptr;
  QAction* cmdEditDelete = nullptr;
  QAction* cmdEditUndo = nullptr;
  TDbGridModel& Model() { return *fModel; }

  // --- What the host sets up on the tool bar ---
  // A button at the end of the tool bar running aProc. The frame's buttons
  // carry captions; the program has no shared icon list for them.
  QToolButton* AddToolButton(const std::string& aCaption, const std::string& aHint, std::function<void()> aProc);
  // Captions under the icons, or icons alone (a button without an icon
  // keeps its caption).
  void SetToolBarCaptions(bool show);
  // Import and Export show only with menu items, Types only once set.
  void CleanupToolBar();
  // The Types button opens the frame's names or type editor (ShowNameDlg).
  void SetTypesButton(const std::string& aCaption, const std::string& aHint);
  void SetTabManagerButton(std::function<void()> aProc);
  // Leaving a pick-list column adds the cell's new text to its list.
  void GridColExit(const QModelIndex& left);

  // The grid's own colour (a TColor, blue in the high byte).
  void SetGridColor(int colour);

  virtual void CreateGridColumns(bool Reset);
  virtual void ResetTabColumns() { CreateGridColumns(true); }
  virtual void RefreshDataset() = 0;
  virtual void SaveTabSettings();
  virtual void ShowNameDlg() = 0;
  // Posts a pending edit of the frame's rows.
  virtual void PostDataSet();

  // Shows and stores the depth reference of the action (cmdElevation: 0,
  // cmdCollar: 1) in the project information "DepthsMeasure".
  void Depths_Measure_Click(QAction* action);
  // The user picked a reference: asks, recomputes the table's sample
  // coordinates and keeps the new one only when that succeeded.
  void btnMeasureClick(QAction* picked);
  bool MeasuredFromCollar() const { return fFromCollar; }
  // The inclination convention shown (0, 90 or 180), with its description
  // as the button's hint.
  void Set_Orientation_Format(int fmt);
  int Orientation_Format() const { return fOrientation; }
  // The survey-format dialog on the convention shown; OK shows the new one.
  void btnOrientationClick();

  void cmdEditDatasheetExecute();
  // Del deletes text, never rows: the cell is opened for editing (all of
  // its text selected) and the selection, or the character after the
  // cursor, is removed. Rows go through the "Rows" menu.
  void cmdDeleteExecute();
  // The cell editor's own actions while a cell is edited; otherwise the
  // current cell's text goes to or comes from the clipboard.
  void cmdEditCutExecute();
  void cmdEditCopyExecute();
  void cmdEditPasteExecute();
  void cmdEditUndoExecute();
  // The picker of the current cell's field; double click on a lookup cell
  // opens the type-table editor on its lookup dataset.
  virtual void GridEditButtonClick();
  virtual void GridDblClick();
  // The grid row of the dataset's current row.
  int CurrentRow() const;
  void SetCurrentRow(int row);
  // The persistent field of the grid's current column; null when none.
  TEditField* SelectedField() const;
  // The editing class of the grid's current column ("TDateTimeField",
  // "TWideMemoField", ...); empty when none applies.
  std::string SelectedKind() const;
  // A printable key typed on a wide-memo cell opens the memo editor
  // instead of going into the cell; true when it did.
  bool GridKeyDown(int key, const QString& text);

 protected:
  std::string fTableName;
  TDictDataSet* fDataSet = nullptr;
  TDbGridModel* fModel = nullptr;
  bool fFromCollar = false;
  int fOrientation = 0;
  bool fTypesSet = false;
  QAction* fTabManagerItem = nullptr;
  std::function<void()> fTabManager;
  QAction* fImportItem = nullptr;
  QAction* fExportItem = nullptr;
  QAction* fTypesItem = nullptr;

  // A column for the field, unless it is hidden (tag 1) or already shown.
  bool Add_Field_Column(std::vector<TDbGridColumn>& columns, TEditField& field);
  bool Add_Field_Column(std::vector<TDbGridColumn>& columns, TField& field);
  // What the columns are built from: the frame's dataset. A frame over
  // another kind of dataset supplies its own.
  virtual bool Has_DataSet() const;
  virtual void Add_All_Field_Columns(std::vector<TDbGridColumn>& columns);
  // The column of the dataset field of that name; false when there is none.
  virtual bool Add_Named_Field_Column(std::vector<TDbGridColumn>& columns, const std::string& field_name);
  void Apply_Column_Looks();
  // The dataset is read again into the grid, which keeps its current row.
  void Reload_Grid();
  void Delete_Current_Row();
  // "Rows", "Insert": a new row at the end that the user fills; it is stored
  // once the user moves to another row.
  void Insert_Row();

 private:
  QLineEdit* Cell_Editor() const;
  // The date picker and the memo editor of a cell; the value is set only
  // when the user confirms a change.
  void Edit_Date_Cell(const QModelIndex& index);
  void Edit_Memo_Cell(const QModelIndex& index, const std::string& typed = {});
};
