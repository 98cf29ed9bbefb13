#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "plot2d/sc_flag.h"

class TGPrime;
class TOVSurface;
class TOVReader;
class TOVWriter;
class TCustomDefaults;
class TClipOrv;
class TGConvert;
class TSCLayer;

// Edit state reported to the viewer.
enum TEditMode : std::uint8_t { emNone, emMove, emHandle, emSelectRect, emVertex };

// Mouse cursors a primitive asks for while it is edited.
enum class TPlotCursor : std::uint8_t { Default, SizeNWSE, SizeNESW, SizeAll };

// The twenty registered primitive classes, in registry order. An item
// carries its kind so that loops over a million items can test a class (is
// it a line?) with one comparison instead of a run-time type query.
enum class TSCKind : std::uint8_t {
  Base,
  Line,
  Arrow,
  Polyline,
  Polyfill,
  Symbol,
  Circle,
  Rectangle,
  Raster,
  Grid,
  Scalebar,
  Text,
  QuadFill,
  ColorFill,
  TriangleFill,
  BaseLegend,
  TextTable,
  IndexLegend,
  ColorLegend,
  PatternLegend,
};
inline constexpr int SCKind_Count = 20;

// The class name of a kind, as the plot file names it ("TSCLine").
const char* SCKind_Class_Name(TSCKind kind);

// Half the side of a selection handle in pixels: the screen's pixels per
// inch divided by 24, set when the program starts.
extern std::int32_t Handle_Half_Size;
// Handle colours of the 2D viewer (SC2D_OPTIONS VERTEX_HANDLE and
// SIZE_DRAG_HANDLE), set when a viewer frame starts.
extern TColor Vertex_Handle_Color;
extern TColor Size_Drag_Handle_Color;

// The device rectangle and points of a move or drag in progress.
struct TEditFeedback {
  TRect localRect{};
  TRect moveRect{};
  std::vector<TPoint> localPts;
  std::vector<TPoint> MovePts;
};

// The abstract primitive of the 2D plot document. Every item has a layer
// ID, a visibility, two generic colours, vertices in plot units and the
// bounds of its drawing; each class gives the colours their meaning and
// overrides the virtual operations it needs.
//
// Items are made by Create_Item (or by the file reader through the class
// registry): a default-constructed object, on which Init then sets the
// class's defaults. Items of a document live in the document's arena; free
// them with Free_Item.
//
// Vertices: the first two live inside the item (lines, texts and symbols
// need no other memory); longer lists take a block of the document's arena
// whose capacity grows in steps of 64.
class TSCBase {
 public:
  TSCBase() : TSCBase(TSCKind::Base) {}
  virtual ~TSCBase();
  TSCBase(const TSCBase&) = delete;
  TSCBase& operator=(const TSCBase&) = delete;

  TSCKind Kind() const { return fKind; }
  const char* ClassName() const { return SCKind_Class_Name(fKind); }
  // A TSCLine or a class derived from it.
  bool Is_Line() const;

  std::string fHyperlink;
  bool fVisible = false;
  std::int64_t fLayer = 0;
  TColor fBackground = 0;
  TColor fForeground = 0;
  Rectangle_Type fBounds{};
  TGPrime* Parent = nullptr;

  // --- Vertices ---
  std::int32_t Count() const { return fCount; }
  std::int32_t Capacity() const { return fCapacity; }
  const xy_type* Vertices() const { return fVertices; }
  xy_type* Vertices() { return fVertices; }
  xy_type GetVertex(std::int32_t Index) const;
  void SetVertex(std::int32_t Index, const xy_type& Value);
  // fCount grows by one; the vertices from index2 on move up and Vtx goes
  // to index2 (index1 is not used).
  void InsertVertex(std::int32_t index1, std::int32_t index2, const xy_type& Vtx);
  // Room for at least Capacity vertices without further growth.
  void Reserve_Vertices(std::int32_t Capacity);
  // Replaces every vertex (the file reader and clipping use it).
  void Assign_Vertices(const xy_type* Vertices, std::int32_t Count);
  // Keeps the first Count vertices (Count not above the current count).
  void Truncate_Vertices(std::int32_t Count);

  // --- The virtual operations, in slot order ---
  // Parent := AParent, no vertices, the layer's ID (0 without a layer),
  // visible; classes set their defaults.
  virtual void Init(const TSCLayer* ALayer, TGPrime* AParent);
  // Reads tags up to and including the next scStartObject or scEOF, each
  // through LoadProperty; then Update(1.0).
  virtual bool Load(TOVReader& Reader);
  // One tag's value; a tag no class takes raises "Invalid proprty flag
  // encountered: " and its name.
  virtual void LoadProperty(TSCFlag flag, TOVReader& Reader);
  // The start tag with the class name and the base properties.
  virtual bool Save(TOVWriter& Writer);
  virtual void SetDefaults(TCustomDefaults& store);
  virtual void GetDefaults(TCustomDefaults& store);
  virtual bool Hit(double x, double y);
  // The corner handle under the point, -1 when none; HandleSz holds the
  // handle half-sizes in plot units.
  virtual std::int32_t SizeHit(double x, double y, const xy_type& HandleSz);
  virtual bool InsideRect(const Rectangle_Type& ARect);
  virtual void Draw(TOVSurface& surface);
  virtual void Plot();
  virtual void DrawSelect(TOVSurface& surface, bool VtxMode);
  // Bounds from the vertices, then the document header widened by them.
  virtual void Update(double Vert_Exag);
  virtual std::int32_t AddVertex(const xy_type& xy);
  virtual void DeleteVertex(std::int32_t Index);
  virtual TPlotCursor SetCursor(std::int32_t HandleIndex, TEditMode& EditMode);
  virtual std::int32_t DistanceFromVertex(const xy_type& xy, double& Distance);
  virtual double SqDistanceFromLine(const xy_type& xy, xy_type& xy_line, std::int32_t& index1, std::int32_t& index2);
  virtual bool Clip(TClipOrv& Clipper);
  virtual void ConvertCoords(TGConvert& Converter);
  virtual void StartMove(TOVSurface& surface);
  virtual void Move(TOVSurface& surface, std::int32_t x_offset, std::int32_t y_offset);
  virtual void EndMove(double x_offset, double y_offset);
  virtual void StartHandleDrag(TOVSurface& surface);
  virtual void HandleDrag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t VtxIndex);
  virtual void EndHandleDrag(double x_incr, double y_incr, std::int32_t VtxIndex);
  // The item's attribute dialog with the layer names; true when the item changed.
  virtual bool EditOptions(std::vector<std::string> Layers);

  // --- Plain operations ---
  // No vertices, or bounds that are the wrong way round.
  bool Empty() const;
  bool SetLayerFromID(std::int64_t ID);
  bool SetLayerFromName(const std::string& LName);
  std::string LayerName() const;
  std::int32_t FindLayerIndex(const std::vector<std::string>& LayerList) const;

  // Runs the destructor of an item of a document's arena, or deletes an
  // item made on its own.
  static void Free_Item(TSCBase* item);

 protected:
  explicit TSCBase(TSCKind kind) : fKind(kind) {}

  void ResetBounds();
  // Bounds of the vertices (empty without vertices).
  void Bounds_From_Vertices();
  void UpdateHeaderXY();
  void DrawHandle(TOVSurface& surface, const xy_type& point, bool Highlighted, bool VtxMode);
  void DrawRubberRect(TOVSurface& surface, const TRect& rect);
  void DrawRubberLine(TOVSurface& surface, const TPoint& from, const TPoint& to);
  // The device rectangle of the bounds.
  TRect Device_Bounds(TOVSurface& surface) const;
  // The rubber band of a corner drag of a box-shaped item: the bounds'
  // device rectangle, redrawn with the dragged corner's two sides moved by
  // the pixel offsets (handles 0 and 3 move the left side, 1 and 2 the
  // right, 0 and 1 the top, 2 and 3 the bottom; other handles nothing).
  void Start_Corner_Drag(TOVSurface& surface);
  void Corner_Drag(TOVSurface& surface, std::int32_t x_incr, std::int32_t y_incr, std::int32_t handle);
  // The feedback of the gesture in progress, made on first use.
  TEditFeedback& Edit();
  void End_Edit() { fEdit.reset(); }
  bool Editing() const { return fEdit != nullptr; }

 private:
  friend class TGPrime;
  template <typename T>
  friend T* Create_Item(TGPrime* document, const TSCLayer* layer);
  friend TSCBase* Create_Object_By_Class_Name(const std::string& name, TGPrime* document);

  void Grow_Vertices(std::int32_t capacity);

  TSCKind fKind;
  bool fInArena = false;
  bool fHeapVertices = false;
  std::int32_t fCount = 0;
  std::int32_t fCapacity = 2;
  xy_type* fVertices = fInline;
  xy_type fInline[2]{};
  std::unique_ptr<TEditFeedback> fEdit;
};

// The empty bounds: minima 1e27, maxima -1e27.
inline Rectangle_Type Empty_Bounds() {
  Rectangle_Type r;
  r.X_Min = r.Y_Min = 1E27;
  r.X_Max = r.Y_Max = -1E27;
  return r;
}
