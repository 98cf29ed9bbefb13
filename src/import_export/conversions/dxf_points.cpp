#include "import_export/conversions/dxf_points.h"

#include <cmath>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/dxf_reader.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "core/zardoz_passed_over.h"
#include "datasheet/super_grid.h"
#include "core/format_settings.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/import_layer/import_formats.h"
#include <algorithm>
#include "platform/atomic_file.h"

namespace {

// The first data row of a sheet with a units row, as an import makes it.
constexpr std::int32_t First_Data_Row_With_Units = 2;

// More points than this would not fit a datasheet or any use of one: a
// spacing far too small for the drawing is refused instead of filling memory.
constexpr std::int64_t Point_Limit = 20'000'000;

struct TXyz {
  double x = 0, y = 0, z = 0;
  // The line of the entity the point came from.
  std::size_t line = 0;
};

// A coordinate as the file gives it: a value, or none (missing or
// unreadable).
struct TCoordinate {
  double value = 0;
  bool known = false;
  // Where the file gave it, and what: for the refusal of a point that does
  // not read.
  std::size_t line = 0;
  std::string text;
  void set(const TDxfGroup& group) {
    known = group.Real(value);
    line = group.Line;
    text = known ? std::string() : group.Trimmed();
  }
};

// A point whose x or y could not be read, with the place of the first such
// coordinate.
struct TBadPoint {
  std::size_t line = 0;
  std::string field, value, reason;
};

class TExtraction {
 public:
  explicit TExtraction(const TDxfPointOptions& options)
      : m_options(options), m_interval(options.Decimation_Interval < 1 ? 1 : options.Decimation_Interval),
        m_counter(m_interval - 1) {}

  std::vector<TXyz> Points;
  TDxfPointCounts Counts;
  bool Too_Many = false;
  // The first points that could not be read, for a refusal.
  std::vector<TBadPoint> Bad;
  void unreadable(std::size_t entity_line, const TCoordinate& x, const TCoordinate& y, const char* what) {
    ++Counts.Unreadable;
    if (Bad.size() >= 100) return;
    const TCoordinate& wrong = x.known ? y : x;
    const char* const field = x.known ? "y" : "x";
    TBadPoint bad;
    bad.line = wrong.line ? wrong.line : entity_line;
    bad.field = std::string(field) + " of a " + what;
    bad.value = wrong.text;
    bad.reason = wrong.line ? "is not a number" : "is missing";
    Bad.push_back(std::move(bad));
  }

  // The writing rule: a point repeating the one before it in x and y (the
  // end of one line where the next begins) is dropped, then every n-th
  // remaining point is kept.
  // The line of the entity being read, which its points keep.
  std::size_t Entity_Line = 0;

  void write(TXyz p) {
    p.line = Entity_Line;
    if (Too_Many) return;
    if (m_has_last && same_place(p, m_last)) return;
    m_last = p;
    m_has_last = true;
    if (++m_counter != m_interval) return;
    m_counter = 0;
    if (static_cast<std::int64_t>(Points.size()) >= Point_Limit) {
      Too_Many = true;
      return;
    }
    Points.push_back(p);
  }

  // Points spaced evenly from a toward b, neither end included: each end is
  // written as a vertex of its own, so a closed outline does not get its
  // first corner twice.
  void interpolate(const TXyz& a, const TXyz& b) {
    const double spacing = m_options.Spacing;
    if (!(spacing > 0)) return;
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(length > spacing)) return;
    const double end = length - 1E-9 * std::max(1.0, length);
    for (std::int64_t k = 1; !Too_Many && static_cast<double>(k) * spacing < end; ++k) {
      const double f = static_cast<double>(k) * spacing / length;
      write({a.x + f * dx, a.y + f * dy, a.z + f * dz});
      if ((k & 0xFFFF) == 0 && Zardoz_Cancelled) return;
    }
  }

 private:
  // Equal as they are written, to six decimals.
  static bool same_place(const TXyz& a, const TXyz& b) {
    return std::nearbyint(a.x * 1E6) == std::nearbyint(b.x * 1E6) &&
           std::nearbyint(a.y * 1E6) == std::nearbyint(b.y * 1E6);
  }

  const TDxfPointOptions& m_options;
  std::int32_t m_interval;
  std::int32_t m_counter;
  TXyz m_last;
  bool m_has_last = false;
};

// The vertices of one polyline, old style or lightweight: each segment's
// added points lead up to its end vertex, and a closed one gets the segment
// from its last vertex back to the first.
class TPolylineWalk {
 public:
  TPolylineWalk(TExtraction& out, bool closed) : m_out(out), m_closed(closed) {}
  void vertex(const TXyz& p) {
    if (m_count > 0) m_out.interpolate(m_previous, p);
    m_out.write(p);
    if (m_count == 0) m_first = p;
    m_previous = p;
    ++m_count;
  }
  void finish() {
    if (m_closed && m_count > 1) m_out.interpolate(m_previous, m_first);
  }

 private:
  TExtraction& m_out;
  bool m_closed;
  TXyz m_first, m_previous;
  std::int64_t m_count = 0;
};

bool point_of(const TCoordinate& x, const TCoordinate& y, const TCoordinate& z, TXyz& p) {
  if (!x.known || !y.known) return false;
  // A drawing without elevations lies at 0, as DXF readers take it.
  p = {x.value, y.value, z.known ? z.value : 0};
  return true;
}

std::int32_t flags_of(const TDxfEntity& entity) {
  std::int32_t flags = 0;
  for (const TDxfGroup& g : entity.Groups)
    if (g.Code == 70) g.Integer(flags);
  return flags;
}

std::string number_text(double value) { return Real_To_US_Text(6, value); }

// The points of the entities of a drawing, taken one entity at a time, with
// the kinds that hold none.
class TEntityPoints {
 public:
  explicit TEntityPoints(TExtraction& out) : m_out(out) {}

  // False for a vertex or the end of the old-style polyline being read:
  // those belong to the polyline, which is read to its end.
  bool Take(const TDxfEntity& entity);
  // An old-style polyline still open at the end of the section ends there.
  void Finish() { end_polyline(); }
  const std::set<std::string>& Skipped_Kinds() const { return m_skipped_kinds; }

 private:
  void vertex(const TDxfEntity& entity);
  void point(const TDxfEntity& entity);
  void line(const TDxfEntity& entity);
  void polyline(const TDxfEntity& entity);
  void lightweight_polyline(const TDxfEntity& entity);
  void end_polyline();

  TExtraction& m_out;
  std::set<std::string> m_skipped_kinds;
  // The old-style polyline being read: its vertices follow as entities of
  // their own up to SEQEND.
  std::unique_ptr<TPolylineWalk> m_polyline;
  TCoordinate m_vx, m_vy, m_vz;
  // A 2D polyline lies at its header's elevation; the z of its vertices
  // means nothing (CAD programs write 0 there). Only 3D polylines and
  // meshes carry a z per vertex.
  bool m_polyline_3d = false;
};

bool TEntityPoints::Take(const TDxfEntity& entity) {
  m_out.Entity_Line = entity.Line;
  if (m_polyline && entity.Is("VERTEX")) {
    vertex(entity);
    return false;
  }
  if (m_polyline) {
    end_polyline();
    if (entity.Is("SEQEND")) return false;
  }
  if (entity.Is("POINT") || entity.Is("GEO_POINT")) {
    point(entity);
  } else if (entity.Is("LINE")) {
    line(entity);
  } else if (entity.Is("POLYLINE")) {
    polyline(entity);
  } else if (entity.Is("LWPOLYLINE")) {
    lightweight_polyline(entity);
  } else {
    ++m_out.Counts.Skipped_Entities;
    m_skipped_kinds.insert(entity.Name);
  }
  return true;
}

void TEntityPoints::vertex(const TDxfEntity& entity) {
  // Face records of a polyface mesh name vertices; they are no point.
  const std::int32_t flags = flags_of(entity);
  if ((flags & 128) != 0 && (flags & 64) == 0) return;
  for (const TDxfGroup& g : entity.Groups) {
    if (g.Code == 10)
      m_vx.set(g);
    else if (g.Code == 20)
      m_vy.set(g);
    else if (g.Code == 30 && m_polyline_3d)
      m_vz.set(g);
  }
  TXyz p;
  if (point_of(m_vx, m_vy, m_vz, p))
    m_polyline->vertex(p);
  else
    m_out.unreadable(entity.Line, m_vx, m_vy, "vertex");
}

void TEntityPoints::point(const TDxfEntity& entity) {
  TCoordinate x, y, z;
  for (const TDxfGroup& g : entity.Groups) {
    if (g.Code == 10)
      x.set(g);
    else if (g.Code == 20)
      y.set(g);
    else if (g.Code == 30)
      z.set(g);
  }
  TXyz p;
  if (point_of(x, y, z, p))
    m_out.write(p);
  else
    m_out.unreadable(entity.Line, x, y, "point");
}

void TEntityPoints::line(const TDxfEntity& entity) {
  TCoordinate x1, y1, z1, x2, y2, z2;
  for (const TDxfGroup& g : entity.Groups) {
    switch (g.Code) {
      case 10:
        x1.set(g);
        break;
      case 20:
        y1.set(g);
        break;
      case 30:
        z1.set(g);
        break;
      case 11:
        x2.set(g);
        break;
      case 21:
        y2.set(g);
        break;
      case 31:
        z2.set(g);
        break;
      default:
        break;
    }
  }
  TXyz a, b;
  const bool start = point_of(x1, y1, z1, a), end = point_of(x2, y2, z2, b);
  if (start) m_out.write(a);
  if (start && end) m_out.interpolate(a, b);
  if (end) m_out.write(b);
  if (!start) m_out.unreadable(entity.Line, x1, y1, "line's start");
  if (!end) m_out.unreadable(entity.Line, x2, y2, "line's end");
}

void TEntityPoints::polyline(const TDxfEntity& entity) {
  // The header's elevation is every vertex's z until a vertex names one.
  m_vx = m_vy = m_vz = TCoordinate{};
  for (const TDxfGroup& g : entity.Groups)
    if (g.Code == 30) m_vz.set(g);
  const std::int32_t flags = flags_of(entity);
  m_polyline_3d = (flags & (8 | 16 | 64)) != 0;
  m_polyline = std::make_unique<TPolylineWalk>(m_out, (flags & 1) != 0);
}

void TEntityPoints::lightweight_polyline(const TDxfEntity& entity) {
  TCoordinate elevation, x;
  std::vector<std::pair<TCoordinate, TCoordinate>> vertices;
  for (const TDxfGroup& g : entity.Groups) {
    if (g.Code == 38)
      elevation.set(g);
    else if (g.Code == 10)
      x.set(g);
    else if (g.Code == 20) {
      TCoordinate y;
      y.set(g);
      vertices.emplace_back(x, y);
      x = TCoordinate{};
    }
  }
  TPolylineWalk walk(m_out, (flags_of(entity) & 1) != 0);
  for (const auto& [vertex_x, vertex_y] : vertices) {
    TXyz p;
    if (point_of(vertex_x, vertex_y, elevation, p))
      walk.vertex(p);
    else
      m_out.unreadable(entity.Line, vertex_x, vertex_y, "polyline vertex");
  }
  walk.finish();
}

void TEntityPoints::end_polyline() {
  if (m_polyline) m_polyline->finish();
  m_polyline.reset();
}

// Reads every entity of the file into `out`; false, with the reason in
// `failure`, when the file cannot be read or is damaged. Stops early when
// cancelled or when there are too many points (the caller tells which).
bool read_entities(const TDxfPointOptions& options, TExtraction& out, std::set<std::string>& skipped_kinds,
                   std::string& failure) {
  try {
    TDxfEntityReader reader(options.Input_File);
    TDxfEntity entity;
    TEntityPoints entity_points(out);
    std::int64_t entities = 0;
    while (reader.Next(entity)) {
      if (Zardoz_Cancelled) break;
      if ((++entities & 0x3FF) == 0)
        Zardoz_Progress(static_cast<double>(reader.Lines_Read()), static_cast<double>(reader.Line_Count()));
      if (entity_points.Take(entity) && out.Too_Many) break;
    }
    entity_points.Finish();
    skipped_kinds = entity_points.Skipped_Kinds();
    if (reader.Stop() != TDxfStop::None) {
      failure = options.Input_File + ": " + reader.Stop_Text();
      return false;
    }
  } catch (const std::exception& error) {
    failure = error.what();
    return false;
  }
  return true;
}

// The entities and points left out, named in the run log.
void report_passed_over(const TDxfPointCounts& counts, const std::set<std::string>& skipped_kinds) {
  if (counts.Skipped_Entities > 0) {
    std::string kinds;
    for (const std::string& kind : skipped_kinds) kinds += (kinds.empty() ? "" : ", ") + kind;
    Zardoz_Show_Passed_Over(std::to_string(counts.Skipped_Entities) + " entities without points skipped (" + kinds +
                            ").");
  }
  if (counts.Unreadable > 0)
    Zardoz_Show_Passed_Over(std::to_string(counts.Unreadable) + " points without readable x and y left out.");
}

// One "x y z" line a point, replacing the file at once; false, with the
// reason reported, when it cannot be written.
bool write_text_file(const TDxfPointOptions& options, const std::vector<TXyz>& points) {
  try {
    platform::TAtomicFile file(options.Text_File);
    const std::string d(1, static_cast<char>(options.Delimiter));
    std::string text;
    for (const TXyz& p : points) {
      text += number_text(p.x) + d + number_text(p.y) + d + number_text(p.z) + "\n";
      if (text.size() > (1u << 20)) {
        file.Write(text);
        text.clear();
      }
    }
    file.Write(text);
    file.Commit();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
  return true;
}

// The drawing's points as the import layer's rows, one group of X, Y and Z
// (as the sheet writes them: six decimals for X and Y, two for Z), each row
// with the line of the entity it came from. A file that cannot be read, a
// point whose x or y does not read, too many points and a drawing without
// any point are refused whole: a sheet of the rest would pass for the
// drawing.
TRawFile read_sheet_points(const TDxfPointOptions& options, const TFormatSettings& numbers) {
  TExtraction out(options);
  std::set<std::string> skipped_kinds;
  std::string failure;
  if (!read_entities(options, out, skipped_kinds, failure)) Refuse_File(options.Input_File, failure);
  if (Zardoz_Cancelled) throw EZardozAbort();
  if (out.Too_Many)
    Refuse_File(options.Input_File, "it gives more than " + Integer_To_Grouped_Text(Point_Limit) +
                                        " points: the point spacing (DXF2XYZ LINE_DIST) is too small for this drawing");
  if (!out.Bad.empty()) {
    TRefusalList refusals(options.Input_File);
    for (const TBadPoint& bad : out.Bad) refusals.Add(static_cast<long long>(bad.line), 0, bad.field, bad.value, bad.reason);
    for (std::int64_t more = out.Counts.Unreadable - static_cast<std::int64_t>(out.Bad.size()); more > 0; --more)
      refusals.Add(0, 0, "", "", "a point without readable x and y");
    refusals.Refuse();
  }
  if (out.Points.empty())
    Refuse_File(options.Input_File, "it holds no points (no POINT, LINE, POLYLINE or LWPOLYLINE entity in its "
                                    "ENTITIES section)");
  report_passed_over(out.Counts, skipped_kinds);
  TRawFile raw;
  raw.File = options.Input_File;
  TRawGroup& group = raw.Groups.emplace_back();
  group.Name = "points";
  group.Titles = {"X", "Y", "Z"};
  // The rows above the first one the options name stay blank.
  const std::int32_t blank = std::max(options.First_Row - First_Data_Row_With_Units, 0);
  group.Rows.reserve(static_cast<std::size_t>(blank) + out.Points.size());
  for (std::int32_t k = 0; k < blank; ++k) group.Rows.emplace_back(0);
  for (const TXyz& p : out.Points) {
    TRawRow& row = group.Rows.emplace_back(static_cast<int>(p.line));
    row.Add(TRawKind::Number, p.x, Real_To_Text_Plain_Settings(6, numbers, p.x));
    row.Add(TRawKind::Number, p.y, Real_To_Text_Plain_Settings(6, numbers, p.y));
    row.Add(TRawKind::Number, p.z, Real_To_Text_Plain_Settings(2, numbers, p.z));
  }
  return raw;
}

// X, Y and Z into the columns the options name; the columns between, and
// before, stay empty.
class TDxfSheetTarget : public TDatasheetTarget {
 public:
  TDxfSheetTarget(TSuperGrid& sheet, const TDxfPointOptions& options) : TDatasheetTarget(sheet), m_options(options) {}
  bool Sheet_Columns(const TRawFile&, const TRawGroup&, std::vector<TSheetColumn>& columns) override {
    const std::int32_t place[3] = {m_options.X_Column, m_options.Y_Column, m_options.Z_Column};
    const std::int32_t last = std::max({place[0], place[1], place[2]});
    for (std::int32_t col = 2; col <= last; ++col) {
      TSheetColumn& column = columns.emplace_back();
      column.Title = std::to_string(col);
      for (int k = 0; k < 3; ++k) {
        if (place[k] != col) continue;
        column.Title = std::string(1, "XYZ"[k]);
        // Blank only in the rows above the first point.
        column.Field.Kind = TValueKind::Real;
        column.Field.Cell = k;
      }
    }
    return true;
  }

 private:
  const TDxfPointOptions& m_options;
};

bool dxf_head(std::string_view head) { return head.find('\0') == std::string_view::npos; }

TRawFile read_dxf_points(const std::string& file, const TReadOptions&) {
  TDxfPointOptions options;
  options.Input_File = file;
  return read_sheet_points(options, Local_Format_Settings());
}

}  // namespace

const TImportFormat& Dxf_Points_Format() {
  static const bool added = [] {
    Add_Import_Format({Dxf_Points_Format_Name, "dxf", &dxf_head, &read_dxf_points});
    return true;
  }();
  (void)added;
  return Import_Format(Dxf_Points_Format_Name);
}

bool Extract_DXF_Points(TSuperGrid* sheet, const TDxfPointOptions& options, TDxfPointCounts* counts) {
  Zardoz_Show_Line("Extracting points from " + options.Input_File + " file ...");
  if (!options.Text_Output) {
    if (!sheet) {
      Zardoz_Error("There is no datasheet to take the points.");
      return false;
    }
    const TFormatSettings numbers = sheet->NumericFormat;
    const std::int32_t columns[3] = {options.X_Column, options.Y_Column, options.Z_Column};
    for (const std::int32_t column : columns)
      if (column < 2 || column >= TSuperGrid::Max_Columns) {
        Zardoz_Error("The points' columns (DXF2XYZ X_COLUMN, Y_COLUMN, Z_COLUMN) must be data columns, 2 to " +
                     std::to_string(TSuperGrid::Max_Columns - 1) + ".");
        return false;
      }
    TImportReport report(options.Input_File);
    TDxfSheetTarget target(*sheet, options);
    const TImportOutcome outcome = Import_Into_Sheet(Dxf_Points_Format(), options.Input_File, target, {}, report,
                                                     [&] { return read_sheet_points(options, numbers); });
    if (!outcome.Imported) return false;
    if (counts) counts->Written = static_cast<std::int64_t>(outcome.Rows_Written);
    Zardoz_Show_Line(std::to_string(target.Rows_Written()) + " rows of points.");
    return true;
  }
  TExtraction out(options);
  std::set<std::string> skipped_kinds;
  std::string failure;
  if (!read_entities(options, out, skipped_kinds, failure)) {
    Zardoz_Error(failure);
    return false;
  }
  if (Zardoz_Cancelled) {
    Zardoz_Show_Aborted();
    return false;
  }
  if (out.Too_Many) {
    Zardoz_Error("More than " + Integer_To_Grouped_Text(Point_Limit) +
                 " points: the point spacing is too small for this drawing. Nothing was written.");
    return false;
  }
  report_passed_over(out.Counts, skipped_kinds);
  if (!write_text_file(options, out.Points)) return false;
  out.Counts.Written = static_cast<std::int64_t>(out.Points.size());
  if (counts) *counts = out.Counts;
  return true;
}
