/*
 * Builds and searches a list of Location columns, each entry made from a row of the data
 * dictionary. The adders get their rows through Dictionary_Rows, which prefers the rows shared by
 * Use_Rows and otherwise reads the dictionary anew. Lookups go through the list from the front, so
 * the first of several equal entries is the one found.
 */
#include "import_export/vendor/loc_field_list.h"

#include "platform/errors/ov_error.h"
#include "core/location_fields.h"
#include "core/text_utilities.h"

// The result is a copy, so holders keep their rows whatever happens to the source later.
std::shared_ptr<const std::vector<TDictFieldRow>> Dictionary_Location_Rows() {
  ILocationFieldSource* source = Location_Field_Source();
  if (!source) throw EOvError("The data dictionary is not available yet");
  return std::make_shared<const std::vector<TDictFieldRow>>(source->Location_Field_Rows());
}

std::shared_ptr<const std::vector<TDictFieldRow>> TLcFieldList::Dictionary_Rows() const {
  return fRows ? fRows : Dictionary_Location_Rows();
}

// The values are given in the order of TLcField's members, so the two must change together. Value
// starts empty.
TLcField TLcFieldList::MakeDDLocField(const TDictFieldRow& row) {
  return TLcField{row.ShortDescription, row.FieldName, {}, row.Required, row.DefaultValue};
}

void TLcFieldList::AddALocField(const std::string& aFieldName, const std::string& aValue, int index) {
  if (FindLocField(aFieldName) >= 0) return;
  // Held in a local so that freshly read rows outlive the loop over them.
  const auto rows = Dictionary_Rows();
  for (const TDictFieldRow& row : *rows) {
    if (!Texts_Equal(row.FieldName, aFieldName, false)) continue;
    // The entry takes the dictionary's spelling of the name, not the caller's.
    TLcField field = MakeDDLocField(row);
    field.Value = aValue;
    // An index at or past the end appends: in a list of three, 3 and 7 both append, while 1
    // inserts before the second entry.
    if (index < 0 || index >= static_cast<int>(size()))
      push_back(std::move(field));
    else
      insert(begin() + index, std::move(field));
    return;
  }
}

void TLcFieldList::AddLocFields() {
  AddALocField("Comments", "");
  AddALocField("SymbolTypeId", "");
  const auto rows = Dictionary_Rows();
  for (const TDictFieldRow& row : *rows)
    if (row.Displayed && row.Editable) push_back(MakeDDLocField(row));
}

// Appends without checking what the list already holds, unlike AddALocField.
void TLcFieldList::AddOptionalLocFields() {
  const auto rows = Dictionary_Rows();
  for (const TDictFieldRow& row : *rows)
    if (!row.Internal && !row.Required && row.Displayed && row.Editable) push_back(MakeDDLocField(row));
}

void TLcFieldList::AddLocFieldArray(const std::vector<std::string>& FieldNames) {
  const auto rows = Dictionary_Rows();
  for (const TDictFieldRow& row : *rows)
    for (const std::string& name : FieldNames)
      if (Texts_Equal(row.FieldName, name, false)) {
        push_back(MakeDDLocField(row));
        // Stops at the first match, so a name given twice, even in different case, adds its column
        // once.
        break;
      }
}

int TLcFieldList::FindLocCaption(const std::string& Caption) const {
  for (std::size_t i = 0; i < size(); ++i)
    if (Texts_Equal((*this)[i].Caption, Caption, false)) return static_cast<int>(i);
  return -1;
}

int TLcFieldList::FindLocField(const std::string& FieldName) const {
  for (std::size_t i = 0; i < size(); ++i)
    if (Texts_Equal((*this)[i].FieldName, FieldName, false)) return static_cast<int>(i);
  return -1;
}

int TLcFieldList::FindLocFieldE(const std::string& FieldName) const {
  const int index = FindLocField(FieldName);
  if (index >= 0) return index;
  // The source is asked directly, not through Dictionary_Rows, so that with no dictionary open the
  // caller still gets EFieldNotMapped, with the plain name in it.
  std::string caption = FieldName;
  if (ILocationFieldSource* source = Location_Field_Source())
    for (const TDictFieldRow& row : source->Location_Field_Rows())
      if (Texts_Equal(row.FieldName, FieldName, false)) caption = row.ShortDescription;
  throw EFieldNotMapped("The field " + caption + " is not mapped.");
}
