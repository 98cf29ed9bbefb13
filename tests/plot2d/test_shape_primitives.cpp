/*
 * Checks how circles, symbols, rectangles, grids and rasters compute bounds, draw, clip, resize,
 * hit-test and keep defaults. Most tests build a TShapePlot, add items through the plot's save
 * calls and then read either the item's fields or the calls its recording surface collected. The
 * two tests on PlotTest use real files instead, for image loading and for defaults written to an
 * ini file. Recorded calls pile up across draws, so a test that expects silence clears them before
 * drawing again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/ov_memory_stream.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/clip_orv.h"
#include "plot2d/gconvert.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_grid.h"
#include "plot2d/sc_raster.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_symbol.h"
#include "plot_fixture.h"
#include "recording_surface.h"

using ov_test::PlotTest;
using ov_test::read_file;
using ov_test::TRecordingSurface;

namespace {

// A plot on a recording surface with the layer "Default" (ID 0).
struct TShapePlot {
  // Must stay declared before plot: members are initialised in declaration order, and plot's
  // constructor is handed this pointer.
  TRecordingSurface* surface;
  TGPrime plot;

  TShapePlot() : surface(new TRecordingSurface), plot(surface, true) {
    plot.save_layer("Default", true, false, 0);
    surface->record_symbols = true;
  }
  // Relies on the save call just made having appended its item at the end of the plot. The cast
  // gives null if the last item is of another type, so ask for the type that was saved last.
  template <typename T>
  T* Last() {
    return dynamic_cast<T*>(plot.Item(plot.Count() - 1));
  }
  TSCRectangle* Rectangle(double x0, double y0, double x1, double y1, bool filled) {
    plot.save_rectangle(0, LType{}, Make_Rectangle(x0, y0, x1, y1), filled, 0xFF0000, false, 1, LType{}, 3, 100, true);
    return Last<TSCRectangle>();
  }
  // One pair of spacings serves both axes. Colours 1 and 2 let a test tell minor from major
  // vertical lines in the recorded calls.
  TSCGrid* Grid(double x0, double x1, double y0, double y1, double x_minor, double x_major, bool automatic) {
    plot.save_grid(0, x0, x1, y0, y1, x_minor, x_major, x_minor, x_major, false, false, true, true, LType{}, LType{},
                   Make_LType(1, 1, psSolid), Make_LType(2, 1, psSolid), automatic, true);
    return Last<TSCGrid>();
  }
  // A raster of a w x h picture over the box.
  TSCRaster* Raster(std::int32_t w, std::int32_t h, double x0, double y0, double x1, double y1) {
    // The picture goes through an encoded PNG in memory, so the raster is built from image bytes
    // just as stored data would be. The -1 in the rectangle marks the clipping part as unset.
    const std::string png = Png_Bytes(TOvGraphic(w, h));
    TOVMemoryStream ms("test", "raster");
    ms.Write(png.data(), static_cast<std::int64_t>(png.size()));
    plot.save_raster_b(0, "", x0, y0, x1, y1, false, TRect{-1, 0, 0, 0}, false, LType{}, true, ms, 100, -1, true);
    return Last<TSCRaster>();
  }
};

TClipOrv Clipper(double x0, double y0, double x1, double y1) {
  TClipOrv clipper;
  clipper.ClipRect = Make_Rectangle(x0, y0, x1, y1);
  return clipper;
}

// x doubled and y tripled; widths follow x, heights y.
class TStretch : public TGConvert {
 public:
  bool ConvertXY(xy_type& xy) override {
    xy.x *= 2;
    xy.y *= 3;
    return true;
  }
  // The three-dimensional overloads report success but change nothing; only ConvertXY, the widths
  // and the heights scale.
  bool ConvertXYZ(xyz_type&) override { return true; }
  bool ConvertXYZ(std::array<double, 3>&) override { return true; }
  bool ConvertXYZ(std::array<float, 3>&) override { return true; }
  bool ConvertXYZ(double&, double&, double&) override { return true; }
  bool ConvertXYZ(float&, float&, float&) override { return true; }
  bool ConvertZ(double&) override { return true; }
  bool ConvertHeight(double& ht) override {
    ht *= 3;
    return true;
  }
  bool ConvertHeight(float& ht) override {
    ht *= 3;
    return true;
  }
  bool ConvertWidth(double& wd) override {
    wd *= 2;
    return true;
  }
};

// Uses EXPECT rather than ASSERT, so one wrong side does not hide the others. The order is left,
// bottom, right, top.
void Expect_Bounds(const Rectangle_Type& b, double x0, double y0, double x1, double y1) {
  EXPECT_DOUBLE_EQ(b.X_Min, x0);
  EXPECT_DOUBLE_EQ(b.Y_Min, y0);
  EXPECT_DOUBLE_EQ(b.X_Max, x1);
  EXPECT_DOUBLE_EQ(b.Y_Max, y1);
}

}  // namespace

TEST(shape_primitives, circles_are_round_and_symbols_shrink_with_the_exaggeration) {
  TShapePlot t;
  t.plot.save_circle(0, 10, 20, 2, true, 0xFF0000, true, LType{}, true);
  auto* circle = t.Last<TSCCircle>();
  t.plot.Save_Symbol(0, LType{}, 0, 0, 7, 4, 2, 0, true);
  auto* symbol = t.Last<TSCSymbol>();
  // The circle spans 10 ± 2 by 20 ± 2 at either exaggeration, so its vertical extent must not be
  // divided by it.
  for (double ve : {1.0, 2.0}) {
    circle->Update(ve);
    Expect_Bounds(circle->fBounds, 8, 18, 12, 22);
  }
  // The symbol is 4 wide and 2 high: x keeps its half width of 2, while the half height of 1 is
  // divided by 2 and gives 0.5.
  symbol->Update(2);
  Expect_Bounds(symbol->fBounds, -2, -0.5, 2, 0.5);

  // Both draw through their surface operation; neither draws without a vertex.
  t.plot.DrawObjects();
  ASSERT_EQ(t.surface->Of("circle").size(), 1u);
  EXPECT_EQ(t.surface->Of("circle")[0].color, 0xFF0000);
  ASSERT_EQ(t.surface->Of("symbol").size(), 1u);
  EXPECT_EQ(t.surface->Of("symbol")[0].text, "7");
  // Made without a vertex and not through a save call, so the test frees it itself at the end.
  // Saving it must return false and leave no partial record in the output.
  TSCCircle* bare = Create_Item<TSCCircle>(&t.plot, nullptr);
  bare->Update(1);
  EXPECT_TRUE(bare->Empty());
  std::string bytes;
  TOVWriter writer(bytes);
  EXPECT_FALSE(bare->Save(writer));
  EXPECT_TRUE(bytes.empty());
  TSCBase::Free_Item(bare);

  TStretch stretch;
  // The radius scales like a width, 2 * 2 = 4, not with the y factor of 3. The symbol takes both
  // factors: 4 * 2 = 8 and 2 * 3 = 6.
  t.plot.ConvertCoords(stretch);
  EXPECT_EQ(circle->fRadius, 4);
  EXPECT_EQ(symbol->fWidth, 8);
  EXPECT_EQ(symbol->fHeight, 6);
}

TEST(shape_primitives, clipping_keeps_circles_by_their_centre_and_cuts_boxes) {
  TShapePlot t;
  t.plot.save_circle(0, 12, 5, 3, true, 0, true, LType{}, true);  // disc reaches into the rectangle, centre does not
  t.plot.save_circle(0, 8, 5, 3, true, 0, true, LType{}, true);
  // Symbols follow another rule than circles: the centre at x = 11 is outside, but the bounds
  // start at 11 - 2 = 9, and that overlap is enough to keep it whole.
  t.plot.Save_Symbol(0, LType{}, 11, 5, 1, 4, 4, 0, true);  // bounds overlap
  TSCRectangle* crossing = t.Rectangle(5, 5, 15, 15, false);
  t.Rectangle(20, 20, 30, 30, false);
  TClipOrv clipper = Clipper(0, 0, 10, 10);
  // Of five items, the circle centred at 12 and the far rectangle go. The remaining three close up
  // in their old order, which the indexes below depend on.
  EXPECT_EQ(t.plot.ClipItems(clipper), 3);
  EXPECT_EQ(t.plot.Item(0)->Kind(), TSCKind::Circle);
  EXPECT_EQ(t.plot.Item(0)->Vertices()[0].x, 8);
  EXPECT_EQ(t.plot.Item(1)->Kind(), TSCKind::Symbol);
  // The same pointer shows that the box was cut in place, not replaced by a new item.
  EXPECT_EQ(t.plot.Item(2), crossing);
  Expect_Bounds(crossing->fBounds, 5, 5, 10, 10);
  EXPECT_EQ(crossing->Vertices()[1].x, 10);
  EXPECT_EQ(crossing->Vertices()[1].y, 10);
}

TEST(shape_primitives, corner_drags_resize_circles_symbols_and_boxes) {
  TShapePlot t;
  t.plot.save_circle(0, 0, 0, 1, true, 0, true, LType{}, true);
  auto* circle = t.Last<TSCCircle>();
  // Offsets are start minus end, so this moves the top-left handle 3 right and 1 down. The radius
  // stops at 0.2 instead of turning negative.
  circle->EndHandleDrag(-3, 1, 0);  // toward the centre, by more than the radius
  EXPECT_DOUBLE_EQ(circle->fRadius, 0.2);
  circle->EndHandleDrag(-1, 1, 2);  // the bottom-right corner dragged right and down
  EXPECT_DOUBLE_EQ(circle->fRadius, 1.2);

  t.plot.Save_Symbol(0, LType{}, 0, 0, 1, 4, 2, 0, true);
  auto* symbol = t.Last<TSCSymbol>();
  // The drag is added once to each size, 4 + 1 and 2 + 1, not doubled to keep the symbol growing
  // evenly about its centre.
  symbol->EndHandleDrag(-1, -1, 1);  // top-right corner out by one each way
  EXPECT_EQ(symbol->fWidth, 5);
  EXPECT_EQ(symbol->fHeight, 3);

  // The top-left handle dragged up by 2 (start minus end) raises the top only.
  TSCRectangle* box = t.Rectangle(0, 0, 10, 10, false);
  box->EndHandleDrag(0, -2, 0);
  Expect_Bounds(box->fBounds, 0, 0, 10, 12);
  // A raster stretches like a plain box: a square picture may become 10 by 12, since its
  // proportions are not enforced.
  TSCRaster* raster = t.Raster(10, 10, 0, 0, 10, 10);
  raster->EndHandleDrag(0, -2, 0);
  Expect_Bounds(raster->fBounds, 0, 0, 10, 12);

  // The rubber band: the circle's grows on all sides when its handle moves
  // outward, and never gets narrower than 4 pixels.
  TRecordingSurface& s = *t.surface;
  s.CurrView = Make_Rectangle(-50, -50, 50, 50);
  s.PageHeight = 1000;
  circle->StartHandleDrag(s);
  // Here the offsets are pixel movements with y running down, the opposite sense to EndHandleDrag.
  // Moving the top-left handle 4 left and 2 up widens the band by 3 on each side, the mean of the
  // two.
  circle->HandleDrag(s, -4, -2, 0);
  const auto bands = s.Of("ellipse");
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[2].points[0].x, bands[0].points[0].x - 3);
  EXPECT_EQ(bands[2].points[1].y, bands[0].points[1].y + 3);
  circle->HandleDrag(s, 400, 0, 0);
  const auto small = s.Of("ellipse").back();
  EXPECT_EQ(small.points[1].x - small.points[0].x, 4);
}

TEST(shape_primitives, an_empty_rectangle_is_hit_on_its_outline_only) {
  TShapePlot t;
  t.plot.Hit_Distance = 0.5;
  TSCRectangle* empty = t.Rectangle(0, 0, 10, 10, false);
  TSCRectangle* filled = t.Rectangle(20, 0, 30, 10, true);
  EXPECT_FALSE(empty->Hit(5, 5));
  // The outline is reachable from outside within Hit_Distance: 10.3 lies 0.3 above the top edge
  // and -0.4 is 0.4 to the left, but -0.6 exceeds 0.5.
  EXPECT_TRUE(empty->Hit(5, 10.3));
  EXPECT_TRUE(empty->Hit(-0.4, 5));
  EXPECT_FALSE(empty->Hit(-0.6, 5));
  EXPECT_TRUE(filled->Hit(25, 5));
  filled->fVisible = false;
  EXPECT_FALSE(filled->Hit(25, 5));

  // Draw order: fill, then the outline.
  filled->fVisible = true;
  t.plot.DrawObjects();
  ASSERT_FALSE(t.surface->calls.empty());
  // Two rectangles are drawn but only the filled one may produce a fill.
  EXPECT_EQ(t.surface->Of("colorfill").size(), 1u);
  EXPECT_EQ(t.surface->Of("colorfill")[0].points[1].y, 10);
}

TEST(shape_primitives, grid_lines_fall_on_whole_multiples_of_the_spacing) {
  struct Case {
    double low, high, spacing;
    std::vector<double> expected;
  };
  // Ends count when they are multiples themselves, as in 0 to 4 by 2. Otherwise the first line is
  // the next multiple inward: from 0.5 by 2 it is 2, and from -5 it is -4. A spacing of zero or
  // less gives no lines instead of looping for ever.
  const Case cases[] = {
      {0.5, 9.5, 2, {2, 4, 6, 8}},
      {0.5, 9.5, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {0.2, 0.8, 1, {}},
      {-5, 5, 2, {-4, -2, 0, 2, 4}},
      {0, 4, 2, {0, 2, 4}},
      {0, 10, 0, {}},
      {0, 10, -1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Grid_Positions(c.low, c.high, c.spacing), c.expected) << c.spacing;

  struct Auto {
    double width, minor, major;
  };
  // The 7 and 70 handed to the grid must be ignored in automatic mode. Both widths get a major
  // step of 100, but the wider one takes 4 minor steps to each major instead of 5.
  for (const Auto& a : {Auto{1000, 20, 100}, Auto{1100, 25, 100}}) {
    TShapePlot t;
    TSCGrid* grid = t.Grid(0, a.width, 0, 10, 7, 70, true);
    double x_minor = 0, x_major = 0, y_minor = 0, y_major = 0;
    grid->Spacings(x_minor, x_major, y_minor, y_major);
    EXPECT_EQ(x_minor, a.minor);
    EXPECT_EQ(x_major, a.major);
  }

  // Minor vertical lines first, major ones over them; each from the top
  // down; nothing on a GIS export surface.
  TShapePlot t;
  t.Grid(0.5, 9.5, 0, 3, 1, 5, false);
  t.plot.DrawObjects();
  const auto lines = t.surface->Of("line");
  // Nine minor lines at 1 to 9 plus one major at 5. The minor line at 5 is not skipped; the major
  // one is simply drawn over it.
  ASSERT_EQ(lines.size(), 9u + 1u);
  EXPECT_EQ(lines[0].color, 1);
  EXPECT_EQ(lines[0].points[0].x, 1);
  EXPECT_EQ(lines[0].points[0].y, 3);
  EXPECT_EQ(lines[9].color, 2);
  EXPECT_EQ(lines[9].points[0].x, 5);
  t.surface->calls.clear();
  t.surface->GISPlot = true;
  t.plot.DrawObjects();
  EXPECT_TRUE(t.surface->calls.empty());
}

TEST(shape_primitives, rasters_clip_their_pixels_with_their_box) {
  TShapePlot t;
  TSCRaster* raster = t.Raster(100, 50, 0, 0, 10, 5);
  EXPECT_EQ(raster->fClippingRect.Right, 100);  // the unset rectangle became the whole picture
  TClipOrv first = Clipper(5, 0, 20, 20);
  // Ten pixels lie along each unit, so cutting at x = 5 moves the left pixel edge to 50.
  ASSERT_TRUE(raster->Clip(first));
  Expect_Bounds(raster->fBounds, 5, 0, 10, 5);
  EXPECT_TRUE(raster->fClipped);
  EXPECT_EQ(raster->fClippingRect.Left, 50);
  EXPECT_EQ(raster->fClippingRect.Right, 100);
  EXPECT_EQ(raster->fClippingRect.Bottom, 50);
  TClipOrv second = Clipper(7.5, 0, 20, 20);
  // The second cut must work from what the first left: 5 to 10 now shows pixels 50 to 100, so 7.5
  // falls at 50 + 25 = 75. Measuring against the full picture width would give 50 again.
  ASSERT_TRUE(raster->Clip(second));
  EXPECT_EQ(raster->fClippingRect.Left, 75);
  TClipOrv top = Clipper(0, 0, 20, 4);  // rows run downward: the top rows go
  // One unit off the top of a box 5 high removes 10 of the 50 rows.
  ASSERT_TRUE(raster->Clip(top));
  EXPECT_EQ(raster->fClippingRect.Top, 10);
  EXPECT_EQ(raster->fClippingRect.Bottom, 50);

  // Drawing crops the shown part, cut to the picture; nothing on GIS surfaces.
  raster->fClippingRect = TRect{-5, 40, 400, 90};
  // Columns -5 to 400 are limited to 0 to 100 and rows 40 to 90 to 40 to 50, leaving 100 by 10
  // pixels.
  t.plot.DrawObjects();
  ASSERT_EQ(t.surface->Of("raster").size(), 1u);
  EXPECT_EQ(t.surface->Of("raster")[0].text, "100x10");
  t.surface->calls.clear();
  t.surface->GISPlot = true;
  t.plot.DrawObjects();
  EXPECT_TRUE(t.surface->Of("raster").empty());
}

TEST_F(PlotTest, a_raster_from_a_jpeg_file_is_kept_as_png) {
  TOvGraphic photo(8, 6);
  photo.Fill(0x00FF00);
  const std::string jpeg = file("photo.jpg").string();
  ASSERT_TRUE(Save_Jpeg_File(photo, jpeg, 90, ifTrueColor));
  plot->save_raster(0, jpeg, 0, 0, 8, 6, false, TRect{-1, 0, 0, 0}, false, LType{}, true, 40, -1, true);
  plot->save_raster(0, file("missing.jpg").string(), 0, 0, 8, 6, false, TRect{}, false, LType{}, true, 40, -1, true);
  // The missing file adds no item, and fails without an exception.
  ASSERT_EQ(plot->Count(), 1);
  const auto* raster = dynamic_cast<const TSCRaster*>(plot->Item(0));
  // The JPEG raster ends up at 100 although the call passes 40.
  EXPECT_EQ(raster->FOpacity, 100);
  EXPECT_EQ(raster->fClippingRect.Right, 8);
  EXPECT_EQ(raster->fFilename, jpeg);
  const std::string bytes = Saved(*plot);
  EXPECT_NE(bytes.find("\x89PNG\r\n"), std::string::npos);
  // These bytes open a JPEG stream; their absence shows the picture was re-encoded and not stored
  // beside the PNG.
  EXPECT_EQ(bytes.find("\xFF\xD8\xFF"), std::string::npos);

  // A picture block in no known format makes the file fail to load.
  std::string damaged = bytes;
  // Four bytes replace four, so the lengths and positions of everything else in the file stay
  // right and only the picture format becomes unknown.
  damaged.replace(damaged.find("\x89PNG"), 4, "XXXX");
  auto again = New_Plot();
  // Caught by hand so that the message can be compared as well as the type.
  try {
    again->LoadFromStream(damaged.data(), damaged.size());
    ADD_FAILURE() << "an unknown picture was accepted";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Unknown image type.");
  }
}

TEST_F(PlotTest, shapes_take_their_stored_defaults) {
  TIniDefaults store(file("OrvDefaults.ini").string());
  TSCCircle* circle = Create_Item<TSCCircle>(plot.get(), nullptr);
  // Nothing has been stored yet, so the values checked here are the built-in defaults.
  circle->GetDefaults(store);
  EXPECT_TRUE(circle->fFilled);
  EXPECT_EQ(circle->fBackground, 0xFF0000);
  EXPECT_TRUE(circle->fBorder);
  EXPECT_EQ(circle->fBorderStyle.width, 1);
  EXPECT_EQ(circle->fBorderStyle.color, clBlack);
  circle->fBorderStyle = Make_LType(0x00FF00, 3, psDot);
  circle->SetDefaults(store);

  TSCGrid* grid = Create_Item<TSCGrid>(plot.get(), nullptr);
  grid->GetDefaults(store);
  EXPECT_TRUE(grid->fAutoIntervals && grid->fPlotMinorVert);
  EXPECT_EQ(grid->fMajorHorz.width, 2);
  grid->fAutoIntervals = false;
  grid->SetDefaults(store);
  TSCRectangle* box = Create_Item<TSCRectangle>(plot.get(), nullptr);
  box->GetDefaults(store);
  EXPECT_EQ(box->FOpacity, 100);
  EXPECT_EQ(box->fPattern.Number, 1);

  // A second store on the same path while the first still exists: the changed style must already
  // be visible to it, not held back until the first is destroyed.
  TIniDefaults reread(file("OrvDefaults.ini").string());
  TSCCircle* fresh = Create_Item<TSCCircle>(plot.get(), nullptr);
  fresh->GetDefaults(reread);
  EXPECT_EQ(fresh->fBorderStyle.style, psDot);
  EXPECT_EQ(fresh->fBorderStyle.width, 3);
  // The fallback is false, so true has to come from the store. Clearing the flag on the grid
  // before SetDefaults therefore did not make false the stored default.
  EXPECT_TRUE(reread.ReadBool("TSCGrid", "AutoIntervals", false));
  // These items came from Create_Item, not from the plot's save calls, so they are freed here. The
  // casts give the list a single element type.
  for (TSCBase* item : {static_cast<TSCBase*>(circle), static_cast<TSCBase*>(grid), static_cast<TSCBase*>(box),
                        static_cast<TSCBase*>(fresh)})
    TSCBase::Free_Item(item);
}
