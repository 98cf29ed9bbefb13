#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/menu_node.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "core/zardoz_fixture.h"
#include "graphics_tables/graphics_fixture.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/contour_confirmation.h"

namespace {

// What the stand-in dialog was shown, and how it answers.
struct TDialogScript {
  int shown = 0;
  TContourIntervalValues seen;
  bool answer = true;
  std::string contour, labeling, color;  // typed in when not empty
};
TDialogScript script;

bool scripted_dialog(TContourIntervalValues& values) {
  ++script.shown;
  script.seen = values;
  if (!script.contour.empty()) values.contour_interval = script.contour;
  if (!script.labeling.empty()) values.labeling_interval = script.labeling;
  if (!script.color.empty()) values.color_interval = script.color;
  return script.answer;
}

class ContourConfirmationTest : public ov_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    script = TDialogScript{};
    Forget_Chosen_Contour_Intervals();
    Forget_Form_Edits();
    Set_Contour_Interval_Dialog(&scripted_dialog);
    SetVarBool("CONTOURS", "INCLUDE_CONTOURS", true);
    SetVarInt("CONTOURS", "CONTOURING_STYLE", 1);
    SetVarBool("CONTOURS", "INCLUDE_LABELS", true);
    SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 123);
    SetVarFloat("CONTOURS", "LABELING_INTERVAL", 456);
    SetVarFloat("COLORFILL", "CONTOUR_INTERVAL", 789);
    SetVarInt("COLORFILL", "CYCLES", 1);
  }
  void TearDown() override {
    Set_Contour_Interval_Dialog(nullptr);
    GraphicsTest::TearDown();
  }
  static double contour() { return GetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 0); }
  static double labeling() { return GetVarFloat("CONTOURS", "LABELING_INTERVAL", 0); }
  static double color() { return GetVarFloat("COLORFILL", "CONTOUR_INTERVAL", 0); }
};

TEST_F(ContourConfirmationTest, InactiveCallsTouchNothing) {
  SetVarBool("CONTOURS", "CONFIRM", true);
  EXPECT_TRUE(Confirm_Contour_Settings(false, 0, 100));
  EXPECT_EQ(script.shown, 0);
  EXPECT_EQ(contour(), 123);
  EXPECT_EQ(labeling(), 456);
}

TEST_F(ContourConfirmationTest, ProposedIntervalsAreStoredEvenWithoutTheDialog) {
  double interval = 0, major = 0;
  Nice_Contour_Interval(20, interval, major, 0, 100);
  ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 100));
  EXPECT_EQ(script.shown, 0);
  EXPECT_EQ(contour(), interval);
  EXPECT_EQ(labeling(), major);
  EXPECT_EQ(color(), 789) << "colour bands are off";
  // A range of no width falls back to the unit step.
  ASSERT_TRUE(Confirm_Contour_Settings(true, 50, 50));
  EXPECT_EQ(contour(), 1);
  EXPECT_EQ(labeling(), 5);
}

// A contour interval that a script gave and the range's own replaces, with
// no dialog to show it, is warned of in a script run; one the dialog
// showed, one equal to the proposal or one no script gave is not.
TEST_F(ContourConfirmationTest, AReplacedContourIntervalIsWarnedOfInAScriptWhenItsDefineGaveIt) {
  double interval = 0, major = 0;
  Nice_Contour_Interval(20, interval, major, 0, 100);
  ov_test::TRecordingZardozFace face;
  Set_Zardoz_Face(&face);
  Zardoz_Set_Batch_Mode(true);
  // A script run's warnings go to its console.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const auto confirm = [](bool given) {
    TContour_Options options = Read_Contour_Options();
    options.lines.contour_interval_given = given;
    return Confirm_Contour_Settings(true, 0, 100, options);
  };
  ASSERT_TRUE(confirm(false));
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 123);
  ASSERT_TRUE(confirm(true));
  ASSERT_TRUE(confirm(true));
  SetVarBool("CONTOURS", "CONFIRM", true);
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 3);
  ASSERT_TRUE(confirm(true));
  const std::string console = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  Zardoz_Set_Batch_Mode(false);
  Set_Zardoz_Face(nullptr);
  EXPECT_EQ(script.shown, 1);
  const std::string said = "The contour interval (CONTOURS CONTOUR_INTERVAL) 123.0 is replaced by " +
                           Real_To_Text(6, interval) + ", the interval proposed for the range 0.0 to 100.0.";
  int warnings = 0;
  for (std::size_t at = console.find(said); at != std::string::npos; at = console.find(said, at + 1)) ++warnings;
  EXPECT_EQ(warnings, 1) << console << "the first was no script's, the third found the proposal stored, the fourth showed it";
}

// In the window the intervals a user typed and a regular map replaces are
// said with the reason once the map is drawn; the values stored for an
// earlier range (or the shipped defaults) are replaced without a word; and
// the dialog starts from what the user typed or chose, with the range's
// proposal beside it, unless that would draw more levels than can be read.
TEST_F(ContourConfirmationTest, TheWindowSaysWhyTypedIntervalsAreReplacedAndTheDialogKeepsTheUsersChoice) {
  double interval = 0, major = 0;
  Nice_Contour_Interval(20, interval, major, 0, 100);
  ASSERT_EQ(interval, 5);
  ov_test::TRecordingZardozFace face;
  Set_Zardoz_Face(&face);
  const auto notes = [&face] {
    std::vector<std::string> texts;
    for (const TZardozBox& box : face.boxes) {
      std::string text;
      for (const std::string& line : box.lines) text += line + "\n";
      texts.push_back(text);
    }
    face.boxes.clear();
    return texts;
  };
  const auto type = [](const char* section, const char* key, double value) {
    SetVarFloat(section, key, value);
    Note_Form_Edit(section, key);
  };
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", true);
  // Not typed: replaced without a word.
  ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 100));
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(contour(), 5);
  type("CONTOURS", "CONTOUR_INTERVAL", 2);
  type("CONTOURS", "LABELING_INTERVAL", 10);
  type("COLORFILL", "CONTOUR_INTERVAL", 2);
  ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 100));
  Forget_Form_Edits();
  std::vector<std::string> said = notes();
  ASSERT_EQ(said.size(), 1u);
  for (const char* part : {"The contour interval (CONTOURS CONTOUR_INTERVAL) 2.0 is replaced by 5.0, the interval "
                           "proposed for the range 0.0 to 100.0.",
                           "The labeling interval (CONTOURS LABELING_INTERVAL) 10.0 is replaced by 25.0",
                           "The color interval (COLORFILL CONTOUR_INTERVAL) 2.0 is replaced by 5.0",
                           "follow the range of each map unless their Confirm Intervals option is ticked"})
    EXPECT_NE(said[0].find(part), std::string::npos) << part << " in " << said[0];
  EXPECT_EQ(contour(), 5);
  EXPECT_EQ(labeling(), 25);
  EXPECT_EQ(color(), 5);
  // The map of another range replaces what was stored for the first without a word.
  ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 1000));
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(contour(), 50);
  // The dialog: the stored intervals are the range's, so it proposes; what
  // the user types there is offered at the next map, the proposal beside it.
  SetVarBool("CONTOURS", "CONFIRM", true);
  SetVarBool("COLORFILL", "CONFIRM_INTERVAL", true);
  script.contour = "2";
  script.labeling = "10";
  script.color = "4";
  ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 100));
  EXPECT_EQ(script.seen.contour_interval, "5.0");
  EXPECT_EQ(script.seen.labeling_interval, "25.0");
  EXPECT_EQ(script.seen.color_interval, "5.0");
  script.contour = script.labeling = script.color = "";
  ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 100));
  EXPECT_EQ(script.seen.contour_interval, "2.0");
  EXPECT_EQ(script.seen.labeling_interval, "10.0");
  EXPECT_EQ(script.seen.color_interval, "4.0");
  EXPECT_EQ(script.seen.proposal, "Proposed for this range: contour 5.0, labeling 25.0, color 5.0.");
  EXPECT_TRUE(notes().empty()) << "the dialog showed every interval";
  // Typed in the options: offered as typed; one that would draw a hundred
  // thousand levels is not.
  type("CONTOURS", "CONTOUR_INTERVAL", 0.001);
  type("COLORFILL", "CONTOUR_INTERVAL", 20);
  ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 100));
  Forget_Form_Edits();
  EXPECT_EQ(script.seen.contour_interval, "5.0");
  EXPECT_EQ(script.seen.color_interval, "20.0");
  // A choice made in the dialog and then left unconfirmed is said when
  // the range replaces it.
  SetVarBool("CONTOURS", "CONFIRM", false);
  SetVarBool("COLORFILL", "CONFIRM_INTERVAL", false);
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 5);
  SetVarFloat("COLORFILL", "CONTOUR_INTERVAL", 20);
  ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 100));
  said = notes();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("The color interval (COLORFILL CONTOUR_INTERVAL) 20.0 is replaced by 5.0"),
            std::string::npos)
      << said[0];
  EXPECT_EQ(said[0].find("contour interval"), std::string::npos) << said[0];
  Set_Zardoz_Face(nullptr);
}

TEST_F(ContourConfirmationTest, TheDialogShowsOnlyThePanelsAskedFor) {
  struct Case {
    bool confirm, labels, bands, confirm_bands;
    int scheme;
    bool shown, contour_panel, labeling_panel, color_panel;
  };
  const Case cases[] = {
      {true, true, false, false, 0, true, true, true, false},
      {true, false, false, false, 0, true, true, false, false},
      {false, true, true, true, 1, true, false, false, true},
      // Scheme 2 fixes the colour interval at 1 and offers no colour panel.
      {false, true, true, true, 2, true, false, false, false},
      {false, true, true, false, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    script = TDialogScript{};
    SetVarBool("CONTOURS", "CONFIRM", c.confirm);
    SetVarBool("CONTOURS", "INCLUDE_LABELS", c.labels);
    SetVarBool("COLORFILL", "INCLUDE_COLORFILL", c.bands);
    SetVarBool("COLORFILL", "CONFIRM_INTERVAL", c.confirm_bands);
    SetVarInt("COLORFILL", "COLOR_SCHEME", c.scheme);
    ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 100));
    EXPECT_EQ(script.shown, c.shown ? 1 : 0);
    EXPECT_EQ(script.seen.show_contour, c.contour_panel);
    EXPECT_EQ(script.seen.show_labeling, c.labeling_panel);
    EXPECT_EQ(script.seen.show_color, c.color_panel);
    if (c.bands && c.scheme == 2) {
      EXPECT_EQ(color(), 1);
    }
  }
}

TEST_F(ContourConfirmationTest, EditedIntervalsAreStoredAndCancelLeavesTheOptions) {
  SetVarBool("CONTOURS", "CONFIRM", true);
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", true);
  SetVarBool("COLORFILL", "CONFIRM_INTERVAL", true);
  script.contour = "2.5";
  script.labeling = "10";
  script.color = "5";
  ASSERT_TRUE(Confirm_Contour_Settings(true, -20, 80));
  EXPECT_EQ(script.seen.z_min, -20);
  EXPECT_EQ(script.seen.z_max, 80);
  EXPECT_EQ(contour(), 2.5);
  EXPECT_EQ(labeling(), 10);
  EXPECT_EQ(color(), 5);
  script.answer = false;
  script.contour = "7";
  EXPECT_FALSE(Confirm_Contour_Settings(true, 0, 1000));
  EXPECT_EQ(contour(), 2.5);
  EXPECT_EQ(color(), 5);
}

// The engines' form: the options given are set, the store is left alone,
// and the command's keeper sees what was settled (a cancel settles nothing).
TEST_F(ContourConfirmationTest, ConfirmedIntervalsAreSetInTheOptionsAndHandedOnlyToTheirKeeper) {
  TContour_Options options;
  options.lines.include_contours = true;
  options.lines.confirm = true;
  options.lines.contouring_style = 1;
  options.fill.include_colorfill = true;
  options.fill.confirm_interval = true;
  options.fill.cycles = 1;
  std::vector<TContour_Intervals> kept;
  options.keep_confirmed = [&kept](const TContour_Intervals& settled) { kept.push_back(settled); };
  script.contour = "2.5";
  script.labeling = "10";
  script.color = "5";
  ASSERT_TRUE(Confirm_Contour_Settings(true, -20, 80, options));
  EXPECT_EQ(options.lines.contour_interval, 2.5);
  EXPECT_EQ(options.lines.labeling_interval, 10);
  EXPECT_EQ(options.fill.contour_interval, 5);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].lines_set && kept[0].color_set);
  EXPECT_EQ(kept[0].contour_interval, 2.5);
  EXPECT_EQ(kept[0].color_interval, 5);
  EXPECT_EQ(contour(), 123) << "the store is the command's business";
  EXPECT_EQ(color(), 789);
  script.answer = false;
  script.contour = "7";
  EXPECT_FALSE(Confirm_Contour_Settings(true, 0, 1000, options));
  EXPECT_EQ(options.lines.contour_interval, 2.5);
  EXPECT_EQ(kept.size(), 1u);
  // Lines of a lookup table keep their own levels: only the bands' interval
  // is settled.
  script = TDialogScript{};
  options.lines.contouring_style = 0;
  options.fill.confirm_interval = false;
  ASSERT_TRUE(Confirm_Contour_Settings(true, 0, 100, options));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_FALSE(kept[1].lines_set);
  EXPECT_TRUE(kept[1].color_set);
  EXPECT_EQ(options.lines.contour_interval, 2.5);
}

}  // namespace
