/*
 * Builds the form for one user field and decides on OK whether the dialog may close. OK runs a
 * handler instead of accept, so the dialog closes only when that handler returns true. Both modes
 * share the checks in btnOkEditClick; add mode then writes the entry through dmDict. The checks
 * read FieldList and MaxString and the add reads TableName, so a caller sets these before exec.
 */
#include "borehole_manager/ui/new_field_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "borehole_manager/opt_loc_fields.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "core/db/sql_tokens.h"

TdlgNewField::TdlgNewField(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgNewField"));
  setWindowTitle(QStringLiteral("New Field"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  edtFieldName = new QLineEdit(this);
  edtFieldName->setObjectName(QStringLiteral("edtFieldName"));
  edtFieldName->setMaxLength(50);
  edtShortDesc = new QLineEdit(this);
  edtShortDesc->setObjectName(QStringLiteral("edtShortDesc"));
  edtShortDesc->setMaxLength(100);
  cbxFieldType = new QComboBox(this);
  cbxFieldType->setObjectName(QStringLiteral("cbxFieldType"));
  for (const char* type : {"Boolean", "Datetime", "Float", "Integer", "String", "List"})
    cbxFieldType->addItem(QString::fromLatin1(type));
  edtSize = new QLineEdit(this);
  edtSize->setObjectName(QStringLiteral("edtSize"));
  memLongDesc = new QPlainTextEdit(this);
  memLongDesc->setObjectName(QStringLiteral("memLongDesc"));
  form->addRow(QStringLiteral("Field Name"), edtFieldName);
  form->addRow(QStringLiteral("Display Label"), edtShortDesc);
  form->addRow(QStringLiteral("Field Type"), cbxFieldType);
  form->addRow(QStringLiteral("Size"), edtSize);
  form->addRow(QStringLiteral("Description"), memLongDesc);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOk = buttons->button(QDialogButtonBox::Ok);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnOk, &QPushButton::clicked, this, [this] {
    try {
      if (fEditMode ? btnOkEditClick() : btnOkAddClick()) accept();
    } catch (const EZardozAbort&) {
      // shown already; the dialog stays open
    } catch (const EOvError& error) {
      Zardoz_Error(error.what());
    }
  });
  // While the type box is enabled, the size can be edited for text types only. With the type box
  // disabled the size editor keeps its state, so a caller that locks the type decides about the
  // size itself.
  auto follow_type = [this] { edtSize->setEnabled(cbxFieldType->isEnabled() ? Text_Type() : edtSize->isEnabled()); };
  connect(cbxFieldType, &QComboBox::currentIndexChanged, this, follow_type);
  SetcbxFieldType("String");
  edtSize->setText(QStringLiteral("50"));
  Apply_Form_Style(this);
}

void TdlgNewField::SetcbxFieldType(const std::string& type_name) {
  // MatchFixedString ignores case. A type outside the six listed ones is appended and selected:
  // "Foreign Key" first gets index 6.
  int index = cbxFieldType->findText(QString::fromStdString(type_name), Qt::MatchFixedString);
  if (index < 0) {
    cbxFieldType->addItem(QString::fromStdString(type_name));
    index = cbxFieldType->count() - 1;
  }
  cbxFieldType->setCurrentIndex(index);
}

void TdlgNewField::Set_Edit_Mode(const std::string& own_label) {
  fEditMode = true;
  fOwnLabel = own_label;
}

bool TdlgNewField::Text_Type() const {
  const std::string type = cbxFieldType->currentText().toStdString();
  return Sql_Same_Name(type, "String") || Sql_Same_Name(type, "List");
}

bool TdlgNewField::btnOkEditClick() {
  const std::string name = Trim_Text(edtFieldName->text().toStdString());
  const std::string label = Trim_Text(edtShortDesc->text().toStdString());
  if (!Is_Field_Identifier(name)) {
    Zardoz_Error("The field name must begin with a letter and hold only letters, digits and underscores.");
    edtFieldName->setFocus();
    return false;
  }
  if (label.empty()) {
    Zardoz_Error("The display label cannot be blank.");
    edtShortDesc->setFocus();
    return false;
  }
  // In edit mode FieldList may still hold the entry's own label; without this exemption, OK with
  // an unchanged label would be refused as a duplicate.
  if (!(fEditMode && Sql_Same_Name(label, fOwnLabel)))
    for (const std::string& used : FieldList)
      if (Sql_Same_Name(used, label)) {
        Zardoz_Error_Fmt("The display label \"%s\" is already in use.", label);
        edtShortDesc->setFocus();
        return false;
      }
  // A disabled size is not checked, so text left over from another type cannot block OK. With
  // MaxString at 255, the sizes 1 and 255 pass while 0 and 256 are refused.
  if (edtSize->isEnabled()) {
    int size = 0;
    if (!Text_To_Integer_Checked(Trim_Text(edtSize->text().toStdString()), size) || size < 1 || size > MaxString) {
      Zardoz_Error_Fmt("The size must be a whole number from 1 to %d.", MaxString);
      edtSize->setFocus();
      return false;
    }
  }
  return true;
}

bool TdlgNewField::btnOkAddClick() {
  if (!btnOkEditClick()) return false;
  if (TableName.empty()) {
    Zardoz_Error("No table name was set.");
    return false;
  }
  int size = 0;
  // Types without a length are stored with size 0, whatever the editor still shows: choosing
  // Integer with "50" left in the box passes 0.
  if (!Text_Type() || !Text_To_Integer_Checked(Trim_Text(edtSize->text().toStdString()), size)) size = 0;
  // A missing dictionary and a refused add end the same way: the message is shown, and false keeps
  // the dialog open with its entries.
  if (!dmDict ||
      !dmDict->AddAField(TableName, Trim_Text(edtFieldName->text().toStdString()),
                         Trim_Text(edtShortDesc->text().toStdString()), memLongDesc->toPlainText().toStdString(),
                         cbxFieldType->currentText().toStdString(), true, size, false)) {
    Zardoz_Error("The field could not be added.");
    return false;
  }
  return true;
}
