#pragma once

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QWidget;
class TovColorButton;

// "Bitmap Export Options": scale, size and resolution of a plot exported to
// a BMP, JPEG, PNG or TIFF image, the chosen format's options, pattern
// scaling, the world file and whether to show the result. Size and scale
// are linked (with "Keep Same Proportions" through the vertical
// exaggeration); the estimated file size follows every change.
class TBMPOpsFrm : public QDialog {
  Q_OBJECT
 public:
  // image_kind: 1 BMP, 4 JPEG, 6 PNG, 8 TIFF.
  TBMPOpsFrm(int image_kind, double x_range, double y_range, double vert_exag, QWidget* parent = nullptr);

  QCheckBox* EqualScaleCb = nullptr;
  QLineEdit *XScaleRe = nullptr, *YScaleRe = nullptr, *WidthRe = nullptr, *HeightRe = nullptr;
  QSpinBox* PixPerInchIe = nullptr;
  QComboBox* PixelFormatCmb = nullptr;
  QLineEdit* BMPSizeEd = nullptr;
  // Why OK is refused: a scale or size field that is not a number above 0.
  QLabel* SizeProblemLbl = nullptr;
  QPushButton* OkBtn = nullptr;
  QSlider* QualitySb = nullptr;
  QLabel* CompQualLbl = nullptr;
  QButtonGroup* PngCompressRg = nullptr;
  QCheckBox* TranspCb = nullptr;
  TovColorButton* TranspColorBtn = nullptr;
  QCheckBox* BackgroundCb = nullptr;
  TovColorButton* BackgroundColorBtn = nullptr;
  QCheckBox* ProgressiveCb = nullptr;
  QComboBox* TiffCompressionCmb = nullptr;
  QRadioButton *DynamicRb = nullptr, *FixedRb = nullptr;
  QLineEdit *HorzPatEd = nullptr, *VertPatEd = nullptr;
  QCheckBox* create_world_file = nullptr;
  QGroupBox* NamingConventionGroup = nullptr;
  QRadioButton *add_w = nullptr, *three_character_extension = nullptr;
  QCheckBox* DisplayCb = nullptr;
  QWidget *BMPpnl = nullptr, *JPEGPnl = nullptr, *PNGPnl = nullptr, *TiffPnl = nullptr, *BtnPnl = nullptr;

  double sz = 0;
  double XRange = 0, YRange = 0;
  bool Changing = false;
  double VertExag = 1;
  int HelpContext = 0;

  // Recomputes the fields linked to the edit of that tag (width 0, height
  // 1, X scale 2, Y scale 3).
  void Edit_Changed(int tag);
  void Update_Size_Estimate();
  double Value_Of(const QLineEdit* edit, bool& ok) const;
  // Writes the settings of the dialog's image kind back.
  void Save_Settings();
  // The first scale or size field that is no number above 0, by its
  // caption; empty when all four can be used.
  QString Size_Problem() const;
  // OK only with a usable scale and size: a picture of no width or of a
  // scale of 0 cannot be made.
  void accept() override;

 private:
  void Set_Number(QLineEdit* edit, double value, int decimals);
  void Show_Size_Problem();
  int m_kind;
};

// The dialog on the plot's extent; true on OK with the outputs set and the
// settings written. Any failure to make or show it is reported as "Unable
// to create or show the Bitmap Options dialog." and gives false.
bool Show_Bitmap_Export_Options(int image_kind, double x_range, double y_range, double vert_exag, double& x_scale,
                                double& y_scale, int& pixel_format, int& jpeg_quality, int& pixels_per_inch,
                                bool& display);
