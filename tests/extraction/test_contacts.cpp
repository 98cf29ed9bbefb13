/*
 * Stores stratigraphy rows for a few boreholes, then checks three consumers of them: the
 * per-borehole sorting of units, the table of formations and the section panels drawn between two
 * holes. Sorted units are turned into a line of text, so that depths and contact flags can be
 * compared in one go. The inference switches decide what the sorting and the panels may fill in,
 * and the tests change them between calls to show the effect of each.
 */
#include <gtest/gtest.h>

#include "platform/errors/ov_error.h"
#include "database/client_dataset.h"
#include "extraction/extraction_db_fixture.h"
#include "modeling/extraction/formations.h"

namespace ov_test {
namespace {

class ContactTest : public StratigraphyTest {
 protected:
  // "type top-base flags" per unit, flags c (certain) and b (bogus) for top then base.
  TContact_Inference contacts;
  // Gives one entry per unit in the order returned. The %g format drops trailing zeros, so 10.0 to
  // 20.0 with both contacts certain reads "A 10-20 c-c-; ". A thickness that differs from base
  // minus top adds a marker instead of failing here.
  std::string units(int bhid, const TContact_Inference& inference) {
    TSorted_Strata strata;
    Sort_Strata_By_Depth(bhid, inference, strata, 30, 0);
    std::string text;
    auto name = [&](int type) { return type == A ? "A" : type == B ? "B" : type == C ? "C" : "?"; };
    auto flags = [](bool certain, bool bogus) { return std::string(certain ? "c" : "-") + (bogus ? "b" : "-"); };
    for (const TStrata_Unit& u : strata) {
      char range[64];
      std::snprintf(range, sizeof range, "%g-%g", u.Depth_1, u.Depth_2);
      text += std::string(name(u.Formation)) + " " + range + " " + flags(u.Depth_1_Certain, u.Depth_1_Bogus) +
              flags(u.Depth_2_Certain, u.Depth_2_Bogus) + (u.Thickness == u.Depth_2 - u.Depth_1 ? "" : " thickness!") +
              "; ";
    }
    return text;
  }
};

TEST_P(ContactTest, ContactInferenceCases) {
  struct TCase {
    const char* name;
    // The first number picks the type, 1 for A and otherwise C. An empty optional is stored as a
    // missing top or base.
    std::vector<std::tuple<int, std::optional<double>, std::optional<double>>> rows;
    TContact_Inference inference;
    const char* expected;
  };
  // A missing unit is inserted into the inferred list even when partial
  // contacts are not asked for.
  const TContact_Inference partial{true, false, false}, insert_only{false, false, true};
  // In the shared interval case A holds 10-20 and C only a base at 20, so the contact is put
  // halfway, at (10 + 20) / 2 = 15, and is flagged bogus on both sides. A contact taken from a
  // neighbour, by contrast, is neither certain nor bogus.
  const TCase cases[] = {
      {"both contacts stored", {{1, 10.0, 20.0}, {2, 20.0, 30.0}}, partial, "A 10-20 c-c-; C 20-30 c-c-; "},
      {"missing top inferred from the unit above",
       {{1, 10.0, 20.0}, {2, {}, 30.0}},
       partial,
       "A 10-20 c-c-; C 20-30 --c-; "},
      {"missing base inferred from the contact below",
       {{1, 10.0, {}}, {2, 20.0, 30.0}},
       partial,
       "A 10-20 c---; C 20-30 c-c-; "},
      {"two units claiming one interval share it",
       {{1, 10.0, 20.0}, {2, {}, 20.0}},
       partial,
       "A 10-15 c--b; C 15-20 -bc-; "},
      {"a missing unit is inserted with zero thickness",
       {{1, 10.0, 20.0}, {2, 20.0, 30.0}},
       insert_only,
       "A 10-20 c-c-; B 20-20 -b-b; C 20-30 c-c-; "},
      {"a row without depths is passed over", {{1, 10.0, 20.0}, {2, {}, {}}}, partial, "A 10-20 c-c-; "},
  };
  for (const TCase& c : cases) {
    // All cases use the same borehole, so rows left by the case before would join the next one.
    db.Execute("DELETE FROM [Stratigraphy]");
    for (const auto& [which, d1, d2] : c.rows) add_row(p.B1, which == 1 ? A : C, d1, d2);
    EXPECT_EQ(units(p.B1, c.inference), c.expected) << c.name;
  }
}

TEST_P(ContactTest, WithoutInferenceRowsAreListedAsStoredInTypeOrder) {
  // C is stored first, so the expected A before C cannot come from insertion order.
  add_row(p.B1, C, 20.0, {});
  add_row(p.B1, A, 10.0, 20.0);
  db.Execute("UPDATE [Stratigraphy] SET [D1DipDirection] = 45, [D1DipAngle] = 10 WHERE [StratTypeId] = :t",
             {{"t", TDbValue::Integer(A)}});
  // C's missing base reads as 0 while its thickness is 0 and not 0 - 20, hence the expected
  // marker.
  EXPECT_EQ(units(p.B1, {}), "A 10-20 c-c-; C 20-0 c--- thickness!; ");
  TSorted_Strata strata;
  Sort_Strata_By_Depth(p.B1, {}, strata, 30, 2);
  ASSERT_EQ(strata.size(), 2u);
  EXPECT_DOUBLE_EQ(strata[0].Depth_1, 8);  // the offset is subtracted
  EXPECT_DOUBLE_EQ(strata[0].DipDirection1, 45);
  EXPECT_DOUBLE_EQ(strata[0].DipAngle1, 10);
  // Only the top's orientation was updated; -1E27 stands for a value that is absent.
  EXPECT_DOUBLE_EQ(strata[0].DipAngle2, -1E27);
  EXPECT_DOUBLE_EQ(strata[1].Thickness, 0);  // no base
  // The list still holds two units here, so an empty result also shows that old entries are
  // removed.
  Sort_Strata_By_Depth(p.A2, {true, false, false}, strata, 20, 0);
  EXPECT_TRUE(strata.empty());
}

TEST_P(ContactTest, FormationTable) {
  const TFormations formations;
  ASSERT_EQ(formations.Count(), 3);
  EXPECT_EQ(formations.GetFormation(1).Name, "B");
  EXPECT_EQ(formations.GetFormation(1).Overlying_unit, 0);
  EXPECT_EQ(formations.GetFormation(2).Underlying_unit, -1);
  EXPECT_EQ(formations.IndexOf("c"), 2);
  EXPECT_EQ(formations.Formation_Number("c"), C);
  EXPECT_EQ(formations.Formation_Name(B), "B");
  EXPECT_EQ(formations.Formation_Number("D"), -1);
  // The message text is checked too, which EXPECT_THROW alone would not do. Index 3 is one past
  // the last of three.
  try {
    formations.GetFormation(3);
    FAIL() << "no exception";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (3)");
  }
}

TEST_P(ContactTest, SectionPanelsByPresentContacts) {
  // B-1: A 10-20, C 20-30. C-3: C 2-8 only. Type B is missing in both.
  add_row(p.B1, A, 10.0, 20.0);
  add_row(p.B1, C, 20.0, 30.0);
  add_row(p.C3, C, 2.0, {});
  const std::unique_ptr<TClientDataSet> locations = dm->BoreHoleData(false, "", "");
  TCorrelated_Panels panels;
  Infer_Stratigraphic_Contacts(*locations, p.B1, p.C3, 0, 51, 0, 100, 10, 0, true, contacts, panels);
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].Formation, A);
  EXPECT_EQ(panels[0].Correlation_Type, West_Correlation);
  // Depths become elevations below 51 at B-1: 51 - 10 = 41 and 51 - 20 = 31, with 36 midway.
  EXPECT_DOUBLE_EQ(panels[0].NW.Y, 41);
  EXPECT_DOUBLE_EQ(panels[0].SW.Y, 31);
  EXPECT_DOUBLE_EQ(panels[0].Mid.Y, 36);
  EXPECT_DOUBLE_EQ(panels[0].Mid.X, 50);
  EXPECT_EQ(panels[1].Formation, C);
  EXPECT_EQ(panels[1].Correlation_Type, NW_Correlation);  // C-3's base is not stored
  // C-3 starts at 10, so a top at depth 2 lies at 8.
  EXPECT_DOUBLE_EQ(panels[1].NE.Y, 8);

  // Partial contacts inferred: C-3's base becomes its total depth.
  contacts.Infer_Partial = true;
  panels.clear();
  Infer_Stratigraphic_Contacts(*locations, p.B1, p.C3, 0, 51, 0, 100, 10, 0, true, contacts, panels);
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[1].Correlation_Type, Full_Correlation);
  EXPECT_DOUBLE_EQ(panels[1].SE.Y, 0);
}

TEST_P(ContactTest, InsertedUnitsGiveContactsOnlyWhenMissingContactsAreInferred) {
  add_row(p.B1, A, 10.0, 20.0);
  add_row(p.B1, C, 20.0, 30.0);
  add_row(p.C3, B, 2.0, 8.0);
  contacts.Insert_Missing_Units = true;
  const std::unique_ptr<TClientDataSet> locations = dm->BoreHoleData(false, "", "");
  // Reads the switches by reference and starts with an empty panel list, so each call reflects the
  // settings of that moment.
  auto type_of_b = [&] {
    TCorrelated_Panels panels;
    Infer_Stratigraphic_Contacts(*locations, p.B1, p.C3, 0, 51, 0, 100, 10, 0, true, contacts, panels);
    for (const TCorrelated_Panel& panel : panels)
      if (panel.Formation == B) return panel.Correlation_Type;
    return No_Correlation;
  };
  EXPECT_EQ(type_of_b(), East_Correlation);
  // Uncertain contacts count once partial contacts are inferred, made-up
  // ones only when missing contacts are inferred too.
  contacts.Infer_Partial = true;
  EXPECT_EQ(type_of_b(), East_Correlation);
  contacts.Infer_Missing = true;
  EXPECT_EQ(type_of_b(), Full_Correlation);
}

OV_DB_PROVIDERS(ContactTest);

}  // namespace
}  // namespace ov_test
