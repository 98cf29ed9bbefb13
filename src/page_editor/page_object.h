#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "core/records.h"
#include "graphics_tables/canvas.h"

// Everything on a page is a page object. Geometry is kept in integers of
// hundredths of an inch (inch100) from the page's top-left corner: the
// bounding rectangle, the handles and the vertices; device coordinates come
// only from a scaler (page_scalers.h).
namespace page_editor {

class TDraw;
class TOVPage;
class TOVReader;
class TOVWriter;
class TOVGObject;
struct TLayerList;

// The kinds of page object, by the ordinal page files store.
enum TOVGType : std::uint8_t {
  gtSymbol,
  gtLine,
  gtPolyline,
  gtPolygon,
  gtRectangle,
  gtText,
  gtTextBlock,
  gtScenaro,
  gtRaster,
  gtScaleBar,
  gtWorldRaster,
  gtPatternLegend,
  gtSymbolLegend,
  gtColorLegend,
  gtArrow
};
inline constexpr std::int32_t Last_Page_Object_Kind = gtArrow;

// A system brush, a pattern of the pattern table, a picture, or nothing.
enum TOVFillType : std::uint8_t { ftStock, ftVantorel, ftBitmap, ftNone };

enum THandlePosition : std::uint8_t {
  hpUpperLeft,
  hpUpper,
  hpUpperRight,
  hpRight,
  hpLowerRight,
  hpLower,
  hpLowerLeft,
  hpLeft,
  hpVertex,
  hpTextOrigin,
  hpTextDummy
};

// The mouse cursor the editor shows over a selected object.
enum class TPageCursor { Default, Drag, SizeNS, SizeNESW, SizeWE, SizeNWSE, SizeAll };

class TOVHandle {
 public:
  TOVHandle(TOVGObject* owner, std::int32_t x, THandlePosition position, std::int32_t y)
      : Owner(owner), x(x), y(y), position(position) {}

  TOVGObject* Owner;
  std::int32_t x;
  std::int32_t y;
  THandlePosition position;

  void SetPoint(TPoint p) { SetXY(p.X, p.Y); }
  TPoint XY() const { return {x, y}; }
  void SetXY(std::int32_t ax, std::int32_t ay) {
    x = ax;
    y = ay;
  }
  // A box of half-width "Handle Size" pixels at the handle's device point
  // (text origins and text bounds as filled circles in their colours).
  void Draw(TDraw& scaler) const;
  // (x, y) in device pixels lies in the handle's box, edges included.
  bool MouseInHandle(std::int32_t mx, std::int32_t my, const TDraw& scaler) const;
};

class THandleList {
 public:
  // -1 for none.
  std::int32_t ActiveHandleIndex = -1;

  // The new handle's index.
  std::int32_t AddHandle(TOVGObject* owner, std::int32_t x, THandlePosition position, std::int32_t y);
  // In "Handle Color", without an outline.
  void Draw(TDraw& scaler) const;
  void ClearAll() { m_handles.clear(); }
  std::int32_t Count() const { return static_cast<std::int32_t>(m_handles.size()); }
  TOVHandle& GetHandle(std::int32_t index) { return m_handles.at(static_cast<std::size_t>(index)); }
  const TOVHandle& GetHandle(std::int32_t index) const { return m_handles.at(static_cast<std::size_t>(index)); }
  void SetHandle(std::int32_t index, const TOVHandle& handle) { m_handles.at(static_cast<std::size_t>(index)) = handle; }
  // Makes the first handle (in list order) whose box holds the point the
  // active one; -1 and false when none does.
  bool MouseInHandle(std::int32_t x, std::int32_t y, const TDraw& scaler);

 private:
  std::vector<TOVHandle> m_handles;
};

// The base of every page object.
class TOVGObject {
 public:
  TOVGObject(TOVPage* parent, TOVGType kind, std::int32_t layer_id);
  virtual ~TOVGObject() = default;
  TOVGObject(const TOVGObject&) = delete;
  TOVGObject& operator=(const TOVGObject&) = delete;

  TRect FBoundRect{0, 0, 0, 0};
  TOVGType FGType;
  bool FSelected = false;
  THandleList FHandleList;
  TColor FBrushColor = 0;
  std::uint8_t FBrushStyle = bsSolid;
  TOVFillType FFillType = ftStock;
  std::int32_t FOVPatIndex = 1;
  double FOVPatDensity = 3.0;
  std::int32_t FOVPatLineWidth = 0;
  TColor FOVPatFore = clBlack;
  TColor FOVPatBack = clWhite;
  // Colour, width in screen pixels at 100 % zoom, style.
  TOvPen FPen{clBlack, 1, psSolid};
  std::int32_t FLayerID;
  std::int32_t FAngle = 0;
  TOVPage* Parent;
  bool FEmbedded = false;
  bool FChanged = false;

  virtual void UpdateHandles() {}
  virtual void SetRect(const TRect& /*rect*/) {}
  virtual void Draw(TDraw& scaler) = 0;
  // The outline moved by (dx, dy) device pixels, drawn inverted.
  virtual void DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) = 0;
  // By (dx, dy) inch100: the bounding rectangle and every handle.
  virtual void Move(std::int32_t dx, std::int32_t dy);
  virtual void StartResize(TDraw& scaler) = 0;
  virtual void Resize(std::int32_t dx, std::int32_t dy, TDraw& scaler) = 0;
  virtual void EndResize(TDraw& scaler) = 0;
  // The square of half-width "Handle Size" pixels around the device point
  // meets the bounding rectangle.
  virtual bool MouseOn(std::int32_t x, std::int32_t y, const TDraw& scaler);
  // The device rectangle meets the bounding rectangle.
  virtual bool InRect(const TRect& rect, const TDraw& scaler);
  // The record's opening, kind, layer and base properties.
  virtual void Save(TOVWriter& writer);
  // The record's keys up to and including its end; false (never an
  // exception) when the record is damaged.
  virtual bool Load(TOVReader& reader);
  // The kind's options dialog at the screen position; true when accepted.
  virtual bool OptionsDialog(TPoint screen_position) = 0;

  // Closes the record Save opened.
  void SaveEnd(TOVWriter& writer);
  bool MouseInHandle(std::int32_t x, std::int32_t y, const TDraw& scaler) {
    return FHandleList.MouseInHandle(x, y, scaler);
  }
  // The same kind at the same top-left corner.
  bool Overlap(const TOVGObject& other) const;
  void SetSelected(bool flag) { FSelected = flag; }
  // Over a handle of the object (which becomes the active one) the cursor
  // of its direction, elsewhere the drag cursor.
  TPageCursor AssignCursor(std::int32_t x, std::int32_t y, const TDraw& scaler);
  // The device pen of FPen, its width scaled to the zoom and the device.
  void ApplyPen(TDraw& scaler) const;
  // The empty start of a running extent.
  void ResetBounds();

 protected:
  // One key of the record; false when the key is none of the kind's (it is
  // then passed over by itself). Kinds handle their own keys and hand the
  // rest to their base.
  virtual bool LoadKey(const std::string& key, TOVReader& reader);
  // After the keys, before the record's end.
  virtual void LoadDone() {}
  // The handles, when the object is selected and the scaler draws them.
  void DrawHandlesOf(TDraw& scaler) const;
};

// What a list of page objects in z-order (index 0 drawn first) offers,
// whether it owns its members (TGObjectList) or only refers to them
// (TGObjectSelection).
template <class Pointer>
class TGObjectSequence {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
  TOVGObject* operator[](std::int32_t index) const { return &*m_items.at(static_cast<std::size_t>(index)); }
  std::int32_t IndexOf(const TOVGObject* object) const;
  // The members, bottom first.
  auto Objects() const {
    return m_items | std::views::transform([](const Pointer& object) -> TOVGObject* { return &*object; });
  }
  void DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) const;
  // Moves every member by (dx, dy) device pixels.
  void MoveGObjects(const TDraw& scaler, std::int32_t dx, std::int32_t dy) const;
  // The topmost object under the device point whose layer is shown and
  // matches the layer selected in the list (any layer when none is
  // selected); -1 when there is none.
  std::int32_t FindGObjectAt(std::int32_t x, std::int32_t y, const TLayerList& layers, const TDraw& scaler) const;
  // "OVOBJECTS" and one record per member.
  void SaveObjects(TOVWriter& writer) const;
  void ForceRedraw() const;
  // The handle nearest to (x, y) inch100 within the snap radius; the first
  // found wins a tie. False, with sx and sy untouched, when none is in reach.
  bool SnapToPoint(std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) const;

 protected:
  std::vector<Pointer> m_items;
};

// The page's objects, which the list owns: an object lives exactly as long
// as it is a member, whichever way it leaves.
class TGObjectList : public TGObjectSequence<std::unique_ptr<TOVGObject>> {
 public:
  // The object, now a member at the top.
  TOVGObject* Append(std::unique_ptr<TOVGObject> object);
  // Hands every member over and leaves the list empty.
  std::vector<std::unique_ptr<TOVGObject>> Take_All();
  // Frees the members for which `doomed` holds. A selection that refers to
  // them must forget them first (TOVPage::Free_Objects_If does both).
  template <class Predicate>
  void Free_If(Predicate doomed) {
    std::erase_if(m_items, [&](const std::unique_ptr<TOVGObject>& object) { return doomed(object.get()); });
  }
  void Clear() { m_items.clear(); }
  // The member at index to the top (front) or the bottom of the z-order.
  void Restack(std::int32_t index, bool to_front);
  // The members for which `chosen` holds to the top or the bottom, each
  // group keeping its order.
  template <class Predicate>
  void Restack_If(Predicate chosen, bool to_front) {
    const auto stays = [&](const std::unique_ptr<TOVGObject>& object) { return chosen(object.get()) != to_front; };
    std::stable_partition(m_items.begin(), m_items.end(), stays);
  }
  // The section after its key: each record becomes an object appended to
  // the list (records a kind refuses are passed over). Raises EOvError
  // "Error loading object ID=<kind>" for a kind outside the known ones.
  void LoadObjects(TOVReader& reader, TOVPage* parent);
};

// The selected objects, in the order they were selected. It only refers to
// objects of the page's list and marks them selected while they are members.
class TGObjectSelection : public TGObjectSequence<TOVGObject*> {
 public:
  // The object's index; a new member is appended and marked selected.
  std::int32_t Add(TOVGObject* object);
  // Empties the selection and clears its members' selection marks.
  void ClearAll();
  // Drops the member at index and clears its mark.
  void Remove(std::int32_t index);
  // Drops the entries of objects about to be freed, leaving their marks.
  template <class Predicate>
  void Forget_If(Predicate doomed) {
    std::erase_if(m_items, doomed);
  }
};

// The object of a kind as the loader and the tools make it, with the
// editor's default style of that kind. Raises EOvError for a kind this
// version cannot make.
std::unique_ptr<TOVGObject> Create_Page_Object(TOVPage* parent, std::int32_t kind, std::int32_t layer_id);

// Two rectangles have an intersection of positive width and height.
bool Rects_Meet(const TRect& a, const TRect& b);
TRect Normalized(const TRect& r);

}  // namespace page_editor
