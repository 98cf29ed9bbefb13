// The column layout of the strip-log design, and the logs of a section
// drawn through the renderer's section entry on the sample project.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/program_variables.h"
#include "core/zardoz_fixture.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "database/plot_project_sources.h"
#include "extraction/extraction_db_fixture.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_text.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/commands/strip_log_commands.h"
#include "strip_logs/commands/strip_log_design_reader.h"

namespace {

struct TLayoutCase {
  const char* what;
  std::vector<int> visible;     // slots
  std::vector<int> positions;   // their positions, same order
  std::vector<int> want_order;  // slots left to right
};

class StripLogLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(StripLogLayoutTest, columns_are_laid_out_in_the_order_of_the_sort) {
  const TLayoutCase& c = GetParam();
  borehole_object_2d logs;
  for (std::size_t k = 0; k < c.visible.size(); ++k) {
    column_type& col = logs.Column[c.visible[k]];
    col.Visible = true;
    col.position = c.positions[k];
    col.margin = 0.5;
    col.width = 1;
  }
  logs.Sort_Columns();
  // Each column follows the one before it by its margin; the axis midline
  // is offset 0, or without an axis the first column starts at its margin.
  for (std::size_t k = 0; k < c.want_order.size(); ++k) {
    const column_type& col = logs.Column[c.want_order[k]];
    if (k > 0) {
      EXPECT_NEAR(col.left, logs.Column[c.want_order[k - 1]].right + 0.5, 1E-12) << c.what << " #" << k;
    }
    EXPECT_NEAR(col.right, col.left + 1, 1E-12);
    EXPECT_NEAR(col.Midpoint, col.left + 0.5, 1E-12);
  }
  if (logs.Column[1].Visible) {
    EXPECT_NEAR(logs.Column[1].Midpoint, 0, 1E-12) << c.what;
  } else {
    EXPECT_NEAR(logs.Column[c.want_order[0]].left, 0.5, 1E-12) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StripLogLayoutTest,
    ::testing::Values(
        TLayoutCase{"positions reverse the slots", {0, 1, 2}, {3, 2, 1}, {2, 1, 0}},
        // Equal positions end as the in-place quicksort leaves them.
        TLayoutCase{"equal positions", {0, 1, 2}, {0, 0, 0}, {2, 0, 1}},
        TLayoutCase{"hidden axis leaves offsets from 0", {0, 2, 3}, {1, 2, 3}, {0, 2, 3}},
        TLayoutCase{"axis in the middle", {0, 1, 4, 8}, {1, 3, 2, 4}, {0, 4, 1, 8}}));

TEST(StripLogLayout, no_visible_column_changes_nothing) {
  borehole_object_2d logs;
  logs.Column[5].left = 7;
  logs.Sort_Columns();
  EXPECT_EQ(logs.Column[5].left, 7);
}

// The sample project (B-1 vertical at (100, 200), ground 50, collar 51,
// 30 m; C-3 inclined at (0, 0), 10 m) with a small design: axis and
// lithology columns only.
class SectionLogsTest : public ov_test::ExtractionDbTest {
 protected:
  void SetUp() override {
    ExtractionDbTest::SetUp();
    if (IsSkipped()) return;
    Install_Diagram_Surface_Maker();
    Install_Plot_Project_Services();
    for (int slot = 0; slot < Strip_Log_Slot_Count; ++slot)
      if (*Strip_Log_Slot_Name(slot)) SetVarBool("LOG2D", std::string("PLOT_") + Strip_Log_Slot_Name(slot), false);
    SetVarBool("LOG2D", "PLOT_TITLE", false);
    SetVarBool("LOG2D", "PLOT_BOREHOLE_SYMBOL", false);
    SetVarBool("LOG2D", "OMIT_BARREN_COLUMNS", false);
    SetVarFloat("LOG2D", "AXIS_COLUMN_MARGIN", 0);
    SetVarFloat("LOG2D", "LITH_COLUMN_MARGIN", 0);
    SetVarInt("LOG2D", "AXIS_COLUMN_POSITION", 1);
    SetVarBool("LOG2D", "PLOT_AXIS", true);
    SetVarFloat("LOG2D", "AXIS_COLUMN_WIDTH", 0);
    SetVarBool("LOG2D", "PLOT_LITH", true);
    SetVarInt("LOG2D", "LITH_COLUMN_POSITION", 2);
    SetVarFloat("LOG2D", "LITH_COLUMN_WIDTH", 1);
    SetVarString("LOG2D", "AXIS_LTYPE", "0/1/0");
    SetVarBool("WORM", "AUTOMATIC", false);
    SetVarFloat("WORM", "MANUAL_SPACING", 1);
  }
};

TEST_P(SectionLogsTest, logs_stand_at_their_stations_along_the_section) {
  S2D_Object doc(scSection, true, (project / "Section.Ov2D").string());
  TLog_Girth girth{};
  ASSERT_TRUE(Draw_Section_Strip_Logs(doc, Read_Strip_Log_Design(), {p.C3, p.B1}, {75, 20}, 100, 2, girth));
  // Each log's axis runs straight down from its ground elevation, at its
  // station, whatever the hole's survey: sections draw logs vertical.
  struct TAxis {
    const char* layer;
    double x, top, base;
  };
  for (const TAxis& want : {TAxis{"Log.B-1", 20, 50, 20}, TAxis{"Log.C-3", 75, 10, 0}}) {
    const std::int64_t layer = doc.Layer_Number(want.layer);
    bool found = false;
    for (TSCBase* item : doc.Items()) {
      if (item->fLayer != layer || item->Kind() != TSCKind::Polyline) continue;
      const xy_type first = item->GetVertex(0), last = item->GetVertex(item->Count() - 1);
      if (std::fabs(first.x - want.x) < 1E-9 && std::fabs(last.x - want.x) < 1E-9 &&
          std::fabs(first.y - want.top) < 1E-9 && std::fabs(last.y - want.base) < 1E-9)
        found = true;
    }
    EXPECT_TRUE(found) << want.layer;
  }
  EXPECT_NEAR(girth.X_Min, 0, 1E-12);
  // The lithology column is 1 % of the project's 3D size wide.
  EXPECT_NEAR(girth.X_Max, 0.01 * Outfo->Project_Size(Size_3D), 1E-9);
}

TEST_P(SectionLogsTest, a_profile_draws_the_boreholes_in_its_swath_and_lists_them_in_the_position_file) {
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 10);
  S2D_Object doc(scSection, true, (project / "Profile.Ov2D").string());
  borehole_object_2d logs;
  logs.Initialize(Read_Strip_Log_Design(), false, false);
  const std::string positions = (project / "positions.txt").string();
  ASSERT_TRUE(logs.plot_logs(doc, 2, "", 0, 195, 400, 195, true, positions));
  // B-1 (100, 200) lies 5 from the line; C-3 at (0, 0) lies 195 from it,
  // and A-2 is switched off.
  bool b1 = false, c3 = false;
  for (TSCBase* item : doc.Items()) {
    b1 = b1 || item->fLayer == doc.Layer_Number("Log.B-1");
    c3 = c3 || item->fLayer == doc.Layer_Number("Log.C-3");
  }
  EXPECT_TRUE(b1);
  EXPECT_FALSE(c3);
  EXPECT_EQ(ov_test::read_file(positions), "0\n195\n400\n195\n10\nB-1\n100\n200\n" +
                                               std::to_string(Scalar("SELECT [SymbolTypeId] FROM [Location] WHERE [Name] = 'B-1'").AsInteger()) +
                                               "\n" +
                                               std::to_string(Scalar("SELECT [Color] FROM [Location] WHERE [Name] = 'B-1'").AsInteger()) +
                                               "\n1\n4\n");
}

// The drawn polylines and texts of a borehole's layer.
std::vector<TSCBase*> Layer_Items(S2D_Object& doc, const std::string& layer, TSCKind kind) {
  std::vector<TSCBase*> items;
  for (TSCBase* item : doc.Items())
    if (item->fLayer == doc.Layer_Number(layer) && item->Kind() == kind) items.push_back(item);
  return items;
}

TEST_P(SectionLogsTest, a_depth_bar_with_elevations_is_drawn_as_ticks_with_depth_and_elevation_labels) {
  SetVarBool("LOG2D", "PLOT_DEPTHBAR", true);
  SetVarFloat("LOG2D", "DEPTHBAR_COLUMN_WIDTH", 1);
  SetVarBool("LOG2D", "AUTOMATIC_DEPTHBAR", false);
  SetVarFloat("LOG2D", "DEPTHBAR_INTERVAL", 10);
  SetVarInt("LOG2D", "DEPTHBAR_TICKS_PER_INTERAL", 2);
  SetVarBool("LOG2D", "DEPTHBAR_INCLUDE_ELEVATIONS", true);
  SetVarBool("LOG2D", "DEPTHBAR_AUTOMATIC_DECIMALS", true);
  SetVarFloat("LOG2D", "DEPTHBAR_TICK_WIDTH", 0.4);
  S2D_Object doc(scSection, true, (project / "Log.Ov2D").string());
  ASSERT_TRUE(Draw_Single_Strip_Log(doc, Read_Strip_Log_Design(), "b-1"));
  EXPECT_TRUE(Layer_Items(doc, "Log.B-1", TSCKind::Scalebar).empty());
  std::vector<std::string> labels;
  for (TSCBase* item : Layer_Items(doc, "Log.B-1", TSCKind::Text)) labels.push_back(static_cast<TScText*>(item)->fText);
  EXPECT_EQ(labels, (std::vector<std::string>{"0.0 (50.0)", "10.0 (40.0)", "20.0 (30.0)", "30.0 (20.0)"}));
  // Ticks across the bar's right edge: every 5 m 0.3 long, every 10 m 0.6 long.
  int minor = 0, major = 0;
  for (TSCBase* item : Layer_Items(doc, "Log.B-1", TSCKind::Line)) {
    const double length = std::fabs(item->GetVertex(1).x - item->GetVertex(0).x);
    if (std::fabs(length - 0.3) < 1E-9) ++minor;
    if (std::fabs(length - 0.6) < 1E-9) ++major;
  }
  EXPECT_EQ(minor, 7);
  EXPECT_EQ(major, 4);
}

// The depth bar of a vertical log is a scale bar that labels depths by their
// place between its two ends. B-1's ground is at 50 and its casing top at
// 51: depth 0 is the ground whatever the stick-up, a log top raised to the
// casing top (lithology measured from it) starts the bar one above the
// ground at depth -1, and a snip window cuts the bar at its elevations.
TEST_P(SectionLogsTest, the_scale_bar_depth_bar_labels_each_depth_at_its_elevation) {
  SetVarBool("LOG2D", "PLOT_DEPTHBAR", true);
  SetVarBool("LOG2D", "AUTOMATIC_DEPTHBAR", false);
  SetVarFloat("LOG2D", "DEPTHBAR_INTERVAL", 10);
  SetVarBool("LOG2D", "DEPTHBAR_INCLUDE_ELEVATIONS", false);
  struct TCase {
    const char* what;
    bool from_casing, snip;
    double top_depth, base_depth;
  };
  for (const TCase& c : {TCase{"depths from the ground", false, false, 0, 30},
                         TCase{"snipped to 50.5 .. 25", false, true, 0, 25},
                         TCase{"lithology measured from the casing top", true, false, -1, 30}}) {
    if (c.from_casing) Set_Depths_Measure("Lithology", 1);
    SetVarBool("SNIP", "ACTIVE", c.snip);
    SetVarFloat("SNIP", "TOP_ELEVATION", 50.5);
    SetVarFloat("SNIP", "BASE_ELEVATION", 25);
    S2D_Object doc(scSection, true, (project / "Log.Ov2D").string());
    ASSERT_TRUE(Draw_Single_Strip_Log(doc, Read_Strip_Log_Design(), "B-1")) << c.what;
    const std::vector<TSCBase*> bars = Layer_Items(doc, "Log.B-1", TSCKind::Scalebar);
    ASSERT_EQ(bars.size(), 1u) << c.what;
    const auto* bar = static_cast<const TSCScalebar*>(bars[0]);
    EXPECT_NEAR(bar->fValue1, c.top_depth, 1E-9) << c.what;
    EXPECT_NEAR(bar->fValue2, c.base_depth, 1E-9) << c.what;
    EXPECT_NEAR(bar->GetVertex(0).y, 50 - c.top_depth, 1E-9) << c.what;
    EXPECT_NEAR(bar->GetVertex(1).y, 50 - c.base_depth, 1E-9) << c.what;
    EXPECT_NEAR(bar->fP1Elevation, 50 - c.top_depth, 1E-9) << c.what;
  }
}

// A log narrower than its texts: a depth bar of drawn ticks with depth and
// elevation labels, a lithology column titled with several words, a
// stratigraphy text column labelling the known top of a unit with a long
// name, the borehole title above and below. Every text, as the plot measures it,
// stays inside its column (the title inside the log) and clear of the
// others; the title of several words is broken, not cut.
TEST_P(SectionLogsTest, the_texts_of_a_narrow_log_stay_inside_their_columns) {
  SetVarBool("LOG2D", "PLOT_DEPTHBAR", true);
  SetVarFloat("LOG2D", "DEPTHBAR_COLUMN_WIDTH", 2);
  SetVarBool("LOG2D", "AUTOMATIC_DEPTHBAR", false);
  SetVarFloat("LOG2D", "DEPTHBAR_INTERVAL", 10);
  SetVarInt("LOG2D", "DEPTHBAR_TICKS_PER_INTERAL", 2);
  SetVarBool("LOG2D", "DEPTHBAR_INCLUDE_ELEVATIONS", true);
  SetVarFloat("LOG2D", "DEPTHBAR_TICK_WIDTH", 0.1);
  SetVarString("LOG2D", "LITH_COLUMN_TITLE", "Lithology of the upper aquifer");
  SetVarBool("LOG2D", "PLOT_TITLE", true);
  SetVarInt("LOG2D", "TITLE_POSITION", 3);
  SetVarString("LOG2D", "TITLE_FONT", "Arial/3/Black/90");
  SetVarFloat("LOG2D", "TITLE_OFFSET", 1.5);
  SetVarInt("LOG2D", "UPPER_TITLE_ORIENTATION", 1);
  SetVarInt("LOG2D", "LOWER_TITLE_ORIENTATION", 1);
  SetVarBool("LOG2D", "PLOT_STRAT_TEXT", true);
  SetVarInt("LOG2D", "STRAT_TEXT_COLUMN_POSITION", 3);
  SetVarFloat("LOG2D", "STRAT_TEXT_COLUMN_WIDTH", 1.5);
  SetVarBool("LOG2D", "STRAT_TEXT_PLOT_KEYWORDS", true);
  SetVarBool("LOG2D", "STRAT_TEXT_LABEL_PARTIALS", true);
  SetVarString("LOG2D", "STRAT_TEXT_PARTIALS_FONT", "Arial/0.5/Black/90");
  db.Execute("ALTER TABLE [Stratigraphy] ALTER COLUMN [Depth2] DOUBLE NULL");
  db.Execute("INSERT INTO [StratType] ([Name], [GValue]) VALUES ('Weathered sandstone', 1)");
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1]) SELECT :b, Max([StratTypeId]), 5 FROM [StratType]",
             {{"b", TDbValue::Integer(p.B1)}});
  S2D_Object doc(scSection, true, (project / "Log.Ov2D").string());
  borehole_object_2d logs;
  logs.Initialize(Read_Strip_Log_Design(), true, false);
  ASSERT_TRUE(logs.plot_logs(doc, 1, "B-1", 0, 0, 1, 0, false, ""));
  const std::vector<TSCBase*> texts = Layer_Items(doc, "Log.B-1", TSCKind::Text);
  // The log's path is where its borehole titles are anchored.
  double path = 0;
  int titles = 0;
  for (TSCBase* t : texts)
    if (static_cast<TScText*>(t)->fText == "B-1") {
      path = t->GetVertex(0).x;
      ++titles;
    }
  ASSERT_EQ(titles, 2);
  const column_type& depth = logs.Column[0];
  const column_type& lith = logs.Column[2];
  const column_type& strat_text = logs.Column[5];
  std::vector<std::string> title_lines;
  int labels = 0, partials = 0;
  for (TSCBase* t : texts) {
    const std::string& text = static_cast<TScText*>(t)->fText;
    const Rectangle_Type& box = t->fBounds;
    ASSERT_GT(box.X_Max - box.X_Min, 0) << text;
    double left = path + depth.left, right = path + strat_text.right;  // the borehole title: the whole log
    if (text.find('(') != std::string::npos) {
      right = path + depth.right;
      ++labels;
    } else if (text == "Weathered sandstone Top") {
      left = path + strat_text.left;
      ++partials;
    } else if (text != "B-1") {
      right = path + lith.right;
      left = path + lith.left;
      title_lines.insert(title_lines.begin(), text);  // written from the bottom line up
    }
    EXPECT_GE(box.X_Min, left - 1E-9) << "[" << text << "]";
    EXPECT_LE(box.X_Max, right + 1E-9) << "[" << text << "]";
  }
  EXPECT_EQ(labels, 4);
  EXPECT_EQ(partials, 1);
  // The column title is broken at its blanks, not cut.
  EXPECT_GT(title_lines.size(), 1u);
  std::string joined;
  for (const std::string& line : title_lines) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, "Lithology of the upper aquifer");
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Rectangle_Type& a = texts[i]->fBounds;
      const Rectangle_Type& b = texts[j]->fBounds;
      EXPECT_TRUE(a.X_Max <= b.X_Min || b.X_Max <= a.X_Min || a.Y_Max <= b.Y_Min || b.Y_Max <= a.Y_Min)
          << static_cast<TScText*>(texts[i])->fText << " / " << static_cast<TScText*>(texts[j])->fText;
    }
}

// Whether every byte sequence of t is a whole UTF-8 character.
bool Whole_Utf8(const std::string& t) {
  for (std::size_t k = 0; k < t.size();) {
    const auto c = static_cast<unsigned char>(t[k]);
    const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || k + n > t.size()) return false;
    for (std::size_t j = 1; j < n; ++j)
      if ((static_cast<unsigned char>(t[k + j]) & 0xC0) != 0x80) return false;
    k += n;
  }
  return true;
}

// A comment of one word too long for its column is cut into lines, each
// but the last ending in a hyphen. Accented letters take two bytes (the
// euro sign three): a line is cut between letters, never inside one.
TEST_P(SectionLogsTest, a_long_word_of_accented_letters_is_wrapped_between_whole_letters) {
  SetVarBool("LOG2D", "PLOT_LITH_TEXT", true);
  SetVarInt("LOG2D", "LITH_TEXT_COLUMN_POSITION", 3);
  SetVarFloat("LOG2D", "LITH_TEXT_COLUMN_WIDTH", 2);
  SetVarString("LOG2D", "LITH_TEXT_FONT", "Arial/0.5/Black/90");
  SetVarBool("LOG2D", "LITH_TEXT_PLOT_DEPTHS", false);
  SetVarBool("LOG2D", "LITH_TEXT_PLOT_THICKNESSES", false);
  SetVarBool("LOG2D", "LITH_TEXT_PLOT_KEYWORDS", false);
  SetVarBool("LOG2D", "LITH_TEXT_PLOT_COMMENTS", true);
  db.Execute("INSERT INTO [LithType] ([Name], [GValue]) VALUES ('Sandstone', 1)");
  for (const std::string word : {"éééééééééééééééééééééééééééééééééééééééé", "Grèsàcimentcalcaireétèrèsfriableçàéèù€€€"}) {
    db.Execute("DELETE FROM [Lithology]");
    db.Execute("INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) SELECT :b, 0, 10, "
               "Max([LithTypeId]), :c FROM [LithType]",
               {{"b", TDbValue::Integer(p.B1)}, {"c", TDbValue::Text(word)}});
    S2D_Object doc(scSection, true, (project / "Log.Ov2D").string());
    ASSERT_TRUE(Draw_Single_Strip_Log(doc, Read_Strip_Log_Design(), "B-1"));
    std::vector<std::string> lines;
    for (TSCBase* item : Layer_Items(doc, "Log.B-1", TSCKind::Text)) lines.push_back(static_cast<TScText*>(item)->fText);
    ASSERT_GT(lines.size(), 2u) << word;
    std::string joined;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_TRUE(Whole_Utf8(lines[k])) << "line " << k << " of " << word;
      std::string line = lines[k];
      if (k + 1 < lines.size()) {
        ASSERT_EQ(line.back(), '-') << line;
        line.pop_back();
      }
      joined += line;
    }
    EXPECT_EQ(joined, word);
  }
}

// B-1 is 30 m deep; a unit recorded from 10 to 40 m is drawn to the bottom
// of the hole, and its label gives the depths and the thickness of what is
// drawn, 10 to 30 m and 20 m thick, not the recorded 30 m.
TEST_P(SectionLogsTest, a_unit_below_the_total_depth_is_labelled_with_the_depths_and_thickness_drawn) {
  SetVarBool("LOG2D", "PLOT_STRAT", true);
  SetVarInt("LOG2D", "STRAT_COLUMN_POSITION", 3);
  SetVarFloat("LOG2D", "STRAT_COLUMN_WIDTH", 1);
  SetVarBool("LOG2D", "PLOT_STRAT_TEXT", true);
  SetVarInt("LOG2D", "STRAT_TEXT_COLUMN_POSITION", 4);
  SetVarFloat("LOG2D", "STRAT_TEXT_COLUMN_WIDTH", 50);
  SetVarBool("LOG2D", "STRAT_TEXT_PLOT_DEPTHS", true);
  SetVarBool("LOG2D", "STRAT_TEXT_PLOT_THICKNESSES", true);
  SetVarBool("LOG2D", "STRAT_TEXT_PLOT_KEYWORDS", true);
  for (const auto& [name, top, base] : {std::tuple{"Topsoil", 0, 10}, std::tuple{"Shale", 10, 40}}) {
    db.Execute("INSERT INTO [StratType] ([Name], [GValue], [FillPercent], [Background]) VALUES (:n, 1, 100, 255)",
               {{"n", TDbValue::Text(name)}});
    db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) SELECT :b, Max([StratTypeId]), "
               ":t, :d FROM [StratType]",
               {{"b", TDbValue::Integer(p.B1)}, {"t", TDbValue::Real(top)}, {"d", TDbValue::Real(base)}});
  }
  S2D_Object doc(scSection, true, (project / "Log.Ov2D").string());
  borehole_object_2d logs;
  logs.Initialize(Read_Strip_Log_Design(), true, false);
  ASSERT_TRUE(logs.plot_logs(doc, 1, "B-1", 0, 0, 1, 0, false, ""));
  std::vector<std::string> texts;
  for (TSCBase* item : Layer_Items(doc, "Log.B-1", TSCKind::Text)) texts.push_back(static_cast<TScText*>(item)->fText);
  EXPECT_EQ(texts, (std::vector<std::string>{"0.0-10.0: 10.0: Topsoil", "10.0-30.0: 20.0: Shale"}));
  // The shale's polygon ends at the bottom of the hole, 30 m below the
  // ground at 50.
  double lowest = 1E300;
  for (TSCBase* item : Layer_Items(doc, "Log.B-1", TSCKind::Polyfill))
    for (std::int32_t k = 0; k < item->Count(); ++k) lowest = std::min(lowest, item->GetVertex(k).y);
  EXPECT_NEAR(lowest, 20, 1E-9);
}

TEST_P(SectionLogsTest, an_empty_column_is_left_out_when_asked_and_the_others_close_up) {
  SetVarBool("LOG2D", "OMIT_BARREN_COLUMNS", true);
  // The sample project has no lithology: the column goes, the log is the axis.
  S2D_Object doc(scSection, true, (project / "Log.Ov2D").string());
  borehole_object_2d logs;
  logs.Initialize(Read_Strip_Log_Design(), true, false);
  ASSERT_TRUE(logs.plot_logs(doc, 1, "B-1", 0, 0, 1, 0, false, ""));
  EXPECT_NEAR(logs.Log_Girth.X_Min, 0, 1E-12);
  EXPECT_NEAR(logs.Log_Girth.X_Max, 0, 1E-12);
  SetVarBool("LOG2D", "OMIT_BARREN_COLUMNS", false);
  logs.Initialize(Read_Strip_Log_Design(), true, false);
  ASSERT_TRUE(logs.plot_logs(doc, 1, "B-1", 0, 0, 1, 0, false, ""));
  EXPECT_GT(logs.Log_Girth.X_Max, 0);
}

TEST_P(SectionLogsTest, a_log_plan_lays_an_inclined_log_along_its_trace_and_a_vertical_one_nowhere) {
  S2D_Object doc(scMap, true, (project / "Plan.Ov2D").string());
  for (const char* name : {"C-3", "B-1"}) {
    borehole_object_2d logs;
    logs.Initialize(Read_Strip_Log_Design(), true, false);
    ASSERT_TRUE(logs.plot_logs(doc, 4, name, 0, 0, 1, 0, false, ""));
  }
  // C-3 runs east from (0, 0), 30 degrees below the horizon, 10 m long.
  const std::vector<TSCBase*> axis = Layer_Items(doc, "Log.C-3", TSCKind::Polyline);
  ASSERT_FALSE(axis.empty());
  const xy_type first = axis[0]->GetVertex(0), last = axis[0]->GetVertex(axis[0]->Count() - 1);
  EXPECT_NEAR(first.x, 0, 1E-6);
  EXPECT_NEAR(last.x, 10 * std::cos(M_PI / 6), 1E-3);
  EXPECT_NEAR(last.y, 0, 1E-6);
  EXPECT_TRUE(Layer_Items(doc, "Log.B-1", TSCKind::Polyline).empty());
}

// The renderer takes its design as handed in, with no settings store: the
// percentages become plot units once, however often the design is used.
TEST_P(SectionLogsTest, a_design_handed_in_is_scaled_to_the_project_once_and_laid_out) {
  TStrip_Log_Design design;
  design.Column[1].Visible = true;  // the axis, 0 wide
  design.Column[1].position = 1;
  design.Column[1].title_font.size = 3;  // the axis has no title: never scaled
  design.Column[2].Visible = true;       // lithology, 2 % after a margin of 0.5 %
  design.Column[2].position = 2;
  design.Column[2].margin = 0.5;
  design.Column[2].width = 2;
  design.Column[2].title_font.size = 1.5;
  design.Column[2].title_offset = 1;
  design.Column[4].width = 7;  // stratigraphy, not shown
  design.title_font.size = 2;
  design.pdata[0].symbol_size = 0.25;
  design.fracture_tadpole.radius = 0.5;
  design.view_direction = 30;
  const double one = 0.01 * Outfo->Project_Size(Size_3D);
  ASSERT_NE(one, 1.0);  // else the sizes below would not show a scaling
  borehole_object_2d logs;
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(logs.Initialize(design, true, pass == 1));
    EXPECT_DOUBLE_EQ(logs.scaler, one);
    EXPECT_NEAR(logs.Column[1].Midpoint, 0, 1E-12);
    EXPECT_NEAR(logs.Column[2].left, 0.5 * one, 1E-9);
    EXPECT_NEAR(logs.Column[2].right, 2.5 * one, 1E-9);
    EXPECT_DOUBLE_EQ(logs.Column[2].title_font.size, 1.5 * one);
    EXPECT_DOUBLE_EQ(logs.Column[2].title_offset, one);
    EXPECT_EQ(logs.Column[2].table_name, "Lithology");
    EXPECT_DOUBLE_EQ(logs.Column[1].title_font.size, 3);
    EXPECT_FALSE(logs.Column[4].Visible);
    EXPECT_DOUBLE_EQ(logs.title_font.size, 2 * one);
    EXPECT_DOUBLE_EQ(logs.pdata[0].symbol_size, 0.25 * one);
    EXPECT_DOUBLE_EQ(logs.fracture_tadpole.radius, 0.5 * one);
    // An unwound log faces north whatever the design's view.
    EXPECT_DOUBLE_EQ(logs.view_direction, pass == 1 ? 0 : 30);
  }
  // The design itself keeps its percentages for the next log.
  EXPECT_DOUBLE_EQ(design.Column[2].width, 2);
}

TEST_P(SectionLogsTest, a_single_log_of_an_unknown_borehole_fails_and_draws_nothing) {
  S2D_Object doc(scSection, true, (project / "Log.Ov2D").string());
  EXPECT_FALSE(Draw_Single_Strip_Log(doc, Read_Strip_Log_Design(), "No such hole"));
  EXPECT_EQ(doc.Count(), 0);
}

// The log plan goes over the boreholes with the gauge and stops on Cancel
// with no document, since a map of some of the boreholes would pass for all.
TEST_P(SectionLogsTest, the_log_plan_reports_progress_over_the_boreholes_and_stops_on_cancel) {
  ov_test::TRecordingZardozFace face;
  Set_Zardoz_Face(&face);
  TLogMap complete;
  EXPECT_TRUE(complete.Create_logplan());
  EXPECT_NE(complete.S2D, nullptr);
  ASSERT_FALSE(face.progress.empty());
  EXPECT_EQ(face.progress.back().first, 100);

  struct TCancelAtFirstGauge : ov_test::TRecordingZardozFace {
    void Progress(int percent, const std::string& caption) override {
      TRecordingZardozFace::Progress(percent, caption);
      Zardoz_Cancelled = true;
    }
  } cancelling;
  Set_Zardoz_Face(&cancelling);
  TLogMap cancelled;
  EXPECT_FALSE(cancelled.Create_logplan());
  Set_Zardoz_Face(nullptr);
  Zardoz_Cancelled = false;
  EXPECT_EQ(cancelled.S2D, nullptr);
  EXPECT_EQ(cancelling.progress.size(), 1u);
}

// A section's logs at their stations; the listed boreholes hang their
// columns inward, toward the section's start.
void Draw_At_Stations(S2D_Object& doc, borehole_object_2d& logs, const std::vector<std::pair<int, double>>& stations,
                      double length) {
  std::unique_ptr<TClientDataSet> rows = dm->BoreHoleData(false, "", "");
  for (const auto& [id, station] : stations) {
    ASSERT_TRUE(rows->Locate("BhId", {TDbValue::Integer(id)}));
    rows->Edit();
    rows->FieldByName("ProjectX").SetAsFloat(station);
    rows->FieldByName("ProjectY").SetAsFloat(0);
    rows->Post();
    logs.Picked.push_back(id);
  }
  logs.Location = rows.get();
  logs.force_vertical = true;
  ASSERT_TRUE(logs.plot_logs(doc, 3, "", 0, 0, length, 0, false, ""));
  logs.Location = nullptr;
}

// B-1 at the section's end (100) hung inward lays its lithology column
// before its axis; C-3 at 20 beside it keeps the design's side, and so
// does B-1 in the next drawing without it. The reach of the columns drawn
// is reported as plot x.
TEST_P(SectionLogsTest, a_log_hung_inward_lays_its_columns_before_its_axis) {
  const double w = 0.01 * Outfo->Project_Size(Size_3D);
  borehole_object_2d logs;
  logs.Initialize(Read_Strip_Log_Design(), false, false);
  S2D_Object alone(scSection, true, (project / "Alone.Ov2D").string());
  logs.Inward = {p.B1};
  Draw_At_Stations(alone, logs, {{p.B1, 100}}, 100);
  EXPECT_NEAR(logs.Log_Extent.X_Min, 100 - w, 1E-9);
  EXPECT_NEAR(logs.Log_Extent.X_Max, 100, 1E-9);
  EXPECT_NEAR(logs.Log_Girth.X_Min, -w, 1E-9);
  EXPECT_NEAR(logs.Log_Girth.X_Max, 0, 1E-9);

  S2D_Object both(scSection, true, (project / "Both.Ov2D").string());
  logs.Picked.clear();
  Draw_At_Stations(both, logs, {{p.C3, 20}, {p.B1, 100}}, 100);
  EXPECT_NEAR(logs.Log_Extent.X_Min, 20, 1E-9);
  EXPECT_NEAR(logs.Log_Extent.X_Max, 100, 1E-9);

  S2D_Object again(scSection, true, (project / "Again.Ov2D").string());
  logs.Inward.clear();
  logs.Picked.clear();
  Draw_At_Stations(again, logs, {{p.B1, 50}}, 100);
  EXPECT_NEAR(logs.Log_Extent.X_Min, 50, 1E-9);
  EXPECT_NEAR(logs.Log_Extent.X_Max, 50 + w, 1E-9);
}

// A text floor raises the fonts below it and widens the text columns in
// proportion, so their lines break as designed; a larger design font and
// the columns without text keep their sizes, and the hole's name is held
// half as high again as the floor.
TEST_P(SectionLogsTest, a_minimum_text_size_raises_small_fonts_and_widens_their_text_columns) {
  SetVarBool("LOG2D", "PLOT_LITH_TEXT", true);
  SetVarFloat("LOG2D", "LITH_TEXT_COLUMN_WIDTH", 4);
  SetVarString("LOG2D", "LITH_TEXT_FONT", "Arial/0.5/Black/90");
  SetVarString("LOG2D", "TITLE_FONT", "Arial/1/Black/90");
  const double scaler = 0.01 * Outfo->Project_Size(Size_3D);
  borehole_object_2d plain;
  plain.Initialize(Read_Strip_Log_Design(), false, false);
  EXPECT_NEAR(plain.lith_text.font.size, 0.5 * scaler, 1E-9);
  EXPECT_NEAR(plain.Column[3].width, 4 * scaler, 1E-9);
  borehole_object_2d floored;
  floored.minimum_text_size = 1.0 * scaler;
  floored.Initialize(Read_Strip_Log_Design(), false, false);
  EXPECT_NEAR(floored.lith_text.font.size, 1.0 * scaler, 1E-9);
  EXPECT_NEAR(floored.Column[3].width, 8 * scaler, 1E-9);
  EXPECT_NEAR(floored.Column[2].width, 1 * scaler, 1E-9) << "the lithology column keeps its width";
  EXPECT_NEAR(floored.title_font.size, 1.5 * scaler, 1E-9);
}

OV_DB_PROVIDERS(SectionLogsTest);

}  // namespace
