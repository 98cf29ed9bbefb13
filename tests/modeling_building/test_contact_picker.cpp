#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/program_variables.h"
#include "database/dm.h"
#include "model_building/contact_picker/pick_kinds.h"
#include "modeling_building/contact_picker_fixture.h"
#include "core/db/db_query.h"

namespace ov_test {
namespace {

// The pick kinds on the diagram sample: S-1 and S-2, 300 apart, each with
// Sand 0-10, Clay 10-25, Rock 25-40 and Gravel 0-20, Silt 20-40.
class ContactPickerTest : public ContactPickerProjectTest {
 protected:
  std::vector<TPick_Borehole> boreholes() const {
    return {{s.S1, "S-1", 0, 100, 50, 50}, {s.S2, "S-2", 300, 115, 50, 50}};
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
  ASSERT_EQ(kind.Legend,
            (std::vector<std::string>{"Sand Top", "Sand Base", "Clay Top", "Clay Base", "Rock Top", "Rock Base"}));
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
  db.Execute(
      "CREATE TRIGGER refuse_rock BEFORE INSERT ON [Stratigraphy] WHEN NEW.[StratTypeId] = " + std::to_string(s.Rock) +
      " AND NEW.[BhId] = " + std::to_string(s.S2) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(kind.SavePicks(ovctSave));
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S1), before1);
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S2), before2);
  EXPECT_FALSE(dm->ADOConnection1.InTransaction());
}

// A depth typed into the grid that reads as no number stops the save: the
// far-off depth it stands for must never reach the database, where a
// lithology interval from there would empty every interval above it.
TEST_P(ContactPickerTest, ADepthThatIsNoNumberStopsTheSaveAndLeavesTheDatabaseAsItWas) {
  const auto strat1 = rows("Stratigraphy", "StratTypeId", s.S1);
  const auto strat2 = rows("Stratigraphy", "StratTypeId", s.S2);
  const auto lith1 = rows("Lithology", "LithTypeId", s.S1);
  for (const char* text : {"abc", "12.5 m"}) {
    TStratPik strat = loaded_strat();
    tick(strat, {"Sand Base"});
    strat.ProcessPick(0, 8);
    strat.Grid.SetCell(3, 2, text);  // the clay top of S-2
    EXPECT_FALSE(strat.SavePicks(ovctSave)) << text;
    EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S1), strat1) << text;
    EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S2), strat2) << text;

    TLithPik lith;
    lith.Initialize();
    lith.LoadLegendData();
    lith.LoadBoreholeData(boreholes());
    lith.SelectCheckList(1);
    lith.ProcessPick(0, 30);
    lith.ProcessPick(0, 45);
    lith.Grid.SetCell(2, 1, text);
    EXPECT_FALSE(lith.SavePicks(ovctSave)) << text;
    EXPECT_EQ(rows("Lithology", "LithTypeId", s.S1), lith1) << text;
  }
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

TEST_P(ContactPickerTest, PicksAreDrawnAsBandsAndCorrelationLinesBetweenNeighbouringLogsOnly) {
  TStratPik kind = loaded_strat();
  kind.Log_Girth = {-5, 15};
  // S-1 keeps its sand (0-10) and clay (10-25); S-2 loses its clay base and
  // its rock top reads as no number; a keyboard row below S-2 is no log.
  kind.Grid.SetCell(4, 2, "");
  kind.Grid.SetCell(5, 2, "abc");
  kind.Grid.SetCell(1, 3, "1");
  kind.Grid.SetCell(2, 3, "2");
  const auto find = [](const std::vector<TPick_Shape>& shapes, TColor color, bool filled, int width) {
    std::vector<TPick_Shape> found;
    for (const TPick_Shape& shape : shapes)
      if (shape.Color == color && shape.Filled == filled && (filled || shape.Width == width)) found.push_back(shape);
    return found;
  };
  const TColor sand = kind.formation[0].Background, clay = kind.formation[1].Background;
  ASSERT_NE(sand, clay);
  using P = std::vector<xy_type>;
  const auto axis = kind.PlotPicks(false);
  ASSERT_EQ(find(axis, sand, true, 0).size(), 1u);
  EXPECT_EQ(find(axis, sand, true, 0)[0].Points, (P{{0, 90}, {0, 100}, {300, 115}, {300, 105}}));
  EXPECT_EQ(find(axis, sand, false, 3)[0].Points, (P{{0, 100}, {300, 115}}));
  EXPECT_EQ(find(axis, sand, false, 1)[0].Points, (P{{0, 90}, {300, 105}}));
  EXPECT_TRUE(find(axis, clay, true, 0).empty()) << "a band needs all four contacts";
  EXPECT_EQ(find(axis, clay, false, 3).size(), 1u);
  EXPECT_TRUE(find(axis, clay, false, 1).empty());
  EXPECT_TRUE(find(axis, kind.formation[2].Background, false, 3).empty()) << "a top that is no number";
  const auto edge = kind.PlotPicks(true);
  EXPECT_EQ(find(edge, sand, true, 0)[0].Points,
            (P{{-5, 90}, {-5, 100}, {15, 100}, {295, 115}, {315, 115}, {315, 105}, {295, 105}, {15, 90}}));
  EXPECT_EQ(find(edge, sand, false, 3)[0].Points, (P{{-5, 100}, {15, 100}, {295, 115}, {315, 115}}));
  for (const TPick_Shape& shape : edge)
    for (const xy_type& p : shape.Points) EXPECT_LE(p.x, 315) << "nothing beyond the last log";
}

TEST(ContactPickerDepthText, DepthsReadBackWhateverTheDecimalSignAndNoNumberIsFarOff) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"12.5", 12.5}, {"12,5", 12.5},    {" 7 ", 7},           {"+3", 3},        {"-2.25", -2.25},
      {"", -1.7E308}, {"abc", -1.7E308}, {"12.5 m", -1.7E308}, {"inf", -1.7E308}};
  for (const auto& [text, depth] : cases) EXPECT_DOUBLE_EQ(TPikKind::Depth_Of(text), depth) << text;
  TStratPik kind;
  kind.Decimals = 3;
  EXPECT_EQ(kind.Depth_Text(12.34567), "12.346");
  kind.Decimals = 0;
  EXPECT_EQ(kind.Depth_Text(12.5), "12");
}

// --- The engine: the traverse's boreholes side by side, picks back in the database ----------

TEST_P(ContactPickerTest, ThePickerLaysTheTraverseBoreholesOutAndItsWindowSavesStratigraphicPicks) {
  // The traverse runs from S-2 to S-1: the logs follow it, not the ids.
  dm->WriteSection({{350, 50}, {50, 50}});
  int windows = 0;
  Set_Contact_Picker_Window([&](TPicker_Session& session) {
    ++windows;
    EXPECT_EQ(session.Command, pick_contacts_command);
    EXPECT_NE(session.S2D, nullptr);
    EXPECT_GT(session.S2D->Items().size(), 1u) << "the logs are drawn on the page";
    EXPECT_FALSE(session.Hang_From_KB);
    EXPECT_DOUBLE_EQ(session.PikKind->Log_Girth.X_Min, -10);
    auto* kind = dynamic_cast<TStratPik*>(session.PikKind.get());
    EXPECT_NE(kind, nullptr);
    if (!kind || session.Boreholes.size() != 2) return false;
    EXPECT_EQ(session.Boreholes[0].Name, "S-2");
    EXPECT_DOUBLE_EQ(session.Boreholes[0].ProjectX, 0);
    EXPECT_EQ(session.Boreholes[1].Name, "S-1");
    EXPECT_DOUBLE_EQ(session.Boreholes[1].ProjectX, 300) << "map distance between the collars";
    EXPECT_DOUBLE_EQ(session.Boreholes[1].ProjectZ, 100);
    // What the window does with a click on S-1 at 13 below its collar.
    kind->Initialize();
    kind->LoadLegendData();
    kind->LoadBoreholeData(session.Boreholes);
    tick(*kind, {"Sand Base", "Clay Top"});
    kind->ProcessPick(1, 13);
    return kind->SavePicks(ovctSave);
  });
  // The logs at their distance along the traverse, hung at their elevations.
  TPicker picker(gridding, block_modeling, Read_Diagram_Options());
  picker.Pick = {0, 0, false};
  EXPECT_TRUE(picker.Process(pick_contacts_command));
  EXPECT_EQ(windows, 1);
  using R = std::vector<std::tuple<int, double, double>>;
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S1), (R{{s.Sand, 0, 13}, {s.Clay, 13, 25}, {s.Rock, 25, 40}}));
  EXPECT_EQ(rows("Stratigraphy", "StratTypeId", s.S2), (R{{s.Sand, 0, 10}, {s.Clay, 10, 25}, {s.Rock, 25, 40}}));
}

TEST_P(ContactPickerTest, TheLithologyPickerHangsTheLogsAtManualSpacingAndSavesIntervals) {
  Set_Contact_Picker_Window([&](TPicker_Session& session) {
    auto* kind = dynamic_cast<TLithPik*>(session.PikKind.get());
    EXPECT_NE(kind, nullptr);
    EXPECT_TRUE(session.Hang_From_KB);
    if (!kind || session.Boreholes.size() != 2) return false;
    EXPECT_DOUBLE_EQ(session.Boreholes[1].ProjectX, 120);
    EXPECT_DOUBLE_EQ(session.Boreholes[0].ProjectZ, 0) << "the logs hang from their collars at 0";
    kind->Initialize();
    kind->LoadLegendData();
    kind->LoadBoreholeData(session.Boreholes);
    kind->SelectCheckList(1);  // Silt
    kind->ProcessPick(1, 12);
    kind->ProcessPick(1, 18);
    return kind->SavePicks(ovctSave);
  });
  TPicker picker(gridding, block_modeling, Read_Diagram_Options());
  picker.Pick = {2, 120, true};
  EXPECT_TRUE(picker.Process(pick_lith_contacts_command));
  using R = std::vector<std::tuple<int, double, double>>;
  EXPECT_EQ(rows("Lithology", "LithTypeId", s.S2),
            (R{{s.Gravel, 0, 12}, {s.Silt, 12, 18}, {s.Gravel, 18, 20}, {s.Silt, 20, 40}}));
  EXPECT_EQ(rows("Lithology", "LithTypeId", s.S1), (R{{s.Gravel, 0, 20}, {s.Silt, 20, 40}}));
}

TEST_P(ContactPickerTest, ThePickerOpensNothingWithoutTwoBoreholesOrWithoutItsWindow) {
  int windows = 0;
  const auto window = [&](TPicker_Session&) { return ++windows > 0; };
  // Both vertices lie nearest S-1: one borehole only.
  dm->WriteSection({{50, 50}, {60, 60}});
  Set_Contact_Picker_Window(window);
  TPicker one(gridding, block_modeling, Read_Diagram_Options());
  EXPECT_FALSE(one.Process(pick_contacts_command));
  EXPECT_TRUE(said("You need at least two boreholes."));
  EXPECT_FALSE(one.Window_Shown);

  dm->WriteSection({{50, 50}, {350, 50}});
  Set_Contact_Picker_Window(nullptr);
  TPicker none(gridding, block_modeling, Read_Diagram_Options());
  EXPECT_FALSE(none.Process(pick_lith_contacts_command));
  EXPECT_TRUE(said("The contact picker window is not available yet in this build."));
  EXPECT_EQ(windows, 0);
}

OV_DB_PROVIDERS(ContactPickerTest);

}  // namespace
}  // namespace ov_test
