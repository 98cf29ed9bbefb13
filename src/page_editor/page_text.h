#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page_editor/page_canvas.h"
#include "page_editor/page_shapes.h"
#include "page_editor/page_stream.h"

namespace page_editor {

// Turns points about an origin by an angle (degrees, counter-clockwise in
// the x-right, y-up sense of the arithmetic).
class T2DMath {
 public:
  T2DMath(double angle, TPoint origin);
  TPoint Origin;
  double asin = 0;
  double acos = 1;
  // The sine and cosine of the angle, its radians rounded to single precision.
  void SetAngle(double angle);
  void SetOrigin(TPoint origin) { Origin = origin; }
  TPoint TransformToOrigin(TPoint p) const { return {p.X - Origin.X, p.Y - Origin.Y}; }
  TPoint TransformFromOrigin(TPoint p) const { return {p.X + Origin.X, p.Y + Origin.Y}; }
  TPoint RotatePoint(TPoint p) const;
};

// Multi-line text word-wrapped in its rectangle, whose height follows the
// text at every drawing.
class TOVTextBlock : public TOVRectangle {
 public:
  // Starts with the editor's last-used text style and no text.
  TOVTextBlock(TOVPage* parent, TOVGType kind, std::int32_t layer_id);

  TOVFont FFont;
  // Lines joined by line breaks.
  std::string Text;
  // 0 left, 1 centre, 2 right.
  std::int32_t FHAlign = 0;
  // 0 top, 1 centre, 2 baseline (texts only).
  std::int32_t FVAlign = 0;

  bool Loaded() const { return !Text.empty(); }

  void Draw(TDraw& scaler) override;
  void Save(TOVWriter& writer) override;
  // Only a record with text is kept.
  bool Load(TOVReader& reader) override;
  bool OptionsDialog(TPoint screen_position) override;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
  // The canvas font of the object on the scaler's device.
  TPageFont Device_Font(const TDraw& scaler) const;
  // Fill and outline of a device polygon (the box of a text).
  void Fill_And_Outline_Polygon(TDraw& scaler, const std::vector<TPoint>& points);
};

// One line of text at an anchor, aligned about it and turned by an angle,
// with an optional box behind it; its handles are the box's corners and the
// anchor.
class TOVText : public TOVTextBlock {
 public:
  TOVText(TOVPage* parent, TOVGType kind, std::int32_t layer_id);

  // The box's four corners and the anchor on the device, from the last drawing.
  std::vector<TPoint> LocalPoints;
  // The anchor in inch100.
  TPoint XY{0, 0};

  void SetAngle(std::int32_t angle) { FAngle = angle; }
  void Draw(TDraw& scaler) override;
  // The bounds of the four corner handles.
  void UpdateHandles() override;
  void Move(std::int32_t dx, std::int32_t dy) override;
  // Inside the turned box.
  bool MouseOn(std::int32_t x, std::int32_t y, const TDraw& scaler) override;
  void DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) override;
  void Save(TOVWriter& writer) override;

  // The device geometry of the last drawing's steps: the box corners, then
  // the point the text is drawn at.
  struct TLayout {
    std::vector<TPoint> corners;
    TPoint text_point;
  };
  // The box and text point of a text w x h pixels wide and high with `count`
  // characters at device anchor O.
  TLayout Layout(TPoint O, double w, double h, std::size_t count) const;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
  // Until its first drawing a loaded text is the box its record holds.
  void LoadDone() override;
};

}  // namespace page_editor
