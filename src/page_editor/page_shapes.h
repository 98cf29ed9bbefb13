#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "page_editor/page_canvas.h"
#include "page_editor/page_object.h"
#include "page_editor/page_stream.h"

// The basic page objects: rectangle (also the base of every boxed kind),
// line, polyline, polygon and arrow.
namespace page_editor {

class TOVSymbol;
class TOVTextBlock;
class TOVRaster;
class TOVWorldRaster;
class TOVScaleBar;
class TOVScenaro;
class TOVLegend;

class TOVRectangle : public TOVGObject {
 public:
  // A plain rectangle starts with the editor's rectangle style; the boxed
  // kinds built on it set their own.
  TOVRectangle(TOVPage* parent, TOVGType kind, std::int32_t layer_id);

  // The rubber outline of a resize, in device pixels.
  TRect SizeRect{0, 0, 0, 0};

  // A zero width or height becomes 96 inch100; the rectangle is normalised.
  void SetRect(const TRect& rect) override;
  // Eight handles: the corners and edge middles clockwise from the upper left.
  void UpdateHandles() override;
  void Draw(TDraw& scaler) override;
  void DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) override;
  void StartResize(TDraw& scaler) override;
  void Resize(std::int32_t dx, std::int32_t dy, TDraw& scaler) override;
  void EndResize(TDraw& scaler) override;
  void Save(TOVWriter& writer) override;
  bool OptionsDialog(TPoint screen_position) override;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
  void LoadDone() override { UpdateHandles(); }
  // The fill by the fill kind into the device rectangle; leaves the device
  // brush as the outline is to be drawn with.
  void Fill_Device_Rect(TDraw& scaler, const TRect& device);
  // The fill and the outline of the device rectangle.
  void Draw_Device_Box(TDraw& scaler, const TRect& device);
  // Only the outline with the object's pen (nothing for the pen style none).
  void Outline_Device_Rect(TDraw& scaler, const TRect& device);
};

class TOVLine : public TOVGObject {
 public:
  TOVLine(TOVPage* parent, TOVGType kind, std::int32_t layer_id);

  // Device points of a drawing or a resize.
  std::vector<TPoint> LocalPoints;
  std::int32_t MaxCount = 2;

  // The new vertex's index, -1 when the line has all it can take.
  std::int32_t AddPoint(std::int32_t x, std::int32_t y);
  std::int32_t GetCount() const { return FHandleList.Count(); }
  TPoint Vertex(std::int32_t index) const { return FHandleList.GetHandle(index).XY(); }

  // The bounding rectangle over the vertices.
  void UpdateHandles() override;
  void Draw(TDraw& scaler) override;
  void DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) override;
  // Near the bounding rectangle, and for lines and polylines near a segment.
  bool MouseOn(std::int32_t x, std::int32_t y, const TDraw& scaler) override;
  // Any vertex in the rectangle.
  bool InRect(const TRect& rect, const TDraw& scaler) override;
  void StartResize(TDraw& scaler) override;
  void Resize(std::int32_t dx, std::int32_t dy, TDraw& scaler) override;
  void EndResize(TDraw& scaler) override;
  void Save(TOVWriter& writer) override;
  bool OptionsDialog(TPoint screen_position) override;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
  std::vector<TPoint> Device_Vertices(const TDraw& scaler) const;
  // The vertices as a device polyline, or as a smooth one for the dash
  // styles of wide pens; nothing for the pen style none.
  void Draw_Outline(TDraw& scaler, const std::vector<TPoint>& points, bool closed);
};

class TOVPolyline : public TOVLine {
 public:
  TOVPolyline(TOVPage* parent, TOVGType kind, std::int32_t layer_id);
  // An inner vertex drags both of its segments.
  void StartResize(TDraw& scaler) override;
};

class TOVPolygon : public TOVLine {
 public:
  TOVPolygon(TOVPage* parent, TOVGType kind, std::int32_t layer_id);
  void Draw(TDraw& scaler) override;
  void DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) override;
  // Inside the ring, not merely inside its bounding rectangle.
  bool MouseOn(std::int32_t x, std::int32_t y, const TDraw& scaler) override;
  void StartResize(TDraw& scaler) override;
  bool OptionsDialog(TPoint screen_position) override;
};

enum THeadStyle : std::uint8_t { hsFilled, hsStick };

class TOVArrow : public TOVLine {
 public:
  TOVArrow(TOVPage* parent, TOVGType kind, std::int32_t layer_id);

  THeadStyle FHeadStyle = hsStick;
  // Degrees between the two barbs.
  std::int32_t FHeadAngle = 45;
  bool FBiDirectional = false;
  // Barb length in inch100.
  std::int32_t FHeadSize = 25;

  void Draw(TDraw& scaler) override;
  void Save(TOVWriter& writer) override;
  bool OptionsDialog(TPoint screen_position) override;
  // The three device points (barb, tip, barb) of a head at `tip` pointing
  // away from `from`.
  static std::vector<TPoint> Head_Points(TPoint from, TPoint tip, std::int32_t length, std::int32_t angle);

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
};

// The options dialogs of the basic shapes, which the editor window fills
// from page_editor/ui; each returns true when the user accepted.
struct TPageDialogs {
  // Rectangles and polygons: fill, outline and layer.
  std::function<bool(const std::string& title, TPoint position, TOVGObject& object)> Rect;
  // Lines and polylines: outline and layer.
  std::function<bool(const std::string& title, TPoint position, TOVLine& line)> Line;
  std::function<bool(TPoint position, TOVArrow& arrow)> Arrow;
  std::function<bool(TPoint position, TOVSymbol& symbol)> Symbol;
  // Texts and text blocks.
  std::function<bool(TPoint position, TOVTextBlock& text)> Text;
  std::function<bool(TPoint position, TOVRaster& raster)> Raster;
  std::function<bool(TPoint position, TOVWorldRaster& raster)> World;
  std::function<bool(TPoint position, TOVScaleBar& bar)> ScaleBar;
  std::function<bool(TPoint position, TOVScenaro& plot)> Scenaro;
  // Pattern, symbol and colour legends, with the kind's name.
  std::function<bool(const std::string& kind, TPoint position, TOVLegend& legend)> Legend;
  // An outside file a page refers to is missing: the window asks whether to
  // search for it and, when the user says yes, opens the file dialog preset
  // to its name. The name again when the user declines, the file chosen, or
  // empty when the dialog is cancelled. Without it (a script, a page loaded
  // with no window) the name stays as it is, as the question's default says.
  std::function<std::string(const std::string& name, const std::string& filter, const std::string& default_extension)>
      SearchMissingFile;
};

// A page object's font on the scaler's device: its size in points at the
// device's vertical resolution, scaled for the zoom.
TPageFont Device_Font_Of(const TOVFont& font, const TDraw& scaler);

// Whether the device point lies inside the ring (alternate filling).
bool Point_In_Ring(const std::vector<TPoint>& ring, std::int32_t x, std::int32_t y);

// The dialogs of the object's page; null, with the reason shown, when no
// editor window shows the page.
const TPageDialogs* Page_Dialogs_Of(const TOVGObject& object);

}  // namespace page_editor
