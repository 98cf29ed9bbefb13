#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scenaro3D/scene_types.h"
#include "core/records.h"

// The named lists of lithology, stratigraphy, well-construction, aquifer and
// hydro-stratigraphy entries that a scene keeps for colouring and legends,
// and their TABLE / LEGEND_ENTRY elements in the scene file's TABLES section.

class TPatternItem {
 public:
  std::string Name;
  TColor Color = 0;
  // Shown in legends.
  bool Show = true;
  // The value that identifies the entry in models and grids.
  double GValue = 0;

  TPatternItem(std::string AName, TColor AColor, bool ShowInLegend, double AGValue);
  explicit TPatternItem(const TPatternItem& APattern) = default;

  // One LEGEND_ENTRY: attributes Show_In_Legend and GValue, children NAME and
  // BG_COLOR.
  void XMLWrite(pugi::xml_node PXNode) const;
};

// Items are held by shared ownership: an owning list keeps its items alive;
// a non-owning list (AOwnsObjects false) shares items that another list owns.
class TPatternTableList {
 public:
  std::string Caption;

  TPatternTableList(bool AOwnsObjects, std::string ACaption);

  std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
  bool OwnsObjects() const { return m_owns; }
  std::int32_t AddPattern(const std::string& AName, TColor AColor, bool Show, double AGValue);
  // Adds an item owned elsewhere.
  std::int32_t Add(std::shared_ptr<TPatternItem> item);
  // Raises EOvError "Index [n] is out of range." for a bad index.
  TPatternItem& GetPattern(std::int32_t Index) const;
  void Clear() { m_items.clear(); }

  // One TABLE element (NAME = Caption, Type = the kind's name in capitals)
  // holding a LEGEND_ENTRY per item.
  void XMLWrite(pugi::xml_node PXNode, TLegendType TableType) const;

 private:
  bool m_owns = true;
  std::vector<std::shared_ptr<TPatternItem>> m_items;
};

// 0 "Lithology", 1 "Stratigraphy", 2 "Well-Construction", 3 "Aquifer",
// 5 "Hydro-Stratigraphy", others empty.
std::string PatternTableTypeToName(std::int32_t kind);
// Case-insensitive; any unlisted text is the aquifer kind (3).
TLegendType PatternTableTypeFromName(const std::string& text);
// False when the element has fewer than two attributes or fewer than two
// child elements.
bool XMLReadPatternItem(pugi::xml_node element, std::string& name, bool& shown, double& g_value, TColor& colour);
