/*
 * Checks the rescaling of 2D plots at three levels: the bare coordinate transform, a plot held in
 * memory, and a plot read from one file and written to another. The document test is one sequence:
 * it goes on with a plot already rescaled, and message boxes pile up in the fixture's face, so the
 * box indexes depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "core/zardoz_fixture.h"
#include "modeling/plot/plot_rescaling.h"
#include "plot2d/gprime.h"
#include "plot2d/recording_surface.h"
#include "plot2d/sc_header7.h"
#include "support/test_environment.h"

namespace {

using ov_test::TRecordingSurface;

// The second line runs back from (x2, y2) to x1 at the same height, so the bounds span the two
// corners passed in. The diagram starts as scMap so that the change to scUnknown can be seen.
std::unique_ptr<TGPrime> two_lines(double x1, double y1, double x2, double y2) {
  auto plot = std::make_unique<TGPrime>(new TRecordingSurface, true);
  plot->save_layer("Default", true, false, 0);
  plot->Save_Line(0, Make_LType(0, 1, psSolid), x1, y1, x2, y2, true);
  plot->Save_Line(0, Make_LType(0, 1, psSolid), x2, y2, x1, y2, true);
  plot->Header().Diagram = scMap;
  return plot;
}

TEST(PlotRescaling, transform_maps_coordinates_heights_and_widths) {
  TGTransForm by_scale;
  by_scale.ScaleX = 1;
  by_scale.ScaleY = 1 / 2.0;
  xy_type p{3, 4};
  // Coordinates are divided by the scale: y = 4 / 0.5 = 8. Heights follow Y (1.5 / 0.5 = 3),
  // widths follow X and stay 1.5.
  by_scale.ConvertXY(p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 8);
  double height = 1.5, width = 1.5;
  by_scale.ConvertHeight(height);
  by_scale.ConvertWidth(width);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(width, 1.5);

  TGTransForm onto;
  onto.SetScaleAndOrigin(Make_Rectangle(0, 0, 10, 5), Make_Rectangle(1, 3, 2, 3.5));
  xy_type corner{10, 5};
  onto.ConvertXY(corner);
  EXPECT_DOUBLE_EQ(corner.x, 2);
  EXPECT_DOUBLE_EQ(corner.y, 3.5);
}

class PlotRescalingTest : public ov_test::ZardozTest {};

TEST_F(PlotRescalingTest, documents_in_memory_and_on_file) {
  auto plot = two_lines(0, 0, 10, 5);
  ASSERT_TRUE(Rescale_2D_Plot(*plot, false, Make_Rectangle(1, 3, 2, 3.5), 0, 0, 0, 0));
  const Rectangle_Type bounds = plot->GetBounds();
  EXPECT_DOUBLE_EQ(bounds.X_Max, 2);
  EXPECT_DOUBLE_EQ(bounds.Y_Max, 3.5);
  EXPECT_EQ(plot->Header().Diagram, scUnknown);
  // Refused for an X factor of 0; the next call fails because its target rectangle runs from X 1
  // to 1.
  EXPECT_FALSE(Rescale_2D_Plot(*plot, true, {}, 0, 0, 0, 1));
  EXPECT_FALSE(Rescale_2D_Plot(*plot, false, Make_Rectangle(1, 1, 1, 2), 0, 0, 0, 0));
  ASSERT_EQ(face.boxes.size(), 2u);
  EXPECT_EQ(face.boxes[0].lines.front(), "The new scale must be greater than 0.0");
  EXPECT_EQ(face.boxes[1].lines.front(), "The coordinate range must be greater than 0.0");
  EXPECT_DOUBLE_EQ(plot->GetBounds().X_Max, 2);  // unchanged

  // A plot of one vertical line has no width to stretch: refused, not
  // rescaled into coordinates that are not numbers.
  auto upright = two_lines(5, 0, 5, 10);
  EXPECT_FALSE(Rescale_2D_Plot(*upright, false, Make_Rectangle(0, 0, 1, 1), 0, 0, 0, 0));
  ASSERT_EQ(face.boxes.size(), 3u);
  EXPECT_EQ(face.boxes[2].lines.front(), "The coordinate range must be greater than 0.0");
  EXPECT_EQ(upright->GetBounds().X_Min, 5);
  EXPECT_EQ(upright->GetBounds().Y_Max, 10);

  ov_test::TempFolder folder;
  const std::string in = (folder.path() / "in.Ov2D").string(), out = (folder.path() / "out.Ov2D").string();
  ASSERT_TRUE(two_lines(100, 0, 200, 10)->SaveToFile(in));
  // The file version needs an installed maker to create its document and throws without one.
  EXPECT_THROW(Rescale_2D_Plot_File(in, out, true, {}, 10, 0.5, 0, 1), EOvError);
  Set_Plot_Document_Maker([] { return std::make_unique<TGPrime>(new TRecordingSurface, true); });
  // The new X origin is 10 and the factor 0.5: 100 goes to 10, and 200 to 10 + 100 * 0.5 = 60.
  ASSERT_TRUE(Rescale_2D_Plot_File(in, out, true, {}, 10, 0.5, 0, 1));
  Set_Plot_Document_Maker(nullptr);
  TGPrime loaded(new TRecordingSurface, true);
  ASSERT_TRUE(loaded.LoadFromFile(out));
  EXPECT_DOUBLE_EQ(loaded.GetBounds().X_Min, 10);
  EXPECT_DOUBLE_EQ(loaded.GetBounds().X_Max, 60);
  EXPECT_EQ(loaded.Header().Diagram, scUnknown);
}

}  // namespace
