#include "options/ui/option_bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "commands/command_services.h"
#include "commands/menu_value_nodes.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/dialog_services.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"

void TSettingBindings::Check(QCheckBox* box, const std::string& section, const std::string& key) {
  box->setChecked(GetVarBool(section, key, false));
  m_store.push_back([=] { SetVarBool(section, key, box->isChecked()); });
}

void TSettingBindings::Group(QGroupBox* box, const std::string& section, const std::string& key) {
  box->setCheckable(true);
  box->setChecked(GetVarBool(section, key, false));
  m_store.push_back([=] { SetVarBool(section, key, box->isChecked()); });
}

void TSettingBindings::Radio_Pair(QRadioButton* first, QRadioButton* second, const std::string& section,
                                  const std::string& key) {
  const bool on = GetVarBool(section, key, false);
  first->setChecked(on);
  second->setChecked(!on);
  m_store.push_back([=] { SetVarBool(section, key, first->isChecked()); });
}

void TSettingBindings::Choice(std::vector<std::pair<QRadioButton*, int>> buttons, const std::string& section,
                              const std::string& key) {
  const int stored = GetVarInt(section, key, 0);
  std::vector<QRadioButton*> group;
  for (const auto& [button, value] : buttons) group.push_back(button);
  // Buttons of a group that may show none chosen: a click still switches
  // every other one off.
  for (QRadioButton* button : group) {
    button->setAutoExclusive(false);
    QObject::connect(button, &QRadioButton::clicked, button, [group, button] {
      for (QRadioButton* other : group) other->setChecked(other == button);
    });
  }
  for (const auto& [button, value] : buttons) button->setChecked(value == stored);
  m_store.push_back([=] {
    for (const auto& [button, value] : buttons)
      if (button->isChecked()) {
        SetVarInt(section, key, value);
        return;
      }
  });
}

void TSettingBindings::Spin(QSpinBox* spin, const std::string& section, const std::string& key) {
  spin->setValue(GetVarInt(section, key, 0));
  m_store.push_back([=] { SetVarInt(section, key, spin->value()); });
}

void TSettingBindings::Real(TOptionRealEdit* edit, const std::string& section, const std::string& key) {
  edit->Set_Value(GetVarFloat(section, key, 0));
  m_store.push_back([=] { SetVarFloat(section, key, edit->Value()); });
}

void TSettingBindings::Text(QLineEdit* edit, const std::string& section, const std::string& key) {
  edit->setText(QString::fromStdString(GetVarString(section, key, "")));
  m_store.push_back([=] { SetVarString(section, key, edit->text().toStdString()); });
}

void TSettingBindings::Color(TovColorButton* button, const std::string& section, const std::string& key) {
  button->Set_Color(GetVarInt(section, key, 0));
  m_store.push_back([=] { SetVarInt(section, key, static_cast<int>(button->Color())); });
}

void TSettingBindings::Column(QComboBox* list, const std::string& section, const std::string& key, int offset) {
  list->clear();
  for (const std::string& title : Utilities_Column_Titles()) list->addItem(QString::fromStdString(title));
  const int item = GetVarInt(section, key, 0) - offset;
  list->setCurrentIndex(item >= 0 && item < list->count() ? item : -1);
  m_store.push_back([=] { SetVarInt(section, key, list->currentIndex() + offset); });
}

void TSettingBindings::Check_Tab(TTabSheet* sheet, bool& option, const std::string& section,
                                 const std::string& key) {
  option = GetVarBool(section, key, false);
  Set_Check_Tab_Image(sheet, option);
  m_store.push_back([&option, section, key] { SetVarBool(section, key, option); });
}

void TSettingBindings::Custom(const std::function<void()>& load, std::function<void()> store) {
  load();
  m_store.push_back(std::move(store));
}

void TSettingBindings::Store() const {
  for (const auto& store : m_store) store();
}

void Bind_Line_Type(TSettingBindings& bindings, LType& line, const std::string& section, const std::string& key) {
  bindings.Custom([&line, section, key] { line = GetVarLineType(section, key); },
                  [&line, section, key] { SetVarLineType(section, key, line); });
}

std::vector<std::string> Utilities_Column_Titles() {
  std::vector<std::string> titles;
  const TCommandServices& services = Command_Services();
  TSuperGrid* sheet = services.Utilities_Datasheet ? services.Utilities_Datasheet() : nullptr;
  const IDatasheetColumns* columns = sheet && services.Datasheet_Columns ? services.Datasheet_Columns(sheet) : nullptr;
  if (!columns) return titles;
  for (int column = 2; column < columns->Column_Count(); ++column) titles.push_back(columns->Column_Title(column));
  return titles;
}

void Enable_Captioned_Group(QGroupBox* box, const QString& caption, bool enabled) {
  box->setTitle(enabled ? caption : QString());
  Enable_Group_Box(box, enabled);
}

TOptionDialog::TOptionDialog(QWidget* owner, const QString& caption, const QString& object_name, int help_context)
    : QDialog(owner), m_help_context(help_context) {
  setObjectName(object_name);
  setWindowTitle(caption);
  setModal(true);
  OkButton = new QPushButton(QStringLiteral("&Ok"), this);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  HelpButton = new QPushButton(QStringLiteral("&Help"), this);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // A dialog without a help context of its own has its section by its name.
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    Show_Form_Help(m_help_context,
                   m_help_context ? std::string() : "option_dialogs.htm#" + objectName().toLower().toStdString());
  });
}

void TOptionDialog::Finish_Layout() {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);
  if (QLayout* content = layout()) {
    if (auto* box = qobject_cast<QBoxLayout*>(content)) box->addLayout(buttons);
  } else {
    (new QVBoxLayout(this))->addLayout(buttons);
  }
  Apply_Form_Style(this);
}

void TOptionDialog::accept() {
  Bindings.Store();
  After_Store();
  QDialog::accept();
}

void TDefineLines::operator()(const std::string& key) { m_list.push_back(Stored_Define_Line(m_section, key)); }

void TDefineLines::operator()(const std::string& key, bool when) {
  if (m_all || when) (*this)(key);
}

void TDefineLines::Keys(std::initializer_list<const char*> keys, bool when) {
  if (!m_all && !when) return;
  for (const char* key : keys) (*this)(key);
}

void TDefineLines::In(const std::string& section, const std::string& key, bool when) {
  if (m_all || when) m_list.push_back(Stored_Define_Line(section, key));
}

bool Numbered_Data_Group(const std::string& group, const std::string& prefix, int& number) {
  if (group.size() != prefix.size() + 2 || group.compare(0, prefix.size(), prefix) != 0 ||
      group[prefix.size()] != '_')
    return false;
  const char digit = group[prefix.size() + 1];
  if (digit < '1' || digit > '4') return false;
  number = digit - '0';
  return true;
}
