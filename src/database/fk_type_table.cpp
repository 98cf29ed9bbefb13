/*
 * Supports the editing of layer type tables, whose rows are referred to by key from a table of
 * layer entries. One group of functions builds SQL that counts, moves or deletes the entries of a
 * type, or lists the other types; another rewrites the ORDER BY of a query and reads it back. The
 * bulk changes of names, numbers, colours and legend flags all pass through one loop that edits
 * and posts the rows of an open dataset.
 */
#include "database/fk_type_table.h"

#include <algorithm>
#include <cctype>

#include "platform/errors/ov_error.h"
#include "core/text_utilities.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace {

// Table and field names cannot be passed as query parameters, so they are put into the SQL text in
// brackets. A bracket inside the name would end the quoting early, hence the throw; key values go
// in as parameters instead.
std::string Bracketed_fk_type_table(const std::string& name) {
  if (name.empty() || name.find_first_of("[]") != std::string::npos)
    throw EOvError("Invalid table or field name \"" + name + "\"");
  return "[" + name + "]";
}

void Post_Pending(TDbQuery& types) {
  if (types.State() == TDataSetState::dsEdit || types.State() == TDataSetState::dsInsert) types.Post();
}

// Runs the change on every row, posting each, and returns to the first row.
void For_Each_Row(TDbQuery& types, const std::function<void(TDbQuery&)>& change) {
  // An edit the user has begun is posted first. This stands before DisableControls, so if the post
  // fails the exception leaves with the controls still enabled.
  Post_Pending(types);
  types.DisableControls();
  try {
    for (types.First(); !types.Eof(); types.Next()) {
      types.Edit();
      change(types);
      types.Post();
    }
  } catch (...) {
    // A row left half edited is cancelled before the error goes on, and EnableControls must match
    // the DisableControls above on this path too. Rows posted before the failure are not rolled
    // back here.
    if (types.State() != TDataSetState::dsBrowse && types.Active()) types.Cancel();
    types.EnableControls();
    throw;
  }
  types.EnableControls();
  types.First();
}

}  // namespace

// Gives the entries table, the type table and the key column, in that order. The key cannot be
// derived from the table name: WellConstructionType is keyed by WellConstTypeId. A kind without a
// type table throws.
TFkTableNames Fk_Table_Names(TLayerTrackType kind) {
  switch (kind) {
    case lttAquifer: return {"Aquifer", "AquiferType", "AquiferTypeId"};
    case lttBitmap: return {"Bitmap", "BitmapType", "BitmapTypeId"};
    case lttLith: return {"Lithology", "LithType", "LithTypeId"};
    case lttStrat: return {"Stratigraphy", "StratType", "StratTypeId"};
    case lttWellConst: return {"WellConstruction", "WellConstructionType", "WellConstTypeId"};
    default: throw EOvError("Assertion failed: a layer kind is required");
  }
}

int Fk_Count_Related(TDbConnection& connection, const std::string& fkTableName, const std::string& KeyField,
                     std::int64_t key) {
  TDbQuery query(connection);
  query.SetSQL("SELECT Count(*) FROM " + Bracketed_fk_type_table(fkTableName) + " WHERE " + Bracketed_fk_type_table(KeyField) + " = :key");
  query.ParamByName("key").Value = TDbValue::Integer(key);
  query.Open();
  // Count(*) without grouping returns one row even when nothing matches, so the first field can be
  // read without a check for an empty result.
  return static_cast<int>(query.Fields(0).AsInteger());
}

// Leaves out the type given by key, so the list holds only types its entries could be moved to. It
// is empty when that type is the only one.
std::vector<std::pair<std::int64_t, std::string>> Fk_Other_Types(TDbConnection& connection,
                                                                  const std::string& TableName,
                                                                  const std::string& KeyField, std::int64_t key) {
  TDbQuery query(connection);
  query.SetSQL("SELECT " + Bracketed_fk_type_table(KeyField) + ", [Name] FROM " + Bracketed_fk_type_table(TableName) + " WHERE " +
               Bracketed_fk_type_table(KeyField) + " <> :key ORDER BY [Name]");
  query.ParamByName("key").Value = TDbValue::Integer(key);
  query.Open();
  std::vector<std::pair<std::int64_t, std::string>> types;
  for (; !query.Eof(); query.Next()) types.emplace_back(query.Fields(0).AsInteger(), query.Fields(1).AsString());
  return types;
}

// Moves every entry of old_key to new_key in one statement; the type row itself is not touched.
void Fk_Change_Entries(TDbConnection& connection, const std::string& fkTableName, const std::string& KeyField,
                       std::int64_t new_key, std::int64_t old_key) {
  connection.Execute("UPDATE " + Bracketed_fk_type_table(fkTableName) + " SET " + Bracketed_fk_type_table(KeyField) + " = :new_key WHERE " +
                         Bracketed_fk_type_table(KeyField) + " = :old_key",
                     {{"new_key", TDbValue::Integer(new_key)}, {"old_key", TDbValue::Integer(old_key)}});
}

void Fk_Delete_Entries(TDbConnection& connection, const std::string& fkTableName, const std::string& KeyField,
                       std::int64_t old_key) {
  connection.Execute("DELETE FROM " + Bracketed_fk_type_table(fkTableName) + " WHERE " + Bracketed_fk_type_table(KeyField) + " = :old_key",
                     {{"old_key", TDbValue::Integer(old_key)}});
}

// Rows without a GValue fall into one group in SQL, so two of them count as a duplicate as well.
bool Fk_Has_Duplicate_GValues(TDbConnection& connection, const std::string& TableName) {
  TDbQuery query(connection);
  query.SetSQL("SELECT [GValue], Count(*) FROM " + Bracketed_fk_type_table(TableName) + " GROUP BY [GValue] HAVING Count(*) > 1");
  query.Open();
  return !query.IsEmpty();
}

// Upper-casing lets the search find an ORDER BY written in any case; everything from there on is
// replaced. The field name is added afterwards and keeps its case: "select * from [LithType] order
// by [Name]" with GValue becomes "SELECT * FROM [LITHTYPE] ORDER BY [GValue]".
std::string Fk_Sorted_SQL(const std::string& sql, const std::string& field_name) {
  std::string text = Upper_Case(sql);
  const auto order = text.find(" ORDER BY ");
  if (order != std::string::npos) text.erase(order);
  return text + " ORDER BY " + Bracketed_fk_type_table(field_name);
}

// Reads back what Fk_Sorted_SQL wrote, GValue in that example. The search is case-sensitive, and
// only the first bracketed name after ORDER BY is returned; without one the result is empty.
std::string Fk_Sort_Field(const std::string& sql) {
  const auto order = sql.find(" ORDER BY ");
  if (order == std::string::npos) return {};
  const auto open = sql.find('[', order);
  if (open == std::string::npos) return {};
  const auto close = sql.find(']', open);
  if (close == std::string::npos) return {};
  return sql.substr(open + 1, close - open - 1);
}

std::string Fk_Plural(const std::string& title) {
  if (!title.empty() && (title.back() == 's' || title.back() == 'S')) return title;
  return title + "s";
}

void Fk_Change_Case(TDbQuery& types, TFkCase change) {
  For_Each_Row(types, [change](TDbQuery& row) {
    TDbField& name = row.FieldByName("Name");
    const std::string text = name.AsString();
    switch (change) {
      case TFkCase::Proper: name.SetAsString(Proper_Case(text)); break;
      case TFkCase::Upper: name.SetAsString(Upper_Case(text)); break;
      case TFkCase::Lower: name.SetAsString(Lower_Case(text)); break;
    }
  });
}

// Numbers the rows 1, 2, 3 and so on in the order the dataset currently has, so the sorting chosen
// beforehand decides the result.
void Fk_Renumber(TDbQuery& types) {
  int value = 0;
  For_Each_Row(types, [&value](TDbQuery& row) { row.FieldByName("GValue").SetAsFloat(++value); });
}

// The colour function is called once for each row, so it can give every type a different colour.
void Fk_Recolor(TDbQuery& types, const std::function<int()>& colour) {
  For_Each_Row(types, [&colour](TDbQuery& row) { row.FieldByName("Background").SetAsInteger(colour()); });
}

void Fk_Set_Legend(TDbQuery& types, bool only_used, const std::string& fkTableName, const std::string& KeyField) {
  For_Each_Row(types, [&](TDbQuery& row) {
    bool show = true;
    // The first column of the dataset must be the type's key, as it is read by position. With
    // only_used a count query runs for each row; otherwise every type is shown.
    if (only_used) show = Fk_Count_Related(row.Connection(), fkTableName, KeyField, row.Fields(0).AsInteger()) > 0;
    row.FieldByName("ShowInLegend").SetAsBoolean(show);
  });
}
