/*
 * Compares the wanted fields with the columns that the Location table has, enters the lacking ones
 * in the open data dictionary, and then lets the dictionary check the database.
 */
#include "import_export/las/las_location_fields.h"

#include "platform/errors/ov_error.h"
#include "core/text_utilities.h"
#include "database/dict_data.h"
#include "core/db/db_catalog.h"
#include "core/db/db_connection.h"

TNewLocationField Location_Comments_Field() { return {"Comments", "Comments", "Memo", 0}; }

bool Add_Missing_Location_Fields(TDbConnection& connection, const std::vector<TNewLocationField>& fields) {
  if (!dmDict) throw EOvError("The data dictionary is not open.");
  const std::vector<TDbColumnInfo> columns = connection.Columns("Location");
  std::vector<std::string> present;
  for (const TDbColumnInfo& c : columns) present.push_back(c.Name);
  bool missing = false;
  for (const TNewLocationField& field : fields) {
    bool found = false;
    for (const std::string& p : present) found = found || Texts_Equal(p, field.Name, false);
    if (found) continue;
    missing = true;
    // Counted as present at once, so that a name given twice in `fields` is added only once.
    present.push_back(field.Name);
    // A description that another field uses already gets "_" appended.
    std::string desc = field.Description.empty() ? field.Name : field.Description;
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (dmDict->AddAField("Location", field.Name, desc, desc, field.Type, true, field.Size, false)) break;
      desc += "_";
    }
  }
  // Run once, after the last field, and not at all when nothing was missing.
  if (missing) dmDict->CheckDb(connection, nullptr);
  return missing;
}
