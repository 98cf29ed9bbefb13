#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "database/dm.h"
#include "platform/db/db_query.h"
#include "modeling/building/contact_picker/pick_kinds.h"
#include "modeling_building/diagram_sample_project.h"

namespace ov_test {
namespace {

// The pick kinds on the diagram sample: S-1 and S-2, 300 apart, each with
// Sand 0-10, Clay 10-25, Rock 25-40 and Gravel 0-20, Silt 20-40.
class ContactPickerTest : public DiagramProjectTest {
 protected:
  std::vector<TPick_Borehole> boreholes() const {
    return {{s.S1, "S-1", 0, 100, 50, 50}, {s.S2, "S-2", 300, 115, 50, 50}};
  }
  // (type, top, base) of a borehole's rows of a table, in depth order; a
  // null depth reads as -1.
  std::vector<std::tuple<int, double, double>> rows(const std::string& table, const std::string& type_column,
                                                    int bhid) {
    std::vector<std::tuple<int, double, double>> found;
    auto q = std::make_unique<TDbQuery>(dm->ADOConnection1);
    q->SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT [" + type_column + "], [Depth1], [Depth2] FROM [" +
                                                   table + "] WHERE [BhId] = :b"));
    q->ParamByName("b").Value = TDbValue::Integer(bhid);
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
      found.emplace_back(static_cast<int>(q->Fields(0).AsInteger()),
                         q->Fields(1).IsNull() ? -1 : q->Fields(1).AsFloat(),
                         q->Fields(2).IsNull() ? -1 : q->Fields(2).AsFloat());
    // Equal depths come in no fixed order from every provider.
    std::sort(found.begin(), found.end(), [](const auto& l, const auto& r) {
      return std::tie(std::get<1>(l), std::get<2>(l), std::get<0>(l)) <
             std::tie(std::get<1>(r), std::get<2>(r), std::get<0>(r));
    });
    return found;
  }
  static void tick(TPikKind& kind, const std::vector<std::string>& entries) {
    kind.Ticked.assign(kind.Legend.size(), false);
    for (const std::string& e : entries)
      for (std::size_t i = 0; i < kind.Legend.size(); ++i)
        if (kind.Legend[i] == e) kind.Ticked[i] = true;
  }
  TStratPik loaded_strat() {
    TStratPik kind;
    kind.Initialize();
    kind.LoadLegendData();
    kind.LoadBoreholeData(boreholes());
    return kind;
  }
};

TEST_P(ContactPickerTest, StratigraphicPicksEditTheGridAndReplaceTheRowsOfEachBorehole) {
  TStratPik kind = loaded_strat();
  ASSERT_EQ(kind.Legend, (std::vector<std::string>{"Sand Top", "Sand Base", "Clay Top", "Clay Base", "Rock Top",
                                                   "Rock Base"}));
  EXPECT_EQ(kind.Grid.Cell(0, 1), "S-1");
  EXPECT_EQ(kind.Grid.Cell(3, 2), "10.00") << "the clay top of S-2 from the database";

  // One click sets the base of the sand and the top of the clay together.
  tick(kind, {"Sand Base", "Clay Top"});
  kind.ProcessPick(0, 12);
  EXPECT_EQ(kind.Grid.Cell(2, 1), "12.00");
  EXPECT_EQ(kind.Grid.Cell(3, 1), "12.00");
  // On S-2 the clay top moves below the sand base; adjusting meets them
  // halfway. The rock of S-2 keeps only its top.
  tick(kind, {"Clay Top"});
  kind.ProcessPick(1, 14);
  kind.Grid.SetCell(6, 2, "");
  ASSERT_TRUE(kind.SavePicks(ovctAdjust));
  EXPECT_EQ(kind.Grid.Cell(2, 2), "12.00");
  EXPECT_EQ(kind.Grid.Cell(3, 2), "12.00");

  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S1),
            (std::vector<std::tuple<int, double, double>>{{s.Sand, 0, 12}, {s.Clay, 12, 25}, {s.Rock, 25, 40}}));
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S2),
            (std::vector<std::tuple<int, double, double>>{{s.Sand, 0, 12}, {s.Clay, 12, 25}, {s.Rock, 25, -1}}));
}

TEST_P(ContactPickerTest, AStratigraphicSaveThatFailsPartWayLeavesTheDatabaseAsItWas) {
  if (GetParam() != TDbProvider::SQLite) GTEST_SKIP() << "the refusing trigger is written for SQLite";
  const auto before1 = rows("Stratigraphy", "StratTypeId", s.S1);
  const auto before2 = rows("Stratigraphy", "StratTypeId", s.S2);
  TStratPik kind = loaded_strat();
  tick(kind, {"Sand Base"});
  kind.ProcessPick(0, 8);
  kind.ProcessPick(1, 8);
  // The rock of the second borehole is refused after the first borehole
  // and part of the second have been written.
  db.Execute("CREATE TRIGGER refuse_rock BEFORE INSERT ON [Stratigraphy] WHEN NEW.[StratTypeId] = " +
             std::to_string(s.Rock) + " AND NEW.[BhId] = " + std::to_string(s.S2) +
             " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(kind.SavePicks(ovctSave));
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S1), before1);
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S2), before2);
  EXPECT_FALSE(dm->ADOConnection1.InTransaction());
}

TEST_P(ContactPickerTest, LithologyIntervalsCutSplitOrEmptyTheIntervalsTheyOverlap) {
  TLithPik kind;
  kind.Initialize();
  kind.LoadLegendData();
  kind.LoadBoreholeData(boreholes());
  EXPECT_DOUBLE_EQ(kind.wells[0].x_left, -150);
  EXPECT_DOUBLE_EQ(kind.wells[1].x_right, 450);
  kind.SelectCheckList(1);  // Silt
  // Base first, then top: the same interval as the other way round.
  kind.ProcessPick(0, 15);
  EXPECT_EQ(kind.Status, "Select point at base of lithologic interval.");
  kind.ProcessPick(0, 5);
  kind.ProcessPick(0, 30);
  kind.ProcessPick(0, 45);
  kind.SelectCheckList(0);  // Gravel over the whole of S-2
  kind.ProcessPick(1, 0);
  kind.ProcessPick(1, 50);
  EXPECT_EQ(kind.Grid.RowCount(), 4);
  EXPECT_EQ(kind.Grid.Cell(2, 1), "5.00");
  EXPECT_EQ(kind.Grid.Cell(4, 3), "Gravel");
  ASSERT_TRUE(kind.SavePicks(ovctSave));

  using R = std::vector<std::tuple<int, double, double>>;
  EXPECT_EQ(rows("Lithology", "LithTypeId", s.S1),
            (R{{s.Gravel, 0, 5}, {s.Silt, 5, 15}, {s.Gravel, 15, 20}, {s.Silt, 20, 30}, {s.Silt, 30, 45}}));
  EXPECT_EQ(rows("Lithology", "LithTypeId", s.S2), (R{{s.Gravel, 0, 0}, {s.Silt, 0, 0}, {s.Gravel, 0, 50}}));
}

OV_DB_PROVIDERS(ContactPickerTest);

}  // namespace
}  // namespace ov_test
