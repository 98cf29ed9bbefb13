#include "plot2d/sc_color_fill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/plane_orientation.h"
#include "core/ranges.h"
#include "core/stream_lists.h"
#include "graphics_tables/color_fill.h"
#include "graphics_tables/color_helpers.h"
#include "plot2d/clip_orv.h"
#include "plot2d/gconvert.h"
#include "plot2d/lattice_triangles.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_edit_dialogs.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "platform/vector_state.h"

namespace {

xy_type XY_Of(const xyz_type& p) { return xy_type{p.X, p.Y}; }

// Bands of fewer member triangles are cut on one thread.
constexpr std::size_t Color_Fill_Threaded_Members = 32768;
// Members of an opaque band cut on one thread and drawn at a time: their
// fragments (64 bytes each, about one a member) stay within the cache.
constexpr std::size_t Color_Fill_Run_Members = 4096;

// Cuts the members first .. last in chunks on `threads` threads, each chunk
// into its own list, so that the lists one after the other hold the
// fragments one thread makes, in its order; returns how many lists were
// filled. The lists are the caller's and keep their room from band to band,
// so that each band's fragments are not written into fresh memory.
template <typename Cut>
std::size_t Cut_Members_On_Threads(std::int32_t threads, std::size_t first, std::size_t last, Cut&& cut,
                                   std::vector<TColorTriangles>& parts) {
  const std::size_t chunk = std::max<std::size_t>(4096, (last - first) / (static_cast<std::size_t>(threads) * 4));
  const std::size_t chunks = (last - first + chunk - 1) / chunk;
  if (parts.size() < chunks) parts.resize(chunks);
  platform::Run_Portions_On_Threads(threads, chunks, [&](std::size_t c) {
    const std::size_t end = std::min(last, first + (c + 1) * chunk);
    parts[c].clear();
    // Most members give one fragment.
    platform::Reserve_Large(parts[c], end - (first + c * chunk));
    for (std::size_t k = first + c * chunk; k < end; ++k) cut(k, parts[c]);
  });
  return chunks;
}

// Appends the first `count` lists to fragments in their order, copied to
// their places on the threads: a band of a large map has millions of
// fragments.
void Append_Parts_On_Threads(std::int32_t threads, const std::vector<TColorTriangles>& parts, std::size_t count,
                             TColorTriangles& fragments) {
  std::vector<std::size_t> place(count + 1, fragments.size());
  for (std::size_t c = 0; c < count; ++c) place[c + 1] = place[c] + parts[c].size();
  // Room that is new to the list has its pages faulted in on the threads, so
  // that the one thread that zeroes it first only writes memory.
  const std::size_t total = place[count];
  if (total > fragments.capacity()) platform::Reserve_Large(fragments, std::max(total, 2 * fragments.capacity()));
  platform::Populate_Pages_On_Threads(fragments.data() + fragments.size(), (total - fragments.size()) * sizeof(TTriangle),
                                      threads);
  fragments.resize(total);
  platform::Run_Portions_On_Threads(threads, count, [&](std::size_t c) {
    std::copy(parts[c].begin(), parts[c].end(), fragments.begin() + static_cast<std::ptrdiff_t>(place[c]));
  });
}

// The point at level t on the edge from a to b (z(a) != z(b)); only x and
// y are interpolated.
xy_type At_Level(const xyz_type& a, const xyz_type& b, double t) {
  const double f = (t - a.Z) / std::fabs(b.Z - a.Z);
  return xy_type{a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f};
}

// Whether the intervals rise: minima and maxima each in order, min <= max.
bool Intervals_Rise(const std::vector<TColorfill_interval>& intervals) {
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    if (!(intervals[i].min <= intervals[i].max)) return false;
    if (i > 0 && !(intervals[i - 1].min <= intervals[i].min && intervals[i - 1].max <= intervals[i].max))
      return false;
  }
  return true;
}

// The bounds of rising intervals, minima and maxima each in an array of
// their own: a search over one of them reads only its own values.
struct TInterval_Bounds {
  std::vector<double> min, max;
  explicit TInterval_Bounds(const std::vector<TColorfill_interval>& intervals) {
    min.reserve(intervals.size());
    max.reserve(intervals.size());
    for (const TColorfill_interval& v : intervals) {
      min.push_back(v.min);
      max.push_back(v.max);
    }
  }
};

// The end of the head of values for which `inside` holds, in values where
// it holds for a head and fails for the rest: the place `hint` when the
// head ends there, else found by halving. Neighbouring triangles of a map
// mostly meet the same intervals, so the place found for the one before is
// tried first; the place is the same either way.
template <typename Inside>
std::size_t Head_End(const std::vector<double>& values, std::size_t hint, Inside&& inside) {
  const std::size_t n = values.size();
  if (hint <= n && (hint == 0 || inside(values[hint - 1])) && (hint == n || !inside(values[hint]))) return hint;
  return static_cast<std::size_t>(std::partition_point(values.begin(), values.end(), inside) - values.begin());
}

// The first and last interval of rising intervals whose closed range meets
// [z min, z max] of the triangle: the maxima rise, so those reaching z min
// are a tail; the minima rise, so those starting at or below z max are a
// head. A triangle with an undefined z is offered to every interval, as the
// cutter decides alone. first and last come in as the span of the triangle
// before (or anything) and go out as this one's.
void Interval_Span(double a, double b, double c, const TInterval_Bounds& bounds, std::size_t& first,
                   std::size_t& last) {
  const std::size_t n = bounds.min.size();
  if (std::isnan(a) || std::isnan(b) || std::isnan(c)) {
    first = 0;
    last = n;
    return;
  }
  const double z_min = std::min({a, b, c}), z_max = std::max({a, b, c});
  first = Head_End(bounds.max, first, [z_min](double v) { return v < z_min; });
  last = Head_End(bounds.min, last, [z_max](double v) { return v <= z_max; });
}

// Calls visit(k, triangle) for the triangles first .. last - 1 in order,
// read a run at a time: a fill made from a grid's nodes makes each run once.
template <typename Visit>
void For_Each_Fill_Triangle(const TFill_Triangles& triangles, std::size_t first, std::size_t last, Visit&& visit) {
  if (const triangle_item_type* records = triangles.data()) {
    for (std::size_t k = first; k < last; ++k) visit(k, records[k]);
    return;
  }
  constexpr std::size_t run = 1024;
  triangle_item_type made[run];
  for (std::size_t from = first; from < last; from += run) {
    const std::size_t n = std::min(run, last - from);
    triangles.Copy(from, n, made);
    for (std::size_t k = 0; k < n; ++k) visit(from + k, made[k]);
  }
}

// Calls visit(k, z) for the triangles first .. last - 1 in order with the
// z of their three corners (in any order): a fill made from a grid's nodes
// gives them without making the records.
template <typename Visit>
void For_Each_Fill_Z(const TFill_Triangles& triangles, std::size_t first, std::size_t last, Visit&& visit) {
  const TLattice_Triangles* lattice = triangles.Lattice();
  if (lattice == nullptr) {
    For_Each_Fill_Triangle(triangles, first, last, [&](std::size_t k, const triangle_item_type& t) {
      visit(k, std::array<double, 3>{t.p1.Z, t.p2.Z, t.p3.Z});
    });
    return;
  }
  constexpr std::size_t run = 1024;
  std::array<double, 3> made[run];
  for (std::size_t from = first; from < last; from += run) {
    const std::size_t n = std::min(run, last - from);
    lattice->Corner_Z(from, n, made);
    for (std::size_t k = 0; k < n; ++k) visit(from + k, made[k]);
  }
}

}  // namespace

void Cut_Triangle_At_Interval(const triangle_item_type& triangle, double lo, double hi, TColor color,
                              TColorTriangles& fragments) {
  xyz_type A = triangle.p1, B = triangle.p2, C = triangle.p3;
  if (A.Z > B.Z) std::swap(A, B);
  if (A.Z > C.Z) std::swap(A, C);
  if (B.Z > C.Z) std::swap(B, C);
  auto emit = [&](const xy_type& p1, const xy_type& p2, const xy_type& p3) {
    fragments.push_back(TTriangle{p1, p2, p3, color, hi});
  };
  // P lies on the long edge A-C; Q on the upper edge B-C above zB, else on
  // the lower edge A-B.
  auto P = [&](double t) { return At_Level(A, C, t); };
  auto Q = [&](double t, bool& upper) {
    upper = t > B.Z;
    return upper ? At_Level(B, C, t) : At_Level(A, B, t);
  };
  const xy_type a = XY_Of(A), b = XY_Of(B), c = XY_Of(C);
  if (lo <= A.Z) {
    if (C.Z <= hi) {
      emit(a, b, c);
    } else if (hi > A.Z) {
      bool upper = false;
      const xy_type p = P(hi), q = Q(hi, upper);
      emit(a, p, q);
      if (upper) emit(a, q, b);
    }
    return;
  }
  if (lo > C.Z) return;
  bool upper1 = false;
  const xy_type p1 = P(lo), q1 = Q(lo, upper1);
  if (C.Z <= hi) {
    emit(p1, q1, c);
    if (!upper1) emit(c, q1, b);
    return;
  }
  bool upper2 = false;
  const xy_type p2 = P(hi), q2 = Q(hi, upper2);
  emit(p1, q1, p2);
  emit(p2, q1, q2);
  if (!upper1 && upper2) emit(q1, b, q2);
}

TColorFill_Interval_Members Color_Interval_Members(const TFill_Triangles& triangles,
                                                   const std::vector<TColorfill_interval>& intervals,
                                                   std::int32_t threads, std::size_t first_interval,
                                                   std::size_t most_members) {
  TColorFill_Interval_Members members;
  const std::size_t n = intervals.size();
  members.last = n;
  if (!Intervals_Rise(intervals)) return members;
  members.ordered = true;
  members.start.assign(n + 1, 0);
  if (n == 0 || triangles.empty() || first_interval >= n) return members;
  const TInterval_Bounds bounds(intervals);
  auto span = [&](const std::array<double, 3>& z, std::size_t& first, std::size_t& last) {
    Interval_Span(z[0], z[1], z[2], bounds, first, last);
  };
  // The triangles are counted and then placed in chunks, each chunk's
  // members of an interval after those of the chunks before it, so that
  // every list is in triangle order however many threads did the work.
  const std::size_t size = triangles.size();
  const std::size_t chunks =
      threads > 1 ? std::clamp<std::size_t>(size / Color_Fill_Threaded_Members, 1, std::size_t(threads) * 4) : 1;
  const std::size_t chunk = (size + chunks - 1) / chunks;
  std::vector<std::vector<std::size_t>> count(chunks, std::vector<std::size_t>(n, 0));
  platform::Run_Portions_On_Threads(chunks > 1 ? threads : 1, chunks, [&](std::size_t c) {
    std::vector<std::size_t>& counted = count[c];
    std::size_t first = 0, last = 0;
    For_Each_Fill_Z(triangles, c * chunk, std::min(size, (c + 1) * chunk),
                    [&](std::size_t, const std::array<double, 3>& z) {
                      span(z, first, last);
                      for (std::size_t i = first; i < last; ++i) ++counted[i];
                    });
  });
  // The window: from first_interval on while the lists stay within
  // most_members, at least one interval; the others' counts are dropped.
  std::size_t listed = 0;
  members.last = first_interval + 1;
  for (std::size_t i = first_interval; i < n; ++i) {
    std::size_t total = 0;
    for (std::size_t c = 0; c < chunks; ++c) total += count[c][i];
    if (i > first_interval && listed + total > most_members) break;
    listed += total;
    members.last = i + 1;
  }
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t total = 0;
    const bool inside = i >= first_interval && i < members.last;
    for (std::size_t c = 0; c < chunks; ++c) {
      if (!inside) count[c][i] = 0;
      total += count[c][i];
    }
    members.start[i + 1] = members.start[i] + total;
  }
  platform::Reserve_Large(members.triangles, members.start[n]);
  members.triangles.resize(members.start[n]);
  // Each chunk's first place in every list, in the counts' stead.
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t at = members.start[i];
    for (std::size_t c = 0; c < chunks; ++c) {
      const std::size_t counted = count[c][i];
      count[c][i] = at;
      at += counted;
    }
  }
  platform::Run_Portions_On_Threads(chunks > 1 ? threads : 1, chunks, [&](std::size_t c) {
    std::vector<std::size_t>& next = count[c];
    std::size_t first = 0, last = 0;
    For_Each_Fill_Z(triangles, c * chunk, std::min(size, (c + 1) * chunk),
                    [&](std::size_t k, const std::array<double, 3>& z) {
                      span(z, first, last);
                      for (std::size_t i = std::max(first, first_interval); i < std::min(last, members.last); ++i)
                        members.triangles[next[i]++] = static_cast<std::uint32_t>(k);
                    });
  });
  return members;
}

std::int32_t THillShade::Offset(const triangle_item_type& triangle) const {
  auto scaled = [&](const xyz_type& p) { return xyz_type{p.X, p.Y, (p.Z - z_min) / z_range * diagonal}; };
  double dip = 0, dip_direction = 0;
  Three_Point_Dip_Direction(scaled(triangle.p1), scaled(triangle.p2), scaled(triangle.p3), dip, dip_direction);
  const double delta = light - Azimuth_To_Math_Angle(dip_direction);
  const double w = (std::cos(delta) + 1) / 2;
  const double k = intensity * 512;
  return Round_Half_Even(k * 0.5 - k * w);
}

namespace {

// The opaque bands of a fill of rising intervals, for a device that draws
// them all in one go: the bands outside the filter give no fragments, and
// a shaded fill's fragments take their triangle's shade.
class TColor_Fill_Bands final : public TBand_Fill_Source {
 public:
  TColor_Fill_Bands(const TFill_Triangles& triangles, const std::vector<TColorfill_interval>& intervals,
                    double lo, double hi, const THillShade* shade)
      : m_triangles(triangles), m_intervals(intervals), m_bounds(intervals), m_lo(lo), m_hi(hi), m_shade(shade) {}

  std::size_t Triangles() const override { return m_triangles.size(); }
  std::size_t Bands() const override { return m_intervals.size(); }

  void Reach(std::size_t first, std::size_t count, TBand_Reach* reach) const override {
    std::size_t from = 0, to = 0;
    if (const TLattice_Triangles* lattice = m_triangles.Lattice()) {
      // A grid's network gives the corners' z and y without its records;
      // their order within a triangle changes a reach only where it is not
      // bounded, and such a reach is not read for its rows.
      constexpr std::size_t run = 512;
      std::array<double, 3> z[run], y[run];
      for (std::size_t at = first; at < first + count; at += run) {
        const std::size_t n = std::min(run, first + count - at);
        lattice->Corner_Z(at, n, z, y);
        for (std::size_t k = 0; k < n; ++k) Reach_Of(z[k], y[k], from, to, reach[at - first + k]);
      }
      return;
    }
    For_Each_Fill_Triangle(m_triangles, first, first + count, [&](std::size_t k, const triangle_item_type& t) {
      Reach_Of({t.p1.Z, t.p2.Z, t.p3.Z}, {t.p1.Y, t.p2.Y, t.p3.Y}, from, to, reach[k - first]);
    });
  }

  // The reach of a triangle of corners with these z and y; from and to as
  // Interval_Span takes and leaves them.
  void Reach_Of(const std::array<double, 3>& z, const std::array<double, 3>& y, std::size_t& from, std::size_t& to,
                TBand_Reach& r) const {
    Interval_Span(z[0], z[1], z[2], m_bounds, from, to);
    r.first = static_cast<std::uint32_t>(from);
    r.last = static_cast<std::uint32_t>(to);
    r.y_min = std::min({y[0], y[1], y[2]});
    r.y_max = std::max({y[0], y[1], y[2]});
    // A cut edge's point lies between the edge's ends when the corners'
    // z and their spread are finite (the share of the edge is then
    // within 0 .. 1).
    const double z_min = std::min({z[0], z[1], z[2]}), z_max = std::max({z[0], z[1], z[2]});
    r.bounded = std::isfinite(y[0]) && std::isfinite(y[1]) && std::isfinite(y[2]) && std::isfinite(z[0]) &&
                std::isfinite(z[1]) && std::isfinite(z[2]) && std::isfinite(z_max - z_min);
  }

  void Cut(std::size_t band, std::uint32_t k, TColorTriangles& fragments) const override {
    const TColorfill_interval& interval = m_intervals[band];
    if (interval.min < m_lo || interval.max > m_hi) return;
    const triangle_item_type t = m_triangles[k];
    const TColor color = m_shade ? Shift_Color_Brightness(interval.color, m_shade->Offset(t)) : interval.color;
    Cut_Triangle_At_Interval(t, interval.min, interval.max, color, fragments);
  }

 private:
  const TFill_Triangles& m_triangles;
  const std::vector<TColorfill_interval>& m_intervals;
  const TInterval_Bounds m_bounds;
  double m_lo, m_hi;
  const THillShade* m_shade;
};

}  // namespace

void TSCColorFill::CopyTriangles(TTriangleList& TriangleList, bool DoClear) {
  const std::int32_t count = TriangleList.Population();
  TTriangleArray list(static_cast<std::size_t>(count), triangle_item_type{});
  TriangleList.Set_Position(0);
  for (triangle_item_type& triangle : list) TriangleList.Next(triangle);
  Tris = std::move(list);
  tricnt = count;
  if (DoClear) TriangleList.Clear();
}

void TSCColorFill::Init(const TSCLayer* ALayer, TGPrime* AParent) {
  TSCBase::Init(ALayer, AParent);
  ColorTriangles.clear();
}

void TSCColorFill::Draw(TOVSurface& surface) {
  if (Empty() || Tris.empty() || FContourInterval == 0) return;
  ColorTriangles.clear();
  THillShade shade;
  const bool shaded = fShadedRelief;
  if (shaded) {
    shade.light = Azimuth_To_Math_Angle(fIlluminationAngle + 180);
    shade.intensity = fIllumination * 0.01;
    double z_max = -1E300;
    shade.z_min = 1E300;
    For_Each_Fill_Triangle(Tris, 0, Tris.size(), [&](std::size_t, const triangle_item_type& t) {
      for (const xyz_type* p : {&t.p1, &t.p2, &t.p3}) {
        shade.z_min = std::min(shade.z_min, p->Z);
        z_max = std::max(z_max, p->Z);
      }
    });
    shade.z_range = z_max - shade.z_min;
    shade.diagonal = std::hypot(fBounds.X_Max - fBounds.X_Min, fBounds.Y_Max - fBounds.Y_Min);
  }
  // With every z equal the faces have no slope to shade.
  const bool shading = shaded && shade.z_range > 0;

  TColorFill table;
  TColorfill_Array custom = CustomColors;
  const bool boolean = fColorScheme == 2;
  table.Create_Color_Table(fColorScheme, boolean ? -0.5 : fZMin, boolean ? 1.5 : fZMax,
                           boolean ? 0.5 : FContourInterval, fLoFilter, fLoCutOff, fHiFilter, fHiCutOff, fFalseColor,
                           fTrueColor, fMinColor, fMaxColor, fmmmMinColor, fmmmMidColor, fmmmMaxColor, fCycles,
                           fTableName, custom);
  const double lo = fLoFilter ? fLoCutOff : -1E27;
  const double hi = fHiFilter ? fHiCutOff : 1E27;

  if (fColorScheme == 11) {
    For_Each_Fill_Triangle(Tris, 0, Tris.size(), [&](std::size_t, const triangle_item_type& t) {
      const double z = t.p2.Z;
      ColorTriangles.push_back(TTriangle{XY_Of(t.p1), XY_Of(t.p2), XY_Of(t.p3), Round_Half_Even(z), z});
    });
  } else {
    const std::vector<TColorfill_interval>& intervals = table.colorfill_array;
    // A device that draws parts of its page apart takes the whole fill at
    // once and cuts each triangle where it is drawn.
    if (fOpacity == 100 && Intervals_Rise(intervals)) {
      const TColor_Fill_Bands bands(Tris, intervals, lo, hi, shading ? &shade : nullptr);
      if (surface.plot_band_fill(fLayer, bands)) return;
    }
    // Each interval meets only the few triangles whose z range reaches into
    // it; with ordered intervals those are found once, in triangle order,
    // instead of offering every triangle to every interval.
    // The lists are made a window of intervals at a time, a million
    // members (4 MB) at most unless one interval has more: those of a whole
    // map of a million nodes took 17 MB beside the plot being drawn, for
    // two more passes over the triangles a window.
    const std::int32_t threads = surface.Fill_Threads();
    constexpr std::size_t window_members = std::size_t(1) << 20;
    TColorFill_Interval_Members members = Color_Interval_Members(Tris, intervals, threads, 0, window_members);
    std::vector<TColorTriangles> parts;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
      const TColorfill_interval& interval = intervals[i];
      if (interval.min < lo || interval.max > hi) continue;
      if (members.ordered && i >= members.last) {
        members.triangles = {};  // the window before goes before the next is made
        members = Color_Interval_Members(Tris, intervals, threads, i, window_members);
      }
      auto cut = [&](const triangle_item_type& t, TColorTriangles& fragments) {
        const TColor color = shading ? Shift_Color_Brightness(interval.color, shade.Offset(t)) : interval.color;
        Cut_Triangle_At_Interval(t, interval.min, interval.max, color, fragments);
      };
      if (members.ordered) {
        const std::size_t first = members.start[i], last = members.start[i + 1];
        auto cut_member = [&](std::size_t k, TColorTriangles& fragments) { cut(Tris[members.triangles[k]], fragments); };
        if (threads > 1 && last - first >= Color_Fill_Threaded_Members) {
          const std::size_t filled = Cut_Members_On_Threads(threads, first, last, cut_member, parts);
          if (fOpacity == 100) {
            // The lists go to the surface as they are, uncopied.
            surface.plot_band_parts(fLayer, parts, filled);
            continue;
          }
          Append_Parts_On_Threads(threads, parts, filled, ColorTriangles);
        } else if (fOpacity == 100) {
          // An opaque band goes to the surface a run of members at a time:
          // the run's fragments are still in the cache when they are drawn,
          // and no list of the whole band is filled and read back.
          for (std::size_t run = first; run < last; run += Color_Fill_Run_Members) {
            platform::Clear_Wide_Vector_State();
            ColorTriangles.clear();
            for (std::size_t k = run; k < std::min(last, run + Color_Fill_Run_Members); ++k)
              cut_member(k, ColorTriangles);
            surface.plot_band_triangles(fLayer, ColorTriangles);
          }
          ColorTriangles.clear();
          continue;
        } else {
          // Room for about a fragment a member, in huge pages; a fill drawn
          // with transparency gathers every band's fragments, so the room
          // grows by doubling.
          const std::size_t wanted = ColorTriangles.size() + (last - first);
          if (wanted > ColorTriangles.capacity())
            platform::Reserve_Large(ColorTriangles, std::max(wanted, 2 * ColorTriangles.capacity()));
          for (std::size_t k = first; k < last; ++k) cut_member(k, ColorTriangles);
        }
      } else {
        For_Each_Fill_Triangle(Tris, 0, Tris.size(),
                               [&](std::size_t, const triangle_item_type& t) { cut(t, ColorTriangles); });
      }
      if (fOpacity == 100) {
        surface.plot_band_triangles(fLayer, ColorTriangles);
        ColorTriangles.clear();
      }
    }
    if (fOpacity == 100) return;
  }
  surface.plot_colorcon_triangles(fLayer, ColorTriangles, static_cast<std::uint8_t>(std::clamp(fOpacity, 0, 255)),
                                  table.GetTransparentColor(fColorScheme), fBounds);
}

std::int32_t TSCColorFill::SizeHit(double, double, const xy_type&) { return -1; }

void TSCColorFill::Update(double) {
  ResetBounds();
  const TRange empty{fBounds.X_Min, fBounds.X_Max, fBounds.Y_Min, fBounds.Y_Max};
  TRange all = empty;
  // A fill kept as a grid's nodes is bounded from its axes and cells: the
  // walk would make every one of its millions of records to read them.
  const TLattice_Triangles* lattice = Tris.Lattice();
  if (lattice == nullptr || !lattice->Extend_Bounds(all.x_min, all.x_max, all.y_min, all.y_max))
    all = Walk_Bounds(empty);
  fBounds.X_Min = all.x_min;
  fBounds.X_Max = all.x_max;
  fBounds.Y_Min = all.y_min;
  fBounds.Y_Max = all.y_max;
  if (fBounds.X_Min > fBounds.X_Max || fBounds.Y_Min > fBounds.Y_Max) return;
  UpdateHeaderXY();
  if (Count() < 2) {
    Truncate_Vertices(0);
    AddVertex(fBounds.LeftBottom);
    AddVertex(fBounds.RightTop);
  } else {
    Vertices()[0] = fBounds.LeftBottom;
    Vertices()[1] = fBounds.RightTop;
  }
}

TSCColorFill::TRange TSCColorFill::Walk_Bounds(const TRange& empty) const {
  // Running bounds in locals: kept in the member, every step of a fill of
  // millions of triangles would store them back, as they might alias the
  // triangles. A large fill is bounded in chunks on the threads it was read
  // with, each chunk from the empty bounds; the chunks' bounds are then
  // taken in their order with the same min and max, which keep the earlier
  // of equal values (a zero's sign) and pass over undefined ones, as one
  // run through all the triangles does.
  auto extend = [](TRange& r, double x, double y) {
    r.x_min = std::min(r.x_min, x);
    r.x_max = std::max(r.x_max, x);
    r.y_min = std::min(r.y_min, y);
    r.y_max = std::max(r.y_max, y);
  };
  const std::size_t size = Tris.size();
  const std::size_t chunks =
      m_threads > 1 ? std::clamp<std::size_t>(size / Color_Fill_Threaded_Members, 1, std::size_t(m_threads) * 4) : 1;
  const std::size_t chunk = (size + chunks - 1) / chunks;
  std::vector<TRange> ranges(chunks, empty);
  platform::Run_Portions_On_Threads(chunks > 1 ? m_threads : 1, chunks, [&](std::size_t c) {
    TRange r = empty;
    For_Each_Fill_Triangle(Tris, c * chunk, std::min(size, (c + 1) * chunk),
                           [&](std::size_t, const triangle_item_type& t) {
                             for (const xyz_type* p : {&t.p1, &t.p2, &t.p3}) extend(r, p->X, p->Y);
                           });
    ranges[c] = r;
  });
  TRange all = empty;
  for (const TRange& r : ranges) {
    all.x_min = std::min(all.x_min, r.x_min);
    all.x_max = std::max(all.x_max, r.x_max);
    all.y_min = std::min(all.y_min, r.y_min);
    all.y_max = std::max(all.y_max, r.y_max);
  }
  return all;
}

bool TSCColorFill::Clip(TClipOrv& Clipper) {
  if (!TSCBase::Clip(Clipper)) return false;
  const Rectangle_Type& c = Clipper.ClipRect;
  if (c.X_Min <= fBounds.X_Min && fBounds.X_Max <= c.X_Max && c.Y_Min <= fBounds.Y_Min && fBounds.Y_Max <= c.Y_Max)
    return true;
  std::erase_if(Tris.Edit(), [&](const triangle_item_type& t) {
    return !(Clipper.inside_region(t.p1) && Clipper.inside_region(t.p2) && Clipper.inside_region(t.p3));
  });
  tricnt = static_cast<std::int32_t>(Tris.size());
  if (Tris.empty()) return false;
  Update(1.0);
  return true;
}

void TSCColorFill::ConvertCoords(TGConvert& Converter) {
  TSCBase::ConvertCoords(Converter);
  for (triangle_item_type& t : Tris.Edit())
    for (xyz_type* p : {&t.p1, &t.p2, &t.p3}) {
      xy_type xy{p->X, p->Y};
      Converter.ConvertXY(xy);
      p->X = xy.x;
      p->Y = xy.y;
    }
}

void TSCColorFill::EndMove(double x_offset, double y_offset) {
  for (triangle_item_type& t : Tris.Edit())
    for (xyz_type* p : {&t.p1, &t.p2, &t.p3}) {
      p->X -= x_offset;
      p->Y -= y_offset;
    }
  End_Edit();
  Update(1.0);
}

bool TSCColorFill::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("\"Colorfill Attributes\" dialog");
  if (!dialogs || !dialogs->Edit_Color_Fill(*this, Layers)) return false;
  Update(1.0);
  return true;
}

void TSCColorFill::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scAngle:
      fIlluminationAngle = Reader.ReadInteger();
      break;
    case scColorScheme:
      SetColorScheme(Reader.ReadInteger());
      break;
    case scContourInterval:
      FContourInterval = Reader.ReadFloat();
      break;
    case scCustomColors:
      Reader.ReadCustomColors(CustomColors);
      break;
    case scCycles:
      fCycles = Reader.ReadInteger();
      break;
    case scFalseColor:
      fFalseColor = Reader.ReadInteger();
      break;
    case scFilter:
      Reader.ReadFilter(fLoFilter, fLoCutOff, fHiFilter, fHiCutOff);
      break;
    case scIllumination:
      fIllumination = Reader.ReadInteger();
      break;
    case scMaxColor:
      fMaxColor = Reader.ReadInteger();
      break;
    case scMinColor:
      fMinColor = Reader.ReadInteger();
      break;
    case scmmmMaxColor:
      fmmmMaxColor = Reader.ReadInteger();
      break;
    case scmmmMidColor:
      fmmmMidColor = Reader.ReadInteger();
      break;
    case scmmmMinColor:
      fmmmMinColor = Reader.ReadInteger();
      break;
    case scOpaque:
      fOpacity = Reader.ReadInteger();
      break;
    case scShaded:
      fShadedRelief = Reader.ReadBoolean();
      break;
    case scTableName:
      SetTableName(Reader.ReadString());
      break;
    case scTriangles: {
      m_threads = std::max(Reader.Threads, 1);
      TFill_Triangles triangles;
      const std::int32_t count = Reader.ReadFillTriangles(triangles);
      if (count > 0) {
        Tris = std::move(triangles);
        tricnt = count;
      }
      break;
    }
    case scTrueColor:
      fTrueColor = Reader.ReadInteger();
      break;
    case scZMax:
      fZMax = Reader.ReadFloat();
      break;
    case scZMin:
      fZMin = Reader.ReadFloat();
      break;
    default:
      TSCBase::LoadProperty(flag, Reader);
  }
}

bool TSCColorFill::Save(TOVWriter& Writer) {
  if (Tris.empty() || !TSCBase::Save(Writer)) return false;
  if (Tris.data() != nullptr) {
    Writer.SaveTriangles(Tris.data(), static_cast<std::int32_t>(Tris.size()));
  } else {
    // The records a grid's network makes as it is written, on the fill's threads.
    Tris.Set_Copy_Threads(m_threads);
    Writer.SaveTriangles(Tris);
  }
  Writer.SaveReal(scZMin, fZMin);
  Writer.SaveReal(scZMax, fZMax);
  Writer.SaveInteger(scColorScheme, fColorScheme);
  Writer.SaveReal(scContourInterval, FContourInterval);
  Writer.SaveInteger(scFalseColor, fFalseColor);
  Writer.SaveInteger(scTrueColor, fTrueColor);
  Writer.SaveInteger(scMinColor, fMinColor);
  Writer.SaveInteger(scMaxColor, fMaxColor);
  Writer.SaveInteger(scmmmMinColor, fmmmMinColor);
  Writer.SaveInteger(scmmmMidColor, fmmmMidColor);
  Writer.SaveInteger(scmmmMaxColor, fmmmMaxColor);
  Writer.SaveInteger(scCycles, fCycles);
  Writer.SaveString(scTableName, fTableName);
  if (fColorScheme == 3)
    Writer.SaveCustomColors(CustomColors.data(), static_cast<std::int32_t>(CustomColors.size()));
  Writer.SaveFilter(fLoFilter, fLoCutOff, fHiFilter, fHiCutOff);
  Writer.SaveBoolean(scShaded, fShadedRelief);
  Writer.SaveInteger(scAngle, fIlluminationAngle);
  Writer.SaveInteger(scIllumination, fIllumination);
  Writer.SaveInteger(scOpaque, fOpacity);
  return true;
}
