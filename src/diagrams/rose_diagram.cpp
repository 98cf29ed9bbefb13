/*
 * Builds rose diagrams from bearings, line endpoints or the facets of a grid surface. Each source
 * is first turned into a list of TLineation; create_rosegram then filters it, computes the vector
 * mean, sorts the bearings into classes, chooses the scale and draws into S2D. These steps pass
 * their results through members of rose_object, such as filtered, classes and scale_maximum, so
 * their order matters. The plot is centred on (500, 500) with a rim radius of 500, and angles are
 * azimuths in degrees, clockwise from north. The grid analysis also uses filter and
 * vector_statistics without drawing anything.
 */
#include "diagrams/rose_diagram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/angles.h"
#include "core/file_utilities.h"
#include "core/plane_orientation.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "diagrams/lineation_extractor.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"

namespace rose_detail {

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;

// The von Mises concentration k whose A1(k) = I1(k) / I0(k) is r, found by
// halving (A1 rises from 0 towards 1).
double inverse_a1(double r) {
  if (r <= 0) return 0;
  // The upper limit doubles until it brackets r. A1 stays below 1, so r has to be below 1 as well;
  // the table asks for 0.99 at most.
  double low = 0, high = 1;
  auto a1 = [](double k) { return std::cyl_bessel_i(1.0, k) / std::cyl_bessel_i(0.0, k); };
  while (a1(high) < r) high *= 2;
  // 200 halvings are more than a double can resolve, so the interval has shrunk to rounding level
  // and no tolerance test is needed.
  for (int n = 0; n < 200; ++n) {
    const double mid = (low + high) / 2;
    (a1(mid) < r ? low : high) = mid;
  }
  return (low + high) / 2;
}

// Entry n belongs to r = n / 100. Entries below 0.90 are rounded to five decimals, the others to
// four.
std::array<double, 100> concentration_table() {
  std::array<double, 100> table{};
  for (int n = 0; n < 100; ++n) {
    const double scale = n < 90 ? 1E5 : 1E4;
    table[static_cast<std::size_t>(n)] = std::round(inverse_a1(n / 100.0) * scale) / scale;
  }
  // The published table that users compare against carries these values.
  table[60] = 1.51547;
  table[94] = 8.6104;
  table[95] = 10.2716;
  table[96] = 12.7661;
  table[97] = 16.9226;
  table[98] = 25.2522;
  table[99] = 50.2421;
  return table;
}

// Drops the decimal of whole numbers: 45 gives "45" and 22.5 gives "22.5". The tolerance keeps a
// sum such as 44.99999999 from being written with a decimal.
std::string whole_or_one(double value) {
  return Real_To_Text(std::fabs(value - std::round(value)) <= 1E-7 ? 0 : 1, value);
}

// Sine goes with x and cosine with y because azimuths start at north and turn clockwise: radius
// 100 at azimuth 90 gives (600, 500).
xy_type along(double radius, double azimuth) {
  return {500 + radius * std::sin(azimuth * degree), 500 + radius * std::cos(azimuth * degree)};
}

}  // namespace rose_detail

namespace rd = rose_detail;

// Looks up the nearest hundredth without interpolating: 0.634 uses entry 63. Values from about
// 0.995 round to 100 and are clamped to the last entry, 99. The table is computed once, on the
// first call.
double Von_Mises_Concentration(double r_magnitude) {
  static const std::array<double, 100> table = rd::concentration_table();
  const long index = std::clamp(std::lrint(r_magnitude * 100), 0L, 99L);
  return table[static_cast<std::size_t>(index)];
}

// The numbering 1 to 4 must match the order of the statistics arrays in scale() and draw_petals(),
// or petals would be measured against the maximum of another quantity.
double rose_object::class_value(const TRose_Class& c) const {
  switch (diagram_type) {
    case 1: return c.count;
    case 2: return c.count_percent;
    case 3: return c.length;
    default: return c.length_percent;
  }
}

// Fills filtered and total_length from the lineations that pass the limits. Each line is taken by
// value, so folding and rotating leave the caller's list unchanged. The azimuth sectors are tested
// before the rotation and therefore refer to the bearings as measured.
void rose_object::filter(const std::vector<TLineation>& lineations) {
  filtered.clear();
  total_length = 0;
  for (TLineation line : lineations) {
    // An axis has two equal ends, so 200 is folded to 20. Exactly 180 stays as it is.
    if (bidirectional && line.Bearing > 180) line.Bearing -= 180;
    if (rose_type == 2 && ((min_length_filter && line.Length < length_filter_min) ||
                           (max_length_filter && line.Length > length_filter_max)))
      continue;
    if (!Direction_In_Sectors(bidirectional, azimuth_filter_1, azimuth_filter_2, line.Bearing, azimuth_filter_min_1,
                              azimuth_filter_max_1, azimuth_filter_min_2, azimuth_filter_max_2))
      continue;
    if (rotate_data) {
      // One turn is added or taken off at most, which covers rotations between -360 and 360: 350
      // turned by 20 becomes 10. Axes are folded once more, since 170 turned by 20 gives 190,
      // which is the axis 10.
      line.Bearing += rotation_amount;
      if (line.Bearing > 360) line.Bearing -= 360;
      if (line.Bearing < 0) line.Bearing += 360;
      if (bidirectional && line.Bearing >= 180) line.Bearing -= 180;
    }
    filtered.push_back(line);
    total_length += line.Length;
  }
}

// Computes the mean direction, its strength r_magnitude and the confidence angle from filtered, so
// filter has to run first. Each lineation is a vector of length 1, or of its own length when
// rose_type is 2.
void rose_object::vector_statistics() {
  double s_sin = 0, s_cos = 0;
  for (const TLineation& line : filtered) {
    // Axes are averaged at twice their angle, so that both ends point the same way. Axes 10 and
    // 170 become 20 and 340 and average to north, where the plain mean would be 90, at right
    // angles to the trend.
    const double t = (bidirectional ? 2 * line.Bearing : line.Bearing) * rd::degree;
    const double weight = rose_type == 2 ? line.Length : 1;
    s_sin += weight * std::sin(t);
    s_cos += weight * std::cos(t);
  }
  const double R = std::sqrt(s_cos * s_cos + s_sin * s_sin);
  // acos gives 0 to 180 only; the sign of the sine sum picks the half of the circle, so sums of -1
  // for sine and 0 for cosine give 270. The clamp stops rounding from pushing the ratio beyond 1,
  // where acos returns NaN.
  double mean = R > 0 ? std::acos(std::clamp(s_cos / R, -1.0, 1.0)) / rd::degree : 0;
  if (s_sin < 0) mean = 360 - mean;
  const double n = static_cast<double>(filtered.size());
  // Dividing by the total weight puts the result between 0, for directions that cancel out, and 1,
  // for parallel ones. An empty population gives 0.
  r_magnitude = rose_type == 2 ? (total_length > 0 ? R / total_length : 0) : (n > 0 ? R / n : 0);
  const double k = Von_Mises_Concentration(r_magnitude);
  const double product = n * r_magnitude * k;
  // With 100 lineations, r_magnitude 0.60 and k 1.51547 the product is 90.93, so the error is
  // 0.1049 radians or 6.01 degrees, and the 95 percent angle is 11.8. A product near zero reports
  // 0 instead of dividing by it.
  standard_error = product <= 1E-7 ? 0 : 1 / std::sqrt(product) / rd::degree;
  // Undoes the doubling of the angles, then brings the mean back to the 0 to 180 range of axes.
  if (bidirectional) mean /= 2;
  Normalize_Azimuth(mean);
  if (bidirectional && mean > 180) mean -= 180;
  vector_mean = mean;
  // Multipliers of the normal distribution for a two-sided interval. With another setting the
  // error is shown, z stays 0 and the confidence angle becomes 0.
  double z = 0;
  switch (expected_confidence) {
    case 80: z = 1.282; break;
    case 90: z = 1.645; break;
    case 95: z = 1.96; break;
    case 98: z = 2.323; break;
    case 99: z = 2.576; break;
    default: Zardoz_Error("Undefined \"Expected_Confidence\" setting.");
  }
  confidence_angle = z * standard_error;
}

// Sorts filtered into classes of bin_width and derives percentages and statistics. The limit of
// 361 classes ends the loop even for a width of 0, whose class starts would never reach 360.
void rose_object::bin() {
  classes.clear();
  // Class k starts at k w itself: summing w class by class drifts (7.2
  // summed 50 times stays below 360 and adds a 51st class), and a bearing
  // on a decimal class edge (36 with classes of 3.6) would then fall into
  // the class below.
  for (std::size_t k = 0; classes.size() < 361; ++k) {
    const double start = static_cast<double>(k) * bin_width;
    if (!(start < 360)) break;
    classes.push_back({start, static_cast<double>(k + 1) * bin_width});
  }
  total_binned = 0;
  double binned_length = 0;
  auto count = [&](double bearing, double length) {
    if (!(bin_width > 0)) return;
    double position = Bin_Position(bearing, 0, bin_width);
    // North written as 360 (or turned onto 360 by a rotation) lies past the
    // last class when the classes end at 360: it belongs to the class that
    // starts at north, or it would count in the population but in no petal.
    if (position >= static_cast<double>(classes.size()) && bearing >= 360 - 1E-9)
      position = Bin_Position(bearing - 360, 0, bin_width);
    // The negated comparisons also turn away NaN, which must not reach the cast to an index.
    if (!(position >= 0) || !(position < static_cast<double>(classes.size()))) return;
    TRose_Class& c = classes[static_cast<std::size_t>(position)];
    c.count += 1;
    c.length += length;
    // Both ends of an axis are counted, so total_binned is twice the population for bidirectional
    // data. Four axes at 20 in classes of 10 put 4 in class 2 and 4 in class 20, each 50 percent
    // of 8.
    total_binned += 1;
    binned_length += length;
  };
  for (const TLineation& line : filtered) {
    count(line.Bearing, line.Length);
    if (bidirectional) {
      // The opposite end of an axis of 180 is north (0), not 360, which no
      // class holds: the diagram of axes stays point-symmetric.
      double opposite = line.Bearing + 180;
      if (opposite >= 360) opposite -= 360;
      count(opposite, line.Length);
    }
  }
  for (TRose_Class& c : classes) {
    c.count_percent = total_binned > 0 ? c.count / total_binned * 100 : 0;
    c.length_percent = binned_length > 0 ? c.length / binned_length * 100 : 0;
  }
  // Sums one field over the classes, but takes mean and sample deviation over the non-empty ones.
  // Counts of 2, 4 and 6 give sum 12 and squares 56, so the mean is 4, the variance (56 - 48) / 2
  // = 4 and the deviation 2.
  auto statistics = [this](double TRose_Class::*field) {
    TRose_Class_Statistics s;
    double non_empty = 0;
    for (const TRose_Class& c : classes) {
      const double v = c.*field;
      s.sum += v;
      s.sum_of_squares += v * v;
      s.maximum = std::max(s.maximum, v);
      // Tested on the count for each of the four fields, so they share the same divisor.
      if (c.count > 0) non_empty += 1;
    }
    // The variance divides by non_empty - 1, which would be zero for a single class. Its own value
    // is then the mean.
    if (non_empty < 2) {
      s.mean = s.maximum;
      return s;
    }
    s.mean = s.sum / non_empty;
    // Rounding can leave a tiny negative variance when the classes are equal; the test below keeps
    // it from the square root.
    const double variance = (s.sum_of_squares - s.sum * s.sum / non_empty) / (non_empty - 1);
    s.deviation = variance > 0 ? std::sqrt(variance) : 0;
    return s;
  };
  count_stats = statistics(&TRose_Class::count);
  count_percent_stats = statistics(&TRose_Class::count_percent);
  length_stats = statistics(&TRose_Class::length);
  length_percent_stats = statistics(&TRose_Class::length_percent);
}

// Chooses the value at the rim and the spacing of the circles from the statistics that bin() left.
// A manual maximum counts only together with manual spacing. Otherwise a maximum of 23 takes
// spacing 2 and is rounded up to 24; one of 25000 takes 10000 / 5 = 2000 and becomes 26000.
void rose_object::scale() {
  if (circle_max_manual && manual_circle_spacing) {
    scale_maximum = circle_max_size;
  } else {
    const TRose_Class_Statistics* chosen[] = {&count_stats, &count_percent_stats, &length_stats,
                                              &length_percent_stats};
    scale_maximum = chosen[std::clamp(diagram_type, 1, 4) - 1]->maximum;
  }
  const double M = scale_maximum;
  if (manual_circle_spacing)
    spacing = circle_spacing;
  else if (M > 10000)
    spacing = std::round(std::pow(10.0, std::trunc(std::log10(M))) / 5);
  else if (M > 1000)
    spacing = 1000;
  else if (M > 500)
    spacing = 100;
  else if (M > 100)
    spacing = 50;
  else if (M > 40)
    spacing = 10;
  else if (M > 30)
    spacing = 5;
  else if (M > 10)
    spacing = 2;
  else
    spacing = 1;
  // A spacing of zero or less could not be divided by below.
  if (!(spacing > 0)) spacing = 1;
  // The small subtraction keeps a maximum that already lies on a circle from gaining another step
  // through rounding. With radius_equals_max_value the rim stays at the maximum itself.
  if (!radius_equals_max_value) scale_maximum = std::max(1.0, std::ceil(M / spacing - 1E-9)) * spacing;
  // With no data the maximum is 0; one spacing stands in for it, because create_rosegram divides
  // by scale_maximum.
  if (!(scale_maximum > 0)) scale_maximum = spacing;
  // Minimum_radius is a percentage of the rim radius: 10 becomes 50 plot units.
  minimum_radius_plot = minimum_radius * 5;
}

void rose_object::draw_circles() {
  const double step = radius_of(spacing);
  if (step <= 0) return;
  const LType line{psSolid, 1, circle_color};
  // Circles start outside the empty centre: with step 50 and a centre of 120 the first is number
  // 3, at 150. Number 0 would have no radius, hence the lower limit of 1.
  const double first = std::max(1.0, std::ceil(minimum_radius_plot / step - 1E-9));
  // The margin of 0.05 lets the rim circle through when m * step lands slightly above 500.
  for (double m = first; m * step <= 500.05; m += 1) {
    const double r = m * step;
    if (full_diagram) {
      S2D->save_arc(0, line, 500, 500, r, 0, 360, 1);
    } else {
      S2D->save_arc(0, line, 500, 500, r, 270, 360, 1);
      S2D->save_arc(0, line, 500, 500, r, 0, 90, 1);
    }
    // A circle is the outermost one when the next would lie beyond the rim. Just its labels are
    // skipped; the circle is already drawn.
    if (!plot_axis_labels || (omit_outermost_label && (m + 1) * step > 500.05)) continue;
    const double whole = std::fabs(spacing - std::round(spacing)) <= 1E-7;
    const std::string text = Real_To_Text(whole ? 0 : 1, m * spacing);
    auto label = [&](double x, double y, double direction) {
      S2D->save_txt(0, x, y, direction, axis_label_size, 1, 1, axis_label_color, false, clWhite, text);
    };
    label(500 - r, 500, 0);
    label(500, 500 + r, 90);
    label(500 + r, 500, 180);
    if (full_diagram) label(500, 500 - r, 90);
  }
}

// Draws the rays and the azimuth labels at the rim, each with its own spacing; a spacing of 0 or
// less draws none, as the loops would not advance.
void rose_object::draw_rays() {
  if (plot_rays && ray_spacing > 0) {
    const LType line{psSolid, 1, ray_color};
    auto ray = [&](double a) { S2D->save_bolt(0, line, 500, 500, a, minimum_radius_plot, 500); };
    if (full_diagram) {
      for (double a = 0; a < 360; a += ray_spacing) ray(a);
    } else {
      // The half diagram starts its steps anew at north: spacing 40 gives 270, 310 and 350, then
      // 0, 40 and 80. The first loop stops before 360, so north is drawn once, by the second.
      for (double a = 270; a < 360; a += ray_spacing) ray(a);
      for (double a = 0; a <= 90; a += ray_spacing) ray(a);
    }
  }
  if (plot_ray_labels && ray_label_spacing > 0) {
    font2d font;
    font.size = ray_label_size;
    font.color = ray_label_color;
    for (double a = 0; a < 360; a += ray_label_spacing) {
      if (!full_diagram && a > 90 && a < 270) continue;
      const xy_type rim = rd::along(500, a);
      S2D->save_callout(0, rim.x, rim.y, a, ray_label_size / 2, font, false, clWhite, rd::whole_or_one(a),
                        radial_ray_labels);
    }
  }
}

// Draws one wedge per class, from the empty centre out to the radius of the class value. It needs
// the classes and statistics from bin() and the scale from scale().
void rose_object::draw_petals() {
  const LType outline{psSolid, petal_outline_thickness, petal_outline_color};
  const TRose_Class_Statistics* chosen[] = {&count_stats, &count_percent_stats, &length_stats, &length_percent_stats};
  const TRose_Class_Statistics& st = *chosen[std::clamp(diagram_type, 1, 4) - 1];
  for (const TRose_Class& c : classes) {
    if (c.end - c.start <= 0.001) continue;
    // The half diagram shows classes that lie entirely within one upper quadrant; with a width of
    // 20 the class from 80 to 100 is left out.
    if (!full_diagram && !((c.start >= 0 && c.end <= 90) || (c.start >= 270 && c.end <= 360))) continue;
    const double value = class_value(c);
    const double r = radius_of(value);
    auto wedge = [&](double inner, double outer, bool fill, TColor color, bool border) {
      S2D->save_wedge(0, 500, 500, inner, outer, c.start, c.end, fill, color, border, outline, false, 0, outline, 0);
    };
    switch (petal_fill_style) {
      case 2:
        if (!petal_fill_banded || petal_fill_intervals < 1) {
          wedge(minimum_radius_plot, r, true, Spectrum_Color(r, 0, 500), true);
        } else {
          // Bands are cut from the tip inwards, so the narrow remainder falls at the centre. With
          // no empty centre and 5 intervals a band is 100 wide, and a petal of 250 gets 250 to
          // 150, 150 to 50 and 50 to 0, coloured by their middles 200, 100 and 25.
          const double b = (500 - minimum_radius_plot) / petal_fill_intervals;
          for (double top = r; top > minimum_radius_plot; top -= b) {
            const double bottom = std::max(top - b, minimum_radius_plot);
            wedge(bottom, top, true, Spectrum_Color((top + bottom) / 2, minimum_radius_plot, 500), false);
          }
          // The bands have no border of their own, so the outline is drawn once around the whole
          // petal.
          wedge(minimum_radius_plot, r, false, 0, true);
        }
        break;
      case 3: {
        TColor color = background_color;
        // The highest limit has to be tested first, since a value above it passes the lower ones
        // too. Mean 4 and deviation 2 put the limits at 10, 8 and 6.
        if (value > st.mean + 3 * st.deviation)
          color = extremely_anomalous_color;
        else if (value > st.mean + 2 * st.deviation)
          color = moderately_anomalous_color;
        else if (value > st.mean + st.deviation)
          color = slightly_anomalous_color;
        wedge(minimum_radius_plot, r, true, color, true);
        break;
      }
      default:
        wedge(minimum_radius_plot, r, !transparent_petals, petal_fill_color, true);
        break;
    }
  }
}

// Marks the vector mean and its confidence arc just outside the rim. In the half diagram a mean
// pointing down is replaced by its opposite end: 200 becomes 20 and 120 becomes 300.
void rose_object::draw_mean() {
  double mean = vector_mean;
  if (!full_diagram) {
    if (mean > 180) mean -= 180;
    if (mean > 90) mean += 180;
  }
  auto draw = [this](double angle) {
    if (plot_mean_ray) {
      const LType line{psSolid, mean_ray_thickness, mean_ray_color};
      if (mean_ray_arrowhead) {
        const xy_type a = rd::along(minimum_radius_plot, angle), b = rd::along(525, angle);
        S2D->Save_Arrow(0, line, a.x, a.y, b.x, b.y, mean_ray_arrowhead_size * 5, true);
      } else {
        S2D->save_bolt(0, line, 500, 500, angle, minimum_radius_plot, 525);
      }
    }
    if (plot_mean_arc) {
      const LType line{psSolid, mean_arc_thickness, mean_arc_color};
      double from = angle - confidence_angle, to = angle + confidence_angle;
      Normalize_Azimuth(from);
      Normalize_Azimuth(to);
      // An interval across north would otherwise run the long way round: mean 5 with angle 12
      // gives 353 and 17, and 353 becomes -7.
      if (from > to) from -= 360;
      S2D->save_arc(0, line, 500, 500, 525, from, to, 1);
      S2D->save_bolt(0, line, 500, 500, from, 515, 535);
      S2D->save_bolt(0, line, 500, 500, to, 515, 535);
    }
  };
  draw(mean);
  // An axis is marked at both ends, but the half diagram has room for one.
  if (full_diagram && bidirectional) draw(mean + 180);
}

// Places the title above the legend box, or above a fixed box when there is no legend, so the box
// is settled first. The table rows go into S2D's own list, which must be filled before
// save_text_table.
void rose_object::draw_title_and_table() {
  Rectangle_Type box{500, 1060, 500, 1060};
  if (plot_legend) box = S2D->legend_position(legend_width, legend_height, legend_x_offset, legend_y_offset, false);
  if (plot_title)
    S2D->save_txt(0, (box.X_Min + box.X_Max) / 2, box.Y_Max + 2 * title_size, 90, title_size * 10, 1, 2,
                  title_color, false, clWhite, diagram_title);
  if (!plot_legend) return;
  TUNITextTableList& rows = S2D->TextTableList;
  rows.clear();
  const std::string degrees = " Degrees";
  auto two = [](double v) { return Real_To_Text(2, v); };
  rows.Add("Calculation Method:", rose_type == 1 ? "Frequency" : "Length");
  rows.Add("Class Interval:", Real_To_Text(1, bin_width) + degrees);
  // The length limits are listed just for rose_type 2, the case in which filter() applies them.
  if (rose_type == 2) {
    rows.Add("Min.Length Filtering:", min_length_filter ? "Activated" : "Deactivated");
    if (min_length_filter) rows.Add("Minimum Length:", Real_To_Text(6, length_filter_min));
    rows.Add("Max.Length Filtering:", max_length_filter ? "Activated" : "Deactivated");
    if (max_length_filter) rows.Add("Maximum Length:", Real_To_Text(6, length_filter_max));
  }
  rows.Add("Azimuth Filtering:", azimuth_filter_1 || azimuth_filter_2 ? "Activated" : "Deactivated");
  if (azimuth_filter_1) {
    rows.Add("Minimum Azimuth #1:", Real_To_Text(1, azimuth_filter_min_1) + degrees);
    rows.Add("Maximum Azimuth #1:", Real_To_Text(1, azimuth_filter_max_1) + degrees);
  }
  if (azimuth_filter_2) {
    rows.Add("Minimum Azimuth #2:", Real_To_Text(1, azimuth_filter_min_2) + degrees);
    rows.Add("Maximum Azimuth #2:", Real_To_Text(1, azimuth_filter_max_2) + degrees);
  }
  rows.Add("Data Type:", bidirectional ? "Bidirectional" : "Unidirectional");
  if (rotate_data) rows.Add("Rotation Amount:", Real_To_Text(1, rotation_amount) + degrees);
  rows.Add("Population:", Real_To_Text(0, static_cast<double>(filtered.size())));
  rows.Add("Total Length of All Lineations:", two(total_length));
  rows.Add("Maximum Bin Population:", two(count_stats.maximum));
  rows.Add("Mean Bin Population:", two(count_stats.mean));
  rows.Add("Standard Deviation of Bin Population:", two(count_stats.deviation));
  rows.Add("Maximum Bin Population (%):", two(count_percent_stats.maximum));
  rows.Add("Mean Bin Population (%):", two(count_percent_stats.mean));
  rows.Add("Standard Deviation of Bin Population (%):", two(count_percent_stats.deviation));
  rows.Add("Maximum Bin Length:", two(length_stats.maximum));
  rows.Add("Mean Bin Length:", two(length_stats.mean));
  rows.Add("Standard Deviation of Bin Lengths:", two(length_stats.deviation));
  rows.Add("Maximum Bin Length (%):", two(length_percent_stats.maximum));
  rows.Add("Mean Bin Length (%):", two(length_percent_stats.mean));
  rows.Add("Standard Deviation of Bin Lengths (%):", two(length_percent_stats.deviation));
  rows.Add("Vector Mean:", Real_To_Text(1, vector_mean) + degrees);
  // The other end of the mean axis, in a row without a caption: 20.00 is followed by 200.00.
  if (bidirectional) rows.Add("", two(vector_mean + 180) + degrees);
  rows.Add("Confidence Interval:", Real_To_Text(1, confidence_angle) + degrees);
  rows.Add("", "( " + std::to_string(expected_confidence) + " Percent )");
  rows.Add("R-mag:", two(r_magnitude));
  S2D->save_text_table(0, box.X_Min, box.Y_Min, box.X_Max, box.Y_Max, legend_plot_border, legend_border_ltype,
                       legend_plot_title, legend_title, legend_title_color, legend_plot_hor_dividers,
                       legend_hor_divider_ltype, legend_plot_vert_divider, legend_vert_divider_ltype,
                       legend_left_justification, legend_left_color, legend_right_justification, legend_right_color,
                       true);
}

// Runs the whole sequence on a new S2D. Statistics need the filtered lines, the scale needs the
// classes, and drawing needs the scale; the petals come after circles and rays, and the mean after
// the petals. The result is the plot length of 100 data units: a scale_maximum of 25 returns 2000.
double rose_object::create_rosegram(const std::vector<TLineation>& lineations) {
  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  filter(lineations);
  vector_statistics();
  // Replaced in the member itself, so that the classes and the "Class Interval" row agree on the
  // width of 10.
  if (!(bin_width > 0)) bin_width = 10;
  bin();
  scale();
  if (plot_circles) draw_circles();
  draw_rays();
  if (plot_petals) draw_petals();
  draw_mean();
  draw_title_and_table();
  return 500 / (0.01 * scale_maximum);
}

// Assigns the option part alone; members that do not belong to TRose_Options keep their values.
void Rose_Master_Object::Create(const TRose_Options& options) { static_cast<TRose_Options&>(*this) = options; }

namespace rose_detail {

// Rows whose bearing cannot be read are left out of the diagram; the user
// is told which, as the other datasheet commands tell of unreadable rows.
void report_unread_bearings(const std::vector<std::string>& problems) {
  // Names the first five rows and counts the rest: eight problems end in "and 3 more".
  if (problems.empty()) return;
  std::string text = std::to_string(problems.size()) +
                     (problems.size() == 1 ? " datasheet row was" : " datasheet rows were") +
                     " left out of the rose diagram: ";
  const std::size_t shown = std::min<std::size_t>(problems.size(), 5);
  for (std::size_t n = 0; n < shown; ++n) text += (n ? ", " : "") + problems[n];
  if (problems.size() > shown) text += " and " + std::to_string(problems.size() - shown) + " more";
  Report_Run_Warning(text + ".");
}

// Common last step of the three sources. It refuses an empty list, but lineations that the filters
// remove later still lead to a diagram, without petals.
bool draw_or_refuse(rose_object& rose, const std::vector<TLineation>& lineations, bool extracted) {
  if (!extracted || lineations.empty()) {
    Zardoz_Error("Unable to create diagram - insufficient data.");
    return false;
  }
  rose.create_rosegram(lineations);
  return true;
}

}  // namespace rose_detail

bool Rose_Master_Object::rose_diagram_from_bearings() {
  Zardoz_Show_Line("Creating rose diagram from bearings ...");
  rose_type = 1;
  diagram_type = freq_type == 1 ? 1 : 2;
  if (!SuperGrid) return rd::draw_or_refuse(*this, {}, false);
  TLineation_Extractor extractor(undefined_command, false, *SuperGrid);
  extractor.Bearing_Column = strike_column;
  const bool extracted = extractor.Process();
  // Reported before drawing, so the user learns the reason even when no row was readable and the
  // diagram is refused.
  rd::report_unread_bearings(extractor.Error_List);
  return rd::draw_or_refuse(*this, extractor.Lineations, extracted);
}

bool Rose_Master_Object::rose_diagram_from_endpoints() {
  Zardoz_Show_Line("Creating rose diagram from endpoints ...");
  // Lines from endpoints have a length, so the vector mean is weighted by it even when the petals
  // show frequencies.
  rose_type = 2;
  if (frequency_based)
    diagram_type = freq_type == 1 ? 1 : 2;
  else
    diagram_type = length_type == 1 ? 3 : 4;
  if (!SuperGrid) return rd::draw_or_refuse(*this, {}, false);
  TLineation_Extractor extractor(undefined_command, false, *SuperGrid);
  extractor.Extract_From_Endpoints = true;
  extractor.X1_Column = x1_column;
  extractor.Y1_Column = y1_column;
  extractor.X2_Column = x2_column;
  extractor.Y2_Column = y2_column;
  const bool extracted = extractor.Process();
  return rd::draw_or_refuse(*this, extractor.Lineations, extracted);
}

bool TLineation_Extractor::Process() {
  Lineations.clear();
  if (Extract_From_Endpoints) {
    DefCol(x1, X1_Column, Units_Undefined, false, true);
    DefCol(y1, Y1_Column, Units_Undefined, false, true);
    DefCol(x2, X2_Column, Units_Undefined, false, true);
    DefCol(y2, Y2_Column, Units_Undefined, false, true);
  } else {
    // The bearing is read as text, so that Process_Row can convert it and quote the cell when that
    // fails.
    DefCol(bearing, Bearing_Column, true);
  }
  return TDataGator::Process();
}

void TLineation_Extractor::Process_Row() {
  TLineation line;
  line.Row = Data_Row();
  if (Extract_From_Endpoints) {
    const double dx = x2.Value - x1.Value, dy = y2.Value - y1.Value;
    line.Length = std::hypot(dx, dy);
    // With dx before dy, atan2 measures clockwise from north: a line due east gives 90, one due
    // west -90, which becomes 270. Coincident endpoints give length 0 and bearing 0.
    line.Bearing = std::atan2(dx, dy) / rd::degree;
    if (line.Bearing < 0) line.Bearing += 360;
  } else if (!Text_To_Real_Mixed_Local(Trim_Text(bearing.Value), line.Bearing)) {
    // A mistyped bearing would otherwise count as north.
    Error_List.push_back("row " + std::to_string(line.Row) + " ('" + bearing.Value + "' is not a bearing)");
    return;
  } else {
    Normalize_Azimuth(line.Bearing);
  }
  Lineations.push_back(line);
}

namespace rose_detail {

// The grid rescaled to 0 .. its x-y diagonal and smoothed, in a temporary
// file loaded into `grid`: slopes then depend on the surface's shape, not
// on the units or the relief of its values. False when a step fails.
bool load_normalized_grid(const std::string& grid_file, TGrd& grid) {
  TGrd source;
  std::string name = grid_file;
  if (!source.Load(name, "")) return false;
  const double diagonal = std::hypot(source.X_Max - source.X_Min, source.Y_Max - source.Y_Min);
  const std::string temporary = Make_Temp_File_Name_Ext("GridNorm", ".OvGrd");
  TGrd normalized;
  // The chain stops at the first failing step. A grid of 3000 by 4000 is rescaled to 0 to 5000,
  // then smoothed in place.
  bool done = normalize(normalized, grid_file, temporary, 0, diagonal) &&
              Smooth_Grid_File(temporary, temporary, 3, 3);
  std::string reload = temporary;
  done = done && grid.Load(reload, "");
  std::error_code ignored;
  // Removed whether or not the steps succeeded. With the error code a failed removal neither
  // throws nor changes the result.
  std::filesystem::remove(temporary, ignored);
  return done;
}

}  // namespace rose_detail

// Splits each grid cell into four triangles that meet at its centre and records the dip direction,
// or the strike, of those at least minimum_slope steep. A grid of 3 by 3 nodes has 4 cells and
// yields up to 16 lineations. False means that loading failed or the user cancelled; in the latter
// case lineations may be partly filled, while both statistics remain 0.
bool grid_fabric_analysis(const std::string& grid_file, bool dip_direction, double minimum_slope, bool normalize_grid,
                          bool bidirectional, std::vector<TLineation>& lineations, double& r_magnitude,
                          double& vector_mean) {
  lineations.clear();
  r_magnitude = vector_mean = 0;
  TGrd grid;
  std::string name = grid_file;
  if (normalize_grid) {
    if (!rose_detail::load_normalized_grid(grid_file, grid)) return false;
  } else if (!grid.Load(name, "")) {
    return false;
  }
  auto node = [&grid](std::int32_t i, std::int32_t j) {
    return xyz_type{grid.X_Global(i), grid.Y_Global(j), grid.Node(i, j)};
  };
  for (std::int32_t i = 0; i + 1 < grid.X_Nodes; ++i) {
    for (std::int32_t j = 0; j + 1 < grid.Y_Nodes; ++j) {
      // The corners run around the cell, so that two successive ones share an edge; in another
      // order a triangle would span a diagonal.
      const xyz_type corners[4] = {node(i, j), node(i, j + 1), node(i + 1, j + 1), node(i + 1, j)};
      bool null_corner = false;
      for (const xyz_type& c : corners) null_corner = null_corner || Is_No_Data(c.Z);
      // The centre height averages the four corners, so one missing value spoils all four
      // triangles.
      if (null_corner) continue;
      const xyz_type centre{(corners[0].X + corners[2].X) / 2, (corners[0].Y + corners[2].Y) / 2,
                            (corners[0].Z + corners[1].Z + corners[2].Z + corners[3].Z) / 4};
      for (int side = 0; side < 4; ++side) {
        double dip = 0, direction = 0;
        Three_Point_Dip_Direction(corners[side], corners[(side + 1) % 4], centre, dip, direction);
        if (dip < minimum_slope) continue;
        // The strike lies 90 clockwise of the dip direction; the remainder below brings 300 + 90 =
        // 390 back to 30.
        double bearing = dip_direction ? direction : direction + 90;
        // A facet dipping due north reports 360, which no class holds.
        bearing = std::fmod(bearing, 360.0);
        lineations.push_back({0, bearing, 1});
      }
    }
    Zardoz_Progress(i + 1, grid.X_Nodes - 1);
    if (Zardoz_Cancelled) return false;
  }
  // Serves here as a calculator and draws nothing. As each lineation has length 1, weighting by
  // length or by count gives the same mean. The confidence must be a value that vector_statistics
  // knows, or it would show an error.
  rose_object statistics;
  statistics.bidirectional = bidirectional;
  statistics.expected_confidence = 95;
  statistics.filter(lineations);
  statistics.vector_statistics();
  r_magnitude = statistics.r_magnitude;
  vector_mean = statistics.vector_mean;
  return true;
}

bool Rose_Master_Object::rose_diagram_from_grid(const std::string& grid_file, bool dip_direction,
                                                double minimum_slope) {
  Zardoz_Show_Line("Creating rose diagram from grid ...");
  std::vector<TLineation> lineations;
  double r = 0, mean = 0;
  // The returned statistics are not used, because create_rosegram computes them again with this
  // object's own filters and rotation.
  if (!grid_fabric_analysis(grid_file, dip_direction, minimum_slope, false, true, lineations, r, mean))
    return false;
  rose_type = 1;
  diagram_type = freq_type == 1 ? 1 : 2;
  return rd::draw_or_refuse(*this, lineations, true);
}
