/*
 * Builds diagrams in memory through the drawing calls of g_object and S2D_Object, then reads the
 * stored items back and compares their type, vertices and styles with fixed numbers. The fixture
 * installs the surface maker before a test and removes it afterwards, since a diagram cannot be
 * constructed without one. Later tests save to files, reopen them, and pass them to the viewer,
 * the raster renderer and the clipping function. Those hooks, like the project folder source and
 * batch mode, are shared settings, so a test that sets one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/ov_memory_stream.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "plot2d/g_object.h"
#include "plot2d/perimeter_annotation_options.h"
#include "plot2d/plot_project.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_text.h"
#include "plot_fixture.h"

namespace {

class Diagram : public ov_test::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Install_Diagram_Surface_Maker();
    SetVarString("SYS", "SYMBOL_TABLE", symbol_file());
  }
  void TearDown() override {
    Set_Diagram_Surface_Maker(nullptr);
    PlotTest::TearDown();
  }
  template <typename T>
  static std::vector<T*> All(const TGPrime& plot) {
    // dynamic_cast also matches derived classes, so All<TSCLine> would return scale bars too;
    // Lines compares Kind() for that reason. The pointers are the plot's own items in its order,
    // not copies.
    std::vector<T*> found;
    for (TSCBase* item : plot.Items())
      if (auto* typed = dynamic_cast<T*>(item)) found.push_back(typed);
    return found;
  }
  // Only the plain lines, not the scale bars derived from them.
  static std::vector<TSCLine*> Lines(const TGPrime& plot) {
    std::vector<TSCLine*> found;
    for (TSCBase* item : plot.Items())
      if (item->Kind() == TSCKind::Line) found.push_back(static_cast<TSCLine*>(item));
    return found;
  }
};

Rectangle_Type Rect(double x_min, double y_min, double x_max, double y_max) {
  Rectangle_Type r{};
  r.X_Min = x_min;
  r.Y_Min = y_min;
  r.X_Max = x_max;
  r.Y_Max = y_max;
  return r;
}

void Expect_Near(const xy_type& actual, double x, double y) {
  EXPECT_NEAR(actual.x, x, 1e-9);
  EXPECT_NEAR(actual.y, y, 1e-9);
}

}  // namespace

TEST_F(Diagram, a_chart_starts_with_the_default_layer_and_no_coordinate_system) {
  g_object chart(scChart);
  ASSERT_EQ(chart.Header().Layers.size(), 1u);
  EXPECT_EQ(chart.Header().Layers[0]->Name, "Default");
  EXPECT_EQ(chart.Header().Layers[0]->ID, 0);
  EXPECT_EQ(chart.Header().Diagram, scChart);
  EXPECT_EQ(chart.Header().CoordinateSystem.FCoordUnits, Units_Undefined);
  EXPECT_EQ(chart.Count(), 0);

  // The maker is consulted while a diagram is constructed, so clearing it makes the next
  // constructor throw; the chart above is already built.
  Set_Diagram_Surface_Maker(nullptr);
  EXPECT_THROW(g_object{scMap}, EOvError);
}

TEST_F(Diagram, a_map_without_the_projects_coordinate_system_says_so_instead_of_drawing_unplaced) {
  // hooks refers to the shared table, so the copy in installed must be written back before the
  // test ends, or later tests would meet an empty Coordinate_System.
  TPlotProjectCoordinates& hooks = Plot_Project_Coordinates();
  const TPlotProjectCoordinates installed = hooks;
  hooks.Coordinate_System = nullptr;
  EXPECT_NO_THROW(g_object{scChart});  // a chart has no coordinate system to take
  try {
    g_object map(scMap);
    ADD_FAILURE() << "a map was made without the project's coordinate system";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "The project's coordinate system is not available yet.");
  }
  hooks = installed;
  EXPECT_NO_THROW(g_object{scMap});  // no project open: the map keeps the empty coordinate system
}

TEST_F(Diagram, arcs_wedges_bolts_and_arrows) {
  g_object d(scChart);
  d.save_arc(0, LType{}, 10, 20, 5, 0, 90, 30);
  // Angles are bearings clockwise from north: a point lies at x + r sin(a), y + r cos(a). With
  // centre (10, 20) and radius 5, bearing 0 gives (10, 25) and bearing 90 gives (15, 20).
  auto arcs = All<TSCPolyline>(d);
  ASSERT_EQ(arcs.size(), 1u);
  ASSERT_EQ(arcs[0]->Count(), 4);  // 0, 30, 60, 90 and the repeated 90 dropped
  Expect_Near(arcs[0]->GetVertex(0), 10, 25);
  Expect_Near(arcs[0]->GetVertex(1), 10 + 5 * std::sin(M_PI / 6), 20 + 5 * std::cos(M_PI / 6));
  Expect_Near(arcs[0]->GetVertex(3), 15, 20);
  // A step of 0 would never reach the end angle, so it is refused with an exception.
  EXPECT_THROW(d.save_arc(0, LType{}, 0, 0, 1, 0, 90, 0), EOvError);

  // From 350 to 10 swaps into the large sector 10 .. 350 closed at the origin.
  d.save_wedge(0, 0, 0, 0, 100, 350, 10, true, 255, true, LType{}, false, 1, LType{}, 3);
  auto wedges = All<TSCPolyfill>(d);
  ASSERT_EQ(wedges.size(), 1u);
  Expect_Near(wedges[0]->GetVertex(0), 100 * std::sin(10 * M_PI / 180), 100 * std::cos(10 * M_PI / 180));
  // The large sector runs through bearing 180, where y is -100. A vertex with y below -99.9 lies
  // within about 2.6 degrees of due south, so finding one shows that the arc went the long way
  // round.
  bool origin_found = false, crosses_south = false;
  for (std::int32_t k = 0; k < wedges[0]->Count(); ++k) {
    const xy_type p = wedges[0]->GetVertex(k);
    if (std::hypot(p.x, p.y) < 1e-9) origin_found = true;
    if (p.y < -99.9) crosses_south = true;
  }
  EXPECT_TRUE(origin_found);
  EXPECT_TRUE(crosses_south);
  EXPECT_EQ(wedges[0]->fBackground, 255);
  // A ring sector keeps the inner arc; a zero-width sector is no polygon.
  d.save_wedge(0, 0, 0, 50, 100, 0, 90, true, 255, false, LType{}, false, 1, LType{}, 3);
  ASSERT_EQ(All<TSCPolyfill>(d).size(), 2u);
  // The outline ends on the inner radius: bearing 0 at radius 50 is (0, 50).
  Expect_Near(All<TSCPolyfill>(d)[1]->GetVertex(All<TSCPolyfill>(d)[1]->Count() - 1), 0, 50);
  d.save_wedge(0, 0, 0, 0, 100, 45, 45, true, 255, false, LType{}, false, 1, LType{}, 3);
  EXPECT_EQ(All<TSCPolyfill>(d).size(), 2u);

  d.save_bolt(0, LType{}, 0, 0, 90, 10, 20);
  auto lines = Lines(d);
  // The bolt runs along bearing 90 from radius 10 to radius 20. One line in the whole plot also
  // shows that the arc and the wedges stored no plain lines.
  ASSERT_EQ(lines.size(), 1u);
  Expect_Near(lines[0]->GetVertex(0), 10, 0);
  Expect_Near(lines[0]->GetVertex(1), 20, 0);
}

TEST_F(Diagram, callouts_place_their_labels_by_the_bearing) {
  struct Case {
    double bearing;
    bool radial;
    std::int32_t angle, h, v;
  };
  // h is 0 for bearings on the east side, 2 on the west and 1 at due north or south, where 359.6
  // already counts as north. v goes from 2 near north through 1 near east and west to 0 near
  // south. A bearing of -20 gives the same as 340. Radial labels turn with the leader and have v
  // at 1, but 200 becomes 200 - 180 = 20, which keeps the text from standing upside down.
  const Case cases[] = {
      {359.6, false, 90, 1, 2}, {15, false, 90, 0, 2},  {90, false, 90, 0, 1},  {170, false, 90, 0, 0},
      {180, false, 90, 1, 0},   {200, false, 90, 2, 0}, {300, false, 90, 2, 1}, {340, false, 90, 2, 2},
      {-20, false, 90, 2, 2},   {200, true, 20, 2, 1},  {60, true, 60, 0, 1},
  };
  for (const Case& c : cases) {
    // A new plot for each case, so the counts of one text and one leader hold per callout.
    g_object d(scChart);
    font2d font{"Arial", 4, 255, 0};
    d.save_callout(0, 0, 0, c.bearing, 10, font, false, clWhite, "W-1", c.radial);
    auto texts = All<TScText>(d);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->fAngle, c.angle) << c.bearing;
    EXPECT_EQ(texts[0]->fHAlign, c.h) << c.bearing;
    EXPECT_EQ(texts[0]->fVAlign, c.v) << c.bearing;
    EXPECT_EQ(texts[0]->fText, "W-1");
    EXPECT_EQ(texts[0]->fForeground, 255);
    auto leaders = Lines(d);
    ASSERT_EQ(leaders.size(), 1u);
    // The leader takes its colour from the font, 255 here.
    EXPECT_EQ(leaders[0]->fLineStyle.color, 255);
    const double b = c.bearing * M_PI / 180;
    Expect_Near(texts[0]->GetVertex(0), 10 * std::sin(b), 10 * std::cos(b));
  }
}

TEST_F(Diagram, strike_and_dip_symbols) {
  g_object d(scMap);
  // The dip decides the form: 0.05 counts as horizontal and gives a circle with two lines, 90
  // gives the strike line with two ticks, and neither gets a label.
  d.save_strike_and_dip_symbol(0, LType{}, 0, 0, 45, 0.05, 10, true, 2);  // horizontal bed
  EXPECT_EQ(All<TSCCircle>(d).size(), 1u);
  EXPECT_EQ(Lines(d).size(), 2u);
  EXPECT_TRUE(All<TScText>(d).empty());

  g_object vertical(scMap);
  vertical.save_strike_and_dip_symbol(0, LType{}, 0, 0, 0, 90, 10, true, 2);
  EXPECT_EQ(Lines(vertical).size(), 3u);  // strike line and two ticks
  EXPECT_TRUE(All<TScText>(vertical).empty());

  g_object dipping(scMap);
  dipping.save_strike_and_dip_symbol(0, LType{}, 0, 0, 0, 32.4, 10, true, 2);
  auto lines = Lines(dipping);
  ASSERT_EQ(lines.size(), 2u);
  // Strike 0 runs north, so with size 10 the strike line spans (0, -10) to (0, 10). The dip tick
  // goes to the right of the strike, 0.33 * 10 = 3.3 long, and the label stands beyond it at 0.45
  // * 10 = 4.5.
  Expect_Near(lines[0]->GetVertex(0), 0, -10);
  Expect_Near(lines[0]->GetVertex(1), 0, 10);
  Expect_Near(lines[1]->GetVertex(1), 3.3, 0);
  auto labels = All<TScText>(dipping);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->fText, "32");
  EXPECT_EQ(labels[0]->fHAlign, 0);
  Expect_Near(labels[0]->GetVertex(0), 4.5, 0);

  g_object west(scMap);
  west.save_strike_and_dip_symbol(0, LType{}, 0, 0, 180, -0.5, 10, true, 2);
  auto west_labels = All<TScText>(west);
  ASSERT_EQ(west_labels.size(), 1u);
  // The label leaves out the sign and keeps a decimal for this small dip, whereas 32.4 above
  // became 32. Strike 180 has its right side to the west, so the alignment is 2 instead of 0.
  EXPECT_EQ(west_labels[0]->fText, "0.5");
  EXPECT_EQ(west_labels[0]->fHAlign, 2);
}

TEST_F(Diagram, triangle_networks_skip_their_first_record) {
  TOVMemoryStream one{"test", "triangles"};
  // One record is nine doubles: x, y and z of three corners.
  double record[9] = {0, 0, 0, 10, 0, 0, 0, 10, 0};
  one.Write(record, sizeof record);
  g_object d(scChart);
  d.save_triangle_network(0, LType{}, one);
  EXPECT_EQ(d.Count(), 0);
  one.Write(record, sizeof record);
  // This call reads the stream from its start again: two records less the skipped first leave one
  // triangle, hence three lines. Had it gone on from where the first call stopped, the new record
  // would itself have been skipped.
  d.save_triangle_network(0, LType{}, one);
  auto lines = Lines(d);
  ASSERT_EQ(lines.size(), 3u);
  Expect_Near(lines[1]->GetVertex(0), 10, 0);
  Expect_Near(lines[1]->GetVertex(1), 0, 10);
}

TEST_F(Diagram, an_error_message_is_framed) {
  g_object d(scChart);
  d.save_error_message("No data");
  auto texts = All<TScText>(d);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->fAngle, 45);
  auto frames = All<TSCPolyline>(d);
  ASSERT_EQ(frames.size(), 1u);
  // Five vertices are the four corners and the first one again to close the frame; vertices 0 and
  // 2 are opposite corners of the text's bounds.
  EXPECT_EQ(frames[0]->Count(), 5);
  Expect_Near(frames[0]->GetVertex(0), texts[0]->fBounds.X_Min, texts[0]->fBounds.Y_Min);
  Expect_Near(frames[0]->GetVertex(2), texts[0]->fBounds.X_Max, texts[0]->fBounds.Y_Max);
}

TEST_F(Diagram, legend_position_stands_right_of_the_diagram) {
  g_object d(scChart);
  d.Header().SetBounds(Rect(0, 0, 300, 400));
  // The bounds are 300 by 400. The gap is 5 % of the width, 15, so the legend starts at 315. Its
  // height is 50 % of 400, that is 200; centred it would run from 100 to 300, and the 10 % shift
  // of 40 moves it to 140 to 340.
  const Rectangle_Type r = d.legend_position(10, 50, 5, 10, false);
  EXPECT_DOUBLE_EQ(r.X_Min, 315);
  EXPECT_DOUBLE_EQ(r.X_Max, 365);  // 10 % of the 500 diagonal
  EXPECT_DOUBLE_EQ(r.Y_Min, 40 + 100);
  EXPECT_DOUBLE_EQ(r.Y_Max, 340);
  // The project size stands in for the diagonal: the default project is 100 by 100.
  EXPECT_NEAR(d.legend_position(10, 50, 5, 10, true).X_Max - 315, 10 * std::sqrt(2.0), 1e-9);
}

// --- Map border ---

namespace {

// Describes a frame of 1000 by 1000: the minima keep their defaults, which the expected values
// below take as 0. Sizes are percentages of the frame's diagonal, so a label size of 2 becomes
// 0.02 * 1414.2 = 28.3. No side, grid or perimeter is switched on here; each test adds what it
// needs.
TMapBorderSettings Border_Frame_0_1000() {
  TMapBorderSettings s;
  s.dimensioning = 3;
  s.manual_x_max = 1000;
  s.manual_y_max = 1000;
  s.x_minor = s.y_minor = 100;
  s.x_major = s.y_major = 500;
  s.tick_size = 1;
  s.tick_label_size = 2;
  s.title_size = 3;
  return s;
}

}  // namespace

TEST_F(Diagram, the_map_border_draws_the_sides_and_titles_its_settings_switch_on) {
  g_object d(scMap);
  TMapBorderSettings s = Border_Frame_0_1000();
  s.manual_y_max = 500;
  s.y_minor = s.y_major = 100;
  s.west.include_axis = true;
  s.west.title = "Northing";  // its title switched off
  s.south.include_axis = true;
  s.south.plot_title = true;
  s.south.title = "Easting";
  d.save_perimeter_annotation("Map", s);
  auto bars = All<TSCScalebar>(d);
  // West comes before south, so bar 0 is the west side.
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0]->fTitle, "");  // a disabled side title stays empty
  EXPECT_EQ(bars[1]->fTitle, "Easting");
  EXPECT_NE(d.Header().FindLayer("Map.Border.Scalebars"), nullptr);
  // Layer names start with the name passed in, here Map. This layer exists although the test does
  // not set plot_perimeter.
  EXPECT_NE(d.Header().FindLayer("Map.Border.Outer_Border"), nullptr);
}

TEST_F(Diagram, the_map_border_frame_grows_by_its_margins) {
  g_object d(scMap);
  TMapBorderSettings s = Border_Frame_0_1000();
  s.horz_margin = 10;
  s.south.include_axis = true;
  s.south.plot_labels = true;
  s.west.include_axis = true;
  s.plot_perimeter = true;
  s.perimeter_ltype = LType{psSolid, 2, 255};
  d.save_perimeter_annotation("Map", s);
  auto bars = All<TSCScalebar>(d);
  ASSERT_EQ(bars.size(), 2u);
  // A horizontal margin of 10 is 10 % of the frame's diagonal, 0.1 * 1414.2 = 141.4. It widens the
  // frame in x, so the west bar still runs from y = 0 to 1000.
  const double grow = 0.1 * std::sqrt(2.0) * 1000;
  Expect_Near(bars[0]->GetVertex(0), -grow, 0);  // west
  Expect_Near(bars[0]->GetVertex(1), -grow, 1000);
  EXPECT_FALSE(bars[0]->fLabelsRight);
  EXPECT_DOUBLE_EQ(bars[0]->fValue2, 1000);
  Expect_Near(bars[1]->GetVertex(1), 1000 + grow, 0);  // south
  EXPECT_TRUE(bars[1]->fLabelsRight);
  EXPECT_TRUE(bars[1]->fPlotLabels);
  EXPECT_NEAR(bars[1]->fCharSize, 0.02 * std::sqrt(2.0) * 1000, 1e-9);
  // Labels every second tick: the major step of 500 would leave one label.
  EXPECT_DOUBLE_EQ(bars[1]->fLabelInterval, 200);
  EXPECT_DOUBLE_EQ(bars[1]->fTickInterval, 100);
  auto borders = All<TSCRectangle>(d);
  ASSERT_EQ(borders.size(), 1u);
  EXPECT_EQ(borders[0]->fLineType.color, 255);
  // The perimeter's left side lies further out than the west bar, which already stands on the
  // grown frame.
  EXPECT_LT(borders[0]->fBounds.X_Min, -grow);
}

TEST_F(Diagram, the_map_grid_steps_from_multiples_of_its_spacing) {
  g_object d(scMap);
  TMapBorderSettings s = Border_Frame_0_1000();
  s.manual_y_min = 150;
  s.manual_y_max = 480;
  s.include_horizontal_dividers = true;
  s.horizontal_minor_ltype = LType{psDot, 1, 128};
  s.y_major = 0;  // no coarse grid: a step of zero draws nothing
  d.save_perimeter_annotation("Map", s);
  // The frame's y runs from 150 to 480 and the spacing is 100. The first line is at the next
  // multiple, 200, not at 150, and the last at 400, since 500 is past the top.
  std::vector<double> ys;
  for (TSCLine* line : Lines(d)) {
    ys.push_back(line->GetVertex(0).y);
    EXPECT_EQ(line->fLineStyle.color, 128);
    EXPECT_DOUBLE_EQ(line->GetVertex(0).x, 0);
    EXPECT_DOUBLE_EQ(line->GetVertex(1).x, 1000);
  }
  EXPECT_EQ(ys, (std::vector<double>{200, 300, 400}));
}

TEST_F(Diagram, an_inverted_map_frame_is_an_error) {
  g_object d(scMap);
  TMapBorderSettings s = Border_Frame_0_1000();
  s.manual_x_min = 1000;
  s.manual_x_max = 0;
  s.west.include_axis = true;
  s.plot_perimeter = true;
  // Inverted limits leave the plot empty even with an axis and the perimeter switched on, and the
  // error appears in a message box instead of being thrown.
  d.save_perimeter_annotation("Map", s);
  EXPECT_EQ(d.Count(), 0);
  // Calling back() on an empty list is undefined, so the test stops here if no box was shown.
  ASSERT_FALSE(face.boxes.empty());
  std::string shown;
  // The box keeps its text as separate lines; joined, they can be searched and printed whole if
  // the check fails.
  for (const std::string& line : face.boxes.back().lines) shown += line + "\n";
  EXPECT_NE(shown.find("X minimum"), std::string::npos) << shown;
}

// --- Section annotation ---

namespace {

// An exaggeration of 2 halves the vertical distances of the annotation, which is the division by 2
// in the expected positions below.
TPerimeter_Annotation_Options Profile_Options() {
  TPerimeter_Annotation_Options o;
  o.VERTICAL_EXAGGERATION = 2;
  o.PLOT_VERTICAL_AXES = true;
  o.PLOT_HORIZONTAL_AXIS = true;
  o.HORIZONTAL_AXIS_TICK_SIZE = 1;
  o.HORIZONTAL_AXIS_LABEL_SIZE = 2;
  o.HORIZONTAL_AXIS_PARALLEL_LABELS = true;
  o.HORIZONTAL_AXIS_CAPTION = "Distance";
  o.PLOT_TITLE = true;
  o.TITLE = "Section A-A'";
  o.TITLE_SIZE = 3;
  o.DIMENSION_METHOD = 1;
  return o;
}

}  // namespace

TEST_F(Diagram, section_annotation_stacks_the_axes_below_the_panels) {
  TPerimeter_Annotation_Options o = Profile_Options();
  g_object d(scSection);
  d.Save_Line(0, LType{}, 0, 0, 500, 100, true);
  g_object nothing(scSection);
  // The elevation limits are reversed here, 100 down to 0, and the plot has no items; nothing is
  // added.
  nothing.save_profile_and_section_annotation(o, 500, Rect(0, 0, 500, 300), true, 100, 0, 150);
  EXPECT_EQ(nothing.Count(), 0);

  d.save_profile_and_section_annotation(o, 500, Rect(1000, 2000, 1500, 2300), true, 0, 100, 150);
  auto bars = All<TSCScalebar>(d);
  ASSERT_EQ(bars.size(), 4u);  // two elevation bars, X and Y axes
  // Item 0 is the line saved before, so the annotation starts at item 1.
  EXPECT_EQ(d.Item(1)->fLayer, d.Header().FindLayer("Annotation.Left Elevation Bar")->ID);
  Expect_Near(bars[0]->GetVertex(1), 0, 100);
  Expect_Near(bars[1]->GetVertex(0), 500, 0);
  // Project size 100 * sqrt(2): s is its hundredth.
  const double s = std::sqrt(2.0);
  // With label size 2, tick size 1 and exaggeration 2, tick is 0.707 and yX is -2.121. The Y axis
  // lies four ticks and one and a half label heights lower, at -2.121 - 2.828 - 2.121 = -7.071,
  // and the caption the same distance below that, at -12.021.
  const double yX = 0 - 2 * s * 1.5 / 2;
  const double tick = s * 1 / 2;
  const double yY = yX - 4 * tick - 1.5 * 2 * s / 2;
  EXPECT_NEAR(bars[2]->GetVertex(0).y, yX, 1e-9);
  EXPECT_EQ(bars[2]->fEndCaption, "X");
  // The values on the axes are the map coordinates from the rectangle, X from 1000 and Y up to
  // 2300, not the distance along the section.
  EXPECT_DOUBLE_EQ(bars[2]->fValue1, 1000);
  EXPECT_NEAR(bars[3]->GetVertex(0).y, yY, 1e-9);
  EXPECT_EQ(bars[3]->fEndCaption, "Y");
  EXPECT_DOUBLE_EQ(bars[3]->fValue2, 2300);
  auto texts = All<TScText>(d);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->fText, "Distance");
  EXPECT_NEAR(texts[0]->GetVertex(0).y, yY - 4 * tick - 1.5 * 2 * s / 2, 1e-9);
  EXPECT_EQ(texts[1]->fText, "Section A-A'");
  // The title is centred over the section length, 500 / 2, at the height given as the last
  // argument.
  Expect_Near(texts[1]->GetVertex(0), 250, 150);

  // Without the Y axis and with equal X limits there is no horizontal axis.
  g_object plain(scSection);
  plain.Save_Line(0, LType{}, 0, 0, 500, 100, true);
  o.HORIZONTAL_AXIS_CAPTION.clear();
  o.PLOT_TITLE = false;
  plain.save_profile_and_section_annotation(o, 500, Rect(50, 0, 50, 300), false, 0, 100, 150);
  // X runs from 50 to 50, an axis of no length, so just the two elevation bars are left.
  EXPECT_EQ(All<TSCScalebar>(plain).size(), 2u);
}

// --- The diagram object ---

TEST_F(Diagram, output_names_follow_the_name_the_generator_gives) {
  // A full path is kept as it is; a bare name becomes a numbered temporary file.
  S2D_Object named(scMap, true, (environment.root() / "maps" / "a.Ov2D").string());
  EXPECT_EQ(named.FileName, (environment.root() / "maps" / "a.Ov2D").string());
  S2D_Object temporary(scMap, true, "Contours");
  EXPECT_EQ(std::filesystem::path(temporary.FileName).filename(), "OV_Contours_1.tmp");
  // Writing the file takes number 1, so the next object with the same name gets 2.
  std::ofstream(temporary.FileName) << "x";
  S2D_Object second(scMap, true, "Contours");
  EXPECT_EQ(std::filesystem::path(second.FileName).filename(), "OV_Contours_2.tmp");
  std::filesystem::remove(temporary.FileName);

  // A script names the output in (GENERAL, 2D_OUTPUT); a bare name lies in the project folder.
  static std::string project;
  project = (environment.root() / "Site").string();
  // The lambda captures nothing, so project has to be static to be read inside it.
  Set_Project_Folder_Source([] { return project; });
  SetVarString("GENERAL", "2D_OUTPUT", "out.Ov2D");
  // The output name is chosen in the constructor, so batch mode is needed only while batch is
  // built. The script's name then replaces Contours.
  DNA->Set_Batch_Mode(true);
  S2D_Object batch(scMap, true, "Contours");
  DNA->Set_Batch_Mode(false);
  Set_Project_Folder_Source(nullptr);
  EXPECT_EQ(std::filesystem::path(batch.FileName), environment.root() / "Site" / "out.Ov2D");
}

TEST_F(Diagram, closing_saves_with_a_backup_and_reports_the_missing_viewer) {
  const std::string name = file("plot.Ov2D").string();
  {
    S2D_Object first(scChart, true, name);
    first.Save_Line(0, LType{}, 0, 0, 10, 10, true);
    // Saves without opening the viewer. There is no earlier file, so no .old copy appears; the
    // save of the second object finds one and keeps it.
    first.Close(true, false, 1);
  }
  ASSERT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(std::filesystem::exists(name + ".old"));
  // With false as its second argument the constructor loads the existing file instead of starting
  // empty, so the line saved above is there.
  S2D_Object second(scChart, false, name);
  EXPECT_EQ(second.Count(), 1);
  second.Save_Line(0, LType{}, 0, 0, 20, 20, true);
  second.Close(true, true, 1);
  EXPECT_TRUE(std::filesystem::exists(name + ".old"));
  ASSERT_FALSE(messages.requests.empty());
  EXPECT_NE(messages.requests.back().text.find("2D viewer is not available yet"), std::string::npos);

  static std::string opened;
  static double fraction = 0;
  // The opener is a lambda without captures and reports through statics. Left in place, it would
  // still be called by later tests, so it is taken out after the call.
  Set_2D_Viewer_Opener([](const std::string& f, double, double w, double) {
    opened = f;
    fraction = w;
  });
  S2D_Object third(scChart, false, name);
  EXPECT_EQ(third.Count(), 2);
  // No save is asked for, yet the viewer still opens, on the file written before.
  third.Close(false, true, 1);
  Set_2D_Viewer_Opener(nullptr);
  EXPECT_EQ(opened, name);
  EXPECT_DOUBLE_EQ(fraction, 0.9);
}

TEST_F(Diagram, bitmaps_are_rendered_from_the_saved_file) {
  TRasterRenderRequest options;
  options.scale = 10;
  options.resolution = 100;
  options.vert_exag = 2;
  options.jpg_quality = 75;
  S2D_Object d(scChart, true, file("b.Ov2D").string());
  EXPECT_FALSE(d.Create_Bitmap(file("b.png").string(), options));  // empty: nothing, no box
  EXPECT_TRUE(box_texts().empty());

  d.Save_Line(0, LType{}, 0, 0, 100, 50, true);
  d.Close(true, false, 1);
  EXPECT_FALSE(d.Create_Bitmap(file("b.gif").string(), options));
  ASSERT_FALSE(box_texts().empty());
  // The format is chosen from the file extension; one that is not known is reported in capitals.
  EXPECT_EQ(box_texts().back(), "Undefined Bitmap Format (.GIF).");

  static TRasterRenderRequest seen;
  Set_Plot_Raster_Renderer([](const TRasterRenderRequest& r) {
    seen = r;
    return true;
  });
  EXPECT_TRUE(d.Create_Bitmap(file("b.jpg").string(), options));
  Set_Plot_Raster_Renderer(nullptr);
  // The test leaves format unset in options; Create_Bitmap fills it in for the renderer, along
  // with the file, size and extents.
  EXPECT_EQ(seen.format, 4);
  EXPECT_EQ(seen.plot_file, d.FileName);
  EXPECT_EQ(seen.jpg_quality, 75);
  // Extents 110 by 55 with the 5 % margins: 100 px per 10 units.
  EXPECT_EQ(seen.width, 1101);
  // Margins of 5 % turn 0 to 100 into -5 to 105 and 0 to 50 into -2.5 to 52.5. At 10 pixels a
  // unit, 110 units give 1100 and the width has one more; 55 units give 550.
  EXPECT_EQ(seen.height, 550);
  EXPECT_DOUBLE_EQ(seen.extents.X_Min, -5);
  // The scale of 10 divided by the exaggeration of 2.
  EXPECT_DOUBLE_EQ(seen.scale_over_exaggeration, 5);

  // One stray vertex far from the rest would ask for a picture 22 million
  // pixels wide: refused with the size, and the renderer is not called.
  S2D_Object stray(scChart, true, file("s.Ov2D").string());
  stray.Save_Line(0, LType{}, 0, 0, 100, 50, true);
  // The extent becomes 2E6 wide, 2.2E6 with its margins, and at 10 pixels a unit that is
  // 22,000,000, plus one.
  stray.Save_Line(0, LType{}, 100, 50, 2E6, 50, true);
  stray.Close(true, false, 1);
  static int calls = 0;
  Set_Plot_Raster_Renderer([](const TRasterRenderRequest&) {
    ++calls;
    return true;
  });
  EXPECT_FALSE(stray.Create_Bitmap(file("s.png").string(), options));
  Set_Plot_Raster_Renderer(nullptr);
  EXPECT_EQ(calls, 0);
  // rfind from position 0 returns 0 only if the text starts with this string, so further text
  // after it would be accepted.
  EXPECT_EQ(box_texts().back().rfind("The picture would be 22,000,001 x 550 pixels, more than a picture may have "
                                     "(32,767 pixels on a side, 268,435,456 in all).",
                                     0),
            0u)
      << box_texts().back();
}

TEST_F(Diagram, rescaling_and_clipping) {
  S2D_Object d(scMap, true, file("r.Ov2D").string());
  d.save_txt(0, 1, 1, 90, 5, 0, 0, clBlack, false, clWhite, "A");
  d.Save_Line(0, LType{}, 0, 0, 4, 4, true);
  EXPECT_TRUE(d.Rescale(10, 20, 2, 2));
  auto text = All<TScText>(d)[0];
  // Scaling comes before the shift: (1, 1) times 2 plus (10, 20) is (12, 22). The text size
  // doubles as well.
  Expect_Near(text->GetVertex(0), 12, 22);
  EXPECT_DOUBLE_EQ(text->Size(), 10);
  EXPECT_EQ(d.Header().Diagram, scUnknown);
  // A factor of 0, or a target rectangle without width, would collapse the plot and is refused.
  EXPECT_THROW(d.Rescale(0, 0, 0, 1), EOvError);
  EXPECT_THROW(d.Rescale(Rect(0, 0, 0, 10)), EOvError);

  S2D_Object lines(scMap, true, file("l.Ov2D").string());
  lines.Save_Line(0, LType{}, 10, 10, 30, 20, true);
  lines.Save_Line(0, LType{}, 20, 15, 30, 30, true);
  // The lines span 10 to 30 both ways and are stretched to fill the rectangle. Point (20, 15) goes
  // to (10 / 20 * 1, 5 / 20 * 2) = (0.5, 0.5).
  EXPECT_TRUE(lines.Rescale(Rect(0, 0, 1, 2)));
  Expect_Near(lines.Item(0)->GetVertex(0), 0, 0);
  Expect_Near(lines.Item(1)->GetVertex(0), 0.5, 0.5);
  Expect_Near(lines.Item(1)->GetVertex(1), 1, 2);
  EXPECT_EQ(lines.Header().Diagram, scUnknown);

  // The line now runs from (10, 20) to (18, 28) and the text stands at (12, 22), both outside the
  // rectangle, so the result is false and the plot is emptied.
  EXPECT_FALSE(d.Rectangular_Clip(5, 5, 6, 6));
  EXPECT_EQ(d.Count(), 0);
}

TEST_F(Diagram, a_plot_file_is_clipped_into_another_file) {
  const std::string in = file("in.Ov2D").string(), out = file("out.Ov2D").string();
  {
    S2D_Object d(scChart, true, in);
    d.Save_Line(0, LType{}, 0, 0, 100, 0, true);
    d.Save_Line(0, LType{}, 0, 50, 10, 50, true);
    // Close writes the file that the clipping calls below read.
    d.Close(true, false, 1);
  }
  // If nothing falls within the rectangle, the output file is not created.
  EXPECT_FALSE(Clip_Plot_File_To_Rectangle(in, out, 200, 200, 300, 300));
  EXPECT_FALSE(std::filesystem::exists(out));
  // The line at y = 50 is dropped, and the one at y = 0 is cut to x from 20 to 60.
  EXPECT_TRUE(Clip_Plot_File_To_Rectangle(in, out, 20, -10, 60, 10));
  S2D_Object clipped(scUnknown, false, out);
  ASSERT_EQ(clipped.Count(), 1);
  Expect_Near(clipped.Item(0)->GetVertex(0), 20, 0);
  Expect_Near(clipped.Item(0)->GetVertex(1), 60, 0);
}
