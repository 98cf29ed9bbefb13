// Scene objects drawn through the OpenGL target into the OpenGL panel (Mesa's
// software renderer under an X server of the test's own), checked at a few
// pixels.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <functional>

#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/render/draw_gl.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "scene_test_support.h"
#include "support/test_environment.h"

using namespace scene_test;

namespace {

// Renders scene objects into a small panel and compares a few pixels with the expected colours.
// Each drawing test fills an object, prepares its colours and hands a draw callback to render,
// which sets up the panel, projection and view matrix and returns the snapshot. The helper at then
// turns view units into a pixel, and expect_colour compares it with a tolerance. The pixel
// positions hold only for views of -1 to 11 both ways, which the callers here pass. One further
// test covers the panel itself: its defaults, readiness and error reports.
enum class TView { Plan, Front };

// Draws `draw` into a 64 x 64 panel whose view spans left..right by
// bottom..top: from above (east right, north up) or from the south
// (east right, elevation up). The background is white.
QImage render(double left, double right, double bottom, double top, TView view,
              const std::function<void(TDrawGL&)>& draw, xyz_type origin = {0, 0, 0}) {
  // The panel, the target and the paint callback live only in this call. The callback refers to
  // them by reference, so the snapshot has to be taken before the return.
  TGLPanel panel;
  panel.resize(64, 64);
  panel.prxLeft = left;
  panel.prxRight = right;
  panel.prxBottom = bottom;
  panel.prxTop = top;
  panel.prxNear = -100;
  panel.prxFar = 100;
  panel.ClearRed = panel.ClearGreen = panel.ClearBlue = 1;
  panel.InitOpenGL();
  EXPECT_TRUE(panel.Ready());
  TDrawGL target;
  // The offset brings far coordinates back into view: with an origin of 1000 east and 5000 north,
  // a node at 1003, 5004 is drawn at 3, 4.
  target.offset = origin;
  panel.OnPaint = [&](TGLPanel& p) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    p.SetProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (view == TView::Plan) {
      // Drawing axes (x, elevation, northing) to eye (x, northing, elevation).
      const GLdouble plan[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
      // OpenGL reads the array column by column, so the second and third axes swap: the point (3,
      // 2, 7) becomes (3, 7, 2). The front view keeps the identity, as x and elevation already are
      // the screen axes.
      glLoadMatrixd(plan);
    }
    // With this blending a fragment of alpha 0 leaves the white background as it was, and one of
    // alpha 1 replaces it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw(target);
    // Errors belong to the current context, so they are read inside the callback, straight after
    // the drawing.
    EXPECT_FALSE(p.ErrorCheck("Test"));
  };
  return panel.Snapshot();
}

// The pixel at the view position (x, y) of a render over 0..10 x 0..10 with
// one unit of margin (-1..11).
QColor at(const QImage& image, double x, double y) {
  // In an image 64 pixels wide, x = 1 gives 2 / 12 * 64 = 10.67, so column 10. Rows count from the
  // top, hence the subtraction: y = 5 gives 63 - 32 = row 31. A position of 11 would already fall
  // outside the image.
  const int column = static_cast<int>((x + 1) / 12 * image.width());
  const int row = image.height() - 1 - static_cast<int>((y + 1) / 12 * image.height());
  return image.pixelColor(column, row);
}

// A tolerance of 40 per channel absorbs rounding and slight blending, while the colours told apart
// here differ by far more in at least one channel.
void expect_colour(const QColor& colour, int red, int green, int blue, const char* where) {
  EXPECT_NEAR(colour.red(), red, 40) << where;
  EXPECT_NEAR(colour.green(), green, 40) << where;
  EXPECT_NEAR(colour.blue(), blue, 40) << where;
}

// The first index runs east, so each value equals its column: n = 11 gives 0 in the west to 10 in
// the east, the same for every j.
std::vector<std::vector<double>> east_ramp(int n) {
  std::vector<std::vector<double>> values(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) values[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = i;
  return values;
}

}  // namespace

TEST(gl_panel, defaults_and_state_before_and_after_initialisation) {
  TGLPanel panel;
  EXPECT_EQ(panel.ColorBits, 24);
  EXPECT_EQ(panel.DepthBits, 32);
  EXPECT_EQ(panel.prxNear, -5);
  EXPECT_FALSE(panel.Ready());
  EXPECT_FALSE(panel.Smaller());
  // Without an owner the panel is not initialised when its properties are in.
  panel.Loaded();
  EXPECT_FALSE(panel.Ready());

  QWidget owner;
  // The owner widget deletes its children, so there is no delete for this panel.
  auto* child = new TGLPanel(&owner);
  child->resize(32, 32);
  // The flag has to be cleared before Loaded, which initialises the panel. Without a second buffer
  // the frame ends in a flush, as LastSwapFlushed confirms below.
  child->pfdFlags &= ~PFD_Flag(TPFDFlag::DoubleBuffer);
  child->Loaded();
  EXPECT_TRUE(child->Ready());
  EXPECT_TRUE(child->Smaller());
  child->OnPaint = [](TGLPanel&) { glClear(GL_COLOR_BUFFER_BIT); };
  (void)child->Snapshot();
  EXPECT_TRUE(child->LastSwapFlushed());
  // The OpenGL calls that follow need a current context, whatever the snapshot left behind.
  child->makeCurrent();
  // Shows that no error is pending, so the one provoked further down is the only one reported.
  EXPECT_FALSE(child->ErrorCheck("Paint"));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Has to stop the test on null, since a std::string cannot be built from a null pointer.
  ASSERT_NE(renderer, nullptr);
  // The generic (software) format was asked for.
  EXPECT_NE(std::string(renderer).find("llvmpipe"), std::string::npos) << renderer;
  // An error left pending is reported once, with its text.
  TMessageCapture messages;
  // 0xFFFF names no capability, so OpenGL records an invalid enumerant error and keeps it until it
  // is read.
  glEnable(0xFFFF);
  EXPECT_TRUE(child->ErrorCheck("Paint"));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "Error in Paint\rinvalid enumerant");
  child->doneCurrent();
}

TEST(gl_drawing, flat_grid_bands_and_origin_shift) {
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  set_lattice(grid, east_ramp(11), 1000, 5000, 1);
  grid.FillType = ftSolid;
  grid.ColorType = gcMinMax;
  grid.MinColor = {0, 0, 1, 1};
  grid.MaxColor = {1, 0, 0, 1};
  grid.ValueInterval = 5;
  grid.Outline = false;
  // The table comes first, as the node colours are looked up in it. With values 0 to 10 and an
  // interval of 5, x = 1 lies in the lowest band and x = 9 in the highest.
  grid.LoadColorTable();
  grid.UpdateGridColors();
  // Large coordinates drawn near the origin through the target's offset.
  const QImage image = render(-1, 11, -1, 11, TView::Plan, [&](TDrawGL& gl) { grid.Draw(gl, false, dmOpaque); },
                              {1000, 0, 5000});
  expect_colour(at(image, 1, 5), 0, 0, 255, "west band");
  expect_colour(at(image, 9, 5), 255, 0, 0, "east band");
  expect_colour(at(image, -0.5, 5), 255, 255, 255, "outside");
}

TEST(gl_drawing, elevation_grid_leaves_null_cells_open) {
  TSceneFixture fixture;
  T3DElevGrid& grid = fixture.add<T3DElevGrid>(tdElevGrid, "dem");
  std::vector<std::vector<double>> values(11, std::vector<double>(11, 2.0));
  // Nodes 6 to 10 both ways hold the null marker, so the point (9, 9) lies in a cell whose four
  // corners are all null.
  for (int i = 6; i < 11; ++i)
    for (int j = 6; j < 11; ++j) values[i][j] = -1E27;
  set_lattice(grid, values, 0, 0, 1);
  // An embedded grid takes its lattice from memory, so ReadModel needs no file name here.
  grid.Embedded = true;
  grid.ReadModel();
  grid.FillType = ftSolid;
  grid.ColorType = gcSolid;
  grid.FillColor = {0, 0.8f, 0, 1};
  grid.LoadColorTable();
  grid.UpdateGridColors();
  const QImage image = render(-1, 11, -1, 11, TView::Plan, [&](TDrawGL& gl) { grid.Draw(gl, false, dmOpaque); });
  expect_colour(at(image, 2, 2), 0, 204, 0, "surface");
  expect_colour(at(image, 9, 9), 255, 255, 255, "null corner");
}

TEST(gl_drawing, vertical_panel_seen_from_the_south) {
  TSceneFixture fixture;
  T3DVerticalGrid& panel = fixture.add<T3DVerticalGrid>(tdVertGrid, "fence");
  set_lattice(panel, east_ramp(11), 0, 0, 1);
  // The corners are given as x, elevation, northing: p0 is the upper west corner and p1 the lower
  // east one, a panel 10 wide and 10 high at northing 0.
  panel.p0 = {0, 10, 0};
  panel.p1 = {10, 0, 0};
  panel.Embedded = true;
  panel.ReadModel();
  panel.FillType = ftSolid;
  // Here the node values themselves are the colours, with red in the lowest byte: 0xFF0000 is blue
  // and 0x00FFFF is red plus green. No colour table is loaded.
  panel.ColorType = gcContinuous;
  // Packed colours: blue in the west half, yellow in the east.
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j) (*panel.Model)(i, j, 0) = i < 5 ? 0xFF0000 : 0x00FFFF;
  // Node colours are kept apart from the lattice, so they must be renewed after the values were
  // changed.
  panel.UpdateGridColors();
  const QImage image = render(-1, 11, -1, 11, TView::Front, [&](TDrawGL& gl) { panel.Draw(gl, false, dmOpaque); });
  expect_colour(at(image, 1, 5), 0, 0, 255, "west");
  expect_colour(at(image, 9, 9), 255, 255, 0, "east");
  // The panel ends at elevation 10 and the view at 11, so 10.7 is in the picture but above the
  // panel.
  expect_colour(at(image, 5, 10.7), 255, 255, 255, "above");
}

TEST(gl_drawing, colour_fence_filter_opens_the_panel) {
  TSceneFixture fixture;
  T3DVerticalColorGrid& fence = fixture.add<T3DVerticalColorGrid>(tdVertColorGrid, "fence");
  set_lattice(fence, east_ramp(11), 0, 0, 1);
  fence.p0 = {0, 10, 0};
  fence.p1 = {10, 0, 0};
  fence.Embedded = true;
  fence.ReadModel();
  fence.FillType = ftSolid;
  // Packed colours: red in the west half, blue in the east.
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j) (*fence.Model)(i, j, 0) = i < 5 ? 0x0000FF : 0xFF0000;
  fence.ColorFilter = true;
  fence.ToleranceRange = 10;
  // The selected colour is packed in the same way, so 0xFF is pure red and matches the west nodes
  // exactly.
  fence.SetSelectColor(0xFF);
  const auto draw = [&](TDrawGL& gl) { fence.Draw(gl, false, dmOpaque); };
  // Keeping the nodes near red leaves the east half open; removing them
  // leaves the west half open.
  for (const bool include : {true, false}) {
    fence.Include = include;
    // A changed filter setting reaches the picture through the node colours, so they are renewed
    // in each round. The cell between nodes 4 and 5 mixes both halves, and the sampled points keep
    // clear of it.
    fence.UpdateGridColors();
    const QImage image = render(-1, 11, -1, 11, TView::Front, draw);
    if (include) {
      expect_colour(at(image, 1, 5), 255, 0, 0, "kept west");
      expect_colour(at(image, 8, 5), 255, 255, 255, "removed east");
    } else {
      expect_colour(at(image, 1, 5), 255, 255, 255, "removed west");
      expect_colour(at(image, 8, 5), 0, 0, 255, "kept east");
    }
  }
}

TEST(gl_drawing, voxels_slices_and_outline) {
  TSceneFixture fixture;
  T3DSolidModel& model = make_model<T3DSolidModel>(fixture, td3DModel, 3, 3, 3, 3,
                                                   [](std::int32_t i, std::int32_t, std::int32_t) { return i; });
  // Three nodes 3 apart lie at 1.5, 4.5 and 7.5. A voxel reaches half a spacing to each side, so
  // the voxels cover 0 to 9 and x = 9.7 is outside.
  model.xmin = model.ymin = 1.5;
  model.xmax = model.ymax = 7.5;
  model.ModelType = mtVoxels;
  model.ColorType = gcMinMax;
  model.MinColor = {0, 0, 1, 1};
  model.MaxColor = {1, 0, 0, 1};
  model.ValueInterval = 1;
  model.Outline = true;
  model.LoadColorTable();
  model.UpdateGridColors();
  QImage image = render(-1, 11, -1, 11, TView::Plan, [&](TDrawGL& gl) { model.Draw(gl, false, dmOpaque); });
  expect_colour(at(image, 1.5, 5), 0, 0, 255, "west voxel");
  expect_colour(at(image, 7.5, 5), 255, 0, 0, "east voxel");
  expect_colour(at(image, 9.7, 5), 255, 255, 255, "outside");

  // A horizontal slice alone, drawn by its model (the model hidden).
  TSceneTreeItem* item = model.FParent->AddChild("slice");
  SetTreeItemCheckBox(*item, true);
  auto slice = std::make_unique<T3DSlice>(tdSlice, "", item);
  slice->SetSliceIndex(1);
  slice->FillType = ftSolid;
  // Smooth filling blends between nodes: x = 1.8 is 0.3 / 3 = 0.1 of the way to red, about 26 of
  // 255, which stays within the tolerance.
  slice->SmoothFill = true;
  // The tree item takes ownership and the local pointer is empty afterwards, so the slice is set
  // up before this.
  item->SetData(std::move(slice));
  model.ModelType = mtNone;
  model.Outline = false;
  image = render(-1, 11, -1, 11, TView::Plan, [&](TDrawGL& gl) { model.Draw(gl, false, dmOpaque); });
  // Shaded smoothly from the blue node at x = 1.5 to the red one at 4.5.
  expect_colour(at(image, 1.8, 5), 0, 0, 255, "slice west");
  expect_colour(at(image, 7, 5), 255, 0, 0, "slice east");
  // The slice spans only its nodes, 1.5 to 7.5. The west voxel covered x = 0.5, so white here also
  // shows that the voxels are no longer drawn.
  expect_colour(at(image, 0.5, 5), 255, 255, 255, "beside the slice");
}

TEST(gl_drawing, iso_surface_sphere) {
  TSceneFixture fixture;
  const double c = 5;
  T3DIsoSurface& iso = make_model<T3DIsoSurface>(fixture, tdIsoSurface, 21, 21, 21, 0.5,
                                                 [&](std::int32_t i, std::int32_t j, std::int32_t k) {
                                                   const double dx = i * 0.5 - c, dy = j * 0.5 - c, dz = k * 0.5 - c;
                                                   // The value falls from 3 at the centre to 0 at a
                                                   // distance of 3, so level 0 is a sphere of radius 3
                                                   // about (5, 5, 5).
                                                   return 3 - std::sqrt(dx * dx + dy * dy + dz * dz);
                                                 });
  iso.ColorType = gcSolid;
  iso.FillColor = {1, 0.5f, 0, 1};
  iso.Outline = false;
  iso.LoadColorTable();
  iso.SetIsoLevel(0);
  const QImage image = render(-1, 11, -1, 11, TView::Plan, [&](TDrawGL& gl) { iso.Draw(gl, false, dmOpaque); },
                              {0, 0, 0});
  expect_colour(at(image, 5, 5), 255, 128, 0, "centre");
  expect_colour(at(image, 7.5, 5), 255, 128, 0, "inside the radius");
  expect_colour(at(image, 8.6, 5), 255, 255, 255, "outside the radius");
  // The distance is 2.3 * 1.414 = 3.25, just over the radius. A square outline of the same width
  // would cover this point.
  expect_colour(at(image, 7.3, 7.3), 255, 255, 255, "diagonal outside");
}

TEST(gl_drawing, drape_texture_quadrants) {
  ov_test::TempFolder folder;
  // Row 0 of an image is its top, which has to end up in the north. Four different colours make
  // any flip or quarter turn of the picture show.
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.setPixelColor(0, 0, Qt::red);     // north-west
  picture.setPixelColor(1, 0, Qt::green);   // north-east
  picture.setPixelColor(0, 1, Qt::blue);    // south-west
  picture.setPixelColor(1, 1, Qt::yellow);  // south-east
  ASSERT_TRUE(picture.save(QString::fromStdString((folder / "air.png").string())));
  TSceneFixture fixture;
  // The bitmap name below is relative and is looked up from this folder.
  fixture.scene.CurrDir = folder.path().string();
  T3DDrapeGrid& drape = fixture.add<T3DDrapeGrid>(tdDrapeGrid, "photo");
  set_lattice(drape, std::vector<std::vector<double>>(11, std::vector<double>(11, 0.0)), 0, 0, 1);
  drape.Embedded = true;
  drape.ReadModel();
  drape.BitmapName = "air.png";
  drape.LoadBitmapData();
  ASSERT_FALSE(drape.MissingFile);
  const QImage image = render(-1, 11, -1, 11, TView::Plan, [&](TDrawGL& gl) { drape.Draw(gl, false, dmOpaque); });
  expect_colour(at(image, 2, 8), 255, 0, 0, "north-west");
  expect_colour(at(image, 8, 8), 0, 255, 0, "north-east");
  expect_colour(at(image, 2, 2), 0, 0, 255, "south-west");
  expect_colour(at(image, 8, 2), 255, 255, 0, "south-east");
}

TEST(gl_drawing, mesh_panel) {
  // The corners go row by row, not round the edge: lower left, lower right, upper left, upper
  // right.
  const double p1[3] = {0, 0, 0}, p2[3] = {10, 0, 0}, p3[3] = {0, 10, 0}, p4[3] = {10, 10, 0};
  const QImage image = render(-1, 11, -1, 11, TView::Front, [&](TDrawGL&) {
    // The lines lie on the fill; the viewer draws these faces without the
    // depth test.
    glDisable(GL_DEPTH_TEST);
    DrawMeshPanel(p1, p2, p3, p4, 2, 2, 0x00FF00, 1, 0x000000, true);
  });
  // The middle of the lower left cell, which spans 0 to 5 both ways, is the point farthest from
  // the mesh lines.
  expect_colour(at(image, 2.5, 2.5), 0, 255, 0, "fill");
  // The middle line of the 2 x 2 mesh runs at x = 5.
  int dark = 0;
  // A pixel is 12 / 64 = 0.19 units wide, so steps of 0.1 skip no column near the line. A green
  // value under 60 means the black line, not the fill of 255.
  for (double x = 4.8; x <= 5.2; x += 0.1) dark += at(image, x, 2.5).green() < 60 ? 1 : 0;
  EXPECT_GT(dark, 0) << "mesh line";
}
