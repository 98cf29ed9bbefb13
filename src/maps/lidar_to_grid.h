#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "modeling/grid/grd.h"

// X, Y and Z of one line of a delimited point file: fields are numbered
// from 1 and cut off the front of the line (with the blank delimiter, runs
// of blanks and tabs before a field are skipped; with the tab delimiter
// every tab separates). Numbers may carry thousands separators and an N, E
// (positive) or S, W (negative) suffix. False when a wanted field is missing
// or is not a number; the line is then skipped.
bool Parse_Lidar_Line(std::string_view line, bool space_delimited, std::int32_t x_column, std::int32_t y_column,
                      std::int32_t z_column, double& x, double& y, double& z);

// Reads a point file line by line in large blocks, never holding more than
// a block of it, and hands every line to the visitor; the visitor answers
// false to stop. Line ends may be CR LF, LF or CR. Progress is the share of
// the file's bytes read; the global cancel flag is tested after every
// block. False when the file cannot be opened or the reading was cancelled.
bool Stream_Lidar_Lines(const std::string& file_name, const std::function<bool(std::string_view line)>& visitor);

// The mean z of the points nearest to each node of a lattice, made in one
// pass over the points; nodes that receive no point stay null.
class TLidarBinner {
 public:
  explicit TLidarBinner(const blok_type& lattice);
  // False (and the point dropped) when its nearest node lies outside.
  bool Add(double x, double y, double z);
  // The grid of the lattice with the means, in the project's units.
  void Fill(TGrd& grid) const;
  std::int64_t Binned() const { return m_binned; }
  std::int64_t Dropped() const { return m_dropped; }

 private:
  blok_type m_lattice;
  // Only its lattice origin and spacing are set: it finds the nodes.
  TGrd m_locator;
  std::vector<double> m_sums;
  std::vector<std::uint32_t> m_counts;
  std::int64_t m_binned = 0, m_dropped = 0;
};

// The file's points binned into a grid written to output_file: with
// scan_first the extent is that of the points, confirmed by the user in
// the "Grid Dimensions" dialog with the spacing that gives x_nodes by
// y_nodes; otherwise it is the project's dimensions (the node counts given
// are then not used). Columns count from 1. False when nothing was written
// (cancelled dialog, unreadable file, cancelled run). The title plays no
// part.
bool Lidar_File_To_Grid(const std::string& title, const std::string& input_file, bool space_delimited,
                        std::int32_t x_nodes, std::int32_t y_nodes, bool scan_first, const std::string& output_file,
                        std::int32_t z_column, std::int32_t y_column, std::int32_t x_column);
