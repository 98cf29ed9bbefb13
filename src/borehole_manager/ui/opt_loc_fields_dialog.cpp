/*
 * Shows the optional fields of one table in a grid and lets the user show, order, group, add, edit
 * and delete them. The entries live in fFields.Opts, and grid row i stands for Opts[i]. Check
 * marks go into the entries at once, while typed cells reach them only through Read_Grid; work
 * that uses or rebuilds the list therefore reads the grid first and fills it again when the list
 * has changed. SetTableName must come before Load, because the table decides which columns exist.
 * OK hands the result to fFields.Apply.
 */
#include "borehole_manager/ui/opt_loc_fields_dialog.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "borehole_manager/opt_field_templates.h"
#include "borehole_manager/ui/new_field_dialog.h"
#include "borehole_manager/ui/opt_template_dialog.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "graphics_tables/ui/dialog_services.h"

namespace {

QString Q_opt_loc_fields_dialog(const std::string& text) { return QString::fromStdString(text); }

// The Group column edits through a pick list of every group known so far.
class TGroupDelegate : public QStyledItemDelegate {
 public:
  explicit TGroupDelegate(TdlgOptLocFields* dialog) : QStyledItemDelegate(dialog), fDialog(dialog) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // One delegate serves the whole grid, so the other columns have to be passed on to the
    // standard editor.
    if (index.column() != TdlgOptLocFields::colGroup) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    // The box is editable so that a new group can be typed as well as picked.
    box->setEditable(true);
    box->addItems(fDialog->Group_Pick_List());
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The cast tells the two kinds of editor apart: only the Group column gets a combo box from
    // createEditor.
    if (auto* box = qobject_cast<QComboBox*>(editor))
      box->setCurrentText(index.data().toString());
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor))
      model->setData(index, box->currentText().trimmed());
    else
      QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  TdlgOptLocFields* fDialog;
};

// A button's work: a refusal already shown ends it quietly, any other
// failure is shown, and nothing escapes into the event loop.
template <typename Work>
void Guarded(Work work) {
  try {
    work();
  } catch (const EZardozAbort&) {
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
  }
}

}  // namespace

// fFields and fDict work on the same dictionary, so a row that fFields locates is the one read
// through fDict afterwards. The dictionary must outlive the dialog.
TdlgOptLocFields::TdlgOptLocFields(TdmDict& dict, QWidget* parent) : QDialog(parent), fFields(dict), fDict(dict) {
  setObjectName(QStringLiteral("dlgOptLocFields"));
  resize(420, 400);
  auto* layout = new QVBoxLayout(this);
  lblHint = new QLabel(QStringLiteral("Check to make the field visible on the main form"), this);
  layout->addWidget(lblHint);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);
  Grid = new QTableWidget(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setColumnCount(2);
  Grid->verticalHeader()->hide();
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Double click is left out of the triggers because it opens the field's edit dialog outside the
  // Group column.
  Grid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  Grid->setItemDelegate(new TGroupDelegate(this));
  Grid->setContextMenuPolicy(Qt::DefaultContextMenu);
  // Two filters are needed: key presses arrive at the grid itself, context menu events at its
  // viewport.
  Grid->installEventFilter(this);
  Grid->viewport()->installEventFilter(this);
  body->addWidget(Grid, 1);

  auto* side = new QVBoxLayout;
  auto button = [&](const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setToolTip(QString::fromUtf8(hint));
    side->addWidget(b);
    return b;
  };
  btnEnableAll = button("Enable All", "Enable all fields");
  btnDisableAll = button("Disable All", "Disable all fields");
  btnNewField = button("New Field", "Add a new field");
  btnDeleteField = button("Delete Field", "Remove a field");
  btnEditField = button("Edit Field", "Edit field information");
  btnRefresh = button("Refresh", "Refresh field list");
  side->addStretch();
  body->addLayout(side);

  auto* bottom = new QHBoxLayout;
  btnTemplateAdd = new QPushButton(QStringLiteral("Template Add"), this);
  btnTemplateAdd->setToolTip(QStringLiteral("Add Optional fields from a template"));
  btnTemplateAdd->hide();
  bottom->addWidget(btnTemplateAdd);
  bottom->addStretch();
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnHelp = new QPushButton(QStringLiteral("Help"), this);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) bottom->addWidget(b);
  layout->addLayout(bottom);

  connect(btnEnableAll, &QPushButton::clicked, this, [this] { EnableAll(true); });
  connect(btnDisableAll, &QPushButton::clicked, this, [this] { EnableAll(false); });
  connect(btnNewField, &QPushButton::clicked, this, [this] { Guarded([this] { btnNewFieldClick(); }); });
  connect(btnDeleteField, &QPushButton::clicked, this, [this] { Guarded([this] { btnDeleteFieldClick(); }); });
  connect(btnEditField, &QPushButton::clicked, this, [this] { Guarded([this] { btnEditFieldClick(); }); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
  connect(btnTemplateAdd, &QPushButton::clicked, this, [this] { Guarded([this] { btnTemplateAddClick(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { Guarded([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { Show_Form_Help(319); });
  // The check items are not user checkable, so Qt does not flip them itself; a click changes the
  // entry and its mark together in Toggle_Visible.
  connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == colVisible) Toggle_Visible(row);
  });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
    if (column != colGroup) Guarded([this] { btnEditFieldClick(); });
  });
}

TdlgOptLocFields::~TdlgOptLocFields() = default;

void TdlgOptLocFields::SetTableName(const std::string& name) {
  fFields.SetTableName(name);
  setWindowTitle(Q_opt_loc_fields_dialog("Optional Fields for " + name));
  // The location table alone has order, width and group, and with them the template and refresh
  // buttons. Read_Grid and Set_Row make the same test, so they touch these columns only where they
  // exist.
  if (IsLocTable()) {
    Grid->setColumnCount(5);
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Field Label"), QStringLiteral("Order"),
                                     QStringLiteral("Width"), QStringLiteral("Group")});
    Grid->setColumnWidth(colGroup, 100);
    // The three extra columns need room: 420 x 400 becomes 630 x 600.
    resize(width() * 3 / 2, height() * 3 / 2);
    btnTemplateAdd->show();
    btnRefresh->show();
  } else {
    Grid->setColumnCount(2);
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Field Label")});
    Grid->setColumnWidth(colLabel, 130);
    btnRefresh->hide();
    btnTemplateAdd->hide();
  }
  Grid->setColumnWidth(colVisible, 24);
}

void TdlgOptLocFields::Load() {
  Apply_Form_Style(this);
  const QFontMetrics metrics(Grid->font());
  // The row height follows the font and the screen resolution: a font 16 pixels high at 96 dpi
  // gives 16 x 144 / 96 + 2 = 26. The font is measured after the form style has been applied, and
  // max keeps a resolution of 0 from dividing by zero.
  Grid->verticalHeader()->setDefaultSectionSize(metrics.height() * 144 / std::max(1, Grid->logicalDpiY()) + 2);
  fFields.Load();
  Fill_Grid();
  const int first = fFields.First_Cursor_Entry();
  // A negative index means there is no entry to start on, and the grid keeps its current cell.
  if (first >= 0) Grid->setCurrentCell(first, colLabel);
}

void TdlgOptLocFields::Set_Check(int row, bool visible) {
  if (QTableWidgetItem* item = Grid->item(row, colVisible)) item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
}

// Replaces the items of one row with new ones; the grid owns them and deletes those they replace.
// A disabled entry keeps an editable label, but its check mark cannot be switched.
void TdlgOptLocFields::Set_Row(int row, const TOptField& entry) {
  const QColor inactive = palette().color(QPalette::Inactive, QPalette::Highlight);
  const QColor face = palette().color(QPalette::Button);
  auto* check = new QTableWidgetItem;
  check->setFlags(entry.Enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
  check->setCheckState(entry.Visible ? Qt::Checked : Qt::Unchecked);
  if (!entry.Enabled) check->setBackground(inactive);
  Grid->setItem(row, colVisible, check);
  auto* label = new QTableWidgetItem(Q_opt_loc_fields_dialog(entry.Name));
  label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  if (!entry.Enabled) label->setBackground(face);
  Grid->setItem(row, colLabel, label);
  if (!IsLocTable()) return;
  const QString values[] = {QString::number(entry.ColIndex), QString::number(entry.Width), Q_opt_loc_fields_dialog(entry.Group)};
  // The index into values is the column less colOrder, so the order of the array must follow the
  // order of the columns: colOrder takes element 0 and colGroup the last. A disabled entry shows
  // blanks here.
  for (int column = colOrder; column <= colGroup; ++column) {
    auto* item = new QTableWidgetItem(entry.Enabled ? values[column - colOrder] : QString());
    // A disabled entry's order, width and group are not the user's to change.
    item->setFlags(entry.Enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags);
    if (!entry.Enabled) item->setBackground(inactive);
    Grid->setItem(row, column, item);
  }
}

// Rebuilds every row from the entries, so cell text not yet taken over by Read_Grid is lost.
void TdlgOptLocFields::Fill_Grid() {
  fFilling = true;
  Grid->clearContents();
  Grid->setRowCount(static_cast<int>(fFields.Opts.size()));
  for (size_t i = 0; i < fFields.Opts.size(); ++i) Set_Row(static_cast<int>(i), fFields.Opts[i]);
  fFilling = false;
}

// Visible is not read here because Toggle_Visible and EnableAll have already stored it.
void TdlgOptLocFields::Read_Grid() {
  for (int row = 0; row < Grid->rowCount() && row < static_cast<int>(fFields.Opts.size()); ++row) {
    TOptField& entry = fFields.Opts[static_cast<size_t>(row)];
    if (QTableWidgetItem* label = Grid->item(row, colLabel)) entry.Name = label->text().toStdString();
    // The cells of a disabled entry are blank; reading them would wipe the group the entry still
    // holds.
    if (!IsLocTable() || !entry.Enabled) continue;
    int number = 0;
    // Text that is not a whole number leaves the entry's old value: with order 3, typing "abc"
    // keeps 3.
    if (Text_To_Integer_Checked(Grid->item(row, colOrder)->text().toStdString(), number)) entry.ColIndex = number;
    if (Text_To_Integer_Checked(Grid->item(row, colWidth)->text().toStdString(), number)) entry.Width = number;
    entry.Group = Grid->item(row, colGroup)->text().trimmed().toStdString();
  }
}

// Adds the groups now in the grid to the known ones first, so a group just typed in one row is
// offered when the next row is edited.
QStringList TdlgOptLocFields::Group_Pick_List() {
  for (int row = 0; row < Grid->rowCount() && row < static_cast<int>(fFields.Opts.size()); ++row)
    if (fFields.Opts[static_cast<size_t>(row)].Enabled)
      if (QTableWidgetItem* group = Grid->item(row, colGroup)) fFields.Add_Group(group->text().trimmed().toStdString());
  QStringList groups;
  for (const std::string& group : fFields.Groups) groups << Q_opt_loc_fields_dialog(group);
  return groups;
}

// Gives -1 when no cell is current or the row has no entry, so callers need a single test before
// indexing Opts.
int TdlgOptLocFields::Current_Entry() const {
  const int row = Grid->currentRow();
  return row >= 0 && row < static_cast<int>(fFields.Opts.size()) ? row : -1;
}

void TdlgOptLocFields::Toggle_Visible(int row) {
  if (row < 0 || row >= static_cast<int>(fFields.Opts.size())) return;
  TOptField& entry = fFields.Opts[static_cast<size_t>(row)];
  // A disabled entry ignores the click and keeps its mark.
  if (!entry.Enabled) return;
  entry.Visible = !entry.Visible;
  Set_Check(row, entry.Visible);
}

bool TdlgOptLocFields::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab and Backtab go through so that the keyboard can still leave the check column. Other keys
    // toggle an enabled entry and are consumed, which also keeps them from reaching the grid's own
    // handling.
    if (Grid->currentColumn() == colVisible && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
      const int row = Current_Entry();
      if (row >= 0 && fFields.Opts[static_cast<size_t>(row)].Enabled) {
        Toggle_Visible(row);
        return true;
      }
    }
  }
  if (watched == Grid->viewport() && event->type() == QEvent::ContextMenu) {
    const QPoint at = static_cast<QContextMenuEvent*>(event)->pos();
    // The event was sent to the viewport, so its position already fits rowAt; below the last row
    // rowAt gives -1.
    const int row = Grid->rowAt(at.y());
    if (row < 0) {
      Zardoz_Information("Please choose an item");
    } else {
      // btnEditFieldClick works on the current row, so the row under the pointer must be made
      // current first.
      Grid->setCurrentCell(row, colLabel);
      Guarded([this] { btnEditFieldClick(); });
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Updates entry and mark row by row without a refill, so texts typed in other cells stay.
void TdlgOptLocFields::EnableAll(bool enable) {
  for (size_t i = 0; i < fFields.Opts.size(); ++i)
    if (fFields.Opts[i].Enabled) {
      fFields.Opts[i].Visible = enable;
      Set_Check(static_cast<int>(i), enable);
    }
}

void TdlgOptLocFields::btnRefreshClick() {
  if (!IsLocTable()) return;
  // The typed order numbers must be in the entries before sorting, and the refill would otherwise
  // discard them.
  Read_Grid();
  fFields.Sort_And_Number();
  Fill_Grid();
}

// Edits the current entry through TdlgNewField in edit mode, where OK only checks and Store_Edit
// does the writing. An entry with a FieldId is a field of the dictionary; one with FieldId 0 is a
// tab column, shown as a foreign key, of which only the label can be changed.
void TdlgOptLocFields::btnEditFieldClick() {
  Read_Grid();
  const int row = Current_Entry();
  if (row < 0) return;
  TOptField& entry = fFields.Opts[static_cast<size_t>(row)];
  TdlgNewField dialog(this);
  // The list includes the entry's own label; Set_Edit_Mode exempts it from the duplicate check.
  for (const TOptField& other : fFields.Opts) dialog.FieldList.push_back(other.Name);
  dialog.Set_Edit_Mode(entry.Name);
  dialog.edtFieldName->setEnabled(false);
  // Locked before SetcbxFieldType is called, so the change of type leaves the size editor alone
  // and the setEnabled calls below decide.
  dialog.cbxFieldType->setEnabled(false);
  dialog.edtShortDesc->setText(Q_opt_loc_fields_dialog(entry.Name));
  if (entry.FieldId != 0) {
    // Locating the entry puts cdField on its row; the description and type read below come from
    // that row.
    if (!fFields.Locate_Field(entry)) {
      Zardoz_Error("Internal Consistency Error: Cannot find field in the Data Dictionary: " + entry.Name);
      return;
    }
    TClientDataSet& field = fDict.cdField;
    if (dm) dialog.MaxString = dm->ProviderSupp().MaxString;
    dialog.edtFieldName->setText(Q_opt_loc_fields_dialog(entry.FieldName));
    dialog.memLongDesc->setPlainText(Q_opt_loc_fields_dialog(field.FieldByName("LongDesc").AsString()));
    dialog.edtSize->setText(QString::number(entry.Size));
    dialog.SetcbxFieldType(field.FieldByName("ColType").AsString());
    dialog.edtSize->setEnabled(field.FieldByName("ColType").AsString() == "String");
  } else {
    if (!fFields.Locate_Tab_Column(entry.FieldName)) return;
    dialog.edtFieldName->setText(Q_opt_loc_fields_dialog(entry.FieldName));
    dialog.memLongDesc->setPlainText(Q_opt_loc_fields_dialog(entry.Name));
    dialog.memLongDesc->setEnabled(false);
    dialog.edtSize->setText(QString::number(entry.Size));
    dialog.edtSize->setEnabled(false);
    dialog.SetcbxFieldType("Foreign Key");
  }
  dialog.setWindowTitle(Q_opt_loc_fields_dialog("Edit '" + entry.FieldName + "' Field"));
  if (dialog.exec() != QDialog::Accepted) return;
  // Starts from the present size, which the editor also shows unless the user changed it.
  int size = entry.Size;
  Text_To_Integer_Checked(dialog.edtSize->text().trimmed().toStdString(), size);
  // When Store_Edit refuses, the grid row stays as it was.
  if (!fFields.Store_Edit(static_cast<size_t>(row), dialog.edtShortDesc->text().trimmed().toStdString(),
                          dialog.memLongDesc->toPlainText().toStdString(), size))
    return;
  // The cells are set from the entry, not from the dialog, so they show what the entry holds after
  // storing. Without this the next Read_Grid would put the old label back.
  Grid->item(row, colLabel)->setText(Q_opt_loc_fields_dialog(entry.Name));
  if (IsLocTable() && entry.Enabled && entry.FieldId != 0)
    Grid->item(row, colWidth)->setText(QString::number(entry.Width));
}

void TdlgOptLocFields::btnNewFieldClick() {
  Read_Grid();
  TdlgNewField dialog(this);
  for (const TOptField& entry : fFields.Opts) dialog.FieldList.push_back(entry.Name);
  dialog.TableName = TableName();
  if (dm) dialog.MaxString = dm->ProviderSupp().MaxString;
  if (dialog.exec() != QDialog::Accepted) return;
  // The field is already in the dictionary once the dialog is accepted, so both flags are set
  // before the steps that can still return early.
  fFields.AddedField = true;
  fFields.FieldsModified = true;
  try {
    fDict.PositionCdTabSheet(TableName());
  } catch (const EOvError&) {
    // No tab sheet: the entry takes the field's own values.
  }
  // Builds the entry from the dictionary's current Field row, which the dialog left on the new
  // field; nothing may move that row in between.
  if (!fFields.Add_Entry_From_Current(true)) return;
  Fill_Grid();
  Grid->setCurrentCell(Grid->rowCount() - 1, colLabel);
}

void TdlgOptLocFields::btnDeleteFieldClick() {
  Read_Grid();
  const int row = Current_Entry();
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return;
  }
  const auto confirm = [](const std::string& question) { return Zardoz_Confirm(question); };
  // Without a current entry the number of entries is passed, an index no entry has: with 5
  // entries, 0 to 4 are valid and 5 stands for none. The question to the user is handed in as a
  // function, and the grid is refilled only after a deletion.
  if (fFields.Delete_Entry(row < 0 ? fFields.Opts.size() : static_cast<size_t>(row), dm->ADOConnection1, confirm))
    Fill_Grid();
}

void TdlgOptLocFields::btnOkClick() {
  Read_Grid();
  // An exception from Apply skips accept, so Guarded shows the message and the dialog stays open
  // with the entries.
  fFields.Apply();
  accept();
}

void TdlgOptLocFields::btnTemplateAddClick() {
  if (!IsLocTable()) return;
  TfrmOptTemplate templates(fDict, TemplateFile, this);
  if (templates.exec() != QDialog::Accepted) return;
  // Read after the template dialog is accepted and before the entries are added, so the refill
  // keeps what was typed in the grid. Cancelling the templates changes nothing here.
  Read_Grid();
  fFields.Add_Templates(templates.Templates(), templates.FieldsToAdd);
  Fill_Grid();
}
