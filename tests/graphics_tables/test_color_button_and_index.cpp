/*
 * Tests the colour button, clipboard streams, the page layout of the pattern and symbol index, and
 * printing that index to a PDF. Dialogs are driven by handlers given to when_shown before the call
 * that opens them. Colours are compared as packed integers with red in the low byte, so 0x0000FF
 * is red.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>

#include "core/ov_memory_stream.h"
#include "default_tables.h"
#include "graphics_fixture.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/pattern_index.h"
#include "graphics_tables/ui/clipboard_streams.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/pattern_index_dialog.h"
#include "widget_events.h"

using ov_test::GraphicsTest;
using ov_test::pixel_color;
using ov_test::read_file;
using ov_test::when_shown;

namespace {

// Counts page objects by searching the raw bytes. "/Type /Pages", the node of the page tree,
// begins with the same text and is left out by comparing all 12 characters.
int Pdf_Pages(const std::string& bytes) {
  int pages = 0;
  for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

}  // namespace

TEST(color_button, only_a_new_colour_is_announced_and_a_disabled_button_shows_it_hatched) {
  TovColorButton button;
  button.resize(60, 22);
  // 16711680 is 0xFF0000, which is blue in this packing.
  EXPECT_EQ(button.Color(), 16711680);
  int changes = 0;
  button.OnChange = [&] { ++changes; };
  button.Set_Color(16711680);
  EXPECT_EQ(changes, 0);
  button.Set_Color(0x0000FF);
  EXPECT_EQ(changes, 1);

  const QImage enabled = button.grab().toImage();
  EXPECT_EQ(pixel_color(enabled, 10, 0), 0x000000);  // swatch outline
  // Every pixel of this stretch has the colour when enabled, which makes it a fair sample for the
  // hatching below.
  for (int x = 6; x < 38; ++x) EXPECT_EQ(pixel_color(enabled, x, 10), 0x0000FF) << x;

  button.setEnabled(false);
  const QImage disabled = button.grab().toImage();
  EXPECT_EQ(pixel_color(disabled, 10, 0), 0xC0C0C0);
  // Hatching leaves both colours in the same row. Other pixel values are not counted, and the
  // background must outnumber the coloured pixels.
  int coloured = 0, background = 0;
  for (int x = 6; x < 38; ++x) {
    const int colour = pixel_color(disabled, x, 10);
    if (colour == 0x0000FF) ++coloured;
    if (colour == 0xF0FBFF) ++background;
  }
  EXPECT_GT(coloured, 0);
  EXPECT_GT(background, coloured);
}

TEST(color_button, a_click_shows_the_dialog_between_the_display_events) {
  TovColorButton button;
  std::vector<std::string> events;
  button.OnBeforeDisplay = [&] { events.push_back("before"); };
  button.OnAfterDisplay = [&] { events.push_back("after"); };
  button.OnChange = [&] { events.push_back("change"); };
  // The handler has to be in place before Click, which returns only after the dialog has been
  // answered: the colour is checked right after it.
  when_shown<QColorDialog>([](QColorDialog& dialog) {
    EXPECT_EQ(dialog.currentColor(), QColor(0, 0, 255));
    dialog.setCurrentColor(QColor(0, 255, 0));
    dialog.accept();
  });
  button.Click();
  EXPECT_EQ(button.Color(), 0x00FF00);
  // A rejected dialog keeps the colour and announces no change, yet the event after the display
  // still comes.
  when_shown<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
  button.Click();
  EXPECT_EQ(button.Color(), 0x00FF00);
  EXPECT_EQ(events, (std::vector<std::string>{"before", "change", "after", "before", "after"}));
}

TEST(clipboard_streams, streams_travel_under_their_own_format_only) {
  EXPECT_EQ(Clipboard_Mime_Type(CF_OV_PAT), "application/x-orvane-ov-pat");
  EXPECT_EQ(Clipboard_Mime_Type(CF_S3DCUTOUT), "application/x-orvane-s3dcutout");
  EXPECT_FALSE(Stream_To_Clipboard(CF_OV_PAT, nullptr));

  TOVMemoryStream stream("test", "clipboard");
  // The explicit length of 10 is needed because the second byte is zero; without it the string
  // would end after one byte. The zero and 0xFF check that binary data survives the clipboard.
  const std::string bytes("\x01\x00\xFFpattern", 10);
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  ASSERT_TRUE(Stream_To_Clipboard(CF_ORV_OBJECTS, &stream));
  EXPECT_TRUE(Clipboard_Has_Format(CF_ORV_OBJECTS));
  EXPECT_FALSE(Clipboard_Has_Format(CF_OV_PAT));
  EXPECT_EQ(Clipboard_To_Stream(CF_OV_PAT), nullptr);
  const std::unique_ptr<TOVMemoryStream> copy = Clipboard_To_Stream(CF_ORV_OBJECTS);
  ASSERT_NE(copy, nullptr);
  // The copy comes back positioned at its start, ready to be read.
  EXPECT_EQ(copy->Get_Position(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->Memory()), static_cast<std::size_t>(copy->Get_Size())),
            bytes);
}

TEST(pattern_index, cells_fill_rows_then_pages_from_the_top_left_corner) {
  // 10 patterns a row on a page 4800 pixels wide: cells 479 wide.
  const TIndexLayout patterns = Index_Layout(4800, 10, 50, false);
  // 4800 / 10 is 480, less one pixel gives 479. With 20 a row the same sum gives 239, while the
  // height stays at 336.
  EXPECT_EQ(patterns.Cell_Width, 479);
  EXPECT_EQ(patterns.Cell_Height, 287 - 1 + 50);
  EXPECT_EQ(patterns.Margin, 24);
  const TIndexLayout symbols = Index_Layout(4800, 20, 50, true);
  EXPECT_EQ(symbols.Cell_Width, 239);
  EXPECT_EQ(symbols.Cell_Height, 287 - 1 + 50);
  // Even with 90 cells across 100 pixels the margin comes out as 1, not 0.
  EXPECT_EQ(Index_Layout(100, 90, 10, true).Margin, 1);

  const std::vector<TIndexCell> cells = Index_Cells(patterns, 4800, 3400);
  ASSERT_EQ(cells.size(), 1000u);
  // Numbers start at 1 while the vector starts at 0, so cells[99] is number 100, the last one on
  // the first page.
  EXPECT_EQ(cells[0].Number, 1);
  EXPECT_EQ(cells[0].Left, 0);
  EXPECT_EQ(cells[0].Top, 0);
  EXPECT_EQ(cells[9].Left, 9 * 479);
  EXPECT_EQ(cells[10].Left, 0);
  EXPECT_EQ(cells[10].Top, 336);
  // 3400 pixels hold 10 rows of 336.
  EXPECT_EQ(cells[99].Page, 0);
  EXPECT_EQ(cells[100].Page, 1);
  EXPECT_EQ(cells[100].Top, 0);
  // Ten rows of ten make 100 cells a page, so 1000 cells fill pages 0 to 9.
  EXPECT_EQ(cells.back().Page, 9);
  // A page 300 pixels high cannot hold even one row of 336, and the layout throws.
  EXPECT_THROW(Index_Cells(patterns, 4800, 300), EOvError);
}

TEST_F(GraphicsTest, the_index_dialog_prints_patterns_and_symbols_to_a_pdf) {
  const auto patterns = ov_test::Default_Patterns();
  patterns->SaveToFile(file("index.OvPat").string());
  // Print_Pattern_Index is handed only the symbol file, so the pattern table is named through this
  // variable, which must be set before printing.
  SetVarString("SYS", "PATTERN_TABLE", file("index.OvPat").string());
  const std::string symbols = (ov_test::tables_folder() / "ov_sym.sym").string();
  ov_test::write_file(file("index.sym"), read_file(symbols));

  struct TCase {
    bool symbol_index;
    const char* caption;
    int per_row;
    const char* pdf;
  };
  for (const TCase& c : {TCase{false, "Create a Pattern Index", 10, "patterns.pdf"},
                         TCase{true, "Create a Symbol Index", 20, "symbols.pdf"}}) {
    const std::string pdf = file(c.pdf).string();
    when_shown<TPatIndexFrm>([&](TPatIndexFrm& form) {
      EXPECT_EQ(form.windowTitle().toStdString(), c.caption);
      EXPECT_EQ(form.PatsPerRow->value(), c.per_row);
      form.PatsPerRow->setValue(25);
      // Naming an output file before OK is clicked sends the index to a PDF, so this part needs no
      // printer.
      form.Printer->setOutputFileName(QString::fromStdString(pdf));
      form.OkBtn->click();
      EXPECT_FALSE(form.isVisible());
    });
    Print_Pattern_Index(file("index.sym").string(), c.symbol_index);
    const std::string bytes = read_file(pdf);
    // The signature is asserted first, so a missing or empty file stops the test before its pages
    // are counted.
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u) << c.pdf;
    EXPECT_GT(Pdf_Pages(bytes), 1) << c.pdf;
  }

  // Without a printer (and no file to print to) the dialog stays open with error 1108.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    // Runs only on a machine without printers; elsewhere this check is skipped. No output file is
    // named here, unlike in the cases above.
    TPatIndexFrm form;
    form.Set_Up(file("index.sym").string(), true);
    form.show();
    form.OkBtn->click();
    EXPECT_TRUE(form.isVisible());
    // Asserted because back() on an empty list is undefined.
    ASSERT_FALSE(face.boxes.empty());
    EXPECT_EQ(face.boxes.back().type, mtError);
  }
}
