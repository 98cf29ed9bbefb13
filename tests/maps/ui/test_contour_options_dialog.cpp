/*
 * Opens the contour interval dialog with fixed proposed values and checks what it shows, what it
 * refuses and what it hands back. Two tests work on a dialog object directly. The last goes
 * through the installed function, where a zero timer has to operate the dialog from inside its
 * modal loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/message_boxes.h"
#include "maps/ui/contour_options_dialog.h"

namespace {

// Takes the place of the message boxes while it exists and answers with the default, so a refusal
// by the dialog is recorded and does not wait for a click. The destructor removes it, so that no
// pointer to a destroyed object stays installed.
class TRecordingMessages : public IMessageFace {
 public:
  std::vector<std::string> texts;
  TRecordingMessages() { Set_Message_Face(this); }
  ~TRecordingMessages() override { Set_Message_Face(nullptr); }
  TMessageAnswer Show(const TMessageRequest& request) override {
    texts.push_back(request.text);
    return request.default_answer;
  }
};

// The range ends are numbers, but the intervals are texts, just as they stand in the edits. Colour
// is off, which hides its panel.
TContourIntervalValues proposal() {
  TContourIntervalValues values;
  values.z_min = -12.5;
  values.z_max = 340;
  values.show_contour = true;
  values.show_labeling = true;
  values.show_color = false;
  values.contour_interval = "20";
  values.labeling_interval = "100";
  values.color_interval = "20";
  values.proposal = "Proposed for this range: contour 20.0, labeling 100.0.";
  return values;
}

TEST(contour_options_dialog, shows_the_range_and_only_the_panels_asked_for) {
  TContourOptionsDialog dialog(proposal());
  // Widgets inside a dialog count as visible only after the dialog itself is shown, so the
  // visibility checks need this call.
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Contour Intervals");
  EXPECT_EQ(dialog.MinLbl->text(), "Minimum Value = -12.5");
  // Whole numbers are shown with one decimal, so 340 appears as 340.0.
  EXPECT_EQ(dialog.MaxLbl->text(), "Maximum Value = 340.0");
  EXPECT_TRUE(dialog.ContourPanel->isVisible());
  EXPECT_TRUE(dialog.LabelingPanel->isVisible());
  EXPECT_FALSE(dialog.ColorfillPanel->isVisible());
  EXPECT_EQ(dialog.ContourInterval->text(), "20");
  EXPECT_TRUE(dialog.ProposedLbl->isVisible());
  EXPECT_EQ(dialog.ProposedLbl->text(), "Proposed for this range: contour 20.0, labeling 100.0.");
  // The buttons follow the last visible panel directly.
  EXPECT_LT(dialog.ButtonPanel->geometry().top() - dialog.LabelingPanel->geometry().bottom(), 30);
  // Pictures appear only while the mouse is over their edit.
  EXPECT_FALSE(dialog.ContourIntervalImage->isVisible());
  QEvent enter(QEvent::Enter);
  // Delivers the event at once and without a real mouse pointer.
  QApplication::sendEvent(dialog.LabelInterval, &enter);
  EXPECT_TRUE(dialog.LabelingIntervalImage->isVisible());
  EXPECT_TRUE(dialog.LabelingIntervalCaption->isVisible());
  EXPECT_FALSE(dialog.ContourIntervalImage->isVisible());
  // No leave event is sent in between, so entering one edit must itself hide the picture of the
  // other.
  QApplication::sendEvent(dialog.ContourInterval, &enter);
  EXPECT_TRUE(dialog.ContourIntervalImage->isVisible());
  EXPECT_FALSE(dialog.LabelingIntervalImage->isVisible());
}

TEST(contour_options_dialog, ok_needs_positive_numbers_in_the_visible_edits) {
  TRecordingMessages messages;
  TContourOptionsDialog dialog(proposal());
  dialog.show();
  // Text that is no number and a negative number both keep the dialog open; 25 then closes it.
  dialog.ContourInterval->setText("abc");
  dialog.OkButton->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(messages.texts.size(), 1u);
  dialog.ContourInterval->setText("-5");
  dialog.OkButton->click();
  EXPECT_TRUE(dialog.isVisible());
  // The hidden colour edit is not checked.
  dialog.ColorInterval->setText("");
  dialog.ContourInterval->setText("25");
  dialog.OkButton->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(contour_options_dialog, the_installed_dialog_hands_back_the_edited_texts) {
  Install_Contour_Interval_Dialog();
  TContourIntervalValues values = proposal();
  // Must be queued before the call below, which blocks until the dialog closes. The dialog is
  // found as the active modal widget.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TContourOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->LabelInterval->setText("60");
    dialog->OkButton->click();
  });
  EXPECT_TRUE(Run_Contour_Options_Dialog(values));
  EXPECT_EQ(values.labeling_interval, "60");
  EXPECT_EQ(values.contour_interval, "20");
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TContourOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ContourInterval->setText("40");
    dialog->CancelButton->click();
  });
  EXPECT_FALSE(Run_Contour_Options_Dialog(values));
  // Cancel still writes the edited text back into values, so a caller has to go by the false
  // result and not by unchanged texts.
  EXPECT_EQ(values.contour_interval, "40");
  Set_Contour_Interval_Dialog(nullptr);
}

}  // namespace
