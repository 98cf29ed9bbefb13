// The plan map under every location frame: its extents and pixel
// transforms, the raster placed by each georeference mode, deviated traces
// with their base symbols, labels, the zoom rectangle, snapping highlight and
// the text export of the picked points.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "model_building/ui/section_location_frame.h"
#include "modeling_building/diagram_sample_project.h"

namespace ov_test {
namespace {

// On the diagram sample (X 0-400, Y 0-300; S-1 (50, 50) ... S-4 (350, 250)),
// whose map shows X -25 .. 425 (a twentieth of the diagonal of 500 added).
class IndexMapTest : public DiagramProjectTest {
 protected:
  void SetUp() override {
    DiagramProjectTest::SetUp();
    dm->WriteSection({});
    SetVarBool("FENCELOC", "SNAP", false);
    SetVarBool("SECLOC_OPTIONS", "INCLUDE_BOREHOLES", true);
    SetVarBool("SECLOC_OPTIONS", "LABEL_BOREHOLES", false);
  }
  std::unique_ptr<TSectionLocationFrame> make_frame(bool force_snap = false) {
    auto frame = std::make_unique<TSectionLocationFrame>(nullptr);
    frame->resize(900, 600);
    frame->Set_Force_Snap(force_snap);
    frame->show();
    frame->Initialize();
    QCoreApplication::processEvents();
    return frame;
  }
  static QColor at(const TIndexMapFrame& frame, double x, double y, int dx = 0, int dy = 0) {
    return frame.Bitmap.pixelColor(static_cast<int>(frame.x_local(x)) + dx, static_cast<int>(frame.y_local(y)) + dy);
  }
  static int count_pixels(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == color) ++n;
    return n;
  }
  bool said(const std::string& text) const {
    for (const TZardozBox& box : face.boxes)
      for (const std::string& line : box.lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // A picture of two halves: cyan on the west, blue on the east.
  std::string write_raster(const std::string& name) const {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 20; ++x) image.setPixelColor(x, y, Qt::cyan);
    const std::string file = Current_Project_Folder() + "/" + name;
    EXPECT_TRUE(image.save(QString::fromStdString(file)));
    return file;
  }
};

TEST_P(IndexMapTest, ExtentsScaleAndTransformsFollowTheProjectAndASinglePointProjectHasNoMargin) {
  auto frame = make_frame();
  EXPECT_DOUBLE_EQ(frame->Inner_Rect.X_Min, 0);
  EXPECT_DOUBLE_EQ(frame->Inner_Rect.Y_Max, 300);
  EXPECT_DOUBLE_EQ(frame->Outer_Rect.X_Min, -25);
  EXPECT_DOUBLE_EQ(frame->Outer_Rect.Y_Min, -25);
  EXPECT_DOUBLE_EQ(frame->Outer_Rect.X_Max, 425);
  EXPECT_DOUBLE_EQ(frame->Outer_Rect.Y_Max, 325);
  // One scale for both axes: the larger of the two ranges per inch.
  const double inch = frame->ppi();
  EXPECT_DOUBLE_EQ(frame->scale, std::max(450 / (frame->x_pixels / inch), 350 / (frame->y_pixels / inch)));
  EXPECT_EQ(frame->x_local(-25), 0);
  EXPECT_EQ(frame->y_local(-25), frame->y_pixels);
  EXPECT_NEAR(frame->x_global(frame->x_local(200)), 200, frame->scale / inch);
  EXPECT_NEAR(frame->y_global(frame->y_local(100)), 100, frame->scale / inch);
  EXPECT_EQ(frame->x_decimals, 1);
  // The red project rectangle runs through the collars' corners' frame.
  EXPECT_EQ(at(*frame, 0, 150), QColor(Qt::red));
  EXPECT_EQ(at(*frame, 200, 300), QColor(Qt::red));
  frame.reset();

  Outfo->X_Min = Outfo->X_Max = 10;
  Outfo->Y_Min = Outfo->Y_Max = 20;
  frame = make_frame();
  EXPECT_DOUBLE_EQ(frame->Outer_Rect.X_Min, 10);
  EXPECT_DOUBLE_EQ(frame->Outer_Rect.Y_Max, 20);
  EXPECT_EQ(frame->x_decimals, 6);
  EXPECT_EQ(frame->y_decimals, 6);
}

TEST_P(IndexMapTest, TheRasterLiesWhereEachGeoreferenceModePutsItAndAMissingWorldFileSwitchesItOff) {
  const std::string raster = write_raster("Photo.png");
  SetVarBool("SECLOC_OPTIONS", "DISPLAY_RASTER", true);
  SetVarFileName("SECLOC_OPTIONS", "RASTER_FILE", raster);
  // The same place, x 100-200 and y 100-200, typed in and from a world file.
  SetVarFloat("SECLOC_OPTIONS", "MIN_X", 100);
  SetVarFloat("SECLOC_OPTIONS", "MIN_Y", 100);
  SetVarFloat("SECLOC_OPTIONS", "MAX_X", 200);
  SetVarFloat("SECLOC_OPTIONS", "MAX_Y", 200);
  const std::string world = Current_Project_Folder() + "/Photo.pgw";
  // The world file places the centre of the upper-left pixel.
  std::ofstream(world) << std::setprecision(17) << "2.5\n0\n0\n" << -100.0 / 30 << "\n101.25\n" << 200 - 50.0 / 30 << "\n";
  SetVarFileName("SECLOC_OPTIONS", "WORLD_FILE", world);
  for (const int mode : {1, 2}) {
    SetVarInt("SECLOC_OPTIONS", "GEOREFERENCE", mode);
    auto frame = make_frame();
    ASSERT_TRUE(frame->display_raster) << mode;
    EXPECT_NEAR(frame->minxy.x, 100, 1e-6) << mode;
    EXPECT_NEAR(frame->maxxy.y, 200, 1e-6) << mode;
    EXPECT_EQ(at(*frame, 120, 150), QColor(Qt::cyan)) << mode;
    EXPECT_EQ(at(*frame, 180, 150), QColor(Qt::blue)) << mode;
    EXPECT_EQ(at(*frame, 90, 150), QColor(Qt::white)) << mode;
    EXPECT_EQ(at(*frame, 150, 210), QColor(Qt::white)) << mode;
  }
  // Mode 0 stretches the picture over the project's extents.
  SetVarInt("SECLOC_OPTIONS", "GEOREFERENCE", 0);
  auto frame = make_frame();
  EXPECT_EQ(at(*frame, 150, 150), QColor(Qt::cyan));
  EXPECT_EQ(at(*frame, 250, 150), QColor(Qt::blue));
  frame.reset();

  SetVarInt("SECLOC_OPTIONS", "GEOREFERENCE", 2);
  std::filesystem::remove(world);
  frame = make_frame();
  EXPECT_TRUE(said("Cannot locate or load the world file " + world));
  EXPECT_FALSE(frame->display_raster);
  EXPECT_EQ(count_pixels(frame->Bitmap, Qt::blue), 0);
}

// Zoomed in so that the picture reaches past the map on every side, only its
// visible part is drawn, and at the scale of the whole picture.
TEST_P(IndexMapTest, ARasterReachingPastTheMapIsCutToItsVisiblePartAtTheRightScale) {
  SetVarBool("SECLOC_OPTIONS", "DISPLAY_RASTER", true);
  SetVarFileName("SECLOC_OPTIONS", "RASTER_FILE", write_raster("Halves.png"));
  SetVarInt("SECLOC_OPTIONS", "GEOREFERENCE", 0);
  auto frame = make_frame();
  frame->Zoom_At(3, frame->x_local(200), frame->y_local(150));
  ASSERT_GT(frame->Outer_Rect.X_Min, 0);
  ASSERT_LT(frame->Outer_Rect.X_Max, 400);
  // The halves meet at x 200 (give or take the pixel of a picture column).
  const int middle = static_cast<int>(frame->x_local(200));
  const int row = static_cast<int>(frame->y_local(150));
  const double picture_pixel = 10 * frame->ppi() / frame->scale;
  EXPECT_EQ(frame->Bitmap.pixelColor(middle - static_cast<int>(picture_pixel) - 2, row), QColor(Qt::cyan));
  EXPECT_EQ(frame->Bitmap.pixelColor(middle + static_cast<int>(picture_pixel) + 2, row), QColor(Qt::blue));
  EXPECT_EQ(frame->Bitmap.pixelColor(1, row), QColor(Qt::cyan));
  EXPECT_EQ(frame->Bitmap.pixelColor(frame->Bitmap.width() - 2, row), QColor(Qt::blue));
}

TEST_P(IndexMapTest, DeviatedBoreholesGetTheirTraceAndBaseSymbolInTheirColour) {
  // D-1 at (200, 150), 30 degrees below the horizontal towards the east, 100
  // deep: its bottom lies 86.6 east of the collar. Drawn in blue.
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [Orientation], [Color]) VALUES ('D-1', :e, :x, 200, 150, 100, 100, 100, 2, "
      "16711680)",
      {{"e", TDbValue::Boolean(true)}, {"x", TDbValue::Boolean(false)}});
  db.Execute(
      "INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 90, -30 FROM "
      "[Location] WHERE [Name] = 'D-1'");
  const double bottom_x = 200 + 100 * std::cos(M_PI / 6);
  struct {
    bool traces, base;
  } const cases[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    SetVarBool("SECLOC_OPTIONS", "PLOT_LOG_TRACES", c.traces);
    SetVarBool("SECLOC_OPTIONS", "PLOT_LOG_TRACES_SYM", c.base);
    auto frame = make_frame();
    const QColor blue(Qt::blue);
    EXPECT_EQ(at(*frame, 200, 150), blue) << "the collar";
    EXPECT_EQ(at(*frame, 240, 150) == blue, c.traces) << c.traces;
    EXPECT_EQ(at(*frame, bottom_x, 150, 0, 2) == blue, c.base) << c.base;
    EXPECT_EQ(frame->local_pts.size(), 7u) << "S-1 .. S-4, B-1, C-3 and D-1, not the disabled A-2";
  }
  // The base symbol only comes with the traces.
  SetVarBool("SECLOC_OPTIONS", "PLOT_LOG_TRACES", false);
  SetVarBool("SECLOC_OPTIONS", "PLOT_LOG_TRACES_SYM", true);
  EXPECT_FALSE(make_frame()->include_base_symbol);
}

TEST_P(IndexMapTest, LabelsAreCutToTheirLengthAndGetAYellowBackgroundOverARaster) {
  SetVarBool("SECLOC_OPTIONS", "LABEL_BOREHOLES", true);
  auto frame = make_frame();
  struct {
    int length;
    const char* name;
    const char* label;
  } const cases[] = {{8, "Borehole-123", "...hole-123"}, {0, "Borehole-123", "..."}, {12, "Borehole-123", "Borehole-123"},
                     {4, "S-1", "S-1"}};
  for (const auto& c : cases) {
    frame->max_length = c.length;
    EXPECT_EQ(frame->Map_Label(c.name), c.label) << c.length;
  }
  EXPECT_EQ(count_pixels(frame->Bitmap, Qt::yellow), 0);
  frame.reset();
  SetVarBool("SECLOC_OPTIONS", "DISPLAY_RASTER", true);
  SetVarFileName("SECLOC_OPTIONS", "RASTER_FILE", write_raster("Under.png"));
  SetVarInt("SECLOC_OPTIONS", "GEOREFERENCE", 1);
  SetVarFloat("SECLOC_OPTIONS", "MIN_X", 390);
  SetVarFloat("SECLOC_OPTIONS", "MIN_Y", 290);
  SetVarFloat("SECLOC_OPTIONS", "MAX_X", 400);
  SetVarFloat("SECLOC_OPTIONS", "MAX_Y", 300);
  frame = make_frame();
  EXPECT_GT(count_pixels(frame->Bitmap, Qt::yellow), 20);
  // S-1's label, below and right of its collar, is among them.
  const QRect label(static_cast<int>(frame->x_local(50)) + 4, static_cast<int>(frame->y_local(50)) + 1, 30, 12);
  EXPECT_GT(count_pixels(frame->Bitmap.copy(label), Qt::yellow), 5);
}

TEST_P(IndexMapTest, TheZoomRectangleEnlargesWhatWasDraggedAndAClickEnlargesTwofold) {
  auto frame = make_frame();
  QWidget* image = frame->MapImage;
  const Rectangle_Type whole = frame->Outer_Rect;
  const double whole_scale = frame->scale;

  // A drag that is only horizontal leaves the view as it was.
  frame->ZoomInAction->trigger();
  EXPECT_TRUE(frame->zoom_mode);
  const QPoint a(static_cast<int>(frame->x_local(100)), static_cast<int>(frame->y_local(100)));
  QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, a);
  EXPECT_TRUE(frame->zooming);
  QTest::mouseMove(image, a + QPoint(80, 0));
  QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, a + QPoint(80, 0));
  EXPECT_FALSE(frame->zoom_mode);
  EXPECT_DOUBLE_EQ(frame->Outer_Rect.X_Min, whole.X_Min);
  EXPECT_DOUBLE_EQ(frame->scale, whole_scale);
  EXPECT_TRUE(frame->points.empty()) << "a zoom is no vertex";

  // A dragged rectangle becomes the area shown.
  frame->ZoomInAction->trigger();
  const QPoint b(static_cast<int>(frame->x_local(300)), static_cast<int>(frame->y_local(250)));
  QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, b);
  QTest::mouseMove(image, a);
  QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, a);
  const double pixel = whole_scale / frame->ppi();
  EXPECT_NEAR(frame->Outer_Rect.X_Min, 100, pixel);
  EXPECT_NEAR(frame->Outer_Rect.X_Max, 300, pixel);
  EXPECT_NEAR(frame->Outer_Rect.Y_Min, 100, pixel);
  EXPECT_NEAR(frame->Outer_Rect.Y_Max, 250, pixel);
  EXPECT_EQ(frame->PromptPanel->text(), "Click on starting point ...");

  // Zoom Out shows the whole project; a click in zoom mode enlarges twofold
  // about the point clicked.
  frame->ZoomOutAction->trigger();
  EXPECT_DOUBLE_EQ(frame->Outer_Rect.X_Min, whole.X_Min);
  frame->ZoomInAction->trigger();
  const QPoint c(static_cast<int>(frame->x_local(200)), static_cast<int>(frame->y_local(150)));
  QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, c);
  EXPECT_NEAR(frame->scale, whole_scale / 2, whole_scale * 0.01);
  EXPECT_NEAR((frame->Outer_Rect.X_Min + frame->Outer_Rect.X_Max) / 2, 200, 2 * pixel);
  EXPECT_NEAR((frame->Outer_Rect.Y_Min + frame->Outer_Rect.Y_Max) / 2, 150, 2 * pixel);
}

TEST_P(IndexMapTest, TheBoreholeUnderTheCursorIsMarkedForSnappingAndTheStatusShowsTheCursor) {
  auto frame = make_frame();
  frame->SnapCb->setChecked(true);
  QWidget* image = frame->MapImage;
  const QPoint s1(static_cast<int>(frame->x_local(50)), static_cast<int>(frame->y_local(50)));
  QTest::mouseMove(image, s1 + QPoint(10, 10));
  EXPECT_TRUE(frame->Snap_Marker_Shown());
  EXPECT_EQ(frame->last_snap, s1);
  const QStringList parts = frame->StatusPanel->text().split(' ', Qt::SkipEmptyParts);
  ASSERT_EQ(parts.size(), 6) << frame->StatusPanel->text().toStdString();
  EXPECT_EQ(parts[0], "X");
  const double pixel = frame->scale / frame->ppi();
  EXPECT_NEAR(parts[2].toDouble(), 50 + 10 * pixel, pixel);
  EXPECT_NEAR(parts[5].toDouble(), 50 - 10 * pixel, pixel);
  // Far from every collar the marker goes.
  QTest::mouseMove(image, s1 + QPoint(60, -60));
  EXPECT_FALSE(frame->Snap_Marker_Shown());
  EXPECT_EQ(frame->last_snap.x(), -1);
  // Without the Snap box nothing is marked.
  frame->SnapCb->setChecked(false);
  QTest::mouseMove(image, s1);
  EXPECT_FALSE(frame->Snap_Marker_Shown());
}

TEST_P(IndexMapTest, ForcedSnappingHidesTheSnapBoxAndWithNothingElseToShowTheWholePanel) {
  SetVarBool("FENCELOC", "SNAP", false);
  auto frame = make_frame(true);
  EXPECT_TRUE(frame->SnapPanel->isHidden());
  EXPECT_TRUE(frame->Get_Snap_To());
  EXPECT_TRUE(frame->FlowPanel->isHidden()) << "the section frame shows neither swath nor truncation";
  frame = make_frame(false);
  EXPECT_FALSE(frame->FlowPanel->isHidden());
  EXPECT_FALSE(frame->Get_Snap_To());
  frame->SnapCb->setChecked(true);
  EXPECT_FALSE(frame->save_data()) << "nothing picked: the command must not run";
  EXPECT_TRUE(GetVarBool("FENCELOC", "SNAP", false));
}

TEST_P(IndexMapTest, ThePickedPointsAreWrittenAsATabDelimitedFile) {
  auto frame = make_frame();
  frame->add_vertex(10, 20);
  frame->add_vertex(300, 280.5);
  const std::string file = Current_Project_Folder() + "/Traverse.tab";
  ASSERT_TRUE(frame->Export_Ascii(file));
  std::ifstream in(file);
  std::string line;
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::stringstream cells_in(line);
    for (std::string cell; std::getline(cells_in, cell, '\t');) cells.push_back(cell);
    rows.push_back(cells);
  }
  // One row a point, x and y its last two cells.
  ASSERT_EQ(rows.size(), 2u);
  const auto& first = rows[0];
  const auto& second = rows[1];
  ASSERT_GE(first.size(), 2u);
  EXPECT_DOUBLE_EQ(std::stod(first[first.size() - 2]), 10);
  EXPECT_DOUBLE_EQ(std::stod(first.back()), 20);
  EXPECT_DOUBLE_EQ(std::stod(second.back()), 280.5);
}

INSTANTIATE_TEST_SUITE_P(SQLite, IndexMapTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
