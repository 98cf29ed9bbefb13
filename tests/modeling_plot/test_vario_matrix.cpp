#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "commands/settings_fixture.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/gridding/geostat.h"
#include "modeling/plot/plot_rescaling.h"
#include "modeling/plot/vario_matrix.h"
#include "plot2d/gprime.h"
#include "plot2d/recording_surface.h"
#include "plot2d/sc_text.h"

namespace {

class VarioMatrixTest : public ov_test::SettingsTest {
 protected:
  TGeoStat geostat;
  void SetUp() override {
    SettingsTest::SetUp();
    Set_Plot_Document_Maker([] { return std::make_unique<TGPrime>(new ov_test::TRecordingSurface, true); });
    geostat.Spoke_Spacing = 45;
    geostat.Spoke_Tolerance = 1;
    geostat.Distance_Increment = 10;
    geostat.Distance_Tolerance = 5;
    geostat.Cutoff_Distance = 40;
    geostat.Lag_Stream = {{0, 10, 2, 3}, {44.6, 20, 4, 2}, {90, 30, 6, 1}, {135, 10, 3, 4}};
    geostat.min_lag_variance = 2;
    geostat.max_lag_variance = 6;
    for (int t = 0; t < 8; ++t)
      geostat.Variograms[static_cast<std::size_t>(t)] = {Variogram_Model_Name(t), 0.5, 5, 90, 0, 60, 20, 0.9};
    geostat.best_variogram = 6;
  }
  void TearDown() override {
    Set_Plot_Document_Maker(nullptr);
    SettingsTest::TearDown();
  }
  // Where each text item was placed.
  static std::map<std::string, std::vector<xy_type>> texts(TGPrime& plot) {
    std::map<std::string, std::vector<xy_type>> found;
    for (TSCBase* item : plot.Items())
      if (auto* t = dynamic_cast<TScText*>(item)) found[t->fText].push_back(t->GetVertex(0));
    return found;
  }
};

TEST_F(VarioMatrixTest, model_rows_wrap_their_direction_cells_and_follow_each_other) {
  SetVarBool("VARIO", "INCLUDE_SPHERICAL_WITH_NUGGET", true);
  SetVarBool("VARIO", "INCLUDE_SPHERICAL_WITHOUT_NUGGET", true);
  SetVarInt("VARIO", "VARIOGRAMS_PER_ROW", 2);
  TVarioMatrix matrix;
  ASSERT_TRUE(matrix.Create_Matrix_Diagram(Make_Rectangle(0, 0, 100, 50), geostat, Read_Vario_Matrix_Options()));
  const auto placed = texts(*matrix.S2D);
  auto at = [&](const std::string& text, double x, double y) {
    if (!placed.count(text)) return false;
    for (const xy_type& p : placed.at(text))
      if (std::fabs(p.x - x) < 1E-9 && std::fabs(p.y - y) < 1E-9) return true;
    return false;
  };
  // First model row at cy = -1.2: directions 0 and 45 on its first line, 90
  // and 135 on a second line 1.2 lower; the next row starts 3.6 below.
  EXPECT_TRUE(at("0.0", 3.8, -0.2));
  EXPECT_TRUE(at("45.0", 5.0, -0.2));
  EXPECT_TRUE(at("90.0", 3.8, -1.4));
  EXPECT_TRUE(at("135.0", 5.0, -1.4));
  EXPECT_TRUE(at("0.0", 3.8, -3.8));  // the second model's first direction, 3.6 lower
  EXPECT_EQ(placed.count("180.0"), 0u);
  EXPECT_NEAR(placed.at("Spherical With Nugget")[0].y, -0.2, 1E-12);
  EXPECT_NEAR(placed.at("Spherical Without Nugget")[0].y, -3.8, 1E-12);
  EXPECT_EQ(placed.at("Spoke Spacing ")[0].y, 0.9);
  // The anisotropy ratio 20 / 60, in the values' column beyond the longest
  // name ("Major Axis Direction ", 21 characters half as wide as high).
  EXPECT_GT(placed.at("0.33")[0].x, 0.05 + 21 * 0.5 * 0.1);
}

// The variance bars' titles read upwards beside their numbers, and both
// stay in the gap left of their cell: none reaches into the cell before it,
// even with variances whose numbers are wide.
TEST_F(VarioMatrixTest, variance_titles_and_numbers_stay_in_the_gap_before_their_cell) {
  SetVarBool("VARIO", "INCLUDE_SPHERICAL_WITH_NUGGET", true);
  SetVarInt("VARIO", "VARIOGRAMS_PER_ROW", 2);
  for (Lag_Type& lag : geostat.Lag_Stream) lag.Variance *= 25000;
  TVarioMatrix matrix;
  ASSERT_TRUE(matrix.Create_Matrix_Diagram(Make_Rectangle(0, 0, 100, 50), geostat, Read_Vario_Matrix_Options()));
  TGPrime& plot = *matrix.S2D;
  ov_test::TRecordingSurface measure;
  std::vector<const TScText*> titles;
  std::size_t numbers = 0;
  for (TSCBase* item : plot.Items()) {
    const auto* t = dynamic_cast<TScText*>(item);
    if (!t) continue;
    const Rectangle_Type box =
        measure.get_ov_text_metrics(t->Size(), "Arial", t->fAngle, t->fHAlign, t->fVAlign, t->fText, t->GetVertex(0), 1);
    // The bars stand at the cells' left edges, x = 2.8 + 1.2 k; the cell
    // before ends 0.2 further left.
    const double bar = 2.8 + 1.2 * std::ceil((box.X_Max - 2.8 - 1E-9) / 1.2);
    const bool beside_a_bar = t->fText == "Semi-Variance" || (t->fHAlign == 2 && t->fVAlign == 1 && box.X_Max <= bar && box.X_Max > bar - 0.2);
    if (!beside_a_bar || box.X_Max < 2.55) continue;
    EXPECT_GE(box.X_Min, bar - 0.2) << t->fText << " at " << t->GetVertex(0).x;
    EXPECT_LE(box.X_Max, bar) << t->fText;
    if (t->fText == "Semi-Variance") titles.push_back(t);
    else ++numbers;
  }
  ASSERT_GE(titles.size(), 3u);
  EXPECT_GT(numbers, 10u);
  for (const TScText* t : titles) EXPECT_EQ(t->fAngle, 0) << "reading upwards";
}

TEST_F(VarioMatrixTest, without_models_only_the_top_row_and_the_frame_and_no_maker_is_not_available) {
  TVarioMatrix matrix;
  const TVario_Matrix_Options no_models;
  ASSERT_TRUE(matrix.Create_Matrix_Diagram(Make_Rectangle(0, 0, 100, 50), geostat, no_models));
  const Rectangle_Type bounds = matrix.S2D->GetBounds();
  EXPECT_GT(bounds.Y_Min, -0.5);  // nothing below the top row's scale bars
  EXPECT_EQ(texts(*matrix.S2D).count("Spherical With Nugget"), 0u);
  Set_Plot_Document_Maker(nullptr);
  EXPECT_THROW(matrix.Create_Matrix_Diagram(Make_Rectangle(0, 0, 100, 50), geostat, no_models), EOvError);
}

}  // namespace
