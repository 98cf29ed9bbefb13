/*
 * Lets the user choose how inclination is measured and applies the choice to the project.
 * SetOffset marks the current convention, and a click on one of the three buttons goes to
 * Tag_Click, which asks whether to convert the stored values or to keep them and recalculate the
 * coordinates. The dialog accepts only after one of these has run; the other ways out reject it.
 * The tags 0, 90 and 180 serve as button ids, as the offset and as the argument for the convention
 * texts.
 */
#include "database_tools/ui/survey_format_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "database/inclination_convention.h"
#include "database/dm.h"

int Ask_Yes_No_With_Remember(const std::string& Title, const std::string& Caption, const std::string& Text,
                             const std::string& YesCaption, const std::string& YesNote, const std::string& NoCaption,
                             const std::string& NoNote, const std::string&, bool&, bool ShowCancel) {
  TMessageRequest question;
  question.kind = TMessageKind::Warning;
  // Caption "Warning" and title "Orientation Axis Change" give "Warning: Orientation Axis Change".
  // The default answer is never Yes, so the change needs a deliberate choice.
  question.title = Caption.empty() ? Title : Caption + ": " + Title;
  question.text = Text + "\r\n\r\nYes: " + YesCaption + ". " + YesNote + "\r\nNo: " + NoCaption + ". " + NoNote;
  question.yes_no = true;
  question.with_cancel = ShowCancel;
  question.default_answer = ShowCancel ? TMessageAnswer::Cancel : TMessageAnswer::No;
  // Tag_Click compares against these plain numbers, so both places must change together.
  switch (Show_Message_Request(question)) {
    case TMessageAnswer::Yes: return 6;
    case TMessageAnswer::No: return 7;
    case TMessageAnswer::Cancel: return 2;
    default: return 0;
  }
}

std::string TdlgSurveyFormat::GetOrientationDesc(int fmt) { return Inclination_Convention_Text(fmt); }

std::string TdlgSurveyFormat::ConversionString(int CurrentIncl, int ConvertIncl) {
  // Equal conventions end in "No conversion."; with 0 for the project and 90 for the import, the
  // text names the project's convention first and then the one converted from.
  std::string text = "In this project, " + GetOrientationDesc(CurrentIncl);
  if (CurrentIncl == ConvertIncl) return text + " - No conversion.";
  return text + ", imported data will be converted from " + GetOrientationDesc(ConvertIncl);
}

TdlgSurveyFormat::TdlgSurveyFormat(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Survey Axis Orientation"));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("This dialog governs how degrees of Inclination are measured."), this);
  QFont larger = heading->font();
  larger.setPointSizeF(larger.pointSizeF() + 2);
  heading->setFont(larger);
  layout->addWidget(heading);
  auto* grid = new QGridLayout;
  auto* group = new QButtonGroup(this);
  struct TChoice {
    QToolButton** button;
    int tag;
    const char* line1;
    const char* line2;
  };
  // The same hole reads differently under each tag: one pointing 30 degrees below the horizontal
  // is -30 under 0, 60 under 90 and +30 under 180. Each entry holds the address of a member
  // pointer, so the loop can store the button it creates there.
  const TChoice choices[] = {
      {&btnTag000, 0, "Negitively from the horizontal", "(-90° = straight down, 0° = horizontal, +90° = straight up)"},
      {&btnTag090, 90, "Positively from the vertical", "(0° = straight down, +90° = horizontal, +180° = straight up)"},
      {&btnTag180, 180, "Positively from the horizontal",
       "(+90° = straight down, 0° = horizontal, -90° = straight up)"}};
  int row = 0;
  for (const TChoice& choice : choices) {
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setText(QString::number(choice.tag) + QStringLiteral("°"));
    group->addButton(button, choice.tag);
    *choice.button = button;
    // Each button spans the two text rows beside it, which is why row advances by two: tag 90
    // takes rows 2 and 3.
    grid->addWidget(button, row, 0, 2, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(choice.line1), this), row, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(choice.line2), this), row + 1, 1);
    // The lambda outlives the local array, so it captures a copy of the tag and not the loop
    // reference.
    const int tag = choice.tag;
    connect(button, &QToolButton::clicked, this, [this, tag] { Tag_Click(tag); });
    row += 2;
  }
  layout->addLayout(grid);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(btnCancel, 0, Qt::AlignRight);
}

void TdlgSurveyFormat::SetOffset(int value) {
  fOffset = value;
  btnTag000->setChecked(value == 0);
  btnTag090->setChecked(value == 90);
  btnTag180->setChecked(value == 180);
}

void TdlgSurveyFormat::Tag_Click(int tag) {
  // The click has already checked the new button in the exclusive group, so each exit without a
  // change calls SetOffset(fOffset) to mark the old one again.
  if (tag == fOffset || !dm) {
    SetOffset(fOffset);
    reject();
    return;
  }
  bool ask_again = false;
  const int answer = Ask_Yes_No_With_Remember(
      "Orientation Axis Change", "Warning", "Change the survey axis so that " + GetOrientationDesc(tag),
      "Change the Current Values", "Change all the existing inclination values to reflect the new axis orientation.",
      "Change how Orvane uses the Axis",
      "Changing how the axis is used will not change the inclination values, it will cause Orvane to recalculate "
      "all of the X, Y, Z values to reflect the new axis orientation.",
      "", ask_again, true);
  if (answer == 6) {
    dm->RotateInclinationTo(tag);
  } else if (answer == 7) {
    // The values stay and their meaning changes, so the order matters: the new offset is stored
    // first, then locations with Orientation above 1 are flagged, and the recalculation comes last
    // so that it can work from both.
    dm->SetProjInfoVal("General", "OrientationOffset", std::to_string(tag));
    dm->ADOConnection1.Execute(dm->ProviderSupp().AdjustQueryString(
        "UPDATE [Location] SET [NeedXYZCalc] = " + dm->ProviderSupp().SQLBoolValue(true) +
        " WHERE [Orientation] > 1"));
    dm->CalculateXYZValues(true, false, dttUnknown);
  } else {
    SetOffset(fOffset);
    reject();
    return;
  }
  // fOffset takes the new tag only once the chosen change has run, so until then it still holds
  // the convention to fall back to.
  SetOffset(tag);
  accept();
}
