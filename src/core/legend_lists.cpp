#include "core/legend_lists.h"

#include "core/xy_record_lists.h"

void TUNITextTableList::Add(const std::string& left_text, const std::string& right_text) {
  push_back(left_text);
  push_back(right_text);
}

UNI_text_table_item_type TUNITextTableList::Load(std::int32_t n) const {
  if (n < 0 || n >= Population()) throw EListError("List index out of bounds (" + std::to_string(n) + ")");
  return {(*this)[2 * static_cast<std::size_t>(n)], (*this)[2 * static_cast<std::size_t>(n) + 1]};
}

TLegendItem::TLegendItem(TColor background, TColor foreground, std::int32_t pattern_number, double size,
                         std::int32_t thickness, const std::string& caption_text)
    : pattern(Make_Pattern_Rec(pattern_number, background, foreground, size, thickness)), caption(caption_text) {}

TLegendItem* TUniPatLegend::AddItem(TColor background, TColor foreground, std::int32_t pattern_number, double size,
                                    std::int32_t thickness, const std::string& caption) {
  fItems.push_back(std::make_unique<TLegendItem>(background, foreground, pattern_number, size, thickness, caption));
  return fItems.back().get();
}

TLegendItem* TUniPatLegend::Get_Item(std::int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return fItems[static_cast<std::size_t>(index)].get();
}

void TUniPatLegend::Move_Items_To(TUniPatLegend& target) {
  if (&target == this) return;
  for (auto& item : fItems) target.fItems.push_back(std::move(item));
  fItems.clear();
}
