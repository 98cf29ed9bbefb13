/*
 * Checks the dialog that switches a project between three ways of measuring inclination, known by
 * the offsets 0, 90 and 180. The descriptions are tested as plain static text; the switching runs
 * against a project database, where answers queued in messages decide whether stored values are
 * converted.
 */
#include <gtest/gtest.h>

#include <QToolButton>

#include "database/dm.h"
#include "database_tools/ui/survey_format_dialog.h"
#include "fk_editor_fixture.h"

namespace ov_test {
namespace {

TEST(SurveyFormatText, descriptions_of_the_three_conventions) {
  EXPECT_EQ(TdlgSurveyFormat::GetOrientationDesc(0), "Inclination is measured from the Horizontal (straight down = -90°)");
  EXPECT_EQ(TdlgSurveyFormat::GetOrientationDesc(90), "Inclination is measured from the Vertical (straight down = 0°)");
  EXPECT_EQ(TdlgSurveyFormat::GetOrientationDesc(180),
            "Inclination is measured from the Horizontal (straight down = +90°)");
  EXPECT_EQ(TdlgSurveyFormat::GetOrientationDesc(45), "Unknown setting!");
  // The first argument is the project's convention and the second that of the imported data; equal
  // values give the "No conversion" text.
  EXPECT_EQ(TdlgSurveyFormat::ConversionString(90, 0),
            "In this project, " + TdlgSurveyFormat::GetOrientationDesc(90) +
                ", imported data will be converted from " + TdlgSurveyFormat::GetOrientationDesc(0));
  EXPECT_EQ(TdlgSurveyFormat::ConversionString(0, 0),
            "In this project, " + TdlgSurveyFormat::GetOrientationDesc(0) + " - No conversion.");
}

class SurveyFormatTest : public EditorProjectTest {
 protected:
  // Returns the first matching station as text, so borehole C3 must have at least one.
  std::string Inclination() {
    return Rows("SELECT [Inclination] FROM [Orientation] WHERE [BhId] = :b",
                {{"b", TDbValue::Integer(sample.C3)}})[0];
  }
};

// The three blocks share one project and depend on their order: offset 0 is left alone, then
// becomes 90, then 180.
TEST_P(SurveyFormatTest, the_current_convention_changes_nothing_and_the_others_convert_or_reinterpret) {
  {
    TdlgSurveyFormat dialog;
    dialog.SetOffset(0);
    dialog.btnTag000->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(messages.seen.empty());
    EXPECT_TRUE(dialog.btnTag000->isChecked());
  }
  {
    TdlgSurveyFormat dialog;
    dialog.SetOffset(0);
    // No stores the new offset but keeps the numbers, so -30 is merely read differently.
    messages.answers = {TMessageAnswer::No};
    dialog.btnTag090->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Offset(), 90);
    EXPECT_EQ(dm->GetProjInfoVal("General", "OrientationOffset", ""), "90");
    EXPECT_EQ(Inclination(), "-30") << "only the reading changes";
    EXPECT_EQ(Count("Location", "[NeedXYZCalc] = :t", {{"t", TDbValue::Boolean(true)}}), 0)
        << "the inclined borehole was recomputed at once";
  }
  {
    TdlgSurveyFormat dialog;
    dialog.SetOffset(90);
    // Cancel changes nothing, and the same dialog can then be clicked again.
    messages.answers = {TMessageAnswer::Cancel};
    dialog.btnTag180->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dm->GetProjInfoVal("General", "OrientationOffset", ""), "90");

    messages.answers = {TMessageAnswer::Yes};
    dialog.btnTag180->click();
    EXPECT_EQ(dialog.Offset(), 180);
    EXPECT_EQ(dm->GetProjInfoVal("General", "OrientationOffset", ""), "180");
    // Yes rewrites the value, starting from the -30 that the No answer left under offset 90.
    // Comparing as numbers avoids depending on how a provider formats the text.
    EXPECT_DOUBLE_EQ(std::stod(Inclination()), Tdm::NewInclination(-30, 90, 180));
  }
}

OV_DB_PROVIDERS(SurveyFormatTest);

}  // namespace
}  // namespace ov_test
