// The vendor well-data imports: the tokenizers that cut a line into its
// values, timed over lines of 64 KiB to 4 MiB (the time per byte must stay
// flat: the reported complexity is linear), and the import of a GDS flat
// file of 5,000 wells with two tops each into an embedded project database
// built from the shipped dictionary, as a script runs it (wells per second,
// the file read once to check it and once to write it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/location_fields.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "database/data_modules.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/system_tables.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/loader/load_dm.h"
#include "import_export/vendor/ihs_records.h"
#include "import_export/vendor/vendor_imports.h"

#include "bench_sqlite_floor.h"

namespace {

namespace fs = std::filesystem;

std::string Comma_Line(std::size_t bytes) {
  std::string line;
  line.reserve(bytes + 16);
  for (int k = 0; line.size() < bytes; ++k) line += (k % 3 == 0 ? "\"A, B\"," : "1234.5,");
  return line;
}

void BM_Comma_Tokenizer_Line(benchmark::State& state) {
  const std::string line = Comma_Line(static_cast<std::size_t>(state.range(0)));
  std::size_t tokens = 0;
  for (auto _ : state) {
    TIhsCommaTokenizer tokenizer;
    tokenizer.Set_Line(line, 1);
    while (!tokenizer.Rest_Blank()) {
      benchmark::DoNotOptimize(tokenizer.NextToken());
      ++tokens;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
  benchmark::DoNotOptimize(tokens);
}
BENCHMARK(BM_Comma_Tokenizer_Line)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Complexity();

void BM_Fixed_Tokenizer_Line(benchmark::State& state) {
  const std::string line(static_cast<std::size_t>(state.range(0)), '7');
  for (auto _ : state) {
    TIhsFixedTokenizer tokenizer;
    tokenizer.Set_Line(line, 1);
    while (!tokenizer.Rest().empty()) benchmark::DoNotOptimize(tokenizer.NextToken(8));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Fixed_Tokenizer_Line)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Complexity();

constexpr int kWells = 5000;

void Write_Flat_File(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  for (int w = 0; w < kWells; ++w)
    out << w << ",35" << w << ",ACME,WELL " << w << ",1200,KB,5000,20200101,OIL,N," << 35 + (w % 100) * 0.001 << ","
        << 97 + (w / 100) * 0.001 << ",12,N,5,W,10,C,OK,GRADY,,1980 FNL 660 FEL,WILDCAT,G1,WOLF,CHSE,250,ADMR,400\r\n";
}

void BM_Gds_Flat_File_Import_5000_Wells(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / "ov_bench_vendor_import";
  const fs::path database = bench_project::Make_Sqlite_Project(root, OV_SOURCE_TABLES);
  const fs::path empty = root / "empty.sqlite";
  fs::copy_file(database, empty);
  Write_Flat_File(root / "wells.csv");
  Set_Location_Field_Source(&Dictionary_Location_Fields());
  DNA->Set_Batch_Mode(true);
  // The well-status symbols and descriptions.
  std::string error;
  if (!Build_System_Database((root / "ov_system.sqlite").string(), OV_SOURCE_TABLES, error)) state.SkipWithError(error.c_str());
  Create_System_Data_Module((root / "ov_system.sqlite").string());
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dmLoad.reset();
    dm.reset();
    fs::copy_file(empty, database, fs::copy_options::overwrite_existing);
    dm = std::make_unique<Tdm>();
    dm->SetConnectionString("Provider=SQLite;Data Source=" + database.string());
    dm->OpenDatabase();
    // Longitude and latitude as the project's coordinates: the figure is the
    // import's, not the projection's.
    dm->SetCoordType(XY_DD);
    dm->SetZUnits(Linear_Feet);
    Open_Load_Module(true);
    TVendorImportSettings settings;
    settings.FileName = (root / "wells.csv").string();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const bool imported = ImportGDSCsv(settings, false);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    TDbQuery count(dmLoad->Connection());
    count.SetSQL("SELECT Count(*) FROM [Location]");
    count.Open();
    if (!imported || count.Fields(0).AsInteger() < kWells) state.SkipWithError("the import did not write every well");
    state.ResumeTiming();
  }
  state.counters["wells/s"] = kWells * static_cast<double>(state.iterations()) / seconds;
  dmLoad.reset();
  dm.reset();
  dmDict.reset();
  Free_System_Data_Module();
  Set_Location_Field_Source(nullptr);
  bench_project::Stop(root);
}
BENCHMARK(BM_Gds_Flat_File_Import_5000_Wells)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
