#pragma once

#include <string>

#include <QDialog>

#include "core/avi_generator.h"

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

// The choice of how an AVI file stores its frames: whole uncompressed
// bitmaps, or Motion JPEG at a quality from 1 to 100.
class TAVICompressionDialog : public QDialog {
  Q_OBJECT

 public:
  // The problem, when not empty, says why the last choice could not be used.
  TAVICompressionDialog(const TAVICompressionOptions& options, const std::string& problem, QWidget* parent = nullptr);
  TAVICompressionOptions Options() const;

  QRadioButton* UncompressedButton = nullptr;
  QRadioButton* JpegButton = nullptr;
  QSpinBox* QualityEdit = nullptr;
  QLabel* ProblemLabel = nullptr;
  QPlainTextEdit* HelpMemo = nullptr;
};

// Makes this dialog the one the AVI writer shows (Set_AVI_Compression_Dialog).
void Install_AVI_Compression_Dialog();
