#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/errors/ov_error.h"
#include "plot2d/fill_triangles.h"
#include "plot2d/gprime.h"
#include "plot2d/lattice_triangles.h"
#include "plot2d/render/qpainter_surface.h"
#include "plot2d/sc_color_fill.h"
#include "plot_fixture.h"

using ov_test::PlotTest;

namespace {

// A lattice of nx x ny nodes 10 apart from (1000, 2000); node (i, j) is
// value(i, j).
std::shared_ptr<const TLattice_Triangles> Lattice_Of(int nx, int ny, const std::function<double(int, int)>& value) {
  std::vector<double> xs, ys, nodes;
  for (int i = 0; i < nx; ++i) xs.push_back(1000 + 10.0 * i);
  for (int j = 0; j < ny; ++j) ys.push_back(2000 + 10.0 * j);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) nodes.push_back(value(i, j));
  return std::make_shared<const TLattice_Triangles>(xs, ys, nodes);
}

TTriangleArray Records_Of(const TLattice_Triangles& lattice) {
  TTriangleArray records(lattice.Size());
  lattice.Copy(0, records.size(), records.data());
  return records;
}

std::shared_ptr<const TLattice_Triangles> Recognised(const TTriangleArray& records, std::int32_t threads = 1) {
  return TLattice_Triangles::Recognise(
      records.size(),
      [&](std::size_t first, std::size_t n, triangle_item_type* out) {
        std::memcpy(out, records.data() + first, n * sizeof(triangle_item_type));
      },
      threads);
}

bool Same_Records(const TTriangleArray& a, const TTriangleArray& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(triangle_item_type)) == 0;
}

double Surface(int i, int j) { return std::sin(i * 0.3) * 40 + std::cos(j * 0.2) * 25 + i * 0.5; }

}  // namespace

// A fill made on demand from a grid's nodes gives, by index and in runs
// from anywhere, the records of cutting its cells one after the other; the
// records of such a network, read back, are found to be one and give the
// same records again, whatever nulls the grid holds.
TEST(lattice_fill, records_by_index_and_in_runs_agree_and_are_found_again) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct {
    const char* name;
    int nx, ny;
    std::function<double(int, int)> value;
  } const cases[] = {
      {"no nulls", 60, 45, Surface},
      {"scattered nulls, a NaN and a hole",
       70, 50,
       [&](int i, int j) {
         if ((i * 7 + j * 3) % 11 == 0) return -1E27;
         if (i == 30 && j == 20) return nan;
         if (i > 40 && i < 47 && j > 10 && j < 30) return -1E30;
         return Surface(i, j);
       }},
      {"null margins", 40, 40, [](int i, int j) { return i < 3 || j > 35 ? -1E27 : Surface(i, j); }},
      {"null margins on every side", 40, 40,
       [](int i, int j) { return i < 3 || i > 37 || j < 2 || j > 35 ? -1E27 : Surface(i, j); }},
      {"columns and a row of nulls inside", 50, 40,
       [](int i, int j) { return i == 20 || i == 31 || i == 32 || j == 15 ? -1E27 : Surface(i, j); }},
      {"flat and tied corners", 30, 30, [](int i, int j) { return (i / 4 + j / 5) % 3 * 1.0; }},
      {"two by two", 2, 2, [](int i, int j) { return i * 2.0 + j; }},
  };
  // The lattice of the case before, asked in turn with each case's own:
  // what At keeps of one lattice's last cell must not answer for another.
  std::shared_ptr<const TLattice_Triangles> before;
  TTriangleArray before_records;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lattice = Lattice_Of(c.nx, c.ny, c.value);
    const TTriangleArray records = Records_Of(*lattice);
    ASSERT_GT(records.size(), 0u);
    for (std::size_t k = 0; k < records.size(); ++k) {
      const triangle_item_type t = lattice->At(k);
      ASSERT_EQ(std::memcmp(&t, &records[k], sizeof t), 0) << k;
    }
    for (std::size_t k = records.size(); k-- > 0;) {
      const triangle_item_type t = lattice->At(k);
      ASSERT_EQ(std::memcmp(&t, &records[k], sizeof t), 0) << k;
      if (!before) continue;
      const std::size_t other = k % before_records.size();
      const triangle_item_type u = before->At(other);
      ASSERT_EQ(std::memcmp(&u, &before_records[other], sizeof u), 0) << other;
    }
    before = lattice;
    before_records = records;
    for (const std::size_t first : {std::size_t(1), std::size_t(5), records.size() / 3}) {
      if (first >= records.size()) continue;
      TTriangleArray run(std::min<std::size_t>(17, records.size() - first));
      lattice->Copy(first, run.size(), run.data());
      EXPECT_EQ(std::memcmp(run.data(), records.data() + first, run.size() * sizeof(triangle_item_type)), 0) << first;
    }
    const auto found = Recognised(records);
    ASSERT_TRUE(found);
    EXPECT_TRUE(Same_Records(Records_Of(*found), records));
  }
}

// A lattice's bounds, taken from its axes and cells, are bit for bit those
// of walking its records from the empty bounds, whatever nulls clear its
// margins or leave it without a triangle; an axis holding zeros of both signs, whose
// order a walk would keep, leaves the bounds to the walk.
TEST(lattice_fill, bounds_from_the_axes_are_those_of_the_records) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto axis = [](std::initializer_list<double> values) { return std::vector<double>(values); };
  auto nodes_of = [](std::size_t nx, std::size_t ny, const std::function<double(std::size_t, std::size_t)>& value) {
    std::vector<double> nodes;
    for (std::size_t i = 0; i < nx; ++i)
      for (std::size_t j = 0; j < ny; ++j) nodes.push_back(value(i, j));
    return nodes;
  };
  auto surface = [](std::size_t i, std::size_t j) { return Surface(int(i), int(j)); };
  struct {
    const char* name;
    std::vector<double> xs, ys;
    std::function<double(std::size_t, std::size_t)> value;
    bool taken;
  } const cases[] = {
      {"no nulls", axis({1000, 1010, 1020, 1030}), axis({2000, 2010, 2020}), surface, true},
      {"null margins: the bounds shrink to the cells left", axis({0, 10, 20, 30, 40}), axis({-20, -10, 0, 10}),
       [&](std::size_t i, std::size_t j) { return i == 0 || i == 4 || j == 3 ? -1E27 : surface(i, j); }, true},
      {"a lone corner: the cells beside it make nothing", axis({0, 10, 20}), axis({0, 10, 20}),
       [](std::size_t i, std::size_t j) { return i == 1 && j == 1 ? 5.0 : -1E27; }, true},
      {"a NaN node and a null row inside", axis({-30, -10, 10, 30}), axis({5, 6, 7, 8}),
       [&](std::size_t i, std::size_t j) { return i == 2 && j == 1 ? nan : j == 2 ? -1E30 : surface(i, j); }, true},
      {"a centre at +0 beside a node at -0", axis({-10, 10, -0.0}), axis({0, 1}), surface, false},
      {"a NaN axis value", axis({0, nan, 20}), axis({0, 1}), surface, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TLattice_Triangles lattice(c.xs, c.ys, nodes_of(c.xs.size(), c.ys.size(), c.value));
    double walked[4] = {1E27, -1E27, 1E27, -1E27};
    const TTriangleArray records = Records_Of(lattice);
    for (const triangle_item_type& t : records)
      for (const xyz_type* p : {&t.p1, &t.p2, &t.p3}) {
        walked[0] = std::min(walked[0], p->X);
        walked[1] = std::max(walked[1], p->X);
        walked[2] = std::min(walked[2], p->Y);
        walked[3] = std::max(walked[3], p->Y);
      }
    double bounds[4] = {1E27, -1E27, 1E27, -1E27};
    const double untouched[4] = {1E27, -1E27, 1E27, -1E27};
    ASSERT_EQ(lattice.Extend_Bounds(bounds[0], bounds[1], bounds[2], bounds[3]), c.taken);
    EXPECT_EQ(std::memcmp(bounds, c.taken ? walked : untouched, sizeof bounds), 0)
        << bounds[0] << " " << bounds[1] << " " << bounds[2] << " " << bounds[3] << " walked " << walked[0] << " "
        << walked[1] << " " << walked[2] << " " << walked[3];
  }
}

// A fill kept as a grid's nodes gives each triangle's corner z without
// making its records, and so the same band lists as its records give, on
// one thread and on several, with nulls, a lone corner and corners on the
// band bounds.
TEST(lattice_fill, corner_z_and_band_lists_are_those_of_the_records) {
  const auto lattice = Lattice_Of(90, 70, [](int i, int j) {
    if ((i * 5 + j * 3) % 13 == 0 || (i > 50 && i < 55)) return -1E27;
    if ((i + j) % 17 == 0) return 10.0 * ((i + j) % 7);  // on a band bound
    return Surface(i, j);
  });
  const TTriangleArray records = Records_Of(*lattice);
  ASSERT_GT(records.size(), 10000u);
  for (const std::size_t first : {std::size_t(0), std::size_t(3), records.size() / 2 + 1}) {
    const std::size_t count = std::min<std::size_t>(5001, records.size() - first);
    std::vector<std::array<double, 3>> z(count);
    lattice->Corner_Z(first, count, z.data());
    for (std::size_t k = 0; k < count; ++k) {
      std::array<double, 3> got = z[k];
      std::sort(got.begin(), got.end());
      const triangle_item_type& t = records[first + k];
      const std::array<double, 3> want = {t.p1.Z, t.p2.Z, t.p3.Z};  // the records keep them in rising order
      ASSERT_EQ(std::memcmp(got.data(), want.data(), sizeof want), 0) << first + k;
    }
  }
  TColorfill_Array bands;
  for (int k = -4; k < 12; ++k) bands.push_back({10.0 * k, 10.0 * (k + 1), static_cast<TColor>(k + 5)});
  const TFill_Triangles as_records(records), as_lattice(lattice);
  for (const std::int32_t threads : {1, 3}) {
    const TColorFill_Interval_Members want = Color_Interval_Members(as_records, bands, threads);
    const TColorFill_Interval_Members got = Color_Interval_Members(as_lattice, bands, threads);
    ASSERT_TRUE(got.ordered);
    EXPECT_EQ(got.start, want.start) << threads;
    EXPECT_TRUE(got.triangles == want.triangles) << threads;
  }
}

// A fill kept as a grid's nodes paints the pixels of the same fill kept as
// its records, band by band on one thread and at once in strips on
// several, shaded too: its band lists and reaches come from the nodes.
TEST(lattice_fill, a_fill_of_nodes_paints_the_pixels_of_its_records) {
  const auto lattice = Lattice_Of(140, 100, [](int i, int j) {
    if ((i * 7 + j * 3) % 19 == 0 || (j > 60 && j < 64) || i < 2) return -1E27;
    if ((i + 2 * j) % 23 == 0) return 5.0 * ((i + j) % 9);  // on a band bound
    return Surface(i, j);
  });
  const TTriangleArray records = Records_Of(*lattice);
  for (const bool shaded : {false, true})
    for (const std::int32_t threads : {1, 3}) {
      auto draw = [&](bool as_lattice) {
        auto* surface = new TQPainterSurface("", "");
        surface->Render_Threads = threads;
        TGPrime plot(surface, true);
        // 1 plot unit a pixel over the lattice's extent and a margin.
        QImage image(1450, 1010, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        surface->Assign_Canvas(&painter);
        surface->HDpi = surface->VDpi = 96;
        surface->X_Scale = surface->Y_Scale = 96;
        surface->CurrView = Make_Rectangle(990, 1995, 990 + 1450, 1995 + 1010);
        plot.save_layer("Default", true, false, 0);
        if (as_lattice)
          plot.Stage_Lattice(lattice, threads);
        else
          plot.Stage_Triangles(records, threads);
        plot.save_colorcon(0, -70, 120, 1, 10, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 1, "", {}, false, 0, false,
                           0, shaded, 45, 60, 100, true);
        plot.DrawObjects();
        painter.end();
        return image;
      };
      const QImage from_records = draw(false);
      // The bands cover most of the page.
      const auto* pixels = reinterpret_cast<const QRgb*>(from_records.constBits());
      EXPECT_LT(std::count(pixels, pixels + 1450 * 1010, qRgb(255, 255, 255)), 1450 * 1010 / 4);
      EXPECT_TRUE(draw(true) == from_records) << "threads " << threads << ", shaded " << shaded;
    }
}

// Records that are not exactly such a network are not taken for one: a
// node that differs between two of its cells, a record dropped, two
// records swapped, a record of another cell, triangles of any other kind.
TEST(lattice_fill, other_records_are_not_taken_for_a_grids_network) {
  const TTriangleArray records = Records_Of(*Lattice_Of(40, 30, Surface));
  ASSERT_TRUE(Recognised(records));
  const std::size_t middle = records.size() / 2;
  const std::vector<std::pair<const char*, std::function<void(TTriangleArray&)>>> damages = {
      {"a corner one unit in the last place off", [&](TTriangleArray& r) {
         r[middle].p3.Z = std::nextafter(r[middle].p3.Z, 1E300);
       }},
      {"a record dropped", [&](TTriangleArray& r) { r.erase(r.begin() + static_cast<std::ptrdiff_t>(middle)); }},
      {"two records of a cell swapped", [&](TTriangleArray& r) { std::swap(r[middle], r[middle + 1]); }},
      {"two cells swapped", [&](TTriangleArray& r) {
         for (int k = 0; k < 4; ++k) std::swap(r[middle - middle % 4 + k], r[middle - middle % 4 + 4 + k]);
       }},
      {"a record twice", [&](TTriangleArray& r) { r[middle + 1] = r[middle]; }},
      {"a centre moved", [&](TTriangleArray& r) { r[middle].p1.X += 1e-9; }},
      {"the records in reverse", [&](TTriangleArray& r) { std::reverse(r.begin(), r.end()); }},
  };
  for (const auto& [name, damage] : damages) {
    TTriangleArray damaged = records;
    damage(damaged);
    const auto found = Recognised(damaged);
    // Whatever is found must make exactly the records given.
    EXPECT_TRUE(!found || Same_Records(Records_Of(*found), damaged)) << name;
    EXPECT_FALSE(found) << name;
  }
  TTriangleArray scattered;
  for (int k = 0; k < 1000; ++k)
    scattered.push_back({{k * 1.5, k * 0.5, 1.0 * k}, {k * 1.5 + 1, k * 0.25, 2.0}, {k * 0.5, k * 2.0 + 3, 3.0}});
  EXPECT_FALSE(Recognised(scattered));
}

// A large network is looked at in parts of whole columns on threads (two
// threads share four parts): the same lattice is found on any number of
// them, with nulls and a column of nulls near where the parts meet; a node
// that differs between two cells, whole in themselves, is found out
// wherever the parts meet.
TEST(lattice_fill, a_large_network_is_found_in_parts_on_threads) {
  constexpr int nx = 530, ny = 520;  // about 1.1 million records: four parts
  const auto value = [](int i, int j) {
    if (i == 265 || (i * 13 + j * 7) % 97 == 0) return -1E27;
    return Surface(i, j);
  };
  const TTriangleArray records = Records_Of(*Lattice_Of(nx, ny, value));
  for (const std::int32_t threads : {1, 2, 4, 7}) {
    const auto found = Recognised(records, threads);
    ASSERT_TRUE(found) << threads;
    EXPECT_TRUE(Same_Records(Records_Of(*found), records)) << threads;
  }
  // The records of the columns before `column` from this grid and the rest
  // from the grid with node (column, 200) one higher: every cell is whole
  // in itself, but the node differs between its cells on either side.
  for (const int column : {131, 133, 264, 398, 528}) {
    const TTriangleArray other =
        Records_Of(*Lattice_Of(nx, ny, [&](int i, int j) { return value(i, j) + (i == column && j == 200 ? 1 : 0); }));
    const std::size_t before = Lattice_Of(column + 1, ny, value)->Size();
    TTriangleArray joined(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(before));
    joined.insert(joined.end(), other.begin() + static_cast<std::ptrdiff_t>(before), other.end());
    ASSERT_EQ(joined.size(), records.size());
    for (const std::int32_t threads : {1, 2, 4}) EXPECT_FALSE(Recognised(joined, threads)) << column << " " << threads;
  }
}

// A map's fill kept as its grid's nodes is saved as the records of its
// network, byte for byte as a fill of those records; read back (from the
// mapped file and from memory) it is kept as the nodes again and saves to
// the same bytes. Moving it makes it records, moved as records move.
TEST_F(PlotTest, a_fill_kept_as_a_grids_nodes_saves_and_loads_as_its_records) {
  const auto lattice = Lattice_Of(300, 260, [](int i, int j) { return i == 100 && j < 200 ? -1E27 : Surface(i, j); });
  const TTriangleArray records = Records_Of(*lattice);
  ASSERT_GT(records.size(), std::size_t(1) << 16);
  auto fill_plot = [&](bool as_lattice) {
    auto made = New_Plot();
    made->save_layer("Default", true, false, 0);
    if (as_lattice)
      made->Stage_Lattice(lattice, 2);
    else
      made->Stage_Triangles(records, 2);
    made->save_colorcon(0, -60, 80, 1, 10, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 1, "", {}, false, 0, false, 0,
                        false, 0, 0, 100, true);
    return made;
  };
  auto from_lattice = fill_plot(true), from_records = fill_plot(false);
  const auto* kept = dynamic_cast<const TSCColorFill*>(from_lattice->Items().back());
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->Tris.Lattice(), nullptr);
  std::string lattice_bytes, record_bytes;
  ASSERT_TRUE(from_lattice->SaveToStream(lattice_bytes));
  ASSERT_TRUE(from_records->SaveToStream(record_bytes));
  EXPECT_TRUE(lattice_bytes == record_bytes);
  const std::string name = file("lattice_fill.Ov2D").string();
  ASSERT_TRUE(from_lattice->SaveToFile(name, false));
  EXPECT_TRUE(ov_test::read_file(name) == record_bytes);

  for (const bool from_file : {true, false}) {
    auto loaded = New_Plot();
    if (from_file)
      ASSERT_TRUE(loaded->LoadFromFile(name, 3));
    else
      ASSERT_TRUE(loaded->LoadFromStream(record_bytes.data(), record_bytes.size(), 3));
    auto* read = dynamic_cast<TSCColorFill*>(loaded->Items().back());
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read->Tris.Lattice(), nullptr) << from_file;
    EXPECT_EQ(read->tricnt, static_cast<std::int32_t>(records.size()));
    EXPECT_EQ(std::memcmp(&read->fBounds, &kept->fBounds, sizeof kept->fBounds), 0);
    std::string again;
    ASSERT_TRUE(loaded->SaveToStream(again));
    EXPECT_TRUE(again == record_bytes) << from_file;

    read->EndMove(5, -7);
    EXPECT_EQ(read->Tris.Lattice(), nullptr);
    ASSERT_EQ(read->Tris.size(), records.size());
    for (const std::size_t k : {std::size_t(0), records.size() / 2, records.size() - 1}) {
      EXPECT_EQ(read->Tris[k].p2.X, records[k].p2.X - 5);
      EXPECT_EQ(read->Tris[k].p3.Y, records[k].p3.Y + 7);
      EXPECT_EQ(read->Tris[k].p1.Z, records[k].p1.Z);
    }
  }
}

// The runs of a fill made on threads are each handed over by the thread
// that made it, at its own offset: put together they are the records,
// whether there are fewer threads than runs or more; a placing that fails
// stops the runs not yet made.
TEST(lattice_fill, runs_made_on_threads_are_placed_at_their_offsets_and_a_failure_stops_the_rest) {
  const auto lattice = Lattice_Of(150, 120, Surface);  // 70,924 records: five runs
  const TTriangleArray records = Records_Of(*lattice);
  TFill_Triangles fill(lattice);
  for (const std::int32_t threads : {1, 3, 7}) {
    fill.Set_Copy_Threads(threads);
    TTriangleArray placed(records.size());
    std::atomic<int> calls{0};
    EXPECT_TRUE(Place_Triangle_Runs(fill, [&](std::size_t offset, const void* data, std::size_t size) {
      ++calls;
      std::memcpy(reinterpret_cast<char*>(placed.data()) + offset, data, size);
      return true;
    }));
    EXPECT_TRUE(Same_Records(placed, records)) << threads;
    EXPECT_EQ(calls.load(), 5) << threads;

    calls = 0;
    EXPECT_FALSE(Place_Triangle_Runs(fill, [&](std::size_t, const void*, std::size_t) {
      ++calls;
      return false;
    }));
    // Each thread stops after the run it has in hand.
    EXPECT_LE(calls.load(), std::min(threads, 5)) << threads;
  }
}

// A map's fill made from its grid's nodes on threads is written to the
// plot file by those threads, each run at its place in room taken on the
// disk first: the file is the stream byte for byte, and a disk that has no
// room for the fill, or fills up before or after it, keeps the previous
// file, with no temporary left beside it.
TEST_F(PlotTest, a_fill_made_on_threads_is_written_by_them_and_a_full_disk_keeps_the_old_file) {
  const auto lattice = Lattice_Of(150, 120, Surface);
  const std::size_t fill_bytes = Records_Of(*lattice).size() * sizeof(triangle_item_type);
  for (const std::int32_t threads : {1, 3}) {
    auto made = New_Plot();
    made->save_layer("Default", true, false, 0);
    made->Stage_Lattice(lattice, threads);
    made->save_colorcon(0, -60, 80, 1, 10, 0x0000FF, 0xFF0000, 0, 0xFFFFFF, 1, 2, 3, 1, "", {}, false, 0, false, 0,
                        false, 0, 0, 100, true);
    made->Save_Line(0, LType{}, 0, 0, 50, 50, true);
    std::string expected;
    ASSERT_TRUE(made->SaveToStream(expected));
    const std::filesystem::path name = file("placed_" + std::to_string(threads) + ".Ov2D");
    ASSERT_TRUE(made->SaveToFile(name.string(), false));
    ASSERT_TRUE(ov_test::read_file(name.string()) == expected) << threads;

    const auto count_files = [&] {
      return std::distance(std::filesystem::directory_iterator(name.parent_path()),
                           std::filesystem::directory_iterator());
    };
    const auto files_before = count_files();
    made->Save_Line(0, LType{}, 0, 0, 1, 1, true);
    // Room for: nothing, part of the header, part of the fill, all but the
    // line added last.
    for (const std::size_t room : {std::size_t(0), std::size_t(200), fill_bytes / 2, expected.size()}) {
      platform::TScopedWriteFailure full_disk(room);
      EXPECT_THROW(made->SaveToFile(name.string(), false), EOsError) << threads << " " << room;
      EXPECT_TRUE(ov_test::read_file(name.string()) == expected) << threads << " " << room;
      EXPECT_EQ(count_files(), files_before) << threads << " " << room;
    }
    ASSERT_TRUE(made->SaveToFile(name.string(), false));
    std::string again;
    ASSERT_TRUE(made->SaveToStream(again));
    EXPECT_TRUE(ov_test::read_file(name.string()) == again) << threads;
  }
}
