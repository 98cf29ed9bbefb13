#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"

// The borehole rows that imports hand to the loader module, one record per
// kind of row.

struct bh_lith_type {
  double d1 = 0, d2 = 0;
  std::string description;
};

struct bh_strat_type {
  bool d1_defined = true, d2_defined = true;
  double d1 = 0, d2 = 0;
};

struct bh_chem_type {
  double d1 = 0, d2 = 0, g = 0;
};

struct bh_elog_type {
  double d = 0, g = 0;
};

struct bh_sym_type {
  double d = 0;
  std::int32_t number = 14;
  TColor color = clBlack;
  std::string caption;
};

struct bh_pat_type {
  double d1 = 0, d2 = 0;
  pattern_rec pattern;
  std::string caption;
};

struct bh_bitmap_type {
  double d1 = 0, d2 = 0;
  std::int32_t header_base = 0, footer_top = 0;  // pixel rows
  std::string file_name;
  bool ok = false;
  double d1_adjusted = 0, d2_adjusted = 0;
  std::int32_t width = 0, height = 0;  // pixels
};

// A geologic type row (lithology, stratigraphy, hydrostratigraphy, well
// construction): a G value of -1 asks for the next free one.
struct bh_geo_unit_type {
  std::string name;
  pattern_rec pattern;
  std::int32_t percent = 100;
  double rock_density = 1.0;
  double g = -1;
};
