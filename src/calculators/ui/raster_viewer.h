#pragma once

#include <QDialog>
#include <QMainWindow>

#include <memory>
#include <string>

#include "graphics_tables/raster_image.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QTabWidget;

// The five save settings of the raster viewer.
struct TRasterSaveSettings {
  std::int32_t JPEGQuality = 80;
  TImageFormat JPEGFormat = ifTrueColor;
  TTiffCompression TIFFCompression = tcNone;
  TImageFormat TIFFImageFormat = ifTrueColor;
  TPixelFormat BMPFormat = pf24bit;
};

// "Resize": the new size, kept in proportion when asked, and the filter.
class TResizeFrm : public QDialog {
  Q_OBJECT
 public:
  TResizeFrm(int width, int height, int filter, QWidget* parent = nullptr);
  QLineEdit *NewWidthEd = nullptr, *NewHeightEd = nullptr;
  QCheckBox* AspectCb = nullptr;
  QButtonGroup* Method = nullptr;
  double Aspect = 1;
  int NewWidth = 0, NewHeight = 0, SFilter = 5;
  void Width_Exit();
  void Height_Exit();
  void accept() override;
};

// "Rotate Preview": the angle, edge colour and size mode with a preview.
class TRotateFrm : public QDialog {
  Q_OBJECT
 public:
  TRotateFrm(const TOvGraphic& image, QWidget* parent = nullptr);
  QDoubleSpinBox* Angle = nullptr;
  QButtonGroup* Size_Mode = nullptr;
  QLabel* Preview = nullptr;
  TColor Edge_Color = 0xFF0000;
  void Update_Preview();
  std::unique_ptr<TOvGraphic> Rotated() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  const TOvGraphic& m_image;
};

// "Sharpen": the amount, 0 to 100.
class TSharpenFrm : public QDialog {
  Q_OBJECT
 public:
  TSharpenFrm(int amount, QWidget* parent = nullptr);
  QSlider* SharpenTb = nullptr;
};

// "Save Options": JPEG, TIFF and BMP settings.
class TSaveOptionsFrm : public QDialog {
  Q_OBJECT
 public:
  TSaveOptionsFrm(const TRasterSaveSettings& settings, QWidget* parent = nullptr);
  QTabWidget* Pages = nullptr;
  QButtonGroup *JPEG_Format = nullptr, *TIFF_Format = nullptr, *TIFF_Compression = nullptr, *BMP_Format = nullptr;
  QSlider* JPEG_Quality = nullptr;
  TRasterSaveSettings Settings() const;
  void accept() override;
};

// "Raster Viewer": opens one image, resizes, sharpens and rotates it with
// one level of undo and saves it with per-format options.
class TOVImageViewerFrm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TOVImageViewerFrm(QWidget* parent = nullptr);

  TOvGraphic DIB;
  TOvGraphic FUndo;
  std::string CurrFn;
  TRasterStyle CurrFormat = rsUnknown;
  TRasterSaveSettings Save_Settings;
  bool Modified = false;
  QAction *Undo_Action = nullptr, *Resize_Action = nullptr, *Sharpen_Action = nullptr, *Rotate_Action = nullptr;
  QLabel* Img = nullptr;
  QLabel* Status = nullptr;

  // False (after its message) when the file does not load.
  bool Open_File(const std::string& file_name);
  // Saves under the name and format; false (after its message) on failure.
  bool Save_To(const std::string& file_name);
  void Resize_To(int width, int height, int filter);
  void Sharpen(int amount);
  void Set_Rotated(std::unique_ptr<TOvGraphic> rotated);
  void Undo();
  void File_Save();
  bool File_Save_As();
  void Update_Edit_Menu();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void show_image();
  void keep_undo() { FUndo = DIB; }
};

void Show_Raster_Viewer(QWidget* parent = nullptr);
void Register_Raster_Viewer_Command();
