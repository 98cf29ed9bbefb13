/*
 * Maps a style number to the kind text the project's lookup tables are queried with; reading rows
 * goes through the existence check first.
 */
#include "plot2d/index_tables.h"

#include "plot2d/plot_project.h"

const char* Index_Table_Kind(std::int32_t style) {
  switch (style) {
    case 0:
      return "ColorIndex";
    case 1:
      return "LineStyleIndex";
    case 2:
      return "PatternIndex";
    case 3:
      return "SymbolIndex";
    default:
      return nullptr;
  }
}

bool Index_Table_Exists(const std::string& name, std::int32_t style) {
  const char* kind = Index_Table_Kind(style);
  // Style 4, say, has a null kind, so it returns false here before the lookup tables are reached.
  if (!kind || name.empty()) return false;
  return Checked_Plot_Lookup_Tables().Table_Exists(name, kind);
}

std::vector<TIndexRow> Read_Index_Table(const std::string& name, std::int32_t style) {
  if (!Index_Table_Exists(name, style)) return {};
  return Checked_Plot_Lookup_Tables().Index_Rows(name, style);
}
