/*
 * Lets the user pick a dBase file and its fields, then passes both to the export or import engine.
 * The export dialog fills its table from the sheet's default fields and reads the edited cells
 * back on OK. The import dialog reopens its reader whenever the file name changes and lists what
 * it finds. In both, list rows are matched to fields by position, so the lists must keep the order
 * in which they were filled. A failure reported by an engine leaves the dialog open, and the file
 * name is remembered only after a success.
 */
#include "import_export/datasheet_exchange/ui/dbf_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/ui/file_prompts.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "import_export/datasheet_exchange/commands/datasheet_exchange_commands.h"
#include "import_export/datasheet_exchange/ui/exchange_text.h"
#include "import_export/datasheet_exchange/ui/list_buttons.h"
#include "import_export/datasheet_exchange/datasheet_dbase.h"
#include "shapefile/dbf_table.h"

namespace {

// Column positions in the export table. The header labels and the widths in the constructor follow
// the same order.
enum { colSelected, colName, colType, colLength, colDecimals };

// The file edit with its browse button, in a titled group.
QGroupBox* file_group(QWidget* parent, const QString& title, QLineEdit*& edit, bool save) {
  auto* group = new QGroupBox(title, parent);
  auto* row = new QHBoxLayout(group);
  edit = new QLineEdit(group);
  auto* browse = new QToolButton(group);
  browse->setText("...");
  row->addWidget(edit, 1);
  row->addWidget(browse);
  // The click handler outlives this call, so it captures the edit's pointer itself rather than the
  // reference parameter.
  QLineEdit* target = edit;
  QObject::connect(browse, &QToolButton::clicked, parent, [target, save] {
    if (save) {
      Prompt_Output_File_Name(target, "DBF Database Name", "dbf");
      return;
    }
    // The prompt works on a copy of the text, and the edit changes only when the prompt returns
    // true.
    std::string name = target->text().toStdString();
    if (Prompt_Input_File_Name(name, "DBF Database Name", "dbf")) target->setText(Exchange_Text(name));
  });
  return group;
}

}  // namespace

// --- Export ----------------------------------------------------------------------------------

TDbfExportFrm::TDbfExportFrm(TSuperGrid& sheet, QWidget* parent) : QDialog(parent), fDataGrid(sheet) {
  setObjectName("DbfExportFrm");
  setWindowTitle("DBF Export");
  auto* layout = new QVBoxLayout(this);
  // The call also creates edtFilename, so the name can be set only after it.
  layout->addWidget(file_group(this, "DBF Database Name", edtFilename, true));
  const std::string last = GetVarFileName(Dbf_Export_Section, Dbf_File_Key, "");
  // With no earlier export the edit starts with the project folder and a slash, ready for a name
  // to be typed.
  edtFilename->setText(Exchange_Text(last.empty() ? Current_Project_Folder() + "/" : last));

  auto* fields = new QGroupBox("Fields", this);
  auto* inner = new QVBoxLayout(fields);
  inner->addWidget(new QLabel("Use the checkboxes to select the fields that should be saved in the DBF.", fields));
  FieldList = new QTableWidget(0, 5, fields);
  FieldList->setHorizontalHeaderLabels({"Selected", "Field Name", "Type", "Length", "Decimals"});
  const int widths[] = {50, 125, 70, 55, 55};
  for (int k = 0; k < 5; ++k) FieldList->setColumnWidth(k, widths[k]);
  FieldList->verticalHeader()->hide();
  inner->addWidget(FieldList, 1);
  auto* buttons = new QHBoxLayout;
  btnAll = new QPushButton("&Select All", fields);
  btnNone = new QPushButton("Clear &All", fields);
  Show_List_Button_Icons(btnAll, btnNone);
  buttons->addWidget(btnAll);
  buttons->addWidget(btnNone);
  buttons->addStretch(1);
  inner->addLayout(buttons);
  layout->addWidget(fields, 1);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  OkButton = box->button(QDialogButtonBox::Ok);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &TDbfExportFrm::Ok);
  connect(box, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("datasheet_export.htm"); });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnAll, &QPushButton::clicked, this, [this] {
    for (int r = 0; r < FieldList->rowCount(); ++r) Set_Selected(r, true);
  });
  connect(btnNone, &QPushButton::clicked, this, [this] {
    for (int r = 0; r < FieldList->rowCount(); ++r) Set_Selected(r, false);
  });
  // The check cells do not react to the mouse by themselves; this click handler is what toggles
  // them.
  connect(FieldList, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == colSelected) Set_Selected(row, !Selected(row));
  });
  Fill_Field_List();
  resize(480, 420);
  Apply_Form_Style(this);
}

void TDbfExportFrm::Fill_Field_List() {
  const std::vector<TDbfExportField> fields = Default_Dbf_Export_Fields(fDataGrid);
  FieldList->setRowCount(static_cast<int>(fields.size()));
  // m_columns holds the sheet column behind each table row. Ok reads it by row number, so it is
  // rebuilt together with the rows.
  m_columns.clear();
  for (int r = 0; r < static_cast<int>(fields.size()); ++r) {
    const TDbfExportField& field = fields[static_cast<std::size_t>(r)];
    m_columns.push_back(field.Column);
    auto* check = new QTableWidgetItem;
    // The user-checkable and editable flags are left out. If Qt toggled the box itself, the click
    // handler would turn it straight back.
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    FieldList->setItem(r, colSelected, check);
    // Set_Selected looks the item up in the table, so the item has to be placed there first.
    Set_Selected(r, field.Selected);
    FieldList->setItem(r, colName, new QTableWidgetItem(Exchange_Text(field.Name)));
    auto* type = new QComboBox(FieldList);
    for (const std::string& name : Dbf_Field_Type_Names()) type->addItem(Exchange_Text(name));
    type->setMaxVisibleItems(4);
    type->setCurrentText(Exchange_Text(field.Type));
    // Keeps the type shown before a change, which the change signal does not carry; Type_Changed
    // compares against it.
    type->setProperty("old", Exchange_Text(field.Type));
    FieldList->setCellWidget(r, colType, type);
    // Connected after the starting type is set, so filling the list does not replace the field's
    // length and decimals with the type's defaults. The handler keeps its row number for good,
    // which holds as long as rows are not moved.
    connect(type, &QComboBox::currentTextChanged, this, [this, r](const QString& text) { Type_Changed(r, text); });
    FieldList->setItem(r, colLength, new QTableWidgetItem(Exchange_Text(field.Length)));
    FieldList->setItem(r, colDecimals, new QTableWidgetItem(Exchange_Text(field.Decimals)));
  }
  // The check box with its word and the type names are wider in this style
  // than the columns' first widths: they are shown whole.
  for (const int column : {colSelected, colType}) {
    // Fitting to the contents can also narrow a column, so the larger of the two widths is kept.
    const int first = FieldList->columnWidth(column);
    FieldList->resizeColumnToContents(column);
    FieldList->setColumnWidth(column, std::max(first, FieldList->columnWidth(column)));
  }
}

// Keeps the word and the check mark in step; Selected reads only the mark. A row without an item
// is passed over.
void TDbfExportFrm::Set_Selected(int row, bool selected) {
  if (QTableWidgetItem* item = FieldList->item(row, colSelected)) {
    item->setText(selected ? "Yes" : "No");
    item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
}

bool TDbfExportFrm::Selected(int row) const {
  const QTableWidgetItem* item = FieldList->item(row, colSelected);
  return item && item->checkState() == Qt::Checked;
}

// Puts the new type's default length and decimals into the row when the type really changed.
void TDbfExportFrm::Type_Changed(int row, const QString& text) {
  auto* combo = qobject_cast<QComboBox*>(FieldList->cellWidget(row, colType));
  const QString old = combo ? combo->property("old").toString() : QString();
  // The remembered type is renewed before the early return, so the next change is compared with
  // what is shown now.
  if (combo) combo->setProperty("old", text);
  // The same type again, in whatever case, keeps the length and decimals the user typed.
  if (text.compare(old, Qt::CaseInsensitive) == 0) return;
  std::string length = FieldList->item(row, colLength)->text().toStdString();
  std::string decimals = FieldList->item(row, colDecimals)->text().toStdString();
  // Both texts go in with their present values and may be changed in place, then return to the
  // cells.
  Dbf_Type_Defaults(text.toStdString(), length, decimals);
  FieldList->item(row, colLength)->setText(Exchange_Text(length));
  FieldList->item(row, colDecimals)->setText(Exchange_Text(decimals));
}

// A key pressed in the table arrives here only if the table has not used it itself.
void TDbfExportFrm::keyPressEvent(QKeyEvent* event) {
  // Any key but Tab toggles the current "Selected" cell.
  if (FieldList->hasFocus() && FieldList->currentColumn() == colSelected && FieldList->currentRow() >= 0 &&
      event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
    Set_Selected(FieldList->currentRow(), !Selected(FieldList->currentRow()));
    // The key ends here. Passed on to QDialog, Enter could press the default button and Escape
    // would close the dialog.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Checks the file name first, then gathers the fields, exports and closes. A bad name or an
// exception returns early and leaves the choices on screen.
void TDbfExportFrm::Ok() {
  const std::string file = edtFilename->text().trimmed().toStdString();
  if (const std::string problem = Dbf_Export_File_Problem(file); !problem.empty()) {
    Zardoz_Error(problem);
    edtFilename->setFocus();
    return;
  }
  std::vector<TDbfExportField> fields;
  // Unselected rows are gathered too, with their mark off, so the engine receives the full list.
  for (int r = 0; r < FieldList->rowCount(); ++r) {
    TDbfExportField field;
    field.Column = m_columns[static_cast<std::size_t>(r)];
    field.Selected = Selected(r);
    field.Name = FieldList->item(r, colName)->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(FieldList->cellWidget(r, colType)))
      field.Type = combo->currentText().toStdString();
    // Length and decimals are handed over as the text typed, without a check here.
    field.Length = FieldList->item(r, colLength)->text().toStdString();
    field.Decimals = FieldList->item(r, colDecimals)->text().toStdString();
    fields.push_back(field);
  }
  // Called by the export for a row it cannot save. Yes abandons the export, No to All skips this
  // and further failing rows without asking, and any other answer skips just this row.
  const auto ask = [this](std::int32_t row, const std::string& message) {
    const auto answer = QMessageBox::question(
        this, "DBF Export", Exchange_Text(Format_Text("Unable to save the data in row %d. Abort Export?\r\n%s", row, message)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll, QMessageBox::No);
    return answer == QMessageBox::Yes ? TDbfRowFailure::Abandon
           : answer == QMessageBox::NoToAll ? TDbfRowFailure::Skip_All
                                            : TDbfRowFailure::Skip;
  };
  setCursor(Qt::WaitCursor);
  try {
    const bool saved = Export_Datasheet_Dbf(fDataGrid, file, fields, ask);
    unsetCursor();
    // When the export returns false the name is not remembered, yet the dialog closes as it does
    // after a success.
    if (saved) SetVarFileName(Dbf_Export_Section, Dbf_File_Key, file);
  } catch (const std::exception& error) {
    // The wait cursor is taken off before the message appears, so the user does not answer it
    // under an hourglass.
    unsetCursor();
    Zardoz_Error(error.what());
    return;
  }
  accept();
}

// --- Import ----------------------------------------------------------------------------------

TDbfImportFrm::TDbfImportFrm(TSuperGrid& sheet, QWidget* parent)
    : QDialog(parent), SuperGrid(sheet), DbfTable(std::make_unique<TDbfReader>()) {
  setObjectName("DbfImportFrm");
  setWindowTitle("DBF Import");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(file_group(this, "DBF Database Name", edtFilename, false));
  auto* group = new QGroupBox("Import", this);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(new QLabel("Use the checkboxes to select the fields to import.", group));
  lvwFieldList = new QTreeWidget(group);
  lvwFieldList->setRootIsDecorated(false);
  lvwFieldList->setHeaderLabels({"Field Name", "Type", "Length", "Decimals"});
  inner->addWidget(lvwFieldList, 1);
  auto* buttons = new QHBoxLayout;
  btnAll = new QPushButton("&Select All", group);
  btnNone = new QPushButton("Clear &All", group);
  Show_List_Button_Icons(btnAll, btnNone);
  buttons->addWidget(btnAll);
  buttons->addWidget(btnNone);
  buttons->addStretch(1);
  inner->addLayout(buttons);
  layout->addWidget(group, 1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  OkButton = box->button(QDialogButtonBox::Ok);
  // OK stays off until File_Changed has opened a table, so Ok works on an open reader.
  OkButton->setEnabled(false);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &TDbfImportFrm::Ok);
  connect(box, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("datasheet_import.htm"); });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Both button handlers keep their own copy of this small function, so it may go out of scope
  // when the constructor ends.
  const auto check_all = [this](bool on) {
    for (int k = 0; k < lvwFieldList->topLevelItemCount(); ++k)
      lvwFieldList->topLevelItem(k)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  };
  connect(btnAll, &QPushButton::clicked, this, [check_all] { check_all(true); });
  connect(btnNone, &QPushButton::clicked, this, [check_all] { check_all(false); });
  // Connected before the remembered name is set, so that name is opened and listed at once. An
  // empty name changes nothing, sends no signal and leaves OK off.
  connect(edtFilename, &QLineEdit::textChanged, this, &TDbfImportFrm::File_Changed);
  edtFilename->setText(Exchange_Text(GetVarFileName(Dbf_Import_Section, Dbf_File_Key, "")));
  resize(420, 400);
  Apply_Form_Style(this);
}

TDbfImportFrm::~TDbfImportFrm() { DbfTable->Close(); }

// Runs at each change of the text, so also while a name is being typed. The list, the button and
// the title are reset first, so that nothing of the former file remains if the new name leads
// nowhere.
void TDbfImportFrm::File_Changed() {
  lvwFieldList->clear();
  OkButton->setEnabled(false);
  setWindowTitle("DBF Import");
  const std::string file = edtFilename->text().trimmed().toStdString();
  // With an error code the file test reports trouble as false instead of throwing. A half-typed
  // name, a folder or a missing file simply ends the call.
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return;
  const std::filesystem::path path(file);
  DbfPath = path.parent_path().string();
  DbfName = path.filename().string();
  try {
    // One reader serves all the names tried, so a table still open from an earlier one is closed
    // before Open.
    DbfTable->SetFilename(file);
    DbfTable->Close();
    DbfTable->Open();
  } catch (const EOvError& failure) {
    // Not a dBase table: nothing to list, and nothing to import.
    setWindowTitle(Exchange_Text("DBF Import - " + DbfName + " (" + failure.what() + ")"));
    // The reason stands in the title rather than in a message box, which would interrupt the user
    // while typing.
    return;
  }
  setWindowTitle(Exchange_Text(Format_Text("DBF Import - %s (%d records)", DbfName, DbfTable->RecordCount())));
  // The list takes the order of Dbf_Import_Fields, and Ok relies on that order to find each
  // field's mark.
  for (const TDbfImportField& field : Dbf_Import_Fields(*DbfTable)) {
    auto* item = new QTreeWidgetItem(lvwFieldList, {Exchange_Text(field.Name), QString(QChar(field.Type)),
                                                    QString::number(field.Length), QString::number(field.Decimals)});
    item->setCheckState(0, Qt::Checked);
  }
  OkButton->setEnabled(true);
}

// Imports from the table File_Changed has already opened; the file name is read here only to be
// checked and remembered.
void TDbfImportFrm::Ok() {
  const std::string file = edtFilename->text().trimmed().toStdString();
  if (file.empty()) {
    ShowMessage("Selected a DBF file.");
    edtFilename->setFocus();
    return;
  }
  // The fields are asked for again and the check marks copied onto them by position. The double
  // bound keeps the index inside both the list and the vector.
  std::vector<TDbfImportField> fields = Dbf_Import_Fields(*DbfTable);
  for (int k = 0; k < lvwFieldList->topLevelItemCount() && k < static_cast<int>(fields.size()); ++k)
    fields[static_cast<std::size_t>(k)].Checked = lvwFieldList->topLevelItem(k)->checkState(0) == Qt::Checked;
  setCursor(Qt::WaitCursor);
  // Below zero means refused. A result of 0 rows is not a refusal and closes the dialog like any
  // other.
  std::int32_t rows = -1;
  try {
    rows = Import_Datasheet_Dbf(SuperGrid, *DbfTable, fields);
  } catch (const std::exception& error) {
    unsetCursor();
    Zardoz_Error(error.what());
    return;
  }
  unsetCursor();
  // The refusal has been shown; the dialog stays for another table.
  if (rows < 0) return;
  // Reached only after a completed import, so a refused file does not become the suggestion for
  // next time.
  SetVarFileName(Dbf_Import_Section, Dbf_File_Key, file);
  accept();
}
