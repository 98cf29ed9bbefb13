/*
 * Keeps, draws, reads and writes two kinds of scene text: 3D letters and viewer-facing labels with
 * optional leader lines. XMLRead collects the items into Data and has a font built through a maker
 * function held in this file's statics; Draw then sends each item to that font, and XMLWrite
 * stores the items again. A maker has to be set before a scene is read, because the font is
 * requested only while reading. Without one the items are still kept and can be saved, but no
 * letters are drawn.
 */
#include "Scenaro3D/scene_texts.h"

#include "Scenaro3D/draw_base.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "plot2d/gconvert.h"

namespace {

TOutlineFontMaker texts_outline_maker = nullptr;
TRasterFontMaker texts_raster_maker = nullptr;
// The bool exists only so that its initialiser runs the registration at program start. The lambda
// looks at the pointer when it is called, so a maker set later still counts.
[[maybe_unused]] const bool texts_outline_slot =
    Register_Batch_Slot("Scene_Outline_Font", [] { return texts_outline_maker != nullptr; });
[[maybe_unused]] const bool texts_raster_slot =
    Register_Batch_Slot("Scene_Raster_Font", [] { return texts_raster_maker != nullptr; });

// Handles the child elements both text classes share. True means the element is used up and the
// caller's loop goes on to the next one.
bool texts_common(T3DBase& object, pugi::xml_node child) {
  if (object.XMLReadNameOrOffset(child)) return true;
  if (Scene_Name_Is(child, "TRANSPARENCY")) {
    object.SetTransparency(XMLReadFloatInRange(child, 0, 1));
    return true;
  }
  return false;
}

// Replaces the item's own alpha with the object's transparency value, where 1 is opaque and 0
// invisible; only red, green and blue come from the item.
T3DColor texts_alpha(T3DColor c, double opacity) {
  c.alpha = static_cast<float>(opacity);
  return c;
}

}  // namespace

void Set_Outline_Font_Maker(TOutlineFontMaker maker) { texts_outline_maker = maker; }
void Set_Raster_Font_Maker(TRasterFontMaker maker) { texts_raster_maker = maker; }

// Gives null, after a warning, when no maker is set, so callers have to test the pointer before
// drawing.
std::unique_ptr<TSceneOutlineFont> Make_Outline_Font(TS3DScene* owner, const std::string& font_name, float thickness) {
  if (texts_outline_maker) return texts_outline_maker(owner, font_name, thickness);
  Report_Run_Warning("3D text fonts are not available in this build yet.");
  return nullptr;
}

std::unique_ptr<TSceneRasterFont> Make_Raster_Font(TS3DScene* owner, const std::string& font_name, std::int32_t size) {
  if (texts_raster_maker) return texts_raster_maker(owner, font_name, size);
  Report_Run_Warning("Bitmap text fonts are not available in this build yet.");
  return nullptr;
}

// --- 3D text ----------------------------------------------------------------------

T3DText::T3DText(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// FontName and Thickness must already hold their final values, since the font is built from them
// here. Data is emptied too, so items are added afterwards.
void T3DText::CreateFont() {
  Size = 1;
  GLFont = Make_Outline_Font(ParentFrame, FontName, Thickness);
  Data.clear();
}

void T3DText::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  if (Fast || SkipInPass(DrawMode)) return;
  {
    TOffsetScope offset(*this, dObj);
    // The polygon mode is changed between PushAttrib and PopAttrib, so outlined letters do not
    // turn later objects into wire frames.
    if (WireFrame) {
      dObj.PushAttrib(scene_gl::POLYGON_BIT);
      dObj.PolygonMode(scene_gl::FRONT_AND_BACK, scene_gl::LINE);
    }
    dObj.SetObjName(FParent ? FParent->Text : ID);
    if (GLFont)
      for (const TTextRec& item : Data)
        GLFont->DrawGLText(dObj, item.Text, item.Position.x, item.Position.y, item.Position.z, item.Scaler * Size,
                           item.Angle, item.Azimuth, texts_alpha(item.Color, FTransparency));
    if (WireFrame) dObj.PopAttrib();
  }
  dObj.ErrorCheck("3D Text");
}

bool T3DText::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  if (!PXNode.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) return false;
  Data.clear();
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || texts_common(*this, child)) continue;
    if (Scene_Name_Is(child, "FONT")) {
      std::int32_t size = 0, style = 0;
      TColor colour = 0;
      XMLReadFont(child, FontName, size, style, colour);
    } else if (Scene_Name_Is(child, "FILL_TYPE")) {
      float point_size = 1, line_width = 1;
      // Only ftWire gives outlines; points and hidden are read as solid, and XMLWrite then saves
      // them as ftSolid.
      WireFrame = XMLReadFillType(child, point_size, line_width) == ftWire;
    } else if (Scene_Name_Is(child, "THICKNESS")) {
      Thickness = static_cast<float>(XMLReadFloat(child));
    } else if (Scene_Name_Is(child, "TEXT_ITEM")) {
      TTextRec item;
      std::string caption;
      XMLReadTextItem(child, item, caption);
      if (caption.empty()) continue;
      item.Text = caption;
      item.Color.alpha = 1;
      Data.push_back(item);
    }
  }
  if (Data.empty()) return false;
  // CreateFont empties Data, so the items are moved aside and put back. It is called after the
  // loop because FONT and THICKNESS may follow the text items in the file.
  std::vector<TTextRec> items = std::move(Data);
  CreateFont();
  Data = std::move(items);
  return true;
}

void T3DText::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "TEXT");
  // Size, style and colour are written as 0: XMLRead discards these three, and each item carries
  // its own scale and colour.
  XMLWriteFont(element, FontName, 0, 0, 0);
  const TSceneGLLimits& limits = Scene_GL_Limits();
  XMLWriteFillType(element, WireFrame ? ftWire : ftSolid, limits.SmallestLineWidth, limits.SmallestPointSize);
  XMLWriteFloat(element, "THICKNESS", Thickness);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  for (const TTextRec& item : Data) XMLWriteTextItem(element, item);
}

void T3DText::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TTextRec& item : Data) {
    // Scene space holds elevation in y, so z is passed as the second horizontal coordinate and y
    // last.
    Converter.ConvertXYZ(item.Position.x, item.Position.z, item.Position.y);
    double scaler = item.Scaler;
    Converter.ConvertHeight(scaler);
    item.Scaler = static_cast<float>(scaler);
  }
}

// --- Bitmap text -------------------------------------------------------------------

TBmpText::TBmpText(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

void TBmpText::CreateFont() {
  RF = Make_Raster_Font(ParentFrame, FontName, Size);
  Data.clear();
}

void TBmpText::XMLTextData(pugi::xml_node element) {
  std::int32_t children = 0;
  for (pugi::xml_node c : element.children())
    if (c.type() == pugi::node_element) ++children;
  // A single child cannot supply both a position and a caption, so such an element adds nothing.
  if (children <= 1) return;
  T3DColor colour1 = ColorToRGBAFloat(DefFontColor), colour2;
  bool has_colour2 = false;
  std::int32_t points = 0, colours = 0;
  TVector3 p1, p2;
  std::string caption;
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "VERTEX_3D") && points < 2) {
      // A vertex that does not read is not counted, so the next one fills the same slot.
      if (XMLReadVertex3D(child, points == 0 ? p1 : p2)) ++points;
    } else if (Scene_Name_Is(child, "COLOR") && colours < 2) {
      (colours == 0 ? colour1 : colour2) = ColorToRGBAFloat(XMLReadColor(child));
      has_colour2 = colours == 1;
      ++colours;
    } else if (Scene_Name_Is(child, "CAPTION")) {
      caption = child.child_value();
    }
  }
  if (points == 0 || caption.empty()) return;
  Data.push_back(TTextRec{caption, p1, 0, 0, 0, colour1});
  // With leader lines on, a second item must follow each text to keep the pairs intact. If only
  // one vertex was given, the leader ends at its own start; if only one colour, the leader takes
  // the text's.
  if (LeaderLines) Data.push_back(TTextRec{"", points == 2 ? p2 : p1, 0, 0, 0, has_colour2 ? colour2 : colour1});
}

void TBmpText::Draw(TDrawBase& dObj, bool, TScenePass DrawMode) {
  if (SkipInPass(DrawMode)) return;
  {
    TOffsetScope offset(*this, dObj);
    dObj.SetObjName(FParent ? FParent->Text : ID);
    if (dObj.Kind() == TDrawTargetKind::DXF) dObj.ScaleF(-1, -1, -1);
    if (RF)
      for (const TTextRec& item : Data)
        if (!item.Text.empty())
          RF->DrawGLText(dObj, item.Text, item.Position.x, item.Position.y, item.Position.z,
                         texts_alpha(item.Color, FTransparency));
    if (LeaderLines) {
      dObj.LineWidth(1);
      dObj.GBegin(scene_gl::LINES);
      // Odd indexes are leader ends, each joined to the text just before it: items 0 and 1 make
      // one line, 2 and 3 the next. The colour comes from the leader end.
      for (std::size_t k = 1; k < Data.size(); k += 2) {
        const T3DColor c = texts_alpha(Data[k].Color, FTransparency);
        dObj.Color4f(c.red, c.green, c.blue, c.alpha, 0);
        dObj.Vertex3d(Data[k].Position.x, Data[k].Position.y, Data[k].Position.z);
        dObj.Vertex3d(Data[k - 1].Position.x, Data[k - 1].Position.y, Data[k - 1].Position.z);
      }
      dObj.GEnd();
    }
  }
  dObj.ErrorCheck("BMP Text");
}

bool TBmpText::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  bool font = false;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element || texts_common(*this, child)) continue;
    if (Scene_Name_Is(child, "FONT")) {
      std::int32_t style = 0;
      XMLReadFont(child, FontName, Size, style, DefFontColor);
      // The font is made at once and empties Data, so TEXT_DATA counts only after FONT.
      // LEADER_LINES must also come before the texts, because XMLTextData checks it for each one;
      // XMLWrite keeps this order.
      CreateFont();
      font = true;
    } else if (Scene_Name_Is(child, "LEADER_LINES")) {
      LeaderLines = XMLReadEnabled(child);
    } else if (Scene_Name_Is(child, "TEXT_DATA") && font) {
      XMLTextData(child);
    }
  }
  return !Data.empty();
}

void TBmpText::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "BMPTEXT");
  XMLWriteFont(element, FontName, Size, 0, 0);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteEnabledChild(element, "LEADER_LINES", LeaderLines);
  if (LeaderLines) {
    // Steps through whole pairs; the k + 1 test leaves out a last item that has no partner.
    for (std::size_t k = 0; k + 1 < Data.size(); k += 2) XMLWriteTextData(element, Data[k].Text, Data[k], &Data[k + 1]);
  } else {
    for (const TTextRec& item : Data) XMLWriteTextData(element, item.Text, item);
  }
}

void TBmpText::AdjustCoordinates(TGConvert& Converter) {
  T3DBase::AdjustCoordinates(Converter);
  for (TTextRec& item : Data) {
    Converter.ConvertXYZ(item.Position.x, item.Position.z, item.Position.y);
    double scaler = item.Scaler;
    Converter.ConvertHeight(scaler);
    item.Scaler = static_cast<float>(scaler);
  }
}
