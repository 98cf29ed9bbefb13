/*
 * Runs the built program on small scripts in a separate process, then loads the plots it wrote
 * into this process and compares their rasters by layer name and bounds. The two sides meet only
 * in files on disk, so a failing exit code and an absent output file are the signs of a refused
 * run. The steps depend on their order: the first script writes Raster.Ov2D, and the later clip
 * outside the plot reads that same file.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

#include "plot2d/gprime.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/recording_surface.h"
#include "plot2d/sc_raster.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

class RasterPlotBatchTest : public ov_test::PlotTest {
 protected:
  // Runs the script with the program in batch mode; its exit code.
  int run(const fs::path& script) {
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // The child keeps the rest of this environment. Without these three it cannot pick up a
    // desktop's display or the platform plugin chosen for the tests, so the run does not depend on
    // where it is started.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString(script.string())});
    // False if the program could not be started as well as after two minutes. The -1 then fails a
    // check for 0, and the QProcess destructor kills a program that is still running.
    if (!program.waitForFinished(120000)) return -1;
    return program.exitCode();
  }
  // The rasters of a plot file, with their layer names.
  std::vector<std::pair<std::string, Rectangle_Type>> rasters(const fs::path& file) {
    auto* surface = new ov_test::TRecordingSurface(std::make_shared<ov_test::TFixedMeasurer>(), symbol_file());
    TGPrime plot(surface, true);
    // An ASSERT cannot be used in a function that returns a value, so a failed load is recorded
    // here and the caller's check of the count stops the test.
    EXPECT_TRUE(plot.LoadFromFile(file.string())) << file;
    std::vector<std::pair<std::string, Rectangle_Type>> found;
    for (TSCBase* item : plot.Items())
      if (auto* raster = dynamic_cast<TSCRaster*>(item)) {
        EXPECT_TRUE(raster->fStretch);
        EXPECT_NE(raster->raster, nullptr);
        // Name and bounds are stored by value, because the plot and its items are gone when the
        // list is returned.
        found.emplace_back(raster->LayerName(), raster->fBounds);
      }
    return found;
  }
};

TEST_F(RasterPlotBatchTest, an_image_becomes_a_map_and_the_map_is_clipped_from_a_script) {
  const fs::path project = file("Site");
  fs::create_directories(project);
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(QColor(10, 120, 200));
  ASSERT_TRUE(image.save(QString::fromStdString((project / "site.png").string())));
  // The second command reads the plot written by the first. RECTANGLE_DIMENSIONS is defined again
  // between them, so each EXECUTE works with the values that stand at that point: 1000 to 1400 for
  // the image, 1100 to 1200 for the clip.
  ov_test::write_file(project / "run.ocl",
                      "DEFINE: BACKGROUND FILE_NAME site.png\r\n"
                      "DEFINE: IMAGE_LOCATION METHOD 3\r\n"
                      "DEFINE: RECTANGLE_DIMENSIONS X_MIN 1000\r\nDEFINE: RECTANGLE_DIMENSIONS X_MAX 1400\r\n"
                      "DEFINE: RECTANGLE_DIMENSIONS Y_MIN 500\r\nDEFINE: RECTANGLE_DIMENSIONS Y_MAX 700\r\n"
                      "DEFINE: GENERAL 2D_OUTPUT Raster.Ov2D\r\n"
                      "EXECUTE: bitmap_single_2_orv\r\n"
                      "DEFINE: CLIP INPUT_FILE Raster.Ov2D\r\n"
                      "DEFINE: RECTANGLE_DIMENSIONS X_MIN 1100\r\nDEFINE: RECTANGLE_DIMENSIONS X_MAX 1200\r\n"
                      "DEFINE: RECTANGLE_DIMENSIONS Y_MIN 0\r\nDEFINE: RECTANGLE_DIMENSIONS Y_MAX 600\r\n"
                      "DEFINE: GENERAL 2D_OUTPUT Clipped.Ov2D\r\n"
                      "EXECUTE: clip\r\n");
  // Fatal, since everything below reads the files of this run.
  ASSERT_EQ(run(project / "run.ocl"), 0);

  // The image spans the rectangle whatever its pixel size, on a layer
  // named after its file.
  const auto whole = rasters(project / "Raster.Ov2D");
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].first, "site.png");
  EXPECT_DOUBLE_EQ(whole[0].second.X_Min, 1000);
  EXPECT_DOUBLE_EQ(whole[0].second.X_Max, 1400);
  EXPECT_DOUBLE_EQ(whole[0].second.Y_Min, 500);
  EXPECT_DOUBLE_EQ(whole[0].second.Y_Max, 700);
  // The clip keeps the part inside the rectangle.
  const auto clipped = rasters(project / "Clipped.Ov2D");
  ASSERT_EQ(clipped.size(), 1u);
  // The result is the overlap of both rectangles. In X, 1100 to 1200 lies within 1000 to 1400 and
  // is kept whole; in Y, 0 to 600 meets 500 to 700, so the lower edge stays the image's 500 and
  // the upper becomes 600.
  EXPECT_NEAR(clipped[0].second.X_Min, 1100, 1E-6);
  EXPECT_NEAR(clipped[0].second.X_Max, 1200, 1E-6);
  EXPECT_NEAR(clipped[0].second.Y_Min, 500, 1E-6);
  EXPECT_NEAR(clipped[0].second.Y_Max, 600, 1E-6);

  // A rectangle beside the plot keeps nothing: the run fails and writes no
  // plot; so does a missing image.
  ov_test::write_file(project / "outside.ocl",
                      "DEFINE: CLIP INPUT_FILE Raster.Ov2D\r\n"
                      "DEFINE: RECTANGLE_DIMENSIONS X_MIN 5000\r\nDEFINE: RECTANGLE_DIMENSIONS X_MAX 6000\r\n"
                      "DEFINE: GENERAL 2D_OUTPUT Outside.Ov2D\r\n"
                      "EXECUTE: clip\r\n");
  EXPECT_NE(run(project / "outside.ocl"), 0);
  // No earlier script uses this name, so the file could come only from the refused run.
  EXPECT_FALSE(fs::exists(project / "Outside.Ov2D"));
  ov_test::write_file(project / "missing.ocl",
                      "DEFINE: BACKGROUND FILE_NAME nowhere.png\r\n"
                      "DEFINE: GENERAL 2D_OUTPUT Missing.Ov2D\r\n"
                      "EXECUTE: bitmap_single_2_orv\r\n");
  EXPECT_NE(run(project / "missing.ocl"), 0);
  EXPECT_FALSE(fs::exists(project / "Missing.Ov2D"));
}

}  // namespace
