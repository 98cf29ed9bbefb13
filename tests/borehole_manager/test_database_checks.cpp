#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "borehole_manager/database_checks.h"
#include "borehole_manager/manager_fixture.h"
#include "core/html_message.h"
#include "core/text_utilities.h"
#include "platform/errors/ov_error.h"

namespace ov_test {
namespace {

class DatabaseChecks : public ManagerProjectTest {
 protected:
  std::vector<std::string> Depths() { return Rows("SELECT [Name], [TotalDepth] FROM [Location] ORDER BY [Name]"); }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// Sample data: A-2 reaches 10 (Gold), B-1 10 (Gold), C-3 4 (Gold); total
// depths 20, 30 and 10.
TEST_P(DatabaseChecks, TotalDepthRuleReportsRaisesOrSets) {
  std::vector<std::string> lines;
  FixTD({"Interval", "Point"}, 0, lines);  // 0 counts as report only
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "<p><u>Total Depth Consistency</u></p>");
  EXPECT_EQ(lines[1], "Borehole 'B-1': Total Depth is set to 30, data extends to 10. - was not changed.<br>");
  EXPECT_EQ(Depths(), (std::vector<std::string>{"A-2|20", "B-1|30", "C-3|10"}));

  db.Execute("UPDATE [Location] SET [TotalDepth] = 2 WHERE [Name] = 'C-3'");
  lines.clear();
  FixTD({"Interval"}, 1, lines);  // raise only: C-3 from 2 to 4
  EXPECT_EQ(Depths(), (std::vector<std::string>{"A-2|20", "B-1|30", "C-3|4"}));
  EXPECT_EQ(lines.back(), "Borehole 'C-3': Total Depth is set to 2, data extends to 4. - changed to 4<br>");

  lines.clear();
  FixTD({"Interval"}, 2, lines);
  EXPECT_EQ(Depths(), (std::vector<std::string>{"A-2|10", "B-1|10", "C-3|4"}));
  lines.clear();
  FixTD({"Interval"}, 2, lines);
  EXPECT_EQ(lines, std::vector<std::string>{"<p>No change was necessary to Total Depth fields.</p>"});

  // A table without a page is not looked at: with none, every depth is 0.
  lines.clear();
  FixTD({}, 3, lines);
  EXPECT_EQ(lines.size(), 4u);

  // Setting never takes a borehole without rows in the tables to 0: C-3
  // has no P-Data.
  db.Execute("UPDATE [Location] SET [TotalDepth] = 10 WHERE [Name] = 'C-3'");
  lines.clear();
  FixTD({"Point"}, 2, lines);
  EXPECT_EQ(Depths(), (std::vector<std::string>{"A-2|3", "B-1|2", "C-3|10"}));
  EXPECT_EQ(lines.back(), "Borehole 'C-3': Total Depth is set to 10, data extends to 0. - was not changed.<br>");
}

TEST_P(DatabaseChecks, DataIntegrityWritesTheTextAndHtmlReports) {
  TDataIntegrityOptions options;
  options.CheckTD = true;
  options.DupIData = true;
  std::vector<std::string> plain, shown;
  TLst report;
  report.Lst = &plain;
  Check_Data_Integrity(options, project.string(), "Site", report, shown);
  EXPECT_EQ(shown.front(), "<p><b><u>Check Data Integrity Results</u></b></p>");
  EXPECT_NE(shown.back().find("CheckDataIntegrityResults.txt"), std::string::npos);

  const std::string text = Read(project / "CheckDataIntegrityResults.txt");
  EXPECT_EQ(text.find('<'), std::string::npos) << text;
  EXPECT_NE(text.find("Project: Site"), std::string::npos);
  EXPECT_NE(text.find("Total Depth Consistency"), std::string::npos);
  EXPECT_NE(text.rfind("Version Info - Program"), std::string::npos);
  const std::string html = Read(project / "CheckDataIntegrityResults.html");
  EXPECT_EQ(html.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 3.2//EN\"><html><head><title>", 0), 0u);
  EXPECT_EQ(html.substr(html.size() - 9), "</body>\r\n");
  EXPECT_EQ(html.find("Saved to file"), std::string::npos);
}

// Stops the coordinate calculation when the progress window reaches a
// borehole, as the window's Cancel button does.
class TCancellingFace : public TRecordingZardozFace {
 public:
  std::string cancel_at;
  void Show_Line(const std::string& text) override {
    TRecordingZardozFace::Show_Line(text);
    // A borehole computed on its own path, or the boreholes without survey
    // stations (B-1 among them) computed at once.
    const bool at_borehole = text == "Calculating XYZ Values for '" + cancel_at + "'.";
    const bool at_straight = text.find("boreholes without survey stations") != std::string::npos;
    if (at_borehole || at_straight) Zardoz_Cancelled = true;
  }
};

// A cancelled coordinate calculation is one line of the report: the checks
// after it still run and both report files are written.
TEST_P(DatabaseChecks, CancelledCoordinatesAreReportedAndTheCheckGoesOn) {
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :Stale WHERE [Name] = 'B-1'", {{"Stale", TDbValue::Boolean(true)}});
  TCancellingFace cancelling;
  cancelling.cancel_at = "B-1";
  Set_Zardoz_Face(&cancelling);
  TDataIntegrityOptions options;
  options.CheckTD = true;
  std::vector<std::string> plain, shown;
  TLst report;
  report.Lst = &plain;
  EXPECT_NO_THROW(Check_Data_Integrity(options, project.string(), "Site", report, shown));
  Set_Zardoz_Face(&face);

  const auto at = [&](const std::string& text) {
    return std::find_if(shown.begin(), shown.end(),
                        [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  const auto cancelled = at("Calculation of XYZ Values was canceled.");
  ASSERT_NE(cancelled, shown.end());
  EXPECT_LT(cancelled, at("Total Depth Consistency"));
  EXPECT_FALSE(Zardoz_Cancelled);
  const std::string text = Read(project / "CheckDataIntegrityResults.txt");
  EXPECT_NE(text.find("Calculation of XYZ Values was canceled."), std::string::npos) << text;
  EXPECT_NE(text.find("Total Depth Consistency"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(project / "CheckDataIntegrityResults.html"));
}

// The check of the database finds the positions that the paths do not give
// and mends them: in a project whose flags were lost, a survey added to B-1
// (30 degrees below the horizontal, to the east) and rows without any
// position. A second check finds nothing. Changes of depths, surveys and
// collar elevations made with plain SQL afterwards flag their borehole;
// a move of the collar in plan does not, since positions are offsets from it.
TEST_P(DatabaseChecks, IntegrityCheckMendsMissingAndStalePositionsAndSqlChangesMarkTheirBorehole) {
  db.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, -30 FROM "
             "[Location] WHERE [Name] = 'B-1'");
  db.Execute("UPDATE [Point] SET [X] = NULL WHERE [Depth] = 2");
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :Flag", {{"Flag", TDbValue::Boolean(false)}});
  auto check = [&] {
    std::vector<std::string> plain;
    TLst report;
    report.Lst = &plain;
    plain.emplace_back();  // the line that the report's first title goes on, as the window gives it
    Check_Database_Integrity(report);
    std::string found;
    for (const std::string& line : report.View)
      if (line.find("Sample positions") != std::string::npos) found += line;
    return found;
  };
  // B-1's rows: three intervals, two time intervals, two points, a text
  // interval and a text point, the time intervals, the texts and the point
  // at 2 without a position; and C-3's interval, whose stored offsets were
  // worked out another way and differ from its path's in the last bits.
  EXPECT_EQ(check(), "<p>Sample positions: 10 rows were recomputed (5 of them had no position).</p>");
  EXPECT_EQ(Rows("SELECT a.[Depth], ROUND(a.[X], 4), ROUND(a.[Y], 4), ROUND(a.[Z], 4) FROM [Point] a INNER JOIN "
                 "[Location] L ON a.[BhId] = L.[BhId] WHERE L.[Name] = 'B-1' ORDER BY 1"),
            (std::vector<std::string>{"1|0.866|0|-0.5", "2|1.7321|0|-1"}));
  EXPECT_EQ(Rows("SELECT ROUND(a.[X1], 4), ROUND(a.[Z1], 4), ROUND(a.[X2], 4), ROUND(a.[Z2], 4) FROM [IText] a"),
            (std::vector<std::string>{"0|0|4.3301|-2.5"}));
  EXPECT_EQ(Rows("SELECT [Name], [Orientation] FROM [Location] ORDER BY 1"),
            (std::vector<std::string>{"A-2|1", "B-1|2", "C-3|2"}));
  EXPECT_EQ(check(), "<p>Sample positions: verified</p>");

  const auto flagged = [&] {
    std::vector<std::string> names;
    for (const std::string& row : Rows("SELECT [Name], [NeedXYZCalc] FROM [Location] ORDER BY 1")) {
      const std::string value = row.substr(row.find('|') + 1);
      if (value == "1" || value == "-1" || value == "True" || value == "true") names.push_back(row.substr(0, row.find('|')));
    }
    db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :Flag", {{"Flag", TDbValue::Boolean(false)}});
    return names;
  };
  ASSERT_TRUE(flagged().empty());
  const struct {
    const char* sql;
    std::vector<std::string> flagged;
  } changes[] = {
      {"UPDATE [Interval] SET [Depth2] = 6 WHERE [Depth2] = 5 AND [Value] = 1.5", {"B-1"}},
      {"UPDATE [Interval] SET [Value] = 7 WHERE [Value] = 4", {}},
      {"INSERT INTO [PText] ([PTextTypeId], [BhId], [Depth], [Value]) SELECT [PTextTypeId], (SELECT [BhId] FROM "
       "[Location] WHERE [Name] = 'A-2'), 1, 'x' FROM [PTextType]",
       {"A-2"}},
      {"UPDATE [Point] SET [BhId] = (SELECT [BhId] FROM [Location] WHERE [Name] = 'C-3') WHERE [Depth] = 3", {"C-3"}},
      {"DELETE FROM [Orientation]", {"B-1", "C-3"}},
      {"UPDATE [Location] SET [CollarElevation] = 12 WHERE [Name] = 'C-3'", {"C-3"}},
      {"UPDATE [Location] SET [TotalDepth] = 25 WHERE [Name] = 'A-2'", {"A-2"}},
      {"UPDATE [Location] SET [Easting] = 5, [Elevation] = [Elevation] WHERE [Name] = 'A-2'", {}},
  };
  for (const auto& change : changes) {
    db.Execute(change.sql);
    EXPECT_EQ(flagged(), change.flagged) << change.sql;
  }
  // A borehole whose path the program keeps is removed by SQL with its
  // path: the cache is no row its user wrote, so it does not stand in the way.
  db.Execute("INSERT INTO [Ouroboros] ([BhId], [X], [Y], [Z], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 0, "
             "0, 0, 90, -30 FROM [Location] WHERE [Name] = 'B-1'");
  // Its own rows first, as a user removes a borehole by SQL.
  for (const std::string& table : db.TableNames()) {
    if (Texts_Equal(table, "Location", false) || Texts_Equal(table, "Ouroboros", false)) continue;
    try {
      db.Execute("DELETE FROM [" + table + "] WHERE [BhId] IN (SELECT [BhId] FROM [Location] WHERE [Name] = 'B-1')");
    } catch (const EOvError&) {
      // A table without boreholes.
    }
  }
  EXPECT_NO_THROW(db.Execute("DELETE FROM [Location] WHERE [Name] = 'B-1'"));
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] ORDER BY 1"), (std::vector<std::string>{"A-2", "C-3"}));
}

OV_DB_PROVIDERS(DatabaseChecks);

}  // namespace
}  // namespace ov_test
