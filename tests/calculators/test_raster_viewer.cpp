/*
 * Checks sharpening on a tiny picture by pixel value, then drives the image viewer with its resize
 * and save dialogs in this process, setting widgets and calling their handlers directly. The
 * dialogs only collect choices: the test hands the accepted size or settings to the viewer, which
 * changes or saves the picture. The saved TIFF is judged from outside by gdalinfo, which must be
 * on the path.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>

#include <filesystem>
#include <memory>

#include "calculators/raster_sharpen.h"
#include "calculators/ui/raster_viewer.h"
#include "commands/settings_fixture.h"
#include "graphics_tables/raster_functions.h"

namespace {

namespace fs = std::filesystem;

TEST(RasterSharpen, an_edge_gets_steeper_and_a_flat_area_stays) {
  std::vector<std::uint32_t> pixels(9 * 3);
  // All three rows are equal, so the only contrast is between columns 3 and 4. The checks read the
  // middle row, where index 9 + x is column x, and its lowest byte, which is enough for a grey.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) pixels[y * 9 + x] = x < 4 ? 0xFF646464u : 0xFFC8C8C8u;  // 100 | 200 grey
  TOvGraphic picture = TOvGraphic::From_ARGB32(9, 3, pixels.data());
  Sharpen_Graphic(picture, 25);  // f = 0.5
  const std::vector<std::uint32_t> sharpened = picture.Pixels_ARGB32();
  EXPECT_EQ(sharpened[9 + 0] & 0xFF, 100u);            // flat stays
  EXPECT_EQ(sharpened[9 + 3] & 0xFF, 50u);             // 100 + 0.5 (100 - 200)
  EXPECT_EQ(sharpened[9 + 4] & 0xFF, 250u);            // 200 + 0.5 (200 - 100)
  // Works on the already sharpened picture, where 50 now stands beside 250. By the same formula 50
  // + f (50 - 250) falls below 0 once f exceeds 0.25, so the channel must stop at 0 and not wrap
  // round.
  Sharpen_Graphic(picture, 100);
  EXPECT_EQ(picture.Pixels_ARGB32()[9 + 3] & 0xFF, 0u);  // clamped
}

class RasterViewerTest : public ov_test::SettingsTest {
 protected:
  // Writes a picture of one colour into the test's project folder. The name is fixed, so a second
  // call in one test replaces the first file.
  fs::path picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 90));
    const fs::path file = project / "photo.jpg";
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "JPG", 90));
    return file;
  }
};

// The viewer opens with room for a picture, within a 1366 x 768 screen.
TEST_F(RasterViewerTest, the_viewer_opens_large_enough_for_a_picture_and_fits_a_laptop_screen) {
  auto* viewer = new TOVImageViewerFrm;
  viewer->show();
  // Delivers the pending show and layout events, so that the sizes read below are those of the
  // opened window.
  QApplication::processEvents();
  EXPECT_GE(viewer->width(), 640);
  EXPECT_GE(viewer->height(), 480);
  EXPECT_LE(viewer->width(), 1366);
  EXPECT_LE(viewer->height(), 768 - 60);
  viewer->close();
}

TEST_F(RasterViewerTest, resize_keeps_the_aspect_and_undo_restores_once) {
  auto* viewer = new TOVImageViewerFrm;
  ASSERT_TRUE(viewer->Open_File(picture(400, 300).string()));
  EXPECT_EQ(viewer->Status->text(), "400w x 300h");
  EXPECT_FALSE(viewer->Undo_Action->isEnabled());
  TResizeFrm dialog(400, 300, 5, viewer);
  dialog.NewWidthEd->setText("200");
  // Setting the text from code does not emit editingFinished, so the handler for leaving the field
  // is called by hand. It derives the height from the original aspect: 200 * 300 / 400 = 150.
  dialog.Width_Exit();
  EXPECT_EQ(dialog.NewHeightEd->text(), "150");
  dialog.accept();
  viewer->Resize_To(dialog.NewWidth, dialog.NewHeight, dialog.SFilter);
  EXPECT_EQ(viewer->Status->text(), "200w x 150h");
  EXPECT_TRUE(viewer->Modified);
  EXPECT_TRUE(viewer->Undo_Action->isEnabled());
  viewer->Undo();
  EXPECT_EQ(viewer->Status->text(), "400w x 300h");
  // One undo uses up the only stored step.
  EXPECT_FALSE(viewer->Undo_Action->isEnabled());
  viewer->Modified = false;
  viewer->close();
}

TEST_F(RasterViewerTest, a_jpeg_saved_as_tiff_uses_the_tiff_settings) {
  auto* viewer = new TOVImageViewerFrm;
  ASSERT_TRUE(viewer->Open_File(picture(64, 32).string()));
  // A CCITT compression is refused for a colour format: the dialog stays on
  // its TIFF page.
  TSaveOptionsFrm options(viewer->Save_Settings, viewer);
  // The enum value serves as the button's id in its group; button() returns null for an id that
  // the group does not have.
  options.TIFF_Compression->button(tcGroup4)->setChecked(true);
  options.accept();
  // A refused accept leaves the result at its initial value, which equals Rejected.
  EXPECT_EQ(options.result(), QDialog::Rejected);
  EXPECT_EQ(options.Pages->currentIndex(), 1);
  options.TIFF_Compression->button(tcLZW)->setChecked(true);
  options.TIFF_Format->button(ifGray256)->setChecked(true);
  options.accept();
  ASSERT_EQ(options.result(), QDialog::Accepted);
  // Save_To takes nothing but a path, so the choices must be put in the viewer before the call.
  viewer->Save_Settings = options.Settings();
  const fs::path tiff = project / "photo.tif";
  ASSERT_TRUE(viewer->Save_To(tiff.string()));
  QProcess gdal;
  gdal.start("gdalinfo", {QString::fromStdString(tiff.string())});
  ASSERT_TRUE(gdal.waitForFinished(60000));
  const QString info = QString::fromUtf8(gdal.readAllStandardOutput());
  EXPECT_TRUE(info.contains("Size is 64, 32")) << info.toStdString();
  EXPECT_TRUE(info.contains("COMPRESSION=LZW")) << info.toStdString();
  // A first band without a second shows that the 256-grey format was used; an RGB file would list
  // three bands.
  EXPECT_TRUE(info.contains("Band 1 Block=")) << info.toStdString();
  EXPECT_FALSE(info.contains("Band 2 ")) << info.toStdString();
  viewer->close();
}

}  // namespace
