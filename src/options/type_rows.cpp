/*
 * Searches and prepares rows of an open query by moving its cursor, so a lookup can change the
 * caller's current row.
 */
#include "options/type_rows.h"

#include "platform/errors/ov_error.h"
#include "core/db/db_query.h"

std::string Type_Row_Name(TDbQuery& rows, std::int32_t id) {
  // A match leaves the cursor on the row found, a miss leaves it past the last row.
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.Fields(0).AsInteger() == id) return rows.FieldByName("Name").AsString();
  return {};
}

std::int32_t Locate_Type_Row(TDbQuery& rows, const std::string& name) {
  TLocateOptions options;
  options.CaseInsensitive = true;
  if (!rows.Locate("Name", {TDbValue::Text(name)}, options)) return -1;
  // Reads the id from the row Locate has just moved to.
  return static_cast<std::int32_t>(rows.Fields(0).AsInteger());
}

TDbField& Type_Row_Field_For_Write(TDbQuery& rows, const std::string& field, bool read_only) {
  if (read_only) throw EOvError("The type table is open read-only here; \"" + field + "\" was not changed.");
  if (rows.State() != TDataSetState::dsEdit && rows.State() != TDataSetState::dsInsert) rows.Edit();
  return rows.FieldByName(field);
}
