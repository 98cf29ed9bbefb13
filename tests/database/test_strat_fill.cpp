#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/project_db_fixture.h"

namespace {

using ov_test::ProjectDbTest;

class StratFill : public ProjectDbTest {
 protected:
  ov_test::TSampleProject p;
  TDbValue a, b, c;

  // Types A, B (not in the legend), C in that order. B-1 has A 0-10 and
  // C 10-20, C-3 only C 10-20, A-2 A 0-5 followed by A 5-10.
  void Open() {
    p = Open_Sample();
    auto type = [&](const std::string& name, double g, bool legend) {
      db.Execute("INSERT INTO [StratType] ([Name], [GValue], [ShowInLegend]) VALUES (:n, :g, :l)",
                 {{"n", TDbValue::Text(name)}, {"g", TDbValue::Real(g)}, {"l", TDbValue::Boolean(legend)}});
      return Scalar("SELECT [StratTypeId] FROM [StratType] WHERE [Name] = :n", {{"n", TDbValue::Text(name)}});
    };
    a = type("A", 1, true);
    b = type("B", 2, false);
    c = type("C", 3, true);
    auto layer = [&](int bh, const TDbValue& t, double d1, double d2) {
      db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
                 {{"b", TDbValue::Integer(bh)}, {"t", t}, {"d1", TDbValue::Real(d1)}, {"d2", TDbValue::Real(d2)}});
    };
    layer(p.B1, a, 0, 10);
    layer(p.B1, c, 10, 20);
    layer(p.C3, c, 10, 20);
    layer(p.A2, a, 0, 5);
    layer(p.A2, a, 5, 10);
    // The layers' own inserts marked their boreholes; which ones the fill
    // marks is what is looked at.
    db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :s", {{"s", TDbValue::Boolean(false)}});
  }
  std::vector<std::string> Layers(int bh) {
    return Rows("SELECT T.[Name], S.[Depth1], S.[Depth2] FROM [Stratigraphy] S INNER JOIN [StratType] T ON "
                "T.[StratTypeId] = S.[StratTypeId] WHERE S.[BhId] = :b ORDER BY T.[GValue]",
                {{"b", TDbValue::Integer(bh)}});
  }
  bool Stale(int bh) {
    return Scalar("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(bh)}})
        .AsBoolean();
  }
};

TEST_P(StratFill, missing_types_become_zero_thickness_layers) {
  Open();
  // Only legend types, and none above the uppermost layer: nothing to add,
  // but the repeated type is reported.
  std::vector<std::string> list;
  dm->FillStratigraphy(false, list, true, false);
  EXPECT_EQ(list, (std::vector<std::string>{"BoreHole: A-2", "  Duplicate stratigraphic layer \"A\""}));
  EXPECT_EQ(Layers(p.B1), (std::vector<std::string>{"A|0|10", "C|10|20"}));

  list.clear();
  dm->FillStratigraphy(true, list, true, true);
  EXPECT_EQ(list, (std::vector<std::string>{"BoreHole: A-2", "  Duplicate stratigraphic layer \"A\"", "BoreHole: B-1",
                                            "  \"B\" stratigraphic layer added with depth = 10.", "BoreHole: C-3",
                                            "  \"A\" stratigraphic layer added with depth = 0.",
                                            "  \"B\" stratigraphic layer added with depth = 0."}));
  EXPECT_EQ(Layers(p.B1), (std::vector<std::string>{"A|0|10", "B|10|10", "C|10|20"}));
  EXPECT_EQ(Layers(p.C3), (std::vector<std::string>{"A|0|0", "B|0|0", "C|10|20"}));
  EXPECT_EQ(Layers(p.A2).size(), 2u);
  EXPECT_TRUE(Stale(p.B1));
  EXPECT_TRUE(Stale(p.C3));
  EXPECT_FALSE(Stale(p.A2));

  // Everything is in place now: only the duplicate is left to report.
  list.clear();
  dm->FillStratigraphy(true, list, true, true);
  EXPECT_EQ(list.size(), 2u);
}

TEST_P(StratFill, without_zero_thickness_layers_nothing_is_inserted) {
  Open();
  std::vector<std::string> list;
  dm->FillStratigraphy(true, list, false, true);
  EXPECT_EQ(list, (std::vector<std::string>{"BoreHole: A-2", "  Duplicate stratigraphic layer \"A\""}));
  EXPECT_EQ(Count("Stratigraphy"), 5);
}

INSTANTIATE_TEST_SUITE_P(Providers, StratFill, ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         ::ov_test::Provider_Test_Name);

}  // namespace
