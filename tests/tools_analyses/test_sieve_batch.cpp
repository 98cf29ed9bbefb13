// The sieve analysis run by the built program from scripts: each sample's
// report against percentages, characteristic sizes and coefficients worked
// out by hand, its curve on the logarithmic grain-size axis, the rows left
// out, the band of the sieves used and a column title without a size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "plot2d/recording_surface.h"
#include "plot2d/render/qt_text_measurer.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisBatchTest;
using analysis_test::File_Lines;

class SieveBatchTest : public AnalysisBatchTest {
 protected:
  // Columns: sample, symbol, line, total mass, five sieves, pan.
  void write_samples(const std::vector<std::string>& sieve_titles, const std::vector<std::vector<std::string>>& rows,
                     const std::vector<std::string>& switches = {}) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(12, static_cast<std::int32_t>(rows.size()) + 4);
    const std::vector<std::string> titles = {"Sample", "Symbol", "Line", "Total Mass"};
    for (std::size_t c = 0; c < titles.size(); ++c) sheet.Define_Column(static_cast<std::int32_t>(c) + 2, titles[c]);
    for (std::size_t c = 0; c < sieve_titles.size(); ++c)
      sheet.Define_Column(static_cast<std::int32_t>(c) + 6, sieve_titles[c]);
    sheet.Define_Column(static_cast<std::int32_t>(sieve_titles.size()) + 6, "Pan");
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1);
      for (std::size_t c = 0; c < rows[r].size(); ++c) sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, row, rows[r][c]);
      if (r < switches.size()) sheet.Set_Cells(1, row, switches[r]);
    }
    sheet.XML_Save((site / "Sieves.ovDat").string(), false);
  }
  ov_test::batch_run sieve(const std::string& lines, int last_sieve = 10) {
    fs::remove(site / "Sieve.Ov2D");
    fs::remove(site / "Sieve.txt");
    return run("0 100 10 0 100 10 0 100 10",
               "DATASHEET: Sieves.ovDat\r\nDEFINE: SIEVE SAMPLE_ID_COLUMN 2\r\nDEFINE: SIEVE SYMBOL_COLUMN 3\r\n"
               "DEFINE: SIEVE LINE_STYLE_COLUMN 4\r\nDEFINE: SIEVE TOTAL_MASS_COLUMN 5\r\n"
               "DEFINE: SIEVE FIRST_SIEVE_COLUMN 6\r\nDEFINE: SIEVE LAST_SIEVE_COLUMN " +
                   std::to_string(last_sieve) + "\r\nDEFINE: SIEVE REMAINDER_COLUMN " + std::to_string(last_sieve + 1) +
                   "\r\nDEFINE: SIEVE HORIZONTAL_SCALER 10\r\nDEFINE: SIEVE DATA_RANGE 1\r\n"
                   "DEFINE: SIEVE X_INCREASES_LEFT_TO_RIGHT No\r\nDEFINE: SIEVE Y_INCREASES_BOTTOM_TO_TOP Yes\r\n"
                   "DEFINE: SIEVE GENERATE_REPORT Yes\r\nDEFINE: SIEVE SIEVES_USED_UPPER No\r\n"
                   "DEFINE: SIEVE MILLIMETER_LABELS_MAJOR_UPPER No\r\nDEFINE: SIEVE ASTM_E11_MESH_SIZES_UPPER No\r\n"
                   "DEFINE: SIEVE UDDEN_WENTWORTH_MINOR_LOWER No\r\nDEFINE: SIEVE USCS_CLASSIFICATION_LOWER No\r\n" +
                   lines +
                   "DEFINE: GENERAL REPORT_OUTPUT Sieve.txt\r\nDEFINE: GENERAL 2D_OUTPUT Sieve.Ov2D\r\n"
                   "EXECUTE: sieve\r\n");
  }
};

const std::vector<std::string> Five_Sieves = {"No.4 (4.75)", "No.10 (2.0)", "No.40 (0.425)", "No.100 (0.15)",
                                              "No.200 (0.075)"};

// Sample A, 500 g: 10, 20, 30, 20 and 10 percent retained, 45 g in the pan,
// 5 g lost; finer 90, 70, 40, 20, 10. D10 is the finest sieve, 0.075; D30
// lies halfway (in log size) from 0.15 to 0.425, sqrt(0.15 x 0.425) =
// 0.2525; D50 and D60 a third and two thirds of the way from 0.425 to 2.0,
// 0.7122 and 1.1935. Cu = 1.1935 / 0.075 = 15.91, Cc = 0.2525^2 / (0.075 x
// 1.1935) = 0.71. Sample B has no mass on No.40: that sieve is not listed
// or plotted, but its 0 keeps the sums. C is switched off, D has no name.
TEST_F(SieveBatchTest, each_sample_is_reported_and_drawn_from_its_masses) {
  write_samples(Five_Sieves, {{"A", "14/255", "SOLID/1/255", "500", "50", "100", "150", "100", "50", "45"},
                              {"B", "3/0", "DASH/1/0", "100", "0", "20", "", "30", "40", "10"},
                              {"C", "3/0", "DASH/1/0", "100", "10", "20", "30", "30", "0", "10"},
                              {"", "3/0", "DASH/1/0", "100", "10", "20", "30", "30", "0", "10"}},
                {"1", "1", "0", "1"});
  const ov_test::batch_run result = sieve("");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::vector<std::string> expected_a = {
      "",
      "A",
      "",
      "   Initial Dry Mass .... 500.0",
      "   Total Final Mass  ... 495.0",
      "   Mass Lost ........... 5.0 (1.0%)",
      "",
      "     Screen     Screen      Mass               Cumulative",
      "      Name     Size (mm)  Retained  % Retained % Retained  % Finer",
      "   ---------- ---------- ---------- ---------- ---------- ----------",
      "         No.4       4.75      50.00       10.0       10.0       90.0",
      "        No.10       2.00     100.00       20.0       30.0       70.0",
      "        No.40      0.425     150.00       30.0       60.0       40.0",
      "       No.100       0.15     100.00       20.0       80.0       20.0",
      "       No.200      0.075      50.00       10.0       90.0       10.0",
      "",
      "   D10 ................. 0.075 mm",
      "   D30 ................. 0.2525 mm",
      "   D50 ................. 0.7122 mm",
      "   D60 ................. 1.1935 mm",
      "   Uniformity (Cu) ..... 15.91",
      "   Curvature (Cc) ...... 0.71",
  };
  const std::vector<std::string> lines = File_Lines(site / "Sieve.txt");
  ASSERT_GE(lines.size(), expected_a.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected_a.size()), expected_a);
  const std::vector<std::string> table_b(lines.begin() + expected_a.size() + 10,
                                         lines.begin() + expected_a.size() + 14);
  EXPECT_EQ(lines[expected_a.size() + 1], "B");
  EXPECT_EQ(table_b, (std::vector<std::string>{
                         "         No.4       4.75       0.00        0.0        0.0      100.0",
                         "        No.10       2.00      20.00       20.0       20.0       80.0",
                         "       No.100       0.15      30.00       30.0       50.0       50.0",
                         "       No.200      0.075      40.00       40.0       90.0       10.0"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "C"), 0);

  auto plot = ov_test::Load_Plot(site / "Sieve.Ov2D");
  ASSERT_NE(plot, nullptr);
  // The two samples' curves, then the key's stretch of each.
  const auto curves = ov_test::All_Of<TSCPolyline>(*plot, TSCKind::Polyline);
  ASSERT_EQ(curves.size(), 2u + 2u);
  ASSERT_EQ(curves[0]->Count(), 5);
  ASSERT_EQ(curves[1]->Count(), 4);
  // Grain size grows to the left: x = -10 ln(size).
  EXPECT_NEAR(curves[0]->GetVertex(0).x, -10 * std::log(4.75), 1e-9);
  EXPECT_NEAR(curves[0]->GetVertex(0).y, 90, 1e-9);
  EXPECT_NEAR(curves[0]->GetVertex(4).x, -10 * std::log(0.075), 1e-9);
  EXPECT_LT(curves[0]->GetVertex(0).x, curves[0]->GetVertex(4).x);
  EXPECT_NEAR(curves[1]->GetVertex(2).y, 50, 1e-9);
  EXPECT_EQ(curves[0]->fLineStyle.color, 255);
  EXPECT_EQ(ov_test::All_Of<TSCBase>(*plot, TSCKind::Symbol).size(), 9u + 2u);

  // The key beside the chart (x = -10 ln(0.001) at its right edge): each
  // drawn sample in order, its stretch of line in the curve's line type
  // with the curve's symbol on it, and its name right of the stretch.
  const double right_edge = -10 * std::log(0.001);
  std::vector<const TScText*> names;
  for (const TScText* text : ov_test::All_Of<TScText>(*plot, TSCKind::Text))
    if (text->GetVertex(0).x > right_edge && text->GetVertex(0).y > 0 && text->GetVertex(0).y < 100)
      names.push_back(text);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0]->fText, "Samples");
  EXPECT_EQ(names[1]->fText, "A");
  EXPECT_EQ(names[2]->fText, "B");
  for (std::size_t k = 0; k < 2; ++k) {
    const TSCPolyline* stretch = curves[2 + k];
    EXPECT_EQ(stretch->fLineStyle.color, curves[k]->fLineStyle.color);
    EXPECT_EQ(stretch->fLineStyle.style, curves[k]->fLineStyle.style);
    EXPECT_GT(stretch->GetVertex(0).x, right_edge);
    EXPECT_NEAR(stretch->GetVertex(0).y, names[1 + k]->GetVertex(0).y, 1e-9);
    EXPECT_LT(stretch->GetVertex(1).x, names[1 + k]->GetVertex(0).x);
  }
  EXPECT_GT(names[1]->GetVertex(0).y, names[2]->GetVertex(0).y) << "in the datasheet's order, from the top";
}

// The band of the sieves used labels each sieve with data; a label that
// would overlap the one before it keeps only its tick. The scale bands of
// the annotation file label the millimetre decades inside the range. Only
// the texts above and below the chart are the bands'.
TEST_F(SieveBatchTest, band_labels_never_overlap_and_scales_come_from_the_annotation_file) {
  write_samples({"Big (2.0)", "Twin (2.01)", "Small (0.1)"}, {{"A", "14/0", "SOLID/1/0", "10", "1", "1", "1", "7"}},
                {"1"});
  const ov_test::batch_run result = sieve(
      "DEFINE: SIEVE SIEVES_USED_UPPER Yes\r\nDEFINE: SIEVE USED_SIEVES_FONT_SIZE 1\r\n"
      "DEFINE: SIEVE USED_SIEVES_TITLE Used\r\nDEFINE: SIEVE MILLIMETER_LABELS_MAJOR_LOWER Yes\r\n",
      8);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto plot = ov_test::Load_Plot(site / "Sieve.Ov2D");
  ASSERT_NE(plot, nullptr);
  std::vector<std::string> shown;
  for (const TScText* text : ov_test::All_Of<TScText>(*plot, TSCKind::Text))
    if (text->GetVertex(0).y < 0 || text->GetVertex(0).y > 100) shown.push_back(text->fText);
  auto count = [&](const std::string& t) { return std::count(shown.begin(), shown.end(), t); };
  EXPECT_EQ(count("Big"), 1);
  EXPECT_EQ(count("Twin"), 0);
  EXPECT_EQ(count("Small"), 1);
  EXPECT_EQ(count("Used"), 1);
  for (const char* decade : {"0.001", "0.01", "0.1", "1", "10", "100"}) EXPECT_EQ(count(decade), 1) << decade;
  EXPECT_EQ(count("1000"), 0);
  EXPECT_EQ(count("Millimeters"), 1);
}

// The shipped scale bands at their default sizes: band texts are at least
// 1 % of the chart's height high (a box's name made smaller only as far as
// its box needs), a box's names fit inside the box, and no two labels of a
// band run together.
TEST_F(SieveBatchTest, band_texts_are_readable_and_fit_their_boxes) {
  write_samples(Five_Sieves, {{"A", "14/255", "SOLID/1/255", "500", "50", "100", "150", "100", "50", "45"}}, {"1"});
  const ov_test::batch_run result = sieve(
      "DEFINE: SIEVE ASTM_E11_MESH_SIZES_UPPER Yes\r\nDEFINE: SIEVE MILLIMETER_LABELS_MAJOR_UPPER Yes\r\n"
      "DEFINE: SIEVE UDDEN_WENTWORTH_MINOR_LOWER Yes\r\nDEFINE: SIEVE USCS_CLASSIFICATION_LOWER Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto plot = ov_test::Load_Plot(site / "Sieve.Ov2D");
  ASSERT_NE(plot, nullptr);
  const double right_edge = -10 * std::log(0.001);
  ov_test::TRecordingSurface surface(Qt_Text_Measurer());
  std::vector<std::pair<const TScText*, Rectangle_Type>> band;
  for (const TScText* text : ov_test::All_Of<TScText>(*plot, TSCKind::Text)) {
    const xy_type at = text->GetVertex(0);
    if ((at.y >= 0 && at.y <= 100) || at.x > right_edge) continue;
    EXPECT_GE(text->Size(), 1.0) << text->fText;
    band.emplace_back(text, surface.get_ov_text_metrics(text->Size(), "Arial", text->fAngle, text->fHAlign,
                                                        text->fVAlign, text->fText, at, 1));
  }
  ASSERT_GT(band.size(), 20u);
  for (std::size_t a = 0; a < band.size(); ++a)
    for (std::size_t b = a + 1; b < band.size(); ++b) {
      const Rectangle_Type &p = band[a].second, &q = band[b].second;
      EXPECT_TRUE(p.X_Max <= q.X_Min || q.X_Max <= p.X_Min || p.Y_Max <= q.Y_Min || q.Y_Max <= p.Y_Min)
          << band[a].first->fText << " runs into " << band[b].first->fText;
    }
  // Each box's names lie between the box's sides: the vertical lines of
  // the lower bands either side of the text's anchor.
  std::size_t checked = 0;
  for (const auto& [text, box] : band) {
    const double y = text->GetVertex(0).y;
    if (y > 0) continue;
    // The sides of the boxes of the text's own row.
    std::vector<double> sides;
    for (const TSCBase* line : ov_test::All_Of<TSCBase>(*plot, TSCKind::Line)) {
      const xy_type a = line->GetVertex(0), b = line->GetVertex(1);
      if (a.x == b.x && std::max(a.y, b.y) <= 0 && std::min(a.y, b.y) <= y && std::max(a.y, b.y) >= y)
        sides.push_back(a.x);
    }
    std::sort(sides.begin(), sides.end());
    const auto right = std::upper_bound(sides.begin(), sides.end(), text->GetVertex(0).x);
    if (right == sides.begin() || right == sides.end()) continue;
    EXPECT_GE(box.X_Min, *(right - 1) - 1e-9) << text->fText;
    EXPECT_LE(box.X_Max, *right + 1e-9) << text->fText;
    ++checked;
  }
  EXPECT_GT(checked, 10u);
}

// A sieve column whose title holds no size stops the run before anything
// is drawn.
TEST_F(SieveBatchTest, a_sieve_title_without_a_size_is_refused) {
  write_samples({"No.4 (4.75)", "No.10"}, {{"A", "14/0", "SOLID/1/0", "10", "1", "1", "8"}}, {"1"});
  const ov_test::batch_run result = sieve("", 7);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("The title \"No.10\" of the datasheet's column 7 of the sieve columns 6 to 7 (SIEVE "
                               "FIRST_SIEVE_COLUMN to SIEVE LAST_SIEVE_COLUMN) gives no mesh size"),
            std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(site / "Sieve.Ov2D"));
}

// Masses that cannot be weighed into the sums leave their sample out, named
// with its row and the sieve: a negative mass would have more than all of
// the sample pass the sieve, a NaN would count as 0 in the sums yet miss
// the curve. The run fails, says how many samples it drew and keeps no
// file.
TEST_F(SieveBatchTest, masses_that_are_no_mass_leave_their_sample_out_by_name) {
  write_samples(Five_Sieves, {{"Good", "14/0", "SOLID/1/0", "500", "50", "100", "150", "100", "50", "45"},
                              {"Negative", "14/0", "SOLID/1/0", "100", "-20", "20", "20", "20", "20", "10"},
                              {"NaN", "14/0", "SOLID/1/0", "100", "10", "nan", "20", "20", "20", "10"},
                              {"Text", "14/0", "SOLID/1/0", "100", "10", "20", "abc", "20", "20", "10"},
                              {"Pan", "14/0", "SOLID/1/0", "100", "10", "20", "20", "20", "20", "-1"},
                              {"No total", "14/0", "SOLID/1/0", "", "10", "20", "20", "20", "20", "10"},
                              {"Nothing", "14/0", "SOLID/1/0", "0", "10", "20", "20", "20", "20", "10"}},
                {"1", "1", "1", "1", "1", "1", "1"});
  const ov_test::batch_run result = sieve("");
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  for (const char* named : {"6 samples were left out",
                            "sample \"Negative\" (row 2): sieve No.4 (4.75 mm) '-20' is no mass of 0 or more",
                            "sample \"NaN\" (row 3): sieve No.10 (2.00 mm) 'nan'",
                            "sample \"Text\" (row 4): sieve No.40 (0.425 mm) 'abc'",
                            "sample \"Pan\" (row 5): pan '-1'",
                            "sample \"No total\" (row 6): Missing Total mass Definition",
                            "and 1 more", "1 sample drawn, 6 left out."})
    EXPECT_NE(result.errors.find(named), std::string::npos) << named << "\n" << result.errors;
  // The failed run keeps neither its report nor its plot; the good sample
  // alone is reported and drawn as ever.
  EXPECT_FALSE(std::filesystem::exists(site / "Sieve.txt"));
  EXPECT_FALSE(std::filesystem::exists(site / "Sieve.Ov2D"));
  write_samples(Five_Sieves, {{"Good", "14/0", "SOLID/1/0", "500", "50", "100", "150", "100", "50", "45"}}, {"1"});
  const ov_test::batch_run good = sieve("");
  EXPECT_EQ(good.exit_code, 0) << good.errors;
  const std::vector<std::string> lines = File_Lines(site / "Sieve.txt");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Good"), 1);
  for (const char* left_out : {"Negative", "NaN", "Text", "Pan", "No total", "Nothing"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), left_out), 0) << left_out;
  auto plot = ov_test::Load_Plot(site / "Sieve.Ov2D");
  ASSERT_NE(plot, nullptr);
  // The good sample's curve, then its stretch in the key: the only one.
  const auto curves = ov_test::All_Of<TSCPolyline>(*plot, TSCKind::Polyline);
  ASSERT_EQ(curves.size(), 1u + 1u);
  EXPECT_NEAR(curves[0]->GetVertex(4).y, 10, 1e-9);
}

}  // namespace
