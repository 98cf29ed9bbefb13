#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "diagrams/commands/diagram_options_readers.h"
#include "diagrams/graph_data.h"
#include "datasheet/super_grid.h"
#include "diagrams/production_graph.h"
#include "diagrams/production_wells.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

std::string graph_project_folder;
std::string read_graph_project_folder() { return graph_project_folder; }

double date(int year, int month, int day) {
  double value = 0;
  Try_Encode_Date(year, month, day, value);
  return value;
}

// Chart documents on a QPainter surface in a private project.
class GraphTest : public ov_test::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Install_Diagram_Surface_Maker();
    graph_project_folder = file("Site").string();
    Set_Project_Folder_Source(&read_graph_project_folder);
  }
  void TearDown() override {
    Set_Project_Folder_Source(nullptr);
    Set_Diagram_Surface_Maker(nullptr);
    PlotTest::TearDown();
  }
  static std::vector<const TSCBase*> items(const TGPrime& document, TSCKind kind) {
    std::vector<const TSCBase*> found;
    for (const TSCBase* item : document.Items())
      if (item->Kind() == kind) found.push_back(item);
    return found;
  }
};

TEST_F(GraphTest, a_log_axis_ticks_every_decade_and_its_multiples_and_drops_crowded_labels) {
  S2D_Object chart(scChart, true, "");
  const LType line{psSolid, 1, 0};
  // 0.5 to 2000 along a vertical line 1000 long: majors 1, 10, 100, 1000;
  // minors 0.5 to 0.9, 2 to 9, 20 to 90, 200 to 900 and 2000.
  Draw_Log_Scale_Axis(chart, line, 0, 2, true, false, 60, false, clWhite, false, 0.5, 2000, 0, 0, 0, 1000, 0);
  const auto lines = items(chart, TSCKind::Line);
  ASSERT_EQ(lines.size(), 1u + 4u + 30u);
  const double span = std::log10(2000 / 0.5);
  std::vector<double> tick_values = {1, 10, 100, 1000};
  for (int i = -1; i <= 3; ++i)
    for (int k = 2; k <= 9; ++k)
      if (k * std::pow(10.0, i) >= 0.5 && k * std::pow(10.0, i) <= 2000) tick_values.push_back(k * std::pow(10.0, i));
  ASSERT_EQ(tick_values.size(), 34u);
  for (std::size_t n = 0; n < tick_values.size(); ++n) {
    const TSCBase* tick = lines[n + 1];
    const double expected = std::log10(tick_values[n] / 0.5) / span * 1000;
    EXPECT_NEAR(tick->Vertices()[0].y, expected, 1E-6) << tick_values[n];
    EXPECT_NEAR(tick->Vertices()[1].y, expected, 1E-6);
    // Tick style 2 runs half the tick size along the tick direction (west
    // of an axis drawn northward without the side flag).
    EXPECT_NEAR(tick->Vertices()[1].x - tick->Vertices()[0].x, n < 4 ? -30 : -15, 1E-9) << tick_values[n];
  }
  std::map<std::string, double> labels;
  for (const TSCBase* text : items(chart, TSCKind::Text))
    labels[static_cast<const TScText*>(text)->fText] = text->Vertices()[0].y;
  for (const auto& [text, value] : std::vector<std::pair<std::string, double>>{
           {"1", 1}, {"10", 10}, {"100", 100}, {"1,000", 1000}})
    ASSERT_TRUE(labels.count(text)) << text;
  EXPECT_NEAR(labels["100"], std::log10(200) / span * 1000, 1E-6);
  // Minor labels 30 high crowd together near the top of each decade (8 and
  // 9 are 14 apart): some give way, and none overlap.
  EXPECT_LT(labels.size(), tick_values.size());
  std::vector<Rectangle_Type> boxes;
  for (const TSCBase* text : items(chart, TSCKind::Text)) boxes.push_back(text->fBounds);
  for (std::size_t a = 0; a < boxes.size(); ++a)
    for (std::size_t b = a + 1; b < boxes.size(); ++b)
      EXPECT_FALSE(boxes[a].X_Min < boxes[b].X_Max && boxes[b].X_Min < boxes[a].X_Max &&
                   boxes[a].Y_Min < boxes[b].Y_Max && boxes[b].Y_Min < boxes[a].Y_Max);
}

TEST_F(GraphTest, a_time_series_is_placed_by_whole_months_on_linear_and_log_axes) {
  std::vector<TGraph_Point> series;
  for (int month = 3; month <= 8; ++month) series.push_back({date(2021, month, 15), std::pow(10.0, month - 3)});
  for (const bool log_axis : {false, true}) {
    SCOPED_TRACE(log_axis ? "log" : "linear");
    S2D_Object parent(scChart, true, "");
    TGraphDat options("PRODUCTION_OIL");
    options.X_Min_Value = date(2021, 3, 15);
    options.X_Max_Value = date(2021, 8, 15);
    options.Y_Min_Value = 0;
    options.Y_Max_Value = 100000;
    options.Y_Log = log_axis;
    options.Graph_Width = 600;
    options.Aspect_Ratio = 0.5;
    options.X_Label_Frequency = All_Labels;
    options.Fill = false;
    TGraphDat_Plot plot;
    ASSERT_TRUE(plot.Process(series, options, "Well 7", parent));
    EXPECT_DOUBLE_EQ(plot.Graph_Height, 300);
    // The dates widen to 1 March .. 31 August.
    EXPECT_DOUBLE_EQ(options.X_Min_Value, date(2021, 3, 1));
    EXPECT_DOUBLE_EQ(options.X_Max_Value, date(2021, 8, 31));
    const double span = date(2021, 8, 31) - date(2021, 3, 1);
    const auto curves = items(parent, TSCKind::Polyline);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0]->Count(), 6);
    // A log axis whose minimum is not positive starts at the smallest value.
    for (int n = 0; n < 6; ++n) {
      const double x = (date(2021, 3 + n, 15) - date(2021, 3, 1)) / span * 600;
      const double y = log_axis ? n / 5.0 * 300 : std::pow(10.0, n) / 100000 * 300;
      EXPECT_NEAR(curves[0]->Vertices()[n].x, x, 1E-9);
      EXPECT_NEAR(curves[0]->Vertices()[n].y, y, 1E-9);
    }
    // One divider per month at the 15th, and the frame 1 % outside the graph.
    const auto lines = items(parent, TSCKind::Line);
    std::size_t dividers = 0;
    for (const TSCBase* l : lines)
      if (std::fabs(l->Vertices()[0].y + 3) < 1E-9 && std::fabs(l->Vertices()[1].y - 303) < 1E-9) ++dividers;
    EXPECT_EQ(dividers, 6u);
    const auto frames = items(parent, TSCKind::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NEAR(frames[0]->fBounds.X_Min, -6, 1E-9);
    EXPECT_NEAR(frames[0]->fBounds.X_Max, 606, 1E-9);
    // Date labels of the oil flavour stand at the top: "3/21" .. "8/21".
    std::vector<std::string> texts;
    for (const TSCBase* t : items(parent, TSCKind::Text)) texts.push_back(static_cast<const TScText*>(t)->fText);
    for (const char* label : {"3/21", "5/21", "8/21"})
      EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    EXPECT_NE(parent.Header().FindLayer("Well 7"), nullptr);
  }
}

TEST_F(GraphTest, empty_value_spans_draw_nothing) {
  // An equal range, and a log axis whose minimum moves up to the only
  // positive value, which is also its maximum.
  struct row {
    double y_min, y_max, value;
    bool log_axis;
  } rows[] = {{5, 5, 5, false}, {0, 10, 10, true}, {-3, 10, 10, true}};
  for (const row& r : rows) {
    S2D_Object parent(scChart, true, "");
    TGraphDat options("PRODUCTION_GAS");
    options.X_Min_Value = options.X_Max_Value = date(2021, 3, 15);
    options.Y_Min_Value = r.y_min;
    options.Y_Max_Value = r.y_max;
    options.Y_Log = r.log_axis;
    TGraphDat_Plot plot;
    EXPECT_FALSE(plot.Process({{date(2021, 3, 15), r.value}}, options, "G", parent)) << r.y_min;
    EXPECT_EQ(parent.Count(), 0);
  }
}

TEST_F(GraphTest, graph_options_keep_their_flavour_defaults_and_round_trip_through_the_file) {
  TGraphDat water("PRODUCTION_CH2O");
  EXPECT_EQ(water.Y_Title, "Cumulative Water Production");
  EXPECT_TRUE(water.Fill);
  EXPECT_EQ(water.Fill_Pattern.Background, 16711680u);
  EXPECT_TRUE(water.X_Label_Base);
  EXPECT_EQ(water.X_Label_Frequency, Annual_Labels);
  water.Y_Log = true;
  water.Curve_Ltype = {psDash, 3, 255};
  water.Aspect_Ratio = 0.25;
  water.Save();
  const TGraphDat again("PRODUCTION_CH2O");
  EXPECT_TRUE(again.Y_Log);
  EXPECT_EQ(again.Curve_Ltype.style, psDash);
  EXPECT_EQ(again.Curve_Ltype.width, 3);
  EXPECT_EQ(again.Curve_Ltype.color, 255u);
  EXPECT_DOUBLE_EQ(again.Aspect_Ratio, 0.25);
  std::ifstream in(file("Site") / "System" / "GraphOps.ini");
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // The flavour's section, its keys in the documented order from X_Origin.
  EXPECT_NE(first.find("[PRODUCTION_CH2O]"), std::string::npos);
  EXPECT_EQ(second.substr(0, 9), "X_Origin=");
}

// Twelve months of a well: oil and gas falling, cumulative rising.
std::vector<TProduction_Record> well_records() {
  std::vector<TProduction_Record> records;
  double cumulative_oil = 0, cumulative_gas = 0;
  for (int month = 1; month <= 12; ++month) {
    TProduction_Record r;
    r.Year = 2022, r.Month = month, r.Days = 30;
    r.Date = date(2022, month, 15);
    r.Oil_Per_Day = 100.0 / month;
    cumulative_oil += r.Oil_Per_Day * 30;
    r.Cumulative_Oil = cumulative_oil;
    r.Gas_Per_Day = 500.0 / month;
    cumulative_gas += r.Gas_Per_Day * 30;
    r.Cumulative_Gas = cumulative_gas;
    r.Gravity = r.BTU = r.BOE_Per_Day = r.Cumulative_BOE = r.Water_Per_Day = r.Cumulative_Water = -1E27;
    records.push_back(r);
  }
  return records;
}

TEST_F(GraphTest, production_levels_stack_and_two_curves_of_a_level_share_their_base) {
  const std::vector<TProduction_Record> records = well_records();
  TProduction_Range range;
  range.Oil_Min = 0, range.Oil_Max = 100, range.COil_Min = 0, range.COil_Max = 10000;
  range.Gas_Min = 0, range.Gas_Max = 500, range.CGas_Min = 0, range.CGas_Max = 50000;
  range.Grav_Min = range.BTU_Min = range.BOE_Min = range.CBOE_Min = range.H2O_Min = range.CH2O_Min = -1E27;
  // Levels are drawn from the bottom (10) up; the curves of one level
  // share their base, and each level stands above everything below it.
  struct row {
    int type;
    std::vector<std::size_t> levels;
  } rows[] = {{13, {2}}, {17, {2}}, {11, {1, 1, 1, 1}}, {12, {2, 2}}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.type);
    const std::optional<TProduction_Layout> preset = Apply_Production_Graph_Type(r.type);
    ASSERT_TRUE(preset.has_value());
    S2D_Object chart(scChart, true, "");
    TProduction_Graph graph;
    graph.Options.layout = *preset;
    graph.Master_Title = "Well 7";
    graph.Production = &records;
    graph.S2D = &chart;
    ASSERT_TRUE(graph.Process(range));
    // Curves without values (gravity, BTU, BOE, water) are skipped.
    const auto frames = items(chart, TSCKind::Rectangle);
    std::size_t total = 0;
    for (std::size_t n : r.levels) total += n;
    ASSERT_EQ(frames.size(), total);
    std::size_t at = 0;
    double below_top = -1E300;
    for (std::size_t n : r.levels) {
      const double bottom = frames[at]->fBounds.Y_Min;
      EXPECT_GT(bottom, below_top);
      for (std::size_t k = at; k < at + n; ++k) {
        EXPECT_NEAR(frames[k]->fBounds.Y_Min, bottom, 1E-9);
        below_top = std::max(below_top, frames[k]->fBounds.Y_Max);
      }
      at += n;
    }
  }
  // The preset of type 13 filled cumulative oil in green and left the
  // layout at one level, which the command writes where the menus show it.
  SetVarInt("PRODUCTION", "GRAPH_TYPE", 13);
  Apply_Production_Graph_Type_Setting();
  EXPECT_EQ(TGraphDat("PRODUCTION_COIL").Fill_Pattern.Background, 0x00FF00u);
  EXPECT_EQ(GetVarString("PRODUCTION", "LAYER01A", ""), "Cumulative Oil");
  EXPECT_EQ(GetVarString("PRODUCTION", "LAYER01B", ""), "Oil");
  EXPECT_EQ(GetVarString("PRODUCTION", "LAYER02A", ""), "-none-");
}

TEST_F(GraphTest, without_a_preset_the_users_layout_is_kept_and_an_empty_layout_draws_nothing) {
  const std::vector<TProduction_Record> records = well_records();
  TProduction_Range range;
  range.Oil_Max = 100;
  SetVarInt("PRODUCTION", "GRAPH_TYPE", 0);
  for (int level = 1; level <= 10; ++level) {
    const std::string key = std::string("LAYER") + (level < 10 ? "0" : "") + std::to_string(level);
    SetVarString("PRODUCTION", key + "A", level == 3 ? "Oil" : "-none-");
    SetVarString("PRODUCTION", key + "B", "-none-");
  }
  EXPECT_FALSE(Apply_Production_Graph_Type(0).has_value());
  EXPECT_FALSE(Apply_Production_Graph_Type(18).has_value());
  S2D_Object chart(scChart, true, "");
  TProduction_Graph graph;
  graph.Options = Read_Production_Graph_Options();
  graph.Production = &records;
  graph.S2D = &chart;
  ASSERT_TRUE(graph.Process(range));
  ASSERT_EQ(items(chart, TSCKind::Rectangle).size(), 1u);
  EXPECT_EQ(GetVarString("PRODUCTION", "LAYER03A", ""), "Oil");
  graph.Options.layout = Empty_Production_Layout();
  S2D_Object empty(scChart, true, "");
  graph.S2D = &empty;
  EXPECT_FALSE(graph.Process(range));
}

}  // namespace

// --- A well's datasheet read into months ------------------------------------

namespace {

// Year, month, days, oil, gas, water as the cells hold them ("" for an
// empty cell).
struct month_row {
  const char *year, *month, *days, *oil, *gas, *water;
};

void fill_well_sheet(TSuperGrid& sheet, const std::vector<month_row>& rows) {
  const char* titles[] = {"Year", "Month", "Days", "Oil", "Gas", "Water"};
  for (std::int32_t c = 0; c < 6; ++c) sheet.Define_Column(c + 2, titles[c]);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const month_row& m = rows[r];
    const char* cells[] = {m.year, m.month, m.days, m.oil, m.gas, m.water};
    for (std::int32_t c = 0; c < 6; ++c)
      sheet.Add(c + 2, sheet.First_Data_Row() + static_cast<std::int32_t>(r), std::string_view(cells[c]));
  }
}

TProduction_Columns well_columns() {
  TProduction_Columns c;
  c.Year = 2, c.Month = 3, c.Days = 4, c.Oil = 5, c.Gas = 6, c.Water = 7;
  c.BOE_Conversion_Factor = 0.25;
  return c;
}

}  // namespace

TEST_F(GraphTest, the_loader_turns_months_into_daily_rates_and_running_totals) {
  TSuperGrid sheet(Generic_Personality);
  fill_well_sheet(sheet, {
      {"2021", "1", "30", "3000", "", "60"},  // 100 barrels a day, no gas
      {"2021", "2", "28", "", "1400", ""},    // gas only: BOE = 50 x 0.25
      {"2021", "3", "0", "500", "800", "9"},  // shut in: every amount null
      {"2021", "13", "30", "10", "10", "10"},  // no calendar month: left out
      {"2021", "4", "", "10", "10", "10"},     // no producing days: left out
      {"2021", "5", "10", "100", "200", ""},   // both: BOE 10 + 20 x 0.25 a day
  });
  TGU_One_Well_Production_Loader loader(sheet, well_columns());
  ASSERT_TRUE(loader.Process());
  const std::vector<TProduction_Record>& p = loader.Production;
  ASSERT_EQ(p.size(), 4u);
  constexpr double null = -1E27;
  struct expected {
    int month;
    double oil_per_day, cumulative_oil, gas_per_day, cumulative_gas, boe_per_day, cumulative_boe, water_per_day,
        cumulative_water;
  } const rows[] = {
      {1, 100, 3000, null, 0, 100, 3000, 2, 60},
      {2, null, 3000, 50, 1400, 12.5, 3350, null, 60},
      {3, null, 3000, null, 1400, 0, 3350, null, 60},
      {5, 10, 3100, 20, 1600, 15, 3500, null, 60},
  };
  for (std::size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const expected& e = rows[n];
    EXPECT_EQ(p[n].Month, e.month);
    EXPECT_EQ(p[n].Date, date(2021, e.month, 15));
    EXPECT_DOUBLE_EQ(p[n].Oil_Per_Day, e.oil_per_day);
    EXPECT_DOUBLE_EQ(p[n].Cumulative_Oil, e.cumulative_oil);
    EXPECT_DOUBLE_EQ(p[n].Gas_Per_Day, e.gas_per_day);
    EXPECT_DOUBLE_EQ(p[n].Cumulative_Gas, e.cumulative_gas);
    EXPECT_DOUBLE_EQ(p[n].BOE_Per_Day, e.boe_per_day);
    EXPECT_DOUBLE_EQ(p[n].Cumulative_BOE, e.cumulative_boe);
    EXPECT_DOUBLE_EQ(p[n].Water_Per_Day, e.water_per_day);
    EXPECT_DOUBLE_EQ(p[n].Cumulative_Water, e.cumulative_water);
    EXPECT_DOUBLE_EQ(p[n].Gravity, null);
  }
  // The ranges skip the nulls; a curve without any value keeps its empty pair.
  EXPECT_DOUBLE_EQ(loader.Range.Oil_Min, 10);
  EXPECT_DOUBLE_EQ(loader.Range.Oil_Max, 100);
  EXPECT_DOUBLE_EQ(loader.Range.BOE_Min, 0);
  EXPECT_DOUBLE_EQ(loader.Range.CBOE_Max, 3500);
  EXPECT_DOUBLE_EQ(loader.Range.Date_Min, date(2021, 1, 15));
  EXPECT_DOUBLE_EQ(loader.Range.Date_Max, date(2021, 5, 15));
  EXPECT_DOUBLE_EQ(loader.Range.Grav_Min, 1E27);
  EXPECT_DOUBLE_EQ(loader.Range.Grav_Max, -1E27);
}

TEST_F(GraphTest, the_one_well_graph_scales_curves_by_the_range_it_is_given) {
  TSuperGrid sheet(Generic_Personality);
  fill_well_sheet(sheet, {{"2021", "1", "30", "3000", "", ""}, {"2021", "2", "30", "1500", "", ""}});
  sheet.File_Name = file("Site/Well 9.ovDat").string();
  TProduction_Graph_Options options;
  options.layout = *Apply_Production_Graph_Type(1);
  options.plot_master_title = true;
  options.use_file_name = true;
  options.master_title_size = 3;
  // The height of the month of 100 barrels a day above the graph's base, as
  // a share of its frame's height.
  double rise[2] = {0, 0};
  for (const bool automatic : {true, false}) {
    TGU_One_Well_Production_Graph graph(well_columns(), options);
    graph.Auto_Range = automatic;
    graph.Range = Empty_Production_Range();
    // A shared scale four times the well's own peak.
    graph.Range.Oil_Min = 0, graph.Range.Oil_Max = 400;
    ASSERT_TRUE(graph.Process(sheet));
    const auto fills = items(*graph.S2D, TSCKind::Polyfill);
    const auto frames = items(*graph.S2D, TSCKind::Rectangle);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(frames.size(), 1u);
    // The fill runs from the graph's base through the months back to it.
    const TSCBase* fill = fills[0];
    double peak = -1E300;
    for (std::int32_t n = 0; n < fill->Count(); ++n) peak = std::max(peak, fill->Vertices()[n].y);
    rise[automatic ? 0 : 1] = (peak - fill->Vertices()[0].y) / (frames[0]->fBounds.Y_Max - frames[0]->fBounds.Y_Min);
    bool titled = false;
    for (const TSCBase* text : items(*graph.S2D, TSCKind::Text))
      titled = titled || static_cast<const TScText*>(text)->fText == "Well 9";
    EXPECT_TRUE(titled);
  }
  // The well's own range puts its peak at the top of the graph; on the
  // shared range 0 to 400 it stands a quarter of the way up.
  EXPECT_GT(rise[0], 0.95);
  EXPECT_NEAR(rise[1] / rise[0], 0.25, 1E-9);
}
