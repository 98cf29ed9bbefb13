#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

#include "page_editor/page_scenaro.h"
#include "page_editor/page_script.h"
#include "page_editor/render/page_painter.h"
#include "page_editor/ui/page_file_edit.h"
#include "page_editor/ui/page_scenaro_dialog.h"
#include "page_fixtures.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/render/plot_rendering.h"

using namespace page_editor;
using page_test::AnsweringFace;
using page_test::PageFixture;
namespace fs = std::filesystem;

namespace {

const TColor Red = 0x0000FF;
const TColor Yellow = 0x00FFFF;

// A plot 1000 x 500 units: the left half red, the right half yellow.
struct PlotFixture : PageFixture {
  QTemporaryDir dir;
  std::string plot_file;
  PlotFixture() {
    add_layer("L", 0);
    const char* tables = std::getenv("OV_TABLES");
    page.SymbolTable = (fs::path(tables ? tables : "tables") / "ov_sym.sym").string();
    // The program makes its plot documents with its own tables.
    page_test::Use_Plot_Documents(page.SymbolTable);
    plot_file = dir.filePath("map.Ov2D").toStdString();
    EXPECT_TRUE(page_test::Write_Two_Colour_Plot(plot_file, page.SymbolTable, 1000, 500));
  }
  TOVScenaro* add_plot(const TRect& r) {
    std::unique_ptr<TOVScenaro> plot = Create_Scenaro_For_File(&page, plot_file, 0, r);
    EXPECT_TRUE(plot);
    return static_cast<TOVScenaro*>(page.AddObject(std::move(plot)));
  }
  ~PlotFixture() { page_test::Stop_Plot_Documents(); }
  QImage paint(int width, int height, int dpi = 96) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TQPainterPageCanvas canvas(painter, dpi, dpi);
    TDraw screen(&canvas, 100, dpi, dpi);
    page.Paint(screen);
    return image;
  }
};

QRgb Rgb(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

TEST(PageScenaro, FittedScalesFollowTheRectangleAndThePlotSitsOnItsLowerLeftCorner) {
  PlotFixture f;
  TOVScenaro* plot = f.add_plot({0, 0, 1000, 500});
  EXPECT_DOUBLE_EQ(plot->FOrvHeader.X_Max - plot->FOrvHeader.X_Min, 1000);
  EXPECT_DOUBLE_EQ(plot->FOrvHeader.Y_Max - plot->FOrvHeader.Y_Min, 500);
  plot->FEqualScale = false;
  f.paint(1000, 500);
  EXPECT_NEAR(plot->FXScale, 1010 / 9.99, 1E-9);
  EXPECT_NEAR(plot->FYScale, 505 / 4.99, 1E-9);
  EXPECT_NEAR(plot->FVertExag, plot->FXScale / plot->FYScale, 1E-12);
  plot->FEqualScale = true;
  plot->FChanged = true;
  const QImage image = f.paint(1000, 500);
  EXPECT_NEAR(plot->FXScale, 505 / 4.99, 1E-9);
  EXPECT_DOUBLE_EQ(plot->FYScale, plot->FXScale);
  // Half a percent in from the lower-left corner, 1000 units at about 101.2
  // units per inch: red up to about 474 pixels, yellow beyond.
  EXPECT_EQ(image.pixel(100, 400), Rgb(Red));
  EXPECT_EQ(image.pixel(800, 400), Rgb(Yellow));
  EXPECT_EQ(image.pixel(970, 400), qRgb(255, 255, 255));

  // Black and white.
  plot->FMono = true;
  plot->FChanged = true;
  EXPECT_EQ(f.paint(1000, 500).pixel(100, 400), qRgb(0, 0, 0));
}

TEST(PageScenaro, TheScreenPictureIsKeptAndHugePicturesAreMadeAtAFraction) {
  PlotFixture f;
  TOVScenaro* plot = f.add_plot({0, 0, 1000, 500});
  f.paint(1000, 500);
  const TOvGraphic* first = plot->FBitmap.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 961);
  EXPECT_EQ(first->Height(), 481);
  f.paint(1000, 500);
  EXPECT_EQ(plot->FBitmap.get(), first);

  TOvGraphic huge;
  EXPECT_EQ(plot->Prepare_Bitmap(huge, 12000, 9000), 2);
  EXPECT_TRUE(plot->FOverZoom);
  EXPECT_EQ(huge.Width(), 6000);
  EXPECT_EQ(huge.Height(), 4500);
  EXPECT_EQ(plot->Prepare_Bitmap(huge, 100, 50), 1);
  EXPECT_FALSE(plot->FOverZoom);
}

TEST(PageScenaro, AScriptLinePlacesAnEmbeddedPlot) {
  PlotFixture f;
  TOVRScripter script(&f.page, 0);
  ASSERT_TRUE(script.Load_Lines({"BEGIN_OVR_SCRIPT", "SCENARO: " + f.plot_file + ", 100, 200, 300, 150, No"}));
  std::unique_ptr<TOVGObject> object = script.GetNextObject();
  ASSERT_NE(object, nullptr);
  auto* plot = dynamic_cast<TOVScenaro*>(object.get());
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->FEmbedded);
  EXPECT_NE(plot->FTempFile, f.plot_file);
  EXPECT_FALSE(plot->FEqualScale);
  EXPECT_EQ(plot->FBoundRect.Left, 100);
  EXPECT_EQ(plot->FBoundRect.Bottom, 350);
  EXPECT_DOUBLE_EQ(plot->FOrvHeader.X_Max, 1000);
}

TEST(PageScenaro, AnOldPlotShowsThePlaceholder) {
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter);
  TPagePlotRequest request;
  request.Placeholder = true;
  request.Width = 200;
  request.Height = 100;
  TOvGraphic target;
  canvas.RenderPlot(request, target);
  ASSERT_EQ(target.Width(), 200);
  EXPECT_EQ(target.Pixel(1, 50), clRed);
  EXPECT_EQ(target.Pixel(198, 50), clRed);
  EXPECT_EQ(target.Pixel(20, 20), clWhite);
}

TEST(PageScenaro, RoundTripsAndAnEmbeddedPlotOutlivesItsFile) {
  PlotFixture f;
  TOVScenaro* linked = f.add_plot({0, 0, 500, 300});
  linked->FAutoScale = false;
  linked->FXScale = 250.5;
  linked->FHorzMargins = 0.25;
  TOVScenaro* embedded = f.add_plot({100, 400, 600, 700});
  embedded->SetEmbedded(true);
  embedded->SetFixedPatternScale(true);
  embedded->SetHorzPatScale(2.5);
  const std::string bytes = f.page.SaveToBytes();
  EXPECT_NE(bytes.find(f.plot_file), std::string::npos);

  PageFixture g;
  ASSERT_TRUE(g.page.LoadFromBytes(bytes, "page", false));
  ASSERT_EQ(g.page.GObjects.Count(), 2);
  EXPECT_EQ(g.page.SaveToBytes(), bytes);

  // The plot file goes: the linked object is left out (after declining to
  // search), the embedded one still draws from its own copy.
  fs::remove(f.plot_file);
  AnsweringFace no(TMessageAnswer::No);
  PageFixture h;
  h.add_layer("L", 0);
  ASSERT_TRUE(h.page.LoadFromBytes(bytes, "page", false));
  ASSERT_EQ(h.page.GObjects.Count(), 1);
  auto* again = dynamic_cast<TOVScenaro*>(h.page.GObjects[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->FEmbedded);
  EXPECT_DOUBLE_EQ(again->FHorzPatScale, 2.5);
  QImage image(700, 800, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    TQPainterPageCanvas canvas(painter, 96, 96);
    TDraw screen(&canvas, 100, 96, 96);
    h.page.Paint(screen);
  }
  EXPECT_EQ(image.pixel(200, 600), Rgb(Red));

  // ... but its dialog cannot be applied until a current plot file is chosen.
  TScenaroFrm dialog(nullptr, *again);
  dialog.OKBtn->click();
  EXPECT_EQ(no.last_text, "map.Ov2D is not a current version Scenaro file.\n\nOpen in Scenaro2D to convert.");
}

TEST(PageScenaro, TheDialogKeepsScalesAndExaggerationInStepAndShowsTheView) {
  PlotFixture f;
  TOVScenaro* plot = f.add_plot({0, 0, 1000, 500});
  TScenaroFrm dialog(nullptr, *plot);
  EXPECT_EQ(dialog.windowTitle(), "Scenaro Options");
  EXPECT_TRUE(dialog.BestFitRb->isChecked());
  EXPECT_FALSE(dialog.XScaleEd->isEnabled());
  EXPECT_TRUE(dialog.ViewMemo->toPlainText().startsWith("Best Fit\n\nScale in Units/Inches\nX Scale = 100.000000"));
  dialog.CustomRb->setChecked(true);
  EXPECT_TRUE(dialog.XScaleEd->isEnabled());
  dialog.XScaleEd->setValue(100);
  dialog.ExagEd->setValue(2);
  EXPECT_DOUBLE_EQ(dialog.YScaleEd->value(), 50);
  dialog.YScaleEd->setValue(25);
  EXPECT_DOUBLE_EQ(dialog.ExagEd->value(), 4);
  dialog.UnitsCmb->setCurrentIndex(1);
  dialog.OKBtn->click();
  EXPECT_FALSE(plot->FAutoScale);
  EXPECT_DOUBLE_EQ(plot->FXScale, 254);
  EXPECT_DOUBLE_EQ(plot->FYScale, 63.5);
  EXPECT_EQ(plot->FUnits, uCM);
  EXPECT_TRUE(dialog.ViewMemo->toPlainText().startsWith("Custom\n\nScale in Units/CM's\nX Scale = 100.000000"));
  EXPECT_TRUE(dialog.ViewMemo->toPlainText().endsWith("Vert. Exag. = 4.0000"));

  AnsweringFace ok(TMessageAnswer::Ok);
  dialog.ExagEd->setValue(0);
  dialog.OKBtn->click();
  EXPECT_EQ(ok.last_text, "Must be greater than 0.");
  dialog.LinkRb->setChecked(true);
  dialog.FileEd->SetFileName(f.plot_file + ".gone");
  dialog.OKBtn->click();
  EXPECT_EQ(ok.last_text, "Invalid filename.");
}
