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

namespace {

namespace fs = std::filesystem;

constexpr int kBoreholes = 10000;
constexpr int kHalfSamples = 50;

class TQuietFace : public IZardozFace {
 public:
  void Show_Line(const std::string&) override {}
  void Progress(int, const std::string&) override {}
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox&) override { return mrOk; }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
};

// Every setting takes the caller's default.
class TNoVariables : public IVariableTable {
 public:
  void Scan(const std::function<void(TVariableItem&)>&) override {}
  std::unique_ptr<TVariableItem> Find(const std::string&, const std::string&) override { return nullptr; }
};

TQuietFace quiet_face;
TNoVariables no_variables;
std::string project_folder;
std::string Project_Folder() { return project_folder; }

void Copy_Dictionary(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const char* name : {"Table", "Field", "Index", "IndexField", "FieldType", "TabSheet", "TabColumn", "Key"})
    fs::copy_file(from / (std::string(name) + ".xml"), to / (std::string(name) + ".xml"),
                  fs::copy_options::overwrite_existing);
}

// A private home with the program environment, the run log, a project
// "Bench" and its database full of stale boreholes; dm connected to it.
void Make_Project(const fs::path& root) {
  fs::remove_all(root);
  fs::create_directories(root / "home");
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("OV_REGISTRY_FILE", (root / "none.conf").c_str(), 1);
  Set_Zardoz_Face(&quiet_face);
  Set_Variable_Table(&no_variables);
  Zardoz_Create("", (root / "run.log").string());
  DNA = std::make_unique<TDNA>(std::vector<std::string>{}, root / "install" / "bin" / "orvane16");
  fs::create_directories(DNA->Orvane_Config_Folder);
  DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
  const fs::path project = root / "Bench";
  fs::create_directories(project / "System");
  project_folder = project.string();
  Set_Project_Folder_Source(&Project_Folder);
  Project_INI = std::make_unique<platform::TMemIniFile>((project / "System" / "Menus.ini").string());
  SetVarBool("WORM", "AUTOMATIC", false);
  SetVarFloat("WORM", "MANUAL_SPACING", 1);

  Copy_Dictionary(fs::path(OV_SOURCE_TABLES) / "Dictionary", root / "master");
  Copy_Dictionary(root / "master", project / "System");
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
  Outfo.reset();
  Project_INI.reset();
  DNA.reset();
  Set_Project_Folder_Source(nullptr);
  Zardoz_Destroy();
  Set_Zardoz_Face(nullptr);
  Set_Variable_Table(nullptr);
  fs::remove_all(root);
}

void BM_XYZ_10000_Boreholes_SQLite(benchmark::State& state) { Run(state, true); }
void BM_XYZ_10000_Boreholes_SQLite_No_Sync(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_XYZ_10000_Boreholes_SQLite)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_XYZ_10000_Boreholes_SQLite_No_Sync)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
