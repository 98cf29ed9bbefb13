#pragma once

// The embedded project database the import benchmarks write into, and their
// floor: sqlite3's own ".import" of the same rows as CSV, timed as a whole
// process.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "database/dict_data.h"
#include "platform/process.h"

#include "bench_project.h"

namespace bench_project {

// An empty project "Bench" (Start) with its data dictionary open and its
// SQLite database made; gives the database's file.
inline fs::path Make_Sqlite_Project(const fs::path& root, const fs::path& tables) {
  const fs::path project = Start(root, tables);
  dmDict = TdmDict::CreateMstr();
  dmDict->Config_Folder = (root / "master").string();
  dmDict->OpenDictionary((project / "System").string());
  const fs::path file = project / "Bench.sqlite";
  dmDict->CreateNewJetDatabase("Provider=SQLite;Data Source=" + file.string());
  return file;
}

// Seconds sqlite3 takes to ".import" each CSV file into its table of the
// database; negative when sqlite3 failed.
inline double Time_Sqlite_Import(const fs::path& database,
                                 const std::vector<std::pair<fs::path, std::string>>& files_and_tables) {
  const fs::path script = database.parent_path() / "floor.sql";
  {
    std::ofstream out(script);
    out << ".mode csv\n";
    for (const auto& [file, table] : files_and_tables) out << ".import " << file.string() << " " << table << "\n";
  }
  const auto start = std::chrono::steady_clock::now();
  const auto started = platform::Start_Process({"sqlite3", database.string(), ".read " + script.string()});
  const int status = started.error == 0 ? platform::Wait_Process(started.pid) : -1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

}  // namespace bench_project
