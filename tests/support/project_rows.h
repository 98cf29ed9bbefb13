#pragma once

#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace ov_test {

// Every row of the query on the project database of `connection`, each as
// "value|value|...", for comparing what a run stored by value.
inline std::vector<std::string> Project_Rows(const std::string& connection, const std::string& sql) {
  TDbConnection db;
  db.Open(connection);
  TDbQuery query(db);
  query.SetSQL(sql);
  query.Open();
  std::vector<std::string> result;
  for (; !query.Eof(); query.Next()) {
    std::string row;
    for (int i = 0; i < query.FieldCount(); ++i) row += (i ? "|" : "") + query.Fields(i).AsString();
    result.push_back(row);
  }
  return result;
}

}  // namespace ov_test
