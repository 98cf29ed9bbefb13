#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "modeling/search/search_records.h"
#include "platform/large_buffers.h"

// Nearest-position look-ups for many query positions at once (the nodes of a
// lattice), answered from square buckets of about two positions each instead
// of a walk from a tree's root.
//
// It holds the distinct positions of the points given, with the values added
// at a repeated position averaged in the order given, as the quadtree does.
// A look-up either finds the single nearest position, or says it cannot
// decide cheaply: when two positions are equally near (the quadtree then
// settles the tie by its search order) or when the nearest lies so far away
// that many empty buckets would have to be scanned. Callers ask the quadtree
// in those cases, so the answers are the quadtree's in every case.
class TNearest_Buckets {
 public:
  // Points outside Bounds (inclusive; as the quadtree over Bounds ignores
  // them) or with a coordinate that is not finite are left out. Up to
  // `threads` threads share the building; the buckets are the same for any
  // number.
  TNearest_Buckets(const TXYRect& Bounds, std::span<const double> x, std::span<const double> y,
                   std::span<const double> z, std::int32_t threads = 1);

  enum class TAnswer { Found, Undecided, Empty };
  // The nearest position to (px, py) as Found (its position, distance and
  // averaged value), or Undecided, or Empty when no position is held.
  TAnswer Nearest(double px, double py, TXYNode& found) const;

  // The k nearest positions, nearest first, as the quadtree's FindPoints(k)
  // lists them (fewer when fewer are held). Undecided when two of the k, or
  // the k-th and the next, are equally far (the tree's search order decides
  // those), when they lie far away, or for k above 63.
  TAnswer Nearest_K(double px, double py, std::int32_t k, TXYNodeArray& found) const;

  // What a k-nearest look-up leaves for the next one close by: the k + 1
  // positions nearest to its query. Those k + 1 positions bound the next
  // query's (k+1)-th distance by their farthest, so that look-up reads only
  // the buckets within that distance and sets aside every position beyond
  // it unsorted. Each worker keeps its own; a fresh one, or one left by a
  // far query, makes the look-up search ring by ring as without it.
  class TTrail {
   private:
    friend class TNearest_Buckets;
    const TNearest_Buckets* m_owner = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_places[64];
  };
  // Nearest_K with the same answers, quicker for queries that follow each
  // other closely (the nodes of a lattice row by row); it updates `trail`.
  TAnswer Nearest_K(double px, double py, std::int32_t k, TXYNodeArray& found, TTrail& trail) const;

  std::int32_t Position_Count() const { return m_positions; }

 private:
  // Calls scan(first, last) for the runs of positions [first, last) of the
  // buckets ring by ring around (px, py), the query's bucket together with
  // the first ring; after
  // each ring, settled(gap) with a distance within which every position has
  // been scanned. True once settled or everything
  // is scanned, false when the rings run out or the point is far outside.
  // Nearest() for a query whose bucket is not on the edge, when its bucket
  // and the ring around it settle it without a tie; false otherwise.
  bool nearest_in_block(double px, double py, TXYNode& found) const;

  template <typename Scan, typename Settled>
  bool walk_rings(double px, double py, Scan scan, Settled settled) const;

  // The query's bucket column and row; false where walk_rings gives up at
  // once (a coordinate not finite, or the query far outside the buckets).
  bool query_bucket(double px, double py, std::int32_t& qc, std::int32_t& qr) const;
  // Whether the block of `ring` rings around bucket (qc, qr) holds every
  // bucket, and otherwise the distance from (px, py) to the nearest side of
  // the block behind which buckets remain.
  bool block_covers_all(std::int32_t qc, std::int32_t qr, std::int32_t ring) const;
  double block_gap(double px, double py, std::int32_t qc, std::int32_t qr, std::int32_t ring) const;
  // Calls scan(first, last) for the runs of positions of buckets
  // first_column .. last_column (clipped to the buckets) of bucket row r.
  template <typename Scan>
  void scan_row(std::int32_t first_column, std::int32_t last_column, std::int32_t r, Scan scan) const;

  // Nearest_K by rings; with a trail, leaves in it the k + 1 nearest met.
  TAnswer nearest_k_by_rings(double px, double py, std::int32_t k, TXYNodeArray& found, TTrail* trail) const;
  // Nearest_K within the distance the trail's positions bound; false when
  // the trail is too far from the query to pay (or a bucket was passed
  // over), and the rings must answer.
  bool nearest_k_from_trail(double px, double py, std::int32_t k, TXYNodeArray& found, TTrail& trail,
                            TAnswer& answer) const;

  double m_x_min = 0, m_y_min = 0, m_cell = 1;
  // 1 / m_cell, for finding buckets where a bucket's margin covers the
  // difference from dividing.
  double m_per_cell = 1;
  std::int32_t m_columns = 0, m_rows = 0;
  // A distinct position, its averaged value, the first of its points, and
  // its bucket (in room the alignment leaves anyway).
  struct TPosition {
    double x, y, z;
    std::int32_t index;
    std::uint32_t bucket;
  };
  // Positions by bucket (row-major); bucket k holds m_points[first, last)
  // of m_ranges[k]. Places between the buckets' runs are unused.
  struct TRange {
    std::int32_t first, last;
  };
  std::vector<TRange, platform::TUninitialised_Allocator<TRange>> m_ranges;
  std::vector<TPosition, platform::TUninitialised_Allocator<TPosition>> m_points;
  std::int32_t m_positions = 0;
  // For each bucket row, whether its buckets' positions follow each other
  // without a gap, so that any run of its buckets is one run of positions.
  std::vector<std::uint8_t> m_row_joined;

  // The building of the buckets, stage by stage (in the source file).
  class TBuild;
};
