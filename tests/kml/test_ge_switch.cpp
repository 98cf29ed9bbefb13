#include <gtest/gtest.h>

#include <stdexcept>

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

}  // namespace
