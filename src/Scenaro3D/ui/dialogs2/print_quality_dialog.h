#pragma once

#include <QDialog>

class QRadioButton;

// "Rendering Quality": the highest resolution at which a scene is rendered
// for the printer. Finer renderings take much longer, so draft is the default.
class TPrntQualityFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TPrntQualityFrm(QWidget* owner);

  QRadioButton* DraftRb = nullptr;
  QRadioButton* GoodRb = nullptr;
  QRadioButton* BestRb = nullptr;
  // 180, 360 or 720 dots per inch.
  int FMaxResolution = 180;
};

// The face the viewer's print command calls: true with the resolution on OK.
bool Execute_Print_Quality(QWidget* owner, int& max_resolution);
