#include "plot2d/index_tables.h"

#include "core/ov_error.h"
#include "database/dm.h"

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
  if (!kind || name.empty() || !dm || !dm->Connected()) return false;
  return dm->MiscTableExists(name, kind);
}

// The name comes from a plot file: it only ever names a table, written as
// one bracketed identifier.
std::vector<TIndexRow> Read_Index_Table(const std::string& name, std::int32_t style) {
  std::vector<TIndexRow> rows;
  if (!Index_Table_Exists(name, style)) return rows;
  if (name.find_first_of("[]") != std::string::npos) throw EOvError("Invalid table name \"" + name + "\"");
  TDbQuery query(dm->ADOConnection1);
  query.SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT * FROM [" + name + "]"));
  query.Open();
  for (; !query.Eof(); query.Next()) {
    if (query.IsEmpty()) break;
    TIndexRow row;
    auto integer = [&](const char* field) { return static_cast<std::int32_t>(query.FieldByName(field).AsInteger()); };
    switch (style) {
      case 0:
        row.color = integer("Color");
        break;
      case 1:
        row.width = integer("LineWidth");
        row.color = integer("LineColor");
        row.pen_style = static_cast<TPenStyle>(integer("LineStyle"));
        break;
      case 2:
        row.size = query.FieldByName("PatternSize").AsFloat();
        row.width = integer("PatternThick");
        row.background = integer("Background");
        row.color = integer("Foreground");
        row.number = integer("PatternTypeId");
        break;
      default:
        row.color = integer("Color");
        row.number = integer("SymbolTypeId");
        break;
    }
    row.caption = query.FieldByName("Caption").AsString();
    rows.push_back(std::move(row));
  }
  query.Close();
  return rows;
}
