/*
 * Drives the pattern picker form and the designer it opens through real clicks, value changes and
 * mouse drags, and checks what reaches the caller's record, the global pattern list, the program
 * variable and the file on disk. A form that waits for the user is handled by a callback given to
 * when_shown before the call that opens it; the callback does the user's part and ends with OK or
 * Cancel. Other tests build the form directly and call its methods. They share the global pattern
 * list and the PATTERN_TABLE variable, which the fixture points to a freshly written library
 * before a test starts.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPainter>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <pugixml.hpp>

#include <filesystem>
#include <sstream>

#include "platform/errors/ov_error.h"
#include "default_tables.h"
#include "graphics_fixture.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_graphics.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/draw_grid.h"
#include "graphics_tables/ui/pattern_designer.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "widget_events.h"

using ov_test::drag;
using ov_test::GraphicsTest;
using ov_test::when_shown;

namespace {

// A library of the first 95 shipped patterns in "library.OvPat", the
// program's pattern file.
class PickerTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Write_Library(95, library_file());
    SetVarString("SYS", "PATTERN_TABLE", library_file());
  }
  // PadPatterns takes the last index, not a count: padding to 94 gives the 95 places 0 to 94 that
  // the loop then fills. Patterns keep their shipped numbers, so a test can compare number 5 of
  // the library with number 5 of the shipped list.
  static void Write_Library(int count, const std::string& file_name) {
    const auto shipped = ov_test::Default_Patterns();
    TPatternList patterns;
    patterns.PadPatterns(count - 1);
    for (int i = 0; i < count; ++i) patterns.CopyPatternFrom(*shipped, i, i);
    patterns.SaveToFile(file_name);
  }
  std::string library_file() const { return file("library.OvPat").string(); }
};

// Two patterns are compared through the XML they save, so a difference counts as far as Save
// writes it out.
std::string Pattern_Text(const TPattern& pattern) {
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("PATTERN");
  pattern.Save(node);
  std::ostringstream text;
  document.save(text);
  return text.str();
}

}  // namespace

TEST_F(PickerTest, a_record_comes_back_unchanged_on_ok_and_untouched_on_cancel) {
  pattern_rec record = Make_Pattern_Rec(12, 0x00FFFF, 0xFF0000, 2.5, 3);
  when_shown<TPatPickerFrm>([](TPatPickerFrm& form) {
    EXPECT_EQ(form.PatternNumber->text(), "12");
    // Cells are numbered row by row: with ten columns, number 12 is column 2 of row 1.
    EXPECT_EQ(form.Grid->Col() + form.Grid->Row() * form.Grid->ColCount(), 12);
    EXPECT_EQ(form.windowTitle(), "Select Pattern");
    // The colour buttons keep room for their swatch however narrow the top bar.
    for (TovColorButton* button : {form.ForegroundColor, form.BackgroundColor}) {
      EXPECT_GE(button->width(), 30);
      EXPECT_GE(button->height(), 16);
    }
    form.OkButton->click();
  });
  ASSERT_TRUE(Select_Pattern_Record(record));
  EXPECT_EQ(record.AsString(), Make_Pattern_Rec(12, 0x00FFFF, 0xFF0000, 2.5, 3).AsString());

  when_shown<TPatPickerFrm>([](TPatPickerFrm& form) {
    // The cell and the width are both changed before Cancel, so a form that wrote into the record
    // as it went along would be caught below.
    form.Grid->Click_Cell(3, 1);
    form.LineWidthEd->setValue(7);
    form.CancelButton->click();
  });
  EXPECT_FALSE(Select_Pattern_Record(record));
  EXPECT_EQ(record.Number, 12);
  EXPECT_EQ(record.Thickness, 3);

  // A chosen cell and width go back, and the swatch is drawn on the canvas given.
  when_shown<TPatPickerFrm>([](TPatPickerFrm& form) {
    // The column count depends on the form's width, so the cell of number 5 is worked out: column
    // 5 of row 0 with ten columns, column 1 of row 1 with four.
    const int columns = form.Grid->ColCount();
    form.Grid->Click_Cell(5 % columns, 5 / columns);
    EXPECT_EQ(form.PatternNumber->text(), "5");
    form.LineWidthEd->setValue(2);
    form.OkButton->click();
  });
  QImage image = ov_test::white_image(40, 40);
  {
    // The inner block ends the painter before the pixels of the image are read.
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    ASSERT_TRUE(Select_Pattern_Dialog(record, &canvas, 0, 0, 40, 40));
  }
  EXPECT_EQ(record.Number, 5);
  EXPECT_EQ(record.Thickness, 2);
  // The exact number of pixels depends on how the pattern lines fall, so one pixel of the
  // background colour is enough.
  int background = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) background += ov_test::pixel_color(image, x, y) == 0x00FFFF;
  EXPECT_GT(background, 0);
}

TEST_F(PickerTest, the_grid_has_a_row_for_every_started_ten_and_the_density_stays_positive) {
  TPatPickerFrm form;
  form.resize(800, 600);
  // This width of 530 gives ten columns. 95 patterns then need ten rows, the last one half filled,
  // while the 90 written below fill nine rows exactly and must not add an empty tenth.
  form.Layout_Grid(10 * 51 + 20);
  EXPECT_EQ(form.Grid->ColCount(), 10);
  EXPECT_EQ(form.Grid->RowCount(), 10);
  Write_Library(90, library_file());
  // Dropping the loaded list makes the next use read the rewritten file; otherwise the grid would
  // still be laid out for 95 patterns.
  Free_Global_Pattern_List();
  form.Layout_Grid(10 * 51 + 20);
  EXPECT_EQ(form.Grid->RowCount(), 9);

  form.show();
  const QImage before = form.PreviewBitmap;
  // A density of 0 may stand in the box while the user is typing, but it must not redraw the
  // preview. It is raised to 0.01 when editing finishes, a signal setValue does not send, so the
  // test emits it.
  form.DensityEd->setValue(0);
  EXPECT_EQ(form.PreviewBitmap, before);
  emit form.DensityEd->editingFinished();
  EXPECT_DOUBLE_EQ(form.DensityEd->value(), 0.01);

  // Pattern 0 is reserved.
  form.Select_Pattern(0);
  form.EditButton->click();
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].kind, TMessageKind::Warning);
  // rfind with position 0 can match only at the start, so this checks the beginning of the message
  // and leaves the rest of its wording free.
  EXPECT_EQ(messages.requests[0].text.rfind("Pattern #0 cannot be edited.\rIt is reserved", 0), 0u);
}

TEST_F(PickerTest, editing_a_cell_past_the_end_designs_a_new_pattern_that_is_saved) {
  std::string designed;
  when_shown<TPatPickerFrm>([&](TPatPickerFrm& form) {
    form.Layout_Grid(10 * 51 + 20);
    ASSERT_EQ(form.Grid->ColCount(), 10);
    // The list ends at number 94, but the grid's tenth row is complete on screen, so column 7 of
    // row 9 can be clicked: 9 * 10 + 7 = 97.
    ASSERT_TRUE(form.Grid->Click_Cell(7, 9));  // number 97, past the 95 patterns
    const int number = form.Pattern_number;
    // The designer opens from inside the picker, so its callback is set up here, before the Edit
    // button is clicked.
    when_shown<TDesignerFrm>([&](TDesignerFrm& designer) {
      EXPECT_EQ(designer.windowTitle(), QString("Pattern Index %1").arg(number));
      EXPECT_TRUE(designer.Pat.Empty());
      // The drags below use pixel positions up to 600, so the drawing area is fixed to that size.
      designer.DesignPB->setFixedSize(600, 600);
      designer.Tools->button(dmFillRect)->click();
      drag(designer.DesignPB, QPoint(40, 560), QPoint(200, 400));
      designer.Tools->button(dmLine)->click();
      drag(designer.DesignPB, QPoint(0, 600), QPoint(600, 0));
      // The drag and this click at its end point make a single line, which with the rectangle
      // gives the count of 2.
      ov_test::click(designer.DesignPB, QPoint(600, 0));
      ASSERT_EQ(designer.Pat.Count(), 2);
      designed = Pattern_Text(designer.Pat);
      designer.OkBtn->click();
    });
    form.EditButton->click();
    EXPECT_GE(Global_Pattern_List().Count(), number + 1);
    form.OkButton->click();
  });
  pattern_rec record;
  ASSERT_TRUE(Select_Pattern_Record(record));
  // A failed ASSERT in a callback leaves just that lambda, so an empty text here tells that the
  // designer part did not run to its end.
  ASSERT_FALSE(designed.empty());
  EXPECT_EQ(record.Number, 97);

  // The library file was saved: read again, the new pattern is the design.
  TPatternList reread;
  reread.LoadFromFile(library_file());
  ASSERT_EQ(reread.Count(), record.Number + 1);
  EXPECT_EQ(Pattern_Text(*reread.GetItem(record.Number)), designed);
  // Numbers 95 and 96 were skipped, so they must exist as empty patterns to keep the new one at
  // 97.
  for (int number = 95; number < record.Number; ++number) EXPECT_TRUE(reread.GetItem(number)->Empty());
  EXPECT_EQ(Pattern_Text(*reread.GetItem(5)), Pattern_Text(*ov_test::Default_Patterns()->GetItem(5)));
}

TEST_F(PickerTest, file_operations_change_the_pattern_file_of_the_program) {
  TPatPickerFrm form;
  std::vector<std::string> titles;
  std::string answer;
  // Stands in for the system's file dialog: it notes the title, hands back the prepared answer,
  // and treats an empty answer as a cancelled dialog.
  form.File_Dialog = [&](const TFileDialogRequest& request, std::string& file_name) {
    titles.push_back(request.Title);
    file_name = answer;
    return !answer.empty();
  };
  form.show();

  answer = file("missing.OvPat").string();
  try {
    form.Open_File();
    ADD_FAILURE();
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "Pattern file [" + answer + "] is does not exist.");
  }
  Write_Library(30, file("other.OvPat").string());
  answer = file("other.OvPat").string();
  form.Open_File();
  EXPECT_EQ(titles.back(), "Open a Pattern File");
  EXPECT_EQ(Global_Pattern_List().Count(), 30);
  EXPECT_EQ(GetVarString("SYS", "PATTERN_TABLE", ""), answer);
  EXPECT_EQ(form.windowTitle(), "Select Pattern - other.OvPat");

  // A library from a file of another kind is saved through Save As; a name
  // without extension becomes a pattern file.
  Global_Pattern_List().Filename = file("old.pat").string();
  answer = file("saved").string();
  form.Save_File();
  EXPECT_EQ(titles.back(), "Save Pattern File");
  EXPECT_TRUE(std::filesystem::exists(file("saved.OvPat")));
  EXPECT_EQ(GetVarString("SYS", "PATTERN_TABLE", ""), file("saved.OvPat").string());
  const std::size_t asked = titles.size();
  // The list now belongs to a pattern file, so a second save goes there without asking; an
  // unchanged number of titles shows it.
  form.Save_File();
  EXPECT_EQ(titles.size(), asked);

  // Importing selected patterns: after the question (not saving first) the
  // import form gives file, range and destination.
  when_shown<TImportPatternsXFrm>([&](TImportPatternsXFrm& import) {
    EXPECT_EQ(import.ImportToEd->value(), 100);
    EXPECT_FALSE(import.OkBtn->isEnabled());
    import.ImportFileNameEd->setText(QString::fromStdString(library_file()));
    EXPECT_TRUE(import.OkBtn->isEnabled());
    import.ImportFromEd->setValue(5);
    import.ImportToEd->setValue(7);
    import.InsertToEd->setValue(40);
    import.OkBtn->click();
  });
  form.Import_Selected();
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Do you wish to first save the existing Patterns file, before importing?");
  // Patterns 5, 6 and 7 land on 40, 41 and 42. The list had 30 patterns, so it grows to 43, with
  // the places from 30 to 39 filled in between.
  EXPECT_EQ(Global_Pattern_List().Count(), 43);
  EXPECT_EQ(Pattern_Text(*Global_Pattern_List().GetItem(40)), Pattern_Text(*ov_test::Default_Patterns()->GetItem(5)));
  // Importing changes the list in memory, not which file the program uses.
  EXPECT_EQ(GetVarString("SYS", "PATTERN_TABLE", ""), file("saved.OvPat").string());
}
