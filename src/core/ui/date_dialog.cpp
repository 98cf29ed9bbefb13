#include "core/ui/date_dialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/message_boxes.h"
#include "core/ui/form_style.h"

namespace {

// 30 December 1899, day 0 of the date-time scale.
const QDate Day_Zero(1899, 12, 30);

}  // namespace

TdlgDate::TdlgDate(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgDate");
  setWindowTitle(QStringLiteral("Select Date"));
  edtDate = new QDateEdit(this);
  edtDate->setObjectName("edtDate");
  edtDate->setCalendarPopup(true);
  edtDate->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
  edtTime = new QLineEdit(this);
  edtTime->setObjectName("edtTime");
  auto* buttons = new QDialogButtonBox(this);
  bbtnOk = buttons->addButton(QDialogButtonBox::Ok);
  bbtnOk->setObjectName("bbtnOk");
  bbtnCancel = buttons->addButton(QDialogButtonBox::Cancel);
  bbtnCancel->setObjectName("bbtnCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Date:"), edtDate);
  fields->addRow(QStringLiteral("Time:"), edtTime);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(buttons);
  Apply_Form_Style(this);
}

void TdlgDate::Set_Date_Time(double value) {
  const TDateTimeParts parts = Decode_Date_Time(value);
  edtDate->setDate(QDate(parts.Year, parts.Month, parts.Day));
  edtTime->setText(QString::fromStdString(Time_To_Long_Text(value, Local_Format_Settings())));
}

double TdlgDate::Get_Date_Time() {
  const double date = static_cast<double>(Day_Zero.daysTo(edtDate->date()));
  double time = 0;
  if (!Try_Text_To_Time_Settings(edtTime->text().toStdString(), Local_Format_Settings(), time)) {
    ShowError("Error", "Invalid time.");
    edtTime->setFocus();
    return date;
  }
  return Combine_Date_Time(date, time);
}
