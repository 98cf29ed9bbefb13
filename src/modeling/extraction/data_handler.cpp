/*
 * Runs an extraction borehole by borehole: Process prepares the point set, then the derived
 * Process_Borehole queries the database, places the samples along the borehole's path, filters
 * them, resamples or reduces them and adds the result to Particles. Prepare_Borehole has to come
 * first in each borehole, because it sets the Depth_Offset that Converted subtracts. The interval
 * handler resamples first and applies the spatial filter to the outcome, while the point handler
 * filters the samples first and adds resampled points directly. Counters and warnings build up
 * over all boreholes of a run, and Write_Report reads them at the end.
 */
#include "modeling/extraction/data_handler.h"

#include <cmath>
#include <fstream>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/worm.h"
#include "modeling/extraction/borehole_walk.h"
#include "modeling/extraction/spline_object.h"
#include "modeling/extraction/time_filter.h"
#include "platform/errors/ov_error.h"

namespace {

constexpr double No_Data = No_Data_Value;

// The resampling steps must advance; a step of 0 or less would never reach
// the total depth.
double Checked_Interval(const TG_Filter& filter) {
  // The test is a negated comparison so that a NaN interval is refused too: any comparison with
  // NaN is false, so a plain "<= 0" would let it through.
  if (!(filter.resample_interval > 0))
    throw EOvError("The resampling interval must be greater than 0 (it is " +
                   Real_To_Text(6, filter.resample_interval) + ").");
  return filter.resample_interval;
}

// Positions 1 and 2 are the two ends of an interval; any other number selects position 3, which is
// the midpoint of an interval or the place of a point sample. The spatial filter and the duplicate
// checks work on position 3.
void Set_Point(TParticle& p, int which, const xyz_type& at) {
  double* x = which == 1 ? &p.X1 : which == 2 ? &p.X2 : &p.X3;
  double* y = which == 1 ? &p.Y1 : which == 2 ? &p.Y2 : &p.Y3;
  double* z = which == 1 ? &p.Z1 : which == 2 ? &p.Z2 : &p.Z3;
  *x = at.X, *y = at.Y, *z = at.Z;
}

xyz_type Point3(const TParticle& p) { return {p.X3, p.Y3, p.Z3}; }

// The lowest and highest value (the first of equals wins) and the sum.
struct TExtremes {
  // Both pointers refer to elements of the caller's vector, so that vector must not grow or be
  // reassigned while they are in use. They stay null until the first add.
  const TParticle* low = nullptr;
  const TParticle* high = nullptr;
  double sum = 0;
  void add(const TParticle& p) {
    if (!low || p.G < low->G) low = &p;
    if (!high || p.G > high->G) high = &p;
    sum += p.G;
  }
};

std::string Switch_Text(bool value) { return value ? "True" : "False"; }
std::string Real_Text(double value) { return Real_To_Text(6, value); }

}  // namespace

std::string Handler_Report_Line(const std::string& label, const std::string& value) {
  // A label of 9 characters gives used = 10 and 34 dots, so the value starts in column 46. Labels
  // of up to 42 characters line up in this way; a longer one gets no dots and pushes its value to
  // the right.
  const std::size_t used = label.size() + 1;
  // The comparison comes before the subtraction because the sizes are unsigned: 44 - used would
  // wrap to a huge count for a long label.
  const std::size_t dots = used < 44 ? 44 - used : 0;
  return label + " " + std::string(dots, '.') + " " + value;
}

// --- The handler ---------------------------------------------------------------------------------

TUniversal_Data_Handler::TUniversal_Data_Handler() {
  Spatial_Filter = std::make_unique<TSpatial_Filter>();
  remove_duplicates = Remove_Duplicate_Points();
  // The date window is copied into public fields, so a caller can still change it between
  // construction and Process without touching the project's settings.
  const TSample_Time_Filter time = Sample_Time_Filter();
  Time_Filter = time.Filter;
  Include_Time = time.Include_Time;
  Min_Time = time.Min_Time;
  Max_Time = time.Max_Time;
  Clear_G_Filter(G_Filter);
  // Set after the clearing, so that the method is 1 whatever Clear_G_Filter leaves there.
  G_Filter.resample_method = 1;
  // One factor takes stored depths to output units. With feet in the project and metres for
  // output, a depth of 100 becomes about 30.48; with equal units depths pass unchanged.
  if (dm->OutZUnits() == dm->ZUnits())
    conversion_factor = 1;
  else if (dm->ZUnits() == Linear_Feet)
    conversion_factor = Meters_Per_Foot;
  else if (dm->ZUnits() == Linear_Meters)
    conversion_factor = Feet_Per_Meter;
  else
    throw EOvError(Format_Text("Invalid output Z units (%s)", Units_To_Name(dm->ZUnits())));
}

TUniversal_Data_Handler::~TUniversal_Data_Handler() = default;

bool TUniversal_Data_Handler::Process(TParticle_Type User_Particle_Type, const TWorm* aWorm) {
  // Resampling produces many points for a borehole, which cannot be combined with a reduction to
  // one value. The reduction gives way, and the change stays in extraction_type after the run.
  if (G_Filter.resample && extraction_type != extract_all_g_data) {
    extraction_type = extract_all_g_data;
    Report_Run_Warning(std::string(), 1113);
  }
  Particle_Type = User_Particle_Type;
  Particles.Initialize(Particle_Type);
  Particles.Take_Project_Units(false);
  // Any type other than point or time-interval data is treated as interval data when the track
  // title is looked up.
  const TDataTrackType kind = Particle_Type == PData_Particles   ? dttPData
                              : Particle_Type == TData_Particles ? dttTData
                                                                 : dttIData;
  Particles.G.Title = "G (" + dm->Track_Title(kind, track) + ")";
  // Lets Write_Report list the date window, which has no meaning for the other kinds of data.
  consider_time = Particle_Type == TData_Particles;
  // Opened before the first borehole, because Warn writes to it during the run whenever a report
  // is wanted.
  if (Create_Report) error_file.Open();
  if (single_log) {
    // The caller's path knows its own borehole; without one the name is looked up. An id of 0 or
    // less processes nothing.
    const std::int32_t id = aWorm ? aWorm->BhId() : dm->GetBoreholeByName(log_name);
    if (id > 0) Process_Borehole(id, aWorm);
  } else {
    // Passing null makes Prepare_Borehole create a path for each borehole, and the loop runs over
    // a copy of the list, so changes to the list itself do not disturb it.
    for (const TBorehole_Entry& borehole : Borehole_List_Copy())
      if (borehole.Enabled) Process_Borehole(borehole.BhId, nullptr);
  }
  if (Create_Report) Write_Report();
  // The results of the single boreholes are not collected. True means that the run came to its
  // end, not that it found points; an empty result shows only in Particles.
  return true;
}

const TWorm* TUniversal_Data_Handler::Prepare_Borehole(std::int32_t BhId, const TWorm* aWorm,
                                                       const std::string& table, std::unique_ptr<TWorm>& own_path) {
  const TWorm* worm = aWorm;
  // The caller's path is used only together with single_log. Otherwise own_path owns the new path,
  // so the caller must keep own_path alive as long as it uses the returned pointer.
  if (!aWorm || !single_log) {
    own_path = Output_Path(BhId, conversion_factor);
    worm = own_path.get();
  }
  // The offset is set anew for each borehole and table. Converted subtracts it after scaling: with
  // a factor of 0.3048 and an offset of 2, a stored depth of 100 becomes 28.48. Without a path the
  // previous borehole's offset remains, so callers must stop on null.
  if (worm) Depth_Offset = Depth_Offset_For(*worm, dm->UseDepthOffset(table));
  return worm;
}

// Runs after the last borehole, since it prints the final ranges and counters. It clears the
// earlier lines first, so a second run replaces the report instead of extending it.
void TUniversal_Data_Handler::Write_Report() {
  std::vector<std::string>& r = G_Filter_Report;
  r.clear();
  auto line = [&r](const std::string& label, const std::string& value) {
    r.push_back(Handler_Report_Line(label, value));
  };
  r.push_back("Filtering:");
  r.emplace_back();
  const TSpatial_Filter& s = *Spatial_Filter;
  if (s.active) {
    line("   Spatial (XYZ) Filtering", "True");
    line("      X (Easting) Filter", Switch_Text(s.filter_x));
    line("         Minimum X", Real_Text(s.x_min_filter));
    line("         Maximum X", Real_Text(s.x_max_filter));
    line("      Y (Northing) Filter", Switch_Text(s.filter_y));
    line("         Minimum Y", Real_Text(s.y_min_filter));
    line("         Maximum Y", Real_Text(s.y_max_filter));
    line("      Z (Elevation) Filter", Switch_Text(s.filter_z));
    line("         Minimum Z", Real_Text(s.z_min_filter));
    line("         Maximum Z", Real_Text(s.z_max_filter));
    line("      Upper Surface Filter", Switch_Text(s.Upper_Filter));
    line("         Grid File", s.Upper_Filter_Grid_Name);
    line("      Lower Surface Filter", Switch_Text(s.Lower_Filter));
    line("         Grid File", s.Lower_Filter_Grid_Name);
    line("      Remove Duplicates", Switch_Text(remove_duplicates));
  } else {
    line("   Spatial (XYZ) Filtering", "Disabled");
  }
  if (consider_time) {
    if (Time_Filter) {
      const TFormatSettings& local = Local_Format_Settings();
      // The time of day is printed only when it takes part in the filter; otherwise the bounds are
      // shown as plain dates.
      auto moment = [&](double value) {
        return Include_Time ? Date_To_Short_Text(value, local) + " " + Time_To_Long_Text(value, local)
                            : Date_To_Short_Text(value, local);
      };
      line("   Date/Time Filtering", "True");
      line("    Include Time", Switch_Text(Include_Time));
      r.emplace_back();
      line("      Minimum Date/Time", moment(Min_Time));
      line("      Maximum Date/Time", moment(Max_Time));
    } else {
      line("   Date/Time Filtering", "Disabled");
    }
  }
  const TG_Filter& f = G_Filter;
  if (f.filter_g) {
    line("   G-Value Filtering", "Activated");
    if (f.discard_lows) {
      line("   Discard Low Values", "Activated");
      line("      Low Cutoff", Real_Text(f.discard_lows_cutoff));
    } else {
      line("   Discard Low Values", "Disabled");
    }
    if (f.discard_highs) {
      line("   Discard High Values", "Activated");
      line("      High Cutoff", Real_Text(f.discard_highs_cutoff));
    } else {
      line("   Disable High Values", "Disabled");
    }
    if (f.replace_lows) {
      line("   Replace Low Values", "Activated");
      line("      Low Value Cutoff", Real_Text(f.replace_lows_cutoff));
      line("      Low Value Replacement", Real_Text(f.replace_lows_replacement));
    } else {
      line("   Replace Low Values", "Disabled");
    }
    if (f.replace_highs) {
      line("   Replace High Values", "Activated");
      line("      High Value Cutoff", Real_Text(f.replace_highs_cutoff));
      line("      High Value Replacement", Real_Text(f.replace_highs_replacement));
    } else {
      line("   Replace High Values", "Disabled");
    }
  } else {
    line("   G-Value_Filtering", "Disabled");
  }
  r.emplace_back();
  if (f.resample) {
    line("Resampling At Regular Intervals", "True");
    r.emplace_back();
    line("   Depth Interval", Real_Text(f.resample_interval));
    line("   Method", std::to_string(f.resample_method));
    line("   Distance Filter", Switch_Text(f.distance_filter));
    line("      Cutoff Distance", Real_Text(f.distance_filter_cutoff));
    line("   Add Bogus Points", Switch_Text(f.add_bogus_values));
    line("      Bogus Value", Real_Text(f.bogus_value));
  } else {
    line("Resampling At Regular Intervals", "Disabled");
  }
  r.emplace_back();
  r.push_back("XYZG Statistics");
  r.emplace_back();
  line("   X-Min", Real_Text(Particles.X3.Min));
  line("   X-Max", Real_Text(Particles.X3.Max));
  line("   Y-Min", Real_Text(Particles.Y3.Min));
  line("   Y-Max", Real_Text(Particles.Y3.Max));
  line("   Z-Min", Real_Text(Particles.Z3.Min));
  line("   Z-Max", Real_Text(Particles.Z3.Max));
  line("   G-Min", Real_Text(Particles.G.Min));
  line("   G-Max", Real_Text(Particles.G.Max));
  line("   Population", std::to_string(Particles.Population));
  r.emplace_back();
  r.push_back("Points Removed, Replaced & Interpolated by Filters:");
  r.emplace_back();
  line("   Duplicates", std::to_string(duplicates));
  line("   Interpolated Points", std::to_string(interpolated_points));
  line("   Bogus Points Added", std::to_string(bogus_points));
  r.emplace_back();
  r.push_back("Errors / Warnings:");
  r.emplace_back();
  // Closed before the file is opened again by name, so that the warnings of the whole run can be
  // read back.
  error_file.Close();
  std::ifstream warnings(error_file.File_Name(), std::ios::binary);
  std::string text;
  bool any = false;
  while (std::getline(warnings, text)) {
    // The stream is binary and getline stops at the line feed alone, so a line ended by CR and LF
    // still carries its carriage return, which must not get into the report.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    r.push_back("   " + text);
    any = true;
  }
  if (!any) r.push_back("   No errors or warnings.");
}

// --- Interval and time-interval data -------------------------------------------------------------

bool idata_handler_object::Process_Borehole(std::int32_t BhId, const TWorm* aWorm) {
  const bool tdata = Particle_Type == TData_Particles;
  std::unique_ptr<TWorm> own_path;
  const TWorm* worm = Prepare_Borehole(BhId, aWorm, tdata ? "TmInterval" : "Interval", own_path);
  if (!worm) return false;
  const TG_Filter& f = G_Filter;
  // Each value rule passed to the query is combined with this switch, so a rule left on has no
  // effect while value filtering as a whole is off.
  const bool g = f.filter_g;
  std::unique_ptr<TClientDataSet> rows =
      tdata ? dm->filter_tdata(BhId, track, Min_Time, Max_Time, g && f.discard_lows, g && f.replace_lows,
                               f.discard_lows_cutoff, f.replace_lows_cutoff, f.replace_lows_replacement,
                               g && f.discard_highs, g && f.replace_highs, f.discard_highs_cutoff,
                               f.replace_highs_cutoff, f.replace_highs_replacement, false, Include_Time, false, 0)
            : dm->filter_idata(BhId, track, g && f.discard_lows, g && f.replace_lows, f.discard_lows_cutoff,
                               f.replace_lows_cutoff, f.replace_lows_replacement, g && f.discard_highs,
                               g && f.replace_highs, f.discard_highs_cutoff, f.replace_highs_cutoff,
                               f.replace_highs_replacement, false, false, 0);
  std::vector<TParticle> kept;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    // A row without a value is dropped here, before it can take part in the duplicate check, the
    // sum or the count behind the mean.
    if (rows->FieldByName("Value").IsNull()) continue;
    TParticle p{};
    p.ID = BhId;
    // Kept unconverted for the duplicate warning, which names the depth as the database stores it,
    // without the unit factor or the offset.
    const double raw_top = rows->FieldByName("Depth1").AsFloat();
    p.D1 = Converted(raw_top);
    p.D2 = Converted(rows->FieldByName("Depth2").AsFloat());
    p.D3 = (p.D1 + p.D2) / 2;
    const xyz_type top = Position_At(*worm, p.D1), base = Position_At(*worm, p.D2);
    Set_Point(p, 1, top);
    Set_Point(p, 2, base);
    // The midpoint lies on the straight line between the two ends. On a curved path it can differ
    // from the position at depth D3, which is what Resample uses for its points.
    Set_Point(p, 3, {(top.X + base.X) / 2, (top.Y + base.Y) / 2, (top.Z + base.Z) / 2});
    p.G = rows->FieldByName("Value").AsFloat();
    p.Time = No_Data;
    // A sample without a date has none: not day 0 of the calendar.
    if (tdata && !rows->FieldByName("SampleDate").IsNull()) p.Time = rows->FieldByName("SampleDate").AsDateTime();
    // Only samples already kept from this borehole are compared, so the first of two coinciding
    // midpoints stays and boreholes never remove each other's intervals. The work grows with the
    // square of the number of samples.
    bool duplicate = false;
    if (remove_duplicates)
      for (const TParticle& other : kept)
        if (Distance_Between(Point3(p), Point3(other)) < 1E-6) {
          duplicate = true;
          break;
        }
    if (duplicate) {
      ++duplicates;
      Warn("Duplicate Point Removed: Borehole ID = " + dm->GetBhName(BhId) +
           ".  Depth1 = " + Format_Text("%.2f", raw_top));
      continue;
    }
    kept.push_back(p);
  }

  // The spatial filter comes after resampling, so an interval whose own midpoint lies outside the
  // limits can still give its value to a resampled point inside them.
  const std::vector<TParticle> candidates = f.resample ? Resample(*worm, kept) : kept;
  std::vector<TParticle> accepted;
  for (const TParticle& p : candidates)
    if (!Spatial_Filter->Is_Spatially_Filtered(p.X3, p.Y3, p.Z3)) accepted.push_back(p);
  TExtremes extremes;
  for (const TParticle& p : accepted) extremes.add(p);
  if (!accepted.empty() && extraction_type != extract_all_g_data) {
    // A sum or a mean keeps the first accepted interval's depths, position and time and replaces
    // only G: values of 2, 3 and 7 give 12 or 4. The test for an empty list above also protects
    // the division.
    TParticle first = accepted.front();
    const TParticle* extreme = extraction_type == extract_low_g_data    ? extremes.low
                               : extraction_type == extract_high_g_data ? extremes.high
                                                                        : nullptr;
    if (extreme) {
      // The lowest or highest interval stands for the borehole with its own
      // depths as well as its position and time.
      first = *extreme;
    } else if (extraction_type == extract_sum_g_data) {
      first.G = extremes.sum;
    } else {
      first.G = extremes.sum / static_cast<double>(accepted.size());
    }
    // By now first is a full copy. The assignment overwrites the vector that extremes points into,
    // so those pointers must not be used after it.
    accepted.assign(1, first);
  }
  for (const TParticle& p : accepted) Particles.Add(p);
  return true;
}

// Regular depths from half an interval down to the total depth; at each at
// most one point, carrying the other columns of the last source interval
// examined.
std::vector<TParticle> idata_handler_object::Resample(const TWorm& worm, const std::vector<TParticle>& kept) {
  std::vector<TParticle> result;
  if (kept.empty()) return result;
  const TG_Filter& f = G_Filter;
  const double interval = Checked_Interval(f);
  // With an interval of 2 and a total depth of 7 the centres are 1, 3, 5 and 7, since the limit
  // itself counts. A borehole shallower than half an interval gives no points.
  for (double d = interval / 2; d <= worm.TD(); d += interval) {
    const TParticle* last = nullptr;
    bool emit = false;
    double value = 0;
    // Method 1 takes the value of the first kept interval that contains the depth. Both ends count
    // as inside, so a depth on a shared boundary belongs to whichever interval comes first in the
    // list.
    if (f.resample_method == 1) {
      double nearest = 1E300;
      for (const TParticle& source : kept) {
        last = &source;
        if (source.D1 <= d && d <= source.D2) {
          emit = true;
          value = source.G;
          break;
        }
        // Reached only by intervals that do not contain the depth, so the distance to the closer
        // end is the distance to the interval.
        nearest = std::min({nearest, std::fabs(d - source.D1), std::fabs(d - source.D2)});
      }
      if (emit) {
        ++interpolated_points;
      } else if (f.add_bogus_values && (!f.distance_filter || nearest <= f.distance_filter_cutoff)) {
        emit = true;
        value = f.bogus_value;
        ++bogus_points;
      }
    } else if (f.resample_method == 2) {
      // Method 2 weights by the inverse cube of the distance, and each interval counts twice, once
      // for each end. If the cutoff leaves one end at distance 1 with G 10 and one at distance 2
      // with G 1, the result is (10 + 0.125) / 1.125 = 9.
      double numerator = 0, denominator = 0;
      bool contributed = false;
      for (const TParticle& source : kept) {
        last = &source;
        for (const double end : {source.D1, source.D2}) {
          const double t = std::fabs(d - end);
          if (f.distance_filter && t > f.distance_filter_cutoff) continue;
          double t3 = t * t * t;
          // A depth exactly on an end would otherwise divide by zero. The small number gives that
          // end a weight of one million, which normally outweighs the rest.
          if (t3 == 0) t3 = 1E-6;
          numerator += source.G / t3;
          denominator += 1 / t3;
          contributed = true;
        }
      }
      // Without the distance filter every end contributes, so a bogus point arises here only when
      // the cutoff has excluded all of them.
      if (contributed) {
        emit = true;
        value = numerator / denominator;
        ++interpolated_points;
      } else if (f.distance_filter && f.add_bogus_values) {
        emit = true;
        value = f.bogus_value;
        ++bogus_points;
      }
    }
    // A method other than 1 or 2 never sets emit, so it produces no points.
    if (!emit) continue;
    // Never null here, because kept is not empty and both methods set it. The copy brings along
    // the borehole id and the sample time; the depths, the positions and G are overwritten below.
    TParticle p = *last;
    p.D1 = d - interval / 2;
    p.D2 = d + interval / 2;
    p.D3 = d;
    Set_Point(p, 1, Position_At(worm, p.D1));
    Set_Point(p, 2, Position_At(worm, p.D2));
    Set_Point(p, 3, Position_At(worm, d));
    p.G = value;
    result.push_back(p);
  }
  return result;
}

// --- Point data ---------------------------------------------------------------------------------

bool pdata_handler_object::Process_Borehole(std::int32_t BhId, const TWorm* aWorm) {
  std::unique_ptr<TWorm> own_path;
  const TWorm* worm = Prepare_Borehole(BhId, aWorm, "Point", own_path);
  if (!worm) return false;
  const TG_Filter& f = G_Filter;
  const bool g = f.filter_g;
  std::unique_ptr<TClientDataSet> rows =
      dm->filter_pdata(BhId, track, g && f.discard_lows, g && f.replace_lows, f.discard_lows_cutoff,
                       f.replace_lows_cutoff, f.replace_lows_replacement, g && f.discard_highs, g && f.replace_highs,
                       f.discard_highs_cutoff, f.replace_highs_cutoff, f.replace_highs_replacement, false, false, 0);
  std::vector<TParticle> kept;
  TParticle last_read{};
  for (rows->First(); !rows->Eof(); rows->Next()) {
    if (rows->FieldByName("Value").IsNull()) continue;
    TParticle p{};
    p.ID = BhId;
    p.D3 = Converted(rows->FieldByName("Depth").AsFloat());
    Set_Point(p, 3, Position_At(*worm, p.D3));
    p.G = rows->FieldByName("Value").AsFloat();
    last_read = p;
    if (Spatial_Filter->Is_Spatially_Filtered(p.X3, p.Y3, p.Z3)) continue;
    // Against the points of the boreholes before this one only.
    bool duplicate = false;
    // This borehole's points wait in kept and reach Particles, which loaded_points searches, only
    // after this loop. That is why two close samples of the same borehole do not remove each
    // other.
    if (remove_duplicates && Spatial_Filter->active) duplicate = loaded_points.Has_Point_Near(p.X3, p.Y3, p.Z3);
    if (duplicate) {
      ++duplicates;
      Warn("Duplicate Point Removed: Borehole ID = " + dm->GetBhName(BhId));
      continue;
    }
    kept.push_back(p);
  }
  if (f.resample) {
    // Process has already switched extraction_type to all values when resampling is on, so this
    // return skips no reduction.
    Resample(*worm, kept);
    return true;
  }
  if (extraction_type == extract_all_g_data) {
    for (const TParticle& p : kept) Particles.Add(p);
    return true;
  }
  // With no samples left the extremes would be null and the mean would divide by zero. The
  // borehole adds nothing, which is not a failure.
  if (kept.empty()) return true;
  TExtremes extremes;
  for (const TParticle& p : kept) extremes.add(p);
  TParticle reduced = last_read;
  const TParticle* extreme = extraction_type == extract_low_g_data    ? extremes.low
                             : extraction_type == extract_high_g_data ? extremes.high
                                                                      : nullptr;
  if (extreme) {
    // The lowest or highest sample stands for the borehole with all of its
    // own place: its depths as well as its position, never the depth of the
    // last sample read beside the extreme's coordinates.
    reduced = *extreme;
  } else if (extraction_type == extract_sum_g_data) {
    reduced.G = extremes.sum;
  } else {
    reduced.G = extremes.sum / static_cast<double>(kept.size());
  }
  Particles.Add(reduced);
  return true;
}

// Takes only the borehole id from source. The point goes straight into Particles without passing
// the spatial filter again, and its interval ends stay 0.
void pdata_handler_object::Add_Resampled(const TWorm& worm, const TParticle& source, double depth, double value) {
  TParticle p{};
  p.ID = source.ID;
  p.D3 = depth;
  Set_Point(p, 3, Position_At(worm, depth));
  p.G = value;
  Particles.Add(p);
}

void pdata_handler_object::Resample(const TWorm& worm, const std::vector<TParticle>& kept) {
  if (kept.empty()) return;
  const TG_Filter& f = G_Filter;
  const double interval = Checked_Interval(f);
  // Any kept sample would serve, as only its borehole id is used.
  const TParticle& source = kept.front();
  switch (f.resample_method) {
    case 1:
    case 2:
      for (double d = interval / 2; d <= worm.TD(); d += interval) {
        // Both methods share this loop because each needs the nearest distance for the cutoff
        // test; method 2 then replaces the nearest sample's value with the weighted mean.
        double nearest = 1E300, numerator = 0, denominator = 0, value = 0;
        for (const TParticle& p : kept) {
          const double t = std::fabs(d - p.D3);
          // The strict comparison lets the earlier sample win when two are equally far away.
          if (t < nearest) {
            nearest = t;
            value = p.G;
          }
          double t2 = t * t;
          // Avoids a division by zero at a sample's own depth. Points are weighted by the inverse
          // square, not the cube used for intervals: G 10 at distance 1 and G 20 at distance 3
          // give (10 + 20/9) / (1 + 1/9) = 11.
          if (t2 == 0) t2 = 1E-6;
          numerator += p.G / t2;
          denominator += 1 / t2;
        }
        if (f.resample_method == 2) value = numerator / denominator;
        // When even the nearest sample is beyond the cutoff, the depth is left out or gets the
        // bogus value, for method 2 as well.
        if (f.distance_filter && nearest > f.distance_filter_cutoff) {
          if (!f.add_bogus_values) continue;
          Add_Resampled(worm, source, d, f.bogus_value);
          ++bogus_points;
        } else {
          Add_Resampled(worm, source, d, value);
          ++interpolated_points;
        }
      }
      break;
    case 3:
      Spline_Resample(worm, kept);
      break;
    case 4:
      // Method 4 interpolates linearly between neighbours and starts at depth 0, not at half an
      // interval. Samples of G 2 at depth 10 and G 6 at depth 20 give 4 at depth 15.
      for (double d = 0; d <= worm.TD(); d += interval) {
        double value = 0;
        for (std::size_t k = 0; k < kept.size(); ++k) {
          // The first sample not above d is taken as the lower neighbour, which needs kept to be
          // in order of increasing depth.
          if (kept[k].D3 < d) continue;
          // Above the first sample there is no upper neighbour, so the first value is used. In the
          // other branch a lies above d and b below it, so the divisor cannot be 0.
          if (k == 0 || std::fabs(kept[k].D3 - d) <= 1E-7) {
            value = kept[k].G;
          } else {
            const TParticle& a = kept[k - 1];
            const TParticle& b = kept[k];
            value = a.G + (b.G - a.G) * (d - a.D3) / (b.D3 - a.D3);
          }
          break;
        }
        Add_Resampled(worm, source, d, value);
      }
      break;
    default:
      break;
  }
}

// The spline runs over the grid of interval multiples that covers the kept
// depths (rounded to the nearest multiple, halves to even); negative values
// become 0.
void pdata_handler_object::Spline_Resample(const TWorm& worm, const std::vector<TParticle>& kept) {
  // Used unchecked because Resample has already passed it through Checked_Interval; another caller
  // would have to do the same.
  const double interval = G_Filter.resample_interval;
  spline_object spline(static_cast<std::int32_t>(kept.size()));
  for (std::size_t k = 0; k < kept.size(); ++k) spline.add_point(static_cast<std::int32_t>(k), kept[k].D3, kept[k].G);
  // The range is read only after all points have been added. With an interval of 5 and depths from
  // 12 to 33, low is 10 and high is 35.
  const double low = std::nearbyint(spline.x_min / interval) * interval;
  const double high = std::nearbyint(spline.x_max / interval) * interval;
  // Rounding absorbs floating-point error in the quotient, and the extra 1 counts both ends: from
  // 10 to 35 in steps of 5 makes 6 depths.
  const auto count = static_cast<std::int32_t>(std::nearbyint((high - low) / interval)) + 1;
  spline.interpolate(low, high, count);
  for (std::int32_t i = 0; i < count; ++i) {
    const xy_type& out = spline.output_array[static_cast<std::size_t>(i)];
    Add_Resampled(worm, kept.front(), out.x, out.y < 0 ? 0 : out.y);
  }
}
