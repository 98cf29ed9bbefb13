/*
 * Resolves a colour scheme request into the type, four colours and contour interval that are
 * written to a scene element's XML. scheme_for picks the slots from the scheme code and the kind
 * of element asking, scheme_interval supplies the interval, and write_scheme hands both to
 * XMLWriteColorScheme. The functions keep no state, so slots computed once can be written to
 * several elements.
 */
#pragma once

// The colour slots and scheme that value-coloured scene elements carry,
// shared by the grid and block-model writers.
#include <string>

#include "Scenaro3D/color_table.h"
#include "Scenaro3D/scene_vectors.h"
#include "core/ranges.h"
#include "scene3d_output/writer/s3d_object.h"

namespace s3d_scheme {

// The contour interval of a colour scheme over the value range.
inline double scheme_interval(const s3d_scheme_intervals& intervals, double value_min, double value_max) {
  if (!intervals.automatic) return intervals.manual;
  double interval = 0, major = 0;
  Nice_Contour_Interval(20, interval, major, value_min, value_max);
  return interval;
}

struct scheme_slots {
  TColorType type = gcSolid;
  TColor solid = 0, min = 0, mid = 0, max = 0;
};

enum class scheme_user { surface, vertical_panel, block_model };

inline scheme_slots scheme_for(const s3d_colour_args& c, scheme_user user, TColor fill_colour) {
  scheme_slots s;
  // These are starting colours: the switch below replaces only the slots its own case assigns, so
  // codes that set just the type, such as 3 or 5, keep them.
  if (user == scheme_user::surface) {
    s.solid = fill_colour;
    s.min = c.min_colour;
    s.mid = c.mmm_min;
    s.max = c.max_colour;
  } else if (user == scheme_user::block_model) {
    s.solid = s.min = s.mid = s.max = 0xFFFFFF;
  } else {
    s.solid = 0x0000FF;
    s.min = c.mmm_min;
    s.mid = c.mmm_mid;
    s.max = c.mmm_max;
  }
  switch (c.code) {
    case 0:
      s.type = gcMinMax;
      s.min = c.min_colour;
      s.max = c.max_colour;
      break;
    case 1:
      s.type = gcMinMidMax;
      s.min = c.mmm_min;
      s.mid = c.mmm_mid;
      s.max = c.mmm_max;
      break;
    case 2:
      s.type = gcLogical;
      s.min = c.false_colour;
      s.max = c.true_colour;
      break;
    case 3: s.type = gcColorTable; break;
    case 4:
      s.type = gcSolid;
      if (user == scheme_user::block_model) s.solid = 0x0000FF;
      break;
    case 5: s.type = gcLithology; break;
    case 6: s.type = gcStratigraphy; break;
    case 7: s.type = gcLithTable; break;
    case 8: s.type = gcStratTable; break;
    case 9: s.type = gcHydroStratigraphy; break;
    case 10: s.type = gcWellConstruction; break;
    // Only surfaces get the continuous type for code 11; the other users fall back to solid.
    case 11: s.type = user == scheme_user::surface ? gcContinuous : gcSolid; break;
    default: s.type = gcSolid; break;
  }
  return s;
}

inline void write_scheme(pugi::xml_node element, const scheme_slots& s, const std::string& table_name, std::int32_t cycles,
                  double interval, double value_min, double value_max) {
  // Colours go in as max, mid, min, and value_max precedes value_min; swapped arguments of the
  // same type would still compile and turn the scale round.
  XMLWriteColorScheme(element, s.type, table_name, nullptr, cycles, interval, ColorToRGBAFloat(s.max),
                      ColorToRGBAFloat(s.mid), ColorToRGBAFloat(s.min), value_max, value_min,
                      ColorToRGBAFloat(s.solid));
}

}  // namespace s3d_scheme
