/*
 * Checks symbol files and symbol drawing below the level of the forms. The file tests write a
 * library of fixed-size records, change it through Symbol_Object or the range functions, and then
 * compare the bytes or read the symbols again. The drawing tests paint small known symbols on
 * white images and collect the coloured pixels. Record 0 belongs to the file along with 1 to 1000,
 * so a full library has 1001 records.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <filesystem>
#include <functional>

#include "platform/errors/ov_error.h"
#include "graphics_fixture.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_drawing.h"
#include "graphics_tables/symbol_object.h"
#include "graphics_tables/symbol_ranges.h"

using ov_test::GraphicsTest;
using ov_test::pixel_color;
using ov_test::read_file;
using ov_test::white_image;
using ov_test::write_file;

namespace {

// Blue is the high byte of a TColor, so this is pure blue.
constexpr TColor Blue_symbols = 0xFF0000;

symbol_type Symbol_Of(std::initializer_list<TSymbolSegment> segments) {
  symbol_type symbol;
  for (const TSymbolSegment& s : segments) symbol.Add_Segment(s.x1, s.y1, s.x2, s.y2);
  return symbol;
}

// Scans row by row, so the points come out ordered by y and then by x; comparisons with a list
// depend on that order.
std::vector<QPoint> Coloured(const QImage& image, TColor color) {
  std::vector<QPoint> points;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (pixel_color(image, x, y) == color) points.emplace_back(x, y);
  return points;
}

}  // namespace

TEST_F(GraphicsTest, symbol_records_save_and_load_again_byte_for_byte) {
  const auto shipped = ov_test::tables_folder() / "ov_sym.sym";
  const std::string bytes = read_file(shipped);
  ASSERT_EQ(bytes.size(), 1001u * Symbol_Record_Size);
  write_file(file("copy.sym"), bytes);
  {
    Symbol_Object symbols(file("copy.sym").string());
    // The fallback symbol must have strokes of its own, or previews that resort to it would be
    // blank.
    symbols.Load(Fallback_Symbol);
    EXPECT_GT(symbols.symbol.Segment_Count(), 0);
    // Saving each record just as it was loaded must not change a byte; the comparison at the end
    // covers the whole file.
    for (int number = 0; number <= Symbol_Last; ++number) {
      symbols.Load(number);
      symbols.Save(number);
    }
    symbols.symbol = Symbol_Of({{-5, -5, 5, 5}, {3, 3, 3, 3}});
    symbols.Save(999);
    // Emptied first, so the two segments found next can have come from the file alone.
    symbols.symbol.Clear();
    symbols.Load(999);
    EXPECT_EQ(symbols.symbol.Segment_Count(), 2);
    EXPECT_EQ(symbols.symbol.segment[0].x1, -5);
    symbols.Load(1001);  // outside 0 to 1000: ignored
    EXPECT_EQ(symbols.symbol.Segment_Count(), 2);
  }
  std::string expected = bytes;
  const auto record = Pack_Symbol_Record(Symbol_Of({{-5, -5, 5, 5}, {3, 3, 3, 3}}));
  // Record n starts at n * Symbol_Record_Size. Record 999 is the one place where the file may
  // differ from the shipped one.
  std::copy(record.begin(), record.end(), expected.begin() + 999 * Symbol_Record_Size);
  EXPECT_EQ(read_file(file("copy.sym")), expected);
  EXPECT_TRUE(face.boxes.empty());
}

TEST_F(GraphicsTest, a_short_symbol_file_is_completed_and_a_missing_one_aborts_after_its_box) {
  write_file(file("short.sym"), std::string(14 * Symbol_Record_Size, '\0'));
  {
    Symbol_Object symbols(file("short.sym").string());
    // The constructor itself completes the file: 14 records become 1001, and the box reports the
    // old count.
    EXPECT_EQ(symbols.Record_Count(), 1001);
  }
  EXPECT_EQ(read_file(file("short.sym")).size(), 1001u * Symbol_Record_Size);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Your symbol library size has been automatically expanded from 14 "
                                                  "maximum records to the new maximum of 1000 records.  File Name = " +
                                                  file("short.sym").string()});
  // Exactly 1000 records: record 1000 passes the range test and fails in the read.
  write_file(file("thousand.sym"), std::string(1000 * Symbol_Record_Size, '\0'));
  // Records 0 to 999 are there. This file is not completed on opening, unlike the one with 14
  // records.
  Symbol_Object thousand(file("thousand.sym").string());
  try {
    thousand.Load(1000);
    // Reached when Load does not throw. The try block is there because the text of the error is
    // checked as well as its type.
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "Error 1037, Loading Symbol = 1000");
  }
  EXPECT_THROW(Symbol_Object(file("none.sym").string()), EZardozAbort);
  const std::vector<std::string>& lines = face.boxes.back().lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Loading Symbol File \"" + file("none.sym").string() + "\""),
            lines.end());
}

TEST_F(GraphicsTest, moved_and_imported_ranges_are_written_at_once_and_overlaps_lose_nothing) {
  // Symbol k of the file is a dot at (k mod 10, k div 10) so that each is known.
  std::string bytes;
  // The first point holds the last two digits: 42 gives x = 2 and y = 4. Record 0 is left empty.
  for (int number = 0; number <= Symbol_Last; ++number) {
    const auto record = Pack_Symbol_Record(number == 0 ? symbol_type{}
                                                       : Symbol_Of({{static_cast<std::int8_t>(number % 10),
                                                                     static_cast<std::int8_t>(number / 10 % 10), 0, 0}}));
    bytes.append(record.begin(), record.end());
  }
  write_file(file("a.sym"), bytes);
  write_file(file("b.sym"), bytes);
  auto mark = [](Symbol_Object& symbols, int number) {
    symbols.Load(number);
    // Turns the first point back into a number, x + 10 * y, or -1 for an empty symbol. Hundreds
    // are lost, so 999 reads as 99.
    return symbols.symbol.Segment_Count() == 0 ? -1 : symbols.symbol.segment[0].x1 + 10 * symbols.symbol.segment[0].y1;
  };
  Symbol_Object symbols(file("a.sym").string());
  struct TCase {
    int start, end, destination;
    std::vector<std::pair<int, int>> expected;  // number, mark (-1 empty)
  };
  // Apart, overlapping forwards, overlapping backwards, onto itself.
  for (const TCase& c : std::vector<TCase>{{3, 4, 10, {{3, -1}, {4, -1}, {10, 3}, {11, 4}}},
                                           {20, 23, 22, {{20, -1}, {21, -1}, {22, 20}, {23, 21}, {24, 22}, {25, 23}}},
                                           {42, 45, 40, {{40, 42}, {41, 43}, {42, 44}, {43, 45}, {44, -1}, {45, -1}}},
                                           {61, 62, 61, {{61, 61}, {62, 62}}}}) {
    Move_Symbol_Range(symbols, c.start, c.end, c.destination);
    for (const auto& [number, expected] : c.expected) EXPECT_EQ(mark(symbols, number), expected) << number;
  }
  // Symbol 3 of a.sym was emptied by the first move, so mark 3 at 90 proves that the source was
  // b.sym. 93 lies just past the range and keeps its own mark.
  Import_Symbol_Range(symbols, file("b.sym").string(), 3, 5, 90);
  EXPECT_EQ(mark(symbols, 90), 3);
  EXPECT_EQ(mark(symbols, 92), 5);
  EXPECT_EQ(mark(symbols, 93), 93 % 100);
  // Numbers that would leave the file are left out.
  Move_Symbol_Range(symbols, 999, 1000, 1000);
  EXPECT_EQ(mark(symbols, 1000), 99);
  EXPECT_EQ(read_file(file("a.sym")).size(), 1001u * Symbol_Record_Size);
}

TEST(symbol_drawing, centred_symbols_scale_by_the_denominator_around_the_cell_centre) {
  QImage image = white_image(21, 21);
  {
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    Draw_Symbol_Record(Symbol_Of({{-5, -5, 5, 5}}), Blue_symbols, true, canvas, {0, 0, 21, 21}, 10, 0);
  }
  // From (0, 20) to (20, 0) around (10, 10), the end pixel left out.
  const std::vector<QPoint> line = Coloured(image, Blue_symbols);
  // The line covers x = 0 to 19, one pixel in each column.
  ASSERT_EQ(line.size(), 20u);
  EXPECT_EQ(pixel_color(image, 0, 20), Blue_symbols);
  EXPECT_EQ(pixel_color(image, 10, 10), Blue_symbols);
  EXPECT_EQ(pixel_color(image, 20, 0), 0xFFFFFF);

  // A dot sets one pixel; an empty symbol fills the cell with the current brush.
  image = white_image(21, 21);
  {
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    // With denominator 10 in a cell of 21 the point (2, 2) lies 4 pixels right of and 4 above the
    // centre (10, 10), at (14, 6). A line that leaves out its end pixel would show nothing for
    // equal ends, so a dot needs a pixel of its own.
    Draw_Symbol_Record(Symbol_Of({{2, 2, 2, 2}}), Blue_symbols, false, canvas, {0, 0, 21, 21}, 10, 0);
    canvas.Brush = {0x00FF00, bsSolid};
    Draw_Symbol_Record(symbol_type{}, Blue_symbols, false, canvas, {0, 0, 5, 5}, 10, 0);
  }
  EXPECT_EQ(Coloured(image, Blue_symbols), (std::vector<QPoint>{{14, 6}}));
  EXPECT_EQ(pixel_color(image, 4, 4), 0x00FF00);
}

TEST(symbol_drawing, fitted_symbols_fill_the_rectangle_with_their_own_extent) {
  // A closed outline 10 wide and 5 high. Unequal sides make the two scale factors differ, which is
  // what equal_scale decides about.
  const symbol_type box = Symbol_Of({{0, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}, {0, 5, 0, 0}});
  auto draw = [&](bool equal_scale) {
    QImage image = white_image(100, 40);
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    // Top and Bottom exchanged so that y points up.
    Draw_Symbol_Record_Fitted(box, Blue_symbols, false, canvas, {0, 40, 100, 0}, equal_scale, 0);
    // Ends painting before the image is read.
    painter.end();
    return Coloured(image, Blue_symbols);
  };
  auto extent = [](const std::vector<QPoint>& points) {
    // Start values outside the image: with no coloured pixel they come back unchanged and match no
    // expected extent.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (const QPoint& p : points) {
      left = std::min(left, p.x());
      right = std::max(right, p.x());
      top = std::min(top, p.y());
      bottom = std::max(bottom, p.y());
    }
    return std::array<int, 4>{left, top, right, bottom};
  };
  // 98 across and 42 up around (50, 20): x from 1 to 99, y from 41 to -1, clipped by the image.
  EXPECT_EQ(extent(draw(false)), (std::array<int, 4>{1, 0, 99, 39}));
  // Both factors 8.4: 84 across, 42 up.
  EXPECT_EQ(extent(draw(true)), (std::array<int, 4>{8, 0, 92, 39}));
  // One horizontal line has no height: nothing.
  QImage image = white_image(20, 20);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter);
  Draw_Symbol_Record_Fitted(Symbol_Of({{0, 0, 10, 0}}), Blue_symbols, false, canvas, {0, 20, 20, 0}, false, 0);
  painter.end();
  EXPECT_TRUE(Coloured(image, Blue_symbols).empty());
}

TEST_F(GraphicsTest, previews_of_unknown_numbers_show_the_fallback_symbol) {
  const std::string shipped = (ov_test::tables_folder() / "ov_sym.sym").string();
  write_file(file("preview.sym"), read_file(shipped));
  QImage fallback = white_image(30, 30), unknown = white_image(30, 30);
  Draw_Vector_Symbol_On_Image(file("preview.sym").string(), Fallback_Symbol, Blue_symbols, 20, fallback);
  Draw_Vector_Symbol_On_Image(file("preview.sym").string(), 5000, Blue_symbols, 20, unknown);
  // Without this check two blank images would also count as equal.
  EXPECT_FALSE(Coloured(fallback, Blue_symbols).empty());
  EXPECT_EQ(fallback, unknown);
}

// A save, a range move and the completion of a short file each put a new file
// in place: the file as it was (seen through a second link to it) is never
// written into, so an interrupted save cannot leave a half-written library.
TEST_F(GraphicsTest, symbol_saves_replace_the_file_instead_of_writing_into_it) {
  std::string bytes(1001 * Symbol_Record_Size, '\0');
  const auto dot = Pack_Symbol_Record(Symbol_Of({{1, 2, 1, 2}}));
  // Record 5 holds the one symbol of the library; the second case moves it to 9.
  std::copy(dot.begin(), dot.end(), bytes.begin() + 5 * Symbol_Record_Size);
  write_file(file("lib.sym"), bytes);
  write_file(file("short.sym"), std::string(14 * Symbol_Record_Size, '\0'));
  struct TCase {
    std::string file_name;
    std::function<void(Symbol_Object&)> change;
  };
  // The cases build on each other: the move works on the lib.sym that the save has left. The last
  // one does nothing, because opening the short file is already enough to replace it.
  for (const TCase& c : std::vector<TCase>{{"lib.sym",
                                            [](Symbol_Object& symbols) {
                                              symbols.symbol = Symbol_Of({{-5, -5, 5, 5}});
                                              symbols.Save(7);
                                            }},
                                           {"lib.sym", [](Symbol_Object& symbols) { Move_Symbol_Range(symbols, 5, 5, 9); }},
                                           {"short.sym", [](Symbol_Object&) {}}}) {
    const std::string before = read_file(file(c.file_name));
    // create_hard_link fails when the name exists, so the link of the previous case goes first.
    std::filesystem::remove(file("old.sym"));
    // Both names now lead to the same file contents. Writing in place would show under old.sym
    // too, while putting a new file under the name leaves old.sym with the old bytes.
    std::filesystem::create_hard_link(file(c.file_name), file("old.sym"));
    {
      Symbol_Object symbols(file(c.file_name).string());
      c.change(symbols);
      // The object reads the file now in place.
      symbols.Load(9);
    }
    // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
    EXPECT_TRUE(read_file(file("old.sym")) == before) << c.file_name;
    EXPECT_FALSE(read_file(file(c.file_name)) == before) << c.file_name;
    EXPECT_EQ(read_file(file(c.file_name)).size(), 1001u * Symbol_Record_Size) << c.file_name;
  }
  // Opened again after the loop to show that both changes lasted: the stroke saved at 7, the dot
  // moved to 9, and 5 left empty.
  Symbol_Object symbols(file("lib.sym").string());
  symbols.Load(7);
  EXPECT_EQ(symbols.symbol.segment[0].x1, -5);
  symbols.Load(9);
  EXPECT_EQ(symbols.symbol.segment[0].y1, 2);
  symbols.Load(5);
  EXPECT_EQ(symbols.symbol.Segment_Count(), 0);
}
