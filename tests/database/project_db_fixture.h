#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/client_dataset.h"
#include "database/dm_fixture.h"
#include "database/sample_project.h"
#include "core/db/db_connection.h"

namespace ov_test {

// The module dm on a project database with every table of the master
// dictionary, on one provider.
class ProjectDbTest : public DmTest {
 protected:
  void Create_Tables() override { Create_Master_Project_Tables(db, ConnectionString()); }

  // The sample project, opened.
  TSampleProject Open_Sample() {
    const TSampleProject p = Build_Sample_Project(db);
    dm->OpenDatabase();
    return p;
  }

  // Every row of a dataset as "value|value|...", from its first row; the
  // dataset's position is left at its end.
  template <typename TDataSet>
  static std::vector<std::string> Rows(TDataSet& data, const std::vector<std::string>& fields) {
    std::vector<std::string> rows;
    for (data.First(); !data.Eof(); data.Next()) {
      std::string row;
      for (size_t i = 0; i < fields.size(); ++i) row += (i ? "|" : "") + data.FieldByName(fields[i]).AsString();
      rows.push_back(row);
    }
    return rows;
  }

  // Another project, not the open one: the folder `name` under `parent`
  // with a database of the embedded kind, named after the folder as such a
  // project's is, made by running `statements` on a new one. Gives the
  // folder.
  static std::filesystem::path Other_Project(const std::filesystem::path& parent, const std::string& name,
                                             std::initializer_list<const char*> statements) {
    const std::filesystem::path folder = parent / name;
    std::filesystem::create_directories(folder);
    const std::string cs = "Provider=SQLite;Data Source=" + (folder / (name + ".sqlite")).string();
    TDbConnection::Create_Database(cs);
    TDbConnection other;
    other.Open(cs);
    for (const char* statement : statements) other.Execute(statement);
    return folder;
  }

  // Every row of a query on the test's own connection, as above.
  std::vector<std::string> Rows(const std::string& sql, const TDbParams& params = {}) {
    TDbQuery query(db);
    query.SetSQL(sql);
    for (const TDbParam& param : params) query.ParamByName(param.Name).Value = param.Value;
    query.Open();
    std::vector<std::string> rows;
    for (; !query.Eof(); query.Next()) {
      std::string row;
      for (int i = 0; i < query.FieldCount(); ++i) row += (i ? "|" : "") + query.Fields(i).AsString();
      rows.push_back(row);
    }
    return rows;
  }
};

}  // namespace ov_test
