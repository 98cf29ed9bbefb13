/*
 * Draws captions and logos at fixed places on the screen, over the scene. Both take one of nine
 * anchor positions, turn it into a column and a row, and hand finished pixels to DrawScreenPixels
 * in coordinates that run from -1 to 1 across the panel. A label gets its pixels from a renderer
 * installed through Set_Label_Renderer and keeps them until Changed is set again. A logo loads its
 * image file and composes a 256 by 256 square from it at each draw.
 */
#include "Scenaro3D/scene_labels.h"

#include <cmath>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/service_slots.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"

namespace {

// Shared by the labels of the whole program; while it is null, labels draw nothing new.
TLabelRenderer labels_renderer = nullptr;
// The constant exists to run the registration at start-up. The lambda reads the pointer when
// called, so a renderer installed later is still seen.
[[maybe_unused]] const bool labels_renderer_slot =
    Register_Batch_Slot("Scene_Label_Renderer", [] { return labels_renderer != nullptr; });

// Works in double so that a * b cannot overflow 32 bits, and rounds to nearest: 256 * 100 / 300
// gives 85. A zero divisor gives 0.
std::int32_t labels_mul_div(std::int32_t a, std::int32_t b, std::int32_t c) {
  return c == 0 ? 0 : static_cast<std::int32_t>(std::llround(static_cast<double>(a) * b / c));
}

// 0 left (or upper), 1 centre (or middle), 2 right (or lower).
std::int32_t labels_column(TlPosition p) { return static_cast<std::int32_t>(p) % 3; }
// Positions count row by row, three to a row: value 5 is column 2, row 1, the right end of the
// middle row.
std::int32_t labels_row(TlPosition p) { return static_cast<std::int32_t>(p) / 3; }

TlPosition labels_position(pugi::xml_node element) {
  return static_cast<TlPosition>(XMLReadLegendPosition(Scene_Attribute(element, "POSITION")));
}

// A colour's brightness decides whether black or white stands out on it.
TColor labels_contrasting(TColor background) {
  // Red sits in the low byte. One channel above 128 is enough to count as bright: pure red at 200
  // gets black text, while a grey of 128 gets white.
  const int r = background & 0xFF, g = (background >> 8) & 0xFF, b = (background >> 16) & 0xFF;
  return (r <= 128 && g <= 128 && b <= 128) ? 0xFFFFFF : 0x000000;
}

}  // namespace

// Labels already rendered keep their pixels, since Draw calls the renderer only while Changed is
// set.
void Set_Label_Renderer(TLabelRenderer renderer) { labels_renderer = renderer; }

TLabelRenderer Scene_Label_Renderer() { return labels_renderer; }

// --- Labels -----------------------------------------------------------------------

T3DLabel::T3DLabel(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}

// Fills Pixels, BmpWidth and BmpHeight. An empty caption, an absent renderer and an exception all
// come back as false, so a failing font cannot break the drawing of the scene.
bool T3DLabel::RenderLabelBitmap() {
  if (Caption.empty() || !labels_renderer) return false;
  const TColor background = ParentFrame ? ParentFrame->Background : 0xFFFFFF;
  const TColor colour = AutoColor ? labels_contrasting(background) : FontColor;
  try {
    return labels_renderer(Caption, FontName, FontSize, FontStyle, colour, background, Pixels, BmpWidth, BmpHeight);
  } catch (...) {
    return false;
  }
}

void T3DLabel::Draw(TDrawBase& dObj, bool, TScenePass) {
  if (Changed) {
    // Changed stays set after a failure, so the next draw tries again.
    if (!RenderLabelBitmap()) return;
    Changed = false;
  }
  if (Pixels.empty()) return;
  // A panel without a size counts as 1, which keeps the divisions below from dividing by zero.
  const double W = ParentFrame && ParentFrame->PanelWidth > 0 ? ParentFrame->PanelWidth : 1;
  const double H = ParentFrame && ParentFrame->PanelHeight > 0 ? ParentFrame->PanelHeight : 1;
  const std::int32_t column = labels_column(Position), row = labels_row(Position);
  // The panel is 2 units wide, so the bitmap covers 2 * BmpWidth / W of it. At the right edge, 200
  // pixels in a panel of 1000 start at 0.95 - 0.4 = 0.55.
  const double x = (column == 0 ? -0.95 : column == 1 ? 0 : 0.95 - 2.0 * BmpWidth / W) + HorzOffset;
  const double y = (row == 0 ? 0.95 - 2.0 * BmpHeight / H : row == 1 ? 0 : -0.95) + VertOffset;
  dObj.DrawScreenPixels(x, y, ParentFrame ? ParentFrame->NearPlane : 0, BmpWidth, BmpHeight, Pixels.data(),
                        ParentFrame ? ParentFrame->TextScaler : 1);
  dObj.ErrorCheck("Label");
}

bool T3DLabel::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  Caption = XMLReadAttributeText(PXNode, "CAPTION");
  // A title renames both the object and its tree item; without one the names stay as they are.
  if (const pugi::xml_attribute title = Scene_Attribute(PXNode, "TITLE")) {
    ID = title.value();
    if (FParent) FParent->Text = ID;
  }
  AutoColor = YNToBool(XMLReadAttributeText(PXNode, "AutoColor"));
  Position = labels_position(PXNode);
  for (pugi::xml_node child : PXNode.children()) {
    if (Scene_Name_Is(child, "FONT")) XMLReadFont(child, FontName, FontSize, FontStyle, FontColor);
    else if (Scene_Name_Is(child, "FONT_STYLE")) FontStyle = XMLReadFontStyle(child);
    else if (Scene_Name_Is(child, "HORIZONTAL_OFFSET")) HorzOffset = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "VERTICAL_OFFSET")) VertOffset = XMLReadFloat(child);
  }
  // Leaves the rendering to the first Draw, when the frame's background is at hand for the
  // automatic colour.
  Changed = !Caption.empty();
  return !Caption.empty();
}

void T3DLabel::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = PXNode.append_child("LABEL");
  // The tree item's text goes first, so a label renamed in the tree is stored under its new name.
  element.append_attribute("TITLE").set_value((FParent ? FParent->Text : ID).c_str());
  element.append_attribute("Enabled").set_value(BoolToYN(Checked()).c_str());
  element.append_attribute("AutoColor").set_value(BoolToYN(AutoColor).c_str());
  element.append_attribute("CAPTION").set_value(Caption.c_str());
  XMLWritePosition(element, Position);
  XMLWriteFont(element, FontName, FontSize, FontStyle, FontColor);
  XMLWriteFloat(element, "HORIZONTAL_OFFSET", HorzOffset);
  XMLWriteFloat(element, "VERTICAL_OFFSET", VertOffset);
}

// --- Logos ------------------------------------------------------------------------

T3DLogo::T3DLogo(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {
  // Until a file loads, Draw has nothing to show and returns early.
  MissingFile = true;
}

T3DLogo::~T3DLogo() = default;

// Works on a copy of Filename, so the name from the scene is what XMLWrite stores. A file that is
// not located returns early and leaves the image and MissingFile unchanged.
void T3DLogo::LoadBitmapData() {
  std::string located = Filename;
  const std::string name = File_Name_Only(Filename);
  const std::size_t dot = name.find_last_of('.');
  if (!LocateDataFile(located, dot == std::string::npos ? "*.*" : "*" + name.substr(dot))) return;
  OrigBmp = Load_Graphic_File(located);
  MissingFile = !OrigBmp || OrigBmp->Empty();
  if (MissingFile) return;
  const std::int32_t iw = OrigBmp->Width(), ih = OrigBmp->Height();
  r[0] = r[1] = 0;
  // The longer side becomes 256 and the other keeps the proportion: an image of 400 by 200 gives r
  // = {0, 0, 256, 128}.
  if (iw < ih) {
    r[2] = labels_mul_div(256, iw, ih);
    r[3] = 256;
  } else {
    r[2] = 256;
    r[3] = labels_mul_div(256, ih, iw);
  }
}

// Returns the square as RGBA, or an empty vector without an image. It reads Position, Color and
// the background afresh, so a change to them shows without loading the file again.
std::vector<std::uint8_t> T3DLogo::Compose() const {
  std::vector<std::uint8_t> rgba;
  if (!OrigBmp || OrigBmp->Empty()) return rgba;
  const std::int32_t left = r[0], top = r[1], right = r[2], bottom = r[3];
  const std::int32_t column = labels_column(Position), row = labels_row(Position);
  // Moves the image to its side of the square. With r = {0, 0, 256, 128}, y0 is 0 for the upper
  // row, 64 for the middle and 128 for the lower.
  const std::int32_t x0 = column == 0 ? left : column == 1 ? left + (256 + left - right) / 2 : 256 + 2 * left - right;
  const std::int32_t y0 = row == 0 ? top : row == 1 ? top + (256 + top - bottom) / 2 : 256 + 2 * top - bottom;
  const std::int32_t w = right - left, h = bottom - top;
  const TColor transp = Color >= 0 ? Color : (ParentFrame ? ParentFrame->Background : 0xFFFFFF);
  TOvGraphic placed;
  // A very thin image can round to a side of 0, so the resize is given at least one pixel.
  Resize_Graphic_Into(*OrigBmp, placed, std::max(w, 1), std::max(h, 1), rfBilinear);
  // FTransparency acts as opacity: 1 gives 255 and 0.5 gives 128.
  const auto alpha = static_cast<std::uint8_t>(std::lround(FTransparency * 255));
  rgba.assign(256 * 256 * 4, 0);
  for (std::int32_t y = 0; y < 256; ++y)
    for (std::int32_t x = 0; x < 256; ++x) {
      TColor c = transp;
      if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) c = placed.Pixel(x - x0, y - y0);
      // OpenGL takes the bottom row first.
      std::uint8_t* px = &rgba[(static_cast<std::size_t>(255 - y) * 256 + static_cast<std::size_t>(x)) * 4];
      px[0] = static_cast<std::uint8_t>(c & 0xFF);
      px[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
      px[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
      // The area around the image holds transp and so vanishes, as do image pixels of exactly that
      // colour. The top byte is left out of the comparison.
      px[3] = (c & 0xFFFFFF) == (transp & 0xFFFFFF) ? 0 : alpha;
    }
  return rgba;
}

void T3DLogo::Draw(TDrawBase& dObj, bool, TScenePass) {
  if (Changed) {
    LoadBitmapData();
    // Cleared even when the load fails, so a missing file is not searched for at each draw.
    Changed = false;
  }
  if (MissingFile || !OrigBmp) return;
  const double W = 256 * Scaler, H = 256 * Scaler;
  const double a = ParentFrame && ParentFrame->PanelWidth > 0 ? ParentFrame->PanelWidth : 1;
  const double b = ParentFrame && ParentFrame->PanelHeight > 0 ? ParentFrame->PanelHeight : 1;
  const std::int32_t column = labels_column(Position), row = labels_row(Position);
  // These place the whole square, while Compose has pushed the image to the same side within it.
  // With W 256 and a panel of 1024, W / a is 0.25, half the square's width on screen, so the
  // centred square starts at -0.25 and the right one at 0.45.
  const double x = (column == 0 ? -0.95 : column == 1 ? -W / a : 0.95 - 2 * W / a) + HorzOffset;
  const double y = (row == 0 ? 0.95 - 2 * H / b : row == 1 ? -H / b : -0.95) + VertOffset;
  const std::vector<std::uint8_t> rgba = Compose();
  dObj.DrawScreenPixels(x, y, ParentFrame ? ParentFrame->NearPlane : 0, 256, 256, rgba.data(),
                        static_cast<float>(Scaler));
  dObj.ErrorCheck("Logo");
}

bool T3DLogo::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  Position = labels_position(PXNode);
  for (pugi::xml_node child : PXNode.children()) {
    if (Scene_Name_Is(child, "FILENAME")) Filename = child.child_value();
    else if (Scene_Name_Is(child, "HORIZONTAL_OFFSET")) HorzOffset = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "VERTICAL_OFFSET")) VertOffset = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "TRANSP_COLOR")) Color = XMLReadInteger(child);
    else if (Scene_Name_Is(child, "SCALER")) Scaler = XMLReadFloat(child);
  }
  // Loading waits until the loop ends because FILENAME may come anywhere among the children. Its
  // outcome decides whether the logo is accepted.
  LoadBitmapData();
  return !MissingFile;
}

void T3DLogo::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = PXNode.append_child("LOGO");
  element.append_attribute("Enabled").set_value(BoolToYN(Checked()).c_str());
  XMLWritePosition(element, Position);
  XMLWriteText(element, "FILENAME", Filename);
  XMLWriteFloat(element, "HORIZONTAL_OFFSET", HorzOffset);
  XMLWriteFloat(element, "VERTICAL_OFFSET", VertOffset);
  // A negative value is stored as it is; Compose then uses the frame's background as the
  // transparent colour.
  XMLWriteInteger(element, "TRANSP_COLOR", Color);
  XMLWriteFloat(element, "SCALER", Scaler);
}
