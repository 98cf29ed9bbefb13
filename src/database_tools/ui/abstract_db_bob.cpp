/*
 * Runs a grid page over one database table, with its tool bar, context menu and editors for dates,
 * memos, colours, symbols, patterns and raster logs. User actions arrive as signals or through the
 * key filter, act on the current cell and store their result through fModel. Columns come from the
 * dataset's fields, arranged by the layout saved in the dictionary, and SaveTabSettings writes
 * that layout back from the view. A dataset has to be assigned before CreateGridColumns, which
 * throws without one. The data module dm and the dictionary dmDict are shared, so their current
 * rows move while these methods run.
 */
#include "database_tools/ui/abstract_db_bob.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <type_traits>
#include <utility>
#include <vector>

#include "commands/ui/edit_text_dialog.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/guarded_click.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/ui/date_dialog.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/edit_fields.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/edit_grid.h"
#include "database_tools/ui/fk_editor.h"
#include "database_tools/ui/log_calibrator.h"
#include "database_tools/ui/survey_format_dialog.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "core/db/db_error.h"

namespace {

// The raster log image of a row: picked, brought into the project folder
// (the row keeps only its name), then calibrated to the row's depths. A
// completed calibration stores the depths and rows and marks the image found.
void Edit_Raster_Log(QWidget* owner, TDbGridModel& model, TDbQuery& data, int row, const std::string& field_name,
                     const std::string& current) {
  namespace fs = std::filesystem;
  const std::string folder = Current_Project_Folder();
  QFileDialog dialog(owner, QStringLiteral("Open"), QString::fromStdString((fs::path(folder) / current).string()),
                     QStringLiteral("All Raster Images (*.bmp *.jpg *.jpeg *.tif *.tiff *.png);;Bitmap (*.bmp);;"
                                    "JPEG (*.jpeg *.jpg);;PNG (*.png);;Targa (*.tga);;Tiff (*.tiff *.tif);;"
                                    "All Files (*)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // A cancelled dialog leaves both the row and the project folder as they were.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const fs::path chosen = dialog.selectedFiles().first().toStdString();
  const std::string name = chosen.filename().string();
  // With an error code, equivalent returns false on failure and does not throw, so a folder that
  // cannot be compared leads to a copy.
  std::error_code error;
  // The same folder reached by another name counts as the project folder.
  if (!fs::equivalent(chosen.parent_path(), folder, error))
    Copy_File_Checked(chosen.string(), (fs::path(folder) / name).string());
  // The name is stored before the calibration. If the store is refused, the depths and the image
  // mark are not touched.
  if (!model.Set_Field_Value(row, field_name, TDbValue::Text(name))) return;
  // A missing or null field reads as 0. The values come from the dataset's current row, so the
  // caller has to move there first, as GridEditButtonClick does.
  auto read = [&data](const char* field) {
    const TDbField* f = data.FindField(field);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
  };
  double upper = read("Depth1"), lower = read("Depth2");
  int header = static_cast<int>(read("Header")), footer = static_cast<int>(read("Footer"));
  // The depths and rows go in as starting values and come back changed through the same variables.
  const bool calibrated = Raster_Log_Calibration_Dialog((fs::path(folder) / name).string(), upper, lower, header,
                                                        footer, GetVarInt("FIELDMAP", "SCROLL_INCREMENTS", 0),
                                                        GetVarInt("FIELDMAP", "SCALE_INCREMENTS", 0));
  // A cancelled calibration keeps the stored depths and rows, but the step after this one still
  // runs and sets DataOk to false.
  if (calibrated) {
    model.Set_Field_Value(row, "Depth1", TDbValue::Real(upper));
    model.Set_Field_Value(row, "Depth2", TDbValue::Real(lower));
    model.Set_Field_Value(row, "Header", TDbValue::Integer(header));
    model.Set_Field_Value(row, "Footer", TDbValue::Integer(footer));
  }
  // "Image Found" is closed to the user's typing, not to the program.
  if (TDbField* found = data.FindField("DataOk")) {
    const bool read_only = found->ReadOnly;
    found->ReadOnly = false;
    model.Set_Field_Value(row, "DataOk", TDbValue::Boolean(calibrated));
    found->ReadOnly = read_only;
  }
}

// A new record that is not yet posted counts as editing too.
bool Editing(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

// The sheet's saved columns; false when the table has no tab sheet.
bool Position_Tab_Sheet(const std::string& table_name) {
  if (!dmDict) return false;
  try {
    // Callers also rely on this to place cdTabColumn at the sheet's column rows: CreateGridColumns
    // starts counting there without a search of its own.
    dmDict->PositionCdTabSheet(table_name);
    return true;
  } catch (const EDbError&) {
    // An error here is read as "no saved sheet", so callers fall back to their defaults.
    return false;
  }
}

// Keys typed on the grid reach the frame before the cell editor opens.
class TGridKeyFilter : public QObject {
 public:
  // The frame is also the parent, which ties the filter's life to the object its reference points
  // to.
  explicit TGridKeyFilter(TAbstractDbBob& frame) : QObject(&frame), m_frame(frame) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Starts as false, so the key goes on to the grid unless GridKeyDown reports that it has used
    // it. Returning true would stop the grid from seeing it.
    bool consumed = false;
    Guarded_Click([&] { consumed = m_frame.GridKeyDown(key->key(), key->text()); });
    return consumed;
  }

 private:
  TAbstractDbBob& m_frame;
};

}  // namespace

// The widgets, menus and actions have the frame or one of its widgets as parent, so Qt deletes
// them with it and the destructor has nothing to release.
TAbstractDbBob::TAbstractDbBob(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ToolBar = new QToolBar(this);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The bar itself starts hidden. CleanupToolBar and the button setters change the visibility of
  // its items, not of the bar.
  ToolBar->setVisible(false);
  layout->addWidget(ToolBar);

  cmdElevation = new QAction(QStringLiteral("Measured from Elevation"), this);
  cmdElevation->setToolTip(QStringLiteral("Depths measured from Elevation value"));
  cmdCollar = new QAction(QStringLiteral("Measured from Collar Elevation"), this);
  cmdCollar->setToolTip(QStringLiteral("Depths measured from Collar Elevation value"));
  btnMeasure = new QToolButton(this);
  btnMeasure->setText(QStringLiteral("From Elevation"));
  btnMeasure->setToolTip(QStringLiteral("Depths measured from Elevation value"));
  btnMeasure->setPopupMode(QToolButton::InstantPopup);
  auto* elevation_popup = new QMenu(btnMeasure);
  elevation_popup->addAction(cmdElevation);
  elevation_popup->addAction(cmdCollar);
  btnMeasure->setMenu(elevation_popup);
  connect(cmdElevation, &QAction::triggered, this,
          [this] { Guarded_Click([this] { btnMeasureClick(cmdElevation); }); });
  connect(cmdCollar, &QAction::triggered, this, [this] { Guarded_Click([this] { btnMeasureClick(cmdCollar); }); });

  cmdEditDatasheet = new QAction(QStringLiteral("Edit Data as Datasheet"), this);
  connect(cmdEditDatasheet, &QAction::triggered, this,
          [this] { Guarded_Click([this] { cmdEditDatasheetExecute(); }); });
  btnImport = new QToolButton(this);
  btnImport->setText(QStringLiteral("Import"));
  btnImport->setToolTip(QStringLiteral("Imports"));
  btnImport->setPopupMode(QToolButton::InstantPopup);
  Import_Popup = new QMenu(btnImport);
  btnImport->setMenu(Import_Popup);
  btnExport = new QToolButton(this);
  btnExport->setText(QStringLiteral("Export"));
  btnExport->setToolTip(QStringLiteral("Exports"));
  btnExport->setPopupMode(QToolButton::InstantPopup);
  Export_Popup = new QMenu(btnExport);
  btnExport->setMenu(Export_Popup);
  btnDatasheet = new QToolButton(this);
  btnDatasheet->setText(QStringLiteral("Datasheet"));
  btnDatasheet->setToolTip(QStringLiteral("Edit as Datasheet"));
  connect(btnDatasheet, &QToolButton::clicked, this, [this] { Guarded_Click([this] { cmdEditDatasheetExecute(); }); });
  btnTypes = new QToolButton(this);
  btnTypes->setObjectName(QStringLiteral("btnTypes"));
  btnTypes->setText(QStringLiteral("Types"));
  connect(btnTypes, &QToolButton::clicked, this, [this] {
    if (fTypesSet) Guarded_Click([this] { ShowNameDlg(); });
  });
  btnTabManager = new QToolButton(this);
  btnTabManager->setObjectName(QStringLiteral("btnTabManager"));
  btnTabManager->setText(QStringLiteral("Tab Manager"));
  btnTabManager->setToolTip(QStringLiteral("Edit information about the Tab Sheet"));
  connect(btnTabManager, &QToolButton::clicked, this, [this] {
    // Calling an empty std::function throws, hence the test before the click is passed on.
    if (fTabManager) Guarded_Click(fTabManager);
  });
  btnOrientation = new QToolButton(this);
  btnOrientation->setText(QStringLiteral("Orientation Axis"));
  btnOrientation->setToolTip(QStringLiteral("Axis for Inclination"));
  connect(btnOrientation, &QToolButton::clicked, this, [this] { Guarded_Click([this] { btnOrientationClick(); }); });
  // A widget in a tool bar is shown and hidden through the action that addWidget returns, not
  // through the button, so these actions are kept.
  fImportItem = ToolBar->addWidget(btnImport);
  fExportItem = ToolBar->addWidget(btnExport);
  ToolBar->addWidget(btnDatasheet);
  fTypesItem = ToolBar->addWidget(btnTypes);
  fTypesItem->setVisible(false);
  fTabManagerItem = ToolBar->addWidget(btnTabManager);
  fTabManagerItem->setVisible(false);  // until the host says what it opens
  ToolBar->addWidget(btnMeasure);
  ToolBar->addWidget(btnOrientation)->setVisible(false);

  Grid = new TDbGridView(this);
  fModel = new TDbGridModel(this);
  // The model has to be set before the connections below, because setModel gives the view a new
  // selection model and currentChanged is connected to that one.
  Grid->setModel(fModel);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(Grid);
  Follow_Current_Row(*Grid, *fModel);
  connect(Grid, &QTableView::doubleClicked, this, [this] { Guarded_Click([this] { GridDblClick(); }); });
  connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            // Moving up or down within a column is not an exit. The first selection has no valid
            // previous cell and is passed over too.
            if (previous.isValid() && previous.column() != current.column()) GridColExit(previous);
          });
  Wire_Bool_Cells(*Grid, *fModel);
  Grid->installEventFilter(new TGridKeyFilter(*this));

  cmdDataSetFirst = new QAction(QStringLiteral("&First"), this);
  cmdDataSetLast = new QAction(QStringLiteral("&Last"), this);
  cmdDataSetInsert = new QAction(QStringLiteral("&Insert"), this);
  cmdDataSetDelete = new QAction(QStringLiteral("&Delete"), this);
  // Ctrl+Delete removes the row, while plain Delete further down works on the cell's text. Both
  // apply only while the focus is inside this frame, so pages side by side do not compete for the
  // keys.
  cmdDataSetDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  cmdDataSetDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // A shortcut works only once its action belongs to a widget; being in the menu is not enough for
  // the frame's own keys.
  addAction(cmdDataSetDelete);
  connect(cmdDataSetFirst, &QAction::triggered, this, [this] { Guarded_Click([this] { SetCurrentRow(0); }); });
  connect(cmdDataSetLast, &QAction::triggered, this,
          [this] { Guarded_Click([this] { SetCurrentRow(fModel->rowCount() - 1); }); });
  connect(cmdDataSetInsert, &QAction::triggered, this, [this] { Guarded_Click([this] { Insert_Row(); }); });
  connect(cmdDataSetDelete, &QAction::triggered, this, [this] { Guarded_Click([this] { Delete_Current_Row(); }); });

  // Action is a reference to the member pointer, so the loop below creates the action and fills
  // the member in one step. Run is the method the action calls.
  struct TEditItem {
    QAction*& Action;
    const char* Caption;
    QKeySequence Keys;
    void (TAbstractDbBob::*Run)();
  };
  const TEditItem edit_items[] = {
      {cmdEditCut, "Cu&t", QKeySequence::Cut, &TAbstractDbBob::cmdEditCutExecute},
      {cmdEditCopy, "&Copy", QKeySequence::Copy, &TAbstractDbBob::cmdEditCopyExecute},
      {cmdEditPaste, "&Paste", QKeySequence::Paste, &TAbstractDbBob::cmdEditPasteExecute},
      {cmdEditDelete, "Delete", QKeySequence(Qt::Key_Delete), &TAbstractDbBob::cmdDeleteExecute},
      {cmdEditUndo, "&Undo", QKeySequence::Undo, &TAbstractDbBob::cmdEditUndoExecute}};
  Popup = new QMenu(this);
  for (const TEditItem& item : edit_items) {
    item.Action = new QAction(QString::fromUtf8(item.Caption), this);
    item.Action->setShortcut(item.Keys);
    item.Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(item.Action);
    // The method pointer is copied into the lambda because the table of items is gone when the
    // constructor ends.
    connect(item.Action, &QAction::triggered, this,
            [this, run = item.Run] { Guarded_Click([this, run] { (this->*run)(); }); });
    Popup->addAction(item.Action);
  }
  Popup->addSeparator()->setVisible(false);
  QMenu* rows = Popup->addMenu(QStringLiteral("Rows"));
  rows->addAction(cmdDataSetInsert);
  rows->addAction(cmdDataSetDelete);
  rows->addSeparator();
  QMenu* go_to = rows->addMenu(QStringLiteral("Go-to"));
  go_to->addAction(cmdDataSetFirst);
  go_to->addAction(cmdDataSetLast);
  Popup->addSeparator();
  Popup->addAction(cmdEditDatasheet);
  Popup->addSeparator();
  // For a scroll area the position is given in the viewport's coordinates. Mapping it from the
  // grid itself would shift the menu by the size of the headers.
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Popup->popup(Grid->viewport()->mapToGlobal(at)); });
  SetGridColor(0x0000A0FF);
}

TAbstractDbBob::~TAbstractDbBob() = default;

// ---------------------------------------------------------------- tool bar

QToolButton* TAbstractDbBob::AddToolButton(const std::string& aCaption, const std::string& aHint,
                                           std::function<void()> aProc) {
  // The tool bar takes the button over in addWidget, so the returned pointer is for further
  // adjustment and is not the caller's to delete.
  auto* button = new QToolButton(parentWidget() ? parentWidget() : this);
  button->setText(QString::fromStdString(aCaption));
  button->setToolTip(QString::fromStdString(aHint));
  button->setToolButtonStyle(ToolBar->toolButtonStyle());
  // An empty procedure gives a button that does nothing when clicked.
  connect(button, &QToolButton::clicked, this, [proc = std::move(aProc)] {
    if (proc) Guarded_Click(proc);
  });
  ToolBar->addWidget(button);
  return button;
}

void TAbstractDbBob::SetToolBarCaptions(bool show) {
  const Qt::ToolButtonStyle style = show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
  ToolBar->setToolButtonStyle(style);
  // Buttons put in with addWidget do not follow the bar's style by themselves, so it is set on
  // each of them.
  for (QToolButton* button : ToolBar->findChildren<QToolButton*>()) button->setToolButtonStyle(style);
  // A button without an icon keeps its caption: it would be blank otherwise.
  for (QToolButton* button : ToolBar->findChildren<QToolButton*>())
    if (button->icon().isNull()) button->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TAbstractDbBob::CleanupToolBar() {
  // To be called after the menus have been filled: a menu without entries hides its button.
  fImportItem->setVisible(!Import_Popup->actions().isEmpty());
  fExportItem->setVisible(!Export_Popup->actions().isEmpty());
  fTypesItem->setVisible(fTypesSet);
}

void TAbstractDbBob::SetTypesButton(const std::string& aCaption, const std::string& aHint) {
  btnTypes->setText(QString::fromStdString(aCaption));
  btnTypes->setToolTip(QString::fromStdString("Edit " + aHint));
  // The flag lets clicks through to ShowNameDlg and makes CleanupToolBar keep the button. Setting
  // the caption alone would do neither.
  fTypesSet = true;
  fTypesItem->setVisible(true);
}

void TAbstractDbBob::SetTabManagerButton(std::function<void()> aProc) {
  fTabManager = std::move(aProc);
  // An empty procedure hides the button again.
  fTabManagerItem->setVisible(static_cast<bool>(fTabManager));
}

// ---------------------------------------------------------------- edit actions

QLineEdit* TAbstractDbBob::Cell_Editor() const {
  // The grid's cell editor is its only line edit while a cell is edited.
  return Grid->viewport()->findChild<QLineEdit*>();
}

// With an open editor this removes the selection or one character. On a closed cell a date is set
// to null at once, while other editable cells are opened with their whole text selected, so the
// deletion stays in the editor until the edit is committed.
void TAbstractDbBob::cmdDeleteExecute() {
  const QModelIndex index = Grid->currentIndex();
  if (!index.isValid()) return;
  QLineEdit* editor = Cell_Editor();
  if (!editor || !editor->isVisible()) {
    // A date is picked in the date dialog, not typed in the cell; Delete is
    // how a date that does not belong there is taken out again.
    if (fModel->Column_Kind(index.column()) == "TDateTimeField" && !fModel->Columns()[index.column()].ReadOnly) {
      fModel->Set_Field_Value(index.row(), fModel->Columns()[index.column()].FieldName, TDbValue::Null());
      return;
    }
    // Cells the model does not allow to be edited stay as they are; asking the view to open one
    // would give no editor.
    if (!(fModel->flags(index) & Qt::ItemIsEditable)) return;
    Grid->edit(index);
    editor = Cell_Editor();
    if (!editor) return;
    editor->selectAll();
  }
  // An empty cell that was just opened also lands here, since selecting all of nothing selects
  // nothing; the next test then ends the method.
  if (!editor->hasSelectedText()) {
    // With nothing selected the character after the cursor goes.
    if (editor->cursorPosition() >= editor->text().size()) return;
    // With "1250" and the cursor after the 2, the 5 is selected and the text becomes "120".
    editor->setSelection(editor->cursorPosition(), 1);
  }
  editor->del();
}

void TAbstractDbBob::cmdEditCopyExecute() {
  if (QLineEdit* editor = Cell_Editor(); editor && editor->isVisible()) {
    editor->copy();
    return;
  }
  const QModelIndex index = Grid->currentIndex();
  // Takes the value in its editing form, which is also the form that paste hands to setData.
  if (index.isValid()) QApplication::clipboard()->setText(fModel->data(index, Qt::EditRole).toString());
}

void TAbstractDbBob::cmdEditCutExecute() {
  if (QLineEdit* editor = Cell_Editor(); editor && editor->isVisible()) {
    editor->cut();
    return;
  }
  const QModelIndex index = Grid->currentIndex();
  // Tested before the copy, so a cell that cannot be cleared leaves the clipboard unchanged as
  // well.
  if (!index.isValid() || !(fModel->flags(index) & Qt::ItemIsEditable)) return;
  cmdEditCopyExecute();
  fModel->setData(index, QString(), Qt::EditRole);
}

void TAbstractDbBob::cmdEditPasteExecute() {
  if (QLineEdit* editor = Cell_Editor(); editor && editor->isVisible()) {
    editor->paste();
    return;
  }
  const QModelIndex index = Grid->currentIndex();
  if (!index.isValid() || !(fModel->flags(index) & Qt::ItemIsEditable)) return;
  // On a closed cell the clipboard replaces the whole value; in an open editor it goes in at the
  // cursor.
  fModel->setData(index, QApplication::clipboard()->text(), Qt::EditRole);
}

void TAbstractDbBob::cmdEditUndoExecute() {
  // Undo reaches only the text of an open editor. Values already stored in the row are not taken
  // back.
  if (QLineEdit* editor = Cell_Editor(); editor && editor->isVisible()) editor->undo();
}

// Adds a newly typed value to the column's pick list when the user leaves the column. For columns
// with tag 5, SaveTabSettings later passes the longer list on to the data module.
void TAbstractDbBob::GridColExit(const QModelIndex& left) {
  if (left.column() < 0 || left.column() >= static_cast<int>(fModel->Columns().size())) return;
  TDbGridColumn& column = fModel->Columns()[left.column()];
  // A column with an empty list is left alone, so typing does not turn a plain column into one
  // with choices.
  if (column.PickList.empty() || column.ReadOnly) return;
  const TDbValue value = fModel->Value(left.row(), left.column());
  const std::string text = Trim_Text(value.IsNull() ? std::string() : value.AsString());
  // The comparison is exact, so "Sand" and "sand" are separate entries. The new value goes to the
  // end of the list, which is sorted only when the columns are built.
  if (!text.empty() && std::find(column.PickList.begin(), column.PickList.end(), text) == column.PickList.end())
    column.PickList.push_back(text);
}

void TAbstractDbBob::SetGridColor(int colour) {
  fModel->SetGridColor(QColor(Red_Of(colour), Green_Of(colour), Blue_Of(colour)));
  Grid->viewport()->update();
}

int TAbstractDbBob::CurrentRow() const { return fModel->Current_Row(); }

void TAbstractDbBob::PostDataSet() { fModel->Post_Pending(); }

void TAbstractDbBob::SetCurrentRow(int row) {
  // The model moves first and the view follows only if that worked, so the highlighted row and the
  // dataset's row do not part when a move is refused.
  if (!fModel->Move_To(row)) return;
  // Without a current cell the column is -1, and the first column is used.
  const int column = std::max(0, Grid->currentIndex().column());
  Grid->setCurrentIndex(fModel->index(row, column));
}

// Gives null when no cell is current and when the column carries no edit field. The overload for
// in-memory tables does not set one, so callers have to test the result.
TEditField* TAbstractDbBob::SelectedField() const {
  const QModelIndex index = Grid->currentIndex();
  if (!index.isValid() || index.column() >= static_cast<int>(fModel->Columns().size())) return nullptr;
  return fModel->Columns()[index.column()].Field;
}

std::string TAbstractDbBob::SelectedKind() const { return fModel->Column_Kind(Grid->currentIndex().column()); }

bool TAbstractDbBob::GridKeyDown(int key, const QString& text) {
  (void)key;
  // Arrow and function keys carry no text and stop here, as do columns of other kinds.
  if (text.size() != 1 || SelectedKind() != "TWideMemoField") return false;
  const QChar typed = text.at(0);
  // Enter, Tab and Escape do carry one character but are none of these kinds, so they keep their
  // usual meaning in the grid.
  if (!typed.isLetterOrNumber() && !typed.isPunct() && !typed.isSymbol() && typed != QLatin1Char(' ')) return false;
  const int column = Grid->currentIndex().column();
  // NoEditTriggers means that the grid as a whole is closed to editing, and the memo window must
  // not get round that.
  if (column < 0 || fModel->Columns()[column].ReadOnly || Grid->editTriggers() == QAbstractItemView::NoEditTriggers)
    return false;
  // The key opens the text window and is its first typed character.
  fModel->Move_To(Grid->currentIndex().row());
  Edit_Memo_Cell(Grid->currentIndex(), text.toStdString());
  return true;
}

void TAbstractDbBob::Reload_Grid() {
  // The column is remembered before the reload, which can take the view's current cell away. The
  // row is asked for afterwards, because the model may then stand on another one.
  const int column = std::max(0, Grid->currentIndex().column());
  fModel->Reload();
  const int row = CurrentRow();
  if (row >= 0) Grid->setCurrentIndex(fModel->index(row, column));
}

// ---------------------------------------------------------------- columns

bool TAbstractDbBob::Add_Field_Column(std::vector<TDbGridColumn>& columns, TEditField& field) {
  // Tag 1 keeps a field out of the grid. A false result also tells CreateGridColumns that no
  // column was added, so it must not change the last one.
  if (field.Tag == 1) return false;
  for (const TDbGridColumn& column : columns)
    if (Texts_Equal(column.FieldName, field.FieldName, false)) return false;
  TDbGridColumn column;
  column.Field = &field;
  column.FieldName = field.FieldName;
  column.Title = field.DisplayLabel.empty() ? field.FieldName : field.DisplayLabel;
  column.Visible = field.Visible;
  column.ReadOnly = field.ReadOnly;
  const std::string kind = field.ClassName();
  // GridEditButtonClick has a branch for each of these kinds. A new kind with its own editor has
  // to be added in both places.
  column.Ellipsis = kind == "TColorField" || kind == "TSymbolField" || kind == "TPatternField" ||
                    kind == "TWideMemoField" || kind == "TBitmapFileField" || kind == "TDateTimeField";
  // Tag 5 marks a column whose choices are kept by the data module. SaveTabSettings tests the same
  // tag when it writes them back.
  if (field.Tag == 5 && dm) {
    dm->FillComboList(fTableName, field.FieldName, column.PickList, false);
    std::sort(column.PickList.begin(), column.PickList.end());
  }
  // The width is counted at eight pixels a unit, so a display width of 40 gives 320. Fields of
  // size 50 or less that are not wide memos keep the default width.
  if (field.DisplayWidth > 0 && (field.Size > 50 || kind == "TWideMemoField")) column.Width = field.DisplayWidth * 8;
  column.Tag = field.Tag;
  columns.push_back(std::move(column));
  return true;
}

// The in-memory tables give their display widths in pixels.
bool TAbstractDbBob::Add_Field_Column(std::vector<TDbGridColumn>& columns, TField& field) {
  // Works like the overload for edit fields, but leaves Field unset and judges by the data type,
  // so only memo and date columns get the ellipsis.
  if (field.Tag == 1) return false;
  for (const TDbGridColumn& column : columns)
    if (Texts_Equal(column.FieldName, field.FieldName(), false)) return false;
  TDbGridColumn column;
  column.FieldName = field.FieldName();
  column.Title = field.DisplayName();
  column.Visible = field.Visible;
  column.ReadOnly = field.ReadOnly;
  const TFieldType type = field.DataType();
  const bool memo = type == TFieldType::ftMemo || type == TFieldType::ftWideMemo;
  column.Ellipsis = memo || type == TFieldType::ftDateTime || type == TFieldType::ftDate;
  column.Tag = field.Tag;
  if (field.Tag == 5 && dm) {
    dm->FillComboList(fTableName, column.FieldName, column.PickList, false);
    std::sort(column.PickList.begin(), column.PickList.end());
  }
  if (field.DisplayWidth > 0 && (field.Size() > 50 || memo)) column.Width = field.DisplayWidth;
  columns.push_back(std::move(column));
  return true;
}

bool TAbstractDbBob::Has_DataSet() const { return fDataSet != nullptr; }

void TAbstractDbBob::Add_All_Field_Columns(std::vector<TDbGridColumn>& columns) {
  for (const auto& field : fDataSet->PersistentFields()) Add_Field_Column(columns, *field);
}

bool TAbstractDbBob::Add_Named_Field_Column(std::vector<TDbGridColumn>& columns, const std::string& field_name) {
  // A name the dataset does not know gives false, the same answer as for a field that is left out.
  TEditField* field = fDataSet->FindEditField(field_name);
  return field && Add_Field_Column(columns, *field);
}

// Goes over the saved column rows twice, first to count them and then to build from them. With
// Reset, or with fewer than three saved rows, the dataset's own fields are used in their order.
// Otherwise the saved rows decide, and a field without a row gets no column.
void TAbstractDbBob::CreateGridColumns(bool Reset) {
  std::vector<TDbGridColumn> columns;
  const bool has_sheet = Position_Tab_Sheet(fTableName);
  int saved = 0;
  std::int64_t tab_id = 0;
  if (has_sheet) {
    tab_id = dmDict->cdTabSheet.FieldByName("TabId").AsInteger();
    // The rows of a sheet have to lie together, because the count stops at the first row of
    // another sheet.
    for (; !dmDict->cdTabColumn.Eof() && dmDict->cdTabColumn.FieldByName("TabId").AsInteger() == tab_id;
         dmDict->cdTabColumn.Next())
      ++saved;
  }
  if (!Has_DataSet()) throw EOvError("Assertion failed: No DataSet is assigned to Grid");
  if (Reset || saved < 3) {
    Add_All_Field_Columns(columns);
  } else {
    TClientDataSet& tab = dmDict->cdTabColumn;
    // The count has run past the sheet's rows, so the table is taken back to the first of them.
    tab.Locate("TabId", {TDbValue::Integer(tab_id)});
    for (; !tab.Eof() && tab.FieldByName("TabId").AsInteger() == tab_id; tab.Next()) {
      try {
        if (!Add_Named_Field_Column(columns, tab.FieldByName("FieldName").AsString())) continue;
        // Safe to take the last column here, since the call above returned true and so has just
        // added it. The saved width, visibility and caption then replace the field's own.
        TDbGridColumn& column = columns.back();
        column.Width = static_cast<int>(tab.FieldByName("Width").AsInteger());
        column.Visible = tab.FieldByName("Visible").AsBoolean();
        column.Title = tab.FieldByName("Caption").AsString();
      } catch (const std::exception&) {
        // A saved row that does not fit the dataset is left out.
      }
    }
  }
  fModel->SetColumns(std::move(columns));
  // Has to follow SetColumns, as it reads the new columns back from the model.
  Apply_Column_Looks();
}

// Whether a column is hidden and how wide it is belong to the view, so they are copied there from
// the model. SaveTabSettings reads them from the view again, which is how the user's own changes
// are kept.
void TAbstractDbBob::Apply_Column_Looks() {
  const auto& columns = fModel->Columns();
  for (size_t i = 0; i < columns.size(); ++i) {
    Grid->setColumnHidden(static_cast<int>(i), !columns[i].Visible);
    Grid->setColumnWidth(static_cast<int>(i), columns[i].Width);
  }
}

// Overwrites the sheet's saved rows in order, then deletes the surplus or appends what is missing.
// With ten columns, twelve saved rows become ten rewritten and two deleted; eight become eight
// rewritten and two appended.
void TAbstractDbBob::SaveTabSettings() {
  if (!Position_Tab_Sheet(fTableName)) return;
  try {
    const std::int64_t tab_id = dmDict->cdTabSheet.FieldByName("TabId").AsInteger();
    // The page's position among the tabs it sits on.
    QWidget* stack = parentWidget();
    // A QTabWidget keeps its pages in an inner stack, so the tabs are the parent's parent. A page
    // that is not on tabs keeps its saved position.
    if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr; tabs && tabs->indexOf(this) >= 0) {
      dmDict->cdTabSheet.Edit();
      dmDict->cdTabSheet.FieldByName("TabIndex").SetAsInteger(tabs->indexOf(this));
      dmDict->cdTabSheet.Post();
    }
    const auto& columns = fModel->Columns();
    // A grid whose columns have not been built would otherwise wipe out the saved layout.
    if (!Has_DataSet() || columns.size() < 2) return;
    TClientDataSet& tab = dmDict->cdTabColumn;
    auto write = [&](size_t i) {
      const TDbGridColumn& column = columns[i];
      if (Trim_Text(column.FieldName).empty()) return;
      tab.FieldByName("ColIndex").SetAsInteger(static_cast<std::int64_t>(i));
      tab.FieldByName("FieldName").SetAsString(column.FieldName);
      // Width and visibility come from the view, because dragging a column edge changes them there
      // and not in the model.
      tab.FieldByName("Width").SetAsInteger(Grid->columnWidth(static_cast<int>(i)));
      tab.FieldByName("Visible").SetAsBoolean(!Grid->isColumnHidden(static_cast<int>(i)));
      tab.FieldByName("Caption").SetAsString(column.Title);
      tab.Post();
      if (column.Tag == 5 && dm)
        dm->UpdateComboList(fTableName, column.FieldName, &column.PickList);
    };
    size_t i = 0;
    // When the sheet has no rows yet, both walks below are skipped and the columns are all
    // appended.
    const bool found = tab.Locate("TabId", {TDbValue::Integer(tab_id)});
    while (found && !tab.Eof() && tab.FieldByName("TabId").AsInteger() == tab_id && i < columns.size()) {
      tab.Edit();
      write(i++);
      tab.Next();
    }
    // Rows beyond the grid's columns go; the walk ends at another sheet.
    while (found && i >= columns.size() && !tab.IsEmpty() && !tab.Eof() &&
           tab.FieldByName("TabId").AsInteger() == tab_id) {
      // Deleting the last row of the table puts the cursor on the row before it, which has just
      // been rewritten. The smaller record number shows this, and without the break that row would
      // be deleted too.
      const int before = tab.RecNo();
      tab.Delete();
      if (tab.RecNo() < before) break;
    }
    for (; i < columns.size(); ++i) {
      tab.Append();
      // Set here because write fills in the other fields but not the sheet's id; rewritten rows
      // already have it.
      tab.FieldByName("TabId").SetAsInteger(tab_id);
      write(i);
    }
    tab.MergeChangeLog();
  } catch (const EDbError& error) {
    // A layout that cannot be saved is logged and does not stop the caller.
    Zardoz_Log_Line(error.what());
  }
}

// ---------------------------------------------------------------- depth reference

void TAbstractDbBob::Depths_Measure_Click(QAction* action) {
  // Sets the flag, the button and the stored choice, but recalculates nothing. btnMeasureClick
  // therefore uses it both to switch over and to go back.
  fFromCollar = action == cmdCollar;
  btnMeasure->setText(fFromCollar ? QStringLiteral("From Collar") : QStringLiteral("From Elevation"));
  btnMeasure->setToolTip(action->toolTip());
  btnMeasure->setIcon(action->icon());
  // Kept for each table by name: 1 for the collar, 0 for the elevation.
  if (dm) dm->SetInt("DepthsMeasure", fTableName, fFromCollar ? 1 : 0);
}

void TAbstractDbBob::btnMeasureClick(QAction* picked) {
  // Picking the reference already in use asks no question and starts no computation.
  if ((picked == cmdCollar) == fFromCollar) return;
  if (!AskYesNo("Depths Measure Reference Change",
                "Changing where the depths are measured from will require recalculating all of the " + fTableName +
                    " X, Y, Z values. \r\nWould you like to continue?"))
    return;
  // Worked out before the switch, which overwrites fFromCollar.
  QAction* old_action = fFromCollar ? cmdCollar : cmdElevation;
  // The computation reads the reference it is to apply.
  Depths_Measure_Click(picked);
  bool Success = false;
  try {
    // Failure can come as an exception or as Success left false. Both put the old reference back,
    // so that the setting keeps describing the stored values; the exception is also passed on.
    dm->CalculateXYZValues(fTableName, {-1}, Success);
  } catch (...) {
    Depths_Measure_Click(old_action);
    throw;
  }
  if (!Success) Depths_Measure_Click(old_action);
}

void TAbstractDbBob::Set_Orientation_Format(int fmt) {
  fOrientation = fmt;
  btnOrientation->setToolTip(QString::fromStdString(TdlgSurveyFormat::GetOrientationDesc(fmt)));
  // Where the inclinations are typed, not only on the axis button: a sign
  // typed the wrong way round sends the hole up instead of down.
  if (fModel) fModel->Set_Header_Tip("Inclination", TdlgSurveyFormat::GetOrientationDesc(fmt));
}

void TAbstractDbBob::btnOrientationClick() {
  TdlgSurveyFormat dialog(this);
  // The dialog opens on the format in use, so accepting it unchanged keeps that format.
  dialog.SetOffset(fOrientation);
  if (dialog.exec() != QDialog::Accepted) return;
  Set_Orientation_Format(dialog.Offset());
  if (fDataSet && fDataSet->Active()) RefreshDataset();
}

// ---------------------------------------------------------------- editing

void TAbstractDbBob::cmdEditDatasheetExecute() {
  if (!dm) return;
  // An unfinished Location entry is posted first, so the datasheet works with a borehole that has
  // been stored.
  if (Editing(dm->qLocNames)) dm->qLocNames.Post();
  if (!dm->qLocNames.Active()) dm->qLocNames.Open();
  if (dm->qLocNames.IsEmpty()) {
    ShowError("Error", "First enter the Location information.");
    return;
  }
  std::string caption = fTableName;
  if (Position_Tab_Sheet(fTableName)) caption = dmDict->cdTabSheet.FieldByName("Caption").AsString();
  // Held as a copy of the value, because the row of qLocNames may change while the datasheet is
  // open. The last line uses it to return to the same borehole, whatever the answer was.
  const TDbValue bhid = dm->qLocNames.FieldByName("BhId").Value();
  TfrmEditGrid editor(this);
  editor.Load(*this, caption + " for Borehole " + dm->qLocNames.FieldByName("Name").AsString());
  // Only a confirmed edit of the Orientation table leads to a recalculation; other tables do not
  // shape the path.
  if (editor.exec() == TfrmEditGrid::Yes && Texts_Equal(fTableName, "Orientation", false)) {
    // A survey written back moves the borehole's path.
    if (dm->qLocNames.Locate("BhId", {bhid})) dm->Recalculate_Saved_Borehole(static_cast<int>(bhid.AsInteger()));
  }
  dm->qLocNames.Locate("BhId", {bhid});
}

void TAbstractDbBob::Insert_Row() {
  int column = Grid->currentIndex().column();
  // Without a current cell, or in a hidden column, typing starts in the first visible one. The
  // inner loop does its work in its own header.
  if (column < 0 || Grid->isColumnHidden(column))
    for (column = 0; column < fModel->columnCount() && Grid->isColumnHidden(column);) ++column;
  // The new row goes above the current one, as the user asked for a row
  // there; where it is stored follows the table's order.
  const QModelIndex current = Grid->currentIndex();
  // The value -1 means that there is no row to insert above: nothing is current, or the user
  // already stands on a new row.
  const int above = current.isValid() && !fModel->Is_New_Row(current.row()) ? current.row() : -1;
  int row = -1;
  try {
    row = fModel->Append_Record(above);
  } catch (const EZardozAbort&) {
    // Refused by a handler that has said why.
  }
  // A refused or failed insert gives a negative row, and reloading brings the grid back in line
  // with the table.
  if (row < 0) {
    Reload_Grid();
    return;
  }
  // The new row is typed into at once, starting where the user stood.
  Grid->setCurrentIndex(fModel->index(row, std::max(0, column)));
  Grid->scrollTo(Grid->currentIndex());
}

void TAbstractDbBob::Delete_Current_Row() {
  if (fModel->rowCount() == 0) return;
  const int row = std::max(0, Grid->currentIndex().row());
  try {
    fModel->Delete_Record(row);
  } catch (const EZardozAbort&) {
    // Refused: the handler has said why; the row stays.
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  // Runs after a success and after a refusal alike, so the grid shows what the table really holds.
  Reload_Grid();
}

void TAbstractDbBob::Edit_Date_Cell(const QModelIndex& index) {
  const TDbGridColumn& column = fModel->Columns()[index.column()];
  const TDbValue value = fModel->Value(index.row(), index.column());
  TdlgDate dialog(this);
  // The calendar opens under the cell it edits.
  dialog.move(Grid->viewport()->mapToGlobal(Grid->visualRect(index).bottomLeft()));
  // A null or zero date opens the calendar on today.
  dialog.Set_Date_Time(!value.IsNull() && value.AsFloat() != 0 ? value.AsDateTime() : Date_Today());
  if (dialog.exec() != QDialog::Accepted) return;
  fModel->Set_Field_Value(index.row(), column.FieldName, TDbValue::DateTime(dialog.Get_Date_Time()));
}

// The text in typed is the key that opened the window from the grid; the edit button opens it
// without one.
void TAbstractDbBob::Edit_Memo_Cell(const QModelIndex& index, const std::string& typed) {
  const TDbGridColumn& column = fModel->Columns()[index.column()];
  const TDbValue value = fModel->Value(index.row(), index.column());
  const std::string label =
      column.Field && !column.Field->DisplayLabel.empty() ? column.Field->DisplayLabel : column.Title;
  const std::string before = value.IsNull() ? std::string() : value.AsString();
  std::string text = before;
  // Cancelling or leaving the text as it was stores nothing. A null memo confirmed while still
  // empty therefore stays null and does not become an empty text.
  if (!Edit_Text_Modal(text, Format_Text("Editing %s.%s", fTableName, label), typed) || text == before) return;
  fModel->Set_Field_Value(index.row(), column.FieldName, TDbValue::Text(text));
}

// Opens the editor that fits the kind of the current column. Dates and memos need just the column,
// so they also work where it has no edit field; the other kinds need the field and the dataset,
// because they read or write neighbouring fields of the row.
void TAbstractDbBob::GridEditButtonClick() {
  const QModelIndex index = Grid->currentIndex();
  if (!index.isValid() || index.column() >= static_cast<int>(fModel->Columns().size())) return;
  const std::string column_kind = fModel->Column_Kind(index.column());
  const bool memo = column_kind == "TMemoField" || column_kind == "TWideMemoField";
  if (column_kind == "TDateTimeField" || memo) {
    // Tested here because these editors are dialogs, which the view's own read-only handling does
    // not stop.
    if (fModel->Columns()[index.column()].ReadOnly) return;
    fModel->Move_To(index.row());
    if (memo)
      Edit_Memo_Cell(index);
    else
      Edit_Date_Cell(index);
    return;
  }
  TEditField* field = SelectedField();
  const int row = Grid->currentIndex().row();
  if (!field || row < 0 || !fDataSet) return;
  // The dataset has to stand on this row before the value is read, since field->Value() and the
  // FindField reads below take the current record.
  fModel->Move_To(row);
  const TDbValue value = field->Value();
  const std::string kind = field->ClassName();
  if (kind == "TColorField") {
    // A null or negative colour starts the dialog from 0.
    const TColor start = value.IsNull() || value.AsInteger() < 0 ? 0 : static_cast<TColor>(value.AsInteger());
    const TColor picked = Pick_Custom_Color(start);
    // A cell that already holds the picked colour is not written again.
    if (value.IsNull() || picked != value.AsInteger())
      fModel->Set_Field_Value(row, field->FieldName, TDbValue::Integer(picked));
  } else if (kind == "TSymbolField") {
    std::string file = GetVarString("SYS", "SYMBOL_TABLE", "");
    // A row without a symbol opens the dialog on number 14.
    int number = value.IsNull() ? 14 : static_cast<int>(value.AsInteger());
    TDbField* colour_field = fDataSet->FindField("Color");
    TColor colour = 0;
    if (colour_field && !colour_field->IsNull() && colour_field->AsInteger() > 0)
      colour = static_cast<TColor>(colour_field->AsInteger());
    // The dialog hands its results back through the same variables, so the old ones are kept to
    // find out whether anything changed.
    const int old_number = number;
    const TColor old_colour = colour;
    Select_Symbol_Dialog(file, number, colour, true);
    // The chosen table is remembered for the next use even when the symbol stays the same.
    SetVarString("SYS", "SYMBOL_TABLE", file);
    if (value.IsNull() || number != old_number || colour != old_colour) {
      fModel->Set_Field_Value(row, field->FieldName, TDbValue::Integer(number));
      // The colour lives in a separate field, and a table without that field stores the number
      // alone.
      if (colour_field) fModel->Set_Field_Value(row, "Color", TDbValue::Integer(colour));
    }
  } else if (kind == "TPatternField") {
    pattern_rec pattern;
    pattern.Number = 0;
    // For a row without a pattern the dialog opens on number 0, and the remaining parts keep the
    // values the record was created with.
    if (!value.IsNull()) {
      pattern.Number = static_cast<std::int32_t>(value.AsInteger());
      // Reads each part as a real number and converts it to the type of its target, so one helper
      // serves the size as well as the whole-number parts. Missing or null fields leave the target
      // unchanged.
      auto read = [this](const char* name, auto& target) {
        if (TDbField* f = fDataSet->FindField(name); f && !f->IsNull())
          target = static_cast<std::decay_t<decltype(target)>>(f->AsFloat());
      };
      read("PatternSize", pattern.Size);
      read("PatternThick", pattern.Thickness);
      read("Background", pattern.Background);
      read("Foreground", pattern.Foreground);
    }
    if (!Select_Pattern_Record(pattern)) return;
    fModel->Set_Field_Value(row, field->FieldName, TDbValue::Integer(pattern.Number));
    // The pattern number has gone into the edited field itself. These parts go into neighbouring
    // fields, and names the table does not have are passed over.
    const std::vector<std::pair<const char*, TDbValue>> parts = {{"PatternSize", TDbValue::Real(pattern.Size)},
                                                                 {"PatternThick", TDbValue::Integer(pattern.Thickness)},
                                                                 {"Background", TDbValue::Integer(pattern.Background)},
                                                                 {"Foreground", TDbValue::Integer(pattern.Foreground)}};
    for (const auto& [name, v] : parts)
      if (fDataSet->FindField(name)) fModel->Set_Field_Value(row, name, v);
  } else if (kind == "TBitmapFileField") {
    Edit_Raster_Log(this, *fModel, *fDataSet, row, field->FieldName, value.IsNull() ? std::string() : value.AsString());
  }
}

void TAbstractDbBob::GridDblClick() {
  TEditField* field = SelectedField();
  if (!field) return;
  // Only a lookup field with a dataset behind it opens the table editor; a double click elsewhere
  // acts like the edit button.
  if (field->FieldKind != TEditFieldKind::fkLookup || !field->LookupDataSet) {
    GridEditButtonClick();
    return;
  }
  // Taken before the dialog opens, so that the answer goes to the row that was double-clicked.
  const int row = Grid->currentIndex().row();
  TdlgFkEditor editor(this);
  editor.frmDbFkBob->SetTableName(field->FieldName);
  editor.frmDbFkBob->SetDataSet(field->LookupDataSet);
  editor.frmDbFkBob->fkTableName = fTableName;
  // The title and the colour come from this table's own saved sheet, and without one the editor
  // keeps its defaults.
  if (Position_Tab_Sheet(fTableName)) {
    editor.setWindowTitle(QString::fromStdString(dmDict->cdTabSheet.FieldByName("Caption").AsString() + " Table"));
    editor.frmDbFkBob->SetGridColor(static_cast<int>(dmDict->cdTabSheet.FieldByName("Background").AsInteger()));
  }
  if (editor.exec() != TdlgFkEditor::Yes) return;
  // The chosen row is the one the lookup dataset stands on when the dialog closes. What is stored
  // is that row's key, in the key field of this table; the lookup field the user clicked is not
  // written.
  const TDbValue key = field->LookupDataSet->FieldByName(field->LookupKeyFields).Value();
  fModel->Set_Field_Value(row, field->KeyFields, key);
}
