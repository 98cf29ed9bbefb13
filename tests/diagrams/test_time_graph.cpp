// Time graphs of T-data: the chart's axes worked out on samples handed in
// directly, and the chart and the map of call-outs made by the built
// program from a script on a small project.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "diagram_checks.h"
#include "diagrams/time_graph.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

double time_graph_day(int year, int month, int d) {
  double value = 0;
  Try_Encode_Date(year, month, d, value);
  return value;
}

constexpr TColor Track_Color = 701;

// Charts drawn in this process measure their texts on a QPainter surface.
class TimeGraph : public ov_test::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Install_Diagram_Surface_Maker();
  }
  void TearDown() override {
    Set_Diagram_Surface_Maker(nullptr);
    PlotTest::TearDown();
  }
};

// A chart 100 by 50 of one track whose samples the test gives.
struct TChart {
  TTime_Graph_Options options;
  std::vector<TDate_Amount_Rec> samples;

  TChart() {
    options.d1.color = Track_Color;
    options.d1.plot_points = true;
    options.d1.symbol = {3, Track_Color};
    options.label_dimension = 1;
  }

  std::unique_ptr<S2D_Object> draw(bool& populated) {
    TTime_Graph graph(options);
    graph.diagram_width = 100;
    graph.diagram_height = 50;
    graph.Read_Samples = [this](const std::string&, std::int32_t) {
      TDate_Amount_Dat d;
      d.Init();
      for (const TDate_Amount_Rec& r : samples) d.Add(r);
      return d;
    };
    graph.Track_Title = [](std::int32_t) { return std::string("Nitrate"); };
    EXPECT_TRUE(graph.make_diagram("MW-1", true, populated));
    return std::move(graph.S2D_Single);
  }

  // The texts of the value axis (horizontal, right-aligned on the left).
  static std::vector<std::string> value_labels(const TGPrime& plot) {
    std::vector<std::string> labels;
    for (const TScText* t : ov_test::All_Of<TScText>(plot, TSCKind::Text))
      if (t->fForeground == Track_Color && t->fAngle == 90 && t->fHAlign == 2) labels.push_back(t->fText);
    return labels;
  }
  static std::vector<xy_type> symbols(const TGPrime& plot) {
    std::vector<xy_type> at;
    for (const TSCSymbol* s : ov_test::All_Of<TSCSymbol>(plot, TSCKind::Symbol)) at.push_back(s->Vertices()[0]);
    return at;
  }
};

// Values 0.5 to 200 on a logarithmic axis span the decades -1 to 3, widened
// to -1.0808 .. 3.0808: one decimal and a label at every decade.
TEST_F(TimeGraph, ALogarithmicTrackIsLabelledByDecades) {
  TChart chart;
  chart.options.d1.logarithmic = true;
  chart.options.auto_decimals = true;
  chart.samples = {{"a", time_graph_day(2020, 1, 1), 0.5}, {"b", time_graph_day(2020, 2, 1), 200}, {"c", time_graph_day(2020, 3, 1), 10}};
  bool populated = false;
  const std::unique_ptr<S2D_Object> plot = chart.draw(populated);
  EXPECT_TRUE(populated);
  EXPECT_EQ(TChart::value_labels(*plot),
            (std::vector<std::string>{"0.1", "1.0", "10.0", "100.0", "1,000.0"}));
  // The sample of 10 lies at log10(10) = 1 on the widened decades.
  const std::vector<xy_type> at = TChart::symbols(*plot);
  ASSERT_EQ(at.size(), 3u);
  const auto ten = std::find_if(at.begin(), at.end(), [](const xy_type& p) { return p.x > 90; });
  ASSERT_NE(ten, at.end());
  EXPECT_NEAR(ten->y, (1 + 1.0808) / 4.1616 * 50, 1E-9);
}

// One sample, or samples all of one moment, sit in the middle of the time
// axis; a value range of nothing starts at 0.
TEST_F(TimeGraph, ASingleMomentSitsInTheMiddle) {
  for (const std::size_t count : {1u, 3u}) {
    TChart chart;
    for (std::size_t n = 0; n < count; ++n) chart.samples.push_back({"x", time_graph_day(2021, 6, 1) + 0.5, 8});
    bool populated = false;
    const std::unique_ptr<S2D_Object> plot = chart.draw(populated);
    const std::vector<xy_type> at = TChart::symbols(*plot);
    ASSERT_EQ(at.size(), count);
    for (const xy_type& p : at) {
      EXPECT_NEAR(p.x, 50, 1E-9) << count;
      // 0 .. 8 widened twice by 1 percent: 8 lies just below the top.
      EXPECT_NEAR(p.y, (8 + 0.1616) / 8.3232 * 50, 1E-9) << count;
    }
  }
}

// Ticks every minute over 30 days would be 43,200: they become hourly.
TEST_F(TimeGraph, MinuteTicksOverAMonthBecomeHourly) {
  TChart chart;
  chart.options.tick_interval_style = 2;
  chart.options.tick_increments = 1;
  chart.samples = {{"a", time_graph_day(2020, 1, 1), 1}, {"b", time_graph_day(2020, 1, 31), 2}};
  bool populated = false;
  const std::unique_ptr<S2D_Object> plot = chart.draw(populated);
  std::size_t ticks = 0;
  for (const TSCLine* l : ov_test::Lines_Of_Color(*plot, clBlack)) {
    const xy_type a = l->Vertices()[0], b = l->Vertices()[1];
    if (std::fabs(a.x - b.x) < 1E-12 && a.y == 0 && b.y < 0) ++ticks;
  }
  // 30 days widened twice by 2 percent: 31.212 days, 749 whole hours.
  EXPECT_EQ(ticks, 749u);
}

// A borehole without samples still gets its frame, title and name.
TEST_F(TimeGraph, NoSamplesGiveAnEmptyFramedChart) {
  TChart chart;
  bool populated = true;
  const std::unique_ptr<S2D_Object> plot = chart.draw(populated);
  EXPECT_FALSE(populated);
  EXPECT_TRUE(TChart::symbols(*plot).empty());
  std::vector<std::string> texts;
  for (const TScText* t : ov_test::All_Of<TScText>(*plot, TSCKind::Text)) texts.push_back(t->fText);
  EXPECT_EQ(texts, (std::vector<std::string>{"Nitrate", "MW-1"}));
}

class TimeGraphScript : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";
  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  // MW-1 at (1000, 2000) with three nitrate samples; MW-2 at (3000, 1000)
  // with none.
  static std::string project() {
    std::string sql = R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('MW-1', 1, 1, 1000, 2000, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('MW-2', 1, 1, 3000, 1000, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [TmIntervalType] ([TmIntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (4, 'Nitrate', 1, 0)
SQL-END:
)";
    const char* samples[][2] = {{"2020-01-15", "3.5"}, {"2020-02-15", "5.5"}, {"2020-03-15", "4.5"}};
    for (const auto& s : samples)
      sql += std::string("SQL:\nINSERT INTO [TmInterval] ([BhId], [TmIntervalTypeId], [Depth1], [Depth2], [SampleDate], "
                         "[Value]) SELECT [BhId], 4, 2, 4, '") +
             s[0] + "', " + s[1] + " FROM [Location] WHERE [Name] = 'MW-1'\nSQL-END:\n";
    return std::string(ov_test::Metres_Units_Script) + sql +
           "EXECUTE: compute_xyz_all\n"
           "DEFINE: BM_TIMEGRAPH D1_TRACK 4\nDEFINE: BM_TIMEGRAPH D2_INCLUDE No\n"
           "DEFINE: BM_TIMEGRAPH D1_POINTS Yes\nDEFINE: BM_TIMEGRAPH D1_SYMBOL 3/702\n"
           "DEFINE: BM_TIMEGRAPH D1_CURVE Yes\nDEFINE: BM_TIMEGRAPH D1_CURVE_COLOR 702\n"
           "DEFINE: BM_TIMEGRAPH D1_AUTO_SCALING 0\nDEFINE: BM_TIMEGRAPH D1_LOGARITHMIC No\n"
           "DEFINE: BM_TIMEGRAPH LABEL_DIMENSION 1\nDEFINE: BM_TIMEGRAPH DECIMALS_AUTO Yes\n"
           "DEFINE: BM_TIMEGRAPH WIDTH 2\nDEFINE: BM_TIMEGRAPH HEIGHT 1\n";
  }

  std::unique_ptr<TGPrime> run(const std::string& lines, const std::string& output) {
    std::string script = project() + lines;
    std::string crlf;
    for (char c : script) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(site / "Run.ocl") << crlf;
    const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    return ov_test::Load_Plot(site / output);
  }
};

// The current borehole's chart: three samples joined latest first, the
// track's title from the project and the borehole's name.
TEST_F(TimeGraphScript, TheCurrentBoreholesTimeGraph) {
  const std::unique_ptr<TGPrime> p = run(
      "DEFINE: GENERAL BOREHOLE_NAME MW-1\nDEFINE: GENERAL 2D_OUTPUT Graph.Ov2D\nEXECUTE: bm_timegraph\n", "Graph.Ov2D");
  ASSERT_NE(p, nullptr);
  std::vector<const TSCSymbol*> samples = ov_test::All_Of<TSCSymbol>(*p, TSCKind::Symbol);
  ASSERT_EQ(samples.size(), 3u);
  // Latest first: 15 March, 15 February, 15 January.
  EXPECT_GT(samples[0]->Vertices()[0].x, samples[1]->Vertices()[0].x);
  EXPECT_GT(samples[1]->Vertices()[0].x, samples[2]->Vertices()[0].x);
  // 3.5 .. 5.5 widened twice by 1 percent: 5.5 at the top less its margin.
  EXPECT_NEAR(samples[1]->Vertices()[0].y, (5.5 - 3.5 + 0.0404) / 2.0808, 1E-9);
  std::vector<std::string> texts;
  for (const TScText* t : ov_test::All_Of<TScText>(*p, TSCKind::Text)) texts.push_back(t->fText);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Nitrate"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "MW-1"), texts.end());
}

// On the map the chart of MW-1 sits in a box right of it, vertically
// centred, the offset away; MW-2 has no samples and no call-out.
TEST_F(TimeGraphScript, TheMapPutsEachChartInACalloutBesideItsBorehole) {
  const std::unique_ptr<TGPrime> p = run(
      "DIMENSIONS: 0 3000 10 0 4000 10\n"
      "DEFINE: BM_MAP INCLUDE_BOREHOLES No\nDEFINE: CALLOUT POSITION 6\nDEFINE: CALLOUT OFFSET 2\n"
      "DEFINE: CALLOUT LEADER_STYLE 1\nDEFINE: CALLOUT PERIMETER_COLOR 703\n"
      "DEFINE: CALLOUT OPAQUE_BACKGROUND Yes\nDEFINE: CALLOUT BACKGROUND_COLOR 16777215\n"
      "DEFINE: MAP_BORDER PLOT_BORDER No\nDEFINE: GENERAL 2D_OUTPUT Map.Ov2D\nEXECUTE: bm_timegraph_map\n",
      "Map.Ov2D");
  ASSERT_NE(p, nullptr);
  // A 5,000 m project: the box is 100 by 50 m, from x 1100 to 1200 and y
  // 1975 to 2025, framed 2 m and 2 m wider.
  std::vector<const TSCPolyfill*> callouts;
  for (const TSCPolyfill* f : ov_test::All_Of<TSCPolyfill>(*p, TSCKind::Polyfill))
    if (f->fLineStyle.color == 703) callouts.push_back(f);
  ASSERT_EQ(callouts.size(), 1u);
  double left = 1E27, right = -1E27, bottom = 1E27, top = -1E27;
  bool to_borehole = false;
  for (std::int32_t n = 0; n < callouts[0]->Count(); ++n) {
    const xy_type v = callouts[0]->Vertices()[n];
    to_borehole |= std::fabs(v.x - 1000) < 1E-9 && std::fabs(v.y - 2000) < 1E-9;
    if (std::fabs(v.x - 1000) < 1E-9) continue;
    left = std::min(left, v.x), right = std::max(right, v.x);
    bottom = std::min(bottom, v.y), top = std::max(top, v.y);
  }
  EXPECT_TRUE(to_borehole);
  EXPECT_NEAR(left, 1098, 1E-9);
  EXPECT_NEAR(right, 1202, 1E-9);
  EXPECT_NEAR(bottom, 1973, 1E-9);
  EXPECT_NEAR(top, 2027, 1E-9);
  const std::vector<const TSCSymbol*> samples = ov_test::All_Of<TSCSymbol>(*p, TSCKind::Symbol);
  ASSERT_EQ(samples.size(), 3u);
  for (const TSCSymbol* s : samples) {
    EXPECT_GT(s->Vertices()[0].x, 1100);
    EXPECT_LT(s->Vertices()[0].x, 1200);
    EXPECT_GT(s->Vertices()[0].y, 1975);
    EXPECT_LT(s->Vertices()[0].y, 2025);
  }
}

}  // namespace
