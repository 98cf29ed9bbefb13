#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/track_kinds.h"

class TDbConnection;
class TDbQuery;

// The work of the type-table editor that needs no window: which tables a
// layer kind joins, how many data rows use a type, what happens to them
// when the type goes, and the bulk edits of a type table. Table and field
// names go into the statements between brackets and are refused when they
// hold one; keys are always bound values.

// The data table, its type table and the key they share.
struct TFkTableNames {
  std::string fkTableName;  // "Lithology"
  std::string TableName;    // "LithType"
  std::string KeyField;     // "LithTypeId"
};

// EOvError for lttUnknown.
TFkTableNames Fk_Table_Names(TLayerTrackType kind);

// Data rows of fkTableName whose KeyField holds the key.
int Fk_Count_Related(TDbConnection& connection, const std::string& fkTableName, const std::string& KeyField,
                     std::int64_t key);
// Every other type of the table as (key, Name), ordered by Name.
std::vector<std::pair<std::int64_t, std::string>> Fk_Other_Types(TDbConnection& connection,
                                                                  const std::string& TableName,
                                                                  const std::string& KeyField, std::int64_t key);
// The data rows of the old type move to the new one, or go.
void Fk_Change_Entries(TDbConnection& connection, const std::string& fkTableName, const std::string& KeyField,
                       std::int64_t new_key, std::int64_t old_key);
void Fk_Delete_Entries(TDbConnection& connection, const std::string& fkTableName, const std::string& KeyField,
                       std::int64_t old_key);

// Whether two types of the table share a GValue.
bool Fk_Has_Duplicate_GValues(TDbConnection& connection, const std::string& TableName);

// The title-click sort: the statement in upper case, without its ORDER BY,
// ordered by the field.
std::string Fk_Sorted_SQL(const std::string& sql, const std::string& field_name);
// The field a statement is ordered by, as Fk_Sorted_SQL wrote it (upper
// case); empty when it has no bracketed ORDER BY.
std::string Fk_Sort_Field(const std::string& sql);
// "Units" stays "Units"; "Lithology" becomes "Lithologys", as the question
// about duplicate values says it.
std::string Fk_Plural(const std::string& title);

enum class TFkCase { Proper, Upper, Lower };

// Row by row, posted; the dataset ends on its first row. A pending edit is
// posted first.
void Fk_Change_Case(TDbQuery& types, TFkCase change);
// GValue 1, 2, 3 ... in the dataset's order.
void Fk_Renumber(TDbQuery& types);
// Background := the colour the function gives for each row.
void Fk_Recolor(TDbQuery& types, const std::function<int()>& colour);
// ShowInLegend true on every row, or (only_used) true exactly on the types
// that data rows of fkTableName use.
void Fk_Set_Legend(TDbQuery& types, bool only_used, const std::string& fkTableName, const std::string& KeyField);
