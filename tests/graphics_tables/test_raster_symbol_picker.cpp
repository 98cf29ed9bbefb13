/*
 * Runs the raster symbol picker through its dialog and checks what comes back. Each step registers
 * a handler with when_shown before the dialog call, and that handler then acts on the open form as
 * the user would. The index and file name are passed in and out, so their values carry over from
 * one step to the next. The second test also calls the drawing routine directly on an image.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

#include <filesystem>

#include "graphics_fixture.h"
#include "graphics_tables/ui/raster_symbol_picker.h"
#include "widget_events.h"

using ov_test::GraphicsTest;
using ov_test::pixel_color;
using ov_test::when_shown;

namespace {

// A folder of raster symbols, each a 64 x 64 bitmap of one colour.
class RasterPickerTest : public GraphicsTest {
 protected:
  std::filesystem::path folder;
  void SetUp() override {
    GraphicsTest::SetUp();
    folder = file("Raster Symbols");
    std::filesystem::create_directories(folder);
    // Written out of order and with one extension in capitals: the list has to come out as A, b, c
    // with c.BMP included, while notes.txt stays out.
    Save("b.bmp", Qt::green);
    Save("A.bmp", Qt::red);
    Save("c.BMP", Qt::blue);
    ov_test::write_file(folder / "notes.txt", "not a symbol");
  }
  void Save(const char* name, Qt::GlobalColor color) const {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(color);
    // A failed ASSERT_TRUE returns from this helper alone; SetUp goes on with the next file.
    ASSERT_TRUE(image.save(QString::fromStdString((folder / name).string()), "BMP"));
  }
};

}  // namespace

TEST_F(RasterPickerTest, symbols_are_listed_by_name_ignoring_case_and_a_click_chooses_one) {
  when_shown<TGoogleSymFrm>([](TGoogleSymFrm& form) {
    ASSERT_EQ(form.Symbols.size(), 3u);
    EXPECT_EQ(form.Symbols[0].FileName, "A.bmp");
    EXPECT_EQ(form.Symbols[1].Name, "b");
    EXPECT_EQ(form.Symbols[2].FileName, "c.BMP");
    EXPECT_EQ(form.SymbolNumber->text(), "3");
    form.ScrollBox->viewport()->resize(700, 300);
    // A cell is 68 pixels wide, so 700 / 68 gives 10 whole columns and three symbols need one row.
    EXPECT_EQ(form.cols, 10);
    EXPECT_EQ(form.rows, 1);
    // The sheet holds each symbol at its own size in its cell.
    EXPECT_EQ(pixel_color(form.bmp, 4 + 68 + 10, 10), 0x00FF00);
    ov_test::mouse(form.SymPb, QEvent::MouseMove, QPoint(68 + 5, 5));
    EXPECT_EQ(form.windowTitle(), "Raster Symbol - b");
    EXPECT_EQ(form.DefaultSymbol->text(), "2");
    ov_test::mouse(form.SymPb, QEvent::MouseButtonPress, QPoint(68 + 5, 5));
  });
  int index = 3;
  std::string file_name = "unchanged";
  ASSERT_TRUE(Select_Raster_Symbol_Dialog(folder.string(), index, file_name));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(file_name, "b.bmp");

  // Right of the last symbol of the last row: capped at the last symbol.
  when_shown<TGoogleSymFrm>([](TGoogleSymFrm& form) {
    form.ScrollBox->viewport()->resize(700, 300);
    // x = 600 falls in column 8 counted from 0 (600 / 68), which would be symbol 9 of 3.
    form.Click_At(600, 30);
  });
  ASSERT_TRUE(Select_Raster_Symbol_Dialog(folder.string(), index, file_name));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(file_name, "c.BMP");

  when_shown<TGoogleSymFrm>([](TGoogleSymFrm& form) { form.CancelBtn->click(); });
  EXPECT_FALSE(Select_Raster_Symbol_Dialog(folder.string(), index, file_name));
  EXPECT_EQ(index, 3);
}

TEST_F(RasterPickerTest, symbols_draw_into_the_centred_square_and_a_broken_bitmap_stops_the_picker) {
  QImage target = ov_test::white_image(100, 60);
  {
    QPainter painter(&target);
    TGoogleSymFrm::DrawSymbolToControl((folder / "A.bmp").string(), painter, QRect(0, 0, 100, 60));
  }
  // 100 x 60: 20 pixels off each side.
  EXPECT_EQ(pixel_color(target, 19, 30), 0xFFFFFF);
  // The square takes the shorter edge, 60, as its side and so covers x = 20 to 79. Red reads as
  // 0x0000FF because a TColor keeps red in its low byte.
  EXPECT_EQ(pixel_color(target, 20, 30), 0x0000FF);
  EXPECT_EQ(pixel_color(target, 79, 30), 0x0000FF);
  EXPECT_EQ(pixel_color(target, 80, 30), 0xFFFFFF);

  // An empty folder offers nothing: OK gives no symbol.
  std::filesystem::create_directories(file("empty"));
  when_shown<TGoogleSymFrm>([](TGoogleSymFrm& form) { form.OkBtn->click(); });
  int index = 1;
  std::string file_name;
  EXPECT_FALSE(Select_Raster_Symbol_Dialog(file("empty").string(), index, file_name));

  // Begins like a bitmap but holds no image. No handler is registered for the next call, which has
  // to return false by itself after reporting an error.
  ov_test::write_file(folder / "d.bmp", "BM broken");
  EXPECT_FALSE(Select_Raster_Symbol_Dialog(folder.string(), index, file_name));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().type, mtError);
}
