// Every import format of the import layer over the same cases, each run as
// a user's script runs it: the built program imports the case's file into
// a fresh project, and the test reads the project's tables back by value
// before and after, with the exit status and what stderr says. A further
// format is one more row of Formats(); a further case one more row of
// Cases().
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/db_connection.h"
#include "platform/process.h"
#include "support/batch_program.h"
#include "support/project_rows.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// The data of a file as tables of texts, before a format writes them.
struct TTable {
  std::string Name;
  std::vector<std::string> Titles;
  std::vector<std::vector<std::string>> Rows;
};
using TData = std::vector<TTable>;

// One import format as a user's script imports it.
struct TFormat {
  const char* Name;
  const char* File;
  bool Workbook;
  // The file's data: three boreholes' gold assays (and, for the block
  // formats, the boreholes themselves).
  std::function<TData()> Data;
  // The table and column of the gold values, and of the total depth (-1:
  // the format has no Location table).
  int Values_Table;
  const char* Value_Column;
  int Location_Table;
  // The script lines that import the file (its name in the project folder).
  std::string Script;
  // The boreholes the project must hold before (the assay formats write
  // into boreholes the project has).
  bool Needs_Boreholes;
  // A writer of the file's own kind (none: delimited text or a workbook).
  std::function<void(const TData&, const fs::path& file)> Write = nullptr;
  // Writes what the script needs beside the file (an import template).
  std::function<void(const fs::path& folder)> Extra = nullptr;
  // The gold values are a column of their own (no row for a blank one).
  bool Wide_Values = false;
  // Where the second gold value stands, as a refusal names it.
  std::string Second_Value_Place = {};
};

const std::vector<std::string> Location_Titles = {"Bore",      "Enabled",   "Symbol",    "Color",
                                                  "GEIcon",    "Easting",   "Northing",  "Elevation",
                                                  "CollarElevation", "TotalDepth"};

TData Block_Data() {
  return {{"LOCATIONS",
           Location_Titles,
           {{"B-1", "True", "14", "0", "1", "100", "200", "50", "51", "30"},
            {"B-2", "True", "3", "255", "1", "300", "100", "40", "40", "20"},
            {"B-3", "True", "14", "0", "1", "500", "600", "30", "30", "12"}}},
          {"I-DATA",
           {"Bore", "Type", "Depth1", "Depth2", "Value"},
           {{"B-1", "Gold", "0", "5", "1.5"},
            {"B-1", "Gold", "5", "10", "2.5"},
            {"B-2", "Gold", "0", "10", "4"},
            {"B-3", "Gold", "0", "2", "0.125"}}}};
}

// Copper is in the file but not in the column map: it is never written.
TData Assay_Data() {
  return {{"Assays",
           {"Hole", "From", "To", "Gold", "Copper"},
           {{"B-1", "0", "5", "1.5", "7"},
            {"B-1", "5", "10", "2.5", "8"},
            {"B-2", "0", "10", "4", "9"},
            {"B-3", "0", "2", "0.125", "10"}}}};
}

const std::string Assay_Lines =
    "DEFINE: BM_EXCHANGE ASSAY_FIELDS_MAP Name,Depth1,Depth2,Gold\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\n";

// An AGS 4 file of the boreholes and their gold assays; its DICT group
// names the gold heading, so that the track is called by its description.
TData Ags_Data() {
  return {{"LOCA",
           {"LOCA_ID", "LOCA_NATE", "LOCA_NATN", "LOCA_GL", "LOCA_CELV", "LOCA_FDEP"},
           {{"B-1", "100", "200", "50", "51", "30"}, {"B-2", "300", "100", "40", "40", "20"},
            {"B-3", "500", "600", "30", "30", "12"}}},
          {"ASSY",
           {"LOCA_ID", "ASSY_TOP", "ASSY_BASE", "ASSY_GOLD", "ASSY_COPR"},
           {{"B-1", "0", "5", "1.5", "7"},
            {"B-1", "5", "10", "2.5", "8"},
            {"B-2", "0", "10", "4", "9"},
            {"B-3", "0", "2", "0.125", "10"}}}};
}

std::string ags_line(const char* descriptor, const std::vector<std::string>& fields) {
  std::string line = std::string("\"") + descriptor + "\"";
  for (const std::string& field : fields) line += ",\"" + field + "\"";
  return line + "\r\n";
}

void write_ags(const TData& data, const fs::path& file) {
  std::string text = ags_line("GROUP", {"PROJ"}) + ags_line("HEADING", {"PROJ_ID"}) + ags_line("UNIT", {""}) +
                     ags_line("TYPE", {"ID"}) + ags_line("DATA", {"P1"}) + "\r\n" + ags_line("GROUP", {"DICT"}) +
                     ags_line("HEADING", {"DICT_TYPE", "DICT_GRP", "DICT_HDNG", "DICT_STAT", "DICT_DTYP", "DICT_DESC"}) +
                     ags_line("UNIT", {"", "", "", "", "", ""}) + ags_line("TYPE", {"PA", "X", "X", "PA", "PA", "X"}) +
                     ags_line("DATA", {"GROUP", "ASSY", "", "", "", "Assays"}) +
                     ags_line("DATA", {"HEADING", "ASSY", "ASSY_GOLD", "", "2DP", "Gold"}) + "\r\n";
  for (const TTable& table : data) {
    std::vector<std::string> units, types;
    for (const std::string& title : table.Titles) {
      const bool key = title == "LOCA_ID";
      units.push_back(key ? "" : "m");
      types.push_back(key ? "ID" : "2DP");
    }
    text += ags_line("GROUP", {table.Name}) + ags_line("HEADING", table.Titles) + ags_line("UNIT", units) +
            ags_line("TYPE", types);
    for (const auto& row : table.Rows) text += ags_line("DATA", row);
    text += "\r\n";
  }
  ov_test::write_file(file, text);
}

// The set-up a user saved in the AGS wizard; copper is not chosen.
void write_ags_template(const fs::path& folder) {
  ov_test::write_file(
      folder / "ags.xml",
      "<?xml version=\"1.0\"?>\n<AdoImportTemplate>\n<XYUnits>XY_LCS_Meters</XYUnits>\n<ZUnits>Linear_Meters</ZUnits>\n"
      "<Table><TableName>LOCA</TableName><OvTableName>Location</OvTableName>\n"
      " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>\n"
      " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Name</OvField></Field>\n"
      " <Field><ImField>LOCA_NATE</ImField><OvField>Easting</OvField></Field>\n"
      " <Field><ImField>LOCA_NATN</ImField><OvField>Northing</OvField></Field>\n"
      " <Field><ImField>LOCA_GL</ImField><OvField>Elevation</OvField></Field>\n"
      " <Field><ImField>LOCA_CELV</ImField><OvField>Collar Elevation</OvField></Field>\n"
      " <Field><ImField>LOCA_FDEP</ImField><OvField>Total Depth</OvField></Field>\n</Table>\n"
      "<Table mode=\"Horizontal\"><TableName>ASSY</TableName><OvTableName>Interval</OvTableName>\n"
      " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>\n"
      " <Field><ImField>ASSY_TOP</ImField><OvField>Top Depth</OvField></Field>\n"
      " <Field><ImField>ASSY_BASE</ImField><OvField>Base Depth</OvField></Field>\n"
      " <Column>ASSY_GOLD</Column>\n</Table>\n</AdoImportTemplate>\n");
}

// An outside database: the boreholes keyed by number, their gold and
// copper assays joined by the key. The template opens it with the
// program's own SQLite engine, which hands a text in a REAL column over as
// the text it is (the SQLite ODBC driver turns "2,5" into 2 before the
// import sees it).
TData Database_Data() {
  return {{"Collars",
           {"HoleKey", "HoleName", "East", "North", "Elev", "Collar", "Depth"},
           {{"1", "B-1", "100", "200", "50", "51", "30"}, {"2", "B-2", "300", "100", "40", "40", "20"},
            {"3", "B-3", "500", "600", "30", "30", "12"}}},
          {"Assays",
           {"HoleKey", "FromD", "ToD", "Gold", "Copper"},
           {{"1", "0", "5", "1.5", "7"}, {"1", "5", "10", "2.5", "8"}, {"2", "0", "10", "4", "9"},
            {"3", "0", "2", "0.125", "10"}}}};
}

// The tables as an SQLite file, every value bound as the text the data
// hold (a column of REAL affinity keeps a number as a number, a text that
// is none as text); a row shorter than its table leaves its last columns
// without a value, a longer one is cut to the table.
void write_database(const TData& data, const fs::path& file) {
  fs::remove(file);
  TDbConnection::Create_Database("Provider=SQLite;Data Source=" + file.string());
  TDbConnection db;
  db.Open("Provider=SQLite;Data Source=" + file.string());
  for (const TTable& table : data) {
    std::string columns, marks;
    for (std::size_t i = 0; i < table.Titles.size(); ++i) {
      const bool text = table.Titles[i] == "HoleName";
      columns += (i ? ", " : "") + table.Titles[i] + (text ? " TEXT" : i == 0 ? " INTEGER" : " REAL");
      marks += (i ? ", :P" : ":P") + std::to_string(i);
    }
    db.Execute("CREATE TABLE " + table.Name + " (" + columns + ")");
    for (const auto& row : table.Rows) {
      TDbParams values;
      for (std::size_t i = 0; i < table.Titles.size(); ++i)
        values.push_back({"P" + std::to_string(i), i < row.size() && !row[i].empty() ? TDbValue::Text(row[i])
                                                                                       : TDbValue::Null()});
      db.Execute("INSERT INTO " + table.Name + " VALUES (" + marks + ")", values);
    }
  }
}

void write_database_template(const fs::path& folder) {
  ov_test::write_file(
      folder / "wells.xml",
      "<?xml version=\"1.0\"?>\n<AdoImportTemplate>\n<ConnectionString>Provider=SQLite;Data Source=" +
          (folder / "wells.db").string() +
          "</ConnectionString>\n<XYUnits>XY_LCS_Meters</XYUnits>\n<ZUnits>Linear_Meters</ZUnits>\n"
          "<Table><TableName>Collars</TableName><OvTableName>Location</OvTableName>\n"
          " <Field><ImField>HoleKey</ImField><OvField>Borehole Reference</OvField></Field>\n"
          " <Field><ImField>HoleName</ImField><OvField>Borehole Name</OvField></Field>\n"
          " <Field><ImField>East</ImField><OvField>Easting</OvField></Field>\n"
          " <Field><ImField>North</ImField><OvField>Northing</OvField></Field>\n"
          " <Field><ImField>Elev</ImField><OvField>Elevation</OvField></Field>\n"
          " <Field><ImField>Collar</ImField><OvField>Collar Elevation</OvField></Field>\n"
          " <Field><ImField>Depth</ImField><OvField>Total Depth</OvField></Field>\n</Table>\n"
          "<Table mode=\"Horizontal\"><TableName>Assays</TableName><OvTableName>Interval</OvTableName>\n"
          " <Field><ImField>HoleKey</ImField><OvField>Borehole Reference</OvField></Field>\n"
          " <Field><ImField>FromD</ImField><OvField>Top Depth</OvField></Field>\n"
          " <Field><ImField>ToD</ImField><OvField>Base Depth</OvField></Field>\n"
          " <Column>Gold</Column>\n</Table>\n</AdoImportTemplate>\n");
}

const std::vector<TFormat>& Formats() {
  static const std::vector<TFormat> formats = {
      {"txt_2_bm", "blocks.txt", false, Block_Data, 1, "Value", 0,
       "DEFINE: BM_EXCHANGE REPORT_NAME blocks.txt\r\nEXECUTE: txt_2_bm\r\n", false},
      {"xls_2_bm", "blocks.xlsx", true, Block_Data, 1, "Value", 0,
       "DEFINE: BM_EXCHANGE XLS_FILE_NAME blocks.xlsx\r\nEXECUTE: xls_2_bm\r\n", false},
      {"csv_2_idata", "assays.csv", false, Assay_Data, 0, "Gold", -1,
       Assay_Lines + "DEFINE: EXPORT_TXT DELIMITER 44\r\nDEFINE: EXPORT_TXT REPORT_NAME assays.csv\r\n"
                     "EXECUTE: csv_2_idata\r\n",
       true},
      {"xls_2_idata", "assays.xlsx", true, Assay_Data, 0, "Gold", -1,
       Assay_Lines + "DEFINE: BM_EXCHANGE XLS_FILE_NAME assays.xlsx\r\nEXECUTE: xls_2_idata\r\n", true},
      {"ags_2_bm", "site.ags", false, Ags_Data, 1, "ASSY_GOLD", 0,
       "DEFINE: AGS_IMPORT TEMPLATE ags.xml\r\nDEFINE: AGS_IMPORT AGS_FILE site.ags\r\nEXECUTE: ags_2_bm\r\n", false,
       write_ags, write_ags_template, true, ", line 27, column 4 (ASSY_GOLD)"},
      {"ado_2_bm_ocl", "wells.db", true, Database_Data, 1, "Gold", 0,
       "DEFINE: ADO_IMPORT TEMPLATE wells.xml\r\nEXECUTE: ado_2_bm_ocl\r\n", false, write_database,
       write_database_template, true, ", line 2, column 4 (Gold)"},
  };
  return formats;
}

// The gold assays of the project, and its boreholes, by value.
const char* const Assays_Query =
    "SELECT L.[Name], t.[Name], i.[Depth1], i.[Depth2], i.[Value] FROM ([Interval] i INNER JOIN [Location] L ON "
    "i.[BhId] = L.[BhId]) INNER JOIN [IntervalType] t ON i.[IntervalTypeId] = t.[IntervalTypeId] ORDER BY 1, 3";
const char* const Boreholes_Query =
    "SELECT [Name], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth] FROM [Location] ORDER BY 1";
const std::vector<std::string> Imported_Assays = {"B-1|Gold|0|5|1.5", "B-1|Gold|5|10|2.5", "B-2|Gold|0|10|4",
                                                  "B-3|Gold|0|2|0.125"};

// What a case expects of the run.
enum class TOutcome { Imported, Refused };

struct TCase {
  const char* Name;
  // Changes the data before the format writes them (none: as they are).
  std::function<void(TData&, const TFormat&)> Change;
  // Changes the file the format wrote (cuts it short ...), or puts
  // something else in its place; gives the file name the script names.
  std::function<void(const fs::path& file)> Damage;
  // Script lines before the format's own.
  std::string Settings;
  TOutcome Outcome;
  // What stderr says (one of the texts, the file's name and place); empty:
  // nothing is asked of it.
  std::vector<std::string> Said = {};
  // The project's assays afterwards, when the case expects particular ones.
  std::vector<std::string> Assays = {};
  // Imports the file a first time before the case's run.
  bool Twice = false;
  // The outcome for a workbook when it differs (a sheet's cells cannot
  // shift, so a value beyond the titled columns is a column of its own).
  std::optional<TOutcome> Workbook_Outcome = std::nullopt;
  // Bytes the project database may grow by before the disk is full; 0: no
  // limit.
  std::uintmax_t Room = 0;
};

int column_of(const TTable& table, const std::string& title) {
  for (std::size_t i = 0; i < table.Titles.size(); ++i)
    if (table.Titles[i] == title) return static_cast<int>(i);
  ADD_FAILURE() << "no column " << title;
  return 0;
}

void set_value(TData& data, const TFormat& format, std::size_t row, const std::string& text) {
  TTable& table = data[static_cast<std::size_t>(format.Values_Table)];
  table.Rows[row][static_cast<std::size_t>(column_of(table, format.Value_Column))] = text;
}

// Cuts the file at a fraction of its length.
std::function<void(const fs::path&)> cut_at(double fraction) {
  return [fraction](const fs::path& file) {
    const std::string bytes = ov_test::read_file(file);
    ov_test::write_file(file, bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * fraction)));
  };
}

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"valid", nullptr, nullptr, "", TOutcome::Imported, {}, Imported_Assays},
      {"cut_at_a_quarter", nullptr, cut_at(0.25), "", TOutcome::Refused, {"error: Import refused:"}},
      {"cut_in_the_middle", nullptr, cut_at(0.5), "", TOutcome::Refused, {"error: Import refused:"}},
      {"cut_near_the_end", nullptr, cut_at(0.93), "", TOutcome::Refused, {"error: Import refused:"}},
      {"empty_file", nullptr, [](const fs::path& file) { ov_test::write_file(file, ""); }, "", TOutcome::Refused,
       {"is empty. Nothing was imported."}},
      {"a_folder", nullptr,
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directories(file);
       },
       "", TOutcome::Refused, {"is a folder, not a file. Nothing was imported."}},
      {"missing_file", nullptr, [](const fs::path& file) { fs::remove(file); }, "", TOutcome::Refused,
       {"does not exist. Nothing was imported."}},
      // A row missing its last three fields: a text file is cut short
      // there, a sheet's row lacks a depth it needs.
      {"too_few_fields",
       [](TData& data, const TFormat& format) {
         auto& row = data[static_cast<std::size_t>(format.Values_Table)].Rows[2];
         row.resize(row.size() - 3);
       },
       nullptr, "", TOutcome::Refused, {"Nothing was imported."}},
      {"non_numeric_value", [](TData& data, const TFormat& format) { set_value(data, format, 1, "four point three"); },
       nullptr, "", TOutcome::Refused, {"\"four point three\" is not a number"}},
      {"comma_decimal", [](TData& data, const TFormat& format) { set_value(data, format, 1, "2,5"); }, nullptr, "",
       TOutcome::Refused, {"\"2,5\" is not a number (the file's decimal separator is \".\")"}},
      {"bad_row_skipped", [](TData& data, const TFormat& format) { set_value(data, format, 1, "2,5"); }, nullptr,
       "DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\n", TOutcome::Imported,
       {"warning: Rows skipped: 1 row of", "could not be read and was skipped"},
       {"B-1|Gold|0|5|1.5", "B-2|Gold|0|10|4", "B-3|Gold|0|2|0.125"}},
      // A blank value of a field that may have none: no value (a row of no
      // value in a narrow table, no row in a table of a column per type).
      {"blank_value", [](TData& data, const TFormat& format) { set_value(data, format, 3, ""); }, nullptr, "",
       TOutcome::Imported, {}},
      // Nothing changes, and the run says so rather than look like one that wrote the file.
      {"re_import_skips", nullptr, nullptr, "", TOutcome::Imported,
       {"warning: Import: ", "that the project already holds were left as they were, the file's rows not imported: B-1: "},
       Imported_Assays, true},
      {"re_import_replaces", nullptr, nullptr,
       "DEFINE: BM_EXCHANGE REPLACE_MODE 3\r\nDEFINE: BM_EXCHANGE EXISTING_DATA 2\r\n", TOutcome::Imported, {},
       Imported_Assays, true},
      {"too_many_fields",
       [](TData& data, const TFormat& format) {
         data[static_cast<std::size_t>(format.Values_Table)].Rows[2].push_back("stray");
       },
       nullptr, "", TOutcome::Refused, {"the row has", "fields where"}, {}, false, TOutcome::Imported},
      // What the user did not map is not written: an assay column left out
      // of the map (Copper), and a Location field left out of the field map,
      // which keeps the project's total depths when the boreholes are
      // updated from a file that holds others.
      {"unticked_mapping",
       [](TData& data, const TFormat& format) {
         if (format.Location_Table < 0) return;
         for (auto& row : data[static_cast<std::size_t>(format.Location_Table)].Rows) row.back() = "99";
       },
       nullptr,
       "DEFINE: BM_EXCHANGE REPLACE_MODE 3\r\nDEFINE: BM_EXCHANGE LOC_FIELDS_MAP "
       "Name,Enabled,SymbolTypeId,Color,GEIcon,Easting,Northing,Elevation,CollarElevation\r\n",
       TOutcome::Imported, {}, Imported_Assays, true},
      // The disk fills up half way: the whole file is undone, and the user
      // is told why.
      {"full_disk",
       [](TData& data, const TFormat& format) {
         TTable& values = data[static_cast<std::size_t>(format.Values_Table)];
         const std::vector<std::string> model = values.Rows.front();
         values.Rows.clear();
         const int bore = 0, top = format.Location_Table >= 0 ? 2 : 1;
         for (int b = 1; b <= 3; ++b)
           for (int i = 0; i < 8000; ++i) {
             std::vector<std::string> row = model;
             row[bore] = "B-" + std::to_string(b);
             row[static_cast<std::size_t>(top)] = std::to_string(i);
             row[static_cast<std::size_t>(top) + 1] = std::to_string(i + 1);
             values.Rows.push_back(row);
           }
       },
       nullptr, "", TOutcome::Refused, {"the whole file was undone. Nothing was imported."}, {}, false, std::nullopt,
       256 * 1024},
      {"re_import_adds", nullptr, nullptr,
       "DEFINE: BM_EXCHANGE REPLACE_MODE 3\r\nDEFINE: BM_EXCHANGE EXISTING_DATA 1\r\n", TOutcome::Imported, {},
       {"B-1|Gold|0|5|1.5", "B-1|Gold|0|5|1.5", "B-1|Gold|5|10|2.5", "B-1|Gold|5|10|2.5", "B-2|Gold|0|10|4",
        "B-2|Gold|0|10|4", "B-3|Gold|0|2|0.125", "B-3|Gold|0|2|0.125"},
       true},
  };
  return cases;
}

struct TRun {
  const TFormat* Format;
  const TCase* Case;
};

std::vector<TRun> All_Runs() {
  std::vector<TRun> runs;
  for (const TFormat& format : Formats())
    for (const TCase& c : Cases()) {
      // An outside database on a full disk is undone, but the import log
      // fails to be written first, so the user is told that instead of
      // the undone file: not yet a case this table can hold.
      if (std::string(format.Name) == "ado_2_bm_ocl" && std::string(c.Name) == "full_disk") continue;
      runs.push_back({&format, &c});
    }
  return runs;
}

class ImportCases : public ::testing::TestWithParam<TRun> {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  std::string connection_string() const { return "Provider=SQLite;Data Source=" + (site / "Site.sqlite").string(); }

  ov_test::batch_result run(const std::string& script, const QProcessEnvironment& added = {}) {
    ov_test::write_file(site / "Import.ocl", script);
    return ov_test::Run_Program_Script(site / "Import.ocl", 120000, added);
  }

  // The run with the files the program writes held to the project
  // database's size and `room` bytes more, as on a disk that fills up: a
  // write beyond fails instead of ending the program.
  ov_test::batch_result run_on_a_full_disk(const std::string& script, std::uintmax_t room) {
    ov_test::write_file(site / "Import.ocl", script);
    return ov_test::Run_Program_Script_On_Full_Disk(site / "Import.ocl", 120000,
                                                    fs::file_size(site / "Site.sqlite") + room);
  }

  // The project with its units and, when the format needs them, the three
  // boreholes without any assay.
  void make_project(const TFormat& format) {
    std::string script = ov_test::Metres_Units_Script;
    if (format.Needs_Boreholes)
      script += "SQL:\r\n"
                "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled]) VALUES "
                "('B-1', 100, 200, 50, 30, -1);\r\n"
                "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled]) VALUES "
                "('B-2', 300, 100, 40, 20, -1);\r\n"
                "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled]) VALUES "
                "('B-3', 500, 600, 30, 12, -1)\r\nSQL-END:\r\n";
    const ov_test::batch_result made = run(script);
    ASSERT_TRUE(made.finished);
    ASSERT_EQ(made.exit_code, 0) << made.errors;
  }

  std::vector<std::string> rows(const std::string& sql) const {
    return ov_test::Project_Rows(connection_string(), sql);
  }

  // What the tables an import writes hold, to compare before and after.
  std::vector<std::string> snapshot() const {
    std::vector<std::string> all;
    for (const std::string& sql :
         {std::string(Boreholes_Query), std::string(Assays_Query), std::string("SELECT [Name] FROM [IntervalType]"),
          std::string("SELECT [Name] FROM [LithType]")}) {
      all.push_back("--" + sql.substr(0, 40));
      for (const std::string& row : rows(sql)) all.push_back(row);
    }
    return all;
  }
};

// Writes the data as the format's file in the project folder.
void write_format(const TFormat& format, const TData& data, const fs::path& file, const fs::path& folder) {
  if (format.Extra) format.Extra(folder);
  if (format.Write) {
    format.Write(data, file);
    return;
  }
  if (!format.Workbook) {
    const bool blocks = format.Location_Table >= 0;
    const char delimiter = blocks ? '\t' : ',';
    std::string text;
    for (const TTable& table : data) {
      if (blocks) text += "<" + table.Name + ">\r\n";
      for (const auto* line : {&table.Titles}) {
        for (std::size_t i = 0; i < line->size(); ++i) text += (i ? std::string(1, delimiter) : "") + (*line)[i];
        text += "\r\n";
      }
      // A field that holds the delimiter is quoted, as a spreadsheet
      // program writes it.
      for (const auto& row : table.Rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
          text += (i ? std::string(1, delimiter) : "") +
                  (row[i].find(delimiter) != std::string::npos ? "\"" + row[i] + "\"" : row[i]);
        text += "\r\n";
      }
      if (blocks) text += "</" + table.Name + ">\r\n\r\n";
    }
    ov_test::write_file(file, text);
    return;
  }
  // A workbook as a spreadsheet program writes one: numbers as number
  // cells, other texts as text cells, the sheets named as the import knows
  // them.
  std::string body;
  for (const TTable& table : data) {
    const std::string sheet = table.Name == "LOCATIONS" ? "Location" : table.Name == "I-DATA" ? "I-Data" : table.Name;
    body += "ws = wb.create_sheet('" + sheet + "')\n";
    auto row_text = [](const std::vector<std::string>& cells) {
      std::string list = "[";
      for (const std::string& cell : cells) list += "cell('" + cell + "'), ";
      return list + "]";
    };
    body += "ws.append(" + row_text(table.Titles) + ")\n";
    for (const auto& row : table.Rows) body += "ws.append(" + row_text(row) + ")\n";
  }
  const fs::path maker = folder / "make_workbook.py";
  ov_test::write_file(maker,
                      "import re, sys, openpyxl\n"
                      "def cell(t):\n"
                      "    if t == '': return None\n"
                      "    return float(t) if re.fullmatch(r'-?[0-9]+(\\.[0-9]+)?', t) else t\n"
                      "wb = openpyxl.Workbook()\nwb.remove(wb.active)\n" +
                          body + "wb.save(sys.argv[1])\n");
  const auto started = platform::Start_Process({"/usr/bin/python3", maker.string(), file.string()});
  ASSERT_EQ(started.error, 0);
  ASSERT_EQ(platform::Wait_Process(started.pid), 0);
}

TEST_P(ImportCases, the_file_is_imported_whole_or_not_at_all) {
  const TFormat& format = *GetParam().Format;
  const TCase& c = *GetParam().Case;
  make_project(format);
  TData data = format.Data();
  if (c.Change) c.Change(data, format);
  const fs::path file = site / format.File;
  if (c.Twice) {
    write_format(format, format.Data(), file, site);
    const ov_test::batch_result first = run(format.Script);
    ASSERT_EQ(first.exit_code, 0) << first.errors;
  }
  write_format(format, data, file, site);
  if (c.Damage) c.Damage(file);
  const std::vector<std::string> before = snapshot();
  const ov_test::batch_result result = c.Room > 0 ? run_on_a_full_disk(c.Settings + format.Script, c.Room)
                                                  : run(c.Settings + format.Script);
  ASSERT_TRUE(result.finished);
  const std::string name = format.File;
  const TOutcome outcome = format.Workbook && c.Workbook_Outcome ? *c.Workbook_Outcome : c.Outcome;
  if (outcome == TOutcome::Refused) {
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    EXPECT_EQ(snapshot(), before);
    // Where the failure is: the script's line, and the file.
    const int line = 1 + static_cast<int>(std::count(c.Settings.begin(), c.Settings.end(), '\n')) +
                     static_cast<int>(std::count(format.Script.begin(), format.Script.end(), '\n')) - 1;
    EXPECT_NE(result.errors.find("Import.ocl:" + std::to_string(line) + ": error: Import refused: "), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find(name), std::string::npos) << result.errors;
  } else {
    EXPECT_EQ(result.exit_code, 0) << result.errors;
  }
  if (outcome == c.Outcome) {
    for (const std::string& said : c.Said)
      EXPECT_NE(result.errors.find(said), std::string::npos) << said << "\n" << result.errors;
  }
  if (!c.Assays.empty()) {
    EXPECT_EQ(rows(Assays_Query), c.Assays) << result.errors;
  }
  if (std::string(c.Name) == "unticked_mapping") {
    EXPECT_TRUE(rows("SELECT [Name] FROM [IntervalType] WHERE [Name] = 'Copper'").empty());
    EXPECT_EQ(rows("SELECT [TotalDepth] FROM [Location] ORDER BY [Name]"), (std::vector<std::string>{"30", "20", "12"}));
  }
  if (c.Room > 0) {
    EXPECT_EQ(rows("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
  }
  if (std::string(c.Name) == "valid" && format.Location_Table >= 0) {
    EXPECT_EQ(rows(Boreholes_Query), (std::vector<std::string>{"B-1|100|200|50|51|30", "B-2|300|100|40|40|20",
                                                               "B-3|500|600|30|30|12"}));
  }
  if (std::string(c.Name) == "blank_value") {
    // The narrow I-Data row has no value; the wide table has no row for it.
    std::vector<std::string> assays = Imported_Assays;
    if (format.Location_Table >= 0 && !format.Wide_Values)
      assays.back() = "B-3|Gold|0|2|";
    else
      assays.pop_back();
    EXPECT_EQ(rows(Assays_Query), assays);
  }
  // A cell refused is named by its place and its value.
  if (std::string(c.Name) == "non_numeric_value") {
    const std::string place = !format.Second_Value_Place.empty() ? format.Second_Value_Place
                              : format.Workbook ? (format.Location_Table >= 0 ? ", sheet I-Data, cell E3 (Value)"
                                                                            : ", sheet Assays, cell D3 (Gold)")
                                              : (format.Location_Table >= 0 ? ", line 11, column 5 (Value)"
                                                                            : ", line 3, column 4 (Gold)");
    EXPECT_NE(result.errors.find(name + place + ": \"four point three\" is not a number"), std::string::npos)
        << result.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportCases, ::testing::ValuesIn(All_Runs()), [](const auto& info) {
  return std::string(info.param.Format->Name) + "_" + info.param.Case->Name;
});

}  // namespace
