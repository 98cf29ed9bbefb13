// Block-model slices: creation, titles, areas, scene elements and drawing.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "Scenaro3D/slice.h"
#include "scene_test_support.h"

using namespace scene_test;

namespace {

// The slice is hung below the model's own tree item, which is how it finds its model. The
// reference is taken before the pointer is moved into the item; it stays valid for as long as the
// item keeps the slice.
template <class S, class M>
S& add_slice(M& model, T3DKey key) {
  TSceneTreeItem* item = model.FParent->AddChild("");
  SetTreeItemCheckBox(*item, true);
  auto slice = std::make_unique<S>(key, "", item);
  S& reference = *slice;
  item->SetData(std::move(slice));
  return reference;
}

// The value is computed from the node's indices, so a value range picks out a set of nodes that
// can be counted by hand: node (3, 2, 1) holds 123.
double grade(std::int32_t i, std::int32_t j, std::int32_t k) { return i + 10 * j + 100 * k; }

}  // namespace

TEST(slices, creation_titles_and_areas) {
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 10, 20, 5, 1, grade);
  model.xspacing = 1;
  model.yspacing = 2;
  model.zspacing = 3;
  model.ymin = 100;
  // The spacing of 2.5 replaces the 2 set above, so that index 2 lands on 100 + 2 * 2.5 = 105 in
  // the title checked below.
  model.yspacing = 2.5;
  // Set before the slice is added: the slice then shows 0.7 without having been given a
  // transparency itself.
  model.SetTransparency(0.7);
  T3DSlice& slice = add_slice<T3DSlice>(model, tdSlice);
  EXPECT_EQ(slice.ModelParent, &model);
  EXPECT_EQ(slice.SliceType(), stHorz);
  // A new slice is horizontal at index -1, which stands for no plane at all; such a slice draws
  // nothing.
  EXPECT_EQ(slice.SliceIndex(), -1);
  EXPECT_EQ(slice.FParent->ImageIndex, 21);
  EXPECT_DOUBLE_EQ(slice.Transparency(), 0.7);

  slice.SetSliceType(stEast);
  slice.SetSliceIndex(2);
  // The title is not kept up to date by the two setters' callers; this call builds it from type,
  // index and the model's origin and spacing, and puts it in both the slice's ID and the tree
  // item's text.
  slice.SetTitle();
  EXPECT_EQ(slice.ID, "East=West: 105.00");
  EXPECT_EQ(slice.FParent->Text, "East=West: 105.00");
  EXPECT_EQ(slice.FParent->ImageIndex, 23);

  // Back to 2, so that each node of a plane of constant x stands for 2 * 3 = 6 units of area.
  model.yspacing = 2;
  slice.SetSliceType(stNorth);
  slice.SetSliceIndex(3);
  // The area is counted by nodes, not by cells between them: 20 * 5 nodes of 6 each give 600. With
  // the first argument false the two limits are ignored.
  EXPECT_EQ(slice.GetArea(false, 0, 0), 20 * 5 * (2 * 3));
  // The highest value in the model is 9 + 190 + 400 = 599, so no node reaches the lower limit.
  EXPECT_EQ(slice.GetArea(true, 1E9, 2E9), 0);
  // Nodes of the plane x = 3 with values 3 + 10 j + 100 k up to 99: j 0..9, k 0.
  EXPECT_EQ(slice.GetArea(true, 0, 99), 10 * 6);
  // The model has 10 nodes along x, with indices 0 to 9. Index 10 is one past the end and must
  // give no area instead of reading outside the block.
  slice.SetSliceIndex(10);
  EXPECT_EQ(slice.GetArea(true, 0, 99), 0);
  slice.SetSliceType(stOblique);
  EXPECT_EQ(slice.GetArea(false, 0, 0), 0);
  EXPECT_EQ(slice.FParent->ImageIndex, 16);
}

TEST(slices, elements_round_trip_and_defaults) {
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 3, 3, 3, 1, grade);
  model.Embedded = true;
  T3DSlice& slice = add_slice<T3DSlice>(model, tdSlice);
  slice.SetSliceType(stNorth);
  slice.SetSliceIndex(1);
  slice.SetTitle();
  slice.FillType = ftPoints;
  slice.Filter = true;
  slice.MaxFilter = 50;
  pugi::xml_document document;
  // Writing the model writes the slices below its tree item too, as SLICE elements inside MODEL3D.
  model.XMLWrite(document.append_child("G"));
  pugi::xml_node element = document.child("G").child("MODEL3D");
  ASSERT_TRUE(element.child("SLICE"));

  T3DSolidModel& copy = fixture.add<T3DSolidModel>(td3DModel, "");
  // Reading works the other way round: the copy creates a tree item for each SLICE and ties the
  // new slice to itself, not to the model it was written from.
  ASSERT_TRUE(copy.XMLRead(element));
  ASSERT_EQ(copy.FParent->Count(), 1);
  auto* read = dynamic_cast<T3DSlice*>(copy.FParent->Child(0)->Data());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->ModelParent, &copy);
  EXPECT_EQ(read->SliceType(), stNorth);
  EXPECT_EQ(read->SliceIndex(), 1);
  EXPECT_EQ(read->ID, "North-South: 1.00");
  EXPECT_EQ(read->FillType, ftPoints);
  EXPECT_TRUE(read->Filter);
  EXPECT_EQ(read->MaxFilter, 50);

  pugi::xml_document bare;
  bare.load_string("<SLICE Enabled=\"y\"><NAME>s</NAME></SLICE>");
  // A slice with only a name is accepted, and what its element leaves out stays at the starting
  // values.
  T3DSlice& plain = add_slice<T3DSlice>(model, tdSlice);
  EXPECT_TRUE(plain.XMLRead(bare.first_child()));
  EXPECT_EQ(plain.SliceType(), stHorz);
  EXPECT_EQ(plain.SliceIndex(), -1);
}

TEST(slices, drawing_planes_cells_and_filters) {
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 4, 3, 3, 10, grade);
  model.UpdateGridColors();
  T3DSlice& slice = add_slice<T3DSlice>(model, tdSlice);
  slice.FillType = ftSolid;
  TRecordingTarget target;

  // Index -1, an index equal to the node count and oblique slices: nothing.
  for (const auto& [type, index] : {std::pair{stHorz, -1}, std::pair{stHorz, 3}, std::pair{stOblique, 0}}) {
    slice.SetSliceType(type);
    slice.SetSliceIndex(index);
    for (TFillType fill : {ftSolid, ftWire, ftPoints}) {
      slice.FillType = fill;
      // The target collects across draws, so it is cleared before each one that is counted.
      target.clear();
      slice.Draw(target, false, dmOpaque);
      EXPECT_TRUE(target.vertices(scene_gl::TRIANGLES).empty() && target.vertices(scene_gl::LINES).empty() &&
                  target.vertices(scene_gl::POINTS).empty());
    }
  }

  // A north-south slice at x index 3 lies in x = 30 with its normal along x.
  slice.SetSliceType(stNorth);
  slice.SetSliceIndex(3);
  slice.FillType = ftSolid;
  target.clear();
  slice.Draw(target, false, dmOpaque);
  auto triangles = target.vertices(scene_gl::TRIANGLES);
  // The plane has 3 x 3 nodes and so 2 x 2 cells, each of two triangles with three vertices: 24 in
  // all.
  ASSERT_EQ(triangles.size(), 2u * 2 * 2 * 3);
  for (const TRecordedVertex& v : triangles) {
    EXPECT_EQ(v.x, 30);
    EXPECT_EQ(v.normal, (std::array<double, 3>{1, 0, 0}));
  }
  EXPECT_EQ(target.error_checks, std::vector<std::string>{"Slice"});

  // One null corner: one triangle for that cell; two: none.
  (*model.Model)(3, 0, 0) = -1E27;
  target.clear();
  slice.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.vertices(scene_gl::TRIANGLES).size(), 3u * 7);
  (*model.Model)(3, 1, 0) = -1E27;
  target.clear();
  slice.Draw(target, false, dmOpaque);
  EXPECT_EQ(target.vertices(scene_gl::TRIANGLES).size(), 3u * 5);
  // A negative result means exactly one null corner and says which, but the numbers do not follow
  // the argument order: the second argument gives -4 and the fourth -2. Two null corners give the
  // positive count 2.
  EXPECT_EQ(slice.ClassifyCell(-1E27, 1, 1, 1), -1);
  EXPECT_EQ(slice.ClassifyCell(1, -1E27, 1, 1), -4);
  EXPECT_EQ(slice.ClassifyCell(1, 1, 1, -1E27), -2);
  EXPECT_EQ(slice.ClassifyCell(-1E27, -1E27, 1, 1), 2);

  // Wire frame with the filter off reaches null nodes too (with the model's
  // zero alpha); with a filter above every value nothing is drawn.
  model.UpdateGridColors();
  slice.FillType = ftWire;
  target.clear();
  slice.Draw(target, false, dmOpaque);
  const auto lines = target.vertices(scene_gl::LINES);
  // Three grid lines each way with two segments each, and two vertices a segment, make 24. The
  // first vertex is a null node, present in the list but with zero alpha.
  EXPECT_EQ(lines.size(), 2u * (3 * 2 + 3 * 2));
  EXPECT_EQ(lines[0].colour[3], 0);
  slice.Filter = true;
  slice.MinFilter = 1E6;
  slice.MaxFilter = 2E6;
  for (TFillType fill : {ftSolid, ftWire, ftPoints}) {
    slice.FillType = fill;
    target.clear();
    slice.Draw(target, false, dmTransparent);
    EXPECT_TRUE(target.vertices(scene_gl::TRIANGLES).empty() && target.vertices(scene_gl::LINES).empty() &&
                target.vertices(scene_gl::POINTS).empty());
  }
  // Fast drawing uses the wire frame whatever the fill.
  slice.Filter = false;
  slice.FillType = ftSolid;
  target.clear();
  slice.Draw(target, true, dmOpaque);
  EXPECT_FALSE(target.vertices(scene_gl::LINES).empty());
  EXPECT_TRUE(target.vertices(scene_gl::TRIANGLES).empty());
}

TEST(slices, colour_slice_filter_and_area) {
  TSceneFixture fixture;
  T3DColorModel& model = make_model<T3DColorModel>(fixture, td3DColor, 2, 2, 2, 1, [](std::int32_t i, std::int32_t,
                                                                                     std::int32_t) {
    return i == 0 ? 0xFF : 0xF0;
  });
  model.ColorFilter = true;
  model.Include = true;
  model.ToleranceRange = 0;
  model.SetSelectColor(0xFF);
  model.SetTransparency(0.5);
  T3DColorSlice& slice = add_slice<T3DColorSlice>(model, tdColorSlice);
  EXPECT_TRUE(slice.ColorFilter);
  EXPECT_EQ(slice.SelectColor(), 0xFF);
  // The horizontal plane at index 0 holds four nodes, two of colour 0xFF and two of 0xF0.
  slice.SetSliceIndex(0);
  // Before any draw the tolerance is 0: only exact colours count.
  EXPECT_EQ(slice.GetArea(), 2);
  slice.ToleranceRange = 10;
  slice.FillType = ftPoints;
  TRecordingTarget target;
  // Drawing turns ToleranceRange into AdjCRange, the value that GetArea compares with. Setting
  // ToleranceRange alone therefore does not change the area; after this draw 0xF0, 15 away from
  // the selected 0xFF, counts as well and the area goes from 2 to 4.
  slice.Draw(target, false, dmTransparent);
  EXPECT_EQ(slice.AdjCRange, 42.2);
  const auto points = target.vertices(scene_gl::POINTS);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].colour[3], 0.5f);
  EXPECT_EQ(slice.GetArea(), 4);

  pugi::xml_document document;
  slice.XMLWrite(document.append_child("G"));
  pugi::xml_node element = document.child("G").child("COLOR_SLICE");
  EXPECT_FALSE(element.child("COLOR_SCHEME"));
  EXPECT_FALSE(element.child("FILTER"));
  T3DColorSlice& copy = add_slice<T3DColorSlice>(model, tdColorSlice);
  copy.XMLRead(element);
  // The model's own tolerance is 0, so the 10 must have come from the element.
  EXPECT_EQ(copy.ToleranceRange, 10);
  EXPECT_EQ(copy.SliceIndex(), 0);
}
