/*
 * Connects the stored settings of each borehole log computation to the engine that carries it out.
 * Every function fills the public fields of a local engine from its option section, stops with an
 * error when a required interval is not positive, and returns the result of the engine's Process.
 * The fields must be complete before Process is called, since nothing is set afterwards.
 * Compositing differs from the rest: it reads more than one section and treats a track without
 * data as a finished run.
 */
#include "model_building/log_computations/commands/log_computation_runs.h"

#include <string>

#include "core/output_contents.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "model_building/log_computations/log_object.h"
#include "modeling/extraction/borehole_extractors.h"

namespace {

// The engines need no common base for this: any type with an all_boreholes field and a Process
// method fits. The borehole choice is read from the same section as the engine's other options,
// and a missing setting means all boreholes.
template <typename Engine>
bool run_over_chosen_boreholes(Engine& engine, const std::string& section) {
  engine.all_boreholes = GetVarBool(section, "ALL_BOREHOLES", true);
  return engine.Process();
}

}  // namespace

bool Run_Idata_Resampler() {
  const std::string s = "IDATA_RESAMPLE";
  idata_resampler_object engine;
  engine.input_track = GetVarInt(s, "INPUT_TRACK", 0);
  engine.output_track = GetVarInt(s, "OUTPUT_TRACK", 0);
  engine.Sample_Interval = GetVarFloat(s, "SAMPLE_INTERVAL", 1);
  engine.Use_Min_G_To_Break_Ties = GetVarBool(s, "USE_MIN_G_TO_BREAK_TIES", false);
  // Written as a negated "greater than" so that a NaN is refused too; "less than or equal to 0"
  // would let it through.
  if (!(engine.Sample_Interval > 0)) {
    Zardoz_Error("The sample interval must be greater than 0.");
    return false;
  }
  return run_over_chosen_boreholes(engine, s);
}

bool Run_Pdata_Resampler() {
  const std::string s = "PDATA_RESAMPLE";
  pdata_resampler_object engine;
  engine.input_track = GetVarInt(s, "INPUT_TRACK", 0);
  engine.output_track = GetVarInt(s, "OUTPUT_TRACK", 0);
  engine.sample_interval = GetVarFloat(s, "SAMPLE_INTERVAL", 1);
  // Each filter has a switch, a threshold, a replace switch and a replacement value. All are
  // passed on even when the filter is off, so the switches must go with them.
  engine.high_pass_filter = GetVarBool(s, "HIGH_PASS_FILTER", false);
  engine.high_pass_threshold = GetVarFloat(s, "HIGH_PASS_THRESHOLD", 0);
  engine.high_pass_replace = GetVarBool(s, "HIGH_PASS_REPLACE", false);
  engine.high_pass_replacement = GetVarFloat(s, "HIGH_PASS_REPLACEMENT", 0);
  engine.low_pass_filter = GetVarBool(s, "LOW_PASS_FILTER", false);
  engine.low_pass_threshold = GetVarFloat(s, "LOW_PASS_THRESHOLD", 0);
  engine.low_pass_replace = GetVarBool(s, "LOW_PASS_REPLACE", false);
  engine.low_pass_replacement = GetVarFloat(s, "LOW_PASS_REPLACEMENT", 0);
  if (!(engine.sample_interval > 0)) {
    Zardoz_Error("The sample interval must be greater than 0.");
    return false;
  }
  return run_over_chosen_boreholes(engine, s);
}

bool Run_Pdata_Logarithm() {
  const std::string s = "PDATA_LOGARITHM";
  pdata_logarithm_object engine;
  engine.input_track = GetVarInt(s, "INPUT_TRACK", 0);
  engine.output_track = GetVarInt(s, "OUTPUT_TRACK", 0);
  // The choice goes on as the stored number, and a missing setting gives 1.
  engine.computation = GetVarInt(s, "COMPUTATION", 1);
  return run_over_chosen_boreholes(engine, s);
}

bool Run_Pdata_Add_Random() {
  const std::string s = "PDATA_ADD_RANDOM";
  pdata_add_random_object engine;
  engine.input_track = GetVarInt(s, "INPUT_TRACK", 0);
  engine.output_track = GetVarInt(s, "OUTPUT_TRACK", 0);
  engine.min = GetVarFloat(s, "MIN", 0);
  engine.max = GetVarFloat(s, "MAX", 0);
  engine.positive_only = GetVarBool(s, "POSITIVE_ONLY", false);
  return run_over_chosen_boreholes(engine, s);
}

bool Run_Gamma_To_Grade() {
  const std::string s = "GAMMA2GRADE";
  gamma_to_grade_object engine;
  engine.gamma_track = GetVarInt(s, "GAMMA_TRACK", 0);
  // Both grade tracks are read whichever output is chosen; this flag goes along to tell which is
  // meant.
  engine.output_as_idata = GetVarBool(s, "OUTPUT_AS_IDATA", false);
  engine.idata_grade_track = GetVarInt(s, "IDATA_GRADE_TRACK", 0);
  engine.pdata_grade_track = GetVarInt(s, "PDATA_GRADE_TRACK", 0);
  // The setting is called SAMPLE_INTERVAL, but it fills the engine's interval thickness.
  engine.interval_thickness = GetVarFloat(s, "SAMPLE_INTERVAL", 1);
  engine.universal_constants = GetVarBool(s, "UNIVERSAL_CONSTANTS", false);
  engine.dead_time = GetVarFloat(s, "DEAD_TIME", 0);
  engine.dead_time_units = GetVarInt(s, "DEAD_TIME_UNITS", 1);
  // The K factor is kept as text in the options, for its many digits.
  double k = 0;
  // A missing setting reads as "1" and gives 1, while text that is no number gives 0 whatever the
  // conversion left in k.
  engine.k_factor = Try_Text_To_Real(GetVarString(s, "K_FACTOR", "1"), k) ? k : 0;
  engine.water_factor = GetVarFloat(s, "WATER_FACTOR", 1);
  engine.casing_factor = GetVarFloat(s, "CASING_FACTOR", 1);
  return run_over_chosen_boreholes(engine, s);
}

// The input track comes from the section of its own data kind, and everything from OUTPUT_TO_CSV
// on is shared by both kinds. Sample spacing and the position of a reading are always read from
// the P-data section; with I-data the engine does not use them, because intervals bring their own
// top and bottom.
bool Run_GT_Compositing(bool based_on_idata) {
  gt_compositing_object e;
  e.based_on_idata = based_on_idata;
  e.InTrack = GetVarInt(based_on_idata ? "IDATA_GT_COMPOSITE" : "PDATA_GT_COMPOSITE", "INTRACK", 0);
  e.sample_spacing = GetVarFloat("PDATA_GT_COMPOSITE", "SAMPLE_SPACING", 1);
  e.pdata_represents_top = GetVarBool("PDATA_GT_COMPOSITE", "PDATA_REPRESENTS_TOP", false);
  const std::string s = "GT_COMPOSITE";
  e.output_to_csv = GetVarBool(s, "OUTPUT_TO_CSV", false);
  e.csv_file_name = GetVarFileName(s, "CSV_FILE_NAME", "");
  e.csv_report_title = GetVarString(s, "CSV_REPORT_TITLE", "");
  e.output_to_idata = GetVarBool(s, "OUTPUT_TO_IDATA", false);
  // Each saved statistic is a switch with its track. The engine checks a track only when its
  // switch and OUTPUT_TO_IDATA are both on, so the track of an unused statistic may hold any
  // number.
  e.Save_Thickness = GetVarBool(s, "SAVE_THICKNESS", false);
  e.Thickness_Track = GetVarInt(s, "THICKNESS_TRACK", 0);
  e.Save_Sum_GT = GetVarBool(s, "SAVE_SUM_GT", false);
  e.Sum_GT_Track = GetVarInt(s, "SUM_GT_TRACK", 0);
  e.Save_Average_Grade = GetVarBool(s, "SAVE_AVERAGE_GRADE", false);
  e.Average_Grade_Track = GetVarInt(s, "AVERAGE_GRADE_TRACK", 0);
  e.Save_Maximum_Grade = GetVarBool(s, "SAVE_MAXIMUM_GRADE", false);
  e.Maximum_Grade_Track = GetVarInt(s, "MAXIMUM_GRADE_TRACK", 0);
  e.Save_Minimum_Grade = GetVarBool(s, "SAVE_MINIMUM_GRADE", false);
  e.Minimum_Grade_Track = GetVarInt(s, "MINIMUM_GRADE_TRACK", 0);
  e.Save_Max_Grade_D1 = GetVarBool(s, "SAVE_MAX_GRADE_D1", false);
  e.Max_Grade_D1_Track = GetVarInt(s, "MAX_GRADE_D1_TRACK", 0);
  // With both limits at their default of 0, every sample graded 0 or more is ore and any waste at
  // all ends a zone.
  e.Minimum_Grade = GetVarFloat(s, "MINIMUM_GRADE", 0);
  e.Maximum_Waste_Thickness = GetVarFloat(s, "MAXIMUM_WASTE_THICKNESS", 0);
  e.output_to_xyz_file = GetVarBool(s, "OUTPUT_TO_XYZ_FILE", false);
  e.xyz_file_name = GetVarFileName(s, "XYZ_FILE_NAME", "");
  e.z_decimals = GetVarInt(s, "Z_DECIMALS", 2);
  e.Depth_Filtering = GetVarBool(s, "DEPTH_FILTERING", false);
  e.Minimum_Depth = GetVarFloat(s, "MINIMUM_DEPTH", 0);
  e.Maximum_Depth = GetVarFloat(s, "MAXIMUM_DEPTH", 0);
  e.Elevation_Filtering = GetVarBool(s, "ELEVATION_FILTERING", false);
  e.Minimum_Elevation = GetVarFloat(s, "MINIMUM_ELEVATION", 0);
  e.Maximum_Elevation = GetVarFloat(s, "MAXIMUM_ELEVATION", 0);
  e.all_boreholes = GetVarBool(s, "ALL_BOREHOLES", true);
  // Without a value there is nothing to composite: the tables would be
  // their column titles alone.
  if (const std::string reason = Track_Data_Missing_Reason(based_on_idata ? IData_Particles : PData_Particles, e.InTrack);
      !reason.empty()) {
    // Reported, but returned as success. This comes before Process, so no report file is created
    // and no output track is cleared.
    Report_No_Data(reason);
    return true;
  }
  return e.Process();
}

bool Run_Bitmaps_To_Colors() {
  const std::string s = "BITMAPS_TO_COLOR";
  bitmaps_to_colors_object engine;
  engine.high_resolution = GetVarBool(s, "HIGH_RESOLUTION", false);
  engine.all_boreholes = GetVarBool(s, "ALL_BOREHOLES", true);
  engine.sampling_interval = GetVarFloat(s, "SAMPLING_INTERVAL", 1);
  // The interval matters only without high resolution, so a stored 0 does not stop a
  // high-resolution run.
  if (!engine.high_resolution && !(engine.sampling_interval > 0)) {
    Zardoz_Error("The sampling interval must be greater than 0.");
    return false;
  }
  return engine.Process();
}

bool Run_Comments_To_Colors() {
  const std::string s = "COMMENTS_TO_COLOR";
  comments_to_color_object engine;
  engine.all_boreholes = GetVarBool(s, "ALL_BOREHOLES", true);
  // The value -1 stands for no replacement, because 0 is itself a value REPLACE_COLOR can hold.
  engine.replacement_color = GetVarBool(s, "REPLACE", false) ? GetVarInt(s, "REPLACE_COLOR", 0) : -1;
  return engine.Process();
}
