/*
 * Converts between signed decimal degrees and the separate parts an editor shows, keeping the sign
 * in its own flag throughout.
 */
#include "borehole_manager/degree_entry.h"

#include <cmath>
#include <string>

#include "core/text_conversions.h"

TDegreeParts Split_Degrees(double value, bool with_seconds) {
  TDegreeParts parts;
  parts.Negative = value < 0;
  const double magnitude = std::fabs(value);
  const double whole = std::trunc(magnitude);
  parts.Degrees = static_cast<int>(whole);
  const double minutes = (magnitude - whole) * 60;
  if (with_seconds) {
    parts.Minutes = std::trunc(minutes);
    parts.Seconds = (minutes - parts.Minutes) * 60;
  } else {
    parts.Minutes = minutes;
  }
  return parts;
}

double Join_Degrees(const TDegreeParts& parts) {
  // Only Negative decides the sign of the result; a sign on Degrees is dropped.
  const double magnitude = std::abs(parts.Degrees) + (parts.Minutes + parts.Seconds / 60) / 60;
  return parts.Negative ? -magnitude : magnitude;
}

std::string Degree_Text(const TDegreeParts& parts) {
  return (parts.Negative ? "-" : "") + std::to_string(parts.Degrees);
}

bool Read_Degree_Text(const std::string& text, TDegreeParts& parts) {
  const std::string trimmed = Trim_Text(text);
  if (trimmed.empty()) {
    parts.Negative = false;
    parts.Degrees = 0;
    return true;
  }
  int value = 0, status = 0;
  Text_To_Integer_Status(trimmed, value, status);
  if (status != 0) return false;
  // The sign is read from the text because "-0" converts to the integer 0, which has lost it.
  parts.Negative = trimmed.front() == '-';
  parts.Degrees = std::abs(value);
  return true;
}
