#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "AVI Options": how the viewer's iso-level and morph animations are
// recorded, either as one AVI file or as numbered frame pictures in a folder.
class TAVIMorphOptsFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TAVIMorphOptsFrm(QWidget* owner);

  QSpinBox* FPSEd = nullptr;
  QRadioButton* CreateAviRb = nullptr;
  QRadioButton* CreateFramesRb = nullptr;
  QGroupBox* AviPnl = nullptr;
  QGroupBox* FramesPnl = nullptr;
  QLineEdit* AviFileEd = nullptr;
  QPushButton* AviFileBtn = nullptr;
  QCheckBox* PlayCb = nullptr;
  QCheckBox* SkipCodecCb = nullptr;
  QLineEdit* FolderEd = nullptr;
  QPushButton* FolderBtn = nullptr;
  QLineEdit* PrefixEd = nullptr;
  QComboBox* PixelFormatCb = nullptr;

  // The folder in which the AVI file dialog starts.
  std::string StartFolder;

  // Enables the panel of the chosen output kind.
  void UpdatePanels();

 public slots:
  void accept() override;
};

// The modal face of the dialog as the animations call it: see
// TAVIOptionsDialog. The folder comes back with exactly one trailing
// separator.
bool Execute_AVI_Options(QWidget* owner, std::string& avi_file, std::int32_t& fps, bool& skip_codec,
                         std::string& prefix, std::string& folder, std::int32_t& pixel_format, bool& auto_play,
                         bool& create_avi);
