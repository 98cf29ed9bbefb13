#include "modeling/extraction/time_filter.h"

#include <cmath>
#include <cstdint>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/program_variables.h"

namespace {

// Two day numbers are the same moment when they give the same count of whole
// milliseconds.
std::int64_t Milliseconds(double day_number) { return std::llround(day_number * 86400000.0); }

}  // namespace

bool Passes_Time_Filter(double sample_date) {
  if (!GetVarBool("TIME", "FILTER", false)) return true;
  const std::int64_t sample = Milliseconds(sample_date);
  if (GetVarBool("TIME", "EXACT_DATE", false)) return sample == Milliseconds(GetVarDate("TIME", "TARGET_DATE", 0));
  const std::int64_t minimum = Milliseconds(GetVarDate("TIME", "MIN_DATE", 0));
  const std::int64_t maximum = Milliseconds(GetVarDate("TIME", "MAX_DATE", 0));
  return minimum <= sample && sample <= maximum;
}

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
