#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

// The text table and pattern legend that the 2D plot's text-table and
// pattern-legend primitives carry.

struct UNI_text_table_item_type {
  std::string left_text;
  std::string right_text;
};

// A text table as pairs of strings: pair n is string 2n (left) and 2n + 1 (right).
class TUNITextTableList : public std::vector<std::string> {
 public:
  void Add(const std::string& left_text, const std::string& right_text);
  // Raises EListError for a pair that is not there.
  UNI_text_table_item_type Load(std::int32_t n) const;
  std::int32_t Population() const { return static_cast<std::int32_t>(size() / 2); }
};

class TLegendItem {
 public:
  pattern_rec pattern;
  std::string caption;

  TLegendItem() = default;
  TLegendItem(TColor background, TColor foreground, std::int32_t pattern_number, double size, std::int32_t thickness,
              const std::string& caption_text);
};

// An ordered list of legend items, which it owns. The plot document stages
// items in a list of its own and moves them into the legend primitive that
// draws them.
class TUniPatLegend {
 public:
  TUniPatLegend() = default;
  TUniPatLegend(const TUniPatLegend&) = delete;
  TUniPatLegend& operator=(const TUniPatLegend&) = delete;

  void Add(std::unique_ptr<TLegendItem> item) { fItems.push_back(std::move(item)); }
  // Creates an item with these values and appends it; the list keeps it.
  TLegendItem* AddItem(TColor background, TColor foreground, std::int32_t pattern_number, double size,
                       std::int32_t thickness, const std::string& caption);
  std::int32_t Count() const { return static_cast<std::int32_t>(fItems.size()); }
  // Raises EListError for an index that is not there.
  TLegendItem* Get_Item(std::int32_t index) const;
  void Clear() { fItems.clear(); }
  // Appends every item to the target, in order, and leaves this list empty.
  void Move_Items_To(TUniPatLegend& target);

 private:
  std::vector<std::unique_ptr<TLegendItem>> fItems;
};
