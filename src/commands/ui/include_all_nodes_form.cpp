#include "commands/ui/include_all_nodes_form.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commands/ui/command_windows.h"
#include "core/ui/form_style.h"

TInclude_All_Nodes_Form::TInclude_All_Nodes_Form(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Define Menu Settings To Be Included"));
  auto* layout = new QVBoxLayout(this);
  Include_Only_Active_Items = new QRadioButton(QStringLiteral("Include only menu items that are activated."), this);
  Include_All_Items = new QRadioButton(
      QStringLiteral("Include all menu settings (including sub-options within de-activated groups)."), this);
  Do_Not_Show = new QCheckBox(QStringLiteral("Do not show this menu in the future."), this);
  auto* ok_button = new QPushButton(QStringLiteral("OK"), this);
  ok_button->setDefault(true);
  connect(ok_button, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(Include_Only_Active_Items);
  layout->addWidget(Include_All_Items);
  layout->addSpacing(8);
  layout->addWidget(Do_Not_Show);
  layout->addWidget(ok_button, 0, Qt::AlignRight);
  Include_Only_Active_Items->setChecked(true);
  Apply_Form_Style(this);
}

bool Ask_Include_All_Form(bool include_all_now, TIncludeAllAnswer& answer) {
  TInclude_All_Nodes_Form form(Command_Main_Window());
  form.Include_All_Items->setChecked(include_all_now);
  form.Include_Only_Active_Items->setChecked(!include_all_now);
  if (form.exec() != QDialog::Accepted) return false;
  answer.Include_All = form.Include_All_Items->isChecked();
  answer.Ask_Again = !form.Do_Not_Show->isChecked();
  return true;
}
