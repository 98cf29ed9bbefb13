/*
 * Builds an editable list of a table's fields from the data dictionary and writes the user's
 * changes back to it. SetTableName comes first, then Load, which positions the dictionary's
 * datasets and turns Field rows into entries; Apply, Store_Edit and Delete_Entry later find those
 * rows again by field id or tab column. Foreign-key entries have id 0 and live in the tab column
 * alone. For Location, entries are also grouped into pages, and the tab column's caption holds the
 * page name while the field's own label stays in its Field row. The methods work through the
 * dictionary's shared cursors, so the current row of those datasets changes with nearly each call.
 */
#include "borehole_manager/opt_loc_fields.h"

#include <algorithm>
#include <cctype>

#include "borehole_manager/opt_field_templates.h"
#include "core/db/db_connection.h"
#include "core/db/sql_tokens.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "platform/errors/ov_error.h"

namespace {

// Null counts as false, so an unset flag in the dictionary never turns a rule on.
bool Flag(TClientDataSet& ds, const char* name) {
  const TField& field = ds.FieldByName(name);
  return !field.IsNull() && field.AsBoolean();
}

int Integer_Of(TClientDataSet& ds, const char* name) {
  const TField& field = ds.FieldByName(name);
  return field.IsNull() ? 0 : static_cast<int>(field.AsInteger());
}

// The types whose Size also serves as the display width; other types get a width of -1 when their
// entry is made.
bool Is_Text_Type(const std::string& type) { return Sql_Same_Name(type, "String") || Sql_Same_Name(type, "List"); }

// An edit that is either posted or cancelled.
template <typename Fill>
void Edit_Row(TClientDataSet& ds, bool append, Fill fill) {
  Post_Row(ds, append ? TRowStart::Append : TRowStart::Edit, fill);
}

}  // namespace

// The scan covers the first character too, so a locale-dependent letter that passes isalpha is
// still refused by the ASCII test. "Depth_2" passes; "2Depth", "_Depth" and "Depth 2" do not. The
// limit of 50 equals the FieldName width of the template catalogue.
bool Is_Field_Identifier(const std::string& name) {
  if (name.empty() || name.size() > 50 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && (std::isalnum(u) || c == '_');
  });
}

// Gives a negative, zero or positive result. The common length is compared first and a shorter
// name wins a tie, so "Geo" comes before "Geology" and an empty group before all others. ColIndex
// decides within groups that are equal ignoring case.
int TOptsComparer::Compare(const TOptField& left, const TOptField& right) {
  const size_t n = std::min(left.Group.size(), right.Group.size());
  for (size_t i = 0; i < n; ++i) {
    const int a = std::tolower(static_cast<unsigned char>(left.Group[i]));
    const int b = std::tolower(static_cast<unsigned char>(right.Group[i]));
    if (a != b) return a - b;
  }
  if (left.Group.size() != right.Group.size()) return left.Group.size() < right.Group.size() ? -1 : 1;
  return left.ColIndex - right.ColIndex;
}

// Call this before Load. The Location flag set here decides whether entries get groups, sorting
// and numbering.
void TOptLocFields::SetTableName(const std::string& name) {
  fTable = name;
  fIsLocTable = Sql_Same_Name(name, "Location");
}

// The first spelling of a group is kept: adding "survey" after "Survey" changes nothing. Empty
// names are ignored, so ungrouped entries add no page.
void TOptLocFields::Add_Group(const std::string& group) {
  if (group.empty()) return;
  for (const std::string& known : Groups)
    if (Sql_Same_Name(known, group)) return;
  Groups.push_back(group);
  std::sort(Groups.begin(), Groups.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
}

// Guards the tab column lookups: the current tab sheet can belong to another table when this one
// has none, and its columns must not be read or edited.
bool TOptLocFields::Tab_Sheet_Positioned() {
  return fDict.cdTabSheet.Active() && !fDict.cdTabSheet.IsEmpty() &&
         Sql_Same_Name(fDict.cdTabSheet.FieldByName("TableName").AsString(), fTable);
}

// The key includes TabId because the same field name can occur on several sheets. On success the
// found row is current in cdTabColumn, and callers read or edit it straight away.
bool TOptLocFields::Locate_Tab_Column(const std::string& field_name) {
  if (!Tab_Sheet_Positioned()) return false;
  if (!fDict.cdTabColumn.Active()) fDict.cdTabColumn.Open();
  return fDict.cdTabColumn.Locate(
      "TabId;FieldName", {fDict.cdTabSheet.FieldByName("TabId").Value(), TDbValue::Text(field_name)}, {true, false});
}

// The test for 0 comes first, so a foreign-key entry never reaches the lookup.
bool TOptLocFields::Locate_Field(const TOptField& entry) {
  return entry.FieldId != 0 && fDict.cdField.Locate("FieldId", {TDbValue::Integer(entry.FieldId)});
}

// Clears both lists before reading, so a table missing from the dictionary leaves them empty. The
// tab sheet must be positioned before the loop, because making an entry looks up its tab column.
void TOptLocFields::Load() {
  if (fTable.empty()) throw EOvError("Table name was not set.");
  Opts.clear();
  Groups.clear();
  try {
    fDict.PositionCdTabSheet(fTable);
  } catch (const EOvError&) {
    // A table without a tab sheet lists its fields without tab columns.
  }
  if (!fDict.cdTable.Active()) fDict.cdTable.Open();
  if (!fDict.cdTable.Locate("TableName", {TDbValue::Text(fTable)}, {true, false})) return;
  TClientDataSet& field = fDict.cdField;
  fDict.RefreshTable(field);
  for (field.First(); !field.Eof(); field.Next()) {
    // A field is fixed when it is both required and IsOV, not editable, or computed. A required
    // field the user added is therefore still free to change.
    const bool fixed =
        (Flag(field, "IsRequired") && Flag(field, "IsOV")) || !Flag(field, "IsEditable") || Flag(field, "IsComputed");
    // Free fields are listed as enabled. Fixed ones are listed as disabled if they are required
    // and displayed, or are foreign keys other than BhId; the remaining fixed fields are left out.
    if (!fixed)
      Add_Entry_From_Current(true);
    else if (Flag(field, "IsRequired") && Flag(field, "IsDisplayed"))
      Add_Entry_From_Current(false);
    else if (Flag(field, "IsForeignKey") && !Sql_Same_Name(field.FieldByName("FieldName").AsString(), "BhId"))
      Add_Entry_From_Current(false);
  }
  Sort_And_Number();
}

// Reads the current row of cdField and leaves that cursor where it is, which lets Load call it
// from inside its loop. Internal fields and "Comments" give no entry.
bool TOptLocFields::Add_Entry_From_Current(bool enabled) {
  TClientDataSet& field = fDict.cdField;
  if (Flag(field, "IsInternal") || Sql_Same_Name(field.FieldByName("FieldName").AsString(), "Comments")) return false;
  TOptField entry;
  entry.Enabled = enabled;
  if (Flag(field, "IsForeignKey")) {
    // A foreign key's tab column carries the name of the referenced table, not of the key field.
    // The table id is therefore turned into a name first, and without a matching column there is
    // no entry.
    const TDbValue foreign =
        fDict.cdForeignTable.Active()
            ? fDict.cdForeignTable.Lookup("TableId", {field.FieldByName("ForeignTableId").Value()}, "TableName")
            : TDbValue::Null();
    if (foreign.IsNull() || !Locate_Tab_Column(foreign.AsString())) return false;
    TClientDataSet& column = fDict.cdTabColumn;
    entry.FieldName = column.FieldByName("FieldName").AsString();
    entry.Visible = true;
    // The id 0 steers later work: Apply and Store_Edit then write to the tab column, and
    // Delete_Entry refuses.
    entry.FieldId = 0;
    entry.Name = column.FieldByName("Caption").AsString();
    // A foreign-key entry on Location forms a page of its own, named by its caption.
    if (fIsLocTable && enabled) {
      entry.Group = entry.Name;
      entry.Width = Integer_Of(column, "Width");
      entry.ColIndex = Integer_Of(column, "ColIndex");
      Add_Group(entry.Group);
    }
  } else {
    entry.FieldName = field.FieldByName("FieldName").AsString();
    entry.Visible = Flag(field, "IsDisplayed");
    entry.FieldId = field.FieldByName("FieldId").AsInteger();
    entry.Name = field.FieldByName("ShortDesc").AsString();
    entry.Size = Integer_Of(field, "Size");
    entry.Width = Is_Text_Type(field.FieldByName("ColType").AsString()) ? entry.Size : -1;
    if (fIsLocTable && enabled) {
      // An existing tab column supplies page, width and order. A field without one goes to the
      // "Optional" page, ordered by its position in the dictionary.
      if (Locate_Tab_Column(entry.FieldName)) {
        entry.Group = fDict.cdTabColumn.FieldByName("Caption").AsString();
        entry.Width = Integer_Of(fDict.cdTabColumn, "Width");
        entry.ColIndex = Integer_Of(fDict.cdTabColumn, "ColIndex");
      } else {
        entry.Group = "Optional";
        entry.Width = entry.Size;
        entry.ColIndex = Integer_Of(field, "ColOrder");
      }
      Add_Group(entry.Group);
    }
  }
  Opts.push_back(entry);
  return true;
}

// Closes the gaps in each group: Geo with 4 and 9 and Survey with 2 become Geo 0 and 1, Survey 0.
// The stable sort leaves entries with equal group and index in their present order.
void TOptLocFields::Sort_And_Number() {
  if (!fIsLocTable) return;
  std::stable_sort(Opts.begin(), Opts.end(),
                   [](const TOptField& a, const TOptField& b) { return TOptsComparer::Compare(a, b) < 0; });
  std::string previous;
  int number = 0;
  for (size_t i = 0; i < Opts.size(); ++i) {
    TOptField& entry = Opts[i];
    // The test on i is needed because previous starts empty and would match a first entry without
    // a group.
    number = i > 0 && Sql_Same_Name(entry.Group, previous) ? number + 1 : 0;
    previous = entry.Group;
    if (!entry.Group.empty()) entry.ColIndex = number;
  }
}

// Ungrouped entries sort to the front for Location, so the first one with a group marks the start
// of the editable part. Other tables are not sorted, so the Enabled flag decides.
int TOptLocFields::First_Cursor_Entry() const {
  for (size_t i = 0; i < Opts.size(); ++i)
    if (fIsLocTable ? !Opts[i].Group.empty() : Opts[i].Enabled) return static_cast<int>(i);
  return -1;
}

// Numbers the entries first, so the ColIndex written below matches the order within each page.
// Entries whose rows can't be found are skipped and the rest are still written.
void TOptLocFields::Apply() {
  FieldsModified = true;
  Sort_And_Number();
  TClientDataSet& field = fDict.cdField;
  TClientDataSet& column = fDict.cdTabColumn;
  for (const TOptField& entry : Opts) {
    // A foreign-key entry has no Field row to update; its label is the caption of its tab column.
    if (entry.FieldId == 0) {
      if (Locate_Tab_Column(entry.FieldName))
        Edit_Row(column, false, [&] {
          column.FieldByName("Caption").SetAsString(entry.Name);
          column.FieldByName("Visible").SetAsBoolean(true);
        });
      continue;
    }
    if (!Locate_Field(entry)) continue;
    Edit_Row(field, false, [&] {
      // A disabled entry is written as displayed whatever its check says, since the user can't
      // change it.
      field.FieldByName("IsDisplayed").SetAsBoolean(!entry.Enabled || entry.Visible);
      field.FieldByName("ShortDesc").SetAsString(entry.Name);
    });
    if (!entry.Enabled || !Tab_Sheet_Positioned()) continue;
    const bool found = Locate_Tab_Column(entry.FieldName);
    // A field without a tab column gets a new row; one that has it is edited in place, so no
    // duplicate arises.
    Edit_Row(column, !found, [&] {
      // Outside Location, name and width are set just when the row is new, so an existing column
      // keeps its width.
      if (!found && !fIsLocTable) {
        column.FieldByName("FieldName").SetAsString(entry.FieldName);
        column.FieldByName("Width").SetAsInteger(entry.Width);
      }
      // For Location the caption is the page name, which Add_Entry_From_Current reads back as the
      // group. For other tables it is the label.
      if (fIsLocTable) {
        column.FieldByName("FieldName").SetAsString(entry.FieldName);
        column.FieldByName("Visible").SetAsBoolean(entry.Visible);
        column.FieldByName("ColIndex").SetAsInteger(entry.ColIndex);
        column.FieldByName("Width").SetAsInteger(entry.Width);
        column.FieldByName("Caption").SetAsString(entry.Group);
      } else {
        column.FieldByName("Caption").SetAsString(entry.Name);
        column.FieldByName("Visible").SetAsBoolean(entry.Visible);
      }
    });
  }
}

// The checks run in a fixed order: the field must be located before its IsOV flag can be read from
// the current row, and the question comes after all refusals.
bool TOptLocFields::Delete_Entry(size_t index, TDbConnection& connection,
                                 const std::function<bool(const std::string& question)>& confirm) {
  if (index >= Opts.size()) {
    Report_Run_Note("No field is selected");
    return false;
  }
  // A copy, not a reference, so the names stay usable whatever happens to the list.
  const TOptField entry = Opts[index];
  if (entry.FieldId == 0) {
    Zardoz_Error_Fmt("The field \"%s\" is foreign key reference and cannot be deleted ", entry.Name);
    return false;
  }
  if (!Locate_Field(entry)) {
    Zardoz_Error_Fmt("Internal Consistency Error: Cannot find field \"%s\" in the Data Dictionary ", entry.Name);
    return false;
  }
  if (Flag(fDict.cdField, "IsOV")) {
    Zardoz_Error_Fmt(
        "The field \"%s\" is required by Orvane and cannot be deleted.  You may hide it by un-checking it.",
        entry.Name);
    return false;
  }
  const std::string question =
      "Are you sure you want to delete the field \"" + entry.Name + "\".  This action cannot be undone.";
  if (!confirm) {
    Report_Run_Request(Yes_No_Request("", question));
    return false;
  }
  if (!confirm(question)) return false;
  // The entry leaves the list after the dictionary reports success, so a failed deletion still
  // shows the field.
  if (!fDict.DeleteField(connection, fTable, entry.FieldName, false)) return false;
  FieldsModified = true;
  Opts.erase(Opts.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

// The edit is written to the dictionary before the entry, so a field that can't be found leaves
// the entry as it was. An index past the end gives false without a message.
bool TOptLocFields::Store_Edit(size_t index, const std::string& label, const std::string& description, int size) {
  if (index >= Opts.size()) return false;
  TOptField& entry = Opts[index];
  // A foreign-key entry takes the label alone; description and size are ignored.
  if (entry.FieldId == 0) {
    if (!Locate_Tab_Column(entry.FieldName)) return false;
    FieldsModified = true;
    Edit_Row(fDict.cdTabColumn, false, [&] { fDict.cdTabColumn.FieldByName("Caption").SetAsString(label); });
    entry.Name = label;
    return true;
  }
  if (!Locate_Field(entry)) {
    Zardoz_Error("Internal Consistency Error: Cannot find field in the Data Dictionary: " + entry.Name);
    return false;
  }
  TClientDataSet& field = fDict.cdField;
  // The size applies to "String" alone here, although "List" also counts as text when the width is
  // first set. A size of 80 for a String field sets both Size and Width of its entry to 80.
  const bool text = Sql_Same_Name(field.FieldByName("ColType").AsString(), "String");
  Edit_Row(field, false, [&] {
    field.FieldByName("ShortDesc").SetAsString(label);
    field.FieldByName("LongDesc").SetAsString(description);
    if (text) field.FieldByName("Size").SetAsInteger(size);
  });
  if (text) entry.Size = entry.Width = size;
  entry.Name = label;
  return true;
}

// Both flags are set before the first field is added, so they hold even when a later one fails.
// New entries sit at the end of the list until Sort_And_Number runs.
bool TOptLocFields::Add_Templates(TOptFieldTemplates& templates, const std::vector<std::int64_t>& ids) {
  FieldsModified = true;
  if (!ids.empty()) AddedField = true;
  fDict.PositionCdTabSheet("Location");
  TClientDataSet& row = templates.cdOptfield;
  for (const std::int64_t id : ids) {
    // Moves the catalogue's cursor; row is that same dataset, so the reads below come from the
    // located template.
    if (!templates.Locate_Id(id)) {
      Zardoz_Error_Fmt("The new field could not be found (FieldId=%d).", id);
      return false;
    }
    const std::string field_name = row.FieldByName("FieldName").AsString();
    const std::string short_desc = row.FieldByName("ShortDesc").AsString();
    const TDbValue type = fDict.cdFieldType.Lookup("FieldTypeId", {row.FieldByName("ColTypeId").Value()}, "Name");
    const int size = row.FieldByName("Size").IsNull() ? 0 : static_cast<int>(row.FieldByName("Size").AsInteger());
    // Only a plain identifier may become a column, whatever the file holds.
    if (type.IsNull() || !Is_Field_Identifier(field_name) ||
        !fDict.AddAField("Location", field_name, short_desc, row.FieldByName("LongDesc").AsString(), type.AsString(),
                         true, size == 0 ? 50 : size, false)) {
      Zardoz_Error_Fmt("The field %s could not be added (%s).", short_desc, field_name);
      return false;
    }
    // Add_Entry_From_Current works on the current Field row, so this step relies on AddAField
    // leaving the new field current. The count is compared because the row may give no entry, and
    // back() would then be an older one.
    const size_t before = Opts.size();
    Add_Entry_From_Current(true);
    if (Opts.size() > before) {
      const std::string industry = row.FieldByName("Industry").AsString();
      // The template's industry replaces the default page, so fields of one industry end up on a
      // page together.
      if (!industry.empty()) Opts.back().Group = industry;
      Add_Group(Opts.back().Group);
    }
  }
  return true;
}
