#pragma once

#include "calculators/ui/calculators_window.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Lease Analysis": area, yearly rate per unit of area and rent (yearly or
// monthly); each button solves its field from the other two, "Error" when
// they do not allow it.
class TLeaseFrame : public TBaseFrame {
  Q_OBJECT
 public:
  explicit TLeaseFrame(QWidget* parent);
  void ComputeSquareFootageClick();
  void ComputeFootageRateClick();
  void ComputeRentClick();
  QLineEdit *SquareFootage, *FootageRate, *RentPayment;
  QPushButton *ComputeSquareFootage, *ComputeFootageRate, *ComputeRent;
  QRadioButton *Annual, *Monthly;
  double area = 0, footage_rate = 0, rent = 0;
};
