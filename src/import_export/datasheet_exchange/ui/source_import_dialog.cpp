#include "import_export/datasheet_exchange/ui/source_import_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"
#include "database_tools/ui/ado_connection_dialog.h"
#include "import_export/datasheet_exchange/commands/datasheet_exchange_commands.h"
#include "import_export/datasheet_exchange/ui/exchange_text.h"
#include "import_export/datasheet_exchange/ui/list_buttons.h"

TdlgADOImport::TdlgADOImport(TSuperGrid& sheet, QWidget* parent) : QDialog(parent), SuperGrid(sheet) {
  setObjectName("dlgADOImport");
  setWindowTitle("Import from an ADO Source");
  auto* layout = new QVBoxLayout(this);
  auto* source_row = new QHBoxLayout;
  lblSource = new QLabel("No data Source Connected", this);
  btnSelectSource = new QPushButton("Select Data Source", this);
  source_row->addWidget(lblSource, 1);
  source_row->addWidget(btnSelectSource);
  layout->addLayout(source_row);
  layout->addWidget(new QLabel("Choose the table for data:", this));
  cbTables = new QComboBox(this);
  layout->addWidget(cbTables);
  Label2 = new QLabel(this);
  layout->addWidget(Label2);
  lvFields = new QTreeWidget(this);
  lvFields->setRootIsDecorated(false);
  lvFields->setHeaderLabels({"Field Name", "Type", "Length"});
  lvFields->setToolTip("Check the fields that you want to import.");
  layout->addWidget(lvFields, 1);
  auto* buttons = new QHBoxLayout;
  btnAll = new QPushButton("&Select All", this);
  btnClear = new QPushButton("Clear &All", this);
  Show_List_Button_Icons(btnAll, btnClear);
  buttons->addWidget(btnAll);
  buttons->addWidget(btnClear);
  buttons->addStretch(1);
  buttons->addWidget(new QLabel("Left", this));
  edtLDelim = new QLineEdit(this);
  edtLDelim->setMaxLength(1);
  edtLDelim->setFixedWidth(28);
  buttons->addWidget(edtLDelim);
  buttons->addWidget(new QLabel("Right", this));
  edtRDelim = new QLineEdit(this);
  edtRDelim->setMaxLength(1);
  edtRDelim->setFixedWidth(28);
  buttons->addWidget(edtRDelim);
  cbxQuotedIdentifiers = new QCheckBox("Delimit Identifiers", this);
  buttons->addWidget(cbxQuotedIdentifiers);
  layout->addLayout(buttons);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  OkButton = box->button(QDialogButtonBox::Ok);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &TdlgADOImport::Ok);
  connect(box, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("datasheet_import.htm"); });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  const auto check_all = [this](bool on) {
    for (int k = 0; k < lvFields->topLevelItemCount(); ++k)
      lvFields->topLevelItem(k)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  };
  connect(btnAll, &QPushButton::clicked, this, [check_all] { check_all(true); });
  connect(btnClear, &QPushButton::clicked, this, [check_all] { check_all(false); });
  connect(btnSelectSource, &QPushButton::clicked, this, [this] {
    TdlgADOConn dialog(this);
    if (dialog.Execute(m_connection_string)) SetImportConnection(dialog.ConnectionString());
  });
  connect(cbTables, &QComboBox::currentTextChanged, this, [this] { Table_Chosen(); });
  resize(460, 440);
  Apply_Form_Style(this);
  const std::string last = GetVarString(Source_Import_Section, Source_Connection_Key, "");
  if (!last.empty()) {
    SetImportConnection(last);
    const int index = cbTables->findText(Exchange_Text(GetVarString(Source_Import_Section, Source_Table_Key, "")));
    if (index >= 0) cbTables->setCurrentIndex(index);
  }
}

void TdlgADOImport::SetImportConnection(const std::string& connection_string) {
  m_connection_string = connection_string;
  cbTables->blockSignals(true);
  cbTables->clear();
  lvFields->clear();
  m_fields.clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    m_source.Connect(connection_string);
    cbTables->addItem(QString());
    for (const std::string& table : m_source.Tables()) cbTables->addItem(Exchange_Text(table));
    lblSource->setText(Exchange_Text(m_source.Source_Text()));
    const QString left = m_source.Uses_Brackets() ? "[" : "\"";
    const QString right = m_source.Uses_Brackets() ? "]" : "\"";
    edtLDelim->setText(left);
    edtRDelim->setText(right);
    cbxQuotedIdentifiers->setChecked(true);
  } catch (const EOvError& error) {
    Zardoz_Error(std::string("Could not open Data Source.  \r\n") + error.what());
    lblSource->setText("No data Source Connected");
  }
  QApplication::restoreOverrideCursor();
  cbTables->blockSignals(false);
}

void TdlgADOImport::Table_Chosen() {
  lvFields->clear();
  m_fields.clear();
  Label2->clear();
  const std::string table = cbTables->currentText().toStdString();
  if (table.empty() || !m_source.Connected()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    m_fields = m_source.Open_Table(table, edtLDelim->text().toStdString(), edtRDelim->text().toStdString());
  } catch (const EOvError& error) {
    QApplication::restoreOverrideCursor();
    Zardoz_Error(error.what());
    return;
  }
  QApplication::restoreOverrideCursor();
  Label2->setText(Exchange_Text(Format_Text("%d records, with %d fields", static_cast<int>(m_source.Record_Count()),
                                static_cast<int>(m_fields.size()))));
  for (const TSourceField& field : m_fields) {
    auto* item = new QTreeWidgetItem(lvFields, {Exchange_Text(field.Name), Exchange_Text(field.Type_Name), QString::number(field.Size)});
    item->setCheckState(0, field.Checked ? Qt::Checked : Qt::Unchecked);
  }
}

void TdlgADOImport::Ok() {
  for (int k = 0; k < lvFields->topLevelItemCount() && k < static_cast<int>(m_fields.size()); ++k)
    m_fields[static_cast<std::size_t>(k)].Checked = lvFields->topLevelItem(k)->checkState(0) == Qt::Checked;
  const std::string table = cbTables->currentText().toStdString();
  bool imported = false;
  try {
    imported = !table.empty() && m_source.Import(SuperGrid, table, m_fields);
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return;
  }
  if (!imported) {
    reject();
    return;
  }
  Remember_Source(m_connection_string, table);
  TableName = table;
  accept();
}
