// The viewer's pictures end to end: image files larger than the window
// (read back with GDAL), the clipboard copy, rotation and reveal videos
// (read with ffprobe), kept frame files, DXF drawings added to the scene, and
// the small dialogs of these commands.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QComboBox>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "Scenaro3D/render/view_matrix.h"
#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/ui/animation_frames.h"
#include "Scenaro3D/ui/bitmap_dialog.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/iso_animation.h"
#include "Scenaro3D/iso_surface.h"
#include <QMenu>
#include <QLabel>
#include <QCheckBox>
#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/ui/reveal_model.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/tiled_render.h"
#include "core/file_utilities.h"
#include "graphics_tables/graphics_fixture.h"
#include "graphics_tables/raster_functions.h"
#include "modeling/block/solid.h"
#include "scene3d_output/writer/s3d_object.h"

namespace fs = std::filesystem;

namespace {

// Blocks for at most 60 seconds and returns what the program wrote to standard output. Neither the
// exit code nor the error output is looked at: a tool that is not installed gives an empty string,
// and the test then fails on the text it misses. The arguments go over as a list without a shell,
// so paths with blanks need no quotes.
std::string run_tool(const std::string& program, const std::vector<std::string>& arguments) {
  QProcess process;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  process.start(QString::fromStdString(program), list);
  process.waitForFinished(60000);
  return process.readAllStandardOutput().toStdString();
}

// "key=value" lines of ffprobe about the video stream.
std::map<std::string, std::string> probe_video(const fs::path& file) {
  // With -count_frames ffprobe decodes the stream, so nb_read_frames counts the frames that can
  // really be read and does not rely on the number in the file's header. The writer without
  // wrappers leaves bare lines such as "width=200".
  std::istringstream lines(run_tool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                                "-show_entries", "stream=nb_read_frames,width,height,r_frame_rate",
                                                "-of", "default=noprint_wrappers=1", file.string()}));
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(lines, line);)
    if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  // A key that ffprobe did not print is simply missing from the map. The tests read it with at(),
  // which then throws, so an unreadable video fails the test.
  return values;
}

// "Size is W, H" of gdalinfo.
std::string gdal_size(const fs::path& file) {
  const std::string out = run_tool("gdalinfo", {file.string()});
  const auto at = out.find("Size is ");
  // The 8 is the length of "Size is ", so "Size is 640, 480" gives "640, 480". Output without that
  // text gives an empty string, which equals no expected size.
  return at == std::string::npos ? std::string() : out.substr(at + 8, out.find('\n', at) - at - 8);
}

// The wide limits let a colour pass after the small shifts of JPEG. White fails both tests because
// all three of its channels are high, so background pixels count as neither box.
bool reddish(QRgb p) { return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; }
bool bluish(QRgb p) { return qBlue(p) > 180 && qRed(p) < 80 && qGreen(p) < 80; }

// Runs `act` on the modal dialog once it shows.
void when_dialog_shows(const std::function<void(QWidget*)>& act) {
  // Must be called before the command that opens the dialog. The timer fires once events are
  // processed, which is inside the dialog's own modal loop. Events processed in between would fire
  // it too early, with no modal widget, and `act` would be skipped without notice. `act` has to
  // close the dialog, or the command keeps waiting. An ASSERT inside it leaves just the callback,
  // not the test.
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog) act(dialog);
  });
}

}  // namespace

// Fixture that writes a scene to a file, opens that file in a real viewer window and gives the
// tests the frame to work on. A test calls open_viewer or open_boxes first, since `frame` is null
// until then, and arms when_dialog_shows afterwards, because opening processes events.
class ViewerMediaTest : public ov_test::GraphicsTest {
 protected:
  // The window belongs to the fixture. `frame` is taken from it and not owned, so it must not be
  // used once `window` is reset.
  std::unique_ptr<TSC3DMainFrm> window;
  TS3DFrm* frame = nullptr;

  // Two boxes in a 100 x 100 x 10 world seen from above: red in the
  // south-west corner, blue in the north-east corner.
  void open_viewer(int width, int height, const std::function<void(s3d_object&)>& content) {
    // The scene goes through a file on disk, so the viewer loads it the way it loads a user's
    // file.
    s3d_object writer("", false);
    content(writer);
    const std::string name = file("scene.Du3Z").string();
    writer.Save_To_File(name);
    window = std::make_unique<TSC3DMainFrm>(nullptr);
    // The unique_ptr deletes the window. If closing deleted it as well, it would be destroyed
    // twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    frame = window->S3DFrm;
    window->show();
    // The tests read pixels at fixed coordinates, so the drawing area gets an exact size. Events
    // are processed next, to let the new size take effect before OpenGLResize runs.
    frame->OpenGL->setFixedSize(width, height);
    QApplication::processEvents();
    frame->OpenGLResize();
    frame->OpenFile(name);
    // Ambient light, a white background and the four reference items switched off leave just the
    // test's objects in plain colours. Axes or labels in the picture would disturb the pixel
    // checks.
    frame->NewLights.Ambient = true;
    frame->SetBackgroundColor(0xFFFFFF);
    for (const char* caption : {"Orientation", "Axes", "World Outline", "Labels"})
      frame->ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
    frame->Select_View(180, 90);
    QApplication::processEvents();
  }
  // Colours hold red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. The two opposite
  // corners make the picture's orientation testable: mirrored left to right or top to bottom, a
  // box lands in an empty corner, and after a half turn the two colours have changed places.
  void open_boxes(int width = 200, int height = 200) {
    open_viewer(width, height, [](s3d_object& writer) {
      const pugi::xml_node red = writer.cubes_start(writer.DataNode, "Red box");
      writer.cubes_add(red, 0x0000FF, {0, 0, 0}, {10, 10, 10});
      const pugi::xml_node blue = writer.cubes_start(writer.DataNode, "Blue box");
      writer.cubes_add(blue, 0xFF0000, {90, 90, 0}, {100, 100, 10});
    });
  }
  // A 3 x 3 x 3 block model whose values run from 0 to 6.
  std::string cube_model();
  // Finds `text` as part of a single line; a sentence broken over two lines is not found. It
  // searches whatever boxes `face` holds, so one shown earlier in the same test counts too.
  bool box_shown(const std::string& text) const {
    for (const TZardozBox& box : face.boxes)
      for (const std::string& line : box.lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void TearDown() override {
    // The window goes first, while what GraphicsTest has set up still exists.
    window.reset();
    GraphicsTest::TearDown();
  }
};

// --- Image export -------------------------------------------------------------------------------------------

TEST_F(ViewerMediaTest, ImagesLargerThanTheWindowInEveryFormat) {
  open_boxes();
  // Max_Tile_Size gives access to the shared setting itself, so the old value is kept here and put
  // back after the exports. With tiles of 128 x 128 a picture of 640 x 480 needs at least 5 x 4 of
  // them, which puts many seams into it.
  const TMaxTileSize saved = Max_Tile_Size();
  // Small tiles, so that the picture is put together from many.
  Max_Tile_Size() = {128, 128};
  // The screen is taken once, before the exports, as the reference for the four formats. RGB32
  // drops the alpha channel, so that only the colours are compared.
  const QImage screen = frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32);
  struct TCase {
    TGraphicType kind;
    const char* name;
  };
  for (const TCase& c : {TCase{gtPNG, "view.png"}, TCase{gtJPG, "view.jpg"}, TCase{gtTIF, "view.tif"},
                         TCase{gtBMP, "view.bmp"}}) {
    TImageExportRequest r;
    r.Kind = c.kind;
    r.FileName = file(c.name).string();
    r.Width = 640;
    r.Height = 480;
    r.BkColor = 0xFFFFFF;
    r.Quality = 95;
    ASSERT_TRUE(frame->Export_Image(r)) << c.name;
    EXPECT_EQ(gdal_size(r.FileName), "640, 480") << c.name;
    const QImage picture = QImage(QString::fromStdString(r.FileName)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(640, 480)) << c.name;
    // The boxes sit where the screen shows them, scaled to the picture.
    int matches = 0, compared = 0;
    for (int y = 1; y < 200; y += 3)
      for (int x = 1; x < 200; x += 3) {
        const QRgb s = screen.pixel(x, y);
        // Background and blended edge pixels are left out; an edge may fall on another pixel at
        // the larger size.
        if (!reddish(s) && !bluish(s)) continue;
        ++compared;
        // Width and height are scaled separately, by 3.2 and 2.4: the screen pixel (100, 50) is
        // looked up at (320, 120).
        const QRgb p = picture.pixel(x * 640 / 200, y * 480 / 200);
        matches += (reddish(s) && reddish(p)) || (bluish(s) && bluish(p));
      }
    // Without this, a blank screen would pass the next check with 0 matches out of 0.
    EXPECT_GT(compared, 4) << c.name;
    EXPECT_EQ(matches, compared) << c.name;
  }
  Max_Tile_Size() = saved;
  // An export must hand the scene back in its screen state, with the printing flag off and the
  // text at normal size, or later drawing in the window would still use the export's values.
  EXPECT_FALSE(frame->Scene().Printing);
  EXPECT_EQ(frame->Scene().TextScaler, 1.0f);

  // The copy goes to the clipboard at the window's size.
  frame->Edit_Copy_Image_Action_Execute();
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(200, 200));
}

// A half-opaque unit is drawn by blending, which also lowers the alpha of
// the drawing buffer; read back with that alpha, every translucent pixel of
// the picture came out lighter than on screen, white over a white
// background, so the unit vanished from the exported picture.
TEST_F(ViewerMediaTest, TranslucentObjectsLookInThePictureAsOnTheScreen) {
  open_viewer(200, 200, [](s3d_object& writer) {
    // The box covers the whole 100 x 100 ground of the world, so the middle of the picture lies
    // well inside it at both sizes.
    const pugi::xml_node red = writer.cubes_start(writer.DataNode, "Red box");
    s3d_object::save_opacity(red, 0.5);
    writer.cubes_add(red, 0x0000FF, {0, 0, 0}, {100, 100, 10});
  });
  const QImage screen = frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32);
  const QRgb shown = screen.pixel(100, 100);
  // Red at half opacity over white comes to about (255, 127, 127), a difference near 128. If the
  // box did not show on screen at all, white would be compared with white below and the test would
  // prove nothing.
  ASSERT_GT(qRed(shown) - qGreen(shown), 60) << "the half-opaque red box shows pink on white";
  // One picture has the window's size and the other is larger. Both are square like the window, so
  // their middle corresponds to the screen pixel (100, 100).
  for (const QSize size : {QSize(200, 200), QSize(640, 640)}) {
    TImageExportRequest r;
    r.Kind = gtPNG;
    r.FileName = file("translucent.png").string();
    r.Width = size.width();
    r.Height = size.height();
    r.BkColor = 0xFFFFFF;
    ASSERT_TRUE(frame->Export_Image(r));
    const QImage picture = QImage(QString::fromStdString(r.FileName)).convertToFormat(QImage::Format_RGB32);
    const QRgb p = picture.pixel(size.width() / 2, size.height() / 2);
    EXPECT_NEAR(qRed(p), qRed(shown), 3) << size.width();
    EXPECT_NEAR(qGreen(p), qGreen(shown), 3) << size.width();
    EXPECT_NEAR(qBlue(p), qBlue(shown), 3) << size.width();
  }
}

TEST_F(ViewerMediaTest, TransparentPngHasAClearBackground) {
  open_boxes();
  TImageExportRequest r;
  r.Kind = gtPNG;
  r.FileName = file("clear.png").string();
  r.Width = 300;
  r.Height = 300;
  r.Transparent = true;
  r.TransparentColor = 0xFFFFFF;
  ASSERT_TRUE(frame->Export_Image(r));
  const QImage picture(QString::fromStdString(r.FileName));
  ASSERT_TRUE(picture.hasAlphaChannel());
  // The middle of the picture is bare background, as the boxes lie in two corners. It has the
  // colour named as transparent and so must have alpha 0.
  EXPECT_EQ(qAlpha(picture.pixel(150, 150)), 0);
}

// --- Videos -------------------------------------------------------------------------------------------------

TEST_F(ViewerMediaTest, RotationOf36FramesMakesAnAviThatPlays) {
  open_boxes(200, 160);
  // Recording turns the view that the window itself shows. The comparison after it is exact, so
  // the view must be back at the very same matrix and not merely close to it.
  const TMatrix4 before = frame->angle;
  TRotationOptions options;
  options.Frames = 36;
  options.Output.AviFile = file("turn.avi").string();
  options.Output.FramesPerSecond = 12;
  ASSERT_TRUE(frame->Record_Rotation(options));
  EXPECT_EQ(frame->angle, before);
  const auto video = probe_video(file("turn.avi"));
  EXPECT_EQ(video.at("nb_read_frames"), "36");
  EXPECT_EQ(video.at("width"), "200");
  EXPECT_EQ(video.at("height"), "160");
  EXPECT_EQ(video.at("r_frame_rate"), "12/1");
  // No frame file is left behind.
  for (const auto& entry : fs::directory_iterator(Get_Temp_Folder()))
    EXPECT_EQ(entry.path().filename().string().find("Frame"), std::string::npos) << entry.path();
}

TEST_F(ViewerMediaTest, KeptFramesAreNumberedFilesOfTheChosenDepthAndWidthRoundedToFour) {
  // 202 is not a multiple of four, and the frames are expected to be 200 wide. The height of 160
  // needs no rounding.
  open_boxes(202, 160);
  TRotationOptions options;
  options.Frames = 3;
  // The angle is the step from one frame to the next, not the whole turn: three frames at -90
  // stand at 0, -90 and -180 degrees.
  options.Degrees = -90;
  options.Output.CreateAvi = false;
  options.Output.Folder = file("frames").string();
  options.Output.TrueColor = false;
  fs::create_directories(options.Output.Folder);
  ASSERT_TRUE(frame->Record_Rotation(options));
  for (const char* name : {"Frame0001.bmp", "Frame0002.bmp", "Frame0003.bmp"}) {
    const auto picture = Load_Graphic_File((file("frames") / name).string());
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->Width(), 200) << name;
    EXPECT_EQ(picture->Bits_Per_Pixel(), 8) << name;
  }
  EXPECT_FALSE(fs::exists(file("frames") / "Frame0004.bmp"));
  // The first frame shows the view unturned, the second turned a quarter.
  const auto first = Load_Graphic_File((file("frames") / "Frame0001.bmp").string());
  const auto second = Load_Graphic_File((file("frames") / "Frame0002.bmp").string());
  // A quarter turn moves the boxes into corners that were empty before, so equal pixels would mean
  // that the view did not turn between the frames.
  EXPECT_NE(first->Pixels_ARGB32(), second->Pixels_ARGB32());
}

// Each node holds x + y + z, from 0 at node (0, 0, 0) to 6 at node (2, 2, 2). The maximum has to
// agree with the other figures: 3 nodes at a spacing of 10 end at 2 x 10 = 20.
std::string ViewerMediaTest::cube_model() {
  TSolid model;
  model.x_min = model.y_min = model.z_min = 0;
  model.x_spacing = model.y_spacing = model.z_spacing = 10;
  model.X_Nodes = model.Y_Nodes = model.Z_Nodes = 3;
  model.x_max = model.y_max = model.z_max = 20;
  model.Initialize(1);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z) model.Save_Node(x, y, z, static_cast<float>(x + y + z));
  const std::string model_file = file("cube.OvMod").string();
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a string.
  EXPECT_TRUE(model.save_model(model_file));
  return model_file;
}

TEST_F(ViewerMediaTest, RevealPlaysEachSweepForwardAndBack) {
  const std::string model_file = cube_model();
  open_viewer(160, 160, [&](s3d_object& writer) {
    writer.solid_cold_to_hot(writer.DataNode, model_file, "Cube", false, 1, 0, 6, false, 0, 0, std::nullopt, -1E27, {});
  });
  const std::vector<TRevealCandidate> models = Reveal_Candidates(*frame);
  ASSERT_EQ(models.size(), 1u);
  T3DSolidModel& solid = *models.front().Model;
  TRevealOptions options;
  options.FileName = file("reveal.avi").string();
  ASSERT_TRUE(Reveal_Model_To_Avi(*frame, solid, options));
  // The whole model, then 2 x (3 - 1) frames for each of the three sweeps.
  EXPECT_EQ(probe_video(file("reveal.avi")).at("nb_read_frames"), "13");
  // The reveal works on the model in the scene, not on a copy made here. Its node counts and start
  // positions must be whole again afterwards, or the viewer would go on showing a part of it.
  EXPECT_EQ(solid.xnodes, 3);
  EXPECT_EQ(solid.ynodes, 3);
  EXPECT_EQ(solid.znodes, 3);
  EXPECT_EQ(solid.xstart + solid.ystart + solid.zstart, 0);
  // No sweep at all: one frame.
  options.ZAxis = options.XAxis = options.YAxis = 2;
  options.FileName = file("still.avi").string();
  ASSERT_TRUE(Reveal_Model_To_Avi(*frame, solid, options));
  EXPECT_EQ(probe_video(file("still.avi")).at("nb_read_frames"), "1");
  // A name without the AVI extension is refused.
  options.FileName = file("still.mp4").string();
  EXPECT_THROW(Reveal_Model_To_Avi(*frame, solid, options), std::exception);
}

// --- DXF import into the viewer -----------------------------------------------------------------------------

TEST_F(ViewerMediaTest, DxfImportAddsAGroupAndKeepsTheScenesName) {
  open_boxes();
  const fs::path dxf = file("plan.dxf");
  // DXF is made of pairs of lines, a group code and its value. This is one LINE on layer "Road"
  // (code 8) from (0, 0) to (100, 100). The unnamed stream is destroyed at the end of the
  // statement, so the file is closed before the import reads it.
  std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nRoad\n10\n0\n20\n0\n11\n100\n21\n100\n0\nENDSEC\n0\nEOF\n";
  const std::string name = frame->FileName();
  ASSERT_TRUE(frame->Import_DXF(dxf.string(), true, 5, 0));
  EXPECT_EQ(frame->FileName(), name);
  // The import changes the scene but not its file: the name stays, and the scene now counts as
  // unsaved.
  EXPECT_FALSE(frame->Saved());
  TSceneTreeItem* data = frame->DataRoot();
  // The two boxes come first, then the drawing as a third group. It is named after the file, with
  // the layer as its child.
  ASSERT_EQ(data->Count(), 3);
  EXPECT_EQ(data->Child(2)->Text, "plan.dxf");
  ASSERT_EQ(data->Child(2)->Count(), 1);
  EXPECT_EQ(data->Child(2)->Child(0)->Text, "Road");
  // A file that is no DXF leaves the scene as it was.
  std::ofstream(file("bad.dxf")) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1x\n0\nEOF\n";
  EXPECT_FALSE(frame->Import_DXF(file("bad.dxf").string(), true, 0, 0));
  EXPECT_EQ(frame->DataRoot()->Count(), 3);
}

// --- Dialogs --------------------------------------------------------------------------------------------------

// The focus passes through the height on its way to OK: a width the user typed
// must not be re-derived from the height rounded from it (3000 at 1076 x 828
// gives a height of 2309, which gave back a width of 3001).
TEST_F(ViewerMediaTest, ATypedPictureWidthSurvivesLeavingTheUnchangedHeight) {
  open_boxes();
  std::string name;
  int width = 1076, height = 828, compression = 0;
  TColor background = 0xFFFFFF, transparent_colour = 0;
  bool progressive = false, transparent = false, display = false;
  when_dialog_shows([&](QWidget* w) {
    auto* d = qobject_cast<TBitmapDlg*>(w);
    ASSERT_TRUE(d);
    d->WidthEd->setValue(3000);
    // setValue does not move the focus, so the test calls the handlers for leaving a field itself.
    // The height is 3000 x 828 / 1076 = 2308.6, rounded to 2309. Taken back, 2309 x 1076 / 828 =
    // 3000.6 would round to 3001, which is why HeightLeft must leave the width alone while the
    // height is unchanged.
    d->WidthLeft();
    EXPECT_EQ(d->HeightEd->value(), 2309);
    d->HeightLeft();
    d->WidthLeft();
    EXPECT_EQ(d->WidthEd->value(), 3000);
    // A height the user changes still sets the width.
    d->HeightEd->setValue(828);
    d->HeightLeft();
    EXPECT_EQ(d->WidthEd->value(), 1076);
    d->WidthEd->setValue(3000);
    d->WidthLeft();
    d->HeightLeft();
    d->SetFileName(QString::fromStdString(file("x.png").string()));
    d->accept();
  });
  ASSERT_TRUE(ExecuteExportPNGDialog(frame, frame->CurrDir(), name, width, height, background, compression,
                                     progressive, transparent, transparent_colour, display));
  EXPECT_EQ(width, 3000);
  EXPECT_EQ(height, 2309);
}

TEST_F(ViewerMediaTest, BitmapDialogsKeepTheAspectAndMapTheirCodes) {
  open_boxes();
  // Width 800, height 600, aspect kept: a width of 400 gives a height of 300.
  std::string name;
  int width = 800, height = 600, quality = 50;
  TColor background = 0xFFFFFF;
  bool display = false;
  when_dialog_shows([&](QWidget* w) {
    auto* d = qobject_cast<TBitmapDlg*>(w);
    ASSERT_TRUE(d);
    d->accept();  // no file name yet: refused
    EXPECT_TRUE(d->isVisible());
    d->WidthEd->setValue(400);
    d->WidthLeft();
    // The slider's lowest position is 0, but the quality handed back is expected to be 1.
    d->QualitySlider->setValue(0);
    d->SetFileName(QString::fromStdString(file("x.jpg").string()));
    d->accept();
  });
  ASSERT_TRUE(ExecuteExportJPEGDialog(frame, frame->CurrDir(), name, width, height, background, quality, display));
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  EXPECT_EQ(quality, 1);
  EXPECT_EQ(name, file("x.jpg").string());
  EXPECT_TRUE(box_shown("You must enter a filename."));

  // A pixel format outside the list opens at "Black/White" and returns 1.
  int pixel_format = 4;
  when_dialog_shows([&](QWidget* w) {
    auto* d = qobject_cast<TBitmapDlg*>(w);
    EXPECT_EQ(d->ColorFormatCb->currentText(), "Black/White");
    d->SetFileName("x.bmp");
    d->accept();
  });
  ASSERT_TRUE(ExecuteExportBMPDialog(frame, "", name, width, height, background, pixel_format, display));
  EXPECT_EQ(pixel_format, 1);
  // Cancel changes nothing.
  when_dialog_shows([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  int tiff_format = 5, tiff_compression = 1;
  EXPECT_FALSE(ExecuteExportTIFFDialog(frame, "", name, width, height, background, tiff_compression, tiff_format,
                                       display));
  EXPECT_EQ(tiff_format, 5);
}

TEST_F(ViewerMediaTest, RotationDialogTurnsDirectionIntoAnAxisAndRefusesTheZeroAxis) {
  open_boxes();
  TRotationOptions options;
  options.Output.AviFile = file("r.avi").string();
  when_dialog_shows([&](QWidget* w) {
    auto* d = qobject_cast<TS3dRotateFrm*>(w);
    ASSERT_TRUE(d);
    // The stored -10 degrees is shown as 10; the vertical axis as Z = 1.
    EXPECT_DOUBLE_EQ(d->DegreesEd->value(), 10);
    EXPECT_DOUBLE_EQ(d->ZEd->value(), 1);
    // Direction 90 at dip 0 points along X, that is, east. A dip of 90 is vertical whatever the
    // direction is, so Z becomes 1.
    d->DirectionEd->setValue(90);
    d->DipEd->setValue(0);
    EXPECT_NEAR(d->XEd->value(), 1, 1e-9);
    EXPECT_NEAR(d->YEd->value(), 0, 1e-9);
    EXPECT_NEAR(d->ZEd->value(), 0, 1e-9);
    d->DipEd->setValue(90);
    EXPECT_NEAR(d->ZEd->value(), 1, 1e-9);
    d->XEd->setValue(0);
    d->YEd->setValue(0);
    d->ZEd->setValue(0);
    // The zero vector has no direction to turn about. The dialog must stay open after this accept,
    // and the steps below then correct the axis and accept again.
    d->accept();
    EXPECT_TRUE(d->isVisible());
    d->YEd->setValue(1);
    d->DegreesEd->setValue(15);
    d->accept();
  });
  ASSERT_TRUE(Show_Rotation_Animation_Options(*frame, options));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_TRUE(box_shown("The coordinates (0, 0, 0) do not define a valid Rotation Axis."));
  // The dialog's Y (north) is the scene's z.
  EXPECT_DOUBLE_EQ(options.Axis[2], 1);
  EXPECT_DOUBLE_EQ(options.Axis[1], 0);
  // The dialog shows the angle without the stored minus sign and puts it back on OK: 15 typed
  // becomes -15.
  EXPECT_DOUBLE_EQ(options.Degrees, -15);
}

TEST_F(ViewerMediaTest, CompassLabelsComeBackOnOkOnly) {
  open_boxes();
  std::string north = "N", south = "S", east = "E", west = "W", top = "Up", base = "Down";
  when_dialog_shows([](QWidget* w) {
    // The fields are found by their object names. Renaming one in the dialog makes findChild
    // return null, and the test then crashes here instead of reporting a failure.
    w->findChild<QLineEdit*>("NorthEd")->setText("Nord");
    w->findChild<QLineEdit*>("BaseEd")->setText("Sole");
    static_cast<QDialog*>(w)->accept();
  });
  ASSERT_TRUE(ExecuteCompassLabelsDialog(frame, north, south, east, west, top, base));
  EXPECT_EQ(north, "Nord");
  EXPECT_EQ(base, "Sole");
  EXPECT_EQ(east, "E");
  when_dialog_shows([](QWidget* w) {
    w->findChild<QLineEdit*>("NorthEd")->setText("X");
    static_cast<QDialog*>(w)->reject();
  });
  EXPECT_FALSE(ExecuteCompassLabelsDialog(frame, north, south, east, west, top, base));
  EXPECT_EQ(north, "Nord");
}

TEST_F(ViewerMediaTest, AboutBoxListsTheOpenGLLimits) {
  open_boxes();
  // OpenGL answers queries only while a context is current in the calling thread, so the text is
  // collected between makeCurrent and doneCurrent.
  frame->OpenGL->makeCurrent();
  const std::string text = OpenGL_Diagnostics_Text();
  frame->OpenGL->doneCurrent();
  for (const char* expected : {"Driver Vendor:   ", "Max Screen Size = ", "Max Texture Size = ", "Max Lights = 8",
                               "Max Clipping Planes = ", "GL_VERTEX_ARRAY"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_EQ(text.find("Max Screen Size = 0 x 0"), std::string::npos);
  // Closing without a change keeps the mode and says nothing.
  bool software = true;
  when_dialog_shows([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
  ShowViewerAboutDialog(frame, software, text);
  EXPECT_TRUE(software);
  EXPECT_TRUE(messages.requests.empty());
}

// --- Iso-level animation ----------------------------------------------------------------------------------------

TEST(IsoAnimation, FrameCountsCoverTheRange) {
  // The count is the number of steps, rounded up, plus one for the start. From 0 to 10 by 3 gives
  // 0, 3, 6 and 9 and a fifth frame for the rest of the range. A step of 0 would never arrive and
  // gives 0 frames.
  EXPECT_EQ(Iso_Animation_Frame_Count(0, 10, 1), 11);
  EXPECT_EQ(Iso_Animation_Frame_Count(0, 10, 3), 5);
  EXPECT_EQ(Iso_Animation_Frame_Count(10, 0, -2), 6);
  EXPECT_EQ(Iso_Animation_Frame_Count(0, 10, 0), 0);
}

namespace {
// The plain function below cannot capture anything, so the test hands it the file name through
// this variable, which must be set before SaveAvi asks for the options.
std::string g_avi_file;
// Takes the place of the AVI options dialog and answers at once as if the user had pressed OK.
// Parameters without a name keep the caller's values.
bool answer_avi_options(QWidget*, std::string& avi_file, std::int32_t& fps, bool&, std::string&, std::string&,
                        std::int32_t& pixel_format, bool&, bool& create_avi) {
  avi_file = g_avi_file;
  fps = 5;
  pixel_format = 6;
  create_avi = true;
  return true;
}
}  // namespace

TEST_F(ViewerMediaTest, IsoLevelAnimationRunsOverItsLevelsAndGivesTheLevelBack) {
  const std::string model_file = cube_model();
  open_viewer(120, 120, [&](s3d_object& writer) {
    writer.Solid(writer.DataNode, model_file, "Shell", true, 1, {}, 3, 6, false, 0, 0, std::nullopt, -1E27);
  });
  const std::vector<TRevealCandidate> models = Reveal_Candidates(*frame);
  ASSERT_EQ(models.size(), 1u);
  auto* iso = dynamic_cast<T3DIsoSurface*>(models.front().Model);
  ASSERT_TRUE(iso);
  // Kept to compare at the end, after the inner block has destroyed the dialog: the animation
  // moves the level of the surface in the scene itself.
  const double level = iso->IsoLevel();
  {
    TIsoSurfaceAnimation dialog(*frame, *iso);
    EXPECT_NEAR(dialog.StartEd->value(), iso->gmin, 1e-6);
    EXPECT_NEAR(dialog.FinishEd->value(), iso->gmax, 1e-6);
    EXPECT_EQ(dialog.FramesLbl->text(), "21 frames");
    // A start above the finish turns the increment round.
    dialog.StartEd->setValue(6);
    dialog.FinishEd->setValue(0);
    dialog.IncrementEd->setValue(4);
    dialog.EditLeft();
    EXPECT_DOUBLE_EQ(dialog.IncrementEd->value(), -4);
    // From 6 down to 0 by -4 the levels are 6, 2 and -2, which makes three frames. LevelOfFrame
    // counts from 1, so frame 3 is the one at -2.
    EXPECT_EQ(dialog.FrameCount(), 3);
    EXPECT_NEAR(dialog.LevelOfFrame(3), iso->gmin, 1e-9);  // -2 held at the surface's minimum
    // Without the AVI options nothing is recorded, and the user is told.
    Set_AVI_Options_Dialog(nullptr);
    EXPECT_FALSE(dialog.SaveAvi());
    ASSERT_FALSE(messages.requests.empty());
    EXPECT_EQ(messages.requests.back().text, "The AVI options dialog is not available yet.");
    g_avi_file = file("levels.avi").string();
    Set_AVI_Options_Dialog(&answer_avi_options);
    ASSERT_TRUE(dialog.SaveAvi());
    // The hook outlives this test, so it is cleared as soon as the video is written.
    Set_AVI_Options_Dialog(nullptr);
    const auto video = probe_video(file("levels.avi"));
    EXPECT_EQ(video.at("nb_read_frames"), "3");
    EXPECT_EQ(video.at("r_frame_rate"), "5/1");
    dialog.IncrementEd->setValue(0);
    EXPECT_FALSE(dialog.SaveAvi());
    EXPECT_TRUE(box_shown("The increment can't be 0."));
  }
  EXPECT_DOUBLE_EQ(iso->IsoLevel(), level);
}

// --- From the viewer's menus -----------------------------------------------------------------------------------

namespace {
// Follows a path such as "Export/PNG ..." one menu at a time: it finds "Export" and then looks for
// "PNG ..." in its submenu. Texts must match exactly, dots included. The first entry with the
// right text decides, and null comes back when a step is missing.
QAction* menu_action(QMenu* menu, const QString& path) {
  const QStringList parts = path.split('/');
  for (QAction* action : menu->actions()) {
    if (action->text() != parts.front()) continue;
    if (parts.size() == 1) return action;
    return action->menu() ? menu_action(action->menu(), parts.mid(1).join('/')) : nullptr;
  }
  return nullptr;
}
}  // namespace

// The file-name boxes of the picture and DXF exports take a typed name: one
// without a folder goes into the viewer's folder and gets the format's
// extension; the file written is that one.
TEST_F(ViewerMediaTest, FileNamesTypedIntoTheExportBoxesAreWrittenInTheViewersFolder) {
  open_boxes();
  const fs::path folder = frame->CurrDir();
  when_dialog_shows([&](QWidget* w) {
    auto* d = qobject_cast<TBitmapDlg*>(w);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->FileNameEd->isReadOnly());
    // The blanks at both ends must be dropped and the one in the middle kept, as the file looked
    // for below is "typed picture.png".
    QTest::keyClicks(d->FileNameEd, QStringLiteral(" typed picture "));
    d->accept();
  });
  menu_action(frame->FileMenu, "Export/PNG ...")->trigger();
  EXPECT_EQ(gdal_size(folder / "typed picture.png"), "200, 200");

  QAction* dxf = frame->ExportDXFAction;
  ASSERT_TRUE(dxf);
  when_dialog_shows([&](QWidget* w) {
    auto* name = w->findChild<QLineEdit*>("DXFEd");
    ASSERT_TRUE(name);
    QTest::keyClicks(name, QStringLiteral("typed drawing"));
    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    buttons->button(QDialogButtonBox::Ok)->click();
  });
  dxf->trigger();
  std::ifstream drawing(folder / "typed drawing.dxf");
  std::stringstream text;
  text << drawing.rdbuf();
  // 3DFACE shows that the boxes were written as faces, and EOF that the drawing was written to its
  // end. If the file is not there, the text stays empty and both checks fail.
  EXPECT_NE(text.str().find("3DFACE"), std::string::npos);
  EXPECT_NE(text.str().find("EOF"), std::string::npos);
}

TEST_F(ViewerMediaTest, MenuCommandsExportAndRecordAndRememberTheirSettings) {
  open_boxes();
  QAction* png = menu_action(frame->FileMenu, "Export/PNG ...");
  QAction* rotation = menu_action(frame->FileMenu, "Animations/Rotation ...");
  ASSERT_TRUE(png && rotation);
  ASSERT_TRUE(menu_action(frame->FileMenu, "Import/DXF ..."));
  ASSERT_TRUE(menu_action(frame->FileMenu, "Print ..."));
  when_dialog_shows([&](QWidget* w) {
    auto* d = qobject_cast<TBitmapDlg*>(w);
    ASSERT_TRUE(d);
    // The dialog opens with the size of the view. As that is square, a width of 500 also sets the
    // height to 500.
    EXPECT_EQ(d->WidthEd->value(), 200);
    d->WidthEd->setValue(500);
    d->WidthLeft();
    d->ProgressiveCb->setChecked(true);
    d->SetFileName(QString::fromStdString(file("menu.png").string()));
    d->accept();
  });
  png->trigger();
  EXPECT_EQ(gdal_size(file("menu.png")), "500, 500");
  // The choice is remembered for the next export.
  EXPECT_TRUE(frame->Settings().ReadBool("EXPORT", "PNG_PROGRESSIVE", false));

  when_dialog_shows([&](QWidget* w) {
    auto* d = qobject_cast<TS3dRotateFrm*>(w);
    ASSERT_TRUE(d);
    d->FramesEd->setValue(4);
    d->AviFileEd->setText(QString::fromStdString(file("menu.avi").string()));
    d->accept();
  });
  rotation->trigger();
  ASSERT_TRUE(fs::exists(file("menu.avi")));
  EXPECT_EQ(probe_video(file("menu.avi")).at("nb_read_frames"), "4");
  // The fallback 0 differs from the 4 typed above, so a setting that was not stored cannot pass
  // for a remembered one.
  EXPECT_EQ(frame->Settings().ReadInteger("AVI", "FRAMES", 0), 4);
}
