/*
 * Exercises the pattern model in memory: sizes, scaling, hit tests, selection, ownership,
 * resizing, smoothing, copying and the element options dialog. An owning TPattern holds its
 * elements, while a pattern built with (nullptr, false) is a selection list that borrows pointers
 * to elements of another one. Hit leaves its result in SelectVtx and Resize acts on that handle,
 * so the two are called in that order. Coordinates have y pointing up, which makes Top the larger
 * y.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include "platform/errors/ov_error.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/ui/pattern_options_dialog.h"

namespace {

// Returns a borrowed pointer: the pattern owns the element once Add has taken it, so the pointer
// is good until the pattern deletes or replaces the element, or is itself destroyed.
TBaseGraphic* Add_Element(TPattern& pattern, TGx kind, std::initializer_list<TPoint> points) {
  std::unique_ptr<TBaseGraphic> element;
  switch (kind) {
    case gxLine:
      element = std::make_unique<TPatLine>(&pattern);
      break;
    case gxPoly:
      element = std::make_unique<TPatPoly>(&pattern);
      break;
    case gxCircle:
      element = std::make_unique<TPatCircle>(&pattern);
      break;
    case gxRect:
      element = std::make_unique<TPatRect>(&pattern);
      break;
  }
  for (const TPoint& p : points) element->AddPoint(p);
  TBaseGraphic* raw = element.get();
  pattern.Add(std::move(element));
  return raw;
}

}  // namespace

TEST(pattern_model, sizes_grow_with_vertices_and_restart_on_move) {
  TPattern pattern;
  // Size is the largest x and y, not the extent: 700 and 900 here, though the line is only 600
  // wide.
  TBaseGraphic* line = Add_Element(pattern, gxLine, {{100, 900}, {700, 200}});
  EXPECT_EQ(line->Size.X, 700);
  EXPECT_EQ(line->Size.Y, 900);
  EXPECT_EQ(pattern.Size.X, 700);
  line->Move(-50, -100);
  EXPECT_EQ(line->Size.X, 650);
  EXPECT_EQ(line->Size.Y, 800);
  EXPECT_EQ(pattern.Size.X, 700);  // the pattern's size only grows
  EXPECT_EQ(pattern.GetSize().Y, 800);
  const TRect bounds = line->GetBoundsRect();
  EXPECT_EQ(bounds.Left, 50);
  EXPECT_EQ(bounds.Top, 800);
  EXPECT_EQ(bounds.Right, 650);
  EXPECT_EQ(bounds.Bottom, 100);
  EXPECT_EQ(TPatLine(nullptr).GetBoundsRect().Left, -1);
  // Vertex 1 is now at (650, 100), 10 away in both directions: within 20 but not within 5.
  EXPECT_EQ(line->FindPoint(640, 110, 20), 1);
  EXPECT_EQ(line->FindPoint(640, 110, 5), -1);
}

TEST(pattern_model, vertices_on_half_a_pixel_round_to_the_even_pixel) {
  // Round(width x v / size): 45 x 1050 / 1500 = 31.5 and 75 x 210 / 1500 =
  // 10.5 exactly, rounding to 32 and 10; dividing first gives 31.4999... and
  // 10.5000...2, one pixel off.
  TPattern pattern;
  Add_Element(pattern, gxLine, {{0, 0}, {1500, 1500}});
  struct TCase {
    TRect r;
    TPoint vertex, expected;
  };
  // The rounded height is subtracted from the bottom: 45 - 32 = 13, where rounding 13.5 itself
  // would give 14. In the second case the third field, 75, serves as the width, so x = 10 + 10 =
  // 20, and y = 80 - 28 = 52.
  for (const TCase& c : std::vector<TCase>{{{0, 0, 45, 45}, {1050, 1050}, {32, 13}},
                                           {{10, 5, 75, 80}, {210, 550}, {20, 52}},
                                           {{0, 0, 75, 75}, {790, 1230}, {40, 13}}}) {
    for (const bool designer : {false, true}) {
      const TPoints scaled = pattern.ScaleVertices(c.r, {c.vertex}, designer);
      ASSERT_EQ(scaled.size(), 1u);
      EXPECT_EQ(scaled[0].X, c.expected.X) << c.vertex.X << " " << designer;
      EXPECT_EQ(scaled[0].Y, c.expected.Y) << c.vertex.Y << " " << designer;
    }
  }
}

TEST(pattern_model, hit_tests_report_handles_body_and_misses) {
  TPattern pattern;
  // Handles are numbered from the lower left: 1 at (100, 100), 2 at (100, 400), 3 at (500, 400), 4
  // at (500, 100). An offset of 15 still hits a handle, 25 counts as the body (0), and 30 beyond
  // the edge is a miss (-1).
  TBaseGraphic* rect = Add_Element(pattern, gxRect, {{100, 100}, {500, 400}});
  struct TCase {
    int x, y, hit;
  };
  // Upper-left is (least x, largest y) with y up.
  for (const TCase& c : std::vector<TCase>{
           {115, 385, 2}, {100, 100, 1}, {500, 400, 3}, {490, 110, 4}, {125, 375, 0}, {300, 250, 0}, {530, 250, -1}}) {
    EXPECT_EQ(rect->Hit(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(rect->SelectVtx, c.hit);
  }
  TBaseGraphic* line = Add_Element(pattern, gxLine, {{0, 0}, {1000, 0}, {1000, 1000}});
  // A line reports its hits as vertex index plus one, which keeps 0 for the body, but SelectVtx
  // holds the bare index, with -1 for the body. The rectangle above stores the hit value itself.
  EXPECT_EQ(line->Hit(1010, 15), 2);
  EXPECT_EQ(line->SelectVtx, 1);
  EXPECT_EQ(line->Hit(500, 500), 0);
  EXPECT_EQ(line->SelectVtx, -1);
  EXPECT_EQ(line->Hit(1100, 0), -1);
}

TEST(pattern_model, a_point_selects_only_the_topmost_element_and_a_band_selects_all) {
  TPattern pattern;
  TPattern selection(nullptr, false);
  TBaseGraphic* lower = Add_Element(pattern, gxRect, {{0, 0}, {600, 600}});
  TBaseGraphic* upper = Add_Element(pattern, gxRect, {{300, 300}, {900, 900}});
  TBaseGraphic* line = Add_Element(pattern, gxLine, {{1000, 0}, {1400, 400}});
  EXPECT_EQ(pattern.FindSelection({400, 400, 400, 400}, selection, false), 1);
  EXPECT_EQ(selection.GetGraphic(0), upper);
  EXPECT_TRUE(upper->Selected());
  EXPECT_FALSE(lower->Selected());
  // A point on the line's segment (cross product within tolerance).
  EXPECT_EQ(pattern.FindSelection({1200, 205, 1200, 205}, selection, true), 2);
  // A band given with its corners in any order.
  EXPECT_EQ(pattern.FindSelection({1500, -10, -10, 1500}, selection, false), 3);
  selection.ClearSelected();
  EXPECT_EQ(selection.Count(), 0);
  EXPECT_FALSE(line->Selected());
  EXPECT_EQ(pattern.Count(), 3);  // clearing a selection frees nothing

  pattern.FindSelection({1200, 200, 1200, 200}, selection, false);
  pattern.FindSelection({100, 100, 100, 100}, selection, true);
  // Index 0 is the bottom of the stack. Both selected elements end up below upper, which until now
  // lay between them.
  selection.ChangeZOrder(true);
  EXPECT_EQ(pattern.GetGraphic(0), lower);
  EXPECT_EQ(pattern.GetGraphic(1), line);
  EXPECT_EQ(selection.DeleteSelected(), 2);
  EXPECT_EQ(pattern.Count(), 1);
  EXPECT_EQ(pattern.GetGraphic(0), upper);
}

// Counts its living elements: shows which ones a pattern frees.
struct TCountedLine : TPatLine {
  static inline int alive = 0;
  // Only this constructor counts, so elements must be made through it for the total to return to
  // 0.
  explicit TCountedLine(TPattern* owner) : TPatLine(owner) { ++alive; }
  ~TCountedLine() override { --alive; }
};

// An owning pattern frees exactly the elements it lets go of; a selection
// list frees none, and an element its owner removed is not freed twice.
TEST(pattern_model, an_owning_pattern_frees_what_it_lets_go_of_and_a_selection_list_nothing) {
  {
    // The inner block ends the life of both patterns before the last count, so the pattern's
    // destructor is tested too.
    TPattern pattern;
    TPattern selection(nullptr, false);
    for (int k = 0; k < 4; ++k) pattern.Add(std::make_unique<TCountedLine>(&pattern));
    selection.Add(pattern.GetGraphic(0));
    selection.Add(pattern.GetGraphic(1));
    // The list is emptied before its elements are deleted, so no pointer to a freed one remains in
    // it.
    selection.Clear();
    EXPECT_EQ(TCountedLine::alive, 4);
    pattern.Delete(0);
    EXPECT_EQ(TCountedLine::alive, 3);
    // One created and one freed leaves 3: SetGraphic takes over the raw pointer and releases the
    // old element.
    pattern.SetGraphic(0, new TCountedLine(&pattern));
    EXPECT_EQ(TCountedLine::alive, 3) << "the replaced element is freed";
    std::unique_ptr<TBaseGraphic> taken = pattern.Extract(pattern.GetGraphic(0));
    EXPECT_EQ(TCountedLine::alive, 3) << "an extracted element lives on";
    taken.reset();
    EXPECT_EQ(TCountedLine::alive, 2);
    selection.Add(pattern.GetGraphic(0));
    EXPECT_EQ(selection.DeleteSelected(), 1);
    EXPECT_EQ(TCountedLine::alive, 1);
    EXPECT_EQ(pattern.Count(), 1);
  }
  EXPECT_EQ(TCountedLine::alive, 0);
}

TEST(pattern_model, resizing_moves_the_hit_handle_and_snaps_to_the_grid) {
  TPattern pattern;
  TBaseGraphic* rect = Add_Element(pattern, gxRect, {{100, 100}, {500, 400}});
  // Hit must run first, as it picks the handle that Resize moves. Handle 2 is the least x and the
  // largest y, so vertex 0 changes in x and vertex 1 in y while the other two coordinates stay.
  ASSERT_EQ(rect->Hit(105, 395), 2);  // least x, largest y
  rect->Resize(-30, 260, true);
  EXPECT_EQ(rect->GetVertices(0).X, 0);    // 70 truncated to a multiple of 100
  EXPECT_EQ(rect->GetVertices(1).Y, 600);  // 660 truncated
  EXPECT_EQ(rect->GetVertices(0).Y, 100);
  EXPECT_EQ(rect->GetVertices(1).X, 500);
  TBaseGraphic* line = Add_Element(pattern, gxLine, {{0, 0}, {1000, 1000}});
  ASSERT_EQ(line->Hit(1000, 1000), 2);
  line->Resize(55, -5, false);
  EXPECT_EQ(line->GetVertices(1).X, 1055);
  EXPECT_EQ(pattern.Size.X, 1055);
  auto* circle = static_cast<TPatCircle*>(Add_Element(pattern, gxCircle, {{800, 900}, {200, 100}}));
  // The corners were given in reverse; AdjustVertices reorders them so that vertex 0 has the
  // smaller x and y.
  circle->AdjustVertices();
  EXPECT_EQ(circle->GetVertices(0).X, 200);
  EXPECT_EQ(circle->GetVertices(0).Y, 100);
  EXPECT_EQ(circle->GetVertices(1).X, 800);
}

TEST(pattern_model, smoothing_gives_eleven_points_a_segment_and_passes_through_the_vertices) {
  TPattern pattern;
  auto* line = static_cast<TPatLine*>(Add_Element(pattern, gxLine, {{0, 0}, {500, 500}, {1000, 0}, {1500, 500}}));
  auto* poly = static_cast<TPatPoly*>(Add_Element(pattern, gxPoly, {{0, 0}, {500, 500}, {1000, 0}, {1500, 500}}));
  const TPoints open = line->CalculateCatmull();
  // Three segments share their joints, 3 x 10 + 1 = 31 points, and vertex n lands at index 10n.
  // The polygon also closes from last to first, giving 4 x 10 without repeating the start.
  ASSERT_EQ(open.size(), 31u);
  EXPECT_EQ(open[10].X, 500);
  EXPECT_EQ(open[30].X, 1500);
  EXPECT_EQ(poly->CalculateCatmull().size(), 40u);
  // A straight chain stays straight: the reflected end neighbours keep the spacing.
  TPoint middle[9];
  // Fills in the nine points between the second and third arguments; the outer two are the
  // neighbours that shape the curve.
  Catmull_Segment({-100, 0}, {0, 0}, {100, 0}, {200, 0}, middle);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(middle[k].X, 10 * (k + 1));
    EXPECT_EQ(middle[k].Y, 0);
  }
}

TEST(pattern_model, copies_are_deep_and_options_rebuild_boxes_around_their_centre) {
  TPattern pattern;
  TBaseGraphic* circle = Add_Element(pattern, gxCircle, {{100, 200}, {301, 400}});
  Add_Element(pattern, gxPoly, {{0, 0}, {10, 0}, {0, 10}});
  TPattern copy(pattern);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_NE(copy.GetGraphic(0), circle);
  EXPECT_EQ(copy.GetGraphic(0)->Owner, &copy);
  copy.GetGraphic(0)->Move(1000, 0);
  EXPECT_EQ(circle->GetVertices(0).X, 100);

  TElementOptions options = Get_Element_Options(*circle);
  // Options give box sizes in hundreds of units: 301 - 100 = 201 becomes 2.01.
  EXPECT_DOUBLE_EQ(options.Width, 2.01);
  EXPECT_DOUBLE_EQ(options.Height, 2.0);
  options.Width = 1;
  options.Height = 3.3;
  options.SolidFill = true;
  // The centre x of (100 + 301) / 2 = 200.5 is taken as 200. Width 1 is then 100 units, giving 150
  // to 250, and height 3.3 gives 300 plus or minus 165.
  Apply_Element_Options(*circle, options);
  // Centre (200, 300); half-sizes 50 and 165.
  EXPECT_EQ(circle->GetVertices(0).X, 150);
  EXPECT_EQ(circle->GetVertices(1).X, 250);
  EXPECT_EQ(circle->GetVertices(0).Y, 135);
  EXPECT_EQ(circle->GetVertices(1).Y, 465);
  EXPECT_EQ(circle->FillStyle, bsSolid);

  TBaseGraphic* poly = pattern.GetGraphic(1);
  TElementOptions smooth = Get_Element_Options(*poly);
  smooth.Smooth = true;
  smooth.LineWidth = 4;
  Apply_Element_Options(*poly, smooth);
  EXPECT_TRUE(static_cast<TPatPoly*>(poly)->CatMull);
  EXPECT_EQ(poly->LineWidth, 4);
}

TEST(pattern_model, a_copy_through_xml_replaces_the_target_and_keeps_its_drawing_state) {
  TPattern source;
  Add_Element(source, gxRect, {{100, 100}, {300, 500}})->FillStyle = bsSolid;
  Add_Element(source, gxLine, {{0, 0}, {700, 200}, {1500, 0}});
  TPattern target;
  target.LineFactor = 2;
  Add_Element(target, gxCircle, {{0, 0}, {50, 50}});
  Copy_Pattern(source, target);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.LineFactor, 2);
  EXPECT_EQ(target.GetGraphic(0)->gType, gxRect);
  EXPECT_EQ(target.GetGraphic(0)->FillStyle, bsSolid);
  EXPECT_EQ(target.GetGraphic(1)->VCount(), 3);
  EXPECT_EQ(target.GetGraphic(1)->Owner, &target);
  // Equal clipboard text covers whatever is saved, beyond the few fields checked above.
  EXPECT_EQ(Pattern_Clipboard_Text(target), Pattern_Clipboard_Text(source));
}

TEST(pattern_model, pasting_clipboard_text_appends_moved_copies_and_selects_exactly_them) {
  TPattern source;
  Add_Element(source, gxCircle, {{100, 100}, {200, 200}});
  const std::string text = Pattern_Clipboard_Text(source);
  EXPECT_NE(text.find("<CLIPBOARD>"), std::string::npos);

  TPattern target;
  TPattern select(nullptr, false);
  TBaseGraphic* existing = Add_Element(target, gxLine, {{0, 0}, {10, 10}});
  target.FindSelection({0, 10, 10, 0}, select, false);
  // The final argument shifts pasted elements in x and y, so (100, 100) becomes (200, 200). The
  // line was selected beforehand to show that pasting drops the old selection.
  ASSERT_TRUE(Paste_Pattern_Clipboard(target, text, select, 100));
  ASSERT_EQ(target.Count(), 2);
  EXPECT_FALSE(existing->Selected());
  ASSERT_EQ(select.Count(), 1);
  EXPECT_EQ(select.GetGraphic(0), target.GetGraphic(1));
  EXPECT_TRUE(target.GetGraphic(1)->Selected());
  EXPECT_EQ(target.GetGraphic(1)->GetVertices(0).X, 200);
  EXPECT_EQ(target.GetGraphic(1)->GetVertices(1).Y, 300);
  EXPECT_EQ(target.Size.X, 300);

  // Other roots, or no XML, add nothing; a broken element stops the paste whole.
  for (const char* other : {"<PATTERN><CIRCLE/></PATTERN>", "not xml"})
    EXPECT_FALSE(Paste_Pattern_Clipboard(target, other, select, 0)) << other;
  // The lower-case root is accepted as a clipboard, so its broken content raises an error instead
  // of returning false, and nothing of the paste remains.
  EXPECT_THROW(Paste_Pattern_Clipboard(target, "<clipboard><RECT/><BLOB/></clipboard>", select, 0), EOvError);
  EXPECT_EQ(target.Count(), 2);
}

TEST(pattern_options_dialog, apply_changes_the_element_and_close_keeps_it) {
  TPattern pattern;
  TBaseGraphic* rect = Add_Element(pattern, gxRect, {{100, 100}, {300, 500}});
  // Qt needs a QApplication before any widget is built. The dialog works on the pattern's own
  // element, which must outlive it.
  TPatGxOptionsFrm dialog(*rect, nullptr);
  ASSERT_NE(dialog.WidthEd, nullptr);
  EXPECT_EQ(dialog.SmoothCb, nullptr);  // rectangles are not smoothed
  EXPECT_DOUBLE_EQ(dialog.WidthEd->value(), 2);
  EXPECT_DOUBLE_EQ(dialog.HeightEd->value(), 4);
  dialog.WidthEd->setValue(1);
  dialog.SolidFillCb->setChecked(true);
  EXPECT_FALSE(dialog.LineWidthEd->isEnabled());
  dialog.Apply();
  EXPECT_EQ(rect->GetVertices(0).X, 150);
  EXPECT_EQ(rect->GetVertices(1).X, 250);
  EXPECT_EQ(rect->FillStyle, bsSolid);
  TBaseGraphic* line = Add_Element(pattern, gxLine, {{0, 0}, {10, 10}});
  TPatGxOptionsFrm line_dialog(*line, nullptr);
  // Controls that do not suit the element are null, so these pointers need a check before use.
  EXPECT_EQ(line_dialog.WidthEd, nullptr);
  EXPECT_EQ(line_dialog.SolidFillCb, nullptr);
  ASSERT_NE(line_dialog.SmoothCb, nullptr);
}
