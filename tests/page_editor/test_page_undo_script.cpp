#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "page_editor/page_print.h"
#include "page_editor/page_raster.h"
#include "page_editor/page_script.h"
#include "page_editor/page_symbol.h"
#include "page_editor/page_text.h"
#include "page_editor/page_undo.h"
#include "page_fixtures.h"

using namespace page_editor;
namespace fs = std::filesystem;

namespace {

std::array<std::int32_t, 4> box(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
std::array<std::int32_t, 2> xy(TPoint p) { return {p.X, p.Y}; }

}  // namespace

namespace {

struct UndoTest : page_test::PageFixture, ::testing::Test {
  QTemporaryDir data;
  std::string old_data;
  UndoTest() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_data = old;
    setenv("XDG_DATA_HOME", data.path().toUtf8().constData(), 1);
    add_layer("Layer 1", 1);
  }
  ~UndoTest() override {
    if (old_data.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", old_data.c_str(), 1);
  }
  std::size_t snapshot_files() const {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(data.path().toStdString() + "/Vantorel/Folivane14")) {
      EXPECT_EQ(entry.path().extension(), ".vq6");
      ++n;
    }
    return n;
  }
};

}  // namespace

TEST_F(UndoTest, keeps_the_newest_levels_and_undo_restores_the_page_before_each_change) {
  TUndo undo(10);
  // Twelve modifications: before each, the page as it was.
  for (int i = 0; i < 12; ++i) {
    undo.PushPage(page);
    add_rect(1, {i * 10, 0, i * 10 + 50, 50});
  }
  EXPECT_EQ(undo.Count(), 10);
  EXPECT_EQ(snapshot_files(), 10u);
  for (const std::string& name : undo.Items) EXPECT_EQ(name.size(), 12u) << name;
  ASSERT_EQ(page.GObjects.Count(), 12);
  page.Selecteds.Add(page.GObjects[11]);

  ASSERT_TRUE(undo.PopPage(page));
  EXPECT_EQ(page.GObjects.Count(), 11);
  EXPECT_EQ(page.Selecteds.Count(), 0);
  EXPECT_EQ(page.GObjects[10]->FBoundRect.Left, 100);
  ASSERT_EQ(page.Layers.Entries.size(), 1u);
  EXPECT_EQ(page.Layers.Entries[0].Name, "Layer 1");
  EXPECT_EQ(snapshot_files(), 9u);
  // Down to the oldest kept snapshot: the page with two rectangles; then
  // undo does nothing.
  // A page read from an older file keeps its header through an undo, so
  // that saving it still asks about the format.
  page.Header.Set_Magic("OVR14");
  while (undo.Count() > 0) ASSERT_TRUE(undo.PopPage(page));
  EXPECT_EQ(page.GObjects.Count(), 2);
  EXPECT_EQ(page.Header.Magic(), "OVR14");
  EXPECT_FALSE(undo.PopPage(page));
  EXPECT_EQ(page.GObjects.Count(), 2);
  EXPECT_EQ(snapshot_files(), 0u);
}

TEST_F(UndoTest, no_levels_keeps_nothing_and_the_stack_takes_its_files_with_it) {
  {
    TUndo none(0);
    none.PushPage(page);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(snapshot_files(), 0u);
  }
  {
    TUndo undo(3);
    // Pushes within one millisecond still get names of their own.
    for (int i = 0; i < 3; ++i) undo.PushPage(page);
    EXPECT_EQ(snapshot_files(), 3u);
  }
  EXPECT_EQ(snapshot_files(), 0u);
  Editor_Settings().UndoEnabled = false;
  EXPECT_EQ(TUndo::Levels_From_Settings(), 0);
  Editor_Settings().UndoEnabled = true;
  Editor_Settings().UndoLevels = 25;
  EXPECT_EQ(TUndo::Levels_From_Settings(), 25);
}

// --- Page scripts ------------------------------------------------------------------------------

namespace {

struct ScriptTest : page_test::PageFixture, ::testing::Test {
  page_test::AnsweringFace face{TMessageAnswer::Ok};
  std::vector<std::string> warnings;
  std::vector<std::unique_ptr<TOVGObject>> Run(std::vector<std::string> lines, bool* header = nullptr) {
    TOVRScripter script(&page, 7);
    const bool has_header = script.Load_Lines(std::move(lines));
    if (header) *header = has_header;
    std::vector<std::unique_ptr<TOVGObject>> built;
    while (auto object = script.GetNextObject()) built.push_back(std::move(object));
    return built;
  }
};

}  // namespace

TEST_F(ScriptTest, builds_objects_in_the_units_pen_and_fill_of_the_lines_before) {
  bool header = false;
  const auto built = Run({"| a comment before the header", "", "BEGIN_OVR_SCRIPT",
                          "INCH: No ; hundredths of a centimetre from here", "LINE-DEF: 300, -5, 0, 2, 1",
                          "BRUSH-SYS: 0, 0, 0, 255", "BRUSH-DEF: 0", "RECTANGLE: 254, 254, 254, 254", "INCH: Yes",
                          "BRUSH-DEF: 1", "BRUSH-OVPAT: 5, 250, 1, 255, 0, 0, 0, 255, 0", "POLYGON: 0, 0",
                          "VERTEX: 100, 0", "VERTEX: 100, 100", "END-POLY:", "POLYLINE: 10, 10", "VERTEX: 20, 20",
                          "END-POLY:", "LINE: 1, 2, 3, 4",
                          "SYMBOL: 10, 20, 30, 40, 4, 12, 255, 0, 0, 0, 255, 0, N",
                          "TEXT-DEF: 14, Y, Yes, n, no, 0, 0, 255, Liberation Sans",
                          "TEXT: 300, 400, 1, 2, 45, Well A-1", "TEXT-BLOCK: 100, 500, 200, 0",
                          "TEXT-LINE: first", "TEXT-LINE:", "TEXT-LINE: third", "END-TEXT:", "END:",
                          "RECTANGLE: 0, 0, 10, 10"},
                         &header);
  EXPECT_TRUE(header);
  EXPECT_EQ(face.count, 0) << face.last_text;
  ASSERT_EQ(built.size(), 7u);

  const TOVGObject& rect = *built[0];
  EXPECT_EQ(rect.FGType, gtRectangle);
  EXPECT_EQ(box(rect.FBoundRect), (std::array<std::int32_t, 4>{100, 100, 200, 200}));
  EXPECT_EQ(rect.FLayerID, 7);
  EXPECT_FALSE(rect.FSelected);
  EXPECT_EQ(rect.FPen.Color, 0xFFu);  // 300 taken as 255, -5 as 0
  EXPECT_EQ(rect.FPen.Width, 2);
  EXPECT_EQ(rect.FPen.Style, psDash);
  EXPECT_EQ(rect.FFillType, ftStock);
  EXPECT_EQ(rect.FBrushStyle, bsSolid);
  EXPECT_EQ(rect.FBrushColor, 0xFF0000u);
  EXPECT_EQ(rect.FHandleList.Count(), 8);

  const auto& polygon = static_cast<const TOVLine&>(*built[1]);
  EXPECT_EQ(polygon.FGType, gtPolygon);
  ASSERT_EQ(polygon.GetCount(), 3);
  EXPECT_EQ(xy(polygon.Vertex(2)), (std::array<std::int32_t, 2>{100, 100}));
  EXPECT_EQ(polygon.FFillType, ftVantorel);
  EXPECT_EQ(polygon.FOVPatIndex, 5);
  EXPECT_DOUBLE_EQ(polygon.FOVPatDensity, 2.5);
  EXPECT_EQ(polygon.FOVPatFore, 0xFFu);
  EXPECT_EQ(polygon.FOVPatBack, 0xFF00u);

  const auto& polyline = static_cast<const TOVLine&>(*built[2]);
  EXPECT_EQ(polyline.FGType, gtPolyline);
  EXPECT_EQ(polyline.GetCount(), 2);
  const auto& line = static_cast<const TOVLine&>(*built[3]);
  EXPECT_EQ(xy(line.Vertex(1)), (std::array<std::int32_t, 2>{3, 4}));

  const auto& symbol = static_cast<const TOVSymbol&>(*built[4]);
  EXPECT_EQ(symbol.FSymbolType, stSquare);
  EXPECT_EQ(symbol.FSymbolIndex, 12);
  EXPECT_EQ(symbol.FSymColor, 0xFFu);
  EXPECT_EQ(symbol.FSymFillColor, 0xFF00u);
  EXPECT_FALSE(symbol.FEqualScale);
  EXPECT_EQ(box(symbol.FBoundRect), (std::array<std::int32_t, 4>{10, 20, 40, 60}));

  const auto& text = static_cast<const TOVText&>(*built[5]);
  EXPECT_EQ(text.Text, "Well A-1");
  EXPECT_EQ(xy(text.XY), (std::array<std::int32_t, 2>{300, 400}));
  EXPECT_EQ(text.FAngle, 45);
  EXPECT_EQ(text.FHAlign, 1);
  EXPECT_EQ(text.FVAlign, 2);
  EXPECT_EQ(text.FFont.Name, "Liberation Sans");
  EXPECT_EQ(text.FFont.Size, 14);
  EXPECT_EQ(text.FFont.Style, 1 | 2);
  EXPECT_EQ(text.FFont.Color, 0xFF0000u);

  const auto& block = static_cast<const TOVTextBlock&>(*built[6]);
  EXPECT_EQ(block.FGType, gtTextBlock);
  EXPECT_EQ(block.Text, "first\r\n\r\nthird");
  EXPECT_EQ(block.FBoundRect.Left, 100);
  EXPECT_EQ(block.FBoundRect.Right, 300);
}

TEST_F(ScriptTest, a_faulty_line_is_shown_with_its_number_and_skipped) {
  struct Case {
    std::vector<std::string> lines;
    std::size_t built;
    std::string warning;
  };
  const Case cases[] = {
      {{"BEGIN_OVR_SCRIPT", "VERTEX: 1, 2", "RECTANGLE: 0, 0, 5, 5"},
       1,
       "Invalid VERTEX on line 2 when not expecting a VERTEX or END-POLY.\r\n\r\nVERTEX\r\n1\r\n2"},
      {{"BEGIN_OVR_SCRIPT", "RECTANGLE: 0, 0, five, 5"}, 0,
       "Invalid RECTANGLE parameters on line 2.\r\n\r\nRECTANGLE\r\n0\r\n0\r\nfive\r\n5"},
      {{"BEGIN_OVR_SCRIPT", "LINE: 1, 2, 3"}, 0, "Invalid LINE parameters on line 2.\r\n\r\nLINE\r\n1\r\n2\r\n3"},
      {{"BEGIN_OVR_SCRIPT", "POLYLINE: 0, 0", "RECTANGLE: 0, 0, 5, 5", "ELLIPSE: x", "END-POLY:"},
       2,
       "Invalid ELLIPSE when expecting a VERTEX or END-POLY on line 4.\r\n\r\nELLIPSE\r\nx"},
      {{"BEGIN_OVR_SCRIPT", "TEXT-BLOCK: 0, 0, 100, 0", "VERTEX: 1, 1", "END-TEXT:"},
       0,
       "Invalid VERTEX when expecting a TEXT-LINE or END-TEXT on line 3.\r\n\r\nVERTEX\r\n1\r\n1"},
      {{"BEGIN_OVR_SCRIPT", "END-TEXT:"}, 0,
       "Invalid END-TEXT on line 2 when not expecting a TEXT-LINE or END-TEXT\r\n\r\nEND-TEXT"},
      {{"BEGIN_OVR_SCRIPT", "TEXT-DEF: 12, , N, N, N, 0, 0, 0, Arial"}, 0,
       "Invalid TEXT-DEF parameters on line 2.\r\n\r\nTEXT-DEF\r\n12\r\n\r\nN\r\nN\r\nN\r\n0\r\n0\r\n0\r\nArial"},
      {{"BEGIN_OVR_SCRIPT", "RASTER: /no/such/picture.png, 0, 0, 100, 100, Y"}, 0,
       "Invalid RASTER parameters on line 2.\r\n\r\nRASTER\r\n/no/such/picture.png\r\n0\r\n0\r\n100\r\n100\r\nY"},
  };
  for (const Case& c : cases) {
    face.count = 0;
    face.last_text.clear();
    EXPECT_EQ(Run(c.lines).size(), c.built) << c.lines[1];
    EXPECT_EQ(face.count, 1) << c.lines[1];
    EXPECT_EQ(face.last_text, c.warning);
  }
  // An empty text block builds nothing and says nothing; a script without
  // the header is read all the same, from its first line.
  face.count = 0;
  bool header = true;
  EXPECT_TRUE(Run({"TEXT-BLOCK: 0, 0, 100, 0", "END-TEXT:"}, &header).empty());
  EXPECT_FALSE(header);
  EXPECT_EQ(face.count, 0);
  EXPECT_EQ(Run({"RECTANGLE: 0, 0, 5, 5"}, &header).size(), 1u);
}

// --- Printing and pictures ---------------------------------------------------------------------

TEST(PagePrint, the_scale_fills_the_printer_width_and_a_larger_page_asks) {
  TPageSetup page;
  page.XDPI = page.YDPI = 600;
  page.PageWidth = 5100;
  page.PageHeight = 6600;
  page.PageLeft = 300;
  page.PageRight = 4800;  // 7.5 inches printable
  page.PageTop = 300;
  page.PageBottom = 6000;
  // An 8-inch-wide printer page at 600 dpi.
  TPagePrintPlan plan = Plan_Page_Print(page, 600, 600, 4800, 6300);
  EXPECT_EQ(plan.H, 94);
  EXPECT_FALSE(plan.Larger());
  EXPECT_EQ(plan.Scale(), 94);
  // At 1200 dpi the area doubles in dots and keeps its place in inches.
  plan = Plan_Page_Print(page, 1200, 1200, 9600, 12600);
  EXPECT_EQ(plan.Page.PageLeft, 600);
  EXPECT_EQ(plan.Page.PageRight, 9600);
  EXPECT_EQ(plan.Page.PageWidth, 10200);
  EXPECT_EQ(plan.H, 94);
  // 11 inches of page on 10.5 inches of printer.
  page.PageTop = 0;
  page.PageBottom = 6600;
  plan = Plan_Page_Print(page, 600, 600, 4800, 6300);
  EXPECT_TRUE(plan.Larger());
  EXPECT_EQ(plan.V, 105);
  EXPECT_EQ(plan.Fit_Scale(), 105);
}

TEST(PagePrint, a_letter_page_at_96_dpi_is_816_by_1056_pixels) {
  page_test::PageFixture fixture;
  Editor_Settings().Page.XDPI = Editor_Settings().Page.YDPI = 600;
  Editor_Settings().Page.PageWidth = 5100;
  Editor_Settings().Page.PageHeight = 6600;
  fixture.page.SetPageSize();
  std::int32_t width = 0, height = 0;
  Page_Image_Size(fixture.page, 96, width, height);
  EXPECT_EQ(width, 816);
  EXPECT_EQ(height, 1056);
}

TEST_F(ScriptTest, a_raster_line_links_its_picture_over_its_rectangle) {
  QTemporaryDir folder;
  const std::string picture = folder.filePath(QStringLiteral("logo.png")).toStdString();
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture)));
  const auto built = Run({"BEGIN_OVR_SCRIPT", "RASTER: " + picture + ", 100, 200, 300, 150, No",
                          "SCENARO: " + picture + ", 0, 0, 10, 10, Y"});
  ASSERT_EQ(built.size(), 1u);
  const auto& raster = static_cast<const TOVRaster&>(*built[0]);
  EXPECT_EQ(raster.FGType, gtRaster);
  EXPECT_EQ(raster.FFileName, picture);
  EXPECT_FALSE(raster.FEmbedded);
  EXPECT_FALSE(raster.FEqualScale);
  EXPECT_EQ(raster.FLayerID, 7);
  EXPECT_EQ(box(raster.FBoundRect), (std::array<std::int32_t, 4>{100, 200, 400, 350}));
  // A picture is no 2D plot: the SCENARO line says so and is passed over.
  EXPECT_NE(face.last_text.find("cannot be read"), std::string::npos) << face.last_text;
}
