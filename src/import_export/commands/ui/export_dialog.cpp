#include "import_export/commands/ui/export_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <charconv>
#include <filesystem>

#include "commands/command_table.h"
#include "commands/menu_node.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/file_dialogs.h"
#include "platform/errors/ov_error.h"
#include "core/guarded_click.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "platform/text_lines.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "import_export/commands/block_export_commands.h"
#include "platform/atomic_file.h"

namespace {

constexpr const char* Section = "BM_EXCHANGE";
// The workbook the Export Options dialog last wrote (the dialog's own memory,
// not a script variable).
constexpr const char* Last_Export_Workbook = "LAST_EXPORT_WORKBOOK";
const char* const Borehole_Captions[] = {"Current borehole", "Enabled boreholes only", "All boreholes"};

bool Is_Excel(TOvCommandType command) { return command == bm_2_xls_command; }

// The folder of a file compared with the project folder, ignoring case.
bool In_Project_Folder(const std::string& file) {
  const std::string project = Current_Project_Folder();
  if (project.empty() || file.empty()) return false;
  namespace fs = std::filesystem;
  const std::string folder = fs::path(file).parent_path().lexically_normal().string();
  std::string own = fs::path(project).lexically_normal().string();
  while (own.size() > 1 && own.back() == '/') own.pop_back();
  return Texts_Equal(folder, own, false);
}

// A whole integer, or false.
bool Whole_Integer(const std::string& text, int& number) {
  const std::string value = Trim_Text(text);
  const auto result = std::from_chars(value.data(), value.data() + value.size(), number);
  return !value.empty() && result.ec == std::errc() && result.ptr == value.data() + value.size();
}

// "True", "False" and numbers (0 meaning false).
bool Value_As_Boolean(const std::string& text, const std::string& flag) {
  const std::string value = Trim_Text(text);
  if (Texts_Equal(value, "True", false)) return true;
  if (Texts_Equal(value, "False", false)) return false;
  int number = 0;
  if (Whole_Integer(value, number)) return number != 0;
  throw EOvError("'" + text + "' is not a valid Boolean value for " + flag + ".");
}

int Value_As_Integer(const std::string& text, const std::string& flag) {
  int number = 0;
  if (!Whole_Integer(text, number)) throw EOvError("'" + text + "' is not a valid integer value for " + flag + ".");
  return number;
}

// Tabs become blanks and runs of blanks one blank.
std::string Squeezed(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') c = ' ';
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

std::string Cut_Word(std::string& text) {
  const auto blank = text.find(' ');
  std::string word = text.substr(0, blank);
  text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  return word;
}

}  // namespace

void TExchangeItem::Select(bool value) {
  auto* box = qobject_cast<QCheckBox*>(Control);
  if (box && IsTbl && box->isChecked() != value) box->setChecked(value);
}

void TExchangeItem::SelectType(bool value) {
  auto* box = qobject_cast<QCheckBox*>(Control);
  if (box && IsTypes && box->isChecked() != value) box->setChecked(value);
}

TfrmExport::TfrmExport(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Export Options"));
  auto* layout = new QVBoxLayout(this);

  auto* tables = new QGroupBox(QStringLiteral("Tables"), this);
  auto* grid = new QGridLayout(tables);
  int row = 0, column = 0;
  for (const TExchangeItemDef& item : Block_Export_Items()) {
    if (!item.IsTbl) continue;
    auto* box = new QCheckBox(QString::fromUtf8(item.Caption), tables);
    box->setObjectName(QString::fromUtf8(item.Flag));
    box->setToolTip(QString::fromUtf8(item.Hint));
    fBoxes.push_back(box);
    // Project and type tables in the first column, borehole tables after.
    if (std::string(item.Flag) == "INCLUDE_LOCATIONS") {
      row = 0;
      column = 1;
    } else if (column == 1 && row == 10) {
      row = 0;
      column = 2;
    }
    grid->addWidget(box, row++, column);
  }
  layout->addWidget(tables);

  auto* selection = new QHBoxLayout;
  const std::pair<const char*, void (TfrmExport::*)()> selectors[] = {
      {"Select All", &TfrmExport::btnEnableAllClick},
      {"De-select All", &TfrmExport::btnDisableAllClick},
      {"Select All Types", &TfrmExport::btnSelectTypesClick},
      {"De-select All Types", &TfrmExport::btnDeSelectTypesClick}};
  for (const auto& [caption, handler] : selectors) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromUtf8(caption));
    connect(button, &QToolButton::clicked, this, [this, handler = handler] { Guarded_Click([&] { (this->*handler)(); }); });
    selection->addWidget(button);
  }
  selection->addStretch();
  layout->addLayout(selection);

  auto* xyz = new QCheckBox(QStringLiteral("Include XYZ Computations"), this);
  xyz->setObjectName(QStringLiteral("INCLUDE_XYZ"));
  xyz->setToolTip(QStringLiteral("Add the computed X, Y and Z of each sample"));
  fBoxes.push_back(xyz);
  layout->addWidget(xyz);

  auto* boreholes = new QGroupBox(QStringLiteral("Borehole Data"), this);
  boreholes->setToolTip(QStringLiteral("What borehole data to copy to the new project"));
  auto* borehole_layout = new QHBoxLayout(boreholes);
  rgBoreholeData = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(Borehole_Captions[i]), boreholes);
    rgBoreholeData->addButton(button, i);
    borehole_layout->addWidget(button);
  }
  layout->addWidget(boreholes);

  auto* file_panel = new QGroupBox(this);
  auto* file_layout = new QGridLayout(file_panel);
  fFileLabel = new QLabel(QStringLiteral("Output Filename"), file_panel);
  edtFilename = new QLineEdit(file_panel);
  fFileLabel->setBuddy(edtFilename);
  auto* browse = new QToolButton(file_panel);
  browse->setText(QStringLiteral("..."));
  connect(browse, &QToolButton::clicked, this, [this] { Guarded_Click([this] { Browse_File(); }); });
  chkEditFile = new QCheckBox(QStringLiteral("Edit/View Output File"), file_panel);
  chkEditFile->setObjectName(QStringLiteral("EDIT_FILE"));
  chkHeaders = new QCheckBox(QStringLiteral("Include Column Titles/Units"), file_panel);
  chkHeaders->setObjectName(QStringLiteral("INCLUDE_COLUMN_TITLES"));
  fBoxes.push_back(chkHeaders);
  fBoxes.push_back(chkEditFile);
  file_layout->addWidget(fFileLabel, 0, 0);
  file_layout->addWidget(edtFilename, 1, 0);
  file_layout->addWidget(browse, 1, 1);
  file_layout->addWidget(chkEditFile, 2, 0);
  file_layout->addWidget(chkHeaders, 3, 0);
  layout->addWidget(file_panel);

  auto* buttons = new QHBoxLayout;
  btnOCL = new QToolButton(this);
  btnOCL->setText(QStringLiteral("OCL"));
  btnOCL->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(btnOCL);
  QAction* show = menu->addAction(QStringLiteral("Show OCL ..."));
  show->setToolTip(QStringLiteral("Show Menu Settings"));
  QAction* load = menu->addAction(QStringLiteral("Load from OCL"));
  load->setToolTip(QStringLiteral("Load Menu Settings"));
  QAction* save = menu->addAction(QStringLiteral("Save to OCL"));
  save->setToolTip(QStringLiteral("Save Menu Settings"));
  btnOCL->setMenu(menu);
  connect(show, &QAction::triggered, this, [this] {
    Guarded_Click([this] {
      Show_Text_List(Script_Lines(), Is_Excel(fExportType) ? "Export to Excel OCL Commands" : "Export to Text OCL Commands");
    });
  });
  connect(save, &QAction::triggered, this, [this] {
    Guarded_Click([this] {
      TCommandFileRequest request{QStringLiteral("Save Export Menu Settings"),
                                  QString::fromStdString(Current_Project_Folder()), QString(),
                                  QStringLiteral("OCL (*.ocl)|*.ocl|All Files (*.*)|*.*"), QStringLiteral("ocl")};
      std::string file;
      if (Ask_Save_File_Name(this, request, file)) Save_Script(file);
    });
  });
  connect(load, &QAction::triggered, this, [this] {
    Guarded_Click([this] {
      TCommandFileRequest request{QStringLiteral("Load Export Menu Settings"),
                                  QString::fromStdString(Current_Project_Folder()), QString(),
                                  QStringLiteral("OCL (*.ocl)|*.ocl|All Files (*.*)|*.*"), QStringLiteral("ocl")};
      std::string file;
      if (Ask_Open_File_Name(this, request, file)) Load_Script(file);
    });
  });
  buttons->addWidget(btnOCL);
  buttons->addStretch();
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(box, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("block_export.htm"); });
  buttons->addWidget(box);
  layout->addLayout(buttons);
  Apply_Form_Style(this);
}

QCheckBox* TfrmExport::Check_Box(const std::string& flag) const {
  for (QCheckBox* box : fBoxes)
    if (box->objectName().toStdString() == flag) return box;
  return nullptr;
}

void TfrmExport::SetPersonality(TOvCommandType command) {
  fExportType = command;
  Build_Exchange_Items();
}

void TfrmExport::Build_Exchange_Items() {
  std::vector<std::string> list;
  GetVarSection(Section, list);
  ExchangeItems.clear();
  for (const TExchangeItemDef& def : Block_Export_Items()) {
    TExchangeItem item;
    item.Flag = def.Flag;
    item.IsTbl = def.IsTbl;
    item.IsTypes = def.IsTypes;
    item.StoreAs = def.StoreAs;
    if (def.StoreAs == TExchangeStorage::Boolean) {
      QCheckBox* box = Check_Box(def.Flag);
      if (!box) throw EOvError(std::string("The Export Options dialog has no box for ") + def.Flag + ".");
      box->setChecked(ListVarBool(list, def.Flag, false));
      item.Control = box;
      item.Value = box->isChecked() ? "-1" : "0";
    } else {
      const int stored = ListVarInt(list, def.Flag, 0);
      // No item is chosen when the variable is missing or out of range.
      QAbstractButton* button = rgBoreholeData->button(stored - 1);
      if (button) {
        button->setChecked(true);
      } else if (QAbstractButton* checked = rgBoreholeData->checkedButton()) {
        rgBoreholeData->setExclusive(false);
        checked->setChecked(false);
        rgBoreholeData->setExclusive(true);
      }
      item.Value = std::to_string(rgBoreholeData->checkedId() + 1);
    }
    ExchangeItems.push_back(item);
  }
  const bool excel = Is_Excel(fExportType);
  TExchangeItem file;
  file.Flag = Block_Export_File_Variable(excel);
  file.StoreAs = TExchangeStorage::File;
  file.Control = edtFilename;
  file.Value = ListVarFileName(list, file.Flag, "");
  // The workbook imports store their input under the same name: proposing
  // it would write the export over the workbook the user read. Only a
  // workbook this dialog exported to is proposed again.
  if (excel && file.Value != GetVarFileName(Section, Last_Export_Workbook, "")) file.Value.clear();
  edtFilename->setText(QString::fromStdString(file.Value));
  ExchangeItems.push_back(file);
  // A workbook always has its title row.
  chkHeaders->setVisible(!excel);
}

void TfrmExport::Read_Exchange_Items() {
  for (TExchangeItem& item : ExchangeItems) {
    switch (item.StoreAs) {
      case TExchangeStorage::Boolean:
        item.Value = qobject_cast<QCheckBox*>(item.Control)->isChecked() ? "-1" : "0";
        break;
      case TExchangeStorage::Integer:
        item.Value = std::to_string(rgBoreholeData->checkedId() + 1);
        break;
      case TExchangeStorage::File:
        item.Value = Trim_Text(edtFilename->text().toStdString());
        break;
    }
  }
}

void TfrmExport::Apply_Exchange_Items() {
  for (TExchangeItem& item : ExchangeItems) {
    switch (item.StoreAs) {
      case TExchangeStorage::Boolean:
        qobject_cast<QCheckBox*>(item.Control)->setChecked(Value_As_Boolean(item.Value, item.Flag));
        break;
      case TExchangeStorage::Integer:
        if (QAbstractButton* button = rgBoreholeData->button(Value_As_Integer(item.Value, item.Flag) - 1))
          button->setChecked(true);
        break;
      case TExchangeStorage::File:
        edtFilename->setText(QString::fromStdString(item.Value));
        break;
    }
  }
}

void TfrmExport::Save_Exchange_Items() {
  Read_Exchange_Items();
  for (const TExchangeItem& item : ExchangeItems) {
    if (item.StoreAs == TExchangeStorage::File) {
      SetVarFileName(Section, item.Flag, item.Value);
      if (Is_Excel(fExportType)) SetVarFileName(Section, Last_Export_Workbook, item.Value);
    } else
      SetVarString(Section, item.Flag, item.Value);
  }
}

std::vector<std::string> TfrmExport::Script_Lines() {
  Read_Exchange_Items();
  std::vector<std::string> lines;
  for (const TExchangeItem& item : ExchangeItems) {
    std::string value = item.Value;
    if (item.StoreAs == TExchangeStorage::Boolean)
      value = item.Value == "0" ? "False" : "True";
    else if (item.StoreAs == TExchangeStorage::File && In_Project_Folder(item.Value))
      value = std::filesystem::path(item.Value).filename().string();
    lines.push_back(Define_Line(Section, item.Flag, value));
  }
  lines.emplace_back();
  lines.push_back("EXECUTE: " + Command_Name_Of(fExportType));
  return lines;
}

void TfrmExport::Save_Script(const std::string& file_name) {
  std::string text;
  for (const std::string& line : Script_Lines()) text += line + "\r\n";
  platform::Write_File_Atomically(file_name, text);
}

void TfrmExport::Load_Script(const std::string& file_name) {
  for (const std::string& raw : Read_Text_File_Lines(file_name)) {
    const std::string line = Squeezed(raw);
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (!Texts_Equal(Trim_Text(line.substr(0, colon + 1)), "DEFINE:", false)) continue;
    std::string argument = Trim_Text(line.substr(colon + 1));
    if (!Texts_Equal(Cut_Word(argument), Section, false)) continue;
    const std::string name = Cut_Word(argument);
    for (TExchangeItem& item : ExchangeItems)
      if (Texts_Equal(item.Flag, name, false)) item.Value = argument;
  }
  Apply_Exchange_Items();
}

void TfrmExport::btnEnableAllClick() {
  for (TExchangeItem& item : ExchangeItems) item.Select(true);
}
void TfrmExport::btnDisableAllClick() {
  for (TExchangeItem& item : ExchangeItems) item.Select(false);
}
void TfrmExport::btnSelectTypesClick() {
  for (TExchangeItem& item : ExchangeItems) item.SelectType(true);
}
void TfrmExport::btnDeSelectTypesClick() {
  for (TExchangeItem& item : ExchangeItems) item.SelectType(false);
}

void TfrmExport::Browse_File() {
  const bool excel = Is_Excel(fExportType);
  const std::string current = Trim_Text(edtFilename->text().toStdString());
  const QString start = QString::fromStdString(current.empty() ? Current_Project_Folder() : current);
  const QString filter = excel ? QStringLiteral("Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*")
                               : QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  // The export itself asks before it replaces a file, once.
  const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Output Filename"), start,
                                                      Qt_Name_Filters(filter).join(QStringLiteral(";;")), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
  if (!chosen.isEmpty()) edtFilename->setText(chosen);
}

void TfrmExport::done(int result) {
  if (result == QDialog::Accepted) {
    try {
      Save_Exchange_Items();
    } catch (const EOvError& error) {
      ShowError("Export Options", error.what());
      return;
    }
  }
  QDialog::done(result);
}

bool Show_Export_Options_Dialog(TOvCommandType command) {
  TfrmExport dialog;
  dialog.SetPersonality(command);
  return dialog.exec() == QDialog::Accepted;
}

void Install_Export_Options_Dialog() { Set_Export_Options_Dialog(&Show_Export_Options_Dialog); }
