#include "core/value_lists.h"

#include <algorithm>

namespace {

unsigned char lower_ascii_value_lists(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

int compare_ignoring_case(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int difference = int(lower_ascii_value_lists(a[i])) - int(lower_ascii_value_lists(b[i]));
    if (difference != 0) return difference;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

Rectangle_Type TColorTriangles::GetBounds() const {
  Rectangle_Type r;
  r.X_Min = r.Y_Min = 1E27;
  r.X_Max = r.Y_Max = -1E27;
  for (const TTriangle& triangle : *this)
    for (const xy_type* p : {&triangle.p1, &triangle.p2, &triangle.p3}) {
      r.X_Min = std::min(r.X_Min, p->x);
      r.Y_Min = std::min(r.Y_Min, p->y);
      r.X_Max = std::max(r.X_Max, p->x);
      r.Y_Max = std::max(r.Y_Max, p->y);
    }
  return r;
}

int TIdValueList::AddIdValueItem(const std::string& aValue, std::int32_t aId) {
  push_back(TIdValue{aValue, aId});
  return static_cast<int>(size()) - 1;
}

bool TIdValueList::Find(const std::string& aValue, int& aIdx) const {
  for (std::size_t i = 0; i < size(); ++i)
    if (compare_ignoring_case((*this)[i].Value, aValue) == 0) {
      aIdx = static_cast<int>(i);
      return true;
    }
  return false;
}

int TIdValueListComparer::Compare(const TIdValue& Left, const TIdValue& Right) const {
  return compare_ignoring_case(Left.Value, Right.Value);
}
