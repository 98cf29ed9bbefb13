/*
 * Groups the graded samples of each borehole into ore zones and reports thickness, grade and grade
 * times thickness. Init opens the report files and checks the tracks, Process_log handles one
 * borehole, and Finish completes the tracks and writes the files, so they must run in that order.
 * Report text gathers in csv_text and xyz_text over all boreholes and reaches the files only in
 * Finish. The ids list carries the rewritten tracks from Process_log to Finish in the same way.
 * GT_Zones holds the zoning rule and depends on nothing but its arguments.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "model_building/log_computations/log_object.h"
#include "platform/atomic_file.h"
#include "core/db/db_query.h"

// Expects samples in order of depth; an empty list gives no zones. A zone starts and ends with ore
// and may span waste up to the limit. With minimum grade 0.05 and waste limit 1, take 10-11 at
// 0.1, 11-11.5 at 0.02, 11.5-12.5 at 0.08 and 12.5-14 at 0.01. The waste total goes from 0.5 to 2
// at the last sample, which closes the zone at 10-12.5 with thickness 2.5 and sum GT 0.1 + 0.08 +
// 0.01 = 0.19.
std::vector<TGT_Zone> GT_Zones(const std::vector<TGT_Sample>& samples, double minimum_grade,
                               double maximum_waste_thickness) {
  std::vector<TGT_Zone> zones;
  bool open = false;
  double top = 0, bottom = 0, waste_total = 0;
  std::vector<TGT_Sample> ore, waste;
  auto close = [&] {
    TGT_Zone z;
    z.top = top, z.bottom = bottom, z.thickness = bottom - top;
    z.minimum_grade = 1E27, z.maximum_grade = -1E27;
    std::int32_t count = 0;
    for (const TGT_Sample& s : ore) {
      // The strict comparison keeps the first of several equal maxima, so the reported depth is
      // that of the earliest one in the list.
      if (s.grade > z.maximum_grade) z.maximum_grade = s.grade, z.maximum_grade_top = s.top, z.maximum_grade_bottom = s.bottom;
      z.minimum_grade = std::min(z.minimum_grade, s.grade);
      z.sum_grades += s.grade, z.sum_gt += s.grade * (s.bottom - s.top), ++count;
    }
    // Waste after the last ore sample lies below the zone.
    for (const TGT_Sample& s : waste) {
      if (!(s.bottom < bottom)) continue;
      z.minimum_grade = std::min(z.minimum_grade, s.grade);
      z.sum_grades += s.grade, z.sum_gt += s.grade * (s.bottom - s.top), ++count;
    }
    // A plain mean over samples, not weighted by thickness, with enclosed waste counted: grades
    // 0.1, 0.08 and 0.02 give 0.2 / 3. The count is at least 1, since a zone is opened only by an
    // ore sample.
    z.average_grade = z.sum_grades / count;
    z.average_gt = z.sum_gt / count;
    zones.push_back(z);
    open = false;
  };
  double last_bottom = 0;
  for (const TGT_Sample& s : samples) {
    // A stretch without samples inside a zone (a gap between intervals, a
    // null in a log) is no ore: it counts as waste thickness, so that two
    // intercepts far apart do not become one thick zone.
    if (open && s.top - last_bottom > 1e-6) {
      waste_total += s.top - last_bottom;
      // Waste equal to the limit still keeps the zone open. After closing, the same sample goes on
      // to the grade test and can open the next zone.
      if (waste_total > maximum_waste_thickness) close();
    }
    // The maximum keeps overlapping samples from looking like gaps: after 0-10 and 2-3, a sample
    // starting at 10 leaves no gap, where the last bottom alone would give one of 7.
    last_bottom = std::max(last_bottom, s.bottom);
    if (s.grade >= minimum_grade) {
      if (!open) {
        open = true;
        top = s.top;
        // The total restarts only when a zone opens, so the limit applies to all the waste within
        // one zone, not to each stretch of it.
        waste_total = 0;
        ore.clear();
        waste.clear();
      }
      ore.push_back(s);
      bottom = s.bottom;
    } else if (open) {
      // The waste total runs on through later ore.
      waste_total += s.bottom - s.top;
      if (waste_total > maximum_waste_thickness)
        close();
      else
        waste.push_back(s);
    }
  }
  if (open) close();
  return zones;
}

namespace gt_compositing_detail {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Fixed decimals with "." whatever the locale, for the XYZ file.
std::string fixed(std::int32_t decimals, double value) {
  // Decimals are held to 0 to 20, and a number too long for the buffer comes out as "0". With 3
  // decimals, 1.5 becomes "1.500".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                    std::clamp(decimals, 0, 20));
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : "0";
}

// The report file, created beside its target now and put in its place at
// the end; none, after the error is shown, when it cannot be created.
std::unique_ptr<platform::TAtomicFile> create(const std::string& file_name) {
  auto file = std::make_unique<platform::TAtomicFile>(file_name);
  if (!file->Failed()) return file;
  Zardoz_Error("File Name = " + quoted(file_name), file->Error());
  return nullptr;
}

}  // namespace gt_compositing_detail

namespace gtd = gt_compositing_detail;

gt_compositing_object::gt_compositing_object() = default;
gt_compositing_object::~gt_compositing_object() = default;

// Must run once per object, since it appends to LocFields and csv_text. The report files are
// opened before the tracks are checked, but a false return commits nothing.
bool gt_compositing_object::Init() {
  input_table = based_on_idata ? "Interval" : "Point";
  LocFields += ", [Elevation], [CollarElevation] ";
  if (output_to_csv) {
    if (csv_file_name.empty()) {
      Zardoz_Error_Number(1025);
      return false;
    }
    csv_file = gtd::create(csv_file_name);
    if (!csv_file) return false;
    std::string& t = csv_text;
    auto line = [&t](const std::string& text) { t += text + "\r\n"; };
    line(gtd::quoted(csv_report_title));
    line("");
    line(gtd::quoted("Minimum Acceptable Grade = " + Real_To_Text(10, Minimum_Grade)));
    line(gtd::quoted("Maximum Acceptable Waste Thickness =  " + Real_To_Text(2, Maximum_Waste_Thickness)));
    line(gtd::quoted(std::string("Depth Filtering = ") + (Depth_Filtering ? "True" : "False")));
    if (Depth_Filtering) {
      line(gtd::quoted("   Minimum Depth = " + Real_To_Text(2, Minimum_Depth)));
      line(gtd::quoted("   Maximum Depth = " + Real_To_Text(2, Maximum_Depth)));
    }
    line(gtd::quoted(std::string("Elevation_Filtering = ") + (Elevation_Filtering ? "True" : "False")));
    if (Elevation_Filtering) {
      line(gtd::quoted("   Minimum Elevation = " + Real_To_Text(2, Minimum_Elevation)));
      line(gtd::quoted("   Maximum Elevation = " + Real_To_Text(2, Maximum_Elevation)));
    }
    line("");
    // These ten titles must stay in the order of the fields array in Process_log, which writes the
    // rows beneath them.
    line("\"Borehole ID\",\"Intercept Top\",\"Intercept Bottom\",\"Thickness\",\"Sum GT Product\",\"AVG Grade\","
         "\"AVG GT Product\",\"Max Grade\",\"Min Grade\",\"Max Grade Depth\"");
  }
  if (output_to_xyz_file) {
    LocFields += ", [Easting], [Northing], [TotalDepth] ";
    if (xyz_file_name.empty()) {
      Zardoz_Error_Number(1025);
      return false;
    }
    xyz_file = gtd::create(xyz_file_name);
    if (!xyz_file) return false;
  }
  if (!type_exists(based_on_idata ? "IntervalType" : "PointType", InTrack)) {
    Zardoz_Error("Input track does not exist.");
    return false;
  }
  if (output_to_idata)
    for (const auto& [save, track] : {std::pair{Save_Thickness, Thickness_Track}, std::pair{Save_Sum_GT, Sum_GT_Track},
                                      std::pair{Save_Average_Grade, Average_Grade_Track},
                                      std::pair{Save_Maximum_Grade, Maximum_Grade_Track},
                                      std::pair{Save_Minimum_Grade, Minimum_Grade_Track},
                                      std::pair{Save_Max_Grade_D1, Max_Grade_D1_Track}})
      if (save && !type_exists("IntervalType", track)) {
        Zardoz_Error("Output track has not been defined.");
        return false;
      }
  return true;
}

// Needs qLocations to stand on the borehole BhId, as the name is taken from that row and the
// coordinates from BhId. The samples are copied before any track is cleared, so rewriting a track
// cannot disturb the zones.
void gt_compositing_object::Process_log(std::int32_t BhId) {
  std::vector<TGT_Sample> samples;
  if (based_on_idata) {
    for (const TInterval_Value& r : read_idata(InTrack)) samples.push_back({r.top, r.bottom, r.value});
  } else {
    // A reading has no thickness, so sample_spacing supplies it: at depth 10 with spacing 1 it
    // covers 10-11 when it marks the top, otherwise 9.5-10.5. A spacing smaller than the real
    // distance between readings leaves gaps, which GT_Zones counts as waste.
    for (const TDepth_Value& r : read_pdata(InTrack))
      samples.push_back(pdata_represents_top ? TGT_Sample{r.depth, r.depth + sample_spacing, r.value}
                                             : TGT_Sample{r.depth - sample_spacing / 2, r.depth + sample_spacing / 2,
                                                          r.value});
  }
  double x = 0, y = 0, elevation = 0, total_depth = 0, collar = 0;
  dm->Compute_Collar(BhId, x, y, elevation, total_depth, collar);
  // Depths measured from the collar start the stickup above the ground: a
  // sample's elevation is then the collar's less its depth.
  const double depth_origin = dm->UseDepthOffset(based_on_idata ? "Interval" : "Point") ? collar : elevation;
  std::vector<TGT_Sample> kept;
  for (const TGT_Sample& s : samples) {
    // Both ends must lie within the limits, which are inclusive. A sample across a limit is
    // dropped whole, not cut: with a minimum depth of 10, 9.5-10.5 goes.
    if (Depth_Filtering && !(s.top >= Minimum_Depth && s.top <= Maximum_Depth && s.bottom >= Minimum_Depth &&
                             s.bottom <= Maximum_Depth))
      continue;
    if (Elevation_Filtering) {
      // Elevation falls as depth grows: from an origin of 105, a sample at 10-11 lies between 95
      // and 94.
      const double a = depth_origin - s.top, b = depth_origin - s.bottom;
      if (!(a >= Minimum_Elevation && a <= Maximum_Elevation && b >= Minimum_Elevation && b <= Maximum_Elevation))
        continue;
    }
    kept.push_back(s);
  }
  const std::vector<TGT_Zone> zones = GT_Zones(kept, Minimum_Grade, Maximum_Waste_Thickness);
  const std::string name = qLocations->FieldByName("Name").AsString();
  double total_thickness = 0, total_gt = 0;
  for (const TGT_Zone& z : zones) {
    total_thickness += z.thickness, total_gt += z.sum_gt;
    if (output_to_csv) {
      const std::string fields[] = {name,
                                    Real_To_Text(2, z.top),
                                    Real_To_Text(2, z.bottom),
                                    Real_To_Text(2, z.thickness),
                                    Real_To_Text(10, z.sum_gt),
                                    Real_To_Text(10, z.average_grade),
                                    Real_To_Text(10, z.average_gt),
                                    Real_To_Text(10, z.maximum_grade),
                                    Real_To_Text(10, z.minimum_grade),
                                    Real_To_Text(2, z.maximum_grade_top)};
      std::string line;
      // Quoting makes even an empty name two characters long, so the line is no longer empty and
      // the next field gets its comma.
      for (const std::string& f : fields) line += (line.empty() ? "" : ",") + gtd::quoted(f);
      csv_text += line + "\r\n";
    }
  }
  if (output_to_csv && total_thickness > 0)
    csv_text += "\"\",\"\",\"Totals:\"," + gtd::quoted(Real_To_Text(2, total_thickness)) + "," +
                gtd::quoted(Real_To_Text(10, total_gt)) + ",\"\",\"\",\"\",\"\",\"\",\r\n";
  if (output_to_idata) {
    reset_xyz_recalc_flag();
    // Clears the track even when there are no zones, so old intervals do not remain. The chosen
    // tracks must differ, because a later statistic would clear an earlier one on the same track.
    // The record call takes bottom before top.
    auto write = [&](bool save, std::int32_t track, double TGT_Zone::*value) {
      if (!save) return;
      clear_idata_track(track);
      for (const TGT_Zone& z : zones) add_idata_record(track, z.*value, z.bottom, z.top);
      // Every borehole comes through here, but each track is listed once so that Finish
      // recalculates it once.
      if (std::find(ids.begin(), ids.end(), track) == ids.end()) ids.push_back(track);
    };
    write(Save_Thickness, Thickness_Track, &TGT_Zone::thickness);
    write(Save_Sum_GT, Sum_GT_Track, &TGT_Zone::sum_gt);
    write(Save_Average_Grade, Average_Grade_Track, &TGT_Zone::average_grade);
    write(Save_Maximum_Grade, Maximum_Grade_Track, &TGT_Zone::maximum_grade);
    write(Save_Minimum_Grade, Minimum_Grade_Track, &TGT_Zone::minimum_grade);
    write(Save_Max_Grade_D1, Max_Grade_D1_Track, &TGT_Zone::maximum_grade_top);
  }
  // One row per borehole, with the total GT as the third column. A borehole without zones still
  // gets its row, with a total of 0, though it adds nothing to the CSV.
  if (output_to_xyz_file)
    xyz_text += gtd::fixed(2, x) + "\t" + gtd::fixed(2, y) + "\t" + gtd::fixed(z_decimals, total_gt) +
                "\r\n";
}

void gt_compositing_object::Finish() {
  // The tracks are already replaced: their coordinates come first, so that a
  // report that fails to be written leaves no rows without them.
  for (const std::int32_t track : ids) recalculate(dttIData, track);
  for (const auto& [file, text] : {std::pair{csv_file.get(), &csv_text}, std::pair{xyz_file.get(), &xyz_text}}) {
    // No file is held for an output that was not asked for.
    if (!file) continue;
    file->Write(*text);
    file->Commit();
  }
}
