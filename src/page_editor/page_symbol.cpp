#include "page_editor/page_symbol.h"

#include <algorithm>

#include "graphics_tables/pattern_list.h"
#include "graphics_tables/symbol_drawing.h"
#include "page_editor/page.h"
#include "page_editor/page_scalers.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"

namespace page_editor {

TOVSymbol::TOVSymbol(TOVPage* parent, TOVGType kind, std::int32_t layer_id) : TOVRectangle(parent, kind, layer_id) {
  const TDefaultDraw& d = Editor_Settings().Draw;
  FPen = {d.SymbolPenColor, 1,
          d.SymbolPenStyle >= psSolid && d.SymbolPenStyle <= psClear ? static_cast<TPenStyle>(d.SymbolPenStyle)
                                                                     : psClear};
  FBrushStyle = static_cast<std::uint8_t>(std::clamp(d.SymbolBrushStyle, 0, static_cast<std::int32_t>(bsDiagCross)));
  FBrushColor = d.SymbolBrushColor;
  FFillType = ftStock;
  FSymbolType = d.SymbolType >= stVantorel && d.SymbolType <= stFilledTriangle ? static_cast<TSymbolType>(d.SymbolType)
                                                                               : stVantorel;
  FSymbolIndex = d.SymbolIndex >= 1 && d.SymbolIndex <= 1000 ? d.SymbolIndex : 1;
  FSymColor = d.SymbolColor;
  FSymFillColor = d.SymbolFillColor;
  FSideMargin = d.SymbolSideMargin;
  FTopMargin = d.SymbolTopMargin;
  FEqualScale = d.SymbolEqualScale;
}

void TOVSymbol::SetSymbolIndex(std::int32_t index) {
  if (index >= 1 && index <= 1000 && index != FSymbolIndex) FSymbolIndex = index;
}

TRect TOVSymbol::Symbol_Box(const TDraw& scaler) const {
  const TRect device = scaler.ScaleInch100ToRect(FBoundRect);
  const std::int32_t side = scaler.ScaleSizeX(FSideMargin);
  const std::int32_t top = scaler.ScaleSizeY(FTopMargin);
  TRect box{device.Left + side, device.Top + top, device.Right - side, device.Bottom - top};
  if (FSymbolType != stVantorel) {
    const std::int32_t width = box.Right - box.Left;
    const std::int32_t height = box.Bottom - box.Top;
    if (width > height) {
      box.Left += (width - height) / 2;
      box.Right -= (width - height) / 2;
    } else {
      box.Top += (height - width) / 2;
      box.Bottom -= (height - width) / 2;
    }
  }
  return box;
}

void TOVSymbol::Draw(TDraw& scaler) {
  TPageCanvas& canvas = *scaler.Canvas;
  // The rectangle first, its handles over the symbol.
  Draw_Device_Box(scaler, scaler.ScaleInch100ToRect(FBoundRect));
  const TRect box = Symbol_Box(scaler);
  canvas.SetNotXor(false);
  canvas.Pen = {FSymColor, 0, psSolid};
  canvas.Brush = {FSymFillColor, Filled() ? bsSolid : bsClear};
  const std::int32_t mx = (box.Left + box.Right) / 2;
  const std::int32_t my = (box.Top + box.Bottom) / 2;
  switch (FSymbolType) {
    case stVantorel: {
      const std::string file = Parent ? Parent->SymbolTable : std::string();
      const std::int32_t pen = std::max(
          1, MulDiv(static_cast<std::int64_t>(scaler.FScaler) * scaler.VertDPI, 1, Screen_Pixels_Per_Inch() * 100));
      // Symbol coordinates run upwards: the box goes with its top and bottom exchanged.
      Draw_Vector_Symbol_Fitted(file, FSymbolIndex, FSymColor, false, canvas, {box.Left, box.Bottom, box.Right, box.Top},
                                FEqualScale, pen);
      break;
    }
    case stCross:
      canvas.Line(box.Left, my, box.Right, my);
      canvas.Line(mx, box.Bottom, mx, box.Top);
      break;
    case stDiag:
      canvas.Line(box.Left, box.Top, box.Right, box.Bottom);
      canvas.Line(box.Left, box.Bottom, box.Right, box.Top);
      break;
    case stSquare:
    case stFilledSquare:
      canvas.Rectangle(box);
      break;
    case stTriangle:
    case stFilledTriangle:
      canvas.Polygon({{mx, box.Top}, {box.Left, box.Bottom}, {box.Right, box.Bottom}});
      break;
    case stCircle:
    case stFilledCircle:
      canvas.Ellipse(box);
      break;
  }
  canvas.Brush.Style = bsClear;
  DrawHandlesOf(scaler);
}

bool TOVSymbol::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "RECTANGLE") {
    SetRect(reader.ReadRect());
  } else if (key == "SYMSTYLE") {
    const std::int32_t type = reader.ReadInteger();
    FSymbolType = type >= stVantorel && type <= stFilledTriangle ? static_cast<TSymbolType>(type) : stVantorel;
  } else if (key == "SYMINDEX") {
    FSymbolIndex = std::clamp(reader.ReadInteger(), 1, 1000);
  } else if (key == "COLOR") {
    FSymColor = reader.ReadInteger();
  } else if (key == "FILLCOLOR") {
    FSymFillColor = reader.ReadInteger();
  } else if (key == "ANGLE") {
    FAngle = reader.ReadInteger();
  } else if (key == "HMARGIN") {
    FSideMargin = reader.ReadInteger();
  } else if (key == "VMARGIN") {
    FTopMargin = reader.ReadInteger();
  } else {
    return TOVRectangle::LoadKey(key, reader);
  }
  return true;
}

void TOVSymbol::Save(TOVWriter& writer) {
  TOVRectangle::Save(writer);
  writer.WriteString("SYMSTYLE");
  writer.WriteInteger(static_cast<std::int32_t>(FSymbolType));
  writer.WriteString("SYMINDEX");
  writer.WriteInteger(FSymbolIndex);
  writer.WriteColor(FSymColor);
  writer.WriteString("FILLCOLOR");
  writer.WriteInteger(static_cast<std::int32_t>(FSymFillColor));
  writer.WriteString("ANGLE");
  writer.WriteInteger(FAngle);
  writer.WriteString("HMARGIN");
  writer.WriteInteger(FSideMargin);
  writer.WriteString("VMARGIN");
  writer.WriteInteger(FTopMargin);
}

bool TOVSymbol::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  if (!dialogs || !dialogs->Symbol(screen_position, *this)) return false;
  TDefaultDraw& d = Editor_Settings().Draw;
  d.SymbolPenStyle = FPen.Style;
  d.SymbolPenColor = FPen.Color;
  d.SymbolBrushStyle = FBrushStyle;
  d.SymbolBrushColor = FBrushColor;
  d.SymbolType = FSymbolType;
  d.SymbolIndex = FSymbolIndex;
  d.SymbolColor = FSymColor;
  d.SymbolFillColor = FSymFillColor;
  d.SymbolSideMargin = FSideMargin;
  d.SymbolTopMargin = FTopMargin;
  d.SymbolEqualScale = FEqualScale;
  return true;
}

}  // namespace page_editor
