#include "page_editor/page_object.h"

#include <algorithm>
#include <string>

#include "platform/errors/ov_error.h"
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
  } catch (const EPageOutOfRange&) {
    throw;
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

template <class Pointer>
std::int32_t TGObjectSequence<Pointer>::IndexOf(const TOVGObject* object) const {
  const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const Pointer& p) { return &*p == object; });
  return found == m_items.end() ? -1 : static_cast<std::int32_t>(found - m_items.begin());
}

template <class Pointer>
void TGObjectSequence<Pointer>::DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) const {
  for (TOVGObject* object : Objects()) object->DrawRubber(scaler, dx, dy);
}

template <class Pointer>
void TGObjectSequence<Pointer>::MoveGObjects(const TDraw& scaler, std::int32_t dx, std::int32_t dy) const {
  const std::int32_t x = scaler.ScalePageToInch100(dx);
  const std::int32_t y = scaler.ScalePageToInch100(dy);
  for (TOVGObject* object : Objects()) object->Move(x, y);
}

template <class Pointer>
std::int32_t TGObjectSequence<Pointer>::FindGObjectAt(std::int32_t x, std::int32_t y, const TLayerList& layers,
                                                      const TDraw& scaler) const {
  const std::int32_t filter = Layer_ID_Of(layers, layers.Selected);
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    TOVGObject* object = (*this)[i];
    if (filter != -1 && object->FLayerID != filter) continue;
    if (!Layer_Visible(layers, object->FLayerID)) continue;
    if (object->MouseOn(x, y, scaler)) return i;
  }
  return -1;
}

template <class Pointer>
void TGObjectSequence<Pointer>::SaveObjects(TOVWriter& writer) const {
  writer.WriteString("OVOBJECTS");
  writer.WriteListBegin();
  for (TOVGObject* object : Objects()) {
    object->Save(writer);
    object->SaveEnd(writer);
  }
  writer.WriteListEnd();
}

template <class Pointer>
void TGObjectSequence<Pointer>::ForceRedraw() const {
  for (TOVGObject* object : Objects()) object->FChanged = true;
}

template <class Pointer>
bool TGObjectSequence<Pointer>::SnapToPoint(std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) const {
  const std::int64_t r = Editor_Settings().SnapRadius;
  const std::int64_t limit = r * r;
  double best = static_cast<double>(limit) + 0.001;
  const TOVHandle* candidate = nullptr;
  for (TOVGObject* object : Objects())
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

template class TGObjectSequence<std::unique_ptr<TOVGObject>>;
template class TGObjectSequence<TOVGObject*>;

TOVGObject* TGObjectList::Append(std::unique_ptr<TOVGObject> object) {
  m_items.push_back(std::move(object));
  return m_items.back().get();
}

std::vector<std::unique_ptr<TOVGObject>> TGObjectList::Take_All() {
  std::vector<std::unique_ptr<TOVGObject>> taken;
  taken.swap(m_items);
  return taken;
}

void TGObjectList::Restack(std::int32_t index, bool to_front) {
  const auto at = m_items.begin() + index;
  if (to_front)
    std::rotate(at, at + 1, m_items.end());
  else
    std::rotate(m_items.begin(), at, at + 1);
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
      m_items.push_back(std::move(object));
    } else if (reader.Ran_Out()) {
      // A damaged record is passed over, but a page cut short inside one
      // has nothing after it to read on to.
      throw EPlotReadError("Stream read error");
    }
  }
  reader.ReadListEnd();
}

std::int32_t TGObjectSelection::Add(TOVGObject* object) {
  const std::int32_t index = IndexOf(object);
  if (index >= 0) return index;
  m_items.push_back(object);
  object->SetSelected(true);
  return Count() - 1;
}

void TGObjectSelection::ClearAll() {
  for (TOVGObject* object : m_items) object->SetSelected(false);
  m_items.clear();
}

void TGObjectSelection::Remove(std::int32_t index) {
  m_items.at(static_cast<std::size_t>(index))->SetSelected(false);
  m_items.erase(m_items.begin() + index);
}

}  // namespace page_editor
