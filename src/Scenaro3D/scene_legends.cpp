/*
 * Paints a legend into a square image and puts that image on the screen as pixels. The setters and
 * the XML readers only store values and raise Changed; Draw later repaints when Changed is set,
 * when the view's background differs or when no image exists yet. UpdateImage gets a canvas from
 * the installed maker, lets the virtual DrawVertical paint on it, then copies the pixels into Bits
 * with the background colour made transparent. The colour legend joins this path by building its
 * table and labels before the base class paints. A canvas maker has to be installed before the
 * first repaint.
 */
#include "Scenaro3D/scene_legends.h"

#include <charconv>
#include <cmath>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "graphics_tables/color_helpers.h"
#include "platform/errors/ov_error.h"

namespace scene_legends_detail {

// Null until Set_Legend_Canvas_Maker runs; UpdateImage throws while it is null.
TLegendCanvasMaker canvas_maker = nullptr;
// The constant exists only for the registration its initialiser performs. The lambda reads
// canvas_maker when it is called, so a maker installed after start-up is still noticed.
[[maybe_unused]] const bool canvas_slot =
    Register_Batch_Slot("Scene_Legend_Canvas", [] { return canvas_maker != nullptr; });

// The file's style bits (bold 1, italic 4, underline 8, strike-out 16) and
// the legend's (bold 1, italic 2, underline 4, strike-out 8).
std::int32_t legend_to_file_bits(std::int32_t bits) { return FontStylesToStyleBits(static_cast<TFontStyles>(bits)); }
std::int32_t legend_from_file_bits(std::int32_t bits) { return static_cast<std::int32_t>(StyleBitsToFontStyles(bits)); }

// Rounds halves to the even number.
std::int32_t round_even(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// The file knows two words only: loTop is written as Right and loBase as Left, so these two come
// back as loRight and loLeft.
const char* location_name(TLocation location) {
  return location == loTop || location == loRight ? "Right" : "Left";
}

// The comparison ignores case, and every text other than "right" gives loLeft.
TLocation location_from(pugi::xml_node child) {
  std::string text = XMLReadAttributeText(child, "LocType");
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text == "right" ? loRight : loLeft;
}

// Counts elements only, so comments and text between them do not affect the result of
// T3DPatLegend::XMLRead.
std::int32_t element_children(pugi::xml_node node) {
  std::int32_t n = 0;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) ++n;
  return n;
}

}  // namespace scene_legends_detail

void Set_Legend_Canvas_Maker(TLegendCanvasMaker maker) { scene_legends_detail::canvas_maker = maker; }

// Parses the label back into a number, prints it in exponent form and shortens the exponent.
// "1500" with 2 significant digits is printed as "1.5e+03" and returned as "1.5E+3".
std::string Legend_Sci_Label(const std::string& label, std::int32_t significant) {
  double value = 0;
  try {
    value = Text_To_Real_Strict(label);
  } catch (const std::exception&) {
    return "NAN";
  }
  if (!std::isfinite(value)) return "NAN";
  char buffer[64];
  // At least one digit, so that the precision passed below, digits - 1, is never negative.
  const int digits = std::max(significant, 1);
  // std::to_chars ignores the locale, so the decimal separator is a point on every system.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
  if (result.ec != std::errc()) return "NAN";
  std::string text(buffer, result.ptr);
  // "1.50e+03" -> "1.50E+3": the exponent with at least one digit.
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  const char sign = exponent[0] == '-' ? '-' : '+';
  // The sign is already kept in `sign`. Zeros are then stripped down to the last digit, so "+00"
  // ends as "0" and the label reads "E+0".
  if (exponent[0] == '-' || exponent[0] == '+') exponent.erase(0, 1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return mantissa + "E" + sign + exponent;
}

// --- Pattern legend -------------------------------------------------------------------

T3DPatLegend::T3DPatLegend(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DBase(AKey, AnID, AParent) {
  // Only the low 24 bits are kept, the same mask Draw applies before it compares, so that stray
  // high bits cannot cause a repaint.
  BKColor = (ParentFrame ? ParentFrame->Background : 0xFFFFFF) & 0xFFFFFF;
  Changed = false;
}

// Defines one setter per property. Setting the value already held leaves Changed alone and so
// costs no repaint; a new value is painted at the next Draw, not here.
#define OV_LEGEND_SETTER(Name, Type, Field) \
  void T3DPatLegend::Set##Name(Type v) {    \
    if (Field == v) return;                 \
    Field = v;                              \
    Changed = true;                         \
  }
OV_LEGEND_SETTER(Outline, bool, FOutline)
OV_LEGEND_SETTER(FontStyle, std::int32_t, FFontStyle)
OV_LEGEND_SETTER(Scaler, double, FScaler)
OV_LEGEND_SETTER(VOffset, double, FVOffset)
OV_LEGEND_SETTER(HOffset, double, FHOffset)
OV_LEGEND_SETTER(FontSize, std::int32_t, FFontSize)
OV_LEGEND_SETTER(FontName, const std::string&, FFontName)
OV_LEGEND_SETTER(FontColor, TColor, FFontColor)
OV_LEGEND_SETTER(Location, TLocation, FLocation)
OV_LEGEND_SETTER(LegendType, TLegendType, FLegendType)
#undef OV_LEGEND_SETTER

void T3DPatLegend::SetTitle(const std::string& v) {
  if (ID == v) return;
  ID = v;
  if (FParent) FParent->Text = v;
  Changed = true;
}

// Worked out at paint time rather than stored, so that an automatic colour follows the view's
// background: Draw updates BKColor before it repaints.
TColor T3DPatLegend::TextColor() const { return FFontColor < 0 ? Contrasting_Color(BKColor) : FFontColor; }

void T3DPatLegend::SelectFont(TLegendCanvas& canvas) const {
  // Twice the point size at 96 pixels per inch: the image is drawn at half
  // zoom, which keeps small text legible.
  const std::int32_t height = static_cast<std::int32_t>(std::lround(2.0 * FFontSize * 96.0 / 72.0));
  // Ten points give 2 * 10 * 96 / 72 = 26.7, rounded to 27 pixels. The lower bound keeps a size of
  // zero from asking for a font without height.
  canvas.SetFont(FFontName, std::max(height, 1), FFontStyle, TextColor());
}

// When this throws for want of a canvas, Changed and Bits are left as they were, so the next Draw
// tries again.
void T3DPatLegend::UpdateImage() {
  if (!scene_legends_detail::canvas_maker) throw EOvError("Resource Error - unable to create the legend.");
  std::unique_ptr<TLegendCanvas> canvas = scene_legends_detail::canvas_maker(Image_Side, Image_Side, BKColor);
  if (!canvas) throw EOvError("Resource Error - unable to create the legend.");
  // The whole canvas must hold exactly BKColor, since the copy below recognises the transparent
  // pixels by that colour.
  canvas->FillRect(0, 0, Image_Side, Image_Side, BKColor);
  // The font comes before the layout because DrawTitle measures an "A" with it.
  SelectFont(*canvas);
  // Top and base layouts were never more than placeholders: every location
  // paints the vertical layout.
  DrawVertical(*canvas);
  std::vector<std::uint8_t> rgbx;
  canvas->Pixels(rgbx);
  // Starts fully transparent. If the canvas returns fewer bytes than expected, the loop below
  // copies no row and the image stays invisible instead of being read past its end.
  Bits.assign(static_cast<std::size_t>(Image_Side) * Image_Side * 4, 0);
  // A TColor holds red in its lowest byte, then green, then blue.
  const std::uint8_t br = BKColor & 0xFF, bg = (BKColor >> 8) & 0xFF, bb = (BKColor >> 16) & 0xFF;
  for (std::int32_t row = 0; row < Image_Side && rgbx.size() >= Bits.size(); ++row) {
    const std::uint8_t* in = &rgbx[static_cast<std::size_t>(row) * Image_Side * 4];
    // OpenGL takes the bottom row first.
    std::uint8_t* out = &Bits[static_cast<std::size_t>(Image_Side - 1 - row) * Image_Side * 4];
    for (std::int32_t x = 0; x < Image_Side; ++x, in += 4, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      // Only an exact match is keyed out. Pixels blended at the edge of a letter stay opaque,
      // while a box filled with the very background colour vanishes except for its outline.
      out[3] = (in[0] == br && in[1] == bg && in[2] == bb) ? 0 : 255;
    }
  }
  Changed = false;
}

std::int32_t T3DPatLegend::DrawTitle(TLegendCanvas& canvas, std::int32_t& wa, std::int32_t& ha) const {
  // Measured before the test for an empty title because both layouts space everything by wa and
  // ha.
  canvas.TextExtent("A", wa, ha);
  ha /= 2;
  wa /= 2;
  if (ID.empty()) return 8;
  canvas.TextOut(8, 0, ID);
  std::int32_t tw = 0, th = 0;
  canvas.TextExtent(ID, tw, th);
  return tw + 8;
}

// Lists the shown entries of the chosen table from top to bottom, each as a box with its name
// beside it, and leaves the painted width in DrawWidth.
void T3DPatLegend::DrawVertical(TLegendCanvas& canvas) {
  std::int32_t wa = 0, ha = 0;
  std::int32_t b = DrawTitle(canvas, wa, ha);
  // Stays null without a viewer or for a legend type that has no table; then only the title and
  // the outline are painted.
  const TPatternTableList* table = nullptr;
  if (ParentFrame) {
    switch (FLegendType) {
      case ltLithology: table = &ParentFrame->LithologyTable; break;
      case ltStratigraphy: table = &ParentFrame->StratigraphyTable; break;
      case ltWellConstruction: table = &ParentFrame->WellConstTable; break;
      case ltAquifer: table = &ParentFrame->AquiferTable; break;
      case ltHydroStratigraphy: table = &ParentFrame->HydroStratTable; break;
      default: break;
    }
  }
  // The shown entries are counted first because the row height is the free height shared among
  // them.
  std::int32_t n = 0;
  if (table)
    for (std::int32_t i = 0; i < table->Count(); ++i)
      if (table->GetPattern(i).Show) ++n;
  if (n > 0) {
    // With ha = 15 and n = 10 the pitch p is (512 - 60) / 10 = 45, the box height d is 36 and the
    // first box starts at 45. The last one then covers 450 to 486, inside the image.
    const std::int32_t p = (Image_Side - 4 * ha) / n;
    const std::int32_t d = static_cast<std::int32_t>(std::lround(p * 4.0 / 5.0));
    std::int32_t top = 3 * ha;
    // The boxes end at 45, so the text column starts 8 pixels further right and is 459 wide.
    const std::int32_t text_left = 53, text_right = Image_Side, text_width = text_right - text_left;
    for (std::int32_t i = 0; i < table->Count(); ++i) {
      const TPatternItem& item = table->GetPattern(i);
      if (!item.Show) continue;
      const std::int32_t bottom = top + d;
      std::string text = item.Name;
      std::int32_t w = 0, h = 0;
      canvas.WrappedExtent(text, text_width, w, h);
      if (w > text_width) {
        // A word longer than a line: break it where it fits.
        std::string rest = text, second;
        // Moves characters from the end of the name to the front of `second` until the rest fits,
        // or one character is left. The space put between the two parts gives the word wrap a
        // place to break.
        while (rest.size() > 1) {
          second.insert(second.begin(), rest.back());
          rest.pop_back();
          canvas.WrappedExtent(rest, text_width, w, h);
          if (w <= text_width) break;
        }
        text = rest + " " + second;
        // Measured again because the broken name takes more lines, and h centres the text below.
        canvas.WrappedExtent(text, text_width, w, h);
      }
      // Centres the text on its box: with d = 36 and h = 20 it starts 8 pixels below the box's
      // top. Text taller than the box starts above it.
      const std::int32_t text_top = top + (d - h) / 2;
      canvas.DrawWrapped(text_left, text_top, text_right, text_top + h, text);
      canvas.FillRect(4, top, 45, bottom, item.Color);
      // Drawn after the fill, which would otherwise cover its inner half. The first point is
      // repeated to close the outline.
      canvas.Polyline({{4, top}, {45, top}, {45, bottom}, {4, bottom}, {4, top}}, 2, 0);
      b = std::max(b, text_left + std::min(w, text_width));
      top += p;
    }
  }
  // Draw needs this width to align a legend on the right. It stays within the last pixel column,
  // 511.
  DrawWidth = std::min(b + 8, Image_Side - 1);
  if (FOutline)
    canvas.Polyline({{2, 1}, {2, 510}, {DrawWidth - 2, 510}, {DrawWidth - 2, 1}, {2, 1}}, 2, 0);
}

// Nothing is drawn in fast mode. The pass is ignored, so each call that is not fast draws the
// image.
void T3DPatLegend::Draw(TDrawBase& dObj, bool Fast, TScenePass) {
  if (Fast) return;
  const TColor background = (ParentFrame ? ParentFrame->Background : 0xFFFFFF) & 0xFFFFFF;
  // The background is both the transparent colour and the base of the automatic text colour, so a
  // new one makes the stored image useless.
  if (background != BKColor) {
    BKColor = background;
    Changed = true;
  }
  // The empty test covers the first draw, as the constructor leaves Changed false.
  if (Changed || Bits.empty()) UpdateImage();
  double x = 0, y = 0;
  switch (FLocation) {
    case loTop:
      x = -0.5 + FHOffset;
      y = 0.6 + FVOffset;
      break;
    case loRight: {
      // The painted width on the screen in viewport units (the viewport is
      // 2 wide): the right edge then sits at 0.95 in a panel of any width.
      const double panel = ParentFrame && ParentFrame->PanelWidth > 0 ? ParentFrame->PanelWidth : 1024;
      const double scale = FScaler * (ParentFrame ? ParentFrame->TextScaler : 1.0f);
      // The image is drawn at half zoom and the viewport is 2 units wide, so the two factors
      // cancel. With DrawWidth 200, scale 1 and a panel of 1000 pixels the legend shows 100
      // pixels, or 0.2 units, and x is 0.75.
      x = 0.95 - DrawWidth * scale / panel + FHOffset;
      y = -0.5 + FVOffset;
      break;
    }
    case loBase:
      x = -0.5 + FHOffset;
      y = -0.9 + FVOffset;
      break;
    default:
      x = -0.95 + FHOffset;
      y = -0.5 + FVOffset;
      break;
  }
  // Halving the zoom undoes the doubled font height chosen in SelectFont.
  const float zoom = static_cast<float>(FScaler * (ParentFrame ? ParentFrame->TextScaler : 1.0f) / 2.0);
  dObj.DrawScreenPixels(x, y, ParentFrame ? ParentFrame->NearPlane : 0, Image_Side, Image_Side, Bits.data(), zoom);
  dObj.ErrorCheck("Pattern Legend");
}

// Returns true when the child was one of the shared ones. The fields are written directly, past
// the setters, so Changed is raised at the end for every child handled.
bool T3DPatLegend::ReadCommonChild(pugi::xml_node child) {
  using namespace scene_legends_detail;
  if (Scene_Name_Is(child, "NAME")) {
    SetTitle(child.child_value());
  } else if (Scene_Name_Is(child, "FONT")) {
    // The style that comes with FONT is dropped; the legend takes its style from the FONT_STYLE
    // child.
    std::int32_t ignored_style = 0;
    TColor colour = FFontColor;
    XMLReadFont(child, FFontName, FFontSize, ignored_style, colour);
    // Black in a file stands for automatic.
    FFontColor = colour == 0 ? -1 : colour;
  } else if (Scene_Name_Is(child, "FONT_STYLE")) {
    // The file's bits differ from the legend's: italic is 4 in the file and 2 here.
    FFontStyle = legend_from_file_bits(XMLReadFontStyle(child));
  } else if (Scene_Name_Is(child, "LOCATION")) {
    FLocation = location_from(child);
  } else if (Scene_Name_Is(child, "VERTICAL_OFFSET")) {
    FVOffset = XMLReadFloat(child);
  } else if (Scene_Name_Is(child, "HORIZONTAL_OFFSET")) {
    FHOffset = XMLReadFloat(child);
  } else if (Scene_Name_Is(child, "SCALER")) {
    FScaler = XMLReadFloat(child);
  } else if (Scene_Name_Is(child, "FRAME")) {
    FOutline = YNToBool(child.child_value());
  } else {
    return false;
  }
  Changed = true;
  return true;
}

// An automatic colour (-1) is written as 0, which ReadCommonChild turns back into -1. An explicit
// black therefore also comes back as automatic.
void T3DPatLegend::WriteCommonChildren(pugi::xml_node element) const {
  XMLWriteFont(element, FFontName, FFontSize, scene_legends_detail::legend_to_file_bits(FFontStyle),
               FFontColor < 0 ? 0 : FFontColor);
  element.append_child("LOCATION").append_attribute("LocType").set_value(
      scene_legends_detail::location_name(FLocation));
  XMLWriteFloat(element, "VERTICAL_OFFSET", FVOffset);
  XMLWriteFloat(element, "HORIZONTAL_OFFSET", FHOffset);
  XMLWriteFloat(element, "SCALER", FScaler);
  XMLWriteText(element, "FRAME", BoolToYN(FOutline));
}

// A missing Type keeps the current table. The result depends on the number of child elements
// alone, not on whether they were recognised.
bool T3DPatLegend::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  if (const pugi::xml_attribute type = Scene_Attribute(PXNode, "Type"))
    FLegendType = PatternTableTypeFromName(type.value());
  for (pugi::xml_node child : PXNode.children()) ReadCommonChild(child);
  Changed = true;
  return scene_legends_detail::element_children(PXNode) > 6;
}

void T3DPatLegend::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = PXNode.append_child("PATLEGEND");
  element.append_attribute("Enabled").set_value(BoolToYN(Checked()).c_str());
  element.append_attribute("Type").set_value(FLegendType == ltBitmap ? "" : PatternTableTypeToName(FLegendType).c_str());
  XMLWriteText(element, "NAME", ID);
  WriteCommonChildren(element);
}

// --- Colour legend --------------------------------------------------------------------

T3DColorLegend::T3DColorLegend(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DPatLegend(AKey, AnID, AParent) {
  FCycles = 1;
}

// Derives ColorTable and Titles from the current settings. Both are rebuilt from scratch, so
// changes made to them elsewhere do not survive a repaint.
void T3DColorLegend::BuildLabels() {
  double vmin = FMinV, vmax = FMaxV;
  if (FInterval > 0) {
    // Widens the range to whole intervals: 0.3 to 9.2 with an interval of 2 becomes 0 to 10.
    vmin = std::floor(vmin / FInterval) * FInterval;
    vmax = std::ceil(vmax / FInterval) * FInterval;
  }
  ColorTable.Clear();
  const T3DColor black{0, 0, 0, 1};
  ColorTable.Build(vmin, vmax, FColorType, FInterval, black, FMinColor, FMidColor, FMaxColor, FCycles, FTableName,
                   false);
  Titles.clear();
  switch (FColorType) {
    case gcCold2Hot:
    case gcHot2Cold:
    case gcMinMax:
    case gcMinMidMax: {
      // A label interval that is not positive would never end the loop.
      const double step = FTextInterfal > 0 ? FTextInterfal : (FInterval > 0 ? FInterval : 0);
      double v = vmin;
      Titles.push_back(Real_To_Text_Plain(FDecimals, v));
      if (step <= 0) break;
      for (std::int32_t i = 1; i < 10000; ++i) {
        // Multiplying instead of adding the step again and again keeps rounding errors from piling
        // up.
        v = vmin + i * step;
        // The small tolerance keeps a last label that overshoots by rounding only: 3 * 0.1 comes
        // out slightly above 0.3. The limit is FMaxV itself, not the widened vmax.
        if (v > FMaxV + 1e-9 * std::max(1.0, std::fabs(FMaxV))) break;
        Titles.push_back(Real_To_Text_Plain(FDecimals, v));
      }
      break;
    }
    case gcColorTable:
      // Starts at 1 because the drawn intervals are entries 1 to Count - 1; DrawVertical skips
      // entry 0 as well.
      for (std::int32_t i = 1; i < ColorTable.Count(); ++i) {
        const TColorEntry entry = ColorTable.GetColorEntry(i);
        Titles.push_back(Real_To_Text_Plain(FDecimals, entry.min) + " - " + Real_To_Text_Plain(FDecimals, entry.max));
      }
      break;
    case gcLogical:
      Titles = {"False", "True"};
      break;
    default:
      break;
  }
}

void T3DColorLegend::UpdateImage() {
  // Must come first: the base class calls DrawVertical, which reads ColorTable and Titles.
  BuildLabels();
  T3DPatLegend::UpdateImage();
}

void T3DColorLegend::DrawVertical(TLegendCanvas& canvas) {
  std::int32_t wa = 0, ha = 0;
  std::int32_t widest = DrawTitle(canvas, wa, ha);
  const std::int32_t c = ColorTable.Count();
  // Without an interval or a label there is no bar; the error is reported, and the title and
  // outline are still painted.
  if (c < 2 || Titles.empty()) {
    Report_Run_Error("Scenaro3D", "No intervals found: Legend color table.");
  } else {
    const std::int32_t top = 3 * ha;
    // With ha = 15 the bar starts at 45 and H is 512 - 105 = 407. Twelve entries make 11 boxes of
    // s = 37 pixels, ending at 452.
    const double H = Image_Side - 7.0 * ha;
    const double s = H / (c - 1);
    double box_top = top;
    // Runs from the highest entry down because y grows downwards and the highest value belongs at
    // the top.
    for (std::int32_t e = c - 1; e >= 1; --e) {
      const std::int32_t k = c - 1 - e;
      // Edges are kept as real numbers and rounded only when painted, so neighbouring boxes share
      // an edge and leave no gap.
      const double box_bottom = top + (k + 1) * s;
      canvas.FillRect(4, static_cast<std::int32_t>(std::lround(box_top)), 24,
                      static_cast<std::int32_t>(std::lround(box_bottom)),
                      RGBAFloatToColor(ColorTable.GetColorEntry(e).Color));
      box_top = box_bottom;
    }
    const std::int32_t bar_bottom = static_cast<std::int32_t>(std::lround(top + H));
    std::int32_t spacing = 0, first = bar_bottom, shift = 0;
    const std::int32_t count = static_cast<std::int32_t>(Titles.size());
    if (FColorType == gcColorTable) {
      spacing = scene_legends_detail::round_even(s);
      // Half a box up from the bottom, so each range label sits at the middle of its box: 452 - 18
      // = 434 for the lowest.
      first = bar_bottom - spacing / 2;
    } else if (FColorType == gcLogical) {
      // For two labels and H = 407 the spacing is 203 and the shift 101. "False" lands at 351 and
      // "True" at 148, the middles of the bar's lower and upper halves.
      spacing = count > 1 ? (static_cast<std::int32_t>(H) / (count - 1)) / 2 : 0;
      shift = spacing / 2;
    } else {
      // One colour interval is s pixels tall, so a text interval twice as large puts the labels 2
      // * 37 = 74 pixels apart.
      spacing = FInterval > 0 ? scene_legends_detail::round_even(s * FTextInterfal / FInterval) : 0;
    }
    // Ranges and the logical words are not single numbers; Legend_Sci_Label would turn them into
    // "NAN".
    const bool sci = FSciNot && FColorType != gcColorTable && FColorType != gcLogical;
    for (std::int32_t i = 0; i < count; ++i) {
      std::string label = Titles[static_cast<std::size_t>(i)];
      if (sci) label = Legend_Sci_Label(label, FDecimals + 1);
      // Added after the conversion, since a label with a prefix would no longer parse as a number.
      label = FPreFix + label + FPostFix;
      std::int32_t w = 0, h = 0;
      canvas.TextExtent(label, w, h);
      const std::int32_t position = first - i * spacing - shift;
      // Bottom-aligned at the position's y + ha.
      canvas.TextOut(24 + wa, position + ha - h, label);
      widest = std::max(widest, w + 24 + wa);
    }
  }
  DrawWidth = std::min(widest + 8, Image_Side - 1);
  if (FOutline)
    canvas.Polyline({{1, 1}, {1, 510}, {DrawWidth, 510}, {DrawWidth, 2}, {1, 2}}, 2, 0);
}

// Goes through the children twice: the base class takes the shared ones, this loop the colour
// legend's own, and each ignores the names it does not know.
bool T3DColorLegend::XMLRead(pugi::xml_node PXNode) {
  T3DPatLegend::XMLRead(PXNode);
  for (pugi::xml_node child : PXNode.children()) {
    if (Scene_Name_Is(child, "COLOR_SCHEME")) {
      T3DColor fill;
      FColorType = XMLReadColorScheme(child, FTableName, fill, ColorTable, FCycles, FInterval, FMaxColor, FMidColor,
                                      FMinColor, FMaxV, FMinV);
    } else if (Scene_Name_Is(child, "TEXT_INTERVAL")) {
      FTextInterfal = XMLReadFloat(child);
    } else if (Scene_Name_Is(child, "DECIMALS")) {
      FDecimals = XMLReadInteger(child);
    } else if (Scene_Name_Is(child, "SCINOT")) {
      FSciNot = XMLReadEnabled(child);
    } else if (Scene_Name_Is(child, "PREFIX")) {
      FPreFix = child.child_value();
    } else if (Scene_Name_Is(child, "POSTFIX")) {
      FPostFix = child.child_value();
    }
  }
  // Done after the loop because TEXT_INTERVAL may come before the colour scheme that sets
  // FInterval. An interval of 5 then gives a label every 10.
  if (std::fabs(FTextInterfal) <= 1e-7) FTextInterfal = 2 * FInterval;
  Changed = true;
  return true;
}

void T3DColorLegend::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = PXNode.append_child("LEGEND");
  element.append_attribute("Enabled").set_value(BoolToYN(Checked()).c_str());
  XMLWriteText(element, "NAME", ID);
  const T3DColor black{0, 0, 0, 1};
  XMLWriteColorScheme(element, FColorType, FTableName, nullptr, FCycles, FInterval, FMaxColor, FMidColor, FMinColor,
                      FMaxV, FMinV, black);
  XMLWriteFloat(element, "TEXT_INTERVAL", FTextInterfal);
  XMLWriteInteger(element, "DECIMALS", FDecimals);
  WriteCommonChildren(element);
  XMLWriteEnabledChild(element, "SCINOT", FSciNot);
  XMLWriteText(element, "PREFIX", FPreFix);
  XMLWriteText(element, "POSTFIX", FPostFix);
}

// The colour type and the location go out as enumerator numbers, so reordering either enum changes
// what the record says.
void T3DColorLegend::Write(std::ostream& F, std::int32_t level, bool checked) const {
  Scene_Write_Record(F, level, "LEGEND", checked, ID,
                     {std::to_string(static_cast<int>(FColorType)), Scene_Record_Name(File_Name_Only(FTableName)),
                      Scene_Record_Real(FMinV), Scene_Record_Real(FMaxV), Scene_Record_Real(FInterval),
                      std::to_string(FDecimals), "\"" + FFontName + "\"", std::to_string(FFontSize),
                      std::to_string(FFontStyle), std::to_string(FFontColor), std::to_string(static_cast<int>(FLocation)),
                      Scene_Record_Real(FVOffset), Scene_Record_Real(FHOffset), Scene_Record_Real(FScaler),
                      Scene_Record_Flag(FOutline)});
}
