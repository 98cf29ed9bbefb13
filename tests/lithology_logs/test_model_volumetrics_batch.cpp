// Lithology and stratigraphy block models measured layer by layer by the
// built program on the sample project: one class per type of the type
// tables (lithologies in use, by name; units by G value), with the types'
// densities.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "datasheet/super_grid.h"
#include "lithology_logs/batch_project.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"

namespace ov_test {
namespace {

// A column of voxels of 10 m from (0, 0, 5) with the values bottom first.
void save_column_model(const std::filesystem::path& file, const std::vector<std::vector<float>>& layers) {
  TSolid solid;
  solid.X_Nodes = static_cast<std::int32_t>(layers.front().size());
  solid.Y_Nodes = 1;
  solid.Z_Nodes = static_cast<std::int32_t>(layers.size());
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
  solid.z_min = 5;
  solid.Initialize(0);
  for (std::int32_t z = 0; z < solid.Z_Nodes; ++z)
    for (std::int32_t x = 0; x < solid.X_Nodes; ++x)
      solid.Save_Node(x, 0, z, layers[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)]);
  ASSERT_TRUE(solid.save_model(file.string()));
}

class ModelVolumetricsBatchTest : public LogsBatchTest {
 protected:
  TSuperGrid sheet{Generic_Personality};
  void add_rows() override {
    for (const auto& [table, key, id, density] :
         {std::tuple{"LithType", "LithTypeId", s.Gravel, 2000.0}, std::tuple{"LithType", "LithTypeId", s.Silt, 1800.0},
          std::tuple{"StratType", "StratTypeId", s.Sand, 1600.0}, std::tuple{"StratType", "StratTypeId", s.Clay, 1900.0},
          std::tuple{"StratType", "StratTypeId", s.Rock, 2600.0}})
      db.Execute(std::string("UPDATE [") + table + "] SET [Density] = :d WHERE [" + key + "] = :t",
                 {{"d", TDbValue::Real(density)}, {"t", TDbValue::Integer(id)}});
  }
  std::string text(std::int32_t column, std::int32_t row) { return sheet.Cells(column, sheet.Grid_Row_Of(row)); }
  double number(std::int32_t column, std::int32_t row) {
    std::string digits;
    for (const char c : text(column, row))
      if (c != ',') digits += c;
    return std::stod(digits);
  }
  // Kilograms in the mass unit the report's caption names.
  double mass(double kilograms, std::int32_t row) {
    const std::string caption = text(4, row);
    EXPECT_TRUE(caption == "Mass (t)" || caption == "Mass (kg)") << caption;
    return caption == "Mass (t)" ? kilograms / 1000 : kilograms;
  }
  static std::string lines(const std::string& section) {
    std::string script;
    for (const char* key : {"SHOW_NODES", "SHOW_VOLUME", "SHOW_MASS", "SHOW_PERCENT", "ALL_LAYERS"})
      script += "DEFINE: " + section + " " + key + " Yes\n";
    return script + "DEFINE: " + section + " DECIMALS 3\nDEFINE: GENERAL DATASHEET_OUTPUT Volumes.ovDat\n";
  }
};

// Gravel (G 1) and Silt (G 2), both in use: Gravel over Silt, a null voxel
// at the top counting nowhere.
TEST_P(ModelVolumetricsBatchTest, LithologyModelByLayer) {
  save_column_model(site / "Lith.OvMod", {{2, 2}, {1, 2}, {1, -1E27f}});
  run(std::string(Logs_Project_Lines) + lines("LITH_VOLUME") +
      "DEFINE: LITH_VOLUME INPUT_FILE Lith.OvMod\nDEFINE: LITH_VOLUME SORT_BY_NAME Yes\n"
      "DEFINE: LITH_VOLUME SHOW_ALL_UNITS No\nDEFINE: LITH_TABLE DENSITY_UNITS Kilograms Per Cubic Meter\n"
      "EXECUTE: lith_volume\n");
  ASSERT_EQ(exit_code, 0) << errors;
  ASSERT_TRUE(sheet.XML_Load((site / "Volumes.ovDat").string()));
  EXPECT_EQ(sheet.Column_Name(5), "Gravel");
  EXPECT_EQ(sheet.Column_Name(6), "Silt");
  EXPECT_EQ(sheet.Column_Name(7), "Undefined");
  // Rows of a layer: frequency, volume, mass, percent; the top layer first.
  EXPECT_EQ(number(2, 1), 30);
  EXPECT_EQ(number(5, 1), 1);
  EXPECT_EQ(number(6, 1), 0);
  EXPECT_EQ(number(7, 1), 0);
  EXPECT_EQ(number(5, 5), 1);
  EXPECT_EQ(number(6, 5), 1);
  EXPECT_EQ(number(5, 8), 50);
  EXPECT_EQ(number(6, 9), 2);
  EXPECT_EQ(text(2, 13), "Totals:");
  EXPECT_EQ(number(5, 13), 2);
  EXPECT_EQ(number(6, 13), 3);
  EXPECT_EQ(number(5, 14), 2000);
  EXPECT_EQ(number(6, 14), 3000);
  EXPECT_EQ(number(5, 15), mass(4E6, 15));
  EXPECT_EQ(number(6, 15), mass(5.4E6, 15));
  EXPECT_EQ(number(5, 16), 40);
  EXPECT_EQ(number(6, 16), 60);
}

// A lithology model built from the boreholes holds nothing above their
// collars: at each borehole's own node the collar surface is its collar, so
// the levels from the collar up stay empty and the ones below hold the
// logged lithology (closest point: Gravel 100-80, Silt 80-60 in the S
// boreholes). C-3 stands at 10, below the model, and B-1 at 51, so only the
// level at 45 of its column may hold anything.
TEST_P(ModelVolumetricsBatchTest, ALithologyModelHoldsNothingAboveTheCollars) {
  run(std::string(Logs_Project_Lines) +
      "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\nDEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
      "DEFINE: MOD LITH_ALGORITHM 12\nDEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\nEXECUTE: lith_model\n");
  ASSERT_EQ(exit_code, 0) << errors;
  TSolid model;
  std::string name = (site / "Lith.OvMod").string();
  ASSERT_TRUE(model.Load_Model(name, true));
  ASSERT_EQ(model.Z_Nodes, 8);  // levels 45 to 115
  const auto level = [&](double z) { return static_cast<std::int32_t>(std::lround((z - model.z_min) / 10)); };
  const struct {
    const char* hole;
    std::int32_t x, y;
    double collar;
  } holes[] = {{"S-1", 1, 1, 100}, {"S-2", 7, 1, 100}, {"S-3", 1, 5, 100}, {"S-4", 7, 5, 100},
               {"B-1", 2, 4, 51}, {"C-3", 0, 0, 10}};
  for (const auto& h : holes) {
    SCOPED_TRACE(h.hole);
    for (std::int32_t z = 0; z < model.Z_Nodes; ++z)
      if (model.Z_Global(z) >= h.collar) EXPECT_LT(model.node(h.x, h.y, z), -9.99999E26) << model.Z_Global(z);
  }
  for (const auto& [z, lithology] : {std::pair{95.0, 1.0}, std::pair{85.0, 1.0}, std::pair{75.0, 2.0},
                                     std::pair{65.0, 2.0}})
    for (const auto& h : holes)
      if (h.collar == 100) EXPECT_EQ(model.node(h.x, h.y, level(z)), lithology) << h.hole << " at " << z;
  // Nothing anywhere above the highest collar.
  for (std::int32_t x = 0; x < model.X_Nodes; ++x)
    for (std::int32_t y = 0; y < model.Y_Nodes; ++y)
      for (const double z : {105.0, 115.0}) EXPECT_LT(model.node(x, y, level(z)), -9.99999E26) << x << ", " << y;
}

// Sand, Clay and Rock in the order of their G values, each voxel in
// exactly its own unit.
TEST_P(ModelVolumetricsBatchTest, StratigraphyModelByLayer) {
  save_column_model(site / "Strat.OvMod", {{3}, {2}, {1}});
  run(std::string(Logs_Project_Lines) + lines("STRATVOL") +
      "DEFINE: STRATVOL INPUT_FILE Strat.OvMod\nDEFINE: STRAT_TABLE DENSITY_UNITS Kilograms Per Cubic Meter\n"
      "EXECUTE: stratvol\n");
  ASSERT_EQ(exit_code, 0) << errors;
  ASSERT_TRUE(sheet.XML_Load((site / "Volumes.ovDat").string()));
  EXPECT_EQ(sheet.Column_Name(5), "Sand");
  EXPECT_EQ(sheet.Column_Name(6), "Clay");
  EXPECT_EQ(sheet.Column_Name(7), "Rock");
  EXPECT_EQ(sheet.Column_Name(8), "Undefined");
  EXPECT_EQ(number(5, 1), 1);
  EXPECT_EQ(number(6, 5), 1);
  EXPECT_EQ(number(7, 9), 1);
  EXPECT_EQ(number(9, 13), 3);
  EXPECT_EQ(number(7, 15), mass(2.6E6, 15));
  EXPECT_EQ(number(5, 16), 33.333);
}

// Units between their top and base grids, bench by bench: Sand and Clay
// have both grids, Rock none (its column stays empty). Where Clay's base
// lies above its top it has no thickness.
TEST_P(ModelVolumetricsBatchTest, StratigraphyBetweenGridSurfacesByBench) {
  const auto grid = [&](const char* name, double west, double east) {
    TGrd g;
    g.AllocateNewGrid(blok_type{0, 10, 10, 2, 0, 0, 10, 1});
    g.Save_Node(0, 0, west);
    g.Save_Node(1, 0, east);
    ASSERT_TRUE(g.Save((site / name).string()));
  };
  grid("Sand_Top.OvGrd", 100, 100);
  grid("Sand_Base.OvGrd", 90, 95);
  grid("Clay_Top.OvGrd", 90, 95);
  grid("Clay_Base.OvGrd", 70, 100);
  run(std::string(Logs_Project_Lines) +
      "DEFINE: STRATAVOLUME TOP_ELEVATION 100\nDEFINE: STRATAVOLUME BASE_ELEVATION 80\n"
      "DEFINE: STRATAVOLUME INTERVAL 10\nDEFINE: STRATAVOLUME SHOW_VOLUME Yes\nDEFINE: STRATAVOLUME SHOW_MASS Yes\n"
      "DEFINE: STRATAVOLUME VOLUME_DECIMALS 2\nDEFINE: STRATAVOLUME MASS_DECIMALS 3\n"
      "DEFINE: STRAT_TABLE DENSITY_UNITS Kilograms Per Cubic Meter\n"
      "DEFINE: GENERAL DATASHEET_OUTPUT Volumes.ovDat\nEXECUTE: stratavolume\n");
  ASSERT_EQ(exit_code, 0) << errors;
  ASSERT_TRUE(sheet.XML_Load((site / "Volumes.ovDat").string()));
  EXPECT_EQ(sheet.Column_Name(2), "MaxZ");
  EXPECT_EQ(sheet.Column_Name(4), "Sand");
  EXPECT_EQ(sheet.Column_Name(5), "Clay");
  EXPECT_EQ(sheet.Column_Name(6), "Rock");
  EXPECT_EQ(sheet.Column_Name(7), "Total");
  // Cells 10 x 10: Sand 10 + 5 thick in the upper bench, Clay 10 in the lower.
  EXPECT_EQ(number(2, 1), 100);
  EXPECT_EQ(number(3, 1), 90);
  EXPECT_EQ(number(4, 1), 1500);
  EXPECT_EQ(number(5, 1), 0);
  EXPECT_EQ(text(6, 1), "");
  EXPECT_EQ(number(7, 1), 1500);
  // The mass per volume is Sand's density, in kilograms or tonnes.
  const double per_kilogram = number(4, 2) / 1500 / 1600;
  EXPECT_TRUE(per_kilogram == 1 || std::fabs(per_kilogram - 0.001) < 1E-12) << per_kilogram;
  EXPECT_EQ(number(2, 3), 90);
  EXPECT_EQ(number(4, 3), 0);
  EXPECT_EQ(number(5, 3), 1000);
  EXPECT_NEAR(number(5, 4), 1.9E6 * per_kilogram, 1E-9);
  EXPECT_EQ(text(1, 5), "Totals:");
  EXPECT_EQ(number(4, 5), 1500);
  EXPECT_EQ(number(5, 5), 1000);
  EXPECT_EQ(number(7, 5), 2500);
  EXPECT_NEAR(number(7, 6), 4.3E6 * per_kilogram, 1E-9);

  // Neither volume nor mass: refused, and no table is written.
  std::filesystem::remove(site / "Volumes.ovDat");
  run(std::string(Logs_Project_Lines) +
      "DEFINE: STRATAVOLUME INTERVAL 10\nDEFINE: STRATAVOLUME SHOW_VOLUME No\nDEFINE: STRATAVOLUME SHOW_MASS No\n"
      "DEFINE: GENERAL DATASHEET_OUTPUT Volumes.ovDat\nEXECUTE: stratavolume\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("You must display either volume and/or mass."), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(site / "Volumes.ovDat"));
}

INSTANTIATE_TEST_SUITE_P(SQLite, ModelVolumetricsBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
