// The claim maps as Google Earth packages (ge_claim_map_simple and
// ge_claim_map_advanced) run by the built program from scripts on a
// datasheet of claims in longitude and latitude. The package is read back
// with GDAL's ogrinfo and unpacked; the balloons are checked as written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datasheet/super_grid.h"
#include "diagrams/diagram_checks.h"
#include "kml/kml_fixture.h"
#include "platform/zip_archive.h"

namespace {

namespace fs = std::filesystem;

struct claim_row {
  const char* title;
  const char* colour;
  const char* date;
  double west, south;  // the claim is 0.01 degree square
  const char* owner;
  const char* depth;
  const char* photo;
  const char* link;
  const char* caption;
};

// Columns: 2 title, 3 colour, 4 date, 5 to 12 the corners X1, Y1 .. X4, Y4
// (anticlockwise from the south-west), 13 owner, 14 depth (metres), 15
// photo, 16 link, 17 link caption.
void write_claims(const fs::path& file, const std::vector<claim_row>& rows) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(20, static_cast<std::int32_t>(rows.size()) + 4);
  sheet.Define_Column(2, "Title");
  sheet.Define_Column(3, "Colour");
  sheet.Define_Column(4, "Date");
  const char* axes[8] = {"X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};
  for (int c = 0; c < 8; ++c) sheet.Define_Column(c + 5, axes[c], ctXY, XY_DD);
  sheet.Define_Column(13, "Owner");
  sheet.Define_Column(14, "Depth", ctZValue, Linear_Meters);
  sheet.Define_Column(15, "Photo");
  sheet.Define_Column(16, "Link");
  sheet.Define_Column(17, "Caption");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const claim_row& c = rows[r];
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1);
    sheet.Set_Cells(2, row, c.title);
    sheet.Set_Cells(3, row, c.colour);
    sheet.Set_Cells(4, row, c.date);
    const double corners[8] = {c.west, c.south, c.west + 0.01, c.south, c.west + 0.01, c.south + 0.01,
                               c.west, c.south + 0.01};
    for (int k = 0; k < 8; ++k) sheet.Add(k + 5, row, corners[k], 6);
    sheet.Set_Cells(13, row, c.owner);
    sheet.Set_Cells(14, row, c.depth);
    sheet.Set_Cells(15, row, c.photo);
    sheet.Set_Cells(16, row, c.link);
    sheet.Set_Cells(17, row, c.caption);
  }
  sheet.XML_Save(file.string(), false);
}

class GeClaimMapBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  // The script opens no project: the package and the pictures it names are
  // in the script's folder.
  ov_test::batch_run run(const std::string& command, const std::string& lines) {
    std::string script = "DATASHEET: Claims.ovDat\r\n";
    const std::string section = command == "ge_claim_map_simple" ? "GE_CLAIM_MAP_SIMPLE" : "GE_CLAIM_MAP_ADVANCED";
    const int first_corner = command == "ge_claim_map_simple" ? 3 : 5;
    if (command != "ge_claim_map_simple")
      script += "DEFINE: " + section + " TITLE_COLUMN 2\r\nDEFINE: " + section + " COLOR_COLUMN 3\r\nDEFINE: " +
                section + " DATE_COLUMN 4\r\n";
    else
      script += "DEFINE: " + section + " TITLE_COLUMN 2\r\n";
    for (int k = 1; k <= 4; ++k)
      script += "DEFINE: " + section + " X" + std::to_string(k) + "_COLUMN " +
                std::to_string(first_corner + 2 * (k - 1)) + "\r\nDEFINE: " + section + " Y" + std::to_string(k) +
                "_COLUMN " + std::to_string(first_corner + 1 + 2 * (k - 1)) + "\r\n";
    std::ofstream(site / "Run.ocl") << script << lines << "EXECUTE: " << command << "\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  std::string package_entry(const std::string& name) {
    platform::TZipReader package((site / "Globrix_000.kmz").string());
    for (std::size_t k = 0; k < package.Entries().size(); ++k)
      if (package.Entries()[k].Name == name) return package.Read(k);
    ADD_FAILURE() << name << " is not in the package";
    return {};
  }

  // The text of every <description> of the document, in order.
  static std::vector<std::string> balloons(const std::string& kml) {
    std::vector<std::string> found;
    const std::string open = "<![CDATA[<table width=\"300\"><tr><td>", close = "</td></tr></table>]]>";
    for (std::size_t at = kml.find(open); at != std::string::npos; at = kml.find(open, at + 1)) {
      const std::size_t start = at + open.size();
      found.push_back(kml.substr(start, kml.find(close, start) - start));
    }
    return found;
  }
};

// A claim at its four corners in the given order, captioned at their
// middle, in a folder named after its title; the simple map fills it in red
// at 50 % inside a white outline and writes no balloon.
TEST_F(GeClaimMapBatchTest, simple_claims_are_folders_of_caption_and_outline) {
  // The simple map's corners begin in column 3.
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(12, 6);
  sheet.Define_Column(2, "Title");
  const char* axes[8] = {"X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};
  for (int c = 0; c < 8; ++c) sheet.Define_Column(c + 3, axes[c], ctXY, XY_DD);
  const double corners[2][8] = {{-105.02, 40, -105.02, 40.01, -105, 40.01, -105, 40},
                                {-104.5, 39.5, -104.48, 39.5, -104.48, 39.52, -104.5, 39.52}};
  const char* titles[2] = {"North Star", "Second"};
  for (int r = 0; r < 2; ++r) {
    const std::int32_t row = sheet.Grid_Row_Of(r + 1);
    sheet.Set_Cells(2, row, titles[r]);
    for (int k = 0; k < 8; ++k) sheet.Add(k + 3, row, corners[r][k], 6);
  }
  sheet.XML_Save((site / "Claims.ovDat").string(), false);
  const ov_test::batch_run result = run("ge_claim_map_simple", "");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::string kml = ov_test::read_file(site / "Globrix_000.kml");
  EXPECT_NE(kml.find("<Folder>\r\n<name>Claims</name>\r\n<Folder>\r\n<name>North Star</name>"), std::string::npos);
  EXPECT_EQ(balloons(kml), std::vector<std::string>{});
  // Red at 50 % (alpha 80) inside a white outline.
  EXPECT_NE(kml.find("<LineStyle>\r\n<color>FFFFFFFF</color>"), std::string::npos);
  EXPECT_NE(kml.find("<color>800000FF</color>"), std::string::npos);
  const auto features = kml_test::Read_With_Ogr(site / "Globrix_000.kmz");
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(titles[r]);
    std::vector<kml_test::TOgrFeature> outline, caption;
    for (const auto& f : features) {
      if (f.name == titles[r] && f.geometry_kind == "POLYGON") outline.push_back(f);
      if (f.name == titles[r] && f.geometry_kind == "POINT") caption.push_back(f);
    }
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(caption.size(), 1u);
    ASSERT_GE(outline[0].points.size(), 4u);
    double mid_x = 0, mid_y = 0;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(outline[0].points[k].X, corners[r][2 * k], 1e-9);
      EXPECT_NEAR(outline[0].points[k].Y, corners[r][2 * k + 1], 1e-9);
      mid_x += corners[r][2 * k] / 4;
      mid_y += corners[r][2 * k + 1] / 4;
    }
    EXPECT_NEAR(caption[0].points[0].X, mid_x, 1e-9);
    EXPECT_NEAR(caption[0].points[0].Y, mid_y, 1e-9);
  }
}

// The advanced map's balloon: the chosen cells with their titles (and the
// units of a column that has them), the row's picture packed beside the
// document and named by its entry, and the link under its caption (or its
// own text without one). A missing picture is left out; a claim is filled
// in its row's colour; balloons off write none.
TEST_F(GeClaimMapBatchTest, advanced_claims_carry_their_rows_balloons_and_pictures) {
  write_claims(site / "Claims.ovDat",
               {{"North Star", "65280", "", -105.02, 40, "Ada & Co", "12.5", "core 1.png",
                 "https://example.org/claims?id=1&v=\"2\"", "Claim file"},
                {"South Fork", "16711680", "", -105.02, 39.98, "Bo", "", "missing.png", "https://example.org/2", ""}});
  std::ofstream(site / "core 1.png") << "picture";
  const std::string balloon_options =
      "DEFINE: GE_HOTLINK INCLUDE Yes\r\nDEFINE: GE_HOTLINK INCLUDE_DESCRIPTIONS Yes\r\n"
      "DEFINE: GE_HOTLINK DESCRIPTION_START_COLUMN 13\r\nDEFINE: GE_HOTLINK DESCRIPTION_END_COLUMN 14\r\n"
      "DEFINE: GE_HOTLINK INCLUDE_COLUMN_TITLES Yes\r\nDEFINE: GE_HOTLINK INCLUDE_IMAGES Yes\r\n"
      "DEFINE: GE_HOTLINK IMAGE_COLUMN 15\r\nDEFINE: GE_HOTLINK INCLUDE_LINKS Yes\r\n"
      "DEFINE: GE_HOTLINK LINK_COLUMN 16\r\nDEFINE: GE_HOTLINK LINK_CAPTION_COLUMN 17\r\n"
      "DEFINE: QMAP OPACITY 60\r\nDEFINE: QMAP GE_TITLES Yes\r\nDEFINE: QMAP GE_PERIMETER No\r\n";
  {
    const ov_test::batch_run result = run("ge_claim_map_advanced", balloon_options);
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    const std::string kml = package_entry("Globrix_000.kml");
    const std::string first =
        "Owner: Ada & Co<br/>Depth (Meters): 12.5<br/><img src=\"core 1.png\"/><br/>"
        "<a href=\"https://example.org/claims?id=1&amp;v=&quot;2&quot;\">Claim file</a>";
    const std::string second = "Owner: Bo<br/>Depth (Meters): <br/><a href=\"https://example.org/2\">"
                               "https://example.org/2</a>";
    // Each claim's balloon on its caption and on its outline.
    EXPECT_EQ(balloons(kml), (std::vector<std::string>{first, first, second, second}));
    EXPECT_EQ(package_entry("core 1.png"), "picture");
    platform::TZipReader package((site / "Globrix_000.kmz").string());
    EXPECT_EQ(package.Entries().size(), 2u);
    // Without an outline the border takes the fill: green, and blue, at 60 %.
    EXPECT_NE(kml.find("<LineStyle>\r\n<color>FF00FF00</color>"), std::string::npos);
    EXPECT_NE(kml.find("<color>99FF0000</color>"), std::string::npos);
    std::size_t outlines = 0;
    for (const auto& f : kml_test::Read_With_Ogr(site / "Globrix_000.kmz"))
      outlines += f.geometry_kind == "POLYGON" ? 1 : 0;
    EXPECT_EQ(outlines, 2u);
  }
  fs::remove(site / "Globrix_000.kmz");
  fs::remove(site / "Globrix_000.kml");
  {
    const ov_test::batch_run result = run("ge_claim_map_advanced", balloon_options +
                                                                       "DEFINE: GE_HOTLINK INCLUDE No\r\n");
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(balloons(package_entry("Globrix_000.kml")), std::vector<std::string>{});
    EXPECT_EQ(platform::TZipReader((site / "Globrix_000.kmz").string()).Entries().size(), 1u);
  }
}

// A date that does not read is listed by its row in the error summary and
// fails the run, which keeps no package; without that claim the others are
// drawn.
TEST_F(GeClaimMapBatchTest, a_claim_with_an_unreadable_date_is_listed_and_left_out) {
  write_claims(site / "Claims.ovDat", {{"Good", "255", "", -105.02, 40, "", "", "", "", ""},
                                       {"Bad", "255", "soon", -105.02, 39.98, "", "", "", "", ""}});
  ov_test::batch_run result = run("ge_claim_map_advanced", "DEFINE: GE_HOTLINK INCLUDE No\r\n");
  EXPECT_EQ(result.exit_code, 1) << result.errors;
  EXPECT_NE(result.errors.find("Bad date (\"soon\") within row #2."), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Globrix_000.kmz"));
  EXPECT_FALSE(fs::exists(site / "Globrix_000.kml"));

  write_claims(site / "Claims.ovDat", {{"Good", "255", "", -105.02, 40, "", "", "", "", ""}});
  result = run("ge_claim_map_advanced", "DEFINE: GE_HOTLINK INCLUDE No\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::vector<std::string> names;
  for (const auto& f : kml_test::Read_With_Ogr(site / "Globrix_000.kmz"))
    if (f.geometry_kind == "POLYGON") names.push_back(f.name);
  EXPECT_EQ(names, std::vector<std::string>{"Good"});
}

}  // namespace
