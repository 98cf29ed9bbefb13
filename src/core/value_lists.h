#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

// Two small record lists: coloured plane triangles, and name/id pairs that
// serve as a name-to-id cache (borehole names to borehole ids, type names to
// type ids).

class TColorTriangles : public std::vector<TTriangle> {
 public:
  // The x and y range of every vertex; an empty list gives X_Min = Y_Min =
  // 1E27 and X_Max = Y_Max = -1E27.
  Rectangle_Type GetBounds() const;
};

struct TIdValue {
  std::string Value;
  std::int32_t Id = 0;
};

class TIdValueList : public std::vector<TIdValue> {
 public:
  // The table and id-field names the list stands for; kept for its users.
  std::string TableName;
  std::string TypeIdName;

  // Appends the pair (duplicates allowed) and returns its index.
  int AddIdValueItem(const std::string& aValue, std::int32_t aId);
  // The first item whose Value equals aValue ignoring ASCII case; aIdx is
  // written only when one is found.
  bool Find(const std::string& aValue, int& aIdx) const;
};

// Orders TIdValue records by Value ignoring ASCII case.
struct TIdValueListComparer {
  int Compare(const TIdValue& Left, const TIdValue& Right) const;
  bool operator()(const TIdValue& Left, const TIdValue& Right) const { return Compare(Left, Right) < 0; }
};
