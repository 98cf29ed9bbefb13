// The sample coordinates of a whole project: 10,000 stale boreholes with 100
// samples each (50 points, 50 intervals), half of them vertical and half
// deviated (three survey stations, a path of 102 records each), computed
// one transaction per borehole on an embedded project database built from
// the shipped dictionary. Every iteration starts from null coordinates, so
// every sample is written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/variable_table.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "platform/mem_ini_file.h"

#include "bench_project.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBoreholes = 10000;
constexpr int kHalfSamples = 50;

// A private home with the program environment, the run log, a project
// "Bench" and its database full of stale boreholes; dm connected to it.
void Make_Project(const fs::path& root) {
  const fs::path project = bench_project::Start(root, OV_SOURCE_TABLES);
  SetVarBool("WORM", "AUTOMATIC", false);
  SetVarFloat("WORM", "MANUAL_SPACING", 1);

  auto dict = TdmDict::CreateMstr();
  dict->Config_Folder = (root / "master").string();
  dict->OpenDictionary((project / "System").string());
  const std::string connection = "Provider=SQLite;Data Source=" + (project / "Bench.sqlite").string();
  dict->CreateNewJetDatabase(connection);

  dm = std::make_unique<Tdm>();
  dm->SetConnectionString(connection);
  dm->OpenDatabase();
  dm->SetCoordType(XY_LCS_Meters);
  dm->SetZUnits(Linear_Meters);
  dm->SetOutXYUnits(XY_LCS_Meters);

  TDbConnection& db = dm->ADOConnection1;
  db.BeginTrans();
  db.Execute("INSERT INTO [PointType] ([Name]) VALUES ('Gamma')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kBoreholes) +
             ") INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [CollarElevation], "
             "[TotalDepth], [NeedXYZCalc]) SELECT 'B' || i, i * 10.0, i * 5.0, 100, 101, 100, 1 FROM n");
  db.Execute(
      "INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) "
      "SELECT [BhId], 0, 30, -85 FROM [Location] WHERE [BhId] % 2 = 0 UNION ALL "
      "SELECT [BhId], 40, 60, -70 FROM [Location] WHERE [BhId] % 2 = 0 UNION ALL "
      "SELECT [BhId], 80, 90, -60 FROM [Location] WHERE [BhId] % 2 = 0");
  const std::string samples = "WITH RECURSIVE s(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM s WHERE k < " +
                              std::to_string(kHalfSamples - 1) + ") ";
  db.Execute(samples +
             "INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) "
             "SELECT [BhId], (SELECT Max([PointTypeId]) FROM [PointType]), k * 2.0 + 0.5, k FROM [Location], s");
  db.Execute(samples +
             "INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) "
             "SELECT [BhId], (SELECT Max([LithTypeId]) FROM [LithType]), k * 2.0, k * 2.0 + 2 FROM [Location], s");
  db.CommitTrans();
}

void Reset_Coordinates() {
  TDbConnection& db = dm->ADOConnection1;
  db.BeginTrans();
  db.Execute("UPDATE [Point] SET [X] = NULL, [Y] = NULL, [Z] = NULL");
  db.Execute("UPDATE [Lithology] SET [X1] = NULL, [Y1] = NULL, [Z1] = NULL, [X2] = NULL, [Y2] = NULL, [Z2] = NULL");
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = 1");
  db.CommitTrans();
}

// synchronous: whether each commit waits until the disk has the data, as
// a project database does; without it the figure shows the computing and
// writing alone.
void Run(benchmark::State& state, bool synchronous) {
  const fs::path root = fs::temp_directory_path() / "ov_bench_xyz";
  Make_Project(root);
  for (auto _ : state) {
    state.PauseTiming();
    Reset_Coordinates();
    if (!synchronous) dm->ADOConnection1.Execute("PRAGMA synchronous = OFF");
    state.ResumeTiming();
    if (!dm->CheckXYZValues(false)) state.SkipWithError("the run was cancelled");
  }
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(kBoreholes) * 2 * kHalfSamples,
                                                   benchmark::Counter::kIsIterationInvariantRate);
  dm.reset();
  bench_project::Stop(root);
}

void BM_XYZ_10000_Boreholes_SQLite(benchmark::State& state) { Run(state, true); }
void BM_XYZ_10000_Boreholes_SQLite_No_Sync(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_XYZ_10000_Boreholes_SQLite)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_XYZ_10000_Boreholes_SQLite_No_Sync)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
