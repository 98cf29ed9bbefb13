// Flat, vertical and colour-fence grids, elevation and drape grids, and the
// cutouts and outline they share: what each sends to a drawing target.

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>

#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/solid_model.h"
#include "scene_test_support.h"

using namespace scene_test;

namespace {

void ramp(T3DBaseGrid& grid) {
  grid.ColorType = gcMinMax;
  grid.ValueInterval = 1;
  grid.LoadColorTable();
}

}  // namespace

TEST(cutouts, new_cutout_quadrants_and_check_box) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  set_lattice(grid, std::vector<std::vector<double>>(40, std::vector<double>(20, 1.0)), 0, 0, 1);
  ASSERT_TRUE(grid.AddCutout());
  T3DCutout& cutout = *grid.Cutouts.Items(0);
  EXPECT_EQ(cutout.ID, "Cutout");
  EXPECT_EQ(cutout.FParent->Text, "Cutout");
  EXPECT_EQ(cutout.Cutout().xmax, 10);
  EXPECT_EQ(cutout.Cutout().ymax, 5);
  // A surface has one level, index 0: the new block spans exactly it.
  EXPECT_EQ(cutout.Cutout().zmin, 0);
  EXPECT_EQ(cutout.Cutout().zmax, 0);
  EXPECT_TRUE(grid.Cutouts.InCutouts(10, 5, 0, true));
  EXPECT_FALSE(grid.Cutouts.InCutouts(11, 5, 0, true));
  EXPECT_FALSE(grid.Cutouts.InCutouts(10, 6, 0, true));
  // Unchecking the item shows every node again without deleting it.
  cutout.FParent->Checked = false;
  EXPECT_FALSE(grid.Cutouts.InCutouts(0, 0, 0, true));
  cutout.FParent->Checked = true;

  TCutout box;
  box.xmin = box.ymin = 5;
  box.xmax = box.ymax = 9;
  box.zmin = 0;
  box.zmax = 1;
  // Every corner cuts its range with both bounds, as the editor's labels
  // show it: the cut-off node goes with the block whichever side it is on.
  struct Case {
    std::int32_t x, y;
    bool cut;
  };
  for (std::uint8_t quadrant = 0; quadrant < 4; ++quadrant)
    for (const Case c : {Case{5, 5, true}, Case{9, 9, true}, Case{5, 9, true}, Case{9, 5, true}, Case{4, 5, false},
                         Case{10, 9, false}, Case{5, 4, false}, Case{9, 10, false}}) {
      cutout.Cutout() = box;
      cutout.Cutout().Quadrant = quadrant;
      EXPECT_EQ(cutout.InCutout(c.x, c.y, 0, true), c.cut) << int(quadrant) << " " << c.x << "," << c.y;
    }
  // Equal bounds cut that one column; a bound below its partner nothing.
  cutout.Cutout() = box;
  cutout.Cutout().xmax = cutout.Cutout().xmin;
  EXPECT_TRUE(cutout.InCutout(5, 5, 0, true));
  EXPECT_FALSE(cutout.InCutout(6, 5, 0, true));
  cutout.Cutout().xmax = cutout.Cutout().xmin - 1;
  EXPECT_FALSE(cutout.InCutout(5, 5, 0, true));
  // The level range is closed: equal bounds cut that level, a top below
  // the bottom (as in a cutout never set) cuts nothing.
  cutout.Cutout() = box;
  cutout.Cutout().zmax = cutout.Cutout().zmin;
  EXPECT_TRUE(cutout.InCutout(5, 5, 0, true));
  cutout.Cutout().zmax = cutout.Cutout().zmin - 1;
  EXPECT_FALSE(cutout.InCutout(5, 5, 0, true));

  // A copy onto a smaller grid is held within its lattice.
  T3DFlatGrid& small = fixture.add<T3DFlatGrid>(tdFlatGrid, "small");
  set_lattice(small, std::vector<std::vector<double>>(10, std::vector<double>(10, 1.0)), 0, 0, 1);
  TCutout wide = box;
  wide.xmax = wide.ymax = 99;
  ASSERT_TRUE(small.AddCutout(wide));
  EXPECT_EQ(small.Cutouts.Items(0)->Cutout().xmax, 9);
  EXPECT_EQ(small.Cutouts.Items(0)->Cutout().ymax, 9);

  // A copy onto a surface keeps cutting it: its levels are held to the
  // surface's only level.
  TCutout deep = box;
  deep.zmin = 1;
  deep.zmax = 3;
  T3DFlatGrid& pasted = fixture.add<T3DFlatGrid>(tdFlatGrid, "pasted");
  set_lattice(pasted, std::vector<std::vector<double>>(10, std::vector<double>(10, 1.0)), 0, 0, 1);
  ASSERT_TRUE(pasted.AddCutout(deep));
  EXPECT_TRUE(pasted.Cutouts.InCutouts(5, 5, 0, true));

  // Deleting the item takes the cutout off the grid's list.
  grid.FParent->DeleteChild(cutout.FParent);
  EXPECT_EQ(grid.Cutouts.Count(), 0);
}

TEST(cutouts, new_block_model_cutout_reaches_the_top_level_and_no_further) {
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 8, 8, 8, 1,
                                                   [](std::int32_t, std::int32_t, std::int32_t) { return 1.0; });
  ASSERT_TRUE(model.AddCutout());
  const TCutout& c = model.Cutouts.Items(0)->Cutout();
  EXPECT_EQ(c.Level, 0);
  EXPECT_EQ(c.zmin, 2);
  EXPECT_EQ(c.zmax, 7);
  EXPECT_TRUE(model.Cutouts.InCutouts(0, 0, 7, false));
  EXPECT_TRUE(model.Cutouts.InCutouts(0, 0, 2, false));
  EXPECT_FALSE(model.Cutouts.InCutouts(0, 0, 1, false));
  // The copied record holds the highest index, so a paste onto a taller
  // model does not stop one level short of what the editor shows.
  const auto bytes = Cutout_To_Bytes(c);
  EXPECT_EQ(bytes[24], 7);
  EXPECT_EQ(bytes[25] | bytes[26] | bytes[27], 0);

  // Scene files written with the bound one past the top still read and cut
  // the same levels.
  pugi::xml_document document;
  model.Cutouts.Items(0)->XMLWrite(document.append_child("G"));
  pugi::xml_node element = document.child("G").child("CUTOUT");
  EXPECT_STREQ(element.attribute("ZMAX").value(), "7");
  element.attribute("ZMAX").set_value(8);
  T3DSolidModel& old = make_model<T3DSolidModel>(fixture, td3DModel, 8, 8, 8, 1,
                                                 [](std::int32_t, std::int32_t, std::int32_t) { return 1.0; });
  TSceneTreeItem* item = old.FParent->AddChild("Cutout");
  SetTreeItemCheckBox(*item, true);
  auto stored = std::make_unique<T3DCutout>(tdCutout, "", item);
  stored->XMLRead(element);
  stored->ModelParent = &old;
  old.Cutouts.Add(stored.get());
  item->SetData(std::move(stored));
  EXPECT_EQ(old.Cutouts.Items(0)->Cutout().zmax, 8);
  for (std::int32_t z = 0; z < 8; ++z)
    EXPECT_EQ(old.Cutouts.InCutouts(0, 0, z, false), model.Cutouts.InCutouts(0, 0, z, false)) << z;
}

// A block model's outline is notched at the faces of the blocks its
// cutout removes, in every corner: the inner vertical edge of the notch
// stands where the kept blocks begin.
TEST(cutouts, block_model_outline_notch_meets_the_removed_blocks) {
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 8, 8, 8, 1,
                                                   [](std::int32_t, std::int32_t, std::int32_t) { return 1.0; });
  ASSERT_TRUE(model.AddCutout());
  T3DCutout& cutout = *model.Cutouts.Items(0);
  for (std::uint8_t quadrant = 0; quadrant < 4; ++quadrant) {
    SCOPED_TRACE(int(quadrant));
    const bool high_x = quadrant == 1 || quadrant == 2, high_y = quadrant == 2 || quadrant == 3;
    TCutout& c = cutout.Cutout();
    c.Quadrant = quadrant;
    c.Level = 1;
    c.xmin = high_x ? 5 : 0;
    c.xmax = high_x ? 7 : 2;
    c.ymin = high_y ? 5 : 0;
    c.ymax = high_y ? 7 : 2;
    c.zmin = 0;
    c.zmax = 3;
    // Blocks are one unit wide around their nodes: 0..2 end at 2.5, 5..7
    // begin at 4.5; levels 0..3 end at 3.5.
    const double kx = high_x ? 4.5 : 2.5, ky = high_y ? 4.5 : 2.5;
    EXPECT_TRUE(cutout.InCutout(high_x ? 5 : 2, high_y ? 5 : 2, 3, false));
    bool inner_edge = false;
    for (const TOutlineSegment& s : Model_Outline_Segments(model))
      inner_edge = inner_edge || (s.a[0] == kx && s.b[0] == kx && s.a[1] == ky && s.b[1] == ky &&
                                  std::min(s.a[2], s.b[2]) == -0.5 && std::max(s.a[2], s.b[2]) == 3.5);
    EXPECT_TRUE(inner_edge);
  }
}

TEST(cutouts, outline_is_notched_at_enabled_cutouts) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  set_lattice(grid, std::vector<std::vector<double>>(11, std::vector<double>(11, 1.0)), 0, 0, 1);
  grid.Elevation = 3;
  EXPECT_EQ(Model_Outline_Segments(grid).size(), 4u);
  ASSERT_TRUE(grid.AddCutout());
  const std::vector<TOutlineSegment> notched = Model_Outline_Segments(grid);
  EXPECT_EQ(notched.size(), 6u);
  // Nodes 0..2 of each axis are cut, so the cells the surface keeps begin
  // at node 3: the notch's inner edges run there, and nothing of the
  // outline runs inside it.
  bool inner_x = false, inner_y = false;
  for (const TOutlineSegment& s : notched) {
    EXPECT_EQ(s.a[2], 3);
    EXPECT_FALSE(std::max(s.a[0], s.b[0]) < 3 && std::max(s.a[1], s.b[1]) < 3);
    inner_x = inner_x || (s.a[0] == 3 && s.b[0] == 3 && std::min(s.a[1], s.b[1]) == 0 && std::max(s.a[1], s.b[1]) == 3);
    inner_y = inner_y || (s.a[1] == 3 && s.b[1] == 3 && std::min(s.a[0], s.b[0]) == 0 && std::max(s.a[0], s.b[0]) == 3);
  }
  EXPECT_TRUE(inner_x && inner_y);
  grid.Cutouts.Items(0)->FParent->Checked = false;
  EXPECT_EQ(Model_Outline_Segments(grid).size(), 4u);

  TRecordingTarget target;
  DrawModelOutline(grid, target);
  EXPECT_EQ(target.direct_line_width, 1);
  ASSERT_EQ(target.count(scene_gl::LINES), 1u);
  EXPECT_EQ(target.vertices(scene_gl::LINES).size(), 8u);
  // Vertices go to the target as (x, elevation, northing).
  EXPECT_EQ(target.vertices(scene_gl::LINES)[0].y, 3);
}

TEST(flat_grids, drawing_style_follows_fill_and_colour_type) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  set_lattice(grid, {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}, 100, 200, 10);
  grid.Elevation = 50;
  grid.FillType = ftSolid;
  grid.ModelName = "/data/Top of clay.OvGrd";
  ramp(grid);
  grid.UpdateGridColors();
  ASSERT_GT(grid.TriCount, 0);
  TRecordingTarget target;
  grid.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.names, std::vector<std::string>{"Top of clay"});
  // The banded list in one triangle batch, then the outline.
  ASSERT_EQ(target.count(scene_gl::TRIANGLES), 1u);
  const auto triangles = target.vertices(scene_gl::TRIANGLES);
  EXPECT_EQ(triangles.size(), 3u * static_cast<std::size_t>(grid.TriCount));
  for (const TRecordedVertex& v : triangles) {
    EXPECT_EQ(v.y, 50);
    EXPECT_TRUE(v.x >= 100 && v.x <= 120 && v.z >= 200 && v.z <= 220);
  }
  EXPECT_EQ(target.count(scene_gl::LINES), 1u);

  // Continuous colours: the smooth fill, one strip per column, nodes in their
  // own colour.
  grid.ColorType = gcContinuous;
  (*grid.Model)(0, 0, 0) = 255;
  grid.UpdateGridColors();
  target.clear();
  grid.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.count(scene_gl::TRIANGLE_STRIP), 2u);
  const auto strip = target.vertices(scene_gl::TRIANGLE_STRIP);
  ASSERT_EQ(strip.size(), 12u);
  EXPECT_EQ(strip[0].x, 100);
  EXPECT_EQ(strip[0].z, 200);
  EXPECT_EQ(strip[0].colour[0], 1);
  EXPECT_EQ(strip[0].value, 255);
  EXPECT_EQ(strip[0].normal[1], 1);
  EXPECT_EQ(strip[1].x, 110);

  // Hidden draws points; fast draws points whatever the fill.
  for (const auto& [fill, fast] : {std::pair{ftHidden, false}, std::pair{ftSolid, true}}) {
    grid.FillType = fill;
    target.clear();
    grid.Draw(target, fast, dmOpaque);
    EXPECT_EQ(target.vertices(scene_gl::POINTS).size(), 9u);
  }
}

TEST(flat_grids, wire_frame_passes_cut_nodes_in_transparent_white) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  set_lattice(grid, {{0, 1, 2, 3}, {1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}}, 0, 0, 1);
  grid.FillType = ftWire;
  grid.LineWidth = 3;
  grid.Outline = false;
  ramp(grid);
  grid.UpdateGridColors();
  ASSERT_TRUE(grid.AddCutout());
  grid.Cutouts.Items(0)->Cutout().xmax = 0;
  grid.Cutouts.Items(0)->Cutout().ymax = 0;
  TRecordingTarget target;
  grid.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.direct_line_width, 3);
  EXPECT_EQ(target.count(scene_gl::LINE_STRIP), 8u);
  const auto strips = target.vertices(scene_gl::LINE_STRIP);
  EXPECT_EQ(strips.size(), 32u);
  // Node (0, 0) is cut: it is still passed through, in (1, 1, 1, 0).
  EXPECT_TRUE(strips[0].has_direct_colour);
  EXPECT_EQ(strips[0].colour, (std::array<float, 4>{1, 1, 1, 0}));
  EXPECT_EQ(strips[1].colour[3], 1);
}

TEST(flat_grids, offset_and_two_passes_on_the_screen_only) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  set_lattice(grid, {{1, 2}, {3, 4}}, 0, 0, 1);
  grid.FillType = ftPoints;
  grid.SetOffset(25);
  grid.SetTransparency(0.5);
  TRecordingTarget screen(TDrawTargetKind::OpenGL);
  grid.Draw(screen, false, dmOpaque);
  EXPECT_TRUE(screen.primitives.empty());
  grid.Draw(screen, false, dmTransparent);
  EXPECT_EQ(screen.vertices(scene_gl::POINTS).size(), 4u);
  ASSERT_EQ(screen.translations.size(), 1u);
  EXPECT_EQ(screen.translations[0][1], 25);
  // An export draws in the opaque pass and still receives the grid.
  TRecordingTarget dxf(TDrawTargetKind::DXF);
  grid.Draw(dxf, false, dmOpaque);
  EXPECT_EQ(dxf.vertices(scene_gl::POINTS).size(), 4u);
}

TEST(vertical_grids, panel_geometry_cells_and_triangle_list) {
  TSceneFixture fixture;
  T3DVerticalGrid& grid = fixture.add<T3DVerticalGrid>(tdVertGrid, "fence");
  set_lattice(grid, std::vector<std::vector<double>>(11, std::vector<double>(6, 1.0)), 0, 0, 1);
  pugi::xml_document document;
  document.load_string("<CORNERS><VERTEX_3D><X>0</X><Y>0</Y><Z>10</Z></VERTEX_3D>"
                       "<VERTEX_3D><X>100</X><Y>0</Y><Z>0</Z></VERTEX_3D></CORNERS>");
  ASSERT_TRUE(grid.XMLCorners(document.first_child()));
  grid.Embedded = true;
  grid.ReadModel();
  EXPECT_EQ(grid.xinc, 10);
  EXPECT_EQ(grid.yinc, 0);
  EXPECT_EQ(grid.zinc, 2);
  EXPECT_EQ(grid.PanelNode(0, 0).y, 0);
  EXPECT_EQ(grid.PanelNode(3, 5).x, 30);
  EXPECT_EQ(grid.PanelNode(3, 5).y, 10);
  EXPECT_NEAR(std::fabs(grid.Normal.z), 1, 1E-6);

  // Continuous colours and a solid fill draw the panel cells; a hidden
  // corner leaves one triangle of its cell, two leave none.
  grid.ColorType = gcContinuous;
  grid.FillType = ftSolid;
  (*grid.Model)(0, 0, 0) = -1E27;
  (*grid.Model)(10, 5, 0) = -1E27;
  (*grid.Model)(9, 5, 0) = -1E27;
  grid.UpdateGridColors();
  TRecordingTarget target;
  grid.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.vertices(scene_gl::TRIANGLES).size(), 3u * (2 * 50 - 1 - 1 - 2) + 3 * 0);
  EXPECT_EQ(target.error_checks, std::vector<std::string>{"Vertical Grid"});

  // A ramp draws the triangle list placed on the panel.
  grid.ColorType = gcMinMax;
  set_lattice(grid, std::vector<std::vector<double>>(11, std::vector<double>(6, 1.0)), 0, 0, 1);
  (*grid.Model)(10, 5, 0) = 2;
  grid.ValueInterval = 0.5;
  grid.LoadColorTable();
  grid.ReadModel();
  grid.UpdateGridColors();
  ASSERT_EQ(grid.TriZList.size(), static_cast<std::size_t>(grid.TriCount));
  target.clear();
  grid.Draw(target, false, dmOpaque);
  for (const TRecordedVertex& v : target.vertices(scene_gl::TRIANGLES)) {
    EXPECT_TRUE(v.x >= -1E-4 && v.x <= 100 + 1E-4);
    EXPECT_TRUE(v.y >= -1E-4 && v.y <= 10 + 1E-4);
    EXPECT_NEAR(v.z, 0, 1E-6);
  }
}

TEST(vertical_grids, colour_fence_keeps_nodes_near_the_select_colour) {
  TSceneFixture fixture;
  T3DVerticalColorGrid& fence = fixture.add<T3DVerticalColorGrid>(tdVertColorGrid, "colours");
  const double near_red = 250 + 20 * 256 + 20 * 65536, dark_red = 200;
  set_lattice(fence, {{near_red, dark_red}, {near_red, -1E27}}, 0, 0, 1);
  fence.ColorFilter = true;
  fence.Include = true;
  fence.ToleranceRange = 10;
  fence.SetSelectColor(0xFF);
  fence.UpdateGridColors();
  EXPECT_EQ(fence.Colors.Alpha(0, 0, 0), 255);
  EXPECT_EQ(fence.Colors.Alpha(0, 1, 0), 0);
  EXPECT_EQ(fence.Colors.Alpha(1, 1, 0), 0);
  fence.Include = false;
  fence.UpdateGridColors();
  EXPECT_EQ(fence.Colors.Alpha(0, 0, 0), 0);
  EXPECT_EQ(fence.Colors.Alpha(0, 1, 0), 255);

  pugi::xml_document document;
  fence.XMLWrite(document.append_child("G"));
  pugi::xml_node element = document.child("G").child("COLORFENCE");
  EXPECT_FALSE(element.child("COLOR_SCHEME"));
  EXPECT_FALSE(element.child("FILTER"));
  EXPECT_STREQ(element.child("COLOR_FILTER").attribute("Range").value(), "10");
  T3DVerticalColorGrid& copy = fixture.add<T3DVerticalColorGrid>(tdVertColorGrid, "");
  copy.XMLRead(element);
  EXPECT_TRUE(copy.ColorFilter);
  EXPECT_FALSE(copy.Include);
  EXPECT_EQ(copy.SelectColor(), 0xFF);
  EXPECT_EQ(copy.ToleranceRange, 10);
}

TEST(grids, old_tagged_text_records) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "Sheet");
  grid.ModelName = "/p/Top.OvGrd";
  grid.gmin = 1.5;
  grid.gmax = 9;
  grid.SmoothFill = true;
  grid.Elevation = 12;
  std::ostringstream out;
  grid.Write(out, 2, true);
  EXPECT_EQ(out.str(),
            "\t<FLATGRID> <ON> Sheet\r\n\t\t\"Top.OvGrd\"\r\n\t\t0\r\n\t\t0\r\n\t\t\r\n\t\t1.5\r\n\t\t9\r\n\t\tY\r\n"
            "\t\tN\r\n\t\t0\r\n\t\t0\r\n\t\t0\r\n\t\t1\r\n\t\t12\r\n\t\t1\r\n\t\t1\r\n\t\t</FLATGRID>\r\n");
  T3DDrapeGrid& drape = fixture.add<T3DDrapeGrid>(tdDrapeGrid, "Photo");
  drape.BitmapName = "/p/air.png";
  drape.ModelName = "/p/dem.OvGrd";
  std::ostringstream record;
  drape.Write(record, 1, false);
  EXPECT_EQ(record.str(), "<IMAGE_DRAPE> <OFF> Photo\r\n\t\"air.png\"\r\n\t\"dem.OvGrd\"\r\n\t1\r\n\t</IMAGE_DRAPE>\r\n");
}

TEST(elevation_grids, normals_smooth_fill_and_broken_wire_frames) {
  TSceneFixture fixture;
  T3DElevGrid& grid = fixture.add<T3DElevGrid>(tdElevGrid, "dem");
  // A plane rising to the east: z = x.
  set_lattice(grid, {{0, 0, 0}, {10, 10, 10}, {20, 20, 20}}, 0, 0, 10);
  grid.Embedded = true;
  grid.ReadModel();
  ASSERT_TRUE(grid.NormalsLoaded);
  const TVector3 n = grid.NodeNormal(1, 1);
  EXPECT_NEAR(n.x, -std::sqrt(0.5), 1E-9);
  EXPECT_NEAR(n.y, std::sqrt(0.5), 1E-9);
  EXPECT_NEAR(n.z, 0, 1E-9);
  EXPECT_EQ(grid.NodeNormal(5, 5).y, 1);

  grid.ColorType = gcContinuous;
  grid.FillType = ftSolid;
  (*grid.Model)(2, 2, 0) = -1E27;
  grid.UpdateGridColors();
  TRecordingTarget target;
  grid.Draw(target, false, dmOpaque);
  // Four cells: three whole (two triangles each), the one with the null
  // corner gives the triangle of its three valid corners.
  const auto triangles = target.vertices(scene_gl::TRIANGLES);
  EXPECT_EQ(triangles.size(), 3u * 7);
  for (const TRecordedVertex& v : triangles) EXPECT_EQ(v.y, v.value);
  EXPECT_EQ(target.error_checks, std::vector<std::string>{"Elevation Grid"});

  // A cutout at node A of cell (0, 0) gives that cell one triangle too.
  ASSERT_TRUE(grid.AddCutout());
  grid.Cutouts.Items(0)->Cutout().xmax = 0;
  grid.Cutouts.Items(0)->Cutout().ymax = 0;
  target.clear();
  grid.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.vertices(scene_gl::TRIANGLES).size(), 3u * 6);

  // The wire frame breaks at the null middle node of a column.
  grid.FParent->DeleteChild(grid.Cutouts.Items(0)->FParent);
  (*grid.Model)(2, 2, 0) = 20;
  (*grid.Model)(1, 1, 0) = -1E27;
  grid.FillType = ftWire;
  grid.UpdateGridColors();
  target.clear();
  grid.Draw(target, false, dmOpaque);
  // Columns 0 and 2 and rows 0 and 2 whole; column 1 and row 1 in two fragments.
  EXPECT_EQ(target.count(scene_gl::LINE_STRIP), 8u);
  EXPECT_EQ(target.vertices(scene_gl::LINE_STRIP).size(), 3u * 4 + 4 * 1);
}

TEST(drape_grids, texture_coordinates_mask_and_exports) {
  TSceneFixture fixture;
  T3DDrapeGrid& drape = fixture.add<T3DDrapeGrid>(tdDrapeGrid, "photo");
  set_lattice(drape, {{0, 0, 0}, {1, 1, 1}}, 0, 0, 1);
  drape.ComputeNormals();
  EXPECT_EQ(drape.Color, -1);
  drape.BmpData.Bits.assign(4, TRgb{0, 0, 255, 255});
  drape.BmpData.PBits = drape.BmpData.Bits.data();
  drape.BmpData.Width = drape.BmpData.Height = 2;
  TRecordingTarget screen(TDrawTargetKind::OpenGL);
  drape.Draw(screen, false, dmOpaque);
  EXPECT_EQ(screen.texture_images, 1);
  EXPECT_EQ(screen.count(scene_gl::POLYGON), 2u);
  ASSERT_EQ(screen.tex_coords.size(), 8u);
  // t is 1 at the first row and 1 - TextCoordH at the last.
  EXPECT_EQ(screen.tex_coords[0][1], 1);
  EXPECT_EQ(screen.tex_coords[2][1], 0.5);
  EXPECT_EQ(screen.tex_coords[6][1], 0);
  EXPECT_EQ(screen.error_checks, std::vector<std::string>{"Drape Grid"});

  // Exports to DXF get blue points, never the texture.
  TRecordingTarget dxf(TDrawTargetKind::DXF);
  drape.Draw(dxf, false, dmOpaque);
  EXPECT_EQ(dxf.texture_images, 0);
  const auto points = dxf.vertices(scene_gl::POINTS);
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points[0].colour, (std::array<float, 4>{0, 0, 1, 1}));

  // A missing image: blue points too, and MASK_COLOR written disabled.
  drape.BitmapName = "/nowhere/air.png";
  TMessageCapture quiet;
  drape.LoadBitmapData();
  EXPECT_TRUE(drape.MissingFile);
  pugi::xml_document document;
  drape.XMLWrite(document.append_child("G"));
  pugi::xml_node mask = document.child("G").child("IMAGE_DRAPE").child("MASK_COLOR");
  EXPECT_STREQ(mask.attribute("Enabled").value(), "n");
  EXPECT_STREQ(mask.attribute("Red").value(), "255");
  EXPECT_STREQ(document.child("G").child("IMAGE_DRAPE").child_value("BITMAP_NAME"), "air.png");
}
