#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "diagrams/graph_templates.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_text.h"

namespace {

// Graph templates read from small template files, as classifier and as
// drawing.
class GraphTemplateTest : public ov_test::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Install_Diagram_Surface_Maker();
  }
  void TearDown() override {
    Set_Diagram_Surface_Maker(nullptr);
    PlotTest::TearDown();
  }
  std::string templates(const std::string& graphs) {
    const std::string name = file("templates.xml").string();
    std::ofstream(name) << "<?xml version=\"1.0\"?>\n<VGF>" << graphs << "</VGF>\n";
    return name;
  }
  template <typename T>
  static std::vector<const T*> items(const TGPrime& plot, TSCKind kind) {
    std::vector<const T*> found;
    for (const TSCBase* item : plot.Items())
      if (item->Kind() == kind) found.push_back(static_cast<const T*>(item));
    return found;
  }
};

const char* const square_classes =
    "<DIMENSIONS><XMIN>0</XMIN><XMAX>100</XMAX><YMIN>0</YMIN><YMAX>100</YMAX></DIMENSIONS>"
    "<POLYCLASS><ID>West</ID><VERTEX><X>0</X><Y>0</Y></VERTEX><VERTEX><X>50</X><Y>0</Y></VERTEX>"
    "<VERTEX><X>50</X><Y>100</Y></VERTEX><VERTEX><X>0</X><Y>100</Y></VERTEX></POLYCLASS>"
    "<POLYCLASS><ID>East</ID><VERTEX><X>50.3</X><Y>0</Y></VERTEX><VERTEX><X>100</X><Y>0</Y></VERTEX>"
    "<VERTEX><X>100</X><Y>100</Y></VERTEX><VERTEX><X>50.3</X><Y>100</Y></VERTEX></POLYCLASS>";

TEST_F(GraphTemplateTest, graphs_are_chosen_by_name_and_classes_snap_to_shared_corners) {
  // East's corners lie 0.3 / 141.42 = 0.21 % of the diagonal from West's:
  // they snap onto them, so the two classes share the border at x = 50 and a
  // point on it belongs to neither.
  const std::string file_name = templates(std::string("<GRAPH NAME=\"Halves\">") + square_classes + "</GRAPH>" +
                                          "<GRAPH NAME=\"Other\"><POLYCLASS><ID>Never</ID></POLYCLASS></GRAPH>");
  graftype_object classes;
  classes.process_file(file_name, "Halves");
  ASSERT_EQ(classes.polyclasses, 2);
  EXPECT_EQ(classes.point_in_polygon({25, 50}), "West");
  EXPECT_EQ(classes.point_in_polygon({75, 50}), "East");
  EXPECT_EQ(classes.point_in_polygon({50, 50}), "");
  // Without the snap, 50.2 would fall in the gap between the two.
  EXPECT_EQ(classes.point_in_polygon({50.2, 50}), "East");
  EXPECT_EQ(classes.point_in_polygon({150, 50}), "");

  // 0.5 % apart (0.71 units) the corners stay apart and the gap is no class.
  std::string apart = square_classes;
  apart.replace(apart.find("50.3"), 4, "50.71").replace(apart.find("50.3"), 4, "50.71");
  graftype_object gap;
  gap.process_file(templates("<GRAPH NAME=\"Halves\">" + apart + "</GRAPH>"), "Halves");
  EXPECT_EQ(gap.point_in_polygon({50.5, 50}), "");
  EXPECT_EQ(gap.point_in_polygon({50.8, 50}), "East");

  // A name nobody carries reads nothing; a graph without a name is read for
  // every name; a DIMENSIONS after classes drops them.
  graftype_object none;
  none.process_file(file_name, "Missing");
  EXPECT_EQ(none.polyclasses, 0);
  EXPECT_EQ(none.point_in_polygon({25, 50}), "");
  graftype_object unnamed;
  unnamed.process_file(templates(std::string("<GRAPH>") + square_classes + "</GRAPH><GRAPH NAME=\"B\">" +
                                 "<DIMENSIONS><XLOG>true</XLOG><XMIN>2</XMIN><XMAX>1000</XMAX></DIMENSIONS></GRAPH>"),
                       "B");
  EXPECT_EQ(unnamed.polyclasses, 0);
  EXPECT_TRUE(unnamed.x_logarithmic);
  EXPECT_EQ(unnamed.x_min, 0);  // log10(2) rounds to 0
  EXPECT_EQ(unnamed.x_max, 3);

  // A vertex without Y keeps the one before; a number that does not read
  // ends the reading.
  graftype_object partial;
  partial.process_file(templates("<GRAPH><POLYCLASS><ID>T</ID><VERTEX><X>0</X><Y>10</Y></VERTEX>"
                                 "<VERTEX><X>20</X></VERTEX></POLYCLASS></GRAPH>"),
                       "any");
  xy_type second{};
  partial.polyclass[0].list.Load(1, second);
  EXPECT_EQ(second.x, 0);  // x_scale is 0 before any DIMENSIONS
  EXPECT_EQ(second.y, 10);
  graftype_object bad;
  EXPECT_THROW(bad.process_file(templates("<GRAPH><LINE><X1>1,5</X1></LINE></GRAPH>"), "any"), EOvError);
  EXPECT_THROW(bad.process_file(file("absent.xml").string(), "any"), EOvError);
  // A folder is refused before the parser would size a buffer for it.
  std::filesystem::create_directories(file("folder.xml"));
  try {
    bad.process_file(file("folder.xml").string(), "any");
    ADD_FAILURE() << "a folder was read";
  } catch (const EOvError& error) {
    EXPECT_NE(std::string(error.what()).find("it is a folder, not a file."), std::string::npos) << error.what();
  }

  // More classes than a template holds: those that fit are read, and the
  // rest left out with a warning, not an error box with Halt.
  std::string many = "<GRAPH NAME=\"Many\">";
  for (int c = 0; c <= graftype_object::Max_Classes; ++c)
    many += "<POLYCLASS><ID>C" + std::to_string(c) + "</ID></POLYCLASS>";
  face.boxes.clear();
  graftype_object crowded;
  crowded.process_file(templates(many + "</GRAPH>"), "Many");
  EXPECT_EQ(crowded.polyclasses, graftype_object::Max_Classes);
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines.front(),
            "A graph template holds at most 21 classification polygons; the class after them is left out.");
  EXPECT_EQ(face.boxes[0].type, mtWarning);
  EXPECT_FALSE(face.boxes[0].halt_button);
}

TEST_F(GraphTemplateTest, elements_are_drawn_in_plot_coordinates_as_they_are_read) {
  S2D_Object plot(scChart, true, "");
  grafplot_object maker;
  maker.plt = &plot;
  maker.black_and_white = true;
  maker.process_file(
      templates("<GRAPH NAME=\"G\">"
                "<DIMENSIONS><XMIN>0</XMIN><XMAX>100</XMAX><YMIN>0</YMIN><YMAX>100</YMAX><XSCALE>2</XSCALE></DIMENSIONS>"
                "<HLINES><SPACING>10</SPACING><COLOR>11</COLOR></HLINES>"
                "<HLINES><YMIN>50</YMIN><YMAX>40</YMAX><COLOR>12</COLOR></HLINES>"
                "<HLINES><SPACING>0</SPACING><COLOR>13</COLOR></HLINES>"
                "<LINE><X1>10</X1><Y1>20</Y1><X2>30</X2><Y2>40</Y2><COLOR>14</COLOR><STYLE>dashed</STYLE></LINE>"
                "<POLYGON><BACKGROUND>255</BACKGROUND><FOREGROUND>65280</FOREGROUND>"
                "<VERTEX><X>0</X><Y>0</Y></VERTEX><VERTEX><X>10</X><Y>0</Y></VERTEX><VERTEX><Y>10</Y></VERTEX>"
                "</POLYGON>"
                "<TEXT><X>50</X><Y>50</Y><CAPTION>Mid</CAPTION><SIZE>5</SIZE><HPOS>0</HPOS><VPOS>2</VPOS></TEXT>"
                "</GRAPH>"
                "<GRAPH NAME=\"Log\"><DIMENSIONS><YLOG>1</YLOG><YMIN>1</YMIN><YMAX>1000</YMAX></DIMENSIONS>"
                "<HLINES><YMIN>1</YMIN><YMAX>1000</YMAX><SPACING>100</SPACING><COLOR>15</COLOR></HLINES></GRAPH>"),
      "G");
  // Every 10 from 0 to 100; from 50 to 40 only the first; a spacing of 0
  // one line instead of no end. X doubled by XSCALE.
  const auto lines = [&](TColor color) { return ov_test::Lines_Of_Color(plot, color); };
  ASSERT_EQ(lines(11).size(), 11u);
  EXPECT_EQ(lines(11)[10]->Vertices()[0].y, 100);
  EXPECT_EQ(lines(11)[0]->Vertices()[1].x, 200);
  ASSERT_EQ(lines(12).size(), 1u);
  EXPECT_EQ(lines(12)[0]->Vertices()[0].y, 50);
  EXPECT_EQ(lines(13).size(), 1u);
  ASSERT_EQ(lines(14).size(), 1u);
  EXPECT_EQ(lines(14)[0]->Vertices()[0].x, 20);
  EXPECT_EQ(lines(14)[0]->fLineStyle.style, psDash);

  // Black and white: the polygon is its outline only, in its foreground.
  const auto fills = items<TSCPolyfill>(plot, TSCKind::Polyfill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_FALSE(fills[0]->fFillBG);
  EXPECT_EQ(fills[0]->fLineStyle.color, 65280u);
  EXPECT_EQ(fills[0]->Vertices()[2].x, 20);  // the third vertex kept x = 10

  // Sizes are percent of the diagonal: sqrt(200^2 + 100^2) here.
  const auto texts = items<TScText>(plot, TSCKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0]->Size(), 0.05 * std::sqrt(200.0 * 200 + 100 * 100), 1E-9);
  EXPECT_EQ(texts[0]->fHAlign, 0);
  EXPECT_EQ(texts[0]->fVAlign, 2);

  // On a log axis the stepped values are drawn at their logarithms.
  maker.process_file(file("templates.xml").string(), "Log");
  const auto logs = lines(15);
  ASSERT_EQ(logs.size(), 10u);
  EXPECT_NEAR(logs[1]->Vertices()[0].y, std::log10(101.0), 1E-12);
  EXPECT_NEAR(logs[9]->Vertices()[0].y, std::log10(901.0), 1E-12);
}

}  // namespace
