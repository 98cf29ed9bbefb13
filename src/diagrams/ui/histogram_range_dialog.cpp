/*
 * Shows a modal dialog for editing a histogram's minimum, maximum and bin size, and hands the
 * result back through a reference. The constructor fills the text fields from the caller's range
 * and keeps those values as the originals. The click handler parses the fields, has
 * Check_Histogram_Range compare them with the originals, and then either stores a result and
 * accepts or leaves the dialog open with a field focused. The run function copies the result out
 * only after acceptance.
 */
#include "diagrams/ui/histogram_range_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"

namespace histogram_range_ui {

QString number_text(double value) { return QString::fromStdString(Real_To_Text_Plain(6, value)); }

bool read_number(const QLineEdit* edit, double& value) {
  return Try_Text_To_Real(edit->text().trimmed().toStdString(), value);
}

void focus(QLineEdit* edit) {
  edit->setFocus();
  edit->selectAll();
}

}  // namespace histogram_range_ui

THistRangeFrm::THistRangeFrm(const THistogramRange& original, QWidget* parent)
    : QDialog(parent), OrigMin(original.minimum), OrigMax(original.maximum), OrigBinSize(original.bin_size),
      result(original) {
  setWindowTitle(QStringLiteral("Set Histogram Range"));
  auto* grid = new QGridLayout(this);
  const QString range_hint = QStringLiteral("Set the maximum ending value for the data set. This number may be "
                                            "automatically overridden.");
  // Even a field the user leaves alone is parsed back from this text, so the result holds the
  // number as written here and not the original double.
  Minimum = new QLineEdit(histogram_range_ui::number_text(original.minimum), this);
  Minimum->setToolTip(QStringLiteral("Set the minimum starting value for the data set."));
  Maximum = new QLineEdit(histogram_range_ui::number_text(original.maximum), this);
  Maximum->setToolTip(range_hint);
  BinSize = new QLineEdit(histogram_range_ui::number_text(original.bin_size), this);
  BinSize->setToolTip(range_hint);
  grid->addWidget(new QLabel(QStringLiteral("Minimum"), this), 0, 0);
  grid->addWidget(Minimum, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Maximum"), this), 1, 0);
  grid->addWidget(Maximum, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Bin Size"), this), 2, 0);
  grid->addWidget(BinSize, 2, 1);
  OKBtn = new QPushButton(QStringLiteral("&Ok"), this);
  BitBtn1 = new QPushButton(QStringLiteral("&Cancel"), this);
  OKBtn->setDefault(true);
  grid->addWidget(OKBtn, 3, 0);
  grid->addWidget(BitBtn1, 3, 1);
  // Both buttons go through the same checks: the range must be usable
  // whichever way the dialog is left.
  connect(OKBtn, &QPushButton::clicked, this, &THistRangeFrm::OKBtnClick);
  connect(BitBtn1, &QPushButton::clicked, this, &THistRangeFrm::OKBtnClick);
  Apply_Form_Style(this);
}

void THistRangeFrm::OKBtnClick() {
  THistogramRange entered{};
  if (!histogram_range_ui::read_number(Minimum, entered.minimum)) return histogram_range_ui::focus(Minimum);
  if (!histogram_range_ui::read_number(Maximum, entered.maximum)) return histogram_range_ui::focus(Maximum);
  // The negated comparison also turns away NaN, which a test for bin_size <= 0 would let through.
  if (!histogram_range_ui::read_number(BinSize, entered.bin_size) || !(entered.bin_size > 0))
    return histogram_range_ui::focus(BinSize);
  const THistogramRangeCheck check = Check_Histogram_Range({OrigMin, OrigMax, OrigBinSize}, entered);
  if (check.accepted) {
    result = entered;
    accept();
    return;
  }
  // The problem is matched by its exact text; a rejection with any other text falls through to the
  // question below.
  if (check.problem == "minimum") {
    QApplication::beep();
    return histogram_range_ui::focus(Minimum);
  }
  if (check.problem == "bin size") {
    ShowMessage("Invalid Bin Size");
    return histogram_range_ui::focus(BinSize);
  }
  if (AskYesNo("Confirm", "Your range settings are smaller than the data set. Do you want to continue?")) {
    // A confirmed range takes the typed ends but the original bin size: with an original of 0 to
    // 100 by 10, a confirmed 20 to 60 by 5 is stored as 20 to 60 by 10.
    result = {entered.minimum, entered.maximum, OrigBinSize};
    accept();
    return;
  }
  // After a No the ends go back to the originals, while the bin size field keeps what was typed.
  Minimum->setText(histogram_range_ui::number_text(OrigMin));
  Maximum->setText(histogram_range_ui::number_text(OrigMax));
  histogram_range_ui::focus(Minimum);
}

bool Run_Histogram_Range_Dialog(THistogramRange& range) {
  THistRangeFrm dialog(range, QApplication::activeWindow());
  // Escape or closing the window rejects the dialog without running OKBtnClick, and range then
  // stays as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  range = dialog.Result();
  return true;
}

void Install_Histogram_Range_Dialog() { Set_Histogram_Range_Dialog(&Run_Histogram_Range_Dialog); }
