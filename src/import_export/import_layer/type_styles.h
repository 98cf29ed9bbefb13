#pragma once

#include <vector>

#include "core/drawing_attributes.h"

class TDbQuery;

// The pattern and colours a type new to the project gets when an import
// adds it (a lithology, a stratigraphic unit ...): the first pairing of a
// pattern of the shipped pattern library that draws something with a colour
// of the shipped colour names (the program's own colour system, without
// black and white, lightened halfway to white so that the pattern's lines
// stay readable) that no row of the type table has yet. The types an import
// adds then look distinct on sections, legends and models, and the same
// table gets the same styles on every run.
class TNewTypeStyles {
 public:
  // The palette of the program-wide pattern library and the system
  // database's colour names; without them, a set of distinct colours.
  TNewTypeStyles();
  TNewTypeStyles(std::vector<std::int32_t> patterns, std::vector<TColor> colours);

  // The style for the next new type of the table open in `types` (which
  // has PatternTypeId and Background columns).
  pattern_rec Next(TDbQuery& types) const;

  const std::vector<std::int32_t>& Patterns() const { return m_patterns; }
  const std::vector<TColor>& Colours() const { return m_colours; }

 private:
  std::vector<std::int32_t> m_patterns;
  std::vector<TColor> m_colours;
};
