// The outside-database import of 1,000,000 interval rows through a saved
// template beside ogr2ogr. A CSV of 10,000 boreholes and one of their
// 100 intervals each is loaded by `ogr2ogr -f SQLite` into a new SQLite
// file (the peer's figure); that file is then the source of the template
// import, which names it in the program's own form and so reads it with
// the program's own SQLite engine (an ODBC driver string would go through
// the SQLite ODBC driver), joins every interval to its borehole and writes
// Location and Interval rows into an embedded project, a group of rows per
// statement. Both figures are rows per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/program_variables.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/external_db/ado_import_table.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform/process.h"

#include "bench_sqlite_floor.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBoreholes = 10000;
constexpr int kIntervals = 100;

double Run_Ogr2ogr(const fs::path& target, const fs::path& csv) {
  fs::remove(target);
  const auto start = std::chrono::steady_clock::now();
  const auto started = platform::Start_Process(
      {"ogr2ogr", "-f", "SQLite", target.string(), csv.string(), "-oo", "AUTODETECT_TYPE=YES", "-gt", "65536"});
  const int status = started.error == 0 ? platform::Wait_Process(started.pid) : -1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

void BM_Template_Import_1000000_Intervals(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / "ov_bench_ado_template";
  const fs::path database = bench_project::Make_Sqlite_Project(root, OV_SOURCE_TABLES);
  const fs::path empty = root / "empty.sqlite";
  fs::copy_file(database, empty);
  {
    std::ofstream holes(root / "holes.csv", std::ios::binary);
    holes << "HoleKey,HoleName,East,North,Elev\n";
    for (int b = 1; b <= kBoreholes; ++b) holes << b << ",B" << b << "," << b * 10 << "," << b * 5 << ",100\n";
    std::ofstream assays(root / "assays.csv", std::ios::binary);
    assays << "HoleKey,FromD,ToD,Gold\n";
    for (int b = 1; b <= kBoreholes; ++b)
      for (int i = 0; i < kIntervals; ++i) assays << b << "," << i << "," << i + 1 << "," << (b + i) % 97 * 0.125 << "\n";
  }
  const fs::path source = root / "source.sqlite";
  std::ofstream(root / "template.xml")
      << "<?xml version=\"1.0\"?>\n<AdoImportTemplate>\n<ConnectionString>Provider=SQLite;Data Source="
      << source.string()
      << "</ConnectionString>\n<KeyDelims>\"\"</KeyDelims>\n"
         "<Table><TableName>holes</TableName><OvTableName>Location</OvTableName>"
         "<Field><ImField>holekey</ImField><OvField>Borehole Reference</OvField></Field>"
         "<Field><ImField>holename</ImField><OvField>Borehole Name</OvField></Field>"
         "<Field><ImField>east</ImField><OvField>Easting</OvField></Field>"
         "<Field><ImField>north</ImField><OvField>Northing</OvField></Field>"
         "<Field><ImField>elev</ImField><OvField>Elevation</OvField></Field></Table>\n"
         "<Table mode=\"Horizontal\"><TableName>assays</TableName><OvTableName>Interval</OvTableName>"
         "<Field><ImField>holekey</ImField><OvField>Borehole Reference</OvField></Field>"
         "<Field><ImField>fromd</ImField><OvField>Top Depth</OvField></Field>"
         "<Field><ImField>tod</ImField><OvField>Base Depth</OvField></Field><Column>gold</Column></Table>\n"
         "</AdoImportTemplate>\n";
  double import_seconds = 0, peer_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dm.reset();
    fs::copy_file(empty, database, fs::copy_options::overwrite_existing);
    // The peer loads the two CSV files; the second goes into the same file.
    const double holes = Run_Ogr2ogr(root / "peer_holes.sqlite", root / "holes.csv");
    const double assays = Run_Ogr2ogr(root / "peer_assays.sqlite", root / "assays.csv");
    if (holes < 0 || assays < 0) {
      state.SkipWithError("ogr2ogr failed");
      break;
    }
    peer_seconds += holes + assays;
    // The source of the template: the peer's output, both tables in one file.
    fs::copy_file(root / "peer_assays.sqlite", source, fs::copy_options::overwrite_existing);
    {
      TDbConnection db;
      db.Open("Provider=SQLite;Data Source=" + source.string());
      db.Execute("ATTACH DATABASE '" + (root / "peer_holes.sqlite").string() + "' AS h");
      db.Execute("CREATE TABLE holes AS SELECT * FROM h.holes");
      db.Execute("CREATE INDEX holes_key ON holes (holekey)");
    }
    dm = std::make_unique<Tdm>();
    dm->SetConnectionString("Provider=SQLite;Data Source=" + database.string());
    dm->OpenDatabase();
    dm->SetCoordType(XY_LCS_Meters);
    dm->SetZUnits(Linear_Meters);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const bool done = Run_Ado_Import_Template("", (root / "template.xml").string(),
                                              Table_Import_Options(TExistingData::Create, false));
    import_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    TDbQuery count(dm->ADOConnection1);
    count.SetSQL("SELECT Count(*) FROM [Interval]");
    count.Open();
    if (!done || count.Fields(0).AsInteger() != static_cast<std::int64_t>(kBoreholes) * kIntervals) {
      std::ifstream log(root / "Bench" / "ImportError.log");
      std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
      std::fprintf(stderr, "%lld intervals; import log:\n%s\n", static_cast<long long>(count.Fields(0).AsInteger()),
                   text.c_str());
      state.SkipWithError("the import did not write every interval");
      break;
    }
    state.ResumeTiming();
  }
  const double rows = static_cast<double>(kBoreholes) * (kIntervals + 1) * state.iterations();
  state.counters["template import rows/s"] = rows / import_seconds;
  state.counters["ogr2ogr rows/s"] = rows / peer_seconds;
  state.counters["import / ogr2ogr time"] = import_seconds / peer_seconds;
  dm.reset();
  dmDict.reset();
  bench_project::Stop(root);
}

}  // namespace

BENCHMARK(BM_Template_Import_1000000_Intervals)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
