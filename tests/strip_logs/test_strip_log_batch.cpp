// The single strip log and the log map run by the built program from an
// .ocl script on a small project that the script itself fills: the drawn
// primitives are read back from the plot files and checked by value, and
// the log is rendered at 1:100 to PNG and PDF.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program_environment.h"
#include "platform/mem_ini_file.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_text.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// BH-1: vertical, collar (100, 200), ground and collar at 50 m, 30 m deep.
// Sand 0-10 (fills 100 %), clay 10-25 (fills 50 %), gravel 25-30; units
// Upper 0-12 and Lower 12-30; a casing 0-20 of 0.2 m and a screen 20-28 of
// 0.1 m inside 0.2 m. Sizes are in percent of a 100 m diagram, so one
// percent is one metre on the plot. The depth ticks, a length in plot units,
// are 0.15 m: ticks of the default 1 m would reach past the 2 m depth column
// on their own, leaving its labels no room.
const std::string Project_Script = std::string(ov_test::Metres_Units_Script) + R"(SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-1', 1, 0, 100, 200, 50, 50, 30, 1, 0, 0, 0, 0)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES ('Sand', 5, 3, 1, 65535, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES ('Clay', 9, 3, 1, 8421504, 0, 50, 1)
SQL-END:
SQL:
INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES ('Gravel', 12, 3, 1, 33023, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) SELECT L.[BhId], 0, 10, T.[LithTypeId], 'fine, well sorted' FROM [Location] L, [LithType] T WHERE T.[Name] = 'Sand'
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 10, 25, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Clay'
SQL-END:
SQL:
INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT L.[BhId], 25, 30, T.[LithTypeId] FROM [Location] L, [LithType] T WHERE T.[Name] = 'Gravel'
SQL-END:
SQL:
INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES ('Upper', 3, 3, 1, 16776960, 0, 100, 1, 1)
SQL-END:
SQL:
INSERT INTO [StratType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend], [GValue]) VALUES ('Lower', 4, 3, 1, 16711935, 0, 100, 1, 2)
SQL-END:
SQL:
INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 0, 12, T.[StratTypeId] FROM [Location] L, [StratType] T WHERE T.[Name] = 'Upper'
SQL-END:
SQL:
INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT L.[BhId], 12, 30, T.[StratTypeId] FROM [Location] L, [StratType] T WHERE T.[Name] = 'Lower'
SQL-END:
SQL:
INSERT INTO [WellConstructionType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES ('Casing', 0, 3, 1, 12632256, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [WellConstructionType] ([Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES ('Screen', 20, 3, 1, 16777215, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [WellConstruction] ([BhId], [Depth1], [Depth2], [WellConstTypeId], [Offset], [Diameter1], [Diameter2], [Comment]) SELECT L.[BhId], 0, 20, T.[WellConstTypeId], 0, 0, 0.2, 'PVC casing' FROM [Location] L, [WellConstructionType] T WHERE T.[Name] = 'Casing'
SQL-END:
SQL:
INSERT INTO [WellConstruction] ([BhId], [Depth1], [Depth2], [WellConstTypeId], [Offset], [Diameter1], [Diameter2], [Comment]) SELECT L.[BhId], 20, 28, T.[WellConstTypeId], 0, 0.1, 0.2, 'Slotted screen' FROM [Location] L, [WellConstructionType] T WHERE T.[Name] = 'Screen'
SQL-END:
SQL:
INSERT INTO [IntervalType] ([IntervalTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Gold', 1, 0)
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 0, 10, 2 FROM [Location]
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 10, 20, 5 FROM [Location]
SQL-END:
SQL:
INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) SELECT [BhId], 7, 20, 30, 8 FROM [Location]
SQL-END:
SQL:
INSERT INTO [PointType] ([PointTypeId], [Name], [Visible], [RangeChecking]) VALUES (7, 'Temperature', 1, 0)
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 5, 10 FROM [Location]
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 15, 20 FROM [Location]
SQL-END:
SQL:
INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT [BhId], 7, 25, 30 FROM [Location]
SQL-END:
SQL:
INSERT INTO [Fracture] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 12, 90, 45 FROM [Location]
SQL-END:
SQL:
INSERT INTO [AquiferType] ([AquiferTypeId], [Name], [PatternTypeId], [PatternSize], [PatternThick], [Background], [Foreground], [FillPercent], [ShowInLegend]) VALUES (3, 'Water', 0, 3, 1, 16764057, 0, 100, 1)
SQL-END:
SQL:
INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId]) SELECT [BhId], 8, 30, 3 FROM [Location]
SQL-END:
SQL:
INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color]) SELECT [BhId], 0, 30, 255 FROM [Location]
SQL-END:
SQL:
INSERT INTO [Pattern] ([BhId], [Depth1], [Depth2], [Background], [Foreground], [PatternTypeId], [PatternSize], [PatternThick], [Comment]) SELECT [BhId], 5, 15, 16777215, 0, 7, 3, 1, 'shells' FROM [Location]
SQL-END:
SQL:
INSERT INTO [Symbol] ([BhId], [Depth], [SymbolTypeId], [Color], [Comment]) SELECT [BhId], 3, 5, 255, 'sample' FROM [Location]
SQL-END:
EXECUTE: refresh_database
DIMENSIONS: 0 200 10 0 300 10 0 100 10
DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes
DEFINE: SYS USE_CUSTOM_SIZE Yes
DEFINE: SYS CUSTOM_DIAGRAM_SIZE 100
DEFINE: WORM AUTOMATIC No
DEFINE: WORM MANUAL_SPACING 1
DEFINE: GENERAL BOREHOLE_NAME bh-1
DEFINE: LOG2D AUTOMATIC_DEPTHBAR No
DEFINE: LOG2D DEPTHBAR_INTERVAL 5
DEFINE: LOG2D DEPTHBAR_TICKS_PER_INTERAL 5
DEFINE: LOG2D DEPTHBAR_TICK_WIDTH 0.15
DEFINE: LOG2D LITH_TEXT_PLOT_COMMENTS Yes
DEFINE: LOG2D CONSTRUCTION_TEXT_PLOT_DEPTHS Yes
DEFINE: PROFILE_OPTIONS VERTICAL_EXAGGERATION 1
DEFINE: LOG2D PLOT_IDATA_1 Yes
DEFINE: LOG2D IDATA_1_SCALE_TYPE 1
DEFINE: LOG2D IDATA_1_MIN 0
DEFINE: LOG2D IDATA_1_MAX 10
DEFINE: LOG2D IDATA_1_FILL_STYLE 1
DEFINE: LOG2D PLOT_PDATA_1 Yes
DEFINE: LOG2D PDATA_1_AUTOSCALE No
DEFINE: LOG2D PDATA_1_MIN 0
DEFINE: LOG2D PDATA_1_MAX 40
DEFINE: LOG2D PLOT_FRACTURES Yes
DEFINE: LOG2D PLOT_AQUIFERS Yes
DEFINE: LOG2D PLOT_COLORS Yes
DEFINE: LOG2D PLOT_PATTERNS Yes
DEFINE: LOG2D PLOT_SYMBOLS Yes
DEFINE: GENERAL 2D_OUTPUT Log.Ov2D
EXECUTE: striplog_2d
DEFINE: LOGMAP OFFSET 2
DEFINE: LOGMAP X_SCALE 10
DEFINE: LOGMAP Y_SCALE 10
DEFINE: MAP_BORDER PLOT_BORDER No
DEFINE: GENERAL 2D_OUTPUT LogMap.Ov2D
EXECUTE: logmap
)";

struct TDrawn {
  TSCKind kind;
  double x_min, x_max, y_min, y_max;
  TSCBase* item;
};

// Every item on the layer with its vertex bounds.
// A plot document drawing with the shipped pattern and symbol tables.
std::unique_ptr<TGPrime> Plot_Document() {
  const fs::path tables(OV_TABLES_FOLDER);
  return Create_Plot_Document((tables / "Toolvane.OvPat").string(), (tables / "ov_sym.sym").string());
}

std::vector<TDrawn> Items_On(TGPrime& plot, const std::string& layer_name) {
  std::vector<TDrawn> items;
  const std::int64_t layer = plot.Layer_Number(layer_name);
  for (TSCBase* item : plot.Items()) {
    if (item->fLayer != layer || item->Count() == 0) continue;
    TDrawn d{item->Kind(), 1E300, -1E300, 1E300, -1E300, item};
    for (std::int32_t k = 0; k < item->Count(); ++k) {
      const xy_type p = item->GetVertex(k);
      d.x_min = std::min(d.x_min, p.x);
      d.x_max = std::max(d.x_max, p.x);
      d.y_min = std::min(d.y_min, p.y);
      d.y_max = std::max(d.y_max, p.y);
    }
    items.push_back(d);
  }
  return items;
}

class StripLogBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Site";
  int exit_code = -1;
  std::string errors;

  void SetUp() override {
    fs::create_directories(project);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    ov_test::write_file(project / "logs.ocl", Project_Script);
    // Script lines set track variables by the project's track names, which
    // the batch program cannot look up yet: the project's settings name the
    // tracks by number before the run.
    fs::create_directories(project / "System");
    ov_test::write_file(project / "System" / "Menus.Ini", "[LOG2D]\r\nIDATA_1_TRACK=7\r\nPDATA_1_TRACK=7\r\n");
    const ov_test::batch_result run = ov_test::Run_Program_Script(project / "logs.ocl", 120000);
    ASSERT_TRUE(run.finished);
    exit_code = run.exit_code;
    errors = run.errors;
    // The renderer reads the SYS settings of this process's own environment.
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, environment.root() / "install" / "bin" / "orvane16");
    fs::create_directories(DNA->Orvane_Config_Folder);
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
  }
  void TearDown() override { DNA.reset(); }
};

TEST_F(StripLogBatchTest, a_single_log_draws_its_columns_at_their_depths_and_renders_at_one_to_one_hundred) {
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGPrime> plot = Plot_Document();
  ASSERT_TRUE(plot->LoadFromFile((project / "Log.Ov2D").string())) << errors;
  const std::vector<TDrawn> items = Items_On(*plot, "Log.BH-1");
  ASSERT_FALSE(items.empty());

  // The single log stands at plot x 1,500,000, the collar at elevation 50.
  // The default design lays the columns out from the axis: depth bar 2 m
  // wide left of it, axis 0.5 m, then lithology (2 m after a 0.2 m margin),
  // its text (4 m), stratigraphy, its text, construction and captions.
  const double axis = 1500000;
  const double lith_left = axis + 0.25 + 0.2, lith_right = lith_left + 2;

  // Lithology: one filled polygon per interval, its top and base at the
  // interval's depths below the collar, clay filling half the column.
  struct TInterval {
    double top, base, right;
  };
  for (const TInterval& want : {TInterval{50, 40, lith_right}, TInterval{40, 25, lith_left + 1}, TInterval{25, 20, lith_right}}) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const TDrawn& d) {
      return d.kind == TSCKind::Polyfill && std::fabs(d.y_max - want.top) < 1E-6 &&
             std::fabs(d.y_min - want.base) < 1E-6 && std::fabs(d.x_min - lith_left) < 1E-6 &&
             std::fabs(d.x_max - want.right) < 1E-6;
    });
    EXPECT_NE(found, items.end()) << "lithology " << want.top << " to " << want.base;
  }

  // Depth bar: one scale bar down the depth column from the collar to the
  // bottom, labelled every 5 m with a tick every metre.
  const auto bar = std::find_if(items.begin(), items.end(), [](const TDrawn& d) { return d.kind == TSCKind::Scalebar; });
  ASSERT_NE(bar, items.end());
  const auto* scalebar = static_cast<const TSCScalebar*>(bar->item);
  EXPECT_NEAR(bar->item->GetVertex(0).x, axis - 0.25 - 1, 1E-6);
  EXPECT_NEAR(bar->item->GetVertex(0).y, 50, 1E-6);
  EXPECT_NEAR(bar->item->GetVertex(1).y, 20, 1E-6);
  EXPECT_DOUBLE_EQ(scalebar->fValue1, 0);
  EXPECT_DOUBLE_EQ(scalebar->fValue2, 30);
  EXPECT_DOUBLE_EQ(scalebar->fLabelInterval, 5);
  EXPECT_DOUBLE_EQ(scalebar->fTickInterval, 1);

  // Well construction: the casing (no inner diameter) fills the column,
  // the screen is two walls a quarter of the column wide each.
  double construction_left = 0;
  {
    // Columns after lithology: text 4 m, strat 2 m, strat text 4 m, each
    // after a 0.2 m margin.
    construction_left = lith_right + 0.2 + 4 + 0.2 + 2 + 0.2 + 4 + 0.2;
  }
  const double W = 2, mid = construction_left + W / 2;
  struct TShape {
    double left, right, top, base;
  };
  for (const TShape& want : {TShape{mid - 1, mid + 1, 50, 30}, TShape{mid - 1, mid - 0.5, 30, 22},
                             TShape{mid + 0.5, mid + 1, 30, 22}}) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const TDrawn& d) {
      return d.kind == TSCKind::Polyfill && std::fabs(d.x_min - want.left) < 1E-6 &&
             std::fabs(d.x_max - want.right) < 1E-6 && std::fabs(d.y_max - want.top) < 1E-6 &&
             std::fabs(d.y_min - want.base) < 1E-6;
    });
    EXPECT_NE(found, items.end()) << "construction " << want.left << " to " << want.right << ", " << want.top;
  }

  // The columns after the captions, each after a 0.2 m margin: interval
  // data (2 m), point data (2 m), fractures (2 m), aquifers (2 m), rock
  // colours (2 m), patterns (2 m), symbols (2 m).
  const double idata_left = construction_left + 2 + 0.2 + 4 + 0.2;
  const double pdata_left = idata_left + 2.2, fracture_left = pdata_left + 2.2, aquifer_left = fracture_left + 2.2;
  const double symbol_mid = aquifer_left + 3 * 2.2 + 1;
  auto has = [&](TSCKind kind, double x0, double x1, double y0, double y1) {
    return std::any_of(items.begin(), items.end(), [&](const TDrawn& d) {
      return d.kind == kind && std::fabs(d.x_min - x0) < 1E-6 && std::fabs(d.x_max - x1) < 1E-6 &&
             std::fabs(d.y_min - y0) < 1E-6 && std::fabs(d.y_max - y1) < 1E-6;
    });
  };
  // Interval bars on the 0 to 10 scale: 2, 5 and 8 over 10 m each.
  EXPECT_TRUE(has(TSCKind::Polyfill, idata_left, idata_left + 0.4, 40, 50));
  EXPECT_TRUE(has(TSCKind::Polyfill, idata_left, idata_left + 1.0, 30, 40));
  EXPECT_TRUE(has(TSCKind::Polyfill, idata_left, idata_left + 1.6, 20, 30));
  // The point-data curve on the 0 to 40 scale through 10, 20, 30 at 5, 15, 25 m.
  const auto curve = std::find_if(items.begin(), items.end(), [&](const TDrawn& d) {
    return d.kind == TSCKind::Polyline && d.item->Count() == 3 && std::fabs(d.x_min - (pdata_left + 0.5)) < 1E-6;
  });
  ASSERT_NE(curve, items.end());
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(curve->item->GetVertex(k).x, pdata_left + 0.5 * (k + 1), 1E-6);
    EXPECT_NEAR(curve->item->GetVertex(k).y, 45 - 10 * k, 1E-6);
  }
  // The fracture dipping 45 sits in the middle of its column at 12 m, its
  // circle 0.3 m across the radius.
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const TDrawn& d) {
    return d.kind == TSCKind::Circle && std::fabs(d.item->GetVertex(0).x - (fracture_left + 1)) < 1E-6 &&
           std::fabs(d.item->GetVertex(0).y - 38) < 1E-6;
  }));
  // The aquifer from 8 m fills its column down to the bottom, and its
  // water-level triangle points at the top of the interval from 1 m above.
  EXPECT_TRUE(has(TSCKind::Polyfill, aquifer_left, aquifer_left + 2, 20, 42));
  EXPECT_TRUE(has(TSCKind::Polyfill, aquifer_left, aquifer_left + 2, 42, 43));
  // The symbol at 3 m in the middle of its column.
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const TDrawn& d) {
    return d.kind == TSCKind::Symbol && std::fabs(d.item->GetVertex(0).x - symbol_mid) < 1E-6 &&
           std::fabs(d.item->GetVertex(0).y - 47) < 1E-6;
  }));

  // Texts: the lithology keyword and comment, the captions with depths,
  // the borehole title above the log.
  std::vector<std::string> texts;
  for (const TDrawn& d : items)
    if (d.kind == TSCKind::Text) texts.push_back(static_cast<const TScText*>(d.item)->fText);
  std::string all, flow;
  for (const std::string& t : texts) all += "[" + t + "]";
  for (const std::string& t : texts) flow += t;
  for (const char* want : {"BH-1", "Clay: "})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want << " in " << all;
  // The caption is wrapped into its column: its lines follow one another.
  EXPECT_NE(flow.find("0.0-20.0: PVC casing"), std::string::npos) << all;
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Sand: fine,", 0) == 0; }));

  // At 1:100 a metre is 1/2.54 inch: the 30 m log is 1134 pixels tall at 96 dpi.
  Rectangle_Type extents = plot->GetBounds();
  TPlotPage page;
  page.View = extents;
  page.Dpi = 96;
  page.X_Scale = page.Y_Scale = 2.54;
  page.Width = static_cast<std::int32_t>(std::ceil((extents.X_Max - extents.X_Min) / 2.54 * 96));
  page.Height = static_cast<std::int32_t>(std::ceil((extents.Y_Max - extents.Y_Min) / 2.54 * 96));
  EXPECT_GT(page.Height, 1134);
  const fs::path png = project / "Log.png", pdf = project / "Log.pdf";
  ASSERT_TRUE(Save_Plot_Png(*plot, png.string(), page));
  ASSERT_TRUE(Save_Plot_Pdf(*plot, pdf.string(), page));
  QImage image(QString::fromStdString(png.string()));
  ASSERT_FALSE(image.isNull());
  // The sand is filled in its own colour (yellow, 65535) somewhere in the
  // top ten metres of the lithology column.
  const int column_x = static_cast<int>((lith_left + 0.3 - extents.X_Min) / 2.54 * 96);
  int yellow = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QColor c = image.pixelColor(std::clamp(column_x, 0, image.width() - 1), y);
    if (c.red() > 200 && c.green() > 200 && c.blue() < 80) ++yellow;
  }
  EXPECT_GT(yellow, 100);
  EXPECT_EQ(ov_test::read_file(pdf).substr(0, 5), "%PDF-");
  if (const char* keep = std::getenv("OV_STRIP_LOG_SCREENSHOT")) fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
}

TEST_F(StripLogBatchTest, the_log_map_hangs_each_log_below_its_borehole) {
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGPrime> plot = Plot_Document();
  ASSERT_TRUE(plot->LoadFromFile((project / "LogMap.Ov2D").string())) << errors;
  const std::vector<TDrawn> items = Items_On(*plot, "Log.BH-1");
  ASSERT_FALSE(items.empty());
  double x_min = 1E300, x_max = -1E300, y_max = -1E300;
  // The log is fitted into its place by the bounds of everything drawn,
  // texts included.
  for (const TDrawn& d : items) {
    const Rectangle_Type& b = d.item->fBounds;
    x_min = std::min(x_min, b.X_Min);
    x_max = std::max(x_max, b.X_Max);
    y_max = std::max(y_max, b.Y_Max);
  }
  // Centred under (100, 200), its top 2 % of the 100 m diagram below it.
  EXPECT_NEAR((x_min + x_max) / 2, 100, 0.05);
  EXPECT_LE(y_max, 198 + 1E-6);
  EXPECT_GT(y_max, 197);
  // Scaled down ten times from the single log.
  std::unique_ptr<TGPrime> single = Plot_Document();
  ASSERT_TRUE(single->LoadFromFile((project / "Log.Ov2D").string()));
  double s_min = 1E300, s_max = -1E300;
  for (const TDrawn& d : Items_On(*single, "Log.BH-1")) {
    s_min = std::min(s_min, d.item->fBounds.X_Min);
    s_max = std::max(s_max, d.item->fBounds.X_Max);
  }
  EXPECT_NEAR(x_max - x_min, (s_max - s_min) / 10, 0.05 * (s_max - s_min) / 10);
}

// What a geologist prints and signs: every text of the 1:100 log, measured
// the way the plot measures it, lies within its column (the column holding
// its anchor; the borehole title within the whole log), no two texts
// overlap, and the depth bar's labels stay in the depth column.
TEST_F(StripLogBatchTest, every_text_of_the_log_stays_inside_its_column_and_clear_of_the_others) {
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGPrime> plot = Plot_Document();
  ASSERT_TRUE(plot->LoadFromFile((project / "Log.Ov2D").string())) << errors;
  const std::vector<TDrawn> items = Items_On(*plot, "Log.BH-1");

  // The default layout from the axis: depth bar 2 m left of the 0.5 m axis
  // column, then the columns in their fixed order, each after 0.2 m.
  struct TColumn {
    const char* name;
    double left, right;
  };
  const double axis = 1500000;
  std::vector<TColumn> columns{{"depth bar", axis - 2.25, axis - 0.25}, {"axis", axis - 0.25, axis + 0.25}};
  double left = axis + 0.25;
  for (const auto& [name, width] : std::vector<std::pair<const char*, double>>{
           {"lithology", 2}, {"lithology text", 4}, {"stratigraphy", 2}, {"stratigraphy text", 4},
           {"construction", 2}, {"captions", 4}, {"interval data", 2}, {"point data", 2}, {"fractures", 2},
           {"aquifers", 2}, {"rock colours", 2}, {"patterns", 2}, {"symbols", 2}}) {
    columns.push_back({name, left + 0.2, left + 0.2 + width});
    left += 0.2 + width;
  }
  const TColumn whole_log{"log", columns.front().left, columns.back().right};

  std::vector<const TDrawn*> texts;
  for (const TDrawn& d : items)
    if (d.kind == TSCKind::Text) texts.push_back(&d);
  ASSERT_GE(texts.size(), 20u);
  const double tolerance = 1E-6;
  for (const TDrawn* d : texts) {
    const auto* text = static_cast<const TScText*>(d->item);
    const Rectangle_Type& box = d->item->fBounds;
    ASSERT_GT(box.X_Max - box.X_Min, 0) << "[" << text->fText << "] was not measured";
    const double x = d->item->GetVertex(0).x;
    const TColumn* home = nullptr;
    if (text->fText == "BH-1") {
      home = &whole_log;
    } else {
      for (const TColumn& c : columns)
        if (x >= c.left - tolerance && x <= c.right + tolerance) home = &c;
    }
    ASSERT_NE(home, nullptr) << "[" << text->fText << "] at " << x << " is in no column";
    EXPECT_GE(box.X_Min, home->left - tolerance) << "[" << text->fText << "] leaves " << home->name << " on the left";
    EXPECT_LE(box.X_Max, home->right + tolerance) << "[" << text->fText << "] leaves " << home->name << " on the right";
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Rectangle_Type& a = texts[i]->item->fBounds;
      const Rectangle_Type& b = texts[j]->item->fBounds;
      const bool apart = a.X_Max <= b.X_Min + tolerance || b.X_Max <= a.X_Min + tolerance ||
                         a.Y_Max <= b.Y_Min + tolerance || b.Y_Max <= a.Y_Min + tolerance;
      EXPECT_TRUE(apart) << "[" << static_cast<const TScText*>(texts[i]->item)->fText << "] overlaps ["
                         << static_cast<const TScText*>(texts[j]->item)->fText << "]";
    }

  // The depth bar draws its labels itself: its measured box, labels
  // included, lies in the depth column.
  const auto bar = std::find_if(items.begin(), items.end(), [](const TDrawn& d) { return d.kind == TSCKind::Scalebar; });
  ASSERT_NE(bar, items.end());
  EXPECT_GE(bar->item->fBounds.X_Min, columns[0].left - tolerance);
  EXPECT_LE(bar->item->fBounds.X_Max, columns[0].right + tolerance);

  // The titles too wide for their columns are broken at blanks or written
  // smaller, never cut: their words are all there.
  std::string flow;
  for (const TDrawn* d : texts) flow += static_cast<const TScText*>(d->item)->fText + "|";
  for (const char* want : {"0.0 to|", "10.0|", "40.0|", "Stratigraphy|", "Slotted screen|"})
    EXPECT_NE(flow.find(want), std::string::npos) << want << " in " << flow;
}

// A single log that draws nothing is no log: a borehole with a total depth
// of 0 is skipped with its error, an unknown borehole is not found, and in
// either case the run fails and the log written by an earlier run stays.
TEST(StripLogBatch, a_single_log_that_draws_nothing_fails_and_keeps_the_earlier_file) {
  struct TCase {
    const char* what;
    const char* borehole;
    const char* says;
  };
  for (const TCase& c : {TCase{"a total depth of 0", "BH-0", "The Total Depth"},
                         TCase{"an unknown borehole", "BH-9", "Unable to locate data.  Log ID = BH-9"}}) {
    ov_test::ScopedEnvironment environment;
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    const fs::path project = environment.root() / "Site";
    fs::create_directories(project);
    ov_test::write_file(project / "Log.Ov2D", "the log of an earlier run");
    ov_test::write_file(project / "logs.ocl", std::string(ov_test::Metres_Units_Script) + R"(EXECUTE: refresh_database
SQL:
INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ('BH-0', 1, 0, 100, 200, 50, 50, 0, 1, 0, 0, 0, 0)
SQL-END:
DEFINE: GENERAL BOREHOLE_NAME )" + c.borehole + R"(
DEFINE: GENERAL 2D_OUTPUT Log.Ov2D
EXECUTE: striplog_2d
)");
    const ov_test::batch_result run = ov_test::Run_Program_Script(project / "logs.ocl", 120000);
    ASSERT_TRUE(run.finished) << c.what;
    const std::string& errors = run.errors;
    EXPECT_EQ(run.exit_code, 1) << c.what << ": " << errors;
    EXPECT_NE(errors.find(c.says), std::string::npos) << c.what << ": " << errors;
    EXPECT_EQ(ov_test::read_file(project / "Log.Ov2D"), "the log of an earlier run") << c.what;
  }
}

}  // namespace
