#pragma once

#include "page_editor/page_text.h"
#include "page_editor/ui/page_shape_dialogs.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TovColorButton;

namespace page_editor {

// "Text Options" of a text (one line, with angle and vertical alignment) or
// a text block (a memo of lines).
class TTextOptionsFrm : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TTextOptionsFrm(QWidget* owner, TOVTextBlock& text);
  // One of the two holds the text.
  QLineEdit* TextEd = nullptr;
  QPlainTextEdit* TextMemo = nullptr;
  QFontComboBox* FontCmb = nullptr;
  QComboBox* StyleCmb = nullptr;
  QComboBox* SizeCmb = nullptr;
  TovColorButton* FontColorBtn = nullptr;
  QCheckBox* UnderlineCb = nullptr;
  QCheckBox* StrikeoutCb = nullptr;
  QButtonGroup* HAlignGrp = nullptr;
  QSpinBox* AngleEd = nullptr;
  QButtonGroup* VAlignGrp = nullptr;
  TPenOptions* PenOptions1 = nullptr;
  TBrushOptions* BrushOptions1 = nullptr;
  TOVTextBlock* OText;

  QString Entered_Text() const;

 protected:
  void Apply() override;
  bool Closes_With_Success() const override { return OText->Loaded(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The entries checked as "Apply" asks; false (with the message shown and
  // the control in front) when one is wrong.
  bool Check();
  void Left_The_Text();
  bool m_was_empty;
};

bool Show_Text_Options(TPoint position, TOVTextBlock& text);

}  // namespace page_editor
