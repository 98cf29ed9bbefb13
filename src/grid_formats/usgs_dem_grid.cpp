// The USGS Digital Elevation Model in its native form: a type A header
// record, then one type B record per profile (a column of elevations from
// its southern end). Three-arc-second files lie in geographic coordinates
// (arc-seconds), thirty-metre files in UTM metres.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/ranges.h"
#include "core/loop_progress.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"

namespace usgs_dem_detail {

// A point's place in the file's own coordinates (arc-seconds or metres) and
// its elevation in the output unit.
struct TDemPoint {
  double x, y;
  std::int32_t z;
};

struct TDemHeader {
  std::int32_t reference_system = -1;
  TOV_Units source_units = Linear_Feet;
  double x_resolution = 3;
  // The spatial resolution of the A record (arc-seconds or metres); 0 when
  // the record does not give one.
  double x_step = 0, y_step = 0;
  std::int32_t profiles = 0;
  double min_x = 2147483647, min_y = 2147483647, max_x = -2147483647, max_y = -2147483647;
};

// Characters first..last (1-based, inclusive) of the record; short records
// give what they have.
std::string columns_of(const std::string& record, std::size_t first, std::size_t last) {
  if (first > record.size()) return {};
  return record.substr(first - 1, last - first + 1);
}

std::int32_t integer_field(const std::string& record, std::size_t first, std::size_t last) {
  std::int32_t value = 0;
  return Parse_Plain_Integer(columns_of(record, first, last), value) ? value : 0;
}

// A real with a Fortran "D" exponent; false when the text is none.
bool DEM_Text_To_Real(std::string text, double& value) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  const std::size_t d = text.find('D');
  if (d != std::string::npos) text[d] = 'E';
  return Parse_Plain_Real(text, value) && std::isfinite(value);
}

// The same rounded to an integer; a conversion error for a text that is no
// number or none an integer holds.
std::int32_t DEM_Text_To_Integer(const std::string& text) {
  double value = 0;
  if (!DEM_Text_To_Real(text, value) || !(std::fabs(value) < 2147483647.0))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return static_cast<std::int32_t>(std::nearbyint(value));
}

// The A record: the first line, at most 1,024 characters (native files
// have no line breaks: their records are 1,024 bytes long).
std::string read_a_record(TGridFileReader& in) {
  std::string record;
  while (record.size() < 1024) {
    const int c = in.Peek();
    if (c < 0) break;
    in.Skip_Bytes(1);
    if (c == '\n') break;
    if (c == '\r') {
      if (in.Peek() == '\n') in.Skip_Bytes(1);
      break;
    }
    record += static_cast<char>(c);
  }
  return record;
}

void Parse_DEM_Header(const std::string& record, TDemHeader& header) {
  header.reference_system = integer_field(record, 157, 162);
  header.source_units = integer_field(record, 535, 540) == 2 ? Linear_Meters : Linear_Feet;
  double resolution = 0;
  header.x_resolution = Parse_Plain_Real(columns_of(record, 816, 819), resolution) ? resolution : 3;
  // The spatial resolution, x then y, in two fields of 12 characters.
  double x_step = 0, y_step = 0;
  if (DEM_Text_To_Real(columns_of(record, 817, 828), x_step) && DEM_Text_To_Real(columns_of(record, 829, 840), y_step) &&
      x_step > 0 && y_step > 0) {
    header.x_step = x_step;
    header.y_step = y_step;
  }
  header.profiles = integer_field(record, 859, 864);
}

void Parse_DEM_Corners(const std::string& record, TDemHeader& header) {
  header.min_x = DEM_Text_To_Integer(columns_of(record, 547, 570));
  header.min_y = DEM_Text_To_Integer(columns_of(record, 571, 594));
  header.max_x = DEM_Text_To_Integer(columns_of(record, 643, 666));
  header.max_y = DEM_Text_To_Integer(columns_of(record, 667, 690));
}

// The 120 characters after the profile's four integers.
std::string read_profile_origin_text(TGridFileReader& in) {
  std::string text(std::min<std::uint64_t>(120, in.Remaining()), ' ');
  in.Read_Bytes(text.data(), text.size());
  return text;
}

class TProfileReader {
 public:
  TProfileReader(grid_import_object& import, TGridFileReader& in, const TDemHeader& header)
      : m_import(import), m_in(in), m_header(header) {}
  std::vector<TDemPoint> points;
  // Every elevation read, voids included: the size of the lattice the file
  // can fill.
  std::int64_t elevations = 0;

  // The elevations stand in six-character fields: a negative value that
  // fills its field follows the one before without a blank ("102-32767"),
  // so a sign after a digit starts the next value.
  std::string next_elevation_text() {
    if (m_pending.empty()) m_pending = std::string(m_in.Next_Token());
    std::size_t end = 1;
    while (end < m_pending.size() && m_pending[end] != '-' && m_pending[end] != '+') ++end;
    std::string text = m_pending.substr(0, end);
    m_pending.erase(0, end);
    return text;
  }

  // Reads the profile's elevations from (x, y) upwards by `step`; false,
  // after the error box, when one cannot be read.
  bool read_elevations(std::int32_t count, double x, double y, double step, std::int32_t row, std::int32_t column) {
    for (std::int32_t k = 0; k < count; ++k) {
      std::int32_t elevation = 0;
      if (!Parse_Plain_Integer(next_elevation_text(), elevation)) {
        Zardoz_Error("Error in column " + Integer_To_Grouped_Text(column) + ", row " + Integer_To_Grouped_Text(row));
        return false;
      }
      ++elevations;
      // The format's void marker is no elevation: the node stays undefined.
      if (elevation == -32767) {
        y += step;
        continue;
      }
      const double converted =
          Convert_Unit_Value(m_header.source_units, m_import.options.dem_output_units, elevation);
      points.push_back({x, y, static_cast<std::int32_t>(std::nearbyint(converted))});
      y += step;
    }
    return true;
  }

 private:
  grid_import_object& m_import;
  TGridFileReader& m_in;
  const TDemHeader& m_header;
  std::string m_pending;
};

// The four integers that open a profile's B record. A profile numbered
// otherwise than its place in the file belongs to a file whose fields are
// shifted or damaged: false after an error box.
bool read_profile_start(grid_import_object& import, TGridFileReader& in, std::int32_t k, std::int32_t& row,
                        std::int32_t& column, std::int32_t& count) {
  std::int32_t values[4];
  bool read = true;
  for (std::int32_t& value : values) read = read && Parse_Plain_Integer(in.Next_Token(), value);
  row = values[0];
  column = values[1];
  count = values[2];
  if (read && count >= 0 && column == k) return true;
  Zardoz_Error("Profile " + Integer_To_Grouped_Text(k) + " of " + import.input_file() +
               (read ? " is numbered column " + Integer_To_Grouped_Text(column) + " with " +
                           Integer_To_Grouped_Text(count) + " elevations"
                     : " does not begin with its row, column and elevation count") +
               ": the file's records are shifted or damaged. Nothing was imported.");
  return false;
}

bool Read_3Sec_Profiles(grid_import_object& import, TGridFileReader& in, TDemHeader& header,
                        TProfileReader& profiles) {
  const std::string record = read_a_record(in);
  Parse_DEM_Header(record, header);
  if (header.reference_system != 0) {
    Zardoz_Error("The file [" + import.input_file() + "] is not a valid 3 Second DEM.");
    return false;
  }
  Parse_DEM_Corners(record, header);
  // Profiles stand one resolution step apart from the western corner to the
  // eastern: a header whose count disagrees with its corners has its fields
  // shifted, and would make a grid of a few columns that passes for the
  // whole file.
  const double x_step = header.x_step > 0 ? header.x_step : 3;
  const double y_step = header.y_step > 0 ? header.y_step : 3;
  const double spanned = (header.max_x - header.min_x) / x_step + 1;
  if (header.profiles < 2 || !(std::fabs(spanned - header.profiles) <= 0.5)) {
    Zardoz_Error("The A record of " + import.input_file() + " gives " + Integer_To_Grouped_Text(header.profiles) +
                 " profiles, but its corners span " + Round_Trip_Real_Text(spanned) + " columns " +
                 Round_Trip_Real_Text(x_step) +
                 " arc-seconds apart: its fields are shifted or damaged. Nothing was imported.");
    return false;
  }
  Zardoz_Show_Line("# Profiles = " + Integer_To_Grouped_Text(header.profiles));
  double x = header.min_x;
  for (std::int32_t k = 1; k <= header.profiles; ++k) {
    Zardoz_Check_Cancel();
    std::int32_t row = 0, column = 0, count = 0;
    if (!read_profile_start(import, in, k, row, column, count)) return false;
    if (k % 100 == 0) {
      Zardoz_Show_Line("Profile = " + Integer_To_Grouped_Text(column) + " Datum = " + Integer_To_Grouped_Text(count));
      Zardoz_Progress(k, header.profiles);
    }
    read_profile_origin_text(in);
    if (!profiles.read_elevations(count, x, header.min_y, y_step, row, column)) return false;
    x += x_step;
  }
  return true;
}

bool Read_30M_Profiles(grid_import_object& import, TGridFileReader& in, TDemHeader& header,
                       TProfileReader& profiles) {
  const std::string record = read_a_record(in);
  Parse_DEM_Header(record, header);
  if (header.reference_system != 1) {
    Zardoz_Error(import.input_file() + " is not a valid 30M DEM.");
    return false;
  }
  // Ten-metre and other files give their resolution; without it the
  // profiles are taken thirty metres apart.
  if (header.y_step <= 0) header.x_step = header.y_step = 30;
  if (header.x_step != 30 || header.y_step != 30)
    Zardoz_Show_Line("The file's resolution: " + Round_Trip_Real_Text(header.x_step) + " by " +
                     Round_Trip_Real_Text(header.y_step) + " m.");
  Zardoz_Show_Line("# Profiles = " + Integer_To_Grouped_Text(header.profiles));
  for (std::int32_t k = 1; k <= header.profiles; ++k) {
    Zardoz_Check_Cancel();
    std::int32_t row = 0, column = 0, count = 0;
    if (!read_profile_start(import, in, k, row, column, count)) return false;
    Zardoz_Show_Line("Profile = " + Integer_To_Grouped_Text(column) + " Datum = " + Integer_To_Grouped_Text(count));
    Zardoz_Progress(k, header.profiles);
    const std::string origin = read_profile_origin_text(in);
    const std::int32_t x = DEM_Text_To_Integer(columns_of(origin, 1, 24));
    const std::int32_t y = DEM_Text_To_Integer(columns_of(origin, 25, 48));
    if (!profiles.read_elevations(count, x, y, header.y_step, row, column)) return false;
  }
  // The extents of a thirty-metre file are those of its points, so that
  // every point lands on its own node.
  for (const TDemPoint& point : profiles.points) {
    header.min_x = std::min(header.min_x, point.x);
    header.max_x = std::max(header.max_x, point.x);
    header.min_y = std::min(header.min_y, point.y);
    header.max_y = std::max(header.max_y, point.y);
  }
  return true;
}

// The nearest stored point of every undefined node, the first read among
// equally near ones, found through buckets of the grid's cells searched in
// growing rings around the node.
void fill_from_nearest_points(TGrd& grid, const std::vector<TDemPoint>& points, double divisor) {
  std::int64_t undefined = 0;
  Zardoz_Show_Line("Counting undefined nodes ...");
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
      if (grid.data[x][y] < -32000) ++undefined;
  Zardoz_Show_Line("Interpolating " + Integer_To_Grouped_Text(undefined) + " undefined nodes ...");
  if (undefined == 0) return;
  const std::int32_t nx = grid.X_Nodes, ny = grid.Y_Nodes;
  std::vector<std::int32_t> first(static_cast<std::size_t>(nx) * ny + 1, 0);
  std::vector<std::int32_t> order(points.size());
  const auto bucket_of = [&](const TDemPoint& p) {
    const std::int32_t i = std::clamp(grid.X_Local(p.x / divisor), 0, nx - 1);
    const std::int32_t j = std::clamp(grid.Y_Local(p.y / divisor), 0, ny - 1);
    return static_cast<std::size_t>(i) * ny + j;
  };
  for (const TDemPoint& p : points) ++first[bucket_of(p) + 1];
  for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
  {
    std::vector<std::int32_t> fill(first.begin(), first.end() - 1);
    for (std::size_t k = 0; k < points.size(); ++k) order[static_cast<std::size_t>(fill[bucket_of(points[k])]++)] = static_cast<std::int32_t>(k);
  }
  const double cell = std::min(std::fabs(grid.x_spacing), std::fabs(grid.y_spacing));
  const std::int32_t widest = std::max(nx, ny);
  std::int64_t done = 0;
  for (std::int32_t x = 0; x < nx; ++x) {
    Zardoz_Check_Cancel();
    for (std::int32_t y = 0; y < ny; ++y) {
      if (grid.data[x][y] >= -32000) continue;
      const double gx = grid.X_Global(x), gy = grid.Y_Global(y);
      double best = 1E27;
      std::int32_t best_index = -1;
      const auto consider = [&](std::int32_t i, std::int32_t j) {
        if (i < 0 || i >= nx || j < 0 || j >= ny) return;
        const std::size_t b = static_cast<std::size_t>(i) * ny + j;
        for (std::int32_t n = first[b]; n < first[b + 1]; ++n) {
          const std::int32_t k = order[static_cast<std::size_t>(n)];
          const TDemPoint& p = points[static_cast<std::size_t>(k)];
          const double d = std::hypot(p.x / divisor - gx, p.y / divisor - gy);
          if (d < best || (d == best && k < best_index)) {
            best = d;
            best_index = k;
          }
        }
      };
      for (std::int32_t r = 0; r <= widest; ++r) {
        if (r == 0) {
          consider(x, y);
        } else {
          for (std::int32_t i = x - r; i <= x + r; ++i) {
            consider(i, y - r);
            consider(i, y + r);
          }
          for (std::int32_t j = y - r + 1; j <= y + r - 1; ++j) {
            consider(x - r, j);
            consider(x + r, j);
          }
        }
        // Every point not yet seen lies in a farther ring.
        if (best_index >= 0 && best < (r + 0.5) * cell) break;
      }
      grid.data[x][y] = best_index >= 0 ? points[static_cast<std::size_t>(best_index)].z : 0;
      Zardoz_Progress(static_cast<double>(++done), static_cast<double>(undefined));
    }
  }
}

}  // namespace usgs_dem_detail

namespace udd = usgs_dem_detail;

bool Read_Usgs_Dem_Grid(grid_import_object& import) {
  const int type = import.options.dem_type;
  const int method = import.options.dem_default_method;
  if (type < 1 || type > 3 || method < 1 || method > 3) {
    Zardoz_Error("DEM type " + std::to_string(type) + " with fill method " + std::to_string(method) +
                 " is not supported (types 1 to 3, methods 1 to 3).");
    return false;
  }
  udd::TDemHeader header;
  TGridFileReader in(import.input_file());
  udd::TProfileReader profiles(import, in, header);
  const bool read = type == 2 ? udd::Read_30M_Profiles(import, in, header, profiles)
                              : udd::Read_3Sec_Profiles(import, in, header, profiles);
  if (!read) return false;
  if (profiles.points.empty()) {
    Zardoz_Error(import.input_file() + " holds no elevations.");
    return false;
  }

  TGrd& grid = *import.grid;
  double divisor = 1;
  if (type == 2) {
    grid.x_spacing = header.x_step;
    grid.y_spacing = header.y_step;
  } else if (header.x_step > 0) {
    divisor = 3600;
    grid.x_spacing = header.x_step / divisor;
    grid.y_spacing = header.y_step / divisor;
  } else {
    grid.x_spacing = grid.y_spacing = std::fabs(header.x_resolution - 7.5) <= 1E-7 ? 1.0 / 4800 : 1.0 / 1200;
    divisor = 3600;
  }
  grid.X_Min = header.min_x / divisor;
  grid.X_Max = header.max_x / divisor;
  grid.Y_Min = header.min_y / divisor;
  grid.Y_Max = header.max_y / divisor;
  grid.X_Nodes = Nodes_From_Spacing(grid.X_Min, grid.X_Max, grid.x_spacing);
  grid.Y_Nodes = Nodes_From_Spacing(grid.Y_Min, grid.Y_Max, grid.y_spacing);
  if (!import.Check_Lattice()) return false;
  // The lattice comes from the header's corners (or the points' extent): a
  // damaged one would span far more nodes than the file has elevations.
  const std::int64_t cells = static_cast<std::int64_t>(grid.X_Nodes) * grid.Y_Nodes;
  if (cells / 4 > profiles.elevations + 4) {
    Zardoz_Error(import.input_file() + " gives a lattice of " + Integer_To_Grouped_Text(grid.X_Nodes) + " x " +
                 Integer_To_Grouped_Text(grid.Y_Nodes) + " nodes for its " +
                 Integer_To_Grouped_Text(profiles.elevations) +
                 " elevations: its header is damaged. Nothing was imported.");
    return false;
  }
  if (import.Confirm_Large_Grid(cells)) return false;
  import.initialize_nodes(method == 3 ? import.options.default_z : -2147483647.0);

  Zardoz_Show_Line("Creating grid model ...");
  std::int64_t elevation_sum = 0, outside = 0;
  for (std::size_t k = 0; k < profiles.points.size(); ++k) {
    const udd::TDemPoint& p = profiles.points[k];
    const std::int32_t column = grid.X_Local(p.x / divisor), row = grid.Y_Local(p.y / divisor);
    if (column < 0 || column >= grid.X_Nodes || row < 0 || row >= grid.Y_Nodes) ++outside;
    grid.Save_Node(column, row, p.z);
    elevation_sum += p.z;
    if (k % 1000 == 0) {
      Zardoz_Check_Cancel();
      Zardoz_Progress(static_cast<double>(k), static_cast<double>(profiles.points.size()));
    }
  }
  if (outside > 0)
    Report_Run_Warning(Integer_To_Grouped_Text(outside) + " elevations of " + import.input_file() +
                   " lie outside the corners of its header and were left out.");
  if (method == 1) {
    udd::fill_from_nearest_points(grid, profiles.points, divisor);
  } else if (method == 2) {
    // The average of the elevations as stored, in the grid's unit.
    const double average = static_cast<double>(elevation_sum) / static_cast<double>(profiles.points.size());
    Zardoz_Show_Line("Assign undefined nodes to average elevation (" + Real_To_Text(0, average) + ") ...");
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
        if (grid.data[x][y] < -32000) grid.data[x][y] = average;
      Zardoz_Progress(x + 1, grid.X_Nodes);
    }
  }
  grid.Reset_Range();
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) grid.Node(x, y);
  return true;
}
