/*
 * Pairs rows of column titles with labels of the Location table's dictionary fields, and turns the
 * pairing back into field indexes. Prepare builds the rows and the offered Items from existing
 * entries, Choose and Add_Coordinate_Fields change them, and Apply resolves the labels against
 * dm->qLocData. Prepare, Add_Coordinate_Fields and Apply each reload the shared field list first,
 * so labels are resolved against the current dictionary.
 */
#include "database/location_field_map.h"

#include <algorithm>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"

namespace {

// A function-local static exists from its first use, so the handler can be set before this file's
// other statics are initialised.
TAsk_New_Location_Field& asker() {
  static TAsk_New_Location_Field ask;
  return ask;
}

}  // namespace

void Set_Ask_New_Location_Field(TAsk_New_Location_Field ask) { asker() = std::move(ask); }

namespace {
// The lambda looks at the handler when it is called, so it reports one set after registration too.
[[maybe_unused]] const bool new_location_field_slot =
    Register_Window_Slot("Ask_New_Location_Field", [] { return static_cast<bool>(asker()); });
}  // namespace
const TAsk_New_Location_Field& Ask_New_Location_Field() { return asker(); }

const char* const TLocationFieldMap::New_Item = "< new >";

// The position in this array is the system number that Add_Coordinate_Fields uses for its flags;
// 3, for example, gives the spc_ fields. A number outside 0 to 4 gives an empty list.
const std::vector<std::string>& TLocationFieldMap::System_Fields(int system) {
  static const std::vector<std::string> systems[] = {
      {"lcs_x", "lcs_y", "lcs_unit"},
      {"dd_lon", "dd_lat"},
      {"pls_meridian", "pls_range", "pls_township", "pls_section", "pls_offset_based", "pls_x_offset", "pls_fwl",
       "pls_y_offset", "pls_fsl", "pls_description"},
      {"spc_zone", "spc_x", "spc_y", "spc_unit"},
      {"utm_datum", "utm_zone", "utm_x", "utm_y", "utm_unit"},
  };
  static const std::vector<std::string> none;
  return system >= 0 && system < 5 ? systems[system] : none;
}

void TLocationFieldMap::Load_Dictionary() {
  if (!dmDict || dmDict->CurrentPath().empty()) throw EOvError("'Location' table not found in Tables.xml");
  dmDict->RefreshTable(dmDict->cdTable);
  if (!dmDict->cdTable.Locate("TableName", {TDbValue::Text("Location")}, {true, false}))
    throw EOvError("'Location' table not found in Tables.xml");
  dmDict->RefreshTable(dmDict->cdField);
  // The old list is cleared after the checks that throw, so a missing Location table leaves the
  // previous fields in place.
  fFields.clear();
  TClientDataSet& rows = dmDict->cdField;
  for (rows.First(); !rows.Eof(); rows.Next())
    fFields.push_back({rows.FieldByName("FieldName").AsString(), rows.FieldByName("ShortDesc").AsString()});
}

// The pointer leads into fFields and is invalid after the next Load_Dictionary.
const TLocationFieldMap::TDictField* TLocationFieldMap::Field_Named(const std::string& name) const {
  for (const TDictField& field : fFields)
    if (Texts_Equal(field.Name, name, false)) return &field;
  return nullptr;
}

// A label names the field it describes; a field without a description is
// shown, and so found, by its name.
const TLocationFieldMap::TDictField* TLocationFieldMap::Field_Labelled(const std::string& label) const {
  // Descriptions are searched through the whole list before names, so a description match outranks
  // a name match that stands earlier.
  for (const TDictField& field : fFields)
    if (Texts_Equal(field.ShortDesc, label, false)) return &field;
  for (const TDictField& field : fFields)
    if (field.ShortDesc.empty() && Texts_Equal(field.Name, label, false)) return &field;
  // Reverses the substitution in Label_Of, which shows SymbolTypeId as "Symbol" when it has no
  // description.
  if (Texts_Equal(label, "Symbol", false)) return Field_Named("SymbolTypeId");
  return nullptr;
}

std::string TLocationFieldMap::Label_Of(const std::string& name) const {
  const TDictField* field = Field_Named(name);
  std::string label = field && !field->ShortDesc.empty() ? field->ShortDesc : name;
  if (label == "SymbolTypeId") label = "Symbol";
  return label;
}

bool TLocationFieldMap::Offered(const std::string& label) const {
  return std::any_of(Items.begin(), Items.end(), [&](const std::string& item) { return Texts_Equal(item, label, false); });
}

void TLocationFieldMap::Add_Item(const std::string& label) {
  if (!label.empty() && !Offered(label)) Items.push_back(label);
}

void TLocationFieldMap::Prepare(const std::vector<std::string>& titles, const std::vector<int>& entries, int name_row) {
  if (dm && dm->Connected() && !dm->qLocData.Active()) dm->SetLocData(-1);
  Load_Dictionary();
  std::vector<std::string> labels;
  dmDict->ListTableFields("Location", labels, true);

  TDbQuery* record = dm && dm->qLocData.Active() ? &dm->qLocData : nullptr;
  Rows.assign(entries.size(), {});
  for (size_t i = 0; i < entries.size(); ++i) {
    // Row 0 stands for column 2, so an untitled first row is numbered 2.
    const int column = static_cast<int>(i) + 2;
    Rows[i].Title = i < titles.size() && !titles[i].empty() ? titles[i] : Format_Text("Column %2d", column);
    if (record && entries[i] >= 0 && entries[i] < record->FieldCount())
      Rows[i].Label = Label_Of(record->Fields(entries[i]).FieldName());
  }
  // name_row counts from 1, so 1 means Rows[0]; values outside the rows are ignored. It replaces a
  // label taken from that row's entry.
  if (name_row >= 1 && name_row <= static_cast<int>(Rows.size())) Rows[name_row - 1].Label = Label_Of("Name");

  // The empty choice is placed directly because Add_Item drops empty labels.
  Items = {"", New_Item};
  Add_Item(Label_Of("SymbolTypeId"));
  Add_Item(Label_Of("GEIcon"));
  for (const std::string& label : labels) Add_Item(label);

  // This has to follow the filling of Items, or valid labels would be cleared as not offered.
  for (TRow& row : Rows)
    if (!Offered(row.Label)) row.Label.clear();
  // The first row with a label keeps it. A repeat at index 3 is reported as row 4 and then
  // cleared.
  for (size_t i = 0; i < Rows.size(); ++i) {
    if (Rows[i].Label.empty()) continue;
    for (size_t later = i + 1; later < Rows.size(); ++later)
      if (Texts_Equal(Rows[later].Label, Rows[i].Label, false)) {
        Zardoz_Show_Line_Fmt("'%s' was duplicated at row %d.", Rows[later].Label, static_cast<int>(later) + 1);
        Rows[later].Label.clear();
      }
  }
}

// The row counts from 0. Clearing the label elsewhere first keeps each field on one row; an empty
// label just clears this row.
void TLocationFieldMap::Choose(int row, const std::string& label) {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return;
  if (!label.empty())
    for (TRow& other : Rows)
      if (Texts_Equal(other.Label, label, false)) other.Label.clear();
  Rows[row].Label = label;
}

void TLocationFieldMap::Add_Coordinate_Fields(const std::array<bool, 5>& systems) {
  Load_Dictionary();
  for (int system = 0; system < 5; ++system) {
    if (!systems[system]) continue;
    for (const std::string& name : System_Fields(system)) {
      // Names the dictionary lacks are skipped. A newly offered label is also filled into rows
      // that have no label yet and whose title matches it.
      if (!Field_Named(name)) continue;
      const std::string label = Label_Of(name);
      if (Offered(label)) continue;
      Items.push_back(label);
      for (TRow& row : Rows)
        if (row.Label.empty() && Texts_Equal(row.Title, label, false)) row.Label = label;
    }
  }
}

void TLocationFieldMap::Apply(std::vector<int>& entries, int& name_row) {
  // After a field was added, the database is checked and reopened before indexes are read, since
  // they must be those of the reopened record.
  if (FieldAdded && dm) {
    dmDict->CheckDb(dm->ADOConnection1, nullptr);
    dm->CloseDatabase();
    dm->OpenDatabase();
  }
  if (dm && dm->Connected() && !dm->qLocData.Active()) dm->SetLocData(-1);
  Load_Dictionary();
  TDbQuery* record = dm && dm->qLocData.Active() ? &dm->qLocData : nullptr;
  // Both results start at -1, which is what remains for rows with no label, no dictionary field or
  // no column in the record.
  name_row = -1;
  entries.assign(Rows.size(), -1);
  for (size_t i = 0; i < Rows.size(); ++i) {
    const std::string text = Trim_Text(Rows[i].Label);
    if (text.empty() || !record) continue;
    const TDictField* field = Field_Labelled(text);
    const TDbField* column = field ? record->FindField(field->Name) : nullptr;
    if (!column) continue;
    // The Name field is reported through name_row, counted from 1, and its entry stays -1: found
    // at Rows[2], it gives name_row 3.
    if (Texts_Equal(field->Name, "Name", false))
      name_row = static_cast<int>(i) + 1;
    else
      entries[i] = column->Index();
  }
}
