/*
 * Plays a user who calibrates a scanned log by clicking on its image. A click at the top asks for
 * a depth, a click at the base asks for a depth and a clipping choice, and new clipping points
 * take two more clicks before the form accepts. These clicks open modal dialogs and block, so the
 * answers are queued before the click that needs them. The remaining tests cover rounding, refused
 * clicks, zooming, the wrapping dialog function and the small forms.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <fstream>

#include "core/program_fixture.h"
#include "database_tools/ui/log_calibrator.h"
#include "fk_editor_fixture.h"

namespace ov_test {
namespace {

void Answer_Depth(double depth) {
  Answer_Modal<TGetStubForm>([depth](TGetStubForm& stub) {
    EXPECT_TRUE(stub.DepthEd->isVisible());
    stub.DepthEd->setText(QString::number(depth));
    stub.OkButton->click();
  });
}
void Answer_Clip_Point() {
  Answer_Modal<TGetStubForm>([](TGetStubForm& stub) {
    // A clip point's depth follows from the calibration already made, so the stub hides its depth
    // box and merely asks for confirmation.
    EXPECT_FALSE(stub.DepthEd->isVisible());
    EXPECT_EQ(stub.Label->text(), "Clip Point");
    stub.OkButton->click();
  });
}
void Answer_Clip(TClipStyle style) {
  Answer_Modal<TLogClipFrm>([style](TLogClipFrm& dialog) {
    (style == csCurrPts ? dialog.btnCurrPts : style == csNewPts ? dialog.btnNewPts : dialog.btnNoClip)->click();
  });
}

class LogCalibratorTest : public ProgramTest {
 protected:
  std::string log_file;
  void SetUp() override {
    ProgramTest::SetUp();
    log_file = (environment.root() / "log.png").string();
    // With 1000 rows the depths in the cases below come out as round numbers.
    QImage picture(80, 1000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString(log_file)));
  }
  // A calibrator on the test log at 100 %.
  std::unique_ptr<TLogCalForm> Calibrator() {
    auto form = std::make_unique<TLogCalForm>();
    EXPECT_TRUE(form->load_bitmap(log_file));
    // At 100 % a clicked position equals the image row, so the tests can pass rows directly.
    form->Size->setValue(100);
    form->show();
    return form;
  }
};

TEST_F(LogCalibratorTest, top_and_base_clicks_then_each_clipping_choice) {
  struct TCase {
    TClipStyle style;
    int header, footer;
    double upper, lower;
  };
  // Rows 100 and 900 carry depths 10 and 50, which is 0.05 per row. Without clipping the ends are
  // 10 - 100 * 0.05 = 5 and 50 + 100 * 0.05 = 55. New points at 300 and 700 give 10 + 200 * 0.05 =
  // 20 and 40.
  for (const TCase& c :
       {TCase{csCurrPts, 100, 900, 10, 50}, TCase{csNoClip, 0, 1000, 5, 55}, TCase{csNewPts, 300, 700, 20, 40}}) {
    auto form = Calibrator();
    EXPECT_EQ(form->Prompt->text(), "Click on point at top of log ...");
    Answer_Depth(10);
    form->ImgMouseDown(100);
    EXPECT_EQ(form->current_mode, amBaseCal);
    EXPECT_EQ(form->Prompt->text(), "Click on point at base of log ...");
    // The base click opens two dialogs in turn, the depth and then the clipping choice, so both
    // answers are queued.
    Answer_Depth(50);
    Answer_Clip(c.style);
    form->ImgMouseDown(900);
    if (c.style == csNewPts) {
      // Choosing new points keeps the calibration open until both of them have been clicked.
      EXPECT_FALSE(form->ok);
      EXPECT_EQ(form->Prompt->text(), "Click on clipping point at top of log ...");
      Answer_Clip_Point();
      form->ImgMouseDown(300);
      Answer_Clip_Point();
      form->ImgMouseDown(700);
    }
    EXPECT_TRUE(form->ok) << c.style;
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->header_pixels, c.header);
    EXPECT_EQ(form->footer_pixels, c.footer);
    EXPECT_DOUBLE_EQ(form->upper_depth, c.upper);
    EXPECT_DOUBLE_EQ(form->lower_depth, c.lower);
  }
}

TEST_F(LogCalibratorTest, depth_shifts_are_whole_units_rounded_to_even) {
  TLogCalForm form;
  form.upper_depth = 0;
  form.lower_depth = 30;
  form.header_pixels = 0;
  form.footer_pixels = 1000;  // 0.03 per row
  // Both ends move inwards by 50 rows, or 1.5, which rounds to 2: 0 + 2 = 2 and 30 - 2 = 28.
  form.Recalibrate(50, 950);
  EXPECT_DOUBLE_EQ(form.upper_depth, 2) << "1.5 rounds to the even 2";
  EXPECT_DOUBLE_EQ(form.lower_depth, 28);
  // Recalibrate has overwritten the depths, so the starting values are set again. Now 150 rows
  // give 4.5 at the top.
  form.upper_depth = 0;
  form.lower_depth = 30;
  form.header_pixels = 0;
  form.footer_pixels = 1000;
  form.Recalibrate(150, 1000);
  EXPECT_DOUBLE_EQ(form.upper_depth, 4) << "4.5 rounds to the even 4";
}

TEST_F(LogCalibratorTest, cancelled_stubs_and_same_row_clicks_keep_the_mode) {
  auto form = Calibrator();
  Answer_Modal<TGetStubForm>([](TGetStubForm& stub) { stub.CancelButton->click(); });
  form->ImgMouseDown(100);
  EXPECT_EQ(form->current_mode, amTopCal);
  // -1 marks a row that has not been picked, and a cancelled stub leaves it so.
  EXPECT_EQ(form->header_pixels, -1);
  Answer_Depth(10);
  form->ImgMouseDown(100);
  form->ImgMouseDown(100);  // no depth scale: refused before any depth is asked
  EXPECT_EQ(form->current_mode, amBaseCal);
  EXPECT_EQ(form->footer_pixels, -1);
  EXPECT_FALSE(message_face.seen.empty());
}

TEST_F(LogCalibratorTest, zooming_scales_the_image_and_the_view_and_clicks_still_give_image_rows) {
  auto form = Calibrator();
  form->resize(300, 400);
  // The resize has to be laid out before the scroll bar has a range that can hold 200.
  QApplication::processEvents();
  EXPECT_EQ(form->Image->size(), QSize(80, 1000));
  form->WorkSpace->verticalScrollBar()->setValue(200);
  form->Size->setValue(200);
  EXPECT_EQ(form->Image->size(), QSize(160, 2000));
  EXPECT_DOUBLE_EQ(form->Scale, 2);
  // Doubling the zoom doubles the scroll position, so the same image row stays at the top of the
  // view.
  EXPECT_EQ(form->WorkSpace->verticalScrollBar()->value(), 400);
  Answer_Depth(7.5);
  form->ImgMouseDown(600);
  // The click is given in zoomed pixels: 600 / 2 = row 300.
  EXPECT_EQ(form->header_pixels, 300);
  EXPECT_DOUBLE_EQ(form->upper_depth, 7.5);
}

TEST_F(LogCalibratorTest, the_dialog_returns_a_completed_calibration_and_nothing_otherwise) {
  double upper = 1, lower = 2;
  // Equal rows mean the caller has no calibration yet, and the form then starts with its rows
  // unset.
  int header = 5, footer = 5;
  // Closed without completing: the caller's values stay.
  Answer_Modal<TLogCalForm>([](TLogCalForm& form) {
    EXPECT_EQ(form.header_pixels, -1) << "equal rows are no calibration";
    EXPECT_EQ(form.Size->singleStep(), 25);
    form.reject();
  });
  EXPECT_FALSE(Raster_Log_Calibration_Dialog(log_file, upper, lower, header, footer, 20, 25));
  EXPECT_EQ(header, 5);

  Answer_Modal<TLogCalForm>([](TLogCalForm& form) {
    form.Size->setValue(100);
    // These answers are queued from inside the outer dialog's handler, because the clicks open
    // further dialogs on top of it.
    Answer_Depth(12);
    form.ImgMouseDown(10);
    Answer_Depth(22);
    Answer_Clip(csCurrPts);
    form.ImgMouseDown(510);
  });
  ASSERT_TRUE(Raster_Log_Calibration_Dialog(log_file, upper, lower, header, footer, 20, 25));
  EXPECT_EQ(header, 10);
  EXPECT_EQ(footer, 510);
  EXPECT_DOUBLE_EQ(upper, 12);
  EXPECT_DOUBLE_EQ(lower, 22);

  // An unreadable image is reported and ends the calibration at once.
  const std::string bad = (environment.root() / "broken.png").string();
  { std::ofstream(bad) << "not a picture"; }
  // No answer is queued here: the call returns by itself after the report.
  EXPECT_FALSE(Raster_Log_Calibration_Dialog(bad, upper, lower, header, footer, 20, 25));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "broken.png is not a valid bitmap image.");
  EXPECT_EQ(header, 10);
}

TEST_F(LogCalibratorTest, the_depth_stub_trims_zeros_and_groups_thousands) {
  TGetStubForm stub;
  stub.SetDepth(1234.5);
  EXPECT_EQ(stub.DepthEd->text(), "1,234.5");
  double depth = 0;
  ASSERT_TRUE(stub.Depth(depth));
  // The text is read back through its thousands separator, while text that is no number makes
  // Depth return false.
  EXPECT_DOUBLE_EQ(depth, 1234.5);
  stub.DepthEd->setText("abc");
  EXPECT_FALSE(stub.Depth(depth));
  Answer_Modal<TLogClipFrm>([](TLogClipFrm& dialog) { dialog.reject(); });
  EXPECT_EQ(Ask_Clip_Style(), csCurrPts) << "closing without a choice clips at the calibration points";
}

}  // namespace
}  // namespace ov_test
