#pragma once

#include <cstddef>
#include <vector>

#include "core/records.h"

// Where a bent log's columns can be drawn. A column point at offset o from
// the path belongs to the log only when no part of the path lies nearer
// than |o|: on the inner side of a bend tighter than o, the points set off
// across the path at successive depths run back over each other, and lines
// through them loop over themselves and across the neighbouring columns.
// Kept points lie at their own offset from the path, so pieces kept for
// different offsets or depths never overlap.
class TStrip_Log_Clearance {
 public:
  // The path as drawn, in order of depth.
  explicit TStrip_Log_Clearance(std::vector<xy_type> path);

  // Whether p lies at least `reach` from every part of the path (a
  // thousandth of the reach less, so that gentle bends keep every point).
  bool Clear(const xy_type& p, double reach) const;

  // The pieces of the line through the points, each point at its signed
  // offset from the path (between two points the offset changes evenly),
  // that lie where those offsets can be drawn. A ring comes back as one
  // closed ring (first point repeated at the end) whose kept stretches are
  // joined in order, or as nothing when fewer than three points are left;
  // an open line as its kept stretches, those meeting where a loop was cut
  // out joined into one. Lines with every point clear come back as given.
  std::vector<std::vector<xy_type>> Pieces(const std::vector<xy_type>& points, const std::vector<double>& offsets,
                                           bool ring) const;

 private:
  struct TChunk {
    std::size_t first, last;  // segments first .. last - 1
    double x_min, y_min, x_max, y_max;
  };
  // The point between a clear point and one that is not where the line
  // stops being clear.
  xy_type Boundary(const xy_type& clear, double o_clear, const xy_type& blocked, double o_blocked) const;

  std::vector<xy_type> path_;
  std::vector<TChunk> chunks_;
  bool bent_ = false;
};
