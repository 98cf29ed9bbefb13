// Reading a million rows through a forward-only dataset, and the same rows
// through a static one for comparison. Runs on the embedded database; with
// OV_BENCH_PG=1 also on the server the PG* variables name.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace {

// Sets where the filling query stops and how many rows each pass is credited with.
constexpr int kRows = 1000000;

// Returns an open connection, owned by the caller, to a newly filled table. Leftovers of an
// interrupted run are removed first: the table on the server, the whole file otherwise.
std::unique_ptr<TDbConnection> Filled_Database(bool server) {
  auto db = std::make_unique<TDbConnection>();
  if (server) {
    db->Open("Provider=PostgreSQL;Integrated Security=SSPI");
    db->Execute("DROP TABLE IF EXISTS [OvBenchRows]");
  } else {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ov_bench_rows.sqlite";
    std::filesystem::remove(file);
    TDbConnection::Create_Database(file.string());
    db->Open(file.string());
  }
  db->Execute("CREATE TABLE [OvBenchRows] ([N] LONG, [Depth] DOUBLE, [T] TEXT(40))");
  // The recursive part adds n + 1 while n is below kRows, so N runs from 1 to 1,000,000 and the
  // last Depth is 500,000.
  db->Execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " + std::to_string(kRows) +
              ") INSERT INTO [OvBenchRows] ([N], [Depth], [T]) SELECT n, n * 0.5, 'row number ' || n FROM c");
  return db;
}

void Read_All(benchmark::State& state, bool server, TDbCursorType cursor) {
  // Only the variable's presence is tested, before any connection is opened.
  if (server && !std::getenv("OV_BENCH_PG")) {
    state.SkipWithError("set OV_BENCH_PG=1 and the PG* variables to run on the server");
    return;
  }
  auto db = Filled_Database(server);
  for (auto _ : state) {
    // The query is built anew in each pass, so opening the cursor is timed along with the reading;
    // filling the table is not.
    TDbQuery query(*db);
    query.SetCursorType(cursor);
    query.SetSQL("SELECT [N], [Depth], [T] FROM [OvBenchRows]");
    query.Open();
    double sum = 0;
    for (; !query.Eof(); query.Next()) sum += query.Fields(1).AsFloat();
    // Keeps the compiler from dropping the sum, and with it the reads.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  if (server) {
    db->Execute("DROP TABLE [OvBenchRows]");
  } else {
    // The connection is closed before its file is deleted.
    db.reset();
    std::filesystem::remove(std::filesystem::temp_directory_path() / "ov_bench_rows.sqlite");
  }
}

void BM_ForwardOnly_SQLite(benchmark::State& state) { Read_All(state, false, TDbCursorType::ForwardOnly); }
void BM_Static_SQLite(benchmark::State& state) { Read_All(state, false, TDbCursorType::Static); }
void BM_ForwardOnly_PostgreSQL(benchmark::State& state) { Read_All(state, true, TDbCursorType::ForwardOnly); }

BENCHMARK(BM_ForwardOnly_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Static_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ForwardOnly_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
