/*
 * Checks how a set of borehole criteria becomes an SQL statement with bound parameters and a
 * readable summary, and what running that statement does to the Enabled flags of the Location
 * table. The first group of tests needs no database: it hands BuildSQL a hand-made context and
 * compares the text after the subquery's WHERE, the parameters and the summary lines. The second
 * group runs on a sample project, where Run builds the context from the open project, executes the
 * statement in select or filter mode, and the test reads the flags back. Flags persist between
 * runs inside one test, so later expectations there can depend on earlier runs.
 */
#include <gtest/gtest.h>

#include "borehole_manager/borehole_selection.h"
#include "borehole_manager/manager_fixture.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/scoped_format_settings.h"

namespace ov_test {
namespace {

// Fields are given as "Name=Type" strings. Field conditions are checked against this list, while
// the fixed criteria are not: the tests use Elevation although it is not listed here. The polygon
// callbacks stay unset, so a test with a polygon region has to supply them.
TSelectionContext Plain_Context() {
  TSelectionContext context;
  context.LocationFields = {"Name=String", "Easting=Float", "Enabled=Boolean", "Comments=String"};
  return context;
}

// The part of the statement after the subquery's WHERE.
std::string Where_Of(const TSelectionStatement& s) {
  // The last " WHERE " belongs to the subquery. The match is 7 characters long, so the condition
  // starts at `at + 7`; the length `size - at - 8` stops one character early and so drops the
  // parenthesis that closes the subquery. A text ending in " WHERE (LithTypeId=4))" gives
  // "(LithTypeId=4)".
  const size_t at = s.Text.rfind(" WHERE ");
  return at == std::string::npos ? std::string() : s.Text.substr(at + 7, s.Text.size() - at - 8);
}

std::string Param(const TSelectionStatement& s, const std::string& name) {
  for (const TDbParam& p : s.Params)
    if (p.Name == name) return p.Value.AsString();
  return "<none>";
}

// `updates` is 0 for values inside the range and 1 for values outside it.
struct TRangeCase {
  std::string from, to;
  int updates;
  std::string where, summary;
};

// The outside setting negates a range only when both bounds are given and differ. Equal bounds
// give the same equality under 0 and 1, and a single bound stays a plain <= or >=. An omitted
// lower bound does not use up a parameter number: with "" and "200" the upper bound is :p1.
TEST(BoreholeSelectionStatement, RangeRuleGivesEqualBetweenAndOneSidedForms) {
  const TRangeCase cases[] = {
      {"100", "100", 0, "(L.[Easting] = :p1)", "Easting values equal to 100"},
      {"100", "100", 1, "(L.[Easting] = :p1)", "Easting values equal to 100"},
      {"100", "200", 0, "(L.[Easting] Between :p1 and :p2)", "Easting values inside the range from 100 to 200"},
      {"100", "200", 1, "NOT (L.[Easting] Between :p1 and :p2)", "Easting values outside the range from 100 to 200"},
      {"", "200", 1, "(L.[Easting] <= :p1)", "Easting values less than or equal to 200"},
      {"100", "", 1, "(L.[Easting] >= :p1)", "Easting values greater than or equal to 100"},
  };
  for (const TRangeCase& c : cases) {
    TBoreholeCriteria criteria;
    criteria.Surface = true;
    criteria.Easting = {c.from, c.to};
    criteria.Updates = c.updates;
    const TSelectionStatement s = BuildSQL(criteria, Plain_Context());
    EXPECT_EQ(Where_Of(s), c.where) << c.from << ".." << c.to;
    // Entry 0 of the summary is the heading and entry 1 is blank, so the first criterion stands at
    // index 2.
    EXPECT_EQ(BuildSummary(criteria).at(2), c.summary);
  }
}

// With a decimal comma in force "1,5" must arrive as 1.5, and text that is no number, "abc",
// counts as 0 instead of raising an error. Because "abc" is not blank it still counts as a bound,
// hence Between and not a one-sided form.
TEST(BoreholeSelectionStatement, NumbersAreReadInTheUsersFormatAndBound) {
  ScopedFormatSettings comma(comma_settings());
  TBoreholeCriteria criteria;
  criteria.Vertical = true;
  criteria.Elevation = {"1,5", "abc"};
  const TSelectionStatement s = BuildSQL(criteria, Plain_Context());
  EXPECT_EQ(Where_Of(s), "(L.[Elevation] Between :p1 and :p2)");
  EXPECT_DOUBLE_EQ(s.Params.at(0).Value.AsFloat(), 1.5);
  EXPECT_DOUBLE_EQ(s.Params.at(1).Value.AsFloat(), 0);
  // The typed text must not appear in the statement; the number travels as a parameter,
  // independent of how the user writes decimals.
  EXPECT_EQ(s.Text.find("1,5"), std::string::npos);
}

// Each further join puts the FROM clause built so far in parentheses, so the order is Lithology
// first, then Stratigraphy around it. Type ids are written into the condition directly, which is
// why no parameters are checked here.
TEST(BoreholeSelectionStatement, JoinsWrapTheExpressionSoFar) {
  TBoreholeCriteria criteria;
  criteria.Lithology = criteria.Stratigraphy = true;
  criteria.LithType = {true, 4, "Clay"};
  criteria.StratType = {true, 7, "Top"};
  const TSelectionStatement s = BuildSQL(criteria, Plain_Context());
  EXPECT_NE(s.Text.find("FROM ( [Location] L INNER JOIN [Lithology] Lt ON L.BhId=Lt.BhId  ) INNER JOIN "
                        "[Stratigraphy] S ON L.BhId=S.BhId \r\n WHERE (LithTypeId=4) AND (StratTypeId=7)"),
            std::string::npos)
      << s.Text;
  // rfind with start position 0 can match at the beginning only, so this is a prefix test.
  EXPECT_EQ(s.Text.rfind("UPDATE [Location] \r\nSET [Enabled] = :Enabled", 0), 0u);
}

// Choosing a time data type alone is not a criterion, since no value or date limits it. A water
// level is different: the aquifer type by itself is enough. TimeType stays set for the second
// build, and the last check shows that it brings in no tmInterval table.
TEST(BoreholeSelectionStatement, DataCriteriaNeedAValueOrDateExceptWaterLevel) {
  TBoreholeCriteria criteria;
  criteria.TimeData = true;
  criteria.TimeType = {true, 3, "Level"};
  EXPECT_FALSE(BuildSQL(criteria, Plain_Context()).HasCriteria);
  criteria.WaterLevel = true;
  criteria.AquiferType = {true, 9, "Upper"};
  const TSelectionStatement s = BuildSQL(criteria, Plain_Context());
  EXPECT_NE(s.Text.find("INNER JOIN [Aquifer] A ON L.BhId=A.BhId"), std::string::npos);
  EXPECT_EQ(Where_Of(s), "(AquiferTypeId=9)");
  EXPECT_EQ(s.Text.find("tmInterval"), std::string::npos);
}

TEST(BoreholeSelectionStatement, FieldConditionsCheckTheFieldAndBindTheValue) {
  TBoreholeCriteria criteria;
  criteria.OptionalFields = true;
  // Operator 7 is NOT LIKE and 0 is equality. "comments" matches the listed field without regard
  // to letter case, and the statement takes the listed spelling [Comments], while the summary
  // keeps the spelling typed by the user.
  criteria.Conditions = {{"comments", 7, "x' OR '1'='1", ""}, {"Enabled", 0, "True", ""}};
  const TSelectionStatement s = BuildSQL(criteria, Plain_Context());
  EXPECT_EQ(Where_Of(s), "NOT (L.[Comments] LIKE :p1) AND (L.[Enabled] = :p2)");
  EXPECT_EQ(Param(s, "p1"), "x' OR '1'='1");
  // Enabled is listed as Boolean, so the text "True" is converted before it is bound.
  EXPECT_TRUE(s.Params.at(1).Value.AsBoolean());
  EXPECT_EQ(BuildSummary(criteria).at(2), "comments NOT LIKE x' OR '1'='1");

  // A field name becomes part of the statement text and cannot be bound, so a name outside the
  // context's list is refused. "Depth" is a well-formed name that is simply not listed.
  for (const char* field : {"Depth", "Name] = 1 OR [Name", ""}) {
    criteria.Conditions = {{field, 0, "1", ""}};
    EXPECT_THROW(BuildSQL(criteria, Plain_Context()), EOvError) << field;
  }
  // A value that cannot be read as the field's type raises an error, unlike the number ranges,
  // where unreadable text becomes 0.
  criteria.Conditions = {{"Enabled", 0, "maybe", ""}};
  EXPECT_THROW(BuildSQL(criteria, Plain_Context()), EOvError);
}

// A two-digit year format would lose the century if a date passed through it as text: 1965 and
// 2065 both end in 65. The bound value is therefore compared as a date number, not as formatted
// text.
TEST(BoreholeSelectionStatement, DateConditionsKeepTheirCenturyUnderATwoDigitYearFormat) {
  TFormatSettings two_digit_year = us_settings();
  two_digit_year.ShortDateFormat = "m/d/yy";
  ScopedFormatSettings format(two_digit_year);
  TSelectionContext context = Plain_Context();
  // Only a field listed as Datetime has its value read as a date, so the plain context is extended
  // here.
  context.LocationFields.push_back("Drilled=Datetime");
  struct TDateCase {
    const char* value;
    int year, month, day;  // 0: the value is refused
  } const cases[] = {
      {"1965-05-01 00:00:00", 1965, 5, 1},  // the stored form the dialog hands over
      {"2065-05-01 00:00:00", 2065, 5, 1},
      {"5/1/1965", 1965, 5, 1},             // typed in the user's format with the full year
      {"1965-13-01 00:00:00", 0, 0, 0},
      {"x'; DELETE FROM Location; --", 0, 0, 0},
  };
  for (const TDateCase& c : cases) {
    TBoreholeCriteria criteria;
    criteria.OptionalFields = true;
    // Operator 1 is "less than", as the expected condition shows.
    criteria.Conditions = {{"Drilled", 1, c.value, ""}};
    if (c.year == 0) {
      EXPECT_THROW(BuildSQL(criteria, context), EOvError) << c.value;
      continue;
    }
    const TSelectionStatement s = BuildSQL(criteria, context);
    EXPECT_EQ(Where_Of(s), "(L.[Drilled] < :p1)") << c.value;
    double expected = 0;
    ASSERT_TRUE(Try_Encode_Date(c.year, c.month, c.day, expected));
    EXPECT_DOUBLE_EQ(s.Params.at(0).Value.AsDateTime(), expected) << c.value;
  }
}

TEST(BoreholeSelectionStatement, PolygonWithoutBoreholesIsAnError) {
  TSelectionContext context = Plain_Context();
  // The callback below captures this list by reference, so assigning to it later changes what the
  // same context reports without building a new one.
  std::vector<std::pair<int, std::string>> inside;
  context.PolygonExists = [](const std::string& table) { return table == "Lease"; };
  context.PolygonBoreholes = [&inside](const std::string&) { return inside; };
  TBoreholeCriteria criteria;
  criteria.Surface = true;
  criteria.Region = srPolygon;
  criteria.PolygonTable = "Lease";
  // try and catch are used in place of EXPECT_THROW because the message is compared too. FAIL
  // catches the case where no exception comes.
  try {
    BuildSQL(criteria, context);
    FAIL() << "no error";
  } catch (const EOvError& e) {
    EXPECT_STREQ(e.what(), "Polygon \"Lease\" has no boreholes in it!");
  }
  inside = {{3, "O'Neil 1"}, {5, "B-2"}};
  // With Updates at 1 the id list is negated, as a two-sided range is. The ids go into the text,
  // whereas PolygonNames quotes names and doubles an apostrophe inside them: O'Neil 1 becomes
  // 'O''Neil 1'.
  criteria.Updates = 1;
  EXPECT_EQ(Where_Of(BuildSQL(criteria, context)), "(L.[BhId] NOT IN (3,5))");
  EXPECT_EQ(PolygonNames(inside), "('O''Neil 1','B-2')");
  // A polygon table that does not exist leaves the region out of the criteria instead of raising
  // the error for an empty polygon.
  criteria.PolygonTable = "Other";
  EXPECT_FALSE(BuildSQL(criteria, context).HasCriteria);
}

TEST(BoreholeSelectionSummary, NothingCheckedSaysNoCriteria) {
  TBoreholeCriteria criteria;
  criteria.Surface = true;  // checked but empty
  EXPECT_EQ(BuildSummary(criteria), std::vector<std::string>{"No criteria has been selected."});
  // Selection 1 means disable. Surface is still checked with empty bounds and contributes no line,
  // so Total Depth comes first after the heading.
  criteria.Selection = 1;
  criteria.Vertical = true;
  criteria.TotalDepth = {"", "30"};
  EXPECT_EQ(BuildSummary(criteria), (std::vector<std::string>{"Boreholes will be Disabled for the following criteria:",
                                                              "", "Total Depth values less than or equal to 30"}));
}

// --- On the sample project, both providers ---------------------------------------------------

class BoreholeSelectionRun : public ManagerProjectTest {
 protected:
  // Returns the row count of the run, or -1 when the criteria select nothing to test for. The
  // context is read from the project at each call, so columns or rows added beforehand are taken
  // into account.
  int Run(const TBoreholeCriteria& criteria, TOVScreenMode mode, std::string* status = nullptr) {
    std::string text;
    const int rows = Run_Borehole_Selection(*dm, mode, BuildSQL(criteria, Project_Selection_Context(*dm)), text);
    if (status) *status = text;
    return rows;
  }
};

TEST_P(BoreholeSelectionRun, SelectModeChangesOnlyTheBoreholesInRange) {
  TBoreholeCriteria criteria;
  criteria.Surface = true;
  criteria.Easting = {"50", "150"};
  // Select mode writes the chosen state to the matching boreholes and leaves the rest alone. B-1
  // is the one inside 50 to 150 and is disabled; C-3 keeps its 1.
  criteria.Selection = 1;
  std::string status;
  EXPECT_EQ(Run(criteria, ovsmSelect, &status), 1);
  EXPECT_EQ(status, "    1 records updated");
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|0", "C-3|1"}));

  criteria.Updates = 1;  // outside 50..150, enable
  criteria.Selection = 0;
  Run(criteria, ovsmSelect);
  // A-2 and C-3 lie outside the range and are enabled. B-1 keeps the 0 from the first run because
  // it is inside.
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|1", "B-1|0", "C-3|1"}));
}

// Filter mode decides the flag of each borehole: matching ones become enabled and the others
// disabled, whatever they were before.
TEST_P(BoreholeSelectionRun, FilterModeEnablesOnlyMatchingBoreholesThroughJoins) {
  TBoreholeCriteria criteria;
  criteria.IntervalData = true;
  criteria.IntervalType = {true, sample.Gold, "Gold"};
  criteria.IntervalValue = {"2", ""};
  Run(criteria, ovsmFilter);
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|1", "B-1|1", "C-3|0"}));

  // Resetting the whole structure matters, since the interval criteria would otherwise stay in
  // force and be combined with the new ones.
  criteria = {};
  criteria.Vertical = true;
  criteria.Elevation = {"", "45"};
  criteria.TimeData = true;
  criteria.TimeType = {true, sample.Level, "Level"};
  double from = 0, to = 0;
  ASSERT_TRUE(Try_Encode_Date(2020, 1, 15, from) && Try_Encode_Date(2020, 3, 1, to));
  criteria.TimeDate = {true, true, from, to};
  Run(criteria, ovsmFilter);  // B-1 has the dates but stands at 50
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|0", "C-3|0"}));
  // Both criteria must hold together. Raising the limit from 45 to 55 admits B-1 at 50, while A-2
  // at 40 passes the elevation in both runs and fails on the dates.
  criteria.Elevation = {"", "55"};
  Run(criteria, ovsmFilter);
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|1", "C-3|0"}));
}

TEST_P(BoreholeSelectionRun, FieldConditionsAndCircleOnTheProject) {
  TBoreholeCriteria criteria;
  criteria.OptionalFields = true;
  // Operator 6 is LIKE; the lower-case pattern "b%" still finds B-1.
  criteria.Conditions = {{"Name", 6, "b%", ""}};
  Run(criteria, ovsmFilter);
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|1", "C-3|0"}));

  criteria.Conditions = {{"Name", 0, "x' OR '1'='1", ""}};
  // Zero matches is a valid result: the filter ran and disabled all three boreholes. It differs
  // from -1, where the flags are left untouched.
  EXPECT_EQ(Run(criteria, ovsmFilter), 0);
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|0", "C-3|0"}));

  criteria = {};
  criteria.Surface = true;
  criteria.Region = srCircle;
  criteria.CircleEasting = "0";
  criteria.CircleNorthing = "0";
  criteria.Radius = "250";  // C-3 at 0 and B-1 at 223.6; A-2 at 316.2
  Run(criteria, ovsmFilter);
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|1", "C-3|1"}));
}

// The engine refuses without a word; the dialog that asked says so (test_select_dialog).
TEST_P(BoreholeSelectionRun, NoCriteriaChangesNothingInEitherModeAndAsksNothing) {
  // Taken once before both modes, so a change made in the first pass also shows in the second.
  const std::vector<std::string> before = Flags();
  for (const TOVScreenMode mode : {ovsmSelect, ovsmFilter}) {
    TBoreholeCriteria criteria;
    criteria.Lithology = true;  // "- none -"
    EXPECT_EQ(Run(criteria, mode), -1);
    EXPECT_EQ(Flags(), before) << "a filter without criteria must not disable every borehole";
  }
  EXPECT_TRUE(messages.seen.empty());
}

// A user's field in a data table may share a name with a Location column.
TEST_P(BoreholeSelectionRun, LocationColumnsAreNotConfusedWithAJoinedTablesField) {
  // The added column holds 100 in all interval rows. If the condition read that column instead of
  // Location's, 100 >= 45 would let A-2 through as well.
  db.Execute("ALTER TABLE [Interval] ADD COLUMN [Elevation] DOUBLE");
  db.Execute("UPDATE [Interval] SET [Elevation] = 100");
  TBoreholeCriteria criteria;
  criteria.Vertical = true;
  criteria.Elevation = {"45", ""};  // B-1 stands at 50, A-2 at 40
  criteria.IntervalData = true;
  criteria.IntervalType = {true, sample.Gold, "Gold"};
  criteria.IntervalValue = {"2", ""};  // B-1 and A-2
  Run(criteria, ovsmFilter);
  EXPECT_EQ(Flags(), (std::vector<std::string>{"A-2|0", "B-1|1", "C-3|0"}));
}

// Names from users and imported files reach the condition as plain text:
// quotes, brackets, semicolons, blanks and letters beyond ASCII select the
// one borehole so named (letter case ignored for A-Z, as names compare),
// and nothing else in the table changes.
TEST_P(BoreholeSelectionRun, OddBoreholeNamesAreMatchedAsPlainText) {
  // All are inserted disabled, so a name that appears among the enabled ones was put there by the
  // filter.
  const char* const odd[] = {"x'; DELETE FROM Location; --", "a]b", "O'Neil [1]", "two  blanks", "Bohrung Ö1"};
  for (const char* name : odd)
    db.Execute("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc]) VALUES (:n, :e, :e)",
               {{"n", TDbValue::Text(name)}, {"e", TDbValue::Boolean(false)}});
  // Counted after the inserts; the same number after each case shows that text such as "DELETE
  // FROM Location" was compared and not executed.
  const std::int64_t rows = Count("Location");
  struct TNameCase {
    int op;  // 0 equal to, 6 LIKE
    const char* value;
    const char* selected;  // empty: none
  } const cases[] = {
      {0, "X'; delete from location; --", "x'; DELETE FROM Location; --"},
      {0, "a]b", "a]b"},
      {6, "%]b", "a]b"},
      {0, "o'neil [1]", "O'Neil [1]"},
      {6, "O'Neil [%", "O'Neil [1]"},
      {0, "two  blanks", "two  blanks"},
      {0, "two blanks", ""},
      {0, "bohrung Ö1", "Bohrung Ö1"},
      {0, "a' OR '1'='1", ""},
  };
  // No reset is needed between cases, because a filter run sets the flags of matching and
  // non-matching boreholes alike. In the LIKE cases the brackets stand for themselves: "O'Neil [%"
  // finds "O'Neil [1]".
  for (const TNameCase& c : cases) {
    TBoreholeCriteria criteria;
    criteria.OptionalFields = true;
    criteria.Conditions = {{"Name", c.op, c.value, ""}};
    Run(criteria, ovsmFilter);
    EXPECT_EQ(Rows("SELECT [Name] FROM [Location] WHERE [Enabled] = :e", {{"e", TDbValue::Boolean(true)}}),
              *c.selected ? std::vector<std::string>{c.selected} : std::vector<std::string>{})
        << c.value;
    EXPECT_EQ(Count("Location"), rows) << c.value;
  }
}

// A TEST_P suite runs only when it is instantiated; this does so for the database providers.
OV_DB_PROVIDERS(BoreholeSelectionRun);

}  // namespace
}  // namespace ov_test
