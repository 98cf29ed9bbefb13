#pragma once

#include <QDialog>

#include "core/records.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Palettes": a value range and increment, a two- or three-colour scheme
// with its colours and a cycle count, with previews of both ramps. The
// choices are kept in the settings (COLORFILL and GENERAL).
class TColorMakerForm : public QDialog {
  Q_OBJECT
 public:
  explicit TColorMakerForm(QWidget* parent = nullptr);

  // The results after OK.
  std::int32_t scheme = 0;
  TColor min_color = 0;
  TColor mid_color = 0;
  TColor max_color = 0;
  std::int32_t cycles = 1;

  QLineEdit* z_minimum = nullptr;
  QLineEdit* z_maximum = nullptr;
  QLineEdit* z_increment = nullptr;
  QRadioButton* MinMax = nullptr;
  QRadioButton* MinMidMax = nullptr;
  QLabel* min_to_max_image = nullptr;
  QLabel* mmm_image = nullptr;
  QPushButton* MinColor = nullptr;
  QPushButton* MaxColor = nullptr;
  QPushButton* mmm_min = nullptr;
  QPushButton* mmm_mid = nullptr;
  QPushButton* mmm_max = nullptr;
  QSpinBox* color_cycles = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  TColor Button_Color(const QPushButton* button) const;
  void Set_Button_Color(QPushButton* button, TColor color);
  // Redraws both ramp previews for the current colours and cycle count.
  void Draw_Previews();

 public slots:
  // Checks the range and increment, stores the settings and closes with OK;
  // refused with an error message when the values do not make a range.
  void accept() override;

 private:
  void Show_Scheme_Buttons();
  void Draw_Preview(QLabel* image, int scheme_number);
  void Choose_Color(QPushButton* button);
  bool showing = false;
};

// Shows the palette maker; on OK returns true with the range read from its
// edits (text that is no number gives -1.7E308), the scheme (0 or 1), its
// colours (the middle one 0 for scheme 0) and the cycles; on Cancel false and
// the outputs untouched.
bool Palette_Maker_Dialog(double& z_min, double& z_max, double& z_increment, std::int32_t& scheme,
                          std::int32_t& min_color, std::int32_t& mid_color, std::int32_t& max_color,
                          std::int32_t& cycles);
