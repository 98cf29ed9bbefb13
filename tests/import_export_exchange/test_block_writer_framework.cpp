#include <algorithm>
#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/blocks/prime_factory.h"
#include "import_export/exchange/blocks/wide_writers.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "import_export/exchange/error_obj.h"
#include "core/text_conversions.h"
#include "import_export/loader/load_dm.h"

namespace {

using ov_test::ManagerProjectTest;
using Lines = std::vector<std::vector<std::string>>;

// A block as a reader hands it over.
// A block as the workbook reader hands it over (empty cells kept in place).
void Fill(TInputBlock& block, const std::string& key, const Lines& lines) {
  block.Clear();
  block.Title = key;
  block.hasColTitles = false;
  TWorkbookRange range;
  range.Rows = static_cast<int>(lines.size());
  for (const auto& line : lines) range.Columns = std::max(range.Columns, static_cast<int>(line.size()));
  for (const auto& line : lines)
    for (int c = 0; c < range.Columns; ++c) {
      TWorkbookCell cell;
      if (c < static_cast<int>(line.size()) && !line[static_cast<std::size_t>(c)].empty()) {
        cell.Kind = TWorkbookCell::TKind::Text;
        cell.Text = line[static_cast<std::size_t>(c)];
      }
      range.Cells.push_back(cell);
    }
  block.AddVarArray(range);
}

// The answers a user would give in the "Duplicate Borehole" window.
TDuplicateBoreholeRequest last_request;
TOverWriteOption next_answer = owoSkip;
bool answer_for_all = false;
int dialogs_shown = 0;
void Answer(TDuplicateBoreholeRequest& request) {
  ++dialogs_shown;
  last_request = request;
  request.Option = next_answer;
  request.ApplyToAll = answer_for_all;
}

class BlockWriterFramework : public ManagerProjectTest {
 protected:
  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    Open_Load_Module(true);
    ErrorObj = std::make_unique<TErrorObj>((project / "ImportError.log").string());
    ErrorObj->SetMode(elmFile);
    dialogs_shown = 0;
    answer_for_all = false;
    Set_Duplicate_Borehole_Dialog(&Answer);
  }
  void TearDown() override {
    Set_Duplicate_Borehole_Dialog(nullptr);
    ErrorObj.reset();
    dmLoad.reset();
    ManagerProjectTest::TearDown();
  }
  std::string log_text() {
    ErrorObj->SetMode(elmScreen);
    const auto file = project / "ImportError.log";
    const std::string text = std::filesystem::exists(file) ? ov_test::read_file(file) : std::string();
    ErrorObj->SetMode(elmFile);
    return text;
  }
  void Import(TOVPrimeFactory& factory, const std::string& key, const Lines& lines) {
    TInputBlock block;
    Fill(block, key, lines);
    auto writer = factory.MakePrimitive(key);
    writer->SaveBlock(block);
  }
  TdlgOverwriteOpt dup;
};

TEST_P(BlockWriterFramework, location_lines_become_boreholes_with_their_symbol_icon_and_checks) {
  TOVPrimeFactory factory(project.string(), dup);
  Import(factory, "LOCATION",
         {{"N-1", "1", "3/255", "0", "-2", "10.5", "20", "5"},
          {"N-2", "yes", "0", "0", "", "", "30", "6"},
          {"", "1", "1", "", "", "1", "1", "1"}});
  EXPECT_EQ(Rows("SELECT [Name], [Enabled], [SymbolTypeId], [Color], [GEIcon], [Easting], [Northing], [Elevation] "
                 "FROM [Location] WHERE [Name] LIKE 'N-%' ORDER BY [Name]"),
            (std::vector<std::string>{"N-1|True|3|255|1|10.5|20|5", "N-2|False|14|0|1||30|6"}));
  const std::string log = log_text();
  EXPECT_NE(log.find("Parsing Warning"), std::string::npos) << log;
  EXPECT_NE(log.find("Line contents = \"N-2\"\r\n\"Easting\" is bad."), std::string::npos) << log;
  EXPECT_EQ(ErrorObj->ErrorCount, 1) << log;
}

TEST_P(BlockWriterFramework, a_skipped_duplicate_is_skipped_by_every_later_block_and_a_new_name_takes_its_lines) {
  TOVPrimeFactory factory(project.string(), dup);
  next_answer = owoSkip;
  answer_for_all = true;
  Import(factory, "Location", {{"B-1", "1", "14", "0", "1", "999", "999", "0"}, {"C-3", "1", "14", "0", "1", "9", "9", "0"}});
  EXPECT_EQ(dialogs_shown, 1);  // "Apply for Any Remaining Duplicate Boreholes"
  EXPECT_TRUE(dup.SupressDlg);
  EXPECT_EQ(Rows("SELECT [Easting] FROM [Location] WHERE [Name] = 'B-1'"), (std::vector<std::string>{"100"}));
  Import(factory, "Comments", {{"B-1", "not written"}, {"Z-9", "no such borehole"}, {"Z-9", "again"}});
  EXPECT_EQ(Rows("SELECT [Comments] FROM [Location] WHERE [Name] = 'B-1'"), (std::vector<std::string>{""}));
  const std::string log = log_text();
  // The unknown borehole is reported once for its run of lines; the skipped one not at all.
  EXPECT_EQ(log.find("Mising Borehole"), log.rfind("Mising Borehole")) << log;
  EXPECT_NE(log.find("Borehole \"Z-9\" does not exist.  Make sure the Location block appears before any blocks"),
            std::string::npos);
  EXPECT_EQ(log.find("B-1"), std::string::npos) << log;

  TdlgOverwriteOpt create;
  TOVPrimeFactory second(project.string(), create);
  next_answer = owoCreateNew;
  answer_for_all = false;
  Import(second, "Location", {{"A-2", "1", "14", "0", "1", "7", "8", "0"}});
  EXPECT_EQ(last_request.NewName, "A-2_1");
  Import(second, "Comments", {{"A-2", "first"}, {"A-2", "second"}, {"A-2", "third"}});
  EXPECT_EQ(Rows("SELECT [Name], [Easting], [Comments] FROM [Location] WHERE [Name] LIKE 'A-2%' ORDER BY [Name]"),
            (std::vector<std::string>{"A-2|300|", "A-2_1|7|first\r\nsecond\r\nthird"}));
}

TEST_P(BlockWriterFramework, replace_and_update_rewrite_the_borehole_that_exists) {
  TOVPrimeFactory factory(project.string(), dup);
  next_answer = owoReplace;
  Import(factory, "Location", {{"B-1", "1", "14", "0", "1", "1", "2", "3"}});
  EXPECT_EQ(Count("Interval", "[BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}}), 0);
  EXPECT_EQ(Rows("SELECT [Easting], [NeedXYZCalc] FROM [Location] WHERE [Name] = 'B-1'"), (std::vector<std::string>{"1|True"}));
  next_answer = owoUpdate;
  Import(factory, "Location", {{"C-3", "", "", "", "", "55"}});
  EXPECT_EQ(Rows("SELECT [Easting], [Northing], [Elevation] FROM [Location] WHERE [Name] = 'C-3'"),
            (std::vector<std::string>{"55|0|10"}));
  EXPECT_EQ(Count("Location"), 3);
}

TEST_P(BlockWriterFramework, penetrometer_lines_give_boreholes_and_pressure_points) {
  TOVPrimePenFactory factory(project.string(), dup, "Cone Pressure", 0.5);
  Import(factory, "Location", {{"0.1", "x", "N=7", "0", "5", "0", "8", "0"}});
  EXPECT_EQ(Rows("SELECT [Name], [TotalDepth] FROM [Location] WHERE [Name] LIKE 'N%'"),
            (std::vector<std::string>{"N  7|1.5"}));
  EXPECT_EQ(Rows("SELECT p.[Depth], p.[Value] FROM [Point] p INNER JOIN [PointType] t ON p.[PointTypeId] = "
                 "t.[PointTypeId] WHERE t.[Name] = 'Cone Pressure' ORDER BY 1"),
            (std::vector<std::string>{"0.5|5", "1.5|8"}));
}

TEST_P(BlockWriterFramework, keys_are_matched_ignoring_case_and_unknown_blocks_are_reported) {
  TOVPrimeExcelFactory excel(project.string(), dup);
  auto comments = excel.MakePrimitive("Comments");
  auto unknown = excel.MakePrimitive("Photos");
  TOVPrimeFactory text(project.string(), dup);
  EXPECT_NE(dynamic_cast<TOVLocation*>(text.MakePrimitive("location").get()), nullptr);
  EXPECT_NE(dynamic_cast<TOVComments*>(text.MakePrimitive("COMMENTS").get()), nullptr);
  EXPECT_NE(dynamic_cast<TOVEmptyPrime*>(comments.get()), nullptr);
  const std::string log = log_text();
  EXPECT_NE(log.find("Unknown data block"), std::string::npos);
  EXPECT_NE(log.find("Don't know how to save a 'Photos' block."), std::string::npos);
  EXPECT_NE(log.find("Don't know how to save a 'Comments' block."), std::string::npos);
}

TEST_P(BlockWriterFramework, dimensions_and_units_blocks_set_the_project_and_refuse_what_they_cannot_hold) {
  Outfo = std::make_shared<TOutfo>();
  Outfo->x_nodes = 41;
  TOVPrimeFactory factory(project.string(), dup);
  factory.DepthMultiplier = 0.3048;
  Import(factory, "Dimensions", {{"0", "1000", "25", "-50", "950", "25", "-100", "10", "5", "", "", ""}});
  EXPECT_EQ(Outfo->X_Max, 1000);
  EXPECT_EQ(Outfo->Y_Min, -50);
  EXPECT_DOUBLE_EQ(Outfo->Z_Min, -30.48);
  EXPECT_DOUBLE_EQ(Outfo->z_spacing, 1.52);
  EXPECT_EQ(Outfo->x_nodes, 41);  // an empty node cell keeps the project's count
  EXPECT_TRUE(dmLoad->dimensions_imported);
  {
    TInputBlock block;
    Fill(block, "Dimensions", {{"0"}, {"1"}});
    auto writer = factory.MakePrimitive("Dimensions");
    EXPECT_THROW(writer->SaveBlock(block), EOvError);
    EXPECT_EQ(writer->ErrorLine, 2);
  }
  Import(factory, "Units",
         {{"XY_DD", "Linear_Meters", "0", "0", "0", "0", "0", "Area_Acres", "Volume_Liters", "Mass_Tonnes"}});
  EXPECT_NE(log_text().find("Invalid Coordinate Type: XY_DD"), std::string::npos);
  EXPECT_NE(dm->Area(), Area_Acres);
  Import(factory, "UNITS",
         {{"XY_LCS_Meters", "Linear_Meters", "0", "0", "0", "0", "0", "Area_Acres", "Volume_Liters", "Mass_Tonnes"}});
  EXPECT_EQ(dm->Area(), Area_Acres);
  EXPECT_EQ(dm->Volume(), Volume_Liters);
  EXPECT_EQ(dm->Mass(), Mass_Tonnes);
}

TEST_P(BlockWriterFramework, patterned_types_are_updated_by_name_and_numbered_in_block_order) {
  db.Execute("INSERT INTO [LithType] ([Name], [GValue], [ShowInLegend]) VALUES ('Sand', 7, :t)",
             {{"t", TDbValue::Boolean(true)}});
  const std::string sand_id = Rows("SELECT [LithTypeId] FROM [LithType] WHERE [Name] = 'Sand'").at(0);
  Open_Load_Module(true);
  TOVPrimeFactory factory(project.string(), dup);
  Import(factory, "LithType",
         {{"SAND", "12/2.5/255/16711680/3", "9", "9", "9", "9", "50", "2.1", "8"},
          {"Clay", "", "", "", "", "", "", ""},
          {"Silt", "-4"},
          {"Gravel"}});
  EXPECT_EQ(Rows("SELECT [LithTypeId], [Name], [PatternTypeId], [PatternSize], [Background], [Foreground], "
                 "[PatternThick], [FillPercent], [Density], [GValue] FROM [LithType] WHERE [Name] = 'SAND'"),
            (std::vector<std::string>{sand_id + "|SAND|12|2.5|255|16711680|3|50|2.1|8"}));
  EXPECT_EQ(Rows("SELECT [Name], [GValue], [PatternTypeId] FROM [LithType] WHERE [Name] <> 'SAND' ORDER BY [GValue]"),
            (std::vector<std::string>{"Clay|3|2", "Silt|4|2", "Gravel|5|2"}));
  int index = -1;
  EXPECT_TRUE(factory.LithUnits.Find("gravel", index));
  Import(factory, "StratType", {{"Upper"}, {"Lower"}});
  EXPECT_EQ(Rows("SELECT [GValue] FROM [StratType] WHERE [Name] IN ('Upper', 'Lower')"),
            (std::vector<std::string>{"1", "1"}));
}

TEST_P(BlockWriterFramework, a_name_list_without_title_loses_no_name_and_existing_names_stay) {
  TOVPrimeFactory factory(project.string(), dup);
  const auto before = Count("PointType");
  TInputBlock block;
  block.hasColTitles = true;
  block.AddDelimString("Porosity", "\t");
  block.AddDelimString("Density", "\t");
  block.AddDelimString("Temperature", "\t");
  auto writer = factory.MakePrimitive("pointtype");
  writer->SaveBlock(block);
  EXPECT_EQ(Count("PointType"), before + 2);
  EXPECT_EQ(Rows("SELECT [Name], [SortOrder], [MinValue], [MaxValue] FROM [PointType] WHERE [Name] IN ('Porosity', "
                 "'Density') ORDER BY [SortOrder]"),
            (std::vector<std::string>{"Density|" + std::to_string(before + 1) + "|0|0",
                                      "Porosity|" + std::to_string(before + 2) + "|0|0"}));
  int index = -1;
  EXPECT_TRUE(factory.PointNames.Find("POROSITY", index));
}

// The second line of one row's key is the next line of its comment, as the
// export writes a comment of several lines: one row, both lines.
TEST_P(BlockWriterFramework, depth_interval_blocks_replace_a_boreholes_rows_and_join_comments_of_one_key) {
  TOVPrimeFactory factory(project.string(), dup);
  Import(factory, "Lithology",
         {{"B-1", "0", "2.5", "Sand", "fine"}, {"B-1", "0", "2.5", "Sand", "wet"}, {"B-1", "", "4", "clay", ""},
          {"B-1", "30", "10", "Gravel", ""}});
  EXPECT_EQ(Rows("SELECT l.[Depth1], l.[Depth2], t.[Name], l.[Comment] FROM [Lithology] l INNER JOIN [LithType] t ON "
                 "l.[LithTypeId] = t.[LithTypeId] ORDER BY l.[LithId]"),
            (std::vector<std::string>{"0|2.5|Sand|fine\r\nwet", "0|4|clay|", "10|30|Gravel|"}));
  // Two casings of one type over one interval stay two rows: the line of
  // the second one differs in more than its comment.
  Import(factory, "WellConstruction",
         {{"B-1", "4", "6", "0", "0", "10", "Casing", "steel"},
          {"B-1", "4", "6", "0", "0", "10", "Casing", "welded"},
          {"B-1", "8", "10", "0", "0", "10", "Casing", ""}});
  EXPECT_EQ(Rows("SELECT [Diameter1], [Comment] FROM [WellConstruction] ORDER BY [WellConstructionId]"),
            (std::vector<std::string>{"4|steel\r\nwelded", "8|"}));
  db.Execute("DELETE FROM [WellConstruction]");
  // A second block for the borehole replaces its rows.
  Import(factory, "Lithology", {{"B-1", "1", "2", "SAND", ""}});
  EXPECT_EQ(Rows("SELECT l.[Depth1], t.[Name] FROM [Lithology] l INNER JOIN [LithType] t ON l.[LithTypeId] = "
                 "t.[LithTypeId]"),
            (std::vector<std::string>{"1|Sand"}));

  Import(factory, "Aquifers", {});  // a key no writer has: reported, nothing written
  Import(factory, "Aquifer", {{"B-1", "", "5", "1", "", "confined"}});
  EXPECT_EQ(Rows("SELECT a.[Depth1], a.[Depth2], a.[SampleDate], t.[Name] FROM [Aquifer] a INNER JOIN "
                 "[AquiferType] t ON a.[AquiferTypeId] = t.[AquiferTypeId]"),
            (std::vector<std::string>{"1|5||Aquifer 1"}));
  Import(factory, "Stratigraphy", {{"C-3", "30", "10", "Upper"}, {"C-3", "40", "", "Lower"}});
  EXPECT_EQ(Rows("SELECT s.[Depth1], s.[Depth2], t.[GValue] FROM [Stratigraphy] s INNER JOIN [StratType] t ON "
                 "s.[StratTypeId] = t.[StratTypeId] ORDER BY s.[Depth1]"),
            (std::vector<std::string>{"10|30|1", "40||2"}));
  Import(factory, "WellConstruction", {{"C-3", "", "", "", "0", "5", "Casing", "steel"}});
  EXPECT_EQ(Rows("SELECT [Diameter1], [Diameter2], [Offset], [Depth2], [Comment] FROM [WellConstruction]"),
            (std::vector<std::string>{"|||5|steel"}));
  Import(factory, "Pattern", {{"C-3", "0", "1", "-1", "2", "255", "0", "1", std::string(300, 'x')}});
  EXPECT_EQ(Rows("SELECT [PatternTypeId], [PatternSize], [Background], length([Comment]) FROM [Pattern]"),
            (std::vector<std::string>{"2|2|255|255"}));
  Import(factory, "RockColor", {{"C-3", "0", "1", "red", "reddish"}});
  EXPECT_EQ(Rows("SELECT [Color], [ColorText] FROM [RockColor]"), (std::vector<std::string>{"0|reddish"}));
}

TEST_P(BlockWriterFramework, point_blocks_skip_lines_without_their_key_values) {
  TOVPrimeFactory factory(project.string(), dup);
  Import(factory, "Orientation", {{"C-3", "0", "90", "-30"}, {"C-3", "5", "91", ""}, {"C-3", "8", "92", "-31"}});
  EXPECT_EQ(Rows("SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation] ORDER BY [Depth]"),
            (std::vector<std::string>{"0|90|-30", "8|92|-31"}));
  EXPECT_TRUE(dmLoad->Orientation_Imported);
  Import(factory, "Fracture", {{"B-1", "12.371", "", "5"}, {"B-1", "12.371", "45", "5", "255"}});
  EXPECT_EQ(Rows("SELECT [Depth], [Azimuth], [Inclination], [Color], [Radius], [Aperture] FROM [Fracture]"),
            (std::vector<std::string>{"12.37|45|5|255|1|1"}));
  Import(factory, "Vector", {{"B-1", "3", "10", "", "", ""}});
  EXPECT_EQ(Rows("SELECT [Depth], [Azimuth], [Value] FROM [Vector]"), (std::vector<std::string>{"3|10|0"}));
  Import(factory, "Symbol", {{"B-1", "12.37", "5/16711680", "", "top"}, {"B-1", "1", "0", "255", ""}});
  EXPECT_EQ(Rows("SELECT [Depth], [SymbolTypeId], [Color], [Comment] FROM [Symbol] ORDER BY [Depth]"),
            (std::vector<std::string>{"1|1|255|", "12.4|5|16711680|top"}));
}

TEST_P(BlockWriterFramework, a_track_block_replaces_only_the_tracks_it_brings) {
  TOVPrimeFactory factory(project.string(), dup);
  factory.NegativeRule = {2, 0.001};
  // B-1 has Gold and Copper; the block brings Gold (twice, alternating with a
  // new track) and leaves Copper alone.
  Import(factory, "Interval",
         {{"B-1", "Gold", "0", "1", "7"}, {"B-1", "Silver", "0", "1", "-3"}, {"B-1", "gold", "1", "2", "8"},
          {"B-1", "Gold", "2", "3", "x"}, {"A-2", "Gold", "0", "1", "9"}});
  EXPECT_EQ(Rows("SELECT L.[Name], t.[Name], i.[Depth1], i.[Value] FROM ([Interval] i INNER JOIN [Location] L ON "
                 "i.[BhId] = L.[BhId]) INNER JOIN [IntervalType] t ON i.[IntervalTypeId] = t.[IntervalTypeId] "
                 "ORDER BY 1, 2, 3"),
            (std::vector<std::string>{"A-2|Gold|0|9", "B-1|Copper|0|0.25", "B-1|Gold|0|7", "B-1|Gold|1|8",
                                      "B-1|Silver|0|0.001", "C-3|Gold|2|0.6"}));
  factory.NegativeRule = {1, 0};
  Import(factory, "Point", {{"B-1", "Temperature", "5", "-1"}, {"B-1", "Temperature", "6", "14"}});
  EXPECT_EQ(Rows("SELECT [Depth], [Value] FROM [Point] WHERE [BhId] = " + std::to_string(sample.B1)),
            (std::vector<std::string>{"6|14"}));
  Import(factory, "PText", {{"B-1", "Tag", "4", ""}});
  EXPECT_EQ(Rows("SELECT [Depth], [Value] FROM [PText]"), (std::vector<std::string>{"4|"}));
  Import(factory, "TmInterval", {{"B-1", "Level", "0", "1", "", "4"}});
  EXPECT_EQ(Rows("SELECT [SampleDate], [Value] FROM [TmInterval] WHERE [BhId] = " + std::to_string(sample.B1)).size(), 1u);
  Import(factory, "IText", {{"B-1", "Note", "5", "0", " loose sand "}});
  EXPECT_EQ(Rows("SELECT [Depth1], [Depth2], [Value] FROM [IText]"), (std::vector<std::string>{"0|5|loose sand"}));
}

TEST_P(BlockWriterFramework, wide_tables_give_one_row_per_mapped_column) {
  // Hole, From, To, Au, Cu, Ag: Au and Cu mapped, Ag in the list but not written (id -1).
  db.Execute("INSERT INTO [IntervalType] ([Name]) VALUES ('Au')");
  db.Execute("INSERT INTO [IntervalType] ([Name]) VALUES ('Ag')");
  TIdValueList tracks;
  tracks.AddIdValueItem("Au", static_cast<std::int32_t>(Scalar("SELECT [IntervalTypeId] FROM [IntervalType] WHERE [Name] = 'Au'").AsInteger()));
  tracks.AddIdValueItem("Copper", sample.Copper);
  tracks.AddIdValueItem("Ag", -1);
  db.Execute("INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) VALUES (:b, :t, 0, 1, 9)",
             {{"b", TDbValue::Integer(sample.B1)}, {"t", TDbValue::Integer(tracks[0].Id)}});
  TNameMap names;
  EXPECT_THROW(TOVIntervalW(names, {0, 1}, tracks), EOvError);
  EXPECT_THROW(TOVIntervalW(names, {0, 1, 2, 3, 4, 5, 6}, tracks), EOvError);
  TOVIntervalW writer(names, {0, 1, 2, 3, 4, 5}, tracks, {1, 0});
  TInputBlock block;
  Fill(block, "", {{"B-1", "5.0", "6.0", "0.12", ""}, {"B-1", "6", "7", "-0.01", "0.5", "3"}, {"Q-9", "1", "2", "1"}});
  writer.SaveBlock(block);
  EXPECT_EQ(writer.BhIdsUpdated, (std::vector<std::int32_t>{sample.B1}));
  // B-1's old Au rows and its Copper rows (both mapped) are replaced; Gold stays.
  EXPECT_EQ(Rows("SELECT t.[Name], i.[Depth1], i.[Value] FROM [Interval] i INNER JOIN [IntervalType] t ON "
                 "i.[IntervalTypeId] = t.[IntervalTypeId] WHERE i.[BhId] = " + std::to_string(sample.B1) +
                 " ORDER BY 1, 2"),
            (std::vector<std::string>{"Au|5|0.12", "Copper|6|0.5", "Gold|0|1.5", "Gold|5|2.5"}));
  EXPECT_NE(log_text().find("Borehole \"Q-9\" does not exist.  Make sure the Borehole exists"), std::string::npos);

  db.Execute("INSERT INTO [StratType] ([Name], [ShowInLegend]) VALUES ('Top Unit', :t)", {{"t", TDbValue::Boolean(true)}});
  TIdValueList units;
  units.AddIdValueItem("Top Unit", static_cast<std::int32_t>(
                                       Scalar("SELECT [StratTypeId] FROM [StratType] WHERE [Name] = 'Top Unit'").AsInteger()));
  TOVStratigraphyW tops(names, {0, 1, 2}, units, {1, 0});
  tops.areElev = true;
  TInputBlock elevations;
  Fill(elevations, "", {{"A-2", "30", "10"}, {"C-3", "15", ""}});  // A-2 at 40, C-3 at 10
  tops.SaveBlock(elevations);
  EXPECT_EQ(Rows("SELECT L.[Name], s.[Depth1], s.[Depth2] FROM [Stratigraphy] s INNER JOIN [Location] L ON s.[BhId] = "
                 "L.[BhId] ORDER BY 1"),
            (std::vector<std::string>{"A-2|10|30"}));
}

TEST_P(BlockWriterFramework, lookup_table_blocks_fill_each_named_table_anew) {
  TOVPrimeFactory factory(project.string(), dup);
  TInputBlock block;
  block.hasColTitles = true;
  for (const char* line : {"TableName\tMaximum\tminvalue\tColor\tIgnored", "Grades\t1\t0\t255\tx",
                           "Grades\t5\t1\t65280\tx", "Depths\t10\t0\t\tx"})
    block.AddDelimString(line, "\t");
  factory.MakePrimitive("TMINMAXCOLOR")->SaveBlock(block);
  EXPECT_EQ(Rows("SELECT p.[TableName], m.[SortOrder], m.[MinValue], m.[MaxValue], m.[Color] FROM [tMinMaxColor] m "
                 "INNER JOIN [ProjectTables] p ON m.[ProjectTablesId] = p.[ProjectTablesId] ORDER BY 1, 2"),
            (std::vector<std::string>{"Depths|1|0|10|", "Grades|1|0|1|255", "Grades|2|1|5|65280"}));
  // Again without titles and without the sort-order column: the old rows
  // of the named table go, and the rows are numbered by position.
  TInputBlock again;
  again.hasColTitles = false;
  again.AddDelimString("Grades\t2\t3\t7", "\t");
  factory.MakePrimitive("tMinMaxColor")->SaveBlock(again);
  EXPECT_EQ(Rows("SELECT m.[SortOrder], m.[MinValue], m.[MaxValue], m.[Color] FROM [tMinMaxColor] m INNER JOIN "
                 "[ProjectTables] p ON m.[ProjectTablesId] = p.[ProjectTablesId] WHERE p.[TableName] = 'Grades'"),
            (std::vector<std::string>{"1|2|3|7"}));
}

OV_DB_PROVIDERS(BlockWriterFramework);

TEST(BlockWriterParts, field_maps_lines_and_values_convert_as_the_writers_read_them) {
  TFieldMapped mapped;
  EXPECT_THROW(mapped.Set_Field_Map(2, {0, 1, 2}), EOvError);
  mapped.Set_Field_Map(3, {2, 0});
  EXPECT_EQ(mapped.field_map, (std::vector<int>{2, 0, -1}));
  const std::vector<std::string> line = {"a", "b"};
  EXPECT_EQ(mapped.Field_Text(line, 0), "");  // column 2 is beyond the line
  EXPECT_EQ(mapped.Field_Text(line, 1), "a");
  EXPECT_EQ(mapped.Field_Text(line, 2), "");

  const struct {
    TLocFieldType type;
    const char* text;
    const char* value;
  } cases[] = {{lfBoolean, "yes", "True"}, {lfBoolean, "-1", "True"}, {lfBoolean, "n", "False"},
               {lfFloat, "2.50", "2.5"},   {lfFloat, "abc", ""},       {lfInteger, "12.7", "12"},
               {lfInteger, "1,200", "1200"}, {lfInteger, "x1", ""},    {lfString, " as is ", " as is "},
               {lfFloat, "", ""}};
  for (const auto& c : cases) {
    TLocField field("c", "f", false, c.type, "");
    field.SetValue(c.text);
    EXPECT_EQ(field.Value(), c.value) << c.text;
  }
  double d1 = Failed_Conversion_Value, d2 = 3;
  Normalize_Interval_Depths(d1, d2);
  EXPECT_EQ(d1, 0);
  d1 = 7;
  Normalize_Interval_Depths(d1, d2);
  EXPECT_EQ(d1, 3);
  EXPECT_EQ(d2, 7);
  EXPECT_DOUBLE_EQ(Round_Two_Decimals(1.125), 1.12);
  const pattern_rec pattern = Parse_Pattern_Columns({"12/2.5//255/3"});
  EXPECT_EQ(pattern.Number, 12);
  EXPECT_DOUBLE_EQ(pattern.Size, 2.5);
  EXPECT_EQ(pattern.Foreground, 255u);
  EXPECT_EQ(pattern.Thickness, 3);
  EXPECT_EQ(Parse_Pattern_Columns({"-4"}).Number, 2);
}

TEST(BlockWriterParts, the_file_exists_answer_codes) {
  static TFileExistsRequest seen;
  static int option = 0;
  static bool all = false, ok = true;
  Set_File_Exists_Dialog([](TFileExistsRequest& r) {
    seen = r;
    r.Option = option;
    r.ForAll = all;
    r.Accepted = ok;
  });
  const struct {
    int option;
    bool all, ok;
    int code;
  } cases[] = {{0, false, true, 7}, {2, false, true, 6}, {1, false, true, 1}, {0, true, true, 13},
               {2, true, true, 14}, {1, true, true, 12}, {1, false, false, 7}};
  for (const auto& c : cases) {
    option = c.option;
    all = c.all;
    ok = c.ok;
    EXPECT_EQ(OverwriteIt("/data/logs/core.png", 1), c.code);
    EXPECT_EQ(seen.FileName, "core.png");
    EXPECT_EQ(seen.Option, 1);
  }
  Set_File_Exists_Dialog(nullptr);
  EXPECT_EQ(OverwriteIt("core.png", 0), 13);
}

}  // namespace
