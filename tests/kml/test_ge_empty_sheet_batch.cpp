// The Google Earth tools that draw the datasheet's rows, run by the built
// program on a sheet that gives them nothing to draw: each fails its line
// with the reason, and no package is written (the earlier one stays).

#include <filesystem>
#include <string>
#include <vector>

#include "kml/ge_tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using kml_test::GeToolBatchTest;

// The sample survey's columns (UTM eastings and northings, elevations,
// station names) with the rows of its data block left out, or switched off.
void write_survey_without_rows(const fs::path& file, bool keep_rows_switched_off) {
  std::string text = ov_test::read_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat");
  const std::string open = "<ROWDATA><![CDATA[";
  const std::size_t start = text.find(open) + open.size();
  const std::size_t end = text.find("]]></ROWDATA>", start);
  std::string rows;
  if (keep_rows_switched_off) {
    // Each row begins with its switch, "1" for a row in use.
    rows = "\n" + text.substr(start, end - start);
    for (std::size_t at = rows.find("\n1\t"); at != std::string::npos; at = rows.find("\n1\t", at))
      rows[at + 1] = '0';
    rows.erase(0, 1);
  }
  text.replace(start, end - start, rows);
  ov_test::write_file(file, text);
}

const char* const units_lines =
    "DEFINE: PROJECT_UNITS COORDINATE_TYPE XY_UTM_Meters\r\nDEFINE: PROJECT_UNITS UTM_DATUM 22\r\n"
    "DEFINE: PROJECT_UNITS UTM_ZONE 13\r\n";

TEST_F(GeToolBatchTest, tools_with_no_row_to_draw_fail_and_write_no_package) {
  write_survey_without_rows(site / "Empty.ovDat", false);
  write_survey_without_rows(site / "Off.ovDat", true);
  ov_test::write_file(package(0), "earlier package");
  // These wrote an empty package and said nothing.
  const std::vector<std::string> commands = {
      "ge_circles_simple", "ge_cones_proportional", "ge_cylinders_advanced", "ge_icons_simple",
      "ge_icons_advanced",  "ge_lease_map_simple",   "ge_lines_2d_simple",    "ge_pipeline",
      "ge_polygon",         "ge_polylines",          "ge_predef_poly_simple", "ge_strike_dip"};
  std::string script = std::string(units_lines) + "DATASHEET: Empty.ovDat\r\n";
  for (const std::string& command : commands) script += "EXECUTE: " + command + "\r\n";
  script += "DATASHEET: Off.ovDat\r\nEXECUTE: ge_icons_simple\r\n";
  ov_test::write_file(site / "Empty.ocl", script);
  const ov_test::batch_result result = ov_test::Run_Program_Script(site / "Empty.ocl", 300000);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 1);
  for (std::size_t k = 0; k < commands.size(); ++k) {
    const std::string expected = "Empty.ocl:" + std::to_string(k + 5) +
                                 ": error: Nothing was drawn for Google Earth: the datasheet has no enabled rows "
                                 "of data; no KML or KMZ file was written.";
    EXPECT_NE(result.errors.find(expected), std::string::npos) << commands[k] << "\n" << result.errors;
  }
  EXPECT_NE(result.errors.find("Empty.ocl:" + std::to_string(commands.size() + 6) +
                               ": error: Nothing was drawn for Google Earth: the datasheet has no enabled rows"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(ov_test::read_file(package(0)), "earlier package");
  EXPECT_FALSE(fs::exists(package(1)));
  EXPECT_FALSE(fs::exists(site / "Globrix_001.kml"));
}

}  // namespace
