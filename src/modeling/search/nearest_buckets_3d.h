#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/records.h"
#include "platform/large_buffers.h"

#include "modeling/search/search_records.h"

// The nearest samples of the block-model point search for many nodes, from
// cubic buckets of about two samples each instead of a walk of the xy tree,
// whose boxes reach through the whole depth and so offer every sample of a
// column of the lattice.
//
// Built from the samples of a TQ3DTree and answering as its FindPoints does:
// distances without the fault penalty (callers with faults use the tree), and
// each location of the tree offering only its samples within the per-location
// limit either side of its depth nearest to the node. A look-up either finds
// the answer or says it cannot decide cheaply: two of the nearest equally far
// (the tree then keeps the order it met them in), the nearest far away, or
// more than 63 asked for. Callers ask the tree in those cases, so the answers
// are the tree's in every case.
class TNearest_Buckets_3D {
 public:
  // Over the samples a TQ3DTree holds when they are added in this order.
  // `threads` threads share the building; the buckets are the same for any
  // number of threads.
  explicit TNearest_Buckets_3D(std::span<const xyzg_type> samples, std::int32_t threads = 1);
  TNearest_Buckets_3D(const TNearest_Buckets_3D&) = delete;
  TNearest_Buckets_3D& operator=(const TNearest_Buckets_3D&) = delete;

  enum class TAnswer { Found, Undecided };
  // The n nearest samples (fewer when fewer are offered), nearest first, each
  // location offering those within per_location places of its depth nearest
  // to p in its z order.
  TAnswer Nearest_K(const xyz_type& p, std::int32_t n, std::int32_t per_location, TXYZNodeArray& found) const;

  std::int32_t Sample_Count() const { return m_count; }

 private:
  bool m_usable = false;
  double m_x_min = 0, m_y_min = 0, m_z_min = 0, m_cell = 1;
  std::int32_t m_columns = 0, m_rows = 0, m_levels = 0;
  std::int32_t m_count = 0;
  // The arrays below share this one block: a few bytes per sample, fresh
  // memory that in separate small arrays would be faulted in 4 KB at a time.
  std::vector<double, platform::TUninitialised_Allocator<double>> m_storage;
  // Samples sorted by bucket (x fastest, then y, then z); bucket k holds
  // m_start[k] up to m_start[k + 1].
  const std::int32_t* m_start = nullptr;
  const double *m_x = nullptr, *m_y = nullptr, *m_z = nullptr, *m_g = nullptr;
  // Per sample: its place among its location's samples sorted by z, and that
  // location's samples in m_depths (count 1 for a location of one sample).
  const std::int32_t *m_place = nullptr, *m_location_first = nullptr, *m_location_count = nullptr;
  const double* m_depths = nullptr;
};
