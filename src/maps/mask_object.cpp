#include "maps/mask_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/angles.h"
#include "core/zardoz.h"

namespace {

bool inside(double x, double y, const Rectangle_Type& r) {
  return x >= r.X_Min && x <= r.X_Max && y >= r.Y_Min && y <= r.Y_Max;
}

// True when a's centre or one of its corners lies within b.
bool reaches_into(const Rectangle_Type& a, const Rectangle_Type& b) {
  return inside((a.X_Min + a.X_Max) / 2, (a.Y_Min + a.Y_Max) / 2, b) || inside(a.X_Min, a.Y_Min, b) ||
         inside(a.X_Min, a.Y_Max, b) || inside(a.X_Max, a.Y_Max, b) || inside(a.X_Max, a.Y_Min, b);
}

}  // namespace

void Mask_Object_Type::Add_Mask(const Rectangle_Type& rectangle) {
  mask = rectangle;
  if (mask.X_Min > mask.X_Max) std::swap(mask.X_Min, mask.X_Max);
  if (mask.Y_Min > mask.Y_Max) std::swap(mask.Y_Min, mask.Y_Max);
  stream.push_back(mask);
  total_masks = static_cast<std::int32_t>(stream.size());
}

bool Mask_Object_Type::overlap(const Rectangle_Type& rectangle) {
  for (const Rectangle_Type& recorded : stream) {
    mask = recorded;
    if (reaches_into(rectangle, recorded) || reaches_into(recorded, rectangle)) return true;
  }
  return false;
}

bool Mask_Object_Type::Find_Position(double x_origin, double y_origin, Rectangle_Type& rect) {
  constexpr double step = 0.2618;       // 15 degrees
  const double hw = (rect.X_Max - rect.X_Min) / 2, hh = (rect.Y_Max - rect.Y_Min) / 2;
  const double cx = (rect.X_Min + rect.X_Max) / 2, cy = (rect.Y_Min + rect.Y_Max) / 2;
  double r = std::hypot(cx - x_origin, cy - y_origin);
  const double a0 = Azimuth_To_Math_Angle(Azimuth_From_Delta(cx - x_origin, cy - y_origin));
  // Without growth a blocked rectangle would turn on the spot for ever (a
  // map of one point has no extent, so every size and the increment are
  // 0); it then moves out by its own size, or by a hair when it has none.
  const double grow = radius_increment > 0 ? radius_increment : std::max({hw, hh, 1E-9});
  bool first = true;
  while (!Zardoz_Cancelled) {
    // One full turn: a0 to a0 + 24 steps (6.2832), 25 places.
    for (int k = 0; k <= 24; ++k) {
      if (Zardoz_Cancelled) return false;
      const double a = a0 + k * step;
      // The first place tried is the rectangle's own.
      const double x = first ? cx : x_origin + r * std::cos(a), y = first ? cy : y_origin + r * std::sin(a);
      first = false;
      rect.X_Min = x - hw;
      rect.X_Max = x + hw;
      rect.Y_Min = y - hh;
      rect.Y_Max = y + hh;
      if (!overlap(rect)) {
        Add_Mask(rect);
        return true;
      }
    }
    // Keeps the progress window's Cancel button alive during a long search.
    Zardoz_Progress(0, 0);
    r += grow;
    if (maximum_radius > 0 && r > maximum_radius) return false;
  }
  return false;
}

void Mask_Object_Type::Keep_Inside(const Rectangle_Type& frame) {
  const double diagonal = std::hypot(frame.X_Max - frame.X_Min, frame.Y_Max - frame.Y_Min);
  // Bands wider than any search can reach: a rectangle that leaves the
  // frame puts a corner, or its centre, into one of them.
  const double band = 4 * diagonal;
  const double x0 = frame.X_Min - band, x1 = frame.X_Max + band;
  const auto occupied = [this](double x_min, double y_min, double x_max, double y_max) {
    Rectangle_Type r{};
    r.X_Min = x_min;
    r.Y_Min = y_min;
    r.X_Max = x_max;
    r.Y_Max = y_max;
    Add_Mask(r);
  };
  occupied(x0, frame.Y_Max, x1, frame.Y_Max + band);
  occupied(x0, frame.Y_Min - band, x1, frame.Y_Min);
  occupied(x0, frame.Y_Min, frame.X_Min, frame.Y_Max);
  occupied(frame.X_Max, frame.Y_Min, x1, frame.Y_Max);
  maximum_radius = diagonal;
}
