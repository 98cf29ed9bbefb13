/*
 * Edits a legend table in a modal dialog that works on its own copy. Row n of the list stands for
 * entry n of Table, and every operation that adds, removes or reorders entries has to keep the two
 * in step. Selecting a row loads the controls, and user edits go straight back through
 * StoreSelected, so there is no separate store step. While m_showing is set, StoreSelected does
 * nothing. Edit_Legend_Table copies the entries back only after the dialog is accepted.
 */
#include "Scenaro3D/ui/dialogs2/table_edit_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/message_boxes.h"

namespace table_edit_form_detail {

QString button_style(TColor colour) {
  return QString("background-color: rgb(%1, %2, %3)").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

// Empties the target before reading the source, so the two must be different tables. Only the
// entries are copied, not the table's Caption.
void copy_table(const TPatternTableList& from, TPatternTableList& to) {
  to.Clear();
  for (std::int32_t n = 0; n < from.Count(); ++n) {
    const TPatternItem& item = from.GetPattern(n);
    to.AddPattern(item.Name, item.Color, item.Show, item.GValue);
  }
}

}  // namespace table_edit_form_detail

TTableEditFrm::TTableEditFrm(QWidget* owner, const std::string& title, const TPatternTableList& table)
    : QDialog(owner) {
  using namespace table_edit_form_detail;
  setWindowTitle(QString::fromStdString(title + " Table Edit"));
  // copy_table leaves the caption out, so it is taken over here.
  Table.Caption = table.Caption;
  copy_table(table, Table);
  auto* layout = new QHBoxLayout(this);
  PatList = new QListWidget(this);
  layout->addWidget(PatList, 1);
  auto* side = new QVBoxLayout;
  CaptionEd = new QLineEdit(this);
  side->addWidget(CaptionEd);
  ColorBtn = new QPushButton("Color", this);
  side->addWidget(ColorBtn);
  ShowCb = new QCheckBox("Show in Legend", this);
  side->addWidget(ShowCb);
  NewBtn = new QPushButton("&New Entry", this);
  DeleteBtn = new QPushButton("&Delete", this);
  side->addWidget(NewBtn);
  side->addWidget(DeleteBtn);
  auto* sort_group = new QGroupBox("Sort on", this);
  auto* sort_layout = new QVBoxLayout(sort_group);
  SortNamesRb = new QRadioButton("Names", sort_group);
  SortValuesRb = new QRadioButton("G-Values", sort_group);
  SortNamesRb->setChecked(true);
  sort_layout->addWidget(SortNamesRb);
  sort_layout->addWidget(SortValuesRb);
  SortBtn = new QPushButton("Sort", sort_group);
  sort_layout->addWidget(SortBtn);
  side->addWidget(sort_group);
  side->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  side->addWidget(buttons);
  layout->addLayout(side);
  connect(buttons, &QDialogButtonBox::accepted, this, &TTableEditFrm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(PatList, &QListWidget::currentRowChanged, this, [this](int row) { SelectEntry(row); });
  // textEdited and clicked come from user action only; setText and setChecked don't emit them, so
  // loading an entry doesn't write it back through these two signals.
  connect(CaptionEd, &QLineEdit::textEdited, this, [this] { StoreSelected(); });
  connect(CaptionEd, &QLineEdit::editingFinished, this, [this] { StoreSelected(); });
  connect(ShowCb, &QCheckBox::clicked, this, [this] { StoreSelected(); });
  connect(ColorBtn, &QPushButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(QColor(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF), this);
    if (!chosen.isValid()) return;
    SetButtonColor(static_cast<TColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
    StoreSelected();
  });
  connect(NewBtn, &QPushButton::clicked, this, [this] { NewEntry(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteEntry(); });
  connect(SortBtn, &QPushButton::clicked, this, [this] { Sort(); });
  fill_list();
}

void TTableEditFrm::fill_list() {
  // The previous flag is restored rather than cleared, so a caller that has already blocked
  // storing stays blocked.
  const bool was = m_showing;
  m_showing = true;
  PatList->clear();
  for (std::int32_t n = 0; n < Table.Count(); ++n) PatList->addItem(QString::fromStdString(Table.GetPattern(n).Name));
  m_showing = was;
}

// Changes the button and m_colour only; an entry gets the colour when StoreSelected runs
// afterwards.
void TTableEditFrm::SetButtonColor(TColor colour) {
  m_colour = colour;
  ColorBtn->setStyleSheet(table_edit_form_detail::button_style(colour));
}

void TTableEditFrm::SelectEntry(int row) {
  if (row < 0 || row >= Table.Count()) return;
  m_showing = true;
  // setCurrentRow emits currentRowChanged, which calls this method again. By then the row is
  // current, so the test ends the recursion after one nested call.
  if (PatList->currentRow() != row) PatList->setCurrentRow(row);
  const TPatternItem& item = Table.GetPattern(row);
  CaptionEd->setText(QString::fromStdString(item.Name));
  CaptionEd->selectAll();
  CaptionEd->setFocus();
  SetButtonColor(item.Color);
  ShowCb->setChecked(item.Show);
  m_showing = false;
}

void TTableEditFrm::StoreSelected() {
  if (m_showing) return;
  const int row = PatList->currentRow();
  // The row is -1 when nothing is selected, and then the edit has no entry to go to.
  if (row < 0 || row >= Table.Count()) return;
  TPatternItem& item = Table.GetPattern(row);
  item.Name = CaptionEd->text().toStdString();
  item.Color = m_colour;
  item.Show = ShowCb->isChecked();
  PatList->item(row)->setText(CaptionEd->text());
}

void TTableEditFrm::NewEntry() {
  // The new entry takes the colour shown last and a G-value one above the old count: with four
  // entries it gets 5 and lands in row 4.
  Table.AddPattern("New Entry", m_colour, true, Table.Count() + 1);
  PatList->addItem("New Entry");
  SelectEntry(Table.Count() - 1);
}

void TTableEditFrm::DeleteEntry() {
  const int row = PatList->currentRow();
  if (row < 0 || row >= Table.Count()) {
    ShowError("Table Edit", "First select an item in the list.");
    return;
  }
  // The table is rebuilt from copies of the other entries. Deleting row 1 of A, B, C leaves A, C,
  // which again matches the list once its row is gone.
  std::vector<std::shared_ptr<TPatternItem>> kept;
  for (std::int32_t n = 0; n < Table.Count(); ++n)
    if (n != row) kept.push_back(std::make_shared<TPatternItem>(Table.GetPattern(n)));
  Table.Clear();
  for (auto& item : kept) Table.Add(item);
  m_showing = true;
  // takeItem hands ownership to the caller, so the item must be deleted here.
  delete PatList->takeItem(row);
  // With no row selected, later typing changes no entry until the user picks one.
  PatList->setCurrentRow(-1);
  CaptionEd->clear();
  m_showing = false;
}

void TTableEditFrm::Sort() {
  std::vector<std::shared_ptr<TPatternItem>> items;
  for (std::int32_t n = 0; n < Table.Count(); ++n) items.push_back(std::make_shared<TPatternItem>(Table.GetPattern(n)));
  if (SortValuesRb->isChecked()) {
    // Values that differ only by rounding count as equal and keep their order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
      return std::fabs(a->GValue - b->GValue) > 1e-7 && a->GValue < b->GValue;
    });
  } else {
    // Case is ignored and the sort is stable, so "Sand" and "SAND" keep their present order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
      return QString::fromStdString(a->Name).compare(QString::fromStdString(b->Name), Qt::CaseInsensitive) < 0;
    });
  }
  Table.Clear();
  for (auto& item : items) Table.Add(item);
  // The rows must be rebuilt because entry indices have changed; this also drops the selection,
  // hence the empty caption box.
  fill_list();
  CaptionEd->clear();
}

void TTableEditFrm::accept() {
  // Answering no returns without calling the base class, so the dialog stays open with its edits.
  if (Table.Count() == 0 &&
      !AskYesNo(windowTitle().toStdString(),
                "No legend items are showing in the table.\r\n\r\nDo you want to continue?", false))
    return;
  QDialog::accept();
}

bool Edit_Legend_Table(QWidget* owner, const std::string& title, TPatternTableList& table, TColorType kind) {
  (void)kind;  // chooses only the help topic, and the viewer's help is one page
  TTableEditFrm dialog(owner, title, table);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Reached only after OK. The target is cleared and refilled, so entries fetched from it earlier
  // must be fetched again.
  table_edit_form_detail::copy_table(dialog.Table, table);
  return true;
}
