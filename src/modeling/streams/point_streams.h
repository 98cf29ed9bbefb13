#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ov_memory_stream.h"
#include "core/polygon_list.h"
#include "core/records.h"

struct TParticles;

// Small geometry containers of the commands: a line of XY points, a list of
// XY segments, a polygon and a profile line. Each reads and writes a
// TAB-separated text file (one record a line, CR LF, reals with 6 decimals
// and "."), the project database and, for the point-based ones, a point set.
// Reading takes numbers in the user's conventions; text that is not a number
// counts as -1.7E308. A bare file name lies in the project folder.

// XY points as 16-byte records (x, y) in the program's polygon list, whose
// ranges skip nulls. The stream position is the cursor.
class xy_object : public TxyList {
 public:
  xy_type point{0, 0};
  std::int32_t Total_Points = 0;

  xy_object() = default;
  ~xy_object() override = default;

  // Writes at the current position and widens the ranges.
  void add_point(double x, double y);
  // The record at the current position into `point`.
  void load_point();
  // The next whole record, when there is one.
  bool GetNextPoint(xy_type& pt);
  virtual void ResetStream() { Set_Position(0); }
  // Lines whose first or second field is empty, not a number or null are
  // passed over; a missing file loads nothing.
  virtual void load_from_file(const std::string& file_name);
  // The points of a datasheet file (X and Y of columns 2 and 3, in the
  // project's output units); false with an error box when it gives none.
  bool load_from_ovdat_file(const std::string& file_name);
  // The project's section line.
  virtual void load_from_db();
  virtual void load_from_particles(const TParticles& Particles);
  virtual void save_to_db();
  virtual void save_to_file(const std::string& file_name);
};

// XY segments as 32-byte records (x1, y1, x2, y2).
class xy_pair_object : public TOVMemoryStream {
 public:
  static constexpr std::int32_t rec_size = 32;
  xy_line_type pair{0, 0, 0, 0};
  std::int32_t total_pairs = 0;

  xy_pair_object();
  ~xy_pair_object() override = default;

  // A pair equal byte for byte to the current one (the last added or read)
  // is not added again.
  void add_pair(double x1, double y1, double x2, double y2);
  void load_pair();
  bool GetNextPair(xy_line_type& pr);
  virtual void ResetStream() { Set_Position(0); }
  // Raises EOsError for a missing file; lines with a null or non-numeric
  // value are passed over.
  virtual void load_from_file(const std::string& file_name);
  // The project's fence segments.
  virtual void load_from_db();
  virtual void save_to_db();
  virtual void save_to_file(const std::string& file_name);
};

// A polygon: the vertices in order, closed from the last to the first.
class polystream_object : public xy_object {
 public:
  void load_from_file(const std::string& file_name) override;
  // The rows of a polygon table of the project; an error box names the
  // table when it cannot be opened, and the polygon stays empty.
  void load_from_db(const std::string& polygon_name);
  void load_from_particles(const TParticles& Particles) override;
  // Whether the point lies inside the polygon as its vertices stand after
  // the relative 1E-11 nudge: a point on an edge of the polygon as loaded
  // falls on one side or the other of the nudged edge (in positive
  // coordinates, inside on the upper and right edges, outside on the lower
  // and left ones).
  bool Inside(double x_point, double y_point);
  // The first edge (in vertex order, the closing edge last) that the segment
  // crosses strictly inside both.
  bool intersection(double x1, double y1, double x2, double y2, double& x, double& y);
  // Every crossing met walking the segment in 100 steps.
  std::vector<xy_type> all_intersections(double x1, double y1, double x2, double y2);
  // Both ends inside: unchanged, true. Neither inside: unchanged, false, even
  // when the segment crosses the polygon. Otherwise the outside end moves to
  // the boundary crossing.
  bool clip_line(double& x1, double& y1, double& x2, double& y2);
  double area();
  void compute_dimensions_of_bounding_rectangle();
  // Every vertex coordinate times 1.00000000001, so that points lying exactly
  // on a vertex's line are decided one way.
  void add_tiny_random_numbers_to_vertex_coordinates();

 private:
  void adjust_and_measure();
  xy_type vertex(std::int32_t k) const;
  std::int32_t vertex_count() const { return static_cast<std::int32_t>(Get_Size() / rec_size); }
};

// A profile line: its two end points and the clip distance either side. The
// commands keep it in their options (modeling/streams/commands/
// profile_settings.h).
class profile_object {
 public:
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double swath = 0;

  virtual ~profile_object() = default;
  // One line of five fields; raises EOsError for a missing file.
  virtual void load_from_file(const std::string& file_name);
  virtual void save_to_file(const std::string& file_name);
};
