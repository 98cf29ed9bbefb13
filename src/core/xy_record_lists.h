#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/records.h"

// Growable arrays of plane points, segments and four-corner panels, used by
// the section and fence location frames, with their enumerators.

// An index, capacity or count outside a list.
class EListError : public EOvError {
 public:
  using EOvError::EOvError;
};

// The storage and rules shared by the three lists: a capacity that grows by
// 4, 16 or a quarter, and errors that name the offending value.
template <typename Record>
class TXYRecordArray {
 public:
  static constexpr std::int32_t Max_List_Size = 134217727;

  ~TXYRecordArray() { Clear(); }

  std::int32_t Add(const Record& record) {
    if (fCount == fCapacity) Grow();
    fList[static_cast<std::size_t>(fCount)] = record;
    return fCount++;
  }
  Record GetItem(std::int32_t i) const {
    Check_Index(i);
    return fList[static_cast<std::size_t>(i)];
  }
  void SetItem(std::int32_t i, const Record& record) {
    Check_Index(i);
    fList[static_cast<std::size_t>(i)] = record;
  }
  void Delete(std::int32_t i) {
    Check_Index(i);
    for (std::int32_t k = i; k < fCount - 1; ++k) fList[k] = fList[k + 1];
    --fCount;
  }
  // Count 0 and the storage released.
  void Clear() {
    fCount = 0;
    fCapacity = 0;
    std::vector<Record>().swap(fList);
  }

  std::int32_t Get_Capacity() const { return fCapacity; }
  void Set_Capacity(std::int32_t capacity) {
    if (capacity < fCount || capacity > Max_List_Size)
      throw EListError("List capacity out of bounds (" + std::to_string(capacity) + ")");
    fList.resize(static_cast<std::size_t>(capacity));
    fCapacity = capacity;
  }
  std::int32_t Get_Count() const { return fCount; }
  // A smaller count drops records from the end; a larger one adds zeroed ones.
  void Set_Count(std::int32_t count) {
    if (count < 0 || count > Max_List_Size)
      throw EListError("List count out of bounds (" + std::to_string(count) + ")");
    if (count > fCapacity) Set_Capacity(count);
    for (std::int32_t k = fCount; k < count; ++k) fList[static_cast<std::size_t>(k)] = Record{};
    fCount = count;
  }

 protected:
  void Check_Index(std::int32_t i) const {
    if (i < 0 || i >= fCount) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  }

 private:
  void Grow() {
    std::int32_t delta = 4;
    if (fCapacity > 64)
      delta = fCapacity / 4;
    else if (fCapacity > 8)
      delta = 16;
    Set_Capacity(fCapacity + delta);
  }

  std::int32_t fCapacity = 0;
  std::int32_t fCount = 0;
  std::vector<Record> fList;
};

// Steps through a list from before its first record.
template <typename List, typename Record>
class TXYRecordEnumerator {
 public:
  explicit TXYRecordEnumerator(const List& list) : fList(&list) {}
  bool MoveNext() {
    if (fIndex < fList->Get_Count() - 1) {
      ++fIndex;
      return true;
    }
    return false;
  }
  Record Get_Current() const { return fList->GetItem(fIndex); }

 private:
  std::int32_t fIndex = -1;
  const List* fList;
};

class TXYPointList;
class TXYLineList;
class TXYPanelList;
using TXYPointListEnumerator = TXYRecordEnumerator<TXYPointList, xy_type>;
using TXYLineListEnumerator = TXYRecordEnumerator<TXYLineList, xy_line_type>;
using TXYpanelListEnumerator = TXYRecordEnumerator<TXYPanelList, xy_panel_type>;

class TXYPointList : public TXYRecordArray<xy_type> {
 public:
  using TXYRecordArray::Add;
  std::int32_t Add(double x, double y) { return Add(xy_type{x, y}); }
  // Raises "List index out of bounds (-1)" on an empty list.
  void DeleteLast() { Delete(Get_Count() - 1); }
  TXYPointListEnumerator GetEnumerator() const { return TXYPointListEnumerator(*this); }
};

class TXYLineList : public TXYRecordArray<xy_line_type> {
 public:
  using TXYRecordArray::Add;
  std::int32_t Add(double x1, double y1, double x2, double y2) { return Add(xy_line_type{x1, y1, x2, y2}); }
  // Does nothing on an empty list.
  void DeleteLast() {
    if (Get_Count() > 0) Delete(Get_Count() - 1);
  }
  TXYLineListEnumerator GetEnumerator() const { return TXYLineListEnumerator(*this); }
};

class TXYPanelList : public TXYRecordArray<xy_panel_type> {
 public:
  using TXYRecordArray::Add;
  std::int32_t Add(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    return Add(xy_panel_type{x1, y1, x2, y2, x3, y3, x4, y4});
  }
  // Raises "List index out of bounds (-1)" on an empty list.
  void DeleteLast() { Delete(Get_Count() - 1); }
  TXYpanelListEnumerator GetEnumerator() const { return TXYpanelListEnumerator(*this); }
};
