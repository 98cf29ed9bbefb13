// Trimming a bent log's column lines to where their offsets can be drawn.

#include "strip_logs/strip_log_clearance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/plane_geometry.h"

namespace {

// Segments per chunk: the chunks' boxes let a query skip the path far from
// the point, which on a straight stretch is all of it.
constexpr std::size_t Chunk_Segments = 16;
// The reach a point may fall short by and still count as clear: the
// points at a vertex of a gently bent path lie inside the neighbouring
// segment's offset line by reach x (1 - cos of the turn).
constexpr double Reach_Slack = 1E-3;

double Squared_Distance_To_Segment(const xy_type& p, const xy_type& a, const xy_type& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

xy_type Along(const xy_type& a, const xy_type& b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// Where a loop was cut out of a line, the stretch before it ends and the
// one after it starts a little inside the loop (points within the slack
// count as clear), so their last and first segments cross. Finds that
// crossing: `back` points to drop from the end of `before`, `front` from
// the start of `after`, both then meeting at x.
bool Crossing_At_Cut(const std::vector<xy_type>& before, const std::vector<xy_type>& after, std::size_t& back,
                     std::size_t& front, xy_type& x) {
  constexpr std::size_t Reach_Back = 4;
  const std::size_t nb = before.size(), na = after.size();
  for (std::size_t i = 1; i < std::min(nb, Reach_Back + 1); ++i)
    for (std::size_t j = 1; j < std::min(na, Reach_Back + 1); ++j) {
      const xy_type &a1 = before[nb - i - 1], &a2 = before[nb - i], &b1 = after[j - 1], &b2 = after[j];
      if (!Segment_Intersection(x.x, x.y, a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y)) continue;
      back = i;
      front = j;
      return true;
    }
  return false;
}

// Cuts both stretches back to their crossing, if they cross; `after` then
// starts past it, so that the two joined pass the crossing once.
void Meet_At_Crossing(std::vector<xy_type>& before, std::vector<xy_type>& after) {
  std::size_t back = 0, front = 0;
  xy_type x{0, 0};
  if (!Crossing_At_Cut(before, after, back, front, x)) return;
  before.resize(before.size() - back);
  before.push_back(x);
  after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(front));
}

}  // namespace

TStrip_Log_Clearance::TStrip_Log_Clearance(std::vector<xy_type> path) : path_(std::move(path)) {
  // A path whose segments all run one way cannot bend back under a
  // column: every point is clear and no query is needed.
  double ux = 0, uy = 0;
  for (std::size_t k = 0; k + 1 < path_.size() && !bent_; ++k) {
    const double dx = path_[k + 1].x - path_[k].x, dy = path_[k + 1].y - path_[k].y;
    const double length = std::hypot(dx, dy);
    if (!(length > 1E-9)) continue;
    if (ux == 0 && uy == 0) {
      ux = dx / length;
      uy = dy / length;
    } else {
      bent_ = std::fabs(ux * dy / length - uy * dx / length) > 1E-9 || ux * dx + uy * dy < 0;
    }
  }
  if (!bent_) return;
  for (std::size_t first = 0; first + 1 < path_.size(); first += Chunk_Segments) {
    TChunk c{first, std::min(first + Chunk_Segments, path_.size() - 1), 1E300, 1E300, -1E300, -1E300};
    for (std::size_t k = c.first; k <= c.last; ++k) {
      c.x_min = std::min(c.x_min, path_[k].x);
      c.y_min = std::min(c.y_min, path_[k].y);
      c.x_max = std::max(c.x_max, path_[k].x);
      c.y_max = std::max(c.y_max, path_[k].y);
    }
    chunks_.push_back(c);
  }
}

bool TStrip_Log_Clearance::Clear(const xy_type& p, double reach) const {
  if (!bent_ || !(reach > 0)) return true;
  const double limit = reach * (1 - Reach_Slack), limit2 = limit * limit;
  for (const TChunk& c : chunks_) {
    const double dx = std::max({c.x_min - p.x, 0.0, p.x - c.x_max});
    const double dy = std::max({c.y_min - p.y, 0.0, p.y - c.y_max});
    if (dx * dx + dy * dy >= limit2) continue;
    for (std::size_t k = c.first; k < c.last; ++k)
      if (Squared_Distance_To_Segment(p, path_[k], path_[k + 1]) < limit2) return false;
  }
  return true;
}

xy_type TStrip_Log_Clearance::Boundary(const xy_type& clear, double o_clear, const xy_type& blocked,
                                       double o_blocked) const {
  // Along a line across the log, and along a column edge between two of its
  // points, the clear part is one stretch from the clear end.
  double lo = 0, hi = 1;
  for (int k = 0; k < 40; ++k) {
    const double t = (lo + hi) / 2;
    if (Clear(Along(clear, blocked, t), std::fabs(o_clear + t * (o_blocked - o_clear))))
      lo = t;
    else
      hi = t;
  }
  return Along(clear, blocked, lo);
}

std::vector<std::vector<xy_type>> TStrip_Log_Clearance::Pieces(const std::vector<xy_type>& points,
                                                               const std::vector<double>& offsets, bool ring) const {
  std::vector<std::vector<xy_type>> result;
  const std::size_t given = std::min(points.size(), offsets.size());
  if (given == 0) return result;
  std::vector<char> clear(given);
  bool all = true;
  for (std::size_t k = 0; k < given; ++k) {
    clear[k] = Clear(points[k], std::fabs(offsets[k]));
    all = all && clear[k];
  }
  if (all) {
    result.emplace_back(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(given));
    return result;
  }
  std::vector<xy_type> v(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(given));
  std::vector<double> o(offsets.begin(), offsets.begin() + static_cast<std::ptrdiff_t>(given));
  if (ring && v.back() != v.front()) {
    v.push_back(v.front());
    o.push_back(o.front());
    clear.push_back(clear.front());
  }
  std::vector<std::vector<xy_type>> runs;
  std::vector<xy_type> run;
  if (clear[0]) run.push_back(v[0]);
  for (std::size_t k = 0; k + 1 < v.size(); ++k) {
    const xy_type &a = v[k], &b = v[k + 1];
    if (clear[k] && clear[k + 1]) {
      run.push_back(b);
    } else if (clear[k]) {
      run.push_back(Boundary(a, o[k], b, o[k + 1]));
      runs.push_back(std::move(run));
      run.clear();
    } else if (clear[k + 1]) {
      run = {Boundary(b, o[k + 1], a, o[k]), b};
    } else if (o[k] * o[k + 1] < 0) {
      // A line across the path: its part near the path is clear even where
      // neither end is.
      const double t = o[k] / (o[k] - o[k + 1]);
      const xy_type on_path = Along(a, b, t);
      runs.push_back({Boundary(on_path, 0, a, o[k]), Boundary(on_path, 0, b, o[k + 1])});
    }
  }
  if (!run.empty()) runs.push_back(std::move(run));
  if (runs.empty()) return result;

  if (ring) {
    // The stretch through the first point was cut in two at the ring's start.
    if (clear[0] && runs.size() > 1) {
      std::vector<xy_type> joined = std::move(runs.back());
      joined.insert(joined.end(), runs.front().begin() + 1, runs.front().end());
      runs.front() = std::move(joined);
      runs.pop_back();
    }
    if (runs.size() > 1) {
      for (std::size_t k = 0; k < runs.size(); ++k) Meet_At_Crossing(runs[k], runs[(k + 1) % runs.size()]);
    } else {
      // One stretch: its end meets its own start.
      std::vector<xy_type>& r = runs.front();
      std::size_t back = 0, front = 0;
      xy_type x{0, 0};
      if (Crossing_At_Cut(r, r, back, front, x) && back + front < r.size()) {
        r.resize(r.size() - back);
        r.erase(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(front));
        r.insert(r.begin(), x);
      }
    }
    std::vector<xy_type> outline;
    for (const auto& r : runs) outline.insert(outline.end(), r.begin(), r.end());
    if (outline.size() < 3) return result;
    outline.push_back(outline.front());
    result.push_back(std::move(outline));
    return result;
  }
  // Where a loop was cut out, the stretches before and after it meet at the
  // crossing; other gaps (the line passing another part of the path) stay.
  double reach = 0;
  for (const double k : o) reach = std::max(reach, std::fabs(k));
  const double join = 0.05 * reach;
  for (auto& r : runs) {
    if (!result.empty() && std::hypot(result.back().back().x - r.front().x, result.back().back().y - r.front().y) <= join) {
      Meet_At_Crossing(result.back(), r);
      result.back().insert(result.back().end(), r.begin(), r.end());
    } else
      result.push_back(std::move(r));
  }
  result.erase(std::remove_if(result.begin(), result.end(), [](const auto& r) { return r.size() < 2; }), result.end());
  return result;
}
