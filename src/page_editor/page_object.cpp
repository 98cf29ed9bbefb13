#include "page_editor/page_object.h"

#include <algorithm>
#include <string>

#include "core/errors/ov_error.h"
#include "graphics_tables/pattern_list.h"
#include "page_editor/page_layers.h"
#include "page_editor/page_scalers.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"

namespace page_editor {

bool Rects_Meet(const TRect& a, const TRect& b) {
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) && std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

TRect Normalized(const TRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

namespace {

TRect Handle_Box(const TOVHandle& handle, const TDraw& scaler) {
  const std::int32_t s = Editor_Settings().HandleSize;
  const std::int32_t x = scaler.ScaleInch100ToX(handle.x);
  const std::int32_t y = scaler.ScaleInch100ToY(handle.y);
  return {x - s, y - s, x + s, y + s};
}

}  // namespace

void TOVHandle::Draw(TDraw& scaler) const {
  TPageCanvas& canvas = *scaler.Canvas;
  const TRect box = Handle_Box(*this, scaler);
  if (position == hpTextOrigin || position == hpTextDummy) {
    const TOvBrush brush = canvas.Brush;
    canvas.Brush = {position == hpTextOrigin ? Editor_Settings().TextOrigin : Editor_Settings().TextBounds, bsSolid};
    canvas.Ellipse(box);
    canvas.Brush = brush;
  } else {
    canvas.Rectangle(box);
  }
}

bool TOVHandle::MouseInHandle(std::int32_t mx, std::int32_t my, const TDraw& scaler) const {
  const TRect box = Handle_Box(*this, scaler);
  return mx >= box.Left && mx <= box.Right && my >= box.Top && my <= box.Bottom;
}

std::int32_t THandleList::AddHandle(TOVGObject* owner, std::int32_t x, THandlePosition position, std::int32_t y) {
  m_handles.emplace_back(owner, x, position, y);
  return Count() - 1;
}

void THandleList::Draw(TDraw& scaler) const {
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.Pen.Style = psClear;
  canvas.Brush = {Editor_Settings().HandleColor, bsSolid};
  for (const TOVHandle& handle : m_handles) handle.Draw(scaler);
  canvas.Pen.Style = psSolid;
}

bool THandleList::MouseInHandle(std::int32_t x, std::int32_t y, const TDraw& scaler) {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (m_handles[static_cast<std::size_t>(i)].MouseInHandle(x, y, scaler)) {
      ActiveHandleIndex = i;
      return true;
    }
  ActiveHandleIndex = -1;
  return false;
}

TOVGObject::TOVGObject(TOVPage* parent, TOVGType kind, std::int32_t layer_id)
    : FGType(kind), FLayerID(layer_id), Parent(parent) {}

void TOVGObject::Move(std::int32_t dx, std::int32_t dy) {
  FBoundRect.Left += dx;
  FBoundRect.Right += dx;
  FBoundRect.Top += dy;
  FBoundRect.Bottom += dy;
  for (std::int32_t i = 0; i < FHandleList.Count(); ++i) {
    TOVHandle& handle = FHandleList.GetHandle(i);
    handle.SetXY(handle.x + dx, handle.y + dy);
  }
}

bool TOVGObject::MouseOn(std::int32_t x, std::int32_t y, const TDraw& scaler) {
  const std::int32_t s = Editor_Settings().HandleSize;
  return Rects_Meet(scaler.ScalePageToInch100Rect({x - s, y - s, x + s, y + s}), FBoundRect);
}

bool TOVGObject::InRect(const TRect& rect, const TDraw& scaler) {
  return Rects_Meet(scaler.ScalePageToInch100Rect(Normalized(rect)), FBoundRect);
}

void TOVGObject::Save(TOVWriter& writer) {
  writer.WriteListBegin();
  writer.WriteInteger(static_cast<std::int32_t>(FGType));
  writer.WriteInteger(FLayerID);
  writer.WritePen(FPen);
  writer.WriteString("FILLTYPE");
  writer.WriteInteger(static_cast<std::int32_t>(FFillType));
  writer.WriteBrush(FBrushColor, FBrushStyle);
  writer.WriteOVPattern(FOVPatIndex, FOVPatLineWidth, FOVPatBack, FOVPatFore, FOVPatDensity);
}

void TOVGObject::SaveEnd(TOVWriter& writer) { writer.WriteListEnd(); }

bool TOVGObject::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "PEN") {
    reader.ReadPen(FPen);
  } else if (key == "FILLTYPE") {
    const std::int32_t fill = reader.ReadInteger();
    FFillType = fill >= ftStock && fill <= ftNone ? static_cast<TOVFillType>(fill) : ftNone;
  } else if (key == "BRUSH") {
    std::int32_t style = FBrushStyle;
    reader.ReadBrush(FBrushColor, style);
    FBrushStyle = static_cast<std::uint8_t>(std::clamp(style, 0, static_cast<std::int32_t>(bsDiagCross)));
  } else if (key == "OVPATTERN") {
    reader.ReadOVPattern(FOVPatIndex, FOVPatDensity, FOVPatBack, FOVPatFore, FOVPatLineWidth);
  } else {
    return false;
  }
  return true;
}

bool TOVGObject::Load(TOVReader& reader) {
  try {
    while (!reader.EndOfList()) LoadKey(reader.ReadString(), reader);
    LoadDone();
    reader.ReadListEnd();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TOVGObject::Overlap(const TOVGObject& other) const {
  return FGType == other.FGType && FBoundRect.Left == other.FBoundRect.Left && FBoundRect.Top == other.FBoundRect.Top;
}

TPageCursor TOVGObject::AssignCursor(std::int32_t x, std::int32_t y, const TDraw& scaler) {
  if (!MouseInHandle(x, y, scaler)) return TPageCursor::Drag;
  switch (FHandleList.GetHandle(FHandleList.ActiveHandleIndex).position) {
    case hpUpper:
    case hpLower:
      return TPageCursor::SizeNS;
    case hpUpperRight:
    case hpLowerLeft:
      return TPageCursor::SizeNESW;
    case hpRight:
    case hpLeft:
      return TPageCursor::SizeWE;
    case hpUpperLeft:
    case hpLowerRight:
      return TPageCursor::SizeNWSE;
    case hpVertex:
      return TPageCursor::SizeAll;
    default:
      return TPageCursor::Default;
  }
}

void TOVGObject::ApplyPen(TDraw& scaler) const {
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.SetNotXor(false);
  canvas.Pen.Color = FPen.Color;
  canvas.Pen.Style = FPen.Style;
  canvas.Pen.Width = MulDiv(static_cast<std::int64_t>(std::max(FPen.Width, 1)) * scaler.FScaler, scaler.VertDPI,
                            static_cast<std::int64_t>(Screen_Pixels_Per_Inch()) * 100);
}

void TOVGObject::ResetBounds() { FBoundRect = {2147483647, 2147483647, -2147483647, -2147483647}; }

void TOVGObject::DrawHandlesOf(TDraw& scaler) const {
  if (FSelected && scaler.DrawHandles) FHandleList.Draw(scaler);
}

std::int32_t TGObjectList::IndexOf(const TOVGObject* object) const {
  const auto found = std::find(Items.begin(), Items.end(), object);
  return found == Items.end() ? -1 : static_cast<std::int32_t>(found - Items.begin());
}

std::int32_t TGObjectList::Add(TOVGObject* object) {
  const std::int32_t index = IndexOf(object);
  if (index >= 0) return index;
  Items.push_back(object);
  object->SetSelected(true);
  return Count() - 1;
}

void TGObjectList::ClearAll() {
  for (TOVGObject* object : Items) object->SetSelected(false);
  Items.clear();
}

void TGObjectList::ClearAndFree() {
  for (TOVGObject* object : Items) delete object;
  Items.clear();
}

void TGObjectList::DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) {
  for (TOVGObject* object : Items) object->DrawRubber(scaler, dx, dy);
}

void TGObjectList::MoveGObjects(const TDraw& scaler, std::int32_t dx, std::int32_t dy) {
  const std::int32_t x = scaler.ScalePageToInch100(dx);
  const std::int32_t y = scaler.ScalePageToInch100(dy);
  for (TOVGObject* object : Items) object->Move(x, y);
}

std::int32_t TGObjectList::FindGObjectAt(std::int32_t x, std::int32_t y, const TLayerList& layers,
                                         const TDraw& scaler) const {
  const std::int32_t filter = Layer_ID_Of(layers, layers.Selected);
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    TOVGObject* object = Items[static_cast<std::size_t>(i)];
    if (filter != -1 && object->FLayerID != filter) continue;
    if (!Layer_Visible(layers, object->FLayerID)) continue;
    if (object->MouseOn(x, y, scaler)) return i;
  }
  return -1;
}

void TGObjectList::SaveObjects(TOVWriter& writer) const {
  writer.WriteString("OVOBJECTS");
  writer.WriteListBegin();
  for (TOVGObject* object : Items) {
    object->Save(writer);
    object->SaveEnd(writer);
  }
  writer.WriteListEnd();
}

void TGObjectList::LoadObjects(TOVReader& reader, TOVPage* parent) {
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    reader.ReadListBegin();
    const std::int32_t kind = reader.ReadInteger();
    const std::int32_t layer = reader.ReadInteger();
    if (kind < 0 || kind > Last_Page_Object_Kind) throw EOvError("Error loading object ID=" + std::to_string(kind));
    std::unique_ptr<TOVGObject> object = Create_Page_Object(parent, kind, layer);
    if (object->Load(reader)) {
      object->SetSelected(false);
      Items.push_back(object.release());
    } else if (reader.Ran_Out()) {
      // A damaged record is passed over, but a page cut short inside one
      // has nothing after it to read on to.
      throw EPlotReadError("Stream read error");
    }
  }
  reader.ReadListEnd();
}

void TGObjectList::ForceRedraw() {
  for (TOVGObject* object : Items) object->FChanged = true;
}

bool TGObjectList::SnapToPoint(std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) const {
  const std::int64_t r = Editor_Settings().SnapRadius;
  const std::int64_t limit = r * r;
  double best = static_cast<double>(limit) + 0.001;
  const TOVHandle* candidate = nullptr;
  for (TOVGObject* object : Items)
    for (std::int32_t i = 0; i < object->FHandleList.Count(); ++i) {
      const TOVHandle& handle = object->FHandleList.GetHandle(i);
      const std::int64_t dx = static_cast<std::int64_t>(handle.x) - x;
      const std::int64_t dy = static_cast<std::int64_t>(handle.y) - y;
      const std::int64_t d = dx * dx + dy * dy;
      if (d <= limit && static_cast<double>(d) < best) {
        candidate = &handle;
        best = static_cast<double>(d);
      }
    }
  if (candidate == nullptr) return false;
  sx = candidate->x;
  sy = candidate->y;
  return true;
}

}  // namespace page_editor
