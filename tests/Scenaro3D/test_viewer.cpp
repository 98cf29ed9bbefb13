// The 3D viewer end to end: scene files written by the scene writer are
// opened in a viewer window under an X server of the test's own, drawn by
// Mesa's software renderer and checked at the pixels where the view puts
// the objects; the mouse turns, pans and zooms the view; tree edits reach
// the saved file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QTimer>
#include <QRadioButton>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>

#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/render/view_matrix.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/light_dialog.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/start_up_checks.h"
#include "graphics_tables/graphics_fixture.h"
#include "modeling/grid/grd.h"
#include "platform/zip_archive.h"
#include "scene3d_output/writer/s3d_object.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_labels.h"
#include "scene_test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int Side = 200;

struct TTempFolder {
  fs::path path;
  TTempFolder() {
    path = fs::temp_directory_path() / ("ov_viewer_" + std::to_string(QApplication::applicationPid()) + "_" +
                                        std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TTempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Two boxes in a 100 x 100 x 10 world: a red one in the south-west corner,
// a blue one in the north-east corner.
std::string write_two_boxes(const fs::path& folder) {
  s3d_object writer("", false);
  const pugi::xml_node red = writer.cubes_start(writer.DataNode, "Red box");
  writer.cubes_add(red, 0x0000FF, {0, 0, 0}, {10, 10, 10});
  const pugi::xml_node blue = writer.cubes_start(writer.DataNode, "Blue box");
  writer.cubes_add(blue, 0xFF0000, {90, 90, 0}, {100, 100, 10});
  const std::string name = (folder / "boxes.Du3Z").string();
  writer.Save_To_File(name);
  return name;
}

// A viewer window showing the file from straight above with flat lighting
// and no reference drawing, so that the boxes show in their own colours.
struct TViewer {
  std::unique_ptr<TSC3DMainFrm> window;
  TS3DFrm* frame = nullptr;

  explicit TViewer(const std::string& file) {
    window = std::make_unique<TSC3DMainFrm>(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    frame = window->S3DFrm;
    window->show();
    frame->OpenGL->setFixedSize(Side, Side);
    QApplication::processEvents();
    frame->OpenGLResize();
    if (!file.empty()) frame->OpenFile(file);
    frame->NewLights.Ambient = true;
    frame->SetBackgroundColor(0xFFFFFF);
    for (const char* caption : {"Orientation", "Axes", "World Outline", "Labels"})
      frame->ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
    frame->Select_View(180, 90);
  }
  QImage shot() const { return frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32); }
};

// The pixel of a unit-box position (x east, y north) in plan view with the
// viewer's zoom and pan.
QPoint plan_pixel(const TS3DFrm& frame, double x, double y) {
  const double sx = (x * frame.fzoom + frame.Trans[0] * frame.fzoom) * frame.aspectArray[0];
  const double sy = (y * frame.fzoom + frame.Trans[1] * frame.fzoom) * frame.aspectArray[1];
  return {static_cast<int>(std::lround((sx + 1) / 2 * Side)), static_cast<int>(std::lround((1 - sy) / 2 * Side))};
}

// World easting/northing to the unit box of the two-box scene (0..100 on both).
double unit(double world) { return world / 100.0 - 0.5; }

bool near_colour(QRgb pixel, int r, int g, int b, int tolerance = 40) {
  return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
         std::abs(qBlue(pixel) - b) <= tolerance;
}

void expect_matrix_near(const TMatrix4& a, const TMatrix4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << "element " << i;
}

std::vector<std::string> data_captions(TS3DFrm& frame) {
  std::vector<std::string> captions;
  std::function<void(TSceneTreeItem&, const std::string&)> walk = [&](TSceneTreeItem& item, const std::string& path) {
    for (std::int32_t i = 0; i < item.Count(); ++i) {
      captions.push_back(path + item.Child(i)->Text);
      walk(*item.Child(i), path + item.Child(i)->Text + "/");
    }
  };
  walk(*frame.DataRoot(), "");
  return captions;
}

// A project environment of its own for each viewer test: the scene writer
// reads the project's legend options, the viewer its settings file and
// recent list from the configuration folder.
}  // namespace

// Outside the unnamed namespace: the tests derived from it are not in it.
class ViewerTest : public ov_test::GraphicsTest {};

// --- The view matrices ----------------------------------------------------------------------------------

TEST(ViewMatrices, PresetAndAxisAngleMatrices) {
  // From the north (bearing 0) on the horizon the view looks south: east
  // and north are mirrored.
  expect_matrix_near(ViewMatrix4(0, 0), {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
  // The axis is made unit length first.
  const double long_axis[3] = {0, 0, 2}, unit_axis[3] = {0, 0, 1};
  expect_matrix_near(AxisAngleMatrix4(long_axis, 90), AxisAngleMatrix4(unit_axis, 90));
  // A quarter turn about z takes x to y.
  const TVector4 turned = MultiplyMatrixVector4(AxisAngleMatrix4(unit_axis, 90), {1, 0, 0, 1});
  EXPECT_NEAR(turned[0], 0, 1e-12);
  EXPECT_NEAR(turned[1], 1, 1e-12);
  // A product applies the right matrix first.
  const double x_axis[3] = {1, 0, 0};
  const TMatrix4 ab = MultiplyMatrix4(AxisAngleMatrix4(x_axis, 90), AxisAngleMatrix4(unit_axis, 90));
  const TVector4 v = MultiplyMatrixVector4(ab, {1, 0, 0, 1});
  EXPECT_NEAR(v[2], 1, 1e-12);  // x -> y (about z), then y -> z (about x)
}

TEST(ViewMatrices, WorldScalePadsFlatExtentsAndCentresTheBox) {
  struct TCase {
    TWorldDim dim;
    bool stretch;
    double west, east, down, up, south, north, exag;
  };
  const TCase cases[] = {
      // A horizontal surface: the flat elevation range is padded by half
      // the smaller horizontal extent on each side.
      {{0, 100, 5, 5, 0, 50, 1}, false, 0, 100, -20, 30, 0, 50, 1},
      // A single point: easting and elevation padded by 0.5, then the
      // northing by half the smaller of the two padded extents.
      {{3, 3, 4, 4, 5, 5, 1}, false, 2.5, 3.5, 3.5, 4.5, 4.75, 5.25, 1},
      // Stretching lets a thin vertical range fill the box.
      {{0, 100, 0, 10, 0, 100, 1}, true, 0, 100, 0, 10, 0, 100, 10},
  };
  for (const TCase& c : cases) {
    TWorldDim dim = c.dim;
    const TWorldScale w = CalculateWorldScale(dim, c.stretch);
    EXPECT_DOUBLE_EQ(dim.West, c.west);
    EXPECT_DOUBLE_EQ(dim.East, c.east);
    EXPECT_DOUBLE_EQ(dim.Down, c.down);
    EXPECT_DOUBLE_EQ(dim.Up, c.up);
    EXPECT_DOUBLE_EQ(dim.South, c.south);
    EXPECT_DOUBLE_EQ(dim.North, c.north);
    EXPECT_DOUBLE_EQ(dim.VertExag, c.exag);
    // The box is centred on the origin.
    const double s = w.Scale[0];
    EXPECT_NEAR(w.Translation[0] + (dim.East - dim.West) * s / 2, 0, 1e-12);
    EXPECT_NEAR(w.Translation[1] + dim.VertExag * (dim.Up - dim.Down) * s / 2, 0, 1e-12);
  }
  EXPECT_EQ(VertExagText(1.5), "Vert Exag = 1.50");
  EXPECT_EQ(VertExagText(0.001), "Vert Exag = 0.00100");
  EXPECT_EQ(VertExagText(1e-7), "Vert Exag = 0.00000010");
}

// --- Settings file --------------------------------------------------------------------------------------

TEST(ViewerSettings, SharedByViewersAndWrittenWhenTheLastLeaves) {
  TTempFolder folder;
  const std::string file = (folder.path / "Scenaro3D13.ini").string();
  const int before = TSC3DMemIniFile::Users();
  TSC3DMemIniFile& first = TSC3DMemIniFile::GetInstance(file);
  TSC3DMemIniFile& second = TSC3DMemIniFile::GetInstance((folder.path / "other.ini").string());
  EXPECT_EQ(&first, &second);
  first.WriteFloat("LIGHTS", "LIGHTDIFFUSE", 0.25);
  TNewLights lights;
  lights.Load(second);
  EXPECT_FLOAT_EQ(lights.LightAbove.diffuse[0], 0.25f);
  EXPECT_FLOAT_EQ(lights.LightBelow.diffuse[1], 0.25f);
  // A missing key gives the default direction of the light below.
  EXPECT_NEAR(lights.LightBelow.Position[1], -1 / std::sqrt(3.0), 1e-6);
  TSC3DMemIniFile::RemoveInstance();
  TSC3DMemIniFile::RemoveInstance();
  if (before == 0) {
    EXPECT_EQ(TSC3DMemIniFile::Current(), nullptr);
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("LIGHTDIFFUSE=0.25"), std::string::npos) << text;
  }
}

// --- The viewer window ----------------------------------------------------------------------------------

TEST_F(ViewerTest, OpensAWrittenSceneAndDrawsEachObjectWhereTheViewPutsIt) {
  TTempFolder folder;
  TViewer viewer(write_two_boxes(folder.path));
  TS3DFrm& frame = *viewer.frame;
  EXPECT_EQ(frame.FileName(), (folder.path / "boxes.Du3Z").string());
  EXPECT_TRUE(frame.Saved());
  EXPECT_EQ(viewer.window->windowTitle(), "Scenaro3D - boxes.Du3Z");
  EXPECT_EQ(data_captions(frame), (std::vector<std::string>{"Red box", "Blue box"}));
  // The world box is the two boxes' extent.
  EXPECT_DOUBLE_EQ(frame.WorldDim.West, 0);
  EXPECT_DOUBLE_EQ(frame.WorldDim.North, 100);
  EXPECT_DOUBLE_EQ(frame.WorldDim.Up, 10);
  ASSERT_FALSE(frame.RecentFiles().empty());
  EXPECT_EQ(frame.RecentFiles().front(), (folder.path / "boxes.Du3Z").string());
  const QImage image = viewer.shot();
  ASSERT_EQ(image.width(), Side);
  const QPoint red = plan_pixel(frame, unit(5), unit(5));
  const QPoint blue = plan_pixel(frame, unit(95), unit(95));
  const QPoint middle = plan_pixel(frame, 0, 0);
  EXPECT_TRUE(near_colour(image.pixel(red), 255, 0, 0)) << std::hex << image.pixel(red);
  EXPECT_TRUE(near_colour(image.pixel(blue), 0, 0, 255)) << std::hex << image.pixel(blue);
  EXPECT_TRUE(near_colour(image.pixel(middle), 255, 255, 255)) << std::hex << image.pixel(middle);
  // The window itself shows the picture (not only an off-screen copy).
  QImage on_screen;
  QPoint origin;
  for (int i = 0; i < 200; ++i) {
    QApplication::processEvents();
    origin = frame.OpenGL->mapTo(viewer.window.get(), QPoint(0, 0));
    on_screen = QApplication::primaryScreen()->grabWindow(viewer.window->winId()).toImage();
    if (near_colour(on_screen.pixel(origin + red), 255, 0, 0)) break;
    QTest::qWait(10);
  }
  EXPECT_TRUE(near_colour(on_screen.pixel(origin + red), 255, 0, 0)) << std::hex << on_screen.pixel(origin + red);
  EXPECT_TRUE(near_colour(on_screen.pixel(origin + blue), 0, 0, 255)) << std::hex << on_screen.pixel(origin + blue);
  // North is up: nothing red in the north-west corner.
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, unit(5), unit(95))), 255, 255, 255));

  // The filled base of the reference box (yellow, made opaque) shows
  // between the boxes.
  frame.OutlineRecord(1).Alpha = 1;
  frame.ReferenceItem("World Outline")->setCheckState(0, Qt::Checked);
  const QImage outlined = viewer.shot();
  EXPECT_TRUE(near_colour(outlined.pixel(middle), 255, 255, 0, 60)) << std::hex << outlined.pixel(middle);
  // Seen from above the boxes hide the base below them...
  EXPECT_TRUE(near_colour(outlined.pixel(red), 255, 0, 0)) << std::hex << outlined.pixel(red);
  // ...and from below the base hides them. East and west swap sides.
  frame.Select_View(0, -90);
  const QImage below = viewer.shot();
  const QPoint under_red(Side - red.x(), red.y());
  EXPECT_TRUE(near_colour(below.pixel(under_red), 255, 255, 0, 60)) << std::hex << below.pixel(under_red);
  frame.ReferenceItem("World Outline")->setCheckState(0, Qt::Unchecked);
  EXPECT_TRUE(near_colour(viewer.shot().pixel(under_red), 255, 0, 0)) << std::hex << viewer.shot().pixel(under_red);
}

// A surface as the grid map writes it: the grid's nodes embedded in the
// scene (no grid file beside it), a solid fill and a blue-to-magenta ramp. The
// plane rises from 10 in the west to 20 in the east over 100 x 100.
namespace {
std::string write_slope_scene(const fs::path& folder) {
  const std::string grid_file = (folder / "slope.OvGrd").string();
  {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 100, 10, 11, 0, 100, 10, 11});
    for (int i = 0; i < 11; ++i)
      for (int j = 0; j < 11; ++j) grid.Save_Node(i, j, 10 + i);
    EXPECT_TRUE(grid.Save(grid_file));
  }
  s3d_colour_args colours;
  colours.code = 0;
  colours.min_colour = 0xFF0000;  // blue
  colours.max_colour = 0xFF00FF;  // magenta
  s3d_object writer("", false);
  writer.surface(writer.DataNode, "Slope", grid_file, false, 0, colours, 0, 0, 10, 20, {}, true);
  EXPECT_FALSE(fs::exists(grid_file));
  const std::string scene = (folder / "slope.Du3Z").string();
  writer.Save_To_File(scene);
  return scene;
}
}  // namespace

TEST_F(ViewerTest, AnEmbeddedElevationGridIsDrawnAboveTheBasePlane) {
  TTempFolder folder;
  TViewer viewer(write_slope_scene(folder.path));
  TS3DFrm& frame = *viewer.frame;
  EXPECT_TRUE(frame.LastWarnings.empty());
  EXPECT_DOUBLE_EQ(frame.WorldDim.Down, 10);
  EXPECT_DOUBLE_EQ(frame.WorldDim.Up, 20);
  frame.OutlineRecord(1).Alpha = 1;
  frame.ReferenceItem("World Outline")->setCheckState(0, Qt::Checked);
  const QImage image = viewer.shot();
  // Seen from above the surface hides the yellow base below it, in the
  // ramp's colour of its height: more red in the high east than in the low
  // west.
  for (const double y : {25.0, 50.0, 75.0}) {
    const QRgb west = image.pixel(plan_pixel(frame, unit(25), unit(y)));
    const QRgb east = image.pixel(plan_pixel(frame, unit(75), unit(y)));
    for (const QRgb pixel : {west, east}) {
      EXPECT_GT(qBlue(pixel), 150) << std::hex << pixel;
      EXPECT_LT(qGreen(pixel), 60) << std::hex << pixel;
    }
    EXPECT_GT(qRed(east), qRed(west) + 60) << std::hex << west << " " << east;
  }
  // With the surface's group unchecked the base plane shows there.
  QTreeWidgetItem* control = frame.ControlItem(frame.DataRoot()->Child(0));
  ASSERT_NE(control, nullptr);
  control->setCheckState(0, Qt::Unchecked);
  const QRgb base = viewer.shot().pixel(plan_pixel(frame, unit(50), unit(50)));
  EXPECT_TRUE(near_colour(base, 255, 255, 0, 60)) << std::hex << base;
}

// The same scene with its embedded nodes cut short (as a full disk or a
// mail program leaves it): the scene opens without that surface, and the
// user is told which object was left out and why.
TEST_F(ViewerTest, AnEmbeddedGridCutShortIsLeftOutAndReported) {
  TTempFolder folder;
  const std::string scene = write_slope_scene(folder.path);
  std::string text;
  {
    std::ifstream in(scene, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  const std::size_t data = text.find("Encoded=\"Base64\">");
  ASSERT_NE(data, std::string::npos);
  const std::size_t end = text.find("</DATA>", data);
  text.erase(data + 200, end - data - 200);
  std::ofstream(scene, std::ios::binary) << text;

  scene_test::TMessageCapture messages;
  TViewer viewer(scene);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find("The grid embedded in the scene is damaged: its text holds at most 17 of the 121 node values"),
            std::string::npos)
      << messages.texts[0];
  EXPECT_NE(messages.texts[0].find("was left out"), std::string::npos) << messages.texts[0];
  EXPECT_EQ(viewer.frame->LastWarnings.size(), 2u);
}

// The scene objects leave a moved data file to the viewer that holds them:
// the viewer asks the question and then lets the user pick the file, which
// the object then reads; a No leaves the file missing without a dialog.
TEST_F(ViewerTest, AMovedDataFileIsAskedForByTheViewer) {
  struct TAnswer : IMessageFace {
    TMessageAnswer answer = TMessageAnswer::No;
    std::vector<TMessageRequest> asked;
    TMessageAnswer Show(const TMessageRequest& request) override {
      asked.push_back(request);
      return answer;
    }
  };
  struct TProbe : T3DBase {
    using T3DBase::T3DBase;
    void Draw(TDrawBase&, bool, TScenePass) override {}
  };
  static TOpenFilePrompt prompted;
  static int dialogs = 0;
  static std::string picked;
  dialogs = 0;
  Set_Open_File_Dialog([](const TOpenFilePrompt& prompt, std::string& file_name) {
    prompted = prompt;
    ++dialogs;
    file_name = picked;
    return true;
  });
  TTempFolder folder;
  picked = (folder.path / "found.OvGrd").string();
  std::ofstream(picked) << "grid";

  TViewer viewer("");
  TAnswer face;
  Set_Message_Face(&face);
  TProbe probe(tdFlatGrid, "probe", viewer.frame->Scene().Root().AddChild("probe"));
  const std::string gone = (folder.path / "old" / "gone.OvGrd").string();

  std::string name = gone;
  EXPECT_FALSE(probe.LocateDataFile(name, "*.OvGrd"));
  EXPECT_EQ(name, gone);
  EXPECT_EQ(dialogs, 0);
  ASSERT_EQ(face.asked.size(), 1u);
  EXPECT_EQ(face.asked[0].title, "Warning");
  EXPECT_EQ(face.asked[0].text, gone + " has been moved. Do you want to browse for this file?");
  EXPECT_EQ(face.asked[0].default_answer, TMessageAnswer::No);

  face.answer = TMessageAnswer::Yes;
  EXPECT_TRUE(probe.LocateDataFile(name, "*.OvGrd"));
  EXPECT_EQ(name, picked);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(prompted.Filter, "Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd");
  EXPECT_EQ(fs::path(prompted.Initial_Folder), folder.path / "old");

  Set_Message_Face(nullptr);
  Set_Open_File_Dialog(nullptr);
}

// A tagged-text scene that cannot be written says why in the viewer's one
// box, the writer's reason and the file's name included.
TEST_F(ViewerTest, AFailedTextSaveSaysWhyInOneBox) {
  TTempFolder folder;
  TViewer viewer(write_two_boxes(folder.path));
  const std::string target = (folder.path / "missing" / "scene.s3d").string();
  scene_test::TMessageCapture messages;
  EXPECT_FALSE(viewer.frame->SaveScene(target, false));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0].rfind("Error saving \"" + target + "\" - ", 0), 0u) << messages.texts[0];
  EXPECT_NE(messages.texts[0].find(" - Unable to save " + target), std::string::npos) << messages.texts[0];
}

TEST_F(ViewerTest, MouseTurnsPansAndZoomsTheView) {
  TTempFolder folder;
  TViewer viewer(write_two_boxes(folder.path));
  TS3DFrm& frame = *viewer.frame;
  TGLPanel* gl = frame.OpenGL;
  const TMatrix4 start = frame.angle;

  // Left drag 10 pixels to the right: a turn of 10 degrees about (0, -10, 0).
  QTest::mousePress(gl, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(gl, QPoint(110, 100));
  QTest::mouseRelease(gl, Qt::LeftButton, Qt::NoModifier, QPoint(110, 100));
  const double axis[3] = {0, -1, 0};
  expect_matrix_near(frame.angle, MultiplyMatrix4(AxisAngleMatrix4(axis, 10), start));
  EXPECT_FALSE(frame.MouseDown);
  frame.Select_View(180, 90);

  // Right drag pans: 20 pixels right and 10 up move the picture with the mouse.
  QTest::mousePress(gl, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(gl, QPoint(120, 90));
  QTest::mouseRelease(gl, Qt::RightButton, Qt::NoModifier, QPoint(120, 90));
  EXPECT_NEAR(frame.Trans[0], 0.2, 1e-12);
  EXPECT_NEAR(frame.Trans[1], 0.1, 1e-12);
  EXPECT_EQ(frame.ViewTool, TViewTool::vtSpin);  // the pan ended with the drag
  QImage image = viewer.shot();
  const QPoint red = plan_pixel(frame, unit(5), unit(5));
  EXPECT_TRUE(near_colour(image.pixel(red), 255, 0, 0)) << std::hex << image.pixel(red);
  EXPECT_TRUE(near_colour(image.pixel(red - QPoint(20, -10)), 255, 255, 255));

  // The wheel zooms by 1.5 per step forward.
  frame.ZoomOut();
  QWheelEvent wheel(QPointF(100, 100), gl->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(gl, &wheel);
  EXPECT_DOUBLE_EQ(frame.fzoom, 1.5);
  image = viewer.shot();
  // The red box moved out towards the corner: its centre at 1.5 times the distance.
  const QPoint zoomed = plan_pixel(frame, unit(5), unit(5));
  EXPECT_LT(zoomed.x(), red.x());
  EXPECT_TRUE(near_colour(image.pixel(zoomed), 255, 0, 0)) << std::hex << image.pixel(zoomed);
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, unit(14), unit(14))), 255, 255, 255));

  // A shift-drag zooms into the rectangle: a 50-pixel square around the red
  // box (centre 55, 145) fills the window, the box in its middle, 40 pixels
  // wide. Done twice: the second rectangle is drawn at the first's zoom.
  frame.ZoomOut();
  QTest::mousePress(gl, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 120));
  QTest::mouseMove(gl, QPoint(80, 170));
  QTest::mouseRelease(gl, Qt::LeftButton, Qt::ShiftModifier, QPoint(80, 170));
  EXPECT_DOUBLE_EQ(frame.fzoom, 4.0);
  EXPECT_EQ(frame.ViewTool, TViewTool::vtSpin);
  image = viewer.shot();
  EXPECT_TRUE(near_colour(image.pixel(100, 100), 255, 0, 0)) << std::hex << image.pixel(100, 100);
  EXPECT_TRUE(near_colour(image.pixel(117, 83), 255, 0, 0)) << std::hex << image.pixel(117, 83);
  EXPECT_TRUE(near_colour(image.pixel(125, 75), 255, 255, 255)) << std::hex << image.pixel(125, 75);
  // Around the box's north-east corner (pixel 120, 80): now the window centre.
  QTest::mousePress(gl, Qt::LeftButton, Qt::ShiftModifier, QPoint(95, 55));
  QTest::mouseMove(gl, QPoint(145, 105));
  QTest::mouseRelease(gl, Qt::LeftButton, Qt::ShiftModifier, QPoint(145, 105));
  EXPECT_DOUBLE_EQ(frame.fzoom, 16.0);
  image = viewer.shot();
  EXPECT_TRUE(near_colour(image.pixel(90, 110), 255, 0, 0)) << std::hex << image.pixel(90, 110);
  EXPECT_TRUE(near_colour(image.pixel(110, 90), 255, 255, 255)) << std::hex << image.pixel(110, 90);
}

TEST_F(ViewerTest, LightsShadeTheBoxesAndCheckBoxesHideThem) {
  TTempFolder folder;
  TViewer viewer(write_two_boxes(folder.path));
  TS3DFrm& frame = *viewer.frame;
  const QPoint red = plan_pixel(frame, unit(5), unit(5));
  const QRgb flat = viewer.shot().pixel(red);
  frame.NewLights.Ambient = false;
  frame.NewLights.SetAmbientGrey(0);
  frame.NewLights.SetDiffuseGrey(0.25f);
  const QRgb dark = viewer.shot().pixel(red);
  EXPECT_LT(qRed(dark), qRed(flat) - 40) << std::hex << dark << " " << flat;
  EXPECT_GT(qRed(dark), qBlue(dark));  // still a red box

  // Unchecking the red box's item hides it and marks the scene modified.
  QTreeWidgetItem* control = frame.ControlItem(frame.DataRoot()->Child(0));
  ASSERT_NE(control, nullptr);
  control->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(frame.DataRoot()->Child(0)->Checked);
  EXPECT_FALSE(frame.Saved());
  frame.NewLights.Ambient = true;
  EXPECT_TRUE(near_colour(viewer.shot().pixel(red), 255, 255, 255));
}

TEST_F(ViewerTest, TreeEditsReachTheSavedFile) {
  TTempFolder folder;
  const std::string file = write_two_boxes(folder.path);
  {
    TViewer viewer(file);
    TS3DFrm& frame = *viewer.frame;
    TSceneTreeItem* red = frame.DataRoot()->Child(0);
    TSceneTreeItem* blue = frame.DataRoot()->Child(1);
    // Renaming in place in the tree control.
    frame.ControlItem(red)->setText(0, "Corner box");
    EXPECT_EQ(red->Text, "Corner box");
    // An empty caption is refused.
    EXPECT_FALSE(frame.RenameItem(red, ""));
    EXPECT_EQ(red->Text, "Corner box");
    ASSERT_NE(frame.GroupItems({red}, "Boxes"), nullptr);
    EXPECT_TRUE(frame.DeleteItems({blue}));
    EXPECT_EQ(data_captions(frame), (std::vector<std::string>{"Boxes", "Boxes/Corner box"}));
    // The grouped box still draws.
    EXPECT_TRUE(near_colour(viewer.shot().pixel(plan_pixel(frame, unit(5), unit(5))), 255, 0, 0));
    EXPECT_FALSE(frame.Saved());
    frame.Save();
    EXPECT_TRUE(frame.Saved());
  }
  // Reopened from the recent-files list of a new, empty viewer.
  TViewer reopened("");
  ASSERT_FALSE(reopened.frame->RecentFiles().empty());
  ASSERT_TRUE(reopened.frame->HistoryItemClick(reopened.frame->RecentFiles().front(), false));
  EXPECT_EQ(reopened.frame->FileName(), file);
  EXPECT_EQ(data_captions(*reopened.frame), (std::vector<std::string>{"Boxes", "Boxes/Corner box"}));
  // A name that is gone opens nothing.
  EXPECT_FALSE(reopened.frame->HistoryItemClick((folder.path / "gone.Du3Z").string(), false));
  EXPECT_TRUE(fs::exists(file + ".old"));
}

// Answering Yes to the close question keeps the window open while the
// changes could not be written, and closes it once they are.
TEST_F(ViewerTest, ClosingAfterAFailedSaveKeepsTheChangedScene) {
  TTempFolder folder;
  const std::string file = write_two_boxes(folder.path);
  TViewer viewer(file);
  TS3DFrm& frame = *viewer.frame;
  ASSERT_TRUE(frame.DeleteItems({frame.DataRoot()->Child(1)}));
  ASSERT_FALSE(frame.Saved());
  // A folder now stands where the scene file was: the save cannot replace it.
  fs::remove(file);
  fs::create_directories(fs::path(file) / "held");
  messages.requests.clear();
  EXPECT_FALSE(viewer.window->close());
  EXPECT_TRUE(viewer.window->isVisible());
  EXPECT_FALSE(frame.Saved());
  EXPECT_EQ(frame.DataRoot()->Count(), 1);
  ASSERT_FALSE(messages.requests.empty());
  EXPECT_NE(messages.requests.front().text.find("Do you want to save changes to the scene?"), std::string::npos);
  // The same answer once the file can be written saves and closes.
  fs::remove_all(file);
  EXPECT_TRUE(viewer.window->close());
  EXPECT_TRUE(frame.Saved());
  TViewer reopened(file);
  EXPECT_EQ(data_captions(*reopened.frame), (std::vector<std::string>{"Red box"}));
}

// On a page of an options form (the 3D tab of a map) the frame answers the
// form's close question: an untitled scene asks, Cancel keeps the form open,
// No lets it close; a saved, named scene closes without a word.
TEST_F(ViewerTest, TheSceneOnAFormsPageAsksBeforeTheFormCloses) {
  struct TAnswering : IMessageFace {
    TMessageAnswer answer = TMessageAnswer::Cancel;
    std::vector<std::string> asked;
    TMessageAnswer Show(const TMessageRequest& request) override {
      asked.push_back(request.text);
      return answer;
    }
  } face_answers;
  Set_Message_Face(&face_answers);
  TViewer shown("");
  auto engine_scene = std::make_unique<s3d_object>("", false);
  engine_scene->cubes_add(engine_scene->cubes_start(engine_scene->DataNode, "Engine box"), 0xFF, {0, 0, 0},
                          {1, 1, 1});
  shown.frame->display_graphic(std::unique_ptr<IScene3D>(std::move(engine_scene)));
  IFrameEvents* events = shown.frame;
  bool can_close = true;
  events->FrmCloseQuery(can_close);
  EXPECT_FALSE(can_close);
  ASSERT_EQ(face_answers.asked.size(), 1u);
  EXPECT_NE(face_answers.asked[0].find("Do you want to save changes to the scene?"), std::string::npos);
  face_answers.answer = TMessageAnswer::No;
  events->FrmCloseQuery(can_close);
  EXPECT_TRUE(can_close);
  EXPECT_EQ(face_answers.asked.size(), 2u);

  TTempFolder folder;
  TViewer saved(write_two_boxes(folder.path));
  ASSERT_TRUE(saved.frame->Saved());
  can_close = false;
  static_cast<IFrameEvents*>(saved.frame)->FrmCloseQuery(can_close);
  EXPECT_TRUE(can_close);
  EXPECT_EQ(face_answers.asked.size(), 2u);
  Set_Message_Face(&messages);
}

// What the user set on an iso-surface and a label kept in the data tree
// comes back when the scene is opened, saved and opened again.
TEST_F(ViewerTest, IsoSurfaceIntervalAndDataTreeLabelSurviveOpeningAndSaving) {
  TTempFolder folder;
  const std::string file = (folder.path / "iso.Du3Z").string();
  {
    scene_test::TSceneFixture fixture;
    T3DIsoSurface& iso = scene_test::make_model<T3DIsoSurface>(
        fixture, tdIsoSurface, 4, 4, 4, 10, [](std::int32_t i, std::int32_t j, std::int32_t k) { return i + j + k; });
    iso.Embedded = true;
    iso.FCapStyle = csContoured;
    iso.FContourInterval = 0.7;
    iso.SetIsoLevel(4);
    TSceneTreeItem* label_item = fixture.group->AddChild("Site");
    SetTreeItemCheckBox(*label_item, true);
    auto label = std::make_unique<T3DLabel>(tdLabel, "Site", label_item);
    label->Caption = "Site 7";
    label_item->SetData(std::move(label));
    TSceneDocumentState state;
    pugi::xml_document document;
    Write_Scene_Document(fixture.scene, state, document);
    Save_Scene_File(file, document);
  }
  const auto check = [](TS3DFrm& frame) {
    ASSERT_EQ(frame.DataRoot()->Count(), 2);
    const auto* iso = dynamic_cast<const T3DIsoSurface*>(frame.DataRoot()->Child(0)->Data());
    ASSERT_NE(iso, nullptr);
    EXPECT_TRUE(iso->ModelLoaded);
    EXPECT_EQ(iso->FContourInterval, 0.7);
    const auto* label = dynamic_cast<const T3DLabel*>(frame.DataRoot()->Child(1)->Data());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption, "Site 7");
  };
  {
    TViewer viewer(file);
    check(*viewer.frame);
    viewer.frame->SetSaved(false);
    viewer.frame->Save();
    EXPECT_TRUE(viewer.frame->Saved());
  }
  TViewer reopened(file);
  check(*reopened.frame);
}

TEST_F(ViewerTest, AppendWidensTheWorldAndUntitledScenesAreHandedOver) {
  TTempFolder folder;
  const std::string boxes = write_two_boxes(folder.path);
  s3d_object writer("", false);
  writer.cubes_add(writer.cubes_start(writer.DataNode, "Far box"), 0x00FF00, {200, 0, 0}, {210, 10, 50});
  const std::string far_file = (folder.path / "far.Du3Z").string();
  writer.Save_To_File(far_file);

  TViewer viewer(boxes);
  TS3DFrm& frame = *viewer.frame;
  ASSERT_TRUE(frame.OpenSceneFile(far_file, 0, true));
  EXPECT_EQ(frame.DataRoot()->Count(), 3);
  EXPECT_DOUBLE_EQ(frame.WorldDim.East, 210);
  EXPECT_DOUBLE_EQ(frame.WorldDim.Up, 50);
  EXPECT_FALSE(frame.Saved());
  EXPECT_EQ(frame.FileName(), boxes);  // appending keeps the scene's name

  // A scene handed over as "untitled..." is shown modified and its file removed.
  const std::string handed = (folder.path / "untitled.Du3Z").string();
  fs::copy_file(far_file, handed);
  TViewer copy(handed);
  EXPECT_FALSE(copy.frame->Saved());
  EXPECT_FALSE(fs::exists(handed));
  EXPECT_EQ(copy.window->windowTitle(), "Scenaro3D - untitled");
  EXPECT_EQ(copy.frame->DataRoot()->Count(), 1);

  // An engine's scene shows the same way, from memory.
  auto engine_scene = std::make_unique<s3d_object>("", false);
  engine_scene->cubes_add(engine_scene->cubes_start(engine_scene->DataNode, "Engine box"), 0xFF, {0, 0, 0},
                          {1, 1, 1});
  TViewer shown("");
  shown.frame->display_graphic(std::unique_ptr<IScene3D>(std::move(engine_scene)));
  EXPECT_EQ(data_captions(*shown.frame), (std::vector<std::string>{"Engine box"}));
  EXPECT_EQ(shown.frame->FileName(), "untitled.Du3Z");
  EXPECT_FALSE(shown.frame->Saved());

  // A file that is not a scene leaves the scene as it was and says why.
  const std::string broken = (folder.path / "broken.Du3Z").string();
  std::ofstream(broken) << "<S3D><GROUP><CUBES>";
  EXPECT_FALSE(frame.OpenSceneFile(broken, 1, true));
  EXPECT_EQ(frame.DataRoot()->Count(), 3);
}


TEST_F(ViewerTest, TheLightingDialogPlacesLightsAndAppliesPresets) {
  TTempFolder folder;
  TViewer viewer(write_two_boxes(folder.path));
  TS3DFrm& frame = *viewer.frame;
  frame.NewLights = TNewLights{};
  frame.NewLights.Load(*TSC3DMemIniFile::Current());
  TDirLightFrm* dialog = frame.ShowLightingDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(frame.ShowLightingDialog(), dialog);  // one per frame
  // Default lights: above up and to the left, below up and to the right.
  EXPECT_EQ(dialog->AboveMarker(), QPoint(33, 33));
  EXPECT_EQ(dialog->BelowMarker(), QPoint(119, 33));
  EXPECT_TRUE(dialog->LightBothRb->isChecked());

  const QPoint red = plan_pixel(frame, unit(5), unit(5));
  const QRgb flat = viewer.shot().pixel(red);
  // "Directional - Dark": ambient 0 and diffuse 0.25 on both lights, drawn darker.
  dialog->ApplyPreset(0, 25);
  EXPECT_FALSE(frame.NewLights.Ambient);
  EXPECT_FLOAT_EQ(frame.NewLights.LightAbove.ambient[0], 0);
  EXPECT_FLOAT_EQ(frame.NewLights.LightBelow.diffuse[2], 0.25f);
  const QRgb dark = viewer.shot().pixel(red);
  EXPECT_LT(qRed(dark), qRed(flat) - 40) << std::hex << dark << " " << flat;

  // The light above straight overhead (the sphere's centre); a press outside
  // the sphere leaves the marker where it was.
  QTest::mousePress(dialog->LightsPB, Qt::LeftButton, Qt::NoModifier, QPoint(76, 76));
  QTest::mouseRelease(dialog->LightsPB, Qt::LeftButton, Qt::NoModifier, QPoint(76, 76));
  EXPECT_NEAR(frame.NewLights.LightAbove.Position[1], 1, 1e-6);
  QTest::mousePress(dialog->LightsPB, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QTest::mouseRelease(dialog->LightsPB, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(dialog->AboveMarker(), QPoint(76, 76));
  // A marker half way east on the sphere: the light leans east by 30 degrees.
  QTest::mousePress(dialog->LightsPB, Qt::LeftButton, Qt::NoModifier, QPoint(76 + 37, 76));
  QTest::mouseMove(dialog->LightsPB, QPoint(76 + 75 / 2, 76));
  QTest::mouseRelease(dialog->LightsPB, Qt::LeftButton, Qt::NoModifier, QPoint(76 + 75 / 2, 76));
  EXPECT_NEAR(frame.NewLights.LightAbove.Position[0], 37.0 / 75, 1e-6);
  EXPECT_NEAR(frame.NewLights.LightAbove.Position[2], 0, 1e-6);
  EXPECT_GT(frame.NewLights.LightAbove.Position[1], 0.8f);

  // Ambient lighting switches the lights off: the boxes show their own colour.
  dialog->AmbientCb->click();
  EXPECT_TRUE(frame.NewLights.Ambient);
  EXPECT_TRUE(near_colour(viewer.shot().pixel(red), 255, 0, 0));
  // The lighting is kept in the shared settings file when the viewer saves.
  frame.Save_Data();
  TNewLights reread;
  reread.Load(*TSC3DMemIniFile::Current());
  EXPECT_TRUE(reread.Ambient);
  EXPECT_FLOAT_EQ(reread.LightAbove.diffuse[0], 0.25f);
  dialog->close();
}

TEST_F(ViewerTest, ZipPacksTheSceneWithItsDataFiles) {
  TTempFolder folder;
  const std::string scene = write_two_boxes(folder.path);
  // A picture on a plane is a data file the scene names.
  const fs::path picture = folder.path / "images" / "photo.png";
  fs::create_directories(picture.parent_path());
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(picture.string()));
  {
    std::ifstream in(scene);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string bitmap = "<BITMAP Enabled=\"y\"><NAME>Photo</NAME><BITMAP_NAME>" + picture.string() +
                               "</BITMAP_NAME><RECTANGLE_3D>" + std::string(4, ' ') + "</RECTANGLE_3D></BITMAP>";
    std::string corners;
    for (const char* corner : {"0 0 0", "10 0 0", "10 10 0", "0 10 0"}) {
      std::istringstream xyz(corner);
      std::string x, y, z;
      xyz >> x >> y >> z;
      corners += "<VERTEX_3D><X>" + x + "</X><Y>" + y + "</Y><Z>" + z + "</Z></VERTEX_3D>";
    }
    bitmap.replace(bitmap.find(std::string(4, ' ')), 4, corners);
    text.insert(text.rfind("</GROUP>"), bitmap);
    std::ofstream(scene) << text;
  }
  // So is a logo's picture (a scene with a logo, written as the writer does).
  const fs::path logo_picture = folder.path / "brand.png";
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(logo_picture.string()));
  const std::string with_logo = (folder.path / "logo.Du3Z").string();
  {
    s3d_object writer("", false);
    writer.cubes_add(writer.cubes_start(writer.DataNode, "Red box"), 0x0000FF, {0, 0, 0}, {10, 10, 10});
    pugi::xml_node logo = writer.LgndNode.append_child("LOGO");
    logo.append_attribute("Enabled").set_value("y");
    logo.append_child("FILENAME").text().set(logo_picture.string().c_str());
    writer.Save_To_File(with_logo);
  }
  {
    TViewer branded(with_logo);
    const std::string zip = (folder.path / "branded.Zip").string();
    ASSERT_TRUE(branded.frame->ZipAllLinkedFiles(zip));
    std::vector<std::string> names;
    platform::TZipReader packed(zip);
    for (const platform::TZipEntry& entry : packed.Entries()) names.push_back(entry.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"branded.Du3Z", "brand.png"}));
    const std::vector<std::string> listed = branded.frame->LinkedFiles();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "brand.png"), listed.end());
  }
  TViewer viewer(scene);
  const std::string zip = (folder.path / "packed.Zip").string();
  ASSERT_TRUE(viewer.frame->ZipAllLinkedFiles(zip));
  platform::TZipReader reader(zip);
  std::vector<std::string> names;
  for (const platform::TZipEntry& entry : reader.Entries()) names.push_back(entry.Name);
  EXPECT_EQ(names.front(), "packed.Du3Z");
  // The scene written beside the zip only for packing is gone again.
  EXPECT_FALSE(fs::exists(folder.path / "packed.Du3Z"));
  EXPECT_TRUE(viewer.frame->Saved());
  EXPECT_NE(std::find(names.begin(), names.end(), "images/photo.png"), names.end())
      << "entries: " << names.size();
  // The packed scene reads back with the same objects.
  const std::string text = reader.Read(0);
  EXPECT_NE(text.find("Red box"), std::string::npos);
  EXPECT_NE(text.find("Blue box"), std::string::npos);
}

// A name typed without an extension in the save dialogs gets the scene's (or
// the zip's) extension, as the Project Manager and the open-by-extension
// rely on it; a bare "copy" would be a file nothing can open again.
TEST_F(ViewerTest, SaveAsAndZipGiveABareNameTheirExtension) {
  TTempFolder folder;
  TViewer viewer(write_two_boxes(folder.path));
  TS3DFrm& frame = *viewer.frame;
  ASSERT_TRUE(frame.DeleteItems({frame.DataRoot()->Child(1)}));
  const auto type_in_dialog = [](const std::string& name) {
    QTimer::singleShot(0, [name] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->selectFile(QString::fromStdString(name));
      // QFileDialog's own accept (protected there) through the dialog base.
      static_cast<QDialog*>(dialog)->accept();
    });
  };
  type_in_dialog((folder.path / "copy").string());
  ASSERT_TRUE(frame.SaveAs());
  const fs::path saved = folder.path / "copy.Du3Z";
  EXPECT_FALSE(fs::exists(folder.path / "copy"));
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(frame.FileName(), saved.string());
  EXPECT_TRUE(frame.Saved());
  // A later Save keeps the scene format, and the copy opens with its change.
  frame.Save();
  TViewer reopened(saved.string());
  EXPECT_EQ(reopened.frame->FileName(), saved.string());
  EXPECT_EQ(data_captions(*reopened.frame), (std::vector<std::string>{"Red box"}));

  QAction* zip = nullptr;
  for (QAction* action : frame.findChildren<QAction*>())
    if (action->text() == "Zip All Linked Files") zip = action;
  ASSERT_NE(zip, nullptr);
  type_in_dialog((folder.path / "packed").string());
  zip->trigger();
  EXPECT_FALSE(fs::exists(folder.path / "packed"));
  ASSERT_TRUE(fs::exists(folder.path / "packed.Zip"));
  platform::TZipReader reader((folder.path / "packed.Zip").string());
  ASSERT_FALSE(reader.Entries().empty());
  EXPECT_EQ(reader.Entries().front().Name, "packed.Du3Z");
}
