// The import of one LAS file beside its floor: 200,000 depth steps of 20
// curves (4,000,000 point rows) are read and written by the LAS writer into
// a new borehole of an embedded project database built from the shipped
// dictionary, with each point's position on the borehole's path. The floor
// is sqlite3's own ".import" of the same point rows as CSV into the same
// table of a copy of the empty project. Both figures are rows per second;
// the counters give their ratio and the reading rate alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/program_variables.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "import_export/las/las_reader.h"
#include "import_export/las/las_writer.h"
#include "platform/process.h"

#include "bench_sqlite_floor.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 200000;
constexpr int kCurves = 20;

double Value(int step, int curve) { return ((step * 7 + curve * 13) % 1000) * 0.25; }

// The LAS file, and the floor's CSV of the same point rows in every column
// of the Point table (the key, the borehole, the type, depth, value and
// position; the other columns empty).
void Write_Inputs(const fs::path& root, TDbConnection& db) {
  std::ofstream las(root / "log.las", std::ios::binary);
  las << "~VERSION INFORMATION\r\n VERS. 2.0 : CWLS LOG ASCII STANDARD -VERSION 2.0\r\n WRAP. NO : one line\r\n"
         "~WELL INFORMATION\r\n STRT.M 0 : start\r\n STOP.M " << (kSteps - 1) * 0.1
      << " : stop\r\n STEP.M 0.1 : step\r\n NULL. -999.25 : null\r\n WELL. BENCH-1 : well\r\n"
         "~CURVE INFORMATION\r\n DEPT.M : depth\r\n";
  for (int c = 1; c <= kCurves; ++c) las << " C" << c << ".API : curve " << c << "\r\n";
  las << "~A\r\n";
  for (int s = 0; s < kSteps; ++s) {
    las << s * 0.1;
    for (int c = 1; c <= kCurves; ++c) las << ' ' << Value(s, c);
    las << "\r\n";
  }
  std::vector<std::string> names;
  TDbQuery query(db);
  query.SetSQL("PRAGMA table_info([Point])");
  for (query.Open(); !query.Eof(); query.Next()) names.push_back(query.FieldByName("name").AsString());
  std::ofstream csv(root / "point.csv", std::ios::binary);
  long long id = 0;
  for (int s = 0; s < kSteps; ++s)
    for (int c = 1; c <= kCurves; ++c) {
      ++id;
      for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        if (k) csv << ",";
        if (name == "PointId") csv << id;
        else if (name == "BhId") csv << 1;
        else if (name == "PointTypeId") csv << c;
        else if (name == "Depth") csv << s * 0.1;
        else if (name == "Value") csv << Value(s, c);
        else if (name == "X" || name == "Y") csv << 0;
        else if (name == "Z") csv << -s * 0.1;
      }
      csv << "\n";
    }
}

void BM_Las_Import_200000_Steps_20_Curves(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / "ov_bench_las_import";
  const fs::path database = bench_project::Make_Sqlite_Project(root, OV_SOURCE_TABLES);
  const fs::path empty = root / "empty.sqlite";
  fs::copy_file(database, empty);
  {
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + empty.string());
    Write_Inputs(root, db);
  }
  const double megabytes = static_cast<double>(fs::file_size(root / "log.las")) / 1E6;
  double import_seconds = 0, floor_seconds = 0, read_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dm.reset();
    fs::copy_file(empty, database, fs::copy_options::overwrite_existing);
    const fs::path floor = root / "floor.sqlite";
    fs::copy_file(empty, floor, fs::copy_options::overwrite_existing);
    dm = std::make_unique<Tdm>();
    dm->SetConnectionString("Provider=SQLite;Data Source=" + database.string());
    dm->OpenDatabase();
    {
      // Reading alone: the header, then every row of every curve.
      const auto start = std::chrono::steady_clock::now();
      TLASReader las;
      las.Set_Filename((root / "log.las").string());
      for (auto& c : las.DataCols) c->Include = true;
      std::vector<double> data;
      if (las.ExtractData(data) != kSteps) state.SkipWithError("the reader did not read every row");
      read_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    TLASReader las;
    las.Set_Filename((root / "log.las").string());
    for (auto& c : las.DataCols) c->Include = true;
    TLASWriter writer(*dm);
    writer.LasImp_ref = &las;
    writer.Import();
    import_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    if (writer.PointsWritten() != static_cast<long long>(kSteps) * kCurves)
      state.SkipWithError("the import did not write every point");
    const double seconds = bench_project::Time_Sqlite_Import(floor, {{root / "point.csv", "Point"}});
    if (seconds < 0) state.SkipWithError("sqlite3 .import failed");
    floor_seconds += seconds;
    state.ResumeTiming();
  }
  const double rows = static_cast<double>(kSteps) * kCurves * state.iterations();
  state.counters["import rows/s"] = rows / import_seconds;
  state.counters["sqlite3 .import rows/s"] = rows / floor_seconds;
  state.counters["import / floor time"] = import_seconds / floor_seconds;
  state.counters["read MB/s"] = megabytes * state.iterations() / read_seconds;
  dm.reset();
  dmDict.reset();
  bench_project::Stop(root);
}

}  // namespace

BENCHMARK(BM_Las_Import_200000_Steps_20_Curves)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
