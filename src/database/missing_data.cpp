/*
 * Counts rows in the project database to find out why wanted data is absent, and words the first
 * reason found. The checks run from broad to narrow: boreholes, rows of the type, rows of enabled
 * boreholes, values that are not null. An empty text means no reason was found, which is also the
 * answer without a connected data module.
 */
#include "database/missing_data.h"

#include <cstdint>

#include "core/db/db_query.h"
#include "database/dm.h"
#include "database/provider_supp.h"

namespace {

std::int64_t count_of(const std::string& sql, int type_id) {
  TDbQuery query(dm->ADOConnection1);
  query.SetSQL(dm->ProviderSupp().AdjustQueryString(sql));
  // Each parameter is bound only when the statement names it; callers without :type pass an id
  // that goes unused.
  if (sql.find(":val") != std::string::npos) query.ParamByName("val").Value = TDbValue::Boolean(true);
  if (sql.find(":type") != std::string::npos) query.ParamByName("type").Value = TDbValue::Integer(type_id);
  query.Open();
  const std::int64_t count = query.IsEmpty() ? 0 : query.Fields(0).AsInteger();
  query.Close();
  return count;
}

}  // namespace

bool Project_Has_Row(const std::string& table, const std::string& id_field, int id) {
  // Without a connection the answer is the same as for an absent row.
  if (!dm || !dm->Connected()) return false;
  return count_of("SELECT Count(*) FROM [" + table + "] WHERE [" + id_field + "] = :type", id) > 0;
}

std::string Missing_Borehole_Reason() {
  if (!dm || !dm->Connected()) return {};
  // Counted anew: the borehole list of the data module may not yet hold
  // rows another step has just added.
  if (count_of("SELECT Count(*) FROM [Location]", -1) == 0) return "the project has no borehole";
  if (dm->enabled_logs() == 0) return "no enabled borehole";
  return {};
}

std::string Missing_Data_Reason(const TMissing_Data_Query& query) {
  if (!dm || !dm->Connected()) return {};
  if (query.Enabled_Only) {
    if (std::string reason = Missing_Borehole_Reason(); !reason.empty()) return reason;
  } else if (count_of("SELECT Count(*) FROM [Location]", -1) == 0) {
    return "the project has no borehole";
  }
  // A filter needs both a field name and an id other than -1.
  const bool typed = !query.Type_Field.empty() && query.Type_Id != -1;
  const std::string type_filter = typed ? " AND T.[" + query.Type_Field + "] = :type" : "";
  // The constant condition lets each further filter be appended with AND.
  const std::string all_rows = "SELECT Count(*) FROM [" + query.Table + "] T WHERE 1 = 1" + type_filter;
  if (count_of(all_rows, query.Type_Id) == 0) return "the project has no " + query.What;
  std::string rows = all_rows;
  if (query.Enabled_Only) {
    rows = "SELECT Count(*) FROM [" + query.Table +
           "] T INNER JOIN [Location] L ON T.[BhId] = L.[BhId] WHERE L.[Enabled] = :val" + type_filter;
    if (count_of(rows, query.Type_Id) == 0) return "no enabled borehole has " + query.What;
  }
  // Here rows is the narrowest count made so far, joined to the enabled boreholes when those were
  // asked for.
  if (!query.Value_Field.empty() &&
      count_of(rows + " AND T.[" + query.Value_Field + "] IS NOT NULL", query.Type_Id) == 0)
    return "every value is null (" + query.What + (query.Enabled_Only ? " of the enabled boreholes)" : ")");
  return {};
}
