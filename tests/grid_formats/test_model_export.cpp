// The block-model export's text and binary forms.
#include <cstring>

#include "grid_formats/model_export.h"
#include "grid_formats_fixture.h"
#include "modeling/block/solid.h"

namespace {

using namespace ov_test;

// Each test builds its model through the real save, so Run_Solid_Model_Export loads a file from
// disk as it would in use. The value of a voxel spells its own indices (213 is i 2, j 1, k 3),
// which lets an assertion on one output line prove which voxel was written there. That holds only
// while ny and nz stay at 10 or below.
class ModelExportTest : public GridFormatsTest {
 protected:
  // nx x ny x nz voxels at 10 m from (0, 0, 100); value 100 i + 10 j + k.
  std::string save_model(std::int32_t nx, std::int32_t ny, std::int32_t nz, const std::string& name) {
    TSolid solid;
    solid.x_min = 0, solid.y_min = 0, solid.z_min = 100;
    solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
    solid.X_Nodes = nx, solid.Y_Nodes = ny, solid.Z_Nodes = nz;
    // The maxima are the coordinates of the last nodes, not outer block edges: three nodes 10 m
    // apart end at 20, and two levels from 100 end at 110.
    solid.x_max = (nx - 1) * 10.0, solid.y_max = (ny - 1) * 10.0, solid.z_max = 100 + (nz - 1) * 10.0;
    solid.Initialize(0);
    for (std::int32_t i = 0; i < nx; ++i)
      for (std::int32_t j = 0; j < ny; ++j)
        for (std::int32_t k = 0; k < nz; ++k) solid.Save_Node(i, j, k, static_cast<float>(100 * i + 10 * j + k));
    // One voxel is null in every model, in place of its value 101. Callers therefore need nx and
    // nz of at least 2.
    solid.Save_Node(1, 0, 1, -1E27f);
    const std::string file = path(name);
    // An EXPECT, because a fatal ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(solid.save_model(file));
    return file;
  }
  TModelExportOptions options(int format, const std::string& model, const std::string& output) {
    TModelExportOptions o;
    o.export_format = format;
    o.input_file = model;
    o.output_file = output;
    o.template_folder = environment.root().string();
    return o;
  }
};

TEST_F(ModelExportTest, xyzg_lines_run_x_fastest_level_by_level_and_nulls_follow_the_options) {
  const std::string model = save_model(2, 2, 2, "model.OvMod");
  TModelExportOptions o = options(1, model, path("model.txt"));
  o.xyz_decimals = 1;
  o.g_decimals = 2;
  ASSERT_TRUE(Run_Solid_Model_Export(o));
  std::vector<std::string> lines = text_lines(path("model.txt"));
  ASSERT_EQ(lines.size(), 9u + 7u);
  EXPECT_EQ(lines[4], "100.0 <--- Zmin (lower border)");
  EXPECT_EQ(lines[9], "0.0 0.0 100.0 0.00");
  EXPECT_EQ(lines[10], "10.0 0.0 100.0 100.00");
  EXPECT_EQ(lines[11], "0.0 10.0 100.0 10.00");
  EXPECT_EQ(lines[13], "0.0 0.0 110.0 1.00") << "the next level after the first";

  o.export_nulls = true;
  o.replace_nulls = true;
  o.null_value = -99;
  o.include_header = false;
  ASSERT_TRUE(Run_Solid_Model_Export(o));
  lines = text_lines(path("model.txt"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5], "10.0 0.0 110.0 -99.00");
  o.replace_nulls = false;
  ASSERT_TRUE(Run_Solid_Model_Export(o));
  // These are the digits of the double nearest to -1E27. The model was given the float -1E27f,
  // which widens to a different number, so a null has to be written from the double.
  EXPECT_EQ(text_lines(path("model.txt"))[5], "10.0 0.0 110.0 -1000000000000000013287555072.00");
}

// A model in degrees of 0.001-degree blocks: with two display decimals the
// header still gives its lattice exactly, the data lines keep the decimals.
TEST_F(ModelExportTest, the_xyzg_header_keeps_a_fine_lattice_whatever_the_decimals) {
  TSolid solid;
  solid.x_min = -105.0004, solid.y_min = 40.0004, solid.z_min = 1500;
  solid.x_spacing = solid.y_spacing = 0.001, solid.z_spacing = 2.5;
  solid.X_Nodes = 3, solid.Y_Nodes = 2, solid.Z_Nodes = 2;
  solid.x_max = solid.x_min + 2 * solid.x_spacing, solid.y_max = solid.y_min + solid.y_spacing;
  solid.z_max = 1502.5;
  // No voxel is saved singly here; the 1 given to every voxel is what the data line below shows as
  // 1.0000.
  solid.Initialize(1);
  ASSERT_TRUE(solid.save_model(path("degrees.OvMod")));
  TModelExportOptions o = options(1, path("degrees.OvMod"), path("degrees.txt"));
  o.xyz_decimals = 2;
  ASSERT_TRUE(Run_Solid_Model_Export(o));
  const std::vector<std::string> lines = text_lines(path("degrees.txt"));
  ASSERT_GE(lines.size(), 10u);
  const struct {
    std::size_t line;
    double value;
  } header[] = {{0, solid.x_min}, {1, solid.x_max}, {2, solid.y_min}, {3, solid.y_max}, {4, 1500},
                {5, 1502.5},      {6, 0.001},       {7, 0.001},       {8, 2.5}};
  for (const auto& h : header) {
    // The number ends at the first space. The comparison is exact, so the text must parse back to
    // the very same double, also for the maxima computed above. Two decimals would turn the
    // spacing 0.001 into 0.00.
    const std::string& text = lines[h.line];
    EXPECT_EQ(std::stod(text.substr(0, text.find(' '))), h.value) << text;
  }
  EXPECT_EQ(lines[4], "1500.00 <--- Zmin (lower border)") << "exact in the decimals, so written in them";
  EXPECT_EQ(lines[9], "-105.00 40.00 1500.00 1.0000") << "data lines in the display decimals";
}

TEST_F(ModelExportTest, noesys_values_run_z_fastest_and_the_template_counts_the_axes_reversed) {
  const std::string model = save_model(3, 2, 4, "model.OvMod");
  TModelExportOptions o = options(2, model, path("model.noe"));
  // Values below 5 become 5, while the upper threshold lies far above every value of the model and
  // changes none.
  o.noesys_filter = true;
  o.noesys_lower_threshold = 5;
  o.noesys_lower_replacement = 5;
  o.noesys_upper_threshold = 1E26;
  o.execute_noesys = true;
  // The command "true" exits with success and does nothing, so the launch step runs without
  // another program.
  o.noesys_path = "true";
  ASSERT_TRUE(Run_Solid_Model_Export(o));
  const std::vector<std::string> lines = text_lines(path("model.noe"));
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], " 5.00000000000000E+0000") << "0 below the lower threshold";
  EXPECT_EQ(lines[6], " 1.20000000000000E+0001") << "voxel (0, 1, 2)";
  EXPECT_EQ(lines[7], " 1.30000000000000E+0001");
  EXPECT_EQ(lines[8], " 1.00000000000000E+0002") << "x = 1 after all of column 0";
  const std::vector<std::string> imp = text_lines(path("OV.IMP"));
  ASSERT_EQ(imp.size(), 15u);
  EXPECT_EQ(imp[6], "Nx = 4");
  EXPECT_EQ(imp[7], "Ny = 2");
  EXPECT_EQ(imp[8], "Nz = 3");
}

TEST_F(ModelExportTest, slicer_writes_nulls_as_zero_with_its_metadata) {
  const std::string model = save_model(2, 2, 2, "model.OvMod");
  TModelExportOptions o = options(3, model, path("model.sd"));
  o.slicer_variable_name = "Grade";
  ASSERT_TRUE(Run_Solid_Model_Export(o));
  const std::string bytes = read_text(path("model.sd"));
  // Eight floats of four bytes and nothing else, so the file has no header and the values can be
  // copied straight out.
  ASSERT_EQ(bytes.size(), 8u * 4u);
  float values[8];
  std::memcpy(values, bytes.data(), 32);
  EXPECT_EQ(values[1], 100) << "x fastest";
  EXPECT_EQ(values[5], 0) << "the null voxel (1, 0, 1)";
  const std::vector<std::string> gm = text_lines(path("SlicrMDF.GM"));
  ASSERT_EQ(gm.size(), 9u);
  EXPECT_EQ(gm[2], "\"Grade\"");
  // The range of the written values: 0 at voxel (0, 0, 0) and 111 at (1, 1, 1). The null must not
  // pull the minimum down to -1E27.
  EXPECT_EQ(gm[4], "0.000000 111.000000");
  EXPECT_EQ(gm[6], "\"Z\" 2 0 0");
}

TEST_F(ModelExportTest, voxel_analyst_lists_every_voxel_and_unknown_forms_write_nothing) {
  const std::string model = save_model(2, 3, 2, "model.OvMod");
  ASSERT_TRUE(Run_Solid_Model_Export(options(4, model, path("model.va"))));
  const std::vector<std::string> lines = text_lines(path("model.va"));
  ASSERT_EQ(lines.size(), 16u + 12u + 1u);
  EXPECT_EQ(lines[5], "ATTRIBUTE MGVA_J 3");
  EXPECT_EQ(lines[17], "10.000000 0.000000 100.000000 100.000000");
  EXPECT_EQ(lines.back(), "}");
  for (const int format : {0, 6}) {
    EXPECT_FALSE(Run_Solid_Model_Export(options(format, model, path("none.txt"))));
    EXPECT_FALSE(std::filesystem::exists(path("none.txt")));
  }
  // Form 1 is a valid one, so only the absent model can make this export fail.
  EXPECT_FALSE(Run_Solid_Model_Export(options(1, path("missing.OvMod"), path("none.txt"))));
  EXPECT_FALSE(std::filesystem::exists(path("none.txt"))) << "a model that cannot be loaded is not written empty";
}

}  // namespace
