// Screen-fixed legends: the layout they paint (through a canvas that
// records the calls, with fixed text metrics), their scene-file elements and
// when they repaint.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/scene_text_file.h"
#include "Scenaro3D/scene_xml_values.h"
#include "platform/errors/ov_error.h"
#include "scene_test_support.h"

using namespace scene_test;

namespace {

// Text is 10 pixels a character and 20 high; wrapped text one line high.
struct TCanvasLog {
  std::vector<std::string> texts;
  std::vector<std::pair<std::int32_t, std::int32_t>> text_places;
  std::vector<std::array<std::int32_t, 4>> boxes;
  std::vector<TColor> box_colours;
  std::vector<TColor> font_colours;
  std::int32_t polylines = 0;
  std::int32_t made = 0;
};
TCanvasLog canvas_log;

class TLogCanvas : public TLegendCanvas {
 public:
  explicit TLogCanvas(TColor background) : m_background(background) {}
  void SetFont(const std::string&, std::int32_t, std::int32_t, TColor colour) override {
    canvas_log.font_colours.push_back(colour);
    m_text = colour;
  }
  void TextExtent(const std::string& text, std::int32_t& w, std::int32_t& h) override {
    w = 10 * static_cast<std::int32_t>(text.size());
    h = 20;
  }
  void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override {
    canvas_log.texts.push_back(text);
    canvas_log.text_places.push_back({x, y});
    m_painted = true;
  }
  void WrappedExtent(const std::string& text, std::int32_t width, std::int32_t& w, std::int32_t& h) override {
    // The longest word decides the width.
    std::int32_t longest = 0, run = 0;
    for (const char c : text + " ") {
      if (c == ' ') {
        longest = std::max(longest, run);
        run = 0;
      } else {
        run += 10;
      }
    }
    w = std::max(std::min(10 * static_cast<std::int32_t>(text.size()), width), longest);
    h = 20;
  }
  void DrawWrapped(std::int32_t left, std::int32_t top, std::int32_t, std::int32_t, const std::string& text) override {
    TextOut(left, top, text);
  }
  void FillRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, TColor colour) override {
    if (l == 0 && t == 0 && r == 512) return;  // the background
    canvas_log.boxes.push_back({l, t, r, b});
    canvas_log.box_colours.push_back(colour);
  }
  void Polyline(const std::vector<std::pair<std::int32_t, std::int32_t>>&, std::int32_t, TColor) override {
    ++canvas_log.polylines;
  }
  void Pixels(std::vector<std::uint8_t>& rgbx) override {
    // The background everywhere but one pixel of text when anything was written.
    rgbx.assign(512 * 512 * 4, 0);
    for (std::size_t i = 0; i < rgbx.size(); i += 4) {
      rgbx[i] = m_background & 0xFF;
      rgbx[i + 1] = (m_background >> 8) & 0xFF;
      rgbx[i + 2] = (m_background >> 16) & 0xFF;
    }
    if (m_painted) rgbx[0] = static_cast<std::uint8_t>(m_background & 0xFF) ^ 0xFF;
  }

 private:
  TColor m_background;
  TColor m_text = 0;
  bool m_painted = false;
};

class LegendTest : public ::testing::Test {
 protected:
  TSceneFixture fixture;
  TMessageCapture messages;
  void SetUp() override {
    canvas_log = {};
    Set_Legend_Canvas_Maker([](std::int32_t, std::int32_t, TColor background) {
      ++canvas_log.made;
      return std::unique_ptr<TLegendCanvas>(std::make_unique<TLogCanvas>(background));
    });
  }
  void TearDown() override { Set_Legend_Canvas_Maker(nullptr); }
};

std::string legend_xml(const std::string& body) { return "<PATLEGEND Enabled=\"y\" Type=\"Lithology\">" + body + "</PATLEGEND>"; }

}  // namespace

TEST_F(LegendTest, pattern_legend_layout) {
  fixture.scene.LithologyTable.AddPattern("Sand", 0x00FFFF, true, 1);
  fixture.scene.LithologyTable.AddPattern("Hidden", 0x0000FF, false, 2);
  fixture.scene.LithologyTable.AddPattern("Clay and silt", 0x808080, true, 3);
  auto& legend = fixture.add<T3DPatLegend>(tdPatLegend, "Rocks");
  legend.SetLegendType(ltLithology);
  legend.SetOutline(true);
  legend.UpdateImage();
  // Title at (8, 0); two shown rows: pitch (512 - 40) / 2, boxes 4/5 of it.
  EXPECT_EQ(canvas_log.texts, (std::vector<std::string>{"Rocks", "Sand", "Clay and silt"}));
  ASSERT_EQ(canvas_log.boxes.size(), 2u);
  EXPECT_EQ(canvas_log.boxes[0], (std::array<std::int32_t, 4>{4, 30, 45, 30 + 189}));
  EXPECT_EQ(canvas_log.boxes[1], (std::array<std::int32_t, 4>{4, 30 + 236, 45, 30 + 236 + 189}));
  EXPECT_EQ(canvas_log.box_colours, (std::vector<TColor>{0x00FFFF, 0x808080}));
  // Names centred on their boxes; the width follows the longest name.
  EXPECT_EQ(canvas_log.text_places[1], (std::pair<std::int32_t, std::int32_t>{53, 30 + (189 - 20) / 2}));
  EXPECT_EQ(legend.DrawWidth, 53 + 130 + 8);
  EXPECT_EQ(canvas_log.polylines, 2 + 1);  // two box outlines and the frame
  // Automatic text colour: black on white.
  EXPECT_EQ(canvas_log.font_colours.back(), 0x000000);
  // The image: background transparent, the text opaque, bottom row first.
  ASSERT_EQ(legend.Bits.size(), 512u * 512u * 4u);
  EXPECT_EQ(legend.Bits[(511u * 512u) * 4 + 3], 255);
  EXPECT_EQ(legend.Bits[3], 0);
}

TEST_F(LegendTest, empty_tables_and_wide_titles) {
  auto& legend = fixture.add<T3DPatLegend>(tdPatLegend, "Strata of the whole basin");
  legend.SetLegendType(ltStratigraphy);
  legend.UpdateImage();
  // Only the title: the width is the title's plus 16.
  EXPECT_EQ(canvas_log.texts.size(), 1u);
  EXPECT_TRUE(canvas_log.boxes.empty());
  EXPECT_EQ(legend.DrawWidth, 250 + 16);
  legend.SetTitle(std::string(60, 'W'));
  EXPECT_EQ(legend.FParent->Text, std::string(60, 'W'));
  legend.UpdateImage();
  EXPECT_EQ(legend.DrawWidth, 511);
  // A name wider than a line is broken where it fits.
  fixture.scene.StratigraphyTable.AddPattern(std::string(50, 'x'), 0, true, 1);
  canvas_log = {};
  legend.UpdateImage();
  ASSERT_EQ(canvas_log.texts.size(), 2u);
  EXPECT_EQ(canvas_log.texts[1], std::string(45, 'x') + " " + std::string(5, 'x'));
  // No canvas, no legend.
  Set_Legend_Canvas_Maker(nullptr);
  EXPECT_THROW(legend.UpdateImage(), EOvError);
}

TEST_F(LegendTest, elements_are_read_as_written) {
  TSceneFixture scene;
  pugi::xml_document document;
  // Six children or fewer: rejected.
  document.load_string(legend_xml("<NAME>L</NAME><FONT/><LOCATION/><VERTICAL_OFFSET>0</VERTICAL_OFFSET>"
                                  "<HORIZONTAL_OFFSET>0</HORIZONTAL_OFFSET><SCALER>1</SCALER>")
                           .c_str());
  auto& rejected = scene.add<T3DPatLegend>(tdPatLegend, "r");
  EXPECT_FALSE(rejected.XMLRead(document.first_child()));
  document.load_string(legend_xml("<NAME>Rocks</NAME><FONT><NAME>Liberation Sans</NAME><SIZE>9</SIZE>"
                                  "<COLOR Red=\"0\" Green=\"0\" Blue=\"0\"/></FONT><FONT_STYLE fsBold=\"y\"/>"
                                  "<LOCATION LocType=\"rIGHT\"/><VERTICAL_OFFSET>0.25</VERTICAL_OFFSET>"
                                  "<HORIZONTAL_OFFSET>-0.5</HORIZONTAL_OFFSET><SCALER>2</SCALER><FRAME>y</FRAME>")
                           .c_str());
  auto& legend = scene.add<T3DPatLegend>(tdPatLegend, "l");
  legend.SetFontStyle(2);
  ASSERT_TRUE(legend.XMLRead(document.first_child()));
  EXPECT_EQ(legend.Title(), "Rocks");
  EXPECT_EQ(legend.FontColor(), -1);  // black is automatic
  EXPECT_EQ(legend.FontStyle(), 1);   // the FONT_STYLE sibling gives the style
  EXPECT_EQ(legend.Location(), loRight);
  EXPECT_EQ(legend.LegendType(), ltLithology);
  EXPECT_DOUBLE_EQ(legend.Scaler(), 2);
  EXPECT_TRUE(legend.Outline());
  pugi::xml_document out;
  legend.XMLWrite(out.append_child("LEGENDS"));
  const pugi::xml_node written = out.first_child().first_child();
  EXPECT_STREQ(written.attribute("Type").value(), "Lithology");
  EXPECT_STREQ(written.child("LOCATION").attribute("LocType").value(), "Right");
  EXPECT_STREQ(written.child("FONT_STYLE").attribute("fsBold").value(), "y");
  EXPECT_STREQ(written.child("FONT_STYLE").attribute("fsItalic").value(), "n");
  EXPECT_STREQ(written.child("FRAME").child_value(), "y");
  // Any location but "Right" is the left; an unknown type is the aquifer table.
  document.load_string(legend_xml("<NAME>A</NAME><FONT/><LOCATION LocType=\"Top\"/><VERTICAL_OFFSET>0</VERTICAL_OFFSET>"
                                  "<HORIZONTAL_OFFSET>0</HORIZONTAL_OFFSET><SCALER>1</SCALER><FRAME>n</FRAME>")
                           .c_str());
  document.first_child().attribute("Type").set_value("Granite");
  ASSERT_TRUE(legend.XMLRead(document.first_child()));
  EXPECT_EQ(legend.Location(), loLeft);
  EXPECT_EQ(legend.LegendType(), ltAquifer);
}

TEST_F(LegendTest, colour_legend_labels) {
  auto& legend = fixture.add<T3DColorLegend>(tdLegend, "Head");
  pugi::xml_document document;
  document.load_string(
      "<LEGEND Enabled=\"y\"><NAME>Head</NAME><COLOR_SCHEME Scheme=\"gcMinMax\"><FILENAME/>"
      "<COLOR Red=\"0\" Green=\"0\" Blue=\"0\"/><COLOR Red=\"0\" Green=\"0\" Blue=\"255\"/>"
      "<COLOR Red=\"255\" Green=\"0\" Blue=\"0\"/><COLOR Red=\"0\" Green=\"0\" Blue=\"0\"/>"
      "<MIN_MAX_INTERVAL><MINIMUM_VALUE>3</MINIMUM_VALUE><MAXIMUM_VALUE>47</MAXIMUM_VALUE>"
      "<INTERVAL>10</INTERVAL></MIN_MAX_INTERVAL><CYCLES>1</CYCLES></COLOR_SCHEME>"
      "<TEXT_INTERVAL>0</TEXT_INTERVAL><DECIMALS>1</DECIMALS><PREFIX>~</PREFIX><POSTFIX>m</POSTFIX></LEGEND>");
  ASSERT_TRUE(legend.XMLRead(document.first_child()));
  // A label interval of 0 in the file is twice the colour interval.
  EXPECT_DOUBLE_EQ(legend.FTextInterfal, 20);
  legend.UpdateImage();
  // From the widened minimum 0 in steps of 20 while not above 47.
  EXPECT_EQ(legend.Titles, (std::vector<std::string>{"0.0", "20.0", "40.0"}));
  // Labels carry the prefix and postfix with nothing between; each is two
  // box heights (20 / 10) above the one below, the first at the bar's bottom.
  ASSERT_EQ(canvas_log.texts.size(), 4u);
  EXPECT_EQ(canvas_log.texts[1], "~0.0m");
  const std::int32_t H = 512 - 70;
  EXPECT_EQ(canvas_log.text_places[1].second, 30 + H + 10 - 20);
  EXPECT_EQ(canvas_log.text_places[1].second - canvas_log.text_places[2].second, 177);  // 88.4 x 2, rounded
  EXPECT_EQ(canvas_log.box_colours.size(), 5u);  // entries 5 down to 1, top first

  legend.FSciNot = true;
  legend.FColorType = gcLogical;
  legend.UpdateImage();
  EXPECT_EQ(legend.Titles, (std::vector<std::string>{"False", "True"}));
  EXPECT_EQ(Legend_Sci_Label("1500", 3), "1.50E+3");
  EXPECT_EQ(Legend_Sci_Label("0.025", 2), "2.5E-2");
  EXPECT_EQ(Legend_Sci_Label("abc", 2), "NAN");

  // The old tagged-text record: header, fifteen values, closing tag.
  std::ostringstream record;
  legend.Write(record, 2, false);
  const std::string text = record.str();
  EXPECT_EQ(text.rfind("\t<LEGEND> <OFF> Head\r\n\t\t14\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\t\t\"Arial\"\r\n\t\t10\r\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17);
  EXPECT_NE(text.find("\t\t</LEGEND>\r\n"), std::string::npos);

  // Without colours nothing but the title is painted, and the user is told.
  legend.FColorType = gcSolid;
  canvas_log = {};
  messages.texts.clear();
  legend.UpdateImage();
  EXPECT_EQ(canvas_log.texts, (std::vector<std::string>{"Head"}));
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"No intervals found: Legend color table."}));
}

// Where a target is asked to put the legend's pixels.
struct TPixelTarget : TRecordingTarget {
  TPixelTarget() : TRecordingTarget(TDrawTargetKind::OpenGL) {}
  double x = 0, y = 0;
  float zoom = 0;
  void DrawScreenPixels(double px, double py, double, std::int32_t, std::int32_t, const std::uint8_t*, float z) override {
    x = px;
    y = py;
    zoom = z;
  }
};

TEST_F(LegendTest, placed_on_the_left_or_flush_with_the_right_edge) {
  auto& legend = fixture.add<T3DPatLegend>(tdPatLegend, "Rocks");  // 50 + 16 wide
  fixture.scene.PanelWidth = 400;
  fixture.scene.TextScaler = 2;
  legend.SetScaler(1.5);
  TPixelTarget target;
  legend.Draw(target, false, dmOpaque);
  EXPECT_DOUBLE_EQ(target.x, -0.95);
  EXPECT_DOUBLE_EQ(target.y, -0.5);
  EXPECT_FLOAT_EQ(target.zoom, 1.5f);  // half the scaler times the text scale
  legend.SetLocation(loRight);
  legend.SetHOffset(0.1);
  legend.Draw(target, false, dmOpaque);
  // 66 image pixels at zoom 1.5 are 99 of the 400-pixel panel, 0.495 of its width of 2.
  EXPECT_DOUBLE_EQ(target.x, 0.95 - 0.495 + 0.1);
}

TEST_F(LegendTest, repaints_after_a_change_or_a_new_background) {
  auto& legend = fixture.add<T3DPatLegend>(tdPatLegend, "Rocks");
  TRecordingTarget target(TDrawTargetKind::OpenGL);
  legend.Draw(target, false, dmOpaque);
  EXPECT_EQ(canvas_log.made, 1);
  legend.Draw(target, false, dmOpaque);
  legend.Draw(target, true, dmOpaque);  // nothing while the view moves
  EXPECT_EQ(canvas_log.made, 1);
  legend.SetFontSize(legend.FontSize());  // the same value changes nothing
  legend.Draw(target, false, dmOpaque);
  EXPECT_EQ(canvas_log.made, 1);
  fixture.scene.Background = 0x000000;
  legend.Draw(target, false, dmOpaque);
  EXPECT_EQ(canvas_log.made, 2);
  EXPECT_EQ(legend.BKColor, 0x000000);
  EXPECT_EQ(canvas_log.font_colours.back(), 0xFFFFFF);  // automatic text on black
  legend.SetFontSize(20);
  legend.Draw(target, false, dmOpaque);
  EXPECT_EQ(canvas_log.made, 3);
  EXPECT_EQ(target.error_checks.back(), "Pattern Legend");
}

// The older tagged-text scene keeps a colour legend as a LEGEND record: read
// under the legends whatever group it stands in, always shown, its image
// painted; a record written before the outline line existed reads unframed.
TEST_F(LegendTest, old_text_legend_records_are_read_and_written_back) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ov_text_legend_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "old.s3d").string();
  std::ofstream(file, std::ios::binary)
      << "\t<GROUP> <ON> Logs\r\n"
         "\t\t<LEGEND> <OFF> Copper (%)\r\n"
         "\t\t\t2\r\n\t\t\t\"\"\r\n\t\t\t0.5\r\n\t\t\t3.5\r\n\t\t\t0.5\r\n\t\t\t2\r\n\t\t\t\"Arial\"\r\n"
         "\t\t\t12\r\n\t\t\t1\r\n\t\t\t255\r\n\t\t\t3\r\n\t\t\t0.1\r\n\t\t\t0.2\r\n\t\t\t1.5\r\n\t\t\tY\r\n"
         "\t\t\t</LEGEND>\r\n"
         "\t\t</GROUP>\r\n"
         "\t<LEGEND> Depth\r\n"
         "\t\t0\r\n\t\t\"\"\r\n\t\t0\r\n\t\t100\r\n\t\t10\r\n\t\t0\r\n\t\t\"Arial\"\r\n"
         "\t\t10\r\n\t\t0\r\n\t\t0\r\n\t\t1\r\n\t\t0\r\n\t\t0\r\n\t\t1\r\n"
         "\t\t</LEGEND>\r\n";
  TS3DScene scene;
  TS3DFile reader(scene);
  ASSERT_TRUE(reader.LoadToTree(file, false));
  EXPECT_TRUE(reader.Problems.empty()) << reader.Problems.front();
  const TSceneRoots roots = Scene_Roots(scene);
  ASSERT_EQ(roots.Data->Count(), 1);
  EXPECT_EQ(roots.Data->Child(0)->Count(), 0) << "the group holds no legend";
  ASSERT_EQ(roots.Legends->Count(), 2);
  TSceneTreeItem& copper_item = *roots.Legends->Child(0);
  EXPECT_EQ(copper_item.Text, "Copper (%)");
  EXPECT_TRUE(copper_item.Checked) << "a legend record is always on";
  const auto& copper = dynamic_cast<const T3DColorLegend&>(*copper_item.Data());
  EXPECT_EQ(copper.FColorType, static_cast<TColorType>(2));
  EXPECT_EQ(copper.FMinV, 0.5);
  EXPECT_EQ(copper.FMaxV, 3.5);
  EXPECT_EQ(copper.FInterval, 0.5);
  EXPECT_EQ(copper.FDecimals, 2);
  EXPECT_EQ(copper.FontName(), "Arial");
  EXPECT_EQ(copper.FontSize(), 12);
  EXPECT_EQ(copper.FontStyle(), 1);
  EXPECT_EQ(copper.FontColor(), 255);
  EXPECT_EQ(copper.Location(), loLeft);
  EXPECT_EQ(copper.VOffset(), 0.1);
  EXPECT_EQ(copper.HOffset(), 0.2);
  EXPECT_EQ(copper.Scaler(), 1.5);
  EXPECT_TRUE(copper.Outline());
  EXPECT_FALSE(copper.Bits.empty()) << "the legend's image is painted on reading";
  ASSERT_FALSE(copper.Titles.empty());
  EXPECT_EQ(copper.Titles.front(), "0.5");
  const auto& depth = dynamic_cast<const T3DColorLegend&>(*roots.Legends->Child(1)->Data());
  EXPECT_FALSE(depth.Outline());
  EXPECT_EQ(depth.FMaxV, 100);

  // Written back and read again, the legends are the same.
  ASSERT_TRUE(reader.SaveTreeAsText((folder / "again.s3d").string()));
  TS3DScene again;
  TS3DFile second(again);
  ASSERT_TRUE(second.LoadToTree((folder / "again.s3d").string(), false));
  const TSceneRoots again_roots = Scene_Roots(again);
  ASSERT_EQ(again_roots.Legends->Count(), 2);
  const auto& copper_again = dynamic_cast<const T3DColorLegend&>(*again_roots.Legends->Child(0)->Data());
  EXPECT_EQ(copper_again.FMaxV, 3.5);
  EXPECT_EQ(copper_again.Location(), loLeft);
  EXPECT_TRUE(copper_again.Outline());
  EXPECT_FALSE(dynamic_cast<const T3DColorLegend&>(*again_roots.Legends->Child(1)->Data()).Outline());
  std::filesystem::remove_all(folder);
}
