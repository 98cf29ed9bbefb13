// The grid scene object base: loading lattices from grid files and from the
// scene file, node colours, the two drawing passes, reports and exports.

#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "Scenaro3D/flat_grid.h"
#include "platform/errors/ov_error.h"
#include "scene_test_support.h"
#include "support/test_environment.h"

using namespace scene_test;

namespace {

// Six header lines (xmin, ymin, x nodes, y nodes, spacings), then one value
// per line, x outer, y inner.
std::string text_grid(const std::vector<std::string>& values) {
  // The header gives 3 x 2 nodes from (100, 200), 10 apart in x and 5 in y, so a complete file
  // needs six values and ends at x = 120, y = 205.
  std::string text = "100\r\n200\r\n3\r\n2\r\n10\r\n5\r\n";
  for (const std::string& v : values) text += v + "\r\n";
  return text;
}

}  // namespace

TEST(grid_base, reads_a_text_grid_file_from_the_scene_folder) {
  ov_test::TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  // With y inner, the values fill (0,0), (0,1), (1,0) and so on: the null lands at (1,1) and the
  // padded " 5 " at (2,1), which must be read despite its spaces.
  ov_test::write_file(folder / "sub" / "Surface.OvGrd", text_grid({"-5", "1", "2", "-1E27", "4", " 5 "}));
  TSceneFixture fixture;
  fixture.scene.CurrDir = folder.path().string();
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  // A relative name written on Windows, in another case.
  grid.ModelName = "sub\\surface.ovgrd";
  grid.ReadModel();
  // Stops the test if loading failed, as the lattice is dereferenced below.
  ASSERT_TRUE(grid.ModelLoaded);
  EXPECT_EQ(grid.xnodes, 3);
  EXPECT_EQ(grid.ynodes, 2);
  EXPECT_EQ(grid.xmax, 120);
  EXPECT_EQ(grid.ymax, 205);
  EXPECT_EQ((*grid.Model)(1, 0, 0), 2);
  EXPECT_EQ((*grid.Model)(2, 1, 0), 5);
  EXPECT_TRUE(grid.HasNulls);
  // The null marker takes no part in the range. Counted as a value, -1E27 would be the minimum
  // instead of -5.
  EXPECT_EQ(grid.abs_gmin, -5);
  EXPECT_EQ(grid.abs_gmax, 5);
  EXPECT_EQ(grid.gmin, -5);
  // The range is the distance between the extremes: 5 - (-5) = 10.
  EXPECT_EQ(grid.grange, 10);
}

TEST(grid_base, scene_range_stays_and_all_null_grids_keep_old_ranges) {
  ov_test::TempFolder folder;
  ov_test::write_file(folder / "a.OvGrd", text_grid({"1", "2", "3", "4", "5", "6"}));
  ov_test::write_file(folder / "nulls.OvGrd", text_grid({"-1E27", "-1E27", "-1E27", "-1E27", "-1E27", "-1E27"}));
  TSceneFixture fixture;
  fixture.scene.CurrDir = folder.path().string();
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  // A range set beforehand, here 0 to 100, is kept for colouring, while the abs_ fields still
  // record what the file holds.
  grid.gmin = 0;
  grid.gmax = 100;
  grid.ModelName = "a.OvGrd";
  grid.ReadModel();
  EXPECT_EQ(grid.gmax, 100);
  EXPECT_EQ(grid.abs_gmax, 6);

  T3DFlatGrid& empty = fixture.add<T3DFlatGrid>(tdFlatGrid, "nulls");
  // Both ends are equal, so no range is set, but a grid of nulls has no value to supply one. It
  // still counts as loaded and 7 stays.
  empty.gmin = 7;
  empty.gmax = 7;
  // A full path is used as it stands, although the scene has a folder of its own.
  empty.ModelName = (folder / "nulls.OvGrd").string();
  empty.ReadModel();
  EXPECT_TRUE(empty.ModelLoaded);
  EXPECT_EQ(empty.gmin, 7);
}

TEST(grid_base, a_bad_grid_file_is_reported_and_leaves_no_lattice) {
  ov_test::TempFolder folder;
  // The header promises 3 x 2 = 6 values and two follow. The second file breaks off inside its
  // header, which leads to a different message.
  ov_test::write_file(folder / "short.OvGrd", text_grid({"1", "2"}));
  ov_test::write_file(folder / "tiny.OvGrd", "1\r\n2\r\n");
  TMessageCapture messages;
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "Sheet");
  grid.ModelName = (folder / "short.OvGrd").string();
  // A damaged file throws nothing to the caller: the failure is reported as a message and
  // ModelLoaded stays false.
  grid.ReadModel();
  EXPECT_FALSE(grid.ModelLoaded);
  ASSERT_EQ(messages.texts.size(), 1u);
  // The message joins the cause, the file name as set on the object, and the object's name.
  EXPECT_EQ(messages.texts[0], "Insufficient data for grid. - Unable to load grid " + grid.ModelName +
                                   " in object Sheet");
  grid.ModelName = (folder / "tiny.OvGrd").string();
  grid.ReadModel();
  EXPECT_NE(messages.texts.back().find("Invalid grid file - Unable to load grid"), std::string::npos);
  // A file that is not there, with no viewer to ask where it went: the grid
  // stays unloaded and nothing is shown.
  const std::size_t shown = messages.texts.size();
  grid.ModelName = (folder / "gone.OvGrd").string();
  grid.ReadModel();
  EXPECT_FALSE(grid.ModelLoaded);
  EXPECT_EQ(messages.texts.size(), shown);
}

TEST(grid_base, embedded_lattice_and_settings_round_trip) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "Water table");
  // Three columns by two rows, with a null at (1,1) so that the marker has to survive the encoding
  // too.
  set_lattice(grid, {{1, 2}, {3, -1E27}, {5, 6}}, 10, 20, 2.5);
  grid.Embedded = true;
  grid.Elevation = 42;
  grid.FillType = ftSolid;
  grid.ColorType = gcMinMidMax;
  // This and the other fractions in the test, 0.25 and 2.5, are exact in binary, so the copy can
  // be compared for equality.
  grid.ValueInterval = 0.5;
  grid.Filter = true;
  grid.MinFilter = 2;
  grid.MaxFilter = 5;
  grid.SetOffset(3);
  grid.SetTransparency(0.25);
  grid.Outline = false;
  grid.SmoothFill = true;
  // A cutout is also a child of the grid's tree item, so reading must rebuild both the list entry
  // and the tree item.
  ASSERT_TRUE(grid.AddCutout());

  pugi::xml_document document;
  grid.XMLWrite(document.append_child("GROUP"));
  // The object adds its own element below the node it is given, so the caller provides only the
  // parent.
  pugi::xml_node element = document.child("GROUP").child("FLATGRID");
  ASSERT_TRUE(element);
  EXPECT_STREQ(element.child("GRID").child("DATA").attribute("Encoded").value(), "Base64");
  // Children in the element's fixed order.
  std::vector<std::string> order;
  for (pugi::xml_node child : element.children()) order.push_back(child.name());
  // Comparing the whole list also catches an element that is missing, added or written twice.
  EXPECT_EQ(order, (std::vector<std::string>{"NAME", "OFFSET", "GRID", "FILL_TYPE", "COLOR_SCHEME", "SMOOTH_FILL",
                                             "FILTER", "ELEVATION", "TRANSPARENCY", "MODEL_OUTLINE", "CUTOUT"}));

  // Starts without a name, so the name and the tree text checked below can come only from the
  // file.
  T3DFlatGrid& copy = fixture.add<T3DFlatGrid>(tdFlatGrid, "");
  EXPECT_TRUE(copy.XMLRead(element));
  copy.ReadModel();
  EXPECT_TRUE(copy.Embedded);
  EXPECT_TRUE(copy.ModelLoaded);
  EXPECT_EQ(copy.ID, "Water table");
  EXPECT_EQ(copy.FParent->Text, "Water table");
  EXPECT_EQ(copy.xnodes, 3);
  EXPECT_EQ(copy.xspacing, 2.5);
  // The last node of the lattice, which would differ if the two indices were swapped or a value
  // were lost.
  EXPECT_EQ((*copy.Model)(2, 1, 0), 6);
  EXPECT_TRUE(copy.HasNulls);
  EXPECT_EQ(copy.Elevation, 42);
  EXPECT_EQ(copy.ColorType, gcMinMidMax);
  EXPECT_EQ(copy.ValueInterval, 0.5);
  EXPECT_TRUE(copy.Filter);
  EXPECT_EQ(copy.MaxFilter, 5);
  EXPECT_EQ(copy.Offset(), 3);
  EXPECT_EQ(copy.Transparency(), 0.25);
  EXPECT_FALSE(copy.Outline);
  EXPECT_TRUE(copy.SmoothFill);
  EXPECT_EQ(copy.FillType, ftSolid);
  ASSERT_EQ(copy.Cutouts.Count(), 1);
  // The cutout was added without being given any extent, so its limits come back as zero.
  EXPECT_EQ(copy.Cutouts.Items(0)->Cutout().xmax, 0);
  EXPECT_EQ(copy.FParent->Count(), 1);
}

TEST(grid_base, embedded_data_edge_cases) {
  pugi::xml_document in;
  TSceneFixture fixture;
  // All null: the absolute range becomes -1E-6..1E-6.
  T3DFlatGrid& nulls = fixture.add<T3DFlatGrid>(tdFlatGrid, "nulls");
  set_lattice(nulls, {{-1E27, -1E27}, {-1E27, -1E27}}, 0, 0, 1);
  nulls.Embedded = true;
  nulls.gmin = nulls.gmax = 0;
  pugi::xml_document document;
  nulls.XMLWrite(document.append_child("G"));
  T3DFlatGrid& read = fixture.add<T3DFlatGrid>(tdFlatGrid, "");
  // The first child is the FLATGRID element itself. Reading it already loads the embedded lattice,
  // with no call of ReadModel.
  read.XMLRead(document.child("G").first_child());
  EXPECT_TRUE(read.ModelLoaded);
  // With no value to measure, a small range around zero stands in, which keeps the two ends apart.
  EXPECT_EQ(read.abs_gmin, -1E-6);
  EXPECT_EQ(read.abs_gmax, 1E-6);

  // Damaged data is no surface of zeros: the grid stays unloaded and its
  // reading tells what is wrong, without a lattice of the header's size made
  // first ("AAAAAAAA8D8=" is the one double 1; "#" is no Base64).
  const struct {
    // Used for x and y alike, so the lattice has the square of this number of nodes: 2 gives 4,
    // and 100000 gives 10000000000, more than a 32-bit integer can hold.
    const char* nodes;
    // Twelve signs hold at most 9 bytes, so there is room for one double of 8 bytes.
    const char* data;
    const char* damage;
  } damaged[] = {
      {"2", "AAAAAAAA8D8=", "its text holds at most 1 of the 4 node values of its lattice"},
      {"100000", "AAAAAAAA8D8=", "its text holds at most 1 of the 10000000000 node values of its lattice"},
      {"1", "AAAAAAAA8D8=#AAAAAAAA8D8=", "its text holds 1 signs of damage (characters that are no Base64)"},
  };
  for (const auto& c : damaged) {
    // Loading a new text discards the tree of the previous round, so each grid has to be read
    // within its own round.
    in.load_string(("<FLATGRID><GRID Embedded=\"y\"><X>0</X><X_NODES>" + std::string(c.nodes) +
                    "</X_NODES><X_SPACING>1</X_SPACING><Y>0</Y><Y_NODES>" + c.nodes +
                    "</Y_NODES><Y_SPACING>1</Y_SPACING><DATA Encoded=\"base64\">" + c.data +
                    "</DATA></GRID></FLATGRID>")
                       .c_str());
    T3DFlatGrid& short_data = fixture.add<T3DFlatGrid>(tdFlatGrid, "");
    // Reading the element does not throw for damaged data. The grid only stays unloaded, and the
    // error comes with ReadModel.
    short_data.XMLRead(in.first_child());
    EXPECT_TRUE(short_data.Embedded) << c.data;
    EXPECT_FALSE(short_data.IsLoaded()) << c.data;
    try {
      short_data.ReadModel();
      // Reached only when ReadModel returns normally, so a missing error fails the test as well.
      ADD_FAILURE() << "no error for " << c.data;
    } catch (const EOvError& error) {
      EXPECT_EQ(std::string(error.what()), "The grid embedded in the scene is damaged: " + std::string(c.damage) + ".");
    }
  }

  // A negative node count fails the header check with the full message.
  in.load_string("<FLATGRID><GRID Embedded=\"y\"><X>0</X><X_NODES>-2</X_NODES><X_SPACING>1</X_SPACING><Y>0</Y>"
                 "<Y_NODES>2</Y_NODES><Y_SPACING>1</Y_SPACING><DATA Encoded=\"Base64\"></DATA></GRID></FLATGRID>");
  T3DFlatGrid& bad = fixture.add<T3DFlatGrid>(tdFlatGrid, "");
  try {
    // Unlike damaged data, an impossible header already throws while the element is read.
    bad.XMLRead(in.first_child());
    ADD_FAILURE() << "no error";
  } catch (const EOvError& error) {
    // Searching backwards from position 0 can only match at the start, so the result 0 means the
    // message begins with this text.
    EXPECT_EQ(std::string(error.what()).rfind("The grid header is incomplete:\r\n  minimum x=0.00  y=0.00\r\n  nodes   "
                                              "x=-2  y=2",
                                              0),
              0u)
        << error.what();
  }
  // Fewer than seven children, or "n": not embedded, the grid file is used.
  in.load_string("<FLATGRID><GRID_NAME>x.OvGrd</GRID_NAME><GRID Embedded=\"y\"><X>0</X></GRID></FLATGRID>");
  // A complete lattice element has seven children: start, node count and spacing for x and for y,
  // and the data. This one has only X, so its "y" does not count and the name of the grid file is
  // taken.
  T3DFlatGrid& partial = fixture.add<T3DFlatGrid>(tdFlatGrid, "");
  partial.XMLRead(in.first_child());
  EXPECT_FALSE(partial.Embedded);
  EXPECT_EQ(partial.ModelName, "x.OvGrd");
}

TEST(grid_base, colour_tables_transparency_and_filters) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  // The values run from 0 to 128, which sets the interval worked out below.
  set_lattice(grid, {{0, 32}, {64, 128}}, 0, 0, 1);
  grid.ColorType = gcCold2Hot;
  // Zero asks for an interval to be chosen. For this lattice it becomes 2, a 64th of the range of
  // 128.
  grid.ValueInterval = 0;
  grid.LoadColorTable();
  EXPECT_EQ(grid.ValueInterval, 2);
  // Loading the table replaces this scheme by an ordinary blend between two colours, magenta to
  // red, so the object no longer holds the type that was set.
  EXPECT_EQ(grid.ColorType, gcMinMax);
  EXPECT_TRUE(grid.MinColor.Equal({1, 0, 1, 1}));
  EXPECT_TRUE(grid.MaxColor.Equal({1, 0, 0, 1}));
  EXPECT_TRUE(grid.TableLoaded);

  // The number acts as opacity: 1 is opaque and 0 invisible. Setting it also renews the node
  // colours, as no update is called before they are read.
  grid.SetTransparency(0.5);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(grid.Colors.GetColor(i, j, 0).alpha, 0.5, 0.003);

  // A colour table's own alphas are scaled by the opacity.
  grid.ColorType = gcColorTable;
  grid.ColorTable.Clear();
  grid.ColorTable.ColorType = gcColorTable;
  // One row from 0 to 200 covers every node, so the node with 128 takes its alpha of 0.8, and 0.8
  // * 0.5 gives the 0.4 expected below.
  grid.ColorTable.Add({0, 200, {1, 1, 1, 0.8f}, false});
  grid.UpdateGridColors();
  EXPECT_NEAR(grid.Colors.GetColor(1, 1, 0).alpha, 0.4, 0.003);

  // Class tables compare in single precision: a class value equal to the
  // filter's maximum stays visible.
  grid.SetTransparency(1);
  grid.ColorType = gcLithology;
  // The last argument is the class value. The classes must exist before LoadColorTable copies them
  // from the scene.
  fixture.scene.LithologyTable.AddPattern("a", 0xFF, true, 0.1);
  fixture.scene.LithologyTable.AddPattern("b", 0xFF00, true, 64);
  grid.LoadColorTable();
  (*grid.Model)(0, 1, 0) = 0.1;
  grid.Filter = true;
  grid.MinFilter = 0.05;
  // As a float, 0.1 is about 0.1000000015, slightly above the double 0.1. Comparing the one with
  // the other would hide the node; with both as floats they are equal and it stays.
  grid.MaxFilter = 0.1;
  grid.UpdateGridColors();
  EXPECT_GT(grid.Colors.GetColor(0, 1, 0).alpha, 0);
  // This node holds 64, which is beyond the filter's maximum.
  EXPECT_EQ(grid.Colors.GetColor(1, 0, 0).alpha, 0);

  // A filtered grid is drawn in the translucent pass even when opaque.
  EXPECT_TRUE(grid.SkipInPass(dmOpaque));
  EXPECT_FALSE(grid.SkipInPass(dmTransparent));
  grid.Filter = false;
  // With the filter off and an opacity of 1, the grid goes back to the opaque pass.
  EXPECT_FALSE(grid.SkipInPass(dmOpaque));
}

TEST(grid_base, triangle_vertex_alphas) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  grid.SetTransparency(0.6);
  grid.Filter = true;
  grid.MinFilter = 0;
  grid.MaxFilter = 10;
  float a0, a1, a2;
  // The corners come as groups of x, y and value. The value 5 lies inside 0 to 10 and gets the
  // grid's opacity; 11 and -1 lie outside and get 0. One visible corner is enough for the result
  // to be true.
  EXPECT_TRUE(grid.TriangleAlphas({0, 0, 5, 1, 0, 11, 0, 1, -1, 0}, a0, a1, a2));
  EXPECT_FLOAT_EQ(a0, 0.6f);
  EXPECT_EQ(a1, 0);
  // With 50, 11 and -1 no corner passes the filter, so the triangle can be left out.
  EXPECT_FALSE(grid.TriangleAlphas({0, 0, 50, 1, 0, 11, 0, 1, -1, 0}, a0, a1, a2));
}

TEST(grid_base, reports_exports_and_coordinate_changes) {
  ov_test::ScopedEnvironment environment;
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  // Three nodes in x and two in y, 10 apart, so the far corner is at 120, 210.
  set_lattice(grid, {{1, 2}, {3, 4}, {5, 6}}, 100, 200, 10);
  grid.Elevation = 7;
  std::vector<std::string> lines;
  // The 2 is the number of decimals. Node counts are printed as whole numbers, and empty lines
  // separate the groups.
  grid.PrepareReport(lines, 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"Minimum X = 100.00", "Maximum X = 120.00", "X Nodes = 3", "",
                                             "Minimum Y = 200.00", "Maximum Y = 210.00", "Y Nodes = 2", "",
                                             "Elevation = 7.00", "", "Minimum Grade = 1.00",
                                             "Maximum Grade = 6.00"}));

  // The export is the program's grid file, which a grid object reads back.
  const std::string file = (environment.root() / "export.OvGrd").string();
  grid.ExportGrid(file);
  T3DFlatGrid& back = fixture.add<T3DFlatGrid>(tdFlatGrid, "back");
  // The exported path is complete, so it is found without a scene folder.
  back.ModelName = file;
  back.ReadModel();
  ASSERT_TRUE(back.ModelLoaded);
  EXPECT_EQ(back.xnodes, 3);
  EXPECT_EQ(back.ymin, 200);
  // The last value in the file, which shows that neither the order nor the count changed on the
  // way.
  EXPECT_EQ((*back.Model)(2, 1, 0), 6);
}
