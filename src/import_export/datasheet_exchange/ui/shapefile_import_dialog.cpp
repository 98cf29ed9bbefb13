#include "import_export/datasheet_exchange/ui/shapefile_import_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/file_prompts.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "import_export/datasheet_exchange/commands/datasheet_exchange_commands.h"
#include "import_export/datasheet_exchange/ui/exchange_text.h"
#include "import_export/datasheet_exchange/ui/list_buttons.h"
#include "import_export/datasheet_exchange/datasheet_shapefile.h"

TShpImportFrm::TShpImportFrm(TSuperGrid& sheet, QWidget* parent) : QDialog(parent), SuperGrid(sheet) {
  setObjectName("ShpImportFrm");
  setWindowTitle("Shapefile Import");
  auto* layout = new QVBoxLayout(this);
  auto* file = new QGroupBox("Shapefile Name", this);
  auto* file_row = new QHBoxLayout(file);
  edtFilename = new QLineEdit(file);
  auto* browse = new QToolButton(file);
  browse->setText("...");
  file_row->addWidget(edtFilename, 1);
  file_row->addWidget(browse);
  layout->addWidget(file);
  connect(browse, &QToolButton::clicked, this, [this] {
    std::string name = edtFilename->text().toStdString();
    if (Prompt_Input_File_Name(name, "Shapefile Name", "shp")) edtFilename->setText(Exchange_Text(name));
  });

  auto* include = new QGroupBox("Import Attributes", this);
  auto* include_row = new QVBoxLayout(include);
  chkIncludeAttribs = new QCheckBox("Include shapefile attributes in the Utilities grid.", include);
  chkIncludeAttribs->setChecked(GetVarBool(Shp_Import_Section, Shp_Attributes_Key, true));
  include_row->addWidget(chkIncludeAttribs);
  layout->addWidget(include);

  grpAttributes = new QGroupBox("Attributes", this);
  auto* inner = new QVBoxLayout(grpAttributes);
  lvwFieldList = new QTreeWidget(grpAttributes);
  lvwFieldList->setRootIsDecorated(false);
  lvwFieldList->setHeaderLabels({"Field Name", "Type", "Length", "Decimals"});
  inner->addWidget(lvwFieldList, 1);
  auto* buttons = new QHBoxLayout;
  btnAll = new QPushButton("&Select All", grpAttributes);
  btnNone = new QPushButton("Clear &All", grpAttributes);
  Show_List_Button_Icons(btnAll, btnNone);
  buttons->addWidget(btnAll);
  buttons->addWidget(btnNone);
  buttons->addStretch(1);
  inner->addLayout(buttons);
  layout->addWidget(grpAttributes, 1);
  grpAttributes->setEnabled(chkIncludeAttribs->isChecked());
  connect(chkIncludeAttribs, &QCheckBox::toggled, grpAttributes, &QWidget::setEnabled);
  const auto check_all = [this](bool on) {
    for (int k = 0; k < lvwFieldList->topLevelItemCount(); ++k)
      lvwFieldList->topLevelItem(k)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  };
  connect(btnAll, &QPushButton::clicked, this, [check_all] { check_all(true); });
  connect(btnNone, &QPushButton::clicked, this, [check_all] { check_all(false); });

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  OkButton = box->button(QDialogButtonBox::Ok);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &TShpImportFrm::Ok);
  connect(box, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("datasheet_import.htm"); });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(edtFilename, &QLineEdit::textChanged, this, &TShpImportFrm::File_Changed);
  edtFilename->setText(Exchange_Text(GetVarFileName(Shp_Import_Section, Dbf_File_Key, "")));
  resize(420, 420);
  Apply_Form_Style(this);
}

TShpImportFrm::~TShpImportFrm() = default;

void TShpImportFrm::File_Changed() {
  shp.reset();
  lvwFieldList->clear();
  setWindowTitle("Shapefile Import");
  const std::string file = edtFilename->text().trimmed().toStdString();
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return;
  try {
    shp = std::make_unique<TShapefileSource>(file);
  } catch (const EOvError& failure) {
    Zardoz_Error(failure.what());
    return;
  }
  for (const TDbfImportField& field : shp->Fields()) {
    auto* item = new QTreeWidgetItem(lvwFieldList, {Exchange_Text(field.Name), QString(QChar(field.Type)),
                                                    QString::number(field.Length), QString::number(field.Decimals)});
    item->setCheckState(0, Qt::Checked);
  }
  setWindowTitle(Exchange_Text("Shapefile Import - [" + Shape_Type_Name(shp->Shape_Type()) + "] " +
                   std::filesystem::path(file).filename().string()));
}

void TShpImportFrm::Ok() {
  const std::string file = edtFilename->text().trimmed().toStdString();
  if (file.empty()) {
    ShowMessage("Selected a Shapefile file.");
    return;
  }
  if (!shp) {
    Zardoz_Error("The selected Shapefile file doesn't exist.");
    return;
  }
  std::vector<TDbfImportField> fields = shp->Fields();
  for (int k = 0; k < lvwFieldList->topLevelItemCount() && k < static_cast<int>(fields.size()); ++k)
    fields[static_cast<std::size_t>(k)].Checked = lvwFieldList->topLevelItem(k)->checkState(0) == Qt::Checked;
  const bool attributes = chkIncludeAttribs->isChecked();
  if (const std::string problem = Shapefile_Import_Problem(SuperGrid, attributes, fields); !problem.empty()) {
    Zardoz_Warning(problem);
    return;
  }
  SetVarFileName(Shp_Import_Section, Dbf_File_Key, file);
  SetVarBool(Shp_Import_Section, Shp_Attributes_Key, attributes);
  Remember_Shapefile_Name(file);
  setCursor(Qt::WaitCursor);
  std::int32_t rows = -1;
  try {
    rows = shp->Import(SuperGrid, attributes, fields);
  } catch (const std::exception& failure) {
    unsetCursor();
    Zardoz_Error(failure.what());
    return;
  }
  unsetCursor();
  // The refusal has been shown; the dialog stays for another file.
  if (rows < 0) return;
  Zardoz_Close();
  accept();
}
