/*
 * Turns the current row's fields into cell text and typed cell text back into field values. Both
 * directions split on the field's kind: composites go through one shared list of part columns,
 * lookups through the lookup dataset, floats through the user's number format, and the rest as
 * plain text. Writing only sets values on the dataset; posting the row is left to the caller.
 */
#include "database/edit_grid_cells.h"

#include <vector>

#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "database/edit_fields.h"
#include "core/db/db_error.h"

namespace {

// The order of each list is the order of the parts in the cell, for reading and writing alike, so
// changing it changes what a typed text means. Null marks a field that is not composite.
const std::vector<std::string>* Parts_Of(const std::string& kind) {
  static const std::vector<std::string> symbol = {"SymbolTypeId", "Color"};
  static const std::vector<std::string> line = {"LineStyle", "LineWidth", "LineColor"};
  static const std::vector<std::string> pattern = {"PatternTypeId", "PatternSize", "Background", "Foreground",
                                                   "PatternThick"};
  if (kind == "TSymbolField") return &symbol;
  if (kind == "TLineField") return &line;
  if (kind == "TPatternField") return &pattern;
  return nullptr;
}

std::string Text_Of(TDbQuery& data, const std::string& name) {
  TDbField* field = data.FindField(name);
  return field && !field->IsNull() ? field->AsString() : std::string();
}

// An emptied cell stores null, not an empty string.
void Set_Text(TDbField& field, const std::string& text) {
  if (text.empty())
    field.Clear();
  else
    field.SetAsString(text);
}

std::string Display_Name(const TEditField& field) {
  return field.DisplayLabel.empty() ? field.FieldName : field.DisplayLabel;
}

}  // namespace

std::string FieldToCellText(TEditField& field) {
  const TDbValue value = field.Value();
  // For a composite the field's own value decides: when it is null the cell stays blank, even if
  // other part columns hold something.
  if (value.IsNull()) return {};
  if (const auto* parts = Parts_Of(field.ClassName())) {
    std::string text;
    // A null part leaves its place empty but keeps its slash, as in "3//255", so the later parts
    // still read back into their own columns.
    for (size_t i = 0; i < parts->size(); ++i) text += (i ? "/" : "") + Text_Of(field.DataSet(), (*parts)[i]);
    return text;
  }
  return value.AsString();
}

void CellTextToField(TEditField& field, const std::string& text) {
  TDictDataSet& data = field.DataSet();
  const std::string kind = field.ClassName();
  if (field.FieldKind == TEditFieldKind::fkLookup) {
    if (!field.LookupDataSet) throw EDbError("The lookup of " + Display_Name(field) + " has no dataset.");
    if (Trim_Text(text).empty()) throw EDbError("The value for " + Display_Name(field) + " cannot be blank.");
    const std::optional<TDbValue> key = Lookup_Key_Of(field, text);
    if (!key) throw EDbError("Could not find \"" + text + "\" in " + Display_Name(field));
    // The typed name is never stored; the row takes the key, and the lookup field then shows the
    // name through it.
    data.FieldByName(field.KeyFields).SetValue(*key);
    return;
  }
  if (const auto* parts = Parts_Of(kind)) {
    std::string rest = text;
    // For a line type, "2/1/255" gives LineStyle 2, LineWidth 1 and LineColor 255. With "2" alone
    // the rest runs empty and the other two columns are cleared; a fourth part would be dropped. A
    // column missing from the query still uses up its part.
    for (const std::string& name : *parts) {
      const auto slash = rest.find('/');
      const std::string part = rest.substr(0, slash);
      rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
      if (TDbField* target = data.FindField(name)) Set_Text(*target, part);
    }
    return;
  }
  TDbField& target = data.FieldByName(field.FieldName);
  if (kind == "TFloatField") {
    // Separators go before the decimal sign is changed: where "." groups thousands and "," is the
    // decimal sign, "1.234,5" becomes "1234,5" and then "1234.5". In the other order the new "."
    // would be taken for a separator.
    std::string number = Remove_Thousand_Separators(text);
    const std::string& decimal = Process_Format_Settings().DecimalSeparator;
    if (!decimal.empty() && decimal != ".")
      for (auto at = number.find(decimal); at != std::string::npos; at = number.find(decimal, at + 1))
        number.replace(at, decimal.size(), ".");
    Set_Text(target, number);
    return;
  }
  Set_Text(target, text);
}

std::optional<TDbValue> Lookup_Key_Of(TEditField& field, const std::string& text) {
  TDictDataSet* lookup = field.LookupDataSet;
  const std::string name = Trim_Text(text);
  if (!lookup || name.empty()) return std::nullopt;
  const TLocateOptions ignoring_case{true, false};
  if (!lookup->Active()) lookup->Open();
  if (!lookup->Locate(field.LookupResultField, {TDbValue::Text(name)}, ignoring_case)) {
    // Closing and opening runs the query again, which costs a read only when the name was not
    // found.
    lookup->Close();
    lookup->Open();
    if (!lookup->Locate(field.LookupResultField, {TDbValue::Text(name)}, ignoring_case)) return std::nullopt;
  }
  return lookup->FieldByName(field.LookupKeyFields).Value();
}
