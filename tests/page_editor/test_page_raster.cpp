#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "page_editor/page_raster.h"
#include "page_editor/render/page_painter.h"
#include "page_editor/ui/page_file_edit.h"
#include "page_editor/ui/page_raster_dialog.h"
#include "page_editor/ui/page_shape_dialogs.h"
#include "page_fixtures.h"

using namespace page_editor;
using page_test::AnsweringFace;
using page_test::PageFixture;
namespace fs = std::filesystem;

namespace {

// A picture whose left half is red and right half blue.
std::string Write_Png(const QTemporaryDir& dir, const char* name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (int y = 0; y < height; ++y)
    for (int x = width / 2; x < width; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
  const QString file = dir.filePath(QString::fromLatin1(name));
  EXPECT_TRUE(image.save(file, "PNG"));
  return file.toStdString();
}

void Write_Text(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A page drawn onto a white picture where one pixel is one inch100.
QImage Picture_Of(PageFixture& f, int width = 400, int height = 400) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter, 100, 100);
  TExportDraw scaler(&canvas, 100, 100, 100);
  f.page.Paint(scaler);
  return image;
}

template <class Kind>
Kind* Add(PageFixture& f, TOVGType type, const TRect& r) {
  auto object = std::make_unique<Kind>(&f.page, type, 0);
  object->SetRect(r);
  return static_cast<Kind*>(f.page.AddObject(std::move(object)));
}

class CountingRaster : public TOVRaster {
 public:
  using TOVRaster::TOVRaster;
  int builds = 0;
  bool DrawBitmap(TDraw& scaler, TOvGraphic& target) override {
    ++builds;
    return TOVRaster::DrawBitmap(scaler, target);
  }
};

struct RasterFixture : PageFixture {
  QTemporaryDir dir;
  RasterFixture() { add_layer("L", 0); }
};

}  // namespace

TEST(PageRaster, BestFitKeepsProportionsAtTheBoxTopLeftAndStretchFillsTheBox) {
  RasterFixture f;
  const std::string png = Write_Png(f.dir, "wide.png", 400, 200);
  TOVRaster* raster = Add<TOVRaster>(f, gtRaster, {0, 0, 300, 300});
  raster->FHorzMargins = raster->FVertMargins = 0;
  raster->FPen.Style = psClear;
  raster->SetFileName(png);
  raster->SetEmbedded(false);
  TOvGraphic target;
  TDraw scaler(nullptr, 100, 100, 100);
  ASSERT_TRUE(raster->DrawBitmap(scaler, target));
  EXPECT_EQ(target.Width(), 300);
  EXPECT_EQ(target.Height(), 150);
  QImage picture = Picture_Of(f);
  EXPECT_EQ(picture.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(290, 140), qRgb(0, 0, 255));
  EXPECT_EQ(picture.pixel(150, 200), qRgb(255, 255, 255));

  raster->FEqualScale = false;
  raster->FHorzMargins = 0.5;
  raster->FVertMargins = 0.25;
  raster->FChanged = true;
  ASSERT_TRUE(raster->DrawBitmap(scaler, target));
  EXPECT_EQ(target.Width(), 200);
  EXPECT_EQ(target.Height(), 250);
  picture = Picture_Of(f);
  EXPECT_EQ(picture.pixel(60, 30), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(240, 270), qRgb(0, 0, 255));
  EXPECT_EQ(picture.pixel(45, 30), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(150, 280), qRgb(255, 255, 255));

  // The transparent colour leaves the red half out; -1 draws every pixel.
  raster->FTransparentColor = 0x0000FF;
  raster->FChanged = true;
  EXPECT_EQ(Picture_Of(f).pixel(60, 30), qRgb(255, 255, 255));
  raster->FTransparentColor = -1;
  raster->FChanged = true;
  EXPECT_EQ(Picture_Of(f).pixel(60, 30), qRgb(255, 0, 0));
}

TEST(PageRaster, TheScreenImageIsRebuiltOnlyWhenTheZoomOrTheRasterChanges) {
  RasterFixture f;
  const std::string png = Write_Png(f.dir, "a.png", 40, 20);
  auto owned = std::make_unique<CountingRaster>(&f.page, gtRaster, 0);
  CountingRaster* raster = owned.get();
  raster->SetRect({0, 0, 100, 100});
  raster->SetFileName(png);
  raster->SetEmbedded(false);
  f.page.AddObject(std::move(owned));
  QImage image(200, 200, QImage::Format_RGB32);
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter, 96, 96);
  TDraw screen(&canvas, 100, 96, 96);
  f.page.Paint(screen);
  f.page.Paint(screen);
  EXPECT_EQ(raster->builds, 1);
  screen.FScaler = 200;
  f.page.Paint(screen);
  f.page.Paint(screen);
  EXPECT_EQ(raster->builds, 2);
  raster->EndResize(screen);
  raster->FBoundRect = {0, 0, 100, 100};
  f.page.Paint(screen);
  EXPECT_EQ(raster->builds, 3);
  // An export draws afresh and leaves the screen's image to be made again.
  TExportDraw picture(&canvas, 100, 96, 96);
  f.page.Paint(picture);
  f.page.Paint(screen);
  EXPECT_EQ(raster->builds, 5);
}

TEST(PageRaster, EmbeddingWorksOnATemporaryCopyThatGoesWithTheRaster) {
  RasterFixture f;
  const std::string png = Write_Png(f.dir, "Photo.png", 10, 10);
  std::string copy;
  {
    TOVRaster raster(&f.page, gtRaster, 0);
    raster.SetFileName(png);
    EXPECT_TRUE(raster.FChanged);
    raster.FChanged = false;
    // The same file again, in other letters or not, is no change.
    raster.SetFileName(png);
    EXPECT_FALSE(raster.FChanged);
    raster.SetEmbedded(true);
    copy = raster.FTempFile;
    EXPECT_NE(copy, png);
    EXPECT_EQ(fs::path(copy).extension(), ".png");
    EXPECT_TRUE(fs::exists(copy));
    raster.SetEmbedded(false);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(raster.FTempFile, png);
    raster.SetEmbedded(true);
    copy = raster.FTempFile;
  }
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(png));
}

TEST(PageRaster, RoundTripsByteForByteAndAnEmbeddedImageOutlivesItsFile) {
  RasterFixture f;
  const std::string linked_png = Write_Png(f.dir, "linked.png", 8, 4);
  const std::string embedded_png = Write_Png(f.dir, "embedded.png", 6, 6);
  std::unique_ptr<TOVRaster> linked = Create_Raster_For_File(&f.page, linked_png, 0, {10, 20, 110, 220}, false);
  ASSERT_TRUE(linked);
  linked->FTransparentColor = 0x00FF00;
  linked->FHorzMargins = 0.3;
  f.page.AddObject(std::move(linked));
  std::unique_ptr<TOVRaster> embedded = Create_Raster_For_File(&f.page, embedded_png, 0, {0, 0, 50, 60}, true);
  ASSERT_TRUE(embedded);
  f.page.AddObject(std::move(embedded));
  const std::string bytes = f.page.SaveToBytes();
  // The embedded image is stored under its bare name with its own bytes.
  EXPECT_NE(bytes.find("embedded.png"), std::string::npos);
  EXPECT_EQ(bytes.find(f.dir.path().toStdString() + "/embedded.png"), std::string::npos);
  EXPECT_NE(bytes.find(linked_png), std::string::npos);
  fs::remove(embedded_png);

  PageFixture g;
  ASSERT_TRUE(g.page.LoadFromBytes(bytes, "page", false));
  ASSERT_EQ(g.page.GObjects.Count(), 2);
  auto* again = dynamic_cast<TOVRaster*>(g.page.GObjects[1]);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->FEmbedded);
  EXPECT_TRUE(fs::exists(again->FTempFile));
  EXPECT_EQ(g.page.SaveToBytes(), bytes);

  // A linked image that has gone: the page's window asks whether to search
  // for it (declined here), and the raster is left out of the page.
  fs::remove(linked_png);
  {
    AnsweringFace no(TMessageAnswer::No);
    PageFixture h;
    h.page.Dialogs = &Page_Object_Dialogs();
    ASSERT_TRUE(h.page.LoadFromBytes(bytes, "page", false));
    EXPECT_EQ(h.page.GObjects.Count(), 1);
    EXPECT_NE(no.last_text.find("The file [" + linked_png + "] can't be found."), std::string::npos);
  }
  // A page loaded with no window asks nothing: the raster is left out as
  // after a No.
  AnsweringFace none(TMessageAnswer::Yes);
  PageFixture h;
  ASSERT_TRUE(h.page.LoadFromBytes(bytes, "page", false));
  EXPECT_EQ(h.page.GObjects.Count(), 1);
  EXPECT_EQ(none.last_text.find("can't be found"), std::string::npos);
}

TEST(PageRaster, ADamagedOrVanishedImageLeavesAnEmptyFrameWithItsReason) {
  RasterFixture f;
  const std::string bad = (fs::path(f.dir.path().toStdString()) / "bad.png").string();
  Write_Text(bad, "this is no picture");
  TOVRaster* raster = Add<TOVRaster>(f, gtRaster, {0, 0, 300, 300});
  raster->SetFileName(bad);
  raster->SetEmbedded(false);
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter, 100, 100);
  TDraw screen(&canvas, 100, 100, 100);
  f.page.Paint(screen);
  EXPECT_NE(raster->FDrawError.find("cannot be read"), std::string::npos);
  // The frame is drawn.
  EXPECT_NE(image.pixel(0, 150), qRgb(255, 255, 255));
  fs::remove(bad);
  f.page.Paint(screen);
  EXPECT_EQ(raster->FDrawError, "Error: The file \"" + bad + "\" cannot be found.");
}

TEST(PageRaster, APrinterBandGetsTheImageAtThePrinterResolution) {
  RasterFixture f;
  const std::string png = Write_Png(f.dir, "p.png", 20, 10);
  TOVRaster* raster = Add<TOVRaster>(f, gtRaster, {100, 100, 300, 200});
  raster->FHorzMargins = raster->FVertMargins = 0;
  raster->FPen.Style = psClear;
  raster->SetFileName(png);
  raster->SetEmbedded(false);
  // A 3 x 2 inch printer page at 50 dots per inch, one band.
  QImage page(150, 100, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  TPrinterGeometry printer{50, 50, 150, 100, {0, 0}};
  TPrinterDraw scaler(printer, Image_Band_Maker(painter));
  f.page.Paint(scaler);
  scaler.NextTile();
  painter.end();
  // 2 x 1 inches from (1, 1) inch: 100 x 50 dots from (50, 50).
  EXPECT_EQ(page_test::Inked(page), QRect(50, 50, 100, 50));
  EXPECT_EQ(page.pixel(60, 60), qRgb(255, 0, 0));
  EXPECT_EQ(page.pixel(140, 90), qRgb(0, 0, 255));
}

// --- Geo-referenced raster ---

namespace {

struct WorldFixture : RasterFixture {
  std::string png, pgw;
  WorldFixture() {
    png = Write_Png(dir, "map.png", 100, 50);
    pgw = (fs::path(png).parent_path() / "map.pgw").string();
    Write_Text(pgw, "1\n0\n0\n-1\n100\n900\n");
  }
  TOVWorldRaster* add_world(bool embedded) {
    TOVWorldRaster* world = Add<TOVWorldRaster>(*this, gtWorldRaster, {0, 0, 1000, 500});
    world->FHorzMargins = world->FVertMargins = 0;
    world->SetFileName(png);
    world->SetWorldName(pgw);
    world->SetEmbedded(embedded);
    return world;
  }
};

double Number_After(const QString& text, const QString& label, int index) {
  const QRegularExpression pattern(QRegularExpression::escape(label) +
                                   R"(\s*\(\s*([-0-9.]+)\s*,\s*([-0-9.]+)\s*\))");
  const QRegularExpressionMatch match = pattern.match(text);
  EXPECT_TRUE(match.hasMatch()) << label.toStdString() << "\n" << text.toStdString();
  return match.captured(index).toDouble();
}

}  // namespace

TEST(PageWorldRaster, TheGroundExtentIsWhereGdalPutsTheImage) {
  WorldFixture f;
  TOVWorldRaster* world = f.add_world(false);
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  ASSERT_TRUE(world->GetWorldCoords(f.png, f.pgw, x_min, x_max, y_min, y_max));
  QProcess gdal;
  gdal.start("gdalinfo", {QString::fromStdString(f.png)});
  ASSERT_TRUE(gdal.waitForFinished(60000));
  const QString info = QString::fromUtf8(gdal.readAllStandardOutput());
  EXPECT_DOUBLE_EQ(x_min, Number_After(info, "Upper Left", 1));
  EXPECT_DOUBLE_EQ(y_max, Number_After(info, "Upper Left", 2));
  EXPECT_DOUBLE_EQ(x_max, Number_After(info, "Lower Right", 1));
  EXPECT_DOUBLE_EQ(y_min, Number_After(info, "Lower Right", 2));
  EXPECT_DOUBLE_EQ(x_max - x_min, 100);
  EXPECT_DOUBLE_EQ(y_max - y_min, 50);

  EXPECT_FALSE(world->GetWorldCoords(f.png, f.pgw + ".gone", x_min, x_max, y_min, y_max));
  Write_Text(f.pgw, "1\n0\n0\n-1\nnot a number\n900\n");
  try {
    world->GetWorldCoords(f.png, f.pgw, x_min, x_max, y_min, y_max);
    ADD_FAILURE() << "a bad world file was read";
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "Error line 5 : invalid World File [" + f.pgw + "]");
  }
}

TEST(PageWorldRaster, TheImageIsDrawnAtItsMapScaleWhateverTheRectangle) {
  WorldFixture f;
  TOVWorldRaster* world = f.add_world(false);
  world->FScale = 10;  // ground units per inch: 100 units are 10 inches
  TOvGraphic target;
  TDraw screen(nullptr, 100, 96, 96);
  ASSERT_TRUE(world->DrawBitmap(screen, target));
  EXPECT_EQ(target.Width(), 960);
  EXPECT_EQ(target.Height(), 480);
  world->FScale = 1000;
  ASSERT_TRUE(world->DrawBitmap(screen, target));
  EXPECT_EQ(target.Width(), 10);
  // Less than a pixel draws nothing.
  world->FScale = 1E6;
  EXPECT_FALSE(world->DrawBitmap(screen, target));

  // Drawn on a picture with the rectangle's top-left corner as the image's.
  world->FScale = 50;  // 2 x 1 inches
  world->FPen.Style = psClear;
  world->FChanged = true;
  EXPECT_EQ(page_test::Inked(Picture_Of(f, 1200, 600)), QRect(0, 0, 200, 100));
}

TEST(PageWorldRaster, RotationTermsShearTheImageOntoAWhiteBackground) {
  WorldFixture f;
  Write_Text(f.pgw, "1\n0.5\n0.25\n-1\n100\n900\n");
  const TWorldBitmap world(f.png, clWhite, f.pgw);
  EXPECT_TRUE(world.ValidWorldFile);
  // Corners (100, 0) -> (100, -25) and (0, 50) -> (25, 50): 125 x 75 pixels.
  EXPECT_EQ(world.Image.Width(), 125);
  EXPECT_EQ(world.Image.Height(), 75);
  EXPECT_EQ(world.offset.X, 0);
  EXPECT_EQ(world.offset.Y, 25);
  EXPECT_EQ(world.Image.Pixel(0, 0), clWhite);
  EXPECT_EQ(world.Image.Pixel(124, 74), clWhite);
  EXPECT_EQ(world.Image.Pixel(0, 25), 0x0000FF);
  // An unreadable world file is the identity.
  Write_Text(f.pgw, "rubbish\n");
  const TWorldBitmap plain(f.png, clWhite, f.pgw);
  EXPECT_FALSE(plain.ValidWorldFile);
  EXPECT_EQ(plain.Image.Width(), 100);
}

TEST(PageWorldRaster, AnEmbeddedWorldRasterStoresTheWorldFileFirstAndRoundTrips) {
  WorldFixture f;
  TOVWorldRaster* world = f.add_world(true);
  world->FScale = 2500;
  const std::string bytes = f.page.SaveToBytes();
  const std::size_t first = bytes.find("EMBEDDED");
  ASSERT_NE(first, std::string::npos);
  const std::size_t second = bytes.find("EMBEDDED", first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(bytes.find("EMBEDDED", second + 1), std::string::npos);
  EXPECT_NE(bytes.substr(first, second - first).find("-1\n100\n900"), std::string::npos);
  EXPECT_NE(bytes.find("\x89PNG", second), std::string::npos);
  std::string world_copy = world->FTempWorld;
  fs::remove(f.png);
  fs::remove(f.pgw);

  PageFixture g;
  ASSERT_TRUE(g.page.LoadFromBytes(bytes, "page", false));
  ASSERT_EQ(g.page.GObjects.Count(), 1);
  auto* again = dynamic_cast<TOVWorldRaster*>(g.page.GObjects[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_DOUBLE_EQ(again->FScale, 2500);
  EXPECT_TRUE(again->Loaded());
  EXPECT_EQ(g.page.SaveToBytes(), bytes);
  f.page.GObjects.Clear();
  EXPECT_FALSE(fs::exists(world_copy));
}

// --- Dialogs ---

TEST(PageRasterDialogs, TheRasterDialogFillsAppliesAndRefusesAMissingLinkedFile) {
  RasterFixture f;
  f.page.FUnits = uCM;
  const std::string png = Write_Png(f.dir, "d.png", 10, 10);
  TOVRaster* raster = Add<TOVRaster>(f, gtRaster, {0, 0, 100, 100});
  raster->SetFileName(png);
  raster->SetEmbedded(false);
  TRasterOptionsFrm dialog(nullptr, *raster);
  EXPECT_EQ(dialog.windowTitle(), "Raster Options");
  EXPECT_NEAR(dialog.HorzEd->value(), 0.12 * 2.54, 1E-6);
  EXPECT_TRUE(dialog.LinkRb->isChecked());
  EXPECT_TRUE(dialog.FileEd->isEnabled());
  EXPECT_FALSE(dialog.TransparentBtn->isEnabled());
  dialog.StretchRb->setChecked(true);
  dialog.HorzEd->setValue(2.54);
  dialog.TransparentCb->setChecked(true);
  dialog.EmbedRb->setChecked(true);
  EXPECT_FALSE(dialog.FileEd->isEnabled());
  dialog.OKBtn->click();
  EXPECT_FALSE(raster->FEqualScale);
  EXPECT_DOUBLE_EQ(raster->FHorzMargins, 1.0);
  EXPECT_TRUE(raster->FEmbedded);
  EXPECT_NE(raster->FTransparentColor, -1);

  dialog.LinkRb->setChecked(true);
  dialog.FileEd->SetFileName(png + ".gone");
  AnsweringFace ok(TMessageAnswer::Ok);
  dialog.OKBtn->click();
  EXPECT_EQ(ok.last_text, "You must select a valid image file.");
  EXPECT_TRUE(raster->FEmbedded);
}

TEST(PageRasterDialogs, AutoScaleFitsTheWholeImageAndApplyChecksTheFiles) {
  WorldFixture f;
  TOVWorldRaster* world = f.add_world(false);
  TWorldOptionsFrm dialog(nullptr, *world);
  EXPECT_EQ(dialog.windowTitle(), "World Options");
  EXPECT_TRUE(dialog.AutoScaleBtn->isEnabled());
  dialog.AutoScaleBtn->click();
  // 100 x 50 ground units in 10 x 5 inches.
  EXPECT_NEAR(dialog.ScaleEd->value(), 10, 1E-9);
  dialog.UnitsCmb->setCurrentIndex(1);
  dialog.AutoScaleBtn->click();
  EXPECT_NEAR(dialog.ScaleEd->value(), 3.937008, 1E-6);
  dialog.OKBtn->click();
  EXPECT_EQ(world->FUnits, uCM);
  EXPECT_NEAR(world->FScale, 10, 1E-5);

  AnsweringFace ok(TMessageAnswer::Ok);
  dialog.WorldEd->SetFileName(f.pgw + ".gone");
  dialog.OKBtn->click();
  EXPECT_EQ(ok.last_text, "You must select a valid world file.");
  dialog.WorldEd->SetFileName(f.pgw);
  dialog.ScaleEd->setValue(0);
  dialog.OKBtn->click();
  EXPECT_EQ(ok.last_text, "The scale must be gretaer than 0.");
}
