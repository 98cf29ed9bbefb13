#include "database/worm.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/xy_record_lists.h"
#include "database/worm_azi_filter.h"

namespace {

constexpr double kTiny = 1E-7;

bool Is_Vertical(double inclination) { return std::fabs(inclination + 90) <= kTiny; }

// Vertical to the nearest whole degree (halves to even), as the depth
// queries judge a record whose azimuth means nothing.
bool Is_Roughly_Vertical(double inclination) { return std::nearbyint(inclination + 90) == 0; }

// Inverse squared distance weighting of two values: A at distance dA and B
// at distance dB (either sign). A value at distance 0 is taken as it is.
double Inverse_Square_Blend(double A, double dA, double B, double dB) {
  if (dA == 0) return A;
  if (dB == 0) return B;
  const double wa = 1 / (dA * dA);
  const double wb = 1 / (dB * dB);
  const double denominator = wa + wb;
  if (std::fabs(denominator) < 1E-12) return 0;
  return (A * wa + B * wb) / denominator;
}

// Linear weighting of two values by their (non-negative) distances.
double Distance_Blend(double A, double dA, double B, double dB) {
  if (dA == 0) return A;
  if (dB == 0) return B;
  const double sum = dA + dB;
  return A * (1 - dA / sum) + B * (1 - dB / sum);
}

double Small_To_Zero_worm(double value) { return std::fabs(value) < 1E-6 ? 0 : value; }

[[noreturn]] void Index_Error(int Index) {
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

}  // namespace

TWorm::TWorm(double Increment, double TD) : fTD(TD), fInc(Increment <= kTiny ? kTiny : Increment) {}

int TWorm::Add_Survey_Point(double Depth, double Azimuth, double Inclination) {
  // The station list grows in steps of 100 entries.
  if (fSurvey.size() + 2 > fSurvey.capacity()) fSurvey.reserve(fSurvey.capacity() + 100);
  if (fSurveyCnt == 0 && std::fabs(Depth) > kTiny) {
    // A survey that starts below the collar starts vertical at the surface.
    fSurvey.push_back({0, Azimuth, -90});
    ++fSurveyCnt;
    fOrigin.Azimuth = Azimuth;
    fOrigin.Inclination = Inclination;
  }
  fSurvey.push_back({Depth, Azimuth, Inclination});
  ++fSurveyCnt;
  if (std::fabs(Depth) <= kTiny) {
    fOrigin.Azimuth = Azimuth;
    fOrigin.Inclination = Inclination;
  }
  return fSurveyCnt;
}

int TWorm::Add_Worm_Rec(const TWormRec& Value) {
  fWorm.push_back(Value);
  fOrientation = otDeviated;
  if (fSurveyCnt > 0) {
    fSurvey.clear();
    fSurveyCnt = 0;
  }
  Extend(Value.x, Value.y, Value.z);
  if (std::fabs(Value.Depth) <= kTiny) {
    fOrigin.Azimuth = Value.Azimuth;
    fOrigin.Inclination = Value.Inclination;
  }
  const size_t count = fWorm.size();
  if (count > 1 && Value.Depth < fWorm[count - 2].Depth) fDepthsAscending = false;
  return static_cast<int>(count) - 1;
}

void TWorm::Extend(double x, double y, double z) {
  fMin.X = std::min(fMin.X, x);
  fMin.Y = std::min(fMin.Y, y);
  fMin.Z = std::min(fMin.Z, z);
  fMax.X = std::max(fMax.X, x);
  fMax.Y = std::max(fMax.Y, y);
  fMax.Z = std::max(fMax.Z, z);
}

// --- Building -----------------------------------------------------------------------------

int TWorm::BuildWorm() {
  if (fSurveyCnt == 0) {
    fOrientation = otVertical;
    Extend(fOrigin.x, fOrigin.y, fOrigin.z);
    Extend(fOrigin.x, fOrigin.y, fOrigin.z - fTD);
    return 0;
  }
  if (fSurveyCnt == 1) {
    fOrientation = otInclined;
    TWormRec end = fOrigin;
    Polar_To_Cartesian(fOrigin, fTD, end);
    Extend(fOrigin.x, fOrigin.y, fOrigin.z);
    Extend(end.x, end.y, end.z);
    fSurvey.clear();
    fSurveyCnt = 0;
    return 0;
  }
  if (std::fabs(fInc) <= kTiny) throw EOvError("The value of the increment is too small");
  // The record count follows from the total depth.
  if (fTD < 0) throw EOvError("The total depth of a borehole path must not be negative");

  // Vertical stations at the top take the azimuth of the first inclined one,
  // so the hole turns toward where it is going.
  const auto first_inclined =
      std::find_if(fSurvey.begin(), fSurvey.end(), [](const TSurveyRec& s) { return !Is_Vertical(s.Inclination); });
  if (first_inclined != fSurvey.end())
    for (auto station = fSurvey.begin(); station != first_inclined; ++station)
      station->Azimuth = first_inclined->Azimuth;

  fOrientation = otDeviated;
  const int n = static_cast<int>(std::trunc(fTD / fInc));
  fWorm.assign(static_cast<size_t>(n) + 2, TWormRec{});
  fDepthsAscending = true;
  fSurvey.resize(static_cast<size_t>(fSurveyCnt));
  Apply_Azimuth_Filters();

  fWorm[0] = fOrigin;
  if (Is_Vertical(fSurvey[0].Inclination)) fWorm[0].Azimuth = fSurvey[1].Azimuth;
  // Each step is a straight tangent step of one increment along the
  // direction blended at its start.
  for (int k = 0; k <= n; ++k) {
    TWormRec& current = fWorm[static_cast<size_t>(k)];
    TWormRec& next = fWorm[static_cast<size_t>(k) + 1];
    Set_Orientation(current);
    Polar_To_Cartesian(current, fInc, next);
    Extend(next.x, next.y, next.z);
    next.Depth = current.Depth + fInc;
  }
  Set_Orientation(fWorm[static_cast<size_t>(n) + 1]);
  Extend(fWorm[0].x, fWorm[0].y, fWorm[0].z);

  fSurvey.clear();
  fSurveyCnt = 0;
  return n + 1;
}

void TWorm::Apply_Azimuth_Filters() {
  const bool smooth = GetVarBool("SYS", "ORIENTATION_SMOOTH_AZIMUTHS", false);
  const bool adjust = GetVarBool("SYS", "ADJUST_VERT_AZIMUTHS", false);
  if (!smooth && !adjust) return;
  TWormAziFilter filter(fSurvey);
  if (adjust) filter.AdjustVerticalAzimuths();
  if (smooth) filter.SmoothAzimuths();
}

// The direction at a record's depth D from the stations: above is the last
// station at or above D, below the first one deeper. Between two stations
// azimuth and inclination are each weighted by inverse squared depth
// distance; a vertical station's azimuth means nothing and takes the
// other's; azimuths either side of north are blended across north.
void TWorm::Set_Orientation(TWormRec& rec) const {
  const double D = rec.Depth;
  int above = -1, below = -1;
  for (int i = 0; i < fSurveyCnt; ++i) {
    if (fSurvey[static_cast<size_t>(i)].Depth <= D) {
      above = i;
    } else {
      below = i;
      break;
    }
  }
  if (above < 0 && below < 0) throw EOvError("Error: No survey points");
  if (above < 0 || below < 0) {
    const TSurveyRec& only = fSurvey[static_cast<size_t>(above < 0 ? below : above)];
    rec.Azimuth = only.Azimuth;
    rec.Inclination = only.Inclination;
    return;
  }
  const TSurveyRec& a = fSurvey[static_cast<size_t>(above)];
  const TSurveyRec& b = fSurvey[static_cast<size_t>(below)];
  const double dA = D - a.Depth;
  const double dB = D - b.Depth;
  double azimuth_a = a.Azimuth;
  double azimuth_b = b.Azimuth;
  if (Is_Vertical(a.Inclination)) azimuth_a = azimuth_b;
  if (Is_Vertical(b.Inclination)) azimuth_b = azimuth_a;
  if (std::fabs(azimuth_a - azimuth_b) > 180) {
    if (azimuth_a < azimuth_b)
      azimuth_a += 360;
    else
      azimuth_b += 360;
  }
  double azimuth = Inverse_Square_Blend(azimuth_a, dA, azimuth_b, dB);
  while (azimuth > 360) azimuth -= 360;
  while (azimuth < 0) azimuth += 360;
  rec.Azimuth = azimuth;
  rec.Inclination = Inverse_Square_Blend(a.Inclination, dA, b.Inclination, dB);
}

void TWorm::Polar_To_Cartesian(const TWormRec& aOrigin, double Distance, TWormRec& pt) {
  const double inclination = aOrigin.Inclination * Radians_Per_Degree;
  const double azimuth = aOrigin.Azimuth * Radians_Per_Degree;
  const double horizontal = std::cos(inclination) * Distance;
  pt.z = aOrigin.z + std::sin(inclination) * Distance;
  pt.x = aOrigin.x + horizontal * std::sin(azimuth);
  pt.y = aOrigin.y + horizontal * std::cos(azimuth);
}

void TWorm::Convert_Worm(double ZConvert, const xyz_type& Orig, double StickupH) {
  fOrigin.x = Orig.X;
  fOrigin.y = Orig.Y;
  fOrigin.z = Orig.Z;
  fStickup = StickupH;
  for (TWormRec& rec : fWorm) {
    rec.x = Orig.X + ZConvert * rec.x;
    rec.y = Orig.Y + ZConvert * rec.y;
    rec.z = Orig.Z + ZConvert * rec.z;
    rec.Depth *= ZConvert;
  }
  fInc *= ZConvert;
  fTD *= ZConvert;
  fMin = {Orig.X + ZConvert * fMin.X, Orig.Y + ZConvert * fMin.Y, Orig.Z + ZConvert * fMin.Z};
  fMax = {Orig.X + ZConvert * fMax.X, Orig.Y + ZConvert * fMax.Y, Orig.Z + ZConvert * fMax.Z};
}

// --- Queries --------------------------------------------------------------------------------

// Record depths of a built path rise by one increment each, so the two
// searches halve; records added one by one are scanned as they stand.
int TWorm::Last_At_Or_Above(double depth) const {
  if (fDepthsAscending) {
    const auto after = std::upper_bound(fWorm.begin(), fWorm.end(), depth,
                                        [](double d, const TWormRec& rec) { return d < rec.Depth; });
    return static_cast<int>(after - fWorm.begin()) - 1;
  }
  int found = -1;
  for (size_t k = 0; k < fWorm.size() && fWorm[k].Depth <= depth; ++k) found = static_cast<int>(k);
  return found;
}

int TWorm::First_Of_Deep_Run(double depth) const {
  const double limit = depth - kTiny;
  if (fDepthsAscending) {
    const auto first = std::lower_bound(fWorm.begin(), fWorm.end(), limit,
                                        [](const TWormRec& rec, double d) { return rec.Depth < d; });
    return static_cast<int>(first - fWorm.begin());
  }
  size_t first = fWorm.size();
  while (first > 0 && fWorm[first - 1].Depth >= limit) --first;
  return static_cast<int>(first);
}

double TWorm::Steered_Azimuth(int from, double fallback) const {
  for (size_t k = static_cast<size_t>(std::max(from, 0)); k < fWorm.size(); ++k)
    if (!Is_Roughly_Vertical(fWorm[k].Inclination)) return fWorm[k].Azimuth;
  return fallback;
}

void TWorm::Depth_To_XYZ(double depth, TWormRec& wrec) const {
  if (depth < 0) {
    // Above the collar the hole is taken straight up, facing the way the
    // path will turn.
    wrec = fOrigin;
    wrec.z = fOrigin.z + std::fabs(depth);
    wrec.Inclination = -90;
    wrec.Azimuth = Steered_Azimuth(1, fOrigin.Azimuth);
    wrec.Depth = depth;
    return;
  }
  if (fOrientation == otDeviated && !fWorm.empty() && depth > fWorm.back().Depth) depth = fWorm.back().Depth;
  switch (fOrientation) {
    case otVertical:
      wrec = fOrigin;
      wrec.z = fOrigin.z - depth;
      break;
    case otInclined:
      wrec = fOrigin;
      Polar_To_Cartesian(fOrigin, depth, wrec);
      break;
    case otDeviated: {
      if (fWorm.empty()) {
        wrec = fOrigin;
        break;
      }
      const int last = WormCount() - 1;
      const int i = std::max(Last_At_Or_Above(depth), 0);
      const int b = std::min(First_Of_Deep_Run(depth), last);
      const TWormRec& ri = fWorm[static_cast<size_t>(i)];
      const TWormRec& rb = fWorm[static_cast<size_t>(b)];
      wrec.Azimuth = ri.Azimuth;
      wrec.Inclination = ri.Inclination;
      if (Is_Roughly_Vertical(ri.Inclination)) wrec.Azimuth = Steered_Azimuth(b, wrec.Azimuth);
      // Between two records the point moves along the chord between them.
      const double f = (depth - ri.Depth) / fInc;
      const double scale = std::fabs(f) < 0.001 ? 0 : f;
      wrec.x = Small_To_Zero_worm(ri.x + scale * (rb.x - ri.x));
      wrec.y = Small_To_Zero_worm(ri.y + scale * (rb.y - ri.y));
      wrec.z = Small_To_Zero_worm(ri.z + scale * (rb.z - ri.z));
      break;
    }
  }
  wrec.Depth = depth;
}

double TWorm::Depth_To_Elevation(double depth) const {
  switch (fOrientation) {
    case otVertical:
      return fOrigin.z - depth;
    case otInclined:
      // Elevation falls with depth whichever way the hole is inclined.
      return fOrigin.z - depth * std::sin(std::fabs(fOrigin.Inclination) * Radians_Per_Degree);
    case otDeviated:
      break;
  }
  if (fWorm.empty()) return depth;
  const int count = WormCount();
  const int i = Last_At_Or_Above(depth);
  const int b = First_Of_Deep_Run(depth);
  TWormRec point{};
  if (b >= count) {
    const TWormRec& end = fWorm.back();
    Polar_To_Cartesian(end, depth - end.Depth, point);
    return point.z;
  }
  if (i < 0) {
    const TWormRec& start = fWorm.front();
    Polar_To_Cartesian(start, depth - start.Depth, point);
    return point.z;
  }
  const TWormRec& ri = fWorm[static_cast<size_t>(i)];
  const TWormRec& rb = fWorm[static_cast<size_t>(b)];
  if (i == b) return ri.z;
  return Distance_Blend(ri.z, std::fabs(depth - ri.Depth), rb.z, std::fabs(depth - rb.Depth));
}

double TWorm::Elevation_To_Depth(double elevation) const {
  switch (fOrientation) {
    case otVertical:
      return fOrigin.z - elevation;
    case otInclined: {
      const double s = std::sin(std::fabs(fOrigin.Inclination) * Radians_Per_Degree);
      const double rise = std::fabs(elevation - fOrigin.z);
      return std::fabs(s) <= kTiny ? rise : rise / s;
    }
    case otDeviated:
      break;
  }
  if (fWorm.empty()) return elevation;
  // Elevations need not fall along a path, so both ends are scanned.
  const size_t count = fWorm.size();
  int i = -1;
  for (size_t k = 0; k < count && fWorm[k].z >= elevation; ++k) i = static_cast<int>(k);
  size_t b = count;
  while (b > 0 && fWorm[b - 1].z <= elevation + kTiny) --b;
  // Beyond either end the path goes on along its end record's direction
  // (straight on for a horizontal end), outward from that end.
  auto along = [&](const TWormRec& end) {
    const double rise = std::fabs(elevation - end.z);
    const double s = std::fabs(std::sin(end.Inclination * Radians_Per_Degree));
    return s <= kTiny ? rise : rise / s;
  };
  if (i < 0) return fWorm.front().Depth - along(fWorm.front());
  if (b >= count) return fWorm.back().Depth + along(fWorm.back());
  const TWormRec& ri = fWorm[static_cast<size_t>(i)];
  const TWormRec& rb = fWorm[b];
  if (static_cast<size_t>(i) == b) return ri.Depth;
  return Distance_Blend(ri.Depth, std::fabs(elevation - ri.z), rb.Depth, std::fabs(elevation - rb.z));
}

void TWorm::Get_XYZ_Min(TWormRec& Value) const {
  Value.x = fMin.X;
  Value.y = fMin.Y;
  Value.z = fMin.Z;
}

void TWorm::Get_XYZ_Max(TWormRec& Value) const {
  Value.x = fMax.X;
  Value.y = fMax.Y;
  Value.z = fMax.Z;
}

TWormRec TWorm::Get_Worm_Rec(int Index) const {
  if (Index < 0 || Index >= WormCount()) Index_Error(Index);
  return fWorm[static_cast<size_t>(Index)];
}

TSurveyRec TWorm::Get_Survey_Rec(int Index) const {
  if (Index < 0 || Index >= fSurveyCnt) Index_Error(Index);
  return fSurvey[static_cast<size_t>(Index)];
}

void TWorm::Set_Survey_Rec(int Index, const TSurveyRec& Value) {
  if (Index < 0 || Index >= fSurveyCnt) Index_Error(Index);
  fSurvey[static_cast<size_t>(Index)] = Value;
}
