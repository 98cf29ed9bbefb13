#pragma once

#include <string>

#include "core/program_variables.h"
#include "modeling/points/particles.h"

// The value filters of downhole data as the commands read them, one option
// section each ("IDATA", "PDATA", "TDATA", ...), for the extraction they
// hand the filter to.

// Only the value part: FILTER_G_VALUES and the discard and replace options,
// for sections that have no resampling, distance or bogus-value options.
inline void Read_G_Value_Filter_Settings(const std::string& section, TG_Filter& f) {
  f.filter_g = GetVarBool(section, "FILTER_G_VALUES", false);
  f.discard_lows = GetVarBool(section, "DISCARD_LOWS", false);
  f.discard_lows_cutoff = GetVarFloat(section, "DISCARD_LOWS_CUTOFF", 0);
  f.discard_highs = GetVarBool(section, "DISCARD_HIGHS", false);
  f.discard_highs_cutoff = GetVarFloat(section, "DISCARD_HIGHS_CUTOFF", 0);
  f.replace_lows = GetVarBool(section, "REPLACE_LOWS", false);
  f.replace_lows_cutoff = GetVarFloat(section, "REPLACE_LOWS_CUTOFF", 0);
  f.replace_lows_replacement = GetVarFloat(section, "REPLACE_LOWS_REPLACEMENT", 0);
  f.replace_highs = GetVarBool(section, "REPLACE_HIGHS", false);
  f.replace_highs_cutoff = GetVarFloat(section, "REPLACE_HIGHS_CUTOFF", 0);
  f.replace_highs_replacement = GetVarFloat(section, "REPLACE_HIGHS_REPLACEMENT", 0);
}

// The whole filter: the value part, then resampling, the distance filter and
// bogus points.
inline void Read_G_Filter_Settings(const std::string& section, TG_Filter& f) {
  Read_G_Value_Filter_Settings(section, f);
  f.resample = GetVarBool(section, "RESAMPLE", false);
  f.resample_interval = GetVarFloat(section, "DEPTH_INTERVAL", 0);
  f.resample_method = GetVarInt(section, "RESAMPLING_METHOD", 0);
  f.distance_filter = GetVarBool(section, "DISTANCE_FILTER", false);
  f.distance_filter_cutoff = GetVarFloat(section, "DISTANCE_FILTER_CUTOFF", 0);
  f.add_bogus_values = GetVarBool(section, "ADD_BOGUS_POINTS", false);
  f.bogus_value = GetVarFloat(section, "BOGUS_VALUE", 0);
}
