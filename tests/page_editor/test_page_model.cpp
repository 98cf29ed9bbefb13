#include <gtest/gtest.h>

#include <vector>

#include "page_editor/page.h"
#include "page_editor/page_scalers.h"
#include "page_fixtures.h"

using namespace page_editor;
using page_test::PageFixture;

namespace {

// Records what the page asks of its window.
struct RecordingView : TPageView {
  std::int32_t surface_width = 0, surface_height = 0, client_width = 400, client_height = 300;
  std::int32_t scroll_x = -1, scroll_y = -1;
  double ruler_scaler = 0;
  void SetSurfaceSize(std::int32_t w, std::int32_t h) override {
    surface_width = w;
    surface_height = h;
  }
  void InvalidateSurface() override {}
  std::int32_t ClientWidth() const override { return client_width; }
  std::int32_t ClientHeight() const override { return client_height; }
  void SetScrollPosition(std::int32_t x, std::int32_t y) override {
    scroll_x = x;
    scroll_y = y;
  }
  void SetRulerScaler(double scaler) override { ruler_scaler = scaler; }
  void SetRulerUnits(TOVUnits) override {}
};

}  // namespace

TEST(PageScalers, ScreenAndPrinterArithmetic) {
  TDraw screen(nullptr, 100, 96, 96);
  EXPECT_EQ(screen.ScaleInch100ToX(100), 96);
  EXPECT_EQ(screen.ScalePageToInch100(96), 100);
  screen.SetupScaling(250, 96, 120);
  // The horizontal resolution serves both axes of the screen.
  EXPECT_EQ(screen.ScaleInch100ToY(100), 240);
  EXPECT_EQ(screen.ScaleSizeY(100), 300);
  EXPECT_EQ(screen.ScaleFont(9), 22);
  EXPECT_DOUBLE_EQ(screen.ScaleSizeX100ToInch(100), 2.5);

  EXPECT_EQ(TPrinterDraw::Tile_Height(4800, 60000), 20480);
  EXPECT_EQ(TPrinterDraw::Tile_Height(4800, 6600), 6600);
}

TEST(PageObjects, RectangleSizeHandlesAndResize) {
  PageFixture f;
  TOVRectangle* rect = f.add_rect(0, {300, 200, 300, 200});
  // A click without a drag gives a 96 x 96 rectangle.
  EXPECT_EQ(rect->FBoundRect.Right, 396);
  EXPECT_EQ(rect->FBoundRect.Bottom, 296);
  rect->SetRect({500, 400, 100, 100});
  EXPECT_EQ(rect->FBoundRect.Left, 100);
  EXPECT_EQ(rect->FBoundRect.Bottom, 400);
  ASSERT_EQ(rect->FHandleList.Count(), 8);
  EXPECT_EQ(rect->FHandleList.GetHandle(1).x, 300);
  EXPECT_EQ(rect->FHandleList.GetHandle(3).y, 250);
  EXPECT_EQ(rect->FHandleList.GetHandle(7).position, hpLeft);

  // Dragging the left handle 500 pixels right passes the right edge: the
  // rectangle flips and stays normalised.
  TDraw scaler(nullptr, 100, 100, 100);
  ASSERT_TRUE(rect->MouseInHandle(100, 250, scaler));
  EXPECT_EQ(rect->FHandleList.GetHandle(rect->FHandleList.ActiveHandleIndex).position, hpLeft);
  EXPECT_EQ(rect->AssignCursor(100, 250, scaler), TPageCursor::SizeWE);
  // Without a canvas the rubber outline is not drawn; the geometry is the same.
  rect->StartResize(scaler);
  rect->Resize(500, 0, scaler);
  rect->EndResize(scaler);
  EXPECT_EQ(rect->FBoundRect.Left, 500);
  EXPECT_EQ(rect->FBoundRect.Right, 600);
  EXPECT_EQ(rect->FHandleList.GetHandle(0).x, 500);
}

TEST(PageObjects, HitTestsOfLinesAndPolygons) {
  PageFixture f;
  f.add_layer("All", 0);
  TDraw scaler(nullptr, 100, 100, 100);  // one pixel is one inch100
  auto* shorter = f.add_line<TOVLine>(gtLine, 0, {{0, 0}, {100, 100}});
  auto* longer = f.add_line<TOVLine>(gtLine, 0, {{0, 0}, {1000, 1000}});
  // Twice the triangle's area grows with the segment: 10 off the short
  // diagonal is 1000 (a hit), 2 off the ten times longer one already 2000.
  EXPECT_TRUE(shorter->MouseOn(50, 60, scaler));
  EXPECT_FALSE(shorter->MouseOn(50, 61, scaler));
  EXPECT_TRUE(longer->MouseOn(500, 501, scaler));
  EXPECT_FALSE(longer->MouseOn(500, 502, scaler));
  auto* vertical = f.add_line<TOVLine>(gtLine, 0, {{2000, 0}, {2000, 500}});
  EXPECT_TRUE(vertical->MouseOn(2000, 250, scaler));
  EXPECT_FALSE(vertical->MouseOn(2001, 250, scaler));
  // An arrow is hit anywhere in its widened box.
  auto* arrow = f.add_line<TOVArrow>(gtArrow, 0, {{0, 3000}, {1000, 3500}});
  EXPECT_TRUE(arrow->MouseOn(900, 3002, scaler));
  EXPECT_FALSE(arrow->MouseOn(900, 3505, scaler));

  auto* triangle = f.add_line<TOVPolygon>(gtPolygon, 0, {{0, 5000}, {1000, 5000}, {0, 6000}});
  EXPECT_TRUE(triangle->MouseOn(200, 5200, scaler));
  EXPECT_FALSE(triangle->MouseOn(900, 5900, scaler));
  EXPECT_TRUE(triangle->InRect({-10, 5990, 10, 6010}, scaler));
  EXPECT_FALSE(triangle->InRect({500, 5500, 600, 5600}, scaler));
}

TEST(PageObjects, FindGObjectAtHonoursZOrderAndLayers) {
  PageFixture f;
  f.add_layer("Back", 1);
  f.add_layer("Front", 2);
  TDraw scaler(nullptr, 100, 96, 96);
  f.add_rect(1, {0, 0, 500, 500});
  f.add_rect(2, {100, 100, 400, 400});
  EXPECT_EQ(f.page.GObjects.FindGObjectAt(200, 200, f.page.Layers, scaler), 1);
  f.page.Layers.Selected = 0;
  EXPECT_EQ(f.page.GObjects.FindGObjectAt(200, 200, f.page.Layers, scaler), 0);
  f.page.Layers.Selected = -1;
  f.page.Layers.Entries[1].Checked = false;
  EXPECT_EQ(f.page.GObjects.FindGObjectAt(200, 200, f.page.Layers, scaler), 0);
  f.page.Layers.Entries[0].Checked = false;
  EXPECT_EQ(f.page.GObjects.FindGObjectAt(200, 200, f.page.Layers, scaler), -1);
  // An object of a layer the list no longer has is never found either.
  f.add_rect(9, {0, 0, 500, 500});
  EXPECT_EQ(f.page.GObjects.FindGObjectAt(200, 200, f.page.Layers, scaler), -1);
}

TEST(PageObjects, SnapToTheNearestHandleWithinTheRadius) {
  PageFixture f;
  Editor_Settings().SnapRadius = 100;
  f.add_line<TOVLine>(gtLine, 0, {{1000, 1000}, {1000, 1100}});
  f.add_line<TOVLine>(gtLine, 0, {{900, 1000}, {5000, 5000}});
  std::int32_t sx = -1, sy = -1;
  // (1000, 1000) and (900, 1000) are 60 and 40 away from (940, 1000).
  ASSERT_TRUE(f.page.GObjects.SnapToPoint(940, 1000, sx, sy));
  EXPECT_EQ(sx, 900);
  // Exactly at the radius snaps (60, 80 from (1060, 1080) is 100) ...
  ASSERT_TRUE(f.page.GObjects.SnapToPoint(1060, 1180, sx, sy));
  EXPECT_EQ(sy, 1100);
  // ... one beyond does not, and leaves the outputs alone.
  sx = sy = -7;
  EXPECT_FALSE(f.page.GObjects.SnapToPoint(1061, 1180, sx, sy));
  EXPECT_EQ(sx, -7);
  // Equally near handles: the first in list order.
  ASSERT_TRUE(f.page.GObjects.SnapToPoint(950, 1000, sx, sy));
  EXPECT_EQ(sx, 1000);
}

TEST(PageObjects, ListAddAndLimits) {
  PageFixture f;
  TOVRectangle* rect = f.add_rect(0, {0, 0, 10, 10});
  EXPECT_EQ(f.page.Selecteds.Add(rect), 0);
  rect->SetSelected(false);
  EXPECT_EQ(f.page.Selecteds.Add(rect), 0);
  EXPECT_EQ(f.page.Selecteds.Count(), 1);
  EXPECT_FALSE(rect->FSelected);
  f.page.Selecteds.ClearAll();

  TOVLine line(nullptr, gtLine, 0);
  EXPECT_EQ(line.AddPoint(1, 2), 0);
  EXPECT_EQ(line.AddPoint(3, 4), 1);
  EXPECT_EQ(line.AddPoint(5, 6), -1);
  EXPECT_EQ(line.FBoundRect.Right, 3);
  line.Move(10, 20);
  EXPECT_EQ(line.Vertex(1).Y, 24);
  EXPECT_EQ(line.FBoundRect.Top, 22);
}

TEST(Page, SizeZoomAndScrolling) {
  page_test::DefaultSettings reset;
  Editor_Settings().Page = {600, 600, 5100, 6600, 75, 75, 5025, 6525};
  RecordingView view;
  TOVPage page(&view, 96, 96);
  EXPECT_EQ(view.surface_width, 816);
  EXPECT_EQ(view.surface_height, 1056);
  EXPECT_DOUBLE_EQ(view.ruler_scaler, 1.0);
  // A click doubles the zoom and centres the point clicked.
  page.ZoomToRect({100, 80, 100, 80});
  EXPECT_EQ(page.Scaler, 200);
  EXPECT_EQ(view.surface_width, 1632);
  EXPECT_EQ(view.scroll_x, 200 - 200);
  EXPECT_EQ(view.scroll_y, 160 - 150);
  EXPECT_DOUBLE_EQ(view.ruler_scaler, 0.5);
  // A dragged rectangle fills the client area along its longer side.
  page.ZoomToRect({400, 300, 600, 400});
  EXPECT_EQ(page.Scaler, 400);
  EXPECT_EQ(view.scroll_x, 1000 - 200);
  EXPECT_EQ(view.scroll_y, 700 - 150);
  // Fit: the page height limits 300 pixels to 300 / 1056 of actual size.
  EXPECT_EQ(page.FitToPage(), 28);
  EXPECT_EQ(view.scroll_x, 0);
  EXPECT_EQ(page.ActualSize(), 100);
}

TEST(Page, LayersSelectionAndZOrder) {
  PageFixture f;
  f.add_layer("One", 1);
  f.add_layer("Two", 2);
  TOVRectangle* a = f.add_rect(1, {0, 0, 10, 10});
  TOVRectangle* b = f.add_rect(2, {0, 0, 10, 10});
  f.page.Selecteds.Add(a);
  f.page.Selecteds.Add(b);
  EXPECT_EQ(f.page.FindSelected(1), 1);
  f.page.Layers.Entries[1].Checked = false;
  EXPECT_EQ(f.page.FindSelected(1), -1);
  f.page.LayersChanged(1);
  EXPECT_EQ(f.page.Selecteds.Count(), 1);
  EXPECT_FALSE(b->FSelected);
  f.page.Layers.Entries[1].Checked = true;
  f.page.LayersChanged(1);
  EXPECT_FALSE(b->FSelected);

  // Only the selected, or anything when asked, moves in the z-order.
  f.page.Move(1, false, false);
  EXPECT_EQ(f.page.GObjects[1], b);
  f.page.Move(1, false, true);
  EXPECT_EQ(f.page.GObjects[0], b);
  f.page.Move(1, false, false);
  EXPECT_EQ(f.page.GObjects[0], a);
  f.page.Move(0, true, false);
  EXPECT_EQ(f.page.GObjects[1], a);
}

namespace {

// A rectangle that counts its destruction, to see who frees page objects.
struct CountedRect : TOVRectangle {
  CountedRect(TOVPage* page, std::int32_t layer, int& freed) : TOVRectangle(page, gtRectangle, layer), m_freed(freed) {}
  ~CountedRect() override { ++m_freed; }
  int& m_freed;
};

}  // namespace

// The page's list owns its objects and the selection only refers to them:
// freeing objects takes them out of the selection first, restacking keeps
// each group's order, and the page frees what is left exactly once.
TEST(Page, ObjectsAreFreedOnceWhicheverWayTheyLeave) {
  int freed = 0;
  {
    PageFixture f;
    std::vector<TOVGObject*> objects;
    for (const std::int32_t layer : {1, 2, 1, 2})
      objects.push_back(f.page.AddObject(std::make_unique<CountedRect>(&f.page, layer, freed)));
    const auto order = [&] {
      std::vector<TOVGObject*> now;
      for (TOVGObject* object : f.page.GObjects.Objects()) now.push_back(object);
      return now;
    };
    const auto on_layer_1 = [](const TOVGObject* object) { return object->FLayerID == 1; };
    f.page.GObjects.Restack_If(on_layer_1, true);
    EXPECT_EQ(order(), (std::vector<TOVGObject*>{objects[1], objects[3], objects[0], objects[2]}));
    f.page.GObjects.Restack_If(on_layer_1, false);
    EXPECT_EQ(order(), (std::vector<TOVGObject*>{objects[0], objects[2], objects[1], objects[3]}));

    f.page.Selecteds.Add(objects[0]);
    f.page.Selecteds.Add(objects[3]);
    f.page.Free_Objects_If(on_layer_1);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(order(), (std::vector<TOVGObject*>{objects[1], objects[3]}));
    ASSERT_EQ(f.page.Selecteds.Count(), 1);
    EXPECT_EQ(f.page.Selecteds[0], objects[3]);
    EXPECT_TRUE(objects[3]->FSelected);

    // Objects handed over leave the list without being freed.
    TGObjectList moved;
    for (std::unique_ptr<TOVGObject>& object : f.page.GObjects.Take_All()) moved.Append(std::move(object));
    f.page.Selecteds.ClearAll();
    EXPECT_EQ(f.page.GObjects.Count(), 0);
    EXPECT_EQ(moved.Count(), 2);
    EXPECT_EQ(freed, 2);
  }
  EXPECT_EQ(freed, 4);
}
