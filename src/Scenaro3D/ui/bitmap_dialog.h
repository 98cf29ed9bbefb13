#pragma once

#include <QDialog>

#include <string>

#include "core/records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTextEdit;
class TovColorButton;

enum TGraphicType { gtBMP, gtJPG, gtPNG, gtTIF };

// One image export as the dialog hands it over; codes as the settings file
// keeps them (pixel format 1..7, PNG compression 0..2, TIFF compression 0..1
// and colour format 2..5).
struct TImageExportRequest {
  TGraphicType Kind = gtPNG;
  std::string FileName;
  int Width = 0, Height = 0;
  TColor BkColor = clWhite;
  int PixelFormat = 6;
  int Quality = 80;
  int PngCompression = 0;
  bool Progressive = false;
  bool Transparent = false;
  TColor TransparentColor = clWhite;
  int TiffCompression = 1;
  int TiffFormat = 5;
  bool Display = false;
};

// The export-bitmap dialog of the 3D viewer: file name, pixel size,
// background colour and the options of one image format.
class TBitmapDlg : public QDialog {
  Q_OBJECT
 public:
  TBitmapDlg(QWidget* owner, TGraphicType kind, const std::string& start_folder);

  TGraphicType GraphicType;
  double AspectRatio = 1;

  QLineEdit* FileNameEd = nullptr;
  QSpinBox* WidthEd = nullptr;
  QSpinBox* HeightEd = nullptr;
  QCheckBox* AspectCb = nullptr;
  TovColorButton* BgColorBtn = nullptr;
  QCheckBox* DisplayCb = nullptr;
  QComboBox* ColorFormatCb = nullptr;      // BMP
  QSlider* QualitySlider = nullptr;        // JPEG
  QComboBox* PngCompressionCb = nullptr;   // PNG
  QCheckBox* ProgressiveCb = nullptr;
  QCheckBox* TransparentCb = nullptr;
  TovColorButton* TransparentColorBtn = nullptr;
  QComboBox* TiffFormatCb = nullptr;       // TIFF
  QComboBox* TiffCompressionCb = nullptr;

  // Sets the file name (also the edit's hint).
  void SetFileName(const QString& name);
  // The aspect-ratio rule applied when the width or height edit is left.
  void WidthLeft();
  void HeightLeft();

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void browse();
  std::string m_folder;
  std::string m_confirmed;  // the name the save dialog last gave
  // The sizes as last linked through the aspect ratio (or as shown).
  int m_linked_width = 0, m_linked_height = 0;
};

// Each fills the dialog from the values, shows it and, on OK, hands the
// choices back and returns true; Cancel (or a failure, shown as "Unable to
// create or display the Bitmap dialog - <reason>") leaves them and gives
// false. Codes as the settings file keeps them.
bool ExecuteExportBMPDialog(QWidget* owner, const std::string& folder, std::string& FileName, int& Width, int& Height,
                            TColor& BGColor, int& PixelFormat, bool& Display);
bool ExecuteExportJPEGDialog(QWidget* owner, const std::string& folder, std::string& FileName, int& Width,
                             int& Height, TColor& BGColor, int& Quality, bool& Display);
bool ExecuteExportPNGDialog(QWidget* owner, const std::string& folder, std::string& FileName, int& Width, int& Height,
                            TColor& BGColor, int& Compression, bool& Progressive, bool& Transparent,
                            TColor& TransparentColor, bool& Display);
bool ExecuteExportTIFFDialog(QWidget* owner, const std::string& folder, std::string& FileName, int& Width,
                             int& Height, TColor& BGColor, int& Compression, int& ColorFormat, bool& Display);

// The six texts written at the sides of the scene.
bool ExecuteCompassLabelsDialog(QWidget* owner, std::string& North, std::string& South, std::string& East,
                                std::string& West, std::string& Top, std::string& Base);

// The OpenGL figures the About box lists, read from the current context.
std::string OpenGL_Diagnostics_Text();

// The viewer's About box; SoftwareMode is the driver choice (software
// OpenGL when true), changed only when the user changed it.
class TAboutFrm : public QDialog {
  Q_OBJECT
 public:
  TAboutFrm(QWidget* owner, bool generic, const std::string& diagnostics);
  bool Generic;
  QRadioButton* HardwareRb = nullptr;
  QRadioButton* SoftwareRb = nullptr;
  QTextEdit* InfoMemo = nullptr;

 public slots:
  void done(int result) override;
};
void ShowViewerAboutDialog(QWidget* owner, bool& SoftwareMode, const std::string& diagnostics);

// The rendering-quality choice asked before printing: the highest rendering
// resolution in dots per inch (180, 360 or 720); false on Cancel. It belongs
// to the viewer's preference dialogs; until one is installed printing says
// so and renders at the printer renderer's own highest resolution, 300 dpi.
using TPrintQualityDialog = bool (*)(QWidget* owner, int& max_resolution);
void Set_Print_Quality_Dialog(TPrintQualityDialog dialog);
TPrintQualityDialog Print_Quality_Dialog();
