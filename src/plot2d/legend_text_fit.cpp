/*
 * Fits text by repeated five percent shrinking against a measure the caller supplies, and counts
 * UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx.
 */
#include "plot2d/legend_text_fit.h"

double Shrink_To_Fit(const std::function<double(double size)>& width, double size, double available, bool or_equal) {
  for (int step = 0; step < Text_Fit_Steps; ++step) {
    const double w = width(size);
    if (or_equal ? w < available : w <= available) break;
    size *= 0.95;
  }
  return size;
}

std::int32_t Character_Count(const std::string& text) {
  std::int32_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}
