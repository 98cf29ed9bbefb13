#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/dict_data.h"
#include "database/dict_fixture.h"
#include "database/misc_table.h"
#include "core/db/db_connection.h"

namespace ov_test {

// The shared data tables of the lookup-table kinds exactly as the shipped
// dictionary makes them, on the test's database (the dictionary is copied
// under root first).
inline void Create_Lookup_Data_Tables(TDbConnection& db, const std::filesystem::path& root,
                                      const std::vector<TMTableType>& kinds) {
  const std::filesystem::path folder = root / "Dictionary";
  Copy_Dictionary(Shipped_Dictionary(), folder);
  std::unique_ptr<TdmDict> dict = TdmDict::CreateMstr();
  dict->Config_Folder = folder.string();
  dict->OpenDictionary(folder.string());
  std::string script;
  dict->CreateNewSQLDatabase("Lookup", ptSqlServer, script);
  std::vector<std::string> tables;
  for (TMTableType kind : kinds) tables.push_back("[" + Misc_Data_Table_Name(kind) + "]");
  db.BeginTrans();
  std::string rest = script;
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    const std::string statement = rest.substr(0, bar);
    rest = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
    for (const std::string& table : tables)
      if (statement.find(table) != std::string::npos) {
        db.Execute(statement);
        break;
      }
  }
  db.CommitTrans();
}

}  // namespace ov_test
