#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "core/records.h"
#include "page_editor/page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class TovColorButton;

// The page setup dialog and the option dialogs of the picture exports.
namespace page_editor {

// The printer page in printer dots, its margins and the unit it is shown in.
struct TPageSetupValues {
  std::int32_t XDPI = 300;
  std::int32_t YDPI = 300;
  std::int32_t HMrgn = 75;
  std::int32_t VMrgn = 75;
  std::int32_t WD = 2550;
  std::int32_t HT = 3300;
  std::int32_t PWD = 2400;
  std::int32_t PHT = 3150;
  TOVUnits Units = uInch;
};

class TPageSetupDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPageSetupDlg(QWidget* owner);

  std::int32_t XDPI = 300, YDPI = 300, HMrgn = 0, VMrgn = 0, WD = 0, HT = 0, PWD = 0, PHT = 0;
  TOVUnits Units = uInch;
  double uFactor = 1.0;
  bool Changing = false;

  QLineEdit* HorzMargin = nullptr;
  QLineEdit* VertMargin = nullptr;
  QLineEdit* PageWidth = nullptr;
  QLineEdit* PageHeight = nullptr;
  QLineEdit* PrintWidth = nullptr;
  QLineEdit* PrintHeight = nullptr;
  QRadioButton* InchesRb = nullptr;
  QRadioButton* CentimetersRb = nullptr;
  QPushButton* PrintBtn = nullptr;

  void Set_Values(const TPageSetupValues& values);
  TPageSetupValues Values() const;
  // The printable area centred on the page, every edit in the unit.
  void ShowValues();
  // An edit's value back into dots, then everything shown again.
  void EditDone();
  void SetUnits(TOVUnits units);
  // The chosen printer's resolution, page and physical offsets.
  void Select_Printer();
};

// On OK the edited values and true.
bool Show_Page_Setup(QWidget* owner, TPageSetupValues& values);

// What the picture exports ask: the file, the resolution and the options
// of the format.
struct TPageExportOptions {
  std::string Folder;
  std::string FileName;
  std::int32_t Resolution = 96;
  // Bitmaps: the pixel-format code (1, 2, 3, 5, 6, 7).
  std::int32_t PixelFormat = 5;
  // JPEG: 0 grey (8 bit), 1 true colour (24 bit); quality 0 to 100.
  std::int32_t ColorKind = 1;
  std::int32_t Quality = 80;
  // PNG: 0 low, 1 medium, 2 high.
  std::int32_t Compression = 1;
  TColor TransparentColor = clWhite;
  bool Transparent = false;
  bool Progressive = false;
};

enum class TPageExportKind { Bitmap, Jpeg, Png };

// The file-name and resolution part every export dialog shares, and the
// options of its format.
class TPageExportDlg : public QDialog {
  Q_OBJECT
 public:
  TPageExportDlg(QWidget* owner, TPageExportKind kind);

  TPageExportKind Kind;
  QLineEdit* FileNameEd = nullptr;
  QPushButton* BrowseBtn = nullptr;
  QLineEdit* ResolutionEd = nullptr;
  QComboBox* PixelFormayCmb = nullptr;
  QComboBox* PixelFormatCmb = nullptr;
  QSlider* QualityTb = nullptr;
  QLabel* QualityLbl = nullptr;
  QComboBox* CompressionCmb = nullptr;
  QCheckBox* ProgressiveCb = nullptr;
  QCheckBox* TransparentCb = nullptr;
  TovColorButton* TransparentColorBtn = nullptr;

  void Set_Options(const TPageExportOptions& options);
  TPageExportOptions Options() const;
  // OK: an empty name or a resolution below 1 keeps the dialog open with
  // a warning.
  void OKClick();

 private:
  std::string m_folder;
};

bool Show_Page_BMP_Options(QWidget* owner, TPageExportOptions& options);
bool Show_JPEG_Export_Options(QWidget* owner, TPageExportOptions& options);
bool Show_PNG_Export_Options(QWidget* owner, TPageExportOptions& options);

}  // namespace page_editor
