// The block-model K-gram run by the built program from a script: the pairs
// of measured and model values, the voxels they are read from and their
// correlation.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "diagrams/solid_kgram.h"
#include "modeling/block/solid.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// The arguments are the pair count, the sum of the measured values, the sum of the model values,
// their two sums of squares and the sum of products. For the first call, 25 - 6 * 11 / 3 = 3 over
// sqrt((14 - 12) * (45 - 40.333)) = 3.055 gives 0.981981. In the last, 8 - 4 * 4 / 2 = 0 would
// make the divisor zero, so a word takes the place of the number.
TEST(SolidKgram, TheCorrelationTitleSaysWhenThereIsNone) {
  // Pairs (1, 2), (2, 4), (3, 5).
  EXPECT_EQ(Kgram_Correlation_Title(3, 6, 11, 14, 45, 25), "Correlation Coefficient = 0.981981");
  EXPECT_EQ(Kgram_Correlation_Title(0, 0, 0, 0, 0, 0), "Correlation Coefficient = undefined");
  // Every measured value 2: no variance.
  EXPECT_EQ(Kgram_Correlation_Title(2, 4, 3, 8, 5, 6), "Correlation Coefficient = undefined");
}

// A model of 2 x 2 x 2 voxels 10 apart holding 1 + x + 2y + 4z (by index),
// its voxel (0, 0, 1) null. Samples: on voxels 1 and 2, on voxel 7, outside
// the model beyond voxel 8 (the nearest edge voxel counts), on the null
// voxel, and one whose measured value is no number.
TEST(SolidKgramScript, EachSampleIsPairedWithItsNearestDefinedVoxel) {
  ov_test::ScopedEnvironment environment;
  const fs::path site = environment.root() / "Site";
  fs::create_directories(site);
  // The test never creates none.conf, so no settings are written there that could mix with the
  // script's own.
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  TSolid model;
  model.X_Nodes = model.Y_Nodes = model.Z_Nodes = 2;
  model.x_max = model.y_max = model.z_max = 10;
  model.x_spacing = model.y_spacing = model.z_spacing = 10;
  model.Initialize(0);
  // The values 1 to 8 are all different, so a model value in a pair tells exactly which voxel was
  // read.
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z) model.Save_Node(x, y, z, static_cast<float>(1 + x + 2 * y + 4 * z));
  // This replaces the 5 stored by the loop. The fifth sample, at (4, 0, 10), lies nearest to this
  // voxel and must drop out instead of pairing its 100 with anything.
  model.Save_Node(0, 0, 1, -1E27f);
  ASSERT_TRUE(model.save_model((site / "Model.OvMod").string()));

  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(7, 10);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
  sheet.Define_Column(5, "Grade", ctZValue, Units_Undefined);
  const std::vector<std::vector<std::string>> rows = {{"1", "-2", "3", "1.5"},   {"9", "1", "-1", "2.5"},
                                                      {"0", "10", "10", "7"},    {"12", "12", "12", "9"},
                                                      {"4", "0", "10", "100"},   {"0", "0", "0", "n/a"}};
  // The inner strings start at column 2, hence c + 2, to match the X, Y, Z and G columns named in
  // the script. Sample rows count from 1.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                      rows[r][c]);
  sheet.XML_Save((site / "Samples.ovDat").string(), false);
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before the program is started.
  std::ofstream(site / "Run.ocl") << ov_test::Metres_Units_Script
                                  << "DATASHEET: Samples.ovDat\r\n"
                                     "DEFINE: SOLID_KGRAM X_COLUMN 2\r\nDEFINE: SOLID_KGRAM Y_COLUMN 3\r\n"
                                     "DEFINE: SOLID_KGRAM Z_COLUMN 4\r\nDEFINE: SOLID_KGRAM G_COLUMN 5\r\n"
                                     "DEFINE: SOLID_KGRAM SOLID_NAME Model.OvMod\r\n"
                                     "DEFINE: SOLID_KGRAM SYMBOL 3/255\r\nDEFINE: SOLID_KGRAM SYMBOL_SIZE 2\r\n"
                                     "DEFINE: SCATTERGRAM PLOT_NORTH_AXIS Yes\r\nDEFINE: SCATTERGRAM NORTH_PLOT_TITLE Yes\r\n"
                                     "DEFINE: GENERAL 2D_OUTPUT Kgram.Ov2D\r\nEXECUTE: solid_kgram\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Run.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Kgram.Ov2D");
  ASSERT_NE(plot, nullptr);
  // Of six samples, the one on the null voxel and the one with "n/a" give no symbol.
  EXPECT_EQ(ov_test::All_Of<TSCSymbol>(*plot, TSCKind::Symbol).size(), 4u);
  // Pairs (1.5, 1), (2.5, 2), (7, 7), (9, 8).
  const double g[] = {1.5, 2.5, 7, 9}, m[] = {1, 2, 7, 8};
  double sg = 0, sm = 0, sgg = 0, smm = 0, sgm = 0;
  // The sums are 20, 18, 138.5, 118 and 127.5, so r = 37.5 / sqrt(38.5 * 37), about 0.9936.
  // Letting the fifth sample in would change it visibly.
  for (int k = 0; k < 4; ++k) sg += g[k], sm += m[k], sgg += g[k] * g[k], smm += m[k] * m[k], sgm += g[k] * m[k];
  const double r = (sgm - sg * sm / 4) / std::sqrt((sgg - sg * sg / 4) * (smm - sm * sm / 4));
  std::vector<std::string> texts;
  // The plot holds other texts too, so the title is searched for among all of them and no order is
  // assumed.
  for (const TScText* t : ov_test::All_Of<TScText>(*plot, TSCKind::Text)) texts.push_back(t->fText);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Correlation Coefficient = %.6f", r);
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(expected)), texts.end()) << expected;
}

}  // namespace
