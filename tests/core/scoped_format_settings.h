#pragma once

#include "core/format_settings.h"

namespace ov_test {

// The fixed conventions, and a decimal-comma locale with "." grouping and
// day.month.year dates, built without any installed locale.
inline TFormatSettings us_settings() { return TFormatSettings{}; }

inline TFormatSettings comma_settings() {
  TFormatSettings settings;
  settings.DecimalSeparator = ",";
  settings.ThousandSeparator = ".";
  settings.DateSeparator = ".";
  settings.ShortDateFormat = "dd/mm/yyyy";
  settings.LongTimeFormat = "hh:nn:ss";
  return settings;
}

// Stands in for the user's locale (the local copy and the process-wide
// settings) for one test, and puts the previous ones back afterwards.
class ScopedFormatSettings {
 public:
  explicit ScopedFormatSettings(const TFormatSettings& settings)
      : m_local(Local_Format_Settings()), m_process(Process_Format_Settings()) {
    Set_Local_Format_Settings(settings);
    Set_Process_Format_Settings(settings);
  }
  ~ScopedFormatSettings() {
    Set_Local_Format_Settings(m_local);
    Set_Process_Format_Settings(m_process);
  }
  ScopedFormatSettings(const ScopedFormatSettings&) = delete;
  ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

 private:
  TFormatSettings m_local;
  TFormatSettings m_process;
};

}  // namespace ov_test
