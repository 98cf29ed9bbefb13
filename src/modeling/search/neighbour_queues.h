#pragma once

#include <cstdint>
#include <vector>

#include "modeling/search/search_records.h"

// The result lists of the neighbour searches. They are made once per search
// object and reset for every query, so a query allocates nothing once the
// lists have grown to their working size.

// The k nearest points, sorted by distance; equal distances keep their
// arrival order. Unused slots hold the distance 1E300.
class TXYDistanceQueue {
 public:
  TXY SearchPt{0, 0};
  std::vector<TXYNode> List;
  std::int32_t Size = 0;
  std::int32_t fCnt = 0;

  TXYDistanceQueue() = default;
  TXYDistanceQueue(std::int32_t MaxPts, const TXY& ASearchPt) { Reset(MaxPts, ASearchPt); }
  void Reset(std::int32_t MaxPts, const TXY& ASearchPt);
  std::int32_t Count() const { return fCnt; }
  // SQDist is the distance itself. False when the point does not make the list.
  bool Insert(const TXY& AnXY, double AZ, double SQDist) { return insert(AnXY, AZ, SQDist, SQDist * SQDist); }

  // The distance of the last slot: the k-th best so far, 1E300 while not full.
  double Last_Distance() const { return List[static_cast<std::size_t>(Size - 1)].Distance; }
  // Its square as the search computed it (infinite while not full).
  double Last_Squared() const { return m_squared[static_cast<std::size_t>(Size - 1)]; }
  bool Full() const { return fCnt == Size; }
  // Insert with the squared distance the caller already has.
  bool insert(const TXY& AnXY, double AZ, double distance, double squared);

 private:
  std::vector<double> m_squared;
};

class TXYZDistanceQueue {
 public:
  xyz_type SearchPt{0, 0, 0};
  TXYZNodeArray List;
  std::int32_t Size = 0;
  std::int32_t fCnt = 0;

  TXYZDistanceQueue() = default;
  TXYZDistanceQueue(std::int32_t MaxPts, const xyz_type& ASearchPt) { Reset(MaxPts, ASearchPt); }
  void Reset(std::int32_t MaxPts, const xyz_type& ASearchPt);
  std::int32_t Count() const { return fCnt; }
  bool Insert(const xyz_type& AnXYZ, double Ag, double SQDist);
};

// Every point within the radius, in the order found.
class TXYRadiusQueue {
 public:
  TXY SearchPt{0, 0};
  double Radius = 0;

  TXYRadiusQueue() = default;
  TXYRadiusQueue(const TXY& ASearchPt, double ARadius) { Reset(ASearchPt, ARadius); }
  void Reset(const TXY& ASearchPt, double ARadius) {
    SearchPt = ASearchPt;
    Radius = ARadius;
    m_items.clear();
  }
  // False for a distance beyond the radius.
  bool Insert(const TXY& AnXY, double Dist, double AZ) {
    if (Dist > Radius) return false;
    m_items.push_back({AnXY, Dist, AZ});
    return true;
  }
  std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
  const TXYNode& GetPoint(std::int32_t Index) const { return m_items[static_cast<std::size_t>(Index)]; }
  const TXYNodeArray& Items() const { return m_items; }

 private:
  TXYNodeArray m_items;
};

// As TXYRadiusQueue in 3D, except that a point coinciding with the search
// point (distance below 1E-27) goes to the front and closes the list.
class TXYZRadiusQueue {
 public:
  xyz_type SearchPt{0, 0, 0};
  double Radius = 0;

  TXYZRadiusQueue() = default;
  TXYZRadiusQueue(const xyz_type& ASearchPt, double ARadius) { Reset(ASearchPt, ARadius); }
  void Reset(const xyz_type& ASearchPt, double ARadius) {
    SearchPt = ASearchPt;
    Radius = ARadius;
    m_items.clear();
  }
  bool InsertXYZg(const xyz_type& AnXYZ, double Ag, double Dist);
  std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
  const TXYZNode& GetPoint(std::int32_t Index) const { return m_items[static_cast<std::size_t>(Index)]; }

 private:
  TXYZNodeArray m_items;
};
