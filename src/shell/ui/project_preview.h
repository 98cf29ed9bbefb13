#pragma once

#include <QDialog>
#include <QPoint>
#include <cstdint>
#include <string>

#include "commands/command_services.h"

class QLabel;
class QSlider;
class QWidget;

// "Project Dimension/Resolution Preview": the size of the model lattice of
// the project dimensions (nodes along each axis, per layer, in total, and
// the memory of one real per node) and an oblique wire-frame of the project
// box with its lattice on three faces, skewed, tilted and stretched by three
// sliders.
class TProjectPreviewForm : public QDialog {
  Q_OBJECT

 public:
  explicit TProjectPreviewForm(const TProject_Output_Dimensions& dimensions, QWidget* owner = nullptr);

  // x + y * skew and z * exaggeration + y * tilt, from the sliders.
  QPointF Project(double x, double y, double z) const;
  // The projected point in the paint box's pixels; false when the extent is
  // flat (nothing but the background is drawn).
  bool To_Pixel(double x, double y, double z, QPoint& pixel) const;

  QWidget* Pic1 = nullptr;
  QSlider* Skew_Slider = nullptr;
  QSlider* Tilt_Slider = nullptr;
  QSlider* Exag_Slider = nullptr;
  QLabel* Xnodes = nullptr;
  QLabel* Ynodes = nullptr;
  QLabel* Znodes = nullptr;
  QLabel* NodesPerLayer = nullptr;
  QLabel* TotalNodes = nullptr;
  QLabel* RequiredMemory = nullptr;
  TProject_Output_Dimensions Dimensions;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Paint();
};

// Shows the preview of the project's dimensions modally.
void Show_Project_Preview();
