#pragma once

#include <QDialog>
#include <QImage>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

// The click the calibrator expects next.
enum TActionMode { amTopCal, amBaseCal, amTopClip, amBaseClip };
// How a calibrated log is clipped: at the calibration points, at two more
// points the user clicks, or not at all (the whole image).
enum TClipStyle { csCurrPts, csNewPts, csNoClip };

// "Raster Log Calibrator": shows a scanned log; the user clicks its top and
// base calibration points and types their depths, then chooses the clipping.
// The result is the image rows of the header and footer and their depths.
class TLogCalForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLogCalForm(QWidget* owner = nullptr);

  QImage dib;
  double Scale = 1;  // image pixels to screen pixels
  double upper_depth = 0, lower_depth = 0;
  int header_pixels = -1, footer_pixels = -1;  // image rows; -1 not set
  int clip_top = -1, clip_base = -1;
  int scroll_increments = 10;
  TActionMode current_mode = amTopCal;
  bool ok = false;

  QLabel* Prompt = nullptr;
  QScrollArea* WorkSpace = nullptr;
  QWidget* Image = nullptr;
  QSpinBox* Size = nullptr;

  // False (after the error is shown) when the file is not a readable image.
  bool load_bitmap(const std::string& file_name);
  // A click on the image at that height of the paint box.
  void ImgMouseDown(int y);
  // Moves the calibration to the rows top and base, keeping the depth scale
  // of the calibration points; the depth shifts are whole depth units.
  void Recalibrate(int top, int base);
  static QString Prompt_Text(TActionMode mode);
  // Draws the image and the calibration and clip rows onto the paint box.
  void Paint_Image(class QPainter& painter) const;

 protected:
  void showEvent(class QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double m_shown_scale = 1;
  void Zoom();
  // True when the completion may go ahead; false (with a message) when the
  // two rows would give no depth scale.
  bool Rows_Differ(int first, int second);
};

// "Log Clipping Options".
class TLogClipFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TLogClipFrm(QWidget* owner = nullptr);
  TClipStyle ClipStyle = csCurrPts;
  QPushButton* btnCurrPts = nullptr;
  QPushButton* btnNewPts = nullptr;
  QPushButton* btnNoClip = nullptr;
};

// The small depth prompt shown beside the pointer.
class TGetStubForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGetStubForm(QWidget* owner = nullptr);
  QLabel* Label = nullptr;
  QLineEdit* DepthEd = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  void SetDepth(double depth);
  // False when the edit holds no number.
  bool Depth(double& depth) const;

 protected:
  void showEvent(class QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Calibrates the raster log in the image file. The given depths and rows are
// the starting values (rows that differ are an existing calibration); they
// are replaced only when the user completes a calibration (true).
bool Raster_Log_Calibration_Dialog(const std::string& file_name, double& upper_depth, double& lower_depth,
                                   int& header_pixels, int& footer_pixels, int scroll_increment, int zoom_increment);
// csCurrPts when the dialog closes without a choice.
TClipStyle Ask_Clip_Style();
// Asks a depth at that screen position; a clip point asks nothing but OK.
bool Ask_Stub_Depth(int left, int top, bool clip_point, double& depth);
