#include "core/ui/loc_field_form.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/ui/form_style.h"

TfrmLocField::TfrmLocField(QWidget* parent) : QDialog(parent) {
  setObjectName("frmLocField");
  setWindowTitle(QStringLiteral("Location Fields"));
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), Panel1);
  CancelButton->setObjectName("CancelButton");
  OkButton = new QPushButton(QStringLiteral("&OK"), Panel1);
  OkButton->setObjectName("OkButton");
  OkButton->setAutoDefault(false);
  CancelButton->setAutoDefault(false);
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ListBox);
  layout->addWidget(Panel1);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  ListBox->installEventFilter(this);
  ListBox->viewport()->installEventFilter(this);
  Apply_Form_Style(this);
}

TfrmLocField::~TfrmLocField() = default;

void TfrmLocField::LoadList(std::vector<std::string>& items, std::vector<std::string>& names,
                            const TCustomFieldFilter* filter) {
  Load_Location_Field_List(items, names, filter);
}

void TfrmLocField::Set_FieldFilterType(int filter_type) { fFieldFilter = Make_Field_Filter(filter_type); }

void TfrmLocField::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ListBox->clear();
  FieldNamesList.clear();
  std::vector<std::string> items;
  try {
    LoadList(items, FieldNamesList, fFieldFilter.get());
  } catch (const EOvError& error) {
    ShowError("Location Fields", error.what());
  }
  for (const std::string& item : items) ListBox->addItem(QString::fromStdString(item));
  const int item_height = ListBox->sizeHintForRow(0) > 0 ? ListBox->sizeHintForRow(0) : ListBox->fontMetrics().height();
  const int list_height = (ListBox->count() + 2) * item_height;
  resize(width(), list_height + Panel1->sizeHint().height());
  Nudge_Form_Onto_Desktop(this);
  ListBox->setFocus();
}

bool TfrmLocField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  // The press has chosen the entry by the time the button comes up.
  if (watched == ListBox->viewport() && event->type() == QEvent::MouseButtonRelease) accept();
  return QDialog::eventFilter(watched, event);
}

void TfrmLocField::leaveEvent(QEvent* event) {
  QDialog::leaveEvent(event);
  if (isVisible() && mapFromGlobal(QCursor::pos()).x() < 0) reject();
}

void TfrmLocField::done(int result) {
  const int row = ListBox->currentRow();
  const bool chosen = row >= 0 && ListBox->currentItem() && ListBox->currentItem()->isSelected();
  if (result == QDialog::Accepted && !chosen) {
    ShowMessage("Please choose a field");
    return;
  }
  if (chosen && static_cast<std::size_t>(row) < FieldNamesList.size())
    Field = FieldNamesList[static_cast<std::size_t>(row)];
  QDialog::done(result);
}
