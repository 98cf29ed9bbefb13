/*
 * Builds the small modal forms that ask for columns or rows, and the Ask_ procedures that run
 * them. Each constructor presets its controls from the sheet, adds them to a layout and ends with
 * Finish_Layout, which adds the buttons and fixes the size. After OK a Chosen_ method passes the
 * raw answers to a Resolve_ function, which turns them into grid positions. The forms only read
 * the sheet; the caller carries out the operation.
 */
#include "datasheet_tools/ui/row_column_dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "datasheet/row_column_requests.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/ui/dialog_services.h"

namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

// The list holds only data columns, so an entry's index is not its grid column. Entry_Of_Column
// translates on the way in and Column_Of_Entry on the way out.
void fill_columns(QComboBox* combo, const TSuperGrid& sheet, std::int32_t column) {
  for (const std::string& entry : Data_Column_Entries(sheet)) combo->addItem(text_of(entry));
  combo->setCurrentIndex(Entry_Of_Column(sheet, column));
}

// The column of the chosen entry, or `given` when nothing is chosen.
std::int32_t column_of(const QComboBox* combo, std::int32_t given) {
  // A combo box reports index -1 when nothing is chosen, for instance when the sheet gave no
  // entries.
  return combo->currentIndex() < 0 ? given : Column_Of_Entry(combo->currentIndex());
}

}  // namespace

TRowColumnForm::TRowColumnForm(const QString& caption, int help_context) : m_help_context(help_context) {
  setWindowTitle(caption);
  // CustomizeWindowHint turns off the default window decorations, so only the title bar asked for
  // here remains, without system buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
}

// Must be the last step of a derived constructor. It hands the layout to the form, which makes the
// form the parent of the controls made without one, and then freezes the size; a control added
// later would find no room.
void TRowColumnForm::Finish_Layout(QVBoxLayout* layout) {
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(tr("O&k"));
  auto* cancel = new QPushButton(tr("&Cancel"));
  auto* help = new QPushButton(tr("Help"));
  ok->setObjectName("OkButton");
  cancel->setObjectName("CancelButton");
  help->setObjectName("HelpButton");
  // Enter in an edit box works as OK.
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { Show_Form_Help(m_help_context); });
  setLayout(layout);
  Apply_Form_Style(this);
  // The size is taken after the style is applied, so that any change of font or spacing made by
  // the style is counted in it.
  setFixedSize(sizeHint());
}

TDeleteColumnForm::TDeleteColumnForm(const TSuperGrid& sheet)
    : TRowColumnForm(tr("Delete Column(s) ..."), 6059), m_sheet(sheet) {
  StartingColumn = new QComboBox;
  EndingColumn = new QComboBox;
  StartingColumn->setObjectName("StartingColumn");
  EndingColumn->setObjectName("EndingColumn");
  // The lists open on the left and right edges of the sheet's current selection, so a selected
  // block of columns can be deleted with just OK.
  fill_columns(StartingColumn, sheet, sheet.Selection.Left);
  fill_columns(EndingColumn, sheet, sheet.Selection.Right);
  auto* layout = new QVBoxLayout;
  auto* form = new QFormLayout;
  form->addRow(tr("Starting Column:"), StartingColumn);
  form->addRow(tr("Ending Column:"), EndingColumn);
  layout->addLayout(form);
  Finish_Layout(layout);
}

bool TDeleteColumnForm::Chosen_Columns(std::int32_t& first, std::int32_t& last) const {
  // A list without a choice is passed on as column 0, which is not a data column. The result tells
  // whether the range can be used, and the caller must heed it before using first and last.
  return Resolve_Delete_Columns(m_sheet, column_of(StartingColumn, 0), column_of(EndingColumn, 0), first, last);
}

TInsertColumnForm::TInsertColumnForm(const TSuperGrid& sheet, std::int32_t column)
    : TRowColumnForm(tr("Insert Column ..."), 6059), m_sheet(sheet) {
  Column = new QComboBox;
  Column->setObjectName("Column");
  fill_columns(Column, sheet, column);
  auto* layout = new QVBoxLayout;
  layout->addWidget(new QLabel(tr("Insert blank column to left of column: ")));
  layout->addWidget(Column);
  Finish_Layout(layout);
}

// With no entry chosen, the column the caller came with is resolved instead.
std::int32_t TInsertColumnForm::Chosen_Column(std::int32_t given) const {
  return Resolve_Insert_Column(m_sheet, column_of(Column, given));
}

TInsertRowsForm::TInsertRowsForm(const TSuperGrid& sheet)
    : TRowColumnForm(tr("Insert Row(s) ..."), 6088), m_sheet(sheet) {
  std::string row_text, count_text;
  // Fills both opening texts, so the presets follow the same rules module that later reads the
  // answers.
  Insert_Rows_Boxes(sheet, row_text, count_text);
  RowNumber = new QLineEdit(text_of(row_text));
  Insertions = new QLineEdit(text_of(count_text));
  RowNumber->setObjectName("RowNumber");
  Insertions->setObjectName("Insertions");
  auto* layout = new QVBoxLayout;
  auto* form = new QFormLayout;
  form->addRow(tr("Insert blank row(s) above row #:"), RowNumber);
  form->addRow(tr("Number of blank rows to be inserted:"), Insertions);
  layout->addLayout(form);
  Finish_Layout(layout);
}

void TInsertRowsForm::Chosen_Rows(std::int32_t& first, std::int32_t& count) const {
  // The boxes take free text. It is handed on as typed, and Resolve_Insert_Rows alone decides what
  // an empty or odd entry means.
  Resolve_Insert_Rows(m_sheet, RowNumber->text().toStdString(), Insertions->text().toStdString(), first, count);
}

TGetRowForm::TGetRowForm(const TSuperGrid& sheet, const QString& caption)
    : TRowColumnForm(caption, 59), m_sheet(sheet) {
  RowNumber = new QLineEdit(text_of(Row_Number_Box(sheet)));
  RowNumber->setObjectName("RowNumber");
  auto* layout = new QVBoxLayout;
  auto* form = new QFormLayout;
  form->addRow(tr("Row Number:"), RowNumber);
  layout->addLayout(form);
  Finish_Layout(layout);
}

// The text is resolved against the sheet when asked for, not while the user types.
std::int32_t TGetRowForm::Chosen_Row() const { return Resolve_Row_Number(m_sheet, RowNumber->text().toStdString()); }

TGetRowsForm::TGetRowsForm(const TSuperGrid& sheet, const QString& caption)
    : TRowColumnForm(caption, 58), m_sheet(sheet) {
  std::string start_text, end_text;
  // Both opening texts come from one call, so the two boxes start out as a matching range.
  Row_Range_Boxes(sheet, start_text, end_text);
  StartingRow = new QLineEdit(text_of(start_text));
  EndingRow = new QLineEdit(text_of(end_text));
  StartingRow->setObjectName("StartingRow");
  EndingRow->setObjectName("EndingRow");
  auto* starting = new QGroupBox(tr("Starting Row"));
  auto* ending = new QGroupBox(tr("Ending Row"));
  (new QVBoxLayout(starting))->addWidget(StartingRow);
  (new QVBoxLayout(ending))->addWidget(EndingRow);
  auto* layout = new QVBoxLayout;
  auto* groups = new QHBoxLayout;
  groups->addWidget(starting);
  groups->addWidget(ending);
  layout->addLayout(groups);
  Finish_Layout(layout);
}

void TGetRowsForm::Chosen_Rows(std::int32_t& first, std::int32_t& last) const {
  // Both texts are resolved together, since the rules for a range need its two ends.
  Resolve_Row_Range(m_sheet, StartingRow->text().toStdString(), EndingRow->text().toStdString(), first, last);
}

// There are two ways to get false: the user cancelled, or the chosen range does not lie within the
// data columns. The second gives no message here.
bool Ask_Delete_Columns(TSuperGrid& sheet, std::int32_t& first, std::int32_t& last) {
  TDeleteColumnForm form(sheet);
  if (form.exec() != QDialog::Accepted) return false;
  return form.Chosen_Columns(first, last);
}

// The column serves both as the preset of the list and as the fallback when nothing is chosen.
// After a cancel it keeps its value.
bool Ask_Insert_Column(TSuperGrid& sheet, std::int32_t& column) {
  TInsertColumnForm form(sheet, column);
  if (form.exec() != QDialog::Accepted) return false;
  column = form.Chosen_Column(column);
  return true;
}

// The form is a local object, so it and its controls are freed on return. The answers must be read
// before that, and only after OK.
bool Ask_Insert_Rows(TSuperGrid& sheet, std::int32_t& first, std::int32_t& count) {
  TInsertRowsForm form(sheet);
  if (form.exec() != QDialog::Accepted) return false;
  form.Chosen_Rows(first, count);
  return true;
}

bool Ask_Row_Number(TSuperGrid& sheet, const std::string& caption, std::int32_t& row) {
  TGetRowForm form(sheet, text_of(caption));
  if (form.exec() != QDialog::Accepted) return false;
  // Assigned only on OK, so a caller's default row survives a cancel.
  row = form.Chosen_Row();
  return true;
}

bool Ask_Row_Range(TSuperGrid& sheet, const std::string& caption, std::int32_t& first, std::int32_t& last) {
  TGetRowsForm form(sheet, text_of(caption));
  if (form.exec() != QDialog::Accepted) return false;
  // On a cancel this is not reached, and first and last keep what the caller put in.
  form.Chosen_Rows(first, last);
  return true;
}
