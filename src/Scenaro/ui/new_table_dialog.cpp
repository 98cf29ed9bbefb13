/*
 * Asks for a table name in a modal dialog and reports whether that name is already taken.
 * Ask_New_Table_Name fills the edit and the list before exec, BitBtn1Click decides whether OK may
 * close the dialog, and the caller's variables are written only after acceptance. Holds serves
 * both the check on OK and the final exists flag.
 */
#include "Scenaro/ui/new_table_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/text_utilities.h"

TNewTableFrm::TNewTableFrm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New Polygon Table"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Table Name:"), this));
  TablenameEd = new QLineEdit(this);
  layout->addWidget(TablenameEd);
  auto* panel = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  panel->addStretch();
  panel->addWidget(BitBtn1);
  panel->addWidget(BitBtn2);
  layout->addLayout(panel);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TNewTableFrm::Holds(const std::string& name) const {
  for (const std::string& table : tablelist)
    if (Texts_Equal(table, name, false)) return true;
  return false;
}

void TNewTableFrm::BitBtn1Click() {
  const std::string name = TablenameEd->text().trimmed().toStdString();
  if (name.empty()) {
    ShowMessage("Enter a valid table name.");
    return;
  }
  if (Holds(name)) {
    if (!AskYesNo("Confirm", "Do you want to over write an existing table?")) return;
    // The edit must hold the trimmed name, because Ask_New_Table_Name reads it again and repeats
    // the lookup. With "Wells" in the list, " wells " becomes "wells", so exists comes out true.
    TablenameEd->setText(QString::fromStdString(name));
  }
  accept();
}

bool Ask_New_Table_Name(QWidget* parent, const std::string& kind, std::string& name,
                        const std::vector<std::string>& list, bool& exists) {
  TNewTableFrm form(parent);
  form.TablenameEd->setText(QString::fromStdString(name));
  form.tablelist = list;
  form.setWindowTitle(QString::fromStdString("New " + kind + " Table"));
  if (form.exec() != QDialog::Accepted) return false;
  name = form.TablenameEd->text().toStdString();
  // The name is looked up again because accept carries no word of whether an overwrite was
  // confirmed.
  exists = form.Holds(name);
  return true;
}
