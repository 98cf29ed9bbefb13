// Faults observed along lines of dips made into block models and fault
// triangle files by the built program from scripts, the marked nodes and
// the triangles read back by value.

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modeling/block/solid.h"
#include "modeling/search/fault_triangles.h"
#include "scene_tool_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;
using namespace tool_test::sheet_columns;


class FaultModelBatchTest : public ToolBatchTest {
 protected:
  void SetUp() override {
    ToolBatchTest::SetUp();
    // A vertical fault along y 50 from x 10 to 30 at z 50, and one along y
    // 20 at z 10 that reaches below the project's box.
    Write_Typed_Sheet(site / "High.ovDat", {x, y, z, angle, angle},
                      {{"10", "50", "50", "180", "90"}, {"30", "50", "50", "180", "90"}});
    Write_Typed_Sheet(site / "Low.ovDat", {x, y, z, angle, angle},
                      {{"10", "20", "10", "180", "90"}, {"30", "20", "10", "180", "90"}});
    Write_Typed_Sheet(site / "List.ovDat", {text}, {{"High.ovDat"}, {"Missing.ovDat"}, {"Low.ovDat"}});
  }

  std::string run_command(const std::string& sheet, const std::string& command, double down_distance,
                          bool project = true) {
    const ov_test::batch_run result = run(
        "0 100 10 0 100 10 0 100 10",
        "DATASHEET: " + sheet + "\r\n" +
            Column_Lines("DIPS", {"X_COLUMN", "Y_COLUMN", "Z_COLUMN", "DIRECTION_COLUMN", "DIP_COLUMN"}) +
            "DEFINE: DIPS DIRECTION_IS_STRIKE No\r\nDEFINE: DIPS DECLINATION_CORRECTION 0\r\n"
            "DEFINE: DIPS FIXED_COLOR Yes\r\nDEFINE: DIP_RIBBONS FILE_COLUMN 2\r\n"
            "DEFINE: DIP_RIBBON SIMPLE Yes\r\nDEFINE: DIP_RIBBON PROJECT_DOWN_DIP " +
            (project ? "Yes" : "No") + "\r\nDEFINE: DIP_RIBBON DOWN_DIP_DISTANCE " + std::to_string(down_distance) +
            "\r\nDEFINE: DIP_RIBBON PROJECT_UP_DIP No\r\nDEFINE: FAULTMOD SOLID_NAME Fault.OvMod\r\n"
            "DEFINE: FAULTMOD DIAGRAM_TITLE Fault\r\nDEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\r\n"
            "DEFINE: FAULTS_TO_TRIANGLES FILE_NAME Fault.OvFlt\r\nEXECUTE: " +
            command + "\r\n");
    return result.errors;
  }

  // The nodes set to 1, as (i, j, k); every other node must be 0.
  std::vector<std::array<int, 3>> marked_nodes(const std::string& errors) {
    TSolid model;
    std::string name = (site / "Fault.OvMod").string();
    EXPECT_TRUE(model.Load_Model(name, true)) << errors;
    std::vector<std::array<int, 3>> marked;
    for (int i = 0; i < model.X_Nodes; ++i)
      for (int j = 0; j < model.Y_Nodes; ++j)
        for (int k = 0; k < model.Z_Nodes; ++k) {
          const float value = model.model[i][j][k];
          EXPECT_TRUE(value == 0.0f || value == 1.0f) << value;
          if (value == 1.0f) marked.push_back({i, j, k});
        }
    return marked;
  }

  std::vector<TFault_Triangle> triangles() {
    std::ifstream in(site / "Fault.OvFlt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size() % sizeof(TFault_Triangle), 0u);
    std::vector<TFault_Triangle> list(bytes.size() / sizeof(TFault_Triangle));
    std::memcpy(list.data(), bytes.data(), list.size() * sizeof(TFault_Triangle));
    return list;
  }
};

std::vector<std::array<int, 3>> box(int i0, int i1, int j, int k0, int k1) {
  std::vector<std::array<int, 3>> nodes;
  for (int i = i0; i <= i1; ++i)
    for (int k = k0; k <= k1; ++k) nodes.push_back({i, j, k});
  return nodes;
}

// The vertical strip from z 50 down to 30 marks the nodes at x 10 to 30,
// y 50 and z 30 to 50 and no others. Listed files share one model: the
// missing one is passed over and the low fault marks only the levels
// inside the box. With no projection the strip has no width: nothing.
TEST_F(FaultModelBatchTest, fault_strips_mark_the_nodes_they_pass_through) {
  EXPECT_EQ(marked_nodes(run_command("High.ovDat", "fault_to_model", 20)), box(1, 3, 5, 3, 5));

  std::vector<std::array<int, 3>> listed = marked_nodes(run_command("List.ovDat", "faults_to_model", 40));
  std::sort(listed.begin(), listed.end());
  // With 40 down the high fault now reaches z 10 too.
  std::vector<std::array<int, 3>> expected = box(1, 3, 2, 0, 1);
  for (const auto& node : box(1, 3, 5, 1, 5)) expected.push_back(node);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);

  EXPECT_TRUE(marked_nodes(run_command("High.ovDat", "fault_to_model", 20, false)).empty());
}

// Two triangles for the strip: (down 0, up 0, up 1) and (down 0, up 1,
// down 1); listed files add theirs to one file; without a projection there
// is no triangle, and the file of the run before stays as it was.
TEST_F(FaultModelBatchTest, fault_strips_are_cut_into_two_triangles_a_step) {
  const std::string errors = run_command("High.ovDat", "fault_to_triangles", 20);
  const std::vector<TFault_Triangle> one = triangles();
  ASSERT_EQ(one.size(), 2u) << errors;
  Expect_Points({one[0].V1, one[0].V2, one[0].V3}, {{10, 50, 30}, {10, 50, 50}, {30, 50, 50}});
  Expect_Points({one[1].V1, one[1].V2, one[1].V3}, {{10, 50, 30}, {30, 50, 50}, {30, 50, 30}});

  run_command("List.ovDat", "faults_to_triangles", 20);
  const std::vector<TFault_Triangle> listed = triangles();
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_NEAR(listed[2].V1.Z, -10, 1e-9);

  const std::string none = run_command("High.ovDat", "fault_to_triangles", 20, false);
  EXPECT_NE(none.find("Fault.OvFlt (the file is empty); it is not kept."), std::string::npos) << none;
  EXPECT_EQ(triangles().size(), 4u);
}

}  // namespace
