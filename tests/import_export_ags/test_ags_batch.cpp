// The AGS import as a user's script runs it: the built program reads an
// AGS 4 and an AGS 3 file through a saved import template into a fresh
// project, and the rows are read back by value.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// The fixtures of tests/data/ags. site4.ags: boreholes in metres with a
// remark, a lithology log whose legend codes the file's ABBR group
// describes, SPT results and sample types as text tracks, determinands one a
// row; B3 is in the project before the import. site3.ags: the same kinds of
// group in AGS 3, with a heading line over two lines and a continued
// description. Each .xml is a saved import template of its file.
void copy_fixture(const std::string& name, const fs::path& folder) {
  fs::copy_file(ov_test::data_folder() / "ags" / name, folder / name, fs::copy_options::overwrite_existing);
}

// A template of collars (LOCA) and gold assays (ASSY, one column) into
// Location and Interval.
const char* const Assay_Template =
    "<?xml version=\"1.0\"?>\n<AdoImportTemplate>\n<XYUnits>XY_LCS_Meters</XYUnits>\n"
    "<ZUnits>Linear_Meters</ZUnits>\n"
    "<Table><TableName>LOCA</TableName><OvTableName>Location</OvTableName>\n"
    " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>\n"
    " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Name</OvField></Field>\n"
    " <Field><ImField>LOCA_NATE</ImField><OvField>Easting</OvField></Field>\n"
    " <Field><ImField>LOCA_NATN</ImField><OvField>Northing</OvField></Field>\n"
    " <Field><ImField>LOCA_GL</ImField><OvField>Elevation</OvField></Field>\n</Table>\n"
    "<Table mode=\"Horizontal\"><TableName>ASSY</TableName><OvTableName>Interval</OvTableName>\n"
    " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>\n"
    " <Field><ImField>ASSY_TOP</ImField><OvField>Top Depth</OvField></Field>\n"
    " <Field><ImField>ASSY_BASE</ImField><OvField>Base Depth</OvField></Field>\n"
    " <Column>ASSY_GOLD</Column>\n</Table>\n</AdoImportTemplate>\n";


class AgsScript : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  std::string project() const { return "Provider=SQLite;Data Source=" + (site / "Site.sqlite").string(); }

  // A first run makes the project, with borehole B3, in the units given;
  // the second runs the import as a user's next session.
  ov_test::batch_result Import(const std::string& coordinates, const std::string& z_units, const std::string& lines) {
    const ov_test::batch_result made = run(
        "SQL:\r\n"
        "DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits';\r\n"
        "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', '" +
        coordinates +
        "');\r\n"
        "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', '" + z_units +
        "');\r\n"
        "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth]) VALUES ('B3', 1, 2, 3, 4)"
        "\r\nSQL-END:\r\n");
    EXPECT_TRUE(made.finished);
    EXPECT_EQ(made.exit_code, 0) << made.errors;
    return run(lines);
  }

  ov_test::batch_result run(const std::string& script) {
    ov_test::write_file(site / "Import.ocl", script);
    return ov_test::Run_Program_Script(site / "Import.ocl", 120000);
  }

  std::vector<std::string> rows(const std::string& sql) const {
    TDbConnection db;
    db.Open(project());
    TDbQuery query(db);
    query.SetSQL(sql);
    query.Open();
    std::vector<std::string> result;
    for (; !query.Eof(); query.Next()) {
      std::string row;
      for (int i = 0; i < query.FieldCount(); ++i) {
        std::string text = query.Fields(i).AsString();
        // Converted values to four decimals, so that the test reads them plainly.
        if (query.Fields(i).DataType() == TDbFieldType::ftFloat && !query.Fields(i).IsNull()) {
          char buffer[64];
          std::snprintf(buffer, sizeof buffer, "%.4f", query.Fields(i).AsFloat());
          text = buffer;
          while (text.back() == '0') text.pop_back();
          if (text.back() == '.') text.pop_back();
        }
        row += (i ? "|" : "") + text;
      }
      result.push_back(row);
    }
    return result;
  }

  std::string import_log() const {
    const fs::path log = site / "ImportError.log";
    return fs::exists(log) ? ov_test::read_file(log) : std::string();
  }

  // site4.ags imported whole through its template into a project in metres.
  static constexpr const char* Site4_Template_Import = "DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n";
  void Import_Site4() {
    copy_fixture("site4.ags", site);
    copy_fixture("site4.xml", site);
    const ov_test::batch_result first = Import("XY_LCS_Meters", "Linear_Meters", Site4_Template_Import);
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exit_code, 0) << first.errors << import_log();
  }
};

// A project in feet: coordinates go through the converter from the file's
// local metres, elevations and depths by the unit factor, unrounded.
TEST_F(AgsScript, an_ags4_file_imports_its_locations_lithology_and_data_groups_from_a_script) {
  copy_fixture("site4.ags", site);
  copy_fixture("site4.xml", site);
  const ov_test::batch_result result =
      Import("XY_LCS_Feet", "Linear_Feet", "DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  const std::string log = import_log();

  EXPECT_EQ(rows("SELECT [Name], [Easting], [Northing], [Elevation], [TotalDepth] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"B3|1|2|3|4", "BH1|3280.8399|6561.6798|100.0656|41.0105",
                                      "BH2|3608.9239|6889.7638|101.706|26.2467"}))
      << log;
  EXPECT_EQ(rows("SELECT [Comments] FROM [Location] WHERE [Name] = 'BH1'"),
            (std::vector<std::string>{"LOCA_REM .......... dry hole"}));
  // The legend codes named by the file's own abbreviations; B3 was kept as
  // the project has it (a script skips an existing borehole), and its
  // lithology, which it had none of, joins it.
  EXPECT_EQ(rows("SELECT L.[Name], a.[Depth1], a.[Depth2], t.[Name] FROM ([Lithology] a INNER JOIN [Location] L "
                 "ON a.[BhId] = L.[BhId]) INNER JOIN [LithType] t ON a.[LithTypeId] = t.[LithTypeId] ORDER BY 1, 2"),
            (std::vector<std::string>{"B3|0|32.8084|Sandy gravel", "BH1|0|8.2021|Sandy gravel",
                                      "BH1|8.2021|41.0105|Silty clay", "BH2|0|26.2467|Silty clay"}));
  // Tracks named by the dictionary's description of the heading; the
  // determinands one a row, only the one asked for.
  EXPECT_EQ(rows("SELECT L.[Name], t.[Name], a.[Depth], a.[Value] FROM ([Point] a INNER JOIN [Location] L ON "
                 "a.[BhId] = L.[BhId]) INNER JOIN [PointType] t ON a.[PointTypeId] = t.[PointTypeId] ORDER BY 1"),
            (std::vector<std::string>{"BH1|Pb|3.2808|28", "BH2|Pb|6.5617|3.5"}));
  EXPECT_EQ(rows("SELECT L.[Name], t.[Name], a.[Depth], a.[Value] FROM ([PText] a INNER JOIN [Location] L ON "
                 "a.[BhId] = L.[BhId]) INNER JOIN [PTextType] t ON a.[PTextTypeId] = t.[PTextTypeId] ORDER BY 1"),
            (std::vector<std::string>{"BH1|SPT reported result|4.9213|N=12", "BH2|SPT reported result|9.8425|N=30"}));
  EXPECT_EQ(rows("SELECT L.[Name], t.[Name], a.[Depth1], a.[Depth2], a.[Value] FROM ([IText] a INNER JOIN [Location] "
                 "L ON a.[BhId] = L.[BhId]) INNER JOIN [ITextType] t ON a.[ITextTypeId] = t.[ITextTypeId] ORDER BY 1"),
            (std::vector<std::string>{"BH1|Sample type|3.2808|4.9213|B", "BH2|Sample type|6.5617|8.0381|U"}));
  EXPECT_NE(log.find("Block 'CORE' was not found."), std::string::npos) << log;
  EXPECT_NE(result.errors.find("B3: Location"), std::string::npos) << result.errors;
}

// A second import keeps the groups a borehole holds already and writes
// those it holds none of: each borehole is asked about on its own, whatever
// the borehole asked about before it had.
TEST_F(AgsScript, a_re_import_writes_the_groups_a_borehole_lacks_and_keeps_those_it_has) {
  const std::string import = Site4_Template_Import;
  ASSERT_NO_FATAL_FAILURE(Import_Site4());
  const std::string points = "SELECT L.[Name], a.[Depth], a.[Value] FROM [Point] a INNER JOIN [Location] L ON "
                             "a.[BhId] = L.[BhId] ORDER BY 1, 2";
  const std::vector<std::string> imported = rows(points);
  ASSERT_EQ(imported, (std::vector<std::string>{"BH1|1|28", "BH2|2|3.5"}));
  const ov_test::batch_result second =
      run("SQL:\r\nDELETE FROM [Point] WHERE [BhId] IN (SELECT [BhId] FROM [Location] WHERE [Name] = 'BH2')\r\n"
          "SQL-END:\r\n" + import);
  ASSERT_TRUE(second.finished);
  EXPECT_EQ(second.exit_code, 0) << second.errors << import_log();
  EXPECT_EQ(rows(points), imported);
  EXPECT_NE(second.errors.find("BH1: Point"), std::string::npos) << second.errors;
  EXPECT_EQ(second.errors.find("BH2: Point"), std::string::npos) << second.errors;
}

// The values of a group go to the database many rows at a time: a value
// the database refuses deep in a long group is still named by its own line,
// in a full group of rows or in the last one, and the whole file is undone.
TEST_F(AgsScript, a_refused_value_of_a_long_group_is_named_by_its_line) {
  auto line = [](std::initializer_list<const char*> fields) {
    std::string text;
    for (const char* field : fields) text += std::string(text.empty() ? "" : ",") + "\"" + field + "\"";
    return text + "\r\n";
  };
  // PROJ takes lines 1 to 6, LOCA 7 to 12 and the ASSY headings 13 to 16:
  // sample k is on line k + 17.
  std::string file = line({"GROUP", "PROJ"}) + line({"HEADING", "PROJ_ID"}) + line({"UNIT", ""}) +
                     line({"TYPE", "ID"}) + line({"DATA", "P1"}) + "\r\n" + line({"GROUP", "LOCA"}) +
                     line({"HEADING", "LOCA_ID", "LOCA_NATE", "LOCA_NATN", "LOCA_GL"}) +
                     line({"UNIT", "", "m", "m", "m"}) + line({"TYPE", "ID", "X", "X", "X"}) +
                     line({"DATA", "B1", "10", "5", "100"}) + "\r\n" + line({"GROUP", "ASSY"}) +
                     line({"HEADING", "LOCA_ID", "ASSY_TOP", "ASSY_BASE", "ASSY_GOLD"}) +
                     line({"UNIT", "", "m", "m", ""}) + line({"TYPE", "ID", "X", "X", "X"});
  constexpr int samples = 150;
  for (int k = 0; k < samples; ++k) {
    const std::string top = std::to_string(k), base = std::to_string(k + 1);
    file += line({"DATA", "B1", top.c_str(), base.c_str(), top.c_str()});
  }
  ov_test::write_file(site / "assays.ags", file);
  ov_test::write_file(site / "assays.xml",
                      Assay_Template);
  const std::string import =
      "DEFINE: AGS_IMPORT TEMPLATE assays.xml\r\nDEFINE: AGS_IMPORT AGS_FILE assays.ags\r\nEXECUTE: ags_2_bm\r\n";
  const ov_test::batch_result made = Import("XY_LCS_Meters", "Linear_Meters", "");
  ASSERT_TRUE(made.finished);
  // Last to first: the triggers of the earlier runs stay, and refuse rows
  // further down the group than this run's.
  for (const int refused : {149, 70, 0}) {
    SCOPED_TRACE(refused);
    const std::string value = std::to_string(refused);
    {
      TDbConnection db;
      db.Open(project());
      db.Execute("CREATE TRIGGER refuse_" + value + " BEFORE INSERT ON [Interval] WHEN NEW.[Value] = " + value +
                 " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    const ov_test::batch_result result = run(import);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    EXPECT_NE(result.errors.find("assays.ags, line " + std::to_string(refused + 17) +
                                 ": the project database refused the data (refused)"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(rows("SELECT [Name] FROM [Location]"), (std::vector<std::string>{"B3"}));
    EXPECT_TRUE(rows("SELECT [IntervalId] FROM [Interval]").empty());
  }
  // Without the triggers every sample is written.
  {
    TDbConnection db;
    db.Open(project());
    for (const char* trigger : {"refuse_149", "refuse_70", "refuse_0"}) db.Execute(std::string("DROP TRIGGER ") + trigger);
  }
  const ov_test::batch_result result = run(import);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT COUNT(*), SUM([Value]) FROM [Interval]"), (std::vector<std::string>{"150|11175"}));
}

// A data row with another number of values than its group has headings
// refuses the whole file: nothing of it, not even the groups before it, is
// stored, and the script fails naming the group and line.
TEST_F(AgsScript, a_row_with_a_value_too_many_imports_nothing_and_fails_the_script) {
  copy_fixture("site4.xml", site);
  std::string text = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.ags");
  const std::string row = "\"DATA\",\"BH2\",\"0.00\",\"8.00\",\"Clay\",\"102\"";
  ASSERT_NE(text.find(row), std::string::npos);
  text.replace(text.find(row), row.size(), row + ",\"surplus\"");
  ov_test::write_file(site / "site4.ags", text);
  const ov_test::batch_result result =
      Import("XY_LCS_Meters", "Linear_Meters", "DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.errors.find("group GEOL, line 28: the row has 6 fields where the group has 5 headings"),
            std::string::npos)
      << result.errors;
  EXPECT_NE(import_log().find("Nothing was imported"), std::string::npos) << import_log();
  EXPECT_EQ(rows("SELECT [Name] FROM [Location]"), (std::vector<std::string>{"B3"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Lithology]"), (std::vector<std::string>{"0"}));
}



// AGS leaves SAMP_BASE blank for a sample taken at one depth. The project's
// interval texts need a base, so such a sample is stored as an interval of
// no thickness at its top (the logs draw it as a text at one depth); the
// rows after it and both chosen columns go in. A blank top is no sample: it
// still refuses the file, naming the row.
TEST_F(AgsScript, a_sample_with_a_blank_base_is_stored_at_its_top_and_the_rest_follows) {
  std::string text = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.ags");
  const std::string second = "\"DATA\",\"BH2\",\"2.00\",\"2\",\"U\",\"S2\",\"2.45\"";
  ASSERT_NE(text.find(second), std::string::npos);
  const std::string point = "\"DATA\",\"BH2\",\"2.00\",\"2\",\"U\",\"S2\",\"\"";
  const std::string after = "\r\n\"DATA\",\"BH2\",\"4.00\",\"3\",\"B\",\"S3\",\"4.30\"";
  std::string xml = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.xml");
  const std::string column = "<Column>SAMP_TYPE</Column>";
  xml.replace(xml.find(column), column.size(), column + "<Column>SAMP_REF</Column>");
  ov_test::write_file(site / "site4.xml", xml);

  std::string no_top = text;
  no_top.replace(no_top.find(second), second.size(), "\"DATA\",\"BH2\",\"\",\"2\",\"U\",\"S2\",\"\"" + after);
  ov_test::write_file(site / "site4.ags", no_top);
  ov_test::batch_result result =
      Import("XY_LCS_Meters", "Linear_Meters", "DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.errors.find("site4.ags, line 36, column 2 (SAMP_TOP): \"\" is empty, and the field needs a value"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [IText]"), (std::vector<std::string>{"0"}));

  text.replace(text.find(second), second.size(), point + after);
  ov_test::write_file(site / "site4.ags", text);
  result = run("DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT L.[Name], t.[Name], a.[Depth1], a.[Depth2], a.[Value] FROM ([IText] a INNER JOIN [Location] "
                 "L ON a.[BhId] = L.[BhId]) INNER JOIN [ITextType] t ON a.[ITextTypeId] = t.[ITextTypeId] "
                 "ORDER BY 1, 3, 2"),
            (std::vector<std::string>{"BH1|Sample reference|1|1.5|1", "BH1|Sample type|1|1.5|B",
                                      "BH2|Sample reference|2|2|2", "BH2|Sample type|2|2|U",
                                      "BH2|Sample reference|4|4.3|3", "BH2|Sample type|4|4.3|B"}))
      << result.errors;
}

// A project in metres; the file named by the script, not the template; an
// empty elevation is stored as none, not as 0; the continued description
// joins its row.
TEST_F(AgsScript, an_ags3_file_imports_through_its_template_with_the_file_named_by_the_script) {
  copy_fixture("site3.ags", site);
  copy_fixture("site3.xml", site);
  const ov_test::batch_result result =
      Import("XY_LCS_Meters", "Linear_Meters",
             "DEFINE: AGS_IMPORT TEMPLATE site3.xml\r\nDEFINE: AGS_IMPORT AGS_FILE site3.ags\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  const std::string log = import_log();
  EXPECT_EQ(rows("SELECT [Name], [Easting], [Northing], [Elevation], [TotalDepth] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"B3|1|2|3|4", "H1|500|600|12|6", "H2|510|610||4.5"}))
      << log;
  EXPECT_EQ(rows("SELECT L.[Name], a.[Depth1], a.[Depth2], t.[Name] FROM ([Lithology] a INNER JOIN [Location] L "
                 "ON a.[BhId] = L.[BhId]) INNER JOIN [LithType] t ON a.[LithTypeId] = t.[LithTypeId] ORDER BY 1"),
            (std::vector<std::string>{"H1|0|6|CLAY", "H2|0|4.5|GRAV"}));
  EXPECT_EQ(rows("SELECT L.[Name], t.[Name], a.[Depth], a.[Value] FROM ([Point] a INNER JOIN [Location] L ON "
                 "a.[BhId] = L.[BhId]) INNER JOIN [PointType] t ON a.[PointTypeId] = t.[PointTypeId] ORDER BY 1"),
            (std::vector<std::string>{"H1|SPT uncorrected N value|2|15", "H2|SPT uncorrected N value|1|22"}));
  EXPECT_EQ(rows("SELECT [Value] FROM [IText]"), (std::vector<std::string>{"U"}));
}

// A template of longitudes and latitudes converts them into the project's
// UTM system: (3 E, 51 N) in zone 31 is (500000, 5649824.888) as
// gdaltransform from EPSG:4326 to EPSG:32631 gives it.
TEST_F(AgsScript, a_template_in_longitude_and_latitude_converts_into_the_projects_utm_system) {
  ov_test::write_file(site / "geo.ags",
                      "\"GROUP\",\"PROJ\"\r\n\"HEADING\",\"PROJ_ID\"\r\n\"UNIT\",\"\"\r\n\"TYPE\",\"ID\"\r\n"
                      "\"DATA\",\"P9\"\r\n\r\n\"GROUP\",\"LOCA\"\r\n\"HEADING\",\"LOCA_ID\",\"LOCA_LON\",\"LOCA_LAT\"\r\n"
                      "\"UNIT\",\"\",\"deg\",\"deg\"\r\n\"TYPE\",\"ID\",\"4DP\",\"4DP\"\r\n"
                      "\"DATA\",\"G1\",\"3.0000\",\"51.0000\"\r\n");
  ov_test::write_file(site / "geo.xml",
                      "<?xml version=\"1.0\"?>\n<AdoImportTemplate>\n<ConnectionString>geo.ags</ConnectionString>\n"
                      "<XYUnits>XY_DD</XYUnits>\n<ZUnits>Linear_Meters</ZUnits>\n<UTMZone>31</UTMZone>\n"
                      "<UTMDatum>22</UTMDatum>\n<Table><TableName>LOCA</TableName><OvTableName>Location</OvTableName>\n"
                      " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Name</OvField></Field>\n"
                      " <Field><ImField>LOCA_LON</ImField><OvField>Easting</OvField></Field>\n"
                      " <Field><ImField>LOCA_LAT</ImField><OvField>Northing</OvField></Field>\n</Table>\n"
                      "</AdoImportTemplate>\n");
  const ov_test::batch_result made = run(
      "SQL:\r\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits';\r\n"
      "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', 'XY_UTM_Meters');\r\n"
      "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', 'Linear_Meters');\r\n"
      "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Zone', '31');\r\n"
      "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Datum', '22')\r\nSQL-END:\r\n");
  ASSERT_TRUE(made.finished);
  const ov_test::batch_result result = run("DEFINE: AGS_IMPORT TEMPLATE geo.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  const std::vector<std::string> found = rows("SELECT [Easting], [Northing] FROM [Location] WHERE [Name] = 'G1'");
  ASSERT_EQ(found.size(), 1u) << import_log();
  const double easting = std::stod(found[0].substr(0, found[0].find('|')));
  const double northing = std::stod(found[0].substr(found[0].find('|') + 1));
  EXPECT_NEAR(easting, 500000, 0.01);
  EXPECT_NEAR(northing, 5649824.888, 0.01);
}

// What a script is told when its template or file is missing.
TEST_F(AgsScript, a_missing_template_or_file_imports_nothing_and_fails) {
  copy_fixture("site4.xml", site);
  ov_test::batch_result result =
      Import("XY_LCS_Meters", "Linear_Meters", "DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(import_log().find("site4.ags\" does not exist."), std::string::npos) << import_log();
  result = run("DEFINE: AGS_IMPORT TEMPLATE none.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_EQ(rows("SELECT [Name] FROM [Location]"), (std::vector<std::string>{"B3"}));
}

// A hand-edited template whose second table goes to a project table an
// earlier one fills, or to a table no AGS group goes into: the first is
// imported, and the script says which tables were left out and why.
TEST_F(AgsScript, template_tables_left_out_are_told) {
  copy_fixture("site4.ags", site);
  std::string xml = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.xml");
  const std::string ptext = "<OvTableName>PText</OvTableName>";
  ASSERT_NE(xml.find(ptext), std::string::npos);
  xml.replace(xml.find(ptext), ptext.size(), "<OvTableName>Point</OvTableName>");
  const std::string report = "<Column>ISPT_REP</Column>";
  xml.replace(xml.find(report), report.size(), "<Column>ISPT_NVAL</Column>");
  xml.insert(xml.find("</AdoImportTemplate>"),
             "<Table><TableName>GEOL</TableName><OvTableName>Geology</OvTableName></Table>\n");
  ov_test::write_file(site / "site4.xml", xml);
  const ov_test::batch_result result =
      Import("XY_LCS_Meters", "Linear_Meters", "DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  for (const char* told :
       {"The template's table 'ERES' is not imported: an earlier table of the template is imported into Point, which "
        "takes one group.",
        "The template's table 'GEOL' is not imported: the project has no table 'Geology' that an AGS group is "
        "imported into."}) {
    EXPECT_NE(result.errors.find(told), std::string::npos) << result.errors;
    EXPECT_NE(import_log().find(told), std::string::npos) << import_log();
  }
  EXPECT_EQ(rows("SELECT L.[Name], a.[Depth], a.[Value] FROM [Point] a INNER JOIN [Location] L ON a.[BhId] = "
                 "L.[BhId] ORDER BY 1"),
            (std::vector<std::string>{"BH1|1.5|12", "BH2|3|30"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Lithology]"), (std::vector<std::string>{"4"}));
}

// The positions of the samples of the boreholes the file creates are
// written as the rows go in, in straight holes whose table measures from
// the ground; those of a borehole the project holds (B3, inclined by its
// survey), and of a table measured from the collar (its stickup here the
// collar at 0 below a ground at 100), are the recomputation's. Either way
// a full recomputation afterwards finds every position as it would write it.
TEST_F(AgsScript, sample_positions_are_those_a_full_recomputation_writes) {
  auto line = [](std::vector<std::string> fields) {
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : ",") + ("\"" + field + "\"");
    return text + "\r\n";
  };
  const std::string ags =
      line({"GROUP", "PROJ"}) + line({"HEADING", "PROJ_ID"}) + line({"UNIT", ""}) + line({"TYPE", "ID"}) +
      line({"DATA", "P1"}) + "\r\n" + line({"GROUP", "LOCA"}) +
      line({"HEADING", "LOCA_ID", "LOCA_NATE", "LOCA_NATN", "LOCA_GL"}) + line({"UNIT", "", "m", "m", "m"}) +
      line({"TYPE", "ID", "X", "X", "X"}) + line({"DATA", "BH1", "10", "20", "100"}) +
      line({"DATA", "BH2", "30", "40", "100"}) + line({"DATA", "B3", "50", "60", "100"}) + "\r\n" +
      line({"GROUP", "ASSY"}) + line({"HEADING", "LOCA_ID", "ASSY_TOP", "ASSY_BASE", "ASSY_GOLD"}) +
      line({"UNIT", "", "m", "m", ""}) + line({"TYPE", "ID", "X", "X", "X"}) + line({"DATA", "BH1", "0", "1", "0.5"}) +
      line({"DATA", "BH1", "1", "2.5", "0.7"}) + line({"DATA", "BH2", "0.25", "2", "1.5"}) +
      line({"DATA", "B3", "0", "1", "2"}) + line({"DATA", "B3", "1", "3", "4"}) + "\r\n";
  const std::string positions =
      "SELECT L.[Name], a.[Depth1], quote(a.[X1]), quote(a.[Y1]), quote(a.[Z1]), quote(a.[X2]), quote(a.[Y2]), "
      "quote(a.[Z2]) FROM [Interval] a INNER JOIN [Location] L ON a.[BhId] = L.[BhId] ORDER BY 1, 2";
  for (const char* measure : {"0", "1"}) {
    SCOPED_TRACE(std::string("Interval measured from the collar: ") + measure);
    fs::remove_all(site);
    fs::create_directories(site);
    ov_test::write_file(site / "site.ags", ags);
    ov_test::write_file(site / "site.xml", Assay_Template);
    const ov_test::batch_result result = Import(
        "XY_LCS_Meters", "Linear_Meters",
        std::string("SQL:\r\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DepthsMeasure' AND [Item] = 'Interval';\r\n"
                    "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', 'Interval', '") +
            measure +
            "');\r\nINSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, 45 "
            "FROM [Location] WHERE [Name] = 'B3'\r\nSQL-END:\r\n"
            "DEFINE: AGS_IMPORT TEMPLATE site.xml\r\nDEFINE: AGS_IMPORT AGS_FILE site.ags\r\nEXECUTE: ags_2_bm\r\n");
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exit_code, 0) << result.errors << import_log();
    const std::vector<std::string> imported = rows(positions);
    ASSERT_EQ(imported.size(), 5u);
    if (std::string(measure) == "0")
      EXPECT_EQ(std::vector<std::string>(imported.begin() + 2, imported.end()),
                (std::vector<std::string>{"BH1|0|0.0|0.0|0.0|0.0|0.0|-1.0", "BH1|1|0.0|0.0|-1.0|0.0|0.0|-2.5",
                                          "BH2|0.25|0.0|0.0|-0.25|0.0|0.0|-2.0"}));
    // The survey's hole leans away from its collar.
    EXPECT_NE(imported[1].substr(0, 8), "B3|1|0.0") << imported[1];
    EXPECT_EQ(rows("SELECT [Name], [NeedXYZCalc], [Orientation] FROM [Location] ORDER BY 1"),
              (std::vector<std::string>{"B3|False|2", "BH1|False|1", "BH2|False|1"}));

    const ov_test::batch_result again =
        run("SQL:\r\nUPDATE [Location] SET [NeedXYZCalc] = 1\r\nSQL-END:\r\nEXECUTE: compute_xyz_all\r\n");
    ASSERT_TRUE(again.finished);
    ASSERT_EQ(again.exit_code, 0) << again.errors;
    EXPECT_EQ(rows(positions), imported);
  }
}

// What an AGS file says is what the project holds, or nothing of the file
// goes in. Each case changes site4.ags (or site3.ags, or the template) and
// runs the import into a project in metres; the stored values are read back
// by value, or the script fails naming the group, line and reason and the
// project is as before (B3 alone, no lithology).
struct TAgsCase {
  const char* Name;
  const char* File;  // the fixture changed
  std::vector<std::pair<std::string, std::string>> Changes;
  std::vector<std::pair<std::string, std::string>> Template_Changes;
  // The file written with a UTF-8 byte-order mark ("bom") or as UTF-16LE
  // with its mark ("utf16"); plain UTF-8 when empty.
  std::string Encoding;
  bool Skip_Bad_Rows;
  int Exit_Code;
  std::vector<std::string> Told;  // in stderr and ImportError.log
  const char* Query;               // read after the run
  std::vector<std::string> Rows;
};

const char* const Collars = "SELECT [Name], [Easting], [Northing], [Elevation], [TotalDepth] FROM [Location] ORDER BY 1";
const char* const Layers = "SELECT L.[Name], a.[Depth1], a.[Depth2] FROM [Lithology] a INNER JOIN [Location] L ON "
                           "a.[BhId] = L.[BhId] ORDER BY 1, 2";
const std::vector<std::string> Nothing_In = {"B3|1|2|3|4"};

TEST_F(AgsScript, each_damage_or_declaration_of_a_file_is_stored_as_it_says_or_refused_with_its_line) {
  const std::string loca_units = "\"UNIT\",\"\",\"m\",\"m\",\"m\",\"m\",\"\"";
  const std::string geol_units = "\"UNIT\",\"\",\"m\",\"m\",\"\",\"\"";
  const std::string bh1_layer = "\"DATA\",\"BH1\",\"2.50\",\"12.50\",\"Clay\",\"102\"";
  const std::string bh2_collar = "\"DATA\",\"BH2\",\"1100.00\",\"2100.00\",\"31.00\",\"8.00\",\"\"";
  const std::string samp_heading = "\"HEADING\",\"LOCA_ID\",\"SAMP_TOP\",\"SAMP_REF\",\"SAMP_TYPE\",\"SAMP_ID\",\"SAMP_BASE\"";
  const std::string samp_group = "\"GROUP\",\"SAMP\"\r\n" + samp_heading +
                                 "\r\n\"UNIT\",\"\",\"m\",\"\",\"\",\"\",\"m\"\r\n\"TYPE\",\"ID\",\"2DP\",\"X\",\"PA\",\"ID\",\"2DP\"\r\n"
                                 "\"DATA\",\"BH1\",\"5.00\",\"3\",\"B\",\"S9\",\"5.50\"\r\n";
  const std::string abbr_units = "\"UNIT\",\"\",\"\",\"\"\r\n\"TYPE\",\"X\",\"X\",\"X\"";
  const std::vector<std::string> clean = {"B3|1|2|3|4", "BH1|1000|2000|30.5|12.5", "BH2|1100|2100|31|8"};
  const std::vector<TAgsCase> cases = {
      {"a file with a UTF-8 byte-order mark reads as without it", "site4.ags", {}, {}, "bom", false, 0, {}, Collars,
       clean},
      {"a UTF-16 file with its mark reads as its UTF-8 twin", "site4.ags", {}, {}, "utf16", false, 0, {}, Collars, clean},
      {"lengths in feet are converted into the project's metres", "site4.ags",
       {{loca_units, "\"UNIT\",\"\",\"m\",\"m\",\"ft\",\"ft\",\"\""}, {geol_units, "\"UNIT\",\"\",\"ft\",\"ft\",\"\",\"\""}},
       {}, "", false, 0, {}, Collars,
       {"B3|1|2|3|4", "BH1|1000|2000|9.2964|3.81", "BH2|1100|2100|9.4488|2.4384"}},
      {"the depths in feet of the lithology", "site4.ags",
       {{geol_units, "\"UNIT\",\"\",\"ft\",\"ft\",\"\",\"\""}}, {}, "", false, 0, {}, Layers,
       {"B3|0|3.048", "BH1|0|0.762", "BH1|0.762|3.81", "BH2|0|2.4384"}},
      {"a depth unit the program does not know refuses the file", "site4.ags",
       {{geol_units, "\"UNIT\",\"\",\"fathom\",\"m\",\"\",\"\""}}, {}, "", false, 1,
       {"site4.ags, GEOL, heading GEOL_TOP: the unit \"fathom\" is not a length the program knows"}, Collars, Nothing_In},
      {"coordinates in feet are converted into the file's system", "site4.ags",
       {{loca_units, "\"UNIT\",\"\",\"ft\",\"ft\",\"m\",\"m\",\"\""}}, {}, "", false, 0, {}, Collars,
       {"B3|1|2|3|4", "BH1|304.8|609.6|30.5|12.5", "BH2|335.28|640.08|31|8"}},
      {"coordinates in metres read as longitude and latitude refuse the file", "site4.ags", {},
       {{"<XYUnits>XY_LCS_Meters</XYUnits>", "<XYUnits>XY_DD</XYUnits>"}}, "", false, 1,
       {"site4.ags, LOCA, heading LOCA_NATE: the coordinates are in \"m\", a length, but the file's coordinate "
        "system is chosen as longitude and latitude."},
       Collars, Nothing_In},
      {"a base above its top refuses the file with its line and both depths", "site4.ags",
       {{bh1_layer, "\"DATA\",\"BH1\",\"12.50\",\"2.50\",\"Clay\",\"102\""}}, {}, "", false, 1,
       {"site4.ags, line 27, column 3 (GEOL_BASE): \"2.50\" lies above the interval's top, \"12.50\" (GEOL_TOP, "
        "column 2)"}, Layers, {}},
      {"with bad rows skipped, the inverted layer stays out and the rest goes in", "site4.ags",
       {{bh1_layer, "\"DATA\",\"BH1\",\"12.50\",\"2.50\",\"Clay\",\"102\""}}, {}, "", true, 0,
       {"line 27, column 3 (GEOL_BASE): \"2.50\" lies above the interval's top"}, Layers, {"B3|0|10", "BH1|0|2.5", "BH2|0|8"}},
      {"a sample whose base is above its top is refused as a layer is", "site4.ags",
       {{"\"1.00\",\"1\",\"B\",\"S1\",\"1.50\"", "\"1.00\",\"1\",\"B\",\"S1\",\"0.50\""}}, {}, "", false, 1,
       {"site4.ags, line 35, column 6 (SAMP_BASE): \"0.50\" lies above the interval's top, \"1.00\" (SAMP_TOP, "
        "column 2)"},
       "SELECT COUNT(*) FROM [IText]", {"0"}},
      {"blank numbers are stored as none, not as 0", "site4.ags",
       {{bh2_collar, "\"DATA\",\"BH2\",\"\",\"\",\"\",\"\",\"\""}}, {}, "", false, 0,
       {"1 borehole has no easting and northing in the file and is stored without them: BH2."}, Collars,
       {"B3|1|2|3|4", "BH1|1000|2000|30.5|12.5", "BH2||||"}},
      {"one coordinate blank refuses the row", "site4.ags",
       {{bh2_collar, "\"DATA\",\"BH2\",\"1100.00\",\"\",\"31.00\",\"8.00\",\"\""}}, {}, "", false, 1,
       {"site4.ags, line 19: LOCA_NATN is blank while LOCA_NATE is given"}, Collars, Nothing_In},
      {"a group given twice refuses the file naming both lines", "site4.ags",
       {{"\"GROUP\",\"ISPT\"", samp_group + "\r\n\"GROUP\",\"ISPT\""}}, {}, "", false, 1,
       {"group SAMP, line 38: the group is in the file a second time (first at line 31)"}, Collars, Nothing_In},
      {"a heading given twice refuses the file", "site4.ags",
       {{samp_heading, "\"HEADING\",\"LOCA_ID\",\"SAMP_TOP\",\"SAMP_REF\",\"SAMP_TYPE\",\"SAMP_BASE\",\"SAMP_BASE\""}},
       {}, "", false, 1, {"group SAMP, line 32: the heading SAMP_BASE is in the group twice"}, Collars, Nothing_In},
      {"a group without its UNIT and TYPE lines refuses the file", "site4.ags", {{abbr_units + "\r\n", ""}}, {},
       "", false, 1, {"group ABBR, line 7: the group has no UNIT line", "group ABBR, line 7: the group has no TYPE line"},
       Collars, Nothing_In},
      {"a row without its DATA descriptor refuses the file", "site4.ags",
       {{bh1_layer, "\"\",\"BH1\",\"2.50\",\"12.50\",\"Clay\",\"102\""}}, {}, "", false, 1,
       {"group GEOL, line 27: the descriptor \"\" is none of GROUP, HEADING, UNIT, TYPE and DATA"}, Collars, Nothing_In},
      {"a quote inside a field that is not doubled refuses the file", "site4.ags",
       {{"\"Sand and gravel\"", "\"Sand \"and\" gravel\""}}, {}, "", false, 1,
       {"group GEOL, line 26: a quote inside a field is not doubled"}, Collars, Nothing_In},
      {"an AGS 3 units line longer than the headings refuses the file", "site3.ags",
       {{"\"<UNITS>\",\"m\",\"\",\"\",\"m\"\r\n", "\"<UNITS>\",\"m\",\"\",\"\",\"m\",\"m\"\r\n"}}, {}, "", false, 1,
       {"group SAMP, line 21: the <UNITS> line has 6 entries where the group has 5 headings"}, Collars, Nothing_In},
      {"a file whose first quoted line is no AGS group is refused by the AGS row's first-bytes check", "site4.ags",
       {{"\"GROUP\",\"PROJ\"", "Site notes\r\n\"PROJ\",\"x\""}}, {}, "", false, 1,
       {"site4.ags: it is not an AGS data file. Nothing was imported."}, Collars, Nothing_In},
      {"a lithology without its code mapped is refused before anything is written", "site4.ags", {},
       {{" <Field><ImField>GEOL_LEG</ImField><OvField>Lithology</OvField></Field>\n", ""}}, "", false, 1,
       {"the Lithology import of GEOL has no heading mapped to 'Lithology', which the table needs"}, Collars,
       Nothing_In},
  };
  for (const TAgsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(site);
    fs::create_directories(site);
    const std::string stem = fs::path(c.File).stem().string();
    std::string text = ov_test::read_file(ov_test::data_folder() / "ags" / c.File);
    for (const auto& [from, to] : c.Changes) {
      ASSERT_NE(text.find(from), std::string::npos) << from;
      text.replace(text.find(from), from.size(), to);
    }
    if (c.Encoding == "bom") text = "\xEF\xBB\xBF" + text;
    if (c.Encoding == "utf16") {
      // The fixtures are ASCII: each byte is a code unit.
      std::string wide = "\xFF\xFE";
      for (const char byte : text) wide += std::string{byte, '\0'};
      text = wide;
    }
    ov_test::write_file(site / c.File, text);
    std::string xml = ov_test::read_file(ov_test::data_folder() / "ags" / (stem + ".xml"));
    for (const auto& [from, to] : c.Template_Changes) {
      ASSERT_NE(xml.find(from), std::string::npos) << from;
      xml.replace(xml.find(from), from.size(), to);
    }
    ov_test::write_file(site / (stem + ".xml"), xml);
    const ov_test::batch_result result =
        Import("XY_LCS_Meters", "Linear_Meters",
               std::string(c.Skip_Bad_Rows ? "DEFINE: BM_EXCHANGE SKIP_BAD_ROWS Yes\r\n" : "") + "DEFINE: AGS_IMPORT TEMPLATE " +
                   stem + ".xml\r\nDEFINE: AGS_IMPORT AGS_FILE " + c.File + "\r\nEXECUTE: ags_2_bm\r\n");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_code, c.Exit_Code) << result.errors;
    for (const std::string& told : c.Told) {
      EXPECT_NE(result.errors.find(told), std::string::npos) << result.errors;
      EXPECT_NE(import_log().find(told), std::string::npos) << import_log();
    }
    EXPECT_EQ(rows(c.Query), c.Rows) << result.errors;
  }
}

// "Replace" takes a borehole's rows with it: the script's stderr and the
// log list, borehole by borehole, the rows of each table that went.
TEST_F(AgsScript, replacing_boreholes_tells_the_rows_of_each_table_that_went) {
  const std::string import = Site4_Template_Import;
  ASSERT_NO_FATAL_FAILURE(Import_Site4());
  const ov_test::batch_result second = run("DEFINE: BM_EXCHANGE EXISTING_DATA 2\r\n" + import);
  ASSERT_TRUE(second.finished);
  EXPECT_EQ(second.exit_code, 0) << second.errors;
  for (const char* told : {"3 boreholes were replaced by the file's, and the rows each held went with it",
                           "BH1: Lithology 2, IText 1, Point 1, PText 1", "BH2: Lithology 1, IText 1, Point 1, PText 1",
                           "B3: Lithology 1"}) {
    EXPECT_NE(second.errors.find(told), std::string::npos) << second.errors;
    EXPECT_NE(import_log().find(told), std::string::npos) << import_log();
  }
  // What the file holds, once: the replaced rows are not doubled.
  EXPECT_EQ(rows(Layers), (std::vector<std::string>{"B3|0|10", "BH1|0|2.5", "BH1|2.5|12.5", "BH2|0|8"}));
  EXPECT_EQ(rows(Collars), (std::vector<std::string>{"B3|1200|2200|29|10", "BH1|1000|2000|30.5|12.5",
                                                     "BH2|1100|2100|31|8"}));
}

// Water strikes are depths: the Aquifer table's base, which WSTG has no
// heading for, is the strike's depth; the type is the file's own column.
TEST_F(AgsScript, water_strikes_go_into_the_aquifer_table_at_their_depth) {
  copy_fixture("site4.ags", site);
  std::string text = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.ags");
  text += "\r\n\"GROUP\",\"WSTG\"\r\n\"HEADING\",\"LOCA_ID\",\"WSTG_DPTH\",\"WSTG_REM\"\r\n\"UNIT\",\"\",\"m\",\"\"\r\n"
          "\"TYPE\",\"ID\",\"2DP\",\"X\"\r\n\"DATA\",\"BH1\",\"4.20\",\"Seepage\"\r\n"
          "\"DATA\",\"BH2\",\"3.10\",\"Strike\"\r\n";
  ov_test::write_file(site / "site4.ags", text);
  std::string xml = ov_test::read_file(ov_test::data_folder() / "ags" / "site4.xml");
  xml.insert(xml.find("</AdoImportTemplate>"),
             "<Table><TableName>WSTG</TableName><OvTableName>Aquifer</OvTableName>\n"
             " <Field><ImField>WSTG_DPTH</ImField><OvField>Top Depth</OvField></Field>\n"
             " <Field><ImField>WSTG_REM</ImField><OvField>Aquifer</OvField></Field>\n</Table>\n");
  ov_test::write_file(site / "site4.xml", xml);
  const ov_test::batch_result result =
      Import("XY_LCS_Meters", "Linear_Meters", "DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT L.[Name], a.[Depth1], a.[Depth2], t.[Name] FROM ([Aquifer] a INNER JOIN [Location] L ON "
                 "a.[BhId] = L.[BhId]) INNER JOIN [AquiferType] t ON a.[AquiferTypeId] = t.[AquiferTypeId] ORDER BY 1"),
            (std::vector<std::string>{"BH1|4.2|4.2|Seepage", "BH2|3.1|3.1|Strike"}))
      << result.errors;
}

}  // namespace

// Positions follow every change of a survey, a collar or a depth, whoever
// makes it: a survey imported for boreholes the project has already (a
// hole dipping 30 degrees to the east) moves their samples off the
// vertical, and depths a script's SQL changes afterwards are placed again
// by the next command that reads positions.
TEST_F(AgsScript, a_survey_for_existing_boreholes_and_later_sql_changes_move_their_samples) {
  copy_fixture("site4.ags", site);
  copy_fixture("site4.xml", site);
  const ov_test::batch_result first =
      Import("XY_LCS_Meters", "Linear_Meters", "DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(first.finished);
  ASSERT_EQ(first.exit_code, 0) << first.errors << import_log();
  const std::string positions =
      "SELECT L.[Name], L.[Orientation], a.[Depth1], a.[X1], a.[Y1], a.[Z1], a.[Depth2], a.[X2], a.[Y2], a.[Z2] FROM "
      "[Lithology] a INNER JOIN [Location] L ON a.[BhId] = L.[BhId] WHERE L.[Name] LIKE 'BH%' ORDER BY 1, 3";
  EXPECT_EQ(rows(positions), (std::vector<std::string>{"BH1|1|0|0|0|0|2.5|0|0|-2.5", "BH1|1|2.5|0|0|-2.5|12.5|0|0|-12.5",
                                                        "BH2|1|0|0|0|0|8|0|0|-8"}));

  ov_test::write_file(site / "survey.ags",
                      "\"GROUP\",\"PROJ\"\r\n\"HEADING\",\"PROJ_ID\"\r\n\"UNIT\",\"\"\r\n\"TYPE\",\"ID\"\r\n"
                      "\"DATA\",\"P1\"\r\n\r\n\"GROUP\",\"HORN\"\r\n"
                      "\"HEADING\",\"LOCA_ID\",\"HORN_TOP\",\"HORN_BASE\",\"HORN_ORNT\",\"HORN_INCL\"\r\n"
                      "\"UNIT\",\"\",\"m\",\"m\",\"deg\",\"deg\"\r\n\"TYPE\",\"ID\",\"2DP\",\"2DP\",\"0DP\",\"0DP\"\r\n"
                      "\"DATA\",\"BH1\",\"0.00\",\"12.50\",\"90\",\"-30\"\r\n");
  ov_test::write_file(site / "survey.xml",
                      "<?xml version=\"1.0\"?>\n<AdoImportTemplate>\n<XYUnits>XY_LCS_Meters</XYUnits>\n"
                      "<ZUnits>Linear_Meters</ZUnits>\n"
                      "<Table><TableName>HORN</TableName><OvTableName>Orientation</OvTableName>\n"
                      " <Field><ImField>LOCA_ID</ImField><OvField>Borehole Reference</OvField></Field>\n"
                      " <Field><ImField>HORN_TOP</ImField><OvField>Depth</OvField></Field>\n"
                      " <Field><ImField>HORN_ORNT</ImField><OvField>Azimuth</OvField></Field>\n"
                      " <Field><ImField>HORN_INCL</ImField><OvField>Inclination</OvField></Field>\n</Table>\n"
                      "</AdoImportTemplate>\n");
  const ov_test::batch_result survey =
      run("DEFINE: AGS_IMPORT TEMPLATE survey.xml\r\nDEFINE: AGS_IMPORT AGS_FILE survey.ags\r\nEXECUTE: ags_2_bm\r\n");
  ASSERT_TRUE(survey.finished);
  ASSERT_EQ(survey.exit_code, 0) << survey.errors << import_log();
  ASSERT_EQ(rows("SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation]"), (std::vector<std::string>{"0|90|-30"}));
  // Inclined: each depth d lies d cos 30 east and d sin 30 down.
  EXPECT_EQ(rows(positions),
            (std::vector<std::string>{"BH1|2|0|0|0|0|2.5|2.1651|0|-1.25", "BH1|2|2.5|2.1651|0|-1.25|12.5|10.8253|0|-6.25",
                                      "BH2|1|0|0|0|0|8|0|0|-8"}));
  EXPECT_EQ(rows("SELECT a.[Depth], a.[X], a.[Y], a.[Z] FROM [PText] a INNER JOIN [Location] L ON a.[BhId] = "
                 "L.[BhId] WHERE L.[Name] = 'BH1'"),
            (std::vector<std::string>{"1.5|1.299|0|-0.75"}));

  // A script deepens the hole and its last layer with SQL; the shapefile
  // export, a reader of positions, places the layer's new base first.
  const ov_test::batch_result deeper =
      run("SQL:\r\nUPDATE [Location] SET [TotalDepth] = 20 WHERE [Name] = 'BH1';\r\n"
          "UPDATE [Lithology] SET [Depth2] = 20 WHERE [Depth2] = 12.5\r\nSQL-END:\r\n"
          "DEFINE: LITH_2_SHAPE SHAPE_NAME Lith.shp\r\nDEFINE: LITH_2_SHAPE POLYLINE No\r\nEXECUTE: lith_2_shape\r\n");
  ASSERT_TRUE(deeper.finished);
  ASSERT_EQ(deeper.exit_code, 0) << deeper.errors;
  EXPECT_EQ(rows(positions),
            (std::vector<std::string>{"BH1|2|0|0|0|0|2.5|2.1651|0|-1.25", "BH1|2|2.5|2.1651|0|-1.25|20|17.3205|0|-10",
                                      "BH2|1|0|0|0|0|8|0|0|-8"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Location] WHERE [NeedXYZCalc] <> 0"), (std::vector<std::string>{"0"}));

  // Any command after the SQL finds the positions as the boreholes are now,
  // whether it reads them itself or not: here the survey is taken away.
  const std::string back = "SQL:\r\nDELETE FROM [Orientation]\r\nSQL-END:\r\nEXECUTE: refresh_database\r\n";
  const ov_test::batch_result vertical = run(back);
  ASSERT_TRUE(vertical.finished);
  ASSERT_EQ(vertical.exit_code, 0) << vertical.errors;
  EXPECT_EQ(rows(positions),
            (std::vector<std::string>{"BH1|1|0|0|0|0|2.5|0|0|-2.5", "BH1|1|2.5|0|0|-2.5|20|0|0|-20",
                                      "BH2|1|0|0|0|0|8|0|0|-8"}));
}

// The positions of the file's samples are computed inside its transaction:
// when that step fails (here a trigger in place of a disk that fills up
// while the positions are written) nothing of the file stays, and the
// script fails saying why, rather than leaving the boreholes in without
// a word.
TEST_F(AgsScript, a_failure_while_the_positions_are_written_undoes_the_whole_file) {
  copy_fixture("site4.ags", site);
  copy_fixture("site4.xml", site);
  const ov_test::batch_result made = Import("XY_LCS_Meters", "Linear_Meters", "");
  ASSERT_TRUE(made.finished);
  {
    TDbConnection db;
    db.Open(project());
    db.Execute("CREATE TRIGGER no_room BEFORE UPDATE OF [Z] ON [PText] BEGIN SELECT RAISE(ABORT, 'no room for "
               "positions'); END");
  }
  const std::string import = "DEFINE: AGS_IMPORT TEMPLATE site4.xml\r\nEXECUTE: ags_2_bm\r\n";
  ov_test::batch_result result = run(import);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("the project database refused the data (no room for positions); the whole file was "
                               "undone. Nothing was imported."),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(rows("SELECT [Name], [NeedXYZCalc] FROM [Location]"), (std::vector<std::string>{"B3|False"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [PText]"), (std::vector<std::string>{"0"}));
  {
    TDbConnection db;
    db.Open(project());
    db.Execute("DROP TRIGGER no_room");
  }
  result = run(import);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors << import_log();
  EXPECT_EQ(rows("SELECT a.[Depth], a.[X], a.[Y], a.[Z] FROM [PText] a ORDER BY 1"),
            (std::vector<std::string>{"1.5|0|0|-1.5", "3|0|0|-3"}));
}
