/*
 * Builds the date condition in three forms, as a window that tests dates, as a plain record and as
 * text, each from the stored TIME options. Nothing is cached, so an option changed between two
 * calls shows in the next one.
 */
#include "modeling/extraction/time_filter.h"

#include <cmath>
#include <cstdint>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/program_variables.h"

TDateWindow Time_Filter_Window() {
  TDateWindow window;
  window.Filter = GetVarBool("TIME", "FILTER", false);
  window.Exact_Date = GetVarBool("TIME", "EXACT_DATE", false);
  window.Target_Date = GetVarDate("TIME", "TARGET_DATE", 0);
  window.Min_Date = GetVarDate("TIME", "MIN_DATE", 0);
  window.Max_Date = GetVarDate("TIME", "MAX_DATE", 0);
  return window;
}

TSample_Time_Filter Sample_Time_Filter() {
  TSample_Time_Filter f;
  f.Filter = GetVarBool("TIME", "FILTER", false);
  f.Include_Time = GetVarBool("TIME", "INCLUDE_TIME", false);
  if (f.Filter) {
    if (GetVarBool("TIME", "EXACT_DATE", false)) {
      // An exact date becomes a range whose two ends are equal, so the receiver needs no separate
      // case for it.
      f.Min_Time = f.Max_Time = GetVarDate("TIME", "TARGET_DATE", 0);
    } else {
      f.Min_Time = GetVarDate("TIME", "MIN_DATE", 0);
      f.Max_Time = GetVarDate("TIME", "MAX_DATE", 0);
    }
  }
  return f;
}

// Every call reads all the options again; a loop over many samples can take Time_Filter_Window
// once and call Passes on it.
bool Passes_Time_Filter(double sample_date) { return Time_Filter_Window().Passes(sample_date); }

void Time_Filter_Description(std::string& text) {
  text = "All Dates";
  if (!GetVarBool("TIME", "FILTER", false)) return;
  const TFormatSettings& local = Local_Format_Settings();
  if (GetVarBool("TIME", "EXACT_DATE", false)) {
    text = Date_To_Short_Text(GetVarDate("TIME", "TARGET_DATE", 0), local);
    return;
  }
  text = Date_To_Short_Text(GetVarDate("TIME", "MIN_DATE", 0), local) + " to " +
         Date_To_Short_Text(GetVarDate("TIME", "MAX_DATE", 0), local);
}
