// Vectors, directions and colours, the scene-file value helpers and the
// pattern tables.

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "core/message_boxes.h"
#include "Scenaro3D/pattern_table.h"
#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/scene_xml_values.h"
#include "platform/errors/ov_error.h"

namespace {

// Loads the text into the caller's document and returns its root element. The node is only a
// handle into that document: it is valid while the document lives and until the next load into it,
// so a test that reuses one document must finish with a node before parsing again.
pugi::xml_node parse(pugi::xml_document& document, const char* text) {
  EXPECT_TRUE(document.load_string(text));
  return document.document_element();
}

}  // namespace

TEST(scene_vectors, normalising_and_tolerances) {
  // A zero vector has no direction; instead of dividing by zero the function answers 1, 1, 1,
  // which is not of unit length.
  const TVector3 n = NormalizeVector3({0, 0, 0});
  EXPECT_EQ(n.x, 1);
  EXPECT_EQ(n.y, 1);
  EXPECT_EQ(n.z, 1);
  // The two calls bracket the tolerance: 1E-8 still counts as zero, 2E-7 no longer does.
  EXPECT_TRUE(IsZeroVector3({1E-8, 0, 0}));
  EXPECT_FALSE(IsZeroVector3({2E-7, 0, 0}));
  EXPECT_TRUE(OppositeVector3({1, 2, 3}, {-1, -2, -3}));
  // A right triangle with legs 4 and 3 has the area 4 * 3 / 2 = 6.
  EXPECT_NEAR(TriangleArea3({0, 0, 0}, {4, 0, 0}, {0, 3, 0}), 6, 1E-12);
}

TEST(scene_vectors, non_parallel_reference) {
  const double r = 1 / std::sqrt(3.0);
  // Both axes lie along the usual reference r, r, r, one of them pointing the opposite way. Either
  // counts as parallel, so the result is true and the substitute 0.9r, 0.5r, 0.7r is given. The
  // substitute is not of unit length.
  for (const TVector3 axis : {TVector3{2, 2, 2}, TVector3{-1, -1, -1}}) {
    TVector3 reference;
    EXPECT_TRUE(ChooseNonParallelVector3(axis, reference));
    EXPECT_NEAR(reference.x, 0.9 * r, 1E-12);
    EXPECT_NEAR(reference.y, 0.5 * r, 1E-12);
    EXPECT_NEAR(reference.z, 0.7 * r, 1E-12);
  }
  TVector3 reference;
  // False is no failure here: the axis is not parallel to the usual reference, which is filled in
  // unchanged.
  EXPECT_FALSE(ChooseNonParallelVector3({0, 0, 1}, reference));
  EXPECT_NEAR(reference.x, r, 1E-12);
}

TEST(scene_vectors, directions_and_angles) {
  struct Case {
    double x, y, z, azimuth, plunge;
  };
  // Here z is up and y is north, unlike the scene's own vectors. Azimuth runs clockwise from
  // north, so -1, -1 gives 225. Straight down gives plunge -90 with azimuth 0, as no horizontal
  // direction exists.
  for (const Case c : {Case{0, -1, 0, 180, 0}, Case{-1, -1, 0, 225, 0}, Case{0, 0, -2, 0, -90}, Case{1, 0, 0, 90, 0}}) {
    double azimuth = -1, plunge = -1;
    ASSERT_TRUE(VectorToDirection(c.x, c.y, c.z, azimuth, plunge));
    EXPECT_NEAR(azimuth, c.azimuth, 1E-9) << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(plunge, c.plunge, 1E-9);
  }
  double a = 7, p = 7;
  // A zero vector is refused and the caller's azimuth keeps its value.
  EXPECT_FALSE(VectorToDirection(0, 0, 0, a, p));
  EXPECT_EQ(a, 7);
  // The upper end stays in the range: 720 wraps to 360 and not to 0.
  EXPECT_EQ(WrapAngle360(720), 360);
  EXPECT_EQ(WrapAngle360(-30), 330);
  // A quarter turn by the first angle carries the y direction onto z.
  const TFVector3 r = RotateVectorXY({0, 1, 0}, M_PI / 2, 0);
  EXPECT_NEAR(r.y, 0, 1E-6);
  EXPECT_NEAR(r.z, 1, 1E-6);
}

TEST(scene_colours, packing_and_distance) {
  // Red is the lowest byte and alpha is dropped. 0.5 * 255 = 127.5 rounds to 128 for green.
  EXPECT_EQ(RGBAFloatToColor({1, 0.5f, 0, 0.3f}), 255 + 128 * 256);
  // Values above 1 are not clamped but wrap within their byte: 1.2 * 255 = 306, and 306 - 256 =
  // 50.
  EXPECT_EQ(RGBAFloatToColor({1.2f, 0, 0, 1}), 50);
  // A channel that is not a number becomes 0 and leaves the others intact.
  EXPECT_EQ(RGBAFloatToColor({std::nanf(""), 1, 0, 1}), 255 * 256);
  // The top byte of a packed colour has no influence on the result.
  EXPECT_TRUE(ColorToRGBAFloat(0x7F123456).Equal(ColorToRGBAFloat(0x00123456)));
  EXPECT_EQ(ColorToRGBAFloat(0x0000FF).red, 1.0f);
  EXPECT_EQ(ColorToRGBAFloat(0x0000FF).alpha, 1.0f);
  // The distance is measured on the 0 to 255 scale, not on 0 to 1.
  EXPECT_NEAR(RGBAFloatDistance(ColorToRGBAFloat(0xFF), ColorToRGBAFloat(0)), 255, 1E-4);
  EXPECT_EQ(RGBAFloatToText({0, 0, 1, 1}), "16711680");
  // Unreadable or negative text gives zero in all four channels. Alpha tells this apart from a
  // colour that was read, which has alpha 1.
  const T3DColor bad = TextToRGBAFloat("blue");
  EXPECT_TRUE(bad.Equal({0, 0, 0, 0}));
  EXPECT_TRUE(TextToRGBAFloat("-5").Equal({0, 0, 0, 0}));
  // Only the first token counts; the 7 after it is ignored.
  EXPECT_TRUE(TextToRGBAFloat(" 255 7").Equal({1, 0, 0, 1}));
}

TEST(scene_colours, pixel_swap) {
  std::uint8_t pixels[8] = {1, 2, 3, 4, 10, 20, 30, 40};
  // With the last argument false the given colour is not looked for, and both pixels simply get
  // alpha 200.
  SwapRedBlueSetAlpha(pixels, 2, 0x030201, 200, false);
  EXPECT_EQ(pixels[0], 3);
  EXPECT_EQ(pixels[2], 1);
  EXPECT_EQ(pixels[3], 200);
  EXPECT_EQ(pixels[7], 200);
  std::uint8_t key[4] = {9, 8, 7, 0};
  // After the swap the pixel reads 7, 8, 9: it equals the transparent colour.
  SwapRedBlueSetAlpha(key, 1, 0x090807, 255, true);
  EXPECT_EQ(key[3], 0);
  // A null pointer must be tolerated even with a count above zero.
  SwapRedBlueSetAlpha(nullptr, 5, 0, 0, true);
}

TEST(scene_tokens, tokens_and_text_forms) {
  std::string text = "  12.5\t7 8";
  // The token is cut from the caller's string together with the blanks before it and the separator
  // after it, so repeated calls walk through a line.
  EXPECT_EQ(NextToken(text), "12.5");
  EXPECT_EQ(text, "7 8");
  EXPECT_EQ(QuotedToken("\"my label\" 3"), "my label");
  // Without a closing quote the rest of the text is the label; without any quote the first word
  // is.
  EXPECT_EQ(QuotedToken("\"open"), "open");
  EXPECT_EQ(QuotedToken(" plain words"), "plain");
  std::string numbers = "x 4";
  // A token that is no number yields 0 but is still consumed, so the next call gets the 4.
  EXPECT_EQ(NextTokenReal(numbers), 0);
  EXPECT_EQ(NextTokenInteger(numbers), 4);
  // The result is held to the range of a unit value: 3 becomes 1.
  EXPECT_EQ(TokenToUnitReal("3"), 1);
  // Text order is easting, northing, elevation, so the second number goes to z and the third to y.
  // Writing the vector swaps them back.
  const TVector3 v = TextToVector3("1 2 3");
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.z, 2);
  EXPECT_EQ(v.y, 3);
  EXPECT_EQ(Vector3ToText(v), "1\t2\t3");
  EXPECT_TRUE(TextToBoolTY(" yes"));
  EXPECT_FALSE(TextToBoolTY("no"));
  // Zero gives 1, and a number that already is a power of two is returned as it is.
  EXPECT_EQ(NextPowerOfTwo(0), 1);
  EXPECT_EQ(NextPowerOfTwo(5), 8);
  EXPECT_EQ(NextPowerOfTwo(8), 8);
  EXPECT_FALSE(IsPowerOfTwo(6));
  EXPECT_TRUE(IsPowerOfTwo(1024));
}

TEST(scene_xml_values, colours_points_and_numbers) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("R");
  XMLWriteColor(root, -1, "COLOR");
  // The colour -1 has no channels of its own here and is written with red 0.
  EXPECT_STREQ(root.child("COLOR").attribute("Red").value(), "0");
  pugi::xml_document in;
  // An attribute beyond 255 wraps like the packed colours do: 300 - 256 = 44. A missing one reads
  // as 0.
  EXPECT_EQ(XMLReadColor(parse(in, "<COLOR Red=\"300\"/>")), 44);
  EXPECT_EQ(XMLReadColor(parse(in, "<COLOR/>")), 0);

  // The same three numbers go through both writers. The scene form swaps y and z on the way out,
  // giving Y = 3 and Z = 2; the other writes them as they come.
  XMLWriteSceneVertex(root, {1, 2, 3});
  XMLWriteVertex3D(root, 1, 2, 3);
  pugi::xml_node scene_vertex = root.child("VERTEX_3D");
  pugi::xml_node geographic = scene_vertex.next_sibling("VERTEX_3D");
  EXPECT_DOUBLE_EQ(std::stod(scene_vertex.child_value("Y")), 3);
  EXPECT_DOUBLE_EQ(std::stod(scene_vertex.child_value("Z")), 2);
  EXPECT_DOUBLE_EQ(std::stod(geographic.child_value("Y")), 2);

  TVector3 v{9, 9, 9};
  // All three coordinates are required; their order and the case of the element's name do not
  // matter.
  EXPECT_FALSE(XMLReadVertex3D(parse(in, "<VERTEX_3D><X>1</X><Z>2</Z></VERTEX_3D>"), v));
  EXPECT_TRUE(XMLReadVertex3D(parse(in, "<vertex_3d><Z>5</Z><X>1</X><Y>2</Y></vertex_3d>"), v));
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.z, 2);
  // The element's Z is the elevation and lands in the scene's y.
  EXPECT_EQ(v.y, 5);
  // A comma is not taken as a decimal sign, and the number is refused rather than cut to 1.
  EXPECT_THROW(XMLReadFloat(parse(in, "<N>1,5</N>")), EConvertError);
  try {
    XMLReadFloat(parse(in, "<N>abc</N>"));
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "abc is not a valid number");
  }
  EXPECT_EQ(SceneSectionFromTag("GROUP"), 6);
  // Section tags are matched with their case, and an unknown tag gives 0.
  EXPECT_EQ(SceneSectionFromTag("group"), 0);
  EXPECT_EQ(SceneSectionFromTag("VERT_EXAG"), 7);
}

TEST(scene_xml_values, fonts_positions_and_styles) {
  pugi::xml_document in;
  // Each style is one bit of a sum. Bold and underline make 9, italic and strikeout make 20; the
  // flag's y may be in either case.
  EXPECT_EQ(XMLReadFontStyle(parse(in, "<FONT_STYLE fsBold=\"y\" fsUnderline=\"Y\" fsItalic=\"n\"/>")), 9);
  EXPECT_EQ(StyleBitsToFontStyles(9), fsBold | fsUnderline);
  EXPECT_EQ(FontStylesToStyleBits(fsItalic | fsStrikeOut), 20);
  EXPECT_EQ(XMLReadLegendPosition(parse(in, "<L POSITION=\"LPMIDCENTER\"/>").attribute("POSITION")), 4);
  // An unknown word and an absent attribute fall back differently, to 8 and to 0.
  EXPECT_EQ(XMLReadLegendPosition(parse(in, "<L POSITION=\"middle\"/>").attribute("POSITION")), 8);
  EXPECT_EQ(XMLReadLegendPosition(pugi::xml_attribute()), 0);

  float point = 0, line = 0;
  EXPECT_EQ(XMLReadModelType(parse(in, "<MODEL_TYPE Model_Type=\"mtPoints\"><POINT_SIZE>3</POINT_SIZE>"
                                       "<LINE_WIDTH>2</LINE_WIDTH></MODEL_TYPE>"),
                             point, line),
            mtPoints);
  EXPECT_EQ(point, 3);
  EXPECT_EQ(line, 2);
  // Without its attribute the model type falls back to voxels; the fill type below falls back to
  // solid for ftHidden.
  EXPECT_EQ(XMLReadModelType(parse(in, "<MODEL_TYPE/>"), point, line), mtVoxels);
  EXPECT_EQ(XMLReadFillType(parse(in, "<FILL_TYPE Fill_Type=\"ftHidden\"/>"), point, line), ftSolid);
  EXPECT_EQ(XMLReadFillType(parse(in, "<FILL_TYPE Fill_Type=\"ftWire\"/>"), point, line), ftWire);
  double cap = 0;
  EXPECT_EQ(XMLReadCapScheme(parse(in, "<CAP_SCHEME Style=\"csContoured\">2.5</CAP_SCHEME>"), cap), csContoured);
  EXPECT_EQ(cap, 2.5);
  std::int32_t index = 0;
  EXPECT_EQ(XMLReadSliceOrientation(parse(in, "<ORIENTATION SliceOrientation=\"stEast\"><SLICE_INDEX>4</SLICE_INDEX>"
                                              "</ORIENTATION>"),
                                    index),
            stEast);
  EXPECT_EQ(index, 4);
  TRect pixels{};
  // BOTTOM is absent, so the rectangle is marked with -1 instead of keeping the LEFT value that
  // was present.
  XMLReadPixels(parse(in, "<PIXELS LEFT=\"1\" TOP=\"2\" RIGHT=\"3\"/>"), pixels);
  EXPECT_EQ(pixels.Left, -1);
}

TEST(scene_xml_values, filters_masks_and_cutouts) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("R");
  // A colour of -1 means no mask. It is written as disabled with channels of 255, and reading that
  // gives -1 again, not white.
  XMLWriteMaskColor(root, -1);
  EXPECT_STREQ(root.child("MASK_COLOR").attribute("Enabled").value(), "n");
  EXPECT_STREQ(root.child("MASK_COLOR").attribute("Blue").value(), "255");
  EXPECT_EQ(XMLReadMaskColor(root.child("MASK_COLOR")), -1);
  pugi::xml_document in;
  // Missing channels count as 255 here, whereas an ordinary colour reads them as 0. Only red is
  // given, so green and blue stay full.
  EXPECT_EQ(XMLReadMaskColor(parse(in, "<MASK_COLOR Enabled=\"y\" Red=\"0\"/>")), 0xFFFF00);

  double low = 7, high = 8;
  // Enabled alone is not enough: without a single limit there is no filter and the caller's values
  // stay. With one limit the filter holds and the other limit keeps its earlier value.
  EXPECT_FALSE(XMLReadFilter(parse(in, "<FILTER Enabled=\"y\"/>"), low, high));
  EXPECT_EQ(low, 7);
  EXPECT_TRUE(XMLReadFilter(parse(in, "<FILTER Enabled=\"y\"><MINIMUM_VALUE>1</MINIMUM_VALUE></FILTER>"), low, high));
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 8);

  TCutout cutout;
  cutout.Quadrant = 2;
  cutout.xmin = 3;
  // All six limits must be present. They are checked before anything is stored, so xmin is still 3
  // after the throw.
  EXPECT_THROW(XMLReadCutout(parse(in, "<CUTOUT XMIN=\"0\" XMAX=\"5\"/>"), cutout), EOvError);
  EXPECT_EQ(cutout.xmin, 3);
  XMLReadCutout(parse(in, "<CUTOUT XMIN=\"0\" XMAX=\"5\" YMIN=\"1\" YMAX=\"2\" ZMIN=\"0\" ZMAX=\"9\"/>"), cutout);
  // The quadrant is not among the attributes read and keeps the caller's value.
  EXPECT_EQ(cutout.Quadrant, 2);
  EXPECT_EQ(cutout.xmax, 5);
  EXPECT_EQ(cutout.zmax, 9);
}

TEST(scene_xml_values, shapes_texts_and_steps) {
  pugi::xml_document in;
  TSPhereRec sphere;
  ASSERT_TRUE(XMLReadSphere(parse(in, "<SPHERE><VERTEX_3D><X>1</X><Y>2</Y><Z>3</Z></VERTEX_3D><RADIUS>4</RADIUS>"
                                      "<RADIUS>5</RADIUS><RADIUS>6</RADIUS></SPHERE>"),
                            sphere));
  // The first radius is the horizontal one and the second the vertical one; a third does not
  // overwrite either.
  EXPECT_EQ(sphere.HorzRadius, 4);
  EXPECT_EQ(sphere.VertRadius, 5);

  TSectionRec cylinder;
  pugi::xml_document out;
  // Top and base pass through the writer and the reader, so a y and z swap made by only one of
  // them would show up here.
  XMLWriteCylinder(out.append_child("R"), 0xFF, {1, 2, 3}, 0.5, {4, 5, 6});
  ASSERT_TRUE(XMLReadCylinder(out.child("R").child("CYLINDER"), cylinder));
  EXPECT_EQ(cylinder.Top.y, 2);
  EXPECT_EQ(cylinder.Base.z, 6);
  EXPECT_EQ(cylinder.Radius, 0.5);

  TTextRec text;
  std::string caption = "old";
  XMLReadTextItem(parse(in, "<TEXT_ITEM><VERTEX_3D><X>1</X><Y>2</Y><Z>3</Z></VERTEX_3D><PLUNGE>1</PLUNGE>"
                            "<CAPTION>Well</CAPTION></TEXT_ITEM>"),
                  text, caption);
  // Without an azimuth the item is incomplete: the caption comes back empty, neither the old text
  // nor the one in the element.
  EXPECT_EQ(caption, "");
  XMLReadTextItem(parse(in, "<TEXT_ITEM><VERTEX_3D><X>1</X><Y>2</Y><Z>3</Z></VERTEX_3D><AZIMUTH>4</AZIMUTH>"
                            "<PLUNGE>1</PLUNGE><CAPTION>Well</CAPTION></TEXT_ITEM>"),
                  text, caption);
  EXPECT_EQ(caption, "Well");

  std::string name;
  std::int32_t steps = 0;
  // A negative step count rejects the whole element, so the name is not handed out either.
  EXPECT_FALSE(XMLReadModelStep(parse(in, "<MODEL_STEP MNAME=\"a\" STEPS=\"-1\"/>"), name, steps));
  EXPECT_EQ(name, "");
  EXPECT_TRUE(XMLReadModelStep(parse(in, "<MODEL_STEP MNAME=\"a\" STEPS=\"4\"/>"), name, steps));
  EXPECT_EQ(steps, 4);
}

TEST(pattern_tables, entries_and_elements) {
  TPatternTableList table(true, "Lithology");
  pugi::xml_document document;
  table.XMLWrite(document.append_child("TABLES"), ltHydroStratigraphy);
  pugi::xml_node element = document.child("TABLES").child("TABLE");
  EXPECT_STREQ(element.attribute("NAME").value(), "Lithology");
  EXPECT_STREQ(element.attribute("Type").value(), "HYDRO-STRATIGRAPHY");
  // A table without entries is still written, with its name and type but no children.
  EXPECT_FALSE(element.first_child());

  // The result is the new entry's index. Valid indexes run from 0 to the count less one, so 1 is
  // already out of range.
  EXPECT_EQ(table.AddPattern("Clay", 0x00FF00, false, 3), 0);
  EXPECT_THROW(table.GetPattern(1), EOvError);
  try {
    table.GetPattern(-2);
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Index [-2] is out of range.");
  }
  pugi::xml_document written;
  table.GetPattern(0).XMLWrite(written.append_child("R"));
  std::string name;
  // Starts as the opposite of the stored state, so the false below can only come from the element.
  bool shown = true;
  double g = 0;
  TColor colour = 0;
  ASSERT_TRUE(XMLReadPatternItem(written.child("R").child("LEGEND_ENTRY"), name, shown, g, colour));
  EXPECT_EQ(name, "Clay");
  EXPECT_FALSE(shown);
  EXPECT_EQ(g, 3);
  EXPECT_EQ(colour, 0x00FF00);

  pugi::xml_document in;
  EXPECT_FALSE(XMLReadPatternItem(parse(in, "<LEGEND_ENTRY GValue=\"3\"><NAME>a</NAME><BG_COLOR/></LEGEND_ENTRY>"),
                                  name, shown, g, colour));
  EXPECT_EQ(PatternTableTypeFromName("AQUIFER"), ltAquifer);
  // An unknown name is taken as an aquifer table, while a type without a name, such as ltBitmap,
  // gives an empty string.
  EXPECT_EQ(PatternTableTypeFromName("anything"), ltAquifer);
  EXPECT_EQ(PatternTableTypeFromName("LITHOLOGY"), ltLithology);
  EXPECT_EQ(PatternTableTypeToName(ltBitmap), "");
}

TEST(scene_objects, tags_opacity_offset_and_enabled_state) {
  EXPECT_EQ(SceneTagToObjectType("LINE"), tdLine);
  EXPECT_EQ(SceneTagToObjectType("line"), tdNone);
  // Two tags lead to the same kind, so borings load from either name. Matching respects case.
  EXPECT_EQ(SceneTagToObjectType("CYLINDERS"), tdRadiusBoring);
  EXPECT_EQ(SceneTagToObjectType("RBORING"), tdRadiusBoring);
  EXPECT_EQ(SceneTagToObjectType("/GROUP"), tdEndGroup);
  EXPECT_EQ(SceneTagToObjectType("COLORFENCE"), tdVertColorGrid);

  // A minimal concrete object to exercise the base.
  struct TProbe : T3DBase {
    using T3DBase::T3DBase;
    void Draw(TDrawBase&, bool, TScenePass) override {}
  };
  TS3DScene scene;
  TSceneTreeItem* outer = scene.Root().AddChild("outer");
  TSceneTreeItem* inner = outer->AddChild("inner");
  TSceneTreeItem* item = inner->AddChild("probe");
  SetTreeItemCheckBox(*item, true);
  inner->Checked = true;
  outer->Checked = false;
  // The probe keeps to a tree item that belongs to the scene. It is declared after the scene and
  // therefore destroyed before it. Its kind also decides the item's picture, 5 for a flat grid.
  auto probe = std::make_unique<TProbe>(tdFlatGrid, "probe", item);
  EXPECT_EQ(item->ImageIndex, 5);
  // The top item (a fixed root) is not tested; the checked group is.
  EXPECT_TRUE(probe->Enabled());
  inner->Checked = false;
  EXPECT_FALSE(probe->Enabled());

  // Each object is drawn in one of the two passes. A new one is opaque, and already at 0.999 it
  // moves to the transparent pass, so 1 stands for fully opaque.
  EXPECT_FALSE(probe->SkipInPass(dmOpaque));
  EXPECT_TRUE(probe->SkipInPass(dmTransparent));
  probe->SetTransparency(0.999);
  EXPECT_TRUE(probe->SkipInPass(dmOpaque));
  probe->SetTransparency(-0.5);
  EXPECT_EQ(probe->Transparency(), 0);
  probe->SetTransparency(1.5);
  EXPECT_EQ(probe->Transparency(), 1);
  probe->SetOffset(5E-8);
  EXPECT_TRUE(probe->OffsetZero);
  probe->SetOffset(2E-7);
  EXPECT_FALSE(probe->OffsetZero);

  std::string missing;
  // An empty name gives nothing to look for, so the answer is false straight away.
  EXPECT_FALSE(probe->LocateDataFile(missing, "*.OvGrd"));
  // A scene without a viewer (a script's export) never asks about a moved
  // file; with a locator the located name is taken.
  {
    struct TCount : IMessageFace {
      int shown = 0;
      TMessageAnswer Show(const TMessageRequest& request) override {
        ++shown;
        return request.default_answer;
      }
    } messages;
    Set_Message_Face(&messages);
    std::string moved = "nowhere/gone.OvGrd";
    EXPECT_FALSE(probe->LocateDataFile(moved, "*.OvGrd"));
    // The face is a local object, so it has to be taken out again before the block ends; otherwise
    // later messages would go to a destroyed object.
    Set_Message_Face(nullptr);
    EXPECT_EQ(messages.shown, 0);
    TMovedDataFile seen;
    // The locator receives the old name and a filter and fills in the new name. Returning true
    // makes the probe take it over.
    scene.LocateMovedFile = [&seen](const TMovedDataFile& file, std::string& chosen) {
      seen = file;
      chosen = "here.OvGrd";
      return true;
    };
    EXPECT_TRUE(probe->LocateDataFile(moved, "*.OvGrd"));
    EXPECT_EQ(moved, "here.OvGrd");
    EXPECT_EQ(seen.file_name, "nowhere/gone.OvGrd");
    EXPECT_EQ(seen.filter, "Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd");
    // The function holds a reference to seen, which ends with this block, so it must not stay in
    // the scene.
    scene.LocateMovedFile = nullptr;
  }
  EXPECT_EQ(T3DBase::FileFilterForKind("*.ovmod"), "Block Models (*.OvMod)|*.OvMod|Orvane 15 (*.mod)|*.mod");
  // A kind without a filter of its own serves as both label and pattern. Known kinds are found
  // here even in lower case.
  EXPECT_EQ(T3DBase::FileFilterForKind("*.png"), "*.png|*.png");
}
