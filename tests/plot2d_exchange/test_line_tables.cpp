// Selected plot lines written into the project's lookup tables, on both
// database providers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/client_dataset.h"
#include "database/dm_fixture.h"
#include "database/lookup_data_tables.h"
#include "database/misc_table_maker.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_text.h"
#include "plot2d_exchange/line_tables.h"

using namespace ov_test;

namespace {

template <typename T>
std::unique_ptr<T> line_item(std::initializer_list<xy_type> points) {
  auto item = std::make_unique<T>();
  for (const xy_type& p : points) item->AddVertex(p);
  return item;
}

}  // namespace

// Rows per kind: vertices for polylines and polygons, segments for line
// pairs and faults (a filled polygon adds its closing one), the first two
// vertices for a profile; items that are no lines are skipped.
TEST(LineTableRows, EachKindTakesItsRowsFromTheSelectedLines) {
  auto polyline = line_item<TSCPolyline>({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  auto filled = line_item<TSCPolyfill>({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  filled->fFillBG = true;
  auto open_fill = line_item<TSCPolyfill>({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  auto two_point = line_item<TSCLine>({{5, 5}, {6, 7}});
  auto text = line_item<TScText>({{9, 9}});

  using Rows = std::vector<std::vector<double>>;
  EXPECT_EQ(Line_Table_Rows(mttPolygon, {filled.get()}, 0), (Rows{{0, 0}, {2, 0}, {2, 2}, {0, 2}}))
      << "a polygon table is not closed";
  EXPECT_EQ(Line_Table_Rows(mttXy, {polyline.get(), text.get()}, 0).size(), 4u);
  EXPECT_EQ(Line_Table_Rows(mttFaults, {filled.get()}, 0).size(), 4u) << "four segments with the closing one";
  EXPECT_EQ(Line_Table_Rows(mttFaults, {open_fill.get()}, 0).size(), 3u);
  EXPECT_EQ(Line_Table_Rows(mttXyPair, {polyline.get()}, 0).size(), 3u);
  EXPECT_EQ(Line_Table_Rows(mttXyPair, {two_point.get()}, 0), (Rows{{5, 5, 6, 7}}));
  EXPECT_EQ(Line_Table_Rows(mttProfile, {polyline.get(), two_point.get()}, 25),
            (Rows{{0, 0, 1, 0, 25}, {5, 5, 6, 7, 25}}));
}

TEST(LineTableRows, TheProposedNameIsTheFirstFreeOneIgnoringCase) {
  EXPECT_EQ(Proposed_Line_Table_Name(mttXyPair, {}), "Lines");
  EXPECT_EQ(Proposed_Line_Table_Name(mttXyPair, {"lines"}), "Lines1");
  EXPECT_EQ(Proposed_Line_Table_Name(mttXyPair, {"Lines", "Lines1"}), "Lines2");
  EXPECT_EQ(Proposed_Line_Table_Name(mttPolygon, {"Lines"}), "XY Polygon");
}

class LineTablesDbTest : public DmTest {
 protected:
  void SetUp() override {
    DmTest::SetUp();
    if (IsSkipped()) return;
    Create_Lookup_Data_Tables(db, environment->root(), {mttXy, mttXyPair, mttFaults, mttProfile, mttPolygon});
    dm->OpenDatabase();
  }

  // "SortOrder|X|Y" per row (the fields asked for), in the table's order.
  std::vector<std::string> rows(TMTableType kind, const std::string& name, const std::vector<std::string>& fields) {
    std::unique_ptr<TCustomMiscTable> table = TMTableMaker::CreateTable(kind);
    table->Load(name, &dm->ADOConnection1);
    table->Open();
    std::vector<std::string> found;
    TClientDataSet& data = *table->Dataset();
    for (data.First(); !data.Eof(); data.Next()) {
      std::string row;
      for (const std::string& field : fields)
        row += (row.empty() ? "" : "|") + std::to_string(static_cast<int>(data.FieldByName(field).AsFloat()));
      found.push_back(row);
    }
    return found;
  }
};

TEST_P(LineTablesDbTest, RowsAreNumberedFromOneAndReplacingEmptiesTheTableFirst) {
  const std::vector<std::vector<double>> three{{1, 2}, {3, 4}, {5, 6}};
  EXPECT_EQ(Write_Line_Table(dm->ADOConnection1, mttPolygon, "Outline", false, three), 3);
  EXPECT_EQ(rows(mttPolygon, "Outline", {"SortOrder", "X", "Y"}),
            (std::vector<std::string>{"1|1|2", "2|3|4", "3|5|6"}));
  std::vector<std::string> names;
  TMTableMaker(dm->ADOConnection1).GetTableList(mttPolygon, names);
  EXPECT_EQ(names, std::vector<std::string>{"Outline"});

  Write_Line_Table(dm->ADOConnection1, mttPolygon, "Outline", true, {{7, 8}});
  EXPECT_EQ(rows(mttPolygon, "Outline", {"SortOrder", "X", "Y"}), std::vector<std::string>{"1|7|8"});

  Write_Line_Table(dm->ADOConnection1, mttFaults, "Faults", false, {{0, 0, 10, 10}, {10, 10, 20, 0}});
  EXPECT_EQ(rows(mttFaults, "Faults", {"SortOrder", "X1", "Y1", "X2", "Y2"}),
            (std::vector<std::string>{"1|0|0|10|10", "2|10|10|20|0"}));
}

// Saving lines as a profile keeps every line, a row each: two lines at once
// give two rows, a save that adds keeps the rows before it, and only a save
// that replaces empties the table first.
TEST_P(LineTablesDbTest, AProfileTableKeepsEveryLineSaved) {
  Write_Line_Table(dm->ADOConnection1, mttProfile, "Profile", false, {{0, 0, 100, 0, 50}});
  EXPECT_EQ(Write_Line_Table(dm->ADOConnection1, mttProfile, "Profile", false, {{1, 1, 2, 2, 5}, {10, 20, 30, 40, 60}}),
            2);
  EXPECT_EQ(rows(mttProfile, "Profile", {"X1", "Y1", "X2", "Y2", "Swath"}),
            (std::vector<std::string>{"0|0|100|0|50", "1|1|2|2|5", "10|20|30|40|60"}));
  Write_Line_Table(dm->ADOConnection1, mttProfile, "Profile", true, {{3, 4, 5, 6, 7}, {8, 9, 10, 11, 12}});
  EXPECT_EQ(rows(mttProfile, "Profile", {"X1", "Y1", "X2", "Y2", "Swath"}),
            (std::vector<std::string>{"3|4|5|6|7", "8|9|10|11|12"}));
  // An editor still adds only the one row a profile holds.
  std::unique_ptr<TCustomMiscTable> table = TMTableMaker::CreateTable(mttProfile);
  table->Load("Profile", &dm->ADOConnection1);
  table->Open();
  table->Dataset()->Append();
  EXPECT_NE(table->Dataset()->State(), TDataSetState::dsInsert);
}

OV_DB_PROVIDERS(LineTablesDbTest);
