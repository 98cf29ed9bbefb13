// Scene texts with the fonts built from the system's typefaces: 3D letters
// become extruded triangles placed in scene space, exports get the text
// itself, and bitmap texts size their pictures by powers of two.

#include <gtest/gtest.h>

#include <cmath>

#include "Scenaro3D/render/gl_fonts.h"
#include "Scenaro3D/scene_document.h"
#include <QImage>

#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/scene_text_file.h"
#include "Scenaro3D/scene_texts.h"
#include "support/test_environment.h"
#include "scene_test_support.h"

namespace {

using scene_test::TRecordingTarget;

// Axis-aligned box around recorded vertices. It starts inside out, with lo at 1E300 and hi at
// -1E300, so the first vertex sets both ends. An empty list leaves it that way, so a caller should
// first know that there are vertices.
struct TBounds {
  double lo[3] = {1E300, 1E300, 1E300}, hi[3] = {-1E300, -1E300, -1E300};
  explicit TBounds(const std::vector<scene_test::TRecordedVertex>& v) {
    for (const auto& p : v) {
      const double c[3] = {p.x, p.y, p.z};
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
    }
  }
};

TEST(SceneFonts, OutlineGlyphsAreTessellatedOnceAndExtruded) {
  TGLFont font(nullptr, "Liberation Sans", 0.25f);
  const TGlyphMesh& o = font.Glyph(u'O');
  ASSERT_FALSE(o.Face.empty());
  EXPECT_EQ(o.Face.size() % 6, 0u);
  // An O has an outer and an inner outline; the hole stays open.
  EXPECT_EQ(o.Outlines.size(), 2u);
  EXPECT_GT(o.Advance, 0.4);
  EXPECT_LT(o.Advance, 1.2);
  // Asks for a glyph that is already built. Built() staying at 1 shows that the second request was
  // met from the stored mesh instead of tessellating again.
  font.Glyph(u'O');
  EXPECT_EQ(font.Built(), 1u);
  const TGlyphMesh& blank = font.Glyph(u' ');
  EXPECT_TRUE(blank.Face.empty());
  EXPECT_GT(blank.Advance, 0);

  TRecordingTarget screen(TDrawTargetKind::OpenGL);
  font.DrawGLText(screen, "HI", 100, 50, 20, 2, 0, 0, {1, 0, 0, 1});
  const auto v = screen.vertices(scene_gl::TRIANGLES);
  ASSERT_FALSE(v.empty());
  const TBounds b(v);
  // Two bold letters of one em scaled by 2, on the baseline, 0.5 deep.
  EXPECT_GE(b.lo[0], 100);
  EXPECT_LT(b.hi[0], 100 + 2 * 2.5);
  EXPECT_NEAR(b.lo[1], 50, 0.1);
  EXPECT_GT(b.hi[1], 50 + 2 * 0.6);
  EXPECT_LT(b.hi[1], 50 + 2 * 1.0);
  EXPECT_NEAR(b.hi[2], 20, 1E-9);
  // The font's depth of 0.25 grows with the scale: 0.25 * 2 = 0.5. The front face stays at the
  // given z of 20 and the body reaches back to 19.5.
  EXPECT_NEAR(b.lo[2], 20 - 0.5, 1E-9);
  EXPECT_EQ(v.front().colour[0], 1);

  // Turned 90 degrees about the vertical the text runs along -z.
  TRecordingTarget turned(TDrawTargetKind::OpenGL);
  // A quarter turn sends the writing direction x to -z, and the depth, which ran from 0 to -0.25
  // in z, to x. So the text lies between x = -0.25 and x = 0.
  font.DrawGLText(turned, "HI", 0, 0, 0, 1, 0, 90, {1, 1, 1, 1});
  const TBounds t(turned.vertices(scene_gl::TRIANGLES));
  EXPECT_LT(t.lo[2], -0.5);
  EXPECT_NEAR(t.hi[0], 0, 1E-6);
  EXPECT_NEAR(t.lo[0], -0.25, 1E-6);
}

TEST(SceneFonts, ExportsReceiveTheTextAndItsInsertionPoint) {
  // Keeps what an export target is told about a text: each raster position, the latest x scale and
  // the characters of the latest list call. The base is built as a DXF target, since the kind
  // decides whether a text arrives as characters or as triangles.
  struct TTextTarget : TRecordingTarget {
    TTextTarget() : TRecordingTarget(TDrawTargetKind::DXF) {}
    std::vector<std::array<double, 3>> positions;
    std::u16string text;
    float scale = 0;
    void RasterPos3d(double x, double y, double z) override { positions.push_back({x, y, z}); }
    void ScaleF(float x, float, float) override { scale = x; }
    void CallLists(std::int32_t n, std::uint32_t, const void* lists) override {
      // The list pointer is untyped. The text comes as UTF-16 units and n counts units, not bytes,
      // so "MW-1" gives n = 4.
      text.assign(static_cast<const char16_t*>(lists), static_cast<std::size_t>(n));
    }
  } dxf;
  // Sets the makers that build fonts, so it comes before the document is read. They outlive the
  // test, hence the resets to null at its end.
  Install_Scene_Fonts();
  TS3DScene scene;
  TSceneDocumentState state;
  pugi::xml_document document;
  const std::string xml =
      "<S3D><GROUP><TEXT Enabled=\"y\"><NAME>Wells</NAME><FONT><NAME>Liberation Sans</NAME></FONT>"
      "<THICKNESS>0.1</THICKNESS><TEXT_ITEM><VERTEX_3D><X>10</X><Y>20</Y><Z>30</Z></VERTEX_3D>"
      "<SCALER>5</SCALER><AZIMUTH>0</AZIMUTH><PLUNGE>0</PLUNGE><CAPTION>MW-1</CAPTION></TEXT_ITEM></TEXT>"
      "</GROUP></S3D>";
  Parse_Scene_Text(xml, "t", document);
  Read_Scene_Document(document, scene, state);
  TSceneTreeItem& data = *Scene_Roots(scene).Data;
  ASSERT_EQ(data.Count(), 1);
  T3DBase& text = *data.Child(0)->Data();
  text.Draw(dxf, false, dmOpaque);
  ASSERT_EQ(dxf.positions.size(), 1u);
  // The file's Z is the height and becomes the scene's y, so Z = 30 is expected at index 1, not Y
  // = 20.
  EXPECT_EQ(dxf.positions[0][1], 30);
  EXPECT_EQ(dxf.text, u"MW-1");
  EXPECT_EQ(dxf.scale, 5);
  // While the view moves the letters are not drawn.
  TRecordingTarget screen(TDrawTargetKind::OpenGL);
  text.Draw(screen, true, dmOpaque);
  EXPECT_TRUE(screen.primitives.empty());
  text.Draw(screen, false, dmOpaque);
  EXPECT_FALSE(screen.vertices(scene_gl::TRIANGLES).empty());
  Set_Outline_Font_Maker(nullptr);
  Set_Raster_Font_Maker(nullptr);
}

TEST(SceneFonts, BitmapTextsUsePowerOfTwoPicturesAndLeaderLines) {
  Install_Scene_Fonts();
  TS3DScene scene;
  TGLRasterFont font(&scene, "Liberation Sans", 20);
  EXPECT_EQ(font.Size, 11);
  const auto size = font.BitmapSize("Sample");
  // A power of two has a single bit set, so clearing its lowest bit leaves zero: 32 & 31 = 0, but
  // 48 & 47 = 32. Zero would pass as well; the width check below rules that out for the first
  // side.
  for (const std::int32_t side : size) EXPECT_EQ(side & (side - 1), 0) << side;
  EXPECT_GE(size[0], 32);

  pugi::xml_document document;
  Parse_Scene_Text("<S3D><GROUP><BMPTEXT Enabled=\"y\"><FONT><NAME>Arial</NAME><SIZE>10</SIZE></FONT>"
                   "<LEADER_LINES Enabled=\"y\"/><TEXT_DATA><VERTEX_3D><X>1</X><Y>2</Y><Z>3</Z></VERTEX_3D>"
                   "<CAPTION>A</CAPTION></TEXT_DATA></BMPTEXT></GROUP></S3D>",
                   "t", document);
  TSceneDocumentState state;
  Read_Scene_Document(document, scene, state);
  const auto& text = static_cast<const TBmpText&>(*Scene_Roots(scene).Data->Child(0)->Data());
  // One point with leader lines: a leader of zero length at the anchor.
  ASSERT_EQ(text.Data.size(), 2u);
  EXPECT_EQ(text.Data[1].Position.y, 3);
  EXPECT_TRUE(text.Data[1].Text.empty());
  TRecordingTarget target;
  Scene_Roots(scene).Data->Child(0)->Data()->Draw(target, false, dmOpaque);
  ASSERT_EQ(target.count(scene_gl::LINES), 1u);
  EXPECT_EQ(target.vertices(scene_gl::LINES).size(), 2u);
  Set_Outline_Font_Maker(nullptr);
  Set_Raster_Font_Maker(nullptr);
}

// A borehole's name written at 12 points is drawn at 4 points in the view of
// the whole world; zooming in on it must make it readable, as the scene
// around it grows.
TEST(SceneFonts, BitmapTextsGrowWithTheViewersZoom) {
  Install_Scene_Fonts();
  TS3DScene scene;
  TGLRasterFont font(&scene, "Liberation Sans", 12);
  ASSERT_EQ(font.Size, 7);
  struct TCase {
    double zoom;
    bool printing;
    std::int32_t points;
  };
  // The screen values fit half of Size times the zoom, rounded: 7 * 0.5 * 1 = 3.5 gives 4, at 3.38
  // it is 11.83 and gives 12, at 0.25 it is 0.875 and gives 1. Printing at zoom 2 asks for 28
  // points, four times the 7 that this rule gives on screen.
  for (const TCase& c : {TCase{1, false, 4}, TCase{3.38, false, 12}, TCase{0.25, false, 1}, TCase{2, true, 28}}) {
    scene.Zoom = c.zoom;
    scene.Printing = c.printing;
    EXPECT_EQ(font.PointSize(), c.points) << c.zoom << (c.printing ? " printing" : "");
  }
  scene.Printing = false;
  scene.Zoom = 1;
  const auto whole = font.BitmapSize("S-1 Monitoring");
  scene.Zoom = 4;
  const auto zoomed = font.BitmapSize("S-1 Monitoring");
  EXPECT_GE(zoomed[0], 2 * whole[0]);
  EXPECT_GE(zoomed[1], 2 * whole[1]);
  Set_Outline_Font_Maker(nullptr);
  Set_Raster_Font_Maker(nullptr);
}

TEST(SceneFonts, OldTextScenesKeepTheirTexts) {
  Install_Scene_Fonts();
  scene_test::TMessageCapture messages;
  ov_test::TempFolder folder;
  const std::string old_file = (folder / "texts.s3d").string();
  ov_test::write_file(folder / "texts.s3d",
                      "\t<TEXT> <ON> Titles\n\t\t\"Liberation Sans\"\n\t\tN\n\t\t0.2\n\t\t1\n"
                      "\t\t1\t2\t3\t4\t180\t10\t255\t\"North pit\"\n\t\t</TEXT>\n"
                      "\t<BMPTEXT> <ON> Empty\n\t\tArial\n\t\t10\n\t\t1\n\t\tN\n\t\t</BMPTEXT>\n"
                      "\t<BMPTEXT> <ON> Wells\n\t\tArial\n\t\t12\n\t\t1\n\t\tN\n"
                      "\t\t5\t6\t7\t0\t\"MW 1\"\n\t\t</BMPTEXT>\n");
  TS3DScene scene;
  TS3DFile reader(scene);
  ASSERT_TRUE(reader.LoadToTree(old_file, false));
  // The empty record is told to the caller, not shown by the reader.
  EXPECT_TRUE(messages.texts.empty());
  ASSERT_EQ(reader.Problems.size(), 1u);
  EXPECT_NE(reader.Problems[0].find("No text in BMPTEXT"), std::string::npos);
  TSceneTreeItem& data = *Scene_Roots(scene).Data;
  ASSERT_EQ(data.Count(), 2);
  const auto& text = static_cast<const T3DText&>(*data.Child(0)->Data());
  ASSERT_EQ(text.Data.size(), 1u);
  EXPECT_EQ(text.Data[0].Text, "North pit");
  // Nothing in the record is 90: its angle of 180 is converted on reading, not copied. Position.y
  // is the third coordinate, 3, as in the XML scenes.
  EXPECT_EQ(text.Data[0].Azimuth, 90);
  EXPECT_EQ(text.Data[0].Position.y, 3);
  ASSERT_NE(text.GLFont, nullptr);
  EXPECT_EQ(static_cast<const TBmpText&>(*data.Child(1)->Data()).Data.at(0).Text, "MW 1");
  // Saved and read again, the texts are the same.
  ASSERT_TRUE(reader.SaveTreeAsText((folder / "again.s3d").string()));
  TS3DScene again;
  TS3DFile second(again);
  ASSERT_TRUE(second.LoadToTree((folder / "again.s3d").string(), false));
  ASSERT_TRUE(second.SaveTreeAsText((folder / "third.s3d").string()));
  // Compares the second save with the first, not with the hand-written input, whose layout may
  // differ and whose empty record is gone. Equal bytes show that saving undoes what reading
  // converts, the azimuth included.
  EXPECT_EQ(ov_test::read_file(folder / "third.s3d"), ov_test::read_file(folder / "again.s3d"));
  Set_Outline_Font_Maker(nullptr);
  Set_Raster_Font_Maker(nullptr);
}

struct TPixelsTarget : TRecordingTarget {
  // Start values outside the view's -1 to 1 range: the label is expected at x = 0, so a zero
  // default would hide a picture that was never drawn.
  double x = 9, y = 9;
  std::int32_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  void DrawScreenPixels(double px, double py, double, std::int32_t w, std::int32_t h, const std::uint8_t* rgba,
                        float) override {
    x = px, y = py, width = w, height = h;
    pixels.assign(rgba, rgba + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  }
  // True as soon as one pixel of the row has an alpha above zero, not only when the whole row is
  // opaque. Row 0 is the bottom of the picture, and alpha is the fourth byte: at width 256, row 2,
  // column 5 it is byte (2 * 256 + 5) * 4 + 3 = 2071.
  bool opaque_row(std::int32_t row) const {
    for (std::int32_t col = 0; col < width; ++col)
      if (pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + col) * 4 + 3] != 0) return true;
    return false;
  }
};

TEST(SceneFonts, LabelsAndLogosSitAtTheirScreenPlaces) {
  Install_Scene_Fonts();
  ov_test::TempFolder folder;
  QImage wide(512, 256, QImage::Format_RGB32);
  wide.fill(Qt::red);
  ASSERT_TRUE(wide.save(QString::fromStdString((folder / "logo.png").string())));
  TS3DScene scene;
  // The scene names the logo by its bare file name, which is looked up in the current directory,
  // so this must be set before reading. The panel size in pixels feeds the placement checked
  // below.
  scene.CurrDir = folder.path().string();
  scene.PanelWidth = 400;
  scene.PanelHeight = 300;
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<S3D><LEGENDS>"
      "<LABEL TITLE=\"Title\" Enabled=\"y\" AutoColor=\"n\" CAPTION=\"Site plan\" POSITION=\"lpLowCenter\">"
      "<FONT><NAME>Liberation Sans</NAME><SIZE>12</SIZE><COLOR Red=\"0\" Green=\"0\" Blue=\"255\"/></FONT>"
      "<HORIZONTAL_OFFSET>0</HORIZONTAL_OFFSET><VERTICAL_OFFSET>0</VERTICAL_OFFSET></LABEL>"
      "<LOGO Enabled=\"y\" POSITION=\"lpMidLeft\"><FILENAME>logo.png</FILENAME><SCALER>1</SCALER></LOGO>"
      "<LABEL TITLE=\"Empty\" CAPTION=\"\"/>"
      "</LEGENDS><GROUP/></S3D>";
  pugi::xml_document document;
  Parse_Scene_Text(text, "t", document);
  TSceneDocumentState state;
  Read_Scene_Document(document, scene, state);
  TSceneTreeItem& legends = *Scene_Roots(scene).Legends;
  // Three legends are given but two are kept: the label with an empty caption is dropped.
  ASSERT_EQ(legends.Count(), 2);
  EXPECT_EQ(legends.Child(0)->Text, "Title");

  TPixelsTarget label;
  legends.Child(0)->Data()->Draw(label, false, dmOpaque);
  EXPECT_EQ(label.y, -0.95);
  EXPECT_EQ(label.x, 0);
  for (const std::int32_t side : {label.width, label.height}) EXPECT_EQ(side & (side - 1), 0) << side;
  // The text stands on the bottom row's side of the picture; above it is clear.
  EXPECT_TRUE(label.opaque_row(2));
  EXPECT_FALSE(label.opaque_row(label.height - 1));

  auto& logo = static_cast<T3DLogo&>(*legends.Child(1)->Data());
  EXPECT_EQ(logo.r[2], 256);
  EXPECT_EQ(logo.r[3], 128);
  TPixelsTarget drawn;
  logo.Draw(drawn, false, dmOpaque);
  EXPECT_EQ(drawn.x, -0.95);
  // Centred in height: the panel's 300 pixels span 2 units, so 256 pixels take 512 / 300, and the
  // lower edge is half of that below the middle.
  EXPECT_NEAR(drawn.y, -256.0 / 300, 1E-12);
  // A 512 x 256 image fills the middle 128 rows of the 256-pixel picture.
  EXPECT_FALSE(drawn.opaque_row(10));
  // The image covers rows 64 to 191, since (256 - 128) / 2 = 64 rows stay clear on each side.
  EXPECT_TRUE(drawn.opaque_row(128));
  EXPECT_FALSE(drawn.opaque_row(250));

  pugi::xml_document out;
  Write_Scene_Document(scene, state, out);
  const std::string first = Scene_Document_Text(out);
  EXPECT_NE(first.find("CAPTION=\"Site plan\" POSITION=\"lpLowCenter\""), std::string::npos);
  TS3DScene again;
  TSceneDocumentState again_state;
  again.CurrDir = folder.path().string();
  pugi::xml_document reparsed;
  Parse_Scene_Text(first, "again", reparsed);
  Read_Scene_Document(reparsed, again, again_state);
  pugi::xml_document second;
  Write_Scene_Document(again, again_state, second);
  EXPECT_EQ(Scene_Document_Text(second), first);
  Set_Outline_Font_Maker(nullptr);
  Set_Raster_Font_Maker(nullptr);
  Set_Label_Renderer(nullptr);
}

}  // namespace
