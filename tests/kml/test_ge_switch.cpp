#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "kml/ge_claim_map.h"
#include "kml/ge_command_switch.h"
#include "kml/kml_fixture.h"

namespace {

using kml_test::KmlProjectTest;

TEST(GoogleEarthSwitch, TableTitlesAndGaps) {
  EXPECT_STREQ(Google_Earth_Command(ge_flyover3_command)->Tool, "TGE_Fly2");
  EXPECT_STREQ(Google_Earth_Command(ge_flyover3_command)->Title, "Fly-Over");
  EXPECT_STREQ(Google_Earth_Command(ge_golfsim01_command)->Title, "Fly-Over");
  for (const TOvCommandType command :
       {ge_predef_poly_advanced_command, ge_predef_poly_simple_command, ge_survey_to_polygons_command})
    EXPECT_STREQ(Google_Earth_Command(command)->Title, "Polygons");
  // The dispatcher's own Google Earth commands never reach this switch.
  for (const TOvCommandType command : {ge_command, ge_download_command, ge_pls_map_command, ge_survey_to_points_command})
    EXPECT_EQ(Google_Earth_Command(command), nullptr);
  EXPECT_TRUE(Google_Earth_Command(ge_quick_locator_command)->Procedure);
  EXPECT_EQ(Google_Earth_Commands().size(), 75u);
}

// A tool made for the test: it records how the switch made it and raises
// when asked, so that freeing on an exception shows.
struct TProbeTool : kml_writer_object {
  static inline int alive = 0;
  static inline TOvCommandType made_for = undefined_command;
  static inline std::string title;
  static inline bool raise = false;
  TProbeTool(TOvCommandType command, TSuperGrid* sheet, const std::string& folder)
      : kml_writer_object(command, sheet, folder) {
    ++alive;
    made_for = command;
    title = main_group_name;
  }
  ~TProbeTool() override { --alive; }
  bool Process() override {
    if (raise) throw std::runtime_error("tool failed");
    icon("Probe", 1, 0, -105, 40, false, 0, 100, 1, 0, -1);
    Finalize();
    return true;
  }
};

TEST_F(KmlProjectTest, SwitchMakesRunsAndFreesTheTool) {
  EXPECT_FALSE(Google_Earth_Tool_Available(ge_flyover3_command));
  EXPECT_FALSE(Run_Google_Earth_Command(ge_flyover3_command, nullptr, {})) << "not in this build yet";
  EXPECT_TRUE(Run_Google_Earth_Command(ge_command, nullptr, {})) << "numbers outside the table do nothing";

  Register_Google_Earth_Tool("TGE_Fly2", [](TOvCommandType command, TSuperGrid* sheet, const std::string& title) {
    return std::make_unique<TProbeTool>(command, sheet, title);
  });
  EXPECT_TRUE(Google_Earth_Tool_Available(ge_flyover2_command));
  EXPECT_TRUE(Run_Google_Earth_Command(ge_flyover3_command, nullptr, {}));
  EXPECT_EQ(TProbeTool::made_for, ge_flyover3_command);
  EXPECT_EQ(TProbeTool::title, "Fly-Over");
  EXPECT_EQ(TProbeTool::alive, 0);
  EXPECT_TRUE(std::filesystem::exists(project() / "Globrix_000.kmz"));

  TProbeTool::raise = true;
  EXPECT_THROW(Run_Google_Earth_Command(ge_flyover2_command, nullptr, {}), std::runtime_error);
  EXPECT_EQ(TProbeTool::alive, 0) << "freed although Process raised";
  EXPECT_FALSE(std::filesystem::exists(project() / "Globrix_001.kmz"));
}

// Cancels once the gauge reaches a percent, as a user would on a long run.
class TCancellingGauge : public IZardozFace {
 public:
  explicit TCancellingGauge(int cancel_at) : m_cancel_at(cancel_at) {}
  int highest = -1;
  void Show_Line(const std::string&) override {}
  void Progress(int percent, const std::string&) override {
    highest = std::max(highest, percent);
    if (percent >= m_cancel_at) Zardoz_Cancelled = true;
  }
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox&) override { return mrOk; }
  int Confirm_Halt(const std::string&) override { return mrCancel; }

 private:
  int m_cancel_at;
};

// A claim map cancelled halfway through its rows fails and leaves neither
// document nor package: half the claims would pass for all of them. Run to
// the end, the same map gives its package.
TEST_F(KmlProjectTest, ACancelledClaimMapFailsAndLeavesNoPackage) {
  TSuperGrid sheet(Generic_Personality);
  const std::int32_t claims = 400;
  sheet.Clear(12, claims + 4);
  sheet.Define_Column(2, "Title");
  const char* axes[8] = {"X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};
  for (int c = 0; c < 8; ++c) sheet.Define_Column(c + 3, axes[c], ctXY, XY_DD);
  for (std::int32_t r = 0; r < claims; ++r) {
    const std::int32_t row = sheet.Grid_Row_Of(r + 1);
    sheet.Set_Cells(2, row, "Claim " + std::to_string(r));
    const double west = -105 + 0.01 * (r % 20), south = 40 + 0.01 * (r / 20);
    const double corners[8] = {west, south, west + 0.01, south, west + 0.01, south + 0.01, west, south + 0.01};
    for (int k = 0; k < 8; ++k) sheet.Add(k + 3, row, corners[k], 6);
  }
  TGeClaimMapOptions options;
  options.Title_Column = 2;
  for (std::size_t i = 0; i < 4; ++i) {
    options.X_Columns[i] = 3 + 2 * static_cast<std::int32_t>(i);
    options.Y_Columns[i] = 4 + 2 * static_cast<std::int32_t>(i);
  }
  Register_Google_Earth_Tool("TGE_ClaimMap", [options](TOvCommandType command, TSuperGrid* datasheet,
                                                       const std::string& title) {
    return std::make_unique<TGE_ClaimMap>(command, datasheet, title, options);
  });

  TCancellingGauge gauge(50);
  Set_Zardoz_Face(&gauge);
  const TZardozCancelWatch cancel;
  const bool cancelled_run = Run_Google_Earth_Command(ge_claim_map_simple_command, &sheet, {});
  Set_Zardoz_Face(nullptr);
  Zardoz_Cancelled = false;
  EXPECT_TRUE(cancel.Cancelled());
  EXPECT_FALSE(cancelled_run) << "a cancelled map is no success";
  EXPECT_GE(gauge.highest, 50);
  EXPECT_LT(gauge.highest, 100) << "the rows after the cancel were not gone through";
  for (const char* name : {"Globrix_000.kmz", "Globrix_000.kml"})
    EXPECT_FALSE(std::filesystem::exists(project() / name)) << name;

  EXPECT_TRUE(Run_Google_Earth_Command(ge_claim_map_simple_command, &sheet, {}));
  EXPECT_TRUE(std::filesystem::exists(project() / "Globrix_000.kmz"));
}

}  // namespace
