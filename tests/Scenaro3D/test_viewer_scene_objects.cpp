// Legends, reference planes, stratigraphic units and morph models in the
// viewer: a scene written by the tree writer is opened, drawn (checked at
// the pixels where each object lands), saved by the viewer and compared
// with the file it came from; saved views and recent files outlive the
// viewer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QTabBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/render/gl_fonts.h"
#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/scene_tree_writer.h"
#include "Scenaro3D/strat_unit.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/world_grid_dialog.h"
#include "graphics_tables/graphics_fixture.h"
#include "modeling/base64.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/writer/s3d_object.h"

namespace fs = std::filesystem;

namespace scene_object_viewer_test {

// The viewer's drawing area is fixed to this many pixels each way, and plan_pixel scales by the
// same number. The pixel rectangles in the tests (legend bar, caption, legend boxes) are literal
// positions for 200, so they have to be measured again if it changes.
constexpr int Side = 200;

// Each test works in a "scenes" folder below environment.root(). The folder is made after the base
// SetUp has run, and the scene fonts are installed before a test opens a viewer or renders a
// caption.
class SceneObjectViewerTest : public ov_test::GraphicsTest {
 protected:
  fs::path folder;
  void SetUp() override {
    ov_test::GraphicsTest::SetUp();
    Install_Scene_Fonts();
    folder = environment.root() / "scenes";
    fs::create_directories(folder);
  }
};

// x i * 10 on a 3 x 3 x 2 lattice from (60, 0, 0), spacing 20, 50, 10
// (or the reverse ramp).
void save_ramp(const fs::path& file, bool reverse) {
  // The geometry is given twice and has to agree: maximum = minimum + (nodes - 1) * spacing, so x
  // runs 60 + 2 * 20 = 100, y 0 + 2 * 50 = 100 and z 0 + 1 * 10 = 10.
  TSolid solid;
  solid.x_min = 60;
  solid.y_min = 0;
  solid.z_min = 0;
  solid.x_spacing = 20;
  solid.y_spacing = 50;
  solid.z_spacing = 10;
  solid.X_Nodes = solid.Y_Nodes = 3;
  solid.Z_Nodes = 2;
  solid.x_max = 100;
  solid.y_max = 100;
  solid.z_max = 10;
  solid.Initialize(0);
  // The value depends on i alone: 0, 10, 20 at x 60, 80, 100, or 20, 10, 0 when reversed. A level
  // of 5 is therefore crossed at x 70 in the first ramp and at x 90 in the reversed one.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 2; ++k) solid.Save_Node(i, j, k, static_cast<float>(reverse ? 20 - 10 * i : 10 * i));
  // A failed ASSERT leaves just this helper. The test is marked as failed, but the caller carries
  // on.
  ASSERT_TRUE(solid.save_model(file.string()));
}

// Encodes the raw bytes of the doubles in the machine's own byte order, which is why the length is
// passed in bytes rather than in values.
std::string base64_doubles(const std::vector<double>& values) {
  return Base64_Encode_Lines(values.data(), values.size() * sizeof(double));
}

// Builds an embedded 3 x 2 grid element covering x 0..40 and y 0..100. The header is fixed, so
// values must hold exactly six numbers; nothing here checks the count.
std::string grid(const char* tag, const std::vector<double>& values) {
  return std::string("<") + tag +
         " Embedded=\"y\"><X>0</X><X_NODES>3</X_NODES><X_SPACING>20</X_SPACING><Y>0</Y><Y_NODES>2</Y_NODES>"
         "<Y_SPACING>100</Y_SPACING><DATA Encoded=\"Base64\">" +
         base64_doubles(values) + "</DATA></" + tag + ">";
}

// A colour legend, a filled yellow base plane, a green unit over x 0..40
// and a blue morph model over x 65..100, with two saved views; written by
// the tree writer.
std::string write_scene(const fs::path& folder) {
  // The two models go into the same folder as the scene because its MODEL_STEP elements name them
  // without a path.
  save_ramp(folder / "year1.OvMod", false);
  save_ramp(folder / "year2.OvMod", true);
  // The objects are placed so that plan view tells them apart: the unit ends at x 40, and the
  // model's level of 5 is first reached at x 70, which leaves a strip between them where just the
  // base plane shows. The model takes three steps from the first ramp to the reversed one.
  const std::string text =
      "<S3D><VERT_EXAG>1</VERT_EXAG><LEGENDS>"
      "<LEGEND Enabled=\"y\"><NAME>Head</NAME><COLOR_SCHEME Scheme=\"gcCold2Hot\"><FILENAME/>"
      "<COLOR Red=\"0\" Green=\"0\" Blue=\"0\"/><COLOR Red=\"255\" Green=\"0\" Blue=\"255\"/>"
      "<COLOR Red=\"255\" Green=\"0\" Blue=\"0\"/><COLOR Red=\"0\" Green=\"0\" Blue=\"0\"/>"
      "<MIN_MAX_INTERVAL><MINIMUM_VALUE>0</MINIMUM_VALUE><MAXIMUM_VALUE>100</MAXIMUM_VALUE>"
      "<INTERVAL>10</INTERVAL></MIN_MAX_INTERVAL><CYCLES>1</CYCLES></COLOR_SCHEME>"
      "<TEXT_INTERVAL>0</TEXT_INTERVAL><DECIMALS>0</DECIMALS>"
      "<FONT><NAME>DejaVu Sans</NAME><SIZE>8</SIZE><COLOR Red=\"0\" Green=\"0\" Blue=\"0\"/></FONT>"
      "<LOCATION LocType=\"Left\"/><VERTICAL_OFFSET>0</VERTICAL_OFFSET><HORIZONTAL_OFFSET>0</HORIZONTAL_OFFSET>"
      "<SCALER>1</SCALER><FRAME>y</FRAME><SCINOT Enabled=\"n\"/><PREFIX/><POSTFIX> m</POSTFIX></LEGEND>"
      "</LEGENDS><GROUP>"
      "<STRATUNIT Enabled=\"y\"><NAME>Sand</NAME>" +
      grid("TOP_MGRID", {10, 10, 10, 10, 10, 10}) + grid("BASE_MGRID", {0, 0, 0, 0, 0, 0}) +
      "<SIDES Enabled=\"y\"/><COLOR Red=\"0\" Green=\"200\" Blue=\"0\"/>"
      "<FILL_TYPE Fill_Type=\"ftSolid\"><POINT_SIZE>1</POINT_SIZE><LINE_WIDTH>1</LINE_WIDTH></FILL_TYPE>"
      "<SMOOTH_FILL Enabled=\"y\"/><TRANSPARENCY>1</TRANSPARENCY>"
      "<MIN_THICK><HEIGHT>1</HEIGHT><TRANSPARENCY>0.5</TRANSPARENCY></MIN_THICK></STRATUNIT>"
      "<MORPH_MODEL Enabled=\"y\"><NAME>Plume</NAME><DRAW_TYPE Draw_Type=\"dsSolid\"/>"
      "<COLOR_SCHEME Scheme=\"gcSolid\"><FILENAME/><COLOR Red=\"0\" Green=\"0\" Blue=\"255\"/>"
      "<COLOR Red=\"0\" Green=\"0\" Blue=\"255\"/><COLOR Red=\"0\" Green=\"0\" Blue=\"255\"/>"
      "<COLOR Red=\"0\" Green=\"0\" Blue=\"255\"/><MIN_MAX_INTERVAL><MINIMUM_VALUE>0</MINIMUM_VALUE>"
      "<MAXIMUM_VALUE>20</MAXIMUM_VALUE></MIN_MAX_INTERVAL></COLOR_SCHEME>"
      "<ISOLEVEL>5</ISOLEVEL><CAP_SCHEME Style=\"csSolid\">5</CAP_SCHEME><TRANSPARENCY>1</TRANSPARENCY>"
      "<MODEL_STEP MNAME=\"year1.OvMod\" STEPS=\"3\"/><MODEL_STEP MNAME=\"year2.OvMod\" STEPS=\"0\"/>"
      "<MODEL Embedded=\"n\"><X>60</X><X_NODES>3</X_NODES><X_SPACING>20</X_SPACING><Y>0</Y><Y_NODES>3</Y_NODES>"
      "<Y_SPACING>50</Y_SPACING><Z>0</Z><Z_NODES>2</Z_NODES><Z_SPACING>10</Z_SPACING></MODEL>"
      "<LABELS POSITION=\"lpUpLeft\" AutoColor=\"y\"><FONT><NAME>DejaVu Sans</NAME><SIZE>14</SIZE>"
      "<COLOR Red=\"0\" Green=\"0\" Blue=\"0\"/></FONT><CAPTION>1990</CAPTION></LABELS></MORPH_MODEL>"
      "</GROUP></S3D>";
  // The hand-written text is read into a scene and written out again instead of being saved as it
  // stands. The file then has the writer's own layout, which is what lets a test compare it byte
  // for byte with a later save.
  TS3DScene scene;
  scene.CurrDir = folder.string();
  TSceneDocumentState state;
  pugi::xml_document document;
  Parse_Scene_Text(text, "hand.Du3Z", document);
  Read_Scene_Document(document, scene, state);
  TSceneReferenceSettings reference;
  reference.Axes = reference.Orientation = reference.Labels = false;
  // Every reference plane is switched off before plane 1 is switched on, so that no other plane
  // colours the pixels. Plane 1 is the one the viewer lists as "Base".
  for (TSceneGridPlane& plane : reference.Planes) plane.Checked = false;
  reference.Planes[1].Checked = true;
  reference.Planes[1].Filled = true;
  reference.Planes[1].Alpha = 1;
  // Colours are held with red in the lowest byte: 0x00FFFF is red 255, green 255, blue 0, which is
  // yellow. Lines and fill share the colour, so a checked pixel may land on either.
  reference.Planes[1].FillColor = 0x00FFFF;
  reference.Planes[1].LineColor = 0x00FFFF;
  std::array<double, 16> turn{};
  // Steps of 5 reach elements 0, 5, 10 and 15, the diagonal of a 4 x 4 matrix, which gives an
  // identity rotation.
  for (int i = 0; i < 16; i += 5) turn[static_cast<std::size_t>(i)] = 1;
  TXMLWrite writer(1);
  // The order of the saved views matters: tests reach them by index, 0 for zoom 1 and 1 for zoom
  // 2.5, and expect added views to come after them.
  writer.ProcessTree(&scene, state.Coordinates, reference,
                     {TBookmark("Default View", 1, {0, 0, 0}, {0, 0, 0}, turn),
                      TBookmark("Close up", 2.5, {0.125, -0.25, 0}, {1, 2, 3}, turn)});
  const std::string file = (folder / "site.Du3Z").string();
  writer.SaveToFile(file);
  return file;
}

// Read in binary so that the "\r\n" line ends stay as they are in the file; a test searches for
// them. A file that can't be opened gives an empty string.
std::string file_text(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A shown main window with its drawing area set to a known size, looking straight down on the
// scene. The window is owned here; frame points into it and is valid only as long as the viewer
// lives.
struct TViewer {
  std::unique_ptr<TSC3DMainFrm> window;
  TS3DFrm* frame = nullptr;
  explicit TViewer(const std::string& file) {
    window = std::make_unique<TSC3DMainFrm>(nullptr);
    // The unique_ptr deletes the window. If closing it deleted it too, it would be destroyed
    // twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    frame = window->S3DFrm;
    window->show();
    // The size is fixed and the pending events are handled before OpenGLResize, so that the view
    // is set up for the final size and not for the one the window first appeared with.
    frame->OpenGL->setFixedSize(Side, Side);
    QApplication::processEvents();
    frame->OpenGLResize();
    if (!file.empty()) frame->OpenFile(file);
    // Light and direction are set after the file is opened, because opening a scene brings in its
    // saved view, which would otherwise replace the plan view.
    frame->NewLights.Ambient = true;
    frame->Select_View(180, 90);
  }
  // Conversion to RGB32 drops the alpha channel, so the pixel checks compare colour alone.
  QImage shot() const { return frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32); }
  // Looks through the direct children of the data root and returns the first with this caption, or
  // null if there is none. Tests assert on the result before they use it.
  TSceneTreeItem* data(const std::string& text) const {
    for (std::int32_t i = 0; i < frame->DataRoot()->Count(); ++i)
      if (frame->DataRoot()->Child(i)->Text == text) return frame->DataRoot()->Child(i);
    return nullptr;
  }
  // Checks the named items and unchecks all others below the data and legend roots; an empty list
  // hides them all. Reference items such as "Base" hang elsewhere and keep their state, so tests
  // switch those separately.
  void show_only(const std::vector<std::string>& names) {
    for (TSceneTreeItem* root : {frame->DataRoot(), frame->LegendRoot()})
      for (std::int32_t i = 0; i < root->Count(); ++i) {
        TSceneTreeItem* item = root->Child(i);
        frame->SetItemChecked(item, std::find(names.begin(), names.end(), item->Text) != names.end());
      }
  }
};

// The pixel of a world position (easting, northing) in plan view: the
// world box scaled into the view's unit box.
QPoint plan_pixel(const TS3DFrm& frame, double x, double y) {
  // Northing is measured from WorldDim.North and uses index 2 of the scale, since the view's third
  // axis runs along the ground and its second is height. Panning (frame.Trans) does not enter the
  // result.
  const double ux = (x - frame.WorldDim.West) * frame.WorldScale.Scale[0] + frame.WorldScale.Translation[0];
  const double uy = (y - frame.WorldDim.North) * frame.WorldScale.Scale[2] + frame.WorldScale.Translation[2];
  const double sx = ux * frame.fzoom * frame.aspectArray[0];
  const double sy = uy * frame.fzoom * frame.aspectArray[1];
  // Screen coordinates run from -1 to 1: sx 0 gives pixel 100 and sx 0.5 gives 150. The vertical
  // one is turned over because image rows count downwards, so sy 0.5 gives row 50.
  return {static_cast<int>(std::lround((sx + 1) / 2 * Side)), static_cast<int>(std::lround((1 - sy) / 2 * Side))};
}

// Each channel may be off by the tolerance, which leaves room for shading. With 60, (30, 160, 20)
// still passes for (0, 200, 0), while white and yellow stay apart because their blue differs by
// 255.
bool near_colour(QRgb pixel, int r, int g, int b, int tolerance = 60) {
  return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
         std::abs(qBlue(pixel) - b) <= tolerance;
}

// Pixels of the rectangle that are strongly coloured (not grey, white or black).
int coloured_pixels(const QImage& image, QRect area) {
  // The spread between the largest and smallest channel measures the colour: (0, 200, 0) gives 200
  // and counts, while any grey gives 0. A spread of exactly 120 does not count.
  int n = 0;
  // Cutting the area to the image keeps pixel() within bounds; an area wholly outside it counts 0.
  // QRect's bottom() and right() are the last row and column inside, hence the <= in the loops.
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
      if (hi - lo > 120) ++n;
    }
  return n;
}

// Darkness is judged by qGray, which gives blue little weight: (0, 0, 255) comes to 39 and counts
// as dark, while (255, 0, 0) comes to 87 and does not. Areas tested for text must therefore keep
// clear of blue objects.
int dark_pixels(const QImage& image, QRect area) {
  int n = 0;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 80) ++n;
  return n;
}

TEST_F(SceneObjectViewerTest, SceneObjectsRoundTripAndDrawWhereTheyBelong) {
  const std::string file = write_scene(folder);
  const std::string written = file_text(file);
  // Checked first, because the comparison further down would also succeed if both files lacked the
  // same object.
  for (const char* tag : {"<LEGEND Enabled", "<STRATUNIT Enabled", "<MORPH_MODEL Enabled", "<BOOKMARK ZOOM",
                          "Position=\"Down\" Rows=\"10\" Columns=\"10\""})
    EXPECT_NE(written.find(tag), std::string::npos) << tag;
  TViewer viewer(file);
  TS3DFrm& frame = *viewer.frame;
  // front() is evaluated only when the assertion fails, and then the list has at least one entry.
  ASSERT_TRUE(frame.LastWarnings.empty()) << frame.LastWarnings.front();
  ASSERT_NE(viewer.data("Sand"), nullptr);
  ASSERT_NE(viewer.data("Plume"), nullptr);
  ASSERT_EQ(frame.LegendRoot()->Count(), 1);
  EXPECT_EQ(frame.Bookmarks().size(), 2u);
  EXPECT_DOUBLE_EQ(frame.WorldDim.West, 0);

  // Saved by the viewer, the scene is the file it was read from, with the
  // view it was shown in kept as the saved view "Last View".
  const std::string copy = (folder / "copy.Du3Z").string();
  ASSERT_TRUE(frame.SaveScene(copy, true));
  std::string saved = file_text(copy);
  // The viewer adds one view of its own, so that element is cut out before comparing. Searching
  // backwards from its name finds the nearest opening tag, that of the same element; including the
  // two tabs and the closing "\r\n" removes whole lines and leaves the rest untouched.
  const std::size_t last_name = saved.find("<NAME>Last View</NAME>");
  ASSERT_NE(last_name, std::string::npos);
  const std::size_t last_begin = saved.rfind("\t\t<BOOKMARK ZOOM", last_name);
  const std::string last_end_tag = "</BOOKMARK>\r\n";
  const std::size_t last_end = saved.find(last_end_tag, last_name);
  ASSERT_NE(last_begin, std::string::npos);
  ASSERT_NE(last_end, std::string::npos);
  saved.erase(last_begin, last_end + last_end_tag.size() - last_begin);
  EXPECT_EQ(saved, written);

  // All together: the unit green, the morph model's surface blue, the base
  // plane yellow between them, the legend's bar coloured at the lower left
  // and the frame caption dark at the upper left.
  QImage image = viewer.shot();
  // Easting 20 lies in the unit's 0..40, 90 is beyond x 70 where the model's first ramp passes 5,
  // and 55 lies between the two.
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 20, 55)), 0, 200, 0)) << std::hex
                                                                              << image.pixel(plan_pixel(frame, 20, 55));
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 90, 55)), 0, 0, 255)) << std::hex
                                                                              << image.pixel(plan_pixel(frame, 90, 55));
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 55, 55)), 255, 255, 0)) << std::hex
                                                                                << image.pixel(plan_pixel(frame, 55, 55));

  // Each alone, so that no other object stands in for it.
  viewer.show_only({});
  // Columns 0..29 and rows 40..149 for the bar, columns 0..59 and rows 0..29 for the caption.
  const QRect legend_bar(0, 40, 30, 110);
  const QRect caption(0, 0, 60, 30);
  // The same pixel is read with the plane off, on and off again. White in the first reading shows
  // that the yellow comes from the plane.
  frame.ReferenceItem("Base")->setCheckState(0, Qt::Unchecked);
  image = viewer.shot();
  EXPECT_EQ(coloured_pixels(image, legend_bar), 0);
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 55, 55)), 255, 255, 255));
  frame.ReferenceItem("Base")->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(near_colour(viewer.shot().pixel(plan_pixel(frame, 55, 55)), 255, 255, 0));
  frame.ReferenceItem("Base")->setCheckState(0, Qt::Unchecked);

  viewer.show_only({"Head"});
  image = viewer.shot();
  EXPECT_GT(coloured_pixels(image, legend_bar), 50);

  viewer.show_only({"Plume"});
  image = viewer.shot();
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 90, 55)), 0, 0, 255));
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 20, 55)), 255, 255, 255));
  EXPECT_GT(dark_pixels(image, caption), 5);
  // The second frame has no caption; stepping on morphs the surface: by the
  // last frame the high values lie in the west of the model.
  auto* morph = dynamic_cast<T3DMorphModel*>(viewer.data("Plume")->Data());
  ASSERT_NE(morph, nullptr);
  // DoFrameForward returns true while there is a next frame. One step is enough to lose the
  // caption, which belongs to the first frame.
  ASSERT_TRUE(morph->DoFrameForward(false));
  image = viewer.shot();
  EXPECT_EQ(dark_pixels(image, caption), 0);
  while (morph->DoFrameForward(false)) {
  }
  // The first model, three steps between and the second model make five frames, and the counter
  // stops at the fifth.
  EXPECT_EQ(morph->FrameCounter, 5);
  image = viewer.shot();
  // In the last frame the values fall from 20 at x 60 to 0 at x 100. At x 70 the value is 15,
  // above the level of 5; at x 97 it is 1.5, below it, so the background shows there.
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 70, 55)), 0, 0, 255));
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 97, 55)), 255, 255, 255));

  viewer.show_only({"Sand"});
  image = viewer.shot();
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 20, 55)), 0, 200, 0));
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 90, 55)), 255, 255, 255));
}

TEST_F(SceneObjectViewerTest, SavedViewsAndRecentFilesOutliveTheViewer) {
  const std::string file = write_scene(folder);
  {
    // The inner block destroys this viewer before the next one is made, so what the second one
    // knows must have come from storage.
    TViewer viewer(file);
    TS3DFrm& frame = *viewer.frame;
    frame.Setzoom(3);
    frame.Trans[0] = 0.2;
    // Adding a view counts as a change to the scene, so Saved() turns false until Save() has
    // written the file.
    frame.AddBookmark("Zoomed", false);
    EXPECT_FALSE(frame.Saved());
    frame.Save();
    EXPECT_TRUE(frame.Saved());
  }
  // With an empty name no scene is opened; the file is reached through the recent list alone,
  // whose front entry is the latest.
  TViewer fresh("");
  ASSERT_FALSE(fresh.frame->RecentFiles().empty());
  EXPECT_EQ(fresh.frame->RecentFiles().front(), file);
  ASSERT_TRUE(fresh.frame->HistoryItemClick(fresh.frame->RecentFiles().front(), false));
  // The scene opens in the view it was saved in, kept as "Last View".
  EXPECT_DOUBLE_EQ(fresh.frame->fzoom, 3);
  EXPECT_DOUBLE_EQ(fresh.frame->Trans[0], 0.2);
  const std::vector<TBookmark>& marks = fresh.frame->Bookmarks();
  // Two views from the written scene, then the added one, then "Last View" from the save.
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[2].Name, "Zoomed");
  EXPECT_EQ(marks[3].Name, "Last View");
  // The scene already opened at zoom 3, so the test goes to another view first. Otherwise the
  // check on view 2 would hold even if nothing had moved.
  fresh.frame->GoToBookmark(0);
  EXPECT_DOUBLE_EQ(fresh.frame->fzoom, 1);
  fresh.frame->GoToBookmark(2);
  EXPECT_DOUBLE_EQ(fresh.frame->fzoom, 3);
  EXPECT_DOUBLE_EQ(fresh.frame->Trans[0], 0.2);
  fresh.frame->GoToBookmark(1);
  EXPECT_DOUBLE_EQ(fresh.frame->fzoom, 2.5);
}

TEST_F(SceneObjectViewerTest, WorldGridOptionsEditOnePlane) {
  const std::string file = write_scene(folder);
  TViewer viewer(file);
  TS3DFrm& frame = *viewer.frame;
  QTreeWidgetItem* east = frame.ReferenceItem("East");
  ASSERT_NE(east, nullptr);
  // A copy taken before the edits, to compare with after the cancelled dialog. Index 4 is the
  // record behind the "East" item.
  const TGridOpRec before = frame.OutlineRecord(4);
  // Answered when the dialog is up: cancelled first, then accepted with new values.
  const auto answer = [](bool accept) {
    // EditPlaneOptions does not return until its dialog is closed, so the answer has to be queued
    // beforehand. The timer fires once inside the dialog's own event loop, where the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [accept] {
      auto* dialog = qobject_cast<TWorldGridOpsFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "World Grid Options - East");
      // This holds in both rounds, because the cancelled round leaves the plane unfilled. Ticking
      // the fill box is what enables the slider.
      EXPECT_FALSE(dialog->AlphaSldr->isEnabled());  // no fill yet
      dialog->RowEd->setValue(3);
      dialog->ColEd->setValue(7);
      dialog->FillCb->setChecked(true);
      EXPECT_TRUE(dialog->AlphaSldr->isEnabled());
      // The slider counts in hundredths: 45 is stored as an alpha of 0.45.
      dialog->AlphaSldr->setValue(45);
      if (accept) dialog->accept(); else dialog->reject();
    });
  };
  answer(false);
  // Cancelling returns false, leaves the record alone and does not mark the scene as changed,
  // although the dialog's fields had been edited.
  EXPECT_FALSE(frame.EditPlaneOptions(east));
  EXPECT_EQ(frame.OutlineRecord(4).Rows, before.Rows);
  EXPECT_TRUE(frame.Saved());
  answer(true);
  EXPECT_TRUE(frame.EditPlaneOptions(east));
  EXPECT_EQ(frame.OutlineRecord(4).Rows, 3);
  EXPECT_EQ(frame.OutlineRecord(4).Columns, 7);
  EXPECT_TRUE(frame.OutlineRecord(4).Filled);
  EXPECT_DOUBLE_EQ(frame.OutlineRecord(4).Alpha, 0.45);
  EXPECT_FALSE(frame.Saved());
  // The plane's settings travel with the scene.
  frame.Save();
  TViewer reopened(file);
  EXPECT_EQ(reopened.frame->OutlineRecord(4).Rows, 3);
  EXPECT_EQ(reopened.frame->OutlineRecord(4).Columns, 7);
  EXPECT_DOUBLE_EQ(reopened.frame->OutlineRecord(4).Alpha, 0.45);
}

TEST_F(SceneObjectViewerTest, OptionFormsDockAsPages) {
  TViewer viewer("");
  TDockForm* site = viewer.frame->DockSite();
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->windowTitle(), "Scenaro3D Options");
  EXPECT_FALSE(site->isVisible());
  auto* first = new QDialog;
  first->setWindowTitle("Iso-Surface");
  // The site has to grow to the tallest page it holds; the height check below relies on this
  // minimum.
  first->setMinimumHeight(300);
  auto* second = new QDialog;
  second->setWindowTitle("Slice");
  site->AddDockForm(first);
  site->AddDockForm(second);
  EXPECT_TRUE(site->isVisible());
  EXPECT_EQ(site->DockPc->count(), 2);
  EXPECT_EQ(site->DockPc->tabText(0), "Iso-Surface");
  EXPECT_GE(site->height(), 300);
  // The page added first is asked for explicitly, so the check does not depend on which page
  // docking leaves in front.
  site->ShowTab(first);
  EXPECT_EQ(site->DockPc->currentWidget(), first);
  // Undocking keeps the site while another page is left, then hides it.
  site->Undock(first);
  EXPECT_TRUE(site->isVisible());
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(site->DockList, (std::vector<QWidget*>{second}));
  site->Undock(second);
  EXPECT_FALSE(site->isVisible());
  EXPECT_TRUE(site->DockList.empty());
  // Closing the site closes what is docked in it.
  site->AddDockForm(second);
  EXPECT_TRUE(second->isVisible());
  site->close();
  EXPECT_FALSE(second->isVisible());
  EXPECT_TRUE(site->DockList.empty());
  // The dialog was made without a parent and was undocked before the site closed, so the test
  // deletes it itself.
  delete first;
}

// The user takes a page out by dragging its tab off the tab row, and puts
// it back by dropping the floating form on the row.
TEST_F(SceneObjectViewerTest, OptionFormsUndockByDraggingTheirTabAndDockWhenDropped) {
  TViewer viewer("");
  TDockForm* site = viewer.frame->DockSite();
  auto* first = new QDialog;
  first->setWindowTitle("Iso-Surface");
  auto* second = new QDialog;
  second->setWindowTitle("Slice");
  site->AddDockForm(first);
  site->AddDockForm(second);
  QTabBar* tabs = site->DockPc->tabBar();
  const QPoint on_tab = tabs->tabRect(0).center();
  // Delivers a mouse event straight to the tab bar and returns once it has been handled. As Qt
  // expects, a move carries no button of its own and names the held ones in buttons; a release
  // names the left button but holds none.
  auto send = [tabs](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, tabs->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(tabs, &event);
  };
  // Along the row the tab stays docked.
  send(QEvent::MouseButtonPress, on_tab, Qt::LeftButton);
  // The move goes 30 pixels sideways but only 2 down, which must count as moving along the row and
  // not as pulling the tab out.
  send(QEvent::MouseMove, on_tab + QPoint(30, 2), Qt::LeftButton);
  EXPECT_TRUE(site->IsDocked(first));
  // Well below the row it comes out as a window of its own at the mouse.
  const QPoint below = on_tab + QPoint(0, tabs->height() + 200);
  send(QEvent::MouseMove, below, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, below, Qt::NoButton);
  EXPECT_FALSE(site->IsDocked(first));
  EXPECT_TRUE(first->isWindow());
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(site->DockList, (std::vector<QWidget*>{second}));
  EXPECT_TRUE(site->isVisible());
  // Left where it was dropped, away from the row, it stays floating.
  EXPECT_FALSE(site->Dock_If_Dropped(first));
  EXPECT_FALSE(site->IsDocked(first));
  // Dropped with its title on the tab row, it docks again as a page.
  const QPoint row = tabs->mapToGlobal(QPoint(tabs->width() / 2, tabs->height() / 2));
  // Moves the form so that the middle of its top edge lies on the middle of the tab row, the way a
  // user would hold it by the title.
  first->move(row - QPoint(first->width() / 2, 0));
  // Nothing calls the docking here: the form's own move has to lead to it through the event loop,
  // so the test waits for up to two seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return site->IsDocked(first); }, 2000));
  // A page that comes back goes to the end of the list and does not regain its earlier place.
  EXPECT_EQ(site->DockList, (std::vector<QWidget*>{second, first}));
  site->close();
}

TEST_F(SceneObjectViewerTest, AUnitTheSceneWriterEmbedsIsDrawnBetweenItsGrids) {
  const auto save_grid = [&](const std::string& name, double value) {
    TGrd grid;
    // Both axes run from 0 to 100 in steps of 50 with 3 nodes, at 0, 50 and 100. The node (2, 2),
    // at (100, 100), gets -1E27, the mark for a missing value.
    grid.AllocateNewGrid(blok_type{0, 100, 50, 3, 0, 100, 50, 3});
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) grid.Save_Node(i, j, (i == 2 && j == 2) ? -1E27 : value);
    const std::string file = (folder / name).string();
    EXPECT_TRUE(grid.Save(file));
    return file;
  };
  const std::string top = save_grid("SandTop.OvGrd", 30), base = save_grid("SandBase.OvGrd", 10);
  s3d_object writer("", false);
  // The colour 0x00C800 has 0xC8 = 200 in its middle byte, the green channel, and matches the (0,
  // 200, 0) looked for below.
  writer.stratunit(writer.DataNode, "Sand", top, base, true, 0x00C800, 0, true, 1, 5, 0.5, false, false);
  const std::string scene = (folder / "unit.Du3Z").string();
  writer.Save_To_File(scene);
  TViewer viewer(scene);
  TS3DFrm& frame = *viewer.frame;
  EXPECT_TRUE(frame.LastWarnings.empty());
  ASSERT_NE(viewer.data("Sand"), nullptr);
  auto* unit = dynamic_cast<T3DStratUnit*>(viewer.data("Sand")->Data());
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->Embedded);
  // The vertical extent comes from the two grids, 10 for the base and 30 for the top. The missing
  // node must not take part, or Down would be hugely negative.
  EXPECT_DOUBLE_EQ(frame.WorldDim.Down, 10);
  EXPECT_DOUBLE_EQ(frame.WorldDim.Up, 30);
  // Switched off so that the pixels checked show either the unit or the plain background.
  for (const char* caption : {"Orientation", "Axes", "World Outline"})
    frame.ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
  const QImage image = viewer.shot();
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 25, 25)), 0, 200, 0)) << std::hex
                                                                              << image.pixel(plan_pixel(frame, 25, 25));
  // The missing corner node leaves its cell open.
  EXPECT_TRUE(near_colour(image.pixel(plan_pixel(frame, 90, 90)), 255, 255, 255)) << std::hex
                                                                                  << image.pixel(plan_pixel(frame, 90, 90));
}

TEST_F(SceneObjectViewerTest, APatternLegendListsTheShownEntriesOfItsTable) {
  // Three table entries, of which the middle one, red, is marked as not shown. Its colour occurs
  // nowhere else in the scene, so any red pixel would come from that entry.
  const std::string text =
      "<S3D><TABLES><TABLE NAME=\"Lithology\" Type=\"LITHOLOGY\">"
      "<LEGEND_ENTRY Show_In_Legend=\"y\" GValue=\"1\"><NAME>Sand</NAME><BG_COLOR Red=\"0\" Green=\"200\" Blue=\"0\"/>"
      "</LEGEND_ENTRY><LEGEND_ENTRY Show_In_Legend=\"n\" GValue=\"2\"><NAME>Coal</NAME>"
      "<BG_COLOR Red=\"255\" Green=\"0\" Blue=\"0\"/></LEGEND_ENTRY>"
      "<LEGEND_ENTRY Show_In_Legend=\"y\" GValue=\"3\"><NAME>Clay</NAME><BG_COLOR Red=\"0\" Green=\"0\" Blue=\"255\"/>"
      "</LEGEND_ENTRY></TABLE></TABLES><LEGENDS><PATLEGEND Enabled=\"y\" Type=\"Lithology\"><NAME>Rocks</NAME>"
      "<FONT><NAME>DejaVu Sans</NAME><SIZE>8</SIZE><COLOR Red=\"0\" Green=\"0\" Blue=\"0\"/></FONT>"
      "<LOCATION LocType=\"Left\"/><VERTICAL_OFFSET>-0.4</VERTICAL_OFFSET><HORIZONTAL_OFFSET>0</HORIZONTAL_OFFSET>"
      "<SCALER>1</SCALER><FRAME>n</FRAME></PATLEGEND></LEGENDS><GROUP/></S3D>";
  const std::string file = (folder / "rocks.Du3Z").string();
  // The temporary stream is destroyed at the end of the statement, which closes the file, so the
  // text is complete before the viewer opens it.
  std::ofstream(file, std::ios::binary) << text;
  TViewer viewer(file);
  TS3DFrm& frame = *viewer.frame;
  ASSERT_EQ(frame.LegendRoot()->Count(), 1);
  EXPECT_EQ(frame.LegendRoot()->Child(0)->Text, "Rocks");
  for (const char* caption : {"Orientation", "Axes", "World Outline"})
    frame.ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
  const QImage image = viewer.shot();
  // Boxes at image x 4..45 (screen 7..27 from the left edge at -0.95), the
  // shown entries only: green above blue, no red.
  int green = 0, blue = 0, red = 0;
  for (int y = 0; y < Side; ++y)
    for (int x = 7; x < 27; ++x) {
      const QRgb p = image.pixel(x, y);
      green += near_colour(p, 0, 200, 0, 30);
      blue += near_colour(p, 0, 0, 255, 30);
      red += near_colour(p, 255, 0, 0, 30);
    }
  EXPECT_GT(green, 100);
  EXPECT_GT(blue, 100);
  EXPECT_EQ(red, 0);
  // The first matching row from the top is kept for each colour, and -1 means not found. Column 15
  // runs through the boxes, and a smaller row lies higher in the picture.
  int green_row = -1, blue_row = -1;
  for (int y = 0; y < Side; ++y) {
    if (green_row < 0 && near_colour(image.pixel(15, y), 0, 200, 0, 30)) green_row = y;
    if (blue_row < 0 && near_colour(image.pixel(15, y), 0, 0, 255, 30)) blue_row = y;
  }
  EXPECT_LT(green_row, blue_row);
  // Names beside the boxes: dark text right of them.
  EXPECT_GT(dark_pixels(image, QRect(30, 0, 80, Side)), 10);
}

TEST_F(SceneObjectViewerTest, FrameCaptionsArePowerOfTwoImagesAlignedToTheirCorner) {
  TS3DScene scene;
  TSceneTreeItem* item = scene.Root().AddChild("Plume");
  // The reference is taken before ownership passes to the tree item. Moving the unique_ptr leaves
  // the object where it is, so model stays valid.
  auto owned = std::make_unique<T3DMorphModel>(tdMorphModel, "Plume", item);
  T3DMorphModel& model = *owned;
  item->SetData(std::move(owned));
  model.FontName = "DejaVu Sans";
  model.FontSize = 10;
  // An empty caption gives no image, and the call reports it by returning false.
  EXPECT_FALSE(model.RenderFrameLabel(""));
  // Finds the last column with any text in it, or -1 for a blank image. The bits hold four bytes
  // per pixel, row by row, with alpha last: at width 64, pixel (2, 1) has its alpha at (64 + 2) *
  // 4 + 3 = 267.
  const auto rightmost = [&] {
    int right = -1;
    for (int y = 0; y < model.LblHeight; ++y)
      for (int x = 0; x < model.LblWidth; ++x)
        if (model.LblBits[(static_cast<std::size_t>(y) * model.LblWidth + x) * 4 + 3] != 0) right = std::max(right, x);
    return right;
  };
  for (const TlPosition position : {lpLowLeft, lpUpRight}) {
    model.Position = position;
    ASSERT_TRUE(model.RenderFrameLabel("Year 1990"));
    for (const int side : {model.LblWidth, model.LblHeight}) {
      EXPECT_GT(side, 0);
      // A power of two has a single bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero would pass
      // as well, which is why the size is first checked to be positive.
      EXPECT_EQ(side & (side - 1), 0) << side;
    }
    // Rounding the width up leaves spare columns. On the right-hand position they must lie before
    // the text, which then ends in the last column; on the left-hand one they follow it.
    if (position == lpUpRight) EXPECT_EQ(rightmost(), model.LblWidth - 1);
    else EXPECT_LT(rightmost(), model.LblWidth - 1);
  }
}

}  // namespace scene_object_viewer_test
