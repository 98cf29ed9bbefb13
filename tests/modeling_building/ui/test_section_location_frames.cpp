/*
 * Checks how the location frames turn clicks, stored sections and saved tables into a traverse,
 * and what they draw around it. A test first fills or empties the stored section, because a new
 * frame starts from it; clicks then edit the frame's points, and only save_data writes them back.
 * Messages raised on the way collect in the boxes that said() searches. The outline tests at the
 * end reuse the same helpers under a suite of their own.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QTableWidget>
#include <QTest>

#include "core/program_variables.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"
#include "model_building/section_engines/section_traverse.h"
#include "model_building/ui/section_location_frame.h"
#include "modeling_building/diagram_sample_project.h"

namespace ov_test {
namespace {

// The location frames on the diagram sample (X 0-400, Y 0-300; S-1 at
// (50, 50) ... S-4 at (350, 250)), clicked as a user clicks the map.
class LocationFrameTest : public DiagramProjectTest {
 protected:
  // A template because the same steps serve both the section frame and the continuous profile
  // frame. The frame is sized and shown before Initialize, and the pending events are run so that
  // the layout has settled when a test asks for pixel positions.
  template <class Frame>
  std::unique_ptr<Frame> make_frame() {
    auto frame = std::make_unique<Frame>(nullptr);
    frame->resize(900, 600);
    frame->show();
    frame->Initialize();
    QCoreApplication::processEvents();
    return frame;
  }
  static void click(TIndexMapFrame& frame, double x, double y) {
    QTest::mouseClick(frame.MapImage, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::lround(frame.x_local(x))),
                             static_cast<int>(std::lround(frame.y_local(y)))));
  }
  // Clicks land on whole pixels: a vertex is within a pixel of the click.
  static double pixel(const TIndexMapFrame& frame) { return frame.scale / frame.ppi(); }
  // Whether an error box said the text.
  bool said(const std::string& text) const {
    // Searches every box raised so far in the test, by part of a line, so a match does not tell
    // which box came last; tests that care look at face.boxes.back() as well.
    for (const TZardozBox& box : face.boxes)
      for (const std::string& line : box.lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_P(LocationFrameTest, ClicksDrawTheTraverseWhichUndoClearAndSaveEdit) {
  dm->WriteSection({});
  auto frame = make_frame<TSectionLocationFrame>();
  EXPECT_EQ(frame->PromptPanel->text(), "Click on a section vertex ...");
  EXPECT_FALSE(frame->SwathPanel->isVisible());
  EXPECT_EQ(frame->VertexGroup->title(), "Vertices (0)");
  // The grid keeps one numbered row even with no vertices, the number padded to five characters.
  EXPECT_EQ(frame->VertexGrid->item(0, 0)->text(), "    1");

  SetVarBool("FENCELOC", "SNAP", false);
  frame->SnapCb->setChecked(false);
  click(*frame, 100, 100);
  click(*frame, 100, 100);  // the same point again adds nothing
  click(*frame, 200, 150);
  click(*frame, 300, 100);
  // Four clicks give three points, since the repeated one at (100, 100) is dropped.
  ASSERT_EQ(frame->points.size(), 3u);
  EXPECT_EQ(frame->VertexGroup->title(), "Vertices (3)");
  EXPECT_EQ(frame->VertexGrid->item(2, 0)->text(), "    3");
  const double tolerance = pixel(*frame);
  EXPECT_NEAR(frame->points[1].x, 200, tolerance);
  EXPECT_NEAR(frame->points[1].y, 150, tolerance);

  // Undo takes off the last vertex, (300, 100), and leaves two points, the fewest that save_data
  // accepts.
  frame->UndoAction->trigger();
  ASSERT_EQ(frame->points.size(), 2u);
  ASSERT_TRUE(frame->save_data());
  const std::vector<xy_type> stored = dm->ReadSection();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_DOUBLE_EQ(stored[1].x, frame->points[1].x);

  frame->ClearAction->trigger();
  EXPECT_TRUE(frame->points.empty());
  EXPECT_EQ(frame->VertexGrid->rowCount(), 1);
  EXPECT_FALSE(frame->save_data());
  EXPECT_TRUE(said("Less than 2 points selected."));
  // An empty selection is a warning, with no Halt button.
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().type, mtWarning);
  EXPECT_EQ(face.boxes.back().caption, "Warning!");
  EXPECT_FALSE(face.boxes.back().halt_button);
  EXPECT_EQ(dm->ReadSection().size(), 2u) << "a refused save leaves the stored traverse alone";
}

TEST_P(LocationFrameTest, SnappedClicksTakeTheCollarAndPointsOutsideTheProjectArePulledIn) {
  dm->WriteSection({});
  auto frame = make_frame<TSectionLocationFrame>();
  frame->SnapCb->setChecked(true);
  click(*frame, 56, 47);  // near S-1
  click(*frame, 52, 53);  // S-1 again: refused
  ASSERT_EQ(frame->points.size(), 1u);
  // A snapped point takes the collar's own coordinates, so it is compared exactly and needs no
  // pixel tolerance.
  EXPECT_DOUBLE_EQ(frame->points[0].x, 50);
  EXPECT_DOUBLE_EQ(frame->points[0].y, 50);

  frame->SnapCb->setChecked(false);
  frame->points.clear();
  // Added directly, since x -50 lies outside the part of the map that can be clicked. The segment
  // runs level at y 150, so cutting it at the project's west edge moves (-50, 150) to (0, 150) and
  // leaves (50, 150) as it was.
  frame->points.add_point(-50, 150, false);
  frame->points.add_point(50, 150, false);
  ASSERT_TRUE(frame->save_data());
  EXPECT_EQ(dm->ReadSection(), (std::vector<xy_type>{{0, 150}, {50, 150}}));
  EXPECT_TRUE(said("One or more section endpoints outside the project area."));
  EXPECT_TRUE(said("Section truncated accordingly."));
  // A note: an information box with no Halt button.
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().type, mtInformation);
  EXPECT_EQ(face.boxes.back().caption, "Information:");
  EXPECT_FALSE(face.boxes.back().halt_button);
  // Saving also stores the state of the Snap box. The fallback is true, so only a stored false
  // passes.
  EXPECT_TRUE(GetVarBool("FENCELOC", "SNAP", true) == false);
}

TEST_P(LocationFrameTest, ATraverseSavedAsATableIsImportedIntoTheSectionAndShownAgain) {
  ov_point_object line;
  line.add_point(10, 20, false);
  line.add_point(300, 280, false);
  // The round trip runs from points to a table, to a named table in the database, back through a
  // new table object into the section, and from there into a frame.
  std::unique_ptr<TCustomMiscTable> table = Vertices_To_Table(line);
  ASSERT_TRUE(table);
  table->SaveAsTable("North Line", &dm->ADOConnection1);
  // With the section emptied first, the points read below can only come from the import.
  dm->WriteSection({});

  TXYCoordinate stored;
  stored.Load("North Line", &dm->ADOConnection1);
  Load_Vertices_From_Table(stored);
  EXPECT_EQ(dm->ReadSection(), (std::vector<xy_type>{{10, 20}, {300, 280}}));
  auto frame = make_frame<TSectionLocationFrame>();
  EXPECT_EQ(frame->VertexGroup->title(), "Vertices (2)");
  // The second vertex's X, written with the one decimal that a project of this size gets.
  EXPECT_EQ(frame->VertexGrid->item(1, 1)->text().toStdString(), "300.0");
}

TEST_P(LocationFrameTest, TheProfileFrameShowsAndStoresTheSwathAndDrawsIt) {
  dm->WriteSection({{50, 150}, {200, 150}, {350, 250}});
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 30);
  auto frame = make_frame<TContProfileLocationFrame>();
  EXPECT_TRUE(frame->SwathPanel->isVisible());
  EXPECT_DOUBLE_EQ(frame->Swath->value(), 30);
  const QImage with_swath = frame->MapImage->grab().toImage();
  // Counts clearly blue pixels by threshold rather than by exact colour, so pixels slightly
  // blended at the edge of a line still count.
  auto blue_pixels = [](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (const QColor c = image.pixelColor(x, y); c.blue() > 200 && c.red() < 90 && c.green() < 90) ++count;
    return count;
  };
  EXPECT_GT(blue_pixels(with_swath), 50);
  // Changing the value is enough to change the drawing: grab() renders the map again, and no save
  // or new Initialize is needed.
  frame->Swath->setValue(0);
  EXPECT_EQ(blue_pixels(frame->MapImage->grab().toImage()), 0) << "no swath, only the traverse";
  frame->Swath->setValue(45);
  ASSERT_TRUE(frame->save_data());
  EXPECT_DOUBLE_EQ(GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0), 45);
}

TEST_P(LocationFrameTest, ZoomingKeepsThePointUnderTheCursorAndClicksStillLandOnTheMap) {
  dm->WriteSection({});
  auto frame = make_frame<TSectionLocationFrame>();
  frame->SnapCb->setChecked(false);
  const QPointF cursor(frame->x_local(300), frame->y_local(200));
  const double units_per_inch = frame->scale;
  // A factor of 2 halves the map units per inch, so a view at 60 units per inch goes to 30, while
  // the map point under the cursor stays in place.
  frame->Zoom_At(2, cursor.x(), cursor.y());
  const xy_type under = frame->map_point(cursor.x(), cursor.y());
  // The pixel's own map point moved by less than a pixel of the first view.
  EXPECT_NEAR(under.x, 300, pixel(*frame));
  EXPECT_NEAR(under.y, 200, pixel(*frame));
  EXPECT_NEAR(frame->scale, units_per_inch / 2, 1e-9);
  // click() converts through the frame's current transforms, so this lands correctly only if the
  // zoom updated them for both directions, map to pixel and pixel to map.
  click(*frame, 320, 210);
  ASSERT_EQ(frame->points.size(), 1u);
  EXPECT_NEAR(frame->points[0].x, 320, pixel(*frame));
  EXPECT_NEAR(frame->points[0].y, 210, pixel(*frame));
  frame->ZoomOutAction->trigger();
  EXPECT_NEAR(frame->scale, units_per_inch, 1e-9);
}

OV_DB_PROVIDERS(LocationFrameTest);

}  // namespace
}  // namespace ov_test

#include "core/project_file_names.h"
#include "modeling/grid/grd.h"

namespace ov_test {
namespace {

// A derived class gives these cases a suite name of their own, which can be instantiated for other
// providers than LocationFrameTest. The helpers are inherited, but the base suite's tests are not
// run again.
class LocationOutlineTest : public LocationFrameTest {};

// A grid's extents drawn in green over the map; a missing block model is
// named in an error box and the map is drawn without it.
TEST_P(LocationOutlineTest, TheGridOutlineIsDrawnAndAMissingModelIsReported) {
  const std::string grid_file = Current_Project_Folder() + "/Outline.OvGrd";
  {
    TGrd grid;
    // For each axis the minimum, maximum, spacing and node count: X runs 100 to 200 by 10, which
    // is 11 nodes, and Y runs 50 to 150 likewise. The points probed below follow from these
    // extents.
    grid.AllocateNewGrid({100, 200, 10, 11, 50, 150, 10, 11});
    grid.Initialize(1);
    ASSERT_TRUE(grid.Save(grid_file));
  }
  // Built by hand because make_frame would call Initialize at once, and here the outlines have to
  // be set before it.
  auto frame = std::make_unique<TSectionLocationFrame>(nullptr);
  frame->resize(900, 600);
  frame->show();
  frame->Set_Outlines(grid_file, Current_Project_Folder() + "/Gone.OvMod");
  EXPECT_TRUE(frame->include_grid_outline);
  frame->Initialize();
  QCoreApplication::processEvents();
  EXPECT_TRUE(said("Block model (" + Current_Project_Folder() + "/Gone.OvMod) file does not exist."));
  const QImage map = frame->MapImage->grab().toImage();
  // The line is drawn smoothed: some pixel within one of the point is green.
  const auto green_near = [&](double x, double y) {
    const int px = static_cast<int>(std::lround(frame->x_local(x))), py = static_cast<int>(std::lround(frame->y_local(y)));
    // Tries the nine pixels around the rounded position. The caller's points must lie well inside
    // the image, since the offsets are not checked against its borders.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const QColor c = map.pixelColor(px + dx, py + dy);
        if (c.green() > 200 && c.red() < 120 && c.blue() < 120) return true;
      }
    return false;
  };
  EXPECT_TRUE(green_near(150, 150));  // the outline's top edge
  EXPECT_TRUE(green_near(100, 100));  // its left edge
  // Shows that the extents are drawn as a line and not filled: (150, 100) is the centre of the
  // grid, 50 units from each edge.
  EXPECT_FALSE(green_near(150, 100));  // inside
  frame->Set_Outlines("", "");
  EXPECT_FALSE(frame->include_grid_outline);
}

// A TEST_P suite runs only for the values it is instantiated with, here SQLite alone.
INSTANTIATE_TEST_SUITE_P(SQLite, LocationOutlineTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
