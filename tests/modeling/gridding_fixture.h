/*
 * Gives gridding tests a face that worker threads may call, plus helpers for points, lattices and
 * grid files. SetUp puts safe_face in place of the plain face, engines report to it, and shown
 * searches what it gathered. A cancel is simulated by raising the global Zardoz_Cancelled from
 * inside a face callback, so it arrives in the middle of a run. set_dimensions likewise replaces a
 * global, Grid_Dimensions.
 */
#pragma once

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/points/particles.h"
#include "modeling_fixture.h"

namespace ov_test {

// A progress face for gridding runs (locked, as other engines' workers may
// still report lines); it can press Cancel when the first progress report
// arrives.
class TThreadSafeFace : public IZardozFace {
 public:
  // Guards lines and boxes, which callbacks append to; the progress members are atomic and need no
  // lock. Set cancel_on_line before a run starts, since callbacks read it while the test writes it
  // unlocked.
  std::mutex mutex;
  std::vector<std::string> lines;
  std::vector<std::string> boxes;
  std::atomic<bool> cancel_on_progress{false};
  std::atomic<int> progress_calls{0};
  // Cancel pressed as a line beginning so is shown.
  std::string cancel_on_line;

  void Show_Line(const std::string& text) override {
    std::lock_guard lock(mutex);
    lines.push_back(text);
    // An empty prefix has to be ruled out, because every string starts with it and the first line
    // would cancel the run.
    if (!cancel_on_line.empty() && text.starts_with(cancel_on_line)) Zardoz_Cancelled = true;
  }
  void Progress(int, const std::string&) override {
    // Counted before the cancel check, so the report that cancels is included.
    ++progress_calls;
    if (cancel_on_progress) Zardoz_Cancelled = true;
  }
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox& box) override {
    std::lock_guard lock(mutex);
    std::string text;
    // Lines are joined by newlines, so {"a", "b"} is kept as "a\nb" and a search may span lines;
    // empty lines at the start leave no trace.
    for (const auto& line : box.lines) text += (text.empty() ? "" : "\n") + line;
    boxes.push_back(text);
    return mrOk;
  }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
};

struct TXYZ {
  double x, y, z;
};

class GriddingTest : public ModelingTest {
 protected:
  TThreadSafeFace safe_face;

  void SetUp() override {
    ModelingTest::SetUp();
    Set_Zardoz_Face(&safe_face);
  }
  void TearDown() override {
    // The global must let go of safe_face here, as that member is destroyed with the fixture.
    Set_Zardoz_Face(&face);
    ModelingTest::TearDown();
  }

  static TParticles make_points(const std::vector<TXYZ>& points) {
    TParticles set;
    set.Initialize(XYZ_Particles);
    // Particle ids are the positions in the list, from 0.
    for (std::size_t i = 0; i < points.size(); ++i)
      set.Add_XYZ(static_cast<std::int32_t>(i), points[i].x, points[i].y, points[i].z);
    set.Finalize(0, false);
    return set;
  }
  // Points spread at random over [0, w] x [0, h], values from f.
  template <typename F>
  static std::vector<TXYZ> random_points(int n, double w, double h, unsigned seed, F f) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> ux(0, w), uy(0, h);
    std::vector<TXYZ> points;
    for (int i = 0; i < n; ++i) {
      // Declarators run in order, x before y, so a seed repeats its points; two draws written as
      // arguments of one call would have no fixed order.
      const double x = ux(generator), y = uy(generator);
      points.push_back({x, y, f(x, y)});
    }
    return points;
  }
  static void set_dimensions(double x_min, double y_min, double spacing, int x_nodes, int y_nodes) {
    // The maxima are derived from the node counts: from 0 with spacing 10, 5 nodes end at 40.
    Grid_Dimensions = {x_min, x_min + (x_nodes - 1) * spacing, spacing, x_nodes,
                       y_min, y_min + (y_nodes - 1) * spacing, spacing, y_nodes};
  }
  static TGrd load_grid(const std::string& file) {
    TGrd grid;
    std::string name = file;
    EXPECT_TRUE(grid.Load(name, "")) << file;
    return grid;
  }
  static std::string file_bytes(const std::string& file) {
    // A file that cannot be opened gives an empty string, not a failure.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool shown(const std::string& text) {
    std::lock_guard lock(safe_face.mutex);
    // A line must match whole, while a box needs only to contain the text.
    for (const auto& line : safe_face.lines)
      if (line == text) return true;
    for (const auto& box : safe_face.boxes)
      if (box.find(text) != std::string::npos) return true;
    return false;
  }
  void processors(int n) { SetVarInt("SYS", "NUMBER_PROCESSORS", n); }
};

// A small grid written by the test: columns of values, x outer.
inline void write_grid(const std::string& file, const std::vector<std::vector<double>>& columns, double x_min = 0,
                       double y_min = 0, double spacing = 1) {
  TGrd grid;
  // The first column sets ny, so there must be at least one column and the others must be no
  // shorter: 3 columns of 2 values make a 3 x 2 grid.
  const int nx = static_cast<int>(columns.size()), ny = static_cast<int>(columns[0].size());
  grid.AllocateNewGrid(
      {x_min, x_min + (nx - 1) * spacing, spacing, nx, y_min, y_min + (ny - 1) * spacing, spacing, ny});
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y)
      grid.Save_Node(x, y, columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
  grid.Save(file);
}

}  // namespace ov_test
