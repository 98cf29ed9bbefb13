/*
 * Tests the vector symbol picker, its symbol editor and the form for moving or importing a range,
 * all against a temporary copy of the shipped symbol file. Modal forms are driven by handlers that
 * when_shown registers before the call, while other tests build a form directly and replace its
 * file, range or text prompt with a lambda. Results are checked both on the form and by reading
 * the file again, since moves, imports and edits are written straight to it. Symbol numbers count
 * from 1 in the grid, whose cells count from 0.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <deque>

#include "graphics_fixture.h"
#include "graphics_tables/symbol_object.h"
#include "graphics_tables/ui/draw_grid.h"
#include "graphics_tables/ui/interval_symbol_selector.h"
#include "graphics_tables/ui/symbol_editor.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "widget_events.h"

using ov_test::GraphicsTest;
using ov_test::pixel_color;
using ov_test::read_file;
using ov_test::when_shown;
using ov_test::write_file;

namespace {

// A copy of the shipped symbol file in "symbols.sym".
class SymbolPickerTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    write_file(file("symbols.sym"), read_file(ov_test::tables_folder() / "ov_sym.sym"));
  }
  std::string symbols() const { return file("symbols.sym").string(); }
  // Opens the file afresh for each call, so a test sees what is on disk and not what a form holds
  // in memory.
  symbol_type record(const std::string& file_name, int number) const {
    Symbol_Object objects(file_name);
    objects.Load(number);
    return objects.symbol;
  }
};

// Flattens the used segments to x1, y1, x2, y2 in turn, so that whole symbols compare as one
// vector. One stroke from (-3, 0) to (3, 0) gives {-3, 0, 3, 0}.
std::vector<int> Segments(const symbol_type& symbol) {
  std::vector<int> values;
  for (int i = 0; i < symbol.Segment_Count(); ++i) {
    const TSymbolSegment& s = symbol.segment[static_cast<std::size_t>(i)];
    values.insert(values.end(), {s.x1, s.y1, s.x2, s.y2});
  }
  return values;
}

}  // namespace

TEST_F(SymbolPickerTest, the_picker_returns_the_clicked_symbol_and_its_colour) {
  when_shown<TSymbolDialog>([](TSymbolDialog& form) {
    EXPECT_EQ(form.windowTitle(), "Select Symbol - symbols.sym");
    EXPECT_TRUE(form.pcSymbols->tabBar()->isHidden());
    EXPECT_EQ(form.pnlSymbolNumber->text(), "14");
    const int columns = form.grdVectorSym->ColCount();
    // Cells run row by row, so the number is column + row * columns + 1. The column count depends
    // on the form's width and is therefore asked for, not assumed.
    EXPECT_EQ(form.grdVectorSym->Col() + form.grdVectorSym->Row() * columns + 1, 14);
    // The preview shows the current symbol in its colour.
    bool coloured = false;
    for (int y = 0; y < form.PreviewBitmap.height(); ++y)
      for (int x = 0; x < form.PreviewBitmap.width(); ++x) coloured |= pixel_color(form.PreviewBitmap, x, y) == 0x0000FF;
    EXPECT_TRUE(coloured);
    // Cell index 33 is symbol 34; the division by the column count turns it into a column and a
    // row.
    form.grdVectorSym->Click_Cell(33 % columns, 33 / columns);
    EXPECT_EQ(form.pnlSymbolNumber->text(), "34");
    form.OkBtn->click();
  });
  std::string file_name = symbols();
  int number = 14;
  TColor colour = 0x0000FF;
  ASSERT_TRUE(Select_Symbol_Dialog(file_name, number, colour, true));
  EXPECT_EQ(number, 34);
  EXPECT_EQ(colour, 0x0000FF);

  when_shown<TSymbolDialog>([](TSymbolDialog& form) {
    // Selects symbol 2 and then cancels: the caller's number has to stay at 34.
    form.grdVectorSym->Click_Cell(1, 0);
    form.CancelBtn->click();
  });
  EXPECT_FALSE(Select_Symbol_Dialog(file_name, number, colour, true));
  EXPECT_EQ(number, 34);

  // With interval symbols the text form carries the chosen interval symbol.
  when_shown<TSymbolDialog>([](TSymbolDialog& form) {
    EXPECT_FALSE(form.pcSymbols->tabBar()->isHidden());
    EXPECT_EQ(form.pcSymbols->currentWidget(), form.tsBmpSym);
    // isHidden reports whether the widget itself is hidden, without regard to whether its parents
    // are on screen.
    EXPECT_TRUE(form.btnPrintIndex->isHidden());
    // Cell 2 of the first row is interval symbol 3. In the returned text 7 becomes 3 and the other
    // fields stay as they were.
    form.Interval_Symbols->Grid->Click_Cell(2, 0);
    form.OkBtn->click();
  });
  std::string text = "B/7/255/16777215/N";
  ASSERT_TRUE(Select_Symbol_Text_Dialog(file_name, text, true, false, true));
  EXPECT_EQ(text, "B/3/255/16777215/N");

  // Browsing only closes.
  when_shown<TSymbolDialog>([](TSymbolDialog& form) {
    EXPECT_TRUE(form.CancelBtn->isHidden());
    EXPECT_EQ(form.OkBtn->text(), "Close");
    EXPECT_TRUE(form.pnlColor->isHidden());
    form.OkBtn->click();
  });
  EXPECT_TRUE(Browse_Symbols(file_name));
}

TEST_F(SymbolPickerTest, the_grid_reaches_all_thousand_symbols_and_no_further) {
  TSymbolDialog form;
  form.SymFile = symbols();
  form.LoadSymbolFile();
  form.resize(900, 600);
  // Room for 15 cells of 36 pixels with 20 pixels to spare. 1000 symbols in 15 columns fill 66
  // rows and leave 10 for a 67th.
  form.Layout_Grid(15 * 36 + 20);
  ASSERT_EQ(form.grdVectorSym->ColCount(), 15);
  EXPECT_EQ(form.grdVectorSym->RowCount(), 67);
  // 66 * 15 + 9 + 1 = 1000, the last symbol. The next cell would be 1001, so the click is refused
  // and the selection stays.
  EXPECT_TRUE(form.grdVectorSym->Click_Cell(9, 66));
  EXPECT_EQ(form.CurrVectorSym, 1000);
  EXPECT_FALSE(form.grdVectorSym->Click_Cell(10, 66));
  EXPECT_EQ(form.CurrVectorSym, 1000);

  form.CurrVectorSym = 20;
  // A new width must keep the symbol and move the cell: number 20 was column 4 of row 1 with 15
  // columns and becomes column 19 of row 0 with 20.
  form.Layout_Grid(20 * 36 + 20);
  EXPECT_EQ(form.grdVectorSym->ColCount(), 20);
  EXPECT_EQ(form.grdVectorSym->Col(), 19);
  EXPECT_EQ(form.grdVectorSym->Row(), 0);

  // Save As copies the file and goes on with the copy; Open changes the file.
  std::vector<std::string> titles;
  std::string answer = file("copy").string();
  // Stands in for the file dialog. It captures answer by reference, so assigning answer later
  // changes what the next dialog returns.
  form.File_Dialog = [&](const TFileDialogRequest& request, std::string& file_name) {
    titles.push_back(request.Title);
    file_name = answer;
    return true;
  };
  form.Save_File_As();
  EXPECT_EQ(titles.back(), "Save Vector Symbol File");
  // The answer was "copy" without an extension; the picker adds ".sym" before it copies.
  EXPECT_EQ(form.SymFile, file("copy.sym").string());
  EXPECT_EQ(read_file(file("copy.sym")), read_file(symbols()));
  EXPECT_EQ(form.windowTitle(), "Select Symbol - copy.sym");
  answer = symbols();
  form.Open_File();
  EXPECT_EQ(titles.back(), "Open a Vector Symbol File");
  EXPECT_EQ(form.SymFile, symbols());

  // A missing file is reported and leaves the picker without one.
  TSymbolDialog missing;
  missing.SymFile = file("none.sym").string();
  missing.LoadSymbolFile();
  EXPECT_FALSE(missing.Has_Symbol_File());
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "Vantorel symbol file [" + missing.SymFile + "] doesn't exist.");
}

TEST_F(SymbolPickerTest, moves_and_imports_write_the_file_at_once) {
  write_file(file("other.sym"), read_file(ov_test::tables_folder() / "ov_sym.sym"));
  {
    Symbol_Object other(file("other.sym").string());
    for (int number : {3, 4, 5}) {
      other.symbol.Clear();
      // A horizontal stroke whose half length is the symbol's number, so each imported symbol
      // shows where it came from.
      other.symbol.Add_Segment(-number, 0, number, 0);
      other.Save(number);
    }
  }
  // Read before the dialog opens, because the move empties symbol 14.
  const symbol_type fourteen = record(symbols(), 14);
  when_shown<TSymbolDialog>([&](TSymbolDialog& form) {
    // Expected mode, then the answers: file name, first, last and destination. Mode 1 imports 3 to
    // 5 to 10, 11 and 12; mode 0 moves 14 to 600, clear of the imported ones.
    std::deque<std::tuple<int, std::string, int, int, int>> ranges{{1, file("other.sym").string(), 3, 5, 10},
                                                                     {0, "", 14, 14, 600}};
    form.Range_Dialog = [&](int mode, std::string& name, int& start, int& end, int& destination) {
      // A copy of the front entry, so it stays valid after pop_front.
      const auto [expected_mode, chosen, first, last, to] = ranges.front();
      EXPECT_EQ(mode, expected_mode);
      if (mode == 0) {
        // A move proposes the symbol selected in the grid, here cell 13.
        EXPECT_EQ(start, 14);
      }
      ranges.pop_front();
      name = chosen;
      start = first;
      end = last;
      destination = to;
      return true;
    };
    form.Import_Symbols();
    form.grdVectorSym->Click_Cell(13 % form.grdVectorSym->ColCount(), 13 / form.grdVectorSym->ColCount());
    form.btnMove->click();
    form.CancelBtn->click();
  });
  std::string file_name = symbols();
  int number = 1;
  TColor colour = 0;
  EXPECT_FALSE(Select_Symbol_Dialog(file_name, number, colour, false));
  // Cancel does not undo what was written.
  EXPECT_EQ(Segments(record(symbols(), 10)), (std::vector<int>{-3, 0, 3, 0}));
  EXPECT_EQ(Segments(record(symbols(), 12)), (std::vector<int>{-5, 0, 5, 0}));
  EXPECT_EQ(Segments(record(symbols(), 600)), Segments(fourteen));
  EXPECT_EQ(record(symbols(), 14).Segment_Count(), 0);
}

TEST_F(SymbolPickerTest, the_editor_draws_segments_between_grid_points_and_saves_them) {
  TSymbolEditorForm editor;
  editor.SymFile = symbols();
  editor.symbol_number = 500;
  // Reads the symbol named by the two fields above, so both must be set first.
  editor.Load_Symbol();
  editor.show();
  EXPECT_EQ(editor.windowTitle(), "Symbol #500");
  ASSERT_EQ(editor.segment_counter, 0);
  // Undo on an empty symbol keeps 0.
  editor.UndoBtn->click();
  EXPECT_EQ(editor.segment_counter, 0);

  // From the centre (0, 0) to the top-right corner, pressed a little off the points.
  ov_test::drag(editor.UCell, QPoint(103, 108), QPoint(209, 2));
  ASSERT_EQ(editor.segment_counter, 1);
  EXPECT_EQ(editor.segment[0], (std::array<int, 4>{0, 0, 100, 100}));
  // A click without moving is a one-point segment: a cross on the template,
  // nothing in the preview.
  ov_test::click(editor.UCell, QPoint(45, 165));
  ASSERT_EQ(editor.segment_counter, 2);
  EXPECT_EQ(editor.segment[1], (std::array<int, 4>{-60, -60, -60, -60}));
  EXPECT_EQ(pixel_color(editor.Template, 44, 165), 0x000000);
  EXPECT_EQ(pixel_color(editor.Template, 46, 165), 0x000000);
  EXPECT_EQ(pixel_color(editor.Template, 45, 164), 0x000000);
  EXPECT_EQ(pixel_color(editor.Preview, 9, 21), 0xFFFFFF);
  EXPECT_EQ(pixel_color(editor.Preview, 20, 10), 0x000000);
  EXPECT_EQ(editor.SegmentLbl->text(), "2");

  // Import: an invalid number warns and keeps the segments; a valid one replaces them.
  std::deque<std::string> answers{"x", "1001", "34"};
  editor.Ask_Text = [&](const std::string& caption, const std::string& prompt, std::string& text) {
    EXPECT_EQ(caption, "Import Existing Symbol");
    EXPECT_EQ(prompt, "Index number for symbol to be imported ...");
    // The prompt comes filled with the number being edited.
    EXPECT_EQ(text, "500");
    text = answers.front();
    answers.pop_front();
    return true;
  };
  // Takes "x", which is no number. The next click takes 1001, one past the last symbol.
  editor.ImportBtn->click();
  editor.ImportBtn->click();
  EXPECT_EQ(editor.segment_counter, 2);
  EXPECT_EQ(face.boxes.back().lines.front(), "1001 is not a valid Symbol index.");
  editor.Clear();
  editor.ImportBtn->click();
  EXPECT_EQ(editor.segment_counter, record(symbols(), 34).Segment_Count());

  // The 51st segment is refused.
  editor.Clear();
  // The clicks run from x = 5 to 205 in steps of 4 along a row of 21 grid points, so several snap
  // to the same point. Such repeats count as segments of their own.
  for (int i = 0; i < 51; ++i) ov_test::click(editor.UCell, QPoint(5 + 4 * i, 105));
  EXPECT_EQ(editor.segment_counter, 50);
  EXPECT_EQ(face.boxes.back().lines.front(), "The maximum (50) number of symbol segments has been reached.");

  editor.Clear();
  ov_test::drag(editor.UCell, QPoint(105, 105), QPoint(205, 5));
  editor.OkBtn->click();
  // The editor works in tenths of a record unit: 100 on the template is saved as 10.
  EXPECT_EQ(Segments(record(symbols(), 500)), (std::vector<int>{0, 0, 10, 10}));
  EXPECT_EQ(editor.symbol_number, 500);
}

TEST_F(SymbolPickerTest, editing_a_missing_file_says_so_and_the_range_form_names_its_mode) {
  // No handler is registered: the missing file is reported without opening the editor.
  Edit_Vector_Symbol(3, file("none.sym").string());
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "The file [" + file("none.sym").string() + "] doesn't exist.");

  when_shown<TMoveRangeFrm>([](TMoveRangeFrm& form) {
    EXPECT_EQ(form.windowTitle(), "Import Symbols");
    EXPECT_FALSE(form.SourceFile->isHidden());
    form.SrcNameEd->setText("/tmp/a.sym");
    form.FromEndEd->setValue(9);
    form.OkBtn->click();
  });
  std::string name;
  int start = 1, end = 1, destination = 2;
  // Mode 1 imports and shows the source file; mode 0, further down, moves within one file and
  // hides it. Values left alone on the form come back as they were passed in.
  ASSERT_TRUE(Move_Range_Dialog(1, name, start, end, destination));
  EXPECT_EQ(name, "/tmp/a.sym");
  EXPECT_EQ(end, 9);
  when_shown<TMoveRangeFrm>([](TMoveRangeFrm& form) {
    EXPECT_EQ(form.windowTitle(), "Move Symbols");
    EXPECT_TRUE(form.SourceFile->isHidden());
    form.CancelBtn->click();
  });
  EXPECT_FALSE(Move_Range_Dialog(0, name, start, end, destination));
}

TEST_F(SymbolPickerTest, a_symbol_edited_from_the_picker_shows_there_at_once) {
  // The later checks mean something only if symbol 500 starts out empty.
  ASSERT_EQ(record(symbols(), 500).Segment_Count(), 0);
  when_shown<TSymbolDialog>([&](TSymbolDialog& form) {
    const int columns = form.grdVectorSym->ColCount();
    form.grdVectorSym->Click_Cell(499 % columns, 499 / columns);
    ASSERT_EQ(form.CurrVectorSym, 500);
    // Registered while the picker is open and before the click on btnEdit, since that click opens
    // the editor and returns after it has closed.
    when_shown<TSymbolEditorForm>([](TSymbolEditorForm& editor) {
      // From (-100, 0) to (100, 0) on the template, saved as -10 to 10.
      ov_test::drag(editor.UCell, QPoint(5, 105), QPoint(205, 105));
      editor.OkBtn->click();
    });
    form.btnEdit->click();
    // The horizontal stroke through the middle of the preview.
    const QImage& preview = form.PreviewBitmap;
    // The picker was opened with colour 0, so the stroke is black.
    EXPECT_EQ(pixel_color(preview, preview.width() / 2, preview.height() / 2), 0x000000);
    form.OkBtn->click();
  });
  std::string file_name = symbols();
  int number = 1;
  TColor colour = 0;
  EXPECT_TRUE(Select_Symbol_Dialog(file_name, number, colour, false));
  EXPECT_EQ(number, 500);
  EXPECT_EQ(Segments(record(symbols(), 500)), (std::vector<int>{-10, 0, 10, 0}));
}
