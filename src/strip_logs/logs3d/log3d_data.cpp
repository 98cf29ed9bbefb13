// The data tracks of a 3D log: interval and time-interval values as tubes,
// cylinders, spheres or oblates, point values as a filled curve, a trace
// and discs.

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/extraction/borehole_extractors.h"
#include "strip_logs/logs3d/borehole_object_3d.h"
#include "strip_logs/logs3d/log3d_state.h"
#include "scene3d_output/writer/s3d_object.h"

namespace log3d_data {

// Draws one data track of a 3D borehole log into the scene: plot_idata for values that span a
// depth interval, plot_pdata for values at a single depth. Both extract the track's samples as
// particles, place them on the borehole path, and move each shape sideways by the column's offset
// direction. The small functions in log3d_data turn a value into a size within the column radius,
// or into a colour. The column edges and radius must already be in scene units, and the track's
// Min, Max and Range filled in, before either method runs.
xyz_type xyz(const TWormRec& p) { return {p.x, p.y, p.z}; }

// The bar size of an interval value, as a part of the column radius.
double idata_size(const borehole_object_3d::idata_type& rec, TBargraphScale* scale, double v, double radius) {
  // With Min 0, Range 200 and a radius of 4, a value of 50 gives a fraction of 0.25 and a size of
  // 1. The fraction is not bounded here: a value below Min gives a negative size, and without clip
  // a value above Max gives more than the radius.
  const TData_Info& info = rec.Info;
  double fraction = 0;
  if (info.Scale_Type == Automatic_Scale_Type || info.Scale_Type == Manual_Scale_Type) {
    if (rec.clip && v > info.Max) v = info.Max;
    // A flat range would divide by zero, so such a track gets size 0.
    if (std::fabs(info.Range) <= 1E-7) return 0;
    if (info.Logarithmic) v = Signed_Log10(v);
    fraction = (v - info.Min) / info.Range;
  } else if (info.Scale_Type == Table_Scale_Type && scale) {
    // The scale table answers in percent of the column radius, so 50 means half of it.
    fraction = scale->Size(v) * 0.01;
  }
  return fraction * radius;
}

// The colour of an interval value; false when a colour table holds no
// range for it.
bool idata_colour(const borehole_object_3d::idata_type& rec, TMinMaxColor* table, double v, TColor& colour) {
  const TData_Info& info = rec.Info;
  switch (rec.bargraph.fill_style) {
    case Monochrome_Fill_Scheme: colour = rec.bargraph.fill_color; return true;
    case Cold_To_Hot_Fill_Scheme: {
      if (v > info.Max) v = info.Max;
      // Zero and negative values have no logarithm and are coloured as if it were 0.
      if (info.Logarithmic) v = v > 0 ? std::log10(v) : 0;
      colour = Spectrum_Color(v, info.Min, info.Range);
      return true;
    }
    case Table_Based_Fill_Scheme: {
      bool found = false;
      // Without a table found stays false, and the caller leaves the interval out.
      colour = table ? table->Color(v, found) : clBlack;
      return found;
    }
    default: colour = clBlack; return true;
  }
}

// Negative logarithms are raised to 0 before Min is subtracted. The result is a part of the
// radius, so callers double it to span the column's full width.
double pdata_size(const TData_Info& info, double v, double radius) {
  if (std::fabs(info.Range) <= 1E-7) return 0;
  if (info.Logarithmic) {
    v = Signed_Log10(v);
    if (v < 0) v = 0;
  }
  return (v - info.Min) / info.Range * radius;
}

}  // namespace log3d_data

// Both tables are loaded before the group is created, so a table that fails to load leaves no
// empty frame in the scene. One pass over the particles then adds a shape and, if wanted, a label
// for each interval.
void borehole_object_3d::plot_idata(pugi::xml_node parent, const std::string& title, const log_type& column_in,
                                    const idata_type& rec_in, bool time_data) {
  using namespace log3d_data;
  const log_type column = column_in;
  const idata_type rec = rec_in;
  std::unique_ptr<TBargraphScale> scale;
  if (rec.Info.Scale_Type == Table_Scale_Type) {
    try {
      scale = std::make_unique<TBargraphScale>();
      scale->Load(rec.scale_table_name, &dm->ADOConnection1);
      scale->Open();
    } catch (const std::exception& e) {
      Zardoz_Error(e.what());
      return;
    }
  }
  std::unique_ptr<TMinMaxColor> colours;
  if (rec.bargraph.fill_style == Table_Based_Fill_Scheme) {
    try {
      colours = std::make_unique<TMinMaxColor>();
      colours->Load(rec.bargraph.color_table, &dm->ADOConnection1);
      colours->Open();
    } catch (const std::exception&) {
      return;  // a colour table that does not load leaves the track out without a word
    }
  }
  // The frame is drawn before the values are extracted, so a track without data still shows its
  // column.
  pugi::xml_node group = S3D->group(parent, title);
  plot_column_frame(group, column, true, true);
  pugi::xml_node shapes;
  switch (rec.bargraph.shape) {
    case 1: shapes = S3D->cylinders_start(group, "Tubes", true); break;
    case 2: shapes = S3D->cylinders_start(group, "Cylinders", true); break;
    case 3: shapes = S3D->Spheres_Start(group, "Spheres"); break;
    case 4: shapes = S3D->Spheres_Start(group, "Oblates"); break;
    default: break;
  }
  TParticles values;
  bool extracted = false;
  try {
    extracted = Extract_IData_Particles(time_data ? TData_Particles : IData_Particles, true, b->name, rec.Info.Track,
                                        extract_all_g_data, rec.G_Filter, false, values);
  } catch (const EOvError& e) {
    // An extraction error is logged and ends only this track: extracted stays false and the test
    // below returns.
    Zardoz_Log_Line(e.what());
  }
  if (!extracted || values.Population == 0) return;
  pugi::xml_node labels;
  if (column.label_intervals) labels = S3D->group(group, "Interval Labels");
  for (std::int32_t k = 0; k < values.Population; ++k) {
    const TParticle p = values.Get_Particle(k);
    const double t = p.D1, bottom = p.D2, v = p.G;
    TWormRec lower = path_point(bottom), upper = path_point(t);
    bool changed = false;
    // An interval that the clipping rejects gets neither shape nor label.
    if (!clip_interval(lower, upper, changed)) continue;
    const TWormRec C{(lower.x + upper.x) / 2, (lower.y + upper.y) / 2, (lower.z + upper.z) / 2, 0, 0, 0};
    TColor colour = clBlack;
    // A value outside the colour table is skipped whole, label included.
    if (!idata_colour(rec, colours.get(), v, colour)) continue;
    const double s = idata_size(rec, scale.get(), v, column.radius);
    const double a = column.offset_direction;
    switch (rec.bargraph.shape) {
      case 1: {
        // A tube lies across the column, starting at one edge, and its length shows the value. The
        // factor 2 is there because the column is two radii wide: with edges at 6 and 14 and a
        // size of 1, it runs from 6 to 8, or from 14 to 12 in the other direction.
        const TWormRec start = moved(C, a, rec.tube_left_to_right ? column.left : column.right);
        const TWormRec end =
            moved(C, a, rec.tube_left_to_right ? column.left + 2 * s : column.right - 2 * s);
        // Half the interval's depth extent is the tube's radius, so 10 to 14 gives 2 and the tube
        // fills its interval.
        S3D->cylinders_add(shapes, colour, xyz(start), xyz(end), std::fabs(bottom - t) / 2);
        break;
      }
      case 2: plot_interval(shapes, column, t, bottom, colour, s, true, false, "", 2, true); break;
      case 3:
      case 4: {
        // The straight distance between the interval's ends is the oblate's second size; a sphere
        // passes its value size twice instead.
        const double chord = std::sqrt((upper.x - lower.x) * (upper.x - lower.x) +
                                       (upper.y - lower.y) * (upper.y - lower.y) +
                                       (upper.z - lower.z) * (upper.z - lower.z));
        S3D->Spheres_Add(shapes, xyz(moved(C, a, column.offset_distance)), colour, s,
                         rec.bargraph.shape == 3 ? s : chord);
        break;
      }
      default: break;
    }
    if (column.label_intervals) {
      // A tube's label goes with the edge the tube starts from; other shapes use the middle
      // setting.
      const int side = rec.bargraph.shape == 1 ? (rec.tube_left_to_right ? 0 : 2) : 1;
      plot_interval_label(labels, column, side, Real_To_Text(rec.decimals, v), t, bottom, 2);
    }
  }
}

// Settles the value range first, because the filled curve, the trace and the discs all read it,
// then draws whichever of the three the design asks for.
void borehole_object_3d::plot_pdata(pugi::xml_node parent, const std::string& title, const log_type& column_in,
                                    const pdata_type& rec_in) {
  using namespace log3d_data;
  const log_type column = column_in;
  // A working copy, since the limits are changed below; the caller's record keeps its own.
  pdata_type rec = rec_in;
  TParticles values;
  bool extracted = false;
  try {
    extracted = Extract_PData_Particles(true, b->name, rec.Info.Track, extract_all_g_data, rec.G_Filter, false, values);
  } catch (const EOvError& e) {
    Zardoz_Log_Line(e.what());
  }
  // Unlike the interval tracks, an empty point track returns before its group and frame exist.
  if (!extracted || values.Population == 0) return;
  TData_Info& info = rec.Info;
  if (info.Scale_Type == Automatic_Scale_Type) {
    if (info.Logarithmic) {
      // The range scan has already turned a logarithmic track's limits
      // into base-10 logarithms: widening them to whole decades is a floor
      // and a ceiling; another logarithm would squeeze the scale and push
      // the curve beyond the column.
      info.Min = std::floor(info.Min);
      info.Max = std::ceil(info.Max);
    } else if (!(rec.discs && rec.disc_color_scheme == Cold_To_Hot_Fill_Scheme)) {
      // Discs coloured cold to hot skip this step, so their spectrum runs over the unwidened
      // limits.
      Snap_Range_To_Decade(info.Min, info.Max);
    }
  } else if (info.Scale_Type == Manual_Scale_Type) {
    // Manual limits are widened to whole numbers: 0.2 to 7.5 becomes 0 to 8.
    info.Min = std::floor(info.Min);
    info.Max = std::ceil(info.Max);
  }
  // Equal limits are stretched to include zero: 5 and 5 become 0 to 5, -3 and -3 become -3 to 0,
  // and 0 and 0 become 0 to 1.
  if (std::fabs(info.Max - info.Min) <= 1E-7) {
    if (info.Max > 0)
      info.Min = 0;
    else if (info.Max < 0)
      info.Max = 0;
    else
      info.Max = 1;
  }
  // Must follow every change to the limits, as sizes and colours are both scaled by Range.
  info.Range = info.Max - info.Min;

  pugi::xml_node group = S3D->group(parent, title);
  plot_column_frame(group, column, true, true);
  const double a = column.offset_direction;
  // For limits 0 to 100 and edges at 6 and 14, a value of 25 lands at 8, a quarter of the way
  // across; reversed, it lands at 12.
  auto curve_point = [&](const TWormRec& on_path, double v) {
    const double s = pdata_size(info, v, column.radius);
    return moved(on_path, a, rec.reverse ? column.right - 2 * s : column.left + 2 * s);
  };
  if (rec.fill_style != 0) {
    pugi::xml_node band = S3D->trilist_start(group, "Filled Curve", rec.fill_color);
    for (std::int32_t k = 0; k < values.Population; ++k) {
      const TParticle p = values.Get_Particle(k);
      const TWormRec on_path = path_point(p.D3);
      if (!clip_point(on_path)) continue;
      // Vertices go in pairs, column edge then curve. A clipped sample drops both, which keeps the
      // pairing intact.
      S3D->vertex(band, xyz(moved(on_path, a, rec.reverse ? column.right : column.left)));
      S3D->vertex(band, xyz(curve_point(on_path, p.G)));
    }
  }
  if (rec.plot_line) {
    pugi::xml_node trace = S3D->polyline(group, "Log Trace", rec.line_type);
    for (std::int32_t k = 0; k < values.Population; ++k) {
      const TParticle p = values.Get_Particle(k);
      const TWormRec on_path = path_point(p.D3);
      if (!clip_point(on_path)) continue;
      S3D->vertex(trace, xyz(curve_point(on_path, p.G)));
    }
  }
  if (!rec.discs) return;
  std::unique_ptr<TMinMaxColor> colours;
  if (rec.disc_color_scheme == Table_Based_Fill_Scheme) {
    try {
      colours = std::make_unique<TMinMaxColor>();
      colours->Load(rec.disc_color_table, &dm->ADOConnection1);
      colours->Open();
    } catch (const std::exception&) {
      return;  // no discs, without a word, when their colour table does not load
    }
  }
  pugi::xml_node discs = S3D->cylinders_start(group, "Discs", true);
  double thickness = rec.disc_thickness;
  // The smallest gap between neighbouring samples keeps discs from overlapping. Depths 10, 10.5,
  // 10.5 and 12 give 0.5; the repeated depth is ignored, as it would make the discs flat.
  if (rec.disc_auto_thick) {
    thickness = 1E27;
    for (std::int32_t k = 1; k < values.Population; ++k) {
      const double gap = std::fabs(values.Get_Particle(k).D3 - values.Get_Particle(k - 1).D3);
      if (gap > 1E-6) thickness = std::min(thickness, gap);
    }
    // No usable gap was found, as with a single sample.
    if (thickness > 1E26) thickness = 1;
  }
  // Half the thickness, applied above and below the sample; a negative setting falls back to 0.5.
  const double h = thickness < 0 ? 0.5 : thickness / 2;
  for (std::int32_t k = 0; k < values.Population; ++k) {
    const TParticle p = values.Get_Particle(k);
    double v = p.G;
    TColor colour = rec.disc_color;
    if (rec.disc_color_scheme == Cold_To_Hot_Fill_Scheme) {
      if (info.Logarithmic) {
        if (v <= 0) continue;
        v = Signed_Log10(v);
      }
      if (v > info.Max) v = info.Max;
      colour = Spectrum_Color(v, info.Min, info.Range);
    } else if (rec.disc_color_scheme == Table_Based_Fill_Scheme) {
      bool found = false;
      // The table is loaded whenever this scheme is set, since a failed load has already returned.
      colour = colours->Color(v, found);
      if (!found) continue;
    }
    // The size comes from the raw p.G, not from v, which may already be a logarithm or cut to Max;
    // pdata_size takes the logarithm itself.
    const double radius = rec.disc_no_scale ? column.radius : pdata_size(info, p.G, column.radius);
    plot_interval(discs, column, p.D3 - h, p.D3 + h, colour, radius, true, false, "", 2, true);
  }
}
