#include "import_export/exchange/blocks/type_writers.h"

#include <cmath>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_error.h"
#include "platform/db/db_query.h"
#include "platform/text_lines.h"

void TOVType::SaveBlock(TInputBlock& Block) {
  Walk_Lines(Block, [this](const std::vector<std::string>& line) { return ParseLine(line); });
}

TGeoUnit::TGeoUnit(TIdValueList& FkList, TDbQuery& DataSet, bool IncGValue)
    : TOVType(FkList, DataSet), Inc_GValue(IncGValue) {
  // Name, percent, density, G value, then the five pattern columns.
  Set_Field_Map(9, {0, 6, 7, 8, 1, 2, 3, 4, 5});
}

bool TGeoUnit::ParseLine(const std::vector<std::string>& Values) {
  TypeName = Trim_Text(Field_Text(Values, 0));
  const std::string percent = Trim_Text(Field_Text(Values, 1));
  double value = Text_To_Real_Def(percent, Failed_Conversion_Value);
  FillPercent = value == Failed_Conversion_Value || value != std::floor(value) ? 100 : static_cast<int>(value);
  value = Text_To_Real_Def(Trim_Text(Field_Text(Values, 2)), Failed_Conversion_Value);
  Density = value == Failed_Conversion_Value ? 1.0 : value;
  value = Text_To_Real_Def(Trim_Text(Field_Text(Values, 3)), Failed_Conversion_Value);
  GValue = value == Failed_Conversion_Value ? 0 : value;
  std::vector<std::string> pattern;
  for (int i = 4; i < 9; ++i) pattern.push_back(Field_Text(Values, i));
  Pattern = Parse_Pattern_Columns(pattern);
  // An empty size is the default size; only a size that is not a number
  // keeps the failed-conversion value.
  if (Trim_Text(pattern[1]).empty() && pattern[0].find('/') == std::string::npos) Pattern.Size = 3.0;
  return true;
}

bool TGeoUnit::SaveRecord() {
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

TOVName::TOVName(TIdValueList& FkList, TDbQuery& DataSet) : TOVType(FkList, DataSet) { Set_Field_Map(1, {0}); }

void TOVName::SaveBlock(TInputBlock& Block) {
  if (Block.hasColTitles && !Block.ColTitles.empty() && !Texts_Equal(Block.ColTitles[0], "name", false))
    Block.AddDelimString(Block.ColTitles[0], "\t");
  TOVType::SaveBlock(Block);
}

bool TOVName::ParseLine(const std::vector<std::string>& Values) {
  TypeName = Trim_Text(Field_Text(Values, 0));
  return !TypeName.empty();
}

bool TOVName::SaveRecord() {
  if (!fDataSet.Active()) fDataSet.Open();
  int id = TdmLoad::GetDbIndex(fDataSet, TypeName);
  fIndex = fDataSet.RecordCount();
  if (id < 0) {
    fDataSet.Append();
    fDataSet.FieldByName("Name").SetAsString(TypeName);
    if (TDbField* field = fDataSet.FindField("MinValue")) field->SetAsFloat(0);
    if (TDbField* field = fDataSet.FindField("MaxValue")) field->SetAsFloat(0);
    if (TDbField* field = fDataSet.FindField("SortOrder")) field->SetAsFloat(fIndex + 1);
    if (TDbField* field = fDataSet.FindField("Visible")) field->SetAsBoolean(true);
    if (TDbField* field = fDataSet.FindField("Page")) field->SetAsBoolean(true);
    fDataSet.Post();
    fDataSet.Close();
    fDataSet.Open();
    id = TdmLoad::GetDbIndex(fDataSet, TypeName);
    if (id < 0) throw EDbError("Type incorrectly added, could not be indexed. [" + TypeName + "]");
  }
  int index = -1;
  if (!fList.Find(TypeName, index)) fList.AddIdValueItem(TypeName, id);
  return true;
}
