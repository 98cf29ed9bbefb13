#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "page_editor/page_text.h"
#include "page_editor/render/page_painter.h"
#include "page_editor/ui/page_shape_dialogs.h"
#include "page_editor/ui/page_text_dialog.h"
#include "page_fixtures.h"

using namespace page_editor;
using page_test::AnsweringFace;
using page_test::PageFixture;

namespace {

QImage Painted(PageFixture& f) {
  QImage image(500, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQPainterPageCanvas canvas(painter, 96, 96);
  f.page.ScreenDraw->Canvas = &canvas;
  f.page.Paint(*f.page.ScreenDraw);
  f.page.ScreenDraw->Canvas = nullptr;
  return image;
}

template <class Kind>
Kind* Add_Text(PageFixture& f, TOVGType kind, const std::string& text) {
  auto object = std::make_unique<Kind>(&f.page, kind, 0);
  object->Text = text;
  return static_cast<Kind*>(f.page.AddObject(std::move(object)));
}

}  // namespace

TEST(PageText, BoxesTurnAboutTheAnchor) {
  PageFixture f;
  auto* text = Add_Text<TOVText>(f, gtText, "abcde");
  text->FPen.Style = psClear;
  text->FBrushStyle = bsClear;
  text->SetAngle(90);
  // Upright at 90 degrees: (x1, y0) turns to (O.x + (y0 - O.y), O.y - (x1 - O.x)).
  TOVText::TLayout up = text->Layout({100, 100}, 50, 10, 5);
  EXPECT_EQ(up.corners[0].X, 100);
  EXPECT_EQ(up.corners[0].Y, 100);
  EXPECT_EQ(up.corners[1].X, 100);
  EXPECT_EQ(up.corners[1].Y, 50);
  EXPECT_EQ(up.corners[2].X, 110);
  EXPECT_EQ(up.corners[2].Y, 50);

  // A centred text with a visible box: margins of w / (2 x characters).
  text->SetAngle(0);
  text->FHAlign = 1;
  text->FBrushStyle = bsSolid;
  const TOVText::TLayout boxed = text->Layout({200, 100}, 100, 12, 10);
  EXPECT_EQ(boxed.corners[0].X, 200 - 50 - 5);
  EXPECT_EQ(boxed.corners[1].X, 200 + 50 + 5);

  // Baseline: from one text height above the anchor down to it.
  text->FHAlign = 0;
  text->FVAlign = 2;
  const TOVText::TLayout base = text->Layout({10, 100}, 40, 12, 4);
  EXPECT_EQ(base.corners[0].Y, 88);
  EXPECT_EQ(base.corners[3].Y, 100);
  EXPECT_EQ(base.text_point.Y, 100);
  // Centre: the text point itself moves up by half the height.
  text->FVAlign = 1;
  EXPECT_EQ(text->Layout({10, 100}, 40, 12, 4).text_point.Y, 94);
}

TEST(PageText, DrawnTextsAndBlocks) {
  PageFixture f;
  f.add_layer("L", 0);
  auto* block = Add_Text<TOVTextBlock>(f, gtTextBlock, "A block of words that wraps over more than one line here");
  block->SetRect({10, 10, 200, 400});
  auto* text = Add_Text<TOVText>(f, gtText, "Upwards");
  text->XY = {400, 300};
  text->SetAngle(90);
  text->FFont.Size = 14;
  // No box: only the letters are inked.
  text->FPen.Style = psClear;
  QImage image = Painted(f);
  // The block ends below its last line, however tall it was drawn.
  EXPECT_LT(block->FBoundRect.Bottom, 150);
  EXPECT_GT(block->FBoundRect.Bottom, 40);
  EXPECT_EQ(block->FHandleList.GetHandle(4).y, block->FBoundRect.Bottom);
  // The text reads upwards from its anchor: taller than wide, above it.
  const QRect inked = page_test::Inked(image.copy(300, 0, 200, 400));
  ASSERT_FALSE(inked.isEmpty());
  EXPECT_GT(inked.height(), 2 * inked.width());
  EXPECT_LE(inked.bottom(), 288 + 1);
  EXPECT_GE(300 + inked.left(), 384 - 1);
  // Its handles are the turned box; it is hit inside the box only.
  TDraw scaler(nullptr, 100, 96, 96);
  EXPECT_LT(text->FBoundRect.Top, text->XY.Y - 20);
  EXPECT_TRUE(text->MouseOn(384 + 5, 288 - 20, scaler));
  EXPECT_FALSE(text->MouseOn(384 - 30, 288 - 20, scaler));
  text->Move(10, 20);
  EXPECT_EQ(text->XY.Y, 320);
}

TEST(PageText, RecordsRoundTripAndEmptyTextsAreDropped) {
  PageFixture f;
  f.add_layer("L", 0);
  auto* block = Add_Text<TOVTextBlock>(f, gtTextBlock, "First line\r\nSecond line");
  block->SetRect({10, 10, 300, 200});
  block->FFont = {"Liberation Serif", 14, 3, 255};
  auto* text = Add_Text<TOVText>(f, gtText, "Label \xC3\xA9");
  text->XY = {500, 600};
  text->SetAngle(30);
  text->FHAlign = 2;
  Painted(f);  // places the text's box
  const std::string bytes = f.page.SaveToBytes();
  PageFixture g;
  ASSERT_TRUE(g.page.LoadFromBytes(bytes, "texts", false));
  ASSERT_EQ(g.page.GObjects.Count(), 2);
  const auto* loaded_block = dynamic_cast<TOVTextBlock*>(g.page.GObjects[0]);
  ASSERT_NE(loaded_block, nullptr);
  EXPECT_EQ(loaded_block->Text, "First line\r\nSecond line");
  EXPECT_EQ(loaded_block->FFont.Name, "Liberation Serif");
  EXPECT_EQ(loaded_block->FFont.Style, 3);
  const auto* loaded_text = dynamic_cast<TOVText*>(g.page.GObjects[1]);
  ASSERT_NE(loaded_text, nullptr);
  EXPECT_EQ(loaded_text->XY.X, 500);
  EXPECT_EQ(loaded_text->FAngle, 30);
  EXPECT_EQ(loaded_text->FHAlign, 2);
  EXPECT_EQ(loaded_text->FBoundRect.Left, text->FBoundRect.Left);
  // Saved again before any drawing, the page is byte for byte the same.
  EXPECT_EQ(g.page.SaveToBytes(), bytes);

  // A text without text is not kept.
  Add_Text<TOVText>(f, gtText, "");
  PageFixture h;
  ASSERT_TRUE(h.page.LoadFromBytes(f.page.SaveToBytes(), "texts", false));
  EXPECT_EQ(h.page.GObjects.Count(), 2);
}

TEST(PageText, DialogChecksAndApplies) {
  PageFixture f;
  f.add_layer("L", 0);
  f.page.Dialogs = &Page_Object_Dialogs();
  auto* text = Add_Text<TOVText>(f, gtText, "");
  AnsweringFace face(TMessageAnswer::Ok);
  QTimer::singleShot(0, [&face] {
    auto* dialog = qobject_cast<TTextOptionsFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->TextEd, nullptr);
    dialog->OKBtn->click();
    EXPECT_EQ(face.last_text, "There is no text entered.");
    dialog->TextEd->setText(QStringLiteral("North"));
    dialog->SizeCmb->setCurrentText(QStringLiteral("12pt"));
    dialog->OKBtn->click();
    EXPECT_EQ(face.last_text, "\"12pt\" is not a valid font size.");
    dialog->SizeCmb->setCurrentText(QStringLiteral("20"));
    dialog->StyleCmb->setCurrentIndex(3);
    dialog->AngleEd->setValue(45);
    dialog->OKBtn->click();
    dialog->CancelBtn->click();
  });
  ASSERT_TRUE(text->OptionsDialog({0, 0}));
  EXPECT_EQ(text->Text, "North");
  EXPECT_EQ(text->FFont.Size, 20);
  EXPECT_EQ(text->FFont.Style, 3);
  EXPECT_EQ(text->FAngle, 45);
  EXPECT_EQ(Editor_Settings().Draw.FontSize, 20);
  EXPECT_EQ(Editor_Settings().Draw.FontStyle, 3);

  // A block: the memo's lines; closing a block that never got text fails.
  auto* block = Add_Text<TOVTextBlock>(f, gtTextBlock, "");
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TTextOptionsFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->TextEd, nullptr);
    EXPECT_FALSE(dialog->AngleEd->isVisibleTo(dialog));
    dialog->CancelBtn->click();
  });
  EXPECT_FALSE(block->OptionsDialog({0, 0}));
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TTextOptionsFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->TextMemo->setPlainText(QStringLiteral("one\ntwo"));
    dialog->OKBtn->click();
    dialog->CancelBtn->click();
  });
  ASSERT_TRUE(block->OptionsDialog({0, 0}));
  EXPECT_EQ(block->Text, "one\r\ntwo");
}
