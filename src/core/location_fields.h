#pragma once

#include <memory>
#include <string>
#include <vector>

// The fields of the borehole Location table that pick lists offer, as the
// data dictionary describes them, and the filters that choose among them.

// One field row of the dictionary's Location table.
struct TDictFieldRow {
  std::string FieldName;
  std::string ShortDescription;
  std::string ColumnType;  // "Float", "Boolean", "String" ... in any case
  bool Internal = false;
  bool Required = false;
  bool Displayed = true;
  bool Editable = true;
  std::string DefaultValue;
};

class TCustomFieldFilter {
 public:
  virtual ~TCustomFieldFilter() = default;
  virtual bool IncludeField(const TDictFieldRow& row) const = 0;
};

// Fields the user may fill or leave empty: not internal, not required,
// displayed, editable and not of the column type "Boolean".
class TOptionalFieldFilter : public TCustomFieldFilter {
 public:
  bool IncludeField(const TDictFieldRow& row) const override;
};

// Real-valued fields: column type "Float" and not internal.
class TRealFieldFilter : public TCustomFieldFilter {
 public:
  bool IncludeField(const TDictFieldRow& row) const override;
};

enum TFieldFilterType : int { fftOptional = 0, fftReal = 1 };

// The filter of a type; none for a value outside the enumeration.
std::unique_ptr<TCustomFieldFilter> Make_Field_Filter(int filter_type);

// The data dictionary as the field list reads it: positioned on the table
// "Location", its field list refreshed and walked to the end. The dictionary
// module registers itself here once it is open.
class ILocationFieldSource {
 public:
  virtual ~ILocationFieldSource() = default;
  virtual std::vector<TDictFieldRow> Location_Field_Rows() = 0;
};

// Not owned; nullptr removes the source.
void Set_Location_Field_Source(ILocationFieldSource* source);
ILocationFieldSource* Location_Field_Source();

// Appends, for each Location field the filter includes, its short
// description to items and its name to names, in dictionary order. Raises
// EOvError without a filter, and "The data dictionary is not available yet"
// while no dictionary is registered.
void Load_Location_Field_List(std::vector<std::string>& items, std::vector<std::string>& names,
                              const TCustomFieldFilter* filter);
