/*
 * Keeps a plot's primitives as one ordered list of item addresses and carries out
 * loading-independent work on it: drawing, picking, extents, merging, clipping and conversion.
 * Items draw in list order, and their layer IDs are looked up in the header held by the drawing
 * surface, so a list without a surface can hold items but raises an error where the header is
 * needed. Ownership decides whether an item leaving the list is also freed. When items pass to
 * another document, the receiver also takes references to the arenas holding their memory. Bounds
 * are cached in each item, so the header's extents are right only after the items are updated.
 */
#include "plot2d/gprime.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/format_text.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "plot2d/clip_orv.h"
#include "plot2d/coordinate_dialog.h"
#include "plot2d/gconvert.h"
#include "plot2d/ov_surface.h"
#include "plot2d/sc_header7.h"

namespace {

// SYS settings live in the global settings of the program environment, which may itself be absent,
// so DNA is tested before its member; every other section needs an open project file.
bool Settings_Open(const std::string& section) {
  if (section == "SYS") return DNA && DNA->Global_INI;
  return Project_INI != nullptr;
}

TCoordinateSystemDialog coordinate_dialog = nullptr;
// Registers the slot during static initialization. The lambda reads the pointer when it is asked,
// so a dialog installed later is still seen.
[[maybe_unused]] const bool coordinate_system_dialog_slot =
    Register_Window_Slot("Coordinate_System_Dialog", [] { return coordinate_dialog != nullptr; });

}  // namespace

std::string Plot_Setting_String(const std::string& section, const std::string& name, const std::string& fallback) {
  return Settings_Open(section) ? GetVarString(section, name, fallback) : fallback;
}

bool Plot_Setting_Bool(const std::string& section, const std::string& name, bool fallback) {
  return Settings_Open(section) ? GetVarBool(section, name, fallback) : fallback;
}

void Set_Coordinate_System_Dialog_Face(TCoordinateSystemDialog dialog) { coordinate_dialog = dialog; }

// Returns false both when no dialog has been installed, which is reported to the user, and when
// the installed one returns false; callers must then not apply the values.
bool Set_Coordinate_System_Dialog(TCoordinateDialogValues& values, const std::string& summary) {
  if (!coordinate_dialog) {
    Report_Run_Information("The coordinate system dialog is not available yet.");
    return false;
  }
  return coordinate_dialog(values, summary);
}

// --- Life ---

TGPrime::TGPrime(TOVSurface* ASurface, bool Owner) : OVSurface(ASurface), PrimaryOwner(Owner) {
  if (Owner) fOwnedSurface.reset(ASurface);
  // Arena() takes the front element without a check, so the list must hold at least one arena from
  // here on.
  fArenas.push_back(std::make_shared<TPlotArena>());
  Font.name = Plot_Setting_String("PROJECT", "2D_FONT_NAME", "Arial");
}

// The raw pointer is released here and taken back into fOwnedSurface by the delegated constructor.
TGPrime::TGPrime(std::unique_ptr<TOVSurface> ASurface) : TGPrime(ASurface.release(), true) {}

TGPrime::TGPrime() : TGPrime(nullptr, false) {}

TGPrime::~TGPrime() {
  // The items go here in the destructor body, while the arenas and the owned surface, being
  // members, still exist.
  if (PrimaryOwner) Free_Items();
}

void TGPrime::Free_Items() {
  for (TSCBase* item : fItems) TSCBase::Free_Item(item);
  fItems.clear();
}

void TGPrime::Release_Item(TSCBase* item) {
  if (PrimaryOwner) TSCBase::Free_Item(item);
}

TSCHeader7& TGPrime::Header() const {
  if (!OVSurface) throw EOvError("The plot has no drawing surface.");
  return OVSurface->Header;
}

// --- The list ---

std::int32_t TGPrime::AddItem(TSCBase* Item) {
  // From here the list holds the address; a primary owner will also free the item. Update must run
  // before the header is widened, because it is what brings fBounds up to date.
  fItems.push_back(Item);
  Item->Update(1.0);
  if (OVSurface) UpdateHeaderXY(Item->fBounds);
  return Count() - 1;
}

// Out-of-range positions are clamped: with 5 items, -2 inserts at the front and 9 appends. Neither
// the item's bounds nor the header's extents are touched.
void TGPrime::Insert_Item(std::int32_t index, TSCBase* Item) {
  index = std::clamp(index, 0, Count());
  fItems.insert(fItems.begin() + index, Item);
}

// The index must lie between 0 and Count() - 1; it is not checked. The caller becomes responsible
// for the item.
void TGPrime::Remove_Item(std::int32_t index) { fItems.erase(fItems.begin() + index); }

std::int32_t TGPrime::IndexOf(const TSCBase* item) const {
  const auto found = std::find(fItems.begin(), fItems.end(), item);
  return found == fItems.end() ? -1 : static_cast<std::int32_t>(found - fItems.begin());
}

// Counts by each item's own flag; the visibility of its layer plays no part.
std::int32_t TGPrime::VisibleCount() const {
  return static_cast<std::int32_t>(std::count_if(fItems.begin(), fItems.end(), [](auto* i) { return i->fVisible; }));
}

bool TGPrime::LayerVisible(std::int64_t LID) const {
  const TSCLayer* layer = Header().FindLayer(LID);
  // An ID the header doesn't know counts as visible, so items on an unlisted layer are still
  // drawn.
  return !layer || layer->Visible;
}

// --- Drawing and picking ---

namespace {

// Layer visibility by ID with the last answer kept: neighbouring items
// mostly share a layer.
class TLayerVisibility {
 public:
  explicit TLayerVisibility(const TSCHeader7& header) : m_header(header) {}
  bool operator()(std::int64_t id) {
    // m_known is needed because 0 is a possible layer ID: without it a first item on layer 0 would
    // match the initial m_id and get the initial answer with no lookup. The kept answer isn't
    // refreshed, so an object should serve one pass only.
    if (!m_known || id != m_id) {
      const TSCLayer* layer = m_header.FindLayer(id);
      m_visible = !layer || layer->Visible;
      m_id = id;
      m_known = true;
    }
    return m_visible;
  }

 private:
  const TSCHeader7& m_header;
  bool m_known = false;
  std::int64_t m_id = 0;
  bool m_visible = true;
};

}  // namespace

void TGPrime::DrawObjects() {
  DrawObjects([](std::size_t, std::size_t) { return true; });
}

bool TGPrime::DrawObjects(const std::function<bool(std::size_t done, std::size_t total)>& after_item) {
  // Without a surface this counts as completed, and after_item is never called.
  if (!OVSurface) return true;
  TOVSurface& surface = *OVSurface;
  TLayerVisibility visible(surface.Header);
  for (std::size_t k = 0; k < fItems.size(); ++k) {
    TSCBase* item = fItems[k];
    if (item->fVisible && visible(item->fLayer)) item->Draw(surface);
    // Hidden items are reported too, so `done` reaches `total` at the end of a full pass.
    if (!after_item(k + 1, fItems.size())) return false;
  }
  // The pick distance follows the smaller scale: 400 and 200 give 200 / 8 = 25.
  Hit_Distance = std::min(surface.X_Scale, surface.Y_Scale) / 8;
  return true;
}

void TGPrime::DrawSelectedHandles(bool VertexMode) {
  if (!OVSurface) return;
  TLayerVisibility visible(OVSurface->Header);
  for (TSCBase* item : fItems)
    if (item->fVisible && visible(item->fLayer)) item->DrawSelect(*OVSurface, VertexMode);
}

// DistanceFromVertex yields squared distances, which are enough for comparing; the root is taken
// once, for the winner, so 25 is returned as 5. On a tie the earlier item wins. With nothing found
// the result is null, and Distance and Index keep the caller's values.
TSCBase* TGPrime::FindClosestVertex(const xy_type& xy, double& Distance, std::int32_t& Index) {
  if (fItems.empty()) return nullptr;
  TLayerVisibility visible(Header());
  double best = std::numeric_limits<double>::max();
  TSCBase* found = nullptr;
  for (TSCBase* item : fItems) {
    if (!item->fVisible || !visible(item->fLayer)) continue;
    double d = 0;
    const std::int32_t i = item->DistanceFromVertex(xy, d);
    if (i < 0) continue;
    if (d < best) {
      best = d;
      found = item;
      Index = i;
    }
  }
  if (found) Distance = std::sqrt(best);
  return found;
}

bool TGPrime::FindClosestPointOnLine(const xy_type& xy, xy_type& pt) {
  double best = std::numeric_limits<double>::max();
  for (TSCBase* item : fItems) {
    if (!item->Is_Line()) continue;
    xy_type p{};
    std::int32_t i1 = 0, i2 = 0;
    const double s = item->SqDistanceFromLine(xy, p, i1, i2);
    // A negative result means the item offers no point and is passed over. pt is written only for
    // a better candidate, so it stays unchanged when the function returns false.
    if (s >= 0 && s < best) {
      best = s;
      pt = p;
    }
  }
  return best < std::numeric_limits<double>::max();
}

// Moves x and y to the nearest snap point however far away it is; a caller wanting a limit must
// compare the positions itself. The inputs are overwritten only after the search, since every
// distance is measured from them.
bool TGPrime::FindSnapPoint(double& x, double& y) {
  const std::vector<xy_type>& points = Header().SnapPoints;
  if (points.empty()) return false;
  std::size_t nearest = 0;
  double best = std::numeric_limits<double>::max();
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double d = std::hypot(points[k].x - x, points[k].y - y);
    if (d < best) {
      best = d;
      nearest = k;
    }
  }
  x = points[nearest].x;
  y = points[nearest].y;
  return true;
}

// --- Extents ---

void TGPrime::UpdateHeaderXY(const Rectangle_Type& Bounds) {
  TSCHeader7& h = Header();
  h.X_Min = std::min(h.X_Min, Bounds.X_Min);
  h.x_max = std::max(h.x_max, Bounds.X_Max);
  h.y_min = std::min(h.y_min, Bounds.Y_Min);
  h.y_max = std::max(h.y_max, Bounds.Y_Max);
}

void TGPrime::Update_Header() {
  // Header() raises an error when there is no surface, so it must come before OVSurface is
  // dereferenced below.
  TSCHeader7& h = Header();
  // The extents are reset first because UpdateHeaderXY can only widen them; otherwise they would
  // never shrink after items were removed.
  Init_Min_Max(h.X_Min, h.x_max);
  Init_Min_Max(h.y_min, h.y_max);
  const double vert_exag = OVSurface->VertExag;
  for (TSCBase* item : fItems) {
    item->Update(vert_exag);
    UpdateHeaderXY(item->fBounds);
  }
}

namespace {

// Puts the surface's measuring bitmap in place for the life of the object.
class TDummyDC {
 public:
  // The destructor swaps the bitmap out again, also when an item's update throws. Copying is
  // disabled because a second object would swap it out twice.
  explicit TDummyDC(TOVSurface* surface) : m_surface(surface) {
    if (m_surface) m_surface->SwapInDummyDC();
  }
  ~TDummyDC() {
    if (m_surface) m_surface->SwapOutDummyDC();
  }
  TDummyDC(const TDummyDC&) = delete;
  TDummyDC& operator=(const TDummyDC&) = delete;

 private:
  TOVSurface* m_surface;
};

}  // namespace

// Recomputes the extents from the items without changing the header, and works without a surface,
// at an exaggeration of 1. The items' own bounds are updated on the way.
void TGPrime::GetExtents(double& xmin, double& ymin, double& xmax, double& ymax) {
  Init_Min_Max(xmin, xmax);
  Init_Min_Max(ymin, ymax);
  TDummyDC measuring(OVSurface);
  const double vert_exag = OVSurface ? OVSurface->VertExag : 1;
  for (TSCBase* item : fItems) {
    item->Update(vert_exag);
    Update_Min_Max(xmin, xmax, item->fBounds.X_Min);
    Update_Min_Max(xmin, xmax, item->fBounds.X_Max);
    Update_Min_Max(ymin, ymax, item->fBounds.Y_Min);
    Update_Min_Max(ymin, ymax, item->fBounds.Y_Max);
  }
}

Rectangle_Type TGPrime::GetBounds() {
  Rectangle_Type r;
  GetExtents(r.X_Min, r.Y_Min, r.X_Max, r.Y_Max);
  return r;
}

// --- List maintenance ---

void TGPrime::ClearList() {
  if (PrimaryOwner && OVSurface) OVSurface->Header.Init();
  // A document that handed its items on (merge, assign) only drops its
  // references: freeing them would pull them out from under their new owner.
  if (PrimaryOwner)
    Free_Items();
  else
    fItems.clear();
  // Items handed to other documents keep their memory through those
  // documents' references to this arena.
  fArenas.clear();
  // A fresh arena goes in at once, so Arena() stays valid and new items can be created in the
  // emptied document.
  fArenas.push_back(std::make_shared<TPlotArena>());
}

void TGPrime::Assign(TGPrime& OldList) {
  ClearList();
  // Ownership moves only to a document that owns its items. OldList still lists them but no longer
  // frees them; a non-owning receiver leaves both ownership and Parent as they were.
  if (PrimaryOwner) OldList.PrimaryOwner = false;
  if (OVSurface && OldList.OVSurface) OVSurface->Header.Assign(OldList.OVSurface->Header);
  // The source's arenas go behind this document's own, so the items' memory lives on while Arena()
  // still allocates from the new front one.
  fArenas.insert(fArenas.end(), OldList.fArenas.begin(), OldList.fArenas.end());
  for (TSCBase* item : OldList.fItems) {
    fItems.push_back(item);
    if (PrimaryOwner) item->Parent = this;
  }
}

// Keeps only the items also listed in AList, in this list's order; items found only in AList are
// not added. The set makes each lookup cheap on large plots.
void TGPrime::UpdateList(const TGPrime& AList) {
  const std::unordered_set<const TSCBase*> keep(AList.fItems.begin(), AList.fItems.end());
  std::vector<TSCBase*> kept;
  kept.reserve(fItems.size());
  for (TSCBase* item : fItems) {
    if (keep.count(item))
      kept.push_back(item);
    else
      Release_Item(item);
  }
  fItems.swap(kept);
}

void TGPrime::DeleteLayer(TSCLayer* ALayer) {
  if (!ALayer) return;
  std::vector<TSCBase*> kept;
  kept.reserve(fItems.size());
  for (TSCBase* item : fItems) {
    if (item->fLayer == ALayer->ID)
      Release_Item(item);
    else
      kept.push_back(item);
  }
  fItems.swap(kept);
  TLayers& layers = Header().Layers;
  // The layer goes last: erasing its entry may drop the final reference to it, and the loop above
  // still reads ALayer->ID.
  layers.erase(std::remove_if(layers.begin(), layers.end(), [&](const auto& l) { return l.get() == ALayer; }),
               layers.end());
}

// Layers are matched by exact name; a source layer without a match joins
// this header as it is. The items follow their layers.
bool TGPrime::Merge(TGPrime& source, bool at_head) {
  // Both documents list the items after a merge, so the source gives up ownership first; clearing
  // or destroying it then leaves them alone.
  source.PrimaryOwner = false;
  TSCHeader7& header = Header();
  const TSCHeader7& from = source.Header();
  std::unordered_map<std::int64_t, std::int64_t> pairs;
  const auto id_taken = [&header](std::int64_t id) {
    return std::any_of(header.Layers.begin(), header.Layers.end(), [id](const auto& l) { return l->ID == id; });
  };
  for (const auto& layer : from.Layers) {
    if (const TSCLayer* existing = header.FindLayer(layer->Name)) {
      pairs[layer->ID] = existing->ID;
    } else if (id_taken(layer->ID)) {
      // Two layers of one plot under one ID would draw, hide and lock their
      // items together: the added layer takes a new ID and its items follow.
      auto renumbered = std::make_shared<TSCLayer>(*layer);
      // Draws IDs until one is free in this header, which already includes the layers added by
      // earlier passes. If both plots use ID 3 for differently named layers, the source's items on
      // 3 move to the new ID.
      do renumbered->ID = New_Layer_ID();
      while (id_taken(renumbered->ID));
      pairs[layer->ID] = renumbered->ID;
      header.Layers.push_back(renumbered);
    } else {
      header.Layers.push_back(layer);
    }
  }
  fArenas.insert(fArenas.end(), source.fArenas.begin(), source.fArenas.end());
  std::int32_t position = 0;
  for (TSCBase* item : source.fItems) {
    item->Parent = this;
    // The lookup uses the item's original source ID and happens once, so a new ID is never mapped
    // a second time.
    if (const auto pair = pairs.find(item->fLayer); pair != pairs.end()) item->fLayer = pair->second;
    if (at_head)
      Insert_Item(position++, item);
    else
      fItems.push_back(item);
  }
  if (!at_head) header.SnapPoints.insert(header.SnapPoints.end(), from.SnapPoints.begin(), from.SnapPoints.end());
  UpdateHeaderXY(from.GetBounds());
  return true;
}

bool TGPrime::Append(TGPrime& source) { return Merge(source, false); }

bool TGPrime::InsertAtHead(TGPrime& source) { return Merge(source, true); }

std::int32_t TGPrime::ClipItems(TClipOrv& Clipper) {
  // Runs from the end so that removing an item doesn't shift those still to be visited. An item
  // leaves the list when its Clip returns false.
  for (std::int32_t k = Count() - 1; k >= 0; --k) {
    TSCBase* item = fItems[static_cast<std::size_t>(k)];
    if (!item->Clip(Clipper)) {
      Remove_Item(k);
      Release_Item(item);
    }
  }
  return Count();
}

void TGPrime::ConvertCoords(TGConvert& Converter) {
  for (TSCBase* item : fItems) {
    item->ConvertCoords(Converter);
    item->Update(1.0);
  }
  // Rebuilds the extents from scratch, since the old ones are in the coordinates before
  // conversion; it also updates the items again at the surface's vertical exaggeration.
  Update_Header();
}

bool TGPrime::SetCoordinates() {
  TSCHeader7& h = Header();
  const std::string summary =
      Format_Text("Easting Range: %f to %f%sNorthing Range: %f to %f", h.X_Min, h.x_max, "\r", h.y_min, h.y_max);
  TCoordSys& cs = h.CoordinateSystem;
  // The dialog works on a copy, so the header stays as it was when the result is false.
  TCoordinateDialogValues values;
  values.diagram = h.Diagram;
  values.xy_units = cs.FCoordUnits;
  values.depth_units = cs.FDepthUnits;
  values.datum = cs.FUTMDatum;
  values.utm_zone = cs.FUTMZone;
  values.state_plane_zone = cs.FStatePlaneZone;
  values.local_reference = cs.FLocalReference;
  if (!Set_Coordinate_System_Dialog(values, summary)) return false;
  h.Diagram = values.diagram;
  cs.FCoordUnits = values.xy_units;
  cs.FDepthUnits = values.depth_units;
  cs.FUTMDatum = values.datum;
  cs.FUTMZone = values.utm_zone;
  cs.FStatePlaneZone = values.state_plane_zone;
  cs.FLocalReference = values.local_reference;
  return true;
}
