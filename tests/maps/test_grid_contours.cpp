#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "contour_checks.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/stream_lists.h"
#include "maps/class_based_contours.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/megacon_object.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/sc_color_fill.h"

namespace {

constexpr double Null = No_Data_Value;

// A grid of nx x ny nodes over (x0, y0) with spacing 1, filled from f.
void Fill(MegaCon_Object& grid, int nx, int ny, double x0, double y0, const std::function<double(double, double)>& f) {
  grid.AllocateNewGrid(blok_type{x0, x0 + nx - 1, 1, nx, y0, y0 + ny - 1, 1, ny});
  grid.Reset_Range();
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) grid.Save_Node(i, j, f(grid.X_Global(i), grid.Y_Global(j)));
}

// The grid interpolated as a contour map reads it: each cell is a fan of
// four triangles around its centre, which carries the mean of the present
// corners. A point on a shared edge is read from any present triangle that
// holds it; NaN when only triangles with a null corner hold it.
double Cell_Value(MegaCon_Object& grid, int i, int j, const xy_type& p) {
  if (i < 0 || j < 0 || i > grid.X_Nodes - 2 || j > grid.Y_Nodes - 2) return std::nan("");
  const double x1 = grid.X_Global(i), x2 = grid.X_Global(i + 1), y1 = grid.Y_Global(j), y2 = grid.Y_Global(j + 1);
  const double v[4] = {grid.Node(i, j), grid.Node(i, j + 1), grid.Node(i + 1, j + 1), grid.Node(i + 1, j)};
  const xy_type c[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
  double sum = 0;
  int n = 0;
  for (double z : v)
    if (!Is_No_Data(z)) sum += z, ++n;
  const xy_type centre{(x1 + x2) / 2, (y1 + y2) / 2};
  for (int k = 0; k < 4; ++k) {
    const int m = (k + 1) % 4;
    if (Is_No_Data(v[k]) || Is_No_Data(v[m])) continue;
    const double z = ov_test::Barycentric(p, centre, c[k], c[m], sum / n, v[k], v[m]);
    if (!std::isnan(z)) return z;
  }
  return std::nan("");
}

double Grid_Value(MegaCon_Object& grid, const xy_type& p) {
  const int i = static_cast<int>(std::floor((p.x - grid.X_Min) / grid.x_spacing));
  const int j = static_cast<int>(std::floor((p.y - grid.Y_Min) / grid.y_spacing));
  for (int di = 0; di >= -1; --di)
    for (int dj = 0; dj >= -1; --dj) {
      const double z = Cell_Value(grid, i + di, j + dj, p);
      if (!std::isnan(z)) return z;
    }
  return std::nan("");
}

class GridContourTest : public ov_test::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    SetVarInt("CONTOURS", "CONTOURING_STYLE", 1);
    SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 5);
    SetVarBool("CONTOURS", "INCLUDE_LABELS", true);
    SetVarFloat("CONTOURS", "LABELING_INTERVAL", 10);
    SetVarFloat("CONTOURS", "FONT_SIZE", 2);
  }

  // Every vertex of every line lies where the grid, interpolated, equals
  // the line's level; returns the lines.
  std::vector<ov_test::drawn_line> Check_Lines(MegaCon_Object& grid, const std::string& layer) {
    auto lines = ov_test::Polylines_On(*plot, layer);
    for (const auto& line : lines) {
      EXPECT_GE(line.points.size(), 2u);
      EXPECT_NEAR(std::fmod(line.z, 5.0), 0, 1E-9);
      for (const xy_type& p : line.points) EXPECT_NEAR(Grid_Value(grid, p), line.z, 1E-6) << p.x << " " << p.y;
      if (!line.caption.empty()) {
        EXPECT_NEAR(std::fmod(line.z, 10.0), 0, 1E-9);
      }
    }
    return lines;
  }
};

TEST_F(GridContourTest, LevelLinesFollowTheInterpolatedGrid) {
  MegaCon_Object grid;
  Fill(grid, 21, 21, -10, -10, [](double x, double y) { return x * x + 0.5 * y * y; });
  grid.Options = Read_Contour_Options();
  EXPECT_TRUE(grid.Process("Map", true, *plot, true));
  const auto lines = Check_Lines(grid, "Map.Contours");
  ASSERT_GT(lines.size(), 10u);
  // A level that stays inside the grid closes on itself; one that reaches
  // the border starts on it.
  int closed = 0, open = 0;
  for (const auto& line : lines) {
    const xy_type& a = line.points.front();
    const xy_type& b = line.points.back();
    if (a.x == b.x && a.y == b.y) {
      ++closed;
    } else {
      ++open;
      EXPECT_TRUE(std::fabs(std::fabs(a.x) - 10) < 1E-9 || std::fabs(std::fabs(a.y) - 10) < 1E-9);
    }
  }
  EXPECT_GT(closed, 0);
  EXPECT_GT(open, 0);
  EXPECT_EQ(ov_test::Count_Kind_On(*plot, "Map.Contour Bands", TSCKind::ColorFill), 1);
}

// A map's grid whose nodes the colour fill takes over (the grid a map has
// just made, which nothing reads afterwards) draws the lines and the fill
// of a grid that keeps its nodes, nulls included; a grid that keeps them
// still holds every node after it was drawn.
TEST_F(GridContourTest, AGridWhoseNodesTheFillTakesOverDrawsWhatAGridKeepingThemDraws) {
  MegaCon_Object kept;
  Fill(kept, 41, 33, -20, -16, [](double x, double y) { return x * x - 0.7 * x * y + 0.5 * y * y; });
  for (const auto& [i, j] : {std::pair{3, 4}, {20, 16}, {21, 16}, {40, 0}, {7, 32}}) kept.Save_Node(i, j, Null);
  kept.Options = Read_Contour_Options();
  const TGrd given = kept;
  const double low = kept.z_min, high = kept.z_max;
  ASSERT_TRUE(kept.Process("Map", true, *plot, true));
  ASSERT_EQ(kept.data.Size(), given.data.Size());
  EXPECT_EQ(std::memcmp(kept.data.Data(), given.data.Data(), given.data.Size() * sizeof(double)), 0);

  const auto other = New_Plot();
  ASSERT_TRUE(Contour_Grid_Into_Layer("Map", TGrd(given), true, true, *other, low, high, kept.Options));
  const auto lines = ov_test::Polylines_On(*plot, "Map.Contours");
  const auto taken_over = ov_test::Polylines_On(*other, "Map.Contours");
  ASSERT_GT(lines.size(), 10u);
  ASSERT_EQ(taken_over.size(), lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(taken_over[k].z, lines[k].z) << k;
    EXPECT_EQ(taken_over[k].caption, lines[k].caption) << k;
    ASSERT_EQ(taken_over[k].points.size(), lines[k].points.size()) << k;
    for (std::size_t p = 0; p < lines[k].points.size(); ++p) {
      EXPECT_EQ(taken_over[k].points[p].x, lines[k].points[p].x) << k << " " << p;
      EXPECT_EQ(taken_over[k].points[p].y, lines[k].points[p].y) << k << " " << p;
    }
  }
  // The fills: the same triangles, made from the same nodes.
  auto fill_of = [](TGPrime& document) -> const TSCColorFill* {
    for (TSCBase* item : document.Items())
      if (item->Kind() == TSCKind::ColorFill) return static_cast<const TSCColorFill*>(item);
    return nullptr;
  };
  const TSCColorFill* fill = fill_of(*plot);
  const TSCColorFill* fill_taken_over = fill_of(*other);
  ASSERT_TRUE(fill && fill_taken_over);
  ASSERT_GT(fill->Tris.size(), 0u);
  ASSERT_EQ(fill_taken_over->Tris.size(), fill->Tris.size());
  for (std::size_t k = 0; k < fill->Tris.size(); ++k) {
    const triangle_item_type a = fill->Tris[k], b = fill_taken_over->Tris[k];
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << k;
  }
}

TEST_F(GridContourTest, LinesJoinOnlyTheirOwnSegmentsWhateverTheUnitsOfTheValues) {
  // Values in units far larger than the spacing (elevations in metres on a
  // grid in degrees, say): every stretch between two vertices of a line
  // still runs on its level, as it does when it lies within one triangle.
  SetVarInt("CONTOURS", "CONTOURING_STYLE", 4);
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 10000);
  SetVarBool("CONTOURS", "INCLUDE_LABELS", false);
  MegaCon_Object grid;
  Fill(grid, 25, 20, 0, 0,
       [](double x, double y) { return 60000 * x + 80000 * std::sin(y / 2) + 30000 * std::cos(x / 3); });
  grid.Options = Read_Contour_Options();
  grid.Process("U", false, *plot, true);
  const auto lines = ov_test::Polylines_On(*plot, "U.Contours");
  ASSERT_GT(lines.size(), 100u);
  int off_level = 0;
  for (const auto& line : lines)
    for (std::size_t k = 0; k + 1 < line.points.size(); ++k) {
      const xy_type& a = line.points[k];
      const xy_type& b = line.points[k + 1];
      const double z = Grid_Value(grid, {(a.x + b.x) / 2, (a.y + b.y) / 2});
      if (!(std::fabs(z - line.z) < 1E-6 * std::fabs(line.z) + 1E-6)) ++off_level;
    }
  EXPECT_EQ(off_level, 0);
}

TEST_F(GridContourTest, NullNodesLeaveGapsThatNoLineEnters) {
  MegaCon_Object grid;
  Fill(grid, 21, 21, 0, 0, [](double x, double y) {
    if (x >= 8 && x <= 12 && y >= 8 && y <= 12) return Null;
    return 2 * x + y;
  });
  grid.Options = Read_Contour_Options();
  grid.Process("", false, *plot, true);
  const auto lines = Check_Lines(grid, ".Contours");  // a vertex in a gap reads NaN and fails
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines)
    for (const xy_type& p : line.points) EXPECT_FALSE(p.x > 8 && p.x < 12 && p.y > 8 && p.y < 12);
  EXPECT_EQ(ov_test::Count_Kind_On(*plot, ".Contour Bands", TSCKind::ColorFill), 0);
}

TEST_F(GridContourTest, LinesStopAtAFaultInsteadOfCrossingIt) {
  // A throw of 100 across the fault x = 0.5: the levels below 100 lie west
  // of it, the others east; without the fault the levels between would
  // run along the jump.
  MegaCon_Object grid;
  Fill(grid, 11, 11, -5, 0, [](double x, double y) { return y + (x > 0.5 ? 100 : 0); });
  grid.faults.push_back(Make_XY_Line(0.5, -1, 0.5, 11));
  grid.Options = Read_Contour_Options();
  grid.Process("F", true, *plot, true);
  const auto lines = ov_test::Polylines_On(*plot, "F.Contours");
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_TRUE(line.z <= 10 || line.z >= 100) << line.z;
    for (const xy_type& p : line.points) {
      if (line.z < 100) {
        EXPECT_LE(p.x, 0.5 + 1E-9) << line.z;
      } else {
        EXPECT_GE(p.x, 0.5 - 1E-9) << line.z;
      }
    }
  }
}

TEST_F(GridContourTest, ShortLinesBetweenFaultsAreNeverDrawnBackOverThemselves) {
  // A throw of 6 along an oblique fault, a second fault inside the grid and
  // a level interval that makes short lines between them: a line of one
  // segment away from the border is drawn once, not out and back again.
  SetVarInt("CONTOURS", "CONTOURING_STYLE", 4);
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 0.7);
  SetVarBool("CONTOURS", "INCLUDE_LABELS", false);
  MegaCon_Object grid;
  Fill(grid, 11, 9, 0, 0, [](double x, double y) { return x + 0.6 * y + (2 * x + 0.8 * y > 9.3 ? 6 : 0); });
  grid.faults.push_back(Make_XY_Line(1.65, -0.5, 5.05, 9.25));
  grid.faults.push_back(Make_XY_Line(7.25, 1.55, 9.5, 1.55));
  grid.Options = Read_Contour_Options();
  grid.Process("B", false, *plot, true);
  const auto lines = ov_test::Polylines_On(*plot, "B.Contours");
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines)
    for (std::size_t k = 0; k + 2 < line.points.size(); ++k) {
      const xy_type& a = line.points[k];
      const xy_type& c = line.points[k + 2];
      const xy_type& b = line.points[k + 1];
      // Levels through nodes give segments of no length; only a real stretch
      // of line drawn twice counts.
      const bool retraced = std::hypot(a.x - c.x, a.y - c.y) < 1E-9 && std::hypot(a.x - b.x, a.y - b.y) > 1E-6;
      EXPECT_FALSE(retraced) << line.z << " at " << a.x << " " << a.y;
    }
}

TEST_F(GridContourTest, RingsCutOpenAroundAFaultStayOpen) {
  // Rings round a bowl, with the segments near a fault across them left
  // out: each ring falls into pieces whose ends lie across the gap, further
  // apart than any of their segments, so none is closed by a chord.
  SetVarBool("CONTOURS", "OMIT_FAULTED_SEGMENTS", true);
  SetVarFloat("CONTOURS", "FAULT_OMISSION_DISTANCE", 10);
  SetVarBool("CONTOURS", "INCLUDE_LABELS", false);
  MegaCon_Object grid;
  Fill(grid, 21, 21, -10, -10, [](double x, double y) { return x * x + y * y; });
  grid.faults.push_back(Make_XY_Line(-0.5, 0.5, -0.5, 11));
  grid.Options = Read_Contour_Options();
  grid.Process("R", false, *plot, true);
  const auto lines = ov_test::Polylines_On(*plot, "R.Contours");
  ASSERT_FALSE(lines.empty());
  int open_rings = 0;
  for (const auto& line : lines) {
    for (std::size_t k = 0; k + 1 < line.points.size(); ++k)
      EXPECT_LE(std::hypot(line.points[k + 1].x - line.points[k].x, line.points[k + 1].y - line.points[k].y),
                std::sqrt(2.0) + 1E-9)
          << line.z;
    const xy_type& a = line.points.front();
    const xy_type& b = line.points.back();
    if (line.z < 81 && (a.x != b.x || a.y != b.y)) ++open_rings;
  }
  EXPECT_GT(open_rings, 0);
}

// Lines are drawn from the grid's cells a strip at a time; they must equal,
// point for point, the lines read from the grid's whole network, on a grid
// taller than a strip with nulls, a fault and levels that close inside or
// end at the border.
TEST_F(GridContourTest, LinesFromTheCellsEqualLinesFromTheWholeNetwork) {
  MegaCon_Object grid;
  Fill(grid, 41, 57, -20, -30, [](double x, double y) {
    if (x > 3 && x < 7 && y > -12 && y < -4) return Null;
    return 20 * std::sin(x / 6) * std::cos(y / 9) + 0.3 * y + (x > 10.5 ? 15 : 0);
  });
  grid.faults.push_back(Make_XY_Line(10.5, -31, 10.5, 27));
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 2.5);
  grid.Options = Read_Contour_Options();
  grid.Process("G", true, *plot, true);
  const auto streamed = ov_test::Polylines_On(*plot, "G.Contours");
  std::unique_ptr<TGPrime> whole = New_Plot();
  TTriangleList network("test", "network");
  grid.Options = Read_Contour_Options();
  grid.Grid_To_Triangles(network, nullptr);
  grid.Options = Read_Contour_Options();
  grid.Plot_Contour_Lines("G", *whole, &network);
  const auto from_network = ov_test::Polylines_On(*whole, "G.Contours");
  ASSERT_GT(streamed.size(), 30u);
  ASSERT_EQ(streamed.size(), from_network.size());
  for (std::size_t k = 0; k < streamed.size(); ++k) {
    const auto &a = streamed[k], &b = from_network[k];
    ASSERT_EQ(a.z, b.z) << k;
    ASSERT_EQ(a.caption, b.caption) << k;
    ASSERT_TRUE(a.pen.style == b.pen.style && a.pen.width == b.pen.width && a.pen.color == b.pen.color) << k;
    ASSERT_EQ(a.points.size(), b.points.size()) << k;
    for (std::size_t m = 0; m < a.points.size(); ++m)
      ASSERT_TRUE(a.points[m].x == b.points[m].x && a.points[m].y == b.points[m].y) << k << " " << m;
  }
  // The bands are built straight into the fill: the same triangles, in the
  // same order and corner order, as the network.
  const TSCColorFill* fill = nullptr;
  for (TSCBase* item : plot->Items())
    if (item->Kind() == TSCKind::ColorFill) fill = static_cast<const TSCColorFill*>(item);
  ASSERT_NE(fill, nullptr);
  ASSERT_EQ(fill->Tris.size(), std::size_t(network.Population()));
  network.Set_Position(0);
  for (const triangle_item_type& t : fill->Tris) {
    triangle_item_type n{};
    network.Next(n);
    for (auto [p, q] : {std::pair{&t.p1, &n.p1}, std::pair{&t.p2, &n.p2}, std::pair{&t.p3, &n.p3}})
      ASSERT_TRUE(p->X == q->X && p->Y == q->Y && p->Z == q->Z);
  }
}

// Without faults the bands' fill keeps the grid's nodes and makes its
// network's records on demand: the same triangles in the same order and
// corner order as the network cut from the grid's cells, and the same band
// range as cutting the cells leaves the grid with, on grids with nulls, a
// NaN node and a column of nulls; with a fault it holds the records.
TEST_F(GridContourTest, a_fill_without_faults_keeps_the_nodes_and_makes_the_networks_records) {
  struct {
    const char* name;
    std::function<double(double, double)> f;
    bool fault;
  } const cases[] = {
      {"smooth", [](double x, double y) { return 20 * std::sin(x / 6) * std::cos(y / 9) + 0.3 * y; }, false},
      {"nulls, a NaN and a null column",
       [](double x, double y) {
         if ((x > 3 && x < 7 && y > -12 && y < -4) || x == -5) return Null;
         if (x == 0 && y == 0) return std::nan("");
         return x * 1.5 - y * y / 40;
       },
       false},
      {"faulted", [](double x, double y) { return x + y; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MegaCon_Object grid, cut;
    Fill(grid, 41, 57, -20, -30, c.f);
    Fill(cut, 41, 57, -20, -30, c.f);
    if (c.fault) {
      grid.faults.push_back(Make_XY_Line(10.5, -31, 10.5, 27));
      cut.faults.push_back(Make_XY_Line(10.5, -31, 10.5, 27));
    }
    grid.Reset_Range();
    cut.Reset_Range();
    std::unique_ptr<TGPrime> drawn = New_Plot();
    grid.Options = Read_Contour_Options();
    grid.Process("B", true, *drawn, false);
    TTriangleArray network;
    cut.Options = Read_Contour_Options();
    cut.Grid_To_Triangles(network, 1);
    const TSCColorFill* fill = nullptr;
    for (TSCBase* item : drawn->Items())
      if (item->Kind() == TSCKind::ColorFill) fill = static_cast<const TSCColorFill*>(item);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Tris.Lattice() != nullptr, !c.fault);
    ASSERT_EQ(fill->Tris.size(), network.size());
    for (std::size_t k = 0; k < network.size(); ++k) {
      const triangle_item_type t = fill->Tris[k];
      ASSERT_EQ(std::memcmp(&t, &network[k], sizeof t), 0) << k;
    }
    EXPECT_EQ(fill->fZMin, cut.z_min);
    EXPECT_EQ(fill->fZMax, cut.z_max);
  }
}

// The same polylines, point for point and in the same order.
void Expect_Same_Lines(const std::vector<ov_test::drawn_line>& a, const std::vector<ov_test::drawn_line>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    ASSERT_EQ(a[k].z, b[k].z) << k;
    ASSERT_EQ(a[k].caption, b[k].caption) << k;
    ASSERT_EQ(a[k].points.size(), b[k].points.size()) << k;
    for (std::size_t m = 0; m < a[k].points.size(); ++m)
      ASSERT_TRUE(a[k].points[m].x == b[k].points[m].x && a[k].points[m].y == b[k].points[m].y) << k << " " << m;
  }
}

// Without faults the cells of a grid whose nodes are all defined take a
// shorter way than cells with a null corner; nodes that sit exactly on a
// level make lines that touch. Whichever way and however many threads
// trace the levels, the lines are those of the whole network; a tall grid
// has several runs of row strips in a column, the last one short.
TEST_F(GridContourTest, LinesFromPlainCellsOnAnyThreadCountEqualLinesFromTheNetwork) {
  for (const int rows : {70, 300}) {
    MegaCon_Object grid;
    Fill(grid, 45, rows, -22, -35, [](double x, double y) {
      if (x > -8 && x < -3 && y > 5 && y < 20) return Null;
      const double z = 10 * std::sin(x / 5) * std::cos(y / 7) + 0.2 * y;
      return x < 0 ? std::round(z * 2) / 2 : z;
    });
    grid.Save_Node(44, 0, Null);
    SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 2.5);
    TTriangleList network("test", "network");
    grid.Options = Read_Contour_Options();
    grid.Grid_To_Triangles(network, nullptr);
    std::unique_ptr<TGPrime> whole = New_Plot();
    grid.Options = Read_Contour_Options();
    grid.Plot_Contour_Lines("G", *whole, &network);
    const auto from_network = ov_test::Polylines_On(*whole, "G.Contours");
    ASSERT_GT(from_network.size(), 20u) << rows;
    for (const int threads : {1, 4}) {
      SetVarInt("SYS", "NUMBER_PROCESSORS", threads);
      std::unique_ptr<TGPrime> drawn = New_Plot();
      grid.Options = Read_Contour_Options();
      grid.Process("G", false, *drawn, true);
      Expect_Same_Lines(ov_test::Polylines_On(*drawn, "G.Contours"), from_network);
    }
  }
}

// A grid with every node defined and no faults has its ends joined through
// the edges they lie on, and only the ends near a corner or centre are
// searched by position: nodes and cell means exactly on a level (where up
// to eight lines meet at a point), nodes a hair off a level (ends within a
// few tolerances of a corner), rings closing inside and lines meeting the
// border, on square cells and on cells much wider than tall and much
// taller than wide. The lines are those of the whole network, searched by
// position throughout, on one thread and on four.
TEST_F(GridContourTest, LinesJoinedThroughTheirEdgesEqualLinesFromTheNetwork) {
  struct lattice {
    double dx, dy;
    int nx, ny;
  };
  // The last cells are too narrow for joining through edges: searched by
  // position throughout.
  const lattice lattices[] = {{1, 1, 41, 53}, {1, 0.02, 30, 60}, {0.025, 1, 40, 45}, {1, 1E-3, 30, 60}};
  const std::function<double(double, double)> surfaces[] = {
      // Rounded to the half: levels every 2.5 run through nodes and means.
      [](double u, double v) { return std::round(20 * std::sin(u / 4) * std::cos(v / 6) * 2) / 2; },
      // Just off the levels: ends land within a few tolerances of nodes.
      [](double u, double v) {
        const double z = std::round(12 * std::cos(u / 5) + 0.3 * v);
        return z + ((static_cast<int>(u + 3 * v) % 3) - 1) * 2E-10 * (1 + std::fabs(z));
      },
      // A bowl and a ridge: closed rings inside, open lines at the border.
      [](double u, double v) {
        return 0.05 * ((u - 12) * (u - 12) + (v - 20) * (v - 20)) - 8 * std::exp(-(u - 30) * (u - 30) / 9);
      },
  };
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 2.5);
  for (const lattice& l : lattices)
    for (const auto& surface : surfaces) {
      MegaCon_Object grid;
      grid.AllocateNewGrid(
          blok_type{100, 100 + (l.nx - 1) * l.dx, l.dx, l.nx, -50, -50 + (l.ny - 1) * l.dy, l.dy, l.ny});
      grid.Reset_Range();
      for (int i = 0; i < l.nx; ++i)
        for (int j = 0; j < l.ny; ++j) grid.Save_Node(i, j, surface(i, j));
      TTriangleList network("test", "network");
      grid.Options = Read_Contour_Options();
      grid.Grid_To_Triangles(network, nullptr);
      std::unique_ptr<TGPrime> whole = New_Plot();
      grid.Options = Read_Contour_Options();
      grid.Plot_Contour_Lines("G", *whole, &network);
      const auto from_network = ov_test::Polylines_On(*whole, "G.Contours");
      ASSERT_GT(from_network.size(), 10u) << l.dx << " " << l.dy;
      for (const int threads : {1, 4}) {
        SetVarInt("SYS", "NUMBER_PROCESSORS", threads);
        std::unique_ptr<TGPrime> drawn = New_Plot();
        grid.Options = Read_Contour_Options();
        grid.Process("G", false, *drawn, true);
        SCOPED_TRACE(testing::Message() << l.dx << " x " << l.dy << ", " << threads << " threads");
        Expect_Same_Lines(ov_test::Polylines_On(*drawn, "G.Contours"), from_network);
      }
    }
}

// Levels closer together than single precision can tell apart, far from
// zero: the cells still give every line the network gives, so the ranges a
// level is checked against never leave out a cell it crosses.
TEST_F(GridContourTest, LevelsFinerThanSinglePrecisionAreAllDrawn) {
  MegaCon_Object grid;
  Fill(grid, 30, 40, 0, 0, [](double x, double y) {
    if (x > 20 && y > 30) return Null;
    return 1000 + 1E-7 * (std::sin(x / 4) + std::cos(y / 5));
  });
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 2E-8);
  TTriangleList network("test", "network");
  grid.Options = Read_Contour_Options();
  grid.Grid_To_Triangles(network, nullptr);
  std::unique_ptr<TGPrime> whole = New_Plot();
  grid.Options = Read_Contour_Options();
  grid.Plot_Contour_Lines("G", *whole, &network);
  const auto from_network = ov_test::Polylines_On(*whole, "G.Contours");
  ASSERT_GT(from_network.size(), 5u);
  std::unique_ptr<TGPrime> drawn = New_Plot();
  grid.Options = Read_Contour_Options();
  grid.Process("G", false, *drawn, true);
  Expect_Same_Lines(ov_test::Polylines_On(*drawn, "G.Contours"), from_network);
}

TEST_F(GridContourTest, AFaultedCellWithANullCornerKeepsItsBandsWithinTheNodeValues) {
  MegaCon_Object grid;
  Fill(grid, 2, 2, 0, 0, [](double x, double y) { return x + y; });
  grid.Save_Node(0, 1, Null);
  grid.faults.push_back(Make_XY_Line(0.5, -1, 0.5, 2));
  grid.Options = Read_Contour_Options();
  grid.Process("N", true, *plot, false);
  const TSCColorFill* fill = nullptr;
  for (TSCBase* item : plot->Items())
    if (item->Kind() == TSCKind::ColorFill) fill = static_cast<const TSCColorFill*>(item);
  ASSERT_NE(fill, nullptr);
  ASSERT_FALSE(fill->Tris.empty());
  for (const triangle_item_type& t : fill->Tris) {
    EXPECT_GE(t.p1.Z, 0);
    EXPECT_LE(t.p3.Z, 2);
  }
}

TEST_F(GridContourTest, SkippedLevelsAndMissingFilesDrawNothing) {
  SetVarBool("CONTOURS", "SKIP_ZERO_LEVEL", true);
  SetVarBool("CONTOURS", "SKIP_HIGH_VALUES", true);
  SetVarFloat("CONTOURS", "HIGH_CUTOFF", 10);
  MegaCon_Object grid;
  Fill(grid, 5, 5, -2, -2, [](double x, double) { return 10 * x; });
  grid.Options = Read_Contour_Options();
  grid.Process("S", false, *plot, true);
  for (const auto& line : ov_test::Polylines_On(*plot, "S.Contours")) {
    EXPECT_NE(line.z, 0);
    EXPECT_LT(line.z, 10);
  }
  EXPECT_FALSE(Contour_Grid_File_Into_Diagram("Map", file("missing.OvGrd").string(), true, true, *plot, Read_Contour_Options()));
}

TEST_F(GridContourTest, ClassBasedCellsGetCrispFragmentsAndBoundaries) {
  struct Case {
    double sw, nw, ne, se;
    int triangles, boundaries;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 2, 0}, {1, 1, 1, 2, 4, 1}, {1, 1, 2, 2, 4, 1}, {1, 1, 2, 3, 5, 2},
      {1, 2, 1, 2, 8, 2}, {1, 2, 3, 4, 8, 2}, {1, 2, 2, 2, 4, 1}, {1, Null, 1, 1, 3, 1},
  };
  for (const Case& c : cases) {
    TTriangleList list("test", "classes");
    TOVMemoryStream lines("test", "boundaries");
    TClassBasedCountours classes(&list, &lines);
    classes.Classify(0, 0, 2, 2, c.sw, c.nw, c.ne, c.se);
    EXPECT_EQ(list.Population(), c.triangles) << c.sw << c.nw << c.ne << c.se;
    EXPECT_EQ(lines.Get_Size(), 32 * c.boundaries) << c.sw << c.nw << c.ne << c.se;
    triangle_item_type t{};
    for (std::int32_t k = 0; k < list.Population(); ++k) {
      list.Load(k, t);
      EXPECT_EQ(t.p1.Z, t.p3.Z);  // one class per fragment
    }
  }
  // The grid builder draws the boundaries on the bands layer.
  SetVarBool("COLORFILL", "CLASS_BASED", true);
  SetVarBool("COLORFILL", "CLASS_BASED_BOUNDARIES", true);
  MegaCon_Object grid;
  Fill(grid, 3, 3, 0, 0, [](double x, double) { return x < 1.5 ? 1 : 2; });
  grid.Options = Read_Contour_Options();
  grid.Process("C", true, *plot, false);
  EXPECT_EQ(ov_test::Count_Kind_On(*plot, "C.Contour Bands", TSCKind::Line), 2);
  EXPECT_EQ(ov_test::Count_Kind_On(*plot, "C.Contour Bands", TSCKind::ColorFill), 1);
}

TEST_F(GridContourTest, ColourGridBandsAverageChannelsRoundingHalvesToEven) {
  SetVarInt("COLORFILL", "COLOR_SCHEME", 11);
  MegaCon_Object grid;
  Fill(grid, 2, 2, 0, 0, [](double, double) { return Null; });
  grid.Save_Node(0, 0, 0x0000FF);  // red
  grid.Save_Node(0, 1, 0x00FF00);  // green
  grid.Options = Read_Contour_Options();
  grid.Process("", true, *plot, false);
  const TSCColorFill* fill = nullptr;
  for (TSCBase* item : plot->Items())
    if (item->Kind() == TSCKind::ColorFill) fill = static_cast<const TSCColorFill*>(item);
  ASSERT_NE(fill, nullptr);
  ASSERT_EQ(fill->Tris.size(), 1u);  // only the edge with two present corners
  EXPECT_EQ(fill->Tris[0].p1.Z, 0x0000FF);
  EXPECT_EQ(fill->Tris[0].p2.Z, 0x008080);  // red 127.5 and green 127.5 go to the even 128
  EXPECT_EQ(fill->Tris[0].p3.Z, 0x00FF00);
  EXPECT_EQ(fill->fZMax, 16777216);
}

// A grid large enough to be cut into triangles on several threads, with a
// block of nulls, a lone null, a fault and columns of unequal triangle
// counts: every thread count gives the serial network, record for record.
TEST_F(GridContourTest, TrianglesOnAnyThreadCountEqualTheSerialNetwork) {
  MegaCon_Object grid;
  Fill(grid, 301, 261, -150, -130, [](double x, double y) {
    if (x > 40 && x < 95 && y > -20 && y < 60) return Null;
    return 30 * std::sin(x / 17) * std::cos(y / 23) + 0.1 * x;
  });
  grid.Save_Node(7, 250, Null);
  grid.faults.push_back(Make_XY_Line(-60.5, -140, -20.5, 140));
  TTriangleArray serial;
  grid.Options = Read_Contour_Options();
  grid.Grid_To_Triangles(serial, 1);
  ASSERT_GT(serial.size(), 250000u);
  for (const std::int32_t threads : {2, 3, 8}) {
    TTriangleArray threaded;
    grid.Options = Read_Contour_Options();
    grid.Grid_To_Triangles(threaded, threads);
    ASSERT_EQ(threaded.size(), serial.size()) << threads;
    for (std::size_t k = 0; k < serial.size(); ++k) {
      const triangle_item_type &a = serial[k], &b = threaded[k];
      for (auto [p, q] : {std::pair{&a.p1, &b.p1}, std::pair{&a.p2, &b.p2}, std::pair{&a.p3, &b.p3}})
        ASSERT_TRUE(p->X == q->X && p->Y == q->Y && p->Z == q->Z) << threads << " " << k;
    }
  }
}

// Contour lines traced from a grid file a band of columns at a time are the
// lines of the whole grid in memory, value for value, whatever the band:
// one cell column, a few, bands that cut a run of nulls, the whole grid in
// one band, the band the program picks; on one thread and on four. The
// grids hold a block of nulls, a lone null and a NaN (read as null),
// nodes and cell means exactly on a level (lines touching at nodes), a
// saddle, and cells too narrow to join ends through their edges.
TEST_F(GridContourTest, LinesTracedBandByBandFromTheFileEqualTheWholeGrid) {
  struct lattice {
    double dx, dy;
    int nx, ny;
  };
  const lattice lattices[] = {{1, 1, 41, 53}, {1, 0.02, 23, 70}, {1, 1E-3, 19, 40}};
  const std::function<double(double, double)> surfaces[] = {
      [](double u, double v) {
        if (u > 6 && u < 11 && v > 10 && v < 25) return Null;
        return std::round(20 * std::sin(u / 4) * std::cos(v / 6) * 2) / 2;
      },
      // A saddle through the middle, levels through its nodes.
      [](double u, double v) { return (u - 10) * (v - 20) / 4; },
      [](double u, double v) { return 0.05 * ((u - 12) * (u - 12) + (v - 20) * (v - 20)) + 0.3 * u; },
  };
  SetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 2.5);
  int n = 0;
  for (const lattice& l : lattices)
    for (const auto& surface : surfaces) {
      MegaCon_Object grid;
      grid.AllocateNewGrid(
          blok_type{100, 100 + (l.nx - 1) * l.dx, l.dx, l.nx, -50, -50 + (l.ny - 1) * l.dy, l.dy, l.ny});
      grid.Reset_Range();
      for (int i = 0; i < l.nx; ++i)
        for (int j = 0; j < l.ny; ++j) grid.Save_Node(i, j, surface(i, j));
      grid.data[3][l.ny - 2] = Null;
      grid.data[l.nx - 1][0] = std::nan("");
      const std::string name = file("bands" + std::to_string(n++) + ".OvGrd").string();
      ASSERT_TRUE(grid.Save(name));
      grid.data[l.nx - 1][0] = Null;
      SetVarInt("SYS", "NUMBER_PROCESSORS", 1);
      std::unique_ptr<TGPrime> whole = New_Plot();
      grid.Options = Read_Contour_Options();
      grid.Process("G", false, *whole, true);
      const auto expected = ov_test::Polylines_On(*whole, "G.Contours");
      ASSERT_GT(expected.size(), 5u) << l.dx << " " << l.dy;
      TGrid_File_Columns source;
      ASSERT_TRUE(source.Open(name));
      for (const int band : {1, 2, 7, l.nx - 1, 0})
        for (const int threads : {1, 4}) {
          SetVarInt("SYS", "NUMBER_PROCESSORS", threads);
          MegaCon_Object banded;
          static_cast<TGrd&>(banded) = source.Grid();
          banded.z_min = grid.z_min;
          banded.z_max = grid.z_max;
          std::unique_ptr<TGPrime> drawn = New_Plot();
          banded.Options = Read_Contour_Options();
          ASSERT_TRUE(banded.Plot_Contour_Lines_In_Bands(
              "G", *drawn,
              [&](std::int32_t first, std::int32_t last, double* out) {
                return source.Read_Columns(first, last, out, threads);
              },
              band));
          EXPECT_TRUE(banded.data.Size() == 0);
          SCOPED_TRACE(testing::Message() << l.dx << " x " << l.dy << ", band " << band << ", " << threads << " threads");
          Expect_Same_Lines(ov_test::Polylines_On(*drawn, "G.Contours"), expected);
        }
    }
}

// The file route: a grid file with a fault is read whole and gives the
// lines of the grid in memory; a file cut short after it was opened stops
// the drawing with a failure, and one not laid out as saved is not read in
// bands at all.
TEST_F(GridContourTest, GridFileLinesInBandsFallBackAndFailAsTheFileDemands) {
  MegaCon_Object grid;
  Fill(grid, 41, 57, -20, -30, [](double x, double y) { return 20 * std::sin(x / 6) * std::cos(y / 9) + 0.3 * y; });
  grid.faults.push_back(Make_XY_Line(0.5, -31, 0.5, 27));
  const std::string faulted = file("faulted.OvGrd").string();
  ASSERT_TRUE(grid.Save(faulted));
  std::unique_ptr<TGPrime> whole = New_Plot();
  grid.Options = Read_Contour_Options();
  grid.Process("G", false, *whole, true);
  std::unique_ptr<TGPrime> drawn = New_Plot();
  ASSERT_TRUE(Contour_Grid_File_Lines_Into_Layer("G", faulted, *drawn, grid.z_min, grid.z_max, Read_Contour_Options()));
  const auto expected = ov_test::Polylines_On(*whole, "G.Contours");
  ASSERT_GT(expected.size(), 10u);
  Expect_Same_Lines(ov_test::Polylines_On(*drawn, "G.Contours"), expected);

  grid.faults.clear();
  const std::string cut = file("cut.OvGrd").string();
  ASSERT_TRUE(grid.Save(cut));
  TGrid_File_Columns source;
  ASSERT_TRUE(source.Open(cut));
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
  MegaCon_Object banded;
  static_cast<TGrd&>(banded) = source.Grid();
  banded.z_min = grid.z_min;
  banded.z_max = grid.z_max;
  std::unique_ptr<TGPrime> failed = New_Plot();
  banded.Options = Read_Contour_Options();
  EXPECT_FALSE(banded.Plot_Contour_Lines_In_Bands(
      "G", *failed, [&](std::int32_t first, std::int32_t last, double* out) {
        return source.Read_Columns(first, last, out, 1);
      }, 5));
  EXPECT_TRUE(ov_test::Polylines_On(*failed, "G.Contours").empty());
  EXPECT_FALSE(TGrid_File_Columns().Open(file("missing.OvGrd").string()));
  std::filesystem::resize_file(cut, 100);
  EXPECT_FALSE(TGrid_File_Columns().Open(cut));
}

}  // namespace
