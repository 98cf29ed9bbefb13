// The 3D model commands run by the built program from an .ocl script on a
// copy of the section sample: the scene's embedded block model must hold the
// nodes of the model file the command built, unit surfaces the nodes of the
// unit grids (shifted when the units are exploded), and the 3D logs hang in
// the same scene.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling_building/section_batch_site.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

const char* const Model_Project_Lines =
    "DIMENSIONS: 0 400 50 0 300 50 40 120 10\n"
    "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
    "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM Yes\n"
    "DEFINE: BLOCK_DIAGRAM VOXEL_STYLE 1\n"
    "DEFINE: ADD_3D_LOGS PLOT_LOGS Yes\n"
    "DEFINE: LOG3D LITH_PLOT Yes\n"
    "DEFINE: LOG3D LITH_COLUMN_RADIUS 1\n";

// A new closest-point lithology model saved as Lith.OvMod.
const std::string Lith_Model_Lines =
    "DEFINE: LITHOMOD CREATE_NEW_MODEL Yes\n"
    "DEFINE: LITHOMOD NEW_MODEL_NAME Lith.OvMod\n"
    "DEFINE: MOD LITH_ALGORITHM 12\n";

class ModelDiagramBatchTest : public SectionBatchSiteTest {
 protected:

  void SetUp() override {
    SectionBatchSiteTest::SetUp();
    if (IsSkipped()) return;
    Make_Site("Model");
  }

  static pugi::xml_node group(pugi::xml_node parent, const std::string& name) {
    for (pugi::xml_node child : parent.children("GROUP"))
      if (name == child.attribute("Name").value()) return child;
    return {};
  }
  // The number that follows the prefix in a note such as "Volume = 1,575,000.0
  // Cubic Meters".
  static double note_number(const std::string& note, const std::string& prefix) {
    EXPECT_EQ(note.rfind(prefix, 0), 0u) << note;
    std::string digits;
    for (char c : note.substr(prefix.size())) {
      if (c == ',') continue;
      if (c == ' ') break;
      digits += c;
    }
    return std::stod(digits);
  }
  static std::vector<std::string> infos(pugi::xml_node parent) {
    std::vector<std::string> texts;
    for (pugi::xml_node info : parent.children("INFO")) texts.emplace_back(info.child_value());
    return texts;
  }
  template <typename T>
  static std::vector<T> decode(const char* base64) {
    const QByteArray bytes = QByteArray::fromBase64(QByteArray(base64));
    std::vector<T> values(static_cast<std::size_t>(bytes.size()) / sizeof(T));
    std::memcpy(values.data(), bytes.constData(), values.size() * sizeof(T));
    return values;
  }
  // The nodes of an ELEVGRID's embedded grid, x outer, y inner.
  static std::vector<double> grid_nodes(pugi::xml_node surface_group) {
    return decode<double>(surface_group.child("ELEVGRID").child("GRID").child("DATA").child_value());
  }
  // A unit grid's nodes in the same order.
  static std::vector<double> file_nodes(const fs::path& file) {
    TGrd grid;
    std::string name = file.string();
    EXPECT_TRUE(grid.Load(name, "")) << file;
    std::vector<double> nodes;
    for (int i = 0; i < grid.X_Nodes; ++i)
      for (int j = 0; j < grid.Y_Nodes; ++j) nodes.push_back(grid.data[i][j]);
    return nodes;
  }
  static void expect_metres(const fs::path& file) {
    TGrd grid;
    std::string name = file.string();
    ASSERT_TRUE(grid.Load(name, "")) << file;
    EXPECT_EQ(grid.XY_Units, XY_LCS_Meters) << file;
    EXPECT_EQ(grid.Z_Units, Linear_Meters) << file;
  }
  // The embedded model of a MODEL3D or COLOR3D element holds the nodes of
  // the model file, node for node.
  static void expect_embedded(pugi::xml_node element, const fs::path& file) {
    TSolid model;
    std::string name = file.string();
    ASSERT_TRUE(model.Load_Model(name, false)) << file;
    pugi::xml_node header = element.child("MODEL");
    ASSERT_EQ(std::stoi(header.child_value("X_NODES")), model.X_Nodes);
    ASSERT_EQ(std::stoi(header.child_value("Y_NODES")), model.Y_Nodes);
    ASSERT_EQ(std::stoi(header.child_value("Z_NODES")), model.Z_Nodes);
    for (int x = 0; x < model.X_Nodes; ++x) {
      const std::vector<float> block =
          decode<float>(header.child("DATA").child_value(("BLOCK" + std::to_string(x + 1)).c_str()));
      ASSERT_EQ(block.size(), static_cast<std::size_t>(model.Y_Nodes * model.Z_Nodes));
      std::size_t k = 0;
      for (int y = 0; y < model.Y_Nodes; ++y)
        for (int z = 0; z < model.Z_Nodes; ++z, ++k)
          ASSERT_FLOAT_EQ(block[k], static_cast<float>(model.node(x, y, z))) << x << "," << y << "," << z;
    }
  }
  // A value of the project settings as the program left them.
  std::string setting(const std::string& section, const std::string& key) {
    std::istringstream text(read_file(site / "System" / "Menus.Ini"));
    std::string line;
    bool inside = false;
    while (std::getline(text, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      if (!line.empty() && line[0] == '[') inside = line == "[" + section + "]";
      else if (inside && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
  }
  // The logs hang in the data group, one group per enabled borehole with
  // its lithology column.
  static void expect_logs(pugi::xml_node data) {
    pugi::xml_node logs = group(data, "Logs");
    ASSERT_TRUE(logs) << "no 3D logs in the scene";
    for (const char* hole : {"S-1", "S-2", "S-3", "S-4"}) {
      pugi::xml_node log = group(logs, hole);
      ASSERT_TRUE(log) << hole;
      EXPECT_FALSE(log.select_nodes(".//CYLINDER").empty()) << hole;
    }
  }
};

TEST_P(ModelDiagramBatchTest, TheLithologyModelSceneHoldsTheBuiltModelItsVolumesAndTheLogs) {
  run(std::string(Model_Project_Lines) +
      Lith_Model_Lines +
      "DEFINE: LITHOMOD GROUP_TITLE Rock Types\n"
      "DEFINE: LITHOMOD INCLUDE_VOLUMETRICS Yes\n"
      "DEFINE: GENERAL 3D_OUTPUT Lith.du3z\n"
      "EXECUTE: lith_model\n"
      "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\n"
      "DEFINE: LITHOMOD NEW_MODEL_NAME Lith2.OvMod\n"
      "DEFINE: GENERAL 3D_OUTPUT Lith2.du3z\n"
      "EXECUTE: lith_model\n");
  ASSERT_EQ(exit_code, 0) << errors;

  TSolid built;
  std::string model_file = (site / "Lith.OvMod").string();
  ASSERT_TRUE(built.Load_Model(model_file, false));
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Lith.du3z").c_str())) << errors;
  pugi::xml_node data = scene.child("S3D").child("GROUP");
  pugi::xml_node voxels = data.child("MODEL3D");
  ASSERT_TRUE(voxels);
  EXPECT_STREQ(voxels.child_value("NAME"), "Rock Types");
  pugi::xml_node header = voxels.child("MODEL");
  ASSERT_EQ(std::stoi(header.child_value("X_NODES")), built.X_Nodes);
  ASSERT_EQ(std::stoi(header.child_value("Y_NODES")), built.Y_Nodes);
  ASSERT_EQ(std::stoi(header.child_value("Z_NODES")), built.Z_Nodes);
  int gravel = 0, silt = 0;
  for (int x = 0; x < built.X_Nodes; ++x) {
    const std::vector<float> block =
        decode<float>(header.child("DATA").child_value(("BLOCK" + std::to_string(x + 1)).c_str()));
    ASSERT_EQ(block.size(), static_cast<std::size_t>(built.Y_Nodes * built.Z_Nodes));
    std::size_t k = 0;
    for (int y = 0; y < built.Y_Nodes; ++y)
      for (int z = 0; z < built.Z_Nodes; ++z, ++k) {
        EXPECT_FLOAT_EQ(block[k], static_cast<float>(built.node(x, y, z))) << x << "," << y << "," << z;
        gravel += block[k] == 1.0f;
        silt += block[k] == 2.0f;
      }
  }
  EXPECT_GT(gravel, 0);
  EXPECT_GT(silt, 0);

  // One note block per lithology that the model holds, under the title.
  pugi::xml_node volumes = group(data, "Rock Types Volumetrics");
  ASSERT_TRUE(volumes);
  const std::vector<std::string> notes = infos(volumes);
  // Each lithology's volume is its node count times the 50 x 50 x 10 cell.
  const auto gravel_note = std::find(notes.begin(), notes.end(), "Gravel (1.0)");
  const auto silt_note = std::find(notes.begin(), notes.end(), "Silt (2.0)");
  ASSERT_NE(gravel_note, notes.end());
  ASSERT_NE(silt_note, notes.end());
  ASSERT_LT(silt_note + 1, notes.end());
  EXPECT_NEAR(note_number(*(gravel_note + 1), "   Volume: "), gravel * 25000.0, 1e-6);
  EXPECT_NEAR(note_number(*(silt_note + 1), "   Volume: "), silt * 25000.0, 1e-6);
  expect_logs(data);

  // Without the diagram the model is still built and saved, and no scene
  // is written.
  EXPECT_TRUE(fs::exists(site / "Lith2.OvMod"));
  EXPECT_FALSE(fs::exists(site / "Lith2.du3z"));
}

TEST_P(ModelDiagramBatchTest, AnExplodedStratigraphyModelShiftsEachUnitByItsOffsetAndClosesItsSides) {
  run(std::string(Metres_Units_Script) + Model_Project_Lines +
      "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\n"
      "DEFINE: STRATMOD ALL_STRATA_TYPES Yes\n"
      "DEFINE: STRAT_MODEL EXPLODE Yes\n"
      "DEFINE: STRAT_MODEL EXPLODE_OFFSET 10\n"
      "DEFINE: GENERAL 3D_OUTPUT Strat.du3z\n"
      "EXECUTE: strat_model\n");
  ASSERT_EQ(exit_code, 0) << errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Strat.du3z").c_str())) << errors;
  pugi::xml_node data = scene.child("S3D").child("GROUP");
  pugi::xml_node model = group(data, "Stratigraphy Model");
  ASSERT_TRUE(model);

  // The first unit stays where it was gridded; the next ones sink by 10
  // and 20, into copies of their grids.
  EXPECT_FALSE(fs::exists(site / "Sand_Top_offset.OvGrd"));
  const struct {
    const char* unit;
    double shift;
  } units[] = {{"Sand", 0}, {"Clay", -10}, {"Rock", -20}};
  double total_volume = 0;
  for (const auto& u : units) {
    SCOPED_TRACE(u.unit);
    pugi::xml_node unit = group(model, u.unit);
    ASSERT_TRUE(unit);
    for (const char* side : {"Top", "Base"}) {
      // The unit grids are in the project's metres, as their file says.
      expect_metres(site / (std::string(u.unit) + "_" + side + ".OvGrd"));
      const std::vector<double> original = file_nodes(site / (std::string(u.unit) + "_" + side + ".OvGrd"));
      const std::vector<double> shown = grid_nodes(group(unit, side));
      ASSERT_EQ(shown.size(), original.size()) << side;
      for (std::size_t k = 0; k < shown.size(); ++k)
        if (original[k] > -9.99999E26) {
          EXPECT_NEAR(shown[k], original[k] + u.shift, 1e-9) << side << " node " << k;
        }
    }
    pugi::xml_node sides = group(unit, "Sides");
    ASSERT_TRUE(sides);
    EXPECT_FALSE(sides.children().empty());
    // The volume is that of the unit as gridded, (top - base) x 50 x 50
    // over the nodes where both are defined, whatever the display shift.
    const std::vector<double> top = file_nodes(site / (std::string(u.unit) + "_Top.OvGrd"));
    const std::vector<double> base = file_nodes(site / (std::string(u.unit) + "_Base.OvGrd"));
    double volume = 0;
    for (std::size_t k = 0; k < top.size() && k < base.size(); ++k)
      if (top[k] > -9.99999E26 && base[k] > -9.99999E26) volume += (top[k] - base[k]) * 2500;
    total_volume += volume;
    const std::vector<std::string> notes = infos(unit);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NEAR(note_number(notes[0], "Volume = "), volume, 0.05);
    EXPECT_EQ(notes[1].rfind("Mass = [DENSITY UNDEFINED] ", 0), 0u) << "the sample's units have no density";
  }
  const std::vector<std::string> totals = infos(model);
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_NEAR(note_number(totals[0], "Total Volume = "), total_volume, 0.05);
  EXPECT_EQ(totals[1].rfind("Total Mass = 0", 0), 0u) << totals[1];
  expect_logs(data);
}

TEST_P(ModelDiagramBatchTest, TheStoredColourModelIsShownWithoutRebuildingAndAPointModelCarriesItsTrack) {
  // Packed colours that differ from node to node, on the project lattice.
  TSolid colours;
  colours.x_min = 0, colours.y_min = 0, colours.z_min = 40;
  colours.x_spacing = colours.y_spacing = 50, colours.z_spacing = 10;
  colours.X_Nodes = 9, colours.Y_Nodes = 7, colours.Z_Nodes = 9;
  colours.x_max = 400, colours.y_max = 300, colours.z_max = 120;
  colours.Initialize(0);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j)
      for (int k = 0; k < 9; ++k) colours.Save_Node(i, j, k, (i * 28) | ((j * 36) << 8) | ((k * 30) << 16));
  ASSERT_TRUE(colours.save_model((site / "Colors.OvMod").string()));
  // A pattern legend was the last one chosen; its type is set in the legend
  // dialog, which no script line reaches.
  fs::create_directories(site / "System");
  std::ofstream(site / "System" / "Menus.Ini", std::ios::binary) << "\xEF\xBB\xBF[LEGEND_3D]\r\n3D_LEGEND_TYPE=5\r\n";

  run(std::string(Model_Project_Lines) +
      "DEFINE: COLOR_SOLID NEW_MODEL Yes\n"
      "DEFINE: COLOR_SOLID NEW_MODEL_NAME Fresh.OvMod\n"
      "DEFINE: COLOR_SOLID OLD_MODEL_NAME Colors.OvMod\n"
      "DEFINE: COLOR_MODEL TITLE Tints\n"
      "DEFINE: GENERAL 3D_OUTPUT Colors.du3z\n"
      "EXECUTE: color_display\n"
      "DEFINE: PDATA_SOLID NEW_MODEL Yes\n"
      "DEFINE: PDATA_SOLID NEW_MODEL_NAME Heat.OvMod\n"
      "DEFINE: PDATA_SOLID TRACK " + std::to_string(p.Temperature) + "\n"
      "DEFINE: MOD ALGORITHM 9\n"
      "DEFINE: PDATA_LEGEND INCLUDE Yes\n"
      "DEFINE: GENERAL 3D_OUTPUT Heat.du3z\n"
      "EXECUTE: pdata_model\n"
      "DEFINE: PDATA_SOLID NEW_MODEL No\n"
      "DEFINE: PDATA_SOLID OLD_MODEL_NAME Heat.OvMod\n"
      "DEFINE: BLOCK_DIAGRAM ISOSURFACE Yes\n"
      "DEFINE: GENERAL 3D_OUTPUT Iso.du3z\n"
      "EXECUTE: pdata_model\n");
  ASSERT_EQ(exit_code, 0) << errors;

  pugi::xml_document shown;
  ASSERT_TRUE(shown.load_file((site / "Colors.du3z").c_str())) << errors;
  pugi::xml_node data = shown.child("S3D").child("GROUP");
  pugi::xml_node tints = data.child("COLOR3D");
  ASSERT_TRUE(tints);
  EXPECT_STREQ(tints.child_value("NAME"), "Tints");
  expect_embedded(tints, site / "Colors.OvMod");
  EXPECT_FALSE(fs::exists(site / "Fresh.OvMod")) << "showing the stored model builds none";
  const std::string new_model = setting("COLOR_SOLID", "NEW_MODEL");
  EXPECT_TRUE(new_model == "1" || new_model == "Yes" || new_model == "-1") << "given back: " << new_model;
  expect_logs(data);

  pugi::xml_document heat;
  ASSERT_TRUE(heat.load_file((site / "Heat.du3z").c_str())) << errors;
  pugi::xml_node heat_data = heat.child("S3D").child("GROUP");
  pugi::xml_node voxels = heat_data.child("MODEL3D");
  ASSERT_TRUE(voxels);
  EXPECT_STREQ(voxels.child_value("NAME"), "Temperature");
  expect_embedded(voxels, site / "Heat.OvMod");
  expect_logs(heat_data);
  // A value model shows its value legend even so, and the legend type says
  // so afterwards.
  const pugi::xml_node legend = heat.child("S3D").child("LEGENDS").child("LEGEND");
  ASSERT_TRUE(legend);
  EXPECT_STREQ(legend.child_value("NAME"), "Temperature");
  EXPECT_EQ(setting("LEGEND_3D", "3D_LEGEND_TYPE"), "0");

  // The stored model again, as an iso-surface at the low end of its range.
  TSolid stored;
  std::string heat_file = (site / "Heat.OvMod").string();
  ASSERT_TRUE(stored.Load_Model(heat_file, false));
  double low = 0, high = 0;
  stored.get_g_range(low, high);
  pugi::xml_document iso;
  ASSERT_TRUE(iso.load_file((site / "Iso.du3z").c_str())) << errors;
  pugi::xml_node surface = iso.child("S3D").child("GROUP").child("ISOSURFACE");
  ASSERT_TRUE(surface);
  EXPECT_FALSE(iso.child("S3D").child("GROUP").child("MODEL3D"));
  EXPECT_NEAR(std::stod(surface.child_value("ISOLEVEL")), low, 1e-9 * std::max(1.0, std::fabs(low)));
  expect_embedded(surface, site / "Heat.OvMod");
}

TEST_P(ModelDiagramBatchTest, AnIsopachOfAUnitThatIsNoTypeSaysSoAndWritesNothing) {
  for (const char* lines : {"DEFINE: ISOPACH SUPERFACE Basalt\nDEFINE: ISOPACH SUBFACE Clay\n",
                            "DEFINE: ISOPACH SUPERFACE Sand\nDEFINE: ISOPACH SUBFACE Basalt\n"}) {
    SCOPED_TRACE(lines);
    run(std::string(Model_Project_Lines) + lines + "DEFINE: GENERAL 3D_OUTPUT Isopach.du3z\nEXECUTE: isopach_3d\n");
    EXPECT_NE(exit_code, 0);
    EXPECT_NE(errors.find("The stratigraphic unit \"Basalt\" is not in the stratigraphy types table."),
              std::string::npos)
        << errors;
    EXPECT_FALSE(std::filesystem::exists(site / "Isopach.du3z"));
  }
}

TEST_P(ModelDiagramBatchTest, IsopachsShowTheSurfacesTheyBoundBetweenTwoUnitsAndWithinOneLithology) {
  run(std::string(Model_Project_Lines) +
      "DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\n"
      "DEFINE: ISOPACH SUPERFACE Sand\n"
      "DEFINE: ISOPACH SUPERFACE_TOP Yes\n"
      "DEFINE: ISOPACH SUBFACE Clay\n"
      "DEFINE: ISOPACH SUBFACE_TOP No\n"
      "DEFINE: ISOPACH FILTER_NEGATIVE Yes\n"
      "DEFINE: GENERAL 3D_OUTPUT Isopach.du3z\n"
      "EXECUTE: isopach_3d\n"
      "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\n" +
      Lith_Model_Lines +
      "EXECUTE: lith_model\n"
      "DEFINE: LITH_ISOPACH_3D MODEL_NAME Lith.OvMod\n"
      "DEFINE: LITH_ISOPACH_3D LITH_UNIT Gravel\n"
      "DEFINE: LITH_ISOPACH_3D UPPER_OUTPUT_GRID Gravel_Up.OvGrd\n"
      "DEFINE: LITH_ISOPACH_3D LOWER_OUTPUT_GRID Gravel_Low.OvGrd\n"
      "DEFINE: GENERAL 3D_OUTPUT Gravel.du3z\n"
      "EXECUTE: lith_isopach_3d\n");
  ASSERT_EQ(exit_code, 0) << errors;

  // From the top of Sand down to the base of Clay, which never rises above it.
  pugi::xml_document isopach;
  ASSERT_TRUE(isopach.load_file((site / "Isopach.du3z").c_str())) << errors;
  pugi::xml_node pair = group(isopach.child("S3D").child("GROUP"), "Sand");
  ASSERT_TRUE(pair);
  const std::vector<double> top = file_nodes(site / "Sand_Top.OvGrd");
  const std::vector<double> base = file_nodes(site / "Clay_Base.OvGrd");
  EXPECT_EQ(grid_nodes(group(pair, "Top")), top);
  EXPECT_EQ(grid_nodes(group(pair, "Base")), base);
  ASSERT_EQ(top.size(), base.size());
  for (std::size_t k = 0; k < top.size(); ++k)
    if (top[k] > -9.99999E26 && base[k] > -9.99999E26) {
      EXPECT_LE(base[k], top[k]) << k;
    }
  EXPECT_TRUE(group(pair, "Sides"));
  expect_logs(isopach.child("S3D").child("GROUP"));

  // The upper and lower surface of Gravel as the lithology model holds it,
  // in its colour, closed by panels.
  pugi::xml_document gravel;
  ASSERT_TRUE(gravel.load_file((site / "Gravel.du3z").c_str())) << errors;
  pugi::xml_node unit = group(gravel.child("S3D").child("GROUP"), "Gravel");
  ASSERT_TRUE(unit);
  const std::vector<double> up = file_nodes(site / "Gravel_Up.OvGrd");
  const std::vector<double> low = file_nodes(site / "Gravel_Low.OvGrd");
  EXPECT_EQ(grid_nodes(group(unit, "Top")), up);
  EXPECT_EQ(grid_nodes(group(unit, "Base")), low);
  int defined = 0;
  for (std::size_t k = 0; k < up.size() && k < low.size(); ++k)
    if (up[k] > -9.99999E26 && low[k] > -9.99999E26) {
      EXPECT_GE(up[k], low[k]) << k;
      ++defined;
    }
  EXPECT_GT(defined, 0);
  EXPECT_TRUE(group(unit, "Sides"));
}

// A lithology code that single precision cannot hold (20000.3 is kept as
// 20000.30078 in every node) still names its blocks: its volume and its
// surfaces are those of the nodes that hold it.
TEST_P(ModelDiagramBatchTest, ALithologyWhoseCodeANodeRoundsKeepsItsVolumeAndItsSurfaces) {
  run(std::string(Model_Project_Lines) +
      "SQL:\nUPDATE [LithType] SET [GValue] = 20000.3 WHERE [Name] = 'Silt'\nSQL-END:\n" +
      Lith_Model_Lines +
      "DEFINE: LITHOMOD GROUP_TITLE Rock Types\n"
      "DEFINE: LITHOMOD INCLUDE_VOLUMETRICS Yes\n"
      "DEFINE: GENERAL 3D_OUTPUT Lith.du3z\n"
      "EXECUTE: lith_model\n"
      "DEFINE: LITH_ISOPACH_3D MODEL_NAME Lith.OvMod\n"
      "DEFINE: LITH_ISOPACH_3D LITH_UNIT Silt\n"
      "DEFINE: LITH_ISOPACH_3D UPPER_OUTPUT_GRID Silt_Up.OvGrd\n"
      "DEFINE: LITH_ISOPACH_3D LOWER_OUTPUT_GRID Silt_Low.OvGrd\n"
      "DEFINE: GENERAL 3D_OUTPUT Silt.du3z\n"
      "EXECUTE: lith_isopach_3d\n");
  ASSERT_EQ(exit_code, 0) << errors;

  TSolid built;
  std::string model_file = (site / "Lith.OvMod").string();
  ASSERT_TRUE(built.Load_Model(model_file, false));
  const float silt = static_cast<float>(20000.3);
  int nodes = 0, columns = 0;
  for (int x = 0; x < built.X_Nodes; ++x)
    for (int y = 0; y < built.Y_Nodes; ++y) {
      int in_column = 0;
      for (int z = 0; z < built.Z_Nodes; ++z) in_column += built.node(x, y, z) == silt;
      nodes += in_column;
      columns += in_column > 0;
    }
  ASSERT_GT(nodes, 0);

  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Lith.du3z").c_str())) << errors;
  const std::vector<std::string> notes = infos(group(scene.child("S3D").child("GROUP"), "Rock Types Volumetrics"));
  const auto note = std::find(notes.begin(), notes.end(), "Silt (20,000.3)");
  ASSERT_NE(note, notes.end());
  ASSERT_LT(note + 1, notes.end());
  EXPECT_NEAR(note_number(*(note + 1), "   Volume: "), nodes * 25000.0, 1e-6);

  for (const char* file : {"Silt_Up.OvGrd", "Silt_Low.OvGrd"}) {
    const std::vector<double> surface = file_nodes(site / file);
    EXPECT_EQ(std::count_if(surface.begin(), surface.end(), [](double v) { return v > -9.99999E26; }), columns)
        << file;
  }
}

// A lithology isopach of a name that is no lithology type says so and
// writes neither its surfaces nor a scene.
TEST_P(ModelDiagramBatchTest, ALithologyIsopachOfANameThatIsNoTypeSaysSoAndWritesNothing) {
  run(std::string(Model_Project_Lines) +
      "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\n" +
      Lith_Model_Lines +
      "EXECUTE: lith_model\n"
      "DEFINE: LITH_ISOPACH_3D MODEL_NAME Lith.OvMod\n"
      "DEFINE: LITH_ISOPACH_3D LITH_UNIT Gravell\n"
      "DEFINE: LITH_ISOPACH_3D UPPER_OUTPUT_GRID Up.OvGrd\n"
      "DEFINE: LITH_ISOPACH_3D LOWER_OUTPUT_GRID Low.OvGrd\n"
      "DEFINE: GENERAL 3D_OUTPUT Gravell.du3z\n"
      "EXECUTE: lith_isopach_3d\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("The lithology \"Gravell\" is not in the lithology types table."), std::string::npos)
      << errors;
  ASSERT_TRUE(fs::exists(site / "Lith.OvMod"));
  for (const char* file : {"Up.OvGrd", "Low.OvGrd", "Gravell.du3z"}) EXPECT_FALSE(fs::exists(site / file)) << file;
}

// The aquifer "Perched" 10 to 20 below the ground in the six S boreholes and
// 0 to 30 in one more borehole, B-7 at (100, 200), which stands on an inner
// node of the lattice: thinned at 25, only that node is left of the aquifer.
class AquiferModelBatchTest : public ModelDiagramBatchTest {
 protected:
  void SetUp() override {
    SectionBatchSiteTest::SetUp();
    if (IsSkipped()) return;
    db.Execute("INSERT INTO [AquiferType] ([Name], [GValue]) VALUES ('Perched', 1)");
    const auto perched = Scalar("SELECT Max([AquiferTypeId]) FROM [AquiferType]").AsInteger();
    const int b7 = add_borehole("B-7", 100, 200, {});
    for (const int hole : {s.S1, s.S2, s.S3, s.S4, S5, S6, b7})
      db.Execute("INSERT INTO [Aquifer] ([BhId], [AquiferTypeId], [Depth1], [Depth2]) VALUES (:b, :a, :d1, :d2)",
                 {{"b", TDbValue::Integer(hole)},
                  {"a", TDbValue::Integer(perched)},
                  {"d1", TDbValue::Real(hole == b7 ? 0 : 10)},
                  {"d2", TDbValue::Real(hole == b7 ? 30 : 20)}});
    Make_Site("Model");
  }
};

TEST_P(AquiferModelBatchTest, TheVolumeOfAThinnedAquiferCountsTheNodesThatThePanelsLeaveOut) {
  run(std::string(Metres_Units_Script) + Model_Project_Lines +
      "DEFINE: GRIDDING METHOD 2\n"
      "DEFINE: DECLUSTER_XYZ ACTIVE No\n"
      "DEFINE: AQ_UNITS ALL Yes\n"
      "DEFINE: PEEKABOO_MODE ACTIVE Yes\n"
      "DEFINE: PEEKABOO_MODE CUTOFF 25\n"
      "DEFINE: GENERAL 3D_OUTPUT Aquifer.du3z\n"
      "EXECUTE: aq_model\n");
  ASSERT_EQ(exit_code, 0) << errors;

  // The thinned pair as saved: what is left must be a lone inner node, which
  // the side panels drop before they wall the holes.
  TGrd top, base;
  std::string top_name = (site / "Perched_All Dates_top_clipped.OvGrd").string();
  std::string base_name = (site / "Perched_All Dates_base_clipped.OvGrd").string();
  ASSERT_TRUE(top.Load(top_name, "")) << errors;
  ASSERT_TRUE(base.Load(base_name, "")) << errors;
  for (const TGrd* grid : {&top, &base}) {
    EXPECT_EQ(grid->XY_Units, XY_LCS_Meters);
    EXPECT_EQ(grid->Z_Units, Linear_Meters);
  }
  double volume = 0;
  int defined = 0;
  for (int i = 0; i < top.X_Nodes; ++i)
    for (int j = 0; j < top.Y_Nodes; ++j) {
      if (top.data[i][j] <= -9.99999E26 || base.data[i][j] <= -9.99999E26) continue;
      ++defined;
      EXPECT_TRUE(i > 0 && j > 0 && i < top.X_Nodes - 1 && j < top.Y_Nodes - 1) << i << "," << j;
      volume += (top.data[i][j] - base.data[i][j]) * top.x_spacing * top.y_spacing;
    }
  ASSERT_EQ(defined, 1) << "the thinning no longer leaves a lone node";
  EXPECT_GT(volume, 25 * 2500.0);

  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Aquifer.du3z").c_str())) << errors;
  pugi::xml_node water = group(scene.child("S3D").child("GROUP"), "All Dates Water");
  ASSERT_TRUE(water);
  ASSERT_TRUE(group(water, "Perched: All Dates"));
  const std::vector<std::string> notes = infos(water);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NEAR(note_number(notes[0], "Volume = "), volume, 0.5);
}

INSTANTIATE_TEST_SUITE_P(SQLite, AquiferModelBatchTest, ::testing::Values(TDbProvider::SQLite));

// A command whose output file has no name says which option is empty and
// writes nothing, and the script goes on with its next line.
TEST_P(ModelDiagramBatchTest, AModelCommandWithAnUnnamedOutputSaysWhichAndTheScriptGoesOn) {
  const struct {
    const char* lines;
    const char* message;
  } cases[] = {
      {"DEFINE: LITH_ISOPACH_3D MODEL_NAME Lith.OvMod\n"
       "DEFINE: LITH_ISOPACH_3D LITH_UNIT Gravel\n"
       "DEFINE: LITH_ISOPACH_3D UPPER_OUTPUT_GRID Up.OvGrd\n"
       "DEFINE: LITH_ISOPACH_3D LOWER_OUTPUT_GRID \n"
       "EXECUTE: lith_isopach_3d\n",
       "No output grid file is named (LITH_ISOPACH_3D LOWER_OUTPUT_GRID)."},
      {"DEFINE: STRATMOD INTERPOLATE_SURFACES Yes\n"
       "DEFINE: STRAT_MODEL SAVE_MODEL Yes\n"
       "DEFINE: STRAT_MODEL MODEL_NAME \n"
       "EXECUTE: strat_model\n",
       "No output block model file is named (STRAT_MODEL MODEL_NAME)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    fs::remove(site / "Unnamed.du3z");
    fs::remove(site / "Next.OvMod");
    run(std::string(Model_Project_Lines) +
        "DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM No\n" +
        Lith_Model_Lines +
        "EXECUTE: lith_model\n"
        "DEFINE: GENERAL 3D_OUTPUT Unnamed.du3z\n" +
        c.lines +
        "DEFINE: LITHOMOD NEW_MODEL_NAME Next.OvMod\n"
        "EXECUTE: lith_model\n");
    EXPECT_EQ(exit_code, 1);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(site / "Unnamed.du3z"));
    EXPECT_FALSE(fs::exists(site / "Up.OvGrd"));
    EXPECT_TRUE(fs::exists(site / "Next.OvMod")) << "the script stopped at the unnamed output\n" << errors;
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, ModelDiagramBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
