// Every import format of the import layer over the same cases, each run as
// a user's script runs it: the built program imports the case's file into
// a fresh project, and the test reads the project's tables back by value
// before and after, with the exit status and what stderr says. A further
// format is one more row of Formats(); a further case one more row of
// Cases().
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "platform/process.h"
#include "support/batch_program.h"
#include "support/project_rows.h"
#include "support/test_environment.h"
#include "import_export_vendor/vendor_files.h"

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
  // The project's units before the import (none: metres); the query that
  // reads the imported values back (none: the gold assays) and what a row
  // of the gold assays, as a case expects it, is in that query's terms.
  const char* Units = nullptr;
  const char* Values_Query = nullptr;
  std::function<std::string(const std::string& assay)> Value_Row = nullptr;
  // A script can leave Location fields out of the import (LOC_FIELDS_MAP).
  bool Field_Map = true;
  // The file the values are in, when not File (a tops list beside a well list).
  const char* Value_File = nullptr;
  // A blank value keeps its row, as a narrow table's does (a top whose
  // depth is not known, and its base is).
  bool Blank_Kept = false;
  // Cases the format refuses where the others import, for a reason of the
  // format (given at its row); their texts are then not asked of stderr.
  std::vector<std::string> Own_Refusals = {};
  // The row the fourth assay gives when its value is blank and the format
  // keeps it as a reading of its own (empty: none).
  std::string Blank_Row = {};
  // Cases the format cannot hold, named.
  std::vector<std::string> Not_Cases = {};
  // Statements that make the project ready beside the boreholes (the
  // point type a log's readings go to).
  std::string Project_Sql = {};
  // The boreholes a valid file gives, when not the block files' (a format
  // without a collar elevation gives the ground's).
  std::vector<std::string> Valid_Boreholes = {};
  // The cases whose damage depends on the format (a date or time of its
  // records, a field shifted in its own layout): how its file is damaged,
  // and what the refusal then says. A format without one has no such case.
  struct TSpoiled {
    const char* Case;
    std::function<void(const fs::path& file)> Damage;
    std::string Said;
  };
  std::vector<TSpoiled> Spoiled = {};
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
// without a value, a longer one is cut to the table. The columns named in
// `texts` are TEXT, any other first column an INTEGER key, the rest REAL.
void write_sqlite(const TData& data, const fs::path& file, const std::vector<std::string>& texts) {
  fs::remove(file);
  TDbConnection::Create_Database("Provider=SQLite;Data Source=" + file.string());
  TDbConnection db;
  db.Open("Provider=SQLite;Data Source=" + file.string());
  // One transaction: the full-disk case writes 24,000 rows.
  db.BeginTrans();
  for (const TTable& table : data) {
    std::string columns, marks;
    for (std::size_t i = 0; i < table.Titles.size(); ++i) {
      const bool text = std::find(texts.begin(), texts.end(), table.Titles[i]) != texts.end();
      columns += (i ? ", [" : "[") + table.Titles[i] + "]" + (text ? " TEXT" : i == 0 ? " INTEGER" : " REAL");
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
  db.CommitTrans();
}

void write_database(const TData& data, const fs::path& file) { write_sqlite(data, file, {"HoleName"}); }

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

// A Halvek assay database: the collars, a survey, and the assays with the
// interval in the third and fourth column and the gold from the sixth on,
// beside a sample number and a lab name (texts, no tracks).
TData Halvek_Data() {
  return {{"Collar",
           {"Hole_Id", "Easting", "Northing", "Elevation", "Td"},
           {{"B-1", "100", "200", "50", "30"}, {"B-2", "300", "100", "40", "20"}, {"B-3", "500", "600", "30", "12"}}},
          {"Survey", {"Hole_Id", "Depth", "Azimuth", "Inclination"}, {{"B-1", "0", "45", "-60"}}},
          {"Assays",
           {"Hole_Id", "Sample", "From", "To", "Lab", "Gold"},
           {{"B-1", "S1", "0", "5", "A", "1.5"},
            {"B-1", "S2", "5", "10", "A", "2.5"},
            {"B-2", "S3", "0", "10", "A", "4"},
            {"B-3", "S4", "0", "2", "A", "0.125"}}}};
}

void write_halvek(const TData& data, const fs::path& file) { write_sqlite(data, file, {"Hole_Id", "Sample", "Lab"}); }

// The Assays table without its sample column: every column after it one
// place to the left.
void drop_halvek_sample_column(const fs::path& file) {
  TDbConnection db;
  db.Open("Provider=SQLite;Data Source=" + file.string());
  db.Execute("ALTER TABLE Assays DROP COLUMN Sample");
}

// --- The vendor well files ---------------------------------------------------------------
// A vendor file is a list of wells with their formation tops: every assay
// row becomes a well (its hole's name, then " at " and its top when it is
// not the first of the hole), its base the well's total depth, and its gold
// value the depth of the well's top "Gold". A row with fewer or more
// fields is a well's line with fewer or more values at its end.

const char* const Vendor_Units = R"(SQL:
DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = 'Output Units')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', 'XY_UTM_Meters')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', 'Linear_Feet')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Zone', '14')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Datum', '22')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Output Units', 'XY_UTM_Meters')
SQL-END:
)";

const char* const Tops_Query =
    "SELECT L.[Name], t.[Name], s.[Depth1] FROM ([Stratigraphy] s INNER JOIN [Location] L ON s.[BhId] = L.[BhId]) "
    "INNER JOIN [StratType] t ON s.[StratTypeId] = t.[StratTypeId] ORDER BY 1, 3";

TData Vendor_Data() {
  return {{"Wells",
           {"Well", "Top", "Base", "Formation", "Depth"},
           {{"B-1", "0", "5", "Gold", "1.5"},
            {"B-1", "5", "10", "Gold", "2.5"},
            {"B-2", "0", "10", "Gold", "4"},
            {"B-3", "0", "2", "Gold", "0.125"}}}};
}

std::string vendor_well_name(const std::string& hole, const std::string& top) {
  return top == "0" ? hole : hole + " at " + top;
}

// "B-1|Gold|5|10|2.5" as the tops query reads it back: "B-1 at 5|Gold|2.5".
std::string vendor_value_row(const std::string& assay) {
  std::vector<std::string> cells;
  for (std::size_t from = 0;;) {
    const std::size_t bar = assay.find('|', from);
    cells.push_back(assay.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return vendor_well_name(cells[0], cells[2]) + "|" + cells[1] + "|" + cells[4];
}

// One line of comma-separated values, a value holding a comma quoted.
std::string csv_line(const std::vector<std::string>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i)
    line += (i ? "," : "") + (values[i].find(',') != std::string::npos ? "\"" + values[i] + "\"" : values[i]);
  return line + "\r\n";
}

std::string at(const std::vector<std::string>& row, std::size_t i) { return i < row.size() ? row[i] : std::string(); }

// One line a well: its header values, then the row's fields from its
// Formation on as its tops. A row cut before its Formation loses the
// values at the end of the header.
void write_gds_flat(const TData& data, const fs::path& file, bool texas) {
  std::string text;
  int n = 0;
  for (const auto& row : data[0].Rows) {
    const std::string name = vendor_well_name(at(row, 0), at(row, 1)), seq = std::to_string(n++);
    std::vector<std::string> line = {seq, "35001" + seq, "ACME", name, "1200", "KB", at(row, 2), "20200101", "OIL", "N"};
    const std::vector<std::string> place =
        texas ? std::vector<std::string>{"3175000", "10250000", "SURVEY A", "BLK 7", "12", "TX", "MIDLAND", "NE/4",
                                         "", "PERMIAN", "G" + seq}
              : std::vector<std::string>{"35.75", "97.5", "12", "N", "5", "W", "10", "C", "OK", "GRADY", "",
                                         "1980 FNL 660 FEL", "WILDCAT", "G" + seq, "WOLF"};
    line.insert(line.end(), place.begin(), place.end());
    if (row.size() < 3) line.resize(line.size() - (3 - row.size()));
    for (std::size_t i = 3; i < row.size(); ++i) line.push_back(row[i]);
    text += csv_line(line);
  }
  ov_test::write_file(file, text);
}

// The Kansas well list names the wells; its tops list beside it holds
// each well's top: the row's Formation, Depth and Base, and what the row
// has beyond them.
void write_kgs(const TData& data, const fs::path& file) {
  std::string wells = "KID,API_NUMBER,LEASE,WELL,LATITUDE,LONGITUDE,ELEVATION,DEPTH\r\n";
  std::string tops = "KID,API,FORMATION,TOP,BASE\r\n";
  int n = 1000;
  for (const auto& row : data[0].Rows) {
    const std::string kid = std::to_string(++n);
    wells += csv_line({kid, "15-001-" + kid, vendor_well_name(at(row, 0), at(row, 1)), "1", "38.5", "-98.25", "1800",
                       at(row, 2)});
    std::vector<std::string> top = {kid, "x"};
    for (const std::size_t i : {3u, 4u, 2u})
      if (i < row.size()) top.push_back(row[i]);
    for (std::size_t i = 5; i < row.size(); ++i) top.push_back(row[i]);
    tops += csv_line(top);
  }
  ov_test::write_file(file, wells);
  ov_test::write_file(file.parent_path() / "tops.txt", tops);
}

// An IHS 297 file of the comma type: the header line with the count of
// wells, then each well between its labels, its top on an "ET" line. A row
// cut before its end cuts the well short: its END LABEL is missing.
void write_ihs(const TData& data, const fs::path& file) {
  std::string header(79, ' ');
  const auto put = [&header](std::size_t column, const std::string& text) { header.replace(column - 1, text.size(), text); };
  const std::string count = std::to_string(data[0].Rows.size());
  put(1, "WELL DATA");
  put(21, "PRODUCTION");
  put(41, "297");
  put(53, "1.1");
  put(57, "Comma");
  put(64, "2023");
  put(69, "05");
  put(72, "17");
  put(80 - count.size(), count);
  std::string text = header + "\r\n";
  for (const auto& row : data[0].Rows) {
    // The well is named by its API number, as the import names IHS wells.
    const std::string name = vendor_well_name(at(row, 0), at(row, 1));
    text += csv_line({"START LABEL", name});
    text += csv_line({"A", name, "31.5", "-102.25", "WOLFCAMP", "SPRA", "D", "D", "OIL", "2500", "KB", at(row, 2),
                      "20210315", "G"});
    // The top's code and depth, its source and show code, and what the row
    // has beyond them.
    std::vector<std::string> top = {"ET"};
    for (std::size_t i = 3; i < row.size() && i < 5; ++i) top.push_back(row[i]);
    if (row.size() >= 5) top.insert(top.end(), {"S", "Y"});
    for (std::size_t i = 5; i < row.size(); ++i) top.push_back(row[i]);
    if (top.size() > 1) text += csv_line(top);
    if (row.size() >= 5) text += csv_line({"END LABEL", name});
  }
  ov_test::write_file(file, text);
}

// --- Downhole logs and data files of one borehole ---------------------------------
// The assays written down B-1's hole: a sample at each assay's top (From)
// with its gold and copper values; the hole column of the assays is not
// written, and a field beyond the five is written after the others.

// The values of an assay row in the order a log writes them, from `from`.
std::vector<std::string> log_fields(const std::vector<std::string>& row, std::initializer_list<std::size_t> order) {
  std::vector<std::string> fields;
  for (const std::size_t k : order)
    if (k < row.size()) fields.push_back(row[k]);
  for (std::size_t k = 5; k < row.size(); ++k) fields.push_back(row[k]);
  return fields;
}

// A COLOG log: two header lines, then depth, gold and copper, each
// followed by a blank; a blank value is the logging programs' no reading.
void write_colog(const TData& data, const fs::path& file) {
  std::string text = "COLOG export\r\nDEPTH GOLD COPPER\r\n";
  for (const auto& row : data[0].Rows) {
    for (const std::string& field : log_fields(row, {1, 3, 4})) text += (field.empty() ? "-99999" : field) + " ";
    text += "\r\n";
  }
  ov_test::write_file(file, text);
}

// A Fugro CPT file: three header lines and five more before the data;
// depth, tip (the gold), sleeve (the copper), friction ratio (the base),
// pore pressure and the soil.
void write_fugro(const TData& data, const fs::path& file) {
  std::string text = "Date: 01-02-2020\r\nJob No: J-1\r\nCPT No.: 1\r\nunits\r\n\r\n\r\n\r\n-----\r\n";
  for (const auto& row : data[0].Rows) {
    std::vector<std::string> fields = log_fields(row, {1, 3, 4, 2});
    if (fields.size() >= 4) fields.insert(fields.begin() + 4, {"0", "Sand"});
    for (std::size_t k = 0; k < fields.size(); ++k) text += (k ? " " : "") + fields[k];
    text += "\r\n";
  }
  ov_test::write_file(file, text);
}

// A data file of the log-plotting product for B-1: its collar, then a
// histogram of the gold and one of the copper.
void write_tallyra(const TData& data, const fs::path& file) {
  std::string text = ":Written for the import cases\r\nSETUP:\t0\t30\t100\t200\t50\t\r\n\r\n";
  for (const auto& [title, value] : {std::pair<const char*, std::size_t>{"Gold", 3}, {"Copper", 4}}) {
    text += std::string("HISTOGRAM:\t") + title + "\r\n";
    for (const auto& row : data[0].Rows) {
      const std::vector<std::string> fields = log_fields(row, {1, 2, value});
      for (std::size_t k = 0; k < fields.size(); ++k) text += (k ? "\t" : "") + fields[k];
      text += "\r\n";
    }
    text += "END-DATA:\r\n\r\n";
  }
  ov_test::write_file(file, text + "END-LOG:\r\n");
}

// The entities the user chose: the gold only.
void write_tallyra_template(const fs::path& folder) {
  ov_test::write_file(folder / "gold.enm", "HISTOGRAM\tGold\r\n");
}

// A penetrometer file: its header (the pressure track on the "Soil" line,
// a depth step of 100 cm on the "Longitude" line), then each assay a probe
// named after its hole and top, its gold the reading at its top's depth
// step (a reading of 0 is none), and what the row has beyond the copper as
// further readings.
const char* const Pen_Track = "Soil Cone Pressure";
void write_penetrometer(const TData& data, const fs::path& file) {
  std::string text = std::string("Spectrum logger\r\n") + Pen_Track + "\r\nSite,Longitude,Latitude,Date,Time,100,cm\r\n";
  for (const auto& row : data[0].Rows) {
    text += "3/15/2020,10:00,N=" + at(row, 0) + "/" + at(row, 1);
    if (row.size() > 3) {
      const std::size_t top = static_cast<std::size_t>(std::stoi(row[1]));
      for (std::size_t k = 0; k < top; ++k) text += ",0";
      text += "," + row[3];
    }
    for (std::size_t k = 5; k < row.size(); ++k) text += "," + row[k];
    text += "\r\n";
  }
  ov_test::write_file(file, text);
}

// The gold assays alone, among the tracks a database brings.
const char* const Gold_Assays_Query =
    "SELECT L.[Name], t.[Name], i.[Depth1], i.[Depth2], i.[Value] FROM ([Interval] i INNER JOIN [Location] L ON "
    "i.[BhId] = L.[BhId]) INNER JOIN [IntervalType] t ON i.[IntervalTypeId] = t.[IntervalTypeId] WHERE t.[Name] = "
    "'Gold' ORDER BY 1, 3";

const char* const Points_Query =
    "SELECT L.[Name], t.[Name], p.[Depth], p.[Value] FROM ([Point] p INNER JOIN [Location] L ON p.[BhId] = "
    "L.[BhId]) INNER JOIN [PointType] t ON p.[PointTypeId] = t.[PointTypeId] ORDER BY 1, 2, 3, 4";
const char* const Logs_Assays_Query =
    "SELECT L.[Name], t.[Name], i.[Depth1], i.[Depth2], i.[Value] FROM ([Interval] i INNER JOIN [Location] L ON "
    "i.[BhId] = L.[BhId]) INNER JOIN [IntervalType] t ON i.[IntervalTypeId] = t.[IntervalTypeId] ORDER BY 1, 3, 4, 5";
const std::string Gold_Point_Type = "INSERT INTO [PointType] ([PointTypeId], [Name], [Visible]) VALUES (77, 'Gold', -1)";

// The cells of an assay as the cases write it: hole, type, from, to, value.
std::vector<std::string> assay_cells(const std::string& assay) {
  std::vector<std::string> cells;
  for (std::size_t from = 0;;) {
    const std::size_t bar = assay.find('|', from);
    cells.push_back(assay.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  cells.resize(5);
  return cells;
}

// An assay as its probe reads it back: the probe, the track, the depth of
// its reading and the reading.
std::string penetrometer_point_row(const std::string& assay) {
  const std::vector<std::string> c = assay_cells(assay);
  return "N" + c[0] + "/" + c[2] + "|" + Pen_Track + "|" + c[2] + "|" + c[4];
}

// The second probe's record with its date or time written otherwise.
std::function<void(const fs::path&)> penetrometer_record_as(const std::string& date_and_time) {
  return [date_and_time](const fs::path& file) {
    std::string text = ov_test::read_file(file);
    const std::string logged = "3/15/2020,10:00,";
    const std::size_t second = text.find(logged, text.find(logged) + 1);
    ASSERT_NE(second, std::string::npos);
    text.replace(second, logged.size(), date_and_time + ",");
    ov_test::write_file(file, text);
  };
}

// An assay as a log of B-1 reads it back: a reading at the assay's top.
std::string log_point_row(const std::string& assay) {
  const std::vector<std::string> c = assay_cells(assay);
  return "B-1|" + c[1] + "|" + c[2] + "|" + c[4];
}

// An assay as a data file of B-1 reads it back: the interval itself.
std::string log_interval_row(const std::string& assay) {
  const std::vector<std::string> c = assay_cells(assay);
  return "B-1|" + c[1] + "|" + c[2] + "|" + c[3] + "|" + c[4];
}

// The cases of a format whose rows hold no interval: a vendor file's top and
// base are a well's name and total depth, a log's readings are at a depth.
const std::vector<std::string> Not_Intervals = {"inverted_interval", "inverted_interval_skipped"};

// The imports through the table import (AGS files, outside databases) do
// not yet read their intervals by the interval rule: they leave these cases
// out until they do.
const std::vector<std::string> Intervals_Unchecked = Not_Intervals;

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
      {.Name = "ags_2_bm", .File = "site.ags", .Workbook = false, .Data = Ags_Data, .Values_Table = 1,
       .Value_Column = "ASSY_GOLD", .Location_Table = 0,
       .Script = "DEFINE: AGS_IMPORT TEMPLATE ags.xml\r\nDEFINE: AGS_IMPORT AGS_FILE site.ags\r\nEXECUTE: ags_2_bm\r\n",
       .Needs_Boreholes = false, .Write = write_ags, .Extra = write_ags_template, .Wide_Values = true,
       .Second_Value_Place = ", line 27, column 4 (ASSY_GOLD)", .Not_Cases = Intervals_Unchecked},
      {.Name = "ado_2_bm_ocl", .File = "wells.db", .Workbook = true, .Data = Database_Data, .Values_Table = 1,
       .Value_Column = "Gold", .Location_Table = 0, .Script = "DEFINE: ADO_IMPORT TEMPLATE wells.xml\r\nEXECUTE: ado_2_bm_ocl\r\n",
       .Needs_Boreholes = false, .Write = write_database, .Extra = write_database_template, .Wide_Values = true,
       .Second_Value_Place = ", line 2, column 4 (Gold)", .Not_Cases = Intervals_Unchecked},
      // Every numeric column of a Halvek database is a track: nothing of it
      // is mapped, so no mapping can be left unticked. Its cells cannot
      // shift (a value beyond the table is no column of it).
      {.Name = "halvek_2_bm", .File = "halvek.sqlite", .Workbook = true, .Data = Halvek_Data, .Values_Table = 2,
       .Value_Column = "Gold", .Location_Table = 0,
       .Script = "DEFINE: HALVEK_IMPORT DATABASE halvek.sqlite\r\nEXECUTE: halvek_2_bm\r\n", .Needs_Boreholes = false,
       .Write = write_halvek, .Wide_Values = true, .Second_Value_Place = ", line 2, column 6 (Assays.Gold)",
       .Values_Query = Gold_Assays_Query, .Field_Map = false, .Not_Cases = {"unticked_mapping"},
       .Valid_Boreholes = {"B-1|100|200|50|50|30", "B-2|300|100|40|40|20", "B-3|500|600|30|30|12"},
       .Spoiled = {{"shifted_field", drop_halvek_sample_column,
                    "halvek.sqlite: its Assays table must hold the interval From and To as its third and fourth "
                    "columns, with the assays from the sixth on; its columns are Hole_Id, From, To, Lab, Gold: one is "
                    "missing or out of order"}}},
      // The vendor well files. A GDS top without its depth is refused
      // (the blank value): the format gives every top its depth.
      {.Name = "gdscsv_2_bm", .File = "wells.csv", .Workbook = false, .Data = Vendor_Data, .Values_Table = 0,
       .Value_Column = "Depth", .Location_Table = -1,
       .Script = "DEFINE: GDS_2_BM CSV_FILE_NAME wells.csv\r\nDEFINE: GDS_2_BM WELLNAME Well Name and Number\r\n"
                 "EXECUTE: gdscsv_2_bm\r\n",
       .Needs_Boreholes = false,
       .Write = [](const TData& data, const fs::path& file) { write_gds_flat(data, file, false); },
       .Second_Value_Place = ", line 2, column 123 (Formation Depth)", .Units = Vendor_Units,
       .Values_Query = Tops_Query, .Value_Row = vendor_value_row, .Field_Map = false, .Own_Refusals = {"blank_value"}, .Not_Cases = Not_Intervals},
      {.Name = "gdscsvtx_2_bm", .File = "texas.csv", .Workbook = false, .Data = Vendor_Data, .Values_Table = 0,
       .Value_Column = "Depth", .Location_Table = -1,
       .Script = "DEFINE: GDS_2_BM CSV_FILE_NAME texas.csv\r\nDEFINE: GDS_2_BM WELLNAME Well Name and Number\r\n"
                 "EXECUTE: gdscsvtx_2_bm\r\n",
       .Needs_Boreholes = false,
       .Write = [](const TData& data, const fs::path& file) { write_gds_flat(data, file, true); },
       .Second_Value_Place = ", line 2, column 118 (Formation Depth)", .Units = Vendor_Units, .Values_Query = Tops_Query,
       .Value_Row = vendor_value_row, .Field_Map = false, .Own_Refusals = {"blank_value"}, .Not_Cases = Not_Intervals},
      {.Name = "kgs_2_bm", .File = "kgs.txt", .Workbook = false, .Data = Vendor_Data, .Values_Table = 0,
       .Value_Column = "Depth", .Location_Table = -1,
       .Script = "DEFINE: KGS_2_BM INPUT_FILE kgs.txt\r\nDEFINE: KGS_2_BM STRAT_FILE tops.txt\r\n"
                 "DEFINE: KGS_2_BM WELLNAME Lease Name\r\nEXECUTE: kgs_2_bm\r\n",
       .Needs_Boreholes = false, .Write = write_kgs, .Second_Value_Place = ", line 3, column 13 (Top Depth)",
       .Units = Vendor_Units, .Values_Query = Tops_Query, .Value_Row = vendor_value_row, .Field_Map = false,
       .Value_File = "tops.txt", .Blank_Kept = true, .Not_Cases = Not_Intervals},
      {.Name = "ihs_2_bm", .File = "wells.97c", .Workbook = false, .Data = Vendor_Data, .Values_Table = 0,
       .Value_Column = "Depth", .Location_Table = -1,
       .Script = "DEFINE: IHS_2_BM FILE_NAME wells.97c\r\nEXECUTE: ihs_2_bm\r\n",
       .Needs_Boreholes = false, .Write = write_ihs, .Second_Value_Place = ", line 8, column 9 (Formation Depth)",
       .Units = Vendor_Units, .Values_Query = Tops_Query, .Value_Row = vendor_value_row, .Field_Map = false,
       .Not_Cases = Not_Intervals},
      // The downhole logs and the log-plotting product's data files, of one
      // borehole each. Their values stand between blanks in the logs, so a
      // value of words is more values there (too_many_fields holds that),
      // and a CPT line's soil runs to its end and takes any further field.
      {.Name = "colog_2_pdata", .File = "log.txt", .Workbook = false, .Data = Assay_Data, .Values_Table = 0,
       .Value_Column = "Gold", .Location_Table = -1,
       .Script = "DEFINE: GENERAL BOREHOLE_NAME B-1\r\nDEFINE: COLOG_IMPORT INPUT_FILE log.txt\r\n"
                 "DEFINE: COLOG_IMPORT HEADER_LINES 2\r\nEXECUTE: colog_2_pdata\r\n",
       .Needs_Boreholes = true, .Write = write_colog, .Wide_Values = true, .Values_Query = Points_Query,
       .Value_Row = log_point_row, .Blank_Row = "B-1|Gold|0|-999", .Not_Cases = {"non_numeric_value", "inverted_interval", "inverted_interval_skipped"},
       .Project_Sql = Gold_Point_Type},
      {.Name = "fugro_2_pdata", .File = "cpt.out", .Workbook = false, .Data = Assay_Data, .Values_Table = 0,
       .Value_Column = "Gold", .Location_Table = -1,
       .Script = "DEFINE: GENERAL BOREHOLE_NAME B-1\r\nDEFINE: FUGRO2PDATA FILE_NAME cpt.out\r\n"
                 "DEFINE: FUGRO2PDATA TIP_TRACK 77\r\nEXECUTE: fugro_2_pdata\r\n",
       .Needs_Boreholes = true, .Write = write_fugro, .Wide_Values = true, .Values_Query = Points_Query,
       .Value_Row = log_point_row, .Not_Cases = {"non_numeric_value", "blank_value", "too_many_fields", "inverted_interval",
                     "inverted_interval_skipped"},
       .Project_Sql = Gold_Point_Type},
      // Probes of a penetrometer: a comma in a reading makes two readings
      // of a comma-separated record, which no check can tell from two; a
      // stray field is one more reading, refused as no number (PenetrometerImport); its probes
      // are named "N..." (re_import_skips: PenetrometerImport holds it).
      {.Name = "penetrometer_2_bm", .File = "probes.txt", .Workbook = false, .Data = Assay_Data, .Values_Table = 0,
       .Value_Column = "Gold", .Location_Table = -1,
       .Script = "DEFINE: SC9000_IMPORT INPUT_FILE probes.txt\r\nEXECUTE: penetrometer_2_bm\r\n",
       .Needs_Boreholes = false, .Write = write_penetrometer, .Wide_Values = true,
       .Second_Value_Place = ", line 5, column 9 (Reading 6)", .Values_Query = Points_Query,
       .Value_Row = penetrometer_point_row, .Field_Map = false,
       .Not_Cases = {"too_many_fields", "comma_decimal", "bad_row_skipped", "inverted_interval", "inverted_interval_skipped",
                     "re_import_skips"},
       .Spoiled = {{"bad_date", penetrometer_record_as("13/45/2020,10:00"),
                    "probes.txt, line 5, column 1 (Date): \"13/45/2020\" is not a date (dates are written as m/d/yyyy)"},
                   {"bad_time", penetrometer_record_as("3/15/2020,10:6O"),
                    "probes.txt: line 5, column 2 (Time): '10:6O' is not a time of day (h:mm or h:mm:ss)"},
                   {"shifted_field", penetrometer_record_as("3/15/2020,10:00,x"),
                    "probes.txt: line 5, column 4 (Probe): 'N=B-1/5' stands in field 4, where a probe's name is "
                    "field 3: the record's fields are shifted"}}},
      // An update of B-1, whose sections' rows are then asked about as every
      // import asks; a folder named there is a folder of data files.
      {.Name = "tallyra_2_bm", .File = "B-1.dat", .Workbook = false, .Data = Assay_Data, .Values_Table = 0,
       .Value_Column = "Gold", .Location_Table = -1,
       .Script = "DEFINE: TALLYRA_IMPORT INPUT_FILES B-1.dat\r\nDEFINE: TALLYRA_IMPORT TEMPLATE_FILE gold.enm\r\n"
                 "DEFINE: TALLYRA_IMPORT DUPLICATES 3\r\nEXECUTE: tallyra_2_bm\r\n",
       .Needs_Boreholes = true, .Write = write_tallyra, .Extra = write_tallyra_template, .Wide_Values = true,
       .Second_Value_Place = ", line 6, column 3 (Gold)", .Values_Query = Logs_Assays_Query,
       .Value_Row = log_interval_row, .Not_Cases = {"a_folder"}},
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

// Turns the second assay upside down: its base above its top.
void invert_interval(TData& data, const TFormat& format) {
  TTable& table = data[static_cast<std::size_t>(format.Values_Table)];
  int top = -1;
  for (const char* title : {"Depth1", "From", "ASSY_TOP", "FromD"})
    if (std::find(table.Titles.begin(), table.Titles.end(), title) != table.Titles.end()) top = column_of(table, title);
  ASSERT_GE(top, 0) << format.Name;
  std::swap(table.Rows[1][static_cast<std::size_t>(top)], table.Rows[1][static_cast<std::size_t>(top) + 1]);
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
       {"the file does not exist", "Nothing was imported."}},
      // A picture under the file's name: the first-bytes check of the
      // format's row refuses it before any reader opens it.
      {"a_picture_in_its_place", nullptr,
       [](const fs::path& file) {
         ov_test::write_file(file, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 33));
       },
       "", TOutcome::Refused, {"it is not a"}},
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
      // An interval whose base lies above its top is a bad row naming both
      // depths, never stored upside down or swapped.
      {"inverted_interval", invert_interval, nullptr, "", TOutcome::Refused,
       {"lies above the interval's top, \"10\""}},
      {"inverted_interval_skipped", invert_interval, nullptr, "DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\n",
       TOutcome::Imported, {"warning: Rows skipped: 1 row of"},
       {"B-1|Gold|0|5|1.5", "B-2|Gold|0|10|4", "B-3|Gold|0|2|0.125"}},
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
       {"warning: Import: ", "that the project already holds w", "the file's rows not imported: B-1: "},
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
         // Each row names its borehole as the file's own rows do: an
         // outside database by the key of its borehole table.
         for (int b = 1; b <= 3; ++b)
           for (int i = 0; i < 8000; ++i) {
             std::vector<std::string> row = model;
             row[bore] = format.Location_Table >= 0
                             ? data[static_cast<std::size_t>(format.Location_Table)].Rows[static_cast<std::size_t>(b - 1)][0]
                             : "B-" + std::to_string(b);
             row[static_cast<std::size_t>(top)] = std::to_string(i);
             row[static_cast<std::size_t>(top) + 1] = std::to_string(i + 1);
             values.Rows.push_back(row);
           }
       },
       nullptr, "", TOutcome::Refused,
       {"the whole file was undone. Nothing was imported.", "refused the data (disk I/O error)"}, {}, false,
       std::nullopt,
       256 * 1024},
      // Damaged as the format's row says (TFormat::Spoiled): a date or time
      // a record holds that does not read, whose readings cannot be trusted
      // either, and fields shifted from where the layout has them, which
      // would otherwise be read as their neighbours.
      {"bad_date", nullptr, nullptr, "", TOutcome::Refused, {}},
      {"bad_time", nullptr, nullptr, "", TOutcome::Refused, {}},
      {"shifted_field", nullptr, nullptr, "", TOutcome::Refused, {}},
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

// The cases whose file the format's row damages (TFormat::Spoiled).
const std::vector<std::string> Format_Damages = {"bad_date", "bad_time", "shifted_field"};

// How the format's file is damaged in one of those cases; none: the case
// is none of the format's.
const TFormat::TSpoiled* spoiled_case(const TFormat& format, const std::string& name) {
  for (const TFormat::TSpoiled& spoiled : format.Spoiled)
    if (name == spoiled.Case) return &spoiled;
  return nullptr;
}

std::vector<TRun> All_Runs() {
  std::vector<TRun> runs;
  for (const TFormat& format : Formats())
    for (const TCase& c : Cases()) {
      if (std::find(format.Not_Cases.begin(), format.Not_Cases.end(), c.Name) != format.Not_Cases.end()) continue;
      const bool by_format = std::find(Format_Damages.begin(), Format_Damages.end(), c.Name) != Format_Damages.end();
      if (by_format && !spoiled_case(format, c.Name)) continue;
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
    std::string script = format.Units ? format.Units : ov_test::Metres_Units_Script;
    if (format.Needs_Boreholes)
      script += "SQL:\r\n"
                "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled]) VALUES "
                "('B-1', 100, 200, 50, 30, -1);\r\n"
                "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled]) VALUES "
                "('B-2', 300, 100, 40, 20, -1);\r\n"
                "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled]) VALUES "
                "('B-3', 500, 600, 30, 12, -1)" +
                (format.Project_Sql.empty() ? std::string() : ";\r\n" + format.Project_Sql) + "\r\nSQL-END:\r\n";
    const ov_test::batch_result made = run(script);
    ASSERT_TRUE(made.finished);
    ASSERT_EQ(made.exit_code, 0) << made.errors;
  }

  std::vector<std::string> rows(const std::string& sql) const {
    return ov_test::Project_Rows(connection_string(), sql);
  }

  // What the format wrote of the assays, as the format's query reads it,
  // sorted: a file of one borehole's samples reads back in another order
  // than the assays are written in.
  std::vector<std::string> values_of(const TFormat& format) const {
    std::vector<std::string> found = rows(format.Values_Query ? format.Values_Query : Assays_Query);
    std::sort(found.begin(), found.end());
    return found;
  }
  // The rows a case's assays give in the format, sorted as values_of's.
  static std::vector<std::string> expected_values(const TFormat& format, std::vector<std::string> assays) {
    if (format.Value_Row)
      for (std::string& row : assays) row = format.Value_Row(row);
    std::sort(assays.begin(), assays.end());
    return assays;
  }

  // What the tables an import writes hold, to compare before and after.
  std::vector<std::string> snapshot(const TFormat& format) const {
    std::vector<std::string> all;
    for (const std::string& sql :
         {std::string(Boreholes_Query), std::string(Assays_Query), std::string("SELECT [Name] FROM [IntervalType]"),
          std::string("SELECT [Name] FROM [LithType]"),
          std::string(format.Values_Query ? format.Values_Query : "SELECT 0")}) {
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
  const TFormat::TSpoiled* spoiled = spoiled_case(format, c.Name);
  if (spoiled) spoiled->Damage(file);
  const std::vector<std::string> before = snapshot(format);
  const ov_test::batch_result result = c.Room > 0 ? run_on_a_full_disk(c.Settings + format.Script, c.Room)
                                                  : run(c.Settings + format.Script);
  ASSERT_TRUE(result.finished);
  const std::string name = format.File;
  const bool own_refusal = std::find(format.Own_Refusals.begin(), format.Own_Refusals.end(), c.Name) !=
                           format.Own_Refusals.end();
  const TOutcome outcome = own_refusal                            ? TOutcome::Refused
                           : format.Workbook && c.Workbook_Outcome ? *c.Workbook_Outcome
                                                                   : c.Outcome;
  if (outcome == TOutcome::Refused) {
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    EXPECT_EQ(snapshot(format), before);
    // Where the failure is: the script's line, and the file.
    const int line = 1 + static_cast<int>(std::count(c.Settings.begin(), c.Settings.end(), '\n')) +
                     static_cast<int>(std::count(format.Script.begin(), format.Script.end(), '\n')) - 1;
    EXPECT_NE(result.errors.find("Import.ocl:" + std::to_string(line) + ": error: Import refused: "), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find(name), std::string::npos) << result.errors;
    // Every refusal is kept in the project's import log too, a file refused
    // before its import began included.
    const fs::path log = site / "ImportError.log";
    EXPECT_TRUE(fs::is_regular_file(log)) << c.Name;
    if (fs::is_regular_file(log)) {
      for (std::string said : c.Said) {
        // The log says it without stderr's "error: ".
        if (said.rfind("error: ", 0) == 0) said.erase(0, 7);
        EXPECT_NE(ov_test::read_file(log).find(said), std::string::npos) << said << "\n" << ov_test::read_file(log);
      }
    }
  } else {
    EXPECT_EQ(result.exit_code, 0) << result.errors;
  }
  if (outcome == c.Outcome) {
    for (const std::string& said : c.Said)
      EXPECT_NE(result.errors.find(said), std::string::npos) << said << "\n" << result.errors;
  }
  if (!c.Assays.empty()) {
    EXPECT_EQ(values_of(format), expected_values(format, c.Assays)) << result.errors;
  }
  if (std::string(c.Name) == "unticked_mapping" && format.Field_Map) {
    EXPECT_TRUE(rows("SELECT [Name] FROM [IntervalType] WHERE [Name] = 'Copper'").empty());
    EXPECT_EQ(rows("SELECT [TotalDepth] FROM [Location] ORDER BY [Name]"), (std::vector<std::string>{"30", "20", "12"}));
  }
  if (c.Room > 0) {
    EXPECT_EQ(rows("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
  }
  if (std::string(c.Name) == "valid" && format.Location_Table >= 0) {
    EXPECT_EQ(rows(Boreholes_Query), !format.Valid_Boreholes.empty()
                                         ? format.Valid_Boreholes
                                         : (std::vector<std::string>{"B-1|100|200|50|51|30", "B-2|300|100|40|40|20",
                                                                     "B-3|500|600|30|30|12"}));
  }
  if (std::string(c.Name) == "blank_value" && outcome == TOutcome::Imported) {
    // The narrow I-Data row has no value; the wide table has no row for it.
    std::vector<std::string> assays = Imported_Assays;
    if ((format.Location_Table >= 0 && !format.Wide_Values) || format.Blank_Kept)
      assays.back() = "B-3|Gold|0|2|";
    else
      assays.pop_back();
    std::vector<std::string> wanted = expected_values(format, assays);
    if (!format.Blank_Row.empty()) {
      wanted.push_back(format.Blank_Row);
      std::sort(wanted.begin(), wanted.end());
    }
    EXPECT_EQ(values_of(format), wanted);
  }
  if (spoiled) {
    EXPECT_NE(result.errors.find(spoiled->Said), std::string::npos) << result.errors;
    EXPECT_NE(ov_test::read_file(site / "ImportError.log").find(spoiled->Said), std::string::npos) << spoiled->Said;
  }
  // A cell refused is named by its place and its value.
  if (std::string(c.Name) == "non_numeric_value") {
    const std::string place = !format.Second_Value_Place.empty() ? format.Second_Value_Place
                              : format.Workbook ? (format.Location_Table >= 0 ? ", sheet I-Data, cell E3 (Value)"
                                                                            : ", sheet Assays, cell D3 (Gold)")
                                              : (format.Location_Table >= 0 ? ", line 11, column 5 (Value)"
                                                                            : ", line 3, column 4 (Gold)");
    const std::string value_file = format.Value_File ? format.Value_File : name;
    EXPECT_NE(result.errors.find(value_file + place + ": \"four point three\" is not a number"), std::string::npos)
        << result.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportCases, ::testing::ValuesIn(All_Runs()), [](const auto& info) {
  return std::string(info.param.Format->Name) + "_" + info.param.Case->Name;
});

// --- Penetrometer files beyond the table's cases -------------------------------------

class PenetrometerImport : public ImportCases {
 protected:
  const TFormat& format() const {
    for (const TFormat& f : Formats())
      if (std::string(f.Name) == "penetrometer_2_bm") return f;
    throw std::logic_error("no penetrometer row");
  }
  const std::string header = std::string("Spectrum logger\r\n") + Pen_Track + "\r\n";
};

// A record whose fields were shifted, or a header that names no step or an
// unknown unit, is refused with its line and field; the project stays as it
// was, and ImportError.log says the same as stderr.
TEST_F(PenetrometerImport, a_shifted_record_or_a_bad_header_is_refused_with_its_place) {
  make_project(format());
  const struct {
    std::string text, said;
  } cases[] = {
      {header + "Site,Longitude,Latitude,Date,Time,100,cm\r\n3/15/2020,10:00,N=1,5,6\r\n3/15/2020,10:00,x,N=2,7\r\n",
       "probes.txt: line 5, column 4 (Probe): 'N=2' stands in field 4, where a probe's name is field 3: the "
       "record's fields are shifted"},
      {header + "Site,Longitude,Latitude,Date,Time,100,furlong\r\n3/15/2020,10:00,N=1,5,6\r\n",
       "the depth unit \"furlong\" is neither cm nor in"},
      {header + "Site,Longitude,Latitude,Date,Time,0,cm\r\n3/15/2020,10:00,N=1,5,6\r\n",
       "the depth step \"0\" is not above 0"},
      {header + "Site,Longitude,Latitude,Date,Time,100,cm\r\n3/15/2020,10:00,N=1,5,stray\r\n",
       "probes.txt, line 4, column 5 (Reading 2): \"stray\" is not a number"},
      {header + "3/15/2020,10:00,N=1,5,6\r\n", "no header line holding \"Longitude\""},
      {header + "Site,Longitude,Latitude,Date,Time,100,cm\r\n3/15/2020,10:00,N=1,5,6", "probes.txt: line 4: the file "
       "ends inside this line: it was cut short"},
  };
  for (const auto& c : cases) {
    ov_test::write_file(site / "probes.txt", c.text);
    fs::remove(site / "ImportError.log");
    const std::vector<std::string> before = snapshot(format());
    const ov_test::batch_result result = run(format().Script);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    EXPECT_NE(result.errors.find("Import.ocl:2: error: Import refused: "), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find(c.said), std::string::npos) << result.errors;
    EXPECT_NE(ov_test::read_file(site / "ImportError.log").find(c.said), std::string::npos) << c.said;
    EXPECT_EQ(snapshot(format()), before) << c.said;
  }
}

// Steps in inches give depths in the project's metres; a probe imported
// again is left as it is unless the settings replace it, and the run says so.
TEST_F(PenetrometerImport, inch_steps_give_metres_and_a_re_import_keeps_the_probe) {
  make_project(format());
  ov_test::write_file(site / "probes.txt",
                      header + "Site,Longitude,Latitude,Date,Time,12,in\r\n3/15/2020,10:00,N=4,0,7.5,0,2\r\n");
  const std::string query = Points_Query;
  ASSERT_EQ(run(format().Script).exit_code, 0);
  const std::vector<std::string> imported = {"N  4|Soil Cone Pressure|0.3|7.5", "N  4|Soil Cone Pressure|0.91|2"};
  EXPECT_EQ(rows(query), imported);
  EXPECT_EQ(rows("SELECT [TotalDepth] FROM [Location]"), (std::vector<std::string>{"0.91"}));
  ov_test::write_file(site / "probes.txt",
                      header + "Site,Longitude,Latitude,Date,Time,12,in\r\n3/15/2020,10:00,N=4,0,9,0,1\r\n");
  const ov_test::batch_result again = run(format().Script);
  EXPECT_EQ(again.exit_code, 0) << again.errors;
  EXPECT_NE(again.errors.find("N  4: Location"), std::string::npos) << again.errors;
  EXPECT_EQ(rows(query), imported);
  const ov_test::batch_result replaced =
      run("DEFINE: BM_EXCHANGE REPLACE_MODE 3\r\nDEFINE: BM_EXCHANGE EXISTING_DATA 2\r\n" + format().Script);
  EXPECT_EQ(replaced.exit_code, 0) << replaced.errors;
  EXPECT_EQ(rows(query), (std::vector<std::string>{"N  4|Soil Cone Pressure|0.3|9", "N  4|Soil Cone Pressure|0.91|1"}));
  EXPECT_NE(replaced.errors.find("1 group that the project held was replaced by the rows of probes.txt (with the "
                                 "count of the project's rows that went): N  4: Soil Cone Pressure (2 rows)."),
            std::string::npos)
      << replaced.errors;
}

// --- The datasheet formats -------------------------------------------------------------
// The imports into the datasheet over the same kind of cases: a script
// fills the sheet from a known file, runs the case's import and exports the
// sheet as tab-delimited text, which the test compares by value with the
// sheet before (a refused file leaves it as it was) or with the rows the
// case expects. A further datasheet format is one more row of
// Sheet_Formats(); a further case one more row of Sheet_Cases().

// A table with its units row: the titles, each column's unit or kind, rows.
struct TSheetData {
  std::vector<std::string> Titles, Units;
  std::vector<std::vector<std::string>> Rows;
};

TSheetData Sheet_Data() {
  return {{"Hole", "East", "Sampled", "Depth"},
          {"TEXT", "XY_UTM_METERS", "DATE", "LINEAR_METERS"},
          {{"B-1", "512345.67", "3/15/2020", "12.5"},
           {"B-2", "512400", "1/2/2021", "7.25"},
           {"B-3", "512455.125", "11/30/2021", "30"}}};
}

// A datasheet import as a user's script runs it.
struct TSheetFormat {
  const char* Name;
  const char* File;
  // Writes the data as the format's file.
  std::function<void(const TSheetData&, const fs::path& file)> Write;
  std::string Script;
  // The sheet the valid file gives, as the export writes its lines.
  std::vector<std::string> Valid;
  // Cases the format cannot hold.
  std::vector<std::string> Not_Cases = {};
  // The outcome of cases that differ for this format (a worksheet's cells
  // cannot shift: a value beyond the titled columns is a column of its own).
  std::vector<std::string> Imported_Cases = {};
  std::vector<std::string> Refused_Cases = {};
  // Where the second row's depth is, as a refusal names it after the file.
  std::string Depth_Place = ", line 4, column 4 (Depth)";
  // The format's own sample, where the common one does not fit its fields
  // (degrees, fixed widths): the same roles per cell (a name, a number, a
  // date, a depth), so that every case changes the same cell.
  std::function<TSheetData()> Sample = nullptr;
  // The sheet column (from 0) the depth fills, where it is not the last.
  int Depth_Column = -1;
  // What stderr says for a case, in the format's own words (a case of
  // Refused_Cases is refused for the format's reason, not the table's).
  std::vector<std::pair<std::string, std::string>> Said = {};
};

std::string delimited(const TSheetData& data, char delimiter, bool units = true) {
  auto line = [delimiter](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? std::string(1, delimiter) : "") + cells[i];
    return text + "\r\n";
  };
  std::string text = line(data.Titles);
  if (units) text += line(data.Units);
  for (const auto& row : data.Rows) text += line(row);
  return text;
}

void write_sheet_workbook(const TSheetData& data, const fs::path& file) {
  auto list = [](const std::vector<std::string>& cells) {
    std::string text = "[";
    for (const std::string& cell : cells) text += "cell('" + cell + "'), ";
    return text + "]";
  };
  std::string body = "ws.append(" + list(data.Titles) + ")\n";
  if (!data.Units.empty()) body += "ws.append(" + list(data.Units) + ")\n";
  for (const auto& row : data.Rows) body += "ws.append(" + list(row) + ")\n";
  const fs::path maker = file.parent_path() / "make_sheet.py";
  ov_test::write_file(maker,
                      "import re, sys, openpyxl\n"
                      "def cell(t):\n"
                      "    if t == '': return None\n"
                      "    return float(t) if re.fullmatch(r'-?[0-9]+(\\.[0-9]+)?', t) else t\n"
                      "wb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Samples'\n"
                      "other = wb.create_sheet('Notes')\nother.append(['not read'])\n" +
                          body + "wb.save(sys.argv[1])\n");
  const auto started = platform::Start_Process({"/usr/bin/python3", maker.string(), file.string()});
  ASSERT_EQ(started.error, 0);
  ASSERT_EQ(platform::Wait_Process(started.pid), 0);
}

// The drawing of the data: each row a POINT at (East, row number, Depth).
void write_sheet_dxf(const TSheetData& data, const fs::path& file) {
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (std::size_t r = 0; r < data.Rows.size(); ++r) {
    const auto& row = data.Rows[r];
    text += "0\nPOINT\n8\n0\n10\n" + row[1] + "\n20\n" + std::to_string(r + 1) + "\n30\n" + row[3] + "\n";
  }
  ov_test::write_file(file, text + "0\nENDSEC\n0\nEOF\n");
}

// An instrument's time of a reading from the sample's date: "3/15/2020"
// is read at 12:03:15. Any other text is written as it is, so that a bad
// date of a case is a bad time in the file.
std::string reading_time(const std::string& date) {
  int month = 0, day = 0, year = 0;
  char end = 0;
  if (std::sscanf(date.c_str(), "%d/%d/%d%c", &month, &day, &year, &end) != 3) return date;
  char text[16];
  std::snprintf(text, sizeof text, "12:%02d:%02d", month, day);
  return text;
}

// The EM38 file of the data: three header lines, then per row the time
// (characters 19 to 27) and the depth as its reading (29 to 39), aligned
// as the instrument aligns its readings: the decimal point, or the last
// digit of a reading without one, at column 33. Cells past the fourth
// follow the reading.
void write_sheet_em38(const TSheetData& data, const fs::path& file) {
  std::string text = "EM38 survey\r\nLine 1\r\nMode V\r\n";
  for (const auto& row : data.Rows) {
    std::string line = "T 1 0000 0000 000  " + reading_time(row[2]);
    const std::string& reading = row[3];
    const std::size_t point = reading.find('.');
    const std::size_t anchor = point != std::string::npos ? point : reading.empty() ? 0 : reading.size() - 1;
    line.resize(std::max<std::size_t>(28, 32 - std::min<std::size_t>(anchor, 32)), ' ');
    line += reading;
    for (std::size_t k = 4; k < row.size(); ++k) line += " " + row[k];
    text += line + "\r\n";
  }
  ov_test::write_file(file, text);
}

// The GSM-19 file of the data: a header line, then per row an identifier
// line (the hole) and a reading line (time, east as the first reading,
// depth as the second).
void write_sheet_gsm19(const TSheetData& data, const fs::path& file) {
  std::string text = "GEM Systems GSM-19\r\n";
  for (const auto& row : data.Rows) {
    text += row[0] + " N\r\n" + reading_time(row[2]) + " " + row[1];
    for (std::size_t k = 3; k < row.size(); ++k)
      if (!row[k].empty()) text += " " + row[k];
    text += "\r\n";
  }
  ov_test::write_file(file, text);
}

// --- The field instruments', catalogues' and models' files ---
// Each writer below puts cells past the fourth (the shifted-field case's
// stray value) where they move the record's own fields: right after the
// record's kind, or in front of a fixed-width record, so that every field
// after it stands one place or a few columns further on.

// Sample dates ("3/15/2020") as the formats write them; any other text (a
// case's bad time) is written as it is.
struct TSampleDate {
  int Year = 0, Month = 0, Day = 0;
  bool Read = false;
};
TSampleDate sample_date(const std::string& text) {
  TSampleDate date;
  char end = 0;
  date.Read = std::sscanf(text.c_str(), "%d/%d/%d%c", &date.Month, &date.Day, &date.Year, &end) == 3;
  return date;
}
std::string xml_time(const std::string& text) {
  const TSampleDate d = sample_date(text);
  if (!d.Read) return text;
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT12:00:00Z", d.Year, d.Month, d.Day);
  return out;
}
std::string yymmdd(const std::string& text) {
  const TSampleDate d = sample_date(text);
  if (!d.Read) return text;
  char out[16];
  std::snprintf(out, sizeof out, "%02d%02d%02d", d.Year % 100, d.Month, d.Day);
  return out;
}
// Noon of the date in seconds since 1970 (UTC).
std::uint32_t unix_noon(const std::string& text) {
  const TSampleDate d = sample_date(text);
  // Days from 1970-01-01 of the civil date (proleptic Gregorian).
  const int y = d.Year - (d.Month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (d.Month + (d.Month > 2 ? -3 : 9)) + 2) / 5 + d.Day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  return static_cast<std::uint32_t>(days * 86400 + 12 * 3600);
}
// The stray cells of a row, each followed by the separator.
std::string stray_cells(const std::vector<std::string>& row, const std::string& separator) {
  std::string text;
  for (std::size_t k = 4; k < row.size(); ++k) text += row[k] + separator;
  return text;
}

// A file of one record line per row, after `head`.
void write_records(const TSheetData& data, const fs::path& file, const std::string& head,
                   const std::function<std::string(const std::vector<std::string>& row, std::size_t r)>& record) {
  std::string text = head;
  for (std::size_t r = 0; r < data.Rows.size(); ++r) text += record(data.Rows[r], r) + "\r\n";
  ov_test::write_file(file, text);
}

// Points of a GPS: longitude, time and elevation of each, the latitude by
// its row. A blank elevation is no <ele> element.
TSheetData Gps_Data() {
  return {{"Name", "Longitude", "Time", "Elevation"},
          {},
          {{"W-1", "-105.25", "3/15/2020", "12.5"},
           {"W-2", "-105.125", "1/2/2021", "7.25"},
           {"W-3", "-104.5", "11/30/2021", "30"}}};
}
const char* const Gps_Latitudes[] = {"38.5", "38.75", "39"};

void write_sheet_gpx(const TSheetData& data, const fs::path& file, bool waypoints) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"field unit\">\r\n";
  if (!waypoints) text += "<trk><name>Survey</name><trkseg>\r\n";
  for (std::size_t r = 0; r < data.Rows.size(); ++r) {
    const auto& row = data.Rows[r];
    text += std::string(waypoints ? "<wpt" : "<trkpt") + " lat=\"" + Gps_Latitudes[r % 3] + "\" lon=\"" + row[1] +
            "\">";
    if (!row[3].empty()) text += "<ele>" + row[3] + "</ele>";
    text += "<time>" + xml_time(row[2]) + "</time>";
    if (waypoints) text += "<name>" + row[0] + "</name><cmt>hole " + row[0] + "</cmt></wpt>\r\n";
    else text += "</trkpt>\r\n";
  }
  if (!waypoints) text += "</trkseg></trk>\r\n";
  ov_test::write_file(file, text + "</gpx>\r\n");
}

// A Garmin track export: per row a Trackpoint line, its position in
// degrees and minutes (the longitude's minutes the row's number), its time
// and its altitude in feet.
TSheetData Garmin_Data() {
  return {{"Name", "Minutes", "Time", "Altitude"},
          {},
          {{"T-1", "30.25", "3/15/2020", "12.5"}, {"T-2", "31.5", "1/2/2021", "7.25"}, {"T-3", "32.75", "11/30/2021", "30"}}};
}
void write_sheet_garmin(const TSheetData& data, const fs::path& file) {
  write_records(data, file, "Grid\tLat/Lon hddd mm.mmm'\r\nDatum\tWGS 84\r\n\r\nHeader\tPosition\tTime\tAltitude\tDepth\r\n\r\n",
                [](const std::vector<std::string>& row, std::size_t) {
                  const TSampleDate d = sample_date(row[2]);
                  const std::string time = d.Read ? row[2] + " 1:02:03 PM" : row[2];
                  return "Trackpoint\t" + stray_cells(row, "\t") + "N38 42.5 W105 " + row[1] + "\t" + time + "\t" +
                         (row[3].empty() ? std::string() : row[3] + " ft") + "\t\t";
                });
}

// A DeLorme GPL log: per row a 56-byte record, latitude by the row,
// longitude, altitude in metres, heading 90 and the noon of the date.
void write_sheet_gpl(const TSheetData& data, const fs::path& file) {
  std::string bytes;
  for (std::size_t r = 0; r < data.Rows.size(); ++r) {
    const auto& row = data.Rows[r];
    std::string record(56, '\0');
    const double values[] = {std::stod(Gps_Latitudes[r % 3]), std::stod(row[1]), std::stod(row[3]), 90.0, 1.5};
    for (int k = 0; k < 5; ++k) std::memcpy(&record[8 + 8 * k], &values[k], 8);
    const std::uint32_t seconds = unix_noon(row[2]);
    std::memcpy(&record[48], &seconds, 4);
    bytes += record;
  }
  ov_test::write_file(file, bytes);
}

// Rangefinder records: distance, azimuth (the row's depth cell) and an
// inclination of 90, level on the instrument's default reading.
TSheetData Laser_Data() {
  return {{"Shot", "Distance", "Time", "Azimuth"},
          {},
          {{"S-1", "100.0", "3/15/2020", "45.0"}, {"S-2", "50.5", "1/2/2021", "90.0"}, {"S-3", "25.25", "11/30/2021", "180.0"}}};
}
void write_sheet_laser(const TSheetData& data, const fs::path& file) {
  write_records(data, file, "", [](const std::vector<std::string>& row, std::size_t) {
    return "$LA1KA," + stray_cells(row, ",") + row[1] + ",F," + row[3] + ",D,x,90.0,D";
  });
}

// A MODPATH pathline file: a title line, then per row its path number,
// east as X, Y by its row, a field the import does not read, the depth as
// Z and the date's month and day (315) as the time.
void write_sheet_modpath(const TSheetData& data, const fs::path& file) {
  write_records(data, file, "@ [ MODPATH 5.0 ]\r\n", [](const std::vector<std::string>& row, std::size_t r) {
    const TSampleDate d = sample_date(row[2]);
    const std::string time = d.Read ? std::to_string(d.Month * 100 + d.Day) : row[2];
    return "  " + std::to_string(r + 1) + "  " + stray_cells(row, "  ") + row[1] + "  " + std::to_string((r + 1) * 100) +
           "  0  " + row[3] + "  " + time;
  });
}

// An earthquake catalogue in the default fixed columns: the date at 1 (not
// imported), latitude at 30, longitude at 37, depth at 45, magnitudes MAG1
// at 49 and MB at 54, the numbers right-aligned with one decimal place
// lined up.
TSheetData Neic_Data() {
  return {{"Event", "Latitude", "Date", "Depth"},
          {},
          {{"E-1", "33.912", "3/15/2020", "12.5"}, {"E-2", "34.100", "1/2/2021", "7.3"}, {"E-3", "35.250", "11/30/2021", "30.0"}}};
}
const char* const Neic_Longitudes[] = {"-117.250", "-117.500", "-118.000"};
void write_sheet_neic(const TSheetData& data, const fs::path& file) {
  write_records(data, file, "", [](const std::vector<std::string>& row, std::size_t r) {
    return stray_cells(row, " ") +
           ov_test::Fixed({{1, "PDE " + row[2]}, {30, ov_test::Right(row[1], 7)},
                           {37, ov_test::Right(Neic_Longitudes[r % 3], 8)}, {45, ov_test::Right(row[3], 4)},
                           {49, ov_test::Right("4.8", 5)}, {54, ov_test::Right("5.1", 4)}, {66, ""}});
  });
}

// SEG-P1 shot points: each row a line of its own (its name), point 101 on,
// latitude 40 12.345 N and longitude 105 12.345 W, east as easting and the
// depth as northing, right-aligned in their columns.
TSheetData Seg_Data() {
  return {{"Line", "Easting", "Date", "Northing"},
          {},
          {{"L-1", "512345.6", "3/15/2020", "4212.5"}, {"L-2", "512400.0", "1/2/2021", "4207.3"}, {"L-3", "512455.1", "11/30/2021", "4230.0"}}};
}
void write_sheet_seg_p1(const TSheetData& data, const fs::path& file) {
  write_records(data, file, "", [](const std::vector<std::string>& row, std::size_t r) {
    return stray_cells(row, " ") +
           ov_test::Fixed({{1, "S"}, {2, row[0]}, {18, ov_test::Right(std::to_string(101 + r), 8)}, {27, "4012345N"},
                           {36, "10512345W"}, {46, ov_test::Right(row[1], 8)}, {54, ov_test::Right(row[3], 8)}});
  });
}

// Tobin WCS well records (type 2): the lease named after the row, easting
// at 166, the completion date (yymmdd) at 140 and total depth at 146.
TSheetData Wcs_Data() {
  return {{"Lease", "Easting", "Completed", "TD"},
          {},
          {{"SMITH", "2145000", "3/15/2020", "8000"}, {"JONES", "2146500", "1/2/2021", "7250"}, {"BROWN", "2147250", "11/30/2021", "9100"}}};
}
void write_sheet_wcs(const TSheetData& data, const fs::path& file) {
  write_records(data, file, "", [](const std::vector<std::string>& row, std::size_t r) {
    std::string line = ov_test::Fixed(
        {{1, "2"}, {2, "42"}, {4, "329"}, {7, "3123" + std::to_string(r)}, {12, "00"}, {14, "B"}, {15, "ACME OIL"},
         {45, row[0]}, {75, "7"}, {81, "SPRABERRY TREND"}, {111, "990102"}, {117, "NE"}, {120, "B"},
         {140, yymmdd(row[2])}, {146, ov_test::Right(row[3], 5)}, {151, "OIL"}, {154, "3"}, {155, "I"},
         {156, "GRID0001"}, {166, ov_test::Right(row[1], 10)}, {176, ov_test::Right("10250000", 10)},
         {186, "3245678"}, {193, " 9812345"}, {201, "G"}, {202, " 2500"}});
    return line.insert(1, stray_cells(row, ""));
  });
}

// TOBIN2GU switches: well name, easting, completion date and total depth
// in columns 2 to 5, every other attribute off.
std::string wcs_script() {
  const std::pair<const char*, int> on[] = {{"WELL_NAME", 2}, {"EASTING", 3}, {"COMPLETION_DATE", 4}, {"TOTAL_DEPTH", 5}};
  std::string text = "DEFINE: TOBIN2GU INPUT_FILE wells.txt\r\n";
  for (const char* name : {"API_NUMBER", "COMPLETION_DATE", "COUNTY", "DATA_SOURCE", "EASTING", "ELEVATION", "FIELD",
                           "GENERATION", "LAST_UPDATE", "LATITUDE", "LEASE", "LOCATION_TYPE", "LONGITUDE", "METADATA",
                           "NORTHING", "OPERATOR", "STATE", "STATUS", "SYMBOL", "TOTAL_DEPTH", "WELL_NAME",
                           "WELL_NUMBER"}) {
    const auto* chosen = std::find_if(std::begin(on), std::end(on), [name](const auto& o) { return std::string(o.first) == name; });
    text += "DEFINE: TOBIN2GU " + std::string(name) + (chosen != std::end(on) ? " Yes" : " No") + "\r\n";
    if (chosen != std::end(on))
      text += "DEFINE: TOBIN2GU " + std::string(name) + "_COLUMN " + std::to_string(chosen->second) + "\r\n";
  }
  return text + "EXECUTE: tobin_wcs_2_tv\r\n";
}

const std::string Text_Options =
    "DEFINE: ASCII2ATD INCLUDES_HEADER Yes\r\nDEFINE: ASCII2ATD PROCESS_HEADER Yes\r\nDEFINE: ASCII2ATD ONE_ROW No\r\n"
    "DEFINE: ASCII2ATD HEADER_LINES_TO_SKIP 0\r\nDEFINE: ASCII2ATD DECIMATION_INTERVAL 1\r\n"
    "DEFINE: ASCII2ATD COLLAPSE_DELIMITERS No\r\n";

const std::vector<std::string> Sheet_Lines = {"Hole\tEast\tSampled\tDepth", "TEXT\tXY_UTM_METERS\tDATE\tLINEAR_METERS",
                                              "B-1\t512345.67\t3/15/2020\t12.5", "B-2\t512400\t1/2/2021\t7.25",
                                              "B-3\t512455.125\t11/30/2021\t30"};

const std::vector<TSheetFormat>& Sheet_Formats() {
  static const std::vector<TSheetFormat> formats = {
      {"csv_2_tv", "samples.csv",
       [](const TSheetData& data, const fs::path& file) { ov_test::write_file(file, delimited(data, ',')); },
       Text_Options + "DEFINE: ASCII2ATD INPUT_FILE samples.csv\r\nEXECUTE: csv_2_tv\r\n", Sheet_Lines},
      {"txt_2_tv", "samples.txt",
       [](const TSheetData& data, const fs::path& file) { ov_test::write_file(file, delimited(data, '\t')); },
       Text_Options + "DEFINE: ASCII2ATD DELIMITER 9\r\nDEFINE: ASCII2ATD INPUT_FILE samples.txt\r\nEXECUTE: txt_2_tv\r\n",
       Sheet_Lines},
      {"xls_2_tv", "samples.xlsx", write_sheet_workbook,
       "DEFINE: XLS2DATAGRID INPUT_FILE samples.xlsx\r\nDEFINE: XLS2DATAGRID DATASHEET 1\r\n"
       "DEFINE: XLS2DATAGRID INCLUDES_HEADER Yes\r\nDEFINE: XLS2DATAGRID PROCESS_HEADER Yes\r\n"
       "DEFINE: XLS2DATAGRID ONE_ROW No\r\nEXECUTE: xls_2_tv\r\n",
       Sheet_Lines, {"byte_order_mark", "utf16"}, {"shifted_field"}, {}, ", sheet Samples, cell D4 (Depth)"},
      {"dxf_xyz_2_tv", "points.dxf", write_sheet_dxf,
       "DEFINE: DXF2XYZ INPUT_FILE points.dxf\r\nDEFINE: DXF2XYZ X_COLUMN 2\r\nDEFINE: DXF2XYZ Y_COLUMN 3\r\n"
       "DEFINE: DXF2XYZ Z_COLUMN 4\r\nDEFINE: DXF2XYZ STARTING_ROW 2\r\nDEFINE: DXF2XYZ EXTRA_POINTS No\r\n"
       "DEFINE: DXF2XYZ DECIMATION_INTERVAL 1\r\nEXECUTE: dxf_xyz_2_tv\r\n",
       {"X\tY\tZ", "TEXT\tTEXT\tTEXT", "512345.67\t1.0\t12.5", "512400.0\t2.0\t7.25", "512455.125\t3.0\t30.0"},
       {"bad_time", "wrong_unit", "missing_units_row", "byte_order_mark", "utf16", "shifted_field"}, {},
       // A coordinate group that is blank is a damaged point, not a 0.
       {"blank_number"}, ": line 24 (z of a point)"},
      // The instruments' fixed records: a blank, shifted or mistimed value
      // is a damaged record, refused in their own words.
      {"geonics_em38_2_tv", "survey.g38", write_sheet_em38,
       "DEFINE: GEONICS_EM38 INPUT_FILE survey.g38\r\nEXECUTE: geonics_em38_2_tv\r\n",
       {"Time\tMagnitude", "TEXT\tTEXT", "12:03:15\t12.5", "12:01:02\t7.25", "12:11:30\t30"},
       {"wrong_unit", "missing_units_row", "shifted_field"}, {},
       {"blank_number", "bad_time", "non_numeric_value"}, ": line 5, column 29 (Magnitude)"},
      {"gsm19_2_tv", "readings.txt", write_sheet_gsm19,
       "DEFINE: GSM_IMPORT INPUT_FILE readings.txt\r\nEXECUTE: gsm19_2_tv\r\n",
       {"Identifier\tTime\tFirst reading\tSecond reading", "TEXT\tTEXT\tTEXT\tTEXT",
        "B-1 N \t12:03:15\t512345.67\t12.5", "B-2 N \t12:01:02\t512400\t7.25", "B-3 N \t12:11:30\t512455.125\t30"},
       {"wrong_unit", "missing_units_row"}, {},
       {"blank_number", "bad_time", "non_numeric_value", "shifted_field"}, " (2 problems): line 5, column 17 (second reading)"},
      // Points of the GPS receivers: named XML elements cannot shift.
      {"gpx_gq_track_import", "track.gpx", [](const TSheetData& d, const fs::path& f) { write_sheet_gpx(d, f, false); },
       "DEFINE: GPX_TRACK_IMPORT INPUT_FILE track.gpx\r\nEXECUTE: gpx_gq_track_import\r\n",
       {"Longitude\tLatitude\tAltitude\tDate + Time", "XY_DD\tXY_DD\tLINEAR_METERS\tTEXT",
        "-105.25\t38.5\t12.5\t2020-03-15T12:00:00Z", "-105.125\t38.75\t7.25\t2021-01-02T12:00:00Z",
        "-104.5\t39\t30\t2021-11-30T12:00:00Z"},
       {"wrong_unit", "missing_units_row", "shifted_field"}, {}, {"bad_time"}, ": line 5, column 35 (ele)", Gps_Data, 2,
       {{"bad_time", "line 5, column 50 (time): '2024-05infT11:00:02Z' is not a date and time"},
        {"cut_near_the_end", "is no XML"}}},
      {"gpx_gq_waypoint_import", "points.gpx", [](const TSheetData& d, const fs::path& f) { write_sheet_gpx(d, f, true); },
       "DEFINE: GPX_WAYPOINT_IMPORT INPUT_FILE points.gpx\r\nEXECUTE: gpx_gq_waypoint_import\r\n",
       {"ID\tLongitude\tLatitude\tAltitude\tDate + Time\tComments", "TEXT\tXY_DD\tXY_DD\tLINEAR_METERS\tTEXT\tTEXT",
        "W-1\t-105.25\t38.5\t12.5\t2020-03-15T12:00:00Z\thole W-1",
        "W-2\t-105.125\t38.75\t7.25\t2021-01-02T12:00:00Z\thole W-2",
        "W-3\t-104.5\t39\t30\t2021-11-30T12:00:00Z\thole W-3"},
       {"wrong_unit", "missing_units_row", "shifted_field"}, {}, {"bad_time"}, ": line 4, column 33 (ele)", Gps_Data, 3,
       {{"bad_time", "line 4, column 48 (time): '2024-05infT11:00:02Z' is not a date and time"},
        {"cut_near_the_end", "is no XML"}}},
      {"garmin_2_tv", "track.txt", write_sheet_garmin,
       "DEFINE: GARMIN_TXT INPUT_FILE track.txt\r\nDEFINE: GARMIN_TXT INPUT_FORMAT 2\r\n"
       "DEFINE: GARMIN_TXT IMPORT_WAYPOINTS No\r\nDEFINE: GARMIN_TXT INPUT_Z_UNITS Feet\r\n"
       "DEFINE: GARMIN_TXT OUTPUT_Z_UNITS Meters\r\nEXECUTE: garmin_2_tv\r\n",
       // Altitudes in whole metres (12.5 ft is 3.81 m); no project, so no
       // projected position.
       {"Time/Date\tProjectX\tProjectY\tProjectZ\tLongitude\tLatitude",
        "TEXT\tXY_LCS_METERS\tXY_LCS_METERS\tLINEAR_METERS\tXY_DD\tXY_DD", "13:2:3\t\t\t4\t-105.504167\t38.708333",
        "13:2:3\t\t\t2\t-105.525\t38.708333", "13:2:3\t\t\t9\t-105.545833\t38.708333"}, {"wrong_unit", "missing_units_row"}, {}, {"bad_time", "shifted_field"}, ": line 7 (altitude)", Garmin_Data, 3,
       {{"bad_time", "line 7 (time): '2024-05infT11:00:02Z' is not a date and time"},
        // The stray field moves the position into the time's place.
        {"shifted_field", "line 7 (time): 'N38 42.5 W105 31.5' is not a date and time"},
        {"cut_near_the_end", "line 8: is the file's last line, and it has no line end"}}},
      // A binary log: its numbers cannot be text, blank or shifted.
      {"delorme_gpl_2_tv", "track.gpl", write_sheet_gpl,
       "DEFINE: DELORME_GPL INPUT_FILE track.gpl\r\nEXECUTE: delorme_gpl_2_tv\r\n",
       {"Time\tLongitude\tLatitude\tX\tY\tElevation\tHeading",
        "TEXT\tXY_DD\tXY_DD\tXY_LCS_METERS\tXY_LCS_METERS\tLINEAR_METERS\tTEXT",
        "2020-03-15 12:00:00\t-105.25\t38.5\t\t\t\t90.0", "2021-01-02 12:00:00\t-105.125\t38.75\t\t\t\t90.0",
        "2021-11-30 12:00:00\t-104.5\t39.0\t\t\t\t90.0"},
       {"wrong_unit", "missing_units_row", "shifted_field", "non_numeric_value", "bad_time", "blank_number",
        "byte_order_mark", "utf16"},
       {}, {}, "", Gps_Data, -1, {{"cut_near_the_end", "its 156 bytes are no whole number of 56-byte records"}}},
      {"laser_atlanta_2_tv", "shots.txt", write_sheet_laser,
       "DEFINE: LA_IMPORT SOURCE_FILE shots.txt\r\nEXECUTE: laser_atlanta_2_tv\r\n",
       // Level shots from the origin: 100 along 45 degrees, 50.5 east, 25.25 south.
       {"2\t3\t4", "TEXT\tTEXT\tTEXT", "70.71\t70.71\t0.0", "50.5\t0.0\t0.0", "0.0\t-25.25\t0.0"},
       {"wrong_unit", "missing_units_row", "bad_time"}, {}, {"blank_number", "shifted_field"},
       ": line 2, column 15 (Azimuth)", Laser_Data, -1,
       {{"shifted_field", "line 2, column 8 (Distance): 'stray' is not a number"},
        {"blank_number", "line 2, column 15 (Azimuth): is missing"},
        {"cut_near_the_end", "line 3: is the file's last line, and it has no line end"}}},
      {"modpath_2_tv", "paths.txt", write_sheet_modpath,
       "DEFINE: MODPATH_IMPORT INPUT_FILE paths.txt\r\nEXECUTE: modpath_2_tv\r\n",
       {"Path\tX\tY\tZ\tTime\tColor\tSize", "TEXT\tTEXT\tTEXT\tTEXT\tTEXT\tCOLOR\tTEXT",
        "1\t512345.67\t100.0\t12.5\t315.0\t65388\t1.0", "2\t512400.0\t200.0\t7.25\t102.0\t33791\t1.0",
        "3\t512455.13\t300.0\t30.0\t1130.0\t16711935\t1.0"},
       {"wrong_unit", "missing_units_row"}, {}, {"blank_number", "bad_time", "shifted_field", "non_numeric_value"},
       " (2 problems): line 3, column 22 (Z)", nullptr, -1,
       {{"shifted_field", "line 3, column 6 (X): 'stray' is not a number"},
        {"bad_time", "line 3, column 28 (Time): '2024-05infT11:00:02Z' is not a number"},
        {"blank_number", "line 3, column 27 (Z): is missing: the line has 5 of the 6 fields"},
        {"non_numeric_value", "'four' is not a number"}}},
      // The catalogue's date is not imported: a bad one changes nothing.
      {"neic_2_tv", "catalog.txt", write_sheet_neic, "DEFINE: NEIC INPUT_FILE catalog.txt\r\nEXECUTE: neic_2_tv\r\n",
       // Longitude, latitude, colour and symbol by depth, the depth down, the
       // largest magnitude, the UTM position (zone 11), the depth in metres
       // and the size of a magnitude of 4.8.
       {"2\t3\t4\t5\t6\t7\t8\t9\t10\t11", "TEXT\tTEXT\tTEXT\tTEXT\tTEXT\tTEXT\tTEXT\tTEXT\tTEXT\tTEXT",
        "-117.25\t33.912\t6143\t14/6143\t-12.5\t5.1\t476889\t3752427\t-12500\t12000",
        "-117.5\t34.1\t3839\t14/3839\t-7.3\t5.1\t453880\t3773357\t-7300\t12000",
        "-118.0\t35.25\t14335\t14/14335\t-30.0\t5.1\t409025\t3901226\t-30000\t12000"},
       {"wrong_unit", "missing_units_row"}, {"bad_time"}, {"blank_number", "shifted_field", "non_numeric_value"},
       " (2 problems): line 2, column 45 (depth)", Neic_Data, -1,
       {{"shifted_field", "line 2, column 37 (longitude): '34.100-1' is not a number"},
        {"blank_number", "line 2, column 45 (depth): is missing"},
        {"non_numeric_value", "'four' is not a number"},
        {"cut_near_the_end", "line 3: is the file's last line, and it has no line end"}}},
      {"seg_p1_2_tv", "shots.sp1", write_sheet_seg_p1,
       "DEFINE: SEG_P1_IMPORT INPUT_FILE shots.sp1\r\nEXECUTE: seg_p1_2_tv\r\n",
       // Each point a line of its own: its first and last point, marked so.
       {"Line#\tPoint#\tSymbol\tLabel\tLongitude\tLatitude\tEasting\tNorthing",
        "TEXT\tTEXT\tSYMBOL\tTEXT\tXY_DD\tXY_DD\tTEXT\tTEXT",
        "L-1\t101\t14/255\tL-1-101\t-105.12345\t40.12345\t512345.6\t4212.5",
        "L-2\t102\t14/255\tL-2-102\t-105.12345\t40.12345\t512400.0\t4207.3",
        "L-3\t103\t14/255\tL-3-103\t-105.12345\t40.12345\t512455.1\t4230.0"},
       {"wrong_unit", "missing_units_row", "bad_time"}, {}, {"blank_number", "shifted_field", "non_numeric_value"},
       " (2 problems): line 2, column 61 (northing)", Seg_Data, -1,
       {{"shifted_field", "is not in its columns"},
        {"blank_number", "line 2, column 54 (northing): is missing"},
        {"non_numeric_value", "'four poi' is not a number"}}},
      // The well-data row of the format table (the borehole import's too)
      // takes no UTF-16 file: it is refused as a file of another kind.
      {"tobin_wcs_2_tv", "wells.txt", write_sheet_wcs, wcs_script(),
       {"Well Name\tEasting\tCompleted\tTD", "TEXT\tTEXT\tTEXT\tTEXT", "SMITH 7\t2,145,000.0\t3/15/2020\t8,000",
        "JONES 7\t2,146,500.0\t1/2/2021\t7,250", "BROWN 7\t2,147,250.0\t11/30/2021\t9,100"},
       {"wrong_unit", "missing_units_row"}, {}, {"bad_time", "shifted_field", "non_numeric_value", "utf16"},
       ": line 2, column 146 (Total Depth)", Wcs_Data, -1,
       {{"shifted_field", "line 2, column 140 (Completion Date): '2' is not a date (yymmdd)"},
        {"bad_time", "line 2, column 140 (Completion Date): '2024-0' is not a date (yymmdd)"},
        {"non_numeric_value", "'four' is not a number"},
        {"utf16", "it is not a Tobin WCS well file"},
        {"cut_near_the_end", "line 3: is the file's last line, and it has no line end"}}},
  };
  return formats;
}

struct TSheetCase {
  const char* Name;
  std::function<void(TSheetData&)> Change;
  std::function<void(const fs::path& file)> Damage;
  TOutcome Outcome;
  // What stderr says.
  std::vector<std::string> Said = {};
  // Imports the file a first time before the case's run.
  bool Twice = false;
};

const std::vector<TSheetCase>& Sheet_Cases() {
  static const std::vector<TSheetCase> cases = {
      {"valid", nullptr, nullptr, TOutcome::Imported},
      // A second import fills a fresh sheet: the rows are the file's once.
      {"imported_twice", nullptr, nullptr, TOutcome::Imported, {}, true},
      {"cut_near_the_end", nullptr, cut_at(0.93), TOutcome::Refused, {"error: Import refused:"}},
      {"cut_in_the_middle", nullptr, cut_at(0.5), TOutcome::Refused, {"error: Import refused:"}},
      {"empty_file", nullptr, [](const fs::path& file) { ov_test::write_file(file, ""); }, TOutcome::Refused,
       {"the file is empty. Nothing was imported."}},
      {"a_folder", nullptr,
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directories(file);
       },
       TOutcome::Refused, {"it is a folder, not a file. Nothing was imported."}},
      {"missing_file", nullptr, [](const fs::path& file) { fs::remove(file); }, TOutcome::Refused,
       {"the file does not exist"}},
      {"shifted_field", [](TSheetData& data) { data.Rows[1].push_back("stray"); }, nullptr, TOutcome::Refused,
       {"the row has 5 fields where the table has 4 columns"}},
      {"non_numeric_value", [](TSheetData& data) { data.Rows[1][3] = "four point three"; }, nullptr, TOutcome::Refused,
       {"four point three", "is not a number"}},
      {"bad_time", [](TSheetData& data) { data.Rows[1][2] = "2024-05infT11:00:02Z"; }, nullptr, TOutcome::Refused,
       {"\"2024-05infT11:00:02Z\" is not a date"}},
      {"blank_number", [](TSheetData& data) { data.Rows[1][3] = ""; }, nullptr, TOutcome::Imported},
      {"wrong_unit", [](TSheetData& data) { data.Units[1] = "XY_FURLONGS"; }, nullptr, TOutcome::Refused,
       {"'XY_FURLONGS' is neither a unit nor a column kind"}},
      {"missing_units_row", [](TSheetData& data) { data.Units.clear(); }, nullptr, TOutcome::Refused,
       {"is neither a unit nor a column kind"}},
      {"byte_order_mark", nullptr,
       [](const fs::path& file) { ov_test::write_file(file, "\xEF\xBB\xBF" + ov_test::read_file(file)); },
       TOutcome::Imported},
      {"utf16", nullptr,
       [](const fs::path& file) {
         const std::string bytes = ov_test::read_file(file);
         std::string wide = "\xFF\xFE";
         for (const char c : bytes) wide += std::string(1, c) + '\0';
         ov_test::write_file(file, wide);
       },
       TOutcome::Imported},
  };
  return cases;
}

struct TSheetRun {
  const TSheetFormat* Format;
  const TSheetCase* Case;
};

std::vector<TSheetRun> All_Sheet_Runs() {
  std::vector<TSheetRun> runs;
  for (const TSheetFormat& format : Sheet_Formats())
    for (const TSheetCase& c : Sheet_Cases())
      if (std::find(format.Not_Cases.begin(), format.Not_Cases.end(), c.Name) == format.Not_Cases.end())
        runs.push_back({&format, &c});
  return runs;
}

class SheetImportCases : public ::testing::TestWithParam<TSheetRun> {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    // The sheet every case starts from.
    ov_test::write_file(site / "before.txt", "Old\tValue\r\nTEXT\tLINEAR_METERS\r\nkept\t1.5\r\n");
  }

  ov_test::batch_result run(const std::string& script) {
    ov_test::write_file(site / "Import.ocl", script);
    return ov_test::Run_Program_Script(site / "Import.ocl", 120000);
  }

  // The sheet as the tab-delimited export writes it, line by line.
  std::vector<std::string> sheet_lines() const {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : ov_test::read_file(site / "sheet.txt")) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

  static std::string fill_first() {
    return Text_Options + "DEFINE: ASCII2ATD DELIMITER 9\r\nDEFINE: ASCII2ATD INPUT_FILE before.txt\r\n"
                          "EXECUTE: txt_2_tv\r\n";
  }
  static std::string export_sheet() {
    return "DEFINE: EXPORT_TXT REPORT_NAME sheet.txt\r\nDEFINE: EXPORT_TXT DELIMITER 9\r\n"
           "DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\r\nDEFINE: TV2TXT QUOTES No\r\n"
           "DEFINE: TV2TXT REMOVE_COMMAS No\r\nDEFINE: EXPORT_TXT EDIT_FILE No\r\nEXECUTE: tv_2_txt\r\n";
  }
};

TEST_P(SheetImportCases, the_file_fills_a_fresh_sheet_whole_or_the_sheet_stays) {
  const TSheetFormat& format = *GetParam().Format;
  const TSheetCase& c = *GetParam().Case;
  const ov_test::batch_result first = run(fill_first() + export_sheet());
  ASSERT_EQ(first.exit_code, 0) << first.errors;
  const std::vector<std::string> before = sheet_lines();
  ASSERT_EQ(before, (std::vector<std::string>{"Old\tValue", "TEXT\tLINEAR_METERS", "kept\t1.5"}));

  TSheetData data = format.Sample ? format.Sample() : Sheet_Data();
  if (c.Change) c.Change(data);
  const fs::path file = site / format.File;
  format.Write(data, file);
  if (c.Damage) c.Damage(file);
  fs::remove(site / "ImportError.log");
  const std::string import = (c.Twice ? format.Script : std::string()) + format.Script;
  const ov_test::batch_result result = run(fill_first() + import + export_sheet());
  ASSERT_TRUE(result.finished);
  const bool imported_here =
      std::find(format.Imported_Cases.begin(), format.Imported_Cases.end(), c.Name) != format.Imported_Cases.end();
  const bool refused_here =
      std::find(format.Refused_Cases.begin(), format.Refused_Cases.end(), c.Name) != format.Refused_Cases.end();
  const TOutcome outcome = imported_here ? TOutcome::Imported : refused_here ? TOutcome::Refused : c.Outcome;
  if (outcome == TOutcome::Refused) {
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    EXPECT_EQ(sheet_lines(), before);
    const std::string filled = fill_first();
    const int line = static_cast<int>(std::count(filled.begin(), filled.end(), '\n') +
                                      std::count(import.begin(), import.end(), '\n'));
    EXPECT_NE(result.errors.find("Import.ocl:" + std::to_string(line) + ": error: Import refused: "), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find(format.File), std::string::npos) << result.errors;
    if (!refused_here)
      for (const std::string& said : c.Said)
        EXPECT_NE(result.errors.find(said), std::string::npos) << said << "\n" << result.errors;
    for (const auto& [case_name, said] : format.Said) {
      if (case_name != c.Name) continue;
      EXPECT_NE(result.errors.find(said), std::string::npos) << said << "\n" << result.errors;
    }
    if (std::string(c.Name) == "wrong_unit" && std::string(format.Name) == "xls_2_tv")
      EXPECT_NE(result.errors.find("samples.xlsx, sheet Samples, cell B2 (East): 'XY_FURLONGS'"), std::string::npos)
          << result.errors;
    if (std::string(c.Name) == "non_numeric_value")
      EXPECT_NE(result.errors.find(std::string(format.File) + format.Depth_Place), std::string::npos) << result.errors;
    // Every refusal is in the import log.
    ASSERT_TRUE(fs::exists(site / "ImportError.log"));
    EXPECT_NE(ov_test::read_file(site / "ImportError.log").find(format.File), std::string::npos);
    return;
  }
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  std::vector<std::string> wanted = format.Valid;
  if (std::string(c.Name) == "blank_number") {
    // The blank depth of the second row is a blank cell, not a 0.
    std::string& row = wanted[3];
    if (format.Depth_Column < 0) {
      row = row.substr(0, row.rfind('\t') + 1);
    } else {
      std::size_t start = 0;
      for (int k = 0; k < format.Depth_Column; ++k) start = row.find('\t', start) + 1;
      const std::size_t end = row.find('\t', start);
      row.erase(start, end == std::string::npos ? std::string::npos : end - start);
    }
  }
  if (std::string(c.Name) == "shifted_field") {
    // The stray value is a text column of its own, titled by its number.
    wanted[0] += "\t6";
    wanted[1] += "\tTEXT";
    wanted[2] += "\t";
    wanted[3] += "\tstray";
    wanted[4] += "\t";
  }
  EXPECT_EQ(sheet_lines(), wanted) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(SheetFormats, SheetImportCases, ::testing::ValuesIn(All_Sheet_Runs()), [](const auto& info) {
  return std::string(info.param.Format->Name) + "_" + info.param.Case->Name;
});

}  // namespace
