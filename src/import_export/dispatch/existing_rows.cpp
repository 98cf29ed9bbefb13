/*
 * Decides, borehole by borehole and group by group, whether the rows of a file go in beside, in
 * place of or behind what the project holds. Take asks for an answer only when rows are found,
 * carries out a replace at once and remembers the decision; Tell later turns the noted replaces
 * into one warning.
 */
#include "import_export/dispatch/existing_rows.h"

#include "core/db/db_connection.h"
#include "core/text_utilities.h"

bool TExistingRows::Take(TImportWrite& write, TDbConnection& connection, const TExistingGroup& group,
                         std::int32_t bh, const std::string& table, const std::string& type_column, int type) {
  // The group's name is put in lower case, so "Gamma" and "GAMMA" in borehole 12 share one
  // decision.
  const std::string key = std::to_string(bh) + '\n' + Lower_Case(group.Group);
  if (const auto decided = m_decided.find(key); decided != m_decided.end()) return decided->second;
  bool take = true;
  if (Holds_Rows(connection, table, bh, type_column, type)) {
    switch (write.Existing(group)) {
      case TExistingData::Skip:
        take = false;
        break;
      case TExistingData::Replace: {
        // Without a type column the delete takes all the borehole's rows in the table; with one,
        // its other types stay.
        TDbParams parameters = {{"BhId", TDbValue::Integer(bh)}};
        std::string where = "[BhId] = :BhId";
        if (!type_column.empty()) {
          where += " AND [" + type_column + "] = :TypeId";
          parameters.push_back({"TypeId", TDbValue::Integer(type)});
        }
        Note_Replaced(group, connection.Execute("DELETE FROM [" + table + "] WHERE " + where, parameters));
        break;
      }
      case TExistingData::Create:
        break;
    }
  }
  // Also kept for a borehole that held nothing. A delete that throws leaves no decision behind.
  m_decided.emplace(key, take);
  return take;
}

void TExistingRows::Note_Replaced(const TExistingGroup& group, std::int64_t rows) {
  m_replaced.push_back(group.Borehole + ": " + group.Group + " (" + std::to_string(rows) +
                       (rows == 1 ? " row)" : " rows)"));
}

void TExistingRows::Tell(TImportReport& report, const std::string& file_name) const {
  if (m_replaced.empty()) return;
  const bool one = m_replaced.size() == 1;
  report.Warning("Import", std::to_string(m_replaced.size()) + (one ? " group" : " groups") +
                               " that the project held " + (one ? "was" : "were") + " replaced by the rows of " +
                               file_name + " (with the count of the project's rows that went): " +
                               Some_Of(m_replaced, TImportReport::Rows_Shown) + ".");
}
