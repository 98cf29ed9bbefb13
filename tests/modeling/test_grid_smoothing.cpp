#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/gridding/grid_smoothing.h"

namespace ov_test {
namespace {

// The smoothing as a plain walk over the (4F + 1)^2 window of every node,
// into a second grid: what every node of the filter must equal, bit for bit.
void reference_smoothing(TGrd& grid, std::int32_t filter_size, std::int32_t passes) {
  TGrd smoothed = grid;
  const double radius2 = 2 * (1.1 * filter_size) * (1.1 * filter_size);
  const std::int32_t half = 2 * filter_size;
  for (std::int32_t pass = 1; pass <= passes; ++pass) {
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
      for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
        double sum = 0, weights = 0;
        for (std::int32_t l = std::max(0, i - half); l <= std::min(grid.X_Nodes - 1, i + half); ++l)
          for (std::int32_t m = std::max(0, j - half); m <= std::min(grid.Y_Nodes - 1, j + half); ++m) {
            const double e2 = double(i - l) * (i - l) + double(j - m) * (j - m);
            if (e2 > radius2) continue;
            const double v = grid.data[l][m];
            if (Is_No_Data(v)) continue;
            if (!grid.faults.empty() &&
                grid.line_intersects_fault(grid.X_Global(i), grid.Y_Global(j), grid.X_Global(l), grid.Y_Global(m)))
              continue;
            const double w = e2 == 0 ? 1 : 1 / e2;
            sum += v * w;
            weights += w;
          }
        smoothed.Save_Node(i, j, std::fabs(weights) <= 1E-12 ? No_Data_Value : sum / weights);
      }
    grid.CopyData(smoothed.data);
  }
}

enum class TNulls { none, edges, sparse, scattered, block, all };

TGrd test_grid(std::int32_t columns, std::int32_t rows, TNulls nulls, unsigned seed) {
  TGrd grid;
  grid.AllocateNewGrid({0, columns - 1.0, 1, columns, 0, rows - 1.0, 1, rows});
  std::mt19937 random(seed);
  // Values of mixed size and sign, so that a change in the order of the
  // sums shows in the last bits.
  std::uniform_real_distribution<double> value(-1000, 1000), chance(0, 1);
  for (std::int32_t x = 0; x < columns; ++x)
    for (std::int32_t y = 0; y < rows; ++y) {
      double v = value(random) * (chance(random) < 0.1 ? 1E-6 : 1);
      const double draw = nulls == TNulls::scattered || nulls == TNulls::sparse ? chance(random) : 1;
      if (nulls == TNulls::all || (nulls == TNulls::scattered && draw < 0.15) ||
          (nulls == TNulls::sparse && draw < 0.004) ||
          (nulls == TNulls::edges && ((x == columns / 2 && y == rows - 1) || (x == columns / 3 && y == 0))) ||
          (nulls == TNulls::block && x >= columns / 3 && x < columns / 2 && y >= rows / 4 && y < rows / 2))
        v = No_Data_Value;
      grid.data[x][y] = v;
    }
  return grid;
}

bool same_nodes(const TGrd& a, const TGrd& b) {
  return a.data.Size() == b.data.Size() &&
         std::memcmp(a.data.Data(), b.data.Data(), a.data.Size() * sizeof(double)) == 0;
}

std::string first_difference(const TGrd& got, const TGrd& expected) {
  for (std::int32_t x = 0; x < got.X_Nodes; ++x)
    for (std::int32_t y = 0; y < got.Y_Nodes; ++y)
      if (std::memcmp(&got.data[x][y], &expected.data[x][y], sizeof(double)) != 0)
      {
        std::ostringstream text;
        text << "node (" << x << ", " << y << "): " << std::setprecision(17) << got.data[x][y] << " instead of "
             << expected.data[x][y];
        return text.str();
      }
  return "";
}

TEST(grid_smoothing, every_window_size_equals_the_plain_walk_bit_for_bit_on_any_thread_count) {
  struct TCase {
    std::int32_t columns, rows;
    TNulls nulls;
  };
  // Lattices narrower and wider than the windows, a single row and column,
  // row counts that are not whole blocks of the vector kernels, nulls
  // scattered, in a block and everywhere, and a few lone nulls among long
  // runs of defined nodes (blocks of rows whose windows hold no null beside
  // blocks whose windows just reach one), and lone nulls in the first and
  // the last row.
  const TCase cases[] = {{23, 41, TNulls::scattered}, {70, 9, TNulls::block}, {1, 37, TNulls::scattered},
                         {37, 1, TNulls::none},       {1, 1, TNulls::none},   {11, 33, TNulls::all},
                         {64, 66, TNulls::none},      {45, 130, TNulls::sparse},
                         {30, 70, TNulls::edges}};
  unsigned seed = 1;
  for (const TCase& c : cases)
    for (std::int32_t filter_size = 0; filter_size <= 25; ++filter_size) {
      const TGrd input = test_grid(c.columns, c.rows, c.nulls, seed++);
      const std::int32_t passes = filter_size % 3 == 1 ? 2 : 1;
      TGrd expected = input;
      reference_smoothing(expected, filter_size, passes);
      for (std::int32_t threads : {1, 3, 8}) {
        TGrd got = input;
        Smooth_Grid_Nodes(got, filter_size, passes, threads);
        ASSERT_TRUE(same_nodes(got, expected))
            << c.columns << " x " << c.rows << ", filter size " << filter_size << ", " << passes << " pass(es), "
            << threads << " thread(s): " << first_difference(got, expected);
      }
    }
}

TEST(grid_smoothing, faults_and_negative_sizes_give_the_plain_walk) {
  TGrd input = test_grid(30, 27, TNulls::scattered, 99);
  // A fault across the middle and a short one near a corner.
  input.faults = {{10.5, -1, 14.5, 30}, {0.5, 0.5, 3.5, 2.5}};
  for (std::int32_t filter_size : {-1, 1, 2, 4}) {
    TGrd expected = input;
    reference_smoothing(expected, filter_size, 1);
    for (std::int32_t threads : {1, 4}) {
      TGrd got = input;
      Smooth_Grid_Nodes(got, filter_size, 1, threads);
      EXPECT_TRUE(same_nodes(got, expected))
          << "filter size " << filter_size << ", " << threads << " thread(s): " << first_difference(got, expected);
    }
  }
  // A neighbour across the fault is never used: without it the node on the
  // fault's west side keeps its own side's mean.
  TGrd halves;
  halves.AllocateNewGrid({0, 3, 1, 4, 0, 2, 1, 3});
  for (std::int32_t x = 0; x < 4; ++x)
    for (std::int32_t y = 0; y < 3; ++y) halves.data[x][y] = x < 2 ? 1 : 100;
  halves.faults = {{1.5, -1, 1.5, 3}};
  Smooth_Grid_Nodes(halves, 1, 1, 2);
  EXPECT_EQ(halves.data[1][1], 1);
  EXPECT_EQ(halves.data[2][1], 100);
}

std::string file_bytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder of the running test's own.
std::filesystem::path test_folder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
      ("ov_smooth_" + std::to_string(::getpid()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(folder);
  return folder;
}

// The smoothing saved with its last pass going straight into the file a
// band of columns at a time: the file of the plain walk's grid, byte for
// byte, across bands (512 columns here) whose windows reach into the next,
// with faults, and the grid left as the pass before the last left it.
TEST(grid_smoothing, the_saved_smoothing_is_the_file_of_the_plain_walk) {
  const std::filesystem::path folder = test_folder();
  struct TCase {
    std::int32_t filter_size, passes;
    bool faulted;
  };
  const TCase cases[] = {{1, 1, false}, {3, 2, false}, {2, 1, true}, {0, 0, false}};
  unsigned seed = 40;
  for (const TCase& c : cases) {
    TGrd input = test_grid(1030, 9, TNulls::scattered, seed++);
    if (c.faulted) input.faults = {{510.5, -1, 514.5, 30}};
    TGrd expected = input;
    reference_smoothing(expected, c.filter_size, c.passes);
    ASSERT_TRUE(expected.Save((folder / "expected.OvGrd").string()));
    TGrd before_last = input;
    reference_smoothing(before_last, c.filter_size, std::max(c.passes - 1, 0));
    for (std::int32_t threads : {1, 3}) {
      TGrd got = input;
      ASSERT_TRUE(Save_Smoothed_Grid(got, c.filter_size, c.passes, threads, (folder / "got.OvGrd").string(), 512));
      EXPECT_TRUE(file_bytes(folder / "got.OvGrd") == file_bytes(folder / "expected.OvGrd"))
          << "filter size " << c.filter_size << ", " << c.passes << " pass(es), " << threads << " thread(s)";
      EXPECT_TRUE(same_nodes(got, before_last)) << first_difference(got, before_last);
    }
  }
  std::filesystem::remove_all(folder);
}

// One pass from file to file with the input read a band of columns at a
// time: the file of the plain walk's grid, byte for byte, for bands
// narrower than the window (so that each band's old columns come partly
// from the band before and partly from the file), a band of the whole
// grid, faults, a node that is not a number, which reads as null as a load
// makes it, and a file smoothed onto itself.
TEST(grid_smoothing, a_pass_read_from_the_file_band_by_band_is_the_file_of_the_plain_walk) {
  const std::filesystem::path folder = test_folder();
  const std::string input = (folder / "input.OvGrd").string(), output = (folder / "output.OvGrd").string();
  struct TCase {
    std::int32_t filter_size, band;
    bool faulted;
  };
  const TCase cases[] = {{1, 1, false}, {2, 3, false}, {3, 5, true}, {1, 0, true}, {0, 2, false}, {4, 200, false}};
  unsigned seed = 70;
  for (const TCase& c : cases) {
    TGrd grid = test_grid(61, 13, TNulls::scattered, seed++);
    grid.data[20][6] = std::numeric_limits<double>::quiet_NaN();
    if (c.faulted) grid.faults = {{30.5, -1, 33.5, 20}};
    grid.Notes = "smoothed from a file";
    ASSERT_TRUE(grid.Save(input));
    TGrd expected;
    std::string name = input;
    ASSERT_TRUE(expected.Load(name, ""));
    reference_smoothing(expected, c.filter_size, 1);
    ASSERT_TRUE(expected.Save((folder / "expected.OvGrd").string()));
    const std::string wanted = file_bytes(folder / "expected.OvGrd");
    for (std::int32_t threads : {1, 3}) {
      ASSERT_TRUE(Stream_Smoothed_Grid_File(input, output, c.filter_size, threads, c.band));
      EXPECT_TRUE(file_bytes(output) == wanted)
          << "filter size " << c.filter_size << ", bands of " << c.band << ", " << threads << " thread(s)";
      // The same bands from a grid in memory.
      TGrd loaded;
      name = input;
      ASSERT_TRUE(loaded.Load(name, ""));
      ASSERT_TRUE(Save_Smoothed_Grid(loaded, c.filter_size, 1, threads, output, c.band));
      EXPECT_TRUE(file_bytes(output) == wanted)
          << "in memory: filter size " << c.filter_size << ", bands of " << c.band << ", " << threads << " thread(s)";
    }
    // Onto its own file: the input is read to its end before the output
    // takes its place.
    ASSERT_TRUE(Stream_Smoothed_Grid_File(input, input, c.filter_size, 2, c.band));
    EXPECT_TRUE(file_bytes(input) == wanted) << "onto itself: filter size " << c.filter_size;
  }
  std::filesystem::remove_all(folder);
}

// A grid file whose node block is not laid out as this program saves it
// (its lines ended by LF alone) is not read band by band, and nothing is
// written; the file command then loads it whole and smooths it all the
// same.
TEST(grid_smoothing, a_file_laid_out_otherwise_is_smoothed_after_a_whole_load) {
  const std::filesystem::path folder = test_folder();
  const std::string input = (folder / "input.OvGrd").string(), output = (folder / "output.OvGrd").string();
  TGrd grid = test_grid(40, 30, TNulls::block, 5);
  ASSERT_TRUE(grid.Save(input));
  TGrd expected = grid;
  reference_smoothing(expected, 2, 1);
  ASSERT_TRUE(expected.Save((folder / "expected.OvGrd").string()));
  std::string text = file_bytes(input);
  const std::size_t begin = text.find("<GRID><![CDATA["), end = text.find("]]>", begin);
  ASSERT_NE(end, std::string::npos);
  std::string block = text.substr(begin, end - begin);
  ASSERT_NE(block.find("\r\n"), std::string::npos);
  for (std::size_t at = block.find("\r\n"); at != std::string::npos; at = block.find("\r\n", at)) block.erase(at, 1);
  text.replace(begin, end - begin, block);
  std::ofstream(input, std::ios::binary) << text;
  EXPECT_FALSE(Stream_Smoothed_Grid_File(input, output, 2, 1));
  EXPECT_FALSE(std::filesystem::exists(output));
  ASSERT_TRUE(Smooth_Grid_File(input, output, 2, 1, 2));
  EXPECT_TRUE(file_bytes(output) == file_bytes(folder / "expected.OvGrd"));
  std::filesystem::remove_all(folder);
}

TEST(grid_smoothing, a_cancel_stops_the_pass) {
  TGrd grid = test_grid(40, 40, TNulls::none, 7);
  Zardoz_Cancelled = true;
  EXPECT_THROW(Smooth_Grid_Nodes(grid, 2, 1, 2), EZardozAbort);
  Zardoz_Cancelled = false;
  // From file to file, the output is not written.
  const std::filesystem::path folder = test_folder();
  const std::string input = (folder / "input.OvGrd").string(), output = (folder / "output.OvGrd").string();
  ASSERT_TRUE(grid.Save(input));
  Zardoz_Cancelled = true;
  EXPECT_THROW(Stream_Smoothed_Grid_File(input, output, 2, 2, 5), EZardozAbort);
  Zardoz_Cancelled = false;
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ov_test
