/*
 * Lets the user choose a table kind and then one of its tables, or type a name for a new one.
 * SetTableMaker fills the kind box and must run before SetInitialTableType, which can find only
 * kinds already in the box. The table list is read from the maker when the dialog is shown and
 * again when the user picks another kind. Buttons and double clicks all end in done, which checks
 * the selection, and the caller then reads SelectedTable and SelectedTableType.
 */
#include "database_tools/ui/open_table_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/misc_table_maker.h"

TdlgOpenTable::TdlgOpenTable(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Open Table"));
  cbTableType = new QComboBox(this);
  cbTableType->setEditable(false);
  lbTables = new QListWidget(this);
  btnNewTable = new QPushButton(QStringLiteral("New Table"), this);
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnOk->setDefault(true);
  // activated fires on a user's choice but not when code sets the index, so SetInitialTableType
  // leaves the table list alone and showEvent fills it.
  connect(cbTableType, &QComboBox::activated, this, [this] { cbTableTypeCloseUp(); });
  connect(lbTables, &QListWidget::itemDoubleClicked, this, [this] { done(Accepted); });
  connect(btnNewTable, &QPushButton::clicked, this, [this] { btnNewTableClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(Rejected); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnNewTable);
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Table Type"), this));
  layout->addWidget(cbTableType);
  layout->addWidget(new QLabel(QStringLiteral("Tables"), this));
  layout->addWidget(lbTables, 1);
  layout->addLayout(buttons);
}

void TdlgOpenTable::SetTableMaker(TMTableMaker* value) {
  fTableMaker = value;
  std::vector<TMTableListItem> kinds;
  TMTableMaker::GetStoredTableTypeList(kinds);
  std::sort(kinds.begin(), kinds.end(),
            [](const TMTableListItem& a, const TMTableListItem& b) { return a.Name < b.Name; });
  cbTableType->clear();
  // Sorting breaks any link between row and kind, so the enum value travels with each row as item
  // data. The first row added becomes the current one.
  for (const TMTableListItem& kind : kinds)
    cbTableType->addItem(QString::fromStdString(kind.Name), static_cast<int>(kind.TableType));
}

void TdlgOpenTable::SetInitialTableType(TMTableType value) {
  // A kind missing from the box gives index -1: nothing is current, the table list stays empty and
  // SelectedTableType returns mttUnknown.
  cbTableType->setCurrentIndex(cbTableType->findData(static_cast<int>(value)));
}

void TdlgOpenTable::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  cbTableTypeCloseUp();
}

void TdlgOpenTable::cbTableTypeCloseUp() {
  lbTables->clear();
  if (!fTableMaker || cbTableType->currentIndex() < 0) return;
  std::vector<std::string> names;
  fTableMaker->GetTableList(cbTableType->currentText().toStdString(), names);
  for (const std::string& name : names) lbTables->addItem(QString::fromStdString(name));
  if (lbTables->count() > 0) lbTables->setCurrentRow(0);
}

void TdlgOpenTable::btnNewTableClick() {
  std::string name;
  if (!AskName("Create a New Table", "Enter a table name", name)) return;
  name = Trim_Text(name);
  if (name.empty()) return;
  for (int i = 0; i < lbTables->count(); ++i)
    if (Texts_Equal(lbTables->item(i)->text().toStdString(), name, false)) {
      Zardoz_Warning("'" + name + "' already exists.");
      return;
    }
  // The name is only added to the list here; no table is created. Making its row current also
  // selects it, so done finds a selection and SelectedTable returns the new name.
  lbTables->addItem(QString::fromStdString(name));
  lbTables->setCurrentRow(lbTables->count() - 1);
  done(Accepted);
}

std::string TdlgOpenTable::SelectedTable() const {
  const QListWidgetItem* item = lbTables->currentItem();
  // A current item can be deselected, with Ctrl and a click for instance, so being current is not
  // enough to count as chosen.
  return item && item->isSelected() ? item->text().toStdString() : std::string();
}

TMTableType TdlgOpenTable::SelectedTableType() const {
  if (cbTableType->currentIndex() < 0) return mttUnknown;
  return static_cast<TMTableType>(cbTableType->currentData().toInt());
}

void TdlgOpenTable::done(int result) {
  if (result == Accepted && SelectedTable().empty()) {
    Zardoz_Information("No table was selected.");
    lbTables->setFocus();
    return;
  }
  QDialog::done(result);
}
