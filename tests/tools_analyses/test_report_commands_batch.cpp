// Every analysis, statistics and report command run by the built program
// from a script of its own on one small project: boreholes with interval,
// point and time samples, lithology and stratigraphy, datasheets of points,
// sieve masses, water samples, survey pairs and wells, grids and block
// models beside them. Each run must end done and leave what the command
// makes (a report, a plot, a scene, a table, a grid or changed rows); a
// number of them are checked by value. The commands that need the Borehole
// Manager's page or a window of their own are run from their menus in the
// program's window tests instead.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcessEnvironment>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "datasheet/super_grid.h"
#include "lithology_logs/batch_project.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "tools/scene_tool_fixture.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// What one command's run left in its own copy of the project.
struct TCommandRun {
  fs::path folder;
  fs::path home;
  batch_result result;
  std::string text(const std::string& name) const { return read_file(folder / name); }
  bool has(const std::string& name) const { return fs::exists(folder / name); }
};

// A command, the lines of its script before its EXECUTE line, what the run
// must leave in the project folder (empty: nothing to name) and what is
// checked by value.
struct TCommandCase {
  std::string command;
  std::string lines;
  std::vector<std::string> outputs;
  std::function<void(const TCommandRun&)> check = nullptr;
  // Lines after the command's (an export of the datasheet it changed).
  std::string after = {};
};

std::string line_with(const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  if (at == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
  std::size_t end = text.find_first_of("\r\n", at);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

class ReportCommandsBatchTest : public LogsBatchTest {
 protected:
  int gold_points = 0, gamma = 0, resistivity = 0, computed = 0, code = 0, code_out = 0, grades = 0;
  int gt_thickness = 0, composite = 0, standard = 0;

  void add_rows() override {
    gamma = add_type("PointType", "Gamma");
    resistivity = add_type("PointType", "Resistivity");
    computed = add_type("PointType", "Computed");
    standard = add_type("PointType", "Standardized");
    gold_points = add_type("PointType", "eU3O8");
    code = add_type("IntervalType", "Code");
    code_out = add_type("IntervalType", "Code 2 m");
    grades = add_type("IntervalType", "eU3O8 Intervals");
    gt_thickness = add_type("IntervalType", "GT Thickness");
    composite = add_type("IntervalType", "Composite");
    const int holes[4] = {s.S1, s.S2, s.S3, s.S4};
    for (int k = 0; k < 4; ++k) {
      // Gold 1 + k from 0 to 10 and 3 + k from 10 to 20.
      add_interval(p.Gold, holes[k], 0, 10, 1 + k);
      add_interval(p.Gold, holes[k], 10, 20, 3 + k);
      add_interval(code, holes[k], 0, 1, 2);
      add_interval(code, holes[k], 1, 3, 5);
      for (const auto& [date, value] : {std::pair{43831.0, 3.0 + k}, std::pair{43890.0, 4.0 + k}})
        db.Execute(
            "INSERT INTO [TmInterval] ([TmIntervalTypeId], [BhId], [Depth1], [Depth2], [SampleDate], [Value]) "
            "VALUES (:t, :b, 0, 1, :d, :v)",
            {{"t", TDbValue::Integer(p.Level)},
             {"b", TDbValue::Integer(holes[k])},
             {"d", TDbValue::DateTime(date)},
             {"v", TDbValue::Real(value)}});
      for (const auto& [d, g, r] : {std::tuple{5.0, 10.0, 100.0}, std::tuple{15.0, 12.0, 110.0},
                                     std::tuple{25.0, 50.0, 20.0}, std::tuple{35.0, 52.0, 22.0}}) {
        add_point(gamma, holes[k], d, g + k);
        add_point(resistivity, holes[k], d, r + k);
      }
    }
    // B-1's lithology in two rows of one type, which consolidate into one.
    for (const auto& [top, bottom] : {std::pair{0.0, 5.0}, std::pair{5.0, 10.0}})
      db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
                 {{"b", TDbValue::Integer(p.B1)},
                  {"t", TDbValue::Integer(s.Gravel)},
                  {"d1", TDbValue::Real(top)},
                  {"d2", TDbValue::Real(bottom)}});
    // A core picture of S-1 and colour words of S-2.
    db.Execute("INSERT INTO [BitmapType] ([Name]) VALUES ('Core')");
    const auto picture = Scalar("SELECT Max([BitmapTypeId]) FROM [BitmapType]").AsInteger();
    db.Execute("INSERT INTO [Bitmap] ([BhId], [Depth1], [Depth2], [BitmapTypeId], [Header], [Footer], [Filename], "
               "[BitmapWidth], [BitmapHeight], [DataOk]) VALUES (:b, 0, 2, :t, 0, 2, 'Images\\core.png', 1, 2, 1)",
               {{"b", TDbValue::Integer(s.S1)}, {"t", TDbValue::Integer(picture)}});
    db.Execute("INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color], [ColorText]) VALUES (:b, 0, 1, 7, 'red')",
               {{"b", TDbValue::Integer(s.S2)}});
  }

  void SetUp() override {
    LogsBatchTest::SetUp();
    if (IsSkipped()) return;
    write_files();
  }

  // The project lattice of Logs_Project_Lines: 0-400 and 0-300 by 50.
  void write_grid(const std::string& name, double value) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 400, 50, 9, 0, 300, 50, 7});
    grid.Initialize(value);
    ASSERT_TRUE(grid.Save((site / name).string()));
  }
  void write_sheet(const std::string& name, const std::vector<tool_test::Sheet_Column>& columns,
                   const std::vector<std::vector<std::string>>& rows) {
    tool_test::Write_Typed_Sheet(site / name, columns, rows);
  }

  void write_files() {
    write_grid("Ground.OvGrd", 98);
    write_grid("Top.OvGrd", 80);
    write_grid("Base.OvGrd", 60);
    // Grades 1 + k at level k; lithology 1 above 80 and 2 below.
    write_project_model("Grade.OvMod", [](int, int, int k) { return static_cast<float>(1 + k); });
    write_project_model("Lith.OvMod", [](int, int, int k) { return k >= 4 ? 1.0f : 2.0f; });
    // 49 points over the project, enough for the trend report's sixth
    // order: Z a plane with a ripple, G the class, thickness and grade, and
    // a top and base.
    std::vector<std::vector<std::string>> points;
    for (int i = 0; i < 7; ++i)
      for (int j = 0; j < 7; ++j) {
        const double x = 20 + 60 * i, y = 15 + 45 * j;
        const double z = 100 + 0.1 * x - 0.05 * y + 3 * std::sin(x / 37.0) * std::cos(y / 23.0);
        points.push_back({std::to_string(x), std::to_string(y), std::to_string(z), (i + j) % 2 ? "1" : "2",
                          std::to_string(1 + 0.5 * ((i * 3 + j) % 4)), std::to_string(2 + (i + 2 * j) % 5),
                          std::to_string(z), std::to_string(z - 2 - (i + j) % 3)});
      }
    write_sheet("Points.ovDat",
                {{"X", ctXY, XY_LCS_Meters},
                 {"Y", ctXY, XY_LCS_Meters},
                 {"Z", ctZValue, Linear_Meters},
                 {"G", ctZValue, Units_Undefined},
                 {"Thickness", ctZValue, Linear_Meters},
                 {"Grade", ctZValue, Units_Undefined},
                 {"Top", ctZValue, Linear_Meters},
                 {"Base", ctZValue, Linear_Meters}},
                points);
    // Sample A of the sieve test: D10 0.075, D30 0.2525, D50 0.7122, D60
    // 1.1935 mm.
    write_sheet("Sieves.ovDat",
                {{"Sample", ctText, Units_Undefined},
                 {"Symbol", ctText, Units_Undefined},
                 {"Line", ctText, Units_Undefined},
                 {"Total Mass", ctText, Units_Undefined},
                 {"No.4 (4.75)", ctText, Units_Undefined},
                 {"No.10 (2.0)", ctText, Units_Undefined},
                 {"No.40 (0.425)", ctText, Units_Undefined},
                 {"No.100 (0.15)", ctText, Units_Undefined},
                 {"No.200 (0.075)", ctText, Units_Undefined},
                 {"Pan", ctText, Units_Undefined}},
                {{"A", "14/255", "SOLID/1/255", "500", "50", "100", "150", "100", "50", "45"}});
    // Calcium bicarbonate water and a sodium chloride one (mg/l).
    write_sheet("Water.ovDat",
                {{"ID", ctText, Units_Undefined},
                 {"Symbol", ctText, Units_Undefined},
                 {"Na", ctText, Units_Undefined},
                 {"K", ctText, Units_Undefined},
                 {"Ca", ctText, Units_Undefined},
                 {"Mg", ctText, Units_Undefined},
                 {"Cl", ctText, Units_Undefined},
                 {"HCO3", ctText, Units_Undefined},
                 {"CO3", ctText, Units_Undefined},
                 {"SO4", ctText, Units_Undefined}},
                {{"W-1", "2/0", "", "", "40", "", "", "122", "", ""},
                 {"W-2", "2/0", "46", "", "", "", "35.5", "", "", ""}});
    write_sheet("Moves.ovDat",
                {{"X1", ctXY, XY_LCS_Meters},
                 {"Y1", ctXY, XY_LCS_Meters},
                 {"Z1", ctZValue, Linear_Meters},
                 {"Date1", ctText, Units_Undefined},
                 {"X2", ctXY, XY_LCS_Meters},
                 {"Y2", ctXY, XY_LCS_Meters},
                 {"Z2", ctZValue, Linear_Meters},
                 {"Date2", ctText, Units_Undefined}},
                {{"0", "0", "100", "1/1/2024 0:00", "10", "0", "99", "1/1/2024 12:00"}});
    write_sheet("Wells.ovDat",
                {{"X", ctXY, XY_LCS_Meters},
                 {"Y", ctXY, XY_LCS_Meters},
                 {"Level", ctZValue, Linear_Meters},
                 {"Radius", ctZValue, Linear_Meters},
                 {"Rate", ctVolume, Volume_Liters},
                 {"TX", ctTransmissivity, Transmissivity_Square_Meters_Per_Day},
                 {"TY", ctTransmissivity, Transmissivity_Square_Meters_Per_Day},
                 {"S", ctText, Units_Undefined},
                 {"Thickness", ctZValue, Linear_Meters},
                 {"Days", ctText, Units_Undefined}},
                {{"100", "100", "90", "0.2", "500", "50", "50", "0.001", "20", "10"}});
    write_sheet("Times.ovDat",
                {{"Time", ctText, Units_Undefined}, {"X", ctText, Units_Undefined}, {"Y", ctText, Units_Undefined}},
                {{"10:00:05", "", ""}, {"10:00:10", "", ""}});
    write_file(site / "track.txt", "</HEADER>\r\n10:00:00\t0\t0\r\n10:00:10\t10\t20\r\n");
    write_sheet("Empty.ovDat", {{"X", ctText, Units_Undefined}, {"Y", ctText, Units_Undefined}}, {});
    write_file(site / "Values.txt", "gravel\t7\r\nSILT\t3.5\r\n");
    write_sheet("Classes.ovDat", {{"G", ctZValue, Units_Undefined}}, {{"1"}, {"2"}});
    fs::create_directories(site / "Images");
    QImage core(1, 2, QImage::Format_RGB32);
    core.setPixelColor(0, 0, QColor(255, 0, 0));
    core.setPixelColor(0, 1, QColor(0, 0, 255));
    ASSERT_TRUE(core.save(QString::fromStdString((site / "Images" / "core.png").string()), "PNG"));
  }

  // Numbers left in one run's project.
  std::vector<std::vector<double>> numbers_in(const TCommandRun& run, const std::string& sql) {
    const std::string source = ConnectionString();
    return numbers_of(source.substr(0, source.find("Data Source=") + 12) + (run.folder / "Logs.sqlite").string(),
                      sql);
  }

  // Runs every case in a copy of the project folder of its own with a
  // home of its own, three at a time.
  std::vector<TCommandRun> run_all(const std::vector<TCommandCase>& cases) {
    std::vector<TCommandRun> runs(cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
      TCommandRun& r = runs[k];
      const fs::path place = environment->root() / "runs" / (std::to_string(k) + "_" + cases[k].command);
      r.folder = place / "Logs";
      r.home = place / "home";
      for (const char* sub : {"run", ".config", ".local/share", "tmp", "Documents"})
        fs::create_directories(r.home / sub);
      fs::permissions(r.home / "run", fs::perms::owner_all);
      fs::copy(site, r.folder, fs::copy_options::recursive);
      fs::create_directories(r.folder / "System");
      std::ofstream(r.folder / "System" / "Menus.Ini", std::ios::binary) << "";
      std::ofstream(r.folder / "run.ocl", std::ios::binary)
          << Logs_Project_Lines << "DEFINE: GENERAL REPORT_OUTPUT Out.txt\nDEFINE: GENERAL 2D_OUTPUT Out.Ov2D\n"
          << "DEFINE: GENERAL 3D_OUTPUT Out.Du3Z\nDEFINE: GENERAL DATASHEET_OUTPUT Out.ovDat\n"
          << cases[k].lines << "EXECUTE: " << cases[k].command << "\n" << cases[k].after;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
      workers.emplace_back([&] {
        for (std::size_t at; (at = next++) < cases.size();) {
          TCommandRun& r = runs[at];
          QProcessEnvironment own;
          own.insert("HOME", QString::fromStdString(r.home.string()));
          own.insert("XDG_CONFIG_HOME", QString::fromStdString((r.home / ".config").string()));
          own.insert("XDG_DATA_HOME", QString::fromStdString((r.home / ".local/share").string()));
          own.insert("OV_COMMON_DATA", QString::fromStdString((r.home / ".local/share").string()));
          own.insert("XDG_DOCUMENTS_DIR", QString::fromStdString((r.home / "Documents").string()));
          own.insert("XDG_RUNTIME_DIR", QString::fromStdString((r.home / "run").string()));
          own.insert("TMPDIR", QString::fromStdString((r.home / "tmp").string()));
          r.result = Run_Program_Script(r.folder / "run.ocl", 300000, own);
        }
      });
    for (std::thread& w : workers) w.join();
    return runs;
  }

  std::vector<TCommandCase> cases();
};

std::vector<TCommandCase> ReportCommandsBatchTest::cases() {
  const std::string gold = std::to_string(p.Gold), level = std::to_string(p.Level);
  const std::string temperature = std::to_string(p.Temperature);
  const std::string gridding = "DEFINE: GRIDDING METHOD 8\nDEFINE: STATMAP GRID_NAME Stat.OvGrd\n";
  const std::string surface = "DEFINE: GRIDMAP FLAT_SURFACE No\nDEFINE: GRIDMAP SKIRT No\n";
  const std::string points = "DATASHEET: Points.ovDat\n";
  const std::string hydrochem =
      "DATASHEET: Water.ovDat\nDEFINE: HYDROCHEM ID_COLUMN 2\nDEFINE: HYDROCHEM SYMBOL_COLUMN 3\n"
      "DEFINE: HYDROCHEM NA_COLUMN 4\nDEFINE: HYDROCHEM K_COLUMN 5\nDEFINE: HYDROCHEM CA_COLUMN 6\n"
      "DEFINE: HYDROCHEM MG_COLUMN 7\nDEFINE: HYDROCHEM CL_COLUMN 8\nDEFINE: HYDROCHEM HCO3_COLUMN 9\n"
      "DEFINE: HYDROCHEM CO3_COLUMN 10\nDEFINE: HYDROCHEM SO4_COLUMN 11\n";
  const std::string ore =
      "DEFINE: RESERVES SURFACE_GRID Ground.OvGrd\nDEFINE: RESERVES BOOLEAN_MODEL Ore.OvMod\n"
      "DEFINE: RESERVES GRID_NAME Ore.OvGrd\nDEFINE: RESERVES MIN_GRADE 3\nDEFINE: RESERVES MAX_GRADE 10\n"
      "DEFINE: RESERVES CREATE_REPORT Yes\nDEFINE: RESERVES DECIMALS 1\nDEFINE: RESERVES LENGTH_UNITS Meters\n"
      "DEFINE: RESERVES MASS_UNITS Tonnes\nDEFINE: GRIDMAP 2D No\nDEFINE: GRIDMAP REPORT Yes\n"
      "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\n";
  const std::string gt =
      "DATASHEET: Points.ovDat\nDEFINE: GRIDDING METHOD 8\nDEFINE: DECLUSTER_XYZ ACTIVE No\n"
      "DEFINE: MAP X_COLUMN 2\nDEFINE: MAP Y_COLUMN 3\nDEFINE: GT_VOLUMETRICS OUTPUT_PREFIX Ore\n"
      "DEFINE: GT_VOLUMETRICS ORE_NAME Cu\nDEFINE: GT_VOLUMETRICS ROCK_DENSITY 2.5\n"
      "DEFINE: GT_VOLUMETRICS DENSITY_UNITS 3\nDEFINE: GT_VOLUMETRICS MEASURED_CUTOFF 50\n"
      "DEFINE: GT_VOLUMETRICS INDICATED_CUTOFF 100\nDEFINE: GT_VOLUMETRICS INFERRED_CUTOFF 200\n"
      "DEFINE: GT_VOLUMETRICS LOW_CUTOFF 1\nDEFINE: GT_VOLUMETRICS HIGH_CUTOFF 8\nDEFINE: GRIDMAP 2D No\n";
  const std::string gt_composite =
      "DEFINE: GT_COMPOSITE MINIMUM_GRADE 1\nDEFINE: GT_COMPOSITE MAXIMUM_WASTE_THICKNESS 1\n"
      "DEFINE: GT_COMPOSITE OUTPUT_TO_CSV Yes\nDEFINE: GT_COMPOSITE CSV_FILE_NAME GT.csv\n"
      "DEFINE: GT_COMPOSITE CSV_REPORT_TITLE GT Test\nDEFINE: GT_COMPOSITE OUTPUT_TO_IDATA Yes\n"
      "DEFINE: GT_COMPOSITE SAVE_THICKNESS Yes\nDEFINE: GT_COMPOSITE THICKNESS_TRACK " +
      std::to_string(gt_thickness) + "\n";
  const std::string drawdown =
      "DATASHEET: Wells.ovDat\nDEFINE: MAP X_COLUMN 2\nDEFINE: MAP Y_COLUMN 3\nDEFINE: MAP Z_COLUMN 4\n"
      "DEFINE: DRAWDOWN_SURFACE RADIUS_COLUMN 5\nDEFINE: DRAWDOWN_SURFACE RATE_COLUMN 6\n"
      "DEFINE: DRAWDOWN_SURFACE TRANSMISSIVITY_COLUMN 7\nDEFINE: DRAWDOWN_SURFACE X_TRANSMISSIVITY_COLUMN 7\n"
      "DEFINE: DRAWDOWN_SURFACE Y_TRANSMISSIVITY_COLUMN 8\nDEFINE: DRAWDOWN_SURFACE STORATIVITY_COLUMN 9\n"
      "DEFINE: DRAWDOWN_SURFACE THICKNESS_COLUMN 10\nDEFINE: DRAWDOWN_SURFACE DURATION_COLUMN 11\n"
      "DEFINE: DRAWDOWN_SURFACE OUTPUT_FILE Drawdown.OvGrd\nDEFINE: GRIDMAP 2D No\n";
  const std::string well_path =
      "DEFINE: WELL_PATH INITIAL_X 50\nDEFINE: WELL_PATH INITIAL_Y 150\nDEFINE: WELL_PATH INITIAL_Z 100\n"
      "DEFINE: WELL_PATH FINAL_X 350\nDEFINE: WELL_PATH FINAL_Y 150\nDEFINE: WELL_PATH RADIUS 10\n"
      "DEFINE: WELL_PATH INCREMENT 5\nDEFINE: WELL_PATH SMOOTHING 0\nDEFINE: WELL_PATH SUPERFACE Top.OvGrd\n"
      "DEFINE: WELL_PATH SUBFACE Base.OvGrd\nDEFINE: CAGE PLOT_CAGE No\n";
  const std::string lithophysics =
      "DEFINE: LITHOPHYSICS P1_TRACK " + std::to_string(gamma) + "\nDEFINE: LITHOPHYSICS P2_TRACK " +
      std::to_string(resistivity) + "\nDEFINE: LITHOPHYSICS MODEL_NAME Litho.OvGrd\nDEFINE: LITHOPHYSICS SYMBOL_SIZE 2\n";
  const std::string vario =
      "DATASHEET: Points.ovDat\nDEFINE: MAP X_COLUMN 2\nDEFINE: MAP Y_COLUMN 3\nDEFINE: MAP Z_COLUMN 4\n"
      "DEFINE: VARIO AUTOMATIC_SAMPLING No\nDEFINE: VARIO SPOKE_SPACING 45\nDEFINE: VARIO SPOKE_TOLERANCE 22.5\n"
      "DEFINE: VARIO DISTANCE_INCREMENT 60\nDEFINE: VARIO DISTANCE_TOLERANCE 30\n"
      "DEFINE: VARIO CUTOFF_DISTANCE 300\nDEFINE: VARIO EDIT_VARIOGRAMS No\n"
      "DEFINE: VARIO CREATE_VARIOGRAM_REPORT Yes\nDEFINE: VARIO CREATE_VARIOGRAM_MATRIX Yes\n";
  const auto report_line = [](const std::string& part) {
    return [part](const TCommandRun& r) {
      EXPECT_NE(r.text("Out.txt").find(part), std::string::npos) << part << "\n" << r.text("Out.txt");
    };
  };
  const std::string export_water =
      "DEFINE: EXPORT_TXT REPORT_NAME Water.txt\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES No\n"
      "DEFINE: EXPORT_TXT DELIMITER 9\nEXECUTE: tv_2_txt\n";
  const std::vector<std::string> report{"Out.txt"}, plot{"Out.Ov2D"}, table{"Out.ovDat"};

  std::vector<TCommandCase> c = {
      // --- Statistics of the borehole tracks --------------------------------------
      {"idata_2d_statmap", "DEFINE: IDATA_STATMAP TRACK " + gold + "\nDEFINE: IDATA_STATMAP CONVERSION_TYPE 2\n" + gridding,
       {"Stat.OvGrd", "Out.Ov2D"}},
      {"pdata_2d_statmap",
       "DEFINE: PDATA_STATMAP TRACK " + temperature + "\nDEFINE: PDATA_STATMAP CONVERSION_TYPE 2\n" + gridding,
       {"Stat.OvGrd", "Out.Ov2D"}},
      {"tdata_2d_statmap", "DEFINE: TDATA_STATMAP TRACK " + level + "\nDEFINE: TDATA_STATMAP CONVERSION_TYPE 2\n" + gridding,
       {"Stat.OvGrd", "Out.Ov2D"}},
      {"idata_3d_statmap",
       "DEFINE: IDATA_STATMAP TRACK " + gold + "\nDEFINE: IDATA_STATMAP CONVERSION_TYPE 2\n" + gridding + surface,
       {"Stat.OvGrd", "Out.Du3Z"}},
      {"pdata_3d_statmap",
       "DEFINE: PDATA_STATMAP TRACK " + temperature + "\nDEFINE: PDATA_STATMAP CONVERSION_TYPE 2\n" + gridding + surface,
       {"Stat.OvGrd", "Out.Du3Z"}},
      {"tdata_3d_statmap",
       "DEFINE: TDATA_STATMAP TRACK " + level + "\nDEFINE: TDATA_STATMAP CONVERSION_TYPE 2\n" + gridding + surface,
       {"Stat.OvGrd", "Out.Du3Z"}},
      {"idata_histogram", "DEFINE: IDATA_HISTOGRAM TRACK " + gold + "\n", plot},
      {"pdata_histogram", "DEFINE: PDATA_HISTOGRAM TRACK " + temperature + "\n", plot},
      {"tdata_histogram", "DEFINE: TDATA_HISTOGRAM TRACK " + level + "\n", plot},
      {"idata_stats", "DEFINE: IDATA_STATS TRACK " + gold + "\n", report},
      {"pdata_stats", "DEFINE: PDATA_STATS TRACK " + temperature + "\n", report},
      {"tdata_stats", "DEFINE: TDATA_STATS TRACK " + level + "\n", report},
      {"lithophysics", lithophysics, {"Out.txt", "Out.Ov2D", "Litho.OvGrd"}},
      {"pdata_litho_stats",
       "DEFINE: PDATA_LITHO_STATS P_TRACK " + std::to_string(gamma) + "\nDEFINE: PDATA_LITHO_STATS CREATE_REPORT Yes\n",
       {"Out.txt", "Out.Ov2D"}},
      // --- Volumetrics and reserves -------------------------------------------------
      // With GRIDMAP REPORT the thickness report is the run's second one.
      {"idata_volume", "DEFINE: IDATA_VOLUME SOLID_MODEL Grade.OvMod\nDEFINE: IDATA_VOLUME TRACK " + gold + "\n" + ore,
       {"Out.txt", "Out_A.txt", "Ore.OvGrd"}},
      {"tdata_volume", "DEFINE: TDATA_VOLUME SOLID_MODEL Grade.OvMod\nDEFINE: TDATA_VOLUME TRACK " + level + "\n" + ore,
       {"Out.txt", "Out_A.txt", "Ore.OvGrd"}},
      {"reserves_2d",
       points + "DEFINE: GRIDDING METHOD 8\nDEFINE: DECLUSTER_XYZ ACTIVE No\nDEFINE: RES2D X_COLUMN 2\n"
                "DEFINE: RES2D Y_COLUMN 3\nDEFINE: RES2D THICKNESS_COLUMN 6\nDEFINE: RES2D GRID_NAME Reserves.OvGrd\n"
                "DEFINE: RES2D CREATE_REPORT Yes\nDEFINE: RES2D DECIMALS 1\nDEFINE: RES2D LENGTH_UNITS Meters\n"
                "DEFINE: RES2D MASS_UNITS Tonnes\nDEFINE: GRIDMAP 2D Yes\nDEFINE: GRIDMAP 3D No\n"
                "DEFINE: GRIDMAP REPORT No\n",
       {"Out.txt", "Out.Ov2D", "Reserves.OvGrd"}},
      {"gt_volumetrics_01",
       gt + "DEFINE: GT_VOLUMETRICS_01 THICKNESS_COLUMN 6\nDEFINE: GT_VOLUMETRICS_01 GRADE_COLUMN 7\n", report},
      {"gt_volumetrics_02",
       gt + "DEFINE: GT_VOLUMETRICS_02 Z_MIN_COLUMN 9\nDEFINE: GT_VOLUMETRICS_02 Z_MAX_COLUMN 8\n"
            "DEFINE: GT_VOLUMETRICS_02 GRADE_COLUMN 7\nDEFINE: GT_VOLUMETRICS_02 CREATE_DIAGRAM No\n",
       report},
      // --- Datasheet analyses -----------------------------------------------------------
      {"sieve",
       "DATASHEET: Sieves.ovDat\nDEFINE: SIEVE SAMPLE_ID_COLUMN 2\nDEFINE: SIEVE SYMBOL_COLUMN 3\n"
       "DEFINE: SIEVE LINE_STYLE_COLUMN 4\nDEFINE: SIEVE TOTAL_MASS_COLUMN 5\nDEFINE: SIEVE FIRST_SIEVE_COLUMN 6\n"
       "DEFINE: SIEVE LAST_SIEVE_COLUMN 10\nDEFINE: SIEVE REMAINDER_COLUMN 11\nDEFINE: SIEVE GENERATE_REPORT Yes\n",
       {"Out.txt", "Out.Ov2D"},
       [](const TCommandRun& r) {
         const std::string text = r.text("Out.txt");
         for (const char* line : {"   D10 ................. 0.075 mm", "   D30 ................. 0.2525 mm",
                                  "   D50 ................. 0.7122 mm", "   D60 ................. 1.1935 mm",
                                  "   Uniformity (Cu) ..... 15.91", "   Curvature (Cc) ...... 0.71"})
           EXPECT_NE(text.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n" << text;
       }},
      {"varioplex", vario, {"Out.txt", "Out.Ov2D"},
       [](const TCommandRun& r) {
         const std::string text = r.text("Out.txt");
         EXPECT_EQ(line_with(text, "Spoke Spacing"), "Spoke Spacing ............. 45.0 degrees.") << text;
         EXPECT_EQ(line_with(text, "Distance Increment"), "Distance Increment ........ 60.0") << text;
       }},
      {"trendrep",
       points + "DEFINE: TRENDREP X_COLUMN 2\nDEFINE: TRENDREP Y_COLUMN 3\nDEFINE: TRENDREP Z_COLUMN 4\n", report},
      {"trend_residuals",
       points + "DEFINE: TREND_RESIDUALS X_COLUMN 2\nDEFINE: TREND_RESIDUALS Y_COLUMN 3\n"
                "DEFINE: TREND_RESIDUALS Z_COLUMN 4\nDEFINE: TREND_RESIDUALS ORDER 1\n"
                "DEFINE: TREND_RESIDUALS RESIDUALS_COLUMN 10\n",
       table,
       [](const TCommandRun& r) {
         TSuperGrid sheet(Generic_Personality);
         ASSERT_TRUE(sheet.XML_Load((r.folder / "Out.ovDat").string()));
         // Residuals of a first-order fit of a plane with a ripple: each
         // row has one, and they are no bigger than the ripple.
         for (std::int32_t k = 1; k <= 49; ++k) {
           const std::string cell = sheet.Cells(10, sheet.Grid_Row_Of(k));
           ASSERT_FALSE(cell.empty()) << k;
           EXPECT_LT(std::fabs(std::stod(cell)), 6) << k;
         }
       }},
      {"lith_model_xy_analysis",
       "DATASHEET: Classes.ovDat\nDEFINE: LITH_MODEL_XY MODEL_NAME Lith.OvMod\nDEFINE: LITH_MODEL_XY OUTPUT_NAME Lith_XY.txt\n"
                "DEFINE: LITH_MODEL_XY G_VALUE_COL 2\nDEFINE: LITH_MODEL_XY DECIMALS 3\n"
                "DEFINE: LITH_MODEL_XY DELIMITER 9\nDEFINE: LITH_MODEL_XY HEADER Yes\n",
       {"Lith_XY.txt"},
       [](const TCommandRun& r) {
         // Four levels of each class in every column of eight.
         const std::string text = r.text("Lith_XY.txt");
         EXPECT_EQ(line_with(text, "X\t"), "X\tY\t1.000\t2.000\tMisc.\tTotal") << text;
         EXPECT_EQ(line_with(text, "0.000\t0.000\t"), "0.000\t0.000\t0.500\t0.500\t0.000\t8") << text;
         EXPECT_EQ(line_with(text, "400.000\t300.000\t"), "400.000\t300.000\t0.500\t0.500\t0.000\t8") << text;
       }},
      {"xy_setup",
       "DATASHEET: Empty.ovDat\nDEFINE: XY_SETUP X_COLUMN 2\nDEFINE: XY_SETUP Y_COLUMN 3\nDEFINE: XY_SETUP ID_COLUMN 4\n"
       "DEFINE: XY_SETUP X_MINIMUM 0\nDEFINE: XY_SETUP X_MAXIMUM 10\nDEFINE: XY_SETUP X_SPACING 10\n"
       "DEFINE: XY_SETUP Y_MINIMUM 0\nDEFINE: XY_SETUP Y_MAXIMUM 10\nDEFINE: XY_SETUP Y_SPACING 10\n"
       "DEFINE: XY_SETUP ROW 1\nDEFINE: XY_SETUP DECIMALS 1\nDEFINE: XY_SETUP ORDER 9\n",
       table,
       [](const TCommandRun& r) {
         TSuperGrid sheet(Generic_Personality);
         ASSERT_TRUE(sheet.XML_Load((r.folder / "Out.ovDat").string()));
         // A serpentine: up the first column, down the second.
         const char* expected[4][2] = {{"0.0", "0.0"}, {"0.0", "10.0"}, {"10.0", "10.0"}, {"10.0", "0.0"}};
         for (std::int32_t k = 0; k < 4; ++k) {
           EXPECT_EQ(sheet.Cells(2, sheet.Grid_Row_Of(k + 1)), expected[k][0]) << k;
           EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(k + 1)), expected[k][1]) << k;
           EXPECT_EQ(sheet.Cells(4, sheet.Grid_Row_Of(k + 1)), std::to_string(k + 1)) << k;
         }
       }},
      {"shotpoints",
       "DATASHEET: Empty.ovDat\nDEFINE: SHOTPOINTS X1 0\nDEFINE: SHOTPOINTS Y1 0\nDEFINE: SHOTPOINTS X2 0\n"
       "DEFINE: SHOTPOINTS Y2 100\nDEFINE: SHOTPOINTS X_COLUMN 2\nDEFINE: SHOTPOINTS Y_COLUMN 3\n"
       "DEFINE: SHOTPOINTS START_ROW 10\nDEFINE: SHOTPOINTS END_ROW 20\nDEFINE: SHOTPOINTS DECIMALS 1\n",
       table,
       [](const TCommandRun& r) {
         TSuperGrid sheet(Generic_Personality);
         ASSERT_TRUE(sheet.XML_Load((r.folder / "Out.ovDat").string()));
         for (std::int32_t k = 0; k <= 10; ++k) {
           EXPECT_EQ(std::stod(sheet.Cells(2, sheet.Grid_Row_Of(10 + k))), 0) << k;
           EXPECT_NEAR(std::stod(sheet.Cells(3, sheet.Grid_Row_Of(10 + k))), 10 * k, 1e-9) << k;
         }
       }},
      {"movement_analysis",
       "DATASHEET: Moves.ovDat\nDEFINE: MOVEMENT X1_COLUMN 2\nDEFINE: MOVEMENT Y1_COLUMN 3\n"
       "DEFINE: MOVEMENT Z1_COLUMN 4\nDEFINE: MOVEMENT DATE_1_COLUMN 5\nDEFINE: MOVEMENT X2_COLUMN 6\n"
       "DEFINE: MOVEMENT Y2_COLUMN 7\nDEFINE: MOVEMENT Z2_COLUMN 8\nDEFINE: MOVEMENT DATE_2_COLUMN 9\n"
       "DEFINE: MOVEMENT DIRECTION_COLUMN 10\nDEFINE: MOVEMENT INCLINATION_COLUMN 11\n"
       "DEFINE: MOVEMENT DISTANCE_COLUMN 12\nDEFINE: MOVEMENT VELOCITY_COLUMN 13\n",
       table},
      {"time_merge",
       "DATASHEET: Times.ovDat\nDEFINE: TIME_MERGE TIME_COORD_FILE track.txt\nDEFINE: TIME_MERGE TIME_COLUMN 2\n"
       "DEFINE: TIME_MERGE X_COLUMN 3\nDEFINE: TIME_MERGE Y_COLUMN 4\nDEFINE: TIME_MERGE DECIMALS 1\n"
       "DEFINE: TIME_MERGE HOUR_OFFSET 0\nDEFINE: TIME_MERGE MINUTE_OFFSET 0\nDEFINE: TIME_MERGE SECOND_OFFSET 0\n",
       table,
       [](const TCommandRun& r) {
         TSuperGrid sheet(Generic_Personality);
         ASSERT_TRUE(sheet.XML_Load((r.folder / "Out.ovDat").string()));
         // Halfway along the track at 10:00:05.
         EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(1)), "5.0");
         EXPECT_EQ(sheet.Cells(4, sheet.Grid_Row_Of(1)), "10.0");
       }},
      {"scan_datasheet",
       points + "DEFINE: SCAN_DATASHEET X_COLUMN 2\nDEFINE: SCAN_DATASHEET Y_COLUMN 3\nDEFINE: SCAN_DATASHEET Z_COLUMN 4\n"
                "DEFINE: SCAN_DATASHEET SCAN_XYZ Yes\n",
       {}},
      {"scan_boreholes", "", {}},
      // --- Water chemistry ------------------------------------------------------------
      {"ionbal", hydrochem + "DEFINE: IONBAL OUTPUT_COLUMN 12\n", {"Water.txt"}, nullptr, export_water},
      {"tds", hydrochem + "DEFINE: TDS OUTPUT_COLUMN 13\n", {"Water.txt"},
       [](const TCommandRun& r) {
         // W-1: 40 mg/l of calcium and 122 of bicarbonate.
         EXPECT_NE(r.text("Water.txt").find("\t162"), std::string::npos) << r.text("Water.txt");
       },
       export_water},
      {"stiff", hydrochem + "DEFINE: STIFF POLYGONS_PER_PAGE 2\nDEFINE: STIFF MULTIPAGE_WARNING No\n", plot},
      // --- Tables of the borehole database ----------------------------------------------
      {"cell_pop", "", {},
       [](const TCommandRun& r) {
         EXPECT_NE(r.result.errors.find("Nothing to report (no cells contain more than one borehole)."),
                   std::string::npos)
             << r.result.errors;
         EXPECT_FALSE(r.has("Out.ovDat"));
       }},
      {"endcomp", "DEFINE: ENDCOMP DECIMALS 3\n", table},
      {"well_path_1", well_path, {"Out.ovDat"}},
      {"well_path_2", well_path, {"Out.ovDat"}},
      // --- Financial and other reports ------------------------------------------------
      {"breakeven",
       "DEFINE: BREAKEVEN DEVELOPMENT_COST 100\nDEFINE: BREAKEVEN UNIT_COST 10\nDEFINE: BREAKEVEN UNIT_PRICE 30\n"
       "DEFINE: BREAKEVEN MAXIMUM_UNITS 25\nDEFINE: BREAKEVEN TABLE_INCREMENTS 10\n",
       report, report_line("       20         300.00         600.00         300.00  100.0\r\n")},
      {"loan",
       "DEFINE: LOAN PRINCIPAL 1000\nDEFINE: LOAN INTEREST 12\nDEFINE: LOAN DURATION 12\nDEFINE: LOAN AUTOMATIC Yes\n",
       report, report_line("          Payment Amount:           88.85\r\n")},
      {"shift_collars",
       "DEFINE: SHIFT_COLLARS GRID_NAME Ground.OvGrd\nDEFINE: SHIFT_COLLARS REPORT Yes\nDEFINE: SHIFT_COLLARS FEET No\n",
       report, nullptr},
      {"history", "", {}, nullptr},
      // --- Drawdown ---------------------------------------------------------------------
      {"drawdown_anisotropic", drawdown, {"Drawdown.OvGrd"}},
      {"drawdown_isotropic", drawdown, {"Drawdown.OvGrd"}},
      {"drawdown_simplified", drawdown, {"Drawdown.OvGrd"}},
      // --- Borehole log computations ----------------------------------------------------
      {"gamma2grade",
       "DEFINE: GAMMA2GRADE GAMMA_TRACK " + std::to_string(gamma) + "\nDEFINE: GAMMA2GRADE PDATA_GRADE_TRACK " +
           std::to_string(gold_points) +
           "\nDEFINE: GAMMA2GRADE SAMPLE_INTERVAL 0.5\nDEFINE: GAMMA2GRADE K_FACTOR 0.001\n"
           "DEFINE: GAMMA2GRADE UNIVERSAL_CONSTANTS Yes\nDEFINE: GAMMA2GRADE OUTPUT_AS_IDATA No\n",
       {}},
      {"idata_composite",
       "DEFINE: IDATA_COMPOSITE INTRACK " + gold + "\nDEFINE: IDATA_COMPOSITE OUTTRACK " + std::to_string(composite) +
           "\nDEFINE: IDATA_COMPOSITE COMPOSITE_BY 2\nDEFINE: IDATA_COMPOSITE D_INCREMENT 20\n"
           "DEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 2\n",
       {}},
      {"idata_gt_composite", "DEFINE: IDATA_GT_COMPOSITE INTRACK " + gold + "\n" + gt_composite, {"GT.csv"}},
      {"pdata_gt_composite",
       "DEFINE: PDATA_GT_COMPOSITE INTRACK " + temperature + "\nDEFINE: PDATA_GT_COMPOSITE SAMPLE_SPACING 1\n" +
           gt_composite,
       {"GT.csv"}},
      {"idata_resample",
       "DEFINE: IDATA_RESAMPLE INPUT_TRACK " + std::to_string(code) + "\nDEFINE: IDATA_RESAMPLE OUTPUT_TRACK " +
           std::to_string(code_out) + "\nDEFINE: IDATA_RESAMPLE SAMPLE_INTERVAL 2\n",
       {}},
      {"pdata_add_random",
       "DEFINE: PDATA_ADD_RANDOM INPUT_TRACK " + temperature + "\nDEFINE: PDATA_ADD_RANDOM OUTPUT_TRACK " +
           std::to_string(computed) + "\nDEFINE: PDATA_ADD_RANDOM MIN 1\nDEFINE: PDATA_ADD_RANDOM MAX 2\n",
       {}},
      {"pdata_logarithm",
       "DEFINE: PDATA_LOGARITHM INPUT_TRACK " + temperature + "\nDEFINE: PDATA_LOGARITHM OUTPUT_TRACK " +
           std::to_string(computed) + "\n",
       {}},
      {"pdata_resample",
       "DEFINE: PDATA_RESAMPLE INPUT_TRACK " + temperature + "\nDEFINE: PDATA_RESAMPLE OUTPUT_TRACK " +
           std::to_string(computed) + "\nDEFINE: PDATA_RESAMPLE SAMPLE_INTERVAL 5\n",
       {}},
      {"statomatic",
       "DEFINE: STATOMATIC INPUT_TRACK " + temperature + "\nDEFINE: STATOMATIC OUTPUT_TRACK " +
           std::to_string(standard) +
           "\nDEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 2\nDEFINE: STATOMATIC MID_LINE_CHOICE 1\n"
           "DEFINE: STATOMATIC USE_SATURATION No\n",
       {}},
      {"bitmaps_to_color", "DEFINE: BITMAPS_TO_COLOR HIGH_RESOLUTION Yes\n", {}},
      {"comments_to_color", "", {}},
      {"lith_2_idata", "DEFINE: LITH2IDATA TABLE_NAME Values.txt\nDEFINE: LITH2IDATA TRACK " + std::to_string(p.Copper) + "\n",
       {}},
      {"lithopredict",
       lithophysics + "EXECUTE: lithophysics\nDEFINE: LITHOPREDICT P1_TRACK " + std::to_string(gamma) +
           "\nDEFINE: LITHOPREDICT P2_TRACK " + std::to_string(resistivity) +
           "\nDEFINE: LITHOPREDICT MODEL_NAME Litho.OvGrd\nDEFINE: LITHOPREDICT INTERVAL 10\n",
       {}},
      {"lith_consolidate", "DEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 3\n", {}},
      {"strat_consolidate", "DEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 3\n", {}},
      {"conv_loc_field",
       "DEFINE: CONV_LOC_FIELD CONV_OPTION 1\nDEFINE: CONV_LOC_FIELD CONV_FACTOR 0\nDEFINE: CONV_LOC_FIELD CONV_DECIMALS 3\n"
       "DEFINE: BM_EXCHANGE EXPORT_ALL_LOGS 3\n",
       {}},
      {"strat_fill_missing", "", {}},
  };
  return c;
}

TEST_P(ReportCommandsBatchTest, every_analysis_statistics_and_report_command_runs_from_a_script) {
  std::vector<TCommandCase> all = cases();
  const std::vector<TCommandRun> runs = run_all(all);
  for (std::size_t k = 0; k < all.size(); ++k) {
    const TCommandCase& c = all[k];
    const TCommandRun& r = runs[k];
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(r.result.finished);
    // The end of what the run said: its messages follow the start-up lines.
    const std::string said = r.result.errors.substr(r.result.errors.size() > 1500 ? r.result.errors.size() - 1500 : 0);
    EXPECT_EQ(r.result.exit_code, 0) << said;
    for (const std::string& output : c.outputs) EXPECT_TRUE(r.has(output)) << output << "\n" << said;
    if (c.check) c.check(r);
  }

  // Selected database changes by value, each in its own run's project.
  const auto run_of = [&](const std::string& command) -> const TCommandRun& {
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k].command == command) return runs[k];
    throw std::runtime_error(command);
  };
  // Collar and ground elevations from feet to metres (factor 0): S-1's
  // ground at 100 becomes 30.48.
  EXPECT_EQ(numbers_in(run_of("conv_loc_field"), "SELECT [Elevation], [CollarElevation] FROM [Location] WHERE "
                                                  "[BhId] = " + std::to_string(s.S1)),
            (std::vector<std::vector<double>>{{30.48, 30.48}}));
  // B-1's two Gravel rows become one from 0 to 10.
  EXPECT_EQ(numbers_in(run_of("lith_consolidate"),
                       "SELECT [Depth1], [Depth2] FROM [Lithology] WHERE [BhId] = " + std::to_string(p.B1)),
            (std::vector<std::vector<double>>{{0, 10}}));
  // Every enabled borehole's collar on the 98 m grid, its stick-up kept.
  EXPECT_EQ(numbers_in(run_of("shift_collars"), "SELECT [Elevation], [CollarElevation] FROM [Location] WHERE "
                                                 "[BhId] = " + std::to_string(p.B1)),
            (std::vector<std::vector<double>>{{98, 99}}));
  EXPECT_EQ(numbers_in(run_of("shift_collars"), "SELECT [Elevation] FROM [Location] WHERE [BhId] = " +
                                                   std::to_string(p.A2)),
            (std::vector<std::vector<double>>{{40}}))
      << "a disabled borehole is not moved";
  // Gold composited over 20 m steps: S-1's 1 and 3 give 2.
  EXPECT_EQ(numbers_in(run_of("idata_composite"), "SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE "
                                                   "[IntervalTypeId] = " + std::to_string(composite) +
                                                       " AND [BhId] = " + std::to_string(s.S1) + " ORDER BY [Depth1]"),
            (std::vector<std::vector<double>>{{0, 20, 2}}));
  // Lithology through the table: S-3's Gravel 7 and Silt 3.5.
  EXPECT_EQ(numbers_in(run_of("lith_2_idata"), "SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE "
                                                "[IntervalTypeId] = " + std::to_string(p.Copper) +
                                                    " AND [BhId] = " + std::to_string(s.S3) + " ORDER BY [Depth1]"),
            (std::vector<std::vector<double>>{{0, 20, 7}, {20, 40, 3.5}}));
  // The history of a fresh account: the history command, run once, is
  // every run there was.
  const TCommandRun& history = run_of("history");
  std::string report;
  for (const auto& entry : fs::recursive_directory_iterator(history.home))
    if (entry.path().filename() == "Orvane_History_Report.txt") report = read_file(entry.path());
  const std::string line = " 337 history " + std::string(34 - 8, '.') + "    1 100.0%\r\n";
  EXPECT_NE(report.find(line), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(SQLite, ReportCommandsBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
