/*
 * Lays out a small lease calculator in which any one of area, footage rate and rent is worked out
 * from the other two. Each Compute button reads its two inputs into the frame's shared members,
 * calls the matching finance function with the annual or monthly choice, and writes the answer, or
 * "Error", into its own edit.
 */
#include "calculators/ui/finance_frames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "calculators/finance.h"
#include "core/text_conversions.h"

namespace {

// Coordinate-style reading: compass letters allowed; false when the text is no number.
bool read_number(const QLineEdit* edit, double& value) {
  // Text_To_Real_NSEW reports through status, where 0 means the text was read.
  int status = 0;
  Text_To_Real_NSEW(edit->text().toStdString(), value, status);
  return status == 0;
}

void show_result(QLineEdit* edit, bool solved, double value) {
  edit->setText(solved ? QString::fromStdString(Lease_Text(value)) : QStringLiteral("Error"));
}

}  // namespace

TLeaseFrame::TLeaseFrame(QWidget* parent) : TBaseFrame(parent) {
  auto* grid = new QGridLayout(this);
  // Each row carries the addresses of its member pointers, so the loop can create the widgets and
  // store them in the frame.
  const struct {
    const char* caption;
    const char* name;
    const char* hint;
    QLineEdit** edit;
    QPushButton** button;
  } rows[] = {
      {"Square Footage", "SquareFootage", ":Compute square footage based on footage rate and rent.", &SquareFootage,
       &ComputeSquareFootage},
      {"Footage Rate", "FootageRate", ":Compute footage rate based on rent and square footage.", &FootageRate,
       &ComputeFootageRate},
      {"Rent", "RentPayment", ":Compute rent based on footage rate and square footage.", &RentPayment, &ComputeRent},
  };
  int row = 0;
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(QString::fromLatin1(r.caption), this), row, 0);
    *r.edit = new QLineEdit(QStringLiteral("0"), this);
    (*r.edit)->setObjectName(QString::fromLatin1(r.name));
    grid->addWidget(*r.edit, row, 1);
    *r.button = new QPushButton(QStringLiteral("Compute"), this);
    (*r.button)->setToolTip(QString::fromLatin1(r.hint + 1));  // the text after the hint's colon
    grid->addWidget(*r.button, row++, 2);
  }
  Annual = new QRadioButton(QStringLiteral("&Annual"), this);
  Monthly = new QRadioButton(QStringLiteral("&Monthly"), this);
  // Annual and Monthly share this frame as parent and exclude each other, so testing Annual alone
  // is enough: unchecked means monthly.
  Monthly->setChecked(true);
  grid->addWidget(Annual, row, 1);
  grid->addWidget(Monthly, row, 2);
  grid->setRowStretch(row + 1, 1);
  connect(ComputeSquareFootage, &QPushButton::clicked, this, [this] { ComputeSquareFootageClick(); });
  connect(ComputeFootageRate, &QPushButton::clicked, this, [this] { ComputeFootageRateClick(); });
  connect(ComputeRent, &QPushButton::clicked, this, [this] { ComputeRentClick(); });
}

// The && chain stops at the first failure, so the finance function runs only after both inputs
// were read. The other two handlers work the same way.
void TLeaseFrame::ComputeFootageRateClick() {
  const bool solved = read_number(SquareFootage, area) && read_number(RentPayment, rent) &&
                      Lease_Footage_Rate(area, rent, Annual->isChecked(), footage_rate);
  show_result(FootageRate, solved, footage_rate);
}

void TLeaseFrame::ComputeSquareFootageClick() {
  const bool solved = read_number(FootageRate, footage_rate) && read_number(RentPayment, rent) &&
                      Lease_Area(footage_rate, rent, Annual->isChecked(), area);
  show_result(SquareFootage, solved, area);
}

// The typed texts are read again on each click, so edits made since the last computation count.
void TLeaseFrame::ComputeRentClick() {
  const bool solved = read_number(FootageRate, footage_rate) && read_number(SquareFootage, area) &&
                      Lease_Rent(footage_rate, area, Annual->isChecked(), rent);
  show_result(RentPayment, solved, rent);
}
