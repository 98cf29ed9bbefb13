// The well-construction column and its captions, drawn from one element
// list: casings, screens, seals and fills as shapes whose widths follow
// their diameters, annular elements as two walls.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/text_conversions.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/strip_log_rows.h"
#include "strip_logs/strip_log_state.h"

namespace strip_log_construction {

struct construction_type {
  double d1 = 0, d2 = 0, d3 = 0, d4 = 0;
  double x1 = 0, x2 = 0, x3 = 0;
  TColor background = clWhite, foreground = clBlack;
  std::int32_t pattern_number = 0;
  std::int32_t thickness = 1;
  double pattern_density = 3;
  bool include_caption = false;
  std::string caption;
  double half_block = 0;  // from its middle line to its first or last, when wrapped
};

// The quicksort of the list, the middle element's key as pivot.
template <typename Key>
void Sort_Elements(std::vector<construction_type>& a, int lo, int hi, Key key) {
  int i = lo, j = hi;
  const double pivot = key(a[(lo + hi) / 2]);
  do {
    while (key(a[i]) < pivot) ++i;
    while (key(a[j]) > pivot) --j;
    if (i <= j) {
      std::swap(a[i], a[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) Sort_Elements(a, lo, j, key);
  if (i < hi) Sort_Elements(a, i, hi, key);
}

double Field_Or(TClientDataSet& rows, const char* name, double fallback, bool& present) {
  TField* f = rows.FindField(name);
  present = f && !f->IsNull();
  return present ? f->AsFloat() : fallback;
}

}  // namespace strip_log_construction

// The well-construction column and its captions, drawn in stages: the
// borehole's rows, the elements they make, the shapes and the captions.
class borehole_object_2d::TConstruction_Column {
 public:
  explicit TConstruction_Column(borehole_object_2d& log)
      : m_log(log),
        m_shapes(log.Column[8]),
        m_captions(log.Column[9]),
        m_side(m_captions.left > m_shapes.left),
        m_offset(log.Top_Offset("WellConstruction")) {}

  void draw() {
    std::vector<strip_log_construction::construction_type> list = elements(borehole_rows());
    if (list.empty()) return;
    if (m_shapes.Visible) draw_shapes(list);
    if (m_captions.Visible) draw_captions(list);
  }

 private:
  using construction_type = strip_log_construction::construction_type;
  struct TRow {
    bool has1, has2;
    double depth1, depth2, dia1, dia2, offset;
    int type;
    std::string comment;
  };

  // The borehole's construction rows, their depths as the log measures them.
  std::vector<TRow> borehole_rows() const {
    using strip_log_construction::Field_Or;
    TClientDataSet& rows = *m_log.Construction_data;
    std::vector<TRow> mine;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      if (rows.FieldByName("BhId").AsInteger() != m_log.s->bh_id) continue;
      TRow r{};
      bool present = false;
      r.depth1 = Field_Or(rows, "Depth1", 0, r.has1);
      r.depth2 = Field_Or(rows, "Depth2", 0, r.has2);
      r.dia1 = Field_Or(rows, "Diameter1", 0, present);
      r.dia2 = Field_Or(rows, "Diameter2", 0, present);
      r.offset = Field_Or(rows, "Offset", 0, present);
      r.type = static_cast<int>(rows.FieldByName("WellConstTypeId").AsInteger());
      if (TField* f = rows.FindField("Comment")) r.comment = f->AsString();
      if (r.has1) r.depth1 = dm->Compute_Z(r.depth1);
      if (r.has2) r.depth2 = dm->Compute_Z(r.depth2);
      mine.push_back(r);
    }
    return mine;
  }

  // The shapes of the rows, widths scaled by the largest diameter: one
  // across the column's middle, or two walls of an annular element.
  std::vector<construction_type> elements(const std::vector<TRow>& mine) const {
    const double o = m_offset, W = m_shapes.width;
    double D = 0;
    for (const TRow& r : mine) D = std::max({D, r.dia1, r.dia2});
    const int n = static_cast<int>(mine.size());
    std::vector<construction_type> list;
    // Without any diameter there is nothing to scale the shapes by: they
    // would divide by zero, so such a borehole draws no construction.
    if (!(D > 0)) return list;
    for (int i = 0; i < n; ++i) {
      const TRow& r = mine[i];
      double top = 0, base = 0;
      if (r.has1 && r.has2) {
        top = r.depth1 - o;
        base = r.depth2 - o;
      } else if (r.has1 && i == n - 1) {
        top = r.depth1 - o;
        base = m_log.s->td;
      } else if (r.has2) {
        top = 0;
        base = r.depth2 - o;
      } else {
        continue;
      }
      base = std::min(base, m_log.s->td);
      if (!dm->load_well_const_unit(r.type)) continue;
      const TStrip_Log_Fill f = Strip_Log_Fill_Of(dm->qWellConstTypeValues);
      const double r1 = W * r.dia1 / D * 0.5, r2 = W * r.dia2 / D * 0.5, sh = r.offset / D * W;
      const double m = m_shapes.Midpoint;
      const std::string caption = caption_of(r);
      auto add = [&](double a, double b, bool with_caption) {
        construction_type e;
        e.d1 = top;
        e.d2 = base;
        e.d3 = e.d4 = (top + base) / 2;
        e.x1 = a;
        e.x2 = b;
        e.x3 = (a + b) / 2;
        e.background = f.fill.Background;
        e.foreground = f.fill.Foreground;
        e.pattern_number = f.fill.Number;
        e.thickness = f.thick;
        e.pattern_density = f.fill.Size;
        e.include_caption = with_caption;
        e.caption = caption;
        list.push_back(e);
      };
      if (r1 < 1E-4) {
        add(m - r2 + sh, m + r2 + sh, true);
      } else {
        add(m - r2 + sh, m - r1 + sh, !m_side);
        add(m + r1 + sh, m + r2 + sh, m_side);
      }
    }
    return list;
  }

  // A row's caption: its depths, thickness and comment as the design asks.
  // A last row open at its base reaches the total depth, and its caption
  // says so rather than showing an empty base.
  std::string caption_of(const TRow& r) const {
    std::string caption;
    if (!r.has1) return caption;
    const double o = m_offset;
    const double b = r.has2 ? r.depth2 - o : m_log.s->td;
    if (m_log.construction_text.plot_depths) caption += Real_To_Text(3, r.depth1 - o) + "-" + Real_To_Text(3, b) + ": ";
    if (m_log.construction_text.plot_thicknesses) caption += Real_To_Text(3, std::fabs((r.depth1 - o) - b)) + ": ";
    if (m_log.construction_text.plot_keywords) caption += r.comment;
    return caption;
  }

  void draw_shapes(std::vector<construction_type>& list) {
    const int last = static_cast<int>(list.size()) - 1;
    strip_log_construction::Sort_Elements(list, 0, last, [](const construction_type& e) { return e.d2; });
    for (const construction_type& e : list) {
      if (std::fabs(e.d1 - e.d2) <= 1E-7) {
        m_log.Line_Between(LType{}, e.x1, e.d1, e.x2, e.d2);
        continue;
      }
      const pattern_rec fill{e.pattern_number, e.pattern_density, e.background, e.foreground, e.thickness};
      m_log.Fill_Interval(e.x2, e.x1, e.d1, e.d2, fill, e.thickness, m_log.construction_no_pat_border);
    }
    m_log.Column_Frame(8, "", false);
  }

  void draw_captions(std::vector<construction_type>& list) {
    const column_type& c9 = m_captions;
    m_log.Column_Frame(9, "", false);
    const int last = static_cast<int>(list.size()) - 1;
    strip_log_construction::Sort_Elements(list, 0, last, [](const construction_type& e) { return e.d3; });
    const double fsize = m_log.construction_text.font.size;
    const double b = 0.1 * fsize / m_log.exaggeration;
    // Captions are wrapped into their column like any interval text: from
    // half a font size in, within the rest of the column's width. A caption
    // of several lines is centred on its depth, and the captions below it
    // move down past its last line.
    const double caption_left = c9.left + 0.5 * fsize, caption_width = c9.width - 0.5 * fsize;
    const bool rotated = std::fabs(m_log.construction_text.font.angle - 90) > 1E-7;
    for (construction_type& e : list) {
      if (!e.include_caption || e.caption.empty()) continue;
      double w = 0, h = 0;
      m_log.Text_Size(e.caption, fsize, w, h);
      const std::size_t n = m_log.Wrap_Lines(e.caption, fsize, !rotated, caption_width - 0.5 * fsize).size();
      e.half_block = 0.5 * static_cast<double>(n - 1) * 1.2 * h;
    }
    double prev = 0, prev_below = 0;
    for (construction_type& e : list) {
      if (!e.include_caption) continue;
      const double above = e.half_block;
      if (e.d4 - above - b < prev + prev_below + b) {
        e.d3 += 0.1 * fsize;
        e.d4 = prev + prev_below + fsize / m_log.exaggeration + above;
      }
      prev = e.d4;
      prev_below = above;
    }
    for (const construction_type& e : list) {
      if (!e.include_caption || e.caption.empty() || !m_log.Inside_Snip(m_log.Elevation_At(e.d4))) continue;
      if (m_shapes.Visible) {
        const double q = m_side ? c9.left + 0.5 * fsize : c9.right + 0.5 * fsize;
        xy_type a{0, 0}, t{0, 0};
        if (m_log.Point_At(e.x3, e.d3, a) && m_log.Point_At(q, e.d4, t))
          m_log.s->doc->Save_Line(m_log.s->layer, LType{psSolid, 1, clBlack}, a.x, a.y, t.x, t.y, true);
      }
      m_log.Text_Block_At(e.caption, caption_left, caption_width, e.d4, m_log.construction_text.font);
    }
  }

  borehole_object_2d& m_log;
  const column_type& m_shapes;
  const column_type& m_captions;
  const bool m_side;
  const double m_offset;
};

void borehole_object_2d::plot_construction() { TConstruction_Column(*this).draw(); }
