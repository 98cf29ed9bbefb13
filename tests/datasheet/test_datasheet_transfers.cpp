/*
 * Fills a sheet from rows of cells separated by bars, titles its columns, runs a transfer command
 * and compares the location and stratigraphy tables, the message boxes and the log with what is
 * expected. The mapped command, tv_loc_2_bm_command, finds its fields by column title, while
 * tv_2_bm_command relies on fixed column positions; a column translation and a whole script run
 * are tested too. SetUp installs a listener that copies message requests into heard, and
 * messages.answers supplies the replies outside batch mode. Run_Datasheet_Engine returns true even
 * for a refused transfer, so success has to be judged by the tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/script_processor.h"
#include "database/misc_table_kinds.h"
#include "database/new_project_wizard.h"
#include "database/project_questions.h"
#include "core/program_variables.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "import_export/datasheet_exchange/datasheet_text_import.h"
#include "sheet_project_fixture.h"

namespace {

using ov_test::SheetProjectTest;

// In batch mode the boxes go to the console face; the listener still sees
// every one.
std::vector<TMessageRequest> heard;
// The listener is a free function with no fixture to reach, which is why heard sits at namespace
// level and has to be emptied between tests.
void hear(const TMessageRequest& request) { heard.push_back(request); }

// The window asks the backup question in its message box.
TMessageAnswer ask_in_message_box(const TMessageRequest& question) { return Show_Message_Request(question); }

// Adds to the project fixture the message listener, helpers that title the sheet's columns, and
// shortcuts for reading and seeding stratigraphy. Batch mode is the default here; tests about
// dialogs and questions switch it off themselves.
class Transfers : public SheetProjectTest {
 protected:
  // The base goes first because it prepares the project and may skip the test. A skip in the base
  // only leaves the base's own SetUp, so this one has to check for it and stop before it touches
  // the project.
  void SetUp() override {
    SheetProjectTest::SetUp();
    if (IsSkipped()) return;
    DNA->Set_Batch_Mode(true);
    // Messages of an earlier test would otherwise count as this test's own.
    heard.clear();
    Set_Message_Listener(&hear);
  }
  // GoogleTest calls this after a skipped SetUp too, so it has to work when no hook was installed.
  // The hooks are global and are cleared before the base tears down the project.
  void TearDown() override {
    Set_Project_Question(nullptr);
    Set_Message_Listener(nullptr);
    SheetProjectTest::TearDown();
  }
  // Columns of a mapped transfer, by title, with the units the sheet keeps.
  void location_columns(const std::vector<std::pair<std::string, TOV_Units>>& columns) {
    // Column 1 holds the row's Use switch, so the first data column is 2.
    std::int32_t col = 2;
    for (const auto& [title, units] : columns) {
      // A symbol cell holds a number and a colour, such as 3/255, which no unit can express, so
      // its type is chosen by title. The other types follow from the units.
      const std::int32_t type = title == "Symbol" ? ctSymbol : TSuperGrid::Get_ColType(units);
      sheet().Define_Column(col++, title, type, units);
    }
  }
  // Total Depth is the one column in feet while the table keeps metres, so a lost conversion
  // changes the expected numbers: 100 must arrive as 30.48.
  void standard_location_columns() {
    location_columns({{"Borehole", Units_Undefined},
                      {"Easting", XY_LCS_Meters},
                      {"Northing", XY_LCS_Meters},
                      {"Elevation", Linear_Meters},
                      {"Collar Elevation", Linear_Meters},
                      {"Total Depth", Linear_Feet},
                      {"Symbol", Units_Undefined},
                      {"Enabled", Units_Undefined}});
  }
  std::vector<std::string> message_texts_seen() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : heard) texts.push_back(request.text);
    return texts;
  }
  // Gives one text per interval in the form type|top|base, shallowest first. An empty depth leaves
  // its place blank, as in 3|10| for an interval without a base.
  std::vector<std::string> strat_rows(int bhid) {
    return Rows("SELECT [StratTypeId], [Depth1], [Depth2] FROM [Stratigraphy] WHERE [BhId] = :b ORDER BY [Depth1]",
                {{"b", TDbValue::Integer(bhid)}});
  }
  // Adds a unit and returns the id the database gave it. The id is looked up by name, so a test
  // must use a name once. The GValue decides which pair of columns the unit has in the fixed
  // layout.
  int strat_type(const std::string& name, int gvalue) {
    db.Execute("INSERT INTO [StratType] ([Name], [GValue]) VALUES (:n, :g)",
               {{"n", TDbValue::Text(name)}, {"g", TDbValue::Integer(gvalue)}});
    return static_cast<int>(
        Scalar("SELECT [StratTypeId] FROM [StratType] WHERE [Name] = :n", {{"n", TDbValue::Text(name)}}).AsInteger());
  }
};

// Covers the four fates of a row: N-1 is created, b-1 updates the existing B-1, X-9 is switched
// off and the last row has no name.
TEST_P(Transfers, mapped_rows_create_and_update_locations_that_read_back_equal) {
  // The symbol cell splits at the slash into symbol type and colour. 3/255 gives type 3 and colour
  // 255, while the negative colour in 7/-4 is stored as 0.
  fill({"N-1|10|20|5|6|100|3/255|No", "b-1|110|210|55|56|60|7/-4|Yes", "X-9|1|1|1|1|1|1/1|Yes", "|1|1|1|1|1|1/1|Yes"});
  standard_location_columns();
  // Grid_Row_Of turns a data row number into a grid row, past the title rows; the third data row
  // is X-9.
  sheet().Set_Row(sheet().Grid_Row_Of(3), false);
  ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));

  // Three sample boreholes plus N-1. A fifth location would mean that b-1 was added beside B-1, or
  // that the switched-off or the unnamed row came through.
  EXPECT_EQ(Count("Location"), 4);
  EXPECT_EQ(Count("Location", "[Name] = 'X-9'"), 0);
  struct TExpected {
    const char* name;
    const char* field;
    double value;
  };
  // The depths are in feet on the sheet: 100 * 0.3048 = 30.48 for N-1 and 60 * 0.3048 = 18.288 for
  // B-1. The Yes and No cells become 1 and 0.
  const TExpected expected[] = {
      {"N-1", "Easting", 10},     {"N-1", "Northing", 20},         {"N-1", "Elevation", 5},
      {"N-1", "CollarElevation", 6}, {"N-1", "TotalDepth", 30.48}, {"N-1", "SymbolTypeId", 3},
      {"N-1", "Color", 255},      {"N-1", "Enabled", 0},           {"B-1", "Easting", 110},
      {"B-1", "Northing", 210},   {"B-1", "Elevation", 55},        {"B-1", "TotalDepth", 18.288},
      {"B-1", "SymbolTypeId", 7}, {"B-1", "Color", 0},             {"B-1", "Enabled", 1},
  };
  for (const TExpected& e : expected) EXPECT_NEAR(Location_Value(e.name, e.field), e.value, 1E-9) << e.name << " " << e.field;
  // The existing borehole kept its id and its name's spelling.
  EXPECT_EQ(Scalar("SELECT [Name] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}})
                .AsString(),
            "B-1");
}

// The sheet has no Elevation column. That stops N-2, which would be a new record, but not B-1,
// which already has an elevation and takes just the fields the sheet offers.
TEST_P(Transfers, a_new_borehole_needs_every_required_field_and_otherwise_is_left_out) {
  fill({"N-2|10|20|6|30", "B-1|110|210|56|30"});
  location_columns({{"Borehole", Units_Undefined},
                    {"Easting", XY_LCS_Meters},
                    {"Northing", XY_LCS_Meters},
                    {"Collar Elevation", Linear_Meters},
                    {"Total Depth", Linear_Meters}});
  ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
  EXPECT_EQ(message_texts_seen(),
            std::vector<std::string>{"The field Elevation is required to insert new data for borehole N-2."});
  EXPECT_EQ(Count("Location", "[Name] = 'N-2'"), 0);
  EXPECT_NEAR(Location_Value("B-1", "Easting"), 110, 1E-9);

  // The listener keeps appending, so the messages of the first run have to go before the second is
  // compared.
  heard.clear();
  fill({"N-3"});
  location_columns({{"Borehole", Units_Undefined}});
  ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
  // With several fields missing, the message turns to the plural and names them from TotalDepth
  // back to Easting, with "and" before the last.
  EXPECT_EQ(message_texts_seen(), std::vector<std::string>{"The fields TotalDepth, CollarElevation, Elevation, Northing "
                                                           "and Easting are required to insert new data for "
                                                           "borehole N-3."});
}

// The table snapshot is taken once and compared after both refusals, so a row written before the
// units were checked would show up as a difference.
TEST_P(Transfers, coordinate_units_are_checked_before_the_database_is_touched) {
  const std::vector<std::string> before = borehole_tables();
  struct TCase {
    TOV_Units easting, northing;
    const char* message;
  };
  // The first case has matching units of a kind the transfer does not accept; the second has two
  // units that differ from each other. Each gives exactly one message.
  const TCase cases[] = {{XY_DMS, XY_DMS, "Easting units are invalid. [Degrees Minutes Seconds]"},
                         {XY_LCS_Meters, XY_UTM_Meters, "Easting and Northing must be in the same units."}};
  for (const TCase& c : cases) {
    heard.clear();
    fill({"N-1|10|20|5|6|100"});
    location_columns({{"Borehole", Units_Undefined},
                      {"Easting", c.easting},
                      {"Northing", c.northing},
                      {"Elevation", Linear_Meters},
                      {"Collar Elevation", Linear_Meters},
                      {"Total Depth", Linear_Meters}});
    // True here means that the command was recognised and handled, not that data was transferred.
    ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
    EXPECT_EQ(message_texts_seen(), std::vector<std::string>{c.message});
    EXPECT_EQ(borehole_tables(), before);
  }
}

// Both column 2 and column 3 are titled Borehole, and the names come from column 3. Row 1 is
// therefore N-5 and not A.
TEST_P(Transfers, the_last_name_column_wins_and_switched_off_or_unnamed_rows_stay_out) {
  // The third row has C in the first name column and nothing in the second. It counts as unnamed,
  // since the transfer does not fall back to the earlier column.
  fill({"A|N-5|1|2|3|4|5", "B|N-6|1|2|3|4|5", "C||1|2|3|4|5"});
  location_columns({{"Borehole", Units_Undefined},
                    {"Borehole", Units_Undefined},
                    {"Easting", XY_LCS_Meters},
                    {"Northing", XY_LCS_Meters},
                    {"Elevation", Linear_Meters},
                    {"Collar Elevation", Linear_Meters},
                    {"Total Depth", Linear_Meters}});
  sheet().Set_Row(sheet().Grid_Row_Of(2), false);
  ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] ORDER BY [Name]"), (std::vector<std::string>{"A-2", "B-1", "C-3", "N-5"}));
}

// A script cannot choose Abort: the failed save is answered OK on the
// console, and the other rows are transferred.
TEST_P(Transfers, in_a_script_a_row_that_cannot_be_saved_is_skipped_and_the_rest_goes_in) {
  // The total depth of B-1 is not a number, and the row stands between two good ones, so the test
  // shows that both the row before it and the row after it are kept.
  fill({"N-1|10|20|5|6|100|3/255|Yes", "B-1|110|210|55|56|abc|7/1|Yes", "N-2|1|2|3|4|5|1/1|Yes"});
  standard_location_columns();
  ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"A-2", "B-1", "C-3", "N-1", "N-2"}));
  // Searched for by text, because the box about the missing value may be in the list as well.
  const auto failed = std::find_if(heard.begin(), heard.end(), [](const TMessageRequest& request) {
    return request.text == "Could not save the data for borehole: B-1";
  });
  // Has to be a fatal check, as the iterator is dereferenced right below.
  ASSERT_NE(failed, heard.end()) << ::testing::PrintToString(message_texts_seen());
  // The box does offer Cancel, which would abort the transfer, but its default answer is OK, and
  // that is what a script gets.
  EXPECT_TRUE(failed->with_cancel);
  EXPECT_EQ(failed->default_answer, TMessageAnswer::Ok);
}

// Uses the same rows as the script test above, but Cancel is answered to the failed save. N-1 has
// been written by then and has to disappear again.
TEST_P(Transfers, a_row_that_cannot_be_saved_and_is_aborted_undoes_the_whole_transfer) {
  const std::vector<std::string> before = borehole_tables();
  // The second row's total depth is no number, so its record lacks a
  // required value and cannot be saved.
  fill({"N-1|10|20|5|6|100|3/255|Yes", "B-1|110|210|55|56|abc|7/1|Yes", "N-2|1|2|3|4|5|1/1|Yes"});
  standard_location_columns();
  // Outside batch mode the window's boxes ask: no backup (so the
  // transaction alone must undo the rows before the failed one), OK to the
  // missing value, Abort (the box's Cancel) to the failed save, no
  // dimension update.
  DNA->Set_Batch_Mode(false);
  Set_Project_Question(&ask_in_message_box);
  // The replies are used in the order in which the boxes appear, so a box added to or removed from
  // the transfer shifts the later answers; the count of four below catches that.
  messages.answers = {TMessageAnswer::No, TMessageAnswer::Ok, TMessageAnswer::Cancel, TMessageAnswer::No};
  ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
  // No TZardozCommandScope is open here, so the question about the dimensions is asked before the
  // call returns and is among the four.
  ASSERT_EQ(messages.seen.size(), 4u) << ::testing::PrintToString(message_texts_seen());
  // Index 2 is the third box, after the backup question and the missing value.
  EXPECT_EQ(messages.seen[2].text, "Could not save the data for borehole: B-1");
  EXPECT_TRUE(messages.seen[2].with_cancel);
  EXPECT_EQ(borehole_tables(), before);
  // The user chose to abort: no further message.
  EXPECT_EQ(ov_test::read_file(Zardoz_Get_Log_File_Path()).find("was undone"), std::string::npos);
}

// Runs the transfer three times with different dialog replies: accepted without a dimension
// update, cancelled, and accepted with one. The title Hole matches no field, so the borehole name
// has to come from the dialog.
TEST_P(Transfers, the_mapping_dialog_and_the_backup_question_come_first_outside_batch_mode) {
  DNA->Set_Batch_Mode(false);
  Set_Project_Question(&ask_in_message_box);
  fill({"N-7|1|2|3|4|5"});
  location_columns({{"Hole", Units_Undefined},
                    {"Easting", XY_LCS_Meters},
                    {"Northing", XY_LCS_Meters},
                    {"Elevation", Linear_Meters},
                    {"Collar Elevation", Linear_Meters},
                    {"Total Depth", Linear_Meters}});
  std::vector<int> offered;
  int refreshed = 0;
  auto& services = Datasheet_Engine_Services();
  // The user names column 2 the borehole name.
  services.Map_Datasheet_Fields_To_Location = [&](TSuperGrid&, std::vector<int>& entries, int last, int& name) {
    offered = entries;
    EXPECT_EQ(last, sheet().ColCount() - 1);
    name = 2;
    return true;
  };
  services.Add_Optional_Location_Fields = [&] { ++refreshed; };
  // No backup, then no dimension update: the transfer asks for the backup
  // before it writes; the dimension question waits for its command to ask
  // it once the transfer has returned.
  messages.answers = {TMessageAnswer::No, TMessageAnswer::No};
  {
    // While this scope is open the dimension question is held back. One box has been seen when the
    // transfer returns, and Show_Run_Messages then brings up the second.
    const TZardozCommandScope command;
    ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
    EXPECT_EQ(messages.seen.size(), 1u);
    Show_Run_Messages();
  }
  // Columns 0 and 1 have no entry, so entry 0 belongs to column 2. Its value of -1 shows that no
  // field was recognised for Hole.
  ASSERT_EQ(offered.size(), static_cast<std::size_t>(sheet().ColCount() - 2));
  EXPECT_EQ(offered[0], -1);
  // The choice in the dialog applies to the transfer and does not rename the column on the sheet.
  EXPECT_EQ(sheet().Cells(2, 0), "Hole");
  EXPECT_EQ(Count("Location", "[Name] = 'N-7'"), 1);
  EXPECT_EQ(refreshed, 1);
  ASSERT_EQ(messages.seen.size(), 2u);
  EXPECT_EQ(messages.seen[0].title, "Backup?");
  EXPECT_EQ(messages.seen[1].title, "Update Project Dimensions");

  // A cancelled dialog ends the command before anything is written.
  services.Map_Datasheet_Fields_To_Location = [](TSuperGrid&, std::vector<int>&, int, int&) { return false; };
  fill({"N-8|1|2|3|4|5"});
  messages.answers = {TMessageAnswer::No};
  ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
  EXPECT_EQ(Count("Location", "[Name] = 'N-8'"), 0);

  // Yes to the dimension update opens the scan of the transferred sheet.
  services.Map_Datasheet_Fields_To_Location = [](TSuperGrid&, std::vector<int>&, int, int& name) {
    name = 2;
    return true;
  };
  const TSuperGrid* scanned = nullptr;
  services.Show_Output_Dimensions_For_Scan = [&](TSuperGrid& scanned_sheet) { scanned = &scanned_sheet; };
  fill({"N-9|1|2|3|4|5"});
  // Assigning the list replaces whatever the cancelled run may have left in it.
  messages.answers = {TMessageAnswer::No, TMessageAnswer::Yes};
  {
    const TZardozCommandScope command;
    ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
    // The scan must wait for Show_Run_Messages, as the question that leads to it has not been
    // asked yet.
    EXPECT_EQ(scanned, nullptr);
    Show_Run_Messages();
  }
  // Compared by address: the scan has to receive the very sheet that was transferred, not a copy.
  EXPECT_EQ(scanned, &sheet());
  // The lambda holds a reference to the local scanned, which ends with this test.
  services.Show_Output_Dimensions_For_Scan = nullptr;
}

// The sheet gives tops and bases as elevations, and the table stores depths below the borehole's
// elevation. For B-1 at 100, Upper from 90 to 75 becomes 10 to 25, and Lower from 70 to 40 becomes
// 30 to 60.
TEST_P(Transfers, the_fixed_layout_writes_locations_and_overwrites_intervals_in_depth_order) {
  const int upper = strat_type("Upper", 1), middle = strat_type("Middle", 2), lower = strat_type("Lower", 3);
  // These old intervals must go. Middle is the telling one: its cells are empty on the sheet, so
  // it has to vanish rather than keep its depths of 5 to 9.
  for (const auto& [type, d1, d2] : {std::tuple{upper, 0.0, 5.0}, std::tuple{middle, 5.0, 9.0},
                                     std::tuple{lower, 9.0, 20.0}})
    db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(sample.B1)},
                {"t", TDbValue::Integer(type)},
                {"d1", TDbValue::Real(d1)},
                {"d2", TDbValue::Real(d2)}});
  // Unit columns follow the GValue order: Upper (7, 8), Middle (9, 10), Lower (11, 12).
  fill({"B-1|110|210|100|5/12|90|75|||70|40", "N-9|5|6|50|x|||||40|30"}, 11);
  sheet().Define_Column(3, "Easting", ctXY, XY_LCS_Meters);
  sheet().Define_Column(4, "Northing", ctXY, XY_LCS_Meters);
  ASSERT_TRUE(Run_Datasheet_Engine(tv_2_bm_command, sheet()));
  EXPECT_EQ(strat_rows(sample.B1),
            (std::vector<std::string>{std::to_string(upper) + "|10|25", std::to_string(lower) + "|30|60"}));
  // The intervals of the touched boreholes have their offsets from the collar
  // along the (vertical) track again.
  EXPECT_EQ(Rows("SELECT [X1], [Y1], [Z1], [X2], [Y2], [Z2] FROM [Stratigraphy] WHERE [BhId] = :b ORDER BY [Depth1]",
                 {{"b", TDbValue::Integer(sample.B1)}}),
            (std::vector<std::string>{"0|0|-10|0|0|-25", "0|0|-30|0|0|-60"}));
  EXPECT_NEAR(Location_Value("B-1", "Easting"), 110, 1E-9);
  EXPECT_NEAR(Location_Value("B-1", "Elevation"), 100, 1E-9);
  // The layout has no column for total depth, and the value is not taken from the intervals
  // either, whose deepest base is now 60.
  EXPECT_NEAR(Location_Value("B-1", "TotalDepth"), 30, 1E-9);
  EXPECT_EQ(Location_Value("B-1", "SymbolTypeId"), 5);
  EXPECT_EQ(Location_Value("B-1", "Color"), 12);
  const int n9 = static_cast<int>(Scalar("SELECT [BhId] FROM [Location] WHERE [Name] = 'N-9'").AsInteger());
  // N-9 lies at 50, so 40 and 30 become depths 10 and 20. The units with empty cells get no
  // interval at all.
  EXPECT_EQ(strat_rows(n9), std::vector<std::string>{std::to_string(lower) + "|10|20"});
  EXPECT_EQ(Location_Value("N-9", "TotalDepth"), 0);
  // The symbol cell x cannot be read as a number and gives symbol 14 with colour 0, the same
  // result as an empty cell.
  EXPECT_EQ(Location_Value("N-9", "SymbolTypeId"), 14);
  EXPECT_EQ(Location_Value("N-9", "Color"), 0);
}

// A unit whose top or base the sheet leaves empty keeps that depth empty:
// the stratigraphy stores unknown depths, which the missing-stratigraphy
// fill completes later.
TEST_P(Transfers, a_fixed_layout_unit_with_only_a_top_or_a_base_keeps_the_other_depth_empty) {
  const int upper = strat_type("Upper", 1), lower = strat_type("Lower", 2);
  // An old Upper interval with both depths, so that the run has to replace its base of 5 with an
  // empty one.
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 0, 5)",
             {{"b", TDbValue::Integer(sample.B1)}, {"t", TDbValue::Integer(upper)}});
  // Unit columns: Upper (7, 8), Lower (9, 10).
  fill({"N-1|5|6|50|1/1|45|40|40|", "B-1|110|210|100|5/12|90|||20"}, 9);
  ASSERT_TRUE(Run_Datasheet_Engine(tv_2_bm_command, sheet()));
  // The log is checked before the tables, so that a transfer that was rolled back shows its reason
  // in the failure text.
  EXPECT_EQ(ov_test::read_file(Zardoz_Get_Log_File_Path()).find("was undone"), std::string::npos)
      << ov_test::read_file(Zardoz_Get_Log_File_Path());
  // By unit: the providers put empty depths at different ends of a depth order.
  const auto units = [this](const std::string& name) {
    return Rows(
        "SELECT s.[StratTypeId], s.[Depth1], s.[Depth2] FROM [Stratigraphy] s INNER JOIN [Location] l ON "
        "s.[BhId] = l.[BhId] WHERE l.[Name] = :n ORDER BY s.[StratTypeId]",
        {{"n", TDbValue::Text(name)}});
  };
  EXPECT_EQ(units("B-1"), (std::vector<std::string>{std::to_string(upper) + "|10|", std::to_string(lower) + "||80"}));
  EXPECT_EQ(units("N-1"), (std::vector<std::string>{std::to_string(upper) + "|5|10", std::to_string(lower) + "|10|"}));
}

// Matching ignores case but needs an entry for the text. The table is filled in memory, saved in
// the project under the name Rocks, and then found by that name through the script variables.
TEST_P(Transfers, a_column_is_translated_through_a_synonym_table) {
  TSynonym synonyms;
  synonyms.Load("*.tab", nullptr);
  TClientDataSet& rows = *synonyms.Dataset();
  double order = 0;
  // Of two targets that differ only in case, the first in the table wins.
  for (const auto& [target, replacement] :
       {std::pair{"SS", "Sandstone"}, std::pair{"sh", "Shale"}, std::pair{"Ss", "Siltstone"}}) {
    rows.Append();
    // Numbers the entries 1, 2 and 3, which puts SS before Ss and makes Sandstone the answer for
    // ss.
    rows.FieldByName("SortOrder").SetAsFloat(++order);
    rows.FieldByName("Target").SetAsString(target);
    rows.FieldByName("Replacement").SetAsString(replacement);
    rows.Post();
  }
  DNA->Set_Batch_Mode(false);
  synonyms.SaveAsTable("Rocks", &dm->ADOConnection1);
  DNA->Set_Batch_Mode(true);
  SetVarInt("COLUMN_TRANSLATE", "INPUT_COLUMN", 2);
  SetVarInt("COLUMN_TRANSLATE", "OUTPUT_COLUMN", 3);
  SetVarString("TABLES", "TRANSLATION_TABLE", "Rocks");
  fill({"ss", "SH|old", "LS|old", ""});
  ASSERT_TRUE(Run_Datasheet_Engine(tv_col_translate_command, sheet()));
  // Row 2 shows that a match overwrites the old output. Row 3 has no entry for LS, so its output
  // cell keeps the text it had.
  for (const auto& [row, expected] :
       {std::pair{1, "Sandstone"}, std::pair{2, "Shale"}, std::pair{3, "old"}, std::pair{4, ""}})
    EXPECT_EQ(sheet().Cells(3, sheet().Grid_Row_Of(row)), expected) << row;
  // The cursor ends up in the output column.
  EXPECT_EQ(sheet().Col, 3);
}

// Runs three commands in one script, each working on what the last one left in the sheet: import
// the text, convert the depths in place, transfer the locations.
TEST_P(Transfers, a_script_imports_a_text_file_converts_a_column_and_transfers_it) {
  // The first line holds the titles and the second the units, and PROCESS_HEADER turns both into
  // column definitions. The first field goes to column 2, so Total Depth is column 7.
  ov_test::write_file(project / "wells.txt",
                      "Borehole\tEasting\tNorthing\tElevation\tCollar Elevation\tTotal Depth\r\n"
                      "TEXT\tXY_LCS_Meters\tXY_LCS_Meters\tLinear_Meters\tLinear_Meters\tLinear_Meters\r\n"
                      "W-1\t10\t20\t5\t6\t100\r\n"
                      "W-2\t30\t40\t7\t8\t50\r\n");
  // Delimiter 9 is the character code of TAB. COLUMN_A and COLUMN_B are both 7, so the result
  // replaces its source, and 100 * 0.3048 gives 30.48.
  ov_test::write_file(project / "wells.ocl",
                      "DEFINE: ASCII2ATD INPUT_FILE wells.txt\r\n"
                      "DEFINE: ASCII2ATD DELIMITER 9\r\n"
                      "DEFINE: ASCII2ATD INCLUDES_HEADER True\r\n"
                      "DEFINE: ASCII2ATD PROCESS_HEADER True\r\n"
                      "DEFINE: ASCII2ATD ONE_ROW False\r\n"
                      "DEFINE: ASCII2ATD DECIMATION_INTERVAL 1\r\n"
                      "DEFINE: ASCII2ATD COLLAPSE_DELIMITERS False\r\n"
                      "EXECUTE: TXT_2_TV\r\n"
                      ": Total depths were logged in feet.\r\n"
                      "DEFINE: COLUMN_AND_CONSTANT_MATH COLUMN_A 7\r\n"
                      "DEFINE: COLUMN_AND_CONSTANT_MATH OPERATION 3\r\n"
                      "DEFINE: COLUMN_AND_CONSTANT_MATH CONSTANT 0.3048\r\n"
                      "DEFINE: COLUMN_AND_CONSTANT_MATH COLUMN_B 7\r\n"
                      "DEFINE: COLUMN_AND_CONSTANT_MATH DECIMALS 3\r\n"
                      "EXECUTE: TV_COL_CON_MATH\r\n"
                      "EXECUTE: TV_LOC_2_BM\r\n");
  fill({});
  // The script has no sheet of its own; its commands ask this service for the one to work on.
  Command_Services().Utilities_Datasheet = [this] { return &sheet(); };
  Datasheet_Engine_Services().Import_Delimited_Text = &Import_Datasheet_Text;
  int errors = -1;
  const bool ran = RunOclScript((project / "wells.ocl").string(), true, &errors);
  // Cleared before the assertions, because a failing ASSERT leaves the test at once and the hook
  // would stay set.
  Datasheet_Engine_Services().Import_Delimited_Text = nullptr;
  ASSERT_TRUE(ran);
  EXPECT_EQ(errors, 0) << ov_test::read_file(Zardoz_Get_Log_File_Path());

  EXPECT_EQ(sheet().Cells(7, 0), "Total Depth");
  EXPECT_EQ(sheet().ColUnit(3), XY_LCS_Meters);
  EXPECT_EQ(sheet().Cells(7, sheet().Grid_Row_Of(1)), "30.48");
  // The column is already marked as metres by the file's unit line, so the transfer takes the
  // number as it is and does not convert a second time.
  EXPECT_NEAR(Location_Value("W-1", "TotalDepth"), 30.48, 1E-9);
  EXPECT_NEAR(Location_Value("W-2", "TotalDepth"), 15.24, 1E-9);
  EXPECT_NEAR(Location_Value("W-2", "Northing"), 40, 1E-9);
  EXPECT_NEAR(Location_Value("W-2", "CollarElevation"), 8, 1E-9);
}

// A name spelt in another case adds to the borehole of that name instead of
// making a second one; a project that already holds two names differing in
// case alone (made before names had to differ) gives each row to the
// borehole spelt as the row spells it.
TEST_P(Transfers, a_name_in_another_case_adds_to_its_borehole_and_an_exact_spelling_wins) {
  // Written straight into the table, since a transfer of the second name would have updated the
  // first borehole.
  for (const char* name : {"Aa-1", "AA-1"})
    db.Execute("INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], "
               "[Enabled], [NeedXYZCalc]) VALUES (:n, 0, 0, 0, 0, 10, 1, 1)",
               {{"n", TDbValue::Text(name)}});
  fill({"AA-1|1|1|1|1|1|1/1|Yes", "Aa-1|2|2|2|2|2|1/1|Yes", "NEW-1|3|3|3|3|3|1/1|Yes", "new-1|4|4|4|4|4|1/1|Yes",
        "b-1|5|5|5|5|5|1/1|Yes"});
  standard_location_columns();
  const auto before = Count("Location");
  ASSERT_TRUE(Run_Datasheet_Engine(tv_loc_2_bm_command, sheet()));
  // Five rows add one location. NEW-1 is created, and new-1 then finds it although it was made
  // within the same transfer.
  EXPECT_EQ(Count("Location"), before + 1);
  // NEW-1 has an easting of 4 and not 3 because the later row updated it, and it keeps the
  // spelling of the row that created it.
  EXPECT_EQ(Rows("SELECT [Name], [Easting] FROM [Location] WHERE [Name] IN ('AA-1', 'Aa-1', 'NEW-1', 'B-1') "
                 "ORDER BY [Easting]"),
            (std::vector<std::string>{"AA-1|1", "Aa-1|2", "NEW-1|4", "B-1|5"}));
  EXPECT_TRUE(heard.empty()) << ::testing::PrintToString(message_texts_seen());
}

// TEST_P bodies run only for a suite that has been instantiated, so the tests above depend on this
// line.
OV_DB_PROVIDERS(Transfers);

}  // namespace
