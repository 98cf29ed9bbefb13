#pragma once

#include <string>

#include "core/date_time.h"

// The project-wide date condition on dated borehole samples, read from the
// options of section TIME at every call: FILTER switches it on; with
// EXACT_DATE a sample must fall on TARGET_DATE, otherwise within MIN_DATE to
// MAX_DATE (both ends included). Dates are day numbers (days since 30
// December 1899, the fraction the time of day) and compare to the millisecond.

bool Passes_Time_Filter(double sample_date);
// The condition as the options of section TIME give it now.
TDateWindow Time_Filter_Window();
// The condition as the downhole data handler takes it: FILTER and
// INCLUDE_TIME, then with the filter on the target date as both ends
// (EXACT_DATE) or MIN_DATE and MAX_DATE; both ends 0 with the filter off.
struct TSample_Time_Filter {
  bool Filter = false;
  bool Include_Time = false;
  double Min_Time = 0, Max_Time = 0;
};
TSample_Time_Filter Sample_Time_Filter();
// "All Dates", the target date, or "<minimum> to <maximum>", as short dates
// in the user's format.
void Time_Filter_Description(std::string& text);
