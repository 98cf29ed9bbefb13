/*
 * Turns the lines of type tables into project rows. The base loop passes each line to ParseLine,
 * which fills the writer's own fields, and then to SaveRecord, whose true result counts the line
 * as written. Patterned types go to InsertGeoType whether or not their name is known, while a
 * track name is inserted only when the project's query does not find it. Both writers put a
 * missing name with its id into the list they share with the caller; list and query are held by
 * reference and must outlive the writer. Values are read in the order of the rules from Fields,
 * not in that of the block's columns.
 */
#include "import_export/exchange/blocks/type_writers.h"

#include <cmath>

#include "core/text_utilities.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

// Values 4 to 8 are the pattern columns because Fields puts four rules before them; a shorter row
// gives fewer texts instead of a read past its end.
std::vector<std::string> pattern_texts_of(const std::vector<TFieldValue>& values) {
  std::vector<std::string> texts;
  for (std::size_t i = 4; i < 9 && i < values.size(); ++i) texts.emplace_back(values[i].Text);
  return texts;
}

}  // namespace

void TOVType::Write(TImportRows& rows) {
  while (rows.Next())
    if (ParseLine(rows) && SaveRecord()) rows.Write().Count_Written();
}

TGeoUnit::TGeoUnit(TIdValueList& FkList, TDbQuery& DataSet, std::string Table, bool IncGValue)
    : TOVType(FkList, DataSet), Inc_GValue(IncGValue), fTable(std::move(Table)) {
  // Name, percent, density, G value, then the five pattern columns.
  Set_Field_Map(9, {0, 6, 7, 8, 1, 2, 3, 4, 5});
}

TRowRules TGeoUnit::Fields(const TRawGroup&, TSchemaFields& schema) {
  TRowRules rules = {schema.Field(fTable, "Name"), schema.Field(fTable, "FillPercent", "Percent"),
                   schema.Field(fTable, "Density"), schema.Field(fTable, "GValue")};
  for (const char* caption : {"Pattern", "Size", "Background", "Foreground", "Thickness"}) rules.push_back({caption});
  // The field map ties each rule to its block column: rule 1, the percent, reads column 6 and rule
  // 4, the pattern, reads column 1.
  for (std::size_t i = 0; i < rules.size(); ++i) rules[i].Cell = Field_Cell(static_cast<int>(i));
  return rules;
}

bool TGeoUnit::Check(const std::vector<TFieldValue>& values, std::string& reason) {
  pattern_rec pattern;
  return Parse_Pattern_Columns(pattern_texts_of(values), pattern, reason);
}

bool TGeoUnit::ParseLine(const TImportRows& rows) {
  TypeName = std::string(Trim_View(rows[0].Text));
  FillPercent = rows[1].Null ? 100 : static_cast<int>(rows[1].Number);
  Density = rows[2].Null ? 1.0 : rows[2].Number;
  GValue = rows[3].Null ? 0 : rows[3].Number;
  std::string reason;
  // This is the parse that Check makes, so a pattern refused there drops the line here as well;
  // the reason is not passed on.
  return Parse_Pattern_Columns(pattern_texts_of(rows.Values()), Pattern, reason);
}

bool TGeoUnit::SaveRecord() {
  // The counter also moves for rows that bring their own G value, so a later empty one is numbered
  // by its place in the block. A G value of 0 counts as empty.
  if (Inc_GValue) ++fIndex;
  bh_geo_unit_type geo;
  geo.name = TypeName;
  geo.pattern = Pattern;
  geo.percent = FillPercent;
  geo.rock_density = Density;
  geo.g = GValue == 0 ? fIndex : GValue;
  const int id = dmLoad->InsertGeoType(geo, fDataSet, true);
  int index = -1;
  if (!fList.Find(TypeName, index)) fList.AddIdValueItem(TypeName, id);
  return true;
}

TOVName::TOVName(TIdValueList& FkList, TDbQuery& DataSet, std::string Table)
    : TOVType(FkList, DataSet), fTable(std::move(Table)) {
  Set_Field_Map(1, {0});
}

TRowRules TOVName::Fields(const TRawGroup&, TSchemaFields& schema) { return {schema.Field(fTable, "Name", "Name", 0)}; }

void TOVName::Write(TImportRows& rows) {
  TOVType::Write(rows);
  // A one-column list written without a title line gave its first name to
  // the reader as the title: it is a name too.
  const std::vector<std::string>& titles = rows.Group().Titles;
  if (titles.empty() || Texts_Equal(titles[0], "Name", false) || Trim_Text(titles[0]).empty()) return;
  TypeName = Trim_Text(titles[0]);
  // The title never went through the row loop, so its length is limited here, to 80 bytes.
  if (TypeName.size() <= 80 && SaveRecord()) rows.Write().Count_Written();
}

bool TOVName::ParseLine(const TImportRows& rows) {
  TypeName = std::string(Trim_View(rows[0].Text));
  return !TypeName.empty();
}

bool TOVName::SaveRecord() {
  if (!fDataSet.Active()) fDataSet.Open();
  int id = TdmLoad::GetDbIndex(fDataSet, TypeName);
  // A known name only teaches the list its id; the false result keeps it out of the written count.
  if (id >= 0) {
    int index = -1;
    if (!fList.Find(TypeName, index)) fList.AddIdValueItem(TypeName, id);
    return false;
  }
  fIndex = fDataSet.RecordCount();
  TProjectTableWriter& writer = dmLoad->Writer(fDataSet.TableName());
  writer.Clear();
  writer.Set("Name", TDbValue::Text(TypeName));
  // These go in only where the table has the column. With 5 rows present, SortOrder becomes 6.
  const std::pair<const char*, TDbValue> defaults[] = {{"MinValue", TDbValue::Real(0)},
                                                       {"MaxValue", TDbValue::Real(0)},
                                                       {"SortOrder", TDbValue::Integer(fIndex + 1)},
                                                       {"Visible", TDbValue::Boolean(true)},
                                                       {"Page", TDbValue::Boolean(true)}};
  // Each in its column's kind, as the project's table holds it.
  for (const auto& [name, value] : defaults)
    if (TDbField* field = fDataSet.FindField(name))
      writer.Set(field->FieldName(), field->DataType() == TDbFieldType::ftInteger ? TDbValue::Integer(value.AsInteger())
                                     : field->DataType() == TDbFieldType::ftBoolean ? TDbValue::Boolean(value.AsBoolean())
                                                                                   : TDbValue::Real(value.AsFloat()));
  writer.Insert();
  // The query is run again so that it holds the new row, whose id is then looked up by name.
  fDataSet.Close();
  fDataSet.Open();
  id = TdmLoad::GetDbIndex(fDataSet, TypeName);
  if (id < 0) throw EDbError("Type incorrectly added, could not be indexed. [" + TypeName + "]");
  int index = -1;
  if (!fList.Find(TypeName, index)) fList.AddIdValueItem(TypeName, id);
  return true;
}
