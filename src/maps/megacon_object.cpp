#include "maps/megacon_object.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/composite_options.h"
#include "core/ov_memory_stream.h"
#include "core/plane_geometry.h"
#include "core/ranges.h"
#include "core/stream_lists.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "graphics_tables/color_fill.h"
#include "maps/class_based_contours.h"
#include "maps/contour_table.h"
#include "modeling/gridding/gridding_threads.h"
#include "plot2d/gprime.h"
#include "plot2d/lattice_triangles.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"

namespace {

bool present(double z) { return z > -Null_Threshold; }

// Inverse-distance (1/d^2) value at p from the given corners; a corner at p
// gives its own value.
double idw(const xy_type& p, std::initializer_list<std::pair<xy_type, double>> corners) {
  double sum = 0, weights = 0;
  for (const auto& [q, z] : corners) {
    const double d2 = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    if (d2 == 0) return z;
    sum += z / d2;
    weights += 1 / d2;
  }
  return sum / weights;
}

xyz_type at(const xy_type& p, double z) { return {p.x, p.y, z}; }

// Triangles kept as TTriangleList::Add keeps them, for a few cells at a time.
struct triangle_buffer {
  TTriangleArray& items;
  void Add(const xyz_type& p1, const xyz_type& p2, const xyz_type& p3) {
    triangle_item_type t;
    if (Network_Triangle(p1, p2, p3, t)) items.push_back(t);
  }
};

// How many triangles the cells make, by the same rule.
struct triangle_counter {
  std::size_t count = 0;
  void Add(const xyz_type& p1, const xyz_type& p2, const xyz_type& p3) {
    if (p1.Z > -Null_Threshold && p2.Z > -Null_Threshold && p3.Z > -Null_Threshold) ++count;
  }
};

// The same triangles written one after the other from `at` on, into room
// counted beforehand.
struct triangle_placer {
  triangle_item_type* at;
  void Add(const xyz_type& p1, const xyz_type& p2, const xyz_type& p3) {
    if (Network_Triangle(p1, p2, p3, *at)) ++at;
  }
};

// Grids of fewer cells are cut into triangles on one thread.
constexpr std::int64_t Megacon_Threaded_Cells = 1 << 16;

}  // namespace

// ---------------------------------------------------------------------------
// Grid to triangles

template <class Network>
bool MegaCon_Object::split_at_faults(Network& net, std::int32_t i, std::int32_t j) {
  const double x1 = X_Global(i), x2 = X_Global(i + 1), y1 = Y_Global(j), y2 = Y_Global(j + 1);
  xy_type Lc{}, Tc{}, Rc{}, Bc{};
  const bool left = line_intersects_fault(Make_XY_Line(x1, y1, x1, y2), Lc.x, Lc.y);
  const bool top = line_intersects_fault(Make_XY_Line(x1, y2, x2, y2), Tc.x, Tc.y);
  const bool right = line_intersects_fault(Make_XY_Line(x2, y1, x2, y2), Rc.x, Rc.y);
  const bool bottom = line_intersects_fault(Make_XY_Line(x1, y1, x2, y1), Bc.x, Bc.y);
  if (int(left) + int(top) + int(right) + int(bottom) != 2) return false;
  const xy_type LLp{x1, y1}, ULp{x1, y2}, URp{x2, y2}, LRp{x2, y1};
  const double ll = Node(i, j), ul = Node(i, j + 1), ur = Node(i + 1, j + 1), lr = Node(i + 1, j);
  // A null corner among the weights would give the crossing points huge
  // negative values that are not null themselves and so would be drawn;
  // such a cell takes the ordinary split, which leaves its null corner out.
  if (!present(ll) || !present(ul) || !present(ur) || !present(lr)) return false;
  const xyz_type LL = at(LLp, ll), UL = at(ULp, ul), UR = at(URp, ur), LR = at(LRp, lr);
  if (left && bottom) {
    net.Add(LL, at(Lc, ll), at(Bc, ll));
    const xyz_type L = at(Lc, idw(Lc, {{ULp, ul}, {URp, ur}, {LRp, lr}}));
    const xyz_type B = at(Bc, idw(Bc, {{ULp, ul}, {URp, ur}, {LRp, lr}}));
    net.Add(L, UL, B);
    net.Add(B, UL, LR);
    net.Add(LR, UL, UR);
  } else if (left && top) {
    net.Add(at(Tc, ul), at(Lc, ul), UL);
    const xyz_type L = at(Lc, idw(Lc, {{LLp, ll}, {URp, ur}, {LRp, lr}}));
    const xyz_type T = at(Tc, idw(Tc, {{LLp, ll}, {URp, ur}, {LRp, lr}}));
    net.Add(LL, T, L);
    net.Add(UR, T, LL);
    net.Add(LR, UR, LL);
  } else if (top && right) {
    net.Add(at(Rc, ur), at(Tc, ur), UR);
    const xyz_type T = at(Tc, idw(Tc, {{LLp, ll}, {ULp, ul}, {LRp, lr}}));
    const xyz_type R = at(Rc, idw(Rc, {{LLp, ll}, {ULp, ul}, {LRp, lr}}));
    net.Add(LR, UL, LL);
    net.Add(T, UL, LR);
    net.Add(R, T, LR);
  } else if (right && bottom) {
    net.Add(at(Rc, lr), at(Bc, lr), LR);
    const xyz_type R = at(Rc, idw(Rc, {{LLp, ll}, {ULp, ul}, {URp, ur}}));
    const xyz_type B = at(Bc, idw(Bc, {{LLp, ll}, {ULp, ul}, {URp, ur}}));
    net.Add(UR, UL, LL);
    net.Add(B, UR, LL);
    net.Add(R, UR, B);
  } else if (left && right) {
    const xyz_type Lu = at(Lc, idw(Lc, {{ULp, ul}, {URp, ur}})), Ru = at(Rc, idw(Rc, {{ULp, ul}, {URp, ur}}));
    net.Add(UR, UL, Lu);
    net.Add(Ru, UR, Lu);
    const xyz_type Ld = at(Lc, idw(Lc, {{LLp, ll}, {LRp, lr}})), Rd = at(Rc, idw(Rc, {{LLp, ll}, {LRp, lr}}));
    net.Add(Rd, Ld, LL);
    net.Add(LR, Rd, LL);
  } else {  // top and bottom
    const xyz_type Tl = at(Tc, idw(Tc, {{LLp, ll}, {ULp, ul}})), Bl = at(Bc, idw(Bc, {{LLp, ll}, {ULp, ul}}));
    net.Add(Tl, UL, LL);
    net.Add(Bl, Tl, LL);
    const xyz_type Tr = at(Tc, idw(Tc, {{LRp, lr}, {URp, ur}})), Br = at(Bc, idw(Bc, {{LRp, lr}, {URp, ur}}));
    net.Add(UR, Tr, Br);
    net.Add(LR, UR, Br);
  }
  return true;
}

template <class Network>
void MegaCon_Object::add_cell(Network& net, std::int32_t i, std::int32_t j, TClassBasedCountours* classes) {
  if (!faults.empty() && split_at_faults(net, i, j)) return;
  const double x1 = X_Global(i), x2 = X_Global(i + 1), y1 = Y_Global(j), y2 = Y_Global(j + 1);
  const double ll = Node(i, j), ul = Node(i, j + 1), ur = Node(i + 1, j + 1), lr = Node(i + 1, j);
  const bool pll = present(ll), pul = present(ul), pur = present(ur), plr = present(lr);
  const int n = int(pll) + int(pul) + int(pur) + int(plr);
  if (n == 0) return;
  if (classes != nullptr) {
    classes->Classify(x1, y1, x2, y2, ll, ul, ur, lr);
    return;
  }
  Split_Cell_At_Centre(x1, y1, x2, y2, ll, ul, ur, lr,
                       [&](const xyz_type& a, const xyz_type& b, const xyz_type& c) { net.Add(a, b, c); });
}

void MegaCon_Object::Grid_To_Triangles(TTriangleList& net, TOVMemoryStream* boundaries) {
  Zardoz_Show_Line("Converting grid to triangles ...");
  net.Clear();
  // Room for the usual four triangles a cell, so that a large grid is not
  // copied over and over while its network grows (reserved, not filled).
  if (X_Nodes > 1 && Y_Nodes > 1)
    net.Reserve(std::int64_t(X_Nodes - 1) * (Y_Nodes - 1) * 4 * TTriangleList::Record_Size);
  std::unique_ptr<TClassBasedCountours> classes;
  if (Options.fill.class_based)
    classes = std::make_unique<TClassBasedCountours>(&net, boundaries);
  for (std::int32_t i = 0; i + 1 < X_Nodes; ++i) {
    for (std::int32_t j = 0; j + 1 < Y_Nodes; ++j) {
      add_cell(net, i, j, classes.get());
      if (Zardoz_Cancelled) return;
    }
    Zardoz_Progress(i, X_Nodes);
  }
}

void MegaCon_Object::Grid_To_Triangles(TTriangleArray& triangles, std::int32_t threads) {
  Zardoz_Show_Line("Converting grid to triangles ...");
  triangles.clear();
  if (threads > 1 && X_Nodes > 1 && Y_Nodes > 1 &&
      std::int64_t(X_Nodes - 1) * std::int64_t(Y_Nodes - 1) >= Megacon_Threaded_Cells) {
    triangles_on_threads(triangles, threads);
    return;
  }
  if (X_Nodes > 1 && Y_Nodes > 1) platform::Reserve_Large(triangles, std::size_t(X_Nodes - 1) * std::size_t(Y_Nodes - 1) * 4);
  triangle_buffer buffer{triangles};
  for (std::int32_t i = 0; i + 1 < X_Nodes; ++i) {
    for (std::int32_t j = 0; j + 1 < Y_Nodes; ++j) {
      add_cell(buffer, i, j, nullptr);
      if (Zardoz_Cancelled) return;
    }
    Zardoz_Progress(i, X_Nodes);
  }
}

// The columns' triangles are counted first, so that each column's go
// straight to their place in the one list, in the order one thread makes
// them: the list is the same whatever the thread count. The list's pages are
// faulted in on the threads too, as for a large grid that costs as much as
// making the triangles.
void MegaCon_Object::triangles_on_threads(TTriangleArray& triangles, std::int32_t threads) {
  const std::int32_t columns = X_Nodes - 1, rows = Y_Nodes - 1;
  constexpr std::int32_t block_columns = 8;
  const std::size_t blocks = static_cast<std::size_t>((columns + block_columns - 1) / block_columns);
  auto block_range = [&](std::size_t k, std::int32_t& first, std::int32_t& last) {
    first = static_cast<std::int32_t>(k) * block_columns;
    last = std::min(columns, first + block_columns);
  };
  std::vector<std::size_t> start(static_cast<std::size_t>(columns) + 1, 0);
  platform::Run_Portions_On_Threads(threads, blocks, [&](std::size_t k) {
    std::int32_t first = 0, last = 0;
    block_range(k, first, last);
    for (std::int32_t i = first; i < last && !Zardoz_Cancelled; ++i) {
      triangle_counter counter;
      for (std::int32_t j = 0; j < rows; ++j) add_cell(counter, i, j, nullptr);
      start[static_cast<std::size_t>(i) + 1] = counter.count;
    }
  });
  if (Zardoz_Cancelled) return;
  for (std::size_t i = 0; i < static_cast<std::size_t>(columns); ++i) start[i + 1] += start[i];
  const std::size_t total = start.back();
  platform::Reserve_Large(triangles, total);
  platform::Populate_Pages_On_Threads(triangles.data(), total * sizeof(triangle_item_type), threads);
  triangles.resize(total);
  std::atomic<std::int32_t> done{0};
  // The progress window is not for other threads: the calling thread, which
  // takes blocks too, reports how many columns all have done.
  const std::thread::id caller = std::this_thread::get_id();
  platform::Run_Portions_On_Threads(threads, blocks, [&](std::size_t k) {
    std::int32_t first = 0, last = 0;
    block_range(k, first, last);
    for (std::int32_t i = first; i < last && !Zardoz_Cancelled; ++i) {
      triangle_placer placer{triangles.data() + start[static_cast<std::size_t>(i)]};
      for (std::int32_t j = 0; j < rows; ++j) add_cell(placer, i, j, nullptr);
    }
    done += last - first;
    if (std::this_thread::get_id() == caller) Zardoz_Progress(done, X_Nodes);
  });
  // A cancelled run leaves no list that only looks whole.
  if (Zardoz_Cancelled) triangles.clear();
}

std::shared_ptr<const TLattice_Triangles> MegaCon_Object::Lattice_Network(std::int32_t threads) {
  Zardoz_Show_Line("Converting grid to triangles ...");
  if (X_Nodes < 2 || Y_Nodes < 2) return nullptr;
  // A fill counts its triangles in 32 bits.
  if (std::int64_t(X_Nodes - 1) * (Y_Nodes - 1) * 4 > INT32_MAX) return nullptr;
  std::vector<double> xs(static_cast<std::size_t>(X_Nodes)), ys(static_cast<std::size_t>(Y_Nodes));
  std::vector<double> nodes(xs.size() * ys.size());
  for (std::int32_t j = 0; j < Y_Nodes; ++j) ys[static_cast<std::size_t>(j)] = Y_Global(j);
  // Every node is read as cutting the cells reads it, which widens the
  // grid's range as that does.
  for (std::int32_t i = 0; i < X_Nodes; ++i) {
    xs[static_cast<std::size_t>(i)] = X_Global(i);
    double* column = nodes.data() + static_cast<std::size_t>(i) * ys.size();
    for (std::int32_t j = 0; j < Y_Nodes; ++j) column[j] = Node(i, j);
  }
  return std::make_shared<const TLattice_Triangles>(std::move(xs), std::move(ys), std::move(nodes), threads);
}

void MegaCon_Object::Cells_To_Triangles(std::int32_t i, std::int32_t j_first, std::int32_t j_last,
                                        TTriangleArray& triangles) {
  triangle_buffer buffer{triangles};
  for (std::int32_t j = j_first; j < j_last; ++j) add_cell(buffer, i, j, nullptr);
}

// ---------------------------------------------------------------------------
// Bands

namespace {

void save_bands(const TColor_Fill_Options& o, TGPrime& plt, std::int64_t layer, double z_min, double z_max,
                std::int32_t as_scheme, const std::string& table, const TColorfill_Array& colors) {
  plt.save_colorcon(layer, z_min, z_max, as_scheme, o.contour_interval, o.false_color, o.true_color, o.min_color,
                    o.max_color, o.mmm_min_color, o.mmm_mid_color, o.mmm_max_color, o.cycles, table, colors,
                    o.skip_low_values, o.low_cutoff, o.skip_high_values, o.high_cutoff, o.shaded_relief,
                    o.illumination_angle, o.illumination_intensity, 100, true);
}

}  // namespace

void Save_Colorfill_Bands(TGPrime& plt, std::int64_t layer, double z_min, double z_max,
                          const TColor_Fill_Options& fill) {
  TColorfill_Array colors;
  if (fill.color_scheme == 3) Load_MinMaxColor_Array(fill.color_table, false, colors);
  save_bands(fill, plt, layer, z_min, z_max, fill.color_scheme, fill.color_table, colors);
}

void MegaCon_Object::add_bands(const std::string& layer_name, TGPrime& plt, TTriangleList& net,
                               TOVMemoryStream* boundaries) {
  Zardoz_Show_Line("Generating contour bands ...");
  const std::int64_t layer = plt.Layer_Number(layer_name + ".Contour Bands");
  if (&net != &plt.TriangleList) {
    plt.TriangleList.Clear();
    net.Seek(0, TSeekOrigin::Beginning);
    plt.TriangleList.Copy(net);
    plt.TriangleList.x_min = net.x_min;
    plt.TriangleList.x_max = net.x_max;
    plt.TriangleList.y_min = net.y_min;
    plt.TriangleList.y_max = net.y_max;
    plt.TriangleList.z_min = net.z_min;
    plt.TriangleList.z_max = net.z_max;
  }
  Save_Colorfill_Bands(plt, layer, z_min, z_max, Options.fill);
  if (boundaries == nullptr) return;
  const LType pen = Options.fill.class_based_boundary_ltype;
  boundaries->Seek(0, TSeekOrigin::Beginning);
  double v[4];
  while (boundaries->Read(v, sizeof v) == static_cast<std::int64_t>(sizeof v))
    plt.Save_Line(layer, pen, v[0], v[1], v[2], v[3], true);
}

void MegaCon_Object::add_color_grid_bands(const std::string& layer_name, TGPrime& plt) {
  Zardoz_Show_Line("Generating contour bands ...");
  plt.TriangleList.Clear();
  for (std::int32_t i = 0; i + 1 < X_Nodes; ++i) {
    for (std::int32_t j = 0; j + 1 < Y_Nodes; ++j) {
      const double x1 = X_Global(i), x2 = X_Global(i + 1), y1 = Y_Global(j), y2 = Y_Global(j + 1);
      const double v[4] = {Node(i, j), Node(i, j + 1), Node(i + 1, j + 1), Node(i + 1, j)};
      const xy_type p[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
      bool has[4];
      std::int64_t colour[4] = {0, 0, 0, 0};
      double channel[3] = {0, 0, 0};
      int n = 0;
      for (int k = 0; k < 4; ++k) {
        has[k] = present(v[k]);
        if (!has[k]) continue;
        colour[k] = static_cast<std::int64_t>(std::trunc(v[k]));
        for (int c = 0; c < 3; ++c) channel[c] += double((colour[k] >> (8 * c)) & 0xFF);
        ++n;
      }
      if (n > 0) {
        std::int64_t centre = 0;
        for (int c = 0; c < 3; ++c) centre |= static_cast<std::int64_t>(std::nearbyint(channel[c] / n)) << (8 * c);
        const xyz_type C{(x1 + x2) / 2, (y1 + y2) / 2, double(centre)};
        for (int k = 0; k < 4; ++k) {
          const int m = (k + 1) % 4;
          if (has[k] && has[m])
            plt.TriangleList.Add(C, {p[k].x, p[k].y, double(colour[k])}, {p[m].x, p[m].y, double(colour[m])});
        }
      }
      if (Zardoz_Cancelled) {
        plt.TriangleList.Clear();
        return;
      }
    }
    Zardoz_Progress(i, X_Nodes);
  }
  const std::int64_t layer = plt.Layer_Number(layer_name + ".Contour Bands");
  save_bands(Options.fill, plt, layer, 0, 16777216, 11, "", TColorfill_Array{});
}

// ---------------------------------------------------------------------------
// Process

bool MegaCon_Object::Process(const std::string& layer_name, bool include_bands, TGPrime& plt, bool include_lines) {
  const bool color_grid = include_bands && Options.fill.color_scheme == 11;
  const bool triangle_bands = include_bands && !color_grid;
  if (!Options.fill.class_based) {
    // The bands' network is built in the plot, which keeps it; the lines
    // need no network of their own.
    if (triangle_bands) {
      const std::int32_t threads = Gridding_Processor_Count(Options.processors);
      if (faults.empty()) {
        // The fill keeps the grid's nodes and makes the network's records
        // as they are drawn or written: a large grid's network is hundreds
        // of megabytes of records, its nodes a seventieth of that.
        std::shared_ptr<const TLattice_Triangles> lattice = Lattice_Network(threads);
        if (lattice && Nodes_Expendable) {
          m_nodes_in_lattice = lattice;
          data.Clear();
        }
        if (lattice && lattice->Size() > 0) plt.Stage_Lattice(std::move(lattice), threads);
      } else {
        // Built where the fill keeps it, not built once and copied.
        TTriangleArray triangles;
        Grid_To_Triangles(triangles, threads);
        plt.Stage_Triangles(std::move(triangles), threads);
      }
      add_bands(layer_name, plt, plt.TriangleList, nullptr);
    }
    if (color_grid) add_color_grid_bands(layer_name, plt);
    if (include_lines) Plot_Contour_Lines(layer_name, plt, nullptr);
    return true;
  }
  TTriangleList network("ColorCon", "Color_Contour_Grid");
  // Class boundaries are kept in memory for the one drawing that needs them.
  TOVMemoryStream boundary_stream("ColorCon", "ClassBoundary");
  const bool boundaries = Options.fill.class_based_boundaries;
  Grid_To_Triangles(network, boundaries ? &boundary_stream : nullptr);
  if (color_grid) add_color_grid_bands(layer_name, plt);
  if (triangle_bands) add_bands(layer_name, plt, network, boundaries ? &boundary_stream : nullptr);
  if (include_lines) Plot_Contour_Lines(layer_name, plt, &network);
  return true;
}

// The grid's node block is decoded on as many threads as the lines are traced.
static std::int32_t contour_load_threads(const TContour_Options& options) {
  return Gridding_Processor_Count(options.processors);
}

bool Contour_Grid_File_Into_Diagram(const std::string& diagram, const std::string& file_name, bool include_bands,
                                    bool include_lines, TGPrime& plt, const TContour_Options& options) {
  MegaCon_Object grid;
  grid.Options = options;
  grid.Nodes_Expendable = true;
  std::string name = file_name;
  if (!grid.Load(name, "", contour_load_threads(options))) return false;
  return grid.Process(diagram, include_bands, plt, include_lines);
}

bool Contour_Grid_File_Into_Layer(const std::string& layer_name, const std::string& file_name, bool include_bands,
                                  bool include_lines, TGPrime& plt, double z_min, double z_max,
                                  const TContour_Options& options) {
  MegaCon_Object grid;
  grid.Options = options;
  grid.Nodes_Expendable = true;
  std::string name = file_name;
  grid.Load(name, "", contour_load_threads(options));
  grid.z_min = z_min;
  grid.z_max = z_max;
  return grid.Process(layer_name, include_bands, plt, include_lines);
}

bool Contour_Grid_File_Lines_Into_Layer(const std::string& layer_name, const std::string& file_name, TGPrime& plt,
                                        double z_min, double z_max, const TContour_Options& options) {
  const std::int32_t threads = contour_load_threads(options);
  TGrid_File_Columns file;
  // Any other file is loaded, which converts it or says what is wrong.
  if (!file.Open(file_name))
    return Contour_Grid_File_Into_Layer(layer_name, file_name, false, true, plt, z_min, z_max, options);
  Zardoz_Show_Line("Loading grid from " + file_name + " file a band of columns at a time ...");
  MegaCon_Object grid;
  grid.Options = options;
  static_cast<TGrd&>(grid) = file.Grid();
  grid.z_min = z_min;
  grid.z_max = z_max;
  const bool drawn = grid.Plot_Contour_Lines_In_Bands(
      layer_name, plt, [&](std::int32_t first, std::int32_t last, double* out) {
        return file.Read_Columns(first, last, out, threads);
      });
  if (!drawn) Zardoz_Error("The grid file " + file_name + " was changed or damaged while it was read.");
  return drawn;
}

bool Contour_Grid_Into_Layer(const std::string& layer_name, const TGrd& grid, bool include_bands, bool include_lines,
                             TGPrime& plt, double z_min, double z_max, const TContour_Options& options) {
  MegaCon_Object contours;
  contours.Options = options;
  contours.Nodes_Expendable = true;
  static_cast<TGrd&>(contours) = grid;
  contours.z_min = z_min;
  contours.z_max = z_max;
  return contours.Process(layer_name, include_bands, plt, include_lines);
}

bool Contour_Grid_Into_Layer(const std::string& layer_name, TGrd&& grid, bool include_bands, bool include_lines,
                             TGPrime& plt, double z_min, double z_max, const TContour_Options& options) {
  MegaCon_Object contours;
  contours.Options = options;
  contours.Nodes_Expendable = true;
  // The lattice, units and faults are copied with the nodes moved out of
  // the way: a large grid's copy would cost as much as its load.
  TGridData nodes = std::move(grid.data);
  grid.data = TGridData();
  static_cast<TGrd&>(contours) = grid;
  contours.data = std::move(nodes);
  contours.z_min = z_min;
  contours.z_max = z_max;
  return contours.Process(layer_name, include_bands, plt, include_lines);
}
