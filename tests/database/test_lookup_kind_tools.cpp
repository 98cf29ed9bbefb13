/*
 * Exercises the tools that work on lookup tables: splitting a range into palette rows, filtering
 * colour names by system, writing borehole collars into coordinate rows and listing polygon
 * tables. The pure calculations are checked on plain values. The other tests run once per database
 * provider on a fixture that opens a sample project. Several of them change a table through one
 * object and then bind a second object to the same name, so that what is compared comes from the
 * store and not from the first object's rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "database/lookup_kind_tools.h"
#include "database/misc_table_kinds.h"
#include "database/misc_table_maker.h"
#include "project_db_fixture.h"

using namespace ov_test;

namespace {

// Load binds the object to the name and Open then reads its rows, so the order matters. The table
// keeps using the connection it was given, which must therefore outlive the returned object.
std::unique_ptr<TCustomMiscTable> project_table(TMTableType kind, const std::string& name, TDbConnection& connection) {
  auto table = TMTableMaker::CreateTable(kind);
  table->Load(name, &connection);
  table->Open();
  return table;
}

// ---------------------------------------------------------------- palette steps

struct TStepCase {
  // The two ends may be given in either order; the sign of the interval says which one the rows
  // start from.
  double minimum, maximum, interval;
  std::vector<std::pair<double, double>> rows;  // first and last row
  long long count;
};

// A row is made only if it fits whole. From 0 to 95 by 10 the ninth row is 80-90, and a tenth
// would end at 100, past 95. From -5 to 5 by 3 the rows are -5 to -2, -2 to 1 and 1 to 4, and the
// last unit stays uncovered.
TEST(lookup_palette, steps_run_from_the_start_by_the_interval_and_stop_before_passing_the_end) {
  const TStepCase cases[] = {
      {0, 100, 10, {{0, 10}, {90, 100}}, 10},
      {0, 95, 10, {{0, 10}, {80, 90}}, 9},
      {100, 0, -10, {{100, 90}, {10, 0}}, 10},
      {0, 100, -10, {{100, 90}, {10, 0}}, 10},  // the sign, not the order entered, decides the direction
      {100, 0, 10, {{0, 10}, {90, 100}}, 10},
      {0, 100, 250, {{0, 100}, {0, 100}}, 1},  // reduced to the range
      {0, 100, -250, {{100, 0}, {100, 0}}, 1},
      {0, 0.3, 0.1, {{0, 0.1}, {0.2, 0.3}}, 3},  // no row lost to rounding
      {-5, 5, 3, {{-5, -2}, {1, 4}}, 3},
  };
  for (const TStepCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.minimum) + " " + std::to_string(c.maximum) + " " + std::to_string(c.interval));
    TPaletteSteps steps;
    ASSERT_TRUE(Palette_Steps(c.minimum, c.maximum, c.interval, steps));
    EXPECT_EQ(steps.Count, c.count);
    // Checking the first and the last row pins down both start and direction. The tolerance is
    // needed because steps of 0.1 have no exact binary form.
    EXPECT_NEAR(steps.Row(0).first, c.rows[0].first, 1E-12);
    EXPECT_NEAR(steps.Row(0).second, c.rows[0].second, 1E-12);
    EXPECT_NEAR(steps.Row(steps.Count - 1).first, c.rows[1].first, 1E-12);
    EXPECT_NEAR(steps.Row(steps.Count - 1).second, c.rows[1].second, 1E-12);
  }
  // Neither a zero interval nor an empty range (which shrinks any interval to
  // zero) could ever reach its end.
  TPaletteSteps steps;
  EXPECT_FALSE(Palette_Steps(0, 100, 0, steps));
  EXPECT_FALSE(Palette_Steps(50, 50, 10, steps));
  // A refusal leaves no rows behind, so a caller that loops up to Count does nothing.
  EXPECT_EQ(steps.Count, 0);
}

// ---------------------------------------------------------------- colour-system filter

TEST(lookup_color_filter, stored_text_gives_the_integers_between_commas) {
  // Each piece between commas must be one whole integer once its outer blanks are trimmed,
  // otherwise it is dropped without an error. "2.5,4" gives just 4, and in "+8, 1 2" the piece "1
  // 2" is dropped because of the blank inside it.
  const std::pair<std::string, std::vector<int>> cases[] = {
      {"3,7", {3, 7}},   {" 3 ,\t7\r\n", {3, 7}}, {"3,x,7,", {3, 7}}, {"", {}},
      {",,", {}},        {"-1", {-1}},           {"2.5,4", {4}},     {"+8, 1 2", {8}},
  };
  for (const auto& [text, systems] : cases) EXPECT_EQ(Parse_Color_System_Filter(text), systems) << text;
  EXPECT_EQ(Color_System_Filter_Text({3, 7}), "3,7");
  EXPECT_EQ(Color_System_Filter_Text({}), "");
}

class LookupKindToolsTest : public ProjectDbTest {
 protected:
  TSampleProject sample;
  void SetUp() override {
    ProjectDbTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the sample
    // would be opened with no database behind it.
    if (IsSkipped()) return;
    sample = Open_Sample();
  }
  TDbConnection& connection() { return dm->ADOConnection1; }
};

TEST_P(LookupKindToolsTest, a_filter_text_shows_only_colour_names_of_its_systems) {
  const std::string file = (project / "names.tab").string();
  {
    // The inner block ends the writing object before a second one reads the file, so the rows
    // below have passed through the file.
    TColorName names;
    names.LoadSys(file, nullptr);
    TClientDataSet& rows = *names.Dataset();
    const std::pair<const char*, int> colours[] = {{"Red", 1}, {"Teal", 3}, {"Sand", 7}, {"Navy", 2}, {"Rust", 3}};
    for (const auto& [caption, system] : colours) {
      rows.Append();
      rows.FieldByName("Caption").SetAsString(caption);
      rows.FieldByName("Color").SetAsInteger(system * 100);
      rows.FieldByName("ColorSystem").SetAsInteger(system);
      rows.Post();
    }
    names.Save();
  }
  TColorName names;
  names.LoadSys(file, nullptr);
  names.Open();
  // Systems 3 and 7 match Teal, Sand and Rust in the order of entry, yet the rows are expected by
  // caption.
  Apply_Color_System_Filter(*names.Dataset(), Parse_Color_System_Filter(" 3 , 7 "));
  EXPECT_EQ(Rows(*names.Dataset(), {"Caption"}), (std::vector<std::string>{"Rust", "Sand", "Teal"}));

  Apply_Color_System_Filter(*names.Dataset(), {2});
  EXPECT_EQ(Rows(*names.Dataset(), {"Caption"}), (std::vector<std::string>{"Navy"})) << "a changed list applies at once";
  // An empty list means no filter, not a filter that matches nothing, so the five colours return.
  Apply_Color_System_Filter(*names.Dataset(), {});
  EXPECT_EQ(names.Dataset()->RecordCount(), 5);

  // The text keeps the order of the list; the systems are not sorted.
  EXPECT_EQ(Color_System_Filter_Text({7, 3}), "7,3");
}

// ---------------------------------------------------------------- palette into a table

TEST_P(LookupKindToolsTest, a_palette_replaces_the_rows_of_a_colour_fill_table_in_the_database) {
  {
    // One row outside the palette's range is stored first. If the palette added to the rows
    // instead of replacing them, the count read back below would be 11.
    auto table = project_table(mttMinMaxColor, "Heat", connection());
    TClientDataSet& rows = *table->Dataset();
    rows.Append();
    rows.FieldByName("MinValue").SetAsFloat(-1);
    rows.FieldByName("MaxValue").SetAsFloat(1);
    rows.FieldByName("Color").SetAsInteger(5);
    rows.Post();
    TPaletteRequest request;
    request.Minimum = 100;
    request.Maximum = 0;
    request.Interval = -10;
    request.Low = 0x0000FF;   // red
    request.High = 0xFF0000;  // blue
    // From 100 down to 0 by 10 makes ten rows, and the result is that number. Afterwards the
    // dataset stands on its first row.
    EXPECT_EQ(Make_Color_Palette(*table, request), 10);
    EXPECT_EQ(table->Dataset()->RecNo(), 1);
  }
  auto again = project_table(mttMinMaxColor, "Heat", connection());
  const std::vector<std::string> rows = Rows(*again->Dataset(), {"SortOrder", "MinValue", "MaxValue"});
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front(), "1|100|90");
  EXPECT_EQ(rows.back(), "10|10|0");
  // The ramp runs from the low colour at the low values to the high colour:
  // the last row (0-10) is the reddest, the first (90-100) the bluest.
  again->Dataset()->First();
  // The low byte of a colour is red and the third byte blue, so masking with 0xFF and 0xFF0000
  // compares the two ends of the ramp without fixing the exact blend.
  const auto first = again->Dataset()->FieldByName("Color").AsInteger();
  again->Dataset()->Last();
  const auto last = again->Dataset()->FieldByName("Color").AsInteger();
  EXPECT_GT(first & 0xFF0000, last & 0xFF0000);
  EXPECT_GT(last & 0xFF, first & 0xFF);
  EXPECT_TRUE(face.boxes.empty());
}

TEST_P(LookupKindToolsTest, a_palette_stops_on_cancel_and_refuses_a_zero_interval) {
  auto table = project_table(mttMinMaxColor, "Heat", connection());
  TPaletteRequest request;
  request.Minimum = 0;
  request.Maximum = 100;
  request.Interval = 10;
  {
    const TZardozCommandScope command;
    // The flag is raised before the palette starts, which makes the result predictable: one row is
    // completed, the cancel is noticed, and 1 is returned. The flag is down again once the command
    // scope has closed.
    Zardoz_Cancelled = true;
    EXPECT_EQ(Make_Color_Palette(*table, request), 1) << "the row in work is finished";
    EXPECT_TRUE(Zardoz_Cancelled) << "the cancel stands until the command ends";
  }
  EXPECT_FALSE(Zardoz_Cancelled);
  EXPECT_EQ(Count("tMinMaxColor"), 1);

  // The interval is rejected before the old rows are removed, so the row left by the cancelled run
  // is still there and the result is 0.
  request.Interval = 0;
  EXPECT_EQ(Make_Color_Palette(*table, request), 0);
  EXPECT_EQ(Count("tMinMaxColor"), 1) << "a refused palette leaves the rows";
  EXPECT_TRUE(box_messages().empty()) << "the window that asked for the palette says why";
}

// ---------------------------------------------------------------- collar coordinates

TEST_P(LookupKindToolsTest, picked_boreholes_fill_successive_rows_with_their_collars) {
  auto table = project_table(mttXy, "Wells", connection());
  // Each pick writes the collar into a row and moves on, so three picks on an empty table give
  // three rows in the order picked.
  for (int id : {sample.B1, sample.A2, sample.C3}) EXPECT_TRUE(Insert_XY_Coord(*table, id));
  EXPECT_EQ(Rows(*table->Dataset(), {"X", "Y"}), (std::vector<std::string>{"100|200", "300|100", "0|0"}));

  // Standing on the first row, a pick overwrites it and moves to the second.
  table->Dataset()->First();
  EXPECT_TRUE(Insert_XY_Coord(*table, sample.A2));
  // Row 1 now holds the collar of A2, 300|100, in place of B1's 100|200; the row count stays at
  // three.
  EXPECT_EQ(table->Dataset()->RecNo(), 2);
  auto again = project_table(mttXy, "Wells", connection());
  EXPECT_EQ(Rows(*again->Dataset(), {"X", "Y"}), (std::vector<std::string>{"300|100", "300|100", "0|0"}));

  auto pairs = project_table(mttXyPair, "Pairs", connection());
  // A pair table has no single X and Y to fill, so the call returns false, tells the user and adds
  // no row.
  EXPECT_FALSE(Insert_XY_Coord(*pairs, sample.B1));
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"You are only able to select boreholes for an XY Coordinate table."}));
  EXPECT_TRUE(pairs->Dataset()->IsEmpty());
}

// ---------------------------------------------------------------- polygon lists

TEST_P(LookupKindToolsTest, a_polygon_list_is_offered_only_the_polygon_tables_it_does_not_name) {
  // The returned objects are dropped at once; binding the names is enough to put them in the
  // register, and the tables need no rows.
  for (const char* name : {"Lease", "Pond", "Pit"}) project_table(mttPolygon, name, connection());
  auto list = project_table(mttPolygons, "Areas", connection());
  TMTableMaker maker(connection());
  // The register's order is the database's; compared sorted.
  auto offered = [&] {
    std::vector<std::string> names = Unlisted_Polygon_Tables(*list, maker);
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(offered(), (std::vector<std::string>{"Lease", "Pit", "Pond"}));

  TClientDataSet& rows = *list->Dataset();
  for (const char* caption : {"POND"}) {
    rows.Append();
    rows.FieldByName("Caption").SetAsString(caption);
    rows.Post();
  }
  EXPECT_EQ(offered(), (std::vector<std::string>{"Lease", "Pit"})) << "names ignore case";
  for (const char* caption : {"Lease", "pit"}) {
    rows.Append();
    rows.FieldByName("Caption").SetAsString(caption);
    // Lease is posted, but pit is left in the edit state. The next call must post it first, or Pit
    // would still be offered; the browse state and the count of 3 show that it did.
    if (caption[0] == 'L') rows.Post();  // the second is still being edited: posted first
  }
  EXPECT_TRUE(offered().empty());
  EXPECT_EQ(rows.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(rows.RecordCount(), 3);

  // Looking through the captions moves the dataset, so the function has to put the cursor back on
  // row 2.
  rows.SetRecNo(2);
  EXPECT_TRUE(Unlisted_Polygon_Tables(*list, maker).empty());
  EXPECT_EQ(rows.RecNo(), 2) << "the list stays on its row";
}

// Creates the tests above for the database providers; without it the TEST_P bodies would not run.
OV_DB_PROVIDERS(LookupKindToolsTest);

}  // namespace
