#pragma once

#include <string>

// Longitude and latitude typed as degrees and minutes, or degrees, minutes
// and seconds, on the Location page. The degrees carry the sign; a value
// between -1 and 0 has zero degrees, so its sign is kept apart and the
// degree text reads "-0" for it, which keeps a small negative value negative
// when only its minutes are edited.
struct TDegreeParts {
  bool Negative = false;
  int Degrees = 0;  // whole degrees without sign
  double Minutes = 0;
  double Seconds = 0;
};

// Splits a decimal-degree value: degrees truncated toward zero; with
// seconds, whole minutes and the seconds of the rest, else decimal minutes.
TDegreeParts Split_Degrees(double value, bool with_seconds);

// sign x (degrees + (minutes + seconds / 60) / 60).
double Join_Degrees(const TDegreeParts& parts);

// The degree editor's text ("-0" for a negative value under one degree).
std::string Degree_Text(const TDegreeParts& parts);
// Reads a degree editor's text into Negative and Degrees; false (parts left
// alone) for a text that is no whole number.
bool Read_Degree_Text(const std::string& text, TDegreeParts& parts);
