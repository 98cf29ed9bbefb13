/*
 * Lets the user edit the four edges of a clipping rectangle and accepts only one that overlaps the
 * starting rectangle. OK runs the overlap test before closing the dialog, and the caller's values
 * change only after acceptance.
 */
#include "Scenaro/ui/sc2d_clip_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

#include <limits>

#include "core/message_boxes.h"

// All comparisons are strict, so rectangles that merely touch do not overlap: an original spanning
// X 0 to 10 and an edited one spanning 10 to 20 fail on 10 < 10.
bool Clip_Rectangle_Overlaps(const Rectangle_Type& original, const Rectangle_Type& edited) {
  return edited.X_Min < original.X_Max && edited.X_Max > original.X_Min && edited.Y_Min < original.Y_Max &&
         edited.Y_Max > original.Y_Min;
}

bool Clip_Rectangle_Dialog(double& xmin, double& ymin, double& xmax, double& ymax) {
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Clip ORV Graphics"));
  auto* form = new QFormLayout(&dialog);
  const auto edit = [&](const char* label, double value) {
    auto* box = new QDoubleSpinBox(&dialog);
    // Range and decimals must be set before the value: by default a QDoubleSpinBox clamps to 0 to
    // 99.99 and rounds to two decimals. Edges come back rounded to six decimals.
    box->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    box->setDecimals(6);
    box->setValue(value);
    form->addRow(QString::fromLatin1(label), box);
    return box;
  };
  QDoubleSpinBox* XMinRe = edit("West Edge (x min)", xmin);
  QDoubleSpinBox* YMaxRe = edit("North Edge (y max)", ymax);
  QDoubleSpinBox* XMaxRe = edit("East Edge (x max)", xmax);
  QDoubleSpinBox* YMinRe = edit("South Edge (y min)", ymin);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(QStringLiteral("O&k"), QDialogButtonBox::AcceptRole);
  ok->setToolTip(QStringLiteral("Clip the ORV graphics file."));
  buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  form->addRow(buttons);
  // Kept apart from the boxes so that each attempt is tested against the starting rectangle, not
  // the previous attempt.
  const Rectangle_Type original{xmin, ymin, xmax, ymax};
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    const Rectangle_Type edited{XMinRe->value(), YMinRe->value(), XMaxRe->value(), YMaxRe->value()};
    if (!Clip_Rectangle_Overlaps(original, edited)) {
      ShowMessage("The clipping rectangle does not include the original coordinates.");
      return;
    }
    dialog.accept();
  });
  if (dialog.exec() != QDialog::Accepted) return false;
  xmin = XMinRe->value();
  ymin = YMinRe->value();
  xmax = XMaxRe->value();
  ymax = YMaxRe->value();
  return true;
}
