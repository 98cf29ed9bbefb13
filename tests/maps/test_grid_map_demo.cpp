#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "contour_checks.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "graphics_tables/color_fill.h"
#include "modeling/grid/grd.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/recording_surface.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/render/qpainter_surface.h"
#include "plot2d/render/qt_text_measurer.h"
#include "support/pdf_pixels.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// The grid read as a surface between its nodes: bilinear in each cell.
struct TBilinear {
  TGrd& grid;
  // The value at p and the cell's twist (z00 + z11 - z01 - z10), by which a
  // triangulated cell may depart from the bilinear surface (a quarter of it
  // at most, a sixteenth for a fan of four triangles).
  double at(const xy_type& p, double& twist) const {
    int i = static_cast<int>(std::floor((p.x - grid.X_Min) / grid.x_spacing));
    int j = static_cast<int>(std::floor((p.y - grid.Y_Min) / grid.y_spacing));
    i = std::clamp(i, 0, grid.X_Nodes - 2);
    j = std::clamp(j, 0, grid.Y_Nodes - 2);
    const double u = (p.x - grid.X_Global(i)) / grid.x_spacing, v = (p.y - grid.Y_Global(j)) / grid.y_spacing;
    const double z00 = grid.Node(i, j), z10 = grid.Node(i + 1, j), z01 = grid.Node(i, j + 1),
                 z11 = grid.Node(i + 1, j + 1);
    twist = z00 + z11 - z01 - z10;
    return z00 * (1 - u) * (1 - v) + z10 * u * (1 - v) + z01 * (1 - u) * v + z11 * u * v;
  }
};

// A real of the project's settings file, as the run left it.
double stored_setting(const fs::path& project, const std::string& section, const std::string& key) {
  std::ifstream in(project / "System" / "Menus.Ini");
  std::string line, current;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') current = line.substr(1, line.size() - 2);
    if (current == section && line.rfind(key + "=", 0) == 0) return std::stod(line.substr(key.size() + 1));
  }
  return 0;
}

// The texts the saved plot draws (with legends, its colour legends too),
// recorded on the surface.
void Record_Texts(TGPrime& plot, ov_test::TRecordingSurface& surface, bool legends) {
  surface.VertExag = 1;
  for (TSCBase* item : plot.Items())
    if (item->Kind() == TSCKind::Text || (legends && item->Kind() == TSCKind::ColorLegend)) item->Draw(surface);
}

// Runs the shipped demo script on a copy of samples/ with the built program,
// in a private home and without a display, as `./run.sh` does.
class GridMapDemoTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Demo";

  // The script run: the demo as shipped, or with lines of it changed.
  virtual std::string Script(std::string demo) const { return demo; }

  void SetUp() override {
    fs::create_directories(project);
    fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", project / "Survey.ovDat");
    {
      std::ifstream in(fs::path(OV_SAMPLES_FOLDER) / "demo.ocl", std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      std::ofstream out(project / "demo.ocl", std::ios::binary);
      out << Script(text.str());
    }
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "demo.ocl").string())});
    ASSERT_TRUE(program.waitForFinished(60000));
    exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    errors = program.readAllStandardError().toStdString();
  }

  int exit_code = -1;
  std::string errors;
};

TEST_F(GridMapDemoTest, the_demo_grids_the_points_and_writes_the_map_whose_contours_follow_the_grid) {
  EXPECT_EQ(exit_code, 0) << errors;
  ASSERT_TRUE(fs::exists(project / "Demo_Elevation.OvGrd"));
  ASSERT_TRUE(fs::exists(project / "Demo_Map.Ov2D"));

  TGrd grid;
  std::string grid_name = (project / "Demo_Elevation.OvGrd").string();
  ASSERT_TRUE(grid.Load(grid_name, ""));
  ASSERT_GE(grid.X_Nodes, 20);
  ASSERT_GE(grid.Y_Nodes, 20);
  const TBilinear surface{grid};

  std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
  ASSERT_TRUE(plot->LoadFromFile((project / "Demo_Map.Ov2D").string()));
  const std::vector<ov_test::drawn_line> lines = ov_test::Polylines_On(*plot, "Grid-Based.Contours");
  ASSERT_GT(lines.size(), 5u);
  // The intervals were confirmed for the grid's range and stored.
  const double interval = stored_setting(project, "CONTOURS", "CONTOUR_INTERVAL");
  ASSERT_GT(interval, 0);
  int labelled = 0, vertices = 0;
  for (const ov_test::drawn_line& line : lines) {
    EXPECT_NEAR(std::remainder(line.z, interval), 0, 1E-9) << line.z;
    if (!line.caption.empty()) ++labelled;
    for (const xy_type& p : line.points) {
      double twist = 0;
      const double z = surface.at(p, twist);
      EXPECT_NEAR(z, line.z, std::fabs(twist) / 4 + 1E-6) << "level " << line.z << " at " << p.x << ", " << p.y;
      ++vertices;
    }
  }
  EXPECT_GT(labelled, 0);
  EXPECT_GT(vertices, 100);
  EXPECT_GT(ov_test::Count_Kind_On(*plot, "Points", TSCKind::Symbol), 50);
  // Whole intervals are labelled without decimals.
  for (const ov_test::drawn_line& line : lines) EXPECT_EQ(line.caption.find('.'), std::string::npos) << line.caption;

  // The grid is in the units of the datasheet's columns (the project names
  // none), and the colour legend says what its colours stand for.
  EXPECT_EQ(grid.XY_Units, XY_UTM_Meters);
  EXPECT_EQ(grid.Z_Units, Linear_Meters);
  int legends = 0;
  for (TSCBase* item : plot->Items())
    if (item->Kind() == TSCKind::ColorLegend) {
      EXPECT_EQ(static_cast<const TSCColorLegend*>(item)->fTitle, "Elevation (Meters)");
      ++legends;
    }
  EXPECT_EQ(legends, 1);
  EXPECT_EQ(errors.find("error:"), std::string::npos) << errors;
}

TEST_F(GridMapDemoTest, the_png_shows_the_colour_bands_inside_the_border) {
  ASSERT_TRUE(fs::exists(project / "Demo_Map.png")) << errors;
  QImage image(QString::fromStdString((project / "Demo_Map.png").string()));
  ASSERT_FALSE(image.isNull());

  TGrd grid;
  std::string grid_name = (project / "Demo_Elevation.OvGrd").string();
  ASSERT_TRUE(grid.Load(grid_name, ""));
  std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
  ASSERT_TRUE(plot->LoadFromFile((project / "Demo_Map.Ov2D").string()));
  double x_min, y_min, x_max, y_max;
  plot->GetExtents(x_min, y_min, x_max, y_max);
  // The image shows the plot's extents with 5% on every side.
  const double mx = (x_max - x_min) * 0.05, my = (y_max - y_min) * 0.05;
  x_min -= mx, x_max += mx, y_min -= my, y_max += my;
  const auto column = [&](double x) { return static_cast<int>((x - x_min) / (x_max - x_min) * image.width()); };
  const auto row = [&](double y) { return static_cast<int>((y_max - y) / (y_max - y_min) * image.height()); };

  // The demo's bands: three-colour ramp (blue, green, red) with the stored
  // colour interval over the grid's range.
  TColorFill bands;
  TColorfill_Array none;
  const double interval = stored_setting(project, "COLORFILL", "CONTOUR_INTERVAL");
  ASSERT_GT(interval, 0);
  bands.Create_Color_Table(1, grid.z_min, grid.z_max, interval, false, 0, false, 0, 16777215, 255, 16711680, 255, 16711680,
                           65280, 255, 1, "", none);
  ASSERT_GT(bands.Count(), 3);
  const auto pixel_is = [&](int c, int r, TColor colour) {
    const QColor p = image.pixelColor(c, r);
    return std::abs(p.red() - (colour & 0xFF)) <= 2 && std::abs(p.green() - ((colour >> 8) & 0xFF)) <= 2 &&
           std::abs(p.blue() - ((colour >> 16) & 0xFF)) <= 2;
  };

  // Inside the map, away from band edges, the pixel has its band's colour.
  const TBilinear surface{grid};
  int checked = 0;
  for (double x = 500150; x <= 500850 && checked < 6; x += 35)
    for (double y = 4000150; y <= 4000850 && checked < 6; y += 35) {
      double twist = 0;
      const double z = surface.at({x, y}, twist);
      bool near_edge = false;
      for (const TColorfill_interval& band : bands.colorfill_array)
        near_edge = near_edge || std::fabs(z - band.min) < interval / 4 || std::fabs(z - band.max) < interval / 4;
      const int c = column(x), r = row(y);
      const QColor p = image.pixelColor(c, r);
      const bool plain = std::max({p.red(), p.green(), p.blue()}) - std::min({p.red(), p.green(), p.blue()}) > 40;
      if (near_edge || !plain) continue;  // a contour line, a symbol or a label sits there
      EXPECT_TRUE(pixel_is(c, r, bands.color(z))) << "at " << x << ", " << y << " z " << z;
      ++checked;
    }
  EXPECT_GE(checked, 3);

  // The west border runs along the grid's west edge: dark on the edge, the
  // bands just inside it.
  const int r = row(4000500), edge = column(500000);
  bool dark = false;
  for (int c = edge - 2; c <= edge + 2; ++c) {
    const QColor p = image.pixelColor(c, r);
    dark = dark || std::max({p.red(), p.green(), p.blue()}) < 90;
  }
  EXPECT_TRUE(dark) << "no border at column " << edge;
  const QColor inside = image.pixelColor(edge + 6, r);
  EXPECT_GT(std::max({inside.red(), inside.green(), inside.blue()}) -
                std::min({inside.red(), inside.green(), inside.blue()}),
            40);
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));

  // The east border runs along the grid's east edge too, and the bands reach
  // it: no blank strip between the last node column and the frame.
  const int east = column(501000);
  bool east_dark = false;
  for (int c = east - 2; c <= east + 2; ++c) {
    const QColor p = image.pixelColor(c, r);
    east_dark = east_dark || std::max({p.red(), p.green(), p.blue()}) < 90;
  }
  EXPECT_TRUE(east_dark) << "no border at column " << east;
  for (double y = 4000050; y <= 4000950; y += 100)
    for (int c = east - 8; c <= east - 3; ++c) {
      const QColor p = image.pixelColor(c, row(y));
      EXPECT_LT(std::min({p.red(), p.green(), p.blue()}), 245) << "blank at the east edge, y " << y << ", column " << c;
    }
}


// The first map a user sees: no posted label overlaps another, every label
// stays inside the border, and the legend's title is at least as large as
// its numbers. Checked on the texts the saved plot draws, measured in the
// font they are drawn with.
TEST_F(GridMapDemoTest, the_demo_labels_stand_apart_inside_the_border_under_a_legend_title_as_large_as_its_numbers) {
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
  ASSERT_TRUE(plot->LoadFromFile((project / "Demo_Map.Ov2D").string()));
  // The texts and the legend, as the saved plot draws them.
  ov_test::TRecordingSurface surface(Qt_Text_Measurer());
  Record_Texts(*plot, surface, true);

  struct TBox {
    std::string text;
    Rectangle_Type r;
  };
  std::vector<TBox> labels;
  double title_size = 0, largest_number = 0;
  for (const auto& call : surface.Of("text")) {
    const Rectangle_Type r = surface.get_ov_text_metrics(call.size, "Arial", call.angle, call.horz_align,
                                                         call.vert_align, call.text, call.points[0], 1);
    if (call.text.size() == 3 && call.text[0] == 'P') labels.push_back({call.text, r});
    if (call.text == "Elevation (Meters)") title_size = call.size;
    // The legend's numbers, left-aligned beside its cells (the contour
    // labels run along their lines, centred).
    if (call.horz_align == 0 && call.text.find_first_not_of("0123456789") == std::string::npos)
      largest_number = std::max(largest_number, call.size);
  }
  ASSERT_EQ(labels.size(), 60u) << "every station is labelled";
  // The border frames the project dimensions of the demo's DIMENSIONS line.
  for (const TBox& b : labels) {
    EXPECT_GE(b.r.X_Min, 500000) << b.text;
    EXPECT_LE(b.r.X_Max, 501000) << b.text;
    EXPECT_GE(b.r.Y_Min, 4000000) << b.text;
    EXPECT_LE(b.r.Y_Max, 4001000) << b.text;
  }
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const Rectangle_Type &a = labels[i].r, &b = labels[j].r;
      const bool apart = a.X_Max <= b.X_Min || b.X_Max <= a.X_Min || a.Y_Max <= b.Y_Min || b.Y_Max <= a.Y_Min;
      EXPECT_TRUE(apart) << labels[i].text << " overlaps " << labels[j].text;
    }
  ASSERT_GT(largest_number, 0);
  EXPECT_GE(title_size, largest_number * 0.999) << "the legend's title is smaller than its numbers";
}

// The demo's map as the program's PDF writer draws it (the grid's extent
// on a page of 10 x 10 inches), shown by a PDF viewer at 150 dots per inch:
// no paper between the colour bands' fragments.
TEST_F(GridMapDemoTest, the_demo_map_in_a_pdf_shows_no_paper_between_its_bands) {
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
  ASSERT_TRUE(plot->LoadFromFile((project / "Demo_Map.Ov2D").string()));
  std::vector<unsigned> colors;
  for (TSCBase* item : plot->Items())
    if (item->Kind() == TSCKind::ColorLegend)
      for (const auto& band : static_cast<const TSCColorLegend*>(item)->Bands()) colors.push_back(band.color);
  ASSERT_GT(colors.size(), 5u);
  // The bands alone (the symbols would want the program's symbol table),
  // through the plot's own surface onto a PDF page of the grid's extent at
  // 100 dots per inch, as the PDF writer binds it.
  auto* surface = dynamic_cast<TQPainterSurface*>(plot->OVSurface);
  ASSERT_NE(surface, nullptr);
  const fs::path pdf = project / "Demo_Map.pdf";
  {
    QPdfWriter writer(QString::fromStdString(pdf.string()));
    writer.setResolution(100);
    writer.setPageSize(QPageSize(QSizeF(10, 10), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    surface->Assign_Canvas(&painter);
    surface->HDpi = surface->VDpi = 100;
    surface->PageWidth = surface->PageHeight = 1000;
    surface->CurrView = Make_Rectangle(500000, 4000000, 501000, 4001000);
    surface->X_Scale = surface->Y_Scale = 100;
    surface->VertExag = 1;
    int fills = 0;
    for (TSCBase* item : plot->Items())
      if (item->Kind() == TSCKind::ColorFill) {
        item->Draw(*surface);
        ++fills;
      }
    ASSERT_GT(fills, 0);
    painter.end();
    surface->SwapOutDummyDC();
  }
  std::string why;
  const QImage paper = ov_test::Rendered_Pdf_Page(pdf, 150, &why);
  ASSERT_FALSE(paper.isNull()) << why;
  ASSERT_EQ(paper.width(), 1500);
  // The grid's extent fills the page.
  const QRect inside(8, 8, 1484, 1484);
  EXPECT_EQ(ov_test::Near_White_Pixels(paper, inside), 0);
  EXPECT_EQ(ov_test::Paper_Mixed_Pixels(paper, inside, colors), 0)
      << "seams of paper between the bands' fragments";
}

// The demo with its intervals named by DEFINE lines: the range's own
// replace them, as regular contours do, and the script is warned of each.
class GridMapDemoIntervalsTest : public GridMapDemoTest {
 protected:
  std::string Script(std::string demo) const override {
    const std::string at = "EXECUTE: gridmap";
    demo.insert(demo.find(at),
                "DEFINE: CONTOURS CONTOUR_INTERVAL 5\r\nDEFINE: CONTOURS LABELING_INTERVAL 10\r\n"
                "DEFINE: COLORFILL CONTOUR_INTERVAL 5\r\n");
    return demo;
  }
};

TEST_F(GridMapDemoIntervalsTest, intervals_a_script_names_and_the_range_replaces_are_warned_of) {
  ASSERT_EQ(exit_code, 0) << errors;
  const double contour = stored_setting(project, "CONTOURS", "CONTOUR_INTERVAL");
  const double labeling = stored_setting(project, "CONTOURS", "LABELING_INTERVAL");
  const double color = stored_setting(project, "COLORFILL", "CONTOUR_INTERVAL");
  EXPECT_EQ(contour, 10);
  EXPECT_EQ(labeling, 50);
  EXPECT_EQ(color, 10);
  for (const std::string part : {"The contour interval (CONTOURS CONTOUR_INTERVAL) 5.0 is replaced by 10.0",
                                 "The labeling interval (CONTOURS LABELING_INTERVAL) 10.0 is replaced by 50.0",
                                 "The color interval (COLORFILL CONTOUR_INTERVAL) 5.0 is replaced by 10.0"})
    EXPECT_NE(errors.find(part), std::string::npos) << part << " in " << errors;
}

// The demo without the search for free places and with the border's frame
// the map's own extent (the options' default): labels of stations at the
// frame's edge are moved in, and none reaches over the frame into the axis
// labels.
class GridMapDemoEdgeLabelsTest : public GridMapDemoTest {
 protected:
  std::string Script(std::string demo) const override {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"RADLAB AUTO_OFFSET Yes", "RADLAB AUTO_OFFSET No"},
                                   {"BORDER DIMENSIONING 1", "BORDER DIMENSIONING 2"}}) {
      const std::size_t at = demo.find(from);
      if (at != std::string::npos) demo.replace(at, from.size(), to);
    }
    return demo;
  }
};

TEST_F(GridMapDemoEdgeLabelsTest, labels_at_the_edge_stay_inside_the_map_frame) {
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
  ASSERT_TRUE(plot->LoadFromFile((project / "Demo_Map.Ov2D").string()));
  ov_test::TRecordingSurface surface(Qt_Text_Measurer());
  Record_Texts(*plot, surface, false);
  int labels = 0, near_edge = 0;
  for (const auto& call : surface.Of("text")) {
    if (call.text.size() != 3 || call.text[0] != 'P') continue;
    ++labels;
    const Rectangle_Type r = surface.get_ov_text_metrics(call.size, "Arial", call.angle, call.horz_align,
                                                         call.vert_align, call.text, call.points[0], 1);
    // The grid's extent, which the colour bands fill.
    EXPECT_GE(r.X_Min, 500000) << call.text;
    EXPECT_LE(r.X_Max, 501000) << call.text;
    EXPECT_GE(r.Y_Min, 4000000) << call.text;
    EXPECT_LE(r.Y_Max, 4001000) << call.text;
    near_edge += r.X_Max > 500990 || r.Y_Max > 4000990;
  }
  EXPECT_EQ(labels, 60);
  EXPECT_GT(near_edge, 0) << "the stations at the east and north edges are labelled at the frame";
}

}  // namespace

namespace {

// The grids that the gridding commands of tests/data/maps/gridding_reference.ocl
// made before their options became typed values and their grids stayed in
// memory between the steps: inverse distance smoothed and honoured, inverse
// distance of logarithms on a trend, a weighted hybrid filtered by distance,
// automatic kriging and triangulation. The program must still make them
// node for node: exactly, except where triangulation raises each point by a
// random part of 1/100000 of the value range (the survey's 112.73).
class GriddingReferenceTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Reference";
};

TEST_F(GriddingReferenceTest, the_gridding_commands_make_the_reference_grids_node_for_node) {
  fs::create_directories(project);
  fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", project / "Survey.ovDat");
  fs::copy_file(fs::path(OV_MAPS_DATA_FOLDER) / "gridding_reference.ocl", project / "gridding_reference.ocl");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
  program.setProcessEnvironment(variables);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "gridding_reference.ocl").string())});
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

  const std::pair<const char*, double> grids[] = {{"Inverse_Smoothed.OvGrd", 0},
                                                  {"Inverse_Enhanced.OvGrd", 0},
                                                  {"Hybrid_Filtered.OvGrd", 0},
                                                  {"Kriged.OvGrd", 0},
                                                  {"Triangulated.OvGrd", 2 * 112.73 / 100000}};
  for (const auto& [name, tolerance] : grids) {
    SCOPED_TRACE(name);
    TGrd made, reference;
    std::string made_name = (project / name).string(), reference_name = (fs::path(OV_MAPS_DATA_FOLDER) / name).string();
    ASSERT_TRUE(made.Load(made_name, ""));
    ASSERT_TRUE(reference.Load(reference_name, ""));
    ASSERT_EQ(made.X_Nodes, reference.X_Nodes);
    ASSERT_EQ(made.Y_Nodes, reference.Y_Nodes);
    EXPECT_EQ(made.X_Min, reference.X_Min);
    EXPECT_EQ(made.Y_Min, reference.Y_Min);
    EXPECT_EQ(made.x_spacing, reference.x_spacing);
    EXPECT_EQ(made.y_spacing, reference.y_spacing);
    for (int x = 0; x < made.X_Nodes; ++x)
      for (int y = 0; y < made.Y_Nodes; ++y) {
        const double a = made.data[x][y], b = reference.data[x][y];
        if (Is_No_Data(b)) {
          EXPECT_TRUE(Is_No_Data(a)) << x << "," << y;
        } else {
          if (tolerance == 0)
            EXPECT_EQ(a, b) << x << "," << y;
          else
            EXPECT_NEAR(a, b, tolerance) << x << "," << y;
        }
      }
  }
}

}  // namespace
