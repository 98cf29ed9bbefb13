#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "block_files_fixture.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/zardoz.h"
#include "modeling/block/block_model_tools.h"
#include "modeling/block/fracs_to_block.h"
#include "modeling/block/slice_picker.h"
#include "modeling/block/solid_columns.h"
#include "modeling_tools/commands/block_tools_commands.h"
#include "modeling_tools/commands/solid_commands.h"
#include "modeling/points/particles.h"

namespace {

using ov_test::BlockFilesTest;
using ov_test::Null;

TEST_F(BlockFilesTest, ascii_import_places_records_on_their_nearest_nodes) {
  std::ofstream(path("model.txt")) << "0\n100\n0\n50\n0\n10\n10\n10\n5\n"
                                   << "15 0 0 7\n105\t0\t0\t8 trailing words\n110 0 0 9\n";
  TBlock_Model_Tools tools;
  ASSERT_TRUE(tools.import_ascii_solid(path("model.txt"), path("out.OvMod"), true, 3));
  TBlock_Model_Tools model;
  std::string name = path("out.OvMod");
  ASSERT_TRUE(model.Load_Model(name, true));
  EXPECT_EQ(model.X_Nodes, 11);
  EXPECT_EQ(model.Y_Nodes, 6);
  EXPECT_EQ(model.Z_Nodes, 3);
  EXPECT_EQ(model.model[2][0][0], 7);  // halfway between nodes 1 and 2: the even one
  EXPECT_EQ(model.model[10][0][0], 8);
  EXPECT_EQ(model.model[1][0][0], Null);
  TBlock_Model_Tools with_default;
  ASSERT_TRUE(with_default.import_ascii_solid(path("model.txt"), path("out.OvMod"), false, 3));
  EXPECT_EQ(values_of(path("out.OvMod"))[1 * 6 * 3], 3);

  std::ofstream(path("bad.txt")) << "0\n100\n0\n50\n0\n10\n10\n10\n5\n15 zero 0 7\n";
  TBlock_Model_Tools bad;
  EXPECT_FALSE(bad.import_ascii_solid(path("bad.txt"), path("bad.OvMod"), true, 0));
  EXPECT_TRUE(error_shown(" -  Error importing a solid model, check the file format."));
  EXPECT_FALSE(std::filesystem::exists(path("bad.OvMod")));
}

TEST_F(BlockFilesTest, ascii_import_refuses_a_header_lattice_the_file_cannot_stand_for) {
  // Each header sizes a lattice that the few records below it do not justify:
  // beyond 32-bit counts, above 2^27 nodes (520 x 520 x 500, about 540 MB of
  // values) for a file of a few bytes, and a maximum below its minimum.
  const std::vector<std::string> headers = {"0\n1e12\n0\n10\n0\n10\n1\n1\n1\n",
                                            "0\n519\n0\n519\n0\n499\n1\n1\n1\n",
                                            "0\n-10\n0\n10\n0\n10\n1\n1\n1\n"};
  for (const std::string& header : headers) {
    std::filesystem::remove(path("damaged.OvMod"));
    std::ofstream(path("damaged.txt")) << header << "1 1 1 5\n";
    TBlock_Model_Tools tools;
    EXPECT_FALSE(tools.import_ascii_solid(path("damaged.txt"), path("damaged.OvMod"), true, 0)) << header;
    EXPECT_TRUE(error_shown(" -  Error importing a solid model, check the file format.")) << header;
    EXPECT_FALSE(std::filesystem::exists(path("damaged.OvMod"))) << header;
  }
}

TEST_F(BlockFilesTest, rounding_goes_to_the_nearest_multiple_with_halves_to_even) {
  TBlock_Model_Tools tools;
  static_cast<TSolid&>(tools) = model_of({1.26f, 1.25f, -1.75f, Null}, 1, 1, 2, 2);
  ASSERT_TRUE(tools.Round_Model(0.5));
  EXPECT_EQ(std::vector<float>(tools.model.Data(), tools.model.Data() + 4), (std::vector<float>{1.5, 1, -2, Null}));
}

TEST_F(BlockFilesTest, a_grid_goes_into_a_slice_only_when_its_node_counts_match) {
  TBlock_Model_Tools tools;
  static_cast<TSolid&>(tools) = model_of(std::vector<float>(10 * 20 * 5, 0), 10, 20, 2, 2);
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 18, 2, 10, 0, 8, 2, 5});
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 5; ++j) grid.Save_Node(i, j, i * 10 + j);
  ASSERT_TRUE(tools.insert_slice(&grid, 2, 7));
  EXPECT_EQ(tools.model[3][7][4], 34);
  EXPECT_EQ(tools.model[3][6][4], 0);
  TGrd wrong;
  wrong.AllocateNewGrid(blok_type{0, 18, 2, 10, 0, 10, 2, 6});
  EXPECT_FALSE(tools.insert_slice(&wrong, 2, 7));
  EXPECT_TRUE(error_shown("Grid dimensions do not equal solid dimensions."));
  EXPECT_FALSE(tools.insert_slice(nullptr, 1, 0));

  // Editing a slice goes through a temporary grid whose name comes back.
  ASSERT_TRUE(tools.save_model(path("edit.OvMod")));
  TBlock_Model_Tools editor;
  std::string temporary;
  ASSERT_TRUE(editor.edit_model(path("edit.OvMod"), 2, 7, temporary));
  EXPECT_EQ(grid_values(temporary)[3 * 5 + 4], 34);
  EXPECT_EQ(values_of(path("edit.OvMod"))[(3 * 20 + 7) * 5 + 4], 34);
}

TEST_F(BlockFilesTest, a_slice_number_beyond_the_axis_it_cuts_is_refused_rather_than_read_as_zeros) {
  // 3 x 2 x 4 nodes 2 apart. The batch pick counts along the axis of its
  // own option, so x index 2 can arrive as the slice of a cut across y.
  std::vector<float> values(24);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i + 1);
  TBlock_Model_Tools tools;
  static_cast<TSolid&>(tools) = model_of(values, 3, 2, 2, 2);
  TGrd section;
  section.AllocateNewGrid(blok_type{0, 4, 2, 3, 0, 6, 2, 4});
  section.Initialize(-5);
  EXPECT_FALSE(tools.insert_slice(&section, 2, 2));
  EXPECT_TRUE(error_shown("Slice #2 lies outside the block model, which has 2 slices (0 to 1) in orientation 2."));
  EXPECT_EQ(std::vector<float>(tools.model.Data(), tools.model.Data() + 24), values);
  ASSERT_TRUE(tools.insert_slice(&section, 2, 1));
  EXPECT_EQ(tools.model[2][1][3], -5);

  const std::string model = save("cut.OvMod", values, 3, 2);
  Zardoz_Set_Batch_Mode(true);
  TModel_Slice_Options slice;
  slice.orientation = 3;
  slice.coordinate = 4;
  const bool beyond = Extract_Solid_Slice_File(model, path("beyond.OvGrd"), 2, slice);
  slice.coordinate = 2;
  const bool inside = Extract_Solid_Slice_File(model, path("inside.OvGrd"), 2, slice);
  Zardoz_Set_Batch_Mode(false);
  EXPECT_FALSE(beyond);
  EXPECT_FALSE(std::filesystem::exists(path("beyond.OvGrd")));
  ASSERT_TRUE(inside);
  // The west-east section at y index 1: x outer, z inner.
  EXPECT_EQ(grid_values(path("inside.OvGrd")), (std::vector<double>{5, 6, 7, 8, 13, 14, 15, 16, 21, 22, 23, 24}));
}

TEST_F(BlockFilesTest, an_extracted_grid_is_mapped_in_2d_only_when_gridmap_2d_asks_for_it) {
  struct TFakePlot : IPlotDocument2D {
    void SaveToFile(const std::string&) override {}
  };
  std::vector<std::string> calls;
  Command_Services().Make_Grid_Diagram = [&](TSuperGrid*, const std::string& grid_file, const std::string& layer,
                                             bool make_2d, bool make_3d, std::unique_ptr<IPlotDocument2D>& plot,
                                             std::unique_ptr<IScene3D>&) {
    calls.push_back(std::filesystem::path(grid_file).filename().string() + " " + layer + " " + (make_2d ? "2D" : "-") +
                    (make_3d ? "3D" : "-"));
    plot = std::make_unique<TFakePlot>();
    return true;
  };
  Register_Block_Tool_Commands();
  SetVarString("EXTRACT_GRID_FROM_SOLID", "INPUT_FILE", save("cut.OvMod", {1, 2, 3, 4}, 2, 1));
  SetVarString("EXTRACT_GRID_FROM_SOLID", "OUTPUT_FILE", path("level.OvGrd"));
  SetVarInt("SLICE", "ORIENTATION", 1);
  SetVarBool("MODEL_SLICE", "DISPLAY_DIALOG", false);
  SetVarInt("MODEL_SLICE", "ORIENTATION", 1);
  SetVarFloat("MODEL_SLICE", "COORDINATE", 2);
  TCommandContext context;
  context.Command = extract_grid_from_solid_command;
  Zardoz_Set_Batch_Mode(true);
  SetVarBool("GRIDMAP", "2D", false);
  SetVarBool("GRIDMAP", "3D", true);
  const TCommandResult unmapped = Run_Command_Case(context);
  SetVarBool("GRIDMAP", "2D", true);
  TCommandResult mapped = Run_Command_Case(context);
  Zardoz_Set_Batch_Mode(false);
  Command_Services().Make_Grid_Diagram = nullptr;
  EXPECT_TRUE(unmapped.Success);
  EXPECT_TRUE(unmapped.Outputs.empty());
  ASSERT_TRUE(mapped.Success);
  EXPECT_EQ(calls, (std::vector<std::string>{"level.OvGrd Extracted_Grid 2D-"}));
  ASSERT_EQ(mapped.Outputs.size(), 1u);
  EXPECT_EQ(mapped.Outputs[0].Kind, TCommandOutput::TKind::Plot_2D);
  EXPECT_EQ(mapped.Outputs[0].Caption, "Extracted Grid Map");
  EXPECT_EQ(grid_values(path("level.OvGrd")), (std::vector<double>{2, 4}));
}

TEST_F(BlockFilesTest, a_node_holding_0_1_is_ore_for_the_overburden_grid_as_for_the_ore_filters) {
  // One column, levels at 0, 2, 4, 6: waste, waste, 0.1, waste. Stored as a
  // single, 0.1 lies a little above the threshold 0.1, so both engines see
  // ore: one waste level over it, and a thin ore interval to clear.
  const std::vector<float> column{0, 0, 0.1f, 0};
  const std::string input = save("column.OvMod", column);
  const std::string surface = flat_grid("ground.OvGrd", model_of(column, 1, 1, 2, 2), 10);
  ASSERT_TRUE(Solid_To_Overburden_Grid(surface, input, path("waste.OvGrd")));
  EXPECT_EQ(grid_values(path("waste.OvGrd")), (std::vector<double>{2}));
  ASSERT_TRUE(Solid_Ore_Filter(input, path("thin.OvMod"), 4, "", false, 3));
  EXPECT_EQ(values_of(path("thin.OvMod")), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(BlockFilesTest, batch_slice_pick_takes_the_nearest_index_of_the_option_coordinate) {
  const TSolid model = model_of(std::vector<float>(10, 0), 1, 1, 2, 10);  // levels at 0 .. 90
  Zardoz_Set_Batch_Mode(true);
  TModel_Slice_Options options;
  options.orientation = 1;
  std::int32_t slice = -1;
  for (const auto& [coordinate, expected] : std::vector<std::pair<double, int>>{{-50, 0}, {44, 4}, {500, 9}}) {
    options.coordinate = coordinate;
    ASSERT_TRUE(Pick_Model_Slice(&model, 3, options, slice));
    EXPECT_EQ(slice, expected) << coordinate;
  }
  EXPECT_FALSE(Pick_Model_Slice(nullptr, 1, options, slice));
  // A script that asks for the dialog learns that it needs the window.
  options.display_dialog = true;
  EXPECT_FALSE(Pick_Model_Slice(&model, 1, options, slice));
  const std::vector<std::string> logged = messages();
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
    return line.find(
               "Picking the slice in its dialog (MODEL_SLICE DISPLAY_DIALOG) needs the program's window; a "
               "script run takes the slice from MODEL_SLICE ORIENTATION and COORDINATE instead.") != std::string::npos;
  }));
  Zardoz_Set_Batch_Mode(false);

  const std::vector<std::string> layers = Slice_List_Items(model, 1);
  ASSERT_EQ(layers.size(), 10u);
  EXPECT_EQ(layers.front(), "Layer #9 (Z=90.0)");
  EXPECT_EQ(Slice_Number_Of_Item(model, 1, 0), 9);
  EXPECT_EQ(Slice_Number_Of_Item(model, 1, 9), 0);
}

TEST_F(BlockFilesTest, the_tool_commands_import_round_and_extract_from_their_options) {
  Register_Block_Tool_Commands();
  std::ofstream(path("model.txt")) << "0\n10\n0\n10\n0\n10\n10\n10\n10\n0 0 0 1.26\n10 10 10 2.6\n";
  SetVarString("SOLID_IMPORT", "INPUT_FILE", path("model.txt"));
  SetVarString("SOLID_IMPORT", "OUTPUT_FILE", path("imported.OvMod"));
  SetVarBool("SOLID_IMPORT", "DEFAULT_TO_NULL", false);
  SetVarFloat("SOLID_IMPORT", "DEFAULT_G", 0);
  TCommandContext context;
  context.Command = solid_import_command;
  ASSERT_TRUE(Run_Command_Case(context).Success);

  SetVarString("SOLID_ROUNDING_FILTER", "INPUT_FILE", path("imported.OvMod"));
  SetVarString("SOLID_ROUNDING_FILTER", "OUTPUT_FILE", path("rounded.OvMod"));
  SetVarFloat("SOLID_ROUNDING_FILTER", "INTERVAL", 1);
  context.Command = solid_rounding_filter_command;
  ASSERT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(values_of(path("rounded.OvMod")), (std::vector<float>{1, 0, 0, 0, 0, 0, 0, 3}));

  Zardoz_Set_Batch_Mode(true);
  SetVarBool("MODEL_SLICE", "DISPLAY_DIALOG", false);
  SetVarInt("MODEL_SLICE", "ORIENTATION", 1);
  SetVarFloat("MODEL_SLICE", "COORDINATE", 10);
  SetVarInt("SLICE", "ORIENTATION", 1);
  SetVarString("EXTRACT_GRID_FROM_SOLID", "INPUT_FILE", path("rounded.OvMod"));
  SetVarString("EXTRACT_GRID_FROM_SOLID", "OUTPUT_FILE", path("top.OvGrd"));
  context.Command = extract_grid_from_solid_command;
  const bool extracted = Run_Command_Case(context).Success;
  Zardoz_Set_Batch_Mode(false);
  ASSERT_TRUE(extracted);
  EXPECT_EQ(grid_values(path("top.OvGrd")), (std::vector<double>{0, 0, 0, 3}));

  // The top level goes back in as the bottom one, into a new model.
  SetVarFloat("MODEL_SLICE", "COORDINATE", 0);
  SetVarString("INSERT_GRID_INTO_SOLID", "INPUT_GRID", path("top.OvGrd"));
  SetVarString("INSERT_GRID_INTO_SOLID", "INPUT_MODEL", path("rounded.OvMod"));
  SetVarString("INSERT_GRID_INTO_SOLID", "OUTPUT_FILE", path("edited.OvMod"));
  context.Command = insert_grid_command;
  Zardoz_Set_Batch_Mode(true);
  const bool inserted = Run_Command_Case(context).Success;
  Zardoz_Set_Batch_Mode(false);
  // A grid that is not there is named before any slice is asked for, and
  // nothing is written.
  SetVarString("INSERT_GRID_INTO_SOLID", "INPUT_GRID", path("missing.OvGrd"));
  SetVarString("INSERT_GRID_INTO_SOLID", "OUTPUT_FILE", path("not_made.OvMod"));
  const bool inserted_missing = Run_Command_Case(context).Success;
  ASSERT_TRUE(inserted);
  EXPECT_EQ(values_of(path("edited.OvMod")), (std::vector<float>{0, 0, 0, 0, 0, 0, 3, 3}));
  EXPECT_FALSE(inserted_missing);
  EXPECT_TRUE(error_shown("missing.OvGrd\" (INSERT_GRID_INTO_SOLID INPUT_GRID) does not exist"));
  EXPECT_FALSE(std::filesystem::exists(path("not_made.OvMod")));
}

TEST_F(BlockFilesTest, an_input_that_is_not_there_is_named_and_the_existing_output_is_kept) {
  // The failure names the missing file rather than a reason that sends the
  // user elsewhere (no points, a bare "failed"), and an output of an earlier
  // run stays as it was.
  Register_Block_Tool_Commands();
  Register_Solid_Commands();
  const TSolid like = model_of({1, 2, 3, 4}, 2, 2, 2, 2);
  const std::string earlier = save("earlier.OvMod", {5, 6, 7, 8}, 2, 2, 2, 2);
  SetVarString("MICROMODEL_IMPORT", "INPUT_FILE", path("no_points.txt"));
  SetVarString("MICROMODEL_IMPORT", "OUTPUT_FILE", earlier);
  SetVarString("SOLID_G_FILTER_0", "INPUT_SOLID", save("model.OvMod", {1, 2, 3, 4}, 2, 2, 2, 2));
  SetVarString("SOLID_G_FILTER_0", "INPUT_GRID", path("no_surface.OvGrd"));
  SetVarString("SOLID_G_FILTER_0", "OUTPUT_FILE", earlier);
  SetVarBool("SOLID_G_FILTER_0", "UPPER_FILTER", true);
  const std::pair<TOvCommandType, std::string> cases[] = {
      {micromodel_import_command, path("no_points.txt") + "\" (MICROMODEL_IMPORT INPUT_FILE) does not exist"},
      {solid_gfilter_0_command, "no_surface.OvGrd\" (SOLID_G_FILTER_0 INPUT_GRID) does not exist"},
  };
  for (const auto& [command, message] : cases) {
    TCommandContext context;
    context.Command = command;
    EXPECT_FALSE(Run_Command_Case(context).Success) << message;
    EXPECT_TRUE(error_shown(message)) << message;
    EXPECT_EQ(values_of(earlier), (std::vector<float>{5, 6, 7, 8})) << message;
  }
  // With the surface there, the same options run.
  SetVarString("SOLID_G_FILTER_0", "INPUT_GRID", flat_grid("surface.OvGrd", like, 100));
  TCommandContext context;
  context.Command = solid_gfilter_0_command;
  SetVarFloat("SOLID_G_FILTER_0", "UPPER_REPLACEMENT", 9);
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(values_of(earlier), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(BlockFilesTest, micromodel_points_at_every_column_give_exactly_the_mapped_nodes) {
  fake_project.dimensions = {0, 20, 10, 3, 0, 20, 10, 3, 0, 0, 10, 1};
  std::ofstream(path("points.txt")) << "0 0 0 1\n10 20 0 2\n20 10 0 3\n";
  TBlock_Model_Tools tools;
  ASSERT_TRUE(tools.import_micromodel_solid(path("points.txt"), path("micro.OvMod"), project_lattice));
  EXPECT_EQ(values_of(path("micro.OvMod")), (std::vector<float>{1, Null, Null, Null, Null, 2, Null, 3, Null}));
}

TEST_F(BlockFilesTest, micromodel_points_on_one_level_keep_their_values) {
  // Points that share one elevation (or one point alone) size an axis of one
  // node with no spacing; each point still lands on its node.
  for (const std::string& points : {std::string("5 5 5 1\n5 5 5 2\n15 5 5 3\n"), std::string("5 5 5 7\n")}) {
    std::ofstream(path("level.txt")) << points;
    TBlock_Model_Tools tools;
    ASSERT_TRUE(tools.import_micromodel_solid(path("level.txt"), path("level.OvMod"), TSolid_Size_Options{})) << points;
    TSolid model;
    std::string name = path("level.OvMod");
    ASSERT_TRUE(model.Load_Model(name, true));
    ASSERT_EQ(model.Z_Nodes, 1) << points;
    std::vector<float> defined;
    for (std::int32_t x = 0; x < model.X_Nodes; ++x)
      for (std::int32_t y = 0; y < model.Y_Nodes; ++y)
        if (model.model[x][y][0] != Null) defined.push_back(model.model[x][y][0]);
    // A later point on the same node wins.
    const std::vector<float> expected = points.size() > 8 ? std::vector<float>{2, 3} : std::vector<float>{7};
    EXPECT_EQ(defined, expected) << points;
  }
}

TEST_F(BlockFilesTest, micromodel_fill_stays_inside_the_footprint_where_a_column_holds_one_row) {
  // 5 x 5 nodes 10 apart on three levels; points on the bottom level at the
  // four corners and the centre. Column x = 2 holds one row, so the strip has
  // the flat triangles (0, 4) (2, 2) (2, 2) and (2, 2) (2, 2) (4, 0): nodes on
  // the line y = 4 - x lie on them, not inside, and stay null.
  fake_project.dimensions = {0, 40, 10, 5, 0, 40, 10, 5, 0, 10, 5, 3};
  std::ofstream(path("points.txt")) << "0 0 0 1\n0 40 0 2\n20 20 0 5\n40 0 0 3\n40 40 0 4\n";
  TBlock_Model_Tools tools;
  ASSERT_TRUE(tools.import_micromodel_solid(path("points.txt"), path("micro.OvMod"), project_lattice));
  const std::vector<float> values = values_of(path("micro.OvMod"));
  ASSERT_EQ(values.size(), 75u);
  const auto at = [&](int x, int y, int z) { return values[(x * 5 + y) * 3 + z]; };
  // Strictly inside a strip triangle: (1, 2), (2, 1), (3, 1), (3, 2); each
  // takes the centre point one node away.
  for (const auto& [x, y] : std::vector<std::array<int, 2>>{{1, 2}, {2, 1}, {3, 1}, {3, 2}})
    for (int z = 0; z < 3; ++z) EXPECT_EQ(at(x, y, z), z == 2 ? Null : 5) << x << " " << y << " " << z;
  // On the line y = 4 - x, outside every proper triangle: the mapped points
  // keep their level and nothing else is filled.
  for (const auto& [x, y, mapped] : std::vector<std::array<int, 3>>{{0, 4, 2}, {1, 3, 0}, {2, 2, 5}, {4, 0, 3}}) {
    EXPECT_EQ(at(x, y, 0), mapped == 0 ? Null : float(mapped)) << x << " " << y;
    EXPECT_EQ(at(x, y, 1), Null) << x << " " << y;
    EXPECT_EQ(at(x, y, 2), Null) << x << " " << y;
  }
}

}  // namespace

namespace {

// Fracture discs as the borehole model engine hands them over.
TParticles discs(const std::vector<std::array<double, 6>>& rows) {
  TParticles p;
  p.Initialize(Frac_Particles);
  for (const auto& r : rows) {
    TParticle disc{};
    disc.X3 = r[0], disc.Y3 = r[1], disc.Z3 = r[2];
    disc.Azi1 = r[3], disc.Dip1 = r[4], disc.Radius = r[5];
    p.Add(disc);
  }
  p.Finalize(1, false);
  return p;
}

class FractureModelTest : public BlockFilesTest {
 protected:
  TFrac_Solid_Options options;
  std::vector<float> process(TParticles particles) {
    std::unique_ptr<TSolid> model = TFracs_To_Block(options).Process(particles, project_lattice);
    if (!model) return {};
    return {model->model.Data(), model->model.Data() + model->model.Size()};
  }
};

TEST_F(FractureModelTest, method_1_gives_the_distance_to_the_closest_disc_off_its_plane) {
  fake_project.dimensions = {0, 10, 10, 2, 0, 0, 10, 1, 0, 20, 10, 3};
  options.Modeling_Method = 1;
  EXPECT_EQ(process(discs({{5, 0, 5, 0, 0, 1000}})), (std::vector<float>{5, 5, 15, 5, 5, 15}));
  // A node in the plane of the only disc gets no distance.
  EXPECT_EQ(process(discs({{5, 0, 10, 0, 0, 1000}})), (std::vector<float>{10, 1E27f, 10, 10, 1E27f, 10}));
}

TEST_F(FractureModelTest, method_2_measures_to_the_nodes_crossed_by_two_discs) {
  // Nodes along x at 0, 100, 200; two small discs 60 north and south of the
  // last, within its voxel diagonal (about 100) and beyond that of the others.
  fake_project.dimensions = {0, 200, 100, 3, 0, 0, 1, 1, 0, 0, 1, 1};
  options.Modeling_Method = 2;
  const TParticles pair = discs({{200, 60, 0, 0, 0, 1}, {200, -60, 0, 0, 0, 1}});
  EXPECT_EQ(process(pair), (std::vector<float>{200, 100, 0}));
  options.Negate_Nodes = true;
  EXPECT_EQ(process(discs({{200, 60, 0, 0, 0, 1}})), (std::vector<float>{Null, Null, Null}));
  options.Smooth = true;
  options.Smoothing.iterations = 0;
  EXPECT_TRUE(process(pair).empty());
}

}  // namespace
