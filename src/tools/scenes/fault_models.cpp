/*
 * Turns dips into fault surfaces, either as nodes set to 1 in a block model or as triangles added
 * to a list. Sheet_Ribbon_Edges supplies the edges of a sheet's ribbon, Fault_Strip picks the two
 * that bound the surface, and the strip is then taken segment by segment. Both outputs share one
 * width test, so they skip the same segments. For listed files, each row's sheet goes to one of
 * the single-sheet classes, which add to a model or list held by reference, so several faults
 * build up in one result.
 */
#include "tools/scenes/fault_models.h"

#include <cmath>

#include "core/angles.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/search/fault_triangles.h"
#include "tools/scenes/scene_geometry.h"

namespace {

// Points nearer than this are taken as one.
constexpr double Same_Point = 1E-7;

double apart(const xyz_type& a, const xyz_type& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
}

// A segment without width at its start, or whose up edge does not move,
// has no strip.
bool strip_segment_has_width(const TFaultStrip& strip, std::size_t i) {
  // These are two sides of the triangle Down[i], Up[i], Up[i + 1]; if either vanishes, that
  // triangle has no area. Up[i + 1] is read here, so callers must stop one index before the end.
  return apart(strip.Down[i], strip.Up[i]) > Same_Point && apart(strip.Up[i], strip.Up[i + 1]) > Same_Point;
}

// Points beyond the grid are dropped, so a strip may reach past the model's edges.
void mark(TSolid& model, const xyz_type& p) {
  const std::int32_t i = model.x_loc(p.X), j = model.y_loc(p.Y), k = model.z_loc(p.Z);
  if (model.Inside(i, j, k)) model.model[i][j][k] = 1.0f;
}

}  // namespace

TFaultStrip Fault_Strip(const TRibbonEdges& edges, const TDipRibbonOptions& options) {
  // With neither side projected both edges are the centre line, and no segment passes the width
  // test.
  return {options.Project_Down_Dip ? edges.Down_Dip : edges.Centre,
          options.Project_Up_Dip ? edges.Up_Dip : edges.Centre};
}

void Mark_Fault_Strip(const TFaultStrip& strip, TSolid& model) {
  const double hx = model.x_spacing / 2, hz = model.z_spacing / 2;
  // A flat model has no spacing to step by: one step then crosses the strip.
  const auto step_of = [](double half, double length) { return half > 0 ? half : std::max(length, 1.0); };
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
  // strip.
  for (std::size_t i = 0; i + 1 < strip.Down.size(); ++i) {
    if (!strip_segment_has_width(strip, i)) continue;
    const xyz_type& p0 = strip.Down[i];
    const xyz_type& p1 = strip.Down[i + 1];
    double a0 = 0, i0 = 0, l0 = 0, a1 = 0, i1 = 0, l1 = 0;
    Segment_Azimuth_Inclination(p0, strip.Up[i], a0, i0, l0);
    Segment_Azimuth_Inclination(p1, strip.Up[i + 1], a1, i1, l1);
    // On a flat model with sides of 7 and 3 this is 7, so the walk visits s = 0 and s = 7. The
    // step must stay above zero or the loop below would not end.
    const double across = step_of(hz, std::max(l0, l1));
    for (std::int64_t n = 0;; ++n) {
      const double s = static_cast<double>(n) * across;
      // The walk goes on until both sides are used up, the shorter one waiting at its end. With l0
      // = 10, l1 = 4 and a step of 5, a lies at 0, 5, 10 and b at 0, 4, 4.
      if (s > l0 && s > l1) break;
      const xyz_type a = Moved_Along(p0, a0, i0, std::min(s, l0));
      const xyz_type b = Moved_Along(p1, a1, i1, std::min(s, l1));
      double a2 = 0, i2 = 0, l2 = 0;
      Segment_Azimuth_Inclination(a, b, a2, i2, l2);
      const double along = step_of(hx, l2);
      for (std::int64_t m = 0;; ++m) {
        const double t = static_cast<double>(m) * along;
        // The test follows t = 0, so a line of no length still marks its one point.
        if (t > l2) break;
        mark(model, Moved_Along(a, a2, i2, t));
      }
    }
  }
}

// --- Per sheet -----------------------------------------------------------------------------

TGU_Single_Fault_Model::TGU_Single_Fault_Model(TSuperGrid& datasheet, const TDipRibbonOptions& options,
                                               TSolid& model)
    : TDataGator(undefined_command, false, datasheet), m_options(options), m_model(model) {}

bool TGU_Single_Fault_Model::Process() {
  TRibbonEdges edges;
  if (!Sheet_Ribbon_Edges(op_type, GatorGrid, m_options, edges)) return false;
  // The marks are made before the base class's Process runs, so they stay in the model if that
  // returns false.
  Mark_Fault_Strip(Fault_Strip(edges, m_options), m_model);
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

TSingle_Fault::TSingle_Fault(TSuperGrid& datasheet, const TDipRibbonOptions& options,
                             TFault_Triangle_List& triangles)
    : TDataGator(undefined_command, false, datasheet), m_options(options), m_triangles(triangles) {}

bool TSingle_Fault::Process() {
  TRibbonEdges edges;
  if (!Sheet_Ribbon_Edges(op_type, GatorGrid, m_options, edges)) return false;
  const TFaultStrip strip = Fault_Strip(edges, m_options);
  for (std::size_t i = 0; i + 1 < strip.Down.size(); ++i) {
    if (!strip_segment_has_width(strip, i)) continue;
    // The two triangles share the diagonal from Down[i] to Up[i + 1] and run round the segment in
    // the same sense.
    m_triangles.Add(strip.Down[i], strip.Up[i], strip.Up[i + 1]);
    m_triangles.Add(strip.Down[i], strip.Up[i + 1], strip.Down[i + 1]);
  }
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

// --- Listed files --------------------------------------------------------------------------

TGU_Multi_Fault::TGU_Multi_Fault(TSuperGrid& datasheet, std::int32_t file_column, const TDipRibbonOptions& options,
                                 TSolid* model, TFault_Triangle_List* triangles)
    : TDataGator(undefined_command, false, datasheet),
      m_file_column(file_column),
      m_options(options),
      m_model(model),
      m_triangles(triangles) {}

bool TGU_Multi_Fault::Process() {
  // File must be tied to its column before the rows are processed, because Process_Row reads
  // File.Value.
  if (!DefCol(File, m_file_column, true)) return false;
  if (!TDataGator::Process()) return false;
  Finalize();
  return true;
}

// The model takes precedence when both a model and a triangle list were given.
void TGU_Multi_Fault::Process_Row() {
  TSuperGrid sheet(Generic_Personality);
  if (!sheet.XML_Load(File.Value)) {
    Field_Error("File", File.Value, GatorRow);
    return;
  }
  // A file of too few dips has said so and adds nothing; the others go on.
  if (m_model)
    TGU_Single_Fault_Model(sheet, m_options, *m_model).Process();
  else if (m_triangles)
    TSingle_Fault(sheet, m_options, *m_triangles).Process();
}
