#pragma once

#include <cstdint>
#include <string>

#include "modeling/extraction/xyzg_rules.h"

struct TParticles;

// Point sets read from plain text files of points, one point a line, its
// values in numbered fields (the first field is 1). A field reads as a
// coordinate: grouping dropped, a final E or N ignored, a final S or W
// negating, then the user's number format; a field that does not read leaves
// its value unread, and a line lacking a needed value gives no point, which
// is how header and comment lines pass by.
//
// Delimiter codes: 2 blank (runs of blanks count as one), 3 tab; the XYZG
// reader takes every other code as comma, the XYZ reader as tab.

class TASCII_XYZ_Extractor {
 public:
  // X, Y and optionally Z (z_column -1: Z is 0), azimuth and dip (both
  // needed, else both are the no-data value -1E27) into an XYZ point set,
  // through the spatial filter; IDs are 0. The result is the finishing step's
  // (Minimum_Points, Check_ProDim). Raises EOsError when the file cannot be read.
  bool Process(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column, std::int32_t azi_column,
               std::int32_t dip_column, const std::string& ascii_file_name, std::int32_t ascii_format,
               std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles);
};

bool Extract_ASCII_XYZ_Particles(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                 std::int32_t azi_column, std::int32_t dip_column,
                                 const std::string& ascii_file_name, std::int32_t ascii_format,
                                 std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles);

// X, Y, Z and G of every decimation_interval-th line (the first line always),
// through the spatial filter, the value rules and duplicate removal (only
// while the spatial filter is active); IDs are -1. With show_report the
// extraction summary goes to the project folder's Untitled.txt and is shown.
class TASCII_XYZG_Extractor : public TXYZG_Rules {
 public:
  std::int32_t x_column = 1, y_column = 2, z_column = 3, g_column = 4;
  std::string ascii_file_name;
  std::int32_t ascii_format = 2;

  // False when the finishing step fails. Raises EOsError when the file
  // cannot be read.
  bool Extract(std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles);
};

bool Extract_ASCII_XYZG_Particles(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                  std::int32_t g_column, const std::string& ascii_file_name,
                                  std::int32_t ascii_format, const TXYZG_Rules& rules, std::int32_t Minimum_Points,
                                  bool Check_ProDim, TParticles& Particles);
// The same with the settings one by one, as the block modeller passes its options.
bool Extract_ASCII_XYZG_Particles(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                  std::int32_t g_column, const std::string& ascii_file_name,
                                  std::int32_t ascii_format, bool remove_duplicates, bool filter_g,
                                  bool discard_lows, double discard_lows_cutoff, bool discard_highs,
                                  double discard_highs_cutoff, bool replace_lows, double replace_lows_cutoff,
                                  double replace_lows_replacement, bool replace_highs, double replace_highs_cutoff,
                                  double replace_highs_replacement, std::int32_t decimation_interval,
                                  bool show_report, std::int32_t Minimum_Points, bool Check_ProDim,
                                  TParticles& Particles);
