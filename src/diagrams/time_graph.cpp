/*
 * Turns dated samples of a borehole into a chart with one or two value axes over a common time
 * span, and places such charts on a map. make_diagram reads both tracks first, because the date
 * range has to cover them together, then settles a value range per track and hands both to
 * draw_track. Titles and outline come last, since they are placed by the extents of what is
 * already drawn. make_map runs make_diagram per borehole, then moves the finished S2D_Single into
 * S2D_Map, so S2D_Single is working storage there.
 */
#include "diagrams/time_graph.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/format_settings.h"
#include "core/date_time.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/client_dataset.h"
#include "maps/mask_object.h"
#include "maps/ultra_map.h"
#include "modeling/extraction/borehole_extractors.h"
#include "plot2d/s2d_object.h"

namespace {

// Size presets in percent of the chart's diagonal.
double preset(std::int32_t dimension, double custom, double small, double medium, double large) {
  // The result is a percentage; make_diagram multiplies it by 0.01 times the diagonal. A 300 by
  // 400 chart has a diagonal of 500, so label preset 2 gives texts of height 10.
  switch (dimension) {
    case 1:
      return small;
    case 2:
      return medium;
    case 3:
      return large;
    default:
      return custom;
  }
}

// Both sides move by a fraction of the range as it was on entry: 0 to 100 with 0.01 becomes -1 to
// 101. A range of zero stays zero, so callers must open such a range themselves.
void widen(double& low, double& high, double fraction) {
  const double d = (high - low) * fraction;
  low -= d;
  high += d;
}

// A failed extraction gives an empty list, which make_diagram treats like a borehole without
// samples.
TDate_Amount_Dat read_tdata(const TG_Filter& filter, const std::string& borehole, std::int32_t track) {
  Zardoz_Show_Line("Extracting data ...");
  TDate_Amount_Dat samples;
  samples.Init();
  TParticles points;
  if (!Extract_IData_Particles(TData_Particles, true, borehole, track, extract_all_g_data, filter, false, points))
    return samples;
  for (std::int32_t i = 0; i < points.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double when = points.Time.Dat[k], value = points.G.Dat[k];
    // A sample without a date has no place on the time axis.
    if (Is_No_Data(when) || Is_No_Data(value)) continue;
    samples.Add({Date_Time_Text_Of(when), when, value});
  }
  return samples;
}

}  // namespace

// The limits come in as plain values, measured or manual, and go out as exponents: 3 and 250
// become 0 and 3. The amounts in List change too, but Y_Min and Y_Max of samples do not, so the
// caller must go on with the two limits returned here.
void Time_Graph_Log_Range(TDate_Amount_Dat& samples, double& value_min, double& value_max) {
  const double low = value_min > 0 ? std::floor(std::log10(value_min)) : -1;
  const double high = value_max > 0 ? std::ceil(std::log10(value_max)) : 0;
  for (TDate_Amount_Rec& r : samples.List) r.Amount = r.Amount > 0 ? std::log10(r.Amount) : low;
  value_min = low;
  value_max = high;
}

TTime_Graph::TTime_Graph(const TTime_Graph_Options& options) : o(options) {
  // The lambda keeps this and reads the filter from o when it is called. The class can be neither
  // copied nor moved (it holds unique_ptr members and declares its destructor), so the pointer
  // stays valid as long as the object lives.
  Read_Samples = [this](const std::string& borehole, std::int32_t track) {
    return read_tdata(o.value_filter, borehole, track);
  };
  // Without an open data manager the title is empty and the chart is still drawn.
  Track_Title = [](std::int32_t track) { return dm ? dm->Track_Title(dttTData, track) : std::string(); };
}

// Defaulted here because destroying the unique_ptr members needs the complete S2D_Object, which
// the header only declares.
TTime_Graph::~TTime_Graph() = default;

// Expects samples that already match the axis, so a logarithmic track passes exponents in both the
// amounts and the limits. The date and value ranges must not be zero, as X and Y divide by them;
// make_diagram sees to that.
void TTime_Graph::draw_track(const TDate_Amount_Dat& samples, const gtype& d, bool secondary, double date_min,
                             double date_max, double value_min, double value_max, double ls, double ss, double bs) {
  S2D_Object& plot = *S2D_Single;
  const double width = diagram_width, height = diagram_height;
  // Margins: a lone sample gets five days each way so that it sits in the
  // middle of the chart.
  widen(date_min, date_max, 0.01);
  widen(value_min, value_max, 0.01);
  if (samples.List.size() == 1) date_min -= 5, date_max += 5;
  // Together with the first widening, 0 to 100 ends as -2.02 to 102.02, which keeps the outermost
  // samples off the frame.
  widen(date_min, date_max, 0.01);
  widen(value_min, value_max, 0.01);
  const auto X = [&](double t) { return (t - date_min) / (date_max - date_min) * width; };
  const auto Y = [&](double v) { return (v - value_min) / (value_max - value_min) * height; };

  Zardoz_Show_Line("Computing annotation intervals ...");
  double step = 1;
  std::int32_t decimals = o.decimals;
  // A logarithmic axis keeps a step of 1, one tick per decade. Its decimals follow the lowest
  // exponent: limits of -2 and 1 are widened to about -2.06 and 1.06, which rounds to two
  // decimals, enough to print 0.01.
  if (d.logarithmic) {
    if (o.auto_decimals) decimals = static_cast<std::int32_t>(std::nearbyint(std::max(0.0, -value_min)));
  } else {
    std::int32_t nice_decimals = 0;
    Nice_Step_For_Count(10, step, nice_decimals, value_max - value_min);
    if (o.auto_decimals) decimals = nice_decimals;
  }
  // trunc rounds towards zero, so the start can lie below a positive minimum and the loop lifts
  // it. With step 5, a minimum of 12.3 gives 10 and then 15, while -12.3 gives -10 at once.
  double first = std::trunc(value_min / step) * step;
  while (first < value_min) first += step;

  const double T = 0.5 * ls;
  const LType pen{psSolid, 1, d.color};
  const double edge = secondary ? width : 0, out = secondary ? 1 : -1;
  // Ticks are computed from k instead of by repeated addition, so rounding errors do not build up.
  // The test on k lets the first tick through even if it lies above value_max, so the axis has at
  // least one label.
  for (std::int64_t k = 0;; ++k) {
    const double v = first + static_cast<double>(k) * step;
    if (k > 0 && v > value_max) break;
    plot.Save_Line(0, pen, edge, Y(v), edge + out * T, Y(v), true);
    plot.save_txt(0, edge + out * 1.5 * T, Y(v), 90, ls, secondary ? 0 : 2, 1, d.color, false, clWhite,
                  Real_To_Text(decimals, d.logarithmic ? std::pow(10.0, v) : v));
  }

  // The sign in out serves both axes: -1 sends the first track's ticks left and down from the
  // frame, 1 sends the second track's right and up.
  const double tick_from = secondary ? height : 0;
  for (const THydrograph_Step& t :
       Hydrograph_Time_Steps(o.tick_interval_style, o.tick_increments, date_min, date_max, samples))
    plot.Save_Line(0, LType{}, X(t.time), tick_from, X(t.time), tick_from + out * T, true);
  const double label_y = secondary ? height + 2 * T : -(1.1 * ls + T);
  double direction = 0;
  std::int32_t h_align = secondary ? 0 : 2, v_align = 1;
  if (d.tilt_labels) {
    direction = secondary ? 30 : 150;
    h_align = 0;
    v_align = secondary ? 2 : 1;
  }
  for (const THydrograph_Step& t :
       Hydrograph_Time_Steps(o.label_interval_style, o.label_increments, date_min, date_max, samples))
    plot.save_txt(0, X(t.time), label_y, direction, ls, h_align, v_align, d.color, false, clWhite, t.text);

  // Neighbours in the list are joined, so the list must be in date order. Writing the test as n +
  // 1 < size keeps it from wrapping round when the list is empty.
  if (d.plot_curve)
    for (std::size_t n = 0; n + 1 < samples.List.size(); ++n) {
      const TDate_Amount_Rec &a = samples.List[n], &b = samples.List[n + 1];
      plot.Save_Line(0, LType{psSolid, d.curve_width, d.color}, X(a.Sample_Date), Y(a.Amount), X(b.Sample_Date),
                     Y(b.Amount), true);
    }
  if (d.plot_points)
    for (const TDate_Amount_Rec& r : samples.List)
      plot.Save_Symbol(0, LType{psSolid, 1, d.symbol.Color}, X(r.Sample_Date), Y(r.Amount), d.symbol.Number, ss, ss,
                       0, true);
  if (d.plot_histogram)
    for (const TDate_Amount_Rec& r : samples.List) {
      Rectangle_Type bar{};
      bar.X_Min = X(r.Sample_Date) - bs / 2, bar.X_Max = X(r.Sample_Date) + bs / 2;
      // Bars rise from the bottom of the frame, not from the value 0, so on an axis from -5 to 5 a
      // sample of 0 still gets a bar of half the height.
      bar.Y_Min = 0, bar.Y_Max = Y(r.Amount);
      plot.save_rectangle(0, LType{psSolid, 1, d.pattern.Foreground}, bar, true, d.pattern.Background, true,
                          d.pattern.Number, LType{psSolid, d.pattern.Thickness, d.pattern.Foreground}, d.pattern.Size,
                          100, true);
    }
}

bool TTime_Graph::make_diagram(const std::string& borehole_name, bool include_perimeter, bool& populated) {
  Zardoz_Show_Line("Creating diagram ...");
  populated = false;
  S2D_Single = std::make_unique<S2D_Object>(scChart, true, "");
  S2D_Object& plot = *S2D_Single;
  const double width = diagram_width, height = diagram_height;
  const double D = std::hypot(width, height);
  const double ls = preset(o.label_dimension, o.label_size, 1, 2, 4) * 0.01 * D;
  const double ss = preset(o.symbol_dimension, o.symbol_size, 1, 2, 4) * 0.01 * D;
  const double bs = preset(o.bar_dimension, o.bar_size, 2, 4, 8) * 0.01 * D;

  // The first track is taken whatever its include flag says; a null entry makes both loops below
  // skip the second.
  const gtype* tracks[2] = {&o.d1, o.d2.include ? &o.d2 : nullptr};
  TDate_Amount_Dat samples[2];
  for (int n = 0; n < 2; ++n) {
    if (!tracks[n]) continue;
    samples[n] = Read_Samples(borehole_name, tracks[n]->track);
    // Sorting matters only when the samples differ in date and value.
    if (!samples[n].List.empty() && samples[n].X_Max > samples[n].X_Min && samples[n].Y_Max > samples[n].Y_Min) {
      Zardoz_Show_Line("Sorting ...");
      samples[n].Sort();
    }
  }

  // One time axis for both tracks.
  double date_min = 1E27, date_max = -1E27;
  // With no samples at all the starting values 1E27 and -1E27 remain, but they reach no drawing
  // code because empty tracks are skipped below.
  for (const TDate_Amount_Dat& s : samples)
    if (!s.List.empty()) Update_Min_Max(date_min, date_max, s.X_Min), Update_Min_Max(date_min, date_max, s.X_Max);
  // If the samples share a single date, the axis gets a day on either side, so that X has a range
  // to divide by.
  if (std::fabs(date_max - date_min) <= 1E-7) date_min -= 1, date_max += 1;

  for (int n = 0; n < 2; ++n) {
    if (!tracks[n] || samples[n].List.empty()) continue;
    const gtype& d = *tracks[n];
    double value_min = samples[n].Y_Min, value_max = samples[n].Y_Max;
    // Manual limits must be set before the logarithmic step, which converts them to exponents like
    // measured ones.
    if (d.manual_scale) value_min = d.min_val, value_max = d.max_val;
    if (d.logarithmic) Time_Graph_Log_Range(samples[n], value_min, value_max);
    // A flat range is stretched to include zero: 7 to 7 becomes 0 to 7, and -3 to -3 becomes -3 to
    // 0. For 0 to 0 that changes nothing, so the second test makes it 0 to 1.
    if (std::fabs(value_max - value_min) <= 1E-7) {
      if (value_min <= 0)
        value_max = 0;
      else
        value_min = 0;
      if (std::fabs(value_max - value_min) <= 1E-7) value_max = value_min + 1;
    }
    draw_track(samples[n], d, n == 1, date_min, date_max, value_min, value_max, ls, ss, bs);
    populated = true;
  }

  Rectangle_Type frame{};
  frame.X_Min = 0, frame.Y_Min = 0, frame.X_Max = width, frame.Y_Max = height;
  plot.save_rectangle(0, LType{}, frame, false, clWhite, false, 0, LType{}, 0, 100, true);
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  // Measured after the axis labels are drawn, so that the titles land outside them. The frame
  // above is drawn even without samples, which gives an empty chart extents too.
  plot.GetExtents(x_min, y_min, x_max, y_max);
  const double px = 0.01 * (x_max - x_min), py = 0.01 * (y_max - y_min);
  plot.save_txt(0, x_min - px - 2 * ls, height / 2, 0, 2 * ls, 1, 1, o.d1.color, false, clWhite,
                Track_Title(o.d1.track));
  if (o.d2.include)
    plot.save_txt(0, x_max + px + 2 * ls, height / 2, 180, 2 * ls, 1, 1, o.d2.color, false, clWhite,
                  Track_Title(o.d2.track));
  plot.save_txt(0, (x_min + x_max) / 2, y_max + py, 90, 2 * ls, 1, 2, clBlack, false, clWhite, borehole_name);
  if (include_perimeter) {
    // Measured again because the titles have enlarged the drawing since the first call.
    plot.GetExtents(x_min, y_min, x_max, y_max);
    Rectangle_Type outline{};
    outline.X_Min = x_min - 0.01 * (x_max - x_min), outline.X_Max = x_max + 0.01 * (x_max - x_min);
    outline.Y_Min = y_min - 0.01 * (y_max - y_min), outline.Y_Max = y_max + 0.01 * (y_max - y_min);
    plot.save_rectangle(0, LType{}, outline, false, clWhite, false, 0, LType{}, 0, 100, true);
  }
  return true;
}

bool TTime_Graph::make_map(const THydrograph_Map_Options& map) {
  const double S = map.project_size;
  const double W = map.width * 0.01 * S, H = map.height * 0.01 * S, O = map.offset * 0.01 * S;
  const double pw = 0.02 * W, ph = 0.04 * H;
  std::unique_ptr<TClientDataSet> locations = dm->BoreHoleData(true, "", "");
  S2D_Map = std::make_unique<S2D_Object>(scMap, true, "");
  if (map.include_boreholes) {
    TUltraMap boreholes(S2D_Map.get(), map.borehole_map);
    boreholes.include_background_image = false;
    boreholes.include_grid_map = false;
    boreholes.Options.include_perimeter_annotation = false;
    boreholes.include_borehole_locations = true;
    boreholes.Process("Time-Graph Map");
  }
  Mask_Object_Type masks;
  masks.radius_increment = 0.01 * S;
  // The locations are masked in a pass of their own before any chart is placed; otherwise an early
  // chart could cover a borehole that comes later in the table.
  if (map.position == 0)
    for (locations->First(); !locations->Eof(); locations->Next()) {
      const double x = locations->FieldByName("ProjectX").AsFloat(), y = locations->FieldByName("ProjectY").AsFloat();
      masks.Add_Mask(Make_Rectangle(x - O / 2, y - O / 2, x + O / 2, y + O / 2));
    }
  std::int32_t done = 0;
  Charts_Placed = 0;
  const std::int32_t total = locations->RecordCount();
  for (locations->First(); !locations->Eof(); locations->Next()) {
    Zardoz_Progress(done++, total);
    // Cancelling keeps the charts placed so far: the border is still added and the result is still
    // true.
    if (Zardoz_Cancelled) break;
    const double x = locations->FieldByName("ProjectX").AsFloat(), y = locations->FieldByName("ProjectY").AsFloat();
    bool populated = false;
    make_diagram(locations->FieldByName("Name").AsString(), false, populated);
    if (!populated) {
      S2D_Single.reset();
      continue;
    }
    Rectangle_Type box = Callout_Box(map.position, x, y, W, H, O);
    // Without a free place the box stays where the search left it and
    // takes no room from the boxes still to come.
    if (map.position == 0 && masks.Find_Position(x, y, box)) {
      // The reserved area is stretched to reach the borehole, so later charts also keep out of the
      // gap between the two. A box from 10 to 20 with its borehole at 5 reserves 5 to 20.
      Rectangle_Type with_location = box;
      with_location.X_Min = std::min(with_location.X_Min, x), with_location.X_Max = std::max(with_location.X_Max, x);
      with_location.Y_Min = std::min(with_location.Y_Min, y), with_location.Y_Max = std::max(with_location.Y_Max, y);
      masks.Add_Mask(with_location);
    }
    Rectangle_Type frame = box;
    frame.X_Min -= pw, frame.X_Max += pw, frame.Y_Min -= ph, frame.Y_Max += ph;
    std::optional<xy_type> leader;
    const std::vector<xy_type> outline = Hydrograph_Callout(frame, xy_type{x, y}, map.leader_style, leader);
    if (!outline.empty()) {
      // save_polyfill gets no vertices as arguments and works from XyList, so the list is emptied
      // before and after to keep outlines from running together.
      S2D_Map->XyList.Clear();
      for (const xy_type& v : outline) S2D_Map->XyList.Add(v);
      S2D_Map->save_polyfill(0, map.opaque_background, map.background_color, true,
                             LType{psSolid, 1, map.perimeter_color}, false, 0, LType{}, 0, 100, true);
      S2D_Map->XyList.Clear();
    }
    if (leader) S2D_Map->Save_Line(0, LType{psSolid, 1, map.perimeter_color}, x, y, leader->x, leader->y, true);
    // The chart is fitted to box, not to the larger frame, which leaves the padding of pw and ph
    // free. It is appended after the outline so that an opaque background lies beneath it.
    S2D_Single->Rescale(box);
    S2D_Map->Append(*S2D_Single);
    S2D_Single.reset();
    ++Charts_Placed;
  }
  if (map.border) S2D_Map->save_perimeter_annotation("Time Graph Map Perimeter", *map.border);
  return true;
}
