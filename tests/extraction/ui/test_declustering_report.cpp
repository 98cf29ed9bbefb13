/*
 * Checks the texts that summarise a declustering run, the dialog that shows them, and its copying
 * of the points to the datasheet. The fixture supplies two points and the grid spacings that turn
 * percentages into distances. The dialog tests then queue answers in message_face, click the copy
 * button, and read the result back from sheet.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "extraction/extraction_fixture.h"
#include "modeling/extraction/declustering_summary.h"
#include "modeling/extraction/ui/declustering_report_dialog.h"

namespace ov_test {
namespace {

class DeclusteringReportTest : public ExtractionTest {
 protected:
  TParticles particles;
  void SetUp() override {
    ExtractionTest::SetUp();
    // The spacings differ so that a mix-up would show: 50% of 10 is 5 horizontally, 25% of 2 is
    // 0.5 vertically.
    fake_project.dimensions.x_spacing = 10;
    fake_project.dimensions.z_spacing = 2;
    particles.Initialize(XYZG_Particles);
    particles.Add_XYZG(1, 100.25, 200.5, 3.125, 0.5);
    particles.Add_XYZG(2, 110, 210, 4, 1.75);
    particles.Finalize(0, false);
  }
};

TEST(DeclusteringTexts, RemovedShareAndMethodNames) {
  EXPECT_EQ(Points_Removed_Text(1000, 750), "250 (25.0%)");
  EXPECT_EQ(Points_Removed_Text(40, 40), "0 (0.0%)");
  // One of three is 33.33...%, so this case pins the rounding to one decimal.
  EXPECT_EQ(Points_Removed_Text(3, 2), "1 (33.3%)");
  EXPECT_EQ(Declustering_Method_Name(Average_Declustering), "Average");
  EXPECT_EQ(Declustering_Method_Name(Distance_Weighted_Declustering), "Distance Weighted");
  EXPECT_EQ(Declustering_Method_Name(Lowest_Value_Declustering), "Lowest Value");
  EXPECT_EQ(Declustering_Resolution_Text(50, 10, Linear_Meters), "50% (5.0 Meters)");
}

TEST_F(DeclusteringReportTest, ThreeDimensionalSummary) {
  TDeclustering_Report_Dialog dialog(Closest_Point_Declustering, false, 50, 25, 1000, 750, particles);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Declustering Summary");
  EXPECT_EQ(dialog.Declustering_Method->text(), "Closest Point");
  EXPECT_EQ(dialog.Horizontal_Resolution->text().toStdString(),
            Declustering_Resolution_Text(50, 10, fake_project.units.Out_XY_Units));
  EXPECT_TRUE(dialog.Horizontal_Resolution->text().startsWith("50% (5"));
  // isVisible() is true only once the parent window is shown too, so show() has to come first.
  EXPECT_TRUE(dialog.Vertical_Resolution_Panel->isVisible());
  EXPECT_TRUE(dialog.Vertical_Resolution->text().startsWith("25% (0.5"));
  EXPECT_EQ(dialog.Original_Population->text(), "1000");
  EXPECT_EQ(dialog.Final_Population->text(), "750");
  EXPECT_EQ(dialog.Points_Removed->text(), "250 (25.0%)");
}

TEST_F(DeclusteringReportTest, CopyWritesTheSheetAndCancelStops) {
  TDeclustering_Report_Dialog dialog(Average_Declustering, false, 50, 25, 4, 2, particles);
  dialog.show();
  message_face.answers = {TMessageAnswer::Ok};
  dialog.Copy_Button->click();
  // The single queued answer goes to the message that reports the copy.
  EXPECT_TRUE(dialog.isVisible());  // OK leaves the summary open
  EXPECT_EQ(sheet.Column_Name(5), "G");
  EXPECT_EQ(sheet.ColUnit(4), fake_project.units.Out_Z_Units);
  const std::int32_t first = sheet.First_Data_Row();
  // Columns 2 and 5 hold X and G, and the second point lies one row below the first.
  EXPECT_EQ(sheet.Cells(2, first + 1), "110.0");
  EXPECT_EQ(sheet.Cells(5, first), "0.5");
  EXPECT_EQ(sheet.Cells(5, first + 1), "1.75");
  ASSERT_FALSE(message_face.seen.empty());
  // rfind with position 0 is a prefix test, so text after the carriage return is not checked.
  EXPECT_EQ(message_face.seen.back().text.rfind("2 data points copied to datasheet.\r", 0), 0u);
  EXPECT_TRUE(sheet.Modified());

  // The sheet now holds unsaved changes: refusing to discard them copies nothing.
  sheet.Add(2, first, "edited");
  message_face.answers = {TMessageAnswer::Cancel};
  dialog.Copy_Button->click();
  EXPECT_EQ(sheet.Cells(2, first), "edited");
  EXPECT_TRUE(dialog.isVisible());

  // The sheet still holds the edit, so two answers are needed: No gets past the question about the
  // changes, and Cancel on the next message closes the dialog as rejected.
  message_face.answers = {TMessageAnswer::No, TMessageAnswer::Cancel};
  dialog.Copy_Button->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(DeclusteringReportTest, TwoDimensionalCopyHasNoG) {
  TDeclustering_Report_Dialog dialog(Highest_Value_Declustering, true, 50, 0, 2, 2, particles);
  dialog.show();
  EXPECT_FALSE(dialog.Vertical_Resolution_Panel->isVisible());
  dialog.Copy_Button->click();
  EXPECT_EQ(sheet.Column_Name(4), "Z");
  // With the two-dimensional flag set, Z is a plain value without a unit, whereas the
  // three-dimensional copy gives this column the vertical units.
  EXPECT_EQ(sheet.ColUnit(4), Units_Undefined);
  EXPECT_EQ(sheet.Column_Name(5), "");
  EXPECT_EQ(sheet.Cells(4, sheet.First_Data_Row()), "3.125");
}

}  // namespace
}  // namespace ov_test
