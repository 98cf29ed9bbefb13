#pragma once

#include <QDialog>

#include <string>

class QToolButton;
class QPushButton;

// "Survey Axis Orientation": how the project measures inclination (0:
// negatively from the horizontal, 90: positively from the vertical, 180:
// positively from the horizontal). Pressing another convention's button
// either converts the stored inclinations or only changes how they are read
// (every inclined and deviated borehole is then recomputed).
class TdlgSurveyFormat : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgSurveyFormat(QWidget* parent = nullptr);

  QToolButton* btnTag000 = nullptr;
  QToolButton* btnTag090 = nullptr;
  QToolButton* btnTag180 = nullptr;
  QPushButton* btnCancel = nullptr;

  int Offset() const { return fOffset; }
  // Stores the convention and presses its button.
  void SetOffset(int value);
  // A convention button pressed.
  void Tag_Click(int tag);

  static std::string GetOrientationDesc(int fmt);
  static std::string ConversionString(int CurrentIncl, int ConvertIncl);

 private:
  int fOffset = 0;
};

// The question with two named choices. Without task dialogs on this
// platform it is the message box of the program with the two choices and
// their notes in its text; AskAgain is left as it is. The result is the
// modal result of the answer: 6 Yes, 7 No, 2 Cancel.
int Ask_Yes_No_With_Remember(const std::string& Title, const std::string& Caption, const std::string& Text,
                             const std::string& YesCaption, const std::string& YesNote, const std::string& NoCaption,
                             const std::string& NoNote, const std::string& VerificationText, bool& AskAgain,
                             bool ShowCancel);
