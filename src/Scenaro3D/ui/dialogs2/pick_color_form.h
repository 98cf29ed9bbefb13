#pragma once

#include <QDialog>
#include <QImage>

#include "core/records.h"

class QLabel;
class QScrollArea;
class QSpinBox;

// The image pixel under a click at (x, y) of a picture shown at `scale`
// (1 = actual size); halves round to the even neighbour.
QPoint Picked_Image_Pixel(int x, int y, double scale);

// "Click on a pixel to select a color ...": shows a picture of the scene so
// that an option dialog can take a filter colour from one of its pixels.
class TPickColorForm : public QDialog {
  Q_OBJECT
 public:
  TPickColorForm(QWidget* owner, const QImage& image);

  QSpinBox* SizeEd = nullptr;
  QScrollArea* ScrollBox = nullptr;
  QLabel* Picture = nullptr;
  double Scale = 1.0;
  // Packed red-green-blue of the picked pixel; 0 (black) when none.
  TColor PickedColor = 0;

  // Scales the picture to the percent and keeps the same place of the
  // image in view.
  void SetZoom(int percent);
  // A click at (x, y) of the picture: picks and closes.
  void ClickAt(int x, int y);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QImage m_image;
};

// Shows the form over the work area: true with the colour clicked, false
// with 0 (black) when the form was closed without a click. Its signature is
// the option dialogs' picker hook, in which the viewer installs it.
bool Pick_Color_From_Image(QWidget* owner, const QImage& image, TColor& colour);
