#include "plot2d/sc_base.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "plot2d/clip_orv.h"
#include "plot2d/gconvert.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_edit_dialogs.h"
#include "plot2d/sc_header7.h"

std::int32_t Handle_Half_Size = 4;
TColor Vertex_Handle_Color = 0x0000FF;
TColor Size_Drag_Handle_Color = 0x800000;

namespace {

constexpr std::array<const char*, SCKind_Count> Class_Names = {
    "TSCBase",       "TSCLine",      "TSCArrow",       "TSCPolyline",    "TSCPolyfill",
    "TSCSymbol",     "TSCCircle",    "TSCRectangle",   "TSCRaster",      "TSCGrid",
    "TSCScalebar",   "TScText",      "TSCQuadFill",    "TSCColorFill",   "TSCTriangleFill",
    "TSCBaseLegend", "TSCTextTable", "TSCIndexLegend", "TSCColorLegend", "TSCPatternLegend"};

}  // namespace

const char* SCKind_Class_Name(TSCKind kind) { return Class_Names[static_cast<std::size_t>(kind)]; }

TSCBase::~TSCBase() {
  if (fHeapVertices) delete[] fVertices;
}

bool TSCBase::Is_Line() const {
  switch (fKind) {
    case TSCKind::Line:
    case TSCKind::Arrow:
    case TSCKind::Polyline:
    case TSCKind::Polyfill:
    case TSCKind::Scalebar:
      return true;
    default:
      return false;
  }
}

void TSCBase::Free_Item(TSCBase* item) {
  if (!item) return;
  if (item->fInArena)
    item->~TSCBase();
  else
    delete item;
}

// --- Vertices ---

xy_type TSCBase::GetVertex(std::int32_t Index) const {
  if (Index < 0 || Index >= fCount) throw EOvError("Vertex index out of bounds (" + std::to_string(Index) + ")");
  return fVertices[Index];
}

void TSCBase::SetVertex(std::int32_t Index, const xy_type& Value) {
  if (Index < 0 || Index >= fCount) throw EOvError("Vertex index out of bounds (" + std::to_string(Index) + ")");
  fVertices[Index] = Value;
}

// Blocks come from the document's arena when the item has a document;
// an item made on its own takes them from the heap.
void TSCBase::Grow_Vertices(std::int32_t capacity) {
  if (capacity <= fCapacity) return;
  xy_type* block;
  bool heap = false;
  if (Parent) {
    block = static_cast<xy_type*>(
        Parent->Arena().Allocate(sizeof(xy_type) * static_cast<std::size_t>(capacity), alignof(xy_type)));
  } else {
    block = new xy_type[static_cast<std::size_t>(capacity)];
    heap = true;
  }
  if (fCount > 0) std::memcpy(block, fVertices, sizeof(xy_type) * static_cast<std::size_t>(fCount));
  if (fHeapVertices) delete[] fVertices;
  fVertices = block;
  fHeapVertices = heap;
  fCapacity = capacity;
}

void TSCBase::Reserve_Vertices(std::int32_t Capacity) { Grow_Vertices(Capacity); }

void TSCBase::Assign_Vertices(const xy_type* Vertices, std::int32_t Count) {
  Count = std::max(Count, 0);
  Grow_Vertices(Count);
  if (Count > 0) std::memmove(fVertices, Vertices, sizeof(xy_type) * static_cast<std::size_t>(Count));
  fCount = Count;
}

void TSCBase::Truncate_Vertices(std::int32_t Count) { fCount = std::clamp(Count, 0, fCount); }

void TSCBase::InsertVertex(std::int32_t, std::int32_t index2, const xy_type& Vtx) {
  index2 = std::clamp(index2, 0, fCount);
  if (fCount == fCapacity) Grow_Vertices((fCount / 64 + 1) * 64);
  std::memmove(fVertices + index2 + 1, fVertices + index2, sizeof(xy_type) * static_cast<std::size_t>(fCount - index2));
  fVertices[index2] = Vtx;
  ++fCount;
}

// --- Virtual operations ---

void TSCBase::Init(const TSCLayer* ALayer, TGPrime* AParent) {
  Parent = AParent;
  fCount = 0;
  fLayer = ALayer ? ALayer->ID : 0;
  fVisible = true;
}

bool TSCBase::Load(TOVReader& Reader) {
  while (!Reader.AtEnd()) {
    const TSCFlag flag = Reader.ReadFlag();
    if (flag == scStartObject || flag == scEOF) break;
    LoadProperty(flag, Reader);
  }
  Update(1.0);
  return true;
}

void TSCBase::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scBackground:
      fBackground = Reader.ReadInteger();
      break;
    case scForeground:
      fForeground = Reader.ReadInteger();
      break;
    case scBoundsLeftBottom:
      fBounds.LeftBottom = Reader.ReadXYVertex();
      break;
    case scBoundsRightTop:
      fBounds.RightTop = Reader.ReadXYVertex();
      break;
    case scHyperlink:
      fHyperlink = Reader.ReadString();
      break;
    case scLayer:
      fLayer = Reader.ReadInt64();
      break;
    case scVertices: {
      const std::int32_t count = Reader.ReadVertexCount();
      fCount = 0;
      Grow_Vertices(count);
      Reader.ReadBytes(fVertices, sizeof(xy_type) * static_cast<std::size_t>(count));
      fCount = count;
      break;
    }
    case scVisible:
      fVisible = Reader.ReadBoolean();
      break;
    default:
      throw EPlotReadError("Invalid proprty flag encountered: " + SCFlag_Name(flag));
  }
}

bool TSCBase::Save(TOVWriter& Writer) {
  Writer.SaveClass(ClassName());
  Writer.SaveInt64(scLayer, fLayer);
  Writer.SaveBoolean(scVisible, fVisible);
  Writer.SaveInteger(scForeground, fForeground);
  Writer.SaveInteger(scBackground, fBackground);
  Writer.SaveXYVertex(scBoundsLeftBottom, fBounds.LeftBottom);
  Writer.SaveXYVertex(scBoundsRightTop, fBounds.RightTop);
  Writer.SaveVertices(fCount, fVertices);
  if (!fHyperlink.empty()) Writer.SaveString(scHyperlink, fHyperlink);
  return true;
}

void TSCBase::SetDefaults(TCustomDefaults&) {}
void TSCBase::GetDefaults(TCustomDefaults&) {}

bool TSCBase::Hit(double x, double y) {
  return fVisible && fBounds.X_Min <= x && x <= fBounds.X_Max && fBounds.Y_Min <= y && y <= fBounds.Y_Max;
}

std::int32_t TSCBase::SizeHit(double x, double y, const xy_type& HandleSz) {
  if (!fVisible) return -1;
  std::int32_t top, bottom;
  if (std::fabs(fBounds.X_Min - x) <= HandleSz.x) {
    top = 0;
    bottom = 3;
  } else if (std::fabs(fBounds.X_Max - x) <= HandleSz.x) {
    top = 1;
    bottom = 2;
  } else {
    return -1;
  }
  if (std::fabs(fBounds.Y_Max - y) <= HandleSz.y) return top;
  if (std::fabs(fBounds.Y_Min - y) <= HandleSz.y) return bottom;
  return -1;
}

bool TSCBase::InsideRect(const Rectangle_Type& ARect) {
  return fVisible && ARect.X_Min <= fBounds.X_Min && fBounds.X_Max <= ARect.X_Max && ARect.Y_Min <= fBounds.Y_Min &&
         fBounds.Y_Max <= ARect.Y_Max;
}

// An item read as the plain base class has nothing of its own to draw.
void TSCBase::Draw(TOVSurface&) {}

void TSCBase::Plot() {}

void TSCBase::DrawSelect(TOVSurface& surface, bool) {
  if (Empty() || !fVisible) return;
  DrawHandle(surface, xy_type{fBounds.X_Min, fBounds.Y_Max}, false, false);
  DrawHandle(surface, xy_type{fBounds.X_Max, fBounds.Y_Max}, false, false);
  DrawHandle(surface, xy_type{fBounds.X_Max, fBounds.Y_Min}, false, false);
  DrawHandle(surface, xy_type{fBounds.X_Min, fBounds.Y_Min}, false, false);
}

void TSCBase::Update(double) {
  Bounds_From_Vertices();
  UpdateHeaderXY();
}

std::int32_t TSCBase::AddVertex(const xy_type& xy) {
  if (fCount > 0 && xy.x == fVertices[fCount - 1].x && xy.y == fVertices[fCount - 1].y) return fCount - 1;
  if (fCount == fCapacity) Grow_Vertices((fCount / 64 + 1) * 64);
  fVertices[fCount++] = xy;
  return fCount - 1;
}

void TSCBase::DeleteVertex(std::int32_t) {}

TPlotCursor TSCBase::SetCursor(std::int32_t HandleIndex, TEditMode& EditMode) {
  if (HandleIndex == 0 || HandleIndex == 2) {
    EditMode = emHandle;
    return TPlotCursor::SizeNWSE;
  }
  if (HandleIndex == 1 || HandleIndex == 3) {
    EditMode = emHandle;
    return TPlotCursor::SizeNESW;
  }
  EditMode = emMove;
  return TPlotCursor::Default;
}

std::int32_t TSCBase::DistanceFromVertex(const xy_type&, double&) { return -1; }

double TSCBase::SqDistanceFromLine(const xy_type&, xy_type&, std::int32_t&, std::int32_t&) { return -1; }

bool TSCBase::Clip(TClipOrv& Clipper) {
  const Rectangle_Type& r = Clipper.ClipRect;
  return fBounds.X_Min <= r.X_Max && r.X_Min <= fBounds.X_Max && fBounds.Y_Min <= r.Y_Max && r.Y_Min <= fBounds.Y_Max;
}

void TSCBase::ConvertCoords(TGConvert& Converter) {
  for (std::int32_t k = 0; k < fCount; ++k) Converter.ConvertXY(fVertices[k]);
}

void TSCBase::StartMove(TOVSurface& surface) {
  TEditFeedback& edit = Edit();
  edit.localRect = Device_Bounds(surface);
  edit.moveRect = edit.localRect;
  DrawRubberRect(surface, edit.moveRect);
}

void TSCBase::Move(TOVSurface& surface, std::int32_t x_offset, std::int32_t y_offset) {
  TEditFeedback& edit = Edit();
  DrawRubberRect(surface, edit.moveRect);
  edit.moveRect = TRect{edit.localRect.Left + x_offset, edit.localRect.Top + y_offset, edit.localRect.Right + x_offset,
                        edit.localRect.Bottom + y_offset};
  DrawRubberRect(surface, edit.moveRect);
}

void TSCBase::EndMove(double x_offset, double y_offset) {
  for (std::int32_t k = 0; k < fCount; ++k) {
    fVertices[k].x -= x_offset;
    fVertices[k].y -= y_offset;
  }
  End_Edit();
  Update(1.0);
}

void TSCBase::StartHandleDrag(TOVSurface&) {}
void TSCBase::HandleDrag(TOVSurface&, std::int32_t, std::int32_t, std::int32_t) {}
void TSCBase::EndHandleDrag(double, double, std::int32_t) {}

bool TSCBase::EditOptions(std::vector<std::string>) { return false; }

// --- Plain operations ---

bool TSCBase::Empty() const { return fCount == 0 || fBounds.X_Min > fBounds.X_Max || fBounds.Y_Max < fBounds.Y_Min; }

// An unknown ID finds the first layer, as every layer look-up by ID does.
bool TSCBase::SetLayerFromID(std::int64_t ID) {
  if (!Parent || !Parent->OVSurface) return false;
  const TSCLayer* layer = Parent->Header().FindLayer(ID);
  if (!layer) return false;
  fLayer = layer->ID;
  return true;
}

bool TSCBase::SetLayerFromName(const std::string& LName) {
  if (!Parent || !Parent->OVSurface) return false;
  const TSCLayer* layer = Parent->Header().FindLayer(LName);
  if (!layer) return false;
  fLayer = layer->ID;
  return true;
}

std::string TSCBase::LayerName() const {
  if (!Parent || !Parent->OVSurface) return {};
  for (const auto& layer : Parent->Header().Layers)
    if (layer->ID == fLayer) return layer->Name;
  return {};
}

std::int32_t TSCBase::FindLayerIndex(const std::vector<std::string>& LayerList) const {
  const std::string name = LayerName();
  for (std::size_t k = 0; k < LayerList.size(); ++k)
    if (LayerList[k] == name) return static_cast<std::int32_t>(k);
  return -1;
}

// --- Protected helpers ---

void TSCBase::ResetBounds() { fBounds = Empty_Bounds(); }

void TSCBase::Bounds_From_Vertices() {
  if (fCount == 0) {
    ResetBounds();
    return;
  }
  double x_min = fVertices[0].x, x_max = x_min, y_min = fVertices[0].y, y_max = y_min;
  for (std::int32_t k = 1; k < fCount; ++k) {
    x_min = std::min(x_min, fVertices[k].x);
    x_max = std::max(x_max, fVertices[k].x);
    y_min = std::min(y_min, fVertices[k].y);
    y_max = std::max(y_max, fVertices[k].y);
  }
  fBounds.X_Min = x_min;
  fBounds.Y_Min = y_min;
  fBounds.X_Max = x_max;
  fBounds.Y_Max = y_max;
}

void TSCBase::UpdateHeaderXY() {
  if (Parent && Parent->OVSurface) Parent->UpdateHeaderXY(fBounds);
}

void TSCBase::DrawHandle(TOVSurface& surface, const xy_type& point, bool Highlighted, bool VtxMode) {
  const std::int32_t px = surface.x_local(point.x), py = surface.y_local(point.y);
  const std::int32_t h = Handle_Half_Size;
  TColor color = VtxMode ? Vertex_Handle_Color : Size_Drag_Handle_Color;
  if (Highlighted) color ^= 0xFFFF;
  surface.Draw_Handle_Mark(TRect{px - h, py - h, px + h, py + h}, color, VtxMode);
}

void TSCBase::DrawRubberRect(TOVSurface& surface, const TRect& rect) { surface.Draw_Rubber_Rect(rect); }

void TSCBase::DrawRubberLine(TOVSurface& surface, const TPoint& from, const TPoint& to) {
  surface.Draw_Rubber_Line(from, to);
}

TRect TSCBase::Device_Bounds(TOVSurface& surface) const {
  return TRect{surface.x_local(fBounds.X_Min), surface.y_local(fBounds.Y_Max), surface.x_local(fBounds.X_Max),
               surface.y_local(fBounds.Y_Min)};
}

void TSCBase::Start_Corner_Drag(TOVSurface& surface) {
  TEditFeedback& edit = Edit();
  edit.localRect = Device_Bounds(surface);
  edit.moveRect = edit.localRect;
  DrawRubberRect(surface, edit.moveRect);
}

void TSCBase::Corner_Drag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t handle) {
  TEditFeedback& edit = Edit();
  DrawRubberRect(surface, edit.moveRect);
  TRect r = edit.localRect;
  if (handle == 0 || handle == 3) r.Left += x_incr;
  if (handle == 1 || handle == 2) r.Right += x_incr;
  if (handle == 0 || handle == 1) r.Top += y_incr;
  if (handle == 2 || handle == 3) r.Bottom += y_incr;
  edit.moveRect = r;
  DrawRubberRect(surface, edit.moveRect);
}

TEditFeedback& TSCBase::Edit() {
  if (!fEdit) fEdit = std::make_unique<TEditFeedback>();
  return *fEdit;
}
