#include "graphics_tables/ui/color_filter_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "graphics_tables/system_database.h"
#include "core/db/db_query.h"
#include "platform/mem_ini_file.h"

namespace {

constexpr const char* Section = "COLORSYSTEM";
constexpr int System_Role = Qt::UserRole;
// The part of an item text that a rename keeps: the blank before the last
// "(" and what follows, at most this many characters.
constexpr std::size_t Suffix_Length = 20;

bool ask_with_input_box(QWidget* parent, const std::string& caption, const std::string& prompt, std::string& name) {
  bool ok = false;
  const QString answer = QInputDialog::getText(parent, QString::fromStdString(caption), QString::fromStdString(prompt),
                                               QLineEdit::Normal, QString::fromStdString(name), &ok);
  if (ok) name = answer.toStdString();
  return ok;
}

}  // namespace

TdlgColorFilter::TdlgColorFilter(QWidget* parent) : QDialog(parent) {
  if (!dmSys) throw EOvError("The system database is not open: colour systems cannot be listed.");
  setWindowTitle("Filter by Color System");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  Ask_Name = [this](const std::string& caption, const std::string& prompt, std::string& name) {
    return ask_with_input_box(this, caption, prompt, name);
  };

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("    Select Color Systems to include in grid.", this));
  clbSystems = new QListWidget(this);
  clbSystems->setObjectName("clbSystems");
  clbSystems->setSelectionMode(QAbstractItemView::ExtendedSelection);
  clbSystems->setContextMenuPolicy(Qt::ActionsContextMenu);
  RenameItem = new QAction("Rename", clbSystems);
  clbSystems->addAction(RenameItem);
  layout->addWidget(clbSystems);

  auto* buttons = new QHBoxLayout;
  SelectAllButton = new QPushButton("&Select All", this);
  ClearAllButton = new QPushButton("Clear &All", this);
  RenameButton = new QPushButton("&Rename", this);
  OkButton = new QPushButton("OK", this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  for (QPushButton* button : {SelectAllButton, ClearAllButton, RenameButton}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  connect(SelectAllButton, &QPushButton::clicked, this, &TdlgColorFilter::Select_All);
  connect(ClearAllButton, &QPushButton::clicked, this, &TdlgColorFilter::Clear_All);
  connect(RenameButton, &QPushButton::clicked, this, &TdlgColorFilter::Rename_Selected);
  connect(RenameItem, &QAction::triggered, this, &TdlgColorFilter::Rename_Selected);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  Apply_Form_Style(this);

  if (DNA && DNA->Global_INI) List = DNA->Global_INI->ReadSectionValues(Section);
  if (list_value("1").empty()) List.push_back("1=Vantorel Default Colors");
  if (list_value("2").empty()) List.push_back("2=Munsell Colors");

  TDbQuery& systems = dmSys->qColorSystems();
  systems.Open();
  for (systems.First(); !systems.Eof(); systems.Next()) {
    const int system = static_cast<int>(systems.FieldByName("ColorSystem").AsInteger());
    const int count = static_cast<int>(systems.FieldByName("Cnt").AsInteger());
    std::string name = list_value(std::to_string(system));
    if (name.empty()) name = std::to_string(system);
    auto* item = new QListWidgetItem(
        QString::fromStdString(name + " (" + std::to_string(system) + "=" + std::to_string(count) + " values)"),
        clbSystems);
    item->setData(System_Role, system);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  systems.Close();
}

TdlgColorFilter::~TdlgColorFilter() {
  if (!DNA || !DNA->Global_INI) return;
  for (const std::string& line : List) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    DNA->Global_INI->WriteString(Section, line.substr(0, equals), line.substr(equals + 1));
  }
}

std::string TdlgColorFilter::list_value(const std::string& key) const {
  for (const std::string& line : List) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && Texts_Equal(line.substr(0, equals), key, false)) return line.substr(equals + 1);
  }
  return {};
}

void TdlgColorFilter::set_list_value(const std::string& key, const std::string& value) {
  for (std::string& line : List) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && Texts_Equal(line.substr(0, equals), key, false)) {
      line = key + "=" + value;
      return;
    }
  }
  List.push_back(key + "=" + value);
}

void TdlgColorFilter::SetFilter(const TFilterList& Value) {
  if (Value.empty()) return;
  for (int i = 0; i < clbSystems->count(); ++i) {
    QListWidgetItem* item = clbSystems->item(i);
    const int system = item->data(System_Role).toInt();
    const bool listed = std::find(Value.begin(), Value.end(), system) != Value.end();
    item->setCheckState(listed ? Qt::Checked : Qt::Unchecked);
  }
}

int TdlgColorFilter::GetFilter(TFilterList& filt) const {
  filt.clear();
  TFilterList ticked;
  for (int i = 0; i < clbSystems->count(); ++i)
    if (clbSystems->item(i)->checkState() == Qt::Checked)
      ticked.push_back(clbSystems->item(i)->data(System_Role).toInt());
  if (clbSystems->count() == 0 || static_cast<int>(ticked.size()) == clbSystems->count()) return 0;
  if (ticked.empty()) return -1;
  filt = ticked;
  return static_cast<int>(filt.size());
}

void TdlgColorFilter::Select_All() {
  for (int i = 0; i < clbSystems->count(); ++i) clbSystems->item(i)->setCheckState(Qt::Checked);
}

void TdlgColorFilter::Clear_All() {
  for (int i = 0; i < clbSystems->count(); ++i) clbSystems->item(i)->setCheckState(Qt::Unchecked);
}

void TdlgColorFilter::Rename_Selected() {
  bool any = false;
  for (int i = 0; i < clbSystems->count(); ++i) {
    QListWidgetItem* item = clbSystems->item(i);
    if (!item->isSelected()) continue;
    any = true;
    const std::string text = item->text().toStdString();
    const std::size_t parenthesis = text.rfind('(');
    std::string name = text, suffix;
    if (parenthesis != std::string::npos) {
      const std::size_t start = parenthesis > 0 ? parenthesis - 1 : 0;
      suffix = text.substr(start, Suffix_Length);
      name = text.substr(0, start);
    }
    if (!Ask_Name("Rename a Color System", "System", name)) continue;
    item->setText(QString::fromStdString(name + suffix));
    set_list_value(std::to_string(item->data(System_Role).toInt()), name);
  }
  if (!any) ShowMessage("None selected");
}
