#include "modeling/ui/pick_slice_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "modeling/block/slice_picker.h"
#include "modeling/block/solid.h"

TPickSliceForm::TPickSliceForm(const TSolid& model, int orientation, int slice_number, QWidget* parent)
    : QDialog(parent), m_model(model), m_orientation(orientation), m_slice_number(slice_number) {
  setWindowTitle(tr("Select the appropriate \"slice\" ..."));
  setModal(true);
  ListBox = new QListWidget;
  ListBox->setObjectName("ListBox");
  for (const std::string& item : Slice_List_Items(model, orientation)) ListBox->addItem(QString::fromStdString(item));
  OkButton = new QPushButton(tr("O&k"));
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("&Cancel"));
  CancelButton->setObjectName("CancelButton");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, &TPickSliceForm::OkButtonClick);
  connect(ListBox, &QListWidget::itemDoubleClicked, this, &TPickSliceForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  Apply_Form_Style(this);
  Zardoz_Close();
}

void TPickSliceForm::OkButtonClick() {
  const QList<QListWidgetItem*> selected = ListBox->selectedItems();
  if (selected.isEmpty()) {
    // An empty selection: the form stays open for the user to pick one.
    Zardoz_Warning("Layer/Slice not selected.");
    return;
  }
  m_slice_number = Slice_Number_Of_Item(m_model, m_orientation, ListBox->row(selected.last()));
  accept();
}

bool Show_Pick_Slice_Form(const TSolid& model, int orientation, int& slice_number) {
  TPickSliceForm form(model, orientation, slice_number, QApplication::activeWindow());
  const bool chosen = form.exec() == QDialog::Accepted;
  slice_number = form.slice_number();
  return chosen;
}

void Install_Pick_Slice_Form() {
  Set_Pick_Slice_Dialog([](const TSolid& model, std::int32_t orientation, std::int32_t& slice_number) {
    int number = slice_number;
    const bool chosen = Show_Pick_Slice_Form(model, orientation, number);
    slice_number = number;
    return chosen;
  });
}
