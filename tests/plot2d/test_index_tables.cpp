/*
 * Checks that an index legend takes its rows from a project table, both when it is given the
 * table's name and when a saved plot is loaded. The tables are made and registered through SQL
 * first, then legends are filled from them and their packed records read back at fixed byte
 * offsets. The last part changes a table between saving and loading, so the order of those steps
 * carries the test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database/dm_fixture.h"
#include "plot2d/gprime.h"
#include "plot2d/index_tables.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_header7.h"
#include "recording_surface.h"

namespace {

// Index legends over the project's index tables, on both providers.
class IndexTables : public ov_test::DmTest {
 protected:
  // ASSERT_TRUE leaves the function it stands in, so this has to return void.
  void Sql(const std::string& statement) {
    std::string message;
    ASSERT_TRUE(dm->process_sql_statement(statement, message)) << message << "\n" << statement;
  }
  // Call it once per test, before any legend is filled: a second CREATE TABLE of the same name
  // would fail.
  void Make_Tables() {
    dm->OpenDatabase();
    Sql("CREATE TABLE [Shades] ([Color] LONG, [Caption] TEXT(80))");
    Sql("INSERT INTO [Shades] ([Color], [Caption]) VALUES (255, 'Red')");
    Sql("INSERT INTO [Shades] ([Color], [Caption]) VALUES (65280, 'Green')");
    Sql("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Shades', 'ColorIndex')");
    Sql("CREATE TABLE [Fills] ([PatternSize] DOUBLE, [PatternThick] LONG, [Background] LONG, "
        "[Foreground] LONG, [PatternTypeId] LONG, [Caption] TEXT(80))");
    Sql("INSERT INTO [Fills] ([PatternSize], [PatternThick], [Background], [Foreground], [PatternTypeId], [Caption]) "
        "VALUES (2.5, 3, 16777215, 255, 12, 'Sand')");
    Sql("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Fills', 'PatternIndex')");
  }
};

// Copies the bytes out, so the offset need not be aligned for T. Nothing checks the range; T must
// be trivially copyable.
template <typename T>
T At(const TOVMemoryStream& records, std::size_t offset) {
  T value;
  std::memcpy(&value, records.Memory() + offset, sizeof(T));
  return value;
}

}  // namespace

TEST_P(IndexTables, a_named_table_fills_the_legend_in_the_table_order) {
  Make_Tables();
  EXPECT_TRUE(Index_Table_Exists("Shades", 0));
  EXPECT_FALSE(Index_Table_Exists("Shades", 2));  // registered as another kind
  TSCIndexLegend* legend = Create_Item<TSCIndexLegend>(nullptr, nullptr);
  legend->SetIndexFileName("Shades");
  EXPECT_EQ(legend->Captions, (std::vector<std::string>{"Red", "Green"}));
  ASSERT_EQ(legend->IndexItems.Get_Size(), 64);
  // Records are 32 bytes, two making the 64 above, so 32 + 24 is the colour of the second row,
  // Green.
  EXPECT_EQ(At<TColor>(legend->IndexItems, 32 + 24), 65280);

  // The style is set before the name, because naming the table is what reads its rows; Sand then
  // replaces Red and Green.
  legend->fIndexStyle = 2;
  legend->SetIndexFileName("Fills");
  ASSERT_EQ(legend->Captions, std::vector<std::string>{"Sand"});
  EXPECT_EQ(At<std::int32_t>(legend->IndexItems, 0), 12);
  EXPECT_EQ(At<std::int32_t>(legend->IndexItems, 8), 3);
  EXPECT_EQ(At<double>(legend->IndexItems, 16), 2.5);
  EXPECT_EQ(At<TColor>(legend->IndexItems, 24), 255);
  EXPECT_EQ(At<TColor>(legend->IndexItems, 28), 16777215);
  TSCBase::Free_Item(legend);

  // A legend read from a file takes the rows the table holds now.
  TGPrime plot(new ov_test::TRecordingSurface, true);
  plot.save_layer("Default", true, false, 0);
  TSCIndexLegend* source = Create_Item<TSCIndexLegend>(nullptr, nullptr);
  // No table holds this row, so finding it shows the rows came from the legend passed in.
  source->Add_Color_Entry("Old", 1);
  plot.save_index_legend(0, 0, 0, 100, 50, true, LType{}, true, "Shades", 60, 20, 5, 2, 2, 2, 2, 0,
                         &source->IndexItems, source->Captions, "Shades", true, LType{}, true);
  TSCBase::Free_Item(source);
  EXPECT_EQ(dynamic_cast<TSCIndexLegend*>(plot.Item(0))->Captions, std::vector<std::string>{"Old"});
  std::string bytes;
  plot.SaveToStream(bytes);
  // Added after the bytes were written, so Blue can reach the loaded legend only from the table.
  Sql("INSERT INTO [Shades] ([Color], [Caption]) VALUES (16711680, 'Blue')");
  TGPrime loaded(new ov_test::TRecordingSurface, true);
  ASSERT_TRUE(loaded.LoadFromStream(bytes.data(), bytes.size()));
  EXPECT_EQ(dynamic_cast<TSCIndexLegend*>(loaded.Item(0))->Captions,
            (std::vector<std::string>{"Red", "Green", "Blue"}));
}

OV_DB_PROVIDERS(IndexTables);
