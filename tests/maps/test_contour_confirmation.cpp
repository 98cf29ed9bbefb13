#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
// no dialog to show it, is said (in the window as a line of the progress
// log; a script run warns); one the dialog showed, one equal to the
// proposal or one no script gave is not.
TEST_F(ContourConfirmationTest, AReplacedContourIntervalIsSaidWhenNoDialogShowedIt) {
  double interval = 0, major = 0;
  Nice_Contour_Interval(20, interval, major, 0, 100);
  ov_test::TRecordingZardozFace face;
  Set_Zardoz_Face(&face);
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
  Set_Zardoz_Face(nullptr);
  EXPECT_EQ(script.shown, 1);
  EXPECT_TRUE(face.boxes.empty()) << "no box stands in the way of the map in the window";
  const std::string said = "The contour interval (CONTOURS CONTOUR_INTERVAL) 123.0 is replaced by " +
                           Real_To_Text(6, interval) + ", the interval proposed for the range 0.0 to 100.0.";
  EXPECT_EQ(std::count(face.lines.begin(), face.lines.end(), said), 1)
      << "the first was no script's, the third found the proposal stored, the fourth showed it";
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
