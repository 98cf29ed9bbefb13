#pragma once

#include <QDialog>
#include <QImage>

#include <array>
#include <string>

#include "core/records.h"

class QLabel;
class QScrollArea;
class QSpinBox;

// "Image Calibrator": the user clicks three points on the image, in order,
// whose map coordinates the PIC_CALIBRATE options hold; each click is
// marked in the picture, and the window closes with OK after the third.
class TPicCalForm : public QDialog {
  Q_OBJECT

 public:
  // Raises EOvError "Unable to open [file]" when the image cannot be loaded.
  explicit TPicCalForm(const std::string& image_file, QWidget* parent = nullptr);

  QLabel* StatusLabel = nullptr;
  QSpinBox* Size = nullptr;
  QScrollArea* WorkSpace = nullptr;
  QWidget* Image = nullptr;

  // The clicked pixels (-1, -1 until clicked) and the map points.
  std::array<xy_type, 3> Pixel_Points{};
  std::array<xy_type, 3> Map_Points{};
  // 1 to 3: the point to click next; 4 when done.
  int Click_Mode() const { return m_mode; }
  const QImage& Picture() const { return m_picture; }
  double Scale() const { return m_scale; }

  // A click at a position of the paint box (in its own pixels).
  void Image_Mouse_Down(const QPoint& position);
  void Image_Mouse_Move(const QPoint& position);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void size_image();
  void show_status();
  QImage m_picture;
  double m_scale = 1;
  int m_mode = 1;
};

// The image-calibration command (pic_calibrate).
void Register_Pic_Calibrate_Command();
