/*
 * Collects the nearest neighbours of a search point and measures distances that count faults. The
 * two distance queues hold a fixed number of entries, nearest first, and need Reset before a
 * search, as it sizes the list and empties it. The radius queue instead grows without sorting.
 */
#include "modeling/search/neighbour_queues.h"

#include <algorithm>
#include <limits>

#include "modeling/search/fault_triangles.h"

namespace {
constexpr double unused_distance = 1E300;
}

void TXYDistanceQueue::Reset(std::int32_t MaxPts, const TXY& ASearchPt) {
  SearchPt = ASearchPt;
  Size = MaxPts;
  fCnt = 0;
  const auto size = static_cast<std::size_t>(std::max(MaxPts, 0));
  List.assign(size, TXYNode{{0, 0}, unused_distance, 0});
  // Runs in step with List; an unused place is infinite, so the last one stays so until the queue
  // is full.
  m_squared.assign(size, std::numeric_limits<double>::infinity());
}

bool TXYDistanceQueue::insert(const TXY& AnXY, double AZ, double distance, double squared) {
  // The slot just after the last entry not farther than the new point;
  // unused slots hold 1E300, so only a distance that large needs to look
  // at them.
  std::int32_t i = distance >= unused_distance ? Size - 1 : fCnt - 1;
  while (i >= 0 && List[static_cast<std::size_t>(i)].Distance > distance) --i;
  // Equal distances go behind those already held, so the first met wins. With 2, 5, 5 in a full
  // queue of three, another 5 gets position 3 and is refused, while a 2 gets position 1 and pushes
  // out the last 5.
  const std::int32_t position = i + 1;
  if (position >= Size) return false;
  const std::int32_t last = std::min(fCnt, Size - 1);  // entries from position up to here move down
  for (std::int32_t k = last; k > position; --k) {
    List[static_cast<std::size_t>(k)] = List[static_cast<std::size_t>(k - 1)];
    m_squared[static_cast<std::size_t>(k)] = m_squared[static_cast<std::size_t>(k - 1)];
  }
  List[static_cast<std::size_t>(position)] = {AnXY, distance, AZ};
  m_squared[static_cast<std::size_t>(position)] = squared;
  fCnt = std::min(fCnt + 1, Size);
  return true;
}

void TXYZDistanceQueue::Reset(std::int32_t MaxPts, const xyz_type& ASearchPt) {
  SearchPt = ASearchPt;
  Size = MaxPts;
  fCnt = 0;
  List.assign(static_cast<std::size_t>(std::max(MaxPts, 0)), TXYZNode{{0, 0, 0}, 0, unused_distance});
}

bool TXYZDistanceQueue::Insert(const xyz_type& AnXYZ, double Ag, double SQDist) {
  // A value of 1E300 or more is refused even with places free: the walk stops at once on the last
  // slot and position becomes Size.
  std::int32_t i = SQDist >= unused_distance ? Size - 1 : fCnt - 1;
  while (i >= 0 && List[static_cast<std::size_t>(i)].Distance > SQDist) --i;
  const std::int32_t position = i + 1;
  if (position >= Size) return false;
  const std::int32_t last = std::min(fCnt, Size - 1);
  for (std::int32_t k = last; k > position; --k)
    List[static_cast<std::size_t>(k)] = List[static_cast<std::size_t>(k - 1)];
  List[static_cast<std::size_t>(position)] = {AnXYZ, Ag, SQDist};
  fCnt = std::min(fCnt + 1, Size);
  return true;
}

bool TXYZRadiusQueue::InsertXYZg(const xyz_type& AnXYZ, double Ag, double Dist) {
  // Once a sample practically at the search point is in front, later ones are refused; those
  // collected earlier stay behind it.
  if (!m_items.empty() && m_items.front().Distance < 1E-27) return false;
  if (Dist > Radius) return false;
  if (Dist < 1E-27)
    m_items.insert(m_items.begin(), TXYZNode{AnXYZ, Ag, Dist});
  else
    m_items.push_back({AnXYZ, Ag, Dist});
  return true;
}

double Fault_Weighted_Distance(const xyz_type& a, const xyz_type& b, const TFault_Triangle_List* faults) {
  const double dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The penalty applies to the distance, not its square: offsets 3, 4, 0 give 5, or 50 across a
  // fault.
  if (faults && faults->Intersects(a, b)) return distance * 10;
  return distance;
}
