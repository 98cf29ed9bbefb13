/*
 * Provides a date picker that follows the user's short date format and a dialog that pairs it with
 * a typed time. The picker changes its line edit's text before the base class handles a confirming
 * key or the loss of focus, so a short year is widened before Qt reads it. The dialog exchanges
 * one double with its caller: Set_Date_Time splits it over the two edits and Get_Date_Time puts it
 * together again.
 */
#include "core/ui/date_dialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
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

TProgramDateEdit::TProgramDateEdit(QWidget* parent) : QDateEdit(parent) {
  const TFormatSettings& settings = Local_Format_Settings();
  fSeparator = QString::fromStdString(settings.DateSeparator.empty() ? "/" : settings.DateSeparator);
  const std::string order = Date_Order(settings.ShortDateFormat);
  QStringList parts;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (order[k] == 'y') fYearPart = static_cast<int>(k);
    // Qt's month letter is a capital M, as a small m stands for minutes. The order "mdy" with the
    // separator "/" gives "M/d/yyyy" and year part 2.
    parts << (order[k] == 'd' ? QStringLiteral("d") : order[k] == 'm' ? QStringLiteral("M") : QStringLiteral("yyyy"));
  }
  setDisplayFormat(parts.join(fSeparator));
}

void TProgramDateEdit::Widen_Typed_Year() {
  QStringList parts = lineEdit()->text().split(fSeparator);
  if (parts.size() != 3) return;
  const QString year = parts[fYearPart].trimmed();
  bool number = false;
  const int value = year.toInt(&number);
  // An empty year fails the conversion, and a year of three or more characters stays as typed.
  if (!number || year.size() > 2) return;
  parts[fYearPart] = QString::number(Widen_Year(value));
  lineEdit()->setText(parts.join(fSeparator));
}

void TProgramDateEdit::Commit_Typed_Text() {
  Widen_Typed_Year();
  interpretText();
}

void TProgramDateEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // With "d/M/yyyy", typing 12 as the day moves on to the month, and the "/" typed next is
  // swallowed here; passed on, it would skip the month.
  if (fMovedOn && !fSeparator.isEmpty() && typed == fSeparator) {
    // The part before was full and the picker has moved on already.
    fMovedOn = false;
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab ||
      event->key() == Qt::Key_Backtab)
    Widen_Typed_Year();
  const Section before = currentSection();
  QDateEdit::keyPressEvent(event);
  // The size test comes first because arrow and function keys carry no text to index.
  fMovedOn = typed.size() == 1 && typed[0].isDigit() && currentSection() != before;
}

void TProgramDateEdit::focusOutEvent(QFocusEvent* event) {
  Widen_Typed_Year();
  fMovedOn = false;
  QDateEdit::focusOutEvent(event);
}

TdlgDate::TdlgDate(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgDate");
  setWindowTitle(QStringLiteral("Select Date"));
  edtDate = new TProgramDateEdit(this);
  edtDate->setObjectName("edtDate");
  edtDate->setCalendarPopup(true);
  // QDateEdit's own default minimum is 14 September 1752, so earlier dates need this wider range.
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
  // Styling comes last because it reaches just the controls that exist by then.
  Apply_Form_Style(this);
}

void TdlgDate::Set_Date_Time(double value) {
  const TDateTimeParts parts = Decode_Date_Time(value);
  edtDate->setDate(QDate(parts.Year, parts.Month, parts.Day));
  edtTime->setText(QString::fromStdString(Time_To_Long_Text(value, Local_Format_Settings())));
}

double TdlgDate::Get_Date_Time() {
  // OK pressed while the date is still being typed takes what was typed.
  edtDate->Commit_Typed_Text();
  // Dates before day 0 count negative; 1 January 1900 gives 2.
  const double date = static_cast<double>(Day_Zero.daysTo(edtDate->date()));
  double time = 0;
  if (!Try_Text_To_Time_Settings(edtTime->text().toStdString(), Local_Format_Settings(), time)) {
    ShowError("Error", "Invalid time.");
    edtTime->setFocus();
    return date;
  }
  return Combine_Date_Time(date, time);
}
