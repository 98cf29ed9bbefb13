// The block import of a whole project beside its floor: 10,000 boreholes
// with 100 intervals each (1,000,000 I-Data rows) are read from a block
// exchange text file, every cell checked and written through the import
// layer in one transaction, into an embedded project database built from
// the shipped dictionary; and 10,000 boreholes with 10 intervals each,
// followed by the computation of every sample's position, as the import
// command does after writing. The floor is sqlite3's own ".import" of the
// same rows as CSV into the same tables of a copy of the empty project.
// Both figures are rows per second; the counters give their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/variable_table.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "import_export/dispatch/block_import_target.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/blocks/prime_factory.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/exchange/import_readers.h"
#include "import_export/loader/load_dm.h"
#include "platform/mem_ini_file.h"
#include "platform/process.h"

#include "bench_sqlite_floor.h"

namespace {

namespace fs = std::filesystem;

// Both inputs, the check on the written rows and the rates use this one count, so a change here
// keeps them in agreement.
constexpr int kBoreholes = 10000;

// The block file and the floor's CSV files (every column of the table, in
// its order: the key and the values, the other columns empty).
void Write_Inputs(const fs::path& root, TDbConnection& db, int kIntervals) {
  // Binary mode leaves the written \r\n pairs as they are on every platform.
  std::ofstream blocks(root / "project.txt", std::ios::binary);
  blocks << "<LOCATIONS>\r\nBore\tEnabled\tSymbol\tColor\tGEIcon\tEasting\tNorthing\tElevation\r\n";
  for (int b = 1; b <= kBoreholes; ++b)
    blocks << "B" << b << "\tTrue\t14\t0\t1\t" << b * 10 << "\t" << b * 5 << "\t100\r\n";
  blocks << "</LOCATIONS>\r\n\r\n<I-DATA>\r\nBore\tType\tDepth1\tDepth2\tValue\r\n";
  // The value runs through 97 steps of 0.125, from 0 to 12: borehole 100 with i = 2 gives 102 % 97
  // = 5, so 0.625. The CSV loop below repeats the same formula, so the two must change together.
  // Each interval starts where the one before it ended.
  for (int b = 1; b <= kBoreholes; ++b)
    for (int i = 0; i < kIntervals; ++i)
      blocks << "B" << b << "\tGold\t" << i << "\t" << i + 1 << "\t" << (b + i) % 97 * 0.125 << "\r\n";
  blocks << "</I-DATA>\r\n";

  // Asks the database itself for the column names, in table order. sqlite3's .import matches CSV
  // fields to columns by position, so a fixed list here would shift the values as soon as the
  // dictionary changed.
  auto columns = [&](const char* table) {
    std::vector<std::string> names;
    TDbQuery query(db);
    query.SetSQL(std::string("PRAGMA table_info([") + table + "])");
    for (query.Open(); !query.Eof(); query.Next()) names.push_back(query.FieldByName("name").AsString());
    return names;
  };
  const auto location = columns("Location");
  std::ofstream loc(root / "location.csv", std::ios::binary);
  for (int b = 1; b <= kBoreholes; ++b) {
    // The comma comes before the name is looked at, so a column that no branch knows still takes
    // up its empty field and the later values stay in place.
    for (std::size_t c = 0; c < location.size(); ++c) {
      const std::string& name = location[c];
      if (c) loc << ",";
      if (name == "BhId") loc << b;
      else if (name == "Name") loc << "B" << b;
      else if (name == "Enabled" || name == "NeedXYZCalc" || name == "GEIcon") loc << 1;
      else if (name == "SymbolTypeId") loc << 14;
      else if (name == "Color") loc << 0;
      else if (name == "Easting") loc << b * 10;
      else if (name == "Northing") loc << b * 5;
      else if (name == "Elevation") loc << 100;
    }
    loc << "\n";
  }
  const auto interval = columns("Interval");
  std::ofstream in(root / "interval.csv", std::ios::binary);
  // The key runs on across boreholes: with 10 intervals each, the first interval of borehole 2
  // gets 11. BhId repeats the number written to location.csv, which ties the two tables together.
  long long id = 0;
  for (int b = 1; b <= kBoreholes; ++b)
    for (int i = 0; i < kIntervals; ++i) {
      ++id;
      for (std::size_t c = 0; c < interval.size(); ++c) {
        const std::string& name = interval[c];
        if (c) in << ",";
        if (name == "IntervalId") in << id;
        else if (name == "BhId") in << b;
        else if (name == "IntervalTypeId") in << 1;
        else if (name == "Depth1") in << i;
        else if (name == "Depth2") in << i + 1;
        else if (name == "Value") in << (b + i) % 97 * 0.125;
      }
      in << "\n";
    }
}

// Runs one import through the global dmLoad, which must already be open on the target project. The
// reader gets its file name and looks for the blocks before its path and ExpectedBlocks are handed
// to the factory and the target. An import that did not go through becomes an EOvError with its
// reason, which Block_Import does not catch.
void Import_Blocks(const fs::path& file) {
  TASCIIReader reader;
  reader.Set_File_Name(file.string());
  reader.GetAvailableBlocks();
  TdlgOverwriteOpt duplicates;
  duplicates.SupressDlg = true;
  TOVPrimeFactory factory(reader.Path(), duplicates);
  TSchemaFields schema(dmLoad->Connection());
  TBlockImportTarget target(factory, reader.ExpectedBlocks, nullptr, false, schema);
  TImportReport report(file.string());
  const TImportOutcome outcome =
      Run_Import(Import_Format(Block_Text_Format), file.string(), target, TImportOptions{}, *dmLoad, report);
  if (!outcome.Imported) throw EOvError(outcome.Reason);
}

// Prepares the inputs once, then gives each iteration fresh copies of the empty project, one for
// the import and one for the floor. With positions set, the computation after writing counts as
// part of the import time, while the floor has no such step.
void Block_Import(benchmark::State& state, int kIntervals, bool positions) {
  const fs::path root = fs::temp_directory_path() / "ov_bench_block_import";
  const fs::path database = bench_project::Make_Sqlite_Project(root, OV_SOURCE_TABLES);
  const fs::path empty = root / "empty.sqlite";
  // Taken before anything is written, so that both sides can start from the same empty tables in
  // every iteration.
  fs::copy_file(database, empty);
  {
    // This scope ends the connection before the loop copies the file.
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + empty.string());
    Write_Inputs(root, db, kIntervals);
  }
  ErrorObj = std::make_unique<TErrorObj>((root / "Bench" / "ImportError.log").string());
  ErrorObj->SetMode(elmFile);
  double import_seconds = 0, floor_seconds = 0, position_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The modules of the previous iteration are let go before their database file is overwritten.
    dmLoad.reset();
    dm.reset();
    fs::copy_file(empty, database, fs::copy_options::overwrite_existing);
    const fs::path floor = root / "floor.sqlite";
    fs::copy_file(empty, floor, fs::copy_options::overwrite_existing);
    dm = std::make_unique<Tdm>();
    dm->SetConnectionString("Provider=SQLite;Data Source=" + database.string());
    dm->OpenDatabase();
    // A project of its own units, as a user's is once it has been opened.
    dm->SetCoordType(XY_LCS_Meters);
    dm->SetZUnits(Linear_Meters);
    dm->SetOutXYUnits(XY_LCS_Meters);
    Open_Load_Module(true);
    state.ResumeTiming();
    // The counters rest on these clock readings and not on the benchmark's own timer, because the
    // import and the positions need separate figures.
    const auto start = std::chrono::steady_clock::now();
    Import_Blocks(root / "project.txt");
    const auto written = std::chrono::steady_clock::now();
    // The computation runs only when positions is set, since && stops at a false left side.
    if (positions && !dm->CalculateXYZValues(true, true, dttUnknown))
      state.SkipWithError("the positions were not computed");
    const auto end = std::chrono::steady_clock::now();
    import_seconds += std::chrono::duration<double>(end - start).count();
    position_seconds += std::chrono::duration<double>(end - written).count();
    state.PauseTiming();
    // Counted with the timer paused. The 100 interval run expects 10,000 * 100 = 1,000,000 rows,
    // and the 10 interval run 100,000.
    TDbQuery count(dmLoad->Connection());
    count.SetSQL("SELECT Count(*) FROM [Interval]");
    count.Open();
    if (count.Fields(0).AsInteger() != static_cast<std::int64_t>(kBoreholes) * kIntervals)
      state.SkipWithError("the import did not write every interval");
    // Loads the same two tables into the other copy. A negative result stands for failure.
    const double seconds = bench_project::Time_Sqlite_Import(
        floor, {{root / "location.csv", "Location"}, {root / "interval.csv", "Interval"}});
    if (seconds < 0) state.SkipWithError("sqlite3 .import failed");
    floor_seconds += seconds;
    state.ResumeTiming();
  }
  // The + 1 is the borehole's own Location row: 10,000 * 101 = 1,010,000 rows per iteration with
  // 100 intervals, 110,000 with 10. The floor loads the same number, so one figure serves both
  // rates.
  const double rows = static_cast<double>(kBoreholes) * (kIntervals + 1) * state.iterations();
  state.counters["import rows/s"] = rows / import_seconds;
  state.counters["sqlite3 .import rows/s"] = rows / floor_seconds;
  // Above 1 the import is slower than sqlite3: 6 s against 2 s gives 3.
  state.counters["import / floor time"] = import_seconds / floor_seconds;
  if (positions) state.counters["positions s"] = position_seconds / state.iterations();
  // Must be read before the reset below, which discards the count.
  if (ErrorObj && ErrorObj->ErrorCount != 0) state.SkipWithError("the import reported problems");
  ErrorObj.reset();
  // The global modules go before Stop is given the project's folder, so none outlives this
  // benchmark into the next one.
  dmLoad.reset();
  dm.reset();
  dmDict.reset();
  bench_project::Stop(root);
}

}  // namespace

void BM_Block_Import_10000_Boreholes_100_Intervals(benchmark::State& state) { Block_Import(state, 100, false); }
void BM_Block_Import_10000_Boreholes_10_Intervals_With_Positions(benchmark::State& state) {
  Block_Import(state, 10, true);
}

// The fixed single iteration keeps the library from repeating the long import to steady its
// figure.
BENCHMARK(BM_Block_Import_10000_Boreholes_100_Intervals)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Block_Import_10000_Boreholes_10_Intervals_With_Positions)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
