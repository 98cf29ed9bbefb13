/*
 * Keeps named, coloured legend entries in lists and turns them into scene XML and back. Writing
 * runs from the list to its items: the list opens a TABLE element and each item appends its own
 * LEGEND_ENTRY. Reading handles one entry at a time and fills the caller's variables, so building
 * an item and adding it to a list is left to the caller.
 */
#include "Scenaro3D/pattern_table.h"

#include <cctype>

#include "Scenaro3D/scene_xml_values.h"
#include "core/format_text.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"

TPatternItem::TPatternItem(std::string AName, TColor AColor, bool ShowInLegend, double AGValue)
    : Name(std::move(AName)), Color(AColor), Show(ShowInLegend), GValue(AGValue) {}

void TPatternItem::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node entry = PXNode.append_child("LEGEND_ENTRY");
  entry.append_attribute("Show_In_Legend").set_value(BoolToYN(Show).c_str());
  entry.append_attribute("GValue").set_value(Real_To_Str_Text(GValue).c_str());
  XMLWriteText(entry, "NAME", Name);
  XMLWriteColor(entry, Color, "BG_COLOR");
}

// AOwnsObjects is only remembered for OwnsObjects(); adding and clearing work the same either way,
// because the list holds shared pointers.
TPatternTableList::TPatternTableList(bool AOwnsObjects, std::string ACaption)
    : Caption(std::move(ACaption)), m_owns(AOwnsObjects) {}

std::int32_t TPatternTableList::AddPattern(const std::string& AName, TColor AColor, bool Show, double AGValue) {
  return Add(std::make_shared<TPatternItem>(AName, AColor, Show, AGValue));
}

// Returns the index of the new item, so adding to a list of three gives 3. The pointer must not be
// null: GetPattern and XMLWrite dereference it unchecked.
std::int32_t TPatternTableList::Add(std::shared_ptr<TPatternItem> item) {
  m_items.push_back(std::move(item));
  return Count() - 1;
}

TPatternItem& TPatternTableList::GetPattern(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EOvError(Format_Text("Index [%d] is out of range.", Index));
  return *m_items[static_cast<std::size_t>(Index)];
}

// The list does not know its own kind, so the caller has to pass the matching TableType.
void TPatternTableList::XMLWrite(pugi::xml_node PXNode, TLegendType TableType) const {
  pugi::xml_node table = PXNode.append_child("TABLE");
  table.append_attribute("NAME").set_value(Caption.c_str());
  table.append_attribute("Type").set_value(Upper_Case(PatternTableTypeToName(TableType)).c_str());
  for (const auto& item : m_items) item->XMLWrite(table);
}

std::string PatternTableTypeToName(std::int32_t kind) {
  switch (kind) {
    case ltLithology: return "Lithology";
    case ltStratigraphy: return "Stratigraphy";
    case ltWellConstruction: return "Well-Construction";
    case ltAquifer: return "Aquifer";
    case ltHydroStratigraphy: return "Hydro-Stratigraphy";
    default: return "";
  }
}

TLegendType PatternTableTypeFromName(const std::string& text) {
  const std::string upper = Upper_Case(text);
  if (upper == "LITHOLOGY") return ltLithology;
  if (upper == "HYDRO-STRATIGRAPHY") return ltHydroStratigraphy;
  if (upper == "WELL-CONSTRUCTION") return ltWellConstruction;
  if (upper == "STRATIGRAPHY") return ltStratigraphy;
  // "AQUIFER" has no test of its own and arrives here too.
  return ltAquifer;
}

bool XMLReadPatternItem(pugi::xml_node element, std::string& name, bool& shown, double& g_value, TColor& colour) {
  int attributes = 0, children = 0;
  // The counts are checked before an output is touched, so a false result leaves the caller's
  // values unchanged.
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) ++attributes;
  for (pugi::xml_node c : element.children())
    if (c.type() == pugi::node_element) ++children;
  if (attributes < 2 || children < 2) return false;
  // A missing attribute keeps the value the caller passed in.
  if (const pugi::xml_attribute a = Scene_Attribute(element, "Show_In_Legend")) shown = YNToBool(a.value());
  if (const pugi::xml_attribute a = Scene_Attribute(element, "GValue")) g_value = Text_To_Real_Strict(a.value());
  for (pugi::xml_node child : element.children()) {
    // If NAME occurs twice, the last one wins.
    if (Scene_Name_Is(child, "NAME")) name = child.child_value();
    else if (Scene_Name_Is(child, "BG_COLOR")) colour = XMLReadColor(child);
  }
  return true;
}
