#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <deque>

#include "core/ov_memory_stream.h"
#include "graphics_fixture.h"
#include "graphics_tables/pattern_graphics.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/ui/clipboard_streams.h"
#include "graphics_tables/ui/pattern_designer.h"
#include "widget_events.h"

using ov_test::click;
using ov_test::drag;
using ov_test::GraphicsTest;
using ov_test::pixel_color;

namespace {

// A designer on a 600 x 600 pixel design area: 4 pixels a grid step of
// 100 units is 40 pixels.
class DesignerTest : public GraphicsTest {
 protected:
  TPatternList library;
  std::unique_ptr<TDesignerFrm> form;

  void SetUp() override {
    GraphicsTest::SetUp();
    library.PadPatterns(3);
    auto* line = new TPatLine(library.GetItem(2));
    line->AddPoint({0, 0});
    line->AddPoint({1500, 1500});
    library.GetItem(2)->Add(line);
    form = std::make_unique<TDesignerFrm>();
    form->patterns = &library;
    form->patindex = 1;
    form->DesignPB->setFixedSize(600, 600);
    form->show();
  }
  void TearDown() override {
    form.reset();
    GraphicsTest::TearDown();
  }
  QWidget* area() const { return form->DesignPB; }
  // The pixel of a design point.
  static QPoint at(int x, int y) { return QPoint(x * 600 / 1500, 600 - y * 600 / 1500); }
  TBaseGraphic* element(int index) const { return form->Pat.GetGraphic(index); }
  void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(form->DensityEd, &event);
  }
};

using TPairs = std::vector<std::pair<int, int>>;

TPairs Vertices(const TBaseGraphic* element) {
  TPairs pairs;
  for (const TPoint& p : element->VertexArray()) pairs.emplace_back(p.X, p.Y);
  return pairs;
}

bool Has_Drawing(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (pixel_color(image, x, y) != 0xFFFFFF) return true;
  return false;
}

}  // namespace

TEST_F(DesignerTest, pixels_map_to_design_units_and_snap_to_the_grid) {
  QPoint pixel(200, 200);
  const TPoint plain = form->Design_Point(pixel, false);
  EXPECT_EQ(plain.X, 500);
  EXPECT_EQ(plain.Y, 1000);
  pixel = QPoint(215, 200);
  const TPoint snapped = form->Design_Point(pixel, true);
  EXPECT_EQ(snapped.X, 500);
  EXPECT_EQ(snapped.Y, 1000);
  EXPECT_EQ(pixel, QPoint(200, 200));
  ov_test::mouse(area(), QEvent::MouseMove, QPoint(215, 200));
  EXPECT_EQ(form->CoordPnl->text(), "5.38, 10.00");
  EXPECT_EQ(form->windowTitle(), "Pattern Index 1");
}

TEST_F(DesignerTest, tools_draw_circles_rectangles_lines_and_polygons) {
  // A plain click with a rectangle tool: 40 x 40 units around the point.
  form->Set_Draw_Mode(dmRect);
  click(area(), at(500, 500));
  ASSERT_EQ(form->Pat.Count(), 1);
  EXPECT_EQ(element(0)->gType, gxRect);
  EXPECT_EQ(Vertices(element(0)), (TPairs{{480, 480}, {520, 520}}));
  EXPECT_EQ(element(0)->FillStyle, bsClear);

  // A filled circle dragged up and to the left: corners ordered, snapped, width 1.
  form->LineWdEd->setValue(4);
  form->Tools->button(dmFillCircle)->click();
  drag(area(), at(1010, 590), at(690, 1210));
  ASSERT_EQ(form->Pat.Count(), 2);
  EXPECT_EQ(element(1)->gType, gxCircle);
  EXPECT_EQ(Vertices(element(1)), (TPairs{{700, 600}, {1000, 1200}}));
  EXPECT_EQ(element(1)->FillStyle, bsSolid);
  EXPECT_EQ(element(1)->LineWidth, 1);

  // Line: drag A-B, drag B-C, click: one polyline A-B-C in the open width.
  form->Set_Draw_Mode(dmLine);
  drag(area(), at(100, 100), at(400, 100));
  drag(area(), at(400, 100), at(400, 400));
  click(area(), at(400, 400));
  ASSERT_EQ(form->Pat.Count(), 3);
  EXPECT_EQ(element(2)->gType, gxLine);
  EXPECT_EQ(Vertices(element(2)), (TPairs{{100, 100}, {400, 100}, {400, 400}}));
  EXPECT_EQ(element(2)->LineWidth, 4);
  EXPECT_EQ(form->Current_Element, nullptr);
  // A click right after the first press leaves no element.
  click(area(), at(1200, 1200));
  EXPECT_EQ(form->Pat.Count(), 3);

  // Filled polygon of three strokes; changing the tool ends a figure of one vertex.
  form->Set_Draw_Mode(dmFillPoly);
  drag(area(), at(0, 0), at(300, 0));
  drag(area(), at(300, 0), at(300, 300));
  click(area(), at(300, 300));
  ASSERT_EQ(form->Pat.Count(), 4);
  EXPECT_EQ(element(3)->gType, gxPoly);
  EXPECT_EQ(element(3)->VCount(), 3);
  EXPECT_EQ(element(3)->FillStyle, bsSolid);
  ov_test::mouse(area(), QEvent::MouseButtonPress, at(800, 800));
  form->Set_Draw_Mode(dmSelect);
  EXPECT_EQ(form->Pat.Count(), 4);

  // The design area shows the elements; the preview tiles them.
  const QImage picture = area()->grab().toImage();
  EXPECT_EQ(pixel_color(picture, at(850, 900).x(), at(850, 900).y()), clNavy);
  EXPECT_TRUE(Has_Drawing(form->PreviewBitmap));
}

TEST_F(DesignerTest, the_select_tool_bands_moves_resizes_and_deletes) {
  form->Set_Draw_Mode(dmRect);
  drag(area(), at(100, 100), at(300, 300));
  drag(area(), at(800, 800), at(1000, 1000));
  form->Set_Draw_Mode(dmSelect);
  TBaseGraphic* first = element(0);
  TBaseGraphic* second = element(1);

  // A band around the first rectangle selects it alone.
  drag(area(), at(50, 50), at(400, 400));
  ASSERT_EQ(form->Select.Count(), 1);
  EXPECT_EQ(form->Select.GetGraphic(0), first);
  EXPECT_TRUE(form->Copy_Action->isEnabled());
  // A drag on it moves it by whole grid steps (snap on).
  drag(area(), at(200, 310), at(420, 310));
  EXPECT_EQ(Vertices(first), (TPairs{{300, 100}, {500, 300}}));
  // A drag on a corner handle resizes, snapped to the grid.
  drag(area(), at(500, 300), at(610, 410));
  EXPECT_EQ(Vertices(first), (TPairs{{300, 100}, {600, 400}}));

  // Arrow keys: 10 units, 100 with Alt, 50 with Ctrl (also with Alt).
  key(Qt::Key_Left);
  key(Qt::Key_Up, Qt::AltModifier);
  key(Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(first->GetVertices(0).X, 290);
  EXPECT_EQ(first->GetVertices(0).Y, 150);

  // Shift adds to the selection; Send To Back puts the selection first.
  drag(area(), at(750, 750), at(1100, 1100), Qt::ShiftModifier);
  EXPECT_EQ(form->Select.Count(), 2);
  form->Select.Delete(0);
  first->SetSelected(false);
  form->Send_To_Back();
  EXPECT_EQ(element(0), second);
  EXPECT_EQ(form->Select.Count(), 0);

  // Right click: selects the element under the pointer and offers the popup.
  ov_test::mouse(area(), QEvent::MouseButtonPress, at(400, 200), Qt::RightButton);
  EXPECT_TRUE(form->PopupMenu->isVisible());
  form->PopupMenu->hide();
  ASSERT_EQ(form->Select.Count(), 1);
  EXPECT_TRUE(form->OptionAct->isEnabled());
  form->DeleteAct->trigger();
  ASSERT_EQ(form->Pat.Count(), 1);
  EXPECT_EQ(element(0), second);
  EXPECT_EQ(form->Pat.Size.X, 1000);
}

TEST_F(DesignerTest, copies_paste_cascading_and_a_cut_pastes_back_in_place) {
  form->Set_Draw_Mode(dmCircle);
  drag(area(), at(100, 100), at(300, 300));
  form->Set_Draw_Mode(dmSelect);
  drag(area(), at(0, 0), at(400, 400));
  form->Copy_Action->trigger();
  EXPECT_TRUE(Clipboard_Has_Format(CF_OV_PAT));
  EXPECT_TRUE(form->Paste_Action->isEnabled());
  form->Paste_Action->trigger();
  form->Paste_Action->trigger();
  ASSERT_EQ(form->Pat.Count(), 3);
  EXPECT_EQ(element(1)->GetVertices(0).X, 200);
  EXPECT_EQ(element(2)->GetVertices(0).X, 300);
  EXPECT_EQ(element(2)->GetVertices(1).Y, 500);
  ASSERT_EQ(form->Select.Count(), 1);
  EXPECT_EQ(form->Select.GetGraphic(0), element(2));

  form->Cut_Action->trigger();
  ASSERT_EQ(form->Pat.Count(), 2);
  form->Paste_Action->trigger();
  ASSERT_EQ(form->Pat.Count(), 3);
  EXPECT_EQ(element(2)->GetVertices(0).X, 300);

  // Data of the format that is no clipboard of elements adds nothing; the offset still grows.
  TOVMemoryStream other("test", "paste");
  other.Write("<PATTERN/>", 10);
  Stream_To_Clipboard(CF_OV_PAT, &other);
  const std::int32_t offset = form->Offset;
  form->Paste_Action->trigger();
  EXPECT_EQ(form->Pat.Count(), 3);
  EXPECT_EQ(form->Offset, offset + 100);
}

TEST_F(DesignerTest, the_preview_tiles_by_density_and_import_asks_until_the_number_is_valid) {
  form->Set_Draw_Mode(dmFillRect);
  drag(area(), at(0, 0), at(1500, 1500));
  form->DensityEd->setValue(0.3);
  form->Update_Pattern_Preview(true);
  // A tile width of 0: the preview stays white, the design area keeps the pattern.
  EXPECT_FALSE(Has_Drawing(form->PreviewBitmap));
  EXPECT_EQ(pixel_color(area()->grab().toImage(), 300, 300), clNavy);
  form->DensityEd->setValue(3);
  EXPECT_NE(form->PreviewBitmap.pixel(3, 3), QColor(Qt::white).rgb());

  std::deque<std::string> answers{"abc", "0", "2"};
  std::vector<std::string> prompts;
  form->Ask_Text = [&](const std::string& caption, const std::string& prompt, std::string& text) {
    prompts.push_back(caption + " / " + prompt);
    if (answers.empty()) return false;
    text = answers.front();
    answers.pop_front();
    return true;
  };
  form->ImportBtn->click();
  EXPECT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[0], "Import Existing Symbol / Index number for pattern to be imported (1..3)");
  ASSERT_EQ(messages.requests.size(), 2u);
  EXPECT_EQ(messages.requests[0].text, "\"abc\" is not a valid pattern index.");
  EXPECT_EQ(messages.requests[0].kind, TMessageKind::Warning);
  EXPECT_EQ(messages.requests[1].text, "\"0\" is not a valid pattern index.");
  ASSERT_EQ(form->Pat.Count(), 1);
  EXPECT_EQ(element(0)->gType, gxLine);
  EXPECT_EQ(element(0)->GetVertices(1).X, 1500);
  // Cancel ends the question without a change.
  form->ImportBtn->click();
  EXPECT_EQ(prompts.size(), 4u);
  EXPECT_EQ(form->Pat.Count(), 1);
}

TEST_F(DesignerTest, the_background_picture_lies_in_design_units_and_lightens_with_the_slider) {
  QImage black(30, 30, QImage::Format_RGB32);
  black.fill(Qt::black);
  ASSERT_TRUE(black.save(QString::fromStdString(file("scan.bmp").string()), "BMP"));
  form->BackgroundCb->setChecked(true);
  EXPECT_FALSE(form->BackgroundPanel->isHidden());
  form->ImageEd->setText(QString::fromStdString(file("scan.bmp").string()));
  form->Load_Background_Image(file("scan.bmp").string());
  // Offsets and sizes from the bottom left: x 300 to 900, y 150 to 750.
  form->HorzOffEd->setValue(300);
  form->HorzSizeEd->setValue(600);
  form->VertOffEd->setValue(150);
  form->VertSizeEd->setValue(600);
  EXPECT_EQ(pixel_color(area()->grab().toImage(), at(510, 510).x(), at(510, 510).y()), 0xFFFFFF);
  form->DisplayCb->setChecked(true);
  const QImage shown = area()->grab().toImage();
  EXPECT_EQ(pixel_color(shown, at(510, 510).x(), at(510, 510).y()), 0x000000);
  EXPECT_EQ(pixel_color(shown, at(260, 510).x(), at(260, 510).y()), 0xFFFFFF);
  EXPECT_EQ(pixel_color(shown, at(510, 110).x(), at(510, 110).y()), 0xFFFFFF);
  form->BrightnessTb->setValue(50);
  EXPECT_EQ(pixel_color(area()->grab().toImage(), at(510, 510).x(), at(510, 510).y()), 0x7F7F7F);
}
