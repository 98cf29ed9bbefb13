#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "maps/contour_options.h"
#include "modeling/grid/grd.h"

class TGPrime;
class TLattice_Triangles;
class TTriangleList;
class TOVMemoryStream;

// The drawing core of the grid-based maps: a grid cut into triangles
// (honouring null nodes, fault segments and, on request, class boundaries),
// drawn as one colour-fill primitive of contour bands on the layer
// "<layer>.Contour Bands" and as contour polylines with captions on
// "<layer>.Contours". The caller fills the grid (Load or Save_Node), then
// calls Process once, with the options the command read in Options.
class MegaCon_Object : public TGrd {
 public:
  TContour_Options Options;
  // Whether Process may give up the grid's own node block once the colour
  // fill's lattice holds the same nodes (the lines then read them there):
  // for a caller that does not read the nodes afterwards, so that a map
  // holds its nodes once.
  bool Nodes_Expendable = false;

  // Always true; progress and messages go to the progress window.
  bool Process(const std::string& layer_name, bool include_bands, TGPrime& plt, bool include_lines);

  // The triangle network of the grid (exposed for the map builders that
  // draw other things over the same network). Boundaries, when given,
  // receive the class-boundary segments (four doubles each).
  void Grid_To_Triangles(TTriangleList& network, TOVMemoryStream* boundaries);
  // The same network without class boundaries, as plain records in the
  // order and form TTriangleList::Add keeps them, made on up to `threads`
  // threads (the same records in the same order on any count).
  void Grid_To_Triangles(TTriangleArray& triangles, std::int32_t threads = 1);
  // The triangles Grid_To_Triangles makes for the cells of column i, rows
  // j_first .. j_last - 1, in the same order (no class boundaries), added
  // to triangles.
  void Cells_To_Triangles(std::int32_t i, std::int32_t j_first, std::int32_t j_last,
                          TTriangleArray& triangles);
  // The same network without faults or class boundaries, kept as the
  // grid's nodes (every node read as Node reads it), its cells counted on
  // up to `threads` threads; none for a grid of fewer than two columns or
  // rows, or too large for a fill's count.
  std::shared_ptr<const TLattice_Triangles> Lattice_Network(std::int32_t threads = 1);
  // The contour polylines on "<layer>.Contours": from the network when
  // given, otherwise from the grid's cells made into triangles a few at a
  // time, only where a level can cross them (the same lines as from the
  // network of Grid_To_Triangles without class boundaries). The levels
  // come from z_min .. z_max, which the cells read do not widen.
  void Plot_Contour_Lines(const std::string& layer_name, TGPrime& plt, const TTriangleList* network);
  // Node columns first .. last - 1 of the grid, column after column, into
  // out; false when they cannot be read.
  using TGrid_Column_Reader = std::function<bool(std::int32_t first, std::int32_t last, double* out)>;
  // The same lines as Plot_Contour_Lines from the grid's cells, for a grid
  // that holds its lattice and faults but not its nodes: they are read a
  // band of `band_columns` cell columns at a time (0: a few megabytes of
  // nodes) and every level is traced through each band, so the whole node
  // block is never held. A grid with faults is read whole (a faulted
  // cell's split reads beyond its corners). False, drawing nothing, when a
  // band cannot be read.
  bool Plot_Contour_Lines_In_Bands(const std::string& layer_name, TGPrime& plt, const TGrid_Column_Reader& read,
                                   std::int32_t band_columns = 0);

 private:
  template <class Network>
  void add_cell(Network& network, std::int32_t i, std::int32_t j, class TClassBasedCountours* classes);
  template <class Network>
  bool split_at_faults(Network& network, std::int32_t i, std::int32_t j);
  void add_bands(const std::string& layer_name, TGPrime& plt, TTriangleList& network,
                 TOVMemoryStream* boundaries);
  void add_color_grid_bands(const std::string& layer_name, TGPrime& plt);
  void triangles_on_threads(TTriangleArray& triangles, std::int32_t threads);
  // The colour fill's lattice once it holds the nodes in place of the
  // grid's own block (Nodes_Expendable), which the contour lines then read.
  std::shared_ptr<const TLattice_Triangles> m_nodes_in_lattice;
};

// One colour-fill primitive of the plot's triangle list for the band range
// z_min .. z_max on the layer, in the colours of the options (and the
// colour table they name).
void Save_Colorfill_Bands(TGPrime& plt, std::int64_t layer, double z_min, double z_max,
                          const TColor_Fill_Options& fill);

// Loads the grid file and contours it onto the diagram's layers
// "<diagram>.Contour Bands" and "<diagram>.Contours"; false, drawing
// nothing, when the file cannot be loaded.
bool Contour_Grid_File_Into_Diagram(const std::string& diagram, const std::string& file_name, bool include_bands,
                                    bool include_lines, TGPrime& plt, const TContour_Options& options);
// Loads the grid file (a failed load goes on with what the grid holds),
// takes z_min .. z_max as the band range (widened by the nodes read) and
// contours it onto the layers of layer_name.
bool Contour_Grid_File_Into_Layer(const std::string& layer_name, const std::string& file_name, bool include_bands,
                                  bool include_lines, TGPrime& plt, double z_min, double z_max,
                                  const TContour_Options& options);
// The contour lines (no bands) of a grid file onto the layer ".Contours" of
// layer_name, the levels from z_min .. z_max: a file laid out as saved is
// read a band of columns at a time, never whole; any other is loaded.
// False, drawing nothing, when the file cannot be read.
bool Contour_Grid_File_Lines_Into_Layer(const std::string& layer_name, const std::string& file_name, TGPrime& plt,
                                        double z_min, double z_max, const TContour_Options& options);
// The same for a grid in memory (one a command has just made).
bool Contour_Grid_Into_Layer(const std::string& layer_name, const TGrd& grid, bool include_bands, bool include_lines,
                             TGPrime& plt, double z_min, double z_max, const TContour_Options& options);
// The same for a grid the caller no longer needs: its nodes are taken over,
// not copied, and it is left without them.
bool Contour_Grid_Into_Layer(const std::string& layer_name, TGrd&& grid, bool include_bands, bool include_lines,
                             TGPrime& plt, double z_min, double z_max, const TContour_Options& options);
