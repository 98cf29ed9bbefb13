#pragma once

#include <QDialog>

#include "modeling/points/declustering.h"
#include "modeling/points/particles.h"

class QLabel;
class QPushButton;
class QWidget;

// "Declustering Summary": the method, the resolutions, the populations
// before and after and the share removed, with a button that copies the
// declustered points into the main window's datasheet. OK lets the calling
// command go on, Cancel stops it.
class TDeclustering_Report_Dialog : public QDialog {
  Q_OBJECT
 public:
  TDeclustering_Report_Dialog(TDeclustering_Method Method, bool Two_Dimensional, std::int32_t Horizontal_Resolution,
                              std::int32_t Vertical_Resolution, std::int32_t Original_Population,
                              std::int32_t Final_Population, const TParticles& Particles);

  QPushButton* Ok_Button;
  QPushButton* Cancel_Button;
  QLabel* Declustering_Method;
  QLabel* Original_Population;
  QLabel* Points_Removed;
  QLabel* Final_Population;
  QPushButton* Copy_Button;
  QLabel* Horizontal_Resolution;
  QWidget* Vertical_Resolution_Panel;
  QLabel* Vertical_Resolution;

  TParticles Particles;
  bool Two_Dimensional = false;

  // Copies the points; the information that follows offers Cancel, which
  // closes the dialog with Cancel.
  void Copy_Button_Click();
};

// Shows the dialog modally after closing the progress window; true for OK.
bool Show_Declustering_Report(TDeclustering_Method Method, bool Two_Dimensional, std::int32_t Horizontal_Resolution,
                              std::int32_t Vertical_Resolution, std::int32_t Original_Population,
                              std::int32_t Final_Population, const TParticles& Particles);
