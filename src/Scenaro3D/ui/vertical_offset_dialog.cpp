/*
 * Runs a modal form with one number and one check box, and hands both back only when the number
 * can be read. OK leads to accept, which tests the text through Offset and keeps the form open
 * when that fails. Ask_Vertical_Offset then calls Offset again to fetch the value.
 */
#include "Scenaro3D/ui/vertical_offset_dialog.h"

#include <QLocale>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "core/ui/help_window.h"

TVOffsetFrm::TVOffsetFrm(QWidget* owner, double offset) : QDialog(owner) {
  setWindowTitle("Vertical Offset");
  setObjectName("VOffsetFrm");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Enter an Offset", this);
  auto* group_layout = new QVBoxLayout(group);
  VertOffEd = new QLineEdit(QString::fromStdString(Real_To_Text(9, offset)), group);
  VertOffEd->setObjectName("VertOffEd");
  ChildrenCb = new QCheckBox("&Apply to all children", group);
  ChildrenCb->setChecked(true);
  group_layout->addWidget(VertOffEd);
  group_layout->addWidget(ChildrenCb);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  // The call through this pointer is virtual, so OK runs the override below, not QDialog's own
  // accept.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("sc3d_offset.htm"); });
  layout->addWidget(buttons);
}

bool TVOffsetFrm::Offset(double& value) const {
  // The user's own decimal separator is taken as well as ".".
  QString text = VertOffEd->text().trimmed();
  bool ok = false;
  // The locale comes first: under a German one 2,5 gives 2.5, and 1.234 gives 1234 without
  // reaching the plain reading.
  const double parsed = locale().toDouble(text, &ok);
  if (ok) {
    value = parsed;
    return true;
  }
  const double plain = text.toDouble(&ok);
  if (ok) value = plain;
  return ok;
}

void TVOffsetFrm::accept() {
  double value = 0;
  if (!Offset(value)) {
    ShowError("Vertical Offset", "\"" + VertOffEd->text().toStdString() + "\" is not a valid number.");
    VertOffEd->setFocus();
    VertOffEd->selectAll();
    return;
  }
  QDialog::accept();
}

bool Ask_Vertical_Offset(QWidget* owner, double& offset, bool& apply_to_children) {
  TVOffsetFrm dialog(owner, offset);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Works on a copy, so the caller's offset and flag change only after OK and a successful read.
  double value = offset;
  if (!dialog.Offset(value)) return false;
  offset = value;
  apply_to_children = dialog.ChildrenCb->isChecked();
  return true;
}
