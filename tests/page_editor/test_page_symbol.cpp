#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "graphics_tables/ui/color_button.h"
#include "page_editor/page_symbol.h"
#include "page_editor/render/page_painter.h"
#include "page_editor/ui/page_shape_dialogs.h"
#include "page_editor/ui/page_symbol_dialog.h"
#include "page_fixtures.h"

using namespace page_editor;
using page_test::PageFixture;

namespace {

std::string Shipped_Symbols() {
  const char* tables = std::getenv("OV_TABLES");
  return (std::filesystem::path(tables ? tables : "tables") / "ov_sym.sym").string();
}

TOVSymbol* Add_Symbol(PageFixture& f, const TRect& r) {
  auto symbol = std::make_unique<TOVSymbol>(&f.page, gtSymbol, 0);
  symbol->SetRect(r);
  return static_cast<TOVSymbol*>(f.page.AddObject(std::move(symbol)));
}

QImage Painted(PageFixture& f, int zoom_dpi) {
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter, zoom_dpi, zoom_dpi);
  TDraw scaler(&canvas, 100, zoom_dpi, zoom_dpi);
  f.page.Paint(scaler);
  return image;
}

}  // namespace

TEST(PageSymbol, ShapesSitSquareInTheMarginedBox) {
  PageFixture f;
  f.add_layer("L", 0);
  TOVSymbol* symbol = Add_Symbol(f, {0, 0, 200, 100});
  // A new symbol has no outline and no fill of its rectangle.
  EXPECT_EQ(symbol->FPen.Style, psClear);
  EXPECT_EQ(symbol->FBrushStyle, bsClear);
  symbol->FSymbolType = stCircle;
  symbol->FSymColor = 0x0000FF;
  TDraw scaler(nullptr, 100, 100, 100);  // one pixel is one inch100
  const TRect box = symbol->Symbol_Box(scaler);
  // 2 x 1 inch less 0.12 inch all round, squared: a 0.76 inch circle in the middle.
  EXPECT_EQ(box.Left, 62);
  EXPECT_EQ(box.Right, 138);
  EXPECT_EQ(box.Top, 12);
  EXPECT_EQ(box.Bottom, 88);
  const QRect inked = page_test::Inked(Painted(f, 100));
  EXPECT_NEAR(inked.left(), 62, 1);
  EXPECT_NEAR(inked.width(), 76, 2);
  EXPECT_NEAR(inked.top(), 12, 1);

  symbol->FSymbolType = stFilledTriangle;
  symbol->FSymFillColor = 0x00FF00;
  const QImage triangle = Painted(f, 100);
  EXPECT_EQ(triangle.pixel(100, 70), qRgb(0, 255, 0));
  EXPECT_EQ(triangle.pixel(66, 20), qRgb(255, 255, 255));

  symbol->SetSymbolIndex(0);
  symbol->SetSymbolIndex(1001);
  EXPECT_EQ(symbol->FSymbolIndex, 1);
  symbol->SetSymbolIndex(1000);
  EXPECT_EQ(symbol->FSymbolIndex, 1000);
}

TEST(PageSymbol, VectorSymbolsStretchUnlessScalesAreEqual) {
  PageFixture f;
  f.add_layer("L", 0);
  f.page.SymbolTable = Shipped_Symbols();
  ASSERT_TRUE(std::filesystem::exists(f.page.SymbolTable));
  TOVSymbol* symbol = Add_Symbol(f, {0, 0, 250, 100});
  symbol->FSymbolType = stVantorel;
  symbol->FSymbolIndex = 1;
  symbol->FEqualScale = false;
  const QRect stretched = page_test::Inked(Painted(f, 100));
  ASSERT_FALSE(stretched.isEmpty());
  // The box is 226 x 76: the symbol's own extent fills it less a pixel.
  EXPECT_GT(stretched.width(), 215);
  EXPECT_GT(stretched.height(), 66);
  symbol->FEqualScale = true;
  const QRect equal = page_test::Inked(Painted(f, 100));
  ASSERT_FALSE(equal.isEmpty());
  EXPECT_LT(equal.width(), stretched.width() - 50);
}

TEST(PageSymbol, RecordRoundTripAndTheDialog) {
  PageFixture f;
  f.add_layer("L", 0);
  f.page.Dialogs = &Page_Object_Dialogs();
  TOVSymbol* symbol = Add_Symbol(f, {10, 20, 110, 120});
  symbol->FSymbolType = stFilledSquare;
  symbol->FSymbolIndex = 33;
  symbol->FSymColor = 255;
  symbol->FSymFillColor = 65280;
  symbol->FAngle = 30;
  symbol->FSideMargin = 5;
  symbol->FTopMargin = 7;
  const std::string bytes = f.page.SaveToBytes();
  PageFixture g;
  ASSERT_TRUE(g.page.LoadFromBytes(bytes, "symbols", false));
  ASSERT_EQ(g.page.GObjects.Count(), 1);
  const auto* loaded = dynamic_cast<TOVSymbol*>(g.page.GObjects[0]);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->FSymbolType, stFilledSquare);
  EXPECT_EQ(loaded->FSymbolIndex, 33);
  EXPECT_EQ(loaded->FSymColor, 255);
  EXPECT_EQ(loaded->FSymFillColor, 65280);
  EXPECT_EQ(loaded->FAngle, 30);
  EXPECT_EQ(loaded->FTopMargin, 7);
  EXPECT_EQ(loaded->FBoundRect.Bottom, 120);
  EXPECT_EQ(loaded->FHandleList.Count(), 8);
  EXPECT_EQ(g.page.SaveToBytes(), bytes);

  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TSymbolFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Symbol Options"));
    EXPECT_TRUE(dialog->FillGroup->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->IndexGroup->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->EqualScaleCb->isEnabled());
    dialog->TypeList->setCurrentRow(stVantorel);
    EXPECT_FALSE(dialog->FillGroup->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->IndexGroup->isVisibleTo(dialog));
    EXPECT_EQ(dialog->IndexEd->maximum(), 1000);
    EXPECT_EQ(dialog->IndexEd->minimum(), 1);
    dialog->IndexEd->setValue(12);
    dialog->LineColorBtn->Set_Color(0xFF0000);
    dialog->EqualScaleCb->setChecked(false);
    dialog->OKBtn->click();
    dialog->CancelBtn->click();
  });
  ASSERT_TRUE(symbol->OptionsDialog({0, 0}));
  EXPECT_EQ(symbol->FSymbolType, stVantorel);
  EXPECT_EQ(symbol->FSymbolIndex, 12);
  EXPECT_FALSE(symbol->FEqualScale);
  // The next symbol starts where this one was left.
  TOVSymbol next(&f.page, gtSymbol, 0);
  EXPECT_EQ(next.FSymbolIndex, 12);
  EXPECT_EQ(next.FSymColor, 0xFF0000);
  EXPECT_FALSE(next.FEqualScale);
  EXPECT_EQ(next.FTopMargin, 7);
}
