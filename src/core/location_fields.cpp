#include "core/location_fields.h"

#include <algorithm>

#include "platform/errors/ov_error.h"
#include "core/service_slots.h"

namespace {

bool same_ignoring_case(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return fold(x) == fold(y);
  });
}

ILocationFieldSource* location_source = nullptr;
[[maybe_unused]] const bool location_source_slot =
    Register_Batch_Slot("Location_Field_Source", [] { return location_source != nullptr; });

}  // namespace

bool TOptionalFieldFilter::IncludeField(const TDictFieldRow& row) const {
  return !row.Internal && !row.Required && row.Displayed && row.Editable &&
         !same_ignoring_case(row.ColumnType, "Boolean");
}

bool TRealFieldFilter::IncludeField(const TDictFieldRow& row) const {
  return same_ignoring_case(row.ColumnType, "Float") && !row.Internal;
}

std::unique_ptr<TCustomFieldFilter> Make_Field_Filter(int filter_type) {
  switch (filter_type) {
    case fftOptional:
      return std::make_unique<TOptionalFieldFilter>();
    case fftReal:
      return std::make_unique<TRealFieldFilter>();
    default:
      return nullptr;
  }
}

void Set_Location_Field_Source(ILocationFieldSource* source) { location_source = source; }

ILocationFieldSource* Location_Field_Source() { return location_source; }

void Load_Location_Field_List(std::vector<std::string>& items, std::vector<std::string>& names,
                              const TCustomFieldFilter* filter) {
  if (!filter) throw EOvError("Assertion failure: the location field list needs a field filter");
  if (!location_source) throw EOvError("The data dictionary is not available yet");
  for (const TDictFieldRow& row : location_source->Location_Field_Rows()) {
    if (!filter->IncludeField(row)) continue;
    items.push_back(row.ShortDescription);
    names.push_back(row.FieldName);
  }
}
