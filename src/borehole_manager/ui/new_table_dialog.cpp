/*
 * Collects the name, label, description and type of a new table and registers it in the dictionary
 * when the dialog is accepted. OK and Cancel both arrive in done, which lets a rejection through
 * and holds an acceptance back until Check_Inputs passes, a question about an existing table is
 * answered with Yes and the registration has run. TableNameExit and Check_Inputs fill blank inputs
 * from one another, so a single typed name or label is enough.
 */
#include "borehole_manager/ui/new_table_dialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

#include "borehole_manager/new_table.h"
#include "core/guarded_click.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "core/db/sql_tokens.h"

namespace {

void Warn(const std::string& text) {
  TMessageRequest warning;
  warning.kind = TMessageKind::Warning;
  warning.title = "Warning";
  warning.text = text;
  Show_Message_Request(warning);
}

// Text of spaces alone counts as blank, so it is replaced by a default like empty text.
bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

TdlgNewTable::TdlgNewTable(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgNewTable"));
  setWindowTitle(QStringLiteral("Create a New Table "));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edtTableName = new QLineEdit(this);
  edtTableName->setObjectName(QStringLiteral("edtTableName"));
  edtTableName->setMaxLength(20);
  edtDisplayLabel = new QLineEdit(this);
  edtDisplayLabel->setObjectName(QStringLiteral("edtDisplayLabel"));
  edtDisplayLabel->setMaxLength(50);
  memDescription = new QPlainTextEdit(this);
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setToolTip(QStringLiteral("How will the table be used, and other information about it"));
  form->addRow(QStringLiteral("Table Name"), edtTableName);
  form->addRow(QStringLiteral("Display Label"), edtDisplayLabel);
  form->addRow(QStringLiteral("Description"), memDescription);
  layout->addLayout(form);
  auto* type = new QGroupBox(QStringLiteral("Table Type"), this);
  type->setObjectName(QStringLiteral("rgTableType"));
  type->setToolTip(QStringLiteral("Will the table have one depth or two depth values?"));
  auto* type_layout = new QVBoxLayout(type);
  rbPoint = new QRadioButton(QStringLiteral("Point Type"), type);
  rbInterval = new QRadioButton(QStringLiteral("Interval Type"), type);
  rbPoint->setChecked(true);
  type_layout->addWidget(rbPoint);
  type_layout->addWidget(rbInterval);
  layout->addWidget(type);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  // accept calls the overridden done, so the checks run there although the button is connected
  // straight to the base class.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(edtTableName, &QLineEdit::editingFinished, this, [this] { TableNameExit(); });
  // The description is a memo of at most 255 characters.
  connect(memDescription, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = memDescription->toPlainText();
    // setPlainText raises textChanged again, and the length test ends that second pass: 300
    // characters are cut to 255, and 255 is not above the limit.
    if (text.size() > 255) memDescription->setPlainText(text.left(255));
  });
  Apply_Form_Style(this);
}

// The label is copied before the name is turned into an identifier, so it keeps the wording as
// typed. Texts the user has already entered are left alone.
void TdlgNewTable::TableNameExit() {
  if (edtTableName->text().isEmpty()) return;
  if (Blank(edtDisplayLabel->text())) edtDisplayLabel->setText(edtTableName->text());
  if (Blank(memDescription->toPlainText())) memDescription->setPlainText(edtDisplayLabel->text());
  edtTableName->setText(QString::fromStdString(Make_Identifier(edtTableName->text().toStdString())));
}

bool TdlgNewTable::Check_Inputs() {
  // The name is derived from the label first, then the label from the name, so either one
  // completes the other. The description comes last because it takes the finished label. Only when
  // both name and label are missing does the check below refuse.
  if (edtTableName->text().isEmpty() && !Blank(edtDisplayLabel->text()))
    edtTableName->setText(QString::fromStdString(Make_Identifier(edtDisplayLabel->text().toStdString())));
  if (!edtTableName->text().isEmpty() && Blank(edtDisplayLabel->text()))
    edtDisplayLabel->setText(edtTableName->text());
  if (Blank(memDescription->toPlainText())) memDescription->setPlainText(edtDisplayLabel->text());
  if (edtTableName->text().isEmpty() || Blank(edtDisplayLabel->text())) {
    Warn("You must enter a Display Label.");
    edtDisplayLabel->setFocus();
    return false;
  }
  if (!rbPoint->isChecked() && !rbInterval->isChecked()) {
    Warn("You must choose a Table Type.");
    rbPoint->setFocus();
    return false;
  }
  // A typed name becomes an identifier only when the edit is left; the
  // name that reaches the dictionary always is one.
  edtTableName->setText(QString::fromStdString(Make_Identifier(edtTableName->text().toStdString())));
  return true;
}

// Returning without a call to QDialog::done keeps the dialog open, with the inputs as they are. An
// acceptance needs both dm and dmDict to exist.
void TdlgNewTable::done(int result) {
  if (result != QDialog::Accepted) {
    QDialog::done(result);
    return;
  }
  if (!Check_Inputs()) return;
  const std::string name = edtTableName->text().toStdString();
  // A table of this name in the project database is no error: after a Yes it is registered in the
  // dictionary like a new one. No is the default answer and leads back to the inputs.
  for (const std::string& table : dm->ADOConnection1.TableNames())
    if (Sql_Same_Name(table, name)) {
      TMessageRequest ask;
      ask.kind = TMessageKind::Warning;
      ask.title = "Warning";
      ask.text = "The table already exists in the database.  \r\nWould you like to create a tab for it?";
      ask.yes_no = true;
      ask.default_answer = TMessageAnswer::No;
      if (Show_Message_Request(ask) != TMessageAnswer::Yes) return;
      break;
    }
  TNewTableRequest request;
  request.TableName = name;
  request.DisplayLabel = edtDisplayLabel->text().toStdString();
  request.Description = memDescription->toPlainText().toStdString();
  request.Interval = rbInterval->isChecked();
  // A dictionary that cannot take the table says so and nothing is written.
  bool ok = false, ran = false;
  // ran tells a refusal from an exception. When Register_Borehole_Table returns false the dialog
  // closes as rejected; when it throws, ran stays false and the dialog remains open for another
  // try.
  Guarded_Click([&] {
    ok = Register_Borehole_Table(*dmDict, request);
    ran = true;
  });
  if (ran) QDialog::done(ok ? QDialog::Accepted : QDialog::Rejected);
}
