// The claim and lease tools: claims drawn and measured from their corners,
// leases located in a land-grid fixture, their areas and corners written
// into the datasheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coords/land_grid_fixture.h"
#include "datasheet/super_grid.h"
#include "diagrams/diagram_checks.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_text.h"
#include "tools/maps/land_parcels.h"

namespace {

namespace fs = std::filesystem;

// The number a data row's cell holds, its thousands separators dropped.
double number_in(const TSuperGrid& sheet, int column, int data_row) {
  std::string text = sheet.Cells(column, sheet.Grid_Row_Of(data_row));
  std::erase(text, ',');
  return std::stod(text);
}

// Two claims, corners in order around each: a 100 by 50 m one titled on
// two lines with a pattern, and a 200 by 100 m one with neither.
void fill_claims(TSuperGrid& sheet) {
  sheet.Clear(14, 6);
  sheet.Define_Column(2, "Title");
  sheet.Define_Column(3, "Pattern");
  const char* axes[8] = {"X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};
  for (int c = 0; c < 8; ++c) sheet.Define_Column(c + 4, axes[c], ctXY, XY_LCS_Meters);
  const int corners[2][8] = {{100, 100, 100, 150, 200, 150, 200, 100}, {300, 0, 300, 100, 500, 100, 500, 0}};
  const char* titles[2] = {"  Lucky^Strike", ""};
  const char* patterns[2] = {"5/2/255/0/1", ""};
  for (int r = 0; r < 2; ++r) {
    const std::int32_t row = sheet.Grid_Row_Of(r + 1);
    sheet.Add(2, row, std::string_view(titles[r]));
    sheet.Add(3, row, std::string_view(patterns[r]));
    for (int c = 0; c < 8; ++c) sheet.Add(c + 4, row, corners[r][c]);
  }
}

void write_claims(const fs::path& file) {
  TSuperGrid sheet(Generic_Personality);
  fill_claims(sheet);
  sheet.XML_Save(file.string(), false);
}

// The claim map from a script: each claim's outline through its corners,
// filled with its pattern (an empty pattern is number 0 on white), its
// title centred on the corners' mean, a line 1.05 text sizes under the one
// before.
TEST(ClaimMapBatchTest, claims_drawn_with_their_patterns_and_titles) {
  ov_test::ScopedEnvironment environment;
  const fs::path site = environment.root() / "Site";
  fs::create_directories(site);
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  write_claims(site / "Claims.ovDat");
  std::string lines = "DIMENSIONS: 0 400 50 0 300 50 40 120 20\r\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
                      "DATASHEET: Claims.ovDat\r\nDEFINE: CLAIM_MAP TITLE_COLUMN 2\r\n"
                      "DEFINE: CLAIM_MAP PATTERN_COLUMN 3\r\nDEFINE: CLAIM_MAP SC_TITLES Yes\r\n"
                      "DEFINE: CLAIM_MAP SC_TEXT_SIZE 2\r\nDEFINE: CLAIM_MAP SC_TEXT_COLOR 255\r\n"
                      "DEFINE: CLAIM_MAP SC_PERIMETER_LTYPE SOLID/2/0\r\nDEFINE: CLAIM_MAP SC_FILL_POLYGONS Yes\r\n"
                      "DEFINE: CLAIM_MAP SC_PLOT_PATTERNS Yes\r\nDEFINE: MAP_BORDER PLOT_BORDER No\r\n"
                      "DEFINE: GENERAL 2D_OUTPUT Claims.Ov2D\r\n";
  for (int k = 1; k <= 4; ++k)
    lines += "DEFINE: CLAIM_MAP X" + std::to_string(k) + "_COLUMN " + std::to_string(2 + 2 * k) +
             "\r\nDEFINE: CLAIM_MAP Y" + std::to_string(k) + "_COLUMN " + std::to_string(3 + 2 * k) + "\r\n";
  std::ofstream(site / "Run.ocl") << lines << "EXECUTE: claim_map\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Claims.Ov2D");
  ASSERT_NE(map, nullptr);
  std::vector<const TSCPolyfill*> claims;
  std::vector<const TScText*> titles;
  for (const TSCBase* item : map->Items()) {
    if (item->Kind() == TSCKind::Polyfill) claims.push_back(static_cast<const TSCPolyfill*>(item));
    if (item->Kind() == TSCKind::Text) titles.push_back(static_cast<const TScText*>(item));
  }
  ASSERT_EQ(claims.size(), 2u);
  const xy_type first[4] = {{100, 100}, {100, 150}, {200, 150}, {200, 100}};
  ASSERT_EQ(claims[0]->Count(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(claims[0]->Vertices()[k].x, first[k].x, 1e-9);
    EXPECT_NEAR(claims[0]->Vertices()[k].y, first[k].y, 1e-9);
  }
  EXPECT_EQ(claims[0]->fBackground, 255);
  EXPECT_EQ(claims[0]->fPattern.Number, 5);
  EXPECT_EQ(claims[1]->fBackground, clWhite);
  EXPECT_EQ(claims[1]->fPattern.Number, 0);
  // Two lines for the first claim, one empty line for the second.
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0]->fText, "Lucky");
  EXPECT_EQ(titles[1]->fText, "Strike");
  EXPECT_NEAR(titles[0]->Vertices()[0].x, 150, 1e-9);
  EXPECT_NEAR(titles[0]->Vertices()[0].y, 125, 1e-9);
  // 2 % of the 500 m diagonal.
  EXPECT_NEAR(titles[1]->Vertices()[0].y, 125 - 1.05 * 10, 1e-9);
  EXPECT_NEAR(titles[0]->Size(), 10, 1e-9);
}

// Claim areas in square metres into the output column, whatever it held.
TEST(ClaimAreaTest, areas_of_the_corners_go_into_the_output_column) {
  ov_test::ScopedEnvironment environment;
  TSuperGrid sheet(Generic_Personality);
  fill_claims(sheet);
  sheet.Add(12, sheet.Grid_Row_Of(1), std::string_view("old"));
  TParcelOptions o;
  for (std::size_t k = 0; k < 4; ++k) {
    o.X_Columns[k] = static_cast<std::int32_t>(4 + 2 * k);
    o.Y_Columns[k] = static_cast<std::int32_t>(5 + 2 * k);
  }
  o.Output_Column = 12;
  o.Output_XY_Units = XY_LCS_Meters;
  o.Area_Units = Area_Square_Meters;
  TGU_ParcelArea tool(claim_area_command, sheet, o);
  ASSERT_TRUE(tool.Process());
  EXPECT_EQ(sheet.Column_Name(12), "Area");
  EXPECT_EQ(sheet.ColUnit(12), Area_Square_Meters);
  EXPECT_DOUBLE_EQ(number_in(sheet, 12, 1), 5000);
  EXPECT_DOUBLE_EQ(number_in(sheet, 12, 2), 20000);
  EXPECT_DOUBLE_EQ(tool.Total_Area, 25000);
}

// Leases of a land-grid fixture: a whole section and its north-east
// quarter are located and their corners and areas written; a section the
// grid does not hold is left as it was and listed.
class LeaseToolsTest : public ov_test::LandGridTest {
 protected:
  void SetUp() override {
    LandGridTest::SetUp();
    ov_test::write_land_grid(landgrid, {{6, 10, -10, {ov_test::square_section(1, -105.0, 40.0, 0.01)}}});
    // The project's system on both ways of the converter, as the commands
    // set it.
    for (TUnitz* system : {&Coordinate_Converter.InDat, &Coordinate_Converter.OutDat}) {
      system->UTM_Zone = 0;
      Datum_Record_By_Index(22, system->Datum);
    }
    sheet.Clear(20, 8);
    const char* titles[5] = {"Meridian", "Range", "Township", "Section", "Legal"};
    for (int c = 0; c < 5; ++c) sheet.Define_Column(c + 2, titles[c]);
    const char* rows[3][5] = {{"6", "r 1 w", "t1n", "1", "all"}, {"6", "R1W", "T1N", "1", "ne"}, {"6", "R1W", "T1N", "9", "all"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::string_view(rows[r][c]));
    sheet.Add(7, sheet.Grid_Row_Of(3), std::string_view("kept"));
    options.Meridian_Column = 2;
    options.Range_Column = 3;
    options.Township_Column = 4;
    options.Section_Column = 5;
    options.Legal_Column = 6;
    options.Output_XY_Units = XY_DD;
    options.Area_Units = Area_Square_Meters;
  }
  TSuperGrid sheet{Generic_Personality};
  TParcelOptions options;
};

TEST_F(LeaseToolsTest, spot_lease_writes_the_corners_of_located_leases) {
  for (std::size_t k = 0; k < 4; ++k) {
    options.Corner_X_Columns[k] = static_cast<std::int32_t>(7 + 2 * k);
    options.Corner_Y_Columns[k] = static_cast<std::int32_t>(8 + 2 * k);
  }
  TGU_SpotLease tool(sheet, options);
  ASSERT_TRUE(tool.Process());
  EXPECT_EQ(sheet.Column_Name(7), "X-SW");
  EXPECT_EQ(sheet.Column_Name(14), "Y-SE");
  const auto cell = [&](int column, int row) { return number_in(sheet, column, row); };
  // The whole section: SW, NW, NE, SE.
  const double x[4] = {-105.0, -105.0, -104.99, -104.99}, y[4] = {40.0, 40.01, 40.01, 40.0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(cell(7 + 2 * k, 1), x[k], 1e-5) << k;
    EXPECT_NEAR(cell(8 + 2 * k, 1), y[k], 1e-5) << k;
  }
  // The north-east quarter starts at the section's middle.
  EXPECT_NEAR(cell(7, 2), -104.995, 1e-5);
  EXPECT_NEAR(cell(8, 2), 40.005, 1e-5);
  EXPECT_EQ(sheet.Cells(7, sheet.Grid_Row_Of(3)), "kept");
  ASSERT_EQ(tool.Error_List.size(), 1u);
  EXPECT_EQ(tool.Error_List[0], "Row Number: " + std::to_string(sheet.Grid_Row_Of(3)) +
                                    " Unable to locate lease.  This lease will be skipped.");
}

TEST_F(LeaseToolsTest, lease_areas_of_a_section_and_its_quarter) {
  options.Output_Column = 8;
  TGU_ParcelArea tool(lease_area_command, sheet, options);
  ASSERT_TRUE(tool.Process());
  const double whole = number_in(sheet, 8, 1);
  const double quarter = number_in(sheet, 8, 2);
  // About 0.85 km by 1.1 km at latitude 40.
  EXPECT_NEAR(whole, 0.01 * 85300 * 0.01 * 111000, 0.01 * whole);
  EXPECT_NEAR(quarter / whole, 0.25, 0.001);
  EXPECT_TRUE(sheet.Cells(8, sheet.Grid_Row_Of(3)).empty());
  EXPECT_NEAR(tool.Total_Area, whole + quarter, 1);
}

}  // namespace
