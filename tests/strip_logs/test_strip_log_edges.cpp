// Single strip logs of awkward boreholes run by the built program from an
// .ocl script, read back from the plot files and checked by value: a
// vertical hole whose data overlap, have no thickness, lie outside the
// column's scale or are null; a hole inclined 60 degrees below east, drawn
// at its true elevations; and a hole without data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/program_environment.h"
#include "platform/mem_ini_file.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_text.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

std::string Sql(const std::string& statement) { return "SQL:\n" + statement + "\nSQL-END:\n"; }

// V-1 vertical at collar 50, 40 m; D-1 from collar 60 along azimuth 90,
// inclination -60, 40 m; E-1 vertical, 20 m, without data. Interval values
// on a manual 0 to 10 scale clipped to the column, point values on 0 to 40.
// Three holes bend east much more tightly than the columns' distance from
// the path (up to 28 m), the columns on the inner side: B-1 right below
// the collar (vertical to 4 m, 15 degrees below east from 10 m), B-2 in
// the middle (70 degrees below east to 20 m, 20 degrees from 30 m) and B-3
// just above the bottom (80 degrees to 42 m, 10 degrees from 48 m, 50 m).
// They are drawn last, with the interval column's grid on.
std::string Edge_Script() {
  std::string s = ov_test::Metres_Units_Script;
  const std::string location =
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [Orientation]) VALUES ";
  s += Sql(location + "('V-1', 1, 0, 100, 200, 50, 50, 40, 1, 0, 1)");
  s += Sql(location + "('D-1', 1, 0, 300, 200, 60, 60, 40, 1, 0, 2)");
  s += Sql(location + "('E-1', 1, 0, 500, 200, 70, 70, 20, 1, 0, 1)");
  s += Sql(location + "('B-1', 1, 1, 100, 300, 80, 80, 50, 1, 0, 3)");
  s += Sql(location + "('B-2', 1, 1, 300, 300, 80, 80, 60, 1, 0, 3)");
  s += Sql(location + "('B-3', 1, 1, 500, 300, 80, 80, 50, 1, 0, 3)");
  auto survey = [&](const char* bh, std::initializer_list<const char*> stations) {
    for (const char* station : stations)
      s += Sql(std::string("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], ") +
               station + " FROM [Location] WHERE [Name] = '" + bh + "'");
  };
  survey("B-1", {"0, 90, -90", "4, 90, -90", "10, 90, -15", "50, 90, -15"});
  survey("B-2", {"0, 90, -70", "20, 90, -70", "30, 90, -20", "60, 90, -20"});
  survey("B-3", {"0, 90, -80", "42, 90, -80", "48, 90, -10", "50, 90, -10"});
  s += Sql("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, -60 FROM "
           "[Location] WHERE [Name] = 'D-1'");
  for (const char* type : {"'Sand', 0, 3, 1, 65535", "'Clay', 0, 3, 1, 8421504", "'Gravel', 0, 3, 1, 33023"})
    s += Sql(std::string("INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], "
                         "[Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES (") +
             type + ", 0, 100, 1)");
  auto lithology = [&](const char* bh, int top, int base, const char* type) {
    s += Sql("INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], " +
             std::to_string(top) + ", " + std::to_string(base) +
             ", T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = '" + type + "' AND L.[Name] = '" +
             bh + "'");
  };
  // A clay of no thickness at 10 m, gravel 15-25 overlapping sand 20-30.
  lithology("V-1", 0, 10, "Sand");
  lithology("V-1", 10, 10, "Clay");
  lithology("V-1", 15, 25, "Gravel");
  lithology("V-1", 20, 30, "Sand");
  lithology("D-1", 0, 40, "Sand");
  for (const char* bh : {"B-1", "B-2", "B-3"}) {
    lithology(bh, 0, 25, "Sand");
    lithology(bh, 25, 50, "Clay");
  }
  s += Sql("INSERT INTO [IntervalType] ([IntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Gold', 1, 0)");
  s += Sql("INSERT INTO [PointType] ([PointTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Heat', 1, 0)");
  auto interval = [&](const char* bh, int top, int base, const char* value) {
    s += Sql("INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, " +
             std::to_string(top) + ", " + std::to_string(base) + ", " + value + " FROM [Location] WHERE [Name] = '" +
             bh + "'");
  };
  interval("V-1", 0, 10, "2");
  interval("V-1", 5, 8, "6");     // overlaps the one above
  interval("V-1", 10, 10, "5");   // no thickness
  interval("V-1", 10, 20, "15");  // above the scale
  interval("V-1", 20, 30, "-3");  // below the scale
  interval("V-1", 30, 40, "NULL");
  interval("D-1", 0, 20, "4");
  // The 7 to 9 m and 22 to 28 m intervals lie wholly inside bends.
  for (const char* bh : {"B-1", "B-2", "B-3"}) {
    interval(bh, 7, 9, "8");
    interval(bh, 10, 50, "6");
    interval(bh, 22, 28, "10");
  }
  interval("B-3", 43, 47, "9");
  auto point = [&](const char* bh, int depth, const char* value) {
    s += Sql("INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, " +
             std::to_string(depth) + ", " + value + " FROM [Location] WHERE [Name] = '" + bh + "'");
  };
  point("V-1", 5, "10");
  point("V-1", 15, "50");
  point("V-1", 25, "-10");
  point("V-1", 30, "20");
  point("V-1", 35, "NULL");
  point("D-1", 10, "20");
  point("D-1", 30, "30");
  for (const char* bh : {"B-1", "B-2", "B-3"}) {
    point(bh, 5, "10");
    point(bh, 45, "30");
  }
  s += R"(EXECUTE: refresh_database
DIMENSIONS: 0 600 10 0 400 10 0 100 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DEFINE: SYS USE_CUSTOM_SIZE Yes
DEFINE: SYS CUSTOM_DIAGRAM_SIZE 100
DEFINE: WORM AUTOMATIC No
DEFINE: WORM MANUAL_SPACING 1
DEFINE: LOG2D AUTOMATIC_DEPTHBAR No
DEFINE: LOG2D DEPTHBAR_INTERVAL 5
DEFINE: LOG2D DEPTHBAR_TICKS_PER_INTERAL 5
DEFINE: LOG2D DEPTHBAR_TICK_WIDTH 0.15
DEFINE: PROFILE_OPTIONS VERTICAL_EXAGGERATION 1
DEFINE: LOG2D PLOT_IDATA_1 Yes
DEFINE: LOG2D PLOT_IDATA_1_TEXT Yes
DEFINE: LOG2D IDATA_1_SCALE_TYPE 1
DEFINE: LOG2D IDATA_1_MIN 0
DEFINE: LOG2D IDATA_1_MAX 10
DEFINE: LOG2D IDATA_1_CLIP Yes
DEFINE: LOG2D IDATA_1_FILL_STYLE 1
DEFINE: LOG2D PLOT_PDATA_1 Yes
DEFINE: LOG2D PDATA_1_AUTOSCALE No
DEFINE: LOG2D PDATA_1_MIN 0
DEFINE: LOG2D PDATA_1_MAX 40
DEFINE: LOG2D PLOT_IDATA_2 Yes
)";
  // The second interval column is on, on a track that is no type of the
  // project (the settings below): it could only be an empty frame and is
  // left out, the other columns where they were.
  auto log = [&](const char* bh) {
    s += std::string("DEFINE: GENERAL BOREHOLE_NAME ") + bh + "\nDEFINE: GENERAL 2D_OUTPUT " + bh +
         ".Ov2D\nEXECUTE: striplog_2d\n";
  };
  for (const char* bh : {"V-1", "D-1", "E-1"}) log(bh);
  s += "DEFINE: LOG2D IDATA_1_GRID Yes\n";
  for (const char* bh : {"B-1", "B-2", "B-3"}) log(bh);
  return s;
}

struct TLogItem {
  TSCKind kind;
  double x_min, x_max, y_min, y_max;
  TSCBase* item;
};

// The default design, the axis at plot x 1,500,000 (offset 0): lithology
// from 0.45 (2 m), stratigraphy from 6.85, interval data from 19.65 and
// its texts from 21.85, point data from 26.05, each 2 m wide.
constexpr double Axis = 1500000, Lith_Left = 0.45, IData_Left = 19.65, IData_Text_Left = 21.85,
                 PData_Left = 26.05, Width = 2;

class StripLogEdgesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    environment = new ov_test::ScopedEnvironment();
    const fs::path project = environment->root() / "Edges";
    fs::create_directories(project / "System");
    environment->set("OV_REGISTRY_FILE", (environment->root() / "none.conf").string());
    ov_test::write_file(project / "logs.ocl", Edge_Script());
    ov_test::write_file(project / "System" / "Menus.Ini", "[LOG2D]\r\nIDATA_1_TRACK=7\r\nIDATA_2_TRACK=99\r\nPDATA_1_TRACK=7\r\n");
    const ov_test::batch_result run = ov_test::Run_Program_Script(project / "logs.ocl", 120000);
    finished = run.finished && run.exit_code == 0;
    errors = run.errors;
  }
  static void TearDownTestSuite() {
    delete environment;
    environment = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(finished) << errors;
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, environment->root() / "install" / "bin" / "orvane16");
    fs::create_directories(DNA->Orvane_Config_Folder);
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
  }
  void TearDown() override {
    plot.reset();
    DNA.reset();
  }

  // The items of a borehole's log, x relative to the axis.
  std::vector<TLogItem> Log_Items(const std::string& name) {
    const fs::path tables(OV_TABLES_FOLDER);
    plot = Create_Plot_Document((tables / "Toolvane.OvPat").string(), (tables / "ov_sym.sym").string());
    EXPECT_TRUE(plot->LoadFromFile((environment->root() / "Edges" / (name + ".Ov2D")).string())) << errors;
    std::vector<TLogItem> items;
    const std::int64_t layer = plot->Layer_Number("Log." + name);
    for (TSCBase* item : plot->Items()) {
      if (item->fLayer != layer || item->Count() == 0) continue;
      TLogItem d{item->Kind(), 1E300, -1E300, 1E300, -1E300, item};
      for (std::int32_t k = 0; k < item->Count(); ++k) {
        const xy_type p = item->GetVertex(k);
        d.x_min = std::min(d.x_min, p.x - Axis);
        d.x_max = std::max(d.x_max, p.x - Axis);
        d.y_min = std::min(d.y_min, p.y);
        d.y_max = std::max(d.y_max, p.y);
      }
      items.push_back(d);
    }
    return items;
  }

  static inline ov_test::ScopedEnvironment* environment = nullptr;
  static inline bool finished = false;
  static inline std::string errors;
  std::unique_ptr<TGPrime> plot;
};

bool Has_Box(const std::vector<TLogItem>& items, TSCKind kind, double x0, double x1, double y0, double y1) {
  return std::any_of(items.begin(), items.end(), [&](const TLogItem& d) {
    return d.kind == kind && std::fabs(d.x_min - x0) < 1E-6 && std::fabs(d.x_max - x1) < 1E-6 &&
           std::fabs(d.y_min - y0) < 1E-6 && std::fabs(d.y_max - y1) < 1E-6;
  });
}

const TScText* Find_Text(const std::vector<TLogItem>& items, const std::string& text) {
  for (const TLogItem& d : items)
    if (d.kind == TSCKind::Text && static_cast<const TScText*>(d.item)->fText == text)
      return static_cast<const TScText*>(d.item);
  return nullptr;
}

TEST_F(StripLogEdgesTest, odd_intervals_and_values_outside_the_scale_stay_in_their_columns) {
  const std::vector<TLogItem> items = Log_Items("V-1");
  ASSERT_FALSE(items.empty());
  // Lithology: the overlapping intervals both drawn at their depths, the
  // clay of no thickness not at all.
  for (const auto& [top, base] : {std::pair{50.0, 40.0}, {35.0, 25.0}, {30.0, 20.0}})
    EXPECT_TRUE(Has_Box(items, TSCKind::Polyfill, Lith_Left, Lith_Left + Width, base, top)) << top;
  EXPECT_EQ(std::count_if(items.begin(), items.end(),
                          [](const TLogItem& d) { return d.kind == TSCKind::Polyfill && d.x_max < Lith_Left + Width + 1E-6 && d.x_min > Lith_Left - 1E-6; }),
            3);

  // Interval bars on 0 to 10 over 2 m: 2 and the overlapping 6; 5 of no
  // thickness centred on 10 m over the 1 m replacement; 15 clipped to the
  // column's width; -3 clipped to nothing; the null value not drawn.
  struct TBar {
    double length, top, base;
  };
  for (const TBar& want : {TBar{0.4, 50, 40}, TBar{1.2, 45, 42}, TBar{1.0, 40.5, 39.5}, TBar{2.0, 40, 30}})
    EXPECT_TRUE(Has_Box(items, TSCKind::Polyfill, IData_Left, IData_Left + want.length, want.base, want.top))
        << want.top << " to " << want.base;
  for (const TLogItem& d : items) {
    if (d.kind != TSCKind::Polyfill || d.x_max < IData_Left - 1 || d.x_min > IData_Left + Width + 0.1) continue;
    EXPECT_GE(d.x_min, IData_Left - 1E-6) << "a bar leaves its column at " << d.y_max;
    EXPECT_LE(d.x_max, IData_Left + Width + 1E-6) << "a bar leaves its column at " << d.y_max;
    EXPECT_GE(d.y_min, 20 - 1E-6) << "the null value is drawn";
  }
  // Their texts: one per value, none for the null.
  std::vector<std::string> values;
  for (const TLogItem& d : items)
    if (d.kind == TSCKind::Text && std::fabs(d.x_min - (IData_Text_Left + 0.125)) < 1E-6)
      values.push_back(static_cast<const TScText*>(d.item)->fText);
  EXPECT_EQ(values, (std::vector<std::string>{"2.0", "6.0", "5.0", "15.0", "-3.0"}));

  // The point curve on 0 to 40 over 2 m is not limited to its column
  // (50 lies beyond it, -10 before it) and passes over the null value.
  const auto curve = std::find_if(items.begin(), items.end(), [](const TLogItem& d) {
    return d.kind == TSCKind::Polyline && d.item->Count() == 4 && d.y_max < 46;
  });
  ASSERT_NE(curve, items.end());
  const double want[4][2] = {{PData_Left + 0.5, 45}, {PData_Left + 2.5, 35}, {PData_Left - 0.5, 25}, {PData_Left + 1, 20}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(curve->item->GetVertex(k).x - Axis, want[k][0], 1E-6) << k;
    EXPECT_NEAR(curve->item->GetVertex(k).y, want[k][1], 1E-6) << k;
  }
}

TEST_F(StripLogEdgesTest, an_inclined_hole_is_drawn_along_its_path_at_true_elevations_with_measured_depths) {
  const std::vector<TLogItem> items = Log_Items("D-1");
  ASSERT_FALSE(items.empty());
  // The path falls sin 60 per metre of hole and moves cos 60 east; offsets
  // run across it, along azimuth 60 on the page.
  const double s60 = std::sqrt(3.0) / 2;
  auto P = [&](double offset, double depth) {
    return xy_type{0.5 * depth + offset * s60, 60 - s60 * depth + offset * 0.5};
  };
  auto near = [](const xy_type& a, double x, double y) { return std::fabs(a.x - Axis - x) < 1E-4 && std::fabs(a.y - y) < 1E-4; };
  // The axis passes every metre of the path down to 40 m, 34.64 m lower.
  const auto axis = std::find_if(items.begin(), items.end(), [&](const TLogItem& d) {
    return d.kind == TSCKind::Polyline && d.item->Count() == 41 && near(d.item->GetVertex(0), 0, 60);
  });
  ASSERT_NE(axis, items.end());
  for (int k = 0; k <= 40; k += 10) {
    const xy_type p = P(0, k);
    bool found = false;
    for (std::int32_t v = 0; v < axis->item->Count(); ++v) found = found || near(axis->item->GetVertex(v), p.x, p.y);
    EXPECT_TRUE(found) << "axis at " << k << " m";
  }
  // Depth labels show measured depths every 5 m, beside the depth bar.
  for (int depth = 0; depth <= 40; depth += 5) {
    const TScText* label = Find_Text(items, std::to_string(depth) + ".0");
    ASSERT_NE(label, nullptr) << depth;
    const xy_type p = P(-0.25 - 0.5 - 0.225 + 0.125, depth);
    EXPECT_TRUE(near(label->GetVertex(0), p.x, p.y)) << depth;
  }
  // The interval bar of 4 from 0 to 20 m: 0.8 m across the log.
  const auto bar = std::find_if(items.begin(), items.end(), [&](const TLogItem& d) {
    return d.kind == TSCKind::Polyfill && std::fabs(d.x_min - P(IData_Left, 0).x) < 1E-4;
  });
  ASSERT_NE(bar, items.end());
  for (const auto& [offset, depth] : {std::pair{IData_Left, 0.0}, {IData_Left + 0.8, 0.0}, {IData_Left, 20.0}, {IData_Left + 0.8, 20.0}}) {
    const xy_type p = P(offset, depth);
    bool found = false;
    for (std::int32_t v = 0; v < bar->item->Count(); ++v) found = found || near(bar->item->GetVertex(v), p.x, p.y);
    EXPECT_TRUE(found) << offset << ", " << depth;
  }
  // The point curve: 20 at 10 m and 30 at 30 m on 0 to 40.
  const auto curve = std::find_if(items.begin(), items.end(),
                                  [](const TLogItem& d) { return d.kind == TSCKind::Polyline && d.item->Count() == 2; });
  ASSERT_NE(curve, items.end());
  const xy_type c0 = P(PData_Left + 1, 10), c1 = P(PData_Left + 1.5, 30);
  EXPECT_TRUE(near(curve->item->GetVertex(0), c0.x, c0.y));
  EXPECT_TRUE(near(curve->item->GetVertex(1), c1.x, c1.y));
  // Column titles stand half a metre up the log from their column tops and
  // read across it, also far out from the axis (the interval column's range).
  for (const auto& [text, offset] : {std::pair{std::string("Lithology"), Lith_Left + 1}, {std::string("10.0"), IData_Left + 1}}) {
    const TScText* title = nullptr;
    for (const TLogItem& d : items)
      if (d.kind == TSCKind::Text && static_cast<const TScText*>(d.item)->fText == text && d.item->GetVertex(0).y > 60)
        title = static_cast<const TScText*>(d.item);
    ASSERT_NE(title, nullptr) << text;
    const xy_type p = P(offset, -0.5);
    EXPECT_TRUE(near(title->GetVertex(0), p.x, p.y))
        << text << " at " << title->GetVertex(0).x - Axis << ", " << title->GetVertex(0).y;
    EXPECT_EQ(title->fAngle, 60) << text;
    EXPECT_EQ(title->fVAlign, 2) << text;
  }
}

TEST_F(StripLogEdgesTest, a_hole_without_data_gets_its_frames_and_no_data_column) {
  const std::vector<TLogItem> items = Log_Items("E-1");
  ASSERT_FALSE(items.empty());
  std::vector<std::string> texts;
  for (const TLogItem& d : items)
    if (d.kind == TSCKind::Text) texts.push_back(static_cast<const TScText*>(d.item)->fText);
  std::sort(texts.begin(), texts.end());
  // No range text on the point column, nothing in the interval columns.
  EXPECT_EQ(texts, (std::vector<std::string>{"Depth", "E-1", "Lithology", "Stratigraphy"}));
  EXPECT_FALSE(std::any_of(items.begin(), items.end(), [](const TLogItem& d) {
    return d.kind == TSCKind::Polyfill || (d.x_max > IData_Left - 0.1 && d.x_min < IData_Text_Left + 4);
  }));
  // The point column's frame runs the 20 m of the hole.
  EXPECT_TRUE(Has_Box(items, TSCKind::Polyline, PData_Left, PData_Left + Width, 50, 70));
}

// Two segments cross where each one's ends lie strictly on either side of
// the other (touching ends and shared edges do not count).
bool Segments_Cross(const xy_type& a, const xy_type& b, const xy_type& c, const xy_type& d) {
  auto side = [](const xy_type& p, const xy_type& q, const xy_type& r) {
    const double cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    return std::fabs(cross) < 1E-9 ? 0 : (cross > 0 ? 1 : -1);
  };
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

std::vector<xy_type> Vertices(const TLogItem& d) {
  std::vector<xy_type> v;
  for (std::int32_t k = 0; k < d.item->Count(); ++k) v.push_back({d.item->GetVertex(k).x - Axis, d.item->GetVertex(k).y});
  return v;
}

bool Closed(const std::vector<xy_type>& v) {
  return v.size() >= 4 && std::hypot(v.front().x - v.back().x, v.front().y - v.back().y) < 1E-9;
}

// Signed distance from the path, positive on the columns' side, and the
// depth along the path of the nearest point.
struct TAcross {
  double offset, depth;
};
TAcross Across(const std::vector<xy_type>& path, const xy_type& p) {
  TAcross best{1E300, 0};
  double along = 0;
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    const xy_type a = path[k], b = path[k + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length), 0.0, 1.0);
    const double distance = std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
    if (distance < std::fabs(best.offset) - 1E-9) {
      const double cross = dx * (p.y - a.y) - dy * (p.x - a.x);
      best = {cross >= 0 ? distance : -distance, along + t * length};
    }
    along += length;
  }
  return best;
}

TEST_F(StripLogEdgesTest, bent_logs_keep_every_line_and_fill_in_its_own_column) {
  // The columns' offsets, from the vertical hole's outlines.
  std::vector<std::pair<double, double>> columns;
  for (const TLogItem& d : Log_Items("V-1"))
    if (d.kind == TSCKind::Polyline && Closed(Vertices(d)) && d.y_max - d.y_min > 39) columns.emplace_back(d.x_min, d.x_max);
  ASSERT_GE(columns.size(), 4u);
  auto column_of = [&](double offset) {
    for (std::size_t k = 0; k < columns.size(); ++k)
      if (columns[k].first - 0.05 <= offset && offset <= columns[k].second + 0.05) return static_cast<int>(k);
    return -1;
  };
  const int lithology = column_of(Lith_Left + 1);
  ASSERT_GE(lithology, 0);
  struct TBent {
    const char* name;
    double td;
  };
  for (const TBent& hole : {TBent{"B-1", 50}, TBent{"B-2", 60}, TBent{"B-3", 50}}) {
    SCOPED_TRACE(hole.name);
    const std::vector<TLogItem> items = Log_Items(hole.name);
    // The axis follows the path from the collar, a vertex a metre.
    std::vector<xy_type> path;
    for (const TLogItem& d : items)
      if (d.kind == TSCKind::Polyline && d.item->Count() == static_cast<int>(hole.td) + 1 &&
          std::hypot(Vertices(d)[0].x, Vertices(d)[0].y - 80) < 1E-6)
        path = Vertices(d);
    ASSERT_FALSE(path.empty());

    struct TShape {
      std::vector<xy_type> v;
      int column;
      bool outline;
    };
    std::vector<TShape> shapes;
    int lithology_fills = 0;
    for (const TLogItem& d : items) {
      const bool fill = d.kind == TSCKind::Polyfill, line = d.kind == TSCKind::Line;
      std::vector<xy_type> v = Vertices(d);
      if (!fill && !line && !(d.kind == TSCKind::Polyline && Closed(v))) continue;
      // Every vertex of a fill, an outline or a line across the log lies
      // within one column.
      const int column = column_of(Across(path, v[0]).offset);
      for (const xy_type& p : v) {
        const TAcross at = Across(path, p);
        EXPECT_EQ(column_of(at.offset), column)
            << "a vertex at " << at.offset << " from the path, " << at.depth << " m down, leaves its column";
      }
      if (fill && column == lithology) ++lithology_fills;
      if (!line) shapes.push_back({std::move(v), column, !fill});
    }
    // Nothing is lost where the bend leaves room: both lithology intervals.
    EXPECT_EQ(lithology_fills, 2);
    // No outline crosses itself or another, and no fill crosses an outline
    // or a fill of another column.
    for (std::size_t i = 0; i < shapes.size(); ++i)
      for (std::size_t j = i; j < shapes.size(); ++j) {
        const TShape &a = shapes[i], &b = shapes[j];
        if (a.column == b.column && !(a.outline && b.outline)) continue;
        for (std::size_t p = 0; p + 1 < a.v.size(); ++p)
          for (std::size_t q = (i == j ? p + 2 : 0); q + 1 < b.v.size(); ++q) {
            if (i == j && p == 0 && q + 2 == b.v.size()) continue;  // the ring's closing neighbours
            EXPECT_FALSE(Segments_Cross(a.v[p], a.v[p + 1], b.v[q], b.v[q + 1]))
                << "shapes of columns " << a.column << " and " << b.column << " cross near (" << a.v[p].x << ", "
                << a.v[p].y << ")";
          }
      }
  }
}

// A log map whose logs have no width (a design of the axis alone) leaves
// each such log out with a warning instead of stopping at the first log it
// cannot fit onto its place; with every log left out nothing is drawn, which
// is an error, and no map is written.
TEST(StripLogMapEdges, logs_without_width_are_left_off_the_map_with_a_warning) {
  ov_test::ScopedEnvironment environment;
  const fs::path project = environment.root() / "Axis";
  fs::create_directories(project);
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  std::string s = ov_test::Metres_Units_Script;
  const std::string location =
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [Orientation]) VALUES ";
  s += Sql(location + "('V-1', 1, 0, 100, 200, 50, 50, 40, 1, 0, 1)");
  s += Sql(location + "('E-1', 1, 0, 300, 200, 70, 70, 20, 1, 0, 1)");
  s += "DIMENSIONS: 0 600 10 0 400 10 0 100 10\nDEFINE: GENERAL 2D_OUTPUT LogMap.Ov2D\n";
  for (const char* column : {"CONSTRUCTION", "CONSTRUCTION_TEXT", "DEPTHBAR", "IDATA_1", "LITH", "LITH_TEXT",
                             "PDATA_1", "STRAT", "STRAT_TEXT", "TITLE"})
    s += std::string("DEFINE: LOG2D PLOT_") + column + " No\n";
  s += "DEFINE: LOG2D PLOT_AXIS Yes\nEXECUTE: logmap\n";
  ov_test::write_file(project / "map.ocl", s);
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "map.ocl", 120000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exit_code, 1) << run.errors;
  EXPECT_NE(run.errors.find("error: The 2D plot \"Striplog Map\" has nothing drawn in it"), std::string::npos)
      << run.errors;
  for (const char* name : {"V-1", "E-1"})
    EXPECT_NE(run.errors.find(std::string("warning: The strip log of ") + name +
                              " has no width and is left off the log map."),
              std::string::npos)
        << run.errors;
  EXPECT_EQ(run.errors.find("Error rescaling"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(project / "LogMap.Ov2D"));
}

}  // namespace
