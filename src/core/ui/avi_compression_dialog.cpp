/*
 * Lets the user choose the frame storage of an AVI file in a modal dialog. The constructor fills
 * the controls from the given options, and Options builds a new value from the controls.
 * choose_compression joins the two and is the function that Install_AVI_Compression_Dialog
 * registers, so the install call must come before the dialog can be asked for.
 */
#include "core/ui/avi_compression_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/program_environment.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"

namespace {

// The caller's options serve as the starting values and are overwritten only on OK; Cancel or
// closing the window returns false and leaves them as they were.
bool choose_compression(TAVICompressionOptions& options, const std::string& problem) {
  TAVICompressionDialog dialog(options, problem, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  options = dialog.Options();
  return true;
}

}  // namespace

TAVICompressionDialog::TAVICompressionDialog(const TAVICompressionOptions& options, const std::string& problem,
                                             QWidget* parent)
    : QDialog(parent) {
  setObjectName("AVICompressionDialog");
  setWindowTitle(QStringLiteral("Video Compression"));
  UncompressedButton = new QRadioButton(QStringLiteral("&Uncompressed frames"), this);
  UncompressedButton->setObjectName("UncompressedButton");
  JpegButton = new QRadioButton(QStringLiteral("Motion &JPEG"), this);
  JpegButton->setObjectName("JpegButton");
  QualityEdit = new QSpinBox(this);
  QualityEdit->setObjectName("QualityEdit");
  // The range must be set before the value: a spin box starts with a maximum of 99 and would cut
  // 100 down to it. A quality outside the range is pulled to the nearest end, so 0 becomes 1.
  QualityEdit->setRange(1, 100);
  QualityEdit->setValue(options.Quality);
  ProblemLabel = new QLabel(QString::fromStdString(problem), this);
  ProblemLabel->setObjectName("ProblemLabel");
  ProblemLabel->setVisible(!problem.empty());
  HelpMemo = new QPlainTextEdit(this);
  HelpMemo->setObjectName("HelpMemo");
  HelpMemo->setReadOnly(true);
  (options.Compression == TAVICompression::Uncompressed ? UncompressedButton : JpegButton)->setChecked(true);
  // The button was checked before the signal was connected, so the first state has to be set by
  // hand; the connection covers later changes.
  QualityEdit->setEnabled(JpegButton->isChecked());
  connect(JpegButton, &QRadioButton::toggled, QualityEdit, &QSpinBox::setEnabled);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* quality = new QFormLayout;
  quality->addRow(QStringLiteral("&Quality:"), QualityEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(UncompressedButton);
  layout->addWidget(JpegButton);
  layout->addLayout(quality);
  layout->addWidget(ProblemLabel);
  layout->addWidget(HelpMemo);
  layout->addWidget(buttons);
  // The help text is loaded only when the program environment exists; without it the memo stays
  // empty and the dialog still works.
  if (DNA) Load_Memo_Text(HelpMemo, "AVI_COMPRESSION");
  Apply_Form_Style(this);
}

// The quality is returned for uncompressed frames too, so the number survives when the dialog is
// opened again with these options.
TAVICompressionOptions TAVICompressionDialog::Options() const {
  TAVICompressionOptions options;
  options.Compression = JpegButton->isChecked() ? TAVICompression::Motion_JPEG : TAVICompression::Uncompressed;
  options.Quality = QualityEdit->value();
  return options;
}

void Install_AVI_Compression_Dialog() { Set_AVI_Compression_Dialog(&choose_compression); }
