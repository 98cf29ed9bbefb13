/*
 * Builds a palette of pattern numbers and lightened colours, then picks from it a style that the
 * given type table does not use yet. The default constructor fills the palette from the pattern
 * library and the colour names table, each with its own fallback, and Next walks the two lists
 * together. Next keeps no record of what it returned: a style counts as taken only once a row of
 * the table holds it.
 */
#include "import_export/import_layer/type_styles.h"

#include <algorithm>
#include <set>
#include <utility>

#include "graphics_tables/color_helpers.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/system_database.h"
#include "core/db/db_query.h"
#include "platform/errors/ov_error.h"

namespace {

std::vector<std::int32_t> library_patterns() {
  std::vector<std::int32_t> numbers;
  try {
    const TPatternList& library = Global_Pattern_List();
    for (std::int32_t i = 0; i < library.Count(); ++i)
      if (library.GetItem(i) && !library.GetItem(i)->Empty()) numbers.push_back(i);
  } catch (const EOvError&) {
    // Without a library every new type is a plain fill of its own colour.
  }
  if (numbers.empty()) numbers.push_back(0);
  return numbers;
}

std::vector<TColor> named_colours() {
  std::vector<TColor> colours;
  if (dmSys) {
    try {
      TDbQuery query(dmSys->ADOConnection1());
      query.SetSQL("SELECT [Color] FROM [ColorNames] WHERE [ColorSystem] = 1 ORDER BY [Id]");
      for (query.Open(); !query.Eof(); query.Next()) {
        const auto colour = static_cast<TColor>(query.Fields(0).AsInteger());
        if (colour == clBlack || colour == clWhite) continue;
        const TColor light = Lighten_Color(colour);
        // Different colours can become equal once lightened, so duplicates are looked for after
        // lightening.
        if (std::find(colours.begin(), colours.end(), light) == colours.end()) colours.push_back(light);
      }
    } catch (const EOvError&) {
      // A query that fails midway leaves no partial list; the fixed colours below replace it.
      colours.clear();
    }
  }
  if (colours.empty())
    for (const TColor colour : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x00FFFFu, 0xFF00FFu, 0xFFFF00u, 0x000080u,
                                0x008000u, 0x800000u, 0x008080u, 0x800080u, 0x808000u})
      colours.push_back(Lighten_Color(colour));
  return colours;
}

}  // namespace

TNewTypeStyles::TNewTypeStyles() : TNewTypeStyles(library_patterns(), named_colours()) {}

TNewTypeStyles::TNewTypeStyles(std::vector<std::int32_t> patterns, std::vector<TColor> colours)
    : m_patterns(std::move(patterns)), m_colours(std::move(colours)) {
  // Next divides by both sizes, so neither list may be empty.
  if (m_patterns.empty()) m_patterns.push_back(0);
  if (m_colours.empty()) m_colours.push_back(clWhite);
}

pattern_rec TNewTypeStyles::Next(TDbQuery& types) const {
  std::set<std::pair<std::int32_t, TColor>> used;
  if (!types.Active()) types.Open();
  TDbField* number = types.FindField("PatternTypeId");
  TDbField* background = types.FindField("Background");
  if (number && background)
    for (types.First(); !types.Eof(); types.Next())
      used.emplace(static_cast<std::int32_t>(number->AsInteger()), static_cast<TColor>(background->AsInteger()));
  pattern_rec style;
  style.Size = 3.0;
  style.Foreground = clBlack;
  style.Thickness = 1;
  const std::size_t pairs = m_patterns.size() * m_colours.size();
  // Pattern and colour advance together: 3 patterns and 2 colours give (0,0), (1,1), (2,0), (0,1)
  // and so on. If each pair tried is taken, the last step, k = pairs, wraps round to the first
  // pair, which is then used again.
  for (std::size_t k = 0; k <= pairs; ++k) {
    style.Number = m_patterns[k % m_patterns.size()];
    style.Background = m_colours[k % m_colours.size()];
    if (!used.count({style.Number, style.Background})) break;
  }
  return style;
}
