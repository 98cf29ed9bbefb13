/*
 * Drives the straight profile's location frame with mouse clicks and direct changes of its panel,
 * then checks what it draws and stores. Values pass from the program variables into the frame when
 * it is initialized and back again on save_data, so both tests set their variables before calling
 * make_frame. Two clicks make one traverse, and with truncation on it is the repaint that cuts the
 * panel to the project.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <cmath>

#include "core/program_variables.h"
#include "database/misc_table_kinds.h"
#include "model_building/ui/profile_location_frame.h"
#include "modeling_building/diagram_sample_project.h"

namespace ov_test {
namespace {

// The straight profile's frame on the diagram sample (X 0-400, Y 0-300),
// clicked as a user clicks the map.
class ProfileFrameTest : public DiagramProjectTest {
 protected:
  std::unique_ptr<TProfileLocationFrame> make_frame() {
    auto frame = std::make_unique<TProfileLocationFrame>(nullptr);
    frame->resize(900, 600);
    frame->show();
    frame->Initialize();
    QCoreApplication::processEvents();
    return frame;
  }
  // The position is rounded to a whole pixel, so the point the frame takes can lie up to a pixel
  // from the one asked for; pixel() gives that tolerance.
  static void click(TIndexMapFrame& frame, double x, double y) {
    QTest::mouseClick(frame.MapImage, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::lround(frame.x_local(x))),
                             static_cast<int>(std::lround(frame.y_local(y)))));
  }
  // Map units per pixel: scale is units per inch and ppi is pixels per inch, so a scale of 50 at
  // 100 ppi gives 0.5.
  static double pixel(const TIndexMapFrame& frame) { return frame.scale / frame.ppi(); }
  static void redraw(TIndexMapFrame& frame) {
    frame.MapImage->repaint();
    QCoreApplication::processEvents();
  }
};

TEST_P(ProfileFrameTest, TwoClicksSetTheTraverseWhichTheOptionsThenHold) {
  SetVarBool("FENCELOC", "SNAP", false);
  SetVarFloat("PROFILE", "X1", 10);
  SetVarFloat("PROFILE", "Y1", 20);
  SetVarFloat("PROFILE", "X2", 30);
  SetVarFloat("PROFILE", "Y2", 40);
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 25);
  auto frame = make_frame();
  EXPECT_TRUE(frame->SwathPanel->isVisible());
  EXPECT_DOUBLE_EQ(frame->Swath->value(), 25);
  EXPECT_EQ(frame->PromptPanel->text(), " Click on point that represents start of profile ...");
  EXPECT_EQ(frame->VertexGroup->title(), "Swath");
  EXPECT_DOUBLE_EQ(frame->VertexGrid->item(0, 1)->text().toDouble(), 10);

  click(*frame, 100, 150);
  EXPECT_EQ(frame->PromptPanel->text(), " Click on profile end-point ...");
  EXPECT_DOUBLE_EQ(frame->VertexGrid->item(0, 1)->text().toDouble(), 10) << "the grid waits for the end point";
  click(*frame, 300, 150);
  EXPECT_EQ(frame->PromptPanel->text(), " Click on point that represents start of profile ...");
  frame->save_data();
  // The extra 0.1 leaves room for the rounding of the number shown as text.
  EXPECT_NEAR(frame->VertexGrid->item(0, 3)->text().toDouble(), 300, pixel(*frame) + 0.1);
  const double tolerance = pixel(*frame);
  EXPECT_NEAR(GetVarFloat("PROFILE", "X1", 0), 100, tolerance);
  EXPECT_NEAR(GetVarFloat("PROFILE", "Y1", 0), 150, tolerance);
  EXPECT_NEAR(GetVarFloat("PROFILE", "X2", 0), 300, tolerance);
  EXPECT_NEAR(GetVarFloat("PROFILE", "Y2", 0), 150, tolerance);
  EXPECT_DOUBLE_EQ(GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0), 25);
}

TEST_P(ProfileFrameTest, TruncationClipsTheTraverseToTheProjectAndAnEmptyTableClearsIt) {
  SetVarBool("FENCELOC", "SNAP", false);
  SetVarBool("LOG_PROFILE", "TRUNCATE", true);
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 10);
  auto frame = make_frame();
  frame->warn_user = false;
  // Both ends lie beyond the edges of the map, where no click could land, so the panel is set
  // directly. The line at y 100 leaves the project at x 0 and x 400, which become its new ends.
  frame->panel = {-100, 100, 500, 100};
  redraw(*frame);
  EXPECT_NEAR(frame->panel.x1, 0, 1e-9);
  EXPECT_NEAR(frame->panel.x2, 400, 1e-9);
  frame->save_data();
  EXPECT_NEAR(GetVarFloat("PROFILE", "X2", 0), 400, 1e-9);

  TProfile empty;
  empty.Load("Temp Profile", nullptr);
  empty.Dataset()->Open();
  frame->Load_Vertices_From_Table(empty);
  EXPECT_EQ(frame->panel.x2, 0);
  // The fallback of -1 tells a stored 0 from a variable that is absent.
  EXPECT_EQ(GetVarFloat("PROFILE", "X2", -1), 0);
}

OV_DB_PROVIDERS(ProfileFrameTest);

}  // namespace
}  // namespace ov_test
