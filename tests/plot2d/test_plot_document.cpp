/*
 * Exercises a plot document in memory, from single items and their vertices up to merging whole
 * plots, drawing and map conversion. A builder call turns its arguments, and for some kinds the
 * points, triangles or table rows staged on the plot beforehand, into an item at the end of the
 * list; when the data is lacking it adds nothing. The tests then read the result back through the
 * item list and the header, whose bounds, layers and snap points the items share. Staging
 * therefore has to come before the builder that consumes it. Items made directly with Create_Item
 * belong to no document until AddItem takes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "plot2d/clip_orv.h"
#include "plot2d/coord_sys.h"
#include "plot2d/ov_reader.h"
#include "plot2d/plot_arena.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_text.h"
#include "core/ov_memory_stream.h"
#include "plot2d/map_coord_converter.h"
#include "plot2d/sc_circle.h"
#include "plot_fixture.h"
#include "recording_surface.h"

using ov_test::PlotTest;
using ov_test::TBytes;
using ov_test::TRecordingSurface;

TEST_F(PlotTest, vertices_grow_in_steps_of_64_and_repeats_are_dropped) {
  // AddVertex returns the index of the vertex, and for a repeat of the last one the index of the
  // vertex already there. The loop adds x = 2 to 64, which makes 64 vertices and exactly fills the
  // first step, so the point at 100 is the 65th and takes the capacity to 128. The insertion at
  // the front makes 66 and moves that point to index 65.
  TSCLine* line = Create_Item<TSCLine>(plot.get(), nullptr);
  EXPECT_EQ(line->AddVertex({1, 1}), 0);
  EXPECT_EQ(line->AddVertex({1, 1}), 0);
  EXPECT_EQ(line->Count(), 1);
  for (int k = 1; k < 64; ++k) line->AddVertex({1.0 + k, 1});
  EXPECT_EQ(line->Count(), 64);
  EXPECT_EQ(line->Capacity(), 64);
  line->AddVertex({100, 1});
  EXPECT_EQ(line->Capacity(), 128);
  line->InsertVertex(0, 0, {-5, -5});
  EXPECT_EQ(line->Count(), 66);
  EXPECT_EQ(line->GetVertex(0).x, -5);
  EXPECT_EQ(line->GetVertex(1).x, 1);
  EXPECT_EQ(line->GetVertex(65).x, 100);
  plot->AddItem(line);

  // An item without vertices has inverted bounds, minimum 1E27 and maximum -1E27, so joining them
  // to the header's bounds changes nothing. X_Min stays at -5, which came from the vertex inserted
  // into the first line.
  TSCLine* empty = Create_Item<TSCLine>(plot.get(), nullptr);
  const Rectangle_Type before = plot->Header().GetBounds();
  plot->AddItem(empty);
  EXPECT_EQ(empty->fBounds.X_Min, 1E27);
  EXPECT_EQ(empty->fBounds.X_Max, -1E27);
  EXPECT_EQ(plot->Header().GetBounds(), before);
  EXPECT_EQ(plot->Header().X_Min, -5);
}

// Requests of every size and alignment, past the first block into the
// large ones and with requests that take a block of their own, each get
// aligned room that no other request shares: every request is filled with
// its own byte and all are checked once the arena is full.
TEST(plot_arena, requests_get_aligned_room_of_their_own_in_every_kind_of_block) {
  TPlotArena arena;
  struct request {
    std::byte* at;
    std::size_t bytes;
    std::uint8_t mark;
  };
  std::vector<request> requests;
  std::size_t total = 0;
  // The alignment follows the running request number modulo 4. Nine sizes make each round start
  // one alignment further on, so in eight rounds every size meets every alignment twice. The
  // closing 3 puts a small request right after the largest one.
  const std::size_t sizes[] = {1, 16, 24, 1000, 70000, 300000, 900000, 1100000, 3};
  const std::size_t alignments[] = {1, 8, 16, 64};
  for (int round = 0; round < 8; ++round)
    for (const std::size_t bytes : sizes) {
      const std::size_t alignment = alignments[requests.size() % std::size(alignments)];
      auto* at = static_cast<std::byte*>(arena.Allocate(bytes, alignment));
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignment, 0u) << bytes << " bytes";
      // The 72 requests get different marks, because 7 is odd and the products do not repeat
      // modulo 256 within that count. None of the marks is zero, so zeroed memory cannot pass for
      // a filled request.
      const auto mark = static_cast<std::uint8_t>(requests.size() * 7 + 1);
      std::memset(at, mark, bytes);
      requests.push_back({at, bytes, mark});
      total += bytes;
    }
  // Used counts the bytes asked for, without the padding that alignment costs or the room left
  // over at the end of a block.
  EXPECT_EQ(arena.Used(), total);
  for (const request& r : requests) {
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < r.bytes; ++k) wrong += std::to_integer<std::uint8_t>(r.at[k]) != r.mark;
    EXPECT_EQ(wrong, 0u) << r.bytes << " bytes";
  }
}

TEST_F(PlotTest, corner_handles_prefer_the_left_and_top_edges) {
  TSCBase* item = Create_Item<TSCBase>(plot.get(), nullptr);
  item->AddVertex({10, 10});
  item->AddVertex({10.5, 20});
  // The bounds that SizeHit tests come from the vertices, so the item is updated after the last
  // one is added. The box is only 0.5 wide, less than the handle, so a point can be near both side
  // edges at once.
  item->Update(1);
  const xy_type handle{1, 1};
  EXPECT_EQ(item->SizeHit(10.4, 20.2, handle), 0);  // within both side edges: left wins
  // This point is 1.4 from the left edge, out of reach, but 0.9 from the right and 0.5 from the
  // bottom, so it takes the bottom right corner. The next one is on the top edge but 4.5 from the
  // nearer side, and -1 means no corner.
  EXPECT_EQ(item->SizeHit(11.4, 9.5, handle), 2);
  EXPECT_EQ(item->SizeHit(15, 20, handle), -1);
  // A hidden item has no handles, not even for a point exactly on its corner.
  item->fVisible = false;
  EXPECT_EQ(item->SizeHit(10, 20, handle), -1);
  // The item was never given to the plot, so the test has to free it.
  TSCBase::Free_Item(item);
}

TEST(plot_header, layers_snap_points_and_defaults) {
  TSCHeader7 header;
  EXPECT_EQ(header.X_Min, 1E27);
  EXPECT_EQ(header.z_max, -1E27);
  EXPECT_EQ(header.Vexag, 1);
  EXPECT_EQ(header.Margins.Bottom, 3);
  EXPECT_TRUE(header.Layers.empty());

  // An ID of -1 asks for a generated positive one, while 0 is kept as it is. Adding the same name
  // again does not change which layer the name finds.
  const auto fresh = header.AddLayer(-1, "Contours", true);
  const auto zero = header.AddLayer(0, "Default", true);
  header.AddLayer(-1, "Contours", false);
  EXPECT_GT(fresh->ID, 0);
  EXPECT_EQ(zero->ID, 0);
  EXPECT_EQ(header.FindLayer("Contours"), fresh.get());
  // Names are matched with their case and give null when absent. An unknown ID instead falls back
  // to the first layer of the list, here the one added first and not the one numbered 0.
  EXPECT_EQ(header.FindLayer("contours"), nullptr);
  EXPECT_EQ(header.FindLayer(std::int64_t{12345}), fresh.get());
  EXPECT_EQ(header.FindLayer(std::int64_t{0}), zero.get());

  header.AddSnapPoint({10, 20});
  header.AddSnapPoint({10, 20});
  // A point 1E-8 away counts as the same as one already stored and is dropped like an exact
  // repeat; 0.1 away is a point of its own, which leaves two.
  header.AddSnapPoint({10 + 1E-8, 20});
  header.AddSnapPoint({10, 20.1});
  EXPECT_EQ(header.SnapPoints.size(), 2u);
}

TEST(plot_header, units_blocks_read_back_ignoring_case) {
  // Builds a tag followed by a block of 48 bytes: the name in UTF-16, filled up with zeros. The 13
  // letters of the first name take 26 bytes and leave 22 zeros. A name may have at most 24
  // characters, or the count of zeros wraps round.
  auto block = [](TBytes& bytes, int tag, const std::string& name) {
    bytes.u8(tag).u8(2).u8(48);
    for (char c : name) bytes.raw<char16_t>(static_cast<char16_t>(c));
    bytes.zeros(48 - 2 * name.size());
  };
  TBytes bytes;
  block(bytes, scCoordUnits, "xy_utm_meters");
  block(bytes, scCoordDepthUnits, "Bogus_Units");
  TCoordSys cs;
  // Set beforehand to show that an unknown name resets the units to undefined and does not leave
  // the earlier value standing.
  cs.FDepthUnits = Linear_Feet;
  TOVReader reader(bytes.str().data(), bytes.str().size());
  cs.Load(reader);
  EXPECT_EQ(cs.FCoordUnits, XY_UTM_Meters);
  EXPECT_EQ(cs.FDepthUnits, Units_Undefined);
}

TEST_F(PlotTest, builders_take_staged_points_layers_and_rounded_angles) {
  plot->Save_Line(987654, LType{}, 0, 0, 10, 10, true);
  EXPECT_EQ(plot->Item(0)->fLayer, 0);  // unknown layer: the first

  // Layer_Number makes the layer on the first call and finds it on the second. save_layer with -1
  // adds another layer even though the name is taken, hence three with the default one.
  const std::int64_t contours = plot->Layer_Number("Contours");
  EXPECT_EQ(plot->Layer_Number("Contours"), contours);
  EXPECT_NE(plot->save_layer("Contours", true, false, -1), contours);
  EXPECT_EQ(plot->Header().Layers.size(), 3u);

  Stage({{0, 0}, {5, 5}, {5, 5}});
  plot->save_polyline(contours, LType{}, "", 0, 1, false, clWhite, 100, 0, 0, plNone, 1, 10, 14, 0, true);
  ASSERT_EQ(plot->Count(), 2);
  EXPECT_EQ(plot->Item(1)->Count(), 2);
  EXPECT_EQ(plot->Item(1)->fLayer, contours);
  // The two equal points collapse into one, too few for a line. No item is made, yet the staged
  // points are used up.
  Stage({{3, 3}, {3, 3}});
  plot->save_polyline(contours, LType{}, "", 0, 1, false, clWhite, 100, 0, 0, plNone, 1, 10, 14, 0, true);
  EXPECT_EQ(plot->Count(), 2);
  EXPECT_EQ(plot->XyList.Population(), 0);
  // Two points are too few for a polygon. Here the staged points stay where they are, so they are
  // cleared by hand before they can reach a later builder.
  Stage({{0, 0}, {1, 1}});
  plot->save_polyfill(0, true, clWhite, true, LType{}, false, 1, LType{}, 3, 100, true);
  EXPECT_EQ(plot->Count(), 2);
  EXPECT_EQ(plot->XyList.Population(), 2);
  plot->XyList.Clear();

  Rectangle_Type rect{};
  // Angles are rounded to whole degrees with halves going to the even number: 44.5 gives 44 and
  // 45.5 gives 46. The rectangle is an output and receives the bounds of the new text.
  plot->save_text(0, 50, 50, 44.5, 10, 1, 2, 0, false, clWhite, "Label", rect, true);
  plot->save_text(0, 50, 50, 45.5, 10, 1, 2, 0, false, clWhite, "Label", rect, true);
  const auto* text = dynamic_cast<const TScText*>(plot->Item(3));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(dynamic_cast<const TScText*>(plot->Item(2))->fAngle, 44);
  EXPECT_EQ(text->fAngle, 46);
  EXPECT_EQ(rect, text->fBounds);
  EXPECT_GT(rect.X_Max - rect.X_Min, 1);
}

// Layers of the source are matched by exact name; its items follow them.
TEST_F(PlotTest, merging_maps_layers_by_name_and_keeps_item_order) {
  const std::int64_t faults = plot->Layer_Number("Faults");
  plot->Save_Line(faults, LType{}, 0, 0, 1, 1, true);
  plot->save_snap_point(1, 1);

  auto source = New_Plot();
  const std::int64_t their_faults = source->save_layer("Faults", true, false, 77);
  // Differs from the other layer by case alone, so it finds no match in the target and is added
  // there with its ID 78, while items on 77 move to the target's own layer.
  const std::int64_t lower = source->save_layer("faults", true, false, 78);
  source->Save_Line(their_faults, LType{}, 5, 5, 6, 6, true);
  source->Save_Line(lower, LType{}, 7, 7, 8, 8, true);
  source->save_snap_point(9, 9);
  Rectangle_Type text_box;
  source->save_text(their_faults, 5, 5, 0, 1, 0, 0, TColor{}, false, TColor{},
                    "a caption far longer than any short-string buffer", text_box, true);

  auto head_source = New_Plot();
  head_source->Save_Line(0, LType{}, -1, -1, -2, -2, true);
  head_source->Save_Line(0, LType{}, -3, -3, -4, -4, true);
  head_source->save_snap_point(-9, -9);

  ASSERT_TRUE(plot->Append(*source));
  // The head source goes in front in its own order, so the list reads: its two lines, the target's
  // line, then the two lines and the text of the first source.
  ASSERT_TRUE(plot->InsertAtHead(*head_source));
  // The flag is cleared on the source because its items now have another owner, and its destructor
  // must not free them.
  EXPECT_FALSE(source->PrimaryOwner);
  ASSERT_EQ(plot->Count(), 6);
  EXPECT_EQ(plot->Item(0)->GetVertex(0).x, -1);
  EXPECT_EQ(plot->Item(1)->GetVertex(0).x, -3);
  EXPECT_EQ(plot->Item(3)->fLayer, faults);
  EXPECT_EQ(plot->Item(4)->fLayer, 78);
  EXPECT_EQ(plot->Item(4)->Parent, plot.get());
  EXPECT_EQ(plot->Header().Layers.size(), 3u);  // Default, Faults, faults
  // Three different snap points were saved across the plots and two are here, so one of the merges
  // leaves its source's point behind.
  EXPECT_EQ(plot->Header().SnapPoints.size(), 2u);
  EXPECT_EQ(plot->Header().X_Min, -4);
  // The items now belong to the target and outlive their old documents,
  // also when a former owner is cleared for reuse before it goes.
  // (Freeing them twice would end the test in the allocator.)
  source->ClearList();
  EXPECT_EQ(source->Count(), 0);
  source.reset();
  head_source.reset();
  EXPECT_EQ(plot->Item(4)->GetVertex(1).x, 8);
  EXPECT_EQ(static_cast<TScText*>(plot->Item(5))->fText, "a caption far longer than any short-string buffer");
}

// A layer added by a merge never shares an ID with a layer of the target
// (plots made apart can hold equal IDs), else hiding one would hide both.
TEST_F(PlotTest, merging_gives_an_added_layer_whose_id_is_taken_an_id_of_its_own) {
  const std::int64_t faults = plot->Layer_Number("Faults");
  plot->Save_Line(faults, LType{}, 0, 0, 1, 1, true);
  auto source = New_Plot();
  // Takes the number of the target's own layer on purpose. An item's layer number alone then says
  // too little: the merge has to translate it through the source's layers, or the line on this
  // layer would land among the faults.
  const std::int64_t wells = source->save_layer("Wells", true, true, faults);
  const std::int64_t roads = source->save_layer("Roads", true, false, faults + 1000);
  source->Save_Line(wells, LType{}, 5, 5, 6, 6, true);
  source->Save_Line(roads, LType{}, 7, 7, 8, 8, true);
  ASSERT_TRUE(plot->Append(*source));

  std::set<std::int64_t> ids;
  for (const auto& layer : plot->Header().Layers) EXPECT_TRUE(ids.insert(layer->ID).second) << layer->Name;
  const TSCLayer* added = plot->Header().FindLayer(std::string("Wells"));
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added->ID, faults);
  EXPECT_TRUE(added->Locked);  // only the ID is new
  EXPECT_EQ(plot->Item(0)->fLayer, faults);
  EXPECT_EQ(plot->Item(1)->fLayer, added->ID);
  EXPECT_EQ(plot->Item(2)->fLayer, faults + 1000);  // a free ID is kept
}

TEST_F(PlotTest, picking_snapping_clipping_and_hidden_layers) {
  double distance = -1;
  std::int32_t index = -1;
  EXPECT_EQ(plot->FindClosestVertex({0, 0}, distance, index), nullptr);
  // With nothing to find, the outputs keep the values the caller put in.
  EXPECT_EQ(distance, -1);
  double x = 3, y = 4;
  EXPECT_FALSE(plot->FindSnapPoint(x, y));
  plot->save_snap_point(10, 10);
  // Snapping has no distance limit here: (3, 4) jumps to the only snap point, about 9.2 away, and
  // the coordinates are overwritten in place.
  EXPECT_TRUE(plot->FindSnapPoint(x, y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);

  plot->Save_Line(0, LType{}, 0, 0, 10, 0, true);
  plot->Save_Line(0, LType{}, 0, 5, 10, 5, true);
  // From (9, 4) the end of the second line at (10, 5) is the square root of 2 away and the end of
  // the first about 4.1, so the answer is vertex 1 of the second line.
  TSCBase* nearest = plot->FindClosestVertex({9, 4}, distance, index);
  EXPECT_EQ(nearest, plot->Item(1));
  EXPECT_EQ(index, 1);
  EXPECT_DOUBLE_EQ(distance, std::sqrt(2.0));
  xy_type on_line{};
  // This search measures to the segments and not to their vertices: (4, 1) is 1 above the first
  // line and 4 below the second.
  EXPECT_TRUE(plot->FindClosestPointOnLine({4, 1}, on_line));
  EXPECT_EQ(on_line.y, 0);

  TClipOrv clipper;
  // Neither line reaches this rectangle, so clipping removes both from the plot.
  clipper.ClipRect = Make_Rectangle(100, 100, 200, 200);
  EXPECT_EQ(plot->ClipItems(clipper), 0);
  EXPECT_EQ(plot->Count(), 0);
}

TEST(plot_drawing, items_on_hidden_layers_are_not_drawn) {
  // The test keeps its own pointer so that it can read the recorded calls after the plot has drawn
  // on the surface.
  auto* surface = new TRecordingSurface;
  TGPrime plot(surface, true);
  plot.save_layer("Default", true, false, 0);
  const std::int64_t hidden = plot.save_layer("Hidden", false, false, 5);
  // The pen colour tells the lines apart in the recording. Colour 2 is dropped for its layer and
  // colour 3 for its own visibility flag, which leaves colour 1.
  plot.Save_Line(0, Make_LType(1, 1, psSolid), 0, 0, 1, 1, true);
  plot.Save_Line(hidden, Make_LType(2, 1, psSolid), 0, 0, 1, 1, true);
  plot.Save_Line(0, Make_LType(3, 1, psSolid), 0, 0, 1, 1, true);
  plot.Item(2)->fVisible = false;
  surface->X_Scale = 80;
  surface->Y_Scale = 40;
  plot.DrawObjects();
  const auto lines = surface->Of("line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color, 1);
  EXPECT_EQ(plot.Hit_Distance, 5);
}

// Metres to feet of the same UTM zone: points, elevations and sizes all
// grow by the same factor.
TEST_F(PlotTest, a_map_converter_moves_points_and_scales_sizes_with_the_map) {
  TUnitz metres, feet;
  metres.XY_Units = XY_UTM_Meters;
  metres.Z_Units = Linear_Meters;
  metres.UTM_Zone = 13;
  feet = metres;
  feet.XY_Units = XY_UTM_Feet;
  feet.Z_Units = Linear_Feet;
  TMapCoordConverter converter(metres, feet, Make_Rectangle(0, 0, 300, 400));
  EXPECT_NEAR(converter.Size_Scale(), Feet_Per_Meter, 1E-9);
  xyz_type p{100, 200, 10};
  ASSERT_TRUE(converter.ConvertXYZ(p));
  EXPECT_NEAR(p.X, 100 * Feet_Per_Meter, 1E-9);
  EXPECT_NEAR(p.Z, 10 / Meters_Per_Foot, 1E-6);

  plot->save_circle(0, 100, 100, 10, true, 0, true, LType{}, true);
  plot->ConvertCoords(converter);
  EXPECT_NEAR(dynamic_cast<TSCCircle*>(plot->Item(0))->fRadius, 10 * Feet_Per_Meter, 1E-9);
  // The bounds follow the conversion: the right edge of the circle was at 100 + 10 in metres and
  // is scaled as a whole.
  EXPECT_NEAR(plot->Header().x_max, 110 * Feet_Per_Meter, 1E-9);

  TUnitz undefined;
  // A converter with undefined units can be built; the error comes when a point is converted.
  TMapCoordConverter unusable(undefined, feet, Rectangle_Type{});
  xy_type q{1, 2};
  EXPECT_THROW(unusable.ConvertXY(q), EOvError);
}

TEST_F(PlotTest, builders_of_staged_kinds_make_nothing_without_their_data) {
  const LType line{};
  // None of these calls may throw or add an item: the staging lists for triangles, table rows and
  // patterns are empty, the index legend gets first no stream and then an empty one, and the
  // rasters get an empty stream and a missing file.
  plot->save_colorcon(0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, "", {}, false, 0, false, 0, false, 0, 0, 100, true);
  plot->save_text_table(0, 0, 0, 1, 1, true, line, true, "", 0, true, line, true, line, 0, 0, 2, 0, true);
  plot->save_pattern_legend(0, 0, 0, 1, 1, true, true, line, true, "", true, 60, 20, 5, 2, 2, 2, 2, true, true);
  TOVMemoryStream empty("test", "empty");
  plot->save_index_legend(0, 0, 0, 1, 1, true, line, true, "", 60, 20, 5, 2, 2, 2, 2, 0, nullptr, {}, "", true, line,
                          true);
  plot->save_index_legend(0, 0, 0, 1, 1, true, line, true, "", 60, 20, 5, 2, 2, 2, 2, 0, &empty, {}, "", true, line,
                          true);
  plot->save_raster_b(0, "", 0, 0, 1, 1, false, TRect{}, false, line, true, empty, 100, -1, true);
  plot->save_raster(0, file("absent.png").string(), 0, 0, 1, 1, false, TRect{}, false, line, true, 100, -1, true);
  EXPECT_EQ(plot->Count(), 0);

  // Staged data goes into the item and leaves the staging list empty; an
  // unknown layer ID puts the item on the first layer.
  plot->TextTableList.Add("a", "b");
  plot->save_text_table(12345, 0, 0, 1, 1, true, line, true, "", 0, true, line, true, line, 0, 0, 2, 0, true);
  plot->TriangleList.Add({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
  // The arguments are those of the first call above; the one staged triangle makes the difference.
  plot->save_colorcon(0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, "", {}, false, 0, false, 0, false, 0, 0, 100, true);
  ASSERT_EQ(plot->Count(), 2);
  EXPECT_EQ(plot->Item(0)->fLayer, 0);
  EXPECT_TRUE(plot->TextTableList.empty());
  EXPECT_EQ(plot->TriangleList.Population(), 0);
}
